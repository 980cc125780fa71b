// The menu store: the menu tree's rows, the lookups, loading a menu with its
// groups and lines (and the lines a tree cannot show), the required fields,
// the save by column type and by mode, and the delete.

#include "ArchivioMenuProva.h"

#include "menus/ArchivioMenu.h"
#include "platform/dao/dao.h"
#include "services/Formato.h"
#include "services/Globali.h"
#include "support/Archivi.h"

#include <QTest>

using namespace menus;

namespace {

// A menu as the editor holds it: three groups, lines under the first and
// the third (node indexes with gaps, as the tree numbers them).
struct Composizione {
    // scheda() hands out a pointer to the lines held here, so a Composizione must outlive each
    // card made from it.
    ModelloMenu modello;
    // Each node is key, text, kind, parent key and index. The kind is "R" for a product line too;
    // the letter of the key (P13) tells it from a recipe.
    QVector<NodoComposizione> nodi;

    Composizione()
    {
        modello.lstGruppi = {QStringLiteral("G010"), QStringLiteral("G020"), QStringLiteral("G030")};
        nodi = {{QStringLiteral("G010"), QStringLiteral("Aperitivi"), QStringLiteral("G"), QString(), 1},
                {QStringLiteral("G020"), QStringLiteral("Antipasti"), QStringLiteral("G"), QString(), 2},
                {QStringLiteral("G030"), QStringLiteral("Primi"), QStringLiteral("G"), QString(), 3},
                {QStringLiteral("R11"), QStringLiteral("Spritz"), QStringLiteral("R"), QStringLiteral("G010"), 4},
                {QStringLiteral("R12"), QStringLiteral("Risotto"), QStringLiteral("R"), QStringLiteral("G030"), 5},
                {QStringLiteral("P13"), QStringLiteral("Olive"), QStringLiteral("R"), QStringLiteral("G010"), 7}};
        riga(QStringLiteral("11"), QStringLiteral("R"), 20, 1, 5, 0, 0);
        riga(QStringLiteral("12"), QStringLiteral("R"), 0, 2, 0, 25, 12.5);
        riga(QStringLiteral("13"), QStringLiteral("P"), 10, 0, 3, 0, 0);
    }
    // Adds the figures of one line, handed over as text. They are found again under type letter
    // and number ("R" and "12" give R12), which must match the key of a node, or the save has a
    // line without figures.
    void riga(const QString& id, const QString& tipo, int porz, int gram, int cp, double perc, double fina)
    {
        NuovaRiga r;
        r.tipo = tipo;
        r.porzioni = QString::number(porz);
        r.grammatura = QString::number(gram);
        r.copertiSpesa = QString::number(cp);
        r.perc = vb::CStr(perc);
        r.finale = vb::CStr(fina);
        modello.righe.Aggiungi(id, r, {});
    }
    // Builds a complete card that SaveMenu accepts, so a test changes just the field it is about.
    // The id is left empty: with "~UPD~" the caller must set it to a stored menu.
    SchedaMenu scheda(const QString& modo = QStringLiteral("~INS~")) const
    {
        SchedaMenu s;
        s.modoEdit = modo;
        // The order matters, since tests reach these by index: 0 is the description, 1 the covers,
        // 2 the notes.
        s.caselle = {QStringLiteral("Pranzo di nozze"), QStringLiteral("80"), QStringLiteral("Note"),
                     QStringLiteral("Intestazione"), QStringLiteral("Piede")};
        s.tipoScelto = true;
        s.tipo = QStringLiteral("030");
        s.nomeTipo = QStringLiteral("Matrimonio");
        s.grammatura = 2;
        s.iva = QStringLiteral("10");
        s.doruVaze = QStringLiteral("30");
        // Prices are text as typed, with a dot for thousands and a comma for decimals: "2.640" is
        // stored as 2640.
        s.prezzoVCop = QStringLiteral("33");
        s.prezzoVMenu = QStringLiteral("2.640");
        // The costs are plain numbers with more decimals than the currency keeps, so that the
        // rounding of the save shows: 9.125 becomes 9.13 and 730.004 becomes 730.
        s.costoCoperto = 9.125;
        s.costoMenu = 730.004;
        s.gruppi = modello.lstGruppi;
        s.nodi = nodi;
        // Points into this object and copies nothing, so a line changed in the model after this
        // call is still seen by the save.
        s.righe = &modello.righe;
        return s;
    }
};

} // namespace

// Each test that needs an archive builds its own on the stack, so no row passes from one test to
// another. A slot ending in _data supplies the rows for the slot of the same name, which runs once
// for each row.
class TestArchivioMenu : public QObject {
    Q_OBJECT
private slots:
    void albero();
    void elementiCombo();
    void portata_data();
    void portata();
    void controllaDati_data();
    void controllaDati();
    void salvaNuovo();
    void colonne_data();
    void colonne();
    void righePerTipo_data();
    void righePerTipo();
    void figureRigheOltre_data();
    void figureRigheOltre();
    void aggiornaDueVolte();
    void cambioTipo();
    void copie();
    void testiTagliati();
    void fallimentoAnnulla_data();
    void fallimentoAnnulla();
    void carica();
    void caricaRigheEscluse();
    void andataERitorno();
    void elimina();
    void eliminaFallita();
};

