// The shared input rules where a cook meets them, in the program's frame
// with real keys: the focus coming back to a box leaves its text as it
// was, entering it selects it; a box that takes no typing is out of Tab's
// way; the covers sheet and the adjustment window opened from their menu
// entries take the keys where they belong and refuse nothing behind the
// cook's back; figures typed with separators are understood or refused
// with a word, and what is stored is what is shown and costed.

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/DataGrid.h"
#include "services/CasellaNumero.h"
#include "services/Finestre.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"
#include "support/Lingue.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>

#include <tuple>

namespace {

using supporto::Cornice;

QWidget* Fuoco()
{
    QWidget* f = QApplication::focusWidget();
    if (f && f->parentWidget() && qobject_cast<QComboBox*>(f->parentWidget()))
        return f->parentWidget();
    return f;
}

// A question or notice shown as a real box over the frame, answered after a
// moment: Annulla to a question, OK to the rest.
struct BoxVeri {
    explicit BoxVeri(supporto::RegistroBox& registro)
        : m_registro(registro)
    {
        G().Presentatore = [this](const QString& testo, int stile, const QString&) {
            ++mostrati;
            QMessageBox b(QMessageBox::Question, QStringLiteral("Mestolix"), testo,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QApplication::activeWindow());
            QTimer::singleShot(100, &b, [&b] { b.reject(); });
            b.exec();
            return ((stile & 7) == 3) ? 2 : 1;
        };
    }
    ~BoxVeri() { m_registro.azzera(); }
    int mostrati = 0;

private:
    supporto::RegistroBox& m_registro;
};

QLineEdit* Casella(QWidget* w, const char* nome)
{
    auto* e = w->findChild<QLineEdit*>(QLatin1String(nome));
    return e && e->isVisible() ? e : nullptr;
}

// A figure typed into a box as a cook does: the box entered by Tab (its
// text selected, so the keys replace it), the keys, then Tab away.
void Digita(QLineEdit* box, const QString& testo)
{
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, testo);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(supporto::Assestato(box->window()));
}

double Letto(const QString& sql, const QVariantList& parametri = {})
{
    dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    const double v = rs.Eof() ? -1 : rs.Fields(0).Value().toDouble();
    rs.Close();
    return v;
}

} // namespace

class TestInputCornice : public QObject {
    Q_OBJECT
private slots:
    void ritornoDelFuoco_data();
    void ritornoDelFuoco();
    void casellaGrigiaFuoriDalTab();
    void primoFuocoDalMenu_data();
    void primoFuocoDalMenu();
    void copertiDalMenu();
    void rifiutoNonSegueLaCuoca();
    void separatori_data();
    void separatori();
    void rifiutoNominaLaCasella_data();
    void rifiutoNominaLaCasella();
    void fatturatoNeiSuoiLimiti();
};

void TestInputCornice::ritornoDelFuoco_data()
{
    QTest::addColumn<int>("via");
    QTest::newRow("Alt+F and Escape") << 0;
    QTest::newRow("a message box") << 1;
    QTest::newRow("Ctrl+F4 then Annulla") << 2;
    QTest::newRow("another working window and back") << 3;
}

