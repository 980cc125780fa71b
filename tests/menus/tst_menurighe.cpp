// The lines of the menu window offscreen: the pick list and its source,
// adding a line by double click, adding and removing groups and lines with
// the tree and the model kept in step, the line detail, the à la carte
// pricing boxes and the VAT notice.

#include "FinestraMenuProva.h"

#include "menus/Menu.h"
#include "menus/RigheCarta.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "support/Attese.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace menus;
using widgets::CodedCombo;
using widgets::CodedListBox;
using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

// Recipes of the course "030" (Primi): Risotto, its serving 3.00 à la carte
// (1.2 kg at 10 over 4 portions of 300 g), 1.50 at the banquet weight;
// Lasagne, 6.00 à la carte. Products of the type "060" (cheeses, offered
// with the course "140"): Olive 0.12 a portion, Acqua without a portion
// weight. A stored à la carte menu "Carta" with Risotto at 25 %, Lasagne at
// 30 % and Olive at 0 % with its own final price 2,00.
struct Banco : FinestraMenuProva {
    qint64 risotto = 0, lasagne = 0, olive = 0, acqua = 0, carta = 0;

    Banco()
    {
        G().SqlRicerca.clear();
        const QList<QPair<int, const char*>> testi = {
            {20, "Scegliere prima un gruppo."}, {21, "La riga è già nel menu."},
            {24, "Il gruppo contiene righe."}, {25, "Eliminarlo con le sue righe?"},
            {45, "Prezzi ricalcolati con la nuova IVA."}, {57, "Il prodotto non ha il peso della porzione:"},
            {58, "nel menu costerà 0."}};
        for (const auto& [n, t] : testi)
            G().TestiMessaggi[n] = QString::fromUtf8(t);
        a.inserisci(QStringLiteral("T_Portate"), {{"Id_Portata", "030"}, {"Descrizione", "Primi"}});
        a.inserisci(QStringLiteral("T_Portate"), {{"Id_Portata", "140"}, {"Descrizione", "Formaggi"}});
        a.inserisci(QStringLiteral("T_SottoTipoProdotto"),
                    {{"Id_Tipo", "060"}, {"Id_SottoTipo", "010"}, {"VisMenu", true}, {"PrezzoIntero", false}});
        const qint64 p10 = a.prodotto({{"Prezzo", 10}});
        risotto = a.ricetta({{"Descrizione", "Risotto"}, {"Porzioni", 4}, {"PesoPorzione", 300}, {"PesoBanchetto", 150}},
                            {{p10, 1.2}}, QStringLiteral("030"));
        lasagne = a.ricetta({{"Descrizione", "Lasagne"}, {"Porzioni", 2}, {"PesoPorzione", 300}}, {{p10, 1.2}},
                            QStringLiteral("030"));
        olive = a.prodotto({{"Id_Prodotto", 501}, {"Descrizione", "Olive"}, {"Id_Tipo", "060"}, {"Id_SottoTipo", "010"}, {"Prezzo", 8},
                            {"QtaContenuta", 2}, {"QtaPorzione", 30}});
        acqua = a.prodotto({{"Id_Prodotto", 502}, {"Descrizione", "Acqua"}, {"Id_Tipo", "060"}, {"Id_SottoTipo", "010"}, {"Prezzo", 1}});
        carta = a.inserisci(QStringLiteral("Menu"), {{"Descrizione", "Carta"}, {"Id_TipoMenu", "010"}, {"Coperti", 10},
                                                     {"GrammaturaUsata", "1"}, {"AliquotaIVA", 10}});
        a.inserisci(QStringLiteral("Menu_Gruppi"), {{"Id_Menu", carta}, {"Id_Gruppo", "G010"}, {"Titolo", "Aperitivi"},
                                                    {"Posizione", 1}});
        int p = 1;
        for (const auto& [id, tipo, perc, importo] :
             {std::tuple{risotto, "R", 25, 0.0}, std::tuple{lasagne, "R", 30, 0.0}, std::tuple{olive, "P", 0, 2.0}})
            a.inserisci(QStringLiteral("Menu_Ricette"),
                        {{"Id_Menu", carta}, {"Id_Gruppo", "G010"}, {"Id_Ricetta", id}, {"Tipo", tipo},
                         {"Descrizione", tipo == QLatin1String("R") ? "Ricetta" : "Olive"}, {"Porzioni_Coperti", 10},
                         {"GrammaturaUsata", "1"}, {"Perc", perc}, {"Importo", importo}, {"Posizione", ++p}});
        apriFinestra(true);
    }

