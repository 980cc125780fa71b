// The product window as a cook opens a product, at the size the frame
// gives it at 1024 x 720, over the supplied type names (the longest among
// them) and a product named as long as the archive allows: the type box
// shows the usual type names whole, the tree takes a share of the window
// fit for its types, and the card keeps every control whole.
#include "ArchivioProdottiProva.h"
#include "support/Attese.h"

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"
#include "products/Prodotti.h"

#include <QSplitter>
#include <QStyleOptionComboBox>
#include <QTest>

using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

// The room a combo gives its text.
int Campo(QComboBox* c)
{
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    return c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).width();
}

} // namespace

class TestDisposizioneProdotti : public QObject {
    Q_OBJECT
private slots:
    void tipoIntero_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("vegetables") << QStringLiteral("070") << QStringLiteral("Ortaggi, verdure e legumi freschi");
        QTest::newRow("preserves") << QStringLiteral("170") << QStringLiteral("Conserve, sottoli e confetture");
    }
    void tipoIntero()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, nome);
        ArchivioProdotti arc;
        BoxRegistrati box;
        G().Impostazioni.Prodotti.BarraDivisore = 0;
        arc.inserisci(QStringLiteral("T_TipoProdotto"), {{"Id_Tipo", tipo}, {"Descrizione", nome}});
        arc.inserisci(QStringLiteral("T_TipoProdotto"),
                      {{"Id_Tipo", "180"}, {"Descrizione", "Zucchero, cioccolato e basi per pasticceria"}});
        QString lungo = QStringLiteral("Zucchine romanesche con il fiore");
        while (lungo.size() < 100)
            lungo += QStringLiteral(" di coltivazione biologica");
        const qint64 p = arc.prodotto({{"Descrizione", lungo.left(100)}, {"Id_Tipo", tipo}, {"Prezzo", 2.5}});
        Prodotti w;
        w.resize(1014, 560);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* albero = w.findChild<KeyedTree*>(QStringLiteral("TreeView1"));
        const TreeNode n = albero->Node(QStringLiteral("P%1").arg(p));
        albero->setSelectedItem(n);
        emit albero->NodeClick(n);
        QVERIFY(supporto::FinitoDaSe(&w));
        auto* cboTipo = w.findChild<widgets::CodedCombo*>(QStringLiteral("cboTipo"));
        QCOMPARE(cboTipo->currentText().trimmed(), nome);
        const int serve = cboTipo->fontMetrics().horizontalAdvance(nome);
        QVERIFY2(serve <= Campo(cboTipo), qPrintable(QStringLiteral("\"%1\": %2 px in %3").arg(nome).arg(serve).arg(Campo(cboTipo))));
        // the tree: a share of the window, never the whole long name's width
        auto* divisore = w.findChild<QSplitter*>(QStringLiteral("imgSplit"));
        const QList<int> s = divisore->sizes();
        QVERIFY2(s[0] >= (s[0] + s[1]) / 4 && s[0] <= 0.5 * (s[0] + s[1]) + 1,
                 qPrintable(QStringLiteral("tree %1 of %2").arg(s[0]).arg(s[0] + s[1])));
        auto* scheda = w.findChild<QWidget*>(QStringLiteral("destra"));
        QVERIFY(scheda->width() >= scheda->minimumSizeHint().width());
    }
};

QTEST_MAIN(TestDisposizioneProdotti)
#include "tst_disposizioneprodotti.moc"
