#include "services/Impostazioni.h"
#include "services/DoruVazePredefinito.h"
#include "services/Manutenzione.h"

#include "platform/ini/ProfileFile.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/SupportoRimovibile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QStringDecoder>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <vector>

namespace {

const QString kFileIni = QStringLiteral("Pradimor.ini");
const QString kFileDatabase = QStringLiteral("VorkanaFC.mdb");

// The archive password lives in the settings file; its default is the
// password the supplied archive has always had.
const QString kSezionePassword = QStringLiteral("DATABASE");
const QString kChiavePassword = QStringLiteral("Password");
const char kPasswordPredefinita[] = "kitchenvault42";

// A folder of the settings file as this system uses it: "/" between the
// parts, runs of separators reduced to one (a network path keeps its two
// leading separators), a final "/" when there is a folder at all.
QString NormalizzaCartella(const QString& valore)
{
    if (valore.isEmpty())
        return valore;
    QString s = valore;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool rete = s.startsWith(QLatin1String("//"));
    QString out;
    for (QChar c : s) {
        if (c == QLatin1Char('/') && out.endsWith(QLatin1Char('/')))
            continue;
        out += c;
    }
    if (rete)
        out.prepend(QLatin1Char('/'));
    if (!out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    return out;
}

// The archive folder a settings value names.
QString CartellaArchivi(const QString& valore)
{
    // Development convenience: with no archive folder in the settings file,
    // MESTOLIX_ARCHIVE names it (scripts/run.sh sets it to
    // ~/.local/share/Mestolix/Archivio and puts the supplied file there).
    if (valore.trimmed().isEmpty())
        return NormalizzaCartella(qEnvironmentVariable("MESTOLIX_ARCHIVE"));
    return NormalizzaCartella(valore);
}

// The archive password a settings value gives.
QString PasswordDa(const QString& valore)
{
    return valore.isEmpty() ? QString::fromLatin1(kPasswordPredefinita) : valore;
}

// The whole number a setting's text starts with (rounded as the program
// always has), or `predefinito` when it does not fit the field or lies
// outside [minimo, massimo].
template <typename T>
T InteroEntro(const QString& testo, qint64 minimo, qint64 massimo, T predefinito)
{
    qint64 v = 0;
    try {
        v = sizeof(T) == 2 ? qint64(vb::CInt(vb::Val(testo))) : qint64(vb::CLng(vb::Val(testo)));
    } catch (const std::exception&) {
        return predefinito;
    }
    return v < minimo || v > massimo ? predefinito : T(v);
}

struct Intervallo {
    qint64 minimo;
    qint64 massimo;
};

// The values each key of a window's section can take: a state (normal,
// minimised, maximised), a choice of two, a size or a splitter that is never
// negative, a position anywhere (whether it is on the screen is the
// window's to judge, against the screen it opens on).
Intervallo LimitiPosizione(const char* chiave)
{
    const QLatin1String k(chiave);
    if (k == QLatin1String("Max"))
        return {0, 2};
    if (k == QLatin1String("Selection"))
        return {0, 1};
    if (k == QLatin1String("Top") || k == QLatin1String("Left"))
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    return {0, std::numeric_limits<qint32>::max()};
}

// The languages the archive has texts for (empty until it is opened).
QStringList& LingueDisponibili()
{
    static QStringList lingue;
    return lingue;
}

// The keys of each window section, in the order they are read.
struct SezioneFinestra {
    const char* nome;
    std::vector<const char*> chiavi;
};

const std::vector<SezioneFinestra>& SezioniFinestre()
{
    static const std::vector<SezioneFinestra> sezioni = {
        {"PRODOTTI", {"BarraDivisore", "Top", "Left", "Height", "Width", "Max"}},
        {"RICETTE", {"BarraDivisore", "Top", "Left", "Height", "Width", "Max"}},
        {"MENU", {"BarraDivisore", "Top", "Left", "Height", "Width", "Max"}},
        {"RUBRICA", {"BarraDivisore", "Top", "Left", "Height", "Width", "Max"}},
        {"FORNITORI", {"BarraDivisore", "Top", "Left", "Height", "Width", "Max"}},
        {"CARICO", {"Top", "Left", "Height", "Width", "Max"}},
        {"RETTIFICHE", {"Top", "Left", "Height", "Width", "Max"}},
        {"INFO", {"Top", "Left", "Height", "Width", "Max"}},
        {"VISRICETTE", {"Top", "Left", "Height", "Width"}},
        {"PREVENTIVI", {"Top", "Left", "Height", "Width", "BarraDivisore", "Max"}},
        {"ANALISI", {"Top", "Left", "Height", "Width"}},
        {"SPESAMENU", {"Top", "Left", "Selection", "Height", "Width", "BarraDivisore", "Max"}},
        {"SCARICOMENU", {"Top", "Left", "Selection", "Height", "Width", "BarraDivisore", "Max"}},
        {"RICERCA", {"Top", "Left", "Height", "Width", "Max"}},
        {"ALBE", {"Top", "Left", "Height", "Width", "Max"}},
        {"GARA", {"Top", "Left", "Height", "Width", "Max"}},
        {"COPERTI", {"Top", "Left", "Height", "Width"}},
        {"NOTE", {"Top", "Left", "Height", "Width"}},
    };
    return sezioni;
}

const SezioneFinestra* TrovaSezione(const QString& nome)
{
    for (const SezioneFinestra& s : SezioniFinestre())
        if (nome.compare(QLatin1String(s.nome), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

qint32* CampoPosizione(PosizioneFinestra& p, const QString& chiave)
{
    if (chiave == QLatin1String("Top")) return &p.Top;
    if (chiave == QLatin1String("Left")) return &p.Left;
    if (chiave == QLatin1String("Height")) return &p.Height;
    if (chiave == QLatin1String("Width")) return &p.Width;
    if (chiave == QLatin1String("Max")) return &p.Max;
    if (chiave == QLatin1String("BarraDivisore")) return &p.BarraDivisore;
    if (chiave == QLatin1String("Selection")) return &p.Selection;
    return nullptr;
}

} // namespace

void InizializzaPercorsoProgramma()
{
    QString cartella = QCoreApplication::applicationDirPath();
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    G().PercorsoProgramma = cartella;
}

namespace {

bool& PerUtente()
{
    static bool perUtente = false;
    return perUtente;
}

std::function<bool(const QString&)>& ProvaScrittura()
{
    static std::function<bool(const QString&)> prova;
    return prova;
}

// Whether the program may keep its settings in its own folder: the folder
// can take new files and the settings file, when there, can be rewritten.
bool ProgrammaScrivibile(const QString& cartella)
{
    if (const auto& prova = ProvaScrittura())
        return prova(cartella);
    const QFileInfo info(cartella);
    if (!info.isDir() || !info.isWritable())
        return false;
    const QFileInfo file(cartella + kFileIni);
    return !file.exists() || file.isWritable();
}

} // namespace

QString CartellaConfigurazioneUtente()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base) + QStringLiteral("/Mestolix/");
}

QString SceltaFileIni(const QString& cartellaProgramma, bool programmaScrivibile)
{
    return (programmaScrivibile ? cartellaProgramma : CartellaConfigurazioneUtente()) + kFileIni;
}

void ImpostazioniPerUtente(bool perUtente)
{
    PerUtente() = perUtente;
}

void ImpostaProvaScrittura(std::function<bool(const QString&)> prova)
{
    ProvaScrittura() = std::move(prova);
}

QString FileIni()
{
    if (G().PercorsoProgramma.isEmpty() && QCoreApplication::instance())
        InizializzaPercorsoProgramma();
    const QString& cartella = G().PercorsoProgramma;
    // The program keeps each user's settings in that user's folder, whatever
    // folder it runs from: a build folder is shared by every user and archive
    // started from it, and an installed one cannot be written.
    if (PerUtente() && !cartella.isEmpty())
        return SceltaFileIni(cartella, false);
    return SceltaFileIni(cartella, cartella.isEmpty() || ProgrammaScrivibile(cartella));
}

bool PreparaFileIni()
{
    const QString file = FileIni();
    // Whatever stands there (a pipe, a folder, a link pointing nowhere) is
    // the user's file: the check for a damaged one judges it.
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
        return true;
    const QString predefinito = G().PercorsoProgramma + kFileIni;
    if (file == predefinito || !QFileInfo(predefinito).isFile())
        return false;
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !QFile::copy(predefinito, file)) {
        qWarning("The settings file %s cannot be made from %s", qPrintable(file), qPrintable(predefinito));
        return false;
    }
    // A copy of a read-only file is read-only too: the user's must be written.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

QString LeggiIni(const QString& sezione, const QString& chiave,
                 const QString& predefinito, const QString& file)
{
    try {
        return ini::readProfileString(sezione, chiave, predefinito, file);
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#028"), e);
        return QString();
    }
}

namespace {

// Whether the user has been told that the settings file cannot be written:
// once, until a write goes through again (a window closing after another
// would otherwise repeat the same box for each of its keys).
bool& ScritturaFallitaDetta()
{
    static bool detta = false;
    return detta;
}

// A settings file grown to the largest the program writes is read at every
// start and can take no write again: it is said once, not at every start.
// Beside it, the mark of the file as it stood when it was said (its size
// and time); a file changed since is said again.
QString SegnoTroppoGrande(const QString& file)
{
    return file + QStringLiteral(".troppo-grande");
}

QByteArray StatoFile(const QString& file)
{
    const QFileInfo info(file);
    return QByteArray::number(info.size()) + ' '
           + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n';
}

bool TroppoGrandeGiaDetto(const QString& file)
{
    const lettura::Lettura segno = lettura::LeggiInizio(SegnoTroppoGrande(file), 64, lettura::Collegamenti::Rifiuta);
    return !segno.dati.isEmpty() && segno.dati == StatoFile(file);
}

void SegnaTroppoGrandeDetto(const QString& file)
{
    QSaveFile segno(SegnoTroppoGrande(file));
    if (segno.open(QIODevice::WriteOnly) && segno.write(StatoFile(file)) >= 0)
        segno.commit();
}

void ScritturaRiuscita(const QString& file)
{
    ScritturaFallitaDetta() = false;
    const QString segno = SegnoTroppoGrande(file);
    if (QFileInfo::exists(segno))
        QFile::remove(segno);
}

enum class EsitoScrittura { Scritto, NonScrivibile, TroppoGrande };

// Every value written in one pass of the file: all of them or none.
EsitoScrittura ScriviVoci(const QList<VoceIni>& voci, const QString& file)
{
    ini::ProfileText testo;
    lettura::Esito esito = lettura::Esito::Illeggibile;
    if (!testo.load(file, &esito) && esito != lettura::Esito::Assente)
        return EsitoScrittura::NonScrivibile;
    for (const VoceIni& v : voci)
        testo.setValue(v.sezione, v.chiave, v.valore.isEmpty() ? QStringLiteral(" ") : v.valore);
    if (testo.save(file))
        return EsitoScrittura::Scritto;
    // The writer refuses a file larger than the reader takes: one grown
    // to the limit can be read, never written again.
    return testo.text().toUtf8().size() > ini::MaxFileSize ? EsitoScrittura::TroppoGrande
                                                            : EsitoScrittura::NonScrivibile;
}

void DiciScritturaFallita(const QString& file, bool troppoGrande)
{
    qWarning("The settings file %s cannot be written%s", qPrintable(file),
             troppoGrande ? " (it has grown to the largest size written)" : "");
    if (ScritturaFallitaDetta())
        return;
    ScritturaFallitaDetta() = true;
    if (troppoGrande) {
        if (TroppoGrandeGiaDetto(file))
            return;
        Messaggio(QStringLiteral("610") + TestoFileIniNonScrivibile(file, true));
        SegnaTroppoGrandeDetto(file);
        return;
    }
    Messaggio(QStringLiteral("610") + TestoFileIniNonScrivibile(file, false));
}

// A value that cannot stand on its key's line: refused, never written.
void RifiutaValoreSuPiuRighe(const QString& sezione, const QString& chiave, const QString& valore)
{
    if (!ini::ValueFitsOneLine(valore))
        throw dao::DaoError(5, TestoMessaggio(980) + QLatin1Char('\n') + sezione + QLatin1Char('/') + chiave);
}

} // namespace

QString TestoFileIniNonScrivibile(const QString& file, bool troppoGrande)
{
    const QString percorso = QDir::toNativeSeparators(file);
    return troppoGrande ? TestoMessaggio(996) + QLatin1Char('\n') + percorso : percorso;
}

FileIniNonScrivibile::FileIniNonScrivibile(const QString& file, bool troppoGrande)
    : dao::DaoError(75, TestoMessaggio(610) + QLatin1Char('\n') + TestoFileIniNonScrivibile(file, troppoGrande)),
      ErroreDetto(ComponiMessaggio(QStringLiteral("610") + TestoFileIniNonScrivibile(file, troppoGrande)).testo,
                  ComponiMessaggio(QStringLiteral("610")).stile),
      m_file(file),
      m_troppoGrande(troppoGrande)
{
}

bool ScriviIni(const QString& sezione, const QString& chiave,
               const QString& valore, const QString& file)
{
    try {
        RifiutaValoreSuPiuRighe(sezione, chiave, valore);
        const EsitoScrittura esito = ScriviVoci({{sezione, chiave, valore}}, file);
        if (esito == EsitoScrittura::Scritto) {
            ScritturaRiuscita(file);
            return true;
        }
        DiciScritturaFallita(file, esito == EsitoScrittura::TroppoGrande);
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#027"), e);
    }
    return false;
}

void ScriviIniChiavi(const QList<VoceIni>& voci, const QString& file)
{
    for (const VoceIni& v : voci)
        RifiutaValoreSuPiuRighe(v.sezione, v.chiave, v.valore);
    const EsitoScrittura esito = ScriviVoci(voci, file);
    if (esito != EsitoScrittura::Scritto) {
        qWarning("The settings file %s cannot be written", qPrintable(file));
        throw FileIniNonScrivibile(file, esito == EsitoScrittura::TroppoGrande);
    }
    ScritturaRiuscita(file);
}

bool CartellaIntera(const QString& cartella, TipoCartella tipo)
{
    const QString c = QDir::fromNativeSeparators(cartella.trimmed());
    if (c.isEmpty())
        return true;
    if (tipo == TipoCartella::ImportaEsporta && CartellaSupportoRimovibile(c))
        return true;
    return c.startsWith(QLatin1Char('/'));
}

QString CartellaNonIntera(const QString& chiave, const QString& file)
{
    const QString v = LeggiIni(QStringLiteral("PERCORSI"), chiave, QString(), file).left(ini::MaxValueLength);
    const TipoCartella tipo = chiave == QLatin1String("ImportaEsporta") ? TipoCartella::ImportaEsporta
                                                                         : TipoCartella::Normale;
    return CartellaIntera(v, tipo) ? QString() : v.trimmed();
}

QStringList CartelleNonIntere(const QString& file)
{
    // Each named by its box's label in the configuration, as the cook
    // mends it there (the settings key when the label has no text).
    const std::pair<const char*, const char*> cartelle[] = {{"PercorsoImmagini", "Configurazione.Label2.0.C"},
                                                            {"AltroBackup", "Configurazione.Label2.1.C"},
                                                            {"ImportaEsporta", "Configurazione.Label2.3.C"}};
    QStringList righe;
    for (const auto& [chiave, didascalia] : cartelle) {
        const QString v = CartellaNonIntera(QLatin1String(chiave), file);
        if (v.isEmpty())
            continue;
        QString nome = TestoLingua(QLatin1String(didascalia), QStringLiteral("PERCORSI/") + QLatin1String(chiave))
                           .trimmed();
        while (nome.endsWith(QLatin1Char(':')))
            nome = nome.chopped(1).trimmed();
        righe << nome + QStringLiteral(": ") + v.left(200);
    }
    return righe;
}

void LeggiConfigurazione()
{
    ini::ProfileText file;
    file.load(FileIni());                       // a missing file gives the defaults
    RecordImpostazioni& r = G().Impostazioni;

    auto testo = [&](const char* sezione, const char* chiave) {
        return file.value(QLatin1String(sezione), QLatin1String(chiave), QString())
            .left(ini::MaxValueLength);
    };

    // Each step reads one key into its field, in the order of the file's
    // documentation; a conversion that fails ends the reading.
    std::vector<std::function<void()>> passi;
    auto t = [&](const char* s, const char* k, QString* campo) {
        passi.push_back([=, &testo] { *campo = testo(s, k); });
    };
    // A number outside the values its setting can take (one the program
    // never writes, or too large for its field) reads as the default, as
    // an absent key does.
    auto i16 = [&](const char* s, const char* k, qint16* campo, qint16 minimo, qint16 massimo) {
        passi.push_back([=, &testo] { *campo = InteroEntro<qint16>(testo(s, k), minimo, massimo, 0); });
    };
    auto si = [&](const char* s, const char* k, qint16* campo) { i16(s, k, campo, -1, 1); };
    auto opzione = [&](const char* s, const char* k, qint16* campo) { i16(s, k, campo, 0, 1); };
    // A folder that is not whole is no folder: used, it would resolve
    // against wherever the program was started (the start says so).
    auto cartella = [&](const char* s, const char* k, QString* campo) {
        passi.push_back([=, &testo] {
            const QString v = NormalizzaCartella(testo(s, k));
            const TipoCartella tipo = qstrcmp(k, "ImportaEsporta") == 0 ? TipoCartella::ImportaEsporta
                                                                         : TipoCartella::Normale;
            *campo = CartellaIntera(v, tipo) ? v : QString();
        });
    };
    auto finestra = [&](const SezioneFinestra& sez) {
        PosizioneFinestra* p = r.posizione(QLatin1String(sez.nome));
        for (const char* k : sez.chiavi) {
            qint32* campo = CampoPosizione(*p, QLatin1String(k));
            const bool selezione16 = qstrcmp(sez.nome, "SPESAMENU") == 0
                                     && qstrcmp(k, "Selection") == 0;
            const char* nome = sez.nome;
            const Intervallo limiti = LimitiPosizione(k);
            passi.push_back([=, &testo] {
                *campo = selezione16 ? InteroEntro<qint16>(testo(nome, k), limiti.minimo, limiti.massimo, 0)
                                     : InteroEntro<qint32>(testo(nome, k), limiti.minimo, limiti.massimo, 0);
            });
        }
    };
    auto finestre = [&](std::initializer_list<const char*> nomi) {
        for (const char* n : nomi)
            finestra(*TrovaSezione(QLatin1String(n)));
    };

    t("UTENTE", "RagioneSociale", &r.RagioneSociale);
    t("UTENTE", "CognomeNome", &r.CognomeNome);
    t("UTENTE", "Indirizzo", &r.Indirizzo);
    t("UTENTE", "Cap", &r.Cap);
    t("UTENTE", "Localita", &r.Localita);
    t("UTENTE", "Provincia", &r.Provincia);

    passi.push_back([&] {
        r.PercorsoArchivi = CartellaArchivi(testo("PERCORSI", "PercorsoArchivi"));
        G().PercorsoBackup = r.PercorsoArchivi.isEmpty()
                                 ? QString()
                                 : r.PercorsoArchivi + QStringLiteral("BackUp/");
    });
    cartella("PERCORSI", "PercorsoImmagini", &r.PercorsoImmagini);
    cartella("PERCORSI", "AltroBackup", &r.AltroBackup);
    cartella("PERCORSI", "ImportaEsporta", &r.ImportaEsporta);

    si("PREFERENZE", "BarraStrumenti", &r.BarraStrumenti);
    si("PREFERENZE", "BarraStato", &r.BarraStato);
    opzione("PREFERENZE", "UM", &r.UM);
    si("PREFERENZE", "Nascondi", &r.Nascondi);
    si("PREFERENZE", "CaricaRicette", &r.CaricaRicette);
    si("PREFERENZE", "Tips", &r.Tips);
    si("PREFERENZE", "UsaScarto", &r.UsaScarto);
    passi.push_back([&] {
        // Not a number, or none the configuration's box would take (a
        // food cost of millions an earlier command wrote): the value it had.
        const QString v = testo("PREFERENZE", "DoruVaze");
        if (v.isEmpty())
            return;
        try {
            const double d = vb::CDbl(v);
            if (DoruVazePredefinitoAmmesso(d))
                r.DoruVaze = d;
        } catch (const std::exception&) {
        }
    });
    passi.push_back([&] {
        // An empty language (a blank value) would name no column at all,
        // and one the archive has no texts for names none either.
        const QString v = testo("PREFERENZE", "Lingua");
        r.Lingua = v.isEmpty() || !LinguaDisponibile(v) ? QStringLiteral("Italiano") : v;
    });
    si("PREFERENZE", "Wizard", &r.Wizard);
    si("PREFERENZE", "WizardMenu", &r.WizardMenu);
    opzione("PREFERENZE", "Fisso", &r.Fisso);
    opzione("PREFERENZE", "ValoriNutri", &r.ValoriNutri);

    finestre({"PRODOTTI", "RICETTE", "MENU", "RUBRICA", "FORNITORI", "CARICO", "RETTIFICHE"});
    t("SELCARICO", "SelCarico", &r.SelCarico);
    t("SELCARICO", "TipoOper", &r.TipoOper);
    finestre({"INFO", "VISRICETTE", "PREVENTIVI", "ANALISI", "SPESAMENU", "SCARICOMENU",
              "RICERCA", "ALBE", "GARA", "COPERTI"});
    passi.push_back([&] {
        const QString v = testo("SUGGERIMENTI", "Visualizza");
        r.Visualizza = v.isEmpty() ? 1 : InteroEntro<qint16>(v, 0, 1, 1);
    });
    t("AUTOBACKUP", "AutoBackup", &r.AutoBackup);
    t("PREFERENZE", "DivisaAttuale", &r.DivisaAttuale);
    t("PREFERENZE", "DivisaBase", &r.DivisaBase);
    // A currency's decimals past what an amount keeps (a settings file an
    // earlier build or a hand wrote): the nearest the program uses, as the
    // archive's own are read at the start; the masks never take more.
    auto decimali = [&](const char* s, const char* k, QString* campo) {
        passi.push_back([=, &testo] {
            const QString v = testo(s, k);
            bool numero = false;
            const qlonglong n = v.trimmed().toLongLong(&numero);
            *campo = numero ? QString::number(std::clamp<qlonglong>(n, 0, kMassimiDecimaliValuta)) : v;
        });
    };
    decimali("PREFERENZE", "DecBase", &r.DecBase);
    t("PREFERENZE", "DivisaControvalore", &r.DivisaControvalore);
    decimali("PREFERENZE", "DecControvalore", &r.DecControvalore);
    finestre({"NOTE"});

    for (const auto& passo : passi) {
        try {
            passo();
        } catch (const std::exception& e) {
            ErroreCritico(QStringLiteral("#031"), e);
            return;
        }
    }
}

void ImpostaLingueDisponibili(const QStringList& lingue)
{
    LingueDisponibili() = lingue;
}

bool LinguaDisponibile(const QString& lingua)
{
    const QStringList& lingue = LingueDisponibili();
    if (lingue.isEmpty())
        return true;
    for (const QString& l : lingue)
        if (l.trimmed().compare(lingua.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ScriviPosizioneFinestra(const QString& sezione, const PosizioneFinestra& p)
{
    const SezioneFinestra* s = TrovaSezione(sezione);
    PosizioneFinestra* campo = G().Impostazioni.posizione(sezione);
    if (!s || !campo)
        return;
    PosizioneFinestra copia = p;
    QList<VoceIni> voci;
    for (const char* k : s->chiavi) {
        const QString chiave = QLatin1String(k);
        qint32* origine = CampoPosizione(copia, chiave);
        *CampoPosizione(*campo, chiave) = *origine;
        voci.append({QLatin1String(s->nome), chiave, QString::number(*origine)});
    }
    // The whole placement in one writing of the file, and one box should
    // the file not take it.
    const QString file = FileIni();
    try {
        ScriviIniChiavi(voci, file);
    } catch (const FileIniNonScrivibile& e) {
        DiciScritturaFallita(file, e.troppoGrande());
    } catch (const dao::DaoError& e) {
        ErroreCritico(QStringLiteral("#027"), e);
    }
}

bool FileIniDanneggiato(const QString& file)
{
    const lettura::Lettura letto = ini::readProfileBytes(file);
    // A pipe, a device, a folder, a link pointing nowhere or a file larger
    // than any settings file: never waited on nor read, and no settings.
    if (letto.esito == lettura::Esito::NonSemplice || letto.esito == lettura::Esito::TroppoGrande)
        return true;
    if (!letto.letto())
        return false;                       // missing or unreadable: not this case
    const QByteArray& dati = letto.dati;
    // A settings file is text, in UTF-8 or, as older files are written, in
    // the Western code page (which the settings reader accepts, so every
    // byte from 0x80 up is a letter there): only control characters other
    // than tabs and line ends mean it was overwritten with something else.
    for (const char c : dati) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            return true;
        if (b == 0x7f)
            return true;
    }
    return false;
}

QString TestoIniPredefinito()
{
    Q_INIT_RESOURCE(Impostazioni);
    QFile f(QStringLiteral(":/impostazioni/Pradimor.ini"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString SostituisciFileIniDanneggiato(const QString& file)
{
    // The damaged file is kept beside, under a name of its own.
    const QString base = file + QStringLiteral(".danneggiato-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copia = base;
    for (int n = 2; QFileInfo::exists(copia) || QFileInfo(copia).isSymLink(); ++n)
        copia = base + QLatin1Char('-') + QString::number(n);
    // What stands there is moved itself: a link, even one pointing nowhere,
    // and not what it points to.
    std::error_code errore;
    std::filesystem::rename(QFile::encodeName(file).toStdString(), QFile::encodeName(copia).toStdString(), errore);
    if (errore)
        return QString();
    // The program folder's default when it is another, sound file; the
    // defaults built into the program otherwise.
    const QString predefinito = G().PercorsoProgramma + kFileIni;
    bool fatto = false;
    if (!G().PercorsoProgramma.isEmpty() && QFileInfo(predefinito).isFile()
        && QFileInfo(predefinito).absoluteFilePath() != QFileInfo(file).absoluteFilePath()
        && !FileIniDanneggiato(predefinito)) {
        fatto = QFile::copy(predefinito, file);
        if (fatto)
            QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    if (!fatto) {
        QFile f(file);
        fatto = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(TestoIniPredefinito().toUtf8()) >= 0;
    }
    if (!fatto)
        qWarning("The settings file %s cannot be made again from the defaults", qPrintable(file));
    return copia;
}

bool ControllaFileIni()
{
    // A new start says again what it finds (a file grown too large keeps
    // its own mark beside it).
    ScritturaFallitaDetta() = false;
    if (!PreparaFileIni()) {
        Messaggio(QStringLiteral("901"));
        return false;
    }
    const QString file = FileIni();
    if (FileIniDanneggiato(file)) {
        // The language the damaged file names, where it can still be read
        // for it: the boxes speak it, and the defaults that take the
        // file's place keep it.
        const QString lingua = LinguaFileDanneggiato(file);
        if (!lingua.isEmpty())
            G().Impostazioni.Lingua = lingua;
        const QString copia = SostituisciFileIniDanneggiato(file);
        if (copia.isEmpty()) {
            // It cannot even be moved aside: the program does not start on it.
            Messaggio(QStringLiteral("610") + QDir::toNativeSeparators(file));
            return false;
        }
        if (!lingua.isEmpty())
            ini::writeProfileString(QStringLiteral("PREFERENZE"), QStringLiteral("Lingua"), lingua, file);
        Messaggio(QStringLiteral("671") + QDir::toNativeSeparators(copia));
    }
    return true;
}

QString LinguaFileDanneggiato(const QString& file)
{
    // Only a plain file is looked into, and no more of it than a settings
    // file can be.
    const lettura::Lettura letto = lettura::LeggiInizio(file, ini::MaxFileSize, lettura::Collegamenti::Segui);
    if (letto.dati.isEmpty())
        return QString();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString testo = utf8.decode(letto.dati);
    if (utf8.hasError())
        testo = QString::fromLatin1(letto.dati);
    const QString lingua =
        ini::ProfileText(testo).value(QStringLiteral("PREFERENZE"), QStringLiteral("Lingua")).left(ini::MaxValueLength);
    // Only a name: nothing the damage may have put in it.
    if (lingua.isEmpty() || lingua.size() > 60 || !ini::ValueFitsOneLine(lingua))
        return QString();
    return lingua;
}

QString PasswordArchivio()
{
    return PasswordDa(ini::readProfileString(kSezionePassword, kChiavePassword, QString(), FileIni()));
}

QString PercorsoDatabase()
{
    return G().Impostazioni.PercorsoArchivi + kFileDatabase;
}

void PreparaChiaveArchivio()
{
    dao::PrepareKey(PercorsoDatabase(), PasswordArchivio());
}

void PreparaChiaveArchivioPerUtente()
{
    // Only the file as it stands is read, into values of its own: nothing of
    // the program's state is set or read, so this may run beside the start.
    ini::ProfileText file;
    if (!file.load(CartellaConfigurazioneUtente() + kFileIni))
        return;
    auto valore = [&file](const QString& sezione, const QString& chiave) {
        return file.value(sezione, chiave, QString()).left(ini::MaxValueLength);
    };
    const QString archivi = CartellaArchivi(valore(QStringLiteral("PERCORSI"), QStringLiteral("PercorsoArchivi")));
    if (archivi.isEmpty())
        return;
    dao::PrepareKey(archivi + kFileDatabase, PasswordDa(valore(kSezionePassword, kChiavePassword)));
}

void ApriArchivio()
{
    Globali& g = G();
    ChiudiArchivio();
    g.DB = g.WS.OpenDatabase(PercorsoDatabase(), PasswordArchivio());
    AggiungiIndiciLettura(g.DB.handle());
}

void ChiudiArchivio()
{
    Globali& g = G();
    if (g.DB.isOpen())
        g.DB.Close();
    g.DB = dao::Database();
}

// ---------------------------------------------------------------------------
// The base currency recorded in the archive

ValutaArchivio LeggiValutaArchivio(dao::Database db)
{
    ValutaArchivio v;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT val_base, dec_base FROM [_AppoggioCambi] WHERE val_base Is Not Null"),
        dao::dbOpenSnapshot);
    if (!rs.Eof()) {
        v.codice = rs.Fields(0).Value().toString().trimmed();
        const QVariant d = rs.Fields(1).Value();
        if (!d.isNull())
            v.decimali = QString::number(d.toInt());
    }
    rs.Close();
    return v;
}

void RegistraValutaArchivio(dao::Database db, const QString& codice, int decimali)
{
    db.Execute(QStringLiteral("UPDATE [_AppoggioCambi] SET val_base = ?, dec_base = ?"),
               QVariantList{codice, decimali}, dao::dbFailOnError);
    if (db.RecordsAffected() == 0)
        db.Execute(QStringLiteral("INSERT INTO [_AppoggioCambi] (val_base, dec_base) VALUES (?, ?)"),
                   QVariantList{codice, decimali}, dao::dbFailOnError);
}

namespace {

// The start reads the support row twice: what it finds wrong is said once.
void DiciUnaVolta(const QString& testo)
{
    static QStringList detti;
    if (detti.contains(testo))
        return;
    detti << testo;
    MostraBox(testo, 48);
}

} // namespace

bool AllineaValutaImpostazioni(dao::Database db)
{
    ValutaArchivio archivio;
    try {
        archivio = LeggiValutaArchivio(db);
    } catch (const std::exception& e) {
        // An archive without its support row records nothing: the settings stand.
        qWarning("The archive's base currency cannot be read: %s", e.what());
        return false;
    }
    if (archivio.codice.isEmpty())
        return false;
    RecordImpostazioni& r = G().Impostazioni;
    // Another tool may have left anything in the support row: a code that
    // cannot stand on its line is no currency, and the settings' stands.
    if (!ini::ValueFitsOneLine(archivio.codice)) {
        qWarning("The archive's base currency is no currency code");
        DiciUnaVolta(TestoMessaggio(1000).arg(ValoreMostrato(archivio.codice), r.DivisaBase.trimmed()));
        return false;
    }
    // Decimals beyond those an amount holds: the nearest the program
    // uses, in the settings and in the support row alike.
    if (!archivio.decimali.isEmpty()) {
        const int letti = archivio.decimali.toInt();
        const int decimali = std::clamp(letti, 0, kMassimiDecimaliValuta);
        if (decimali != letti) {
            archivio.decimali = QString::number(decimali);
            try {
                RegistraValutaArchivio(db, archivio.codice, decimali);
            } catch (const std::exception& e) {
                qWarning("The archive's base currency decimals cannot be corrected: %s", e.what());
            }
            DiciUnaVolta(TestoMessaggio(999).arg(letti).arg(kMassimiDecimaliValuta).arg(decimali));
        }
    }
    auto diversa = [&archivio](const QString& codice) {
        return codice.trimmed().compare(archivio.codice, Qt::CaseInsensitive) != 0;
    };
    const bool decimaliDiversi = !archivio.decimali.isEmpty() && r.DecBase.trimmed() != archivio.decimali;
    if (!diversa(r.DivisaAttuale) && !diversa(r.DivisaBase) && !decimaliDiversi)
        return false;
    const QString decimali = archivio.decimali.isEmpty() ? r.DecBase : archivio.decimali;
    qWarning("The settings named the base currency %s, the archive's amounts are in %s: the settings follow the archive",
             qPrintable(r.DivisaBase), qPrintable(archivio.codice));
    try {
        ScriviIniChiavi({{QStringLiteral("PREFERENZE"), QStringLiteral("DivisaAttuale"), archivio.codice},
                         {QStringLiteral("PREFERENZE"), QStringLiteral("DivisaBase"), archivio.codice},
                         {QStringLiteral("PREFERENZE"), QStringLiteral("DecBase"), decimali}},
                        FileIni());
    } catch (const FileIniNonScrivibile& e) {
        DiciScritturaFallita(FileIni(), e.troppoGrande());
    }
    r.DivisaAttuale = archivio.codice;
    r.DivisaBase = archivio.codice;
    r.DecBase = decimali;
    return true;
}