    CodedListBox* lista() const { return c<CodedListBox>(QStringLiteral("lstRicette")); }
    QString etichetta(const char* nome) const { return c<QLabel>(QLatin1String(nome))->text(); }
    // Brings forward the tab page that holds `x`.
    void mostra(QWidget* x) const
    {
        auto* schede = c<QTabWidget>("SSTab1");
        for (int i = 0; i < schede->count(); ++i)
            if (schede->widget(i)->isAncestorOf(x))
                schede->setCurrentIndex(i);
        QVERIFY(x->isVisible());
    }

    // A new banquet menu of 10 covers, banquet grammage.
    void nuovo()
    {
        w->Nuovo();
        CodedCombo* tipo = c<CodedCombo>("cboMenu");
        tipo->setListIndex(CercaCodiceLista(tipo, QStringLiteral("020")));
        casella("txt1_0")->setText(QStringLiteral("Pranzo"));
        casella("txt1_1")->setText(QStringLiteral("10"));
        c<QRadioButton>("optGram_2")->click();
        QVERIFY(lista()->isEnabled());
    }
    void clicca(const QString& chiave)
    {
        const TreeNode n = composizione()->Node(chiave);
        composizione()->setSelectedItem(n);
        emit composizione()->NodeClick(n);
    }
    // The pick list's source by its code ("R030", "R140P060").
    void sorgente(const QString& codice)
    {
        CodedCombo* s = c<CodedCombo>("cboRicette");
        const int i = CercaCodiceLista(s, codice);
        QVERIFY2(i >= 0, qPrintable(codice));
        // Choosing the entry raises Click; choosing it again is a click too.
        if (s->ListIndex() == i)
            emit s->Click();
        else
            s->setListIndex(i);
    }
    // Double click on the pick-list entry whose text starts with `nome`.
    void doppioClic(const QString& nome)
    {
        CodedListBox* l = lista();
        for (int i = 0; i < l->ListCount(); ++i)
            if (l->List(i).startsWith(nome)) {
                l->setListIndex(i);
                emit l->DblClick();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no entry ") + nome));
    }
    QStringList voci() const
    {
        QStringList v;
        for (int i = 0; i < lista()->ListCount(); ++i)
            v << lista()->List(i).left(53).trimmed();
        return v;
    }
    // Tree, line records, lstCodici and lstGruppi agree.
    void inPasso() const
    {
        QStringList linee;
        const QStringList gruppi = chiaviGruppi();
        for (const TreeNode& n : composizione()->Nodes()) {
            if (n.Tag() == QLatin1String("G")) {
                QVERIFY2(!n.Parent(), qPrintable(n.Key()));
            } else {
                QCOMPARE(n.Tag(), QStringLiteral("R"));
                QVERIFY(n.Parent() && n.Parent().Tag() == QLatin1String("G"));
                linee << n.Key();
                QVERIFY2(w->modello.righe.Riga(n.Key()), qPrintable(n.Key()));
            }
        }
        QCOMPARE(w->modello.lstGruppi, gruppi);
        QStringList codici = w->modello.lstCodici;
        codici.sort();
        linee.sort();
        QCOMPARE(codici, linee);
        QCOMPARE(w->modello.righe.UBound(), int(linee.size()));
    }
    // Groups as the user sees them, top to bottom (the node collection keeps
    // the order of adding).
    QList<TreeNode> gruppiVisti() const
    {
        QList<TreeNode> g;
        for (TreeNode n = composizione()->Nodes().isEmpty() ? TreeNode() : composizione()->Nodes().first().Root().FirstSibling();
             n; n = n.Next())
            g << n;
        return g;
    }
    QStringList chiaviGruppi() const
    {
        QStringList k;
        for (const TreeNode& n : gruppiVisti())
            k << n.Key();
        return k;
    }
    QStringList titoliGruppi() const
    {
        QStringList t;
        for (const TreeNode& n : gruppiVisti())
            t << n.Text();
        return t;
    }
};

// The status panels, recorded while a test runs.
struct StatoRegistrato : InterfacciaStato {
    StatoRegistrato() : prima(G().PannelliStato) { G().PannelliStato = this; }
    ~StatoRegistrato() override { G().PannelliStato = prima; }
    void ImpostaMessaggi(const QString&) override {}
    void ImpostaStato(const QString& testo) override { stato = testo.trimmed(); }
    void AttivaTimerStato(bool) override {}
    void AttivaTimerOrologio(bool) override {}
    InterfacciaStato* prima;
    QString stato;
};

} // namespace

