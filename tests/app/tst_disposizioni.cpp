// Layouts as a cook meets them: the windows opened from the main window at
// its first size (1024 x 720), with no stored placement. The recipe window
// shows its card without scrolling sideways, its ingredient names whole
// while the list has room, and a percentage grid whose headings, figures
// and rows can be read; the product-list print dialog opens at its own size
// even behind a maximized window; the product window gives its tree room
// to use, also when a narrow divider was stored.

#include "app/Registrazioni.h"

#include "shell/Ambiente.h"
#include "shell/Main.h"

#include "platform/dao/dao.h"
#include "printing/ComandiElenchi.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"

#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

namespace {

struct Cornice {
    Ambiente amb;
    std::unique_ptr<Main> m;

    explicit Cornice(const QStringList& ini = {})
    {
        RegistraSottosistemi();   // after the fixture, which empties the registries
        amb.scriviIni(ini);
        LeggiConfigurazione();
        ApriArchivio();
        m = std::make_unique<Main>();
        m->resize(1024, 720);
        m->show();
        if (!QTest::qWaitForWindowExposed(m.get()))
            qWarning("the main window was not shown");
    }
    ~Cornice()
    {
        G().UscitaInCorso = true;   // close without the save questions
        m->AreaMdi()->closeAllSubWindows();
        G().UscitaInCorso = false;
        m.reset();
    }

    // Runs a menu command; the window it made active.
    QMdiSubWindow* comando(const QString& voce)
    {
        QAction* a = m->Voce(voce);
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        QTest::qWait(50);
        return m->AreaMdi()->activeSubWindow();
    }

    QRect area() const { return m->AreaMdi()->viewport()->rect(); }

    qint64 inserisci(const QString& sql, const QVariantList& parametri)
    {
        G().DB.Execute(sql, parametri, dao::dbFailOnError);
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT last_insert_rowid()"), dao::dbOpenSnapshot);
        const qint64 id = rs.Fields(0).Value().toLongLong();
        rs.Close();
        return id;
    }

    // A recipe of weighed products with these names.
    qint64 ricetta(const QStringList& nomi)
    {
        const qint64 id = inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 10)"),
                                    {QStringLiteral("Frolla")});
        inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                 "VALUES (?, '020', '010', '010')"),
                  {id});
        int posizione = 0;
        for (const QString& nome : nomi) {
            const qint64 p = inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_UnitaMisura, "
                                                      "Id_UnitaMisuraAcq, Prezzo) VALUES (?, '010', '010', '010', 2.5)"),
                                       {nome});
            inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                     "VALUES (?, ?, ?, ?)"),
                      {id, p, 1.5, ++posizione});
        }
        return id;
    }
};

// What a list column needs to show a text whole: the text and the margins
// a view draws around it.
int Serve(const QTreeWidget* l, const QString& testo)
{
    const int margine = 2 * (l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1);
    return l->fontMetrics().horizontalAdvance(testo) + margine;
}

} // namespace

class TestDisposizioni : public QObject {
    Q_OBJECT
private slots:
    void ricetta_data();
    void ricetta();
    void stampeProdotti_data();
    void stampeProdotti();
    void alberoProdotti_data();
    void alberoProdotti();
};

void TestDisposizioni::ricetta_data()
{
    QTest::addColumn<QStringList>("nomi");
    QTest::newRow("short names") << QStringList{QStringLiteral("Uova intere"), QStringLiteral("Burro"),
                                                QStringLiteral("Sale")};
    QTest::newRow("a name longer than the list")
        << QStringList{QStringLiteral("Farina di grano tenero tipo 00 macinata a pietra biologica"),
                       QStringLiteral("Burro"), QStringLiteral("Uova intere")};
}

void TestDisposizioni::ricetta()
{
    QFETCH(QStringList, nomi);
    Cornice c;
    const qint64 id = c.ricetta(nomi);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), QStringLiteral("Ricette"));
    QVERIFY(Finestre().chiama(w, proc::Apri, {QString::number(id)}));
    QTest::qWait(50);
    auto* scorre = w->findChild<QScrollArea*>(QStringLiteral("scrollDettaglio"));
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    auto* griglia = w->findChild<widgets::CellGrid*>(QStringLiteral("grdIngPerc"));
    QVERIFY(scorre && schede && lista && griglia);

    // The window opens inside the frame and its card never scrolls sideways.
    QVERIFY(!sw->isMaximized());
    QVERIFY2(c.area().contains(sw->geometry()), qPrintable(QStringLiteral("%1x%2").arg(sw->width()).arg(sw->height())));
    QVERIFY2(!scorre->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("card %1 wide in a panel of %2")
                            .arg(scorre->widget()->minimumSizeHint().width()).arg(scorre->viewport()->width())));

    // The ingredients: the name column has every pixel the figures leave.
    schede->setCurrentIndex(1);
    QTest::qWait(20);
    QCOMPARE(lista->topLevelItemCount(), nomi.size());
    const int designate[] = {1000 / 15, 400 / 15, 1300 / 15, 1100 / 15};
    int figure = 0, tutte = lista->columnWidth(0);
    for (int col = 1; col < lista->columnCount(); ++col) {
        const int serve = qMax(designate[col - 1], lista->header()->sectionSizeHint(col));
        figure += qMin(lista->columnWidth(col), serve);
        tutte += lista->columnWidth(col);
    }
    const int spazio = lista->viewport()->width() - figure;
    int piuLungo = 0;
    for (const QString& n : nomi)
        piuLungo = qMax(piuLungo, Serve(lista, n));
    QVERIFY2(lista->columnWidth(0) >= qMin(piuLungo, spazio),
             qPrintable(QStringLiteral("names of %1 px in a column of %2, with %3 px free")
                            .arg(piuLungo).arg(lista->columnWidth(0)).arg(spazio)));
    QVERIFY2(tutte >= lista->viewport()->width() - 1, "the list leaves room unused");
    QVERIFY(!scorre->horizontalScrollBar()->isVisible());

    // The percentage grid: every heading and figure whole, rows as tall as
    // the font.
    schede->setCurrentIndex(5);
    QTest::qWait(20);
    QCOMPARE(griglia->Rows(), nomi.size() + 1);
    for (int r = 0; r < griglia->Rows(); ++r) {
        const QFontMetrics fm = r == 0 ? griglia->horizontalHeader()->fontMetrics() : griglia->fontMetrics();
        QVERIFY2(griglia->RowHeight(r) >= fm.height(),
                 qPrintable(QStringLiteral("row %1: %2 px for a font of %3").arg(r).arg(griglia->RowHeight(r)).arg(fm.height())));
        for (int col = 1; col < griglia->Cols(); ++col) {
            const QString t = griglia->TextMatrix(r, col);
            QVERIFY2(!t.isEmpty(), qPrintable(QStringLiteral("cell %1,%2 empty").arg(r).arg(col)));
            QVERIFY2(fm.horizontalAdvance(t) <= griglia->ColWidth(col),
                     qPrintable(QStringLiteral("\"%1\": %2 px in a column of %3")
                                    .arg(t).arg(fm.horizontalAdvance(t)).arg(griglia->ColWidth(col))));
        }
    }
}

