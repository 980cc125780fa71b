// A base recipe that weighs nothing, as a cook meets it: «Crema base»
// with its final weight stored as 0 (another tool), empty or typed, and its
// rows weighing, weighing nothing (paper cups, counted without a reference
// weight) or none; «Crema doppia», a base recipe holding it, and «Torta», a
// dish holding it. The cups' price saved from the product card (opened from
// its menu entry, real keys, Applica) and every price raised by the bulk
// update: no save is refused, and every recipe stores what the one reading
// of a base recipe's weight gives (its final weight when above 0, else its
// rows' weight when above 0, else no nutrition from it), a base recipe whose
// rows weigh nothing costing its total cost a kilogram. A figure of a recipe
// that cannot be read refuses the save naming that recipe, in words of the
// message table in either language.

#include "costing/Costi.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "support/Archivi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"
#include "support/AggiornaPrezziDalMenu.h"
#include "support/NelDialogo.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cmath>
#include <optional>

namespace {

using supporto::ApplicaAcceso;
using supporto::Clicca;
using supporto::Controllo;
using supporto::Cornice;
using supporto::Digita;
using supporto::Inserisci;
using supporto::ProdottoBase;
using Opt = std::optional<double>;
using Cinque = std::array<Opt, 5>;     // kcal, proteins, fats, carbohydrates, fibre

enum class Righe { Pesano, NonPesano, Nessuna };

QVariant Letto(const QString& sql, const QVariantList& parametri)
{
    dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    const QVariant v = rs.Eof() ? QVariant(QStringLiteral("<no row>")) : rs.Fields(0).Value();
    rs.Close();
    return v;
}

QVariant DellaRicetta(const char* colonna, qint64 id)
{
    return Letto(QStringLiteral("SELECT %1 FROM Ricette WHERE Id_Ricetta = ?").arg(QLatin1String(colonna)), {id});
}

double PrezzoDi(qint64 prodotto)
{
    return Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {prodotto}).toDouble();
}

QVariant Cifra(const Opt& v) { return v ? QVariant(*v) : QVariant(); }

// The five nutrients a recipe stores, a Null as unknown.
Cinque Nutrienti(qint64 id)
{
    Cinque c;
    const char* colonne[] = {"KiloCalorie", "Proteine", "Lipidi", "Glucidi", "Fibre"};
    for (int i = 0; i < 5; ++i) {
        const QVariant v = DellaRicetta(colonne[i], id);
        if (!v.isNull())
            c[size_t(i)] = v.toDouble();
    }
    return c;
}

QString Testo(const Cinque& c)
{
    QStringList t;
    for (const Opt& v : c)
        t << (v ? QString::number(*v) : QStringLiteral("-"));
    return t.join(u'|');
}

double Cent(double v) { return std::round(v * 100) / 100; }

qint64 Prodotto(const QString& nome, const char* tipo, const char* unita, double prezzo, const Cinque& per100g)
{
    const qint64 id = Inserisci(
        QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, Id_UnitaMisuraAcq, "
                       "Prezzo, CostoLordo, KiloCalorie, Proteine, Lipidi, Glucidi, Fibre) "
                       "VALUES (?, ?, '010', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {nome, QLatin1String(tipo), QLatin1String(unita), QLatin1String(unita), prezzo, prezzo, Cifra(per100g[0]),
         Cifra(per100g[1]), Cifra(per100g[2]), Cifra(per100g[3]), Cifra(per100g[4])});
    Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {id});
    return id;
}

qint64 Ricetta(const QString& nome, const char* portata, const QVariantMap& figure,
               const QList<QPair<qint64, double>>& righe)
{
    QStringList colonne{QStringLiteral("Descrizione")};
    QVariantList valori{nome};
    for (auto it = figure.cbegin(); it != figure.cend(); ++it) {
        colonne << it.key();
        valori << it.value();
    }
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Ricette (%1) VALUES (%2)")
                                    .arg(colonne.join(u','), QStringLiteral("?,").repeated(colonne.size()).chopped(1)),
                                valori);
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                             "VALUES (?, ?, '010', '010')"),
              {id, QLatin1String(portata)});
    supporto::InserisciIngredienti(id, righe);
    return id;
}

