// Layouts as a cook meets them: the windows opened from the main window at
// its first size (1024 x 720), with no stored placement. The recipe window
// shows its card without scrolling sideways, its ingredient names whole
// while the list has room, and a percentage grid whose headings, figures
// and rows can be read; the product-list print dialog opens at its own size
// even behind a maximized window; the product window gives its tree room
// to use, also when a narrow divider was stored. And every working window,
// opened in either language with the archive's realistic names, shows each
// caption whole, every column inside its list and every tree as wide as its
// entries, on every page of its tabs.

#include "app/Registrazioni.h"

#include "shell/Ambiente.h"
#include "shell/Main.h"

#include "platform/dao/dao.h"
#include "printing/ComandiElenchi.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Colori.h"
#include "services/Divisore.h"
#include "services/Finestre.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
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
        // The toolbar's pictures, as the program's start gives them: the work
        // area below it is as high as the user's.
        m->ImpostaImmaginiToolbar();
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
        if (!a)
            return nullptr;
        if (a->isVisible()) {
            if (!a->isEnabled())
                return nullptr;
            a->trigger();
        } else if (!m->EseguiVoce(voce)) {
            // an entry the menus keep hidden, run as the program runs it
            return nullptr;
        }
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

    // A realistic archive: a cake under its course, a banquet menu, a
    // supplier whose code is 10 and a receipt of a product with a
    // thirteen-digit barcode. Returns the ids of the recipe, the menu and
    // the receipt.
    struct Archivio {
        qint64 ricetta, menu, carico;
    };
    Archivio archivio()
    {
        Archivio a{};
        a.ricetta = inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 12)"),
                              {QStringLiteral("Crostata di frutta fresca")});
        inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                 "VALUES (?, '160', '010', '010')"),
                  {a.ricetta});
        const qint64 farina = inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                       "Id_UnitaMisura, Id_UnitaMisuraAcq, QtaContenuta, Prezzo) "
                                                       "VALUES (?, '010', '010', '010', '010', 1, 0.9)"),
                                        {QStringLiteral("Farina di grano tenero tipo 00")});
        inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_CodiceBarre) VALUES (?, ?)"),
                  {farina, QStringLiteral("8000000123456")});
        inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                 "VALUES (?, ?, 0.5, 1)"),
                  {a.ricetta, farina});
        inserisci(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione, PIvaCodFiscale) VALUES (10, ?, ?)"),
                  {QStringLiteral("Ortofrutta Rossi e figli s.r.l."), QStringLiteral("01234567890")});
        a.menu = inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                                          "VALUES (?, '020', 120, '0')"),
                           {QStringLiteral("Banchetto di nozze Ferretti")});
        a.carico = inserisci(QStringLiteral("INSERT INTO Carico (NrDocumento, DataCarico, Anno, CodFornitore, Cs) "
                                            "VALUES ('125', '2026-03-02', '2026', 10, 'C')"),
                             {});
        inserisci(QStringLiteral("INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_Quantita, "
                                 "M_CostoUnitario, M_CostoTotale, M_CarScar) VALUES (?, ?, 10, 25, 0.9, 22.5, 'C')"),
                  {farina, a.carico});
        return a;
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

