// The reference windows on an archive of kitchen-group size: 5,000 suppliers,
// 5,000 contacts and two information tables of 2,000 rows.
//
//  a) the supplier tree and the contact tree built from the archive;
//  b) a node click in the supplier window that first stores the edits of
//     the supplier shown, then loads the one clicked;
//  c) a 2,000-row information table opened in its grid (the other one
//     closed first, with its layout stored).

#include "reference/Fornitori.h"
#include "reference/Rubrica.h"
#include "reference/TabelleInfo.h"

#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/DataGrid.h"
#include "services/AlberoDettaglio.h"
#include "services/Globali.h"

#include "support/ArchivioVuoto.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include "support/AvvioBenchmark.h"

namespace {

constexpr int kFornitori = 5000;
constexpr int kContatti = 5000;
constexpr int kRigheInfo = 2000;

// Owns the temporary directory the archive file sits in. QTemporaryDir deletes its directory when
// destroyed, so this object has to outlive the open database.
struct Archivio {
    QTemporaryDir dir;
};

// Leaves the filled archive open in G().DB. Each benchmark here calls it before building its
// window; the static inside makes the first call do the work and later ones return at once, so the
// benchmarks share one archive and see the edits stored by earlier ones.
void Prepara()
{
    static Archivio* a = [] {
        auto* a = new Archivio;
        const QString percorso = a->dir.filePath(QStringLiteral("bench.mdb"));
        CreaArchivioVuoto(G().WS, percorso);
        G().DB = G().WS.OpenDatabase(percorso, kChiaveBench);
        sqlite3* h = G().DB.handle();
        // One transaction around the whole filling; otherwise SQLite would commit each of the
        // thousands of inserts on its own.
        Esegui(h, "BEGIN");
        // The region and state that the supplier rows below refer to by '008' and 380.
        Esegui(h, "INSERT INTO T_REGIONI (Id_Regione, Descrizione, Codice) VALUES ('008', 'Emilia-Romagna', 8)");
        Esegui(h, "INSERT INTO T_STATI (Codice, Descrizione) VALUES (380, 'Italia')");
        // Codice is the loop number, which the click benchmark relies on for its keys K1 and K2.
        // The name's number is scattered so that name order differs from insertion order: 1 gives
        // 07919 but 13 gives 102947 % 100000 = 02947, which sorts first. 7919 shares no factor
        // with 100000, so no name repeats, and the zero padding makes text order equal number
        // order.
        for (int i = 1; i <= kFornitori; ++i)
            Esegui(h, QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione, Indirizzo, Cap, Localita, Provincia,"
                                     " Telefono, E_mail, CodRegione, CodStato, Note) VALUES (%1, 'Fornitore %2',"
                                     " 'Via dei Mercati %1', '40100', 'Bologna', 'BO', '051 %1', 'f%1@esempio.it',"
                                     " '008', 380, 'Consegne al mattino')")
                          .arg(i)
                          .arg((i * 7919) % 100000, 5, 10, QLatin1Char('0'))
                          .toUtf8());
        // The arguments are the other way round from the suppliers: %1 is the scattered number and
        // %2 the plain one.
        for (int i = 1; i <= kContatti; ++i)
            Esegui(h, QStringLiteral("INSERT INTO Rubrica (Cognome, Nome, Indirizzo, Localita, TelefonoUfficio)"
                                     " VALUES ('Cognome %1', 'Nome', 'Via Roma %2', 'Parma', '0521 %2')")
                          .arg((i * 7919) % 100000, 5, 10, QLatin1Char('0'))
                          .arg(i)
                          .toUtf8());
        // One layout row per information table. The names carry the "z " prefix here, while
        // BM_TabellaInformativa looks for them in the combo without it.
        for (const char* t : {"z Scheda tecnica cottura", "z Scarti e perdita di peso"})
            Esegui(h, QStringLiteral("INSERT INTO T_TabelleInfo (NomeTabella, LargCol_01, LargCol_02, LargCol_03,"
                                     " LargCol_04, LargCol_05, LargCol_06, LargCol_07, LargCol_08, AltezzaRiga)"
                                     " VALUES ('%1', 2400, 2200, 1200, 1200, 1200, 1000, 1600, 3400, 285)")
                          .arg(QString::fromUtf8(t))
                          .toUtf8());
        for (int i = 1; i <= kRigheInfo; ++i) {
            Esegui(h, QStringLiteral("INSERT INTO [z Scheda tecnica cottura] (Alimento, Metodo, Temperatura, Tempo,"
                                     " TemperaturaCuore, Umidita, Pezzatura, Note) VALUES ('Alimento %1', 'Vapore',"
                                     " 180, '12 min', 65, 40, '200 g', 'Girare a metà cottura')")
                          .arg(i, 5, 10, QLatin1Char('0'))
                          .toUtf8());
            Esegui(h, QStringLiteral("INSERT INTO [z Scarti e perdita di peso] (Prodotto, Scarto, PerditaPeso, Resa,"
                                     " Cottura) VALUES ('Prodotto %1', 12.5, 20, 70, 'Arrosto')")
                          .arg(i, 5, 10, QLatin1Char('0'))
                          .toUtf8());
        }
        Esegui(h, "COMMIT");
        return a;
    }();
    (void)a;
}

