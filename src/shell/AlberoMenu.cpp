/*
 * Holds the menu bar as a flat constant table and answers lookups by item name. On first use the
 * rows are converted once into a list of VoceMenu that then lives, unchanged, until the program
 * ends; the name search and the header test both read that list. Nesting is given by row order and
 * level alone, with no links between parent and child. The list keeps the design state only, since
 * callers receive it as const.
 */
#include "shell/AlberoMenu.h"

namespace shell {

namespace {

// One row in plain literals, so the table needs no Qt strings until it is converted. Rows are
// filled by position: swapping two neighbours of the same type, such as the two flags, still
// compiles and silently changes the menu.
struct Riga {
    // Depth, not derived from the name: "Menu_01_10" stands under "Menu_08" because its row
    // follows that one. Moving a row can therefore move it to another menu.
    int livello;
    const char* nome;
    // May hold non-ASCII letters, unlike the name and the shortcut.
    const char* caption;
    const char* scorciatoia;
    // Independent of the next flag: "Menu_01_20" is hidden yet enabled, "Menu_01_01" shown yet
    // disabled.
    bool visibile;
    bool abilitata;
};

// One-letter names keep the table's last two columns narrow; the first of them is visibility, the
// second enabling.
constexpr bool V = true;   // visible / enabled
constexpr bool H = false;  // hidden / disabled

// Designed captions are kept exactly, leading and double blanks included.
const Riga kAlbero[] = {
    {0, "Menu_01", " &File", "", V, V},
    {1, "Menu_01_01", "&Nuovo ...", "Ctrl+N", V, H},
    {1, "Menu_01_04", "-", "", V, V},
    {1, "Menu_01_19", "Importa Ricette", "", V, H},
    {1, "Menu_01_18", "Esporta Ricette", "", V, H},
    {1, "Menu_01_06", "-", "", V, V},
    {1, "Menu_01_14", "Scheda Gara", "Ctrl+A", H, H},
    {1, "Menu_01_13", "Economia Alberghiera", "Ctrl+E", H, H},
    {1, "Menu_01_20", "-", "", H, V},
    {1, "Menu_01_15", "Rubrica", "Ctrl+B", V, V},
    {1, "Menu_01_05", "Tabelle Informative", "Ctrl+I", V, V},
    {1, "Menu_01_16", "-", "", V, V},
    {1, "Menu_01_02", "Imposta Stampante", "", V, V},
    {1, "Menu_01_07", "Configura&zione", "Ctrl+U", V, V},
    {1, "Menu_01_08", "-", "", V, V},
    {1, "Menu_01_09", "&Esci", "Ctrl+Q", V, V},

    {0, "Menu_07", "Mo&difica", "", V, V},
    {1, "Menu_07_01", "&Copia", "", V, H},
    {1, "Menu_07_03", "Eli&mina", "", V, H},
    {1, "Menu_07_05", "Incolla Testo Esterno", "Ctrl+V", V, V},
    {1, "Menu_07_02", "-", "", V, V},
    {1, "Menu_07_04", "Ricerca", "Ctrl+F", V, V},

    {0, "Menu_06", "&Gestione", "", V, V},
    {1, "Menu_06_01", "&Prodotti", "Ctrl+P", V, V},
    {1, "Menu_06_02", "&Ricette", "Ctrl+R", V, V},
    {1, "Menu_06_03", "&Menu", "Ctrl+M", V, V},

    {0, "Menu_02", " &Operazioni", "", V, V},
    {1, "Menu_02_03", "&Analisi Costi", "Ctrl+D", V, V},
    {1, "Menu_02_06", "S&cheda Coperti", "", V, V},
    {1, "Menu_02_07", "-", "", V, V},
    {1, "Menu_02_01", "&Preventivi", "Ctrl+T", V, V},
    {1, "Menu_02_02", "&Spesa Menu", "Ctrl+S", V, V},
    {1, "Menu_02_04", "-", "", V, V},
    {1, "Menu_02_05", "Aggiornamento Prezzi Prodotti", "Ctrl+W", V, V},

    {0, "Menu_09", "&Magazzino", "", V, V},
    {1, "Menu_09_01", "&Anagrafica  Fornitori", "Ctrl+G", V, V},
    {1, "Menu_09_05", "&Tabelle di Gestione", "Ctrl+L", V, V},
    {1, "Menu_09_06", "-", "", V, V},
    {1, "Menu_09_02", "&Carico / Scarico", "Ctrl+J", V, V},
    {1, "Menu_09_03", "&Rettifiche Inventario", "Ctrl+K", V, V},
    {1, "Menu_09_08", "-", "", V, V},
    {1, "Menu_09_09", "A&zzeramento quantit\u00e0", "", V, V},
    {1, "Menu_09_10", "Aggiorna giacenze prodotti", "", V, V},
    {1, "Menu_09_07", "-", "", V, V},
    {1, "Menu_09_11", "Elenco movimenti magazzino", "", V, V},
    {1, "Menu_09_04", "&Statistiche", "", V, V},

    {0, "Menu_03", "&Stampe", "", V, V},
    {1, "Menu_03_01", "Prodotti", "", V, V},
    {2, "Menu_03_01_01", "Elenco Prodotti in Archivio", "", V, V},
    {2, "Menu_03_01_02", "Elenco Prodotti Giacenti a Magazzino", "", V, V},
    {2, "Menu_03_01_03", "Elenco Prodotti  Movimentati a Magazzino", "", V, V},
    {1, "Menu_03_02", "Ricette", "", V, V},
    {2, "Menu_03_02_02", "Scheda", "", V, H},
    {2, "Menu_03_02_03", "Elenco Sintetico", "", V, V},
    {2, "Menu_03_02_01", "Elenco Completo", "", V, V},
    {1, "Menu_03_03", "Menu", "", V, V},
    {2, "Menu_03_03_02", "Menu da Tavolo", "", V, H},
    {2, "Menu_03_03_03", "Schede Ricette di un Menu", "", V, H},
    {2, "Menu_03_03_01", "Elenco Completo", "", V, V},
    {1, "Menu_03_04", "-", "", V, V},
    {1, "Menu_03_05", "Analisi Costi", "", V, H},
    {1, "Menu_03_07", "Preventivi", "", V, V},
    {2, "Menu_03_07_02", "Cliente", "", V, H},
    {2, "Menu_03_07_01", "Elenco Completo", "", V, H},
    {1, "Menu_03_09", "Spesa Menu", "", V, H},
    {1, "Menu_03_06", "-", "", H, V},
    {1, "Menu_03_11", "Scheda Gara", "", H, H},
    {1, "Menu_03_12", "Scheda Coperti", "", V, H},
    {1, "Menu_03_10", "Economia Alberghiera", "", H, H},
    {1, "Menu_03_13", "-", "", V, V},
    {1, "Menu_03_14", "Rubrica", "", V, H},
    {1, "Menu_03_08", "Tabelle Informative", "", V, H},
    {1, "Menu_03_15", "Scheda Imprese Esterne", "", H, H},
    {1, "Menu_03_20", "-", "", V, V},
    {1, "Menu_03_16", "Fornitori", "", V, V},
    {2, "Menu_03_16_03", "Scheda Fornitori", "", V, H},
    {2, "Menu_03_16_02", "Elenco Sintetico", "", V, V},
    {2, "Menu_03_16_01", "Elenco Completo", "", V, V},
    {1, "Menu_03_17", "Carichi", "", V, V},
    {2, "Menu_03_17_02", "Scheda Carico", "", V, H},
    {2, "Menu_03_17_01", "Elenco Completo", "", V, V},
    {1, "Menu_03_18", "Scarichi", "", V, V},
    {2, "Menu_03_18_02", "Scheda Scarico", "", V, H},
    {2, "Menu_03_18_01", "Elenco Completo", "", V, V},
    {1, "Menu_03_19", "Rettifiche", "", V, V},
    {2, "Menu_03_19_02", "Scheda Rettifica", "", V, H},
    {2, "Menu_03_19_01", "Elenco Completo", "", V, V},
    {1, "Menu_03_21", "-", "", V, V},
    {1, "Menu_03_23", "Elenco movimenti magazzino", "", V, V},
    {1, "Menu_03_22", "Statistiche", "", V, V},

    {0, "Menu_08", "&Utilit\u00e0", "", V, V},
    {1, "Menu_01_10", "Calcolatrice", "", V, V},
    {1, "Menu_01_22", "-", "", V, V},
    {1, "Menu_01_11", "Appunti", "", V, V},
    {1, "Menu_01_12", "Visualizza Ricette", "", V, V},
    {1, "Menu_01_03", "Nascondi Importi", "", V, V},
    {1, "Menu_01_21", "-", "", V, V},
    {1, "Menu_08_01", "Manutenzione Archivi", "", V, V},
    {2, "Menu_08_01_01", "Compatta Archivi", "", V, V},
    {2, "Menu_08_01_03", "Ripara Archivi", "", V, V},
    {1, "Menu_08_02", "-", "", V, V},
    {1, "Menu_08_03", "Copie di Sicurezza", "", V, V},
    {2, "Menu_08_03_01", "Esegui Copia su Floppy Disk", "", H, H},
    {2, "Menu_08_03_03", "Ripristina Copia da Floppy Disk", "", H, H},
    {2, "Menu_08_03_06", "-", "", H, V},
    {2, "Menu_08_03_07", "Esegui Copia su Unit\u00e0 Esterna", "", V, V},
    {2, "Menu_08_03_08", "Ripristina Copia da Unit\u00e0 Esterna", "", V, V},
    {1, "Menu_08_03_10", "-", "", H, V},
    {1, "Menu_08_10_01", "Crea Archivio per Assistenza Tecnica", "", H, H},

    {0, "Menu_04", "Fines&tra", "", V, V},

    {0, "Menu_05", "Guida in &Linea", "", V, V},
    {1, "Menu_05_01", "&Manuale utente", "Ctrl+H", V, V},
    {1, "Menu_05_03", "Glossario", "", V, V},
    {1, "Menu_05_04", "-", "", V, V},
    {1, "Menu_05_02", "&Informazioni su ...", "", V, V},
};

// Copies the rows in table order, which callers rely on as menu order; nothing is sorted, skipped
// or checked for duplicates.
QList<VoceMenu> costruisci()
{
    QList<VoceMenu> voci;
    for (const Riga& r : kAlbero) {
        VoceMenu v;
        v.livello = r.livello;
        v.nome = QString::fromLatin1(r.nome);
        // UTF-8 is needed here: the accented letter closing the caption of "Menu_09_09" takes two
        // bytes, which Latin-1 would turn into two wrong characters. The other two texts are plain
        // ASCII.
        v.caption = QString::fromUtf8(r.caption);
        v.scorciatoia = QString::fromLatin1(r.scorciatoia);
        v.visibile = r.visibile;
        v.abilitata = r.abilitata;
        voci.append(v);
    }
    return voci;
}

} // namespace

const QList<VoceMenu>& AlberoMenu()
{
    // Built on the first call, and only once even if threads call together. As the list never
    // changes afterwards, references to it and pointers into it stay valid until the program ends.
    static const QList<VoceMenu> voci = costruisci();
    return voci;
}

// Linear search with an exact, case-sensitive match; the first row wins, so a repeated name would
// hide the later one. Separators have names too and can be returned. The pointer belongs to the
// shared list and must not be deleted.
const VoceMenu* TrovaVoce(const QString& nome)
{
    for (const VoceMenu& v : AlberoMenu())
        if (v.nome == nome)
            return &v;
    // Also the result for an empty name, as no row has one; callers must test for it.
    return nullptr;
}

bool IntestazioneMenu(const QString& nome)
{
    // The level cannot tell a submenu header from a plain item, as both have 1, so the headers are
    // listed by name. A new row with level 2 rows below it must be added here too, or it counts as
    // a command.
    static const QStringList sottomenu = {
        QStringLiteral("Menu_03_01"), QStringLiteral("Menu_03_02"), QStringLiteral("Menu_03_03"),
        QStringLiteral("Menu_03_07"), QStringLiteral("Menu_03_16"), QStringLiteral("Menu_03_17"),
        QStringLiteral("Menu_03_18"), QStringLiteral("Menu_03_19"), QStringLiteral("Menu_08_01"),
        QStringLiteral("Menu_08_03")};
    const VoceMenu* v = TrovaVoce(nome);
    // The null test comes first, so an unknown name falls through to the list and gives false.
    // "Menu_06" passes by level 0, "Menu_03_07" by the list, and "Menu_03_07_02" by neither.
    return (v && v->livello == 0) || sottomenu.contains(nome);
}

} // namespace shell
