// The keyed list: rows by key and by display index, sub-items and hidden
// columns, sorting on a column, and the events the user raises but code
// does not.
#include "platform/widgets/KeyedList.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using widgets::ControlError;
using widgets::KeyedList;
using widgets::ListItem;

namespace {

QString testiPerIndice(const KeyedList& l)
{
    QStringList t;
    for (int i = 1; i <= l.Count(); ++i)
        t << l.Item(i).Text();
    return t.join(QLatin1Char(','));
}

void colonne(KeyedList& l)
{
    l.AddColumn(QStringLiteral("Descrizione"), 150);
    l.AddColumn(QStringLiteral("Quantità"), 60, Qt::AlignRight);
    l.AddColumn(QStringLiteral("Codice"), 0);   // hidden
}

} // namespace

class TestKeyedList : public QObject {
    Q_OBJECT

private slots:
    void righePerChiaveEIndice()
    {
        KeyedList l;
        colonne(l);
        l.Add(QStringLiteral("P1"), QStringLiteral("Farina"));
        l.Add(QStringLiteral("P2"), QStringLiteral("Burro"));
        l.Add(1, QStringLiteral("P3"), QStringLiteral("Uova"));   // inserted on top
        QCOMPARE(testiPerIndice(l), QStringLiteral("Uova,Farina,Burro"));
        QCOMPARE(l.Item(QStringLiteral("P2")).Index(), 3);

        l.Remove(QStringLiteral("P3"));
        QCOMPARE(l.Item(QStringLiteral("P2")).Index(), 2);
        QVERIFY(!l.Exists(QStringLiteral("P3")));

        try {
            l.Add(QStringLiteral("P1"), QStringLiteral("again"));
            QFAIL("a duplicate key was accepted");
        } catch (const ControlError& e) {
            QCOMPARE(e.number(), widgets::err::KeyNotUnique);
        }
        try {
            l.Add(9, QStringLiteral("P9"), QStringLiteral("far"));
            QFAIL("an index past the end was accepted");
        } catch (const ControlError& e) {
            QCOMPARE(e.number(), widgets::err::InvalidIndex);
        }
        QCOMPARE(l.Count(), 2);

        // Clear empties the rows and keeps the columns
        l.Clear();
        QCOMPARE(l.Count(), 0);
        QCOMPARE(l.ColumnCount(), 3);
        QCOMPARE(l.ColumnText(2), QStringLiteral("Quantità"));
    }

    void colonnaNascostaTieneIValori()
    {
        KeyedList l;
        colonne(l);
        ListItem r = l.Add(QStringLiteral("P7"), QStringLiteral("Zucchero"));
        r.setSubItem(1, QStringLiteral("250"));
        r.setSubItem(2, QStringLiteral("7"));
        r.setTag(QStringLiteral("P"));
        QCOMPARE(l.ColumnWidth(3), 0);
        QVERIFY(l.ColumnWidth(2) > 0);
        QCOMPARE(l.Item(1).SubItem(2), QStringLiteral("7"));
        QCOMPARE(l.Item(1).Tag(), QStringLiteral("P"));
        // widening the column shows it again
        l.SetColumnWidth(3, 40);
        QCOMPARE(l.ColumnWidth(3), 40);
        QVERIFY(!l.isColumnHidden(2));
    }

    void ordinamento_data()
    {
        QTest::addColumn<int>("chiave");
        QTest::addColumn<int>("ordine");
        QTest::addColumn<QString>("attesi");
        // rows (text, sub-item 1): ("zucca","3"), ("Età","1"), ("eta","2"), ("Anice","10")
        QTest::newRow("text ascending, case ignored, plain letter before accented")
            << 0 << int(KeyedList::Ascending) << "Anice,eta,Età,zucca";
        QTest::newRow("text descending") << 0 << int(KeyedList::Descending) << "zucca,Età,eta,Anice";
        QTest::newRow("sub-item compared as text") << 1 << int(KeyedList::Ascending) << "Età,Anice,eta,zucca";
    }
    void ordinamento()
    {
        QFETCH(int, chiave);
        QFETCH(int, ordine);
        QFETCH(QString, attesi);
        KeyedList l;
        colonne(l);
        const QList<QPair<QString, QString>> righe = {{"zucca", "3"}, {"Età", "1"}, {"eta", "2"}, {"Anice", "10"}};
        int n = 0;
        for (const auto& r : righe)
            l.Add(QStringLiteral("K%1").arg(++n), r.first).setSubItem(1, r.second);
        l.setSortKey(chiave);
        l.setSortOrder(KeyedList::SortOrder(ordine));
        l.setSorted(true);
        QCOMPARE(testiPerIndice(l), attesi);
    }