class TestMenuRighe : public QObject {
    Q_OBJECT
private slots:
    void listaDallaSorgente();
    void aggiuntaRiga();
    void gruppi();
    void rimozioni();
    void dettaglioRiga();
    void allaCarta();
    void rigaNuovaAllaCarta();
    void prezzoOltreIDecimali();
    void guasti();
    void guastoCalcoli();
    void statoDellaLista_data();
    void statoDellaLista();
};

void TestMenuRighe::listaDallaSorgente()
{
    Banco b;
    b.nuovo();
    // A course: its recipes, each once.
    b.sorgente(QStringLiteral("R030"));
    QCOMPARE(b.voci(), (QStringList{"Lasagne", "Risotto"}));
    QCOMPARE(TipoVoce(b.lista()->List(1)), QStringLiteral("R"));
    QCOMPARE(IdVoce(b.lista()->List(1)), QString::number(b.risotto));
    // A course that also brings a product type: its recipes, then the
    // products (there are no recipes of "140").
    b.sorgente(QStringLiteral("R140P060"));
    QCOMPARE(b.voci(), (QStringList{"Acqua", "Olive"}));
    QCOMPARE(b.lista()->List(1).left(65).simplified(), QStringLiteral("Olive 0,12"));
    // The search window and the refresh call it by name.
    // The search hands its filter values over bound to the statement's marks.
    G().SqlRicerca = QStringLiteral("SELECT Id_Ricetta, Descrizione, '' AS Base FROM Ricette WHERE Descrizione = ?");
    G().ParametriRicerca = {QStringLiteral("Risotto")};
    G().EntitaRicerca = QStringLiteral("R");
    Finestre().chiama(b.w.get(), proc::CaricaLista);
    QCOMPARE(b.voci(), (QStringList{"Risotto"}));
    QCOMPARE(b.box.conta(), 0);
    // A statement the archive refuses: told, with its place.
    G().ParametriRicerca.clear();
    Finestre().chiama(b.w.get(), proc::CaricaLista);
    QCOMPARE(b.box.conta(), 1);
    QVERIFY2(b.box.testo(0).contains(QStringLiteral("#713")), qPrintable(b.box.testo(0)));
    G().ParametriRicerca = {QStringLiteral("Risotto")};
    Finestre().chiama(b.w.get(), proc::CaricaLista);
    b.box.azzera();
    // The viewer's hook follows the pick list; a product is no recipe.
    b.lista()->setListIndex(0);
    emit b.lista()->Click();
    QCOMPARE(b.w->RicettaSelezionata, QString::number(b.risotto));
    b.sorgente(QStringLiteral("R140P060"));
    b.lista()->setListIndex(1);
    emit b.lista()->Click();
    QCOMPARE(b.w->RicettaSelezionata, QStringLiteral("-1"));
    // A new menu lists every recipe when the setting asks for it.
    G().Impostazioni.CaricaRicette = -1;
    b.w->Nuovo();
    QCOMPARE(b.voci(), (QStringList{"Lasagne", "Risotto"}));
    QCOMPARE(b.box.conta(), 0);
}

// Gives `prodotto` the id `id` (products and recipes number apart, so a
// product may share a recipe's id); the product already holding `id` moves
// to a free one first.
static void spostaProdotto(Banco& b, qint64& prodotto, qint64 id)
{
    if (prodotto == id)
        return;
    const qint64 libero =
        b.a.db().OpenRecordset(QStringLiteral("SELECT Max(Id_Prodotto) FROM Prodotti")).Fields(0).Value().toLongLong() + 1000;
    for (const auto& [da, a] : {std::pair{id, libero}, std::pair{prodotto, id}})
        b.a.db().Execute(QStringLiteral("UPDATE Prodotti SET Id_Prodotto = ? WHERE Id_Prodotto = ?"), QVariantList{a, da});
    prodotto = id;
}

