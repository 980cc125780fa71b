// Random input from the program's own start, as a new user throws it: a
// menu entry found on the menu bar, or a control of the active window,
// given real keys and clicks (any text, figures no box holds, dates that
// are none, the keys that move between boxes and windows), every box and
// dialog answered at random, a window sometimes closed under its own box.
// After each step the program still runs and its frame answers.
//
// The run is fixed by its seed, printed at the start: MESTOLIX_CASUALE_SEME
// replays one, MESTOLIX_CASUALE_PASSI sets the steps of a round, and
// MESTOLIX_CASUALE_SECONDI keeps starting the program again, a round a
// seed (the seed, the seed + 1, ...), for that many seconds. A run given
// any of them also has a hurried hand now and then, which does not wait
// for the windows between its actions.
// MESTOLIX_CASUALE_TRACCIA prints every step as it is taken.

#include "platform/widgets/KeyedTree.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"
#include "support/Fuoco.h"
#include "support/RisposteModali.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

using supporto::Avviato;
using supporto::Risposte;
using supporto::Scelta;

// The menu entries no random step takes: the exit ends the program, which
// is the one way a cook ends it on purpose.
const QStringList kVociEscluse = {QStringLiteral("Menu_01_09")};

// The texts a new user types: the figures no box holds, dates that are
// none, a text longer than any field, signs and markup; and any text.
QString Testo(QRandomGenerator& caso)
{
    static const QString fissi[] = {
        QStringLiteral("1e308"),        QStringLiteral("99999999999"),  QStringLiteral("-99999999999"),
        QStringLiteral("32/13/2026"),   QStringLiteral("00/00/0000"),   QStringLiteral("29/02/2027"),
        QStringLiteral("0"),            QStringLiteral("-1"),           QStringLiteral("1,5"),
        QStringLiteral("4339274052,29"), QStringLiteral("' OR 1=1 --"), QStringLiteral("<b>x</b>&amp;"),
        QStringLiteral("%s%n%1"),       QStringLiteral("1.000.000,00"), QStringLiteral(" "),
    };
    const int n = int(std::size(fissi));
    const int quale = caso.bounded(n + 3);
    if (quale < n)
        return fissi[quale];
    if (quale == n)
        return QString(5005, QLatin1Char('9'));
    // any printable text, accents and the euro sign among it
    static const QString lettere = QStringLiteral(" abcdefghijklmnopqrstuvwxyzABCXYZ0123456789.,;:-+*/'\"()[]%&?!"
                                                  "\u00e0\u00e8\u00e9\u00ec\u00f2\u00f9\u20ac");
    QString t;
    const int lunghezza = 1 + caso.bounded(quale == n + 1 ? 12 : 60);
    for (int i = 0; i < lunghezza; ++i)
        t += lettere.at(caso.bounded(int(lettere.size())));
    return t;
}

// A visible, enabled widget that takes input, of `w` and its children.
QList<QWidget*> Controlli(QWidget* w)
{
    QList<QWidget*> scelti;
    if (!w)
        return scelti;
    for (QWidget* x : w->findChildren<QWidget*>()) {
        if (!x->isVisible() || !x->isEnabled() || x->width() <= 0 || x->height() <= 0)
            continue;
        // a combo's or a spin box's own edit line is the combo's
        if (qobject_cast<QComboBox*>(x->parentWidget()) || qobject_cast<QAbstractSpinBox*>(x->parentWidget()))
            continue;
        if (qobject_cast<QAbstractButton*>(x) || qobject_cast<QComboBox*>(x) || qobject_cast<QAbstractItemView*>(x)
            || qobject_cast<QLineEdit*>(x) || qobject_cast<QAbstractSpinBox*>(x) || qobject_cast<QPlainTextEdit*>(x)
            || qobject_cast<QTextEdit*>(x) || qobject_cast<QTabBar*>(x))
            scelti << x;
    }
    return scelti;
}

// A menu entry and the menus a hand opens to reach it, from the bar.
struct VoceRaggiunta {
    QPointer<QAction> azione;
    QList<QPointer<QMenu>> percorso;
};

void RaccogliVoci(QMenu* menu, QList<QPointer<QMenu>> percorso, QList<VoceRaggiunta>& voci)
{
    percorso << menu;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
            continue;
        if (QMenu* sotto = a->menu()) {
            RaccogliVoci(sotto, percorso, voci);
            continue;
        }
        if (kVociEscluse.contains(a->objectName()))
            continue;
        voci << VoceRaggiunta{a, percorso};
    }
}

