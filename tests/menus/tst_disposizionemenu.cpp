// The menu window as a cook reaches a banquet menu, at the size the frame
// gives it: the type opened in the tree and the menu loaded by mouse
// clicks, every tab, an edit saved with Applica. The tree keeps one width
// through all of it, the tab bar shows every tab whole (no scroll arrows)
// and the composition shows its lines whole.
#include "FinestraMenuProva.h"
#include "support/Attese.h"

#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

// A click where the user clicks a node.
void Clicca(KeyedTree* albero, const QString& chiave)
{
    const TreeNode n = albero->Node(chiave);
    // The scroll comes first because visualItemRect gives viewport coordinates: a node scrolled
    // out of sight has its centre outside the viewport, and the click would miss it.
    albero->scrollToItem(n.item());
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(n.item()).center());
    QVERIFY(supporto::FinitoDaSe(albero->window()));
}

// The constructor only stores the data. The window is opened afterwards by the test, so its tree
// is read with both menus already there. The long names are there to strain the widths being
// measured.
struct Banchetto : FinestraMenuProva {
    qint64 nozze = 0;
    Banchetto()
    {
        const qint64 p = a.prodotto({{"Prezzo", 10}});
        const qint64 r = a.ricetta({{"Descrizione", "Crostata di frutta fresca di stagione con crema pasticcera"},
                                    {"Porzioni", 12}, {"PesoPorzione", 120}},
                                   {{p, 1.2}});
        // Type "020" is what puts this menu under the node M000020, the one the test clicks first.
        nozze = a.menuCompleto({{"Descrizione", "Banchetto di nozze Ferretti con buffet di dolci e frutta"},
                                {"Id_TipoMenu", "020"}, {"Coperti", 120}, {"GrammaturaUsata", "1"}},
                               {{"G010", "Dolci della tradizione"}},
                               {{"G010", r, "R", "Crostata di frutta fresca di stagione con crema pasticcera", 120}});
        a.menuCompleto({{"Descrizione", "Pranzo"}, {"Id_TipoMenu", "030"}, {"Coperti", 10}, {"GrammaturaUsata", "2"}},
                       {{"G010", "Aperitivi"}}, {});
    }
    KeyedTree* albero() const { return c<KeyedTree>(QStringLiteral("TreeView1")); }
    // An index without a pane gives 0, which the test rules out by asking for a first width above
    // 0.
    int larghezzaAlbero() const { return c<QSplitter>(QStringLiteral("imgSplit"))->sizes().value(0); }

    // The tab bar and the composition as drawn now.
    QStringList difetti(const QString& stato) const
    {
        QStringList d;
        auto* schede = c<QTabWidget>(QStringLiteral("SSTab1"));
        const QTabBar* barra = schede->tabBar();
        // right() is the last pixel inside the tab, not the one after it: in a bar of 300 px a tab
        // ending at 299 fits and one ending at 300 is reported.
        const int ultima = barra->tabRect(barra->count() - 1).right();
        if (ultima >= barra->width())
            d << QStringLiteral("%1: tabs end at %2 in a bar of %3").arg(stato).arg(ultima).arg(barra->width());
        // QTabBar keeps its scroll arrows as child widgets and shows them only when the tabs do
        // not fit, so a visible child counts as a defect.
        for (QWidget* f : barra->findChildren<QWidget*>())
            if (f->isVisible())
                d << QStringLiteral("%1: the tab bar shows %2").arg(stato, QString::fromLatin1(f->metaObject()->className()));
        const KeyedTree* righe = composizione();
        if (righe->isVisible()) {
            // QTreeView makes sizeHintForColumn protected, while its base class has it public. The
            // call is virtual, so the tree's own version still runs.
            const int voci = static_cast<const QAbstractItemView*>(righe)->sizeHintForColumn(0);
            if (voci > righe->viewport()->width())
                d << QStringLiteral("%1: composition lines of %2 px in %3").arg(stato).arg(voci).arg(righe->viewport()->width());
        }
        return d;
    }
};

} // namespace

class TestDisposizioneMenu : public QObject {
    Q_OBJECT
private slots:
    void banchettoDalSuoAlbero()
    {
        Banchetto b;
        b.apriFinestra(true);
        b.w->resize(1014, 590);
        QVERIFY(supporto::Assestato(b.w.get()));
        const int prima = b.larghezzaAlbero();
        QVERIFY(prima > 0);
        // Layout defects are gathered with the state they appeared in and checked once at the end,
        // so one run lists them all.
        QStringList d = b.difetti(QStringLiteral("opened"));

        Clicca(b.albero(), QStringLiteral("M000020"));
        // The menu's node can be clicked only while its type is expanded; in a collapsed branch it
        // has no rectangle to aim at.
        QVERIFY(b.albero()->Node(QStringLiteral("M000020")).Expanded());
        Clicca(b.albero(), QStringLiteral("M%1").arg(b.nozze));
        QCOMPARE(b.casella("txt1_0")->text(), QStringLiteral("Banchetto di nozze Ferretti con buffet di dolci e frutta"));
        // Collapsed lines do not count in the column's width hint, so every group is opened before
        // measuring.
        b.composizione()->expandAll();
        QVERIFY(supporto::Assestato(b.w.get()));
        auto* schede = b.c<QTabWidget>(QStringLiteral("SSTab1"));
        for (int i = 0; i < schede->count(); ++i) {
            schede->setCurrentIndex(i);
            QVERIFY(supporto::Assestato(b.w.get()));
            d << b.difetti(QStringLiteral("menu opened, tab %1").arg(i));
            if (b.larghezzaAlbero() != prima)
                d << QStringLiteral("tab %1: tree %2 px, %3 before").arg(i).arg(b.larghezzaAlbero()).arg(prima);
        }
        schede->setCurrentIndex(0);
        QVERIFY(supporto::Assestato(b.w.get()));

        // an edit saved
        QLineEdit* coperti = b.casella("txt1_1");
        coperti->setFocus();
        // With the old covers selected, the typed 150 replaces 120 instead of being added to its
        // digits.
        coperti->selectAll();
        QTest::keyClicks(coperti, QStringLiteral("150"));
        // The edit must be pending before the click and gone after it, which shows that the button
        // itself did the save.
        QVERIFY(b.applica());
        QTest::mouseClick(b.c<QPushButton>(QStringLiteral("cmdApplica")), Qt::LeftButton);
        QVERIFY(supporto::Assestato(b.w.get()));
        QVERIFY(!b.applica());
        d << b.difetti(QStringLiteral("after Applica"));
        if (b.larghezzaAlbero() != prima)
            d << QStringLiteral("after Applica: tree %1 px, %2 before").arg(b.larghezzaAlbero()).arg(prima);
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestDisposizioneMenu)
#include "tst_disposizionemenu.moc"
