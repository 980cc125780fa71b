/*
 * Builds the named pop-up menus of the search, recipe and menu windows from one static table and
 * runs the item chosen in them. One parentless widget, made on first use and shared through a
 * static pointer, owns the menus. The MostraPer functions pick a menu for the calling window;
 * Mostra then refreshes which items are enabled and blocks while the menu is up. A triggered item
 * arrives in esegui, which tries a registered command first, then a handler of this class, then
 * the list of closing items. Handlers read the selection at click time and open editors through
 * shell::ApriInEditore, after which the widget is unloaded and built anew next time.
 */
#include "shell/MenuPopUp.h"

#include "shell/Comandi.h"
#include "shell/LettureFinestre.h"
#include "shell/Main.h"

#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// A QPointer turns null by itself when the widget is destroyed, so Carica cannot hand out a
// dangling pointer even if something other than Scarica deleted it.
QPointer<MenuPopUp> s_caricata;

// A null nome is what makes costruisci add a separator; the caption is not looked at in that case.
struct VocePopUp {
    const char* nome;
    const char* caption;   // "-" separator
};

struct MenuDefinito {
    const char* nome;
    QList<VocePopUp> voci;
};

// The item names are the keys of the other tables here and of the command registry, compared with
// case: "Mnustampa" and "mnuVisual" must be spelt the same everywhere. They must also be unique
// across all menus, not just within one, because m_voci finds items by name alone.
const QList<MenuDefinito>& Definizione()
{
    static const QList<MenuDefinito> d = {
        {"MnuRicette", {{"MnuApri", "Apri"}, {"Mnustampa", "Stampa scheda ricetta"},
                        {"mnuVisual", "Visualizza ricetta"}, {nullptr, "-"}, {"MnuEspTutte", "Esporta ricette"},
                        {nullptr, "-"}, {"mnuSchede", "Stampa tutte le schede"}, {nullptr, "-"},
                        {"MnuAnnulla", "Chiudi"}}},
        {"mnuFoto", {{"mnuStFoto", "Stampa fotografia con dimensioni reali"}, {nullptr, "-"},
                     {"mnuAnnullaFoto", "Chiudi"}}},
        {"mnuProdotti", {{"mnuApriProd", "Apri"}, {nullptr, "-"}, {"mnuAnnullaProd", "Chiudi"}}},
        {"MnuMenu", {{"MnuApriMenu", "Apri"}, {nullptr, "-"}, {"MnuStMenuTavola", "Stampa menu da tavola"},
                     {"MnuStSchedaRicette", "Stampa scheda ricette"}, {nullptr, "-"},
                     {"MnuAnnullaMenu", "Chiudi"}}},
        {"MnuPreventivi", {{"MnuApriPreventivo", "Apri"}, {"MnuStElenco", "Stampa elenco"},
                           {"MnuStCliente", "Stampa cliente"}, {nullptr, "-"},
                           {"MnuAnnullaPreventivi", "Chiudi"}}},
        {"MnuCarico", {{"MnuApriCarico", "Apri"}, {nullptr, "-"}, {"MnuAnnullaCarico", "Chiudi"}}},
        {"MnuRettifica", {{"MnuApriRettifica", "Apri"}, {nullptr, "-"}, {"MnuAnnullaRettifica", "Chiudi"}}},
        {"MnuFornitore", {{"MnuApriFornitore", "Apri"}, {nullptr, "-"}, {"MnuAnnullaFornitore", "Chiudi"}}},
        {"MnuRubrica", {{"MnuApriRubrica", "Apri"}, {nullptr, "-"}, {"MnuAnnullaRubrica", "Chiudi"}}},
        {"MnuRicettaMenu", {{"MnuApriRicettaMenu", "Apri"}, {nullptr, "-"}, {"MnuChiudiRicettaMenu", "Chiudi"}}},
        {"MnuRicettaMenu2", {{"MnuApriRicettaMenu2", "Apri"}, {nullptr, "-"},
                             {"MnuChiudiRicettaMenu2", "Chiudi"}}},
    };
    return d;
}

