// A figure a box cannot take is refused in words, never rounded away or cut
// unseen, from the program's own start with real keys and the clipboard:
// - a recipe's «Prezzo vend. a la carte» and «Prezzo vendita Kg» show two
//   decimals, and take two: «999,999» and «12,345» typed stop at the third
//   decimal with words naming the box, pasted they are refused whole;
// - the product card's «Costo lordo» shows three: «6,8877» stops at the
//   fourth;
// - a figure pasted longer than the card's box («999.999.999»,
//   «1.234.567,5») is refused in words, the box as it was.
// What the box shows after Applica is what the archive holds, and what the
// box shows again when the record is opened anew.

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

const Posto& Luogo(int i)
{
    static const Posto* luoghi[] = {&kPrezzoCarta, &kPrezzoKg, &kCostoLordo};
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
    QTest::addColumn<int>("messaggio");   // the words of the refusal
    QTest::addColumn<QString>("mostrato"); // the box after the keys; empty: as it was
    QTest::addColumn<double>("salvato");  // stored by Applica; NaN: nothing to store

    const double niente = std::nan("");
    const int decimali = MsgDecimaliCasella;
    const int lunga = MsgOltreCasella;
    QTest::newRow("à la carte 999,999 typed") << 0 << "999,999" << false << decimali << "999,99" << 999.99;
    QTest::newRow("à la carte 12,345 typed") << 0 << "12,345" << false << decimali << "12,34" << 12.34;
    QTest::newRow("à la carte 12,345 pasted") << 0 << "12,345" << true << decimali << "" << niente;
    QTest::newRow("per kg 999,999 typed") << 1 << "999,999" << false << decimali << "999,99" << 999.99;
    QTest::newRow("per kg 12,345 pasted") << 1 << "12,345" << true << decimali << "" << niente;
    QTest::newRow("gross cost 6,8877 typed") << 2 << "6,8877" << false << decimali << "6,887" << 6.887;
    QTest::newRow("gross cost 6,8877 pasted") << 2 << "6,8877" << true << decimali << "" << niente;
    QTest::newRow("gross cost 999.999.999 pasted") << 2 << "999.999.999" << true << lunga << "" << niente;
    QTest::newRow("gross cost 1.234.567,5 pasted") << 2 << "1.234.567,5" << true << lunga << "" << niente;
}

void TestCifreOltreCasella::cifra()
{
    QFETCH(int, luogo);
    QFETCH(QString, testo);
    QFETCH(bool, incolla);
    QFETCH(int, messaggio);
    QFETCH(QString, mostrato);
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

    // refused once, in words naming the box
    QTRY_COMPARE_WITH_TIMEOUT(c.amb.boxes.size(), 1, supporto::Attesa());
    const QString parole = c.amb.testi().join(QLatin1Char('\n'));
    const QString atteso = TestoMessaggio(messaggio).section(QStringLiteral("%1"), 0, 0);
    QVERIFY2(!atteso.isEmpty() && parole.contains(atteso + nome), qPrintable(parole));
    // with the figure it would have held
    QVERIFY2(parole.contains(testo), qPrintable(parole));
    QCOMPARE(box->text(), mostrato.isEmpty() ? aperto : mostrato);

    // left with Tab, the box keeps what it shows: nothing rounded
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(box->text(), mostrato.isEmpty() ? aperto : mostrato);

    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica);
    if (std::isnan(salvato)) {
        // a paste refused changed nothing: nothing to store
        QVERIFY(!applica->isEnabled());
        QCOMPARE(Memorizzato(p), prima);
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
