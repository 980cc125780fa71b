// The recipe window's shares of the gross weight as a cook meets them: the
// window opened from its menu entry in the frame, the recipe from its tree,
// the tab «Utilità» chosen with the mouse, the shares typed into the grid
// with real keys, «Ricalcola» clicked.
//   - Shares left as they stand keep every quantity: the grid holds them to
//     two decimals, and a pinch of salt in a large batch shows 0,00 %.
//   - A share that would take a row holding a quantity to 0 is refused in
//     words, with every row, share and stored quantity as it was.

#include "platform/dao/dao.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/KeyedList.h"
#include "recipes/OperazioniRicetta.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"
#include "support/Schede.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using supporto::Cornice;
using supporto::Inserisci;

// A product row: name, unit ("010" weighed, any other counted), reference
// weight of one unit in kilograms, quantity stored (kilograms, or units).
struct Riga {
    QString nome;
    QString unita;
    double pesoRiferimento;
    double quantita;
};

qint64 Ricetta(const QString& nome, int porzioni, const QList<Riga>& righe, qint64 base = 0, double quantitaBase = 0)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Chef, Porzioni, DoruVaze, Data) "
                                               "VALUES (?, 'Mario Bianchi', ?, 30, '2026-03-02')"),
                                {nome, porzioni});
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                             "VALUES (?, '100', '010', '070')"),
              {id});
    QList<QPair<qint64, double>> ingredienti;
    for (const Riga& r : righe) {
        const bool pezzi = r.unita != QLatin1String("010");
        ingredienti << qMakePair(Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                          "Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo, "
                                                          "PesoRiferimento) VALUES (?, '010', '010', ?, ?, 4.5, ?)"),
                                           {r.nome, r.unita, r.unita,
                                            pezzi ? QVariant(r.pesoRiferimento) : QVariant()}),
                                 r.quantita);
    }
    if (base)
        ingredienti << qMakePair(base, quantitaBase);
    supporto::InserisciIngredienti(id, ingredienti);
    return id;
}

// A dish of `manzo` kilograms of beef and a gram of lemon.
qint64 Brasato(double manzo)
{
    return Ricetta(QStringLiteral("Brasato di manzo"), 100,
                   {{QStringLiteral("Manzo in pezzi"), QStringLiteral("010"), 0, manzo},
                    {QStringLiteral("Limone"), QStringLiteral("010"), 0, 0.001}});
}

// A dish whose salt, counted at 6.920,2 kg a piece, outweighs every other
// row, one of them a base recipe.
qint64 VinoRosso()
{
    const qint64 fondo = Ricetta(QStringLiteral("Fondo al vino"), 4,
                                 {{QStringLiteral("Vino da cucina"), QStringLiteral("010"), 0, 0.5}});
    const qint64 prodottoFondo = supporto::ProdottoBase(fondo, QStringLiteral("Fondo al vino"), 3.2);
    return Ricetta(QStringLiteral("Vino rosso"), 20,
                   {{QStringLiteral("Scalogni"), QStringLiteral("040"), 0.03, 5},
                    {QStringLiteral("Spicchi d'aglio"), QStringLiteral("040"), 0.005, 4},
                    {QStringLiteral("Sale a pezzi"), QStringLiteral("040"), 6920.2, 8}},
                   prodottoFondo, 0.406);
}

// The stored quantities of a recipe's rows, in order.
QString Archivio(qint64 id)
{
    return supporto::RigheQuery(
               G().DB, QStringLiteral("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ? ORDER BY Posizione"), {id})
        .join(u'|');
}

// The rows as the list shows them: product, quantity, unit, share, cost.
QStringList Mostrate(QWidget* w)
{
    QStringList l;
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    if (!lista)
        return {QStringLiteral("no list")};
    for (int i = 1; i <= lista->Count(); ++i) {
        const widgets::ListItem it = lista->Item(i);
        l << QStringList{it.Text(), it.SubItem(1), it.SubItem(2), it.SubItem(3), it.SubItem(4)}.join(u'|');
    }
    return l;
}

// The grid's rows: product, quantity, share.
QStringList Griglia(widgets::CellGrid* g)
{
    QStringList l;
    for (int r = 1; r < g->Rows(); ++r)
        l << QStringList{g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 4)}.join(u'|');
    return l;
}

