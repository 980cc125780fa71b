// Changing the base currency: the rounding of converted amounts, what is
// converted and what is not, and a conversion that fails half-way.

#include "AmbienteConfigurazione.h"

#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "settings/ConversioneValuta.h"
#include "sheets/ArchivioCoperti.h"
#include "sheets/FigureCoperti.h"
#include "support/ImportiArchivio.h"
#include "support/MeseCoperti.h"
#include "support/Interrogazioni.h"

#include <QTest>

class TestConversioneValuta : public QObject {
    Q_OBJECT
private slots:
    void arrotondamento_data();
    void arrotondamento();
    void conversione_data();
    void conversione();
    void testiEQuantitaNonConvertiti();
    void incassiCopertiConvertiti();
    void incassiCopertiOltreLaCella_data();
    void incassiCopertiOltreLaCella();
    void totaleMeseCopertiOltreLaCella_data();
    void totaleMeseCopertiOltreLaCella();
    void conversioneFallitaLasciaTuttoComEra();
    void importoFuoriMisuraNonConvertito();
    void oltreLaSuaCasella_data();
    void oltreLaSuaCasella();
    void importoPerdutoNonConvertito_data();
    void importoPerdutoNonConvertito();
    void appoggioCambi();
    void valutaRegistrataConGliImporti();

private:
    qint64 inserisci(const QString& tabella, const QVariantMap& valori);
    static QStringList importi();
};

// Every converted amount of the archive, column by column, as stored.
QStringList TestConversioneValuta::importi()
{
    return supporto::ImportiArchivio();
}

qint64 TestConversioneValuta::inserisci(const QString& tabella, const QVariantMap& valori)
{
    return supporto::InserisciRiga(G().DB, tabella, valori);
}

void TestConversioneValuta::arrotondamento_data()
{
    QTest::addColumn<double>("valore");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<double>("atteso");

    QTest::newRow("half up at 2") << 1.005 << 2 << 1.01;
    QTest::newRow("binary below half") << 2.675 << 2 << 2.68;
    QTest::newRow("half away from zero, negative") << -2.5 << 0 << -3.0;
    QTest::newRow("half at 0 decimals") << 2.5 << 0 << 3.0;
    QTest::newRow("up from .64") << 1.66664 << 3 << 1.667;
    QTest::newRow("three decimals") << 1.66665 << 3 << 1.667;
    QTest::newRow("two decimals") << 1.66665 << 2 << 1.67;
    QTest::newRow("large amount") << 123456789.125 << 2 << 123456789.13;
    QTest::newRow("already round") << 19.56 << 2 << 19.56;
    QTest::newRow("computed half") << 0.023 * 5 << 2 << 0.12;
    QTest::newRow("not a half at 15 digits") << 0.1149999999999949 << 2 << 0.11;
}

void TestConversioneValuta::arrotondamento()
{
    QFETCH(double, valore);
    QFETCH(int, decimali);
    QFETCH(double, atteso);
    QCOMPARE(valuta::ArrotondaImporto(valore, decimali), atteso);
}

void TestConversioneValuta::conversione_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QVariant>("prima");
    QTest::addColumn<double>("fattore");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<QVariant>("dopo");

    // Unit prices keep a third decimal for a two-decimal currency.
    QTest::newRow("product price, 3 decimals")
        << "Prodotti" << "Prezzo" << QVariant(3.3333) << 0.5 << 2 << QVariant(1.667);
    QTest::newRow("recipe cost per portion, 2 decimals")
        << "Ricette" << "CostoPorzione" << QVariant(3.3333) << 0.5 << 2 << QVariant(1.67);
    QTest::newRow("menu cost, currency without decimals")
        << "Menu" << "CostoMenu" << QVariant(5.0) << 0.5 << 0 << QVariant(3.0);
    QTest::newRow("product price, currency without decimals")
        << "Prodotti" << "Prezzo" << QVariant(5.0) << 0.5 << 0 << QVariant(3.0);
    QTest::newRow("null stays null")
        << "Menu_Ricette" << "Importo" << QVariant() << 0.5 << 2 << QVariant();
    // Selling prices and stock values follow the costs.
    QTest::newRow("product selling price")
        << "Prodotti" << "PrezzoV" << QVariant(10.0) << 1.95583 << 2 << QVariant(19.56);
    QTest::newRow("product gross cost")
        << "Prodotti" << "CostoLordo" << QVariant(2.0) << 1.08 << 2 << QVariant(2.16);
    QTest::newRow("recipe selling price per portion")
        << "Ricette" << "PrezzoVPorzione" << QVariant(12.5) << 2.0 << 2 << QVariant(25.0);
    QTest::newRow("recipe banquet cost")
        << "Ricette" << "CostoBanchetto" << QVariant(7.77) << 0.5 << 2 << QVariant(3.89);
    QTest::newRow("menu selling price per cover")
        << "Menu" << "PrezzoVCop" << QVariant(40.0) << 1936.27 << 0 << QVariant(77451.0);
    QTest::newRow("quote fixed costs")
        << "Preventivi" << "ImportoCostiFissi" << QVariant(150.0) << 0.85 << 2 << QVariant(127.5);
    QTest::newRow("stock receipt amount, lire to euro")
        << "Carico" << "Importo" << QVariant(1936270.0) << 0.0005164569 << 2 << QVariant(1000.0);
    QTest::newRow("lot unit cost, euro to lire")
        << "Movimenti" << "M_CostoUnitario" << QVariant(0.0123) << 1936.27 << 0 << QVariant(24.0);
    QTest::newRow("lot total cost")
        << "Movimenti" << "M_CostoTotale" << QVariant(99.99) << 1.08 << 2 << QVariant(107.99);
    QTest::newRow("cost statement turnover, whole")
        << "AnalisiCosti" << "Fatturato" << QVariant(1234567.0) << 0.5 << 2 << QVariant(617284.0);
    QTest::newRow("shopping list work table")
        << "x rptSpesamenu" << "Costo" << QVariant(8.0) << 0.125 << 2 << QVariant(1.0);
}

