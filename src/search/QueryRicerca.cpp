/*
 * Turns the boxes of each search tab into an SQL statement with bound values and, for recipes and
 * products, also into a formula text for the print. With no filter set a builder returns its
 * unfiltered statement; otherwise it adds term after term and puts the values into parametri in
 * the order of the question marks. Recipes and products go through leggiRicette and leggiProdotti,
 * so statement and formula share one reading of the boxes. A box that can't be read throws
 * ErroreFiltro with the control's name, and no query comes back. Only GetIdProdotto and the two
 * builders that call it use the database.
 */
#include "search/QueryRicerca.h"

#include "services/ChiaveRecord.h"
#include "services/Formato.h"
#include "services/Funzioni.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace search {

namespace {

const QString kBase = QStringLiteral("200");        // the base-recipe course
const QString kTipoBase = QStringLiteral("300");    // a product standing for a base recipe
// Column names as well as month names: leggiRicette copies the entry of each ticked month and both
// recipe builders write it into their text, so the spelling has to match the columns of
// Classificazioni. Entry 0 goes with chkMesi(1).
const char* const kMesi[12] = {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
                               "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"};

bool pieno(const QString& s) { return !s.trimmed().isEmpty(); }

// A number in the C form the conversions below leave ("12.50"); anything
// else, an infinity included, is refused for that box.
double numeroC(const QString& testo, const QString& controllo)
{
    bool ok = false;
    const QString t = testo.trimmed();
    // Only digits, one point and a leading minus: no exponent, no "inf".
    bool forma = !t.isEmpty();
    int punti = 0;
    // Stops at the first wrong character: "1.2.3" fails at its second point, "5-" because a minus
    // counts only at position 0. isDigit alone would also take the digits of other scripts, hence
    // the limit of 128.
    for (int i = 0; i < t.size() && forma; ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.'))
            forma = ++punti <= 1;
        else if (c == QLatin1Char('-'))
            forma = i == 0;
        else
            forma = c.isDigit() && c.unicode() < 128;
    }
    const double v = forma ? QLocale::c().toDouble(t, &ok) : 0;
    if (!forma || !ok || !std::isfinite(v))
        throw ErroreFiltro(controllo, kMsgNonNumero);
    return v;
}

// A number typed under the regional settings ("2,5", "1.234,5").
double numeroRegionale(const QString& testo, const QString& controllo)
{
    QString t = testo.trimmed();
    // The regional reading takes a point for thousands grouping: that holds
    // only where it groups them ("1.234", "12.345,5"). Any other point is
    // the decimal point ("2.5" is 2,5), and more than one is refused: a
    // silent 25 would find the wrong rows.
    if (t.contains(QLatin1Char('.'))) {
        static const QRegularExpression migliaia(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
        // Outside that grouping a single point becomes the comma the regional conversion expects,
        // so "2.5" goes on as "2,5". "1.5,2" and "1.2.3" are refused, since nothing tells which
        // mark is the decimal one.
        if (!migliaia.match(t).hasMatch()) {
            if (t.count(QLatin1Char('.')) > 1 || t.contains(QLatin1Char(',')))
                throw ErroreFiltro(controllo, kMsgNonNumero);
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        }
    }
    if (!vb::IsNumeric(t))
        throw ErroreFiltro(controllo, kMsgNonNumero);
    const double v = vb::CDbl(t);
    if (!std::isfinite(v))
        throw ErroreFiltro(controllo, kMsgNonNumero);
    return v;
}

// Decimal comma to point, points left as they are.
double virgolaPunto(const QString& testo, const QString& controllo)
{
    // Thousands points aren't removed here: "12,5" becomes 12.5, while "1.234,50" turns into
    // "1.234.50" and numeroC refuses the second point.
    return numeroC(SostituisciCarattere(testo.trimmed(), QLatin1Char(','), QStringLiteral(".")), controllo);
}

// Thousands points removed, then the decimal comma to a point (the amount
// boxes show "1.234,50").
double importo(const QString& testo, const QString& controllo)
{
    // The order of the two replacements matters: with the comma changed first, the new decimal
    // point would be removed along with the thousands points. "1.234,50" becomes "1234,50" and
    // then "1234.50".
    QString t = SostituisciCarattere(testo.trimmed(), QLatin1Char('.'), QString());
    t = SostituisciCarattere(t, QLatin1Char(','), QStringLiteral("."));
    return numeroC(t, controllo);
}

// Reads a whole number for an equality test. The text goes straight to numeroC, so "12" and "12.0"
// give 12, while "12.5" and a text with a comma are refused. The limit of 9.0e15 lies below 2^53,
// where a double still holds each whole number exactly and the cast to qint64 can't overflow.
qint64 intero(const QString& testo, const QString& controllo)
{
    const double v = numeroC(testo, controllo);
    if (v != std::trunc(v) || std::fabs(v) > 9.0e15)
        throw ErroreFiltro(controllo, kMsgNonNumero);
    return qint64(v);
}

// "*" + text + "*", the text's own wildcards kept; a class left open is
// refused here rather than by the database half-way through a load.
QString contiene(const QString& testo, const QString& controllo)
{
    const QString modello = QStringLiteral("*") + testo + QStringLiteral("*");
    // Every "[" opens a set that a later "]" must close.
    for (qsizetype i = 0; i < modello.size(); ++i) {
        if (modello[i] != QLatin1Char('['))
            continue;
        // The search starts after the "[" and i then jumps to the closing bracket, so a "[" inside
        // a set isn't taken for the start of another: "[[]" passes, "a[b" is refused.
        const qsizetype chiusa = modello.indexOf(QLatin1Char(']'), i + 1);
        if (chiusa < 0)
            throw ErroreFiltro(controllo, kMsgModello);
        i = chiusa;
    }
    return modello;
}

// Accepts a date in two steps, ControllaData first and then a reading as day, month and four-digit
// year. The second step stops what is no calendar day, such as 31/02/2024, so the callers bind a
// valid QDate and not a text.
QDate data(const QString& testo, const QString& controllo)
{
    QString t = testo.trimmed();
    if (!ControllaData(t))
        throw ErroreFiltro(controllo, kMsgData);
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw ErroreFiltro(controllo, kMsgData);
    return d;
}

// A list code compared with a number column: bound as the number it is; a
// code that is no whole number stays text and matches nothing.
QVariant codiceNumero(const QString& codice)
{
    // ok stays false for an empty text, for letters and for a figure beyond 64 bits. "012" is
    // bound as the number 12, "A1" as the text "A1".
    bool ok = false;
    const qint64 v = codice.trimmed().toLongLong(&ok);
    return ok ? QVariant(v) : QVariant(codice);
}

// The same for a formula: digits, or a quoted text.
QString codiceNumeroFormula(const QString& codice)
{
    // The number is written anew from its value, so "012" goes in as 12; only the text branch
    // needs quotes and ApiciSql.
    bool ok = false;
    const qint64 v = codice.trimmed().toLongLong(&ok);
    return ok ? QString::number(v) : QStringLiteral("'") + ApiciSql(codice) + QStringLiteral("'");
}

// Quotes a text for a formula, which carries its values inside the string and not as parameters.
// Texts from a box or a list go through here or through codiceNumeroFormula before they join one.
QString testoFormula(const QString& testo)
{
    return QStringLiteral("'") + ApiciSql(testo) + QStringLiteral("'");
}

// A range of two boxes; `attivo` when the filter has a term for it.
struct Intervallo {
    bool attivo = false;
    // Both ends belong to the range; they have no meaning while attivo is false.
    double min = 0, max = 0;
};

// An amount range: each end typed is checked even when the other is empty,
// so a wrong number never passes in silence; one end alone adds no term.
Intervallo intervalloImporti(const QString& da, const QString& a, const QString& controlloDa,
                             const QString& controlloA)
{
    // Both boxes are read before the test for a missing end. With that test first, "abc" in one
    // box beside an empty one would go unreported.
    const double min = pieno(da) ? importo(da, controlloDa) : 0;
    const double max = pieno(a) ? importo(a, controlloA) : 0;
    if (!pieno(da) || !pieno(a))
        return {};
    return {true, min, max};
}

// ---- recipes

// What the recipe filters mean, worked out once for the statement and the
// formula, every value checked.
struct ValoriRicette {
    // True while no filter is set; the other fields then keep their defaults and the builders
    // return before reading them.
    bool nessuno = true;
    QString descrizione, territorio;            // patterns "*...*"
    Intervallo costo;
    QStringList ingredienti;                    // patterns "*...*"
    // Names taken from kMesi and not from the window, so they can stand in the statement itself.
    QStringList mesi;
    // kcal and ricarico tell a typed 0 from an empty box, which the numbers next to them can't do.
    bool kcal = false;
    qint64 kcalMin = 0, kcalMax = 0;
    bool ricarico = false;
    double ricaricoValore = 0;
    Intervallo prezzo;
};

// Reads the boxes for RicercaRicette and FormulaRicette, so both act on the same values and throw
// the same errors. The first box that can't be read ends the reading, and those after it aren't
// examined. A new filter needs its box in the nessuno test as well as a reading of its own: left
// out of that test, it would be ignored whenever it is the only one set.
ValoriRicette leggiRicette(const FiltriRicette& f)
{
    ValoriRicette v;
    bool mese = false;
    for (bool m : f.mesi)
        mese = mese || m;
    // An index below 1 covers both -1 and the "all" row, so neither counts as a filter. A text box
    // holding only blanks doesn't count either.
    v.nessuno = !pieno(f.descrizione) && !pieno(f.territorio) && !pieno(f.costoDa) && !pieno(f.costoA)
                && !pieno(f.kcal) && !pieno(f.ingredienti) && !pieno(f.ricarico) && !pieno(f.prezzoVDa)
                && !pieno(f.prezzoVA) && f.categoria.indice < 1 && f.portata.indice < 1
                && f.regione.indice < 1 && f.stagione.indice < 1 && !mese && !f.vegetariana
                && !f.baseCucina && !f.basePasticceria;
    if (v.nessuno)
        return v;
    if (pieno(f.descrizione))
        v.descrizione = contiene(f.descrizione.trimmed(), QStringLiteral("txtDescrizioneR"));
    if (pieno(f.territorio))
        v.territorio = contiene(f.territorio.trimmed(), QStringLiteral("txtTerritorio"));
    // One end is enough here: "5" in the first box alone gives 5 to 9999999999, "8" in the second
    // alone gives 0 to 8. The selling price at the end goes through intervalloImporti and needs
    // both.
    if (pieno(f.costoDa) || pieno(f.costoA)) {
        v.costo.attivo = true;
        v.costo.min = pieno(f.costoDa) ? virgolaPunto(f.costoDa, QStringLiteral("txtCostoDa")) : 0;
        v.costo.max = pieno(f.costoA) ? virgolaPunto(f.costoA, QStringLiteral("txtCostoA")) : 9999999999.0;
    }
    if (pieno(f.ingredienti)) {
        // Items split at the commas, not trimmed: the blank after a comma
        // belongs to the next item; a trailing comma adds no item, an empty
        // item matches every product.
        QString lista = f.ingredienti.trimmed();
        if (!lista.endsWith(QLatin1Char(',')))
            lista += QLatin1Char(',');
        // Each round takes the text before the first comma and drops it together with that comma,
        // so the list shrinks until it is empty. Without the comma added above, indexOf would give
        // -1 for the last item, mid(0) would return the whole text and the loop wouldn't end.
        // "uova, latte" gives "*uova*" and "* latte*".
        while (!lista.isEmpty()) {
            const int virgola = int(lista.indexOf(QLatin1Char(',')));
            v.ingredienti << contiene(lista.left(virgola), QStringLiteral("txtIngrediente"));
            lista = lista.mid(virgola + 1);
        }
    }
    for (int i = 0; i < 12; ++i)
        if (f.mesi[size_t(i)])
            v.mesi << QString::fromLatin1(kMesi[i]);
    if (pieno(f.kcal)) {
        const double k = numeroRegionale(f.kcal, QStringLiteral("txtKcalR"));
        // The range is read in whole numbers: a figure past what they hold
        // ("1e19") is no number for this box.
        if (std::fabs(k) >= 1e15)
            throw ErroreFiltro(QStringLiteral("txtKcalR"), kMsgNonNumero);
        // Halves go away from zero: 250.5 becomes 251 and -2.5 becomes -3. The limit on k has to
        // be tested before this runs, since casting a double beyond the range of qint64 is
        // undefined.
        const auto arrotonda = [](double x) { return qint64(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5)); };
        v.kcal = true;
        // The figure typed is the middle of a band reaching 50 either way, with the lower end held
        // at 0: 300 gives 250 to 350, 30 gives 0 to 80.
        v.kcalMin = k - 50 <= 0 ? 0 : arrotonda(k - 50);
        v.kcalMax = arrotonda(k + 50);
    }
    if (pieno(f.ricarico)) {
        v.ricarico = true;
        v.ricaricoValore = virgolaPunto(f.ricarico, QStringLiteral("txtRicarico"));
    }
    // Given a single end, this leaves attivo false and no price term is added, but the figure has
    // still been checked.
    v.prezzo = intervalloImporti(f.prezzoVDa, f.prezzoVA, QStringLiteral("txtPrezzoVDA"), QStringLiteral("txtPrezzoVA"));
    return v;
}

// The base-recipe term: the column test without its "AND " and braces
// (column, operator, value), or an empty column for no term.
struct TermineBase {
    QString colonna, op, valore;
};

// Chooses one test from the two base boxes and the course list. With no box ticked the course must
// differ from 200. With both ticked it must equal 200, or there is no term once the list has a
// row. With one ticked, Base must equal that box's number (1 for baseCucina, 2 for
// basePasticceria) or, once the list has a row, differ from the other's. So baseCucina alone gives
// Base = 1, and with a row in the list Base <> 2.
TermineBase termineBase(const FiltriRicette& f)
{
    const bool cucina = f.baseCucina, pasticceria = f.basePasticceria;
    // Row 0, the "all" row, counts as a row here, whereas impostata() asks for an index above 0.
    const bool portata = f.portata.indice != -1;
    if (!cucina && !pasticceria)
        return {QStringLiteral("Classificazioni.Id_Portata"), QStringLiteral("<>"), kBase};
    if (cucina && pasticceria)
        return portata ? TermineBase{} : TermineBase{QStringLiteral("Classificazioni.Id_Portata"), QStringLiteral("="), kBase};
    if (cucina)
        return {QStringLiteral("Classificazioni.Base"), portata ? QStringLiteral("<>") : QStringLiteral("="),
                portata ? QStringLiteral("2") : QStringLiteral("1")};
    return {QStringLiteral("Classificazioni.Base"), portata ? QStringLiteral("<>") : QStringLiteral("="),
            portata ? QStringLiteral("1") : QStringLiteral("2")};
}

// The filtered and the unfiltered statement share this column list, so both return the same
// columns in the same order. The closing blank is needed because FROM is appended directly.
const QString kSelectRicette = QStringLiteral(
    "SELECT Ricette.Id_Ricetta, Ricette.Descrizione, Ricette.PrezzoV, Classificazioni.Id_Portata, "
    "Classificazioni.Base ");
const QString kOrdineRicette = QStringLiteral("ORDER BY Classificazioni.Id_Portata, Ricette.Descrizione;");
// Not a base recipe: a recipe without a classification row (older data,
// other kitchens' packages) is none, and the search still finds it.
const QString kNonBase = QStringLiteral("(Classificazioni.Id_Portata <> '200' OR Classificazioni.Id_Portata IS NULL)");

// ---- products

struct ValoriProdotti {
    bool nessuno = true;
    QString descrizione;
    QVariant scortaMinima, giacenza, ricarico;  // null when not set
    Intervallo costo, prezzo;
};

// Does for RicercaProdotti and FormulaProdotti what leggiRicette does for the recipes. Both ranges
// need their two ends: a lone cost figure clears nessuno but adds no term, and the products come
// back as if unfiltered.
ValoriProdotti leggiProdotti(const FiltriProdotti& f)
{
    ValoriProdotti v;
    // The upper end of the selling price takes no part in the test.
    v.nessuno = !pieno(f.descrizione) && f.tipo.indice < 1 && f.sottotipo.indice < 1 && f.fornitore.indice < 1
                && !pieno(f.codiceBarre) && !pieno(f.scortaMinima) && !pieno(f.giacenza) && !pieno(f.costoDa)
                && !pieno(f.costoA) && !pieno(f.ricarico) && !pieno(f.prezzoVDa) && !f.congelato
                && !f.deperibile;
    // Checked ahead of the early return, with the result thrown away. This box doesn't clear
    // nessuno, so a wrong figure standing in it alone would otherwise pass unseen.
    if (pieno(f.prezzoVA))
        importo(f.prezzoVA, QStringLiteral("Text1_6"));
    if (v.nessuno)
        return v;
    if (pieno(f.descrizione))
        v.descrizione = contiene(f.descrizione.trimmed(), QStringLiteral("txtDescrizione"));
    if (pieno(f.scortaMinima))
        v.scortaMinima = numeroRegionale(f.scortaMinima, QStringLiteral("Text1_0"));
    if (pieno(f.giacenza))
        v.giacenza = numeroRegionale(f.giacenza, QStringLiteral("Text1_1"));
    v.costo = intervalloImporti(f.costoDa, f.costoA, QStringLiteral("Text1_2"), QStringLiteral("Text1_3"));
    if (pieno(f.ricarico))
        v.ricarico = numeroRegionale(f.ricarico, QStringLiteral("Text1_4"));
    v.prezzo = intervalloImporti(f.prezzoVDa, f.prezzoVA, QStringLiteral("Text1_5"), QStringLiteral("Text1_6"));
    return v;
}

// Ends with a WHERE already open, so RicercaProdotti can add each filter as "AND ..." or go
// straight to ORDER BY. The inner join leaves out a product whose type and subtype pair has no
// row, while the left joins keep one that has no extension row or no supplier.
const QString kProdottiTesta = QStringLiteral(
    "SELECT Prodotti.*, T_SottoTipoProdotto.PrezzoIntero "
    "FROM ((Prodotti INNER JOIN T_SottoTipoProdotto "
    "ON (Prodotti.Id_Tipo = T_SottoTipoProdotto.Id_Tipo) "
    "AND (Prodotti.Id_SottoTipo = T_SottoTipoProdotto.Id_SottoTipo)) "
    "LEFT JOIN PRODOTTI_EXT ON Prodotti.Id_Prodotto = PRODOTTI_EXT.ext_Id_Prodotto) "
    "LEFT JOIN FORNITORI ON PRODOTTI_EXT.ext_CodFornitore = FORNITORI.Codice "
    "WHERE Prodotti.Id_Tipo <> '300' ");

// Two ends of an amount range (menus, quotes): either end sets it, an empty
// end is 0 or 9999999999.
bool intervallo(const QString& da, const QString& a, const QString& ctrlDa, const QString& ctrlA,
                double* min, double* max)
{
    // On false, min and max are left untouched, so the callers set them beforehand. "10" in the
    // first box alone gives 10 to 9999999999. Figures are read by virgolaPunto, so "1.234,50" is
    // refused here, unlike in intervalloImporti.
    if (!pieno(da) && !pieno(a))
        return false;
    *min = pieno(da) ? virgolaPunto(da, ctrlDa) : 0;
    *max = pieno(a) ? virgolaPunto(a, ctrlA) : 9999999999.0;
    return true;
}

// Terms joined by AND after a head that ends with "WHERE ".
QString unisci(const QStringList& termini)
{
    // An empty list gives an empty text, which would leave WHERE with nothing behind it, so a
    // caller has to hold at least one term before it comes here.
    return termini.join(QStringLiteral(" AND "));
}

} // namespace

