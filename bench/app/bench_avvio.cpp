// A warm start of the whole program, offscreen: the splash's load, the main
// window's load and first activation, until the main window is enabled and
// the splash gone, on an archive that has started before (company name set,
// the day's copy made). The two designed pauses of the splash are counted
// apart, so the counter `ms_lavoro` is the program's own work; `ms_pause`
// is the time spent in them.
//
// BM_AvvioDidascalieLunghe is the same warm start with every caption of
// the archive 20,000 characters longer; BM_AvvioTestiLunghi with the
// archive's largest texts: the splash's message of 12 MB, every message and
// caption some 20,000 characters longer, a user's name of 5 MB.
//
// BM_AvvioDalProcesso starts a new process for each start, which goes the
// program's way from its first instruction (loading its libraries, making
// the application, registering the subsystems) to the same ready state and
// then ends at once: `ms_lavoro` is the time from the process's start to
// the ready main window less the splash's pauses, `ms_prima_di_main` the
// part before the program's main runs (loading), `ms_splash` the program's
// work until the splash is shown.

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
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

struct Installazione {
    QTemporaryDir dir;
    QString programma, archivi;

    // `allungamento` characters added to every caption of the archive's
    // caption table, in each language; `grezzo`, statements run straight on
    // the archive's engine.
    explicit Installazione(int allungamento = 0, const char* grezzo = nullptr)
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
        if (allungamento > 0) {
            const QString coda = QStringLiteral(" ancora").repeated(allungamento / 7 + 1).left(allungamento);
            for (const char* lingua : {"Italiano", "English"})
                db.Execute(QStringLiteral("UPDATE Lingue SET %1 = %1 & '%2' WHERE %1 IS NOT NULL")
                               .arg(QLatin1String(lingua), coda));
        }
        if (grezzo && sqlite3_exec(db.handle(), grezzo, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "the archive's texts were not lengthened\n");
        db.Close();
    }
};

Installazione& I()
{
    static Installazione* i = [] {
        RegistraSottosistemi();
        return new Installazione;
    }();
    G().PercorsoProgramma = i->programma;
    return *i;
}

// The same with every caption 20,000 characters longer (a caption table
// changed by hand or by another tool).
Installazione& IDidascalieLunghe()
{
    static Installazione* i = [] {
        I();
        return new Installazione(20000);
    }();
    G().PercorsoProgramma = i->programma;
    return *i;
}

// The same with the archive's largest texts: a start reads each of them.
Installazione& ITestiLunghi()
{
    static Installazione* i = [] {
        I();
        return new Installazione(
            0, "UPDATE Messaggi SET Italiano = Italiano || replace(hex(zeroblob(1500)), '0', ' ancora')"
               " WHERE Italiano IS NOT NULL;"
               "UPDATE Messaggi SET Italiano = 'Avvio in corso ' || replace(hex(zeroblob(6291456)), '0', 'x')"
               " WHERE Numero = 408;"
               "UPDATE Lingue SET Italiano = Italiano || replace(hex(zeroblob(1500)), '0', ' ancora')"
               " WHERE Italiano IS NOT NULL;"
               "UPDATE Utente SET CognomeNome = replace(hex(zeroblob(524288)), '0', 'Gino ')");
    }();
    G().PercorsoProgramma = i->programma;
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

// Warm starts of the installation `installazione` gives, one an iteration:
// the program's own work and the pauses, in ms.
void AvviiACaldo(benchmark::State& state, Installazione& (*installazione)())
{
    installazione();
    double lavoro = 0, pause = 0;
    // The first start of the archive makes the day's copy: a warm start is
    // the next one.
    if (!avvia(lavoro, pause)) {
        state.SkipWithError("the program did not start");
        return;
    }
    double lavoroTot = 0, pauseTot = 0;
    for (auto _ : state) {
        installazione();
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

void BM_AvvioACaldo(benchmark::State& state)
{
    AvviiACaldo(state, I);
}
BENCHMARK(BM_AvvioACaldo)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(5));

// The warm start with every caption 20,000 characters longer: the captions
// are held to their limit as they are read, and no window, menu or toolbar
// lays one out at its full length.
void BM_AvvioDidascalieLunghe(benchmark::State& state)
{
    AvviiACaldo(state, IDidascalieLunghe);
}
BENCHMARK(BM_AvvioDidascalieLunghe)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(3));

// The warm start with the archive's largest texts: each is held to what
// shows it as it is read, and the splash's line shows the start of its text.
void BM_AvvioTestiLunghi(benchmark::State& state)
{
    AvviiACaldo(state, ITestiLunghi);
}
BENCHMARK(BM_AvvioTestiLunghi)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(3));

