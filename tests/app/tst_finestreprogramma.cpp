// The working windows as a new user opens them from the main window of the
// program at its first size: each one, with no stored placement, shows its
// controls whole inside the frame; and a switch of language reaches every
// text each window shows (captions, tree roots, filter entries, headings),
// and back.

#include "app/Registrazioni.h"

#include "shell/Ambiente.h"
#include "shell/Main.h"

#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "printing/ControlloReport.h"
#include "printing/StampaReport.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

void Lingua(const QString& lingua)
{
    G().Impostazioni.Lingua = lingua;
    CaricaMessaggi();
    ImpostaLingua();
    AggiornaFinestre(QString(), true);
    QTest::qWait(20);   // the captions a window writes after the refresh
}

QString pulito(QString t)
{
    t.remove(QLatin1Char('&'));
    return t.trimmed();
}

// The Italian texts of Lingue that read otherwise in English.
QSet<QString> TestiItaliani()
{
    QSet<QString> italiani, inglesi;
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT Italiano, English FROM Lingue"),
                                             dao::dbOpenSnapshot);
    QList<QPair<QString, QString>> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString it = pulito(rs.Fields(0).Value().toString());
        const QString en = pulito(rs.Fields(1).Value().toString());
        inglesi.insert(en);
        righe.append({it, en});
    }
    rs.Close();
    for (const auto& [it, en] : righe)
        if (it.size() >= 4 && !en.isEmpty() && it != en && !inglesi.contains(it))
            italiani.insert(it);
    return italiani;
}

// The texts a window shows: labels, buttons, frames, tabs, list headings,
// tree roots and the first (the "all") entry of its filters.
QStringList TestiVisibili(QWidget* w)
{
    QStringList t;
    auto vista = [w](const QWidget* c) { return c->isVisibleTo(w); };
    for (QLabel* l : w->findChildren<QLabel*>())
        if (vista(l))
            t << pulito(l->text());
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (vista(b))
            t << pulito(b->text());
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        if (vista(g))
            t << pulito(g->title());
    for (QTabBar* b : w->findChildren<QTabBar*>())
        if (vista(b))
            for (int i = 0; i < b->count(); ++i)
                t << pulito(b->tabText(i));
    for (QTreeWidget* tw : w->findChildren<QTreeWidget*>()) {
        if (!vista(tw))
            continue;
        for (int c = 0; c < tw->columnCount(); ++c)
            if (!tw->isHeaderHidden())
                t << pulito(tw->headerItem()->text(c));
        for (int i = 0; i < tw->topLevelItemCount(); ++i)
            t << pulito(tw->topLevelItem(i)->text(0));
    }
    for (widgets::CodedCombo* c : w->findChildren<widgets::CodedCombo*>())
        if (vista(c) && c->ListCount() > 0 && c->Code(0) == QLatin1String("*"))
            t << pulito(widgets::itemDisplay(c->List(0)));
    t.removeAll(QString());
    return t;
}

struct Voce {
    const char* voce;
    const char* finestra;
};

const Voce kFinestre[] = {
    {"Menu_06_01", "Prodotti"},   {"Menu_06_02", "Ricette"},  {"Menu_06_03", "Menu"},
    {"Menu_02_01", "Preventivi"}, {"Menu_09_01", "Fornitori"}, {"Menu_09_05", "Tabelle"},
    {"Menu_09_02", "Carico"},     {"Menu_09_03", "Rettifiche"}, {"Menu_01_15", "Rubrica"},
    {"Menu_07_04", "Ricerca"},
};

} // namespace

class TestFinestreProgramma : public QObject {
    Q_OBJECT
private slots:
    void primaDimensione();
    void finestre_data();
    void finestre();
    void nomiAnteprime_data();
    void nomiAnteprime();
};

// The frame's first size fits the screen it opens on.
void TestFinestreProgramma::primaDimensione()
{
    Main m;
    const QRect schermo = m.screen()->availableGeometry();
    QVERIFY(m.width() <= schermo.width());
    QVERIFY(m.height() <= schermo.height());
    QCOMPARE(m.size(), QSize(1024, 720).boundedTo(schermo.size()));
}

void TestFinestreProgramma::finestre_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    for (const Voce& v : kFinestre)
        QTest::newRow(v.finestra) << QString::fromLatin1(v.voce) << QString::fromLatin1(v.finestra);
}

