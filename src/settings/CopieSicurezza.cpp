#include "settings/CopieSicurezza.h"

#include "services/AttesaServita.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "services/MessaggiZip.h"
#include "services/SupportoRimovibile.h"
#include "shell/MessaggiManutenzione.h"
#include "platform/dao/dao.h"
#include "platform/file/LetturaFile.h"
#include "platform/zip/Zip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

namespace {

constexpr qint64 kBlocco = 4 * 1024 * 1024;
const QString kNomeArchivio = QStringLiteral("VorkanaFC.mdb");
const QString kImmagini = QStringLiteral("Immagini");
// Files SQLite keeps beside a database file; they travel with it.
const QStringList kCompagni = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

QString Nativo(const QString& percorso)
{
    return QDir::toNativeSeparators(percorso);
}

QString ConBarra(QString cartella)
{
    if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella;
}

// What went wrong with a file, in the user's language.
QString MotivoErrno(int codice)
{
    switch (codice) {
    case ENOENT: return TestoMessaggio(886);
    case ENOSPC:
    case EDQUOT: return DescrizioneErrore(dao::err::DiskFull, QString());
    default: return TestoMessaggio(163);
    }
}

ErroreFile ErroreDaErrno(int codice, const QString& percorso)
{
    const QString testo = Nativo(percorso) + QStringLiteral(": ") + MotivoErrno(codice);
    switch (codice) {
    case ENOENT: return ErroreFile(53, testo);
    case ENOSPC:
    case EDQUOT: return ErroreFile(61, testo);
    case EIO: return ErroreFile(57, testo);
    default: return ErroreFile(75, testo);
    }
}

// The name a file is written under until it is whole; a file of that name
// is never a backup's or an image.
const QString kTemporaneo = QStringLiteral(".copia-in-corso");

bool Temporaneo(const QString& nome)
{
    return nome.endsWith(kTemporaneo, Qt::CaseInsensitive);
}

// lstat: the path itself, a link not followed.
bool Stato(const QString& percorso, struct stat* st)
{
    QString p = percorso;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return ::lstat(QFile::encodeName(p).constData(), st) == 0;
}

// A plain file, not a link to one, a pipe or a device.
bool FileSemplice(const QString& percorso)
{
    struct stat st {};
    return Stato(percorso, &st) && S_ISREG(st.st_mode);
}

// At most `massimo` bytes of a plain file; nothing from a link, a pipe (never
// waited on) or anything else.
std::optional<QByteArray> LeggiFileSemplice(const QString& percorso, qint64 massimo)
{
    lettura::Lettura letto = lettura::LeggiInizio(percorso, massimo, lettura::Collegamenti::Rifiuta);
    if (!letto.letto() && letto.esito != lettura::Esito::TroppoGrande)
        return std::nullopt;
    return std::move(letto.dati);
}

// Removes a folder the program made and everything in it; a link in its
// place is removed itself, never followed.
void RimuoviCartella(const QString& cartella)
{
    struct stat st {};
    if (!Stato(cartella, &st))
        return;
    if (S_ISDIR(st.st_mode))
        QDir(cartella).removeRecursively();
    else
        QFile::remove(QDir::cleanPath(cartella));
}

// The SHA-256 of a file's bytes, in hex ("" when it cannot be read).
QByteArray Impronta(const QString& percorso)
{
    QFile f(percorso);
    if (!FileSemplice(percorso) || !f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return h.result().toHex();
}

// A picture the recipes can show.
bool FileImmagine(const QString& nome)
{
    static const QStringList estensioni{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("ico"),
                                        QStringLiteral("wmf"), QStringLiteral("emf")};
    return estensioni.contains(QFileInfo(nome).suffix(), Qt::CaseInsensitive);
}

// The images of a backup, from the names of a folder's files: all of them,
// unless the images folder is the archive folder, where only the pictures
// are images (the archive, its lock, its journals and marks are not).
QStringList SoloImmagini(QStringList nomi)
{
    const QString immagini = QFileInfo(G().Impostazioni.PercorsoImmagini).canonicalFilePath();
    if (!immagini.isEmpty() && immagini == QFileInfo(G().Impostazioni.PercorsoArchivi).canonicalFilePath())
        nomi.removeIf([](const QString& n) { return !FileImmagine(n); });
    return nomi;
}

// Writes what a folder holds (a rename, a new file) to the disk.
void SincronizzaCartella(const QString& cartella)
{
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes the files a copy or a restore left under their temporary name.
void RimuoviTemporanei(const QString& cartella)
{
    if (cartella.isEmpty())
        return;
    const QDir dir(cartella);
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (Temporaneo(nome))
            QFile::remove(dir.filePath(nome));
}

// Renames a file, replacing the destination (one step on one disk). A
// failure names `nome` (the file the user knows), or `da`.
void Rinomina(const QString& da, const QString& a, const QString& nome = QString())
{
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(da).toStdString(), QFile::encodeName(a).toStdString(), ec);
    if (ec)
        throw ErroreDaErrno(ec.value(), nome.isEmpty() ? da : nome);
    SincronizzaCartella(QFileInfo(a).absolutePath());
}

// Moves a file: a rename, or a copy and a removal across disks (the copy
// written whole under its temporary name before it takes the name).
void Sposta(const QString& da, const QString& a)
{
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(da).toStdString(), QFile::encodeName(a).toStdString(), ec);
    if (!ec) {
        SincronizzaCartella(QFileInfo(a).absolutePath());
        return;
    }
    if (ec != std::errc::cross_device_link)
        throw ErroreDaErrno(ec.value(), da);
    CopiaFile(da, a);
    QFile::remove(da);
}

void Rimuovi(const QString& percorso)
{
    if (QFileInfo::exists(percorso) && !QFile::remove(percorso))
        throw ErroreDaErrno(errno ? errno : EACCES, percorso);
}

void Passo(PassoSostituzione p)
{
    if (const auto& f = InterruzioneSostituzione())
        f(p);
}

// Entry 222 followed by the number, a line break and the description: the
// details of messages 93 and 96.
QString Dettagli(int numero, const QString& descrizione)
{
    return TestoMessaggio(222) + QString::number(numero) + QLatin1Char('\n')
           + DescrizioneErrore(numero, descrizione);
}

QString Dettagli(const std::exception& e)
{
    // A file step's own failure is already told in the user's words, the
    // file named first: it is said as it stands.
    if (const auto* f = dynamic_cast<const ErroreFile*>(&e))
        return TestoMessaggio(222) + QString::number(f->numero()) + QLatin1Char('\n') + f->descrizione();
    const ErroreLetto errore = LeggiErrore(e);
    return Dettagli(errore.numero, errore.descrizione);
}

// The ordinary files of a folder (no folders, no hidden files, none left
// half-written under a temporary name).
QStringList FileOrdinari(const QString& cartella)
{
    QStringList nomi = QDir(cartella).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    nomi.removeIf([](const QString& n) { return Temporaneo(n); });
    return nomi;
}

// The folder where BackUp copies lie, ending with "/".
QString CartellaCopie()
{
    const QString c = G().PercorsoBackup;
    return c.isEmpty() ? G().Impostazioni.PercorsoArchivi + QStringLiteral("BackUp/") : ConBarra(c);
}

// Status line and timers for the life of a backup procedure.
class InCorso {
public:
    explicit InCorso(const char* stato)
    {
        AttivaTimer(QStringLiteral("OFF"));
        MostraStato(QLatin1String(stato), true);
    }
    ~InCorso() { fine(); }
    // The work is over: the status line stops saying it is under way
    // before the box that tells how it ended.
    void fine()
    {
        if (m_finito)
            return;
        m_finito = true;
        ScriviStato(QString());
        MostraStato(QString(), false);
        AttivaTimer(QStringLiteral("ON"));
    }
    InCorso(const InCorso&) = delete;
    InCorso& operator=(const InCorso&) = delete;

private:
    bool m_finito = false;
};

} // namespace