// A share typed into its cell as a cook types it: the cell's editor opened,
// its text replaced by the keys, Return, then another cell of the grid.
void DigitaQuota(widgets::CellGrid* g, int r, const QString& quota)
{
    g->setFocus(Qt::TabFocusReason);
    g->setActiveCell(r, 4);
    QVERIFY(g->CellEditable(r, 4));
    g->editItem(g->item(r - g->FixedRows(), 4 - g->FixedCols()));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY2(editor && g->isAncestorOf(editor), "no editor in the cell");
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    for (QChar c : quota)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    if (QWidget* f = QApplication::focusWidget(); f && g->isAncestorOf(f))
        QTest::keyClick(f, Qt::Key_Return);
    g->setFocus(Qt::TabFocusReason);
    g->setActiveCell(r == 1 ? 2 : 1, 4);
    QVERIFY(supporto::Assestato(g->window()));
}

} // namespace

class TestPercentualiRicetta : public QObject {
    Q_OBJECT
private slots:
    void ricalcola_data();
    void ricalcola();
    void confezioni_data();
    void confezioni();
};

void TestPercentualiRicetta::ricalcola_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<int>("um");              // 1 kilograms shown, 0 grams
    // "beef 25" (the lemon's share 0,00), "beef 10" (0,01), "wine"
    QTest::addColumn<QString>("piatto");
    QTest::addColumn<QStringList>("quote");   // "row=share" typed; none: left as they stand
    QTest::addColumn<QString>("rifiutata");   // "product|share" a refusal names; "" goes on

    QTest::newRow("beef and lemon, shares untouched, kilograms") << "Italiano" << 1 << "beef 25" << QStringList{} << "";
    QTest::newRow("beef and lemon, shares untouched, grams") << "English" << 0 << "beef 25" << QStringList{} << "";
    QTest::newRow("wine with counted salt, shares untouched") << "Italiano" << 1 << "wine" << QStringList{} << "";
    // the lemon's 0,00 typed anew leaves it as it stood
    QTest::newRow("beef and lemon, the shares retyped as they stand")
        << "Italiano" << 1 << "beef 25" << QStringList{"1=100", "2=0"} << "";
    QTest::newRow("beef and lemon, the lemon's 0,01 typed as 0")
        << "Italiano" << 1 << "beef 10" << QStringList{"1=100", "2=0"} << "Limone|0,00";
    QTest::newRow("beef and lemon, the lemon's 0,01 typed as 0, grams")
        << "English" << 0 << "beef 10" << QStringList{"1=100", "2=0"} << "Limone|0,00";
    // the salt's share brought below one of its pieces
    QTest::newRow("wine, the salt below a piece")
        << "Italiano" << 1 << "wine" << QStringList{"3=0,01", "4=99,99"} << "Sale a pezzi|0,01";
}

// «Ricalcola» with the shares left as they stand changes no quantity, and
// Applica stores them as they were; a share that would empty a row is
// refused in words and changes nothing.
void TestPercentualiRicetta::ricalcola()
{
    QFETCH(QString, lingua);
    QFETCH(int, um);
    QFETCH(QString, piatto);
    QFETCH(QStringList, quote);
    QFETCH(QString, rifiutata);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("UM=%1").arg(um), QStringLiteral("Fisso=0"),
                                                    QStringLiteral("Wizard=0")}));
    QVERIFY(c.m);
    CaricaMessaggi();
    const bool vino = piatto == QLatin1String("wine");
    const qint64 id = vino ? VinoRosso() : Brasato(piatto == QLatin1String("beef 25") ? 25 : 10);
    const QString archivio = Archivio(id);

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"),
                                      vino ? QStringLiteral("Vino rosso") : QStringLiteral("Brasato di manzo"));
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* g = w->findChild<widgets::CellGrid*>(QStringLiteral("grdIngPerc"));
    auto* ricalcola = w->findChild<QPushButton*>(QStringLiteral("SSCommand6"));
    QVERIFY(schede && g && ricalcola);
    supporto::ScegliScheda(schede, 5);
    const QStringList righe = Mostrate(w);
    // the pinch shows next to no share: the grid holds two decimals
    QVERIFY2(righe.last().contains(piatto == QLatin1String("beef 10") ? QStringLiteral("|0,01|")
                                                                      : QStringLiteral("|0,00|")),
             qPrintable(righe.join(u'\n')));
    for (const QString& q : quote) {
        DigitaQuota(g, q.section(u'=', 0, 0).toInt(), q.section(u'=', 1));
        if (QTest::currentTestFailed())
            return;
    }
    const QStringList griglia = Griglia(g);
    QTRY_VERIFY_WITH_TIMEOUT(ricalcola->isEnabled(), supporto::Attesa());

    const bool applica = supporto::ApplicaAcceso(w);
    c.amb.boxes.clear();
    QTest::mouseClick(ricalcola, Qt::LeftButton);
    QVERIFY(supporto::Assestato(w));
    if (rifiutata.isEmpty()) {
        QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
        // every quantity as it stood, the shares as the calculation gives them
        QCOMPARE(Mostrate(w), righe);
        supporto::SalvataInSilenzio(c, w);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Archivio(id), archivio);
        return;
    }
    // refused in words naming the row and the share typed; nothing changed
    const QString atteso = TestoMessaggio(operazioni::MsgPercentualeZero)
                               .arg(rifiutata.section(u'|', 0, 0), rifiutata.section(u'|', 1, 1));
    QVERIFY2(c.amb.boxCon(atteso), qPrintable(atteso + QStringLiteral("\n---\n") + c.amb.testi().join(u'\n')));
    QCOMPARE(c.amb.boxes.size(), 1);
    QCOMPARE(Mostrate(w), righe);
    QCOMPARE(Griglia(g), griglia);
    QCOMPARE(supporto::ApplicaAcceso(w), applica);
    QCOMPARE(Archivio(id), archivio);
}

