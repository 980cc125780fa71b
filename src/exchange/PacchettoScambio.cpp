#include "exchange/PacchettoScambio.h"

#include "costing/Costi.h"
#include "costing/FigureArchivio.h"
#include "platform/ini/ProfileFile.h"
#include "products/RegolePrezzo.h"
#include "recipes/SchedaRicetta.h"
#include "recipes/TastiRicetta.h"
#include "services/FiguraCalcolata.h"
#include "services/Lingua.h"
#include "platform/zip/Zip.h"
#include "services/FileShell.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "services/TestoColonna.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace scambio {

namespace {

// The package password's default; the setting DATABASE/PasswordPacchetto
// replaces it.
const char kPasswordPacchettoPredefinita[] = "Sapidex-ricette-base";

// Reasons a package is refused (entries of the message table).
enum MotivoRifiuto {
    NonSiApre = 823,
    NonIntegro = 824,
    TabellaMancante = 825,
    ColonnaDiversa = 827,
    ChiaveNonValida = 828,
    ValoreNonValido = 829,
    DescrizioneVuota = 830,
    NomeFotoNonAmmesso = 831,
    FuoriDalDisegno = 907,
    Danneggiato = 930,
};

EsitoControlloPacchetto Rifiuto(int voce, const QString& cosa = {})
{
    return {false, voce, cosa, {}};
}

// A figure the box that shows it does not take, named with its record:
// beyond its range (1113), with more decimals than it keeps (1119), a 0 it
// refuses (1120), none where the record must hold one (1121).
constexpr int kFiguraOltreCasella = 1113;
constexpr int kFiguraConDecimali = 1119;
constexpr int kFiguraZero = 1120;
constexpr int kFiguraMancante = 1121;

bool FiguraDellaCasella(int voce)
{
    return voce == kFiguraOltreCasella || voce == kFiguraConDecimali || voce == kFiguraZero
           || voce == kFiguraMancante;
}

// A figure as a refusal names it: grouped, with every decimal it holds.
QString TestoLimite(double v)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(v, 'f', QLocale::FloatingPointShortest);
}

// A figure with the decimals its box keeps, or with every decimal it holds
// where those would hide some (or no box names them).
QString TestoConDecimali(double v, std::optional<int> decimali)
{
    if (!decimali || !std::isfinite(v) || !figure::DecimaliTenuti(v, *decimali))
        return TestoLimite(v);
    return QLocale(QLocale::Italian, QLocale::Italy).toString(v, 'f', *decimali);
}

// The largest amount a currency value holds, and the largest single.
constexpr double kValutaMassima = 922337203685477.5807;
constexpr double kSingolaMassima = 3.4028234663852886e38;
// The characters a memo's box takes.
constexpr int kMemoMassimo = kMassimoTestoMemo;

// The amounts the program keeps as currency values (the cost engine
// computes them as such): beyond that range a recalculation fails.
bool Importo(const QString& colonna)
{
    static const QStringList importi{
        QStringLiteral("Prezzo"), QStringLiteral("PrezzoV"), QStringLiteral("CostoLordo"),
        QStringLiteral("CostoPorzione"), QStringLiteral("CostoKg"), QStringLiteral("CostoBanchetto"),
        QStringLiteral("PrezzoVPorzione"), QStringLiteral("PrezzoVBanchetto")};
    return importi.contains(colonna, Qt::CaseInsensitive);
}

QString Identificatore(const QString& nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The first column of the first row of a raw statement, or an empty
// variant; `ok` false when the statement fails.
QVariant Scalare(sqlite3* db, const QString& sql, bool* ok = nullptr)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    QVariant v;
    bool riuscito = sqlite3_prepare_v2(db, u.constData(), -1, &st, nullptr) == SQLITE_OK;
    if (riuscito) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: v = qint64(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
            case SQLITE_NULL: break;
            default:
                v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
        } else if (rc != SQLITE_DONE) {
            riuscito = false;
        }
    }
    sqlite3_finalize(st);
    if (ok)
        *ok = riuscito;
    return v;
}

QStringList Colonna(sqlite3* db, const QString& sql, bool* ok)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    QStringList out;
    *ok = sqlite3_prepare_v2(db, u.constData(), -1, &st, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (*ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE)
        *ok = false;
    sqlite3_finalize(st);
    return out;
}

// The characters of a text as the program reads it, counted over all its
// bytes: the engine's own length() stops at the first NUL (and counts a
// malformed sequence as one character), so a text holding one would pass
// any size. -1 for a text no text column takes (CaratteriColonna, the rule
// a box's save asks too).
const char kFunzioneCaratteri[] = "mx_caratteri_pacchetto";

