// Every figure a template prints, at the largest value its column takes and
// with the most decimals the print shows, is found whole in the printed
// text: a figure cut would be a number the archive does not hold. The
// ceilings are read from the one table of stored figures (and the
// information tables' rule) when the test runs, so the prints follow it.

#include "ArchivioSchede.h"
#include "analysis/ArchivioAnalisi.h"
#include "analysis/FoglioAnalisi.h"
#include "platform/report/PdfText.h"
#include "platform/report/ValueFormat.h"
#include "printing/SchedaRicetta.h"
#include "printing/StampaReport.h"
#include "reference/FigureTabelle.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

// The largest figure column `colonna` of `tabella` takes, with as many of
// `decimali` decimals as its box keeps and a double holds beside its
// digits (fifteen in all): 999.999.998,99 for a price of 999.999.999
// printed with two decimals.
double AlTetto(const QString& tabella, const QString& colonna, int decimali,
               dao::DataType tipo = dao::DataType::Double, int indice = -1)
{
    // The position `indice` and the type go along with the two names. Most callers leave them at
    // -1 and Double, while the columns of the information tables pass a position and their own
    // type.
    const std::optional<figure::Figura> f = reference::FiguraArchivio(tabella, colonna, indice, tipo);
    // A column with no figure, or with a figure that has no rule, stops the whole run through
    // qFatal. A renamed column therefore shows at once, rather than as a ceiling of zero that any
    // print would fit.
    if (!f || !f->regola)
        qFatal("no box shows %s.%s", qPrintable(tabella), qPrintable(colonna));
    // The reference points into `f`, which lives until the function returns, so nothing is copied
    // and nothing dangles.
    const RegolaNumero& r = *f->regola;
    // A column of whole numbers takes its maximum as it is, whatever number of decimals the caller
    // asks for.
    if (!r.decimali)
        return r.massimo;
    // The digits before the point are floor(log10(max)) + 1, and what is left of fifteen may go to
    // decimals. For 999999999 the logarithm floors to 8, so 15 - 8 - 1 = 6 decimals are possible,
    // and a request for 2 stays 2. The maximum must be above zero for the logarithm to exist.
    int d = std::min(decimali, 15 - int(std::floor(std::log10(r.massimo))) - 1);
    // A negative count sets no limit here. Zero is a real limit and brings the function to the
    // whole maximum below.
    if (r.cifreDecimali >= 0)
        d = std::min(d, r.cifreDecimali);
    // The box may keep fewer decimals than the rule admits, and the smallest of the limits wins.
    // With 6 possible, 3 asked and a box of 2, the figure gets 2.
    if (f->decimali >= 0)
        d = std::min(d, f->decimali);
    // Without decimals the maximum itself is the widest figure. Going on with d = 0 would take a
    // step of one and return the maximum less one.
    if (d <= 0)
        return r.massimo;
    // The step is one unit of the last decimal: 0.01 for d = 2.
    const double passo = std::pow(10.0, -d);
    // One step below the maximum fills every decimal with a nine, where the maximum itself would
    // print zeros. Rounding the count of steps, here 99999999899, before multiplying back by 0.01
    // removes the error the subtraction and the division leave, and gives 999999998.99.
    return std::round((r.massimo - passo) / passo) * passo;
}

// The lowest figure signed column `colonna` takes, with the decimals
// AlTetto gives it: a stock below zero is the widest it prints.
double AlFondo(const QString& tabella, const QString& colonna, int decimali)
{
    // The lookup is made here for the lower bound, and AlTetto repeats it for the upper one. Both
    // use the same default position and type, so they read the same rule.
    const std::optional<figure::Figura> f = reference::FiguraArchivio(tabella, colonna, -1, dao::DataType::Double);
    // A column whose minimum is zero or more has no floor to test, so calling this for it ends the
    // run instead of quietly storing a positive figure.
    if (!f || !f->regola || f->regola->minimo >= 0)
        qFatal("%s.%s takes no figure below zero", qPrintable(tabella), qPrintable(colonna));
    // The larger of the two is the one nearer to zero, so the result never passes the column's
    // minimum. With a minimum of -999999999 and a ceiling of 999999998.99 it is -999999998.99,
    // with its decimals filled; with a minimum of -500 it would be -500.
    return std::max(f->regola->minimo, -AlTetto(tabella, colonna, decimali));
}

// Builds the text a print is expected to show. The pattern given here has to be the one the
// template uses for that column, or the search looks for a figure written in another way.
QString Testo(double v, const QString& formato) { return report::formatValue(v, formato); }
// Writes a figure as an SQL literal. The 'f' format keeps large values out of exponent notation,
// and QString::number puts a point before the decimals whatever the locale, so no comma can split
// a list of values.
QString Sql(double v) { return QString::number(v, 'f', 6); }

