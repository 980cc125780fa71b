// The course tree: courses with recipes in code order, base recipes grouped
// by kind, recipes by description, the filter, and the parent a saved recipe
// goes under.
#include "BancoRicette.h"

#include "platform/widgets/CodedItems.h"
#include "recipes/AlberoRicette.h"

#include <QTest>

using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

// Every node as "parent>key:text[tag]", in tree order.
QStringList Nodi(const KeyedTree& albero)
{
    // Walks the tree depth first, each node before its children and siblings in order, so
    // comparing the lists checks nesting and order as well as content.
    QStringList out;
    // A std::function and not auto, because the lambda calls itself by name.
    std::function<void(const TreeNode&)> visita = [&](const TreeNode& n) {
        // The root has no parent, so its entry starts with a bare ">".
        const QString padre = n.Parent() ? n.Parent().Key() : QString();
        out << padre + u'>' + n.Key() + u':' + n.Text() + (n.Tag().isEmpty() ? QString() : u'[' + n.Tag() + u']');
        for (TreeNode c = n.Child(); c; c = c.Next())
            visita(c);
    };
    // Goes on to the root's siblings, so a node wrongly added beside it at the top level shows up
    // in the list as well.
    for (TreeNode n = albero.FindNode(QStringLiteral("Radice")); n; n = n.Next())
        visita(n);
    return out;
}

} // namespace

