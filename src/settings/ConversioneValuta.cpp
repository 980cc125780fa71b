#include "settings/ConversioneValuta.h"

#include "platform/dao/jetvalues.h"

#include "costing/Costi.h"
#include "costing/FigureArchivio.h"
#include "costing/NomiColonne.h"
#include "costing/NumeroDelRecord.h"
#include "products/RegolePrezzo.h"
#include "services/CasellaNumero.h"
#include "services/ChiaveRecord.h"
#include "services/Formato.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"
#include "sheets/ArchivioCoperti.h"
#include "sheets/FigureCoperti.h"

#include <sqlcipher/sqlite3.h>

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>
#include <utility>

namespace valuta {

namespace {

const QString kFunzione = QStringLiteral("MestolixConvertiImporto");

// MestolixConvertiImporto(amount, factor, decimals): the converted amount;
// Null stays Null, and a value that is no number is left as it is.
void FunzioneConverti(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tipo = sqlite3_value_numeric_type(argv[0]);
    if (tipo != SQLITE_INTEGER && tipo != SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const double valore = sqlite3_value_double(argv[0]);
    const double fattore = sqlite3_value_double(argv[1]);
    const int decimali = sqlite3_value_int(argv[2]);
    sqlite3_result_double(ctx, ArrotondaImporto(valore * fattore, decimali));
}

void RegistraFunzione(dao::Database& db)
{
    const QByteArray nome = kFunzione.toUtf8();
    const int rc = sqlite3_create_function_v2(db.handle(), nome.constData(), 3,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                              FunzioneConverti, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw dao::DaoError(dao::err::Generic,
                            QStringLiteral("The conversion function cannot be registered (%1)").arg(rc));
}

// The amount cells of the cost statements: column 1 holds amounts typed as
// whole numbers without grouping ("1234567", "-150"); captions and empty
// cells are no amounts.
const QRegularExpression& CellaImportoIntero()
{
    static const QRegularExpression intero(QStringLiteral("^-?[0-9]+$"));
    return intero;
}

QString TestoCella(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The cells converted, in the caller's transaction, once ControllaFattore
// has passed the factor.
void ConvertiCelleAnalisi(dao::Database& db, double fattore)
{
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Valore FROM AnalisiCosti WHERE Colonna = 1"), dao::dbOpenDynaset);
    while (!rs.Eof()) {
        const QString testo = TestoCella(rs.Fields(0).Value());
        if (CellaImportoIntero().match(testo).hasMatch()) {
            const double nuovo = ArrotondaImporto(testo.toDouble() * fattore, 0);
            rs.Edit();
            rs.Fields(0).setValue(QString::number(qint64(nuovo)));
            rs.Update();
        }
        rs.MoveNext();
    }
    rs.Close();
}

// The covers sheet: a day's takings of each service (the second figure of
// each pair of columns) are money typed whole; the day's takings, the
// month's totals and the daily average are worked out from them.
constexpr int kGiornoCopertiUltimo = 31;
constexpr int kColonnaIncassoGiorno = sheets::kColonneValori - 1;   // TotaleI

bool ColonnaIncasso(int colonna)
{
    return colonna < sheets::kColonneServizi && colonna % 2 == 1;
}

// One stored row of the covers sheet, its sixteen figures as read.
struct RigaCoperti {
    QVariant id;
    int anno = 0, mese = 0, giorno = 0;
    QVector<QVariant> valori;
};

QVector<RigaCoperti> LeggiRigheCoperti(dao::Database& db)
{
    QStringList colonne;
    for (const QString& c : sheets::ColonneCoperti())
        colonne << QStringLiteral("[%1]").arg(c);
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT IdCoperti, Anno, Mese, Giorno, %1 FROM SchedaCoperti").arg(colonne.join(QStringLiteral(", "))),
        dao::dbOpenSnapshot);
    QVector<RigaCoperti> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaCoperti r;
        r.id = rs.Fields(0).Value();
        r.anno = int(NumeroChiave(rs.Fields(1).Value()).value_or(0));
        r.mese = int(NumeroChiave(rs.Fields(2).Value()).value_or(0));
        r.giorno = int(NumeroChiave(rs.Fields(3).Value()).value_or(0));
        for (int c = 0; c < sheets::kColonneValori; ++c)
            r.valori << rs.Fields(4 + c).Value();
        righe << r;
    }
    rs.Close();
    return righe;
}

// A stored figure as a number: nullopt for Null and for a value that is no
// number (left as it is).
std::optional<double> FiguraCoperti(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// A figure worked out as the sheet stores it: Null for 0, as an empty cell.
QVariant TotaleCoperti(double v)
{
    return v == 0 ? QVariant() : QVariant(v);
}

// An amount of `importo` (not 0) multiplied by `fattore` and rounded to
// `decimali`: beyond what the column keeps (`massimo`), or lost: turned to the other
// sign, or (`perdita`) to 0.
void ControllaImporto(double importo, double fattore, int decimali, const QString& tabella,
                      const QString& colonna, bool perdita, double massimo)
{
    const double convertito = importo * fattore;
    if (!std::isfinite(convertito) || std::fabs(convertito) > massimo
        || std::fabs(ArrotondaImporto(convertito, decimali)) > massimo) {
        ImportoFuoriMisura e(tabella, colonna);
        e.importo = importo;
        e.convertito = ArrotondaImporto(convertito, decimali);
        e.massimo = massimo;
        e.decimali = decimali;
        throw e;
    }
    if (std::signbit(convertito) != std::signbit(importo) || (perdita && ArrotondaImporto(convertito, decimali) == 0))
        throw ImportoPerduto(tabella, colonna);
}

// The tables whose rows a card edits: the record an amount out of range
// lies in is named as the refusals name it.
struct TabellaScheda {
    const char* tabella;
    const char* chiave;
    QString (*nome)(const QVariant& id, const QString& descrizione);
};

constexpr TabellaScheda kSchede[] = {
    {"Prodotti", "Id_Prodotto", costing::RecordProdotto},
    {"Ricette", "Id_Ricetta", costing::RecordRicetta},
    {"Menu", "Id_Menu", costing::RecordMenu},
    {"Preventivi", "Id_Preventivo", costing::RecordPreventivo},
};

// The record of `e`'s table holding the largest amount of its column (the
// one the check found out of range), with its own amount.
void NominaRecord(dao::Database& db, ImportoFuoriMisura& e)
{
    if (!std::isfinite(e.convertito))
        return;
    // A menu line's price is corrected on its menu's card: the menu is named.
    // A line whose menu is gone is named by its table alone.
    if (e.tabella == QLatin1String("Menu_Ricette")) {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Menu.Id_Menu, Menu.Descrizione FROM Menu_Ricette LEFT JOIN Menu "
                           "ON Menu_Ricette.Id_Menu = Menu.Id_Menu WHERE Menu_Ricette.[%1] Is Not Null "
                           "ORDER BY Abs(Menu_Ricette.[%1]) DESC")
                .arg(e.colonna),
            dao::dbOpenSnapshot);
        if (!rs.Eof() && !rs.Fields(0).Value().isNull())
            e.record = costing::RecordMenu(rs.Fields(0).Value(), rs.Fields(1).Value().toString());
        rs.Close();
        return;
    }
    for (const TabellaScheda& t : kSchede) {
        if (e.tabella != QLatin1String(t.tabella))
            continue;
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT [%1], Descrizione, [%2] FROM [%3] WHERE [%2] Is Not Null "
                           "ORDER BY Abs([%2]) DESC")
                .arg(QLatin1String(t.chiave), e.colonna, e.tabella),
            dao::dbOpenSnapshot);
        if (!rs.Eof())
            e.record = t.nome(rs.Fields(0).Value(), rs.Fields(1).Value().toString());
        rs.Close();
        return;
    }
}

