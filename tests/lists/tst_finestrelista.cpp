// The shopping-list and issue-list windows, offscreen: the menu tree and
// its type filter, one menu and several menus with their selection tokens,
// the purpose switch, the refresh by name, the print binding with the main
// window, and "Crea lista" handing its lines to a stand-in stock document.

#include "ArchivioListe.h"
#include "support/Archivi.h"
#include "support/Attese.h"

#include "lists/CreaLista.h"
#include "lists/Registra.h"
#include "lists/ScaricoMenu.h"
#include "lists/SpesaMenu.h"
#include "platform/ini/ProfileFile.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"
#include "services/Impostazioni.h"
#include "shell/Comandi.h"
#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QToolButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace lists;

namespace {

// The archive of the windows: three menu types (one without menus) and
// three menus.
class Ambiente : public ArchivioListe {
public:
    Ambiente()
    {
        G().DB = db();
        G().PercorsoProgramma = m_programma.path() + QLatin1Char('/');
        G().Impostazioni = RecordImpostazioni();
        G().Impostazioni.DivisaBase = QStringLiteral("Eur");
        G().Impostazioni.DivisaControvalore = QStringLiteral("Usd");
        G().MascheraControvalore = QStringLiteral(".00");
        G().FattoreCambio = 2;
        G().FormAttivo.clear();
        Finestre().svuota();
        shell::Registro::istanza().svuota();
        for (const auto& [id, d] : {std::pair{"010", "Alla carta"}, {"020", "Banchetti"}, {"030", "Buffet"}})
            inserisci(QStringLiteral("T_TipoMenu"), {{"Id_TipoMenu", id}, {"Descrizione", d}});
        pane = articolo(QStringLiteral("Pane"), {{"QtaPorzione", 100}, {"Prezzo", 3.0}});
        olio = articolo(QStringLiteral("Olio"), {{"QtaPorzione", 10}, {"Prezzo", 8.0}});
        pranzo = menu({{"Descrizione", "Pranzo"}, {"Id_TipoMenu", "020"}, {"Coperti", 10}}, {{"P", pane, 0, "1"}});
        cena = menu({{"Descrizione", "Cena"}, {"Id_TipoMenu", "020"}, {"Coperti", 5}},
                    {{"P", olio, 0, "1"}, {"P", pane, 0, "1"}});
        carta = menu({{"Descrizione", "Carta"}, {"Id_TipoMenu", "010"}, {"Coperti", 2}}, {{"P", pane, 0, "1"}});
    }
    ~Ambiente()
    {
        Finestre().svuota();
        shell::Registro::istanza().svuota();
        G().DB = dao::Database();
        G().Impostazioni = RecordImpostazioni();
        G().FormAttivo.clear();
    }

    QString ini() const { return G().PercorsoProgramma + QStringLiteral("Pradimor.ini"); }