ErroreFile::ErroreFile(int numero, const QString& descrizione)
    : std::runtime_error(descrizione.toStdString()), m_numero(numero), m_descrizione(descrizione)
{
}

std::function<void(PassoSostituzione)>& InterruzioneSostituzione()
{
    static std::function<void(PassoSostituzione)> f;
    return f;
}

std::function<void(const QString&, qint64)>& InterruzioneCopia()
{
    static std::function<void(const QString&, qint64)> f;
    return f;
}

namespace {

// Writes a byte copy of origine to temporaneo and flushes it to the disk.
// A failure removes temporaneo and raises ErroreFile.
void ScriviCopia(const QString& origine, const QString& temporaneo, const QString& destinazione)
{
    // The origin may lie in a folder anyone can write (the second backup
    // folder): only a plain file is copied, a pipe never waited on.
    lettura::Esito aperto = lettura::Esito::Assente;
    const std::unique_ptr<QFile> file = lettura::ApriFileSemplice(origine, lettura::Collegamenti::Segui, &aperto);
    if (!file)
        throw ErroreDaErrno(aperto == lettura::Esito::Illeggibile ? EACCES : ENOENT, origine);
    QFile& in = *file;

    QFile out(temporaneo);
    QFile::remove(temporaneo);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroreDaErrno(errno ? errno : EACCES, destinazione);
    try {
        std::vector<char> buffer(kBlocco);
        qint64 scritti = 0;
        for (;;) {
            errno = 0;
            const qint64 letti = in.read(buffer.data(), kBlocco);
            if (letti < 0)
                throw ErroreDaErrno(errno ? errno : EIO, origine);
            if (letti == 0)
                break;
            errno = 0;
            if (out.write(buffer.data(), letti) != letti)
                throw ErroreDaErrno(errno ? errno : EIO, destinazione);
            scritti += letti;
            if (const auto& f = InterruzioneCopia())
                f(destinazione, scritti);
        }
        errno = 0;
        if (!out.flush() || ::fsync(out.handle()) != 0)
            throw ErroreDaErrno(errno ? errno : EIO, destinazione);
        out.close();
        if (out.error() != QFileDevice::NoError)
            throw ErroreDaErrno(EIO, destinazione);
        if (QFileInfo(temporaneo).size() != in.size())
            throw ErroreDaErrno(ENOSPC, destinazione);
        QFile::setPermissions(temporaneo, in.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    } catch (...) {
        out.close();
        QFile::remove(temporaneo);
        throw;
    }
}

// CopiaFile, a failure naming `nome`: the file as the user knows it.
void CopiaFileCome(const QString& origine, const QString& destinazione, const QString& nome)
{
    const QString temporaneo = destinazione + kTemporaneo;
    ScriviCopia(origine, temporaneo, nome);
    try {
        Rinomina(temporaneo, destinazione, nome);
    } catch (...) {
        QFile::remove(temporaneo);
        throw;
    }
}

} // namespace

void CopiaFile(const QString& origine, const QString& destinazione)
{
    CopiaFileCome(origine, destinazione, destinazione);
}

QString NomeCopiaPrimaDelRipristino()
{
    return QStringLiteral("VorkanaFC_prima_del_ripristino.mdb");
}

QString PercorsoCopiaPrimaDelRipristino()
{
    return CartellaCopie() + NomeCopiaPrimaDelRipristino();
}

QString CartellaPreparazione()
{
    return G().Impostazioni.PercorsoArchivi + QStringLiteral("Ripristino/");
}

QString PercorsoMarcaRipristino()
{
    return G().Impostazioni.PercorsoArchivi + QStringLiteral("VorkanaFC.ripristino-in-corso");
}

namespace {

// The safety copy being written by a restore: it takes the place of the
// previous one only once the restored archive is in place.
QString SicurezzaNuova()
{
    return PercorsoCopiaPrimaDelRipristino() + QStringLiteral(".nuova");
}

// The mark a restore keeps beside the archive while it runs, so that the
// next start finds a restore that did not end: its phase, whether images
// were to follow, and the backup it came from.
const QString kFaseArchivio = QStringLiteral("archivio");       // the archive not yet replaced
const QString kFaseSostituito = QStringLiteral("sostituito");   // the restored archive in place
const QString kFaseSoloImmagini = QStringLiteral("immagini");   // images only, the archive untouched

struct MarcaRipristino {
    QString fase;
    bool conImmagini = false;
    QString origine;
    // The SHA-256 of the checked file about to replace the archive, written
    // before the swap: the next start knows the restored archive by it.
    QByteArray impronta{};
    // The images the restore is to copy and those copied so far (-1: a
    // mark that does not say).
    int immaginiDovute = -1;
    int immaginiCopiate = 0;
};

// Writes a mark file whole: under its temporary name, flushed, then renamed
// into place (a link or a pipe in its place goes; a folder stays and fails
// the rename).
void ScriviFileMarca(const QString& percorso, const QByteArray& testo)
{
    const QString temporaneo = percorso + kTemporaneo;
    QFile f(temporaneo);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroreDaErrno(errno ? errno : EACCES, percorso);
    errno = 0;
    if (f.write(testo) != testo.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        const int codice = errno ? errno : EIO;
        f.close();
        QFile::remove(temporaneo);
        throw ErroreDaErrno(codice, percorso);
    }
    f.close();
    if (!FileSemplice(percorso))
        QFile::remove(percorso);
    try {
        Rinomina(temporaneo, percorso);
    } catch (...) {
        QFile::remove(temporaneo);
        throw;
    }
}

void ScriviMarca(const MarcaRipristino& m)
{
    ScriviFileMarca(PercorsoMarcaRipristino(),
                    (m.fase + QLatin1Char('\n') + (m.conImmagini ? QLatin1Char('1') : QLatin1Char('0'))
                     + QLatin1Char('\n') + m.origine + QLatin1Char('\n'))
                            .toUtf8()
                        + m.impronta + '\n' + QByteArray::number(m.immaginiDovute) + '\n'
                        + QByteArray::number(m.immaginiCopiate) + '\n');
}

// The mark, when it is a plain file holding a phase of ours (a link, a pipe
// or anything else in its place is no mark).
std::optional<MarcaRipristino> LeggiMarca()
{
    const std::optional<QByteArray> testo = LeggiFileSemplice(PercorsoMarcaRipristino(), 16 * 1024);
    if (!testo)
        return std::nullopt;
    const QStringList righe = QString::fromUtf8(*testo).split(QLatin1Char('\n'));
    MarcaRipristino m;
    m.fase = righe.value(0).trimmed();
    if (m.fase != kFaseArchivio && m.fase != kFaseSostituito && m.fase != kFaseSoloImmagini)
        return std::nullopt;
    m.conImmagini = righe.value(1).trimmed() == QLatin1String("1");
    m.origine = righe.value(2);
    const QByteArray impronta = righe.value(3).trimmed().toLatin1();
    if (impronta.size() == 64)
        m.impronta = impronta;
    bool dovuteLette = false, copiateLette = false;
    const int dovute = righe.value(4).trimmed().toInt(&dovuteLette);
    const int copiate = righe.value(5).trimmed().toInt(&copiateLette);
    if (dovuteLette && copiateLette && dovute >= 0 && copiate >= 0) {
        m.immaginiDovute = dovute;
        m.immaginiCopiate = copiate;
    }
    return m;
}

// The mark for the life of one restore. A restore that ends, well or with
// its failure told, removes it; only a restore cut short leaves it.
class RipristinoInCorso {
public:
    // `immagini`: how many images are to follow the archive.
    RipristinoInCorso(const QString& origine, int immagini)
        : m_marca{kFaseArchivio, immagini > 0, origine}
    {
        m_marca.immaginiDovute = immagini;
        ScriviMarca(m_marca);
    }
    ~RipristinoInCorso() { QFile::remove(PercorsoMarcaRipristino()); }
    void fase(const QString& fase)
    {
        m_marca.fase = fase;
        ScriviMarca(m_marca);
    }
    void impronta(const QByteArray& impronta)
    {
        m_marca.impronta = impronta;
        ScriviMarca(m_marca);
    }
    // The images about to be copied: how many.
    void immagini(int dovute)
    {
        m_marca.conImmagini = dovute > 0;
        m_marca.immaginiDovute = dovute;
        m_marca.immaginiCopiate = 0;
        ScriviMarca(m_marca);
    }
    // One more image in place. A mark that cannot be written costs only
    // the count a start after a cut would tell.
    void immagineCopiata()
    {
        ++m_marca.immaginiCopiate;
        try {
            ScriviMarca(m_marca);
        } catch (const std::exception& e) {
            qWarning("The restore's mark cannot be written: %s", e.what());
        }
    }
    const MarcaRipristino& marca() const { return m_marca; }
    RipristinoInCorso(const RipristinoInCorso&) = delete;
    RipristinoInCorso& operator=(const RipristinoInCorso&) = delete;

private:
    MarcaRipristino m_marca;
};

RipristinoInCorso* g_ripristino = nullptr;

struct RegistraRipristino {
    explicit RegistraRipristino(RipristinoInCorso& r) { g_ripristino = &r; }
    ~RegistraRipristino() { g_ripristino = nullptr; }
};

// Do two files hold the same bytes?
bool StessoContenuto(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(kBlocco) != fb.read(kBlocco))
            return false;
    }
    return true;
}

