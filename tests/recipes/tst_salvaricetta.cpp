// The recipe save: a load then a save keeps every stored figure; lines and
// titles numbered together; quantities read back from the display; a new
// recipe and a copy; the base-recipe product; the photo copy; and a refused
// or failed save that stores nothing.
#include "BancoRicette.h"

#include "costing/Costi.h"
#include "recipes/ArchivioRicette.h"
#include "services/Funzioni.h"

#include <QFile>
#include <QTest>

#include <functional>

namespace {

// Everything stored of a recipe but its date and its row ids.
QVariantList Tutto(BancoRicette& b, qint64 id)
{
    QVariantList v;
    QStringList colonne;
    // The columns are taken from the table's own definition, so a column added to Ricette later
    // enters the comparison without a change here.
    for (const dao::FieldDef& f : b.db().TableDefs(QStringLiteral("Ricette")).fields)
        if (f.name != QLatin1String("Data"))
            colonne << f.name;
    v << Riga(b, QStringLiteral("SELECT %1 FROM Ricette WHERE Id_Ricetta = ?").arg(colonne.join(u',')), {id});
    v << Riga(b, QStringLiteral("SELECT * FROM Classificazioni WHERE Id_Ricetta = ?"), {id});
    // Ordering by Posizione gives two snapshots the same row order, and leaving the row ids out
    // lets them compare equal even if the rows were written again under new ids.
    v << Riga(b, QStringLiteral("SELECT Id_Prodotto, Posizione, Quantita, Percentuale FROM Ingredienti "
                                "WHERE Id_Ricetta = ? ORDER BY Posizione"), {id});
    v << Riga(b, QStringLiteral("SELECT Posizione, Testo FROM Ingredienti_T WHERE Id_Ricetta = ? ORDER BY Posizione"),
              {id});
    v << Riga(b, QStringLiteral("SELECT Id_Esecuzione, Testo, NoteM FROM Esecuzioni WHERE Id_Ricetta = ?"), {id});
    v << Riga(b, QStringLiteral("SELECT Id_Fotografia, PathFile, NomeFile FROM Fotografie WHERE Id_Ricetta = ?"), {id});
    // Id_Base holds the recipe's number as text, so the id is passed as a string.
    v << Riga(b, QStringLiteral("SELECT * FROM Prodotti WHERE Id_Base = ?"), {QString::number(id)});
    return v;
}

// What a load fills and a save takes back: the sheet with its boxes, and the rows. A test changes
// these two between the calls, as the cook would on the form.
struct Caricata {
    SchedaRicetta s;
    RigheIngredienti righe;
};

// A QVERIFY that fails in here marks the test as failed but returns from this helper alone; the
// test that called it goes on with the next statement.
void Carica(qint64 id, Caricata& c)
{
    QVERIFY(CaricaRicetta(id, c.s, c.righe).trovata);
}

// The file is flushed and closed as f goes out of scope, so its content is on disk when the call
// returns.
void Scrivi(const QString& file, const QByteArray& dati)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

// A file that cannot be opened reads as empty, which then differs from the "nuova" or "vecchia" a
// test expects.
QByteArray Leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A recipe number 57: the counter is moved on by a recipe 56 deleted again.
void Prossimo57(BancoRicette& b)
{
    // Works because the AutoNumber does not give out a deleted number again: after 56 comes 57. It
    // has to run before the test stores a recipe of its own.
    b.inserisci("Ricette", {{"Id_Ricetta", 56}, {"Descrizione", "x"}});
    b.db().Execute(QStringLiteral("DELETE FROM Ricette WHERE Id_Ricetta = 56"), dao::dbFailOnError);
}

} // namespace

