// The recipe wizard's plain work: the picker's list and lookup, the
// quantity read once and the cells and costs made from it, the row keys,
// the totals, the checks before the save, and the save in one transaction.
#include "recipes/BancoRicette.h"
#include "recipes/SceltaProdotto.h"

#include "costing/NumeroDelRecord.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "services/TestoColonna.h"
#include "wizards/RigheWizard.h"
#include "services/NomiArchivio.h"
#include "wizards/SalvaWizard.h"

#include <QFile>
#include <QTest>

using namespace wizards;

namespace {

// A supplied unit by its code, with its two symbols.
costing::UnitaRiga Unita(const QString& codice)
{
    // Built once, on the first call. A code that is not in the table gives a pair of empty
    // strings, so a mistyped code in a data row yields a unit with blank symbols instead of an
    // error. The first symbol goes with the setting um 1, the second with um 0: «Kg» and «gr» for
    // "010".
    static const QHash<QString, QPair<QString, QString>> sigle{
        {"010", {"Kg", "gr"}}, {"020", {"Lt", "ml"}}, {"040", {"NR", "NR"}}, {"050", {"Conf", "Conf"}},
        {"060", {"Bt", "Bt"}}, {"150", {"Dz", "Dz"}}};
    const auto s = sigle.value(codice);
    return {codice, s.first, s.second};
}

// Products of the lookups: two flours, butter and its clarified kin, a
// cream with an apostrophe, twin salts, a product priced without contents.
struct Dispensa : BancoRicette {
    // Keys of the products as the database gives them, kept so that tests can name a row without
    // searching for it again.
    qint64 farina00 = 0, farinaMais = 0, burro = 0, burroChiarificato = 0, panna = 0, sale1 = 0, sale2 = 0,
           uova = 0, vuoto = 0, fondo = 0;
    // The base class is constructed first, so its database helpers can be used in this body. Each
    // test builds its own Dispensa and therefore depends on no products added by another test.
    Dispensa()
    {
        farina00 = prodotto({{"Descrizione", "Farina 00"}, {"Prezzo", 1.2}});
        // A price of 2.0 for contents of 2.0 makes 1.0 per unit, which is the figure
        // prezzoUnitario expects for this product.
        farinaMais = prodotto({{"Descrizione", "Farina di mais"}, {"Prezzo", 2.0}, {"QtaContenuta", 2.0}});
        burro = prodotto({{"Descrizione", "Burro"}, {"Prezzo", 8.0}});
        burroChiarificato = prodotto({{"Descrizione", "Burro chiarificato"}, {"Prezzo", 12.0}});
        panna = prodotto({{"Descrizione", "Panna d'alpeggio"}, {"Prezzo", 5.0}});
        // The two salts differ only in price, so taking either one silently would change a
        // recipe's cost.
        sale1 = prodotto({{"Descrizione", "Sale"}, {"Prezzo", 0.5}});
        sale2 = prodotto({{"Descrizione", "Sale"}, {"Prezzo", 0.6}});
        // Counted in pieces but weighed through the reference weight: three eggs are 3 × 0.06 =
        // 0.18 kg, the 180 g that calcoli expects.
        uova = prodotto({{"Descrizione", "Uova"}, {"Id_UnitaMisura", "040"}, {"Prezzo", 0.3},
                         {"PesoRiferimento", 0.06}});
        vuoto = prodotto({{"Descrizione", "Zafferano"}, {"Prezzo", 9.0}, {"QtaContenuta", 0.0}});
        // Type 300 is also the type SalvaWizard gives to the product of a base recipe, as
        // salvaRicettaBase checks.
        fondo = prodotto({{"Descrizione", "Fondo bruno"}, {"Id_Tipo", "300"}, {"Prezzo", 3.0}});
    }
};

// The product as the lookup finds it, for building rows.
ProdottoTrovato Trova(const QString& testo, int um = 0)
{
    // An ambiguous name is not handled here: CercaProdotto throws NomeAmbiguo for it, so callers
    // must pass a text that matches a single product.
    const std::optional<ProdottoTrovato> p = CercaProdotto(testo, um);
    // QVERIFY and QFAIL leave the function with a bare return and cannot be used where a value is
    // returned. qFatal ends the whole run instead, so the dereference below is never reached
    // without a product.
    if (!p)
        qFatal("no product for %s", qPrintable(testo));
    return *p;
}

// The quantity is in the unit shown for um: 1500 at um 0 is 1500 g, 1.5 at um 1 is 1.5 kg. The
// same um goes to the lookup and to the row, so that symbol and conversion agree.
void Aggiungi(RigheIngredienti& righe, const QString& testo, double q, int um = 0)
{
    // RigaProdotto receives the list as it stands before the new row, because the row's key has to
    // differ from those already there.
    righe.aggiungi(RigaProdotto(righe, Trova(testo, um), q, um));
}

} // namespace

// Qt Test runs the private slots one by one. A slot with a partner ending in _data runs once for
// each row of that table, and the names and types in QFETCH must match the columns declared there.
// Settings held in G() are shared by the whole process, so a test that depends on one sets it
// itself.
class TestWizardRicetta : public QObject {
    Q_OBJECT
private slots:
    void elenco_data();
    void elenco();
    void ricerca_data();
    void ricerca();
    void prezzoUnitario_data();
    void prezzoUnitario();
    void costoCheNonENumero_data();
    void costoCheNonENumero();
    void quantita_data();
    void quantita();
    void celle_data();
    void celle();
    void chiavi();
    void calcoli_data();
    void calcoli();
    void calcoliSenzaProdotti();
    void calcoliMoltiProdotti_data();
    void calcoliMoltiProdotti();
    void controlli_data();
    void controlli();
    void salvaRigheTitoli();
    void salvaRicettaBase();
    void salvaFoto();
    void salvaFallita();
    void salvaQuantitaRifiutata();
};

