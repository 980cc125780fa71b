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

// The plain file at the path, opened for reading (its descriptor, -1 with
// `esito` saying why); `massimo` < 0: any size.
int Apri(const QString& percorso, qint64 massimo, Collegamenti collegamenti, Esito& esito, struct stat& st)
{
    esito = Esito::Assente;
    const QByteArray nome = QFile::encodeName(percorso);
    if (nome.isEmpty())
        return -1;
    const bool segui = collegamenti == Collegamenti::Segui;

    // A device is never opened (opening some does something); a file too
    // large is never read.
    if ((segui ? ::stat(nome.constData(), &st) : ::lstat(nome.constData(), &st)) != 0) {
        esito = EsitoErrore(errno, nome);
        return -1;
    }
    auto tipo = [&](const struct stat& s) {
        if (!S_ISREG(s.st_mode))
            return Esito::NonSemplice;
        return massimo >= 0 && s.st_size > massimo ? Esito::TroppoGrande : Esito::Letto;
    };
    if ((esito = tipo(st)) != Esito::Letto)
        return -1;

    int fd = -1;
    do
        fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (segui ? 0 : O_NOFOLLOW));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        esito = EsitoErrore(errno, nome);
        return -1;
    }
    // What was opened is what is read: something put in the path's place
    // since it was looked at is judged again.
    if (::fstat(fd, &st) != 0)
        esito = Esito::Illeggibile;
    else
        esito = tipo(st);
    if (esito != Esito::Letto) {
        ::close(fd);
        return -1;
    }
    return fd;
}

Lettura Leggi(const QString& percorso, qint64 massimo, Collegamenti collegamenti, bool soloIntero)
{
    Lettura l;
    struct stat st {};
    const int fd = Apri(percorso, soloIntero ? massimo : -1, collegamenti, l.esito, st);
    if (fd < 0)
        return l;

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

std::unique_ptr<QFile> ApriFileSemplice(const QString& percorso, Collegamenti collegamenti, Esito* esito)
{
    Esito e;
    struct stat st {};
    const int fd = Apri(percorso, -1, collegamenti, e, st);
    std::unique_ptr<QFile> file;
    if (fd >= 0) {
        file = std::make_unique<QFile>(percorso);
        if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            file.reset();
            e = Esito::Illeggibile;
        }
    }
    if (esito)
        *esito = e;
    return file;
}

} // namespace lettura