class TestSalvaRicetta : public QObject {
    Q_OBJECT
private slots:
    // Loading and saving a recipe untouched changes no stored figure, however
    // many digits the stored numbers carry and however the display rounds.
    void caricaESalvaSenzaModifiche_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("portata");
        QTest::newRow("grammi") << 0 << "040";
        QTest::newRow("chilogrammi") << 1 << "040";
        // Course "200" marks a base recipe: the portions and the portion price are then Null, and
        // a product standing for the recipe is stored beside it.
        QTest::newRow("ricetta base") << 0 << "200";
    }
    void caricaESalvaSenzaModifiche()
    {
        QFETCH(int, um);
        QFETCH(QString, portata);
        BancoRicette b;
        // Set before the load, so that loading and saving work under the same display unit.
        G().Impostazioni.UM = qint16(um);
        const qint64 farina = b.prodotto({{"Descrizione", "Farina"}, {"Prezzo", 0.95}});
        const qint64 uova = b.prodotto({{"Descrizione", "Uova"}, {"Id_UnitaMisura", "040"}, {"Prezzo", 0.3}});
        const bool base = portata == QLatin1String("200");
        // Many of these figures carry more digits than a box would show, as 1.0 / 3.0 * 400 =
        // 133.333... or 0.1 + 0.2. A save that wrote back the rounded text on display would change
        // them, and the snapshots would differ.
        QVariantMap valori{{"Descrizione", "Pasta fresca"}, {"Chef", "Anna"}, {"TempoPreph", 1}, {"TempoPrepm", 20},
                           {"Porzioni", base ? QVariant() : QVariant(6)}, {"PesoBanchetto", 120.0},
                           {"PesoPorzione", 1.0 / 3.0 * 400}, {"PesoOttenuto", 987.654321987},
                           {"QtaImpiegata", 1234.56789}, {"CostoPorzione", 0.1 + 0.2}, {"CostoKg", 2.0 / 3.0},
                           {"CostoBanchetto", 0.123456789012345678}, {"PrezzoVBanchetto", 3.14159265358979},
                           {"Ricarico", 250.0}, {"PrezzoV", 12.345}, {"DoruVaze", 28.0}, {"AliquotaIVA", 10.0},
                           // a base recipe is not served à la carte: no portion price
                           {"PrezzoVPorzione", base ? QVariant() : QVariant(7.777)}, {"KiloCalorie", 301.2}, {"Proteine", 1.0 / 7.0},
                           {"Sale", 0.035}, {"X100KiloCalorie", 123.456}, {"X100Sale", 1.0 / 9.0},
                           {"VinoConsigliato", farina}, {"Inglese", "Fresh pasta"}, {"X100Flag", 0},
                           {"TempCons", 4.5}, {"TempServ", -2.0}};
        QVariantMap classe{{"Id_Portata", portata}, {"Id_Regione", "003"}, {"Base", base ? "2" : "0"},
                           {"Id_Difficolta", "3"}, {"Localita", "Bologna"}};
        // The test on the first letter ticks Gennaio, Giugno and Vegetariano with -1 and leaves
        // the other eleven at 0, so both values have to survive the save.
        for (const char* c : {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto",
                              "Settembre", "Ottobre", "Novembre", "Dicembre", "Territoriale", "Vegetariano"})
            classe.insert(c, c[0] == 'G' || c[0] == 'V' ? -1 : 0);
        const qint64 id = b.ricetta(valori, {}, classe);
        // The title takes position 1 and the ingredients 2 to 4: the two tables share one
        // numbering.
        b.inserisci("Ingredienti_T", {{"Id_Ricetta", id}, {"Posizione", 1}, {"Testo", "Impasto"}});
        // The quantity is stored in kilograms: 0.2345678 is 234.5678 g, with decimals that must
        // come back whatever the row displays.
        b.inserisci("Ingredienti", {{"Id_Ricetta", id}, {"Id_Prodotto", farina}, {"Posizione", 2},
                                    {"Quantita", 0.2345678}, {"Percentuale", 33.333333}});
        // A product counted in pieces, with a Null percentage that must not come back as 0.
        b.inserisci("Ingredienti", {{"Id_Ricetta", id}, {"Id_Prodotto", uova}, {"Posizione", 3},
                                    {"Quantita", 4}, {"Percentuale", QVariant()}});
        // The same flour a second time, with true zeros: the row must stay apart from the first
        // one, and its zeros must not turn into Null.
        b.inserisci("Ingredienti", {{"Id_Ricetta", id}, {"Id_Prodotto", farina}, {"Posizione", 4},
                                    {"Quantita", 0.0}, {"Percentuale", 0.0}});
        // The empty notes here and the empty photo names below are stored as empty texts and have
        // to stay so, neither dropped with their row nor turned into Null.
        b.inserisci("Esecuzioni", {{"Id_Ricetta", id}, {"Testo", "Impastare."}, {"NoteM", ""}});
        b.inserisci("Fotografie", {{"Id_Ricetta", id}, {"PathFile", ""}, {"NomeFile", ""}});
        // The product agrees beforehand with what a save writes to it: its price equals CostoKg,
        // 2.0 / 3.0, and its subtype "020" belongs to base kind 2. Otherwise a correct save would
        // change this row and the snapshots would differ.
        if (base)
            b.inserisci("Prodotti", {{"Descrizione", "Pasta fresca"}, {"Id_Tipo", "300"}, {"Id_SottoTipo", "020"},
                                     {"Id_UnitaMisura", "010"}, {"Id_UnitaMisuraAcq", "010"},
                                     {"Prezzo", 2.0 / 3.0}, {"Id_Base", QString::number(id)}});
        // Taken before the load, so a change made by loading would show up as well.
        const QVariantList prima = Tutto(b, id);

        Caricata c;
        Carica(id, c);
        // The two flags ask for a new recipe and for a copy. With both false the recipe of this id
        // is saved over itself.
        const EsitoSalvataggio e = SalvaRicetta(c.s, c.righe, false, false, id);

        QVERIFY(e.salvata);
        QCOMPARE(e.id, id);
        QVERIFY(!e.portataCambiata);
        QCOMPARE(Tutto(b, id), prima);
        // The bench collects the message boxes in boxes; an empty list means the save neither
        // asked nor warned.
        QVERIFY(b.boxes.isEmpty());
    }

    // Lines and titles are numbered together as they stand in the list; a
    // quantity reads back from what the row shows.
    void righeEPosizioni_data()
    {
        // The display unit, 0 grams or 1 kilograms, concerns products measured by weight ("010");
        // pieces ("040") are stored as they are typed.
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<double>("salvata");

        QTest::newRow("250 grammi") << 0 << "010" << "250" << 0.25;
        // The dot separates thousands: 1.500 is 1500 g, stored as 1.5 kg. Read as a decimal point
        // it would store 0.0015.
        QTest::newRow("1.500 grammi") << 0 << "010" << "1.500" << 1.5;
        // With kilograms on display nothing is divided, and the comma is the decimal sign: 0,25
        // stays 0.25.
        QTest::newRow("0,25 chili") << 1 << "010" << "0,25" << 0.25;
        // Pieces must not be divided by 1000 although grams are on display: 3 stays 3.0.
        QTest::newRow("3 pezzi con i grammi") << 0 << "040" << "3" << 3.0;
        // The trailing blanks in the cell must not keep the number from being read.
        QTest::newRow("3 pezzi con i chili") << 1 << "040" << "3       " << 3.0;
        QTest::newRow("0 g") << 0 << "010" << "0" << 0.0;
        // An empty quantity is stored as 0.0, not as Null.
        QTest::newRow("quantità vuota") << 0 << "010" << "" << 0.0;
    }
    void righeEPosizioni()
    {
        QFETCH(int, um);
        QFETCH(QString, unita);
        QFETCH(QString, testo);
        BancoRicette b;
        G().Impostazioni.UM = qint16(um);
        const qint64 p = b.prodotto({{"Id_UnitaMisura", unita}});
        const qint64 q = b.prodotto();
        // The one stored ingredient, 1.0 of product q, gives the load a real row; it is used again
        // below as the third of five.
        const qint64 id = b.ricetta({{"Porzioni", 2}}, {{q, 1.0}});
        Caricata c;
        Carica(id, c);
        auto titolo = [](const QString& k, const QString& t) {
            RigaIngrediente r;
            r.tag = QStringLiteral("T");
            r.chiave = r.codice = k;
            r.testo = t;
            return r;
        };
        // Builds a row as the list holds it: the key is the counter followed by the code, so
        // product 7 with "0001" gets "0001I7". That is why p can stand in the list twice, under
        // 0001 and 0002. Product q is measured by weight whatever unit the case sets for p.
        auto riga = [&](qint64 prodotto, const QString& chiave, const QString& quantita) {
            RigaIngrediente r;
            r.tag = QStringLiteral("P");
            r.codice = QStringLiteral("I%1").arg(prodotto);
            r.chiave = chiave + r.codice;
            r.unita = prodotto == p ? unita : QStringLiteral("010");
            r.quantita = quantita;
            r.percentuale = QStringLiteral("12,5");
            return r;
        };
        // T, P, P, T, P
        c.righe.imposta({titolo("T001", "Pasta"), riga(p, "0001", testo), c.righe.riga(1), titolo("T004", "Sugo"),
                         riga(p, "0002", testo)});

        QVERIFY(SalvaRicetta(c.s, c.righe, false, false, id).salvata);

        // Riga gives the values of the rows one after the other in one flat list: position and
        // text of the first title, then of the second. The titles stand first and fourth in the
        // list, which leaves 2, 3 and 5 to the ingredients.
        QCOMPARE(Riga(b, "SELECT Posizione, Testo FROM Ingredienti_T WHERE Id_Ricetta = ? ORDER BY Posizione", {id}),
                 (QVariantList{1, "Pasta", 4, "Sugo"}));
        QFETCH(double, salvata);
        // Product q keeps its 1.0 under both display units, since its row goes back as the load
        // built it. Product p is stored twice, at 2 and at 5, each time with the quantity expected
        // for the case.
        QCOMPARE(Riga(b, "SELECT Posizione, Id_Prodotto, Quantita FROM Ingredienti WHERE Id_Ricetta = ? "
                         "ORDER BY Posizione", {id}),
                 (QVariantList{2, p, salvata, 3, q, 1.0, 5, p, salvata}));
        // The percentage is read with the comma as decimal sign too: "12,5" is stored as 12.5.
        QCOMPARE(b.valore("SELECT Percentuale FROM Ingredienti WHERE Id_Ricetta = ? AND Posizione = 2", {id}),
                 QVariant(12.5));
        QVERIFY(b.boxes.isEmpty());
    }

    void nuovaECopia()
    {
        BancoRicette b;
        const qint64 p = b.prodotto();
        const qint64 id = b.ricetta({{"Descrizione", "Crostata"}, {"Porzioni", 8}}, {{p, 0.5}});
        b.inserisci("Esecuzioni", {{"Id_Ricetta", id}, {"Testo", "Cuocere."}});
        Caricata c;
        Carica(id, c);

        // A copy: a recipe of its own named after the copied one, with its
        // own rows; the copied recipe stays as it was.
        const QVariantList originale = Tutto(b, id);
        // The fourth argument asks for a copy, and the id names the recipe copied from. The new
        // recipe's own number comes back in the result.
        EsitoSalvataggio copia = SalvaRicetta(c.s, c.righe, false, true, id);
        QVERIFY(copia.salvata);
        QVERIFY(copia.id != id);
        QCOMPARE(copia.descrizione, QStringLiteral("Copia di Crostata"));
        QCOMPARE(b.valore("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?", {copia.id}).toString(),
                 QStringLiteral("Copia di Crostata"));
        QCOMPARE(b.conta("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ?", {copia.id}), 1);
        QCOMPARE(b.valore("SELECT Testo FROM Esecuzioni WHERE Id_Ricetta = ?", {copia.id}).toString(),
                 QStringLiteral("Cuocere."));
        // Compares everything stored under the first id, so rows moved over to the copy instead of
        // being added for it would be noticed.
        QCOMPARE(Tutto(b, id), originale);
        // A second copy is numbered.
        copia = SalvaRicetta(c.s, c.righe, false, true, id);
        // "Copia di Crostata" is taken by the first copy, so the second one gets " (2)" after the
        // same name.
        QCOMPARE(copia.descrizione, QStringLiteral("Copia di Crostata (2)"));

        // A new recipe gets its AutoNumber, written to every row.
        Caricata n;
        n.s = c.s;
        // The sheet comes from a loaded recipe and still carries letti with it. It is emptied
        // because for a new recipe nothing has been read from the database.
        n.s.letti.clear();
        n.s.txt1[0] = QStringLiteral("Torta nuova");
        n.righe.imposta(c.righe.righe());
        // A new recipe has no number yet, so the id passed is 0 and the one to use afterwards is
        // the one in the result.
        const EsitoSalvataggio nuova = SalvaRicetta(n.s, n.righe, true, false, 0);
        QVERIFY(nuova.salvata);
        // The numbers only grow here, so the recipe just added has the highest one.
        QCOMPARE(b.valore("SELECT Max(Id_Ricetta) FROM Ricette").toLongLong(), nuova.id);
        for (const char* t : {"Classificazioni", "Ingredienti", "Esecuzioni"})
            QCOMPARE(b.conta(QStringLiteral("SELECT Count(*) FROM %1 WHERE Id_Ricetta = ?").arg(t), {nuova.id}), 1);
        // no photo chosen: no photo row
        QCOMPARE(b.conta(QStringLiteral("SELECT Count(*) FROM Fotografie WHERE Id_Ricetta = ?"), {nuova.id}), 0);
        QVERIFY(b.boxes.isEmpty());
    }

    // The method and notes boxes show "\n" alone: what they store keeps the
    // line ends that were stored.
    void testoDaSalvare_data()
    {
        // The three columns are the text in the database, the text in the box when saving, and the
        // text to be stored.
        QTest::addColumn<QString>("memorizzato");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QString>("atteso");
        // When the box differs from the stored text in its line ends alone, nothing was edited,
        // and the stored text goes back as it was.
        QTest::newRow("unchanged CR LF") << "x\r\ny\r\n" << "x\ny\n" << "x\r\ny\r\n";
        QTest::newRow("unchanged LF") << "x\ny" << "x\ny" << "x\ny";
        // A lone CR is shown as "\n" too, so this counts as unchanged and the CR is kept.
        QTest::newRow("unchanged lone CR") << "x\ry" << "x\ny" << "x\ry";
        // Once edited, the text takes on the kind of line end stored before: the stored text uses
        // CR LF, so both "\n" of the box become CR LF, the one before the added z included.
        QTest::newRow("edited CR LF") << "x\r\ny\r\n" << "x\ny\nz" << "x\r\ny\r\nz";
        QTest::newRow("edited LF") << "x\ny" << "x\nz" << "x\nz";
        // With nothing stored there is no kind of line end to follow, and the "\n" of the box is
        // kept.
        QTest::newRow("new text") << "" << "a\nb" << "a\nb";
        // A box emptied by the cook stores an empty text; it is not taken for a box left alone.
        QTest::newRow("emptied") << "x\r\n" << "" << "";
    }
    void testoDaSalvare()
    {
        QFETCH(QString, memorizzato);
        QFETCH(QString, mostrato);
        QFETCH(QString, atteso);
        QCOMPARE(TestoDaSalvare(memorizzato, mostrato), atteso);
    }

    void sceltaPortata()
    {
        BancoRicette b;
        const qint64 p = b.prodotto();
        const qint64 id = b.ricetta({{"Porzioni", 2}}, {{p, 0.5}}, {{"Id_Portata", "020"}});
        Caricata c;
        Carica(id, c);
        // The stored course is "020", so the save must report the change in portataCambiata
        // besides writing it.
        c.s.portata = QStringLiteral("070");
        c.s.regione.clear();
        EsitoSalvataggio e = SalvaRicetta(c.s, c.righe, false, false, id);
        QVERIFY(e.portataCambiata);
        QCOMPARE(b.valore("SELECT Id_Portata FROM Classificazioni WHERE Id_Ricetta = ?", {id}).toString(),
                 QStringLiteral("070"));
        // Saved without a region, it keeps its stored one (Null here).
        QVERIFY(b.valore("SELECT Id_Regione FROM Classificazioni WHERE Id_Ricetta = ?", {id}).isNull());
        // Without a difficulty or a base kind chosen, as read: what was
        // stored (Null here) stays.
        QVERIFY(b.valore("SELECT Id_Difficolta FROM Classificazioni WHERE Id_Ricetta = ?", {id}).isNull());
        // The same holds for the base kind: the sheet shows none chosen, yet the stored Null must
        // not become "0".
        QVERIFY(b.valore("SELECT Base FROM Classificazioni WHERE Id_Ricetta = ?", {id}).isNull());
        // The same sheet is saved again. By now "070" is the stored course, so there is no change
        // left to report.
        e = SalvaRicetta(c.s, c.righe, false, false, id);
        QVERIFY(!e.portataCambiata);
        // Once chosen and then taken off: an empty text, and 0.
        b.db().Execute(QStringLiteral("UPDATE Classificazioni SET Id_Difficolta = '2', Base = '1' WHERE Id_Ricetta = ?"),
                       {id}, dao::dbFailOnError);
        // A fresh load is needed: c was read while both columns were Null, so a 0 in it would
        // count as untouched. In d the same 0 differs from the 2 and the 1 just read.
        Caricata d;
        Carica(id, d);
        d.s.difficolta = 0;
        d.s.base = 0;
        QVERIFY(SalvaRicetta(d.s, d.righe, false, false, id).salvata);
        // The two columns show "none" differently: the difficulty becomes an empty text, the base
        // kind the text "0".
        QCOMPARE(b.valore("SELECT Id_Difficolta FROM Classificazioni WHERE Id_Ricetta = ?", {id}).toString(), QString());
        QCOMPARE(b.valore("SELECT Base FROM Classificazioni WHERE Id_Ricetta = ?", {id}).toString(), QStringLiteral("0"));
    }

    // The product that stands for a base recipe.
    void prodottoBase_data()
    {
        // esistente tells a recipe stored and loaded beforehand from a new one; the two courses
        // are the one it had and the one it is saved with. Course "200" is what makes it a base
        // recipe.
        QTest::addColumn<bool>("esistente");
        QTest::addColumn<QString>("portataPrima");
        QTest::addColumn<QString>("portataDopo");
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("costoKg");
        QTest::addColumn<int>("prodotti");           // products standing for recipe 57 afterwards
        QTest::addColumn<QString>("descrizioneProdotto");
        QTest::addColumn<QString>("sottoTipo");
        QTest::addColumn<double>("prezzo");

        // The base kind picks the product's subtype, 1 for "010" and 2 for "020", and the cost per
        // kilogram becomes its price: "3,5" is stored as 3.5.
        QTest::newRow("nuova: Crema, cucina, 3,5")
            << false << "" << "200" << 1 << "Crema" << "3,5" << 1 << "Crema" << "010" << 3.5;
        // Without a cost per kilogram the product is still added, at price 0.0.
        QTest::newRow("nuova senza costo al kg") << false << "" << "200" << 1 << "Crema" << "" << 1 << "Crema" << "010" << 0.0;
        // The price is read as the box writes it, dot for thousands and comma for decimals:
        // "1.234,56" gives 1234.56.
        QTest::newRow("prezzo con migliaia") << false << "" << "200" << 2 << "Crema" << "1.234,56" << 1 << "Crema"
                                             << "020" << 1234.56;
        // The apostrophe must reach both tables as part of the name and not end a quoted text in a
        // statement.
        QTest::newRow("apostrofo nel nome") << false << "" << "200" << 1 << "Crema d'uovo" << "2" << 1
                                            << "Crema d'uovo" << "010" << 2.0;
        // The product already there is updated: it takes the new name and price, and the count
        // stays at 1 instead of growing to 2.
        QTest::newRow("rinominata") << true << "200" << "200" << 1 << "Crema pasticcera" << "4,25" << 1
                                    << "Crema pasticcera" << "010" << 4.25;
        // The recipe existed under course "020" and had no product, so saving it as a base recipe
        // has to add one, as for a new recipe.
        QTest::newRow("diventata base: prodotto aggiunto") << true << "020" << "200" << 2 << "Crema" << "5" << 1
                                                           << "Crema" << "020" << 5.0;
        // After leaving course "200" the product is neither removed nor updated: it keeps the old
        // name and its price 1.0, although the sheet now says Crema and 9.
        QTest::newRow("non più base: il prodotto resta") << true << "200" << "020" << 0 << "Crema" << "9" << 1
                                                         << "Vecchio nome" << "010" << 1.0;
    }
    void prodottoBase()
    {
        QFETCH(bool, esistente);
        QFETCH(QString, portataPrima);
        QFETCH(QString, portataDopo);
        QFETCH(int, base);
        QFETCH(QString, descrizione);
        QFETCH(QString, costoKg);
        BancoRicette b;
        // Comes before the first recipe of the test, because the queries below look for the
        // product of recipe 57 by that number.
        Prossimo57(b);
        const qint64 p = b.prodotto();
        Caricata c;
        qint64 id = 0;
        if (esistente) {
            id = b.ricetta({{"Descrizione", "Vecchio nome"}, {"Porzioni", portataPrima == "200" ? QVariant() : QVariant(4)}},
                           {{p, 1.0}}, {{"Id_Portata", portataPrima}, {"Base", portataPrima == "200" ? "1" : ""}});
            // Makes sure of the number before a product is tied to "57" by hand just below.
            QCOMPARE(id, qint64(57));
            if (portataPrima == QLatin1String("200")) {
                const qint64 prodotto = b.prodotto({{"Descrizione", "Vecchio nome"}, {"Id_Tipo", "300"},
                                                    {"Id_SottoTipo", "010"}, {"Id_UnitaMisuraAcq", "010"},
                                                    {"Prezzo", 1.0}, {"Id_Base", "57"}});
                // The stock row of the product already there. The last check wants exactly one, so
                // a save that added another for an existing product would fail, as would one that
                // added none for a new product.
                b.inserisci("Prodotti_Ext", {{"ext_Id_Prodotto", prodotto}});
            }
            Carica(id, c);
        } else {
            c.righe.imposta({});
            RigaIngrediente r;
            r.tag = QStringLiteral("P");
            r.codice = QStringLiteral("I%1").arg(p);
            r.chiave = QStringLiteral("0001") + r.codice;
            r.unita = QStringLiteral("010");
            r.quantita = QStringLiteral("100");
            c.righe.aggiungi(r);
            c.s.categoria = c.s.stagione = QStringLiteral("010");
        }
        c.s.txt1[0] = descrizione;
        // A base recipe has no portions. They are cleared after the load because a recipe that
        // started under another course was loaded with 4.
        c.s.txt1[ricetta::Porzioni].clear();
        c.s.portata = portataDopo;
        c.s.base = base;
        // The cost per kilogram stands in a caption, not in a box to type in. The save takes its
        // text as the product's price.
        c.s.lblPnl[ricetta::CostoKg] = costoKg;

        const EsitoSalvataggio e = SalvaRicetta(c.s, c.righe, !esistente, false, id);
        QVERIFY(e.salvata);
        QCOMPARE(e.id, qint64(57));
        QTEST(b.conta("SELECT Count(*) FROM Prodotti WHERE Id_Base = '57'"), "prodotti");
        const QVariantList prodotto = Riga(b, "SELECT Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                              "Id_UnitaMisuraAcq, Prezzo, Id_Prodotto FROM Prodotti WHERE Id_Base = '57'");
        // The query asks for seven columns and Riga puts the rows end to end, so a size of 7 also
        // means a single product; two would give 14.
        QCOMPARE(prodotto.size(), 7);
        QTEST(prodotto[0].toString(), "descrizioneProdotto");
        QCOMPARE(prodotto[1].toString(), QStringLiteral("300"));
        QTEST(prodotto[2].toString(), "sottoTipo");
        QCOMPARE(prodotto[3].toString(), QStringLiteral("010"));
        QCOMPARE(prodotto[4].toString(), QStringLiteral("010"));
        QTEST(prodotto[5].toDouble(), "prezzo");
        // Its stock row, on the product's own id.
        QCOMPARE(b.conta("SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?", {prodotto[6]}), 1);
        QVERIFY(b.boxes.isEmpty());
    }

    // A base recipe's name, typed or left as it was read: a name typed is
    // stored under the names' rule (no blank or tab at either end), by the
    // recipe and by the product standing for it; one read and left alone
    // keeps every character.
    void nomeSottoLaRegola_data()
    {
        QTest::addColumn<QString>("registrato");     // "" a new recipe
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QString>("atteso");
        // Both ends are trimmed, of the tab in front and of the blank behind.
        QTest::newRow("nuova, spazio e tabulazione ai margini") << "" << "\tCrema " << "Crema";
        QTest::newRow("rinominata con spazio in coda") << "Crema" << "Crema pasticcera " << "Crema pasticcera";
        // What was typed equals what was read, so the trailing blank stays: the rule applies to a
        // name that was changed, not to an old one that happens to break it.
        QTest::newRow("letta con spazio in coda, lasciata") << "Crema " << "Crema " << "Crema ";
        // Taking the blank off is a change like any other, so the save must not treat the two
        // names as equal and keep the old one.
        QTest::newRow("letta con spazio in coda, corretta") << "Crema " << "Crema" << "Crema";
    }
    void nomeSottoLaRegola()
    {
        QFETCH(QString, registrato);
        QFETCH(QString, scritto);
        QFETCH(QString, atteso);
        BancoRicette b;
        const qint64 p = b.prodotto();
        Caricata c;
        qint64 id = 0;
        if (!registrato.isEmpty()) {
            id = b.ricetta({{"Descrizione", registrato}}, {{p, 1.0}}, {{"Id_Portata", "200"}, {"Base", "1"}});
            // The product is stored with the same untrimmed name as the recipe, so the case that
            // leaves the name alone can show that both rows keep their blank.
            const qint64 prodotto = b.prodotto({{"Descrizione", registrato}, {"Id_Tipo", "300"}, {"Id_SottoTipo", "010"},
                                                {"Id_UnitaMisuraAcq", "010"}, {"Prezzo", 1.0},
                                                {"Id_Base", QString::number(id)}});
            b.inserisci("Prodotti_Ext", {{"ext_Id_Prodotto", prodotto}});
            Carica(id, c);
            // The load itself must not trim. If it did, a name left alone could not be told from
            // one the cook corrected.
            QCOMPARE(c.s.txt1[0], registrato);
        } else {
            RigaIngrediente r;
            r.tag = QStringLiteral("P");
            r.codice = QStringLiteral("I%1").arg(p);
            r.chiave = QStringLiteral("0001") + r.codice;
            r.unita = QStringLiteral("010");
            r.quantita = QStringLiteral("100");
            c.righe.aggiungi(r);
            c.s.categoria = c.s.stagione = QStringLiteral("010");
            c.s.portata = QStringLiteral("200");
            c.s.base = 1;
        }
        c.s.txt1[0] = scritto;
        const EsitoSalvataggio e = SalvaRicetta(c.s, c.righe, registrato.isEmpty(), false, id);
        QVERIFY(e.salvata);
        // The name handed back is the one stored, already trimmed, so a caller can show it without
        // reading the recipe again.
        QCOMPARE(e.descrizione, atteso);
        QCOMPARE(b.valore("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?", {e.id}).toString(), atteso);
        QCOMPARE(b.valore("SELECT Descrizione FROM Prodotti WHERE Id_Base = ?", {QString::number(e.id)}).toString(),
                 atteso);
    }

    void copiaDiRicettaBase()
    {
        BancoRicette b;
        const qint64 p = b.prodotto();
        const qint64 id = b.ricetta({{"Descrizione", "Fondo bruno"}, {"CostoKg", 3.0}}, {{p, 1.0}},
                                    {{"Id_Portata", "200"}, {"Base", "1"}});
        b.prodotto({{"Descrizione", "Fondo bruno"}, {"Id_Tipo", "300"}, {"Id_Base", QString::number(id)}});
        Caricata c;
        Carica(id, c);
        const EsitoSalvataggio e = SalvaRicetta(c.s, c.righe, false, true, id);
        QVERIFY(e.salvata);
        // The copy of a base recipe gets a product of its own, tied to the new number and named
        // like the copy, not like the original.
        QCOMPARE(b.valore("SELECT Descrizione FROM Prodotti WHERE Id_Base = ?", {QString::number(e.id)}).toString(),
                 QStringLiteral("Copia di Fondo bruno"));
        // The original keeps its product: one added for the copy is right, the old one tied to the
        // copy's number instead would leave 0 here.
        QCOMPARE(b.conta("SELECT Count(*) FROM Prodotti WHERE Id_Base = ?", {QString::number(id)}), 1);
    }

    // A refusal of a unique index: message 10 for the recipe's rows, 20 for
    // its product; nothing of the recipe is stored.
    void rifiutoDiUnIndiceUnico_data()
    {
        // indice is the statement that creates the unique index, voce the number of the message
        // whose text must open the box.
        QTest::addColumn<QString>("indice");
        QTest::addColumn<int>("voce");
        // The recipe's own row is refused, since a recipe called Doppione is there already.
        QTest::newRow("ricetta") << "CREATE UNIQUE INDEX \"Ricette.Prova\" ON Ricette(Descrizione)" << 11;
        // Here the recipe's row is accepted and the refusal comes from its product. What was
        // written for the recipe before that point has to be taken back as well.
        QTest::newRow("prodotto della ricetta base") << "CREATE UNIQUE INDEX \"Prodotti.Prova\" ON Prodotti(Descrizione)" << 22;
    }
    void rifiutoDiUnIndiceUnico()
    {
        QFETCH(QString, indice);
        BancoRicette b;
        // One product and one recipe carry the name, so the same starting data serve both cases,
        // and whichever index is created finds the name once in its table.
        const qint64 p = b.prodotto({{"Descrizione", "Doppione"}});
        b.ricetta({{"Descrizione", "Doppione"}});
        QVERIFY(supporto::EseguiGrezzo(b.db(), indice));
        // Counted after the stored recipe, so the comparison at the end shows whether the refused
        // one left a row.
        const int ricette = b.conta("SELECT Count(*) FROM Ricette");
        Caricata c;
        RigaIngrediente r;
        r.tag = QStringLiteral("P");
        r.codice = QStringLiteral("I%1").arg(p);
        r.chiave = QStringLiteral("0001") + r.codice;
        r.quantita = QStringLiteral("100");
        c.righe.aggiungi(r);
        c.s.txt1[0] = QStringLiteral("Doppione");
        c.s.portata = QStringLiteral("200");
        c.s.base = 1;

        const EsitoSalvataggio e = SalvaRicetta(c.s, c.righe, true, false, 0);

        QVERIFY(!e.salvata);
        QCOMPARE(b.conta("SELECT Count(*) FROM Ricette"), ricette);
        // The recipe stored beforehand has no ingredients, so a row found here could only come
        // from the refused save.
        QCOMPARE(b.conta("SELECT Count(*) FROM Ingredienti"), 0);
        // Type "300" is the one given to products of base recipes; the Doppione product made above
        // does not have it and is not counted.
        QCOMPARE(b.conta("SELECT Count(*) FROM Prodotti WHERE Id_Tipo = '300'"), 0);
        QCOMPARE(b.boxes.size(), 1);
        QFETCH(int, voce);
        QVERIFY(b.boxes[0].testo.startsWith(TestoMessaggio(voce)));
        // The refusal must also close its transaction. One left open would hold later writes until
        // somebody ended it.
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }

    // The costs, prices, markup and food cost handed to the save are held
    // to their boxes' rule by the save itself, whoever worked them out: a
    // price below the cost stores its negative markup and a food cost above
    // 100; a figure beyond the box is refused naming the recipe, the figure
    // and what it comes from, which is handed back for the focus, and
    // nothing is stored. A price worked out beside a markup or food cost as
    // it was read was carried there by the rows' cost: the ingredients are
    // named, not the box beside it; a cost beyond its box is named before
    // the prices it carries.
    void figureDellaRicetta_data()
    {
        // "t<n>=text" a box, "p<n>=text" a caption, "s<Column>=n" stored before the load
        QTest::addColumn<QStringList>("caselle");
        // For a figure carried by the rows the name is "ListView1", the ingredient list, instead
        // of a box.
        QTest::addColumn<QString>("origine");       // the box named for the focus, "" stored
        QTest::addColumn<QString>("figura");        // the column of the figure named
        // In the cases below box 12 is the markup, 13 the price per kilogram, 14 the food cost and
        // 16 the price a portion; caption 6 is the banquet cost and caption 12 the cost a portion.
        // With no origin given, the save must succeed.
        QTest::newRow("a markup of -99,9, a price below the cost") << QStringList{"t12=-99,9"} << "" << "";
        QTest::newRow("a food cost of 36080, a price of a cent") << QStringList{"t14=36080"} << "" << "";
        // The largest figure still accepted; one more, 1000000000, is refused in the cases that
        // follow.
        QTest::newRow("the food cost at the box's largest") << QStringList{"t14=999999999"} << "" << "";
        // The markup is the figure out of range, but the price typed beside it is where it comes
        // from, so box 13 gets the focus while the message names Ricarico.
        QTest::newRow("a markup worked out beyond its box")
            << QStringList{"t12=28490028361,5", "t13=28490028362"} << "txt1_13" << "Ricarico";
        // A markup of -100 already means a price of zero, so -150 cannot belong to a price and is
        // refused, whereas -99,9 above is stored.
        QTest::newRow("a markup below -100") << QStringList{"t12=-150", "t13=0,5"} << "txt1_13" << "Ricarico";
        QTest::newRow("a food cost beyond its box")
            << QStringList{"t14=1000000000", "t16=0,01"} << "txt1_16" << "DoruVaze";
        // The markup differs from the one read, so it counts as typed and is taken as the origin
        // of the price that went too far.
        QTest::newRow("a price per kg beyond its box from a markup typed")
            << QStringList{"t13=1000000000", "t12=50"} << "txt1_12" << "PrezzoV";
        // The same price as in the case before, but box 12 is left as read. The cook did not cause
        // the figure there, so the ingredient list is named.
        QTest::newRow("a price per kg beyond its box, the markup as read")
            << QStringList{"t13=1000000000"} << "ListView1" << "PrezzoV";
        // The recipe is stored with a food cost of 25, so 0,01 counts as typed and box 14 is the
        // origin.
        QTest::newRow("a price a portion beyond its box from a food cost typed")
            << QStringList{"t16=1000000000", "t14=0,01"} << "txt1_14" << "PrezzoVPorzione";
        QTest::newRow("a price a portion beyond its box, the food cost as read")
            << QStringList{"t16=3000000000"} << "ListView1" << "PrezzoVPorzione";
        // Both the cost and the price lie beyond their boxes, and a food cost was typed too. The
        // cost is checked first, so it is the one named.
        QTest::newRow("a cost a portion beyond its box, with the price it carries")
            << QStringList{"p12=1000000000", "t16=3000000000", "t14=30"} << "ListView1" << "CostoPorzione";
        QTest::newRow("a banquet cost beyond its box, with the markup typed")
            << QStringList{"p6=1000000000", "t13=1000000000", "t12=50"} << "ListView1" << "CostoBanchetto";
        // another tool stored the cost: read as it stands, it is not refused
        // itself, and the price it gives the food cost typed is the rows'
        QTest::newRow("a cost a portion stored beyond its box, a food cost typed")
            << QStringList{"sCostoPorzione=1000000000", "t16=3000000000", "t14=30"} << "ListView1"
            << "PrezzoVPorzione";
        // The figures fit together: a markup of 50 on a cost of 1000000000 gives the price
        // 1500000000. The markup was typed, yet the cost alone is beyond the limit already, so the
        // rows are named and not box 12.
        QTest::newRow("a cost a kilogram stored beyond its box, a markup typed")
            << QStringList{"sCostoKg=1000000000", "t13=1500000000", "t12=50"} << "ListView1" << "PrezzoV";
    }
    void figureDellaRicetta()
    {
        QFETCH(QStringList, caselle);
        QFETCH(QString, origine);
        QFETCH(QString, figura);
        BancoRicette b;
        const qint64 p = b.prodotto();
        // The stored food cost of 25 is what separates the two kinds of case: a "t14=30" differs
        // from it and counts as typed, and without a t14 the box stays as read.
        QVariantMap ricetta{{"Porzioni", 2}, {"Descrizione", "Frolla"}, {"DoruVaze", 25}};
        // Entries with an s go into the recipe before it is stored. The column name lies between
        // the first letter and the equals sign: "sCostoKg=1000000000" gives CostoKg.
        for (const QString& casella : caselle)
            if (casella.startsWith(u's'))
                ricetta.insert(casella.mid(1, casella.indexOf(u'=') - 1), casella.mid(casella.indexOf(u'=') + 1).toDouble());
        const qint64 id = b.ricetta(ricetta, {{p, 1.0}});
        Caricata c;
        Carica(id, c);
        const QVariantList prima = Tutto(b, id);
        // The other entries go onto the loaded sheet, after the snapshot, as if typed or worked
        // out on the form. Boxes a case does not mention keep what was read.
        for (const QString& casella : caselle) {
            if (casella.startsWith(u's'))
                continue;
            // The digits between the letter and the equals sign are the index: "t12=50" gives 12,
            // and the text after the sign, 50, goes in as it stands.
            const int i = casella.mid(1, casella.indexOf(u'=') - 1).toInt();
            const QString testo = casella.mid(casella.indexOf(u'=') + 1);
            (casella.startsWith(u't') ? c.s.txt1[size_t(i)] : c.s.lblPnl[size_t(i)]) = testo;
        }
        const EsitoSalvataggio e = SalvaRicetta(c.s, c.righe, false, false, id);
        // The cases that must be stored have one entry each, for a box, so the first entry tells
        // which column to read back through ColonneTxt1. The stored number must equal the typed
        // one, "-99,9" as -99.9.
        if (origine.isEmpty()) {
            QVERIFY2(e.salvata, qPrintable(b.testi().join('|')));
            const QString casella = caselle.first();
            const int i = casella.mid(1, casella.indexOf(u'=') - 1).toInt();
            QCOMPARE(b.valore(QStringLiteral("SELECT %1 FROM Ricette WHERE Id_Ricetta = ?")
                                  .arg(QLatin1String(ricetta::ColonneTxt1[size_t(i)])),
                              {id})
                         .toDouble(),
                     *NumeroDigitato(casella.mid(casella.indexOf(u'=') + 1)));
            return;
        }
        QVERIFY(!e.salvata);
        QCOMPARE(e.campo, origine);
        QCOMPARE(Tutto(b, id), prima);
        QCOMPARE(G().WS.TransactionLevel(), 0);
        // One box, although two figures may be out of range at once.
        QCOMPARE(b.boxes.size(), 1);
        QVERIFY2(b.boxCon(QStringLiteral("Frolla")), qPrintable(b.testi().join('|')));
        // The figure is looked up by the name shown to the cook, between its quotation marks, so a
        // name that merely turns up elsewhere in the sentence does not pass.
        QVERIFY2(b.boxCon(QStringLiteral("«%1»").arg(NomeFiguraRicetta(figura))), qPrintable(b.testi().join('|')));
    }

    // A recipe whose row disappeared: the box names the recipe, with no
    // location code; nothing written.
    void ricettaScomparsa()
    {
        BancoRicette b;
        const qint64 p = b.prodotto();
        const qint64 id = b.ricetta({{"Porzioni", 2}}, {{p, 1.0}});
        Caricata c;
        Carica(id, c);
        // Deletes the recipe's own row behind the back of the loaded sheet. The ingredient stays,
        // which gives the last check something to find.
        b.db().Execute(QStringLiteral("DELETE FROM Ricette WHERE Id_Ricetta = ?"), QVariantList{id});
        QVERIFY(!SalvaRicetta(c.s, c.righe, false, false, id).salvata);
        // Guards the next check: without the %1 in the message the recipe's name would not be in
        // the expected text, and the comparison would prove nothing about it.
        QVERIFY(TestoMessaggio(1058).contains(QStringLiteral("%1")));
        QVERIFY2(b.boxes.size() == 1 && b.boxes.first().testo.startsWith(TestoMessaggio(1058).arg(c.s.txt1[0].trimmed()))
                     && !b.boxCon(QStringLiteral("#048")),
                 qPrintable(b.testi().join('|')));
        // The save gave up before touching the rows: the ingredient stored at the start is still
        // there, neither removed nor doubled.
        QCOMPARE(b.conta("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ?", {id}), 1);
    }

    // A number a box holds that its column cannot read.
    void numeroIllegibile()
    {
        BancoRicette b;
        const qint64 p = b.prodotto();
        const qint64 id = b.ricetta({{"Porzioni", 2}, {"Descrizione", "Prima"}}, {{p, 1.0}});
        Caricata c;
        Carica(id, c);
        // Changed together with the unreadable number, so the test can tell which name the message
        // uses and whether a valid change slipped into the table.
        c.s.txt1[0] = QStringLiteral("Dopo");
        c.s.txt1[ricetta::Porzioni] = QStringLiteral("due");
        QVERIFY(!SalvaRicetta(c.s, c.righe, false, false, id).salvata);
        // The message names the recipe as the sheet has it, "Dopo", not as it is stored.
        QVERIFY2(b.boxCon(TestoMessaggio(1058).arg(QStringLiteral("Dopo"))) && !b.boxCon(QStringLiteral("#048")),
                 qPrintable(b.testi().join('|')));
        // The new name was valid, but the save is all or nothing: one unreadable box keeps the
        // whole sheet out.
        QCOMPARE(b.valore("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?", {id}).toString(),
                 QStringLiteral("Prima"));
    }

    void foto_data()
    {
        QTest::addColumn<QString>("origine");        // "foto": the photo folder; "altra": another folder; else a path
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("fileInOrigine");
        QTest::addColumn<QString>("giaInFoto");      // a file of that name already in the photo folder, "" none
        QTest::addColumn<bool>("altraRicettaLoUsa");
        QTest::addColumn<bool>("salvata");
        QTest::addColumn<QString>("nomeSalvato");
        QTest::addColumn<QString>("cartellaSalvata"); // "foto", or as given
        QTest::addColumn<QByteArray>("contenutoFinale");  // of the stored file in the photo folder

        // A file written by the test holds "nuova" in the other folder and "vecchia" in the photo
        // folder, so the content found at the end tells which of the two it is.
        QTest::newRow("da un'altra cartella: copiata col suo nome")
            << "altra" << "Torta.JPG" << true << "" << false << true << "Torta.JPG" << "foto" << QByteArray("nuova");
        QTest::newRow("già nella cartella delle foto: non copiata")
            << "foto" << "Torta.JPG" << false << "Torta.JPG" << false << true << "Torta.JPG" << "foto"
            << QByteArray("vecchia");
        // The folder is recognised whatever its capitals. The path stored is the photo folder as
        // the settings write it, while the file name stays as the sheet has it, "torta.jpg".
        QTest::newRow("stessa cartella con altre maiuscole")
            << "FOTO" << "torta.jpg" << false << "Torta.JPG" << false << true << "torta.jpg" << "foto"
            << QByteArray("vecchia");
        // A name that differs in capitals alone counts as the same file. Since no recipe uses it,
        // the new photo takes its place.
        QTest::newRow("sostituisce un file che nessuna ricetta usa")
            << "altra" << "Torta.JPG" << true << "torta.jpg" << false << true << "Torta.JPG" << "foto"
            << QByteArray("nuova");
        // Another recipe points to the file, so the copy gets a number before the extension:
        // Torta.JPG becomes Torta_2.JPG, and the old file keeps its content.
        QTest::newRow("non sostituisce la foto di un'altra ricetta")
            << "altra" << "Torta.JPG" << true << "Torta.JPG" << true << true << "Torta_2.JPG" << "foto"
            << QByteArray("nuova");
        // The folder is there but the file is not: this fails the whole save, unlike the two last
        // cases, where the folder is empty or cannot be reached and the row is stored as given.
        QTest::newRow("file sparito dalla sua cartella")
            << "altra" << "Torta.JPG" << false << "" << false << false << "" << "" << QByteArray();
        QTest::newRow("nome senza cartella, file nella cartella delle foto")
            << "" << "Torta.JPG" << false << "Torta.JPG" << false << true << "Torta.JPG" << "foto"
            << QByteArray("vecchia");
        QTest::newRow("nome senza cartella né file: riga com'era, ricetta salvata")
            << "" << "Torta.JPG" << false << "" << false << true << "Torta.JPG" << "" << QByteArray();
        QTest::newRow("cartella irraggiungibile: riga com'era")
            << "/non/esiste/" << "Torta.JPG" << false << "" << false << true << "Torta.JPG" << "/non/esiste/"
            << QByteArray();
    }
    void foto()
    {
        QFETCH(QString, origine);
        QFETCH(QString, nome);
        QFETCH(bool, fileInOrigine);
        QFETCH(QString, giaInFoto);
        QFETCH(bool, altraRicettaLoUsa);
        BancoRicette b;
        // The other folder is created for every case, so where its file is missing the folder
        // itself can still be reached.
        const QString altra = b.percorso(QStringLiteral("altra/"));
        QDir().mkpath(altra);
        QString cartella = origine == QLatin1String("foto")    ? b.foto
                           : origine == QLatin1String("FOTO")  ? b.foto.toUpper()
                           : origine == QLatin1String("altra") ? altra
                                                               : origine;
        if (fileInOrigine)
            Scrivi(altra + nome, "nuova");
        if (!giaInFoto.isEmpty())
            Scrivi(b.foto + giaInFoto, "vecchia");
        const qint64 p = b.prodotto();
        // The row of a second recipe, with the photo folder and that file name, is what marks the
        // file as in use.
        if (altraRicettaLoUsa) {
            const qint64 altraRicetta = b.ricetta({});
            b.inserisci("Fotografie", {{"Id_Ricetta", altraRicetta}, {"PathFile", b.foto}, {"NomeFile", giaInFoto}});
        }
        const qint64 id = b.ricetta({{"Porzioni", 2}}, {{p, 1.0}});
        Caricata c;
        Carica(id, c);
        // Set after the load, as if the cook had just chosen the photo; the recipe itself was
        // stored without one.
        c.s.percorsoFoto = cartella;
        c.s.fileFoto = nome;

        const EsitoSalvataggio e = SalvaRicetta(c.s, c.righe, false, false, id);

        QFETCH(bool, salvata);
        QCOMPARE(e.salvata, salvata);
        QFETCH(QString, nomeSalvato);
        QFETCH(QString, cartellaSalvata);
        if (!salvata) {
            // Unlike a number that cannot be read, this failure does show the location code, and
            // its text ends with the step number 40 on a line of its own.
            QVERIFY(b.boxCon(QStringLiteral("#048")));
            QVERIFY(b.boxes.last().testo.endsWith(QStringLiteral("\n40")));
            QCOMPARE(b.conta("SELECT Count(*) FROM Fotografie WHERE Id_Ricetta = ?", {id}), 0);
            // The photo folder was empty at the start of this case, so the failed copy must not
            // leave a file behind, not even an empty one.
            QCOMPARE(QDir(b.foto).entryList(QDir::Files), QStringList());
            return;
        }
        QCOMPARE(e.fileFoto, nomeSalvato);
        QCOMPARE(b.valore("SELECT NomeFile FROM Fotografie WHERE Id_Ricetta = ?", {id}).toString(), nomeSalvato);
        // The word "foto" in the expected column stands for the bench's photo folder; other values
        // are compared as they are.
        QCOMPARE(b.valore("SELECT PathFile FROM Fotografie WHERE Id_Ricetta = ?", {id}).toString(),
                 cartellaSalvata == QLatin1String("foto") ? b.foto : cartellaSalvata);
        QFETCH(QByteArray, contenutoFinale);
        if (cartellaSalvata == QLatin1String("foto")) {
            // The file on disk may carry other capitals than the stored name, as when torta.jpg is
            // replaced by Torta.JPG, so it is looked up without regard to case.
            QCOMPARE(Leggi(CercaFile(b.foto + nomeSalvato)), contenutoFinale);
            // The other recipe's photo is still the old one: the new content went into the
            // numbered file alone.
            if (altraRicettaLoUsa)
                QCOMPARE(Leggi(b.foto + giaInFoto), QByteArray("vecchia"));
        }
        QVERIFY(b.boxes.isEmpty());
    }

    // A recipe stored without a photo or a method row gets none from a save
    // that leaves them empty; one whose photo row names nothing keeps it.
    void senzaFoto()
    {
        BancoRicette b;
        const qint64 p = b.prodotto();
        const qint64 id = b.ricetta({{"Porzioni", 2}}, {{p, 1.0}});
        // The second recipe differs from the first in one thing, a photo row whose two columns are
        // Null.
        const qint64 conRiga = b.ricetta({{"Porzioni", 2}}, {{p, 1.0}});
        b.inserisci("Fotografie", {{"Id_Ricetta", conRiga}, {"PathFile", QVariant()}, {"NomeFile", QVariant()}});
        for (const qint64 r : {id, conRiga}) {
            Caricata c;
            Carica(r, c);
            // A real change, so that the save has something to write and the last check can show
            // that it did.
            c.s.txt1[ricetta::Porzioni] = QStringLiteral("3");
            QVERIFY(SalvaRicetta(c.s, c.righe, false, false, r).salvata);
        }
        QCOMPARE(b.conta("SELECT Count(*) FROM Fotografie WHERE Id_Ricetta = ?", {id}), 0);
        QCOMPARE(b.conta("SELECT Count(*) FROM Esecuzioni WHERE Id_Ricetta = ?", {id}), 0);
        // Two empty variants mean that the row is still there and that its Nulls have not become
        // empty texts.
        QCOMPARE(Riga(b, "SELECT PathFile, NomeFile FROM Fotografie WHERE Id_Ricetta = ?", {conRiga}),
                 (QVariantList{QVariant(), QVariant()}));
        // conta returns the number a query gives, so it serves to read a single column as well as
        // to count.
        QCOMPARE(b.conta("SELECT Porzioni FROM Ricette WHERE Id_Ricetta = ?", {id}), 3);
    }

    // What another tool left Null in the classification (the ticks, the
    // kind of base recipe, the difficulty) and the per-100 g flag stay Null
    // through a save that changed only the portions; a tick the cook set is
    // stored.
    void nullCheNessunaCasellaCambia()
    {
        BancoRicette b;
        const qint64 p = b.prodotto();
        // (a food cost left empty takes the settings' own, shown in its box)
        const qint64 id = b.ricetta({{"Porzioni", 2}, {"DoruVaze", 30}, {"X100Flag", QVariant()}}, {{p, 1.0}});
        const QVariantList prima = Tutto(b, id);
        // Makes sure of the starting point: if the bench stored a 0 in the tick, the test would no
        // longer show that a Null survives.
        QVERIFY(b.valore("SELECT Vegetariano FROM Classificazioni WHERE Id_Ricetta = ?", {id}).isNull());
        Caricata c;
        Carica(id, c);
        c.s.txt1[ricetta::Porzioni] = QStringLiteral("4");
        QVERIFY(SalvaRicetta(c.s, c.righe, false, false, id).salvata);
        QCOMPARE(b.conta("SELECT Porzioni FROM Ricette WHERE Id_Ricetta = ?", {id}), 4);
        // Puts the portions back to 2 by hand, so the whole snapshot can be compared at once;
        // whatever still differs was changed by the save without being asked.
        b.db().Execute(QStringLiteral("UPDATE Ricette SET Porzioni = 2 WHERE Id_Ricetta = ?"), {id}, dao::dbFailOnError);
        QCOMPARE(Tutto(b, id), prima);

        // a tick set is written
        Caricata d;
        Carica(id, d);
        // A Null tick is read as not set. The sheet alone cannot tell it from a stored 0, yet the
        // first save left the Null in place.
        QCOMPARE(d.s.chk1[1], false);
        d.s.chk1[1] = true;
        QVERIFY(SalvaRicetta(d.s, d.righe, false, false, id).salvata);
        // The column name comes from the same index as the tick, so the check follows the order of
        // ColonneChk1 and the test need not name the column.
        QCOMPARE(b.valore(QStringLiteral("SELECT %1 FROM Classificazioni WHERE Id_Ricetta = ?")
                              .arg(QLatin1String(ricetta::ColonneChk1[1])),
                          {id})
                     .toBool(),
                 true);
        // One tick set does not cause the rest of the classification to be written out: the base
        // kind is still Null.
        QVERIFY(b.valore("SELECT Base FROM Classificazioni WHERE Id_Ricetta = ?", {id}).isNull());
        QVERIFY2(b.boxes.isEmpty(), qPrintable(b.boxes.isEmpty() ? QString() : b.boxes.first().testo));
    }

private:
    static QString CercaFile(const QString& percorso);
};

// Looks in the folder of the given path for a name equal but for its capitals and returns the path
// as it is on disk. With no match the path comes back unchanged, so Leggi then finds no file and
// gives an empty content.
QString TestSalvaRicetta::CercaFile(const QString& percorso)
{
    const QFileInfo fi(percorso);
    for (const QString& n : fi.dir().entryList(QDir::Files))
        if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return fi.dir().filePath(n);
    return percorso;
}

QTEST_MAIN(TestSalvaRicetta)
#include "tst_salvaricetta.moc"
