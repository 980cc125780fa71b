// The working windows as a new user opens them from the main window of the
// program at its first size: each one, with no stored placement, shows its
// controls whole inside the frame; and a switch of language reaches every
// text each window shows (captions, tree roots, filter entries, headings),
// and back; one opened while the program speaks English shows English from
// the start. The same for the dialogs the menus open, for the menu window's
// status texts and for the toolbar, switched through the configuration
// dialog. A preview hands the activity back to the window it was printed
// from when it closes; the mouse wheel over a drop-down list scrolls the
// page unless the list has the focus.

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
#include "shell/BarraStrumenti.h"
#include "shell/Comandi.h"
#include "settings/Configurazione.h"
#include "support/Mouse.h"
#include "warehouse/SelCarico.h"
#include "printing/ControlloReport.h"
#include "printing/StampaReport.h"
#include "shell/Avvio.h"
#include "shell/Informazioni.h"
#include "support/CambioLingua.h"
#include "support/Cornice.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTest>

namespace {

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

// The item that opens a window (none for a window another one opens by
// name), and a list of the window whose every entry is a caption (not the
// archive's rows), if any.
struct Voce {
    const char* voce;
    const char* finestra;
    const char* lista = nullptr;
};

const Voce kFinestre[] = {
    {"Menu_06_01", "Prodotti"},   {"Menu_06_02", "Ricette"},  {"Menu_06_03", "Menu"},
    {"Menu_02_01", "Preventivi"}, {"Menu_09_01", "Fornitori"}, {"Menu_09_05", "Tabelle", "Combo1"},
    {"Menu_09_02", "Carico"},     {"Menu_09_03", "Rettifiche"}, {"Menu_01_15", "Rubrica"},
    {"Menu_07_04", "Ricerca"},    {"Menu_02_02", "SpesaMenu"},  {nullptr, "ScaricoMenu"},
    {"Menu_02_03", "AnalisiCosti"},
};

// Every entry of such a list.
QStringList VociLista(QWidget* w, const char* lista)
{
    QStringList t;
    if (!lista)
        return t;
    if (auto* c = w->findChild<widgets::CodedCombo*>(QLatin1String(lista))) {
        for (int i = 0; i < c->ListCount(); ++i)
            t << pulito(widgets::itemDisplay(c->List(i)));
    } else if (auto* c = w->findChild<QComboBox*>(QLatin1String(lista))) {
        for (int i = 0; i < c->count(); ++i)
            t << pulito(c->itemText(i));
    }
    return t;
}

// The dialogs the menus open, with what fills their code-written texts: the
// first entry chosen in each list with an "all" entry (which fills the next
// list), or the receipts chosen (the order list and the tree).
struct Dialogo {
    const char* nome;
    QDialog* (*crea)();
    void (*prepara)(QDialog*);
    const char* lista;    // a list whose every entry is a caption, or none
};

void SceltaTutti(QDialog* d)
{
    for (const char* nome : {"cboTipo", "cboStipo"})
        if (auto* c = d->findChild<widgets::CodedCombo*>(QLatin1String(nome)); c && c->ListCount() > 0)
            c->setListIndex(0);
}

QDialog* Registrato(const char* nome)
{
    const auto crea = shell::Registro::istanza().dialogo(QString::fromLatin1(nome));
    return crea ? crea() : nullptr;
}

const Dialogo kDialoghi[] = {
    {"AggiornaPrezzo", [] { return Registrato("AggiornaPrezzo"); }, SceltaTutti, nullptr},
    {"AggiornaGiacenze", [] { return Registrato("AggiornaGiacenze"); }, SceltaTutti, nullptr},
    {"AzzeramentoGiacenzaMov", [] { return Registrato("AzzeramentoGiacenzaMov"); }, SceltaTutti, nullptr},
    {"SelCarico", []() -> QDialog* { return new SelCarico; },
     [](QDialog* d) { d->findChild<QRadioButton*>(QStringLiteral("Option1_0"))->click(); }, "Combo1"},
};

// The program opened on its archive in Italian, the subsystems registered.
void Avvia(Ambiente& amb)
{
    RegistraSottosistemi();   // after the fixture, which empties the registries
    amb.scriviIni();
    LeggiConfigurazione();
    ApriArchivio();
    CambiaLingua(QStringLiteral("Italiano"));
}

// The frame at its first size, and a window opened in it by its menu entry
// (or by name when the entry is empty), active.
void ApriNellaCornice(Main& m, const QString& voce, const QString& finestra, QMdiSubWindow*& sw)
{
    // The toolbar's pictures, as the program's start gives them.
    m.ImpostaImmaginiToolbar();
    m.resize(1024, 720);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    if (voce.isEmpty()) {
        QVERIFY(m.ApriFinestra(finestra));
    } else {
        QAction* a = m.Voce(voce);
        QVERIFY(a && a->isEnabled());
        a->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(m.AreaMdi()->activeSubWindow() && m.AreaMdi()->activeSubWindow()->widget()->objectName() == finestra, supporto::Attesa());
    QVERIFY(supporto::Assestato(&m));
    sw = m.AreaMdi()->activeSubWindow();
    QVERIFY(sw);
    QCOMPARE(sw->widget()->objectName(), finestra);
}

// The frame's windows closed without the save questions.
void ChiudiTutte(Main& m)
{
    G().UscitaInCorso = true;
    m.AreaMdi()->closeAllSubWindows();
    G().UscitaInCorso = false;
}

// One row a window of the table (those named in `solo`, where given): its
// menu entry, its name and its list of captions.
void RigheFinestre(const QStringList& solo = {})
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("lista");
    for (const Voce& v : kFinestre)
        if (solo.isEmpty() || solo.contains(QLatin1String(v.finestra)))
            QTest::newRow(v.finestra) << (v.voce ? QString::fromLatin1(v.voce) : QString())
                                      << QString::fromLatin1(v.finestra) << QString::fromLatin1(v.lista);
}

// The texts among `testi` that are Italian words of the captions.
QStringList Italiani(const QStringList& testi, const QSet<QString>& italiani)
{
    QStringList r;
    for (const QString& t : testi)
        if (italiani.contains(t))
            r << t;
    return r;
}

// The status panels, recorded.
class StatoRegistrato : public InterfacciaStato {
public:
    void ImpostaMessaggi(const QString& testo) override { messaggi = testo; }
    void ImpostaStato(const QString& testo) override { stato = testo; }
    void AttivaTimerStato(bool) override {}
    void AttivaTimerOrologio(bool) override {}
    QString stato, messaggi;
};

} // namespace

