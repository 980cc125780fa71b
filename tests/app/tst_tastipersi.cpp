// Keys a cook types right after a command land where the command sent the
// cursor: a double click on a tree's "new record" entry leaves the tree as
// it was and the new record's first box takes every key typed at once; a
// save refused for a box puts the cursor in that box, past the message; a
// supplier's code typed at speed with letters in it keeps every digit, says
// so in the status line, and the name clicked and typed next takes every
// key of it; a window closed gives the keyboard
// back to the window the cook came from.

#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "services/AlberoDettaglio.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"
#include "support/Fuoco.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"
#include "support/RegistroBox.h"
#include "support/RisposteModali.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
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

// Types as a cook types: each key goes to the window that has the focus
// when it arrives (a box that opened meanwhile takes it), the program's
// events running between keys.
void DigitaDove(const QString& testo)
{
    for (const QChar c : testo) {
        QWindow* dove = QGuiApplication::focusWindow();
        QVERIFY(dove);
        QTest::keyClick(dove, c.toLatin1());
        QCoreApplication::processEvents();
    }
}

// The supplier window opened from its menu entry at the program's start
// and a new supplier begun by a click on the tree's root: the code box has
// the focus, the status line is empty.
struct NuovoFornitore {
    QMdiSubWindow* sw = nullptr;
    QWidget* w = nullptr;
    QWindow* finestra = nullptr;
    QLineEdit* codice = nullptr;
    QLineEdit* nome = nullptr;
    QPushButton* applica = nullptr;
};
void ApriNuovoFornitore(Cornice& c, NuovoFornitore& f)
{
    f.sw = c.comando(QStringLiteral("Menu_09_01"));
    QVERIFY(f.sw);
    f.w = f.sw->widget();
    auto* albero = f.w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    f.codice = f.w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    f.nome = f.w->findChild<QLineEdit*>(QStringLiteral("txt1_1"));
    f.applica = f.w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(albero && f.codice && f.nome && f.applica);
    f.finestra = f.w->window()->windowHandle();
    const widgets::TreeNode radice = albero->Node(QStringLiteral("Radice"));
    QVERIFY(radice);
    QTest::mouseClick(f.finestra, Qt::LeftButton, {},
                      NellaFinestra(albero->viewport(), albero->visualItemRect(radice.item()).center()));
    QTRY_VERIFY_WITH_TIMEOUT(f.codice->hasFocus(), supporto::Attesa());
    QVERIFY(supporto::FinitoDaSe(f.w));
    c.m->PannelloStato()->clear();
}

} // namespace

class TestTastiPersi : public QObject {
    Q_OBJECT
private slots:
    void nuovoDalDoppioClic_data() { supporto::InOgniLingua(); }
    void nuovoDalDoppioClic();
    void pesoDiRiferimento();
    void codiceFornitoreDigitato();
    void codiceFornitoreOltreIlMassimo_data();
    void codiceFornitoreOltreIlMassimo();
    void codiceTabellaOltreIlMassimo_data();
    void codiceTabellaOltreIlMassimo();
    void chiusuraRidaIlFuoco();
};

