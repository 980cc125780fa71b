// A cook moving through a window with the keyboard, typing nothing: every
// window that recomputes figures while the cook types, opened from its menu
// entry in the frame with a record opened, walked with Tab through every
// box of every page and back with Shift+Tab. No figure on screen changes,
// Applica stays off, and the stored record is the same after the move that
// saves it. The keys that do type still recompute the figures beside them.
// A recipe box holding what is no number is refused by its caption before
// anything is written, the cook kept on the recipe with the edits.

#include "platform/dao/dao.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"
#include "analysis/AnalisiCosti.h"
#include "quotes/SelMenu.h"
#include "recipes/SchedaRicetta.h"
#include "services/CasellaNumero.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Lingue.h"
#include "support/NelDialogo.h"
#include "support/ProcedureGuidate.h"
#include "support/Cornice.h"
#include "support/Schede.h"
#include "warehouse/Carico.h"
#include "warehouse/Rettifiche.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

using supporto::Cornice;

// A key as a keyboard gives it: pressed where the focus is, released where
// the key has moved the focus to.
void Tasto(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
{
    QWidget* da = QApplication::focusWidget();
    QVERIFY(da);
    QTest::keyPress(da, Qt::Key(tasto), modificatori);
    QWidget* a = QApplication::focusWidget();
    QTest::keyRelease(a ? a : da, Qt::Key(tasto), modificatori);
}

// A key typed as text into the box with the focus, released there.
void Digita(const QString& testo)
{
    for (const QChar c : testo)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// What a window shows: every box, label, list and grid cell, each by the
// names of the controls it lies in.
QMap<QString, QString> Figure(QWidget* w)
{
    QMap<QString, QString> f;
    // the control's name after the name of the frame it lies in
    auto percorso = [w](const QObject* o) {
        for (const QObject* q = o->parent(); q && q != w; q = q->parent())
            if (!q->objectName().isEmpty() && !q->objectName().startsWith(QLatin1String("qt_")))
                return q->objectName() + QLatin1Char('/') + o->objectName();
        return o->objectName();
    };
    auto metti = [&f](const QString& chiave, const QString& testo) {
        QString k = chiave;
        for (int n = 2; f.contains(k); ++n)
            k = chiave + QStringLiteral("#%1").arg(n);
        f.insert(k, testo);
    };
    for (QObject* o : w->findChildren<QObject*>()) {
        if (auto* e = qobject_cast<QLineEdit*>(o)) {
            if (!qobject_cast<QComboBox*>(e->parentWidget()) && !e->objectName().isEmpty())
                metti(percorso(e), e->text());
        } else if (auto* c = qobject_cast<QComboBox*>(o)) {
            metti(percorso(c), c->currentText());
        } else if (auto* l = qobject_cast<QLabel*>(o)) {
            if (!l->objectName().isEmpty())
                metti(percorso(l), l->text());
        } else if (auto* g = qobject_cast<widgets::CellGrid*>(o)) {
            for (int r = 0; r < g->Rows(); ++r)
                for (int k = 0; k < g->Cols(); ++k)
                    metti(QStringLiteral("%1(%2,%3)").arg(percorso(g)).arg(r).arg(k), g->TextMatrix(r, k));
        } else if (auto* t = qobject_cast<QTreeWidget*>(o)) {
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                for (int k = 0; k < t->columnCount(); ++k)
                    metti(QStringLiteral("%1[%2,%3]").arg(percorso(t)).arg(i).arg(k), t->topLevelItem(i)->text(k));
        }
    }
    return f;
}

// What differs between two pictures of a window. Inside the frames named
// in `dettaglio` (the detail of the line a list selects as it takes the
// focus) an empty box or label may come to show that line.
QStringList Differenze(const QMap<QString, QString>& prima, const QMap<QString, QString>& dopo,
                       const QString& dettaglio = QString())
{
    QStringList d;
    for (auto it = prima.cbegin(); it != prima.cend(); ++it) {
        if (dettaglio.split(QLatin1Char(',')).contains(it.key().section(QLatin1Char('/'), 0, 0)) && it.value().isEmpty())
            continue;
        if (!dopo.contains(it.key()))
            d << QStringLiteral("%1 gone (was \"%2\")").arg(it.key(), it.value());
        else if (dopo.value(it.key()) != it.value())
            d << QStringLiteral("%1: \"%2\" -> \"%3\"").arg(it.key(), it.value(), dopo.value(it.key()));
    }
    return d;
}

// The rows of a table that differ.
QStringList Differenze(const QStringList& prima, const QStringList& dopo)
{
    QStringList d;
    for (qsizetype i = 0; i < qMax(prima.size(), dopo.size()); ++i)
        if (prima.value(i) != dopo.value(i))
            d << QStringLiteral("%1\n  ->  %2").arg(prima.value(i), dopo.value(i));
    return d;
}

// The rows a query gives, column by column.
QStringList Righe(const QString& sql)
{
    QStringList r;
    dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList campi;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.Fields(i).Value();
            campi << rs.Fields(i).Name() + QLatin1Char('=')
                         + (v.isNull() ? QStringLiteral("Null") : v.toString());
        }
        r << campi.join(QLatin1Char(' '));
    }
    rs.Close();
    return r;
}

