// The menu window offscreen: the tree by type and its filter, loading a menu
// into the card, where pending edits go when the user leaves a menu (another
// node, a type opened, the filter, opening by id, New, closing), the save's
// tree update, copy and delete with their neighbours, the menus that cannot
// be shown whole, the banquet figures shown, the type switch, the covers
// carried into the lines, the key filters and the in-place rename.

#include "FinestraMenuProva.h"
#include "services/Colori.h"

#include "menus/Menu.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"
#include "services/AlberoDettaglio.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace menus;
using widgets::CodedCombo;
using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

// Three stored menus: "Cena" and "Pranzo" of type 020, "Nozze" of 030. Cena
// has 20 covers and 60 portions of a recipe whose serving costs 3.00 (9.00 a
// cover), and an olive line; Nozze is empty.
struct Banco : FinestraMenuProva {
    qint64 ricetta = 0, olive = 0, cena = 0, pranzo = 0, nozze = 0;

    explicit Banco(bool mostra = false)
    {
        G().Impostazioni.DivisaAttuale = QStringLiteral("Euro");
        G().Impostazioni.DivisaControvalore = QStringLiteral("DOLLARO");
        const qint64 p10 = a.prodotto({{"Prezzo", 10}});
        ricetta = a.ricetta({{"Descrizione", "Risotto"}, {"Porzioni", 4}, {"PesoPorzione", 300}, {"KiloCalorie", 500}},
                            {{p10, 1.2}});
        olive = a.prodotto({{"Descrizione", "Olive"}, {"Prezzo", 8}, {"QtaContenuta", 2}, {"QtaPorzione", 30}});
        cena = a.menuCompleto({{"Descrizione", "Cena"}, {"Id_TipoMenu", "020"}, {"Coperti", 20}, {"GrammaturaUsata", "2"},
                               {"DoruVaze", 30}, {"AliquotaIVA", 10}},
                              {{"G010", "Aperitivi"}, {"G030", "Primi"}},
                              {{"G030", ricetta, "R", "Risotto", 60}, {"G010", olive, "P", "Olive", 20}});
        pranzo = a.menuCompleto({{"Descrizione", "Pranzo"}, {"Id_TipoMenu", "020"}, {"Coperti", 10},
                                 {"GrammaturaUsata", "2"}, {"DoruVaze", 25}},
                                {{"G010", "Aperitivi"}}, {});
        nozze = a.menuCompleto({{"Descrizione", "Nozze"}, {"Id_TipoMenu", "030"}, {"Coperti", 100},
                                {"GrammaturaUsata", "1"}},
                               {{"G010", "Aperitivi"}}, {});
        apriFinestra(mostra);
    }

    KeyedTree* albero() const { return c<KeyedTree>(QStringLiteral("TreeView1")); }
    QLineEdit* txt(int i) const { return c<QLineEdit>(QStringLiteral("txt1_%1").arg(i)); }
    QString pnl2(int i) const { return c<QLabel>(QStringLiteral("pnl2_%1").arg(i))->text(); }
    QString menuKey(qint64 id) const { return QStringLiteral("M%1").arg(id); }
    QString selezionato() const
    {
        const TreeNode n = albero()->SelectedItem();
        return n ? n.Key() : QString();
    }

    // What a mouse click does: the tree selects, then raises NodeClick.
    void clicca(const QString& chiave)
    {
        const TreeNode n = albero()->Node(chiave);
        albero()->setSelectedItem(n);
        emit albero()->NodeClick(n);
    }
    void apri(qint64 id) { clicca(menuKey(id)); }
    QString valore(const char* colonna, qint64 id) { return a.valore("Menu", QLatin1String(colonna), id).toString(); }
};

QStringList figli(const TreeNode& n)
{
    QStringList k;
    for (TreeNode f = n.Child(); f; f = f.Next())
        k << f.Text();
    return k;
}

} // namespace

class TestMenu : public QObject {
    Q_OBJECT
private slots:
    void albero();
    void filtro();
    void caricaMenu();
    void menuEliminatoAltrove();
    void nuovoDallaRadice();
    void clicSalvaIlMenuMostrato();
    void salvataggioRifiutatoResta();
    void espansioneNonPerdeModifiche();
    void filtroConModifiche();
    void apriMenuPerId();
    void chiusura_data();
    void chiusura();
    void cambioTipo();
    void copia();
    void elimina_data();
    void elimina();
    void eliminaSoloMenuMostrato();
    void righeNonMostrabili();
    void prezzoRifiutatoPerNome_data();
    void prezzoRifiutatoPerNome();
    void figure();
    void tipoAllaCarta();
    void nascondiImporti();
    void copertiNelleRighe();
    void filtriTasti();
    void copertiOltreIlConto();
    void prezziScrittiInteri();
    void rinominaInPosto();
    void procedure();
};