// The ceilings the fixture stores.
struct Tetti {
    // The initialisers run each time a Tetti is built, not at program start. The data functions
    // and the tests build their own, and get equal values as long as the tables and the base
    // currency mask stay the same between them.
    double coperti = AlTetto("SchedaCoperti", "Lunch", 0);
    double incasso = AlTetto("SchedaCoperti", "Lunch_I", 0);
    // Fifteen decimals is a request that cannot bind for a maximum of one or more, since at least
    // one digit stands before the point. The column's own rule then decides how many are stored.
    double scarto = AlTetto("z Scarti e perdita di peso", "Scarto", 15, dao::DataType::Double, 2);
    double perdita = AlTetto("z Scarti e perdita di peso", "PerditaPeso", 15, dao::DataType::Double, 3);
    double quantita = AlTetto("Movimenti", "M_Quantita", 3);
    double costoTotale = AlTetto("Movimenti", "M_CostoTotale", 2);
    double costoUnitario = AlTetto("Movimenti", "M_CostoUnitario", 2);
    double importoCarico = AlTetto("Carico", "Importo", 2);
    double prezzoRiga = AlTetto("Menu_Ricette", "Importo", 2);
    double prezzoCoperto = AlTetto("Menu", "PrezzoVCop", 2);
    double prezzoMenu = AlTetto("Menu", "PrezzoVMenu", 2);
    double doruVaze = AlTetto("Menu", "DoruVaze", 2);
    double prezzoProdotto = AlTetto("Prodotti", "Prezzo", 2);
    double costoPorzione = AlTetto("Ricette", "CostoPorzione", 2);
    double prezzoPorzione = AlTetto("Ricette", "PrezzoVPorzione", 2);
    double copertiMenu = AlTetto("Menu", "Coperti", 0);
    double prezzoPreventivo = AlTetto("Preventivi", "CostoCoperto", 2);
    // Taken at the floor, because the minus sign makes the stock wider than the same figure above
    // zero. The minimum stock on the next line stays at its ceiling.
    double giacenza = AlFondo("Prodotti_Ext", "ext_Giacenza", 2);
    double scortaMinima = AlTetto("Prodotti_Ext", "ext_QuantitaScM", 2);
    double giacenzaAttuale = AlFondo("RettificaMov", "R_GiacenzaAttuale", 3);
    double nuovaGiacenza = AlTetto("RettificaMov", "R_NuovaGiacenza", 3);
    double quantitaRiga = AlTetto("Ingredienti", "Quantita", 3);
    double percentualeRiga = AlTetto("Ingredienti", "Percentuale", 2);
    double pesoPorzione = AlTetto("Ricette", "PesoPorzione", 0);
    double pesoBanchetto = AlTetto("Ricette", "PesoBanchetto", 0);
    double costoKg = AlTetto("Ricette", "CostoKg", 2);
    double prezzoRicetta = AlTetto("Ricette", "PrezzoV", 2);
    double qtaContenuta = AlTetto("Prodotti", "QtaContenuta", 3);
    double porzioniRiga = AlTetto("Menu_Ricette", "Porzioni_Coperti", 0);
    // the information tables' whole columns, and the grams of a spoon
    double gradi = AlTetto("z Gradi di bruciatura prodotti", "Gradi", 0, dao::DataType::Integer, 2);
    double pezzi = AlTetto("z Grammature piatti", "Pezzi", 0, dao::DataType::Integer, 3);
    double grammi = AlTetto("z Grammature piatti", "Grammi", 0, dao::DataType::Integer, 4);
    double cucchiaino = AlTetto("z Riferimenti cucchiaino", "Grammi", 15, dao::DataType::Double, 3);
    double cucchiaio = AlTetto("z Riferimenti cucchiaio", "Grammi", 15, dao::DataType::Double, 3);
    double liquido = AlTetto("z Riferimenti liquidi", "Grammi", 15, dao::DataType::Double, 3);
    double temperatura = AlTetto("z Scheda tecnica cottura", "Temperatura", 0, dao::DataType::Integer, 3);
    double temperaturaCuore = AlTetto("z Scheda tecnica cottura", "TemperaturaCuore", 0, dao::DataType::Integer, 5);
    double umidita = AlTetto("z Scheda tecnica cottura", "Umidita", 0, dao::DataType::Integer, 6);
    // an exchange rate a kitchen can use, at either end: one unit of either
    // currency worth as much as a box takes of the other
    double cambioAlto = MassimoCifra - 1e-6;
    // The reciprocal of the largest figure is a very small rate, which tests the width of the
    // decimals, as the high rate tests the digits before the point.
    double cambioBasso = 1 / MassimoCifra;
};

// The selection of days below 32 and the monthly totals in the expected figures both rest on this
// count. Changing it alone leaves them apart from the rows stored.
constexpr int kGiorni = 31;   // March 2024, every day at the ceiling

