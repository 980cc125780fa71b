// A figure a box cannot take is refused in words, never rounded away or cut
// unseen, from the program's own start with real keys and the clipboard:
// - a recipe's «Prezzo vend. a la carte» and «Prezzo vendita Kg» show two
//   decimals, and take two: «999,999» and «12,345» typed are refused at the
//   third decimal with words naming the box, pasted they are refused whole;
// - the product card's «Costo lordo» shows three: «6,8877» is refused at the
//   fourth; its box holds every figure the card writes («999.999.999»,
//   «1.234.567,891»), and a key or a paste past that is refused in words;
// - a menu's prices per cover and per menu show two decimals: «1,905» and
//   «999,999» are refused, «12345678,95» is taken whole.
// A refused entry leaves the box as it was before it began, its figure
// selected. What the box shows after leaving it and after Applica is what
// the archive holds, and what the box shows again when the record is opened
// anew.

#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using supporto::Cornice;

struct Posto {
    const char* voce;        // the menu entry that opens the window
    const char* record;      // the record opened
    const char* box;         // the box typed into
    const char* colonna;     // the column it writes
    const char* tabella;
    const char* chiave;
};

const Posto kPrezzoCarta{"Menu_06_02", "Pasta frolla", "txt1_16", "PrezzoVPorzione", "Ricette", "Descrizione"};
const Posto kPrezzoKg{"Menu_06_02", "Pasta frolla", "txt1_13", "PrezzoV", "Ricette", "Descrizione"};
const Posto kCostoLordo{"Menu_06_01", "Farina 00", "txt1_22", "CostoLordo", "Prodotti", "Descrizione"};

QVariant Memorizzato(const Posto& p)
{
    return supporto::ValoreQuery(G().DB, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(QLatin1String(p.colonna), QLatin1String(p.tabella),
                                                  QLatin1String(p.chiave)),
                                 {QString::fromLatin1(p.record)});
}

const Posto kPrezzoCoperto{"Menu_06_03", "Pranzo di nozze Bianchi", "txtPrezzoVCop", "PrezzoVCop", "Menu",
                           "Descrizione"};
const Posto kPrezzoMenu{"Menu_06_03", "Pranzo di nozze Bianchi", "txtPrezzoVMenu", "PrezzoVMenu", "Menu",
                        "Descrizione"};

const Posto& Luogo(int i)
{
    static const Posto* luoghi[] = {&kPrezzoCarta, &kPrezzoKg, &kCostoLordo, &kPrezzoCoperto, &kPrezzoMenu};
    return *luoghi[i];
}

} // namespace

class TestCifreOltreCasella : public QObject {
    Q_OBJECT

private slots:
    void cifra_data();
    void cifra();
};