// Butter (10,00 a kilogram; 750 kcal, 1 g of proteins, 80 of fats, 2 of
// carbohydrates and 0 of fibre in 100 g) and paper cups (0,40 a piece,
// counted, no reference weight, no nutrition). Crema base: 300 g of butter
// and 4 cups, or the 4 cups alone, or no rows, in 1 portion, with what it
// stored before (8,00 a kilogram; 1000, 10, 100, 50 and 5 a portion);
// Crema doppia: 100 g of butter, 400 g of Crema base and a cup, 1 portion;
// Torta: 200 g of Crema base and 2 cups in 5 portions of 40 g; a banquet
// of 5 covers serving 5 portions of Torta à la carte.
struct Cucina {
    qint64 burro = 0, pirottini = 0, base = 0, pBase = 0, doppia = 0, pDoppia = 0, torta = 0, menu = 0;
    Cucina(const Opt& pesoOttenuto, Righe righe)
    {
        burro = Prodotto(QStringLiteral("Burro"), "060", "010", 10, {750.0, 1.0, 80.0, 2.0, 0.0});
        pirottini = Prodotto(QStringLiteral("Pirottini di carta"), "140", "040", 0.4, {});
        QList<QPair<qint64, double>> proprie;
        if (righe == Righe::Pesano)
            proprie << qMakePair(burro, 0.3);
        if (righe != Righe::Nessuna)
            proprie << qMakePair(pirottini, 4.0);
        // the weight of its rows, as the recipe window stores it
        const QVariant qtaImpiegata = righe == Righe::Pesano     ? QVariant(300.0)
                                      : righe == Righe::NonPesano ? QVariant(0.0)
                                                                  : QVariant();
        base = Ricetta(QStringLiteral("Crema base"), "200",
                       {{QStringLiteral("Porzioni"), 1}, {QStringLiteral("PesoOttenuto"), Cifra(pesoOttenuto)},
                        {QStringLiteral("QtaImpiegata"), qtaImpiegata}, {QStringLiteral("CostoKg"), 8},
                        {QStringLiteral("KiloCalorie"), 1000}, {QStringLiteral("Proteine"), 10},
                        {QStringLiteral("Lipidi"), 100}, {QStringLiteral("Glucidi"), 50},
                        {QStringLiteral("Fibre"), 5}},
                       proprie);
        pBase = ProdottoBase(base, QStringLiteral("Crema base"), 8);
        doppia = Ricetta(QStringLiteral("Crema doppia"), "200",
                         {{QStringLiteral("Porzioni"), 1}, {QStringLiteral("QtaImpiegata"), 500},
                          {QStringLiteral("CostoKg"), 1}},
                         {{burro, 0.1}, {pBase, 0.4}, {pirottini, 1}});
        pDoppia = ProdottoBase(doppia, QStringLiteral("Crema doppia"), 1);
        torta = Ricetta(QStringLiteral("Torta"), "160",
                        {{QStringLiteral("Porzioni"), 5}, {QStringLiteral("PesoPorzione"), 40},
                         {QStringLiteral("CostoKg"), 1}, {QStringLiteral("CostoPorzione"), 1}},
                        {{pBase, 0.2}, {pirottini, 2}});
        menu = Inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                                        "VALUES ('Rinfresco', '020', 5, '1')"));
        Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                 "Porzioni_Coperti, GrammaturaUsata, Posizione) "
                                 "VALUES (?, 'G110', ?, 'Torta', 'R', 5, '1', 1)"),
                  {menu, torta});
    }
};

// Every stored figure of the recipes.
QStringList Ricette()
{
    return supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM Ricette ORDER BY Id_Ricetta"));
}

// The shares `g` grams of a base recipe weighing `d` grams and storing
// `perPorzione` bring, over `porzioni`, added to `altre`; none without `d`.
Cinque Quote(const Cinque& perPorzione, const Opt& d, double g, const Cinque& altre, double porzioni)
{
    Cinque c;
    for (size_t n = 0; n < 5; ++n) {
        Opt somma = altre[n];
        if (d && perPorzione[n])
            somma = somma.value_or(0) + *perPorzione[n] / *d * g;
        if (somma)
            c[n] = std::round(*somma / porzioni);
    }
    return c;
}

void Caso(const char* nome, const Opt& pesoOttenuto, Righe righe)
{
    QTest::newRow(nome) << pesoOttenuto << int(righe);
}

void Casi()
{
    QTest::addColumn<Opt>("pesoOttenuto");     // Crema base's final weight
    QTest::addColumn<int>("righe");            // Righe
    Caso("final weight 0, rows weighing", 0.0, Righe::Pesano);
    Caso("final weight 0, rows weighing nothing", 0.0, Righe::NonPesano);
    Caso("final weight 0, no rows", 0.0, Righe::Nessuna);
    Caso("final weight empty, rows weighing", std::nullopt, Righe::Pesano);
    Caso("final weight empty, rows weighing nothing", std::nullopt, Righe::NonPesano);
    Caso("final weight empty, no rows", std::nullopt, Righe::Nessuna);
    Caso("final weight typed, rows weighing", 250.0, Righe::Pesano);
    Caso("final weight typed, rows weighing nothing", 250.0, Righe::NonPesano);
    Caso("final weight typed, no rows", 250.0, Righe::Nessuna);
}