// The archive's rows at their ceilings, beside the kitchen of ArchivioSchede.
QString RigheAlTetto(const Tetti& t)
{
    // The statements are gathered in one script and run in this order: parents such as Fornitori
    // and Carico come before the Movimenti that name them. The UPDATE statements count on rows
    // already present in the archive, since an UPDATE that matches nothing changes nothing.
    QString sql;
    for (int giorno = 1; giorno <= kGiorni; ++giorno) {
        // One figure serves all seven pairs of the day, covers and takings, so the two daily
        // totals are simply seven times each.
        const QString c = Sql(t.coperti), i = Sql(t.incasso);
        // The day goes in through its own .arg, which fills %1; the call with several strings then
        // fills %2 to %5. TotaleG and TotaleI are stored rather than computed, so they must stay
        // at seven times the figure: with 100 covers a column, TotaleG is 700.
        sql += QStringLiteral("INSERT INTO SchedaCoperti (Anno, Mese, Giorno, Lunch, Lunch_I, BLunch, BLunch_I, Dinner,"
                              " Dinner_I, BDinner, BDinner_I, Direzione, Direzione_I, Ospiti, Ospiti_I, Personale,"
                              " Personale_I, TotaleG, TotaleI) VALUES (2024, 3, %1, %2, %3, %2, %3, %2, %3, %2, %3,"
                              " %2, %3, %2, %3, %2, %3, %4, %5);\n")
                   .arg(giorno)
                   .arg(c, i, Sql(7 * t.coperti), Sql(7 * t.incasso));
    }
    // The yield is a plain literal with nine decimals, and the expected figures of the waste table
    // repeat it. The two must change together.
    sql += QStringLiteral("INSERT INTO \"z Scarti e perdita di peso\" (Prodotto, Scarto, PerditaPeso, Resa, Cottura)"
                          " VALUES ('Carciofi', %1, %2, 0.123456789, 'Bollito');\n")
               .arg(Sql(t.scarto), Sql(t.perdita));
    // Two rows alike except for Numero fall in the same group, so the statistics print has a total
    // of twice the figure to show, wider than either row.
    sql += QStringLiteral("INSERT INTO zrptStatistiche (Titolo, Gruppo, Codice, Descrizione, UM, Quantita, Importo, Numero)"
                          " VALUES ('Prova', 'Latticini', '3', 'Burro', 'Kg', %1, %2, 1),"
                          " ('Prova', 'Latticini', '3', 'Burro', 'Kg', %1, %2, 2);\n")
               .arg(Sql(t.quantita), Sql(t.costoTotale));
    // Receipt 90 has exactly one movement here, of product 3. The singular test counts on that: a
    // second movement on document 90 would turn its «1 riga» into a plural.
    sql += QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione) VALUES (7, 'Caseificio Valle');\n"
                          "INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, Anno, Importo, CodFornitore, Cs)"
                          " VALUES (90, 'F1', '2024-03-05', '2024', %1, 7, 'C');\n"
                          "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_DataAcquisto,"
                          " M_Quantita, M_CostoTotale, M_CostoUnitario, M_Qta_Usata, M_CarScar) VALUES"
                          " (3, 90, 7, '2024-03-05', %2, %3, %4, 0, 'C');\n")
               .arg(Sql(t.importoCarico), Sql(t.quantita), Sql(t.costoTotale), Sql(t.costoUnitario));
    // The call with several strings replaces by number, so %8 may stand before %6 in the text. %3
    // is used twice: the cover's price is also stored as its cost. Menu 6 gets the line prices,
    // while menu 5 gets the menu's own figures and the covers.
    sql += QStringLiteral("UPDATE Prodotti SET Prezzo = %1, Id_Tipo = '010' WHERE Id_Prodotto = 3;\n"
                          "UPDATE Menu_Ricette SET Importo = %2 WHERE Id_Menu = 6;\n"
                          "UPDATE Menu SET PrezzoVCop = %3, PrezzoVMenu = %4, DoruVaze = %5, CostoCoperto = %3,"
                          " CostoMenu = %4, Coperti = %8 WHERE Id_Menu = 5;\n"
                          "UPDATE Ricette SET CostoPorzione = %6, PrezzoVPorzione = %7 WHERE Id_Ricetta = 10;\n")
               .arg(Sql(t.prezzoProdotto), Sql(t.prezzoRiga), Sql(t.prezzoCoperto), Sql(t.prezzoMenu),
                    Sql(t.doruVaze), Sql(t.costoPorzione), Sql(t.prezzoPorzione), Sql(t.copertiMenu));
    // The quote points to menu 5, whose covers were set to their ceiling above. That link gives
    // the quote's total its two factors, covers and price per cover.
    sql += QStringLiteral("INSERT INTO Preventivi (Id_Preventivo, Descrizione, AliquotaIva, CostoCoperto, DataPrev,"
                          " Accettazione, Id_Menu) VALUES (30, 'Nozze Rossi', 10, %1, '2024-03-05', -1, 5);\n")
               .arg(Sql(t.prezzoPreventivo));
    // the stock of butter below zero, its minimum at the ceiling; an issue
    // of it; a stock adjustment
    sql += QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza, ext_QuantitaScM)"
                          " VALUES (3, %1, %2);\n"
                          "INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, Anno, Importo, Cs)"
                          " VALUES (91, 'S1', '2024-03-06', '2024', %3, 'S');\n"
                          "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_DataAcquisto, M_Quantita,"
                          " M_CostoTotale, M_CostoUnitario, M_Qta_Usata, M_CarScar)"
                          " VALUES (3, 91, '2024-03-06', %4, %5, %6, 0, 'S');\n"
                          "INSERT INTO Rettifica (Id_Rettifica, NrRettifica, DataRettifica)"
                          " VALUES (8, '8', '2024-03-07');\n"
                          "INSERT INTO RettificaMov (R_Id_Rettifica, R_Id_Prodotto, R_GiacenzaAttuale, R_NuovaGiacenza)"
                          " VALUES (8, 3, %7, %8);\n")
               .arg(Sql(t.giacenza), Sql(t.scortaMinima), Sql(t.importoCarico), Sql(t.quantita), Sql(t.costoTotale),
                    Sql(t.costoUnitario), Sql(t.giacenzaAttuale), Sql(t.nuovaGiacenza));
    // butter bought by the bottle of as much as a bottle holds; the
    // risotto of the banquet for as many covers as a line takes
    sql += QStringLiteral("UPDATE Prodotti SET QtaContenuta = %1, Id_UnitaMisuraAcq = '060' WHERE Id_Prodotto = 3;\n"
                          "UPDATE Menu_Ricette SET Porzioni_Coperti = %2 WHERE Id_Menu = 5 AND Posizione = 4;\n")
               .arg(Sql(t.qtaContenuta), Sql(t.porzioniRiga));
    // a shopping list's line of flour: the kilograms a recipe row holds, at
    // what a price holds
    sql += QStringLiteral("INSERT INTO [x rptSpesamenu] (Id_Prodotto, Id_Menu, DescrizioneT, DescrizioneP, Quantita,"
                          " QuantitaAcq, SiglaUM, Costo) VALUES (1, 5, 'Farine', 'Farina 00', %1, %2, 'Kg', %3);\n")
               .arg(Sql(1000 * t.quantitaRiga), Sql(t.quantitaRiga), Sql(t.prezzoProdotto));
    // Seventeen significant digits bring a double back exactly. The six decimals of Sql would turn
    // a rate below half a millionth into zero, so the low rate cannot go through it.
    sql += QStringLiteral("INSERT INTO \"z Cambi\" (Cod_Valuta_base, Cod_Valuta_cambio, Cambio)"
                          " VALUES ('EUR', 'VND', %1), ('EUR', 'XAU', %2);\n")
               .arg(QString::number(t.cambioAlto, 'g', 17), QString::number(t.cambioBasso, 'g', 17));
    // a recipe of its own for the recipe lists: its figures and a row at
    // their ceilings
    sql += QStringLiteral("UPDATE Ricette SET CostoPorzione = %1, PrezzoVPorzione = %2, CostoKg = %3, PrezzoV = %4,"
                          " PesoPorzione = %5, PesoBanchetto = %6 WHERE Id_Ricetta = 40;\n"
                          "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita)"
                          " VALUES (40, 3, 3, %7);\n")
               .arg(Sql(t.costoPorzione), Sql(t.prezzoPorzione), Sql(t.costoKg), Sql(t.prezzoRicetta),
                    Sql(t.pesoPorzione), Sql(t.pesoBanchetto), Sql(t.quantitaRiga));
    // Each .arg with a single value fills the lowest number still open, so the calls must follow
    // the placeholders: three whole figures for %1 to %3, three strings at once for %4 to %6, then
    // %7 to %9. Moving one call shifts the figures into other columns without any error.
    sql += QStringLiteral("INSERT INTO \"z Gradi di bruciatura prodotti\" (Prodotto, Gradi) VALUES ('Burro', %1);\n"
                          "INSERT INTO \"z Grammature piatti\" (Preparazione, Alimento, Pezzi, Grammi)"
                          " VALUES ('Bollito', 'Manzo', %2, %3);\n"
                          "INSERT INTO \"z Riferimenti cucchiaino\" (Prodotto, Misura, Grammi)"
                          " VALUES ('Sale', 'raso', %4);\n"
                          "INSERT INTO \"z Riferimenti cucchiaio\" (Prodotto, Misura, Grammi)"
                          " VALUES ('Zucchero', 'colmo', %5);\n"
                          "INSERT INTO \"z Riferimenti liquidi\" (Liquido, Misura, Grammi)"
                          " VALUES ('Olio', 'tazza', %6);\n"
                          "INSERT INTO \"z Scheda tecnica cottura\" (Alimento, Metodo, Temperatura, Tempo,"
                          " TemperaturaCuore, Umidita) VALUES ('Arrosto', 'Misto', %7, '2 ore', %8, %9);\n")
               .arg(t.gradi)
               .arg(t.pezzi)
               .arg(t.grammi)
               .arg(Sql(t.cucchiaino), Sql(t.cucchiaio), Sql(t.liquido))
               .arg(t.temperatura)
               .arg(t.temperaturaCuore)
               .arg(t.umidita);
    return sql;
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data. A test with data runs once for each row and builds its own archive each time, so what one
// row updates is set up again for the next.
class TestFigureIntere : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before any data function. The order matters, because the ceilings of the
    // money columns are worked out when a Tetti is built, and the mask must be in place by then.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // the base currency of the printing world (two decimals): a money
        // column's box keeps them
        G().MascheraBase = QStringLiteral(".00");
    }
    void figuresAtTheirCeilingPrintWhole_data();
    void figuresAtTheirCeilingPrintWhole();
    void analysisTurnoverPrintsWhole();
    void countOfOneIsSingular_data();
    void countOfOneIsSingular();
};