void TestConversioneValuta::conversione()
{
    QFETCH(QString, tabella);
    QFETCH(QString, colonna);
    QFETCH(QVariant, prima);
    QFETCH(double, fattore);
    QFETCH(int, decimali);
    QFETCH(QVariant, dopo);

    AmbienteConfigurazione amb;
    amb.avvia();
    QVariantMap riga{{colonna, prima}};
    if (tabella == QLatin1String("AnalisiCosti"))
        riga.insert({{QStringLiteral("Progr"), 1}, {QStringLiteral("Riga"), 3}, {QStringLiteral("Colonna"), 1}});
    inserisci(tabella, riga);

    valuta::ConvertiImporti(G().WS, G().DB, fattore, decimali);

    const QVariant letto = amb.valore(QStringLiteral("SELECT [%1] FROM [%2]").arg(colonna, tabella));
    QCOMPARE(letto.isNull(), dopo.isNull());
    if (!dopo.isNull())
        QCOMPARE(letto.toDouble(), dopo.toDouble());
    QCOMPARE(G().WS.TransactionLevel(), 0);
}

void TestConversioneValuta::testiEQuantitaNonConvertiti()
{
    AmbienteConfigurazione amb;
    amb.avvia();
    // The competition card's costs are free texts.
    inserisci(QStringLiteral("SchedaGara"), {{QStringLiteral("Titolo"), QStringLiteral("Gara")},
                                             {QStringLiteral("CostoTotale"), QStringLiteral("12,50")},
                                             {QStringLiteral("CostoUnitario"), QStringLiteral("3,20 a porzione")}});
    // Cost statement cells: column 1 holds amounts typed as whole numbers,
    // column 0 the captions of custom rows.
    auto cella = [&](int riga, int colonna, const QString& testo) {
        inserisci(QStringLiteral("AnalisiCosti"), {{QStringLiteral("Progr"), 1}, {QStringLiteral("Riga"), riga},
                                                   {QStringLiteral("Colonna"), colonna},
                                                   {QStringLiteral("Valore"), testo}});
    };
    cella(1, 1, QStringLiteral("1234567"));
    cella(2, 1, QStringLiteral("-150"));
    cella(3, 1, QString());
    cella(4, 0, QStringLiteral("123"));
    cella(5, 0, QStringLiteral("Affitto"));
    // Quantities, percentages and rates are no amounts.
    const qint64 prodotto = inserisci(QStringLiteral("Prodotti"), {{QStringLiteral("Prezzo"), 4.0},
                                                                  {QStringLiteral("Iva"), 22.0},
                                                                  {QStringLiteral("QtaContenuta"), 1000.0},
                                                                  {QStringLiteral("PercScarto"), 10.0}});
    inserisci(QStringLiteral("Ricette"), {{QStringLiteral("Porzioni"), 4.0}, {QStringLiteral("DoruVaze"), 30.0},
                                          {QStringLiteral("CostoPorzione"), 2.0}});

    valuta::ConvertiImporti(G().WS, G().DB, 0.5, 2);

    QCOMPARE(amb.valore("SELECT CostoTotale FROM SchedaGara").toString(), QStringLiteral("12,50"));
    QCOMPARE(amb.valore("SELECT CostoUnitario FROM SchedaGara").toString(), QStringLiteral("3,20 a porzione"));
    QCOMPARE(amb.valore("SELECT Valore FROM AnalisiCosti WHERE Riga = 1").toString(), QStringLiteral("617284"));
    QCOMPARE(amb.valore("SELECT Valore FROM AnalisiCosti WHERE Riga = 2").toString(), QStringLiteral("-75"));
    QCOMPARE(amb.valore("SELECT Valore FROM AnalisiCosti WHERE Riga = 3").toString(), QString());
    QCOMPARE(amb.valore("SELECT Valore FROM AnalisiCosti WHERE Riga = 4").toString(), QStringLiteral("123"));
    QCOMPARE(amb.valore("SELECT Valore FROM AnalisiCosti WHERE Riga = 5").toString(), QStringLiteral("Affitto"));
    const QString p = QString::number(prodotto);
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = " + p).toDouble(), 2.0);
    QCOMPARE(amb.valore("SELECT Iva FROM Prodotti WHERE Id_Prodotto = " + p).toDouble(), 22.0);
    QCOMPARE(amb.valore("SELECT QtaContenuta FROM Prodotti WHERE Id_Prodotto = " + p).toDouble(), 1000.0);
    QCOMPARE(amb.valore("SELECT PercScarto FROM Prodotti WHERE Id_Prodotto = " + p).toDouble(), 10.0);
    QCOMPARE(amb.valore("SELECT Porzioni FROM Ricette").toDouble(), 4.0);
    QCOMPARE(amb.valore("SELECT DoruVaze FROM Ricette").toDouble(), 30.0);
    QCOMPARE(amb.valore("SELECT CostoPorzione FROM Ricette").toDouble(), 1.0);
}

