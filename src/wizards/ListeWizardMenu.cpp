/*
 * Fills the lists of the menu wizard from one constant table, where each row holds a course's
 * query filters, arrow indexes and section code. A loader turns query rows into fixed-column
 * strings, and those strings are the only record of a candidate: the duplicate checks cut them
 * back into kind and id before comparing. ElementoCandidato and LeggiCandidato must therefore
 * agree on the same column positions. No state is kept between calls; the chosen lists are handed
 * in by the caller.
 */
#include "wizards/ListeWizardMenu.h"

#include "menus/ModelloMenu.h"
#include "services/Funzioni.h"

#include <QHash>
#include <QLocale>

namespace wizards {

namespace {
// Recipes: those of the page's courses with at least one ingredient line
// naming an existing product, never a base recipe, each once.
const char* const kRicetteTesta =
    "SELECT DISTINCT Ricette.Id_Ricetta, Ricette.Descrizione, Classificazioni.Id_Portata "
    "FROM ((Ricette INNER JOIN Classificazioni ON Ricette.Id_Ricetta = Classificazioni.Id_Ricetta) "
    "INNER JOIN Ingredienti ON Ricette.Id_Ricetta = Ingredienti.Id_Ricetta) "
    "INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto ";
const char* const kRicetteCoda =
    "AND Classificazioni.Id_Portata <> '200' ORDER BY Classificazioni.Id_Portata, Ricette.Descrizione";
// Products whose type and sub-type pair exists; the filter ends with the
// order by description. The stock extension takes no part: joining it could
// only repeat a product.
const char* const kProdottiTesta =
    "SELECT Prodotti.Id_Prodotto, Prodotti.Descrizione "
    "FROM Prodotti INNER JOIN T_SottoTipoProdotto ON "
    "(Prodotti.Id_SottoTipo = T_SottoTipoProdotto.Id_SottoTipo) "
    "AND (Prodotti.Id_Tipo = T_SottoTipoProdotto.Id_Tipo) ";

// The closing space matters: kRicetteCoda follows directly and starts with AND. The two product
// filters carry their own ORDER BY instead, so nothing can be appended after them.
#define R_CORSO(x) "WHERE Ricette.Id_Ricetta > 0 AND Classificazioni.Id_Portata " x " "
#define P_MENU(x) "WHERE Prodotti.Id_Tipo " x " AND T_SottoTipoProdotto.VisMenu = True ORDER BY Prodotti.Descrizione"
#define P_SOTTO(t, s) "WHERE Prodotti.Id_Tipo = '" t "' AND T_SottoTipoProdotto.Id_SottoTipo " s " ORDER BY Prodotti.Descrizione"

// A row's position is its course number, used as an index by CaricaListaCorso and returned by
// FrecciaWizardMenu, so rows can't be reordered alone. The arrow indexes follow no formula: the
// first two rows have the down arrow odd (1 and 3), the later ones even (4, 6, 8).
const std::array<CorsoWizardMenu, kCorsi> kCorsiTabella = {{
    {"CaricaListaAperitivi", "lstAperitivi", 1, 0, "G010", R_CORSO("= '010'"), nullptr, 0},
    {"CaricaListaAntipasti", "lstAntipasti", 3, 2, "G020", R_CORSO("= '020'"), nullptr, 1},
    {"CaricaListaPrimiPiatti", "lstPrimiPiatti", 4, 5, "G030", R_CORSO("IN ('040','030')"), nullptr, 5},
    {"CaricaListaPiattiMezzo", "lstPiattidiMezzo", 6, 7, "G040", R_CORSO("= '060'"), nullptr, 7},
    {"CaricaListaSecondidiPesce", "lstSecondiPesce", 8, 9, "G050", R_CORSO("= '070'"), nullptr, 8},
    {"CaricaListaSecondidiCarne", "lstSecondiCarne", 10, 11, "G060", R_CORSO("IN ('080','090')"), nullptr, 9},
    {"CaricaListaContorni", "lstContorni", 12, 13, "G070", R_CORSO("IN ('120','100','110')"), nullptr, 13},
    {"CaricaListaFormaggi", "lstFormaggi", 14, 15, "G080", R_CORSO("= '140'"), P_MENU("= '060'"), 15},
    {"CaricaListaPane", "lstPane", 16, 17, "G090", R_CORSO("= '180'"), P_MENU("= '010'"), 19},
    {"CaricaListaFrutta", "lstFrutta", 18, 19, "G100", nullptr, P_MENU("= '080'"), 21},
    {"CaricaListaDessert", "lstDessert", 20, 21, "G110", R_CORSO("IN ('150','160','170')"),
     P_MENU("IN ('100','110')"), 17},
    {"CaricaListaVini", "lstVini", 22, 23, "G120", nullptr, P_SOTTO("130", "IN ('010','020')"), 23},
    {"CaricaListaBevande", "lstBevande", 24, 25, "G130", nullptr,
     P_SOTTO("120", "IN ('010','020','030','040','050')"), 22},
    {"CaricaListaCaffe", "lstCaffe", 26, 27, "G140", nullptr, P_SOTTO("120", "= '060'"), 4},
    {"CaricaListaLiquori", "lstLiquore", 28, 29, "G150", nullptr, P_SOTTO("130", "= '030'"), 6},
}};

#undef R_CORSO
#undef P_MENU
#undef P_SOTTO

// Reads by position, so both SELECT heads must keep the id as column 0 and the description as
// column 1. Rows go after those already in the list.
void Accoda(QStringList& lista, dao::Database& db, const QString& sql, const QString& tipo)
{
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        lista.append(ElementoCandidato(ValoreCampo(rs.Fields(1)), tipo, ValoreCampo(rs.Fields(0))));
    rs.Close();
}
} // namespace

const std::array<CorsoWizardMenu, kCorsi>& CorsiWizardMenu()
{
    return kCorsiTabella;
}

// The filter has to bring its own WHERE and a trailing space.
QString SqlRicetteCorso(const QString& filtro)
{
    return QLatin1String(kRicetteTesta) + filtro + QLatin1String(kRicetteCoda);
}

QString SqlProdottiCorso(const QString& filtro)
{
    return QLatin1String(kProdottiTesta) + filtro;
}

QString ElementoCandidato(const QString& descrizione, const QString& tipo, const QString& id)
{
    // Padding before cutting gives exactly 100 characters for any length: "Pane" gets 96 spaces, a
    // 130-character name loses 30. The kind must be one character, or the id would start off its
    // column.
    return (descrizione.trimmed() + QString(100, QLatin1Char(' '))).left(100) + tipo + id;
}

Candidato LeggiCandidato(const QString& elemento)
{
    // Positions count from 0 here, so the kind is at 100 and the id starts at 101. A shorter
    // string gives an empty kind and id.
    return {elemento.left(100).trimmed(), elemento.mid(100, 1).trimmed(), elemento.mid(101, 100)};
}

QStringList CaricaListaCorso(int corso, dao::Database db)
{
    QStringList lista;
    // A course outside the table gives an empty list and runs no query.
    if (corso < 0 || corso >= kCorsi)
        return lista;
    const CorsoWizardMenu& c = kCorsiTabella[corso];
    if (c.filtroRicette)
        Accoda(lista, db, SqlRicetteCorso(QLatin1String(c.filtroRicette)), QStringLiteral("R"));
    if (c.filtroProdotti)
        Accoda(lista, db, SqlProdottiCorso(QLatin1String(c.filtroProdotti)), QStringLiteral("P"));
    return lista;
}

QStringList CaricaListaGruppi(dao::Database db)
{
    QStringList lista;
    // Items follow Id_Gruppo order; a code of 010 gives an item starting "G010-".
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM T_Gruppi ORDER BY Id_Gruppo"),
                                         dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        lista.append(QStringLiteral("G") + ValoreCampo(rs.Fields(QStringLiteral("Id_Gruppo"))) + QLatin1Char('-')
                     + ValoreCampo(rs.Fields(QStringLiteral("Descrizione"))));
    rs.Close();
    return lista;
}

// Arrow 5 is the up arrow of row 2, giving {2, false}. Each index from 0 to 29 occurs once in the
// table, so the order of the two tests doesn't matter.
std::optional<Freccia> FrecciaWizardMenu(int indice)
{
    for (int c = 0; c < kCorsi; ++c) {
        if (kCorsiTabella[c].giu == indice)
            return Freccia{c, true};
        if (kCorsiTabella[c].su == indice)
            return Freccia{c, false};
    }
    return std::nullopt;
}

std::optional<QString> GemelloScelto(const std::array<QStringList, kCorsi>& scelti, const QString& elemento)
{
    const Candidato nuovo = LeggiCandidato(elemento);
    // Without an id there is nothing to compare, so such an item has no twin.
    if (nuovo.id.trimmed().isEmpty())
        return std::nullopt;
    for (const QStringList& lista : scelti)
        for (const QString& e : lista) {
            const Candidato c = LeggiCandidato(e);
            if (menus::ChiaveRiga(c.tipo, c.id.trimmed()) == menus::ChiaveRiga(nuovo.tipo, nuovo.id.trimmed()))
                return e;
        }
    return std::nullopt;
}

std::optional<Gemelli> PrimiGemelli(const std::array<QStringList, kCorsi>& scelti)
{
    QHash<QString, QString> visti;     // line key -> the first item chosen with it
    for (const QStringList& lista : scelti)
        for (const QString& e : lista) {
            const Candidato c = LeggiCandidato(e);
            const QString id = c.id.trimmed();
            // Items without an id are skipped, or two of them would count as the same line.
            if (id.isEmpty())
                continue;
            const QString chiave = menus::ChiaveRiga(c.tipo, id);
            const auto it = visti.constFind(chiave);
            // Only the first item of a key is stored, and the search stops at the first repeat, so
            // the pair follows course order, then list order.
            if (it == visti.constEnd())
                visti.insert(chiave, e);
            else
                return Gemelli{*it, e};
        }
    return std::nullopt;
}

QString TestoPercentuale(double valore)
{
    QLocale it(QLocale::Italian, QLocale::Italy);
    it.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as "0,3".
    return it.toString(valore, 'g', 15);
}

} // namespace wizards
