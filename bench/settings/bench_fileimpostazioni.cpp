// The settings file at its largest: 100,000 sections, and 4 MB of blank
// lines, read whole into the settings as a start does (the file just
// written, so read from disk), read again unchanged (each window's reading
// of its keys), one key written, and a window's placement written at once
// (a window closing: its keys already there, or a first one's new section).

#include "platform/ini/ProfileFile.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include "support/EsitoBenchmark.h"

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

// A window closing: its placement's keys at once, into its section
// (already there) or a new one (the first time a window closes).
void ScritturaFinestra(benchmark::State& state, const QByteArray& riempitivo, const char* sezione)
{
    FileGrande f(riempitivo);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (qstrcmp(sezione, "NOTE") != 0)
            f.scrivi();   // the section is new each time
        ++n;
        state.ResumeTiming();
        QList<VoceIni> voci;
        for (const char* chiave : {"Top", "Left", "Height", "Width", "Max", "BarraDivisore"})
            voci.append({QLatin1String(sezione), QLatin1String(chiave), QString::number(n)});
        ScriviIniChiavi(voci, f.file);
    }
    if (LeggiIni(QLatin1String(sezione), QStringLiteral("BarraDivisore"), QString(), f.file) != QString::number(n))
        state.SkipWithError("the placement was not written");
}

} // namespace

static void BM_Avvio100000Sezioni(benchmark::State& state) { Avvio(state, Sezioni(100000)); }
static void BM_Avvio4MBRigheVuote(benchmark::State& state) { Avvio(state, RigheVuote()); }
static void BM_Riletture100000Sezioni(benchmark::State& state) { Riletture(state, Sezioni(100000)); }
static void BM_Riletture4MBRigheVuote(benchmark::State& state) { Riletture(state, RigheVuote()); }
static void BM_ScritturaChiave100000Sezioni(benchmark::State& state) { Scrittura(state, Sezioni(100000)); }
static void BM_ScritturaChiave4MBRigheVuote(benchmark::State& state) { Scrittura(state, RigheVuote()); }
static void BM_ScritturaFinestra4MBRigheVuote(benchmark::State& state) { ScritturaFinestra(state, RigheVuote(), "NOTE"); }
static void BM_ScritturaFinestraNuova4MBRigheVuote(benchmark::State& state)
{
    ScritturaFinestra(state, RigheVuote(), "RICETTE");
}

BENCHMARK(BM_Avvio100000Sezioni)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(5))->UseRealTime();
BENCHMARK(BM_Avvio4MBRigheVuote)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(5))->UseRealTime();
BENCHMARK(BM_Riletture100000Sezioni)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(5))->UseRealTime();
BENCHMARK(BM_Riletture4MBRigheVuote)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(5))->UseRealTime();
BENCHMARK(BM_ScritturaChiave100000Sezioni)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(5))->UseRealTime();
BENCHMARK(BM_ScritturaChiave4MBRigheVuote)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(5))->UseRealTime();
BENCHMARK(BM_ScritturaFinestra4MBRigheVuote)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(5))->UseRealTime();
BENCHMARK(BM_ScritturaFinestraNuova4MBRigheVuote)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(5))->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return esito_bench::EseguiBenchmark(&argc, argv);
}
