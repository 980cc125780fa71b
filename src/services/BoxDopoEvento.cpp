#include "services/BoxDopoEvento.h"

#include "platform/widgets/GuardedDialog.h"
#include "services/Messaggi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <memory>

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

// The keys aimed at a box held back while a refusal about it waits to be
// shown or to be answered: every key press the box (or a control inside
// it: a grid's cell editor) would take is dropped, no shortcut runs by it.
// The refusal's own box, and any control the cook has since clicked, take
// their keys.
class TastiTrattenuti : public QObject {
public:
    static TastiTrattenuti& istanza()
    {
        static QPointer<TastiTrattenuti> t;
        if (!t)
            t = new TastiTrattenuti(qApp);
        return *t;
    }
    void aggiungi(const QPointer<QWidget>& casella)
    {
        if (m_caselle.isEmpty())
            qApp->installEventFilter(this);
        m_caselle.append(casella);
    }
    void togli(const QPointer<QWidget>& casella)
    {
        m_caselle.removeOne(casella);
        if (m_caselle.isEmpty())
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return false;
        for (const QPointer<QWidget>& c : std::as_const(m_caselle))
            if (c && (c == w || c->isAncestorOf(w))) {
                // a shortcut's keys taken by the box, then dropped
                e->accept();
                return true;
            }
        return false;
    }

private:
    using QObject::QObject;
    QList<QPointer<QWidget>> m_caselle;
};

// One hold on a box's keys, for as long as it lives or until finished.
class Trattenuta {
public:
    explicit Trattenuta(QWidget* casella) : m_casella(casella)
    {
        if (qApp)
            TastiTrattenuti::istanza().aggiungi(m_casella);
    }
    ~Trattenuta() { finisci(); }
    // The box's keys taken again (once).
    void finisci()
    {
        if (m_attiva && qApp)
            TastiTrattenuti::istanza().togli(m_casella);
        m_attiva = false;
    }
    Trattenuta(const Trattenuta&) = delete;
    Trattenuta& operator=(const Trattenuta&) = delete;

private:
    QPointer<QWidget> m_casella;
    bool m_attiva = true;
};

// A hold let go on the event loop's next turn after a refusal shown within
// the key's own event was answered: keys sent on before the program could
// take a turn are still dropped; a box that ran its own loop has by then
// taken in every key typed before it.
void Rilascia(std::shared_ptr<Trattenuta> trattenuta)
{
    if (!trattenuta || !qApp)
        return;
    QTimer::singleShot(0, qApp, [trattenuta = std::move(trattenuta)] {});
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
    // The keys the cook typed on before the refusal showed are no part of
    // the figure it refused ("0,5" in a box of whole grams is no 5 g): the
    // window takes none until the refusal has been answered.
    QWidget* viewport = casella ? casella->parentWidget() : nullptr;
    auto* vista = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    const bool editore = vista && vista->viewport() == viewport;
    // a cell's editor: its view, which the keys reach once the editor closes
    auto trattenuta = std::make_shared<Trattenuta>(editore ? vista : casella);
    if (editore) {
        // back to the editor when the box left it open, else to its view
        QPointer<QWidget> editor(casella);
        QPointer<QAbstractItemView> v(vista);
        BoxDopoEvento(
            vista,
            [editor, v, mostra = std::move(mostra), trattenuta] {
                mostra();
                RestituisciFuoco(editor && editor->isVisible() ? editor.data() : v.data());
                // every key sent before the box showed has come in by now
                trattenuta->finisci();
            },
            false);
    } else {
        mostra();
        Rilascia(std::move(trattenuta));
    }
}
