// Every text box holds no more than its column: each working window opened
// from its menu entry inside the frame, a record opened from its tree (or a
// new one where the window has none), every page of its tabs, every text box
// the cook can type in found as the window stands. A long text pasted (by
// the Edit menu's Incolla and by the box's own Ctrl+V) and typed past it;
// then the window's own save: it stores the record, or refuses with a box
// that is no failure of the archive, and the record opened again shows what
// was saved.

#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/LimiteColonna.h"
#include "platform/shell/Shell.h"
#include "support/CaselleTesto.h"
#include "support/Cornice.h"
#include "support/Schede.h"

#include "platform/widgets/KeyedList.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace supporto;

namespace {

// The long text: words, no figures (a number or date box refuses it as it
// refuses a letter typed), longer than any sized column.
QString TestoLungo()
{
    return QStringLiteral("Torta della nonna con crema pasticcera al limone e pinoli ").repeated(8);
}

// What a box holds that a sized column cannot: longer than its limit (a
// one-line box's maxLength, a multi-line box's bound column).
bool OltreIlLimite(QWidget* w)
{
    const int limite = limite::Limite(w);
    return limite >= 0 && Testo(w).size() > limite;
}

struct Finestra {
    QString finestra;
    QMdiSubWindow* sw = nullptr;
};

} // namespace

class TestLunghezzeColonne : public QObject {
    Q_OBJECT
private slots:
    void finestre_data();
    void finestre();
    void tabelle();
};

void TestLunghezzeColonne::finestre_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    for (const auto& f : kFinestreDiLavoro)
        QTest::newRow(f.finestra) << QString::fromLatin1(f.voce) << QString::fromLatin1(f.finestra);
}

