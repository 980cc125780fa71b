// The open menu in memory: line records with their defaults, the swap that
// removes a record, the fields other windows read, the group list, the
// duplicate guard and the code of a new group.

#include "menus/ModelloMenu.h"

#include <QTest>

using namespace menus;

namespace {

// A record added with the loading's arguments: every value as stored text.
NuovaRiga Stored(const QString& porz, const QString& gram, const QString& perc, const QString& fina,
                 const QString& tipo = QStringLiteral("R"))
{
    NuovaRiga r;
    r.descrizione = QStringLiteral("Riga");
    // The kind is half of a line's identity: the keys used further down are this letter followed
    // by the code, as in R12 or PB.
    r.tipo = tipo;
    r.porzioni = porz;
    // The same text goes into both fields, so aggiunta can check Porzioni and CopertiSpesa against
    // one column and getInfo expects 20 under PORZ and C_P alike.
    r.copertiSpesa = porz;
    r.grammatura = gram;
    r.perc = perc;
    r.finale = fina;
    return r;
}

} // namespace

// Each test builds its own RigheMenu or ModelloMenu, so no test depends on what another left
// behind. A slot ending in _data feeds the rows to the slot of the same name without the suffix.
class TestModelloMenu : public QObject {
    Q_OBJECT
private slots:
    void aggiunta_data();
    void aggiunta();
    void rimozioneScambia_data();
    void rimozioneScambia();
    void getInfo();
    void rinomina();
    void listaGruppi_data();
    void listaGruppi();
    void esisteCodice();
    void nuovoCodiceGruppo_data();
    void nuovoCodiceGruppo();
    void controlloInsRicette_data();
    void controlloInsRicette();
};

void TestModelloMenu::aggiunta_data()
{
    QTest::addColumn<bool>("caricata");         // loading passes every value; the pick list leaves the figures out
    QTest::addColumn<QString>("porz");
    QTest::addColumn<QString>("gram");
    QTest::addColumn<QString>("perc");
    QTest::addColumn<QString>("fina");
    QTest::addColumn<QString>("coperti");       // the covers box
    QTest::addColumn<int>("grammaturaMenu");
    QTest::addColumn<int>("porzioni");
    QTest::addColumn<int>("grammatura");
    QTest::addColumn<double>("percAttesa");
    QTest::addColumn<double>("finale");

    // The record's own 12 portions and grammage 1 win over the menu's 40 covers and grammage 2. In
    // the price the point groups thousands and the comma marks decimals: 1.234,50 is 1234.5.
    QTest::newRow("stored line") << true << "12" << "1" << "27,5" << "1.234,50" << "40" << 2 << 12 << 1 << 27.5 << 1234.5;
    QTest::newRow("stored empty perc counts 0") << true << "3" << "2" << "" << "" << "40" << 1 << 3 << 2 << 0.0 << 0.0;
    // Portions are read differently from the figures: 12,7 stops at the comma and gives 12, it is
    // not rounded to 13, while a food cost of 27,5 keeps its half.
    QTest::newRow("stored portions read up to the comma") << true << "12,7" << "2" << "0" << "0" << "" << 0 << 12 << 2 << 0.0 << 0.0;
    // Here the point does count as a decimal mark: 2.5 lies midway between 2 and 3 and goes to 2,
    // the even one.
    QTest::newRow("half goes to the even neighbour") << true << "2.5" << "2" << "0" << "0" << "" << 0 << 2 << 2 << 0.0 << 0.0;
    // Text that doesn't start as a number gives 0 without failing the insertion; x1 is not
    // searched for its digit.
    QTest::newRow("no number price leaves 0") << true << "1" << "2" << "abc" << "x1" << "" << 0 << 1 << 2 << 0.0 << 0.0;
    // With no portions or grammage of its own the line takes the menu's: 25 covers and grammage 2.
    // The 0.0 for the food cost is not compared on picked rows, where aggiunta expects 30 instead.
    QTest::newRow("picked: covers and grammage of the menu") << false << "" << "" << "" << "" << "25" << 2 << 25 << 2 << 0.0 << 0.0;
    QTest::newRow("picked: a la carte grammage") << false << "" << "" << "" << "" << "8" << 1 << 8 << 1 << 0.0 << 0.0;
    QTest::newRow("picked: empty covers, no grammage") << false << "" << "" << "" << "" << "" << 0 << 0 << 0 << 0.0 << 0.0;
}

