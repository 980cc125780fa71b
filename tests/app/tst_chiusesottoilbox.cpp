// Every command button of every working window pressed in turn, and the
// window closed under each modal box, dialog or wizard the press shows, then
// each answer: the program goes on, and an answer that refuses stores
// nothing.

#include "platform/widgets/KeyedTree.h"
#include "services/Globali.h"
#include "support/Cornice.h"
#include "support/FotoArchivio.h"
#include "support/PulsantiFinestra.h"
#include "support/RisposteModali.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

using supporto::Avviato;
using supporto::Chiusura;
using supporto::Risposte;
using supporto::Scelta;

// The frame's commands that act on the active window: New, Copy, Delete.
constexpr const char* kComandiSullaFinestra[] = {"Menu_01_01", "Menu_07_01", "Menu_07_03"};

// A change the cook makes in a window before pressing its buttons: a
// letter added to a box that holds a name (a figure or a date would be
// refused as the focus leaves, before the button is pressed), or to a
// text; the box changed, or null when the window has none to change.
QWidget* CambiaUnaCasella(QWidget* w)
{
    QLineEdit* scelta = nullptr;
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() || e->text().size() >= e->maxLength())
            continue;
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue;
        bool nome = false;
        bool cifre = false;
        for (QChar ch : e->text()) {
            nome = nome || ch.isLetter();
            cifre = cifre || ch.isDigit() || ch == QLatin1Char('/');
        }
        if (nome && !cifre) {
            scelta = e;
            break;
        }
    }
    QWidget* box = scelta;
    // a new record: its first box
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (!box && e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->text().isEmpty()
            && !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            box = e;
    if (!box)
        for (QPlainTextEdit* t : w->findChildren<QPlainTextEdit*>())
            if (!box && t->isVisible() && t->isEnabled() && !t->isReadOnly())
                box = t;
    if (!box)
        return nullptr;
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("a"));
    return box;
}

} // namespace

class TestChiuseSottoIlBox : public QObject {
    Q_OBJECT

private slots:
    void ogniPulsanteChiusaSottoIlBox_data();
    void ogniPulsanteChiusaSottoIlBox();
};

// The sweep: every working window opened from its menu entry, a record
// opened from its tree and a box changed, then every command button of the
// window (its toolbar's among them, found as the window runs, see
// PulsantiFinestra.h) pressed in turn. Whenever a press shows a modal box,
// dialog or wizard, the window is closed under it, one way or the other,
// and the box answered as the row says (a dialog cancelled). The program
// goes on, and an answer that refuses leaves the archive as it was, row
// for row. A button whose press opens another window (a print's preview:
// a print reaches a printer only through the preview's own dialog) or a
// file dialog is pressed once and left out after that, as is one that
// closes the window; none of these windows has a button that runs an
// outside program or ends the program.
void TestChiuseSottoIlBox::ogniPulsanteChiusaSottoIlBox_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<int>("chiusura");
    QTest::addColumn<int>("scelta");
    for (const auto& f : supporto::kFinestreDiLavoro)
        for (Chiusura ch : {Chiusura::Comando, Chiusura::CtrlF4})
            for (Scelta s : {Scelta::Si, Scelta::No, Scelta::Annulla})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3")
                                             .arg(QLatin1String(f.finestra),
                                                  QLatin1String(ch == Chiusura::Comando ? "close" : "Ctrl+F4"),
                                                  QLatin1String(s == Scelta::Si ? "Si" : s == Scelta::No ? "No" : "Annulla"))))
                    << QString::fromLatin1(f.voce) << int(ch) << int(s);
}