void TestFigureIntere::figuresAtTheirCeilingPrintWhole_data()
{
    // The columns, the values streamed into each row and the QFETCH calls must agree in order,
    // name and type. A new column has to be added to every row as well.
    QTest::addColumn<QString>("modello");     // in the program folder, or "archivio/" and the name
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("ricetta");     // a recipe card's recipe, its lines at their ceiling
    QTest::addColumn<QStringList>("figure");  // each found whole

    // This copy only makes the expected texts. The test builds another to store the rows, and the
    // two agree because they come from the same rules.
    const Tetti t;
    const QString intero = QStringLiteral("#,###"), denaro = QStringLiteral("money"),
                  quantita = QStringLiteral("#,##0.000");
    // The limit of 32 lets in all 31 days of March, so the monthly totals cover the whole of what
    // RigheAlTetto stored.
    const QString coperti = QStringLiteral(
        "{SchedaCoperti.Anno} = 2024 and {SchedaCoperti.Mese} = 3 and {SchedaCoperti.Giorno} < 32");
    // Four widths are expected for covers and for takings: one cell, the day's total of seven
    // columns, a column's total of 31 days, and the grand total of 31 * 7 = 217 cells. The last is
    // the widest, and the likeliest to outgrow its box.
    QTest::newRow("covers sheet") << "SchedaCoperti.rpt" << coperti << QString()
                                  << QStringList{Testo(t.coperti, intero), Testo(t.incasso, intero),
                                                 Testo(7 * t.coperti, intero), Testo(7 * t.incasso, intero),
                                                 Testo(kGiorni * t.coperti, intero),
                                                 Testo(kGiorni * t.incasso, intero),
                                                 Testo(kGiorni * 7 * t.coperti, intero),
                                                 Testo(kGiorni * 7 * t.incasso, intero)};
    // Menu 6 is the one whose lines received the price at its ceiling.
    for (const char* menu : {"MenuC.rpt", "MenuMC.rpt"})
        QTest::newRow(menu) << menu << "{Menu.Id_Menu} = 6" << QString()
                            << QStringList{Testo(t.prezzoRiga, denaro)};
    // the grid's columns print as stored: every decimal of the figure
    QTest::newRow("waste and weight loss")
        << "TabInf06.rpt" << QString() << QString()
        << QStringList{Testo(t.scarto, QString()), Testo(t.perdita, QString()), Testo(0.123456789, QString())};
    // The test overwrites the cost of each ingredient line with this same figure, so the expected
    // text does not depend on quantities and product prices.
    const double costoRiga = t.costoPorzione;   // a line costs what a recipe's cost holds
    // The count of three must match the ingredient lines of recipe 10. With a line at 100 the
    // total is 300, and the tenth of it, also expected on the cards with costs, is 30.
    const double costoTotale = 3 * costoRiga;   // three ingredient lines
    // every card prints a line's quantity and the portion's weights
    const QString grammi = QStringLiteral("#,##0");
    // The pattern with ### drops decimals that are zero, where the one with 000 keeps three. The
    // quantity is taken with three decimals, so its last ones are in use.
    const QStringList pesi{Testo(t.quantitaRiga, QStringLiteral("#,##0.###")), Testo(t.pesoPorzione, grammi),
                           Testo(t.pesoBanchetto, grammi)};
    // The fourth value, "10", makes the test prepare the card's rows before it prints. Recipe 10
    // also stands in the formula, and the two must name the same recipe.
    for (const char* scheda : {"Ricetta.rpt", "RicettaC.rpt", "RicettaFC.rpt", "RicettaCE.rpt"})
        QTest::newRow(scheda) << scheda << "{Ricette.Id_Ricetta} = 10" << "10"
                              << pesi + QStringList{Testo(costoRiga, denaro), Testo(costoTotale, denaro),
                                                    Testo(costoTotale / 10, denaro), Testo(t.prezzoPorzione, denaro)};
    // No money is expected on these cards, so only the three shared figures are looked for.
    for (const char* scheda : {"RicettaE.rpt", "RicettaF.rpt", "RicettaFE.rpt", "RicettaS.rpt"})
        QTest::newRow(scheda) << scheda << "{Ricette.Id_Ricetta} = 10" << "10" << pesi;
    // The percentage is looked for on this card alone. It is written to the ingredient lines by
    // the same update that sets the cost and the quantity.
    QTest::newRow("RicettaA5.rpt") << "RicettaA5.rpt" << "{Ricette.Id_Ricetta} = 10" << "10"
                                   << pesi + QStringList{Testo(t.percentualeRiga, QStringLiteral("#,##0.00"))};
    // The date lets in both the receipt of 5 March and the issue of 6 March. They carry the same
    // quantity and total cost, so either can supply the expected text.
    QTest::newRow("warehouse movements")
        << "archivio/ElencoMovMag.rpt" << "{Movimenti.M_DataAcquisto} >= Date (2024,03,01)" << QString()
        << QStringList{Testo(t.quantita, quantita), Testo(t.costoTotale, denaro)};
    // The totals come from the two equal rows of the group: a quantity of 100 would be expected
    // both as 100.000 and as 200.000 in the separators the formatter uses.
    QTest::newRow("statistics") << "archivio/Statistiche.rpt" << QString() << QString()
                                << QStringList{Testo(t.quantita, quantita), Testo(t.costoTotale, denaro),
                                               Testo(t.quantita + t.quantita, quantita),
                                               Testo(t.costoTotale + t.costoTotale, denaro)};
    QTest::newRow("receipt") << "archivio/SchedaCarico.rpt" << "{Carico.Id_Carico} = 90" << QString()
                             << QStringList{Testo(t.quantita, quantita), Testo(t.costoUnitario, denaro),
                                            Testo(t.costoTotale, denaro), Testo(t.importoCarico, denaro)};
    const QString cifre = QStringLiteral("#,##0.00");
    // The quantity is stored with up to three decimals and expected here with two, so the text
    // searched for is what formatValue makes of the shorter pattern. Stock and minimum stock are
    // taken with two from the start.
    QTest::newRow("moved products") << "archivio/ElencoProdMovMag.rpt" << QString() << QString()
                                    << QStringList{Testo(t.costoUnitario, denaro), Testo(t.quantita, cifre),
                                                   Testo(t.giacenza, cifre), Testo(t.scortaMinima, cifre)};
    // The value of the stock is a product of a floor and a ceiling, so it carries a minus sign and
    // about as many digits as its two factors together. It is the widest figure of this print.
    QTest::newRow("products in stock")
        << "archivio/ElencoProdGiacMag.rpt" << "{Prodotti_Ext.ext_Giacenza} <> 0  " << QString()
        << QStringList{Testo(t.giacenza, cifre), Testo(t.scortaMinima, cifre), Testo(t.prezzoProdotto, denaro),
                       Testo(t.giacenza * t.prezzoProdotto, denaro)};
    QTest::newRow("receipts") << "archivio/ElencoCarico.rpt" << "{Carico.CS} = 'C'" << QString()
                              << QStringList{Testo(t.importoCarico, denaro)};
    // The formula keeps the flour alone. Its row names menu 5, and the covers expected here are
    // those set on that menu.
    QTest::newRow("shopping list") << "SpesaMenu.rpt" << "{x rptSpesamenu.Id_Prodotto} = 1" << QString()
                                   << QStringList{Testo(t.quantitaRiga, quantita), Testo(t.prezzoProdotto, denaro),
                                                  Testo(t.copertiMenu, QStringLiteral("#,##0"))};
    QTest::newRow("issues") << "archivio/ElencoScarico.rpt" << "{Carico.CS} = 'S'" << QString()
                            << QStringList{Testo(t.importoCarico, denaro)};
    // Document 91 repeats the figures of receipt 90, so the receipt and the issue are held to the
    // same widths in their separate templates.
    QTest::newRow("issue") << "archivio/SchedaScarico.rpt" << "{Carico.Id_Carico} = 91" << QString()
                           << QStringList{Testo(t.quantita, quantita), Testo(t.costoUnitario, denaro),
                                          Testo(t.costoTotale, denaro), Testo(t.importoCarico, denaro)};
    // The old stock is at its floor and the new one at its ceiling, so the difference adds their
    // sizes: from -500 to 500 it is 1000. No other pair of figures gives a wider one.
    QTest::newRow("adjustments") << "archivio/ElencoRettifiche.rpt" << QString() << QString()
                                 << QStringList{Testo(t.giacenzaAttuale, cifre), Testo(t.nuovaGiacenza, cifre),
                                                Testo(t.nuovaGiacenza - t.giacenzaAttuale, cifre)};
    QTest::newRow("adjustment") << "archivio/SchedaRettifica.rpt" << "{Rettifica.Id_Rettifica} = 8" << QString()
                                << QStringList{Testo(t.giacenzaAttuale, quantita), Testo(t.nuovaGiacenza, quantita)};
    QTest::newRow("products in the archive") << "archivio/ElencoProdArchivio.rpt" << QString() << QString()
                                             << QStringList{Testo(t.prezzoProdotto, denaro),
                                                            Testo(t.qtaContenuta, QStringLiteral("#,##0.###"))};
    // The portions come from the line of menu 5 in position 4, the one RigheAlTetto raises to its
    // ceiling.
    QTest::newRow("menu list") << "archivio/ElencoMenu.rpt" << "{Menu.Id_Menu} = 5" << QString()
                               << QStringList{Testo(t.prezzoCoperto, denaro), Testo(t.prezzoMenu, denaro),
                                              Testo(t.doruVaze, QStringLiteral("#,##0.00")),
                                              Testo(t.porzioniRiga, QStringLiteral("#,##0"))};
    for (const char* menu : {"MenuB.rpt", "MenuMB.rpt"})
        QTest::newRow(menu) << menu << "{Menu.Id_Menu} = 5" << QString()
                            << QStringList{Testo(t.copertiMenu, QString()), Testo(t.prezzoCoperto, cifre)};
    // The covers come from menu 5 and the price from quote 30, which points to it. The total is
    // worked out once, for the quote itself and for both lists of quotes.
    const double totalePreventivo = t.copertiMenu * t.prezzoPreventivo;
    QTest::newRow("quote") << "Preventivo.rpt" << "{Preventivi.Id_Preventivo} = 30" << QString()
                           << QStringList{Testo(t.prezzoPreventivo, cifre), Testo(totalePreventivo, cifre)};
    // The same name exists in the program folder and in the archive's, and each template gets a
    // row of its own. The prefix also keeps the two row names apart.
    for (const char* elenco : {"ElencoPreventivi.rpt", "archivio/ElencoPreventivi.rpt"})
        QTest::newRow(elenco) << elenco << QString() << QString()
                              << QStringList{Testo(t.copertiMenu, QStringLiteral("#,##0")),
                                             Testo(t.prezzoPreventivo, denaro), Testo(totalePreventivo, denaro)};
    QTest::newRow("recipe list") << "archivio/ElencoRicetteS.rpt" << "{Ricette.Id_Ricetta} = 10" << QString()
                                 << QStringList{Testo(t.costoPorzione, denaro), Testo(t.prezzoPorzione, denaro)};
    // Recipe 40 has its weights, costs and ingredient quantity in the stored rows, so no recipe is
    // passed and no card is prepared: the list is printed from the tables directly.
    QTest::newRow("complete recipe list")
        << "archivio/ElencoRicetteC.rpt" << "{Ricette.Id_Ricetta} = 40" << QString()
        << QStringList{Testo(t.costoPorzione, denaro), Testo(t.prezzoPorzione, denaro), Testo(t.costoKg, denaro),
                       Testo(t.quantitaRiga, quantita), Testo(t.pesoPorzione, grammi), Testo(t.pesoBanchetto, grammi)};
    QTest::newRow("recipes found") << "archivio/ElencoRicetteR.rpt" << "{Ricette.Id_Ricetta} = 40" << QString()
                                   << QStringList{Testo(t.costoPorzione, denaro), Testo(t.prezzoRicetta, denaro)};
    // Filtering on 'C' leaves out the issue, though its quantity is the same as the receipt's.
    QTest::newRow("recipes with products in stock")
        << "archivio/ElencoRicetteSC.rpt" << "{Movimenti.M_CarScar} = 'C'" << QString()
        << QStringList{Testo(t.quantita, quantita)};
    // the information tables' grids print their columns as stored
    QTest::newRow("smoke points") << "TabInf01.rpt" << QString() << QString() << QStringList{Testo(t.gradi, QString())};
    QTest::newRow("portions per cover") << "TabInf02.rpt" << QString() << QString()
                                        << QStringList{Testo(t.pezzi, QString()), Testo(t.grammi, QString())};
    QTest::newRow("teaspoon") << "TabInf03.rpt" << QString() << QString()
                              << QStringList{Testo(t.cucchiaino, QString())};
    QTest::newRow("spoon") << "TabInf04.rpt" << QString() << QString() << QStringList{Testo(t.cucchiaio, QString())};
    QTest::newRow("liquids") << "TabInf05.rpt" << QString() << QString() << QStringList{Testo(t.liquido, QString())};
    // The two rates test opposite shapes: many digits before the point, and a fraction with many
    // zeros after it.
    QTest::newRow("exchange rates") << "TabInf09.rpt" << QString() << QString()
                                    << QStringList{Testo(t.cambioAlto, QString()), Testo(t.cambioBasso, QString())};
    QTest::newRow("cooking sheet") << "TabInf07.rpt" << QString() << QString()
                                   << QStringList{Testo(t.temperatura, QString()), Testo(t.temperaturaCuore, QString()),
                                                  Testo(t.umidita, QString())};
}

