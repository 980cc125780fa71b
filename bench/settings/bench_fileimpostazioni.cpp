// The settings file at its largest: 100,000 sections, and 4 MB of blank
// lines, read whole into the settings as a start does (the file just
// written, so read from disk), read again unchanged (each window's reading
// of its keys), and one key written (a window closing).

#include "platform/ini/ProfileFile.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct FileGrande {
    QTemporaryDir dir;
    QString file;
    QByteArray testo;

    explicit FileGrande(const QByteArray& riempitivo)
    {
        file = dir.filePath(QStringLiteral("Pradimor.ini"));
        testo = "[UTENTE]\r\nRagioneSociale=Trattoria\r\n[PREFERENZE]\r\nLingua=Italiano\r\nBarraStato=-1\r\n"
                "[NOTE]\r\nTop=1200\r\nLeft=300\r\nHeight=4000\r\nWidth=6000\r\n";
        testo += riempitivo;
        testo += "[AUTOBACKUP]\nAutoBackup=01/12/2026\n";
        scrivi();
        G().PercorsoProgramma = dir.path() + QLatin1Char('/');
    }
    // The file written again as it was: for the reader a changed file.
    void scrivi() const
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(testo);
    }
    // A file last changed an hour ago, as a start finds it.
    void invecchia() const
    {
        QFile f(file);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
};

QByteArray Sezioni(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += "[S" + QByteArray::number(i) + "]\nK=" + QByteArray::number(i) + "\n";
    return b;
}

QByteArray RigheVuote()
{
    return QByteArray(ini::MaxFileSize - 4096, '\n');
}

void Avvio(benchmark::State& state, const QByteArray& riempitivo)
{
    FileGrande f(riempitivo);
    for (auto _ : state) {
        state.PauseTiming();
        f.scrivi();
        state.ResumeTiming();
        LeggiConfigurazione();
        benchmark::DoNotOptimize(G().Impostazioni.AutoBackup);
    }
    if (G().Impostazioni.AutoBackup != QLatin1String("01/12/2026"))
        state.SkipWithError("the last key was not read");
}

void Riletture(benchmark::State& state, const QByteArray& riempitivo)
{
    FileGrande f(riempitivo);
    f.invecchia();
    LeggiConfigurazione();
    for (auto _ : state) {
        // A start's later readings of the unchanged file: the settings
        // again, and keys one by one.
        LeggiConfigurazione();
        for (int i = 0; i < 20; ++i)
            benchmark::DoNotOptimize(LeggiIni(QStringLiteral("NOTE"), QStringLiteral("Top"), QString(), f.file));
    }
}

void Scrittura(benchmark::State& state, const QByteArray& riempitivo)
{
    FileGrande f(riempitivo);
    int n = 0;
    for (auto _ : state) {
        if (!ScriviIni(QStringLiteral("NOTE"), QStringLiteral("Top"), QString::number(++n), f.file))
            state.SkipWithError("the key was not written");
    }
}

} // namespace

static void BM_Avvio100000Sezioni(benchmark::State& state) { Avvio(state, Sezioni(100000)); }
static void BM_Avvio4MBRigheVuote(benchmark::State& state) { Avvio(state, RigheVuote()); }
static void BM_Riletture100000Sezioni(benchmark::State& state) { Riletture(state, Sezioni(100000)); }
static void BM_Riletture4MBRigheVuote(benchmark::State& state) { Riletture(state, RigheVuote()); }
static void BM_ScritturaChiave100000Sezioni(benchmark::State& state) { Scrittura(state, Sezioni(100000)); }
static void BM_ScritturaChiave4MBRigheVuote(benchmark::State& state) { Scrittura(state, RigheVuote()); }

BENCHMARK(BM_Avvio100000Sezioni)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Avvio4MBRigheVuote)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Riletture100000Sezioni)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Riletture4MBRigheVuote)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ScritturaChiave100000Sezioni)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ScritturaChiave4MBRigheVuote)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