// The menus are stored out of order so that the sort shows. Carta (type 010) comes before Alfa
// (030), so types go by code: by description Matrimonio would precede Menu alla carta. Within a
// type the menus go by name.
void TestArchivioMenu::albero()
{
    ArchivioMenuProva a;
    a.inserisci(QStringLiteral("Menu"), {{"Descrizione", "Zeta"}, {"Id_TipoMenu", "030"}});
    a.inserisci(QStringLiteral("Menu"), {{"Descrizione", "Alfa"}, {"Id_TipoMenu", "030"}});
    a.inserisci(QStringLiteral("Menu"), {{"Descrizione", "Carta"}, {"Id_TipoMenu", "010"}});
    a.inserisci(QStringLiteral("Menu"), {{"Descrizione", "Senza tipo"}, {"Id_TipoMenu", "999"}});
    a.inserisci(QStringLiteral("Menu"), {{"Descrizione", "Nessun tipo"}, {"Id_TipoMenu", QVariant()}});
    const QList<VoceAlbero> tutti = LeggiAlbero(QString());
    QCOMPARE(tutti.size(), 5);
    QCOMPARE(tutti[0].descrizione, QStringLiteral("Carta"));
    QCOMPARE(tutti[0].descrizioneTipo, QStringLiteral("Menu alla carta"));
    QCOMPARE(tutti[1].descrizione, QStringLiteral("Alfa"));
    QCOMPARE(tutti[2].descrizione, QStringLiteral("Zeta"));
    // Without a type, or with one the table lacks: last, by name, no type.
    QCOMPARE(tutti[3].descrizione, QStringLiteral("Nessun tipo"));
    QCOMPARE(tutti[4].descrizione, QStringLiteral("Senza tipo"));
    // Code 999 is not handed on: it reads back as an empty type, so a menu with an unknown code
    // lands under the same key as one with no type.
    QCOMPARE(tutti[4].tipo, QString());
    QCOMPARE(ChiaveTipo(tutti[4].tipo), ChiaveSenzaTipo);
    const QList<VoceAlbero> filtrati = LeggiAlbero(QStringLiteral("030"));
    QCOMPARE(filtrati.size(), 2);
    QCOMPARE(filtrati[0].tipo, QStringLiteral("030"));
    // A filter value travels bound: a quote is only a code that is no type.
    QCOMPARE(LeggiAlbero(QStringLiteral("0' OR '1'='1")).size(), 0);
    // A type key is M with six digits and a menu key is M with the bare, trimmed number. Menu 10
    // gives M10 and type 010 gives M000010, so the two cannot clash in one tree.
    QCOMPARE(ChiaveTipo(QStringLiteral("010")), QStringLiteral("M000010"));
    QCOMPARE(ChiaveMenu(QStringLiteral(" 12 ")), QStringLiteral("M12"));
}

// A combo entry carries its codes inside its text: the words shown fill the first 100 characters
// and the code starts at position 100, which is why the checks cut with mid(100).
void TestArchivioMenu::elementiCombo()
{
    ArchivioMenuProva a;
    const char* portate[][2] = {{"010", "Aperitivi"}, {"140", "Formaggi"}, {"200", "Ricette base"}};
    for (const auto& p : portate)
        a.inserisci(QStringLiteral("T_Portate"), {{"Id_Portata", p[0]}, {"Descrizione", p[1]}});
    // Of these only two reach the course list: Formaggi e latticini joins the course Formaggi, and
    // Frutta gets an entry of its own. Oli is left out although its VisMenu is -1, and so is
    // Bevande with 0.
    const char* tipi[][3] = {{"060", "Formaggi e latticini", "-1"}, {"080", "Frutta", "-1"},
                             {"090", "Oli", "-1"}, {"120", "Bevande", "0"}};
    for (const auto& t : tipi)
        a.inserisci(QStringLiteral("T_TipoProdotto"), {{"Id_Tipo", t[0]}, {"Descrizione", t[1]}, {"VisMenu", QString::fromLatin1(t[2]).toInt()}});

    const QStringList p = ElementiPortate();
    // Seven rows went in and three entries come out: Aperitivi, Formaggi and Frutta. The course
    // Ricette base is left out as well.
    QCOMPARE(p.size(), 3);
    QCOMPARE(p[0].mid(100), QStringLiteral("R010"));
    // The code has two slots of four characters, the recipe course and then the product type: R140
    // at 100 and P060 at 104.
    QCOMPARE(p[1].mid(100), QStringLiteral("R140P060"));
    QCOMPARE(p[1].left(8), QStringLiteral("Formaggi"));
    QCOMPARE(p[2].left(6), QStringLiteral("Frutta"));
    // With no recipe course the first slot is filled with blanks, so the product code stays at 104
    // for whoever cuts the text by position.
    QCOMPARE(p[2].mid(100, 4), QStringLiteral("    "));
    QCOMPARE(p[2].mid(104), QStringLiteral("P080"));

    const QStringList filtro = ElementiFiltroTipi();
    QCOMPARE(filtro.size(), 5);
    QCOMPARE(filtro[0].mid(100), QStringLiteral("*"));
    // The filter goes by type code, so 010 follows the "*" entry, whereas the list of menu types
    // below goes by description and starts with Banchetto (020).
    QCOMPARE(filtro[1].mid(100), QStringLiteral("010"));
    const QStringList tipiMenu = ElementiTipiMenu();
    QCOMPARE(tipiMenu[0].left(9), QStringLiteral("Banchetto"));

    const QList<Gruppo> g = LeggiGruppiPredefiniti();
    QCOMPARE(g.size(), 3);
    // A group's key is G and its code, the same form the composition nodes and lstGruppi use.
    QCOMPARE(g[0].chiave, QStringLiteral("G010"));
    QCOMPARE(g[2].titolo, QStringLiteral("Primi"));
}