using supporto::SalvaMeseCoperti;

// The covers sheet's takings are money: converted with the rest, each day's
// in whole units as the sheet takes them, and the day's takings, the month's
// totals and the daily average worked out again from the converted days, so
// that they stay the sum the cook reads (5 and 5 at 1,08 are 5 and 5, their
// day 10, never 11). The covers are counts, and stay.
void TestConversioneValuta::incassiCopertiConvertiti()
{
    AmbienteConfigurazione amb;
    amb.avvia();
    // columns: 0 Lunch, 1 its takings, 2 BLunch, 3 its takings, 4 Dinner,
    // 5 its takings, ... 12 Personale, 13 its takings
    SalvaMeseCoperti(2026, 3, {{1, {{0, "40"}, {1, "1.200"}, {4, "30"}, {5, "1.001"}}},
                               {2, {{2, "2"}, {3, "5"}, {12, "3"}, {13, "5"}}}});
    // another month, its own totals
    SalvaMeseCoperti(2026, 4, {{30, {{0, "12"}, {1, "480"}}}});
    const auto cella = [&amb](int mese, int giorno, const char* colonna) {
        return amb.valore(QStringLiteral("SELECT [%1] FROM SchedaCoperti WHERE Anno = 2026 AND Mese = %2 AND Giorno = %3")
                              .arg(QLatin1String(colonna))
                              .arg(mese)
                              .arg(giorno));
    };
    QCOMPARE(cella(3, 32, "TotaleI").toDouble(), 2211.0);

    valuta::ConvertiImporti(G().WS, G().DB, 1.08, 2);

    QCOMPARE(cella(3, 1, "Lunch_I").toDouble(), 1296.0);
    QCOMPARE(cella(3, 1, "Dinner_I").toDouble(), 1081.0);     // 1.081,08
    QCOMPARE(cella(3, 1, "TotaleI").toDouble(), 2377.0);
    QCOMPARE(cella(3, 2, "BLunch_I").toDouble(), 5.0);        // 5,40
    QCOMPARE(cella(3, 2, "Personale_I").toDouble(), 5.0);
    QCOMPARE(cella(3, 2, "TotaleI").toDouble(), 10.0);
    QVERIFY(cella(3, 3, "TotaleI").isNull());                 // a day left empty stays empty
    QVERIFY(cella(3, 1, "BLunch_I").isNull());
    // the month's totals: the sum of the converted days (2.211 at 1,08 would be 2.388)
    QCOMPARE(cella(3, 32, "Lunch_I").toDouble(), 1296.0);
    QCOMPARE(cella(3, 32, "Dinner_I").toDouble(), 1081.0);
    QCOMPARE(cella(3, 32, "BLunch_I").toDouble(), 5.0);
    QCOMPARE(cella(3, 32, "TotaleI").toDouble(), 2387.0);
    QCOMPARE(cella(3, 33, "BLunch_I").toDouble(), 1194.0);    // 2.387 over 2 days
    // the covers, their totals and their average unchanged
    QCOMPARE(cella(3, 1, "Lunch").toDouble(), 40.0);
    QCOMPARE(cella(3, 1, "TotaleG").toDouble(), 70.0);
    QCOMPARE(cella(3, 32, "TotaleG").toDouble(), 75.0);
    QCOMPARE(cella(3, 33, "Lunch").toDouble(), 2.0);
    QCOMPARE(cella(3, 33, "BLunch").toDouble(), 37.5);
    QCOMPARE(cella(4, 30, "Lunch_I").toDouble(), 518.0);      // 518,40
    QCOMPARE(cella(4, 32, "TotaleI").toDouble(), 518.0);
    QCOMPARE(cella(4, 33, "BLunch_I").toDouble(), 518.0);

    // the sheet shows the month in the new currency
    const sheets::MeseCoperti m = sheets::ArchivioCoperti(G().DB).CaricaMese(2026, 3, 31);
    QCOMPARE(m.giorni[0].value(1), QStringLiteral("1.296"));
    QCOMPARE(m.giorni[0].value(15), QStringLiteral("2.377"));
    QCOMPARE(m.media2, QStringLiteral("1.194"));
}

