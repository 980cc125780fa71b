// A cook at the keyboard: every working window, opened from its menu entry,
// walked with Tab from the control that has the focus, as it opens, with a
// record opened through its tree, on every page of its tabs. Tab goes from
// one control to the next in the order they are seen (top to bottom, left
// to right inside a frame or a tab page), never stays in a box and reaches
// every box a cook fills; Enter in a one-line box, a drop-down list, a
// check box or an option moves to where Tab goes. The configuration
// dialog opens with the focus in a box, not on a button.

#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"
#include "settings/Configurazione.h"
#include "shell/Mnemonici.h"
#include "support/Cornice.h"
#include "support/Fuoco.h"
#include "support/Lingue.h"
#include "support/Schede.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QRadioButton>
#include <QScrollArea>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

using supporto::Cornice;
using supporto::Fuoco;
using supporto::Nome;

// A control too small to be seen (a box that only holds the focus while
// the window works).
bool Invisibile(const QWidget* c)
{
    return c->width() < 4 || c->height() < 4;
}

// A Tab stop a cook sees nothing on: a control too small to be seen, or a
// bare scrolled panel around a card.
bool FermataVuota(const QWidget* c)
{
    return Invisibile(c)
           || (qobject_cast<const QAbstractScrollArea*>(c) && !qobject_cast<const QAbstractItemView*>(c)
               && !qobject_cast<const QPlainTextEdit*>(c) && !qobject_cast<const QTextEdit*>(c));
}

// A control a cook fills: a box that takes typing, a drop-down list, a
// check box or an option, enabled and in sight on the page shown.
bool DaCompilare(QWidget* c, QWidget* finestra)
{
    if (!c->isEnabled() || !c->isVisibleTo(finestra) || !c->isVisible() || Invisibile(c))
        return false;
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return !e->isReadOnly() && supporto::ControlloDi(e) == e;
    if (auto* cb = qobject_cast<QComboBox*>(c)) {
        auto* codificato = qobject_cast<widgets::CodedCombo*>(cb);
        return !(codificato && codificato->Locked());
    }
    if (auto* t = qobject_cast<QPlainTextEdit*>(c))
        return !t->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(c))
        return !t->isReadOnly();
    return qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c) || qobject_cast<QAbstractSpinBox*>(c);
}

// Where Enter moves on as Tab does: a one-line box, a drop-down list, a
// check box, an option.
bool InvioAvanza(QWidget* c)
{
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return !e->isReadOnly();
    return qobject_cast<QComboBox*>(c) || qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)
           || qobject_cast<QAbstractSpinBox*>(c);
}

// The parts of a window a cook reads as one block: a frame, a tab control,
// a scrolled card, a pane of a divider.
bool Sezione(const QWidget* w)
{
    return qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w)
           || qobject_cast<const QScrollArea*>(w) || qobject_cast<const QSplitter*>(w->parentWidget());
}