void TestMenuRighe::aggiuntaRiga()
{
    Banco b;
    b.nuovo();
    // No group chosen yet: refused.
    b.sorgente(QStringLiteral("R030"));
    b.doppioClic(QStringLiteral("Risotto"));
    QCOMPARE(b.box.conta(), 1);
    QVERIFY(b.box.testo(0).contains(QStringLiteral("Scegliere prima un gruppo.")));
    QCOMPARE(b.w->modello.righe.UBound(), 0);

    b.clicca(QStringLiteral("G030"));
    b.sorgente(QStringLiteral("R030"));
    b.doppioClic(QStringLiteral("Risotto"));
    b.inPasso();
    const TreeNode n = b.composizione()->Node(QStringLiteral("R%1").arg(b.risotto));
    QVERIFY(n);
    QCOMPARE(n.Parent().Key(), QStringLiteral("G030"));
    QCOMPARE(n.Text(), QStringLiteral("Risotto"));
    const RigaMenu* r = b.w->modello.righe.Riga(QStringLiteral("R%1").arg(b.risotto));
    QCOMPARE(r->Porzioni, 10);       // the menu's covers
    QCOMPARE(r->Grammatura, 2);      // the menu's grammage
    QCOMPARE(r->Perc, 30.0);         // the settings' food cost
    QCOMPARE(r->Tipo, QStringLiteral("R"));
    QVERIFY(b.applica());
    QCOMPARE(b.casella("txtP")->text(), QStringLiteral("10"));
    QVERIFY(!b.casella("txtP")->isReadOnly());
    // 10 portions of the banquet serving of 1.50 for 10 covers.
    QCOMPARE(b.w->CostoCopertoCorrente, 1.5);

    // The same recipe again: refused, the model unchanged.
    const int prima = b.box.conta();
    b.doppioClic(QStringLiteral("Risotto"));
    QCOMPARE(b.box.conta(), prima + 1);
    QVERIFY(b.box.testo(prima).contains(QStringLiteral("La riga è già nel menu.")));
    b.inPasso();
    QCOMPARE(b.w->modello.righe.UBound(), 1);

    // A product that shares the recipe's number is a line of its own: it is
    // added beside the recipe, each line with its own figures.
    spostaProdotto(b, b.acqua, b.risotto + 1000);
    spostaProdotto(b, b.olive, b.risotto);
    b.sorgente(QStringLiteral("R140P060"));
    b.doppioClic(QStringLiteral("Olive"));
    QCOMPARE(b.box.conta(), prima + 1);
    b.inPasso();
    QCOMPARE(b.w->modello.righe.UBound(), 2);
    QCOMPARE(b.composizione()->Node(QStringLiteral("P%1").arg(b.risotto)).Text(), QStringLiteral("Olive"));
    QCOMPARE(b.w->GetInfo(QStringLiteral("P%1").arg(b.risotto), QStringLiteral("TIPO")), QStringLiteral("P"));
    QCOMPARE(b.w->GetInfo(QStringLiteral("R%1").arg(b.risotto), QStringLiteral("TIPO")), QStringLiteral("R"));
    // The product again: refused.
    b.doppioClic(QStringLiteral("Olive"));
    QCOMPARE(b.box.conta(), prima + 2);
    QCOMPARE(b.w->modello.righe.UBound(), 2);

    // A product without a portion weight: told, and added anyway, into the
    // group of the selected line.
    b.doppioClic(QStringLiteral("Acqua"));
    QVERIFY(b.box.testo(prima + 2).contains(QStringLiteral("Il prodotto non ha il peso della porzione:")));
    QVERIFY(b.box.testo(prima + 2).contains(QStringLiteral("Acqua")));
    const TreeNode acqua = b.composizione()->Node(QStringLiteral("P%1").arg(b.risotto + 1000));
    QVERIFY(acqua);
    QCOMPARE(acqua.Parent().Key(), QStringLiteral("G030"));
    QCOMPARE(b.w->GetInfo(QStringLiteral("P%1").arg(b.risotto + 1000), QStringLiteral("TIPO")), QStringLiteral("P"));
    b.inPasso();
    // Grammage options are for recipes only.
    QVERIFY(!b.c<QRadioButton>("optGramR_1")->isEnabled());
}