void TestFigureIntere::figuresAtTheirCeilingPrintWhole()
{
    // The names are looked up as text when the test runs, so a misspelt one fails the row, not the
    // build.
    QFETCH(QString, modello);
    QFETCH(QString, formula);
    QFETCH(QString, ricetta);
    QFETCH(QStringList, figure);
    const Tetti t;
    // The rows go in as the archive is built, so they are there before a recipe card is prepared
    // or a report is printed.
    ArchivioSchede a(RigheAlTetto(t));
    // A bare name belongs to the program folder. The prefix "archivio/" is nine characters long
    // and mid(9) cuts it, so "archivio/Statistiche.rpt" becomes "Statistiche.rpt" in the archive's
    // folder.
    QString percorso = G().PercorsoProgramma + modello;
    if (modello.startsWith(QLatin1String("archivio/")))
        percorso = G().Impostazioni.PercorsoArchivi + modello.mid(9);
    // The preparation of a card runs inside the same callback as the print, in a fixed order: fill
    // the rows, raise them to their ceilings, print. Updating before PreparaSchedaRicetta would
    // leave its own figures in the work table.
    const QStringList pagine = StampaSuPdf(a, [&] {
        if (!ricetta.isEmpty()) {
            PreparaSchedaRicetta(ricetta);
            // every ingredient line (eight blanks before its name) at the ceiling
            G().DB.Execute(QStringLiteral("UPDATE [x rptIngredienti] SET Costo = %1, Quantita = %2, Percentuale = %3"
                                          " WHERE Testo LIKE '        *'")
                               .arg(Sql(t.costoPorzione), Sql(t.quantitaRiga), Sql(t.percentualeRiga)),
                           dao::dbFailOnError);
            // and the recipe's weights, which the card reads as stored
            G().DB.Execute(QStringLiteral("UPDATE Ricette SET PesoPorzione = %1, PesoBanchetto = %2"
                                          " WHERE Id_Ricetta = %3")
                               .arg(Sql(t.pesoPorzione), Sql(t.pesoBanchetto), ricetta),
                           dao::dbFailOnError);
        }
        // Last in the callback, since the report must read the rows as the updates above left
        // them.
        StampaReport(percorso, QStringLiteral("Prova"), formula);
    });
    QVERIFY(a.boxes.isEmpty());
    // Without this check an empty result would fail on the first figure, as if it had been cut,
    // when nothing was printed at all.
    QVERIFY(!pagine.isEmpty());
    // The line break between pages keeps a figure that ends one page from joining the digits that
    // open the next, which the search would take for a single longer number.
    const QString testo = pagine.join(QLatin1Char('\n'));
    // The figure is escaped because its points would otherwise match any character. The test on
    // both sides refuses longer numbers: 999,00 is not found inside 1.999,00, nor inside -999,00
    // or 999,005. One whole occurrence in the text is enough.
    for (const QString& f : figure) {
        // whole: neither cut nor run into what stands beside it, nor the
        // digits of a figure below zero
        const QRegularExpression intera(QStringLiteral("(?<![\\d.,-])") + QRegularExpression::escape(f)
                                        + QStringLiteral("(?![\\d.,])"));
        QVERIFY2(intera.match(testo).hasMatch(), qPrintable(f + QStringLiteral(" in:\n") + testo));
    }
}