// Writes a number for a formula with a decimal point and no exponent, whatever the regional
// settings. Whole values below 9.0e15 go out as integers, so 12.0 gives "12". Others get ten
// decimals that are then cut back: 12.5 becomes "12.5000000000" and ends as "12.5". A positive
// value too small for ten decimals gives "0", and so does an infinity or a NaN.
QString NumeroFormula(double valore)
{
    if (!std::isfinite(valore))
        return QStringLiteral("0");
    if (valore == std::trunc(valore) && std::fabs(valore) < 9.0e15)
        return QString::number(qint64(valore));
    QString s = QString::number(valore, 'f', 10);
    // The text has ten decimals at this point, so the loop stops at the decimal point at the
    // latest and can't eat the zeros of a whole part such as 100.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// ---------------------------------------------------------------- recipes

Query RicercaRicette(const FiltriRicette& f)
{
    Query q;
    q.entita = QStringLiteral("R");
    // Reading comes first, so a wrong box throws before any text is built.
    const ValoriRicette v = leggiRicette(f);
    if (v.nessuno) {
        // The ingredient lines aren't joined here, so a recipe without lines is listed too. Once a
        // filter is set, the inner joins further down ask for at least one line whose product
        // exists.
        q.sql = kSelectRicette
                + QStringLiteral("FROM Ricette LEFT JOIN (Classificazioni LEFT JOIN T_Portate ON "
                                 "Classificazioni.Id_Portata = T_Portate.Id_Portata) ON Ricette.Id_Ricetta = "
                                 "Classificazioni.Id_Ricetta WHERE ") + kNonBase + u' '
                + kOrdineRicette;
        return q;
    }
    // The test on Id_Ricetta opens the WHERE, so each filter can add its own "AND ..." without
    // knowing whether it is the first.
    QString s = kSelectRicette
                + QStringLiteral("FROM ((Ricette LEFT JOIN Classificazioni ON Ricette.Id_Ricetta = "
                                 "Classificazioni.Id_Ricetta) INNER JOIN Ingredienti ON Ricette.Id_Ricetta = "
                                 "Ingredienti.Id_Ricetta) INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = "
                                 "Prodotti.Id_Prodotto WHERE Ricette.Id_Ricetta > 0 ");
    // p is q.parametri itself, and its values meet the question marks by position. Each step below
    // therefore adds its term and its value together, joined by the comma operator so that one if
    // governs both. Moving one without the other would shift the values that follow.
    QVariantList& p = q.parametri;
    if (!v.descrizione.isEmpty())
        s += QStringLiteral("AND Ricette.Descrizione LIKE ? "), p << v.descrizione;
    if (!v.territorio.isEmpty())
        s += QStringLiteral("AND Classificazioni.Localita LIKE ? "), p << v.territorio;
    if (v.costo.attivo)
        s += QStringLiteral("AND (Ricette.CostoPorzione >= ? AND Ricette.CostoPorzione <= ?) "),
            p << v.costo.min << v.costo.max;
    if (!v.ingredienti.isEmpty()) {
        // One matching product is enough. The brackets hold the ORs together, because AND binds
        // tighter: two items give "AND (Prodotti.Descrizione LIKE ? OR Prodotti.Descrizione LIKE
        // ?)".
        QStringList o;
        for (const QString& i : v.ingredienti)
            o << QStringLiteral("Prodotti.Descrizione LIKE ?"), p << i;
        s += QStringLiteral("AND (") + o.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    }
    // A column can't be a parameter, so its name comes from this fixed table and only the code is
    // bound. FormulaRicette holds the same pairs, and the two have to stay alike for list and
    // print to agree.
    const std::pair<const Scelta*, const char*> liste[] = {
        {&f.categoria, "Id_Categoria"}, {&f.portata, "Id_Portata"},
        {&f.regione, "Id_Regione"}, {&f.stagione, "Id_Stagione"}};
    for (const auto& [scelta, colonna] : liste)
        if (scelta->impostata())
            s += QStringLiteral("AND Classificazioni.%1 = ? ").arg(QLatin1String(colonna)), p << scelta->codice;
    if (!v.mesi.isEmpty()) {
        // A recipe fits when at least one of the ticked months is True for it; months left
        // unticked aren't tested.
        QStringList o;
        for (const QString& m : v.mesi)
            o << QStringLiteral("Classificazioni.%1 = True").arg(m);
        s += QStringLiteral("AND (") + o.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    }
    if (f.vegetariana)
        s += QStringLiteral("AND Classificazioni.Vegetariano = True ");
    const TermineBase b = termineBase(f);
    // An empty column means no term. The test for a course other than 200 is replaced by kNonBase,
    // because a plain <> isn't true for a null course and would drop the recipes without a
    // classification row.
    if (b.colonna.isEmpty())
        ;
    else if (b.op == QLatin1String("<>") && b.valore == kBase)
        s += QStringLiteral("AND ") + kNonBase + u' ';
    else
        s += QStringLiteral("AND %1 %2 '%3' ").arg(b.colonna, b.op, b.valore);
    if (v.kcal)
        s += QStringLiteral("AND (Ricette.KiloCalorie >= ? AND Ricette.KiloCalorie <= ?) "),
            p << v.kcalMin << v.kcalMax;
    if (v.ricarico)
        s += QStringLiteral("AND Ricette.Ricarico = ? "), p << v.ricaricoValore;
    if (v.prezzo.attivo)
        s += QStringLiteral("AND (Ricette.PrezzoV >= ? AND Ricette.PrezzoV <= ?) "), p << v.prezzo.min << v.prezzo.max;
    q.sql = s + kOrdineRicette;
    return q;
}

// Says as a formula what RicercaRicette says in SQL, with fields in braces and values written into
// the text. It reads the boxes through the same leggiRicette and throws the same errors. A filter
// added to one of the two builders has to be added to the other.
QString FormulaRicette(const FiltriRicette& f)
{
    const ValoriRicette v = leggiRicette(f);
    if (v.nessuno)
        return QStringLiteral("{Classificazioni.Id_Portata} <> '200'");
    // The list reads a recipe through its ingredient lines and their
    // products: the print, whose template left-joins them, leaves out a
    // recipe without lines (or with only lines of products gone) too.
    QString s = QStringLiteral("{Ricette.Id_Ricetta} > 0 AND {Prodotti.Id_Prodotto} > 0 ");
    // LowerCase on both sides makes the comparison blind to case. The finished term is joined to s
    // with + and doesn't pass through arg again, so a "%1" typed in a box stays plain text.
    const auto like = [](const QString& campo, const QString& modello) {
        return QStringLiteral("LowerCase({%1}) LIKE LowerCase(%2)").arg(campo, testoFormula(modello));
    };
    if (!v.descrizione.isEmpty())
        s += QStringLiteral("AND ") + like(QStringLiteral("Ricette.Descrizione"), v.descrizione) + u' ';
    if (!v.territorio.isEmpty())
        s += QStringLiteral("AND ") + like(QStringLiteral("Classificazioni.Localita"), v.territorio) + u' ';
    // An end left empty still appears in the formula, as 0 or as 9999999999, because leggiRicette
    // has already filled it in.
    if (v.costo.attivo)
        s += QStringLiteral("AND ({Ricette.CostoPorzione} >= %1 AND {Ricette.CostoPorzione} <= %2) ")
                 .arg(NumeroFormula(v.costo.min), NumeroFormula(v.costo.max));
    if (!v.ingredienti.isEmpty()) {
        QStringList o;
        for (const QString& i : v.ingredienti)
            o << like(QStringLiteral("Prodotti.Descrizione"), i);
        s += QStringLiteral("AND (") + o.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    }
    // The codes are quoted as texts, in line with the text values RicercaRicette binds for these
    // four columns.
    const std::pair<const Scelta*, const char*> liste[] = {
        {&f.categoria, "Id_Categoria"}, {&f.portata, "Id_Portata"},
        {&f.regione, "Id_Regione"}, {&f.stagione, "Id_Stagione"}};
    for (const auto& [scelta, colonna] : liste)
        if (scelta->impostata())
            s += QStringLiteral("AND {Classificazioni.%1} = %2 ")
                     .arg(QLatin1String(colonna), testoFormula(scelta->codice));
    if (!v.mesi.isEmpty()) {
        QStringList o;
        for (const QString& m : v.mesi)
            o << QStringLiteral("{Classificazioni.%1} = True").arg(m);
        s += QStringLiteral("AND (") + o.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    }
    if (f.vegetariana)
        s += QStringLiteral("AND {Classificazioni.Vegetariano} = True ");
    // The three parts are fixed texts from termineBase and not typed ones, so they go in without
    // ApiciSql.
    const TermineBase b = termineBase(f);
    if (!b.colonna.isEmpty())
        s += QStringLiteral("AND {%1} %2 '%3' ").arg(b.colonna, b.op, b.valore);
    // kcalMin and kcalMax are whole numbers already and don't need NumeroFormula.
    if (v.kcal)
        s += QStringLiteral("AND ({Ricette.KiloCalorie} >= %1 AND {Ricette.KiloCalorie} <= %2) ")
                 .arg(v.kcalMin).arg(v.kcalMax);
    if (v.ricarico)
        s += QStringLiteral("AND {Ricette.Ricarico} = %1 ").arg(NumeroFormula(v.ricaricoValore));
    if (v.prezzo.attivo)
        s += QStringLiteral("AND ({Ricette.PrezzoV} >= %1 AND {Ricette.PrezzoV} <= %2) ")
                 .arg(NumeroFormula(v.prezzo.min), NumeroFormula(v.prezzo.max));
    return s;
}

// ---------------------------------------------------------------- products

Query RicercaProdotti(const FiltriProdotti& f)
{
    Query q;
    q.entita = QStringLiteral("P");
    const ValoriProdotti v = leggiProdotti(f);
    if (v.nessuno) {
        q.sql = kProdottiTesta
                + QStringLiteral("ORDER BY Prodotti.Id_Tipo, Prodotti.Id_SottoTipo, Prodotti.Descrizione ");
        return q;
    }
    // The head brings its own first condition, so no extra opening test is needed; as with the
    // recipes, p has to grow in the order of the question marks.
    QString s = kProdottiTesta;
    QVariantList& p = q.parametri;
    if (!v.descrizione.isEmpty())
        s += QStringLiteral("AND Prodotti.Descrizione LIKE ? "), p << v.descrizione;
    if (f.tipo.impostata())
        s += QStringLiteral("AND Prodotti.Id_Tipo = ? "), p << f.tipo.codice;
    if (f.sottotipo.impostata())
        s += QStringLiteral("AND Prodotti.Id_SottoTipo = ? "), p << f.sottotipo.codice;
    // The supplier code goes through codiceNumero, while the type and subtype codes above are
    // bound as texts. FormulaProdotti makes the same distinction with codiceNumeroFormula and
    // testoFormula.
    if (f.fornitore.impostata())
        s += QStringLiteral("AND PRODOTTI_EXT.ext_CodFornitore = ? "), p << codiceNumero(f.fornitore.codice);
    if (pieno(f.codiceBarre))
        s += QStringLiteral("AND PRODOTTI_EXT.ext_CodiceBarre = ? "), p << f.codiceBarre.trimmed();
    // A null variant stands for an empty box. A typed 0 isn't null, so it does add a term and asks
    // for rows holding exactly 0.
    if (!v.scortaMinima.isNull())
        s += QStringLiteral("AND PRODOTTI_EXT.ext_QuantitaScM = ? "), p << v.scortaMinima;
    if (!v.giacenza.isNull())
        s += QStringLiteral("AND PRODOTTI_EXT.ext_Giacenza = ? "), p << v.giacenza;
    if (v.costo.attivo)
        s += QStringLiteral("AND (Prodotti.Prezzo >= ? AND Prodotti.Prezzo <= ?) "), p << v.costo.min << v.costo.max;
    // An unticked box adds no term; it doesn't ask for False.
    if (f.congelato)
        s += QStringLiteral("AND Prodotti.Congelato = True ");
    if (f.deperibile)
        s += QStringLiteral("AND PRODOTTI_EXT.ext_Deperibile = True ");
    if (!v.ricarico.isNull())
        s += QStringLiteral("AND Prodotti.Ricarico = ? "), p << v.ricarico;
    if (v.prezzo.attivo)
        s += QStringLiteral("AND (Prodotti.PrezzoV >= ? AND Prodotti.PrezzoV <= ?) "),
            p << v.prezzo.min << v.prezzo.max;
    q.sql = s + QStringLiteral("ORDER BY Prodotti.Id_Tipo, Prodotti.Id_SottoTipo, Prodotti.Descrizione");
    return q;
}

// Gives the print the same selection as RicercaProdotti, from the same leggiProdotti values and
// with its terms in the same order, which makes the two easy to compare. A change to a filter
// belongs in both.
QString FormulaProdotti(const FiltriProdotti& f)
{
    const ValoriProdotti v = leggiProdotti(f);
    // The list reads a product through its type and subtype pair: the
    // print, whose template left-joins it, leaves out a product whose pair
    // has no row too.
    if (v.nessuno)
        return QStringLiteral("{Prodotti.Id_Tipo} <> '300' AND {T_SottoTipoProdotto.Id_Tipo} <> ''");
    QString s = QStringLiteral("{Prodotti.Id_Tipo} <> '300' AND {T_SottoTipoProdotto.Id_Tipo} <> '' ");
    if (!v.descrizione.isEmpty())
        s += QStringLiteral("AND LowerCase({Prodotti.Descrizione}) LIKE LowerCase(%1) ")
                 .arg(testoFormula(v.descrizione));
    if (f.tipo.impostata())
        s += QStringLiteral("AND {Prodotti.Id_Tipo} = %1 ").arg(testoFormula(f.tipo.codice));
    if (f.sottotipo.impostata())
        s += QStringLiteral("AND {Prodotti.Id_SottoTipo} = %1 ").arg(testoFormula(f.sottotipo.codice));
    if (f.fornitore.impostata())
        s += QStringLiteral("AND {PRODOTTI_EXT.ext_CodFornitore} = %1 ").arg(codiceNumeroFormula(f.fornitore.codice));
    if (pieno(f.codiceBarre))
        s += QStringLiteral("AND {PRODOTTI_EXT.ext_CodiceBarre} = %1 ").arg(testoFormula(f.codiceBarre.trimmed()));
    if (!v.scortaMinima.isNull())
        s += QStringLiteral("AND {PRODOTTI_EXT.ext_QuantitaScM} = %1 ").arg(NumeroFormula(v.scortaMinima.toDouble()));
    if (!v.giacenza.isNull())
        s += QStringLiteral("AND {PRODOTTI_EXT.ext_Giacenza} = %1 ").arg(NumeroFormula(v.giacenza.toDouble()));
    if (v.costo.attivo)
        s += QStringLiteral("AND ({Prodotti.Prezzo} >= %1 AND {Prodotti.Prezzo} <= %2) ")
                 .arg(NumeroFormula(v.costo.min), NumeroFormula(v.costo.max));
    if (f.congelato)
        s += QStringLiteral("AND {Prodotti.Congelato} = True ");
    if (f.deperibile)
        s += QStringLiteral("AND {PRODOTTI_EXT.ext_Deperibile} = True ");
    if (!v.ricarico.isNull())
        s += QStringLiteral("AND {Prodotti.Ricarico} = %1 ").arg(NumeroFormula(v.ricarico.toDouble()));
    if (v.prezzo.attivo)
        s += QStringLiteral("AND ({Prodotti.PrezzoV} >= %1 AND {Prodotti.PrezzoV} <= %2) ")
                 .arg(NumeroFormula(v.prezzo.min), NumeroFormula(v.prezzo.max));
    return s;
}

// Finds a product's id from its description by way of Movimenti, so a product without a row there
// gives 0, and so does a key from which NumeroChiave gets no number. When several rows match, the
// first one read counts, and no order is set. The callers bind the result even when it is 0: the
// product term stays in the statement and the choice isn't silently dropped.
qint64 GetIdProdotto(const QString& descrizione, dao::Database db)
{
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Movimenti.M_Id_Prodotto FROM Prodotti INNER JOIN Movimenti ON "
                       "Prodotti.Id_Prodotto = Movimenti.M_Id_Prodotto WHERE Prodotti.Descrizione = ?"),
        {descrizione.trimmed()}, dao::dbOpenSnapshot);
    qint64 id = 0;
    // A field can be read only on a current record, hence the test for an empty result first.
    if (!rs.Eof())
        id = NumeroChiave(rs.Fields(0).Value()).value_or(0);
    rs.Close();
    return id;
}