void TestMenuRighe::gruppi()
{
    Banco b;
    b.nuovo();
    QCOMPARE(b.titoliGruppi(), (QStringList{"Aperitivi", "Antipasti", "Primi"}));
    b.clicca(QStringLiteral("G020"));
    b.sorgente(QStringLiteral("R030"));
    b.doppioClic(QStringLiteral("Lasagne"));
    // With a line of the second group selected, the new group comes third.
    b.c<QPushButton>("cmdAggiungiG")->click();
    QCOMPARE(b.titoliGruppi(), (QStringList{"Aperitivi", "Antipasti", "Nuovo gruppo", "Primi"}));
    const TreeNode g = b.composizione()->SelectedItem();
    QCOMPARE(g.Text(), QStringLiteral("Nuovo gruppo"));
    b.inPasso();
    g.item()->setText(0, QStringLiteral("Intermezzo"));
    QVERIFY(b.w->cmdApplica_Click());
    const QString id = b.w->IdCaricato();
    QVERIFY(!id.isEmpty());
    b.w->GestioneInput(QString());
    b.w->ApriMenu(id);
    QCOMPARE(b.titoliGruppi(), (QStringList{"Aperitivi", "Antipasti", "Intermezzo", "Primi"}));
    b.inPasso();
    QCOMPARE(b.composizione()->Node(QStringLiteral("R%1").arg(b.lasagne)).Parent().Key(), QStringLiteral("G020"));

    // An empty tree takes the new group as its only one.
    b.box.risposte = {6, 6, 6, 6};
    for (int giri = 0; giri < 10 && b.composizione()->Count() > 0; ++giri) {
        b.composizione()->setSelectedItem(b.composizione()->Nodes().first());
        b.c<QPushButton>("cmdEliminaG")->click();
    }
    b.inPasso();
    b.c<QPushButton>("cmdAggiungiG")->click();
    QCOMPARE(b.titoliGruppi(), (QStringList{"Nuovo gruppo"}));
    QCOMPARE(b.w->modello.lstGruppi.size(), 1);
    b.inPasso();
}

void TestMenuRighe::rimozioni()
{
    Banco b;
    b.nuovo();
    b.clicca(QStringLiteral("G030"));
    b.sorgente(QStringLiteral("R030"));
    b.doppioClic(QStringLiteral("Lasagne"));
    b.doppioClic(QStringLiteral("Risotto"));
    const double dueLinee = b.w->CostoCopertoCorrente;
    QVERIFY(dueLinee > 1.5);
    // A later line removed: the line before it is selected.
    b.c<QPushButton>("cmdElimina")->click();
    b.inPasso();
    QCOMPARE(b.composizione()->SelectedItem().Key(), QStringLiteral("R%1").arg(b.lasagne));
    QVERIFY(!b.composizione()->FindNode(QStringLiteral("R%1").arg(b.risotto)));
    QVERIFY(b.w->CostoCopertoCorrente < dueLinee);

    // A group with lines asks first: No changes nothing.
    b.clicca(QStringLiteral("G030"));
    b.box.risposte = {7};
    b.c<QPushButton>("cmdEliminaG")->click();
    QVERIFY(b.box.testo(b.box.conta() - 1).contains(QStringLiteral("Il gruppo contiene righe.")));
    QVERIFY(b.composizione()->FindNode(QStringLiteral("G030")));
    QCOMPARE(b.w->modello.righe.UBound(), 1);
    b.inPasso();
    // Yes: the group and its lines go, and the menu is recosted.
    b.box.risposte = {6};
    b.c<QPushButton>("cmdEliminaG")->click();
    QVERIFY(!b.composizione()->FindNode(QStringLiteral("G030")));
    QCOMPARE(b.w->modello.righe.UBound(), 0);
    QCOMPARE(b.w->CostoCopertoCorrente, 0.0);
    b.inPasso();
}