// Tab from the control with the focus until the focus comes back to it (or
// a hundred and fifty keys), then as many Shift+Tab.
void Cammina(QWidget* finestra)
{
    QWidget* primo = QApplication::focusWidget();
    QVERIFY2(primo && finestra->isAncestorOf(primo), "the focus is not in the window");
    int passi = 0;
    do {
        Tasto(Qt::Key_Tab);
        ++passi;
    } while (QApplication::focusWidget() != primo && passi < 150);
    for (int n = 0; n < passi; ++n)
        Tasto(Qt::Key_Backtab, Qt::ShiftModifier);
}

// The walk on the page shown, then on every other page of the window's
// tabs, each chosen by a click, and back to the pages first shown.
void CamminaPagine(QWidget* finestra)
{
    QWidget* primo = QApplication::focusWidget();
    Cammina(finestra);
    supporto::PerOgniAltraScheda(finestra, [&](QTabWidget*, int) { Cammina(finestra); });
    if (primo && primo->isVisible())
        primo->setFocus(Qt::TabFocusReason);
}

QAbstractButton* Pulsante(QWidget* w, const char* nome) { return w->findChild<QAbstractButton*>(QLatin1String(nome)); }

// A record of each kind written into the manual's kitchen.
struct Cucina {
    supporto::EsempioManuale e;
    qint64 base = 0, analisi = 5, rettifica = 0, vino = 0;
};

Cucina Prepara()
{
    Cucina c;
    c.e = supporto::CucinaManuale();
    using supporto::Inserisci;
    // A base recipe by its final weight, with no markup and no portion
    // weight of its own.
    c.base = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, PesoOttenuto, DoruVaze, Data) "
                                      "VALUES ('Crema pasticcera', 100, 30, '2026-03-02')"));
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione, Base) "
                             "VALUES (?, '200', '010', '070', '1')"),
              {c.base});
    Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                             "VALUES (?, ?, 0.1, 1)"),
              {c.base, c.e.burro});
    // The shortcrust as a served recipe stores it: cost and price of an à
    // la carte portion, its final weight, no portion weight.
    G().DB.Execute(QStringLiteral("UPDATE Ricette SET CostoPorzione = 1.82, PrezzoVPorzione = 6.07, PesoOttenuto = 1000 "
                                  "WHERE Id_Ricetta = ?"),
                   {c.e.frolla}, dao::dbFailOnError);
    // A wine whose selling price was typed, not drawn from a markup.
    c.vino = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                      "Id_UnitaMisuraAcq, Prezzo, CostoLordo, QtaContenuta, Iva, PrezzoV, Data) "
                                      "VALUES ('Vino rosso della casa', '130', '010', '040', '040', 4.5, 4.5, 1, 22, "
                                      "12, '2026-03-02')"));
    Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {c.vino});
    // The butter of the dairy's delivery note at a total agreed below its
    // quantity times its price.
    G().DB.Execute(QStringLiteral("UPDATE Movimenti SET M_CostoTotale = 44.99 WHERE M_Id_Carico = ? AND M_Id_Prodotto = ?"),
                   {c.e.carico, c.e.burro}, dao::dbFailOnError);
    // A stored cost analysis.
    G().DB.Execute(QStringLiteral("INSERT INTO AnalisiCosti (Progr, Riga, Colonna, Valore, Descrizione, Fatturato) "
                                  "VALUES (5, 2, 1, '700', 'Estate', 5000), (5, 3, 1, '150,5', 'Estate', 5000), "
                                  "(5, 37, 1, '40', 'Estate', 5000)"),
                   {}, dao::dbFailOnError);
    // A stored stock count of the butter.
    c.rettifica = Inserisci(QStringLiteral("INSERT INTO Rettifica (NrRettifica, DataRettifica) VALUES ('INV-1', '2026-03-15')"));
    Inserisci(QStringLiteral("INSERT INTO RettificaMov (R_Id_Rettifica, R_Id_Prodotto, R_GiacenzaAttuale, R_NuovaGiacenza) "
                             "VALUES (?, ?, 6, 5.25)"),
              {c.rettifica, c.e.burro});
    return c;
}