void TestWizardRicetta::elenco_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("voci");
    // «Zafferano» also contains an f and must stay out: a single character is compared with the
    // start of the name only, without regard to case.
    QTest::newRow("one character: beginnings") << "f" << QStringList{"Farina 00", "Farina di mais", "Fondo bruno"};
    QTest::newRow("two characters: anywhere") << "ur" << QStringList{"Burro", "Burro chiarificato"};
    // The apostrophe has to reach the search as plain text; taken as an SQL quote it would break
    // the statement.
    QTest::newRow("apostrophe") << "d'a" << QStringList{"Panna d'alpeggio"};
    QTest::newRow("blanks around") << "  mais " << QStringList{"Farina di mais"};
    QTest::newRow("nothing") << "xyz" << QStringList{};
    // Blanks are trimmed away first, and the empty text that remains lists nothing. Without that
    // rule it would match every product.
    QTest::newRow("empty") << "   " << QStringList{};
}

void TestWizardRicetta::elenco()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, voci);
    Dispensa d;
    // The lists are compared element by element, so the order of the names counts as well as their
    // presence.
    QCOMPARE(ElencoProdotti(testo), voci);
}

void TestWizardRicetta::ricerca_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("descrizione");      // "" for none (message 6)
    QTest::addColumn<bool>("omonimi");             // several products of the name: refused naming them
    // «burro» is also a part of «Burro chiarificato». The exact name wins, so the partial match
    // does not make the text ambiguous.
    QTest::newRow("exact over partial") << "burro" << "Burro" << false;
    QTest::newRow("exact, other case") << "FARINA 00" << "Farina 00" << false;
    QTest::newRow("part of one") << "mais" << "Farina di mais" << false;
    // Two partial matches and no exact one give an empty result, not an exception. NomeAmbiguo is
    // for products that share the full name, as the two salts below do.
    QTest::newRow("part of two") << "Farina" << "" << false;
    QTest::newRow("apostrophe") << "d'alp" << "Panna d'alpeggio" << false;
    QTest::newRow("twins") << "Sale" << "" << true;
    QTest::newRow("twins, other case, trailing blank") << "sale " << "" << true;
    QTest::newRow("none") << "Caviale" << "" << false;
    QTest::newRow("a base-recipe product") << "fondo" << "Fondo bruno" << false;
}

void TestWizardRicetta::ricerca()
{
    QFETCH(QString, testo);
    QFETCH(QString, descrizione);
    QFETCH(bool, omonimi);
    Dispensa d;
    // These rows end here, since the lookup further down would throw again and leave the test with
    // an uncaught exception.
    if (omonimi) {
        // none taken by the order of the keys
        QVERIFY_THROWS_EXCEPTION(NomeAmbiguo, CercaProdotto(testo, 0));
        return;
    }
    const std::optional<ProdottoTrovato> p = CercaProdotto(testo, 0);
    // An empty description in the table means that no product may be found, so presence is
    // compared before the name.
    QCOMPARE(p.has_value(), !descrizione.isEmpty());
    if (p)
        QCOMPARE(p->descrizione, descrizione);
}

void TestWizardRicetta::prezzoUnitario_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("um");
    QTest::addColumn<double>("prezzo");
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QString>("unita");
    // The setting changes the symbol only. The unit price stays 8.0 per kilogram in this row and
    // in the next one.
    QTest::newRow("per kilogram, grams shown") << "Burro" << 0 << 8.0 << "gr" << "010";
    QTest::newRow("per kilogram, kilograms shown") << "Burro" << 1 << 8.0 << "Kg" << "010";
    QTest::newRow("through the contents") << "mais" << 0 << 1.0 << "gr" << "010";
    // Contents of 0 price nothing, and do not keep another product's price.
    QTest::newRow("contents of 0") << "Zafferano" << 0 << 0.0 << "gr" << "010";
    // The price stays per piece. Divided by the reference weight it would be 0.3 / 0.06 = 5 per
    // kilogram, which is not what a row counted in pieces needs.
    QTest::newRow("pieces by the reference weight") << "Uova" << 0 << 0.3 << "NR" << "040";
}

void TestWizardRicetta::prezzoUnitario()
{
    QFETCH(QString, testo);
    QFETCH(int, um);
    QFETCH(double, prezzo);
    QFETCH(QString, sigla);
    QFETCH(QString, unita);
    Dispensa d;
    const ProdottoTrovato p = Trova(testo, um);
    // An absolute tolerance also works for the row that expects 0, where a relative comparison of
    // doubles has no margin.
    QVERIFY(qAbs(p.prezzoUnitario - prezzo) < 1e-9);
    QCOMPARE(p.sigla, sigla);
    QCOMPARE(p.unita, unita);
    QVERIFY(!p.id.isEmpty());
}

// A cost column another tool filled with text: the lookup refuses the
// product naming it and the column, instead of pricing its rows at 0.
void TestWizardRicetta::costoCheNonENumero_data()
{
    // The column name is used twice: it is written into the UPDATE and then expected back from the
    // exception.
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("casella");   // as the box names it: the caption on the product's card
    QTest::newRow("price") << "Prezzo" << "Costo";
    QTest::newRow("contained quantity") << "QtaContenuta" << "Quantità contenuta (Kg/Lt)";
    QTest::newRow("reference weight") << "PesoRiferimento" << "Peso di riferimento";
}

void TestWizardRicetta::costoCheNonENumero()
{
    QFETCH(QString, colonna);
    QFETCH(QString, casella);
    Dispensa d;
    // The product starts with a readable price, so a refusal can only come from the one column
    // overwritten below.
    const qint64 pepe = d.prodotto({{"Descrizione", "Pepe nero"}, {"Prezzo", 30.0}});
    // as a spreadsheet import writes it, past the data layer's conversion
    QVERIFY(supporto::EseguiGrezzo(
        d.db(), QStringLiteral("UPDATE Prodotti SET %1 = 'tanto' WHERE Id_Prodotto = %2").arg(colonna).arg(pepe)));
    // Caught by hand because the contents of the exception are checked too, not just its type. If
    // the lookup returns normally, QFAIL ends the test.
    try {
        CercaProdotto(QStringLiteral("pepe"), 0);
        QFAIL("the product was taken");
    } catch (const costing::NumeroNonLeggibile& e) {
        QCOMPARE(e.number(), 13);
        QCOMPARE(e.colonna(), colonna);
        // The text must carry the product's name, its key, the caption of the box and the value
        // found. With these the user can find the card and the field to correct.
        for (const QString& parte : {QStringLiteral("«Pepe nero»"), QString::number(pepe),
                                     QStringLiteral("«%1»").arg(casella), QStringLiteral("«tanto»")})
            QVERIFY2(e.testoBox().contains(parte), qPrintable(e.testoBox()));
    }
}

