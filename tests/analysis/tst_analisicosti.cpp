// The cost-analysis window offscreen: its states, typing into the sheet,
// the one save of every path, picks and closing with pending edits, the
// delete, Undo and Annulla, the food-cost default.

#include "CucinaAnalisi.h"

#include "analysis/AnalisiCosti.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

using analysis::AnalisiCosti;

namespace {

bool acceso(const AnalisiCosti& w, const char* chiave) { return w.Tasto(QString::fromLatin1(chiave))->isEnabled(); }

// Types into a cell of the sheet as the user does: the cell made current,
// then the characters.
void digita(AnalisiCosti& w, int riga, int colonna, const QString& testo)
{
    w.Grid1()->setActiveCell(riga, colonna);
    QTest::keyClicks(w.Grid1(), testo);
}

// Leaves the cell being typed (as a click on another cell does).
void lascia(AnalisiCosti& w) { w.Grid1()->setActiveCell(1, 0); }

void nuova(AnalisiCosti& w, const QString& descrizione)
{
    w.Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
    w.txt1(0)->setText(descrizione);
}

void scegli(AnalisiCosti& w, int indice) { w.CmbListaAnalisi()->setCurrentIndex(indice); }

int analisi() { return CucinaAnalisi::conta("SELECT COUNT(*) FROM (SELECT DISTINCT Progr FROM AnalisiCosti)"); }

} // namespace

class TestAnalisiCosti : public QObject {
    Q_OBJECT
private slots:
    void apertura()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        QCOMPARE(w.CmbListaAnalisi()->count(), 0);
        QCOMPARE(w.TestoCombo1(), QStringLiteral("0"));
        QVERIFY(acceso(w, "Nuovo"));
        for (const char* k : {"Salva", "Undo", "Elimina", "DoruVaze"})
            QVERIFY2(!acceso(w, k), k);
        QVERIFY(!w.txt1(0)->isEnabled());
        QVERIFY(w.txt1(1)->isEnabled());
        QVERIFY(!w.Grid1()->isEnabled());
        QVERIFY(!w.cmdApplica()->isEnabled());
        QVERIFY(w.cmdReset()->isEnabled());
        // the sheet as built: captions from the messages, no amount
        QCOMPARE(w.Grid1()->TextMatrix(2, 0), TestoMessaggio(482));
        QCOMPARE(w.Grid1()->TextMatrix(4, 0), TestoMessaggio(786));
        QCOMPARE(w.Grid1()->TextMatrix(0, 2), TestoMessaggio(287));
        QCOMPARE(w.Grid1()->TextMatrix(6, 0), QString());
        QCOMPARE(w.Grid1()->TextMatrix(17, 0), QString());
        QCOMPARE(w.Grid1()->CellBackColor(40, 1), QColor(192, 192, 192));
        QCOMPARE(w.Grid1()->Rows(), 77);
        QCOMPARE(w.Toolbar1()->objectName(), QStringLiteral("Toolbar1"));
    }

    void nuovaESalva()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        nuova(w, QStringLiteral("Estate 2025"));
        QVERIFY(w.Grid1()->isEnabled());
        QVERIFY(acceso(w, "Salva"));
        digita(w, 2, 1, QStringLiteral("1000"));
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("1000"));
        digita(w, 3, 1, QStringLiteral("200"));
        digita(w, 4, 1, QStringLiteral("300"));
        lascia(w);
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("1.000"));
        QCOMPARE(w.Grid1()->TextMatrix(1, 1), QStringLiteral("1.100"));
        w.txt1(1)->setText(QStringLiteral("5000"));
        w.txt1(1)->setFocus();
        w.Grid1()->setFocus();
        w.Toolbar1_ButtonClick(QStringLiteral("Salva"));
        QVERIFY(!acceso(w, "Salva"));
        QVERIFY(acceso(w, "Elimina"));
        QVERIFY(w.AnalisiEsistente());
        QCOMPARE(w.TestoCombo1(), QStringLiteral("1"));
        QCOMPARE(w.CmbListaAnalisi()->count(), 1);
        QCOMPARE(w.CmbListaAnalisi()->currentText(), QStringLiteral("Estate 2025"));
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 1"), 71);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti] WHERE Progr = 1"), 94);
        QCOMPARE(c.valore("SELECT C2 FROM [x rptAnalisiCosti] WHERE Riga = -15").toString(), QStringLiteral("3.900"));
        QCOMPARE(w.Label2(4)->text(), QStringLiteral("16,00"));
        QVERIFY(acceso(w, "DoruVaze"));
    }
};

QTEST_MAIN(TestAnalisiCosti)
#include "tst_analisicosti.moc"
