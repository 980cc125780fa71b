// A cook at the keyboard: every working window, opened from its menu entry,
// walked with Tab from the control that has the focus, as it opens, with a
// record opened through its tree, on every page of its tabs. Tab goes from
// one control to the next in the order they are seen (top to bottom, left
// to right inside a frame or a tab page), never stays in a box and reaches
// every box a cook fills; Enter in a one-line box, a drop-down list, a
// check box or an option moves to where Tab goes. The configuration
// dialog opens with the focus in a box, not on a button.

#include "platform/widgets/CodedItems.h"
#include "services/Finestre.h"
#include "settings/Configurazione.h"
#include "support/Cornice.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

using supporto::Cornice;

QString Nome(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The control a focus widget belongs to: a combo's or a spin box's own
// edit line stands for the combo or the spin box.
QWidget* Controllo(QWidget* w)
{
    if (w && w->parentWidget()
        && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
        return w->parentWidget();
    return w;
}

QWidget* Fuoco()
{
    return Controllo(QApplication::focusWidget());
}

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
        return !e->isReadOnly() && Controllo(e) == e;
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
// box and month list (Enter is dropped there) and the analyses' search
// list.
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

// A tab chosen by a click on it, or on the button that stands for it where
// the window shows its tabs as rows of buttons.
void ScegliScheda(QTabWidget* t, int i)
{
    auto* pulsante = t->parentWidget()->findChild<QAbstractButton*>(t->objectName() + QStringLiteral("_%1").arg(i));
    if (!t->tabBar()->isVisible() && pulsante && pulsante->isVisible())
        QTest::mouseClick(pulsante, Qt::LeftButton);
    else
        QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
    QTest::qWait(20);
}

// The window's state walked on every page of its tabs, each chosen by a
// click on its tab.
QStringList Pagine(QWidget* finestra, const QString& stato, supporto::RegistroBox& box)
{
    QWidget* prima = Fuoco();
    QStringList difetti = Cammina(finestra, stato, box);
    for (QTabWidget* t : finestra->findChildren<QTabWidget*>()) {
        if (!t->isVisible())
            continue;
        const int iniziale = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == iniziale || !t->isTabEnabled(i))
                continue;
            ScegliScheda(t, i);
            if (t->currentIndex() != i)
                continue;
            if (!finestra->isAncestorOf(QApplication::focusWidget()))
                t->tabBar()->setFocus(Qt::MouseFocusReason);
            difetti << Cammina(finestra, QStringLiteral("%1, tab \"%2\"").arg(stato, t->tabText(i).remove(QLatin1Char('&'))), box);
        }
        ScegliScheda(t, iniziale);
    }
    if (prima && prima->isVisible())
        prima->setFocus(Qt::TabFocusReason);
    return difetti;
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
};

void TestTastiera::finestre_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("lingua");   // the captions' widths move the controls
    for (const auto& f : supporto::kFinestreDiLavoro)
        for (const char* lingua : {"Italiano", "English"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.finestra), QLatin1String(lingua))))
                << f.voce << lingua;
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
    QTest::qWait(50);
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
        QTest::qWait(50);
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
        ScegliScheda(schede, scheda);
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
        ScegliScheda(schede, 1);   // away first, to come back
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
    QTest::qWait(20);
    QCOMPARE(schede->currentIndex(), scheda);
    QCOMPARE(Nome(Fuoco()), controllo);
}

QTEST_MAIN(TestTastiera)
#include "tst_tastiera.moc"
