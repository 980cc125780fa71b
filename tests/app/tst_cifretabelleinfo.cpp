// The information tables' grid as a cook meets it, opened from its menu
// entry: a figure typed with real keys into a number cell past what a number
// box takes, or past what the column holds, is refused in words when the
// cell is left by a click on another row, by Tab, by Return or by the
// new-row button. The words come once the key or the click is over; the
// figure stays in the cell, its cell current, and nothing is stored. A
// figure the column takes is stored as typed.

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/DataGrid.h"
#include "reference/TabelleInfo.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"
#include "support/Interrogazioni.h"
#include "support/Mouse.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

using supporto::Cornice;

// How the cell is left.
enum class Uscita { Clic, Tab, Invio, NuovaRiga };

// A click (or a double click) of the left button at `p` of `w`, through its
// window as a hand gives it.
void Clicca(QWidget* w, QPoint p, bool doppio = false)
{
    QWindow* finestra = w->window()->windowHandle();
    QVERIFY(finestra);
    const QPoint punto = finestra->mapFromGlobal(w->mapToGlobal(p));
    if (doppio)
        QTest::mouseDClick(finestra, Qt::LeftButton, {}, punto);
    else
        QTest::mouseClick(finestra, Qt::LeftButton, {}, punto);
}

QPoint Centro(widgets::DataGrid* g, int riga, int colonna)
{
    const QModelIndex i = g->model()->index(riga, colonna);
    g->scrollTo(i);
    return g->visualRect(i).center();
}

// The rows of an information table, whole, in the order of their keys.
QStringList Righe(const QString& tabella)
{
    return supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM [z %1] ORDER BY 1").arg(tabella));
}

} // namespace

class TestCifreTabelleInfo : public QObject {
    Q_OBJECT
private slots:
    void cifraOltreLaCasella_data();
    void cifraOltreLaCasella();
};

void TestCifreTabelleInfo::cifraOltreLaCasella_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("voce");         // the row's text in column 1 ("" the first row)
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("uscita");
    QTest::addColumn<QString>("massimo");      // "" the figure is taken and stored
    const QString venti(20, QLatin1Char('9'));
    const std::pair<Uscita, const char*> uscite[] = {
        {Uscita::Clic, "click on another row"}, {Uscita::Tab, "Tab"}, {Uscita::Invio, "Return"},
        {Uscita::NuovaRiga, "new row"}};
    // the grams of a teaspoon, the last column: each way leaves the row too
    for (const auto& [u, come] : uscite)
        QTest::newRow(qPrintable(QStringLiteral("teaspoon grams, %1").arg(QLatin1String(come))))
            << "Riferimenti cucchiaino" << "Cannella in polvere" << 3 << venti << int(u) << "999.999.999";
    // a share of waste, a column inside the row: Tab and Return stay in it
    QTest::newRow("waste share, Tab") << "Scarti e perdita di peso" << "" << 2 << venti << int(Uscita::Tab)
                                      << "999.999.999";
    QTest::newRow("waste share, Return") << "Scarti e perdita di peso" << "" << 2 << venti << int(Uscita::Invio)
                                         << "999.999.999";
    // whole-number columns hold no more than 32,767
    QTest::newRow("smoke point, Return") << "Gradi di bruciatura prodotti" << "" << 2 << "40000"
                                         << int(Uscita::Invio) << "32.767";
    QTest::newRow("dish pieces, click") << "Grammature piatti" << "" << 3 << "40000" << int(Uscita::Clic)
                                        << "32.767";
    // what the column takes goes in
    QTest::newRow("teaspoon grams taken, Return") << "Riferimenti cucchiaino" << "Cannella in polvere" << 3 << "2,5"
                                                  << int(Uscita::Invio) << "";
    QTest::newRow("smoke point taken, Tab") << "Gradi di bruciatura prodotti" << "" << 2 << "32767"
                                            << int(Uscita::Tab) << "";
}

