// Stock never drifts: seeded random sequences of receipts, issues (refused
// or accepted), edits of stored documents, deletions, adjustments and saves
// made to fail part-way. After every step each product's stock equals the
// rebuild from the movements, the rebuild changes nothing, and each lot's
// used part lies between 0 and its quantity. The seed of a failing sequence
// is printed; MESTOLIX_SEME=<seed> replays it alone.

#include "AmbienteMagazzino.h"

#include "warehouse/ArchivioRettifiche.h"
#include "warehouse/Giacenze.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {

// A full run plays 200 sequences of 40 steps, 8000 in all.
constexpr int kSequenze = 200;
constexpr int kPassi = 40;

// One sequence in progress. Its choices come from caso alone, so the order of the draws is part of
// what a seed means: a draw added, dropped or moved makes an old seed play other steps.
struct Passo {
    QRandomGenerator& caso;
    AmbienteMagazzino& a;
    int numero = 0;
    QList<qint32> documenti{};     // stored stock documents
    QString descrizione{};         // what the step did, for a failure

    int prodotto() { return 1 + int(caso.bounded(4)); }            // 4 has no stock row
    // Both ends can come up: a maximum of 4 draws 0 to 4000 and gives 0 to 4.000 in steps of
    // 0.001, so a line of quantity 0 is possible.
    double quantita(int massimo) { return caso.bounded(massimo * 1000 + 1) / 1000.0; }

    QList<RigaMovimento> righe(bool carico)
    {
        QList<RigaMovimento> l;
        const int n = 1 + int(caso.bounded(3));
        for (int i = 0; i < n; ++i) {
            RigaMovimento r;
            r.idProdotto = prodotto();
            r.quantita = quantita(carico ? 10 : 4);
            // An issue draws nothing here. About half the receipt lines get an expiry, from 1
            // January 2024 up to 399 days later (3 February 2025); the others have none.
            if (carico && caso.bounded(2))
                r.scadenza = QDate(2024, 1, 1).addDays(int(caso.bounded(400)));
            l << r;
        }
        return l;
    }

    // The number goes up before the save, so a refused document uses its number up and no later
    // one repeats it. The id is kept only after a successful save, because edits and deletions
    // pick from documenti.
    void nuovoDocumento(bool carico)
    {
        DocumentoCarico d = AmbienteMagazzino::documento(carico, {}, QString::number(++numero));
        d.righe = righe(carico);
        descrizione = carico ? QStringLiteral("receipt") : QStringLiteral("issue");
        if (ArchivioCarico().SalvaDati(d, "A"))
            documenti << d.id;
    }

    void modificaDocumento()
    {
        if (documenti.isEmpty())
            return nuovoDocumento(true);
        const qint32 id = documenti[int(caso.bounded(documenti.size()))];
        const std::optional<TestataLetta> t = ArchivioCarico().Carica(id);
        DocumentoCarico d = AmbienteMagazzino::documento(t->carico, {}, t->numero);
        d.id = id;
        d = a.ricarica(d);
        // Kinds 0 to 3 need a line to work on, and a removal needs two. Where that is not given
        // the last branch adds a line instead, so a removal does not leave a document empty.
        const int scelta = int(caso.bounded(5));
        const int i = d.righe.isEmpty() ? -1 : int(caso.bounded(d.righe.size()));
        if (scelta == 0 && i >= 0) {
            d.righe[i].quantita += quantita(3);
            descrizione = QStringLiteral("edit: line raised");
        } else if (scelta == 1 && i >= 0) {
            d.righe[i].quantita = std::max(0.0, d.righe[i].quantita - quantita(3));
            descrizione = QStringLiteral("edit: line lowered");
        } else if (scelta == 2 && i >= 0 && d.righe.size() > 1) {
            // The line leaves righe but its movement id goes into rimosse, which is how the save
            // learns which stored row has to go.
            d.rimosse << d.righe.takeAt(i).idMovimento;
            descrizione = QStringLiteral("edit: line removed");
        } else if (scelta == 3 && i >= 0) {
            d.righe[i].idProdotto = prodotto();
            descrizione = QStringLiteral("edit: product changed");
        } else {
            d.righe << righe(t->carico).first();
            descrizione = QStringLiteral("edit: line added");
        }
        // The result is not looked at: a refused edit is as good a step as an accepted one, since
        // the checks after the step must hold for both.
        ArchivioCarico().SalvaDati(d, "M");
    }

    void elimina()
    {
        descrizione = QStringLiteral("delete");
        if (documenti.isEmpty())
            return;
        // The id is taken out first; if the deletion is refused it goes back at the end, so the
        // document can be picked again.
        const qint32 id = documenti.takeAt(int(caso.bounded(documenti.size())));
        if (!ArchivioCarico().Elimina(id))
            documenti << id;
    }

    void rettifica()
    {
        Rettifica r;
        r.numero = QStringLiteral("R%1").arg(++numero);
        r.data = QStringLiteral("01/06/2024");
        r.responsabile = QStringLiteral("Anna");
        const int n = 1 + int(caso.bounded(3));
        for (int i = 0; i < n; ++i) {
            RigaRettifica l;
            // From the second line on, about half the lines repeat the product before them, so one
            // adjustment can count the same product several times in a row.
            l.idProdotto = i > 0 && caso.bounded(2) ? r.righe.last().idProdotto : prodotto();
            l.giacenza = quantita(5);       // what the window showed: stale on purpose
            l.nuovaGiacenza = quantita(12);
            r.righe << l;
        }
        descrizione = QStringLiteral("adjustment");
        ArchivioRettifiche().SalvaDati(r);
    }