// The editor each "Apri" item opens.
const QHash<QString, QString>& EditoriApri()
{
    // MnuApriRicettaMenu and MnuApriRicettaMenu2 are left out because their editor depends on the
    // kind of the selected line; bersaglioDisponibile treats them apart.
    static const QHash<QString, QString> e = {
        {"MnuApri", "Ricette"},          {"mnuVisual", "VisualRicetta"},  {"mnuApriProd", "Prodotti"},
        {"MnuApriMenu", "Menu"},         {"MnuApriPreventivo", "Preventivi"}, {"MnuApriCarico", "Carico"},
        {"MnuApriRettifica", "Rettifiche"}, {"MnuApriFornitore", "Fornitori"}, {"MnuApriRubrica", "Rubrica"}};
    return e;
}

// Items whose work another subsystem registers under the item's name (the
// prints are the printing subsystem's, the export the exchange's).
const QStringList& VociRegistrate()
{
    // There is no handler for these in this class, so bersaglioDisponibile disables them until a
    // command of that name is registered.
    static const QStringList v = {"Mnustampa", "MnuEspTutte", "mnuSchede", "MnuStSchedaRicette",
                                  "mnuStFoto", "MnuStMenuTavola", "MnuStElenco", "MnuStCliente"};
    return v;
}

// Registered items after which the window goes whatever the handler did;
// the other registered handlers decide themselves.
const QStringList& ScaricanoDopoRegistrati()
{
    static const QStringList v = {"MnuStMenuTavola"};
    return v;
}

// "Chiudi" items that unload the window; the others only close the pop-up.
const QStringList& ChiudiCheScaricano()
{
    // A closing item not listed here needs no code: the menu goes away on the click, and the
    // widget stays loaded for the next use.
    static const QStringList v = {"MnuAnnulla", "mnuAnnullaFoto", "MnuAnnullaMenu"};
    return v;
}

// The loaded search window, or null.
QWidget* finestraRicerca()
{
    QWidget* ricerca = nullptr;
    return FormAperta(QStringLiteral("Ricerca"), &ricerca) ? ricerca : nullptr;
}

// What an item needs of the window it works on, beside its target.
enum class Fonte { Nessuna, Ricerca, Foto, ProdottoDaRicercaORicetta, Scelte, Linee };

// An item not in the table needs no source. MnuStElenco is such a case: whether it is enabled
// rests on its registered command alone.
Fonte fonteDi(const QString& voce)
{
    static const QHash<QString, Fonte> f = {
        {"MnuApri", Fonte::Ricerca},           {"Mnustampa", Fonte::Ricerca},
        {"mnuVisual", Fonte::Ricerca},         {"MnuEspTutte", Fonte::Ricerca},
        {"mnuSchede", Fonte::Ricerca},         {"MnuApriMenu", Fonte::Ricerca},
        {"MnuStMenuTavola", Fonte::Ricerca},   {"MnuStSchedaRicette", Fonte::Ricerca},
        {"MnuApriPreventivo", Fonte::Ricerca}, {"MnuStCliente", Fonte::Ricerca},
        {"MnuApriCarico", Fonte::Ricerca},     {"MnuApriRettifica", Fonte::Ricerca},
        {"MnuApriFornitore", Fonte::Ricerca},  {"MnuApriRubrica", Fonte::Ricerca},
        {"mnuStFoto", Fonte::Foto},            {"mnuApriProd", Fonte::ProdottoDaRicercaORicetta},
        {"MnuApriRicettaMenu", Fonte::Scelte}, {"MnuApriRicettaMenu2", Fonte::Linee}};
    return f.value(voce, Fonte::Nessuna);
}