void TestModelloMenu::aggiunta()
{
    QFETCH(bool, caricata);
    QFETCH(QString, porz);
    QFETCH(QString, gram);
    QFETCH(QString, perc);
    QFETCH(QString, fina);
    QFETCH(QString, coperti);
    QFETCH(int, grammaturaMenu);

    RigheMenu righe;
    NuovaRiga valori;
    if (caricata) {
        valori = Stored(porz, gram, perc, fina);
    } else {
        // Portions, covers and grammage stay unset on purpose: that is what makes Aggiungi fall
        // back on the menu's values passed as its last argument.
        valori.descrizione = QStringLiteral("Scelta");
        valori.tipo = QStringLiteral("P");
        valori.perc = QStringLiteral("30");     // the default food cost of the settings
    }
    righe.Aggiungi(QStringLiteral("7"), valori, {coperti, grammaturaMenu});

    // Records count from 1. Slot 0 is a placeholder with an empty code, so one insertion gives an
    // upper bound of 1.
    QCOMPARE(righe.UBound(), 1);
    QVERIFY(righe[0].Codice.isEmpty());
    const RigaMenu& r = righe[1];
    QCOMPARE(r.Codice, QStringLiteral("7"));
    // The casts match the int columns: QTEST compares two values of the same type and does not
    // convert.
    QTEST(int(r.Porzioni), "porzioni");
    QTEST(int(r.CopertiSpesa), "porzioni");
    QTEST(int(r.Grammatura), "grammatura");
    if (caricata) {
        QTEST(r.Perc, "percAttesa");
    } else {
        QCOMPARE(r.Perc, 30.0);
        QCOMPARE(r.Tipo, QStringLiteral("P"));
    }
    QTEST(r.Finale, "finale");
}

void TestModelloMenu::rimozioneScambia_data()
{
    QTest::addColumn<QString>("tolta");
    QTest::addColumn<QStringList>("ordine");
    // C, the last record, moves into slot 1, so the order becomes C, B and not B, C. Any index
    // held across a removal may then point to another line.
    QTest::newRow("first: the last takes its place") << "A" << QStringList{"C", "B"};
    QTest::newRow("middle") << "B" << QStringList{"A", "C"};
    QTest::newRow("last: the array only shrinks") << "C" << QStringList{"A", "B"};
    QTest::newRow("absent: nothing") << "Z" << QStringList{"A", "B", "C"};
}

void TestModelloMenu::rimozioneScambia()
{
    QFETCH(QString, tolta);
    QFETCH(QStringList, ordine);
    // Each code's place in the alphabet gives its figures: A has 1 portion and 10 per cent, B 2
    // and 20, C 3 and 30. Fields mixed up by the swap would show below.
    RigheMenu righe;
    righe.Aggiungi(QStringLiteral("A"), Stored("1", "1", "10", "1", "R"), {});
    righe.Aggiungi(QStringLiteral("B"), Stored("2", "2", "20", "2", "P"), {});
    righe.Aggiungi(QStringLiteral("C"), Stored("3", "1", "30", "3", "P"), {});

    // A, the recipe; B and C, products.
    QCOMPARE(righe.Rimuovi((tolta == QLatin1String("A") ? QStringLiteral("R") : QStringLiteral("P")) + tolta),
             ordine.size() == 2);
    QStringList trovato;
    for (int i = 1; i <= righe.UBound(); ++i)
        trovato << righe[i].Codice;
    QCOMPARE(trovato, ordine);
    // Every record kept all its own fields.
    for (const QString& c : ordine) {
        // For C this gives 3, so its portions must read 3 and its food cost 30 wherever the record
        // now sits.
        const int n = c.at(0).unicode() - 'A' + 1;
        const QString k = (n == 1 ? QStringLiteral("R") : QStringLiteral("P")) + c;
        QCOMPARE(righe.GetInfo(k, QStringLiteral("PORZ")), QString::number(n));
        QCOMPARE(righe.GetInfo(k, QStringLiteral("TIPO")), n == 1 ? QStringLiteral("R") : QStringLiteral("P"));
        QCOMPARE(righe.GetInfo(k, QStringLiteral("PERC")), QString::number(n * 10));
    }
}

