/*
 * Enlarges a window by the pixels its contents lack, within the room around it. Both functions
 * only ever grow: they cap the wanted size, leave when nothing is gained, then shift the window
 * back inside.
 */
#include "services/CresciFinestra.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

void CresciFinestra(QWidget* finestra, int largo, int alto)
{
    auto* sw = finestra ? qobject_cast<QMdiSubWindow*>(finestra->parentWidget()) : nullptr;
    if (!sw || !sw->mdiArea() || sw->isMaximized() || sw->isMinimized() || (largo <= 0 && alto <= 0))
        return;
    const QSize spazio = sw->mdiArea()->viewport()->size();
    // In a working area 800 wide, 700 plus 200 stops at 800; a window already 850 wide keeps its
    // 850.
    const QSize voluta = QSize(sw->width() + qMax(0, largo), sw->height() + qMax(0, alto)).boundedTo(spazio)
                             .expandedTo(sw->size());
    if (voluta == sw->size())
        return;
    // At x 300 with a new width of 600 in those 800, it moves to 200.
    sw->setGeometry(qMax(0, qMin(sw->x(), spazio.width() - voluta.width())),
                    qMax(0, qMin(sw->y(), spazio.height() - voluta.height())), voluta.width(), voluta.height());
}

void CresciDialogo(QWidget* dialogo, int largo)
{
    if (!dialogo || largo <= 0 || dialogo->isMaximized())
        return;
    const QScreen* schermo = dialogo->screen();
    const QRect area = schermo ? schermo->availableGeometry() : QRect();
    // the window's frame counts in what the screen holds
    const int cornice = dialogo->isVisible() ? dialogo->frameGeometry().width() - dialogo->width() : 0;
    int voluto = dialogo->width() + largo;
    if (area.isValid())
        voluto = qMin(voluto, area.width() - cornice);
    if (voluto <= dialogo->width())
        return;
    voluto = qMin(voluto, dialogo->maximumWidth());
    dialogo->resize(voluto, dialogo->height());
    if (dialogo->isVisible() && area.isValid()) {
        const QRect f = dialogo->frameGeometry();
        // QRect's right edge is its last pixel, hence the 1. The left edge wins when the frame is
        // wider than the screen.
        const int x = qMax(area.left(), qMin(f.left(), area.right() + 1 - f.width()));
        if (x != f.left())
            dialogo->move(dialogo->pos() + QPoint(x - f.left(), 0));
    }
}