// The menu picker of the quote window, opened by Space on its button: the
// manual's menu chosen in its tree, confirmed with Enter. The frame is the
// active window again once the picker has closed.
void ScegliMenuDaTastiera(QWidget* preventivo)
{
    bool scelto = false;
    const auto guardia = supporto::NelDialogo(
        preventivo, [preventivo]() -> QDialog* { return preventivo->findChild<quotes::SelMenu*>(); },
        [&scelto](QDialog* dialogo) {
            auto* d = static_cast<quotes::SelMenu*>(dialogo);
            widgets::KeyedTree* albero = d->TreeView1();
            for (const widgets::TreeNode& n : albero->Nodes())
                if (!scelto && n.Text().contains(QLatin1String("Pranzo di nozze Bianchi"))) {
                    albero->setFocus(Qt::TabFocusReason);
                    albero->setSelectedItem(n);
                    emit albero->NodeClick(n);
                    scelto = true;
                }
            if (scelto && d->cmdConferma()->isEnabled()) {
                QApplication::setActiveWindow(d);
                if (QTest::qWaitForWindowActive(d)) {
                    d->cmdConferma()->setFocus(Qt::TabFocusReason);
                    if (QApplication::focusWidget() == d->cmdConferma())
                        Tasto(Qt::Key_Return);
                }
            }
        });
    QAbstractButton* menu = Pulsante(preventivo, "cmdMenu");
    QVERIFY(menu);
    menu->setFocus(Qt::TabFocusReason);
    Tasto(Qt::Key_Space);
    QVERIFY2(scelto, "the picker did not offer the menu");
    QApplication::setActiveWindow(preventivo->window());
    QVERIFY(QTest::qWaitForWindowActive(preventivo->window()));
    if (!preventivo->isAncestorOf(QApplication::focusWidget()))
        menu->setFocus(Qt::OtherFocusReason);
}

// A new record started from the root of the window's tree, as a click on
// it starts one.
void NuovoDallaRadice(QWidget* w)
{
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    QVERIFY(albero && albero->topLevelItemCount() > 0);
    QTreeWidgetItem* radice = albero->topLevelItem(0);
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(radice).center());
    QVERIFY(supporto::FinitoDaSe(w));
}

// A window of the table: its menu entry, how the record is opened, and the
// rows that hold it.
struct Caso {
    const char* nome;
    const char* voce;
    std::function<void(QWidget*, const Cucina&)> apri;
    std::function<QString(const Cucina&)> righe;
    const char* dettaglio = "";
};

QString Sql(const char* sql, qint64 id) { return QString::fromLatin1(sql).arg(id); }