void TestMenu::albero()
{
    Banco b;
    const TreeNode radice = b.albero()->Node(QStringLiteral("Radice"));
    QCOMPARE(radice.Text(), QStringLiteral("Nuovo Menu"));
    QVERIFY(radice.Expanded());
    QCOMPARE(figli(radice), (QStringList{"Banchetto", "Matrimonio"}));
    QCOMPARE(figli(b.albero()->Node(QStringLiteral("M000020"))), (QStringList{"Cena", "Pranzo"}));
    QCOMPARE(b.albero()->Node(b.menuKey(b.cena)).Tag(), QString::number(b.cena));
    // Types without menus have no node; the card starts empty and locked.
    QVERIFY(!b.albero()->Exists(QStringLiteral("M000010")));
    QVERIFY(!b.c<QWidget>(QStringLiteral("pnlPrincipale"))->isEnabled());
    QVERIFY(b.txt(0)->isReadOnly());
    QCOMPARE(b.w->MenuSelezionato(), (QStringList{"-1", ""}));

    // A menu without a type (imported or older data) stands under a node
    // of its own after the types, reached and opened like any other.
    const qint64 senza = b.a.menuCompleto({{"Descrizione", "Senza tipo"}, {"Id_TipoMenu", QVariant()}, {"Coperti", 5}},
                                          {{"G010", "Aperitivi"}}, {});
    b.w->CaricaDati();
    QCOMPARE(figli(b.albero()->Node(QStringLiteral("Radice"))),
             (QStringList{"Banchetto", "Matrimonio", "(non classificati)"}));
    QCOMPARE(figli(b.albero()->Node(QStringLiteral("M000020"))), (QStringList{"Cena", "Pranzo"}));
    QCOMPARE(figli(b.albero()->Node(ChiaveSenzaTipo)), QStringList{"Senza tipo"});
    b.apri(senza);
    QCOMPARE(b.w->ModoEdit, QStringLiteral("~UPD~"));
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Senza tipo"));
    QCOMPARE(b.box.conta(), 0);
}

void TestMenu::filtro()
{
    Banco b;
    auto* filtro = b.c<CodedCombo>(QStringLiteral("Combo1"));
    QCOMPARE(filtro->Code(0), QStringLiteral("*"));
    filtro->setListIndex(CercaCodiceLista(filtro, QStringLiteral("030")));
    const TreeNode radice = b.albero()->Node(QStringLiteral("Radice"));
    QCOMPARE(figli(radice), QStringList{"Matrimonio"});
    QVERIFY(!b.albero()->Exists(b.menuKey(b.cena)));
    filtro->setListIndex(0);
    QVERIFY(b.albero()->Exists(b.menuKey(b.cena)));
}

void TestMenu::caricaMenu()
{
    Banco b;
    b.apri(b.cena);
    QCOMPARE(b.w->ModoEdit, QStringLiteral("~UPD~"));
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Cena"));
    QCOMPARE(b.txt(1)->text(), QStringLiteral("20"));
    QCOMPARE(b.w->TipoScelto(), QStringLiteral("020"));
    QVERIFY(b.c<QRadioButton>(QStringLiteral("optGram_2"))->isChecked());
    QCOMPARE(b.w->modello.lstGruppi, (QStringList{"G010", "G030"}));
    QCOMPARE(b.w->modello.lstCodici.size(), 2);
    QCOMPARE(b.w->GetInfo(QStringLiteral("R%1").arg(b.ricetta), QStringLiteral("PORZ")), QStringLiteral("60"));
    QCOMPARE(figli(b.composizione()->Node(QStringLiteral("G030"))), QStringList{"Risotto"});
    // 60 x 3.00 / 20 = 9.00 and 20 x 0.12 / 20 = 0.12: 9.12 a cover.
    QCOMPARE(b.pnl2(7), QStringLiteral("9,12 "));
    QCOMPARE(b.w->CostoCopertoCorrente, 9.12);
    QCOMPARE(b.w->MenuSelezionato(), (QStringList{QString::number(b.cena), "020"}));
    QVERIFY(!b.applica());
    QVERIFY(b.box.box().isEmpty());
    // The selected type shows as current.
    QCOMPARE(b.albero()->Node(QStringLiteral("M000020")).Image(), QStringLiteral("TipoMenuSel"));
}

// A menu another program deleted after the tree was read, then clicked:
// the box names the menu, in the cook's words, and the card loads nothing.
void TestMenu::menuEliminatoAltrove()
{
    Banco b;
    G().TestiMessaggi.resize(1080);
    G().TestiMessaggi[1076] = QStringLiteral("<1076:%1>");
    b.a.db().Execute(QStringLiteral("DELETE FROM Menu_Ricette WHERE Id_Menu = ?"), QVariantList{b.pranzo}, dao::dbFailOnError);
    b.a.db().Execute(QStringLiteral("DELETE FROM Menu WHERE Id_Menu = ?"), QVariantList{b.pranzo}, dao::dbFailOnError);
    b.apri(b.pranzo);
    QCOMPARE(b.box.conta(), 1);
    QCOMPARE(b.box.testo(), QStringLiteral("<1076:Pranzo>"));
    QCOMPARE(b.box.stile(), 48);
    QVERIFY(!b.applica());
}

