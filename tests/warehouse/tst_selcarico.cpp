// The stock document picker: the kind and order it remembers, the tree of
// its three grouping levels with keys apart per level, documents whose
// supplier or responsible person was deleted, and what it hands back.

#include "AmbienteMagazzino.h"

#include "platform/ini/ProfileFile.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Impostazioni.h"
#include "ui_SelCarico.h"
#include "warehouse/SelCarico.h"

#include <QTest>

using widgets::TreeNode;

namespace {

// Inserts one stock document. The supplier code also goes in as the responsible person (%4 appears
// twice), so one number serves both groupings. With cs left at "C" the row shows up among the
// receipts; "S" puts it among the issues.
void documento(AmbienteMagazzino& a, int id, const char* numero, const char* anno, int fornitore, int documento,
               const char* cs = "C")
{
    // The texts are pasted between single quotes as they are, so a number or year containing an
    // apostrophe would break the statement.
    a.sql(QStringLiteral("INSERT INTO Carico (Id_Carico, NrDocumento, Anno, CodFornitore, CodResponsabile, CodDocumento, Cs)"
                         " VALUES (%1, '%2', '%3', %4, %4, %5, '%6')")
              .arg(id)
              .arg(QLatin1String(numero), QLatin1String(anno))
              .arg(fornitore)
              .arg(documento)
              .arg(QLatin1String(cs)));
}

// The texts of the tree, one line a node, indented by level.
QStringList albero(const widgets::KeyedTree* t)
{
    QStringList righe;
    for (const TreeNode& n : t->Nodes()) {
        int livello = 0;
        // The level is the count of ancestors: the root has none, and a document under three
        // groups has four, hence eight blanks before "F1#1".
        for (TreeNode p = n.Parent(); p; p = p.Parent())
            ++livello;
        // Only a node with a tag gets the "#" part. In the expected trees that is the documents,
        // whose tag is their id.
        righe << QString(livello * 2, QLatin1Char(' ')) + n.Text() + (n.Tag().isEmpty() ? QString() : QLatin1Char('#') + n.Tag());
    }
    return righe;
}

// Sets the selection first and then emits the signal by hand, so whatever handles NodeClick finds
// the node already selected. No mouse position or visible window is needed.
void clic(SelCarico& s, const TreeNode& n)
{
    s.controlli()->TreeView1->setSelectedItem(n);
    emit s.controlli()->TreeView1->NodeClick(n);
}

} // namespace

// Every test builds its own environment. Rows and profile entries must be in place before a
// SelCarico is constructed, because the tests read the filled tree straight after construction.
class TestSelCarico : public QObject {
    Q_OBJECT
private slots:
    void primoUso();
    void ordineRicordato_data();
    void ordineRicordato();
    void gruppi_data();
    void gruppi();
    void chiaviDistinte();
    void righeSenzaChiavi();
    void conferma();
};

void TestSelCarico::primoUso()
{
    AmbienteMagazzino a;
    documento(a, 1, "F1", "2024", 1, 1);
    SelCarico s;
    Ui::SelCarico* c = s.controlli();
    // With no remembered kind the picker starts empty, although a matching document exists.
    QCOMPARE(c->Combo1->ListCount(), 0);
    QCOMPARE(c->TreeView1->Count(), 0);
    // Choosing the kind fills the orders, picks the first, builds the tree and writes both choices
    // to the profile.
    QTest::mouseClick(c->Option1_0, Qt::LeftButton);
    QCOMPARE(c->Combo1->ListCount(), 3);
    QCOMPARE(c->Combo1->ListIndex(), 0);
    QCOMPARE(widgets::itemDisplay(c->Combo1->List(0)), QStringLiteral("Anno, Fornitore, TipoDocumento"));
    QCOMPARE(albero(c->TreeView1), (QStringList{"Carico", "  2024", "    Molino Rossi", "      DDT", "        F1#1"}));
    // The kind is stored as -1 for receipts and 0 for issues, the order as its index in the combo.
    QCOMPARE(ini::readProfileString(QStringLiteral("SELCARICO"), QStringLiteral("TipoOper"), QString(), a.ini()),
             QStringLiteral("-1"));
    QCOMPARE(ini::readProfileString(QStringLiteral("SELCARICO"), QStringLiteral("SelCarico"), QString(), a.ini()),
             QStringLiteral("0"));
}

