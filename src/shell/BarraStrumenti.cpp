/*
 * Holds the toolbar's buttons and drop-down entries as two constant tables and works out their
 * captions in the program's language. The tables are tied together by the button key: an entry's
 * first field repeats the key of the button whose list it belongs to. Both tables name menu items
 * rather than functions, so they carry no behaviour of their own. For a caption, an item's keys
 * are joined into a language key, which is looked up together with the designed text from the
 * table. Nothing here changes after the tables are built.
 */
#include "shell/BarraStrumenti.h"

#include "services/Lingua.h"

#include <QStringList>

namespace shell {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference or pointers to its rows. The keys serve as more than labels: they are matched by
// VociTendina and become part of the language keys, so renaming one here alone detaches its list
// and its translation.
const QList<PulsanteToolbar>& PulsantiToolbar()
{
    // Fields follow the order of the struct: key, text, icon, list flag, menu item. Operazioni,
    // Stampe and Utilita have a list but an empty menu item, so a click on the button itself has
    // no command to run. Prodotti, Ricette, Menu and Magazzino have both, for example Prodotti
    // with its list and Menu_06_01.
    static const QList<PulsanteToolbar> p = {
        {"Prodotti", "Prodotti", "Prodotti", true, "Menu_06_01"},
        {"Ricette", "Ricette", "Ricette", true, "Menu_06_02"},
        {"Menu", "Menu", "Menu", true, "Menu_06_03"},
        {"ListaSpesa", "Lista Spesa", "ListaSpesa", false, "Menu_02_02"},
        // The image list has no icon of its own for quotes.
        {"Preventivi", "Preventivi", "Operazioni", false, "Menu_02_01"},
        {"Operazioni", "Operazioni", "Operazioni", true, ""},
        {"AnalisiCosti", "Analisi costi", "AnalisiCosti", false, "Menu_02_03"},
        {"SchedaCoperti", "Scheda Coperti", "SchedaCoperti", false, "Menu_02_06"},
        {"Magazzino", "Magazzino", "Magazzino", true, "Menu_09_02"},
        {"Stampe", "Stampe", "Stampe", true, ""},
        {"Utilita", QString::fromUtf8("Utilit\u00e0"), "Utilita", true, ""},
        {"Ricerca", "Ricerca", "Ricerca", false, "Menu_07_04"},
        {"Uscita", "Uscita", "Uscita", false, "Menu_01_09"},
    };
    return p;
}

// One flat table serves all the lists; a button's entries are the rows that carry its key. A new
// row needs the key of a button whose list flag is true in PulsantiToolbar.
const QList<VoceTendina>& VociTendina()
{
    // This text is what VoceTendina::separatore() tests for, so no real entry may have a lone "-"
    // as its text.
    static const QString sep = QStringLiteral("-");
    // The last field tells apart entries that share a menu item: Nuova Ricetta and Nuovo Menu both
    // run Menu_01_01, one with RICETTE and the other with MENU as the active window. The Importa
    // and Esporta rows under Menu name no menu item, unlike those under Ricette. Separator rows
    // leave everything but button and text empty.
    static const QList<VoceTendina> v = {
        {"Prodotti", "Aggiorna Prezzi", "AggiornaPrezzi", "Menu_02_05", ""},
        {"Prodotti", sep, "", "", ""},
        {"Prodotti", "Stampa Elenco Prodotti in Archivio", "StampaElencoProd", "Menu_03_01_01", ""},

        {"Ricette", "Nuova Ricetta", "NuovaRicetta", "Menu_01_01", "RICETTE"},
        {"Ricette", sep, "", "", ""},
        {"Ricette", "Importa", "ImportaRicette", "Menu_01_19", ""},
        {"Ricette", "Esporta", "EsportaRicette", "Menu_01_18", ""},
        {"Ricette", sep, "", "", ""},
        {"Ricette", "Stampa Scheda", "StampaSchedaCli", "Menu_03_02_02", ""},
        {"Ricette", "Stampa Elenco Sintetico", "StampaElencoSRic", "Menu_03_02_03", ""},
        {"Ricette", "Stampa Elenco Completo", "StampaElencoCRic", "Menu_03_02_01", ""},

        {"Menu", "Nuovo Menu", "NuovoMenu", "Menu_01_01", "MENU"},
        {"Menu", sep, "", "", ""},
        {"Menu", "Importa", "ImportaMenu", "", ""},
        {"Menu", "Esporta", "EsportaMenu", "", ""},
        {"Menu", sep, "", "", ""},
        {"Menu", "Stampa Elenco Completo", "StampaElencoMenu", "Menu_03_03_01", ""},

        {"Operazioni", "Analisi Costi", "AnalisiCosti", "Menu_02_03", ""},
        {"Operazioni", "Scheda Coperti", "SchedaCoperti", "Menu_02_06", ""},
        {"Operazioni", sep, "", "", ""},
        {"Operazioni", "Preventivi", "Preventivi", "Menu_02_01", ""},
        {"Operazioni", "Spesa Menu", "SpesaMenu", "Menu_02_02", ""},

        {"Magazzino", "Anagrafica Fornitori", "AnagraficaForn", "Menu_09_01", ""},
        {"Magazzino", "Tabelle di Gestione", "Tabelle", "Menu_09_05", ""},
        {"Magazzino", sep, "", "", ""},
        {"Magazzino", "Carico / Scarico", "CaricoScarico", "Menu_09_02", ""},
        {"Magazzino", "Rettifiche Inventario", "RettificheInv", "Menu_09_03", ""},
        {"Magazzino", sep, "", "", ""},
        {"Magazzino", QString::fromUtf8("Azzera quantit\u00e0"), "Azzeraqta", "Menu_09_09", ""},
        {"Magazzino", sep, "", "", ""},
        {"Magazzino", "Elenco movimenti magazzino", "Elenco_MovMag", "Menu_09_11", ""},
        {"Magazzino", "Statistiche", "StatisticheMag", "Menu_09_04", ""},

        {"Stampe", "Elenco Prodotti in Archivio", "StampaElencoProd", "Menu_03_01_01", ""},
        {"Stampe", "Elenco Prodotti Giacenti a Magazzino", "StampaElencoProdGia", "Menu_03_01_02", ""},
        {"Stampe", "Elenco Prodotti  Movimentati a Magazzino", "StampaElencoProdMov", "Menu_03_01_03", ""},
        {"Stampe", sep, "", "", ""},
        {"Stampe", "Scheda Ricetta", "StampaSchedaCLI", "Menu_03_02_02", ""},
        {"Stampe", "Elenco Sintetico Ricette", "StampaElencoSRic", "Menu_03_02_03", ""},
        {"Stampe", "Elenco Completo Ricette", "StampaElencoCRic", "Menu_03_02_01", ""},
        {"Stampe", sep, "", "", ""},
        {"Stampe", "Menu da Tavolo", "MenuTav", "Menu_03_03_02", ""},
        {"Stampe", "Schede Ricette di un Menu", "SchedaRicM", "Menu_03_03_03", ""},
        {"Stampe", "Elenco Completo Menu", "StampaElencoMenu", "Menu_03_03_01", ""},
        {"Stampe", sep, "", "", ""},
        {"Stampe", "Analisi Costi", "AnalisiVaze", "Menu_03_05", ""},
        {"Stampe", "Elenco Preventivi", "ElencoPrev", "Menu_03_07_01", ""},
        {"Stampe", "Preventivo Cliente", "ClientePrev", "Menu_03_07_02", ""},
        {"Stampe", "Spesa Menu", "SpesaMenuSt", "Menu_03_09", ""},
        {"Stampe", sep, "", "", ""},
        {"Stampe", "Scheda Gara", "SchedaG", "Menu_03_11", ""},
        {"Stampe", "Scheda Coperti", "SchedaCop", "Menu_03_12", ""},
        {"Stampe", "Economia Alberghiera", "EcoAlb", "Menu_03_10", ""},
        {"Stampe", sep, "", "", ""},
        {"Stampe", "Rubrica", "Rubrica", "Menu_03_14", ""},
        {"Stampe", "Tabelle Informative", "TabInfo", "Menu_03_08", ""},
        {"Stampe", "Scheda Imprese Esterne", "SchedaImprese", "Menu_03_15", ""},

        {"Utilita", "Calcolatrice", "Calcolatrice", "Menu_01_10", ""},
        {"Utilita", sep, "", "", ""},
        {"Utilita", "Appunti", "Appunti", "Menu_01_11", ""},
        {"Utilita", "Visualizza Ricette", "VisuRic", "Menu_01_12", ""},
        {"Utilita", "Nascondi Importi", "NascoImpo", "Menu_01_03", ""},
        {"Utilita", sep, "", "", ""},
        {"Utilita", "Compatta Archivi", "CompArchi", "Menu_08_01_01", ""},
        {"Utilita", "Ripara Archivi", "RiparaArch", "Menu_08_01_03", ""},
        {"Utilita", sep, "", "", ""},
        {"Utilita", "Esegui Copia su Floppy Disk", "CopiaSuFloppy", "Menu_08_03_01", ""},
        {"Utilita", "Ripristina Copia da Floppy Disk", "RipristinaCopiaDaFloppy", "Menu_08_03_03", ""},
        {"Utilita", sep, "", "", ""},
        {"Utilita", QString::fromUtf8("Esegui Copia su Unit\u00e0 Esterna"), "CopiaSuAu", "Menu_08_03_07", ""},
        {"Utilita", QString::fromUtf8("Ripristina Copia da Unit\u00e0 Esterna"), "RipristinaCopiaDaU", "Menu_08_03_08", ""},
        {"Utilita", sep, "", "", ""},
        {"Utilita", "Crea Archivio per Assistenza Tecnica", "ArchivioAssistenza", "Menu_08_10_01", ""},
    };
    return v;
}

QString ChiaveLingua(const PulsanteToolbar& p)
{
    // Uses the fixed key, not the visible text, so rewording a caption leaves its translation row
    // valid.
    return QStringLiteral("Main.Toolbar1.%1.C").arg(p.chiave);
}

QString ChiaveLingua(const VoceTendina& v)
{
    // Both keys go in with a single arg call, which fills the two places in one pass. Azzeraqta
    // under Magazzino gives "Main.Toolbar1.Magazzino.Azzeraqta.C". A separator has no key of its
    // own, so its result would be shared by the other separators of that list; test separatore()
    // first.
    return QStringLiteral("Main.Toolbar1.%1.%2.C").arg(v.pulsante, v.chiave);
}

QString TestoLingua(const PulsanteToolbar& p)
{
    // The leading :: selects the global two-argument function of the language service, not the
    // overloads of this namespace, which take a table row.
    return ::TestoLingua(ChiaveLingua(p), p.testo);
}

QString TestoLingua(const VoceTendina& v)
{
    return ::TestoLingua(ChiaveLingua(v), v.testo);
}

} // namespace shell
