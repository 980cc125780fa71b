// The recipe card layout dialog (Stampe) and the table menu language dialog
// (FrmStampeMenu).

#include "AmbienteStampe.h"
#include "printing/FrmStampeMenu.h"
#include "printing/Stampe.h"
#include "services/Multilingua.h"
#include "support/Cartelle.h"
#include "support/Attese.h"

#include <QCloseEvent>
#include <QTest>

namespace {

// Clicks the option, then the additions to tick, in order.
void scegli(Stampe& d, int opzione, const QString& aggiunte)
{
    // Both lists are indexed by position: opzione 0, 1 and 2 pick the complete, simple and
    // technical A5 card, and the boxes stand in the order of the letters F, C and E. The simple
    // card is clicked before the boxes because a disabled box ignores click().
    const QList<QRadioButton*> opzioni = {d.ssoSchedaRicetta_0, d.ssoSchedaRicetta_1, d.ssoSchedaRicetta_2};
    const QList<QCheckBox*> caselle = {d.sscSchedaRicetta_0, d.sscSchedaRicetta_1, d.sscSchedaRicetta_2};
    // the additions are ticked under the simple card, then the option chosen
    d.ssoSchedaRicetta_1->click();
    // The boxes are clicked in the order F, C, E whatever the order of the letters in aggiunte:
    // "CE" clicks boxes 1 and 2. A click toggles, so the caller must start from three unticked
    // boxes.
    for (int i = 0; i < 3; ++i)
        if (aggiunte.contains(QStringLiteral("FCE").at(i)))
            caselle[i]->click();
    // Under option 1 this clicks a radio button that is already checked, which leaves it checked.
    opzioni[opzione]->click();
}

} // namespace

// Drives the two print dialogs through their public widgets, without exec(): a test clicks, then
// reads what the dialog left in Annullato, NomeReport, CodiceAggiunte() or Lingua(). Each slot
// builds its own dialogs, and a slot ending in _data fills the rows for the slot of the same name.
// The language in G() is shared state, so the test that changes it ends on Italiano.
class TestDialoghiStampa : public QObject {
    Q_OBJECT
private slots:
    void layoutToTemplate_data();
    void layoutToTemplate();
    void templateOfEveryCode_data();
    void templateOfEveryCode();
    void additionsBelongToTheSimpleCard();
    void baseRecipeCards();
    void otherKindCanOnlyCancel();
    void cancelAndClose_data();
    void cancelAndClose();
    void captionsInEnglish();
    void focusColours();
    void menuLanguage_data();
    void menuLanguage();
    void menuLanguageCancelAndClose();
};

// codice has three fixed places, F, C and E, with a blank for an addition not ticked: photo and
// method give "F E", cost alone " C ".
void TestDialoghiStampa::layoutToTemplate_data()
{
    QTest::addColumn<int>("opzione");
    QTest::addColumn<QString>("aggiunte");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("modello");
    QTest::newRow("complete") << 0 << "" << "   " << "Ricetta.rpt";
    // The ticks remain in the code, "FC ", but the complete card takes its template without regard
    // to them.
    QTest::newRow("complete, whatever was ticked before") << 0 << "FC" << "FC " << "Ricetta.rpt";
    QTest::newRow("simple") << 1 << "" << "   " << "RicettaS.rpt";
    QTest::newRow("photo") << 1 << "F" << "F  " << "RicettaF.rpt";
    QTest::newRow("cost") << 1 << "C" << " C " << "RicettaC.rpt";
    QTest::newRow("method") << 1 << "E" << "  E" << "RicettaE.rpt";
    QTest::newRow("photo and cost") << 1 << "FC" << "FC " << "RicettaFC.rpt";
    QTest::newRow("photo and method") << 1 << "FE" << "F E" << "RicettaFE.rpt";
    QTest::newRow("cost and method") << 1 << "CE" << " CE" << "RicettaCE.rpt";
    // With nothing left out, the simple card comes to the same template as option 0.
    QTest::newRow("all three: the complete card") << 1 << "FCE" << "FCE" << "Ricetta.rpt";
    QTest::newRow("technical A5") << 2 << "E" << "  E" << "RicettaA5.rpt";
}