QString CifraConversione(double valore, int decimali)
{
    QString maschera = QStringLiteral("###,##0");
    if (decimali > 0)
        maschera += QLatin1Char('.') + QString(decimali, QLatin1Char('0'));
    return vb::Format(valore, maschera);
}

// The covers sheet's day of `r`, as a record a refusal names.
QString GiornoCoperti(const RigaCoperti& r)
{
    return TestoMessaggio(MsgGiornoCoperti).arg(r.giorno).arg(r.mese).arg(r.anno);
}

// The covers sheet's totals row of `r`'s month, as a record a refusal names.
QString TotaleMeseCoperti(const RigaCoperti& r)
{
    return TestoMessaggio(MsgTotaleMeseCoperti).arg(r.mese).arg(r.anno);
}

// Whether every day's takings of the covers sheet stay within their cell and
// are not lost once multiplied by `fattore` (whole units, as typed).
void ControllaIncassiCoperti(dao::Database& db, double fattore)
{
    const QStringList& colonne = sheets::ColonneCoperti();
    for (const RigaCoperti& r : LeggiRigheCoperti(db)) {
        if (r.giorno < 1 || r.giorno > kGiornoCopertiUltimo)
            continue;
        for (int c = 0; c < sheets::kColonneServizi; ++c) {
            const std::optional<double> v = FiguraCoperti(r.valori[c]);
            if (!ColonnaIncasso(c) || !v || *v == 0)
                continue;
            try {
                ControllaImporto(*v, fattore, 0, QStringLiteral("SchedaCoperti"), colonne[c], true,
                                 figure::RegolaColonna(u"SchedaCoperti", colonne[c]).massimo);
            } catch (ImportoFuoriMisura& e) {
                e.record = GiornoCoperti(r);
                throw;
            }
        }
    }
}

