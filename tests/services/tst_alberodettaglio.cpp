// The tree-plus-detail rule: where pending edits go when the user leaves a
// record, and what a refused save keeps.
#include "services/AlberoDettaglio.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/RegistroBox.h"

#include <QSignalSpy>
#include <QTest>

using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

// A window's stand-in: a card holding one record, edits pending or not, and a
// save that stores into the loaded record or refuses.
struct Scheda {
    bool modifiche = false;
    bool salvaRiesce = true;
    bool salvaLancia = false;
    QStringList salvati;           // the records each save stored into
    QString caricato;
};

// A real KeyedTree and the controller under test, wired to a Scheda. The member order matters:
// controllo is built with the address of albero, so the tree must be declared first, and it is
// destroyed last-in-first-out, so the controller goes before the tree and card it refers to.
struct Banco {
    KeyedTree albero;
    Scheda scheda;
    AlberoDettaglio controllo;

    // The two callbacks are the controller's view of the card: whether edits are pending, and a
    // save that answers true when stored, false when refused, or throws. They read scheda through
    // this when called, so a test may set the flags after building the Banco.
    Banco()
        : controllo(&albero, {[this] { return scheda.modifiche; },
                              [this] {
                                  // Checked before salvaRiesce, so a throwing save wins even when
                                  // that flag is true. It leaves before salvati and modifiche are
                                  // touched, and the edits stay pending.
                                  if (scheda.salvaLancia)
                                      throw std::runtime_error("disk full");
                                  if (!scheda.salvaRiesce)
                                      return false;
                                  // Logs the record loaded at the moment of the save. If the
                                  // controller loaded P2 before saving, the log would read P2
                                  // where the tests expect P1.
                                  scheda.salvati << scheda.caricato;
                                  scheda.modifiche = false;
                                  return true;
                              }})
    {
        // Builds Radice > T1 > P1, P2. Parents are added first because the later calls name them
        // by key.
        albero.Add(QString(), KeyedTree::Last, QStringLiteral("Radice"), QStringLiteral("Nuovo"));
        albero.Add(QStringLiteral("Radice"), KeyedTree::Child, QStringLiteral("T1"), QStringLiteral("Tipo"));
        albero.Add(QStringLiteral("T1"), KeyedTree::Child, QStringLiteral("P1"), QStringLiteral("Uno"));
        albero.Add(QStringLiteral("T1"), KeyedTree::Child, QStringLiteral("P2"), QStringLiteral("Due"));
        // Plays the window's part: loads the chosen node into the card, then reports it back, so
        // the controller's loaded key stays in step with caricato.
        QObject::connect(&controllo, &AlberoDettaglio::nodoScelto, &controllo,
                         [this](const TreeNode& n) {
                             scheda.caricato = n.Key();
                             controllo.impostaNodoCaricato(n.Key());
                         });
        // Tests start from P1 loaded with no edits pending, which is why P1 is the record an
        // unmoved card still shows.
        carica(QStringLiteral("P1"));
    }
    void carica(const QString& chiave)
    {
        // Selection, card and controller must all end on the same key; leaving one out would start
        // a test from a state where they disagree.
        controllo.selezionaSenzaEventi(chiave);
        scheda.caricato = chiave;
        controllo.impostaNodoCaricato(chiave);
    }
    // What a mouse click does: the tree selects first, then raises NodeClick.
    void clicca(const QString& chiave)
    {
        // The selection is already on the new node when NodeClick arrives. When the save is
        // refused, the controller therefore has to move the tree back to the loaded record, not
        // merely skip the load.
        const TreeNode n = albero.Node(chiave);
        albero.setSelectedItem(n);
        emit albero.NodeClick(n);
    }
};

} // namespace

