#pragma once
// How later subsystems plug into the main window without the main window
// depending on them.
//
// 1. Working windows and modal dialogs register a factory under their window
//    name; the main window's items that open them are enabled from then on:
//
//        shell::RegistraFinestra({"Prodotti", "PRODOTTI", "PRODOTTI",
//                                 [] { return new Prodotti; }});
//        shell::RegistraDialogo("AggiornaPrezzo", [] { return new AggiornaPrezzo; });
//
//    The main window creates a working window on first use inside an MDI
//    sub-window (restoring and later storing its placement in the settings
//    section given), and only shows and raises it afterwards. The window
//    registers its public procedures with the window registry of the services
//    (services/Finestre.h) itself; New, Copy, Delete, the exit check and the
//    save on exit reach it there by its active-window key.
//
// 2. Commands that are not "open a window" (the prints, recipe import and
//    export) register a handler under the menu item's name:
//
//        shell::RegistraComando("Menu_03_09", [] { StampaSpesaMenu(); });
//
//    The item, its toolbar entries and the print dispatcher run the handler;
//    until one is registered they stay disabled. A third argument, a test,
//    keeps them disabled while the command cannot run (its window lacks a
//    procedure): shell::RegistraComando("Menu_03_03_03", f, [] { ... }).
//
// 3. The settings subsystem fills the hooks of Agganci() (first-run and menu
//    configuration dialog, daily copy, old-copy purge, photo paths, backups).
//
// 3a. The printing subsystem (src/printing/Registra.h) registers every print
//    command as in 2 (the Stampe menu's direct prints, the printer set-up
//    "Menu_01_02", the context menus' "MnuStElenco", "MnuStCliente",
//    "MnuStMenuTavola", "mnuStFoto") and fills AgganciStampe(): the toolbar's
//    print button hands its Tag to StampeMain there. The shell itself never
//    links the printing subsystem; without it the print items stay disabled.
//
// 4. A working window, once loaded, talks to the main window through the
//    free functions of shell/Main.h: shell::ConfiguraTasti_Menu(code) on
//    activation and selection, shell::AbilitaVoceMenu("Menu_03_02_02", on)
//    for its print items, shell::ImpostaTagStampe(name, tooltip) for the
//    toolbar's print button, shell::SpuntaVoceMenu("Menu_01_12", on) (the
//    recipe viewer); the stock-document window uses
//    shell::DocumentoMagazzinoAperto() whenever it opens a document.
//
// 5. What the shell reads of a working window (the search results and tab,
//    the recipe editor's photo and selected ingredient, the menu editor's
//    pick list and selected line) it asks through the procedures of
//    proc:: (services/Finestre.h) that shell/LettureFinestre.h lists:
//
//        procedura(proc::RigaRicerca, [this] { return rigaSelezionata(); });
//
//    A window that registers none of them may offer the control that
//    LettureFinestre.h names instead (the search window's keyed list
//    "lstRicette" and tabs "SSTab1", the recipe editor's "Image2",
//    "ListView1" with "lstCodici", the menu editor's list box "lstRicette"
//    and keyed tree "TreeView2" with its procedure "GetInfo"). A command
//    whose window offers neither is disabled, never a silent no-op.
//
// A subsystem registers from src/<folder>/Registra.h (namespace <folder>,
// function Registra()); the program calls it before start-up.
//
// Register before the main window is built (the program registers every
// subsystem in src/app before start-up); a later registration also updates
// an open main window.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QDialog;

