#pragma once
// What the stock-document and adjustment windows share. Each is a header
// over a line entry (a product box, the product's barcode and unit, the
// hidden id of the line's product) and the list of the lines. Here, once:
// the product look-ups of the line, the code lists of the header, the checks
// made when a box is left, the question about pending edits and the closing.
//
// A box refused when left shows its message and gets the focus back, one
// refusal at a time, and only while the user stays in the window: leaving
// for another window checks nothing and pulls nothing back (the save checks
// the box again).

#include "services/Finestre.h"
#include "warehouse/Documenti.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <initializer_list>
#include <optional>

namespace widgets { class CodedCombo; class KeyedList; }
class QAbstractButton;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;

class FinestraRighe : public FinestraLavoro {
    Q_OBJECT
public:
    // Pending edits: Applica is on.
    bool InSospeso() const;
    QLineEdit* txt1(int i) const;
    // Saves pending edits; true when nothing is left pending.
    virtual bool Applica() = 0;
    // New (the main window's command and the window's own button).
    virtual void Nuovo() = 0;
    // The print binding of the record shown, on or off.
    virtual void MenuStampa(bool on) = 0;

    // ---- the buttons every such window has
    void Command1_Click() { Nuovo(); }
    virtual void Command2_Click() = 0;
    virtual void cmdApplica_Click() = 0;
    virtual void cmdAnnulla_Click() = 0;
    virtual void cmdAggiungiT_Click() = 0;
    virtual void cmdModificaT_Click() = 0;
    virtual void cmdEliminaT_Click() = 0;
    virtual void cmdAnnullaT_Click() = 0;

protected:
    FinestraRighe(const QString& nome, const QString& chiave, QWidget* parent);

    // The controls the shared code works on, named after setupUi.
    struct Controlli {
        widgets::CodedCombo* prodotto = nullptr;
        QLabel* idProdotto = nullptr;        // hidden: the id of the line's product
        QLineEdit* barre = nullptr;
        QLabel* unita = nullptr;
        widgets::KeyedList* righe = nullptr;
        QWidget* parcheggio = nullptr;       // where the focus waits while nothing is open
        QAbstractButton* applica = nullptr;
        QAbstractButton* annulla = nullptr;
        QAbstractButton* nuovo = nullptr;
        QAbstractButton* apri = nullptr;
        QAbstractButton* aggiungiT = nullptr;
        QAbstractButton* modificaT = nullptr;
        QAbstractButton* eliminaT = nullptr;
        QAbstractButton* annullaT = nullptr;
    };
    // A code list of the header: its table and the message of a text that
    // names no row.
    struct CodiceTestata {
        widgets::CodedCombo* box;
        TabellaCodici tabella;
        const char* messaggio;
        bool testoModifica;                  // typing in it is an edit
    };
    // Connects the controls of the designed layout `ui` (both windows name
    // them alike): `testata` and `dettaglio` are the txt1 boxes of the
    // header and of the line (a change marks the document, or the line,
    // edited). Called once, after setupUi.
    template <class Layout>
    void collegaRighe(Layout* ui, const QList<int>& testata, const QList<int>& dettaglio,
                      const QList<CodiceTestata>& codici)
    {
        collegaRighe(Controlli{ui->cboProdotto, ui->Label2, ui->txt1_8, ui->pnl1_4, ui->ListView1, ui->txtF,
                               ui->cmdApplica, ui->cmdAnnulla, ui->Command1, ui->Command2, ui->cmdAggiungiT,
                               ui->cmdModificaT, ui->cmdEliminaT, ui->cmdAnnullaT},
                     testata, dettaglio, codici);
    }
    // Once the window is loaded: the input pattern, the procedures every
    // such window offers the others (`apri` opens a stored record), the
    // activation and the main window's keys.
    void avvia(std::function<bool(qint64)> apri);
    virtual void Form_Activate() = 0;

    // ---- what each window adds
    // Saves the pending edits in the window's mode; false when refused.
    virtual bool salvaInSospeso() = 0;
    // Fills what the window shows of the line's product beyond its name,
    // barcode and unit. `altroProdotto`: the line held another product
    // before this one was picked (false for the product it already held,
    // and for a line that held none yet).
    virtual void completaProdotto(const ProdottoMagazzino& p, bool altroProdotto) = 0;
    virtual void segnaModifica() = 0;
    // The keys a txt1 box takes; true swallows the key.
    virtual bool FiltraTasto(QLineEdit* box, int indice, QKeyEvent* e) = 0;
    // A txt1 box left by the user.
    virtual void txt1_LostFocus(int i) = 0;
    // The shared keys of the main window once the window has closed.
    virtual void chiusa() = 0;

