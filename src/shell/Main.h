#pragma once
// The MDI main window: menu bar, toolbar with drop-down lists, the three-panel
// status bar, the clock and status timers, the command groups, the commands
// of the menu items and the start-up and exit of the program.
//
// Every menu item is a QAction named after its control name ("Menu_06_01");
// toolbar buttons are QToolButtons named after their keys ("Prodotti"); the
// drop-down entries are reached through VoceToolbar(button, key).
//
// An item's Enabled state is the one its design, the command groups and the
// working windows give it (StatoVoce); it is usable only when its command is
// also available (a window factory, dialog or handler is registered for it,
// see Comandi.h). An item without an available command stays disabled.

#include "services/Globali.h"
#include "shell/PannelloTesto.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDate;
class QLabel;
class QFrame;
class QLockFile;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class Avvio;
class RegistraFinestra;
namespace shell { struct VoceTendina; }

class Main : public QMainWindow, public InterfacciaStato {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);
    ~Main() override;

    // The main window while it exists (the working windows switch its
    // command groups and print items through it), else nullptr.
    static Main* Istanza();

    // ---- start-up and activation
    // The load of the main window, with the splash following the progress
    // (splash may be null). False when the program must end; the reason has
    // been shown and the archive is closed.
    bool MDIForm_Load(Avvio* splash);
    // Every activation: status-bar layout, clock, the splash's unload on the
    // first one, exchange factor and money masks, coded status text cleared.
    void MDIForm_Activate();
    // The single-instance lock taken by the splash, handed over for the run.
    void AdottaBlocco(std::unique_ptr<QLockFile> blocco);
    // The background picture stretched ahead, on another thread, to the size
    // the frame's layout gives the area now; the window may still be hidden.
    void PreparaDisegnoSfondo();

    // ---- frame
    void DisegnaSfondo();
    void ImpostaImmaginiToolbar();
    void DisponiBarraStato();
    void Timer1_Timer();
    // The date panel showing a day, widened when its text needs it (the
    // clock's tick shows today).
    void MostraData(const QDate& data);
    void TimerSt_Timer();
    void Toolbar1_ButtonClick(const QString& chiave);
    void Toolbar1_ButtonMenuClick(const QString& pulsante, const QString& chiave);
    // Runs the print command of the item named (one of the print names of
    // the "Stampe" button) when that item is enabled; destination 0 is the
    // preview window. The printing subsystem's dispatch does the work
    // (shell::AgganciStampe()); without it nothing happens.
    void StampeMain(const QString& nome, int destinazione);
    // The report destination the print commands find (the report control's,
    // 0 without the printing subsystem).
    static int DestinazioneStampa();
    // The "Stampe" button's tag (a print name) and tooltip, set by the
    // working windows that print a current record.
    void ImpostaTagStampe(const QString& nome, const QString& tooltip);
    QString TagStampe() const;

    // ---- command groups and items
    void ConfiguraTasti_Menu(int codice);
    QAction* Voce(const QString& nome) const;
    QAction* VoceToolbar(const QString& pulsante, const QString& chiave) const;
    QToolButton* Pulsante(const QString& chiave) const;
    // Enabled state as designed, switched by codes and windows.
    bool StatoVoce(const QString& nome) const;
    bool StatoVoceToolbar(const QString& pulsante, const QString& chiave) const;
    void AbilitaVoce(const QString& nome, bool abilitata);
    void SpuntaVoce(const QString& nome, bool spuntata);
    // Switches an entry of a toolbar button's drop-down list ("Stampe",
    // "MenuTav"; keys without regard to case). The state is kept: the main
    // window's own re-evaluations (a registration, ImpostaTagStampe) leave
    // it as it is until a window or a command group changes it; the entry is
    // usable only while its command is also available and, for an item the
    // menu shows, that item is enabled (entry and item have one state: a
    // window switches the item, and the entry when it has one of its own).
    // An item kept hidden from the menu is run from its entry only: the entry
    // stays in its list with the state its groups and windows give it. The
    // "Nuova Ricetta" and "Nuovo Menu" entries, which work whatever window is
    // active, do not follow the New item.
    void AbilitaVoceToolbar(const QString& pulsante, const QString& chiave, bool abilitata);
    // What an item or drop-down entry says of itself in its tooltip and in
    // the status line while the pointer is on it: that its window is not
    // part of this version (message 670), "" for a usable one.
    static QString SpiegazioneVoce(const QAction* a);
    // Whether the item's command can run (its target is registered).
    bool ComandoDisponibile(const QString& nome) const;
    // Runs the command of an item (the menu, the toolbar, the print dispatcher
    // and other windows come here). False when the item has no command.
    bool EseguiVoce(const QString& nome);
    // Number of times the toolbar was asked to repaint by the command groups.
    int RidisegniToolbar() const { return m_ridisegniToolbar; }

    // ---- windows
    QMdiArea* AreaMdi() const { return m_area; }
    // The entries of the open windows in the Window menu (Menu_04), as its
    // last opening listed them.
    QList<QAction*> VociMenuFinestre() const;
    // Shows the working window of that name (created on first use inside an
    // MDI sub-window) and brings it to the front; nullptr when none is
    // registered.
    QWidget* ApriFinestra(const QString& nome);
    // The loaded working window with that active-window key, created on first
    // use (shown, not raised); nullptr when none is registered.
    QWidget* FinestraPerChiave(const QString& chiave);
    // Shows a registered modal dialog; its result, or -1 when none is registered.
    int ApriDialogo(const QString& nome);

    // ---- commands with a name of their own
    void Menu_01_01_Click();   // New
    void Menu_07_01_Click();   // Copy
    void Menu_07_03_Click();   // Delete
    void Menu_07_04_Click();   // Search
    void Menu_01_09_Click();   // Exit
    void Menu_01_03_Click();   // hide amounts
    void Menu_01_07_Click();   // configuration
    void Menu_01_10_Click();   // calculator
    void Menu_01_12_Click();   // recipe viewer toggle
    void Menu_07_05_Click();   // paste outside text
    void Menu_05_01_Click();   // user manual
    void Menu_05_03_Click();   // glossary
    void Menu_05_02_Click();   // about box
    // Maintenance and backup: the frame that closes the archive around the work.
    void Menu_08_01_01_Click();
    void Menu_08_01_03_Click();
    void Menu_08_03_01_Click();
    void Menu_08_03_03_Click();
    void Menu_08_03_07_Click();
    void Menu_08_03_08_Click();
    void Menu_08_10_01_Click();

    // The export rule of the search window for the Export-recipes group.
    void RegolaEsportaRicerca(QWidget* ricerca);

    // Ends the program at once (after a restore the archive failed its
    // check): no questions, windows closed, archive closed.
    void TerminaProgramma();
    // Set when TerminaProgramma ran (the program must end).
    bool Terminato() const { return m_terminato; }

    // ---- status bar (the services write through G().PannelliStato)
    void ImpostaMessaggi(const QString& testo) override;
    void ImpostaStato(const QString& testo) override;
    void AttivaTimerStato(bool on) override;
    void AttivaTimerOrologio(bool on) override;
    QLabel* PannelloMessaggi() const { return m_messaggi; }
    QLabel* PannelloStato() const { return m_stato; }
    QLabel* PannelloData() const { return m_data; }
    QFrame* BarraStato() const { return m_barraStato; }
    QToolBar* BarraStrumenti() const { return m_toolbar; }
    QTimer* Timer1() const { return m_timer1; }
    QTimer* TimerSt() const { return m_timerSt; }
    // The date as the clock shows it ("lunedì, 3 marzo 2025").
    static QString TestoData(const QDate& data);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    void costruisciMenu();
    // Keeps a window a command of the bar opened in front once the bar has
    // handed the focus back (next turn of the event loop).
    // `prima`: the window active before the command, watched across the
    // command's modal loops (null once closed).
    void tieniDavanti(QMdiSubWindow* finestra, const QPointer<QMdiSubWindow>& prima);
    void costruisciToolbar();
    void costruisciBarraStato();
    void registraComandiInterni();
    void aggiornaDisponibilita();
    bool voceTendinaDisponibile(const QString& pulsante, const QString& chiave) const;
    // Applies an entry's state joined with its menu item's; true when the
    // entry's command is available.
    bool applicaStatoTendina(const shell::VoceTendina& v);
    void applicaStato(QAction* a, bool stato, bool disponibile);
    QString finestraDellaVoce(const QString& nome) const;
    QString dialogoDellaVoce(const QString& nome) const;
    void costruisciMenuFinestre();
    void seguiVoci(QMenu* menu);
    void ridaiFuocoAllaChiusura(QMenu* menu);
    void spiegaVoce(const QString& spiegazione);
    // The frame's first size, once shown, brought inside the screen's
    // available area with its title bar and borders.
    void collocaNelloSchermo();
    void adattaPannelloStato();
    void adattaPannelloData();
    void riempiMenuFinestre();
    QMdiSubWindow* sottoFinestra(QWidget* w) const;
    QWidget* creaFinestra(const QString& nome);
    void manutenzione(const std::function<bool()>& domande, const std::function<void()>& lavoro,
                      bool verifica);
    bool caricaPassi1_28(Avvio* splash);
    void caricaPassi29_32(Avvio* splash);
    void ChiudiSplash();
    QWidget* finestraAttivaMdi() const;

    QMdiArea* m_area = nullptr;
    QToolBar* m_toolbar = nullptr;
    QFrame* m_barraStato = nullptr;
    PannelloTesto* m_messaggi = nullptr;
    PannelloTesto* m_stato = nullptr;
    QLabel* m_data = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timerSt = nullptr;
    QMenu* m_menuFinestre = nullptr;
    QPointer<QWidget> m_fuocoPrimaDelMenu;   // the control a menu of the bar was opened from
    QAction* m_sovrapponi = nullptr;
    QAction* m_affianca = nullptr;
    QAction* m_nessunaFinestra = nullptr;
    QList<QAction*> m_vociFinestre;                  // the open windows listed in Menu_04

    QHash<QString, QAction*> m_voci;                 // item name -> action
    QHash<QString, QToolButton*> m_pulsanti;         // button key -> button
    QHash<QString, QAction*> m_vociToolbar;          // "BUTTON|KEY" (upper case) -> entry
    QHash<QAction*, bool> m_stati;                   // Enabled state of items and entries
    struct Interno {
        std::function<void()> esegui;
        std::function<bool()> disponibile;
    };
    QHash<QString, Interno> m_interni;               // the main window's own commands
    QHash<QString, QString> m_finestraVoce;          // item -> window name it opens
    QHash<QString, QString> m_dialogoVoce;           // item -> modal dialog it shows

    QPointer<Avvio> m_splash;
    std::unique_ptr<QLockFile> m_blocco;
    std::unique_ptr<RegistraFinestra> m_registrazione;
    int m_ridisegniToolbar = 0;
    bool m_inAttivazione = false;
    bool m_caricata = false;
    bool m_terminato = false;
    bool m_spiegazioneMostrata = false;
    // The background picture no longer fits the area: it is stretched again
    // just before the area is next drawn, once for the size it then has (a
    // layout passes through several sizes while the frame is shown).
    bool m_sfondoDaStendere = false;
    // The size the frame gave itself, until its first placement is done: a
    // window manager tells the frame's margins only once it has decorated
    // the frame, after the show. A size someone else chose is left alone.
    std::optional<QSize> m_dimensionePropria;
};