void CaratteriPacchetto(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* testo = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int byte = sqlite3_value_bytes(argv[0]);
    if (!testo || byte <= 0) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    // As the program decodes it, every byte: a NUL stays one, a byte of a
    // malformed sequence is one character.
    sqlite3_result_int64(ctx, CaratteriColonna(QString::fromUtf8(testo, byte)));
}

// The condition a value of a column of that Jet type and size breaks. With
// `frazioni` a fraction within the whole-number type's range is left to the
// figure check, which names it as the box shows it.
QString ValoreFuoriTipo(const QString& c, const QString& nome, const dao::FieldDef& f, bool frazioni = false)
{
    auto intero = [&](const char* minimo, const char* massimo) {
        if (frazioni)
            return QStringLiteral("(typeof(%1) NOT IN ('integer', 'real') OR %1 < %2 OR %1 > %3 "
                                  "OR (typeof(%1) = 'real' AND %1 = CAST(%1 AS INTEGER)))")
                .arg(c, QLatin1String(minimo), QLatin1String(massimo));
        return QStringLiteral("(typeof(%1) <> 'integer' OR %1 < %2 OR %1 > %3)")
            .arg(c, QLatin1String(minimo), QLatin1String(massimo));
    };
    auto numero = [&](double massimo) {
        return QStringLiteral("(typeof(%1) NOT IN ('integer', 'real') OR %1 > %2 OR %1 < -%2)")
            .arg(c, QString::number(massimo, 'g', 17));
    };
    switch (f.type) {
    case dao::DataType::Boolean:
        return QStringLiteral("(typeof(%1) <> 'integer' OR %1 NOT IN (-1, 0, 1))").arg(c);
    case dao::DataType::Byte:
        return intero("0", "255");
    case dao::DataType::Integer:
        return intero("-32768", "32767");
    case dao::DataType::Long:
        return intero("-2147483648", "2147483647");
    case dao::DataType::Currency:
        return numero(kValutaMassima);
    case dao::DataType::Single:
        return numero(kSingolaMassima);
    case dao::DataType::Double:
        // Infinity is beyond both. An amount beyond the currency range, any
        // other number beyond a single's, stops the next recalculation.
        return numero(Importo(nome) ? kValutaMassima : kSingolaMassima);
    case dao::DataType::Date:
        return QStringLiteral("(typeof(%1) <> 'text' OR julianday(%1) IS NULL)").arg(c);
    case dao::DataType::Text:
        return QStringLiteral("(typeof(%1) <> 'text' OR %2(%1) NOT BETWEEN 0 AND %3)")
            .arg(c, QLatin1String(kFunzioneCaratteri))
            .arg(f.size > 0 ? f.size : 255);
    case dao::DataType::Memo:
        return QStringLiteral("(typeof(%1) <> 'text' OR %2(%1) NOT BETWEEN 0 AND %3)")
            .arg(c, QLatin1String(kFunzioneCaratteri))
            .arg(kMemoMassimo);
    }
    return QStringLiteral("0");
}

QList<VoceCatalogo> LeggiCatalogo(sqlite3* db, bool* ok)
{
    QList<VoceCatalogo> voci;
    sqlite3_stmt* st = nullptr;
    *ok = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    auto testo = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
    while (*ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const bool nullo = sqlite3_column_type(st, 3) == SQLITE_NULL;
        voci.push_back({testo(0), testo(1), testo(2), nullo ? QString() : NormalizzaSpazi(testo(3)), nullo});
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        *ok = false;
    return voci;
}

// Every row of the package's catalogue must be a row the design has: the
// engine builds the schema from the statements and ignores the type
// column, so the statement itself is compared, with its names. One lookup
// a row; the first stranger is refused, named by what its statement makes.
EsitoControlloPacchetto ControllaCatalogo(sqlite3* db, const CatalogoAtteso& atteso)
{
    bool ok = false;
    const QList<VoceCatalogo> voci = LeggiCatalogo(db, &ok);
    if (!ok)
        return Rifiuto(NonIntegro);
    const QSet<VoceCatalogo> ammesse(atteso.cbegin(), atteso.cend());
    for (const VoceCatalogo& v : voci) {
        if (ammesse.contains(v))
            continue;
        const bool tabellaNota = std::any_of(atteso.cbegin(), atteso.cend(), [&v](const VoceCatalogo& a) {
            return a.tipo == QLatin1String("table") && a.nome.compare(v.nome, Qt::CaseInsensitive) == 0;
        });
        EsitoControlloPacchetto r = Rifiuto(FuoriDalDisegno);
        r.oggetto = OggettoDelCatalogo(v.tipo, v.nome, v.tabella, v.sql, v.sqlNullo, tabellaNota);
        return r;
    }
    return {};
}

} // namespace

