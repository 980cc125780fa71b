/*
 * Arranges a window split in two, a tree on the left and a detail panel on the right, with a
 * draggable bar between them. The bar's left edge is the one position the rest follows: the tree
 * ends just before it and the detail side starts at its right edge. The owner builds the layout,
 * places the panel at load and then runs the first activation, which restores or computes the
 * bar's place. From then on an event filter on the bar, the tree and the window drives everything:
 * drags move the bar and store its place, and window resizes refit both sides.
 */
#include "reference/LayoutAlbero.h"

#include "platform/shell/Shell.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Divisore.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Input.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

namespace reference {

namespace {

constexpr int kGrigio = 0xC0;
constexpr int kMarginePannello = 8;    // 120 twips: the inner panel's inset on both sides
constexpr int kStaccoAlbero = 4;       // 60 twips between the tree and the bar's left edge

// A small card, open when selected; a book for the root.
QIcon Icona(const QString& chiave)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing, false);
    if (chiave == QLatin1String("Radice")) {
        g.setBrush(QColor(160, 40, 40));
        g.setPen(QColor(90, 20, 20));
        g.drawRect(2, 1, 11, 13);
        g.setPen(Qt::white);
        g.drawLine(5, 4, 10, 4);
        g.drawLine(5, 6, 10, 6);
    } else {
        // Any key other than "Radice" ends here, so an unknown key gets the closed card.
        const bool sel = chiave == QLatin1String("IndirizzoSel");
        g.setBrush(sel ? QColor(255, 240, 160) : QColor(250, 250, 250));
        g.setPen(QColor(80, 80, 80));
        g.drawRect(1, 3, 13, 10);
        g.setPen(sel ? QColor(200, 120, 0) : QColor(60, 90, 160));
        g.drawLine(3, 6, 11, 6);
        g.drawLine(3, 9, 9, 9);
    }
    return QIcon(p);
}

} // namespace

// The controls are kept as plain pointers and not owned. The bar, the window and the tree are used
// here without a check, so they must exist before the layout is built.
LayoutAlbero::LayoutAlbero(const ControlliAlbero& c, const QString& sezione, QObject* parent)
    : QObject(parent)
    , m_c(c)
    , m_sezione(sezione)
{
    m_larghezzaBarra = qMax(1, m_c.barra->width());
    m_c.barra->setCursor(Qt::SizeHorCursor);
    // A plain child widget does not paint its Window colour by itself; without this the grey set
    // below would not show.
    m_c.barra->setAutoFillBackground(true);
    QPalette p = m_c.barra->palette();
    p.setColor(QPalette::Window, QColor(kGrigio, kGrigio, kGrigio));
    m_c.barra->setPalette(p);
    m_c.barra->installEventFilter(this);
    m_c.finestra->installEventFilter(this);
    m_c.albero->installEventFilter(this);
    ImpostaImmagini(m_c.albero);
    // Enter moves on, yellow focus, text selected on entry.
    MeccanicaInput::installa(m_c.finestra);
}

void LayoutAlbero::ImpostaImmagini(widgets::KeyedTree* albero)
{
    for (const char* k : {"Radice", "Indirizzo", "IndirizzoSel"})
        albero->AddImage(QLatin1String(k), Icona(QLatin1String(k)));
}

int LayoutAlbero::MargineBarra()
{
    // Rounds up, so the bar never comes nearer than the 100 twips: at 15 twips a pixel, 114 / 15
    // gives 7 pixels, where a plain division would give 6.
    return (100 + TwipsPerPixel - 1) / TwipsPerPixel;
}

void LayoutAlbero::PosizionaAlCaricamento()
{
    m_c.principale->move(m_c.barra->x() + m_c.barra->width(),
                         m_c.titoloDettaglio->y() + m_c.titoloDettaglio->height());
    m_c.principale->setEnabled(true);
}

