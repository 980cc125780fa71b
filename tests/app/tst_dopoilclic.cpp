// What a click asks for runs once the click is over, and nothing after a
// modal loop trusts a window it did not check: the recipe and menu wizards
// started by a real click on their tree's root, left each way a cook
// leaves them; the frame's commands with the window that was active
// closed under the command's own dialog. The program goes on.

#include "platform/widgets/KeyedTree.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"
#include "support/Interrogazioni.h"
#include "support/RisposteModali.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

using supporto::Avviato;
using supporto::Risposte;
using supporto::Scelta;

// How the wizard is left.
enum class Uscita {
    AnnullaSi,          // Annulla, and Sì to "cancel the creation?"
    AnnullaNoPoiSi,     // Annulla answered No (the wizard stays), then Sì
    FinestraChiusa,     // the tree's window closed under it, then Annulla
};

// Delivers the release of the mouse to a view's viewport itself, so that
// the test knows when the view is done with it: `dentro` is true while the
// view is handling a release.
class RilascioOsservato : public QObject {
public:
    explicit RilascioOsservato(QWidget* viewport)
        : m_viewport(viewport)
    {
        viewport->installEventFilter(this);
    }

    bool dentro = false;
    int rilasci = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_viewport || e->type() != QEvent::MouseButtonRelease || dentro)
            return false;
        dentro = true;
        QCoreApplication::sendEvent(o, e);
        dentro = false;
        ++rilasci;
        return true;
    }

private:
    QPointer<QWidget> m_viewport;
};

int Conta(const QString& tabella)
{
    return supporto::ValoreQuery(G().DB, QStringLiteral("SELECT COUNT(*) FROM ") + tabella).toInt();
}

// Clicks `pulsante` of the wizard when it is there and enabled.
void Premi(QWidget* wizard, const char* pulsante)
{
    auto* b = wizard->findChild<QPushButton*>(QLatin1String(pulsante));
    if (b && b->isVisible() && b->isEnabled())
        b->click();
}

} // namespace

class TestDopoIlClic : public QObject {
    Q_OBJECT

private slots:
    void procedureGuidateDalClic_data();
    void procedureGuidateDalClic();
    void comandoConLaFinestraChiusa_data();
    void comandoConLaFinestraChiusa();
    void boxInAttesaSottoIlClicDelMenu();
};

void TestDopoIlClic::procedureGuidateDalClic_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("dialogo");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<int>("uscita");
    struct Procedura {
        const char* nome;
        const char* voce;
        const char* dialogo;
        const char* tabella;
    };
    const Procedura procedure[] = {{"menu", "Menu_06_03", "frmWizardMenu", "Menu"},
                                   {"recipe", "Menu_06_02", "frmWizard", "Ricette"}};
    const std::pair<Uscita, const char*> uscite[] = {{Uscita::AnnullaSi, "Annulla Si"},
                                                     {Uscita::AnnullaNoPoiSi, "Annulla No then Si"},
                                                     {Uscita::FinestraChiusa, "window closed"}};
    for (const Procedura& p : procedure)
        for (const auto& [u, nome] : uscite)
            QTest::newRow(qPrintable(QStringLiteral("%1 wizard, %2").arg(QLatin1String(p.nome), QLatin1String(nome))))
                << p.voce << p.dialogo << p.tabella << int(u);
}

