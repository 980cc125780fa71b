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
    const QFontMetrics fm = fontMetrics();
    const int attorno = Attorno();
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

// (a framed label's indent is an "x")
int DidascaliaACapo::Attorno() const
{
    int rientro = indent();
    if (rientro < 0 && frameWidth() > 0)
        rientro = fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * margin();
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin() + (rientro > 0 && (a & (Qt::AlignLeft | Qt::AlignRight)) ? rientro : 0);
}

void DidascaliaACapo::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    // another width, other lines: the layout asks for the height again
    if (wordWrap() && e->size().width() != e->oldSize().width())
        updateGeometry();
}

QSize DidascaliaDueRighe::sizeHint() const
{
    QSize s = DidascaliaACapo::sizeHint();
    const QString t = text();
    if (!wordWrap() || t.trimmed().isEmpty())
        return s;
    // the caption on one line (and a pixel for the fractions it is laid out in)
    s.setWidth(qMax(minimumSizeHint().width(), fontMetrics().horizontalAdvance(t) + 1 + Attorno()));
    s.setHeight(heightForWidth(s.width()));
    return s;
}

QSize DidascaliaDueRighe::minimumSizeHint() const
{
    QSize s = DidascaliaACapo::minimumSizeHint();
    const QString t = text();
    if (!wordWrap() || t.trimmed().isEmpty())
        return s;
    // The narrowest two lines: a line breaks at a blank past the caption's
    // leading ones; a line filled word by word takes no more lines than the
    // best break does.
    const QFontMetrics fm = fontMetrics();
    int largo = fm.horizontalAdvance(t);
    int inizio = 0;
    while (inizio < t.size() && t.at(inizio).isSpace())
        ++inizio;
    for (int k = t.indexOf(QLatin1Char(' '), inizio); k > 0; k = t.indexOf(QLatin1Char(' '), k + 1))
        largo = qMin(largo, qMax(fm.horizontalAdvance(t.left(k)), fm.horizontalAdvance(t.mid(k + 1))));
    s.setWidth(qMax(s.width(), largo + 1 + Attorno()));
    if (width() > 0)
        s.setHeight(qMax(s.height(), heightForWidth(width())));
    return s;
}