void TestDialoghiStampa::layoutToTemplate()
{
    QFETCH(int, opzione);
    QFETCH(QString, aggiunte);
    QFETCH(QString, codice);
    QFETCH(QString, modello);
    Stampe d;
    d.setTipoSt(Stampe::SchedaRicetta);
    // Three blanks at the start are also what scegli needs, since its clicks would untick a box
    // already ticked.
    QCOMPARE(d.CodiceAggiunte(), "   ");
    scegli(d, opzione, aggiunte);
    QCOMPARE(d.CodiceAggiunte(), codice);
    d.cmdConferma->click();
    QVERIFY(!d.Annullato);
    QCOMPARE(d.NomeReport, modello);
    // A dialog that was not executed has the result Rejected, so Accepted can only come from the
    // click on cmdConferma.
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

// These rows give option and code straight to the static ModelloScheda, so a code reaches options
// 0 and 2 without any clicks.
void TestDialoghiStampa::templateOfEveryCode_data()
{
    QTest::addColumn<int>("opzione");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("modello");
    QTest::newRow("0") << 0 << "F E" << "Ricetta.rpt";
    QTest::newRow("1 blank") << 1 << "   " << "RicettaS.rpt";
    QTest::newRow("1 F") << 1 << "F  " << "RicettaF.rpt";
    QTest::newRow("1 C") << 1 << " C " << "RicettaC.rpt";
    QTest::newRow("1 E") << 1 << "  E" << "RicettaE.rpt";
    QTest::newRow("1 FC") << 1 << "FC " << "RicettaFC.rpt";
    QTest::newRow("1 FE") << 1 << "F E" << "RicettaFE.rpt";
    QTest::newRow("1 CE") << 1 << " CE" << "RicettaCE.rpt";
    QTest::newRow("1 FCE") << 1 << "FCE" << "Ricetta.rpt";
    QTest::newRow("2") << 2 << "FCE" << "RicettaA5.rpt";
}

void TestDialoghiStampa::templateOfEveryCode()
{
    QFETCH(int, opzione);
    QFETCH(QString, codice);
    QFETCH(QString, modello);
    // The same function is tested without a dialog; a failure here but not in layoutToTemplate
    // points to the mapping, not to the widgets.
    QCOMPARE(Stampe::ModelloScheda(opzione, codice), modello);
    // every template named here is delivered
    QVERIFY(QFileInfo::exists(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/") + modello));
}

// Follows one dialog through changes of option: the boxes are enabled under option 1 only, and
// what was ticked there survives a visit to option 2.
void TestDialoghiStampa::additionsBelongToTheSimpleCard()
{
    Stampe d;
    d.setTipoSt(Stampe::SchedaRicetta);
    // The dialog is not shown in this test, so isVisible() would be false for every child;
    // isHidden() tells whether the frame itself was hidden.
    QVERIFY(!d.ssfSchedaRicetta->isHidden());
    QVERIFY(d.ssfSchedaRicetta->isEnabled());
    QVERIFY(d.ssoSchedaRicetta_0->isChecked());
    // Captures the dialog by reference and reads the boxes at each call, so it can be asked again
    // after every click.
    auto disponibili = [&] {
        return QList<bool>{d.sscSchedaRicetta_0->isEnabled(), d.sscSchedaRicetta_1->isEnabled(),
                           d.sscSchedaRicetta_2->isEnabled()};
    };
    QCOMPARE(disponibili(), (QList<bool>{false, false, false}));
    d.ssoSchedaRicetta_1->click();
    QCOMPARE(disponibili(), (QList<bool>{true, true, true}));
    // F and E are ticked here; E is clicked again after the return to the simple card, which
    // leaves "F  " and so RicettaF.rpt.
    d.sscSchedaRicetta_0->click();
    d.sscSchedaRicetta_2->click();
    d.ssoSchedaRicetta_2->click();
    QCOMPARE(disponibili(), (QList<bool>{false, false, false}));
    // the ticks stay and count again under the simple card
    QVERIFY(d.sscSchedaRicetta_0->isChecked());
    d.ssoSchedaRicetta_1->click();
    d.sscSchedaRicetta_2->click();      // unticked again
    QCOMPARE(d.CodiceAggiunte(), "F  ");
    d.cmdConferma->click();
    QCOMPARE(d.NomeReport, "RicettaF.rpt");
}

// SchedeBase() gives the tick as text, "0" or "1", not as a bool.
void TestDialoghiStampa::baseRecipeCards()
{
    Stampe d;
    d.setTipoSt(Stampe::SchedaRicetta);
    QVERIFY(!d.Check1->isChecked());
    QCOMPARE(d.SchedeBase(), "0");
    d.Check1->click();
    QCOMPARE(d.SchedeBase(), "1");
}

// A new dialog has no kind and cannot be confirmed. A kind it does not know changes nothing in
// that: TipoSt() stays empty rather than keeping "LISTA", and cancelling is the way out.
void TestDialoghiStampa::otherKindCanOnlyCancel()
{
    Stampe d;
    QVERIFY(!d.cmdConferma->isEnabled());
    d.setTipoSt("LISTA");
    QVERIFY(!d.cmdConferma->isEnabled());
    QVERIFY(d.ssfSchedaRicetta->isHidden());
    QVERIFY(d.cmdAnnulla->isEnabled());
    QVERIFY(d.TipoSt().isEmpty());
}

void TestDialoghiStampa::cancelAndClose_data()
{
    QTest::addColumn<int>("come");
    QTest::newRow("Annulla") << 0;
    QTest::newRow("the window's close button") << 1;
    QTest::newRow("Esc") << 2;
}

// The dialog is shown first because a window not yet shown counts as hidden, and the check of
// isHidden() at the end would then prove nothing.
void TestDialoghiStampa::cancelAndClose()
{
    QFETCH(int, come);
    Stampe d;
    d.setTipoSt(Stampe::SchedaRicetta);
    d.show();
    QVERIFY(!d.Annullato);
    if (come == 0)
        d.cmdAnnulla->click();
    else if (come == 1)
        d.close();
    else
        QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.Annullato);
    QVERIFY(d.isHidden());
    // None of the three ways out may leave a template name behind that a caller could print.
    QVERIFY(d.NomeReport.isEmpty());
}

void TestDialoghiStampa::captionsInEnglish()
{
    // Stampe reads its captions from Lingue; FrmStampeMenu never does
    AmbienteStampe a;
    const QString copia = supporto::CopiaFornito(a.archivi);
    QVERIFY(!copia.isEmpty());
    dao::Workspace ws(QStringLiteral("Lingue"));
    dao::Database db = ws.OpenDatabase(copia, PasswordArchivio());
    // CambiaLingua is not told the language; it follows this setting, which must therefore be set
    // before the call.
    G().Impostazioni.Lingua = QStringLiteral("English");
    Stampe d;
    ClsMultilingua().CambiaLingua(&d, db);
    QCOMPARE(d.ssoSchedaRicetta_0->text(), "Complete");
    QCOMPARE(d.ssoSchedaRicetta_2->text(), "Technical card, A5 size");
    QCOMPARE(d.sscSchedaRicetta_1->text(), "Food cost");
    QCOMPARE(d.Check1->text(), "Print the base recipe cards too");
    QCOMPARE(d.cmdConferma->text(), "&Confirm");
    FrmStampeMenu m;
    ClsMultilingua().CambiaLingua(&m, db);      // nothing of its own in the table
    QCOMPARE(m.OptSel_0->text(), "Italiano");
    QCOMPARE(m.windowTitle(), "Stampa menu . . .");
    // The second change on the same dialog shows that captions can be translated back, and leaves
    // the shared setting at Italiano.
    G().Impostazioni.Lingua = QStringLiteral("Italiano");
    ClsMultilingua().CambiaLingua(&d, db);
    QCOMPARE(d.ssoSchedaRicetta_0->text(), "Completa");
    db.Close();
}

void TestDialoghiStampa::focusColours()
{
    // options and check boxes keep their colours with the focus: yellow text
    // on the grey face could not be read; only a box one types in turns yellow
    Stampe d;
    d.setTipoSt(Stampe::SchedaRicetta);
    d.show();
    d.activateWindow();
    // A widget has the keyboard focus only in an active window, so the checks of hasFocus() below
    // depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Both colours are read before the test moves the focus, as the reference for the comparisons
    // that follow.
    const QColor testoOpzione = d.ssoSchedaRicetta_1->palette().color(QPalette::WindowText);
    const QColor sfondoCheck = d.Check1->palette().color(QPalette::Window);
    d.ssoSchedaRicetta_1->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(d.ssoSchedaRicetta_1->hasFocus(), supporto::Attesa());
    QCOMPARE(d.ssoSchedaRicetta_1->palette().color(QPalette::WindowText), testoOpzione);
    d.Check1->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(d.Check1->hasFocus(), supporto::Attesa());
    QCOMPARE(d.Check1->palette().color(QPalette::Window), sfondoCheck);
    // The comparisons above would also pass if a widget were yellow from the start; these two rule
    // that out.
    QVERIFY(sfondoCheck != QColor(255, 255, 0));
    QVERIFY(testoOpzione != QColor(255, 255, 0));
}

// An opzione of -1 clicks neither button and so tests the default choice.
void TestDialoghiStampa::menuLanguage_data()
{
    QTest::addColumn<int>("opzione");
    QTest::addColumn<QString>("lingua");
    QTest::newRow("untouched: Italian") << -1 << "I";
    QTest::newRow("Italiano") << 0 << "I";
    QTest::newRow("Tutte le lingue") << 1 << "M";
}

void TestDialoghiStampa::menuLanguage()
{
    QFETCH(int, opzione);
    QFETCH(QString, lingua);
    FrmStampeMenu d;
    d.show();
    QVERIFY(d.OptSel_0->isChecked());
    if (opzione == 0)
        d.OptSel_0->click();
    else if (opzione == 1)
        d.OptSel_1->click();
    d.cmdConferma->click();
    QVERIFY(!d.Annullato);
    QCOMPARE(d.Lingua(), lingua);
}

// Annullato belongs to one showing of the dialog: showing it again clears the flag, and closing
// the window sets it just as cmdAnnulla does.
void TestDialoghiStampa::menuLanguageCancelAndClose()
{
    FrmStampeMenu d;
    d.show();
    d.cmdAnnulla->click();
    QVERIFY(d.Annullato);
    // shown again: not cancelled until the user says so
    d.show();
    QVERIFY(!d.Annullato);
    d.close();
    QVERIFY(d.Annullato);
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDialoghiStampa)
#include "tst_dialoghistampa.moc"
