// Figures a window works out from the cook's boxes beyond the box that
// would show them, met as a cook meets them: each window opened from its
// menu entry, the figures typed with real keys. The product card names the
// box whose range is passed, the figure it would hold and the boxes it comes
// from, once, and Annulla says nothing more; the quote's refusal, composed
// as a figure is typed, reads in the language spoken when the save shows it;
// the menu wizard keeps a line whose price its food cost would carry beyond
// the price box, without a price and not at 0, and says so.

#include "platform/widgets/CodedItems.h"
#include "services/CasellaNumero.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/RegolaNumero.h"
#include "support/Attese.h"
#include "support/CambioLingua.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/NelDialogo.h"
#include "wizards/frmWizardMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

using supporto::Controllo;
using supporto::Cornice;

QVariant Valore(const QString& sql, const QVariantList& parametri = {})
{
    return supporto::ValoreQuery(G().DB, sql, parametri);
}

// The words 1013 says about box `casella` worked out from `origini`, its
// names quoted and joined as an Italian sentence joins them.
QString RifiutoAtteso(const QString& casella, const QString& cifra, const QString& minimo, const QString& massimo,
                      const QStringList& origini)
{
    return TestoMessaggio(1013).arg(casella, cifra, minimo, massimo,
                                    origini.join(QStringLiteral("», «")));
}

// A box of the card named as its caption reads.
QString Nome(QWidget* w, const QString& casella)
{
    return PulisciDidascalia(CasellaNumero::NomeCasella(Controllo<QLineEdit>(w, casella)));
}

} // namespace

class TestCalcolatiOltreCasella : public QObject {
    Q_OBJECT
private slots:
    void schedaProdotto_data();
    void schedaProdotto();
    void preventivoNellaLingua();
    void wizardMenuRigaSenzaPrezzo();
};

void TestCalcolatiOltreCasella::schedaProdotto_data()
{
    QTest::addColumn<QStringList>("caselle");      // typed in this order
    QTest::addColumn<QStringList>("tasti");
    QTest::addColumn<QString>("partner");          // the box worked out
    QTest::addColumn<QString>("nome");             // its caption
    QTest::addColumn<QString>("cifra");            // the figure it would hold
    QTest::addColumn<QString>("minimo");
    QTest::addColumn<QString>("massimo");
    QTest::addColumn<QStringList>("origini");      // the boxes it comes from
    QTest::addColumn<bool>("applica");             // then Applica, else Annulla

    // net price 4,5 and a gross cost of a thousandth: a discount of
    // -449.900 % (the box takes -100 to 100)
    const QStringList sconto{QStringLiteral("txt1_1"), QStringLiteral("txt1_22")};
    // a net price of ten million and a markup of a billion per cent: a
    // selling price past the most a price holds
    const QStringList vendita{QStringLiteral("txt1_1"), QStringLiteral("txt1_19")};
    for (bool applica : {false, true}) {
        const char* poi = applica ? "Applica" : "Annulla";
        QTest::newRow(qPrintable(QStringLiteral("discount from the gross cost, %1").arg(QLatin1String(poi))))
            << sconto << QStringList{QStringLiteral("4,5"), QStringLiteral("0,001")} << "txt1_23" << "% Sconto"
            << "-449.900,000" << "-100" << "100" << QStringList{QStringLiteral("txt1_1"), QStringLiteral("txt1_22")}
            << applica;
        QTest::newRow(qPrintable(QStringLiteral("selling price from the markup, %1").arg(QLatin1String(poi))))
            << vendita << QStringList{QStringLiteral("10000000"), QStringLiteral("999999999")} << "txt1_20"
            << "Prezzo di vendita EUR" << "100.000.009.900.000,000" << "0" << "999.999.999"
            << QStringList{QStringLiteral("txt1_1"), QStringLiteral("txt1_21"), QStringLiteral("txt1_19")}
            << applica;
    }
    // a markup below -100 %: a selling price below zero, which the price
    // box takes no more than one past its largest figure
    QTest::newRow("selling price below zero from the markup, Applica")
        << vendita << QStringList{QStringLiteral("20,19"), QStringLiteral("-150")} << "txt1_20"
        << "Prezzo di vendita EUR" << "-10,095" << "0" << "999.999.999"
        << QStringList{QStringLiteral("txt1_1"), QStringLiteral("txt1_21"), QStringLiteral("txt1_19")} << true;
}