// Renames the companions of `da` to those of `a`; those of `a` that `da`
// has not are removed.
void RinominaCompagni(const QString& da, const QString& a)
{
    for (const QString& c : kCompagni) {
        if (QFileInfo::exists(da + c))
            Rinomina(da + c, a + c);
        else
            Rimuovi(a + c);
    }
}

void RimuoviCompagni(const QString& file)
{
    for (const QString& c : kCompagni)
        Rimuovi(file + c);
}

} // namespace

QString ControllaCopia(const QString& file, const QString& origine, ModoControllo modo)
{
    QString motivo;
    // A file from a backup is outside input: read-only, never with a
    // journal beside it.
    const EsitoArchivio esito = ControllaFileEstraneo(file, PasswordArchivio(), &motivo, modo);
    int voce = 607;
    switch (esito) {
    case EsitoArchivio::Sano:
    // An index the backup lacks holds no data: the backup is taken, and the
    // check after the restore names the index and offers the repair that
    // makes it again, as the start does.
    case EsitoArchivio::IndiciMancanti:
        return QString();
    case EsitoArchivio::MancanteOVuoto:
        voce = 606;
        break;
    case EsitoArchivio::NonApribile:
        voce = 605;
        break;
    case EsitoArchivio::NonValido:
        break;
    }
    // What is wrong, with which file.
    const QString titolo = TestoMessaggio(voce);
    QString testo = titolo + QLatin1Char('\n') + Nativo(origine.isEmpty() ? file : origine);
    if (!motivo.isEmpty() && motivo != titolo)
        testo += QLatin1Char('\n') + motivo;
    return testo;
}

