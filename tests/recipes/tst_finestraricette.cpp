// The recipe window, offscreen: opening and loading from the course tree,
// where pending edits go when the user leaves a recipe, what a refused or
// failed save keeps, opening and closing nodes, the closing question, New,
// Copy and Delete, opening by id, the filter, and a load then a save that
// changes no stored figure.
#include "BancoRicette.h"

#include "costing/Costi.h"
#include "costing/RegoleIngredienti.h"
#include "menus/CalcoliMenu.h"
#include "printing/CifreElenchi.h"
#include "services/CasellaNumero.h"
#include "services/Funzioni.h"

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "recipes/Ricette.h"
#include "services/AlberoDettaglio.h"
#include "services/Finestre.h"
#include "services/Input.h"
#include "support/StatoRegistrato.h"
#include "ui_Ricette.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include "recipes/AlberoRicette.h"

#include <QTest>

using widgets::TreeNode;

namespace {

// A mouse click on a node: the tree selects it, then raises NodeClick.
void Clicca(Ricette& w, const QString& chiave)
{
    const TreeNode n = w.TreeView1()->Node(chiave);
    w.TreeView1()->setSelectedItem(n);
    emit w.TreeView1()->NodeClick(n);
}

QString R(qint64 id) { return QStringLiteral("R%1").arg(id); }

// Types into a box as the user does (the change counts as an edit).
void Digita(QLineEdit* e, const QString& testo)
{
    e->setText(testo);
}

QVariantList Tutto(BancoRicette& b, qint64 id)
{
    QStringList colonne;
    for (const dao::FieldDef& f : b.db().TableDefs(QStringLiteral("Ricette")).fields)
        if (f.name != QLatin1String("Data") && f.name != QLatin1String("X100Flag"))
            colonne << f.name;
    QVariantList v = Riga(b, QStringLiteral("SELECT %1 FROM Ricette WHERE Id_Ricetta = ?").arg(colonne.join(u',')), {id});
    v << Riga(b, QStringLiteral("SELECT * FROM Classificazioni WHERE Id_Ricetta = ?"), {id});
    v << Riga(b, QStringLiteral("SELECT Id_Prodotto, Posizione, Quantita, Percentuale FROM Ingredienti "
                                "WHERE Id_Ricetta = ? ORDER BY Posizione"), {id});
    v << Riga(b, QStringLiteral("SELECT Posizione, Testo FROM Ingredienti_T WHERE Id_Ricetta = ?"), {id});
    v << Riga(b, QStringLiteral("SELECT Testo, NoteM FROM Esecuzioni WHERE Id_Ricetta = ?"), {id});
    v << Riga(b, QStringLiteral("SELECT * FROM Prodotti WHERE Id_Base = ?"), {QString::number(id)});
    return v;
}

// An archive with three recipes of the starters (two of them "Alfa" and
// "Beta"), one of the fish courses and a base recipe.
struct Cucina : BancoRicette {
    qint64 farina = 0, alfa = 0, beta = 0, gamma = 0, pesce = 0, base = 0;
    Cucina()
    {
        farina = prodotto({{"Descrizione", "Farina"}, {"Prezzo", 1.2}});
        alfa = ricetta({{"Descrizione", "Alfa"}, {"Porzioni", 4}, {"CostoKg", 3.25}}, {{farina, 0.5}},
                       {{"Id_Portata", "020"}});
        beta = ricetta({{"Descrizione", "Beta"}, {"Porzioni", 2}}, {{farina, 0.25}}, {{"Id_Portata", "020"}});
        gamma = ricetta({{"Descrizione", "Gamma"}, {"Porzioni", 2}}, {{farina, 0.1}}, {{"Id_Portata", "020"}});
        pesce = ricetta({{"Descrizione", "Orata"}, {"Porzioni", 2}}, {{farina, 0.1}}, {{"Id_Portata", "070"}});
        base = ricetta({{"Descrizione", "Fondo"}, {"CostoKg", 2.5}}, {{farina, 1.0}},
                       {{"Id_Portata", "200"}, {"Base", "1"}});
        prodotto({{"Descrizione", "Fondo"}, {"Id_Tipo", "300"}, {"Id_SottoTipo", "010"}, {"Prezzo", 2.5},
                  {"Id_Base", QString::number(base)}});
    }
    QString nome(qint64 id) { return valore("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?", {id}).toString(); }
};

// What the window writes in the status line.
using supporto::StatoRegistrato;

// The fields a new recipe needs, filled as the user does: a name, three
// portions, the first category and season, 200 g of flour.
void Compila(Ricette& w, const Cucina& c, const QString& nome)
{
    Digita(w.txt1(0), nome);
    Digita(w.txt1(4), QStringLiteral("3"));
    w.ui().cboCategoria->setListIndex(0);
    w.ui().cboStagione->setListIndex(0);
    RigaIngrediente r;
    r.tag = QStringLiteral("P");
    r.codice = QStringLiteral("I%1").arg(c.farina);
    r.chiave = w.Righe().ProssimaChiave(QString::number(c.farina)) + r.codice;
    r.unita = QStringLiteral("010");
    r.quantita = QStringLiteral("200");
    w.Righe().aggiungi(r);
}

} // namespace

class TestFinestraRicette : public QObject {
    Q_OBJECT
private slots:
    void init() { Finestre().svuota(); }

    void apertura()
    {
        // opening the window leaves no layout warning behind (the zoomed
        // photo once asked for a negative minimum size)
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Negative sizes")));
        Cucina c;
        Ricette w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const TreeNode radice = w.TreeView1()->FindNode(QStringLiteral("Radice"));
        QVERIFY(radice.Expanded());
        QVERIFY(w.TreeView1()->FindNode(R(c.alfa)));
        QVERIFY(w.TreeView1()->FindNode(QStringLiteral("R000200RB000001")));
        QCOMPARE(w.ModalitaRicetta(), QString());
        QCOMPARE(w.RicettaSelezionata(), QStringLiteral("-1"));
        QVERIFY(!w.ModifichePendenti());
        QVERIFY(!w.ui().pnlPrincipale->isEnabled());
        // The procedures other windows call by name.
        for (const QString& p : {proc::Nuovo, proc::Copia, proc::Elimina, proc::Apri, proc::Applica,
                                 proc::ModificheInSospeso, proc::RicettaSelezionata, QStringLiteral("CaricaDati"),
                                 QStringLiteral("GestioneInput"), QStringLiteral("SaveRicetta"),
                                 QStringLiteral("TreeView1_NodeClick")})
            QVERIFY2(Finestre().haProcedura(&w, p), qPrintable(p));
        QVariant id;
        QVERIFY(Finestre().chiama(&w, proc::RicettaSelezionata, {}, &id));
        QCOMPARE(id.toString(), QStringLiteral("-1"));
        QVERIFY(c.boxes.isEmpty());
    }

    // The money captions carry the current currency; the counter-value
    // captions the other one, on activation. The colon is bound to the
    // currency, so a caption that wraps never puts it on a line alone.
    void didascalieValuta()
    {
        Cucina c;
        G().Impostazioni.DivisaAttuale = QStringLiteral("EUR");
        G().Impostazioni.DivisaControvalore = QStringLiteral("usd");
        Ricette w;
        QCOMPARE(w.pnl1(20)->text(), QStringLiteral(" Costo al Kg EUR\u00A0:"));
        QCOMPARE(w.pnl1(17)->text(), QStringLiteral(" Prezzo vend. a la carte EUR\u00A0:"));
        QCOMPARE(w.ui().SSPanel2->text(), QStringLiteral(" MCL EUR\u00A0:"));
        emit w.attivata();
        QCOMPARE(w.ui().pnlEuroPorz->text(), QStringLiteral(" USD\u00A0:"));
        G().Impostazioni.DivisaAttuale.clear();
        G().Impostazioni.DivisaControvalore.clear();
    }

