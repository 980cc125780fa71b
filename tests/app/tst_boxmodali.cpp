// Boxes shown as real modal boxes, each in its own event loop, as a cook
// meets them, from the program's own start: a wrong value left by the menu
// bar's keys, a click on it, Tab, Ctrl+Tab, Ctrl+F4 or a click in another
// window; a window closed while its own box, dialog or wizard is open, then
// each answer; a grid whose cell edit is refused. None of it ends the
// program, a refusal is said once, and an answer stores only what it asked.

#include "platform/widgets/CellGrid.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"
#include "support/FotoArchivio.h"
#include "support/Interrogazioni.h"
#include "support/RisposteModali.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <functional>

namespace {

using supporto::Avviato;
using supporto::Chiusura;
using supporto::LettereMenu;
using supporto::Risposte;
using supporto::Scelta;

// The ways a cook leaves a box; the last two are a click on the window's
// own button that runs the same check (Applica, Stampa): quick, the press
// and the release in one go, or slow, the program's turns between them.
enum class Uscita { Tab, AltLettera, ClicBarra, CtrlTab, ClicAltraFinestra, CtrlF4, ClicPulsante, ClicPulsanteLento };

const char* NomeUscita(Uscita u)
{
    switch (u) {
    case Uscita::Tab: return "Tab";
    case Uscita::AltLettera: return "Alt+letter";
    case Uscita::ClicBarra: return "click on the menu bar";
    case Uscita::CtrlTab: return "Ctrl+Tab";
    case Uscita::ClicAltraFinestra: return "click in another window";
    case Uscita::CtrlF4: return "Ctrl+F4";
    case Uscita::ClicPulsante: return "click on its button";
    case Uscita::ClicPulsanteLento: return "slow click on its button";
    }
    return "";
}

// The box left the way asked for (`lettera` for Alt); `altra` is another
// working window open in the frame, `pulsante` the window's own button.
void Esci(Avviato& c, QWidget* box, Uscita u, QChar lettera, QMdiSubWindow* altra, QAbstractButton* pulsante)
{
    QWidget* f = QApplication::focusWidget() ? QApplication::focusWidget() : box;
    switch (u) {
    case Uscita::Tab:
        QTest::keyClick(f, Qt::Key_Tab);
        break;
    case Uscita::AltLettera:
        QTest::keyClick(f, Qt::Key(lettera.unicode()), Qt::AltModifier);
        break;
    case Uscita::ClicBarra: {
        QMenuBar* barra = c.m->menuBar();
        const QList<QAction*> voci = barra->actions();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(voci.value(1, voci.value(0))).center());
        break;
    }
    case Uscita::CtrlTab:
        QTest::keyClick(f, Qt::Key_Tab, Qt::ControlModifier);
        break;
    case Uscita::ClicAltraFinestra:
        if (altra && altra->widget())
            QTest::mouseClick(altra->widget(), Qt::LeftButton, {}, QPoint(2, 2));
        break;
    case Uscita::CtrlF4:
        QTest::keyClick(f, Qt::Key_F4, Qt::ControlModifier);
        break;
    case Uscita::ClicPulsante:
    case Uscita::ClicPulsanteLento: {
        // through the window system, as the hand presses and lets go
        QVERIFY(pulsante && pulsante->isEnabled());
        QWindow* finestra = pulsante->window()->windowHandle();
        QVERIFY(finestra);
        const QPoint p = finestra->mapFromGlobal(pulsante->mapToGlobal(pulsante->rect().center()));
        if (u == Uscita::ClicPulsante) {
            QTest::mouseClick(finestra, Qt::LeftButton, {}, p);
        } else {
            QTest::mousePress(finestra, Qt::LeftButton, {}, p);
            QVERIFY(supporto::GiroCompiuto());
            QTest::mouseRelease(finestra, Qt::LeftButton, {}, p);
        }
        break;
    }
    }
}