QString Nome(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The width a tree's shown entries take, with their indentation and
// pictures.
int Voci(const QAbstractItemView* v)
{
    return v->sizeHintForColumn(0);
}

// The width a caption's text takes, its mnemonic marker left out.
int Avanza(const QFontMetrics& fm, QString testo)
{
    testo.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    testo.remove(QLatin1Char('&'));
    testo.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    int largo = 0;
    for (const QString& riga : testo.split(QLatin1Char('\n')))
        largo = qMax(largo, fm.horizontalAdvance(riga));
    return largo;
}

// What a user sees cut on the page shown: a caption (label, button, check
// box, option, frame title, tab) wider than its control, a card scrolling
// sideways, a list column reaching past its list, a tree narrower than its
// entries.
QStringList Tagli(QWidget* finestra, const QSet<QString>& alberi)
{
    QStringList difetti;
    auto vista = [finestra](const QWidget* c) { return c->isVisibleTo(finestra) && c->width() > 0; };
    for (QLabel* l : finestra->findChildren<QLabel*>()) {
        if (!vista(l) || l->text().trimmed().isEmpty() || !l->pixmap().isNull()
            || (l->textFormat() != Qt::PlainText && Qt::mightBeRichText(l->text())))
            continue;
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int rientro = l->indent();
        if (rientro < 0)
            rientro = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        const QFontMetrics fm = l->fontMetrics();
        if (l->wordWrap()) {
            const int alto = fm.boundingRect(QRect(0, 0, r.width() - rientro, 10000), Qt::TextWordWrap, l->text()).height();
            if (alto > r.height())
                difetti << QStringLiteral("label %1 \"%2\": %3 px high in %4").arg(Nome(l), l->text()).arg(alto).arg(r.height());
        } else {
            const int largo = Avanza(fm, l->text());
            const int spazio = r.width() - ((l->alignment() & Qt::AlignHCenter) ? 0 : rientro);
            if (largo > spazio)
                difetti << QStringLiteral("label %1 \"%2\": %3 px in %4").arg(Nome(l), l->text()).arg(largo).arg(spazio);
        }
    }
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (!vista(b) || b->text().trimmed().isEmpty())
            continue;
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        QStyle::SubElement parte;
        if (qobject_cast<QCheckBox*>(b))
            parte = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(b))
            parte = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<QPushButton*>(b))
            parte = QStyle::SE_PushButtonContents;
        else {
            if (b->sizeHint().width() > b->width())
                difetti << QStringLiteral("button %1 \"%2\": %3 px in %4").arg(Nome(b), b->text()).arg(b->sizeHint().width()).arg(b->width());
            continue;
        }
        const int largo = Avanza(b->fontMetrics(), b->text()) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        const int spazio = b->style()->subElementRect(parte, &o, b).width();
        if (largo > spazio)
            difetti << QStringLiteral("button %1 \"%2\": %3 px in %4").arg(Nome(b), b->text()).arg(largo).arg(spazio);
    }
    for (QGroupBox* g : finestra->findChildren<QGroupBox*>()) {
        if (vista(g) && !g->title().trimmed().isEmpty() && Avanza(g->fontMetrics(), g->title()) + 12 > g->width())
            difetti << QStringLiteral("frame %1 \"%2\" in %3 px").arg(Nome(g), g->title()).arg(g->width());
    }
    for (QScrollArea* a : finestra->findChildren<QScrollArea*>()) {
        if (vista(a) && a->widget() && a->horizontalScrollBar()->isVisible())
            difetti << QStringLiteral("card %1: %2 px wide in %3").arg(Nome(a)).arg(a->widget()->minimumSizeHint().width()).arg(a->viewport()->width());
    }
    for (QTabBar* t : finestra->findChildren<QTabBar*>()) {
        if (vista(t) && t->sizeHint().width() > t->width() + 1)
            difetti << QStringLiteral("tabs %1: %2 px of tabs in %3").arg(Nome(t->parentWidget())).arg(t->sizeHint().width()).arg(t->width());
    }
    for (QTreeView* v : finestra->findChildren<QTreeView*>()) {
        if (!vista(v))
            continue;
        const QHeaderView* h = v->header();
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const int fine = h->sectionViewportPosition(c) + h->sectionSize(c);
            if (fine > v->viewport()->width() + 1)
                difetti << QStringLiteral("list %1: column %2 ends at %3 in %4").arg(Nome(v)).arg(c).arg(fine).arg(v->viewport()->width());
        }
        if (alberi.contains(v->objectName()) && Voci(v) > v->viewport()->width())
            difetti << QStringLiteral("tree %1: entries of %2 px in %3").arg(Nome(v)).arg(Voci(v)).arg(v->viewport()->width());
    }
    for (QTableView* v : finestra->findChildren<QTableView*>()) {
        if (!vista(v))
            continue;
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            if (v->isColumnHidden(c) || v->columnWidth(c) == 0)
                continue;
            const int fine = v->columnViewportPosition(c) + v->columnWidth(c);
            if (fine > v->viewport()->width() + 1)
                difetti << QStringLiteral("grid %1: column %2 ends at %3 in %4").arg(Nome(v)).arg(c).arg(fine).arg(v->viewport()->width());
        }
    }
    return difetti;
}