// The expected position is the index of the course a group title selects, -1 when it selects none.
void TestArchivioMenu::portata_data()
{
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<int>("posizione");
    QTest::newRow("Formaggi any case") << "Formaggi" << 13;
    QTest::newRow("primi") << "primi" << 3;
    // The whole title has to match: neither a longer title that starts with a course name nor one
    // with a blank in front is accepted, though upper and lower case are the same.
    QTest::newRow("old long title selects nothing") << "Primi piatti" << -1;
    QTest::newRow("leading blank selects nothing") << " PRIMI" << -1;
    QTest::newRow("caffe") << QString::fromUtf8("Caffè") << 20;
    // Two titles may lead to one entry: Bevande and Caffè both give 20, Liquori and Vini both give
    // 21.
    QTest::newRow("bevande with caffe") << "Bevande" << 20;
    QTest::newRow("vini") << "Vini" << 21;
    QTest::newRow("liquori with vini") << "Liquori" << 21;
    QTest::newRow("secondi pesce") << "Secondi pesce" << 6;
    QTest::newRow("secondi carne") << "Secondi carne" << 7;
    QTest::newRow("dessert") << "Dessert" << 15;
    QTest::newRow("pane") << "Pane" << 17;
}

void TestArchivioMenu::portata()
{
    QFETCH(QString, titolo);
    QTEST(PosizionePortata(titolo), "posizione");
}

// The rows also settle the order of the checks: when several things are missing, one field is
// reported.
void TestArchivioMenu::controllaDati_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<bool>("tipoScelto");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("coperti");
    QTest::addColumn<int>("grammatura");
    QTest::addColumn<int>("campo");
    // The expected field travels as a plain int, so the enum needs no registration with Qt's type
    // system to be a data column.
    const int ok = int(CampoMancante::Nessuno), d = int(CampoMancante::Descrizione), t = int(CampoMancante::Tipo),
              c = int(CampoMancante::Coperti), g = int(CampoMancante::Grammatura),
              oltre = int(CampoMancante::CopertiOltre);
    QTest::newRow("all there") << "Cena" << true << "020" << "20" << 2 << ok;
    // Description, type, covers and grammage are all missing here, and the description is the one
    // named.
    QTest::newRow("blank description first") << "  " << false << "" << "" << 0 << d;
    QTest::newRow("no type") << "Cena" << false << "" << "20" << 2 << t;
    QTest::newRow("empty covers") << "Cena" << true << "020" << " " << 2 << c;
    QTest::newRow("zero covers") << "Cena" << true << "020" << "0" << 2 << c;
    // The covers are read as a whole number, so 0,5 becomes 0 and counts as missing, not as out of
    // range.
    QTest::newRow("0,5 covers reads as 0") << "Cena" << true << "020" << "0,5" << 2 << c;
    // letters are no covers the box reads: its own refusal names them
    QTest::newRow("12 and letters is no figure") << "Cena" << true << "020" << "12ab" << 1 << oltre;
    // Type 010 may leave the covers empty, but covers that are typed must still be within range,
    // as its row with ten nines shows.
    QTest::newRow("a la carte needs no covers") << "Carta" << true << "010" << "" << 1 << ok;
    QTest::newRow("no grammage") << "Cena" << true << "020" << "20" << 0 << g;
    // Covers beyond the covers box (1 to 999), however many digits: the
    // box's own refusal, never a figure the archive cannot hold.
    QTest::newRow("the most covers") << "Cena" << true << "020" << "999" << 2 << ok;
    QTest::newRow("one cover too many") << "Cena" << true << "020" << "1000" << 2 << oltre;
    // One more than the largest signed 32-bit integer: a reading that wrapped round would turn it
    // negative or into some other figure instead of refusing it.
    QTest::newRow("past a whole number") << "Cena" << true << "020" << "2147483648" << 2 << oltre;
    QTest::newRow("ten nines") << "Cena" << true << "020" << "9999999999" << 2 << oltre;
    QTest::newRow("a la carte too") << "Carta" << true << "010" << "9999999999" << 1 << oltre;
}

void TestArchivioMenu::controllaDati()
{
    QFETCH(QString, descrizione);
    QFETCH(bool, tipoScelto);
    QFETCH(QString, tipo);
    QFETCH(QString, coperti);
    QFETCH(int, grammatura);
    QTEST(int(ControllaDati(descrizione, tipoScelto, tipo, coperti, grammatura)), "campo");
}

// Follows one new card into the three tables Menu, Menu_Gruppi and Menu_Ricette. The composition
// has a group without lines and a gap in its node indexes, so both have to survive the save.
void TestArchivioMenu::salvaNuovo()
{
    ArchivioMenuProva a;
    BoxRegistrati box;
    const Composizione c;
    const EsitoSalvataggio e = SaveMenu(c.scheda());
    QVERIFY(e.salvato);
    QVERIFY(e.nuovo);
    QVERIFY(!e.tipoCambiato);
    QCOMPARE(box.conta(), 0);
    const qint64 id = e.id.toLongLong();
    QVERIFY(id > 0);
    QCOMPARE(a.valore("Menu", "Descrizione", id).toString(), QStringLiteral("Pranzo di nozze"));
    QCOMPARE(a.valore("Menu", "Id_TipoMenu", id).toString(), QStringLiteral("030"));
    QCOMPARE(a.valore("Menu", "GrammaturaUsata", id).toString(), QStringLiteral("2"));
    // The card built by scheda() sets no date, so a value here was not supplied by the test.
    QVERIFY(!a.valore("Menu", "Data", id).isNull());
    // Every group, with or without lines, at positions 1, 2, 3.
    QCOMPARE(a.righe(QStringLiteral("SELECT Id_Gruppo, Titolo, Posizione FROM Menu_Gruppi WHERE Id_Menu = ? "
                                    "ORDER BY Posizione"), {id}),
             (QStringList{"G010|Aperitivi|1", "G020|Antipasti|2", "G030|Primi|3"}));
    // Lines at their node indexes, a zero portion stored as 1, the line's
    // own grammage for a banquet menu.
    QCOMPARE(a.righe(QStringLiteral("SELECT Id_Gruppo, Id_Ricetta, Descrizione, Tipo, Porzioni_Coperti, "
                                    "GrammaturaUsata, Posizione, Perc, Importo FROM Menu_Ricette "
                                    "WHERE Id_Menu = ? ORDER BY Posizione"), {id}),
             (QStringList{"G010|11|Spritz|R|20|1|4|0|0", "G030|12|Risotto|R|1|2|5|25|12.5",
                          "G010|13|Olive|P|10|0|7|0|0"}));
}