namespace shell {

struct FabbricaFinestra {
    QString nome;                         // window name ("Prodotti"), as FormAperta finds it
    QString chiave;                       // its active-window key ("PRODOTTI"), "" when none
    QString sezione;                      // settings section of its placement, "" when none
    std::function<QWidget*()> crea;       // builds the window (no parent)
};

using Comando = std::function<void()>;

// The hooks the settings, backup and notes subsystem fills.
struct Agganci {
    // Shows the configuration dialog modally; returns EsitoConfigurazione
    // (-1 closed without a button, 0 confirmed, 1 "&Uscita"). The start-up's
    // first-run loop and File > Configurazione call it.
    std::function<int()> Configurazione;
    std::function<void()> EliminaVecchiDb;      // purge of the old daily copies
    std::function<void()> BackupAutomatico;     // the day's copy of the closed archive
    std::function<void()> AggiornaPercorsiFoto; // photo folders after the first run
    // Before the archive is checked at the start: a restore cut short at the
    // last run is put in order and the user told what is in place.
    std::function<void()> RipristinoInterrotto;
    // Backup and assistance work on the closed archive.
    std::function<void(int risposta)> SalvaSuDischetto;
    std::function<void()> RipristinaDaDischetto;
    std::function<void()> CopiaAltroBackup;
    std::function<void()> RipristinaAltroBackup;
    std::function<bool()> CreaZipPosta;
    std::function<void()> InviaArchivioPosta;
};

// The hooks the printing subsystem fills.
struct AgganciStampa {
    // The print dispatch behind the toolbar's "Stampe" button: sets the
    // report destination (0 preview window, 1 printer), runs the print item
    // `nome` through `esegui` when `abilitata` says it is enabled, shows the
    // box of entry 213 for a name that is no print name, and puts the
    // destination back to the preview window.
    std::function<void(const QString& nome, int destinazione,
                       const std::function<bool(const QString&)>& abilitata,
                       const std::function<void(const QString&)>& esegui)>
        StampeMain;
    // The report destination the print commands find (0 when none is set).
    std::function<int()> Destinazione;
};

// The registries, and a signal when anything is registered.
class Registro : public QObject {
    Q_OBJECT
public:
    static Registro& istanza();

    void registraFinestra(const FabbricaFinestra& f);
    void registraDialogo(const QString& nome, std::function<QDialog*()> crea);
    // A command may come with a test of whether it can run now (the window
    // it acts on is loaded with the procedures it calls); its items stay
    // disabled while the test says no.
    void registraComando(const QString& voce, Comando c, std::function<bool()> disponibile = {});
    void rimuoviComando(const QString& voce);

    const FabbricaFinestra* finestra(const QString& nome) const;       // by name, without case
    const FabbricaFinestra* finestraPerChiave(const QString& chiave) const;
    std::function<QDialog*()> dialogo(const QString& nome) const;
    Comando comando(const QString& voce) const;
    // A command is registered under the item and its test (if any) passes.
    bool comandoDisponibile(const QString& voce) const;

    Agganci& agganci() { return m_agganci; }
    AgganciStampa& agganciStampa() { return m_stampa; }
    // Call after filling agganci() so an open main window updates its items.
    void notifica() { emit cambiato(); }

    void svuota();                        // forgets everything (tests)

signals:
    void cambiato();

private:
    QList<FabbricaFinestra> m_finestre;
    QList<QPair<QString, std::function<QDialog*()>>> m_dialoghi;
    QList<QPair<QString, Comando>> m_comandi;
    QHash<QString, std::function<bool()>> m_disponibili;
    Agganci m_agganci;
    AgganciStampa m_stampa;
};

inline void RegistraFinestra(const FabbricaFinestra& f) { Registro::istanza().registraFinestra(f); }
inline void RegistraDialogo(const QString& nome, std::function<QDialog*()> crea)
{
    Registro::istanza().registraDialogo(nome, std::move(crea));
}
inline void RegistraComando(const QString& voce, Comando c, std::function<bool()> disponibile = {})
{
    Registro::istanza().registraComando(voce, std::move(c), std::move(disponibile));
}
inline Agganci& AgganciImpostazioni() { return Registro::istanza().agganci(); }
inline AgganciStampa& AgganciStampe() { return Registro::istanza().agganciStampa(); }

} // namespace shell
