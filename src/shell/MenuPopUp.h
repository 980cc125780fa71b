#pragma once
// The right-click menus of the search window's result list, of the recipe
// editor's photo and ingredient list and of the menu editor's pick list and
// line tree. They live on one hidden window, loaded on first use (its
// captions translated then) and unloaded by most of its commands, by the
// windows that pop them up when those are deactivated or closed, and by the
// main window when it closes.
//
// The windows pop their menu up with one call:
//     MenuPopUp::MostraPerRicerca(this, e->globalPos());     // search window
//     MenuPopUp::MostraPerFoto(this, pos);                    // recipe editor
//     MenuPopUp::MostraPerIngredienti(this, pos);
//     MenuPopUp::MostraPerListaMenu(this, pos);               // menu editor
//     MenuPopUp::MostraPerAlberoMenu(this, pos);
//
// An item whose target is not there stays disabled: the items that open an
// editor need that editor's window registered (shell/Comandi.h) with the
// procedure proc::Apri, and the window they read (the search window's
// results, the recipe editor's photo and ingredients, the menu editor's
// pick list and line tree) must offer what they read, through the
// procedures or controls of shell/LettureFinestre.h; the print, recipe-card and export items need a
// handler registered under the item's name (shell::RegistraComando("mnuSchede",
// ...)), which reads the search list through ChiaviRicerca() / ChiaveRicerca().
// The printing subsystem registers "MnuStElenco", "MnuStCliente",
// "MnuStMenuTavola" (the window goes after it) and "mnuStFoto"; every other
// registered handler decides itself whether the window goes.

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class RegistraFinestra;

class MenuPopUp : public QWidget {
    Q_OBJECT
public:
    ~MenuPopUp() override;

    // The loaded window, loaded now when it is not.
    static MenuPopUp* Carica();
    static bool Caricata();
    // Unloads it (nothing when it is not loaded).
    static void Scarica();

    QMenu* Menu(const QString& nome) const;   // "MnuRicette", "mnuFoto", ...
    QAction* Voce(const QString& nome) const; // "MnuApri", ...
    // Pops a menu up at `pos` (global), its items enabled by what is there.
    void Mostra(const QString& menu, const QPoint& pos);
    // Enables the items whose target is there.
    void AggiornaVoci();

    // Pop-ups by caller. The search window: the menu of its current tab.
    static void MostraPerRicerca(QWidget* ricerca, const QPoint& pos);
    // The recipe editor's photo: only when a picture is loaded.
    static void MostraPerFoto(QWidget* ricette, const QPoint& pos);
    static void MostraPerIngredienti(QWidget* ricette, const QPoint& pos);
    // The menu editor's pick list: once for every selected entry.
    static void MostraPerListaMenu(QWidget* menu, const QPoint& pos);
    // The menu editor's line tree: only on a recipe or product line.
    static void MostraPerAlberoMenu(QWidget* menu, const QPoint& pos);

    // The search window's result list: the key of its selected row ("" when
    // the list is empty or nothing is selected), every key in list order.
    static QString ChiaveRicerca(int* righe = nullptr);
    static QStringList ChiaviRicerca();

    // The commands.
    void MnuApri_Click();
    void mnuVisual_Click();
    void mnuApriProd_Click();
    void MnuApriMenu_Click();
    void MnuApriPreventivo_Click();
    void MnuApriCarico_Click();
    void MnuApriRettifica_Click();
    void MnuApriFornitore_Click();
    void MnuApriRubrica_Click();
    void MnuApriRicettaMenu_Click();
    void MnuApriRicettaMenu2_Click();

private:
    MenuPopUp();
    void costruisci();
    bool disponibile(const QString& voce) const;
    // The window the item reads offers what it needs (shell/LettureFinestre.h).
    static bool fonteDisponibile(const QString& voce);
    // The editor or handler the item runs is there.
    static bool bersaglioDisponibile(const QString& voce);
    void esegui(const QString& voce);

    QHash<QString, QMenu*> m_menu;
    QHash<QString, QAction*> m_voci;
    std::unique_ptr<RegistraFinestra> m_registrazione;
};

namespace shell {
// Opens a record in its editor: the window is shown (loaded on first use),
// given the id through proc::Apri and brought to the front. False when the
// editor is not there.
bool ApriInEditore(const QString& finestra, const QVariant& id);
} // namespace shell