// Each row types one value into one field and gives the column it must reach. The type of the
// expected QVariant chooses the comparison: doubles are compared as numbers, the rest as text.
void TestArchivioMenu::colonne_data()
{
    QTest::addColumn<QString>("casella");     // field: value typed
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QVariant>("atteso");
    QTest::newRow("covers number") << "coperti" << "12" << "Coperti" << QVariant(12);
    QTest::newRow("covers empty is Null") << "coperti" << " " << "Coperti" << QVariant();
    // In Qt 6 a QVariant holding a null QString is not null itself, so this row asks for an empty
    // text in the column, while QVariant() in the row above asks for Null.
    QTest::newRow("notes empty text") << "note" << "" << "Note" << QVariant(QString());
    // VAT drops what follows the comma, so 10,5 is stored as 10. The food cost below keeps its
    // decimals (27,5 is 27.5), so the two fields cannot share one way of reading.
    QTest::newRow("vat read up to the comma") << "iva" << "10,5" << "AliquotaIVA" << QVariant(10.0);
    QTest::newRow("vat empty is 0") << "iva" << "" << "AliquotaIVA" << QVariant(0.0);
    QTest::newRow("food cost decimal comma") << "doruVaze" << "27,5" << "DoruVaze" << QVariant(27.5);
    QTest::newRow("food cost empty is 0") << "doruVaze" << "" << "DoruVaze" << QVariant(0.0);
    QTest::newRow("price with thousands") << "prezzoVMenu" << "2.640,50" << "PrezzoVMenu" << QVariant(2640.5);
    QTest::newRow("cover cost rounded to the currency") << "costoCoperto" << "9.125" << "CostoCoperto" << QVariant(9.13);
    QTest::newRow("menu cost rounded to the currency") << "costoMenu" << "730.004" << "CostoMenu" << QVariant(730.0);
    // Grammage 0 means none chosen; the column gets an empty text and not "0".
    QTest::newRow("no grammage stores the empty text") << "grammatura" << "0" << "GrammaturaUsata" << QVariant(QString());
}

void TestArchivioMenu::colonne()
{
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    QFETCH(QString, colonna);
    QFETCH(QVariant, atteso);
    ArchivioMenuProva a;
    BoxRegistrati box;
    const Composizione c;
    SchedaMenu s = c.scheda();
    // The rest of the card stays complete, so a refusal or a wrong column can come only from the
    // field changed here. A name that matches no branch would leave the card as it is.
    if (casella == QLatin1String("coperti")) s.caselle[1] = testo;
    else if (casella == QLatin1String("note")) s.caselle[2] = testo;
    else if (casella == QLatin1String("iva")) s.iva = testo;
    else if (casella == QLatin1String("doruVaze")) s.doruVaze = testo;
    else if (casella == QLatin1String("prezzoVMenu")) s.prezzoVMenu = testo;
    else if (casella == QLatin1String("costoCoperto")) s.costoCoperto = testo.toDouble();
    else if (casella == QLatin1String("costoMenu")) s.costoMenu = testo.toDouble();
    else if (casella == QLatin1String("grammatura")) s.grammatura = testo.toInt();
    const EsitoSalvataggio e = SaveMenu(s);
    QVERIFY2(e.salvato, qPrintable(box.testo()));
    const QVariant v = a.valore("Menu", colonna, e.id.toLongLong());
    // Nullness is compared first, because Null and an empty text would look the same once turned
    // into strings.
    QCOMPARE(v.isNull(), atteso.isNull());
    // For doubles QCOMPARE allows a tiny relative difference, which a comparison as text would
    // not.
    if (atteso.typeId() == QMetaType::Double)
        QCOMPARE(v.toDouble(), atteso.toDouble());
    else if (!atteso.isNull())
        QCOMPARE(v.toString(), atteso.toString());
}

void TestArchivioMenu::righePerTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("grammaturaMenu");
    QTest::addColumn<QStringList>("righe");     // Porzioni_Coperti|GrammaturaUsata by position
    // Portions 20, 0, 10 are stored as 20, 1, 10, each with the grammage of its own line: 1, 2, 0.
    QTest::newRow("banquet: portions and the line's grammage") << "030" << 2 << QStringList{"20|1", "1|2", "10|0"};
    // The same lines now store their shopping covers: 5, 0, 3 become 5, 1, 3. The line's own
    // grammage is ignored and each gets the menu's, 1.
    QTest::newRow("a la carte: shopping covers and the menu's grammage") << "010" << 1 << QStringList{"5|1", "1|1", "3|1"};
}