class TestFinestreProgramma : public QObject {
    Q_OBJECT
private slots:
    void primaDimensione();
    void finestre_data();
    void finestre();
    void aperteInInglese_data();
    void aperteInInglese();
    void dialoghi_data();
    void dialoghi();
    void statoListaMenu_data();
    void statoListaMenu();
    void nomiAnteprime_data();
    void nomiAnteprime();
    void barraNellaLingua();
    void ritornoDallAnteprima_data();
    void ritornoDallAnteprima();
    void rotellaSulleListe_data();
    void rotellaSulleListe();
    void costoListaSpesa();
    void informazioni();
    void appuntiVuoti();
    void statoSottoIlWizard();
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
    RigheFinestre();
}

void TestFinestreProgramma::finestre()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    QFETCH(QString, lista);
    Ambiente amb;
    Avvia(amb);
    const QSet<QString> italiani = TestiItaliani();
    QVERIFY(italiani.contains(QStringLiteral("Nuovo Prodotto")));

    Main m;
    QMdiSubWindow* sw = nullptr;
    ApriNellaCornice(m, voce, finestra, sw);
    if (QTest::currentTestFailed())
        return;
    QWidget* w = sw->widget();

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

    const QByteArray nomeLista = lista.toLatin1();
    const auto testi = [&] {
        return TestiVisibili(w) + VociLista(w, lista.isEmpty() ? nullptr : nomeLista.constData());
    };

    // Italian first: the scan finds the designed texts (it can see them).
    const QStringList primaItaliano = testi();
    bool qualcunoItaliano = false;
    for (const QString& t : primaItaliano)
        qualcunoItaliano = qualcunoItaliano || italiani.contains(t);
    QVERIFY2(qualcunoItaliano, qPrintable(finestra));

    CambiaLingua(QStringLiteral("English"));
    const QStringList rimasti = Italiani(testi(), italiani);
    QVERIFY2(rimasti.isEmpty(), qPrintable(finestra + QStringLiteral(": ") + rimasti.join(QStringLiteral(" | "))));

    // And back: what was Italian reads Italian again.
    CambiaLingua(QStringLiteral("Italiano"));
    const QStringList dopo = testi();
    for (const QString& t : primaItaliano)
        if (italiani.contains(t))
            QVERIFY2(dopo.contains(t), qPrintable(finestra + QStringLiteral(": ") + t));

    ChiudiTutte(m);
}

