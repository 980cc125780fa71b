// The nine recipe card templates and the four table menus, printed to PDF
// from the kitchen of ArchivioSchede and read back.

#include "ArchivioSchede.h"
#include "platform/report/PdfText.h"
#include "platform/report/ReportDocument.h"
#include "costing/RicetteNonPrezzabili.h"
#include "printing/ComandiSchede.h"
#include "printing/SchedaRicetta.h"
#include "printing/StampaReport.h"

#include "support/StatoRegistrato.h"

#include <QTest>

namespace {


// A card of one recipe as stored, as the search window's command prints it.
QStringList scheda(AmbienteStampe& a, const QString& modello, const QString& id,
                   const QVariantMap& parametri = QVariantMap())
{
    return StampaSuPdf(a, [&] {
        PreparaSchedaRicetta(id);
        StampaReport(G().PercorsoProgramma + modello, QStringLiteral("Scheda Ricetta"),
                     QStringLiteral("{Ricette.Id_Ricetta} = ") + id, parametri);
    });
}

QStringList menuDaTavola(AmbienteStampe& a, const QString& modello, int id)
{
    return StampaSuPdf(a, [&] {
        StampaReport(G().PercorsoProgramma + modello, QStringLiteral("Menu da tavolo"),
                     QStringLiteral("{Menu.Id_Menu} = %1").arg(id));
    });
}


// The colour in the middle of the card's photo, on the first page.
QColor coloreFoto()
{
    const auto& d = ControlloReport::Istanza().UltimoDocumento;
    if (!d)
        return QColor();
    // the photo: 118 to 180 mm from the left margin (15 mm), 0 to 49,5 mm
    // under the 15 mm heading below the top margin (12 mm); a pixel a mm
    const QImage pagina = d->renderPage(0, 1.0);
    return pagina.pixelColor(15 + 149, 12 + 15 + 25);
}

} // namespace

#define RIGA(testo, ...) QVERIFY2(hasLine(testo, __VA_ARGS__), qPrintable(testo))

class TestModelliSchede : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void everyTemplateIsDelivered();
    void cards_data();
    void cards();
    void photo_data();
    void photo();
    void costs();
    void costsLeavingAProductOut_data();
    void costsLeavingAProductOut();
    void complete();
    void methodRunsOnOverPages();
    void methodBeyondTheLimitPrintedCut_data();
    void methodBeyondTheLimitPrintedCut();
    void scaledFor_data();
    void scaledFor();
    void technicalCardA5();
    void unsetValuesLeftBlank_data();
    void unsetValuesLeftBlank();
    void baseRecipeSellsNothing_data();
    void baseRecipeSellsNothing();
    void onlyTheBanquetWeightOnA5();
    void longNameWrapsAboveTheLines_data();
    void longNameWrapsAboveTheLines();
    void tableMenus_data();
    void tableMenus();
    void translationsOnlyUnderRecipes();
    void longDishNamesWrap_data();
    void longDishNamesWrap();
    void everyTemplateFromTheSuppliedFile();
};

