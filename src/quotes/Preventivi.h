#pragma once
// The quote window: the tree of quotes on the left (root "Nuovo Preventivo",
// one node "M" + id a quote), the splitter, and the card of the quote shown:
// its fields, its menu (picked in SelMenu) with the menu's lines and their
// costs, and the computed costs and prices per cover and per menu in both
// currencies.
//
// Pending edits follow the rule of every tree window (AlberoDettaglio): a
// node click, ApriPreventivi and New save them into the quote shown; a
// refused or failed save keeps the quote and its edits; opening or closing
// the root never drops them; closing asks question 14 (none while the
// program exits) and stays open when the save fails.
//
// Other windows reach it by its procedures (services/Finestre.h):
// proc::Apri (id), proc::Nuovo, proc::Copia, proc::Elimina, proc::Applica,
// proc::ModificheInSospeso, proc::CaricaLista (menu id), proc::Calcoli and
// proc::RicettaSelezionata; the refresh reads "ListView1" and "lblMenu".

#include "quotes/ArchivioPreventivi.h"
#include "quotes/CostiPreventivo.h"
#include "services/Finestre.h"

#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"

#include <QVector>
#include <memory>

namespace Ui { class Preventivi; }
class AlberoDettaglio;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace quotes {

class Preventivi : public FinestraLavoro {
    Q_OBJECT
public:
    explicit Preventivi(QWidget* parent = nullptr);
    ~Preventivi() override;

    // ---- public procedures
    // Rebuilds the quote tree (status 191).
    void CaricaNodi();
    // Shows the quote with that id after storing pending edits as a node
    // click does; false when no node has the id or the edits stay.
    bool ApriPreventivi(const QString& id);
    // "" shows no quote (fields locked and grey), "~INS~" a new one with the
    // default food cost, any other key the quote with that id.
    void GestioneInput(const QString& chiave);
    // Checks and stores the card: a new quote, a copy (while the main
    // window's Copy runs) or the quote shown. True when stored.
    bool SavePreventivi();
    // After question 70, deletes the quote shown.
    void Delete();
    // The main window's New: a new quote, the menu button to the front.
    void Nuovo();
    bool cmdApplica_Click();
    void cmdAnnulla_Click();
    // Fills the menu list with the groups and lines of that menu.
    void CaricaLista(const QString& idMenu);
    // Computes and shows the results from the list and the fields.
    void Calcoli();
    // The id of the recipe line clicked last, "-1" for none.
    QString RicettaSelezionata() const { return m_ricettaSelezionata; }
    // Binds (true, when a quote is shown) or releases the print command of
    // the client quote on the main window.
    void MenuStampa(bool attiva);
    // The menu picker, modal; the quote is recomputed after it.
    void cmdMenu_Click();
    // The picker wrote lblMenu: with no quote loading, the list is reloaded
    // and the quote has pending edits.
    void lblMenu_Change();
    // The key filter of field `indice`: true when the key is taken.
    bool FiltraTasti(int indice, QKeyEvent* e);

    // ---- what others read
    QLineEdit* txt1(int indice) const;
    QLabel* lblPnl(int indice) const;
    QLabel* lblMenu() const;
    QLabel* lblTotCop() const;
    QLabel* lblMenuTsave() const;
    QLabel* lblMenuDsave() const;
    QLabel* lblMenuTload() const;
    QLabel* pnlMenu() const;
    QCheckBox* chk1() const;
    QPushButton* cmdMenu() const;
    QPushButton* cmdApplica() const;
    QPushButton* cmdAnnulla() const;
    widgets::KeyedTree* TreeView1() const;
    widgets::KeyedList* ListView1() const;
    QTimer* TmrIns() const { return m_tmrIns; }
    AlberoDettaglio* Albero() const { return m_albero; }
    // "", "~INS~" or "~UPD~".
    QString Modalita() const { return m_modalita; }
    // The id of the quote the card shows, "" for none or a new one.
    QString IdCaricato() const;
    const QVector<LineaMenu>& Linee() const { return m_linee; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // The layout's size, with room for the tree's entries.
    QSize sizeHint() const override;

private:
    // False, having named them, when a recipe of the quote's menu would be
    // costed leaving a product out.
    bool ricettePrezzabili();
    // The cursor into the quote's name, when the card takes typing.
    void fuocoNome();
    void Form_Load();
    void Form_Activate();
    void TreeView1_NodeClick(const widgets::TreeNode& nodo);
    void TreeView1_Expand(const widgets::TreeNode& nodo, bool espanso, bool ricaricabile);
    void ListView1_ItemClick(const widgets::ListItem& item);
    void txt1_Change(int indice);
    void txt1_KeyUp(int indice);
    void modificato();
    void riempi(const QString& chiave);
    void apriCampi(bool aperti);
    void svuotaRisultati();
    CampiPreventivo campi() const;
    SchedaPreventivo leggiScheda() const;
    void evidenziaCorrente(const widgets::TreeNode& nodo);
    void applicaTasti();
    void didascalieValute();
    void salvaBarra();
    void DivisoreIniziale();

    std::unique_ptr<Ui::Preventivi> ui;
    AlberoDettaglio* m_albero = nullptr;
    QTimer* m_tmrIns = nullptr;
    QTimer* m_tmrSplit = nullptr;
    ArchivioPreventivi m_archivio;
    QVector<LineaMenu> m_linee;
    // what stops every recalculation from costing the menu of m_linee
    std::optional<costing::RicalcoloFermato> m_fermo;
    widgets::TreeNode m_ultimoNodo;
    QString m_modalita;
    QString m_ricettaSelezionata = QStringLiteral("-1");
    int m_codiceNuovo = 2;
    int m_codiceCopiaElimina = 4;
    int m_codiceEsporta = 8;
    bool m_primaAttivazione = true;
    bool m_divisoreMosso = false;   // by the user: the tree keeps the width given
    bool m_caricamento = false;
    // The final price as the window last wrote it itself (empty: none).
    QString m_prezzoScelto;
    // A partner the cross-update worked out beyond its box, written nowhere:
    // the box, the figure it would hold and the boxes it comes from, the
    // last the one the save sends the cook to. The save refuses until that
    // figure is mended, in words composed when they are shown.
    struct PartnerOltre {
        int indice = 0;
        QString testo;
        QList<int> origini;
    };
    std::optional<PartnerOltre> m_partnerOltre;
    // Remembers (or, with `r` none or within its box, forgets) a partner
    // worked out beyond its box from the boxes `origini`, and says so on the
    // status line.
    void segnaPartnerOltre(const std::optional<Riscrittura>& r, const QList<int>& origini);
    // The refusal of the partner remembered, in the language spoken now.
    QString testoPartnerOltre() const;
};

} // namespace quotes