const QList<Caso>& Casi()
{
    static const QList<Caso> casi = {
        {"base recipe", "Menu_06_02",
         [](QWidget* w, const Cucina&) { supporto::ApriDalAlbero(w, QStringLiteral("Crema pasticcera")); },
         [](const Cucina& c) { return Sql("SELECT * FROM Ricette WHERE Id_Ricetta = %1", c.base); }},
        {"served recipe", "Menu_06_02",
         [](QWidget* w, const Cucina&) { supporto::ApriDalAlbero(w, QStringLiteral("Pasta frolla")); },
         [](const Cucina& c) { return Sql("SELECT * FROM Ricette WHERE Id_Ricetta = %1", c.e.frolla); }},
        {"new quote", "Menu_02_01",
         [](QWidget* w, const Cucina&) { NuovoDallaRadice(w); },
         [](const Cucina&) { return QStringLiteral("SELECT * FROM Preventivi ORDER BY Id_Preventivo"); }},
        {"new quote, menu picked", "Menu_02_01",
         [](QWidget* w, const Cucina&) {
             NuovoDallaRadice(w);
             ScegliMenuDaTastiera(w);
             QVERIFY(!w->findChild<QLabel*>(QStringLiteral("lblPnl_1"))->text().isEmpty());
         },
         [](const Cucina&) { return QStringLiteral("SELECT * FROM Preventivi ORDER BY Id_Preventivo"); }},
        {"stored quote", "Menu_02_01",
         [](QWidget* w, const Cucina&) { supporto::ApriDalAlbero(w, QStringLiteral("Matrimonio Bianchi")); },
         [](const Cucina& c) { return Sql("SELECT * FROM Preventivi WHERE Id_Preventivo = %1", c.e.preventivo); }},
        {"menu", "Menu_06_03",
         [](QWidget* w, const Cucina&) { supporto::ApriDalAlbero(w, QStringLiteral("Pranzo di nozze Bianchi")); },
         [](const Cucina& c) {
             return Sql("SELECT Menu.*, Menu_Ricette.* FROM Menu LEFT JOIN Menu_Ricette "
                        "ON Menu.Id_Menu = Menu_Ricette.Id_Menu WHERE Menu.Id_Menu = %1", c.e.menu);
         },
         "frBanc,frCarte"},
        {"cost analysis", "Menu_02_03",
         [](QWidget* w, const Cucina&) {
             auto* a = qobject_cast<analysis::AnalisiCosti*>(w);
             QVERIFY(a && a->CmbListaAnalisi()->count() > 0);
             a->CmbListaAnalisi()->setFocus(Qt::TabFocusReason);
             a->CmbListaAnalisi()->setCurrentIndex(0);
             QVERIFY(supporto::Assestato(w));
         },
         [](const Cucina& c) { return Sql("SELECT * FROM AnalisiCosti WHERE Progr = %1 ORDER BY Riga, Colonna", c.analisi); }},
        {"product", "Menu_06_01",
         [](QWidget* w, const Cucina&) { supporto::ApriDalAlbero(w, QStringLiteral("Burro")); },
         [](const Cucina& c) {
             return Sql("SELECT * FROM Prodotti LEFT JOIN Prodotti_Ext ON Prodotti.Id_Prodotto = "
                        "Prodotti_Ext.ext_Id_Prodotto WHERE Prodotti.Id_Prodotto = %1", c.e.burro);
         }},
        {"product priced by hand", "Menu_06_01",
         [](QWidget* w, const Cucina&) { supporto::ApriDalAlbero(w, QStringLiteral("Vino rosso della casa")); },
         [](const Cucina& c) {
             return Sql("SELECT * FROM Prodotti LEFT JOIN Prodotti_Ext ON Prodotti.Id_Prodotto = "
                        "Prodotti_Ext.ext_Id_Prodotto WHERE Prodotti.Id_Prodotto = %1", c.vino);
         }},
        {"stock document, a line opened", "Menu_09_02",
         [](QWidget* w, const Cucina& c) {
             auto* d = qobject_cast<Carico*>(w);
             QVERIFY(d && d->ApriCaricoScarico(qint32(c.e.carico)));
             auto* righe = w->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
             QVERIFY(righe && righe->topLevelItemCount() > 0);
             QTreeWidgetItem* burro = righe->topLevelItem(0);
             righe->scrollToItem(burro);
             QTest::mouseClick(righe->viewport(), Qt::LeftButton, {}, righe->visualItemRect(burro).center());
             QVERIFY(!w->findChild<QLineEdit*>(QStringLiteral("txt1_13"))->text().isEmpty());
         },
         [](const Cucina& c) {
             return Sql("SELECT * FROM Carico LEFT JOIN Movimenti ON Carico.Id_Carico = Movimenti.M_Id_Carico "
                        "WHERE Carico.Id_Carico = %1 ORDER BY Movimenti.M_Id_Prodotto", c.e.carico);
         }},
        {"stock document", "Menu_09_02",
         [](QWidget* w, const Cucina& c) {
             auto* d = qobject_cast<Carico*>(w);
             QVERIFY(d && d->ApriCaricoScarico(qint32(c.e.carico)));
         },
         [](const Cucina& c) {
             return Sql("SELECT * FROM Carico LEFT JOIN Movimenti ON Carico.Id_Carico = Movimenti.M_Id_Carico "
                        "WHERE Carico.Id_Carico = %1 ORDER BY Movimenti.M_Id_Prodotto", c.e.carico);
         }},
        {"adjustment", "Menu_09_03",
         [](QWidget* w, const Cucina& c) {
             auto* r = qobject_cast<Rettifiche*>(w);
             QVERIFY(r && r->ApriRettifiche(qint32(c.rettifica)));
         },
         [](const Cucina& c) {
             return Sql("SELECT * FROM Rettifica LEFT JOIN RettificaMov ON Rettifica.Id_Rettifica = "
                        "RettificaMov.R_Id_Rettifica WHERE Rettifica.Id_Rettifica = %1", c.rettifica);
         }},
    };
    return casi;
}

} // namespace

class TestTabSenzaDigitare : public QObject {
    Q_OBJECT
private slots:
    void nessunaCifraCambia_data();
    void nessunaCifraCambia();
    void procedureGuidate_data();
    void procedureGuidate();
    void digitareRicalcolaLaRicetta_data();
    void digitareRicalcolaLaRicetta();
    void tastoLasciatoDopoTab();
    void digitareRicalcolaIlPreventivo_data();
    void digitareRicalcolaIlPreventivo();
    void numeroMalformatoRifiutato_data();
    void numeroMalformatoRifiutato();
    void numeroMalformatoNelPreventivo_data();
    void numeroMalformatoNelPreventivo();
};