void TestModelliSchede::everyTemplateIsDelivered()
{
    for (const char* nome : {"Ricetta.rpt", "RicettaA5.rpt", "RicettaC.rpt", "RicettaCE.rpt", "RicettaE.rpt",
                             "RicettaF.rpt", "RicettaFC.rpt", "RicettaFE.rpt", "RicettaS.rpt", "MenuB.rpt",
                             "MenuC.rpt", "MenuMB.rpt", "MenuMC.rpt"})
        QVERIFY2(QFileInfo::exists(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/") + nome), nome);
}

void TestModelliSchede::cards_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<bool>("costo");
    QTest::addColumn<bool>("esecuzione");
    QTest::addColumn<bool>("completa");
    QTest::newRow("S") << "RicettaS.rpt" << false << false << false;
    QTest::newRow("F") << "RicettaF.rpt" << false << false << false;
    QTest::newRow("C") << "RicettaC.rpt" << true << false << false;
    QTest::newRow("E") << "RicettaE.rpt" << false << true << false;
    QTest::newRow("FC") << "RicettaFC.rpt" << true << false << false;
    QTest::newRow("FE") << "RicettaFE.rpt" << false << true << false;
    QTest::newRow("CE") << "RicettaCE.rpt" << true << true << false;
    QTest::newRow("complete") << "Ricetta.rpt" << true << true << true;
}

void TestModelliSchede::cards()
{
    QFETCH(QString, modello);
    QFETCH(bool, costo);
    QFETCH(bool, esecuzione);
    QFETCH(bool, completa);
    ArchivioSchede a;
    const QStringList p = scheda(a, modello, "10");
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(p, "Scheda Ricetta");
    QCOMPARE(p.size(), 1);
    const QString t = p[0];
    RIGA(t, {"Tagliatelle al ragù"});
    RIGA(t, {"Portata: Primi piatti"});
    RIGA(t, {"Quantità per 10 porzioni"});
    RIGA(t, {"Peso porzione: 180 g"});
    RIGA(t, {"Peso porzione banchetto: 150 g"});
    // titles and lines in their order, quantities with their units (and
    // the cost of each line on the cards that have it)
    const QString c = costo ? QStringLiteral("\\s+[0-9]+,[0-9]{2}") : QString();
    const QRegularExpression ordine("PER LA PASTA\\s+Farina 00\\s+1\\s+Kg" + c + "\\s+Uova\\s+6\\s+NR" + c
                                    + "\\s+PER IL CONDIMENTO\\s+Ragù \\(base\\)\\s+500\\s+gr" + c + "\\s");
    QVERIFY2(ordine.match(t).hasMatch(), qPrintable(t));
    QCOMPARE(t.contains("Costo totale"), costo);
    QCOMPARE(hasLine(t, {"Farina 00", "1", "Kg", "2,00"}), costo);
    QCOMPARE(t.contains("Impastare la farina"), esecuzione);
    QCOMPARE(t.contains("Servire ben caldo."), esecuzione);
    QCOMPARE(t.contains("Vino consigliato: Barolo"), completa);
    QVERIFY(!t.contains("Peso da preparare"));
}

void TestModelliSchede::photo_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<bool>("foto");
    QTest::newRow("F") << "RicettaF.rpt" << true;
    QTest::newRow("FC") << "RicettaFC.rpt" << true;
    QTest::newRow("FE") << "RicettaFE.rpt" << true;
    QTest::newRow("complete") << "Ricetta.rpt" << true;
    QTest::newRow("S") << "RicettaS.rpt" << false;
    QTest::newRow("CE") << "RicettaCE.rpt" << false;
}

void TestModelliSchede::photo()
{
    QFETCH(QString, modello);
    QFETCH(bool, foto);
    ArchivioSchede a;
    a.fotoPer(10, QColor(200, 30, 30));
    scheda(a, modello, "10");
    QCOMPARE(coloreFoto() == QColor(200, 30, 30), foto);
    // a recipe without a photo: the blank picture
    scheda(a, modello, "40");
    QCOMPARE(coloreFoto(), QColor(Qt::white));
    QVERIFY(a.boxes.isEmpty());
}

void TestModelliSchede::costs()
{
    ArchivioSchede a;
    const QString t = scheda(a, "RicettaC.rpt", "10").join('\n');
    RIGA(t, {"Farina 00", "1", "Kg", "2,00"});      // 1 kg out of a 5 kg sack at 10,00
    RIGA(t, {"Uova", "6", "NR", "1,80"});
    RIGA(t, {"Ragù (base)", "500", "gr", "6,00"});
    RIGA(t, {"Costo totale", "9,80"});
    RIGA(t, {"Costo per porzione", "0,98"});
    RIGA(t, {"Food cost della ricetta", "28,50 %"});
    RIGA(t, {"Prezzo di vendita per porzione", "9,50"});
}

void TestModelliSchede::costsLeavingAProductOut_data()
{
    QTest::addColumn<int>("prodotto");          // its contained quantity set to 0
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("senza");     // the line printed without its cost
    QTest::addColumn<QStringList>("intatta");   // a line printed whole
    QTest::newRow("directly") << 2 << "Uova" << QStringList{"Uova", "6", "NR", "PER IL CONDIMENTO"}
                              << QStringList{"Ragù (base)", "500", "gr", "6,00"};
    // the butter in the ragù kept as a base recipe, priced by an older cost
    QTest::newRow("through a base recipe") << 3 << "Burro" << QStringList{"Ragù (base)", "500", "gr", "Costo totale"}
                                           << QStringList{"Uova", "6", "NR", "1,80"};
}