const char kFiglio[] = "--avvio-figlio";

// The child: the program's main up to the ready main window, with the
// settings of the installation's folder (argument 2), then the figures on
// its output and the end, without the program's own close.
int AvvioFiglio(int argc, char** argv)
{
    QElapsedTimer dalMain;
    dalMain.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mestolix"));
    G().PercorsoProgramma = QString::fromLocal8Bit(argv[2]);
    ImpostazioniPerUtente(false);
    RegistraSottosistemi();
    double splashMs = -1;
    // The splash is shown once its load is done: the first timer after it.
    QTimer::singleShot(0, [&] { splashMs = double(dalMain.nsecsElapsed()) / 1e6 - SecondiInAttesa() * 1000.0; });
    std::unique_ptr<Main> m(Avvio::AvviaProgramma());
    if (!m)
        return 1;
    while (!m->isEnabled() || QApplication::activeModalWidget())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    std::printf("pronto %.3f %.3f %.3f\n", double(dalMain.nsecsElapsed()) / 1e6, SecondiInAttesa() * 1000.0,
                splashMs);
    std::fflush(stdout);
    ::_exit(0);
}

// One start in a new process: its figures in ms, or false.
bool avviaProcesso(double& lavoroMs, double& primaDiMainMs, double& splashMs)
{
    QProcess figlio;
    figlio.setProgram(QCoreApplication::applicationFilePath());
    figlio.setArguments({QString::fromLatin1(kFiglio), I().programma});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    figlio.setProcessEnvironment(env);
    figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    figlio.start();
    if (!figlio.waitForFinished(30000) || figlio.exitCode() != 0)
        return false;
    const double totale = double(t.nsecsElapsed()) / 1e6;
    const QList<QByteArray> parti = figlio.readAllStandardOutput().trimmed().split(' ');
    if (parti.size() != 4 || parti[0] != "pronto")
        return false;
    const double dalMain = parti[1].toDouble(), pause = parti[2].toDouble();
    splashMs = parti[3].toDouble();
    lavoroMs = totale - pause;
    primaDiMainMs = totale - dalMain;
    return true;
}

void BM_AvvioDalProcesso(benchmark::State& state)
{
    I();
    double lavoro = 0, primaDiMain = 0, splash = 0;
    // The first start makes the day's copy; the next ones are warm starts.
    if (!avviaProcesso(lavoro, primaDiMain, splash)) {
        state.SkipWithError("the program did not start");
        return;
    }
    double lavoroTot = 0, primaTot = 0, splashTot = 0;
    for (auto _ : state) {
        if (!avviaProcesso(lavoro, primaDiMain, splash)) {
            state.SkipWithError("the program did not start");
            return;
        }
        lavoroTot += lavoro;
        primaTot += primaDiMain;
        splashTot += splash;
    }
    const double n = double(state.iterations());
    state.counters["ms_lavoro"] = lavoroTot / n;
    state.counters["ms_prima_di_main"] = primaTot / n;
    state.counters["ms_splash"] = splashTot / n;
}
BENCHMARK(BM_AvvioDalProcesso)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(5));

// The start as a user sees it: the real program under the X server DISPLAY
// names (scripts/misura-avvio.sh starts one), on fresh settings of a new
// home folder, launched from the outside. `ms_splash` is the median time
// from the launch to the splash drawn on the screen, `ms_pronto` to the
// main window enabled (the splash's two designed pauses included), each
// start being a warm one (the day's copy made by a start before them).
// `cpu_splash` and `cpu_pronto` are the main thread's CPU time to the same
// two milestones (what a busy machine changes least). With TEMPI_DETTAGLIO
// set, every start's milestones are printed as ms from the launch / the
// process's CPU ms / the main thread's CPU ms.
qint64 orologio()
{
    timespec ora{};
    clock_gettime(CLOCK_MONOTONIC, &ora);
    return qint64(ora.tv_sec) * 1000000000LL + ora.tv_nsec;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0);
}

struct Casa {
    QTemporaryDir dir;
    Casa()
    {
        const QString conf = dir.filePath(QStringLiteral(".config/Mestolix/"));
        QDir().mkpath(conf);
        QFile::copy(I().programma + QStringLiteral("Pradimor.ini"), conf + QStringLiteral("Pradimor.ini"));
    }
};

struct TempiSottoX {
    double splash = 0, pronto = 0;         // ms from the launch
    double cpuSplash = 0, cpuPronto = 0;   // the main thread's CPU ms
};