void TestTabSenzaDigitare::nessunaCifraCambia_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("fisso");   // the weight kept fixed in the recipe's header
    for (int i = 0; i < Casi().size(); ++i)
        for (const char* fisso : {"0", "1"}) {
            if (QByteArray(Casi()[i].voce) != "Menu_06_02" && QByteArray(fisso) == "1")
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1, Fisso=%2").arg(QLatin1String(Casi()[i].nome), QLatin1String(fisso))))
                << i << fisso;
        }
}

// The window opened from its menu entry, the record opened, then walked:
// what it shows, its Applica and the stored rows after the move that saves.
void TestTabSenzaDigitare::nessunaCifraCambia()
{
    QFETCH(int, caso);
    QFETCH(QString, fisso);
    const Caso& k = Casi()[caso];
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Fisso=") + fisso});
    const Cucina cucina = Prepara();
    QMdiSubWindow* sw = c.comando(QString::fromLatin1(k.voce));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    k.apri(w, cucina);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(supporto::FinitoDaSe(w));
    QAbstractButton* applica = Pulsante(w, "cmdApplica");
    QVERIFY(applica);
    const bool applicaPrima = applica->isEnabled();
    const QMap<QString, QString> schermo = Figure(w);
    const QStringList archivio = Righe(k.righe(cucina));
    QVERIFY(!archivio.isEmpty() || k.nome == QByteArray("new quote") || k.nome == QByteArray("new quote, menu picked"));
    c.amb.boxes.clear();

    if (!w->isAncestorOf(QApplication::focusWidget()))
        w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    CamminaPagine(w);
    if (QTest::currentTestFailed())
        return;

    const QStringList cambiate = Differenze(schermo, Figure(w), QLatin1String(k.dettaglio));
    QVERIFY2(cambiate.isEmpty(), qPrintable(QStringLiteral("changed on screen:\n") + cambiate.join(QLatin1Char('\n'))));
    QCOMPARE(applica->isEnabled(), applicaPrima);
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));

    // A record holding the cook's own edits before the walk (a new quote
    // with its menu picked) is rightly stored by the move that saves: the
    // screen and Applica above are what the walk must leave.
    if (applicaPrima)
        return;
    // The move that saves pending edits: Down in the tree, or Applica where
    // the window has no tree.
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    if (albero && albero->isVisible()) {
        albero->setFocus(Qt::TabFocusReason);
        Tasto(Qt::Key_Down);
    } else if (applica->isEnabled()) {
        QTest::mouseClick(applica, Qt::LeftButton);
    }
    QVERIFY(supporto::FinitoDaSe(w));
    const QStringList salvate = Differenze(archivio, Righe(k.righe(cucina)));
    QVERIFY2(salvate.isEmpty(), qPrintable(QStringLiteral("changed in the archive:\n") + salvate.join(QLatin1Char('\n'))));
}

void TestTabSenzaDigitare::procedureGuidate_data()
{
    supporto::ProcedureGuidate();
}

// The wizards, started with Nuovo from their window: the first page filled
// in with the keys, then walked with Tab and Shift+Tab, shows what it showed.
void TestTabSenzaDigitare::procedureGuidate()
{
    QFETCH(QString, voce);
    QFETCH(QString, chiave);
    QFETCH(QString, dialogo);
    Cornice c({QStringLiteral("[PREFERENZE]"), chiave + QStringLiteral("=1")});
    Prepara();
    QVERIFY(c.comando(voce));
    bool visto = false;
    QStringList cambiate;
    const auto guardia = supporto::NelDialogo(c.m.get(), dialogo, [&](QDialog* d) {
        visto = true;
        auto* nome = d->findChild<QLineEdit*>(QStringLiteral("txtDescr"));
        if (nome && nome->isVisible()) {
            nome->setFocus(Qt::TabFocusReason);
            Digita(QStringLiteral("Torta"));
        }
        const QMap<QString, QString> prima = Figure(d);
        Cammina(d);
        cambiate = Differenze(prima, Figure(d));
    });
    c.amb.risposte = {6};
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")) || visto);
    QVERIFY2(visto, "the wizard did not open");
    QVERIFY2(cambiate.isEmpty(), qPrintable(cambiate.join(QLatin1Char('\n'))));
}

namespace {

// The number a box or label shows, read with a decimal comma.
double Numero(const QString& testo)
{
    QString t = testo.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : qQNaN();
}

QLineEdit* Casella(QWidget* w, int i) { return w->findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i)); }
QLabel* Etichetta(QWidget* w, int i) { return w->findChild<QLabel*>(QStringLiteral("lblPnl_%1").arg(i)); }

