// The reads the recalculations share: the ingredient rows of many recipes
// with each product read once, sought by key or taken from a walk over the
// whole table (the same rows in the same order either way), numbers that
// cannot be read, and the stored values of base recipes.

#include "ArchivioProva.h"

#include "costing/Interni.h"
#include "costing/RegoleIngredienti.h"

#include <QTest>

using namespace costing;

Q_DECLARE_METATYPE(costing::Accesso)
Q_DECLARE_METATYPE(costing::Ordine)

namespace {

// One row as a reader gives it: recipe, product, quantity and the product's
// price (which shows the row points to its own product).
struct Vista {
    qint64 ricetta;
    qint64 prodotto;
    QVariant quantita;
    QVariant prezzo;
    bool operator==(const Vista& o) const
    {
        return ricetta == o.ricetta && prodotto == o.prodotto && quantita == o.quantita
               && prezzo == o.prezzo;
    }
};

QVariant daOpzione(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// The rows of `ricette`, in the order given, as the reader returned them.
QList<Vista> vista(const QHash<qint64, QVector<RigaProdotto>>& righe, const QList<qint64>& ricette)
{
    QList<Vista> out;
    for (qint64 r : ricette)
        for (const RigaProdotto& riga : righe.value(r))
            out.append({r, riga.prodotto->idProdotto, daOpzione(riga.quantita),
                        daOpzione(riga.prodotto->prezzo)});
    return out;
}

// The same rows straight from the engine, one recipe at a time, joined and
// ordered by the statement itself.
QList<Vista> attese(ArchivioProva& a, const QList<qint64>& ricette, Ordine ordine)
{
    const QString sql = QStringLiteral(
        "SELECT Ingredienti.Id_Prodotto, Ingredienti.Quantita, Prodotti.Prezzo "
        "FROM Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
        "WHERE Ingredienti.Id_Ricetta = ? ORDER BY %1Ingredienti.Id_Ingrediente")
        .arg(ordine == Ordine::Posizione ? QStringLiteral("Ingredienti.Posizione, ") : QString());
    QList<Vista> out;
    for (qint64 r : ricette) {
        dao::Recordset rs = a.db().OpenRecordset(sql, QVariantList{r}, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            out.append({r, rs.Fields(0).Value().toLongLong(), rs.Fields(1).Value(), rs.Fields(2).Value()});
    }
    return out;
}

char* toString(const Vista& v)
{
    return qstrdup(qPrintable(QStringLiteral("{recipe %1, product %2, qty %3, price %4}")
                                  .arg(v.ricetta).arg(v.prodotto)
                                  .arg(v.quantita.toString(), v.prezzo.toString())));
}

using supporto::ErroreDi;

} // namespace

class TestLettureRighe : public QObject {
    Q_OBJECT
private slots:
    void righe_data();
    void righe();
    void numeriIlleggibili_data();
    void numeriIlleggibili();
    void ricetteBase();
};

void TestLettureRighe::righe_data()
{
    QTest::addColumn<Accesso>("accesso");
    QTest::addColumn<Ordine>("ordine");

    QTest::newRow("by key, by position") << Accesso::PerChiave << Ordine::Posizione;
    QTest::newRow("by key, by id") << Accesso::PerChiave << Ordine::Id;
    QTest::newRow("walk, by position") << Accesso::Scansione << Ordine::Posizione;
    QTest::newRow("walk, by id") << Accesso::Scansione << Ordine::Id;
    QTest::newRow("chosen, by position") << Accesso::Automatico << Ordine::Posizione;
}

void TestLettureRighe::righe()
{
    QFETCH(Accesso, accesso);
    QFETCH(Ordine, ordine);

    ArchivioProva a;
    a.ws().BeginTrans();
    const qint64 p1 = a.prodotto({{"Prezzo", 1}});
    const qint64 p2 = a.prodotto({{"Prezzo", 2}});
    const qint64 p3 = a.prodotto({{"Prezzo", 3}});
    const qint64 via = a.prodotto({{"Prezzo", 4}});
    // A: positions out of the order of the rows' ids, a Null one, a tie;
    // E's rows are written between A's, so a walk meets them mixed.
    const qint64 ra = a.ricetta({});
    const qint64 re = a.ricetta({});
    a.ingrediente(ra, p1, 0.1, 3);
    a.ingrediente(re, p2, 0.5, 2);
    a.ingrediente(ra, p2, 0.2, 1);
    a.ingrediente(ra, p3, 0.3, 0);
    a.ingrediente(re, p1, 0.6, 1);
    a.ingrediente(ra, p1, 0.4, 1);
    a.inserisci(QStringLiteral("Ingredienti"),
                {{"Id_Ricetta", ra}, {"Id_Prodotto", p2}, {"Quantita", 0.7}});   // Null position
    // B: a row of a deleted product, a row without product, one good row.
    const qint64 rb = a.ricetta({}, {{via, 1}, {p3, 2}});
    a.inserisci(QStringLiteral("Ingredienti"), {{"Id_Ricetta", rb}, {"Quantita", 9}, {"Posizione", 0}});
    // N has an id below zero (an import may bring any key).
    const qint64 rn = a.ricetta({{"Id_Ricetta", -5}}, {{p2, 0.9}});
    // C has no rows, D is not asked for.
    const qint64 rc = a.ricetta({});
    const qint64 rd = a.ricetta({}, {{p1, 5}});
    // More recipes than one statement takes.
    QList<qint64> molte;
    for (int i = 0; i < 600; ++i)
        molte << a.ricetta({}, {{i % 2 ? p1 : p2, double(i)}, {p3, QVariant()}});
    a.db().Execute(QStringLiteral("DELETE FROM Prodotti WHERE Id_Prodotto = ?"), QVariantList{via});
    a.ws().CommitTrans();

    const QList<qint64> chieste = QList<qint64>{rb, ra, rc, re, rn} + molte;
    TabellaProdotti prodotti;
    const QHash<qint64, QVector<RigaProdotto>> righe =
        LeggiRigheDi(a.db(), QVector<qint64>(chieste.cbegin(), chieste.cend()), ordine, false,
                     Lettura::Rigorosa, prodotti, accesso);

    QCOMPARE(vista(righe, chieste), attese(a, chieste, ordine));
    QVERIFY(!righe.contains(rc));
    QVERIFY(!righe.contains(rd));
    QCOMPARE(righe.value(rb).size(), 1);
    QCOMPARE(righe.value(rn).size(), 1);
    // A in the order of positions: Null first, then 0, 1 (the older row
    // first), 1, 3.
    if (ordine == Ordine::Posizione) {
        QList<double> quantita;
        for (const RigaProdotto& r : righe.value(ra))
            quantita << *r.quantita;
        QCOMPARE(quantita, (QList<double>{0.7, 0.3, 0.2, 0.4, 0.1}));
    }
    // Each product once, shared by its rows.
    QCOMPARE(int(prodotti.size()), 3);
    QHash<qint64, const Ingrediente*> unico;
    for (const QVector<RigaProdotto>& r : righe)
        for (const RigaProdotto& riga : r) {
            const Ingrediente*& p = unico[riga.prodotto->idProdotto];
            if (!p)
                p = riga.prodotto;
            QCOMPARE(riga.prodotto, p);
        }
}

void TestLettureRighe::numeriIlleggibili_data()
{
    QTest::addColumn<QString>("colonna");     // the column holding a text that is no number
    QTest::addColumn<bool>("tollerante");

    QTest::newRow("quantity, recalculation") << "Ingredienti.Quantita" << false;
    QTest::newRow("quantity, serving cost") << "Ingredienti.Quantita" << true;
    QTest::newRow("price, recalculation") << "Prodotti.Prezzo" << false;
    QTest::newRow("price, serving cost") << "Prodotti.Prezzo" << true;
}

void TestLettureRighe::numeriIlleggibili()
{
    QFETCH(QString, colonna);
    QFETCH(bool, tollerante);

    ArchivioProva a;
    const qint64 buono = a.prodotto({{"Prezzo", 2}});
    const qint64 guasto = a.prodotto({{"Prezzo", 3}});
    const qint64 r = a.ricetta({{"Porzioni", 1}}, {{buono, 1}, {guasto, 1}});
    // A text the data layer would never store in a number column, written
    // past it.
    const QString tabella = colonna.section(u'.', 0, 0);
    QVERIFY(supporto::EseguiGrezzo(a.db(), QStringLiteral("UPDATE %1 SET %2 = 'abc' WHERE Id_Prodotto = %3")
                                               .arg(tabella, colonna.section(u'.', 1), QString::number(guasto))));

    TabellaProdotti prodotti;
    QHash<qint64, QVector<RigaProdotto>> righe;
    const int errore = ErroreDi([&] {
        righe = LeggiRigheDi(a.db(), {r}, Ordine::Id, false,
                             tollerante ? Lettura::Tollerante : Lettura::Rigorosa, prodotti);
    });
    if (!tollerante) {
        QCOMPARE(errore, 13);
        return;
    }
    QCOMPARE(errore, 0);
    const QVector<RigaProdotto> lette = righe.value(r);
    QCOMPARE(lette.size(), 2);
    QVERIFY(lette[0].leggibile && lette[0].prodotto->leggibile);
    QVERIFY(!(lette[1].leggibile && lette[1].prodotto->leggibile));
    // The serving cost leaves the unreadable row out: 1 kg at 2.00 for one
    // portion of 1 kg.
    PesiServizio pesi;
    pesi.porzioni = 1;
    QCOMPARE(CostoServizio(lette, pesi, QStringLiteral("C")), 2.0);
}

void TestLettureRighe::ricetteBase()
{
    ArchivioProva a;
    const qint64 x = a.prodotto({{"Prezzo", 1}});
    const auto [b, pb] = a.ricettaBase({{"PesoOttenuto", 500}, {"KiloCalorie", 120}}, {{x, 1}});
    const auto [g, pg] = a.ricettaBase({{"QtaImpiegata", 250}, {"KiloCalorie", 80}}, {{x, 1}});
    const auto [s, ps] = a.ricettaBase({{"KiloCalorie", 10}}, {{x, 1}});
    QVERIFY(supporto::EseguiGrezzo(
        a.db(), QStringLiteral("UPDATE Ricette SET PesoOttenuto = 'abc' WHERE Id_Ricetta = %1").arg(s)));
    // A product naming B with a leading zero, one naming no recipe (a
    // recipe import leaves "X"), one naming a deleted recipe.
    const qint64 zero = a.prodotto({{"Id_Base", QStringLiteral("0%1").arg(b)}});
    const qint64 ics = a.prodotto({{"Id_Base", "X"}});
    const auto [d, pd] = a.ricettaBase({}, {{x, 1}});
    a.db().Execute(QStringLiteral("DELETE FROM Ricette WHERE Id_Ricetta = ?"), QVariantList{d});
    const qint64 r = a.ricetta({}, {{pb, 1}, {pg, 1}, {ps, 1}, {zero, 1}, {ics, 1}, {pd, 1}});

    TabellaProdotti prodotti;
    const QHash<qint64, QVector<RigaProdotto>> righe =
        LeggiRigheDi(a.db(), {r}, Ordine::Posizione, true, Lettura::Rigorosa, prodotti);
    RicetteBase basi(a.db());
    basi.Prepara(righe);
    const QVector<RigaProdotto>& lette = righe.value(r);
    QCOMPARE(lette.size(), 6);

    const DatiRicettaBase* db = basi.Dati(lette[0].prodotto->idBase);
    QVERIFY(db);
    QCOMPARE(db->pesoOttenuto, std::optional<double>(500));
    QCOMPARE(db->nutrienti[KiloCalorie], std::optional<double>(120));
    const DatiRicettaBase* dg = basi.Dati(lette[1].prodotto->idBase);
    QVERIFY(dg);
    QCOMPARE(dg->pesoOttenuto, std::optional<double>());
    QCOMPARE(dg->qtaImpiegata, std::optional<double>(250));
    // An unreadable stored value fails when a row uses it, as reading it
    // then would.
    QCOMPARE(ErroreDi([&] { basi.Dati(lette[2].prodotto->idBase); }), 13);
    QVERIFY(basi.Dati(lette[3].prodotto->idBase));
    QCOMPARE(basi.Dati(lette[3].prodotto->idBase)->nutrienti[KiloCalorie], std::optional<double>(120));
    QCOMPARE(basi.Dati(lette[4].prodotto->idBase), nullptr);
    QCOMPARE(basi.Dati(lette[5].prodotto->idBase), nullptr);

    // Values written during a recalculation reach every text naming the
    // recipe.
    Nutrienti nuovi{};
    nuovi[KiloCalorie] = 77;
    basi.Scritti(b, nuovi);
    QCOMPARE(basi.Dati(lette[0].prodotto->idBase)->nutrienti[KiloCalorie], std::optional<double>(77));
    QCOMPARE(basi.Dati(lette[3].prodotto->idBase)->nutrienti[KiloCalorie], std::optional<double>(77));
    QCOMPARE(basi.Dati(lette[1].prodotto->idBase)->nutrienti[KiloCalorie], std::optional<double>(80));
    // A recipe no row has read yet is read when asked for.
    QVERIFY(basi.Dati(QString::number(g)));
}

QTEST_GUILESS_MAIN(TestLettureRighe)
#include "tst_letturerighe.moc"