void TestWizardRicetta::quantita_data()
{
    // A double column cannot hold a missing value, so NaN stands for it here and becomes nullopt
    // in the test.
    QTest::addColumn<double>("figura");      // NaN: the box reads no figure
    QTest::addColumn<QString>("unita");      // the product's unit code
    QTest::addColumn<int>("um");
    QTest::addColumn<double>("numero");     // -1: refused (message 002 Quantità)
    QTest::newRow("grams") << 250.0 << "010" << 0 << 250.0;
    QTest::newRow("kilograms") << 1.5 << "010" << 1 << 1.5;
    QTest::newRow("pieces") << 3.0 << "040" << 0 << 3.0;
    QTest::newRow("pieces, kilograms setting") << 2.0 << "040" << 1 << 2.0;
    // The check is made on what the cell would show, but the figure returned is the one typed. 0.5
    // g rounds to 1 and is accepted as 0.5, while 0.4 g rounds to 0 and is refused below.
    QTest::newRow("half a gram shows 1 g") << 0.5 << "010" << 0 << 0.5;
    QTest::newRow("zero") << 0.0 << "010" << 0 << -1.0;
    QTest::newRow("shows 0 g") << 0.4 << "010" << 0 << -1.0;
    // Kilograms are shown with three decimals, so 0.0004 becomes 0,000 and is refused, although it
    // is greater than zero.
    QTest::newRow("shows 0,000 kg") << 0.0004 << "010" << 1 << -1.0;
    // Pieces are whole numbers in both settings: 0.3 shows as 0 even at um 1, where three decimals
    // would have let it pass.
    QTest::newRow("shows 0 pieces") << 0.3 << "040" << 1 << -1.0;
    QTest::newRow("below nothing") << -2.0 << "010" << 0 << -1.0;
    QTest::newRow("no figure") << qQNaN() << "010" << 0 << -1.0;
    // a bottle is counted in both settings, a thousandth of one at least
    QTest::newRow("a bottle, grams setting") << 1.0 << "060" << 0 << 1.0;
    // At um 0 a gram quantity is rounded to whole units, but a bottle keeps its decimals, so half
    // a bottle remains a valid quantity.
    QTest::newRow("half a bottle, grams setting") << 0.5 << "060" << 0 << 0.5;
    QTest::newRow("shows 0,000 bottles") << 0.0004 << "060" << 0 << -1.0;
}

void TestWizardRicetta::quantita()
{
    QFETCH(double, figura);
    QFETCH(QString, unita);
    QFETCH(int, um);
    QFETCH(double, numero);
    const std::optional<double> q
        = QuantitaRiga(qIsNaN(figura) ? std::nullopt : std::optional<double>(figura), Unita(unita), um);
    // Any negative value in this column only marks a refusal. The valid results in the table are
    // all above zero, so the two cannot be confused.
    if (numero < 0) {
        QVERIFY(!q);
    } else {
        QVERIFY(q);
        QCOMPARE(*q, numero);
    }
}

void TestWizardRicetta::celle_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<QString>("unita");      // the product's unit code
    QTest::addColumn<int>("um");
    QTest::addColumn<QString>("maschera");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<double>("archivio");
    QTest::addColumn<QString>("costo");     // at a unit price of 2
    // The point groups thousands and the comma marks decimals. 1500 g are stored as 1.5 kg and
    // cost 1.5 × 2 = 3. At um 0 the cost of a weighed product has one decimal more than the
    // currency mask, hence 3,000 with «.00».
    QTest::newRow("grams") << 1500.0 << "010" << 0 << ".00" << "1.500" << 1.5 << "3,000";
    // The cell reads 1,500 with a comma, that is one and a half kilograms. It differs from the row
    // above by the separator alone, yet both store 1.5.
    QTest::newRow("kilograms") << 1.5 << "010" << 1 << ".00" << "1,500" << 1.5 << "3,00";
    // Pieces are not divided by 1000: 3 are stored as 3 and cost 3 × 2 = 6. Their cost keeps the
    // extra decimal in both settings.
    QTest::newRow("pieces, grams setting") << 3.0 << "040" << 0 << ".00" << "3" << 3.0 << "6,000";
    QTest::newRow("pieces, kilograms setting") << 3.0 << "040" << 1 << ".00" << "3" << 3.0 << "6,000";
    // With an empty mask the extra decimal is dropped as well, so the cost is 3 and not 3,0.
    QTest::newRow("currency without decimals") << 1500.0 << "010" << 0 << "" << "1.500" << 1.5 << "3";
    QTest::newRow("three-decimal currency, kilograms") << 0.25 << "010" << 1 << ".000" << "0,250" << 0.25 << "0,500";
    // «1» typed for a bottle, a pack, a dozen stores one, in both settings
    QTest::newRow("a bottle, grams setting") << 1.0 << "060" << 0 << ".00" << "1" << 1.0 << "2,00";
    QTest::newRow("a bottle, kilograms setting") << 1.0 << "060" << 1 << ".00" << "1" << 1.0 << "2,00";
    QTest::newRow("a pack, grams setting") << 1.0 << "050" << 0 << ".00" << "1" << 1.0 << "2,00";
    QTest::newRow("a dozen, grams setting") << 1.0 << "150" << 0 << ".00" << "1" << 1.0 << "2,00";
    // Millilitres follow the rule of grams: 750 / 1000 = 0.75 is stored, and the cost is 0.75 × 2
    // = 1.5.
    QTest::newRow("millilitres") << 750.0 << "020" << 0 << ".00" << "750" << 0.75 << "1,500";
}