// A cost analysis of no costs with its turnover at the ceiling: the
// turnover and the profit, the same figure, each printed whole.
void TestFigureIntere::analysisTurnoverPrintsWhole()
{
    // The turnover is taken with two decimals, the number the search pattern below prints.
    const double fatturato = AlTetto("AnalisiCosti", "Fatturato", 2);
    ArchivioSchede a;
    analysis::FoglioAnalisi foglio;
    // The number 1 has to be the same here, in SalvaReport and in the report's formula, or the
    // print selects no rows of this analysis.
    foglio.Azzera(1);
    analysis::TestiReport testi;
    testi.descrizione = QStringLiteral("Banchetti 2024");
    // The turnover goes in as text, and the same string is handed to the sheet and to the report
    // rows, so both start from one figure.
    testi.fatturato = analysis::TestoFatturato(fatturato);
    // The sheet must have the turnover before RigheReport reads it on the next line; otherwise the
    // profit would come from a sheet that knows no turnover.
    foglio.AggiornaAnalisi(testi.fatturato);
    // The report reads its rows from the archive, so they have to be saved before the print
    // starts.
    analysis::ArchivioAnalisi(G().WS, G().DB).SalvaReport(1, analysis::RigheReport(foglio, testi));
    const QString testo = StampaSuPdf(a, [&] {
                              StampaReport(G().PercorsoProgramma + QStringLiteral("AnalisiCosti.rpt"),
                                           QStringLiteral("Prova"), QStringLiteral("{x rptAnalisiCosti.Progr} = 1"));
                          }).join(QLatin1Char('\n'));
    QVERIFY(a.boxes.isEmpty());
    const QRegularExpression intera(QStringLiteral("(?<![\\d.,-])")
                                    + QRegularExpression::escape(Testo(fatturato, QStringLiteral("#,##0.00")))
                                    + QStringLiteral("(?![\\d.,])"));
    // With no costs, turnover less costs is the turnover again, so the text must hold the figure
    // twice. A single match would mean that one of the two was cut or missing; a third would be a
    // figure not foreseen here.
    QVERIFY2(testo.count(intera) == 2, qPrintable(testo));
}