// Gives the registry name of the active MDI window, or its object name when it is not registered.
// The result is empty without a main window or an active subwindow. Callers upper-case it before
// comparing, so the case of the registered name does not matter.
QString nomeFinestraAttiva()
{
    Main* m = Main::Istanza();
    QMdiSubWindow* s = m ? m->AreaMdi()->activeSubWindow() : nullptr;
    if (!s || !s->widget())
        return QString();
    const RegistroFinestre::Voce* v = Finestre().voce(s->widget());
    return v ? v->nome : s->widget()->objectName();
}

} // namespace

namespace shell {

// Returns true only when the editor was there and its proc::Apri call was carried out. An editor
// counts as present if it can be created or is already loaded; otherwise nothing is opened.
bool ApriInEditore(const QString& finestra, const QVariant& id)
{
    if (!Registro::istanza().finestra(finestra) && !Finestre().finestra(finestra))
        return false;
    Main* m = Main::Istanza();
    // The main window reuses a loaded editor or creates one; without a main window only an editor
    // already loaded can serve.
    QWidget* w = m ? m->ApriFinestra(finestra) : Finestre().finestra(finestra);
    if (!w || !Finestre().chiama(w, proc::Apri, {id}))
        return false;
    // The first call was needed to have a window to load into; this one puts the editor in front
    // again in case loading the record activated another window.
    if (m)
        m->ApriFinestra(finestra);
    return true;
}

} // namespace shell

MenuPopUp::MenuPopUp()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("MenuPopUp"));
    setWindowTitle(QStringLiteral("Form1"));
    // The menus must exist before CambiaLingua is handed this widget, or their captions would not
    // be there to translate.
    costruisci();
    m_registrazione = std::make_unique<RegistraFinestra>(this, QStringLiteral("MenuPopUp"));
    ClsMultilingua().CambiaLingua(this);
}

MenuPopUp::~MenuPopUp() = default;

// The widget has no parent to delete it, so it lives until Scarica lets it go. Do not keep the
// returned pointer across a menu: the item chosen may unload the widget.
MenuPopUp* MenuPopUp::Carica()
{
    if (!s_caricata)
        s_caricata = new MenuPopUp;
    return s_caricata;
}

bool MenuPopUp::Caricata()
{
    return !s_caricata.isNull();
}

void MenuPopUp::Scarica()
{
    if (s_caricata) {
        // The shared pointer is cleared before the deletion takes place, so Caricata is false at
        // once, a second call does nothing, and a Carica in the meantime builds a new widget
        // instead of reviving the one about to go.
        MenuPopUp* w = s_caricata;
        s_caricata = nullptr;
        // Its commands run from inside its own menus: it goes once they end.
        w->deleteLater();
    }
}

// Ownership runs from the widget to its menus and from each menu to its actions, so deleting the
// widget frees them all; the two maps only look them up.
void MenuPopUp::costruisci()
{
    for (const MenuDefinito& d : Definizione()) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QLatin1String(d.nome));
        m_menu.insert(QLatin1String(d.nome), menu);
        for (const VocePopUp& v : d.voci) {
            if (!v.nome) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(QString::fromUtf8(v.caption));
            const QString nome = QLatin1String(v.nome);
            a->setObjectName(nome);
            m_voci.insert(nome, a);
            // The name is captured by value because the lambda outlives the loop. With this widget
            // as context, the connection ends when the widget does.
            connect(a, &QAction::triggered, this, [this, nome] { esegui(nome); });
        }
    }
}

// An unknown name gives null, which Mostra relies on to show nothing.
QMenu* MenuPopUp::Menu(const QString& nome) const
{
    return m_menu.value(nome);
}

QAction* MenuPopUp::Voce(const QString& nome) const
{
    return m_voci.value(nome);
}

// Both halves must hold: the window the item reads from offers something, and there is something
// to carry the item out.
bool MenuPopUp::disponibile(const QString& voce) const
{
    return fonteDisponibile(voce) && bersaglioDisponibile(voce);
}