// ---------------------------------------------------------------- the other archives

// A menu without a type, or with one the type table lacks.
const QString kMenuSenzaTipo = QStringLiteral(
    "(Menu.Id_TipoMenu IS NULL OR Menu.Id_TipoMenu NOT IN "
    "(SELECT Id_TipoMenu FROM T_TipoMenu WHERE Id_TipoMenu IS NOT NULL))");

Query RicercaMenu(const FiltriMenu& f)
{
    Query q;
    q.entita = QStringLiteral("M");
    if (!pieno(f.descrizione) && !pieno(f.coperti) && !pieno(f.costoDa) && !pieno(f.costoA) && f.tipo.indice < 1) {
        // The first half starts from the types, so a type without menus still gives a row, with
        // null menu columns. The second half adds the menus that no type claims, marked 1 in the
        // fifth column. The ORDER BY goes by position: the mark, then the type, then the
        // description, which puts the menus without a type last. Tipo comes from the type table in
        // the first half, so it is filled even where the menu columns are null.
        q.sql = QStringLiteral(
            "SELECT Menu.Id_menu, Menu.Descrizione, Menu.CostoMenu, Menu.Id_TipoMenu, 0 AS SenzaTipo, "
            "T_TipoMenu.Id_TipoMenu AS Tipo "
            "FROM T_TipoMenu LEFT JOIN Menu ON T_TipoMenu.Id_TipoMenu = menu.Id_TipoMenu "
            "UNION ALL SELECT Menu.Id_Menu, Menu.Descrizione, Menu.CostoMenu, Menu.Id_TipoMenu, 1, Menu.Id_TipoMenu "
            "FROM Menu WHERE ") + kMenuSenzaTipo + QStringLiteral(" ORDER BY 5, 6, 2;");
        return q;
    }
    // The left join starts from Menu here, so menus without a known type can be found but types
    // without menus no longer appear. This statement has only the first four columns of the one
    // above.
    QString s = QStringLiteral(
        "SELECT Menu.Id_Menu, Menu.Descrizione, Menu.CostoMenu, Menu.Id_TipoMenu "
        "FROM Menu LEFT JOIN T_TipoMenu ON T_TipoMenu.Id_TipoMenu = Menu.Id_TipoMenu "
        "WHERE Menu.Id_Menu > 0 ");
    QVariantList& p = q.parametri;
    if (pieno(f.descrizione))
        s += QStringLiteral("AND Menu.Descrizione LIKE ? "),
            p << contiene(f.descrizione.trimmed(), QStringLiteral("TxtDescrizioneM"));
    if (f.tipo.impostata())
        s += QStringLiteral("AND Menu.Id_TipoMenu = ? "), p << f.tipo.codice;
    // Through intero a figure such as "12,5" is refused rather than rounded.
    if (pieno(f.coperti))
        s += QStringLiteral("AND Menu.Coperti = ? "), p << intero(f.coperti, QStringLiteral("TxtCoperti"));
    double min = 0, max = 0;
    if (intervallo(f.costoDa, f.costoA, QStringLiteral("TxtCostoCopDa"), QStringLiteral("TxtCostoCopA"), &min, &max))
        s += QStringLiteral("AND (Menu.CostoCoperto >= ? AND Menu.CostoCoperto <= ?) "), p << min << max;
    q.sql = s + QStringLiteral("ORDER BY Menu.Id_Menu, Menu.Descrizione;");
    return q;
}