void TestArchivioMenu::righePerTipo()
{
    QFETCH(QString, tipo);
    QFETCH(int, grammaturaMenu);
    ArchivioMenuProva a;
    BoxRegistrati box;
    const Composizione c;
    SchedaMenu s = c.scheda();
    s.tipo = tipo;
    s.grammatura = grammaturaMenu;
    const EsitoSalvataggio e = SaveMenu(s);
    QVERIFY(e.salvato);
    QTEST(a.righe(QStringLiteral("SELECT Porzioni_Coperti, GrammaturaUsata FROM Menu_Ricette WHERE Id_Menu = ? "
                                 "ORDER BY Posizione"), {e.id.toLongLong()}), "righe");
}

// Each refused row has a single figure out of range, so it is clear which of the two boxes the
// message has to name.
void TestArchivioMenu::figureRigheOltre_data()
{
    QTest::addColumn<double>("finale");
    QTest::addColumn<double>("perc");
    QTest::addColumn<bool>("rifiutato");
    QTest::newRow("price beyond its box") << 2e9 << 25.0 << true;
    QTest::newRow("negative price") << -1.0 << 25.0 << true;
    QTest::newRow("negative food cost") << 12.5 << -3.0 << true;
    // The upper limit itself is accepted, in both figures at once.
    QTest::newRow("at the limits") << 999999999.0 << 999999999.0 << false;
}

// A line's price or food cost its box would refuse, however it came into
// the line: the save refuses the whole menu naming the line and the box
// before anything is written; the limits are stored.
void TestArchivioMenu::figureRigheOltre()
{
    QFETCH(double, finale);
    QFETCH(double, perc);
    QFETCH(bool, rifiutato);
    ArchivioMenuProva a;
    // the refusal's words, as the message table holds them
    G().TestiMessaggi.resize(std::max<qsizetype>(G().TestiMessaggi.size(), 1113));
    // The text takes the line's name, the box's caption, the figure and the two limits. It has to
    // be set after the archive is built, since that constructor replaces the whole list.
    G().TestiMessaggi[1112] = QStringLiteral("La riga «%1» ha %2 %3, oltre quanto la casella accetta (da %4 a %5): "
                                             "il menu non è stato salvato.");
    BoxRegistrati box;
    Composizione c;
    // Returns a pointer into the model, so the figures below go in without passing through any
    // box.
    RigaMenu* r = c.modello.righe.Riga(QStringLiteral("R12"));
    QVERIFY(r);
    // riga() gives the line no description, and the refusal is expected to name the line by it.
    r->Descrizione = QStringLiteral("Risotto");
    r->Finale = finale;
    r->Perc = perc;
    SchedaMenu s = c.scheda();
    // The refusal names a box by the caption that comes with the card; scheda() leaves both
    // captions empty.
    s.nomeFinale = QStringLiteral("Prezzo finale");
    s.nomePerc = QStringLiteral("% Food cost");
    const int menuPrima = a.righe(QStringLiteral("SELECT Id_Menu FROM Menu"), {}).size();
    const EsitoSalvataggio e = SaveMenu(s);
    QCOMPARE(e.salvato, !rifiutato);
    if (rifiutato) {
        QCOMPARE(box.conta(), 1);
        QVERIFY2(box.testo().contains(QStringLiteral("«Risotto»")), qPrintable(box.testo()));
        // Works out which caption is due: 2e9 and -1 are wrong prices, while with a price of 12.5
        // the food cost of -3 must be the one named.
        QVERIFY2(box.testo().contains(finale < 0 || finale > 1e9 ? s.nomeFinale : s.nomePerc), qPrintable(box.testo()));
        QVERIFY2(box.testo().contains(QStringLiteral("non è stato salvato")), qPrintable(box.testo()));
        // The count of menus is unchanged, so not even the menu's own row was written before the
        // line was refused.
        QCOMPARE(a.righe(QStringLiteral("SELECT Id_Menu FROM Menu"), {}).size(), menuPrima);
        return;
    }
    // Reached only by the accepted row, as a refused save leaves no menu to look up.
    QCOMPARE(a.righe(QStringLiteral("SELECT Perc, Importo FROM Menu_Ricette WHERE Id_Menu = ? AND Id_Ricetta = 12"),
                     {e.id.toLongLong()}),
             QStringList{QStringLiteral("999999999|999999999")});
}

void TestArchivioMenu::aggiornaDueVolte()
{
    ArchivioMenuProva a;
    BoxRegistrati box;
    const Composizione c;
    const EsitoSalvataggio primo = SaveMenu(c.scheda());
    // The keys are kept to tell rows updated in place from rows deleted and inserted again, which
    // would give the same counts below.
    const QStringList idPrima = a.righe(QStringLiteral("SELECT Id_MenuRicetta FROM Menu_Ricette"));
    SchedaMenu s = c.scheda(QStringLiteral("~UPD~"));
    s.id = primo.id;
    s.caselle[0] = QStringLiteral("Pranzo rinominato");
    // The second round saves over what the first one wrote: if an update added rows, the three
    // groups and three lines would grow with each pass.
    for (int volta = 0; volta < 2; ++volta) {
        const EsitoSalvataggio e = SaveMenu(s);
        QVERIFY(e.salvato);
        QVERIFY(!e.nuovo);
        QVERIFY(!e.tipoCambiato);
        QCOMPARE(e.id, primo.id);
    }
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), 1);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Gruppi")), 3);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette")), 3);
    // The lines are written in place: a save that changes none of them
    // keeps their keys.
    QCOMPARE(a.righe(QStringLiteral("SELECT Id_MenuRicetta FROM Menu_Ricette")), idPrima);
    QCOMPARE(a.valore("Menu", "Descrizione", primo.id.toLongLong()).toString(), QStringLiteral("Pranzo rinominato"));
}

