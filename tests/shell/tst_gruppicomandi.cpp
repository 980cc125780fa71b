// The command groups of the main window: every code's members, the mixed
// codes, the start-up series, and items whose command is not there yet.

#include "Ambiente.h"

#include "shell/AlberoMenu.h"
#include "shell/BarraStrumenti.h"
#include "shell/Comandi.h"
#include "shell/Main.h"

#include <QAction>
#include <QToolButton>
#include <QTest>

namespace {

// "Menu_07_01" is a menu item, "Ricette:EsportaRicette" a toolbar entry.
bool stato(const Main& m, const QString& membro)
{
    const int due = membro.indexOf(QLatin1Char(':'));
    if (due < 0)
        return m.StatoVoce(membro);
    return m.StatoVoceToolbar(membro.left(due), membro.mid(due + 1));
}

// Whether the user can run it; a hidden item never can, whatever its state.
bool abilitata(const Main& m, const QString& membro)
{
    const int due = membro.indexOf(QLatin1Char(':'));
    QAction* a = due < 0 ? m.Voce(membro) : m.VoceToolbar(membro.left(due), membro.mid(due + 1));
    return a && a->isEnabled();
}

// A drop-down entry is hidden with the menu item it runs.
bool nascosta(const Main& m, const QString& membro)
{
    const int due = membro.indexOf(QLatin1Char(':'));
    QAction* a = due < 0 ? m.Voce(membro) : m.VoceToolbar(membro.left(due), membro.mid(due + 1));
    return a && !a->isVisible();
}

QStringList tuttiIMembri()
{
    QStringList t;
    for (const shell::VoceMenu& v : shell::AlberoMenu())
        if (!v.separatore() && v.livello > 0)
            t << v.nome;
    for (const shell::VoceTendina& v : shell::VociTendina())
        if (!v.separatore())
            t << v.pulsante + QLatin1Char(':') + v.chiave;
    return t;
}

QHash<QString, bool> istantanea(const Main& m)
{
    QHash<QString, bool> s;
    for (const QString& n : tuttiIMembri())
        s.insert(n, stato(m, n));
    return s;
}

// Every item and entry gets a command, so that its usable state is the
// state the groups give it.
void registraTutto()
{
    for (const shell::VoceMenu& v : shell::AlberoMenu())
        if (!v.separatore() && !shell::IntestazioneMenu(v.nome))
            shell::RegistraComando(v.nome, [] {});
}

} // namespace

class TestGruppiComandi : public QObject {
    Q_OBJECT
private slots:
    void codice_data();
    void codice();
    void codiciMisti();
    void serieDiAvvio();
    void voceSenzaComando();
    void vociTendinaDelleFinestre_data();
    void vociTendinaDelleFinestre();
    void voceNascostaResta();
    void documentoMagazzinoNonSpegneImporta();
};

