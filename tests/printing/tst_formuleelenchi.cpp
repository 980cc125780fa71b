// The selection formulas of the list print dialogs, character for
// character (the blanks before each AND included), and the list each
// family, list and mode prints.

#include "printing/FormuleElenchi.h"

#include <QTest>

using elenchi::FiltriProdotti;
using elenchi::FiltriSelStampe;

// Runs table-driven checks on the two formula builders and the list lookups of the elenchi
// namespace. Qt Test pairs each check with the function of the same name plus _data, which fills a
// table; the check then runs once per row, fetching its columns by name, so the rows share no
// state. The filter structs travel through those tables as QVariant values, which is why they are
// declared as metatypes here, at global scope and ahead of their use as columns.
Q_DECLARE_METATYPE(FiltriSelStampe)
Q_DECLARE_METATYPE(FiltriProdotti)

class TestFormuleElenchi : public QObject {
    Q_OBJECT
private slots:
    // The pairing rests on the _data suffix alone: rename one function of a pair without the other
    // and the check loses its rows.
    void selStampe_data();
    void selStampe();
    void stampeProd_data();
    void stampeProd();
    void elenchi_data();
    void elenchi();
};

void TestFormuleElenchi::selStampe_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<FiltriSelStampe>("filtri");
    QTest::addColumn<QString>("formula");

    // The two menu types differ on purpose, 020 against 030, so a formula built from the wrong
    // field shows up in the rows that use this filter.
    FiltriSelStampe tutti;
    tutti.categoria = "010";
    tutti.portata = "040";
    tutti.stagione = "002";
    tutti.regione = "008";
    tutti.base = 2;
    tutti.tipoMenu = "020";
    tutti.tipoMenuPrev = "030";
    tutti.dataDa = "01/03/2024";
    tutti.dataA = "31/03/2024";
    tutti.accettato = true;

    // ALTRO stands for an unknown type, which must give an empty formula just as a known type with
    // no filter does.
    for (const char* t : {"RIC", "MENU", "PREV", "ALTRO"})
        QTest::addRow("%s, no filter", t) << t << FiltriSelStampe() << "";

    // Starts from a default filter and lets the row change only what it names, so any extra clause
    // in the result comes from the builder and not from the row.
    auto un = [](auto imposta) { FiltriSelStampe f; imposta(f); return f; };
    QTest::newRow("RIC category") << "RIC" << un([](auto& f) { f.categoria = "010"; })
                                  << "{T_Categorie.Id_Categoria} = '010' ";
    QTest::newRow("RIC course") << "RIC" << un([](auto& f) { f.portata = "040"; }) << "{T_Portate.Id_Portata} = '040' ";
    QTest::newRow("RIC season") << "RIC" << un([](auto& f) { f.stagione = "002"; })
                                << "{T_Stagioni.Id_Stagione} = '002' ";
    QTest::newRow("RIC region") << "RIC" << un([](auto& f) { f.regione = "008"; }) << "{T_Regioni.Id_Regione} = '008' ";
    QTest::newRow("RIC kitchen") << "RIC" << un([](auto& f) { f.base = 1; }) << "{Classificazioni.Base} = '1' ";
    QTest::newRow("RIC pastry") << "RIC" << un([](auto& f) { f.base = 2; }) << "{Classificazioni.Base} = '2' ";
    // Each clause carries its own trailing blank, so the joiner adds just "AND " and the last
    // clause still ends in a blank.
    QTest::newRow("RIC all, the other families' filters unread")
        << "RIC" << tutti
        << "{T_Categorie.Id_Categoria} = '010' AND {T_Portate.Id_Portata} = '040' AND {T_Stagioni.Id_Stagione} = "
           "'002' AND {T_Regioni.Id_Regione} = '008' AND {Classificazioni.Base} = '2' ";
    // The expected 020 comes from tipoMenu; 030 here would mean the PREV field had been read.
    QTest::newRow("MENU type only, recipe filters unread") << "MENU" << tutti << "{T_TipoMenu.Id_TipoMenu} = '020' ";
    QTest::newRow("PREV type") << "PREV" << un([](auto& f) { f.tipoMenuPrev = "030"; })
                               << "{T_TipoMenu.Id_TipoMenu} = '030' ";
    // Dates go in as day/month/year and come out as year,month,day with the zeros kept: 05/03/2024
    // becomes 2024,03,05. This clause has no blank before >= and two at the end, unlike the upper
    // bound in the next row.
    QTest::newRow("PREV from") << "PREV" << un([](auto& f) { f.dataDa = "05/03/2024"; })
                               << "{Preventivi.DataPrev}>= Date (2024,03,05)  ";
    QTest::newRow("PREV to") << "PREV" << un([](auto& f) { f.dataA = "31/12/2024"; })
                             << "{Preventivi.DataPrev} <= Date (2024,12,31) ";
    // A date made only of blanks counts as no date and adds no clause.
    QTest::newRow("PREV blank date box") << "PREV" << un([](auto& f) { f.dataDa = "   "; }) << "";
    QTest::newRow("PREV accepted") << "PREV" << un([](auto& f) { f.accettato = true; })
                                   << "{Preventivi.Accettazione} = True  ";
    // The from clause ends in two blanks, so two stand before the AND that follows it, while the
    // other joins have one.
    QTest::newRow("PREV all, as the example")
        << "PREV" << un([](auto& f) {
               f.tipoMenuPrev = "020";
               f.dataDa = "01/03/2024";
               f.dataA = "31/03/2024";
               f.accettato = true;
           })
        << "{T_TipoMenu.Id_TipoMenu} = '020' AND {Preventivi.DataPrev}>= Date (2024,03,01)  AND "
           "{Preventivi.DataPrev} <= Date (2024,03,31) AND {Preventivi.Accettazione} = True  ";
    // Doubling keeps the quote inside the literal: 0'1 becomes '0''1' instead of ending the string
    // after the 0.
    QTest::newRow("a quote in a code is doubled") << "MENU" << un([](auto& f) { f.tipoMenu = "0'1"; })
                                                  << "{T_TipoMenu.Id_TipoMenu} = '0''1' ";
}