bool MenuPopUp::fonteDisponibile(const QString& voce)
{
    switch (fonteDi(voce)) {
    case Fonte::Nessuna:
        return true;
    case Fonte::Ricerca:
        return shell::OffreRisultati(finestraRicerca());
    case Fonte::Foto:
        return shell::OffreFotoRicetta(Finestre().finestra(QStringLiteral("Ricette")));
    case Fonte::ProdottoDaRicercaORicetta: {
        // The same item serves two lists: with the recipe editor active it needs ingredients,
        // otherwise it needs search results. mnuApriProd_Click reads the active window again when
        // it runs.
        const QString attiva = nomeFinestraAttiva().toUpper();
        if (attiva == QLatin1String("RICETTE"))
            return shell::OffreIngredienti(Finestre().finestra(QStringLiteral("Ricette")));
        return shell::OffreRisultati(finestraRicerca());
    }
    case Fonte::Scelte:
        return shell::OffreScelte(Finestre().finestra(QStringLiteral("Menu")));
    case Fonte::Linee:
        return shell::OffreLinee(Finestre().finestra(QStringLiteral("Menu")));
    }
    return true;
}

// The order of the tests matters. A registered command decides by its own rule, even for an item
// that also has a handler here; an item that lives only by registration is then refused; next come
// the editors. What falls through, such as MnuAnnulla, needs nothing and is enabled.
bool MenuPopUp::bersaglioDisponibile(const QString& voce)
{
    const shell::Registro& r = shell::Registro::istanza();
    if (r.comando(voce))
        return r.comandoDisponibile(voce);
    if (VociRegistrate().contains(voce))
        return false;
    // An editor already loaded is enough, even if no factory is registered for it, which matches
    // the test in shell::ApriInEditore.
    if (auto it = EditoriApri().constFind(voce); it != EditoriApri().cend())
        return r.finestra(*it) || Finestre().finestra(*it);
    // Either editor will do here, because which one opens is known only when the line's kind is
    // read on the click.
    if (voce == QLatin1String("MnuApriRicettaMenu") || voce == QLatin1String("MnuApriRicettaMenu2"))
        return r.finestra(QStringLiteral("Ricette")) || r.finestra(QStringLiteral("Prodotti"));
    return true;
}

// Must run before each showing, since selections, loaded windows and registrations change while
// the widget stays loaded.
void MenuPopUp::AggiornaVoci()
{
    for (auto it = m_voci.cbegin(); it != m_voci.cend(); ++it)
        it.value()->setEnabled(disponibile(it.key()));
}

void MenuPopUp::Mostra(const QString& menu, const QPoint& pos)
{
    QMenu* m = Menu(menu);
    if (!m)
        return;
    AggiornaVoci();
    m->exec(pos);
}

void MenuPopUp::esegui(const QString& voce)
{
    // A command may run an event loop of its own, in which this widget can be deleted. The pointer
    // is then null and Scarica is skipped, as it would act on the shared pointer and could unload
    // a newer widget.
    QPointer<MenuPopUp> io(this);
    // Registration wins: when a command has this name, the handler in the table below is not
    // called.
    if (shell::Comando c = shell::Registro::istanza().comando(voce)) {
        Protetto(QString(), c);
        if (io && ScaricanoDopoRegistrati().contains(voce))
            Scarica();
        return;
    }
    // Only items that open an editor are listed; a new one needs an entry here as well as in
    // Definizione, with the same spelling, or clicking it does nothing.
    static const QHash<QString, void (MenuPopUp::*)()> comandi = {
        {"MnuApri", &MenuPopUp::MnuApri_Click},
        {"mnuVisual", &MenuPopUp::mnuVisual_Click},
        {"mnuApriProd", &MenuPopUp::mnuApriProd_Click},
        {"MnuApriMenu", &MenuPopUp::MnuApriMenu_Click},
        {"MnuApriPreventivo", &MenuPopUp::MnuApriPreventivo_Click},
        {"MnuApriCarico", &MenuPopUp::MnuApriCarico_Click},
        {"MnuApriRettifica", &MenuPopUp::MnuApriRettifica_Click},
        {"MnuApriFornitore", &MenuPopUp::MnuApriFornitore_Click},
        {"MnuApriRubrica", &MenuPopUp::MnuApriRubrica_Click},
        {"MnuApriRicettaMenu", &MenuPopUp::MnuApriRicettaMenu_Click},
        {"MnuApriRicettaMenu2", &MenuPopUp::MnuApriRicettaMenu2_Click},
    };
    if (auto it = comandi.constFind(voce); it != comandi.cend()) {
        Protetto(QString(), [&] { (this->**it)(); });
        // The widget is unloaded even when the handler opened nothing, for example because no row
        // was selected.
        if (io)
            Scarica();
        return;
    }
    if (ChiudiCheScaricano().contains(voce))
        Scarica();
}

