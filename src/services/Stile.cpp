/*
 * Changes how disabled buttons are painted by stepping in on two calls of the wrapped style. Qt
 * asks for a button's panel through drawPrimitive and for its caption through drawControl, so face
 * and text are replaced separately. Both take the face colour from facciaDisabilitata, which ties
 * the contrast test to the colour really painted. Whatever fails the tests goes on to QProxyStyle
 * unchanged.
 */
#include "services/Stile.h"

#include "services/Colori.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleOption>

namespace {

// A push or tool button drawn disabled (a drop-down list's face is the
// platform style's own).
bool pulsanteDisabilitato(const QStyleOption* o, const QWidget* w)
{
    // Check boxes and option buttons are QAbstractButtons too; the element tests in the callers
    // keep them out. A null widget gives false, which leaves the drawing to the platform style.
    return o && !(o->state & QStyle::State_Enabled) && qobject_cast<const QAbstractButton*>(w);
}

bool scelto(const QStyleOption* o) { return o->state & (QStyle::State_On | QStyle::State_Sunken); }

const QColor& facciaDisabilitata(const QStyleOption* o)
{
    return scelto(o) ? ColoreFacciaDisabilitataScelta : ColoreFacciaDisabilitata;
}

// The face and border of a disabled button: flat, dashed.
void disegnaDisabilitato(QPainter* p, const QStyleOption* o)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillRect(o->rect, facciaDisabilitata(o));
    QPen bordo(ColoreBordoDisabilitato, 1, Qt::DashLine);
    bordo.setCosmetic(true);
    p->setPen(bordo);
    p->setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than its rectangle each way: for an 80 by 24
    // button, drawing 79 by 23 keeps the right and bottom edges inside.
    p->drawRect(o->rect.adjusted(0, 0, -1, -1));
    p->restore();
}

// The caption's colour on that face: the palette's own when it reads
// there, the program's disabled grey otherwise.
template <class Opzione>
Opzione conTestoLeggibile(const Opzione& o)
{
    // The caller's option is const, so the colour goes into a copy; the template keeps the full
    // option type, with the caption and icon fields the style reads afterwards.
    Opzione copia(o);
    if (Contrasto(copia.palette.color(QPalette::Disabled, QPalette::ButtonText), facciaDisabilitata(&o))
        < kContrastoMinimo)
        copia.palette.setColor(QPalette::Disabled, QPalette::ButtonText, ColoreTestoDisabilitato);
    return copia;
}

} // namespace

StileMestolix::StileMestolix()
    : QProxyStyle(nullptr)
{
}

void StileMestolix::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opzione, QPainter* p,
                                  const QWidget* w) const
{
    if ((elemento == PE_PanelButtonCommand || elemento == PE_PanelButtonTool || elemento == PE_PanelButtonBevel)
        && pulsanteDisabilitato(opzione, w)) {
        disegnaDisabilitato(p, opzione);
        return;
    }
    QProxyStyle::drawPrimitive(elemento, opzione, p, w);
}

void StileMestolix::drawControl(ControlElement elemento, const QStyleOption* opzione, QPainter* p,
                                const QWidget* w) const
{
    if (pulsanteDisabilitato(opzione, w)) {
        // (a flat or raised-on-hover button shows no face: its caption is
        // the platform style's)
        if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(opzione);
            b && elemento == CE_PushButtonLabel && !(b->features & QStyleOptionButton::Flat)) {
            const QStyleOptionButton copia = conTestoLeggibile(*b);
            QProxyStyle::drawControl(elemento, &copia, p, w);
            return;
        }
        if (const auto* b = qstyleoption_cast<const QStyleOptionToolButton*>(opzione);
            b && elemento == CE_ToolButtonLabel && !(b->state & State_AutoRaise)) {
            const QStyleOptionToolButton copia = conTestoLeggibile(*b);
            QProxyStyle::drawControl(elemento, &copia, p, w);
            return;
        }
    }
    QProxyStyle::drawControl(elemento, opzione, p, w);
}

void InstallaStileApplicazione()
{
    // The order matters: style() is asked for only once a QApplication is known to exist.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())
        || qobject_cast<StileMestolix*>(QApplication::style()))
        return;
    // QApplication takes ownership of the style.
    QApplication::setStyle(new StileMestolix);
}
