/*
 * Keeps the windows painted during long work while holding back the user's input. Work on the
 * calling thread calls ServiSchermo now and then; EseguiServendoSchermo runs the work on a second
 * thread while the caller waits in an event loop. Both hold an InputFermo while events are
 * processed.
 */
#include "services/AttesaServita.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <exception>

InputFermo::InputFermo()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

InputFermo::~InputFermo()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool InputFermo::eventFilter(QObject*, QEvent* e)
{
    // Only what the user does; the program's own posted events go on.
    if (!e->spontaneous())
        return false;
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod:
        return true;
    case QEvent::Close:
        // A close event starts out accepted, so filtering it is not enough: it must be ignored for
        // the window to stay open.
        e->ignore();
        return true;
    default:
        return false;
    }
}

void ServiSchermo(bool subito)
{
    if (!QCoreApplication::instance())
        return;
    // Often enough for the frame to follow the window system, seldom
    // enough to cost the work nothing.
    static QElapsedTimer ultimo;
    // The first call finds the timer invalid and goes on; later, 10 ms after the last round
    // returns at once, 40 ms does not.
    if (!subito && ultimo.isValid() && ultimo.elapsed() < 40)
        return;
    InputFermo fermo;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    ultimo.start();
}

void EseguiServendoSchermo(const std::function<void()>& lavoro)
{
    if (!QCoreApplication::instance()) {
        lavoro();
        return;
    }
    std::exception_ptr errore;
    QThread* thread = QThread::create([&] {
        try {
            lavoro();
        } catch (...) {
            errore = std::current_exception();
        }
    });
    QEventLoop ciclo;
    // The quit is queued to the caller's thread, so work that ends between the isFinished check
    // and exec still stops the loop.
    QObject::connect(thread, &QThread::finished, &ciclo, &QEventLoop::quit);
    {
        InputFermo fermo;
        thread->start();
        if (!thread->isFinished())
            ciclo.exec();
    }
    // Only after this wait is errore read, so the two threads never touch it together.
    thread->wait();
    delete thread;
    if (errore)
        std::rethrow_exception(errore);
}
