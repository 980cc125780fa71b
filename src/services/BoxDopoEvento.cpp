#include "services/BoxDopoEvento.h"

#include "platform/widgets/GuardedDialog.h"
#include "services/Messaggi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {

// Set on a control while its check waits or shows its box.
constexpr char kInAttesa[] = "mestolixVerificaInAttesa";

// Set on a window while a wizard or a dialog asked for waits or runs.
constexpr char kDialogoInAttesa[] = "mestolixDialogoInAttesa";

// How often a check waiting for a menu or a pop-up to close, or for the
// mouse button to be released, looks again.
constexpr int kIntervalloPopup = 20;

// The window a control belongs to: its frame in the work area, or its own
// top-level window.
QWidget* FinestraDi(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(p))
            return p;
        if (p->isWindow())
            return p;
    }
    return nullptr;
}

// Whether `w` is `esterno` or lies inside it; a combo's list lives in a
// window of its own parented to the combo, so parents are followed across
// windows.
bool Dentro(const QWidget* esterno, const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w == esterno)
            return true;
    return false;
}

// Whether the event that asked is still going on as far as the cook sees
// it: a menu or a pop-up open (one opened by the key that moved the focus
// stays open as long as the cook keeps it), or a mouse button held down (the
// press moved the focus or asked for a wizard; its release, and the click
// it makes, are still to come).
bool InCorso()
{
    return QApplication::activePopupWidget() || QGuiApplication::mouseButtons() != Qt::NoButton;
}

// Runs `fai` on a later turn of the event loop, once that event is over,
// while `contesto` lives.
void Dopo(QObject* contesto, std::function<void()> fai)
{
    QTimer::singleShot(InCorso() ? kIntervalloPopup : 0, contesto, [contesto, fai = std::move(fai)]() mutable {
        if (InCorso())
            Dopo(contesto, std::move(fai));
        else
            fai();
    });
}

// The focus given back to a control refused, when it and its window are
// still there and shown.
void RestituisciFuoco(QWidget* controllo)
{
    QWidget* finestra = controllo ? FinestraDi(controllo) : nullptr;
    if (finestra && finestra->isVisible() && controllo->isVisible() && controllo->isEnabled())
        controllo->setFocus(Qt::OtherFocusReason);
}

} // namespace

void VerificaUscita(QWidget* controllo, std::function<bool()> verifica)
{
    if (!controllo || controllo->property(kInAttesa).toBool())
        return;
    controllo->setProperty(kInAttesa, true);
    QPointer<QWidget> c(controllo);
    const quint64 boxPrima = BoxMostrati();
    Dopo(controllo, [c, boxPrima, verifica = std::move(verifica)] {
        if (!c)
            return;
        QWidget* verso = QApplication::focusWidget();
        QWidget* finestra = FinestraDi(c);
        const bool lasciato = verso && finestra && finestra->isVisible() && !Dentro(c, verso) && Dentro(finestra, verso);
        // A box shown since the control was left (the button clicked to
        // leave it checked the same text and refused it, in a box that may
        // still be open): the control's refusal is not said a second time;
        // the save checks it again.
        const bool detto = BoxMostrati() != boxPrima;
        const bool accettato = !lasciato || detto || verifica();
        if (!c)
            return;
        if (!accettato)
            RestituisciFuoco(c);
        c->setProperty(kInAttesa, false);
    });
}

void BoxDopoEvento(QWidget* controllo, std::function<void()> mostra, bool fuoco)
{
    if (!controllo)
        return;
    QPointer<QWidget> c(controllo);
    Dopo(controllo, [c, mostra = std::move(mostra), fuoco] {
        mostra();
        if (fuoco)
            RestituisciFuoco(c);
    });
}

void DialogoDopoEvento(QWidget* finestra, std::function<void()> apri, std::function<void()> poi)
{
    if (!finestra || finestra->property(kDialogoInAttesa).toBool())
        return;
    finestra->setProperty(kDialogoInAttesa, true);
    QPointer<QWidget> f(finestra);
    Dopo(finestra, [f, apri = std::move(apri), poi = std::move(poi)] {
        // a window closed meanwhile has nothing left to ask
        if (!f || widgets::closedUnderModal(f))
            return;
        const bool vivo = widgets::outlives(f, apri);
        if (!f)
            return;
        f->setProperty(kDialogoInAttesa, false);
        if (vivo && poi)
            poi();
    });
}

void BoxDallaCasella(QWidget* casella, std::function<void()> mostra)
{
    QWidget* viewport = casella ? casella->parentWidget() : nullptr;
    auto* vista = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    if (vista && vista->viewport() == viewport) {
        // back to the editor when the box left it open, else to its view
        QPointer<QWidget> editor(casella);
        QPointer<QAbstractItemView> v(vista);
        BoxDopoEvento(
            vista,
            [editor, v, mostra = std::move(mostra)] {
                mostra();
                RestituisciFuoco(editor && editor->isVisible() ? editor.data() : v.data());
            },
            false);
    } else {
        mostra();
    }
}