void TestArchivioMenu::cambioTipo()
{
    ArchivioMenuProva a;
    BoxRegistrati box;
    const Composizione c;
    const EsitoSalvataggio primo = SaveMenu(c.scheda());
    // The stored type is 030 and the card now says 050. tipoCambiato is true for such an update,
    // but not for a new menu or an update that keeps the type.
    SchedaMenu s = c.scheda(QStringLiteral("~UPD~"));
    s.id = primo.id;
    s.tipo = QStringLiteral("050");
    const EsitoSalvataggio e = SaveMenu(s);
    QVERIFY(e.salvato);
    QVERIFY(e.tipoCambiato);
    QCOMPARE(a.valore("Menu", "Id_TipoMenu", primo.id.toLongLong()).toString(), QStringLiteral("050"));
}

void TestArchivioMenu::copie()
{
    ArchivioMenuProva a;
    BoxRegistrati box;
    const Composizione c;
    const EsitoSalvataggio originale = SaveMenu(c.scheda());
    SchedaMenu s = c.scheda(QStringLiteral("~UPD~"));
    s.id = originale.id;
    // With copia set, an update card is stored as a new menu and the id it carries is left alone,
    // so the same card can be copied again.
    s.copia = true;
    s.caselle[1] = QStringLiteral("99");     // a pending edit goes into the copy only
    const QStringList attesi = {QStringLiteral("Copia di Pranzo di nozze"),
                                QStringLiteral("Copia di Pranzo di nozze (2)"),
                                QStringLiteral("Copia di Pranzo di nozze (3)")};
    // The card does not change between rounds, so the numbers come from the names already stored:
    // the first copy takes the plain name, the second finds it in use and becomes (2), the third
    // (3).
    for (const QString& nome : attesi) {
        const EsitoSalvataggio e = SaveMenu(s);
        QVERIFY(e.salvato);
        QVERIFY(e.nuovo);
        QVERIFY(e.id != originale.id);
        QCOMPARE(e.descrizione, nome);
        QCOMPARE(a.valore("Menu", "Descrizione", e.id.toLongLong()).toString(), nome);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Id_Menu = ?"), {e.id.toLongLong()}), 3);
    }
    // The original still has 80 covers and its three lines; the 99 went into the copies.
    QCOMPARE(a.valore("Menu", "Coperti", originale.id.toLongLong()).toInt(), 80);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Id_Menu = ?"), {originale.id.toLongLong()}), 3);

    // Copying a menu never stored is its first save: its name stays.
    SchedaMenu nuovo = c.scheda();
    nuovo.copia = true;
    nuovo.caselle[0] = QStringLiteral("Buffet");
    const EsitoSalvataggio e = SaveMenu(nuovo);
    QCOMPARE(e.descrizione, QStringLiteral("Buffet"));

    // A copy's name is cut to what the column holds.
    SchedaMenu lungo = c.scheda();
    // "Copia di " is 9 characters, so with 98 more the copy's name would be 107 long and is cut to
    // 100. The name by itself fits, so the first save stores it whole.
    lungo.caselle[0] = QString(98, QLatin1Char('x'));
    const EsitoSalvataggio l = SaveMenu(lungo);
    // s is still the update card with copia set; pointing it at the long menu is enough to copy
    // that one.
    s.id = l.id;
    s.caselle[0] = lungo.caselle[0];
    const EsitoSalvataggio copiaLunga = SaveMenu(s);
    QVERIFY2(copiaLunga.salvato, qPrintable(box.testo()));
    QCOMPARE(copiaLunga.descrizione.size(), 100);
}

void TestArchivioMenu::testiTagliati()
{
    ArchivioMenuProva a;
    BoxRegistrati box;
    Composizione c;
    // Node 4 is the line R12. A line's stored description comes from the text of its node, not
    // from its figures in righe.
    c.nodi[4].testo = QString(130, QLatin1Char('r'));
    const EsitoSalvataggio e = SaveMenu(c.scheda());
    QVERIFY(e.salvato);
    // Each cut text is returned as the node's key and the text as stored, so a caller can match
    // what it shows to the archive without reading the menu again.
    QCOMPARE(e.testiTagliati.size(), 1);
    QCOMPARE(e.testiTagliati[0].first, QStringLiteral("R12"));
    QCOMPARE(e.testiTagliati[0].second, QString(100, QLatin1Char('r')));
    QCOMPARE(a.righe(QStringLiteral("SELECT Descrizione FROM Menu_Ricette WHERE Id_Ricetta = 12")),
             QStringList{QString(100, QLatin1Char('r'))});
}

// guasto picks what is spoiled before the second save; box is a part of the message that must
// appear.
void TestArchivioMenu::fallimentoAnnulla_data()
{
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("box");
    // refused by its box's caption before anything is written, never a coded error
    QTest::newRow("food cost that is no number") << "doruVaze" << "Not a number: % Food cost";
    QTest::newRow("duplicate value of a unique index") << "duplicato" << "Esiste già un menu uguale.";
    QTest::newRow("a line node without its figures") << "senzaRiga" << "#001";
    QTest::newRow("the menu was deleted meanwhile") << "cancellato" << "#001";
}