// A day's takings the rate would carry beyond the seven digits its cell
// takes, or turn into nothing, stop the change before anything is written,
// naming the day.
void TestConversioneValuta::incassiCopertiOltreLaCella_data()
{
    QTest::addColumn<QString>("incasso");
    QTest::addColumn<double>("fattore");
    QTest::addColumn<bool>("perduto");
    QTest::newRow("beyond the cell") << "9.500.000" << 1.08 << false;
    QTest::newRow("rounded to nothing") << "5" << 0.05 << true;
}

void TestConversioneValuta::incassiCopertiOltreLaCella()
{
    QFETCH(QString, incasso);
    QFETCH(double, fattore);
    QFETCH(bool, perduto);
    AmbienteConfigurazione amb;
    amb.avvia();
    inserisci(QStringLiteral("Menu"), {{QStringLiteral("CostoMenu"), 100.0}});
    SalvaMeseCoperti(2026, 3, {{3, {{4, "150"}, {5, incasso}}}});
    const QVariant prima = amb.valore("SELECT Dinner_I FROM SchedaCoperti WHERE Giorno = 3");

    QString tabella, colonna, testo;
    try {
        valuta::ConvertiImporti(G().WS, G().DB, fattore, 2);
    } catch (const valuta::ImportoFuoriMisura& e) {
        tabella = e.tabella;
        colonna = e.colonna;
        testo = valuta::TestoFuoriMisura(e);
    } catch (const valuta::ImportoPerduto& e) {
        tabella = e.tabella;
        colonna = e.colonna;
    }
    QCOMPARE(tabella, QStringLiteral("SchedaCoperti"));
    QCOMPARE(colonna, QStringLiteral("Dinner_I"));
    QCOMPARE(G().WS.TransactionLevel(), 0);
    QCOMPARE(amb.valore("SELECT Dinner_I FROM SchedaCoperti WHERE Giorno = 3"), prima);
    QCOMPARE(amb.valore("SELECT CostoMenu FROM Menu").toDouble(), 100.0);
    if (!perduto) {
        QVERIFY2(testo.contains(QString::fromUtf8("della scheda coperti del giorno 3/3/2026")), qPrintable(testo));
        QVERIFY2(testo.contains(QStringLiteral("9.999.999")), qPrintable(testo));
        // the cell named as the sheet heads it, never by the table's column
        QVERIFY2(testo.contains(QString::fromUtf8("«Dinner - Incasso»")), qPrintable(testo));
        QVERIFY2(!testo.contains(QStringLiteral("Dinner_I")), qPrintable(testo));
    }
}

// A month of days each within its cell whose total, once converted, passes
// the 9.999.999 the totals row's cell holds (31 days of 300.000 at 1,08
// add up to 10.044.000): the change is refused as a day is, naming the
// month's total and its column as the sheet shows them, in the language
// spoken, and nothing is written. A rate that keeps the total within its
// cell converts.
void TestConversioneValuta::totaleMeseCopertiOltreLaCella_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<double>("fattore");
    QTest::addColumn<QString>("parole");   // empty: converted
    QTest::newRow("Italian, beyond") << "Italiano" << 1.08
                                     << QString::fromUtf8("La conversione nella nuova divisa porterebbe la colonna "
                                                          "«Lunch - Incasso» del totale del mese 3/2026 della scheda "
                                                          "coperti da 9.300.000 a 10.044.000, oltre il massimo che la "
                                                          "sua casella mostra (9.999.999)");
    QTest::newRow("English, beyond") << "English" << 1.08
                                     << QString::fromUtf8("The conversion into the new currency would carry the column "
                                                          "“Lunch - Takings” of the covers sheet's total for the month "
                                                          "3/2026 from ");
    QTest::newRow("within the cell") << "Italiano" << 1.05 << QString();
}