void TestCifreOltreCasella::cifra_data()
{
    QTest::addColumn<int>("luogo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("incolla");
    QTest::addColumn<int>("messaggio");   // the words of the refusal; 0: taken
    QTest::addColumn<double>("salvato");  // stored by Applica; NaN: what was stored before

    const double niente = std::nan("");
    const int decimali = MsgDecimaliCasella;
    const int lunga = MsgOltreCasella;
    QTest::newRow("à la carte 999,999 typed") << 0 << "999,999" << false << decimali << niente;
    QTest::newRow("à la carte 12,345 typed") << 0 << "12,345" << false << decimali << niente;
    QTest::newRow("à la carte 12,345 pasted") << 0 << "12,345" << true << decimali << niente;
    QTest::newRow("per kg 999,999 typed") << 1 << "999,999" << false << decimali << niente;
    QTest::newRow("per kg 12,345 pasted") << 1 << "12,345" << true << decimali << niente;
    QTest::newRow("gross cost 6,8877 typed") << 2 << "6,8877" << false << decimali << niente;
    QTest::newRow("gross cost 6,8877 pasted") << 2 << "6,8877" << true << decimali << niente;
    QTest::newRow("gross cost 1234567,891 typed") << 2 << "1234567,891" << false << 0 << 1234567.891;
    QTest::newRow("gross cost 999.999.999 pasted") << 2 << "999.999.999" << true << 0 << 999999999.0;
    QTest::newRow("gross cost 1.234.567,5 pasted") << 2 << "1.234.567,5" << true << 0 << 1234567.5;
    QTest::newRow("gross cost 20 digits typed") << 2 << QString(20, QLatin1Char('1')) << false << lunga << niente;
    QTest::newRow("gross cost 20 characters pasted") << 2 << "1.234.567.890.123,45" << true << lunga << niente;
    QTest::newRow("per cover 1,905 typed") << 3 << "1,905" << false << decimali << niente;
    QTest::newRow("per cover 1,905 pasted") << 3 << "1,905" << true << decimali << niente;
    QTest::newRow("per menu 999,999 typed") << 4 << "999,999" << false << decimali << niente;
    QTest::newRow("per menu 12,345 pasted") << 4 << "12,345" << true << decimali << niente;
    QTest::newRow("per menu 12345678,95 typed") << 4 << "12345678,95" << false << 0 << 12345678.95;
}

void TestCifreOltreCasella::cifra()
{
    QFETCH(int, luogo);
    QFETCH(QString, testo);
    QFETCH(bool, incolla);
    QFETCH(int, messaggio);
    QFETCH(double, salvato);
    const Posto& p = Luogo(luogo);

    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    supporto::CucinaManuale();
    const QVariant prima = Memorizzato(p);

    QWidget* w = supporto::ApriDaVoce(c, QLatin1String(p.voce), QLatin1String(p.record));
    QVERIFY(w);
    auto* box = w->findChild<QLineEdit*>(QLatin1String(p.box));
    QVERIFY(box);
    const QString nome = CasellaNumero::NomeCasella(box);
    QVERIFY(!nome.isEmpty());
    const QString aperto = box->text();

    MostraControllo(box);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(box), supporto::Attesa());
    box->selectAll();
    c.amb.azzera();
    if (incolla) {
        QGuiApplication::clipboard()->setText(testo);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(box, testo);
    }
    QVERIFY(supporto::Assestato(w));

    if (messaggio) {
        // refused once, in words naming the box
        QTRY_COMPARE_WITH_TIMEOUT(c.amb.boxes.size(), 1, supporto::Attesa());
        const QString parole = c.amb.testi().join(QLatin1Char('\n'));
        const QString atteso = TestoMessaggio(messaggio).section(QStringLiteral("%1"), 0, 0);
        QVERIFY2(!atteso.isEmpty() && parole.contains(atteso + nome), qPrintable(parole));
        // the box as it was before the entry, its figure selected for the
        // next keys to replace
        QCOMPARE(box->text(), aperto);
        QCOMPARE(box->selectedText(), aperto);
    } else {
        QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
        QCOMPARE(NumeroDigitato(box->text()), std::optional<double>(salvato));
    }

    // left with Tab, the box keeps the figure it shows: nothing rounded
    const std::optional<double> mostrata = NumeroDigitato(box->text());
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(NumeroDigitato(box->text()), mostrata);

    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica);
    if (std::isnan(salvato)) {
        // a refusal stores nothing of the entry
        if (applica->isEnabled())
            supporto::SalvataInSilenzio(c, w);
        QCOMPARE(NumeroDigitato(box->text()), NumeroDigitato(aperto));
        // as stored before, or the figure the box showed on opening (a
        // price the menu works out from its food cost, stored by the save)
        const QVariant ora = Memorizzato(p);
        QVERIFY2(ora == prima || NumeroDigitato(aperto) == std::optional<double>(ora.toDouble()),
                 qPrintable(ora.toString()));
        return;
    }
    supporto::SalvataInSilenzio(c, w);
    QCOMPARE(Memorizzato(p).toDouble(), salvato);
    QCOMPARE(NumeroDigitato(box->text()), std::optional<double>(salvato));
    supporto::ChiudiFinestra(w);

    // opened again, the box shows the figure stored
    w = supporto::ApriDaVoce(c, QLatin1String(p.voce), QLatin1String(p.record));
    QVERIFY(w);
    box = w->findChild<QLineEdit*>(QLatin1String(p.box));
    QVERIFY(box);
    QCOMPARE(NumeroDigitato(box->text()), std::optional<double>(salvato));
}

QTEST_MAIN(TestCifreOltreCasella)
#include "tst_cifreoltrecasella.moc"