// The blocks from the window down to a control (the window first).
QList<QWidget*> Sezioni(QWidget* c, QWidget* finestra)
{
    QList<QWidget*> s;
    for (QWidget* p = c->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (Sezione(p))
            s.prepend(p);
    s.prepend(finestra);
    return s;
}

// Reading order of two rectangles: on one row (overlapping by half the
// lower one) from left to right, else from top to bottom.
bool Prima(const QRect& a, const QRect& b)
{
    const int sopra = qMin(a.bottom(), b.bottom()) - qMax(a.top(), b.top());
    if (sopra > qMin(a.height(), b.height()) / 2)
        return a.center().x() < b.center().x();
    return a.center().y() < b.center().y();
}

// Whether `b` comes before `a` as a cook reads the window: the two compared
// as the blocks they lie in under their deepest common block.
bool Indietro(QWidget* a, QWidget* b, QWidget* finestra)
{
    const QList<QWidget*> sa = Sezioni(a, finestra), sb = Sezioni(b, finestra);
    int comune = 0;
    while (comune + 1 < sa.size() && comune + 1 < sb.size() && sa[comune + 1] == sb[comune + 1])
        ++comune;
    QWidget* base = sa[comune];
    QWidget* ba = comune + 1 < sa.size() ? sa[comune + 1] : a;
    QWidget* bb = comune + 1 < sb.size() ? sb[comune + 1] : b;
    auto rett = [base](QWidget* w) { return QRect(w->mapTo(base, QPoint(0, 0)), w->size()); };
    return ba != bb && Prima(rett(bb), rett(ba));
}

// The control after `da` in the focus chain of `finestra` that Tab can give
// the focus to.
QWidget* Seguente(QWidget* da, const QWidget* finestra)
{
    QWidget* dopo = da->nextInFocusChain();
    while (dopo != da && !(dopo->isEnabled() && dopo->isVisible() && (dopo->focusPolicy() & Qt::TabFocus)
                           && !dopo->focusProxy() && finestra->isAncestorOf(dopo)))
        dopo = dopo->nextInFocusChain();
    return dopo;
}

// How many controls Enter moves on from a control: one, as Tab, but two
// from the recipe window's filter (past its tree, to the card), and none in
// the menu's footer (its Enter is the box's own), the covers sheet's year
// box and month list (Enter is dropped there), the analyses' search list
// and the competition card's list of cards (that window leaves Enter to its
// boxes: in the list it picks the card whose title was typed).
int PassiInvio(const QWidget* finestra, const QWidget* c)
{
    const struct {
        const char* finestra;
        const char* controllo;
        int passi;
    } eccezioni[] = {
        {"Ricette", "Combo1", 2},
        {"Menu", "txt1_4", 0},
        {"SchedaCoperti", "txtAnno", 0},
        {"SchedaCoperti", "cboMese", 0},
        {"AnalisiCosti", "CmbListaAnalisi", 0},
        {"SchedaGara", "CmbSchede", 0},
    };
    for (const auto& e : eccezioni)
        if (finestra->objectName() == QLatin1String(e.finestra) && c->objectName() == QLatin1String(e.controllo))
            return e.passi;
    return 1;
}

struct Percorso {
    QList<QPointer<QWidget>> ordine;   // the controls Tab reached, from the first
    QStringList difetti;
};

// Tab pressed on the control with the focus until the focus comes back to
// the first one: what it reached, and where it stayed, looped or left.
Percorso Tab(QWidget* finestra)
{
    Percorso p;
    QWidget* primo = Fuoco();
    if (!primo || !finestra->isAncestorOf(primo)) {
        p.difetti << QStringLiteral("the focus is not in the window (%1)").arg(Nome(primo));
        return p;
    }
    p.ordine << primo;
    for (int n = 0; n < 300; ++n) {
        QWidget* da = Fuoco();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* a = Fuoco();
        if (a == primo)
            return p;
        if (a == da) {
            // on to the next control, to walk the rest
            QWidget* dopo = Seguente(da, finestra);
            p.difetti << QStringLiteral("Tab stays in %1 (next: %2)").arg(Nome(da), Nome(dopo));
            dopo->setFocus(Qt::TabFocusReason);
            a = Fuoco();
            if (a == primo)
                return p;
        }
        if (!a || !finestra->isAncestorOf(a)) {
            p.difetti << QStringLiteral("Tab leaves the window from %1 to %2").arg(Nome(da), Nome(a));
            return p;
        }
        if (p.ordine.contains(a)) {
            p.difetti << QStringLiteral("Tab goes round from %1 back to %2, never to %3")
                             .arg(Nome(da), Nome(a), Nome(primo));
            return p;
        }
        p.ordine << a;
    }
    p.difetti << QStringLiteral("Tab never comes back to %1").arg(Nome(primo));
    return p;
}

// The walk of the page shown: the order, the boxes skipped, Enter.
QStringList Cammina(QWidget* finestra, const QString& dove, supporto::RegistroBox& box)
{
    Percorso p = Tab(finestra);
    QStringList difetti = p.difetti;
    QList<QWidget*> ordine;
    for (const QPointer<QWidget>& w : p.ordine)
        if (w)
            ordine << w;
    // the order: one step back only, where the round closes on the control
    // seen first
    if (p.difetti.isEmpty() && ordine.size() > 1) {
        int primo = 0;
        for (int i = 1; i < ordine.size(); ++i)
            if (Indietro(ordine[primo], ordine[i], finestra))
                primo = i;
        for (int i = 0; i < ordine.size(); ++i) {
            QWidget* a = ordine[i];
            QWidget* b = ordine[(i + 1) % ordine.size()];
            if (b != ordine[primo] && Indietro(a, b, finestra))
                difetti << QStringLiteral("Tab goes back from %1 to %2").arg(Nome(a), Nome(b));
        }
    }
    for (QWidget* w : ordine)
        if (FermataVuota(w))
            difetti << QStringLiteral("Tab stops on %1, where nothing shows").arg(Nome(w));
    // the boxes a cook fills, each reached (of a set of options, one)
    QSet<QWidget*> gruppiRaggiunti;
    for (QWidget* w : ordine)
        if (qobject_cast<QRadioButton*>(w))
            gruppiRaggiunti.insert(w->parentWidget());
    for (QWidget* c : finestra->findChildren<QWidget*>()) {
        if (!DaCompilare(c, finestra) || ordine.contains(c))
            continue;
        if (qobject_cast<QRadioButton*>(c) && gruppiRaggiunti.contains(c->parentWidget()))
            continue;
        difetti << QStringLiteral("Tab never reaches %1").arg(Nome(c));
    }
    // Enter, where it moves on, moves where Tab goes
    if (p.difetti.isEmpty()) {
        for (int i = 0; i < ordine.size(); ++i) {
            QWidget* c = ordine[i];
            if (!c || !InvioAvanza(c) || !c->isVisible() || !c->isEnabled())
                continue;
            c->setFocus(Qt::TabFocusReason);
            if (Fuoco() != c)
                continue;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            const int passi = PassiInvio(finestra, c);
            QWidget* atteso = ordine[(i + passi) % ordine.size()];
            if (Fuoco() != atteso && Fuoco() == c && passi > 0)
                difetti << QStringLiteral("Enter stays in %1").arg(Nome(c));
            else if (Fuoco() != atteso)
                difetti << QStringLiteral("Enter goes from %1 to %2, Tab to %3").arg(Nome(c), Nome(Fuoco()), Nome(atteso));
        }
        if (!ordine.isEmpty() && ordine.first())
            ordine.first()->setFocus(Qt::TabFocusReason);
    }
    box.boxes.clear();
    for (QString& d : difetti)
        d.prepend(dove + QStringLiteral(": "));
    return difetti;
}

// The window's state walked on every page of its tabs, each chosen by a
// click on its tab.
QStringList Pagine(QWidget* finestra, const QString& stato, supporto::RegistroBox& box)
{
    QWidget* prima = Fuoco();
    QStringList difetti = Cammina(finestra, stato, box);
    supporto::PerOgniAltraScheda(finestra, [&](QTabWidget* t, int i) {
        difetti << Cammina(finestra, QStringLiteral("%1, tab \"%2\"").arg(stato, t->tabText(i).remove(QLatin1Char('&'))), box);
    });
    if (prima && prima->isVisible())
        prima->setFocus(Qt::TabFocusReason);
    return difetti;
}

// Whether a control shows once the page of tabs it lies on is chosen.
bool SuUnaPagina(const QWidget* c, const QWidget* finestra)
{
    for (const QWidget* w = c; w && w != finestra; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}

// The items of one menu level that show, each with its letter: two items
// of a level never share one.
QStringList DoppiNelLivello(const QList<QAction*>& voci, const QString& dove)
{
    QStringList difetti;
    QHash<QChar, QString> prese;
    for (QAction* a : voci) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        const QChar l = shell::LetteraMnemonico(a->text());
        if (!l.isNull()) {
            if (prese.contains(l))
                difetti << QStringLiteral("%1: \"%2\" and \"%3\" both take Alt+%4")
                               .arg(dove, prese.value(l), a->text(), QString(l));
            else
                prese.insert(l, a->text());
        }
        if (a->menu())
            difetti << DoppiNelLivello(a->menu()->actions(), dove + QStringLiteral(" > ") + a->text());
    }
    return difetti;
}

// Tab pressed until the control named `nome` has the focus: whether it
// came within `tasti` keys.
bool TabFino(const QString& nome, int tasti = 60)
{
    for (int n = 0; n < tasti && Nome(Fuoco()) != nome; ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return Nome(Fuoco()) == nome;
}

// The recipe window opened from its menu entry on the sample archive, a
// recipe opened through its tree; null when the window does not open.
QWidget* RicettaAperta(Cornice& c)
{
    c.archivio();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    if (!sw)
        return nullptr;
    supporto::ApriDalAlbero(sw->widget(), QString());
    return sw->widget();
}

} // namespace

class TestTastiera : public QObject {
    Q_OBJECT
private slots:
    void finestre_data();
    void finestre();
    void configurazione();
    void tabNelleCaselle_data();
    void tabNelleCaselle();
    void schedeDallaTastiera_data();
    void schedeDallaTastiera();
    void lettereAlt_data() { supporto::InOgniLingua(); }
    void lettereAlt();
    void analisiDallaTastiera_data();
    void analisiDallaTastiera();
    void invioNegliAlberi_data();
    void invioNegliAlberi();
    void menuSuArchivioVuoto();
    void cartelleDallaTastiera();
    void listeDelDocumento_data();
    void listeDelDocumento();
    void pulsantiDeiWizard_data();
    void pulsantiDeiWizard();
};

void TestTastiera::finestre_data()
{
    supporto::FinestreInOgniLingua();   // the captions' widths move the controls
}

// Each working window as it opens, then with a record opened through its
// tree, every page of its tabs, in either language.
void TestTastiera::finestre()
{
    QFETCH(QString, voce);
    QFETCH(QString, lingua);
    Cornice c;
    c.archivio();
    const LinguaDiProva inLingua(lingua);
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QVERIFY(supporto::Assestato(w));
    QStringList difetti = Pagine(w, QStringLiteral("opened"), c.amb);
    supporto::ApriDalAlbero(w, QString());
    if (!w->isAncestorOf(QApplication::focusWidget()))
        Seguente(w, w)->setFocus(Qt::TabFocusReason);
    difetti << Pagine(w, QStringLiteral("a record opened through the tree"), c.amb);
    difetti.removeDuplicates();
    QVERIFY2(difetti.isEmpty(), qPrintable(w->objectName() + QStringLiteral(":\n") + difetti.join(QLatin1Char('\n'))));
}

// The configuration dialog, opened from its menu entry: the focus starts in
// a box a cook fills, and Tab walks every box of every tab.
void TestTastiera::configurazione()
{
    Cornice c;
    QString primo;
    QStringList difetti;
    bool visto = false;
    QTimer::singleShot(0, c.m.get(), [&] {
        auto* d = qobject_cast<Configurazione*>(QApplication::activeModalWidget());
        if (!d)
            return;
        visto = true;
        supporto::Assestato(d);
        QWidget* f = Fuoco();
        if (!f || !d->isAncestorOf(f) || !DaCompilare(f, d))
            primo = Nome(f);
        difetti << Pagine(d, QStringLiteral("opened"), c.amb);
        d->reject();
    });
    QAction* voce = c.m->Voce(QStringLiteral("Menu_01_07"));
    QVERIFY(voce && voce->isEnabled());
    voce->trigger();
    QVERIFY(visto);
    QVERIFY2(primo.isEmpty(), qPrintable(QStringLiteral("the focus starts on %1, not in a box").arg(primo)));
    QVERIFY2(difetti.isEmpty(), qPrintable(QStringLiteral("Configurazione:\n") + difetti.join(QLatin1Char('\n'))));
}

void TestTastiera::tabNelleCaselle_data()
{
    QTest::addColumn<int>("scheda");       // the tab shown first, -1 for the header
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("testo");    // what the cook leaves in it
    for (const char* casella : {"txt1_4", "txt1_5", "txt1_9", "txt1_0", "txt1_12"})
        for (const char* testo : {"", "4"})
            QTest::newRow(qPrintable(QStringLiteral("%1 \"%2\"").arg(QLatin1String(casella), QLatin1String(testo))))
                << -1 << casella << testo;
    QTest::newRow("method text") << 2 << "txtE" << "Impastare la farina";
    QTest::newRow("notes") << 4 << "txtN" << "Servire tiepida";
    QTest::newRow("preparation hours") << 6 << "txt1_2" << "1";
}

// The recipe window with a recipe opened through its tree: a box clicked,
// emptied and typed into as a cook does, then Tab goes to the next control
// and Shift+Tab back, the box keeping just what was typed.
void TestTastiera::tabNelleCaselle()
{
    QFETCH(int, scheda);
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    Cornice c;
    QWidget* w = RicettaAperta(c);
    QVERIFY(w);
    if (scheda >= 0) {
        auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        QVERIFY(schede);
        supporto::ScegliScheda(schede, scheda);
        QCOMPARE(schede->currentIndex(), scheda);
    }
    auto* box = w->findChild<QWidget*>(casella);
    QVERIFY(box && box->isVisible() && box->isEnabled());
    auto* riga = qobject_cast<QLineEdit*>(box);
    auto* testoLungo = qobject_cast<QPlainTextEdit*>(box);
    QVERIFY(riga || testoLungo);
    QWidget* superficie = testoLungo ? testoLungo->viewport() : box;
    QTest::mouseClick(superficie, Qt::LeftButton, {}, superficie->rect().center());
    QCOMPARE(Fuoco(), box);
    auto contenuto = [&] { return riga ? riga->text() : testoLungo->toPlainText(); };
    QTest::keyClick(box, Qt::Key_End, testoLungo ? Qt::ControlModifier : Qt::NoModifier);
    for (qsizetype n = contenuto().size(); n > 0; --n)
        QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, testo);
    QCOMPARE(contenuto(), testo);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* dopo = Fuoco();
    QVERIFY2(dopo != box, qPrintable(casella + QStringLiteral(" keeps the focus")));
    QVERIFY(dopo && w->isAncestorOf(dopo));
    QCOMPARE(dopo, Seguente(box, w));
    QCOMPARE(contenuto(), testo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Fuoco(), box);
    QCOMPARE(contenuto(), testo);
}

