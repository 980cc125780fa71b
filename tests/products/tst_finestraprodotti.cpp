// The product window offscreen: its tree, the card it loads and every path
// of the tree-plus-detail rule: a save goes to the product the card shows,
// a refused save keeps it, opening or closing a node keeps the edits, Yes
// on closing keeps the window open when the save fails, opening by id and
// New handle pending edits first.
#include "ArchivioProdottiProva.h"
#include "services/CasellaNumero.h"
#include "support/Attese.h"

#include "products/Prodotti.h"
#include "services/AlberoDettaglio.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <limits>

using namespace products;
using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

struct Banco {
    ArchivioProdotti arc;
    BoxRegistrati box;
    qint64 a = 0, b = 0, c = 0, bevanda = 0, base = 0;
    std::unique_ptr<Prodotti> w;

    Banco()
    {
        a = arc.prodottoCompleto(QStringLiteral("Agnello"), 12.5, 4);
        b = arc.prodottoCompleto(QStringLiteral("Bresaola"), 20);
        c = arc.prodottoCompleto(QStringLiteral("Cotechino"), 8);
        bevanda = arc.prodotto({{"Descrizione", "Barolo"}, {"Prezzo", 15}, {"Id_Tipo", "140"}, {"Id_SottoTipo", "010"},
                                {"Id_UnitaMisuraAcq", "020"}, {"Id_UnitaMisura", "020"}});
        base = arc.prodottoDi(arc.ricetta({}, {}, QStringLiteral("200")), {{"Descrizione", "Fondo bruno"}, {"Id_SottoTipo", "010"}});
        w = std::make_unique<Prodotti>();
        w->resize(900, 600);
        w->show();
    }
    KeyedTree* albero() { return w->findChild<KeyedTree*>(QStringLiteral("TreeView1")); }
    QLineEdit* txt(int i) { return w->findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i)); }
    QPushButton* bottone(const char* n) { return w->findChild<QPushButton*>(QLatin1String(n)); }
    bool applica() { return bottone("cmdApplica")->isEnabled(); }
    // Only the frame of the tab shown is enabled.
    void scheda(int n) { w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(n); }
    // What a click does: the tree selects, then raises NodeClick.
    void clicca(const QString& chiave)
    {
        const TreeNode n = albero()->Node(chiave);
        albero()->setSelectedItem(n);
        emit albero()->NodeClick(n);
    }
    void clicca(qint64 id) { clicca(QStringLiteral("P%1").arg(id)); }
    // An edit typed into a box.
    void scrivi(int i, const QString& testo)
    {
        txt(i)->setText(testo);
    }
    double prezzo(qint64 id) { return arc.campoProdotto("Prezzo", id); }
    QString selezionato() { return albero()->SelectedItem() ? albero()->SelectedItem().Key() : QString(); }
};

} // namespace

class TestFinestraProdotti : public QObject {
    Q_OBJECT
private slots:
    void init() { G().UscitaInCorso = false; G().ModalitaCopia = false; }

    void treeKeys()
    {
        Banco t;
        KeyedTree* a = t.albero();
        QVERIFY(a->Exists(QStringLiteral("Radice")));
        QCOMPARE(a->Node(QStringLiteral("Radice")).Text(), QStringLiteral("Nuovo Prodotto"));
        QVERIFY(a->Exists(QStringLiteral("P000010")));
        QVERIFY(a->Exists(QStringLiteral("P000010SP000010")));
        QVERIFY(a->Exists(QStringLiteral("P000140SP000010")));   // same subtype code, other type
        const TreeNode n = a->Node(QStringLiteral("P%1").arg(t.a));
        QCOMPARE(n.Tag(), QString::number(t.a));
        QCOMPARE(n.Parent().Key(), QStringLiteral("P000010SP000010"));
        QCOMPARE(n.Parent().Text(), QStringLiteral("Bovino"));
        QCOMPARE(n.Parent().Parent().Text(), QStringLiteral("Carni"));
        QVERIFY(!a->Exists(QStringLiteral("P%1").arg(t.base)));     // base-recipe products stay out
        // The type filter rebuilds the tree with that type only.
        auto* filtro = t.w->findChild<widgets::CodedCombo*>(QStringLiteral("Combo1"));
        filtro->setListIndex(CercaCodiceLista(filtro, QStringLiteral("140")));
        QVERIFY(a->Exists(QStringLiteral("P%1").arg(t.bevanda)));
        QVERIFY(!a->Exists(QStringLiteral("P%1").arg(t.a)));
        filtro->setListIndex(CercaCodiceLista(filtro, QStringLiteral("300")));
        QCOMPARE(a->Count(), 1);
    }