// The complete card from the search's command, for a recipe whose cost
// would leave a product out: that line and the totals are printed without
// a figure, the other lines whole, and the status line names the recipe
// and the product.
void TestModelliSchede::costsLeavingAProductOut()
{
    QFETCH(int, prodotto);
    QFETCH(QString, nome);
    QFETCH(QStringList, senza);
    QFETCH(QStringList, intatta);
    ArchivioSchede a(QStringLiteral("UPDATE Prodotti SET QtaContenuta = 0 WHERE Id_Prodotto = %1").arg(prodotto));
    supporto::StatoRegistrato stato;
    const QString t = StampaSuPdf(a, [] { StampaSchedaRicettaRicerca(QStringLiteral("R10")); }).join('\n');
    QVERIFY(a.boxes.isEmpty());
    RIGA(t, senza);
    RIGA(t, intatta);
    RIGA(t, {"Costo totale", "Costo per porzione"});
    QCOMPARE(stato.stato.trimmed(), costing::TestoCostoNonMostrato({QStringLiteral("Tagliatelle al ragù"), nome}));
}

void TestModelliSchede::complete()
{
    ArchivioSchede a;
    const QString t = scheda(a, "Ricetta.rpt", "10").join('\n');
    RIGA(t, {"Vino consigliato: Barolo"});
    RIGA(t, {"Tempo di preparazione: 1 h 20 min", "Tempo di esecuzione: 0 h 15 min"});
    RIGA(t, {"Temperatura di conservazione: 4 °C", "di servizio: 65 °C"});
    RIGA(t, {"Costo totale", "9,80"});
    RIGA(t, {"Esecuzione"});
    RIGA(t, {"Note"});
}

void TestModelliSchede::methodRunsOnOverPages()
{
    QString lungo;
    for (int i = 1; i <= 160; ++i)
        lungo += QStringLiteral("Passo %1: mescolare con cura e lasciare riposare il composto. ").arg(i);
    ArchivioSchede a(QStringLiteral("UPDATE Esecuzioni SET Testo = '%1' WHERE Id_Ricetta = 10").arg(lungo));
    const QStringList p = scheda(a, "RicettaE.rpt", "10");
    QVERIFY2(p.size() >= 2, qPrintable(QString::number(p.size())));
    IntestazioniStampa(p, "Scheda Ricetta");
    const QString tutto = p.join('\n');
    QVERIFY(tutto.contains("Passo 1:"));
    QVERIFY(tutto.contains("Passo 160:"));
    QVERIFY(tutto.contains("Servire ben caldo."));
    // later pages say whose card they are
    QVERIFY(p[1].contains("Tagliatelle al ragù"));
}

void TestModelliSchede::methodBeyondTheLimitPrintedCut_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<bool>("note");
    QTest::newRow("complete") << "Ricetta.rpt" << true;
    QTest::newRow("E") << "RicettaE.rpt" << true;
    QTest::newRow("CE") << "RicettaCE.rpt" << true;
    QTest::newRow("FE") << "RicettaFE.rpt" << true;
    QTest::newRow("A5") << "RicettaA5.rpt" << false;
}

// A method and notes another tool stored far past what the program keeps
// of a long text (65,535 characters): the card prints, each cut there.
void TestModelliSchede::methodBeyondTheLimitPrintedCut()
{
    QFETCH(QString, modello);
    QFETCH(bool, note);
    // Words of seven characters: "m09361 " ends at 65,534, the last whole
    // word within the limit.
    const auto lungo = [](QChar lettera) {
        QString t;
        for (int i = 0; t.size() < 300000; ++i)
            t += lettera + QStringLiteral("%1 ").arg(i, 5, 10, QLatin1Char('0'));
        return t;
    };
    ArchivioSchede a(QStringLiteral("UPDATE Esecuzioni SET Testo = '%1', NoteM = '%2' WHERE Id_Ricetta = 10")
                         .arg(lungo(u'm'), lungo(u'n')));
    const QString t = scheda(a, modello, "10").join('\n');
    QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join('\n')));
    QVERIFY(t.contains("Tagliatelle al ragù"));
    for (const QString& p : {QStringLiteral("m00000"), QStringLiteral("m09361")})
        QVERIFY2(t.contains(p), qPrintable(p));
    QVERIFY(!t.contains("m09362"));
    QCOMPARE(t.contains("n09361"), note);
    QVERIFY(!t.contains("n09362"));
}