// The product card: the figure worked out is refused naming its own box,
// its range and the figure, from the boxes the cook typed in, once the
// focus has moved; the box keeps what it held. Annulla reads the product
// again without a second word; Applica says it once more (the save's own
// refusal) and stores nothing.
void TestCalcolatiOltreCasella::schedaProdotto()
{
    QFETCH(QStringList, caselle);
    QFETCH(QStringList, tasti);
    QFETCH(QString, partner);
    QFETCH(QString, nome);
    QFETCH(QString, cifra);
    QFETCH(QString, minimo);
    QFETCH(QString, massimo);
    QFETCH(QStringList, origini);
    QFETCH(bool, applica);
    Cornice c;
    QVERIFY(c.m);
    CaricaMessaggi();
    c.archivio();
    const QString farina = QStringLiteral("Farina di grano tenero tipo 00");
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_01"), farina);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    auto* box = Controllo<QLineEdit>(w, partner);
    auto* netto = Controllo<QLineEdit>(w, QStringLiteral("txt1_1"));
    QVERIFY(box && netto);
    const QString prima = box->text();
    const QString nettoPrima = netto->text();

    c.amb.boxes.clear();
    for (int i = 0; i < caselle.size(); ++i) {
        supporto::Digita(Controllo<QLineEdit>(w, caselle[i]), tasti[i]);
        if (QTest::currentTestFailed())
            return;
    }
    QStringList nomiOrigini;
    for (const QString& o : origini)
        nomiOrigini << Nome(w, o);
    QCOMPARE(Nome(w, partner), nome);
    QVERIFY2(nomiOrigini.first().startsWith(QLatin1String("Costo")), qPrintable(nomiOrigini.first()));
    const QString atteso = RifiutoAtteso(nome, cifra, minimo, massimo, nomiOrigini);
    QTRY_COMPARE_WITH_TIMEOUT(c.amb.testi(), QStringList{atteso}, supporto::Attesa());
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(c.amb.boxes.size(), 1);
    // the figure is written nowhere; the cook is back where the last
    // figure was typed
    QCOMPARE(box->text(), prima);
    auto* ultima = Controllo<QLineEdit>(w, caselle.last());
    QTRY_VERIFY_WITH_TIMEOUT(ultima->hasFocus(), supporto::Attesa());
    QCOMPARE(NumeroDigitato(ultima->text()), NumeroDigitato(tasti.last()));

    const QString sql = QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Descrizione = ?");
    if (applica) {
        auto* b = Controllo<QPushButton>(w, QStringLiteral("cmdApplica"));
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(supporto::Assestato());
        QVERIFY(supporto::FinitoDaSe(w));
        // the save's refusal, in the same words, and no other
        QCOMPARE(c.amb.testi(), (QStringList{atteso, atteso}));
        QVERIFY(b->isEnabled());
        QCOMPARE(NumeroDigitato(ultima->text()), NumeroDigitato(tasti.last()));
    } else {
        supporto::Clicca(w, "cmdAnnulla");
        QVERIFY(supporto::FinitoDaSe(w));
        QCOMPARE(c.amb.testi(), QStringList{atteso});
        // the product as stored, back on the card
        QCOMPARE(netto->text(), nettoPrima);
        QCOMPARE(box->text(), prima);
        // leaving a box of the card read again says nothing
        supporto::Digita(Controllo<QLineEdit>(w, caselle.last()), QStringLiteral("1"));
        QVERIFY(supporto::Assestato(w));
        QCOMPARE(c.amb.testi(), QStringList{atteso});
    }
    QCOMPARE(Valore(sql, {farina}).toDouble(), 0.9);
}