void TestCifreTabelleInfo::cifraOltreLaCasella()
{
    QFETCH(QString, tabella);
    QFETCH(QString, voce);
    QFETCH(int, colonna);
    QFETCH(QString, testo);
    QFETCH(int, uscita);
    QFETCH(QString, massimo);
    Cornice c;
    CambiaLingua(QStringLiteral("Italiano"));   // the frame made at once reads no message texts itself
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_01_05"));
    QVERIFY(sw);
    auto* w = qobject_cast<reference::TabelleInfo*>(sw->widget());
    QVERIFY(w);
    sw->showMaximized();
    QVERIFY(supporto::Assestato(c.m.get()));

    // the table picked from its list with the mouse
    widgets::CodedCombo* elenco = w->Combo1();
    int posizione = -1;
    for (int i = 0; i < elenco->count(); ++i)
        if (widgets::itemDisplay(elenco->List(i)).trimmed() == tabella)
            posizione = i;
    QVERIFY(posizione >= 0);
    supporto::PremiFreccia(elenco);
    supporto::ScegliNellElenco(elenco, posizione);
    QVERIFY(supporto::FinitoDaSe(w));
    QCOMPARE(w->TabellaCorrente(), tabella);
    widgets::DataGrid* g = w->Grid1();
    QVERIFY(g->Rows() >= 2);
    int riga = 0;
    if (!voce.isEmpty())
        while (riga < g->Rows() && g->Text(riga, 1) != voce)
            ++riga;
    QVERIFY2(riga < g->Rows() - 1, qPrintable(voce));
    const QStringList prima = Righe(tabella);
    const QString nome = g->ColumnCaption(colonna);
    c.amb.boxes.clear();

    // the cell opened by a double click, its text replaced by the keys
    Clicca(g->viewport(), Centro(g, riga, colonna), true);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && g->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, testo);
    QCOMPARE(editor->text(), testo);

    switch (Uscita(uscita)) {
    case Uscita::Clic:
        Clicca(g->viewport(), Centro(g, riga + 1, 1));
        break;
    case Uscita::Tab:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // said once the key is over, never inside it
        QCOMPARE(c.amb.testi(), QStringList());
        break;
    case Uscita::Invio:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(c.amb.testi(), QStringList());
        break;
    case Uscita::NuovaRiga:
        Clicca(w->cmdAddNew(), w->cmdAddNew()->rect().center());
        break;
    }
    QVERIFY(supporto::FinitoDaSe(w));
    QVERIFY(supporto::GiroCompiuto());

    if (massimo.isEmpty()) {
        // taken: no word, the figure stored once its row is left
        QCOMPARE(c.amb.testi(), QStringList());
        QVERIFY(g->UpdateRow());
        QCOMPARE(g->Value(riga, colonna).toDouble(), *NumeroDigitato(testo));
        QVERIFY(Righe(tabella) != prima);
        return;
    }
    // (a box asked for during a click waits until the button is seen up)
    QVERIFY(supporto::Quando([&c] { return !c.amb.boxes.isEmpty(); }));
    QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(964).arg(nome, QStringLiteral("0"), massimo)});
    // the figure kept in its cell, current, for the cook to mend
    QCOMPARE(g->DirtyRow(), riga);
    QCOMPARE(g->Row(), riga);
    QCOMPARE(g->Col(), colonna);
    QCOMPARE(g->Text(riga, colonna), testo);
    // no editor left open on a cell that is not current
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && g->isAncestorOf(e))
        QCOMPARE(g->indexAt(e->geometry().center()), g->currentIndex());
    // the refused cell the one shown selected, not the one the click was on
    QVERIFY(supporto::Quando([g] { return g->selectionModel()->isSelected(g->currentIndex()); }));
    QCOMPARE(g->selectionModel()->selectedIndexes(), QModelIndexList{g->currentIndex()});
    QCOMPARE(Righe(tabella), prima);

    // the store asked for as another table or the close asks it refuses
    // the row in the same words; nothing is stored
    c.amb.boxes.clear();
    QVERIFY(!g->UpdateRow());
    QVERIFY(supporto::GiroCompiuto());
    QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(964).arg(nome, QStringLiteral("0"), massimo)});
    QCOMPARE(Righe(tabella), prima);
    // Escape drops it: the stored figure shows again
    QTest::keyClick(g, Qt::Key_Escape);
    QCOMPARE(g->DirtyRow(), -1);
    QCOMPARE(Righe(tabella), prima);
}

QTEST_MAIN(TestCifreTabelleInfo)
#include "tst_cifretabelleinfo.moc"