void TestMenu::nuovoDallaRadice()
{
    Banco b;
    b.clicca(QStringLiteral("Radice"));
    QCOMPARE(b.w->ModoEdit, QStringLiteral("~INS~"));
    QCOMPARE(b.w->TipoScelto(), QString());       // the root gives no type
    QCOMPARE(b.w->modello.lstGruppi, (QStringList{"G010", "G020", "G030"}));
    QVERIFY(!b.c<QWidget>(QStringLiteral("lstRicette"))->isEnabled());
    b.txt(0)->setText(QStringLiteral("Festa"));
    auto* tipo = b.c<CodedCombo>(QStringLiteral("cboMenu"));
    tipo->setListIndex(CercaCodiceLista(tipo, QStringLiteral("050")));
    b.txt(1)->setText(QStringLiteral("40"));
    b.c<QRadioButton>(QStringLiteral("optGram_1"))->click();
    QVERIFY(b.applica());
    QVERIFY(b.c<QWidget>(QStringLiteral("lstRicette"))->isEnabled());
    // A new type gets its node; the new menu is selected and loaded.
    QVERIFY(b.w->cmdApplica_Click());
    QVERIFY(b.albero()->Exists(QStringLiteral("M000050")));
    QCOMPARE(b.w->ModoEdit, QStringLiteral("~UPD~"));
    const QString id = b.w->IdCaricato();
    QCOMPARE(b.selezionato(), QStringLiteral("M") + id);
    QCOMPARE(b.valore("Descrizione", id.toLongLong()), QStringLiteral("Festa"));
    QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Gruppi WHERE Id_Menu = ?"), {id.toLongLong()}), 3);
    QVERIFY(!b.applica());
}

void TestMenu::clicSalvaIlMenuMostrato()
{
    // The edits go into the menu the card shows, then the clicked one opens.
    Banco b;
    b.apri(b.cena);
    b.txt(0)->setText(QStringLiteral("Cena di gala"));
    b.apri(b.nozze);
    QCOMPARE(b.valore("Descrizione", b.cena), QStringLiteral("Cena di gala"));
    QCOMPARE(b.albero()->Node(b.menuKey(b.cena)).Text(), QStringLiteral("Cena di gala"));
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Nozze"));
    QCOMPARE(b.w->IdCaricato(), QString::number(b.nozze));
    QCOMPARE(b.albero()->Node(QStringLiteral("M000030")).Image(), QStringLiteral("TipoMenuSel"));
    QCOMPARE(b.albero()->Node(QStringLiteral("M000020")).Image(), QStringLiteral("TipoMenu"));

    // A new menu left for another node is stored first.
    b.clicca(QStringLiteral("Radice"));
    b.txt(0)->setText(QStringLiteral("Buffet estivo"));
    auto* tipo = b.c<CodedCombo>(QStringLiteral("cboMenu"));
    tipo->setListIndex(CercaCodiceLista(tipo, QStringLiteral("020")));
    b.txt(1)->setText(QStringLiteral("30"));
    b.c<QRadioButton>(QStringLiteral("optGram_2"))->click();
    b.apri(b.pranzo);
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Pranzo"));
    QCOMPARE(b.selezionato(), b.menuKey(b.pranzo));
    QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Descrizione = 'Buffet estivo'")), 1);
    QCOMPARE(figli(b.albero()->Node(QStringLiteral("M000020"))).count(QStringLiteral("Buffet estivo")), 1);
}

void TestMenu::salvataggioRifiutatoResta()
{
    // A save refused (no covers) keeps the user on the menu with its edits;
    // nothing of the clicked menu is loaded.
    Banco b;
    // The missing field is named in the user's language.
    G().TestiMessaggi[708] = QStringLiteral("Number of covers");
    b.apri(b.cena);
    b.txt(1)->setText(QString());
    b.txt(2)->setText(QStringLiteral("nota nuova"));
    b.apri(b.pranzo);
    QVERIFY2(b.box.testo().contains(QStringLiteral("Number of covers")), qPrintable(b.box.testo()));
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Cena"));
    QCOMPARE(b.txt(2)->text(), QStringLiteral("nota nuova"));
    QCOMPARE(b.selezionato(), b.menuKey(b.cena));
    QVERIFY(b.applica());
    QCOMPARE(b.valore("Coperti", b.cena), QStringLiteral("20"));
}

void TestMenu::espansioneNonPerdeModifiche()
{
    Banco b;
    b.apri(b.cena);
    b.txt(0)->setText(QStringLiteral("Cena modificata"));
    TreeNode matrimonio = b.albero()->Node(QStringLiteral("M000030"));
    matrimonio.setExpanded(!matrimonio.Expanded());
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Cena modificata"));
    QVERIFY(b.applica());
    // Without edits opening a type empties the card; Delete then has nothing to act on.
    QVERIFY(b.w->cmdApplica_Click());
    matrimonio.setExpanded(!matrimonio.Expanded());
    QCOMPARE(b.txt(0)->text(), QString());
    QCOMPARE(b.w->MenuSelezionato().first(), QStringLiteral("-1"));
    b.box.risposte = {vbYes};
    b.w->Delete();
    QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), 3);
}

void TestMenu::filtroConModifiche()
{
    // The filter rebuilds the tree without the menu shown: its edits still
    // go into it, not into whatever node the tree selects.
    Banco b;
    b.apri(b.cena);
    b.txt(0)->setText(QStringLiteral("Cena filtrata"));
    auto* filtro = b.c<CodedCombo>(QStringLiteral("Combo1"));
    filtro->setListIndex(CercaCodiceLista(filtro, QStringLiteral("030")));
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Cena filtrata"));
    b.apri(b.nozze);
    QCOMPARE(b.valore("Descrizione", b.cena), QStringLiteral("Cena filtrata"));
    QCOMPARE(b.valore("Descrizione", b.nozze), QStringLiteral("Nozze"));
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Nozze"));
}

