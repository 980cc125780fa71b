// Figures a product card refuses, left in the archive by another tool, as a
// cook meets them after the program's own start: butter whose purchase unit
// holds nothing (a contents of 0) in a shortcrust pastry, and eggs bought in
// boxes of 0,36 kg whose weight of one egg is 0. The shopping list
// (Operazioni > Spesa Menu) and the issue list (Magazzino > Carico /
// Scarico, "Crea lista da menu") never price the butter at nothing: both
// stop naming it, with nothing listed and nothing to print or hand over.
// The eggs are never bought by a count the boxes do not hold (six boxes
// where one will do): the list names them as lacking the weight of one, and
// their row shows no quantity and no cost. And paper cups of the type that
// needs no weight, left with a weight of 0 whose box the card keeps locked:
// the card's next save takes the 0 away, storing none.

#include "platform/widgets/KeyedList.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

namespace {

using supporto::Cornice;
using supporto::Inserisci;

const QString kBurro = QStringLiteral("Burro di centrifuga");
const QString kUova = QStringLiteral("Uova fresche");
const QString kFrolla = QStringLiteral("Pranzo della crostata");
const QString kColazione = QStringLiteral("Colazione con la frittata");
const QString kPirottini = QStringLiteral("Pirottini di carta");

QVariant Letto(const QString& sql)
{
    return supporto::ValoreRiga(G().DB, sql);
}

qint64 Prodotto(const QString& nome, const char* unita, const char* acquisto, double prezzo,
                const QVariant& contenuta, const QVariant& riferimento, const char* tipo = "060")
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                               "Id_UnitaMisuraAcq, Prezzo, CostoLordo, QtaContenuta, PesoRiferimento) "
                                               "VALUES (?, ?, '010', ?, ?, ?, ?, ?, ?)"),
                                {nome, QLatin1String(tipo), QLatin1String(unita), QLatin1String(acquisto), prezzo,
                                 prezzo, contenuta, riferimento});
    Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza) VALUES (?, 1000)"), {id});
    return id;
}

qint64 Ricetta(const QString& nome, int porzioni, const QList<QPair<qint64, double>>& righe)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, ?)"),
                                {nome, porzioni});
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                             "VALUES (?, '160', '010', '010')"),
              {id});
    supporto::InserisciIngredienti(id, righe);
    return id;
}

// An à la carte menu of `coperti` covers serving the recipe once a cover.
void Menu(const QString& nome, int coperti, qint64 ricetta, const QString& descrizione)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                                               "VALUES (?, '020', ?, '1')"),
                                {nome, coperti});
    Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                             "Porzioni_Coperti, GrammaturaUsata, Posizione) VALUES (?, 'G010', ?, ?, 'R', ?, '1', 1)"),
              {id, ricetta, descrizione, coperti});
}

// Flour and butter for a tart of 10 portions; eggs (a box of six, 7,50)
// for an omelette of 2 eggs; a menu of 10 covers for each.
struct Cucina {
    qint64 pirottini = 0;
    Cucina()
    {
        pirottini = Prodotto(kPirottini, "040", "040", 0.03, QVariant(), 0, "140");
        const qint64 farina = Prodotto(QStringLiteral("Farina 00"), "010", "010", 0.9, QVariant(), QVariant());
        const qint64 burro = Prodotto(kBurro, "010", "010", 9.0, 0, QVariant());
        const qint64 uova = Prodotto(kUova, "040", "090", 7.5, 0.36, 0);
        const qint64 crostata = Ricetta(QStringLiteral("Crostata di frolla"), 10, {{farina, 0.5}, {burro, 0.25}});
        const qint64 frittata = Ricetta(QStringLiteral("Frittata"), 10, {{uova, 2}});
        Menu(kFrolla, 10, crostata, QStringLiteral("Crostata di frolla"));
        Menu(kColazione, 10, frittata, QStringLiteral("Frittata"));
    }
};

// A list's rows as shown: product, quantity and cost.
QStringList Righe(QWidget* w)
{
    QStringList righe;
    auto* l = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    for (int i = 1; l && i <= l->Count(); ++i)
        righe << l->Item(i).SubItem(1) + QLatin1Char('|') + l->Item(i).SubItem(2) + QLatin1Char('|')
                     + l->Item(i).SubItem(4);
    return righe;
}

