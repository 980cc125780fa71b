/*
 * Runs a box's rule once after its text was edited: textEdited raises a flag, and the event filter
 * spends it at the next key release or focus loss, letting the event through.
 */
#include "services/Digitazione.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

Digitazione* Digitazione::osserva(QLineEdit* casella, std::function<void()> regola)
{
    return new Digitazione(casella, std::move(regola));
}

Digitazione::Digitazione(QLineEdit* casella, std::function<void()> regola)
    : QObject(casella)
    , m_regola(std::move(regola))
{
    connect(casella, &QLineEdit::textEdited, this, [this] { m_digitato = true; });
    casella->installEventFilter(this);
}

void Digitazione::ferma(QWidget* finestra)
{
    for (Digitazione* d : finestra->findChildren<Digitazione*>())
        delete d;
}

bool Digitazione::eventFilter(QObject*, QEvent* e)
{
    if (!m_digitato)
        return false;
    if ((e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
        || e->type() == QEvent::FocusOut)
        esegui();
    return false;
}

void Digitazione::esegui()
{
    // Cleared before the rule runs, so that a focus loss the rule itself causes finds nothing
    // pending and does not run it again.
    m_digitato = false;
    if (m_regola)
        m_regola();
}