void TestMenuRighe::dettaglioRiga()
{
    Banco b;
    // A banquet menu whose product line has the id of a recipe.
    spostaProdotto(b, b.olive, b.lasagne);
    const qint64 m = b.a.menuCompleto({{"Descrizione", "Cena"}, {"Id_TipoMenu", "020"}, {"Coperti", 10},
                                       {"GrammaturaUsata", "2"}, {"DoruVaze", 30}},
                                      {{"G010", "Aperitivi"}}, {{"G010", b.lasagne, "P", "Olive", 10}});
    b.w->CaricaDati();
    b.w->ApriMenu(QString::number(m));
    QCOMPARE(b.w->IdCaricato(), QString::number(m));
    b.clicca(QStringLiteral("P%1").arg(b.lasagne));
    // The product's own portion, never the recipe of the same id.
    QCOMPARE(b.etichetta("lblAlc_0"), QStringLiteral("0,12"));
    QCOMPARE(b.w->RicettaSelezionata, QStringLiteral("-1"));
    QVERIFY(!b.c<QRadioButton>("optGramR_1")->isEnabled());
    QVERIFY(!b.applica());
    // Portions typed and left: stored into the line, the menu recosted.
    QLineEdit* p = b.casella("txtP");
    p->setFocus();
    p->selectAll();
    QTest::keyClicks(p, QStringLiteral("20"));
    b.casella("txt1_0")->setFocus();
    QCOMPARE(b.w->modello.righe.Riga(QStringLiteral("P%1").arg(b.lasagne))->Porzioni, 20);
    QCOMPARE(b.w->CostoCopertoCorrente, 0.24);
    QVERIFY(b.applica());
    p->setFocus();
    p->selectAll();
    QTest::keyClick(p, Qt::Key_Backspace);
    b.casella("txt1_0")->setFocus();
    QCOMPARE(p->text(), QStringLiteral("1"));
    // A group empties and locks the panel.
    b.clicca(QStringLiteral("G010"));
    QVERIFY(p->text().isEmpty() && p->isReadOnly());
    QVERIFY(b.etichetta("lblAlc_0").isEmpty());
}

void TestMenuRighe::allaCarta()
{
    Banco b;
    b.w->ApriMenu(QString::number(b.carta));
    QVERIFY(b.casella("txtPrezzoVCop")->isReadOnly());
    b.clicca(QStringLiteral("R%1").arg(b.risotto));
    // 3.00 at 25 %: 12.00, with VAT 13.20.
    QCOMPARE(b.etichetta("lblAlc_0"), QStringLiteral("3,00"));
    QCOMPARE(b.etichetta("lblAlc_1"), QStringLiteral("12,00"));
    QCOMPARE(b.casella("txtFinale")->text(), QStringLiteral("13,20"));
    QCOMPARE(b.etichetta("lblAlc_3"), QStringLiteral("10,20"));
    QCOMPARE(b.etichetta("lblAlc_2"), QStringLiteral("26,40"));
    QCOMPARE(b.w->RicettaSelezionata, QString::number(b.risotto));
    // The percentage typed again as it was: the menu's average of every
    // line, Olive's 0 % too, (25 + 30 + 0) / 3.
    QLineEdit* perc = b.casella("txtPerc");
    perc->setFocus();
    perc->selectAll();
    QTest::keyClicks(perc, QStringLiteral("25"));
    b.casella("txtCp")->setFocus();
    QCOMPARE(b.casella("txtDoruVaze")->text(), QStringLiteral("18,33"));
    // The percentage typed: the prices follow; left: the menu's average.
    perc->setFocus();
    perc->selectAll();
    QTest::keyClicks(perc, QStringLiteral("20"));
    QCOMPARE(b.casella("txtFinale")->text(), QStringLiteral("16,50"));
    b.casella("txtCp")->setFocus();
    QCOMPARE(b.w->modello.righe.Riga(QStringLiteral("R%1").arg(b.risotto))->Perc, 20.0);
    QCOMPARE(b.casella("txtDoruVaze")->text(), QStringLiteral("16,67"));     // (20 + 30 + 0) / 3
    QCOMPARE(b.w->modello.righe.Riga(QStringLiteral("P%1").arg(b.olive))->Finale, 2.0);
    // A final price typed goes back to the percentage: 11,00 with VAT 10 of
    // a 3.00 serving is 30 %.
    QLineEdit* fin = b.casella("txtFinale");
    fin->setFocus();
    fin->selectAll();
    QTest::keyClicks(fin, QStringLiteral("11.00"));
    QCOMPARE(fin->text(), QStringLiteral("11,00"));
    QCOMPARE(perc->text(), vb::Format(30, QStringLiteral("##0.#0")));
    b.casella("txtCp")->setFocus();
    QCOMPARE(b.casella("txtDoruVaze")->text(), QStringLiteral("20"));        // (30 + 30 + 0) / 3
    // A key in the emptied price boxes leaves the average alone.
    const QString media = b.casella("txtDoruVaze")->text();
    QLineEdit* pv = b.casella("txtPrezzoVCop");
    emit pv->textEdited(QString());
    QCOMPARE(b.casella("txtDoruVaze")->text(), media);
    // The VAT of an à la carte menu changed: told once on leaving, in the
    // status line, where it takes none of the keys typed into the next box.
    StatoRegistrato pannelli;
    QLineEdit* iva = b.casella("txtIva");
    b.mostra(iva);
    iva->setFocus();
    iva->selectAll();
    QCOMPARE(QApplication::focusWidget(), iva);
    QTest::keyClicks(iva, QStringLiteral("22"));
    const int prima = b.box.conta();
    QCOMPARE(pannelli.stato, QString());
    QLineEdit* altra = b.casella("txtDoruVaze");
    altra->setFocus();
    QCOMPARE(pannelli.stato, QStringLiteral("Prezzi ricalcolati con la nuova IVA."));
    QVERIFY(supporto::GiroCompiuto());
    QCOMPARE(QApplication::focusWidget(), altra);
    pannelli.stato.clear();
    iva->setFocus();
    altra->setFocus();
    QVERIFY(supporto::GiroCompiuto());
    QCOMPARE(pannelli.stato, QString());
    QCOMPARE(b.box.conta(), prima);
}