Query RicercaPreventivi(const FiltriPreventivi& f)
{
    Query q;
    q.entita = QStringLiteral("PR");
    // Both branches start from this text, so the columns are the same with and without filters.
    const QString select = QStringLiteral(
        "SELECT Preventivi.Id_Preventivo, Preventivi.Descrizione, Preventivi.CostoCoperto ");
    if (!pieno(f.descrizione) && !pieno(f.prezzoDa) && !pieno(f.prezzoA) && f.tipo.indice < 1 && !f.accettato) {
        q.sql = select + QStringLiteral("FROM Preventivi ORDER BY Preventivi.Id_Preventivo, Preventivi.Descrizione;");
        return q;
    }
    QString s = select;
    // Menu is joined only when a type is chosen, because the inner joins would drop quotes whose
    // menu or menu type has no row. The same condition guards the Menu.Id_TipoMenu term below, and
    // the two have to change together, or that term would name a table missing from FROM.
    if (f.tipo.impostata())
        s += QStringLiteral("FROM (Preventivi INNER JOIN Menu ON Menu.Id_Menu = Preventivi.Id_Menu) "
                            "INNER JOIN T_TipoMenu ON T_TipoMenu.Id_TipoMenu = Menu.Id_TipoMenu ");
    else
        s += QStringLiteral("FROM Preventivi ");
    s += QStringLiteral("WHERE Preventivi.Id_Preventivo > 0 ");
    QVariantList& p = q.parametri;
    if (pieno(f.descrizione))
        s += QStringLiteral("AND Preventivi.Descrizione LIKE ? "),
            p << contiene(f.descrizione.trimmed(), QStringLiteral("TxtDescrizioneP"));
    double min = 0, max = 0;
    if (intervallo(f.prezzoDa, f.prezzoA, QStringLiteral("TxtPrezzoCopDa"), QStringLiteral("TxtPrezzoCopA"), &min, &max))
        s += QStringLiteral("AND Preventivi.CostoCoperto >= ? AND Preventivi.CostoCoperto <= ? "), p << min << max;
    if (f.tipo.impostata())
        s += QStringLiteral("AND Menu.Id_TipoMenu = ? "), p << f.tipo.codice;
    // Left unticked, this lists quotes whatever their Accettazione.
    if (f.accettato)
        s += QStringLiteral("AND Preventivi.Accettazione = True ");
    q.sql = s + QStringLiteral("ORDER BY Preventivi.Id_Preventivo, Preventivi.Descrizione;");
    return q;
}