// Every working window whose tree picks the record its card edits and starts
// with a "new record" entry, opened from its menu with records in the tree:
// a double click on that entry and a name typed at once. The keys land in a
// box of the card, all of them (the box holds what the same keys typed
// straight into it give: a code box keeps only the digits), and the tree
// stays open with its records.
void TestTastiPersi::nuovoDalDoppioClic()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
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
    QTRY_COMPARE_WITH_TIMEOUT(nome->text(), QStringLiteral("Uova fresche"), supporto::Attesa());
    // (a product opened puts the cursor in its name a moment later)
    QTRY_VERIFY_WITH_TIMEOUT(nome->hasFocus(), supporto::Attesa());
    QCOMPARE(rif->text(), QStringLiteral("60"));
    QWindow* finestra = w->window()->windowHandle();
    QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(rif, rif->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(rif->hasFocus(), supporto::Attesa());
    QTest::keyClick(finestra, Qt::Key_End);
    QTest::keyClick(finestra, Qt::Key_Backspace);
    QTest::keyClick(finestra, Qt::Key_Backspace);
    QCOMPARE(rif->text(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(applica->isEnabled(), supporto::Attesa());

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
    QTRY_VERIFY_WITH_TIMEOUT(!visto.isEmpty(), supporto::Attesa());
    QVERIFY2(visto.contains(QStringLiteral("peso di riferimento")), qPrintable(visto));
    QTRY_VERIFY2_WITH_TIMEOUT(rif->hasFocus(), qPrintable(Nome(QApplication::focusWidget())), supporto::Attesa());
    QTest::keyClick(finestra, '5');
    QTest::keyClick(finestra, '5');
    QCOMPARE(rif->text(), QStringLiteral("55"));
}

// Magazzino > Anagrafica Fornitori, "Nuovo Fornitore" clicked and a code
// typed at once with a letter among its digits, then Tab and the name: no
// box opens under the keys, the code holds every digit, the name every
// letter, and the box's word comes once, after the code was left.
// A new supplier's code typed with letters in it, then a click on the name
// and the name typed at once, the boxes the program shows being real modal
// ones and each key going where the focus is when it arrives: the refused
// letters are said in the status line as they are typed, no box opens
// between the click and the name, and the supplier is stored with the
// whole name and the digits of its code.
void TestTastiPersi::codiceFornitoreDigitato()
{
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    supporto::Risposte risposte;   // real boxes, answered as a cook answers them
    NuovoFornitore f;
    ApriNuovoFornitore(c, f);
    if (QTest::currentTestFailed())
        return;
    QMdiSubWindow* sw = f.sw;
    QWidget* w = f.w;
    QWindow* finestra = f.finestra;
    QLineEdit* codice = f.codice;
    QLineEdit* nome = f.nome;
    QPushButton* applica = f.applica;
    QVERIFY(TestoMessaggio(1102).contains(QLatin1String("2.147.483.647")));

    DigitaDove(QStringLiteral("MR01"));
    QCOMPARE(codice->text(), QStringLiteral("01"));
    // said where it happened, taking no key
    QCOMPARE(c.m->PannelloStato()->text().trimmed(), TestoMessaggio(1102));
    QCOMPARE(QApplication::focusWidget(), codice);
    QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(nome, nome->rect().center()));
    DigitaDove(QStringLiteral("Molino Rossi"));
    QVERIFY(supporto::FinitoDaSe(w));
    QCOMPARE(nome->text(), QStringLiteral("Molino Rossi"));
    QCOMPARE(QApplication::focusWidget(), nome);
    QCOMPARE(risposte.testi, QStringList());

    // Back in the code, digits only: nothing more to say.
    QTest::keyClick(finestra, Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(codice->hasFocus(), supporto::Attesa());
    QTest::keyClick(finestra, Qt::Key_End);
    c.m->PannelloStato()->clear();
    DigitaDove(QStringLiteral("7"));
    QTest::keyClick(finestra, Qt::Key_Tab);
    QVERIFY(supporto::FinitoDaSe(w));
    QCOMPARE(codice->text(), QStringLiteral("017"));
    QCOMPARE(c.m->PannelloStato()->text().trimmed(), QString());

    QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(applica, applica->rect().center()));
    QVERIFY(risposte.finito());
    QCOMPARE(risposte.testi, QStringList());
    QCOMPARE(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Descrizione FROM Fornitori WHERE Codice = 17")).toString(),
             QStringLiteral("Molino Rossi"));
    Chiudi(sw);
}

// A supplier's code as large as the archive keeps (2.147.483.647) and one
// past it, typed or pasted from the program's start with the window system's
// keys: the code past it is refused in the box where it arrives, said in the
// status line with the range and no box; the largest is stored. Whatever
// reaches Applica past it by another route is refused with the range too.
void TestTastiPersi::codiceFornitoreOltreIlMassimo_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("incollato");
    QTest::addColumn<QString>("resta");       // what the box holds after it
    for (bool incollato : {false, true}) {
        const char* via = incollato ? "pasted" : "typed";
        // typed, the box keeps the digits up to the one that passes the
        // range; pasted, the paste is refused whole
        QTest::addRow("9999999999 %s", via) << "9999999999" << incollato << (incollato ? "" : "999999999");
        QTest::addRow("2147483648 %s", via) << "2147483648" << incollato << (incollato ? "" : "214748364");
        QTest::addRow("2147483647 %s", via) << "2147483647" << incollato << "2147483647";
    }
}