void TestFinestreProgramma::aperteInInglese_data()
{
    // The windows that write texts of their own while they load.
    RigheFinestre({"Prodotti", "Fornitori", "Tabelle", "Rubrica", "Ricerca", "SpesaMenu", "ScaricoMenu", "AnalisiCosti"});
}

// A window opened while the program speaks English shows no Italian text
// (the texts its code writes after loading too).
void TestFinestreProgramma::aperteInInglese()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    QFETCH(QString, lista);
    Ambiente amb;
    Avvia(amb);
    const QSet<QString> italiani = TestiItaliani();
    const LinguaDiProva inLingua(QStringLiteral("English"));
    Main m;
    QMdiSubWindow* sw = nullptr;
    ApriNellaCornice(m, voce, finestra, sw);
    if (QTest::currentTestFailed())
        return;
    QWidget* w = sw->widget();
    const QByteArray nomeLista = lista.toLatin1();
    QStringList rimasti = Italiani(TestiVisibili(w) + VociLista(w, lista.isEmpty() ? nullptr : nomeLista.constData()),
                                   italiani);
    // The lists' headings, shown or on a page not chosen yet.
    for (widgets::KeyedList* l : w->findChildren<widgets::KeyedList*>())
        for (int c = 1; c <= l->ColumnCount(); ++c)
            if (italiani.contains(pulito(l->ColumnText(c))))
                rimasti << l->objectName() + QLatin1Char('/') + l->ColumnText(c);
    QVERIFY2(rimasti.isEmpty(), qPrintable(finestra + QStringLiteral(": ") + rimasti.join(QStringLiteral(" | "))));

    ChiudiTutte(m);
}

void TestFinestreProgramma::dialoghi_data()
{
    QTest::addColumn<int>("indice");
    for (int i = 0; i < int(std::size(kDialoghi)); ++i)
        QTest::newRow(kDialoghi[i].nome) << i;
}

// A dialog's code-written texts (the "all" entries, the order list, the
// tree root) follow a switch of language, and back.
void TestFinestreProgramma::dialoghi()
{
    QFETCH(int, indice);
    const Dialogo& voce = kDialoghi[indice];
    Ambiente amb;
    Avvia(amb);
    const QSet<QString> italiani = TestiItaliani();
    std::unique_ptr<QDialog> d(voce.crea());
    QVERIFY(d);
    QCOMPARE(d->objectName(), QString::fromLatin1(voce.nome));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    voce.prepara(d.get());
    const auto testi = [&] {
        QStringList t = TestiVisibili(d.get());
        if (voce.lista)
            t << VociLista(d.get(), voce.lista);
        return t;
    };
    const auto codice = [&](const QStringList& t) { return Italiani(t, italiani); };

    const QStringList primaItaliano = codice(testi());
    QVERIFY2(!primaItaliano.isEmpty(), voce.nome);
    CambiaLingua(QStringLiteral("English"));
    const QStringList rimasti = codice(testi());
    QVERIFY2(rimasti.isEmpty(), qPrintable(QString::fromLatin1(voce.nome) + QStringLiteral(": ")
                                           + rimasti.join(QStringLiteral(" | "))));
    CambiaLingua(QStringLiteral("Italiano"));
    QCOMPARE(codice(testi()), primaItaliano);

    // Opened while the program speaks English, it is English from the start.
    CambiaLingua(QStringLiteral("English"));
    d.reset(voce.crea());
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    voce.prepara(d.get());
    const QStringList inInglese = codice(testi());
    CambiaLingua(QStringLiteral("Italiano"));
    QVERIFY2(inInglese.isEmpty(), qPrintable(QString::fromLatin1(voce.nome) + QStringLiteral(" opened in English: ")
                                             + inInglese.join(QStringLiteral(" | "))));
}

