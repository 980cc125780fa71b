#include "services/TestoSemplice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace {

class RegolaTesto : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A label is polished before its first measure and its first show
        // (QLabel's size hints polish it), so the format is fixed before any
        // markup could be laid out; the format stays for every later text.
        if (e->type() == QEvent::Polish) {
            if (auto* l = qobject_cast<QLabel*>(o);
                l && l->textFormat() != Qt::PlainText && !l->property(kDidascaliaRicca).toBool())
                l->setTextFormat(Qt::PlainText);
        }
        return false;
    }
};

} // namespace

void RegolaTestoSemplice()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    static QPointer<RegolaTesto> regola;
    if (regola && regola->parent() == app)
        return;
    regola = new RegolaTesto(app);
    app->installEventFilter(regola);
}