    void righeAggiunteDopoTrovanoIlPosto()
    {
        KeyedList l;
        colonne(l);
        l.setSortKey(1);
        l.setSorted(true);
        l.Add(QStringLiteral("A"), QStringLiteral("a")).setSubItem(1, QStringLiteral("m"));
        // the sort column is filled after the row was added
        ListItem b = l.Add(QStringLiteral("B"), QStringLiteral("b"));
        b.setSubItem(1, QStringLiteral("c"));
        QCOMPARE(testiPerIndice(l), QStringLiteral("b,a"));
        QCOMPARE(b.Index(), 1);
        // editing the sort column moves the row
        b.setSubItem(1, QStringLiteral("z"));
        QCOMPARE(testiPerIndice(l), QStringLiteral("a,b"));
        // with sorting off rows stay where they are put
        l.setSorted(false);
        l.Add(1, QStringLiteral("C"), QStringLiteral("c")).setSubItem(1, QStringLiteral("zz"));
        QCOMPARE(testiPerIndice(l), QStringLiteral("c,a,b"));
    }

    // Rows filled inside a Lotto: whatever is read through the list sees
    // them as if each had joined on Add; the view takes them in one
    // insertion when the (outermost) Lotto ends.
    void lottoVistoComeRigheAggiunte()
    {
        KeyedList l;
        colonne(l);
        l.Add(QStringLiteral("A"), QStringLiteral("a"));
        QSignalSpy inserite(l.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy cambiate(l.model(), &QAbstractItemModel::dataChanged);
        {
            KeyedList::Lotto esterno(l);
            {
                KeyedList::Lotto interno(l);
                l.Reserve(3);
                l.Add(QStringLiteral("B"), QStringLiteral("b")).setSubItem(1, QStringLiteral("2"));
                ListItem c = l.Add(QStringLiteral("C"), QStringLiteral("c"));
                c.setSubItem(1, QStringLiteral("3"));
                c.setTag(QStringLiteral("t"));
                QCOMPARE(l.Count(), 3);
                QVERIFY(l.Exists(QStringLiteral("C")));
                QCOMPARE(l.FindItem(QStringLiteral("C")).SubItem(1), QStringLiteral("3"));
            }
            l.Add(QStringLiteral("D"), QStringLiteral("d"));
            QCOMPARE(inserite.count(), 0);      // the inner end leaves them waiting
            QCOMPARE(l.Count(), 4);
        }
        QCOMPARE(inserite.count(), 1);
        QCOMPARE(cambiate.count(), 0);          // filled before they joined
        QCOMPARE(l.model()->rowCount(), 4);
        QCOMPARE(testiPerIndice(l), QStringLiteral("a,b,c,d"));
        QCOMPARE(l.Item(QStringLiteral("C")).Tag(), QStringLiteral("t"));
        QCOMPARE(l.Item(3).SubItem(1), QStringLiteral("3"));
    }

    // Reading by index, inserting at an index, removing, selecting and
    // clearing inside a Lotto all act on the rows waiting to join.
    void lottoLettureEModifiche()
    {
        KeyedList l;
        colonne(l);
        KeyedList::Lotto lotto(l);
        ListItem a = l.Add(QStringLiteral("A"), QStringLiteral("a"));
        ListItem b = l.Add(QStringLiteral("B"), QStringLiteral("b"));
        QCOMPARE(b.Index(), 2);
        QCOMPARE(l.Item(1).Key(), QStringLiteral("A"));
        l.Add(1, QStringLiteral("Z"), QStringLiteral("z"));
        l.Add(QStringLiteral("C"), QStringLiteral("c"));
        QCOMPARE(testiPerIndice(l), QStringLiteral("z,a,b,c"));
        l.Remove(QStringLiteral("B"));
        QVERIFY(b.isNull());
        QCOMPARE(testiPerIndice(l), QStringLiteral("z,a,c"));
        l.setSelectedItem(l.Item(QStringLiteral("C")));
        QCOMPARE(l.SelectedItem().Key(), QStringLiteral("C"));
        l.Add(QStringLiteral("D"), QStringLiteral("d"));
        l.Clear();
        QCOMPARE(l.Count(), 0);
        QVERIFY(a.isNull());
        QVERIFY(!l.Exists(QStringLiteral("D")));
        l.Add(QStringLiteral("E"), QStringLiteral("e"));
        QCOMPARE(testiPerIndice(l), QStringLiteral("e"));
    }

    // A sorted list sorts the rows of a Lotto with the others, rows of equal
    // keys (case aside) in the order they were added.
    void lottoInUnaListaOrdinata()
    {
        KeyedList l;
        colonne(l);
        l.setSortKey(1);
        l.setSorted(true);
        l.Add(QStringLiteral("A"), QStringLiteral("a")).setSubItem(1, QStringLiteral("m"));
        {
            KeyedList::Lotto lotto(l);
            l.Add(QStringLiteral("B"), QStringLiteral("b")).setSubItem(1, QStringLiteral("z"));
            l.Add(QStringLiteral("C"), QStringLiteral("c")).setSubItem(1, QStringLiteral("c"));
            QCOMPARE(l.Item(QStringLiteral("C")).Index(), 1);
            // equal keys keep the order they were added in
            l.Add(QStringLiteral("E"), QStringLiteral("e")).setSubItem(1, QStringLiteral("M"));
        }
        l.Add(QStringLiteral("D"), QStringLiteral("d")).setSubItem(1, QStringLiteral("n"));
        l.Add(QStringLiteral("F"), QStringLiteral("f")).setSubItem(1, QStringLiteral("m"));
        QCOMPARE(testiPerIndice(l), QStringLiteral("c,a,e,f,d,b"));
    }

    // A fill that stops on an error inside a Lotto keeps the rows it added.
    void lottoInterrottoTieneLeRighe()
    {
        KeyedList l;
        colonne(l);
        try {
            KeyedList::Lotto lotto(l);
            l.Add(QStringLiteral("A"), QStringLiteral("a"));
            l.Add(QStringLiteral("B"), QStringLiteral("b"));
            l.Add(QStringLiteral("A"), QStringLiteral("again"));
            QFAIL("a duplicate key was accepted");
        } catch (const ControlError& e) {
            QCOMPARE(e.number(), widgets::err::KeyNotUnique);
        }
        QCOMPARE(l.model()->rowCount(), 2);
        QCOMPARE(testiPerIndice(l), QStringLiteral("a,b"));
    }

    // A cell shows its column's alignment: for rows added before or after
    // the column was set, inside a Lotto or not, until the cell has its own.
    void allineamentoDellaColonna_data()
    {
        QTest::addColumn<bool>("inLotto");
        QTest::newRow("rows added one by one") << false;
        QTest::newRow("rows added in a Lotto") << true;
    }
    void allineamentoDellaColonna()
    {
        QFETCH(bool, inLotto);
        KeyedList l;
        l.AddColumn(QStringLiteral("Descrizione"), 150);
        {
            std::optional<KeyedList::Lotto> lotto;
            if (inLotto)
                lotto.emplace(l);
            l.Add(QStringLiteral("A"), QStringLiteral("a"));
            l.AddColumn(QStringLiteral("Costo"), 60, Qt::AlignRight);
            l.Add(QStringLiteral("B"), QStringLiteral("b")).setSubItem(1, QStringLiteral("1,00"));
        }
        const auto allineamento = [&](int riga, int colonna) {
            return Qt::Alignment(l.model()->index(riga, colonna).data(Qt::TextAlignmentRole).toInt());
        };
        for (int riga = 0; riga < 2; ++riga) {
            QCOMPARE(allineamento(riga, 0), Qt::AlignLeft | Qt::AlignVCenter);
            QCOMPARE(allineamento(riga, 1), Qt::AlignRight | Qt::AlignVCenter);
        }
        l.setColumnAlignment(2, Qt::AlignHCenter);   // columns count from 1
        QCOMPARE(allineamento(0, 1), Qt::AlignHCenter | Qt::AlignVCenter);
        l.Item(QStringLiteral("B")).item()->setTextAlignment(1, Qt::AlignLeft);
        QCOMPARE(allineamento(1, 1), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(allineamento(0, 1), Qt::AlignHCenter | Qt::AlignVCenter);
    }

    void itemClickSoloDallUtente()
    {
        KeyedList l;
        colonne(l);
        l.Add(QStringLiteral("A"), QStringLiteral("a"));
        l.Add(QStringLiteral("B"), QStringLiteral("b"));
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        QSignalSpy click(&l, &KeyedList::ItemClick);
        QSignalSpy colonna(&l, &KeyedList::ColumnClick);

        l.setSelectedItem(l.Item(1));
        QCOMPARE(l.SelectedItem().Key(), QStringLiteral("A"));
        QCOMPARE(click.count(), 0);

        l.setFocus();
        QTest::keyClick(&l, Qt::Key_Down);
        QCOMPARE(click.count(), 1);
        QCOMPARE(click.at(0).at(0).value<ListItem>().Key(), QStringLiteral("B"));

        QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.Item(1).item()).center());
        QCOMPARE(click.count(), 2);
        QCOMPARE(l.SelectedItem().Key(), QStringLiteral("A"));

        const int x = l.header()->sectionViewportPosition(1) + 5;
        QTest::mouseClick(l.header()->viewport(), Qt::LeftButton, {}, QPoint(x, l.header()->height() / 2));
        QCOMPARE(colonna.count(), 1);
        QCOMPARE(colonna.at(0).at(0).toInt(), 2);
    }

    void itemCheckSoloDalleSpunteDellUtente()
    {
        KeyedList l;
        colonne(l);
        l.setCheckboxes(true);
        ListItem a = l.Add(QStringLiteral("A"), QStringLiteral("a"));
        QSignalSpy spunta(&l, &KeyedList::ItemCheck);
        a.setChecked(true);                   // code
        a.setText(QStringLiteral("a2"));      // an edit of the row
        QCOMPARE(spunta.count(), 0);
        QVERIFY(a.Checked());
        // the view ticks through the model, as a click on the box does
        l.model()->setData(l.model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
        QCOMPARE(spunta.count(), 1);
        QVERIFY(!a.Checked());
    }
};

QTEST_MAIN(TestKeyedList)
#include "tst_keyedlist.moc"