QString EsitoControlloPacchetto::motivo() const
{
    if (ok)
        return QString();
    // A figure its box does not take: the box's caption in the language the
    // cook reads, the figures as a box shows them.
    const QStringList& a = oggetto.argomenti;
    if (FiguraDellaCasella(oggetto.voce) && a.size() >= 3) {
        const QString testa = TestoMessaggio(voce);
        const QString record = NomeTabellaPacchetto(a[0]);
        const QString nome = NomeColonnaPacchetto(a[0], a[2]);
        if (oggetto.voce == kFiguraOltreCasella && (a.size() == 6 || a.size() == 7)) {
            const double v = a[3].toDouble();
            // written with the decimals of the rule it was held to, where the
            // check names them (a row's quantity is weighed or counted)
            const QString cifra = a.size() == 7 ? TestoConDecimali(v, a[6].toInt()) : TestoFiguraPacchetto(v, a[0], a[2]);
            return testa + TestoMessaggio(kFiguraOltreCasella)
                               .arg(record, a[1], nome, cifra, TestoLimite(a[4].toDouble()),
                                    TestoLimite(a[5].toDouble()));
        }
        // a box of whole numbers keeps no decimals: it takes whole numbers
        if (oggetto.voce == kFiguraConDecimali && a.size() == 5 && a[4] == QLatin1String("0"))
            return testa + TestoMessaggio(MsgFiguraNonIntera).arg(record, a[1], nome, TestoLimite(a[3].toDouble()));
        if (oggetto.voce == kFiguraConDecimali && a.size() == 5)
            return testa + TestoMessaggio(kFiguraConDecimali).arg(record, a[1], nome, TestoLimite(a[3].toDouble()), a[4]);
        if (oggetto.voce == kFiguraZero || oggetto.voce == kFiguraMancante)
            return testa + TestoMessaggio(oggetto.voce).arg(record, a[1], nome);
    }
    return TestoMessaggio(voce) + (oggetto.voce ? oggetto.testo() : dettaglio);
}

QString NomeTabellaPacchetto(const QString& tabella)
{
    static const struct {
        const char* tabella;
        int voce;
    } kRecord[] = {{"Ricette", MsgPacchettoRicetta},
                   {"Prodotti", MsgPacchettoProdotto},
                   {"Prodotti_Ext", MsgPacchettoMagazzino},
                   {"Ingredienti", MsgPacchettoIngrediente}};
    for (const auto& r : kRecord)
        if (tabella.compare(QLatin1String(r.tabella), Qt::CaseInsensitive) == 0)
            return TestoMessaggio(r.voce);
    return tabella;
}

QString TestoFiguraPacchetto(double valore, const QString& tabella, const QString& colonna)
{
    const std::optional<figure::Figura> f = figure::FiguraColonna(tabella, colonna);
    std::optional<int> decimali;
    if (f && f->regola && !f->regola->decimali)
        decimali = 0;
    else if (f && f->decimali >= 0)
        decimali = f->decimali;
    else if (Importo(colonna))
        decimali = 2;
    return TestoConDecimali(valore, decimali);
}

QString NomeColonnaPacchetto(const QString& tabella, const QString& colonna)
{
    if (tabella.compare(QLatin1String("Prodotti"), Qt::CaseInsensitive) == 0
        && colonna.compare(QLatin1String("PesoRiferimento"), Qt::CaseInsensitive) == 0)
        return NomeDidascalia(TestoLingua(QStringLiteral("Prodotti.pnl1.9.C"), colonna));
    if (tabella.startsWith(QLatin1String("Prodotti"), Qt::CaseInsensitive))
        for (int i = 0; i < products::kNumeroCaselle; ++i)
            if (colonna.compare(products::ColonnaCasella(i), Qt::CaseInsensitive) == 0
                && products::PannelloCasella(i) >= 0)
                return NomeDidascalia(TestoLingua(QStringLiteral("Prodotti.pnl1.%1.C").arg(products::PannelloCasella(i)),
                                                  colonna));
    if (tabella.compare(QLatin1String("Ricette"), Qt::CaseInsensitive) == 0) {
        for (int i = 0; i < ricetta::NumeroTxt1; ++i)
            if (colonna.compare(QLatin1String(ricetta::ColonneTxt1[size_t(i)]), Qt::CaseInsensitive) == 0
                && PannelloTxt1(i) >= 0)
                return NomeDidascalia(TestoLingua(QStringLiteral("Ricette.pnl1.%1.C").arg(PannelloTxt1(i)), colonna));
        return NomeFiguraRicetta(colonna);
    }
    if (tabella.compare(QLatin1String("Ingredienti"), Qt::CaseInsensitive) == 0
        && colonna.compare(QLatin1String("Quantita"), Qt::CaseInsensitive) == 0)
        return NomeDidascalia(TestoLingua(QStringLiteral("Ricette.Label1.1.C"), colonna));
    return colonna;
}

