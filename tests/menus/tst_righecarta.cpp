// The lines of an open menu without a window: the pick list's entries and
// what it reads, the serving cost a line shows, the line price of an à la
// carte menu, the final price worked back to its percentage, the menu's
// average food cost and the panel stored back into a line.

#include "ArchivioMenuProva.h"

#include "menus/RigheCarta.h"
#include "costing/RegoleIngredienti.h"
#include "services/Formato.h"
#include "support/Archivi.h"

#include <QTest>

using namespace menus;

Q_DECLARE_METATYPE(menus::PannelloRiga)

class TestRigheCarta : public QObject {
    Q_OBJECT
private slots:
    // A menu line prices its serving as the recipe window prices a portion:
    // no food cost (0) sells at cost.
    void prezzoComeLaRicetta_data()
    {
        QTest::addColumn<double>("costo");
        QTest::addColumn<double>("perc");
        QTest::addColumn<double>("prezzo");
        QTest::newRow("no food cost") << 10.0 << 0.0 << 10.0;
        QTest::newRow("a quarter") << 10.0 << 25.0 << 40.0;
        QTest::newRow("rounded to the cent") << 0.33 << 30.0 << 1.1;
    }
    void prezzoComeLaRicetta()
    {
        QFETCH(double, costo);
        QFETCH(double, perc);
        QTEST(menus::PrezzoCarta(costo, perc), "prezzo");
        QCOMPARE(menus::PrezzoCarta(costo, perc), costing::PrezzoVenditaServizio(costo, perc));
    }
    void init()
    {
        G().MascheraBase = QStringLiteral(".00");
        G().MascheraControvalore = QStringLiteral(".00");
        G().FattoreCambio = 2;
    }
    void voce_data();
    void voce();
    void prezzoProdotto_data();
    void prezzoProdotto();
    void lettura();
    void lettura_vuota();
    void costoServizio();
    void rigaCarta_data();
    void rigaCarta();
    void daFinale_data();
    void daFinale();
    void mediaCarta();
    void prezziTenuti();
    void righeNonCostabili_data();
    void righeNonCostabili();
    void prezzoDelCuoco();
    void memorizza_data();
    void memorizza();
};

void TestRigheCarta::voce_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("importo");     // "-" hides the amounts
    QTest::addColumn<QString>("testo");       // the display text, trimmed on the right

    const QString lunga = QString(70, QLatin1Char('x'));
    QTest::newRow("recipe") << "Risotto" << "R" << "12" << "4,50" << QStringLiteral("Risotto").leftJustified(61) + "4,50";
    QTest::newRow("product") << "Olive" << "P" << "112" << "0,75" << QStringLiteral("Olive").leftJustified(61) + "0,75";
    // The amount column holds a thousand whole: nothing is cut.
    QTest::newRow("thousands") << "Aragosta" << "R" << "7" << "1.234,50"
                               << QStringLiteral("Aragosta").leftJustified(57) + "1.234,50";
    QTest::newRow("long recipe description") << lunga << "R" << "3" << "2,00" << QString(58, 'x') + QString(3, ' ') + "2,00";
    QTest::newRow("long product description") << lunga << "P" << "3" << "2,00" << QString(53, 'x') + QString(8, ' ') + "2,00";
    QTest::newRow("recipe of a thousand") << lunga << "R" << "4" << "1.234,50" << QString(56, 'x') + " 1.234,50";
    // A very large amount takes room from the description, still ending at 65.
    QTest::newRow("huge amount") << lunga << "P" << "9" << "123.456.789,00"
                                 << QString(50, 'x') + " 123.456.789,00";
    QTest::newRow("hidden amounts") << lunga << "R" << "5" << "-" << QString(65, 'x');
}

