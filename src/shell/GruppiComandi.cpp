/*
 * Turns a command code into the list of menu items and toolbar entries to switch, each with its
 * new state; it only describes the change and touches no widget. GruppoComandi checks the range,
 * deals with 5 and 6 itself, and for the other codes looks up the group of the odd code in
 * membriDi, with crea turning each table row into a MembroGruppo. Since both codes of a pair read
 * the same row list, enabling and disabling cannot drift apart.
 */
#include "shell/GruppiComandi.h"

namespace shell {

namespace {

// A row fills either voce alone or pulsante and voceToolbar together; crea reads voceToolbar only
// when pulsante is set.
struct Membro {
    const char* voce;         // menu item, or nullptr
    const char* pulsante;     // toolbar button key, or nullptr
    const char* voceToolbar;  // drop-down entry key
};

using Gruppo = QList<Membro>;

// Members of the odd/even pairs, indexed by the odd code.
Gruppo membriDi(int dispari)
{
    // Code 5 does not arrive here, because GruppoComandi answers 5 and 6 before the lookup. Rows
    // keep their order in the result.
    switch (dispari) {
    case 1:   // New
        return {{"Menu_01_01", nullptr, nullptr}};
    case 3:   // Copy and Delete
        return {{"Menu_07_01", nullptr, nullptr}, {"Menu_07_03", nullptr, nullptr}};
    case 7:   // Export recipes
        return {{"Menu_01_18", nullptr, nullptr}, {nullptr, "Ricette", "EsportaRicette"}};
    case 9:   // Import recipes
        return {{"Menu_01_19", nullptr, nullptr}, {nullptr, "Ricette", "ImportaRicette"}};
    case 11:  // Product price update
        return {{"Menu_02_05", nullptr, nullptr}, {nullptr, "Prodotti", "AggiornaPrezzi"}};
    case 13:  // Quotes and shopping list
        return {{"Menu_03_07", nullptr, nullptr}, {"Menu_03_07_01", nullptr, nullptr},
                {"Menu_02_01", nullptr, nullptr}, {"Menu_02_02", nullptr, nullptr},
                {nullptr, "Stampe", "ElencoPrev"}, {nullptr, "Operazioni", "Preventivi"},
                {nullptr, "Operazioni", "SpesaMenu"}};
    case 15:  // Cost analysis
        return {{"Menu_02_03", nullptr, nullptr}, {nullptr, "Operazioni", "AnalisiCosti"}};
    case 17:  // Notes pad
        return {{"Menu_01_11", nullptr, nullptr}, {nullptr, "Utilita", "Appunti"}};
    case 21:  // External-companies sheet
        return {{"Menu_03_15", nullptr, nullptr}, {nullptr, "Stampe", "SchedaImprese"}};
    case 23:  // Hide amounts
        return {{"Menu_01_03", nullptr, nullptr}, {nullptr, "Utilita", "NascoImpo"}};
    case 25:  // Hotel economics
        return {{"Menu_01_13", nullptr, nullptr}};
    case 27:  // Covers sheet
        return {{"Menu_02_06", nullptr, nullptr}, {nullptr, "Operazioni", "SchedaCoperti"}};
    case 31:  // Address book
        return {{"Menu_01_15", nullptr, nullptr}};
    case 33:  // Warehouse
        return {{"Menu_09_01", nullptr, nullptr}, {"Menu_09_02", nullptr, nullptr},
                {"Menu_09_03", nullptr, nullptr}, {"Menu_09_04", nullptr, nullptr},
                {"Menu_09_05", nullptr, nullptr}, {"Menu_09_09", nullptr, nullptr},
                {"Menu_03_16", nullptr, nullptr}, {"Menu_03_17", nullptr, nullptr},
                {"Menu_03_18", nullptr, nullptr}, {"Menu_03_19", nullptr, nullptr},
                {"Menu_03_22", nullptr, nullptr}, {"Menu_03_01_02", nullptr, nullptr},
                {"Menu_03_01_03", nullptr, nullptr},
                {nullptr, "Magazzino", "AnagraficaForn"}, {nullptr, "Magazzino", "Tabelle"},
                {nullptr, "Magazzino", "CaricoScarico"}, {nullptr, "Magazzino", "RettificheInv"},
                {nullptr, "Magazzino", "Azzeraqta"}, {nullptr, "Magazzino", "StatisticheMag"}};
    default:  // 19 and 29 name no group
        return {};
    }
}

MembroGruppo crea(const Membro& m, bool abilitata)
{
    MembroGruppo g;
    // A field left out stays an empty string, which is what inToolbar() tests.
    if (m.voce)
        g.voce = QString::fromLatin1(m.voce);
    if (m.pulsante) {
        g.pulsante = QString::fromLatin1(m.pulsante);
        g.voceToolbar = QString::fromLatin1(m.voceToolbar);
    }
    g.abilitata = abilitata;
    return g;
}

} // namespace

QList<MembroGruppo> GruppoComandi(int codice)
{
    QList<MembroGruppo> membri;
    // 34 is the even half of the last pair, 33. A new pair needs this limit raised as well as a
    // case in membriDi.
    if (codice < 1 || codice > 34)
        return membri;
    if (codice == 5 || codice == 6) {
        // 5: Copy off, Delete on; 6: Copy on, Delete off.
        membri.append(crea({"Menu_07_01", nullptr, nullptr}, codice == 6));
        membri.append(crea({"Menu_07_03", nullptr, nullptr}, codice == 5));
        return membri;
    }
    // Parity gives the state and the lookup code together: 14 reads the seven members of 13 and
    // marks them disabled, while 20 reads 19 and returns an empty list.
    const bool dispari = (codice % 2) == 1;
    for (const Membro& m : membriDi(dispari ? codice : codice - 1))
        membri.append(crea(m, dispari));
    return membri;
}

} // namespace shell
