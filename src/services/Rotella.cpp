/*
 * Filters wheel and polish events for the whole application, so that a box without the focus keeps
 * its value. A polish event, which Qt sends before a widget is first shown, is the moment a new
 * box loses its wheel focus. A wheel event is traced up to its box by CasellaRotella; if the focus
 * is elsewhere, passaAllaPagina sends copies outwards and the original stops at the filter.
 */
#include "services/Rotella.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

namespace {

bool eCasella(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// A box would otherwise take the focus from the wheel itself (before any
// filter sees the wheel) and then turn its value: it takes the focus by
// Tab and click only.
void togliFuocoRotella(QWidget* casella)
{
    const Qt::FocusPolicy p = casella->focusPolicy();
    // WheelFocus contains the click and Tab bits too, so the whole mask is compared: a box with
    // ClickFocus alone shares a bit with it but must not gain Tab focus here.
    if ((p & Qt::WheelFocus) == Qt::WheelFocus)
        casella->setFocusPolicy(Qt::StrongFocus);
}

bool haFuoco(const QWidget* casella)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == casella || casella->isAncestorOf(f));
}

// Hands the wheel to the scrolling windows around the box, nearest first,
// until one takes it.
void passaAllaPagina(QWidget* casella, const QWheelEvent* e)
{
    for (QWidget* w = casella->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            QWidget* vista = area->viewport();
            const QPointF globale = e->globalPosition();
            // The position is mapped again because each area expects its own viewport's
            // coordinates. The copy meets this filter too, but the climb from the viewport starts
            // outside the box and does not find it again.
            QWheelEvent copia(vista->mapFromGlobal(globale), globale, e->pixelDelta(), e->angleDelta(),
                              e->buttons(), e->modifiers(), e->phase(), e->inverted(), e->source());
            copia.setAccepted(false);
            QCoreApplication::sendEvent(vista, &copia);
            if (copia.isAccepted())
                return;
        }
        if (w->isWindow())
            return;
    }
}

class RegolaRotella : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::Wheel && t != QEvent::Polish)
            return false;
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (t == QEvent::Polish) {
            if (eCasella(w))
                togliFuocoRotella(w);
            return false;
        }
        QWidget* casella = CasellaRotella(w);
        if (!casella || haFuoco(casella))
            return false;
        passaAllaPagina(casella, static_cast<QWheelEvent*>(e));
        // Stopped even when no area took the copy: passed on, the wheel would still reach the box
        // and change its value.
        return true;
    }
};

QPointer<RegolaRotella>& regola()
{
    // The application owns the filter and deletes it; the QPointer then turns null, and a later
    // application can get a rule of its own.
    static QPointer<RegolaRotella> r;
    return r;
}

} // namespace

QWidget* CasellaRotella(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (eCasella(w))
            return w;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

void InstallaRegolaRotella()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || regola())
        return;
    regola() = new RegolaRotella(app);
    app->installEventFilter(regola());
    // The boxes made before the rule.
    for (QWidget* w : QApplication::allWidgets())
        if (eCasella(w))
            togliFuocoRotella(w);
}