void TestRigheCarta::voce()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, tipo);
    QFETCH(QString, id);
    QFETCH(QString, importo);
    QFETCH(QString, testo);
    const std::optional<QString> i = importo == QLatin1String("-") ? std::nullopt : std::optional<QString>(importo);
    const QString v = VoceScelta(descrizione, tipo, id, i);
    QCOMPARE(v.size(), 99 + 1 + id.size());
    QCOMPARE(v.left(99).trimmed(), testo);
    if (i)
        QCOMPARE(v.left(65).right(i->size()), *i);     // the amount ends at 65
    QCOMPARE(v.mid(99, 1), tipo);
    // what a narrow list draws: the description, and the amount whole
    const auto [nome, cifra] = PartiVoceScelta(v, i.has_value());
    QCOMPARE(cifra, i.value_or(QString()));
    QCOMPARE(nome, i ? testo.left(testo.size() - i->size()).trimmed() : testo);
    QCOMPARE(TipoVoce(v), tipo);
    QCOMPARE(IdVoce(v), id);
}

void TestRigheCarta::prezzoProdotto_data()
{
    QTest::addColumn<QVariant>("prezzo");
    QTest::addColumn<QVariant>("intero");
    QTest::addColumn<QVariant>("porzione");
    QTest::addColumn<QVariant>("contenuta");
    QTest::addColumn<QString>("unita");
    QTest::addColumn<QVariant>("riferimento");
    QTest::addColumn<double>("atteso");
    const QVariant nullo;
    const QString kg = QStringLiteral("010"), pz = QStringLiteral("040");
    QTest::newRow("portion of 150 g of 2 kg at 10") << QVariant(10) << QVariant(false) << QVariant(150) << QVariant(2) << kg << nullo << 0.75;
    QTest::newRow("sold whole") << QVariant(10) << QVariant(true) << QVariant(150) << QVariant(2) << kg << nullo << 10.0;
    QTest::newRow("no portion weight") << QVariant(10) << QVariant(false) << nullo << QVariant(2) << kg << nullo << 10.0;
    QTest::newRow("weighed, no contained: price a kg") << QVariant(10) << QVariant(false) << QVariant(150) << nullo << kg << nullo << 1.5;
    // An egg of 60 g at 0.25 a piece: 1 kg costs 4.1667, a 120 g portion 0.50.
    QTest::newRow("piece of 60 g, no contained") << QVariant(0.25) << QVariant(false) << QVariant(120) << nullo << pz << QVariant(0.06) << 0.5;
    QTest::newRow("piece, no reference weight") << QVariant(0.25) << QVariant(false) << QVariant(120) << nullo << pz << nullo << 0.03;
    // a weight of 0 no card stores is read as none, as above
    QTest::newRow("piece, reference weight 0") << QVariant(0.25) << QVariant(false) << QVariant(120) << nullo << pz << QVariant(0) << 0.03;
    QTest::newRow("no price") << nullo << QVariant(false) << QVariant(150) << QVariant(2) << kg << nullo << 0.0;
    QTest::newRow("contained 0") << QVariant(10) << QVariant(false) << QVariant(150) << QVariant(0) << kg << nullo << 0.0;
}

void TestRigheCarta::prezzoProdotto()
{
    QFETCH(QVariant, prezzo);
    QFETCH(QVariant, intero);
    QFETCH(QVariant, porzione);
    QFETCH(QVariant, contenuta);
    QFETCH(QString, unita);
    QFETCH(QVariant, riferimento);
    QFETCH(double, atteso);
    QCOMPARE(PrezzoSceltaProdotto(prezzo, intero, porzione, contenuta, unita, riferimento), atteso);
}

static ListaScelte leggi(const SqlScelte& q, const QString& entita, bool nascondi)
{
    return LeggiScelte(q.sql, q.parametri, entita, nascondi);
}