void TestGruppiComandi::codice_data()
{
    QTest::addColumn<int>("codice");
    QTest::addColumn<QStringList>("accesi");
    QTest::addColumn<QStringList>("spenti");

    const QStringList nuovo = {"Menu_01_01"};
    const QStringList copiaElimina = {"Menu_07_01", "Menu_07_03"};
    const QStringList esporta = {"Menu_01_18", "Ricette:EsportaRicette"};
    const QStringList importa = {"Menu_01_19", "Ricette:ImportaRicette"};
    const QStringList prezzi = {"Menu_02_05", "Prodotti:AggiornaPrezzi"};
    const QStringList preventivi = {"Menu_03_07", "Menu_03_07_01", "Menu_02_01", "Menu_02_02",
                                    "Stampe:ElencoPrev", "Operazioni:Preventivi", "Operazioni:SpesaMenu"};
    const QStringList analisi = {"Menu_02_03", "Operazioni:AnalisiCosti"};
    const QStringList appunti = {"Menu_01_11", "Utilita:Appunti"};
    const QStringList imprese = {"Menu_03_15", "Stampe:SchedaImprese"};
    const QStringList nascondi = {"Menu_01_03", "Utilita:NascoImpo"};
    const QStringList albergo = {"Menu_01_13"};
    const QStringList coperti = {"Menu_02_06", "Operazioni:SchedaCoperti"};
    const QStringList rubrica = {"Menu_01_15"};
    const QStringList magazzino = {"Menu_09_01", "Menu_09_02", "Menu_09_03", "Menu_09_04", "Menu_09_05",
                                   "Menu_09_09", "Menu_03_16", "Menu_03_17", "Menu_03_18", "Menu_03_19",
                                   "Menu_03_22", "Menu_03_01_02", "Menu_03_01_03",
                                   "Magazzino:AnagraficaForn", "Magazzino:Tabelle", "Magazzino:CaricoScarico",
                                   "Magazzino:RettificheInv", "Magazzino:Azzeraqta", "Magazzino:StatisticheMag"};

    struct Gruppo { int dispari; QStringList membri; const char* nome; };
    const QList<Gruppo> gruppi = {
        {1, nuovo, "new"}, {3, copiaElimina, "copy and delete"}, {7, esporta, "export recipes"},
        {9, importa, "import recipes"}, {11, prezzi, "price update"}, {13, preventivi, "quotes"},
        {15, analisi, "cost analysis"}, {17, appunti, "notes"}, {21, imprese, "external companies"},
        {23, nascondi, "hide amounts"}, {25, albergo, "hotel economics"}, {27, coperti, "covers sheet"},
        {31, rubrica, "address book"}, {33, magazzino, "warehouse"}};
    for (const Gruppo& g : gruppi) {
        QTest::addRow("%d %s on", g.dispari, g.nome) << g.dispari << g.membri << QStringList();
        QTest::addRow("%d %s off", g.dispari + 1, g.nome) << g.dispari + 1 << QStringList() << g.membri;
    }
    QTest::addRow("5 copy off, delete on") << 5 << QStringList{"Menu_07_03"} << QStringList{"Menu_07_01"};
    QTest::addRow("6 copy on, delete off") << 6 << QStringList{"Menu_07_01"} << QStringList{"Menu_07_03"};
    for (int vuoto : {19, 20, 29, 30, 0, -1, 35})
        QTest::addRow("%d no group", vuoto) << vuoto << QStringList() << QStringList();
}

void TestGruppiComandi::codice()
{
    QFETCH(int, codice);
    QFETCH(QStringList, accesi);
    QFETCH(QStringList, spenti);

    Ambiente amb(false);
    registraTutto();
    Main m;
    // Start from the opposite state, so that the change shows.
    if (codice == 5 || codice == 6)
        m.ConfiguraTasti_Menu(codice == 5 ? 6 : 5);
    else if (codice >= 1 && codice <= 34)
        m.ConfiguraTasti_Menu(codice % 2 ? codice + 1 : codice - 1);
    const QHash<QString, bool> prima = istantanea(m);
    const int ridisegni = m.RidisegniToolbar();

    m.ConfiguraTasti_Menu(codice);

    for (const QString& n : accesi) {
        QVERIFY2(stato(m, n), qPrintable(n));
        QVERIFY2(abilitata(m, n) != nascosta(m, n), qPrintable(n));
    }
    for (const QString& n : spenti) {
        QVERIFY2(!stato(m, n), qPrintable(n));
        QVERIFY2(!abilitata(m, n), qPrintable(n));
    }
    const QHash<QString, bool> dopo = istantanea(m);
    for (auto it = prima.cbegin(); it != prima.cend(); ++it)
        if (!accesi.contains(it.key()) && !spenti.contains(it.key()))
            QVERIFY2(dopo.value(it.key()) == it.value(), qPrintable(it.key() + " changed"));
    // The toolbar is repainted whatever the code.
    QCOMPARE(m.RidisegniToolbar(), ridisegni + 1);
}

void TestGruppiComandi::codiciMisti()
{
    Ambiente amb(false);
    registraTutto();
    Main m;
    m.ConfiguraTasti_Menu(3);
    m.ConfiguraTasti_Menu(5);
    QVERIFY(!m.Voce("Menu_07_01")->isEnabled());
    QVERIFY(m.Voce("Menu_07_03")->isEnabled());
    m.ConfiguraTasti_Menu(6);
    QVERIFY(m.Voce("Menu_07_01")->isEnabled());
    QVERIFY(!m.Voce("Menu_07_03")->isEnabled());
    // Quotes on leaves the customer quote and the shopping-list print alone.
    m.ConfiguraTasti_Menu(13);
    QVERIFY(!m.StatoVoce("Menu_03_07_02"));
    QVERIFY(!m.StatoVoce("Menu_03_09"));
}