void TestMenu::apriMenuPerId()
{
    Banco b;
    b.apri(b.cena);
    b.txt(0)->setText(QStringLiteral("Cena aperta"));
    b.w->ApriMenu(QString::number(b.nozze));
    QCOMPARE(b.valore("Descrizione", b.cena), QStringLiteral("Cena aperta"));
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Nozze"));
    QCOMPARE(b.selezionato(), b.menuKey(b.nozze));
    // An id in no node changes nothing.
    b.w->ApriMenu(QStringLiteral("4242"));
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Nozze"));
    // New handles pending edits as a click does.
    b.txt(0)->setText(QStringLiteral("Nozze d'oro"));
    b.w->Nuovo();
    QCOMPARE(b.valore("Descrizione", b.nozze), QStringLiteral("Nozze d'oro"));
    QCOMPARE(b.w->ModoEdit, QStringLiteral("~INS~"));
    // New keeps the type of the type node opened.
    QCOMPARE(b.w->TipoScelto(), QStringLiteral("030"));
}

void TestMenu::chiusura_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("salvaRiesce");
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<QString>("descrizione");
    QTest::newRow("yes saves and closes") << vbYes << true << true << "Cena chiusa";
    QTest::newRow("yes with a refused save stays open") << vbYes << false << false << "Cena";
    QTest::newRow("no closes without saving") << vbNo << true << true << "Cena";
    QTest::newRow("cancel stays open") << vbCancel << true << false << "Cena";
}

void TestMenu::chiusura()
{
    QFETCH(int, risposta);
    QFETCH(bool, salvaRiesce);
    QFETCH(bool, chiusa);
    Banco b;
    b.apri(b.cena);
    b.txt(0)->setText(QStringLiteral("Cena chiusa"));
    if (!salvaRiesce)
        b.txt(1)->setText(QStringLiteral("0"));
    b.box.risposte = {risposta};
    QCOMPARE(b.w->close(), chiusa);
    QTEST(b.valore("Descrizione", b.cena), "descrizione");
}

void TestMenu::cambioTipo()
{
    Banco b;
    b.apri(b.pranzo);
    auto* tipo = b.c<CodedCombo>(QStringLiteral("cboMenu"));
    tipo->setListIndex(CercaCodiceLista(tipo, QStringLiteral("050")));
    QVERIFY(b.w->cmdApplica_Click());
    const TreeNode n = b.albero()->Node(b.menuKey(b.pranzo));
    QCOMPARE(n.Parent().Key(), QStringLiteral("M000050"));
    QCOMPARE(b.selezionato(), b.menuKey(b.pranzo));
    // The old type keeps its node.
    QCOMPARE(figli(b.albero()->Node(QStringLiteral("M000020"))), QStringList{"Cena"});
    QCOMPARE(b.w->TipoScelto(), QStringLiteral("050"));
}

void TestMenu::copia()
{
    Banco b;
    b.apri(b.cena);
    b.txt(1)->setText(QStringLiteral("99"));
    G().ModalitaCopia = true;
    QVariant salvato;
    QVERIFY(Finestre().chiama(b.w.get(), proc::Copia, {}, &salvato));
    G().ModalitaCopia = false;
    QVERIFY(salvato.toBool());
    QCOMPARE(figli(b.albero()->Node(QStringLiteral("M000020"))), (QStringList{"Cena", "Pranzo", "Copia di Cena"}));
    QCOMPARE(b.a.conta(QStringLiteral("SELECT Coperti FROM Menu WHERE Descrizione = 'Copia di Cena'")), 99);
    // The card shows the copied menu as it is stored.
    QCOMPARE(b.w->IdCaricato(), QString::number(b.cena));
    QCOMPARE(b.txt(1)->text(), QStringLiteral("20"));
    QCOMPARE(b.selezionato(), b.menuKey(b.cena));
    QVERIFY(!b.applica());
    QCOMPARE(b.valore("Coperti", b.cena), QStringLiteral("20"));
}

void TestMenu::elimina_data()
{
    QTest::addColumn<QString>("quale");
    QTest::addColumn<QString>("mostrato");       // the description the card shows after
    QTest::addColumn<QString>("selezione");      // "menu", "tipo"
    QTest::newRow("the second of a type shows the first") << "Pranzo" << "Cena" << "menu";
    QTest::newRow("the first of several shows the next") << "Cena" << "Pranzo" << "menu";
    QTest::newRow("the only one of its type empties the card") << "Nozze" << "" << "tipo";
}

void TestMenu::elimina()
{
    QFETCH(QString, quale);
    QFETCH(QString, mostrato);
    QFETCH(QString, selezione);
    Banco b;
    const qint64 id = quale == QLatin1String("Pranzo") ? b.pranzo : quale == QLatin1String("Cena") ? b.cena : b.nozze;
    b.apri(id);
    b.box.risposte = {vbNo};
    b.w->Delete();
    QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Id_Menu = ?"), {id}), 1);
    b.box.risposte = {vbYes};
    b.w->Delete();
    QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Id_Menu = ?"), {id}), 0);
    QVERIFY(!b.albero()->Exists(b.menuKey(id)));
    QCOMPARE(b.txt(0)->text(), mostrato);
    const TreeNode sel = b.albero()->SelectedItem();
    QVERIFY(sel);
    QCOMPARE(sel.Parent().Key() == QLatin1String("Radice") ? QStringLiteral("tipo") : QStringLiteral("menu"), selezione);
    // Delete once more: with the type node selected nothing goes.
    const int resto = b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu"));
    if (selezione == QLatin1String("tipo")) {
        b.box.risposte = {vbYes};
        b.w->Delete();
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), resto);
    }
}