void TestRigheCarta::lettura()
{
    ArchivioMenuProva a;
    const qint64 p10 = a.prodotto({{"Prezzo", 10}});
    // A recipe of four ingredients, listed once by the course query.
    const qint64 quattro = a.ricetta({{"Descrizione", "Zuppa"}, {"Porzioni", 4}, {"PesoPorzione", 300}},
                                     {{p10, 0.3}, {p10, 0.3}, {p10, 0.3}, {p10, 0.3}}, QStringLiteral("030"));
    a.ricetta({{"Descrizione", "Senza ingredienti"}}, {}, QStringLiteral("030"));
    const qint64 base = a.ricetta({{"Descrizione", "Fondo"}}, {{p10, 1}}, QStringLiteral("030"));
    a.db().Execute(QStringLiteral("UPDATE Classificazioni SET Base = '1' WHERE Id_Ricetta = ?"), QVariantList{base});
    a.ricetta({{"Descrizione", "Altro corso"}}, {{p10, 1}}, QStringLiteral("040"));
    // Ids 112 and 12 both listed: the repeat test compares whole ids.
    a.db().Execute(QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione, Porzioni, PesoPorzione) VALUES "
                                  "(12, 'Dodici', 1, 100), (112, 'Centododici', 1, 100)"));
    // A recipe saved without a base kind stores 0 there: it is listed.
    a.db().Execute(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Base) VALUES (12, '030', '0'), "
                                  "(112, '030', NULL)"));
    a.ingrediente(12, p10, 0.1);
    a.ingrediente(112, p10, 0.2);

    G().Impostazioni.Nascondi = 0;
    const ListaScelte l = leggi(SqlRicettePortata(QStringLiteral("030")), QStringLiteral("R"), false);
    QStringList nomi, ids;
    for (const QString& v : l.voci) {
        nomi << v.left(53).trimmed();
        ids << IdVoce(v);
    }
    QCOMPARE(nomi, (QStringList{"Centododici", "Dodici", "Zuppa"}));
    QCOMPARE(ids, (QStringList{"112", "12", QString::number(quattro)}));
    QCOMPARE(l.righe, 7);     // four rows of Zuppa, the base recipe, 12 and 112
    // The à la carte serving: 1.2 kg at 10 over 4 portions of 300 g.
    QVERIFY2(l.voci.last().left(65).endsWith(QStringLiteral("3,00")), qPrintable(l.voci.last()));
    // The recipes are costed together; each entry keeps its own recipe's cost
    // (112: 0.2 kg at 10, 12: 0.1 kg at 10, one portion each).
    QCOMPARE(l.voci[0].left(65).simplified(), QStringLiteral("Centododici 2,00"));
    QCOMPARE(l.voci[1].left(65).simplified(), QStringLiteral("Dodici 1,00"));

    // Products of a type offered in menus, with the sub-type's whole-price flag.
    a.inserisci(QStringLiteral("T_SottoTipoProdotto"), {{"Id_Tipo", "080"}, {"Id_SottoTipo", "010"}, {"VisMenu", true},
                                                        {"PrezzoIntero", false}});
    a.inserisci(QStringLiteral("T_SottoTipoProdotto"), {{"Id_Tipo", "080"}, {"Id_SottoTipo", "020"}, {"VisMenu", true},
                                                        {"PrezzoIntero", true}});
    a.inserisci(QStringLiteral("T_SottoTipoProdotto"), {{"Id_Tipo", "080"}, {"Id_SottoTipo", "030"}, {"VisMenu", false},
                                                        {"PrezzoIntero", false}});
    a.prodotto({{"Descrizione", "Brie"}, {"Id_Tipo", "080"}, {"Id_SottoTipo", "010"}, {"Prezzo", 10},
                {"QtaContenuta", 2}, {"QtaPorzione", 150}});
    a.prodotto({{"Descrizione", "Caciotta"}, {"Id_Tipo", "080"}, {"Id_SottoTipo", "020"}, {"Prezzo", 10},
                {"QtaContenuta", 2}, {"QtaPorzione", 150}});
    a.prodotto({{"Descrizione", "Nascosto"}, {"Id_Tipo", "080"}, {"Id_SottoTipo", "030"}, {"Prezzo", 1}});
    const ListaScelte p = leggi(SqlProdottiTipo(QStringLiteral("080")), QStringLiteral("P"), false);
    QCOMPARE(p.voci.size(), 2);
    QCOMPARE(p.voci[0].left(65).simplified(), QStringLiteral("Brie 0,75"));
    QCOMPARE(p.voci[1].left(65).simplified(), QStringLiteral("Caciotta 10,00"));
    QCOMPARE(TipoVoce(p.voci[0]), QStringLiteral("P"));

    // Hidden amounts: no amount at all.
    const ListaScelte n = leggi(SqlProdottiTipo(QStringLiteral("080")), QStringLiteral("P"), true);
    QCOMPARE(n.voci[0].left(99).trimmed(), QStringLiteral("Brie"));
    // A code cannot change the query.
    QCOMPARE(leggi(SqlProdottiTipo(QStringLiteral("080' OR '1'='1")), QStringLiteral("P"), false).righe, 0);
    // Any other kind lists nothing.
    QVERIFY(leggi(SqlProdottiTipo(QStringLiteral("080")), QStringLiteral("X"), false).voci.isEmpty());
}

