/*
 * Decides by one width test whether a status text is drawn cut, gets a tooltip and hand pointer,
 * and opens in a box on a left click. Painting and clicks repeat the test on the current text.
 * Tooltip and pointer change only in Aggiorna, which a resize runs but a new text does not.
 */
#include "shell/PannelloTesto.h"

#include "services/Messaggi.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

PannelloTesto::PannelloTesto(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QRect PannelloTesto::Spazio() const
{
    // An unset indent is -1, which unclamped would widen the room; an indent of 4 turns 100 pixels
    // into 92.
    const int rientro = std::max(0, indent());
    return contentsRect().adjusted(rientro, 0, -rientro, 0);
}

QString PannelloTesto::TestoIntero() const
{
    return text().trimmed();
}

bool PannelloTesto::Tagliato() const
{
    return fontMetrics().horizontalAdvance(text()) > Spazio().width();
}

void PannelloTesto::Aggiorna()
{
    // Text of spaces alone can be too wide yet trims to nothing, leaving nothing to show.
    const bool tagliato = Tagliato() && !TestoIntero().isEmpty();
    const QString suggerimento = tagliato ? TestoIntero() : QString();
    if (toolTip() != suggerimento)
        setToolTip(suggerimento);
    if (tagliato)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void PannelloTesto::paintEvent(QPaintEvent* e)
{
    if (!Tagliato()) {
        QLabel::paintEvent(e);
        return;
    }
    // the frame as the label draws it, the text cut at its end with "…"
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect spazio = Spazio();
    const QString testo = fontMetrics().elidedText(text(), Qt::ElideRight, spazio.width());
    style()->drawItemText(&p, spazio, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), testo, foregroundRole());
}

void PannelloTesto::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    Aggiorna();
}

void PannelloTesto::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !Tagliato() || TestoIntero().isEmpty())
        return;
    MostraBoxSemplice(TestoIntero());
}