void TestFigureIntere::countOfOneIsSingular_data()
{
    // These rows share the path and formula columns of the other data function. In place of
    // figures they carry the phrase to find and the one to refuse.
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("righe");      // the fixture's own rows: one of each counted
    QTest::addColumn<QString>("uno");        // the count of one
    QTest::addColumn<QString>("plurale");    // what it must not say
    // Product 3 is chosen by the formula, which leaves out the flour of RigheAlTetto. The added
    // row is then the only one counted.
    QTest::newRow("shopping list") << "SpesaMenu.rpt" << "{x rptSpesamenu.Id_Prodotto} = 3"
                                   << "INSERT INTO [x rptSpesamenu] (Id_Prodotto, Id_Menu, DescrizioneT, DescrizioneP,"
                                      " Quantita, QuantitaAcq, SiglaUM, Costo) VALUES (3, 5, 'Latticini', 'Burro', 1,"
                                      " 1, 'Kg', 8)"
                                   << "1 prodotto" << "1 prodotti";
    // No rows are added: receipt 90 already has a single movement.
    QTest::newRow("receipt") << "archivio/SchedaCarico.rpt" << "{Carico.Id_Carico} = 90" << QString() << "1 riga"
                             << "1 righe";
    // The singular is sought with its brackets, while the plural is given without, so it is caught
    // wherever it stands.
    QTest::newRow("receipts") << "archivio/ElencoCarico.rpt" << "{Carico.CS} = 'C'" << QString()
                              << "(1 documento)" << "1 documenti";
    // Two statements need a semicolon between them; the last goes without, since the test adds it.
    // Adjustment 4 has one product row, as has adjustment 8 of RigheAlTetto.
    QTest::newRow("adjustments")
        << "archivio/ElencoRettifiche.rpt" << QString()
        << "INSERT INTO Rettifica (Id_Rettifica, DataRettifica) VALUES (4, '2024-03-06');"
           " INSERT INTO RettificaMov (R_Id_Rettifica, R_Id_Prodotto, R_GiacenzaAttuale, R_NuovaGiacenza)"
           " VALUES (4, 3, 2, 1)"
        << "1 prodotto rettificato" << "1 prodotti";
}