// Saves a menu, takes a picture of the three tables, then tries an update that must fail. The
// picture taken afterwards has to be equal, whichever step the failure came from.
void TestArchivioMenu::fallimentoAnnulla()
{
    QFETCH(QString, guasto);
    QFETCH(QString, box);
    ArchivioMenuProva a;
    BoxRegistrati registro;
    Composizione c;
    const EsitoSalvataggio primo = SaveMenu(c.scheda());
    QVERIFY(primo.salvato);
    // SELECT * takes in the keys and every column, so a row rewritten with a new key counts as a
    // difference too.
    const QStringList prima = a.righe(QStringLiteral("SELECT * FROM Menu_Ricette ORDER BY Id_MenuRicetta"))
        + a.righe(QStringLiteral("SELECT * FROM Menu_Gruppi ORDER BY Id_MenuGruppo"))
        + a.righe(QStringLiteral("SELECT * FROM Menu"));

    SchedaMenu s = c.scheda(QStringLiteral("~UPD~"));
    s.id = primo.id;
    // A changed name makes a half-done update visible: if the menu's row were kept while the rest
    // failed, this name would be in the second picture.
    s.caselle[0] = QStringLiteral("Cambiato");
    if (guasto == QLatin1String("doruVaze")) {
        // The archive starts with 800 texts, so the list is grown to 958 before number 957 can be
        // set.
        while (G().TestiMessaggi.size() <= 957)
            G().TestiMessaggi.append(QString());
        G().TestiMessaggi[957] = QStringLiteral("Not a number: %1");
        s.doruVaze = QStringLiteral("1,2,3");
    } else if (guasto == QLatin1String("duplicato")) {
        // The index is created here, after the first save, whose groups are all different. The
        // second G010 added to the card then breaks it.
        QVERIFY(supporto::EseguiGrezzo(a.db(), QStringLiteral(
            "CREATE UNIQUE INDEX \"Menu_Gruppi.Unico\" ON \"Menu_Gruppi\"(\"Id_Menu\", \"Id_Gruppo\")")));
        s.gruppi << QStringLiteral("G010");
    } else if (guasto == QLatin1String("senzaRiga")) {
        // R99 is in the tree but riga() was never called for it, so the save finds a line without
        // figures.
        s.nodi.append({QStringLiteral("R99"), QStringLiteral("Fantasma"), QStringLiteral("R"), QStringLiteral("G020"), 8});
    } else {
        s.id = QStringLiteral("4242");
    }
    const EsitoSalvataggio e = SaveMenu(s);
    QVERIFY(!e.salvato);
    QCOMPARE(registro.conta(), 1);
    QVERIFY2(registro.testo().contains(box), qPrintable(registro.testo()));
    const QStringList dopo = a.righe(QStringLiteral("SELECT * FROM Menu_Ricette ORDER BY Id_MenuRicetta"))
        + a.righe(QStringLiteral("SELECT * FROM Menu_Gruppi ORDER BY Id_MenuGruppo"))
        + a.righe(QStringLiteral("SELECT * FROM Menu"));
    QCOMPARE(dopo, prima);
    // Level 0 means no transaction was left open; one left behind would swallow the next save.
    QCOMPARE(a.ws().TransactionLevel(), 0);
}

void TestArchivioMenu::carica()
{
    ArchivioMenuProva a;
    // The groups are stored with G020 before G010, so the load has to follow their positions: by
    // code they would come out the other way round. The lines likewise come by position, R5 and
    // then P6, whatever group they belong to.
    const qint64 m = a.menuCompleto({{"Descrizione", "Cena"}, {"Id_TipoMenu", "020"}, {"Coperti", 40},
                                     {"GrammaturaUsata", "2"}, {"DoruVaze", 27.5}, {"AliquotaIVA", 10},
                                     {"PrezzoVCop", 33}, {"Note", "n"}},
                                    {{"G020", "Antipasti"}, {"G010", "Aperitivi"}},
                                    {{"G010", 5, "R", "Spritz", 40}, {"G020", 6, "P", "Olive", 20}});
    const std::optional<MenuLetto> letto = LeggiMenu(QString::number(m));
    QVERIFY(letto);
    QCOMPARE(letto->caselle[0], QStringLiteral("Cena"));
    QCOMPARE(letto->caselle[1], QStringLiteral("40"));
    QCOMPARE(letto->caselle[2], QStringLiteral("n"));
    // No heading was stored for this menu, and it is read as an empty text.
    QCOMPARE(letto->caselle[3], QString());
    QCOMPARE(letto->tipo, QStringLiteral("020"));
    // Figures come back as the text a box shows, with a decimal comma: 27.5 is read as 27,5.
    QCOMPARE(letto->doruVaze, QStringLiteral("27,5"));
    QCOMPARE(letto->iva, QStringLiteral("10"));
    QCOMPARE(letto->gruppi.size(), 2);
    QCOMPARE(letto->gruppi[0].chiave, QStringLiteral("G020"));
    QCOMPARE(letto->righe.size(), 2);
    QCOMPARE(letto->righe[0].chiave(), QStringLiteral("R5"));
    QCOMPARE(letto->righe[1].tipo, QStringLiteral("P"));
    QCOMPARE(letto->righe[1].porzioniCoperti, QStringLiteral("20"));
    QVERIFY(letto->escluse.isEmpty());
    // A number that no menu has and a text that is no number end the same way, with no menu
    // returned and no exception.
    QVERIFY(!LeggiMenu(QStringLiteral("4242")));
    QVERIFY(!LeggiMenu(QStringLiteral("abc")));
}