// Every entry the menu bar offers now (the window menu lists the open
// windows): found on the bar at each step, not from a list of names.
QList<VoceRaggiunta> VociDelMenu(QMenuBar* barra)
{
    QList<VoceRaggiunta> voci;
    for (QAction* a : barra->actions())
        if (a->isVisible() && a->isEnabled() && a->menu())
            RaccogliVoci(a->menu(), {}, voci);
    return voci;
}

QString Nome(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A widget said with the working window or dialog it lies in.
QString Descrivi(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    const QWidget* finestra = w->window();
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p->parentWidget())) {
            finestra = p;
            break;
        }
    return finestra && finestra != w ? Nome(finestra) + QLatin1Char('.') + Nome(w) : Nome(w);
}

// Keys typed one by one into whatever has the focus when each comes (a box
// a key sets off takes the next ones); characters no key of the test's
// keyboard names go as their text.
void Batti(QWidget* w, const QString& testo)
{
    const QPointer<QWidget> primo(w);
    for (const QChar ch : testo) {
        QWidget* f = QApplication::focusWidget() ? QApplication::focusWidget() : primo.data();
        if (!f)
            return;
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f)
            QTest::keyClick(f, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// One round of random steps on the program started as the cook starts it.
class Giro {
public:
    Giro(Avviato& c, Risposte& r, quint32 seme, bool traccia, bool fretta)
        : m_c(c), m_risposte(r), m_caso(seme), m_seme(seme), m_traccia(traccia), m_fretta(fretta)
    {
        m_risposte.prima = [this](QWidget* modale) { return rispondi(modale); };
        m_risposte.primaDelPopup = [this](QWidget* popup) { return scegliNelPopup(popup); };
    }
    ~Giro()
    {
        m_risposte.prima = nullptr;
        m_risposte.primaDelPopup = nullptr;
    }

    // One step, and the program checked after it: false (the step and the
    // steps before it said) when the program ended or its frame stopped
    // answering.
    bool passo(int n)
    {
        m_ora = n;
        m_casoRisposte.seed(m_seme ^ (quint32(n) * 2654435761u));
        // now and then a hurried hand: a few actions with no wait between
        // them, before the window is done with the one before (its
        // half-second timers still pending)
        const int azioni = m_fretta && m_caso.bounded(6) == 0 ? 2 + m_caso.bounded(3) : 1;
        for (int a = 0; a < azioni && m_c.m && !m_c.m->Terminato(); ++a) {
            QString cosa;
            switch (m_caso.bounded(10)) {
            case 0:
            case 1: cosa = voceDelMenu(); break;
            case 2: cosa = tasto(); break;
            case 3: cosa = altraFinestra(); break;
            default: cosa = controllo(); break;
            }
            dici(azioni > 1 ? QStringLiteral("(hurried) ") + cosa : cosa);
        }
        if (!m_c.m || m_c.m->Terminato() || !m_c.m->isVisible())
            return fallito(QStringLiteral("the program ended"));
        // the frame answers: every modal loop ended, the windows settled,
        // the frame takes input again
        if (!m_risposte.finito() || !m_c.m->isEnabled())
            return fallito(QStringLiteral("the frame did not come back to the cook"));
        // (and the active window's short timers run, so the next step meets
        // the same window on any machine)
        if (!m_fretta) {
            QMdiSubWindow* attiva = m_c.m->AreaMdi()->activeSubWindow();
            if (!supporto::FinitoDaSe(attiva ? attiva->widget() : nullptr) || !m_risposte.finito())
                return fallito(QStringLiteral("the frame did not come back to the cook"));
        }
        // (a frame full of windows is closed down a little)
        if (m_c.m->AreaMdi()->subWindowList().size() > 7 && !chiudiUna())
            return fallito(QStringLiteral("a window did not close"));
        return true;
    }

private:
    void dici(const QString& cosa)
    {
        const QString riga = QStringLiteral("seed %1 step %2: %3").arg(m_seme).arg(m_ora).arg(cosa);
        m_storia << riga;
        if (m_storia.size() > 25)
            m_storia.removeFirst();
        if (m_traccia) {
            std::fprintf(stderr, "%s\n", qPrintable(riga));
            std::fflush(stderr);
        }
    }
    bool fallito(const QString& perche)
    {
        qWarning("%s, after:\n%s", qPrintable(perche), qPrintable(m_storia.join(QLatin1Char('\n'))));
        return false;
    }

    QWidget* fuoco()
    {
        if (QWidget* f = QApplication::focusWidget())
            return f;
        if (QMdiSubWindow* sw = m_c.m->AreaMdi()->activeSubWindow())
            return sw->widget();
        return m_c.m.get();
    }

    // The entry clicked through its menus as a hand reaches it; where a
    // menu did not open, the entry run as its click runs it.
    QString voceDelMenu()
    {
        const QList<VoceRaggiunta> voci = VociDelMenu(m_c.m->menuBar());
        if (voci.isEmpty())
            return QStringLiteral("no menu entry");
        const VoceRaggiunta v = voci.at(m_caso.bounded(int(voci.size())));
        const QPointer<QAction> azione(v.azione);
        const QString nome = QStringLiteral("menu %1 \"%2\"").arg(v.azione->objectName(), v.azione->text());
        dici(nome);
        QMenuBar* barra = m_c.m->menuBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(v.percorso.first()->menuAction()).center());
        bool aperto = v.percorso.first() && v.percorso.first()->isVisible();
        for (int i = 1; aperto && i < v.percorso.size(); ++i) {
            QMenu* sopra = v.percorso.at(i - 1);
            if (!sopra || !v.percorso.at(i)) {
                aperto = false;
                break;
            }
            QTest::mouseClick(sopra, Qt::LeftButton, {}, sopra->actionGeometry(v.percorso.at(i)->menuAction()).center());
            aperto = v.percorso.at(i) && v.percorso.at(i)->isVisible();
        }
        if (aperto && azione && v.percorso.last()) {
            QMenu* ultimo = v.percorso.last();
            QTest::mouseClick(ultimo, Qt::LeftButton, {}, ultimo->actionGeometry(azione).center());
            return nome + QStringLiteral(" clicked");
        }
        for (const QPointer<QMenu>& m : v.percorso)
            if (m)
                m->close();
        if (azione && azione->isEnabled())
            azione->trigger();
        return nome + QStringLiteral(" run");
    }

    // A key a cook presses to move on, go back or leave.
    QString tasto()
    {
        QWidget* f = fuoco();
        const QString dove = Descrivi(f);
        switch (m_caso.bounded(9)) {
        case 0: QTest::keyClick(f, Qt::Key_Tab); return QStringLiteral("Tab in ") + dove;
        case 1: QTest::keyClick(f, Qt::Key_Backtab, Qt::ShiftModifier); return QStringLiteral("Shift+Tab in ") + dove;
        case 2: QTest::keyClick(f, Qt::Key_Return); return QStringLiteral("Return in ") + dove;
        case 3: QTest::keyClick(f, Qt::Key_Escape); return QStringLiteral("Escape in ") + dove;
        case 4: {
            const QList<QChar> lettere = supporto::LettereMenu(m_c.m->menuBar());
            if (lettere.isEmpty())
                return QStringLiteral("no menu letter");
            const QChar l = lettere.at(m_caso.bounded(int(lettere.size())));
            QTest::keyClick(f, Qt::Key(l.unicode()), Qt::AltModifier);
            return QStringLiteral("Alt+%1 in ").arg(l) + dove;
        }
        case 5: QTest::keyClick(f, Qt::Key_F4, Qt::ControlModifier); return QStringLiteral("Ctrl+F4 in ") + dove;
        case 6: QTest::keyClick(f, Qt::Key_Tab, Qt::ControlModifier); return QStringLiteral("Ctrl+Tab in ") + dove;
        case 7: {
            const QString testo = Testo(m_caso).left(30);
            Batti(f, testo);
            return QStringLiteral("typed \"%1\" in ").arg(testo) + dove;
        }
        default: {
            const Qt::Key tasti[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Delete, Qt::Key_Space, Qt::Key_F2,
                                     Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
            const Qt::Key t = tasti[m_caso.bounded(int(std::size(tasti)))];
            QTest::keyClick(f, t);
            return QStringLiteral("key %1 in ").arg(QKeySequence(t).toString()) + dove;
        }
        }
    }

    // A click in another window of the frame, or on the menu bar.
    QString altraFinestra()
    {
        const QList<QMdiSubWindow*> finestre = m_c.m->AreaMdi()->subWindowList();
        if (finestre.isEmpty() || m_caso.bounded(4) == 0) {
            QMenuBar* barra = m_c.m->menuBar();
            const QList<QAction*> voci = barra->actions();
            if (voci.isEmpty())
                return QStringLiteral("no menu bar");
            QAction* a = voci.at(m_caso.bounded(int(voci.size())));
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(a).center());
            return QStringLiteral("click on the menu bar ") + a->text();
        }
        QMdiSubWindow* sw = finestre.at(m_caso.bounded(int(finestre.size())));
        QWidget* dentro = sw->widget() ? sw->widget() : sw;
        const QPoint p(m_caso.bounded(qMax(1, dentro->width())), m_caso.bounded(qMax(1, dentro->height())));
        QWidget* sotto = dentro->childAt(p);
        QWidget* bersaglio = sotto ? sotto : dentro;
        const QString nome = QStringLiteral("click in window ") + Descrivi(bersaglio);
        dici(nome);
        QTest::mouseClick(bersaglio, Qt::LeftButton, {}, bersaglio->mapFrom(dentro, p));
        return nome;
    }

    bool chiudiUna()
    {
        dici(QStringLiteral("too many windows: Ctrl+F4"));
        QMdiSubWindow* sw = m_c.m->AreaMdi()->subWindowList().constFirst();
        const QPointer<QMdiSubWindow> chiusa(sw);
        m_c.attiva(sw);
        QTest::keyClick(fuoco(), Qt::Key_F4, Qt::ControlModifier);
        if (!m_risposte.finito())
            return false;
        if (chiusa) {
            // a close the cook cancelled: closed as the program's end closes it
            G().UscitaInCorso = true;
            chiusa->close();
            G().UscitaInCorso = false;
        }
        return m_risposte.finito();
    }

    // Text typed, or pasted with Ctrl+V as a cook pastes it, then maybe a
    // key that leaves the box.
    void scrivi(QWidget* casella, const QString& testo)
    {
        if (testo.size() > 100 || m_caso.bounded(5) == 0) {
            QGuiApplication::clipboard()->setText(testo);
            QTest::keyClick(casella, Qt::Key_V, Qt::ControlModifier);
        } else {
            Batti(casella, testo);
        }
    }
    QString poi()
    {
        QWidget* f = fuoco();
        switch (m_caso.bounded(5)) {
        case 0: QTest::keyClick(f, Qt::Key_Tab); return QStringLiteral(", Tab");
        case 1: QTest::keyClick(f, Qt::Key_Return); return QStringLiteral(", Return");
        case 2: QTest::keyClick(f, Qt::Key_Backtab, Qt::ShiftModifier); return QStringLiteral(", Shift+Tab");
        default: return QString();
        }
    }

    // A control of the active window (the frame's toolbar when no window
    // is open) clicked, typed into or picked from.
    QString controllo()
    {
        QMdiSubWindow* sw = m_c.m->AreaMdi()->activeSubWindow();
        QList<QWidget*> controlli = Controlli(sw ? sw->widget() : nullptr);
        if (controlli.isEmpty())
            return voceDelMenu();
        QWidget* w = controlli.at(m_caso.bounded(int(controlli.size())));
        const QPointer<QWidget> vivo(w);
        const QString dove = Descrivi(w);
        dici(QStringLiteral("on ") + dove);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            return QStringLiteral("click ") + dove;
        }
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            if (t->count() > 0)
                QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(m_caso.bounded(t->count())).center());
            return QStringLiteral("tab of ") + dove;
        }
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            switch (m_caso.bounded(3)) {
            case 0:
                // its list opens; the pop-up is closed as the cook closes it
                QTest::mouseClick(cb, Qt::LeftButton, {}, cb->rect().center());
                return QStringLiteral("click combo ") + dove;
            case 1: {
                cb->setFocus(Qt::MouseFocusReason);
                const int giu = m_caso.bounded(4);
                for (int i = 0; i < giu && vivo && vivo->hasFocus(); ++i)
                    QTest::keyClick(cb, m_caso.bounded(3) ? Qt::Key_Down : Qt::Key_Up);
                return QStringLiteral("arrows in combo ") + dove + (vivo ? poi() : QString());
            }
            default: {
                if (!cb->isEditable())
                    return QStringLiteral("nothing typed in a closed combo ") + dove;
                QTest::mouseClick(cb, Qt::LeftButton, {}, QPoint(4, cb->height() / 2));
                if (!vivo)
                    return dove;
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : cb, Qt::Key_A,
                                Qt::ControlModifier);
                const QString testo = Testo(m_caso);
                scrivi(QApplication::focusWidget() ? QApplication::focusWidget() : cb, testo);
                return QStringLiteral("typed %1 chars \"%2\" in combo ").arg(testo.size()).arg(testo.left(20)) + dove
                       + poi();
            }
            }
        }
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            QAbstractItemModel* modello = v->model();
            if (!modello || modello->rowCount(v->rootIndex()) == 0) {
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->viewport()->rect().center());
                return QStringLiteral("click in empty list ") + dove;
            }
            // a row of the top level, or under an open branch
            QModelIndex genitore = v->rootIndex();
            QModelIndex i = modello->index(m_caso.bounded(modello->rowCount(genitore)), 0, genitore);
            while (i.isValid() && modello->rowCount(i) > 0 && m_caso.bounded(2)) {
                if (auto* albero = qobject_cast<QTreeView*>(v))
                    albero->expand(i);
                i = modello->index(m_caso.bounded(modello->rowCount(i)), 0, i);
            }
            const int colonne = modello->columnCount(i.parent());
            if (colonne > 1)
                i = i.sibling(i.row(), m_caso.bounded(colonne));
            v->scrollTo(i);
            const QRect r = v->visualRect(i);
            if (r.isEmpty())
                return QStringLiteral("row hidden in ") + dove;
            if (m_caso.bounded(6) == 0) {
                clicDestro(v->viewport(), r.center());
                return QStringLiteral("right click row %1 col %2 of ").arg(i.row()).arg(i.column()) + dove;
            }
            if (m_caso.bounded(4) == 0)
                QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
            else
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
            QString fatto = QStringLiteral("click row %1 col %2 of ").arg(i.row()).arg(i.column()) + dove;
            if (vivo && m_caso.bounded(3) == 0) {
                // a cell typed over, as a grid takes a key
                const QString testo = Testo(m_caso);
                QWidget* f = fuoco();
                Batti(f, testo.left(40));
                fatto += QStringLiteral(" typed \"%1\"").arg(testo.left(20)) + poi();
            }
            return fatto;
        }
        if (m_caso.bounded(8) == 0) {
            clicDestro(w, QPoint(qMin(4, w->width() - 1), w->height() / 2));
            return QStringLiteral("right click ") + dove;
        }
        // a box: clicked into, its text selected, then typed over
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(qMin(4, w->width() - 1), w->height() / 2));
        if (!vivo)
            return QStringLiteral("click ") + dove;
        QWidget* dentro = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        if (m_caso.bounded(3))
            QTest::keyClick(dentro, Qt::Key_A, Qt::ControlModifier);
        const QString testo = Testo(m_caso);
        scrivi(QApplication::focusWidget() ? QApplication::focusWidget() : w, testo);
        return QStringLiteral("typed %1 chars \"%2\" in ").arg(testo.size()).arg(testo.left(20)) + dove + poi();
    }

    // A right click through the window system, as a hand opens a context
    // menu (which may run in a loop of its own until it is answered).
    void clicDestro(QWidget* w, QPoint p)
    {
        const QPointer<QWidget> vivo(w);
        const QPointer<QWidget> primo = m_popup;
        if (QWindow* finestra = w->window()->windowHandle())
            QTest::mouseClick(finestra, Qt::RightButton, {}, finestra->mapFromGlobal(w->mapToGlobal(p)));
        if (vivo && m_popup == primo && !QApplication::activePopupWidget()) {
            // a platform that opens the menu on its own key or gesture only:
            // the event it sends
            QContextMenuEvent evento(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
            QApplication::sendEvent(w, &evento);
        }
    }

    // A menu that pops up (a context menu, a menu of the bar) gets one
    // chance: an entry of it clicked at random, or closed.
    bool scegliNelPopup(QWidget* popup)
    {
        auto* menu = qobject_cast<QMenu*>(popup);
        if (!menu || popup == m_popup)
            return false;
        m_popup = popup;
        if (m_casoRisposte.bounded(2)) {
            dici(QStringLiteral("  pop-up %1 closed").arg(Descrivi(popup)));
            return false;
        }
        QList<QAction*> voci;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !a->menu()
                && !kVociEscluse.contains(a->objectName()))
                voci << a;
        if (voci.isEmpty())
            return false;
        QPointer<QAction> voce(voci.at(m_casoRisposte.bounded(int(voci.size()))));
        QPointer<QMenu> m(menu);
        dici(QStringLiteral("  pop-up entry %1 \"%2\"").arg(voce->objectName(), voce->text()));
        // on a turn of its own: what it runs may show its own box
        QTimer::singleShot(0, m_c.m.get(), [m, voce] {
            if (m && voce && m->isVisible())
                QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(voce).center());
        });
        return true;
    }

    // Each modal box or dialog at its turns: a window sometimes closed
    // under it, a dialog sometimes typed into or clicked first, then an
    // answer at random.
    bool rispondi(QWidget* modale)
    {
        if (modale != m_modale) {
            m_modale = modale;
            m_azioni = 0;
            if (m_casoRisposte.bounded(6) == 0 && !m_c.m->AreaMdi()->subWindowList().isEmpty()) {
                const QList<QMdiSubWindow*> finestre = m_c.m->AreaMdi()->subWindowList();
                QPointer<QMdiSubWindow> sw(finestre.at(m_casoRisposte.bounded(int(finestre.size()))));
                dici(QStringLiteral("  window %1 closed under %2").arg(Descrivi(sw ? sw->widget() : nullptr),
                                                                       Descrivi(modale)));
                QTimer::singleShot(0, m_c.m.get(), [sw] {
                    if (sw)
                        sw->close();
                });
                return true;
            }
        }
        auto* box = qobject_cast<QMessageBox*>(modale);
        // (a file dialog is the toolkit's, and its buttons reach the disk
        // beyond the run's folders: it is only answered)
        if (!box && !qobject_cast<QFileDialog*>(modale) && m_azioni < 3 && m_casoRisposte.bounded(2)) {
            ++m_azioni;
            QList<QWidget*> controlli = Controlli(modale);
            if (!controlli.isEmpty()) {
                QPointer<QWidget> w(controlli.at(m_casoRisposte.bounded(int(controlli.size()))));
                const QString testo = Testo(m_casoRisposte);
                const bool clic = qobject_cast<QAbstractButton*>(w.data()) || qobject_cast<QTabBar*>(w.data())
                                  || m_casoRisposte.bounded(2);
                dici(QStringLiteral("  in dialog %1: %2").arg(Descrivi(w), clic ? QStringLiteral("click")
                                                                              : QStringLiteral("type ") + testo.left(20)));
                // on a turn of its own: what it sets off may show its own box
                QTimer::singleShot(0, m_c.m.get(), [w, testo, clic] {
                    if (!w || !w->isVisible() || !w->isEnabled())
                        return;
                    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(qMin(4, w->width() - 1), w->height() / 2));
                    if (!clic && w && QApplication::focusWidget())
                        Batti(QApplication::focusWidget(), testo.left(60));
                });
                return true;
            }
        }
        const Scelta scelte[] = {Scelta::Si, Scelta::No, Scelta::Annulla};
        m_risposte.scelta = scelte[m_casoRisposte.bounded(3)];
        dici(QStringLiteral("  answered %1 to %2 \"%3\"")
                 .arg(int(m_risposte.scelta))
                 .arg(Descrivi(modale), box ? box->text().left(60) : QString()));
        return false;
    }

    Avviato& m_c;
    Risposte& m_risposte;
    QRandomGenerator m_caso;
    // the answers' own draws, dealt afresh at each step: a box or pop-up
    // that a slower machine shows a turn earlier or later changes no step
    QRandomGenerator m_casoRisposte;
    quint32 m_seme;
    bool m_traccia;
    bool m_fretta;
    int m_ora = 0;
    QStringList m_storia;
    QPointer<QWidget> m_modale;
    QPointer<QWidget> m_popup;
    int m_azioni = 0;
};