void TestTastiPersi::codiceFornitoreOltreIlMassimo()
{
    QFETCH(QString, codice);
    QFETCH(bool, incollato);
    QFETCH(QString, resta);
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    supporto::Risposte risposte;   // real boxes, answered as a cook answers them
    NuovoFornitore f;
    ApriNuovoFornitore(c, f);
    if (QTest::currentTestFailed())
        return;
    QMdiSubWindow* sw = f.sw;
    QWidget* w = f.w;
    QWindow* finestra = f.finestra;
    QLineEdit* casella = f.codice;
    QPushButton* applica = f.applica;

    if (incollato) {
        QGuiApplication::clipboard()->setText(codice);
        QTest::keyClick(finestra, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    } else {
        DigitaDove(codice);
    }
    QCOMPARE(casella->text(), resta);
    const bool rifiutato = resta != codice;
    QCOMPARE(c.m->PannelloStato()->text().trimmed(), rifiutato ? TestoMessaggio(1102) : QString());
    QCOMPARE(QApplication::focusWidget(), casella);
    QTest::keyClick(finestra, Qt::Key_Tab);
    DigitaDove(QStringLiteral("Molino Rossi"));
    QVERIFY(supporto::FinitoDaSe(w));
    QCOMPARE(risposte.testi, QStringList());

    const QString quanti = QStringLiteral("SELECT COUNT(*) FROM Fornitori WHERE Descrizione = 'Molino Rossi'");
    if (rifiutato) {
        // Another route brings the code past the range into the box: Applica
        // says the range, and stores nothing.
        casella->setText(codice);
        QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(applica, applica->rect().center()));
        QVERIFY(risposte.finito());
        QCOMPARE(risposte.testi, QStringList{TestoMessaggio(1102)});
        QCOMPARE(supporto::ValoreQuery(G().DB, quanti).toInt(), 0);
    } else {
        QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(applica, applica->rect().center()));
        QVERIFY(risposte.finito());
        QCOMPARE(risposte.testi, QStringList());
        QCOMPARE(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Descrizione FROM Fornitori WHERE Codice = ")
                                                   + codice)
                     .toString(),
                 QStringLiteral("Molino Rossi"));
    }
    Chiudi(sw);
}

// The lookup tables from the program's start: a region's code or a
// document type's code typed or pasted past what the table takes, with the
// cook's keys. The box keeps what it held and the status line says the
// range in words; the range holds also where the box is wide enough to show
// a longer code another tool stored. A code at the edge of the range is
// stored; one past it that another route brings into the box is refused at
// Aggiungi or Modifica with the range, and nothing is stored.
void TestTastiPersi::codiceTabellaOltreIlMassimo_data()
{
    QTest::addColumn<QString>("tasto");       // the key that picks the table in its list
    QTest::addColumn<bool>("lungo");          // a document type coded 4294967297 by another tool, picked
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("incollato");
    QTest::addColumn<QString>("resta");       // what the box holds after it
    QTest::addColumn<int>("avviso");          // the status line's message, 0 for none
    for (bool incollato : {false, true}) {
        const char* via = incollato ? "pasted" : "typed";
        QTest::addRow("region 1000 %s", via) << "R" << false << "1000" << incollato << (incollato ? "" : "100") << 1116;
        QTest::addRow("region 999 %s", via) << "R" << false << "999" << incollato << "999" << 0;
        QTest::addRow("document 2147483648 %s", via)
            << "D" << false << "2147483648" << incollato << (incollato ? "" : "214748364") << 1117;
        QTest::addRow("document 999999999 %s", via) << "D" << false << "999999999" << incollato << "999999999" << 0;
        // the box widened to ten digits for the stored code: the range holds
        QTest::addRow("wide box, 2147483648 %s", via)
            << "D" << true << "2147483648" << incollato << (incollato ? "4294967297" : "214748364") << 1102;
        QTest::addRow("wide box, 2147483647 %s", via) << "D" << true << "2147483647" << incollato << "2147483647" << 0;
    }
}

