// Translation of a window's captions from table Lingue, per kind of control.
#include "support/Archivi.h"
#include "services/Globali.h"
#include "services/Multilingua.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QTest>

#include <memory>

namespace {

// Rows of Lingue: key, Italian, English, French (Null written as "~").
const char* const kRighe[][4] = {
    {"Ricette.Ricette.C", "Ricette", "Recipes", "Recettes"},
    {"Ricette.Label1.1.C", "Peso", "Weight", "Poids"},
    {"Ricette.lblTitolo.C", "Titolo", "Title", "~"},
    {"Ricette.lblTitolo.T", "Suggerimento", "Hint", "Conseil"},
    {"Ricette.cmdSalva.C", "Salva", "Save", "Enregistrer"},
    {"Ricette.cmdSalva.T", "Salva tutto", "Save all", "~"},       // empty tooltip: no lookup
    {"Ricette.chk1.2.T", "Spunta", "Tick", "~"},                 // caption has no row
    {"Ricette.opt1.C", "Grammi", "Grams", "~"},
    {"Ricette.Frame1.C", "Dati", "Data", "~"},
    {"Ricette.pnl1.T", "Pannello", "Panel", "~"},
    {"Ricette.SSTab1.0.C", "Generale", "General", "~"},
    {"Ricette.SSTab1.2.C", "Foto", "Photo", "~"},
    {"Ricette.SSTab1.T", "Schede", "Tabs", "~"},
    {"Ricette.tabs.1.3.C", "Seconda", "Second", "~"},            // tab 1 of array element 3
    {"Ricette.ListView1.X", "Prodotto", "Product", "~"},
    {"Ricette.ListView1.1.X", "Quantità", "Quantity", "~"},
    {"Ricette.ListView1.2.X", "Costo", "Cost", "~"},
    {"Ricette.Griglia.X", "Colonna", "Column", "~"},
    {"Ricette.Toolbar1.1.T", "Nuovo", "New", "~"},
    {"Ricette.Toolbar1.3.T", "Elimina", "Delete", "~"},
    {"Ricette.Toolbar2.1.T", "Mai", "Never", "~"},
    {"Ricette.mnuFile.C", "&File", "&File", "&Fichier"},
    {"Ricette.mnuEsci.C", "Esci", "Exit", "~"},
    {"Ricette.Menu_03_10.C", "Voce", "Item", "~"},
    {"Ricette.txtNome.C", "Mai", "Never", "~"},
    {"Altra.lblTitolo.C", "Altra", "Other", "~"},
};

// The fixture window: one control of each kind, named as the windows name them.
std::unique_ptr<QWidget> Finestra()
{
    // The window's object name is the first part of each key, so these controls must find the
    // "Ricette." rows and not the "Altra.lblTitolo.C" row, which names the same label in another
    // window.
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QStringLiteral("Ricette"));
    w->setWindowTitle(QStringLiteral("Ricette (designed)"));
    auto* l = new QVBoxLayout(w.get());
    // Adding to the layout also makes the control a child of the window, which then owns and
    // deletes it. The lambda returns a plain QWidget pointer, hence the casts below wherever a
    // method of the subclass is needed.
    auto add = [&](QWidget* c, const char* name) {
        c->setObjectName(QLatin1String(name));
        l->addWidget(c);
        return c;
    };
    // A final underscore and number mark an element of a control array: Label1_1 is looked up as
    // "Ricette.Label1.1.C". Label1_0 has no row and must keep its designed text.
    add(new QLabel(QStringLiteral("l0")), "Label1_0");
    add(new QLabel(QStringLiteral("l1")), "Label1_1");
    add(new QLabel(QStringLiteral("titolo")), "lblTitolo")->setToolTip(QStringLiteral("tip"));
    // The button is left without a tooltip on purpose: the table does have a tooltip row for it,
    // which must not be applied.
    add(new QPushButton(QStringLiteral("salva")), "cmdSalva");
    auto* chk = add(new QCheckBox(QStringLiteral("spunta")), "chk1_2");
    chk->setToolTip(QStringLiteral("tip chk"));
    add(new QRadioButton(QStringLiteral("g")), "opt1");
    add(new QGroupBox(QStringLiteral("dati")), "Frame1");
    add(new QFrame, "pnl1")->setToolTip(QStringLiteral("tip pnl"));
    // Three tabs, but rows only for 0 and 2, so the middle one shows that a gap does not stop or
    // shift the others.
    auto* tab = static_cast<QTabWidget*>(add(new QTabWidget, "SSTab1"));
    for (const char* t : {"t0", "t1", "t2"})
        tab->addTab(new QWidget, QLatin1String(t));
    tab->setToolTip(QStringLiteral("tip tab"));
    auto* tabs = static_cast<QTabWidget*>(add(new QTabWidget, "tabs_3"));
    tabs->addTab(new QWidget, QStringLiteral("a0"));
    tabs->addTab(new QWidget, QStringLiteral("a1"));
    auto* list = static_cast<QTreeWidget*>(add(new QTreeWidget, "ListView1"));
    // The first column's key has no number and the following ones count from 1: "ListView1.X",
    // "ListView1.1.X", "ListView1.2.X".
    list->setHeaderLabels({QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")});
    auto* hidden = static_cast<QTreeWidget*>(add(new QTreeWidget, "Albero"));
    hidden->setHeaderLabels({QStringLiteral("h")});
    hidden->setHeaderHidden(true);
    auto* grid = static_cast<QTableWidget*>(add(new QTableWidget(1, 2), "Griglia"));
    // This call also creates the header items, which Leggi dereferences without a check.
    grid->setHorizontalHeaderLabels({QStringLiteral("g1"), QStringLiteral("g2")});
    auto* tb = static_cast<QToolBar*>(add(new QToolBar, "Toolbar1"));
    tb->addAction(QStringLiteral("n"))->setToolTip(QStringLiteral("tip n"));
    // A separator is an action too and takes a place in the count: the buttons are numbers 1 and 3
    // in the keys, indexes 0 and 2 in actions().
    tb->addSeparator();
    tb->addAction(QStringLiteral("d"))->setToolTip(QStringLiteral("tip d"));
    auto* tb2 = static_cast<QToolBar*>(add(new QToolBar, "Toolbar2"));
    // The property keeps the whole toolbar out of the translation, although the table has a row
    // for its button.
    tb2->setProperty("nonTradurre", true);
    tb2->addAction(QStringLiteral("x"))->setToolTip(QStringLiteral("tip x"));
    // The menu bar is a child of the window but not in the layout, so it has to be reached through
    // the object tree.
    auto* bar = new QMenuBar(w.get());
    auto* menu = bar->addMenu(QStringLiteral("file"));
    menu->setObjectName(QStringLiteral("mnuFile"));
    menu->addAction(QStringLiteral("esci"))->setObjectName(QStringLiteral("mnuEsci"));
    menu->addAction(QStringLiteral("voce"))->setObjectName(QStringLiteral("Menu_03_10"));
    // The table has a row for this text box as well, to prove that what the user typed is not
    // replaced.
    add(new QLineEdit(QStringLiteral("nome")), "txtNome");
    return w;
}

// Reads one text of the fixture window, named "kind:object[:n]".
QString Leggi(QWidget* w, const QString& probe)
{
    // For example "tab:SSTab1:2" splits into the kind "tab", the object "SSTab1" and the index 2.
    const QStringList p = probe.split(QLatin1Char(':'));
    const QString kind = p[0];
    // Answered before p[1] is read, since the probe "title" has no second part.
    if (kind == QLatin1String("title"))
        return w->windowTitle();
    QObject* o = w->findChild<QObject*>(p[1]);
    // Without a third part value() gives an empty string and toInt() gives 0, so the index
    // defaults to the first item.
    const int n = p.value(2).toInt();
    if (kind == QLatin1String("text")) {
        if (auto* x = qobject_cast<QLabel*>(o)) return x->text();
        // QAbstractButton covers push buttons, check boxes and radio buttons in one cast.
        if (auto* x = qobject_cast<QAbstractButton*>(o)) return x->text();
        if (auto* x = qobject_cast<QGroupBox*>(o)) return x->title();
        if (auto* x = qobject_cast<QMenu*>(o)) return x->title();
        if (auto* x = qobject_cast<QAction*>(o)) return x->text();
        if (auto* x = qobject_cast<QLineEdit*>(o)) return x->text();
    }
    // From here on most casts are used unchecked, so a probe must name an existing object of the
    // right type.
    if (kind == QLatin1String("tip"))
        return qobject_cast<QWidget*>(o)->toolTip();
    if (kind == QLatin1String("tab"))
        return qobject_cast<QTabWidget*>(o)->tabText(n);
    if (kind == QLatin1String("col")) {
        if (auto* x = qobject_cast<QTreeWidget*>(o)) return x->headerItem()->text(n);
        if (auto* x = qobject_cast<QTableWidget*>(o)) return x->horizontalHeaderItem(n)->text();
    }
    if (kind == QLatin1String("button"))
        return qobject_cast<QToolBar*>(o)->actions().at(n)->toolTip();
    // Reached by an unknown kind, or by a "text" or "col" probe on a type not handled above. The
    // odd text differs from the expected ones, so a mistyped probe fails in perControlKind.
    return QStringLiteral("?probe");
}

// A window that makes a row of its labels again as soon as its title
// label's tooltip changes, as a window rebuilds a part of itself from a text
// just set: the labels the translator collected before are deleted while it
// walks them, and new ones stand in their place.
class RigaRifatta : public QObject {
public:
    // The filter is a child of the row it rebuilds and is deleted with it. The first pair of
    // labels is made here, so the row is complete before any translation.
    explicit RigaRifatta(QWidget* riga) : QObject(riga), m_riga(riga) { rifai(); }
    // Counts the rebuilds set off by a tooltip change, not the first build in the constructor.
    int volte = 0;

    // Installed on the title label, not on the row. Qt sends ToolTipChange from inside setToolTip,
    // so the rebuild happens in the middle of the translator's own call.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ToolTipChange) {
            ++volte;
            rifai();
        }
        // The event is only observed, so the label still handles it as usual.
        return false;
    }

private:
    void rifai()
    {
        // The labels are deleted at once, not with deleteLater, so a plain pointer collected
        // earlier dangles immediately. Only direct children of the row are taken.
        qDeleteAll(m_riga->findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
        for (int i = 0; i < 2; ++i) {
            auto* l = new QLabel(QStringLiteral("l%1").arg(i), m_riga);
            // The new labels reuse the old names, so they match the same keys as the ones they
            // replace.
            l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        }
    }
    QWidget* m_riga;
};

} // namespace