void TestFinestreProgramma::statoListaMenu_data()
{
    QTest::addColumn<QString>("entita");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("italiano");
    QTest::addColumn<QString>("inglese");
    const QString unProdotto = QStringLiteral(
        "SELECT 7 AS Id_Prodotto, 'Olio' AS Descrizione, 10 AS Prezzo, 0 AS PrezzoIntero, 0 AS QtaPorzione, "
        "1 AS QtaContenuta, '010' AS Id_UnitaMisura, 0 AS PesoRiferimento");
    QTest::newRow("no recipe") << "R" << "SELECT * FROM Ricette WHERE 1 = 0" << "Nessuna ricetta trovata"
                               << "No recipe found";
    QTest::newRow("no product") << "P" << "SELECT * FROM Prodotti WHERE 1 = 0" << "Nessun prodotto trovato"
                                << "No product found";
    QTest::newRow("products found") << "P" << unProdotto << "Prodotti trovati: 1" << "Products found: 1";
}

// The menu window's pick list tells what the search found in the language
// in use: English after a switch, the same Italian as ever after the switch
// back.
void TestFinestreProgramma::statoListaMenu()
{
    QFETCH(QString, entita);
    QFETCH(QString, sql);
    QFETCH(QString, italiano);
    QFETCH(QString, inglese);
    Ambiente amb;
    Avvia(amb);
    Main m;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QAction* a = m.Voce(QStringLiteral("Menu_06_03"));
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Finestre().finestra(QStringLiteral("Menu")), supporto::Attesa());
    QVERIFY(supporto::Assestato(&m));
    QWidget* w = Finestre().finestra(QStringLiteral("Menu"));
    QVERIFY(w);
    const auto stato = [&](const QString& lingua) {
        CambiaLingua(lingua);
        StatoRegistrato pannelli;
        InterfacciaStato* prima = G().PannelliStato;
        G().PannelliStato = &pannelli;
        G().SqlRicerca = sql;
        G().ParametriRicerca.clear();
        G().EntitaRicerca = entita;
        Finestre().chiama(w, proc::CaricaLista);
        G().PannelliStato = prima;
        G().SqlRicerca.clear();
        return pannelli.stato;
    };
    QCOMPARE(stato(QStringLiteral("English")), QLatin1Char(' ') + inglese);
    QCOMPARE(stato(QStringLiteral("Italiano")), QLatin1Char(' ') + italiano);

    ChiudiTutte(m);
}

void TestFinestreProgramma::nomiAnteprime_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("inglese");
    QTest::newRow("short supplier list") << "archive/ElencoFornitoriSintetico.rpt" << "Elenco Fornitori Sintetico"
                                         << "Short supplier list";
    QTest::newRow("quote list") << "archive/ElencoPreventivi.rpt" << "Elenco Preventivi" << "Quote list";
    QTest::newRow("recipes near expiry") << "archive/ElencoRicetteSC.rpt" << "Elenco ricette con prodotti in scadenza"
                                         << "Recipes with products near their expiry";
    QTest::newRow("warehouse movements") << "archive/ElencoMovMag.rpt" << "Elenco Movimenti di magazzino"
                                         << "Warehouse movement list";
    QTest::newRow("supplier card") << "archive/SchedaFornitore.rpt" << "Scheda Fornitore" << "Supplier card";
    QTest::newRow("covers sheet") << "program/SchedaCoperti.rpt" << "Scheda Coperti" << "Covers sheet";
    QTest::newRow("competition card") << "program/SchedaGara.rpt" << "Scheda Gara" << "Competition card";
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
    Avvia(amb);
    Main m;
    m.resize(1024, 720);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    ControlloReport::Istanza().Azzera();
    ControlloReport::Istanza().setDestination(ControlloReport::Anteprima);
    StampaReport(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/") + report, titolo);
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
    CambiaLingua(QStringLiteral("English"));
    QCOMPARE(nomi(), QStringList{QStringLiteral("&1 ") + inglese});
    CambiaLingua(QStringLiteral("Italiano"));
    QCOMPARE(nomi(), QStringList{QStringLiteral("&1 ") + titolo});

    ChiudiTutte(m);
}