// The quote: a VAT rate of 9999 % carries the final price a food cost of a
// hundred-thousandth gives past its box; the refusal is composed as the rate is typed, the
// language switched, then Applica: its words, and the status line's, are
// English, naming the boxes by their English captions; nothing is stored.
void TestCalcolatiOltreCasella::preventivoNellaLingua()
{
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    supporto::UtenteCompleto();
    const supporto::ItalianoAllaFine ritorno{c.m.get()};

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_02_01"), QStringLiteral("Matrimonio Bianchi"));
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    auto* iva = Controllo<QLineEdit>(w, QStringLiteral("txt1_2"));
    auto* doruVaze = Controllo<QLineEdit>(w, QStringLiteral("txt1_3"));
    auto* finale = Controllo<QLineEdit>(w, QStringLiteral("txt1_8"));
    QVERIFY(iva && doruVaze && finale);
    // a food cost of a hundred-thousandth: a final price the box holds
    supporto::Digita(doruVaze, QStringLiteral("0,00001"));
    const QString prezzo = finale->text();
    QVERIFY2(NumeroDigitato(prezzo).value_or(0) > 0, qPrintable(prezzo));
    c.amb.boxes.clear();
    supporto::Digita(iva, QStringLiteral("9999"));
    // written nowhere: the box holds the last price a rate typed gave (9,
    // 99 and 999 %)
    QVERIFY2(NumeroDigitato(finale->text()).value_or(-1) <= 999999999, qPrintable(finale->text()));
    QLabel* stato = c.m->PannelloStato();
    QVERIFY(stato);
    const QString statoItaliano = stato->text().trimmed();
    QVERIFY2(statoItaliano.startsWith(QLatin1String("Il valore di")),
             qPrintable(statoItaliano + QLatin1Char('|') + c.amb.testi().join(QLatin1Char('|')) + QLatin1Char('|')
                        + finale->text() + QLatin1Char('|') + iva->text()));
    auto* orologio = c.m->findChild<QTimer*>(QStringLiteral("TimerSt"));
    QVERIFY(orologio);
    orologio->stop();

    supporto::CambiaLinguaDalMenu(*c.m, QStringLiteral("English"));
    QVERIFY(supporto::Assestato(w));
    auto nome = [&](QLineEdit* casella) { return TestoMessaggio(1017).arg(CasellaNumero::NomeCasella(casella)); };
    // the figure the Italian words gave, the same in the English ones
    const QString cifra = statoItaliano.section(QStringLiteral(" sarebbe "), 1).section(u':', 0, 0);
    QVERIFY2(NumeroDigitato(cifra).value_or(0) > 999999999, qPrintable(statoItaliano));
    const QString inglese = TestoMessaggio(1015).arg(
        nome(finale), TestoMessaggio(1016).arg(CasellaNumero::NomeCasella(iva), CasellaNumero::NomeCasella(doruVaze)),
        cifra, QStringLiteral("999.999.999"));
    QVERIFY(inglese.startsWith(QLatin1String("The value of")));
    // the status line follows the switch
    QCOMPARE(stato->text().trimmed(), inglese);

    c.amb.boxes.clear();
    auto* applica = Controllo<QPushButton>(w, QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    QVERIFY(supporto::Assestato());
    QVERIFY(!c.amb.boxes.isEmpty());
    QCOMPARE(c.amb.boxes.first().testo, inglese);
    QVERIFY(applica->isEnabled());
    QCOMPARE(Valore(QStringLiteral("SELECT AliquotaIva FROM Preventivi WHERE Id_Preventivo = ?"), {e.preventivo})
                 .toDouble(),
             10.0);
}

// The menu wizard, started by File > Nuovo over the menu window: an à la
// carte menu at a food cost of a hundredth of a percent, a dish whose
// serving costs 134.000 (its price would be 1.474.000.000) and one whose
// serving costs 0,20. Both lines are stored; the first without a price,
// never 0, named in a box after the save; the other priced as the menu
// window prices it.
void TestCalcolatiOltreCasella::wizardMenuRigaSenzaPrezzo()
{
    Cornice c;
    QVERIFY(c.m);
    CaricaMessaggi();
    c.archivio();
    auto ricetta = [](const QString& nome, const QString& prodotto, double prezzo, double quantita) {
        const qint64 p = supporto::Inserisci(
            QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                           "Id_UnitaMisuraAcq, QtaContenuta, Prezzo) VALUES (?, '010', '010', '010', '010', 1, ?)"),
            {prodotto, prezzo});
        const qint64 r = supporto::Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 1)"),
                                             {nome});
        supporto::Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, "
                                           "Id_Stagione) VALUES (?, '020', '010', '010')"),
                            {r});
        supporto::InserisciIngredienti(r, {{p, quantita}});
    };
    ricetta(QStringLiteral("Caviale del Volga"), QStringLiteral("Caviale Beluga"), 134000, 1);
    ricetta(QStringLiteral("Bruschetta"), QStringLiteral("Pane casereccio"), 2, 0.1);
    G().Impostazioni.WizardMenu = -1;
    const auto ripristina = qScopeGuard([] { G().Impostazioni.WizardMenu = 0; });

    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_03"));
    QVERIFY(sw);
    QVERIFY(supporto::Assestato(sw->widget()));
    bool visto = false, scelti = false;
    const auto guardia = supporto::NelDialogo(c.m.get(), QStringLiteral("frmWizardMenu"), [&](QDialog* d) {
        visto = true;
        auto* z = qobject_cast<frmWizardMenu*>(d);
        QVERIFY(z);
        auto casella = [z](const char* n) { return z->findChild<QLineEdit*>(QLatin1String(n)); };
        auto clicca = [z](const char* n) {
            auto* b = z->findChild<QAbstractButton*>(QLatin1String(n));
            QVERIFY2(b && b->isEnabled(), n);
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY(supporto::Assestato(z));
        };
        supporto::Digita(casella("txtDescr"), QStringLiteral("Carta del caviale"));
        // the à la carte type chosen by the keys
        auto* tipo = z->findChild<widgets::CodedCombo*>(QStringLiteral("cboMenu"));
        QVERIFY(tipo);
        tipo->setFocus();
        QTest::keyClick(tipo, Qt::Key_Home);
        for (int i = 0; i < tipo->count() && tipo->SelectedCode() != QLatin1String("010"); ++i)
            QTest::keyClick(tipo, Qt::Key_Down);
        QCOMPARE(tipo->SelectedCode(), QStringLiteral("010"));
        clicca("optGram_1");
        clicca("cmdAvanti");
        supporto::Digita(casella("txtNumPorz"), QStringLiteral("20"));
        supporto::Digita(casella("txtIva"), QStringLiteral("10"));
        supporto::Digita(casella("txtDoruVaze"), QStringLiteral("0,01"));
        clicca("cmdAvanti");
        clicca("cmdAvanti");
        // both starters chosen: each clicked, then the arrow down
        QListWidget* antipasti = z->Lista(1, 0);
        const QString giu = QStringLiteral("SSSuGiu_%1").arg(wizards::CorsiWizardMenu()[1].giu);
        for (const QString& piatto : {QStringLiteral("Caviale del Volga"), QStringLiteral("Bruschetta")})
            for (int i = 0; i < antipasti->count(); ++i)
                if (wizards::LeggiCandidato(antipasti->item(i)->text()).descrizione == piatto) {
                    const QRect r = antipasti->visualItemRect(antipasti->item(i));
                    QTest::mouseClick(antipasti->viewport(), Qt::LeftButton, {}, r.center());
                    clicca(qPrintable(giu));
                    break;
                }
        scelti = z->Lista(1, 1)->count() == 2;
        c.amb.boxes.clear();
        clicca("cmdFine");
    });
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")) || visto);
    QVERIFY2(visto, "the wizard did not open");
    QVERIFY(supporto::Quando([] { return !QApplication::activeModalWidget(); }));
    QVERIFY(supporto::Assestato());
    QVERIFY(scelti);

    const qint64 menu = Valore(QStringLiteral("SELECT Id_Menu FROM Menu WHERE Descrizione = 'Carta del caviale'"))
                            .toLongLong();
    QVERIFY(menu > 0);
    const QString riga = QStringLiteral("SELECT %1 FROM Menu_Ricette WHERE Id_Menu = ? AND Descrizione = ?");
    const QVariantList caviale{menu, QStringLiteral("Caviale del Volga")};
    const QVariantList bruschetta{menu, QStringLiteral("Bruschetta")};
    // the line kept, at the menu's food cost, without a price
    QCOMPARE(Valore(riga.arg(QStringLiteral("COUNT(*)")), caviale).toInt(), 1);
    QCOMPARE(Valore(riga.arg(QStringLiteral("Perc")), caviale).toDouble(), 0.01);
    QVERIFY(Valore(riga.arg(QStringLiteral("Importo")), caviale).isNull());
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Importo = 0")).toInt(), 0);
    // 0,20 at 0,01 %: 2.000, and VAT 10 %
    QCOMPARE(Valore(riga.arg(QStringLiteral("Importo")), bruschetta).toDouble(), 2200.0);
    // said once, naming the line
    const QString detto = TestoMessaggio(1129).arg(TestoMessaggio(1017).arg(QStringLiteral("Caviale del Volga")),
                                                   QStringLiteral("999.999.999"));
    QCOMPARE(c.amb.contaBox(detto), 1);
}

QTEST_MAIN(TestCalcolatiOltreCasella)
#include "tst_calcolatioltrecasella.moc"