void TestGruppiComandi::serieDiAvvio()
{
    Ambiente amb(false);
    registraTutto();
    Main m;
    for (int c : {11, 17, 8, 9, 11, 13, 16, 17, 19, 21, 23, 26, 27, 29, 31, 34, 13, 15, 21, 23, 25, 27, 33})
        m.ConfiguraTasti_Menu(c);
    for (const char* acceso : {"Menu_01_19", "Menu_02_05", "Menu_03_07", "Menu_03_07_01", "Menu_02_01",
                               "Menu_02_03", "Menu_01_11", "Menu_03_15", "Menu_01_03", "Menu_01_13",
                               "Menu_02_06", "Menu_01_15", "Menu_09_01", "Menu_03_22"})
        QVERIFY2(m.StatoVoce(acceso), acceso);
    for (const char* spento : {"Menu_01_18", "Menu_01_01", "Menu_07_01", "Menu_07_03"})
        QVERIFY2(!m.StatoVoce(spento), spento);
    QVERIFY(m.VoceToolbar("Ricette", "ImportaRicette")->isEnabled());
    QVERIFY(!m.VoceToolbar("Ricette", "EsportaRicette")->isEnabled());
}

void TestGruppiComandi::voceSenzaComando()
{
    Ambiente amb(false);
    Main m;
    m.ConfiguraTasti_Menu(13);
    // Switched on, but the quote window is not there: the item, its toolbar
    // entry and the button stay unusable.
    QVERIFY(m.StatoVoce("Menu_02_01"));
    QVERIFY(!m.Voce("Menu_02_01")->isEnabled());
    QVERIFY(!m.VoceToolbar("Operazioni", "Preventivi")->isEnabled());
    QVERIFY(!m.Pulsante("Preventivi")->isEnabled());

    shell::RegistraFinestra({"Preventivi", "PREVENTIVI", "PREVENTIVI", [] { return new QWidget; }});
    QVERIFY(m.Voce("Menu_02_01")->isEnabled());
    QVERIFY(m.VoceToolbar("Operazioni", "Preventivi")->isEnabled());
    QVERIFY(m.Pulsante("Preventivi")->isEnabled());

    // Switched off again, the registration does not bring it back.
    m.ConfiguraTasti_Menu(14);
    QVERIFY(!m.Voce("Menu_02_01")->isEnabled());

    // "Nuova Ricetta" needs the recipe editor, though New itself is there.
    QVERIFY(!m.VoceToolbar("Ricette", "NuovaRicetta")->isEnabled());
    shell::RegistraFinestra({"Ricette", "RICETTE", "RICETTE", [] { return new QWidget; }});
    QVERIFY(m.VoceToolbar("Ricette", "NuovaRicetta")->isEnabled());

    // The two menu-list entries without a command never become usable.
    QVERIFY(!m.VoceToolbar("Menu", "ImportaMenu")->isEnabled());
    QVERIFY(!m.VoceToolbar("Menu", "EsportaMenu")->isEnabled());
}

void TestGruppiComandi::voceNascostaResta()
{
    Ambiente amb(false);
    registraTutto();
    Main m;
    m.ConfiguraTasti_Menu(25);
    QVERIFY(m.StatoVoce("Menu_01_13"));
    QVERIFY(!m.Voce("Menu_01_13")->isVisible());
    QVERIFY(!m.Voce("Menu_01_13")->isEnabled());
    // Its command is still the main window's: the toolbar can run it.
    QVERIFY(m.EseguiVoce("Menu_01_13"));
}