bool VoceAmmessa(const QString& nome)
{
    return nome == FileDatabaseScambio || nome == FileDatabaseArchivio || FileFoto(nome);
}

QStringList FileDiGiornale(const QString& database)
{
    return FileCompagni(database);
}

bool HaGiornale(const QString& database)
{
    return !CompagnoPresente(database).isEmpty();
}

namespace {

QByteArray Impronta(const QString& percorso)
{
    QFile f(percorso);
    if (QFileInfo(percorso).isSymLink() || !f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return h.result();
}

QHash<QString, QByteArray>& Scritti()
{
    static QHash<QString, QByteArray> s;
    return s;
}

} // namespace

void RicordaDatabaseScritto(const QString& percorso)
{
    const QString chiave = QFileInfo(percorso).absoluteFilePath();
    const QByteArray impronta = Impronta(percorso);
    if (impronta.isEmpty())
        Scritti().remove(chiave);
    else
        Scritti().insert(chiave, impronta);
}

bool DatabaseScrittoQui(const QString& percorso)
{
    const QByteArray ricordata = Scritti().value(QFileInfo(percorso).absoluteFilePath());
    return !ricordata.isEmpty() && Impronta(percorso) == ricordata;
}

void CreaTabelleScambio(dao::Database& scambio, dao::Database archivio, const QString& percorso)
{
    // Each table an empty copy of the archive's, then its one index.
    for (const IstruzioniTabella& i : IstruzioniCreazione(percorso)) {
        archivio.Execute(i.copia, dao::dbFailOnError);
        scambio.Execute(i.indice, dao::dbFailOnError);
    }
}

const CatalogoAtteso& CatalogoPacchetto(dao::Database archivio)
{
    // Built again only when the archive's design of the eight tables differs.
    static QByteArray per;
    static CatalogoAtteso catalogo;
    QByteArray disegnoArchivio;
    {
        QStringList tabelle;
        for (const TabellaScambio& t : TabelleScambio())
            tabelle << dao::sqlTextLiteral(t.tabella);
        bool ok = false;
        const QStringList righe = Colonna(archivio.handle(), QStringLiteral(
            "SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master WHERE tbl_name IN (%1) ORDER BY name")
            .arg(tabelle.join(QStringLiteral(", "))), &ok);
        if (!ok)
            throw dao::DaoError(dao::err::CannotOpen, QStringLiteral("Could not read the catalogue."));
        disegnoArchivio = QCryptographicHash::hash(righe.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256);
    }
    if (per == disegnoArchivio && !catalogo.isEmpty())
        return catalogo;
    CatalogoAtteso nuovo;
    QTemporaryDir dir;
    if (!dir.isValid())
        throw dao::DaoError(75, QStringLiteral("Path/File access error"));
    auto leggi = [&](dao::Database& db) {
        bool ok = false;
        const QList<VoceCatalogo> voci = LeggiCatalogo(db.handle(), &ok);
        if (!ok)
            throw dao::DaoError(dao::err::CannotOpen, QStringLiteral("Could not read the catalogue."));
        for (const VoceCatalogo& v : voci)
            if (!nuovo.contains(v))
                nuovo << v;
    };
    dao::Workspace ws(QStringLiteral("Catalogo"));
    try {
        // The archive's design: its catalogue's statements run on an empty file.
        dao::Database disegno = ws.CreateDatabase(dir.filePath(QStringLiteral("disegno.mdb")), QString());
        // A work file: its writes need not reach the disk.
        const QByteArray testo = "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; BEGIN; "
                                 + TestoCatalogoArchivio().toUtf8() + "; COMMIT;";
        if (sqlite3_exec(disegno.handle(), testo.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw dao::DaoError(dao::err::CannotOpen, QStringLiteral("Could not read the catalogue."));
        leggi(disegno);
        disegno.Close();
        // An exchange database as the export makes it.
        const QString percorso = dir.filePath(FileDatabaseScambio);
        dao::Database scambio = ws.CreateDatabase(percorso, PasswordScambio());
        sqlite3_exec(scambio.handle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        CreaTabelleScambio(scambio, archivio, percorso);
        leggi(scambio);
        scambio.Close();
    } catch (...) {
        ws.Close();
        throw;
    }
    ws.Close();
    per = disegnoArchivio;
    catalogo = nuovo;
    return catalogo;
}

EsitoControlloPacchetto RifiutoApertura(const QString& file)
{
    QFile f(file);
    const qint64 dimensione = f.size();
    QByteArray inizio;
    if (f.open(QIODevice::ReadOnly))
        inizio = f.read(16);
    // A keyed file begins with its salt, never with the plain header, and
    // is made of whole pages.
    const bool chiuso = dimensione >= 1024 && dimensione % 512 == 0 && inizio.size() == 16
                        && !inizio.startsWith("SQLite format 3");
    return Rifiuto(chiuso ? NonSiApre : Danneggiato);
}

bool FileFoto(const QString& nome)
{
    static const QStringList estensioni{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("png"), QStringLiteral("gif")};
    return archiviozip::NomeSemplice(nome) && estensioni.contains(QFileInfo(nome).suffix(), Qt::CaseInsensitive);
}

QString CartellaCanonica(const QString& cartella)
{
    QString p = cartella.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty())
        return QString();
    const QString trovata = CercaPercorso(p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/'));
    if (trovata.isEmpty())
        return QString();
    const QFileInfo fi(trovata);
    return fi.isDir() ? fi.canonicalFilePath() : QString();
}

QString FotoNellaCartellaImmagini(const QString& cartella, const QString& nome)
{
    const QString immagini = CartellaCanonica(G().Impostazioni.PercorsoImmagini);
    if (immagini.isEmpty() || !FileFoto(nome) || CartellaCanonica(cartella) != immagini)
        return QString();
    const QString file = CercaPercorso(immagini + QLatin1Char('/') + nome);
    if (file.isEmpty())
        return QString();
    const QFileInfo fi(file);
    // Never through a link, nor to a file of another folder.
    if (fi.isSymLink() || !fi.isFile() || fi.absolutePath() != immagini)
        return QString();
    return fi.absoluteFilePath();
}

const QList<TabellaScambio>& TabelleScambio()
{
    static const QList<TabellaScambio> t = {
        {QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"), QStringLiteral("Id_Ricetta"),
         {"Id_Ricetta", "Descrizione", "Chef", "TempoPreph", "TempoPrepm", "TempoEsech", "TempoEsecm",
          "TempCons", "TempServ", "Porzioni", "Coperti", "PesoBanchetto", "PesoOttenuto", "QtaImpiegata",
          "VinoConsigliato", "PesoPorzione", "CostoPorzione", "CostoKg", "KiloCalorie", "Proteine",
          "Lipidi", "Glucidi", "Fibre", "Data", "Francese", "Inglese", "Spagnolo", "Tedesco", "Ricarico",
          "PrezzoV", "GrassiSaturi", "GrassiMonoinsaturi", "GrassiPolinsaturi", "Zuccheri", "Polioli",
          "Amido", "Sale", "CostoBanchetto", "DoruVaze", "AliquotaIVA", "PrezzoVPorzione",
          "PrezzoVBanchetto"}},
        {QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"), QStringLiteral("id_prodotto"),
         {"Id_Prodotto", "Descrizione", "Id_Tipo", "Id_SottoTipo", "Id_Base", "Congelato",
          "Id_UnitaMisuraAcq", "QtaContenuta", "Prezzo", "Id_UnitaMisura", "PesoRiferimento",
          "QtaPorzione", "KiloCalorie", "Proteine", "Lipidi", "Glucidi", "Fibre", "Note", "Data",
          "PercScarto", "PercPerditaPeso", "Iva", "Ricarico", "PrezzoV", "CostoLordo", "PercSconto",
          "GrassiSaturi", "GrassiMonoinsaturi", "GrassiPolinsaturi", "Zuccheri", "Polioli", "Amido",
          "Sale"}},
        {QStringLiteral("Prodotti_Ext"), QStringLiteral("ext_Id_Prodotto"), QStringLiteral("Id_Prodotto"),
         {"ext_Id_Prodotto", "ext_CodFornitore", "ext_Giacenza", "ext_QuantitaScM", "ext_CodiceBarre",
          "ext_Deperibile"}},
        {QStringLiteral("Ingredienti"), QStringLiteral("Id_Ingrediente"), QStringLiteral("id_ingrediente"),
         {"Id_Ingrediente", "Id_Ricetta", "Id_Prodotto", "Posizione", "Quantita"}},
        {QStringLiteral("Ingredienti_T"), QStringLiteral("Id_Titolo"), QStringLiteral("id_titolo"),
         {"Id_Titolo", "Id_Ricetta", "Posizione", "Testo"}},
        {QStringLiteral("Esecuzioni"), QStringLiteral("Id_Esecuzione"), QStringLiteral("id_esecuzione"),
         {"Id_Esecuzione", "Id_Ricetta", "Testo", "NoteM"}},
        {QStringLiteral("Fotografie"), QStringLiteral("Id_Fotografia"), QStringLiteral("id_fotografia"),
         {"Id_Fotografia", "Id_Ricetta", "PathFile", "NomeFile"}},
        {QStringLiteral("Classificazioni"), QStringLiteral("Id_Classificazione"),
         QStringLiteral("id_classificazione"),
         {"Id_Classificazione", "Id_Ricetta", "Id_Categoria", "Id_Portata", "Id_Stagione", "Id_Regione",
          "Id_Difficolta", "Vegetariano", "Territoriale", "Localita", "Base", "Gennaio", "Febbraio",
          "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre",
          "Dicembre"}},
    };
    return t;
}

const TabellaScambio& Tabella(const QString& nome)
{
    for (const TabellaScambio& t : TabelleScambio())
        if (t.tabella.compare(nome, Qt::CaseInsensitive) == 0)
            return t;
    static const TabellaScambio vuota;
    return vuota;
}

QStringList ColonneRicetta()
{
    return Tabella(QStringLiteral("Ricette")).colonne.mid(2);
}

QStringList ColonneProdotto()
{
    return Tabella(QStringLiteral("Prodotti")).colonne.mid(2);
}

QString CartellaLavoro()
{
    return G().Impostazioni.PercorsoArchivi + QStringLiteral("TEMP/");
}

QString PercorsoDatabaseScambio()
{
    return CartellaLavoro() + FileDatabaseScambio;
}

bool CartellaLavoroHaFile()
{
    return !archiviozip::FileDellaCartella(CartellaLavoro()).isEmpty()
           || !QDir(CartellaLavoro()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

bool SvuotaCartellaLavoro()
{
    const QDir dir(CartellaLavoro());
    bool ok = true;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!fi.isSymLink())
            QFile::setPermissions(fi.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner);
        ok = QFile::remove(fi.absoluteFilePath()) && ok;
    }
    return ok;
}

QString PasswordPacchetto()
{
    const QString v = ini::readProfileString(QStringLiteral("DATABASE"), QStringLiteral("PasswordPacchetto"),
                                             QString(), FileIni());
    return v.isEmpty() ? QString::fromLatin1(kPasswordPacchettoPredefinita) : v;
}

QString PasswordScambio()
{
    return PasswordArchivio();
}

QList<IstruzioniTabella> IstruzioniCreazione(const QString& percorsoScambio)
{
    // The path goes into the statement as a text literal, quotes doubled.
    const QString in = QStringLiteral(" IN ") + dao::sqlTextLiteral(QDir::toNativeSeparators(percorsoScambio).replace(QLatin1Char('\\'), QLatin1Char('/')));
    QList<IstruzioniTabella> out;
    for (const TabellaScambio& t : TabelleScambio()) {
        out.push_back({QStringLiteral("SELECT %1.* INTO %1%2 FROM %1 WHERE %3 = -1").arg(t.tabella, in, t.chiave),
                       QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3) WITH PRIMARY")
                           .arg(t.indice, t.tabella, t.chiave)});
    }
    return out;
}

namespace {

// The rows of column `colonna` of the package's table `t` held to the
// column's figure, in the order of their keys: the first one broken.
EsitoControlloPacchetto ControllaFigure(sqlite3* db, const TabellaScambio& t, const QString& colonna)
{
    const std::optional<figure::Figura> figura = figure::FiguraColonna(t.tabella, colonna);
    if (!figura
        || (!figura->regola && figura->zero == figure::Zero::Figura && figura->obbligo == figure::Obbligo::Nessuno))
        return {};
    // The record as the refusal names it, and what says whether the
    // column's obligation binds it.
    const QString prodotto = QStringLiteral("(SELECT p.Descrizione FROM Prodotti p WHERE p.Id_Prodotto = t.%1)");
    QString descrizione = QStringLiteral("t.Descrizione");
    if (t.tabella == QLatin1String("Prodotti_Ext"))
        descrizione = prodotto.arg(QStringLiteral("ext_Id_Prodotto"));
    else if (t.tabella == QLatin1String("Ingredienti"))
        descrizione = QStringLiteral("ifnull((SELECT r.Descrizione FROM Ricette r WHERE r.Id_Ricetta = t.Id_Ricetta), '') "
                                     "|| ' / ' || ifnull(%1, '')")
                          .arg(prodotto.arg(QStringLiteral("Id_Prodotto")));
    QString obbligo1 = QStringLiteral("NULL"), obbligo2 = QStringLiteral("NULL");
    if (figura->obbligo == figure::Obbligo::RicettaServita) {
        obbligo1 = QStringLiteral("(SELECT c.Id_Portata FROM Classificazioni c WHERE c.Id_Ricetta = t.Id_Ricetta "
                                  "ORDER BY c.Id_Classificazione LIMIT 1)");
    } else if (figura->obbligo == figure::Obbligo::ProdottoContato) {
        obbligo1 = QStringLiteral("t.Id_Tipo");
        obbligo2 = QStringLiteral("t.Id_UnitaMisura");
    }
    // A row's quantity is weighed or counted by its product's unit.
    const bool quantita = t.tabella.compare(QLatin1String("Ingredienti"), Qt::CaseInsensitive) == 0
                          && colonna.compare(QLatin1String("Quantita"), Qt::CaseInsensitive) == 0;
    if (quantita)
        obbligo1 = QStringLiteral("(SELECT p.Id_UnitaMisura FROM Prodotti p WHERE p.Id_Prodotto = t.Id_Prodotto)");
    const QByteArray sql = QStringLiteral("SELECT t.%1, t.%2, %3, %4 FROM %5 t ORDER BY t.%2")
                               .arg(Identificatore(colonna), Identificatore(t.chiave), obbligo1, obbligo2,
                                    Identificatore(t.tabella))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return Rifiuto(NonIntegro);
    }
    auto testo = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
    int rc = SQLITE_DONE;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::optional<double> valore;
        if (sqlite3_column_type(st, 0) != SQLITE_NULL)
            valore = sqlite3_column_double(st, 0);
        bool obbligato = false;
        if (figura->obbligo == figure::Obbligo::RicettaServita)
            obbligato = figure::RicettaServita(testo(2));
        else if (figura->obbligo == figure::Obbligo::ProdottoContato)
            obbligato = figure::ProdottoContato(testo(2), testo(3));
        const figure::Figura riga = quantita ? figure::FiguraQuantita(figure::UnitaPezzi(testo(2))) : *figura;
        const figure::Difetto d = figure::DifettoFigura(riga, valore, obbligato);
        if (d == figure::Difetto::Nessuno)
            continue;
        // the keys were found whole numbers
        const qint64 chiave = sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
        bool letto = false;
        const QString chi = Scalare(db, QStringLiteral("SELECT %1 FROM %2 t WHERE t.%3 = %4")
                                            .arg(descrizione, Identificatore(t.tabella), Identificatore(t.chiave))
                                            .arg(chiave),
                                    &letto)
                                .toString();
        if (!letto)
            return Rifiuto(NonIntegro);
        EsitoControlloPacchetto r = Rifiuto(ValoreNonValido, t.tabella + QLatin1Char('.') + colonna);
        const QString cifra = valore ? QString::number(*valore, 'g', 17) : QString();
        switch (d) {
        case figure::Difetto::FuoriLimiti:
            r.oggetto = {kFiguraOltreCasella,
                         {t.tabella, chi, colonna, cifra, QString::number(riga.regola->minimo, 'g', 17),
                          QString::number(riga.regola->massimo, 'g', 17)}};
            // a row's quantity is written with its own rule's decimals: a
            // counted row holds whole pieces
            if (quantita)
                r.oggetto.argomenti << QString::number(riga.regola->decimali ? std::max(riga.decimali, 0) : 0);
            break;
        case figure::Difetto::Decimali:
            r.oggetto = {kFiguraConDecimali,
                         {t.tabella, chi, colonna, cifra,
                          QString::number(riga.regola->decimali ? std::max(riga.decimali, 0) : 0)}};
            break;
        case figure::Difetto::Zero:
            r.oggetto = {kFiguraZero, {t.tabella, chi, colonna}};
            break;
        default:
            r.oggetto = {kFiguraMancante, {t.tabella, chi, colonna}};
            break;
        }
        return r;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return Rifiuto(NonIntegro);
    return {};
}

} // namespace

EsitoControlloPacchetto ControllaDatabasePacchetto(dao::Database pacchetto, const CatalogoAtteso& atteso)
{
    sqlite3* db = pacchetto.handle();
    if (!db)
        return Rifiuto(NonSiApre);
    if (sqlite3_create_function_v2(db, kFunzioneCaratteri, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   CaratteriPacchetto, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return Rifiuto(NonIntegro);
    // The catalogue first: the integrity check evaluates what it holds.
    const EsitoControlloPacchetto catalogo = ControllaCatalogo(db, atteso);
    if (!catalogo.ok)
        return catalogo;
    bool ok = false;
    const QVariant integrita = Scalare(db, QStringLiteral("PRAGMA integrity_check"), &ok);
    if (!ok || integrita.toString() != QLatin1String("ok"))
        return Rifiuto(NonIntegro);

    for (const TabellaScambio& t : TabelleScambio()) {
        const QVariant tipo = Scalare(db, QStringLiteral("SELECT type FROM sqlite_master WHERE name = %1 COLLATE NOCASE")
                                              .arg(dao::sqlTextLiteral(t.tabella)), &ok);
        if (!ok || tipo.toString() != QLatin1String("table"))
            return Rifiuto(TabellaMancante, t.tabella);
        // The statement is the design's: its columns have the design's types.
        dao::TableDef nel;
        try {
            nel = pacchetto.TableDefs(t.tabella);
        } catch (const std::exception&) {
            return Rifiuto(TabellaMancante, t.tabella);
        }
        const QString tab = Identificatore(t.tabella);
        QStringList condizioni;
        for (const QString& c : t.colonne) {
            const dao::FieldDef* f = nel.field(c);
            if (!f)
                return Rifiuto(ColonnaDiversa, t.tabella + QLatin1Char('.') + c);
            // a fraction where a box of whole numbers shows the column is
            // that box's figure to refuse, named as the cook sees it
            const std::optional<figure::Figura> figura = figure::FiguraColonna(t.tabella, c);
            const bool frazioni = figura && figura->regola && !figura->regola->decimali;
            condizioni << QStringLiteral("(%1 IS NOT NULL AND %2)")
                              .arg(Identificatore(c), ValoreFuoriTipo(Identificatore(c), c, *f, frazioni));
        }
    // Keys: present, whole numbers, once each.
        const QString chiave = Identificatore(t.chiave);
        const QVariant chiaviCattive = Scalare(db, QStringLiteral(
            "SELECT count(*) FROM %1 WHERE %2 IS NULL OR typeof(%2) <> 'integer'").arg(tab, chiave), &ok);
        if (!ok || chiaviCattive.toLongLong() != 0)
            return Rifiuto(ChiaveNonValida, t.tabella);
        const QVariant doppie = Scalare(db, QStringLiteral(
            "SELECT count(*) FROM (SELECT %2 FROM %1 GROUP BY %2 HAVING count(*) > 1)").arg(tab, chiave), &ok);
        if (!ok || doppie.toLongLong() != 0)
            return Rifiuto(ChiaveNonValida, t.tabella);
        // Values of their column's type and size.
        for (int i = 0; i < t.colonne.size(); ++i) {
            const QVariant n = Scalare(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tab, condizioni.at(i)), &ok);
            if (!ok || n.toLongLong() != 0)
                return Rifiuto(ValoreNonValido, t.tabella + QLatin1Char('.') + t.colonne.at(i));
        }
    }
    for (const QString& t : {QStringLiteral("Ricette"), QStringLiteral("Prodotti")}) {
        const QVariant vuote = Scalare(db, QStringLiteral(
            "SELECT count(*) FROM %1 WHERE Descrizione IS NULL OR trim(Descrizione) = ''").arg(Identificatore(t)), &ok);
        if (!ok || vuote.toLongLong() != 0)
            return Rifiuto(DescrizioneVuota, t);
    }
    // Every figure as the box that shows it in this program takes it
    // (figure::FiguraColonna: range, decimals, a 0 it refuses, a figure the
    // record must hold): a package is refused whole for the first one
    // broken, named with its record, before anything is written.
    for (const TabellaScambio& t : TabelleScambio()) {
        for (const QString& c : t.colonne) {
            const EsitoControlloPacchetto r = ControllaFigure(db, t, c);
            if (!r.ok)
                return r;
        }
    }
    const QStringList nomi = Colonna(db, QStringLiteral(
        "SELECT NomeFile FROM Fotografie WHERE NomeFile IS NOT NULL AND NomeFile <> ''"), &ok);
    if (!ok)
        return Rifiuto(NonIntegro);
    for (const QString& n : nomi)
        if (!archiviozip::NomeSemplice(n) && !n.trimmed().isEmpty())
            return Rifiuto(NomeFotoNonAmmesso, n);
    return {};
}

} // namespace scambio