// A box clicked, its text replaced by what the cook types.
void Scrivi(QLineEdit* e, const QString& testo)
{
    QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
    QCOMPARE(QApplication::focusWidget(), e);
    QTest::keyClick(e, Qt::Key_End);
    for (qsizetype n = e->text().size(); n > 0; --n)
        QTest::keyClick(e, Qt::Key_Backspace);
    Digita(testo);
}

// The recipe window with the shortcrust opened through its tree.
QWidget* Frolla(Cornice& c)
{
    Prepara();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    if (!sw)
        return nullptr;
    supporto::ApriDalAlbero(sw->widget(), QStringLiteral("Pasta frolla"));
    return sw->widget();
}

} // namespace

void TestTabSenzaDigitare::digitareRicalcolaLaRicetta_data()
{
    QTest::addColumn<QString>("fisso");
    QTest::addColumn<int>("casella");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("compagna");
    // the partner's figure: a whole number as written, or a factor of the
    // cost label named (7 a kilogram, 12 a portion) where the calculation
    // writes its own rounded price
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<int>("costo");
    QTest::addColumn<double>("fattore");
    // 10 portions, a final weight of 1000 g
    QTest::newRow("portion weight, Fisso=0: final weight") << "0" << 6 << "250" << 9 << "2500" << -1 << 0.0;
    QTest::newRow("final weight, Fisso=0: portion weight") << "0" << 9 << "1000" << 6 << "100" << -1 << 0.0;
    QTest::newRow("portions, Fisso=1: portion weight") << "1" << 4 << "3" << 6 << "333" << -1 << 0.0;
    QTest::newRow("portion weight, Fisso=1: portions") << "1" << 6 << "300" << 4 << "3" << -1 << 0.0;
    QTest::newRow("portions, Fisso=0, no portion weight: final weight stays") << "0" << 4 << "4" << 9 << "1000" << -1
                                                                              << 0.0;
    QTest::newRow("markup: price a kilogram") << "0" << 12 << "50" << 13 << "" << 7 << 1.5;
    QTest::newRow("food cost: price a portion") << "0" << 14 << "25" << 16 << "" << 12 << 4.0;
    QTest::newRow("price a portion: food cost") << "0" << 16 << "10" << 14 << "" << 12 << 10.0;
}

// Typing in a header box still recomputes its partner as it always did.
void TestTabSenzaDigitare::digitareRicalcolaLaRicetta()
{
    QFETCH(QString, fisso);
    QFETCH(int, casella);
    QFETCH(QString, testo);
    QFETCH(int, compagna);
    QFETCH(QString, atteso);
    QFETCH(int, costo);
    QFETCH(double, fattore);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Fisso=") + fisso});
    QWidget* w = Frolla(c);
    QVERIFY(w);
    QCOMPARE(Casella(w, 4)->text(), QStringLiteral("10"));
    Scrivi(Casella(w, casella), testo);
    QCOMPARE(Casella(w, casella)->text(), testo);
    if (costo < 0) {
        QCOMPARE(Casella(w, compagna)->text(), atteso);
    } else {
        const double cp = Numero(Etichetta(w, costo)->text());
        QVERIFY2(cp > 0, qPrintable(Etichetta(w, costo)->text()));
        // a price from a share of the cost, or a share from a price
        const double voluto = compagna == 14 ? cp * 100 / fattore : cp * fattore;
        const double scritto = Numero(Casella(w, compagna)->text());
        QVERIFY2(qAbs(scritto - voluto) <= 0.02 * qMax(1.0, voluto / 100),
                 qPrintable(QStringLiteral("%1 for %2").arg(Casella(w, compagna)->text()).arg(voluto)));
    }
    QVERIFY(Pulsante(w, "cmdApplica")->isEnabled());
}

// A digit let go only after Tab was pressed: its box still recomputes its
// partner when it is left, and the box the release lands in recomputes
// nothing.
void TestTabSenzaDigitare::tastoLasciatoDopoTab()
{
    Cornice c;
    QWidget* w = Frolla(c);
    QVERIFY(w);
    QLineEdit* doruVaze = Casella(w, 14);
    Scrivi(doruVaze, QStringLiteral("2"));
    QTest::keyPress(doruVaze, Qt::Key_5, Qt::NoModifier);
    QTest::keyPress(doruVaze, Qt::Key_Tab);
    QWidget* dopo = QApplication::focusWidget();
    QVERIFY(dopo != doruVaze);
    const QMap<QString, QString> primaDelRilascio = Figure(w);
    QTest::keyRelease(dopo, Qt::Key_5, Qt::NoModifier);
    QTest::keyRelease(dopo, Qt::Key_Tab);
    QCOMPARE(doruVaze->text(), QStringLiteral("25"));
    const double cp = Numero(Etichetta(w, 12)->text());
    QVERIFY(cp > 0);
    QVERIFY2(qAbs(Numero(Casella(w, 16)->text()) - cp * 4) <= 0.02, qPrintable(Casella(w, 16)->text()));
    QCOMPARE(Differenze(primaDelRilascio, Figure(w)), QStringList());
}