namespace {

// The Lingue text of a key in a language, read from the archive.
QString RigaLingue(const QString& chiave, const char* lingua)
{
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT %1 FROM Lingue WHERE Chiave = '%2'").arg(QLatin1String(lingua), chiave),
        dao::dbOpenSnapshot);
    const QString t = rs.Eof() ? QString() : rs.Fields(0).Value().toString();
    rs.Close();
    return t;
}

} // namespace

// The toolbar speaks the language chosen, live: each button's caption and
// tooltip and each entry of its list in English after the switch made
// through the configuration dialog, and in Italian again after the switch
// back.
void TestFinestreProgramma::barraNellaLingua()
{
    Ambiente amb;
    RegistraSottosistemi();
    QDir().mkpath(amb.archivi + QStringLiteral("Foto"));
    amb.scriviIni({QStringLiteral("[PREFERENZE]"), QStringLiteral("DivisaAttuale=EUR"), QStringLiteral("DivisaBase=EUR"),
                   QStringLiteral("DecBase=2"), QStringLiteral("DivisaControvalore=USD"),
                   QStringLiteral("DecControvalore=2"), QStringLiteral("[PERCORSI]"),
                   QStringLiteral("PercorsoImmagini=") + amb.archivi + QStringLiteral("Foto/")});
    LeggiConfigurazione();
    ApriArchivio();
    G().DB.Execute(QStringLiteral("DELETE FROM Utente"));
    G().DB.Execute(QStringLiteral("INSERT INTO Utente (RagioneSociale, CognomeNome, Indirizzo, Cap, Localita, Provincia) "
                                  "VALUES ('Trattoria da Gino', 'Rossi Gino', 'Via Roma 1', '20100', 'Milano', 'MI')"));
    LeggiUtente();
    CambiaLingua(QStringLiteral("Italiano"));
    G().AvvioCompletato = true;
    struct Fine {
        ~Fine() { G().AvvioCompletato = false; CambiaLingua(QStringLiteral("Italiano")); }
    } fine;

    Main m;
    m.resize(1024, 720);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    const auto controlla = [&](const char* lingua) {
        for (const shell::PulsanteToolbar& p : shell::PulsantiToolbar()) {
            const QString atteso = RigaLingue(shell::ChiaveLingua(p), lingua);
            QVERIFY2(!atteso.isEmpty(), qPrintable(p.chiave));
            QToolButton* b = m.Pulsante(p.chiave);
            QCOMPARE(b->text(), atteso);
            QVERIFY2(b->toolTip().startsWith(atteso), qPrintable(b->toolTip()));
        }
        for (const shell::VoceTendina& v : shell::VociTendina()) {
            if (v.separatore())
                continue;
            const QString atteso = RigaLingue(shell::ChiaveLingua(v), lingua);
            QVERIFY2(!atteso.isEmpty(), qPrintable(v.pulsante + QLatin1Char('|') + v.chiave));
            QCOMPARE(m.VoceToolbar(v.pulsante, v.chiave)->text(), atteso);
        }
    };
    controlla("Italiano");
    QCOMPARE(m.Pulsante(QStringLiteral("Uscita"))->text(), QStringLiteral("Uscita"));

    supporto::CambiaLinguaDalMenu(m, QStringLiteral("English"));
    if (QTest::currentTestFailed())
        return;
    controlla("English");
    QCOMPARE(m.Pulsante(QStringLiteral("Uscita"))->text(), QStringLiteral("Exit"));
    QCOMPARE(m.Pulsante(QStringLiteral("ListaSpesa"))->toolTip(), QStringLiteral("Shopping List"));

    supporto::CambiaLinguaDalMenu(m, QStringLiteral("Italiano"));
    if (QTest::currentTestFailed())
        return;
    controlla("Italiano");
    QCOMPARE(m.Pulsante(QStringLiteral("ListaSpesa"))->toolTip(), QStringLiteral("Lista Spesa"));
}

