#include "costing/FigureArchivio.h"

#include "services/Globali.h"

#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace figure {

namespace {

struct Voce {
    const char* tabella;
    const char* colonna;
    Figura figura;
    // an amount the box rounds to the base currency's decimals
    bool valutaBase = false;
};

// The rules the boxes share.
RegolaNumero Intero(double massimo = MassimoCifra) { return RegolaNumero::Intero(massimo); }
RegolaNumero Importo() { return RegolaNumero::Importo(); }
// A figure the window shows with `cifre` decimals: its box takes as many,
// and refuses one more in words, so that what is typed is what is stored
// and shown again.
RegolaNumero Mostrata(int cifre) { return RegolaNumero::Importo(cifre); }
RegolaNumero Segno(int cifre = -1)
{
    RegolaNumero r = RegolaNumero::ConSegno();
    r.cifreDecimali = cifre;
    return r;
}
RegolaNumero Quota(int cifre = -1)
{
    RegolaNumero r = RegolaNumero::Percentuale();
    r.cifreDecimali = cifre;
    return r;
}

// A recipe's final weight in grams: none, or at least a gram (a 0 stored by
// an older version or another tool is read as none). The recipe window's
// box types whole grams, the wizard's decimals.
RegolaNumero PesoOttenuto()
{
    RegolaNumero r = RegolaNumero::Importo();
    r.minimo = 1;
    return r;
}

// A markup: a price below the cost gives one down to -100 %.
RegolaNumero Ricarico()
{
    RegolaNumero r = RegolaNumero::ConSegno();
    r.minimo = -100;
    return r;
}

// The discount the card works out from the net price and the gross cost: a
// share of the gross cost either way, never above the whole price, never a
// surcharge beyond it.
RegolaNumero Sconto(int cifre)
{
    RegolaNumero r = RegolaNumero::ConSegno();
    r.cifreDecimali = cifre;
    r.minimo = -100;
    r.massimo = 100;
    return r;
}


Figura Casella(RegolaNumero r, int decimali = -1, Zero zero = Zero::Figura, Obbligo obbligo = Obbligo::Nessuno)
{
    return Figura{r, decimali, zero, obbligo};
}

// No box shows the column: a key, a link, or a figure the program
// works out and shows in a label.
const Figura SenzaCasella{};

const Voce kVoci[] = {
    // The recipe header's boxes.
    {"Ricette", "Id_Ricetta", SenzaCasella},
    {"Ricette", "TempoPreph", Casella(Intero())},
    {"Ricette", "TempoPrepm", Casella(Intero())},
    {"Ricette", "TempoEsech", Casella(Intero())},
    {"Ricette", "TempoEsecm", Casella(Intero())},
    {"Ricette", "TempCons", Casella(Segno())},
    {"Ricette", "TempServ", Casella(Segno())},
    // A recipe to be served is shared by its portions: without them the
    // window refuses every save and a portion costs nothing.
    {"Ricette", "Porzioni", Casella(Intero(), -1, Zero::Figura, Obbligo::RicettaServita)},
    {"Ricette", "Coperti", SenzaCasella},
    // the window's box types whole grams, the wizard's decimals
    {"Ricette", "PesoBanchetto", Casella(Importo())},
    {"Ricette", "PesoOttenuto", Casella(PesoOttenuto(), -1, Zero::Nessuna)},
    {"Ricette", "QtaImpiegata", SenzaCasella},
    {"Ricette", "VinoConsigliato", SenzaCasella},
    {"Ricette", "PesoPorzione", Casella(Importo())},
    // The costs and prices the window shows and the cost engine writes.
    {"Ricette", "CostoPorzione", Casella(Importo())},
    {"Ricette", "CostoKg", Casella(Importo())},
    {"Ricette", "CostoBanchetto", Casella(Importo())},
    // the selling prices the window types and shows with two decimals
    {"Ricette", "PrezzoV", Casella(Mostrata(2))},
    {"Ricette", "PrezzoVPorzione", Casella(Mostrata(2))},
    {"Ricette", "PrezzoVBanchetto", Casella(Importo())},
    {"Ricette", "Ricarico", Casella(Ricarico())},
    // A food cost above 100 is a price below the cost, stored as worked out.
    // A food cost of 0 is none: a price worked out from it is the cost
    // itself, in the recipe, a menu, a menu line and a quote alike
    // (costing::PrezzoVenditaServizio).
    {"Ricette", "DoruVaze", Casella(RegolaNumero::DoruVaze(), -1, Zero::Nessuna)},
    {"Ricette", "AliquotaIVA", Casella(Quota())},
    // The nutrition values are worked out from the rows.
    {"Ricette", "KiloCalorie", SenzaCasella},
    {"Ricette", "Proteine", SenzaCasella},
    {"Ricette", "Lipidi", SenzaCasella},
    {"Ricette", "Glucidi", SenzaCasella},
    {"Ricette", "Fibre", SenzaCasella},
    {"Ricette", "GrassiSaturi", SenzaCasella},
    {"Ricette", "GrassiMonoinsaturi", SenzaCasella},
    {"Ricette", "GrassiPolinsaturi", SenzaCasella},
    {"Ricette", "Zuccheri", SenzaCasella},
    {"Ricette", "Polioli", SenzaCasella},
    {"Ricette", "Amido", SenzaCasella},
    {"Ricette", "Sale", SenzaCasella},
    {"Ricette", "X100Flag", SenzaCasella},
    {"Ricette", "X100KiloCalorie", SenzaCasella},
    {"Ricette", "X100Proteine", SenzaCasella},
    {"Ricette", "X100Lipidi", SenzaCasella},
    {"Ricette", "X100Glucidi", SenzaCasella},
    {"Ricette", "X100Fibre", SenzaCasella},
    {"Ricette", "X100GrassiSaturi", SenzaCasella},
    {"Ricette", "X100GrassiMonoinsaturi", SenzaCasella},
    {"Ricette", "X100GrassiPolinsaturi", SenzaCasella},
    {"Ricette", "X100Zuccheri", SenzaCasella},
    {"Ricette", "X100Polioli", SenzaCasella},
    {"Ricette", "X100Amido", SenzaCasella},
    {"Ricette", "X100Sale", SenzaCasella},

    // The product card's boxes.
    {"Prodotti", "Id_Prodotto", SenzaCasella},
    // One purchase unit's contents divides its price in every recipe and
    // list: a 0 prices nothing. The box keeps three decimals.
    {"Prodotti", "QtaContenuta", Casella(Mostrata(3), 3, Zero::Rifiutata)},
    // A price (net, gross, selling) holds up to the largest figure a box
    // takes, wherever it is typed (the card, the bulk price update) or
    // worked out (the card's partners, a recipe's costs, a menu's), so that
    // every box and print shows it whole.
    // The card shows its amounts (net, gross, selling price, discount,
    // stock) with three decimals: its boxes take as many.
    {"Prodotti", "Prezzo", Casella(Mostrata(3))},
    // The weight of one piece (a litre, a metre) of a counted product: its
    // kilograms in every recipe and list. The card stores none for a product
    // that needs none (weighed, or of type "140") and refuses a 0 for one that
    // does: a piece that weighs nothing is no figure for any product.
    {"Prodotti", "PesoRiferimento", Casella(Importo(), -1, Zero::Rifiutata, Obbligo::ProdottoContato)},
    {"Prodotti", "QtaPorzione", Casella(Importo())},
    {"Prodotti", "KiloCalorie", Casella(Importo())},
    {"Prodotti", "Proteine", Casella(Importo())},
    {"Prodotti", "Lipidi", Casella(Importo())},
    {"Prodotti", "Glucidi", Casella(Importo())},
    {"Prodotti", "Fibre", Casella(Importo())},
    {"Prodotti", "PercScarto", Casella(Quota())},
    {"Prodotti", "PercPerditaPeso", Casella(Quota())},
    {"Prodotti", "Iva", Casella(Quota())},
    // a selling price under cost makes a negative markup
    {"Prodotti", "Ricarico", Casella(Segno())},
    {"Prodotti", "PrezzoV", Casella(Mostrata(3))},
    {"Prodotti", "CostoLordo", Casella(Mostrata(3))},
    {"Prodotti", "PercSconto", Casella(Sconto(3))},
    {"Prodotti", "GrassiSaturi", Casella(Importo())},
    {"Prodotti", "GrassiMonoinsaturi", Casella(Importo())},
    {"Prodotti", "GrassiPolinsaturi", Casella(Importo())},
    {"Prodotti", "Zuccheri", Casella(Importo())},
    {"Prodotti", "Polioli", Casella(Importo())},
    {"Prodotti", "Amido", Casella(Importo())},
    {"Prodotti", "Sale", Casella(Importo())},

    {"Prodotti_Ext", "ext_Id_Prodotto", SenzaCasella},
    {"Prodotti_Ext", "ext_CodFornitore", SenzaCasella},
    // the stock goes below zero when more is issued than was received
    {"Prodotti_Ext", "ext_Giacenza", Casella(Segno(3))},
    {"Prodotti_Ext", "ext_QuantitaScM", Casella(Mostrata(3))},

    // A stock movement typed on the card.
    {"Movimenti", "M_Id_Movimento", SenzaCasella},
    {"Movimenti", "M_Id_Prodotto", SenzaCasella},
    {"Movimenti", "M_Id_Carico", SenzaCasella},
    {"Movimenti", "M_Id_Rettifica", SenzaCasella},
    {"Movimenti", "M_CodFornitore", SenzaCasella},
    // a quantity of stock keeps three decimals, on the card and on a
    // receipt's line alike
    {"Movimenti", "M_Quantita", Casella(Mostrata(3))},
    // a movement's total cost, typed on the card or worked out on a
    // receipt's line, and a receipt line's unit cost: stored, shown and
    // printed with their cents, their boxes take two decimals and refuse a
    // third in words (never rounded on leaving)
    {"Movimenti", "M_CostoTotale", Casella(Mostrata(2))},
    {"Movimenti", "M_CostoUnitario", Casella(Mostrata(2))},
    {"Movimenti", "M_Qta_Usata", SenzaCasella},

    // A recipe's rows: the quantity box, and the share typed in the grid of
    // percentages.
    {"Ingredienti", "Id_Ingrediente", SenzaCasella},
    {"Ingredienti", "Id_Ricetta", SenzaCasella},
    {"Ingredienti", "Id_Prodotto", SenzaCasella},
    {"Ingredienti", "Posizione", SenzaCasella},
    // kilograms of a weighed row; a counted row's pieces are whole
    // (FiguraQuantita(true)), which the package check reads by the product
    {"Ingredienti", "Quantita", FiguraQuantita(false)},
    // (the grid shows a share with two decimals: it takes as many)
    {"Ingredienti", "Percentuale", Casella(Quota(2))},

    {"Ingredienti_T", "Id_Titolo", SenzaCasella},
    {"Ingredienti_T", "Id_Ricetta", SenzaCasella},
    {"Ingredienti_T", "Posizione", SenzaCasella},
    {"Esecuzioni", "Id_Esecuzione", SenzaCasella},
    {"Esecuzioni", "Id_Ricetta", SenzaCasella},
    {"Fotografie", "Id_Fotografia", SenzaCasella},
    {"Fotografie", "Id_Ricetta", SenzaCasella},
    {"Classificazioni", "Id_Classificazione", SenzaCasella},
    {"Classificazioni", "Id_Ricetta", SenzaCasella},

    // The warehouse: a receipt's header amount is typed in its box; the
    // stock adjustment's line takes the stock the archive holds (signed)
    // and the stock counted (never below nothing).
    {"Carico", "Id_Carico", SenzaCasella},
    // the header's amount shows two decimals, and takes as many
    {"Carico", "Importo", Casella(Mostrata(2))},
    {"Carico", "CodDocumento", SenzaCasella},
    {"Carico", "CodFornitore", SenzaCasella},
    {"Carico", "CodResponsabile", SenzaCasella},
    {"Carico", "CodPagamento", SenzaCasella},
    {"Rettifica", "Id_Rettifica", SenzaCasella},
    {"Rettifica", "CodResponsabile", SenzaCasella},
    {"RettificaMov", "R_Id_Rettifica", SenzaCasella},
    {"RettificaMov", "R_Id_Prodotto", SenzaCasella},
    // both are quantities of stock, kept with three decimals
    {"RettificaMov", "R_GiacenzaAttuale", Casella(Segno(3))},
    {"RettificaMov", "R_NuovaGiacenza", Casella(Mostrata(3))},
    {"Fornitori", "Codice", SenzaCasella},
    {"Fornitori", "IdFornitore", SenzaCasella},
    {"Fornitori", "CodStato", SenzaCasella},
    {"Rubrica", "Id_Rubrica", SenzaCasella},

    // A menu: its covers (whole, one to three digits, as the menu wizard's),
    // VAT rate, food cost and selling prices are typed; its costs are worked
    // out and shown in labels.
    {"Menu", "Id_Menu", SenzaCasella},
    {"Menu", "Coperti", Casella(RegolaNumero::Porzioni())},
    {"Menu", "AliquotaIVA", Casella(Intero(100))},
    {"Menu", "DoruVaze", Casella(RegolaNumero::DoruVaze(), -1, Zero::Nessuna)},
    // the selling prices keep the base currency's decimals, as the window
    // shows and stores them: one more is refused, never rounded
    {"Menu", "PrezzoVCop", Casella(Importo()), true},
    {"Menu", "PrezzoVMenu", Casella(Importo()), true},
    {"Menu", "CostoCoperto", SenzaCasella},
    {"Menu", "CostoMenu", SenzaCasella},
    {"Menu_Gruppi", "Id_MenuGruppo", SenzaCasella},
    {"Menu_Gruppi", "Id_Menu", SenzaCasella},
    {"Menu_Gruppi", "Posizione", SenzaCasella},
    // A menu line: its portions (or the covers a shopping list reckons
    // with), its food cost share and its final amount.
    {"Menu_Ricette", "Id_MenuRicetta", SenzaCasella},
    {"Menu_Ricette", "Id_Menu", SenzaCasella},
    {"Menu_Ricette", "Id_Ricetta", SenzaCasella},
    {"Menu_Ricette", "Porzioni_Coperti", Casella(Intero())},
    {"Menu_Ricette", "Posizione", SenzaCasella},
    {"Menu_Ricette", "Perc", Casella(RegolaNumero::DoruVaze(), -1, Zero::Nessuna)},
    // the line's final price keeps the base currency's decimals, as a
    // quote's amounts do: a figure typed with more is shown and stored
    // rounded to them, so the food cost worked out from it is the stored
    // price's
    {"Menu_Ricette", "Importo", Casella(Importo()), true},

    // A quote's figures: the amounts keep the base currency's decimals.
    {"Preventivi", "Id_Preventivo", SenzaCasella},
    {"Preventivi", "AliquotaIva", Casella(Intero(100))},
    {"Preventivi", "PercDoruVaze", Casella(RegolaNumero::DoruVaze(), -1, Zero::Nessuna)},
    {"Preventivi", "PercCostiFissi", Casella(Quota())},
    {"Preventivi", "ImportoCostiFissi", Casella(Importo()), true},
    {"Preventivi", "PercCostiVariabili", Casella(Quota())},
    {"Preventivi", "ImportoCostiVariabili", Casella(Importo()), true},
    {"Preventivi", "CostoCoperto", Casella(Importo()), true},
    {"Preventivi", "Id_Menu", SenzaCasella},

    // The cost analysis: the turnover is typed; rows and columns place it.
    {"AnalisiCosti", "Progr", SenzaCasella},
    {"AnalisiCosti", "Riga", SenzaCasella},
    {"AnalisiCosti", "Colonna", SenzaCasella},
    // (shown and stored with its cents: a third decimal is refused)
    {"AnalisiCosti", "Fatturato", Casella(Mostrata(2))},

    // The covers sheet: a day's covers of a service (five digits) and their
    // takings (seven digits) are typed whole; the date places the row, the
    // totals are worked out. The averages row keeps its worked-out figures
    // in the first service's columns.
    {"SchedaCoperti", "IdCoperti", SenzaCasella},
    {"SchedaCoperti", "Anno", SenzaCasella},
    {"SchedaCoperti", "Mese", SenzaCasella},
    {"SchedaCoperti", "Giorno", SenzaCasella},
    {"SchedaCoperti", "Lunch", Casella(Intero(99999))},
    {"SchedaCoperti", "Lunch_I", Casella(Intero(9999999))},
    {"SchedaCoperti", "BLunch", Casella(Intero(99999))},
    {"SchedaCoperti", "BLunch_I", Casella(Intero(9999999))},
    {"SchedaCoperti", "Dinner", Casella(Intero(99999))},
    {"SchedaCoperti", "Dinner_I", Casella(Intero(9999999))},
    {"SchedaCoperti", "BDinner", Casella(Intero(99999))},
    {"SchedaCoperti", "BDinner_I", Casella(Intero(9999999))},
    {"SchedaCoperti", "Direzione", Casella(Intero(99999))},
    {"SchedaCoperti", "Direzione_I", Casella(Intero(9999999))},
    {"SchedaCoperti", "Ospiti", Casella(Intero(99999))},
    {"SchedaCoperti", "Ospiti_I", Casella(Intero(9999999))},
    {"SchedaCoperti", "Personale", Casella(Intero(99999))},
    {"SchedaCoperti", "Personale_I", Casella(Intero(9999999))},
    {"SchedaCoperti", "TotaleG", SenzaCasella},
    {"SchedaCoperti", "TotaleI", SenzaCasella},
    {"SchedaGara", "CodScheda", SenzaCasella},

    // Lookups, the program's own tables and layout: keys, codes, widths.
    {"T_DOCUMENTI", "Id_Documento", SenzaCasella},
    {"T_DOCUMENTI", "Codice", SenzaCasella},
    {"T_PAGAMENTI", "Id_Pagamento", SenzaCasella},
    {"T_PAGAMENTI", "Codice", SenzaCasella},
    {"T_RESPONSABILE", "Id_Responsabile", SenzaCasella},
    {"T_RESPONSABILE", "Codice", SenzaCasella},
    {"T_STATI", "Id_Stato", SenzaCasella},
    {"T_STATI", "Codice", SenzaCasella},
    {"T_REGIONI", "Codice", SenzaCasella},
    {"T_STATISTICHE", "Codice", SenzaCasella},
    {"T_Suggerimenti", "Codice", SenzaCasella},
    {"T_TabelleInfo", "LargCol_00", SenzaCasella},
    {"T_TabelleInfo", "LargCol_01", SenzaCasella},
    {"T_TabelleInfo", "LargCol_02", SenzaCasella},
    {"T_TabelleInfo", "LargCol_03", SenzaCasella},
    {"T_TabelleInfo", "LargCol_04", SenzaCasella},
    {"T_TabelleInfo", "LargCol_05", SenzaCasella},
    {"T_TabelleInfo", "LargCol_06", SenzaCasella},
    {"T_TabelleInfo", "LargCol_07", SenzaCasella},
    {"T_TabelleInfo", "LargCol_08", SenzaCasella},
    {"T_TabelleInfo", "AltezzaRiga", SenzaCasella},
    {"Messaggi", "Numero", SenzaCasella},
    {"Appunti", "CodAppunto", SenzaCasella},

    // The work tables the program fills and empties for its prints and
    // conversions: every figure there is worked out.
    {"_AppoggioCambi", "cambio", SenzaCasella},
    {"_AppoggioCambi", "dec_base", SenzaCasella},
    {"_AppoggioCambi", "dec_controvalore", SenzaCasella},
    {"_AppoggioCambi", "DoruVaze", SenzaCasella},
    {"zrptStatistiche", "Quantita", SenzaCasella},
    {"zrptStatistiche", "Importo", SenzaCasella},
    {"zrptStatistiche", "Numero", SenzaCasella},
    {"x rptSpesamenu", "Id_Prodotto", SenzaCasella},
    {"x rptSpesamenu", "Id_Menu", SenzaCasella},
    {"x rptSpesamenu", "Quantita", SenzaCasella},
    {"x rptSpesamenu", "QuantitaAcq", SenzaCasella},
    {"x rptSpesamenu", "Costo", SenzaCasella},
    {"x rptScaricoMenu", "Id_Prodotto", SenzaCasella},
    {"x rptScaricoMenu", "Id_Menu", SenzaCasella},
    {"x rptScaricoMenu", "Quantita", SenzaCasella},
    {"x rptScaricoMenu", "QuantitaAcq", SenzaCasella},
    {"x rptScaricoMenu", "Costo", SenzaCasella},
    {"x rptIngredienti", "Posizione", SenzaCasella},
    {"x rptIngredienti", "Quantita", SenzaCasella},
    {"x rptIngredienti", "Percentuale", SenzaCasella},
    {"x rptIngredienti", "Costo", SenzaCasella},
    {"x rptSchedeRicette", "IdRicetta", SenzaCasella},
    {"x rptSchedeRicette", "Porzioni", SenzaCasella},
    {"x rptSchedeRicette", "Coperti", SenzaCasella},
    {"x rptSchedeRicette", "PesoRicetta", SenzaCasella},
    {"x rptSchedeRicette", "PesoUtilizzato", SenzaCasella},
    {"x rptAnalisiCosti", "Progr", SenzaCasella},
    {"x rptAnalisiCosti", "Riga", SenzaCasella},
};

bool Uguale(QStringView a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

Figura FiguraQuantita(bool pezzi)
{
    // The quantity box takes whole grams (or pieces) up to the largest
    // figure a box shows: a stored weight keeps three decimals and reaches
    // a thousandth of that figure; pieces stop at the whole number below.
    RegolaNumero r = pezzi ? RegolaNumero::Intero(std::floor(MassimoQuantita)) : RegolaNumero::Importo();
    if (!pezzi)
        r.massimo = MassimoQuantita;
    return Figura{r, pezzi ? 0 : 3, Zero::Figura, Obbligo::Sempre};
}

RegolaNumero RegolaCasellaQuantita(bool pezzi, int um)
{
    RegolaNumero r = *FiguraQuantita(pezzi).regola;
    if (!pezzi && um != 1) {
        r.decimali = false;
        r.massimo = std::round(MassimoQuantita * 1000);
    }
    return r;
}

bool UnitaPezzi(QStringView unita)
{
    return unita.trimmed() == u"040";
}

namespace {

// The entries of kVoci by their table and column, both in ASCII lower case
// and joined by a NUL (which no name holds): the first entry of a name, the
// one a walk in order meets. The rewrites ask for a figure's rule at every
// figure they write.
class IndiceVoci {
public:
    IndiceVoci()
    {
        m_chiavi.reserve(std::size(kVoci));
        for (const Voce& v : kVoci) {
            std::string chiave;
            Aggiungi(chiave, QLatin1StringView(v.tabella));
            chiave += '\0';
            Aggiungi(chiave, QLatin1StringView(v.colonna));
            m_chiavi.push_back(std::move(chiave));
        }
        for (size_t i = 0; i < m_chiavi.size(); ++i)
            m_voci.try_emplace(m_chiavi[i], &kVoci[i]);
    }
    // The entry of `colonna` in `tabella`; `risposta` false when a
    // character outside ASCII (a letter of another alphabet may fold to an
    // ASCII one) or a name longer than any leaves the answer to the walk.
    const Voce* Cerca(QStringView tabella, QStringView colonna, bool& risposta) const
    {
        char testo[96];
        size_t n = 0;
        const auto copia = [&](QStringView parte) {
            for (QChar c : parte) {
                if (c.unicode() >= 0x80 || n == sizeof testo)
                    return false;
                testo[n++] = Minuscola(char(c.unicode()));
            }
            return true;
        };
        risposta = copia(tabella) && n < sizeof testo && (testo[n++] = '\0', copia(colonna));
        if (!risposta)
            return nullptr;
        const auto it = m_voci.find(std::string_view(testo, n));
        return it == m_voci.end() ? nullptr : it->second;
    }

private:
    static char Minuscola(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
    static void Aggiungi(std::string& chiave, QLatin1StringView parte)
    {
        for (char c : parte)
            chiave += Minuscola(c);
    }
    std::vector<std::string> m_chiavi;
    std::unordered_map<std::string_view, const Voce*> m_voci;
};

Figura FiguraDellaVoce(const Voce& v)
{
    Figura f = v.figura;
    if (v.valutaBase && f.regola)
        f.regola->cifreDecimali = CifreMaschera(G().MascheraBase);
    return f;
}

} // namespace

std::optional<Figura> FiguraColonna(QStringView tabella, QStringView colonna)
{
    static const IndiceVoci indice;
    bool risposta = false;
    if (const Voce* v = indice.Cerca(tabella, colonna, risposta))
        return FiguraDellaVoce(*v);
    if (risposta)
        return std::nullopt;
    for (const Voce& v : kVoci)
        if (Uguale(tabella, v.tabella) && Uguale(colonna, v.colonna))
            return FiguraDellaVoce(v);
    return std::nullopt;
}

RegolaNumero RegolaColonna(QStringView tabella, QStringView colonna)
{
    const std::optional<Figura> f = FiguraColonna(tabella, colonna);
    return f && f->regola ? *f->regola : RegolaNumero();
}

QStringList TabelleFigure()
{
    QStringList out;
    for (const Voce& v : kVoci)
        if (!out.contains(QLatin1String(v.tabella)))
            out << QString::fromLatin1(v.tabella);
    return out;
}

bool RicettaServita(QStringView portata)
{
    return portata.trimmed() != u"200";
}

bool ProdottoContato(QStringView tipo, QStringView unita)
{
    return tipo.trimmed() != u"140" && unita.trimmed() != u"010";
}

bool DecimaliTenuti(double valore, int decimali)
{
    if (decimali < 0 || !std::isfinite(valore))
        return true;
    const double scala = std::pow(10.0, decimali);
    const double tondo = std::nearbyint(valore * scala) / scala;
    // a figure typed with those decimals is stored at its nearest double
    return std::fabs(tondo - valore) <= 1e-9 * std::max(1.0, std::fabs(valore));
}

Difetto DifettoFigura(const Figura& f, std::optional<double> valore, bool obbligato)
{
    const bool obbligo = obbligato && f.obbligo != Obbligo::Nessuno && f.obbligo != Obbligo::Sempre;
    if (!valore)
        return obbligo || f.obbligo == Obbligo::Sempre ? Difetto::Mancante : Difetto::Nessuno;
    const double v = *valore;
    if (v == 0) {
        if (obbligo)
            return Difetto::Mancante;
        if (f.zero == Zero::Nessuna)
            return Difetto::Nessuno;
        if (f.zero == Zero::Rifiutata)
            return Difetto::Zero;
    }
    if (!f.regola)
        return Difetto::Nessuno;
    const RegolaNumero& r = *f.regola;
    if (!std::isfinite(v) || v < r.minimo || v > r.massimo)
        return Difetto::FuoriLimiti;
    if (!DecimaliTenuti(v, r.decimali ? f.decimali : 0))
        return Difetto::Decimali;
    return Difetto::Nessuno;
}

} // namespace figure