void TestRigheCarta::lettura_vuota()
{
    ArchivioMenuProva a;
    const ListaScelte l = LeggiScelte(QString(), {}, QStringLiteral("R"), false);
    QCOMPARE(l.righe, 0);
    QVERIFY(l.voci.isEmpty());
    QVERIFY_THROWS_EXCEPTION(dao::DaoError, LeggiScelte(QStringLiteral("SELECT * FROM Nessuna"), {}, QStringLiteral("R"), false));
}

void TestRigheCarta::costoServizio()
{
    ArchivioMenuProva a;
    const qint64 p10 = a.prodotto({{"Prezzo", 10}});
    const qint64 r = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 300}, {"PesoBanchetto", 150}}, {{p10, 1.2}});
    const qint64 olive = a.prodotto({{"Descrizione", "Olive"}, {"Prezzo", 8}, {"QtaContenuta", 2}, {"QtaPorzione", 30}});
    const qint64 senza = a.prodotto({{"Descrizione", "Tartufo"}, {"QtaPorzione", 10}});
    QCOMPARE(CostoServizioRiga(QString::number(r), QStringLiteral("R")), 3.0);
    // A product line costs its own portion, never the recipe of the same id.
    QCOMPARE(CostoServizioRiga(QString::number(olive), QStringLiteral("P")), 0.12);
    QCOMPARE(CostoServizioRiga(QString::number(senza), QStringLiteral("P")), 0.0);
    QCOMPARE(CostoServizioRiga(QStringLiteral("99999"), QStringLiteral("P")), 0.0);
    const std::optional<DescrizioneScelta> d = LeggiDescrizioneScelta(QString::number(r + 1000), QStringLiteral("R"));
    QVERIFY(!d);
    const std::optional<DescrizioneScelta> o = LeggiDescrizioneScelta(QString::number(olive), QStringLiteral("P"));
    QVERIFY(o && o->descrizione == QLatin1String("Olive") && !o->senzaPorzione);
    const qint64 acqua = a.prodotto({{"Descrizione", "Acqua"}, {"Prezzo", 1}});
    QVERIFY(LeggiDescrizioneScelta(QString::number(acqua), QStringLiteral("P"))->senzaPorzione);
}