// The window opened from its menu entry, its tree's root clicked through the
// window system: the wizard opens once the tree has handled the release (not
// inside it, where whatever the wizard does to the window runs under the
// view's own handling of the click), over the new empty record; a name and
// the covers typed, Avanti and Indietro, then left. The program goes on,
// nothing is stored, and a window still there has its name box ready.
void TestDopoIlClic::procedureGuidateDalClic()
{
    QFETCH(QString, voce);
    QFETCH(QString, dialogo);
    QFETCH(QString, tabella);
    QFETCH(int, uscita);
    Avviato c({QStringLiteral("Wizard=1"), QStringLiteral("WizardMenu=1")}, supporto::Partenza::Diretta);
    QVERIFY(c.m);
    c.archivio();
    Risposte risposte{Scelta::Si};
    const int prima = Conta(tabella);

    QPointer<QMdiSubWindow> sw = c.comando(voce);
    QVERIFY(sw);
    auto* albero = sw->widget()->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    QVERIFY(albero && albero->topLevelItem(0));
    RilascioOsservato rilascio(albero->viewport());

    QString aperto;
    bool nelRilascio = true;
    bool restaDopoIlNo = false;
    risposte.allaPrima = [&](QWidget* primo) {
        const QPointer<QWidget> wizard(primo);
        aperto = primo->objectName().isEmpty() ? QLatin1String(primo->metaObject()->className()) : primo->objectName();
        nelRilascio = rilascio.dentro || rilascio.rilasci == 0;
        if (auto* descr = primo->findChild<QLineEdit*>(QStringLiteral("txtDescr"))) {
            descr->setFocus();
            QTest::keyClicks(descr, QStringLiteral("Cena di prova"));
        }
        if (auto* coperti = primo->findChild<QLineEdit*>(QStringLiteral("txtNumPorz"))) {
            coperti->setFocus();
            QTest::keyClicks(coperti, QStringLiteral("40"));
        }
        Premi(primo, "cmdAvanti");
        if (wizard)
            Premi(wizard, "cmdIndietro");
        if (!wizard)
            return;
        switch (Uscita(uscita)) {
        case Uscita::AnnullaSi:
            break;
        case Uscita::AnnullaNoPoiSi:
            risposte.scelta = Scelta::No;
            Premi(wizard, "cmdAnnulla");
            restaDopoIlNo = wizard && wizard->isVisible();
            risposte.scelta = Scelta::Si;
            break;
        case Uscita::FinestraChiusa:
            if (sw)
                sw->close();
            break;
        }
        if (wizard)
            Premi(wizard, "cmdAnnulla");
    };

    const QRect nodo = albero->visualItemRect(albero->topLevelItem(0));
    QWindow* finestra = c.m->windowHandle();
    QVERIFY(finestra);
    QTest::mouseClick(finestra, Qt::LeftButton, {},
                      finestra->mapFromGlobal(albero->viewport()->mapToGlobal(nodo.center())));
    QVERIFY(risposte.finito());

    QCOMPARE(aperto, dialogo);
    QVERIFY2(!nelRilascio, "the wizard ran inside the tree's handling of the click");
    if (Uscita(uscita) == Uscita::AnnullaNoPoiSi)
        QVERIFY(restaDopoIlNo);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Conta(tabella), prima);
    if (Uscita(uscita) == Uscita::FinestraChiusa) {
        QTRY_VERIFY_WITH_TIMEOUT(!sw, supporto::Attesa());
    } else {
        QVERIFY(sw);
        QVERIFY(supporto::FinitoDaSe(sw->widget()));
        QWidget* nome = sw->widget()->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
        QVERIFY(nome);
        // the frame's focus, once it is active again
        QCOMPARE(c.m->focusWidget(), nome);
    }
    // the program goes on: another window opens and takes the keys
    QMdiSubWindow* rubrica = c.comando(QStringLiteral("Menu_01_15"));
    QVERIFY(rubrica);
    QCOMPARE(c.m->AreaMdi()->activeSubWindow(), rubrica);
}

void TestDopoIlClic::comandoConLaFinestraChiusa_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<int>("scelta");
    struct Comando {
        const char* nome;
        const char* voce;
    };
    const Comando comandi[] = {{"stock update", "Menu_09_10"},
                               {"quantities reset", "Menu_09_09"},
                               {"configuration", "Menu_01_07"}};
    for (const Comando& k : comandi)
        for (Scelta s : {Scelta::Si, Scelta::No})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(k.nome),
                                                                  QLatin1String(s == Scelta::Si ? "Si" : "No"))))
                << k.voce << int(s);
}

