#include "settings/CopieSicurezza.h"

#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "services/MessaggiZip.h"
#include "services/SupportoRimovibile.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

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

ErroreFile ErroreDaErrno(int codice, const QString& percorso)
{
    const QString testo = Nativo(percorso) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(codice));
    switch (codice) {
    case ENOENT: return ErroreFile(53, testo);
    case ENOSPC:
    case EDQUOT: return ErroreFile(61, testo);
    case EIO: return ErroreFile(57, testo);
    default: return ErroreFile(75, testo);
    }
}

// Renames a file, replacing the destination (one step on one disk).
void Rinomina(const QString& da, const QString& a)
{
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(da).toStdString(), QFile::encodeName(a).toStdString(), ec);
    if (ec)
        throw ErroreDaErrno(ec.value(), da);
}

// Moves a file: a rename, or a copy and a removal across disks.
void Sposta(const QString& da, const QString& a)
{
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(da).toStdString(), QFile::encodeName(a).toStdString(), ec);
    if (!ec)
        return;
    if (ec != std::errc::cross_device_link)
        throw ErroreDaErrno(ec.value(), da);
    CopiaFile(da, a);
    QFile::remove(da);
}

void Rimuovi(const QString& percorso)
{
    if (QFileInfo::exists(percorso) && !QFile::remove(percorso))
        throw ErroreFile(75, Nativo(percorso) + QStringLiteral(": ") + QFile(percorso).errorString());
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
    if (const auto* f = dynamic_cast<const ErroreFile*>(&e))
        return Dettagli(f->numero(), f->descrizione());
    const ErroreLetto errore = LeggiErrore(e);
    return Dettagli(errore.numero, errore.descrizione);
}

