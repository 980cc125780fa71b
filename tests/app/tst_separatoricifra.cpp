// A separator typed after a figure a box already holds, from the program's
// own start with real keys, as a cook retypes a price: clicked at the
// figure's end, the keys typed there. A comma already in the box stays the
// decimal comma: a second separator is refused in words, the box given back
// as it was before the entry, and the figure shown, worked out and stored is
// the one the box held. A figure in whole
// thousands ("1.000", or "1000") takes its decimals, and a digit or a
// Backspace at its end as the cook reads it (10005, 100).

#include "platform/dao/dao.h"
#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/Interrogazioni.h"
#include "warehouse/Carico.h"
#include "ui_Carico.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using supporto::Cornice;

enum class Dove { PrezzoProdotto, CostoCarico };

// The box's text made ready before the keys: "" as the window loaded it,
// "paste:" and a text put over it by Modifica > Incolla, anything else
// typed over it.
void Prepara(Cornice& c, QLineEdit* box, const QString& prima)
{
    if (prima.isEmpty())
        return;
    box->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, supporto::Attesa());
    box->selectAll();
    if (prima.startsWith(QLatin1String("paste:"))) {
        QGuiApplication::clipboard()->setText(prima.mid(6));
        QAction* incolla = c.m->Voce(QStringLiteral("Menu_07_05"));
        QVERIFY(incolla);
        incolla->trigger();
    } else {
        QTest::keyClicks(box, prima);
    }
    QCOMPARE(box->text(), prima.startsWith(QLatin1String("paste:")) ? prima.mid(6) : prima);
}

// A click of the mouse past the last digit of the box: the cursor lands
// after it, nothing selected.
void ClicAllaFine(QLineEdit* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, supporto::Attesa());
    QVERIFY(!box->hasSelectedText());
    QCOMPARE(box->cursorPosition(), int(box->text().size()));
}

QVariant Letto(const QString& sql, const QVariantList& parametri)
{
    return supporto::ValoreQuery(G().DB, sql, parametri);
}

} // namespace

class TestSeparatoriCifra : public QObject {
    Q_OBJECT

private slots:
    void dopoLaCifra_data();
    void dopoLaCifra();
};

void TestSeparatoriCifra::dopoLaCifra_data()
{
    QTest::addColumn<int>("dove");
    QTest::addColumn<double>("registrato");   // the figure in the archive first
    QTest::addColumn<QString>("caricato");    // the box as the window shows it
    QTest::addColumn<QString>("prima");       // see Prepara
    QTest::addColumn<QString>("tasti");       // typed at the figure's end
    QTest::addColumn<QString>("mostrato");    // the box after the keys
    QTest::addColumn<bool>("rifiutato");      // a separator refused in words
    QTest::addColumn<double>("cifra");        // read, worked out and stored

    const int prezzo = int(Dove::PrezzoProdotto);
    const int costo = int(Dove::CostoCarico);
    // the card's price shown with three decimals, retyped at its end
    // (a fourth decimal typed there is refused in its own words, as every
    // box's decimals are)
    QTest::newRow("card price 1,000 and ,10") << prezzo << 1.0 << "1,000" << "" << ",10" << "1,000" << true << 1.0;
    QTest::newRow("card price 1,000 and a comma") << prezzo << 1.0 << "1,000" << "" << "," << "1,000" << true << 1.0;
    QTest::newRow("card price 0,800 and a comma") << prezzo << 0.8 << "0,800" << "" << "," << "0,800" << true << 0.8;
    QTest::newRow("card price 0,800 and a point") << prezzo << 0.8 << "0,800" << "" << "." << "0,800" << true << 0.8;
    QTest::newRow("card price 1000 and ,5") << prezzo << 1.0 << "1,000" << "1000" << ",5" << "1000,5" << false
                                            << 1000.5;
    QTest::newRow("card price 1.000 pasted and ,5") << prezzo << 1.0 << "1,000" << "paste:1.000" << ",5" << "1.000,5"
                                                    << false << 1000.5;
    // a figure in whole thousands takes a digit at its end as the cook
    // reads it, never as its decimals (1.0005)
    QTest::newRow("card price 1.000 pasted and 5") << prezzo << 1.0 << "1,000" << "paste:1.000" << "5" << "10005"
                                                   << false << 10005.0;
    QTest::newRow("card price 1.000 pasted and a Backspace") << prezzo << 1.0 << "1,000" << "paste:1.000" << "\b"
                                                             << "100" << false << 100.0;
    // the receipt line's unit cost as the line brings it, retyped at its end
    // (a zero after its cents leaves the figure as it is and goes in, as in
    // every number box; the comma after it is refused, and the box given
    // back as it was before the entry)
    QTest::newRow("unit cost 0,80 and 0,80") << costo << 0.8 << "0,80" << "" << "0,80" << "0,80" << true << 0.8;
    // a separator refused takes the whole entry with it: the box given back
    // as it was before the cook began retyping it, never the keys before it
    QTest::newRow("card price 12 and ,5,") << prezzo << 1.0 << "1,000" << "12" << ",5," << "1,000" << true << 1.0;
    QTest::newRow("unit cost 12 and .5.") << costo << 0.8 << "0,80" << "12" << ".5." << "0,80" << true << 0.8;
    QTest::newRow("unit cost 0,80 and a point") << costo << 0.8 << "0,80" << "" << "." << "0,80" << true << 0.8;
    QTest::newRow("unit cost 1000 and ,5") << costo << 0.8 << "0,80" << "1000" << ",5" << "1000,5" << false << 1000.5;
    QTest::newRow("unit cost 1.000 pasted and ,5") << costo << 0.8 << "0,80" << "paste:1.000" << ",5" << "1.000,5"
                                                   << false << 1000.5;
    QTest::newRow("unit cost 1.000 pasted and 5") << costo << 0.8 << "0,80" << "paste:1.000" << "5" << "10005"
                                                  << false << 10005.0;
}

