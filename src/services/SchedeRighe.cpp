#include "services/SchedeRighe.h"

#include "platform/shell/Shell.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

SchedeSuRighe::SchedeSuRighe(QTabWidget* schede, int perRiga)
    : QWidget(schede->parentWidget())
    , m_schede(schede)
    , m_gruppo(new QButtonGroup(this))
{
    setObjectName(schede->objectName() + QStringLiteral("_righe"));
    perRiga = qMax(1, perRiga);
    auto* griglia = new QGridLayout(this);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setSpacing(1);
    for (int i = 0; i < schede->count(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(schede->objectName() + QStringLiteral("_%1").arg(i));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        griglia->addWidget(b, i / perRiga, i % perRiga);
        m_gruppo->addButton(b, i);
        b->installEventFilter(this);
        m_pulsanti << b;
    }
    for (int c = 0; c < perRiga; ++c)
        griglia->setColumnStretch(c, 1);
    m_gruppo->setExclusive(true);
    connect(m_gruppo, &QButtonGroup::idClicked, this, [this](int i) {
        // The button of the page already shown, pressed from the keyboard
        // (the arrows show each page on their way): into the page.
        const bool scelta = i == m_schede->currentIndex() && m_gruppo->button(i)->hasFocus();
        m_schede->setCurrentIndex(i);
        if (scelta)
            entraNellaPagina();
    });
    connect(schede, &QTabWidget::currentChanged, this, [this] { aggiorna(); });

    // The buttons stand for the hidden row of tabs: Tab reaches them where
    // the row stood, before the page, and the hidden row takes no focus
    // (given the focus, it would keep Tab from going on).
    schede->tabBar()->hide();
    schede->tabBar()->setFocusPolicy(Qt::NoFocus);
    QWidget* prima = schede->previousInFocusChain();
    for (QAbstractButton* b : std::as_const(m_pulsanti)) {
        QWidget::setTabOrder(prima, b);
        prima = b;
    }
    if (QWidget* padre = schede->parentWidget()) {
        if (auto* l = qobject_cast<QBoxLayout*>(padre->layout())) {
            const int i = l->indexOf(schede);
            l->insertWidget(qMax(0, i), this);
        }
    }
    aggiorna();
}

QAbstractButton* SchedeSuRighe::pulsante(int scheda) const
{
    return m_pulsanti.value(scheda);
}

void SchedeSuRighe::aggiorna()
{
    // the tab row stays hidden whatever the window does with it
    m_schede->tabBar()->hide();
    for (int i = 0; i < m_pulsanti.size(); ++i) {
        QAbstractButton* b = m_pulsanti[i];
        const bool esiste = i < m_schede->count();
        QString testo = esiste ? m_schede->tabText(i) : QString();
        if (b->text() != testo)
            b->setText(testo);
        b->setEnabled(esiste && m_schede->isTabEnabled(i));
        b->setVisible(esiste && m_schede->isTabVisible(i));
        b->setChecked(i == m_schede->currentIndex());
    }
}

bool SchedeSuRighe::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(e)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            if (auto* b = qobject_cast<QAbstractButton*>(o); b && m_gruppo->id(b) >= 0) {
                m_schede->setCurrentIndex(m_gruppo->id(b));
                entraNellaPagina();
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void SchedeSuRighe::entraNellaPagina()
{
    QWidget* c = m_primo ? m_primo(m_schede->currentIndex()) : nullptr;
    if (c && c->isEnabled() && c->isVisible())
        c->setFocus(Qt::TabFocusReason);
    else if (!m_pulsanti.isEmpty())
        shell::spostaFuoco(m_pulsanti.last(), true);
}

void SchedeSuRighe::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The captions are written after the change of language is sent.
    if (e->type() == QEvent::LanguageChange)
        QTimer::singleShot(0, this, [this] { aggiorna(); });
}

void SchedeSuRighe::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    aggiorna();
}