void TestFinestreProgramma::finestre()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    Ambiente amb;
    RegistraSottosistemi();   // after the fixture, which empties the registries
    amb.scriviIni();
    LeggiConfigurazione();
    ApriArchivio();
    Lingua(QStringLiteral("Italiano"));
    const QSet<QString> italiani = TestiItaliani();
    QVERIFY(italiani.contains(QStringLiteral("Nuovo Prodotto")));

    Main m;
    m.resize(1024, 720);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QAction* a = m.Voce(voce);
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QTest::qWait(50);
    QMdiSubWindow* sw = m.AreaMdi()->activeSubWindow();
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), finestra);

    // No stored placement: the window fits the frame and shows its controls whole.
    const QRect area = m.AreaMdi()->viewport()->rect();
    if (!sw->isMaximized()) {
        QVERIFY2(area.contains(sw->geometry()),
                 qPrintable(QStringLiteral("%1 outside the frame").arg(finestra)));
        QSize minimo = w->minimumSizeHint();
        const QRect controlli = w->childrenRect();   // a window without a layout
        minimo = minimo.expandedTo(QSize(controlli.right() + 1, controlli.bottom() + 1));
        QVERIFY2(w->width() >= minimo.width() && w->height() >= minimo.height(),
                 qPrintable(QStringLiteral("%1: %2x%3 shown, %4x%5 needed")
                                .arg(finestra).arg(w->width()).arg(w->height())
                                .arg(minimo.width()).arg(minimo.height())));
    }

    // Italian first: the scan finds the designed texts (it can see them).
    const QStringList primaItaliano = TestiVisibili(w);
    bool qualcunoItaliano = false;
    for (const QString& t : primaItaliano)
        qualcunoItaliano = qualcunoItaliano || italiani.contains(t);
    QVERIFY2(qualcunoItaliano, qPrintable(finestra));

    Lingua(QStringLiteral("English"));
    QStringList rimasti;
    for (const QString& t : TestiVisibili(w))
        if (italiani.contains(t))
            rimasti << t;
    QVERIFY2(rimasti.isEmpty(), qPrintable(finestra + QStringLiteral(": ") + rimasti.join(QStringLiteral(" | "))));

    // And back: what was Italian reads Italian again.
    Lingua(QStringLiteral("Italiano"));
    const QStringList dopo = TestiVisibili(w);
    for (const QString& t : primaItaliano)
        if (italiani.contains(t))
            QVERIFY2(dopo.contains(t), qPrintable(finestra + QStringLiteral(": ") + t));

    G().UscitaInCorso = true;   // close without the save questions
    m.AreaMdi()->closeAllSubWindows();
    G().UscitaInCorso = false;
}

void TestFinestreProgramma::nomiAnteprime_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("inglese");
    QTest::newRow("short supplier list") << "ElencoFornitoriSintetico.rpt" << "Elenco Fornitori Sintetico"
                                         << "Short supplier list";
    QTest::newRow("quote list") << "ElencoPreventivi.rpt" << "Elenco Preventivi" << "Quote list";
}

// A preview open in the frame is listed in the Finestra menu under its name
// in the language in use, and a switch of language renames it there at once,
// and back.
void TestFinestreProgramma::nomiAnteprime()
{
    QFETCH(QString, report);
    QFETCH(QString, titolo);
    QFETCH(QString, inglese);
    Ambiente amb;
    RegistraSottosistemi();
    amb.scriviIni();
    LeggiConfigurazione();
    ApriArchivio();
    Lingua(QStringLiteral("Italiano"));
    Main m;
    m.resize(1024, 720);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    ControlloReport::Istanza().Azzera();
    ControlloReport::Istanza().setDestination(ControlloReport::Anteprima);
    StampaReport(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive/") + report, titolo);
    QVERIFY(ControlloReport::Istanza().UltimaAnteprima);

    QMenu* menu = m.findChild<QMenu*>(QStringLiteral("Menu_04"));
    QVERIFY(menu);
    auto nomi = [&] {
        emit menu->aboutToShow();
        QStringList t;
        for (const QAction* a : m.VociMenuFinestre())
            t << a->text();
        return t;
    };
    QCOMPARE(nomi(), QStringList{QStringLiteral("&1 ") + titolo});
    Lingua(QStringLiteral("English"));
    QCOMPARE(nomi(), QStringList{QStringLiteral("&1 ") + inglese});
    Lingua(QStringLiteral("Italiano"));
    QCOMPARE(nomi(), QStringList{QStringLiteral("&1 ") + titolo});

    G().UscitaInCorso = true;
    m.AreaMdi()->closeAllSubWindows();
    G().UscitaInCorso = false;
}

QTEST_MAIN(TestFinestreProgramma)
#include "tst_finestreprogramma.moc"