// The rows of the covers sheet once converted, and which of their columns a
// conversion writes.
struct IncassiConvertiti {
    QVector<RigaCoperti> prima;   // as stored
    QVector<RigaCoperti> dopo;    // as the conversion writes them
    QList<QPair<int, QList<int>>> scritture;   // row index, its columns written
};

// The covers sheet's takings multiplied by `fattore`: each day's takings of
// a service rounded to whole units as the sheet takes them, then the day's
// takings, the month's totals and the daily average worked out again from
// them as the sheet works them out, so that the totals stay the sum of the
// days the cook reads. Reads only.
IncassiConvertiti ConvertiRigheCoperti(dao::Database& db, double fattore)
{
    const QStringList& colonne = sheets::ColonneCoperti();
    IncassiConvertiti out;
    out.prima = LeggiRigheCoperti(db);
    out.dopo = out.prima;
    QVector<RigaCoperti>& righe = out.dopo;
    QMap<QPair<int, int>, QList<int>> mesi;   // (year, month): its rows
    for (int i = 0; i < righe.size(); ++i)
        mesi[qMakePair(righe[i].anno, righe[i].mese)] << i;

    QList<int> incassi;
    for (int c = 0; c < sheets::kColonneServizi; ++c)
        if (ColonnaIncasso(c))
            incassi << c;
    const QList<int> conTotale = incassi + QList<int>{kColonnaIncassoGiorno};

    for (auto mese = mesi.cbegin(); mese != mesi.cend(); ++mese) {
        const int giorniMese = sheets::GiorniDelMese(mese.key().first, mese.key().second);
        QVector<QStringList> giorni(giorniMese, QStringList(sheets::kColonneServizi, QString()));
        QList<int> totali, medie;   // (one each, unless another tool wrote more)
        for (int i : mese.value()) {
            RigaCoperti& r = righe[i];
            if (r.giorno == sheets::kGiornoTotali) {
                totali << i;
                continue;
            }
            if (r.giorno == sheets::kGiornoMedie) {
                medie << i;
                continue;
            }
            if (r.giorno < 1 || r.giorno > kGiornoCopertiUltimo)
                continue;
            for (int c : incassi)
                if (const std::optional<double> v = FiguraCoperti(r.valori[c]))
                    r.valori[c] = ArrotondaImporto(*v * fattore, 0);
            if (r.giorno > giorniMese) {
                // a day the sheet does not show: its own takings only
                if (const std::optional<double> v = FiguraCoperti(r.valori[kColonnaIncassoGiorno]))
                    r.valori[kColonnaIncassoGiorno] = ArrotondaImporto(*v * fattore, 0);
                out.scritture << qMakePair(i, conTotale);
                continue;
            }
            // the cells as the sheet shows them once loaded
            for (int c = 0; c < sheets::kColonneServizi; ++c) {
                const QVariant& v = r.valori[c];
                const std::optional<double> f = FiguraCoperti(v);
                giorni[r.giorno - 1][c] = f ? sheets::FormatoCella(*f) : v.isNull() ? QString() : v.toString();
            }
        }
        const sheets::TotaliCoperti t = sheets::CalcolaTotali(giorni);
        for (int i : mese.value()) {
            RigaCoperti& r = righe[i];
            if (r.giorno < 1 || r.giorno > giorniMese)
                continue;
            r.valori[kColonnaIncassoGiorno] = TotaleCoperti(t.totaliGiorno[r.giorno - 1][1]);
            out.scritture << qMakePair(i, conTotale);
        }
        for (int i : std::as_const(totali)) {
            RigaCoperti& r = righe[i];
            for (int c : incassi)
                r.valori[c] = TotaleCoperti(t.totaliMese[size_t(c)]);
            r.valori[kColonnaIncassoGiorno] = TotaleCoperti(t.totaliMese[size_t(kColonnaIncassoGiorno)]);
            out.scritture << qMakePair(i, conTotale);
        }
        for (int i : std::as_const(medie)) {
            // the daily average of the takings, kept beside the first
            // service's average of covers
            RigaCoperti& r = righe[i];
            const int colonna = int(colonne.indexOf(QStringLiteral("BLunch_I")));
            r.valori[colonna] = sheets::NumeroMostrato(t.etichettaMedia2);
            out.scritture << qMakePair(i, QList<int>{colonna});
        }
    }
    return out;
}

