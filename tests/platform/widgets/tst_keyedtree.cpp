// The keyed tree: node indexes in the order added and after removals, keys,
// the placement relationships, and which user and code actions raise
// NodeClick, Expand and Collapse.
#include "platform/widgets/KeyedTree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using widgets::ControlError;
using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

// Runs operations written as "add key parent" (parent "-" for a top-level
// node) and "del key" on the tree.
void esegui(KeyedTree& t, const QStringList& ops)
{
    for (const QString& op : ops) {
        const QStringList p = op.split(QLatin1Char(' '));
        if (p[0] == QLatin1String("add")) {
            if (p[2] == QLatin1String("-"))
                t.Add(QString(), KeyedTree::Last, p[1], p[1]);
            else
                t.Add(p[2], KeyedTree::Child, p[1], p[1]);
        } else {
            t.Remove(p[1]);
        }
    }
}

QString chiaviPerIndice(const KeyedTree& t)
{
    QStringList k;
    for (int i = 1; i <= t.Count(); ++i)
        k << t.Node(i).Key();
    return k.join(QLatin1Char(','));
}

// The tree in display order, children in brackets: "R(A(C),B)".
QString forma(const TreeNode& n)
{
    QString s;
    for (TreeNode x = n; x; x = x.Next()) {
        if (!s.isEmpty())
            s += QLatin1Char(',');
        s += x.Key();
        if (x.Children())
            s += QLatin1Char('(') + forma(x.Child()) + QLatin1Char(')');
    }
    return s;
}

} // namespace

class TestKeyedTree : public QObject {
    Q_OBJECT

private slots:
    void indici_data()
    {
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QString>("attesi");

        QTest::newRow("order added, not tree order")
            << QStringList{"add R -", "add A R", "add B R", "add C A"} << "R,A,B,C";
        QTest::newRow("removing a leaf renumbers the later nodes")
            << QStringList{"add R -", "add A R", "add B R", "add C R", "del B"} << "R,A,C";
        QTest::newRow("removing a node takes its descendants")
            << QStringList{"add R -", "add A R", "add X A", "add B R", "add Y X", "del A"} << "R,B";
        QTest::newRow("nodes added after a removal go last")
            << QStringList{"add R -", "add A R", "del A", "add D R", "add A R"} << "R,D,A";
        QTest::newRow("removing the first top-level node")
            << QStringList{"add R -", "add S -", "add T S", "del R"} << "S,T";
    }
    void indici()
    {
        QFETCH(QStringList, ops);
        QFETCH(QString, attesi);
        KeyedTree t;
        esegui(t, ops);
        QCOMPARE(chiaviPerIndice(t), attesi);
        for (int i = 1; i <= t.Count(); ++i)
            QCOMPARE(t.Node(i).Index(), i);
    }

    void relazioni_data()
    {
        QTest::addColumn<int>("relazione");
        QTest::addColumn<QString>("attesa");
        // the new node N goes relative to B among R's children A, B, C
        QTest::newRow("first") << int(KeyedTree::First) << "R(N,A,B,C)";
        QTest::newRow("last") << int(KeyedTree::Last) << "R(A,B,C,N)";
        QTest::newRow("next") << int(KeyedTree::Next) << "R(A,B,N,C)";
        QTest::newRow("previous") << int(KeyedTree::Previous) << "R(A,N,B,C)";
        QTest::newRow("child") << int(KeyedTree::Child) << "R(A,B(N),C)";
    }
    void relazioni()
    {
        QFETCH(int, relazione);
        QFETCH(QString, attesa);
        KeyedTree t;
        esegui(t, {"add R -", "add A R", "add B R", "add C R"});
        TreeNode n = t.Add(QStringLiteral("B"), KeyedTree::Relationship(relazione), QStringLiteral("N"), QStringLiteral("n"));
        QCOMPARE(forma(t.Node(1)), attesa);
        QCOMPARE(n.Index(), 5);
        QCOMPARE(t.Node(QStringLiteral("N")), n);
    }

    // A record's node found by its tag: the first in index order, so a
    // node added later under another parent with the same tag does not
    // take its place; a removed node is no longer found.
    void perTag()
    {
        KeyedTree t;
        esegui(t, {"add R -", "add S -", "add A S", "add B R", "add C R"});
        t.Node(QStringLiteral("A")).setTag(QStringLiteral("7"));
        t.Node(QStringLiteral("B")).setTag(QStringLiteral("7"));
        t.Node(QStringLiteral("C")).setTag(QStringLiteral("8"));
        QCOMPARE(t.FindTag(QStringLiteral("7")).Key(), QStringLiteral("A"));
        QCOMPARE(t.FindTag(QStringLiteral("8")).Key(), QStringLiteral("C"));
        QVERIFY(!t.FindTag(QStringLiteral("9")));
        t.Remove(QStringLiteral("S"));
        QCOMPARE(t.FindTag(QStringLiteral("7")).Key(), QStringLiteral("B"));
    }

