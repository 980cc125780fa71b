// The cost-analysis window offscreen: its states, typing into the sheet,
// the one save of every path, picks and closing with pending edits, the
// delete, Undo and Annulla, the food-cost default.

#include "CucinaAnalisi.h"

#include "analysis/AnalisiCosti.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "support/Contrasto.h"
#include "support/Attese.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QTest>

#include <cmath>

using analysis::AnalisiCosti;

namespace {

// Looks the button up by its key and uses what Tasto returns at once, so the key has to be one the
// toolbar knows, such as Nuovo, Salva, Undo, Elimina or DoruVaze.
bool acceso(const AnalisiCosti& w, const char* chiave) { return w.Tasto(QString::fromLatin1(chiave))->isEnabled(); }

// Types into a cell of the sheet as the user does: the cell made current,
// then the characters.
void digita(AnalisiCosti& w, int riga, int colonna, const QString& testo)
{
    w.Grid1()->setActiveCell(riga, colonna);
    // The characters go behind what the cell already holds, taken without its thousands points:
    // 777 typed on a cell showing 1.000 gives 1000777. The tests that type into a loaded or
    // already filled cell count on this.
    QTest::keyClicks(w.Grid1(), testo);
}

// Leaves the cell being typed (as a click on another cell does).
void lascia(AnalisiCosti& w) { w.Grid1()->setActiveCell(1, 0); }

// The box loses the focus (the window is not active offscreen, so the
// event is sent as the window system would).
void lasciaCasella(AnalisiCosti& w, int i)
{
    // The event can live on the stack because sendEvent delivers it before returning and takes no
    // ownership; postEvent would need it on the heap.
    QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w.txt1(i), &fuori);
}

void nuova(AnalisiCosti& w, const QString& descrizione)
{
    // Nuovo has to come first: until it is pressed the description box and the sheet are disabled.
    // Pressed with an analysis on screen, it leaves that one for a blank sheet, which undoNuova
    // relies on.
    w.Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
    w.txt1(0)->setText(descrizione);
}

// The index is a position in the list as filled at the moment, not the number of the analysis.
// With the two analyses of dueAnalisi, index 1 is number 2; after a search has narrowed the list,
// the same index may stand for another one. Setting it runs the window's own handling of a pick,
// including the question about pending edits.
void scegli(AnalisiCosti& w, int indice) { w.CmbListaAnalisi()->setCurrentIndex(indice); }

// Stored analyses, saved as the window saves them.
void salvaAnalisi(CucinaAnalisi& c, const QList<std::pair<QString, QString>>& analisi)
{
    // Goes straight to the archive, without a window. Each analysis is saved under number 0, which
    // asks for a new number, so on an empty archive they get 1, 2, 3 in the order of the list; the
    // tests name them by those numbers.
    analysis::ArchivioAnalisi a = c.archivioAnalisi();
    for (const auto& [descrizione, importo] : analisi) {
        analysis::FoglioAnalisi f;
        f.Azzera(1);
        f.cella(2, 1) = importo;
        // The totals are worked out after the amount is in place and before RigheReport reads the
        // sheet. The turnover text must be the same one given to Salva below, or the report rows
        // and the stored turnover would disagree. The point is the thousands mark: five thousand.
        f.AggiornaAnalisi(QStringLiteral("5.000"));
        analysis::TestiReport t;
        t.descrizione = descrizione;
        a.Salva(0, f, t.descrizione, QStringLiteral("5.000"), analysis::RigheReport(f, t));
    }
}

// Two stored analyses.
void dueAnalisi(CucinaAnalisi& c) { salvaAnalisi(c, {{"Estate", "1000"}, {"Inverno", "400"}}); }

// One analysis fills 71 rows of AnalisiCosti, so the distinct numbers are counted and not the
// rows. The report table is not looked at here.
int analisi() { return CucinaAnalisi::conta("SELECT COUNT(*) FROM (SELECT DISTINCT Progr FROM AnalisiCosti)"); }

} // namespace