// Whether the totals a conversion works out again from the converted days
// stay within what their cells hold: a month of days each within its cell
// can add up past the cell of the month's total. The day's takings and the
// totals row are checked against their column's rule; the refusal names the
// day or the month's total as the cell the cook reads.
void ControllaTotaliCoperti(dao::Database& db, double fattore)
{
    const QStringList& colonne = sheets::ColonneCoperti();
    const IncassiConvertiti piano = ConvertiRigheCoperti(db, fattore);
    for (const auto& [i, quali] : piano.scritture) {
        const RigaCoperti& r = piano.dopo[i];
        const bool totali = r.giorno == sheets::kGiornoTotali;
        if (!totali && (r.giorno < 1 || r.giorno > kGiornoCopertiUltimo))
            continue;
        for (int c : quali) {
            // each day's own takings are checked as typed figures
            if (!totali && c != kColonnaIncassoGiorno)
                continue;
            const std::optional<double> v = FiguraCoperti(r.valori[c]);
            const double massimo = figure::RegolaColonna(u"SchedaCoperti", colonne[c]).massimo;
            if (!v || std::fabs(*v) <= massimo)
                continue;
            ImportoFuoriMisura e(QStringLiteral("SchedaCoperti"), colonne[c]);
            e.importo = FiguraCoperti(piano.prima[i].valori[c]).value_or(0);
            e.convertito = *v;
            e.massimo = massimo;
            e.decimali = 0;
            e.record = totali ? TotaleMeseCoperti(r) : GiornoCoperti(r);
            throw e;
        }
    }
}

