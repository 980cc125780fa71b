#include "platform/file/LetturaFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lettura {

namespace {

// Why a path could not be looked at or opened.
Esito EsitoErrore(int codice, const QByteArray& nome)
{
    switch (codice) {
    case ENOENT:
    case ENOTDIR: {
        // A link whose file is missing stands there all the same.
        struct stat st {};
        return ::lstat(nome.constData(), &st) == 0 ? Esito::NonSemplice : Esito::Assente;
    }
    case ELOOP:             // a link refused, or one that loops
    case ENXIO:             // a socket
        return Esito::NonSemplice;
    default:
        return Esito::Illeggibile;
    }
}

Lettura Leggi(const QString& percorso, qint64 massimo, Collegamenti collegamenti, bool soloIntero)
{
    Lettura l;
    const QByteArray nome = QFile::encodeName(percorso);
    if (nome.isEmpty())
        return l;
    const bool segui = collegamenti == Collegamenti::Segui;

    // A device is never opened (opening some does something); a file too
    // large is never read.
    struct stat st {};
    if ((segui ? ::stat(nome.constData(), &st) : ::lstat(nome.constData(), &st)) != 0) {
        l.esito = EsitoErrore(errno, nome);
        return l;
    }
    auto tipo = [&](const struct stat& s) {
        if (!S_ISREG(s.st_mode))
            return Esito::NonSemplice;
        return soloIntero && s.st_size > massimo ? Esito::TroppoGrande : Esito::Letto;
    };
    if ((l.esito = tipo(st)) != Esito::Letto)
        return l;

    int fd = -1;
    do
        fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (segui ? 0 : O_NOFOLLOW));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        l.esito = EsitoErrore(errno, nome);
        return l;
    }
    // What was opened is what is read: something put in the path's place
    // since it was looked at is judged again.
    if (::fstat(fd, &st) != 0 || (l.esito = tipo(st)) != Esito::Letto) {
        if (l.esito == Esito::Letto)
            l.esito = Esito::Illeggibile;
        ::close(fd);
        return l;
    }

    // At most `massimo` bytes, and one more to learn whether there are more:
    // the size given when the file was opened can change while it is read.
    QByteArray b(qsizetype(std::min<qint64>(std::max<qint64>(st.st_size, 0), massimo)), Qt::Uninitialized);
    qint64 letti = 0;
    bool altro = false;
    for (;;) {
        if (letti == b.size()) {
            if (letti >= massimo) {
                char c;
                ssize_t n;
                do
                    n = ::read(fd, &c, 1);
                while (n < 0 && errno == EINTR);
                altro = n > 0;
                break;
            }
            b.resize(qsizetype(std::min<qint64>(massimo, std::max<qint64>(letti * 2, 4096))));
        }
        const ssize_t n = ::read(fd, b.data() + letti, size_t(b.size() - letti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            l.esito = Esito::Illeggibile;
            break;
        }
        if (n == 0)
            break;
        letti += n;
    }
    ::close(fd);
    if (l.esito != Esito::Letto)
        return l;
    b.truncate(qsizetype(letti));
    if (altro) {
        l.esito = Esito::TroppoGrande;
        if (soloIntero)
            return l;
    }
    l.dati = std::move(b);
    return l;
}

} // namespace

Lettura LeggiFile(const QString& percorso, qint64 massimo, Collegamenti collegamenti)
{
    return Leggi(percorso, massimo, collegamenti, true);
}

Lettura LeggiInizio(const QString& percorso, qint64 massimo, Collegamenti collegamenti)
{
    return Leggi(percorso, massimo, collegamenti, false);
}

} // namespace lettura