void TestSelCarico::ordineRicordato_data()
{
    QTest::addColumn<QString>("tipo");
    // The order is kept as text so that a row can also give an empty value.
    QTest::addColumn<QString>("ordine");
    QTest::addColumn<bool>("scarichi");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("etichetta");

    QTest::newRow("issues by responsible, year, type") << "0" << "2" << true << 2 << "Responsabile, Anno, TipoDocumento";
    QTest::newRow("receipts by supplier, type, year") << "-1" << "1" << false << 1 << "Fornitore, TipoDocumento, Anno";
    // There are three orders, 0 to 2, so 7 falls back to index 0.
    QTest::newRow("an order out of range: the first") << "-1" << "7" << false << 0 << "Anno, Fornitore, TipoDocumento";
    QTest::newRow("no order: the first") << "0" << "" << true << 0 << "Anno, Responsabile, TipoDocumento";
}

void TestSelCarico::ordineRicordato()
{
    QFETCH(QString, tipo);
    QFETCH(QString, ordine);
    QFETCH(bool, scarichi);
    QFETCH(int, indice);
    QFETCH(QString, etichetta);

    AmbienteMagazzino a;
    // Written before the picker exists, since the remembered kind and order are taken up during
    // construction.
    a.scriviIni({QStringLiteral("[SELCARICO]"), QStringLiteral("SelCarico=") + ordine, QStringLiteral("TipoOper=") + tipo});
    documento(a, 1, "F1", "2024", 1, 1);
    documento(a, 2, "B1", "2024", 1, 8, "S");
    SelCarico s;
    Ui::SelCarico* c = s.controlli();
    QCOMPARE(c->Option1_1->isChecked(), scarichi);
    QCOMPARE(c->Combo1->ListIndex(), indice);
    QCOMPARE(widgets::itemDisplay(c->Combo1->List(indice)), etichetta);
    // Only the documents of the kind.
    const QStringList t = albero(c->TreeView1);
    QCOMPARE(t.first(), scarichi ? QStringLiteral("Scarico") : QStringLiteral("Carico"));
    QCOMPARE(t.last().trimmed(), scarichi ? QStringLiteral("B1#2") : QStringLiteral("F1#1"));
    // Root, three groups and one document make five lines; a document of the other kind slipping
    // in would add at least one more.
    QCOMPARE(t.size(), 5);
}

void TestSelCarico::gruppi_data()
{
    QTest::addColumn<int>("ordine");
    QTest::addColumn<QStringList>("atteso");

    // Years run from the newest down, suppliers by name with the nameless one first. M1 and M2
    // share the DDT group, while M3, of type 2, opens a Fattura group under the same supplier.
    QTest::newRow("year, supplier, type") << 0
        << QStringList{"Carico", "  2024", "    ", "      DDT", "        X9#5", "    Caseificio Bianchi", "      DDT",
                       "        C1#3", "    Molino Rossi", "      DDT", "        M1#1", "        M2#2", "      Fattura",
                       "        M3#6", "  2023", "    Molino Rossi", "      DDT", "        M0#4"};
    // The same six documents with the year innermost: Molino Rossi's DDT group now splits into
    // 2024 and 2023, still newest first.
    QTest::newRow("supplier, type, year") << 1
        << QStringList{"Carico", "  ", "    DDT", "      2024", "        X9#5", "  Caseificio Bianchi", "    DDT",
                       "      2024", "        C1#3", "  Molino Rossi", "    DDT", "      2024", "        M1#1",
                       "        M2#2", "      2023", "        M0#4", "    Fattura", "      2024", "        M3#6"};
}

void TestSelCarico::gruppi()
{
    QFETCH(int, ordine);
    QFETCH(QStringList, atteso);

    AmbienteMagazzino a;
    documento(a, 1, "M1", "2024", 1, 1);
    documento(a, 2, "M2", "2024", 1, 1);
    documento(a, 3, "C1", "2024", 2, 1);
    documento(a, 4, "M0", "2023", 1, 1);
    documento(a, 5, "X9", "2024", 7, 1);      // a supplier deleted since
    documento(a, 6, "M3", "2024", 1, 2);
    a.scriviIni({QStringLiteral("[SELCARICO]"), QStringLiteral("SelCarico=%1").arg(ordine), QStringLiteral("TipoOper=-1")});
    SelCarico s;
    QCOMPARE(albero(s.controlli()->TreeView1), atteso);
}

void TestSelCarico::chiaviDistinte()
{
    // A document whose id equals a year, a supplier code equal to a
    // document type code: every node keeps a key of its own.
    AmbienteMagazzino a;
    // Inserted before id 1 but expected after it: within a group the documents follow their id,
    // neither the insertion order nor the number.
    documento(a, 2024, "A", "2024", 1, 1);
    documento(a, 1, "B", "2024", 1, 1);
    a.scriviIni({QStringLiteral("[SELCARICO]"), QStringLiteral("SelCarico=0"), QStringLiteral("TipoOper=-1")});
    SelCarico s;
    QCOMPARE(a.boxes.size(), 0);
    QCOMPARE(albero(s.controlli()->TreeView1),
             (QStringList{"Carico", "  2024", "    Molino Rossi", "      DDT", "        B#1", "        A#2024"}));
    // The same text at two levels must give two keys.
    QVERIFY(s.ChiaveNodo(1, {"2024"}) != s.ChiaveNodo(0, {"2024"}));
    // Joined without a separator both lists would read "1234", so the key has to keep the
    // boundaries between its parts.
    QVERIFY(s.ChiaveNodo(3, {"1", "23", "4"}) != s.ChiaveNodo(3, {"12", "3", "4"}));
}