// ---------------------------------------------------------------- callers

void MenuPopUp::MostraPerRicerca(QWidget* ricerca, const QPoint& pos)
{
    // The position is the number of the search window's tab, so the order must follow the tabs: 0
    // gives mnuProdotti, 4 gives MnuFornitore, and -1 or 8 shows no menu.
    static const QStringList perScheda = {"mnuProdotti", "MnuRicette", "MnuMenu", "MnuPreventivi",
                                          "MnuFornitore", "MnuCarico", "MnuRettifica", "MnuRubrica"};
    const int scheda = shell::SchedaRicerca(ricerca);
    if (scheda < 0 || scheda >= perScheda.size())
        return;
    // Also over an empty list: "Apri" then only closes the window.
    Carica()->Mostra(perScheda.at(scheda), pos);
}

void MenuPopUp::MostraPerFoto(QWidget* ricette, const QPoint& pos)
{
    if (shell::FotoRicetta(ricette).isNull())
        return;
    Carica()->Mostra(QStringLiteral("mnuFoto"), pos);
}

// The menu appears even with no ingredient to open; AggiornaVoci then decides whether its first
// item is enabled.
void MenuPopUp::MostraPerIngredienti(QWidget* ricette, const QPoint& pos)
{
    if (ricette)
        Carica()->Mostra(QStringLiteral("mnuProdotti"), pos);
}

void MenuPopUp::MostraPerListaMenu(QWidget* menu, const QPoint& pos)
{
    if (!menu || !shell::OffreScelte(menu))
        return;
    const int selezionate = shell::ScelteSelezionate(menu);
    // Carica is asked in each pass because an item chosen in the previous one may have unloaded
    // the widget.
    for (int i = 0; i < selezionate; ++i)
        Carica()->Mostra(QStringLiteral("MnuRicettaMenu"), pos);
}

void MenuPopUp::MostraPerAlberoMenu(QWidget* menu, const QPoint& pos)
{
    // Only the two kinds that apriLineaMenu can open get a menu.
    const QString t = shell::LineaSelezionata(menu).tipo;
    if (t == QLatin1String("P") || t == QLatin1String("R"))
        Carica()->Mostra(QStringLiteral("MnuRicettaMenu2"), pos);
}

// Returns the whole key, kind included, unlike chiaveSenza. The row count is optional: a null
// pointer skips it.
QString MenuPopUp::ChiaveRicerca(int* righe)
{
    QWidget* ricerca = finestraRicerca();
    if (righe)
        *righe = int(shell::ChiaviRisultati(ricerca).size());
    return shell::RisultatoSelezionato(ricerca).chiave;
}

QStringList MenuPopUp::ChiaviRicerca()
{
    return shell::ChiaviRisultati(finestraRicerca());
}

// ---------------------------------------------------------------- commands