// A bad value in a one-line box or a combo: typed over what it held.
void Digita(QWidget* box, const QString& testo)
{
    QLineEdit* riga = qobject_cast<QLineEdit*>(box);
    if (auto* cb = qobject_cast<QComboBox*>(box))
        riga = cb->lineEdit();
    box->setFocus(Qt::TabFocusReason);
    if (riga)
        riga->selectAll();
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : box, testo);
}

// Shows the tab page a control lies on.
void MostraPagina(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* schede = qobject_cast<QTabWidget*>(p))
            for (QWidget* q = w; q; q = q->parentWidget())
                if (schede->indexOf(q) >= 0)
                    schede->setCurrentIndex(schede->indexOf(q));
}

int Conta(const QString& tabella)
{
    return supporto::ValoreQuery(G().DB, QStringLiteral("SELECT COUNT(*) FROM ") + tabella).toInt();
}

} // namespace

class TestBoxModali : public QObject {
    Q_OBJECT

private slots:
    void valoreSbagliatoEUscite_data();
    void valoreSbagliatoEUscite();
    void ogniFinestraOgniUscita();
    void chiusaSottoIlBox_data();
    void chiusaSottoIlBox();
    void anteprimaChiusaSottoLaDomanda_data();
    void anteprimaChiusaSottoLaDomanda();
    void grigliaRifiutata();
    void cifreIncollateECaselleLunghe();
};

// A wrong value in the boxes checked as the focus leaves them, then each
// way out: no way ends the program; the refusal is said once when the cook
// moved on to another box of the window (Tab), the box gets the focus back;
// the menu bar, a click on it, another window and the window's close say
// nothing.
void TestBoxModali::valoreSbagliatoEUscite_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("casella");
    QTest::addColumn<bool>("record");   // a record opened first from the tree
    QTest::addColumn<QString>("pulsante");   // the button that checks it too
    struct Riga {
        const char* nome;
        const char* voce;
        const char* casella;
        bool record;
        const char* pulsante;
    };
    const Riga righe[] = {
        {"quote list first date", "Menu_03_07_01", "Text1_0", false, "cmbStampa"},
        {"quote list second date", "Menu_03_07_01", "Text1_1", false, "cmbStampa"},
        {"search date", "Menu_07_04", "Data", false, "cmdApplica"},
        {"search recipe date", "Menu_07_04", "txtDataR", false, "cmdApplica"},
        {"supplier region", "Menu_09_01", "cboRegione", true, "cmdApplica"},
        {"supplier country", "Menu_09_01", "cboStato", true, "cmdApplica"},
    };
    for (const Riga& r : righe)
        QTest::newRow(r.nome) << r.voce << r.casella << r.record << r.pulsante;
}