// A product's name, entered by Tab (selected), the caret taken to its end;
// the focus goes away and comes back: the name is whole, nothing selected,
// and the next key adds to it instead of replacing it.
void TestInputCornice::ritornoDelFuoco()
{
    QFETCH(int, via);
    Cornice c;
    c.archivio();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, QStringLiteral("Farina"));
    QLineEdit* nome = Casella(w, "txt1_0");
    QVERIFY(nome);
    const QString testo = nome->text();
    QVERIFY(testo.startsWith(QLatin1String("Farina")));

    nome->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(nome->hasFocus(), supporto::Attesa());
    QCOMPARE(nome->selectedText(), testo);   // entering selects
    QTest::keyClick(nome, Qt::Key_End);
    QVERIFY(!nome->hasSelectedText());

    switch (via) {
    case 0: {
        QTest::keyClick(nome, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu*>(QApplication::activePopupWidget()), supporto::Attesa());
        for (int n = 0; n < 3 && !nome->hasFocus(); ++n) {
            if (QWidget* menu = QApplication::activePopupWidget())
                QTest::keyClick(menu, Qt::Key_Escape);
            else if (QApplication::focusWidget())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                c.m->activateWindow();
            QVERIFY(supporto::Assestato());
        }
        break;
    }
    case 1: {
        BoxVeri box(c.amb);
        MostraBox(QStringLiteral("Farina esaurita"), 48);
        QCOMPARE(box.mostrati, 1);
        break;
    }
    case 2: {
        // an edit pending, so that closing asks
        QTest::keyClicks(nome, QStringLiteral(" 00"));
        const QString modificato = nome->text();
        {
            BoxVeri box(c.amb);
            QTest::keyClick(nome, Qt::Key_F4, Qt::ControlModifier);
            QVERIFY(supporto::Assestato());
            QCOMPARE(box.mostrati, 1);
        }
        QVERIFY(c.m->AreaMdi()->subWindowList().contains(sw));
        QCOMPARE(nome->text(), modificato);
        break;
    }
    default: {
        QMdiSubWindow* altra = c.comando(QStringLiteral("Menu_09_05"));
        QVERIFY(altra && altra != sw);
        QTRY_VERIFY_WITH_TIMEOUT(!nome->hasFocus(), supporto::Attesa());
        c.m->AreaMdi()->setActiveSubWindow(sw);
        break;
    }
    }
    // the activation given back to the frame, as the desktop does when a
    // box or a menu closes
    if (!QApplication::activeWindow())
        c.m->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(nome->hasFocus(), supporto::Attesa());
    QVERIFY2(!nome->hasSelectedText(), qPrintable(nome->selectedText()));
    const QString prima = nome->text();
    QTest::keyClick(nome, Qt::Key_X);
    QCOMPARE(nome->text(), prima + QLatin1Char('x'));

    // entering again by Tab from the box before selects the whole text
    nome->setCursorPosition(0);
    QTest::keyClick(nome, Qt::Key_Tab);
    QVERIFY(!nome->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(nome->hasFocus(), supporto::Attesa());
    QCOMPARE(nome->selectedText(), nome->text());
}