void TestFinestreProgramma::ritornoDallAnteprima_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::newRow("quotes") << "Menu_02_01" << "Preventivi";
    QTest::newRow("menus") << "Menu_06_03" << "Menu";
    QTest::newRow("recipes") << "Menu_06_02" << "Ricette";
    QTest::newRow("recipe list print dialog") << "Menu_03_02_01" << "SelStampe";
}

// With the product window open too, closing a maximised preview by its
// button brings back the window the print was asked from, at the size it
// had: not the product window, and not stretched over the frame.
void TestFinestreProgramma::ritornoDallAnteprima()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    Ambiente amb;
    Avvia(amb);
    Main m;
    QMdiSubWindow* prodotti = nullptr;
    ApriNellaCornice(m, QStringLiteral("Menu_06_01"), QStringLiteral("Prodotti"), prodotti);
    if (QTest::currentTestFailed())
        return;
    QMdiSubWindow* origine = nullptr;
    ApriNellaCornice(m, voce, finestra, origine);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(origine != prodotti);
    const bool massimizzata = origine->isMaximized();

    ControlloReport::Istanza().Azzera();
    ControlloReport::Istanza().setDestination(ControlloReport::Anteprima);
    StampaReport(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive/ElencoFornitoriSintetico.rpt"),
                 QStringLiteral("Elenco Fornitori Sintetico"));
    QPointer<QWidget> anteprima = ControlloReport::Istanza().UltimaAnteprima.data();
    QVERIFY(anteprima);
    QMdiSubWindow* cornice = qobject_cast<QMdiSubWindow*>(anteprima->parentWidget());
    QVERIFY(cornice);
    QTRY_COMPARE_WITH_TIMEOUT(m.AreaMdi()->activeSubWindow(), cornice, supporto::Attesa());
    QVERIFY(cornice->isMaximized());

    auto* chiudi = anteprima->findChild<QPushButton*>(QStringLiteral("cmdChiudi"));
    QVERIFY(chiudi);
    QTest::mouseClick(chiudi, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!anteprima, supporto::Attesa());
    QVERIFY(supporto::Assestato(&m));
    QCOMPARE(m.AreaMdi()->activeSubWindow(), origine);
    QCOMPARE(origine->isMaximized(), massimizzata);
    QVERIFY(!prodotti->isMaximized());

    ChiudiTutte(m);
}

void TestFinestreProgramma::rotellaSulleListe_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("lista");
    QTest::newRow("recipe season") << "Menu_06_02" << "Ricette" << "cboStagione";
    QTest::newRow("search product type") << "Menu_07_04" << "Ricerca" << "cboTipo";
}

