#include "services/CresciFinestra.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void CresciFinestra(QWidget* finestra, int largo, int alto)
{
    auto* sw = finestra ? qobject_cast<QMdiSubWindow*>(finestra->parentWidget()) : nullptr;
    if (!sw || !sw->mdiArea() || sw->isMaximized() || sw->isMinimized() || (largo <= 0 && alto <= 0))
        return;
    const QSize spazio = sw->mdiArea()->viewport()->size();
    const QSize voluta = QSize(sw->width() + qMax(0, largo), sw->height() + qMax(0, alto)).boundedTo(spazio)
                             .expandedTo(sw->size());
    if (voluta == sw->size())
        return;
    sw->setGeometry(qMax(0, qMin(sw->x(), spazio.width() - voluta.width())),
                    qMax(0, qMin(sw->y(), spazio.height() - voluta.height())), voluta.width(), voluta.height());
}