void TestLunghezzeColonne::finestre()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    Cornice c({}, Partenza::Programma);
    c.archivioLungo();
    auto apri = [&]() -> QWidget* {
        c.comando(voce);
        for (QMdiSubWindow* s : c.m->AreaMdi()->subWindowList())
            if (s->widget() && s->widget()->objectName() == finestra)
                return s->widget();
        return nullptr;
    };
    QWidget* w = apri();
    QVERIFY2(w, "the window did not open");
    // The window's own save: its Applica procedure, else its Salva on the
    // toolbar or its Aggiungi. A window that saves nothing edits no column.
    const auto salva = [w]() -> std::optional<bool> {
        QVariant r;
        if (Finestre().chiama(w, proc::Applica, {}, &r))
            return r.toBool();
        for (const char* nome : {"Salva", "Toolbar1_Salva"})
            if (auto* a = w->findChild<QAction*>(QLatin1String(nome)); a && a->isEnabled()) {
                a->trigger();
                return std::nullopt;
            }
        for (const char* nome : {"cmdApplica", "cmdConferma", "cmdAggiungi"})
            if (auto* b = w->findChild<QPushButton*>(QLatin1String(nome)); b && b->isEnabled() && b->isVisibleTo(w)) {
                b->click();
                return std::nullopt;
            }
        return false;
    };
    const bool salvaPropria = Finestre().haProcedura(w, proc::Applica) || w->findChild<QAction*>(QStringLiteral("Salva"))
                              || w->findChild<QAction*>(QStringLiteral("Toolbar1_Salva"))
                              || w->findChild<QPushButton*>(QStringLiteral("cmdApplica"))
                              || w->findChild<QPushButton*>(QStringLiteral("cmdConferma"))
                              || w->findChild<QPushButton*>(QStringLiteral("cmdAggiungi"));
    if (!salvaPropria)
        QSKIP("the window saves nothing");
    ApriDalAlbero(w, QString());
    // A window whose boxes stay closed until a record is made: a new one.
    const auto caselle = [w] {
        QList<QWidget*> out;
        for (QWidget* x : w->findChildren<QWidget*>())
            if (Scrivibile(x, w))
                out << x;
        return out;
    };
    // A window whose boxes stay closed until a record is made: a new one,
    // by the frame's New or the window's own.
    if (!w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1")))
        for (const char* nome : {"Nuovo", "Toolbar1_Nuovo"})
            if (auto* nuovo = w->findChild<QAction*>(QLatin1String(nome)); nuovo && nuovo->isEnabled()) {
                nuovo->trigger();
                QVERIFY(supporto::FinitoDaSe(w));
                break;
            }
    if (caselle().isEmpty())
        c.comando(QStringLiteral("Menu_01_01"));
    // A window of grids (the information tables): its cells are no boxes;
    // one whose boxes appear once a table is chosen (the lookup tables):
    // tabelle() chooses each.
    if (caselle().isEmpty() && !w->findChildren<QAbstractItemView*>().isEmpty())
        QSKIP("a window of grids, no text box");

    QStringList difetti;
    QHash<QString, QString> mostrati;   // box -> text shown when saved
    const QString lungo = TestoLungo();
    auto riempi = [&] {
        for (QWidget* x : caselle()) {
            const QString nome = Posto(x, w);
            if (mostrati.contains(nome))
                continue;
            x->setFocus(Qt::MouseFocusReason);
            // the Edit menu's Incolla, then the box's own Ctrl+V at its end,
            // then keys typed past it
            QApplication::clipboard()->setText(lungo);
            shell::incollaInCasella(x);
            if (OltreIlLimite(x))
                difetti << nome + QStringLiteral(": Incolla put %1 characters").arg(Testo(x).size());
            QTest::keyClick(x, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(x, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClicks(x, QStringLiteral("abc"));
            if (OltreIlLimite(x))
                difetti << nome + QStringLiteral(": Ctrl+V and keys put %1 characters").arg(Testo(x).size());
            mostrati.insert(nome, QString());
        }
    };
    riempi();
    PerOgniAltraScheda(w, [&](QTabWidget*, int) { riempi(); });
    QVERIFY2(!mostrati.isEmpty(), "no box to type in");

    // The window's own save.
    c.amb.boxes.clear();
    const std::optional<bool> esito = salva();
    QVERIFY(supporto::Assestato());
    for (const auto& b : c.amb.boxes)
        if ((b.stile & 0x70) == 16 || b.testo.contains(QLatin1String("3163")))
            difetti << QStringLiteral("box at the save: ") + b.testo;
    // A save that says nothing of its outcome: stored when no box was shown.
    const bool salvato = esito.value_or(c.amb.boxes.isEmpty());
    // Only a window that opens the record again (from its tree or its list
    // of cards) shows what was stored.
    const bool riapribile = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"))
                            || w->findChild<QComboBox*>(QStringLiteral("CmbSchede"));
    if (!salvato || !riapribile) {
        // refused: a box said why, naming what is wanting
        if (!salvato && c.amb.boxes.isEmpty())
            difetti << QStringLiteral("the save was refused without a word");
        QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
        return;
    }

    // What each box shows, then the record opened again: the same.
    auto leggi = [&](QHash<QString, QString>& testi) {
        auto una = [&] {
            for (QWidget* x : w->findChildren<QWidget*>())
                if (x->isVisibleTo(w) && (qobject_cast<QLineEdit*>(x) || qobject_cast<QPlainTextEdit*>(x)
                                          || qobject_cast<QTextEdit*>(x))) {
                    const QString nome = Posto(x, w);
                    if (testi.contains(nome) && testi.value(nome).isNull())
                        testi[nome] = Testo(x);
                }
        };
        una();
        PerOgniAltraScheda(w, [&](QTabWidget*, int) { una(); });
    };
    leggi(mostrati);
    G().UscitaInCorso = true;   // closed without the save questions
    c.m->AreaMdi()->closeAllSubWindows();
    G().UscitaInCorso = false;
    QVERIFY(supporto::Assestato());
    w = apri();
    QVERIFY(w);
    ApriDalAlbero(w, QString());
    // a window that opens its cards from a list: the first card
    if (auto* schede = w->findChild<QComboBox*>(QStringLiteral("CmbSchede"))) {
        schede->showPopup();
        schede->hidePopup();
        if (schede->count() > 0) {
            schede->setCurrentIndex(0);
            emit schede->activated(0);
            QVERIFY(supporto::Assestato(w));
        }
    }
    QHash<QString, QString> riletti;
    for (auto it = mostrati.cbegin(); it != mostrati.cend(); ++it)
        riletti.insert(it.key(), QString());
    leggi(riletti);
    for (auto it = mostrati.cbegin(); it != mostrati.cend(); ++it)
        // (a save keeps no blanks around a text)
        if (riletti.value(it.key()).trimmed() != it.value().trimmed())
            difetti << it.key() + QStringLiteral(": shown \"%1\", stored \"%2\"").arg(it.value(), riletti.value(it.key()));
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

// The lookup tables window shows its boxes only once a table is chosen, and
// each table has columns of its own: every table its list offers, chosen as
// the cook does; in each box it then shows a long text pasted (figures where
// the box takes no words: the code, a short one where it refuses long ones)
// and typed past it; Aggiungi stores the
// row, and the table chosen again lists it as the boxes showed it.
void TestLunghezzeColonne::tabelle()
{
    Cornice c({}, Partenza::Programma);
    c.archivioLungo();
    c.comando(QStringLiteral("Menu_09_05"));
    QWidget* w = nullptr;
    for (QMdiSubWindow* s : c.m->AreaMdi()->subWindowList())
        if (s->widget() && s->widget()->objectName() == QLatin1String("Tabelle"))
            w = s->widget();
    QVERIFY2(w, "the window did not open");
    auto* scelta = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* elenco = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    auto* aggiungi = w->findChild<QPushButton*>(QStringLiteral("cmdAggiungi"));
    QVERIFY(scelta && elenco && aggiungi);
    QVERIFY2(scelta->count() > 0, "no table to choose");
    const auto scegli = [&](int i) {
        QTest::mouseClick(scelta, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(scelta->view()->isVisible(), supporto::Attesa());
        scelta->setCurrentIndex(i);
        emit scelta->activated(i);
        scelta->hidePopup();
        supporto::Assestato(scelta->window());
    };
    // The limits of the boxes a table shows, by table: they follow the table
    // chosen, whichever was chosen before.
    const auto limiti = [w] {
        QList<int> out;
        for (QWidget* x : w->findChildren<QWidget*>())
            if (Scrivibile(x, w))
                out << limite::Limite(x);
        return out;
    };
    QHash<int, QList<int>> limitiPrima;
    const QString lungo = TestoLungo();
    const QString cifre = QStringLiteral("97531").repeated(12);
    QStringList difetti;
    for (int i = 0; i < scelta->count(); ++i) {
        const QString tabella = scelta->itemText(i);
        scegli(i);
        limitiPrima.insert(i, limiti());
        QList<QWidget*> caselle;
        for (QWidget* x : w->findChildren<QWidget*>())
            if (Scrivibile(x, w))
                caselle << x;
        // left to right, as the list's columns: code, description
        std::sort(caselle.begin(), caselle.end(),
                  [w](QWidget* a, QWidget* b) { return a->mapTo(w, QPoint()).x() < b->mapTo(w, QPoint()).x(); });
        if (caselle.isEmpty()) {
            difetti << tabella + QStringLiteral(": no box to type in");
            continue;
        }
        QStringList mostrati;
        for (QWidget* x : caselle) {
            const QString nome = tabella + QLatin1Char('/') + x->objectName();
            x->setFocus(Qt::MouseFocusReason);
            // (a code box refuses whole a paste past its table's range, as
            // the long figures are: it takes a code of three digits, which
            // every table's range holds)
            for (const QString& testo : {lungo, cifre, QStringLiteral("975")}) {
                if (!Testo(x).isEmpty())
                    break;
                QApplication::clipboard()->setText(testo);
                shell::incollaInCasella(x);
            }
            if (Testo(x).isEmpty())
                difetti << nome + QStringLiteral(": took no pasted text");
            if (OltreIlLimite(x))
                difetti << nome + QStringLiteral(": Incolla put %1 characters").arg(Testo(x).size());
            QTest::keyClick(x, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(x, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClicks(x, QStringLiteral("abc123"));
            if (OltreIlLimite(x))
                difetti << nome + QStringLiteral(": Ctrl+V and keys put %1 characters").arg(Testo(x).size());
            mostrati << Testo(x).trimmed();
        }
        c.amb.boxes.clear();
        QVERIFY2(aggiungi->isEnabled(), qPrintable(tabella));
        QTest::mouseClick(aggiungi, Qt::LeftButton);
        QVERIFY(supporto::Assestato());
        for (const auto& b : c.amb.boxes)
            difetti << tabella + QStringLiteral(": box at the save: ") + b.testo;
        // Chosen again, the table lists the row as the boxes showed it.
        scegli(i);
        bool trovata = false;
        for (const widgets::ListItem& r : elenco->Items()) {
            QStringList riga;
            for (int k = 0; k < mostrati.size(); ++k)
                riga << (k == 0 ? r.Text() : r.SubItem(k)).trimmed();
            trovata = trovata || riga == mostrati;
        }
        if (!trovata)
            difetti << tabella + QStringLiteral(": no row lists \"%1\"").arg(mostrati.join(QStringLiteral("\", \"")));
    }
    // the tables chosen again the other way round
    for (int i = scelta->count() - 1; i >= 0; --i) {
        scegli(i);
        if (limiti() != limitiPrima.value(i))
            difetti << scelta->itemText(i) + QStringLiteral(": its boxes take other lengths after another table");
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestLunghezzeColonne)
#include "tst_lunghezzecolonne.moc"