// The covers sheet's takings converted, in the caller's transaction.
void ConvertiIncassiCoperti(dao::Database& db, double fattore)
{
    const QStringList& colonne = sheets::ColonneCoperti();
    const IncassiConvertiti piano = ConvertiRigheCoperti(db, fattore);
    for (const auto& [i, quali] : piano.scritture) {
        const RigaCoperti& r = piano.dopo[i];
        QStringList assegnazioni;
        QVariantList parametri;
        for (int c : quali) {
            assegnazioni << QStringLiteral("[%1] = ?").arg(colonne[c]);
            parametri << r.valori[c];
        }
        parametri << r.id;
        db.Execute(QStringLiteral("UPDATE SchedaCoperti SET %1 WHERE IdCoperti = ?")
                       .arg(assegnazioni.join(QStringLiteral(", "))),
                   parametri, dao::dbFailOnError);
    }
}

} // namespace

const QList<ColonnaImporto>& ColonneImporti()
{
    using P = Precisione;
    static const QList<ColonnaImporto> colonne = {
        {QStringLiteral("Menu"), QStringLiteral("CostoCoperto"), P::Importo},
        {QStringLiteral("Menu"), QStringLiteral("CostoMenu"), P::Importo},
        {QStringLiteral("Menu"), QStringLiteral("PrezzoVCop"), P::Importo},
        {QStringLiteral("Menu"), QStringLiteral("PrezzoVMenu"), P::Importo},
        {QStringLiteral("Menu_Ricette"), QStringLiteral("Importo"), P::Importo},
        {QStringLiteral("Preventivi"), QStringLiteral("ImportoCostiFissi"), P::Importo},
        {QStringLiteral("Preventivi"), QStringLiteral("ImportoCostiVariabili"), P::Importo},
        {QStringLiteral("Preventivi"), QStringLiteral("CostoCoperto"), P::Importo},
        {QStringLiteral("Prodotti"), QStringLiteral("Prezzo"), P::PrezzoUnitario},
        {QStringLiteral("Prodotti"), QStringLiteral("CostoLordo"), P::PrezzoUnitario},
        {QStringLiteral("Prodotti"), QStringLiteral("PrezzoV"), P::Importo},
        {QStringLiteral("Ricette"), QStringLiteral("CostoPorzione"), P::Importo},
        {QStringLiteral("Ricette"), QStringLiteral("CostoKg"), P::Importo},
        {QStringLiteral("Ricette"), QStringLiteral("CostoBanchetto"), P::Importo},
        {QStringLiteral("Ricette"), QStringLiteral("PrezzoV"), P::Importo},
        {QStringLiteral("Ricette"), QStringLiteral("PrezzoVPorzione"), P::Importo},
        {QStringLiteral("Ricette"), QStringLiteral("PrezzoVBanchetto"), P::Importo},
        {QStringLiteral("Carico"), QStringLiteral("Importo"), P::Importo},
        {QStringLiteral("Movimenti"), QStringLiteral("M_CostoTotale"), P::Importo},
        {QStringLiteral("Movimenti"), QStringLiteral("M_CostoUnitario"), P::PrezzoUnitario},
        {QStringLiteral("AnalisiCosti"), QStringLiteral("Fatturato"), P::Intero},
        {QStringLiteral("x rptIngredienti"), QStringLiteral("Costo"), P::Importo, true},
        {QStringLiteral("x rptSpesamenu"), QStringLiteral("Costo"), P::Importo, true},
        {QStringLiteral("x rptScaricoMenu"), QStringLiteral("Costo"), P::Importo, true},
        {QStringLiteral("zrptStatistiche"), QStringLiteral("Importo"), P::Importo, true},
    };
    return colonne;
}