void TestRigheCarta::rigaCarta_data()
{
    QTest::addColumn<QString>("costo");
    QTest::addColumn<QString>("perc");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<double>("tenuto");      // the final price the line holds
    QTest::addColumn<double>("prezzo");
    QTest::addColumn<double>("finale");
    QTest::addColumn<double>("margine");
    QTest::addColumn<bool>("oltre");         // worked out beyond the price box, held
    QTest::newRow("4,00 at 25 % with VAT 10") << "4,00" << "25" << "10" << 0.0 << 16.0 << 17.6 << 13.6 << false;
    QTest::newRow("no percentage") << "4,00" << "" << "10" << 0.0 << 4.0 << 4.4 << 0.4 << false;
    QTest::newRow("percentage 0") << "4,00" << "0" << "" << 0.0 << 4.0 << 4.0 << 0.0 << false;
    QTest::newRow("VAT below 1") << "4,00" << "25" << "0" << 0.0 << 16.0 << 16.0 << 12.0 << false;
    QTest::newRow("VAT 10,5 counts 10") << "4,00" << "25" << "10,5" << 0.0 << 16.0 << 17.6 << 13.6 << false;
    QTest::newRow("cost 0") << "0,00" << "30" << "10" << 0.0 << 0.0 << 0.0 << 0.0 << false;
    QTest::newRow("text that is no number") << "abc" << "x" << "10" << 0.0 << 0.0 << 0.0 << 0.0 << false;
    QTest::newRow("VAT past 16 bits") << "4,00" << "25" << "99999" << 0.0 << 16.0 << 16.0 + 15999.84 << 16.0 + 15999.84 - 4 << false;
    // A price the line holds where nothing prices it stays, its figures
    // worked back from it; a line its percentage prices follows it.
    QTest::newRow("held price, cost 0") << "0" << "30" << "10" << 9.0 << 8.18 << 9.0 << 9.0 << false;
    QTest::newRow("held price, no percentage") << "0,45" << "" << "10" << 4.5 << 4.09 << 4.5 << 4.05 << false;
    QTest::newRow("held price, percentage 0") << "0,45" << "0" << "0" << 4.5 << 4.5 << 4.5 << 4.05 << false;
    QTest::newRow("held price, priced by its percentage") << "4,00" << "25" << "10" << 9.0 << 16.0 << 17.6 << 13.6 << false;
    QTest::newRow("no held price, cost 0") << "0" << "0" << "10" << 0.0 << 0.0 << 0.0 << 0.0 << false;
    // A hundredth of a percent on a dish of a million: a price no box
    // takes is given to no line; the line's own price and its figures stay.
    QTest::newRow("beyond the box, held price") << "1.000.000" << "0,01" << "10" << 9.0 << 8.18 << 9.0 << 9.0 - 1e6 << true;
    QTest::newRow("beyond the box, nothing held") << "1.000.000" << "0,01" << "10" << 0.0 << 0.0 << 0.0 << 0.0 << true;
    QTest::newRow("the VAT carries it beyond") << "99.999.999,9" << "10" << "10" << 5.0 << 4.55 << 5.0 << 5.0 - 99999999.9 << true;
    QTest::newRow("at the box's limit") << "99.999.999,9" << "10" << "0" << 0.0 << 999999999.0 << 999999999.0 << 999999999.0 - 99999999.9 << false;
}

void TestRigheCarta::rigaCarta()
{
    QFETCH(QString, costo);
    QFETCH(QString, perc);
    QFETCH(QString, iva);
    QFETCH(double, tenuto);
    QFETCH(double, prezzo);
    QFETCH(double, finale);
    QFETCH(double, margine);
    QFETCH(bool, oltre);
    const PrezzoRiga p = CalcolaRigaCarta(costo, perc, iva, tenuto);
    QCOMPARE(p.oltre, oltre);
    QCOMPARE(p.prezzo, prezzo);
    QCOMPARE(p.finale, finale);
    QCOMPARE(p.margine, margine);
    QCOMPARE(p.controvalore, finale > 0 ? vb::Round(finale * 2, 2) : 0.0);
}

void TestRigheCarta::daFinale_data()
{
    QTest::addColumn<QString>("costo");
    QTest::addColumn<QString>("finale");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("perc");
    QTest::newRow("11,00 back to 30 %") << "3,00" << "11,00" << "10" << 10.0 << 30.0;
    QTest::newRow("no VAT") << "3,00" << "11" << "0" << 11.0 << 27.27;
    QTest::newRow("no price") << "3,00" << "" << "10" << 0.0 << 0.0;
    QTest::newRow("no number") << "3,00" << "1a" << "10" << 0.0 << 0.0;
}

void TestRigheCarta::daFinale()
{
    QFETCH(QString, costo);
    QFETCH(QString, finale);
    QFETCH(QString, iva);
    QFETCH(double, netto);
    QFETCH(double, perc);
    const DaFinale d = PercDaFinale(costo, finale, iva);
    QCOMPARE(d.netto, netto);
    QCOMPARE(d.perc, perc);
}

