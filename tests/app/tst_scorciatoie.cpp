// The keyboard as a cook uses it in the working windows of the program:
// every shortcut of the menu tree, pressed with the focus in a one-line box,
// an editable list, a grid or a multi-line box, reaches its item while the
// item is usable and changes no field (Ctrl+V stays the box's paste); Ctrl+W
// is the price update's, never the frame's; Ctrl+F4 closes the active
// window, asking about unsaved edits as its close button does; Space on a
// tree's root starts a new record, and New (Ctrl+N) works then; a window
// asked for from the menu bar, by mouse or by keys, comes to the front with
// the keyboard, and a recipe card printed with its base cards ends in front
// of them.

#include "app/Registrazioni.h"

#include "shell/Ambiente.h"
#include "shell/AlberoMenu.h"
#include "shell/Main.h"

#include "platform/report/ReportPreview.h"
#include "platform/widgets/KeyedTree.h"
#include "printing/ControlloReport.h"
#include "printing/Stampe.h"
#include "services/Finestre.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/Fuoco.h"
#include "support/Interrogazioni.h"
#include "warehouse/ArchivioRettifiche.h"
#include "warehouse/Rettifiche.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTest>

namespace {

// The working windows the menus open, by their item.
const char* const kFinestre[][2] = {
    {"Menu_06_01", "Prodotti"},     {"Menu_06_02", "Ricette"},     {"Menu_06_03", "Menu"},
    {"Menu_02_01", "Preventivi"},   {"Menu_02_02", "SpesaMenu"},   {"Menu_02_03", "AnalisiCosti"},
    {"Menu_02_06", "SchedaCoperti"}, {"Menu_09_01", "Fornitori"},  {"Menu_09_05", "Tabelle"},
    {"Menu_09_02", "Carico"},       {"Menu_09_03", "Rettifiche"},  {"Menu_09_04", "Statistiche"},
    {"Menu_09_11", "ElencoMovMag"}, {"Menu_01_15", "Rubrica"},     {"Menu_01_05", "TabelleInfo"},
    {"Menu_01_11", "FrmAppunti"},   {"Menu_07_04", "Ricerca"},
};

void DatiFinestre()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    for (const auto& f : kFinestre)
        QTest::newRow(f[1]) << QString::fromLatin1(f[0]) << QString::fromLatin1(f[1]);
}

// A dialog a command opens while a test runs is closed at once and noted:
// a sweep that opened one would otherwise wait for a user.
class Guardia : public QObject {
public:
    Guardia()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                aperti << d->objectName() + QLatin1Char(' ') + d->windowTitle();
                d->reject();
            }
        });
        m_timer.start(50);
    }
    QStringList aperti;

private:
    QTimer m_timer;
};

// The program on its archive, in Italian, its frame shown at its first size.
struct Programma {
    Ambiente amb;
    std::unique_ptr<Main> m;