    qint64 pane = 0, olio = 0, pranzo = 0, cena = 0, carta = 0;

private:
    QTemporaryDir m_programma;
};

widgets::KeyedTree* albero(QWidget* w) { return w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1")); }
widgets::KeyedList* lista(QWidget* w) { return w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1")); }
QString etichetta(QWidget* w, int i)
{
    return w->findChild<QLabel*>(QStringLiteral("lblPnl_%1").arg(i))->text();
}
QRadioButton* opzione(QWidget* w, const char* nome) { return w->findChild<QRadioButton*>(QLatin1String(nome)); }

widgets::TreeNode nodoMenu(QWidget* w, qint64 id)
{
    return albero(w)->Node(QStringLiteral("M%1").arg(id));
}

// The products listed (column 1), in order.
QStringList prodotti(QWidget* w)
{
    QStringList p;
    for (const widgets::ListItem& i : lista(w)->Items())
        p << i.SubItem(1);
    return p;
}

void attiva(QWidget* w)
{
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(w, &e);
}
void disattiva(QWidget* w)
{
    QEvent e(QEvent::WindowDeactivate);
    QApplication::sendEvent(w, &e);
}

// The stock-document window as the issue list finds it: a window named
// "Carico" taking lines through proc::AggiungiRigheScarico.
class DocumentoFinto : public FinestraLavoro {
public:
    DocumentoFinto()
        : FinestraLavoro(FinestraRicevente, QStringLiteral("GESTIONEMAGAZZINO"))
    {
        procedura(proc::AggiungiRigheScarico, [this](const QVariantList& a) {
            argomento = a.value(0).toList();
            righe += DaVarianti(argomento);
            ++chiamate;
            return int(righe.size());
        });
    }
    QVector<RigaDocumento> righe;
    QVariantList argomento;
    int chiamate = 0;
};

} // namespace

class TestFinestreLista : public QObject {
    Q_OBJECT

private slots:
    void albero()
    {
        Ambiente a;
        SpesaMenu w;
        widgets::KeyedTree* t = ::albero(&w);
        // Root, the two types with menus (none for "Buffet"), the menus by
        // type and description.
        QStringList chiavi;
        for (const widgets::TreeNode& n : t->Nodes())
            chiavi << n.Key();
        QCOMPARE(chiavi, (QStringList{"Radice", "M000010", QStringLiteral("M%1").arg(a.carta), "M000020",
                                      QStringLiteral("M%1").arg(a.cena), QStringLiteral("M%1").arg(a.pranzo)}));
        QCOMPARE(t->Node(QStringLiteral("M000020")).Text(), QStringLiteral("Banchetti"));
        QCOMPARE(nodoMenu(&w, a.cena).Tag(), QString::number(a.cena));
        QCOMPARE(nodoMenu(&w, a.cena).SelectedImage(), QStringLiteral("SpesaSel"));
        QVERIFY(t->Node(QStringLiteral("Radice")).Expanded());
        QVERIFY(!lista(&w)->isEnabled());
        QVERIFY(!opzione(&w, "Option2_0")->isEnabled());
        QVERIFY(opzione(&w, "Option2_0")->isChecked());

        // The type filter: "Tutti" first, then every type; a type without
        // menus gives the root alone.
        auto* filtro = w.findChild<widgets::CodedCombo*>(QStringLiteral("Combo1"));
        QCOMPARE(filtro->ListCount(), 4);
        QCOMPARE(filtro->Code(0), QStringLiteral("*"));
        filtro->setListIndex(3);
        QCOMPARE(t->Count(), 1);
        filtro->setListIndex(2);
        QCOMPARE(t->Count(), 4);
        QVERIFY(!t->FindNode(QStringLiteral("M%1").arg(a.carta)));
    }

    void unSoloMenu()
    {
        Ambiente a;
        SpesaMenu w;
        w.TreeView1_NodeClick(nodoMenu(&w, a.cena));
        QVERIFY(lista(&w)->isEnabled());
        QCOMPARE(prodotti(&w), (QStringList{"Olio", "Pane"}));
        QCOMPARE(etichetta(&w, 0), QStringLiteral("1,90"));     // 0.05 kg x 8 + 0.5 kg x 3
        QCOMPARE(etichetta(&w, 2), QStringLiteral("5"));
        QCOMPARE(::albero(&w)->SelectedItem(), nodoMenu(&w, a.cena));
        QCOMPARE(::albero(&w)->Node(QStringLiteral("M000020")).Image(), QStringLiteral("TipoSpesaSel"));
        QCOMPARE(a.righeTabella(), 2);

        // Another menu alone.
        w.TreeView1_NodeClick(nodoMenu(&w, a.carta));
        QCOMPARE(prodotti(&w), (QStringList{"Pane"}));
        QCOMPARE(::albero(&w)->Node(QStringLiteral("M000020")).Image(), QStringLiteral("TipoSpesa"));
        QCOMPARE(::albero(&w)->Node(QStringLiteral("M000010")).Image(), QStringLiteral("TipoSpesaSel"));

        // A type or the root empties and disables the list.
        w.TreeView1_NodeClick(::albero(&w)->Node(QStringLiteral("M000020")));
        QVERIFY(!lista(&w)->isEnabled());
        QCOMPARE(lista(&w)->Count(), 0);
        QCOMPARE(etichetta(&w, 2), QString());
        QVERIFY(::albero(&w)->Node(QStringLiteral("M000020")).Expanded());
        w.TreeView1_NodeClick(nodoMenu(&w, a.pranzo));
        QCOMPARE(prodotti(&w), (QStringList{"Pane"}));
        w.TreeView1_NodeClick(::albero(&w)->Node(QStringLiteral("Radice")));
        QVERIFY(!lista(&w)->isEnabled());
        QVERIFY(!::albero(&w)->Node(QStringLiteral("M000020")).Expanded());
        QVERIFY(a.boxes.isEmpty());
    }

    // Numbers a spreadsheet import wrote as text, met when a menu's list is
    // made: the box names the record and the column, never a bare type
    // mismatch, and no list is shown as if it had been costed.
    void testoNeiNumeri_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("parole");   // none: the list is made
        QTest::newRow("covers") << "UPDATE Menu SET Coperti = 'tanti' WHERE Descrizione = 'Cena'"
                                << QStringList{"Cena", "Numero di coperti", "tanti"};
        // read by its leading number, as a count of covers typed "5 coperti"
        QTest::newRow("covers with a word after") << "UPDATE Menu SET Coperti = '5 coperti' WHERE Descrizione = 'Cena'"
                                                  << QStringList();
        QTest::newRow("price") << "UPDATE Prodotti SET Prezzo = 'abc' WHERE Descrizione = 'Olio'"
                               << QStringList{"Olio", "Costo", "abc"};
        QTest::newRow("contained quantity") << "UPDATE Prodotti SET QtaContenuta = 'un po' WHERE Descrizione = 'Olio'"
                                            << QStringList{"Olio", "Quantità contenuta (Kg/Lt)", "un po"};
        QTest::newRow("portion quantity") << "UPDATE Prodotti SET QtaPorzione = 'qb' WHERE Descrizione = 'Olio'"
                                          << QStringList{"Olio", "Quantità a porzione (g/ml)", "qb"};
    }
    void testoNeiNumeri()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, parole);
        Ambiente a;
        // the texts of the words themselves, where the archive has markers
        G().TestiMessaggi.resize(1100);
        G().TestiMessaggi[1090] = QStringLiteral("%1|%2|%3");
        G().TestiMessaggi[1091] = QStringLiteral("%1 %2");
        G().TestiMessaggi[1092] = QStringLiteral("%1 %2");
        QVERIFY(supporto::EseguiGrezzo(a.db(), sql));
        SpesaMenu w;
        w.TreeView1_NodeClick(nodoMenu(&w, a.cena));
        if (parole.isEmpty()) {
            QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join(QLatin1Char('\n'))));
            QCOMPARE(prodotti(&w), (QStringList{"Olio", "Pane"}));
            return;
        }
        QCOMPARE(a.boxes.size(), 1);
        const QString testo = a.boxes.first().testo;
        for (const QString& p : parole)
            QVERIFY2(testo.contains(p), qPrintable(p + QLatin1String(" not in ") + testo));
        QCOMPARE(testo.count(QLatin1Char('|')), 2);
        QVERIFY(prodotti(&w).isEmpty());
    }

    void piuMenu()
    {
        Ambiente a;
        SpesaMenu w;
        opzione(&w, "Option1_1")->setChecked(true);
        QVERIFY(!w.UnSoloMenu());
        QCOMPARE(nodoMenu(&w, a.cena).SelectedImage(), QStringLiteral("Spesa"));

        const QString p = QString::number(a.pranzo).rightJustified(4, u'0');
        const QString c = QString::number(a.cena).rightJustified(4, u'0');
        w.TreeView1_NodeClick(nodoMenu(&w, a.pranzo));
        w.TreeView1_NodeClick(nodoMenu(&w, a.cena));
        QCOMPARE(w.SelezioneMenu(), QStringLiteral("~%1~~%2~").arg(p, c));
        QCOMPARE(nodoMenu(&w, a.pranzo).Image(), QStringLiteral("SpesaSel"));
        QCOMPARE(prodotti(&w), (QStringList{"Olio", "Pane"}));
        QCOMPARE(etichetta(&w, 2), QStringLiteral("15"));
        QCOMPARE(a.quantita(a.pane), 1000.0 + 500.0);
        QCOMPARE(a.riga(a.pane, QStringLiteral("Id_Menu")).toInt(), -15);

        // Clicking a chosen menu takes it out and computes the rest.
        w.TreeView1_NodeClick(nodoMenu(&w, a.pranzo));
        QCOMPARE(w.SelezioneMenu(), QStringLiteral("~%1~").arg(c));
        QCOMPARE(nodoMenu(&w, a.pranzo).Image(), QStringLiteral("Spesa"));
        QCOMPARE(a.quantita(a.pane), 500.0);
        QCOMPARE(etichetta(&w, 2), QStringLiteral("5"));

        // Opening a type empties the list and keeps the selection.
        w.TreeView1_Expand(::albero(&w)->Node(QStringLiteral("M000010")));
        QVERIFY(!lista(&w)->isEnabled());
        QCOMPARE(w.SelezioneMenu(), QStringLiteral("~%1~").arg(c));

        // After a filter change the chosen menu is chosen still: clicking it
        // marks it again without a second token.
        auto* filtro = w.findChild<widgets::CodedCombo*>(QStringLiteral("Combo1"));
        filtro->setListIndex(2);
        QCOMPARE(nodoMenu(&w, a.cena).Image(), QStringLiteral("Spesa"));
        w.TreeView1_NodeClick(nodoMenu(&w, a.cena));
        QCOMPARE(w.SelezioneMenu(), QStringLiteral("~%1~").arg(c));
        QCOMPARE(nodoMenu(&w, a.cena).Image(), QStringLiteral("SpesaSel"));

        // Taking the last one out computes no menu: the empty list's message.
        w.TreeView1_NodeClick(nodoMenu(&w, a.cena));
        QCOMPARE(w.SelezioneMenu(), QString());
        QCOMPARE(lista(&w)->Count(), 0);
        QCOMPARE(a.boxes.size(), 1);
        QCOMPARE(a.boxes[0].testo, QStringLiteral("<75>."));

        // A change of mode empties the selection.
        w.TreeView1_NodeClick(nodoMenu(&w, a.cena));
        opzione(&w, "Option1_0")->setChecked(true);
        QCOMPARE(w.SelezioneMenu(), QString());
        QCOMPARE(nodoMenu(&w, a.cena).SelectedImage(), QStringLiteral("SpesaSel"));
    }

    // The purpose switch computes the list again.
    void scopo()
    {
        Ambiente a;
        SpesaMenu w;
        w.TreeView1_NodeClick(nodoMenu(&w, a.cena));
        QCOMPARE(lista(&w)->Item(1).SubItem(2), QStringLiteral("50"));
        a.db().Execute(QStringLiteral("UPDATE Prodotti SET Id_UnitaMisuraAcq = '040', QtaContenuta = 1 "
                                      "WHERE Id_Prodotto = ?"),
                       QVariantList{a.olio});
        opzione(&w, "Option2_1")->setChecked(true);
        QCOMPARE(lista(&w)->Item(1).SubItem(2), QStringLiteral("50"));
        opzione(&w, "Option2_0")->setChecked(true);
        QCOMPARE(lista(&w)->Item(1).SubItem(2), QStringLiteral("1"));
        QCOMPARE(lista(&w)->Item(1).SubItem(3), QStringLiteral("NR"));
    }

    // The refresh of the open windows computes the shopping list again for
    // the menu chosen in the tree; the issue list is left alone.
    void aggiornamento()
    {
        Ambiente a;
        SpesaMenu w;
        ScaricoMenu s;
        w.TreeView1_NodeClick(nodoMenu(&w, a.pranzo));
        s.TreeView1_NodeClick(nodoMenu(&s, a.pranzo));
        QCOMPARE(lista(&w)->Item(1).SubItem(2), QStringLiteral("1,000"));
        a.db().Execute(QStringLiteral("UPDATE Prodotti SET QtaPorzione = 150 WHERE Id_Prodotto = ?"),
                       QVariantList{a.pane});
        AggiornaFinestre(QString(), false);
        QCOMPARE(lista(&w)->Item(1).SubItem(2), QStringLiteral("1,500"));
        QCOMPARE(lista(&s)->Item(1).SubItem(2), QStringLiteral("1,000"));
    }

    // The mode comes back from the settings; closing stores it.
    void selezioneNelleImpostazioni()
    {
        Ambiente a;
        G().Impostazioni.SpesaMenu.Selection = 1;
        {
            SpesaMenu w;
            QVERIFY(!w.UnSoloMenu());
            QVERIFY(opzione(&w, "Option2_0")->isChecked());
            opzione(&w, "Option1_0")->setChecked(true);
            w.close();
        }
        QCOMPARE(G().Impostazioni.SpesaMenu.Selection, 0);
        // The issue list keeps its own.
        G().Impostazioni.ScaricoMenu.Selection = 1;
        ScaricoMenu s;
        QVERIFY(!s.UnSoloMenu());
    }

    void splitter()
    {
        Ambiente a;
        SpesaMenu w;
        w.imgSplit_Spostato(200);
        QCOMPARE(G().Impostazioni.SpesaMenu.BarraDivisore, 3000);
        QCOMPARE(ini::readProfileString(QStringLiteral("SPESAMENU"), QStringLiteral("BarraDivisore"), QString(),
                                        a.ini()),
                 QStringLiteral("3000"));
        // The first activation puts the bar where the settings keep it.
        G().Impostazioni.SpesaMenu.BarraDivisore = 1500;
        SpesaMenu w2;
        w2.resize(800, 400);
        w2.show();
        attiva(&w2);
        QCOMPARE(w2.findChild<QSplitter*>(QStringLiteral("imgSplit"))->sizes().value(0), 100);
    }

    // The window at the size the frame gives it at 1024 x 720, a menu
    // opened through its tree as a cook opens it: every column inside the
    // list and its figures whole; the menus' names whole in the tree unless
    // the list has no width left to give it; a product's type whole unless
    // the names beside it have no width to spare; the tree as wide after the
    // menu opens as before.
    void disposizione_data()
    {
        QTest::addColumn<int>("menu");       // characters of the menu's name
        QTest::addColumn<int>("tipo");       // of the product type's
        QTest::addColumn<int>("prodotto");   // of the product's
        QTest::newRow("short names") << 20 << 20 << 15;
        QTest::newRow("long menu name") << 100 << 20 << 15;
        QTest::newRow("long type") << 20 << 43 << 15;
        QTest::newRow("longest names") << 100 << 50 << 100;
    }
    void disposizione()
    {
        QFETCH(int, menu);
        QFETCH(int, tipo);
        QFETCH(int, prodotto);
        auto lungo = [](const char* testo, int n) {
            return QString::fromUtf8(testo).leftJustified(n, QLatin1Char('x'), true);
        };
        Ambiente a;
        a.inserisci(QStringLiteral("T_TipoProdotto"),
                    {{"Id_Tipo", "500"}, {"Descrizione", lungo("Zucchero, cioccolato e basi per pasticceria", tipo)}});
        const qint64 zucchero = a.articolo(lungo("Zucchero a velo vanigliato", prodotto), {{"Id_Tipo", "500"}});
        const QString nome = lungo("Torta della nonna con crema pasticcera al limone, pinoli tostati e zucchero a "
                                   "velo della casa", menu);
        a.menu({{"Descrizione", nome}, {"Id_TipoMenu", "030"}, {"Coperti", 40}},
               {{"P", zucchero, 0, "1"}, {"P", a.pane, 0, "1"}});
        SpesaMenu w;
        w.resize(1016, 534);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        attiva(&w);
        QVERIFY(supporto::Assestato(&w));
        widgets::KeyedTree* t = ::albero(&w);
        widgets::KeyedList* l = lista(&w);
        const int larghezza = t->width();

        QTreeWidgetItem* voce = nullptr;
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if ((*it)->text(0) == nome)
                voce = *it;
        QVERIFY(voce && voce->parent());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(voce->parent()).center());
        QVERIFY(voce->parent()->isExpanded());
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(voce).center());
        QVERIFY(supporto::FinitoDaSe(&w));
        QCOMPARE(l->Count(), 2);
        // (the tree keeps its width unless the rows need it: it gives up
        // room for names the list cannot show whole, never takes more)
        QTRY_VERIFY_WITH_TIMEOUT(supporto::Assestato(&w), supporto::Attesa());
        QVERIFY(t->width() <= larghezza);

        const QHeaderView* h = l->header();
        auto largo = [&](const QString& testo) { return l->fontMetrics().horizontalAdvance(testo) + 8; };
        // the widest product's name, and what its column could give up
        int nomi = 0;
        for (const widgets::ListItem& i : l->Items())
            nomi = qMax(nomi, largo(i.SubItem(1)));
        const int avanzo = h->sectionSize(1) - qMax(nomi, 3087 / TwipsPerPixel / 2);
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const int fine = h->sectionViewportPosition(c) + h->sectionSize(c);
            QVERIFY2(fine <= l->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 ends at %2 in %3").arg(c).arg(fine).arg(l->viewport()->width())));
        }
        for (const widgets::ListItem& i : l->Items()) {
            for (int c = 2; c < h->count(); ++c)
                QVERIFY2(i.SubItem(c).isEmpty() || largo(i.SubItem(c)) <= h->sectionSize(c),
                         qPrintable(i.SubItem(c)));
            QVERIFY2(largo(i.Text()) <= h->sectionSize(0) || avanzo <= 1,
                     qPrintable(QStringLiteral("type \"%1\" in %2 px beside %3 px spare")
                                    .arg(i.Text()).arg(h->sectionSize(0)).arg(avanzo)));
        }
        // (the totals and the purpose below the list hold its side as wide)
        const QWidget* lato = w.findChild<QWidget*>(QStringLiteral("pnlPrincipale"));
        const int resto = qMin(avanzo, lato->width() - lato->minimumSizeHint().width());
        const int voci = static_cast<const QAbstractItemView*>(t)->sizeHintForColumn(0);
        QVERIFY2(voci <= t->viewport()->width() || resto <= 1,
                 qPrintable(QStringLiteral("tree: entries of %1 px in %2 beside %3 px spare in the list")
                                .arg(voci).arg(t->viewport()->width()).arg(resto)));
    }

    // The currency captions and the cost heading on activation, and the
    // active-window key with the commands off.
    void attivazione()
    {
        Ambiente a;
        a.inserisci(QStringLiteral("Lingue"), {{"Chiave", "SpesaMenu.ListView1.4.X"}, {"Italiano", " Costo in "}});
        SpesaMenu w;
        attiva(&w);
        QCOMPARE(G().FormAttivo, QStringLiteral("SPESAMENU"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label2_3"))->text(), QStringLiteral(" EUR :"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label2_2"))->text(), QStringLiteral(" USD :"));
        QCOMPARE(lista(&w)->ColumnText(5), QStringLiteral("Costo in Eur"));
        QCOMPARE(lista(&w)->ColumnText(6), QStringLiteral("Usd"));
        // Without a translation row the heading stays as it was.
        ScaricoMenu s;
        attiva(&s);
        QCOMPARE(G().FormAttivo, QStringLiteral("SCARICOMENU"));
        QCOMPARE(lista(&s)->ColumnText(5), QStringLiteral("Costo in"));
    }

    // The print binding: Stampe > Spesa Menu and the toolbar's entry follow
    // a list shown for a menu.
    void stampa()
    {
        Ambiente a;
        Main m;
        shell::RegistraComando(QStringLiteral("Menu_03_09"), [] {});
        QAction* tendina = m.VoceToolbar(QStringLiteral("Stampe"), QStringLiteral("SpesaMenuSt"));
        QVERIFY(tendina);
        SpesaMenu w;
        attiva(&w);
        QVERIFY(!m.Voce(QStringLiteral("Menu_03_09"))->isEnabled());
        QVERIFY(!tendina->isEnabled());
        QCOMPARE(m.TagStampe(), QStringLiteral("Menu_03_09"));
        QCOMPARE(m.Pulsante(QStringLiteral("Stampe"))->toolTip(), QStringLiteral("<231>"));

        w.TreeView1_NodeClick(nodoMenu(&w, a.cena));
        QVERIFY(m.Voce(QStringLiteral("Menu_03_09"))->isEnabled());
        QVERIFY(tendina->isEnabled());
        QCOMPARE(m.TagStampe(), QStringLiteral("Menu_03_09"));

        // A type node chosen: off, with the button still bound to the item.
        w.TreeView1_NodeClick(::albero(&w)->Node(QStringLiteral("M000010")));
        QVERIFY(!m.Voce(QStringLiteral("Menu_03_09"))->isEnabled());
        QVERIFY(!tendina->isEnabled());
        QCOMPARE(m.TagStampe(), QStringLiteral("Menu_03_09"));

        w.TreeView1_NodeClick(nodoMenu(&w, a.cena));
        disattiva(&w);
        QVERIFY(!m.Voce(QStringLiteral("Menu_03_09"))->isEnabled());
        QVERIFY(!tendina->isEnabled());
        QCOMPARE(m.TagStampe(), QString());
        QCOMPARE(m.Pulsante(QStringLiteral("Stampe"))->toolTip(), QStringLiteral("<232>"));

        // The issue list never touches the print command.
        attiva(&w);
        QVERIFY(m.Voce(QStringLiteral("Menu_03_09"))->isEnabled());
        ScaricoMenu s;
        s.TreeView1_NodeClick(nodoMenu(&s, a.cena));
        attiva(&s);
        disattiva(&s);
        QVERIFY(m.Voce(QStringLiteral("Menu_03_09"))->isEnabled());
        QCOMPARE(m.TagStampe(), QStringLiteral("Menu_03_09"));
    }

    // A list that stopped is neither printed nor handed to a stock
    // document: Stampe > Spesa Menu and "Crea lista" go off with the stop,
    // whichever recomputes the list (a click, the purpose switch, the
    // refresh of the open windows, the menus chosen together), and a list
    // computed whole turns them on again.
    void dopoUnaSospensione_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("box");
        QTest::newRow("banchetto senza peso porzione") << "banchetto" << "<1124:Bignè>";
        QTest::newRow("ricetta senza porzioni") << "porzioni" << "<1123:Bignè>";
        QTest::newRow("base senza peso") << "base" << "<1107:Crema>";
        QTest::newRow("lista vuota") << "vuota" << "<75>.";
    }
    void dopoUnaSospensione()
    {
        QFETCH(QString, caso);
        QFETCH(QString, box);
        const QStringList attesi{box};
        Ambiente a;
        Main m;
        shell::RegistraComando(QStringLiteral("Menu_03_09"), [] {});
        DocumentoFinto documento;
        // A banquet of 40 covers: bread, and a dish of 8 counted pieces in
        // 4 portions with a banquet weight of 80 (or a base recipe).
        const qint64 pirottini = a.articolo(QStringLiteral("Pirottini"), {{"Id_Tipo", "140"}, {"Id_UnitaMisura", "040"},
                                                                         {"Id_UnitaMisuraAcq", "040"}});
        auto [crema, pCrema] = a.base(QStringLiteral("Crema"), caso == QLatin1String("base") ? 0 : 500,
                                      {{pirottini, 2}});
        const qint64 bigne = a.ricetta({{"Descrizione", "Bignè"}, {"Porzioni", caso == QLatin1String("porzioni") ? 0 : 4},
                                        {"PesoBanchetto", caso == QLatin1String("banchetto") ? 80 : 0}},
                                       {{pirottini, 8}, {pCrema, caso == QLatin1String("base") ? 0.1 : 0}});
        QList<ArchivioProva::Linea> linee{{"R", bigne, 0, "2"}};
        if (caso != QLatin1String("vuota"))
            linee.prepend({"P", a.pane, 0, "1"});
        const qint64 nozze = a.menu({{"Descrizione", "Nozze"}, {"Id_TipoMenu", "020"}, {"Coperti", 40}}, linee);
        // What a cook then corrects on the cards.
        auto corretta = [&] {
            a.db().Execute(QStringLiteral("UPDATE Ricette SET Porzioni = 4, PesoPorzione = 40 WHERE Id_Ricetta = ?"),
                           QVariantList{bigne});
            a.db().Execute(QStringLiteral("UPDATE Ricette SET PesoOttenuto = 500 WHERE Id_Ricetta = ?"),
                           QVariantList{crema});
            a.db().Execute(QStringLiteral("UPDATE Menu_Ricette SET Tipo = 'R' WHERE Id_Menu = ?"), QVariantList{nozze});
        };
        QAction* stampa = m.Voce(QStringLiteral("Menu_03_09"));

        for (bool scarico : {false, true}) {
            const QString giro = QLatin1String(scarico ? "issue list" : "shopping list");
            a.db().Execute(QStringLiteral("UPDATE Ricette SET Porzioni = ?, PesoPorzione = NULL WHERE Id_Ricetta = ?"),
                           {caso == QLatin1String("porzioni") ? 0 : 4, bigne});
            a.db().Execute(QStringLiteral("UPDATE Ricette SET PesoOttenuto = ? WHERE Id_Ricetta = ?"),
                           {caso == QLatin1String("base") ? 0 : 500, crema});
            a.db().Execute(QStringLiteral("UPDATE Menu_Ricette SET Tipo = ? WHERE Id_Menu = ? AND Id_Ricetta = ?"),
                           {QLatin1String(caso == QLatin1String("vuota") ? "X" : "R"), nozze, bigne});
            std::unique_ptr<FinestraListaMenu> w;
            if (scarico)
                w = std::make_unique<ScaricoMenu>();
            else
                w = std::make_unique<SpesaMenu>();
            attiva(w.get());
            auto acceso = [&] {
                return scarico ? static_cast<ScaricoMenu*>(w.get())->cmdCreaLista()->isEnabled() : stampa->isEnabled();
            };
            // as a click does: the node chosen, then its click
            auto clicca = [&](qint64 menu) {
                a.azzera();
                const widgets::TreeNode n = nodoMenu(w.get(), menu);
                ::albero(w.get())->setSelectedItem(n);
                w->TreeView1_NodeClick(n);
            };
            clicca(a.cena);
            QVERIFY2(acceso(), qPrintable(giro));

            // the stop: named, no list, nothing to print or hand over
            clicca(nozze);
            QCOMPARE(a.testi(), attesi);
            QCOMPARE(lista(w.get())->Count(), 0);
            QVERIFY2(!acceso(), qPrintable(giro));
            QVERIFY(!w->ListaIntera());
            if (scarico) {
                static_cast<ScaricoMenu*>(w.get())->cmdCreaLista_Click();
                QCOMPARE(documento.chiamate, 0);
            }
            // computed again for consumption: it stops again
            a.azzera();
            opzione(w.get(), "Option2_1")->setChecked(true);
            QCOMPARE(a.testi(), attesi);
            QVERIFY2(!acceso(), qPrintable(giro));
            opzione(w.get(), "Option2_0")->setChecked(true);

            // a whole list after the stop: on again
            clicca(a.cena);
            QVERIFY(a.boxes.isEmpty());
            QVERIFY2(acceso(), qPrintable(giro));

            // several menus: the one that stops turns it off for them all
            // (with other menus a list of none of its products is no stop)
            opzione(w.get(), "Option1_1")->setChecked(true);
            clicca(a.pranzo);
            QVERIFY2(acceso(), qPrintable(giro));
            clicca(nozze);
            if (caso == QLatin1String("vuota")) {
                QVERIFY(a.boxes.isEmpty());
                QVERIFY2(acceso(), qPrintable(giro));
                clicca(a.pranzo);
                QCOMPARE(a.testi(), attesi);
                QVERIFY2(!acceso(), qPrintable(giro));
            } else {
                QCOMPARE(a.testi(), attesi);
                QVERIFY2(!acceso(), qPrintable(giro));
            }
            // the card corrected: the same menus, computed again, are whole
            corretta();
            a.azzera();
            if (scarico) {
                opzione(w.get(), "Option2_1")->setChecked(true);
            } else {
                AggiornaFinestre(QString(), false);
            }
            QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join('\n')));
            QVERIFY(lista(w.get())->Count() > 0);
            QVERIFY2(acceso(), qPrintable(giro));
            opzione(w.get(), "Option1_0")->setChecked(true);
            disattiva(w.get());
        }
    }

    // Operazioni > Spesa Menu opens the registered window once.
    void registrazione()
    {
        Ambiente a;
        Main m;
        lists::Registra();
        QVERIFY(m.ComandoDisponibile(QStringLiteral("Menu_02_02")));
        QVERIFY(m.EseguiVoce(QStringLiteral("Menu_02_02")));
        QVERIFY(m.EseguiVoce(QStringLiteral("Menu_02_02")));
        QCOMPARE(m.AreaMdi()->subWindowList().size(), 1);
        QVERIFY(qobject_cast<SpesaMenu*>(m.AreaMdi()->subWindowList().first()->widget()));
        QVERIFY(m.ApriFinestra(QStringLiteral("ScaricoMenu")));
        QCOMPARE(m.AreaMdi()->subWindowList().size(), 2);
    }

    void scaricoColonne()
    {
        Ambiente a;
        ScaricoMenu s;
        QCOMPARE(lista(&s)->ColumnCount(), 9);
        for (int c = 7; c <= 9; ++c)
            QCOMPARE(lista(&s)->ColumnWidth(c), 0);
        QVERIFY(!s.cmdCreaLista()->isEnabled());
        s.TreeView1_NodeClick(nodoMenu(&s, a.cena));
        QVERIFY(s.cmdCreaLista()->isEnabled());
        const widgets::ListItem olio = lista(&s)->Item(1);
        QCOMPARE(olio.SubItem(6), QStringLiteral("B%1").arg(a.olio));
        QCOMPARE(olio.SubItem(7), QString::number(a.olio));
        QCOMPARE(olio.SubItem(8), QStringLiteral("Kg"));
        s.TreeView1_NodeClick(::albero(&s)->Node(QStringLiteral("Radice")));
        QVERIFY(!s.cmdCreaLista()->isEnabled());
    }

    void creaLista()
    {
        Ambiente a;
        DocumentoFinto documento;
        const qint64 sale = a.articolo(QStringLiteral("Sale"), {{"QtaPorzione", 0}});
        a.inserisci(QStringLiteral("Menu_Ricette"), {{"Id_Menu", a.cena}, {"Tipo", "P"}, {"Id_Ricetta", sale},
                                                     {"Porzioni_Coperti", 1}, {"GrammaturaUsata", "1"}});
        auto* cornice = new QMdiSubWindow;
        cornice->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<ScaricoMenu> s = new ScaricoMenu;
        cornice->setWidget(s);
        cornice->show();
        s->TreeView1_NodeClick(nodoMenu(s, a.cena));
        QVERIFY2(a.boxes.isEmpty(), qPrintable(a.testi().join(" / ")));
        QCOMPARE(lista(s)->Count(), 3);
        s->cmdCreaLista()->click();
        QCOMPARE(documento.chiamate, 1);
        // Olio 50 g and pane 500 g in kilograms; sale (0) gives no line.
        QCOMPARE(documento.righe.size(), 2);
        QCOMPARE(documento.righe[0],
                 (RigaDocumento{"Olio", QStringLiteral("B%1").arg(a.olio), "0,05", "Kg", QString::number(a.olio)}));
        QCOMPARE(documento.righe[1].prodotto, QStringLiteral("Pane"));
        QCOMPARE(documento.righe[1].quantita, QStringLiteral("0,5"));
        // The keys the stock-document window reads.
        QCOMPARE(documento.argomento.value(0).toMap().keys(),
                 (QStringList{"codiceBarre", "descrizione", "idProdotto", "quantita", "unita"}));
        QCOMPARE(documento.argomento.value(0).toMap().value("descrizione").toString(), QStringLiteral("Olio"));
        QTRY_VERIFY_WITH_TIMEOUT(s.isNull(), supporto::Attesa());
    }

    // Without a stock document to take them the lines stay, and so does
    // the window.
    void creaListaSenzaDocumento()
    {
        Ambiente a;
        ScaricoMenu s;
        s.show();
        s.TreeView1_NodeClick(nodoMenu(&s, a.cena));
        s.cmdCreaLista_Click();
        QCOMPARE(a.boxes.size(), 1);
        QCOMPARE(a.boxes[0].testo, QStringLiteral("<651>"));
        QVERIFY(s.isVisible());
    }
};

QTEST_MAIN(TestFinestreLista)
#include "tst_finestrelista.moc"