void TestModelliSchede::scaledFor_data()
{
    QTest::addColumn<QVariantMap>("parametri");
    QTest::addColumn<QStringList>("righe");
    QTest::newRow("portions as stored") << QVariantMap() << QStringList{"Quantità per 10 porzioni"};
    QTest::newRow("the portions of the card") << QVariantMap{{"Porzioni", 8}} << QStringList{"Quantità per 8 porzioni"};
    QTest::newRow("covers of a menu")
        << QVariantMap{{"Coperti", 20}, {"Porzioni", 10}} << QStringList{"Quantità per 20 coperti", "Costo per coperto"};
    // One cover, one portion: the singular.
    QTest::newRow("one cover") << QVariantMap{{"Coperti", 1}, {"Porzioni", 10}} << QStringList{"Quantità per 1 coperto"};
    QTest::newRow("one portion") << QVariantMap{{"Porzioni", 1}} << QStringList{"Quantità per 1 porzione"};
    QTest::newRow("weight to prepare")
        << QVariantMap{{"Coperti", 20}, {"Porzioni", 10}, {"PesoDaPreparare", 1250}}
        << QStringList{"Quantità per 20 coperti", "Peso da preparare: 1,250 kg"};
}

void TestModelliSchede::scaledFor()
{
    QFETCH(QVariantMap, parametri);
    QFETCH(QStringList, righe);
    ArchivioSchede a;
    const QString t = scheda(a, "RicettaC.rpt", "10", parametri).join('\n');
    for (const QString& r : righe)
        RIGA(t, {r});
}

void TestModelliSchede::technicalCardA5()
{
    ArchivioSchede a;
    a.fotoPer(10, Qt::red);
    const QStringList p = scheda(a, "RicettaA5.rpt", "10");
    IntestazioniStampa(p, "Scheda Ricetta");
    const QSizeF pagina = pdfPageSize(ControlloReport::Istanza().FileDestinazione);
    QVERIFY2(qAbs(pagina.width() - 595.3) < 2 && qAbs(pagina.height() - 419.5) < 2,
             qPrintable(QStringLiteral("%1 x %2").arg(pagina.width()).arg(pagina.height())));
    const QString t = p.join('\n');
    RIGA(t, {"Peso porzione: 180 g", "banchetto: 150 g"});
    QVERIFY(!t.contains("Peso finale"));         // no final weight was entered
    RIGA(t, {"Tempo di preparazione: 1 h 20 min", "Tempo di esecuzione: 15 min"});
    RIGA(t, {"Temperatura di conservazione: 4 °C", "Temperatura di servizio: 65 °C"});
    RIGA(t, {"Farina 00", "1", "Kg", "55,60 %"});
    RIGA(t, {"Uova", "6", "NR", "16,70 %"});
    RIGA(t, {"Impastare la farina"});
    RIGA(t, {"Valori nutrizionali per porzione"});
    RIGA(t, {"520", "18,5", "21,2", "64,3", "3,1"});
    // sugars, saturated fats and salt were given by no ingredient (Null):
    // blank under their headings, not 0,0
    for (const QString& riga : t.split('\n'))
        if (riga.contains("520"))
            QCOMPARE(riga.simplified(), QStringLiteral("520 18,5 21,2 64,3 3,1"));
    QVERIFY(!t.contains("Costo"));
    QVERIFY(coloreFoto() != QColor(Qt::red));
    const QImage immagine = ControlloReport::Istanza().UltimoDocumento->renderPage(0, 0.5);
    for (int y = 0; y < immagine.height(); y += 3)
        for (int x = 0; x < immagine.width(); x += 3)
            QVERIFY(immagine.pixelColor(x, y) != QColor(Qt::red));

    // A recipe with no weights, times, temperatures or nutrition entered
    // prints none of them, not zeros as if they had been measured.
    const QString vuota = scheda(a, "RicettaA5.rpt", "40").join('\n');
    RIGA(vuota, {"Pane e burro"});
    RIGA(vuota, {"Pane", "2", "NR"});
    for (const char* assente : {"Peso", "Tempo", "Temperatura", "°C", "Valori nutrizionali", "Kcal"})
        QVERIFY2(!vuota.contains(QString::fromUtf8(assente)), assente);
}