Query RicercaFornitori(const FiltriFornitori& f)
{
    Query q;
    q.entita = QStringLiteral("F");
    // The same five boxes are looked at again below, so past this point t receives at least one
    // term. A new box has to be added in both places.
    if (!pieno(f.descrizione) && !pieno(f.codice) && !pieno(f.localita) && !pieno(f.partitaIva) && !pieno(f.persona)) {
        q.sql = QStringLiteral("SELECT * FROM Fornitori ");
        return q;
    }
    // Terms wait in t until unisci joins them, so t and p must grow in the same order. codice and
    // partitaIva are compared whole, while the other three boxes look for their text anywhere in
    // the column.
    QStringList t;
    QVariantList& p = q.parametri;
    if (pieno(f.descrizione))
        t << QStringLiteral("Fornitori.Descrizione LIKE ?"), p << contiene(f.descrizione.trimmed(), QStringLiteral("txtDesc"));
    if (pieno(f.codice))
        t << QStringLiteral("Fornitori.Codice = ?"), p << intero(f.codice, QStringLiteral("txtCodice"));
    if (pieno(f.localita))
        t << QStringLiteral("Fornitori.Localita LIKE ?"), p << contiene(f.localita.trimmed(), QStringLiteral("txtLocalita"));
    if (pieno(f.partitaIva))
        t << QStringLiteral("Fornitori.PIvaCodFiscale = ?"), p << f.partitaIva.trimmed();
    if (pieno(f.persona))
        t << QStringLiteral("Fornitori.Persona LIKE ?"), p << contiene(f.persona.trimmed(), QStringLiteral("txtPersona"));
    q.sql = QStringLiteral("SELECT * FROM Fornitori WHERE ") + unisci(t)
            + QStringLiteral(" ORDER BY Fornitori.Codice, Fornitori.Descrizione;");
    return q;
}