// The product card greys the reference weight for a product weighed in
// kilograms: Tab from the recipe unit, chosen with the arrows, passes it
// by, and the figure typed next lands in a box that keeps it.
void TestInputCornice::casellaGrigiaFuoriDalTab()
{
    Cornice c;
    c.archivio();
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_01"), QStringLiteral("Farina"));
    QVERIFY(w);
    auto* unita = w->findChild<widgets::CodedCombo*>(QStringLiteral("cboUM"));
    QLineEdit* rif = Casella(w, "txtRif");
    QVERIFY(unita && rif);
    unita->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(Fuoco() == unita, supporto::Attesa());
    // the arrows to another unit and back to kilograms
    const int kg = CercaCodiceLista(unita, QStringLiteral("010"));
    QVERIFY(kg >= 0);
    QTest::keyClick(unita, kg > 0 ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(unita, kg > 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(unita->ListIndex(), kg);
    QVERIFY(rif->isReadOnly());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* dopo = Fuoco();
    QVERIFY(dopo && dopo != rif);
    // a box that takes typing: the figure is in it
    auto* box = qobject_cast<QLineEdit*>(dopo);
    QVERIFY2(box && !box->isReadOnly(), qPrintable(dopo->objectName()));
    QTest::keyClicks(box, QStringLiteral("80"));
    QVERIFY2(box->text().contains(QLatin1String("80")), qPrintable(box->objectName() + QLatin1Char(' ') + box->text()));

    // another unit opens the box again, and Tab stops in it
    const int altra = kg == 0 ? 1 : 0;
    unita->setFocus(Qt::TabFocusReason);
    unita->setListIndex(altra);
    emit unita->Click();
    QVERIFY(!rif->isReadOnly());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(Fuoco(), static_cast<QWidget*>(rif));
    QTest::keyClicks(rif, QStringLiteral("80"));
    QCOMPARE(rif->text(), QStringLiteral("80"));
}

void TestInputCornice::primoFuocoDalMenu_data()
{
    QTest::addColumn<QString>("voce");
    for (const auto& f : supporto::kFinestreDiLavoro)
        QTest::newRow(f.finestra) << f.voce;
}

// Every working window opened from its menu entry: the keys go into the
// window, to a control that takes them (enabled, shown), never a greyed
// box.
void TestInputCornice::primoFuocoDalMenu()
{
    QFETCH(QString, voce);
    Cornice c;
    c.archivio();
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QVERIFY(supporto::Assestato(w));
    QWidget* f = Fuoco();
    QVERIFY2(f && w->isAncestorOf(f), qPrintable(f ? f->objectName() : QStringLiteral("nothing")));
    QVERIFY(f->isEnabled() && f->isVisible());
    if (auto* e = qobject_cast<QLineEdit*>(f))
        QVERIFY2(!e->isReadOnly(), qPrintable(e->objectName()));
    if (auto* cc = qobject_cast<widgets::CodedCombo*>(f))
        QVERIFY2(!cc->Locked(), qPrintable(cc->objectName()));
}

// The covers sheet from its menu entry, in the frame: the keyboard starts
// in the first day's first cell, and "40 Tab 1000" fills two cells, never
// the month or the year.
void TestInputCornice::copertiDalMenu()
{
    Cornice c;
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_06"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* griglia = w->findChild<widgets::CellGrid*>(QStringLiteral("vaSpread1"));
    QLineEdit* anno = Casella(w, "txtAnno");
    auto* mese = w->findChild<QComboBox*>(QStringLiteral("cboMese"));
    QVERIFY(griglia && anno && mese);
    QTRY_COMPARE_WITH_TIMEOUT(Fuoco(), static_cast<QWidget*>(griglia), supporto::Attesa());
    QCOMPARE(griglia->Row(), 1);
    QCOMPARE(griglia->Col(), 1);
    const QString annoPrima = anno->text();
    const int mesePrima = mese->currentIndex();
    for (int k : {Qt::Key_4, Qt::Key_0, Qt::Key_Tab, Qt::Key_1, Qt::Key_0, Qt::Key_0, Qt::Key_0, Qt::Key_Tab}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
        QCoreApplication::processEvents();
    }
    QCOMPARE(anno->text(), annoPrima);
    QCOMPARE(mese->currentIndex(), mesePrima);
    QCOMPARE(griglia->TextMatrix(1, 1), QStringLiteral("40"));
    QCOMPARE(griglia->TextMatrix(1, 2), QStringLiteral("1.000"));
}

// An unknown responsible person left typed in a new adjustment, then the
// covers sheet opened from its menu entry and typed into: no refusal comes
// after the cook, the keys stay in the sheet. Back in the adjustment,
// leaving the box inside it refuses it.
void TestInputCornice::rifiutoNonSegueLaCuoca()
{
    Cornice c;
    c.archivio();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_03"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QVERIFY(Finestre().chiama(QStringLiteral("Rettifiche"), proc::Nuovo));
    auto* responsabile = w->findChild<widgets::CodedCombo*>(QStringLiteral("cboResponsabile"));
    QVERIFY(responsabile && responsabile->isEnabled());
    responsabile->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nessuno"));
    c.amb.azzera();

    QMdiSubWindow* coperti = c.comando(QStringLiteral("Menu_02_06"));
    QVERIFY(coperti && coperti != sw);
    auto* griglia = coperti->widget()->findChild<widgets::CellGrid*>(QStringLiteral("vaSpread1"));
    QVERIFY(griglia);
    QTRY_COMPARE_WITH_TIMEOUT(Fuoco(), static_cast<QWidget*>(griglia), supporto::Attesa());
    for (int k : {Qt::Key_4, Qt::Key_0, Qt::Key_Tab}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
        QVERIFY(supporto::Assestato());
    }
    QCOMPARE(c.amb.testi(), QStringList());
    QVERIFY(coperti->widget()->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(griglia->TextMatrix(1, 1), QStringLiteral("40"));

    // back in the adjustment: leaving the box for another of its boxes
    c.m->AreaMdi()->setActiveSubWindow(sw);
    QTRY_VERIFY_WITH_TIMEOUT(w->isAncestorOf(QApplication::focusWidget()), supporto::Attesa());
    responsabile->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(supporto::Assestato());
    QCOMPARE(c.amb.testi().size(), 1);
}

void TestInputCornice::separatori_data()
{
    QTest::addColumn<QString>("dove");      // "prezzo", "peso", "cambio"
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("mostrato");  // the box or cell once typed
    QTest::addColumn<double>("salvato");    // -1: nothing comparable stored
    QTest::addColumn<int>("messaggio");     // refused with this box, 0 none
    const struct {
        const char* digitato;
        const char* prezzo;
        double vPrezzo;
        int mPrezzo;
        const char* cambio;
        double vCambio;
        int mCambio;
    } righe[] = {
        // the comma typed stays the decimal comma: the second is refused,
        // and the keys typed on at once behind it (the price's) go nowhere,
        // the price's box given back as it was before the entry (0,900);
        // in the rate's cell, those typed once the refusal was answered go on
        {"2,5,0", "0,900", 0.9, 959, "2,50", 2.5, 959},
        {"1234,5", "1234,5", 1234.5, 0, "1234,5", 1234.5, 0},
        {"2,5", "2,5", 2.5, 0, "2,5", 2.5, 0},
        {"2.5", "2,5", 2.5, 0, "2,5", 2.5, 0},
        {"1.2.3", "0,900", 0.9, 959, "1,23", 1.23, 959},
        {"-", "", -1, 0, "", -1, 0},
    };
    for (const auto& r : righe) {
        QTest::newRow(qPrintable(QStringLiteral("price \"%1\"").arg(QLatin1String(r.digitato))))
            << "prezzo" << r.digitato << r.prezzo << r.vPrezzo << r.mPrezzo;
        QTest::newRow(qPrintable(QStringLiteral("exchange rate \"%1\"").arg(QLatin1String(r.digitato))))
            << "cambio" << r.digitato << r.cambio << r.vCambio << r.mCambio;
    }
    // the à la carte portion weight is a number box like any other: what it
    // shows is read once, for the cost and for the save alike (a second
    // comma refused leaves it as it was before the entry: no weight)
    for (const auto& [digitato, mostrato, peso] :
         {std::tuple{"2,5,0", "", -1.0}, std::tuple{"1234,5", "1234,5", 1234.5},
          std::tuple{"2,5", "2,5", 2.5}, std::tuple{"2.5", "2,5", 2.5}, std::tuple{"250", "250", 250.0}})
        QTest::newRow(qPrintable(QStringLiteral("portion weight \"%1\"").arg(QLatin1String(digitato))))
            << "peso" << digitato << mostrato << peso << 0;
}

void TestInputCornice::separatori()
{
    QFETCH(QString, dove);
    QFETCH(QString, digitato);
    QFETCH(QString, mostrato);
    QFETCH(double, salvato);
    QFETCH(int, messaggio);
    Cornice c;
    const supporto::ArchivioCucina a = c.archivio();

    if (dove == QLatin1String("prezzo")) {
        QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_01"), QStringLiteral("Farina"));
        QVERIFY(w);
        QLineEdit* prezzo = Casella(w, "txt1_1");
        auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        QVERIFY(prezzo && applica);
        c.amb.azzera();
        prezzo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(prezzo, digitato);
        QCOMPARE(prezzo->text(), mostrato);
        QVERIFY(!CasellaNumero::NomeCasella(prezzo).isEmpty());
        QCOMPARE(c.amb.boxCon(RifiutoSeparatore(959, CasellaNumero::NomeCasella(prezzo))), messaggio == 959);
        if (messaggio == 0)
            QCOMPARE(c.amb.testi(), QStringList());
        QTest::keyClick(prezzo, Qt::Key_Tab);
        if (salvato < 0)
            return;
        QVERIFY(applica->isEnabled());
        QTest::mouseClick(applica, Qt::LeftButton);
        QVERIFY(supporto::Assestato(w));
        QVERIFY(!applica->isEnabled());
        QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Descrizione = ?"),
                       {QStringLiteral("Farina di grano tenero tipo 00")}),
                 salvato);
        QCOMPARE(NumeroDigitato(prezzo->text()).value_or(-1), salvato);
        return;
    }

    if (dove == QLatin1String("peso")) {
        QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Crostata"));
        QVERIFY(w);
        QLineEdit* peso = Casella(w, "txt1_6");
        auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        QVERIFY(peso && applica);
        Digita(peso, digitato);
        QCOMPARE(peso->text(), mostrato);
        if (salvato < 0)
            return;
        QVERIFY(applica->isEnabled());
        QTest::mouseClick(applica, Qt::LeftButton);
        QVERIFY(supporto::Assestato(w));
        QVERIFY(!applica->isEnabled());
        const QVariantList id{a.ricetta};
        const double pesoSalvato = Letto(QStringLiteral("SELECT PesoPorzione FROM Ricette WHERE Id_Ricetta = ?"), id);
        QCOMPARE(pesoSalvato, salvato);
        // the portion's cost is the cost of the weight stored, at the
        // recipe's cost a kilogram (stored to the cent)
        const double costo = Letto(QStringLiteral("SELECT CostoPorzione FROM Ricette WHERE Id_Ricetta = ?"), id);
        const double costoKg = Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), id);
        QVERIFY(costoKg > 0);
        QVERIFY2(qAbs(costo - costoKg * pesoSalvato / 1000) <= 0.005 + 0.005 * pesoSalvato / 1000,
                 qPrintable(QStringLiteral("%1 g at %2 a kg costed %3").arg(pesoSalvato).arg(costoKg).arg(costo)));
        return;
    }

    // the exchange-rate grid of the information tables, its rate column
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_01_05"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* tabelle = w->findChild<widgets::CodedCombo*>(QStringLiteral("Combo1"));
    auto* griglia = w->findChild<widgets::DataGrid*>(QStringLiteral("Grid1"));
    QVERIFY(tabelle && griglia);
    int cambi = -1;
    for (int i = 0; i < tabelle->ListCount() && cambi < 0; ++i)
        if (tabelle->itemText(i).trimmed() == QLatin1String("Cambi"))
            cambi = i;
    QVERIFY(cambi >= 0);
    tabelle->setListIndex(cambi);
    emit tabelle->Click();
    QVERIFY(supporto::Assestato(w));
    QVERIFY(griglia->Rows() > 0);
    const QString base = griglia->Text(0, 1).trimmed();
    const QString controvalore = griglia->Text(0, 2).trimmed();
    griglia->setFocus(Qt::MouseFocusReason);
    griglia->setCurrentCell(0, 3);
    c.amb.azzera();
    for (const QChar k : digitato) {
        QTest::keyClicks(QApplication::focusWidget(), QString(k));
        QCoreApplication::processEvents();
    }
    QCOMPARE(c.amb.boxCon(RifiutoSeparatore(959, griglia->ColumnCaption(3))), messaggio == 959);
    // the cell being edited, or the cell as it stands when no key went in
    auto* cella = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const QString scritto = cella && griglia->isAncestorOf(cella) ? cella->text() : QString();
    if (salvato < 0) {
        QVERIFY2(scritto.isEmpty(), qPrintable(scritto));
        return;
    }
    QCOMPARE(scritto, mostrato);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(griglia->UpdateRow() || griglia->DirtyRow() < 0);
    QCOMPARE(Letto(QStringLiteral("SELECT Cambio FROM [z cambi] WHERE Cod_Valuta_base = ? AND Cod_Valuta_cambio = ?"),
                   {base, controvalore}),
             salvato);
}