void TestMenu::eliminaSoloMenuMostrato()
{
    // A delete that fails leaves the tree and the card as they were.
    Banco b;
    b.apri(b.pranzo);
    QVERIFY(supporto::EseguiGrezzo(b.a.db(), QStringLiteral(
        "CREATE TRIGGER blocca BEFORE DELETE ON Menu_Gruppi BEGIN SELECT RAISE(ABORT, 'locked'); END")));
    b.box.risposte = {vbYes};
    b.w->Delete();
    QVERIFY(b.box.testo(1).contains(QStringLiteral("#002")));
    QVERIFY(b.albero()->Exists(b.menuKey(b.pranzo)));
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Pranzo"));
    QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Id_Menu = ?"), {b.pranzo}), 1);
}

void TestMenu::righeNonMostrabili()
{
    // A recipe and a product with one number are two lines: the menu opens
    // with both, and saved with its name changed keeps both. The same
    // product stored twice (another tool can) opens with the second left
    // out and named, and no save of it goes through, automatic or asked, nor
    // a copy.
    Banco b;
    const qint64 doppio = b.a.menuCompleto({{"Descrizione", "Doppio"}, {"Id_TipoMenu", "020"}, {"Coperti", 10},
                                            {"GrammaturaUsata", "2"}},
                                           {{"G010", "Aperitivi"}},
                                           {{"G010", 12, "R", "Tartare", 10}, {"G010", 12, "P", "Pane nero", 10}});
    const qint64 ripetuto = b.a.menuCompleto({{"Descrizione", "Ripetuto"}, {"Id_TipoMenu", "020"}, {"Coperti", 10},
                                              {"GrammaturaUsata", "2"}},
                                             {{"G010", "Aperitivi"}},
                                             {{"G010", 12, "P", "Pane nero", 10}, {"G010", 12, "P", "Pane bis", 10}});
    b.w->CaricaDati();
    b.box.azzera();
    b.apri(doppio);
    QVERIFY2(b.box.box().isEmpty(), qPrintable(b.box.testo()));
    QCOMPARE(b.composizione()->Node(QStringLiteral("R12")).Text(), QStringLiteral("Tartare"));
    QCOMPARE(b.composizione()->Node(QStringLiteral("P12")).Text(), QStringLiteral("Pane nero"));
    b.txt(0)->setText(QStringLiteral("Doppio cambiato"));
    QVERIFY(b.w->cmdApplica_Click());
    QVERIFY2(b.box.box().isEmpty(), qPrintable(b.box.testo()));
    QCOMPARE(b.valore("Descrizione", doppio), QStringLiteral("Doppio cambiato"));
    QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Id_Menu = ? AND Id_Ricetta = 12 "
                                      "AND Tipo = 'R' AND Descrizione = 'Tartare'"),
                       {doppio}),
             1);
    QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Id_Menu = ? AND Id_Ricetta = 12 "
                                      "AND Tipo = 'P' AND Descrizione = 'Pane nero'"),
                       {doppio}),
             1);

    b.apri(ripetuto);
    QCOMPARE(b.box.box().size(), 1);
    QVERIFY(b.box.testo().contains(QStringLiteral("Pane bis (prodotto 12)")));
    b.txt(0)->setText(QStringLiteral("Ripetuto cambiato"));
    QVERIFY(!b.w->cmdApplica_Click());
    b.apri(b.cena);
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Ripetuto cambiato"));
    G().ModalitaCopia = true;
    QVERIFY(!b.w->SaveMenu());
    G().ModalitaCopia = false;
    QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Id_Menu = ?"), {ripetuto}), 2);
    QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), 5);
    QCOMPARE(b.valore("Descrizione", ripetuto), QStringLiteral("Ripetuto"));
    // Annulla gives the user a way out: the next menu opens.
    b.w->cmdAnnulla_Click();
    b.apri(b.cena);
    QCOMPARE(b.txt(0)->text(), QStringLiteral("Cena"));
}

// A menu price the box refuses is named by the caption beside the box.
void TestMenu::prezzoRifiutatoPerNome_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("nome");
    QTest::newRow("per cover") << "txtPrezzoVCop" << "Prezzo di vendita a coperto";
    QTest::newRow("whole menu") << "txtPrezzoVMenu" << "Prezzo di vendita del menu";
}

void TestMenu::prezzoRifiutatoPerNome()
{
    QFETCH(QString, casella);
    QFETCH(QString, nome);
    Banco b(true);
    while (G().TestiMessaggi.size() <= 964)
        G().TestiMessaggi.append(QString());
    G().TestiMessaggi[964] = QStringLiteral("%1 out of range: from %2 to %3");
    b.apri(b.cena);
    b.box.azzera();
    QLineEdit* prezzo = b.c<QLineEdit>(casella);
    auto* schede = b.c<QTabWidget>(QStringLiteral("SSTab1"));
    for (int i = 0; i < schede->count(); ++i)
        if (schede->widget(i)->isAncestorOf(prezzo))
            schede->setCurrentIndex(i);
    QVERIFY(prezzo->isVisible());
    prezzo->setFocus();
    prezzo->selectAll();
    QTest::keyClicks(prezzo, QStringLiteral("99999999999999"));
    b.txt(0)->setFocus();
    QVERIFY(!b.w->cmdApplica_Click());
    QCOMPARE(b.box.conta(), 1);
    QVERIFY2(b.box.testo().startsWith(nome + QStringLiteral(" out of range")), qPrintable(b.box.testo()));
}