void TestPercentualiRicetta::confezioni_data()
{
    QTest::addColumn<int>("um");
    QTest::addColumn<QString>("farina");    // the flour's row as it comes to show
    QTest::newRow("kilograms") << 1 << "0,493";
    QTest::newRow("grams") << 0 << "493";
}

// Butter counted in packs of 0,5 kg beside flour: 0,5 kg of flour and half
// a pack are 750 g, shown as 66,67 and 33,33. The butter's share raised a
// point, «Ricalcola» works each row out from its share through the weight
// of its unit: 257 g of butter are 0,514 packs in either mode (never 257
// packs, nor a quarter of a thousandth of one), the flour 493 g; Applica
// stores them so.
void TestPercentualiRicetta::confezioni()
{
    QFETCH(int, um);
    QFETCH(QString, farina);
    Cornice c(supporto::PreferenzeInLingua(QStringLiteral("Italiano"), {QStringLiteral("UM=%1").arg(um),
                                                                        QStringLiteral("Fisso=0"),
                                                                        QStringLiteral("Wizard=0")}));
    QVERIFY(c.m);
    CaricaMessaggi();
    const qint64 id = Ricetta(QStringLiteral("Frolla"), 10,
                              {{QStringLiteral("Farina"), QStringLiteral("010"), 0, 0.5},
                               {QStringLiteral("Burro"), QStringLiteral("050"), 0.5, 0.5}});
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Frolla"));
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* g = w->findChild<widgets::CellGrid*>(QStringLiteral("grdIngPerc"));
    auto* ricalcola = w->findChild<QPushButton*>(QStringLiteral("SSCommand6"));
    QVERIFY(schede && g && ricalcola);
    supporto::ScegliScheda(schede, 5);
    QCOMPARE(Griglia(g), (QStringList{"Farina|" + (um ? QStringLiteral("0,500") : QStringLiteral("500")) + "|66,67",
                                      "Burro|0,500|33,33"}));
    DigitaQuota(g, 1, QStringLiteral("65,67"));
    DigitaQuota(g, 2, QStringLiteral("34,33"));
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(ricalcola->isEnabled(), supporto::Attesa());
    c.amb.boxes.clear();
    QTest::mouseClick(ricalcola, Qt::LeftButton);
    QVERIFY(supporto::Assestato(w));
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
    const QStringList righe = Mostrate(w);
    QCOMPARE(righe.size(), 2);
    QVERIFY2(righe[0].startsWith(QStringLiteral("Farina|") + farina + u'|'), qPrintable(righe[0]));
    QVERIFY2(righe[1].startsWith(QStringLiteral("Burro|0,514|Conf|")), qPrintable(righe[1]));
    supporto::SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Archivio(id), QStringLiteral("0.493|0.514"));
}

QTEST_MAIN(TestPercentualiRicetta)
#include "tst_percentualiricetta.moc"
