// A cook at the keyboard, from the program's own start: every working
// window, opened from its menu entry, walked with Tab from the control that
// has the focus until the focus comes back to it, never resting on the
// window's frame, on a box too small to be seen or on nothing, and reaching
// every button; the cost analysis saved and a recipe put into a menu by
// keys alone; a group's name refused without ending the program; the focus
// left where the cook sees it after Annulla and Page Down.

#include "platform/dao/dao.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"
#include "platform/shell/Shell.h"
#include "services/Globali.h"
#include "support/Cornice.h"
#include "support/Fuoco.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"
#include "support/Schede.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

using supporto::Cornice;
using supporto::Fuoco;
using supporto::Nome;

// The program started as the cook starts it, in `lingua`, on the sample
// kitchen.
struct CucinaAvviata : Cornice {
    explicit CucinaAvviata(const QString& lingua)
        : Cornice(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma)
    {
        // the frame made the active window, as the cook's desktop makes it
        // (an X server without a window manager activates nothing)
        if (m) {
            m->activateWindow();
            if (!QTest::qWaitForWindowActive(m.get()))
                qWarning("the main window did not become active");
        }
    }
};

// The working window opened from its menu entry, once the focus is in it.
QWidget* Apri(Cornice& c, const QString& voce)
{
    QMdiSubWindow* sw = c.comando(voce);
    if (!sw)
        return nullptr;
    QWidget* w = sw->widget();
    if (!QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); }, supporto::Attesa()))
        qWarning("the focus did not come into %s", qPrintable(w->objectName()));
    return w;
}

// Where a Tab step must never rest: the window's frame or the window
// itself, nothing, a control outside the window, one hidden or too small to
// be seen.
QString FermataSbagliata(QWidget* f, QWidget* finestra)
{
    if (!f)
        return QStringLiteral("nothing has the focus");
    if (f == finestra || f == finestra->parentWidget())
        return QStringLiteral("the focus is on the window's frame");
    if (!finestra->isAncestorOf(f))
        return QStringLiteral("the focus is outside the window, on %1").arg(Nome(f));
    if (!f->isVisible() || f->width() < 4 || f->height() < 4)
        return QStringLiteral("the focus is on %1, which cannot be seen").arg(Nome(f));
    return QString();
}

// The buttons a cook presses on the page shown: visible and enabled; of a
// set of options or of an exclusive group, the set stands as one. The small
// buttons of other controls (a box's clear button, a tab row's arrows, a
// table's corner) are those controls' own.
QList<QList<QAbstractButton*>> Pulsanti(QWidget* finestra)
{
    QList<QList<QAbstractButton*>> insiemi;
    QHash<QObject*, int> gruppi;
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled())
            continue;
        bool diAltri = false;
        for (QWidget* p = b->parentWidget(); p && p != finestra && !diAltri; p = p->parentWidget())
            diAltri = qobject_cast<QLineEdit*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)
                      || qobject_cast<QTabBar*>(p) || qobject_cast<QAbstractItemView*>(p);
        if (diAltri)
            continue;
        QObject* insieme = nullptr;
        if (b->group() && b->group()->exclusive())
            insieme = b->group();
        else if (b->autoExclusive())
            insieme = b->parentWidget();
        if (insieme && gruppi.contains(insieme)) {
            insiemi[gruppi.value(insieme)] << b;
            continue;
        }
        if (insieme)
            gruppi.insert(insieme, int(insiemi.size()));
        insiemi << QList<QAbstractButton*>{b};
    }
    return insiemi;
}

// The controls of the window, other than `c`, that Tab could give the focus
// to on the page shown: visible, enabled, large enough to be seen and taking
// the focus from the keyboard (a combo's edit line and a list's viewport
// stand for their control, which is counted itself).
QStringList AltriFermi(QWidget* finestra, QWidget* c)
{
    QStringList altri;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (w == c || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible()
            || w->width() < 4 || w->height() < 4)
            continue;
        altri << Nome(w);
    }
    return altri;
}