QString SostituisciArchivio(const QString& preparato, const QString& origine)
{
    if (const QString rifiuto = ControllaCopia(preparato, origine); !rifiuto.isEmpty())
        return rifiuto;

    const QString archivio = PercorsoDatabase();
    const QString sicurezza = PercorsoCopiaPrimaDelRipristino();
    const QString nuova = SicurezzaNuova();
    bool nuovoAlPosto = false;
    try {
        // The restored archive is written the way the program writes its
        // own, whatever mode the backup declares: a write-ahead log would
        // keep rows where the copies of the one file never look.
        ModoGiornaleDelProgramma(preparato, PasswordArchivio());
        if (g_ripristino) {
            // Which file is the restored one, for a start that follows a
            // restore cut short whatever the mark could record after.
            const QByteArray impronta = Impronta(preparato);
            if (impronta.isEmpty())
                throw ErroreDaErrno(EIO, preparato);
            g_ripristino->impronta(impronta);
        }
        Passo(PassoSostituzione::Controllato);
        if (!QDir().mkpath(CartellaCopie()))
            throw ErroreDaErrno(EACCES, CartellaCopie());
        // The safety copy is a copy: the archive stays at its path, whole,
        // until the checked file replaces it in one rename. The earlier
        // safety copy is kept until this restore is done.
        RimuoviCompagni(nuova);
        // A failure names the safety copy as the user will find it, not
        // the name it is written under until the restore is done.
        if (QFileInfo::exists(archivio)) {
            CopiaFileCome(archivio, nuova, sicurezza);
            // A journal left by an interrupted session belongs to the old
            // file: it goes with the safety copy, and beside the new one it
            // would be applied to it.
            for (const QString& c : kCompagni)
                if (QFileInfo::exists(archivio + c))
                    CopiaFileCome(archivio + c, nuova + c, sicurezza + c);
        }
        Passo(PassoSostituzione::SicurezzaScritta);
        RimuoviCompagni(archivio);
        Passo(PassoSostituzione::CompagniRimossi);
        Rinomina(preparato, archivio, archivio);
        nuovoAlPosto = true;
        Passo(PassoSostituzione::NuovoAlPosto);
        if (const QString rifiuto = ControllaCopia(archivio, origine); !rifiuto.isEmpty())
            throw ErroreFile(75, rifiuto);
        Passo(PassoSostituzione::NuovoAperto);
    } catch (const std::exception& e) {
        // The archive as it was: the safety copy written back over the
        // restored file (itself a copy then a rename), then the copy dropped.
        try {
            if (nuovoAlPosto && QFileInfo::exists(nuova)) {
                CopiaFile(nuova, archivio);
                for (const QString& c : kCompagni)
                    if (QFileInfo::exists(nuova + c))
                        CopiaFile(nuova + c, archivio + c);
            }
            QFile::remove(nuova);
            RimuoviCompagni(nuova);
        } catch (const std::exception& r) {
            qWarning("The archive could not be put back after a failed restore: %s", r.what());
        }
        return Dettagli(e);
    }
    // The restored archive is in place: from here on the next start must
    // not take it for the old one.
    // (Without the mark the next start still tells the restored file from
    // the old one by comparing it with the safety copy.)
    if (g_ripristino) {
        try {
            g_ripristino->fase(kFaseSostituito);
        } catch (const std::exception& e) {
            qWarning("The restore's mark cannot be written: %s", e.what());
        }
    }
    try {
        if (QFileInfo::exists(nuova)) {
            RinominaCompagni(nuova, sicurezza);
            Rinomina(nuova, sicurezza);
        }
        Passo(PassoSostituzione::SicurezzaAlPosto);
    } catch (const std::exception& e) {
        // The archive is restored; its safety copy keeps the name it was
        // written under.
        qWarning("The safety copy keeps its temporary name %s: %s", qPrintable(nuova), e.what());
    }
    return QString();
}

namespace {

// The backup a restore came from, as its mark names it, when that is one of
// the program's own backups (the second folder's archive, the package on the
// removable media); "" for anything else a mark may hold.
QString OrigineNota(const QString& origine)
{
    const QString scelta = QDir::cleanPath(origine);
    const QString altro = ConBarra(G().Impostazioni.AltroBackup.trimmed());
    const QString supporto = ConBarra(CartellaSupportoRimovibileSalvata());
    for (const QString& nota : {altro.isEmpty() ? QString() : altro + kNomeArchivio,
                                supporto.isEmpty() ? QString() : supporto + NomePacchettoBackup()})
        if (!nota.isEmpty() && QDir::cleanPath(nota) == scelta)
            return Nativo(scelta);
    return QString();
}

} // namespace