void TestBoxModali::valoreSbagliatoEUscite()
{
    QFETCH(QString, voce);
    QFETCH(QString, casella);
    QFETCH(bool, record);
    QFETCH(QString, pulsante);
    Avviato c;
    QVERIFY(c.m);
    c.archivio();
    Risposte risposte;
    QMdiSubWindow* altra = c.comando(QStringLiteral("Menu_01_15"));
    QVERIFY(altra);
    const QList<QChar> lettere = LettereMenu(c.m->menuBar());
    QVERIFY(!lettere.isEmpty());
    struct Passo {
        Uscita uscita;
        QChar lettera;
    };
    QList<Passo> passi{{Uscita::Tab, {}}};
    for (QChar l : lettere)
        passi << Passo{Uscita::AltLettera, l};
    passi << Passo{Uscita::ClicBarra, {}} << Passo{Uscita::CtrlTab, {}} << Passo{Uscita::ClicAltraFinestra, {}}
          << Passo{Uscita::ClicPulsante, {}} << Passo{Uscita::ClicPulsanteLento, {}} << Passo{Uscita::CtrlF4, {}};
    QPointer<QMdiSubWindow> sw;
    for (const Passo& p : passi) {
        const QString dove = QStringLiteral("%1 %2").arg(QLatin1String(NomeUscita(p.uscita)), QString(p.lettera));
        if (!sw) {
            sw = c.comando(voce);
            QVERIFY2(sw, qPrintable(voce));
            if (record)
                supporto::ApriDalAlbero(sw->widget(), QString());
            QVERIFY(risposte.finito());
        }
        c.attiva(sw);
        auto* box = sw->widget()->findChild<QWidget*>(casella);
        QVERIFY2(box, qPrintable(casella));
        MostraPagina(box);
        QVERIFY(supporto::Assestato());
        QVERIFY2(box->isEnabled() && box->isVisible(), qPrintable(casella));
        risposte.testi.clear();
        Digita(box, QStringLiteral("32/13/2026"));
        QVERIFY2(box->isAncestorOf(QApplication::focusWidget()) || box->hasFocus(), qPrintable(dove));
        Esci(c, box, p.uscita, p.lettera, altra, sw->widget()->findChild<QAbstractButton*>(pulsante));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(risposte.finito(), qPrintable(dove));
        // a refusal is said once (the close's own question may come too)
        QStringList unici = risposte.testi;
        unici.removeDuplicates();
        QVERIFY2(unici.size() == risposte.testi.size() && unici.size() <= (p.uscita == Uscita::CtrlF4 ? 2 : 1),
                 qPrintable(dove + QLatin1Char(' ') + risposte.testi.join(QLatin1Char('|'))));
        if (p.uscita == Uscita::ClicPulsante || p.uscita == Uscita::ClicPulsanteLento) {
            // the button's check and the leaving one refuse the same text:
            // said once, and the cursor back in the box
            QCOMPARE(risposte.testi.size(), 1);
            QVERIFY2(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()), qPrintable(dove));
        }
        if (p.uscita == Uscita::Tab) {
            // left for another box of the window: refused once, and back
            QCOMPARE(risposte.testi.size(), 1);
            QVERIFY2(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()), qPrintable(dove));
        }
        if (sw && p.uscita != Uscita::Tab) {
            // the way back, and the box emptied for the next way
            c.attiva(sw);
            Digita(box, QString());
            if (auto* cb = qobject_cast<QComboBox*>(box))
                cb->setEditText(QString());
            else if (auto* e = qobject_cast<QLineEdit*>(box))
                e->clear();
        }
    }
}

// The sweep: every working window opened from its menu entry, each of its
// one-line boxes and combos given a bad value (a wrong date, an unknown
// code, a figure beyond any box), then left one of the ways in turn; every
// box answered, the window closed with Ctrl+F4 at the end. The program
// never ends.
void TestBoxModali::ogniFinestraOgniUscita()
{
    Avviato c;
    QVERIFY(c.m);
    c.archivio();
    Risposte risposte;
    QMdiSubWindow* altra = c.comando(QStringLiteral("Menu_01_15"));
    QVERIFY(altra);
    const QList<QChar> lettere = LettereMenu(c.m->menuBar());
    const Uscita giro[] = {Uscita::Tab, Uscita::AltLettera, Uscita::ClicBarra, Uscita::CtrlTab,
                           Uscita::ClicAltraFinestra};
    const QString valori[] = {QStringLiteral("32/13/2026"), QStringLiteral("99999999999999999999"),
                              QStringLiteral("zzz-sconosciuto")};
    int passo = 0;
    for (const auto& f : supporto::kFinestreDiLavoro) {
        if (QLatin1String(f.voce) == QLatin1String("Menu_01_15"))
            continue;
        QPointer<QMdiSubWindow> sw = c.comando(QLatin1String(f.voce));
        if (!sw)
            continue;   // an entry the kitchen's settings hide
        supporto::ApriDalAlbero(sw->widget(), QString());
        QVERIFY2(risposte.finito(), f.finestra);
        QList<QPointer<QWidget>> caselle;
        for (QWidget* w : sw->widget()->findChildren<QWidget*>()) {
            auto* e = qobject_cast<QLineEdit*>(w);
            auto* cb = qobject_cast<QComboBox*>(w);
            if ((e && !qobject_cast<QComboBox*>(e->parentWidget()) && !e->isReadOnly()) || (cb && cb->isEditable()))
                caselle << w;
        }
        for (const QPointer<QWidget>& box : caselle) {
            if (!sw)
                break;
            if (!box || !box->isEnabled() || !box->isVisibleTo(sw->widget()))
                continue;
            c.attiva(sw);
            MostraPagina(box);
            if (!box->isVisible())
                continue;
            const Uscita u = giro[passo % std::size(giro)];
            const QChar lettera = lettere.value(passo % qMax(1, int(lettere.size())));
            Digita(box, valori[passo % std::size(valori)]);
            ++passo;
            Esci(c, box, u, lettera, altra, nullptr);
            QVERIFY2(risposte.finito(), qPrintable(QStringLiteral("%1 %2 %3")
                                                       .arg(QLatin1String(f.finestra), box ? box->objectName() : QString(),
                                                            QLatin1String(NomeUscita(u)))));
        }
        if (sw) {
            c.attiva(sw);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sw->widget(), Qt::Key_F4,
                            Qt::ControlModifier);
            QVERIFY2(risposte.finito(), f.finestra);
            // a window that keeps its edits asks; refused, it is closed as
            // the program's end closes it
            if (sw) {
                G().UscitaInCorso = true;
                sw->close();
                G().UscitaInCorso = false;
                QVERIFY(risposte.finito());
            }
        }
    }
    QVERIFY(passo > 0);
}