void TestModelloMenu::getInfo()
{
    RigheMenu righe;
    righe.Aggiungi(QStringLiteral("12"), Stored("20", "2", "27,5", "17,6", "R"), {});
    const QString c = QStringLiteral("R12");
    QCOMPARE(righe.GetInfo(c, QStringLiteral("PORZ")), QStringLiteral("20"));
    QCOMPARE(righe.GetInfo(c, QStringLiteral("C_P")), QStringLiteral("20"));
    QCOMPARE(righe.GetInfo(c, QStringLiteral("GRAM")), QStringLiteral("2"));
    QCOMPARE(righe.GetInfo(c, QStringLiteral("TIPO")), QStringLiteral("R"));
    // The figures come back as text with a decimal comma, as they were given to the record.
    QCOMPARE(righe.GetInfo(c, QStringLiteral("PERC")), QStringLiteral("27,5"));
    QCOMPARE(righe.GetInfo(c, QStringLiteral("FINA")), QStringLiteral("17,6"));
    // An unknown field name gives an empty string, the same answer as an unknown line, so a caller
    // cannot tell the two apart.
    QCOMPARE(righe.GetInfo(c, QStringLiteral("XYZ")), QString());
    QCOMPARE(righe.GetInfo(QStringLiteral("R13"), QStringLiteral("PORZ")), QString());
    // A line is known by its kind too: product 12 is not recipe 12.
    QCOMPARE(righe.GetInfo(QStringLiteral("P12"), QStringLiteral("PORZ")), QString());
    QCOMPARE(righe.GetInfo(QStringLiteral("12"), QStringLiteral("PORZ")), QString());
    // The placeholder never answers.
    QCOMPARE(righe.GetInfo(QString(), QStringLiteral("PORZ")), QString());
}

void TestModelloMenu::rinomina()
{
    RigheMenu righe;
    righe.Aggiungi(QStringLiteral("4"), Stored("1", "2", "", ""), {});
    QVERIFY(righe.Rinomina(QStringLiteral("R4"), QStringLiteral("Nuovo nome")));
    // Riga gives a pointer to the record; it is followed here because the rename just above has
    // found the same key.
    QCOMPARE(righe.Riga(QStringLiteral("R4"))->Descrizione, QStringLiteral("Nuovo nome"));
    QVERIFY(!righe.Rinomina(QStringLiteral("R5"), QStringLiteral("x")));
    QVERIFY(!righe.Rinomina(QStringLiteral("P4"), QStringLiteral("x")));
    righe.Azzera();
    // Emptying takes the upper bound back to 0, the placeholder's slot.
    QCOMPARE(righe.UBound(), 0);
}

void TestModelloMenu::listaGruppi_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<int>("posizione");
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<int>("posizioneDopo");
    // Positions count from 0, so GN lands between G1 and G2.
    QTest::newRow("insert at 1") << 1 << "GN" << 1 << QStringList{"G1", "GN", "G2", "G3"} << 1;
    QTest::newRow("insert at the count appends") << 1 << "GN" << 3 << QStringList{"G1", "G2", "G3", "GN"} << 3;
    // Position 0 does not insert before G1: it appends, so this call cannot put a group first.
    QTest::newRow("0 appends") << 1 << "GN" << 0 << QStringList{"G1", "G2", "G3", "GN"} << 0;
    // The position stays 9 although GN landed at index 3; after an append it is not the key's
    // index.
    QTest::newRow("past the end appends") << 1 << "GN" << 9 << QStringList{"G1", "G2", "G3", "GN"} << 9;
    QTest::newRow("find present") << 2 << "G2" << -1 << QStringList{"G1", "G2", "G3"} << 1;
    // Absent is reported as 3, one past the last index, and not as -1: compare with the count
    // before using it.
    QTest::newRow("find absent gives the count") << 2 << "GN" << -1 << QStringList{"G1", "G2", "G3"} << 3;
    // Removal goes by position alone; the key is empty here.
    QTest::newRow("remove at 0") << 5 << "" << 0 << QStringList{"G2", "G3"} << 0;
    QTest::newRow("other mode") << 3 << "GN" << 1 << QStringList{"G1", "G2", "G3"} << 1;
}