// Every card layout
void cardLayouts()
{
    QTest::addColumn<QString>("modello");
    for (const char* m : {"RicettaS.rpt", "RicettaF.rpt", "RicettaC.rpt", "RicettaE.rpt", "RicettaFC.rpt",
                          "RicettaFE.rpt", "RicettaCE.rpt", "Ricetta.rpt", "RicettaA5.rpt"})
        QTest::newRow(m) << QString::fromLatin1(m);
}

void TestModelliSchede::baseRecipeSellsNothing_data() { cardLayouts(); }

// "Brodo", a base recipe, saved with the default food cost 30 the window
// fills in, no selling price and no portions: its card prints no food cost,
// no selling price and no "1 porzione" it was never given; its total cost
// stays.
void TestModelliSchede::baseRecipeSellsNothing()
{
    QFETCH(QString, modello);
    ArchivioSchede a;
    G().DB.Execute("UPDATE Ricette SET DoruVaze = 30, PrezzoVPorzione = 0, Porzioni = NULL WHERE Id_Ricetta = 3",
                   dao::dbFailOnError);
    const QString t = scheda(a, modello, "3").join('\n');
    RIGA(t, {"Brodo"});
    RIGA(t, {"Quantità della ricetta"});
    for (const char* assente : {"Food cost", "30,00", "Prezzo di vendita", "porzion", "Costo per"})
        QVERIFY2(!t.contains(QString::fromUtf8(assente)), qPrintable(assente + ("\n" + t)));
    if (modello.contains(QLatin1Char('C')) || modello == "Ricetta.rpt")
        RIGA(t, {"Costo totale"});

    // The same values on a served recipe are its own: they print.
    G().DB.Execute("UPDATE Classificazioni SET Id_Portata = '040' WHERE Id_Ricetta = 3", dao::dbFailOnError);
    G().DB.Execute("UPDATE Ricette SET Porzioni = 4, PrezzoVPorzione = 2.5 WHERE Id_Ricetta = 3", dao::dbFailOnError);
    const QString servita = scheda(a, modello, "3").join('\n');
    RIGA(servita, {"Quantità per 4 porzioni"});
    if (modello.contains(QLatin1Char('C')) || modello == "Ricetta.rpt") {
        RIGA(servita, {"Food cost della ricetta", "30,00 %"});
        RIGA(servita, {"Prezzo di vendita per porzione", "2,50"});
    }
}

void TestModelliSchede::unsetValuesLeftBlank_data() { cardLayouts(); }

// "Pane e burro" was typed with no weights, times, temperatures, wine or food
// cost: a card prints none of them as a measured 0, nor a caption left
// hanging; a value set alone keeps its whole caption.
void TestModelliSchede::unsetValuesLeftBlank()
{
    QFETCH(QString, modello);
    ArchivioSchede a;
    const QString t = scheda(a, modello, "40").join('\n');
    RIGA(t, {"Pane e burro"});
    for (const char* assente : {"Peso porzione", ": 0 g", "°C", "Vino consigliato", "Tempo di", "0,00 %",
                                "0 h 0 min"})
        QVERIFY2(!t.contains(QString::fromUtf8(assente)), qPrintable(assente + ("\n" + t)));

    G().DB.Execute("UPDATE Ricette SET TempServ = 65, TempoEsecm = 20 WHERE Id_Ricetta = 40", dao::dbFailOnError);
    const QString servizio = scheda(a, modello, "40").join('\n');
    QVERIFY(!servizio.contains("conservazione"));
    if (modello == "Ricetta.rpt" || modello == "RicettaA5.rpt") {
        RIGA(servizio, {"Temperatura di servizio: 65 °C"});
        QVERIFY(!servizio.contains("preparazione"));
        RIGA(servizio, {"Tempo di esecuzione:"});
    }
}

// The technical card with a banquet weight alone names it in full.
void TestModelliSchede::onlyTheBanquetWeightOnA5()
{
    ArchivioSchede a("UPDATE Ricette SET PesoBanchetto = 200 WHERE Id_Ricetta = 40;");
    const QString t = scheda(a, "RicettaA5.rpt", "40").join('\n');
    RIGA(t, {"Peso porzione banchetto: 200 g"});
    const QString s = scheda(a, "RicettaS.rpt", "40").join('\n');
    RIGA(s, {"Peso porzione banchetto: 200 g"});
    QVERIFY(!s.contains("Peso porzione:"));
}

void TestModelliSchede::longNameWrapsAboveTheLines_data() { cardLayouts(); }