// A window closed while a box, a dialog or a wizard of its own is open,
// then each answer: nothing of the window is touched again, the program
// goes on, and nothing is stored that the answer did not ask for.
void TestBoxModali::chiusaSottoIlBox_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("scelta");
    for (const char* caso : {"notes", "quote", "menu wizard", "recipe wizard", "covers saved without a year",
                             "covers month left without a year", "covers year up without a year", "covers deleted",
                             "covers separator", "covers printed without a year"})
        for (Scelta s : {Scelta::Si, Scelta::No, Scelta::Annulla})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(caso)).arg(int(s))))
                << QString::fromLatin1(caso) << int(s);
}

void TestBoxModali::chiusaSottoIlBox()
{
    QFETCH(QString, caso);
    QFETCH(int, scelta);
    const bool wizard = caso.endsWith(QLatin1String("wizard"));
    Avviato c(wizard ? QStringList{QStringLiteral("Wizard=1"), QStringLiteral("WizardMenu=1")} : QStringList{},
              supporto::Partenza::Diretta);
    QVERIFY(c.m);
    c.archivio();
    Risposte risposte{Scelta(scelta)};
    const int appunti = Conta(QStringLiteral("Appunti"));
    const int menu = Conta(QStringLiteral("Menu"));
    const int ricette = Conta(QStringLiteral("Ricette"));
    const int preventivi = Conta(QStringLiteral("Preventivi"));
    const supporto::ArchivioIntero archivio = supporto::FotoArchivio();

    QPointer<QMdiSubWindow> sw;
    bool chiusa = false;
    // the window closed under the first modal window it shows; a dialog
    // (a wizard) then cancelled with its own button, its question answered
    risposte.allaPrima = [&](QWidget* primo) {
        const QPointer<QWidget> modale(primo);
        if (sw)
            sw->close();
        chiusa = true;
        supporto::AnnullaDialogo(modale);
    };

    if (caso == QLatin1String("notes")) {
        sw = c.comando(QStringLiteral("Menu_01_11"));
        QVERIFY(sw);
        auto* testo = sw->widget()->findChild<QPlainTextEdit*>(QStringLiteral("TxtTesto"));
        QVERIFY(testo);
        testo->setFocus();
        QTest::keyClicks(testo, QStringLiteral("Ordinare il burro"));
        auto* nuovo = sw->widget()->findChild<QAction*>(QStringLiteral("Nuovo"));
        QVERIFY(nuovo && nuovo->isEnabled());
        nuovo->trigger();
    } else if (caso == QLatin1String("quote")) {
        sw = c.comando(QStringLiteral("Menu_02_01"));
        QVERIFY(sw);
        auto* albero = sw->widget()->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
        QVERIFY(albero);
        // a new quote with no menu: its save is refused with a box
        supporto::CliccaNodo(albero, QStringLiteral("Radice"));
        auto* applica = sw->widget()->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        auto* nome = sw->widget()->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
        QVERIFY(applica && nome);
        nome->setFocus();
        QTest::keyClicks(nome, QStringLiteral("1"));
        QVERIFY(applica->isEnabled());
        applica->click();
    } else if (caso == QLatin1String("menu wizard") || caso == QLatin1String("recipe wizard")) {
        sw = c.comando(caso.startsWith(QLatin1String("menu")) ? QStringLiteral("Menu_06_03")
                                                              : QStringLiteral("Menu_06_02"));
        QVERIFY(sw);
        auto* albero = sw->widget()->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
        QVERIFY(albero && albero->topLevelItem(0));
        QTest::mouseClick(albero->viewport(), Qt::LeftButton, {},
                          albero->visualItemRect(albero->topLevelItem(0)).center());
    } else if (caso.startsWith(QLatin1String("covers"))) {
        sw = c.comando(QStringLiteral("Menu_02_06"));
        QVERIFY(sw);
        QWidget* w = sw->widget();
        auto* g = w->findChild<widgets::CellGrid*>(QStringLiteral("vaSpread1"));
        auto* anno = w->findChild<QLineEdit*>(QStringLiteral("txtAnno"));
        auto* mese = w->findChild<QComboBox*>(QStringLiteral("cboMese"));
        auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        auto* su = w->findChild<QAbstractButton*>(QStringLiteral("cmdUp"));
        QVERIFY(g && anno && mese && applica && su);
        if (caso.endsWith(QLatin1String("without a year"))) {
            // the year box emptied (it takes Delete, not Backspace)
            anno->setFocus();
            anno->selectAll();
            QTest::keyClick(anno, Qt::Key_Delete);
            QVERIFY(risposte.finito());
            QVERIFY(anno->text().isEmpty());
        }
        // a day's covers typed
        g->setFocus();
        g->setActiveCell(1, 1);
        QTest::keyClick(g, Qt::Key_4);
        if (caso.endsWith(QLatin1String("separator"))) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(risposte.finito());
            QVERIFY(applica->isEnabled());
            if (caso.startsWith(QLatin1String("covers saved")))
                applica->click();
            else if (caso.startsWith(QLatin1String("covers month")))
                QTest::keyClick(mese, mese->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
            else if (caso.startsWith(QLatin1String("covers year")))
                su->click();
            else {
                QAction* voce = c.m->Voce(caso.startsWith(QLatin1String("covers printed")) ? QStringLiteral("Menu_03_12")
                                                                                           : QStringLiteral("Menu_07_03"));
                QVERIFY(voce && voce->isEnabled());
                voce->trigger();
            }
        }
    }
    QVERIFY(supporto::Quando([&] { return chiusa; }));
    QVERIFY(risposte.finito());
    // a close the cook cancelled in the window's own question leaves it
    // open: the program's end closes it
    if (sw) {
        G().UscitaInCorso = true;
        sw->close();
        G().UscitaInCorso = false;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!sw, supporto::Attesa());
    // every box was the window's own question or refusal, none an error
    for (const QString& t : risposte.testi)
        QVERIFY2(!t.startsWith(QLatin1Char('#')), qPrintable(t));
    // Yes asks to save the note: once at most; any other answer stores
    // nothing, and nothing else is stored at all.
    const int dopo = Conta(QStringLiteral("Appunti"));
    if (Scelta(scelta) == Scelta::Si)
        QVERIFY(dopo <= appunti + 1);
    else
        QCOMPARE(dopo, appunti);
    QCOMPARE(Conta(QStringLiteral("Menu")), menu);
    QCOMPARE(Conta(QStringLiteral("Ricette")), ricette);
    QCOMPARE(Conta(QStringLiteral("Preventivi")), preventivi);
    if (Scelta(scelta) != Scelta::Si) {
        const QStringList d = supporto::DifferenzeArchivio(archivio, supporto::FotoArchivio());
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
    }
    // the program goes on: another window opens and takes the keys
    QVERIFY(c.comando(QStringLiteral("Menu_01_15")));
}