// Receipts and issues are both rows of Carico, told apart by CS. scarico picks the CS value, the
// table behind the third column (T_Responsabile for issues, Fornitori for receipts) and which of
// the two matching list filters applies, while the columns keep their positions. db is used only
// when a product is chosen.
Query RicercaMovimenti(const FiltriMovimenti& f, dao::Database db)
{
    Query q;
    const bool scarico = f.scarico;
    q.entita = scarico ? QStringLiteral("S") : QStringLiteral("C");
    // testa opens three brackets and closes the first; this part closes the other two, since
    // Access SQL wants its joins nested this way. The inner joins leave out a document without
    // lines.
    const QString join = QStringLiteral(
        " LEFT JOIN T_Documenti ON Carico.CodDocumento = T_Documenti.Codice) "
        " INNER JOIN MOVIMENTI ON Carico.Id_Carico = MOVIMENTI.M_Id_Carico) "
        " INNER JOIN Prodotti ON MOVIMENTI.M_Id_Prodotto = Prodotti.Id_Prodotto ");
    const QString testa = scarico
        ? QStringLiteral(" SELECT DISTINCT Carico.NrDocumento, Carico.DataCarico, T_Responsabile.Descrizione, "
                         "T_Documenti.Descrizione, Carico.Id_Carico  FROM (((Carico LEFT JOIN T_Responsabile ON "
                         "Carico.CodResponsabile = T_Responsabile.Codice) ") + join
        : QStringLiteral(" SELECT DISTINCT Carico.NrDocumento, Carico.DataCarico, Fornitori.Descrizione, "
                         "T_Documenti.Descrizione, Carico.Id_Carico  FROM (((Carico LEFT JOIN Fornitori ON "
                         "Carico.CodFornitore = Fornitori.Codice) ") + join;
    // Each document once however many of its lines match: the document's
    // id is among the columns, so DISTINCT keeps one row a document.
    const QString ordine = QStringLiteral(" ORDER BY Carico.NrDocumento, Carico.DataCarico ");
    // The CS term is in t from the start, so unisci has something to join and the filters only
    // narrow the chosen side.
    QStringList t{scarico ? QStringLiteral("Carico.CS = 'S'") : QStringLiteral("Carico.CS = 'C'")};
    // The product index is compared with 0 and not with 1: in this list entry 0 counts as a chosen
    // product, not as an "all" row.
    if (!pieno(f.numero) && !pieno(f.data) && f.prodottoIndice < 0 && f.tipoDocumento.indice < 1
        && f.responsabile.indice < 1 && f.fornitore.indice < 1) {
        q.sql = testa + QStringLiteral(" WHERE ") + t.first() + ordine;
        return q;
    }
    QVariantList& p = q.parametri;
    if (pieno(f.numero))
        t << QStringLiteral("Carico.NrDocumento = ?"), p << f.numero.trimmed();
    // A QDate is bound and not the typed text, so the comparison doesn't hang on how the date is
    // written.
    if (pieno(f.data))
        t << QStringLiteral("Carico.DataCarico = ?"), p << data(f.data, QStringLiteral("Data"));
    if (f.prodottoIndice >= 0)
        t << QStringLiteral("Movimenti.M_Id_Prodotto = ?"), p << GetIdProdotto(f.prodotto, db);
    if (f.tipoDocumento.impostata())
        t << QStringLiteral("Carico.CodDocumento = ?"), p << codiceNumero(f.tipoDocumento.codice);
    // Each side uses only its own list. A supplier chosen while scarico is true gets past the test
    // for no filters but adds no term.
    if (!scarico && f.fornitore.impostata())
        t << QStringLiteral("Carico.CodFornitore = ?"), p << codiceNumero(f.fornitore.codice);
    if (scarico && f.responsabile.impostata())
        t << QStringLiteral("Carico.CodResponsabile = ?"), p << codiceNumero(f.responsabile.codice);
    q.sql = testa + QStringLiteral(" WHERE ") + unisci(t) + ordine;
    return q;
}