    Programma()
    {
        RegistraSottosistemi();
        amb.scriviIni({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0"), QStringLiteral("WizardMenu=0")});
        LeggiConfigurazione();
        ApriArchivio();
        CaricaMessaggi();
        G().AvvioCompletato = true;
        m = std::make_unique<Main>();
        m->resize(1024, 720);
        m->show();
        QApplication::setActiveWindow(m.get());
    }
    ~Programma()
    {
        G().UscitaInCorso = true;   // closing without the save questions
        m->AreaMdi()->closeAllSubWindows();
        m.reset();
        G().UscitaInCorso = false;
    }

    // The window its item opens, active in the frame.
    QWidget* apri(const QString& voce, const QString& finestra)
    {
        QAction* a = m->Voce(voce);
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        supporto::Quando([this, &finestra] {
            QMdiSubWindow* s = m->AreaMdi()->activeSubWindow();
            return s && s->widget()->objectName() == finestra;
        });
        supporto::Assestato(m.get());
        QMdiSubWindow* sw = m->AreaMdi()->activeSubWindow();
        return sw && sw->widget()->objectName() == finestra ? sw->widget() : nullptr;
    }

    QMdiSubWindow* attiva() const { return m->AreaMdi()->activeSubWindow(); }
};

// A key pressed where the focus is, as the keyboard sends it: Ctrl and a
// letter carry the control character as their text.
void Premi(const QKeySequence& tasto)
{
    QWidget* fuoco = QApplication::focusWidget();
    QVERIFY(fuoco);
    const Qt::Key k = tasto[0].key();
    const Qt::KeyboardModifiers mod = tasto[0].keyboardModifiers();
    QString testo;
    if (mod == Qt::ControlModifier && k >= Qt::Key_A && k <= Qt::Key_Z)
        testo = QChar(char16_t(k - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Click, fuoco, k, testo, mod);
    QCoreApplication::processEvents();
}

// What the fields of a window hold: texts, list choices, ticks, grid cells.
QStringList Campi(QWidget* w)
{
    QStringList c;
    for (auto* e : w->findChildren<QLineEdit*>())
        c << e->objectName() + QLatin1Char('=') + e->text();
    for (auto* cb : w->findChildren<QComboBox*>())
        c << cb->objectName() + QLatin1Char('#') + QString::number(cb->currentIndex()) + cb->currentText();
    for (auto* t : w->findChildren<QPlainTextEdit*>())
        c << t->objectName() + QLatin1Char('=') + t->toPlainText();
    for (auto* t : w->findChildren<QTextEdit*>())
        c << t->objectName() + QLatin1Char('=') + t->toPlainText();
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->isCheckable())
            c << b->objectName() + (b->isChecked() ? QLatin1Char('+') : QLatin1Char('-'));
    for (auto* g : w->findChildren<QTableView*>()) {
        const QAbstractItemModel* mod = g->model();
        for (int r = 0; mod && r < mod->rowCount(); ++r)
            for (int k = 0; k < mod->columnCount(); ++k)
                c << g->objectName() + QStringLiteral("[%1,%2]=").arg(r).arg(k)
                         + mod->index(r, k).data().toString();
    }
    return c;
}

bool Raggiungibile(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

// The boxes of each kind a cook types in: a one-line box, an editable list,
// a grid, a multi-line box (the first reachable of each).
QList<QPair<QString, QWidget*>> Caselle(QWidget* w)
{
    QList<QPair<QString, QWidget*>> trovate;
    for (auto* e : w->findChildren<QLineEdit*>()) {
        QWidget* p = e->parentWidget();
        if (Raggiungibile(e) && !e->isReadOnly() && !qobject_cast<QComboBox*>(p)
            && !qobject_cast<QAbstractSpinBox*>(p) && !qobject_cast<QAbstractItemView*>(p->parentWidget())) {
            trovate.append({QStringLiteral("riga ") + e->objectName(), e});
            break;
        }
    }
    for (auto* cb : w->findChildren<QComboBox*>()) {
        if (Raggiungibile(cb) && cb->isEditable()) {
            trovate.append({QStringLiteral("lista ") + cb->objectName(), cb->lineEdit()});
            break;
        }
    }
    for (auto* g : w->findChildren<QTableView*>()) {
        if (Raggiungibile(g) && g->focusPolicy() != Qt::NoFocus) {
            trovate.append({QStringLiteral("griglia ") + g->objectName(), g});
            break;
        }
    }
    for (auto* t : w->findChildren<QPlainTextEdit*>()) {
        if (Raggiungibile(t) && !t->isReadOnly()) {
            trovate.append({QStringLiteral("area ") + t->objectName(), t});
            break;
        }
    }
    for (auto* t : w->findChildren<QTextEdit*>()) {
        if (Raggiungibile(t) && !t->isReadOnly()) {
            trovate.append({QStringLiteral("area ") + t->objectName(), t});
            break;
        }
    }
    return trovate;
}

// A record tree's root made current and clicked from the keyboard: the
// window's card is ready for a new record, its boxes open.
widgets::KeyedTree* NuovoDaTastiera(QWidget* w, int tasto)
{
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    if (!albero || !Raggiungibile(albero) || albero->topLevelItemCount() == 0)
        return nullptr;
    albero->setFocus();
    albero->setCurrentItem(albero->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    QTest::keyClick(albero, Qt::Key(tasto));
    supporto::FinitoDaSe(w);
    return albero;
}

} // namespace

class TestScorciatoie : public QObject {
    Q_OBJECT
private slots:
    void sweep_data() { DatiFinestre(); }
    void sweep();
    void chiusura_data() { DatiFinestre(); }
    void chiusura();
    void prezziConCtrlW();
    void chiusuraConModifiche_data();
    void chiusuraConModifiche();
    void nuovoDallaRadice_data();
    void nuovoDallaRadice();
    void chiusuraSenzaCasella();
    void davantiDallaBarra_data() { DatiFinestre(); }
    void davantiDallaBarra() { DavantiDalMagazzino(false); }
    void davantiDallaTastiera_data() { DatiFinestre(); }
    void davantiDallaTastiera() { DavantiDalMagazzino(true); }
    void schedaDavantiAlleBasi();

private:
    void DavantiDalMagazzino(bool tastiera);
};

// Every shortcut of the menu tree in every kind of box of the window. The
// items' commands are left out (each would open its own window or dialog):
// what is checked is that the key reaches the item, while it is usable, and
// no field of the window.
void TestScorciatoie::sweep()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    Programma p;
    Guardia guardia;
    QWidget* w = p.apri(voce, finestra);
    QVERIFY2(w, qPrintable(finestra));
    QMdiSubWindow* sw = p.attiva();
    NuovoDaTastiera(w, Qt::Key_Space);

    QList<QPair<QAction*, QKeySequence>> voci;
    for (const shell::VoceMenu& v : shell::AlberoMenu()) {
        if (v.scorciatoia.isEmpty() || v.scorciatoia == QLatin1String("Ctrl+V"))
            continue;
        QAction* a = p.m->Voce(v.nome);
        QVERIFY(a);
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        voci.append({a, QKeySequence(v.scorciatoia)});
    }
    QVERIFY(voci.size() >= 20);

    // A window with no box open before a choice (a table to pick) takes the
    // keys where its own focus is.
    auto caselle = Caselle(w);
    if (caselle.isEmpty()) {
        QWidget* fuoco = w->focusWidget();
        if (!fuoco)
            fuoco = w->nextInFocusChain();
        QVERIFY2(fuoco && w->isAncestorOf(fuoco), qPrintable(finestra));
        caselle.append({QStringLiteral("fuoco ") + fuoco->objectName(), fuoco});
    }
    for (const auto& [tipo, casella] : caselle) {
        for (const auto& [azione, tasto] : voci) {
            p.m->AreaMdi()->setActiveSubWindow(sw);
            casella->setFocus();
            QTRY_VERIFY2_WITH_TIMEOUT(casella->hasFocus(), qPrintable(finestra + QLatin1Char(' ') + tipo), supporto::Attesa());
            if (auto* e = qobject_cast<QLineEdit*>(casella))
                e->setCursorPosition(0);
            const QStringList prima = Campi(w);
            const bool usabile = azione->isEnabled() && azione->isVisible();
            QSignalSpy eseguita(azione, &QAction::triggered);
            Premi(tasto);
            const QString dove = finestra + QLatin1Char(' ') + tipo + QLatin1Char(' ') + tasto.toString();
            QVERIFY2(eseguita.size() == (usabile ? 1 : 0), qPrintable(dove + QStringLiteral(" run %1 times").arg(eseguita.size())));
            const QStringList dopo = Campi(w);
            QStringList cambiati;
            for (int i = 0; i < dopo.size(); ++i)
                if (i >= prima.size() || dopo.at(i) != prima.at(i))
                    cambiati << prima.value(i) + QStringLiteral(" -> ") + dopo.at(i);
            QVERIFY2(dopo == prima, qPrintable(dove + QStringLiteral(": ") + cambiati.join(QLatin1Char('|'))));
            QVERIFY2(p.m->AreaMdi()->subWindowList().contains(sw), qPrintable(dove + QStringLiteral(" closed")));
        }
    }
    QVERIFY2(guardia.aperti.isEmpty(), qPrintable(guardia.aperti.join(QLatin1Char('|'))));
}

// Ctrl+F4 closes the active window from any of its boxes, and leaves the
// others open.
void TestScorciatoie::chiusura()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    Programma p;
    Guardia guardia;
    QVERIFY(p.apri(QStringLiteral("Menu_01_11"), QStringLiteral("FrmAppunti")) || finestra == QLatin1String("FrmAppunti"));
    QWidget* w = p.apri(voce, finestra);
    QVERIFY2(w, qPrintable(finestra));
    const int aperte = int(p.m->AreaMdi()->subWindowList().size());
    QMdiSubWindow* sw = p.attiva();
    const auto caselle = Caselle(w);
    if (!caselle.isEmpty())
        caselle.first().second->setFocus();
    else
        w->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() && sw->isAncestorOf(QApplication::focusWidget()), supporto::Attesa());
    Premi(QKeySequence(Qt::CTRL | Qt::Key_F4));
    // The search window only hides, to keep its filters for the next time.
    const auto chiusa = [&] { return !p.m->AreaMdi()->subWindowList().contains(sw) || !sw->isVisible(); };
    QTRY_VERIFY2_WITH_TIMEOUT(chiusa(), qPrintable(finestra), supporto::Attesa());
    QVERIFY(finestra == QLatin1String("Ricerca") || int(p.m->AreaMdi()->subWindowList().size()) == aperte - 1);
    QVERIFY2(guardia.aperti.isEmpty(), qPrintable(guardia.aperti.join(QLatin1Char('|'))));
}