// A working window active, a command of the frame's menu bar run: the
// window closed by its frame's command under the command's dialog, then
// the dialog cancelled and any box answered. The frame, which had kept the
// window active before the command to keep the command's own window in
// front, finds it gone and goes on; the next window opened is the active
// one.
void TestDopoIlClic::comandoConLaFinestraChiusa()
{
    QFETCH(QString, voce);
    QFETCH(int, scelta);
    Avviato c({}, supporto::Partenza::Diretta);
    QVERIFY(c.m);
    c.archivio();
    Risposte risposte{Scelta(scelta)};
    QPointer<QMdiSubWindow> sw = c.comando(QStringLiteral("Menu_01_15"));
    QVERIFY(sw);
    QAction* comando = c.m->Voce(voce);
    QVERIFY2(comando && comando->isVisible() && comando->isEnabled(), qPrintable(voce));

    QString modale;
    risposte.allaPrima = [&](QWidget* primo) {
        const QPointer<QWidget> m(primo);
        modale = QLatin1String(primo->metaObject()->className());
        if (sw)
            sw->close();
        supporto::AnnullaDialogo(m);
    };
    comando->trigger();
    QVERIFY(risposte.finito());
    QVERIFY2(!modale.isEmpty(), "the command showed no dialog");
    QTRY_VERIFY_WITH_TIMEOUT(!sw, supporto::Attesa());
    QVERIFY(supporto::Assestato(c.m.get()));

    QMdiSubWindow* ricette = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(ricette);
    QCOMPARE(c.m->AreaMdi()->activeSubWindow(), ricette);
}

// A box waiting its turn when the cook clicks the menu window's tree (a
// check of a box the click left, a notice): it comes once the tree has
// handled the release, not inside it, where the menu window closed under the
// box would free the tree its own click is still on. The window closed
// under it, the box answered: the program goes on.
void TestDopoIlClic::boxInAttesaSottoIlClicDelMenu()
{
    Avviato c({}, supporto::Partenza::Diretta);
    QVERIFY(c.m);
    c.archivio();
    Risposte risposte{Scelta::Si};
    QPointer<QMdiSubWindow> sw = c.comando(QStringLiteral("Menu_06_03"));
    QVERIFY(sw);
    auto* albero = sw->widget()->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    QVERIFY(albero && albero->topLevelItem(0));
    RilascioOsservato rilascio(albero->viewport());

    // the box set going as the button goes down on the tree
    struct BoxAllaPressione : QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress && !messo) {
                messo = true;
                QTimer::singleShot(0, this, [] { MostraBox(QStringLiteral("Avviso in attesa"), 48); });
            }
            return false;
        }
        bool messo = false;
    } pressione;
    albero->viewport()->installEventFilter(&pressione);

    bool mostrato = false;
    bool nelRilascio = true;
    risposte.allaPrima = [&](QWidget*) {
        mostrato = true;
        nelRilascio = rilascio.dentro || rilascio.rilasci == 0;
        if (sw)
            sw->close();
    };
    const QRect nodo = albero->visualItemRect(albero->topLevelItem(0));
    QWindow* finestra = c.m->windowHandle();
    QVERIFY(finestra);
    QTest::mouseClick(finestra, Qt::LeftButton, {},
                      finestra->mapFromGlobal(albero->viewport()->mapToGlobal(nodo.center())));
    QVERIFY(risposte.finito());
    QVERIFY(pressione.messo);
    QVERIFY(mostrato);
    QVERIFY2(!nelRilascio, "the box ran inside the tree's handling of the click");
    QCOMPARE(risposte.testi, QStringList{QStringLiteral("Avviso in attesa")});
    QTRY_VERIFY_WITH_TIMEOUT(!sw, supporto::Attesa());
    // the program goes on: another window opens and takes the keys
    QMdiSubWindow* rubrica = c.comando(QStringLiteral("Menu_01_15"));
    QVERIFY(rubrica);
    QCOMPARE(c.m->AreaMdi()->activeSubWindow(), rubrica);
}

QTEST_MAIN(TestDopoIlClic)
#include "tst_dopoilclic.moc"