// A refusal says which box it is about: the two boxes of a quote's markup
// and of its extra costs (a share and an amount on one row), and each bound
// of a search range, are told apart by name, in the language the program
// speaks. A separator that would make another figure, typed with real keys
// in the window opened from its menu, is refused naming the box.
void TestInputCornice::rifiutoNominaLaCasella_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("voce");      // the menu entry of the window
    QTest::addColumn<int>("scheda");        // the search window's page, -1 none
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("nome");
    const struct {
        const char* lingua;
        const char* voce;
        int scheda;
        const char* casella;
        const char* nome;
    } righe[] = {
        {"Italiano", "Menu_02_01", -1, "txt1_4", "Ricarico %"},
        {"Italiano", "Menu_02_01", -1, "txt1_5", "Ricarico Eur"},
        {"Italiano", "Menu_02_01", -1, "txt1_6", "Costi extra %"},
        {"Italiano", "Menu_02_01", -1, "txt1_7", "Costi extra Eur"},
        {"English", "Menu_02_01", -1, "txt1_4", "Markup %"},
        {"English", "Menu_02_01", -1, "txt1_7", "Extra costs Eur"},
        {"Italiano", "Menu_07_04", 0, "Text1_2", "Costo DA"},
        {"Italiano", "Menu_07_04", 0, "Text1_3", "Costo DA … A"},
        {"Italiano", "Menu_07_04", 0, "Text1_6", "Prezzo Vendita DA … A"},
        {"Italiano", "Menu_07_04", 1, "txtCostoDa", "Costo porzione Da"},
        {"Italiano", "Menu_07_04", 1, "txtCostoA", "Costo porzione a"},
        {"Italiano", "Menu_07_04", 1, "txtPrezzoVA", "Prezzo Vendita a"},
        {"Italiano", "Menu_07_04", 2, "TxtCostoCopA", "Costo coperto a"},
        {"Italiano", "Menu_07_04", 3, "TxtPrezzoCopA", "Prezzo finale del coperto a"},
        {"English", "Menu_07_04", 0, "Text1_3", "Cost FROM … TO"},
        {"English", "Menu_07_04", 1, "txtPrezzoVA", "Selling price to"},
    };
    for (const auto& r : righe)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(r.lingua), QLatin1String(r.voce),
                                                                QLatin1String(r.casella))))
            << r.lingua << r.voce << r.scheda << r.casella << QString::fromUtf8(r.nome);
}