void TestSeparatoriCifra::dopoLaCifra()
{
    QFETCH(int, dove);
    QFETCH(double, registrato);
    QFETCH(QString, caricato);
    QFETCH(QString, prima);
    QFETCH(QString, tasti);
    QFETCH(QString, mostrato);
    QFETCH(bool, rifiutato);
    QFETCH(double, cifra);

    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    const supporto::EsempioManuale e = supporto::CucinaManuale();

    QLineEdit* box = nullptr;
    QPushButton* applica = nullptr;
    QWidget* w = nullptr;
    Ui::Carico* u = nullptr;
    double quantita = 0;
    qint64 prodotto = 0;
    if (Dove(dove) == Dove::PrezzoProdotto) {
        // bought at its net price: no gross cost and discount worked out
        // from it
        G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = %1, CostoLordo = NULL, PercSconto = NULL "
                                      "WHERE Descrizione = 'Farina 00'")
                           .arg(registrato));
        w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_01"), QStringLiteral("Farina 00"));
        QVERIFY(w);
        box = w->findChild<QLineEdit*>(QStringLiteral("txt1_1"));
        applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    } else {
        // the dairy's delivery note, its lines at a unit cost of 0,80
        G().DB.Execute(QStringLiteral("UPDATE Carico SET CodDocumento = (SELECT Min(Codice) FROM T_DOCUMENTI) "
                                      "WHERE Id_Carico = %1")
                           .arg(e.carico));
        G().DB.Execute(QStringLiteral("UPDATE Movimenti SET M_CostoUnitario = %1, M_CostoTotale = M_Quantita * %1 "
                                      "WHERE M_Id_Carico = %2")
                           .arg(registrato)
                           .arg(e.carico));
        QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
        auto* d = sw ? qobject_cast<Carico*>(sw->widget()) : nullptr;
        QVERIFY(d && d->ApriCaricoScarico(qint32(e.carico)));
        w = d;
        u = d->controlli();
        QTreeWidgetItem* riga = u->ListView1->topLevelItem(0);
        QVERIFY(riga);
        QTest::mouseClick(u->ListView1->viewport(), Qt::LeftButton, {}, u->ListView1->visualItemRect(riga).center());
        QVERIFY(supporto::Assestato(w));
        box = u->txt1_12;
        applica = u->cmdApplica;
        quantita = NumeroDigitato(u->txt1_10->text()).value_or(0);
        QVERIFY2(quantita > 0, qPrintable(u->txt1_10->text()));
        prodotto = u->Label2->text().toLongLong();
        QVERIFY(prodotto > 0);
    }
    QVERIFY(box && applica);
    QCOMPARE(box->text(), caricato);
    const QString nome = CasellaNumero::NomeCasella(box);
    QVERIFY(!nome.isEmpty());

    Prepara(c, box, prima);
    if (QTest::currentTestFailed())
        return;
    c.amb.azzera();
    ClicAllaFine(box);
    if (QTest::currentTestFailed())
        return;
    for (const QChar k : tasti) {
        if (k == QLatin1Char('\b'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClick(box, k.toLatin1());
    }
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(box->text(), mostrato);
    QCOMPARE(c.amb.boxCon(RifiutoSeparatore(959, nome)), rifiutato);
    if (!rifiutato)
        QCOMPARE(c.amb.testi(), QStringList());
    else   // the figure selected: the cook's next keys replace it
        QCOMPARE(box->selectedText(), box->text());

    // left with Tab: the figure the box reads is the one worked out from
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(NumeroDigitato(box->text()).value_or(-1), cifra);
    if (Dove(dove) == Dove::CostoCarico) {
        QCOMPARE(NumeroDigitato(u->txt1_13->text()).value_or(-1), quantita * cifra);
        if (u->cmdModificaT->isEnabled()) {
            QTest::mouseClick(u->cmdModificaT, Qt::LeftButton);
            QVERIFY(supporto::Assestato(w));
        }
    }
    // and the one stored
    c.amb.azzera();
    if (applica->isEnabled()) {
        QTest::mouseClick(applica, Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(!applica->isEnabled(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))),
                                  supporto::Attesa());
    }
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    if (Dove(dove) == Dove::PrezzoProdotto)
        QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Descrizione = 'Farina 00'"), {}).toDouble(),
                 cifra);
    else
        QCOMPARE(Letto(QStringLiteral("SELECT M_CostoUnitario FROM Movimenti WHERE M_Id_Carico = ? AND "
                                      "M_Id_Prodotto = ?"),
                       {e.carico, prodotto})
                     .toDouble(),
                 cifra);
}

QTEST_MAIN(TestSeparatoriCifra)
#include "tst_separatoricifra.moc"
