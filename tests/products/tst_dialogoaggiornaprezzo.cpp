// The bulk price update dialog offscreen: its lists, its key filter, the
// boxes that empty each other, Annulla, and an update through Applica.
#include "ArchivioProdottiProva.h"
#include "services/CasellaNumero.h"
#include "support/Attese.h"
#include "services/Input.h"

#include "products/AggiornaPrezzo.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using widgets::CodedCombo;

// Drives the dialog through its real controls, looked up by object name, and checks the boxes, the
// messages raised and the prices left in the archive. Each test builds its own ArchivioProdotti
// before the dialog; as locals are destroyed in reverse order, the dialog goes first and the
// archive outlives it. Messages are caught by a handler set in G() or by a BoxRegistrati, which
// also supplies queued answers. G() is shared by the tests, so what one puts there can reach the
// next.
class TestDialogoAggiornaPrezzo : public QObject {
    Q_OBJECT
private slots:
    void lists()
    {
        ArchivioProdotti arc;
        AggiornaPrezzo d;
        auto* tipo = d.findChild<CodedCombo*>(QStringLiteral("cboTipo"));
        auto* sotto = d.findChild<CodedCombo*>(QStringLiteral("cboStipo"));
        QCOMPARE(widgets::itemDisplay(tipo->List(0)), QStringLiteral("Tutti i tipi"));
        QCOMPARE(tipo->Code(0), QStringLiteral("*"));
        // Type 300 must be missing from the list, and a missing code is reported as -1. The count
        // of 4 below includes the "*" row, so three real types are offered.
        QCOMPARE(CercaCodiceLista(tipo, QStringLiteral("300")), -1);
        QCOMPARE(tipo->ListCount(), 4);
        QCOMPARE(sotto->ListCount(), 0);
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("cmdApplica"))->isEnabled());
        // Choosing a type fills the subtypes, with "*" again in row 0, and is enough to enable
        // Applica before a figure is entered.
        tipo->setListIndex(CercaCodiceLista(tipo, QStringLiteral("010")));
        QCOMPARE(sotto->ListCount(), 3);
        QCOMPARE(sotto->Code(0), QStringLiteral("*"));
        QVERIFY(d.findChild<QPushButton*>(QStringLiteral("cmdApplica"))->isEnabled());
        // Back on the "*" row, the subtypes of 010 must go, and Scelta gives the type as an empty
        // string, not as the "*" held in the list.
        tipo->setListIndex(0);
        QCOMPARE(sotto->ListCount(), 1);
        QCOMPARE(d.Scelta().tipo, QString());
    }

    void keys_data()
    {
        // prima is the text in the box before typing, tasti the keys sent, dopo the text expected
        // afterwards.
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<bool>("detto");   // a refused separator is told (box 959)
        QTest::newRow("a point becomes a comma") << "" << "1.5" << "1,5" << false;
        // refused with the whole entry: the price before it given back
        QTest::newRow("second comma refused with a word") << "9,99" << "1,2,3" << "9,99" << true;
        // the comma typed stays the decimal comma: no third decimal, and a
        // second separator is refused with a word, the whole entry with it
        QTest::newRow("a comma after the decimals refused") << "9,99" << "1.234,50" << "9,99" << true;
        // A digit too many is dropped alone and without a message: 1,23 stays and the 4 is lost. A
        // second separator instead undoes the whole entry.
        QTest::newRow("a third decimal refused") << "" << "1,234" << "1,23" << false;
        QTest::newRow("a thousand typed with its decimals") << "" << "1000,50" << "1000,50" << false;
        QTest::newRow("third decimal after a thousand refused") << "" << "1234,567" << "1234,56" << false;
        QTest::newRow("letters refused") << "" << "a1b" << "1" << false;
        QTest::newRow("typed over a whole price") << "9,99" << "5" << "5" << false;
    }
    void keys()
    {
        QFETCH(QString, prima);
        QFETCH(QString, tasti);
        QFETCH(QString, dopo);
        QFETCH(bool, detto);
        QStringList boxes;
        // The handler holds boxes by reference, so it must not stay in G() beyond this run.
        G().Presentatore = [&](const QString& testo, int, const QString&) {
            boxes << testo;
            return 1;
        };
        ArchivioProdotti arc;
        AggiornaPrezzo d;
        d.show();
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("txt1_0"));
        box->setText(prima);
        // A price already there is selected whole, so the first key replaces it: "9,99" then "5"
        // gives "5", not "9,995".
        if (prima.isEmpty())
            box->setCursorPosition(box->text().size());
        else
            box->selectAll();
        // The keys arrive one at a time. With "1,2,3" the second comma brings back 9,99, and the 3
        // that follows must leave that price alone.
        QTest::keyClicks(box, tasti);
        QCOMPARE(box->text(), dopo);
        // Checked both ways: the refusal must appear when detto is true and be absent when it is
        // false.
        QCOMPARE(boxes.contains(RifiutoSeparatore(959, CasellaNumero::NomeCasella(box))), detto);
        G().Presentatore = nullptr;
    }

    void boxesEmptyEachOtherAndAnnullaResets()
    {
        ArchivioProdotti arc;
        AggiornaPrezzo d;
        auto* perc = d.findChild<QLineEdit*>(QStringLiteral("txt1_0"));
        auto* valore = d.findChild<QLineEdit*>(QStringLiteral("txt1_1"));
        // setText sends no key events, so the emptying has to follow the change of text and not
        // the typing.
        perc->setText(QStringLiteral("5"));
        valore->setText(QStringLiteral("2"));
        QCOMPARE(perc->text(), QString());
        perc->setText(QStringLiteral("3"));
        QCOMPARE(valore->text(), QString());
        QVERIFY(d.findChild<QPushButton*>(QStringLiteral("cmdApplica"))->isEnabled());
        d.cmdAnnulla_Click();
        QCOMPARE(perc->text(), QString());
        QVERIFY(!d.findChild<QRadioButton*>(QStringLiteral("Option1_0"))->isChecked());
        QVERIFY(!d.findChild<QRadioButton*>(QStringLiteral("Option1_1"))->isChecked());
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("cmdApplica"))->isEnabled());
        QCOMPARE(d.Scelta().direzione, 0);
    }

    // What reaches a box without a key is judged by the box's rule: a paste
    // of "€ 5" is refused naming the box. A figure typed that would carry a
    // price beyond what a price holds is refused at Applica by the name of
    // the box beside it, the cook put back in that box, nothing stored.
    void boxesRefusedByTheirCaptions()
    {
        ArchivioProdotti arc;
        BoxRegistrati box;
        // The list is grown until index 1020 exists, keeping the entries already there. The
        // templates below print their number and arguments, so a comparison also proves which
        // values were passed.
        while (G().TestiMessaggi.size() <= 1020)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[957] = QStringLiteral("M957:%1");
        G().TestiMessaggi[1019] = QStringLiteral("M1019:%1/%2");
        G().TestiMessaggi[1020] = QStringLiteral("M1020:%1/%2/%3/%4");
        const qint64 id = arc.prodotto({{"Prezzo", 900000000}, {"Descrizione", "Tartufo"}});
        AggiornaPrezzo d;
        d.show();
        // A widget has focus only while its window is active, so the focus checks below depend on
        // this wait.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* valore = d.findChild<QLineEdit*>(QStringLiteral("txt1_1"));
        valore->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(valore->hasFocus(), supporto::Attesa());
        QGuiApplication::clipboard()->setText(QStringLiteral("\u20ac 5"));
        QTest::keyClick(valore, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(valore->text(), QString());
        QCOMPARE(box.testi(), QStringList{QStringLiteral("M957:Valore")});

        auto* perc = d.findChild<QLineEdit*>(QStringLiteral("txt1_0"));
        perc->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(perc->hasFocus(), supporto::Attesa());
        QTest::keyClicks(perc, QStringLiteral("20"));
        // a lower price without an upper one: the upper box is named
        auto* da = d.findChild<QLineEdit*>(QStringLiteral("txt1_2"));
        da->setFocus();
        QTest::keyClicks(da, QStringLiteral("1"));
        // Earlier messages are dropped so that the comparison sees just those raised by this
        // click.
        box.boxes.clear();
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdApplica")), Qt::LeftButton);
        // The 20 per cent would already carry the price too far, yet the incomplete range is the
        // sole message: it stops the run before the prices are judged.
        QCOMPARE(box.testi(), QStringList{QStringLiteral("M1019:Intervallo di prezzi da/a")});
        QTRY_VERIFY_WITH_TIMEOUT(d.findChild<QLineEdit*>(QStringLiteral("txt1_3"))->hasFocus(), supporto::Attesa());
        // With the lower price gone the range no longer blocks, and the same click reaches the
        // price limit.
        da->clear();
        box.boxes.clear();
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdApplica")), Qt::LeftButton);
        QCOMPARE(box.testi(),
                 QStringList{QStringLiteral("M1020:Percentuale/Tartufo/1.080.000.000,00/999.999.999,00")});
        QTRY_VERIFY_WITH_TIMEOUT(perc->hasFocus(), supporto::Attesa());
        QCOMPARE(perc->text(), QStringLiteral("20"));
        QCOMPARE(arc.campoProdotto("Prezzo", id), 900000000.0);
    }

    void applyThroughDialog()
    {
        ArchivioProdotti arc;
        BoxRegistrati box;
        // Both products share subtype code 010 and differ in type, so a filter that ignored the
        // type would change verdura too.
        const qint64 carne = arc.prodotto({{"Prezzo", 10}, {"Id_Tipo", "010"}, {"Id_SottoTipo", "010"}});
        const qint64 verdura = arc.prodotto({{"Prezzo", 10}, {"Id_Tipo", "020"}, {"Id_SottoTipo", "010"}});
        // The answer is queued before Applica runs, because the question is raised inside that
        // call.
        box.risposte << vbYes;
        AggiornaPrezzo d;
        auto* tipo = d.findChild<CodedCombo*>(QStringLiteral("cboTipo"));
        tipo->setListIndex(CercaCodiceLista(tipo, QStringLiteral("010")));
        d.findChild<QLineEdit*>(QStringLiteral("txt1_0"))->setText(QStringLiteral("10"));
        // Option1_1 turns the percentage into a cut: 10 less 10 per cent is 9, while the product
        // of type 020 stays at 10.
        d.findChild<QRadioButton*>(QStringLiteral("Option1_1"))->setChecked(true);
        d.cmdApplica_Click();
        QCOMPARE(arc.campoProdotto("Prezzo", carne), 9.0);
        QCOMPARE(arc.campoProdotto("Prezzo", verdura), 10.0);
        QCOMPARE(box.testi(), (QStringList{"M86", "M81"}));
        // The choices stay for another run.
        QCOMPARE(d.Scelta().tipo, QStringLiteral("010"));
        QVERIFY(d.findChild<QPushButton*>(QStringLiteral("cmdApplica"))->isEnabled());
    }
};

// The class uses Q_OBJECT inside a .cpp, so its generated moc code is included below, after the
// class it describes.
QTEST_MAIN(TestDialogoAggiornaPrezzo)
#include "tst_dialogoaggiornaprezzo.moc"