// Ctrl+W in a working window opens the price update, with no ambiguity
// left to the frame; the window stays.
void TestScorciatoie::prezziConCtrlW()
{
    Programma p;
    Guardia guardia;
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous shortcut")));
    QWidget* w = p.apri(QStringLiteral("Menu_06_01"), QStringLiteral("Prodotti"));
    QVERIFY(w);
    QMdiSubWindow* sw = p.attiva();
    // from the tree and from a box of a new product
    QWidget* albero = NuovoDaTastiera(w, Qt::Key_Space);
    for (QWidget* dove : {albero, Caselle(w).value(0).second}) {
        QVERIFY(dove);
        guardia.aperti.clear();
        dove->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(dove->hasFocus(), supporto::Attesa());
        Premi(QKeySequence(Qt::CTRL | Qt::Key_W));
        QTRY_COMPARE_WITH_TIMEOUT(guardia.aperti.size(), 1, supporto::Attesa());
        QVERIFY2(guardia.aperti.first().startsWith(QLatin1String("AggiornaPrezzo")), qPrintable(guardia.aperti.first()));
        QVERIFY(p.m->AreaMdi()->subWindowList().contains(sw));
    }
}

// Edits typed in a new record: Ctrl+F4 asks the closing question as the
// close button does; Cancel keeps the window and its edits, No closes it.
void TestScorciatoie::chiusuraConModifiche_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::newRow("Prodotti") << QStringLiteral("Menu_06_01") << QStringLiteral("Prodotti");
    QTest::newRow("Ricette") << QStringLiteral("Menu_06_02") << QStringLiteral("Ricette");
}