    // ---- shared procedures
    void segnaModificaRiga();
    // A change the user made to the record: Applica and Annulla on.
    void documentoCambiato();
    // A new record open for typing: the focus on its first box, no print.
    void nuovoPronto();
    // Annulla: the focus parked, Copy and Delete off.
    void annullaPronto();
    // Annulla done: the focus on "+", where the next document starts (on
    // the window's first control when "+" is off), never left parked.
    void annullaFinito();
    void fuoco(QWidget* w);
    // The header's txt1 boxes and combos: open to input and white; closed
    // and grey; or closed, grey and also read-only (a box) or locked (a combo).
    enum class StatoCampi { Aperti, Chiusi, Bloccati };
    void impostaCampi(const QList<int>& caselle, std::initializer_list<widgets::CodedCombo*> combo, StatoCampi stato);
    // Shows message `messaggio` (none when empty: a box has already said
    // why) and gives `box` the focus back.
    void rifiuta(QWidget* box, const QString& messaggio);
    bool rifiutoAltrove(const QObject* box) const { return m_rifiutato && m_rifiutato.data() != box; }
    // Pending edits before the window shows another record: question 125;
    // Yes saves (false when the save fails: stay), No drops, Cancel stays.
    bool lasciaInSospeso();
    // The line a refused save names, selected and shown.
    void mostraRiga(int riga);
    // Creates the list's headings: designed text, width in twips, alignment.
    struct Intestazione { const char* testo; int larghezza; Qt::Alignment allineamento; };
    void creaIntestazione(std::initializer_list<Intestazione> colonne);
    // The widths of the list's columns: each figure column the width its
    // heading and its widest figure (`campione`) need, a barcode's digits
    // whole; the product's name the rest of the list, never under a name of
    // some thirty letters, for which the window opens wide enough. Again
    // after every change of language, whose headings differ.
    struct Figura { int colonna; const char* campione; };
    void adattaColonne(std::initializer_list<Figura> figure);
    void adattaColonne();
    // A window whose list shows names cut while the frame has room beside
    // it grows, as far as the frame's working area, until the widest name
    // in the list is whole (a maximized window already has all the room).
    void allargaPerNomi();
    // What the window writes itself beside the designed captions, again once
    // a change of language has translated them anew.
    virtual void dopoTraduzione() { adattaColonne(); }
    void changeEvent(QEvent* e) override;
    // Empties the line's product (box, id, unit).
    void pulisciProdotto();

    // ---- the product of the line
    void riempiDaProdotto(const ProdottoMagazzino& p);
    // Shows the product of a stored line; `avvisa`: a product no longer in
    // the archive is said.
    void mostraProdotto(qint64 id, bool avvisa);
    // The product of the line being written, as its hidden box holds it.
    qint64 prodottoMostrato() const;
    // A line needs a product of the archive: the one picked or found by its
    // barcode, or the one whose description is typed. False (said) when none.
    bool risolviProdotto();
    // The first check of a line: a product named by its box or barcode.
    bool prodottoIndicato();
    void cboProdotto_DropDown();
    void cboProdotto_Click();
    void cboProdotto_LostFocus();

    // ---- the header's code lists
    void elencaCodici(const CodiceTestata& c);
    void verificaCodice(const CodiceTestata& c);

    // The date and barcode checks of a txt1 box left with a text; false
    // when the date was refused or the barcode names no product.
    bool casellaLasciata(QLineEdit* box);

    // ---- the figures of a line, as their number boxes read them
    // The figure line box `indice` reads: none when it is empty, holds no
    // figure or one beyond its range (or is no number box).
    std::optional<double> cifraRiga(int indice) const;
    // A line box's text a line may take: none, or a figure in its range;
    // otherwise the box's own refusal shown, naming it, its text kept and
    // the focus in it. A figure the window wrote itself into a box the cook
    // cannot type in is the window's to keep.
    bool casellaRigaAccettata(int indice);
    // A figure box left: it shows its own figure in the line's `formato`
    // (also one beyond its range, which taking the line refuses); a text
    // that is no figure stays as typed, for the box's refusal to name.
    void mostraCifraRiga(QLineEdit* box, QString (*formato)(double));
    // Whether the cook typed into the box since it was last asked: the
    // figures that follow a box are recomputed when it is left only after
    // typing, never after a Tab that passed through it.
    bool digitataDaUltimaUscita(QLineEdit* box) { return m_digitate.remove(box); }

    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    ArchivioCarico m_archivio;

private:
    void collegaRighe(const Controlli& c, const QList<int>& testata, const QList<int>& dettaglio,
                      const QList<CodiceTestata>& codici);
    // The focus left `box` for another box of this window (not a pop-up,
    // not another window, not a part of the box itself).
    bool lasciatoNellaFinestra(QWidget* box, QEvent* e) const;
    bool nellaFinestra(const QWidget* w) const;

    Controlli m_c;
    QList<Figura> m_figure;
    QList<int> m_caselle;
    QList<CodiceTestata> m_codici;
    QPointer<QWidget> m_rifiutato;
    QSet<QLineEdit*> m_digitate;
};
