#pragma once
// The program's boxes shown as real modal boxes, each in its own event
// loop, and answered as the cook answers them; the frame the modal cases
// start from; the ways a window is closed under a box of its own; the
// letters of the menu bar's menus.

#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace supporto {

// How a box is answered.
enum class Scelta { Si, No, Annulla };

// Answers the program's boxes as the cook does, each once it is shown in
// its own modal loop, and closes any menu or pop-up left open. `allaPrima`
// runs on the first modal window shown (a box, a dialog, a wizard), on a
// turn of its loop of its own, before anything answers it. `prima`, when
// set, sees the modal window at each turn first: true when it took that
// turn for itself (nothing answers it then), false to let `scelta` answer;
// `primaDelPopup` the same for a pop-up, which is closed otherwise.
class Risposte : public QObject {
public:
    explicit Risposte(Scelta s = Scelta::Si) : scelta(s)
    {
        m_presentatore = G().Presentatore;
        G().Presentatore = nullptr;
        m_giro.setInterval(10);
        connect(&m_giro, &QTimer::timeout, this, &Risposte::giro);
        m_giro.start();
    }
    ~Risposte() override { G().Presentatore = m_presentatore; }

    // Every modal loop ended, no pop-up left, and the windows settled.
    bool finito()
    {
        return Quando([] { return !QApplication::activeModalWidget() && !QApplication::activePopupWidget(); })
               && Assestato();
    }

    Scelta scelta;
    QStringList testi;
    std::function<void(QWidget*)> allaPrima;
    std::function<bool(QWidget*)> prima;
    std::function<bool(QWidget*)> primaDelPopup;

private:
    void giro()
    {
        if (QWidget* p = QApplication::activePopupWidget()) {
            if (!primaDelPopup || !primaDelPopup(p))
                p->close();
            return;
        }
        QWidget* modale = QApplication::activeModalWidget();
        if (!modale || !modale->isVisible())
            return;
        if (allaPrima) {
            QPointer<QWidget> m(modale);
            QTimer::singleShot(0, this, [m, fai = std::move(allaPrima)] {
                if (m)
                    fai(m);
            });
            allaPrima = nullptr;
            return;
        }
        if (prima && prima(modale))
            return;
        auto* box = qobject_cast<QMessageBox*>(modale);
        if (!box) {
            // a dialog a key opened (a button's letter): cancelled
            if (auto* d = qobject_cast<QDialog*>(modale))
                d->reject();
            return;
        }
        testi << box->text();
        QAbstractButton* b = nullptr;
        switch (scelta) {
        case Scelta::Si: b = box->button(QMessageBox::Yes); break;
        case Scelta::No: b = box->button(QMessageBox::No); break;
        case Scelta::Annulla: b = box->button(QMessageBox::Cancel); break;
        }
        if (!b && scelta == Scelta::Annulla) {
            // a box without Cancel: its Escape, the answer that refuses
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (!b)
            b = box->escapeButton() ? box->escapeButton() : box->defaultButton();
        if (b)
            b->click();
        else
            box->reject();
    }

    QTimer m_giro;
    PresentatoreMessaggi m_presentatore;
};

// The program started as the cook starts it (or its frame made at once,
// where the start itself is not what is tried), its frame active.
struct Avviato : Cornice {
    explicit Avviato(const QStringList& ini = {}, Partenza partenza = Partenza::Programma)
        : Cornice(PreferenzeInLingua(QStringLiteral("Italiano"),
                                     {QStringLiteral("Wizard=0"), QStringLiteral("WizardMenu=0")})
                      + ini,
                  partenza)
    {
        // the frame made at once reads no message texts by itself
        if (partenza == Partenza::Diretta)
            CambiaLingua(QStringLiteral("Italiano"));
        if (m) {
            m->activateWindow();
            // the cases check the focus they need; an offscreen frame may
            // not report itself active
            [[maybe_unused]] const bool attivo = QTest::qWaitForWindowActive(m.get());
        }
    }
    QMdiSubWindow* attiva(QMdiSubWindow* sw)
    {
        if (sw) {
            m->AreaMdi()->setActiveSubWindow(sw);
            Assestato();
        }
        return sw;
    }
};

// How a window is closed under a modal window of its own: by its frame's
// close, as a window command or the program's end close it, or by its
// close key sent to its frame (a modal box holds the keys: the window then
// stays, and the box is answered over it).
enum class Chiusura { Comando, CtrlF4 };

// The letters of the menu bar's menus (the "F" of " &File").
inline QList<QChar> LettereMenu(QMenuBar* barra)
{
    QList<QChar> lettere;
    for (QAction* a : barra->actions()) {
        const QString t = a->text();
        const int i = int(t.indexOf(QLatin1Char('&')));
        if (a->isVisible() && i >= 0 && i + 1 < t.size())
            lettere << t.at(i + 1).toUpper();
    }
    return lettere;
}

// A dialog or a wizard left as the cook leaves it: its own Annulla, or its
// close where it has none. A box is left to the answerer.
inline void AnnullaDialogo(QWidget* modale)
{
    const QPointer<QWidget> m(modale);
    if (!m || qobject_cast<QMessageBox*>(m.data()))
        return;
    for (QPushButton* b : m->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled()
            && b->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Annulla"))) {
            b->click();
            break;
        }
    if (auto* d = qobject_cast<QDialog*>(m.data()); d && d->isVisible())
        d->reject();
}

} // namespace supporto
