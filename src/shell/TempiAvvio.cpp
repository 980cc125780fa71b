/*
 * Appends timing milestones of the program's start to a file, one line each. The entry points
 * first check that a file was named, so an ordinary run queues nothing and installs no filter. A
 * first-paint milestone passes from an event filter to the queued call, which writes the line.
 */
#include "shell/TempiAvvio.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace shell {

namespace {

const QByteArray& fileTempi()
{
    // Read once and kept; an unset and an empty variable both give an empty name, which turns the
    // milestones off.
    static const QByteArray file = qgetenv("MESTOLIX_TEMPI_AVVIO");
    return file;
}

void scriviTappa(const char* tappa)
{
    timespec ora{}, cpu{}, filo{};
    clock_gettime(CLOCK_MONOTONIC, &ora);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &filo);
    auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
    if (std::FILE* f = std::fopen(fileTempi().constData(), "a")) {
        std::fprintf(f, "%s %lld %lld %lld\n", tappa, ns(ora), ns(cpu), ns(filo));
        std::fclose(f);
    }
}

// Waits for the window's first paint; the milestone follows the paint and
// the flush to the screen that comes with it.
class PrimoDisegno : public QObject {
public:
    PrimoDisegno(QWidget* finestra, const char* tappa) : QObject(finestra), m_tappa(tappa)
    {
        finestra->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            // The filter runs before the widget handles its paint, hence the queued milestone;
            // removing it now prevents a second one before deleteLater acts.
            o->removeEventFilter(this);
            SegnaTappaAvvio(m_tappa);
            deleteLater();
        }
        return false;
    }

private:
    const char* m_tappa;
};

} // namespace

void SegnaTappaAvvio(const char* tappa)
{
    if (fileTempi().isEmpty())
        return;
    // Only the pointer is captured, so the text must outlive the queued call, as a string literal
    // does.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [tappa] { scriviTappa(tappa); }, Qt::QueuedConnection);
}

void SegnaTappaAvvioOra(const char* tappa)
{
    if (!fileTempi().isEmpty())
        scriviTappa(tappa);
}

void SegnaPrimoDisegno(QWidget* finestra, const char* tappa)
{
    if (fileTempi().isEmpty() || !finestra)
        return;
    new PrimoDisegno(finestra, tappa);
}

} // namespace shell