// Each slot declares its CucinaAnalisi before the window, because the window reads the open
// archive and the message texts through G(), and so the window also goes first at the end of the
// slot. Answers to questions are queued in c.risposte before the action that asks, since the box
// is answered while that action is still running.
class TestAnalisiCosti : public QObject {
    Q_OBJECT
private slots:
    void apertura()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        QCOMPARE(w.CmbListaAnalisi()->count(), 0);
        // Combo1 holds the number of the analysis on screen. 0 means none stored yet, the same 0
        // that ArchivioAnalisi::Salva takes as a request for a new number.
        QCOMPARE(w.TestoCombo1(), QStringLiteral("0"));
        QVERIFY(acceso(w, "Nuovo"));
        // The key is passed as the message too, so a failure in the loop names the button at
        // fault.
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
        // Column 0 of row 6 is no fixed caption but a cell the user fills in, stored with the
        // analysis, so it starts empty and no message text may be put there.
        QCOMPARE(w.Grid1()->TextMatrix(6, 0), QString());
        QCOMPARE(w.Grid1()->TextMatrix(17, 0), QString());
        QCOMPARE(w.Grid1()->CellBackColor(40, 1), QColor(192, 192, 192));
        QCOMPARE(w.Grid1()->Rows(), 77);
        QCOMPARE(w.Toolbar1()->objectName(), QStringLiteral("Toolbar1"));
    }

    // Before Nuovo the sheet is locked, yet every caption and heading it
    // shows must read as drawn: each cell's text against its own ground.
    void foglioBloccatoLeggibile()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        w.resize(1000, 600);
        w.show();
        // The test reads pixels, so the window has to be really shown and painted before the cells
        // are measured.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        widgets::CellGrid* g = w.Grid1();
        QVERIFY(!g->isEnabled());
        // Faults are gathered and reported together after the loops, so that one run lists each
        // unreadable cell instead of stopping at the first.
        QStringList difetti;
        int lette = 0;
        for (int r = 0; r < g->Rows(); ++r)
            for (int col = 0; col < g->Cols(); ++col) {
                const QString t = g->TextMatrix(r, col).trimmed();
                // Two pixels are taken off each side to keep the grid lines and the neighbouring
                // cells out of the reading. Cells without text, or not wholly inside the viewport,
                // are skipped below, as half a caption would give a false contrast.
                const QRect cella = g->visualRect(g->model()->index(r, col)).adjusted(2, 2, -2, -2);
                if (t.isEmpty() || cella.isEmpty() || !g->viewport()->rect().contains(cella))
                    continue;
                ++lette;
                const supporto::TestoDisegnato d = supporto::LeggiDisegno(g->viewport(), cella);
                if (d.contrasto < 4.5)
                    difetti << QStringLiteral("%1,%2 \"%3\": %4 on %5, %6:1")
                                   .arg(r).arg(col).arg(t, d.testo.name(), d.sfondo.name())
                                   .arg(d.contrasto, 0, 'f', 2);
            }
        // Without this the test would pass with nothing read, for instance if no cell fell inside
        // the viewport.
        QVERIFY(lette > 5);
        QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    }

    void nuovaESalva()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        nuova(w, QStringLiteral("Estate 2025"));
        QVERIFY(w.Grid1()->isEnabled());
        QVERIFY(acceso(w, "Salva"));
        digita(w, 2, 1, QStringLiteral("1000"));
        // While the cell is being typed it shows the bare digits; the thousands point comes only
        // when it is left, as the check on 1.000 below shows.
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("1000"));
        digita(w, 3, 1, QStringLiteral("200"));
        digita(w, 4, 1, QStringLiteral("300"));
        lascia(w);
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("1.000"));
        // Row 1 is worked out from the three amounts under it, with row 3 taken off: 1000 - 200 +
        // 300 = 1.100.
        QCOMPARE(w.Grid1()->TextMatrix(1, 1), QStringLiteral("1.100"));
        w.txt1(1)->setText(QStringLiteral("5000"));
        lasciaCasella(w, 1);
        w.Toolbar1_ButtonClick(QStringLiteral("Salva"));
        QVERIFY(!acceso(w, "Salva"));
        QVERIFY(acceso(w, "Elimina"));
        QVERIFY(w.AnalisiEsistente());
        QCOMPARE(w.TestoCombo1(), QStringLiteral("1"));
        QCOMPARE(w.CmbListaAnalisi()->count(), 1);
        QCOMPARE(w.CmbListaAnalisi()->currentText(), QStringLiteral("Estate 2025"));
        // 71 is the number of cells stored for one analysis whatever has been typed: empty cells
        // get a row too. The three amounts entered here do not change the count.
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Progr = 1"), 71);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti] WHERE Progr = 1"), 94);
        // Report rows with a negative Riga carry figures and texts from outside the sheet. Row -15
        // holds the profit, turnover less the total of row 1: 5000 - 1100 = 3.900.
        QCOMPARE(c.valore("SELECT C2 FROM [x rptAnalisiCosti] WHERE Riga = -15").toString(), QStringLiteral("3.900"));
        // The food cost is row 2 less row 3 over the turnover: (1000 - 200) / 5000 = 16,00 per
        // cent. Row 4 has no part in it, or the result would be 22,00.
        QCOMPARE(w.Label2(4)->text(), QStringLiteral("16,00"));
        QVERIFY(acceso(w, "DoruVaze"));
    }
    void applicaDueVolte()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        nuova(w, QStringLiteral("Banchetti"));
        digita(w, 8, 1, QStringLiteral("250"));
        lascia(w);
        w.cmdApplica_Click();
        // The second Applica finds the analysis already stored under number 1. It must write over
        // that number, and must not take the analysis's own description for a duplicate.
        w.cmdApplica_Click();
        QCOMPARE(analisi(), 1);
        QVERIFY(w.AnalisiEsistente());
        QCOMPARE(w.CmbListaAnalisi()->count(), 1);
        QCOMPARE(w.TestoCombo1(), QStringLiteral("1"));
        // changed and applied again: the same analysis
        digita(w, 8, 1, QStringLiteral("5"));
        lascia(w);
        w.cmdApplica_Click();
        QCOMPARE(analisi(), 1);
        // The 5 was typed behind the 250 left in the cell, hence 2505. Valore keeps the digits
        // without a thousands point, whatever the sheet shows.
        QCOMPARE(c.valore("SELECT Valore FROM AnalisiCosti WHERE Riga = 8 AND Colonna = 1").toString(),
                 QStringLiteral("2505"));
    }

    void doppioneRifiutato()
    {
        CucinaAnalisi c;
        dueAnalisi(c);
        AnalisiCosti w;
        // Duplicates are compared without regard to case or to spaces at the ends, so this text
        // clashes with the stored Estate. After the refusal Salva stays on and the analysis still
        // counts as new, so the user can change the description and try again.
        nuova(w, QStringLiteral("  estate "));
        w.Toolbar1_ButtonClick(QStringLiteral("Salva"));
        QVERIFY(c.boxCon(TestoMessaggio(99)));
        QCOMPARE(analisi(), 2);
        QVERIFY(acceso(w, "Salva"));
        QVERIFY(!w.AnalisiEsistente());
    }

    void descrizioneVuota()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        w.Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
        digita(w, 2, 1, QStringLiteral("7"));
        w.Toolbar1_ButtonClick(QStringLiteral("Salva"));
        // Message 785 is the refusal of a blank description. It comes before anything is written,
        // so the archive stays empty and the typed amount is still there to be saved.
        QVERIFY(c.boxCon(TestoMessaggio(785)));
        QCOMPARE(analisi(), 0);
        QVERIFY(acceso(w, "Salva"));
    }

    void applicaDopoAzzera()
    {
        CucinaAnalisi c;
        dueAnalisi(c);
        AnalisiCosti w;
        scegli(w, 0);
        QCOMPARE(w.txt1(0)->text(), QStringLiteral("Estate"));
        w.cmdReset_Click();
        // Reset counts as a change, so Applica turns on over an emptied sheet. Were the save to go
        // through, it would put blanks over the stored Estate; the description emptied along with
        // the sheet is what makes it refuse.
        QVERIFY(w.cmdApplica()->isEnabled());
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QString());
        w.cmdApplica_Click();
        QVERIFY(c.boxCon(TestoMessaggio(785)));
        // The archive is asked directly, since the window shows blanks at this point: the 71 rows
        // and the amount 1000 must be as they were before the reset.
        QCOMPARE(c.conta("SELECT COUNT(*) FROM AnalisiCosti WHERE Descrizione = 'Estate'"), 71);
        QCOMPARE(c.valore("SELECT Valore FROM AnalisiCosti WHERE Progr = 1 AND Riga = 2 AND Colonna = 1").toString(),
                 QStringLiteral("1000"));
        // Annulla brings the stored analysis back
        w.cmdAnnulla_Click();
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("1.000"));
        QCOMPARE(w.txt1(0)->text(), QStringLiteral("Estate"));
        QVERIFY(!w.cmdApplica()->isEnabled());
    }

    void scelta()
    {
        CucinaAnalisi c;
        dueAnalisi(c);
        AnalisiCosti w;
        QCOMPARE(w.CmbListaAnalisi()->count(), 2);
        scegli(w, 1);
        QCOMPARE(w.txt1(0)->text(), QStringLiteral("Inverno"));
        QCOMPARE(w.txt1(1)->text(), QStringLiteral("5.000"));
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("400"));
        QCOMPARE(w.TestoCombo1(), QStringLiteral("2"));
        QVERIFY(!acceso(w, "Salva"));
        QVERIFY(acceso(w, "Elimina"));
        QVERIFY(acceso(w, "DoruVaze"));
        // 400 over the turnover of 5000 is 8,00 per cent, worked out on loading from the stored
        // amount and turnover.
        QCOMPARE(w.Label2(4)->text(), QStringLiteral("8,00"));
        // White marks a cell that takes typing, grey the total of row 1, which the sheet works out
        // itself.
        QCOMPARE(w.Grid1()->CellBackColor(2, 1), QColor(255, 255, 255));
        QCOMPARE(w.Grid1()->CellBackColor(1, 1), QColor(224, 224, 224));
    }

    void sceltaConModifiche_data()
    {
        QTest::addColumn<int>("risposta");
        // svuota blanks the description before the pick, so that the save behind a Yes is refused.
        // resta tells whether the window must then stay on Estate. valoreSalvato is what the
        // archive must hold for Estate at the end, edited or not.
        QTest::addColumn<bool>("svuota");
        QTest::addColumn<bool>("resta");
        QTest::addColumn<QString>("valoreSalvato");
        QTest::newRow("cancel") << vbCancel << false << true << "1000";
        QTest::newRow("yes refused") << vbYes << true << true << "1000";
        QTest::newRow("yes stored") << vbYes << false << false << "1000777";
        QTest::newRow("no") << vbNo << false << false << "1000";
    }
    void sceltaConModifiche()
    {
        QFETCH(int, risposta);
        QFETCH(bool, svuota);
        QFETCH(bool, resta);
        QFETCH(QString, valoreSalvato);
        CucinaAnalisi c;
        dueAnalisi(c);
        AnalisiCosti w;
        scegli(w, 0);
        digita(w, 2, 1, QStringLiteral("777"));
        if (svuota)
            w.txt1(0)->clear();
        c.risposte << risposta;
        // The list has already moved to Inverno when the question is asked. If the window is to
        // stay, it must put the list and Combo1 back on Estate without loading it again, or the
        // pending edits would be lost.
        scegli(w, 1);
        if (resta) {
            QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("1000777"));
            QCOMPARE(w.CmbListaAnalisi()->currentIndex(), 0);
            QCOMPARE(w.TestoCombo1(), QStringLiteral("1"));
            QVERIFY(acceso(w, "Salva"));
        } else {
            QCOMPARE(w.txt1(0)->text(), QStringLiteral("Inverno"));
            QCOMPARE(w.CmbListaAnalisi()->currentIndex(), 1);
            QCOMPARE(w.TestoCombo1(), QStringLiteral("2"));
            QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("400"));
            QVERIFY(!acceso(w, "Salva"));
        }
        // Checked for each answer: only a Yes that goes through may change the stored amount. With
        // the description blanked, Yes must leave 1000 in place just as Cancel and No do.
        QCOMPARE(c.valore("SELECT Valore FROM AnalisiCosti WHERE Progr = 1 AND Riga = 2 AND Colonna = 1").toString(),
                 valoreSalvato);
        QCOMPARE(analisi(), 2);
    }

    void chiusura_data()
    {
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<bool>("azzera");
        QTest::addColumn<bool>("chiusa");
        QTest::addColumn<int>("salvate");
        QTest::newRow("cancel") << QList<int>{vbCancel} << false << false << 0;
        QTest::newRow("no") << QList<int>{vbNo} << false << true << 0;
        QTest::newRow("yes") << QList<int>{vbYes} << false << true << 1;
        // After a reset over pending edits, closing asks two questions. A No to the first must not
        // settle the second: Cancel there still keeps the window open.
        QTest::newRow("both pairs, cancel second") << QList<int>{vbNo, vbCancel} << true << false << 0;
        QTest::newRow("both pairs, no twice") << QList<int>{vbNo, vbNo} << true << true << 0;
    }
    void chiusura()
    {
        QFETCH(QList<int>, risposte);
        QFETCH(bool, azzera);
        QFETCH(bool, chiusa);
        QFETCH(int, salvate);
        CucinaAnalisi c;
        c.scriviIni({QStringLiteral("[ANALISI]")});
        AnalisiCosti w;
        w.show();
        nuova(w, QStringLiteral("Da chiudere"));
        digita(w, 2, 1, QStringLiteral("5"));
        if (azzera) {
            // This Yes is for the question the reset itself asks because of the pending 5. It is
            // used up before the answers of the row are queued, which are for the closing.
            c.risposte << vbYes;
            w.cmdReset_Click();
            // The reset emptied the description, so it is written again; the check after a refused
            // closing looks for this text.
            w.txt1(0)->setText(QStringLiteral("Da chiudere"));
        }
        c.risposte << risposte;
        // close() returns false when the window refuses its close event, which is how Cancel shows
        // here.
        QCOMPARE(w.close(), chiusa);
        QCOMPARE(analisi(), salvate);
        if (!chiusa) {
            QVERIFY(w.isVisible());
            QCOMPARE(w.txt1(0)->text(), QStringLiteral("Da chiudere"));
        }
    }

    // A new analysis with a blank description: Yes on closing is refused
    // and the window stays open.
    void chiusuraRifiutata()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        w.show();
        w.Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
        digita(w, 2, 1, QStringLiteral("5"));
        c.risposte << vbYes;
        QVERIFY(!w.close());
        QVERIFY(c.boxCon(TestoMessaggio(785)));
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("5"));
    }

    void undoNuova()
    {
        CucinaAnalisi c;
        dueAnalisi(c);
        AnalisiCosti w;
        // Inverno is loaded first so that Undo has a wrong analysis it could fall back to.
        scegli(w, 1);
        nuova(w, QStringLiteral("Nuova"));
        digita(w, 2, 1, QStringLiteral("9"));
        w.Toolbar1_ButtonClick(QStringLiteral("Undo"));
        // a new analysis goes back to the zero sheet, never to the one picked before
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QString());
        QCOMPARE(w.txt1(0)->text(), QString());
        QVERIFY(!acceso(w, "Salva"));
        QVERIFY(!acceso(w, "Undo"));
    }

    void undoStorata()
    {
        CucinaAnalisi c;
        dueAnalisi(c);
        AnalisiCosti w;
        scegli(w, 0);
        digita(w, 2, 1, QStringLiteral("5"));
        w.txt1(0)->setText(QStringLiteral("Cambiata"));
        w.Toolbar1_ButtonClick(QStringLiteral("Undo"));
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("1.000"));
        QCOMPARE(w.txt1(0)->text(), QStringLiteral("Estate"));
        QVERIFY(!acceso(w, "Salva"));
    }

    void elimina()
    {
        CucinaAnalisi c;
        dueAnalisi(c);
        AnalisiCosti w;
        scegli(w, 0);
        c.risposte << vbNo;
        w.Toolbar1_ButtonClick(QStringLiteral("Elimina"));
        QCOMPARE(analisi(), 2);
        c.risposte << vbYes;
        // The delete works on the archive at once, with no Salva needed. It takes the report rows
        // of number 1 along and leaves the 94 of number 2, and the window goes back to the state
        // it opens in.
        w.Toolbar1_ButtonClick(QStringLiteral("Elimina"));
        QCOMPARE(analisi(), 1);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti] WHERE Progr = 1"), 0);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM [x rptAnalisiCosti] WHERE Progr = 2"), 94);
        QVERIFY(!w.AnalisiEsistente());
        QVERIFY(!w.txt1(0)->isEnabled());
        QVERIFY(acceso(w, "Nuovo"));
        for (const char* k : {"Salva", "Undo", "Elimina", "DoruVaze"})
            QVERIFY2(!acceso(w, k), k);
        QCOMPARE(w.CmbListaAnalisi()->count(), 1);
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QString());
    }

    void ricercaNellaLista()
    {
        CucinaAnalisi c;
        dueAnalisi(c);
        AnalisiCosti w;
        w.CmbListaAnalisi()->setEditText(QStringLiteral("i"));
        // The signal is emitted by hand in place of opening the popup. The window answers it by
        // filling the list again from the text in the box.
        emit w.CmbListaAnalisi()->DropDown();
        QCOMPARE(w.CmbListaAnalisi()->count(), 1);
        QCOMPARE(w.CmbListaAnalisi()->itemText(0), QStringLiteral("Inverno"));
        // Combo1 runs beside the list and gives the number for each position, so it has to be
        // filled again with it. Left unfiltered, position 0 would give 1, Estate, under the name
        // Inverno.
        QCOMPARE(w.Combo1()->itemText(0), QStringLiteral("2"));
        w.CmbListaAnalisi()->setEditText(QStringLiteral("st"));
        emit w.CmbListaAnalisi()->DropDown();
        QCOMPARE(w.CmbListaAnalisi()->count(), 1);
        QCOMPARE(w.CmbListaAnalisi()->itemText(0), QStringLiteral("Estate"));
        scegli(w, 0);
        QCOMPARE(w.TestoCombo1(), QStringLiteral("1"));
        QCOMPARE(w.txt1(0)->text(), QStringLiteral("Estate"));
    }

    // Typed with the keys and opened with Alt+Down: one character finds the
    // descriptions beginning with it, more those containing them, and a
    // lone quote those holding one anywhere.
    void ricercaDigitata_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("elenco");
        QTest::newRow("una lettera") << "i" << QStringList{"Inverno"};
        QTest::newRow("due lettere") << "st" << QStringList{"Estate", "Pranzo d'estate"};
        // One character normally looks only at the beginning, which would find just 'O sole mio.
        // The lone quote is the exception, searched for anywhere. The results come in order of
        // number, not of the alphabet.
        QTest::newRow("un apice") << "'" << QStringList{"Pranzo d'estate", "'O sole mio"};
        QTest::newRow("due apici") << "''" << QStringList{};
    }
    void ricercaDigitata()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, elenco);
        CucinaAnalisi c;
        salvaAnalisi(c, {{"Estate", "1000"}, {"Inverno", "400"}, {"Pranzo d'estate", "10"}, {"'O sole mio", "20"}});
        AnalisiCosti w;
        w.show();
        w.activateWindow();
        // Key focus goes only to an active window, so the typing must wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        widgets::CodedCombo* lista = w.CmbListaAnalisi();
        lista->setFocus();
        QTest::keyClicks(lista->lineEdit(), testo);
        QCOMPARE(lista->currentText(), testo);
        QTest::keyClick(lista, Qt::Key_Down, Qt::AltModifier);
        QStringList voci;
        for (int i = 0; i < lista->count(); ++i)
            voci << lista->itemText(i);
        QCOMPARE(voci, elenco);
        // Filling the list again must not touch what was typed, or the user could not go on
        // refining the search.
        QCOMPARE(lista->currentText(), testo);
        lista->hidePopup();
    }

    // Deleting the window while its sheet has the focus: the sheet loses it
    // as the window goes, and nothing of the window answers any more.
    void eliminataColFuocoNelFoglio()
    {
        CucinaAnalisi c;
        dueAnalisi(c);
        auto* w = new AnalisiCosti;
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        scegli(*w, 0);
        digita(*w, 2, 1, QStringLiteral("5"));
        w->Grid1()->setFocus();
        // While a cell is being edited the focus may sit on a child of the sheet, so both cases
        // are accepted.
        QTRY_VERIFY_WITH_TIMEOUT(w->Grid1()->hasFocus() || w->Grid1()->isAncestorOf(QApplication::focusWidget()), supporto::Attesa());
        int uscite = 0;
        // The receiver is an object outside the window, so the connection still counts while the
        // window is being destroyed; one tied to the window could be gone by then.
        QObject testimone;
        QObject::connect(w->Grid1(), &widgets::CellGrid::LostFocus, &testimone, [&uscite] { ++uscite; });
        delete w;
        // Shows that the sheet did report losing the focus during the delete; without that the
        // test would prove nothing. The edit pending at that moment is dropped, with no question
        // and no save.
        QVERIFY(uscite > 0);
        QCOMPARE(analisi(), 2);
    }

    void doruVaze()
    {
        CucinaAnalisi c;
        c.scriviIni({QStringLiteral("[PREFERENZE]")});
        // The archive's own default starts at 30, so that the change to 32.5 can be seen.
        c.esegui(QStringLiteral("INSERT INTO [_AppoggioCambi] (val_base, DoruVaze) VALUES ('EUR', 30)"));
        AnalisiCosti w;
        nuova(w, QStringLiteral("Food"));
        digita(w, 2, 1, QStringLiteral("3250"));
        lascia(w);
        w.txt1(1)->setText(QStringLiteral("10000"));
        lasciaCasella(w, 1);
        QCOMPARE(w.txt1(1)->text(), QStringLiteral("10.000"));
        // 3250 over 10000 is 32,50 per cent, and the profit under it is 10000 - 3250 = 6.750.
        QCOMPARE(w.Label2(4)->text(), QStringLiteral("32,50"));
        QCOMPARE(w.Label2(5)->text(), QStringLiteral("6.750"));
        c.risposte << vbYes;
        w.Toolbar1_ButtonClick(QStringLiteral("DoruVaze"));
        // One confirmation writes the default in three places: the settings in memory, the ini
        // file, where it is text with a decimal comma, and the row in the archive. All three have
        // to agree.
        QCOMPARE(G().Impostazioni.DoruVaze, 32.5);
        QCOMPARE(LeggiIni(QStringLiteral("PREFERENZE"), QStringLiteral("DoruVaze"), QString(), FileIni()),
                 QStringLiteral("32,5"));
        QCOMPARE(c.valore("SELECT DoruVaze FROM [_AppoggioCambi]").toDouble(), 32.5);
    }

    void tastiFatturato()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        w.show();
        w.txt1(1)->setFocus();
        // the second comma refused with the whole entry, the keys typed on
        // at once behind it too: the box as it was before (empty)
        QTest::keyClicks(w.txt1(1), QStringLiteral("12a.5,3-"));
        QCOMPARE(w.txt1(1)->text(), QString());
    }

    // A turnover typed that is no figure, or a figure beyond the box, is
    // never made into another figure on leaving: the save names the box
    // and stores nothing. A profit with cents shows them.
    void fatturatoSenzaAltreCifre_data()
    {
        QTest::addColumn<QString>("tasti");
        // (a separator typed after the comma refuses the whole entry: the
        // figure with its decimals is judged here as it stands)
        QTest::newRow("twelve digits and a decimal") << "999999999999,5";
        QTest::newRow("twelve digits") << "999999999999";
        QTest::newRow("fourteen digits") << "99999999999999";
    }
    void fatturatoSenzaAltreCifre()
    {
        QFETCH(QString, tasti);
        CucinaAnalisi c;
        AnalisiCosti w;
        w.show();
        nuova(w, QStringLiteral("Primavera"));
        // A cost of 1000 stands in the sheet so that the profit can be told from the turnover
        // later: 1012,34 - 1000 = 12,34.
        digita(w, 69, 1, QStringLiteral("1000"));
        lascia(w);
        w.txt1(1)->setFocus();
        QTest::keyClicks(w.txt1(1), tasti);
        // any refusal of a key answered before the cook goes on
        QCoreApplication::processEvents();
        const QString digitato = w.txt1(1)->text();
        QVERIFY(!digitato.isEmpty());
        lasciaCasella(w, 1);
        // A figure that cannot be used stays as typed, neither grouped nor cut, and the profit
        // shows 0 instead of a result drawn from part of it.
        QCOMPARE(w.txt1(1)->text(), digitato);
        QCOMPARE(w.Label2(5)->text(), QStringLiteral("0"));
        // Earlier boxes are dropped so that the count below is of those the save shows.
        c.boxes.clear();
        QVERIFY(!w.Salva());
        QCOMPARE(c.boxes.size(), 1);
        QVERIFY2(c.boxCon(QStringLiteral("\u00abFATTURATO\u00bb")), qPrintable(c.testi().join(QLatin1Char('|'))));
        QCOMPARE(analisi(), 0);
        QCOMPARE(w.txt1(1)->text(), digitato);

        // mended: the figure typed is the one shown, used and stored
        w.txt1(1)->selectAll();
        QTest::keyClicks(w.txt1(1), QStringLiteral("1012,34"));
        lasciaCasella(w, 1);
        QCOMPARE(w.txt1(1)->text(), QStringLiteral("1.012,34"));
        QCOMPARE(w.Label2(5)->text(), QStringLiteral("12,34"));
        // A second change in the sheet makes the figures be worked out again: the cents must come
        // through that too, not only through leaving the box.
        digita(w, 70, 1, QStringLiteral("0"));
        lascia(w);
        QCOMPARE(w.Label2(5)->text(), QStringLiteral("12,34"));
        QVERIFY(w.Salva());
        QCOMPARE(c.valore("SELECT DISTINCT Fatturato FROM AnalisiCosti").toDouble(), 1012.34);
    }

    void invioScorre()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        w.show();
        nuova(w, QStringLiteral("Giro"));
        w.Grid1()->setActiveCell(6, 0);
        QTest::keyClick(w.Grid1(), Qt::Key_Return);
        QCOMPARE(w.Grid1()->Row(), 6);
        QCOMPARE(w.Grid1()->Col(), 1);
        // From row 75 Return goes round to row 2, the first amount, and the sheet scrolls so that
        // row 2 is the top one.
        w.Grid1()->setActiveCell(75, 1);
        QTest::keyClick(w.Grid1(), Qt::Key_Return);
        QCOMPARE(w.Grid1()->Row(), 2);
        QCOMPARE(w.Grid1()->Col(), 1);
        QCOMPARE(w.Grid1()->TopRow(), 2);
        // Delete empties an editable cell and turns Salva on
        digita(w, 8, 1, QStringLiteral("12"));
        w.Toolbar1_ButtonClick(QStringLiteral("Undo"));
        QVERIFY(!acceso(w, "Salva"));
        digita(w, 8, 1, QStringLiteral("12"));
        QTest::keyClick(w.Grid1(), Qt::Key_Delete);
        QCOMPARE(w.Grid1()->TextMatrix(8, 1), QString());
        QVERIFY(acceso(w, "Salva"));
    }
    // 900 twips wider than designed: the list and each of the three columns
    // of the sheet grow, by 900 and 300 twips.
    void ridimensiona()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        w.show();
        // Sizes are given in twips, 15 to a pixel here: 11490 by 7245 makes 766 by 483 pixels.
        w.resize(11490 / 15, 7245 / 15);
        QCoreApplication::processEvents();
        // (the summary's captions may hold the window a little wider than
        // designed: the sheet's first column takes a third of that)
        const int oltre = w.width() - 11490 / 15;
        // The upper limit matters for the second resize: with less than 60 pixels of excess, the
        // width of 826 asked for there is really reached.
        QVERIFY(oltre >= 0 && oltre < 60);
        const int lista = w.CmbListaAnalisi()->width();
        // The excess in pixels is turned into twips and shared among three columns. With 10 pixels
        // over: 5400 + 50 = 5450 twips, and 363 pixels after the division drops the fraction.
        QCOMPARE(w.Grid1()->columnWidth(0), int(std::nearbyint(5400 + oltre * 15 / 3.0)) / 15);
        w.resize(11490 / 15 + 60, 7245 / 15);
        QCoreApplication::processEvents();
        // The list was measured with the window already wider by oltre, so it grows only by what
        // is left of the 60 pixels.
        QCOMPARE(w.CmbListaAnalisi()->width(), lista + 60 - oltre);
        QCOMPARE(w.Grid1()->columnWidth(0), (5400 + 300) / 15);
        QCOMPARE(w.Grid1()->columnWidth(1), (1750 + 300) / 15);
        QCOMPARE(w.Grid1()->columnWidth(2), (2125 + 300) / 15);
        // the buttons stay beside the sheet
        QVERIFY(w.cmdApplica()->x() > w.Grid1()->geometry().right());
        QVERIFY(w.cmdApplica()->geometry().right() <= w.width());
        // narrower than the columns allow: widths stay usable
        w.resize(200, 300);
        QCoreApplication::processEvents();
        QVERIFY(w.Grid1()->columnWidth(1) > 0);
        // On request only: the test folder is kept and a picture of the window saved in it.
        // Nothing is checked in this branch.
        if (qEnvironmentVariableIsSet("MESTOLIX_KEEP_TEST_FILES")) {
            c.cartella().setAutoRemove(false);
            nuova(w, QStringLiteral("Trattoria estate"));
            digita(w, 2, 1, QStringLiteral("1000"));
            digita(w, 8, 1, QStringLiteral("300"));
            lascia(w);
            w.resize(1000, 700);
            QCoreApplication::processEvents();
            w.grab().save(c.percorso(QStringLiteral("finestra.png")));
            qInfo() << "window picture in" << c.percorso(QStringLiteral("finestra.png"));
        }
    }
    // The captions the sheet writes follow the language, live.
    void lingua()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        QCOMPARE(w.Grid1()->TextMatrix(2, 0), QStringLiteral("Materie prime Acquistate (Food)"));
        CucinaAnalisi::caricaMessaggi(2);
        QEvent cambio(QEvent::LanguageChange);
        // Loading other texts changes only G(); the captions are written again when the window
        // receives this event.
        QCoreApplication::sendEvent(&w, &cambio);
        QCOMPARE(w.Grid1()->TextMatrix(2, 0), QStringLiteral("Raw materials purchased (food)"));
        QCOMPARE(w.Grid1()->TextMatrix(0, 2), QStringLiteral("% SHARE"));
        QCOMPARE(w.Grid1()->TextMatrix(6, 0), QString());
    }
    // Inside the main window's frame, as when the program exits: the
    // frame's closing asks the window, and Cancel keeps both open.
    void chiusuraNellaCornice()
    {
        CucinaAnalisi c;
        QMdiArea area;
        // Made with new because addSubWindow hands the widget to the sub-window, which deletes it;
        // on the stack it would be destroyed twice.
        auto* w = new AnalisiCosti;
        QMdiSubWindow* sub = area.addSubWindow(w);
        area.show();
        sub->show();
        nuova(*w, QStringLiteral("In sospeso"));
        digita(*w, 2, 1, QStringLiteral("5"));
        c.risposte << vbCancel;
        area.closeAllSubWindows();
        QCOMPARE(area.subWindowList().size(), 1);
        QVERIFY(sub->isVisible());
        QCOMPARE(analisi(), 0);
        c.risposte << vbYes;
        area.closeAllSubWindows();
        QCOMPARE(analisi(), 1);
    }
    // A save that fails (the report table gone) shows the error box with its
    // place, stores nothing of the analysis and keeps it on screen with its
    // edits.
    void salvataggioFallito()
    {
        CucinaAnalisi c;
        AnalisiCosti w;
        nuova(w, QStringLiteral("Senza report"));
        digita(w, 2, 1, QStringLiteral("123"));
        lascia(w);
        // The table is dropped only now, with the analysis typed in, so that the save fails on the
        // report rows. The cell rows belong to the same transaction and must go with them.
        G().DB.Execute(QStringLiteral("DROP TABLE [x rptAnalisiCosti]"));
        QVERIFY(!w.Salva());
        QVERIFY(c.boxCon(QStringLiteral("#005")));
        QCOMPARE(analisi(), 0);
        QVERIFY(acceso(w, "Salva"));
        QVERIFY(!w.AnalisiEsistente());
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("123"));
        QCOMPARE(w.txt1(0)->text(), QStringLiteral("Senza report"));
        QCOMPARE(w.CmbListaAnalisi()->count(), 0);
        // A transaction left open would swallow later saves, so the failure must bring the level
        // back to 0.
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }

    // Emptying the list's text with edits pending asks first; after Yes
    // the analysis is stored and the window shows no analysis.
    void testoSvuotato()
    {
        CucinaAnalisi c;
        dueAnalisi(c);
        AnalisiCosti w;
        scegli(w, 0);
        digita(w, 2, 1, QStringLiteral("1"));
        c.risposte << vbCancel;
        // Emptying the text asks at once, inside this call. On Cancel the window has to put Estate
        // back in the box itself, because the text is already gone.
        w.CmbListaAnalisi()->setEditText(QString());
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QStringLiteral("10001"));
        QCOMPARE(w.CmbListaAnalisi()->currentText(), QStringLiteral("Estate"));
        c.risposte << vbYes;
        w.CmbListaAnalisi()->setEditText(QString());
        // The 1 typed behind 1.000 makes 10001. After Yes it is stored under Estate first, and
        // only then is the sheet cleared.
        QCOMPARE(c.valore("SELECT Valore FROM AnalisiCosti WHERE Progr = 1 AND Riga = 2 AND Colonna = 1").toString(),
                 QStringLiteral("10001"));
        QVERIFY(!w.AnalisiEsistente());
        QVERIFY(!w.txt1(0)->isEnabled());
        QCOMPARE(w.CmbListaAnalisi()->currentText(), QString());
        QCOMPARE(w.Grid1()->TextMatrix(2, 1), QString());
    }
};

QTEST_MAIN(TestAnalisiCosti)
#include "tst_analisicosti.moc"