// Tab pressed from the control with the focus until the focus comes back to
// it; a grid whose cells Tab walks is followed to its end. A window whose
// only control that can take the focus is the first one (a tree while no
// record is open and the card is locked) comes back to it at once. What went
// wrong.
QStringList Giro(QWidget* finestra, const QString& dove)
{
    QStringList difetti;
    QWidget* primo = Fuoco();
    if (const QString d = FermataSbagliata(primo, finestra); !d.isEmpty())
        return {dove + QStringLiteral(": before the first Tab, ") + d};
    QList<QPointer<QWidget>> raggiunti{primo};
    bool tornato = false;
    for (int n = 0; n < 400 && !tornato; ++n) {
        QWidget* da = Fuoco();
        if (!QApplication::focusWidget())
            break;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* a = Fuoco();
        if (const QString d = FermataSbagliata(a, finestra); !d.isEmpty()) {
            difetti << QStringLiteral("%1: Tab from %2: %3").arg(dove, Nome(da), d);
            break;
        }
        if (a == da && !qobject_cast<widgets::CellGrid*>(a)) {
            if (const QStringList altri = AltriFermi(finestra, a); a != primo || !altri.isEmpty()) {
                difetti << QStringLiteral("%1: Tab stays in %2 (never reaching %3)").arg(dove, Nome(da), altri.join(QLatin1String(", ")));
                break;
            }
        }
        tornato = a == primo;
        if (!raggiunti.contains(a))
            raggiunti << a;
        else if (!tornato && a != da) {
            difetti << QStringLiteral("%1: Tab goes round from %2 back to %3, never to %4")
                           .arg(dove, Nome(da), Nome(a), Nome(primo));
            break;
        }
    }
    if (difetti.isEmpty() && !tornato)
        difetti << QStringLiteral("%1: Tab never comes back to %2 (the focus stays in %3)").arg(dove, Nome(primo), Nome(Fuoco()));
    if (!difetti.isEmpty())
        return difetti;
    for (const QList<QAbstractButton*>& insieme : Pulsanti(finestra)) {
        bool visto = false;
        for (QAbstractButton* b : insieme)
            visto = visto || raggiunti.contains(b);
        if (!visto)
            difetti << QStringLiteral("%1: Tab never reaches the button %2 \"%3\"")
                           .arg(dove, Nome(insieme.first()), insieme.first()->text());
    }
    return difetti;
}

// The walk on the page shown and on every other page of the window's tabs.
QStringList GiroDellePagine(QWidget* finestra, const QString& stato)
{
    QStringList difetti = Giro(finestra, stato);
    supporto::PerOgniAltraScheda(finestra, [&](QTabWidget* t, int i) {
        // the page's first control, as the cook enters the page
        if (!finestra->isAncestorOf(QApplication::focusWidget()) || qobject_cast<QTabBar*>(Fuoco()))
            shell::spostaFuoco(t->currentWidget(), true);
        difetti << Giro(finestra, QStringLiteral("%1, tab \"%2\"").arg(stato, t->tabText(i).remove(QLatin1Char('&'))));
    });
    return difetti;
}