void TestScorciatoie::chiusuraConModifiche()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    Programma p;
    QWidget* w = p.apri(voce, finestra);
    QVERIFY(w);
    QMdiSubWindow* sw = p.attiva();
    QVERIFY(NuovoDaTastiera(w, Qt::Key_Space));
    QLineEdit* nome = nullptr;
    for (const auto& [tipo, c] : Caselle(w))
        if (tipo.startsWith(QLatin1String("riga ")))
            nome = qobject_cast<QLineEdit*>(c);
    QVERIFY(nome);
    nome->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(nome->hasFocus(), supporto::Attesa());
    QTest::keyClicks(nome, QStringLiteral("Tiramisu"));
    const QString scritto = nome->text();
    QVERIFY(scritto.contains(QLatin1String("Tiramisu"), Qt::CaseInsensitive));

    p.amb.azzera();
    p.amb.risposte << vbCancel;
    Premi(QKeySequence(Qt::CTRL | Qt::Key_F4));
    QVERIFY(supporto::Assestato());
    QCOMPARE(p.amb.contaBox(TestoMessaggio(15)), 1);
    QVERIFY(p.m->AreaMdi()->subWindowList().contains(sw));
    QCOMPARE(nome->text(), scritto);

    p.amb.risposte << vbNo;
    nome->setFocus();
    Premi(QKeySequence(Qt::CTRL | Qt::Key_F4));
    QTRY_VERIFY_WITH_TIMEOUT(!p.m->AreaMdi()->subWindowList().contains(sw), supporto::Attesa());
    QCOMPARE(p.amb.contaBox(TestoMessaggio(15)), 2);
}

