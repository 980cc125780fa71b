#pragma once
// The registry of loaded windows and the window services built on it.
//
// Every window the program loads (the main window, the working windows, the
// hidden helper windows, modal dialogs that others look for) registers itself
// here with its name ("Ricette", "Ricerca", "MenuPopUp"), its active-window
// key ("RICETTE", "" for none) and its public procedures, which other code
// calls by name without knowing the window's type. Later windows register
// with this earlier registry, so the main window and the services reach them
// without depending on them.
//
// A working window derives from FinestraLavoro (below) and declares its
// procedures in its constructor:
//
//     Ricette::Ricette(QWidget* parent)
//         : FinestraLavoro(QStringLiteral("Ricette"), QStringLiteral("RICETTE"), parent)
//     {
//         setupUi(this);
//         procedura(proc::Aggiorna, [this] { Aggiorna(); });
//         procedura(proc::Apri, [this](const QVariantList& a) { ApriRicetta(a.value(0).toString()); });
//         procedura(proc::ModificheInSospeso, [this] { return cmdApplica->isEnabled(); });
//         installaMeccanicaInput();     // Enter moves on, yellow focus, text selected
//     }
//
// and anything can then do
//
//     Finestre().chiama(QStringLiteral("Ricette"), proc::Apri, {idRicetta});
//
// A window that is not loaded, or lacks the procedure, is skipped: chiama
// returns false.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <type_traits>

class QMdiSubWindow;

// Names of the public procedures the shared code calls on windows.
namespace proc {
// Refresh after data changed (AggiornaFinestre).
inline const QString Aggiorna = QStringLiteral("Aggiorna");           // recipe window: no args; product window: (id)
inline const QString CaricaLista = QStringLiteral("CaricaLista");     // menu: no args; quotes: (menu id); lists: (tag)
inline const QString Calcoli = QStringLiteral("Calcoli");
// The main window's New, Copy and Delete commands on the active window.
inline const QString Nuovo = QStringLiteral("Nuovo");                 // prepare a new record (and move the focus)
inline const QString Copia = QStringLiteral("Copia");                 // save the record shown as a copy
inline const QString Elimina = QStringLiteral("Elimina");             // delete the record shown (asks itself)
// Opening a record by id (context menus, search window): (id).
inline const QString Apri = QStringLiteral("Apri");
// Pending edits and the exit command.
inline const QString ModificheInSospeso = QStringLiteral("ModificheInSospeso"); // -> bool
inline const QString Applica = QStringLiteral("Applica");             // save the pending edits
inline const QString Changed = QStringLiteral("Changed");             // -> bool (competition card)
inline const QString ImpostaChanged = QStringLiteral("ImpostaChanged"); // (bool)
// What the main window and its context menus read of a window (see
// shell/LettureFinestre.h; a window lacking one leaves those commands off).
inline const QString ChiaviRicerca = QStringLiteral("ChiaviRicerca");   // search: -> QStringList, every result key in list order
inline const QString RigaRicerca = QStringLiteral("RigaRicerca");       // search: -> QStringList {key, text, sub-items...} of the selected result, {} for none
inline const QString SchedaRicerca = QStringLiteral("SchedaRicerca");   // search: -> int, the current tab (0 products ... 7 contacts)
inline const QString FuocoRicerca = QStringLiteral("FuocoRicerca");     // search: focus on the current tab's first filter box
inline const QString FotoRicetta = QStringLiteral("FotoRicetta");       // recipe editor: -> QPixmap of its photo, null for none
inline const QString IngredienteSelezionato = QStringLiteral("IngredienteSelezionato"); // recipe editor: -> QString product id of the selected ingredient row, "" for none
inline const QString ListaScelteAttiva = QStringLiteral("ListaScelteAttiva"); // menu editor: -> bool, its pick list takes entries
inline const QString ScelteSelezionate = QStringLiteral("ScelteSelezionate"); // menu editor: -> int, selected pick-list entries
inline const QString SceltaCorrente = QStringLiteral("SceltaCorrente"); // menu editor: -> QStringList {"R" or "P", id} of the current pick-list entry, {} for none
inline const QString LineaSelezionata = QStringLiteral("LineaSelezionata"); // menu editor: -> QStringList {kind, id} of the selected line of its menu tree, {} for none
// The stock-document window takes the lines of the issue list's "Crea lista":
// (QVariantList of lines, see lists/CreaLista.h) -> int, the lines added.
inline const QString AggiungiRigheScarico = QStringLiteral("AggiungiRigheScarico");
// The recipe a window shows (recipe, menu, quote and search windows; the
// recipe sheet reads it): -> QString id, "-1" for none.
inline const QString RicettaSelezionata = QStringLiteral("RicettaSelezionata");
// The recipe sheet's recipe: (id) shows that recipe; with no argument
// -> QString, the id shown ("" for none).
inline const QString IdRicetta = QStringLiteral("IdRicetta");
// The menu the menu editor shows (its card and table menu prints read it):
// -> QStringList {menu id or "-1" for none, menu type code}.
inline const QString MenuSelezionato = QStringLiteral("MenuSelezionato");
}