// The slots read one Lingue table, built once, and each sets the global language before
// translating. Windows are made afresh in each slot, because a translation stays in the window it
// was applied to.
class TestMultilingua : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so the database goes before its workspace, and the
    // temporary folder last of all.
    dao::Workspace m_ws{QStringLiteral("WSProva")};
    dao::Database m_db;

private slots:
    void initTestCase()
    {
        // The language columns are named "Italiano", "English" and "Francese", the last two being
        // values the tests assign to Lingua. The unique index makes a key entered twice in kRighe
        // fail here.
        QString ddl = QStringLiteral(
            "CREATE TABLE \"Lingue\" (\"Chiave\" TEXT(255) COLLATE JETTEXT NOT NULL,"
            " \"Italiano\" TEXT(255) COLLATE JETTEXT, \"English\" TEXT(255) COLLATE JETTEXT,"
            " \"Francese\" TEXT(255) COLLATE JETTEXT);"
            "CREATE UNIQUE INDEX \"Lingue.Chiave\" ON \"Lingue\"(\"Chiave\");");
        // Turns a cell into an SQL literal: "~" becomes NULL, other text is put in single quotes
        // with its own quotes doubled, so d'oro becomes 'd''oro'.
        auto q = [](const char* s) {
            return QString::fromUtf8(s) == QLatin1String("~")
                       ? QStringLiteral("NULL")
                       : QLatin1Char('\'') + QString::fromUtf8(s).replace("'", "''") + QLatin1Char('\'');
        };
        // The values go in by position, so the cells of kRighe must keep the order of the table's
        // columns. All four are passed to one arg call, so a percent sign inside a text is not
        // taken for a place marker.
        for (const auto& r : kRighe)
            ddl += QStringLiteral("INSERT INTO \"Lingue\" VALUES (%1, %2, %3, %4);")
                       .arg(q(r[0]), q(r[1]), q(r[2]), q(r[3]));
        m_db = supporto::CreaArchivio(m_ws, m_dir.filePath(QStringLiteral("lingue.mdb")), ddl);
    }
    // Closed here, while the temporary folder holding the file still exists.
    void cleanupTestCase() { m_db.Close(); }

    void perControlKind_data()
    {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("english");

        QTest::newRow("window caption W.W.C") << "title" << "Recipes";
        QTest::newRow("array element 1 W.C.1.C") << "text:Label1_1" << "Weight";
        // A missing row leaves the designed text, here and in the other rows that expect a text
        // such as "l0", "t1" or "spunta".
        QTest::newRow("array element without row") << "text:Label1_0" << "l0";
        QTest::newRow("label caption") << "text:lblTitolo" << "Title";
        QTest::newRow("label tooltip") << "tip:lblTitolo" << "Hint";
        QTest::newRow("button caption") << "text:cmdSalva" << "Save";
        QTest::newRow("empty tooltip is not looked up") << "tip:cmdSalva" << "";
        // Caption and tooltip are looked up separately: this check box has a row only for the
        // tooltip, and the lack of a caption row must not stop it.
        QTest::newRow("array tooltip without caption row") << "tip:chk1_2" << "Tick";
        QTest::newRow("array caption without row") << "text:chk1_2" << "spunta";
        QTest::newRow("option") << "text:opt1" << "Grams";
        QTest::newRow("group box") << "text:Frame1" << "Data";
        QTest::newRow("plain frame tooltip") << "tip:pnl1" << "Panel";
        QTest::newRow("tab 0") << "tab:SSTab1:0" << "General";
        QTest::newRow("tab 1 without row") << "tab:SSTab1:1" << "t1";
        QTest::newRow("tab 2") << "tab:SSTab1:2" << "Photo";
        QTest::newRow("tab control tooltip") << "tip:SSTab1" << "Tabs";
        // The tab number comes before the array index, so tab 1 of tabs_3 is "tabs.1.3", not
        // "tabs.3.1".
        QTest::newRow("tab of an array: number before index") << "tab:tabs_3:1" << "Second";
        QTest::newRow("list column 1 W.C.X") << "col:ListView1:0" << "Product";
        QTest::newRow("list column 2 W.C.1.X") << "col:ListView1:1" << "Quantity";
        QTest::newRow("list column 3 W.C.2.X") << "col:ListView1:2" << "Cost";
        QTest::newRow("hidden header untouched") << "col:Albero:0" << "h";
        QTest::newRow("table header") << "col:Griglia:0" << "Column";
        QTest::newRow("toolbar button 1") << "button:Toolbar1:0" << "New";
        QTest::newRow("separator counted, button 3") << "button:Toolbar1:2" << "Delete";
        QTest::newRow("toolbar marked not to translate") << "button:Toolbar2:0" << "tip x";
        QTest::newRow("menu") << "text:mnuFile" << "&File";
        QTest::newRow("menu item") << "text:mnuEsci" << "Exit";
        // Read as an array element, this name would give the key "Menu_03.10" and miss its row
        // "Menu_03_10".
        QTest::newRow("menu name with underscores is no array") << "text:Menu_03_10" << "Item";
        QTest::newRow("text box not visited") << "text:txtNome" << "nome";
    }
    void perControlKind()
    {
        QFETCH(QString, probe);
        QFETCH(QString, english);
        // Each row translates a whole new window and then reads one text, so a failure points to a
        // single kind of control.
        auto w = Finestra();
        G().Impostazioni.Lingua = QStringLiteral("English");
        ClsMultilingua().CambiaLingua(w.get(), m_db);
        QCOMPARE(Leggi(w.get(), probe), english);
    }

    // A later language replaces only the texts it has; the others keep the
    // earlier language's text, not the designed one.
    void twoChangesOfLanguage()
    {
        auto w = Finestra();
        G().Impostazioni.Lingua = QStringLiteral("English");
        // The same translator serves both languages and, below, a second window.
        ClsMultilingua t;
        t.CambiaLingua(w.get(), m_db);
        G().Impostazioni.Lingua = QStringLiteral("Francese");
        t.CambiaLingua(w.get(), m_db);
        QCOMPARE(Leggi(w.get(), "text:lblTitolo"), QStringLiteral("Title"));       // Null in French
        QCOMPARE(Leggi(w.get(), "tip:lblTitolo"), QStringLiteral("Conseil"));
        QCOMPARE(Leggi(w.get(), "title"), QStringLiteral("Recettes"));

        // A new window put straight into French shows its designed "titolo", not "Title": the
        // English text kept above lived in the first window, and the translator carries nothing
        // over.
        auto nuova = Finestra();
        t.CambiaLingua(nuova.get(), m_db);
        QCOMPARE(Leggi(nuova.get(), "text:lblTitolo"), QStringLiteral("titolo"));
    }

    // Controls deleted while the window is translated are skipped, never
    // read; the ones made in their place are translated too, and the rest
    // of the window as always.
    void partRebuiltWhileTranslated()
    {
        QWidget w;
        w.setObjectName(QStringLiteral("Ricette"));
        // Qt keeps children in the order of creation, so the title comes before the row and the
        // button after it. A walk in that order still has the old labels ahead when the title's
        // tooltip changes, and the button shows that it goes on to the end.
        auto* titolo = new QLabel(QStringLiteral("titolo"), &w);
        titolo->setObjectName(QStringLiteral("lblTitolo"));
        // Set before the filter is installed, or this change would already count as a rebuild. It
        // must not be empty either, since an empty tooltip is not translated and the rebuild would
        // never start.
        titolo->setToolTip(QStringLiteral("tip"));
        auto* riga = new QWidget(&w);
        riga->setObjectName(QStringLiteral("riga"));
        auto* rifatta = new RigaRifatta(riga);
        titolo->installEventFilter(rifatta);
        auto* salva = new QPushButton(QStringLiteral("salva"), &w);
        salva->setObjectName(QStringLiteral("cmdSalva"));
        // QPointer turns null when its label is deleted, which lets the test prove the deletion
        // without touching freed memory.
        const QPointer<QLabel> vecchia = riga->findChild<QLabel*>(QStringLiteral("Label1_1"));
        QVERIFY(vecchia);

        G().Impostazioni.Lingua = QStringLiteral("English");
        ClsMultilingua().CambiaLingua(&w, m_db);
        // The tooltip changes once, from "tip" to "Hint". A second rebuild would mean that the
        // title had been given another tooltip.
        QCOMPARE(rifatta->volte, 1);
        QVERIFY(!vecchia);   // the row was made again during the walk
        QCOMPARE(titolo->text(), QStringLiteral("Title"));
        QCOMPARE(titolo->toolTip(), QStringLiteral("Hint"));
        // Looked up again by name, since the label found before the translation no longer exists.
        auto* nuova = riga->findChild<QLabel*>(QStringLiteral("Label1_1"));
        QVERIFY(nuova);
        QCOMPARE(nuova->text(), QStringLiteral("Weight"));
        QCOMPARE(riga->findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), QStringLiteral("l0"));   // no row
        QCOMPARE(salva->text(), QStringLiteral("Save"));
    }

    void nothingChanges_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<bool>("withTable");
        // The table is there, but no column bears this language's name.
        QTest::newRow("language without a column") << "Tedesco" << true;
        QTest::newRow("no Lingue table") << "English" << false;
    }
    void nothingChanges()
    {
        QFETCH(QString, lingua);
        QFETCH(bool, withTable);
        // Declared in this order so that the database is destroyed before its folder and its
        // workspace.
        dao::Workspace ws(QStringLiteral("Vuoto"));
        QTemporaryDir dir;
        dao::Database vuoto;
        // The second archive is valid and has a table, only not Lingue, so what is tested is the
        // missing table and not a database that cannot be read.
        if (!withTable)
            vuoto = supporto::CreaArchivio(ws, dir.filePath(QStringLiteral("vuoto.mdb")),
                                           QStringLiteral("CREATE TABLE \"Altro\" (\"x\" INTEGER);"));
        dao::Database& db = withTable ? m_db : vuoto;
        auto w = Finestra();
        // A second window, never translated, supplies the expected texts, so they need not be
        // repeated here.
        auto designed = Finestra();
        G().Impostazioni.Lingua = lingua;
        ClsMultilingua().CambiaLingua(w.get(), db);
        // Each of these probes has an English row in kRighe, so each would change if the
        // translation did take place.
        for (const char* probe : {"title", "text:Label1_1", "tip:lblTitolo", "tab:SSTab1:0",
                                  "col:ListView1:1", "button:Toolbar1:0", "text:mnuEsci"})
            QCOMPARE(Leggi(w.get(), QLatin1String(probe)), Leggi(designed.get(), QLatin1String(probe)));
        // Only the archive made by this slot is closed; m_db stays open for the other slots.
        if (!withTable)
            vuoto.Close();
    }

    void controlNames_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("forced");        // -1: no property
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("array") << "txt1_3" << -1 << "txt1" << 3;
        QTest::newRow("index 0") << "Label1_0" << -1 << "Label1" << 0;
        QTest::newRow("index 12") << "cmd_12" << -1 << "cmd" << 12;
        QTest::newRow("single") << "txtNome" << -1 << "txtNome" << -1;
        // A number written with a leading zero is no index: the whole name stays and the index is
        // -1, the value for a control outside any array.
        QTest::newRow("leading zero is part of the name") << "Menu_01" << -1 << "Menu_01" << -1;
        QTest::newRow("two underscores") << "Menu_03_10" << -1 << "Menu_03_10" << -1;
        QTest::newRow("trailing underscore") << "txt_" << -1 << "txt_" << -1;
        // With two underscores this name would normally stay whole, as "Menu_03_10" does. The
        // property states the index, and the matching ending "_2" is then taken off the name.
        QTest::newRow("forced index") << "Cottura_Lenta_2" << 2 << "Cottura_Lenta" << 2;
    }
    void controlNames()
    {
        QFETCH(QString, objectName);
        QFETCH(int, forced);
        QFETCH(QString, name);
        QFETCH(int, index);
        QObject o;
        o.setObjectName(objectName);
        // The property is set only for a real index; setting it to -1 would test a present
        // property instead of an absent one.
        if (forced >= 0)
            o.setProperty("indiceControllo", forced);
        QString n;
        // Starts at a value no row expects, so an index left unwritten fails the comparison
        // instead of passing for -1.
        int i = -2;
        ClsMultilingua::NomeControllo(&o, &n, &i);
        QCOMPARE(n, name);
        QCOMPARE(i, index);
    }
};

QTEST_MAIN(TestMultilingua)
#include "tst_multilingua.moc"
