#pragma once
// The MDI frame of a working window: places the window where its settings
// section says and stores its placement there when it closes.

#include "services/Globali.h"
#include "services/Finestre.h"
#include "services/Impostazioni.h"
#include "shell/Mnemonici.h"

#include "platform/widgets/GuardedDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QHideEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

// Activates the window of `area` the cook worked in last, of those that
// show, other than `escluso`; none when none shows. A frame hidden for the
// next time (the search window) is no window to hand the activity to: it
// would take the keys, and Ctrl+F4, with nothing the cook sees answering.
inline void AttivaPrecedente(QMdiArea* area, const QMdiSubWindow* escluso)
{
    const QList<QMdiSubWindow*> storia = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = storia.crbegin(); it != storia.crend(); ++it) {
        if (*it != escluso && !(*it)->isHidden()) {
            area->setActiveSubWindow(*it);
            return;
        }
    }
    area->setActiveSubWindow(nullptr);
}

// A working window's MDI frame: stores the placement of the window in its
// settings section when it closes.
class SottoFinestra : public QMdiSubWindow {
public:
    SottoFinestra(const QString& sezione, QWidget* parent = nullptr)
        : QMdiSubWindow(parent), m_sezione(sezione)
    {
        shell::TastoChiusura(this);
    }
    // The window inside goes after this frame is partly gone: its signals
    // must not reach the frame then.
    ~SottoFinestra() override
    {
        if (QWidget* w = widget())
            QObject::disconnect(w, nullptr, this, nullptr);
    }

    void ripristina()
    {
        const QRect r = geometriaMemorizzata();
        if (!r.isEmpty()) {
            setGeometry(r);
            return;
        }
        dimensioneIniziale();
    }

    // A placement stored that can be used in the frame's working area: one
    // off the screen, or of a size no screen has, is not.
    bool posizioneMemorizzata() const { return !geometriaMemorizzata().isEmpty(); }

    // No stored placement: a size that shows the window's controls whole
    // (its layout's preferred size, never under its minimum; for a window
    // without a layout, the space its controls take), inside the frame's
    // working area, with the window's top left corner in it. Called again
    // once the window is shown, when its lists are filled and its layout
    // knows its real minimum.
    void dimensioneIniziale()
    {
        QWidget* w = widget();
        if (!w)
            return;
        QSize voluta = w->sizeHint().expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize());
        const QRect controlli = w->childrenRect();
        if (!controlli.isEmpty())
            voluta = voluta.expandedTo(QSize(controlli.right() + 6, controlli.bottom() + 6));
        // the frame around the window: title bar and borders
        QSize cornice = size() - w->size();
        if (!isVisible() || cornice.width() < 0 || cornice.height() < 0)
            cornice = QSize(8, 30);
        voluta += cornice;
        QMdiArea* area = mdiArea();
        if (!area) {
            resize(voluta);
            return;
        }
        const QSize spazio = area->viewport()->size();
        if (spazio.width() > 0 && spazio.height() > 0)
            voluta = voluta.boundedTo(spazio);
        resize(voluta);
        QPoint angolo = pos();
        angolo.setX(qMax(0, qMin(angolo.x(), spazio.width() - voluta.width())));
        angolo.setY(qMax(0, qMin(angolo.y(), spazio.height() - voluta.height())));
        move(angolo);
    }
    int statoMemorizzato() const
    {
        const PosizioneFinestra* p = G().Impostazioni.posizione(m_sezione);
        return p ? p->Max : 0;
    }

protected:
    // The frame is no Tab stop: Tab or Shift+Tab that lands on it goes on to
    // the window's first or last control, so that the focus never rests on
    // a frame that shows nothing of it.
    void focusInEvent(QFocusEvent* e) override
    {
        QMdiSubWindow::focusInEvent(e);
        const bool avanti = e->reason() == Qt::TabFocusReason;
        if (!avanti && e->reason() != Qt::BacktabFocusReason)
            return;
        QWidget* scelto = nullptr;
        int passi = 0;
        for (QWidget* w = nextInFocusChain(); w && w != this && passi < 10000; w = w->nextInFocusChain(), ++passi) {
            if (!isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(this)
                || w->focusProxy())
                continue;
            scelto = w;
            if (avanti)
                break;
        }
        if (scelto)
            scelto->setFocus(e->reason());
    }

    void closeEvent(QCloseEvent* e) override
    {
        QMdiArea* area = mdiArea();
        const bool attiva = area && area->activeSubWindow() == this;
        QMdiSubWindow::closeEvent(e);
        if (!e->isAccepted())
            return;
        m_chiusa = true;
        salva();
        // The activity goes on now: the area would pick from its history a
        // window hidden for the next time, and leave none active.
        if (attiva && area->activeSubWindow() != this)
            AttivaPrecedente(area, this);
        // Closed while a box, a dialog or a wizard is open over the program
        // (the program ending, a window command): the code that opened it
        // may be this window's, still running below the modal loop. The
        // frame is hidden now, marked done with, and deleted once every
        // modal loop has ended, so that nothing on that path is freed under
        // it.
        // The window's own dialogs (a picker, a box made its child) close
        // with it, as they would go with it deleted: their callers find the
        // window done with.
        if (QApplication::activeModalWidget() && testAttribute(Qt::WA_DeleteOnClose)) {
            setAttribute(Qt::WA_DeleteOnClose, false);
            setProperty(widgets::kClosedUnderModal, true);
            for (QDialog* d : findChildren<QDialog*>())
                if (d->isVisible())
                    d->reject();
            eliminaDopoIModali();
        }
    }

    // A frame hidden while active and not closed (the search window keeps
    // its filters so) hands the activity, and the keyboard, on as a close
    // does: to the window the cook worked in before it that still shows.
    // Left active while hidden, it would take the next Ctrl+F4 and every
    // key after it, and nothing the cook sees would answer them.
    void hideEvent(QHideEvent* e) override
    {
        QMdiSubWindow::hideEvent(e);
        QMdiArea* area = mdiArea();
        // hidden by its own hide(), not with the frame or by the desktop
        if (m_chiusa || !isHidden() || !area || area->activeSubWindow() != this)
            return;
        AttivaPrecedente(area, this);
    }

private:
    void eliminaDopoIModali()
    {
        QTimer::singleShot(kAttesaModali, this, [this] {
            if (QApplication::activeModalWidget())
                eliminaDopoIModali();
            else
                deleteLater();
        });
    }
    // How often a frame closed under a modal loop looks whether it ended.
    static constexpr int kAttesaModali = 50;

    QRect geometriaMemorizzata() const
    {
        const PosizioneFinestra* p = G().Impostazioni.posizione(m_sezione);
        return p ? GeometriaMemorizzata(*p, AreaLavoro(this)) : QRect();
    }

    void salva()
    {
        PosizioneFinestra* attuale = G().Impostazioni.posizione(m_sezione);
        if (!attuale)
            return;
        PosizioneFinestra p = *attuale;
        if (isMinimized())
            p.Max = 1;
        else if (isMaximized())
            p.Max = 2;
        else {
            p.Max = 0;
            p.Top = y() * TwipsPerPixel;
            p.Left = x() * TwipsPerPixel;
            p.Height = height() * TwipsPerPixel;
            p.Width = width() * TwipsPerPixel;
        }
        ScriviPosizioneFinestra(m_sezione, p);
    }

    QString m_sezione;
    bool m_chiusa = false;   // closed for good: the close handed the activity on
};