// A name of 84 characters takes the lines it needs on every layout: all of
// it printed, and the course and what the card is scaled for below it, each
// on a line of its own (not drawn over by the name).
void TestModelliSchede::longNameWrapsAboveTheLines()
{
    QFETCH(QString, modello);
    const QString nome = "Tagliatelle fatte in casa al ragù di cinghiale con i porcini e tartufo nero d'estate";
    QCOMPARE(nome.size(), 84);
    QString sql = nome;
    ArchivioSchede a("UPDATE Ricette SET Descrizione = '" + sql.replace("'", "''") + "' WHERE Id_Ricetta = 10;");
    const QStringList p = scheda(a, modello, "10");
    QVERIFY(a.boxes.isEmpty());
    const QStringList righe = p.value(0).split('\n');
    auto riga = [&](const QString& s) {
        for (int i = 0; i < righe.size(); ++i)
            if (righe[i].contains(s))
                return i;
        return -1;
    };
    const int portata = riga("Portata: Primi piatti");
    const int quantita = riga("Quantità per 10 porzioni");
    QVERIFY2(portata > 0 && quantita >= portata, qPrintable(p.value(0)));   // side by side on A5
    // every word of the name, above the course
    QString tuttoIlNome;
    for (int i = 0; i < portata; ++i)
        tuttoIlNome += righe[i] + ' ';
    for (const QString& parola : nome.split(' '))
        QVERIFY2(tuttoIlNome.contains(parola), qPrintable(parola + "\n" + p.value(0)));
    QVERIFY(!tuttoIlNome.contains(QChar(0x2026)));
    // the two lines below hold nothing of the name
    for (int i : {portata, quantita})
        for (const char* parola : {"cinghiale", "porcini", "tartufo", "estate"})
            QVERIFY2(!righe[i].contains(parola), qPrintable(righe[i]));
}

void TestModelliSchede::tableMenus_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<int>("menu");
    QTest::addColumn<QList<QStringList>>("righe");
    QTest::addColumn<QStringList>("assenti");
    QTest::newRow("à la carte") << "MenuC.rpt" << 6
                                << QList<QStringList>{{"Carta del giorno"}, {"Primi"},
                                                      {"Tagliatelle al ragù", "18,00"}, {"Pane", "2,50"},
                                                      {"Coperto e servizio inclusi"}}
                                << QStringList{"coperti", "Tagliatelles", "Pranzo", "Formaggi vuoti"};
    QTest::newRow("banquet") << "MenuB.rpt" << 5
                             << QList<QStringList>{{"Villa dei Tigli"}, {"Pranzo di nozze"}, {"Primi"},
                                                   {"Tagliatelle al ragù"}, {"Pane"}, {"Risotto allo zafferano"},
                                                   {"Secondi"}, {"Grissini"}, {"Menu per 50 coperti"},
                                                   {"Prezzo per coperto: 45,00"}, {"Buon appetito agli sposi"}}
                             << QStringList{"Tagliatelles", "Carta", "Dessert vuoti"};
    QTest::newRow("à la carte, every language")
        << "MenuMC.rpt" << 6
        << QList<QStringList>{{"Tagliatelle al ragù", "18,00"}, {"Tagliatelles à la bolognaise"},
                              {"Tagliatelle with meat sauce"}, {"Tallarines a la boloñesa"},
                              {"Bandnudeln mit Fleischsoße"}, {"Pane", "2,50"}}
        << QStringList{"coperti", "Formaggi vuoti"};
    QTest::newRow("banquet, every language")
        << "MenuMB.rpt" << 5
        << QList<QStringList>{{"Tagliatelle al ragù"}, {"Tagliatelles à la bolognaise"}, {"Risotto allo zafferano"},
                              {"Risotto au safran"}, {"Saffron risotto"}, {"Menu per 50 coperti"}}
        << QStringList{"Dessert vuoti"};
}