// The wheel turned over a drop-down list the user is not in scrolls the
// page that holds it and leaves its value; with the focus in the list, the
// wheel moves its value.
void TestFinestreProgramma::rotellaSulleListe()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    QFETCH(QString, lista);
    Ambiente amb;
    Avvia(amb);
    Main m;
    QMdiSubWindow* sw = nullptr;
    ApriNellaCornice(m, voce, finestra, sw);
    if (QTest::currentTestFailed())
        return;
    QWidget* w = sw->widget();
    auto* combo = w->findChild<QComboBox*>(lista);
    QVERIFY(combo);
    if (!combo->isEnabled()) {
        // A new recipe (the toolbar's entry) opens the card.
        QAction* nuovo = m.VoceToolbar(QStringLiteral("Ricette"), QStringLiteral("NuovaRicetta"));
        QVERIFY(nuovo && nuovo->isEnabled());
        nuovo->trigger();
        QVERIFY(supporto::Assestato(&m));
    }
    // The page of its tab in front.
    for (QWidget* p = combo->parentWidget(); p; p = p->parentWidget())
        if (auto* schede = qobject_cast<QTabWidget*>(p))
            for (int i = 0; i < schede->count(); ++i)
                if (schede->widget(i)->isAncestorOf(combo))
                    schede->setCurrentIndex(i);
    QVERIFY(supporto::Assestato(&m));
    QVERIFY(combo->isEnabled());
    QVERIFY(combo->isVisible());
    QVERIFY(combo->count() > 2);
    QAbstractScrollArea* pagina = nullptr;
    for (QWidget* p = combo->parentWidget(); p && !pagina; p = p->parentWidget())
        pagina = qobject_cast<QAbstractScrollArea*>(p);
    QVERIFY(pagina);
    // A frame low enough for the page to scroll.
    if (sw->isMaximized())
        sw->showNormal();
    for (int altezza = sw->height(); pagina->verticalScrollBar()->maximum() == 0 && altezza > 200; altezza -= 60) {
        sw->resize(sw->width(), altezza);
        QVERIFY(supporto::Assestato(&m));
    }
    QScrollBar* barra = pagina->verticalScrollBar();
    QVERIFY(barra->maximum() > 0);
    // The list in sight, under the pointer.
    if (auto* area = qobject_cast<QScrollArea*>(pagina))
        area->ensureWidgetVisible(combo);
    QVERIFY(supporto::Assestato(&m));
    combo->setCurrentIndex(1);
    // The focus in another box of the window.
    QWidget* altrove = nullptr;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c != combo && !combo->isAncestorOf(c) && c->isVisible() && c->isEnabled()
            && (c->focusPolicy() & Qt::TabFocus) && !qobject_cast<QComboBox*>(c)) {
            altrove = c;
            break;
        }
    QVERIFY(altrove);
    altrove->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(altrove->hasFocus(), supporto::Attesa());

    auto rotella = [&](int verso) {
        const QPoint centro = combo->rect().center();
        QWidget* sotto = combo->childAt(centro);
        if (!sotto)
            sotto = combo;
        const QPoint qui = sotto->mapFrom(combo, centro);
        QWheelEvent e(QPointF(qui), QPointF(sotto->mapToGlobal(qui)), QPoint(), QPoint(0, verso), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(sotto, &e);
    };
    // Towards the end of the page that is left to scroll.
    const int prima = barra->value();
    const int verso = prima < barra->maximum() ? -120 : 120;
    rotella(verso);
    QCOMPARE(combo->currentIndex(), 1);
    QVERIFY(!combo->hasFocus());
    QVERIFY2(verso < 0 ? barra->value() > prima : barra->value() < prima,
             qPrintable(QStringLiteral("%1 -> %2").arg(prima).arg(barra->value())));

    // In the list, the wheel is the list's.
    combo->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(combo->hasFocus(), supporto::Attesa());
    const int pagina_ = barra->value();
    rotella(-120);
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(barra->value(), pagina_);

    ChiudiTutte(m);
}

// The shopping list's cost heading names the base currency in the language
// in use: after a live switch while the window stays open and active, and
// after the switch back.
void TestFinestreProgramma::costoListaSpesa()
{
    Ambiente amb;
    Avvia(amb);
    G().Impostazioni.DivisaBase = QStringLiteral("EUR");
    Main m;
    QMdiSubWindow* sw = nullptr;
    ApriNellaCornice(m, QStringLiteral("Menu_02_02"), QStringLiteral("SpesaMenu"), sw);
    if (QTest::currentTestFailed())
        return;
    auto* lista = sw->widget()->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(lista);
    const auto intestazione = [&] { return lista->headerItem()->text(4); };
    QCOMPARE(intestazione(), QStringLiteral("Costo in EUR"));
    CambiaLingua(QStringLiteral("English"));
    QTRY_COMPARE_WITH_TIMEOUT(intestazione(), QStringLiteral("Cost in EUR"), supporto::Attesa());
    QVERIFY(supporto::Assestato(&m));
    QCOMPARE(intestazione(), QStringLiteral("Cost in EUR"));
    CambiaLingua(QStringLiteral("Italiano"));
    QTRY_COMPARE_WITH_TIMEOUT(intestazione(), QStringLiteral("Costo in EUR"), supporto::Attesa());
    QVERIFY(supporto::Assestato(&m));
    QCOMPARE(intestazione(), QStringLiteral("Costo in EUR"));

    ChiudiTutte(m);
}

