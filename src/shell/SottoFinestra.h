#pragma once
// The MDI frame of a working window: places the window where its settings
// section says and stores its placement there when it closes.

#include "services/Globali.h"
#include "services/Impostazioni.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

// A working window's MDI frame: stores the placement of the window in its
// settings section when it closes.
class SottoFinestra : public QMdiSubWindow {
public:
    SottoFinestra(const QString& sezione, QWidget* parent = nullptr)
        : QMdiSubWindow(parent), m_sezione(sezione) {}
    // The window inside goes after this frame is partly gone: its signals
    // must not reach the frame then.
    ~SottoFinestra() override
    {
        if (QWidget* w = widget())
            QObject::disconnect(w, nullptr, this, nullptr);
    }

    void ripristina()
    {
        const PosizioneFinestra* p = G().Impostazioni.posizione(m_sezione);
        if (!p)
            return;
        if (p->Width > 0 && p->Height > 0)
            setGeometry(p->Left / TwipsPerPixel, p->Top / TwipsPerPixel,
                        p->Width / TwipsPerPixel, p->Height / TwipsPerPixel);
    }
    int statoMemorizzato() const
    {
        const PosizioneFinestra* p = G().Impostazioni.posizione(m_sezione);
        return p ? p->Max : 0;
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        QMdiSubWindow::closeEvent(e);
        if (e->isAccepted())
            salva();
    }

private:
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
};
