// Keys a cook types right after a command land where the command sent the
// cursor: a double click on a tree's "new record" entry leaves the tree as
// it was and the new record's first box takes every key typed at once; a
// save refused for a box puts the cursor in that box, past the message.

#include "platform/widgets/KeyedTree.h"
#include "services/AlberoDettaglio.h"
#include "services/Globali.h"
#include "support/Cornice.h"
#include "support/Fuoco.h"
#include "support/RegistroBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

using supporto::Cornice;
using supporto::Nome;

// A point of a widget in its top-level window, for events sent through the
// window system.
QPoint NellaFinestra(const QWidget* w, const QPoint& p)
{
    return w->window()->windowHandle()->mapFromGlobal(w->mapToGlobal(p));
}

// Types through the window system: each key goes where the focus is when it
// arrives, as a cook's keys do.
void Digita(QWindow* finestra, const QString& testo)
{
    for (const QChar c : testo)
        QTest::keyClick(finestra, c.toLatin1());
}

// Closes a working window dropping whatever it holds, as the program's exit
// does.
void Chiudi(QMdiSubWindow* sw)
{
    G().UscitaInCorso = true;
    sw->close();
    G().UscitaInCorso = false;
}

} // namespace

class TestTastiPersi : public QObject {
    Q_OBJECT
private slots:
    void nuovoDalDoppioClic_data();
    void nuovoDalDoppioClic();
    void pesoDiRiferimento();
};

void TestTastiPersi::nuovoDalDoppioClic_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::newRow("Italiano") << "Italiano";
    QTest::newRow("English") << "English";
}

// Every working window whose tree picks the record its card edits and starts
// with a "new record" entry, opened from its menu with records in the tree:
// a double click on that entry and a name typed at once. The keys land in a
// box of the card, all of them (the box holds what the same keys typed
// straight into it give: a code box keeps only the digits), and the tree
// stays open with its records.
void TestTastiPersi::nuovoDalDoppioClic()
{
    QFETCH(QString, lingua);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=") + lingua}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    c.archivioLungo();
    // (boxes are recorded and answered: a code box says it takes digits)
    supporto::RegistroBox box;
    const QString nome = QStringLiteral("Uova fresche 12");
    QStringList difetti, provate;
    for (const auto& f : supporto::kFinestreDiLavoro) {
        QMdiSubWindow* sw = c.comando(QLatin1String(f.voce));
        QVERIFY2(sw, f.voce);
        QWidget* w = sw->widget();
        widgets::KeyedTree* albero = nullptr;
        widgets::TreeNode radice;
        for (AlberoDettaglio* regola : w->findChildren<AlberoDettaglio*>()) {
            widgets::KeyedTree* t = regola->albero();
            if (!t->isVisibleTo(w) || t->topLevelItemCount() != 1)
                continue;
            const widgets::TreeNode n = t->NodeOf(t->topLevelItem(0));
            if (n && n.Key() == QLatin1String("Radice") && n.Children() > 0) {
                albero = t;
                radice = n;
            }
        }
        if (!albero) {
            Chiudi(sw);
            continue;
        }
        provate << w->objectName();
        QVERIFY2(radice.Expanded(), qPrintable(w->objectName()));
        const int figli = radice.Children();
        albero->scrollToItem(radice.item());
        QWindow* finestra = w->window()->windowHandle();
        const QPoint p = NellaFinestra(albero->viewport(), albero->visualItemRect(radice.item()).center());
        QTest::mouseDClick(finestra, Qt::LeftButton, {}, p);
        Digita(finestra, nome);
        auto* casella = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const QString dove = w->objectName() + QStringLiteral(": ");
        if (!casella || !w->isAncestorOf(casella) || albero->isAncestorOf(casella))
            difetti << dove + QStringLiteral("the keys went to %1").arg(Nome(QApplication::focusWidget()));
        else {
            const QString letto = casella->text();
            casella->clear();
            QTest::keyClicks(casella, nome);
            if (letto != casella->text() || letto.isEmpty())
                difetti << dove + QStringLiteral("%1 reads \"%2\", not \"%3\"").arg(Nome(casella), letto, casella->text());
        }
        if (!radice.Expanded() || radice.Children() != figli
            || albero->visualItemRect(radice.Child().item()).isEmpty())
            difetti << dove + QStringLiteral("the tree was closed");
        Chiudi(sw);
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    QVERIFY2(provate.contains(QStringLiteral("Prodotti")), qPrintable(provate.join(QLatin1Char(' '))));
    QVERIFY2(provate.size() >= 4, qPrintable(provate.join(QLatin1Char(' '))));
}

// A product measured in pieces saved without its reference weight: the
// message says what is wanting, and once it is closed the reference weight's
// box has the cursor, so the figure typed next fills it.
void TestTastiPersi::pesoDiRiferimento()
{
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    c.inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                               "Id_UnitaMisuraAcq, QtaContenuta, Prezzo, PesoRiferimento) "
                               "VALUES ('Uova fresche', '010', '010', '040', '040', 1, 0.3, 60)"),
                {});
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, QStringLiteral("Uova fresche"));
    auto* rif = w->findChild<QLineEdit*>(QStringLiteral("txtRif"));
    auto* nome = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(rif && nome && applica);
    QTRY_COMPARE(nome->text(), QStringLiteral("Uova fresche"));
    // (a product opened puts the cursor in its name a moment later)
    QTRY_VERIFY(nome->hasFocus());
    QCOMPARE(rif->text(), QStringLiteral("60"));
    QWindow* finestra = w->window()->windowHandle();
    QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(rif, rif->rect().center()));
    QTRY_VERIFY(rif->hasFocus());
    QTest::keyClick(finestra, Qt::Key_End);
    QTest::keyClick(finestra, Qt::Key_Backspace);
    QTest::keyClick(finestra, Qt::Key_Backspace);
    QCOMPARE(rif->text(), QString());
    QTRY_VERIFY(applica->isEnabled());

    // The real message box (the test's recorder of boxes set aside), closed
    // with Enter as a cook closes it.
    const auto registratore = G().Presentatore;
    G().Presentatore = nullptr;
    QString visto;
    auto* attesa = new QTimer(c.m.get());
    attesa->setInterval(10);
    QObject::connect(attesa, &QTimer::timeout, c.m.get(), [&visto, attesa] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m || !m->isVisible())
            return;
        attesa->stop();
        attesa->deleteLater();
        visto = m->text();
        QTest::keyClick(m, Qt::Key_Return);
    });
    attesa->start();
    QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(applica, applica->rect().center()));
    G().Presentatore = registratore;
    QTRY_VERIFY(!visto.isEmpty());
    QVERIFY2(visto.contains(QStringLiteral("peso di riferimento")), qPrintable(visto));
    QTRY_VERIFY2(rif->hasFocus(), qPrintable(Nome(QApplication::focusWidget())));
    QTest::keyClick(finestra, '5');
    QTest::keyClick(finestra, '5');
    QCOMPARE(rif->text(), QStringLiteral("55"));
}

QTEST_MAIN(TestTastiPersi)
#include "tst_tastipersi.moc"
