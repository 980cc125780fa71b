// The language switched through the configuration dialog (File >
// Configurazione) while the information tables and the search window are
// open in the frame: the grid's column headings and the count the search
// left in the status line read in the new language at once, and in Italian
// again after the switch back.

#include "support/CambioLingua.h"
#include "support/Cornice.h"
#include "support/RegistroBox.h"

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/DataGrid.h"
#include "reference/TabelleInfo.h"
#include "services/Finestre.h"
#include "services/Messaggi.h"
#include "settings/Configurazione.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace supporto;

namespace {

QStringList Intestazioni(widgets::DataGrid* g)
{
    QStringList t;
    for (int i = 1; i < g->Cols(); ++i)
        t << g->ColumnCaption(i);
    return t;
}

} // namespace

class TestLinguaViva : public QObject {
    Q_OBJECT
private slots:
    void tabelleERicerca();
};

void TestLinguaViva::tabelleERicerca()
{
    Cornice c({}, Partenza::Programma);
    QVERIFY(c.m);
    RegistroBox box;
    c.archivio();
    UtenteCompleto();
    const ItalianoAllaFine ritorno{c.m.get()};

    // the information tables, the exchange rates shown
    QMdiSubWindow* swTabelle = c.comando(QStringLiteral("Menu_01_05"));
    QVERIFY(swTabelle);
    auto* tabelle = qobject_cast<reference::TabelleInfo*>(swTabelle->widget());
    QVERIFY(tabelle);
    int cambi = -1;
    for (int i = 0; i < tabelle->Combo1()->ListCount(); ++i)
        if (widgets::itemDisplay(tabelle->Combo1()->List(i)).trimmed().compare(QLatin1String("Cambi"), Qt::CaseInsensitive) == 0)
            cambi = i;
    QVERIFY(cambi >= 0);
    tabelle->Combo1()->setListIndex(cambi);   // raises Click
    QTRY_COMPARE_WITH_TIMEOUT(tabelle->TabellaCorrente().toLower(), QStringLiteral("cambi"), supporto::Attesa());
    const QStringList italiane = Intestazioni(tabelle->Grid1());
    const QStringList attese = {TestoMessaggio(290), TestoMessaggio(291), TestoMessaggio(292)};
    QCOMPARE(italiane.mid(0, 3), attese);

    // the search window, products found
    QMdiSubWindow* swRicerca = c.comando(QStringLiteral("Menu_07_04"));
    QVERIFY(swRicerca);
    auto* cerca = swRicerca->widget()->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(cerca && cerca->isEnabled());
    QTest::mouseClick(cerca, Qt::LeftButton);
    QLabel* stato = c.m->PannelloStato();
    QTRY_VERIFY_WITH_TIMEOUT(stato->text().trimmed().startsWith(TestoMessaggio(228)), supporto::Attesa());
    const QString conteggio = stato->text().trimmed().mid(TestoMessaggio(228).size());
    // the status line keeps its text while the language changes, whatever
    // the machine's speed (it clears itself after five seconds)
    auto* orologio = c.m->findChild<QTimer*>(QStringLiteral("TimerSt"));
    QVERIFY(orologio);
    orologio->stop();

    CambiaLinguaDalMenu(*c.m, QStringLiteral("English"));
    const QStringList inglesi = {TestoMessaggio(290), TestoMessaggio(291), TestoMessaggio(292)};
    QVERIFY(inglesi != attese);
    QCOMPARE(Intestazioni(tabelle->Grid1()).mid(0, 3), inglesi);
    QCOMPARE(stato->text().trimmed(), TestoMessaggio(228) + conteggio);
    QVERIFY(!stato->text().contains(QLatin1String("trovat")));

    orologio->stop();
    CambiaLinguaDalMenu(*c.m, QStringLiteral("Italiano"));
    QCOMPARE(Intestazioni(tabelle->Grid1()), italiane);
    QCOMPARE(stato->text().trimmed(), TestoMessaggio(228) + conteggio);
}

QTEST_MAIN(TestLinguaViva)
#include "tst_linguaviva.moc"