    // One of the saves with a statement made to fail on the way.
    void guasto()
    {
        static const char* const bersagli[] = {
            "BEFORE INSERT ON Movimenti", "BEFORE UPDATE OF ext_Giacenza ON Prodotti_Ext",
            "BEFORE UPDATE OF M_Qta_Usata ON Movimenti", "BEFORE INSERT ON RettificaMov",
            "BEFORE DELETE ON Movimenti"};
        // The bound is the number of entries in bersagli; an entry added without raising it would
        // not be drawn.
        const char* b = bersagli[caso.bounded(5)];
        // The text guasto raised here ends up in the error box. The check below and the one on
        // E222 in the test use it to tell an injected failure from a real one.
        a.sql(QStringLiteral("CREATE TEMP TRIGGER guasto %1 BEGIN SELECT RAISE(ABORT, 'guasto'); END").arg(QLatin1String(b)));
        const QMap<int, double> prima = giacenze();
        const int movimenti = a.conta(QStringLiteral("SELECT Count(*) FROM Movimenti"));
        const double usate = a.valore(QStringLiteral("SELECT Nz(Sum(M_Qta_Usata), 0) FROM Movimenti")).toDouble();
        switch (caso.bounded(4)) {
        case 0: nuovoDocumento(caso.bounded(2)); break;
        case 1: modificaDocumento(); break;
        case 2: elimina(); break;
        default: rettifica(); break;
        }
        // Dropped before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the trigger in place. If the save did not reach the chosen statement there is no
        // such box, and the step counts as a normal one.
        a.sql("DROP TRIGGER temp.guasto");
        descrizione = QStringLiteral("failing ") + descrizione + QStringLiteral(" (") + QLatin1String(b) + QLatin1Char(')');
        // A failed save changes nothing at all.
        if (a.boxCon(QStringLiteral("guasto"))) {
            QCOMPARE(giacenze(), prima);
            QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Movimenti")), movimenti);
            QCOMPARE(a.valore(QStringLiteral("SELECT Nz(Sum(M_Qta_Usata), 0) FROM Movimenti")).toDouble(), usate);
        }
    }

    QMap<int, double> giacenze()
    {
        QMap<int, double> g;
        for (int p = 1; p <= 3; ++p)
            g[p] = a.giacenza(p);
        return g;
    }

    void esegui()
    {
        // Shares out of 100: 25 receipts, 20 issues, 20 edits, 7 deletions, 18 adjustments, 10
        // failing saves.
        const quint32 s = caso.bounded(100);
        if (s < 25)
            nuovoDocumento(true);
        else if (s < 45)
            nuovoDocumento(false);
        else if (s < 65)
            modificaDocumento();
        else if (s < 72)
            elimina();
        else if (s < 90)
            rettifica();
        else
            guasto();
    }
};

} // namespace

class TestProprietaGiacenze : public QObject {
    Q_OBJECT
private slots:
    void giacenzeSempreInPasso();
};

void TestProprietaGiacenze::giacenzeSempreInPasso()
{
    AmbienteMagazzino a;
    // Durability is not what is tested here: commits need not reach the disk.
    a.sql("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY");
    QList<quint32> semi;
    const QByteArray fisso = qgetenv("MESTOLIX_SEME");
    if (!fisso.isEmpty()) {
        semi << fisso.toUInt();
    } else {
        // The constant start gives the same 200 seeds in each run, so a failure comes back without
        // the variable being set.
        QRandomGenerator origine(20240615);
        for (int i = 0; i < kSequenze; ++i)
            semi << origine.generate();
    }
    for (const quint32 seme : semi) {
        // Each sequence starts with no movements and stock 0, which agree with each other. With
        // rows left from the sequence before, a seed replayed alone would not meet the same state.
        a.sql("DELETE FROM Movimenti; DELETE FROM Carico; DELETE FROM Rettifica; DELETE FROM RettificaMov;"
              "UPDATE Prodotti_Ext SET ext_Giacenza = 0");
        QRandomGenerator caso(seme);
        Passo p{caso, a};
        for (int n = 1; n <= kPassi; ++n) {
            a.azzera();
            p.esegui();
            const QByteArray dove = QStringLiteral("seed %1, step %2 (%3)").arg(seme).arg(n).arg(p.descrizione).toUtf8();
            // A QCOMPARE that fails inside guasto() leaves only that method, so the failure has to
            // be asked for here; the same goes for verificaGiacenze below.
            if (QTest::currentTestFailed()) {
                qWarning("%s", dove.constData());
                return;
            }
            QVERIFY2(G().WS.TransactionLevel() == 0, dove.constData());
            // No failure but the injected ones.
            for (const supporto::BoxVisto& b : a.boxes)
                QVERIFY2(!b.testo.startsWith(QStringLiteral("E222")) || b.testo.contains(QStringLiteral("guasto")),
                         (dove + ": " + b.testo.toUtf8()).constData());
            a.verificaGiacenze();
            if (QTest::currentTestFailed()) {
                qWarning("%s", dove.constData());
                return;
            }
            // The rebuild writes the stock, so it is read before and after. The tolerance of 5e-4
            // is half the smallest quantity step: it lets rounding noise through but not a
            // difference of 0.001.
            const QMap<int, double> prima = p.giacenze();
            QVERIFY2(RicalcolaGiacenze(), dove.constData());
            const QMap<int, double> dopo = p.giacenze();
            for (int k = 1; k <= 3; ++k)
                QVERIFY2(std::abs(prima[k] - dopo[k]) < 5e-4,
                         (dove + QStringLiteral(": product %1 stock %2, rebuilt %3").arg(k).arg(prima[k]).arg(dopo[k]).toUtf8())
                             .constData());
        }
    }
}

QTEST_MAIN(TestProprietaGiacenze)
#include "tst_proprietagiacenze.moc"