// A dish added to an à la carte menu takes the price its panel shows at
// once: 6.00 at the default 30 % is 20.00, 22.00 with VAT.
void TestMenuRighe::rigaNuovaAllaCarta()
{
    Banco b;
    b.w->ApriMenu(QString::number(b.carta));
    b.clicca(QStringLiteral("R%1").arg(b.lasagne));
    b.c<QPushButton>(QStringLiteral("cmdElimina"))->click();
    QVERIFY(!b.w->modello.righe.Riga(QStringLiteral("R%1").arg(b.lasagne)));
    b.clicca(QStringLiteral("G010"));
    b.sorgente(QStringLiteral("R030"));
    b.doppioClic(QStringLiteral("Lasagne"));
    const RigaMenu* r = b.w->modello.righe.Riga(QStringLiteral("R%1").arg(b.lasagne));
    QVERIFY(r);
    QCOMPARE(b.casella("txtFinale")->text(), QStringLiteral("22,00"));
    QCOMPARE(r->Perc, 30.0);
    QCOMPARE(r->Finale, 22.0);
}

// A line's final price takes the decimals of the base currency: a third
// one is refused in words, never rounded away, and the line stores and
// prices what the box shows; 0,00 is no price.
void TestMenuRighe::prezzoOltreIDecimali()
{
    Banco b;
    b.w->ApriMenu(QString::number(b.carta));
    b.clicca(QStringLiteral("R%1").arg(b.risotto));
    QLineEdit* fin = b.casella("txtFinale");
    fin->setFocus();
    fin->selectAll();
    const QString prima = fin->text();
    QTest::keyClicks(fin, QStringLiteral("16,504"));
    // the third decimal is refused in words, not rounded away
    QTRY_COMPARE(b.box.conta(), 1);
    // the refusal answered: the box takes keys again once the loop has turned
    QVERIFY(supporto::Assestato());
    // the box as it was before the entry, its figure selected: the next
    // keys replace it
    QCOMPARE(fin->text(), prima);
    QCOMPARE(fin->selectedText(), prima);
    QTest::keyClicks(fin, QStringLiteral("16,50"));
    b.casella("txtCp")->setFocus();
    const RigaMenu* r = b.w->modello.righe.Riga(QStringLiteral("R%1").arg(b.risotto));
    QVERIFY(r);
    QCOMPARE(fin->text(), QStringLiteral("16,50"));
    QCOMPARE(r->Finale, 16.5);
    // 16,50 with VAT 10 of a 3.00 serving: 20 %
    QCOMPARE(r->Perc, 20.0);
    QCOMPARE(b.casella("txtPerc")->text(), vb::Format(20, QStringLiteral("##0.#0")));

    fin->setFocus();
    fin->selectAll();
    QTest::keyClicks(fin, QStringLiteral("0,00"));
    b.casella("txtCp")->setFocus();
    r = b.w->modello.righe.Riga(QStringLiteral("R%1").arg(b.risotto));
    QVERIFY(r);
    // 0,00 is no price, so no food cost, and the line sells at cost, 3,30
    // with its VAT, as a line at 0 % does
    QCOMPARE(r->Perc, 0.0);
    QCOMPARE(r->Finale, 3.3);
    QCOMPARE(fin->text(), QStringLiteral("3,30"));
    QCOMPARE(b.casella("txtPerc")->text(), vb::Format(0, QStringLiteral("##0.#0")));
}