void TestInputCornice::rifiutoNominaLaCasella()
{
    QFETCH(QString, lingua);
    QFETCH(QString, voce);
    QFETCH(int, scheda);
    QFETCH(QString, casella);
    QFETCH(QString, nome);
    Cornice c(supporto::PreferenzeInLingua(lingua));
    CaricaMessaggi();   // the texts in the language, as the start loads them
    QVERIFY(TestoMessaggio(959).contains(QLatin1String("%1")));
    c.archivio();
    supporto::CucinaManuale();
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    if (scheda < 0) {
        supporto::ApriDalAlbero(w, QStringLiteral("Matrimonio"));
    } else {
        auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        QVERIFY(schede);
        QTest::mouseClick(schede->tabBar(), Qt::LeftButton, {}, schede->tabBar()->tabRect(scheda).center());
        QTRY_COMPARE_WITH_TIMEOUT(schede->currentIndex(), scheda, supporto::Attesa());
    }
    QLineEdit* box = Casella(w, casella.toLatin1().constData());
    QVERIFY(box && box->isEnabled());
    c.amb.azzera();
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), supporto::Attesa());
    // (entered by Tab, the box's figure selected: the keys replace it)
    const QString prima = box->text();
    QTest::keyClicks(box, QStringLiteral("1,2,"));
    // refused with the whole entry: the box as it was before it
    QCOMPARE(box->text(), prima);
    QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(959).arg(nome)});
}

