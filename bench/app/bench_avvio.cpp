// A warm start of the whole program, offscreen: the splash's load, the main
// window's load and first activation, until the main window is enabled and
// the splash gone, on an archive that has started before (company name set,
// the day's copy made). The two designed pauses of the splash are counted
// apart, so the counter `ms_lavoro` is the program's own work; `ms_pause`
// is the time spent in them.

#include "app/Registrazioni.h"
#include "services/FileShell.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "shell/Avvio.h"
#include "shell/Main.h"

#include "support/AvvioBenchmark.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Installazione {
    QTemporaryDir dir;
    QString programma, archivi;

    Installazione()
    {
        programma = dir.filePath(QStringLiteral("programma/"));
        archivi = dir.filePath(QStringLiteral("archivio/"));
        QDir().mkpath(programma);
        QDir().mkpath(archivi);
        const QString copia = archivi + QStringLiteral("VorkanaFC.mdb");
        QFile::copy(QStringLiteral(MESTOLIX_PROGRAM_DIR "/VorkanaFC.mdb"), copia);
        QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile ini(programma + QStringLiteral("Pradimor.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[PERCORSI]\r\nPercorsoArchivi=" + archivi.toUtf8()
                      + "\r\n[PREFERENZE]\r\nBarraStrumenti=-1\r\nBarraStato=-1\r\nLingua=Italiano\r\n");
        G().PercorsoProgramma = programma;
        // The company name the first run would have asked for.
        dao::Workspace ws(QStringLiteral("Preparazione"));
        dao::Database db = ws.OpenDatabase(copia, PasswordArchivio());
        db.Execute(QStringLiteral("UPDATE Utente SET RagioneSociale = 'Trattoria da Gino', CognomeNome = 'Gino'"));
        db.Close();
    }
};

Installazione& I()
{
    static Installazione* i = [] {
        RegistraSottosistemi();
        return new Installazione;
    }();
    return *i;
}

// One start to the ready state; the program's own work and the pauses, in ms.
bool avvia(double& lavoroMs, double& pauseMs)
{
    const double pausePrima = SecondiInAttesa();
    QElapsedTimer t;
    t.start();
    std::unique_ptr<Main> m(Avvio::AvviaProgramma());
    if (!m)
        return false;
    while (!m->isEnabled() || QApplication::activeModalWidget()) {
        if (t.elapsed() > 20000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The splash goes with the events that follow its close.
    QApplication::processEvents();
    const double totale = double(t.nsecsElapsed()) / 1e6;
    pauseMs = (SecondiInAttesa() - pausePrima) * 1000.0;
    lavoroMs = totale - pauseMs;
    G().UscitaInCorso = true;
    m.reset();
    ChiudiArchivio();
    G().UscitaInCorso = false;
    return true;
}

void BM_AvvioACaldo(benchmark::State& state)
{
    I();
    double lavoro = 0, pause = 0;
    // The first start of the archive makes the day's copy: a warm start is
    // the next one.
    if (!avvia(lavoro, pause)) {
        state.SkipWithError("the program did not start");
        return;
    }
    double lavoroTot = 0, pauseTot = 0;
    for (auto _ : state) {
        if (!avvia(lavoro, pause)) {
            state.SkipWithError("the program did not start");
            return;
        }
        lavoroTot += lavoro;
        pauseTot += pause;
    }
    state.counters["ms_lavoro"] = lavoroTot / double(state.iterations());
    state.counters["ms_pause"] = pauseTot / double(state.iterations());
}
BENCHMARK(BM_AvvioACaldo)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