void TestTastiPersi::codiceTabellaOltreIlMassimo()
{
    QFETCH(QString, tasto);
    QFETCH(bool, lungo);
    QFETCH(QString, codice);
    QFETCH(bool, incollato);
    QFETCH(QString, resta);
    QFETCH(int, avviso);
    const bool regione = tasto == QLatin1String("R");
    const QString tabella = regione ? QStringLiteral("T_REGIONI") : QStringLiteral("T_DOCUMENTI");
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    if (lungo)
        G().DB.Execute(QStringLiteral("INSERT INTO T_DOCUMENTI (Codice, Descrizione) VALUES (4294967297, 'Bolla piantata')"),
                       dao::dbFailOnError);
    supporto::Risposte risposte;   // real boxes, answered as a cook answers them
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_05"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* tabelle = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* elenco = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    auto* casella = w->findChild<QLineEdit*>(QStringLiteral("Text1_0"));
    auto* aggiungi = w->findChild<QPushButton*>(QStringLiteral("cmdAggiungi"));
    auto* modifica = w->findChild<QPushButton*>(QStringLiteral("cmdModifica"));
    QVERIFY(tabelle && elenco && casella && aggiungi && modifica);
    QWindow* finestra = w->window()->windowHandle();
    // the table picked in its list by its first letter
    QTRY_VERIFY_WITH_TIMEOUT(tabelle->hasFocus(), supporto::Attesa());
    DigitaDove(tasto);
    QVERIFY(supporto::FinitoDaSe(w));
    QCOMPARE(tabelle->currentText(), regione ? QStringLiteral("REGIONI") : QStringLiteral("DOCUMENTI"));
    QTRY_VERIFY_WITH_TIMEOUT(casella->hasFocus(), supporto::Attesa());
    if (lungo) {
        widgets::ListItem riga;
        for (const widgets::ListItem& r : elenco->Items())
            if (r.SubItem(1) == QLatin1String("Bolla piantata"))
                riga = r;
        QVERIFY(riga);
        elenco->scrollToItem(riga.item());
        QTest::mouseClick(finestra, Qt::LeftButton, {},
                          NellaFinestra(elenco->viewport(), elenco->visualItemRect(riga.item()).center()));
        QTRY_COMPARE_WITH_TIMEOUT(casella->text(), QStringLiteral("4294967297"), supporto::Attesa());
        // into the code box with the mouse, its whole text selected with
        // Ctrl+A, so that the keys replace it
        QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(casella, casella->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(casella->hasFocus(), supporto::Attesa());
        QTest::keyClick(finestra, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(casella->selectedText(), casella->text());
    }
    c.m->PannelloStato()->clear();

    if (incollato) {
        QGuiApplication::clipboard()->setText(codice);
        QTest::keyClick(finestra, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    } else {
        DigitaDove(codice);
    }
    QCOMPARE(casella->text(), resta);
    QCOMPARE(c.m->PannelloStato()->text().trimmed(), avviso ? TestoMessaggio(avviso) : QString());
    QCOMPARE(QApplication::focusWidget(), casella);
    QTest::keyClick(finestra, Qt::Key_Tab);
    // (the description box selects its text on entering: the keys replace it)
    DigitaDove(QStringLiteral("Voce di prova"));
    QVERIFY(supporto::FinitoDaSe(w));
    QCOMPARE(risposte.testi, QStringList());

    QPushButton* salva = lungo ? modifica : aggiungi;
    const QString quanti = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Descrizione = 'Voce di prova'").arg(tabella);
    if (resta != codice) {
        // Another route brings the code past the range into the box: the
        // save says the range (a region's, else the archive's) and stores
        // nothing.
        casella->setText(codice);
        QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(salva, salva->rect().center()));
        QVERIFY(risposte.finito());
        QCOMPARE(risposte.testi, QStringList{TestoMessaggio(regione ? 1116 : 1102)});
        QCOMPARE(supporto::ValoreQuery(G().DB, quanti).toInt(), 0);
        if (lungo)
            QCOMPARE(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Descrizione FROM T_DOCUMENTI WHERE Codice = 4294967297"))
                         .toString(),
                     QStringLiteral("Bolla piantata"));
    } else {
        QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(salva, salva->rect().center()));
        QVERIFY(risposte.finito());
        QCOMPARE(risposte.testi, QStringList());
        QCOMPARE(supporto::ValoreQuery(G().DB, quanti).toInt(), 1);
        QCOMPARE(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Codice FROM %1 WHERE Descrizione = 'Voce di prova'")
                                                   .arg(tabella))
                     .toLongLong(),
                 codice.toLongLong());
        if (regione)
            QCOMPARE(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Id_Regione FROM T_REGIONI WHERE Codice = 999")).toString(),
                     QStringLiteral("999"));
        if (lungo)
            QCOMPARE(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT COUNT(*) FROM T_DOCUMENTI WHERE Codice = 4294967297")).toInt(),
                     0);
    }
    Chiudi(sw);
}