void TestWizardRicetta::celle()
{
    QFETCH(double, q);
    QFETCH(QString, unita);
    QFETCH(int, um);
    QFETCH(QString, maschera);
    QFETCH(QString, testo);
    QFETCH(double, archivio);
    QFETCH(QString, costo);
    Dispensa d;
    // The currency mask is global and not an argument of RigaProdotto, so it has to be set before
    // the row is made.
    G().MascheraBase = maschera;
    const costing::UnitaRiga u = Unita(unita);
    // Filled by hand instead of being looked up, so that the unit and the price of 2 come from the
    // table and not from a stored product.
    ProdottoTrovato p;
    p.id = QStringLiteral("7");
    p.descrizione = QStringLiteral("Prova");
    p.unita = u.codice;
    p.sigla1 = u.sigla1;
    p.sigla2 = u.sigla2;
    p.sigla = u.sigla(um);
    p.prezzoUnitario = 2;
    RigheIngredienti righe;
    // The list is still empty, which is why the key checked below carries the counter 0001.
    const RigaIngrediente r = RigaProdotto(righe, p, q, um);
    QCOMPARE(r.quantita, testo);
    QCOMPARE(r.sigla, u.sigla(um));
    QCOMPARE(r.costo, costo);
    // The number behind the cell is what the save stores.
    QVERIFY(r.valore);
    QCOMPARE(*r.valore, archivio);
    QVERIFY(r.letta);
    // On a fresh row the remembered text equals the cell.
    QCOMPARE(r.quantitaMostrata, r.quantita);
    // The figure remembered as read is in the stored unit: for 1500 g it is 1.5, while the cell
    // shows 1.500.
    QCOMPARE(r.quantitaLetta.toDouble(), archivio);
    // The key is a four-digit counter followed by «I» and the product's key. The code is the same
    // without the counter, so rows of one product share the code but not the key.
    QCOMPARE(r.chiave, QStringLiteral("0001I7"));
    QCOMPARE(r.codice, QStringLiteral("I7"));
}

// Keys stay unique whatever the moves and the titles.
void TestWizardRicetta::chiavi()
{
    Dispensa d;
    RigheIngredienti righe;
    Aggiungi(righe, "Burro", 100);
    Aggiungi(righe, "Burro", 200);
    QCOMPARE(righe.riga(1).chiave, QStringLiteral("0001I%1").arg(d.burro));
    QCOMPARE(righe.riga(2).chiave, QStringLiteral("0002I%1").arg(d.burro));
    // The last row of the product moves to the top: the next counter is
    // still a free one.
    righe.sposta(2, 1);
    Aggiungi(righe, "Burro", 300);
    // The position of the rows is not checked here, only that no key returns and that each still
    // ends with the product's code.
    QSet<QString> viste;
    for (const RigaIngrediente& r : righe.righe()) {
        QVERIFY2(!viste.contains(r.chiave), qPrintable(r.chiave));
        viste.insert(r.chiave);
        QVERIFY(r.chiave.endsWith(QStringLiteral("I%1").arg(d.burro)));
        QCOMPARE(r.codice, QStringLiteral("I%1").arg(d.burro));
    }
    // Two titles made at one position.
    righe.inserisci(2, RigaTitolo(righe, 2, QStringLiteral("BASE")));
    righe.inserisci(2, RigaTitolo(righe, 2, QStringLiteral("CREMA")));
    // Three product rows and two titles.
    QCOMPARE(righe.conta(), 5);
    QVERIFY(righe.riga(2).chiave.startsWith(u'T'));
    QVERIFY(righe.riga(3).chiave.startsWith(u'T'));
    QVERIFY(righe.riga(2).chiave != righe.riga(3).chiave);
    // A title has no product behind it, so its code is the whole key, while a product row's code
    // leaves the counter out.
    QCOMPARE(righe.riga(2).codice, righe.riga(2).chiave);
    QCOMPARE(righe.riga(3).tag, QStringLiteral("T"));
}

void TestWizardRicetta::calcoli_data()
{
    QTest::addColumn<int>("um");
    QTest::addColumn<QList<double>>("quantita");
    QTest::addColumn<QString>("prodotto");
    QTest::addColumn<QString>("pesoOttenuto");
    QTest::addColumn<QString>("porzioni");
    QTest::addColumn<QString>("porzione");
    QTest::addColumn<QString>("totale");
    const QList<double> terzi{0.333, 0.333, 0.333};
    // 3 × 0.333 = 0.999 kg, shown as 999 g. A portion is 999 / 2 = 499.5, shown as 500: the
    // rounding is done on the result, not on the single rows.
    QTest::newRow("three thirds in kilograms") << 1 << terzi << "Burro" << "" << "2" << "500" << "999";
    // A given final weight replaces the sum for the portion only: 1200 / 2 = 600, while the total
    // remains the 999 g of the ingredients.
    QTest::newRow("final weight given") << 1 << terzi << "Burro" << "1200" << "2" << "600" << "999";
    QTest::newRow("final weight with a thousands point") << 1 << terzi << "Burro" << "1.200" << "2" << "600" << "999";
    QTest::newRow("grams") << 0 << QList<double>{1500, 500} << "Burro" << "" << "4" << "500" << "2.000";
    // Without portions the division is skipped and the portion is 0. The total does not depend on
    // portions and is still shown.
    QTest::newRow("no portions") << 0 << QList<double>{1500} << "Burro" << "" << "" << "0" << "1.500";
    // 3 pieces × 0.06 kg = 180 g, and 180 / 2 = 90 g a portion.
    QTest::newRow("pieces by reference weight") << 0 << QList<double>{3} << "Uova" << "" << "2" << "90" << "180";
}

void TestWizardRicetta::calcoli()
{
    QFETCH(int, um);
    QFETCH(QList<double>, quantita);
    QFETCH(QString, prodotto);
    QFETCH(QString, pesoOttenuto);
    QFETCH(QString, porzioni);
    QFETCH(QString, porzione);
    QFETCH(QString, totale);
    Dispensa d;
    // Calcoli takes no unit argument, so the shared setting is brought in line with the um used to
    // build the rows.
    G().Impostazioni.UM = um;
    RigheIngredienti righe;
    for (double q : quantita)
        Aggiungi(righe, prodotto, q, um);
    // A title ahead of the products must add nothing to the weight and must not stop the sum.
    righe.inserisci(1, RigaTitolo(righe, 1, QStringLiteral("IMPASTO")));
    // the figures as the number boxes read them
    const Totali t = Calcoli(righe, NumeroDigitato(pesoOttenuto), NumeroDigitato(porzioni));
    QVERIFY(t.aggiorna);
    QCOMPARE(t.porzione, porzione);
    QCOMPARE(t.totale, totale);
}