Query RicercaRettifiche(const FiltriRettifiche& f, dao::Database db)
{
    Query q;
    q.entita = QStringLiteral("RET");
    // A date box of blanks is an empty box: no term and no filter.
    if (!pieno(f.numero) && !pieno(f.data) && f.responsabile.indice < 1 && f.prodottoIndice < 0) {
        // RettificaMov isn't joined here, so an adjustment without lines is listed too. The
        // filtered statement asks for at least one line whose product exists.
        q.sql = QStringLiteral(
            " SELECT Rettifica.NrRettifica, Rettifica.DataRettifica, T_Responsabile.Descrizione, "
            "Rettifica.Id_Rettifica FROM Rettifica INNER JOIN T_Responsabile ON Rettifica.CodResponsabile = "
            "T_Responsabile.Codice ORDER BY Rettifica.NrRettifica, Rettifica.DataRettifica");
        return q;
    }
    QStringList t;
    QVariantList& p = q.parametri;
    if (pieno(f.numero))
        t << QStringLiteral("Rettifica.NrRettifica = ?"), p << f.numero.trimmed();
    if (pieno(f.data))
        t << QStringLiteral("Rettifica.DataRettifica = ?"), p << data(f.data, QStringLiteral("txtDataR"));
    // The product is a property of the lines and not of the adjustment, which is why the filtered
    // statement joins RettificaMov.
    if (f.prodottoIndice >= 0)
        t << QStringLiteral("RettificaMov.R_Id_Prodotto = ?"), p << GetIdProdotto(f.prodotto, db);
    if (f.responsabile.impostata())
        t << QStringLiteral("Rettifica.CodResponsabile = ?"), p << codiceNumero(f.responsabile.codice);
    if (t.isEmpty())
        t << QStringLiteral("Rettifica.Id_Rettifica > 0");   // the all row of a list alone
    // The join gives one row for each line, so without DISTINCT an adjustment with three lines
    // could come back three times.
    q.sql = QStringLiteral(
                "SELECT DISTINCT Rettifica.Id_Rettifica, Rettifica.NrRettifica, Rettifica.DataRettifica, "
                "T_Responsabile.Descrizione FROM ((Rettifica INNER JOIN T_Responsabile ON "
                "Rettifica.CodResponsabile = T_Responsabile.Codice) INNER JOIN RettificaMov ON "
                "Rettifica.Id_Rettifica = RettificaMov.R_Id_Rettifica) INNER JOIN Prodotti ON "
                "RettificaMov.R_Id_Prodotto = Prodotti.Id_Prodotto WHERE ")
            + unisci(t) + QStringLiteral(" ORDER BY Rettifica.NrRettifica, Rettifica.DataRettifica ");
    return q;
}