// The root of the record tree, current with the focus in the tree: Space
// starts a new record as a click does, and switches New on. (Enter in these
// trees moves the focus on, as in the windows' other boxes.)
void TestScorciatoie::nuovoDallaRadice_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::newRow("Prodotti") << QStringLiteral("Menu_06_01") << QStringLiteral("Prodotti");
    QTest::newRow("Ricette") << QStringLiteral("Menu_06_02") << QStringLiteral("Ricette");
    QTest::newRow("Menu") << QStringLiteral("Menu_06_03") << QStringLiteral("Menu");
    QTest::newRow("Preventivi") << QStringLiteral("Menu_02_01") << QStringLiteral("Preventivi");
    QTest::newRow("Rubrica") << QStringLiteral("Menu_01_15") << QStringLiteral("Rubrica");
}

void TestScorciatoie::nuovoDallaRadice()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    Programma p;
    Guardia guardia;
    QWidget* w = p.apri(voce, finestra);
    QVERIFY(w);
    QAction* nuovo = p.m->Voce(QStringLiteral("Menu_01_01"));
    QVERIFY(!nuovo->isEnabled());
    auto* albero = NuovoDaTastiera(w, Qt::Key_Space);
    QVERIFY(albero);
    QVERIFY2(nuovo->isEnabled(), qPrintable(finestra));
    QCOMPARE(albero->SelectedItem().Key(), albero->Node(1).Key());
    // the card's boxes are open for the new record
    QVERIFY2(!Caselle(w).isEmpty(), qPrintable(finestra));

    // Ctrl+N from the tree runs New
    QSignalSpy eseguita(nuovo, &QAction::triggered);
    albero->setFocus();
    Premi(QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(eseguita.size(), 1);
    QVERIFY2(guardia.aperti.isEmpty(), qPrintable(guardia.aperti.join(QLatin1Char('|'))));
}