void TestRigheCarta::mediaCarta()
{
    ArchivioMenuProva a;
    const qint64 p10 = a.prodotto({{"Prezzo", 10}});
    // À la carte serving 3.00 (300 g), banquet serving 1.50 (150 g).
    const qint64 r = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 300}, {"PesoBanchetto", 150}}, {{p10, 1.2}});
    const qint64 s = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 300}, {"PesoBanchetto", 150}}, {{p10, 1.2}});
    RigheMenu righe;
    NuovaRiga v;
    v.tipo = QStringLiteral("R");
    v.perc = QStringLiteral("25");
    v.grammatura = QStringLiteral("1");
    righe.Aggiungi(QString::number(r), v, {});
    v.perc = QStringLiteral("30");
    v.grammatura = QStringLiteral("0");      // 0 costs the banquet serving
    righe.Aggiungi(QString::number(s), v, {});
    NuovaRiga p;
    p.tipo = QStringLiteral("P");
    p.perc = QStringLiteral("0");
    p.finale = QStringLiteral("7,5");
    righe.Aggiungi(QStringLiteral("999"), p, {});

    QVERIFY(!CalcoliRicetteCarta(QStringLiteral("020"), QStringLiteral("10"), righe));
    QCOMPARE(righe.Riga(QStringLiteral("R%1").arg(r))->Finale, 0.0);

    const std::optional<double> media = CalcoliRicetteCarta(QStringLiteral("010"), QStringLiteral("10"), righe);
    QVERIFY(media);
    // Every line weighs the same, the product at 0 % too: (25 + 30 + 0) / 3.
    QCOMPARE(*media, 18.33);
    QCOMPARE(TestoMedia(*media), QStringLiteral("18,33"));
    QCOMPARE(righe.Riga(QStringLiteral("R%1").arg(r))->Finale, 13.2);     // 12.00 + 1.20
    QCOMPARE(righe.Riga(QStringLiteral("R%1").arg(s))->Finale, 5.5);      // 5.00 + 0.50
    QCOMPARE(righe.Riga(QStringLiteral("P999"))->Finale, 7.5);    // a product keeps its own
    // Thirds of a percentage: the plain average to the cent, in the
    // regional form.
    righe.Riga(QStringLiteral("R%1").arg(r))->Perc = 25;
    righe.Riga(QStringLiteral("R%1").arg(s))->Perc = 30;
    righe.Riga(QStringLiteral("P999"))->Perc = 0.01;
    QCOMPARE(CalcoliRicetteCarta(QStringLiteral("010"), QStringLiteral("10"), righe).value_or(-1), 18.34);

    RigheMenu vuote;
    QVERIFY(!CalcoliRicetteCarta(QStringLiteral("010"), QStringLiteral("10"), vuote));
}

