// Backups of a 200 MB archive with 1,000 images of 200 KB: the package on
// removable media (with the images) and its restore, the copy to the second
// folder and its restore, both restores with their checks of the archive.
// The plain copy of the same files is the floor.

#include "support/ArchivioVuoto.h"
#include "support/AvvioBenchmark.h"

#include "settings/CopieSicurezza.h"

#include "platform/dao/dao.h"
#include "platform/ini/ProfileFile.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The images add up to 1,000 × 204,800 = 204,800,000 bytes, close to the 209,715,200 of the
// archive's text, so both halves weigh about the same in a backup.
constexpr int kImmagini = 1000;
constexpr int kDimensioneImmagine = 200 * 1024;
constexpr qint64 kDimensioneArchivio = qint64(200) * 1024 * 1024;

// Returns `n` pseudo-random bytes, the same ones for the same seed, so every run works on equal
// data. `n` must be a multiple of 4: the fill goes by whole 32-bit words, and a remainder would
// stay uninitialized.
QByteArray Casuali(qsizetype n, quint32 seme)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(seme);
    g.fillRange(reinterpret_cast<quint32*>(b.data()), n / 4);
    return b;
}

// Builds the folders, the archive, the images and the ini in a temporary directory, then points
// the global settings at them. The timed functions take no paths, so these settings must be in
// place before the first call.
struct Ambiente {
    QTemporaryDir dir;
    QString archivi, immagini, altro, supporto, programma, copia;

    Ambiente()
    {
        archivi = dir.filePath("archivio/");
        immagini = dir.filePath("immagini/");
        altro = dir.filePath("altro/");
        supporto = dir.filePath("supporto/");
        programma = dir.filePath("programma/");
        copia = dir.filePath("copia/");
        for (const QString& c : {archivi, immagini, altro, supporto, programma, copia})
            QDir().mkpath(c);

        // The archive: the schema, then notes of random text up to 200 MB.
        dao::Workspace ws(QStringLiteral("Bench"));
        CreaArchivioVuoto(ws, archivi + "VorkanaFC.mdb");
        dao::Database db = ws.OpenDatabase(archivi + "VorkanaFC.mdb", kChiaveBench);
        Esegui(db.handle(), "BEGIN");
        const qint64 riga = 1024 * 1024;
        // Each row takes 786,432 random bytes, which base64 turns into exactly 1,048,576
        // characters, so 200 rows reach the size wanted. Base64 has no quotes, so the text can
        // stand inside the SQL literal as it is.
        for (qint64 scritti = 0, i = 0; scritti < kDimensioneArchivio; scritti += riga, ++i)
            Esegui(db.handle(), QByteArray("INSERT INTO Appunti (Testo) VALUES ('")
                                    + Casuali(riga * 3 / 4, quint32(i)).toBase64() + "')");
        Esegui(db.handle(), "COMMIT");
        db.Close();
        ws.Close();

        for (int i = 0; i < kImmagini; ++i) {
            QFile f(immagini + QStringLiteral("foto%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
            // Seeds from 100000 up stay clear of the archive's 0 to 199, so no image repeats the
            // bytes behind a note.
            f.write(Casuali(kDimensioneImmagine, quint32(100000 + i)));
        }

        QFile ini(programma + "Pradimor.ini");
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[PERCORSI]\r\nPercorsoArchivi=%1\r\nSupportoRimovibile=%2\r\n")
                      .arg(archivi, supporto)
                      .toUtf8());
        // Closed by hand because `ini` lives until the constructor ends, and its buffered text
        // must be on disk before anything reads it.
        ini.close();

        Globali& g = G();
        g.PercorsoProgramma = programma;
        g.Impostazioni.PercorsoArchivi = archivi;
        g.Impostazioni.PercorsoImmagini = immagini;
        g.Impostazioni.AltroBackup = altro;
        g.PercorsoBackup = archivi + "BackUp/";
        // Message texts by number, so the log names the boxes shown.
        g.TestiMessaggi.clear();
        // Entry n must sit at index n, hence the clear before filling 0 to 900.
        for (int n = 0; n <= 900; ++n)
            g.TestiMessaggi << QStringLiteral("[%1]").arg(n);
    }
};

// Built on the first call. The benchmarks call it ahead of their loops, so the setup is never
// timed, whichever of them is chosen to run first.
Ambiente& A()
{
    static Ambiente a;
    return a;
}

void Misura(benchmark::State& state, qint64 byte)
{
    state.SetBytesProcessed(state.iterations() * byte);
}

qint64 Dati()
{
    return QFileInfo(A().archivi + "VorkanaFC.mdb").size() + qint64(kImmagini) * kDimensioneImmagine;
}

} // namespace

// The floor: the archive and the images copied as plain files.
static void BM_CopiaSemplice(benchmark::State& state)
{
    Ambiente& a = A();
    for (auto _ : state) {
        // QFile::copy does not overwrite, so without emptying the folder the second pass would
        // copy nothing. The removal counts in the time.
        QDir(a.copia).removeRecursively();
        QDir().mkpath(a.copia);
        QFile::copy(a.archivi + "VorkanaFC.mdb", a.copia + "VorkanaFC.mdb");
        for (const QString& n : QDir(a.immagini).entryList(QDir::Files))
            QFile::copy(a.immagini + n, a.copia + n);
    }
    Misura(state, Dati());
}

static void BM_CopiaAltroBackup(benchmark::State& state)
{
    A();
    for (auto _ : state)
        if (!settings::CopiaAltroBackup())
            state.SkipWithError("copy failed");
    Misura(state, Dati());
}

static void BM_RipristinaAltroBackup(benchmark::State& state)
{
    A();
    // An untimed copy first, so the restore has a source even when this benchmark runs alone.
    settings::CopiaAltroBackup();
    for (auto _ : state)
        if (!settings::RipristinaAltroBackup())
            state.SkipWithError("restore failed");
    Misura(state, Dati());
}

static void BM_SalvaSuDischetto(benchmark::State& state)
{
    Ambiente& a = A();
    for (auto _ : state) {
        settings::SalvaSuDischetto(6);
        if (!QFileInfo::exists(a.supporto + settings::NomePacchettoBackup()))
            state.SkipWithError("no package");
    }
    Misura(state, Dati());
}

static void BM_RipristinaDaDischetto(benchmark::State& state)
{
    Ambiente& a = A();
    // Reuses the package of the save benchmark, or makes one untimed when there is none.
    if (!QFileInfo::exists(a.supporto + settings::NomePacchettoBackup()))
        settings::SalvaSuDischetto(6);
    for (auto _ : state)
        settings::RipristinaDaDischetto();
    Misura(state, Dati());
}

// Wall-clock time is used because copying largely waits on the disk, which CPU time would not
// show.
BENCHMARK(BM_CopiaSemplice)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(2))->UseRealTime();
BENCHMARK(BM_CopiaAltroBackup)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(2))->UseRealTime();
BENCHMARK(BM_RipristinaAltroBackup)->Unit(benchmark::kMillisecond)->Iterations(esito_bench::Volte(2))->UseRealTime();
BENCHMARK(BM_SalvaSuDischetto)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RipristinaDaDischetto)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