using Procedura = std::function<QVariant(const QVariantList&)>;

// Wraps a callable as a Procedura: it may take the argument list or nothing,
// and return any value QVariant holds, or nothing.
template <class F>
Procedura comeProcedura(F f)
{
    auto valore = [](auto&& r) -> QVariant {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, QVariant>)
            return r;
        else
            return QVariant::fromValue(r);
    };
    if constexpr (std::is_invocable_v<F, const QVariantList&>) {
        using R = std::invoke_result_t<F, const QVariantList&>;
        if constexpr (std::is_void_v<R>)
            return [f = std::move(f)](const QVariantList& a) mutable { f(a); return QVariant(); };
        else
            return [f = std::move(f), valore](const QVariantList& a) mutable { return valore(f(a)); };
    } else {
        static_assert(std::is_invocable_v<F>, "a procedure takes (const QVariantList&) or nothing");
        using R = std::invoke_result_t<F>;
        if constexpr (std::is_void_v<R>)
            return [f = std::move(f)](const QVariantList&) mutable { f(); return QVariant(); };
        else
            return [f = std::move(f), valore](const QVariantList&) mutable { return valore(f()); };
    }
}

class RegistroFinestre {
public:
    struct Voce {
        QString nome;                 // window name, as designed ("Ricette")
        QString chiave;               // active-window key, "" when none
        QPointer<QWidget> finestra;
        bool lavoro = false;          // a working window (counts for FinestreChiuse)
        QHash<QString, Procedura> procedure;   // by name, compared without case
    };

    // Registers a window (or updates its entry when already registered). The
    // entry goes away by itself when the widget is destroyed.
    void registra(const QString& nome, QWidget* finestra, const QString& chiave = QString(),
                  QHash<QString, Procedura> procedure = {}, bool lavoro = false);
    void rimuovi(QWidget* finestra);
    // Adds or replaces one procedure of a registered window.
    void aggiungiProcedura(QWidget* finestra, const QString& nome, Procedura p);

    // The loaded windows in load order (destroyed ones are left out).
    QList<Voce> voci() const;
    int conta() const;

    // The most recently loaded window of that name (without case), or null.
    QWidget* finestra(const QString& nome) const;
    // The window registered with that active-window key (without case), or null.
    QWidget* perChiave(const QString& chiave) const;
    const Voce* voce(const QWidget* finestra) const;

    bool haProcedura(const QWidget* finestra, const QString& procedura) const;
    bool haProcedura(const QString& nome, const QString& procedura) const;

    // Calls a procedure of a window; false when the window is not loaded or
    // lacks the procedure. The procedure's own exceptions reach the caller.
    bool chiama(QWidget* finestra, const QString& procedura, const QVariantList& argomenti = {},
                QVariant* risultato = nullptr) const;
    bool chiama(const QString& nome, const QString& procedura, const QVariantList& argomenti = {},
                QVariant* risultato = nullptr) const;
    bool chiamaPerChiave(const QString& chiave, const QString& procedura,
                         const QVariantList& argomenti = {}, QVariant* risultato = nullptr) const;

    void svuota();                    // forgets every entry (tests)

private:
    void pulisci() const;
    mutable QList<Voce> m_voci;
};

// The program's registry.
RegistroFinestre& Finestre();

// Base of the working windows: registers the window under its name and key,
// writes the key into G().FormAttivo when the window (or its MDI frame) is
// activated, and offers the shared input mechanics.
class FinestraLavoro : public QWidget {
    Q_OBJECT
public:
    FinestraLavoro(const QString& nome, const QString& chiave, QWidget* parent = nullptr,
                   RegistroFinestre* registro = nullptr);
    ~FinestraLavoro() override;