void TestChiuseSottoIlBox::ogniPulsanteChiusaSottoIlBox()
{
    QFETCH(QString, voce);
    QFETCH(int, chiusura);
    QFETCH(int, scelta);
    Avviato c({}, supporto::Partenza::Diretta);
    QVERIFY(c.m);
    c.archivio();
    Risposte risposte{Scelta(scelta)};
    QSet<QString> premuti;
    QSet<QString> fuori;
    QStringList guasti;
    int modali = 0;
    bool scelte = false;
    QPointer<QMdiSubWindow> sw;
    for (int giro = 0; giro < 200; ++giro) {
        if (!sw) {
            sw = c.comando(voce);
            if (!sw)
                QSKIP("an entry the kitchen's settings hide");
            supporto::ApriDalAlbero(sw->widget(), QString());
            QVERIFY2(risposte.finito(), qPrintable(voce));
            // a tree with no record to open: a new one, from its root
            bool scrivibile = false;
            for (QLineEdit* e : sw->widget()->findChildren<QLineEdit*>())
                scrivibile = scrivibile || (e->isVisible() && e->isEnabled() && !e->isReadOnly());
            auto* albero = sw->widget()->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
            if (!scrivibile && albero && albero->isVisible() && albero->topLevelItem(0)) {
                QTest::mouseClick(albero->viewport(), Qt::LeftButton, {},
                                  albero->visualItemRect(albero->topLevelItem(0)).center());
                QVERIFY2(risposte.finito(), qPrintable(voce));
                QVERIFY(supporto::FinitoDaSe(sw->widget()));
            }
        }
        c.attiva(sw);
        CambiaUnaCasella(sw->widget());
        QVERIFY2(risposte.finito(), qPrintable(voce));
        if (!sw)
            continue;   // (a change refused as the focus moved)
        // the next button of the window, then the frame's commands on it
        QAbstractButton* b = nullptr;
        for (QAbstractButton* x : supporto::DaPremere(sw->widget(), fuori))
            if (!b && !premuti.contains(supporto::ChiavePulsante(x)))
                b = x;
        QAction* comando = nullptr;
        QString voceComando;
        for (const char* v : kComandiSullaFinestra)
            if (QAction* a = c.m->Voce(QLatin1String(v));
                !b && !comando && a && a->isVisible() && a->isEnabled() && !premuti.contains(QLatin1String(v))) {
                comando = a;
                voceComando = QLatin1String(v);
            }
        if (!b && !comando && premuti.isEmpty() && !scelte) {
            // a window that shows nothing to work on until a choice is made
            // in its lists (a table, a month): the next entry of each
            // chosen with the keyboard, then its buttons
            scelte = true;
            for (QComboBox* cb : sw->widget()->findChildren<QComboBox*>()) {
                if (!sw || !cb->isVisible() || !cb->isEnabled() || cb->isEditable() || cb->count() < 2)
                    continue;
                c.attiva(sw);
                cb->setFocus(Qt::TabFocusReason);
                QTest::keyClick(cb, Qt::Key_Down);
                QVERIFY2(risposte.finito(), qPrintable(voce));
            }
            continue;
        }
        if (!b && !comando)
            break;
        const QString chiave = b ? supporto::ChiavePulsante(b) : voceComando;
        premuti << chiave;
        const supporto::ArchivioIntero prima = supporto::FotoArchivio();
        QList<QPointer<QWidget>> aperte;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible())
                aperte << t;
        QString primoModale;
        bool chiusaDalTasto = false;
        risposte.testi.clear();
        risposte.allaPrima = [&](QWidget* primo) {
            const QPointer<QWidget> modale(primo);
            primoModale = QLatin1String(primo->metaObject()->className());
            if (sw) {
                if (Chiusura(chiusura) == Chiusura::Comando)
                    sw->close();
                else {
                    QTest::keyClick(sw, Qt::Key_F4, Qt::ControlModifier);
                    chiusaDalTasto = !sw || !sw->isVisible();
                }
            }
            // a dialog or a wizard: its Annulla, or its close
            supporto::AnnullaDialogo(modale);
        };
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
        else
            comando->trigger();
        const QString dove = QStringLiteral("%1 (first modal %2)").arg(chiave, primoModale);
        QVERIFY2(risposte.finito(), qPrintable(dove));
        risposte.allaPrima = nullptr;
        // a window the press opened (a preview): closed, the button left out
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && !aperte.contains(t) && t->windowType() != Qt::ToolTip && t->windowType() != Qt::Popup) {
                t->close();
                fuori << chiave;
            }
        if (c.m->AreaMdi()->subWindowList().size() > (sw ? 2 : 1)) {
            // a preview in the frame: closed, the button left out
            for (QMdiSubWindow* s : c.m->AreaMdi()->subWindowList())
                if (s != sw && s->widget() && QLatin1String(s->widget()->metaObject()->className()).endsWith(QLatin1String("ReportPreview")))
                    s->close();
            fuori << chiave;
        }
        QVERIFY2(risposte.finito(), qPrintable(dove));
        for (const QString& t : risposte.testi)
            if (t.startsWith(QLatin1Char('#')))
                guasti << QStringLiteral("%1: an error: %2").arg(dove, t);
        if (primoModale.isEmpty()) {
            // no modal window: the press did its work; one that closed the
            // window is pressed no more
            if (!sw || !sw->isVisible())
                fuori << chiave;
            continue;
        }
        ++modali;
        if (Scelta(scelta) != Scelta::Si) {
            const QStringList d = supporto::DifferenzeArchivio(prima, supporto::FotoArchivio());
            if (!d.isEmpty())
                guasti << QStringLiteral("%1, answered %2, changed the archive:\n%3")
                              .arg(dove, QString::number(scelta), d.join(QLatin1Char('\n')));
        }
        // a close the cook cancelled in the window's own question, or one
        // the box held off, leaves the window open: the program's end
        // closes it, and the next button is pressed in it opened anew
        if (sw) {
            // (a window that asks even then is told not to save)
            risposte.scelta = Scelta::No;
            G().UscitaInCorso = true;
            sw->close();
            G().UscitaInCorso = false;
            QVERIFY2(risposte.finito(), qPrintable(dove));
            risposte.scelta = Scelta(scelta);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(!sw, qPrintable(dove + QStringLiteral(" closed by the key: %1").arg(chiusaDalTasto)), supporto::Attesa());
    }
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
    qInfo("%s: %lld buttons pressed, %d showed a modal window", qPrintable(voce), qint64(premuti.size()), modali);
    // the program goes on: another window opens
    QVERIFY(c.comando(voce == QLatin1String("Menu_01_15") ? QStringLiteral("Menu_07_04") : QStringLiteral("Menu_01_15")));
}

QTEST_MAIN(TestChiuseSottoIlBox)
#include "tst_chiusesottoilbox.moc"