namespace {

// What became of the images of a restore cut short, as its mark counted
// them: none copied, some, or all (nothing to tell).
QString ImmaginiInterrotte(const MarcaRipristino& m)
{
    if (!m.conImmagini)
        return QString();
    if (m.immaginiDovute < 0 || (m.immaginiCopiate > 0 && m.immaginiCopiate < m.immaginiDovute))
        return TestoMessaggio(897);
    if (m.immaginiCopiate <= 0)
        return TestoMessaggio(937);
    return QString();
}

// A real folder, not a link to one.
bool CartellaVera(const QString& cartella)
{
    struct stat st {};
    return Stato(cartella, &st) && S_ISDIR(st.st_mode);
}

// Removes a file a restore left under its temporary name: a plain file in
// a folder that is no link, never anything it would be followed to.
void RimuoviLasciato(const QString& file)
{
    if (FileSemplice(file) && CartellaVera(QFileInfo(file).absolutePath()))
        QFile::remove(file);
}

// The files a restore cut short may have left under their temporary
// names: those of the archive, of the safety copy and of its mark, and the
// pictures of the images folder.
void RimuoviLasciatiDalRipristino()
{
    const QString archivio = PercorsoDatabase();
    const QString nuova = SicurezzaNuova();
    RimuoviLasciato(PercorsoMarcaRipristino() + kTemporaneo);
    for (const QString& file : {archivio, nuova}) {
        RimuoviLasciato(file + kTemporaneo);
        for (const QString& c : kCompagni)
            RimuoviLasciato(file + c + kTemporaneo);
    }
    const QString immagini = ConBarra(G().Impostazioni.PercorsoImmagini);
    if (immagini.isEmpty() || !CartellaVera(immagini))
        return;
    const QDir dir(immagini);
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (Temporaneo(nome) && FileImmagine(nome.chopped(kTemporaneo.size())))
            RimuoviLasciato(dir.filePath(nome));
}

// The archive's files that are on the disk, one a line, for a box that
// says where they are.
QString FilePresenti(const QStringList& file)
{
    QStringList presenti;
    for (const QString& f : file)
        if (FileSemplice(f) && !presenti.contains(Nativo(f)))
            presenti << Nativo(f);
    return presenti.join(QLatin1Char('\n'));
}

} // namespace

QString RipristinoInterrotto()
{
    // Without an archive folder there is no restore to look for (and no
    // folder to clean).
    if (G().Impostazioni.PercorsoArchivi.isEmpty())
        return QString();
    const std::optional<MarcaRipristino> marca = LeggiMarca();
    // Nothing but a restore of ours leaves files to put in order; anything
    // else in the mark's place (a link, a pipe) goes itself, unfollowed.
    if (!marca) {
        QFile::remove(PercorsoMarcaRipristino());
        return QString();
    }
    const QString archivio = PercorsoDatabase();
    const QString nuova = SicurezzaNuova();
    QString precedente = PercorsoCopiaPrimaDelRipristino();
    QString testo;
    try {
        if (marca->fase == kFaseSoloImmagini) {
            testo = ImmaginiInterrotte(*marca);
        } else {
            // What is in place is read from the files, not from the phase the
            // mark last recorded: a restore, or this recovery, may have been cut
            // short right after a rename the mark never heard of.
            bool sostituito = false;
            bool mancante = false;
            const bool nuovaPresente = FileSemplice(nuova);
            if (!nuovaPresente && !FileSemplice(archivio)) {
                // Neither the archive nor the safety copy this restore
                // wrote: nothing to put back, and no archive in use.
                mancante = true;
            } else if (nuovaPresente && !QFileInfo::exists(archivio)) {
                // Cannot come from a restore of ours; the safety copy is the
                // archive. The BackUp folder may lie on another disk: a copy
                // where a rename cannot reach.
                Sposta(nuova, archivio);
            } else if (nuovaPresente && StessoContenuto(archivio, nuova)) {
                QFile::remove(nuova);
                for (const QString& c : kCompagni)
                    QFile::remove(nuova + c);
            } else if (!marca->impronta.isEmpty() && Impronta(archivio) == marca->impronta) {
                sostituito = true;
            } else {
                // The safety copy of this restore differs from the archive (the
                // swap happened), or the mark recorded the swap itself.
                sostituito = nuovaPresente || marca->fase == kFaseSostituito;
            }
            if (sostituito && FileSemplice(nuova)) {
                try {
                    RinominaCompagni(nuova, precedente);
                    Rinomina(nuova, precedente);
                } catch (const std::exception&) {
                    precedente = nuova;   // it stays where the restore wrote it
                }
                Passo(PassoSostituzione::AvvioSicurezzaAlPosto);
            }
            if (mancante) {
                // Where the archive belongs, and an older safety copy when
                // one is there.
                testo = TestoMessaggio(986) + QLatin1Char('\n') + Nativo(archivio);
                if (FileSemplice(precedente))
                    testo += QLatin1Char('\n') + TestoMessaggio(997) + QLatin1Char('\n') + Nativo(precedente);
            } else if (sostituito) {
                // The box says where the earlier archive is, or that there
                // is none.
                testo = FileSemplice(precedente) ? TestoMessaggio(905) + QLatin1Char('\n') + Nativo(precedente)
                                                 : TestoMessaggio(936);
                if (const QString immagini = ImmaginiInterrotte(*marca); !immagini.isEmpty())
                    testo += QLatin1Char('\n') + immagini;
            } else if (const QString origine = OrigineNota(marca->origine); !origine.isEmpty()) {
                testo = TestoMessaggio(904) + QLatin1Char('\n') + origine;
            } else {
                // A backup that is no longer one of the program's: only the
                // archive in use, and where it is.
                testo = TestoMessaggio(985) + QLatin1Char('\n') + Nativo(archivio);
            }
        }
    } catch (const std::exception& e) {
        // Not put in order: the mark stays for the next start, and the user
        // learns why and where the archive's files are.
        QString motivo;
        if (const auto* f = dynamic_cast<const ErroreFile*>(&e))
            motivo = f->descrizione();
        else
            motivo = QString::fromLocal8Bit(e.what());
        return TestoMessaggio(934) + QLatin1Char('\n') + motivo + QLatin1Char('\n') + TestoMessaggio(935)
               + QLatin1Char('\n') + FilePresenti({archivio, nuova, precedente});
    }
    // What the interrupted restore left behind goes.
    RimuoviCartella(CartellaPreparazione());
    RimuoviLasciatiDalRipristino();
    QFile::remove(PercorsoMarcaRipristino());
    return testo;
}

void AvvisaRipristinoInterrotto()
{
    const QString testo = RipristinoInterrotto();
    if (!testo.isEmpty())
        MostraBox(testo, 48);
}