void LayoutAlbero::AdattaControlli()
{
    QWidget* f = m_c.finestra;
    if (f->isMaximized())
        return;
    const int w = f->width();
    const int h = f->height();
    // Each size is set only when something positive is left, so a window smaller than a control's
    // offset leaves that control as it was.
    if (h - m_c.albero->y() > 0)
        m_c.albero->resize(m_c.albero->width(), h - m_c.albero->y());
    if (h - m_c.barra->y() > 0)
        m_c.barra->resize(m_c.barra->width(), h - m_c.barra->y());
    if (w - m_c.titoloDettaglio->x() > 0)
        m_c.titoloDettaglio->resize(w - m_c.titoloDettaglio->x(), m_c.titoloDettaglio->height());
    if (h - m_c.principale->y() > 0) {
        m_c.principale->resize(m_c.principale->width(), h - m_c.principale->y());
        // The inner panel is sized from the outer one, so the outer resize must come first. Height
        // and width are handled apart, each keeping the other measure.
        if (m_c.principale->height() - kMarginePannello >= 0)
            m_c.secondario->resize(m_c.secondario->width(), m_c.principale->height() - kMarginePannello);
    }
    if (w - m_c.principale->x() > 0) {
        m_c.principale->resize(w - m_c.principale->x(), m_c.principale->height());
        if (m_c.principale->width() - kMarginePannello >= 0)
            m_c.secondario->resize(m_c.principale->width() - kMarginePannello, m_c.secondario->height());
    }
}

void LayoutAlbero::PosizionaDettaglio()
{
    // Only the left edge and the widths of caption and outer panel change here; callers settle the
    // outer panel's height first and the inner panel follows it. With the bar at 200, 4 wide, in a
    // window of 800, both start at 204 and are 596 wide, and the inner panel 588.
    const int destra = m_c.barra->x() + m_c.barra->width();
    const int w = m_c.finestra->width();
    if (w - destra - 1 <= 0)
        return;
    m_c.titoloDettaglio->setGeometry(destra, m_c.titoloDettaglio->y(), w - destra, m_c.titoloDettaglio->height());
    m_c.principale->setGeometry(destra, m_c.principale->y(), w - destra, m_c.principale->height());
    if (m_c.principale->height() - kMarginePannello >= 0)
        m_c.secondario->resize(m_c.secondario->width(), m_c.principale->height() - kMarginePannello);
    if (m_c.principale->width() - kMarginePannello >= 0)
        m_c.secondario->resize(m_c.principale->width() - kMarginePannello, m_c.secondario->height());
}

void LayoutAlbero::PrimaAttivazione()
{
    AdattaControlli();
    // No stored position (0): the bar stays where it was designed, instead of
    // sliding over the tree at the window's left edge.
    const PosizioneFinestra* p = G().Impostazioni.posizione(m_sezione);
    // Twips back to pixels: 3000 stored gives 200. A missing section counts as 0, the same as no
    // stored position.
    const int memorizzata = p ? p->BarraDivisore / TwipsPerPixel : 0;
    if (memorizzata > 0) {
        // A position outside the window's limits is refused, and the bar then stays where it was
        // designed.
        spostaBarra(memorizzata);
    } else {
        // None stored: the tree takes the width of its entries as far as
        // the detail's fields leave it, never under the designed width.
        const QList<int> misure = divisore::Misure(m_c.finestra->width() - m_c.barra->width(), m_c.barra->x(),
                                                   m_c.albero->x() + LarghezzaVoci(), LarghezzaDettaglio());
        // An empty list yields 0 and fails this test, so the bar can only move right from its
        // designed place.
        if (misure.value(0) > m_c.barra->x())
            spostaBarra(misure.value(0));
    }
    const int larghezza = m_c.barra->x() - kStaccoAlbero;
    if (larghezza > 0) {
        m_c.albero->resize(larghezza, m_c.albero->height());
        m_c.titoloAlbero->resize(larghezza, m_c.titoloAlbero->height());
    }
    PosizionaDettaglio();
    // Set last: resize events that arrive before the first layout is complete are ignored by the
    // event filter.
    m_pronto = true;
}

int LayoutAlbero::LarghezzaVoci() const
{
    return divisore::LarghezzaAlberoIntero(m_c.albero) + kStaccoAlbero;
}

int LayoutAlbero::LarghezzaDettaglio() const
{
    // the farthest field's right edge, with the inner panel's inset
    const QRect campi = m_c.secondario->childrenRect();
    // Adds position and width instead of using right(), which in a QRect is one pixel less. Hidden
    // fields are not part of childrenRect and do not count.
    return m_c.secondario->x() + campi.x() + campi.width() + kMarginePannello;
}

int LayoutAlbero::SpazioVoci() const
{
    // With the tree at 0, the bar at 200 and entries needing 254 with the gap, 54 pixels are
    // missing; a tree that already fits gives 0, not a negative value.
    return qMax(0, LarghezzaVoci() - (m_c.barra->x() - m_c.albero->x()));
}

