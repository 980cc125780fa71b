#include "costing/NomiColonne.h"

#include "costing/Costi.h"
#include "services/FiguraCalcolata.h"
#include "services/Lingua.h"

namespace costing {

namespace {

struct VoceNomeColonna {
    const char* tabella;
    const char* colonna;
    // The Lingue row of the caption and its Italian text; a second row for
    // a figure named under the caption of its pair (the menu's cost "per
    // cover" and "of the menu").
    const char* chiave;
    const char* italiano;
    const char* chiave2 = nullptr;
    const char* italiano2 = nullptr;
};

// The stored figures the refusals name: the ones the cost engine and the
// lists read through the one reader, and the amounts a change of base
// currency converts. The recipe's costs and prices take the captions of
// their boxes from the recipe figures' own table (NomeFiguraRicetta).
constexpr VoceNomeColonna kNomiColonne[] = {
    {"Ingredienti", "Quantita", "Ricette.Label1.1.C", "Quantità"},
    {"Prodotti", "Prezzo", "Prodotti.pnl1.1.C", "Costo"},
    {"Prodotti", "QtaContenuta", "Prodotti.pnl1.7.C", "Quantità contenuta (Kg/Lt)"},
    {"Prodotti", "PesoRiferimento", "Prodotti.pnl1.9.C", "Peso di riferimento"},
    {"Prodotti", "QtaPorzione", "Prodotti.pnl1.10.C", "Quantità a porzione (g/ml)"},
    {"Prodotti", "CostoLordo", "Prodotti.pnl1.11.C", "Costo lordo"},
    {"Prodotti", "PrezzoV", "Prodotti.pnl1.35.C", "Prezzo di vendita"},
    {"Ricette", "PesoPorzione", "Ricette.pnl1.37.C", "Peso porzione a la carte g"},
    {"Ricette", "PesoBanchetto", "Ricette.pnl1.11.C", "Peso porzione banchetto g"},
    {"Menu", "Coperti", "Menu.pnl1.2.C", "Numero di coperti"},
    {"Menu", "PrezzoVCop", "Menu.pnl1.16.C", "Prezzo di vendita a coperto"},
    {"Menu", "PrezzoVMenu", "Menu.pnl1.17.C", "Prezzo di vendita del menu"},
    {"Menu", "AliquotaIVA", "Menu.pnl2.6.C", "Aliquota IVA"},
    {"Menu", "DoruVaze", "Menu.pnl2.18.C", "% Food cost"},
    {"Menu", "CostoCoperto", "Menu.pnl2.0.C", "Coperto", "Menu.pnl2.8.C", "Costo"},
    {"Menu", "CostoMenu", "Menu.pnl2.1.C", "Menu", "Menu.pnl2.8.C", "Costo"},
    {"Menu_Ricette", "Importo", "Menu.Label1.1.C", "Costo"},
    // the quote's boxes under the captions the window gives them
    {"Preventivi", "ImportoCostiFissi", "Preventivi.pnl1.4.C", "Ricarico"},
    {"Preventivi", "ImportoCostiVariabili", "Preventivi.pnl1.5.C", "Costi extra"},
    {"Preventivi", "CostoCoperto", "Preventivi.pnl1.6.C", "Prezzo vendita finale coperto"},
    {"Carico", "Importo", "Carico.pnl1.14.C", "Importo"},
    // a stock document's line, by its box on the document
    {"Movimenti", "M_CostoTotale", "Carico.pnl1.6.C", "Costo Totale"},
    {"Movimenti", "M_CostoUnitario", "Carico.pnl1.7.C", "Costo Unitario"},
    {"AnalisiCosti", "Fatturato", "AnalisiCosti.Label1.10.C", "FATTURATO"},
};

const VoceNomeColonna* CercaNomeColonna(QStringView tabella, QStringView colonna)
{
    for (const VoceNomeColonna& n : kNomiColonne)
        if (tabella.compare(QLatin1String(n.tabella), Qt::CaseInsensitive) == 0
            && colonna.compare(QLatin1String(n.colonna), Qt::CaseInsensitive) == 0)
            return &n;
    return nullptr;
}

QString DidascaliaColonna(const char* chiave, const char* italiano)
{
    return NomeDidascalia(TestoLingua(QString::fromLatin1(chiave), QString::fromUtf8(italiano)));
}

} // namespace

QString NomeColonna(QStringView tabella, QStringView colonna)
{
    if (const VoceNomeColonna* n = CercaNomeColonna(tabella, colonna)) {
        const QString primo = DidascaliaColonna(n->chiave, n->italiano);
        if (!n->chiave2)
            return primo;
        return primo + QStringLiteral(" - ") + DidascaliaColonna(n->chiave2, n->italiano2);
    }
    if (tabella.compare(QLatin1String("Ricette"), Qt::CaseInsensitive) == 0 && RegolaFiguraRicetta(colonna))
        return NomeFiguraRicetta(colonna);
    return colonna.toString();
}

} // namespace costing