void TestConversioneValuta::totaleMeseCopertiOltreLaCella()
{
    QFETCH(QString, lingua);
    QFETCH(double, fattore);
    QFETCH(QString, parole);
    AmbienteConfigurazione amb;
    amb.avvia({QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=") + lingua});
    ImpostaLingua();
    inserisci(QStringLiteral("Menu"), {{QStringLiteral("CostoMenu"), 100.0}});
    QMap<int, QMap<int, QString>> giorni;
    for (int g = 1; g <= 31; ++g)
        giorni[g] = {{0, QStringLiteral("20")}, {1, QStringLiteral("300.000")}};
    SalvaMeseCoperti(2026, 3, giorni);
    QCOMPARE(amb.valore("SELECT Lunch_I FROM SchedaCoperti WHERE Giorno = 32").toDouble(), 9300000.0);
    const QStringList prima = importi() + supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM SchedaCoperti"));

    QString testo;
    try {
        valuta::ConvertiImporti(G().WS, G().DB, fattore, 2);
    } catch (const valuta::ImportoFuoriMisura& e) {
        testo = valuta::TestoFuoriMisura(e);
    }
    QCOMPARE(G().WS.TransactionLevel(), 0);
    if (parole.isEmpty()) {
        QCOMPARE(testo, QString());
        QCOMPARE(amb.valore("SELECT Lunch_I FROM SchedaCoperti WHERE Giorno = 1").toDouble(), 315000.0);
        QCOMPARE(amb.valore("SELECT Lunch_I FROM SchedaCoperti WHERE Giorno = 32").toDouble(), 9765000.0);
        return;
    }
    QVERIFY2(testo.startsWith(parole), qPrintable(testo));
    QCOMPARE(importi() + supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM SchedaCoperti")), prima);
}

void TestConversioneValuta::conversioneFallitaLasciaTuttoComEra()
{
    AmbienteConfigurazione amb;
    amb.avvia();
    inserisci(QStringLiteral("Menu"), {{QStringLiteral("CostoMenu"), 100.0}, {QStringLiteral("CostoCoperto"), 10.0}});
    inserisci(QStringLiteral("Prodotti"), {{QStringLiteral("Prezzo"), 4.0}});
    inserisci(QStringLiteral("Ricette"), {{QStringLiteral("CostoPorzione"), 2.5}});
    inserisci(QStringLiteral("Carico"), {{QStringLiteral("Importo"), 300.0}});
    inserisci(QStringLiteral("Movimenti"), {{QStringLiteral("M_CostoTotale"), 300.0}});
    inserisci(QStringLiteral("x rptIngredienti"), {{QStringLiteral("Costo"), 7.0}});
    // The stock movements refuse every change: the tables before them in the
    // conversion order are already converted when the failure comes.
    amb.sqlGrezzo("CREATE TEMP TRIGGER Blocco BEFORE UPDATE ON Movimenti "
                  "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");

    bool fallita = false;
    try {
        valuta::ConvertiImporti(G().WS, G().DB, 0.5, 2);
    } catch (const std::exception&) {
        fallita = true;
    }
    QVERIFY(fallita);
    QCOMPARE(G().WS.TransactionLevel(), 0);
    QCOMPARE(amb.valore("SELECT CostoMenu FROM Menu").toDouble(), 100.0);
    QCOMPARE(amb.valore("SELECT CostoCoperto FROM Menu").toDouble(), 10.0);
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 4.0);
    QCOMPARE(amb.valore("SELECT CostoPorzione FROM Ricette").toDouble(), 2.5);
    QCOMPARE(amb.valore("SELECT Importo FROM Carico").toDouble(), 300.0);
    QCOMPARE(amb.valore("SELECT M_CostoTotale FROM Movimenti").toDouble(), 300.0);
    QCOMPARE(amb.valore("SELECT Costo FROM [x rptIngredienti]").toDouble(), 7.0);

    // Once the cause is gone the same conversion runs whole, once.
    amb.sqlGrezzo("DROP TRIGGER Blocco");
    valuta::ConvertiImporti(G().WS, G().DB, 0.5, 2);
    QCOMPARE(amb.valore("SELECT CostoMenu FROM Menu").toDouble(), 50.0);
    QCOMPARE(amb.valore("SELECT M_CostoTotale FROM Movimenti").toDouble(), 150.0);
}

// An amount the rate would carry beyond what the archive keeps (a price of
// 1e308 into a currency worth less) stops the change before anything is
// written: no infinity is ever stored.
void TestConversioneValuta::importoFuoriMisuraNonConvertito()
{
    AmbienteConfigurazione amb;
    amb.avvia();
    inserisci(QStringLiteral("Menu"), {{QStringLiteral("CostoMenu"), 100.0}});
    inserisci(QStringLiteral("Ricette"), {{QStringLiteral("PrezzoV"), 1e308}, {QStringLiteral("CostoKg"), 4.0}});

    QString tabella, colonna;
    try {
        valuta::ConvertiImporti(G().WS, G().DB, 160.0, 0);
    } catch (const valuta::ImportoFuoriMisura& e) {
        tabella = e.tabella;
        colonna = e.colonna;
    }
    QCOMPARE(tabella, QStringLiteral("Ricette"));
    QCOMPARE(colonna, QStringLiteral("PrezzoV"));
    QCOMPARE(G().WS.TransactionLevel(), 0);
    QCOMPARE(amb.valore("SELECT CostoMenu FROM Menu").toDouble(), 100.0);
    QCOMPARE(amb.valore("SELECT CostoKg FROM Ricette").toDouble(), 4.0);
    QCOMPARE(amb.valore("SELECT PrezzoV FROM Ricette").toDouble(), 1e308);

    // A price any kitchen has converts.
    amb.sqlGrezzo("UPDATE Ricette SET PrezzoV = 12.5");
    valuta::ConvertiImporti(G().WS, G().DB, 160.0, 0);
    QCOMPARE(amb.valore("SELECT PrezzoV FROM Ricette").toDouble(), 2000.0);
    QCOMPARE(amb.valore("SELECT CostoMenu FROM Menu").toDouble(), 16000.0);
}

// Every converted amount stays within the box that shows it: a rate that
// would carry a stock document's total, line total or unit cost, a recipe's,
// a menu's or a quote's figure beyond the largest figure its box takes
// stops the change before anything is written, naming the column, and for a
// card's record the record, the amount and what it would become; the same
// amounts at a rate that keeps them within convert.
void TestConversioneValuta::oltreLaSuaCasella_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<double>("importo");
    QTest::addColumn<QString>("descrizione");   // empty: a table of no card
    QTest::addColumn<QString>("menu");          // a menu line's menu, named for it
    QTest::addColumn<QString>("casella");       // the column, named by the caption of its box
    QTest::newRow("document total") << "Carico" << "Importo" << 999999990.0 << QString() << QString() << "Importo";
    QTest::newRow("line total") << "Movimenti" << "M_CostoTotale" << 950000000.0 << QString() << QString()
                                << "Costo Totale";
    QTest::newRow("unit cost") << "Movimenti" << "M_CostoUnitario" << 999999.99 * 1000 << QString() << QString()
                               << "Costo Unitario";
    QTest::newRow("recipe price per kilo") << "Ricette" << "PrezzoV" << 950000000.0 << "Torta nuziale" << QString()
                                           << "Prezzo vendita Kg";
    QTest::newRow("recipe price per portion") << "Ricette" << "PrezzoVPorzione" << 950000000.0 << "Torta nuziale"
                                              << QString() << "Prezzo vend. a la carte";
    QTest::newRow("menu price") << "Menu" << "PrezzoVMenu" << 950000000.0 << "Gala d'inverno" << QString()
                                << "Prezzo di vendita del menu";
    QTest::newRow("quote cost per cover") << "Preventivi" << "CostoCoperto" << 950000000.0 << "Nozze Ferretti"
                                          << QString() << "Prezzo vendita finale coperto";
    QTest::newRow("line of a menu") << "Menu_Ricette" << "Importo" << 950000000.0 << "Burro" << "Carta dei dolci"
                                    << "Costo";
    QTest::newRow("line of no menu") << "Menu_Ricette" << "Importo" << 950000000.0 << QString() << QString()
                                     << "Costo";
}

void TestConversioneValuta::oltreLaSuaCasella()
{
    QFETCH(QString, tabella);
    QFETCH(QString, colonna);
    QFETCH(double, importo);
    QFETCH(QString, descrizione);
    QFETCH(QString, menu);
    QFETCH(QString, casella);
    AmbienteConfigurazione amb;
    amb.avvia();
    inserisci(QStringLiteral("Menu"), {{QStringLiteral("CostoMenu"), 100.0}});
    QVariantMap riga{{colonna, importo}};
    if (!descrizione.isEmpty())
        riga.insert(QStringLiteral("Descrizione"), descrizione);
    // A line of a menu is named by its menu, the card it is corrected on;
    // one whose menu is gone by its table.
    qint64 idMenu = 0;
    if (!menu.isEmpty()) {
        idMenu = inserisci(QStringLiteral("Menu"), {{QStringLiteral("Descrizione"), menu}});
        riga.insert(QStringLiteral("Id_Menu"), idMenu);
    } else if (tabella == QLatin1String("Menu_Ricette")) {
        riga.insert(QStringLiteral("Id_Menu"), 9999);
    }
    const qint64 id = inserisci(tabella, riga);

    QString t, k, testo;
    try {
        valuta::ConvertiImporti(G().WS, G().DB, 1.08, 2);
    } catch (const valuta::ImportoFuoriMisura& e) {
        t = e.tabella;
        k = e.colonna;
        testo = valuta::TestoFuoriMisura(e);
    }
    QCOMPARE(t, tabella);
    QCOMPARE(k, colonna);
    QCOMPARE(G().WS.TransactionLevel(), 0);
    QCOMPARE(amb.valore(QStringLiteral("SELECT Max([%1]) FROM [%2]").arg(colonna, tabella)).toDouble(), importo);
    QCOMPARE(amb.valore("SELECT CostoMenu FROM Menu").toDouble(), 100.0);
    if (descrizione.isEmpty()) {
        QCOMPARE(testo, TestoMessaggio(943).arg(tabella, casella));
    } else {
        // the record by its name and number, the amount and what it would be
        const QString nome = menu.isEmpty() ? QStringLiteral("«%1» (numero %2)").arg(descrizione).arg(id)
                                            : QStringLiteral("del menu «%1» (numero %2)").arg(menu).arg(idMenu);
        QVERIFY2(testo.contains(nome), qPrintable(testo));
        QVERIFY2(testo.contains(QString::fromUtf8("la colonna «%1»").arg(casella)), qPrintable(testo));
        QVERIFY2(testo.contains(QStringLiteral("950.000.000,00")), qPrintable(testo));
        QVERIFY2(testo.contains(QStringLiteral("1.026.000.000,00")), qPrintable(testo));
        QVERIFY2(testo.contains(QStringLiteral("999.999.999")), qPrintable(testo));
        QVERIFY2(!testo.contains(QStringLiteral(" di del")) && !testo.contains(QStringLiteral(" di la")),
                 qPrintable(testo));
    }

    // at a rate that keeps it within the box, it converts
    valuta::ConvertiImporti(G().WS, G().DB, 0.5, 2);
    QCOMPARE(amb.valore(QStringLiteral("SELECT Max([%1]) FROM [%2]").arg(colonna, tabella)).toDouble(),
             valuta::ArrotondaImporto(importo * 0.5, colonna == QLatin1String("M_CostoUnitario") ? 3 : 2));
}

// A rate that would turn an amount into nothing (0, or so small that the
// amount rounds to 0 in the new currency) or change its sign is refused
// before anything is written, naming the first amount it would lose; the
// archive keeps its currency. The amounts of the report work tables,
// written again by every print, stop nothing.
void TestConversioneValuta::importoPerdutoNonConvertito_data()
{
    QTest::addColumn<double>("fattore");
    QTest::addColumn<QString>("tabella");   // empty: converted
    QTest::addColumn<QString>("colonna");

    QTest::newRow("1e-9 turns every amount to 0") << 1e-9 << "Menu" << "CostoCoperto";
    QTest::newRow("-1 turns every sign") << -1.0 << "Menu" << "CostoCoperto";
    QTest::newRow("-1,08") << -1.08 << "Menu" << "CostoCoperto";
    QTest::newRow("0") << 0.0 << "Menu" << "CostoCoperto";
    // 2,50 a portion at 0,001 is 0,0025: nothing at two decimals
    QTest::newRow("a portion cost rounds to nothing") << 0.001 << "Ricette" << "CostoPorzione";
    // -100 at 0,004 is -0,4: nothing in a sheet of whole amounts
    QTest::newRow("a cost statement cell rounds to nothing") << 0.004 << "AnalisiCosti" << "Valore";
    QTest::newRow("only a work table's amount rounds to nothing") << 0.01 << "" << "";
}

void TestConversioneValuta::importoPerdutoNonConvertito()
{
    QFETCH(double, fattore);
    QFETCH(QString, tabella);
    QFETCH(QString, colonna);
    AmbienteConfigurazione amb;
    amb.avvia();
    inserisci(QStringLiteral("Menu"), {{QStringLiteral("CostoMenu"), 100.0}, {QStringLiteral("CostoCoperto"), 10.0},
                                       {QStringLiteral("PrezzoVCop"), 25.0}});
    inserisci(QStringLiteral("Prodotti"), {{QStringLiteral("Prezzo"), 4.0}, {QStringLiteral("PrezzoV"), 6.0}});
    inserisci(QStringLiteral("Ricette"), {{QStringLiteral("CostoPorzione"), 2.5}, {QStringLiteral("CostoKg"), 12.0},
                                          {QStringLiteral("PrezzoV"), 30.0}});
    inserisci(QStringLiteral("Carico"), {{QStringLiteral("Importo"), 300.0}});
    inserisci(QStringLiteral("Movimenti"), {{QStringLiteral("M_CostoTotale"), 300.0},
                                            {QStringLiteral("M_CostoUnitario"), 0.5}});
    inserisci(QStringLiteral("AnalisiCosti"), {{QStringLiteral("Progr"), 1}, {QStringLiteral("Riga"), 3},
                                               {QStringLiteral("Colonna"), 1}, {QStringLiteral("Valore"), QStringLiteral("-100")},
                                               {QStringLiteral("Fatturato"), 120000.0}});
    inserisci(QStringLiteral("x rptIngredienti"), {{QStringLiteral("Costo"), 0.4}});
    const QStringList prima = importi();

    for (bool cambio : {false, true}) {
        if (cambio && fattore == 0)
            break;   // to a currency change, 0 is no conversion pending
        QString perdutaTabella, perdutaColonna;
        try {
            if (cambio)
                valuta::CambiaValutaBase(G().WS, G().DB, fattore, QStringLiteral("USD"), 2);
            else
                valuta::ConvertiImporti(G().WS, G().DB, fattore, 2);
        } catch (const valuta::ImportoPerduto& e) {
            perdutaTabella = e.tabella;
            perdutaColonna = e.colonna;
        }
        QCOMPARE(perdutaTabella, tabella);
        QCOMPARE(perdutaColonna, colonna);
        QCOMPARE(G().WS.TransactionLevel(), 0);
        if (tabella.isEmpty())
            break;
        QCOMPARE(importi(), prima);
        QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("EUR"));
    }
    if (!tabella.isEmpty())
        return;
    // converted: the work table's 0,4 is 0,00 now, every other amount kept
    QCOMPARE(amb.valore("SELECT Costo FROM [x rptIngredienti]").toDouble(), 0.0);
    QCOMPARE(amb.valore("SELECT CostoPorzione FROM Ricette").toDouble(), 0.03);
    QCOMPARE(amb.valore("SELECT M_CostoUnitario FROM Movimenti").toDouble(), 0.005);
    QCOMPARE(amb.valore("SELECT Valore FROM AnalisiCosti").toString(), QStringLiteral("-1"));
}