// A print's preview in the frame, «Salva PDF…» on a file that exists: the
// file dialog asks whether to replace it, in a box of its own made on its
// stack. The preview closed while that box is open (its frame's close, or
// its close key, which the box holds off), then either answer: the program
// goes on, and a file the closed preview no longer stands for is not
// written; kept, it is never written.
void TestBoxModali::anteprimaChiusaSottoLaDomanda_data()
{
    QTest::addColumn<int>("chiusura");
    QTest::addColumn<bool>("sostituisci");
    for (Chiusura ch : {Chiusura::Comando, Chiusura::CtrlF4})
        for (bool si : {true, false})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(ch == Chiusura::Comando ? "close" : "Ctrl+F4"),
                                                                QLatin1String(si ? "replaced" : "kept"))))
                << int(ch) << si;
}

void TestBoxModali::anteprimaChiusaSottoLaDomanda()
{
    QFETCH(int, chiusura);
    QFETCH(bool, sostituisci);
    Avviato c({}, supporto::Partenza::Diretta);
    QVERIFY(c.m);
    c.archivio();
    Risposte risposte;
    QMdiSubWindow* coperti = c.comando(QStringLiteral("Menu_02_06"));
    QVERIFY(coperti);
    // the sheet's print, its template where the program keeps it
    QVERIFY(QFile::copy(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/SchedaCoperti.rpt"),
                        G().PercorsoProgramma + QStringLiteral("SchedaCoperti.rpt")));
    QPointer<QMdiSubWindow> sw = c.comando(QStringLiteral("Menu_03_12"));
    QVERIFY2(sw && sw != coperti, qPrintable(risposte.testi.join(QLatin1Char('|'))));
    QPointer<QWidget> anteprima = sw->widget();
    auto* pdf = anteprima->findChild<QPushButton*>(QStringLiteral("cmdPdf"));
    QVERIFY(pdf && pdf->isEnabled());
    // the PDF a save on the name the dialog offers replaces
    QString percorso;
    QPointer<QFileDialog> file;
    bool chiusa = false;
    // the file dialog: the name it offers made to exist, accepted from a
    // turn of its own; the question it then asks: the preview closed, then answered
    std::function<void(QWidget*)> modale = [&](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        if (!box) {
            if (auto* d = qobject_cast<QFileDialog*>(m); d && !file) {
                file = d;
                percorso = d->selectedFiles().value(0);
                QFile f(percorso);
                if (f.open(QIODevice::WriteOnly))
                    f.write("stored before");
                QTimer::singleShot(0, d, &QDialog::accept);
            }
            risposte.allaPrima = modale;
            return;
        }
        if (sw) {
            if (Chiusura(chiusura) == Chiusura::Comando)
                sw->close();
            else
                QTest::keyClick(sw, Qt::Key_F4, Qt::ControlModifier);
        }
        chiusa = true;
        box->button(sostituisci ? QMessageBox::Yes : QMessageBox::No)->click();
        // kept: the file dialog asks for another name; the cook cancels it
        if (!sostituisci && file)
            QTimer::singleShot(0, file.data(), &QDialog::reject);
    };
    risposte.allaPrima = modale;
    QTest::mouseClick(pdf, Qt::LeftButton);
    QVERIFY(supporto::Quando([&] { return chiusa; }));
    QVERIFY(risposte.finito());
    QTRY_VERIFY_WITH_TIMEOUT(!file, supporto::Attesa());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray scritto = f.readAll();
    if (sw) {
        // the box held the close key off: the preview stayed, and wrote
        // what the answer asked for
        QVERIFY(Chiusura(chiusura) == Chiusura::CtrlF4);
        QCOMPARE(scritto == QByteArray("stored before"), !sostituisci);
        sw->close();
    } else {
        QCOMPARE(scritto, QByteArray("stored before"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!sw && !anteprima, supporto::Attesa());
    // the program goes on: the covers sheet takes the keys again
    QVERIFY(c.attiva(coperti));
    QVERIFY(c.comando(QStringLiteral("Menu_01_15")));
}

// The currency rates' grid: a cell edited to a currency no table has and
// Return, then another cell typed. The refusal waits until the grid has
// ended its edit: it is said once, the row goes back, and the grid never
// meets an editor that is not its own.
void TestBoxModali::grigliaRifiutata()
{
    Avviato c;
    QVERIFY(c.m);
    Risposte risposte;
    QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong to this view")));
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_01_05"));
    QVERIFY(sw);
    auto* tabella = sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QVERIFY(tabella);
    int cambi = -1;
    for (int i = 0; i < tabella->count(); ++i)
        if (tabella->itemText(i).trimmed().startsWith(QLatin1String("Cambi")))
            cambi = i;
    QVERIFY(cambi >= 0);
    tabella->setCurrentIndex(cambi);
    QMetaObject::invokeMethod(tabella, "Click");
    QVERIFY(risposte.finito());
    auto* g = sw->widget()->findChild<widgets::DataGrid*>(QStringLiteral("Grid1"));
    QVERIFY(g && g->Rows() > 0);
    const QString prima = g->Text(0, 1);
    g->setFocus();
    g->setCurrentCell(0, 1);
    QTest::keyClick(g, Qt::Key_A);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QVERIFY(risposte.finito());
    QCOMPARE(risposte.testi.size(), 1);
    QVERIFY2(risposte.testi.constFirst().contains(QLatin1String("ABC"), Qt::CaseInsensitive),
             qPrintable(risposte.testi.constFirst()));
    QCOMPARE(g->Text(0, 1), prima);
}

// Figures no count holds pasted into the covers sheet's cell editor, each
// refused in a box of its own loop; then in the quote window a figure of
// 1e308 and a text of 5,005 characters typed into its last figure, and
// Annulla: the program goes on (a box run inside the editor's paste let the
// grid delete the editor under it) and the window still lays itself out.
void TestBoxModali::cifreIncollateECaselleLunghe()
{
    Avviato c;
    QVERIFY(c.m);
    c.archivio();
    Risposte risposte;
    QMdiSubWindow* coperti = c.comando(QStringLiteral("Menu_02_06"));
    QVERIFY(coperti);
    auto* g = coperti->widget()->findChild<widgets::CellGrid*>(QStringLiteral("vaSpread1"));
    QVERIFY(g);
    for (const QString& cifra : {QStringLiteral("4339274052,29"), QStringLiteral("5966235877,7"),
                                 QStringLiteral("99999999999")}) {
        c.attiva(coperti);
        g->setFocus();
        g->setActiveCell(1, 1);
        QTest::keyClick(g, Qt::Key_1);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && g->isAncestorOf(editor));
        const QPointer<QWidget> aperto(editor);
        QGuiApplication::clipboard()->setText(cifra);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(risposte.finito());
        // refused: the figure is in neither the editor nor the cell
        if (auto* e = qobject_cast<QLineEdit*>(aperto.data()))
            QVERIFY2(!e->text().contains(cifra), qPrintable(e->text()));
        QVERIFY2(!g->TextMatrix(1, 1).contains(cifra), qPrintable(g->TextMatrix(1, 1)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    for (const QString& t : risposte.testi)
        QVERIFY2(!t.startsWith(QLatin1Char('#')), qPrintable(t));

    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_01"));
    QVERIFY(sw);
    supporto::ApriDalAlbero(sw->widget(), QString());
    auto* ultima = sw->widget()->findChild<QLineEdit*>(QStringLiteral("txt1_8"));
    auto* annulla = sw->widget()->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"));
    QVERIFY(ultima && annulla);
    for (const QString& testo : {QStringLiteral("1e308"), QString(5005, QLatin1Char('9'))}) {
        c.attiva(sw);
        Digita(ultima, testo);
        QTest::keyClick(ultima, Qt::Key_Tab);
        QVERIFY(risposte.finito());
    }
    if (annulla->isEnabled())
        annulla->click();
    QVERIFY(risposte.finito());
    QVERIFY(sw->widget()->sizeHint().isValid());
    QVERIFY(c.comando(QStringLiteral("Menu_01_15")));
}

QTEST_MAIN(TestBoxModali)
#include "tst_boxmodali.moc"