void TestTastiera::schedeDallaTastiera_data()
{
    QTest::addColumn<int>("scheda");
    QTest::addColumn<QString>("controllo");   // the control the tab's page starts in
    QTest::addColumn<int>("tasto");           // chosen by the arrows and this key, or 0 for a click
    const struct {
        int scheda;
        const char* controllo;
    } schede[] = {{1, "cboIng"}, {2, "txtE"}, {4, "txtN"}, {5, "TxtIRip"}, {6, "txt1_1"}, {0, "cboCategoria"}};
    for (const auto& s : schede)
        for (const auto& [tasto, come] : {std::pair{int(Qt::Key_Space), "Space"}, std::pair{int(Qt::Key_Return), "Enter"},
                                          std::pair{0, "a click"}})
            QTest::newRow(qPrintable(QStringLiteral("%1 by %2").arg(QLatin1String(s.controllo), QLatin1String(come))))
                << s.scheda << s.controllo << tasto;
}

// The recipe window's tabs chosen from their row of buttons, by a click or
// by the arrows and then Space or Enter: the page's first control takes the
// focus, so that what the cook types next goes into it.
void TestTastiera::schedeDallaTastiera()
{
    QFETCH(int, scheda);
    QFETCH(QString, controllo);
    QFETCH(int, tasto);
    const bool tastiera = tasto != 0;
    Cornice c;
    QWidget* w = RicettaAperta(c);
    QVERIFY(w);
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    QVERIFY(schede);
    if (scheda == 0)
        supporto::ScegliScheda(schede, 1);   // away first, to come back
    auto* pulsante = w->findChild<QAbstractButton*>(QStringLiteral("SSTab1_%1").arg(scheda));
    QVERIFY(pulsante && pulsante->isVisible());
    if (tastiera) {
        // Tab from the header's last box to the row of tabs, the arrows to
        // the tab, Space to choose it
        auto* ultima = w->findChild<QWidget*>(QStringLiteral("txt1_16"));
        QVERIFY(ultima);
        ultima->setFocus(Qt::TabFocusReason);
        for (int n = 0; n < 3 && !Fuoco()->objectName().startsWith(QLatin1String("SSTab1_")); ++n)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(qobject_cast<QAbstractButton*>(Fuoco()) && Fuoco()->objectName().startsWith(QLatin1String("SSTab1_")),
                 qPrintable(Nome(Fuoco())));
        for (int n = 0; n < 12 && Fuoco() != pulsante; ++n) {
            const QPoint qui = Fuoco()->mapTo(w, QPoint(0, 0)), la = pulsante->mapTo(w, QPoint(0, 0));
            QTest::keyClick(QApplication::focusWidget(), la.y() > qui.y() ? Qt::Key_Down
                                                         : la.y() < qui.y() ? Qt::Key_Up
                                                         : la.x() > qui.x() ? Qt::Key_Right
                                                                            : Qt::Key_Left);
        }
        QCOMPARE(Fuoco(), pulsante);
        QTest::keyClick(pulsante, Qt::Key(tasto));
    } else {
        QTest::mouseClick(pulsante, Qt::LeftButton);
    }
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(schede->currentIndex(), scheda);
    QCOMPARE(Nome(Fuoco()), controllo);
}

