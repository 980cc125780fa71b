// The information tables' grid as a cook meets it, opened from its menu
// entry: a figure typed with real keys into a number cell past what a number
// box takes, or past what the column holds, is refused in words when the
// cell is left by a click on another row, by Tab, by Return or by the
// new-row button. The words come once the key or the click is over; the
// figure stays in the cell, its cell current, and nothing is stored. A
// figure the column takes is stored as typed.

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/DataGrid.h"
#include "platform/ini/ProfileFile.h"
#include "reference/ArchivioTabelleInfo.h"
#include "reference/TabelleInfo.h"
#include "services/Impostazioni.h"
#include "settings/Configurazione.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Cartelle.h"
#include "support/Cornice.h"
#include "support/Interrogazioni.h"
#include "support/Mouse.h"
#include "support/NellaConfigurazione.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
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

// The information tables opened from their menu entry, maximised, and the
// table picked from its list with the mouse; null when any step failed.
reference::TabelleInfo* ApriTabella(Cornice& c, const QString& tabella)
{
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_01_05"));
    auto* w = sw ? qobject_cast<reference::TabelleInfo*>(sw->widget()) : nullptr;
    if (!w)
        return nullptr;
    sw->showMaximized();
    if (!supporto::Assestato(c.m.get()))
        return nullptr;
    widgets::CodedCombo* elenco = w->Combo1();
    int posizione = -1;
    for (int i = 0; i < elenco->count(); ++i)
        if (widgets::itemDisplay(elenco->List(i)).trimmed() == tabella)
            posizione = i;
    if (posizione < 0)
        return nullptr;
    supporto::PremiFreccia(elenco);
    supporto::ScegliNellElenco(elenco, posizione);
    if (!supporto::FinitoDaSe(w) || w->TabellaCorrente() != tabella)
        return nullptr;
    return w;
}

// The cell opened by a double click, its text selected for the keys to
// replace; the cell's editor, null when none opened.
QLineEdit* ApriCella(widgets::DataGrid* g, int riga, int colonna)
{
    Clicca(g->viewport(), Centro(g, riga, colonna), true);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor || !g->isAncestorOf(editor))
        return nullptr;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    return editor;
}

// The row of the grid whose column 1 reads `voce`; Rows() when none does.
int RigaDi(widgets::DataGrid* g, const QString& voce)
{
    int riga = 0;
    while (riga < g->Rows() && g->Text(riga, 1) != voce)
        ++riga;
    return riga;
}

// The reports' support row, whole.
QStringList Appoggio()
{
    return supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM [_AppoggioCambi]"));
}

} // namespace

class TestCifreTabelleInfo : public QObject {
    Q_OBJECT
private slots:
    void cifraOltreLaCasella_data();
    void cifraOltreLaCasella();
    void decimaliDellaValuta_data();
    void decimaliDellaValuta();
    void decimaliRegistratiAllaConferma_data();
    void decimaliRegistratiAllaConferma();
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
    reference::TabelleInfo* w = ApriTabella(c, tabella);
    QVERIFY(w);
    widgets::DataGrid* g = w->Grid1();
    QVERIFY(g->Rows() >= 2);
    const int riga = voce.isEmpty() ? 0 : RigaDi(g, voce);
    QVERIFY2(riga < g->Rows() - 1, qPrintable(voce));
    const QStringList prima = Righe(tabella);
    const QString nome = g->ColumnCaption(colonna);
    c.amb.boxes.clear();

    // the cell opened by a double click, its text replaced by the keys
    QLineEdit* editor = ApriCella(g, riga, colonna);
    QVERIFY(editor);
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

// A currency's decimals typed or pasted into «Valute» as a cook does, the
// euro the configured base currency and the dollar the counter value: past
// what an amount keeps (4) they are refused in the cell's own words (the
// range 0 to 4, without the empty cell other boxes offer) once the cell is
// left by Tab; the table, the
// reports' support row, the settings file and the money mask stay as they
// were. 4 and 0 are stored, and reach the support row.
void TestCifreTabelleInfo::decimaliDellaValuta_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("incollato");       // else typed
    QTest::addColumn<bool>("preso");
    QTest::newRow("9 typed") << "9" << false << false;
    QTest::newRow("200 typed") << "200" << false << false;
    QTest::newRow("9 pasted") << "9" << true << false;
    QTest::newRow("200 pasted") << "200" << true << false;
    QTest::newRow("4 typed") << "4" << false << true;
    QTest::newRow("0 typed") << "0" << false << true;
    QTest::newRow("4 pasted") << "4" << true << true;
}