void TestModelliSchede::tableMenus()
{
    QFETCH(QString, modello);
    QFETCH(int, menu);
    QFETCH(QList<QStringList>, righe);
    QFETCH(QStringList, assenti);
    ArchivioSchede a;
    // a course with no dish in each menu: no heading of its own is printed
    G().DB.Execute(QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) VALUES "
                                  "(5, 'G030', 'Dessert vuoti', 8)"),
                   dao::dbFailOnError);
    G().DB.Execute(QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) VALUES "
                                  "(6, 'G040', 'Formaggi vuoti', 9)"),
                   dao::dbFailOnError);
    const QStringList p = menuDaTavola(a, modello, menu);
    QVERIFY(a.boxes.isEmpty());
    IntestazioniStampa(p, "Menu da tavolo");
    const QString t = p.join('\n');
    for (const QStringList& r : righe)
        RIGA(t, r);
    for (const QString& s : assenti)
        QVERIFY2(!t.contains(s), qPrintable(s));
    // groups and their lines by position
    if (modello == "MenuB.rpt")
        RIGA(t, {"Primi", "Tagliatelle al ragù", "Pane", "Risotto allo zafferano", "Secondi", "Tagliatelle al ragù",
                 "Grissini"});
}

void TestModelliSchede::translationsOnlyUnderRecipes()
{
    // "Grissini" is a product line whose product id is the Tagliatelle's
    // recipe id: it shows no translation; the two Tagliatelle lines do
    ArchivioSchede a;
    const QString t = menuDaTavola(a, "MenuMB.rpt", 5).join('\n');
    QCOMPARE(t.count("Tagliatelles à la bolognaise"), 2);
    QCOMPARE(t.count("Bandnudeln mit Fleischsoße"), 2);
    RIGA(t, {"Grissini", "Menu per 50 coperti"});
}

void TestModelliSchede::longDishNamesWrap_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<int>("menu");
    QTest::newRow("à la carte") << "MenuC.rpt" << 6;
    QTest::newRow("à la carte, every language") << "MenuMC.rpt" << 6;
    QTest::newRow("banquet") << "MenuB.rpt" << 5;
    QTest::newRow("banquet, every language") << "MenuMB.rpt" << 5;
}

// A dish name longer than its column goes on to the next line, whole; the
// price stays beside it and the next dish below it.
void TestModelliSchede::longDishNamesWrap()
{
    QFETCH(QString, modello);
    QFETCH(int, menu);
    const QString nome = "Tagliatelle all'uovo tirate a mano con ragù di manzo e maiale alla bolognese, "
                         "cotto lentamente per sei ore, con parmigiano stravecchio di trenta mesi";
    QString sql = nome;
    ArchivioSchede a("UPDATE Menu_Ricette SET Descrizione = '" + sql.replace("'", "''")
                     + "' WHERE Id_Ricetta = 10 AND Tipo = 'R';");
    const QString t = menuDaTavola(a, modello, menu).join('\n');
    QVERIFY(a.boxes.isEmpty());
    QVERIFY2(!t.contains(QChar(0x2026)), qPrintable(t));
    QString piatto = t;
    piatto.remove("18,00");       // the price, beside the first line
    piatto.replace(QRegularExpression("\\s+"), " ");
    QVERIFY2(piatto.contains(nome), qPrintable(t));
    if (menu == 6) {
        RIGA(t, {"con ragù di manzo e", "18,00"});
        QVERIFY(t.indexOf("trenta mesi") < t.indexOf("Pane"));
    }
}

void TestModelliSchede::everyTemplateFromTheSuppliedFile()
{
    // the supplied file's own units and courses
    ArchivioSchede a(QString(), true);
    for (const char* modello : {"Ricetta.rpt", "RicettaS.rpt", "RicettaF.rpt", "RicettaC.rpt", "RicettaE.rpt",
                                "RicettaFC.rpt", "RicettaFE.rpt", "RicettaCE.rpt", "RicettaA5.rpt"}) {
        const QStringList p = scheda(a, modello, "10");
        IntestazioniStampa(p, "Scheda Ricetta");
        RIGA(p.join('\n'), {"Portata: Primi piatti (pasta, risotti, gnocchi)"});
        RIGA(p.join('\n'), {"Farina 00", "1", "Kg"});
    }
    for (const auto& [modello, menu] : QList<QPair<QString, int>>{
             {"MenuC.rpt", 6}, {"MenuB.rpt", 5}, {"MenuMC.rpt", 6}, {"MenuMB.rpt", 5}}) {
        const QStringList p = menuDaTavola(a, modello, menu);
        IntestazioniStampa(p, "Menu da tavolo");
        RIGA(p.join('\n'), {"Tagliatelle al ragù"});
    }
    QVERIFY(a.boxes.isEmpty());
}

QTEST_MAIN(TestModelliSchede)
#include "tst_modellischede.moc"