void TestDisposizioni::stampeProdotti_data()
{
    QTest::addColumn<QString>("prima");        // the dialog opened first in another mode, "" none
    QTest::addColumn<QString>("voce");
    QTest::addColumn<bool>("massimizzata");   // a window maximized in front first
    const QString archivio = QStringLiteral("Menu_03_01_01"), movimenti = QStringLiteral("Menu_03_01_03");
    QTest::newRow("archive list") << QString() << archivio << false;
    QTest::newRow("moved products (more controls)") << QString() << movimenti << false;
    QTest::newRow("behind a maximized window") << QString() << archivio << true;
    QTest::newRow("moved products behind a maximized window") << QString() << movimenti << true;
    QTest::newRow("switched to the moved products") << archivio << movimenti << false;
    QTest::newRow("switched behind a maximized window") << archivio << movimenti << true;
}

void TestDisposizioni::stampeProdotti()
{
    QFETCH(QString, prima);
    QFETCH(QString, voce);
    QFETCH(bool, massimizzata);
    Cornice c;
    QMdiSubWindow* prodotti = nullptr;
    if (massimizzata) {
        prodotti = c.comando(QStringLiteral("Menu_06_01"));
        QVERIFY(prodotti);
        prodotti->showMaximized();
        QTest::qWait(20);
    }
    QMdiSubWindow* sw = nullptr;
    if (prima.isEmpty()) {
        sw = c.comando(voce);
    } else {
        // Open in one mode, the dialog switches to the other (its own
        // command is the only one enabled meanwhile).
        QVERIFY(c.comando(prima));
        QVERIFY(ApriStampeProd(voce == QLatin1String("Menu_03_01_03") ? QStringLiteral("M") : QStringLiteral("A")));
        QTest::qWait(20);
        sw = c.m->AreaMdi()->activeSubWindow();
    }
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), QStringLiteral("StampeProd"));

    // Its own size: every control whole, no more than its layout asks for.
    QVERIFY(!sw->isMaximized());
    QVERIFY(c.area().contains(sw->geometry()));
    const QSize voluta = w->sizeHint().expandedTo(w->minimumSizeHint());
    const QString misure = QStringLiteral("%1x%2 shown, %3x%4 laid out")
                               .arg(w->width()).arg(w->height()).arg(voluta.width()).arg(voluta.height());
    QVERIFY2(w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height(),
             qPrintable(misure));
    QVERIFY2(w->width() <= voluta.width() + 40 && w->height() <= voluta.height() + 40, qPrintable(misure));
    // at the frame's top left corner, as the dialog is placed
    QCOMPARE(sw->pos(), QPoint(0, 0));
    if (prodotti)
        QVERIFY(prodotti->isMaximized());
}

void TestDisposizioni::alberoProdotti_data()
{
    QTest::addColumn<QStringList>("ini");
    QTest::newRow("no stored divider") << QStringList{};
    QTest::newRow("a divider stored at 79 px")
        << QStringList{QStringLiteral("[PRODOTTI]"), QStringLiteral("BarraDivisore=1185")};
}

void TestDisposizioni::alberoProdotti()
{
    QFETCH(QStringList, ini);
    Cornice c(ini);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), QStringLiteral("Prodotti"));
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    auto* divisore = w->findChild<QSplitter*>(QStringLiteral("imgSplit"));
    auto* scheda = w->findChild<QWidget*>(QStringLiteral("destra"));
    QVERIFY(albero && divisore && scheda);
    const QString misure = QStringLiteral("tree %1 px in a window of %2").arg(albero->width()).arg(w->width());
    QVERIFY2(albero->width() >= albero->sizeHint().width(), qPrintable(misure));
    QVERIFY2(divisore->sizes().value(0) >= divisore->width() / 4, qPrintable(misure));
    // and the card keeps its controls whole
    QVERIFY(scheda->width() >= scheda->minimumSizeHint().width());
    // a new product: the tree stays as it is
    QVERIFY(Finestre().chiama(w, proc::Nuovo));
    QTest::qWait(20);
    QVERIFY2(albero->width() >= albero->sizeHint().width(), qPrintable(misure));
}

QTEST_MAIN(TestDisposizioni)
#include "tst_disposizioni.moc"