Query RicercaRubrica(const FiltriRubrica& f)
{
    Query q;
    q.entita = QStringLiteral("RUB");
    // campi and controlli run in parallel, nine entries each in the same order; an entry added to
    // one needs its partner at the same place in the other, or an error would name the wrong
    // control. The brackets round E-Mail belong to the SQL name, because of its hyphen.
    const std::pair<const QString*, const char*> campi[] = {
        {&f.ragioneSociale, "RagioneSociale"}, {&f.cognome, "Cognome"}, {&f.nome, "Nome"},
        {&f.localita, "Localita"}, {&f.telefono, "TelefonoCasa"}, {&f.cellulare, "Cellulare"},
        {&f.email, "[E-Mail]"}, {&f.partitaIva, "PartitaIva"}, {&f.codiceFiscale, "CodiceFiscale"}};
    const char* const controlli[] = {"txtRagSoc", "txtCognome", "txtNome", "txtLocRubrica", "txtTelefono",
                                     "txtCellulare", "txtEmail", "txtPIVA", "txtCodiceFiscale"};
    QStringList t;
    int i = 0;
    for (const auto& [testo, colonna] : campi) {
        if (pieno(*testo)) {
            t << QStringLiteral("Rubrica.%1 LIKE ?").arg(QLatin1String(colonna));
            q.parametri << contiene(testo->trimmed(), QLatin1String(controlli[i]));
        }
        // Empty boxes are counted too. Inside the if, i would fall behind campi: with only the
        // email box filled it has to reach 6 to name txtEmail.
        ++i;
    }
    // The gathered terms themselves show whether a filter was set, so there is no separate test of
    // the boxes to keep in step.
    if (t.isEmpty()) {
        q.sql = QStringLiteral("SELECT * FROM Rubrica ");
        return q;
    }
    q.sql = QStringLiteral("SELECT * FROM Rubrica WHERE ") + unisci(t)
            + QStringLiteral(" ORDER BY Rubrica.RagioneSociale, Rubrica.Cognome, Rubrica.Nome");
    return q;
}

} // namespace search
