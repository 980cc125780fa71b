#pragma once
// The frame the supplier window and the address book share: the tree on the
// left under its caption bar, the splitter bar, the detail side (caption bar,
// outer and inner panel) on the right, and the Enter key of the tree.
//
// - PosizionaDettaglio: the detail side starts at the bar's right edge and
//   takes the rest of the width;
// - AdattaControlli: the first fit of the controls to the window's size;
// - with no stored position the tree takes its entries' width, as far as
//   the detail's fields leave it;
// - the splitter bar is dragged with the left button, never closer than 100
//   twips to either side; once released, the tree is 60 twips narrower than
//   the bar's left edge and the position is written at once to the window's
//   settings section (key "BarraDivisore");
// - later size changes stretch the tree, the bar and the panels (the fields
//   keep their places);
// - TastoInvio: Enter in the tree moves the focus on; the boxes and combos
//   get the shared input mechanics (Enter moves on, the notes box keeps its
//   Enter for new lines, the focused field turns yellow).
//
// Geometry is kept in pixels; settings hold twips (15 a pixel).

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QWidget;
namespace widgets { class KeyedTree; }

namespace reference {

struct ControlliAlbero {
    QWidget* finestra = nullptr;
    widgets::KeyedTree* albero = nullptr;     // TreeView1
    QFrame* barra = nullptr;                  // imgSplit
    QLabel* titoloAlbero = nullptr;           // SSPanel1(0)
    QLabel* titoloDettaglio = nullptr;        // SSPanel1(1)
    QFrame* principale = nullptr;             // pnlPrincipale
    QFrame* secondario = nullptr;             // pnlSecondario
};

class LayoutAlbero : public QObject {
    Q_OBJECT
public:
    // sezione: the settings section of the window ("FORNITORI", "RUBRICA").
    LayoutAlbero(const ControlliAlbero& controlli, const QString& sezione, QObject* parent = nullptr);

    // Load: the detail panel right of the bar and under its caption.
    void PosizionaAlCaricamento();
    // First activation: fits the controls, puts the bar at the stored
    // position (the designed one when none is stored) and lays the detail
    // side out.
    void PrimaAttivazione();
    void PosizionaDettaglio();
    void AdattaControlli();

    // The width the tree needs to show every entry whole, with the gap to
    // the bar; the width the detail side needs for its fields; how much
    // wider than designed the window must be for the tree's entries.
    int LarghezzaVoci() const;
    int LarghezzaDettaglio() const;
    int SpazioVoci() const;
    // The window's wished size: its controls, and that room for the tree.
    QSize MisuraVoluta() const;

    // The bar's left edge, in twips (what "BarraDivisore" stores).
    int PosizioneBarra() const;
    // Moves the bar as a drag to x (pixels from the window's left) and
    // releases it there: the drag's limits apply, and the position is stored.
    void TrascinaBarra(int x);

    // The tree's images: "Radice", "Indirizzo", "IndirizzoSel".
    static void ImpostaImmagini(widgets::KeyedTree* albero);

    // Distance the bar keeps from either side while dragged, in pixels.
    static int MargineBarra();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void spostaBarra(int x);      // within the limits; false positions are refused
    void rilascia();
    void adattaAllaFinestra();

    ControlliAlbero m_c;
    QString m_sezione;
    bool m_trascina = false;
    int m_scarto = 0;             // where in the bar the drag started
    int m_larghezzaBarra = 4;
    bool m_pronto = false;        // after the first activation
};

} // namespace reference