    void errori_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<std::function<void(KeyedTree&)>>("azione");
        QTest::newRow("duplicate key") << widgets::err::KeyNotUnique
            << std::function<void(KeyedTree&)>([](KeyedTree& t) { t.Add(QString(), KeyedTree::Last, "A", "again"); });
        QTest::newRow("unknown relative") << widgets::err::ElementNotFound
            << std::function<void(KeyedTree&)>([](KeyedTree& t) { t.Add("Z", KeyedTree::Child, "B", "b"); });
        QTest::newRow("unknown key") << widgets::err::ElementNotFound
            << std::function<void(KeyedTree&)>([](KeyedTree& t) { t.Node(QStringLiteral("Z")); });
        QTest::newRow("index past the end") << widgets::err::InvalidIndex
            << std::function<void(KeyedTree&)>([](KeyedTree& t) { t.Node(2); });
        QTest::newRow("index 0") << widgets::err::InvalidIndex
            << std::function<void(KeyedTree&)>([](KeyedTree& t) { t.Remove(0); });
    }
    void errori()
    {
        QFETCH(int, numero);
        QFETCH(std::function<void(KeyedTree&)>, azione);
        KeyedTree t;
        t.Add(QString(), KeyedTree::Last, QStringLiteral("A"), QStringLiteral("a"));
        try {
            azione(t);
            QFAIL("no error raised");
        } catch (const ControlError& e) {
            QCOMPARE(e.number(), numero);
        }
        QCOMPARE(t.Count(), 1);
    }

    void handleDiNodoRimosso()
    {
        KeyedTree t;
        esegui(t, {"add R -", "add A R", "add C A"});
        TreeNode c = t.Node(QStringLiteral("C"));
        c.setTag(QStringLiteral("12"));
        QCOMPARE(c.Tag(), QStringLiteral("12"));
        QCOMPARE(c.Parent().Key(), QStringLiteral("A"));
        QCOMPARE(c.Root().Key(), QStringLiteral("R"));
        t.Remove(QStringLiteral("A"));
        QVERIFY(c.isNull());
        QCOMPARE(c.Tag(), QString());
        QVERIFY(!t.Exists(QStringLiteral("C")));
        // the freed key can be used again, by a new node with an empty tag
        TreeNode c2 = t.Add(QStringLiteral("R"), KeyedTree::Child, QStringLiteral("C"), QStringLiteral("c"));
        QVERIFY(c.isNull());
        QCOMPARE(c2.Tag(), QString());
        QCOMPARE(c2.Index(), 2);
    }

    void nodeClick()
    {
        KeyedTree t;
        esegui(t, {"add R -", "add A R", "add B R"});
        t.Node(1).setExpanded(true);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QSignalSpy click(&t, &KeyedTree::NodeClick);

        // selecting from code raises nothing
        t.setSelectedItem(t.Node(QStringLiteral("A")));
        QCOMPARE(t.SelectedItem().Key(), QStringLiteral("A"));
        QCOMPARE(click.count(), 0);

        // the keyboard moves the selection and raises it with the new node
        t.setFocus();
        QTest::keyClick(&t, Qt::Key_Down);
        QCOMPARE(t.SelectedItem().Key(), QStringLiteral("B"));
        QCOMPARE(click.count(), 1);
        QCOMPARE(click.at(0).at(0).value<TreeNode>().Key(), QStringLiteral("B"));

        // a key that does not move the selection raises nothing
        QTest::keyClick(&t, Qt::Key_Down);
        QCOMPARE(click.count(), 1);

        // a click on a node, also on the one already selected
        const QPoint pr = t.visualItemRect(t.Node(QStringLiteral("R")).item()).center();
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, pr);
        QCOMPARE(click.count(), 2);
        QCOMPARE(click.at(1).at(0).value<TreeNode>().Key(), QStringLiteral("R"));
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, pr);
        QCOMPARE(click.count(), 3);
    }

    // Space on the current node is a click on it: a tree holding only its
    // root, current but never clicked, and a node already selected. Enter
    // is no click: the tree leaves it to the window (it moves on, as in a
    // box).
    void spazioClicca_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<bool>("clic");
        QTest::newRow("Spazio") << int(Qt::Key_Space) << true;
        QTest::newRow("Invio") << int(Qt::Key_Return) << false;
        QTest::newRow("Invio tastierino") << int(Qt::Key_Enter) << false;
    }

    void spazioClicca()
    {
        QFETCH(int, tasto);
        QFETCH(bool, clic);
        KeyedTree t;
        esegui(t, {"add R -"});
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QSignalSpy click(&t, &KeyedTree::NodeClick);
        t.setFocus();
        // the root alone: the focus makes it current, no click yet
        t.setCurrentItem(t.Node(QStringLiteral("R")).item(), 0, QItemSelectionModel::NoUpdate);
        QCOMPARE(click.count(), 0);
        QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::NoModifier);
        QApplication::sendEvent(&t, &premuto);
        QCOMPARE(premuto.isAccepted(), clic);   // an Enter not taken goes on to the window
        QTest::keyRelease(&t, Qt::Key(tasto));
        QCOMPARE(click.count(), clic ? 1 : 0);
        if (clic) {
            QCOMPARE(click.at(0).at(0).value<TreeNode>().Key(), QStringLiteral("R"));
            QCOMPARE(t.SelectedItem().Key(), QStringLiteral("R"));
        }

        // again on the node already selected
        QTest::keyClick(&t, Qt::Key(tasto));
        QCOMPARE(click.count(), clic ? 2 : 0);

        // with Ctrl or Alt it is no click (those keys belong to the menus)
        QTest::keyClick(&t, Qt::Key(tasto), Qt::ControlModifier);
        QTest::keyClick(&t, Qt::Key(tasto), Qt::AltModifier);
        QCOMPARE(click.count(), clic ? 2 : 0);

        // an empty tree: nothing to click
        t.Clear();
        QTest::keyClick(&t, Qt::Key(tasto));
        QCOMPARE(click.count(), clic ? 2 : 0);
    }

    // A tree just built has no current node (an empty archive shows the
    // root alone): Space clicks the first node, so the keyboard starts a
    // record as the mouse does.
    void spazioSenzaNodoCorrente()
    {
        KeyedTree t;
        esegui(t, {"add R -", "add A R"});
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.setCurrentItem(nullptr);
        QVERIFY(!t.currentItem());
        QSignalSpy click(&t, &KeyedTree::NodeClick);
        QTest::keyClick(&t, Qt::Key_Space);
        QCOMPARE(click.count(), 1);
        QCOMPARE(click.at(0).at(0).value<TreeNode>().Key(), QStringLiteral("R"));
    }

    void espandiChiudi()
    {
        KeyedTree t;
        esegui(t, {"add R -", "add A R"});
        QSignalSpy espandi(&t, &KeyedTree::Expand);
        QSignalSpy chiudi(&t, &KeyedTree::Collapse);
        TreeNode r = t.Node(QStringLiteral("R"));
        r.setExpanded(true);
        QCOMPARE(espandi.count(), 1);
        QCOMPARE(espandi.at(0).at(0).value<TreeNode>(), r);
        r.setExpanded(true);   // already open
        QCOMPARE(espandi.count(), 1);
        r.setExpanded(false);
        QCOMPARE(chiudi.count(), 1);
        QVERIFY(!r.Expanded());
    }

    void immagineSelezionata()
    {
        KeyedTree t;
        QPixmap rosso(8, 8), verde(8, 8);
        rosso.fill(Qt::red);
        verde.fill(Qt::green);
        t.AddImage(QStringLiteral("Tipo"), QIcon(rosso));
        t.AddImage(QStringLiteral("TipoSel"), QIcon(verde));
        TreeNode a = t.Add(QString(), KeyedTree::Last, QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("Tipo"), QStringLiteral("TipoSel"));
        TreeNode b = t.Add(QString(), KeyedTree::Last, QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("Tipo"), QStringLiteral("TipoSel"));
        auto colore = [](const TreeNode& n) { return n.item()->icon(0).pixmap(8, 8).toImage().pixelColor(4, 4); };
        t.setSelectedItem(a);
        QCOMPARE(colore(a), QColor(Qt::green));
        QCOMPARE(colore(b), QColor(Qt::red));
        t.setSelectedItem(b);
        QCOMPARE(colore(a), QColor(Qt::red));
        QCOMPARE(colore(b), QColor(Qt::green));
    }
};

QTEST_MAIN(TestKeyedTree)
#include "tst_keyedtree.moc"