namespace {

// The mark a copy to the second folder keeps there while it runs: it says
// the copy is writing its files under their temporary names (the previous
// backup whole) or putting them in place (the folder partly new, partly
// old). A copy that ends removes it.
const QByteArray kCopiaScrittura = "scrittura";
const QByteArray kCopiaSostituzione = "sostituzione";

QString PercorsoMarcaCopia(const QString& cartella)
{
    return cartella + QStringLiteral("VorkanaFC.backup-in-corso");
}

enum class CopiaPrecedente { Finita, NonScritta, AMeta };

// How the last copy to the folder ended. Anything but our own mark in its
// place counts as a copy cut short halfway.
CopiaPrecedente LeggiMarcaCopia(const QString& cartella)
{
    const QString percorso = PercorsoMarcaCopia(cartella);
    struct stat st {};
    if (!Stato(percorso, &st))
        return CopiaPrecedente::Finita;
    const std::optional<QByteArray> testo = LeggiFileSemplice(percorso, 64);
    return testo && testo->trimmed() == kCopiaScrittura ? CopiaPrecedente::NonScritta : CopiaPrecedente::AMeta;
}

void ScriviMarcaCopia(const QString& cartella, const QByteArray& fase)
{
    ScriviFileMarca(PercorsoMarcaCopia(cartella), fase);
}

} // namespace

bool CopiaAltroBackup()
{
    bool risultato = false;
    InCorso stato("198");
    const QString cartella = CartellaAltroBackup();
    if (cartella.isEmpty())
        return false;
    const QString destinazione = cartella + kImmagini + QLatin1Char('/');
    // Every file is written under its temporary name first; the previous
    // backup changes only once all of them are whole.
    struct Copia {
        QString origine;
        QString destinazione;
    };
    QList<Copia> copie;
    QStringList sostituiti;
    const CopiaPrecedente precedente = LeggiMarcaCopia(cartella);
    if (precedente != CopiaPrecedente::Finita)
        MostraBox(TestoMessaggio(940), 48);
    bool marcata = false;
    try {
        // What a copy cut short left behind.
        RimuoviTemporanei(cartella);
        RimuoviTemporanei(destinazione);
        ScriviMarcaCopia(cartella, precedente == CopiaPrecedente::AMeta ? kCopiaSostituzione : kCopiaScrittura);
        marcata = true;
        const QString immagini = ConBarra(G().Impostazioni.PercorsoImmagini);
        if (!immagini.isEmpty())
            for (const QString& nome : SoloImmagini(FileOrdinari(immagini)))
                copie.append({immagini + nome, destinazione + nome});
        copie.append({PercorsoDatabase(), cartella + kNomeArchivio});
        if (!QDir().mkpath(destinazione))
            throw ErroreDaErrno(EACCES, destinazione);
        for (const Copia& c : copie)
            ScriviCopia(c.origine, c.destinazione + kTemporaneo, c.destinazione);
        ScriviMarcaCopia(cartella, kCopiaSostituzione);
        for (const Copia& c : copie) {
            Rinomina(c.destinazione + kTemporaneo, c.destinazione, c.destinazione);
            sostituiti << Nativo(c.destinazione);
            Passo(PassoSostituzione::CopiaSostituita);
        }
        QFile::remove(PercorsoMarcaCopia(cartella));
        risultato = true;
        stato.fine();
        Messaggio(QStringLiteral("032"));
    } catch (const std::exception& e) {
        stato.fine();
        for (const Copia& c : copie)
            QFile::remove(c.destinazione + kTemporaneo);
        // The mark stays while the folder is not one whole backup.
        if (marcata && sostituiti.isEmpty() && precedente != CopiaPrecedente::AMeta)
            QFile::remove(PercorsoMarcaCopia(cartella));
        if (sostituiti.isEmpty())
            Messaggio(QStringLiteral("093") + Dettagli(e));
        else
            MostraBox(TestoMessaggio(906) + QLatin1Char('\n') + sostituiti.join(QLatin1Char('\n')) + QLatin1Char('\n')
                          + Dettagli(e),
                      16);
    }
    return risultato;
}

namespace {

// The pictures of a folder that are plain files of their own: what a
// restore takes from a backup's images (no link, no pipe, nothing that is
// no picture).
QStringList ImmaginiVere(const QString& cartella)
{
    QStringList nomi = FileOrdinari(cartella);
    nomi.removeIf([&cartella](const QString& n) { return !FileImmagine(n) || !FileSemplice(cartella + n); });
    return nomi;
}

// Copies the images of a backup into the images folder, read-only as a
// restore leaves them; the images a previous restore made read-only become
// writable first. Each one copied is counted in the restore's mark.
void CopiaImmaginiRipristinate(const QString& origine, const QString& immagini, const QStringList& nomi,
                               RipristinoInCorso& ripristino)
{
    if (!QDir().mkpath(immagini))
        throw ErroreDaErrno(EACCES, immagini);
    for (const QString& nome : ImmaginiVere(immagini)) {
        QFile f(immagini + nome);
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    }
    for (const QString& nome : nomi) {
        CopiaFile(origine + nome, immagini + nome);
        QFile f(immagini + nome);
        f.setPermissions(f.permissions()
                         & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                             | QFileDevice::WriteOther));
        ripristino.immagineCopiata();
        Passo(PassoSostituzione::ImmagineCopiata);
    }
}

// The backup was refused by its look; the reason is already told.
struct RifiutoBackup {};

// A look at the first bytes of a database file of `dimensione` bytes: a
// keyed file begins with its random salt, never with the plain header
// (which a file without a key must have), and is made of whole pages.
bool IntestazionePlausibile(const QByteArray& inizio, qint64 dimensione)
{
    if (inizio.size() < 100 || dimensione % 512 != 0)
        return false;
    const bool chiaro = inizio.startsWith(QByteArrayView("SQLite format 3\0", 16));
    if (PasswordArchivio().isEmpty())
        return chiaro;
    return !chiaro && inizio.left(16) != QByteArray(16, '\0');
}

// Room on the archive's disk for `daScrivere` bytes of a backup and for the
// safety copy of the archive in use, which a restore writes first.
bool SpazioPerIlRipristino(qint64 daScrivere)
{
    const QStorageInfo disco(G().Impostazioni.PercorsoArchivi);
    return !disco.isValid() || daScrivere + QFileInfo(PercorsoDatabase()).size() <= disco.bytesAvailable();
}

// A backup the archive's disk cannot take, said in words, naming it.
QString SpazioInsufficiente(const QString& backup)
{
    return TestoMessaggio(984) + QLatin1Char('\n') + Nativo(backup);
}