    // The controls carry the columns the store writes.
    void colonneDeiControlli()
    {
        Cucina c;
        Ricette w;
        for (int i = 0; i < ricetta::NumeroTxt1; ++i)
            QCOMPARE(w.txt1(i)->property("Tag").toString(), QString::fromLatin1(ricetta::ColonneTxt1[i]));
        for (int i = 0; i < ricetta::NumeroTxtPr; ++i)
            QCOMPARE(w.TxtPr(i)->property("Tag").toString(), QString::fromLatin1(ricetta::ColonneTxtPr[i]));
        for (int i = 1; i < ricetta::NumeroChk1; ++i)
            QCOMPARE(w.chk1(i)->property("Tag").toString(), QString::fromLatin1(ricetta::ColonneChk1[i]));
        for (const ricetta::EtichettaColonna& e : ricetta::EtichettePnl)
            QCOMPARE(w.lblPnl(e.indice)->property("Tag").toString(), QString::fromLatin1(e.colonna));
        for (const ricetta::EtichettaColonna& e : ricetta::Etichette100)
            QCOMPARE(w.lbl100(e.indice)->property("Tag").toString(), QStringLiteral("X100") + e.colonna);
        for (int i = 0; i <= 7; ++i)
            QVERIFY(w.Frame1(i));
    }

    // A recipe typed without a portion weight, with eggs counted by the
    // piece (0,25 each, 60 g): the window shows and saves the cost per
    // portion the engine gives, 1,60 over 740 g in 74 g portions.
    // Fourteen nines typed as the portions (the box keeps ten): the final
    // weight cannot be computed and is emptied, not left at what the first
    // seven nines gave (1.249.999.875 g), which the save stored as the
    // obtained weight and priced every portion at 0. Ten digits of portions
    // are beyond what a recipe counts: the save refuses the box by its
    // caption and the stored recipe stays as it was.
    void porzioniOltreIlPesoFinale()
    {
        Cucina c;
        const qint64 pomodoro = c.prodotto({{"Descrizione", "Pomodoro"}, {"Prezzo", 2.0}});
        const qint64 sugo = c.ricetta({{"Descrizione", "Sugo"}, {"Porzioni", 4}, {"PesoPorzione", 125},
                                       {"PesoOttenuto", 500}},
                                      {{pomodoro, 0.5}}, {{"Id_Portata", "020"}});
        Ricette w;
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Clicca(w, R(sugo));
        QCOMPARE(w.txt1(9)->text(), QStringLiteral("500"));
        w.txt1(4)->setFocus();
        w.txt1(4)->selectAll();
        // the box holds the figure typed whole, not its first ten characters
        QTest::keyClicks(w.txt1(4), QStringLiteral("99999999999999"));
        QCOMPARE(w.txt1(4)->text(), QStringLiteral("99999999999999"));
        QCOMPARE(w.txt1(9)->text(), QString());
        auto* applica = w.findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        QTest::mouseClick(applica, Qt::LeftButton);
        QVERIFY(applica->isEnabled());
        QVERIFY(!c.boxes.isEmpty());
        QVERIFY2(c.boxes.last().testo.contains(QStringLiteral("Numero porzioni")), qPrintable(c.boxes.last().testo));
        QCOMPARE(w.focusWidget(), w.txt1(4));
        QCOMPARE(w.txt1(4)->text(), QStringLiteral("99999999999999"));
        QCOMPARE(Riga(c, QStringLiteral("SELECT Porzioni, PesoOttenuto FROM Ricette WHERE Id_Ricetta = ?"), {sugo}),
                 (QVariantList{4, 500}));
    }

    // Prices the calculation writes into the header's boxes are never cut by
    // the ten characters those boxes take for typing: a selling price of
    // 12.999.998,70 a kilogram showed "12.999.998" and was stored so.
    void prezziCalcolatiInteri()
    {
        Cucina c;
        const qint64 tartufo = c.prodotto({{"Descrizione", "Tartufo"}, {"Prezzo", 9999999.0}});
        const qint64 id = c.ricetta({{"Descrizione", "Tagliolini"}, {"Porzioni", 4}, {"PesoPorzione", 250},
                                     {"PesoOttenuto", 1000}},
                                    {{tartufo, 1.0}}, {{"Id_Portata", "020"}});
        Ricette w;
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Clicca(w, R(id));
        w.txt1(12)->setFocus();
        QTest::keyClicks(w.txt1(12), QStringLiteral("30"));
        QCOMPARE(w.lblPnl(7)->text(), QStringLiteral("9.999.999,00"));
        QCOMPARE(w.txt1(13)->text(), QStringLiteral("12.999.998,70"));
        w.txt1(14)->setFocus();
        w.txt1(14)->selectAll();
        QTest::keyClicks(w.txt1(14), QStringLiteral("10"));
        QCOMPARE(w.txt1(16)->text(), QStringLiteral("24.999.997,50"));
        auto* applica = w.findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        QTest::mouseClick(applica, Qt::LeftButton);
        QVERIFY2(!applica->isEnabled(), qPrintable(c.boxes.isEmpty() ? QString() : c.boxes.last().testo));
        QCOMPARE(Riga(c, QStringLiteral("SELECT PrezzoV, PrezzoVPorzione FROM Ricette WHERE Id_Ricetta = ?"), {id}),
                 (QVariantList{12999998.7, 24999997.5}));
        QCOMPARE(w.txt1(13)->text(), QStringLiteral("12.999.998,70"));
    }

    // A figure typed in a header box stays the figure typed: 999999999 is
    // not cut short, and the markup worked out from it is the one of the
    // whole price.
    void cifraDigitataIntera()
    {
        Cucina c;
        Ricette w;
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Clicca(w, R(c.alfa));
        w.txt1(13)->setFocus();
        w.txt1(13)->selectAll();
        QTest::keyClicks(w.txt1(13), QStringLiteral("999999999"));
        QCOMPARE(w.txt1(13)->text(), QStringLiteral("999999999"));
        QCOMPARE(CasellaNumero::di(w.txt1(13))->stato(), StatoNumero::Valida);
        const double costoKg = vb::CDbl(w.lblPnl(7)->text());
        QVERIFY(costoKg > 0);
        const double ricarico = NumeroDigitato(w.txt1(12)->text()).value_or(-1);
        QVERIFY2(std::fabs(costing::PrezzoKgRicarico(costoKg, ricarico) - 999999999.0) < 0.01,
                 qPrintable(w.txt1(12)->text()));
    }

    // A price the window works out from a food cost typed tiny lies beyond
    // what its box holds: the save is refused naming the food cost it comes
    // from, and nothing is stored.
    void prezzoCalcolatoOltreLaCasella()
    {
        Cucina c;
        c.db().Execute(QStringLiteral("UPDATE Ricette SET DoruVaze = 30 WHERE Id_Ricetta = ?"), QVariantList{c.alfa});
        Ricette w;
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Clicca(w, R(c.alfa));
        const QVariantList prima = Tutto(c, c.alfa);
        w.txt1(14)->setFocus();
        w.txt1(14)->selectAll();
        QTest::keyClicks(w.txt1(14), QStringLiteral("0,00000001"));
        QVERIFY2(NumeroDigitato(w.txt1(16)->text()).value_or(0) > MassimoCifra, qPrintable(w.txt1(16)->text()));
        auto* applica = w.findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        QTest::mouseClick(applica, Qt::LeftButton);
        QVERIFY(applica->isEnabled());
        QCOMPARE(c.boxes.size(), 1);
        const QString testo = c.boxes.first().testo;
        QVERIFY2(testo.contains(QStringLiteral("«%1»").arg(CasellaNumero::NomeCasella(w.txt1(14))))
                     && testo.contains(QStringLiteral("«%1»").arg(CasellaNumero::NomeCasella(w.txt1(16)))),
                 qPrintable(testo));
        QCOMPARE(Tutto(c, c.alfa), prima);
    }