void TestSelCarico::righeSenzaChiavi()
{
    // Imported or older documents without a year, a supplier or a document
    // type: each is still listed, under empty groups, and the others with it.
    AmbienteMagazzino a;
    documento(a, 1, "M1", "2024", 1, 1);
    documento(a, 2, "N1", "2024", 1, 1);
    documento(a, 3, "N2", "2024", 1, 1);
    documento(a, 4, "N3", "2024", 1, 1);
    // The rows go in complete and are blanked afterwards, because the helper cannot write a NULL.
    a.sql(QStringLiteral("UPDATE Carico SET CodFornitore = NULL WHERE Id_Carico = 2"));
    a.sql(QStringLiteral("UPDATE Carico SET Anno = NULL WHERE Id_Carico = 3"));
    a.sql(QStringLiteral("UPDATE Carico SET CodDocumento = NULL, CodResponsabile = NULL WHERE Id_Carico = 4"));
    // Each order puts the missing values at other levels: the year is outermost in order 0 and
    // innermost in order 1.
    for (int ordine = 0; ordine < 3; ++ordine) {
        a.scriviIni({QStringLiteral("[SELCARICO]"), QStringLiteral("SelCarico=%1").arg(ordine), QStringLiteral("TipoOper=-1")});
        SelCarico s;
        QCOMPARE(a.boxes.size(), 0);
        const QString testo = albero(s.controlli()->TreeView1).join(QLatin1Char('\n'));
        // Checks only that each document is listed, not under which group.
        for (const char* documento : {"M1#1", "N1#2", "N2#3", "N3#4"})
            QVERIFY2(testo.contains(QLatin1String(documento)), qPrintable(testo));
    }
}

void TestSelCarico::conferma()
{
    AmbienteMagazzino a;
    documento(a, 15, "Q", "2024", 1, 1);
    a.scriviIni({QStringLiteral("[SELCARICO]"), QStringLiteral("SelCarico=0"), QStringLiteral("TipoOper=-1")});
    {
        SelCarico s;
        Ui::SelCarico* c = s.controlli();
        widgets::KeyedTree* t = c->TreeView1;
        QVERIFY(!c->cmdConferma->isEnabled());
        clic(s, t->Node(QStringLiteral("Radice")));
        QVERIFY(!c->cmdConferma->isEnabled());
        // A grouping node opens, and hands nothing back.
        TreeNode anno = t->Node(QStringLiteral("Radice")).Child();
        // Collapsed first, so that finding it expanded afterwards can only be due to the click.
        anno.setExpanded(false);
        clic(s, anno);
        QVERIFY(anno.Expanded());
        QVERIFY(!c->cmdConferma->isEnabled());
        // Called directly, past the disabled button: the handler itself must refuse a grouping
        // node, leaving the id at -1 and the dialog's result at 0.
        s.cmdConferma_Click();
        QCOMPARE(s.IdCaricoSel, -1);
        QCOMPARE(s.result(), 0);
        // A document does.
        TreeNode doc = t->Nodes().last();
        clic(s, doc);
        QVERIFY(c->cmdConferma->isEnabled());
        // A new order has nothing selected.
        c->Combo1->setListIndex(1);
        QVERIFY(!c->cmdConferma->isEnabled());
        // Fetched again because the tree now stands in the new order.
        doc = t->Nodes().last();
        clic(s, doc);
        s.cmdConferma_Click();
        QCOMPARE(s.IdCaricoSel, 15);
        QCOMPARE(s.result(), int(QDialog::Accepted));
    }
    {
        // A fresh picker on the same data: cancelling after a document was clicked must still hand
        // back -1.
        SelCarico s;
        clic(s, s.controlli()->TreeView1->Nodes().last());
        s.cmdAnnulla_Click();
        QCOMPARE(s.IdCaricoSel, -1);
    }
    {
        SelCarico s;
        s.show();
        clic(s, s.controlli()->TreeView1->Nodes().last());
        // Closing the window instead of pressing the cancel button must give the same outcome.
        QVERIFY(s.close());
        QCOMPARE(s.IdCaricoSel, -1);
    }
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestSelCarico)
#include "tst_selcarico.moc"