void TestCifreTabelleInfo::decimaliDellaValuta()
{
    QFETCH(QString, testo);
    QFETCH(bool, incollato);
    QFETCH(bool, preso);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("DivisaControvalore=USD")});
    CambiaLingua(QStringLiteral("Italiano"));
    reference::TabelleInfo* w = ApriTabella(c, QStringLiteral("Valute"));
    QVERIFY(w);
    widgets::DataGrid* g = w->Grid1();
    const int riga = RigaDi(g, QStringLiteral("EUR"));
    QVERIFY(riga < g->Rows());
    const int colonna = reference::ArchivioTabelleInfo::kColonnaDecimali;
    const QString nome = g->ColumnCaption(colonna);
    QCOMPARE(nome, TestoMessaggio(316));
    const QStringList prima = Righe(QStringLiteral("Valute"));
    const QStringList appoggio = Appoggio();
    const QByteArray ini = supporto::Contenuto(FileIni());
    const QString maschera = G().MascheraBase;
    c.amb.boxes.clear();

    QLineEdit* editor = ApriCella(g, riga, colonna);
    QVERIFY(editor);
    if (incollato) {
        QApplication::clipboard()->setText(testo);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(editor, testo);
    }
    QCOMPARE(editor->text(), testo);
    QTest::keyClick(editor, Qt::Key_Tab);
    QVERIFY(supporto::FinitoDaSe(w));
    QVERIFY(supporto::GiroCompiuto());

    if (preso) {
        QCOMPARE(c.amb.testi(), QStringList());
        QVERIFY(g->UpdateRow());
        QCOMPARE(g->Value(riga, colonna).toInt(), testo.toInt());
        QCOMPARE(supporto::RigheQuery(G().DB, QStringLiteral("SELECT dec_base FROM [_AppoggioCambi]")),
                 QStringList{testo});
        QCOMPARE(G().MascheraBase, maschera);   // the settings change only at Conferma
        return;
    }
    QVERIFY(supporto::Quando([&c] { return !c.amb.boxes.isEmpty(); }));
    // the figures alone: an empty cell would read as a currency of no decimals
    const QString rifiuto = TestoMessaggio(reference::ArchivioTabelleInfo::MsgDecimaliValutaFuoriLimiti)
                                .arg(nome, QStringLiteral("0"), QStringLiteral("4"));
    QVERIFY(!TestoMessaggio(reference::ArchivioTabelleInfo::MsgDecimaliValutaFuoriLimiti).startsWith(QLatin1Char('(')));
    QCOMPARE(c.amb.testi(), QStringList{rifiuto});
    QCOMPARE(g->DirtyRow(), riga);
    QCOMPARE(g->Col(), colonna);
    // the store asked for as the close asks it: the same words, nothing stored
    c.amb.boxes.clear();
    QVERIFY(!g->UpdateRow());
    QVERIFY(supporto::GiroCompiuto());
    QCOMPARE(c.amb.testi(), QStringList{rifiuto});
    QTest::keyClick(g, Qt::Key_Escape);
    QCOMPARE(g->DirtyRow(), -1);
    QCOMPARE(Righe(QStringLiteral("Valute")), prima);
    QCOMPARE(Appoggio(), appoggio);
    QCOMPARE(supporto::Contenuto(FileIni()), ini);
    QCOMPARE(G().MascheraBase, maschera);
}

// Decimals another tool stored in «Valute» for the base or the counter
// currency, then File > Configurazione and Conferma, through the program's
// own start: past what an amount keeps they are refused in words naming the
// currency, the column and the figure, the currencies' page in front;
// nothing is written: the settings file, the reports' support row, the
// amounts and the money masks stay. Decimals the column takes are saved
// into the settings, the mask and the support row.
void TestCifreTabelleInfo::decimaliRegistratiAllaConferma_data()
{
    QTest::addColumn<QString>("valuta");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<bool>("preso");
    QTest::newRow("base, 9") << "EUR" << 9 << false;
    QTest::newRow("base, 200") << "EUR" << 200 << false;
    QTest::newRow("counter value, 9") << "USD" << 9 << false;
    QTest::newRow("base, 4") << "EUR" << 4 << true;
}