// An empty list shows zeros; titles alone leave the figures as they are.
void TestWizardRicetta::calcoliSenzaProdotti()
{
    Dispensa d;
    RigheIngredienti righe;
    // Portions are given here, so the zeros come from the empty list and not from a missing
    // divisor.
    Totali t = Calcoli(righe, std::nullopt, 2.0);
    QVERIFY(t.aggiorna);
    QCOMPARE(t.porzione, QStringLiteral("0"));
    QCOMPARE(t.totale, QStringLiteral("0"));
    righe.aggiungi(RigaTitolo(righe, 0, QStringLiteral("SALSA")));
    t = Calcoli(righe, std::nullopt, 2.0);
    // Only the flag is checked: when it is false the caller has to leave its figures alone,
    // whatever the other members hold.
    QVERIFY(!t.aggiorna);
}

// More distinct products than one statement binds: every one weighed.
void TestWizardRicetta::calcoliMoltiProdotti_data()
{
    QTest::addColumn<int>("prodotti");
    QTest::newRow("1000") << 1000;
    QTest::newRow("2000") << 2000;
}

void TestWizardRicetta::calcoliMoltiProdotti()
{
    QFETCH(int, prodotti);
    Dispensa d;
    G().Impostazioni.UM = 0;
    RigheIngredienti righe;
    // One transaction holds all the inserts, so that thousands of products are not committed one
    // at a time.
    d.db().workspace().BeginTrans();
    for (int i = 1; i <= prodotti; ++i) {
        // Built from the key just returned, which avoids a lookup by name for every product. The
        // fields set here are the ones the row needs.
        ProdottoTrovato p;
        p.id = QString::number(d.prodotto({{"Descrizione", QStringLiteral("Spezia %1").arg(i)}, {"Prezzo", 1.0}}));
        p.descrizione = QStringLiteral("Spezia %1").arg(i);
        p.sigla = QStringLiteral("gr");
        p.unita = QStringLiteral("010");
        p.prezzoUnitario = 1.0;
        righe.aggiungi(RigaProdotto(righe, p, 10, 0));
    }
    d.db().workspace().CommitTrans();
    // 10 g of each, in 10 portions
    const Totali t = Calcoli(righe, std::nullopt, 10.0);
    QVERIFY(t.aggiorna);
    // Adding 0.01 thousands of times leaves a small error in a double, hence the tolerance. The
    // expected sum is 10 kg for 1000 products and 20 kg for 2000.
    QVERIFY(qAbs(t.totaleKg - prodotti * 0.01) < 1e-9);
    // For 1000 products the total is 10000 g and the portion 1000 g. The expected text goes
    // through the same kind of format, so the thousands separator matches.
    QCOMPARE(t.totale, vb::Format(prodotti * 10.0, QStringLiteral("###,###,##0")));
    QCOMPARE(t.porzione, vb::Format(prodotti * 1.0, QStringLiteral("###,###,##0")));
    QVERIFY(d.boxes.isEmpty());
}

void TestWizardRicetta::controlli_data()
{
    // Each case is a list of name=value changes, separated by semicolons, applied to data that
    // would pass. An accepted case has both texts empty, page -1 and no control. A refused one
    // names the page and the control the wizard should go to.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("rifiuto");   // a figure's box refusal: "957:box" or "964:box:from:to"
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("controllo");
    QTest::newRow("complete") << "" << "" << "" << -1 << "";
    // The message code 002 is followed at once by the label of the missing field, taken from the
    // EtichetteWizard that the test passes in.
    QTest::newRow("no name") << "nome=" << "002Descrizione" << "" << 0 << "txtDescr";
    QTest::newRow("name in use, other case") << "nome=ALFA" << "10" << "" << 0 << "txtDescr";
    // a NUL pasted from another program: the recipe's package would be refused for it
    QTest::newRow("name with a NUL") << QStringLiteral("nome=Be") + QChar(0) + QStringLiteral("ta") << ""
                                     << QStringLiteral("%1:Descrizione").arg(MsgTestoNonAmmesso) << 0 << "txtDescr";
    QTest::newRow("no portions") << "porzioni=" << "002Porzioni" << "" << 0 << "txtNumPorz";
    // A base recipe stores no portions, so the box is not checked: empty here, and 0 further down,
    // both pass.
    QTest::newRow("base recipe without portions") << "base=1;porzioni=" << "" << "" << -1 << "";
    QTest::newRow("base recipe with portions out of range") << "base=1;porzioni=1000" << "" << "" << -1 << "";
    // Giving portata after base has no further effect, since base already sets it to 200. What is
    // missing is the kind, for which 0 means none chosen.
    QTest::newRow("base recipe without kind") << "base=0;portata=200;porzioni=" << "002Base" << "" << 1 << "optBase_1";
    QTest::newRow("no season") << "stagione=" << "002Stagione" << "" << 1 << "cboStagione";
    // a served recipe without portions is what the recipe window refuses
    // to save: a 0 is named as the missing figure it is
    QTest::newRow("portions 0") << "porzioni=0" << "002Porzioni" << "" << 0 << "txtNumPorz";
    QTest::newRow("portions 00") << "porzioni=00" << "002Porzioni" << "" << 0 << "txtNumPorz";
    QTest::newRow("base recipe with portions 0") << "base=1;porzioni=0" << "" << "" << -1 << "";
    // 957 refuses a text that is not written as an accepted number, 964 a number outside its
    // limits. A lenient conversion would read 1e3 as 1000 and let it through.
    QTest::newRow("portions in exponent form") << "porzioni=1e3" << "" << "957:Porzioni" << 0 << "txtNumPorz";
    QTest::newRow("portions with a decimal") << "porzioni=2,5" << "" << "957:Porzioni" << 0 << "txtNumPorz";
    // The limits in the text start from 0, yet a typed 0 gets the missing-figure message of the
    // rows above. Only negative figures and those past the maximum reach this one.
    QTest::newRow("negative portions") << "porzioni=-5" << "" << "964:Porzioni:0:999.999.999" << 0 << "txtNumPorz";
    // a banquet's portions run to the recipe window's largest figure
    QTest::newRow("1200 portions") << "porzioni=1200" << "" << "" << -1 << "";
    QTest::newRow("largest portions") << "porzioni=999999999" << "" << "" << -1 << "";
    QTest::newRow("portions past the largest") << "porzioni=1000000000" << ""
                                               << "964:Porzioni:0:999.999.999" << 0 << "txtNumPorz";
    QTest::newRow("banquet weight no number") << "banchetto=1,2,3" << "" << "957:Banchetto" << 2 << "txt1_5";
    // The banquet weight is dropped when a base recipe is saved, so an unreadable one must not
    // block the save.
    QTest::newRow("banquet weight of a base recipe, not stored") << "base=1;banchetto=1,2,3" << "" << "" << -1 << "";
    QTest::newRow("final weight no number") << "ottenuto=12a" << "" << "957:Ottenuto" << 2 << "txt1_9";
    QTest::newRow("final weight in exponent form") << "ottenuto=1e3" << "" << "957:Ottenuto" << 2 << "txt1_9";
    // A point is accepted as a thousands separator only where it groups three digits: 1.200 is
    // read as 1200, 1.2,5 is not a number.
    QTest::newRow("final weight with a comma and a point") << "ottenuto=1.2,5" << "" << "957:Ottenuto" << 2 << "txt1_9";
    QTest::newRow("final weight out of range") << "ottenuto=1000000000" << "" << "964:Ottenuto:1:999.999.999" << 2
                                              << "txt1_9";
    // a final weight of 0 is no weight: refused, from one gram up; empty
    // is none, and taken
    QTest::newRow("final weight 0") << "ottenuto=0" << "" << "964:Ottenuto:1:999.999.999" << 2 << "txt1_9";
    QTest::newRow("final weight 0,0") << "ottenuto=0,0" << "" << "964:Ottenuto:1:999.999.999" << 2 << "txt1_9";
    QTest::newRow("final weight 00, base recipe") << "base=1;ottenuto=00" << "" << "964:Ottenuto:1:999.999.999" << 2
                                                  << "txt1_9";
    QTest::newRow("final weight below a gram") << "ottenuto=0,5" << "" << "964:Ottenuto:1:999.999.999" << 2
                                               << "txt1_9";
    QTest::newRow("final weight of a gram") << "ottenuto=1" << "" << "" << -1 << "";
    QTest::newRow("final weight empty") << "ottenuto=" << "" << "" << -1 << "";
    // Titles do not count as ingredients, so a list that is not empty can still be refused.
    QTest::newRow("titles only") << "soloTitoli=1" << "8" << "" << 2 << "cboIng";
}