    // Imported or older rows without a subtype or a type (or with a code
    // that is no number) get a node of their own; every other product
    // stays where it was and each of them opens on a click.
    void rowsWithoutKeysKeepTheTree()
    {
        ArchivioProdotti arc;
        BoxRegistrati box;
        const qint64 a = arc.prodottoCompleto(QStringLiteral("Agnello"), 12.5);
        const qint64 senzaSotto = arc.prodotto({{"Descrizione", "Uova sfuse"}, {"Id_Tipo", "010"},
                                                {"Id_SottoTipo", QVariant()}, {"Id_UnitaMisuraAcq", "040"}});
        const qint64 senzaTipo = arc.prodotto({{"Descrizione", "Sale grosso"}, {"Id_Tipo", QVariant()},
                                               {"Id_SottoTipo", QVariant()}});
        const qint64 lettere = arc.prodotto({{"Descrizione", "Pepe rosa"}, {"Id_Tipo", "020"},
                                             {"Id_SottoTipo", "X1"}});
        const qint64 z = arc.prodotto({{"Descrizione", "Zucchine"}, {"Id_Tipo", "020"}, {"Id_SottoTipo", "010"}});
        Prodotti w;
        w.show();
        KeyedTree* t = w.findChild<KeyedTree*>(QStringLiteral("TreeView1"));
        QCOMPARE(box.conta(), 0);
        for (qint64 id : {a, senzaSotto, senzaTipo, lettere, z})
            QVERIFY2(t->Exists(QStringLiteral("P%1").arg(id)), qPrintable(QString::number(id)));
        QCOMPARE(t->Node(QStringLiteral("P%1").arg(a)).Parent().Text(), QStringLiteral("Bovino"));
        QCOMPARE(t->Node(QStringLiteral("P%1").arg(z)).Parent().Text(), QStringLiteral("Foglia"));
        const TreeNode gruppo = t->Node(QStringLiteral("P%1").arg(senzaSotto)).Parent();
        QCOMPARE(gruppo.Text(), QStringLiteral("(non classificati)"));
        QCOMPARE(gruppo.Parent().Text(), QStringLiteral("Carni"));
        QCOMPARE(t->Node(QStringLiteral("P%1").arg(lettere)).Parent().Parent().Text(), QStringLiteral("Verdure"));
        QCOMPARE(t->Node(QStringLiteral("P%1").arg(senzaTipo)).Parent().Parent().Text(),
                 QStringLiteral("(non classificati)"));
        // A click on the row opens its card.
        const TreeNode n = t->Node(QStringLiteral("P%1").arg(senzaSotto));
        t->setSelectedItem(n);
        emit t->NodeClick(n);
        QCOMPARE(w.ModoScheda(), QStringLiteral("~UPD~"));
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(kDescrizione))->text(),
                 QStringLiteral("Uova sfuse"));
    }

    void clickLoadsCard()
    {
        Banco t;
        t.clicca(t.a);
        QCOMPARE(t.w->ModoScheda(), QStringLiteral("~UPD~"));
        QCOMPARE(t.txt(kDescrizione)->text(), QStringLiteral("Agnello"));
        QCOMPARE(t.txt(kPrezzo)->text(), QStringLiteral("12,500"));
        QCOMPARE(t.txt(kGiacenza)->text(), QStringLiteral("4,000"));
        QVERIFY(!t.applica());
        t.scheda(1);
        QVERIFY(t.bottone("Command2")->isEnabled());
        t.clicca(QStringLiteral("P000010"));
        QCOMPARE(t.w->ModoScheda(), QString());
        QCOMPARE(t.txt(kDescrizione)->text(), QString());
        t.clicca(QStringLiteral("Radice"));
        QCOMPARE(t.w->ModoScheda(), QStringLiteral("~INS~"));
        QVERIFY(!t.bottone("Command2")->isEnabled());    // no stored product to recompute
    }

    // The save goes to the product on the card, however the selection moved.
    void saveGoesToLoadedProduct()
    {
        Banco t;
        t.clicca(t.a);
        t.scrivi(kPrezzo, QStringLiteral("13"));
        QVERIFY(t.applica());
        // A keyboard move or code selects another node without a click.
        t.albero()->setSelectedItem(t.albero()->Node(QStringLiteral("P%1").arg(t.c)));
        t.clicca(t.b);
        QCOMPARE(t.prezzo(t.a), 13.0);
        QCOMPARE(t.prezzo(t.c), 8.0);
        QCOMPARE(t.prezzo(t.b), 20.0);
        QCOMPARE(t.txt(kDescrizione)->text(), QStringLiteral("Bresaola"));
        QVERIFY(!t.applica());
    }

    void refusedSaveKeepsProduct()
    {
        Banco t;
        t.clicca(t.a);
        t.scrivi(kDescrizione, QStringLiteral("  "));
        t.scrivi(kPrezzo, QStringLiteral("99"));
        t.clicca(t.b);
        QCOMPARE(t.box.conta(), 1);
        QVERIFY(t.box.testo().contains(QStringLiteral("M327")));
        QCOMPARE(t.txt(kPrezzo)->text(), QStringLiteral("99"));     // the edits stay
        QVERIFY(t.applica());
        QCOMPARE(t.w->IdCaricato(), QString::number(t.a));
        QCOMPARE(t.selezionato(), QStringLiteral("P%1").arg(t.a));
        QCOMPARE(t.prezzo(t.a), 12.5);
    }

    // A filter change whose save is refused keeps the record, its edits,
    // the tree and the filter that goes with it.
    void refusedFilterChangePutsFilterBack()
    {
        Banco t;
        t.clicca(t.a);
        t.scrivi(kDescrizione, QStringLiteral("  "));
        auto* filtro = t.w->findChild<widgets::CodedCombo*>(QStringLiteral("Combo1"));
        const int prima = filtro->ListIndex();
        filtro->setListIndex(CercaCodiceLista(filtro, QStringLiteral("140")));
        QCOMPARE(t.box.conta(), 1);
        QVERIFY(t.box.testo().contains(QStringLiteral("M327")));
        QCOMPARE(filtro->ListIndex(), prima);
        QVERIFY(t.albero()->Exists(QStringLiteral("P%1").arg(t.a)));
        QCOMPARE(t.w->IdCaricato(), QString::number(t.a));
        QVERIFY(t.applica());
    }

    void openingNodesKeepsEdits_data()
    {
        QTest::addColumn<bool>("espandi");
        QTest::newRow("collapse") << false;
        QTest::newRow("expand") << true;
    }
    void openingNodesKeepsEdits()
    {
        QFETCH(bool, espandi);
        Banco t;
        t.clicca(t.a);
        t.scrivi(kPrezzo, QStringLiteral("14"));
        TreeNode tipo = t.albero()->Node(QStringLiteral("P000140"));
        tipo.setExpanded(!espandi);      // raised like a user's click
        tipo.setExpanded(espandi);
        QCOMPARE(t.txt(kPrezzo)->text(), QStringLiteral("14"));
        QCOMPARE(t.txt(kDescrizione)->text(), QStringLiteral("Agnello"));
        QVERIFY(t.applica());
        QVERIFY(t.w->cmdApplica_Click());
        QCOMPARE(t.prezzo(t.a), 14.0);
    }

    void closingYesWithFailingSaveStaysOpen()
    {
        Banco t;
        t.clicca(t.a);
        t.scrivi(kDescrizione, QString());
        t.box.risposte << vbYes;
        QVERIFY(!t.w->close());
        QVERIFY(t.w->isVisible());
        QVERIFY(t.applica());
        // No drops the edits and closes.
        t.box.risposte << vbNo;
        QVERIFY(t.w->close());
        QCOMPARE(t.arc.valore(QStringLiteral("Prodotti"), QStringLiteral("Descrizione"), t.a).toString(),
                 QStringLiteral("Agnello"));
    }

    void openByIdAndNewSaveFirst()
    {
        Banco t;
        t.clicca(t.a);
        t.scrivi(kPrezzo, QStringLiteral("15"));
        t.w->ApriProdotto(QString::number(t.c));
        QCOMPARE(t.prezzo(t.a), 15.0);
        QCOMPARE(t.txt(kDescrizione)->text(), QStringLiteral("Cotechino"));
        QCOMPARE(t.selezionato(), QStringLiteral("P%1").arg(t.c));
        t.scrivi(kPrezzo, QStringLiteral("9"));
        t.w->Nuovo();
        QCOMPARE(t.prezzo(t.c), 9.0);
        QCOMPARE(t.w->ModoScheda(), QStringLiteral("~INS~"));
        // A refused save keeps the product instead of opening another.
        t.clicca(t.b);
        t.scrivi(kPrezzo, QString());
        t.w->ApriProdotto(QString::number(t.a));
        QCOMPARE(t.w->IdCaricato(), QString::number(t.b));
        QVERIFY(t.applica());
        t.w->Nuovo();
        QCOMPARE(t.w->ModoScheda(), QStringLiteral("~UPD~"));
        // A product without a node (the base-recipe type) is not opened.
        t.w->cmdAnnulla_Click();
        t.w->ApriProdotto(QString::number(t.base));
        QCOMPARE(t.w->IdCaricato(), QString::number(t.b));
    }

    void newProductJoinsTree()
    {
        Banco t;
        QVERIFY(!t.albero()->Exists(QStringLiteral("P000020")));
        t.clicca(QStringLiteral("Radice"));
        auto* tipo = t.w->findChild<widgets::CodedCombo*>(QStringLiteral("cboTipo"));
        auto* sotto = t.w->findChild<widgets::CodedCombo*>(QStringLiteral("cboStipo"));
        // The root is the current classification node: nothing is preset.
        QCOMPARE(tipo->ListIndex(), -1);
        t.scrivi(kDescrizione, QStringLiteral("Lattuga"));
        t.scrivi(kPrezzo, QStringLiteral("2"));
        tipo->setListIndex(CercaCodiceLista(tipo, QStringLiteral("020")));
        sotto->setListIndex(CercaCodiceLista(sotto, QStringLiteral("010")));
        for (const char* n : {"cboUmAcq", "cboUM"}) {
            auto* c = t.w->findChild<widgets::CodedCombo*>(QLatin1String(n));
            c->setListIndex(CercaCodiceLista(c, QStringLiteral("010")));
        }
        QVERIFY(t.w->cmdApplica_Click());
        const QString id = t.w->IdCaricato();
        QVERIFY(!id.isEmpty());
        QCOMPARE(t.w->ModoScheda(), QStringLiteral("~UPD~"));
        QCOMPARE(t.selezionato(), QStringLiteral("P") + id);
        QCOMPARE(t.albero()->Node(QStringLiteral("P") + id).Parent().Key(), QStringLiteral("P000020SP000010"));
        QVERIFY(!t.applica());
        QVERIFY(!t.bottone("cmdAnnulla")->isEnabled());
    }

    void groupChangeMovesNode()
    {
        Banco t;
        t.clicca(t.a);
        auto* sotto = t.w->findChild<widgets::CodedCombo*>(QStringLiteral("cboStipo"));
        sotto->setListIndex(CercaCodiceLista(sotto, QStringLiteral("020")));
        t.scrivi(kDescrizione, QStringLiteral("Agnello da latte"));
        QVERIFY(t.w->cmdApplica_Click());
        const TreeNode n = t.albero()->Node(QStringLiteral("P%1").arg(t.a));
        QCOMPARE(n.Parent().Key(), QStringLiteral("P000010SP000020"));
        QCOMPARE(n.Text(), QStringLiteral("Agnello da latte"));
        QCOMPARE(t.selezionato(), n.Key());
        QVERIFY(t.albero()->Exists(QStringLiteral("P000010SP000010")));   // the old group stays
    }

    void copyKeepsOriginalOnCard()
    {
        Banco t;
        t.clicca(t.a);
        G().ModalitaCopia = true;
        QVERIFY(t.w->SaveProdotto());
        G().ModalitaCopia = false;
        QCOMPARE(t.w->IdCaricato(), QString::number(t.a));
        QCOMPARE(t.txt(kDescrizione)->text(), QStringLiteral("Agnello"));
        bool trovato = false;
        for (const TreeNode& n : t.albero()->Nodes())
            trovato |= n.Text() == QLatin1String("Copia di Agnello");
        QVERIFY(trovato);
    }

    void deleteSelectsPrevious()
    {
        Banco t;
        t.clicca(t.c);
        t.box.risposte << vbYes;
        t.w->Delete();
        QVERIFY(!t.albero()->Exists(QStringLiteral("P%1").arg(t.c)));
        QCOMPARE(t.selezionato(), QStringLiteral("P%1").arg(t.b));
        QCOMPARE(t.txt(kDescrizione)->text(), QStringLiteral("Bresaola"));
        QCOMPARE(t.arc.conta(QStringLiteral("SELECT Count(*) FROM Prodotti WHERE Id_Prodotto = %1").arg(t.c)), 0);
    }

    // Looking at a movement leaves a pending price edit as it is.
    void movementClickKeepsApplica()
    {
        Banco t;
        t.arc.movimento(t.a, 4, {{"M_Id_Carico", 2}});
        t.arc.movimento(t.a, 1);
        t.clicca(t.a);
        t.scheda(2);
        auto* lista = t.w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
        QCOMPARE(lista->Count(), 2);
        QCOMPARE(lista->Item(1).SubItem(11), QStringLiteral("CAR"));
        t.scrivi(kPrezzo, QStringLiteral("16"));
        for (int riga : {1, 2}) {
            lista->setSelectedItem(lista->Item(riga));
            emit lista->ItemClick(lista->Item(riga));
            QVERIFY(t.applica());
        }
        QCOMPARE(t.txt(kQuantita)->text(), QStringLiteral("1,000"));
        QVERIFY(t.bottone("cmdModificaT")->isEnabled());
        QVERIFY(t.w->cmdApplica_Click());
        QCOMPARE(t.prezzo(t.a), 16.0);
    }

    // A movement changed, removed or given up closes the line: its boxes
    // emptied, its buttons off, the focus back on the supplier; a change or
    // a removal leaves the product's edits pending, giving up does not.
    void movementButtonsCloseTheLine_data()
    {
        QTest::addColumn<QString>("bottone");
        QTest::addColumn<bool>("inSospeso");
        QTest::addColumn<int>("righe");
        QTest::newRow("Modifica") << "cmdModificaT" << true << 2;
        QTest::newRow("Elimina") << "cmdEliminaT" << true << 1;
        QTest::newRow("Annulla") << "cmdAnnullaT" << false << 2;
    }
    void movementButtonsCloseTheLine()
    {
        QFETCH(QString, bottone);
        Banco t;
        t.arc.movimento(t.a, 4);
        t.arc.movimento(t.a, 1);
        t.clicca(t.a);
        t.scheda(2);
        auto* lista = t.w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
        QCOMPARE(lista->Count(), 2);
        lista->setSelectedItem(lista->Item(1));
        emit lista->ItemClick(lista->Item(1));
        t.scrivi(kQuantita, QStringLiteral("3"));
        QVERIFY(!t.applica());
        QPushButton* premuto = t.bottone(bottone.toLatin1().constData());
        QVERIFY(premuto->isEnabled());

        QTest::mouseClick(premuto, Qt::LeftButton);

        QTEST(t.applica(), "inSospeso");
        QTEST(lista->Count(), "righe");
        QVERIFY(t.txt(kQuantita)->text().isEmpty());
        for (const char* n : {"cmdAggiungiT", "cmdAnnullaT", "cmdModificaT", "cmdEliminaT"})
            QVERIFY2(!t.bottone(n)->isEnabled(), n);
        QCOMPARE(t.w->focusWidget(), t.w->findChild<QWidget*>(QStringLiteral("cboFornitore")));
    }

    void stockResetAndMovementEntry()
    {
        Banco t;
        // the reset's question (asked as 477) reads its text from entry 966
        while (G().TestiMessaggi.size() <= 966)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[966] = QStringLiteral("M966");
        t.arc.movimento(t.a, 4);
        t.clicca(t.a);
        t.scheda(2);
        // Aggiungi without a supplier anywhere: message 2 with entry 68.
        t.scrivi(kDataAcquisto, QStringLiteral("01/03/2024"));
        t.scrivi(kQuantita, QStringLiteral("2"));
        t.scrivi(kCostoTotale, QStringLiteral("5"));
        QVERIFY(t.bottone("cmdAggiungiT")->isEnabled());
        QTest::mouseClick(t.bottone("cmdAggiungiT"), Qt::LeftButton);
        QCOMPARE(t.box.testo(), QStringLiteral("M2\nM622"));
        auto* fornitore = t.w->findChild<widgets::CodedCombo*>(QStringLiteral("cboFornitore"));
        fornitore->setListIndex(CercaCodiceLista(fornitore, QStringLiteral("9")));
        t.scrivi(kDataAcquisto, QStringLiteral("01/03/2024"));
        t.scrivi(kQuantita, QStringLiteral("2"));
        t.scrivi(kCostoTotale, QStringLiteral("5"));
        QTest::mouseClick(t.bottone("cmdAggiungiT"), Qt::LeftButton);
        auto* lista = t.w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
        QCOMPARE(lista->Count(), 2);
        QCOMPARE(lista->Item(2).SubItem(1), QStringLiteral("2,000"));
        QVERIFY(t.applica());
        QVERIFY(t.w->cmdApplica_Click());
        QCOMPARE(t.arc.giacenza(t.a).toDouble(), 6.0);
        // The reset: asked, then carried out by the next save.
        t.scheda(1);
        t.box.risposte << vbYes;
        QTest::mouseClick(t.bottone("Command1"), Qt::LeftButton);
        QVERIFY(t.w->AzzeraGiacenza());
        QVERIFY(t.applica());
        QCOMPARE(lista->Count(), 0);
        QVERIFY(t.w->cmdApplica_Click());
        QCOMPARE(t.arc.giacenza(t.a).toDouble(), 0.0);
        QCOMPARE(t.arc.conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = %1").arg(t.a)), 0);
        // Annulla drops a pending reset.
        t.box.risposte << vbYes;
        QTest::mouseClick(t.bottone("Command1"), Qt::LeftButton);
        t.w->cmdAnnulla_Click();
        QVERIFY(!t.w->AzzeraGiacenza());
        QVERIFY(!t.applica());
    }

    void recomputeReportsItsValue()
    {
        Banco t;
        t.arc.movimento(t.b, 3);
        t.arc.movimento(t.b, 1, {{"M_CarScar", "S"}, {"M_Id_Carico", 5}});
        t.clicca(t.b);
        t.scheda(1);
        QTest::mouseClick(t.bottone("Command2"), Qt::LeftButton);
        QCOMPARE(t.txt(kGiacenza)->text(), QStringLiteral("2,000"));
        QCOMPARE(t.arc.giacenza(t.b).toDouble(), 2.0);
        QVERIFY(t.applica());
    }

    // Movements adding up beyond what the stock box holds: the recompute
    // says so by the box's name, and neither the box nor the archive takes
    // the sum.
    void recomputeBeyondTheStockBox()
    {
        Banco t;
        while (G().TestiMessaggi.size() <= 964)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[964] = QStringLiteral("M964:%1:%2:%3");
        t.arc.movimento(t.a, 999999999);
        t.arc.movimento(t.a, 2);
        t.clicca(t.a);
        t.scheda(1);
        QCOMPARE(t.txt(kGiacenza)->text(), QStringLiteral("4,000"));
        QTest::mouseClick(t.bottone("Command2"), Qt::LeftButton);
        QCOMPARE(t.box.testi(), QStringList{QStringLiteral("M964:%1:-999.999.999:999.999.999")
                                                .arg(CasellaNumero::NomeCasella(t.txt(kGiacenza)))});
        QCOMPARE(t.txt(kGiacenza)->text(), QStringLiteral("4,000"));
        QCOMPARE(t.arc.giacenza(t.a).toDouble(), 4.0);
    }

    void refreshRereadsShownPrice()
    {
        Banco t;
        t.clicca(t.a);
        t.arc.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 3.5 WHERE Id_Prodotto = %1").arg(t.a));
        t.w->Aggiorna(QString());
        QCOMPARE(t.txt(kPrezzo)->text(), QStringLiteral("12,500"));
        t.w->Aggiorna(QString::number(t.b));
        QCOMPARE(t.txt(kPrezzo)->text(), QStringLiteral("12,500"));
        t.w->Aggiorna(QString::number(t.a));
        QCOMPARE(t.txt(kPrezzo)->text(), QStringLiteral("3,50"));
        QVERIFY(!t.applica());
    }

    // A figure longer than the ten characters a number box takes for typing
    // is shown whole when the card loads it, and a later save keeps it: a
    // price cut to "1.234.567," was shown, and the next save stored the
    // cut text's value. The price typed with the keys is held whole (the
    // box takes every figure the card writes), refused past the most a
    // price holds, and comes back whole after Applica.
    void longFiguresShownWhole_data()
    {
        QTest::addColumn<int>("casella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<double>("memorizzato");    // NaN: typed instead
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<double>("dopo");            // stored after a second save
        const double digitato = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("stored price with three decimals")
            << int(kPrezzo) << "Prezzo" << 1234567.891 << "1.234.567,891" << 1234567.891;
        QTest::newRow("stored price of a hundred thousand million")
            << int(kPrezzo) << "Prezzo" << 99999999999999.0 << "99.999.999.999.999,000" << 99999999999999.0;
        QTest::newRow("price typed with fourteen nines, then the most a price holds")
            << int(kPrezzo) << "Prezzo" << digitato << "999.999.999,000" << 999999999.0;
        QTest::newRow("stored selling price")
            << int(kPrezzoV) << "PrezzoV" << 2345678.5 << "2.345.678,500" << 2345678.5;
    }
    void longFiguresShownWhole()
    {
        QFETCH(int, casella);
        QFETCH(QString, colonna);
        QFETCH(double, memorizzato);
        QFETCH(QString, mostrato);
        QFETCH(double, dopo);
        Banco t;
        if (!std::isnan(memorizzato))
            t.arc.db().Execute(QStringLiteral("UPDATE Prodotti SET %1 = ? WHERE Id_Prodotto = ?").arg(colonna),
                               QVariantList{memorizzato, t.a}, dao::dbFailOnError);
        t.clicca(t.a);
        const double prezzoPrima = t.prezzo(t.a);
        if (std::isnan(memorizzato)) {
            t.txt(casella)->setFocus();
            t.txt(casella)->selectAll();
            QTest::keyClicks(t.txt(casella), QStringLiteral("99999999999999"));
            QCOMPARE(t.txt(casella)->text(), QStringLiteral("99999999999999"));
            // beyond the most a price holds, wherever it is typed: refused,
            // nothing stored
            QVERIFY(!t.w->cmdApplica_Click());
            QCOMPARE(t.box.conta(), 1);
            QCOMPARE(t.prezzo(t.a), prezzoPrima);
            t.box.azzera();
            t.txt(casella)->setFocus();
            t.txt(casella)->selectAll();
            QTest::keyClicks(t.txt(casella), QStringLiteral("999999999"));
            QVERIFY(t.w->cmdApplica_Click());
        }
        QCOMPARE(t.txt(casella)->text(), mostrato);
        // Another edit saved: the figure shown goes back as it stands.
        t.txt(kDescrizione)->setFocus();
        t.txt(kDescrizione)->selectAll();
        QTest::keyClicks(t.txt(kDescrizione), QStringLiteral("Agnello sardo"));
        QVERIFY(t.w->cmdApplica_Click());
        QCOMPARE(t.box.conta(), 0);
        QCOMPARE(t.arc.campoProdotto(qPrintable(colonna), t.a), dopo);
        QCOMPARE(t.txt(casella)->text(), mostrato);
    }

    // Figures the card writes itself are never cut by the ten characters a
    // box takes for typing: the price formatted when its box is left (a
    // price of 123456789 showed "123.456.78", and Applica failed on it with
    // the archive's conversion error), the
    // selling price the markup gives, and the price another window's save
    // refreshes.
    void computedFiguresShownWhole_data()
    {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("prezzo");
        QTest::addColumn<QString>("vendita");       // with a 30 % markup
        QTest::addColumn<double>("memorizzato");
        QTest::newRow("nine digits") << "123456789" << "123.456.789,000" << "160.493.825,700" << 123456789.0;
        QTest::newRow("the most a selling price holds")
            << "769230768" << "769.230.768,000" << "999.999.998,400" << 769230768.0;
    }
    void computedFiguresShownWhole()
    {
        QFETCH(QString, tasti);
        QFETCH(QString, prezzo);
        QFETCH(QString, vendita);
        QFETCH(double, memorizzato);
        Banco t;
        t.arc.db().Execute(QStringLiteral("UPDATE Prodotti SET Ricarico = 30 WHERE Id_Prodotto = ?"),
                           QVariantList{t.a}, dao::dbFailOnError);
        t.clicca(t.a);
        QApplication::setActiveWindow(t.w.get());
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        t.txt(kPrezzo)->setFocus();
        t.txt(kPrezzo)->selectAll();
        QTest::keyClicks(t.txt(kPrezzo), tasti);
        t.txt(kDescrizione)->setFocus();
        QCOMPARE(t.txt(kPrezzo)->text(), prezzo);
        QCOMPARE(t.txt(kPrezzoV)->text(), vendita);
        const bool salvato = t.w->cmdApplica_Click();
        QVERIFY2(salvato && t.box.conta() == 0, qPrintable(t.box.testo()));
        QCOMPARE(t.prezzo(t.a), memorizzato);
        QCOMPARE(t.txt(kPrezzo)->text(), prezzo);

        t.arc.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 2345678.91 WHERE Id_Prodotto = ?"),
                           QVariantList{t.a}, dao::dbFailOnError);
        t.w->Aggiorna(QString::number(t.a));
        QCOMPARE(t.txt(kPrezzo)->text(), QStringLiteral("2.345.678,91"));
    }

    // A net price above the gross cost: the discount the two give is
    // negative, shown and stored with its minus, and read back so.
    void discountBelowTheGrossCostKeepsItsSign()
    {
        Banco t;
        t.clicca(t.a);
        QApplication::setActiveWindow(t.w.get());
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        auto tipo = [&](int i, const QString& tasti) {
            t.txt(i)->setFocus();
            t.txt(i)->selectAll();
            QTest::keyClicks(t.txt(i), tasti);
            t.txt(kDescrizione)->setFocus();
        };
        tipo(kPrezzo, QStringLiteral("1,23"));
        QCOMPARE(t.txt(kSconto)->text(), QString());
        tipo(kCostoLordo, QStringLiteral("0,9"));
        QCOMPARE(t.txt(kSconto)->text(), QStringLiteral("-36,667"));
        const bool salvato = t.w->cmdApplica_Click();
        QVERIFY2(salvato && t.box.conta() == 0, qPrintable(t.box.testo()));
        QCOMPARE(t.arc.valore(QStringLiteral("Prodotti"), QStringLiteral("PercSconto"), t.a).toDouble(), -36.667);
        QCOMPARE(t.prezzo(t.a), 1.23);
        t.clicca(t.b);
        t.clicca(t.a);
        QCOMPARE(t.txt(kSconto)->text(), QStringLiteral("-36,667"));
        // still no discount above the whole price
        tipo(kSconto, QStringLiteral("150"));
        QVERIFY(!t.w->cmdApplica_Click());
        QCOMPARE(t.arc.valore(QStringLiteral("Prodotti"), QStringLiteral("PercSconto"), t.a).toDouble(), -36.667);
    }

    // A discount worked back from the net price and a gross cost typed with
    // the keys is held to the discount box's range (a share of the gross
    // cost either way, -100 to 100) like a typed one: past it, refused once
    // the focus has moved, naming the discount box, the figure it would
    // hold, its range and the two boxes it comes from; the discount box
    // left as it was, the cook back in the gross cost, and Applica stores
    // nothing; within it, shown and stored.
    void discountWorkedBackHeldToItsBox_data()
    {
        QTest::addColumn<QString>("netto");
        QTest::addColumn<QString>("lordo");
        QTest::addColumn<QString>("sconto");      // shown; empty when refused
        QTest::addColumn<QString>("oltre");       // the figure refused
        QTest::addColumn<double>("memorizzato");  // PercSconto once saved
        QTest::newRow("a thousandth of gross cost") << "4,5" << "0,001" << "" << "-449.900,000" << 0.0;
        QTest::newRow("millions over a thousandth") << "9999999" << "0,001" << "" << "-999.999.899.900,000" << 0.0;
        QTest::newRow("a cent past twice the gross cost") << "10,01" << "5" << "" << "-100,200" << 0.0;
        QTest::newRow("twice the gross cost") << "10" << "5" << "-100,000" << "" << -100.0;
        QTest::newRow("a discount") << "9" << "12" << "25,000" << "" << 25.0;
    }
    void discountWorkedBackHeldToItsBox()
    {
        QFETCH(QString, netto);
        QFETCH(QString, lordo);
        QFETCH(QString, sconto);
        QFETCH(QString, oltre);
        QFETCH(double, memorizzato);
        Banco t;
        while (G().TestiMessaggi.size() <= 1013)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[1013] = QStringLiteral("M1013:«%1»:%2:%3:%4:«%5»");
        t.clicca(t.b);
        QApplication::setActiveWindow(t.w.get());
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        // the cursor the click puts in the name, half a second later, put
        // there before the figures are typed
        QVERIFY(supporto::FinitoDaSe(t.w.get()));
        const QString nomeNetto = PulisciDidascalia(CasellaNumero::NomeCasella(t.txt(kPrezzo)));
        const QString nomeLordo = PulisciDidascalia(CasellaNumero::NomeCasella(t.txt(kCostoLordo)));
        const QString nomeSconto = PulisciDidascalia(CasellaNumero::NomeCasella(t.txt(kSconto)));
        QVERIFY(!nomeSconto.isEmpty());
        t.txt(kPrezzo)->setFocus();
        t.txt(kPrezzo)->selectAll();
        QTest::keyClicks(t.txt(kPrezzo), netto);
        t.txt(kCostoLordo)->setFocus();
        QTest::keyClicks(t.txt(kCostoLordo), lordo);
        t.box.boxes.clear();
        t.txt(kDescrizione)->setFocus();
        if (sconto.isEmpty()) {
            // said once the focus has moved
            const QString atteso =
                QStringLiteral("M1013:«%1»:%2:-100:100:«%3», «%4»").arg(nomeSconto, oltre, nomeNetto, nomeLordo);
            QTRY_COMPARE_WITH_TIMEOUT(t.box.testi(), QStringList{atteso}, supporto::Attesa());
            QCOMPARE(t.txt(kSconto)->text(), QString());
            QTRY_COMPARE_WITH_TIMEOUT(t.w->focusWidget(), t.txt(kCostoLordo), supporto::Attesa());
            QCOMPARE(t.txt(kCostoLordo)->text(), lordo);
            t.box.boxes.clear();
            QVERIFY(!t.w->cmdApplica_Click());
            QCOMPARE(t.box.testi(), QStringList{atteso});
            QVERIFY(t.arc.valore(QStringLiteral("Prodotti"), QStringLiteral("PercSconto"), t.b).isNull());
            QVERIFY(t.arc.valore(QStringLiteral("Prodotti"), QStringLiteral("CostoLordo"), t.b).isNull());
            QCOMPARE(t.prezzo(t.b), 20.0);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(t.txt(kSconto)->text(), sconto, supporto::Attesa());
        QVERIFY2(t.box.boxes.isEmpty(), qPrintable(t.box.testi().join(QLatin1Char('\n'))));
        const bool salvato = t.w->cmdApplica_Click();
        QVERIFY2(salvato && t.box.conta() == 0, qPrintable(t.box.testi().join(QLatin1Char('\n'))));
        QCOMPARE(t.arc.valore(QStringLiteral("Prodotti"), QStringLiteral("PercSconto"), t.b).toDouble(), memorizzato);
    }

    // A waste above 100 % typed with the keys: Applica refuses with its
    // message, shows the waste box on its page with the focus in it, keeps
    // the product and its edits, and stores nothing.
    void wasteAboveTheWholeRefused()
    {
        Banco t;
        while (G().TestiMessaggi.size() <= 956)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[956] = QStringLiteral("M956");
        t.clicca(t.a);
        t.scrivi(kPrezzo, QStringLiteral("14"));
        auto* schede = t.w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        for (int i = 0; i < schede->count() && !t.txt(kScarto)->isVisible(); ++i)
            schede->setCurrentIndex(i);
        t.txt(kScarto)->setFocus();
        QTest::keyClicks(t.txt(kScarto), QStringLiteral("150"));
        schede->setCurrentIndex(0);
        QVERIFY(!t.w->cmdApplica_Click());
        QCOMPARE(t.box.conta(), 1);
        QCOMPARE(t.box.testo(), QStringLiteral("M956"));
        QVERIFY(t.txt(kScarto)->isVisible());
        QCOMPARE(t.w->focusWidget(), t.txt(kScarto));
        QCOMPARE(t.txt(kScarto)->text(), QStringLiteral("150"));
        QCOMPARE(t.txt(kPrezzo)->text(), QStringLiteral("14"));
        QCOMPARE(t.w->IdCaricato(), QString::number(t.a));
        QVERIFY(t.applica());
        QCOMPARE(t.prezzo(t.a), 12.5);
        QVERIFY(t.arc.valore(QStringLiteral("Prodotti"), QStringLiteral("PercScarto"), t.a).isNull());
    }

    // Letters can no longer be typed or pasted into a nutrition box, but a
    // text the program writes there (a loaded or carried value) is not
    // judged by the keys: Applica refuses it with a message that names the
    // box (not the archive's conversion error), shows the box on its page
    // with the focus in it, keeps the edits and stores nothing.
    void nutritionValueNotANumberRefused()
    {
        Banco t;
        while (G().TestiMessaggi.size() <= 957)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[957] = QStringLiteral("M957:%1");
        t.clicca(t.a);
        t.scrivi(kPrezzo, QStringLiteral("14"));
        QLineEdit* proteine = t.txt(4);
        auto* schede = t.w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        for (int i = 0; i < schede->count() && !proteine->isVisible(); ++i)
            schede->setCurrentIndex(i);
        proteine->setFocus();
        proteine->selectAll();
        QTest::keyClicks(proteine, QStringLiteral("abc"));
        QCOMPARE(proteine->text(), QString());
        proteine->setText(QStringLiteral("abc"));
        schede->setCurrentIndex(0);
        QVERIFY(!t.w->cmdApplica_Click());
        QCOMPARE(t.box.conta(), 1);
        QCOMPARE(t.box.testo(), QStringLiteral("M957:Proteine"));
        QVERIFY(proteine->isVisible());
        QCOMPARE(t.w->focusWidget(), proteine);
        QCOMPARE(proteine->text(), QStringLiteral("abc"));
        QCOMPARE(t.txt(kPrezzo)->text(), QStringLiteral("14"));
        QCOMPARE(t.w->IdCaricato(), QString::number(t.a));
        QVERIFY(t.applica());
        QCOMPARE(t.prezzo(t.a), 12.5);
    }

    // A figure another tool planted in a number column: a minus where the
    // box takes none is refused by Applica with the range the box accepts
    // (not as "no number"), the box named and the column kept; a figure of
    // hundreds of digits shows compactly and a save of another edit leaves
    // it as stored.
    void plantedFigures_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<int>("casella");
        QTest::addColumn<double>("piantato");
        QTest::addColumn<bool>("rifiutato");
        QTest::newRow("-7 in the price") << "Prezzo" << int(kPrezzo) << -7.0 << true;
        QTest::newRow("-7 in the contained quantity") << "QtaContenuta" << int(kQtaContenuta) << -7.0 << true;
        QTest::newRow("-7 in the waste share") << "PercScarto" << int(kScarto) << -7.0 << true;
        QTest::newRow("-7 in the kcal") << "KiloCalorie" << int(kKiloCalorie) << -7.0 << true;
        QTest::newRow("1e300 in the price") << "Prezzo" << int(kPrezzo) << 1e300 << false;
        QTest::newRow("1e300 in the kcal") << "KiloCalorie" << int(kKiloCalorie) << 1e300 << false;
    }
    void plantedFigures()
    {
        QFETCH(QString, colonna);
        QFETCH(int, casella);
        QFETCH(double, piantato);
        QFETCH(bool, rifiutato);
        Banco t;
        while (G().TestiMessaggi.size() <= 964)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[957] = QStringLiteral("M957:%1");
        G().TestiMessaggi[964] = QStringLiteral("M964:%1:%2:%3");
        G().DB.Execute(QStringLiteral("UPDATE Prodotti SET [%1] = ? WHERE Id_Prodotto = ?").arg(colonna),
                       QVariantList{piantato, t.a}, dao::dbFailOnError);
        t.clicca(t.a);
        QLineEdit* box = t.txt(casella);
        QVERIFY2(box->text().size() < 40, qPrintable(box->text()));
        t.scrivi(kDescrizione, QStringLiteral("Agnello nostrano"));
        const bool salvato = t.w->cmdApplica_Click();
        QCOMPARE(salvato, !rifiutato);
        if (rifiutato) {
            QCOMPARE(t.box.conta(), 1);
            QVERIFY2(t.box.testo().startsWith(QStringLiteral("M964:")), qPrintable(t.box.testo()));
            QCOMPARE(t.box.testo().section(QLatin1Char(':'), 2, 2), QStringLiteral("0"));
            QCOMPARE(t.w->focusWidget(), box);
        } else {
            QCOMPARE(box->text(), QStringLiteral("1E+300"));
        }
        QCOMPARE(t.arc.valore(QStringLiteral("Prodotti"), colonna, t.a).toDouble(), piantato);
    }

    void referenceWeightRule()
    {
        Banco t;
        t.clicca(t.a);
        auto* um = t.w->findChild<widgets::CodedCombo*>(QStringLiteral("cboUM"));
        auto* rif = t.w->findChild<QLineEdit*>(QStringLiteral("txtRif"));
        um->setListIndex(CercaCodiceLista(um, QStringLiteral("040")));
        QVERIFY(!rif->isReadOnly());
        rif->setText(QStringLiteral("0,2"));
        um->setListIndex(CercaCodiceLista(um, QStringLiteral("010")));
        QVERIFY(rif->isReadOnly());
        QCOMPARE(rif->text(), QString());
    }
};

QTEST_MAIN(TestFinestraProdotti)
#include "tst_finestraprodotti.moc"
