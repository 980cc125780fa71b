// A menu's and a quote's figures where a cook meets them: the windows
// opened from their menu entries in the frame, the record opened from its
// tree, the figures typed with real keys and saved with Applica. A price
// the cook types stands as typed when saved and opened again, the food cost
// shown worked out from it; covers no banquet has, and a menu price the
// covers make too large for its box, are refused by the boxes' names with
// nothing stored; a text that is no figure is refused by its box, never by
// a coded error; the quote's extra costs refuse a lone comma in the box's
// own words.

#include "menus/ArchivioMenu.h"
#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <cmath>

namespace {

using supporto::ApplicaAcceso;
using supporto::Cornice;
using supporto::Controllo;
using supporto::Digita;

QVariant Letto(const QString& colonna, qint64 menu)
{
    return supporto::ValoreQuery(G().DB, QStringLiteral("SELECT %1 FROM Menu WHERE Id_Menu = ?").arg(colonna), {menu});
}

double Cifra(const QLineEdit* e)
{
    return NumeroDigitato(e->text()).value_or(qQNaN());
}

QWidget* ApriMenu(Cornice& c)
{
    return supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Pranzo di nozze Bianchi"));
}

// Applica clicked as the cook clicks it, the save (or its refusal) done.
void Applica(QWidget* w)
{
    auto* b = Controllo<QPushButton>(w, QStringLiteral("cmdApplica"));
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(supporto::Assestato());
}

// No box the program showed is a coded error ("#001", "Errore n. 13").
bool NessunErroreCodificato(const Cornice& c)
{
    for (const QString& t : c.amb.testi())
        if (t.contains(QLatin1Char('#')) || t.contains(QStringLiteral("Errore")) || t.contains(QStringLiteral("Error ")))
            return false;
    return true;
}

} // namespace

class TestFigureMenu : public QObject {
    Q_OBJECT
private slots:
    void prezzoDigitatoResta_data();
    void prezzoDigitatoResta();
    void copertiOltreLaCasella();
    void prezzoMenuOltreLaCasella();
    void testiCheNonSonoCifre_data();
    void testiCheNonSonoCifre();
    void costiExtraConLaVirgola();
};

void TestFigureMenu::prezzoDigitatoResta_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<double>("coperto");   // the price per cover stored and shown again
    QTest::addColumn<double>("menu");      // the price of the whole menu (40 covers)
    QTest::newRow("per cover 150") << "txtPrezzoVCop" << "150" << 150.0 << 6000.0;
    QTest::newRow("per cover 1.234,50") << "txtPrezzoVCop" << "1234,50" << 1234.5 << 49380.0;
    QTest::newRow("per cover 999999") << "txtPrezzoVCop" << "999999" << 999999.0 << 39999960.0;
    QTest::newRow("per menu 1.234,50") << "txtPrezzoVMenu" << "1234,50" << 30.86 << 1234.5;
}

// The price the cook types is the price saved and shown when the menu is
// opened again; the food cost is the one that price means for the menu's
// cost per cover and VAT (10 %).
void TestFigureMenu::prezzoDigitatoResta()
{
    QFETCH(QString, casella);
    QFETCH(QString, tasti);
    QFETCH(double, coperto);
    QFETCH(double, menu);
    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QWidget* w = ApriMenu(c);
    QVERIFY(w);
    Digita(Controllo<QLineEdit>(w, casella), tasti);
    Applica(w);
    QCOMPARE(c.amb.testi(), QStringList());
    QVERIFY(!ApplicaAcceso(w));
    QCOMPARE(Letto(QStringLiteral("PrezzoVCop"), e.menu).toDouble(), coperto);
    QCOMPARE(Letto(QStringLiteral("PrezzoVMenu"), e.menu).toDouble(), menu);
    const double costo = Letto(QStringLiteral("CostoCoperto"), e.menu).toDouble();
    QVERIFY(costo > 0);
    const double foodCost = std::round(costo * 1.1 * 100 / (menu / 40) * 100) / 100;
    QVERIFY2(std::abs(Letto(QStringLiteral("DoruVaze"), e.menu).toDouble() - foodCost) < 1e-9,
             qPrintable(Letto(QStringLiteral("DoruVaze"), e.menu).toString()));
    supporto::ChiudiFinestra(w);

    w = ApriMenu(c);
    QVERIFY(w);
    QCOMPARE(Cifra(Controllo<QLineEdit>(w, QStringLiteral("txtPrezzoVCop"))), coperto);
    QCOMPARE(Cifra(Controllo<QLineEdit>(w, QStringLiteral("txtPrezzoVMenu"))), menu);
    QCOMPARE(Cifra(Controllo<QLineEdit>(w, QStringLiteral("txtDoruVaze"))), foodCost);
    QCOMPARE(NumeroDigitato(Controllo<QLabel>(w, QStringLiteral("pnl2_13"))->text()).value_or(qQNaN()), coperto);
    QVERIFY(!ApplicaAcceso(w));

    // The food cost typed again gives the prices back to it.
    Digita(Controllo<QLineEdit>(w, QStringLiteral("txtDoruVaze")), QStringLiteral("30"));
    Applica(w);
    QCOMPARE(c.amb.testi(), QStringList());
    QCOMPARE(Letto(QStringLiteral("DoruVaze"), e.menu).toDouble(), 30.0);
    QVERIFY(Letto(QStringLiteral("PrezzoVCop"), e.menu).toDouble() != coperto);
}