    QString nome() const { return m_nome; }
    QString chiave() const { return m_chiave; }

signals:
    // The window became the active one (after FormAttivo was written).
    void attivata();
    void disattivata();

protected:
    // Declares a public procedure that others call by name. f may take the
    // argument list (const QVariantList&) or nothing, and return a value or
    // nothing: procedura("Aggiorna", [this] { Aggiorna(); }),
    // procedura("ModificheInSospeso", [this] { return cmdApplica->isEnabled(); }).
    template <class F>
    void procedura(const QString& nome, F f) { registraProcedura(nome, comeProcedura(std::move(f))); }
    void registraProcedura(const QString& nome, Procedura p);
    // Enter moves to the next field, the focused field turns yellow and a
    // text box selects its text on entry, for every child control (see
    // Input.h). Call once after the controls exist.
    void installaMeccanicaInput();
    // The control the keyboard starts in. A focus given in the constructor
    // is lost when the window is put in the frame (the frame's first
    // control would take the keys): the control named here takes the focus
    // when the window is first made active there.
    void fuocoIniziale(QWidget* controllo);

    bool event(QEvent* e) override;

private:
    void segnaAttivazione(bool attiva);
    QString m_nome;
    QString m_chiave;
    RegistroFinestre* m_registro;
    QPointer<QMdiSubWindow> m_cornice;
    QPointer<QWidget> m_primoFuoco;   // fuocoIniziale's, until the first activation
    bool m_attiva = false;
};

// Keeps a window that is no FinestraLavoro (the main window, a dialog, a
// hidden helper) registered for as long as it lives:
// `RegistraFinestra m_reg{this, "frmPdf"};`. lavoro marks a window the user
// works in (it then counts for FinestreChiuse while shown).
class RegistraFinestra {
public:
    RegistraFinestra(QWidget* finestra, const QString& nome, const QString& chiave = QString(),
                     RegistroFinestre* registro = nullptr, bool lavoro = false);
    ~RegistraFinestra();
    RegistraFinestra(const RegistraFinestra&) = delete;
    RegistraFinestra& operator=(const RegistraFinestra&) = delete;
private:
    QPointer<QWidget> m_finestra;
    RegistroFinestre* m_registro;
};

// ---- window services

class ClsMultilingua;

// Reloads the open working windows after data they show has changed; with
// ritraduci every registered window is translated again first. Windows that
// lack a control or a procedure are skipped; nothing is reported.
void AggiornaFinestre(const QString& idProdotto, bool ritraduci,
                      RegistroFinestre& registro = Finestre());

// Makes a window the active one again, with the focus inside it: its MDI
// frame brought forward and activated (shown again when minimised), or the
// window itself activated; the focus goes back to the control that last had
// it, or to the window's first control when that one is gone or disabled.
// A window that closes hands the activity to the one it worked for, not to
// whichever frame the area would pick.
void AttivaFinestra(QWidget* finestra);

struct PosizioneFinestra;

// Where a window's frame goes for the placement stored in its settings
// section, in pixels, inside `area` (the frame's working area): an empty
// rectangle when the placement cannot be used there (no size, a size far
// beyond any screen, or a title bar outside the area, where the user could
// not reach it), and the window goes where it would without a placement.
QRect GeometriaMemorizzata(const PosizioneFinestra& p, const QRect& area);
// Where a window's frame goes so that the whole of it (title bar and borders
// included) lies inside `area`, the screen's available area: no larger than
// the area, moved the least. `cornice` is the frame's rectangle, the window's
// geometry grown by its frame margins. An empty area changes nothing.
QRect CorniceDentro(const QRect& cornice, const QRect& area);
// The working area of a window's frame: the viewport of its MDI area, in the
// frame's coordinates; the screen's available area for a window of its own,
// or while the MDI area is not laid out yet.
QRect AreaLavoro(const QWidget* cornice);

// True when a window of that name (without case) is loaded; the most recently
// loaded one is handed over in *finestra when given.
bool FormAperta(const QString& nome, QWidget** finestra = nullptr,
                const RegistroFinestre& registro = Finestre());

// True when no working window other than the search window is open (visible);
// otherwise shows message 44 and returns false.
bool FinestreChiuse(const RegistroFinestre& registro = Finestre());

// Fills the user-data fields of G().Impostazioni from table Utente (all
// empty when it has no row). A failure shows the error box "#053".
void LeggiUtente();

// The description of a product ("P"), recipe ("R") or menu ("M") by id; ""
// for a blank id or no row. An id that is no whole number finds no row.
QString LeggiDescrizione(const QString& tipo, const QString& id);

// The name of a copy: "Copia di " + description, numbered " (n)" when such
// names exist (n = 2, or one more than the highest number in use). Kinds "P"
// products, "R" recipes, "M" menus, "V" quotes, "F" suppliers, "B" contacts
// (surname).
QString NomeCopia(const QString& tipo, const QString& descrizione);