// Tab pressed until the control named `nome` has the focus: whether it
// came within `tasti` keys.
bool TabFino(const QString& nome, int tasti = 80)
{
    for (int n = 0; n < tasti && QApplication::focusWidget() && Nome(Fuoco()) != nome; ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return Nome(Fuoco()) == nome;
}

// Tab on to the toolbar's Salva and Space on it: the record saved, without
// a word to the cook.
void SalvaDallaTastiera(Cornice& c, QWidget* w)
{
    auto* salva = w->findChild<QToolButton*>(QStringLiteral("Toolbar1_Salva"));
    QVERIFY(salva && salva->isEnabled());
    QVERIFY2(TabFino(salva->objectName()), qPrintable(Nome(Fuoco())));
    QTest::keyClick(salva, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(!salva->isEnabled(), supporto::Attesa());
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
}

// The menu's composition tree and pick list, their nodes keyed "R" and the
// line's id.
QString ChiaveVoce(const widgets::CodedListBox* l, int i)
{
    return QStringLiteral("R") + l->List(i).mid(100).trimmed();
}

} // namespace

class TestTastieraAvvio : public QObject {
    Q_OBJECT
private slots:
    void giro_data();
    void giro();
    void analisiSalvata_data();
    void analisiSalvata();
    void schedaGaraSalvata();
    void ctrlTabFuoriDallaGriglia();
    void ricettaNelMenu();
    void gruppoSenzaNome_data();
    void gruppoSenzaNome();
    void fuocoDopoAnnulla_data();
    void fuocoDopoAnnulla();
    void paginaGiuNellaScheda();
};

void TestTastieraAvvio::giro_data()
{
    supporto::FinestreInOgniLingua();
}

// Every working window from the program's start, as it opens and with a
// record opened through its tree, on every page of its tabs.
void TestTastieraAvvio::giro()
{
    QFETCH(QString, voce);
    QFETCH(QString, lingua);
    CucinaAvviata c(lingua);
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    QWidget* w = Apri(c, voce);
    QVERIFY(w);
    QStringList difetti = GiroDellePagine(w, QStringLiteral("opened"));
    supporto::ApriDalAlbero(w, QString());
    if (!w->isAncestorOf(QApplication::focusWidget()))
        shell::spostaFuoco(w, true);
    difetti << GiroDellePagine(w, QStringLiteral("a record opened through the tree"));
    c.amb.boxes.clear();
    difetti.removeDuplicates();
    QVERIFY2(difetti.isEmpty(), qPrintable(w->objectName() + QStringLiteral(":\n") + difetti.join(QLatin1Char('\n'))));
}

void TestTastieraAvvio::analisiSalvata_data()
{
    QTest::addColumn<QString>("uscita");   // how the sheet is left
    QTest::newRow("Tab past the last amount") << "Tab";
    QTest::newRow("Shift+Tab from the first amount") << "Shift+Tab";
    QTest::newRow("Ctrl+Tab from the amount typed") << "Ctrl+Tab";
}

// A new cost analysis by keys alone: Nuovo, its description, a turnover with
// cents, an amount in the sheet, out of the sheet, on to Salva and Space. The
// analysis is stored as it was shown, and the window opened again from its
// menu shows it so.
void TestTastieraAvvio::analisiSalvata()
{
    QFETCH(QString, uscita);
    CucinaAvviata c(QStringLiteral("Italiano"));
    QVERIFY(c.m && c.m->isEnabled());
    QWidget* w = Apri(c, QStringLiteral("Menu_02_03"));
    QVERIFY(w);
    QVERIFY(TabFino(QStringLiteral("Toolbar1_Nuovo")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    auto* descrizione = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    QVERIFY(descrizione);
    QTRY_COMPARE_WITH_TIMEOUT(Fuoco(), static_cast<QWidget*>(descrizione), supporto::Attesa());
    QTest::keyClicks(descrizione, QStringLiteral("Giugno"));
    QVERIFY(TabFino(QStringLiteral("txt1_1"), 10));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12,5"));
    auto* foglio = w->findChild<widgets::CellGrid*>(QStringLiteral("Grid1"));
    QVERIFY(foglio);
    QVERIFY(TabFino(QStringLiteral("Grid1"), 10));
    // Tab from the heading the sheet is entered on: the first amount
    QTest::keyClick(foglio, Qt::Key_Tab);
    const int riga = foglio->Row(), colonna = foglio->Col();
    QTest::keyClicks(foglio, QStringLiteral("1234"));
    QVERIFY(foglio->TextMatrix(riga, colonna).contains(QLatin1String("1234")));

    // out of the sheet
    if (uscita == QLatin1String("Tab")) {
        for (int n = 0; n < 200 && Fuoco() == foglio; ++n)
            QTest::keyClick(foglio, Qt::Key_Tab);
    } else if (uscita == QLatin1String("Ctrl+Tab")) {
        QTest::keyClick(foglio, Qt::Key_Tab, Qt::ControlModifier);
    } else {
        QTest::keyClick(foglio, Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QVERIFY2(Fuoco() != foglio && w->isAncestorOf(Fuoco()), qPrintable(Nome(Fuoco())));
    // the frame still shows the same working window
    QCOMPARE(c.m->AreaMdi()->activeSubWindow()->widget(), w);
    QVERIFY(foglio->TextMatrix(riga, colonna).remove(QLatin1Char('.')).contains(QLatin1String("1234")));

    // on to Salva, and Space
    SalvaDallaTastiera(c, w);
    if (QTest::currentTestFailed())
        return;
    auto* lista = w->findChild<QComboBox*>(QStringLiteral("CmbListaAnalisi"));
    QVERIFY(lista);
    QVERIFY(lista->findText(QStringLiteral("Giugno"), Qt::MatchStartsWith) >= 0);

    // stored as shown: the turnover with its cents, the amount whole
    auto valore = [](const QString& sql) { return supporto::ValoreQuery(G().DB, sql); };
    QCOMPARE(valore(QStringLiteral("SELECT MAX(Fatturato) FROM AnalisiCosti WHERE Descrizione = 'Giugno'")).toDouble(),
             12.5);
    QCOMPARE(valore(QStringLiteral("SELECT Valore FROM AnalisiCosti WHERE Descrizione = 'Giugno' AND Riga = %1 "
                                   "AND Colonna = %2").arg(riga).arg(colonna))
                 .toString(),
             QStringLiteral("1234"));

    // closed, opened again from its menu and the analysis picked by keys
    QVERIFY(c.m->AreaMdi()->activeSubWindow());
    const QPointer<QWidget> chiusa(w);
    c.m->AreaMdi()->activeSubWindow()->close();
    QTRY_VERIFY_WITH_TIMEOUT(chiusa.isNull(), supporto::Attesa());
    c.comando(QStringLiteral("Menu_02_03"));
    w = c.attivata(QStringLiteral("AnalisiCosti"));
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->isAncestorOf(QApplication::focusWidget()), supporto::Attesa());
    lista = w->findChild<QComboBox*>(QStringLiteral("CmbListaAnalisi"));
    QVERIFY(lista);
    QVERIFY(TabFino(QStringLiteral("CmbListaAnalisi"), 40));
    const int voce = lista->findText(QStringLiteral("Giugno"), Qt::MatchStartsWith);
    QVERIFY(voce >= 0);
    for (int n = 0; n <= voce && lista->currentIndex() != voce; ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTRY_COMPARE_WITH_TIMEOUT(w->findChild<QLineEdit*>(QStringLiteral("txt1_0"))->text(), QStringLiteral("Giugno"), supporto::Attesa());
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txt1_1"))->text(), QStringLiteral("12,50"));
    foglio = w->findChild<widgets::CellGrid*>(QStringLiteral("Grid1"));
    QVERIFY(foglio);
    QCOMPARE(foglio->TextMatrix(riga, colonna), QStringLiteral("1.234"));
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
}

// Outside a grid Ctrl+Tab is still the frame's: it goes to the other
// working window.
void TestTastieraAvvio::ctrlTabFuoriDallaGriglia()
{
    CucinaAvviata c(QStringLiteral("Italiano"));
    QVERIFY(c.m && c.m->isEnabled());
    QWidget* prodotti = Apri(c, QStringLiteral("Menu_06_01"));
    QVERIFY(prodotti);
    QWidget* analisi = Apri(c, QStringLiteral("Menu_02_03"));
    QVERIFY(analisi);
    QCOMPARE(c.m->AreaMdi()->activeSubWindow()->widget(), analisi);
    QVERIFY(!qobject_cast<widgets::CellGrid*>(Fuoco()));
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
    QTRY_COMPARE_WITH_TIMEOUT(c.m->AreaMdi()->activeSubWindow()->widget(), prodotti, supporto::Attesa());

    // from the information tables' grid, Ctrl+Tab leaves the grid and stays
    // in its window, as from the cost sheet
    QWidget* tabelle = Apri(c, QStringLiteral("Menu_01_05"));
    QVERIFY(tabelle);
    auto* griglia = tabelle->findChild<QAbstractItemView*>(QStringLiteral("Grid1"));
    auto* scelta = tabelle->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QVERIFY(griglia && scelta);
    // a table chosen with the arrow
    scelta->setFocus(Qt::TabFocusReason);
    QTest::keyClick(scelta, Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(griglia->isEnabled() && griglia->model() && griglia->model()->columnCount() > 0, supporto::Attesa());
    griglia->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(griglia == QApplication::focusWidget() || griglia->isAncestorOf(QApplication::focusWidget()), supporto::Attesa());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY2(Fuoco() != griglia && !griglia->isAncestorOf(Fuoco()) && tabelle->isAncestorOf(Fuoco()),
             qPrintable(Nome(Fuoco())));
    QCOMPARE(c.m->AreaMdi()->activeSubWindow()->widget(), tabelle);
}

// A new competition card by keys alone: Tab to Nuovo and Space, its title,
// Tab past every box to Salva and Space; the card is stored and listed, and
// Tab reaches Elimina too.
void TestTastieraAvvio::schedaGaraSalvata()
{
    CucinaAvviata c(QStringLiteral("Italiano"));
    QVERIFY(c.m && c.m->isEnabled());
    QWidget* w = Apri(c, QStringLiteral("Menu_01_14"));
    QVERIFY(w);
    QVERIFY2(TabFino(QStringLiteral("Toolbar1_Nuovo")), qPrintable(Nome(Fuoco())));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QWidget* titolo = w->findChild<QWidget*>(QStringLiteral("txt1_0"));
    QVERIFY(titolo);
    QTRY_COMPARE_WITH_TIMEOUT(Fuoco(), titolo, supporto::Attesa());
    QTest::keyClicks(titolo, QStringLiteral("Risotto alla zucca"));
    SalvaDallaTastiera(c, w);
    if (QTest::currentTestFailed())
        return;
    auto* lista = w->findChild<QComboBox*>(QStringLiteral("CmbSchede"));
    QVERIFY(lista);
    QVERIFY(lista->findText(QStringLiteral("Risotto alla zucca")) >= 0);
    QVERIFY2(TabFino(QStringLiteral("Toolbar1_Elimina")), qPrintable(Nome(Fuoco())));
}

// A recipe put into the open menu by keys: a group chosen with the arrows
// and Space in the composition tree, Tab to the pick list, the arrows to a
// recipe the menu lacks, Space.
void TestTastieraAvvio::ricettaNelMenu()
{
    CucinaAvviata c(QStringLiteral("Italiano"));
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    supporto::CucinaManuale();
    QWidget* w = Apri(c, QStringLiteral("Menu_06_03"));
    QVERIFY(w);
    supporto::ApriDalAlbero(w, QStringLiteral("Pranzo di nozze"));
    auto* composizione = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
    auto* lista = w->findChild<widgets::CodedListBox*>(QStringLiteral("lstRicette"));
    QVERIFY(composizione && lista);
    QTRY_VERIFY_WITH_TIMEOUT(composizione->isEnabled(), supporto::Attesa());
    QVERIFY(TabFino(QStringLiteral("TreeView2")));

    // the groups, top to bottom, until one whose pick list offers a
    // recipe the menu lacks
    int scelta = -1;
    QTest::keyClick(composizione, Qt::Key_Home);
    for (int n = 0; n < 40 && scelta < 0; ++n) {
        QTest::keyClick(composizione, Qt::Key_Space);
        QVERIFY(supporto::Assestato(w));
        if (composizione->SelectedItem().Tag() == QLatin1String("G"))
            for (int i = 0; i < lista->ListCount() && scelta < 0; ++i)
                if (lista->List(i).mid(99, 1) == QLatin1String("R") && !composizione->FindNode(ChiaveVoce(lista, i)))
                    scelta = i;
        if (scelta < 0)
            QTest::keyClick(composizione, Qt::Key_Down);
    }
    QVERIFY2(scelta >= 0, "no group offers a recipe the menu lacks");
    const QString chiave = ChiaveVoce(lista, scelta);
    const QString gruppo = composizione->SelectedItem().Key();

    QVERIFY(TabFino(QStringLiteral("lstRicette")));
    QTest::keyClick(lista, Qt::Key_Home);
    for (int n = 0; n < scelta; ++n)
        QTest::keyClick(lista, Qt::Key_Down);
    QCOMPARE(lista->ListIndex(), scelta);
    // Enter moves on and adds nothing
    QTest::keyClick(lista, Qt::Key_Return);
    QVERIFY(!composizione->FindNode(chiave));
    QVERIFY(Fuoco() != static_cast<QWidget*>(lista));
    lista->setFocus(Qt::BacktabFocusReason);
    QCOMPARE(lista->ListIndex(), scelta);
    QTest::keyClick(lista, Qt::Key_Space);
    const widgets::TreeNode riga = composizione->FindNode(chiave);
    QVERIFY2(riga, qPrintable(chiave));
    QCOMPARE(riga.Parent().Key(), gruppo);
    QVERIFY(w->findChild<QPushButton*>(QStringLiteral("cmdApplica"))->isEnabled());
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
}

void TestTastieraAvvio::gruppoSenzaNome_data()
{
    QTest::addColumn<int>("tasto");   // what ends the typing: Enter, Tab, or 0 for a click elsewhere
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("a click on the description") << 0;
}

// A new group's name emptied in its editor: the refusal is said in a box
// that runs as the program's boxes run (its own event loop, the focus
// taken), then the group keeps its name, the program goes on and the keys
// go on working.
void TestTastieraAvvio::gruppoSenzaNome()
{
    QFETCH(int, tasto);
    CucinaAvviata c(QStringLiteral("Italiano"));
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    QWidget* w = Apri(c, QStringLiteral("Menu_06_03"));
    QVERIFY(w);
    supporto::ApriDalAlbero(w, QString());
    auto* composizione = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
    QVERIFY(composizione);
    QTRY_VERIFY_WITH_TIMEOUT(composizione->isEnabled(), supporto::Attesa());
    QVERIFY(TabFino(QStringLiteral("cmdAggiungiG")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(composizione->isAncestorOf(QApplication::focusWidget()), supporto::Attesa());   // the new group's name editor
    QStringList visti;
    G().Presentatore = [&visti](const QString& testo, int, const QString&) {
        visti << testo;
        QMessageBox box;
        box.setText(testo);
        QTimer::singleShot(300, &box, &QMessageBox::accept);
        box.exec();
        return 1;
    };
    const widgets::TreeNode gruppo = composizione->SelectedItem();
    const QString prima = gruppo.Text();
    QVERIFY(!prima.isEmpty());
    QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Space);
    QCOMPARE(editor->text(), QStringLiteral(" "));
    if (tasto)
        QTest::keyClick(editor, Qt::Key(tasto));
    else
        QTest::mouseClick(w->findChild<QLineEdit*>(QStringLiteral("txt1_0")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(visti.size(), 1, supporto::Attesa());
    QVERIFY(supporto::FinitoDaSe(w) && supporto::Assestato());   // the box gone, and whatever the program does then
    c.amb.azzera();
    // the frame active again, as the desktop makes it once a box closes
    c.m->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(c.m.get()));
    QCOMPARE(visti.size(), 1);
    QCOMPARE(composizione->FindNode(gruppo.Key()).Text(), prima);
    // the keys go on: Tab and Enter move the focus inside the window
    QWidget* ora = Fuoco();
    QVERIFY2(ora && w->isAncestorOf(ora), qPrintable(Nome(ora)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(w->isAncestorOf(Fuoco()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(w->isAncestorOf(Fuoco()));
}

void TestTastieraAvvio::fuocoDopoAnnulla_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<bool>("nuovo");   // a new record started by keys, or one opened through the tree
    QTest::newRow("stock document, new") << "Menu_09_02" << true;
    QTest::newRow("adjustment, new") << "Menu_09_03" << true;
    QTest::newRow("recipe, new") << "Menu_06_02" << true;
    QTest::newRow("recipe, opened") << "Menu_06_02" << false;
}

// A record changed and then dropped with Annulla, by keys: the focus is on
// a control the cook sees, in the window.
void TestTastieraAvvio::fuocoDopoAnnulla()
{
    QFETCH(QString, voce);
    QFETCH(bool, nuovo);
    CucinaAvviata c(QStringLiteral("Italiano"));
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    QWidget* w = Apri(c, voce);
    QVERIFY(w);
    if (!nuovo) {
        supporto::ApriDalAlbero(w, QString());
    } else if (auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"))) {
        // Space on the tree's root starts a new record
        QVERIFY(TabFino(albero->objectName()));
        QTest::keyClick(albero, Qt::Key_Home);
        QTest::keyClick(albero, Qt::Key_Space);
    } else {
        // "+" starts a new document
        QVERIFY(TabFino(QStringLiteral("Command1")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    auto* casella = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    QVERIFY(casella);
    QTRY_VERIFY_WITH_TIMEOUT(casella->isEnabled() && !casella->isReadOnly(), supporto::Attesa());
    QVERIFY(supporto::FinitoDaSe(w));   // a recipe's name takes the cursor a moment later
    casella->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(casella, QStringLiteral("12"));
    auto* annulla = w->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"));
    QVERIFY(annulla);
    QTRY_VERIFY_WITH_TIMEOUT(annulla->isEnabled(), supporto::Attesa());
    QVERIFY(TabFino(QStringLiteral("cmdAnnulla")));
    QTest::keyClick(annulla, Qt::Key_Space);
    QVERIFY(supporto::FinitoDaSe(w));
    c.amb.boxes.clear();
    QWidget* f = Fuoco();
    QVERIFY2(FermataSbagliata(f, w).isEmpty(), qPrintable(FermataSbagliata(f, w)));
    QVERIFY2(f->isEnabled(), qPrintable(Nome(f)));
    // and Tab goes on from there
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY2(FermataSbagliata(Fuoco(), w).isEmpty(), qPrintable(FermataSbagliata(Fuoco(), w)));
}

// Page Down and Page Up in the boxes of a recipe's header leave the box
// with the focus in sight: the card does not scroll it away.
void TestTastieraAvvio::paginaGiuNellaScheda()
{
    CucinaAvviata c(QStringLiteral("Italiano"));
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    QWidget* w = Apri(c, QStringLiteral("Menu_06_02"));
    QVERIFY(w);
    supporto::ApriDalAlbero(w, QString());
    auto* scheda = w->findChild<QScrollArea*>(QStringLiteral("scrollDettaglio"));
    QVERIFY(scheda);
    QStringList difetti;
    for (QLineEdit* box : scheda->widget()->findChildren<QLineEdit*>()) {
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly() || box->width() < 4
            || !(box->focusPolicy() & Qt::TabFocus))
            continue;
        scheda->ensureWidgetVisible(box);
        box->setFocus(Qt::TabFocusReason);
        if (!box->hasFocus())
            continue;
        for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}) {
            QTest::keyClick(box, k);
            const QRect r(box->mapTo(scheda->viewport(), QPoint(0, 0)), box->size());
            if (!scheda->viewport()->rect().intersects(r) || !box->hasFocus()) {
                difetti << QStringLiteral("%1 out of sight after %2").arg(Nome(box), k == Qt::Key_PageDown ? "Page Down" : "Page Up");
                break;
            }
        }
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestTastieraAvvio)
#include "tst_tastieraavvio.moc"