void TestMenu::figure()
{
    // Cena: 9.12 a cover; food cost 30 and VAT 10: 30.40 + 3.04 = 33.44.
    Banco b;
    b.apri(b.cena);
    QCOMPARE(b.pnl2(7), QStringLiteral("9,12 "));
    QCOMPARE(b.pnl2(5), QStringLiteral("30,40 "));
    QCOMPARE(b.pnl2(2), QStringLiteral("3,04 "));
    QCOMPARE(b.pnl2(13), QStringLiteral("33,44 "));
    QCOMPARE(b.pnl2(16), QStringLiteral("66,88 "));
    QCOMPARE(b.pnl2(20), QStringLiteral("24,32 "));
    QCOMPARE(b.pnl2(19), QStringLiteral("182,40 "));
    QCOMPARE(b.casella("txtPrezzoVCop")->text(), QStringLiteral("33,44"));
    QCOMPARE(b.c<QLabel>(QStringLiteral("lblPnl_13"))->text(), QStringLiteral("500"));
    QCOMPARE(b.c<QLabel>(QStringLiteral("lblPnl_18"))->text(), QStringLiteral("2.092"));
    // The proteins and sugars no line gives are blank, not 0.
    QCOMPARE(b.c<QLabel>(QStringLiteral("lblPnl_14"))->text(), QString());
    QCOMPARE(b.c<QLabel>(QStringLiteral("lblPnl_11"))->text(), QString());
    QCOMPARE(b.c<QLabel>(QStringLiteral("pnl2_7"))->palette().color(QPalette::WindowText), ColoreTestoAvviso);
    // The stored costs are those shown.
    b.txt(0)->setText(QStringLiteral("Cena costata"));
    QVERIFY(b.w->cmdApplica_Click());
    QCOMPARE(b.a.campoMenu("CostoCoperto", b.cena), 9.12);
    QCOMPARE(b.a.campoMenu("CostoMenu", b.cena), 182.4);
    // Food cost 0 makes the price the cost; an empty VAT no VAT.
    b.casella("txtDoruVaze")->setText(QStringLiteral("0"));
    b.casella("txtIva")->setText(QString());
    b.w->Calcoli();
    QCOMPARE(b.pnl2(5), QStringLiteral("9,12 "));
    QCOMPARE(b.pnl2(2), QString());
    QCOMPARE(b.pnl2(13), QStringLiteral("9,12 "));
}

void TestMenu::tipoAllaCarta()
{
    Banco b;
    b.apri(b.cena);
    auto* tipo = b.c<CodedCombo>(QStringLiteral("cboMenu"));
    tipo->setListIndex(CercaCodiceLista(tipo, QStringLiteral("010")));
    auto* pila = b.c<QStackedWidget>(QStringLiteral("pilaDettaglio"));
    QCOMPARE(pila->currentWidget()->objectName(), QStringLiteral("frCarte"));
    QVERIFY(b.casella("txtPrezzoVCop")->isReadOnly());
    QVERIFY(b.casella("txtPrezzoVCop")->text().isEmpty());
    QVERIFY(b.casella("txtDoruVaze")->isReadOnly());
    QCOMPARE(b.pnl2(18), QStringLiteral(" Media % Food cost"));
    QCOMPARE(b.pnl2(7), QString());
    QCOMPARE(b.w->CostoCopertoCorrente, 0.0);
    QCOMPARE(b.c<QLabel>(QStringLiteral("pnl2_7"))->palette().color(QPalette::WindowText), ColoreTestoSpento);
    // Back to a banquet type: the boxes open, an empty food cost takes the default.
    b.casella("txtDoruVaze")->clear();
    tipo->setListIndex(CercaCodiceLista(tipo, QStringLiteral("020")));
    QCOMPARE(pila->currentWidget()->objectName(), QStringLiteral("frBanc"));
    QVERIFY(!b.casella("txtPrezzoVCop")->isReadOnly());
    QCOMPARE(b.casella("txtDoruVaze")->text(), QStringLiteral("30"));
    QCOMPARE(b.pnl2(18), QStringLiteral(" % Food cost"));
    QCOMPARE(b.pnl2(7), QStringLiteral("9,12 "));
    QVERIFY(b.applica());
}

void TestMenu::nascondiImporti()
{
    // With the amounts hidden no amount shows, neither of this menu nor of
    // the one shown before; the nutrition values still do.
    Banco b;
    b.apri(b.cena);
    QVERIFY(!b.pnl2(7).isEmpty());
    G().Impostazioni.Nascondi = -1;
    b.apri(b.pranzo);
    b.apri(b.cena);
    QCOMPARE(b.pnl2(7), QString());
    QCOMPARE(b.pnl2(13), QString());
    QCOMPARE(b.c<QLabel>(QStringLiteral("lblPnl_13"))->text(), QStringLiteral("500"));
    QCOMPARE(b.w->CostoCopertoCorrente, 9.12);
    G().Impostazioni.Nascondi = 0;
}

