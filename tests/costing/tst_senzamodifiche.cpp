// A recalculation that finds a figure already stored leaves its row alone:
// run again on unchanged data it writes nothing, and a figure that differs
// (another number, or a text where a number belongs) is written as before.

#include "ArchivioProva.h"

#include "costing/Costi.h"

#include <QTest>

namespace {

QString t(qint64 id)
{
    return QString::number(id);
}

// The rows written on the archive's connection while `f` runs.
template <class F>
int righeScritte(ArchivioProva& a, F&& f)
{
    const int prima = sqlite3_total_changes(a.db().handle());
    f();
    return sqlite3_total_changes(a.db().handle()) - prima;
}

enum Procedura { Basi = 1, Ricette, Prezzi, Menu };

// X in base recipe B (two products stand for it) and in recipe R, which
// also holds B's product; menu M has a line of R and a line of X.
struct Cucina {
    ArchivioProva a;
    qint64 x, b, pb, pb2, r, m;
    Cucina()
    {
        x = a.prodotto({{"Prezzo", 6}, {"KiloCalorie", 100}, {"Fibre", 2}, {"QtaPorzione", 50}});
        const qint64 y = a.prodotto({{"Prezzo", 2}});
        std::tie(b, pb) = a.ricettaBase({{"Porzioni", 2}, {"PesoOttenuto", 1000}}, {{x, 0.5}, {y, 0.5}},
                                        {{"Prezzo", 1}});
        pb2 = a.prodottoDi(b, {{"Prezzo", 1}});
        r = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 250}, {"Ricarico", 30}}, {{x, 0.6}, {pb, 0.4}});
        m = a.menu({{"Id_TipoMenu", "020"}, {"Coperti", 10}},
                   {{"R", r, 10}, {"P", x, 10}});
    }
    void esegui(Procedura p)
    {
        switch (p) {
        case Basi: AggiornaRicetteBase(t(x), a.db()); break;
        case Ricette: RicalcolaRicetteProdotto(t(x), a.db()); break;
        case Prezzi: QVERIFY(AggiornaPrezziRicette(t(x), a.db())); break;
        case Menu:
            a.ws().BeginTrans();
            RicalcolaMenu(a.db());
            a.ws().CommitTrans();
            break;
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Procedura)

class TestSenzaModifiche : public QObject {
    Q_OBJECT
private slots:
    void rieseguita_data();
    void rieseguita();
    void unProdottoBaseGiaAggiornato();
};

void TestSenzaModifiche::rieseguita_data()
{
    QTest::addColumn<Procedura>("procedura");
    QTest::addColumn<QString>("tabella");     // where a figure is then spoilt
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<bool>("ricetta");        // of recipe R (else of menu M or product pb)
    QTest::addColumn<bool>("ignoto");         // no ingredient gives it: Null

    QTest::newRow("base recipes") << Basi << "Ricette" << "KiloCalorie" << false << false;
    QTest::newRow("base recipes, base product") << Basi << "Prodotti" << "Prezzo" << false << false;
    QTest::newRow("recipes") << Ricette << "Ricette" << "CostoPorzione" << true << false;
    QTest::newRow("recipes, nutrition") << Ricette << "Ricette" << "Fibre" << true << false;
    // No product gives proteins: Null, and a 0 found there is rewritten.
    QTest::newRow("recipes, unknown nutrition") << Ricette << "Ricette" << "Proteine" << true << true;
    QTest::newRow("base recipes, unknown nutrition") << Basi << "Ricette" << "Proteine" << false << true;
    QTest::newRow("price cascade") << Prezzi << "Ricette" << "PrezzoV" << true << false;
    QTest::newRow("price cascade, base product") << Prezzi << "Prodotti" << "PrezzoV" << false << false;
    QTest::newRow("menus") << Menu << "Menu" << "CostoMenu" << false << false;
}

void TestSenzaModifiche::rieseguita()
{
    QFETCH(Procedura, procedura);
    QFETCH(QString, tabella);
    QFETCH(QString, colonna);
    QFETCH(bool, ricetta);
    QFETCH(bool, ignoto);

    Cucina c;
    BoxRegistrati box;
    QVERIFY(righeScritte(c.a, [&] { c.esegui(procedura); }) > 0);
    QCOMPARE(righeScritte(c.a, [&] { c.esegui(procedura); }), 0);

    const QString chiave = tabella == u"Ricette" ? QStringLiteral("Id_Ricetta")
                           : tabella == u"Menu"  ? QStringLiteral("Id_Menu")
                                                 : QStringLiteral("Id_Prodotto");
    const qint64 id = tabella == u"Ricette" ? (ricetta ? c.r : c.b) : tabella == u"Menu" ? c.m : c.pb;
    const QVariant atteso = c.a.valore(tabella, colonna, id);
    QCOMPARE(atteso.isNull(), ignoto);
    const QString altro = atteso.isNull() ? QStringLiteral("0") : colonna + QStringLiteral(" + 1");
    for (const QString& guasto : {altro, QStringLiteral("'abc'")}) {
        // Written past the data layer: a number column holding a text is
        // nothing the layer would store, and is no figure already stored.
        QVERIFY(supporto::EseguiGrezzo(c.a.db(), QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5")
                                                     .arg(tabella, colonna, guasto, chiave)
                                                     .arg(id)));
        QVERIFY(righeScritte(c.a, [&] { c.esegui(procedura); }) > 0);
        QCOMPARE(c.a.valore(tabella, colonna, id), atteso);
    }
    QCOMPARE(box.conta(), 0);
}

void TestSenzaModifiche::unProdottoBaseGiaAggiornato()
{
    // Of two products standing for B, one already holds B's new cost: the
    // other one is written, and both end with it.
    Cucina c;
    BoxRegistrati box;
    AggiornaRicetteBase(t(c.x), c.a.db());
    const double costo = c.a.campoProdotto("Prezzo", c.pb);
    c.a.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 1 WHERE Id_Prodotto = ?"), QVariantList{c.pb2});
    QCOMPARE(righeScritte(c.a, [&] { AggiornaRicetteBase(t(c.x), c.a.db()); }), 1);
    QCOMPARE(c.a.campoProdotto("Prezzo", c.pb), costo);
    QCOMPARE(c.a.campoProdotto("Prezzo", c.pb2), costo);
    QCOMPARE(box.conta(), 0);
}

QTEST_GUILESS_MAIN(TestSenzaModifiche)
#include "tst_senzamodifiche.moc"