double MassimoColonna(const ColonnaImporto& c)
{
    if (c.lavoro)
        return MassimoImportoArchivio;
    if (c.tabella == QLatin1String("Ricette"))
        if (const std::optional<RegolaNumero> r = RegolaFiguraRicetta(c.colonna))
            return r->massimo;
    if (c.tabella == QLatin1String("Prodotti"))
        for (int i = 0; i < products::kNumeroCaselle; ++i)
            if (products::ColonnaCasella(i) == c.colonna)
                if (const std::optional<RegolaNumero> r = products::RegolaCasella(i))
                    return r->massimo;
    // every other window shows its amounts in number boxes of the common
    // rule, and a stock document's lines in cells of it
    return RegolaNumero().massimo;
}

QString TestoFuoriMisura(const ImportoFuoriMisura& e)
{
    const QString colonna = NomeColonnaImporto(e.tabella, e.colonna);
    if (e.record.isEmpty())
        return TestoMessaggio(943).arg(e.tabella, colonna);
    return TestoMessaggio(1067).arg(colonna, e.record, CifraConversione(e.importo, e.decimali),
                                    CifraConversione(e.convertito, e.decimali), CifraConversione(e.massimo, 0));
}

QString NomeColonnaImporto(const QString& tabella, const QString& colonna)
{
    if (tabella.compare(QLatin1String("SchedaCoperti"), Qt::CaseInsensitive) == 0) {
        const QStringList& colonne = sheets::ColonneCoperti();
        for (int c = 0; c < colonne.size(); ++c)
            if (colonne[c].compare(colonna, Qt::CaseInsensitive) == 0)
                return sheets::NomeColonnaCoperti(c);
    }
    return costing::NomeColonna(tabella, colonna);
}

int DecimaliColonna(Precisione precisione, int decimaliBase)
{
    switch (precisione) {
    case Precisione::Importo: return decimaliBase;
    case Precisione::PrezzoUnitario: return decimaliBase == 2 ? 3 : decimaliBase;
    case Precisione::Intero: return 0;
    }
    return decimaliBase;
}

double ArrotondaImporto(double valore, int decimali)
{
    if (!std::isfinite(valore))
        return valore;
    // Halves are decided on the fifteen digits a user reads (1.005 * 100 is
    // 100.49999... in binary), as every other amount of the program.
    return dao::roundDecimal(valore, decimali, dao::Half::AwayFromZero);
}

QString CodiceValuta(const QString& testoLista)
{
    return testoLista.right(100).trimmed().toUpper();
}

QString DescrizioneValuta(const QString& testoLista)
{
    return testoLista.left(100).trimmed().toUpper();
}

QString CodiceValutaImpostazioni(const QString& testoLista)
{
    return testoLista.mid(100).trimmed();
}

namespace {

// Every table's amounts, in the caller's transaction.
void ConvertiTabelle(dao::Database db, double fattore, int decimaliBase)
{
    RegistraFunzione(db);

    // One statement per table, its columns in the order of the list.
    QStringList tabelle;
    for (const ColonnaImporto& c : ColonneImporti())
        if (!tabelle.contains(c.tabella))
            tabelle << c.tabella;

    // Nothing is written when an amount would leave its range or be lost.
    ControllaFattore(db, fattore, decimaliBase);

    for (const QString& tabella : tabelle) {
        QStringList assegnazioni;
        QVariantList parametri;
        for (const ColonnaImporto& c : ColonneImporti()) {
            if (c.tabella != tabella)
                continue;
            assegnazioni << QStringLiteral("[%1] = %2([%1], ?, ?)").arg(c.colonna, kFunzione);
            parametri << fattore << DecimaliColonna(c.precisione, decimaliBase);
        }
        db.Execute(QStringLiteral("UPDATE [%1] SET %2").arg(tabella, assegnazioni.join(QStringLiteral(", "))),
                   parametri, dao::dbFailOnError);
        if (tabella == QLatin1String("AnalisiCosti"))
            ConvertiCelleAnalisi(db, fattore);
    }
    ConvertiIncassiCoperti(db, fattore);
}

} // namespace