// A count of one reads as one: «1 prodotto», not «1 prodotti».
void TestFigureIntere::countOfOneIsSingular()
{
    QFETCH(QString, modello);
    QFETCH(QString, formula);
    QFETCH(QString, righe);
    QFETCH(QString, uno);
    QFETCH(QString, plurale);
    // The row's own statements come after the common ones, so they may name what those insert, but
    // must not reuse their keys. The ending is added only when there is something to end.
    ArchivioSchede a(RigheAlTetto(Tetti()) + (righe.isEmpty() ? QString() : righe + QStringLiteral(";\n")));
    QString percorso = G().PercorsoProgramma + modello;
    if (modello.startsWith(QLatin1String("archivio/")))
        percorso = G().Impostazioni.PercorsoArchivi + modello.mid(9);
    const QString testo =
        StampaSuPdf(a, [&] { StampaReport(percorso, QStringLiteral("Prova"), formula); }).join(QLatin1Char('\n'));
    QVERIFY(a.boxes.isEmpty());
    // This is a plain search for a piece of text, so a count of 11 or 21 also contains the «1
    // prodotti» refused below. The rows must keep such counts out of the print.
    QVERIFY2(testo.contains(uno), qPrintable(testo));
    // Finding the singular once does not rule out the plural elsewhere on the page, so both checks
    // are needed.
    QVERIFY2(!testo.contains(plurale), qPrintable(testo));
}

// Supplies main() and runs the slots of the class. Since Q_OBJECT stands in a .cpp file, the
// generated .moc must be included after the class, or its meta-object code is not built.
QTEST_MAIN(TestFigureIntere)
#include "tst_figureintere.moc"