// Every page of every tab widget in turn (the pages a window shows by its
// own buttons too), the findings of each.
QStringList TagliPagine(QWidget* finestra, const QSet<QString>& alberi)
{
    QStringList difetti = Tagli(finestra, alberi);
    for (QTabWidget* t : finestra->findChildren<QTabWidget*>()) {
        if (!t->isVisibleTo(finestra))
            continue;
        const int prima = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == prima || !t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            QTest::qWait(20);
            for (const QString& d : Tagli(t->widget(i), alberi))
                difetti << QStringLiteral("%1 page %2: %3").arg(Nome(t)).arg(i).arg(d);
        }
        t->setCurrentIndex(prima);
        QTest::qWait(20);
    }
    difetti.removeDuplicates();
    return difetti;
}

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
    void primaDimensione_data();
    void primaDimensione();
    void finestreMagazzino_data();
    void finestreMagazzino();
    void costoProdotto();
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

    // The percentage grid: every column inside the grid, every heading and
    // figure whole, the names whole while the grid has room for them, rows
    // as tall as the font.
    schede->setCurrentIndex(5);
    QTest::qWait(20);
    QCOMPARE(griglia->Rows(), nomi.size() + 1);
    int colonne = 0, cifre = 0;
    for (int col = 0; col < griglia->Cols(); ++col) {
        colonne += griglia->ColWidth(col);
        if (col != 1)
            cifre += griglia->ColWidth(col);
    }
    QVERIFY2(colonne <= griglia->viewport()->width(),
             qPrintable(QStringLiteral("columns of %1 px in a grid of %2").arg(colonne).arg(griglia->viewport()->width())));
    for (int r = 0; r < griglia->Rows(); ++r) {
        const QFontMetrics fm = r == 0 ? griglia->horizontalHeader()->fontMetrics() : griglia->fontMetrics();
        QVERIFY2(griglia->RowHeight(r) >= fm.height(),
                 qPrintable(QStringLiteral("row %1: %2 px for a font of %3").arg(r).arg(griglia->RowHeight(r)).arg(fm.height())));
        for (int col = 1; col < griglia->Cols(); ++col) {
            const QString t = griglia->TextMatrix(r, col);
            QVERIFY2(!t.isEmpty(), qPrintable(QStringLiteral("cell %1,%2 empty").arg(r).arg(col)));
            if (col == 1 && fm.horizontalAdvance(t) > griglia->viewport()->width() - cifre - 1)
                continue;   // a name longer than the room the figures leave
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

void TestDisposizioni::primaDimensione_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("apri");      // which fixture record it opens, if any
    const struct {
        const char* voce;
        const char* finestra;
        const char* apri;
    } finestre[] = {
        {"Menu_06_01", "Prodotti", ""},    {"Menu_06_02", "Ricette", "ricetta"}, {"Menu_06_03", "Menu", "menu"},
        {"Menu_02_01", "Preventivi", ""},  {"Menu_09_01", "Fornitori", ""},      {"Menu_09_02", "Carico", "carico"},
        {"Menu_02_03", "AnalisiCosti", ""}, {"Menu_01_14", "SchedaGara", ""},
    };
    for (const auto& f : finestre)
        for (const char* lingua : {"Italiano", "English"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.finestra), QLatin1String(lingua))))
                << f.voce << f.finestra << lingua << f.apri;
}

void TestDisposizioni::primaDimensione()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    QFETCH(QString, lingua);
    QFETCH(QString, apri);
    Cornice c;
    const Cornice::Archivio dati = c.archivio();
    const LinguaDiProva inLingua(lingua);
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), finestra);
    QVERIFY(!sw->isMaximized());
    QVERIFY2(c.area().contains(sw->geometry()), qPrintable(finestra + QStringLiteral(" outside the frame")));
    const QSet<QString> alberi{QStringLiteral("TreeView1")};
    // the window as it opens, then with a record of the archive on its card
    QStringList difetti = TagliPagine(w, alberi);
    const qint64 id = apri == QLatin1String("ricetta") ? dati.ricetta
                      : apri == QLatin1String("menu")  ? dati.menu
                      : apri == QLatin1String("carico") ? dati.carico
                                                         : 0;
    if (id > 0) {
        QVERIFY(Finestre().chiama(w, proc::Apri, {QString::number(id)}));
        QTest::qWait(50);
        for (const QString& d : TagliPagine(w, alberi))
            difetti << QStringLiteral("with a record: ") + d;
    }
    // the trees' branches open, as a cook opens a course or a type
    for (widgets::KeyedTree* t : w->findChildren<widgets::KeyedTree*>(QStringLiteral("TreeView1"))) {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            t->expandItem(t->topLevelItem(i));
        QTest::qWait(50);
        if (t->isVisibleTo(w) && Voci(t) > t->viewport()->width())
            difetti << QStringLiteral("tree opened: entries of %1 px in %2").arg(Voci(t)).arg(t->viewport()->width());
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(finestra + QStringLiteral(":\n") + difetti.join(QLatin1Char('\n'))));
}

void TestDisposizioni::finestreMagazzino_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::newRow("Italiano") << QStringLiteral("Italiano");
    QTest::newRow("English") << QStringLiteral("English");
}