void TestWizardRicetta::controlli()
{
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    QFETCH(QString, rifiuto);
    QFETCH(int, pagina);
    QFETCH(QString, controllo);
    Dispensa d;
    // Takes the name that the case «ALFA» then collides with, so the comparison has to ignore
    // upper and lower case.
    d.ricetta({{"Descrizione", "Alfa"}, {"Porzioni", 2}});
    // These values pass every check once an ingredient is added, so a refusal can only come from
    // the change made by the case.
    DatiWizard w;
    w.descrizione = QStringLiteral("Beta");
    w.porzioni = QStringLiteral("4");
    w.categoria = w.stagione = QStringLiteral("010");
    w.portata = QStringLiteral("020");
    bool soloTitoli = false;
    // Changes are applied from left to right and a later one wins. Empty parts are skipped, so an
    // empty case leaves the data as they are.
    for (const QString& p : caso.split(u';', Qt::SkipEmptyParts)) {
        // The value is everything after the first equals sign. «porzioni=» therefore gives an
        // empty text, which clears the field.
        const QString k = p.section(u'=', 0, 0), v = p.section(u'=', 1);
        if (k == QLatin1String("nome")) w.descrizione = v;
        if (k == QLatin1String("porzioni")) w.porzioni = v;
        if (k == QLatin1String("stagione")) w.stagione = v;
        if (k == QLatin1String("portata")) w.portata = v;
        if (k == QLatin1String("banchetto")) w.pesoBanchetto = v;
        if (k == QLatin1String("ottenuto")) w.pesoOttenuto = v;
        if (k == QLatin1String("soloTitoli")) soloTitoli = true;
        // The course 200 marks a base recipe, and base only chooses its kind, so the two are set
        // together.
        if (k == QLatin1String("base")) {
            w.portata = QStringLiteral("200");
            w.base = v.toInt();
        }
    }
    RigheIngredienti righe;
    // The title is always present, so the case with titles only tests a list without products and
    // not an empty one.
    righe.aggiungi(RigaTitolo(righe, 0, QStringLiteral("SALSA")));
    if (!soloTitoli)
        Aggiungi(righe, "Burro", 100);
    // The labels are assigned by position and must follow the order of the members of
    // EtichetteWizard. Plain words replace the captions, so the table can name the box expected in
    // each message.
    EtichetteWizard e{"Descrizione", "Porzioni", "Categoria", "Portata", "Stagione", "Base", "Banchetto", "Ottenuto"};
    const RifiutoWizard r = ControllaWizard(w, righe, e);
    QCOMPARE(r.ok, messaggio.isEmpty() && rifiuto.isEmpty());
    QCOMPARE(r.messaggio, messaggio);
    QString testo;
    // The first part is the message number; the others fill its placeholders in order.
    // «964:Porzioni:0:999.999.999» gives the name of the box, the lower limit and the upper one.
    if (!rifiuto.isEmpty()) {
        const QStringList parti = rifiuto.split(u':');
        testo = TestoMessaggio(parti.at(0).toInt());
        for (const QString& a : parti.mid(1))
            testo = testo.arg(a);
        // Without this a message number with no text would compare empty with empty below and
        // pass. Finding the label also proves that the placeholder was filled.
        QVERIFY(!testo.isEmpty() && testo.contains(parti.at(1)));
    }
    QCOMPARE(r.testo, testo);
    QCOMPARE(r.pagina, pagina);
    QCOMPARE(r.controllo, controllo);
}

