// The list computation on a small archive: the explosion's numbers, the
// work table and the list it gives, the stops and the failures.

#include "ArchivioListe.h"

#include "lists/CalcoloLista.h"
#include "lists/ElencoMenu.h"
#include "costing/Costi.h"
#include "costing/RegoleIngredienti.h"
#include "services/Funzioni.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace lists;

namespace {

// What a case builds: the menu to compute and the product whose total is
// checked.
struct Caso {
    qint64 menu = 0;
    qint64 prodotto = 0;
};
using Costruttore = std::function<Caso(ArchivioListe&)>;

using QVM = QVariantMap;

} // namespace

Q_DECLARE_METATYPE(Costruttore)

class TestCalcoloLista : public QObject {
    Q_OBJECT

private slots:
    // ---- the explosion's numbers

    void esplosione_data()
    {
        QTest::addColumn<Costruttore>("costruisci");
        QTest::addColumn<double>("atteso");

        // A recipe of 4 portions with 0.250 kg of one product, on a line of
        // a menu of 10 covers whose own portions are 0.
        auto ricetta4 = [](ArchivioListe& a, const QVariant& grammatura, QVM pesi = {}) {
            const qint64 p = a.articolo(QStringLiteral("Farina"));
            pesi.insert(QStringLiteral("Porzioni"), 4);
            const qint64 r = a.ricetta(pesi, {{p, 0.25}});
            const qint64 m = a.menu({{"Descrizione", "Cena"}, {"Coperti", 10}}, {{"R", r, 0, grammatura}});
            return Caso{m, p};
        };
        QTest::newRow("625 g alla carta") << Costruttore([=](ArchivioListe& a) { return ricetta4(a, "1"); }) << 625.0;
        QTest::newRow("938 g banchetto")
            << Costruttore([=](ArchivioListe& a) {
                   return ricetta4(a, "2", {{"PesoBanchetto", 0.18}, {"PesoPorzione", 0.12}});
               })
            << 938.0;
        QTest::newRow("banchetto senza peso banchetto")
            << Costruttore([=](ArchivioListe& a) { return ricetta4(a, "2", {{"PesoPorzione", 0.12}}); })
            << 625.0;   // Int(1 x 625 + 0.999)
        // A recipe saved without a portion weight (250 g in 4 portions: the
        // engine serves 63 g) once ended the list with "Division by zero".
        QTest::newRow("banchetto senza peso porzione")
            << Costruttore([=](ArchivioListe& a) { return ricetta4(a, "2", {{"PesoBanchetto", 100}}); })
            << std::floor(100.0 / 63 * 250 / 4 * 10 + 0.999);
        QTest::newRow("banchetto senza alcun peso")
            << Costruttore([=](ArchivioListe& a) { return ricetta4(a, "2"); })
            << 625.0;
        // The engine serves the final weight over the portions: 200 g in 4.
        QTest::newRow("banchetto senza peso porzione, peso ottenuto")
            << Costruttore([=](ArchivioListe& a) {
                   return ricetta4(a, "2", {{"PesoBanchetto", 100}, {"PesoOttenuto", 200}});
               })
            << 1250.0;
        // A banquet weight at or below 0 is none: a banquet portion is a portion.
        QTest::newRow("banchetto negativo come nessuno")
            << Costruttore([=](ArchivioListe& a) {
                   return ricetta4(a, "2", {{"PesoBanchetto", -0.18}, {"PesoPorzione", 0.12}});
               })
            << 625.0;
        // A dish of 8 pieces counted without a reference weight in 4
        // portions weighs nothing: à la carte, or at a banquet without a
        // banquet weight, a portion is a quarter of its pieces (10 covers:
        // 20 pieces, in thousandths).
        auto pezziSenzaPeso = [](ArchivioListe& a, const QVariant& grammatura, QVM pesi) {
            const qint64 p = a.articolo(QStringLiteral("Pirottini"), {{"Id_Tipo", "140"}, {"Id_UnitaMisura", "040"},
                                                                     {"Id_UnitaMisuraAcq", "040"}});
            pesi.insert(QStringLiteral("Porzioni"), 4);
            const qint64 r = a.ricetta(pesi, {{p, 8}});
            return Caso{a.menu({{"Coperti", 10}}, {{"R", r, 0, grammatura}}), p};
        };
        QTest::newRow("pezzi senza peso alla carta")
            << Costruttore([=](ArchivioListe& a) { return pezziSenzaPeso(a, "1", {{"PesoBanchetto", 80}}); })
            << 20000.0;
        QTest::newRow("pezzi senza peso a banchetto senza peso banchetto")
            << Costruttore([=](ArchivioListe& a) { return pezziSenzaPeso(a, "2", {}); })
            << 20000.0;
        QTest::newRow("pezzi con peso porzione scritto a banchetto")
            << Costruttore([=](ArchivioListe& a) {
                   return pezziSenzaPeso(a, "2", {{"PesoBanchetto", 80}, {"PesoPorzione", 40}});
               })
            << 40000.0;
        QTest::newRow("grammatura vuota è alla carta")
            << Costruttore([=](ArchivioListe& a) {
                   return ricetta4(a, QString(), {{"PesoBanchetto", 0.18}, {"PesoPorzione", 0.12}});
               })
            << 625.0;
        QTest::newRow("25 porzioni di riga")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Riso"));
                   const qint64 r = a.ricetta({{"Porzioni", 4}}, {{p, 0.1}});
                   return Caso{a.menu({{"Coperti", 10}}, {{"R", r, 25, "1"}}), p};
               })
            << 625.0;
        QTest::newRow("0 coperti come 1")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Riso"));
                   const qint64 r = a.ricetta({{"Porzioni", 1}}, {{p, 0.2}});
                   return Caso{a.menu({{"Coperti", 0}}, {{"R", r, 0, "1"}}), p};
               })
            << 200.0;

        // Weights of counted products.
        auto pezzi = [](ArchivioListe& a, const QString& tipo, const QVariant& riferimento,
                        const QString& acquisto = QStringLiteral("010")) {
            const qint64 p = a.articolo(QStringLiteral("Uovo"), {{"Id_Tipo", tipo}, {"Id_UnitaMisura", "040"},
                                                                {"PesoRiferimento", riferimento},
                                                                {"Id_UnitaMisuraAcq", acquisto}});
            const qint64 r = a.ricetta({{"Porzioni", 1}}, {{p, 2}});
            return Caso{a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}}), p};
        };
        QTest::newRow("100 g per peso di riferimento")
            << Costruttore([=](ArchivioListe& a) { return pezzi(a, "020", 0.05); }) << 100.0;
        // Without a reference weight the pieces of the recipe are counted,
        // never weighed to nothing.
        QTest::newRow("senza peso di riferimento")
            << Costruttore([=](ArchivioListe& a) { return pezzi(a, "020", QVariant(), "040"); }) << 2000.0;
        QTest::newRow("peso di riferimento 0")
            << Costruttore([=](ArchivioListe& a) { return pezzi(a, "020", 0, "040"); }) << 2000.0;
        QTest::newRow("senza peso di riferimento nella base")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Uovo"), {{"Id_UnitaMisura", "040"},
                                                                       {"Id_UnitaMisuraAcq", "040"}});
                   auto [b, pb] = a.base(QStringLiteral("Crema"), 1000, {{p, 2}});
                   Q_UNUSED(b);
                   const qint64 r = a.ricetta({{"Porzioni", 1}}, {{pb, 0.5}});
                   return Caso{a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}}), p};
               })
            << 1000.0;   // 500 / 1000 x 2 pieces
        QTest::newRow("tipo 140 nella ricetta")
            << Costruttore([=](ArchivioListe& a) { return pezzi(a, "140", 0.05); }) << 2000.0;
        QTest::newRow("tipo 140 nella base")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Uovo"), {{"Id_Tipo", "140"}, {"Id_UnitaMisura", "040"},
                                                                       {"PesoRiferimento", 0.05}});
                   auto [b, pb] = a.base(QStringLiteral("Crema"), 1000, {{p, 2}});
                   Q_UNUSED(b);
                   const qint64 r = a.ricetta({{"Porzioni", 1}}, {{pb, 1.0}});
                   return Caso{a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}}), p};
               })
            << 100.0;   // 1000 / 1000 x (2 x 1000 x 0.05)

        // Litres and metres stay thousandths of themselves (0,627 l of milk
        // weighing 1,03 kg a litre is 627 ml, never 646), also through a
        // base recipe; a list that buys them by the kilogram weighs them.
        auto litri = [](ArchivioListe& a, const QString& unita, const QString& acquisto, bool base) {
            const qint64 p = a.articolo(QStringLiteral("Latte"), {{"Id_UnitaMisura", unita},
                                                                 {"Id_UnitaMisuraAcq", acquisto},
                                                                 {"PesoRiferimento", 1.03}});
            qint64 r = 0;
            if (base) {
                auto [b, pb] = a.base(QStringLiteral("Crema"), 1000, {{p, 0.627}});
                Q_UNUSED(b);
                r = a.ricetta({{"Porzioni", 1}}, {{pb, 1.0}});
            } else {
                r = a.ricetta({{"Porzioni", 1}}, {{p, 0.627}});
            }
            return Caso{a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}}), p};
        };
        QTest::newRow("litri in millilitri")
            << Costruttore([=](ArchivioListe& a) { return litri(a, "020", "020", false); }) << 627.0;
        QTest::newRow("litri in confezioni")
            << Costruttore([=](ArchivioListe& a) { return litri(a, "020", "050", false); }) << 627.0;
        QTest::newRow("metri in millimetri")
            << Costruttore([=](ArchivioListe& a) { return litri(a, "030", "050", false); }) << 627.0;
        QTest::newRow("litri nella base")
            << Costruttore([=](ArchivioListe& a) { return litri(a, "020", "020", true); }) << 627.0;
        QTest::newRow("litri comprati al chilo")
            << Costruttore([=](ArchivioListe& a) { return litri(a, "020", "010", false); }) << 627.0 * 1.03;
        QTest::newRow("litri comprati al chilo nella base")
            << Costruttore([=](ArchivioListe& a) { return litri(a, "020", "010", true); }) << 627.0 * 1.03;

        // Base recipes.
        QTest::newRow("40 g attraverso una base")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Burro"));
                   auto [b, pb] = a.base(QStringLiteral("Besciamella"), 1000, {{p, 0.1}});
                   Q_UNUSED(b);
                   const qint64 r = a.ricetta({{"Porzioni", 1}}, {{pb, 0.4}});
                   return Caso{a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}}), p};
               })
            << 40.0;
        QTest::newRow("resa 0 usa il peso impiegato")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Burro"));
                   auto [b, pb] = a.ricettaBase({{"Porzioni", 1}, {"PesoOttenuto", 0}, {"QtaImpiegata", 1000}},
                                                {{p, 0.1}});
                   Q_UNUSED(b);
                   const qint64 r = a.ricetta({{"Porzioni", 1}}, {{pb, 0.4}});
                   return Caso{a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}}), p};
               })
            << 40.0;
        QTest::newRow("base in banchetto non arrotondata")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Burro"));
                   auto [b, pb] = a.base(QStringLiteral("Besciamella"), 1000, {{p, 0.1}});
                   Q_UNUSED(b);
                   const qint64 r = a.ricetta({{"Porzioni", 3}, {"PesoBanchetto", 0.18}, {"PesoPorzione", 0.12}},
                                              {{pb, 0.4}});
                   return Caso{a.menu({{"Coperti", 1}}, {{"R", r, 1, "2"}}), p};
               })
            << 0.18 / 0.12 * 40.0 / 3 * 1;
        // Two levels: the grams queued for the inner base keep four decimals
        // (200 / 3000 x 500 = 33.3333), its ingredient takes its share.
        QTest::newRow("due livelli")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Zucchero"));
                   auto [b2, pb2] = a.base(QStringLiteral("Sciroppo"), 500, {{p, 0.1}});
                   auto [b1, pb1] = a.base(QStringLiteral("Bagna"), 3000, {{pb2, 0.2}});
                   Q_UNUSED(b1);
                   Q_UNUSED(b2);
                   const qint64 r = a.ricetta({{"Porzioni", 1}}, {{pb1, 0.5}});
                   return Caso{a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}}), p};
               })
            << 33.3333 / 500 * 100.0;
        // A base recipe reached along two paths is no circle: it counts on each.
        QTest::newRow("base per due vie")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Zucchero"));
                   auto [b2, pb2] = a.base(QStringLiteral("Sciroppo"), 1000, {{p, 1.0}});
                   auto [b1, pb1] = a.base(QStringLiteral("Bagna"), 1000, {{pb2, 0.5}});
                   Q_UNUSED(b1);
                   Q_UNUSED(b2);
                   const qint64 r = a.ricetta({{"Porzioni", 1}}, {{pb1, 1.0}, {pb2, 0.2}});
                   return Caso{a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}}), p};
               })
            << 500.0 + 200.0;

        // Product lines.
        QTest::newRow("riga prodotto")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Pane"), {{"QtaPorzione", 120}});
                   return Caso{a.menu({{"Coperti", 30}}, {{"P", p, 10, "1"}}), p};
               })
            << 1200.0;
        QTest::newRow("riga di un prodotto base")
            << Costruttore([](ArchivioListe& a) {
                   auto [b, pb] = a.base(QStringLiteral("Brodo"), 1000, {{a.articolo(QStringLiteral("Sedano")), 0.1}});
                   Q_UNUSED(b);
                   a.db().Execute(QStringLiteral("UPDATE Prodotti SET QtaPorzione = 250 WHERE Id_Prodotto = ?"),
                                  QVariantList{pb});
                   return Caso{a.menu({{"Coperti", 4}}, {{"P", pb, 0, "1"}}), pb};
               })
            << 1000.0;
        QTest::newRow("riga di tipo p ignorata")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Pane"), {{"QtaPorzione", 100}});
                   return Caso{a.menu({{"Coperti", 2}}, {{"p", p, 2, "1"}, {"X", p, 2, "1"}, {"P", p, 3, "1"}}), p};
               })
            << 300.0;
        QTest::newRow("stesso prodotto in due righe")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 p = a.articolo(QStringLiteral("Latte"));
                   const qint64 r1 = a.ricetta({{"Porzioni", 1}}, {{p, 0.6}});
                   const qint64 r2 = a.ricetta({{"Porzioni", 2}}, {{p, 1.2}});
                   return Caso{a.menu({{"Coperti", 1}}, {{"R", r1, 1, "1"}, {"R", r2, 1, "1"}}), p};
               })
            << 1200.0;
    }
    void esplosione()
    {
        QFETCH(Costruttore, costruisci);
        QFETCH(double, atteso);
        ArchivioListe a;
        const Caso c = costruisci(a);
        const EsitoLista e = a.calcolaMenu(c.menu);
        QCOMPARE(e.sospensione.codice, 0);
        QVERIFY(!e.errore);
        QCOMPARE(a.quantita(c.prodotto), atteso);
        QCOMPARE(a.ultimoMenu, QString::number(c.menu));
        QVERIFY(a.boxes.isEmpty());
    }

    // The total of covers counts a menu without covers as one, and a
    // product line without portions takes the menu's covers.
    void copertiDelTotale()
    {
        ArchivioListe a;
        const qint64 p = a.articolo(QStringLiteral("Pane"), {{"QtaPorzione", 100}});
        const qint64 m1 = a.menu({{"Coperti", 0}}, {{"P", p, 0, "1"}});
        const qint64 m2 = a.menu({{"Coperti", 1200}}, {{"P", p, 0, "1"}});
        EsitoLista e = a.calcolaPiu({m1, m2});
        QCOMPARE(e.coperti, QStringLiteral("1.201"));
        QCOMPARE(a.quantita(p), 100.0 + 120000.0);
        // Minus the covers marks the combined menus for the report.
        QCOMPARE(a.riga(p, QStringLiteral("Id_Menu")).toInt(), -1201);
        QCOMPARE(a.ultimoMenu, QString::number(m2));

        // One menu chosen in the several-menus mode keeps its id.
        e = a.calcolaPiu({m2});
        QCOMPARE(a.riga(p, QStringLiteral("Id_Menu")).toLongLong(), m2);
        QCOMPARE(e.coperti, QStringLiteral("1.200"));
    }

    // A product keeps the menu where it first occurred.
    void menuDellaPrimaVolta()
    {
        ArchivioListe a;
        const qint64 p = a.articolo(QStringLiteral("Pane"), {{"QtaPorzione", 100}});
        const qint64 q = a.articolo(QStringLiteral("Olio"), {{"QtaPorzione", 10}});
        const qint64 m1 = a.menu({{"Coperti", 2}}, {{"P", p, 0, "1"}});
        const qint64 m2 = a.menu({{"Coperti", 3}}, {{"P", q, 0, "1"}, {"P", p, 0, "1"}});
        a.calcolaMenu(m2);
        QCOMPARE(a.riga(p, QStringLiteral("Id_Menu")).toLongLong(), m2);
        QCOMPARE(a.riga(q, QStringLiteral("Id_Menu")).toLongLong(), m2);
        // Several menus, both rows marked with minus all the covers.
        a.calcolaPiu({m1, m2});
        QCOMPARE(a.quantita(p), 500.0);
        QCOMPARE(a.riga(q, QStringLiteral("Id_Menu")).toInt(), -5);
    }

    // Menus 1000 and 10000 side by side: each computes its own lines.
    void menuOltre9999()
    {
        ArchivioListe a;
        const qint64 p = a.articolo(QStringLiteral("Pane"), {{"QtaPorzione", 100}});
        const qint64 q = a.articolo(QStringLiteral("Olio"), {{"QtaPorzione", 10}});
        a.inserisci(QStringLiteral("Menu"), {{"Id_Menu", 1000}, {"Coperti", 1}, {"Descrizione", "Mille"}});
        a.inserisci(QStringLiteral("Menu"), {{"Id_Menu", 10000}, {"Coperti", 1}, {"Descrizione", "Diecimila"}});
        a.inserisci(QStringLiteral("Menu_Ricette"), {{"Id_Menu", 1000}, {"Tipo", "P"}, {"Id_Ricetta", p},
                                                     {"Porzioni_Coperti", 1}, {"GrammaturaUsata", "1"}});
        a.inserisci(QStringLiteral("Menu_Ricette"), {{"Id_Menu", 10000}, {"Tipo", "P"}, {"Id_Ricetta", q},
                                                     {"Porzioni_Coperti", 1}, {"GrammaturaUsata", "1"}});

        EsitoLista e = a.calcola(QStringLiteral("10000"));
        QCOMPARE(e.righe.size(), 1);
        QCOMPARE(e.righe[0].chiave, QStringLiteral("P%1").arg(q));
        QCOMPARE(a.ultimoMenu, QStringLiteral("10000"));

        e = a.calcolaPiu({10000, 1000});
        QCOMPARE(e.righe.size(), 2);
        QCOMPARE(a.quantita(p), 100.0);
        QCOMPARE(a.quantita(q), 10.0);
        QCOMPARE(a.ultimoMenu, QStringLiteral("1000"));
    }

    // A recipe and a product that share a number are two lines of a menu:
    // the list asks for the recipe's products and for the product itself.
    void ricettaEProdottoStessoNumero()
    {
        ArchivioListe a;
        const qint64 farina = a.articolo(QStringLiteral("Farina"), {{"Prezzo", 1.0}});
        const qint64 r = a.ricetta({{"Id_Ricetta", 77}, {"Porzioni", 10}}, {{farina, 0.5}});
        const qint64 pane = a.articolo(QStringLiteral("Pane"), {{"Id_Prodotto", 77}, {"QtaPorzione", 100}});
        QCOMPARE(pane, r);
        const qint64 m = a.menu({{"Coperti", 10}}, {{"R", r, 10, "1"}, {"P", pane, 10, "1"}});
        const EsitoLista e = a.calcolaMenu(m);
        QCOMPARE(e.righe.size(), 2);
        QCOMPARE(a.quantita(pane), 1000.0);     // 10 portions of 100 g
        QVERIFY(a.quantita(farina) > 0);
    }

    // Eggs bought and used by the piece (60 g each, 0,25 a piece, no
    // contained quantity): a shortcrust of 10 portions with 3 eggs, for 40
    // covers, asks for 12 eggs costing 3,00 in both modes.
    void uovaAlPezzo()
    {
        ArchivioListe a;
        const qint64 farina = a.articolo(QStringLiteral("Farina"), {{"Prezzo", 1.0}});
        const qint64 uova = a.articolo(QStringLiteral("Uova"), {{"Id_UnitaMisura", "040"}, {"Id_UnitaMisuraAcq", "040"},
                                                               {"PesoRiferimento", 0.06}, {"Prezzo", 0.25}});
        const qint64 r = a.ricetta({{"Porzioni", 10}}, {{farina, 0.5}, {uova, 3}});
        const qint64 m = a.menu({{"Coperti", 40}}, {{"R", r, 40, "1"}});
        for (Scopo scopo : {Scopo::Acquisto, Scopo::Consumo}) {
            const EsitoLista e = a.calcolaMenu(m, scopo);
            QCOMPARE(e.righe.size(), 2);
            QCOMPARE(e.righe[1].colonne.mid(1, 4), (QStringList{"Uova", "12", "NR", "3,000"}));
        }
    }

    // Eggs counted in the recipe without a reference weight: 6 eggs for 10
    // portions, 50 covers, are 30 eggs wherever the list counts pieces; a
    // list in kilograms cannot weigh them and names them instead of a 0.
    void uovaSenzaPeso_data()
    {
        QTest::addColumn<QVariant>("riferimento");
        QTest::addColumn<QString>("acquisto");
        QTest::addColumn<QVariant>("contenuta");
        QTest::addColumn<int>("scopo");
        QTest::addColumn<QStringList>("riga");
        QTest::addColumn<bool>("nominato");
        // the words naming them: a piece without weight from a purchase
        // unit holding kilograms in the recipes' words, any other row
        // without a quantity by the weight it lacks
        QTest::addColumn<QString>("parole");
        const QStringList trenta{"Uova", "30", "NR", "7,500"};
        const QVariant no;
        QTest::newRow("a pezzi, acquisto") << no << "040" << no << 0 << trenta << false << QString();
        QTest::newRow("a pezzi, consumo") << no << "040" << no << 1 << trenta << false << QString();
        QTest::newRow("peso 0, acquisto") << QVariant(0) << "040" << no << 0 << trenta << false << QString();
        QTest::newRow("peso 0, consumo") << QVariant(0) << "040" << no << 1 << trenta << false << QString();
        QTest::newRow("comprate a chili, consumo") << no << "010" << no << 1 << trenta << false << QString();
        // No quantity, and no cost: the row shows no figure, never a 0,
        // its cost said not to be known.
        QTest::newRow("comprate a chili, acquisto")
            << no << "010" << no << 0 << QStringList{"Uova", "", "Kg", "<1190>"} << true << QStringLiteral("<928>Uova (<971> NR). <976>");
        QTest::newRow("comprate a scatole, acquisto")
            << no << "050" << no << 0 << QStringList{"Uova", "", "Conf", "<1190>"} << true << QStringLiteral("<928>Uova (<971> NR). <976>");
        QTest::newRow("comprate a scatole, consumo") << no << "050" << no << 1 << trenta << false << QString();
        // A box holds kilograms (0,36 kg, six eggs of 60 g), never a count
        // of eggs: without the weight of one egg, empty or 0, no number of
        // boxes can be given, and the list names the eggs.
        QTest::newRow("scatole di 0,36 kg, acquisto")
            << no << "050" << QVariant(0.36) << 0 << QStringList{"Uova", "", "Conf", "<1190>"} << true << QStringLiteral("<1192:Uova>");
        QTest::newRow("scatole di 0,36 kg, peso 0, acquisto")
            << QVariant(0) << "050" << QVariant(0.36) << 0 << QStringList{"Uova", "", "Conf", "<1190>"} << true << QStringLiteral("<1192:Uova>");
        // Nor what one egg costs: the recipes never price it as a kilogram
        // (0,25 for a box of 0,36 kg read as 0,69 an egg), and the issue
        // list names it and leaves it out as they do.
        QTest::newRow("scatole di 0,36 kg, consumo")
            << no << "050" << QVariant(0.36) << 1 << QStringList{"Uova", "", "NR", "<1190>"} << true << QStringLiteral("<1192:Uova>");
        QTest::newRow("scatole di 0,36 kg, peso 0, consumo")
            << QVariant(0) << "050" << QVariant(0.36) << 1 << QStringList{"Uova", "", "NR", "<1190>"} << true << QStringLiteral("<1192:Uova>");
        QTest::newRow("a pezzi di 0,36 kg, consumo")
            << no << "040" << QVariant(0.36) << 1 << QStringList{"Uova", "", "NR", "<1190>"} << true << QStringLiteral("<1192:Uova>");
    }
    void uovaSenzaPeso()
    {
        QFETCH(QVariant, riferimento);
        QFETCH(QString, acquisto);
        QFETCH(QVariant, contenuta);
        QFETCH(int, scopo);
        QFETCH(QStringList, riga);
        QFETCH(bool, nominato);
        QFETCH(QString, parole);
        ArchivioListe a;
        const qint64 farina = a.articolo(QStringLiteral("Farina"), {{"Prezzo", 1.0}});
        const qint64 uova = a.articolo(QStringLiteral("Uova"), {{"Id_UnitaMisura", "040"}, {"Id_UnitaMisuraAcq", acquisto},
                                                               {"PesoRiferimento", riferimento}, {"Prezzo", 0.25},
                                                               {"QtaContenuta", contenuta}});
        const qint64 r = a.ricetta({{"Porzioni", 10}}, {{farina, 0.5}, {uova, 6}});
        const qint64 m = a.menu({{"Coperti", 50}}, {{"R", r, 0, "1"}});
        const EsitoLista e = a.calcolaMenu(m, scopo ? Scopo::Consumo : Scopo::Acquisto);
        QVERIFY(!e.errore);
        QCOMPARE(e.righe.size(), 2);
        QCOMPARE(e.righe[1].colonne.mid(1, 4), riga);
        QCOMPARE(a.quantita(uova), 30000.0);
        QCOMPARE(e.righe[0].colonne[1], QStringLiteral("Farina"));   // the other rows as ever
        if (nominato) {
            // Named, and the total said to leave its cost out: 2,5 kg of
            // flour at 1,00 (0,5 kg for 10 portions, 50 covers) is all of
            // it, and says it is not the whole.
            QCOMPARE(a.boxes.size(), 1);
            QCOMPARE(a.boxes[0].testo, parole);
            QCOMPARE(e.righe[1].colonne[5], QString());
            QCOMPARE(e.totale, QStringLiteral("<1191:2,50>"));
            QCOMPARE(e.totaleControvalore, QStringLiteral("<1191:5,00>"));
        } else {
            QCOMPARE(a.boxes.size(), 0);
        }
    }

    // Oil counted in litres without the weight of one: bought by the
    // kilogram the box names the weight of one litre as the missing figure,
    // not a piece's; bought in packs of a litre it needs none, 10 l being
    // 10 packs, nor does it to be used (10 l at 3,00 a litre).
    void olioSenzaPeso()
    {
        ArchivioListe a;
        const qint64 olio = a.articolo(QStringLiteral("Olio extravergine"),
                                       {{"Id_UnitaMisura", "020"}, {"Id_UnitaMisuraAcq", "010"}, {"Prezzo", 9.0}});
        const qint64 semi = a.articolo(QStringLiteral("Olio di semi"),
                                       {{"Id_UnitaMisura", "020"}, {"Id_UnitaMisuraAcq", "050"},
                                        {"QtaContenuta", 1}, {"Prezzo", 3.0}});
        const qint64 r = a.ricetta({{"Porzioni", 10}}, {{olio, 0.2}, {semi, 2.0}});
        const qint64 m = a.menu({{"Coperti", 50}}, {{"R", r, 0, "1"}});
        EsitoLista e = a.calcolaMenu(m, Scopo::Acquisto);
        QVERIFY(!e.errore);
        QCOMPARE(a.boxes.size(), 1);
        QCOMPARE(a.boxes[0].testo, QStringLiteral("<928>Olio extravergine (<971> Lt). <976>"));
        QCOMPARE(e.righe.size(), 2);
        QCOMPARE(e.righe[0].colonne.mid(1, 4), (QStringList{"Olio di semi", "10", "Conf", "30,000"}));
        a.boxes.clear();
        e = a.calcolaMenu(m, Scopo::Consumo);
        QVERIFY(a.boxes.isEmpty());
        QCOMPARE(e.righe[0].colonne.mid(1, 4), (QStringList{"Olio di semi", "10,000", "Lt", "30,000"}));
        QCOMPARE(e.righe[1].colonne.mid(1, 4), (QStringList{"Olio extravergine", "1,000", "Lt", "9,000"}));
    }

    // Eggs counted by the piece, 60 g each, bought in boxes of 0,6 kg (ten
    // eggs) at 3,00: 25 eggs are bought as 3 boxes, and used at a tenth of
    // a box each as the recipes price them, never at the price of a box
    // nor of a kilogram.
    void uovaAScatole()
    {
        ArchivioListe a;
        const qint64 uova = a.articolo(QStringLiteral("Uova"), {{"Id_UnitaMisura", "040"}, {"Id_UnitaMisuraAcq", "050"},
                                                               {"QtaContenuta", 0.6}, {"PesoRiferimento", 0.06},
                                                               {"Prezzo", 3.0}});
        const qint64 r = a.ricetta({{"Porzioni", 10}}, {{uova, 5}});
        const qint64 m = a.menu({{"Coperti", 50}}, {{"R", r, 0, "1"}});
        EsitoLista e = a.calcolaMenu(m, Scopo::Acquisto);
        QVERIFY(!e.errore);
        QCOMPARE(e.righe.size(), 1);
        QCOMPARE(e.righe[0].colonne.mid(1, 4), (QStringList{"Uova", "3", "Conf", "9,000"}));
        QCOMPARE(e.totale, QStringLiteral("9,00"));
        e = a.calcolaMenu(m, Scopo::Consumo);
        QVERIFY(!e.errore);
        QCOMPARE(e.righe.size(), 1);
        QCOMPARE(e.righe[0].colonne.mid(1, 4), (QStringList{"Uova", "25", "NR", "7,500"}));
        QCOMPARE(e.totale, QStringLiteral("7,50"));
        QVERIFY(a.boxes.isEmpty());
    }

    // What a purchase unit holds is read as the recipes' unit cost reads
    // it: whole purchase units of it are bought, and the cost of what the
    // recipes use is the cost the recipes give it (one batch of a recipe
    // of 10 portions for 10 covers).
    void contenutoComeIlCosto_data()
    {
        QTest::addColumn<QVariantMap>("prodotto");
        QTest::addColumn<double>("quantita");      // in the recipe, recipe units
        QTest::addColumn<int>("scopo");
        QTest::addColumn<QStringList>("riga");
        // Casing by the metre, a bunch (Conf) of 1,08 kg at 18,00 weighing
        // 0,012 kg a metre holds 90 m at 0,20 each.
        const QVariantMap budello{{"Id_UnitaMisura", "030"}, {"Id_UnitaMisuraAcq", "050"}, {"Prezzo", 18.0},
                                  {"QtaContenuta", 1.08}, {"PesoRiferimento", 0.012}};
        QTest::newRow("2,5 m of casing bought") << budello << 2.5 << 0 << QStringList{"Budello", "1", "Conf", "18,000"};
        QTest::newRow("2,5 m of casing used") << budello << 2.5 << 1 << QStringList{"Budello", "2,500", "m", "0,500"};
        QTest::newRow("90 m of casing bought") << budello << 90.0 << 0 << QStringList{"Budello", "1", "Conf", "18,000"};
        QTest::newRow("100 m of casing bought") << budello << 100.0 << 0 << QStringList{"Budello", "2", "Conf", "36,000"};
        // Oil by the litre in bottles (Conf) of 1 kg at 9,00, 0,92 kg a
        // litre: 1,5 l are 1,38 kg, two bottles.
        const QVariantMap olio{{"Id_UnitaMisura", "020"}, {"Id_UnitaMisuraAcq", "050"}, {"Prezzo", 9.0},
                               {"QtaContenuta", 1.0}, {"PesoRiferimento", 0.92}};
        QTest::newRow("1,5 l of oil bought") << olio << 1.5 << 0 << QStringList{"Olio", "2", "Conf", "18,000"};
        QTest::newRow("1,5 l of oil used") << olio << 1.5 << 1 << QStringList{"Olio", "1,500", "Lt", "12,420"};
        // Sponge fingers of 12 g at 0,50 each, the box priced as one piece
        // (no contained quantity): 30 of them are 30 boxes, as they cost.
        const QVariantMap savoiardi{{"Id_UnitaMisura", "040"}, {"Id_UnitaMisuraAcq", "050"}, {"Prezzo", 0.5},
                                    {"PesoRiferimento", 0.012}};
        QTest::newRow("30 pieces priced a piece bought") << savoiardi << 30.0 << 0
                                                         << QStringList{"Savoiardi", "30", "Conf", "15,000"};
    }
    void contenutoComeIlCosto()
    {
        QFETCH(QVariantMap, prodotto);
        QFETCH(double, quantita);
        QFETCH(int, scopo);
        QFETCH(QStringList, riga);
        ArchivioListe a;
        a.inserisci(QStringLiteral("T_UnitaMisura"), {{"Id_UnitaMisura", "030"}, {"Descrizione", "m"},
                                                       {"Sigla1", "m"}, {"Sigla2", "mm"}});
        const qint64 p = a.articolo(riga[0], prodotto);
        const qint64 r = a.ricetta({{"Porzioni", 10}}, {{p, quantita}});
        const qint64 m = a.menu({{"Coperti", 10}}, {{"R", r, 0, "1"}});
        const EsitoLista e = a.calcolaMenu(m, scopo ? Scopo::Consumo : Scopo::Acquisto);
        QVERIFY(!e.errore);
        QVERIFY2(a.boxes.isEmpty(), qPrintable(a.boxes.isEmpty() ? QString() : a.boxes[0].testo));
        QCOMPARE(e.righe.size(), 1);
        QCOMPARE(e.righe[0].colonne.mid(1, 4), riga);
        if (scopo) {
            // the cost the recipe gives the same quantity
            costing::Ingrediente i;
            i.quantita = quantita;
            i.prezzo = prodotto.value(QStringLiteral("Prezzo")).toDouble();
            if (prodotto.contains(QStringLiteral("QtaContenuta")))
                i.qtaContenuta = prodotto.value(QStringLiteral("QtaContenuta")).toDouble();
            if (prodotto.contains(QStringLiteral("PesoRiferimento")))
                i.pesoRiferimento = prodotto.value(QStringLiteral("PesoRiferimento")).toDouble();
            QCOMPARE(FormattaNumero(QVariant(costing::CostoIngrediente(i)), QStringLiteral(".000")), riga[3]);
        }
    }

    // A recipe of 10 portions saved without a banquet or portion weight
    // (1 kg at 2,60) in a banquet menu of 40 covers: the menu's cost counts
    // the portion weight the cost engine derives (100 g, 0,26 a cover), the
    // same weight the list buys, so the menu costs what the list spends.
    void banchettoSenzaPesi()
    {
        ArchivioListe a;
        const qint64 gamberi = a.articolo(QStringLiteral("Gamberi"), {{"Prezzo", 2.6}});
        const qint64 r = a.ricetta({{"Porzioni", 10}}, {{gamberi, 1.0}});
        const qint64 m = a.menu({{"Descrizione", "Nozze"}, {"Id_TipoMenu", "020"}, {"Coperti", 40}},
                                {{"R", r, 40, "2"}});
        const EsitoLista e = a.calcolaMenu(m);
        QCOMPARE(a.quantita(gamberi), 4000.0);
        QCOMPARE(e.totale, QStringLiteral("10,40"));

        QCOMPARE(CostoRicettaGrammatura(QString::number(r), QStringLiteral("B"), a.db()), 0.26);
        RicalcolaMenu(a.db());
        QCOMPARE(a.valore(QStringLiteral("Menu"), QStringLiteral("CostoCoperto"), m).toDouble(), 0.26);
        QCOMPARE(a.valore(QStringLiteral("Menu"), QStringLiteral("CostoMenu"), m).toDouble(), 10.4);
    }

    // An empty product portion is no stop: message 46 and a row of 0.
    void porzioneVuota()
    {
        ArchivioListe a;
        const qint64 p = a.articolo(QStringLiteral("Grana"));
        const qint64 m = a.menu({{"Coperti", 2}}, {{"P", p, 0, "1"}});
        const EsitoLista e = a.calcolaMenu(m);
        QCOMPARE(a.boxes.size(), 1);
        QCOMPARE(a.boxes[0].testo, QStringLiteral("<55>\n<56>\n < GRANA >"));
        QCOMPARE(e.righe.size(), 1);
        QCOMPARE(a.quantita(p), 0.0);
    }

    // ---- the list

    void elenco()
    {
        ArchivioListe a;
        const qint64 latte = a.articolo(QStringLiteral("Latte"), {{"Prezzo", 1.2}});
        const qint64 burro = a.articolo(QStringLiteral("Burro"), {{"Prezzo", 8.0}});
        const qint64 uova = a.articolo(QStringLiteral("Uova"), {{"Id_Tipo", "140"}, {"Id_SottoTipo", ""},
                                                               {"Id_UnitaMisura", "040"},
                                                               {"Id_UnitaMisuraAcq", "040"},
                                                               {"QtaContenuta", 0.36}, {"PesoRiferimento", 0.06},
                                                               {"Prezzo", 1.5}});
        const qint64 zucchine = a.articolo(QStringLiteral("Zucchine"), {{"Id_Tipo", "020"}, {"Prezzo", 2.0}});
        const qint64 r = a.ricetta({{"Porzioni", 1}},
                                   {{latte, 1.0}, {burro, 0.999}, {uova, 14}, {zucchine, 0.5004}});
        const qint64 m = a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}});
        EsitoLista e = a.calcolaMenu(m);
        QCOMPARE(e.sospensione.codice, 0);
        QCOMPARE(e.righe.size(), 4);
        // Report order: type, subtype, product; the type on the first row of its group.
        QCOMPARE(e.righe[0].chiave, QStringLiteral("P%1").arg(burro));
        QCOMPARE(e.righe[0].colonne,
                 (QStringList{"Latticini", "Burro", "999", "gr", "7,992", "15,98"}));
        QCOMPARE(e.righe[1].colonne,
                 (QStringList{" ", "Latte", "1,000", "Kg", "1,200", "2,40"}));
        // Pieces: 14 eggs in packs of 6, rounded up to 3 packs; 500.4 g of
        // zucchini read as their whole grams (decimal comma).
        QCOMPARE(e.righe[2].colonne, (QStringList{"Uova", "Uova", "3", "NR", "4,500", "9,00"}));
        QCOMPARE(e.righe[3].colonne, (QStringList{"Verdure", "Zucchine", "500", "gr", "1,000", "2,00"}));
        QCOMPARE(e.totale, QStringLiteral("14,69"));
        QCOMPARE(e.totaleControvalore, QStringLiteral("29,38"));
        QCOMPARE(e.coperti, QStringLiteral("1"));
        QCOMPARE(a.riga(uova, QStringLiteral("QuantitaAcq")).toDouble(), 3.0);
        QCOMPARE(a.riga(uova, QStringLiteral("Costo")).toDouble(), 4.5);

        // Consumption: recipe units, cost of what is used.
        e = a.calcolaMenu(m, Scopo::Consumo);
        QCOMPARE(e.righe[3].colonne.mid(2, 3), (QStringList{"500", "gr", "1,000"}));
        // 14 eggs at the unit cost of one (1.50 for a pack of 6): 3.50.
        QCOMPARE(e.righe[2].colonne.mid(2, 3), (QStringList{"14", "NR", "3,500"}));

        // Hidden amounts: no costs, no money totals, the covers still.
        ArchivioListe b;
        const qint64 pane = b.articolo(QStringLiteral("Pane"), {{"QtaPorzione", 100}});
        ParametriLista par;
        par.idMenu = QString::number(b.menu({{"Coperti", 3}}, {{"P", pane, 0, "1"}}));
        par.mascheraBase = QStringLiteral(".00");
        par.nascondiImporti = true;
        e = CalcolaLista(par, b.db());
        QCOMPARE(e.righe[0].colonne.mid(4), (QStringList{"", ""}));
        QCOMPARE(e.totale, QString());
        QCOMPARE(e.totaleControvalore, QString());
        QCOMPARE(e.coperti, QStringLiteral("3"));
    }

    // A base currency without decimals: costs and total whole.
    void elencoSenzaDecimali()
    {
        ArchivioListe a;
        G().MascheraBase = QString();
        const qint64 p = a.articolo(QStringLiteral("Tartufo"), {{"Prezzo", 1234.4}});
        const qint64 r = a.ricetta({{"Porzioni", 1}}, {{p, 2.5}});
        const EsitoLista e = a.calcolaMenu(a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}}));
        QCOMPARE(e.righe[0].colonne.mid(2, 3), (QStringList{"2,500", "Kg", "3.086"}));
        QCOMPARE(e.totale, QStringLiteral("3.086"));
    }

    // Two lines of one product: the row holds what its 1200 g total gives.
    void prezzoDelTotale()
    {
        ArchivioListe a;
        const qint64 p = a.articolo(QStringLiteral("Latte"), {{"Prezzo", 1.5}});
        const qint64 r = a.ricetta({{"Porzioni", 1}}, {{p, 0.6}});
        const EsitoLista e = a.calcolaMenu(a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}, {"R", r, 1, "1"}}));
        QCOMPARE(e.righe[0].colonne.mid(2, 3), (QStringList{"1,200", "Kg", "1,800"}));
        QCOMPARE(a.riga(p, QStringLiteral("SiglaUM")).toString(), QStringLiteral("Kg"));
    }

    // The issue list adds barcode, product id and issue unit, and needs
    // every product's extension row.
    void elencoScarico()
    {
        ArchivioListe a;
        const qint64 p = a.articolo(QStringLiteral("Latte"));
        const qint64 r = a.ricetta({{"Porzioni", 1}}, {{p, 0.3}});
        const qint64 m = a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}});
        const EsitoLista e = a.calcolaMenu(m, Scopo::Acquisto, Variante::Scarico);
        QCOMPARE(e.righe.size(), 1);
        QCOMPARE(e.righe[0].colonne.mid(2), (QStringList{"300", "gr", "0,300", "0,60", QStringLiteral("B%1").arg(p),
                                                         QString::number(p), "Kg"}));
        QCOMPARE(a.riga(p, QStringLiteral("SiglaUMScarico"), Variante::Scarico).toString(), QStringLiteral("Kg"));
        QCOMPARE(a.righeTabella(Variante::Spesa), 0);
    }

    // ---- stops

    void sospensioni_data()
    {
        QTest::addColumn<Costruttore>("costruisci");
        QTest::addColumn<bool>("scarico");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("box");

        auto linea = [](ArchivioListe& a, const QList<ArchivioProva::Riga>& righe) {
            const qint64 r = a.ricetta({{"Porzioni", 1}}, righe);
            return a.menu({{"Descrizione", "Cena"}, {"Coperti", 1}},
                          {{"R", r, 1, "1"}});
        };
        QTest::newRow("1 menu assente") << Costruttore([](ArchivioListe&) { return Caso{999, 0}; }) << false << 1
                                        << "<66>999.";
        QTest::newRow("2 menu senza righe")
            << Costruttore([](ArchivioListe& a) { return Caso{a.menu({{"Descrizione", "Vuoto"}}, {}), 0}; }) << false
            << 2 << "<67>Vuoto.";
        QTest::newRow("3 ricetta assente")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 m = a.menu({{"Coperti", 1}}, {});
                   a.inserisci(QStringLiteral("Menu_Ricette"), {{"Id_Menu", m}, {"Tipo", "R"}, {"Id_Ricetta", 4242},
                                                                {"Descrizione", "Risotto"}});
                   return Caso{m, 0};
               })
            << false << 3 << "<68>Risotto.";
        QTest::newRow("4 ricetta senza ingredienti")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 r = a.ricetta({{"Porzioni", 1}});
                   const qint64 m = a.menu({{"Coperti", 1}}, {});
                   a.inserisci(QStringLiteral("Menu_Ricette"), {{"Id_Menu", m}, {"Tipo", "R"}, {"Id_Ricetta", r},
                                                                {"Descrizione", "Risotto"}});
                   return Caso{m, 0};
               })
            << false << 4 << "<69>Risotto.";
        QTest::newRow("5 ingrediente senza prodotto")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 r = a.ricetta({{"Porzioni", 1}}, {{777, 0.1}});
                   const qint64 m = a.menu({{"Coperti", 1}}, {});
                   a.inserisci(QStringLiteral("Menu_Ricette"), {{"Id_Menu", m}, {"Tipo", "R"}, {"Id_Ricetta", r},
                                                                {"Descrizione", "Risotto"}});
                   return Caso{m, 0};
               })
            << false << 5 << "<70>Risotto - 777.";
        QTest::newRow("6 riga senza prodotto")
            << Costruttore([](ArchivioListe& a) {
                   const qint64 m = a.menu({{"Coperti", 1}}, {});
                   a.inserisci(QStringLiteral("Menu_Ricette"), {{"Id_Menu", m}, {"Tipo", "P"}, {"Id_Ricetta", 888},
                                                                {"Descrizione", "Acqua"}});
                   return Caso{m, 0};
               })
            << false << 6 << "<71>Acqua.";
        QTest::newRow("7 base assente")
            << Costruttore([=](ArchivioListe& a) {
                   const qint64 pb = a.prodotto({{"Descrizione", "Fondo"}, {"Id_Tipo", "300"}, {"Id_SottoTipo", "010"},
                                                 {"Id_Base", "9999"}});
                   return Caso{linea(a, {{pb, 0.1}}), 0};
               })
            << false << 7 << "<72>Fondo.";
        QTest::newRow("8 base senza ingredienti")
            << Costruttore([=](ArchivioListe& a) {
                   auto [b, pb] = a.base(QStringLiteral("Fondo"), 1000, {});
                   Q_UNUSED(b);
                   return Caso{linea(a, {{pb, 0.1}}), 0};
               })
            << false << 8 << "<73>Fondo.";
        QTest::newRow("9 base con ingrediente senza prodotto")
            << Costruttore([=](ArchivioListe& a) {
                   auto [b, pb] = a.base(QStringLiteral("Fondo"), 1000, {{555, 0.1}});
                   Q_UNUSED(b);
                   return Caso{linea(a, {{pb, 0.1}}), 0};
               })
            << false << 9 << "<74>Fondo - 555.";
        QTest::newRow("10 lista vuota") << Costruttore([](ArchivioListe&) { return Caso{-1, 0}; }) << false << 10
                                        << "<75>.";
        QTest::newRow("11 prodotto senza estensione")
            << Costruttore([=](ArchivioListe& a) {
                   const qint64 p = a.prodotto({{"Descrizione", "Sale"}, {"Id_Tipo", "010"}});
                   return Caso{linea(a, {{p, 0.1}}), p};
               })
            << true << 11 << "<652>\n%1";
        QTest::newRow("11 base senza estensione")
            << Costruttore([=](ArchivioListe& a) {
                   auto [b, pb] = a.ricettaBase({{"Porzioni", 1}, {"PesoOttenuto", 1000}},
                                                {{a.articolo(QStringLiteral("Sale")), 0.1}});
                   Q_UNUSED(b);
                   return Caso{linea(a, {{pb, 0.1}}), pb};
               })
            << true << 11 << "<652>\n%1";
        // A base recipe that weighs nothing (final weight 0, no rows'
        // weight), reached through another: named, whichever holds it.
        QTest::newRow("base senza peso")
            << Costruttore([=](ArchivioListe& a) {
                   auto [b1, pb1] = a.base(QStringLiteral("Fondo bruno"), 0, {{a.articolo(QStringLiteral("Sale")), 0.1}});
                   auto [b2, pb2] = a.base(QStringLiteral("Salsa"), 1000, {{pb1, 0.5}});
                   Q_UNUSED(b1);
                   Q_UNUSED(b2);
                   return Caso{linea(a, {{pb2, 0.1}}), 0};
               })
            << false << Sospensione::SenzaPeso << "<1107:Fondo bruno>";
        // A menu's recipe whose batch cannot be shared out over the menu's
        // portions: named as its card names it (by the menu line without a
        // name of its own), after a line that was expanded.
        auto dose = [](ArchivioListe& a, QVM pesi, const QVariant& grammatura, double quantita = 0.1,
                       const QString& linea = QString()) {
            const qint64 pane = a.articolo(QStringLiteral("Pane"), {{"QtaPorzione", 100}});
            const qint64 r = a.ricetta(pesi, {{a.articolo(QStringLiteral("Farina")), quantita}});
            const qint64 m = a.menu({{"Descrizione", "Nozze"}, {"Coperti", 40}}, {{"P", pane, 0, "1"}});
            a.inserisci(QStringLiteral("Menu_Ricette"), {{"Id_Menu", m}, {"Tipo", "R"}, {"Id_Ricetta", r},
                                                         {"Porzioni_Coperti", 0}, {"GrammaturaUsata", grammatura},
                                                         {"Descrizione", linea}, {"Posizione", 2}});
            return Caso{m, 0};
        };
        struct Dose {
            const char* nome;
            QVM pesi;
            const char* grammatura;
            double quantita;
            int codice;
            QString box;
        };
        const QString negativa = QStringLiteral("<%1:Risotto>").arg(lists::MsgPorzioneNegativa);
        const QList<Dose> dosi = {
            {"0 porzioni alla carta", {{"Descrizione", "Risotto"}, {"Porzioni", 0}}, "1", 0.1,
             Sospensione::SenzaPorzioni, "<1123:Risotto>"},
            {"porzioni vuote a banchetto", {{"Descrizione", "Risotto"}, {"PesoBanchetto", 80}, {"PesoPorzione", 40}},
             "2", 0.1, Sospensione::SenzaPorzioni, "<1123:Risotto>"},
            {"porzioni negative", {{"Descrizione", "Risotto"}, {"Porzioni", -4}}, "1", 0.1,
             Sospensione::SenzaPorzioni, "<1123:Risotto>"},
            {"ricetta senza nome", {{"Descrizione", ""}, {"Porzioni", 0}}, "1", 0.1, Sospensione::SenzaPorzioni,
             "<1123:Risotto della riga>"},
            // rows of 0 another tool stored: no portion weight to derive
            {"righe di 0 a banchetto", {{"Descrizione", "Risotto"}, {"Porzioni", 4}, {"PesoBanchetto", 80}}, "2", 0,
             Sospensione::BanchettoSenzaPorzione, "<1124:Risotto>"},
            // a portion weight the card refuses is said to be that, not
            // missing, whether or not the rows weigh anything
            {"peso porzione negativo", {{"Descrizione", "Risotto"}, {"Porzioni", 4}, {"PesoBanchetto", 80},
                                        {"PesoPorzione", -40}, {"PesoOttenuto", 0}},
             "2", 0, Sospensione::PorzioneNegativa, negativa},
            {"peso porzione negativo, righe pesate", {{"Descrizione", "Risotto"}, {"Porzioni", 4}, {"PesoBanchetto", 80},
                                                      {"PesoPorzione", -40}},
             "2", 0.1, Sospensione::PorzioneNegativa, negativa},
        };
        for (const Dose& d : dosi)
            QTest::newRow(d.nome) << Costruttore([=](ArchivioListe& a) {
                return dose(a, d.pesi, d.grammatura, d.quantita, QStringLiteral("Risotto della riga"));
            }) << false << d.codice << d.box;
        // A recipe of a kilogram shared out over 999.999.999 portions: each
        // weighs less than the card keeps and counts as 0. Its words name
        // the portions, not a recipe without a weight.
        QTest::newRow("porzione che arrotonda a 0 a banchetto")
            << Costruttore([=](ArchivioListe& a) {
                   return dose(a, {{"Descrizione", "Risotto"}, {"Porzioni", 999999999}, {"PesoBanchetto", 80},
                                   {"PesoPorzione", 0}, {"PesoOttenuto", 1000}},
                               "2");
               })
            << false << Sospensione::PorzioneNulla
            << QStringLiteral("<%1:Risotto 999.999.999>").arg(MsgPorzioneNulla);
        // The dish of 8 pieces without a reference weight in 4 portions with
        // a banquet weight of 80: nothing to compare it with, in both lists.
        for (bool scarico : {false, true})
            QTest::newRow(scarico ? "pezzi senza peso a banchetto, scarico" : "pezzi senza peso a banchetto")
                << Costruttore([](ArchivioListe& a) {
                       const qint64 p = a.articolo(QStringLiteral("Pirottini"),
                                                   {{"Id_Tipo", "140"}, {"Id_UnitaMisura", "040"},
                                                    {"Id_UnitaMisuraAcq", "040"}});
                       const qint64 r = a.ricetta({{"Descrizione", "Bignè in pirottino"}, {"Porzioni", 4},
                                                   {"PesoBanchetto", 80}},
                                                  {{p, 8}});
                       return Caso{a.menu({{"Coperti", 40}}, {{"R", r, 0, "2"}}), 0};
                   })
                << scarico << int(Sospensione::BanchettoSenzaPorzione) << "<1124:Bignè in pirottino>";
        // Flour beside eggs counted by the piece without the weight of one,
        // no portion weight of its own: the weight its rows give leaves the
        // eggs out, and a banquet portion shared by it would buy every other
        // row many times over. The recipe and the eggs are named, in both
        // lists, and so is a row another tool left without a quantity.
        for (bool scarico : {false, true})
            for (bool senzaQuantita : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("uova senza peso a banchetto%1%2")
                                             .arg(senzaQuantita ? QStringLiteral(", riga vuota") : QString(),
                                                  scarico ? QStringLiteral(", scarico") : QString())))
                    << Costruttore([=](ArchivioListe& a) {
                           const qint64 farina = a.articolo(QStringLiteral("Farina"), {{"Prezzo", 1.0}});
                           const qint64 uova = a.articolo(QStringLiteral("Uova"),
                                                          {{"Id_UnitaMisura", "040"}, {"Id_UnitaMisuraAcq", "050"},
                                                           {"PesoRiferimento", senzaQuantita ? QVariant(0.06) : QVariant()},
                                                           {"Prezzo", 0.25}, {"QtaContenuta", 0.36}});
                           const qint64 r = a.ricetta({{"Descrizione", "Frolla"}, {"Porzioni", 10},
                                                       {"PesoBanchetto", 80}},
                                                      {{farina, 0.5}, {uova, 6}});
                           if (senzaQuantita)
                               a.db().Execute(QStringLiteral("UPDATE Ingredienti SET Quantita = NULL "
                                                             "WHERE Id_Prodotto = ?"),
                                              {uova}, dao::dbFailOnError);
                           return Caso{a.menu({{"Coperti", 50}}, {{"R", r, 0, "2"}}), 0};
                       })
                    << scarico << int(Sospensione::PesoPorzioneIgnoto)
                    << QStringLiteral("<%1:Frolla Uova>").arg(lists::MsgPesoPorzioneIgnoto);
        // A circle of base recipes: one holds the product standing for it
        // through another.
        QTest::newRow("ciclo di basi")
            << Costruttore([=](ArchivioListe& a) {
                   auto [b1, pb1] = a.base(QStringLiteral("Fondo"), 1000, {{a.articolo(QStringLiteral("Sale")), 0.1}});
                   auto [b2, pb2] = a.base(QStringLiteral("Salsa"), 1000, {{pb1, 0.5}});
                   Q_UNUSED(b2);
                   a.ingrediente(b1, pb2, 0.2);
                   return Caso{linea(a, {{pb2, 0.1}}), 0};
               })
            << false << Sospensione::Ciclo << "<650>Salsa.";
        QTest::newRow("base che contiene se stessa")
            << Costruttore([=](ArchivioListe& a) {
                   auto [b, pb] = a.base(QStringLiteral("Fondo"), 1000, {{a.articolo(QStringLiteral("Sale")), 0.1}});
                   a.ingrediente(b, pb, 0.1);
                   return Caso{linea(a, {{pb, 0.1}}), 0};
               })
            << false << Sospensione::Ciclo << "<650>Fondo.";
        QTest::newRow("ricetta di riga nel ciclo")
            << Costruttore([=](ArchivioListe& a) {
                   auto [b, pb] = a.base(QStringLiteral("Fondo"), 1000, {{a.articolo(QStringLiteral("Sale")), 0.1}});
                   a.ingrediente(b, pb, 0.1);
                   return Caso{a.menu({{"Coperti", 1}}, {{"R", b, 1, "1"}}), 0};
               })
            << false << Sospensione::Ciclo << "<650>Fondo.";
    }
    void sospensioni()
    {
        QFETCH(Costruttore, costruisci);
        QFETCH(bool, scarico);
        QFETCH(int, codice);
        QFETCH(QString, box);
        ArchivioListe a;
        const Variante v = scarico ? Variante::Scarico : Variante::Spesa;
        // A list computed before: a stop leaves the work table empty.
        const qint64 pane = a.articolo(QStringLiteral("Pane"), {{"QtaPorzione", 100}});
        const qint64 buono = a.menu({{"Coperti", 1}}, {{"P", pane, 1, "1"}});
        QCOMPARE(a.calcolaMenu(buono, Scopo::Acquisto, v).righe.size(), 1);
        QCOMPARE(a.righeTabella(v), 1);

        const Caso c = costruisci(a);
        const EsitoLista e = c.menu < 0 ? a.calcolaPiu({}, v) : a.calcolaMenu(c.menu, Scopo::Acquisto, v);
        QCOMPARE(e.sospensione.codice, codice);
        QVERIFY(e.righe.isEmpty());
        QCOMPARE(e.totale, QString());
        QCOMPARE(e.coperti, QString());
        QCOMPARE(a.righeTabella(v), 0);
        QCOMPARE(a.boxes.size(), 1);
        QCOMPARE(a.boxes[0].testo, box.contains(QLatin1String("%1")) ? box.arg(c.prodotto) : box);
        QCOMPARE(a.boxes[0].stile, 48);
    }

    // Several menus on the issue list show their stop too.
    void sospensioneScaricoPiuMenu()
    {
        ArchivioListe a;
        a.calcolaPiu({4242}, Variante::Scarico);
        QCOMPARE(a.boxes.size(), 1);
        QCOMPARE(a.boxes[0].testo, QStringLiteral("<66>4242."));
    }

    // Products whose card lacks a type, a subtype or the list's unit (older
    // data, other kitchens' rows) are left out and named with what they
    // lack; every other product is listed, in both modes and both lists.
    void prodottiIncompleti_data()
    {
        QTest::addColumn<int>("scopo");
        QTest::addColumn<int>("variante");
        QTest::addColumn<QString>("box");
        // In the order met; a product without a name is named by its id.
        const QString acquisto = QStringLiteral("<949>Sale (<950>), Noce (<952>), %1 (<954>), Pepe (<951>, <952>).");
        QTest::newRow("spesa, acquisto") << 0 << 0 << acquisto;
        QTest::newRow("scarico, acquisto") << 0 << 1 << acquisto;
        QTest::newRow("spesa, consumo")
            << 1 << 0 << QStringLiteral("<949>Sale (<950>), %1 (<954>), Pepe (<951>), Aglio (<953>).");
    }
    void prodottiIncompleti()
    {
        QFETCH(int, scopo);
        QFETCH(int, variante);
        QFETCH(QString, box);
        ArchivioListe a;
        const qint64 farina = a.articolo(QStringLiteral("Farina"));
        const qint64 sale = a.articolo(QStringLiteral("Sale"), {{"Id_Tipo", QVariant()}});
        const qint64 pepe = a.articolo(QStringLiteral("Pepe"), {{"Id_SottoTipo", QVariant()}, {"Id_UnitaMisuraAcq", QVariant()}});
        const qint64 noce = a.articolo(QStringLiteral("Noce"), {{"Id_UnitaMisuraAcq", "999"}, {"Id_UnitaMisura", "010"}});
        const qint64 aglio = a.articolo(QStringLiteral("Aglio"), {{"Id_UnitaMisura", QVariant()}, {"QtaPorzione", 5}});
        const qint64 riso = a.articolo(QString(), {{"Id_Tipo", "020"}});
        a.db().Execute(QStringLiteral("UPDATE Prodotti SET Descrizione = NULL WHERE Id_Prodotto = ?"), QVariantList{riso});
        auto [b, pb] = a.base(QStringLiteral("Brodo"), 1000, {{pepe, 0.1}, {farina, 0.1}});
        Q_UNUSED(b);
        const qint64 r = a.ricetta({{"Porzioni", 1}}, {{sale, 0.1}, {pb, 0.1}, {noce, 0.1}, {farina, 0.2}, {riso, 0.1}});
        const qint64 m = a.menu({{"Coperti", 1}}, {{"R", r, 1, "1"}, {"P", aglio, 1, "1"}, {"R", r, 1, "1"}});
        const Variante v = variante ? Variante::Scarico : Variante::Spesa;
        const EsitoLista e = a.calcolaMenu(m, scopo ? Scopo::Consumo : Scopo::Acquisto, v);
        QVERIFY(!e.errore);
        QCOMPARE(e.sospensione.codice, 0);
        QStringList prodotti;
        for (const RigaElenco& riga : e.righe)
            prodotti << riga.colonne[1];
        // Farina twice in the recipe and once in the base recipe: 200 + 200 + 10 + 10 g.
        const QStringList attesi = scopo ? QStringList{"Farina", "Noce"} : QStringList{"Aglio", "Farina"};
        QCOMPARE(prodotti, attesi);
        QCOMPARE(a.riga(farina, QStringLiteral("Quantita"), v).toDouble(), 420.0);
        QCOMPARE(a.righeTabella(v), e.righe.size());
        QCOMPARE(a.boxes.size(), 1);
        QCOMPARE(a.boxes[0].testo, box.arg(riso));
        QCOMPARE(a.boxes[0].stile, 48);
    }

    // ---- a base recipe's weight, read as the cost engine reads it

    // «Crema», a base recipe with 0.1 kg of butter and 0.2 kg of «Sciroppo»
    // (a base of 1000 g holding 1 kg of sugar), its final and rows' weight
    // as each route can leave them; a dish takes 0.4 kg of it. The list
    // shares the rows out over the weight the engine gives the base recipe
    // (its final weight above 0, else its rows' weight above 0), both for
    // a product and for a base recipe nested in it; without one the list
    // stops naming the base recipe, writing nothing, and never buys a share
    // of a negative weight.
    void pesoBase_data()
    {
        QTest::addColumn<QVariant>("pesoOttenuto");
        QTest::addColumn<QVariant>("qtaImpiegata");
        QTest::addColumn<double>("peso");        // the weight shared out over; 0: none, the list stops

        QTest::newRow("finale scritto") << QVariant(800) << QVariant(1000) << 800.0;
        QTest::newRow("finale 0: peso delle righe") << QVariant(0) << QVariant(1000) << 1000.0;
        QTest::newRow("finale vuoto: peso delle righe") << QVariant() << QVariant(1000) << 1000.0;
        QTest::newRow("finale negativo: peso delle righe") << QVariant(-500) << QVariant(1000) << 1000.0;
        QTest::newRow("finale negativo, righe vuote") << QVariant(-500) << QVariant() << 0.0;
        QTest::newRow("finale 0, righe 0") << QVariant(0) << QVariant(0) << 0.0;
        QTest::newRow("finale vuoto, righe vuote") << QVariant() << QVariant() << 0.0;
        QTest::newRow("finale 0, righe negative") << QVariant(0) << QVariant(-300) << 0.0;
    }
    void pesoBase()
    {
        QFETCH(QVariant, pesoOttenuto);
        QFETCH(QVariant, qtaImpiegata);
        QFETCH(double, peso);
        // The weight expected is the engine's own reading of these figures.
        auto cifra = [](const QVariant& v) { return v.isValid() ? std::optional(v.toDouble()) : std::nullopt; };
        QCOMPARE(costing::PesoRicettaBase({.pesoOttenuto = cifra(pesoOttenuto), .qtaImpiegata = cifra(qtaImpiegata), .nutrienti = {}}),
                 peso > 0 ? std::optional(peso) : std::nullopt);

        ArchivioListe a;
        const qint64 burro = a.articolo(QStringLiteral("Burro"));
        const qint64 zucchero = a.articolo(QStringLiteral("Zucchero"));
        auto [sciroppo, pSciroppo] = a.base(QStringLiteral("Sciroppo"), 1000, {{zucchero, 1.0}});
        Q_UNUSED(sciroppo);
        QVM pesi{{"Descrizione", "Crema"}, {"Porzioni", 1}};
        if (pesoOttenuto.isValid())
            pesi.insert(QStringLiteral("PesoOttenuto"), pesoOttenuto);
        if (qtaImpiegata.isValid())
            pesi.insert(QStringLiteral("QtaImpiegata"), qtaImpiegata);
        auto [crema, pCrema] = a.ricettaBase(pesi, {{burro, 0.1}, {pSciroppo, 0.2}}, {{"Descrizione", "Crema"}});
        Q_UNUSED(crema);
        const qint64 torta = a.ricetta({{"Porzioni", 1}}, {{pCrema, 0.4}});
        const EsitoLista e = a.calcolaMenu(a.menu({{"Coperti", 1}}, {{"R", torta, 1, "1"}}));

        if (peso == 0) {
            QCOMPARE(e.sospensione.codice, Sospensione::SenzaPeso);
            QVERIFY(e.righe.isEmpty());
            QCOMPARE(a.righeTabella(), 0);
            QCOMPARE(a.boxes.size(), 1);
            QCOMPARE(a.boxes[0].testo, QStringLiteral("<1107:Crema>"));
            QCOMPARE(a.boxes[0].stile, 48);
            return;
        }
        QVERIFY2(!e.errore, qPrintable(a.testi().join('\n')));
        QVERIFY(a.boxes.isEmpty());
        QCOMPARE(a.quantita(burro), 400 / peso * 100);
        // 200 g of «Sciroppo» a batch of «Crema», all of it sugar
        QCOMPARE(a.quantita(zucchero), 200 / peso * 400);
    }

    // ---- failures: the "#042" box, nothing half written

    void errori_data()
    {
        QTest::addColumn<Costruttore>("costruisci");
        QTest::addColumn<bool>("consumo");
        QTest::addColumn<int>("numero");      // of the "#042" box; 0: the product's own box

        auto ricetta = [](ArchivioListe& a, QVM pesi, const QVariant& grammatura, QVM prodotto = {},
                          const QVariant& quantita = 0.1) {
            const qint64 p = a.articolo(QStringLiteral("Farina"), prodotto);
            const qint64 r = a.ricetta(pesi, {{p, quantita}});
            return Caso{a.menu({{"Coperti", 1}}, {{"R", r, 1, grammatura}}), p};
        };
        QTest::newRow("0 contenuta in acquisto a pezzi")
            << Costruttore([=](ArchivioListe& a) {
                   return ricetta(a, {{"Porzioni", 1}}, "1", {{"Id_UnitaMisuraAcq", "040"}, {"QtaContenuta", 0}});
               })
            << false << 0;
        QTest::newRow("0 contenuta in acquisto a confezioni")
            << Costruttore([=](ArchivioListe& a) {
                   return ricetta(a, {{"Porzioni", 1}}, "1", {{"Id_UnitaMisuraAcq", "050"}, {"QtaContenuta", 0}});
               })
            << false << 0;
        // The issue list counts kilograms: a unit holding nothing would
        // price them at 0 (a row «814 gr 0,00» and a total without it).
        QTest::newRow("0 contenuta in consumo a chili")
            << Costruttore([=](ArchivioListe& a) {
                   return ricetta(a, {{"Porzioni", 1}}, "1", {{"QtaContenuta", 0}, {"Prezzo", 3.5}}, 0.814);
               })
            << true << 0;
        QTest::newRow("0 contenuta in acquisto a chili")
            << Costruttore([=](ArchivioListe& a) {
                   return ricetta(a, {{"Porzioni", 1}}, "1", {{"QtaContenuta", 0}, {"Prezzo", 3.5}}, 0.814);
               })
            << false << 0;
        QTest::newRow("0 contenuta in consumo a pezzi")
            << Costruttore([=](ArchivioListe& a) {
                   return ricetta(a, {{"Porzioni", 1}}, "1",
                                  {{"Id_UnitaMisura", "040"}, {"Id_UnitaMisuraAcq", "050"}, {"QtaContenuta", 0},
                                   {"PesoRiferimento", 0.06}},
                                  6);
               })
            << true << 0;
        QTest::newRow("quantità vuota")
            << Costruttore([=](ArchivioListe& a) { return ricetta(a, {{"Porzioni", 1}}, "1", {}, QVariant()); })
            << false << 94;
    }
    void errori()
    {
        QFETCH(Costruttore, costruisci);
        QFETCH(bool, consumo);
        QFETCH(int, numero);
        ArchivioListe a;
        while (G().TestiMessaggi.size() <= 1074)
            G().TestiMessaggi << QStringLiteral("<%1>").arg(G().TestiMessaggi.size());
        G().TestiMessaggi[1074] = QStringLiteral("<1074:%1>");
        const qint64 pane = a.articolo(QStringLiteral("Pane"), {{"QtaPorzione", 100}});
        // Earlier rows of the same run: the failure writes none of them.
        const Caso c = costruisci(a);
        a.db().Execute(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Tipo, Id_Ricetta, Porzioni_Coperti, "
                                      "GrammaturaUsata, Id_MenuRicetta) VALUES (?, 'P', ?, 1, '1', 0)"),
                       {c.menu, pane});
        a.calcolaMenu(a.menu({{"Coperti", 1}}, {{"P", pane, 1, "1"}}));
        QCOMPARE(a.righeTabella(), 1);

        const EsitoLista e = a.calcolaMenu(c.menu, consumo ? Scopo::Consumo : Scopo::Acquisto);
        QVERIFY(e.errore);
        QVERIFY(e.righe.isEmpty());
        QCOMPARE(e.totale, QString());
        QCOMPARE(a.righeTabella(), 0);
        QCOMPARE(a.boxes.size(), 1);
        if (numero == 0) {
            // a contents of 0 that prices nothing: the product named
            QCOMPARE(a.boxes[0].testo, QStringLiteral("<1074:Farina>"));
            QCOMPARE(a.boxes[0].stile, 48);
            return;
        }
        QVERIFY2(a.boxes[0].testo.startsWith(QStringLiteral("#042\n<222>%1\n").arg(numero)),
                 qPrintable(a.boxes[0].testo));
        QCOMPARE(a.boxes[0].stile, 16);
    }
};

QTEST_MAIN(TestCalcoloLista)
#include "tst_calcololista.moc"