// The tree functions are given no database: BancoRicette opens its copy as G().DB, so each test
// has to create it before building a tree or loading the filter.
class TestAlberoRicette : public QObject {
    Q_OBJECT
private slots:
    // The recipe ids are known only after the inserts, so the expected lists hold %1 to %8 for
    // them, and %G1 and %G2 for group names taken from the message table.
    void costruzione_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("attesi");
        const QString gruppo1 = QStringLiteral("%G1"), gruppo2 = QStringLiteral("%G2");
        // A course key is R and the code padded to six digits (020 gives R000020), a group key
        // adds RB and the kind (R000200RB000001), and a recipe key is R and its id. Base recipes
        // without a kind come before the groups.
        QTest::newRow("tutte")
            << "*"
            << QStringList{">Radice:Nuova Ricetta",
                           "Radice>R000020:Antipasti", "R000020>R%1:Bruschetta[%1]", "R000020>R%2:crostini[%2]",
                           "Radice>R000200:Ricette base",
                           "R000200>R%5:Senza tipo[%5]",
                           "R000200>R000200RB000001:" + gruppo1, "R000200RB000001>R%3:Brodo[%3]",
                           "R000200>R000200RB000002:" + gruppo2, "R000200RB000002>R%4:Crema[%4]",
                           "Radice>R------:(non classificati)", "R------>R%6:Orfana[%6]",
                           "R------>R%7:Portata ignota[%7]", "R------>R%8:Portata nulla[%8]"};
        // With a single course chosen, the node for unclassified recipes is absent too.
        QTest::newRow("una portata")
            << "200"
            << QStringList{">Radice:Nuova Ricetta", "Radice>R000200:Ricette base", "R000200>R%5:Senza tipo[%5]",
                           "R000200>R000200RB000001:" + gruppo1, "R000200RB000001>R%3:Brodo[%3]",
                           "R000200>R000200RB000002:" + gruppo2, "R000200RB000002>R%4:Crema[%4]"};
        QTest::newRow("portata senza ricette") << "070" << QStringList{">Radice:Nuova Ricetta"};
        // An empty filter is not the same as "*": it selects no course, and only the root is left.
        QTest::newRow("nessun filtro scelto") << "" << QStringList{">Radice:Nuova Ricetta"};
    }
    void costruzione()
    {
        QFETCH(QString, filtro);
        QFETCH(QStringList, attesi);
        BancoRicette b;
        // Crostini goes in before Bruschetta and Crema before Brodo, so the expected order cannot
        // come from the order of insertion.
        const qint64 crostini = b.ricetta({{"Descrizione", "crostini"}}, {}, {{"Id_Portata", "020"}});
        const qint64 bruschetta = b.ricetta({{"Descrizione", "Bruschetta"}}, {}, {{"Id_Portata", "020"}});
        const qint64 crema = b.ricetta({{"Descrizione", "Crema"}}, {}, {{"Id_Portata", "200"}, {"Base", "2"}});
        const qint64 brodo = b.ricetta({{"Descrizione", "Brodo"}}, {}, {{"Id_Portata", "200"}, {"Base", "1"}});
        // A base recipe without a kind stands under the course and the
        // build goes on past it.
        const qint64 senza = b.ricetta({{"Descrizione", "Senza tipo"}}, {}, {{"Id_Portata", "200"}, {"Base", ""}});
        // Without classification, or with a course that is not in the table:
        // under the node of their own when every course is shown.
        const qint64 orfana = b.inserisci("Ricette", {{"Descrizione", "Orfana"}});
        const qint64 ignota = b.ricetta({{"Descrizione", "Portata ignota"}}, {}, {{"Id_Portata", "999"}});
        // The keys are present with a null value, so ricetta() keeps the null and does not fall
        // back to its default course "020".
        const qint64 nulla = b.ricetta({{"Descrizione", "Portata nulla"}}, {}, {{"Id_Portata", QVariant()}, {"Base", QVariant()}});

        KeyedTree albero;
        albero_ricette::CostruisciAlbero(&albero, filtro);

        // The position in this list is the placeholder's number: bruschetta is %1, nulla is %8.
        // Both have to change together.
        const QList<qint64> id{bruschetta, crostini, brodo, crema, senza, orfana, ignota, nulla};
        // Works while the numbers have one digit; with a tenth recipe, the pass for %1 would also
        // hit the start of %10.
        for (QString& a : attesi)
            for (int i = 0; i < id.size(); ++i)
                a.replace(QStringLiteral("%") + QString::number(i + 1), QString::number(id[i]));
        // Done after the ids, so that a message text is never searched for id placeholders.
        for (QString& a : attesi)
            a.replace(QStringLiteral("%G1"), TestoMessaggio(411)).replace(QStringLiteral("%G2"), TestoMessaggio(412));
        QCOMPARE(Nodi(albero), attesi);
        QVERIFY(albero.FindNode(QStringLiteral("Radice")).Expanded());
        // The recipes with a missing, unknown or null course must not raise a message box during
        // the build.
        QVERIFY(b.boxes.isEmpty());
    }

    // Even with "*", courses without recipes get no node, and neither does the unclassified group
    // when it would be empty.
    void archivioVuoto()
    {
        BancoRicette b;
        KeyedTree albero;
        albero_ricette::CostruisciAlbero(&albero, QStringLiteral("*"));
        QCOMPARE(Nodi(albero), QStringList{">Radice:Nuova Ricetta"});
    }

    // The tree holds only course 020 beforehand, so the first row finds its node and the others
    // need one created.
    void nodoPadre_data()
    {
        QTest::addColumn<QString>("portata");
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("nonno");
        QTest::newRow("portata esistente") << "020" << 0 << "R000020" << "Radice";
        QTest::newRow("portata nuova") << "070" << 0 << "R000070" << "Radice";
        // Neither course 200 nor its group exists yet: the call has to create both and return the
        // group, R000200RB000002, placed under R000200.
        QTest::newRow("gruppo nuovo sotto la base") << "200" << 2 << "R000200RB000002" << "R000200";
        // A base of 0 means no kind, so the recipe goes directly under the course node.
        QTest::newRow("base senza tipo") << "200" << 0 << "R000200" << "Radice";
    }
    void nodoPadre()
    {
        QFETCH(QString, portata);
        QFETCH(int, base);
        BancoRicette b;
        b.ricetta({{"Descrizione", "Bruschetta"}}, {}, {{"Id_Portata", "020"}});
        KeyedTree albero;
        albero_ricette::CostruisciAlbero(&albero, QStringLiteral("*"));
        const int prima = albero.Count();
        const TreeNode n = albero_ricette::NodoPadre(&albero, portata, QStringLiteral("Testo"), base);
        // QTEST compares with the named column of the current row, so chiave and nonno need no
        // QFETCH.
        QTEST(n.Key(), "chiave");
        QTEST(n.Parent().Key(), "nonno");
        // Asked again, the same node.
        QCOMPARE(albero_ricette::NodoPadre(&albero, portata, QStringLiteral("Testo"), base), n);
        // The count stays the same for a course already in the tree and grows for a new one;
        // existing nodes must not be lost.
        QVERIFY(albero.Count() >= prima);
    }

    void filtroPortate()
    {
        BancoRicette b;
        widgets::CodedCombo filtro;
        albero_ricette::CaricaFiltroPortate(&filtro);
        // The first entry carries the same "*" that CostruisciAlbero takes as every course.
        QCOMPARE(filtro.Code(0), QStringLiteral("*"));
        QCOMPARE(widgets::itemDisplay(filtro.List(0)), QStringLiteral("Tutte"));
        // The first and last codes, 010 and 200, come from the supplied course table and change if
        // its courses do.
        QCOMPARE(filtro.Code(1), QStringLiteral("010"));
        QCOMPARE(filtro.Code(filtro.ListCount() - 1), QStringLiteral("200"));
    }
};

QTEST_MAIN(TestAlberoRicette)
#include "tst_alberoricette.moc"
