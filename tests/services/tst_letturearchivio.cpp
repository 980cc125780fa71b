// The window services that read the archive: the name of a copy, the
// description by id and the user's company data, on a small keyed file.
#include "platform/dao/dao.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/RegistroBox.h"
#include "support/Archivi.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests fill a temporary archive with plain SQL and then call the services, which take no
// database argument and work on the one held in `G()`. `initTestCase` must therefore create that
// archive, its tables and the message texts before anything else runs. The tests share it, so they
// delete the rows they depend on before inserting their own. The services' answers are checked
// through return values, label texts and the settings in `G().Impostazioni`.
void esegui(const QString& sql)
{
    supporto::EseguiGrezzo(G().DB, sql);
}

// Descriptions are placed directly in the statement text, so they must be made into literals
// first: one test name holds an apostrophe, which would otherwise end the text early.
QString letterale(const QString& s) { return dao::sqlTextLiteral(s); }

} // namespace

class TestLettureArchivio : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    supporto::RegistroBox m_box{supporto::RegistroBox::SempreOk};

private slots:
    void initTestCase()
    {
        G().TestiMessaggi = QStringList();
        // The bound is inclusive, giving 601 texts in which the position equals the number: E0
        // comes first and E600 last.
        for (int i = 0; i <= 600; ++i)
            G().TestiMessaggi << QStringLiteral("E%1").arg(i);
        const QString file = m_dir.filePath(QStringLiteral("archivio.mdb"));
        G().DB = G().WS.CreateDatabase(file, QStringLiteral("prova"));
        // Each entry gives the table, its key and its text column. Rubrica keeps its text in
        // Cognome, so code that assumed Descrizione everywhere would fail on it.
        const char* tabelle[][3] = {{"Prodotti", "Id_Prodotto", "Descrizione"}, {"Ricette", "Id_Ricetta", "Descrizione"},
                                    {"Menu", "Id_Menu", "Descrizione"}, {"Preventivi", "Id_Preventivo", "Descrizione"},
                                    {"Rubrica", "Id_Rubrica", "Cognome"}};
        for (const auto& t : tabelle)
            esegui(QStringLiteral("CREATE TABLE \"%1\" (\"%2\" INTEGER PRIMARY KEY AUTOINCREMENT, \"%3\" TEXT(100) COLLATE JETTEXT)")
                       .arg(QLatin1String(t[0]), QLatin1String(t[1]), QLatin1String(t[2])));
        esegui(QStringLiteral("CREATE TABLE \"Lingue\" (\"Chiave\" TEXT(255) COLLATE JETTEXT NOT NULL, \"Finestra\" TEXT(60) COLLATE JETTEXT, "
                              "\"Italiano\" TEXT(255) COLLATE JETTEXT, \"English\" TEXT(255) COLLATE JETTEXT)"));
        esegui(QStringLiteral("CREATE UNIQUE INDEX \"Lingue.Chiave\" ON \"Lingue\"(\"Chiave\")"));
        // The keys join the window name, the control name and C, matching the object names that
        // `aggiornaFinestreRitraduce` gives its widgets.
        esegui(QStringLiteral("INSERT INTO Lingue VALUES ('Main.lblStato.C', 'Main', 'Pronto', 'Ready'), "
                              "('MenuPopUp.lblVoce.C', 'MenuPopUp', 'Apri', 'Open')"));
        esegui(QStringLiteral("CREATE TABLE \"Utente\" (\"RagioneSociale\" TEXT(100) COLLATE JETTEXT, \"CognomeNome\" TEXT(100) COLLATE JETTEXT, "
                              "\"Indirizzo\" TEXT(100) COLLATE JETTEXT, \"Cap\" TEXT(5) COLLATE JETTEXT, \"Localita\" TEXT(100) COLLATE JETTEXT, "
                              "\"Provincia\" TEXT(5) COLLATE JETTEXT)"));
    }
    // The database is closed before its workspace, and both before `m_dir` is destroyed and
    // removes the folder holding the file.
    void cleanupTestCase()
    {
        G().DB.Close();
        G().WS.Close();
    }
    // Qt Test calls this before each test function and each data row, so the boxes counted in
    // `leggiUtente` are its own.
    void init() { m_box.azzera(); }

    // `esistenti` is the whole content of the table when the name is asked for, and `atteso` is
    // the exact name expected.
    void nomeCopia_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QStringList>("esistenti");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("no copy yet") << "R" << "Torta" << QStringList{"Torta"} << "Copia di Torta";
        QTest::newRow("one copy") << "R" << "Torta" << QStringList{"Copia di Torta"} << "Copia di Torta (2)";
        // The numbers found are 1 (implied), 2 and 5, so the next is 6. Counting the three rows
        // would give 4, and filling the gap would give 3.
        QTest::newRow("the highest number wins, not the count") << "R" << "Torta"
            << QStringList{"Copia di Torta", "Copia di Torta (2)", "Copia di Torta (5)"} << "Copia di Torta (6)";
        // A text that merely begins with the copy's name makes the plain name count as taken, but
        // adds no number, so the result starts from 2.
        QTest::newRow("a longer name counts as found, without number") << "R" << "Torta"
            << QStringList{"Copia di Torta al cioccolato"} << "Copia di Torta (2)";
        QTest::newRow("no number in the brackets") << "R" << "Torta" << QStringList{"Copia di Torta (x)"} << "Copia di Torta (2)";
        // Finding a copy ignores case, while reading its number does not: the 7 is passed over and
        // the result is 2 instead of 8.
        QTest::newRow("other case: found, number not read") << "R" << "Torta"
            << QStringList{"COPIA DI TORTA (7)"} << "Copia di Torta (2)";
        // The numbers are compared as numbers. Compared as text, 9 would come after 10 and the
        // result would be 10, a name already there.
        QTest::newRow("two-digit numbers") << "R" << "Torta"
            << QStringList{"Copia di Torta (9)", "Copia di Torta (10)"} << "Copia di Torta (11)";
        QTest::newRow("a quote in the name") << "P" << "Pane d'oro"
            << QStringList{"Copia di Pane d'oro"} << "Copia di Pane d'oro (2)";
        // If the asterisk acted as a wildcard, the estate row would match and a number would be
        // added. It must stand for itself, so the plain name is free.
        QTest::newRow("asterisk matches only itself") << "M" << "Menu *"
            << QStringList{"Copia di Menu estate (4)"} << "Copia di Menu *";
        // Only the row with a real asterisk counts: 3 leads to 4, and the 8 of the other menu is
        // ignored.
        QTest::newRow("asterisk name with its copies") << "M" << "Menu *"
            << QStringList{"Copia di Menu * (3)", "Copia di Menu estate (8)"} << "Copia di Menu * (4)";
        QTest::newRow("question mark") << "V" << "Festa ?"
            << QStringList{"Copia di Festa A (5)"} << "Copia di Festa ?";
        // A number sign stands for any digit in Jet patterns, so 71 could match #1 and yield 4.
        // Just the literal copy counts, giving 2.
        QTest::newRow("number sign") << "P" << "Olio #1"
            << QStringList{"Copia di Olio 71 (3)", "Copia di Olio #1"} << "Copia di Olio #1 (2)";
        QTest::newRow("opening bracket") << "B" << "Rossi [A"
            << QStringList{"Copia di Rossi [A (2)", "Copia di Rossi A (9)"} << "Copia di Rossi [A (3)";
        // As a pattern `[ab]` would match the single letter a and pick up the 6. Taken literally,
        // no copy exists yet.
        QTest::newRow("a class that would match") << "R" << "Torta [ab]"
            << QStringList{"Copia di Torta a (6)"} << "Copia di Torta [ab]";
        // A long name is shortened so that the copy, numbered, fits its
        // column (100 characters here).
        const QString lungo = QString(95, QLatin1Char('a'));
        // The prefix takes 9 characters, so 91 of the 95 remain: 9 + 91 = 100.
        QTest::newRow("95 characters") << "P" << lungo << QStringList{}
            << QStringLiteral("Copia di ") + QString(91, QLatin1Char('a'));
        // The suffix takes 4 more characters, leaving 87 for the name: 9 + 87 + 4 = 100. The
        // existing copy holds the shortened name, so the search must use the shortened form too,
        // or it would not be found.
        QTest::newRow("95 characters, a copy there") << "R" << lungo
            << QStringList{QStringLiteral("Copia di ") + QString(91, QLatin1Char('a'))}
            << QStringLiteral("Copia di ") + QString(87, QLatin1Char('a')) + QStringLiteral(" (2)");
        QTest::newRow("98 characters of a surname") << "B" << QString(98, QLatin1Char('b')) << QStringList{}
            << QStringLiteral("Copia di ") + QString(91, QLatin1Char('b'));
        QTest::newRow("a quote's 100 characters") << "V" << QString(100, QLatin1Char('c')) << QStringList{}
            << QStringLiteral("Copia di ") + QString(91, QLatin1Char('c'));
        // A name shortened loses whole characters: an emoji (two UTF-16
        // units) at the cut is left out, never split in half.
        const QString pizza = QString::fromUtf8("\xF0\x9F\x8D\x95");
        // The name has 88 + 2 + 2 = 92 units, and with the prefix 101, one too many. Dropping one
        // unit would halve the emoji, so both go and the result has 99.
        QTest::newRow("emoji at the cut") << "P" << QString(88, QLatin1Char('a')) + QStringLiteral("Zu") + pizza
            << QStringList{} << QStringLiteral("Copia di ") + QString(88, QLatin1Char('a')) + QStringLiteral("Zu");
        // Without a number the copy fits: 9 + 88 = 97 units. The suffix brings it to 101, so the
        // emoji is dropped and the numbered name has 9 + 86 + 4 = 99.
        QTest::newRow("emoji at the cut of a numbered copy") << "R"
            << QString(84, QLatin1Char('a')) + QStringLiteral("Zu") + pizza
            << QStringList{QStringLiteral("Copia di ") + QString(84, QLatin1Char('a')) + QStringLiteral("Zu") + pizza}
            << QStringLiteral("Copia di ") + QString(84, QLatin1Char('a')) + QStringLiteral("Zu (2)");
        // A NUL character pasted into a description is just a character.
        const QString nul = QStringLiteral("Torta") + QChar(0) + QStringLiteral("x");
        // The name must survive whole, with the NUL and the x after it. Handling it as a C string
        // would stop at Torta.
        QTest::newRow("a NUL in the name") << "R" << nul << QStringList{"Torta"} << QStringLiteral("Copia di ") + nul;
    }
    void nomeCopia()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, descrizione);
        QFETCH(QStringList, esistenti);
        QFETCH(QString, atteso);
        // These letters must agree with the ones `NomeCopia` understands, since the rows have to
        // be put in the table it searches.
        const QHash<QString, QPair<QString, QString>> tabelle = {
            {"P", {"Prodotti", "Descrizione"}}, {"R", {"Ricette", "Descrizione"}}, {"M", {"Menu", "Descrizione"}},
            {"V", {"Preventivi", "Descrizione"}}, {"B", {"Rubrica", "Cognome"}}};
        const auto t = tabelle.value(tipo);
        // Several data rows use the same table, so copies left by an earlier one would change the
        // number expected now.
        esegui(QStringLiteral("DELETE FROM \"%1\"").arg(t.first));
        for (const QString& e : esistenti)
            esegui(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)").arg(t.first, t.second, letterale(e)));
        QCOMPARE(NomeCopia(tipo, descrizione), atteso);
    }

    // An unknown type must raise an exception derived from `std::exception`; returning any name,
    // even an empty one, fails the test.
    void nomeCopiaTipoSconosciuto()
    {
        QVERIFY_THROWS_EXCEPTION(std::exception, NomeCopia(QStringLiteral("X"), QStringLiteral("Torta")));
    }

    void leggiDescrizione_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("atteso");
        // The second recipe is asked for, so an answer taken from the first row of the table would
        // be noticed.
        QTest::newRow("recipe") << "R" << "2" << "Sugo";
        QTest::newRow("id with blanks") << "R" << " 2 " << "Sugo";
        QTest::newRow("product") << "P" << "1" << "Farina";
        QTest::newRow("menu") << "M" << "1" << "Estate";
        QTest::newRow("no such row") << "R" << "99" << "";
        QTest::newRow("blank id") << "R" << "   " << "";
        // Placed unquoted in a condition, this text would match every recipe and return a
        // description. The expected empty answer shows it is treated as an id that matches
        // nothing.
        QTest::newRow("an id that is no number changes no statement") << "R" << "1 OR 1=1" << "";
    }
    void leggiDescrizione()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, id);
        QFETCH(QString, atteso);
        // The ids are inserted explicitly because the data rows ask for them by number; automatic
        // ones would keep growing after each DELETE.
        esegui(QStringLiteral("DELETE FROM Ricette; DELETE FROM Prodotti; DELETE FROM Menu"));
        esegui(QStringLiteral("INSERT INTO Ricette (Id_Ricetta, Descrizione) VALUES (1, 'Torta'), (2, 'Sugo')"));
        esegui(QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione) VALUES (1, 'Farina')"));
        esegui(QStringLiteral("INSERT INTO Menu (Id_Menu, Descrizione) VALUES (1, 'Estate')"));
        QCOMPARE(LeggiDescrizione(tipo, id), atteso);
    }

    // `AggiornaFinestre` is called twice, and its second argument alone decides whether the
    // captions are translated. The counter goes up by one each time, so the refresh does not
    // depend on the translation.
    void aggiornaFinestreRitraduce()
    {
        // every loaded window is translated again, hidden helpers included,
        // and the refresh by name still runs
        RegistroFinestre reg;
        QWidget main, popup;
        main.setObjectName(QStringLiteral("Main"));
        popup.setObjectName(QStringLiteral("MenuPopUp"));
        auto* a = new QLabel(QStringLiteral("Pronto"), &main);
        a->setObjectName(QStringLiteral("lblStato"));
        auto* b = new QLabel(QStringLiteral("Apri"), &popup);
        b->setObjectName(QStringLiteral("lblVoce"));
        // These registrations are declared after the windows and the registry, so they are
        // destroyed first, while what they refer to still exists.
        RegistraFinestra rm(&main, QStringLiteral("Main"), QString(), &reg);
        RegistraFinestra rp(&popup, QStringLiteral("MenuPopUp"), QString(), &reg);
        QWidget ricette;
        ricette.setObjectName(QStringLiteral("Ricette"));
        int aggiornata = 0;
        // The procedure captures the counter by reference, which is how a refresh of this window
        // becomes visible to the test.
        reg.registra(QStringLiteral("Ricette"), &ricette, QStringLiteral("RICETTE"),
                     {{proc::Aggiorna, comeProcedura([&] { ++aggiornata; })}}, true);

        // The language changes before the first call, yet the label must still read Pronto after
        // it: a new setting alone does not translate open windows.
        G().Impostazioni.Lingua = QStringLiteral("English");
        AggiornaFinestre(QString(), false, reg);
        QCOMPARE(a->text(), QStringLiteral("Pronto"));
        QCOMPARE(aggiornata, 1);
        AggiornaFinestre(QString(), true, reg);
        QCOMPARE(a->text(), QStringLiteral("Ready"));
        QCOMPARE(b->text(), QStringLiteral("Open"));
        QCOMPARE(aggiornata, 2);
        // The settings are global and outlive this test, so the language is put back for whatever
        // runs next.
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
    }

    void leggiUtente()
    {
        RecordImpostazioni& imp = G().Impostazioni;
        // Stale values are set first so that the empty table can be seen to clear them; starting
        // from empty fields, a reading that did nothing would pass.
        imp.RagioneSociale = QStringLiteral("dal file");
        imp.Provincia = QStringLiteral("XX");
        esegui(QStringLiteral("DELETE FROM Utente"));
        LeggiUtente();
        QCOMPARE(imp.RagioneSociale, QString());
        QCOMPARE(imp.Provincia, QString());

        // The values follow the order of the table's columns. The last one, Provincia, is NULL and
        // must be read as an empty string.
        esegui(QStringLiteral("INSERT INTO Utente VALUES ('Trattoria da Gino', 'Rossi Gino', 'Via Roma 1', '40100', 'Bologna', NULL)"));
        LeggiUtente();
        QCOMPARE(imp.RagioneSociale, QStringLiteral("Trattoria da Gino"));
        QCOMPARE(imp.CognomeNome, QStringLiteral("Rossi Gino"));
        QCOMPARE(imp.Cap, QStringLiteral("40100"));
        QCOMPARE(imp.Localita, QStringLiteral("Bologna"));
        QCOMPARE(imp.Provincia, QString());
        // Neither reading may show a message box, not even the one that found no user row.
        QVERIFY(m_box.boxes.isEmpty());
    }
};

QTEST_MAIN(TestLettureArchivio)
#include "tst_letturearchivio.moc"