void ControllaFattore(dao::Database db, double fattore, int decimaliBase)
{
    // Per column its largest and its smallest amount other than 0: the
    // largest is the first a factor carries out of range, the smallest the
    // first it rounds to nothing; a factor of 0 or below loses any.
    for (const ColonnaImporto& c : ColonneImporti()) {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Max(Abs([%1])), Min(Abs([%1])) FROM [%2] WHERE [%1] Is Not Null AND Abs([%1]) > 0")
                .arg(c.colonna, c.tabella),
            dao::dbOpenSnapshot);
        const QVariant massimo = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        const QVariant minimo = rs.Eof() ? QVariant() : rs.Fields(1).Value();
        rs.Close();
        bool numero = false;
        const double m = massimo.toDouble(&numero);
        if (!numero || massimo.isNull())
            continue;
        const int decimali = DecimaliColonna(c.precisione, decimaliBase);
        try {
            ControllaImporto(m, fattore, decimali, c.tabella, c.colonna, !c.lavoro, MassimoColonna(c));
        } catch (ImportoFuoriMisura& e) {
            NominaRecord(db, e);
            throw;
        }
        ControllaImporto(minimo.toDouble(), fattore, decimali, c.tabella, c.colonna, !c.lavoro, MassimoColonna(c));
    }
    // the cost statements' amount cells, kept as texts
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Valore FROM AnalisiCosti WHERE Colonna = 1"), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString testo = TestoCella(rs.Fields(0).Value());
        if (!CellaImportoIntero().match(testo).hasMatch())
            continue;
        const double importo = testo.toDouble();
        if (importo != 0)
            ControllaImporto(importo, fattore, 0, QStringLiteral("AnalisiCosti"), QStringLiteral("Valore"), true,
                             RegolaNumero().massimo);
    }
    rs.Close();
    // the covers sheet's takings, each day's within its cell, and the totals
    // worked out from them within theirs
    ControllaIncassiCoperti(db, fattore);
    ControllaTotaliCoperti(db, fattore);
}

void ConvertiImporti(dao::Workspace ws, dao::Database db, double fattore, int decimaliBase)
{
    InTransazioneSenzaBox(ws, 0, [&](TransazioneRiprovata&) { ConvertiTabelle(db, fattore, decimaliBase); });
}

bool CambiaValutaBase(dao::Workspace ws, dao::Database db, double fattore, const QString& codice,
                      int decimaliBase, const std::function<void(PassoCambio)>& passo)
{
    auto segna = [&passo](PassoCambio p) {
        if (passo)
            passo(p);
    };
    bool convertiti = false;
    InTransazioneSenzaBox(ws, 0, [&](TransazioneRiprovata&) {
        // An archive that already records the new currency holds its amounts
        // in it: they are never converted twice.
        const ValutaArchivio registrata = LeggiValutaArchivio(db);
        if (fattore != 0 && registrata.codice.compare(codice, Qt::CaseInsensitive) != 0) {
            ConvertiTabelle(db, fattore, decimaliBase);
            convertiti = true;
        }
        segna(PassoCambio::ImportiConvertiti);
        RegistraValutaArchivio(db, codice, decimaliBase);
        segna(PassoCambio::ValutaRegistrata);
    });
    return convertiti;
}

void RiscriviAppoggioCambi(dao::Database db, const QString& base, const QString& controvalore,
                           double cambio, const QString& decimaliBase,
                           const QString& decimaliControvalore)
{
    auto decimali = [](const QString& testo) -> QVariant {
        return testo.trimmed().isEmpty() ? QVariant() : QVariant(int(vb::Val(testo)));
    };
    db.Execute(QStringLiteral("UPDATE [_AppoggioCambi] SET val_base = ?, val_controvalore = ?, "
                              "cambio = ?, dec_base = ?, dec_controvalore = ?"),
               QVariantList{base, controvalore, cambio, decimali(decimaliBase),
                            decimali(decimaliControvalore)},
               0);
}

} // namespace valuta