// Looks at the backup's archive where it lies, before anything is copied:
// a plain file, room on the archive's disk for it and for the safety copy,
// and its catalogue read through an immutable connection, which reads the
// file itself and nothing that lies beside it. Returns why the file is no
// archive ("" when it may be copied); throws when it cannot be taken at all.
QString GuardaBackup(const QString& file)
{
    if (!FileSemplice(file))
        throw ErroreFile(53, TestoMessaggio(606) + QLatin1Char('\n') + Nativo(file));
    if (!SpazioPerIlRipristino(QFileInfo(file).size()))
        return SpazioInsufficiente(file);
    return ControllaCopia(file, file, ModoControllo::Anteprima);
}

// Why a backup package cannot be restored, naming the package: a member's
// name ("VorkanaFC.mdb") would read as the archive in use. A file that
// cannot be written where the restore prepares its files keeps its name.
QString TestoEsitoBackup(archiviozip::Esito esito, const QString& pacchetto)
{
    if (esito.codice != archiviozip::DestinazioneNonScrivibile)
        esito.dettaglio = Nativo(pacchetto);
    return TestoEsitoZip(esito);
}

// Looks at the archive a backup package holds before anything of it is
// written: its first bytes, inflated into memory, are those of an archive
// of its declared size; and as a keyed archive is made of enciphered pages,
// which no compression shrinks, one that inflates to many times the room it
// takes in the package is no archive. Returns why it is refused ("" when
// it may be extracted, or when the package holds no archive).
QString GuardaArchivioNelPacchetto(const QString& pacchetto, const QList<archiviozip::VocePacchetto>& voci,
                                   const archiviozip::OpzioniEstrazione& opzioni)
{
    for (const archiviozip::VocePacchetto& v : voci) {
        if (v.nome != kNomeArchivio)
            continue;
        if (v.dimensione == 0)
            return TestoMessaggio(606) + QLatin1Char('\n') + Nativo(pacchetto);
        const QString nonArchivio = TestoMessaggio(605) + QLatin1Char('\n') + Nativo(pacchetto);
        constexpr qint64 kMargine = 64 * 1024;
        if (!PasswordArchivio().isEmpty() && v.compressa >= 0 && v.dimensione > 2 * v.compressa + kMargine)
            return nonArchivio;
        QByteArray inizio;
        const archiviozip::Esito letto = archiviozip::LeggiInizioVoce(pacchetto, v.nome, 100, &inizio, opzioni);
        if (!letto)
            return TestoEsitoBackup(letto, pacchetto);
        if (!IntestazionePlausibile(inizio, v.dimensione))
            return nonArchivio;
    }
    return QString();
}

} // namespace

bool RipristinaAltroBackup()
{
    InCorso stato("199");
    const QString cartella = CartellaAltroBackup();
    if (cartella.isEmpty())
        return false;

    const QString preparazione = CartellaPreparazione();
    const QString preparato = preparazione + kNomeArchivio;
    const QString immagini = ConBarra(G().Impostazioni.PercorsoImmagini);
    const QString origineImmagini = cartella + kImmagini + QLatin1Char('/');
    const QStringList nomiImmagini = immagini.isEmpty() ? QStringList() : ImmaginiVere(origineImmagini);
    // A copy cut short while it put its files in place left a folder partly
    // new, partly old: no backup to restore.
    const CopiaPrecedente copia = LeggiMarcaCopia(cartella);
    if (copia == CopiaPrecedente::AMeta) {
        stato.fine();
        Messaggio(QStringLiteral("096") + TestoMessaggio(940) + QLatin1Char('\n') + TestoMessaggio(941));
        return false;
    }
    std::optional<RipristinoInCorso> ripristino;
    QString esito;
    try {
        // Looked at before it is copied: a file that is no archive is
        // refused without a byte written.
        esito = GuardaBackup(cartella + kNomeArchivio);
        if (!esito.isEmpty())
            throw RifiutoBackup();
        ripristino.emplace(cartella + kNomeArchivio, int(nomiImmagini.size()));
        RimuoviCartella(preparazione);
        if (!QDir().mkpath(preparazione))
            throw ErroreDaErrno(EACCES, preparazione);
        // Only the archive: a journal beside it in the backup folder is
        // never taken.
        CopiaFile(cartella + kNomeArchivio, preparato);
        RegistraRipristino registra(*ripristino);
        esito = SostituisciArchivio(preparato, cartella + kNomeArchivio);
    } catch (const RifiutoBackup&) {
        // esito says why
    } catch (const std::exception& e) {
        // A disk that fills while the backup is copied is said in words,
        // naming the backup, not the folder it is copied into.
        const auto* f = dynamic_cast<const ErroreFile*>(&e);
        esito = f && f->numero() == 61 ? SpazioInsufficiente(cartella + kNomeArchivio) : Dettagli(e);
    }
    RimuoviCartella(preparazione);
    if (!esito.isEmpty()) {
        ripristino.reset();
        stato.fine();
        Messaggio(QStringLiteral("096") + esito);
        return false;
    }

    // The archive is in place; now the images.
    try {
        if (!nomiImmagini.isEmpty())
            CopiaImmaginiRipristinate(origineImmagini, immagini, nomiImmagini, *ripristino);
    } catch (const std::exception& e) {
        ripristino.reset();
        stato.fine();
        MostraBox(TestoMessaggio(842) + QLatin1Char('\n') + Dettagli(e), 48);
        return true;
    }
    ripristino.reset();
    stato.fine();
    Messaggio(QStringLiteral("095"));
    // The last copy stopped before it changed the folder: what was restored
    // is the backup before it, whole.
    if (copia == CopiaPrecedente::NonScritta)
        MostraBox(TestoMessaggio(942), 48);
    return true;
}

QString NomePacchettoBackup()
{
    return QStringLiteral("Trev_Bck.zip");
}