// One start of the program: from the launch to the splash drawn and to the
// frame enabled, or false.
bool avviaSottoX(const Casa& casa, TempiSottoX& tempi)
{
    const QString fileTempi = casa.dir.filePath(QStringLiteral("tempi.txt"));
    QFile::remove(fileTempi);
    QProcess programma;
    // Another build of the program (to compare two) when the environment names it.
    const QString altro = qEnvironmentVariable("MESTOLIX_PROGRAMMA_MISURATO");
    programma.setProgram(altro.isEmpty() ? QStringLiteral(MESTOLIX_PROGRAM_DIR "/mestolix") : altro);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // the start command (the installed one is measured too) keeps its
    // archive under the private home as well
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("MESTOLIX_ARCHIVE"));
    env.insert(QStringLiteral("HOME"), casa.dir.path());
    env.insert(QStringLiteral("MESTOLIX_TEMPI_AVVIO"), fileTempi);
    programma.setProcessEnvironment(env);
    programma.setProcessChannelMode(QProcess::ForwardedChannels);
    const qint64 lancio = orologio();
    programma.start();
    if (!programma.waitForStarted(10000))
        return false;
    qint64 splash = 0, pronto = 0, cpuSplash = 0, cpuPronto = 0;
    QElapsedTimer attesa;
    attesa.start();
    while (pronto == 0 && attesa.elapsed() < 30000 && programma.state() == QProcess::Running) {
        ::usleep(2000);
        QFile f(fileTempi);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& riga : f.readAll().split('\n')) {
            const QList<QByteArray> parti = riga.split(' ');
            if (parti.size() < 3)
                continue;
            // A build that wrote no thread figure: its process's CPU time.
            const qint64 cpu = parti.value(3, parti[2]).toLongLong();
            if (parti[0] == "splash" && splash == 0) {
                splash = parti[1].toLongLong();
                cpuSplash = cpu;
            } else if (parti[0] == "pronto") {
                pronto = parti[1].toLongLong();
                cpuPronto = cpu;
            }
        }
    }
    programma.kill();
    programma.waitForFinished(10000);
    if (qEnvironmentVariableIsSet("TEMPI_DETTAGLIO")) {
        QFile f(fileTempi);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& riga : f.readAll().split('\n'))
                if (const QList<QByteArray> parti = riga.split(' '); parti.size() >= 3)
                    std::fprintf(stderr, "%s %.0f/%.0f/%.0f  ", parti[0].constData(),
                                 double(parti[1].toLongLong() - lancio) / 1e6, double(parti[2].toLongLong()) / 1e6,
                                 double(parti.value(3, parti[2]).toLongLong()) / 1e6);
        std::fprintf(stderr, "\n");
    }
    if (splash == 0 || pronto == 0)
        return false;
    tempi.splash = double(splash - lancio) / 1e6;
    tempi.pronto = double(pronto - lancio) / 1e6;
    tempi.cpuSplash = double(cpuSplash) / 1e6;
    tempi.cpuPronto = double(cpuPronto) / 1e6;
    return true;
}

void BM_AvvioSottoX(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X server: DISPLAY is not set (scripts/misura-avvio.sh starts one)");
        return;
    }
    I();
    Casa casa;
    TempiSottoX tempi;
    // The first start makes the day's copy; the next ones are warm starts.
    if (!avviaSottoX(casa, tempi)) {
        state.SkipWithError("the program did not start");
        return;
    }
    std::vector<double> splashTutti, prontoTutti, cpuSplash, cpuPronto;
    for (auto _ : state) {
        if (!avviaSottoX(casa, tempi)) {
            state.SkipWithError("the program did not start");
            return;
        }
        splashTutti.push_back(tempi.splash);
        prontoTutti.push_back(tempi.pronto);
        cpuSplash.push_back(tempi.cpuSplash);
        cpuPronto.push_back(tempi.cpuPronto);
    }
    state.counters["ms_splash"] = mediana(splashTutti);
    state.counters["ms_pronto"] = mediana(prontoTutti);
    state.counters["cpu_splash"] = mediana(cpuSplash);
    state.counters["cpu_pronto"] = mediana(cpuPronto);
    state.counters["ms_splash_max"] = *std::max_element(splashTutti.begin(), splashTutti.end());
    state.counters["ms_pronto_max"] = *std::max_element(prontoTutti.begin(), prontoTutti.end());
}
BENCHMARK(BM_AvvioSottoX)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(9))->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], kFiglio) == 0)
        return AvvioFiglio(argc, argv);
    return AvviaBenchmark(argc, argv);
}