namespace shell {
// For the working windows: the main window's command groups and print items,
// doing nothing when no main window is open (a window's own tests).
void ConfiguraTasti_Menu(int codice);
void AbilitaVoceMenu(const QString& nome, bool abilitata);
void SpuntaVoceMenu(const QString& nome, bool spuntata);
// A toolbar drop-down entry a window switches while it is active: "MenuTav"
// and "SchedaRicM" (menu editor), "ClientePrev" (quotes), "SpesaMenuSt"
// (shopping list), "Rubrica", "TabInfo", "AnalisiVaze", "SchedaCop",
// "SchedaG", "EcoAlb", "StampaSchedaCLI" of the button "Stampe",
// "StampaSchedaCli" of "Ricette", ...
void AbilitaVoceToolbar(const QString& pulsante, const QString& chiave, bool abilitata);
bool StatoVoceToolbar(const QString& pulsante, const QString& chiave);
void ImpostaTagStampe(const QString& nome, const QString& tooltip);
bool EseguiVoceMenu(const QString& nome);

// The codes the supplier, stock-document and adjustment windows share
// (G().TastoNuovo, G().TastiCopiaElimina, G().TastoElimina).
void ApplicaTastiCondivisi();          // applies the three, in that order
void ImpostaTastiCopiaElimina(int codice);   // stores 3 or 4 and applies it
// A stock document was opened (by id or from the document picker): Copy and
// Delete on (3, stored and applied), then Export recipes on (7).
void DocumentoMagazzinoAperto();
} // namespace shell