bool SalvaSuDischetto(int risposta)
{
    InCorso stato("186");
    const QString cartella = CartellaSupportoRimovibileScelta();
    if (cartella.isEmpty()) {
        // the user gave up choosing the media: said as a No to a question is
        stato.fine();
        MostraBox(TestoMessaggio(MsgNessunaCopiaFatta), 64);
        return true;
    }
    QStringList file;
    if (risposta == vbYes) {
        const QString immagini = ConBarra(G().Impostazioni.PercorsoImmagini);
        if (!immagini.isEmpty())
            file = SoloImmagini(archiviozip::FileDellaCartella(immagini));
    }
    // Last, so that a file of the same name among the images cannot take
    // the archive's place in the package.
    file << PercorsoDatabase();
    archiviozip::OpzioniScrittura opzioni;
    opzioni.compressione = 9;
    const archiviozip::Esito esito = archiviozip::ScriviPacchetto(cartella + NomePacchettoBackup(), file, opzioni);
    stato.fine();
    if (esito)
        Messaggio(QStringLiteral("032"));
    else
        MostraEsitoZip(esito, OperazioneZip::Scrittura);
    return true;
}

bool RipristinaDaDischetto()
{
    InCorso stato("187");
    const QString cartella = CartellaSupportoRimovibileScelta();
    if (cartella.isEmpty()) {
        stato.fine();
        MostraBox(TestoMessaggio(MsgNullaRipristinato), 64);
        return true;
    }
    const QString pacchetto = cartella + NomePacchettoBackup();
    const QString preparazione = CartellaPreparazione();
    std::optional<RipristinoInCorso> ripristino;
    try {
        ripristino.emplace(pacchetto, 0);
    } catch (const std::exception& e) {
        stato.fine();
        Messaggio(QStringLiteral("096") + Dettagli(e));
        return true;
    }
    RimuoviCartella(preparazione);
    if (!QDir().mkpath(preparazione)) {
        stato.fine();
        Messaggio(QStringLiteral("096") + Dettagli(ErroreDaErrno(EACCES, preparazione)));
        return true;
    }
    struct Pulizia {
        QString cartella;
        ~Pulizia() { RimuoviCartella(cartella); }
    } pulizia{preparazione};

    // A backup holds the archive and at most the images folder: limits
    // sized for that, and never more than the disk can take.
    archiviozip::OpzioniEstrazione opzioni;
    opzioni.limiti.voci = 200000;
    opzioni.limiti.voce = qint64(64) * 1024 * 1024 * 1024;
    opzioni.limiti.totale = qint64(256) * 1024 * 1024 * 1024;
    // A backup gives back its archive and its pictures, nothing else: a
    // journal beside the archive would be rolled back into it by the engine
    // (deleting whatever file it names), a lock or a mark would be taken for
    // the program's own. The others are never written.
    const QString immagini = ConBarra(G().Impostazioni.PercorsoImmagini);
    const bool conImmagini = !immagini.isEmpty();
    opzioni.scegli = [conImmagini](const QString& nome) {
        return nome == kNomeArchivio || (conImmagini && FileImmagine(nome));
    };
    // A package within the limits that the disk cannot hold is a full disk,
    // not a package at fault; the extraction counts what it writes against
    // what the package declares, so no member writes more than that.
    QList<archiviozip::VocePacchetto> voci;
    archiviozip::Esito esito = archiviozip::ControllaPacchetto(pacchetto, opzioni, &voci);
    qint64 dichiarati = 0;
    for (const archiviozip::VocePacchetto& v : voci)
        if (opzioni.scegli(v.nome))
            dichiarati += v.dimensione;
    if (esito) {
        // The archive is looked at before a byte of the package is written.
        const QString rifiuto = !SpazioPerIlRipristino(dichiarati) ? SpazioInsufficiente(pacchetto)
                                                                   : GuardaArchivioNelPacchetto(pacchetto, voci, opzioni);
        if (!rifiuto.isEmpty()) {
            stato.fine();
            Messaggio(QStringLiteral("096") + rifiuto);
            return true;
        }
    }
    const QStorageInfo disco(preparazione);
    QStringList estratti;
    if (esito) {
        // On a thread of its own: the frame stays drawn while a large
        // backup is written.
        esito = EseguiServendoSchermo(
            [&] { return archiviozip::EstraiPacchetto(pacchetto, preparazione, opzioni, &estratti); });
    }
    if (esito.codice == archiviozip::DestinazioneNonScrivibile && disco.isValid()
        && dichiarati > QStorageInfo(preparazione).bytesAvailable()) {
        stato.fine();
        Messaggio(QStringLiteral("096") + SpazioInsufficiente(pacchetto));
        return true;
    }
    if (!esito) {
        stato.fine();
        Messaggio(QStringLiteral("096") + TestoEsitoBackup(esito, pacchetto));
        return true;
    }

    QStringList altri = estratti;
    altri.removeAll(kNomeArchivio);

    bool archivioRipristinato = false;
    int spostate = 0;
    const QString preparato = preparazione + kNomeArchivio;
    try {
        ripristino->immagini(int(altri.size()));
        if (FileSemplice(preparato)) {
            RegistraRipristino registra(*ripristino);
            if (const QString rifiuto = SostituisciArchivio(preparato, pacchetto); !rifiuto.isEmpty()) {
                ripristino.reset();
                stato.fine();
                Messaggio(QStringLiteral("096") + rifiuto);
                return true;
            }
            archivioRipristinato = true;
        } else if (!altri.isEmpty()) {
            ripristino->fase(kFaseSoloImmagini);
        }

        // The archive is in place; now the pictures of the package,
        // replacing those of the same name.
        if (!altri.isEmpty() && !QDir().mkpath(immagini))
            throw ErroreDaErrno(EACCES, immagini);
        for (const QString& nome : altri) {
            QFile f(immagini + nome);
            if (FileSemplice(immagini + nome))
                f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
            Sposta(preparazione + nome, immagini + nome);
            ++spostate;
            ripristino->immagineCopiata();
            Passo(PassoSostituzione::ImmagineCopiata);
        }
    } catch (const std::exception& e) {
        ripristino.reset();
        stato.fine();
        if (archivioRipristinato)
            MostraBox(TestoMessaggio(842) + QLatin1Char('\n') + Dettagli(e), 48);
        else if (spostate > 0)
            MostraBox(TestoMessaggio(897) + QLatin1Char('\n') + Dettagli(e), 48);
        else
            Messaggio(QStringLiteral("096") + Dettagli(e));
        return true;
    }
    ripristino.reset();
    stato.fine();
    if (archivioRipristinato)
        Messaggio(QStringLiteral("043"));
    return true;
}

} // namespace settings