// The ordinary files of a folder (no folders, no hidden files).
QStringList FileOrdinari(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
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

void CopiaFile(const QString& origine, const QString& destinazione)
{
    QFile in(origine);
    if (!in.open(QIODevice::ReadOnly))
        throw ErroreDaErrno(QFileInfo::exists(origine) ? EACCES : ENOENT, origine);

    const QString temporaneo = destinazione + QStringLiteral(".copia-in-corso");
    QFile out(temporaneo);
    QFile::remove(temporaneo);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroreDaErrno(errno ? errno : EACCES, temporaneo);
    try {
        std::vector<char> buffer(kBlocco);
        qint64 scritti = 0;
        for (;;) {
            const qint64 letti = in.read(buffer.data(), kBlocco);
            if (letti < 0)
                throw ErroreFile(57, Nativo(origine) + QStringLiteral(": ") + in.errorString());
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
            throw ErroreFile(75, Nativo(destinazione) + QStringLiteral(": ") + out.errorString());
        if (QFileInfo(temporaneo).size() != in.size())
            throw ErroreFile(61, Nativo(destinazione));
        QFile::setPermissions(temporaneo, in.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        Rinomina(temporaneo, destinazione);
    } catch (...) {
        out.close();
        QFile::remove(temporaneo);
        throw;
    }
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

QString ControllaCopia(const QString& file)
{
    QString motivo;
    const EsitoArchivio esito = ControllaArchivio(file, PasswordArchivio(), &motivo);
    // The first lines of what the check found are enough for the user.
    QStringList righe = motivo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (righe.size() > 4) {
        righe = righe.mid(0, 4);
        righe << QStringLiteral("...");
    }
    motivo = righe.join(QLatin1Char('\n'));
    switch (esito) {
    case EsitoArchivio::Sano:
        return QString();
    case EsitoArchivio::MancanteOVuoto:
        return TestoMessaggio(606) + QLatin1Char('\n') + motivo;
    case EsitoArchivio::NonApribile:
        return TestoMessaggio(605) + QLatin1Char('\n') + motivo;
    case EsitoArchivio::NonValido:
        break;
    }
    return TestoMessaggio(607) + QLatin1Char('\n') + motivo;
}

QString SostituisciArchivio(const QString& preparato)
{
    if (const QString rifiuto = ControllaCopia(preparato); !rifiuto.isEmpty())
        return rifiuto;

    const QString archivio = PercorsoDatabase();
    const QString sicurezza = PercorsoCopiaPrimaDelRipristino();
    const QString precedente = sicurezza + QStringLiteral(".precedente");
    bool precedenteSpostata = false;
    bool archivioSpostato = false;
    bool nuovoAlPosto = false;
    try {
        Passo(PassoSostituzione::Controllato);
        if (!QDir().mkpath(CartellaCopie()))
            throw ErroreFile(75, Nativo(CartellaCopie()));
        // The safety copy of the last restore is kept until this one is done.
        Rimuovi(precedente);
        if (QFileInfo::exists(sicurezza)) {
            Rinomina(sicurezza, precedente);
            precedenteSpostata = true;
        }
        Passo(PassoSostituzione::SicurezzaSpostata);
        if (QFileInfo::exists(archivio)) {
            Sposta(archivio, sicurezza);
            archivioSpostato = true;
            // A journal left by an interrupted session belongs to the old
            // file; beside the new one it would be applied to it.
            for (const QString& c : kCompagni)
                if (QFileInfo::exists(archivio + c))
                    Sposta(archivio + c, sicurezza + c);
        }
        Passo(PassoSostituzione::ArchivioSpostato);
        Sposta(preparato, archivio);
        nuovoAlPosto = true;
        Passo(PassoSostituzione::NuovoAlPosto);
        if (const QString rifiuto = ControllaCopia(archivio); !rifiuto.isEmpty())
            throw ErroreFile(75, rifiuto);
        Passo(PassoSostituzione::NuovoAperto);
    } catch (const std::exception& e) {
        // Everything back as it was, in the reverse order.
        try {
            if (nuovoAlPosto)
                Sposta(archivio, preparato);
            if (archivioSpostato) {
                Sposta(sicurezza, archivio);
                for (const QString& c : kCompagni)
                    if (QFileInfo::exists(sicurezza + c))
                        Sposta(sicurezza + c, archivio + c);
            }
            if (precedenteSpostata)
                Rinomina(precedente, sicurezza);
        } catch (const std::exception& r) {
            qWarning("The archive could not be put back after a failed restore: %s", r.what());
        }
        return Dettagli(e);
    }
    QFile::remove(precedente);
    for (const QString& c : kCompagni)
        QFile::remove(precedente + c);
    return QString();
}

QString CartellaAltroBackup()
{
    const QString cartella = ConBarra(G().Impostazioni.AltroBackup.trimmed());
    if (cartella.isEmpty()) {
        Messaggio(QStringLiteral("101") + TestoMessaggio(841));
        return QString();
    }
    if (!QFileInfo(cartella).isDir()) {
        Messaggio(QStringLiteral("101 ") + Nativo(cartella));
        return QString();
    }
    return cartella;
}

bool CopiaAltroBackup()
{
    bool risultato = false;
    InCorso stato("198");
    const QString cartella = CartellaAltroBackup();
    if (cartella.isEmpty())
        return false;
    try {
        CopiaFile(PercorsoDatabase(), cartella + kNomeArchivio);
        const QString destinazione = cartella + kImmagini + QLatin1Char('/');
        if (!QDir().mkpath(destinazione))
            throw ErroreFile(75, Nativo(destinazione));
        const QString immagini = ConBarra(G().Impostazioni.PercorsoImmagini);
        if (!immagini.isEmpty())
            for (const QString& nome : FileOrdinari(immagini))
                CopiaFile(immagini + nome, destinazione + nome);
        risultato = true;
        stato.fine();
        Messaggio(QStringLiteral("032"));
    } catch (const std::exception& e) {
        stato.fine();
        Messaggio(QStringLiteral("093") + Dettagli(e));
    }
    return risultato;
}

bool RipristinaAltroBackup()
{
    InCorso stato("199");
    const QString cartella = CartellaAltroBackup();
    if (cartella.isEmpty())
        return false;

    const QString preparazione = CartellaPreparazione();
    const QString preparato = preparazione + kNomeArchivio;
    QString esito;
    try {
        QDir(preparazione).removeRecursively();
        if (!QDir().mkpath(preparazione))
            throw ErroreFile(75, Nativo(preparazione));
        if (!QFileInfo::exists(cartella + kNomeArchivio))
            throw ErroreFile(53, TestoMessaggio(606) + QLatin1Char('\n') + Nativo(cartella + kNomeArchivio));
        CopiaFile(cartella + kNomeArchivio, preparato);
        esito = SostituisciArchivio(preparato);
    } catch (const std::exception& e) {
        esito = Dettagli(e);
    }
    QDir(preparazione).removeRecursively();
    if (!esito.isEmpty()) {
        stato.fine();
        Messaggio(QStringLiteral("096") + esito);
        return false;
    }

    // The archive is in place; now the images.
    try {
        const QString immagini = ConBarra(G().Impostazioni.PercorsoImmagini);
        const QString origine = cartella + kImmagini + QLatin1Char('/');
        if (!immagini.isEmpty() && QFileInfo(origine).isDir()) {
            QDir().mkpath(immagini);
            // The images a previous restore made read-only become writable.
            for (const QString& nome : FileOrdinari(immagini)) {
                QFile f(immagini + nome);
                f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
            }
            for (const QString& nome : FileOrdinari(origine)) {
                CopiaFile(origine + nome, immagini + nome);
                QFile f(immagini + nome);
                f.setPermissions(f.permissions()
                                 & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                                     | QFileDevice::WriteOther));
            }
        }
    } catch (const std::exception& e) {
        stato.fine();
        MostraBox(TestoMessaggio(842) + QLatin1Char('\n') + Dettagli(e), 48);
        return true;
    }
    stato.fine();
    Messaggio(QStringLiteral("095"));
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
    if (cartella.isEmpty())
        return true;          // the user gave up choosing the media
    QStringList file;
    if (risposta == vbYes) {
        const QString immagini = ConBarra(G().Impostazioni.PercorsoImmagini);
        if (!immagini.isEmpty())
            file = archiviozip::FileDellaCartella(immagini);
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
    if (cartella.isEmpty())
        return true;
    const QString preparazione = CartellaPreparazione();
    QDir(preparazione).removeRecursively();
    if (!QDir().mkpath(preparazione)) {
        stato.fine();
        Messaggio(QStringLiteral("096") + Dettagli(75, Nativo(preparazione)));
        return true;
    }
    struct Pulizia {
        QString cartella;
        ~Pulizia() { QDir(cartella).removeRecursively(); }
    } pulizia{preparazione};

    // A backup holds the archive and at most the images folder: limits
    // sized for that, and never more than the disk can take.
    archiviozip::OpzioniEstrazione opzioni;
    opzioni.limiti.voci = 200000;
    opzioni.limiti.voce = qint64(64) * 1024 * 1024 * 1024;
    opzioni.limiti.totale = qint64(256) * 1024 * 1024 * 1024;
    const QStorageInfo disco(preparazione);
    if (disco.isValid() && disco.bytesAvailable() > 0)
        opzioni.limiti.totale = qMin(opzioni.limiti.totale, disco.bytesAvailable());
    QStringList estratti;
    const archiviozip::Esito esito =
        archiviozip::EstraiPacchetto(cartella + NomePacchettoBackup(), preparazione, opzioni, &estratti);
    if (!esito) {
        stato.fine();
        Messaggio(QStringLiteral("096") + TestoEsitoZip(esito));
        return true;
    }

    bool archivioRipristinato = false;
    const QString preparato = preparazione + kNomeArchivio;
    if (QFileInfo::exists(preparato)) {
        if (const QString rifiuto = SostituisciArchivio(preparato); !rifiuto.isEmpty()) {
            stato.fine();
            Messaggio(QStringLiteral("096") + rifiuto);
            return true;
        }
        archivioRipristinato = true;
    }

    // The archive is in place; now the images (every other file of the
    // package), replacing those of the same name.
    try {
        const QString immagini = ConBarra(G().Impostazioni.PercorsoImmagini);
        if (!immagini.isEmpty()) {
            QStringList altri;
            for (const QString& nome : estratti)
                if (nome.compare(kNomeArchivio, Qt::CaseInsensitive) != 0)
                    altri << nome;
            if (!altri.isEmpty() && !QDir().mkpath(immagini))
                throw ErroreFile(75, Nativo(immagini));
            for (const QString& nome : altri) {
                QFile f(immagini + nome);
                if (f.exists())
                    f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
                Sposta(preparazione + nome, immagini + nome);
            }
        }
    } catch (const std::exception& e) {
        stato.fine();
        MostraBox(TestoMessaggio(842) + QLatin1Char('\n') + Dettagli(e), 48);
        return true;
    }
    stato.fine();
    if (archivioRipristinato)
        Messaggio(QStringLiteral("043"));
    return true;
}

} // namespace settings