// Ctrl+F4 where no box of the active window holds the focus closes that
// window all the same: the focus on the toolbar after one of its drop-down
// lists, a saved adjustment shown with every box switched off.
void TestScorciatoie::chiusuraSenzaCasella()
{
    Programma p;
    Guardia guardia;
    QWindow* cornice = p.m->windowHandle();
    const auto chiusa = [&p](QMdiSubWindow* sw) { return !p.m->AreaMdi()->subWindowList().contains(sw); };

    QVERIFY(p.apri(QStringLiteral("Menu_06_01"), QStringLiteral("Prodotti")));
    QMdiSubWindow* prodotti = p.attiva();
    QToolButton* tendina = nullptr;
    for (QToolButton* b : p.m->BarraStrumenti()->findChildren<QToolButton*>())
        if (b->menu() && b->isVisible() && b->isEnabled())
            tendina = b;
    QVERIFY(tendina);
    QTimer::singleShot(0, p.m.get(), [] {
        if (QWidget* lista = QApplication::activePopupWidget())
            QTest::keyClick(lista, Qt::Key_Escape);
    });
    tendina->showMenu();
    QApplication::setActiveWindow(p.m.get());
    tendina->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY2_WITH_TIMEOUT(tendina->hasFocus(), qPrintable(supporto::Nome(QApplication::focusWidget())),
                              supporto::Attesa());
    QTest::keyClick(cornice, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY2_WITH_TIMEOUT(chiusa(prodotti), "the toolbar", supporto::Attesa());

    // a saved adjustment of one product
    const qint64 prodotto = supporto::InserisciRiga(
        G().DB, QStringLiteral("Prodotti"),
        {{QStringLiteral("Descrizione"), QStringLiteral("Farina 00")}, {QStringLiteral("Id_Tipo"), QStringLiteral("010")},
         {QStringLiteral("Id_SottoTipo"), QStringLiteral("010")}, {QStringLiteral("Id_UnitaMisura"), QStringLiteral("010")},
         {QStringLiteral("Id_UnitaMisuraAcq"), QStringLiteral("010")}, {QStringLiteral("QtaContenuta"), 1},
         {QStringLiteral("Prezzo"), 1.5}});
    supporto::InserisciRiga(G().DB, QStringLiteral("T_RESPONSABILE"),
                            {{QStringLiteral("Codice"), 901}, {QStringLiteral("Descrizione"), QStringLiteral("Anna")}});
    Rettifica r;
    r.numero = QStringLiteral("INV-1");
    r.data = QStringLiteral("01/03/2024");
    r.responsabile = QStringLiteral("Anna");
    RigaRettifica riga;
    riga.descrizione = QStringLiteral("Farina 00");
    riga.nuovaGiacenza = 3;
    riga.idProdotto = prodotto;
    r.righe << riga;
    QVERIFY(ArchivioRettifiche().SalvaDati(r));
    auto* rettifiche = qobject_cast<Rettifiche*>(p.apri(QStringLiteral("Menu_09_03"), QStringLiteral("Rettifiche")));
    QVERIFY(rettifiche);
    QMdiSubWindow* sw = p.attiva();
    QVERIFY(rettifiche->ApriRettifiche(r.id));
    QVERIFY(supporto::Assestato(p.m.get()));
    // (every box of a saved adjustment is switched off, the number's too)
    QVERIFY(!rettifiche->findChild<QLineEdit*>(QStringLiteral("txt1_0"))->isEnabled()
            || rettifiche->findChild<QLineEdit*>(QStringLiteral("txt1_0"))->isReadOnly());
    QTest::keyClick(cornice, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY2_WITH_TIMEOUT(chiusa(sw), "the saved adjustment", supporto::Attesa());
    QVERIFY2(guardia.aperti.isEmpty(), qPrintable(guardia.aperti.join(QLatin1Char('|'))));
}

// The warehouse windows chosen from the menu bar over another window, with
// the mouse (Magazzino clicked, then the item) or with the keys (Alt and the
// menu's letter, Down to the item, Return): the window asked for comes to
// the front, active, and the next key goes to it, not back to the window
// that had the focus before the menu opened.
void TestScorciatoie::DavantiDalMagazzino(bool tastiera)
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    Programma p;
    Guardia guardia;
    QWidget* sotto = p.apri(voce, finestra);
    QVERIFY2(sotto, qPrintable(finestra));
    QMdiSubWindow* sottoSw = p.attiva();
    QMenu* magazzino = p.m->menuBar()->findChild<QMenu*>(QStringLiteral("Menu_09"));
    QVERIFY(magazzino);
    struct Richiesta {
        const char* voce;
        const char* finestra;
    };
    for (const Richiesta& r : {Richiesta{"Menu_09_02", "Carico"}, Richiesta{"Menu_09_03", "Rettifiche"}}) {
        if (finestra == QLatin1String(r.finestra))
            continue;
        {
            const QString dove = QStringLiteral("%1 over %2").arg(QLatin1String(r.finestra), finestra);
            p.m->AreaMdi()->setActiveSubWindow(sottoSw);
            QWidget* casella = Caselle(sotto).value(0).second;
            if (!casella)
                casella = sotto->focusWidget() ? sotto->focusWidget() : sotto->nextInFocusChain();
            casella->setFocus();
            QTRY_VERIFY2_WITH_TIMEOUT(sotto->isAncestorOf(QApplication::focusWidget()), qPrintable(dove),
                                      supporto::Attesa());
            QWindow* cornice = p.m->windowHandle();
            QAction* voceMenu = p.m->Voce(QLatin1String(r.voce));
            QVERIFY(voceMenu && voceMenu->isEnabled() && voceMenu->isVisible());
            if (tastiera) {
                // Alt and the letter the menu's caption marks, pressed on
                // the frame; then Down until the item is lit and Return, on
                // the menu open.
                const QString titolo = magazzino->title();
                const qsizetype e = titolo.indexOf(QLatin1Char('&'));
                QVERIFY2(e >= 0 && e + 1 < titolo.size(), qPrintable(titolo));
                const QChar lettera = titolo.at(e + 1).toUpper();
                QTest::keyClick(cornice, Qt::Key(lettera.unicode()), Qt::AltModifier);
                QTRY_VERIFY2_WITH_TIMEOUT(QApplication::activePopupWidget() == magazzino, qPrintable(dove),
                                          supporto::Attesa());
                int passi = 0;
                const int massimo = int(magazzino->actions().size());
                while (magazzino->activeAction() != voceMenu && passi++ <= massimo)
                    QTest::keyClick(magazzino->windowHandle(), Qt::Key_Down);
                QVERIFY2(magazzino->activeAction() == voceMenu, qPrintable(dove + QStringLiteral(": the lit item is ")
                                                                          + (magazzino->activeAction()
                                                                                 ? magazzino->activeAction()->objectName()
                                                                                 : QStringLiteral("none"))));
                QTest::keyClick(magazzino->windowHandle(), Qt::Key_Return);
            } else {
                // Magazzino clicked on the menu bar, then the item in its menu
                const QRect barra = p.m->menuBar()->actionGeometry(magazzino->menuAction());
                QTest::mouseClick(cornice, Qt::LeftButton, {}, p.m->menuBar()->mapTo(p.m.get(), barra.center()));
                QTRY_VERIFY2_WITH_TIMEOUT(magazzino->isVisible(), qPrintable(dove), supporto::Attesa());
                const QPoint punto = magazzino->actionGeometry(voceMenu).center();
                QTest::mouseMove(magazzino->windowHandle(), punto);
                QTest::mouseClick(magazzino->windowHandle(), Qt::LeftButton, {}, punto);
            }
            QTRY_VERIFY2_WITH_TIMEOUT(!magazzino->isVisible(), qPrintable(dove), supporto::Attesa());
            QVERIFY(supporto::Assestato(p.m.get()));
            QMdiSubWindow* attiva = p.attiva();
            QVERIFY2(attiva && attiva->widget()->objectName() == QLatin1String(r.finestra),
                     qPrintable(dove + QStringLiteral(": the active window is ")
                                + (attiva ? attiva->widget()->objectName() : QStringLiteral("none"))
                                + QStringLiteral(", %1 open").arg(p.m->AreaMdi()->subWindowList().size())));
            QWidget* nuova = attiva->widget();
            QVERIFY2(nuova->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(dove + QStringLiteral(": the focus is on ") + supporto::Nome(QApplication::focusWidget())));
            // the next key, as the keyboard sends it, moves inside it
            QTest::keyClick(cornice, Qt::Key_Tab);
            QVERIFY(supporto::Assestato(p.m.get()));
            QVERIFY2(nuova->isAncestorOf(QApplication::focusWidget()) && p.attiva() == attiva, qPrintable(dove));
            G().UscitaInCorso = true;   // closed without the save questions
            attiva->close();
            G().UscitaInCorso = false;
            QTRY_VERIFY_WITH_TIMEOUT(!p.m->AreaMdi()->subWindowList().contains(attiva), supporto::Attesa());
        }
    }
    QVERIFY2(guardia.aperti.isEmpty(), qPrintable(guardia.aperti.join(QLatin1Char('|'))));
}

// Stampe > Ricette > Scheda over the recipe window, "schede ricette base"
// ticked in the card dialog: each card opens its preview, and the dish's
// own card, the one asked for, ends in front of its base recipe's, active.
void TestScorciatoie::schedaDavantiAlleBasi()
{
    Programma p;
    // the program's card templates and blank picture, as installed
    for (const QString& nome : QDir(QStringLiteral(MESTOLIX_PROGRAM_DIR))
                                   .entryList({QStringLiteral("Ricetta*.rpt"), QStringLiteral("RicBianca.bmp")})) {
        QFile::remove(G().PercorsoProgramma + nome);
        QVERIFY(QFile::copy(QStringLiteral(MESTOLIX_PROGRAM_DIR "/") + nome, G().PercorsoProgramma + nome));
    }
    // a tart made with the shortcrust, a base recipe of its own
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    const qint64 base = supporto::Inserisci(
        QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, Id_UnitaMisuraAcq, "
                       "QtaContenuta, Prezzo, Id_Base) VALUES ('Pasta frolla', '300', '010', '010', '010', 1, 5, ?)"),
        {e.frolla});
    const qint64 torta = supporto::Inserisci(
        QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES ('Crostata di albicocche', 8)"), {});
    supporto::Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, "
                                       "Id_Stagione) VALUES (?, '160', '010', '010')"),
                        {torta});
    supporto::Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                       "VALUES (?, ?, 0.4, 1)"),
                        {torta, base});

    QWidget* ricette = p.apri(QStringLiteral("Menu_06_02"), QStringLiteral("Ricette"));
    QVERIFY(ricette);
    supporto::ApriDalAlbero(ricette, QStringLiteral("Crostata di albicocche"));
    QMdiArea* area = p.m->AreaMdi();
    const QList<QMdiSubWindow*> prima = area->subWindowList();

    ControlloReport& controllo = ControlloReport::Istanza();
    controllo.setDestination(ControlloReport::Anteprima);
    QList<std::shared_ptr<report::ReportDocument>> stampate;
    controllo.DopoStampa = [&stampate](const QString&, const std::shared_ptr<report::ReportDocument>& d) {
        stampate << d;
    };
    // the card dialog: the base cards ticked and confirmed with the mouse
    bool spuntata = false;
    QTimer dialogo;
    dialogo.setInterval(5);
    QObject::connect(&dialogo, &QTimer::timeout, [&spuntata] {
        auto* s = qobject_cast<Stampe*>(QApplication::activeModalWidget());
        if (!s || !s->isVisible())
            return;
        if (!s->Check1->isChecked())
            QTest::mouseClick(s->Check1, Qt::LeftButton, {}, QPoint(4, s->Check1->height() / 2));
        spuntata = s->Check1->isChecked();
        if (spuntata)
            QTest::mouseClick(s->cmdConferma, Qt::LeftButton);
    });
    dialogo.start();
    QAction* voce = p.m->Voce(QStringLiteral("Menu_03_02_02"));
    QVERIFY(voce && voce->isEnabled());
    voce->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(stampate.size(), 2, supporto::Attesa());
    dialogo.stop();
    controllo.DopoStampa = nullptr;
    QVERIFY(spuntata);
    QVERIFY(supporto::Assestato(p.m.get()));

    QList<QMdiSubWindow*> anteprime;
    for (QMdiSubWindow* sw : area->subWindowList())
        if (!prima.contains(sw) && qobject_cast<report::ReportPreview*>(sw->widget()))
            anteprime << sw;
    QCOMPARE(anteprime.size(), 2);
    // the first printed is the dish's card, the one asked for
    auto* piatto = qobject_cast<report::ReportPreview*>(anteprime.first()->widget());
    QCOMPARE(piatto->document(), stampate.first());
    const auto nome = [&anteprime](QMdiSubWindow* sw) {
        return sw == nullptr ? QStringLiteral("none")
               : anteprime.contains(sw) ? QStringLiteral("preview %1").arg(anteprime.indexOf(sw))
                                        : sw->widget()->objectName();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(area->activeSubWindow() == anteprime.first(),
                              qPrintable(QStringLiteral("the active window is ") + nome(area->activeSubWindow())),
                              supporto::Attesa());
    QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).constLast(), anteprime.first());
    for (QMdiSubWindow* sw : anteprime)
        delete sw;
}

QTEST_MAIN(TestScorciatoie)
#include "tst_scorciatoie.moc"