// The butter named in words, no code; the list empty.
void BurroNominato(const QStringList& boxes, QWidget* lista, const char* tabella)
{
    QCOMPARE(boxes, QStringList{TestoMessaggio(1074).arg(kBurro)});
    QVERIFY(Righe(lista).isEmpty());
    QCOMPARE(Letto(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(tabella))).toInt(), 0);
}

} // namespace

class TestListeCifreRifiutate : public QObject {
    Q_OBJECT
private slots:
    void dalleListe_data() { supporto::InOgniLingua(); }
    void dalleListe();
    void pesoZeroSullaScheda();
};

void TestListeCifreRifiutate::dalleListe()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Wizard=0")}), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;

    // Operazioni > Spesa Menu.
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_02"));
    QVERIFY(sw && sw->widget());
    QPointer<QWidget> spesa = sw->widget();
    QAction* stampa = c.m->Voce(QStringLiteral("Menu_03_09"));
    QVERIFY(stampa);

    BurroNominato(supporto::ScegliDalAlbero(c, spesa, kFrolla), spesa, "x rptSpesamenu");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!stampa->isEnabled());

    // 20 eggs: without the weight of one, no count of boxes.
    const QStringList uova = supporto::ScegliDalAlbero(c, spesa, kColazione);
    QCOMPARE(uova.size(), 1);
    QCOMPARE(uova.first(), TestoMessaggio(1192).arg(kUova));
    QTRY_COMPARE_WITH_TIMEOUT(Righe(spesa), QStringList{kUova + QStringLiteral("||") + TestoMessaggio(1190)},
                              supporto::Attesa());
    QVERIFY(Letto(QStringLiteral("SELECT QuantitaAcq FROM [x rptSpesamenu]")).isNull());
    QVERIFY(Letto(QStringLiteral("SELECT Costo FROM [x rptSpesamenu]")).isNull());
    supporto::ChiudiFinestra(spesa);

    // Magazzino > Carico / Scarico, a new issue, "Crea lista da menu": the
    // butter counted in grams is never priced at 0 either.
    QPointer<QWidget> documento, scarico;
    supporto::ListaDaMenu(c, documento, scarico);
    if (QTest::currentTestFailed())
        return;
    auto* crea = scarico->findChild<QAbstractButton*>(QStringLiteral("cmdCreaLista"));
    QVERIFY(crea);

    BurroNominato(supporto::ScegliDalAlbero(c, scarico, kFrolla), scarico, "x rptScaricoMenu");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!crea->isEnabled());

    // The issue list counts what it issues in the unit it is bought in:
    // the eggs are named there too, never six boxes.
    const QStringList scatole = supporto::ScegliDalAlbero(c, scarico, kColazione);
    QCOMPARE(scatole.size(), 1);
    QCOMPARE(scatole.first(), TestoMessaggio(1192).arg(kUova));
    QTRY_COMPARE_WITH_TIMEOUT(Righe(scarico), QStringList{kUova + QStringLiteral("||") + TestoMessaggio(1190)},
                              supporto::Attesa());
    QVERIFY(Letto(QStringLiteral("SELECT QuantitaAcq FROM [x rptScaricoMenu]")).isNull());
}

void TestListeCifreRifiutate::pesoZeroSullaScheda()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;
    const QString peso = QStringLiteral("SELECT ifnull(PesoRiferimento, 'vuoto') FROM Prodotti WHERE Id_Prodotto = %1")
                             .arg(k.pirottini);
    QCOMPARE(Letto(peso).toDouble(), 0.0);
    QWidget* prodotti = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_01"), kPirottini);
    QVERIFY(prodotti);
    QCOMPARE(supporto::Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_0"))->text(), kPirottini);
    supporto::Digita(supporto::Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_22")), QStringLiteral("0,04"));
    supporto::Digita(supporto::Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_23")), QStringLiteral("0"));
    supporto::SalvataInSilenzio(c, prodotti);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = %1").arg(k.pirottini)).toDouble(),
             0.04);
    QCOMPARE(Letto(peso).toString(), QStringLiteral("vuoto"));
}

QTEST_MAIN(TestListeCifreRifiutate)
#include "tst_listecifrerifiutate.moc"