void TestConversioneValuta::appoggioCambi()
{
    AmbienteConfigurazione amb;
    amb.avvia();
    valuta::RiscriviAppoggioCambi(G().DB, QStringLiteral("GBP"), QStringLiteral("JPY"), 188.5,
                                  QStringLiteral("2"), QStringLiteral("0"));
    QCOMPARE(amb.valore("SELECT val_base FROM _AppoggioCambi").toString(), QStringLiteral("GBP"));
    QCOMPARE(amb.valore("SELECT val_controvalore FROM _AppoggioCambi").toString(), QStringLiteral("JPY"));
    QCOMPARE(amb.valore("SELECT cambio FROM _AppoggioCambi").toDouble(), 188.5);
    QCOMPARE(amb.valore("SELECT dec_base FROM _AppoggioCambi").toInt(), 2);
    QCOMPARE(amb.valore("SELECT dec_controvalore FROM _AppoggioCambi").toInt(), 0);
    // The food cost of the row is not a currency column.
    QCOMPARE(amb.valore("SELECT DoruVaze FROM _AppoggioCambi").toDouble(), 30.0);
}

// The archive records its base currency in the transaction that converts
// its amounts: both happen or neither, and an archive already in the new
// currency is never converted again.
void TestConversioneValuta::valutaRegistrataConGliImporti()
{
    AmbienteConfigurazione amb;
    amb.avvia();
    inserisci(QStringLiteral("Prodotti"), {{QStringLiteral("Prezzo"), 4.0}});
    QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("EUR"));

    // A failure inside the transaction: nothing converted, nothing recorded.
    amb.sqlGrezzo("CREATE TEMP TRIGGER Blocco BEFORE UPDATE ON Movimenti "
                  "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    inserisci(QStringLiteral("Movimenti"), {{QStringLiteral("M_CostoTotale"), 300.0}});
    bool fallita = false;
    try {
        valuta::CambiaValutaBase(G().WS, G().DB, 0.5, QStringLiteral("GBP"), 2);
    } catch (const std::exception&) {
        fallita = true;
    }
    QVERIFY(fallita);
    QCOMPARE(G().WS.TransactionLevel(), 0);
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 4.0);
    QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("EUR"));
    amb.sqlGrezzo("DROP TRIGGER Blocco");

    // A failure after the recording, before the commit: the same.
    fallita = false;
    try {
        valuta::CambiaValutaBase(G().WS, G().DB, 0.5, QStringLiteral("GBP"), 2, [](valuta::PassoCambio p) {
            if (p == valuta::PassoCambio::ValutaRegistrata)
                throw std::runtime_error("killed");
        });
    } catch (const std::exception&) {
        fallita = true;
    }
    QVERIFY(fallita);
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 4.0);
    QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("EUR"));

    QVERIFY(valuta::CambiaValutaBase(G().WS, G().DB, 0.5, QStringLiteral("GBP"), 2));
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 2.0);
    QCOMPARE(amb.valore("SELECT M_CostoTotale FROM Movimenti").toDouble(), 150.0);
    QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("GBP"));
    QCOMPARE(LeggiValutaArchivio(G().DB).decimali, QStringLiteral("2"));

    // Asked again for the currency it already holds: recorded, not converted.
    QVERIFY(!valuta::CambiaValutaBase(G().WS, G().DB, 0.5, QStringLiteral("gbp"), 2));
    QCOMPARE(amb.valore("SELECT Prezzo FROM Prodotti").toDouble(), 2.0);

    // An archive without a support row gets one with its currency.
    G().DB.Execute(QStringLiteral("DELETE FROM [_AppoggioCambi]"));
    QVERIFY(!valuta::CambiaValutaBase(G().WS, G().DB, 0, QStringLiteral("JPY"), 0));
    QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("JPY"));
    QCOMPARE(amb.valore("SELECT count(*) FROM [_AppoggioCambi]").toInt(), 1);
}

QTEST_MAIN(TestConversioneValuta)
#include "tst_conversionevaluta.moc"