// A stock document open, the products' window opened before it; the cook
// opens the suppliers to add one and closes them with Ctrl+F4: the
// document comes back to the front, its box holding the keyboard as before,
// and a key typed goes into it.
void TestTastiPersi::chiusuraRidaIlFuoco()
{
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    supporto::RegistroBox box;
    QMdiSubWindow* prodotti = c.comando(QStringLiteral("Menu_06_01"));
    QMdiSubWindow* carico = c.comando(QStringLiteral("Menu_09_02"));
    QVERIFY(prodotti && carico && prodotti != carico);
    QWidget* documento = carico->widget();
    QVERIFY(supporto::FinitoDaSe(documento));
    // the first box of the document the cook can type into
    QLineEdit* casella = nullptr;
    for (QLineEdit* e : documento->findChildren<QLineEdit*>())
        if (!casella && e->isVisible() && e->isEnabled() && !e->isReadOnly() && (e->focusPolicy() & Qt::ClickFocus)
            && !qobject_cast<QComboBox*>(e->parentWidget()))
            casella = e;
    QVERIFY(casella);
    QWindow* finestra = c.m->windowHandle();
    QTest::mouseClick(finestra, Qt::LeftButton, {}, NellaFinestra(casella, casella->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(casella->hasFocus(), supporto::Attesa());

    QMdiSubWindow* fornitori = c.comando(QStringLiteral("Menu_09_01"));
    QVERIFY(fornitori && fornitori != carico);
    QCOMPARE(c.m->AreaMdi()->activeSubWindow(), fornitori);
    QVERIFY(fornitori->isAncestorOf(QApplication::focusWidget()));
    QPointer<QMdiSubWindow> chiusa(fornitori);
    QTest::keyClick(finestra, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!chiusa || !chiusa->isVisible(), supporto::Attesa());
    QVERIFY(supporto::Assestato(c.m.get()));
    QCOMPARE(c.m->AreaMdi()->activeSubWindow(), carico);
    QTRY_VERIFY2_WITH_TIMEOUT(casella->hasFocus(), qPrintable(Nome(QApplication::focusWidget())), supporto::Attesa());
    const QString prima = casella->text();
    QTest::keyClick(finestra, Qt::Key_End);
    Digita(finestra, QStringLiteral("7"));
    QVERIFY2(casella->text() != prima, qPrintable(Nome(casella)));
    QVERIFY(box.boxes.isEmpty());
}

QTEST_MAIN(TestTastiPersi)
#include "tst_tastipersi.moc"