// Covers no banquet has are refused by the covers box's name, the focus in
// it and nothing stored.
void TestFigureMenu::copertiOltreLaCasella()
{
    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QWidget* w = ApriMenu(c);
    QVERIFY(w);
    const QVariant prezzoPrima = Letto(QStringLiteral("PrezzoVMenu"), e.menu);
    auto* coperti = Controllo<QLineEdit>(w, QStringLiteral("txt1_1"));
    Digita(coperti, QStringLiteral("999999999"));
    c.amb.boxes.clear();
    Applica(w);
    QCOMPARE(c.amb.boxes.size(), 1);
    const QString nome = CasellaNumero::di(coperti)->nome();
    QVERIFY(!nome.isEmpty());
    QVERIFY2(c.amb.boxCon(nome) && c.amb.boxCon(QStringLiteral("999")), qPrintable(c.amb.testi().join('\n')));
    QVERIFY(NessunErroreCodificato(c));
    QTRY_VERIFY_WITH_TIMEOUT(coperti->hasFocus(), supporto::Attesa());
    QCOMPARE(coperti->text(), QStringLiteral("999999999"));
    QVERIFY(ApplicaAcceso(w));
    QCOMPARE(Letto(QStringLiteral("Coperti"), e.menu).toInt(), 40);
    QCOMPARE(Letto(QStringLiteral("PrezzoVMenu"), e.menu), prezzoPrima);
}

// Covers a box takes times a price per cover a box takes give a menu price
// no box holds: refused naming both boxes, nothing stored.
void TestFigureMenu::prezzoMenuOltreLaCasella()
{
    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QWidget* w = ApriMenu(c);
    QVERIFY(w);
    const QVariant prezzoPrima = Letto(QStringLiteral("PrezzoVCop"), e.menu);
    auto* coperti = Controllo<QLineEdit>(w, QStringLiteral("txt1_1"));
    auto* prezzo = Controllo<QLineEdit>(w, QStringLiteral("txtPrezzoVCop"));
    Digita(coperti, QStringLiteral("500"));
    Digita(prezzo, QStringLiteral("9999999"));
    c.amb.boxes.clear();
    Applica(w);
    QCOMPARE(c.amb.boxes.size(), 1);
    const QString nomeCoperti = CasellaNumero::di(coperti)->nome();
    const QString nomePrezzo = CasellaNumero::di(prezzo)->nome();
    const QString nomeMenu = CasellaNumero::di(Controllo<QLineEdit>(w, QStringLiteral("txtPrezzoVMenu")))->nome();
    QVERIFY2(c.amb.boxCon(nomeCoperti) && c.amb.boxCon(nomePrezzo) && c.amb.boxCon(nomeMenu),
             qPrintable(c.amb.testi().join('\n')));
    QVERIFY(NessunErroreCodificato(c));
    QVERIFY(ApplicaAcceso(w));
    QCOMPARE(Letto(QStringLiteral("Coperti"), e.menu).toInt(), 40);
    QCOMPARE(Letto(QStringLiteral("PrezzoVCop"), e.menu), prezzoPrima);

    // A price the covers can hold is saved.
    Digita(prezzo, QStringLiteral("99"));
    c.amb.boxes.clear();
    Applica(w);
    QCOMPARE(c.amb.testi(), QStringList());
    QCOMPARE(Letto(QStringLiteral("Coperti"), e.menu).toInt(), 500);
    QCOMPARE(Letto(QStringLiteral("PrezzoVMenu"), e.menu).toDouble(), 49500.0);
}

