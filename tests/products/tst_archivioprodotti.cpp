// The product archive without a window: reading a card, the required-field
// check, the save with its extension row and card movements in one
// transaction, the cost engine after the commit, the stock recompute and the
// delete.
#include "support/MessaggiSorgente.h"
#include "support/Tempi.h"
#include "ArchivioProdottiProva.h"

#include "products/ArchivioProdotti.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "services/Riprova.h"

#include <QTest>

using namespace products;

namespace {

// Makes a movement row in the form the card's list holds it, all text: comma decimals, dd/MM/yyyy
// dates. An empty id stands for a row not yet stored, an id for a stored movement that the save
// has to compare or change. Passing an empty scadenza gives a row without expiry, which the
// perishable case needs.
RigaMovimento rigaScheda(const QString& quantita, const QString& id = QString(),
                         const QString& scadenza = QStringLiteral("31/12/2030"))
{
    RigaMovimento r;
    r.fornitore = QStringLiteral("Macelleria Rossi");
    r.codFornitore = QStringLiteral("7");
    r.quantita = quantita;
    r.costo = QStringLiteral("10,00");
    r.dataAcquisto = QStringLiteral("01/02/2024");
    r.dataScadenza = scadenza;
    r.idMovimento = id;
    r.idCarico = QStringLiteral("0");
    r.idRettifica = QStringLiteral("0");
    return r;
}

// The words of a refusal of a recipe figure beyond its box, short enough to
// read its pieces back.
void TestiFiguraOltre()
{
    // Grows the list until index 1127 exists, so the assignments below cannot run past its end: an
    // empty list ends with 1128 entries. A list that is already longer is left as it is, and the
    // texts not named here keep their words.
    while (G().TestiMessaggi.size() <= 1127)
        G().TestiMessaggi.append(QString());
    // The texts nest: 1041 and 1042 each build one piece, and 1015 or 1040 takes those pieces as
    // %1 and %2. With the cost per kg of Bollito and the card's price of Manzo, 1015 begins
    // "<Costo al Kg> of <Bollito> from <Prezzo> of product <Manzo> would be".
    G().TestiMessaggi[1015] = QStringLiteral("%1 from %2 would be %3, beyond %4");
    G().TestiMessaggi[1040] = QStringLiteral("%1 from %2 would be %3, below %4");
    G().TestiMessaggi[1041] = QStringLiteral("<%1> of <%2>");
    G().TestiMessaggi[1042] = QStringLiteral("<%1> of product <%2>");
    // Used when the recipe's own data is to blame: it takes the figure, its value, the two ends of
    // the range and the recipe to correct. No product or card box appears in it, and
    // recipeOwnDataBeyondItsBox checks exactly that.
    G().TestiMessaggi[1127] = QStringLiteral("%1 would be %2 (%3..%4): correct <%5>");
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test builds its own ArchivioProdotti, so rows don't pass from one to the next.
// G().TestiMessaggi is global, though, so a test that depends on certain words sets them itself,
// after the archive has been built.
class TestArchivioProdotti : public QObject {
    Q_OBJECT
private slots:
    // Each row damages a valid card in one way and gives the number of the check that must stop
    // it, the message and the box to focus. Number 0 goes with an empty message and an empty box:
    // the card passes. Adding a check means adding rows here on both sides of its limit.
    void controllaCampi_data()
    {
        // The text is a small code read by controllaCampi: a plain word names a field to empty,
        // while a prefix with a dash carries a value, as in "scarto-101". A new code must not
        // begin with a prefix already in use, because the tests there are independent and more
        // than one could apply.
        QTest::addColumn<QString>("campo");       // what is taken away from a valid card
        QTest::addColumn<int>("controllo");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fuoco");
        QTest::newRow("blank description") << "descrizione" << 1 << "002M327" << "txt1_0";
        QTest::newRow("no price") << "prezzo" << 2 << "002M328" << "txt1_1";
        QTest::newRow("no type") << "tipo" << 3 << "002M329" << "cboTipo";
        QTest::newRow("no subtype") << "sottotipo" << 4 << "002M330" << "cboStipo";
        QTest::newRow("no purchase unit") << "acquisto" << 5 << "002M331" << "cboUmAcq";
        QTest::newRow("no recipe unit") << "ricetta" << 6 << "002M332" << "cboUM";
        QTest::newRow("piece unit, no reference weight") << "rif-vuoto" << 7 << "003" << "txtRif";
        // An empty weight and an unusable one are told apart: empty stops at check 7, zero or text
        // that is no number at check 8. The message and the focus are the same for both, so only
        // the number shows which check answered.
        QTest::newRow("piece unit, reference weight 0") << "rif-zero" << 8 << "003" << "txtRif";
        QTest::newRow("piece unit, reference weight no number") << "rif-testo" << 8 << "003" << "txtRif";
        QTest::newRow("type 140 needs no reference weight") << "bevanda" << 0 << "" << "";
        // A consumable counted by the piece needs the weight of one when its
        // purchase unit holds kilograms: without it no piece can be priced.
        QTest::newRow("type 140 by the piece, no contents") << "consumo-" << 0 << "" << "";
        // Differs from the row above only in the contents, 0,6 instead of empty, and that alone
        // makes the weight required. The row below has contents too but is measured in unit 020,
        // so it passes without a weight.
        QTest::newRow("type 140 by the piece, contents, no weight") << "consumo-0,6" << 7 << "003" << "txtRif";
        QTest::newRow("type 140 by the litre, contents, no weight") << "bevanda-0,75" << 0 << "" << "";
        // The limit itself is allowed: 100 passes and 101 is the first whole figure refused.
        QTest::newRow("waste of the whole product") << "scarto-100" << 0 << "" << "";
        QTest::newRow("waste above the whole product") << "scarto-101" << 9 << "M956" << "txt1_18";
        // "nutriente-<box>-<text>": a nutrition box given that text
        QTest::newRow("letters in a nutrition box") << "nutriente-4-abc" << 10 << "M957:Proteine" << "txt1_4";
        QTest::newRow("two commas in the last nutrition box") << "nutriente-30-1,2,3" << 10 << "M957:Sale"
                                                               << "txt1_30";
        QTest::newRow("nutrition value in figures") << "nutriente-3-12,5" << 0 << "" << "";
        // Blanks alone count as an empty box, not as text that is no number, so the card passes.
        QTest::newRow("nutrition value blank") << "nutriente-5-   " << 0 << "" << "";
        // "contenuta-<text>": the contents of one purchase unit; zero prices
        // nothing, empty prices the unit as it stands
        QTest::newRow("contents zero") << "contenuta-0" << 11 << "M1075:Quantità contenuta (Kg/Lt)" << "txt1_9";
        // Zero is recognised by its value and not by its spelling: "0,000" is refused like "0",
        // while the empty text two rows below passes.
        QTest::newRow("contents zero with decimals") << "contenuta-0,000" << 11 << "M1075:Quantità contenuta (Kg/Lt)"
                                                     << "txt1_9";
        QTest::newRow("contents of ten rolls") << "contenuta-0,6" << 0 << "" << "";
        QTest::newRow("contents empty") << "contenuta-" << 0 << "" << "";
        // With every field missing more than one check could answer. The row fixes the order: the
        // description is reported first, with its own message and focus.
        QTest::newRow("everything missing: description first") << "tutto" << 1 << "002M327" << "txt1_0";
        QTest::newRow("valid") << "" << 0 << "" << "";
    }
    void controllaCampi()
    {
        QFETCH(QString, campo);
        QFETCH(int, controllo);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        ArchivioProdotti a;
        // The three texts set below are short marks that differ from one another, so the message
        // column proves which check spoke. The %1 in 957 and 1075 also brings the name of the box
        // into the result, as in "M957:Proteine".
        while (G().TestiMessaggi.size() <= 1075)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[956] = QStringLiteral("M956");
        G().TestiMessaggi[957] = QStringLiteral("M957:%1");
        G().TestiMessaggi[1075] = QStringLiteral("M1075:%1");
        // Starts from a card that passes every check, so a refusal can only come from the one
        // change made below.
        SchedaProdotto s = SchedaValida();
        // The number given to mid is the length of the prefix with its dash: "contenuta-0,6"
        // without its first 10 characters leaves "0,6". Renaming a prefix means changing this
        // number too.
        if (campo.startsWith(QLatin1String("contenuta-"))) s.txt1[kQtaContenuta] = campo.mid(10);
        if (campo.startsWith(QLatin1String("scarto-"))) s.txt1[kScarto] = campo.mid(7);
        // The second piece is the index of the box and everything after the second dash is its
        // text: "nutriente-30-1,2,3" puts "1,2,3" in txt1[30]. As the last piece runs to the end,
        // a value may hold a dash of its own.
        if (campo.startsWith(QLatin1String("nutriente-")))
            s.txt1[campo.section(QLatin1Char('-'), 1, 1).toInt()] = campo.section(QLatin1Char('-'), 2);
        if (campo == QLatin1String("descrizione")) s.txt1[kDescrizione] = QStringLiteral("   ");
        if (campo == QLatin1String("prezzo")) s.txt1[kPrezzo].clear();
        if (campo == QLatin1String("tipo")) s.tipo.clear();
        if (campo == QLatin1String("sottotipo")) s.sottoTipo.clear();
        if (campo == QLatin1String("acquisto")) s.unitaAcquisto.clear();
        if (campo == QLatin1String("ricetta")) s.unitaRicetta.clear();
        // Applies to all three "rif" rows. "rif-vuoto" changes nothing else, so it relies on
        // SchedaValida leaving pesoRiferimento empty; the other two rows fill it below.
        if (campo.startsWith(QLatin1String("rif"))) s.unitaRicetta = QStringLiteral("040");
        if (campo == QLatin1String("rif-zero")) s.pesoRiferimento = QStringLiteral("0");
        if (campo == QLatin1String("rif-testo")) s.pesoRiferimento = QStringLiteral("1,2,3");
        // The plain "bevanda" has no dash, so section gives an empty text and the contents stay
        // empty; "bevanda-0,75" gives "0,75". Unit 020 replaces the unit of the valid card in
        // both.
        if (campo.startsWith(QLatin1String("bevanda"))) {
            s.tipo = QStringLiteral("140");
            s.unitaRicetta = QStringLiteral("020");
            s.txt1[kQtaContenuta] = campo.section(QLatin1Char('-'), 1);
        }
        // Clears the reference weight on purpose: the two "consumo-" rows are about whether a
        // weight is required when none is given, and only the contents may differ between them.
        if (campo.startsWith(QLatin1String("consumo-"))) {
            s.tipo = QStringLiteral("140");
            s.unitaRicetta = QStringLiteral("040");
            s.pesoRiferimento.clear();
            s.txt1[kQtaContenuta] = campo.mid(8);
        }
        // Replaces the whole card, so it has to stay after the other changes: anything set before
        // it is thrown away.
        if (campo == QLatin1String("tutto")) s = SchedaProdotto();
        const EsitoControllo e = ControllaCampiObbligatori(s);
        QCOMPARE(e.controllo, controllo);
        QCOMPARE(e.messaggio, messaggio);
        QCOMPARE(e.campo, fuoco);
    }

    // Salva runs the required-field check itself and shows the refusal, so a caller that skips
    // ControllaCampiObbligatori still cannot store a card with a blank description. One box, the
    // field to focus and an empty table are the whole effect.
    void refusedCheckWritesNothing()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        SchedaProdotto s = SchedaValida(QStringLiteral(" "));
        const EsitoSalvataggio e = SalvataggioProdotto(a.db()).Salva(s, QStringLiteral("~INS~"), false, {});
        QVERIFY(!e.salvato);
        QCOMPARE(e.campo, QStringLiteral("txt1_0"));
        QCOMPARE(box.conta(), 1);
        QVERIFY(box.testo().contains(QStringLiteral("M327")));
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti")), 0);
    }

    // Follows one new card through the save and back: texts with comma decimals go in, the columns
    // are checked by value, then LeggiScheda must give the same figures in the card's own format.
    // This covers both directions of the conversion.
    void newProduct()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        SchedaProdotto s = SchedaValida();
        s.txt1[kKiloCalorie] = QStringLiteral("250,5");
        s.txt1[kGiacenza] = QStringLiteral("4,000");
        // The blanks around the code are there to be trimmed: the count on Prodotti_Ext below
        // looks for '8001' without them.
        s.txt1[kCodiceBarre] = QStringLiteral(" 8001 ");
        s.fornitorePreferito = QStringLiteral("9");
        s.deperibile = true;
        s.congelato = true;
        // The "~INS~" mode goes with an empty id, since the key exists only after the insert. The
        // caller gets it back in e.id, and the rest of the test reads the row by it.
        const EsitoSalvataggio e = SalvataggioProdotto(a.db()).Salva(s, QStringLiteral("~INS~"), false, {});
        QVERIFY2(e.salvato, qPrintable(box.testi().join('|')));
        QVERIFY(e.nuovo);
        QVERIFY(!e.cambioGruppo);
        const qint64 id = e.id.toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(a.campoProdotto("Prezzo", id), 12.5);
        QCOMPARE(a.campoProdotto("KiloCalorie", id), 250.5);
        // An empty number box and an empty text box are stored differently: the first as Null, the
        // second as an empty text. A reader that needs to tell "not given" from zero depends on
        // this.
        QVERIFY(a.valore(QStringLiteral("Prodotti"), QStringLiteral("Proteine"), id).isNull());   // empty box: Null
        QCOMPARE(a.valore(QStringLiteral("Prodotti"), QStringLiteral("Note"), id).toString(), QString());
        QVERIFY(!a.valore(QStringLiteral("Prodotti"), QStringLiteral("Note"), id).isNull());       // empty text
        QVERIFY(a.valore(QStringLiteral("Prodotti"), QStringLiteral("PesoRiferimento"), id).isNull());
        // Tested against 0 and not against 1, so the check holds whichever non-zero value stands
        // for true in the column.
        QVERIFY(a.valore(QStringLiteral("Prodotti"), QStringLiteral("Congelato"), id).toInt() != 0);
        QVERIFY(!a.valore(QStringLiteral("Prodotti"), QStringLiteral("Data"), id).isNull());
        QCOMPARE(a.giacenza(id).toDouble(), 4.0);
        // One count checks three conversions of the extension row together: the supplier code from
        // text to number, the trimmed barcode and the flag. If one is wrong the count falls to 0.
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = %1 AND "
                                        "ext_CodFornitore = 9 AND ext_CodiceBarre = '8001' AND ext_Deperibile <> 0").arg(id)), 1);

        // Read back as the card shows it.
        SchedaProdotto letta;
        // A second card is filled from the archive, so nothing left in the typed card can make the
        // comparisons pass.
        QVERIFY(LeggiScheda(a.db(), e.id, letta));
        QCOMPARE(letta.txt1[kPrezzo], QStringLiteral("12,500"));
        QCOMPARE(letta.txt1[kGiacenza], QStringLiteral("4,000"));
        QCOMPARE(letta.txt1[kKiloCalorie], QStringLiteral("250,5"));
        // The card was not given this figure: it is worked out from the calories. 250.5 times
        // 4.184 is 1048.092, which agrees with the "1.048" shown, where the dot separates
        // thousands.
        QCOMPARE(letta.joule, QStringLiteral("1.048"));
        QCOMPARE(letta.txt1[kQuantita], QString());
        QCOMPARE(letta.fornitorePreferito, QStringLiteral("9"));
        QVERIFY(letta.deperibile && letta.congelato);
        // An id that no product has makes the read return false, and callers must test that before
        // they use the card.
        QVERIFY(!LeggiScheda(a.db(), QStringLiteral("999"), letta));
    }

    // The stored product stands in type 010 and subtype 010, so the first row leaves the group
    // alone. The other two change one half each, because a change of either is enough to set
    // cambioGruppo.
    void updateAndGroupChange_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("sottoTipo");
        QTest::addColumn<bool>("cambio");
        QTest::newRow("same group") << "010" << "010" << false;
        QTest::newRow("other subtype") << "010" << "020" << true;
        QTest::newRow("other type") << "020" << "010" << true;
    }
    void updateAndGroupChange()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, sottoTipo);
        QFETCH(bool, cambio);
        ArchivioProdotti a;
        BoxRegistrati box;
        const qint64 id = a.prodottoCompleto(QStringLiteral("Lonza"), 8);
        // A fresh valid card is used instead of the stored one read back: the id passed to Salva,
        // not anything in the card, decides which row is updated.
        SchedaProdotto s = SchedaValida(QStringLiteral("Lonza di maiale"));
        s.tipo = tipo;
        s.sottoTipo = sottoTipo;
        const EsitoSalvataggio e = SalvataggioProdotto(a.db()).Salva(s, QStringLiteral("~UPD~"), false,
                                                                     QString::number(id));
        QVERIFY(e.salvato);
        QCOMPARE(e.cambioGruppo, cambio);
        QCOMPARE(e.id, QString::number(id));
        QCOMPARE(a.valore(QStringLiteral("Prodotti"), QStringLiteral("Descrizione"), id).toString(),
                 QStringLiteral("Lonza di maiale"));
        QCOMPARE(a.valore(QStringLiteral("Prodotti"), QStringLiteral("Id_SottoTipo"), id).toString(), sottoTipo);
        // Still one product: the update changed the row in place and did not add another.
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti")), 1);
    }

    void extensionRowMadeForAnOldProduct()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        // This helper writes the product row alone, whereas prodottoCompleto also gives it an
        // extension row. An update that only changed an existing extension row would leave this
        // product without one, and with it without a readable movement list.
        const qint64 id = a.prodotto({{"Descrizione", "Vecchio"}, {"Prezzo", 1}});
        SchedaProdotto s = SchedaValida(QStringLiteral("Vecchio"));
        QVERIFY(SalvataggioProdotto(a.db()).Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = %1").arg(id)), 1);
    }

    // Both modes go with the copy flag set, and both must add a product. They differ in the name:
    // a copy of a loaded product is renamed "Copia di ...", a copy made while typing a new one
    // keeps the text in the box.
    void copies_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("descrizione");
        QTest::newRow("copy of a loaded product") << "~UPD~" << "Copia di Filetto";
        // a new product takes the name typed, one no other product bears
        QTest::newRow("copy while a new product is typed") << "~INS~" << "Filetto di manzo";
    }
    void copies()
    {
        QFETCH(QString, modo);
        QFETCH(QString, descrizione);
        ArchivioProdotti a;
        BoxRegistrati box;
        const qint64 id = a.prodottoCompleto(QStringLiteral("Filetto"), 30, 5);
        a.db().Execute(QStringLiteral("UPDATE Prodotti_Ext SET ext_CodiceBarre = '8001' WHERE ext_Id_Prodotto = ?"),
                       QVariantList{id}, dao::dbFailOnError);
        // The stored movement matches the stock of 5 given to the product. The helper writes the
        // row only and leaves the stock column as it was.
        const qint64 mov = a.movimento(id, 5);
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        QCOMPARE(s.txt1[kCodiceBarre], QStringLiteral("8001"));
        // Only the new-product mode types a name. In the other the card keeps "Filetto" as read,
        // so the prefix in the expected name must come from the save.
        if (modo == QLatin1String("~INS~"))
            s.txt1[kDescrizione] = descrizione;
        s.descrizioneTipo = QStringLiteral("Carni");
        s.descrizioneSottoTipo = QStringLiteral("Bovino");
        s.txt1[kScortaMinima] = QStringLiteral("2");
        // The card carries a pending addition of 3 and a pending removal of the stored 5. A copy
        // must apply neither, to itself or to the original: otherwise the original's stock would
        // leave 5 or its movement count would leave 1.
        s.movimenti.append(rigaScheda(QStringLiteral("3,000")));
        s.eliminazioni << QStringLiteral("5,000 - %1").arg(mov);
        const EsitoSalvataggio e = SalvataggioProdotto(a.db()).Salva(s, modo, true, QString::number(id));
        QVERIFY(e.salvato);
        QVERIFY(e.nuovo);
        const qint64 copia = e.id.toLongLong();
        QVERIFY(copia != id);
        QCOMPARE(e.descrizione, descrizione);
        QCOMPARE(a.valore(QStringLiteral("Prodotti"), QStringLiteral("Descrizione"), copia).toString(), descrizione);
        // The copy carries the card's stock data but no movements; the
        // original keeps its own.
        QCOMPARE(a.giacenza(copia).toDouble(), 5.0);
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = %1").arg(copia)), 0);
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = %1").arg(id)), 1);
        QCOMPARE(a.giacenza(id).toDouble(), 5.0);
        // The barcode stays with the product copied: a scan names one product.
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti_Ext WHERE ext_CodiceBarre = '8001'")), 1);
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = %1 AND "
                                        "ext_CodiceBarre = '8001'").arg(id)), 1);
    }

    // A product's name under the names' rule: stored trimmed, and one that
    // another product bears (same letters, other case, a trailing blank) is
    // refused in words naming the other by code, supplier and price, nothing
    // written. A name left as an older archive stored it is not asked again.
    void namesOneProductEach_data()
    {
        // The third column serves as result and expectation in one: a name to find in the archive,
        // or an empty text for a refusal. The rows vary case and outer blanks on the typed side
        // and, with the eggs, on the stored side as well.
        QTest::addColumn<QString>("modo");          // ~INS~, ~UPD~ (the product "Margarina"), or copia
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("salvato");       // the name stored, "" when refused
        QTest::newRow("new, same letters") << "~INS~" << "Burro" << "";
        QTest::newRow("new, other case") << "~INS~" << "BURRO" << "";
        QTest::newRow("new, trailing blank") << "~INS~" << "Burro " << "";
        QTest::newRow("new, other case, another's trailing blank") << "~INS~" << "uova sfuso N.3" << "";
        // The typed name begins like the stored eggs but goes on with "bio". It is accepted, so
        // names are compared whole, and it loses its trailing blank on the way in.
        QTest::newRow("new, own name, trailing blank trimmed") << "~INS~" << "Uova sfuso n.3 bio " << "Uova sfuso n.3 bio";
        QTest::newRow("rename to another's name") << "~UPD~" << "burro" << "";
        QTest::newRow("rename to another's name, tab") << "~UPD~" << "Burro\t" << "";
        QTest::newRow("rename, trailing blank trimmed") << "~UPD~" << "Margarina vegetale  " << "Margarina vegetale";
        // The product finds its own name in the archive and is not refused: its own row does not
        // count as another product.
        QTest::newRow("name of its own left as typed") << "~UPD~" << "Margarina" << "Margarina";
        QTest::newRow("copy named apart") << "copia" << "Burro" << "Copia di Burro";
    }
    void namesOneProductEach()
    {
        QFETCH(QString, modo);
        QFETCH(QString, digitato);
        QFETCH(QString, salvato);
        ArchivioProdotti a;
        BoxRegistrati box;
        // The same list goes to the program and to the expected sentence below. The test therefore
        // checks which message is chosen and which piece goes in which place, and a change of
        // wording does not break it.
        const QStringList testi = supporto::TestiSorgente(1);
        G().TestiMessaggi = testi;
        const qint64 burro = a.prodottoCompleto(QStringLiteral("Burro"), 6);
        // Gives the butter supplier 7, whose name must appear in the refusal. The eggs are left
        // without one, so the refusal that names them has to use the text for "none" instead.
        a.db().Execute(QStringLiteral("UPDATE Prodotti_Ext SET ext_CodFornitore = 7 WHERE ext_Id_Prodotto = ?"),
                       QVariantList{burro}, dao::dbFailOnError);
        // Written straight to the table with its trailing blank, since a save would have trimmed
        // it.
        const qint64 uova = a.prodottoCompleto(QStringLiteral("Uova sfuso n.3 "), 0.25);
        const qint64 margarina = a.prodottoCompleto(QStringLiteral("Margarina"), 4);
        // Reads id, name and price of every product in key order as one text per row. Called
        // before and after the save, it shows at once an added row, a changed name or a changed
        // price.
        const auto righe = [&] {
            QStringList r;
            dao::Recordset rs = a.db().OpenRecordset(
                QStringLiteral("SELECT Id_Prodotto, Descrizione, Prezzo FROM Prodotti ORDER BY Id_Prodotto"),
                dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                r << rs.Fields(0).Value().toString() + '|' + rs.Fields(1).Value().toString() + '|'
                         + rs.Fields(2).Value().toString();
            rs.Close();
            return r;
        };
        const QStringList prima = righe();
        SchedaProdotto s;
        const bool copia = modo == QLatin1String("copia");
        if (copia) {
            QVERIFY(LeggiScheda(a.db(), QString::number(burro), s));
        } else {
            s = SchedaValida(digitato);
        }
        // A new product has no id, the copy starts from the butter and an update aims at the
        // margarine. The empty id has to go with "~INS~".
        const QString id = modo == QLatin1String("~INS~") ? QString() : QString::number(copia ? burro : margarina);
        const EsitoSalvataggio e =
            SalvataggioProdotto(a.db()).Salva(s, copia ? QStringLiteral("~UPD~") : modo, copia, id);
        if (salvato.isEmpty()) {
            QVERIFY(!e.salvato);
            QCOMPARE(e.campo, QStringLiteral("txt1_0"));
            // Works out which stored product the refusal must name from the typed text: anything
            // with "uova" in it, in any case, collides with the eggs, the rest with the butter.
            const bool uovo = digitato.contains(QStringLiteral("uova"), Qt::CaseInsensitive);
            const qint64 altro = uovo ? uova : burro;
            // The pieces are name, code, supplier and price. The eggs' name goes through
            // ValoreMostrato because it is stored with a trailing blank, which the message has to
            // show as the program shows it. Prices have two decimals, so 6 is expected as "6,00".
            const QString distinto = uovo
                ? testi[MsgProdottoDistinto].arg(ValoreMostrato(a.valore(QStringLiteral("Prodotti"), QStringLiteral("Descrizione"), uova).toString()), QString::number(uova),
                                                 testi[MsgNessuno], QStringLiteral("0,25"))
                : testi[MsgProdottoDistinto].arg(QStringLiteral("Burro"), QString::number(altro),
                                                 QStringLiteral("Macelleria Rossi"), QStringLiteral("6,00"));
            // The message quotes the typed name trimmed, the way it would have been stored.
            // Comparing the whole list also proves that no second box followed.
            QCOMPARE(box.testi(), QStringList{testi[MsgNomeProdottoPortato].arg(digitato.trimmed(), distinto)});
            QCOMPARE(righe(), prima);
            return;
        }
        QVERIFY2(e.salvato, qPrintable(box.testi().join('|')));
        QCOMPARE(a.valore(QStringLiteral("Prodotti"), QStringLiteral("Descrizione"), e.id.toLongLong()).toString(),
                 salvato);
    }

    // A product's barcode names that product only: one another product
    // holds is refused by the box, nothing written; an empty one is no
    // barcode; one an older archive left on two products stays on a save
    // that leaves it as it is.
    void barcodeOneProductEach_data()
    {
        // The update rows act on the cream, which already shares 9009 with the milk. Keeping 9009
        // is allowed and changing to the butter's 8001 is not, so the rule looks at whether the
        // code changed and not just at whether it is shared.
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("salvato");
        QTest::newRow("new, another's barcode") << "~INS~" << "8001" << false;
        QTest::newRow("new, another's barcode with blanks") << "~INS~" << " 8001 " << false;
        QTest::newRow("new, no barcode") << "~INS~" << "" << true;
        QTest::newRow("new, blanks only") << "~INS~" << "   " << true;
        QTest::newRow("new, a barcode of its own") << "~INS~" << "8002" << true;
        QTest::newRow("change to another's barcode") << "~UPD~" << "8001" << false;
        QTest::newRow("older archive's shared barcode kept") << "~UPD~" << "9009" << true;
    }
    void barcodeOneProductEach()
    {
        QFETCH(QString, modo);
        QFETCH(QString, codice);
        QFETCH(bool, salvato);
        ArchivioProdotti a;
        BoxRegistrati box;
        const QStringList testi = supporto::TestiSorgente(1);
        G().TestiMessaggi = testi;
        const qint64 burro = a.prodottoCompleto(QStringLiteral("Burro"), 6);
        const qint64 panna = a.prodottoCompleto(QStringLiteral("Panna"), 3);
        const qint64 latte = a.prodottoCompleto(QStringLiteral("Latte"), 1);
        // The codes are written by direct statements because the shared 9009 is a state the save
        // itself does not let a card create.
        for (const auto& [id, barre] : {std::pair{burro, "8001"}, std::pair{panna, "9009"}, std::pair{latte, "9009"}})
            a.db().Execute(QStringLiteral("UPDATE Prodotti_Ext SET ext_CodiceBarre = ? WHERE ext_Id_Prodotto = ?"),
                           QVariantList{QString::fromLatin1(barre), id}, dao::dbFailOnError);
        const int prodotti = a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti"));
        SchedaProdotto s;
        // The new card has a name no stored product bears. With "Burro" the name rule could refuse
        // it first and the barcode would never be reached.
        if (modo == QLatin1String("~INS~"))
            s = SchedaValida(QStringLiteral("Burro di malga"));
        else
            QVERIFY(LeggiScheda(a.db(), QString::number(panna), s));
        s.txt1[kCodiceBarre] = codice;
        const EsitoSalvataggio e = SalvataggioProdotto(a.db()).Salva(
            s, modo, false, modo == QLatin1String("~INS~") ? QString() : QString::number(panna));
        QCOMPARE(e.salvato, salvato);
        if (salvato) {
            // For the two rows without a code this looks for an empty text, and a Null would not
            // match it in SQL. The count of 1 therefore also proves that no barcode is stored as
            // '' and not as Null.
            QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = %1 AND "
                                            "ext_CodiceBarre = '%2'").arg(e.id, codice.trimmed())), 1);
            return;
        }
        // The focus name is built from the constant, so this line follows if the barcode box gets
        // another index.
        QCOMPARE(e.campo, QStringLiteral("txt1_%1").arg(kCodiceBarre));
        const QString distinto = testi[MsgProdottoDistinto].arg(QStringLiteral("Burro"), QString::number(burro),
                                                                 testi[MsgNessuno], QStringLiteral("6,00"));
        QCOMPARE(box.testi(), QStringList{testi[MsgCodiceBarrePortato].arg(codice.trimmed(), distinto)});
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti")), prodotti);
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti_Ext WHERE ext_CodiceBarre = '8001'")), 1);
        // The cream and the milk both still hold 9009, so the refused change to 8001 did not take
        // away the code the cream had.
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti_Ext WHERE ext_CodiceBarre = '9009'")), 2);
    }

    // The four cases stop the save at different points, yet all must end alike: one box, no retry,
    // no row changed and no transaction left open. The first two expect the product's name in the
    // text, the last two words of their own.
    void failuresRollBackAtOnce_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("stile");
        QTest::addColumn<QString>("testo");
        // (the archive's failures name the product that was not saved)
        QTest::newRow("box that is no number") << "numero" << 16 << "M1057:Burrata\n";
        QTest::newRow("product gone meanwhile") << "sparito" << 16 << "M1057:Burrata\n";
        QTest::newRow("perishable movement without expiry") << "deperibile" << 48 << "M359";
        QTest::newRow("new movement without supplier") << "fornitore" << 16 << "#0060 SalvaMovimenti";
    }
    void failuresRollBackAtOnce()
    {
        QFETCH(QString, caso);
        QFETCH(int, stile);
        QFETCH(QString, testo);
        ArchivioProdotti a;
        BoxRegistrati box;
        while (G().TestiMessaggi.size() <= 1057)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[1057] = QStringLiteral("M1057:%1");
        // Only one case makes the product perishable. In the others a missing expiry could not be
        // the reason for the refusal.
        const qint64 id = a.prodottoCompleto(QStringLiteral("Burrata"), 4, 10, caso == QLatin1String("deperibile"));
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        s.descrizioneTipo = QStringLiteral("Carni");
        // A price different from the stored 4 gives the rollback something to undo: if 6 were
        // found afterwards, part of the save would have stayed.
        s.txt1[kPrezzo] = QStringLiteral("6");
        QString chiave = QString::number(id);
        // Text that is no number in a box the required-field check does not ask for, so the card
        // gets past that check and fails later, while its values are being prepared or written.
        if (caso == QLatin1String("numero"))
            s.txt1[kQtaPorzione] = QStringLiteral("1,2,3");
        // An id that no row has: the update finds nothing to change, and the save must report that
        // as a failure and not as success.
        if (caso == QLatin1String("sparito"))
            chiave = QStringLiteral("4242");
        if (caso == QLatin1String("deperibile"))
            s.movimenti.append(rigaScheda(QStringLiteral("1,000"), {}, {}));
        if (caso == QLatin1String("fornitore")) {
            // The supplier's name stays on the row and only the code is cleared, so the refusal
            // depends on the code.
            RigaMovimento r = rigaScheda(QStringLiteral("1,000"));
            r.codFornitore.clear();
            s.movimenti.append(r);
        }
        int attese = 0;
        // Puts a counter in place of the pause between tries. Each retry would add one, so 0 at
        // the end means the save gave up at its first failure, and the test loses no time in real
        // pauses.
        ImpostaAttesaRiprova([&](double) { ++attese; });
        const EsitoSalvataggio e = SalvataggioProdotto(a.db()).Salva(s, QStringLiteral("~UPD~"), false, chiave);
        // Taken out before the first check on purpose: QVERIFY leaves the function when it fails,
        // and a hook left behind would go on pointing to the local counter after it is gone.
        ImpostaAttesaRiprova({});
        QVERIFY(!e.salvato);
        QVERIFY2(attese == 0, "a refusal or failure is not tried again");
        QCOMPARE(box.conta(), 1);
        QCOMPARE(box.stile(), stile);
        QVERIFY2(box.testo().contains(testo), qPrintable(box.testo()));
        QVERIFY(!box.testo().contains(QStringLiteral("M30")));   // never message 25
        // Price, stock and movement count sit in different tables or columns written by the same
        // save, so all three have to be unchanged. The level of 0 then shows the transaction was
        // closed and the next save can open its own.
        QCOMPARE(a.campoProdotto("Prezzo", id), 4.0);
        QCOMPARE(a.giacenza(id).toDouble(), 10.0);
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Movimenti")), 0);
        QCOMPARE(a.db().workspace().TransactionLevel(), 0);
    }

    // Another program holding the archive's write lock: the save waits the
    // archive's one patience, the wait every save has, not that patience
    // again for each of its retries; then one box, and nothing stored.
    void busyArchiveWaitedOnce()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        const qint64 id = a.prodottoCompleto(QStringLiteral("Burrata"), 4);
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        s.txt1[kPrezzo] = QStringLiteral("6");
        // A separate workspace gives a second connection to the same file, which stands in for the
        // other program. The lock has to belong to a different connection, or the save would not
        // have to wait for it.
        dao::Workspace altro(QStringLiteral("Altro"));
        dao::Database db2 = altro.OpenDatabase(a.percorso(), ArchivioProva::chiave());
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. A plain
        // BEGIN would take it only at the first write, and the save would find the file free.
        QVERIFY(supporto::EseguiGrezzo(db2, QStringLiteral("BEGIN IMMEDIATE")));
        int attese = 0;
        ImpostaAttesaRiprova([&](double) { ++attese; });
        // The save waits for the lock as one statement does, once: set
        // against one write of the same file waiting for it in the same run
        // (both wait the archive's patience), not twice as long.
        EsitoSalvataggio e;
        // Compares two waits of the same run and not a fixed time, so a slow machine does not
        // change the verdict. A save that waited the patience twice would come out near 2; the
        // limit of 1.6 below lies between one wait and two.
        const double volte = supporto::VolteIlRiferimento(
            [&] {
                // This write is meant to fail after waiting, and only its length matters, so the
                // exception is dropped. Had it gone through, the price would be 5 and the check
                // for 4 at the end would fail.
                try {
                    a.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 5 WHERE Id_Prodotto = ?"),
                                   QVariantList{id});
                } catch (const std::exception&) {
                }
            },
            [&] { e = SalvataggioProdotto(a.db()).Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)); }, 1);
        ImpostaAttesaRiprova({});
        // The lock is released and the second connection closed before the checks, so a failing
        // check cannot leave the file locked, and the reads below run on a free archive.
        QVERIFY(supporto::EseguiGrezzo(db2, QStringLiteral("ROLLBACK")));
        db2.Close();
        altro.Close();
        QVERIFY(!e.salvato);
        QCOMPARE(attese, 0);
        QVERIFY2(volte < 1.6, qPrintable(QString::number(volte)));
        QCOMPARE(box.conta(), 1);
        QCOMPARE(a.campoProdotto("Prezzo", id), 4.0);
        QCOMPARE(a.db().workspace().TransactionLevel(), 0);
    }

    // The stock guard: decreases written by one save may not exceed the
    // stock the card showed; increases don't raise it; deletions pass it.
    void stockGuard_data()
    {
        // The numbers follow from the stock on the card, minus each stored quantity that comes
        // out, plus each one that goes in. For a refusal the final column repeats the first,
        // because nothing may be written.
        QTest::addColumn<double>("scheda");            // stock on the card (and stored)
        QTest::addColumn<QList<double>>("memorizzati"); // stored card movements
        QTest::addColumn<QStringList>("righe");        // list rows: "qty" new, "qty@i" stored movement i changed
        QTest::addColumn<QList<int>>("eliminati");     // stored movements removed
        QTest::addColumn<QString>("rifiuto");          // "" saved, else the entry shown
        QTest::addColumn<double>("finale");
        // The old 8 comes out and 2 and 15 go in: 10 - 8 + 2 + 15 = 19. The 8 stays within the
        // stock of 10, so the guard lets it pass without counting on the 15 added by the same
        // save.
        QTest::newRow("8 changed to 2, 15 added") << 10.0 << QList<double>{8} << QStringList{"2@0", "15"}
                                                  << QList<int>{} << "" << 19.0;
        // The net change would be +2, yet the save is refused: the old 5 has to come out first,
        // and that alone is more than the stock of 0.
        QTest::newRow("5 changed to 7 on stock 0") << 0.0 << QList<double>{5} << QStringList{"7@0"}
                                                   << QList<int>{} << "M375" << 0.0;
        // A removal is not held back by the guard: 2 - 5 leaves -3, a negative stock that is
        // stored as it is. The same size of decrease typed as a new row would be refused, as the
        // next row shows.
        QTest::newRow("removing 5 on stock 2 passes") << 2.0 << QList<double>{5} << QStringList{}
                                                      << QList<int>{0} << "" << -3.0;
        QTest::newRow("new negative beyond the stock") << 3.0 << QList<double>{} << QStringList{"-4"}
                                                       << QList<int>{} << "M376" << 3.0;
        QTest::newRow("new negative within the stock") << 3.0 << QList<double>{} << QStringList{"-2"}
                                                       << QList<int>{} << "" << 1.0;
        // Removing a movement takes its quantity back with the sign it has: 1 - (-2) = 3.
        QTest::newRow("removing a negative gives it back") << 1.0 << QList<double>{-2} << QStringList{}
                                                           << QList<int>{0} << "" << 3.0;
        QTest::newRow("unchanged row: no stock statement") << 4.0 << QList<double>{4} << QStringList{"4@0"}
                                                           << QList<int>{} << "" << 4.0;
        // a quantity stored past the gram, shown to the gram
        QTest::newRow("unchanged row past the gram: the stock as it was")
            << 2.0005 << QList<double>{2.0005} << QStringList{"2.0005@0"} << QList<int>{} << "" << 2.0005;
        // The list shows the quantity with three decimals only. Taking off the shown text would
        // leave a remainder of about 0.0005, so the save has to use the stored quantity to arrive
        // at exactly 0.
        QTest::newRow("removing a row past the gram gives back all of it")
            << 2.0005 << QList<double>{2.0005} << QStringList{} << QList<int>{0} << "" << 0.0;
    }
    void stockGuard()
    {
        QFETCH(double, scheda);
        QFETCH(QList<double>, memorizzati);
        QFETCH(QStringList, righe);
        QFETCH(QList<int>, eliminati);
        QFETCH(QString, rifiuto);
        QFETCH(double, finale);
        ArchivioProdotti a;
        BoxRegistrati box;
        const qint64 id = a.prodottoCompleto(QStringLiteral("Farina"), 1, scheda);
        QList<qint64> ids;
        // Stored movements get their ids in the order of the column, so an index in "2@0" or in
        // the removed list points to the same place in memorizzati and ids.
        for (double q : memorizzati)
            ids << a.movimento(id, q);
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        // Drops the rows just read, so the list holds only what the case asks for. A stored
        // movement left out of it is not removed by that: a removal needs an entry in
        // eliminazioni.
        s.movimenti.clear();
        // Splits "2@0" into the quantity 2 and the stored movement 0; "15" has no second piece and
        // becomes a new row with an empty id. The number is read with a dot and written again by
        // F3 in the card's format, which also cuts 2.0005 to three decimals as the list does.
        for (const QString& r : righe) {
            const QStringList p = r.split(u'@');
            s.movimenti.append(rigaScheda(F3(p[0].toDouble()), p.size() > 1 ? QString::number(ids[p[1].toInt()]) : QString()));
        }
        // A removal is a line of text, the shown quantity and then the movement's id, as in "5,000
        // - 12". The id at the end tells which row to delete; the quantity may be rounded.
        for (int i : eliminati)
            s.eliminazioni << QStringLiteral("%1 - %2").arg(F3(memorizzati[i])).arg(ids[i]);
        const EsitoSalvataggio e = SalvataggioProdotto(a.db()).Salva(s, QStringLiteral("~UPD~"), false, QString::number(id));
        QCOMPARE(e.salvato, rifiuto.isEmpty());
        if (!rifiuto.isEmpty()) {
            QCOMPARE(box.conta(), 1);
            QCOMPARE(box.testo(), rifiuto);
            QCOMPARE(s.eliminazioni.size(), eliminati.size());     // kept for a second try
        } else {
            QCOMPARE(box.conta(), 0);
            // Salva changes the card it is given: after a commit the removals are emptied, so
            // saving the same card again does not try to delete rows that are gone.
            QVERIFY(s.eliminazioni.isEmpty());
            // Every row of the list is stored exactly once and every removed one is gone, so the
            // count equals the rows of the case: 2 for "2@0" with "15", and 0 where the list is
            // empty.
            QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = %1").arg(id)),
                     int(righe.size()));
        }
        QCOMPARE(a.giacenza(id).toDouble(), finale);
    }

    void movementColumnsStored()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        const qint64 id = a.prodottoCompleto(QStringLiteral("Olio"), 9, 0);
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        // Both figures have a dot for thousands and a comma for decimals. Read with the two
        // swapped, or with the dot as a decimal mark, "1.234,500" could not come back as the
        // 1234.5 expected in the stock.
        RigaMovimento r = rigaScheda(QStringLiteral("1.234,500"));
        r.costo = QStringLiteral("2.000,25");
        s.movimenti.append(r);
        QVERIFY(SalvataggioProdotto(a.db()).Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        const QList<RigaMovimento> lette = LeggiMovimenti(a.db(), QString::number(id));
        QCOMPARE(lette.size(), 1);
        QCOMPARE(lette[0].quantita, QStringLiteral("1.234,500"));
        QCOMPARE(lette[0].costo, QStringLiteral("2.000,25"));
        QCOMPARE(lette[0].dataAcquisto, QStringLiteral("01/02/2024"));
        QCOMPARE(lette[0].dataScadenza, QStringLiteral("31/12/2030"));
        QCOMPARE(lette[0].fornitore, QStringLiteral("Macelleria Rossi"));
        // A single blank, not an empty text, marks a movement entered on the card. movimentoScheda
        // must recognise the row as such once it has been read back.
        QCOMPARE(lette[0].origine, QStringLiteral(" "));
        QVERIFY(lette[0].movimentoScheda());
        QCOMPARE(a.giacenza(id).toDouble(), 1234.5);
    }

    // The origin shown comes from two columns: M_CarScar gives CAR or SCA, and a row with
    // M_Id_Rettifica gets "R-" in front. With neither id set it is a blank. The rows are expected
    // in the order they were stored.
    void movementOrigins()
    {
        ArchivioProdotti a;
        const qint64 id = a.prodottoCompleto(QStringLiteral("Riso"), 2);
        a.movimento(id, 1, {{"M_Id_Carico", 3}, {"M_CarScar", "C"}});
        a.movimento(id, 1, {{"M_Id_Carico", 3}, {"M_CarScar", "S"}});
        a.movimento(id, 1, {{"M_Id_Rettifica", 2}, {"M_CarScar", "C"}});
        a.movimento(id, 1, {{"M_Id_Rettifica", 2}, {"M_CarScar", "S"}});
        // No supplier has code 55, so this row also checks that a movement whose supplier is
        // missing is still listed and does not drop out of the result.
        a.movimento(id, 1, {{"M_CodFornitore", 55}});
        const QList<RigaMovimento> r = LeggiMovimenti(a.db(), QString::number(id));
        QCOMPARE(r.size(), 5);
        QStringList origini;
        for (const RigaMovimento& m : r)
            origini << m.origine;
        QCOMPARE(origini, (QStringList{"CAR", "SCA", "R-CAR", "R-SCA", " "}));
        QCOMPARE(r[4].fornitore, QString());          // supplier gone: empty name, code kept
        QCOMPARE(r[4].codFornitore, QStringLiteral("55"));
        // Without an extension row the list is empty.
        const qint64 senza = a.prodotto({{"Descrizione", "Senza"}});
        a.movimento(senza, 1);
        QVERIFY(LeggiMovimenti(a.db(), QString::number(senza)).isEmpty());
    }

    // The reset wins over everything else on the card: the stored movements go, the one tied to
    // M_Id_Carico 4 included, and the row of 3 added in the same save is not stored either. The
    // stock ends at 0 and not at 3.
    void stockReset()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        const qint64 id = a.prodottoCompleto(QStringLiteral("Zucchero"), 1, 7);
        a.movimento(id, 7);
        a.movimento(id, 2, {{"M_Id_Carico", 4}});
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        s.movimenti.append(rigaScheda(QStringLiteral("3,000")));
        s.azzeraGiacenza = true;
        QVERIFY(SalvataggioProdotto(a.db()).Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        // The request is used up by the save that carries it out. Left set, the next save of the
        // same card would wipe the movements again.
        QVERIFY(!s.azzeraGiacenza);
        QCOMPARE(a.giacenza(id).toDouble(), 0.0);
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = %1").arg(id)), 0);
    }

    void recompute()
    {
        ArchivioProdotti a;
        const qint64 id = a.prodottoCompleto(QStringLiteral("Sale"), 1, 99);
        // Worked by hand: 10 entered on the card, minus 3 marked S, plus 0.5 marked C, is 7.5. The
        // stored 99 plays no part in the sum and is replaced.
        a.movimento(id, 10);
        a.movimento(id, 3, {{"M_Id_Carico", 1}, {"M_CarScar", "S"}});
        a.movimento(id, 0.5, {{"M_Id_Rettifica", 1}, {"M_CarScar", "C"}});
        QCOMPARE(RicalcolaGiacenza(a.db(), QString::number(id)), 7.5);
        QCOMPARE(a.giacenza(id).toDouble(), 7.5);
        // A product without movements is set to 0 and does not keep its old 4: the sum of no rows
        // must not come out as Null or as "nothing to do".
        const qint64 vuoto = a.prodottoCompleto(QStringLiteral("Pepe"), 1, 4);
        QCOMPARE(RicalcolaGiacenza(a.db(), QString::number(vuoto)), 0.0);
        QCOMPARE(a.giacenza(vuoto).toDouble(), 0.0);
    }

    // A stock the movements add up to beyond what the stock box holds is
    // worked out by the archive, not typed: it is stored nowhere. The
    // recompute returns it unwritten; a movement added on the card that
    // carries the stock past it refuses the whole save by the box's name.
    void stockBeyondItsBoxNotStored()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        while (G().TestiMessaggi.size() <= 964)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[964] = QStringLiteral("%1 out of %2..%3");
        const qint64 id = a.prodottoCompleto(QStringLiteral("Farina"), 1, 5);
        // The two quantities add up to 1000000001, two past the limit of 999999999. Each is within
        // it, so only the sum can be refused.
        a.movimento(id, 999999999);
        a.movimento(id, 2);
        // Starts as true so that the false expected below must have been written by the call.
        bool scritta = true;
        QCOMPARE(RicalcolaGiacenza(a.db(), QString::number(id), &scritta), 1000000001.0);
        QVERIFY(!scritta);
        QCOMPARE(a.giacenza(id).toDouble(), 5.0);

        // Here the save itself passes the limit: 999999998 + 3 = 1000000001. The recompute above
        // can only hand the figure back, while a save has a card to return to, so it refuses and
        // names the box.
        const qint64 pieno = a.prodottoCompleto(QStringLiteral("Semola"), 1, 999999998);
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(pieno), s));
        s.movimenti.append(rigaScheda(QStringLiteral("3,000")));
        SalvataggioProdotto salva(a.db());
        // The caller supplies the name of a box from its index, and the refusal puts it in the
        // message. That is how "box 10" comes into the text and "txt1_10" into the focus from the
        // same index.
        salva.nomeCasella = [](int i) { return QStringLiteral("box %1").arg(i); };
        const EsitoSalvataggio e = salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(pieno));
        QVERIFY(!e.salvato);
        QCOMPARE(e.campo, QStringLiteral("txt1_10"));
        QCOMPARE(box.testi(), QStringList{QStringLiteral("box 10 out of -999.999.999..999.999.999")});
        QCOMPARE(a.giacenza(pieno).toDouble(), 999999998.0);
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = %1").arg(pieno)), 0);
        // one that stays within is stored with its movement
        SchedaProdotto d;
        // Read again into another card because the refused one still holds its row of 3. With 1
        // added the stock is 999999999, the limit itself, which is allowed.
        QVERIFY(LeggiScheda(a.db(), QString::number(pieno), d));
        d.movimenti.append(rigaScheda(QStringLiteral("1,000")));
        QVERIFY(SalvataggioProdotto(a.db()).Salva(d, QStringLiteral("~UPD~"), false, QString::number(pieno)).salvato);
        QCOMPARE(a.giacenza(pieno).toDouble(), 999999999.0);
        // a stock another tool stored beyond, moved back toward the range,
        // stays savable
        const qint64 oltre = a.prodottoCompleto(QStringLiteral("Orzo"), 1, 5000000000.0);
        SchedaProdotto o;
        QVERIFY(LeggiScheda(a.db(), QString::number(oltre), o));
        o.movimenti.append(rigaScheda(QStringLiteral("-1,000")));
        QVERIFY(SalvataggioProdotto(a.db()).Salva(o, QStringLiteral("~UPD~"), false, QString::number(oltre)).salvato);
        QCOMPARE(a.giacenza(oltre).toDouble(), 4999999999.0);
    }

    // After the commit the cost engine brings the recipes in line.
    void cascadeAfterCommit()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        const qint64 id = a.prodottoCompleto(QStringLiteral("Manzo"), 10);
        // One kilogram of the product in one portion of 1000 grams with no markup, so the cost per
        // kg follows the price in proportion.
        const qint64 r = a.ricetta({{"Porzioni", 1}, {"PesoPorzione", 1000}, {"Ricarico", 0}}, {{id, 1}});
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        SalvataggioProdotto salva(a.db());
        // Saves the card unchanged first, to have the recipe costed at the price of 10. That cost
        // is the measure for the rest: at 20 it must be exactly double, whatever the engine adds
        // in its own terms.
        QVERIFY(salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        const double primo = a.campoRicetta("CostoKg", r);
        QVERIFY(primo > 0);
        s.txt1[kPrezzo] = QStringLiteral("20");
        QVERIFY(salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        QCOMPARE(a.campoRicetta("CostoKg", r), 2 * primo);
        // With the switch off the price of 30 is stored but the recipe keeps the cost worked out
        // at 20. Whoever turns it off has to bring the recipes in line some other way.
        salva.cascata = false;
        s.txt1[kPrezzo] = QStringLiteral("30");
        QVERIFY(salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        QCOMPARE(a.campoRicetta("CostoKg", r), 2 * primo);
    }

    // A recipe that cannot be costed met by the rewrites: the save stores
    // nothing, neither the card's row nor a figure, and one box names the
    // recipe under the calculation's own message.
    void cascadeAllOrNothing()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        const qint64 id = a.prodottoCompleto(QStringLiteral("Manzo"), 10);
        // Gives back two ids: the base recipe and the product that stands for it in other recipes.
        // The recipe below uses both that product and the meat, so a new meat price reaches it by
        // two ways and the rewrites go through two levels.
        const auto [b, pb] = a.ricettaBase({{"Porzioni", 1}, {"PesoOttenuto", 1000}}, {{id, 1}});
        a.ricetta({{"Porzioni", 1}, {"PesoPorzione", 1000}, {"Ricarico", 0}}, {{id, 1}, {pb, 1}});
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        SalvataggioProdotto salva(a.db());
        QVERIFY(salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        QCOMPARE(box.conta(), 0);
        // One kilogram at 10 gives a yield of 1000 grams, so the base recipe costs 10 per kg.
        QCOMPARE(a.campoRicetta("CostoKg", b), 10.0);

        // A recipe holding the product and a product without a price.
        const qint64 senzaPrezzo = a.prodotto({{"Descrizione", "Senza prezzo"}});
        a.ricetta({{"Descrizione", "Bollito misto"}, {"Porzioni", 1}, {"PesoPorzione", 100}},
                  {{id, 1}, {senzaPrezzo, 1}});
        // The rows of three tables joined in one list, each in key order. A comparison after the
        // failure then covers the card's own row, its extension row, every recipe figure and the
        // products of base recipes together.
        const QList<QVariantList> prima = a.righe(QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"))
                                          + a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"))
                                          + a.righe(QStringLiteral("Prodotti_Ext"), QStringLiteral("ext_Id_Prodotto"));
        s.txt1[kPrezzo] = QStringLiteral("20");
        s.txt1[kCostoLordo] = QStringLiteral("20");
        QVERIFY(!salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        QCOMPARE(a.righe(QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"))
                     + a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"))
                     + a.righe(QStringLiteral("Prodotti_Ext"), QStringLiteral("ext_Id_Prodotto")),
                 prima);
        // The box shows the calculation's own error with the recipe's name on a line below, so the
        // user knows which recipe to open. A single entry also proves that the successful save
        // before it showed nothing.
        QCOMPARE(box.testi(), QStringList{DescrizioneErrore(13, QStringLiteral("Type mismatch"))
                                          + QStringLiteral("\nBollito misto")});
        QCOMPARE(a.ws().TransactionLevel(), 0);
        // The card as it was typed saves once the recipe can be costed.
        a.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 1 WHERE Id_Prodotto = ?"), QVariantList{senzaPrezzo});
        // The same card object is saved again with no reading in between: the failed attempt must
        // have left the typed price of 20 in it.
        QVERIFY(salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        QCOMPARE(a.campoProdotto("Prezzo", id), 20.0);
        // The product that stands for the base recipe takes its cost as price: 1 kg at 20 for a
        // yield of 1 kg is 20. This shows the second level of the rewrites was committed too.
        QCOMPARE(a.campoProdotto("Prezzo", pb), 20.0);
    }

    // A figure the rewrites would carry beyond the recipe box that shows it
    // (a cost per portion, a base recipe's cost per kg, a selling price
    // from the markup) refuses the whole save: the card's rows and every
    // recipe stay as they were, and one box names the figure, the recipe
    // and the card's box it is worked out from, which takes the focus.
    void cascadeBeyondItsBoxRefused_data()
    {
        // Each row makes a different figure the one that goes past 999999999, and always to the
        // same 1999999998: two kilos at the highest price in a portion, a 100 percent markup on
        // one kilo, two kilos for a yield of one. The price itself stays within its own box.
        QTest::addColumn<QString>("prezzo");
        QTest::addColumn<double>("ricarico");
        QTest::addColumn<bool>("base");
        QTest::addColumn<double>("chili");          // of the product in the recipe
        QTest::addColumn<QString>("figura");
        // (a price beyond the most a price holds is refused by its own box)
        QTest::newRow("the most a price holds, two kilos a portion: the cost per portion")
            << "999999999" << 0.0 << false << 2.0 << "Costo porz. a la carte";
        QTest::newRow("a price inside its box: the selling price the markup doubles")
            << "999999999" << 100.0 << false << 1.0 << "Prezzo vendita Kg";
        QTest::newRow("the most a price holds, two kilos a kilo: a base recipe's cost per kg")
            << "999999999" << 0.0 << true << 2.0 << "Costo al Kg";
    }
    void cascadeBeyondItsBoxRefused()
    {
        QFETCH(QString, prezzo);
        QFETCH(double, ricarico);
        QFETCH(bool, base);
        QFETCH(double, chili);
        QFETCH(QString, figura);

        ArchivioProdotti a;
        BoxRegistrati box;
        TestiFiguraOltre();
        const qint64 id = a.prodottoCompleto(QStringLiteral("Manzo"), 10);
        // A dish gets a portion weight equal to its ingredients, chili times 1000 grams, so its
        // cost per kg stays at the price and only the portion's cost grows with the kilos. The
        // base recipe keeps a yield of 1000 grams, which makes its cost per kg grow instead.
        if (base)
            a.ricettaBase({{"Descrizione", "Fondo bruno"}, {"Porzioni", 1}, {"PesoOttenuto", 1000}}, {{id, chili}});
        else
            a.ricetta({{"Descrizione", "Bollito"}, {"Porzioni", 1}, {"PesoPorzione", chili * 1000}, {"Ricarico", ricarico}},
                      {{id, chili}});
        auto archivio = [&a] {
            return a.righe(QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"))
                   + a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"))
                   + a.righe(QStringLiteral("Prodotti_Ext"), QStringLiteral("ext_Id_Prodotto"));
        };
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        SalvataggioProdotto salva(a.db());
        // This save settles the recipe figures at the old price before the picture is taken.
        // Without it the comparison would start from rows the engine had not worked out yet.
        QVERIFY(salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        const QList<QVariantList> prima = archivio();

        s.txt1[kPrezzo] = prezzo;
        s.txt1[kCostoLordo] = prezzo;
        const EsitoSalvataggio e = salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id));
        QVERIFY(!e.salvato);
        QCOMPARE(archivio(), prima);
        QCOMPARE(a.ws().TransactionLevel(), 0);
        QCOMPARE(box.conta(), 1);
        const QString atteso = QStringLiteral("<%1> of <%2> from <Prezzo> of product <Manzo> would be ")
                                   .arg(figura, base ? QStringLiteral("Fondo bruno") : QStringLiteral("Bollito"));
        // Beginning and end are compared and the figure in between is left open, so the test fixes
        // who is named and which limit was passed without depending on how the computed value is
        // written.
        QVERIFY2(box.testi().first().startsWith(atteso), qPrintable(box.testi().first()));
        QVERIFY2(box.testi().first().endsWith(QStringLiteral(", beyond 999.999.999,00")),
                 qPrintable(box.testi().first()));
        // The price box of the card, the same one the check for a missing price points to: it is
        // the figure the user can change to get the save through.
        QCOMPARE(e.campo, QStringLiteral("txt1_1"));

        // The card corrected, the save goes through.
        s.txt1[kPrezzo] = QStringLiteral("20");
        s.txt1[kCostoLordo] = QStringLiteral("20");
        QVERIFY(salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        QCOMPARE(a.campoProdotto("Prezzo", id), 20.0);
    }

    // A figure of the card beyond its box's rule is refused by the store
    // too, whoever hands it over, naming the box; one stored so by another
    // tool and handed back unchanged leaves the rest of the card savable.
    void ownFigureBeyondItsBoxRefused()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        while (G().TestiMessaggi.size() <= 964)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[964] = QStringLiteral("%1 out of %2..%3");
        const qint64 id = a.prodottoCompleto(QStringLiteral("Manzo"), 10);
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        SalvataggioProdotto salva(a.db());
        salva.nomeCasella = [](int i) { return QStringLiteral("box %1").arg(i); };
        const QList<QVariantList> prima = a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"));
        // A discount of 150 is outside the range of -100 to 100. The second attempt below, with
        // -150, checks the lower end, and the box list is emptied between the two so that each
        // comparison sees one message.
        s.txt1[kSconto] = QStringLiteral("150");
        const EsitoSalvataggio e = salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id));
        QVERIFY(!e.salvato);
        QCOMPARE(e.campo, QStringLiteral("txt1_23"));
        QCOMPARE(box.testi(), QStringList{QStringLiteral("box 23 out of -100..100")});
        // nor a surcharge beyond the whole gross cost
        box.boxes.clear();
        s.txt1[kSconto] = QStringLiteral("-150");
        QVERIFY(!salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        QCOMPARE(box.testi(), QStringList{QStringLiteral("box 23 out of -100..100")});
        QCOMPARE(a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto")), prima);

        a.db().Execute(QStringLiteral("UPDATE Prodotti SET PercSconto = 150 WHERE Id_Prodotto = ?"), QVariantList{id});
        // Read again after the direct update, since the card still holds the refused "-150". Now
        // the 150 in the box is the stored one: only a changed figure is measured against the
        // range, so the new description can be saved and the 150 stays.
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        s.txt1[kDescrizione] = QStringLiteral("Manzo adulto");
        QVERIFY(salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id)).salvato);
        QCOMPARE(a.campoProdotto("PercSconto", id), 150.0);
    }

    // A recipe whose own row takes a figure beyond its box (a quantity of
    // 999.999.999 kg another tool stored): a price typed on the card, small
    // or large, is refused naming the recipe, the figure and its box's
    // range, and the recipe to correct, never the card's price box; nothing
    // is written. Once the recipe's row is corrected the same card saves.
    void recipeOwnDataBeyondItsBox_data()
    {
        // The stored price is 9, so "9,5" raises it a little and "0,5" lowers it. Neither could
        // push a figure out of range by itself, and a refusal that blamed the price would send the
        // user to the wrong place.
        QTest::addColumn<QString>("prezzo");
        QTest::addColumn<bool>("base");
        QTest::addColumn<QString>("figura");
        QTest::newRow("a small price, a dish") << "9,5" << false << "Costo porz. a la carte";
        QTest::newRow("a price lowered, a dish") << "0,5" << false << "Costo porz. a la carte";
        QTest::newRow("a small price, a base recipe") << "9,5" << true << "Costo al Kg";
    }
    void recipeOwnDataBeyondItsBox()
    {
        QFETCH(QString, prezzo);
        QFETCH(bool, base);
        QFETCH(QString, figura);

        ArchivioProdotti a;
        BoxRegistrati box;
        TestiFiguraOltre();
        const qint64 burro = a.prodottoCompleto(QStringLiteral("Burro"), 9);
        // a base recipe's kilogram goes beyond through rows that weigh
        // (nearly) nothing: eggs counted without a reference weight
        const qint64 farina = base ? a.prodotto({{"Descrizione", "Uova"}, {"Prezzo", 10}, {"Id_UnitaMisura", "040"}})
                                   : a.prodottoCompleto(QStringLiteral("Farina"), 10);
        const QString ricetta = base ? QStringLiteral("Frolla") : QStringLiteral("Torta");
        // The helper for base recipes returns a pair, and the recipe's id is its first part. The
        // second ingredient is counted in pieces for the base recipe and weighed for the dish,
        // hence the 3 against the 0.3.
        const qint64 id = base ? a.ricettaBase({{"Descrizione", ricetta}, {"Porzioni", 1}}, {{burro, 0.2}, {farina, 3}})
                                     .first
                               : a.ricetta({{"Descrizione", ricetta}, {"Porzioni", 1}}, {{burro, 0.2}, {farina, 0.3}});
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(burro), s));
        SalvataggioProdotto salva(a.db());
        // Saves once while the quantities are ordinary. It proves that the card and the recipe are
        // fine as they stand, so the later refusal is due to the quantity changed by the next
        // statement.
        QVERIFY(salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(burro)).salvato);
        // another tool stores a quantity its window would never reach
        a.db().Execute(QStringLiteral("UPDATE Ingredienti SET Quantita = 999999999 WHERE Id_Ricetta = ? AND Id_Prodotto = ?"),
                       QVariantList{id, farina});
        auto archivio = [&a] {
            return a.righe(QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"))
                   + a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"))
                   + a.righe(QStringLiteral("Prodotti_Ext"), QStringLiteral("ext_Id_Prodotto"));
        };
        const QList<QVariantList> prima = archivio();

        s.txt1[kPrezzo] = prezzo;
        s.txt1[kCostoLordo] = prezzo;
        const EsitoSalvataggio e = salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(burro));
        QVERIFY(!e.salvato);
        QCOMPARE(archivio(), prima);
        QCOMPARE(a.ws().TransactionLevel(), 0);
        QCOMPARE(box.conta(), 1);
        const QString testo = box.testi().first();
        // With the quantity at 999999999 and a price of 10 that ingredient alone costs 9999999990,
        // ten times the limit, whatever the butter costs. The message therefore has the form
        // without "from".
        QVERIFY2(testo.startsWith(QStringLiteral("<%1> of <%2> would be ").arg(figura, ricetta)), qPrintable(testo));
        QVERIFY2(testo.endsWith(QStringLiteral("(0,00..999.999.999,00): correct <%1>").arg(ricetta)), qPrintable(testo));
        QVERIFY2(!testo.contains(QStringLiteral("Burro")) && !testo.contains(QStringLiteral("Prezzo")), qPrintable(testo));
        // No box of this card could put the recipe right, so the focus is left empty. A caller
        // must expect a refused save that names no field.
        QVERIFY(e.campo.isEmpty());

        // The recipe corrected, the card as typed saves.
        a.db().Execute(QStringLiteral("UPDATE Ingredienti SET Quantita = 3 WHERE Id_Ricetta = ? AND Id_Prodotto = ?"),
                       QVariantList{id, farina});
        box.boxes.clear();
        // The card goes in again just as it was typed, after only the recipe's row was put back to
        // 3. The box list was emptied first, so the count of 0 speaks for this save alone.
        QVERIFY(salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(burro)).salvato);
        QCOMPARE(box.conta(), 0);
        // The typed text has a comma, so it is turned into a number by the same kind of conversion
        // the program uses: "9,5" gives 9.5.
        QCOMPARE(a.campoProdotto("Prezzo", burro), vb::CDbl(prezzo));
    }

    // The contents of a purchase unit keeps the decimals its box keeps,
    // whoever hands the figure over: one past them is refused naming the
    // box, nothing written; a figure within them is stored as typed.
    void contentsKeepTheirBoxDecimals_data()
    {
        // For the refused rows the stored column is 1, the value put there before the card is
        // read. The limit lies between "0,125", which is kept in full, and "0,1255", which is
        // refused and not rounded to three decimals.
        QTest::addColumn<QString>("contenuta");
        QTest::addColumn<bool>("salvato");
        QTest::addColumn<double>("stored");
        QTest::newRow("a tenth of a microgram") << "0,0000001" << false << 1.0;
        QTest::newRow("four decimals") << "0,1255" << false << 1.0;
        QTest::newRow("three decimals") << "0,125" << true << 0.125;
        QTest::newRow("whole") << "6" << true << 6.0;
    }
    void contentsKeepTheirBoxDecimals()
    {
        QFETCH(QString, contenuta);
        QFETCH(bool, salvato);
        QFETCH(double, stored);
        ArchivioProdotti a;
        BoxRegistrati box;
        while (G().TestiMessaggi.size() <= 1122)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[1122] = QStringLiteral("%1: %2 past %3 decimals");
        const qint64 id = a.prodottoCompleto(QStringLiteral("Burro"), 4.5);
        // Sets a known starting value that none of the rows types, so the check on the column
        // tells a refusal from a save in every case.
        a.db().Execute(QStringLiteral("UPDATE Prodotti SET QtaContenuta = 1 WHERE Id_Prodotto = ?"), QVariantList{id});
        SchedaProdotto s;
        QVERIFY(LeggiScheda(a.db(), QString::number(id), s));
        SalvataggioProdotto salva(a.db());
        salva.nomeCasella = [](int i) { return QStringLiteral("box %1").arg(i); };
        const QList<QVariantList> prima = a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"));
        s.txt1[kQtaContenuta] = contenuta;
        const EsitoSalvataggio e = salva.Salva(s, QStringLiteral("~UPD~"), false, QString::number(id));
        QCOMPARE(e.salvato, salvato);
        QCOMPARE(a.campoProdotto("QtaContenuta", id), stored);
        if (salvato)
            return;
        QCOMPARE(e.campo, QStringLiteral("txt1_9"));
        QCOMPARE(box.testi(), QStringList{QStringLiteral("box 9: %1 past 3 decimals").arg(contenuta)});
        QCOMPARE(a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto")), prima);
    }

    // Answers 6 and 7 are the Yes and No of the question M4. M5 and M54 are refusals shown in its
    // place: the product is still used in a recipe or in a menu, and the answer waiting in the
    // queue must not delete it.
    void deleteChecks_data()
    {
        QTest::addColumn<QString>("uso");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("in a recipe") << "ricetta" << 6 << int(EsitoEliminazione::InRicetta) << "M5";
        QTest::newRow("product line of a menu") << "menuP" << 6 << int(EsitoEliminazione::InMenu) << "M54";
        // A menu line with a Null type is treated like one of type P, so the product is kept. A
        // comparison with 'P' alone would miss it in SQL, where Null equals nothing.
        QTest::newRow("line without a type counts as a product") << "menuNull" << 6 << int(EsitoEliminazione::InMenu) << "M54";
        // Menu_Ricette holds products and recipes in the same Id_Ricetta column, and only Tipo
        // tells them apart. The same number on a line of type R is a recipe, so it does not stop
        // the product from being deleted.
        QTest::newRow("recipe line with the same id") << "menuR" << 6 << int(EsitoEliminazione::Eliminato) << "M4";
        QTest::newRow("answer No") << "" << 7 << int(EsitoEliminazione::Rinunciato) << "M4";
        QTest::newRow("answer Yes") << "" << 6 << int(EsitoEliminazione::Eliminato) << "M4";
        QTest::newRow("no extension row") << "senzaExt" << 6 << int(EsitoEliminazione::Eliminato) << "M4";
    }
    void deleteChecks()
    {
        QFETCH(QString, uso);
        QFETCH(int, risposta);
        QFETCH(int, esito);
        QFETCH(QString, messaggio);
        ArchivioProdotti a;
        BoxRegistrati box;
        // The answer is queued before the call, because the question is asked inside
        // EliminaProdotto.
        box.risposte << risposta;
        const qint64 id = uso == QLatin1String("senzaExt") ? a.prodotto({{"Descrizione", "Nudo"}})
                                                           : a.prodottoCompleto(QStringLiteral("Timo"), 3);
        // Every product gets a movement, so a delete has something to take away in that table as
        // well and a kept product can be seen to have kept it.
        a.movimento(id, 2);
        if (uso == QLatin1String("ricetta"))
            a.ricetta({}, {{id, 1}});
        if (uso.startsWith(QLatin1String("menu"))) {
            const QVariant tipo = uso == QLatin1String("menuP") ? QVariant(QStringLiteral("P"))
                                  : uso == QLatin1String("menuR") ? QVariant(QStringLiteral("R")) : QVariant();
            const qint64 m = a.menu({{"Descrizione", "Pranzo"}}, {});
            a.inserisci(QStringLiteral("Menu_Ricette"), {{"Id_Menu", m}, {"Tipo", tipo}, {"Id_Ricetta", id}});
        }
        QCOMPARE(int(EliminaProdotto(a.db(), QString::number(id))), esito);
        // Exactly one box in every case: a refusal is not followed by the question, and a finished
        // delete is not followed by a notice.
        QCOMPARE(box.conta(), 1);
        QCOMPARE(box.testo(), messaggio);
        // The result decides what the tables must show: after a delete the product, its movements
        // and its extension row are gone together, and after a refusal or a No the product and its
        // movement are both still there.
        const bool via = esito == int(EsitoEliminazione::Eliminato);
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti WHERE Id_Prodotto = %1").arg(id)), via ? 0 : 1);
        QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE M_Id_Prodotto = %1").arg(id)), via ? 0 : 1);
        if (via)
            QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = %1").arg(id)), 0);
    }

    // An empty id, as on a card with nothing loaded, and an id no product has give the same
    // result. For the empty one the user is not asked to confirm anything.
    void deleteOfNothing()
    {
        ArchivioProdotti a;
        BoxRegistrati box;
        QCOMPARE(EliminaProdotto(a.db(), QString()), EsitoEliminazione::NonTrovato);
        QCOMPARE(box.conta(), 0);
        QCOMPARE(EliminaProdotto(a.db(), QStringLiteral("77")), EsitoEliminazione::NonTrovato);
    }
};

// Starts the tests with a QCoreApplication and no display, which works because BoxRegistrati
// records the messages and gives the answers. The .moc file included below holds the code Q_OBJECT
// needs for a class declared in a .cpp file; without it the test does not link.
QTEST_GUILESS_MAIN(TestArchivioProdotti)
#include "tst_archivioprodotti.moc"