// A served recipe of a title and two lines: the header with costs 0, the
// classification, the lines and the title numbered together, the method,
// an empty photo row, and no product.
void TestWizardRicetta::salvaRigheTitoli()
{
    Dispensa d;
    // Quantities are entered in grams here, to match the um 0 that Aggiungi uses by default.
    G().Impostazioni.UM = 0;
    RigheIngredienti righe;
    righe.aggiungi(RigaTitolo(righe, 0, QStringLiteral("IMPASTO")));
    Aggiungi(righe, "Farina 00", 1500);
    Aggiungi(righe, "Uova", 3);
    DatiWizard w;
    w.descrizione = QStringLiteral("Pasta all'uovo");
    w.porzioni = QStringLiteral("4");
    w.pesoBanchetto = QStringLiteral("120");
    w.pesoOttenuto = QStringLiteral("1.600");
    // Amount used, in grams and with a thousands point like the final weight: 1500 g of flour and
    // 3 × 60 g of eggs make 1680.
    w.qtaImpiegata = QStringLiteral("1.680");
    w.categoria = w.stagione = QStringLiteral("010");
    w.portata = QStringLiteral("040");
    w.esecuzione = QStringLiteral("Impastare.");
    w.chef = QStringLiteral("Chef Prova");
    const EsitoWizard e = SalvaWizard(w, righe);
    QVERIFY(e.salvata);
    QVERIFY(d.boxes.isEmpty());
    const qint64 id = e.id;
    QCOMPARE(d.valore("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?", {id}).toString(), w.descrizione);
    QCOMPARE(d.valore("SELECT Porzioni FROM Ricette WHERE Id_Ricetta = ?", {id}).toDouble(), 4.0);
    QCOMPARE(d.valore("SELECT PesoBanchetto FROM Ricette WHERE Id_Ricetta = ?", {id}).toDouble(), 120.0);
    // The recipe's weights are stored in grams as typed, so 1.600 becomes 1600. The ingredient
    // rows are stored in kilograms, as the 1.5 checked below shows.
    QCOMPARE(d.valore("SELECT PesoOttenuto FROM Ricette WHERE Id_Ricetta = ?", {id}).toDouble(), 1600.0);
    QCOMPARE(d.valore("SELECT QtaImpiegata FROM Ricette WHERE Id_Ricetta = ?", {id}).toDouble(), 1680.0);
    QCOMPARE(d.valore("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?", {id}).toDouble(), 0.0);
    QCOMPARE(d.valore("SELECT Chef FROM Ricette WHERE Id_Ricetta = ?", {id}).toString(), w.chef);
    QCOMPARE(d.valore("SELECT Id_Portata FROM Classificazioni WHERE Id_Ricetta = ?", {id}).toString(),
             QStringLiteral("040"));
    // toString gives an empty text for a null too, so this accepts either form of «no kind».
    QCOMPARE(d.valore("SELECT Base FROM Classificazioni WHERE Id_Ricetta = ?", {id}).toString(), QString());
    // Titles and ingredients are in two tables but share one numbering: the title takes 1, the
    // flour 2 and the eggs 3. Separate counters would lose the order on reading back.
    QCOMPARE(d.valore("SELECT Posizione FROM Ingredienti_T WHERE Id_Ricetta = ?", {id}).toInt(), 1);
    QCOMPARE(d.valore("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ? AND Posizione = 2", {id}).toDouble(), 1.5);
    QCOMPARE(d.valore("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ? AND Posizione = 3", {id}).toDouble(), 3.0);
    QCOMPARE(d.valore("SELECT Id_Prodotto FROM Ingredienti WHERE Id_Ricetta = ? AND Posizione = 3", {id}).toLongLong(),
             d.uova);
    QCOMPARE(d.valore("SELECT Testo FROM Esecuzioni WHERE Id_Ricetta = ?", {id}).toString(), w.esecuzione);
    // no photo chosen: no empty photo row, as the card saves a new recipe
    QCOMPARE(d.conta("SELECT Count(*) FROM Fotografie WHERE Id_Ricetta = ?", {id}), 0);
    QCOMPARE(d.valore("SELECT X100Flag FROM Ricette WHERE Id_Ricetta = ?", {id}).toInt(), 0);
    // toInt turns a null into 0, so the check above would pass for a column left unset. This one
    // requires a real 0.
    QVERIFY(!d.valore("SELECT X100Flag FROM Ricette WHERE Id_Ricetta = ?", {id}).isNull());
    QCOMPARE(d.conta("SELECT Count(*) FROM Prodotti WHERE Id_Base = ?", {QString::number(id)}), 0);
}

// A base recipe: no portions nor banquet weight, its product of type 300
// with the kind's subtype, price 0, its stock row, the name's quote kept.
void TestWizardRicetta::salvaRicettaBase()
{
    Dispensa d;
    RigheIngredienti righe;
    Aggiungi(righe, "Burro", 500);
    DatiWizard w;
    w.descrizione = QStringLiteral("Crema d'uovo");
    // Portions and banquet weight are filled in on purpose: the nulls checked below then prove
    // that the save drops them for a base recipe.
    w.porzioni = QStringLiteral("4");
    w.pesoBanchetto = QStringLiteral("100");
    w.categoria = w.stagione = QStringLiteral("010");
    w.portata = QStringLiteral("200");
    w.base = 2;
    const EsitoWizard e = SalvaWizard(w, righe);
    QVERIFY(e.salvata);
    const QString id = QString::number(e.id);
    QVERIFY(d.valore("SELECT Porzioni FROM Ricette WHERE Id_Ricetta = ?", {e.id}).isNull());
    QVERIFY(d.valore("SELECT PesoBanchetto FROM Ricette WHERE Id_Ricetta = ?", {e.id}).isNull());
    QVERIFY(d.valore("SELECT PesoOttenuto FROM Ricette WHERE Id_Ricetta = ?", {e.id}).isNull());
    QCOMPARE(d.valore("SELECT Base FROM Classificazioni WHERE Id_Ricetta = ?", {e.id}).toString(), QStringLiteral("2"));
    // All the conditions are in one count, so exactly one product must satisfy them together. Kind
    // 2 becomes the subtype 020, and the key of the recipe is bound as text.
    QCOMPARE(d.conta("SELECT Count(*) FROM Prodotti WHERE Id_Base = ? AND Id_Tipo = '300' AND Id_SottoTipo = '020' "
                     "AND Id_UnitaMisura = '010' AND Id_UnitaMisuraAcq = '010' AND Prezzo = 0 AND Descrizione = ?",
                     {id, w.descrizione}),
             1);
    // The inner query gives one key only because the check above has found a single product for
    // this recipe.
    QCOMPARE(d.conta("SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = "
                     "(SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ?)", {id}),
             1);
}