// The about box, opened from its menu entry: in the middle of the frame,
// below its menus, with the build's version.
void TestFinestreProgramma::informazioni()
{
    supporto::Cornice c;
    QRect dove, cornice;
    QString versione;
    bool visto = false;
    QTimer::singleShot(0, c.m.get(), [&] {
        auto* d = qobject_cast<Informazioni*>(QApplication::activeModalWidget());
        if (!d)
            return;
        visto = true;
        supporto::Assestato(d);
        dove = d->frameGeometry();
        versione = d->lblVersion->text();
        d->accept();
    });
    QAction* voce = c.m->Voce(QStringLiteral("Menu_05_02"));
    QVERIFY(voce && voce->isEnabled());
    voce->trigger();
    QVERIFY(visto);
    cornice = c.m->frameGeometry();
    QVERIFY2((dove.center() - cornice.center()).manhattanLength() <= 4,
             qPrintable(QStringLiteral("at %1,%2 in a frame centred on %3,%4")
                            .arg(dove.center().x()).arg(dove.center().y())
                            .arg(cornice.center().x()).arg(cornice.center().y())));
    QVERIFY(dove.top() > c.m->menuBar()->mapToGlobal(QPoint(0, c.m->menuBar()->height())).y());
    QVERIFY2(!versione.contains(QLatin1String("0.0.0")), qPrintable(versione));
    QVERIFY2(versione.endsWith(shell::TestoVersione(QStringLiteral(MESTOLIX_VERSIONE_PROGETTO))), qPrintable(versione));
}

// The notes pad, opened from its menu entry with no note: no scroll bar
// beside an empty page.
void TestFinestreProgramma::appuntiVuoti()
{
    supporto::Cornice c;
    c.inserisci(QStringLiteral("DELETE FROM Appunti"), {});
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_01_11"));
    QVERIFY(sw);
    auto* testo = sw->widget()->findChild<QPlainTextEdit*>(QStringLiteral("TxtTesto"));
    QVERIFY(testo && testo->isVisible());
    QVERIFY(testo->toPlainText().isEmpty());
    QVERIFY(!testo->verticalScrollBar()->isVisible());
}

// A new recipe started with the wizard set: while the wizard is open the
// status line no longer says the recipe is loading.
void TestFinestreProgramma::statoSottoIlWizard()
{
    supporto::Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=1")});
    c.archivio();
    CambiaLingua(QStringLiteral("Italiano"));   // the status texts
    const QString caricamento = TestoMessaggio(181).trimmed();
    QVERIFY(!caricamento.isEmpty());
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    auto* albero = sw->widget()->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    QVERIFY(albero);
    QTreeWidgetItem* radice = albero->topLevelItem(0);
    QVERIFY(radice);
    StatoRegistrato pannelli;
    InterfacciaStato* prima = G().PannelliStato;
    G().PannelliStato = &pannelli;
    QString sottoIlWizard;
    bool visto = false;
    QTimer attesa;
    attesa.setInterval(20);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != QLatin1String("frmWizard"))
            return;
        attesa.stop();
        visto = true;
        sottoIlWizard = pannelli.messaggi;
        d->done(QDialog::Rejected);
    });
    attesa.start();
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(radice).center());
    QTRY_VERIFY_WITH_TIMEOUT(visto, supporto::Attesa());
    G().PannelliStato = prima;
    QVERIFY2(!sottoIlWizard.contains(caricamento), qPrintable(sottoIlWizard));
    c.amb.boxes.clear();
}

QTEST_MAIN(TestFinestreProgramma)
#include "tst_finestreprogramma.moc"