void TestModelloMenu::listaGruppi()
{
    QFETCH(int, modo);
    QFETCH(QString, chiave);
    QFETCH(int, posizione);
    ModelloMenu m;
    m.lstGruppi = {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")};
    // The position is also an output: in mode 2 the call overwrites the variable with the index
    // found.
    m.AggiornaListaGruppi(chiave, modo, posizione);
    QTEST(m.lstGruppi, "lista");
    QTEST(posizione, "posizioneDopo");
}

void TestModelloMenu::esisteCodice()
{
    ModelloMenu m;
    QVERIFY(!m.EsisteCodice(QStringLiteral("R12"), 1));
    m.lstCodici = {QStringLiteral("R12"), QStringLiteral("R7"), QStringLiteral("R12")};
    QVERIFY(m.EsisteCodice(QStringLiteral("R12"), 1));
    // The comparison is case-sensitive.
    QVERIFY(!m.EsisteCodice(QStringLiteral("r12"), 1));
    QVERIFY(!m.EsisteCodice(QStringLiteral("R12"), 3));
    QVERIFY(!m.EsisteCodice(QStringLiteral("R12"), 2));
    // After the calls in modes 3 and 2, which both answered false, the two R12 entries are gone: a
    // code listed twice does not leave one copy behind.
    QCOMPARE(m.lstCodici, QStringList{QStringLiteral("R7")});
}

void TestModelloMenu::nuovoCodiceGruppo_data()
{
    QTest::addColumn<QStringList>("chiavi");
    QTest::addColumn<QString>("codice");
    QTest::newRow("empty tree") << QStringList{} << "010";
    // The highest number among all keys counts, lines included: R1234 gives 1234 + 10 = 1244, not
    // 030 after G020.
    QTest::newRow("groups and a line") << QStringList{"G010", "G020", "R1234", "R5"} << "1244";
    // The highest, not the last: 150 + 10 = 160.
    QTest::newRow("groups only") << QStringList{"G010", "G150", "G020"} << "160";
    // Gabc doesn't stop the search; 30 + 10 = 40 is padded to three digits. The code comes without
    // the G of the tree's keys.
    QTest::newRow("a key without a number") << QStringList{"Gabc", "G030"} << "040";
}

void TestModelloMenu::nuovoCodiceGruppo()
{
    QFETCH(QStringList, chiavi);
    QTEST(NuovoCodiceGruppo(chiavi), "codice");
}

void TestModelloMenu::controlloInsRicette_data()
{
    QTest::addColumn<bool>("tipo");
    QTest::addColumn<QString>("coperti");
    QTest::addColumn<int>("grammatura");
    QTest::addColumn<bool>("risultato");
    QTest::newRow("all there") << true << "20" << 2 << true;
    // The covers are tested for emptiness without trimming, so a single space passes.
    QTest::newRow("a blank counts as filled") << true << " " << 1 << true;
    QTest::newRow("no type") << false << "20" << 2 << false;
    QTest::newRow("empty covers") << true << "" << 2 << false;
    QTest::newRow("no grammage") << true << "20" << 0 << false;
}

void TestModelloMenu::controlloInsRicette()
{
    QFETCH(bool, tipo);
    QFETCH(QString, coperti);
    QFETCH(int, grammatura);
    QTEST(ControlloInsRicette(tipo, coperti, grammatura), "risultato");
}

// Runs without a GUI application, so what these tests call must not need widgets.
QTEST_GUILESS_MAIN(TestModelloMenu)
#include "tst_modellomenu.moc"