// The cost analysis's turnover box takes no more than the largest figure of
// its range as the window writes it ("999.999.999,00"): thirty digits typed
// leave fourteen, shown as typed but carried into no profit (a figure the
// box does not read reaches no label), and refused by the box's name at the
// save; a figure of the range is grouped and saved.
void TestInputCornice::fatturatoNeiSuoiLimiti()
{
    Cornice c;
    CaricaMessaggi();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_03"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto pulsante = [w](const char* chiave) -> QToolButton* {
        for (QToolButton* b : w->findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String(chiave))
                return b;
        return nullptr;
    };
    QToolButton* nuovo = pulsante("Nuovo");
    QToolButton* salva = pulsante("Salva");
    QVERIFY(nuovo && salva);
    QTest::mouseClick(nuovo, Qt::LeftButton);
    QLineEdit* descrizione = Casella(w, "txt1_0");
    QLineEdit* fatturato = Casella(w, "txt1_1");
    auto* utile = w->findChild<QLabel*>(QStringLiteral("Label2_5"));
    QVERIFY(descrizione && fatturato && utile);
    Digita(descrizione, QStringLiteral("Aprile"));
    c.amb.azzera();

    // keys past what the box holds: refused in words naming it, the box
    // as it was before the entry, nothing of the keys cut into a figure
    Digita(fatturato, QString(30, QLatin1Char('9')));
    QCOMPARE(fatturato->text(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(c.amb.boxCon(QStringLiteral("FATTURATO")), supporto::Attesa());
    QVERIFY(supporto::Assestato(w));
    c.amb.azzera();
    // as many nines as it holds: a figure past the largest a box takes
    Digita(fatturato, QString(14, QLatin1Char('9')));
    QCOMPARE(fatturato->text(), QString(14, QLatin1Char('9')));
    QCOMPARE(utile->text(), QStringLiteral("0"));
    QCOMPARE(c.amb.testi(), QStringList());
    QTest::mouseClick(salva, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(c.amb.testi(), QStringList{TestoMessaggio(964).arg(QStringLiteral("FATTURATO"), QStringLiteral("0"),
                                                                 QStringLiteral("999.999.999"))}, supporto::Attesa());
    QCOMPARE(Letto(QStringLiteral("SELECT COUNT(*) FROM AnalisiCosti")), 0.0);
    QTRY_VERIFY_WITH_TIMEOUT(fatturato->hasFocus(), supporto::Attesa());

    c.amb.azzera();
    fatturato->selectAll();
    QTest::keyClicks(fatturato, QStringLiteral("123456789,5"));
    QTest::keyClick(fatturato, Qt::Key_Tab);
    QCOMPARE(fatturato->text(), QStringLiteral("123.456.789,50"));
    QCOMPARE(utile->text(), QStringLiteral("123.456.789,50"));
    QTest::mouseClick(salva, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Letto(QStringLiteral("SELECT DISTINCT Fatturato FROM AnalisiCosti WHERE Descrizione = 'Aprile'")),
             123456789.5, supporto::Attesa());
}

QTEST_MAIN(TestInputCornice)
#include "tst_inputcornice.moc"