// The photo picked elsewhere is copied into the photo folder, which the row
// names.
void TestWizardRicetta::salvaFoto()
{
    Dispensa d;
    const QString altrove = d.percorso(QStringLiteral("altrove/"));
    QDir().mkpath(altrove);
    QFile f(altrove + QStringLiteral("torta.jpg"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The content is not a real picture. The test looks at the copy and at the row, and never
    // decodes the file.
    f.write("jpg");
    // Closing writes out the buffered bytes before SalvaWizard copies the file.
    f.close();
    RigheIngredienti righe;
    Aggiungi(righe, "Burro", 500);
    DatiWizard w;
    w.descrizione = QStringLiteral("Torta");
    w.porzioni = QStringLiteral("8");
    w.categoria = w.stagione = QStringLiteral("010");
    w.portata = QStringLiteral("150");
    w.percorsoFoto = altrove;
    w.fileFoto = QStringLiteral("torta.jpg");
    const EsitoWizard e = SalvaWizard(w, righe);
    QVERIFY(e.salvata);
    QVERIFY(QFile::exists(d.foto + QStringLiteral("torta.jpg")));
    QCOMPARE(d.valore("SELECT NomeFile FROM Fotografie WHERE Id_Ricetta = ?", {e.id}).toString(),
             QStringLiteral("torta.jpg"));
    // The row holds the folder of the copy and not the one the file was picked from, so the recipe
    // does not depend on the original staying there.
    QCOMPARE(d.valore("SELECT PathFile FROM Fotografie WHERE Id_Ricetta = ?", {e.id}).toString(), d.foto);
}

// A save that fails writes nothing and says so with "#054".
void TestWizardRicetta::salvaFallita()
{
    Dispensa d;
    // Compared with the count after the save, so the test does not rely on the bench starting
    // without recipes.
    const int ricette = d.conta("SELECT Count(*) FROM Ricette");
    RigheIngredienti righe;
    Aggiungi(righe, "Burro", 500);
    DatiWizard w;
    w.descrizione = QStringLiteral("Senza foto");
    w.porzioni = QStringLiteral("2");
    w.categoria = w.stagione = QStringLiteral("010");
    w.portata = QStringLiteral("020");
    w.percorsoFoto = d.percorso(QStringLiteral("altrove/"));
    // The folder is made and only the file is missing, so the failure comes from the photo and not
    // from the path.
    QDir().mkpath(w.percorsoFoto);
    w.fileFoto = QStringLiteral("sparita.jpg");     // the file is not there
    const EsitoWizard e = SalvaWizard(w, righe);
    QVERIFY(!e.salvata);
    QVERIFY(d.boxCon(QStringLiteral("#054")));
    QCOMPARE(d.conta("SELECT Count(*) FROM Ricette"), ricette);
    // Looks for rows whose recipe does not exist. A header undone while its lines remained would
    // leave such rows behind.
    QCOMPARE(d.conta("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta NOT IN (SELECT Id_Ricetta FROM Ricette)"), 0);
    QCOMPARE(d.conta("SELECT Count(*) FROM Classificazioni WHERE Id_Ricetta NOT IN (SELECT Id_Ricetta FROM Ricette)"), 0);
    // The failed save must also close its transaction. Left open, it would take in whatever is
    // written next.
    QCOMPARE(G().WS.TransactionLevel(), 0);
}

// A row whose quantity the rule of its product's row refuses where the
// rows are written (the butter counted in pieces by the time of the save:
// 500 g would be half a piece) stores nothing, and the words name the
// recipe, the product and the figure rather than a failure's number.
void TestWizardRicetta::salvaQuantitaRifiutata()
{
    Dispensa d;
    const int ricette = d.conta("SELECT Count(*) FROM Ricette");
    RigheIngredienti righe;
    // The row is built while butter is still sold by weight: 500 g become a stored quantity of
    // 0.5. It has to come before the update, because the row keeps that figure.
    Aggiungi(righe, "Burro", 500);
    // From here on the product counts in pieces, and the 0.5 in the row means half of one, which
    // only a check against the product as it now stands can notice.
    d.db().Execute(QStringLiteral("UPDATE Prodotti SET Id_UnitaMisura = '040', PesoRiferimento = 0.25 "
                                  "WHERE Id_Prodotto = ?"),
                   {d.burro}, dao::dbFailOnError);
    DatiWizard w;
    w.descrizione = QStringLiteral("Frolla");
    w.porzioni = QStringLiteral("2");
    w.categoria = w.stagione = QStringLiteral("010");
    w.portata = QStringLiteral("020");
    const EsitoWizard e = SalvaWizard(w, righe);
    QVERIFY(!e.salvata);
    // The whole list is compared, so this must be the only box shown: a second one with a general
    // failure would fail the test.
    QCOMPARE(d.testi(), QStringList{QStringLiteral("La ricetta «Frolla»: la quantità di «Burro» è 0,5, ma il prodotto "
                                                   "si conta in pezzi interi. Nulla è stato registrato.")});
    QCOMPARE(d.conta("SELECT Count(*) FROM Ricette"), ricette);
    QCOMPARE(d.conta("SELECT Count(*) FROM Classificazioni WHERE Id_Ricetta NOT IN (SELECT Id_Ricetta FROM Ricette)"), 0);
    QCOMPARE(G().WS.TransactionLevel(), 0);
}

// Supplies main and runs the slots of the class. The include after it is needed because a class
// with Q_OBJECT is declared in this source file and not in a header, so its generated code has to
// be compiled here.
QTEST_MAIN(TestWizardRicetta)
#include "tst_wizardricetta.moc"