void TestCifreTabelleInfo::decimaliRegistratiAllaConferma()
{
    QFETCH(QString, valuta);
    QFETCH(int, decimali);
    QFETCH(bool, preso);
    Cornice c({"[UTENTE]", "RagioneSociale=Osteria del Ponte", "CognomeNome=Rossi Gino", "Indirizzo=Via Roma 1",
               "Cap=47121", "Localita=Forli", "Provincia=FC", "[PERCORSI]",
               QStringLiteral("PercorsoImmagini=") + QDir::tempPath(), "[PREFERENZE]", "DivisaControvalore=USD"},
              supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    G().DB.Execute(QStringLiteral("UPDATE [z Valute] SET Decimali = ? WHERE Sigla_valuta = ?"), {decimali, valuta},
                   dao::dbFailOnError);
    const QByteArray ini = supporto::Contenuto(FileIni());
    const QStringList appoggio = Appoggio();
    const QStringList prezzi = supporto::RigheQuery(G().DB, QStringLiteral("SELECT Prezzo FROM Prodotti ORDER BY 1"));
    const QString mascheraBase = G().MascheraBase;
    const QString mascheraControvalore = G().MascheraControvalore;
    c.amb.azzera();

    QStringList difetti;
    const bool visto = supporto::NellaConfigurazione(c.m.get(), [&](Configurazione* d) {
        supporto::CompilaDitta(d);
        // an edit the cook makes, by keys: the name of the person
        QLineEdit* nome = d->txt1(1);
        d->TabStrip1()->setCurrentIndex(0);
        nome->setFocus(Qt::TabFocusReason);
        nome->selectAll();
        QTest::keyClicks(nome, QStringLiteral("Bianchi Anna"));
        QPushButton* conferma = d->SSCommand1(0);
        if (!conferma->isEnabled()) {
            difetti << QStringLiteral("Conferma is off after an edit");
            return;
        }
        QTest::mouseClick(conferma, Qt::LeftButton);
        if (preso) {
            QTest::mouseClick(d->SSCommand1(1), Qt::LeftButton);   // saved: Uscita asks nothing
            return;
        }
        // the question of Conferma, then the refusal
        const QString atteso = TestoMessaggio(1128)
                                   .arg(valuta, TestoMessaggio(316), QString::number(decimali))
                                   .arg(4);
        const QStringList testi = c.amb.testi();
        if (testi.size() != 2 || testi.at(1) != atteso)
            difetti << QStringLiteral("boxes: ") + testi.join(QStringLiteral(" | "));
        if (!d->isVisible() || d->TabStrip1()->currentIndex() != 1 || d->SSTab1()->currentIndex() != 1)
            difetti << QStringLiteral("the currencies' page is not in front");
        c.amb.azzera();
        c.amb.risposte << vbNo;   // Uscita: the edits not saved
        QTest::mouseClick(d->SSCommand1(1), Qt::LeftButton);
    });
    QVERIFY(visto);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    QCOMPARE(supporto::RigheQuery(G().DB, QStringLiteral("SELECT Prezzo FROM Prodotti ORDER BY 1")), prezzi);

    if (preso) {
        QCOMPARE(ini::readProfileString(QStringLiteral("PREFERENZE"), QStringLiteral("DecBase"), QString(), FileIni()),
                 QStringLiteral("4"));
        QCOMPARE(G().MascheraBase, QStringLiteral(".0000"));
        QCOMPARE(supporto::RigheQuery(G().DB, QStringLiteral("SELECT dec_base FROM [_AppoggioCambi]")),
                 QStringList{QStringLiteral("4")});
        return;
    }
    QCOMPARE(supporto::Contenuto(FileIni()), ini);
    QCOMPARE(Appoggio(), appoggio);
    QCOMPARE(G().MascheraBase, mascheraBase);
    QCOMPARE(G().MascheraControvalore, mascheraControvalore);
    QCOMPARE(G().Impostazioni.DecBase, QStringLiteral("2"));
}

QTEST_MAIN(TestCifreTabelleInfo)
#include "tst_cifretabelleinfo.moc"