void TestGruppiComandi::documentoMagazzinoNonSpegneImporta()
{
    Ambiente amb(false);
    registraTutto();
    Main m;
    m.ConfiguraTasti_Menu(9);
    G().TastoNuovo = 1;
    G().TastiCopiaElimina = 4;
    G().TastoElimina = 5;
    shell::ApplicaTastiCondivisi();

    // A document opened, by id or from the document picker.
    shell::DocumentoMagazzinoAperto();
    QCOMPARE(int(G().TastiCopiaElimina), 3);
    QVERIFY(m.Voce("Menu_07_01")->isEnabled());
    QVERIFY(m.Voce("Menu_07_03")->isEnabled());
    QVERIFY(m.Voce("Menu_01_18")->isEnabled());
    QVERIFY(m.Voce("Menu_01_19")->isEnabled());

    // The next activation applies the stored codes: Import stays on.
    shell::ApplicaTastiCondivisi();
    QVERIFY(m.Voce("Menu_01_19")->isEnabled());

    // A code of another group is no Copy-and-Delete code.
    shell::ImpostaTastiCopiaElimina(10);
    QCOMPARE(int(G().TastiCopiaElimina), 3);
    QVERIFY(m.Voce("Menu_01_19")->isEnabled());
}

void TestGruppiComandi::vociTendinaDelleFinestre_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("voce");
    QTest::newRow("table menu") << "Stampe" << "MenuTav" << "Menu_03_03_02";
    QTest::newRow("recipe cards of a menu") << "Stampe" << "SchedaRicM" << "Menu_03_03_03";
    QTest::newRow("customer quote") << "Stampe" << "ClientePrev" << "Menu_03_07_02";
    QTest::newRow("shopping list") << "Stampe" << "SpesaMenuSt" << "Menu_03_09";
    QTest::newRow("address book") << "Stampe" << "Rubrica" << "Menu_03_14";
    QTest::newRow("information tables") << "Stampe" << "TabInfo" << "Menu_03_08";
    QTest::newRow("cost analysis") << "Stampe" << "AnalisiVaze" << "Menu_03_05";
    QTest::newRow("recipe card, recipes list") << "Ricette" << "StampaSchedaCli" << "Menu_03_02_02";
    QTest::newRow("keys in another case") << "stampe" << "rubrica" << "Menu_03_14";
}

// A window switches an entry of a drop-down list (with its menu item, as
// the windows do); the main window's own re-evaluation after a registration
// or a print tag keeps what it set.
void TestGruppiComandi::vociTendinaDelleFinestre()
{
    QFETCH(QString, pulsante);
    QFETCH(QString, chiave);
    QFETCH(QString, voce);

    Ambiente amb(false);
    Main m;
    QAction* a = m.VoceToolbar(pulsante, chiave);
    QVERIFY(a);
    shell::AbilitaVoceMenu(voce, true);
    // on, but its command is not there yet
    shell::AbilitaVoceToolbar(pulsante, chiave, true);
    QVERIFY(shell::StatoVoceToolbar(pulsante, chiave));
    QVERIFY(!a->isEnabled());
    shell::RegistraComando(voce, [] {});
    QVERIFY(a->isEnabled());

    shell::AbilitaVoceToolbar(pulsante, chiave, false);
    QVERIFY(!shell::StatoVoceToolbar(pulsante, chiave));
    QVERIFY(!a->isEnabled());
    shell::RegistraComando("Menu_03_16_01", [] {});
    QVERIFY(!a->isEnabled());
    m.ImpostaTagStampe(voce, QStringLiteral("Stampa"));
    QVERIFY(!a->isEnabled());
    m.ConfiguraTasti_Menu(13);
    QVERIFY(!a->isEnabled());

    shell::AbilitaVoceToolbar(pulsante, chiave, true);
    m.ImpostaTagStampe(QString(), QString());
    shell::RegistraComando("Menu_03_16_02", [] {});
    QVERIFY(a->isEnabled());
    // the entry goes off with its menu item, and comes back with it
    shell::AbilitaVoceMenu(voce, false);
    QVERIFY(!a->isEnabled());
    QVERIFY(shell::StatoVoceToolbar(pulsante, chiave));
    shell::AbilitaVoceMenu(voce, true);
    QVERIFY(a->isEnabled());
    // the other entries of the list are left alone
    QVERIFY(m.VoceToolbar("Stampe", "StampaElencoProd")->isEnabled() == m.ComandoDisponibile("Menu_03_01_01"));
}

QTEST_MAIN(TestGruppiComandi)
#include "tst_gruppicomandi.moc"