void TestMenuRighe::guasti()
{
    Banco b;
    b.nuovo();
    // The pick list's source fails: the error box with its place, the
    // window goes on.
    b.a.db().Execute(QStringLiteral("DROP TABLE Ingredienti"));
    b.sorgente(QStringLiteral("R030"));
    QCOMPARE(b.box.conta(), 1);
    QVERIFY2(b.box.testo(0).contains(QStringLiteral("#710")), qPrintable(b.box.testo(0)));
    QCOMPARE(b.lista()->ListCount(), 0);
    QVERIFY(b.w->isEnabled());
}

void TestMenuRighe::guastoCalcoli()
{
    Banco b;
    b.nuovo();
    b.clicca(QStringLiteral("G030"));
    b.sorgente(QStringLiteral("R140P060"));
    // The archive loses its products once the list is shown: the line is
    // added all the same, the costing failure told once, with its place.
    b.lista()->setFocus();          // where a double click leaves it
    b.a.db().Execute(QStringLiteral("ALTER TABLE Prodotti RENAME TO Altrove"));
    b.doppioClic(QStringLiteral("Olive"));
    QCOMPARE(b.box.conta(), 1);
    QVERIFY2(b.box.testo(0).contains(QStringLiteral("#714")), qPrintable(b.box.testo(0)));
    QVERIFY(b.composizione()->FindNode(QStringLiteral("P%1").arg(b.olive)));
    b.inPasso();
    QVERIFY(b.applica());
}

void TestMenuRighe::statoDellaLista_data()
{
    QTest::addColumn<QString>("sorgente");
    QTest::addColumn<QStringList>("voci");
    QTest::addColumn<QString>("stato");
    QTest::newRow("a course's recipes") << "R030" << QStringList{"Lasagne", "Risotto"} << "Ricette trovate: 2";
    // A course that brings a product type none of whose products exists.
    QTest::newRow("recipes, and no product of the type") << "R150P110" << QStringList{"Crostata", "Tiramisu"}
                                                        << "Ricette trovate: 2";
    QTest::newRow("recipes and products") << "R140P060" << QStringList{"Tagliere", "Acqua", "Olive"}
                                          << "Ricette trovate: 1; Prodotti trovati: 2";
    QTest::newRow("nothing at all") << "R160P100" << QStringList{}
                                    << "Nessuna ricetta trovata; Nessun prodotto trovato";
}

// What the status line says of the pick list is what the list holds: a
// course bringing recipes and products tells both counts, never "no
// product" over listed recipes; and the refresh after a save elsewhere (the
// settings, a product) reads the list again without telling a count the
// user did not ask for.
void TestMenuRighe::statoDellaLista()
{
    QFETCH(QString, sorgente);
    QFETCH(QStringList, voci);
    QFETCH(QString, stato);
    Banco b;
    for (const auto& [codice, nome] : {std::pair{"150", "Dolci"}, std::pair{"160", "Frutta"}})
        b.a.inserisci(QStringLiteral("T_Portate"), {{"Id_Portata", codice}, {"Descrizione", nome}});
    const qint64 p10 = b.a.prodotto({{"Prezzo", 10}});
    b.a.ricetta({{"Descrizione", "Crostata"}, {"Porzioni", 4}, {"PesoPorzione", 100}}, {{p10, 0.4}}, QStringLiteral("150"));
    b.a.ricetta({{"Descrizione", "Tiramisu"}, {"Porzioni", 4}, {"PesoPorzione", 100}}, {{p10, 0.4}}, QStringLiteral("150"));
    b.a.ricetta({{"Descrizione", "Tagliere"}, {"Porzioni", 4}, {"PesoPorzione", 100}}, {{p10, 0.4}}, QStringLiteral("140"));
    b.apriFinestra(true);   // the course list read again
    b.nuovo();
    StatoRegistrato pannelli;
    b.sorgente(sorgente);
    QCOMPARE(b.voci(), voci);
    QCOMPARE(pannelli.stato, stato);

    // Another source afterwards says its own count only.
    b.sorgente(QStringLiteral("R030"));
    QCOMPARE(pannelli.stato, QStringLiteral("Ricette trovate: 2"));

    pannelli.stato = QStringLiteral("altro");
    AggiornaFinestre(QString(), false);
    QCOMPARE(b.voci(), (QStringList{"Lasagne", "Risotto"}));
    QCOMPARE(pannelli.stato, QStringLiteral("altro"));
}

QTEST_MAIN(TestMenuRighe)
#include "tst_menurighe.moc"