// The recipe lines nothing prices keep the price the cook put on them: no
// percentage, or a serving that costs nothing (a recipe no longer there);
// without any percentage above 0 the menu's food cost is left as it is.
void TestRigheCarta::prezziTenuti()
{
    ArchivioMenuProva a;
    const qint64 p10 = a.prodotto({{"Prezzo", 10}});
    // À la carte serving 3.00.
    const qint64 r = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 300}}, {{p10, 1.2}});
    RigheMenu righe;
    NuovaRiga v;
    v.tipo = QStringLiteral("R");
    v.grammatura = QStringLiteral("1");
    v.perc = QStringLiteral("0");
    v.finale = QStringLiteral("4,5");
    righe.Aggiungi(QString::number(r), v, {});
    v.perc = QStringLiteral("30");
    v.finale = QStringLiteral("6");
    righe.Aggiungi(QStringLiteral("888"), v, {});       // no such recipe: costs nothing
    v.perc = QStringLiteral("0");
    v.finale = QStringLiteral("");
    righe.Aggiungi(QStringLiteral("777"), v, {});       // nothing to keep: priced at its cost, 0

    const std::optional<double> media = CalcoliRicetteCarta(QStringLiteral("010"), QStringLiteral("10"), righe);
    QCOMPARE(righe.Riga(QStringLiteral("R%1").arg(r))->Finale, 4.5);
    QCOMPARE(righe.Riga(QStringLiteral("R888"))->Finale, 6.0);
    QCOMPARE(righe.Riga(QStringLiteral("R777"))->Finale, 0.0);
    // One line with a percentage: the plain mean of all three, not that
    // line's alone.
    QCOMPARE(media.value_or(-1), 10.0);

    // With a percentage the line is priced from it again: 3.00 at 25 %.
    righe.Riga(QStringLiteral("R%1").arg(r))->Perc = 25;
    CalcoliRicetteCarta(QStringLiteral("010"), QStringLiteral("10"), righe);
    QCOMPARE(righe.Riga(QStringLiteral("R%1").arg(r))->Finale, 13.2);

    // No line with a percentage: no average, the menu keeps its food cost.
    for (const QString& k : {QStringLiteral("R%1").arg(r), QStringLiteral("R888"), QStringLiteral("R777")})
        righe.Riga(k)->Perc = 0;
    QVERIFY(!CalcoliRicetteCarta(QStringLiteral("010"), QStringLiteral("10"), righe));
    QCOMPARE(righe.Riga(QStringLiteral("R%1").arg(r))->Finale, 13.2);

    // A percentage that would price the line beyond its box: the line keeps
    // its price and is named; the others are priced.
    righe.Riga(QStringLiteral("R%1").arg(r))->Perc = 1e-7;
    righe.Riga(QStringLiteral("R%1").arg(r))->Descrizione = QStringLiteral("Risotto");
    righe.Riga(QStringLiteral("R777"))->Perc = 50;
    QList<int> tenute;
    CalcoliRicetteCarta(QStringLiteral("010"), QStringLiteral("10"), righe, G().DB, &tenute);
    QCOMPARE(tenute, QList<int>{righe.Trova(QStringLiteral("R%1").arg(r))});
    QCOMPARE(righe[tenute.value(0)].Descrizione, QStringLiteral("Risotto"));
    QCOMPARE(righe.Riga(QStringLiteral("R%1").arg(r))->Finale, 13.2);
    QCOMPARE(righe.Riga(QStringLiteral("R777"))->Finale, 0.0);   // costs nothing, at 50 %: 0
}

void TestRigheCarta::righeNonCostabili_data()
{
    QTest::addColumn<QString>("lacuna");     // the second product's row or product, as SQL writes it
    QTest::newRow("a row without quantity") << "UPDATE Ingredienti SET Quantita = NULL WHERE Id_Prodotto = %1";
    QTest::newRow("a row holding a text") << "UPDATE Ingredienti SET Quantita = 'tre etti' WHERE Id_Prodotto = %1";
    QTest::newRow("a product holding nothing") << "UPDATE Prodotti SET QtaContenuta = 0 WHERE Id_Prodotto = %1";
}

// A dish whose serving cannot be costed (a row without a quantity or with a
// text, a product whose unit holds nothing) is not priced from the cost of
// the rows left: its line keeps the price it holds at 25 % (it was priced
// at 13,20, the butter left out); the dish beside it is priced from its own
// serving, 3,00 at 25 %.
void TestRigheCarta::righeNonCostabili()
{
    QFETCH(QString, lacuna);
    ArchivioMenuProva a;
    const qint64 p10 = a.prodotto({{"Prezzo", 10}});
    const qint64 burro = a.prodotto({{"Prezzo", 4}, {"QtaContenuta", 0.5}});
    // À la carte serving 3.00; the other 3.00 and the butter's share.
    const qint64 buona = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 300}}, {{p10, 1.2}});
    const qint64 ferma = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 300}}, {{p10, 1.2}, {burro, 0.2}});
    QVERIFY(supporto::EseguiGrezzo(a.db(), lacuna.arg(burro)));
    RigheMenu righe;
    NuovaRiga v;
    v.tipo = QStringLiteral("R");
    v.grammatura = QStringLiteral("1");
    v.perc = QStringLiteral("25");
    v.finale = QStringLiteral("4,5");
    righe.Aggiungi(QString::number(ferma), v, {});
    righe.Aggiungi(QString::number(buona), v, {});

    const std::optional<double> media = CalcoliRicetteCarta(QStringLiteral("010"), QStringLiteral("10"), righe);
    QCOMPARE(righe.Riga(QStringLiteral("R%1").arg(ferma))->Finale, 4.5);
    QCOMPARE(righe.Riga(QStringLiteral("R%1").arg(buona))->Finale, 13.2);
    QCOMPARE(media.value_or(-1), 25.0);
}