void TestTabSenzaDigitare::digitareRicalcolaIlPreventivo_data()
{
    QTest::addColumn<int>("casella");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("compagna");
    QTest::addColumn<QString>("lingua");
    for (const char* lingua : supporto::kLingue) {
        QTest::newRow(qPrintable(QStringLiteral("food cost: final price, %1").arg(QLatin1String(lingua))))
            << 3 << "25" << 8 << lingua;
        QTest::newRow(qPrintable(QStringLiteral("final price: food cost, %1").arg(QLatin1String(lingua))))
            << 8 << "50" << 3 << lingua;
    }
}

// A new quote of the manual's menu: the menu picked with the keys leaves
// its prices computed, and typing the food cost or the final price
// recomputes the other.
void TestTabSenzaDigitare::digitareRicalcolaIlPreventivo()
{
    QFETCH(int, casella);
    QFETCH(QString, testo);
    QFETCH(int, compagna);
    QFETCH(QString, lingua);
    Cornice c;
    Prepara();
    const LinguaDiProva inLingua(lingua);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    NuovoDallaRadice(w);
    ScegliMenuDaTastiera(w);
    if (QTest::currentTestFailed())
        return;
    const double costo = Numero(Etichetta(w, 1)->text());
    QVERIFY2(costo > 0, qPrintable(Etichetta(w, 1)->text()));
    // the food cost kept, the prices from it
    QCOMPARE(Numero(Casella(w, 3)->text()), 30.0);
    QVERIFY2(Numero(Etichetta(w, 13)->text()) > costo, qPrintable(Etichetta(w, 13)->text()));
    QVERIFY2(Numero(Etichetta(w, 3)->text()) > costo, qPrintable(Etichetta(w, 3)->text()));

    // the VAT rate its leading digits, none for an empty box
    const double iva = Casella(w, 2)->text().trimmed().isEmpty() ? 0 : Numero(Casella(w, 2)->text());
    Scrivi(Casella(w, casella), testo);
    const double conIva = costo / 100 * iva + costo;
    const double voluto = casella == 3 ? conIva * (100 / 25.0) : conIva * 100 / 50.0;
    QVERIFY2(qAbs(Numero(Casella(w, compagna)->text()) - voluto) <= 0.011,
             qPrintable(QStringLiteral("%1 for %2").arg(Casella(w, compagna)->text()).arg(voluto)));
}

void TestTabSenzaDigitare::numeroMalformatoRifiutato_data()
{
    QTest::addColumn<int>("casella");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("messaggio");
    QTest::addColumn<QString>("lingua");
    const struct {
        int casella;
        const char* testo;
        int messaggio;
    } casi[] = {
        {6, ",", 957},  {12, ",", 957},   {13, ",", 957}, {14, ",", 957},  {16, ",", 957},
        {15, ",", 957}, {7, "-", 957},   {8, "-,", 957},    {10, "99999", 964}, {2, "40000", 964},
    };
    for (const char* lingua : supporto::kLingue)
        for (const auto& k : casi)
            QTest::newRow(qPrintable(QStringLiteral("txt1_%1 \"%2\", %3").arg(k.casella).arg(QLatin1String(k.testo), QLatin1String(lingua))))
                << k.casella << k.testo << k.messaggio << lingua;
}

