#include "services/Didascalia.h"

#include <QResizeEvent>
#include <QStyle>

DidascaliaACapo::DidascaliaACapo(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

QSize DidascaliaACapo::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    const QString t = text();
    if (!wordWrap() || t.trimmed().isEmpty())
        return s;
    // What the label keeps around its text: frame, margins and, beside the
    // side it is aligned to, its indent (a framed label's indent is an "x").
    const QFontMetrics fm = fontMetrics();
    int rientro = indent();
    if (rientro < 0 && frameWidth() > 0)
        rientro = fm.horizontalAdvance(QLatin1Char('x')) - 2 * margin();
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    const QMargins m = contentsMargins();
    const int attorno = m.left() + m.right() + 2 * margin() + (rientro > 0 && (a & (Qt::AlignLeft | Qt::AlignRight)) ? rientro : 0);
    // From the least width the label reports, widen to the widest line the
    // text is drawn with there, until the lines fit.
    int largo = qMax(1, s.width() - attorno);
    for (int i = 0; i < 8; ++i) {
        const int righe = fm.boundingRect(QRect(0, 0, largo, 100000), Qt::TextWordWrap, t).width();
        if (righe <= largo)
            break;
        largo = righe;
    }
    s.setWidth(qMax(s.width(), largo + attorno));
    // as high as its lines at the width it has (a text changed at the same
    // width asks for this again: setting it invalidates the label's measures)
    if (width() > 0)
        s.setHeight(qMax(s.height(), heightForWidth(width())));
    return s;
}

void DidascaliaACapo::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    // another width, other lines: the layout asks for the height again
    if (wordWrap() && e->size().width() != e->oldSize().width())
        updateGeometry();
}