void TestMenu::copertiNelleRighe()
{
    Banco b(true);
    b.apri(b.cena);
    // Lines with the old covers follow them; the others keep theirs.
    b.txt(1)->setFocus();
    QVERIFY(b.txt(1)->hasFocus());
    b.txt(1)->selectAll();
    QTest::keyClicks(b.txt(1), QStringLiteral("30"));
    b.txt(0)->setFocus();
    QCOMPARE(b.w->GetInfo(QStringLiteral("P%1").arg(b.olive), QStringLiteral("PORZ")), QStringLiteral("30"));
    QCOMPARE(b.w->GetInfo(QStringLiteral("R%1").arg(b.ricetta), QStringLiteral("PORZ")), QStringLiteral("60"));
    // 60 x 3 / 30 = 6.00 and 30 x 0.12 / 30 = 0.12.
    QCOMPARE(b.pnl2(7), QStringLiteral("6,12 "));
    // Emptied and left, the covers become 1.
    b.txt(1)->setFocus();
    b.txt(1)->selectAll();
    QTest::keyClick(b.txt(1), Qt::Key_Backspace);
    b.txt(0)->setFocus();
    QCOMPARE(b.txt(1)->text(), QStringLiteral("1"));
}

// Covers typed past the covers' range (fourteen nines, which the box holds
// whole): the lines keep their portions, Applica refuses with the box's own
// words and range and keeps the cook on the menu with the edits; covers
// corrected, the save goes through.
void TestMenu::copertiOltreIlConto()
{
    Banco b(true);
    while (G().TestiMessaggi.size() <= 964)
        G().TestiMessaggi.append(QString());
    G().TestiMessaggi[964] = QStringLiteral("%1 out of range: from %2 to %3");
    b.apri(b.cena);
    QLineEdit* coperti = b.txt(1);
    coperti->setFocus();
    coperti->selectAll();
    QTest::keyClicks(coperti, QStringLiteral("99999999999999"));
    QCOMPARE(coperti->text(), QStringLiteral("99999999999999"));
    b.txt(0)->setFocus();
    QCOMPARE(b.w->GetInfo(QStringLiteral("P%1").arg(b.olive), QStringLiteral("PORZ")), QStringLiteral("20"));
    QCOMPARE(b.w->GetInfo(QStringLiteral("R%1").arg(b.ricetta), QStringLiteral("PORZ")), QStringLiteral("60"));

    QVERIFY(!b.w->cmdApplica_Click());
    QCOMPARE(b.box.conta(), 1);
    QVERIFY2(b.box.testo().contains(QStringLiteral("out of range: from 1 to 999")), qPrintable(b.box.testo()));
    QCOMPARE(coperti->text(), QStringLiteral("99999999999999"));
    QVERIFY(coperti->hasFocus());
    QCOMPARE(b.selezionato(), b.menuKey(b.cena));
    QVERIFY(b.applica());
    QCOMPARE(b.valore("Coperti", b.cena), QStringLiteral("20"));

    coperti->selectAll();
    QTest::keyClicks(coperti, QStringLiteral("30"));
    b.txt(0)->setFocus();
    QVERIFY(b.w->cmdApplica_Click());
    QCOMPARE(b.box.conta(), 1);
    QCOMPARE(b.valore("Coperti", b.cena), QStringLiteral("30"));
    QCOMPARE(b.w->GetInfo(QStringLiteral("P%1").arg(b.olive), QStringLiteral("PORZ")), QStringLiteral("30"));
}

void TestMenu::filtriTasti()
{
    Banco b(true);
    b.apri(b.cena);
    QLineEdit* coperti = b.txt(1);
    coperti->setFocus();
    coperti->clear();
    // a separator refused takes the whole entry with it, and the keys
    // typed on at once behind it: the covers the box held before (20)
    QTest::keyClicks(coperti, QStringLiteral("1a2.-3"));
    QCOMPARE(coperti->text(), QStringLiteral("20"));
    coperti->setText(QStringLiteral("20"));
    QLineEdit* fc = b.casella("txtDoruVaze");
    b.c<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    fc->setFocus();
    fc->clear();
    QTest::keyClicks(fc, QStringLiteral("27.5x"));
    QCOMPARE(fc->text(), QStringLiteral("27,5"));
    QLineEdit* iva = b.casella("txtIva");
    iva->setFocus();
    iva->clear();
    QTest::keyClicks(iva, QStringLiteral("10,5"));
    QCOMPARE(iva->text(), QStringLiteral("10"));
    // Typing the food cost prices the menu at once: 9.12 grossed up by 10 %
    // VAT over 27.5 % is 36.48 a cover.
    fc->clear();
    iva->setText(QStringLiteral("10"));
    fc->setFocus();
    QTest::keyClicks(fc, QStringLiteral("27,5"));
    QCOMPARE(b.casella("txtPrezzoVCop")->text(), FormattaNumero(36.48, QStringLiteral(".00")));
    QVERIFY(b.applica());
    // A price per cover typed gives the food cost it means and the menu's
    // price: 9.12 grossed up by VAT is 25,08 % of 40.
    QLineEdit* pv = b.casella("txtPrezzoVCop");
    pv->setFocus();
    pv->clear();
    QTest::keyClicks(pv, QStringLiteral("40"));
    QCOMPARE(fc->text(), QStringLiteral("25,08"));
    QCOMPARE(b.casella("txtPrezzoVMenu")->text(), QStringLiteral("800,00"));
}