QSize LayoutAlbero::MisuraVoluta() const
{
    const QRect r = m_c.finestra->childrenRect();
    return {r.right() + 6 + SpazioVoci(), r.bottom() + 6};
}

int LayoutAlbero::PosizioneBarra() const
{
    return m_c.barra->x() * TwipsPerPixel;
}

void LayoutAlbero::spostaBarra(int x)
{
    const int limite = MargineBarra();
    // Refused, not clamped: in a window of 800 the left edge may lie from 7 to 793, and a jump
    // beyond that leaves the bar at its last accepted place.
    if (x < limite || x > m_c.finestra->width() - limite)
        return;
    m_c.barra->move(x, m_c.barra->y());
}

void LayoutAlbero::TrascinaBarra(int x)
{
    // If x is refused, the release still runs and stores the place the bar already has.
    spostaBarra(x);
    rilascia();
}

void LayoutAlbero::rilascia()
{
    // The tree is resized on release, not during the drag, when only the bar moves.
    const int larghezza = m_c.barra->x() - kStaccoAlbero;
    if (larghezza > 0) {
        m_c.albero->resize(larghezza, m_c.albero->height());
        m_c.titoloAlbero->resize(larghezza, m_c.titoloAlbero->height());
    }
    PosizionaDettaglio();
    AggiornaSplitter(m_c.barra);
    // The settings in memory are what the first activation reads, so they are updated along with
    // the file; the file is written even when the section is not in memory.
    if (PosizioneFinestra* p = G().Impostazioni.posizione(m_sezione))
        p->BarraDivisore = PosizioneBarra();
    ScriviIni(m_sezione, QStringLiteral("BarraDivisore"), QString::number(PosizioneBarra()), FileIni());
}

void LayoutAlbero::adattaAllaFinestra()
{
    // What the form-resizing control did: the tree, the bar and the detail
    // side follow the window; the fields keep their places.
    const int w = m_c.finestra->width();
    const int h = m_c.finestra->height();
    if (h - m_c.albero->y() > 0)
        m_c.albero->resize(m_c.albero->width(), h - m_c.albero->y());
    if (h - m_c.barra->y() > 0)
        m_c.barra->resize(m_c.barra->width(), h - m_c.barra->y());
    // A shrinking window pulls the bar in: at 150 wide a bar at 200 goes to 143 and the tree
    // becomes 139 wide. The second test asks for more than twice the margin, which also keeps the
    // tree's width positive. The new place is not stored, and widening the window does not move
    // the bar back.
    if (m_c.barra->x() > w - MargineBarra() && w - MargineBarra() > MargineBarra()) {
        m_c.barra->move(w - MargineBarra(), m_c.barra->y());
        const int larghezza = m_c.barra->x() - kStaccoAlbero;
        m_c.albero->resize(larghezza, m_c.albero->height());
        m_c.titoloAlbero->resize(larghezza, m_c.titoloAlbero->height());
    }
    if (h - m_c.principale->y() > 0)
        m_c.principale->resize(m_c.principale->width(), h - m_c.principale->y());
    // Comes last because it reads the bar's place and the outer panel's height set above.
    PosizionaDettaglio();
}

bool LayoutAlbero::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_c.barra) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) {
                m_trascina = true;
                // The mouse position is relative to the bar, which moves along with the drag.
                // Grabbed at 2 with the bar at 200, a move to 12 gives 200 + 12 - 2 = 210, so the
                // grabbed point stays under the pointer.
                m_scarto = int(m->position().x());
                m_c.barra->raise();
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m_trascina && (m->buttons() & Qt::LeftButton))
                spostaBarra(m_c.barra->x() + int(m->position().x()) - m_scarto);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (m_trascina) {
                m_trascina = false;
                // no event run inside the bar's own release: a box waiting
                // its turn would run under it, and the window closed from
                // there would free the bar and this layout
                rilascia();
                return true;
            }
            break;
        default:
            break;
        }
    } else if (o == m_c.albero && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in the tree moves the focus on, as a Tab would.
            shell::spostaFuoco(m_c.albero, true);
            return true;
        }
    } else if (o == m_c.finestra && e->type() == QEvent::Resize && m_pronto) {
        // The window already has its new size when this event arrives. The event is passed on, so
        // the window's own handling still runs.
        adattaAllaFinestra();
    }
    return QObject::eventFilter(o, e);
}

} // namespace reference