void BM_AlberoFornitori(benchmark::State& stato)
{
    Prepara();
    reference::Fornitori f;
    f.show();
    for (auto _ : stato) {
        // The window is built and shown before the loop, so only the reload of its tree and the
        // repaint are timed. SQLite ignores case in table names, so FORNITORI finds Fornitori.
        f.CaricaNodi(QStringLiteral("SELECT * FROM FORNITORI ORDER BY Descrizione"));
        QCoreApplication::processEvents();   // painted
    }
    stato.counters["nodi"] = f.TreeView1()->Count();
}
BENCHMARK(BM_AlberoFornitori)->Unit(benchmark::kMillisecond);

void BM_AlberoRubrica(benchmark::State& stato)
{
    Prepara();
    reference::Rubrica r;
    r.show();
    for (auto _ : stato) {
        r.CaricaNodi();
        QCoreApplication::processEvents();
    }
    stato.counters["nodi"] = r.TreeView1()->Count();
}
BENCHMARK(BM_AlberoRubrica)->Unit(benchmark::kMillisecond);

// A click on another supplier while the one shown holds an edit: the edit is
// stored into the supplier shown, then the other is loaded.
void BM_ClickConSalvataggio(benchmark::State& stato)
{
    Prepara();
    reference::Fornitori f;
    f.show();
    widgets::KeyedTree* t = f.TreeView1();
    // Selects the node, then emits NodeClick by hand, since the signal is what stands for the
    // user's click.
    auto clicca = [t](const QString& chiave) {
        const widgets::TreeNode n = t->Node(chiave);
        t->setSelectedItem(n);
        emit t->NodeClick(n);
    };
    // Loads supplier 1 outside the timing, so the first edit already has a supplier to be stored
    // into.
    clicca(QStringLiteral("K1"));
    auto* descrizione = qobject_cast<QLineEdit*>(f.txt1(1));
    // The library may call this function several times. Starting again from 0 could set the text
    // already stored, and QLineEdit signals no change for equal text.
    static int i = 0;   // a new text every time, across the runs
    for (auto _ : stato) {
        stato.PauseTiming();
        descrizione->setText(QStringLiteral("Fornitore modificato %1").arg(i));
        if (!f.cmdApplica()->isEnabled())
            qFatal("the edit did not count");
        stato.ResumeTiming();
        // The target is always the supplier not loaded: with 1 shown it clicks K2, otherwise K1.
        clicca(f.CodiceCaricato() == QLatin1String("1") ? QStringLiteral("K2") : QStringLiteral("K1"));
        ++i;
    }
    if (f.cmdApplica()->isEnabled())
        qFatal("the edits were not stored");
}
BENCHMARK(BM_ClickConSalvataggio)->Unit(benchmark::kMillisecond);

void BM_TabellaInformativa(benchmark::State& stato)
{
    Prepara();
    reference::TabelleInfo t;
    int scheda = -1, scarti = -1;
    for (int i = 0; i < t.Combo1()->ListCount(); ++i) {
        const QString nome = widgets::itemDisplay(t.Combo1()->List(i));
        if (nome == QLatin1String("Scheda tecnica cottura"))
            scheda = i;
        else if (nome == QLatin1String("Scarti e perdita di peso"))
            scarti = i;
    }
    t.resize(900, 600);
    t.show();
    int i = 0;
    for (auto _ : stato) {
        // Even passes pick the first table and odd ones the second, so each pass changes the
        // selection.
        t.Combo1()->setListIndex(i++ % 2 == 0 ? scheda : scarti);
        QCoreApplication::processEvents();   // the grid painted
    }
    stato.counters["righe"] = t.Grid1()->Rows();
}
BENCHMARK(BM_TabellaInformativa)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return AvviaBenchmark(argc, argv);
}
