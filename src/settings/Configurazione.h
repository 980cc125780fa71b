#pragma once
// The configuration dialog: company data, working folders, preferences, base
// and counter-value currencies and language. Modal; mandatory on the first
// run (the start-up shows it until a company name is stored). Conferma checks
// and saves everything (settings file, table Utente, a base-currency change
// applied to the stored amounts, the waste-option recalculation) and brings
// the running program up to date; Uscita closes, offering to save pending
// edits once start-up is over.

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

namespace Ui { class Configurazione; }
namespace widgets { class CodedCombo; }
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class RegistraFinestra;

// The moments of a configuration save between which it may be stopped (a
// failure, or the program killed): a failure injected at any of them leaves
// the settings and the archive naming the same currency, once the next
// start has read them.
enum class PassoSalvataggio {
    ImpostazioniScritte,   // every key but the base currency's
    UtenteScritto,         // table Utente
    ImportiConvertiti,     // inside the currency transaction
    ValutaRegistrata,      // inside it, the archive's currency recorded
    ArchivioConfermato,    // the transaction committed
    ValutaScritta,         // the base currency's keys written
    Ricalcolato,           // settings read again, recipes recomputed
};

// What the dialog keeps from one show to the next, and its answer to the
// start-up.
struct StatoConfigurazione {
    // -1 from the dialog's load until a button is handled, then the index of
    // the last button handled: 0 Conferma, 1 Uscita.
    int EsitoConfigurazione = -1;
    // An edit was made since the dialog was shown or last saved.
    bool DatiModificati = false;
    // Multiplier of the stored amounts for a pending base-currency change;
    // 0 when none. Set by the base-currency check, reset by the save whether
    // the conversion succeeded or not.
    double FattoreConversione = 0;
    // Called by the save at each of its moments (tests inject a failure
    // there; a failure raised inside the currency transaction rolls it back).
    std::function<void(PassoSalvataggio)> Interruzione;
};
StatoConfigurazione& StatoDialogoConfigurazione();

class Configurazione : public QDialog {
    Q_OBJECT
public:
    explicit Configurazione(QWidget* parent = nullptr);
    ~Configurazione() override;

    // Shows a new dialog modally, filled from the settings, and returns
    // EsitoConfigurazione once it is closed.
    static int Mostra(QWidget* parent = nullptr);

    // ---- loading
    void Form_Load();
    void CaricaCombo();
    void SegnaObbligatori();
    void CaricaConfigurazione();
    void Form_Activate();

    // ---- buttons and save
    // The click of SSCommand1(index): 0 Conferma, 1 Uscita.
    void SSCommand1_Click(int index);
    // True when the company data and folders may be saved; colours the
    // wanting fields red (every field is checked before the result). With
    // the company data complete, a folder that does not exist is offered for
    // creation (message 675; 676 when it cannot be made).
    bool VerificaPercorsi();
    // True when every required field is filled (the company data, the
    // photo folder), both currencies are chosen and the food cost is empty
    // or a number. Otherwise colours what is wanting red, brings the first
    // wanting field to the front with the focus, says which it is (message
    // 2 with its label; the currencies and the food cost their own
    // explanation) and returns false. Asks nothing and writes nothing.
    bool VerificaObbligatori();
    // The name of a required field as its label reads ("C.A.P.", "Postcode").
    QString NomeCampo(const QWidget* campo) const;
    // True when both currencies are chosen and the food-cost percentage is
    // empty or a number; otherwise colours what is wanting red. Runs before
    // anything is written.
    bool VerificaValoriSalvataggio();
    // Brings the page of the wanting currency or food cost to the front and
    // says what is wanted.
    void SpiegaValoriMancanti();
    // The base-currency check: false (after message 105) when no rate leads
    // from the current base currency to the new one, and false (after the
    // box that names the two currencies, the rate and the amount) when the
    // rate would carry a stored amount out of range, turn it to 0 or change
    // its sign; a rate found that converts every amount sets
    // FattoreConversione (after message 106).
    bool ControlloDivisaBase();
    // The decimals of the two chosen currencies, as table "z valute" holds
    // them, under the rule of their column in the information tables: false,
    // after a box naming the currency and the figure (with the currencies'
    // page in front and the combo marked), for a figure the column refuses
    // (another tool stored 9 or 200): nothing is written, no amount
    // converted, no factor changed.
    bool ControlloDecimaliValute();
    // The counter-value check: sets the counter-value factor from the rate
    // between the new base and the counter-value currency (0, after message
    // 107, when there is none).
    void ControlloControvalore();
    // Writes and reloads everything. False when it stopped on a failure
    // (shown in the box "#024"); the currencies and amounts then stay as
    // they were.
    bool SalvaConfigurazione();

    // ---- placement, pages and folders
    // Centres the dialog over the main window when it is shown, else on the
    // screen (done when it is first shown).
    void Centra();
    // Brings the page holding the field to the front and focuses it.
    void MostraCampo(QWidget* campo);
    // The first field VerificaPercorsi found wanting (null when none).
    QWidget* PrimoCampoErrato() const { return m_primoCampoErrato; }
    // The folder button beside txt2(indice): the user picks a folder, which
    // fills the box.
    void ScegliCartella(int indice);
    // Stands in for the folder dialog (tests): (parent, title, start) ->
    // the folder chosen, "" for none. Empty: the real dialog.
    static std::function<QString(QWidget*, const QString&, const QString&)>& SceltaCartella();

    // ---- state
    bool DialogoAttivo() const { return m_dialogoAttivo; }
    // The currency list text of the current base currency (LblDivisa(0)).
    QString TestoDivisaAttuale() const { return m_testoDivisaAttuale; }
    // The name of the flag shown for a language ("Italiano", "Inglese",
    // "Francese", "Tedesco", "Spagnolo").
    static QString BandieraLingua(const QString& lingua);
    QString BandieraMostrata() const;

    // ---- controls, by their design names
    QLineEdit* txt1(int i) const;
    QLineEdit* txt2(int i) const;
    QCheckBox* SSCheck1(int i) const;
    QRadioButton* SSOption1(int i) const;
    QRadioButton* SSOption2(int i) const;
    QRadioButton* SSOption3(int i) const;
    widgets::CodedCombo* CmbBase() const;
    widgets::CodedCombo* CmbControvalore() const;
    QComboBox* CmbLingua() const;
    QLabel* LblDivisa() const;
    QPushButton* SSCommand1(int i) const;
    QTabWidget* TabStrip1() const;
    QTabWidget* SSTab1() const;

protected:
    void showEvent(QShowEvent* e) override;
    // A change of language gives the currency lists their names in it.
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void collegaControlli();
    void caricaValute();
    void segnaModifica();
    void TabStrip1_Click(int mostrata);
    void SSTab1_Click(int mostrata);
    void CmbLingua_Click();
    void mostraDivisaAttuale(const QString& testoLista);
    QString descrizioneDivisaAttuale(const QString& codice) const;
    void conversioneRifiutata(double cambio, const QString& tabella, const QString& colonna);
    bool InvioTab(QLineEdit* casella, QKeyEvent* e);
    void regolaCartella(int indice);
    void coloraCampo(QWidget* campo, bool errato);
    void unload();

    std::unique_ptr<Ui::Configurazione> ui;
    std::unique_ptr<RegistraFinestra> m_registrazione;
    bool m_dialogoAttivo = false;
    bool m_attivato = false;
    int m_tabStrip1 = 0;
    int m_tabSSTab1 = 0;
    QString m_testoDivisaAttuale;
    QWidget* m_primoCampoErrato = nullptr;
    bool m_soloCartelleRifiutate = false;
};