void TestMenu::rinominaInPosto()
{
    Banco b;
    b.apri(b.cena);
    const QString chiave = QStringLiteral("R%1").arg(b.ricetta);
    QTreeWidgetItem* riga = b.composizione()->Node(chiave).item();
    // An empty name keeps the old one and says so with a text of its own.
    while (G().TestiMessaggi.size() <= 705)
        G().TestiMessaggi.append(QString());
    G().TestiMessaggi[705] = QStringLiteral("Nome vuoto");
    riga->setText(0, QStringLiteral("  "));
    // (said once the tree's editor, had one been open, is closed)
    QTRY_COMPARE_WITH_TIMEOUT(b.box.testo(), G().TestiMessaggi.value(705), supporto::Attesa());
    QCOMPARE(b.box.stile(), 48);
    QCOMPARE(riga->text(0), QStringLiteral("Risotto"));
    QVERIFY(!b.applica());
    riga->setText(0, QStringLiteral("Risotto allo zafferano"));
    QVERIFY(b.applica());
    QVERIFY(b.w->cmdApplica_Click());
    QCOMPARE(b.a.righe(QStringLiteral("SELECT Descrizione FROM Menu_Ricette WHERE Id_Menu = ? AND Tipo = 'R'"),
                       {b.cena}),
             QStringList{"Risotto allo zafferano"});
    // A group's title lives in its node and is saved from there.
    b.composizione()->Node(QStringLiteral("G010")).item()->setText(0, QStringLiteral("Benvenuto"));
    QVERIFY(b.w->cmdApplica_Click());
    QCOMPARE(b.a.righe(QStringLiteral("SELECT Titolo FROM Menu_Gruppi WHERE Id_Menu = ? AND Id_Gruppo = 'G010'"),
                       {b.cena}),
             QStringList{"Benvenuto"});
}

void TestMenu::procedure()
{
    Banco b;
    b.apri(b.cena);
    QVariant v;
    QVERIFY(Finestre().chiama(QStringLiteral("Menu"), proc::MenuSelezionato, {}, &v));
    QCOMPARE(v.toStringList(), (QStringList{QString::number(b.cena), "020"}));
    // The selected line, and the recipe the viewer reads.
    const TreeNode riga = b.composizione()->Node(QStringLiteral("R%1").arg(b.ricetta));
    b.composizione()->setSelectedItem(riga);
    emit b.composizione()->NodeClick(riga);
    QVERIFY(Finestre().chiama(QStringLiteral("Menu"), proc::RicettaSelezionata, {}, &v));
    QCOMPARE(v.toString(), QString::number(b.ricetta));
    QVERIFY(Finestre().chiama(QStringLiteral("Menu"), proc::LineaSelezionata, {}, &v));
    QCOMPARE(v.toStringList(), (QStringList{"R", QString::number(b.ricetta)}));
    QVERIFY(Finestre().chiama(QStringLiteral("Menu"), QStringLiteral("GetInfo"),
                              {QStringLiteral("P%1").arg(b.olive), QStringLiteral("TIPO")}, &v));
    QCOMPARE(v.toString(), QStringLiteral("P"));
    QVERIFY(b.c<QPushButton>(QStringLiteral("cmdElimina"))->isEnabled());
    // The group of a line becomes the current one.
    QCOMPARE(b.composizione()->Node(QStringLiteral("G030")).Image(), QStringLiteral("GruppoSel"));
    QVERIFY(Finestre().chiama(QStringLiteral("Menu"), proc::ModificheInSospeso, {}, &v));
    QVERIFY(!v.toBool());
}

// The prices the window writes itself into its price boxes are never cut by
// the ten characters they take for typing: the menu's price a price per
// cover gives for 20 covers (1.999.999.980,00 showed "1.999.999."), and the
// prices a food cost of 0,001 % gives, as Applica stores them.
void TestMenu::prezziScrittiInteri()
{
    Banco b(true);
    b.apri(b.cena);
    QLineEdit* coperto = b.casella("txtPrezzoVCop");
    QLineEdit* menu = b.casella("txtPrezzoVMenu");
    // the prices' page shown, as the cook opens it
    auto* schede = b.c<QTabWidget>(QStringLiteral("SSTab1"));
    for (int i = 0; i < schede->count() && !coperto->isVisible(); ++i)
        schede->setCurrentIndex(i);
    QVERIFY(coperto->isVisible());
    const auto scrivi = [](QLineEdit* casella, const QString& testo) {
        casella->setFocus();
        casella->clear();
        QTest::keyClicks(casella, testo);
    };
    scrivi(coperto, QStringLiteral("99999999"));
    QCOMPARE(coperto->text(), QStringLiteral("99999999"));
    QCOMPARE(menu->text(), QStringLiteral("1.999.999.980,00"));

    // 9,12 a cover and 10 % VAT at a food cost of 0,001 %
    scrivi(b.casella("txtDoruVaze"), QStringLiteral("0,001"));
    QCOMPARE(coperto->text(), QStringLiteral("1.003.200,00"));
    QCOMPARE(menu->text(), QStringLiteral("20.064.000,00"));
    QVERIFY(b.w->cmdApplica_Click());
    QCOMPARE(b.box.testi(), QStringList());
    QCOMPARE(b.a.campoMenu("PrezzoVCop", b.cena), 1003200.0);
    QCOMPARE(b.a.campoMenu("PrezzoVMenu", b.cena), 20064000.0);
}

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