// Table-driven tests: a slot runs once per row of its _data partner and builds a new Banco, so
// tree and card state does not carry over. The globals behind G() do, and are set up in
// initTestCase and init.
class TestAlberoDettaglio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The closing question's two entries.
        G().TestiMessaggi = QStringList(20);
        G().TestiMessaggi[15] = QStringLiteral("I dati sono stati modificati.");
        G().TestiMessaggi[16] = QStringLiteral("Salvare le modifiche?");
    }
    // Runs before each row too. A failed check in chiusura returns before its own reset, and the
    // flag would otherwise leak into the next row.
    void init() { G().UscitaInCorso = false; }

    void clickSuAltroRecord_data()
    {
        QTest::addColumn<bool>("modifiche");
        QTest::addColumn<bool>("salvaRiesce");
        QTest::addColumn<bool>("salvaLancia");
        QTest::addColumn<QString>("caricatoDopo");
        QTest::addColumn<QStringList>("salvati");
        QTest::addColumn<bool>("modificheDopo");
        QTest::addColumn<int>("box");

        QTest::newRow("senza modifiche") << false << true << false << "P2" << QStringList{} << false << 0;
        QTest::newRow("modifiche salvate nel record caricato")
            << true << true << false << "P2" << QStringList{"P1"} << false << 0;
        // The save returns false: the card stays on P1 with its edits, and the controller shows no
        // box of its own.
        QTest::newRow("salvataggio rifiutato: resta con le modifiche")
            << true << false << false << "P1" << QStringList{} << true << 0;
        // salvaRiesce is true here, so the exception alone keeps the card on P1; unlike a refusal,
        // it is reported in one box.
        QTest::newRow("salvataggio fallito: box, resta")
            << true << true << true << "P1" << QStringList{} << true << 1;
    }
    void clickSuAltroRecord()
    {
        QFETCH(bool, modifiche);
        QFETCH(bool, salvaRiesce);
        QFETCH(bool, salvaLancia);
        supporto::RegistroBox box;
        Banco b;
        b.scheda.modifiche = modifiche;
        b.scheda.salvaRiesce = salvaRiesce;
        b.scheda.salvaLancia = salvaLancia;

        b.clicca(QStringLiteral("P2"));

        QTEST(b.scheda.caricato, "caricatoDopo");
        QTEST(b.scheda.salvati, "salvati");
        QTEST(b.scheda.modifiche, "modificheDopo");
        // The cast matches the column, declared as int; QTEST needs the same type on both sides.
        QTEST(int(box.boxes.size()), "box");
        // The tree shows the record the card holds.
        QCOMPARE(b.albero.SelectedItem().Key(), b.scheda.caricato);
    }

    // A keyboard move or an open by id leaves the mouse nowhere near the
    // loaded node: the edits still go to the record shown.
    void salvaNelRecordMostratoNonNelNodoPremuto()
    {
        supporto::RegistroBox box;
        Banco b;
        // No NodeClick is emitted, so a controller that remembered the last clicked node could not
        // log P2 below.
        b.carica(QStringLiteral("P2"));          // opened by id, no mouse press
        b.scheda.modifiche = true;
        QVERIFY(b.controllo.lasciaRecord());
        QCOMPARE(b.scheda.salvati, QStringList{"P2"});
    }

    void espansioneNonRicaricaSopraLeModifiche_data()
    {
        QTest::addColumn<bool>("modifiche");
        QTest::addColumn<bool>("ricaricabile");
        QTest::newRow("senza modifiche") << false << true;
        QTest::newRow("con modifiche") << true << false;
    }
    void espansioneNonRicaricaSopraLeModifiche()
    {
        QFETCH(bool, modifiche);
        Banco b;
        b.scheda.modifiche = modifiche;
        {
            // T1 is collapsed first so that the expansion under test is a real change. The block
            // ends the silence before that expansion.
            auto zitto = b.controllo.silenzio();
            b.albero.Node(QStringLiteral("T1")).setExpanded(false);
        }
        QSignalSpy spia(&b.controllo, &AlberoDettaglio::nodoEspanso);
        b.albero.Node(QStringLiteral("T1")).setExpanded(true);
        QCOMPARE(spia.size(), 1);
        // The third signal argument tells the window whether it may reload: true without edits,
        // false with them.
        QTEST(spia.at(0).at(2).toBool(), "ricaricabile");
        QCOMPARE(b.scheda.modifiche, modifiche);   // nothing saved, nothing dropped
    }

    void ilCodiceDellaFinestraNonSollevaEventi()
    {
        Banco b;
        QSignalSpy scelto(&b.controllo, &AlberoDettaglio::nodoScelto);
        QSignalSpy espanso(&b.controllo, &AlberoDettaglio::nodoEspanso);
        {
            // The guard needs a name: a discarded temporary would be destroyed at once and the
            // events below would get through.
            auto zitto = b.controllo.silenzio();
            b.albero.Node(QStringLiteral("T1")).setExpanded(false);
            b.albero.Node(QStringLiteral("T1")).setExpanded(true);
            b.albero.Node(QStringLiteral("T1")).setExpanded(false);
            emit b.albero.NodeClick(b.albero.Node(QStringLiteral("P2")));
        }
        QCOMPARE(scelto.size(), 0);
        QCOMPARE(espanso.size(), 0);
        // The silenced block left T1 collapsed, so this is a change again, and its one event shows
        // that the silence ended with the guard.
        b.albero.Node(QStringLiteral("T1")).setExpanded(true);
        QCOMPARE(espanso.size(), 1);
    }

    void chiusura_data()
    {
        QTest::addColumn<bool>("modifiche");
        QTest::addColumn<bool>("uscita");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("salvaRiesce");
        QTest::addColumn<bool>("chiude");
        QTest::addColumn<int>("domande");
        QTest::addColumn<QStringList>("salvati");

        QTest::newRow("niente in sospeso") << false << false << 0 << true << true << 0 << QStringList{};
        // Edits are pending, yet while the program exits the window may close with no question and
        // no save.
        QTest::newRow("uscita del programma: nessuna domanda")
            << true << true << 0 << true << true << 0 << QStringList{};
        QTest::newRow("Sì, salvato") << true << false << vbYes << true << true << 1 << QStringList{"P1"};
        QTest::newRow("Sì, salvataggio rifiutato: resta aperta")
            << true << false << vbYes << false << false << 1 << QStringList{};
        QTest::newRow("No: chiude senza salvare") << true << false << vbNo << true << true << 1 << QStringList{};
        // salvaRiesce is true, so the window stays open because of the answer, not because of a
        // failed save.
        QTest::newRow("Annulla: resta aperta") << true << false << vbCancel << true << false << 1 << QStringList{};
    }
    void chiusura()
    {
        QFETCH(bool, modifiche);
        QFETCH(bool, uscita);
        QFETCH(int, risposta);
        QFETCH(bool, salvaRiesce);
        supporto::RegistroBox box;
        // Queued before the question can come up; rows expecting no question leave it unused.
        box.risposte << risposta;
        Banco b;
        b.scheda.modifiche = modifiche;
        b.scheda.salvaRiesce = salvaRiesce;
        G().UscitaInCorso = uscita;

        // Called once, since a second call could ask again and upset the count of boxes.
        QTEST(b.controllo.puoChiudere(), "chiude");
        QTEST(int(box.boxes.size()), "domande");
        if (!box.boxes.isEmpty())
            QVERIFY(box.boxCon(QStringLiteral("Salvare le modifiche?")));
        QTEST(b.scheda.salvati, "salvati");
        G().UscitaInCorso = false;
    }

    // An open by id from outside the tree (search results, a context
    // menu): pending edits go first, and the answer says whether the card
    // now holds that record.
    void aperturaDaFuori_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<bool>("modifiche");
        QTest::addColumn<bool>("salvaRiesce");
        QTest::addColumn<bool>("caricaPrende");
        QTest::addColumn<bool>("aperto");
        QTest::addColumn<QString>("caricatoDopo");
        QTest::addColumn<QStringList>("salvati");
        QTest::addColumn<QStringList>("caricati");   // what the window was asked to load

        QTest::newRow("senza modifiche")
            << "P2" << false << true << true << true << "P2" << QStringList{} << QStringList{"P2"};
        QTest::newRow("modifiche salvate nel record caricato")
            << "P2" << true << true << true << true << "P2" << QStringList{"P1"} << QStringList{"P2"};
        QTest::newRow("salvataggio rifiutato: resta con le modifiche")
            << "P2" << true << false << true << false << "P1" << QStringList{} << QStringList{};
        // The edits are pending and could be saved, but salvati stays empty: a missing node ends
        // the open before the save, and the loader is not called.
        QTest::newRow("nessun nodo con quella chiave")
            << "P9" << true << true << true << false << "P1" << QStringList{} << QStringList{};
        // The loader is called with P2 but loads nothing, so the answer must be false: it depends
        // on what the card holds afterwards, not on the call having been made.
        QTest::newRow("il caricamento non prende")
            << "P2" << false << true << false << false << "P1" << QStringList{} << QStringList{"P2"};
    }
    void aperturaDaFuori()
    {
        QFETCH(QString, chiave);
        QFETCH(bool, modifiche);
        QFETCH(bool, salvaRiesce);
        QFETCH(bool, caricaPrende);
        supporto::RegistroBox box;
        Banco b;
        b.scheda.modifiche = modifiche;
        b.scheda.salvaRiesce = salvaRiesce;
        QStringList caricati;

        const bool aperto = b.controllo.apri(b.albero.FindNode(chiave), [&](const TreeNode& n) {
            caricati << n.Key();
            // carica also reports the key to the controller, which is how a load that took differs
            // from one that did not.
            if (caricaPrende)
                b.carica(n.Key());
        });

        QTEST(aperto, "aperto");
        QTEST(b.scheda.caricato, "caricatoDopo");
        QTEST(b.scheda.salvati, "salvati");
        QTEST(caricati, "caricati");
    }

    // After a delete the tree moves to the node before the one removed,
    // else the one after it, else its parent.
    void nodoVicino_data()
    {
        QTest::addColumn<QString>("tolto");
        QTest::addColumn<QString>("vicino");
        // The children are P1, P3, P2 in order; P1 has nothing before it, so the choice falls to
        // P3.
        QTest::newRow("il primo di più fratelli: il seguente") << "P1" << "P3";
        QTest::newRow("l'ultimo di più fratelli: il precedente") << "P2" << "P3";
        QTest::newRow("in mezzo: il precedente") << "P3" << "P1";
        QTest::newRow("figlio unico: il padre") << "T1" << "Radice";
        // With no sibling and no parent the result is a null node, which the test turns into an
        // empty key.
        QTest::newRow("unico in cima: nessuno") << "Radice" << "";
    }
    void nodoVicino()
    {
        QFETCH(QString, tolto);
        Banco b;
        // P3 goes between P1 and P2.
        b.albero.Add(QStringLiteral("P2"), KeyedTree::Previous, QStringLiteral("P3"), QStringLiteral("Tre"));
        // Confirms the order the rows rely on before testing the neighbour itself.
        QCOMPARE(b.albero.Node(QStringLiteral("P3")).Previous().Key(), QStringLiteral("P1"));
        // The node is still in the tree here, as its siblings and parent are read from its
        // position.
        const TreeNode v = NodoVicino(b.albero.Node(tolto));
        QTEST(v ? v.Key() : QString(), "vicino");
    }
};

QTEST_MAIN(TestAlberoDettaglio)
#include "tst_alberodettaglio.moc"