namespace {

// The selected row of the search list; its key is "" when there is none.
shell::RigaRisultato rigaRicerca()
{
    return shell::RisultatoSelezionato(finestraRicerca());
}

// A key no longer than the prefix gives an empty string, so "no row" and "no id after the kind"
// look the same to callers. With 1, a key "X12" gives "12"; with 3 it gives "".
QString chiaveSenza(int caratteri)
{
    return rigaRicerca().chiave.mid(caratteri);
}

// Opens the selected row of the search list in the editor `finestra`: the
// row's key without its first `caratteri` characters (the kind) is the id.
// Without a row nothing opens.
void apriRigaRicerca(const QString& finestra, int caratteri)
{
    const QString id = chiaveSenza(caratteri);
    if (!id.isEmpty())
        shell::ApriInEditore(finestra, id);
}

// A line of a menu opens in the recipe editor ("R") or in the product
// editor ("P"); a line of any other kind opens nothing.
void apriLineaMenu(const QString& tipo, const QString& id)
{
    if (tipo == QLatin1String("R"))
        shell::ApriInEditore(QStringLiteral("Ricette"), id);
    else if (tipo == QLatin1String("P"))
        shell::ApriInEditore(QStringLiteral("Prodotti"), id);
}

} // namespace

void MenuPopUp::MnuApri_Click()
{
    apriRigaRicerca(QStringLiteral("Ricette"), 1);
}

void MenuPopUp::mnuVisual_Click()
{
    apriRigaRicerca(QStringLiteral("VisualRicetta"), 1);
}

void MenuPopUp::mnuApriProd_Click()
{
    // The pop-up is not an MDI window, so the active subwindow is still the one the menu was
    // opened over. With any window but these two active, nothing opens.
    const QString attiva = nomeFinestraAttiva().toUpper();
    if (attiva == QLatin1String("RICERCA")) {
        apriRigaRicerca(QStringLiteral("Prodotti"), 1);
    } else if (attiva == QLatin1String("RICETTE")) {
        // An ingredient's id is passed on as it is, with no kind to cut off as in a search key.
        const QString id = shell::IngredienteSelezionato(Finestre().finestra(QStringLiteral("Ricette")));
        if (!id.isEmpty())
            shell::ApriInEditore(QStringLiteral("Prodotti"), id);
    }
}

void MenuPopUp::MnuApriMenu_Click()
{
    apriRigaRicerca(QStringLiteral("Menu"), 1);
}

void MenuPopUp::MnuApriPreventivo_Click()
{
    // Keys of this list carry two characters before the id, not one.
    apriRigaRicerca(QStringLiteral("Preventivi"), 2);
}

void MenuPopUp::MnuApriCarico_Click()
{
    // The document id is the row's fifth value.
    const QString id = rigaRicerca().valore(4).trimmed();
    // The id is checked as text first, because toLongLong would turn an empty string into 0, which
    // would pass for an id.
    if (!id.isEmpty())
        shell::ApriInEditore(QStringLiteral("Carico"), id.toLongLong());
}

void MenuPopUp::MnuApriRettifica_Click()
{
    // The adjustment id is the row's fourth value.
    const QString id = rigaRicerca().valore(3).trimmed();
    if (!id.isEmpty())
        shell::ApriInEditore(QStringLiteral("Rettifiche"), id.toLongLong());
}

void MenuPopUp::MnuApriFornitore_Click()
{
    // The code follows a single kind character, but this editor is given it as a number, so
    // apriRigaRicerca, which passes text, does not fit.
    const QString codice = chiaveSenza(1);
    if (!codice.isEmpty())
        shell::ApriInEditore(QStringLiteral("Fornitori"), codice.toLongLong());
}

void MenuPopUp::MnuApriRubrica_Click()
{
    // Three characters come before the id in this list's keys; a wrong count would pass on a wrong
    // id, not fail.
    apriRigaRicerca(QStringLiteral("Rubrica"), 3);
}

void MenuPopUp::MnuApriRicettaMenu_Click()
{
    // Takes the current entry of the menu editor's pick list; MnuApriRicettaMenu2_Click differs
    // only in reading the selected line instead.
    const shell::LineaMenu linea = shell::SceltaCorrente(Finestre().finestra(QStringLiteral("Menu")));
    apriLineaMenu(linea.tipo, linea.id);
}

void MenuPopUp::MnuApriRicettaMenu2_Click()
{
    const shell::LineaMenu linea = shell::LineaSelezionata(Finestre().finestra(QStringLiteral("Menu")));
    apriLineaMenu(linea.tipo, linea.id);
}