// The warehouse's windows with the archive's records on their cards, as a
// cook reads them: a receipt's barcode, product and supplier whole, a
// supplier's code in its locked box, a quote's lines six rows high.
void TestDisposizioni::finestreMagazzino()
{
    QFETCH(QString, lingua);
    Cornice c;
    const Cornice::Archivio dati = c.archivio();
    const LinguaDiProva inLingua(lingua);

    // The receipt: every character of the barcode and of the product's
    // name, and the supplier's name from its first letter.
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
    QVERIFY(sw);
    QVERIFY(Finestre().chiama(sw->widget(), proc::Apri, {QString::number(dati.carico)}));
    QTest::qWait(50);
    auto* righe = sw->widget()->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    auto* fornitore = sw->widget()->findChild<QComboBox*>(QStringLiteral("cboFornitore"));
    QVERIFY(righe && fornitore && fornitore->lineEdit());
    QCOMPARE(righe->topLevelItemCount(), 1);
    for (int col : {0, 1}) {
        const QString t = righe->topLevelItem(0)->text(col);
        QVERIFY2(Serve(righe, t) <= righe->columnWidth(col),
                 qPrintable(QStringLiteral("\"%1\": %2 px in a column of %3").arg(t).arg(Serve(righe, t)).arg(righe->columnWidth(col))));
    }
    QCOMPARE(righe->topLevelItem(0)->text(1), QStringLiteral("8000000123456"));
    QCOMPARE(fornitore->currentText().trimmed(), QStringLiteral("Ortofrutta Rossi e figli s.r.l."));
    QCOMPARE(fornitore->lineEdit()->cursorPosition(), 0);

    // The supplier whose code is 10: its node opened by a click, the code
    // in sight in its locked box.
    sw = c.comando(QStringLiteral("Menu_09_01"));
    QVERIFY(sw);
    auto* albero = sw->widget()->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    auto* codice = sw->widget()->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    QVERIFY(albero && codice);
    for (int i = 0; i < albero->topLevelItemCount(); ++i)
        albero->expandItem(albero->topLevelItem(i));
    const widgets::TreeNode nodo = albero->FindNode(QStringLiteral("K10"));
    QVERIFY(nodo);
    albero->scrollToItem(nodo.item());
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(nodo.item()).center());
    QTest::qWait(50);
    QCOMPARE(codice->text(), QStringLiteral("10"));
    QVERIFY(!codice->isEnabled());
    const QPalette p = codice->palette();
    QVERIFY2(Contrasto(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Disabled, QPalette::Base)) >= kContrastoMinimo,
             qPrintable(p.color(QPalette::Disabled, QPalette::Text).name() + QLatin1Char(' ') + p.color(QPalette::Disabled, QPalette::Base).name()));
    QVERIFY2(codice->contentsRect().height() >= codice->fontMetrics().height(),
             qPrintable(QStringLiteral("%1 px for a font of %2").arg(codice->contentsRect().height()).arg(codice->fontMetrics().height())));

    // A quote's menu lines: six rows in sight at the frame's first size.
    sw = c.comando(QStringLiteral("Menu_02_01"));
    QVERIFY(sw);
    auto* linee = sw->widget()->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(linee);
    const int riga = linee->fontMetrics().height() + 4;
    QVERIFY2(linee->viewport()->height() >= 6 * riga,
             qPrintable(QStringLiteral("%1 px for rows of %2").arg(linee->viewport()->height()).arg(riga)));
}

// The product card's cost caption names the purchase unit; its column keeps
// one width for every unit, so the fields stay where they are from one
// product to the next.
void TestDisposizioni::costoProdotto()
{
    Cornice c;
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* unita = w->findChild<widgets::CodedCombo*>(QStringLiteral("cboUmAcq"));
    auto* costo = w->findChild<QLineEdit*>(QStringLiteral("txt1_1"));
    auto* didascalia = w->findChild<QLabel*>(QStringLiteral("pnl1_1"));
    QVERIFY(unita && costo && didascalia);
    QVERIFY(unita->ListCount() > 2);
    QVERIFY(Finestre().chiama(w, proc::Nuovo));
    QTest::qWait(20);
    QSet<int> posizioni;
    QStringList viste;
    for (int i = 0; i < unita->ListCount(); ++i) {
        unita->setListIndex(i);
        QTest::qWait(10);
        posizioni.insert(costo->mapTo(w, QPoint(0, 0)).x());
        viste << didascalia->text();
        QVERIFY2(Avanza(didascalia->fontMetrics(), didascalia->text()) <= didascalia->contentsRect().width(),
                 qPrintable(didascalia->text()));
    }
    QVERIFY2(viste.join(QString()).contains(QStringLiteral("Costo al Chilogrammo")),
             qPrintable(viste.join(QStringLiteral(" | "))));
    QVERIFY2(posizioni.size() == 1, qPrintable(viste.join(QStringLiteral(" | "))));
}

QTEST_MAIN(TestDisposizioni)
#include "tst_disposizioni.moc"