    // A whole-number box that takes no sign is refused with its own range,
    // from 0, not from the column's negative end.
    void interoSenzaSegno()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        Digita(w.txt1(2), QStringLiteral("40000"));
        QVERIFY(!w.SaveRicetta());
        QVERIFY(!c.boxes.isEmpty());
        const QString testo = c.boxes.last().testo;
        QVERIFY2(testo.contains(QStringLiteral(" 0 ")) && testo.contains(QStringLiteral("32.767")), qPrintable(testo));
        QVERIFY2(!testo.contains(QStringLiteral("-32")), qPrintable(testo));
    }

    // A food cost stored as a tiny figure is shown in the regional format,
    // never as 3E-05, which the box would refuse as no figure.
    void foodCostPiccolissimo()
    {
        Cucina c;
        c.db().Execute(QStringLiteral("UPDATE Ricette SET DoruVaze = 0.00003 WHERE Id_Ricetta = ?"), QVariantList{c.alfa});
        Ricette w;
        Clicca(w, R(c.alfa));
        QCOMPARE(w.txt1(14)->text(), QStringLiteral("0,00003"));
        QCOMPARE(CasellaNumero::di(w.txt1(14))->stato(), StatoNumero::Valida);
    }

    // A base recipe has no portions and no portion price: the portions box
    // emptied and left by Tab stays empty, the save is taken and stores no
    // portion price, and the complete list prints none for it.
    void ricettaBaseSenzaPrezzoPorzione_data()
    {
        QTest::addColumn<int>("fisso");
        QTest::newRow("porzioni fisse") << 0;
        QTest::newRow("peso finale fisso") << 1;
    }
    void ricettaBaseSenzaPrezzoPorzione()
    {
        QFETCH(int, fisso);
        Cucina c;
        G().Impostazioni.Fisso = qint16(fisso);
        c.db().Execute(QStringLiteral("UPDATE Ricette SET Porzioni = 1, PesoPorzione = 300, PesoOttenuto = 300, "
                                      "PrezzoVPorzione = 8.53 WHERE Id_Ricetta = ?"),
                       QVariantList{c.base});
        Ricette w;
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Clicca(w, R(c.base));
        QCOMPARE(w.txt1(4)->text(), QStringLiteral("1"));
        auto* applica = w.findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        // the portions left in the box are refused, naming it
        Digita(w.txt1(0), QStringLiteral("Fondo bruno"));
        QTest::mouseClick(applica, Qt::LeftButton);
        QVERIFY(applica->isEnabled());
        QVERIFY(c.boxCon(QStringLiteral("Numero porzioni")));
        w.txt1(4)->setFocus();
        w.txt1(4)->selectAll();
        QTest::keyClick(w.txt1(4), Qt::Key_Delete);
        QTest::keyClick(w.txt1(4), Qt::Key_Tab);
        QCOMPARE(w.txt1(4)->text(), QString());
        c.azzera();
        QTest::mouseClick(applica, Qt::LeftButton);
        QVERIFY2(!applica->isEnabled(), qPrintable(c.testi().join(u'\n')));
        QCOMPARE(Riga(c, QStringLiteral("SELECT Porzioni, PrezzoVPorzione FROM Ricette WHERE Id_Ricetta = ?"),
                      {c.base}),
                 (QVariantList{QVariant(), QVariant()}));
        QCOMPARE(w.txt1(4)->text(), QString());
        const QVariantMap cifre = elenchi::ParametriSelStampe(QStringLiteral("RICOMP"));
        QVERIFY(cifre.value(QStringLiteral("PrezzoVPorzione")).toHash().contains(QString::number(c.base)));
        QVERIFY(cifre.value(QStringLiteral("PrezzoVPorzione")).toHash().value(QString::number(c.base)).isNull());
    }

    // The complete recipe list prints the portion cost and price the window
    // shows, also after a product's price changed since the recipe's save.
    void elencoCompletoComeLaFinestra()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        QVERIFY(w.SaveRicetta());
        c.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 1.35 WHERE Id_Prodotto = ?"), QVariantList{c.farina});
        Clicca(w, R(c.beta));
        Clicca(w, R(c.alfa));
        const QString chiave = QString::number(c.alfa);
        const QVariantMap cifre = elenchi::ParametriSelStampe(QStringLiteral("RICOMP"));
        QCOMPARE(cifre.value(QStringLiteral("CostoPorzione")).toHash().value(chiave).toDouble(),
                 vb::CDbl(w.lblPnl(ricetta::CostoPorzione)->text()));
        QCOMPARE(cifre.value(QStringLiteral("PrezzoVPorzione")).toHash().value(chiave).toDouble(),
                 vb::CDbl(w.txt1(ricetta::PrezzoVPorzione)->text()));
        // and the stored one is the old price's
        QVERIFY(c.valore("SELECT PrezzoVPorzione FROM Ricette WHERE Id_Ricetta = ?", {c.alfa}).toDouble()
                != vb::CDbl(w.txt1(ricetta::PrezzoVPorzione)->text()));
    }

    // Two base recipes each using the other's product, saved four times
    // each from the recipe window: the products' prices and the recipes'
    // figures are those the first save left, and every save names the
    // circle (650) by both recipes.
    void circoloSalvatoDallaFinestra()
    {
        Cucina c;
        const qint64 a = c.ricetta({{"Descrizione", "Fondo A"}, {"PesoOttenuto", 1}}, {{c.farina, 0.5}},
                                   {{"Id_Portata", "200"}, {"Base", "1"}});
        const qint64 b = c.ricetta({{"Descrizione", "Fondo B"}}, {{c.farina, 0.2}},
                                   {{"Id_Portata", "200"}, {"Base", "1"}});
        const qint64 pa = c.prodotto({{"Descrizione", "Fondo A"}, {"Id_Tipo", "300"}, {"Id_SottoTipo", "010"},
                                      {"Prezzo", 21.0}, {"Id_Base", QString::number(a)}});
        const qint64 pb = c.prodotto({{"Descrizione", "Fondo B"}, {"Id_Tipo", "300"}, {"Id_SottoTipo", "010"},
                                      {"Prezzo", 30.0}, {"Id_Base", QString::number(b)}});
        c.inserisci(QStringLiteral("Ingredienti"),
                    {{"Id_Ricetta", a}, {"Id_Prodotto", pb}, {"Quantita", 0.25}, {"Posizione", 2}});
        c.inserisci(QStringLiteral("Ingredienti"),
                    {{"Id_Ricetta", b}, {"Id_Prodotto", pa}, {"Quantita", 0.5}, {"Posizione", 2}});
        const auto figure = [&] {
            return Riga(c, QStringLiteral("SELECT Id_Prodotto, Prezzo FROM Prodotti WHERE Id_Prodotto IN (?, ?) "
                                          "ORDER BY Id_Prodotto"),
                        {pa, pb})
                   + Riga(c, QStringLiteral("SELECT Id_Ricetta, CostoKg, CostoPorzione, QtaImpiegata FROM Ricette "
                                            "WHERE Id_Ricetta IN (?, ?) ORDER BY Id_Ricetta"),
                          {a, b});
        };
        Ricette w;
        QVariantList primo;
        for (int giro = 1; giro <= 4; ++giro) {
            for (const qint64 id : {a, b}) {
                Clicca(w, R(id));
                c.azzera();
                QVERIFY(w.SaveRicetta());
                QCOMPARE(c.boxes.size(), 1);
                const QString testo = c.boxes.first().testo;
                QVERIFY2(testo.startsWith(TestoMessaggio(650)) && testo.contains(QStringLiteral("Fondo A"))
                             && testo.contains(QStringLiteral("Fondo B")),
                         qPrintable(testo));
            }
            if (giro == 1)
                primo = figure();
            else
                QCOMPARE(figure(), primo);
        }
        QCOMPARE(c.valore("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?", {pa}).toDouble(), 21.0);
        QCOMPARE(c.valore("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?", {pb}).toDouble(), 30.0);
        // a base recipe on no circle still writes its cost into its product
        Clicca(w, R(c.base));
        c.azzera();
        QVERIFY(w.SaveRicetta());
        QVERIFY(c.boxes.isEmpty());
        QCOMPARE(c.valore("SELECT Prezzo FROM Prodotti WHERE Id_Base = ?", {QString::number(c.base)}).toDouble(), 1.2);
    }

    void costoPorzioneComeIlMotore()
    {
        Cucina c;
        const qint64 uova = c.prodotto({{"Descrizione", "Uova"}, {"Id_UnitaMisura", "040"}, {"Prezzo", 0.25},
                                        {"PesoRiferimento", 0.06}});
        const qint64 id = c.ricetta({{"Descrizione", "Frolla"}, {"Porzioni", 10}}, {{c.farina, 0.5}, {uova, 4.0}},
                                    {{"Id_Portata", "020"}});
        const double motore = CostoRicettaGrammatura(QString::number(id), QStringLiteral("C"));
        QCOMPARE(motore, 0.16);
        Ricette w;
        Clicca(w, R(id));
        QVERIFY(w.txt1(6)->text().trimmed().isEmpty());
        QCOMPARE(vb::CDbl(w.lblPnl(ricetta::CostoPorzione)->text()), motore);
        QVERIFY(w.SaveRicetta());
        QCOMPARE(c.valore("SELECT CostoPorzione FROM Ricette WHERE Id_Ricetta = ?", {id}).toDouble(), motore);
        QVERIFY(c.boxes.isEmpty());
    }

    // A tiramisù whose sugar carries no sugar value and whose mascarpone
    // does: the save stores the mascarpone's share of sugars as the window
    // shows it, and Null (not 0) for the salt and polyols no product gives,
    // per portion and per 100 g.
    void nutrientiCheNessunoDa()
    {
        Cucina c;
        const qint64 zucchero = c.prodotto({{"Descrizione", "Zucchero"}, {"Prezzo", 1.2}, {"KiloCalorie", 400}});
        const qint64 mascarpone = c.prodotto({{"Descrizione", "Mascarpone"}, {"Prezzo", 8.0}, {"KiloCalorie", 450},
                                              {"Zuccheri", 4.0}, {"GrassiSaturi", 30.0}});
        const qint64 id = c.ricetta({{"Descrizione", "Tiramisù"}, {"Porzioni", 10}, {"Zuccheri", 0.0}, {"Sale", 0.0}},
                                    {{zucchero, 0.15}, {mascarpone, 0.5}}, {{"Id_Portata", "020"}});
        Ricette w;
        Clicca(w, R(id));
        QCOMPARE(w.lblPnl(19)->text(), QStringLiteral("2,0"));
        QCOMPARE(w.lblPnl(22)->text(), QString());
        QVERIFY(w.SaveRicetta());
        const QVariantList v = Riga(c, QStringLiteral("SELECT Zuccheri, GrassiSaturi, Sale, Polioli, X100Sale, "
                                                      "X100Zuccheri, KiloCalorie FROM Ricette WHERE Id_Ricetta = ?"),
                                    {id});
        QCOMPARE(v.value(0).toDouble(), 2.0);
        QCOMPARE(v.value(1).toDouble(), 15.0);
        for (int i : {2, 3, 4})
            QVERIFY2(v.value(i).isNull(), qPrintable(QString::number(i)));
        QVERIFY(qAbs(v.value(5).toDouble() - 20.0 / 650 * 100) < 0.01);
        QCOMPARE(v.value(6).toDouble(), 285.0);
        QVERIFY(c.boxes.isEmpty());
    }

    // Sugar without sugar or fibre values, in a base syrup and in two
    // recipes (one also through the syrup), stored as the old save left
    // them (0 everywhere): a product save's cascade, the window's save and
    // the menu store and show the same thing. A nutrient no ingredient
    // gives is Null and blank; one that some give is their sum.
    void nutrientiNotiOvunque()
    {
        Cucina c;
        QVariantMap zeri;
        for (const char* n : {"KiloCalorie", "Proteine", "Lipidi", "Glucidi", "Fibre", "GrassiSaturi",
                              "GrassiMonoinsaturi", "GrassiPolinsaturi", "Zuccheri", "Polioli", "Amido", "Sale"})
            zeri.insert(QLatin1String(n), 0.0);
        const auto vecchia = [&](QVariantMap m) {
            m.insert(zeri);
            return m;
        };
        const qint64 zucchero = c.prodotto({{"Descrizione", "Zucchero"}, {"Prezzo", 1.2}, {"KiloCalorie", 400}});
        const qint64 mascarpone = c.prodotto({{"Descrizione", "Mascarpone"}, {"Prezzo", 8.0}, {"KiloCalorie", 450},
                                              {"Proteine", 6.0}, {"Zuccheri", 4.0}});
        const qint64 sciroppo = c.ricetta(vecchia({{"Descrizione", "Sciroppo"}, {"PesoOttenuto", 200}}),
                                          {{zucchero, 0.2}}, {{"Id_Portata", "200"}, {"Base", "1"}});
        const qint64 pSciroppo = c.prodotto({{"Descrizione", "Sciroppo"}, {"Id_Tipo", "300"}, {"Id_SottoTipo", "010"},
                                             {"Prezzo", 1.2}, {"Id_Base", QString::number(sciroppo)}});
        const qint64 tiramisu = c.ricetta(vecchia({{"Descrizione", "Tiramisù"}, {"Porzioni", 10}}),
                                          {{zucchero, 0.15}, {mascarpone, 0.5}, {pSciroppo, 0.1}});
        const qint64 granita = c.ricetta(vecchia({{"Descrizione", "Granita"}, {"Porzioni", 4}}),
                                         {{zucchero, 0.1}, {pSciroppo, 0.1}});
        const QVariant nulla;
        // kcal, proteins, fibre, sugars as stored
        const auto memorizzati = [&](qint64 id) {
            return Riga(c, QStringLiteral("SELECT KiloCalorie, Proteine, Fibre, Zuccheri FROM Ricette "
                                          "WHERE Id_Ricetta = ?"), {id});
        };
        const auto nuovoPrezzo = [&](double prezzo) {
            c.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = ? WHERE Id_Prodotto = ?"),
                           QVariantList{prezzo, zucchero}, dao::dbFailOnError);
            QVERIFY(RicalcolaDopoSalvataggio(QString::number(zucchero)));
        };

        // The cascade computes the five nutrients it keeps: the sums of what
        // the rows give (syrup: 800 kcal; tiramisù 600 + 2.250 + 400 over
        // 10; granita 400 + 400 over 4), Null for what none gives. It does
        // not compute sugars: they stay as stored.
        nuovoPrezzo(1.5);
        QCOMPARE(memorizzati(sciroppo), (QVariantList{800.0, nulla, nulla, 0.0}));
        QCOMPARE(memorizzati(tiramisu), (QVariantList{325.0, 3.0, nulla, 0.0}));
        QCOMPARE(memorizzati(granita), (QVariantList{200.0, nulla, nulla, 0.0}));

        // The window, as a cook saves each recipe: the same figures, and
        // the sugars too.
        Ricette w;
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* applica = w.findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        const auto salva = [&](qint64 id, const QStringList& etichette) {
            Clicca(w, R(id));
            QCOMPARE((QStringList{w.lblPnl(0)->text(), w.lblPnl(1)->text(), w.lblPnl(4)->text(),
                                  w.lblPnl(19)->text()}),
                     etichette);
            QTest::keyClicks(w.txt1(1), QStringLiteral("M"));      // the chef
            QVERIFY(applica->isEnabled());
            QTest::mouseClick(applica, Qt::LeftButton);
            QVERIFY2(!applica->isEnabled(), qPrintable(c.boxes.isEmpty() ? QString() : c.boxes.last().testo));
        };
        salva(sciroppo, {QStringLiteral("800 "), QString(), QString(), QString()});
        salva(granita, {QStringLiteral("200 "), QString(), QString(), QString()});
        salva(tiramisu, {QStringLiteral("325 "), QStringLiteral("3,0"), QString(), QStringLiteral("2,0")});
        const QList<QVariantList> dallaFinestra{memorizzati(sciroppo), memorizzati(tiramisu), memorizzati(granita)};
        QCOMPARE(dallaFinestra, (QList<QVariantList>{{800.0, nulla, nulla, nulla},
                                                     {325.0, 3.0, nulla, 2.0},
                                                     {200.0, nulla, nulla, nulla}}));

        // The next price save writes nothing else over them.
        nuovoPrezzo(1.8);
        QCOMPARE((QList<QVariantList>{memorizzati(sciroppo), memorizzati(tiramisu), memorizzati(granita)}),
                 dallaFinestra);

        // The menu adds one serving of each line: the sugars of the
        // tiramisù alone; with the granita alone they are unknown.
        const auto menu = [&](const QList<qint64>& ricette) {
            menus::RigheMenu righe;
            menus::NuovaRiga n;
            n.tipo = QStringLiteral("R");
            n.porzioni = QStringLiteral("10");
            n.grammatura = QStringLiteral("1");
            for (qint64 id : ricette)
                righe.Aggiungi(QString::number(id), n, {});
            return menus::Calcoli({QStringLiteral("020"), QStringLiteral("10"), QString(), QString()}, righe)
                .nutrienti;
        };
        using Opt = std::optional<double>;
        const auto entrambi = menu({granita, tiramisu});
        QCOMPARE((QList<Opt>{entrambi[0], entrambi[1], entrambi[4], entrambi[8], entrambi[11]}),
                 (QList<Opt>{525.0, 3.0, Opt(), 2.0, Opt()}));
        const auto sola = menu({granita});
        QCOMPARE((QList<Opt>{sola[0], sola[1], sola[8]}), (QList<Opt>{200.0, Opt(), Opt()}));
        QVERIFY(c.boxes.isEmpty());
    }

    // A product whose contained quantity is 0: its rows cost 0, no box,
    // and the status line names it once.
    void contenutaZeroNelloStato()
    {
        Cucina c;
        StatoRegistrato stato;
        const qint64 zero = c.prodotto({{"Descrizione", "Panna"}, {"Prezzo", 3.0}, {"QtaContenuta", 0}});
        const qint64 id = c.ricetta({{"Descrizione", "Crema"}, {"Porzioni", 2}}, {{zero, 0.2}, {c.farina, 0.1}, {zero, 0.1}},
                                    {{"Id_Portata", "020"}});
        Ricette w;
        Clicca(w, R(id));
        QVERIFY(c.boxes.isEmpty());
        QCOMPARE(w.ListView1()->Item(1).SubItem(4), QStringLiteral("0"));
        QVERIFY2(stato.messaggi.contains(QStringLiteral("Panna")) || stato.stato.contains(QStringLiteral("Panna")),
                 qPrintable(stato.messaggi + QLatin1Char('|') + stato.stato));
        QCOMPARE((stato.messaggi + stato.stato).count(QStringLiteral("Panna")), 1);
    }

    // A cost column another tool filled with text (a spreadsheet import):
    // the box names the product and the column, not a bare type mismatch;
    // that row and the recipe show no cost, never 0,00; and Applica stores
    // no cost worked out without it.
    void costoCheNonENumero_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("didascalia");   // the column as the card names it
        QTest::newRow("price") << "Prezzo" << "Costo";
        QTest::newRow("contained quantity") << "QtaContenuta" << "Quantità contenuta (Kg/Lt)";
    }
    void costoCheNonENumero()
    {
        QFETCH(QString, colonna);
        QFETCH(QString, didascalia);
        Cucina c;
        StatoRegistrato stato;
        const qint64 sale = c.prodotto({{"Descrizione", "Sale grosso"}, {"Prezzo", 2.0}});
        // as a spreadsheet import writes it, past the data layer's conversion
        QVERIFY(supporto::EseguiGrezzo(
            c.db(), QStringLiteral("UPDATE Prodotti SET %1 = 'abc' WHERE Id_Prodotto = %2").arg(colonna).arg(sale)));
        const qint64 id = c.ricetta({{"Descrizione", "Focaccia"}, {"Porzioni", 4}, {"CostoPorzione", 1.5}},
                                    {{c.farina, 0.5}, {sale, 0.02}}, {{"Id_Portata", "020"}});
        const QVariantList prima = Tutto(c, id);
        Ricette w;
        Clicca(w, R(id));
        QCOMPARE(c.boxes.size(), 1);
        const QString testo = c.boxes.first().testo;
        for (const QString& parte : {QStringLiteral("«Sale grosso»"), QString::number(sale),
                                     QStringLiteral("«%1»").arg(didascalia), QStringLiteral("«abc»")})
            QVERIFY2(testo.contains(parte), qPrintable(parte + QLatin1String(" not in ") + testo));
        QVERIFY2(!testo.contains(QStringLiteral("13")), qPrintable(testo));
        QCOMPARE(w.ListView1()->Item(1).SubItem(4), QStringLiteral("0,600"));
        QCOMPARE(w.ListView1()->Item(2).SubItem(4), QString());
        QCOMPARE(w.lblPnl(ricetta::CostoPorzione)->text(), QString());
        QVERIFY2((stato.messaggi + stato.stato).contains(QStringLiteral("«%1»").arg(didascalia)),
                 qPrintable(stato.messaggi + QLatin1Char('|') + stato.stato));
        // an edit, then Applica: refused in the same words, nothing stored
        Digita(w.txt1(0), QStringLiteral("Focaccia genovese"));
        c.azzera();
        QVERIFY(!w.SaveRicetta());
        QCOMPARE(c.boxes.size(), 1);
        QCOMPARE(c.boxes.first().testo, testo);
        QCOMPARE(Tutto(c, id), prima);
    }

    // A recipe of more distinct products than one statement binds: costed
    // on opening like one of a few, and saved with its cost.
    void moltiProdotti_data()
    {
        QTest::addColumn<int>("prodotti");
        QTest::newRow("1000") << 1000;
        QTest::newRow("2000") << 2000;
    }
    void moltiProdotti()
    {
        QFETCH(int, prodotti);
        Cucina c;
        // each product 1,00 a kilogram, 10 g of each: 0,01 a row
        const qint64 id = c.ricetta({{"Descrizione", "Buffet"}, {"Porzioni", 10}}, {}, {{"Id_Portata", "020"}});
        c.db().workspace().BeginTrans();
        for (int i = 1; i <= prodotti; ++i) {
            const qint64 p = c.prodotto({{"Descrizione", QStringLiteral("Spezia %1").arg(i)}, {"Prezzo", 1.0}});
            c.inserisci(QStringLiteral("Ingredienti"), {{QStringLiteral("Id_Ricetta"), id},
                                                        {QStringLiteral("Id_Prodotto"), p},
                                                        {QStringLiteral("Quantita"), 0.01},
                                                        {QStringLiteral("Posizione"), i}});
        }
        c.db().workspace().CommitTrans();
        Ricette w;
        Clicca(w, R(id));
        QVERIFY2(c.boxes.isEmpty(), qPrintable(c.testi().join(QLatin1Char('\n'))));
        QCOMPARE(w.Righe().conta(), prodotti);
        QCOMPARE(w.ListView1()->Item(prodotti).SubItem(4), QStringLiteral("0,010"));
        const double porzione = prodotti * 0.01 / 10;
        QCOMPARE(vb::CDbl(w.lblPnl(ricetta::CostoPorzione)->text()), porzione);
        QVERIFY(w.SaveRicetta());
        QVERIFY(c.boxes.isEmpty());
        QCOMPARE(c.valore("SELECT CostoPorzione FROM Ricette WHERE Id_Ricetta = ?", {id}).toDouble(), porzione);
    }

    void clickSuUnaRicetta()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        QCOMPARE(w.txt1(0)->text(), QStringLiteral("Alfa"));
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.alfa));
        QCOMPARE(w.ModalitaRicetta(), QStringLiteral("~UPD~"));
        // The figures are computed afresh from the rows: 500 g at 1,20 a kg.
        QCOMPARE(w.lblPnl(ricetta::CostoKg)->text(), QStringLiteral("1,20"));
        QCOMPARE(w.ListView1()->Count(), 1);
        QCOMPARE(w.lstCodici()->count(), 1);
        QCOMPARE(w.lstCodici()->item(0)->text(), QStringLiteral("I%1").arg(c.farina));
        QCOMPARE(w.ListView1()->Item(1).SubItem(1), QStringLiteral("500"));
        QVERIFY(!w.ModifichePendenti());
        QVERIFY(!w.ui().cmdAnnulla->isEnabled());
        QCOMPARE(w.TastoNuovoRic(), 2);
        QCOMPARE(w.TastiCopiaEliminaRic(), 3);
        QCOMPARE(w.TastoEsportaRic(), 7);
        QCOMPARE(w.NodoPortataCorrente().Key(), QStringLiteral("R000020"));
        QCOMPARE(w.NodoPortataCorrente().Image(), QStringLiteral("PortataSel"));
        QVERIFY(w.TmrIns()->isActive());
        // What the context menus read of the window.
        QVariant letto;
        QVERIFY(Finestre().chiama(&w, proc::IngredienteSelezionato, {}, &letto));
        QCOMPARE(letto.toString(), QString());
        w.ListView1()->setSelectedItem(w.ListView1()->Item(1));
        QVERIFY(Finestre().chiama(&w, proc::IngredienteSelezionato, {}, &letto));
        QCOMPARE(letto.toString(), QString::number(c.farina));
        QVERIFY(Finestre().chiama(&w, proc::FotoRicetta, {}, &letto));
        QVERIFY(letto.value<QPixmap>().isNull());
        // A course node empties the window and turns New on.
        Clicca(w, QStringLiteral("R000070"));
        QCOMPARE(w.ModalitaRicetta(), QString());
        QCOMPARE(w.TastoNuovoRic(), 1);
        QVERIFY(w.TreeView1()->Node(QStringLiteral("R000070")).Expanded());
        QVERIFY(c.boxes.isEmpty());
    }

    // A recipe without a classification row (older data, another
    // kitchen's package) is reached through the unclassified node and opens
    // like any other.
    void ricettaNonClassificata()
    {
        Cucina c;
        const qint64 orfana = c.inserisci(QStringLiteral("Ricette"), {{"Descrizione", "Orfana"}, {"Porzioni", 4}});
        Ricette w;
        const TreeNode nodo = w.TreeView1()->Node(albero_ricette::SenzaPortata);
        QVERIFY(nodo);
        QCOMPARE(nodo.Text(), QStringLiteral("(non classificati)"));
        QCOMPARE(w.TreeView1()->Node(R(orfana)).Parent().Key(), albero_ricette::SenzaPortata);
        Clicca(w, R(orfana));
        QCOMPARE(w.txt1(0)->text(), QStringLiteral("Orfana"));
        QCOMPARE(w.ModalitaRicetta(), QStringLiteral("~UPD~"));
        QVERIFY(c.boxes.isEmpty());
    }

    // Edits go into the recipe loaded, whatever node the tree held when the
    // mouse went down.
    void modificheNelRecordCaricato()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        Digita(w.txt1(0), QStringLiteral("Alfa nuova"));
        QVERIFY(w.ModifichePendenti());
        // The selection moves by keyboard to Beta, then the user clicks Gamma.
        w.TreeView1()->setSelectedItem(w.TreeView1()->Node(R(c.beta)));
        Clicca(w, R(c.gamma));
        QCOMPARE(c.nome(c.alfa), QStringLiteral("Alfa nuova"));
        QCOMPARE(c.nome(c.beta), QStringLiteral("Beta"));
        QCOMPARE(w.TreeView1()->Node(R(c.alfa)).Text(), QStringLiteral("Alfa nuova"));
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.gamma));
        QVERIFY(!w.ModifichePendenti());
        QVERIFY(c.boxes.isEmpty());
    }

    // A save refused by the check, or failing, keeps the user on the recipe
    // with the edits; the tree shows its node again.
    void salvataggioNonRiuscito_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("box");
        QTest::newRow("rifiutato: senza descrizione") << 0 << "" << TestoMessaggio(2);
        // refused by the caption beside the box, before anything is written
        QTest::newRow("rifiutato: temperatura illeggibile") << 7 << "fredda" << QStringLiteral("pnl1_21");
    }
    void salvataggioNonRiuscito()
    {
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QString, box);
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        Digita(w.txt1(campo), testo);
        Clicca(w, R(c.beta));
        QCOMPARE(c.boxes.size(), 1);
        if (box.startsWith(QLatin1String("pnl1_"))) {
            auto* didascalia = w.findChild<QLabel*>(box);
            QVERIFY(didascalia);
            QCOMPARE(c.boxes[0].testo, TestoMessaggio(957).arg(didascalia->text().trimmed()));
        } else {
            QVERIFY(c.boxes[0].testo.contains(box.isEmpty() ? TestoMessaggio(2) : box));
        }
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.alfa));
        QCOMPARE(w.txt1(campo)->text(), testo);
        QVERIFY(w.ModifichePendenti());
        QCOMPARE(w.TreeView1()->SelectedItem().Key(), R(c.alfa));
        QCOMPARE(c.nome(c.alfa), QStringLiteral("Alfa"));
        QVERIFY(c.valore("SELECT TempCons FROM Ricette WHERE Id_Ricetta = ?", {c.alfa}).isNull());
    }

    // Opening or closing a node never drops edits; without edits it loads
    // the node's (empty) tag.
    void apriChiudiNodi_data()
    {
        QTest::addColumn<bool>("modifiche");
        QTest::addColumn<bool>("espandi");
        QTest::newRow("apertura con modifiche") << true << true;
        QTest::newRow("chiusura con modifiche") << true << false;
        QTest::newRow("apertura senza modifiche") << false << true;
    }
    void apriChiudiNodi()
    {
        QFETCH(bool, modifiche);
        QFETCH(bool, espandi);
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        if (modifiche)
            Digita(w.txt1(0), QStringLiteral("Alfa in corso"));
        TreeNode pesce = w.TreeView1()->Node(QStringLiteral("R000070"));
        pesce.setExpanded(!espandi);
        pesce.setExpanded(espandi);
        if (modifiche) {
            QCOMPARE(w.RicettaSelezionata(), QString::number(c.alfa));
            QCOMPARE(w.txt1(0)->text(), QStringLiteral("Alfa in corso"));
            QVERIFY(w.ModifichePendenti());
        } else {
            QCOMPARE(w.ModalitaRicetta(), QString());
            QCOMPARE(w.RicettaSelezionata(), QStringLiteral("-1"));
        }
        QCOMPARE(c.nome(c.alfa), QStringLiteral("Alfa"));
    }

    // The tree built by the window's own code leaves the recipe in place.
    void costruzioneDelloAlberoDaCodice()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        Digita(w.txt1(0), QStringLiteral("Alfa in corso"));
        w.CaricaDati();
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.alfa));
        QCOMPARE(w.txt1(0)->text(), QStringLiteral("Alfa in corso"));
        QVERIFY(w.ModifichePendenti());
    }

    void chiusura_data()
    {
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<bool>("chiusa");
        QTest::addColumn<QString>("salvato");
        QTest::newRow("sì: salva e chiude") << QList<int>{vbYes} << "Alfa 2" << true << "Alfa 2";
        QTest::newRow("sì con salvataggio rifiutato: resta aperta") << QList<int>{vbYes, vbOK} << "" << false << "Alfa";
        QTest::newRow("no: chiude senza salvare") << QList<int>{vbNo} << "Alfa 2" << true << "Alfa";
        QTest::newRow("annulla: resta aperta") << QList<int>{vbCancel} << "Alfa 2" << false << "Alfa";
    }
    void chiusura()
    {
        QFETCH(QList<int>, risposte);
        QFETCH(QString, descrizione);
        Cucina c;
        auto* w = new Ricette;
        Clicca(*w, R(c.alfa));
        Digita(w->txt1(0), descrizione);
        c.risposte = risposte;
        const bool chiusa = w->close();
        QTEST(chiusa, "chiusa");
        QTEST(c.nome(c.alfa), "salvato");
        if (!chiusa) {
            QVERIFY(w->ModifichePendenti());
            QCOMPARE(w->txt1(0)->text(), descrizione);
        }
        delete w;
    }

    void chiusuraDuranteUscita()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        Digita(w.txt1(0), QStringLiteral("Alfa 2"));
        G().UscitaInCorso = true;
        QVERIFY(w.close());
        G().UscitaInCorso = false;
        QVERIFY(c.boxes.isEmpty());
    }

    void apriRicetta()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        Digita(w.txt1(0), QStringLiteral("Alfa 2"));
        // An id without a node: nothing happens.
        w.ApriRicetta(QStringLiteral("99999"));
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.alfa));
        QVERIFY(w.ModifichePendenti());
        // Through the registry, as the context menus do: edits stored first.
        QVERIFY(Finestre().chiama(QStringLiteral("Ricette"), proc::Apri, {QString::number(c.pesce)}));
        QCOMPARE(c.nome(c.alfa), QStringLiteral("Alfa 2"));
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.pesce));
        QCOMPARE(w.TreeView1()->SelectedItem().Key(), R(c.pesce));
        // A refused save keeps the recipe.
        Digita(w.txt1(0), QString());
        w.ApriRicetta(QString::number(c.beta));
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.pesce));
        QCOMPARE(c.boxes.size(), 1);
    }

    // New: a clean recipe, without the wine and the photo of the one before.
    void nuovaRicetta()
    {
        Cucina c;
        const qint64 vino = c.prodotto({{"Descrizione", "Barolo"}, {"Id_Tipo", "130"}});
        c.db().Execute(QStringLiteral("UPDATE Ricette SET VinoConsigliato = ? WHERE Id_Ricetta = ?"),
                       QVariantList{vino, c.alfa});
        c.inserisci("Fotografie", {{"Id_Ricetta", c.alfa}, {"PathFile", "/non/esiste/"}, {"NomeFile", "a.jpg"}});
        Ricette w;
        Clicca(w, R(c.alfa));
        QCOMPARE(w.ui().lblVino->text(), QString::number(vino));
        QCOMPARE(w.ui().lblFile->text(), QStringLiteral("a.jpg"));

        QVERIFY(Finestre().chiama(&w, proc::Nuovo));
        QCOMPARE(w.ModalitaRicetta(), QStringLiteral("~INS~"));
        QCOMPARE(w.txt1(1)->text(), QStringLiteral("Chef Prova"));
        QCOMPARE(w.txt1(14)->text(), QStringLiteral("30"));
        // no starting price beside a portion that costs nothing yet
        QCOMPARE(w.txt1(16)->text(), QString());
        QCOMPARE(w.ui().lblVino->text(), QString());
        QCOMPARE(w.ui().cboVino->currentText(), QString());
        QCOMPARE(w.ui().lblFile->text(), QString());
        QCOMPARE(w.ui().lblPath->text(), QString());
        QCOMPARE(w.ui().cboPortata->SelectedCode(), QStringLiteral("020"));
        QCOMPARE(w.ListView1()->Count(), 0);
        QVERIFY(!w.ModifichePendenti());
        QVERIFY(w.ui().cmdAnnulla->isEnabled());

        // Filled in and saved: its node under its course, selected, loaded.
        Compila(w, c, QStringLiteral("Delta"));
        QVERIFY(w.cmdApplica_Click());
        const qint64 id = c.valore("SELECT Max(Id_Ricetta) FROM Ricette").toLongLong();
        QCOMPARE(c.nome(id), QStringLiteral("Delta"));
        const TreeNode n = w.TreeView1()->Node(R(id));
        QCOMPARE(n.Parent().Key(), QStringLiteral("R000020"));
        QCOMPARE(w.TreeView1()->SelectedItem(), n);
        QCOMPARE(w.RicettaSelezionata(), QString::number(id));
        QCOMPARE(w.ModalitaRicetta(), QStringLiteral("~UPD~"));
        QCOMPARE(c.valore("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ?", {id}).toDouble(), 0.2);
        QVERIFY(c.valore("SELECT VinoConsigliato FROM Ricette WHERE Id_Ricetta = ?", {id}).isNull());
        QVERIFY(c.boxes.isEmpty());
    }

    // Started from the tree's root and saved: the recipe now shown has a
    // recipe's commands (Copy and Delete on, New off), as a click on its
    // node gives them.
    void nuovaDallaRadiceSalvata()
    {
        Cucina c;
        Ricette w;
        Clicca(w, QStringLiteral("Radice"));
        QCOMPARE(w.ModalitaRicetta(), QStringLiteral("~INS~"));
        QCOMPARE(w.TastiCopiaEliminaRic(), 4);
        Compila(w, c, QStringLiteral("Delta"));
        w.ui().cboPortata->setListIndex(CercaCodiceLista(w.ui().cboPortata, QStringLiteral("020")));
        QVERIFY(w.cmdApplica_Click());
        QCOMPARE(w.ModalitaRicetta(), QStringLiteral("~UPD~"));
        QCOMPARE(w.TastoNuovoRic(), 2);
        QCOMPARE(w.TastiCopiaEliminaRic(), 3);
        QCOMPARE(w.TastoEsportaRic(), 7);
    }

    void cambioPortata()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.beta));
        w.ui().cboPortata->setListIndex(CercaCodiceLista(w.ui().cboPortata, QStringLiteral("090")));
        QVERIFY(w.cmdApplica_Click());
        const TreeNode n = w.TreeView1()->Node(R(c.beta));
        QCOMPARE(n.Parent().Key(), QStringLiteral("R000090"));
        QCOMPARE(n.Parent().Parent().Key(), QStringLiteral("Radice"));
        QCOMPARE(w.TreeView1()->SelectedItem(), n);
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.beta));
    }

    void copia()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        const int nodi = w.TreeView1()->Count();
        G().ModalitaCopia = true;
        QVERIFY(Finestre().chiama(&w, proc::Copia));
        G().ModalitaCopia = false;
        QCOMPARE(w.TreeView1()->Count(), nodi + 1);
        const qint64 id = c.valore("SELECT Max(Id_Ricetta) FROM Ricette").toLongLong();
        QCOMPARE(c.nome(id), QStringLiteral("Copia di Alfa"));
        QVERIFY(w.TreeView1()->FindNode(R(id)));
        QCOMPARE(w.TreeView1()->SelectedItem().Key(), R(c.alfa));
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.alfa));
    }

    void elimina_data()
    {
        QTest::addColumn<QString>("quale");
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<bool>("eliminata");
        QTest::addColumn<QString>("poi");       // the recipe loaded afterwards: "alfa", "beta", "" none
        QTest::newRow("la seconda: si carica la prima") << "beta" << QList<int>{vbYes} << true << "alfa";
        QTest::newRow("la prima: resta la scelta dell'albero") << "alfa" << QList<int>{vbYes} << true << "?";
        QTest::newRow("risposta no") << "beta" << QList<int>{vbNo} << false << "beta";
        QTest::newRow("usata in un menu") << "menu" << QList<int>{} << false << "beta";
    }
    void elimina()
    {
        QFETCH(QString, quale);
        QFETCH(QList<int>, risposte);
        QFETCH(bool, eliminata);
        QFETCH(QString, poi);
        Cucina c;
        if (quale == QLatin1String("menu")) {
            const qint64 m = c.inserisci("Menu", {{"Descrizione", "Pranzo"}});
            c.inserisci("Menu_Ricette", {{"Id_Menu", m}, {"Tipo", "R"}, {"Id_Ricetta", c.beta}});
        }
        const qint64 id = quale == QLatin1String("alfa") ? c.alfa : c.beta;
        Ricette w;
        Clicca(w, R(id));
        c.risposte = risposte;
        QVERIFY(Finestre().chiama(&w, proc::Elimina));
        QCOMPARE(c.conta("SELECT Count(*) FROM Ricette WHERE Id_Ricetta = ?", {id}), eliminata ? 0 : 1);
        QCOMPARE(bool(w.TreeView1()->FindNode(R(id))), !eliminata);
        if (quale == QLatin1String("menu"))
            QVERIFY(c.boxCon(TestoMessaggio(29)));
        if (poi == QLatin1String("?")) {
            const TreeNode scelto = w.TreeView1()->SelectedItem();
            QCOMPARE(w.RicettaSelezionata(), scelto && !scelto.Tag().isEmpty() ? scelto.Tag() : QStringLiteral("-1"));
        } else {
            const qint64 atteso = poi == QLatin1String("alfa") ? c.alfa : c.beta;
            QCOMPARE(w.RicettaSelezionata(), QString::number(atteso));
            QCOMPARE(w.TreeView1()->SelectedItem().Key(), R(atteso));
        }
        QVERIFY(!w.ModifichePendenti());
    }

    // A recipe shows the figures its save stores: once saved from the window,
    // loading and saving it again changes no stored figure, also one with
    // more digits than its box takes for typing.
    void caricaESalvaDallaFinestra()
    {
        Cucina c;
        c.db().Execute(QStringLiteral("UPDATE Ricette SET PesoOttenuto = ?, CostoPorzione = ?, PrezzoV = ?, "
                                      "X100Sale = ?, DoruVaze = 28 WHERE Id_Ricetta = ?"),
                       QVariantList{987.654321987, 0.1 + 0.2, 12.345, 1.0 / 9.0, c.alfa});
        c.inserisci("Esecuzioni", {{"Id_Ricetta", c.alfa}, {"Testo", "Impastare."}, {"NoteM", ""}});
        // The classification as a save writes it (flags and kinds are no
        // figures: an unset one is stored as False or an empty text).
        c.db().Execute(QStringLiteral(
            "UPDATE Classificazioni SET Id_Difficolta = '2', Base = '', Localita = 'Alba', Gennaio = -1, "
            "Febbraio = 0, Marzo = 0, Aprile = 0, Maggio = 0, Giugno = 0, Luglio = 0, Agosto = 0, Settembre = 0, "
            "Ottobre = 0, Novembre = 0, Dicembre = 0, Territoriale = 0, Vegetariano = -1 WHERE Id_Ricetta = ?"),
            QVariantList{c.alfa});
        {
            Ricette w;
            Clicca(w, R(c.alfa));
            QVERIFY(w.SaveRicetta());
        }
        const QVariantList prima = Tutto(c, c.alfa);
        QCOMPARE(c.valore("SELECT PesoOttenuto FROM Ricette WHERE Id_Ricetta = ?", {c.alfa}).toDouble(),
                 987.654321987);
        Ricette w;
        Clicca(w, R(c.alfa));
        QCOMPARE(w.lblPnl(ricetta::QtaImpiegata)->text(), QStringLiteral("500"));
        QVERIFY(w.SaveRicetta());
        QCOMPARE(Tutto(c, c.alfa), prima);
        QVERIFY(c.boxes.isEmpty());
    }

    void ricettaBase()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.base));
        QCOMPARE(w.TreeView1()->SelectedItem().Parent().Key(), QStringLiteral("R000200RB000001"));
        QVERIFY(w.ui().frmBase->isEnabled());
        QVERIFY(w.optBase(1)->isChecked());
        QVERIFY(!w.Label3(0)->isHidden());
        QVERIFY(w.Label3(1)->isHidden());
        Digita(w.txt1(0), QStringLiteral("Fondo bruno"));
        QVERIFY(w.cmdApplica_Click());
        QCOMPARE(c.valore("SELECT Descrizione FROM Prodotti WHERE Id_Base = ?", {QString::number(c.base)}).toString(),
                 QStringLiteral("Fondo bruno"));
        // Another course: no kind left.
        w.ui().cboPortata->setListIndex(CercaCodiceLista(w.ui().cboPortata, QStringLiteral("020")));
        QVERIFY(!w.ui().frmBase->isEnabled());
        QVERIFY(!w.optBase(1)->isChecked() && !w.optBase(2)->isChecked());
    }

    void valoriNutrizionali()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        QVERIFY(w.optValori(0)->isChecked());
        QVERIFY(!w.lblPnl(0)->isHidden() && w.lbl100(0)->isHidden());
        w.optValori(1)->click();
        QVERIFY(w.lblPnl(0)->isHidden() && !w.lbl100(0)->isHidden());
        QVERIFY(w.ModifichePendenti());
        QVERIFY(w.cmdApplica_Click());
        QCOMPARE(c.conta("SELECT X100Flag FROM Ricette WHERE Id_Ricetta = ?", {c.alfa}), 1);
    }

    // A new filter stores pending edits first; a refused save keeps the
    // filter and the recipe.
    void filtro()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        Digita(w.txt1(0), QStringLiteral("Alfa 2"));
        widgets::CodedCombo* f = w.ui().Combo1;
        f->setListIndex(CercaCodiceLista(f, QStringLiteral("070")));
        QCOMPARE(c.nome(c.alfa), QStringLiteral("Alfa 2"));
        QVERIFY(!w.TreeView1()->FindNode(R(c.alfa)));
        QVERIFY(w.TreeView1()->FindNode(R(c.pesce)));

        Clicca(w, R(c.pesce));
        Digita(w.txt1(0), QString());
        f->setListIndex(0);
        QCOMPARE(f->ListIndex(), CercaCodiceLista(f, QStringLiteral("070")));
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.pesce));
        QVERIFY(!w.TreeView1()->FindNode(R(c.alfa)));
    }

    void annulla()
    {
        Cucina c;
        Ricette w;
        Clicca(w, R(c.alfa));
        Digita(w.txt1(0), QStringLiteral("Alfa 2"));
        w.ui().cmdAnnulla->click();
        QCOMPARE(w.txt1(0)->text(), QStringLiteral("Alfa"));
        QVERIFY(!w.ModifichePendenti());
        QCOMPARE(w.RicettaSelezionata(), QString::number(c.alfa));
    }
};

QTEST_MAIN(TestFinestraRicette)
#include "tst_finestraricette.moc"