// The pages of stacked panels (a tab's page among them) a control lies on:
// two controls show together unless they lie on two pages of one stack.
QHash<QStackedWidget*, QWidget*> PagineDi(QWidget* c, const QWidget* finestra)
{
    QHash<QStackedWidget*, QWidget*> pagine;
    for (QWidget* w = c; w && w != finestra; w = w->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pagine.insert(pila, w);
    return pagine;
}

bool InsiemeAVista(QWidget* a, QWidget* b, const QWidget* finestra)
{
    const QHash<QStackedWidget*, QWidget*> pa = PagineDi(a, finestra), pb = PagineDi(b, finestra);
    for (auto i = pa.cbegin(); i != pa.cend(); ++i)
        if (pb.contains(i.key()) && pb.value(i.key()) != i.value())
            return false;
    return true;
}

// Alt and a letter opens one menu, picks one item of a menu, presses one
// button: no two items of a menu level share a letter, no button or
// captioned box of a working window, opened from its menu entry, takes a
// letter of the menu bar (the window's control would win and the menu be
// out of reach of Alt from that window), and no two buttons, captioned
// boxes or tabs of a window that show together share a letter (Alt would
// only move between them, pressing neither).
void TestTastiera::lettereAlt()
{
    QFETCH(QString, lingua);
    Cornice c;
    c.archivio();
    const LinguaDiProva inLingua(lingua);
    QStringList difetti = DoppiNelLivello(c.m->menuBar()->actions(), QStringLiteral("menu bar"));
    QHash<QChar, QString> barra;
    for (QAction* a : c.m->menuBar()->actions())
        if (a->isVisible() && !shell::LetteraMnemonico(a->text()).isNull())
            barra.insert(shell::LetteraMnemonico(a->text()), a->text());
    QCOMPARE(barra.size(), 9);   // every menu of the bar has its letter

    for (const auto& f : supporto::kFinestreDiLavoro) {
        QMdiSubWindow* sw = c.comando(QLatin1String(f.voce));
        QVERIFY2(sw, f.voce);
        QWidget* w = sw->widget();
        QList<QPair<QWidget*, QString>> controlli;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            controlli << qMakePair(static_cast<QWidget*>(b), b->text());
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy())
                controlli << qMakePair(static_cast<QWidget*>(l), l->text());
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            if (t->tabBar()->isVisibleTo(w))
                for (int i = 0; i < t->count(); ++i)
                    controlli << qMakePair(static_cast<QWidget*>(t->tabBar()), t->tabText(i));
        QList<QPair<QWidget*, QString>> conLettera;
        for (const auto& [controllo, testo] : controlli) {
            const QChar l = shell::LetteraMnemonico(testo);
            if (l.isNull() || !SuUnaPagina(controllo, w))
                continue;
            if (barra.contains(l))
                difetti << QStringLiteral("%1: %2 \"%3\" takes Alt+%4 of the menu \"%5\"")
                               .arg(w->objectName(), Nome(controllo), testo, QString(l), barra.value(l));
            for (const auto& [altro, suoTesto] : std::as_const(conLettera))
                if (shell::LetteraMnemonico(suoTesto) == l && InsiemeAVista(controllo, altro, w))
                    difetti << QStringLiteral("%1: %2 \"%3\" and %4 \"%5\" both take Alt+%6")
                                   .arg(w->objectName(), Nome(altro), suoTesto, Nome(controllo), testo, QString(l));
            conLettera << qMakePair(controllo, testo);
        }
        G().UscitaInCorso = true;   // closed without the save questions
        sw->close();
        G().UscitaInCorso = false;
        QVERIFY(supporto::Assestato(c.m.get()));
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

void TestTastiera::analisiDallaTastiera_data()
{
    QTest::addColumn<int>("tasto");   // what presses the button with the focus
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

// The cost analysis by keys alone, from its menu entry: Tab goes from the
// list of analyses to every button of the toolbar that works now, one
// press of Nuovo starts an analysis with the cursor in its description,
// and Tab goes on from there to the cost sheet, which takes a figure.
void TestTastiera::analisiDallaTastiera()
{
    QFETCH(int, tasto);
    Cornice c;
    c.archivio();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_03"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QVERIFY(supporto::Assestato(w));
    QVERIFY(TabFino(QStringLiteral("CmbListaAnalisi")));
    auto* nuovo = w->findChild<QToolButton*>(QStringLiteral("Toolbar1_Nuovo"));
    QVERIFY(nuovo && nuovo->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(Nome(Fuoco()), nuovo->objectName());

    // every button that works, left to right, then the description's turn
    QStringList raggiunti;
    for (int n = 0; n < 6 && qobject_cast<QToolButton*>(Fuoco()); ++n) {
        raggiunti << Nome(Fuoco());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList attesi;
    for (QToolButton* b : w->findChildren<QToolButton*>())
        if (b->isEnabled() && b->isVisible() && b->defaultAction())
            attesi << b->objectName();
    std::sort(attesi.begin(), attesi.end(), [w](const QString& a, const QString& b) {
        return w->findChild<QWidget*>(a)->mapTo(w, QPoint()).x() < w->findChild<QWidget*>(b)->mapTo(w, QPoint()).x();
    });
    QCOMPARE(raggiunti, attesi);

    // Nuovo pressed: the analysis starts in its description
    nuovo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(nuovo, Qt::Key(tasto));
    QVERIFY(supporto::Assestato(w));
    auto* descrizione = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    QVERIFY(descrizione && descrizione->isEnabled());
    QCOMPARE(Fuoco(), static_cast<QWidget*>(descrizione));
    QTest::keyClicks(descrizione, QStringLiteral("Giugno"));

    // on to the sheet
    auto* foglio = w->findChild<widgets::CellGrid*>(QStringLiteral("Grid1"));
    QVERIFY(foglio && foglio->isEnabled());
    bool nelFoglio = false;
    for (int n = 0; n < 10 && !nelFoglio; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        nelFoglio = foglio->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == foglio;
    }
    QVERIFY2(nelFoglio, qPrintable(Nome(Fuoco())));
    // Salva is on now, and reached by Shift+Tab back from the description
    auto* salva = w->findChild<QToolButton*>(QStringLiteral("Toolbar1_Salva"));
    QVERIFY(salva);
    descrizione->setFocus(Qt::TabFocusReason);
    if (salva->isEnabled()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(qobject_cast<QToolButton*>(Fuoco()));
    }
}

void TestTastiera::invioNegliAlberi_data()
{
    QTest::addColumn<QString>("voce");
    QTest::newRow("products") << "Menu_06_01";
    QTest::newRow("recipes") << "Menu_06_02";
    QTest::newRow("menus") << "Menu_06_03";
    QTest::newRow("quotes") << "Menu_02_01";
}

// Enter in a window's tree moves on to the next control, as Tab does, and
// opens no record; Space opens the node the cursor is on, as a click.
void TestTastiera::invioNegliAlberi()
{
    QFETCH(QString, voce);
    Cornice c;
    c.archivio();
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    QVERIFY(albero && albero->isVisible());
    albero->setFocus(Qt::TabFocusReason);
    QCOMPARE(Fuoco(), static_cast<QWidget*>(albero));
    QSignalSpy clic(albero, &widgets::KeyedTree::NodeClick);
    QWidget* dopo = Seguente(albero, w);
    QTest::keyClick(albero, Qt::Key_Return);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(clic.count(), 0);
    QCOMPARE(Nome(Fuoco()), Nome(dopo));

    albero->setFocus(Qt::TabFocusReason);
    QTest::keyClick(albero, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(clic.count(), 1, supporto::Attesa());
    QCOMPARE(clic.count(), 1);
    c.amb.boxes.clear();
}

// The menu window on an archive with no menu: the tree shows its root
// alone with no node current; Space on it starts a new menu, as a click
// on the root does, and Enter moves on.
void TestTastiera::menuSuArchivioVuoto()
{
    Cornice c;
    c.inserisci(QStringLiteral("DELETE FROM Menu"), {});
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_03"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    auto* descrizione = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    QVERIFY(albero && descrizione);
    QVERIFY(TabFino(QStringLiteral("TreeView1")));
    QTest::keyClick(albero, Qt::Key_Space);
    QVERIFY(supporto::FinitoDaSe(w));   // the cursor goes to the description a moment later
    QVERIFY(descrizione->isEnabled());
    QCOMPARE(Fuoco(), static_cast<QWidget*>(descrizione));
    QTest::keyClicks(descrizione, QStringLiteral("Cena di gala"));
    QCOMPARE(descrizione->text(), QStringLiteral("Cena di gala"));
}

// The configuration's folders chosen by keys: Tab goes from each folder
// box to its "..." button, and Space on it opens the choice of a folder,
// which fills the box.
void TestTastiera::cartelleDallaTastiera()
{
    Cornice c;
    QTemporaryDir scelta;
    QStringList difetti;
    bool visto = false;
    auto& sceltaCartella = Configurazione::SceltaCartella();
    sceltaCartella = [&](QWidget*, const QString&, const QString&) { return scelta.path(); };
    QTimer::singleShot(0, c.m.get(), [&] {
        auto* d = qobject_cast<Configurazione*>(QApplication::activeModalWidget());
        if (!d)
            return;
        visto = true;
        for (int i : {0, 1, 3}) {
            auto* casella = d->findChild<QLineEdit*>(QStringLiteral("txt2_%1").arg(i));
            d->MostraCampo(casella);
            supporto::Assestato(d);
            casella->setFocus(Qt::TabFocusReason);
            QTest::keyClick(casella, Qt::Key_Tab);
            const QString pulsante = QStringLiteral("cmdCartella_%1").arg(i);
            if (Nome(Fuoco()) != pulsante) {
                difetti << QStringLiteral("Tab goes from txt2_%1 to %2, not to %3").arg(i).arg(Nome(Fuoco()), pulsante);
                continue;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            supporto::Assestato(d);
            if (QDir(casella->text()) != QDir(scelta.path()))
                difetti << QStringLiteral("txt2_%1 holds \"%2\" after the choice").arg(i).arg(casella->text());
        }
        d->reject();
    });
    c.m->Voce(QStringLiteral("Menu_01_07"))->trigger();
    sceltaCartella = nullptr;
    QVERIFY(visto);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

void TestTastiera::listeDelDocumento_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("testo");   // typed first (the products list what starts so)
    for (const char* l : {"cboDocumento", "cboFornitore", "cboPagamento"})
        QTest::newRow(l) << l << "";
    QTest::newRow("cboProdotto") << "cboProdotto" << "f";
}

// A new stock document started by keys ("+" comes right after the
// document's number): Down opens each of its lists with their entries (the
// products that start with what is typed), as Alt+Down does.
void TestTastiera::listeDelDocumento()
{
    QFETCH(QString, lista);
    QFETCH(QString, testo);
    Cornice c;
    c.archivio();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* numero = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    QVERIFY(numero);
    // "+" (the focus is on it as the window opens): a new document
    auto* piu = w->findChild<QAbstractButton*>(QStringLiteral("Command1"));
    QVERIFY(piu && piu->isEnabled());
    piu->setFocus(Qt::TabFocusReason);
    QTest::keyClick(piu, Qt::Key_Space);
    QVERIFY(supporto::Assestato(sw->widget()));
    // from the number, "+" and "..." (those that work now) are the next
    // stops, then the date
    QVERIFY(numero->isEnabled());
    QStringList attesi, raggiunti;
    for (const char* n : {"Command1", "Command2"})
        if (w->findChild<QWidget*>(QLatin1String(n))->isEnabled())
            attesi << QLatin1String(n);
    attesi << QStringLiteral("txt1_1");
    numero->setFocus(Qt::TabFocusReason);
    for (int n = 0; n < attesi.size(); ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        raggiunti << Nome(Fuoco());
    }
    QCOMPARE(raggiunti, attesi);
    auto* cb = w->findChild<widgets::CodedCombo*>(lista);
    QVERIFY(cb && cb->isEnabled());
    QVERIFY(TabFino(lista));
    QTest::keyClicks(QApplication::focusWidget(), testo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(cb->view()->isVisible(), supporto::Attesa());
    QVERIFY(cb->count() > 0);
    QTest::keyClick(cb->view(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!cb->view()->isVisible(), supporto::Attesa());
    c.amb.boxes.clear();
}

void TestTastiera::pulsantiDeiWizard_data()
{
    QTest::addColumn<QString>("dialogo");
    QTest::newRow("recipe wizard") << "frmWizard";
    QTest::newRow("menu wizard") << "frmWizardMenu";
}

// The wizards' buttons are walked by Tab as they stand, left to right
// (Indietro, Avanti, Fine, Annulla); Enter on Avanti presses it.
void TestTastiera::pulsantiDeiWizard()
{
    QFETCH(QString, dialogo);
    Cornice c;
    c.archivio();
    QStringList ordine, atteso;
    int premuti = -1;
    bool visto = false;
    QTimer::singleShot(0, c.m.get(), [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        visto = true;
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d))
            qWarning("the wizard was not made active");
        supporto::Assestato(d);
        QList<QPushButton*> pulsanti;
        for (const char* n : {"cmdIndietro", "cmdAvanti", "cmdFine", "cmdAnnulla"})
            pulsanti << d->findChild<QPushButton*>(QLatin1String(n));
        for (QPushButton* b : pulsanti)
            b->setEnabled(true);
        std::sort(pulsanti.begin(), pulsanti.end(), [d](QPushButton* a, QPushButton* b) {
            return a->mapTo(d, QPoint()).x() < b->mapTo(d, QPoint()).x();
        });
        for (QPushButton* b : pulsanti)
            atteso << b->objectName();
        pulsanti.first()->setFocus(Qt::TabFocusReason);
        for (int n = 0; n < 4; ++n) {
            ordine << Nome(Fuoco());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Enter on Avanti presses it
        auto* avanti = d->findChild<QPushButton*>(QStringLiteral("cmdAvanti"));
        avanti->setFocus(Qt::TabFocusReason);
        QSignalSpy premuto(avanti, &QPushButton::clicked);
        QTest::keyClick(avanti, Qt::Key_Return);
        premuti = premuto.count();
        c.amb.boxes.clear();
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
    c.m->ApriDialogo(dialogo);
    QVERIFY(visto);
    QCOMPARE(ordine, atteso);
    QCOMPARE(premuti, 1);
    c.amb.boxes.clear();
}

QTEST_MAIN(TestTastiera)
#include "tst_tastiera.moc"