void TestFigureMenu::testiCheNonSonoCifre_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("tasti");
    for (const char* casella : {"txtDoruVaze", "txtPrezzoVCop", "txtPrezzoVMenu", "txtIva"})
        for (const char* tasti : {",", "1,2,3", "-5", "1e9", "12,,5"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(casella), QLatin1String(tasti))))
                << casella << tasti;
}

// Whatever is typed on the cost tab, Applica either stores the figure the
// box shows or refuses the box by its name with nothing stored: never a
// coded error.
void TestFigureMenu::testiCheNonSonoCifre()
{
    QFETCH(QString, casella);
    QFETCH(QString, tasti);
    Cornice c;
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QWidget* w = ApriMenu(c);
    QVERIFY(w);
    auto* box = Controllo<QLineEdit>(w, casella);
    Digita(box, tasti);
    if (!ApplicaAcceso(w))
        return;   // the keys changed nothing
    c.amb.boxes.clear();
    Applica(w);
    QVERIFY2(NessunErroreCodificato(c), qPrintable(c.amb.testi().join('\n')));
    if (ApplicaAcceso(w)) {
        QCOMPARE(c.amb.boxes.size(), 1);
        QVERIFY2(c.amb.boxCon(CasellaNumero::di(box)->nome()), qPrintable(c.amb.testi().join('\n')));
        QCOMPARE(Letto(QStringLiteral("DoruVaze"), e.menu).toDouble(), 30.0);
        QCOMPARE(Letto(QStringLiteral("AliquotaIVA"), e.menu).toDouble(), 10.0);
        return;
    }
    QCOMPARE(c.amb.testi(), QStringList());
    const std::optional<double> mostrato = NumeroDigitato(box->text());
    QVERIFY2(mostrato || box->text().isEmpty(), qPrintable(box->text()));
    const char* colonna = casella == QLatin1String("txtDoruVaze")     ? "DoruVaze"
                          : casella == QLatin1String("txtPrezzoVCop") ? "PrezzoVCop"
                          : casella == QLatin1String("txtPrezzoVMenu") ? "PrezzoVMenu"
                                                                      : "AliquotaIVA";
    QCOMPARE(Letto(QLatin1String(colonna), e.menu).toDouble(), mostrato.value_or(0.0));
}

// A quote with its extra costs as an amount (120): a lone comma typed in
// the extra costs' share is refused by that box's own words, never by the
// notice that the costs are given both ways.
void TestFigureMenu::costiExtraConLaVirgola()
{
    Cornice c;
    CaricaMessaggi();
    supporto::CucinaManuale();
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_02_01"), QStringLiteral("Matrimonio Bianchi"));
    QVERIFY(w);
    auto* importo = Controllo<QLineEdit>(w, QStringLiteral("txt1_7"));
    auto* quota = Controllo<QLineEdit>(w, QStringLiteral("txt1_6"));
    QCOMPARE(NumeroDigitato(importo->text()).value_or(0.0), 120.0);
    Digita(quota, QStringLiteral(","));
    const QString entrambi = TestoMessaggio(43);
    QVERIFY(!entrambi.isEmpty());
    if (ApplicaAcceso(w)) {
        c.amb.boxes.clear();
        Applica(w);
    }
    QVERIFY2(!c.amb.boxCon(entrambi), qPrintable(c.amb.testi().join('\n')));
    if (quota->text().trimmed() == QLatin1String(",")) {
        // the comma stood in the box: its own refusal names it
        QVERIFY2(c.amb.boxCon(CasellaNumero::di(quota)->nome()), qPrintable(c.amb.testi().join('\n')));
        QVERIFY(ApplicaAcceso(w));
    }
}

QTEST_MAIN(TestFigureMenu)
#include "tst_figuremenu.moc"