void TestFormuleElenchi::selStampe()
{
    QFETCH(QString, tipo);
    QFETCH(FiltriSelStampe, filtri);
    QFETCH(QString, formula);
    QCOMPARE(elenchi::FormulaSelStampe(tipo, filtri), formula);
}

void TestFormuleElenchi::stampeProd_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<FiltriProdotti>("filtri");
    QTest::addColumn<QString>("formula");

    // The values are positional: type, subtype, expiry date, under-minimum check. The first three
    // are all strings, so swapping them would still compile.
    FiltriProdotti tipo{"030", "", "", false};
    FiltriProdotti tipoSotto{"030", "020", "", false};
    FiltriProdotti tutti{"030", "020", "30/06/2024", true};

    QTest::newRow("A none") << "A" << FiltriProdotti() << "";
    QTest::newRow("A type") << "A" << tipo << "{Prodotti.Id_Tipo} = '030' ";
    QTest::newRow("A subtype alone") << "A" << FiltriProdotti{"", "020", "", false} << "{Prodotti.Id_SottoTipo} = '020' ";
    QTest::newRow("A type and subtype") << "A" << tipoSotto
                                        << "{Prodotti.Id_Tipo} = '030' AND {Prodotti.Id_SottoTipo} = '020' ";
    QTest::newRow("A ignores date and check") << "A" << tutti
                                              << "{Prodotti.Id_Tipo} = '030' AND {Prodotti.Id_SottoTipo} = '020' ";
    // Mode G adds its stock clause even with no filter, so its formula is never empty in these
    // rows; the clause ends in two blanks.
    QTest::newRow("G none: stock always") << "G" << FiltriProdotti() << "{Prodotti_Ext.ext_Giacenza} <> 0  ";
    QTest::newRow("G type") << "G" << tipo << "{Prodotti.Id_Tipo} = '030' AND {Prodotti_Ext.ext_Giacenza} <> 0  ";
    QTest::newRow("G ignores date and check")
        << "G" << tutti << "{Prodotti.Id_Tipo} = '030' AND {Prodotti.Id_SottoTipo} = '020' AND "
                           "{Prodotti_Ext.ext_Giacenza} <> 0  ";
    QTest::newRow("M none") << "M" << FiltriProdotti() << "";
    QTest::newRow("M date") << "M" << FiltriProdotti{"", "", "30/06/2024", false}
                            << "{Movimenti.M_DataScadenza} <= Date (2024,06,30) ";
    // Compares two report fields with a strict less-than, so a product exactly at its minimum is
    // left out.
    QTest::newRow("M under minimum") << "M" << FiltriProdotti{"", "", "", true}
                                     << "{Prodotti_Ext.ext_Giacenza} < {Prodotti_Ext.ext_QuantitaScM} ";
    QTest::newRow("M date and under minimum, as the example")
        << "M" << FiltriProdotti{"", "", "30/06/2024", true}
        << "{Movimenti.M_DataScadenza} <= Date (2024,06,30) AND {Prodotti_Ext.ext_Giacenza} < "
           "{Prodotti_Ext.ext_QuantitaScM} ";
    QTest::newRow("M all") << "M" << tutti
                           << "{Prodotti.Id_Tipo} = '030' AND {Prodotti.Id_SottoTipo} = '020' AND "
                              "{Movimenti.M_DataScadenza} <= Date (2024,06,30) AND {Prodotti_Ext.ext_Giacenza} < "
                              "{Prodotti_Ext.ext_QuantitaScM} ";
    // An unknown mode still applies type and subtype but drops date and check, whereas an unknown
    // type in selStampe gives an empty formula.
    QTest::newRow("other mode: type only") << "X" << tutti
                                           << "{Prodotti.Id_Tipo} = '030' AND {Prodotti.Id_SottoTipo} = '020' ";
}