// A price the cook typed on a line stays what it is through the menu's
// recomputation and the panel's pricing while the line's share is the one
// the price means (the share kept to two decimals would price a dish that
// costs 3,00 at 1.000,00 for 999,99 typed); a new VAT rate prices the line
// from its share again.
void TestRigheCarta::prezzoDelCuoco()
{
    ArchivioMenuProva a;
    const qint64 p10 = a.prodotto({{"Prezzo", 10}});
    // À la carte serving 3.00.
    const qint64 r = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 300}}, {{p10, 1.2}});
    const DaFinale d = PercDaFinale(3.0, 999.99, 10);
    QCOMPARE(d.perc, 0.33);
    RigheMenu righe;
    NuovaRiga v;
    v.tipo = QStringLiteral("R");
    v.grammatura = QStringLiteral("1");
    v.perc = vb::CStr(d.perc);
    v.finale = QStringLiteral("999,99");
    righe.Aggiungi(QString::number(r), v, {});
    const QString chiave = QStringLiteral("R%1").arg(r);

    CalcoliRicetteCarta(QStringLiteral("010"), QStringLiteral("10"), righe);
    QCOMPARE(righe.Riga(chiave)->Finale, 999.99);
    const PrezzoRiga p = CalcolaRigaCarta(QStringLiteral("3,00"), vb::CStr(d.perc), QStringLiteral("10"), 999.99);
    QCOMPARE(p.finale, 999.99);
    QCOMPARE(p.prezzo, 909.08);

    // VAT 22: priced from the share, 100 / 0,33 * 3,00 = 909,09, with VAT.
    CalcoliRicetteCarta(QStringLiteral("010"), QStringLiteral("22"), righe);
    QCOMPARE(righe.Riga(chiave)->Finale, 1109.09);
}

void TestRigheCarta::memorizza_data()
{
    QTest::addColumn<PannelloRiga>("pannello");
    QTest::addColumn<QString>("atteso");     // Porzioni|Grammatura|CopertiSpesa|Perc|Finale
    QTest::newRow("regional numbers") << PannelloRiga{"12", 1, "8", "27,5", "1.234,50"} << "12|1|8|27.5|1234.5";
    QTest::newRow("halves to even") << PannelloRiga{"2,5", 2, "3,5", "", ""} << "2|2|4|0|0";
    QTest::newRow("no number keeps the field") << PannelloRiga{"x", 0, "1a", "abc", "?"} << "40|0|40|30|9";
}

void TestRigheCarta::memorizza()
{
    QFETCH(PannelloRiga, pannello);
    QFETCH(QString, atteso);
    RigheMenu righe;
    NuovaRiga v;
    v.tipo = QStringLiteral("R");
    v.perc = QStringLiteral("30");
    v.finale = QStringLiteral("9");
    v.grammatura = QStringLiteral("2");
    righe.Aggiungi(QStringLiteral("7"), v, {QStringLiteral("40"), 2});
    QVERIFY(righe.Memorizza(QStringLiteral("R7"), pannello));
    const RigaMenu& r = *righe.Riga(QStringLiteral("R7"));
    QCOMPARE(QStringLiteral("%1|%2|%3|%4|%5").arg(r.Porzioni).arg(r.Grammatura).arg(r.CopertiSpesa).arg(r.Perc).arg(r.Finale),
             atteso);
    QVERIFY(!righe.Memorizza(QStringLiteral("R8"), pannello));
}

QTEST_MAIN(TestRigheCarta)
#include "tst_righecarta.moc"