void TestArchivioMenu::caricaRigheEscluse()
{
    // A recipe and a product of one number are two lines: both load. The
    // same product stored twice, or a line of a group the menu lacks,
    // cannot show: both are named.
    ArchivioMenuProva a;
    // The key is the type letter and the number, so Tartare is R12 and Pane nero is P12. Pane bis
    // would be P12 again, and group G090 is not in this menu. Of two lines with one key the first
    // is kept.
    const qint64 m = a.menuCompleto({{"Descrizione", "Doppio"}, {"Id_TipoMenu", "020"}}, {{"G010", "Aperitivi"}},
                                    {{"G010", 12, "R", "Tartare", 1}, {"G010", 12, "P", "Pane nero", 1},
                                     {"G010", 12, "P", "Pane bis", 1}, {"G090", 7, "R", "Orfana", 1}});
    const std::optional<MenuLetto> letto = LeggiMenu(QString::number(m));
    QVERIFY(letto);
    QCOMPARE(letto->righe.size(), 2);
    QCOMPARE(letto->righe[0].descrizione, QStringLiteral("Tartare"));
    QCOMPARE(letto->righe[0].chiave(), QStringLiteral("R12"));
    QCOMPARE(letto->righe[1].descrizione, QStringLiteral("Pane nero"));
    QCOMPARE(letto->righe[1].chiave(), QStringLiteral("P12"));
    QCOMPARE(letto->escluse.size(), 2);
    // The words ricetta and prodotto and the closing sentence come from the message texts 701 to
    // 703 that the archive fills in.
    const QString testo = TestoRigheEscluse(letto->escluse);
    QVERIFY(testo.contains(QStringLiteral("Pane bis (prodotto 12)")));
    QVERIFY(testo.contains(QStringLiteral("Orfana (ricetta 7)")));
    QVERIFY(testo.contains(QStringLiteral("non può essere salvato")));
}

void TestArchivioMenu::andataERitorno()
{
    // Lines keep their order within each group across a save and a load,
    // though their positions are node indexes with gaps.
    ArchivioMenuProva a;
    BoxRegistrati box;
    const Composizione c;
    const EsitoSalvataggio e = SaveMenu(c.scheda());
    const std::optional<MenuLetto> letto = LeggiMenu(e.id);
    QVERIFY(letto);
    QStringList ordine;
    for (const RigaLetta& r : letto->righe)
        ordine << r.idGruppo + QLatin1Char(':') + r.id;
    // The lines come back by position 4, 5, 7, so those of G010 stand on both sides of the one of
    // G030. Whoever fills the tree must use each line's group and cannot expect the groups to be
    // contiguous.
    QCOMPARE(ordine, (QStringList{"G010:11", "G030:12", "G010:13"}));
    QCOMPARE(letto->righe[1].perc, QStringLiteral("25"));
    QCOMPARE(letto->righe[1].importo, QStringLiteral("12,5"));
    // Typed as 2.640, read back without the thousands dot: the text is rebuilt from the stored
    // number.
    QCOMPARE(letto->prezzoVMenu, QStringLiteral("2640"));
}

void TestArchivioMenu::elimina()
{
    ArchivioMenuProva a;
    BoxRegistrati box;
    const qint64 m = a.menuCompleto({{"Descrizione", "Via"}, {"Id_TipoMenu", "020"}}, {{"G010", "A"}},
                                    {{"G010", 1, "R", "x", 1}});
    // A second menu with the same group code and the same recipe: a delete that went by those and
    // not by Id_Menu would empty this one too.
    const qint64 resta = a.menuCompleto({{"Descrizione", "Resta"}, {"Id_TipoMenu", "020"}}, {{"G010", "A"}},
                                        {{"G010", 1, "R", "x", 1}});
    const qint64 preventivo = a.inserisci(QStringLiteral("Preventivi"), {{"Descrizione", "Festa"}, {"Id_Menu", m}});
    QVERIFY(Delete(QString::number(m)));
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Id_Menu = ?"), {m}), 0);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Gruppi WHERE Id_Menu = ?"), {m}), 0);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Id_Menu = ?"), {m}), 0);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Id_Menu = ?"), {resta}), 1);
    // The quote keeps pointing at the menu that is no longer there.
    QCOMPARE(a.conta(QStringLiteral("SELECT Id_Menu FROM Preventivi WHERE Id_Preventivo = ?"), {preventivo}), int(m));
    // A delete that succeeds shows no message.
    QCOMPARE(box.conta(), 0);
}

void TestArchivioMenu::eliminaFallita()
{
    ArchivioMenuProva a;
    BoxRegistrati box;
    const qint64 m = a.menuCompleto({{"Descrizione", "Via"}, {"Id_TipoMenu", "020"}}, {{"G010", "A"}},
                                    {{"G010", 1, "R", "x", 1}});
    // The trigger stops the delete at the lines alone. The menu and its groups could still be
    // deleted on their own, so finding them afterwards shows that the delete is undone as a whole.
    QVERIFY(supporto::EseguiGrezzo(a.db(), QStringLiteral(
        "CREATE TRIGGER blocca BEFORE DELETE ON Menu_Ricette BEGIN SELECT RAISE(ABORT, 'locked'); END")));
    QVERIFY(!Delete(QString::number(m)));
    // A failed delete carries code #002, where a failed save shows #001.
    QVERIFY(box.testo().contains(QStringLiteral("#002")));
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Id_Menu = ?"), {m}), 1);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Gruppi WHERE Id_Menu = ?"), {m}), 1);
    QCOMPARE(a.ws().TransactionLevel(), 0);
}

// No widget is created in these tests, so a core application without a graphical platform is
// enough to run them.
QTEST_GUILESS_MAIN(TestArchivioMenu)
#include "tst_archiviomenu.moc"
