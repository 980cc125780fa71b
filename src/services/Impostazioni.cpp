#include "services/Impostazioni.h"

#include "platform/ini/ProfileFile.h"
#include "services/Formato.h"
#include "services/Messaggi.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include <functional>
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

qint16 Intero16(const QString& testo)
{
    return vb::CInt(vb::Val(testo));
}

qint32 Intero32(const QString& testo)
{
    return vb::CLng(vb::Val(testo));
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

QString FileIni()
{
    if (G().PercorsoProgramma.isEmpty() && QCoreApplication::instance())
        InizializzaPercorsoProgramma();
    return G().PercorsoProgramma + kFileIni;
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

void ScriviIni(const QString& sezione, const QString& chiave,
               const QString& valore, const QString& file)
{
    try {
        const QString scritto = valore.isEmpty() ? QStringLiteral(" ") : valore;
        if (!ini::writeProfileString(sezione, chiave, scritto, file))
            qWarning("The settings file %s cannot be written", qPrintable(file));
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#027"), e);
    }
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
    auto i16 = [&](const char* s, const char* k, qint16* campo) {
        passi.push_back([=, &testo] { *campo = Intero16(testo(s, k)); });
    };
    auto cartella = [&](const char* s, const char* k, QString* campo) {
        passi.push_back([=, &testo] { *campo = NormalizzaCartella(testo(s, k)); });
    };
    auto finestra = [&](const SezioneFinestra& sez) {
        PosizioneFinestra* p = r.posizione(QLatin1String(sez.nome));
        for (const char* k : sez.chiavi) {
            qint32* campo = CampoPosizione(*p, QLatin1String(k));
            const bool selezione16 = qstrcmp(sez.nome, "SPESAMENU") == 0
                                     && qstrcmp(k, "Selection") == 0;
            const char* nome = sez.nome;
            passi.push_back([=, &testo] {
                *campo = selezione16 ? Intero16(testo(nome, k)) : Intero32(testo(nome, k));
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
        QString archivi = testo("PERCORSI", "PercorsoArchivi");
        // Development convenience: with no archive folder in the settings
        // file, MESTOLIX_ARCHIVE names it (scripts/run.sh sets it to
        // ~/.local/share/Mestolix/Archivio and puts the supplied file there).
        if (archivi.trimmed().isEmpty())
            archivi = qEnvironmentVariable("MESTOLIX_ARCHIVE");
        r.PercorsoArchivi = NormalizzaCartella(archivi);
        G().PercorsoBackup = r.PercorsoArchivi.isEmpty()
                                 ? QString()
                                 : r.PercorsoArchivi + QStringLiteral("BackUp/");
    });
    cartella("PERCORSI", "PercorsoImmagini", &r.PercorsoImmagini);
    cartella("PERCORSI", "AltroBackup", &r.AltroBackup);
    cartella("PERCORSI", "ImportaEsporta", &r.ImportaEsporta);

    i16("PREFERENZE", "BarraStrumenti", &r.BarraStrumenti);
    i16("PREFERENZE", "BarraStato", &r.BarraStato);
    i16("PREFERENZE", "UM", &r.UM);
    i16("PREFERENZE", "Nascondi", &r.Nascondi);
    i16("PREFERENZE", "CaricaRicette", &r.CaricaRicette);
    i16("PREFERENZE", "Tips", &r.Tips);
    i16("PREFERENZE", "UsaScarto", &r.UsaScarto);
    passi.push_back([&] {
        const QString v = testo("PREFERENZE", "DoruVaze");
        if (!v.isEmpty())
            r.DoruVaze = vb::CDbl(v);
    });
    passi.push_back([&] {
        // An empty language (a blank value) would name no column at all.
        const QString v = testo("PREFERENZE", "Lingua");
        r.Lingua = v.isEmpty() ? QStringLiteral("Italiano") : v;
    });
    i16("PREFERENZE", "Wizard", &r.Wizard);
    i16("PREFERENZE", "WizardMenu", &r.WizardMenu);
    i16("PREFERENZE", "Fisso", &r.Fisso);
    i16("PREFERENZE", "ValoriNutri", &r.ValoriNutri);

    finestre({"PRODOTTI", "RICETTE", "MENU", "RUBRICA", "FORNITORI", "CARICO", "RETTIFICHE"});
    t("SELCARICO", "SelCarico", &r.SelCarico);
    t("SELCARICO", "TipoOper", &r.TipoOper);
    finestre({"INFO", "VISRICETTE", "PREVENTIVI", "ANALISI", "SPESAMENU", "SCARICOMENU",
              "RICERCA", "ALBE", "GARA", "COPERTI"});
    passi.push_back([&] {
        const QString v = testo("SUGGERIMENTI", "Visualizza");
        r.Visualizza = v.isEmpty() ? 1 : Intero16(v);
    });
    t("AUTOBACKUP", "AutoBackup", &r.AutoBackup);
    t("PREFERENZE", "DivisaAttuale", &r.DivisaAttuale);
    t("PREFERENZE", "DivisaBase", &r.DivisaBase);
    t("PREFERENZE", "DecBase", &r.DecBase);
    t("PREFERENZE", "DivisaControvalore", &r.DivisaControvalore);
    t("PREFERENZE", "DecControvalore", &r.DecControvalore);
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

void ScriviPosizioneFinestra(const QString& sezione, const PosizioneFinestra& p)
{
    const SezioneFinestra* s = TrovaSezione(sezione);
    PosizioneFinestra* campo = G().Impostazioni.posizione(sezione);
    if (!s || !campo)
        return;
    PosizioneFinestra copia = p;
    for (const char* k : s->chiavi) {
        const QString chiave = QLatin1String(k);
        qint32* origine = CampoPosizione(copia, chiave);
        *CampoPosizione(*campo, chiave) = *origine;
        ScriviIni(QLatin1String(s->nome), chiave, QString::number(*origine), FileIni());
    }
}

bool ControllaFileIni()
{
    if (QFileInfo(FileIni()).isFile())
        return true;
    Messaggio(QStringLiteral("901"));
    return false;
}

QString PasswordArchivio()
{
    const QString v = ini::readProfileString(kSezionePassword, kChiavePassword, QString(), FileIni());
    return v.isEmpty() ? QString::fromLatin1(kPasswordPredefinita) : v;
}

QString PercorsoDatabase()
{
    return G().Impostazioni.PercorsoArchivi + kFileDatabase;
}

void ApriArchivio()
{
    Globali& g = G();
    ChiudiArchivio();
    g.DB = g.WS.OpenDatabase(PercorsoDatabase(), PasswordArchivio());
}

void ChiudiArchivio()
{
    Globali& g = G();
    if (g.DB.isOpen())
        g.DB.Close();
    g.DB = dao::Database();
}