void TestFormuleElenchi::stampeProd()
{
    QFETCH(QString, modo);
    QFETCH(FiltriProdotti, filtri);
    QFETCH(QString, formula);
    QCOMPARE(elenchi::FormulaStampeProd(modo, filtri), formula);
}

// An empty modello means that no list is expected for the key. The entrata and voce columns count
// only when prodotti is true; elsewhere 0 and "" are fillers.
void TestFormuleElenchi::elenchi_data()
{
    QTest::addColumn<bool>("prodotti");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<int>("entrata");
    QTest::addColumn<QString>("voce");
    QTest::newRow("RICOMP") << false << "RICOMP" << "ElencoRicetteC.rpt" << "Elenco Completo Ricette" << 0 << "";
    QTest::newRow("RICSINT") << false << "RICSINT" << "ElencoRicetteS.rpt" << "Elenco Sintetico Ricette" << 0 << "";
    QTest::newRow("MENU") << false << "MENU" << "ElencoMenu.rpt" << "Elenco Completo Menu" << 0 << "";
    QTest::newRow("PREV") << false << "PREV" << "ElencoPreventivi.rpt" << "Elenco Preventivi" << 0 << "";
    // RIC selects a formula in selStampe but is no list key: the recipe lists go by RICOMP and
    // RICSINT.
    QTest::newRow("other list") << false << "RIC" << "" << "" << 0 << "";
    QTest::newRow("A") << true << "A" << "ElencoProdArchivio.rpt" << "Elenco Prodotti in Archivio" << 404
                       << "Menu_03_01_01";
    QTest::newRow("G") << true << "G" << "ElencoProdGiacMag.rpt" << "Elenco Prodotti Giacenti a Magazzino" << 405
                       << "Menu_03_01_02";
    QTest::newRow("M") << true << "M" << "ElencoProdMovMag.rpt" << "Elenco Prodotti Movimentati a Magazzino" << 406
                       << "Menu_03_01_03";
    // Lower case a must find no list, and the two title lookups must fall back to 0 and an empty
    // string.
    QTest::newRow("mode compared exactly") << true << "a" << "" << "" << 0 << "";
}

void TestFormuleElenchi::elenchi()
{
    QFETCH(bool, prodotti);
    QFETCH(QString, chiave);
    QFETCH(QString, modello);
    QFETCH(QString, titolo);
    QFETCH(int, entrata);
    QFETCH(QString, voce);
    const auto e = prodotti ? elenchi::ElencoStampeProd(chiave) : elenchi::ElencoSelStampe(chiave);
    // A mismatch ends the row here, so the block below reads e only when a list was both found and
    // expected.
    QCOMPARE(bool(e), !modello.isEmpty());
    if (e) {
        QCOMPARE(e->modello, modello);
        QCOMPARE(e->titolo, titolo);
        // Looks for the report in the source tree, so renaming or moving a report file fails this
        // row even if the table is right. The macro must expand to a string literal, as it is
        // joined to the path at compile time.
        QVERIFY(QFileInfo::exists(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive/") + modello));
    }
    if (prodotti) {
        QCOMPARE(elenchi::EntrataTitoloProd(chiave), entrata);
        QCOMPARE(elenchi::VoceProd(chiave), voce);
    }
}

// Supplies a main without an application object, enough for plain string checks; a test needing
// widgets or an event loop would need another macro. The moc include after it is required because
// the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestFormuleElenchi)
#include "tst_formuleelenchi.moc"