// A price typed as the card asks it: the gross cost and no discount.
void DigitaPrezzo(QWidget* prodotti, const QString& prezzo)
{
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_22")), prezzo);
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_23")), QStringLiteral("0"));
}

} // namespace

Q_DECLARE_METATYPE(Opt)

class TestBaseSenzaPeso : public QObject {
    Q_OBJECT
private slots:
    void prezzoDallaScheda_data() { Casi(); }
    void prezzoDallaScheda();
    void aggiornamentoPrezzi_data() { Casi(); }
    void aggiornamentoPrezzi();
    void paroleDellaRicetta_data();
    void paroleDellaRicetta();
};

// The cups' price typed on their card, Applica: saved without a word, and
// every recipe holding them, or Crema base, stores the figures the rule
// gives.
void TestBaseSenzaPeso::prezzoDallaScheda()
{
    QFETCH(Opt, pesoOttenuto);
    QFETCH(int, righe);
    const Righe r = Righe(righe);
    Cornice c;
    CaricaMessaggi();
    const Cucina k(pesoOttenuto, r);

    QWidget* prodotti = supporto::Apri(c, "Menu_06_01");
    QVERIFY(prodotti);
    supporto::ApriDalAlbero(prodotti, QStringLiteral("Pirottini di carta"));
    QCOMPARE(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_0"))->text(), QStringLiteral("Pirottini di carta"));
    DigitaPrezzo(prodotti, QStringLiteral("0,50"));
    QVERIFY(ApplicaAcceso(prodotti));
    c.amb.azzera();
    Clicca(prodotti, "cmdApplica");
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QVERIFY(!ApplicaAcceso(prodotti));
    QCOMPARE(PrezzoDi(k.pirottini), 0.5);

    // Crema base: 300 g of butter (3,00) and 4 cups (2,00), or the cups
    // alone, priced on the final weight or, without one, whose total cost
    // stands for a kilogram; with no rows the cups do not reach it and it
    // keeps what it stored.
    const bool pesoFinale = pesoOttenuto && *pesoOttenuto > 0;
    double prezzoBase = 8;
    Cinque nutrientiBase{1000.0, 10.0, 100.0, 50.0, 5.0};
    Opt d = pesoFinale ? pesoOttenuto : std::nullopt;
    if (r == Righe::Pesano) {
        prezzoBase = Cent(5.0 / (pesoFinale ? *pesoOttenuto : 300.0) * 1000);
        nutrientiBase = {2250.0, 3.0, 240.0, 6.0, 0.0};
        if (!d)
            d = 300.0;
    } else if (r == Righe::NonPesano) {
        prezzoBase = pesoFinale ? Cent(2.0 / *pesoOttenuto * 1000) : 2.0;
        nutrientiBase = {};
    }
    QCOMPARE(DellaRicetta("CostoKg", k.base).toDouble(), prezzoBase);
    QCOMPARE(PrezzoDi(k.pBase), prezzoBase);
    QCOMPARE(Testo(Nutrienti(k.base)), Testo(nutrientiBase));

    // Crema doppia: 1,00 of butter, 400 g of Crema base and a cup in 500 g;
    // the nutrients of its butter, and Crema base's over its weight.
    const double kgDoppia = Cent((1.5 + 0.4 * prezzoBase) / 0.5);
    QCOMPARE(DellaRicetta("CostoKg", k.doppia).toDouble(), kgDoppia);
    QCOMPARE(PrezzoDi(k.pDoppia), kgDoppia);
    QCOMPARE(Testo(Nutrienti(k.doppia)),
             Testo(Quote(nutrientiBase, d, 400, {750.0, 1.0, 80.0, 2.0, 0.0}, 1)));

    // Torta: 200 g of Crema base and 2 cups, 40 g a portion of 200 g.
    const double costo = 0.2 * prezzoBase + 1.0;
    QCOMPARE(DellaRicetta("CostoPorzione", k.torta).toDouble(), Cent(costo / 5));
    QCOMPARE(DellaRicetta("CostoKg", k.torta).toDouble(), Cent(costo / 0.2));
    QCOMPARE(Testo(Nutrienti(k.torta)), Testo(Quote(nutrientiBase, d, 200, {}, 5)));
}

// Every price raised by a quarter from the bulk update's menu entry: done
// without a refusal, the recipes' stored figures as they were (the update
// recomputes the menus alone), the banquet costed from the new prices.
void TestBaseSenzaPeso::aggiornamentoPrezzi()
{
    QFETCH(Opt, pesoOttenuto);
    QFETCH(int, righe);
    Cornice c;
    CaricaMessaggi();
    const Cucina k(pesoOttenuto, Righe(righe));
    const QStringList prima = Ricette();

    const std::optional<QStringList> aggiornamento = supporto::AggiornaPrezziDalMenu(c, QStringLiteral("25"));
    QVERIFY(aggiornamento);
    const QStringList& parole = *aggiornamento;
    // the question, then the update's own word that it is done; the new
    // prices are there, so the update committed
    QVERIFY2(parole.size() == 2, qPrintable(parole.join(u'\n')));
    QCOMPARE(PrezzoDi(k.pirottini), 0.5);
    QCOMPARE(PrezzoDi(k.burro), 12.5);
    QCOMPARE(PrezzoDi(k.pBase), 10.0);
    QCOMPARE(Ricette(), prima);
    // 200 g of Crema base at 10,00 and 2 cups at 0,50, over 5 portions.
    QCOMPARE(Letto(QStringLiteral("SELECT CostoCoperto FROM Menu WHERE Id_Menu = ?"), {k.menu}).toDouble(), 0.6);
    QCOMPARE(Letto(QStringLiteral("SELECT CostoMenu FROM Menu WHERE Id_Menu = ?"), {k.menu}).toDouble(), 3.0);
}

void TestBaseSenzaPeso::paroleDellaRicetta_data()
{
    QTest::addColumn<QString>("ricetta");      // whose figure another tool left unreadable
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<int>("righe");            // Crema base's rows
    QTest::addColumn<QString>("lingua");
    // read by its own recalculation, and by those of the recipes using it
    QTest::newRow("Crema base's final weight, its own") << "Crema base" << "PesoOttenuto" << int(Righe::Pesano)
                                                        << "Italiano";
    QTest::newRow("Crema base's final weight, read by its users") << "Crema base" << "PesoOttenuto"
                                                                  << int(Righe::Nessuna) << "Italiano";
    QTest::newRow("Crema base's rows' weight") << "Crema base" << "QtaImpiegata" << int(Righe::Nessuna)
                                               << "Italiano";
    QTest::newRow("Crema base's calories, in English") << "Crema base" << "KiloCalorie" << int(Righe::Nessuna)
                                                       << "English";
    QTest::newRow("Crema doppia's portions") << "Crema doppia" << "Porzioni" << int(Righe::Pesano) << "Italiano";
    QTest::newRow("Torta's markup, in English") << "Torta" << "Ricarico" << int(Righe::Pesano) << "English";
}

// A figure another tool left that is no number refuses the save of the
// cups' price, naming the recipe that holds it under the calculation's
// words (never the recipe using it, never the engine's English); the price
// and every recipe stay as they were, and the card keeps the edit.
void TestBaseSenzaPeso::paroleDellaRicetta()
{
    QFETCH(QString, ricetta);
    QFETCH(QString, colonna);
    QFETCH(int, righe);
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua));
    G().Impostazioni.Lingua = lingua;
    CaricaMessaggi();
    const Cucina k(250.0, Righe(righe));
    // (written past the data layer, which refuses such a text itself)
    QVERIFY(supporto::EseguiGrezzo(
        G().DB, QStringLiteral("UPDATE Ricette SET %1 = 'molto' WHERE Descrizione = '%2'").arg(colonna, ricetta)));
    const QStringList prima = Ricette();

    QWidget* prodotti = supporto::Apri(c, "Menu_06_01");
    QVERIFY(prodotti);
    supporto::ApriDalAlbero(prodotti, QStringLiteral("Pirottini di carta"));
    DigitaPrezzo(prodotti, QStringLiteral("0,50"));
    c.amb.azzera();
    Clicca(prodotti, "cmdApplica");
    QCOMPARE(c.amb.boxes.size(), 1);
    const QString atteso = TestoMessaggio(902);
    QVERIFY(!atteso.isEmpty());
    QCOMPARE(c.amb.boxes.first().testo, atteso + QLatin1Char('\n') + ricetta);
    QVERIFY(!c.amb.boxes.first().testo.contains(QLatin1String("mismatch")));
    QCOMPARE(PrezzoDi(k.pirottini), 0.4);
    QCOMPARE(Ricette(), prima);
    QVERIFY(ApplicaAcceso(prodotti));
}

QTEST_MAIN(TestBaseSenzaPeso)
#include "tst_basesenzapeso.moc"