// A header box holding what its column cannot take: Applica refuses it by
// the caption beside it, the box shown with the focus in it and the text
// kept, nothing written; the same box then emptied saves.
void TestTabSenzaDigitare::numeroMalformatoRifiutato()
{
    QFETCH(int, casella);
    QFETCH(QString, testo);
    QFETCH(int, messaggio);
    QFETCH(QString, lingua);
    Cornice c;
    QWidget* w = Frolla(c);
    QVERIFY(w);
    const LinguaDiProva inLingua(lingua);
    const qint64 frolla = Righe(QStringLiteral("SELECT Id_Ricetta FROM Ricette WHERE Descrizione = 'Pasta frolla'"))
                              .value(0).section(QLatin1Char('='), 1).toLongLong();
    const QString sql = QStringLiteral("SELECT * FROM Ricette WHERE Id_Ricetta = %1").arg(frolla);
    const QStringList archivio = Righe(sql);
    QLineEdit* box = Casella(w, casella);
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    QVERIFY(schede);
    if (!box->isVisible()) {
        supporto::ScegliScheda(schede, 6);
        QVERIFY(box->isVisible());
    }
    const int pagina = schede->currentIndex();
    Scrivi(box, testo);
    QCOMPARE(box->text(), testo);
    // the caption beside the box, as the card shows it
    const QHash<int, const char*> didascalie = {{2, "pnl1_2"}, {10, "pnl1_2"}, {7, "pnl1_21"}, {8, "pnl1_22"},
                                                {6, "pnl1_37"}, {12, "pnl1_28"}, {13, "pnl1_29"}, {14, "pnl1_38"},
                                                {15, "pnl1_39"}, {16, "pnl1_17"}};
    QString nome = w->findChild<QLabel*>(QLatin1String(didascalie.value(casella)))->text().trimmed();
    while (nome.endsWith(QLatin1Char(':')))
        nome = nome.chopped(1).trimmed();
    QVERIFY(!nome.isEmpty());
    // away from the box first, to another page, as a cook goes to Applica
    if (pagina != 0)
        supporto::ScegliScheda(schede, 0);
    c.amb.azzera();
    QAbstractButton* applica = Pulsante(w, "cmdApplica");
    QVERIFY(applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    QCOMPARE(c.amb.boxes.size(), 1);
    const QString atteso = messaggio == 957 ? TestoMessaggio(957).arg(nome)
                                            : TestoMessaggio(964).arg(nome, QStringLiteral("0"), QStringLiteral("32.767"));
    QVERIFY(!TestoMessaggio(messaggio).startsWith(QLatin1Char('(')));
    QCOMPARE(c.amb.boxes.first().testo, atteso);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), testo);
    QVERIFY(applica->isEnabled());
    QCOMPARE(Righe(sql), archivio);

    // emptied, it saves: a blank box stores Null
    Scrivi(box, QString());
    c.amb.azzera();
    QTest::mouseClick(applica, Qt::LeftButton);
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QVERIFY(!applica->isEnabled());
    const QString colonna = QString::fromLatin1(ricetta::ColonneTxt1[size_t(casella)]);
    QVERIFY2(Righe(sql).value(0).contains(colonna + QStringLiteral("=Null")), qPrintable(Righe(sql).value(0)));
}

void TestTabSenzaDigitare::numeroMalformatoNelPreventivo_data()
{
    QTest::addColumn<int>("casella");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("lingua");
    QTest::newRow("food cost") << 3 << "pnl1_3" << "Italiano";
    QTest::newRow("fixed costs") << 4 << "pnl1_4" << "Italiano";
    QTest::newRow("final price") << 8 << "pnl1_6" << "Italiano";
    QTest::newRow("final price, English") << 8 << "pnl1_6" << "English";
}

// A stored quote whose figure box holds a lone comma: Applica refuses it by
// its caption, the focus in the box, the stored quote unchanged.
void TestTabSenzaDigitare::numeroMalformatoNelPreventivo()
{
    QFETCH(int, casella);
    QFETCH(QString, didascalia);
    QFETCH(QString, lingua);
    Cornice c;
    const Cucina cucina = Prepara();
    const LinguaDiProva inLingua(lingua);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, QStringLiteral("Matrimonio Bianchi"));
    const QString sql = Sql("SELECT * FROM Preventivi WHERE Id_Preventivo = %1", cucina.e.preventivo);
    const QStringList archivio = Righe(sql);
    QLineEdit* box = Casella(w, casella);
    Scrivi(box, QStringLiteral(","));
    QCOMPARE(box->text(), QStringLiteral(","));
    c.amb.azzera();
    QAbstractButton* applica = Pulsante(w, "cmdApplica");
    QVERIFY(applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    QCOMPARE(c.amb.boxes.size(), 1);
    auto* l = w->findChild<QLabel*>(didascalia);
    QVERIFY(l);
    // named by its caption (with its unit where two boxes share one)
    const CasellaNumero* numero = CasellaNumero::di(box);
    QVERIFY(numero);
    QVERIFY2(numero->nome().startsWith(l->text().trimmed()), qPrintable(numero->nome()));
    QCOMPARE(c.amb.boxes.first().testo, TestoMessaggio(957).arg(numero->nome()));
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), QStringLiteral(","));
    QVERIFY(applica->isEnabled());
    QCOMPARE(Righe(sql), archivio);
}

QTEST_MAIN(TestTabSenzaDigitare)
#include "tst_tabsenzadigitare.moc"