// The print templates the program ships, where it looks for them: a print
// goes on to its preview, whose window takes the random input too.
void ModelliDiStampa(Avviato& c)
{
    for (const auto& [cartella, dove] : {std::pair{QStringLiteral("archive"), c.amb.archivi},
                                         std::pair{QStringLiteral("program"), c.amb.programma}}) {
        const QDir modelli(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/") + cartella);
        for (const QString& f : modelli.entryList(QDir::Files))
            QFile::copy(modelli.filePath(f), dove + f);
    }
}

} // namespace

class TestInputCasuale : public QObject {
    Q_OBJECT

public:
    static void initMain();

private slots:
    void inputCasuale();
    void gruppoNuovo();
    void prodottoLasciato();
};

// Before the application exists: a desktop of the run's own. The home, the
// settings and caches of the toolkit and the working folder are a temporary
// folder, so no random click (a new folder in a file dialog, a PDF saved,
// a file dialog's history) reaches the user's; the search path is empty, so
// no outside program (the calculator, the manual's reader, the mail client,
// the desktop's opener) starts from a random click, and the entries that
// would start one say they could not; the memory checker's symbolizer stays
// reachable. File dialogs are the toolkit's own, which a timer can cancel.
void TestInputCasuale::initMain()
{
    static QTemporaryDir casa;
    if (!casa.isValid())
        return;
    const QString simboli = QStandardPaths::findExecutable(QStringLiteral("llvm-symbolizer"));
    const QDir percorso(casa.filePath(QStringLiteral("percorso")));
    percorso.mkpath(QStringLiteral("."));
    if (!simboli.isEmpty())
        QFile::link(simboli, percorso.filePath(QStringLiteral("llvm-symbolizer")));
    qputenv("PATH", QFile::encodeName(percorso.path()));
    qputenv("HOME", QFile::encodeName(casa.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa.filePath(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(casa.filePath(QStringLiteral(".local/share"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(casa.filePath(QStringLiteral(".cache"))));
    QDir::setCurrent(casa.path());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestInputCasuale::inputCasuale()
{
    bool ok = false;
    const quint32 seme = qEnvironmentVariableIsSet("MESTOLIX_CASUALE_SEME")
                             ? quint32(qEnvironmentVariable("MESTOLIX_CASUALE_SEME").toUInt(&ok))
                             : 20261216u;
    const int passi = qEnvironmentVariableIsSet("MESTOLIX_CASUALE_PASSI")
                          ? qEnvironmentVariableIntValue("MESTOLIX_CASUALE_PASSI")
                          : 300;
    const qint64 secondi = qEnvironmentVariableIntValue("MESTOLIX_CASUALE_SECONDI");
    const bool traccia = qEnvironmentVariableIsSet("MESTOLIX_CASUALE_TRACCIA") || secondi > 0;
    // The suite's run waits for each step to be over, so its seed takes the
    // same path on any machine; a run asked for (a seed, steps, seconds)
    // has the hurried hand too, whose bursts race the windows' own timers.
    const bool fretta = qEnvironmentVariableIsSet("MESTOLIX_CASUALE_SEME")
                        || qEnvironmentVariableIsSet("MESTOLIX_CASUALE_PASSI") || secondi > 0;
    QVERIFY(passi > 0);
    // a grid that meets an editor not its own has lost track of its edit
    QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong to this view")));
    QElapsedTimer orologio;
    orologio.start();
    int fatti = 0;
    quint32 giro = 0;
    do {
        const quint32 questo = seme + giro++;
        qInfo("seed %u (MESTOLIX_CASUALE_SEME=%u replays it), %d steps", questo, questo, passi);
        Avviato c;
        QVERIFY(c.m);
        c.archivio();
        ModelliDiStampa(c);
        Risposte risposte;
        QVERIFY(risposte.finito());
        {
            Giro g(c, risposte, questo, traccia, fretta);
            for (int n = 0; n < passi; ++n) {
                QVERIFY2(g.passo(n), qPrintable(QStringLiteral("seed %1 step %2").arg(questo).arg(n)));
                ++fatti;
                if (QTest::currentTestFailed())
                    return;
            }
        }
        QVERIFY(risposte.finito());
    } while (secondi > 0 && orologio.elapsed() < secondi * 1000);
    qInfo("%d steps in %d rounds from seed %u, %lld s", fatti, int(giro), seme, orologio.elapsed() / 1000);
}

// Found by the random run (a hurried hand in the menu window): a new group
// added, its name typed and Enter, then the group deleted before the next
// turn of the loop, then a list picked. The name's editor hands its text
// over on the turn after Enter, when the deletion has taken it with its
// node: the tree is never given an editor it no longer holds, and the
// group is gone.
void TestInputCasuale::gruppoNuovo()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong to this view")));
    Avviato c;
    QVERIFY(c.m);
    c.archivio();
    Risposte risposte;
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_03"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, QString());
    auto* aggiungi = w->findChild<QPushButton*>(QStringLiteral("cmdAggiungiG"));
    auto* elimina = w->findChild<QPushButton*>(QStringLiteral("cmdEliminaG"));
    auto* ricette = w->findChild<QComboBox*>(QStringLiteral("cboRicette"));
    auto* righe = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
    QVERIFY(aggiungi && elimina && ricette && righe);
    QVERIFY(aggiungi->isEnabled());
    const int gruppi = righe->topLevelItemCount();
    QTest::mouseClick(aggiungi, Qt::LeftButton);
    QCOMPARE(righe->topLevelItemCount(), gruppi + 1);
    QWidget* nome = QApplication::focusWidget();
    QVERIFY(nome && righe->viewport()->isAncestorOf(nome));
    Batti(nome, QStringLiteral("1,5"));
    QTest::keyClick(nome, Qt::Key_Return);
    QVERIFY(elimina->isEnabled());
    QTest::mouseClick(elimina, Qt::LeftButton);
    ricette->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(ricette, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(risposte.finito());
    QCOMPARE(righe->topLevelItemCount(), gruppi);
    QVERIFY(c.comando(QStringLiteral("Menu_01_15")));
}

// Found by the random run: a product's text no product matches left in
// the stock movements list, a print's preview opened over it from the menu
// and closed with its button. The program went down: the product was
// looked up, and its refusal shown, inside the focus change the preview's
// close was still delivering. Now the text is looked up once the cook has
// moved on inside the window: refused once, the focus back on the box; a
// window closed under that box leaves the program going.
void TestInputCasuale::prodottoLasciato()
{
    Avviato c;
    QVERIFY(c.m);
    c.archivio();
    ModelliDiStampa(c);
    Risposte risposte;
    QPointer<QMdiSubWindow> sw = c.comando(QStringLiteral("Menu_09_11"));
    QVERIFY(sw);
    auto* prodotti = sw->widget()->findChild<QComboBox*>(QStringLiteral("cboProdotti"));
    QVERIFY(prodotti);
    QTest::mouseClick(prodotti, Qt::LeftButton, {}, QPoint(4, prodotti->height() / 2));
    Batti(prodotti, QStringLiteral("1,5"));
    QAction* elenco = c.m->Voce(QStringLiteral("Menu_03_16_01"));
    QVERIFY(elenco && elenco->isEnabled());
    elenco->trigger();
    QMdiSubWindow* anteprima = c.m->AreaMdi()->activeSubWindow();
    QVERIFY(anteprima && anteprima != sw);
    auto* chiudi = anteprima->widget()->findChild<QPushButton*>(QStringLiteral("cmdChiudi"));
    QVERIFY(chiudi);
    QTest::mouseClick(chiudi, Qt::LeftButton);
    QVERIFY(risposte.finito());
    // another window took the focus and gave it back: nothing to refuse
    QCOMPARE(risposte.testi, QStringList());
    QVERIFY(sw);

    // moved on inside the window: refused once, the focus back on the box
    c.attiva(sw);
    prodotti->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(prodotti, Qt::Key_Tab);
    QVERIFY(risposte.finito());
    QCOMPARE(risposte.testi, QStringList{TestoMessaggio(6)});
    QCOMPARE(supporto::Fuoco(), prodotti);

    // the window closed under that box
    risposte.allaPrima = [&](QWidget*) {
        if (sw)
            sw->close();
    };
    QTest::keyClick(prodotti, Qt::Key_Tab);
    QVERIFY(risposte.finito());
    QTRY_VERIFY_WITH_TIMEOUT(!sw, supporto::Attesa());
    QVERIFY(c.comando(QStringLiteral("Menu_01_15")));
}

QTEST_MAIN(TestInputCasuale)
#include "tst_inputcasuale.moc"
