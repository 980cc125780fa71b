// The program's language: the Lingue texts by key and for the translations
// that code and .ui windows ask of Qt, Qt's own translations, the language's
// day and month names, and the LanguageChange every widget gets.
#include "support/Archivi.h"
#include "services/Globali.h"
#include "services/Lingua.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <QXmlStreamReader>
#include <QTest>

namespace {

// Counts the LanguageChange events it gets, and how it reads its text then.
class Ascoltatore : public QWidget {
public:
    using QWidget::QWidget;
    // Stays 0 until the first LanguageChange, so a value of 1 or more proves that an event
    // arrived.
    int cambi = 0;
    QString letto;

protected:
    // Reading the text inside the handler, not after the switch, shows whether the new texts are
    // already in place when a widget is told to refresh itself.
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::LanguageChange) {
            ++cambi;
            // The lookup uses the window's name and the Italian source text, not the key. The
            // markers %1 and %2 come back unfilled, because translate does not replace them.
            letto = QCoreApplication::translate("Anteprima", "Pagina %1 di %2");
        }
        QWidget::changeEvent(e);
    }
};

} // namespace

// The chosen language is global state, so each test that depends on it sets
// G().Impostazioni.Lingua and then calls ImpostaLingua, relying on nothing an earlier test left.
class TestLingua : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Members are destroyed in reverse order: the database first, then the workspace, then the
    // temporary folder that holds the file.
    dao::Workspace m_ws{QStringLiteral("WSLingua")};
    dao::Database m_db;

private slots:
    void initTestCase()
    {
        // The rows are chosen for their differences: '&Chiudi' has one English text in Anteprima
        // and another in Altra, cmdStampa has a NULL English cell, and Valute.USD.C is read by
        // key.
        m_db = supporto::CreaArchivio(
            m_ws, m_dir.filePath(QStringLiteral("lingue.mdb")),
            QStringLiteral(
                "CREATE TABLE \"Lingue\" (\"Chiave\" TEXT(255) COLLATE JETTEXT NOT NULL,"
                " \"Finestra\" TEXT(60) COLLATE JETTEXT, \"Italiano\" TEXT(255) COLLATE JETTEXT,"
                " \"English\" TEXT(255) COLLATE JETTEXT);"
                "CREATE UNIQUE INDEX \"Lingue.Chiave\" ON \"Lingue\"(\"Chiave\");"
                "INSERT INTO \"Lingue\" VALUES ('Anteprima.lblPagina.C', NULL, 'Pagina %1 di %2', 'Page %1 of %2');"
                "INSERT INTO \"Lingue\" VALUES ('Anteprima.cmdChiudi.C', NULL, '&Chiudi', '&Close');"
                "INSERT INTO \"Lingue\" VALUES ('Anteprima.cmdStampa.C', NULL, '&Stampa', NULL);"
                "INSERT INTO \"Lingue\" VALUES ('Valute.USD.C', NULL, 'Dollaro statunitense', 'US dollar');"
                "INSERT INTO \"Lingue\" VALUES ('Altra.cmdChiudi.C', NULL, '&Chiudi', '&Exit');"));
    }
    void cleanupTestCase()
    {
        // Italian is restored while the database is still open, since ImpostaLingua is given it;
        // closing comes last.
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        ImpostaLingua(m_db);
        m_db.Close();
    }

    // What code and .ui windows get from Qt for a window and an Italian
    // text, and what a key gives, in each language.
    void testi_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QString>("contesto");
        QTest::addColumn<QString>("italiano");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("English, code text") << "English" << "Anteprima" << "Pagina %1 di %2" << "Page %1 of %2";
        QTest::newRow("English, designed text") << "English" << "Anteprima" << "&Chiudi" << "&Close";
        QTest::newRow("same text, other window") << "English" << "Altra" << "&Chiudi" << "&Exit";
        // From here on, whatever has no translation must come back as the Italian source text: a
        // NULL cell, a window or text without a row, or a language that is no column of the table.
        QTest::newRow("Null cell keeps Italian") << "English" << "Anteprima" << "&Stampa" << "&Stampa";
        QTest::newRow("window without rows") << "English" << "Nessuna" << "&Chiudi" << "&Chiudi";
        QTest::newRow("no such text") << "English" << "Anteprima" << "Altro" << "Altro";
        QTest::newRow("Italian") << "Italiano" << "Anteprima" << "&Chiudi" << "&Chiudi";
        QTest::newRow("language without column") << "Tedesco" << "Anteprima" << "&Chiudi" << "&Chiudi";
    }
    void testi()
    {
        QFETCH(QString, lingua);
        QFETCH(QString, contesto);
        QFETCH(QString, italiano);
        QFETCH(QString, atteso);
        G().Impostazioni.Lingua = lingua;
        ImpostaLingua(m_db);
        // The toUtf8 temporaries live until the whole call ends, so the pointers passed to
        // translate stay valid.
        QCOMPARE(QCoreApplication::translate(contesto.toUtf8().constData(), italiano.toUtf8().constData()), atteso);
    }

    void testoPerChiave()
    {
        G().Impostazioni.Lingua = QStringLiteral("English");
        ImpostaLingua(m_db);
        // The second argument is a fallback that appears in no row, so getting "x" back means that
        // no text was found.
        QCOMPARE(TestoLingua(QStringLiteral("Valute.USD.C"), QStringLiteral("x")), QStringLiteral("US dollar"));
        // A NULL cell gives the caller's fallback here, not the Italian '&Stampa' that translate
        // returns for the same row.
        QCOMPARE(TestoLingua(QStringLiteral("Anteprima.cmdStampa.C"), QStringLiteral("x")), QStringLiteral("x"));
        QCOMPARE(TestoLingua(QStringLiteral("Valute.XXX.C"), QStringLiteral("x")), QStringLiteral("x"));
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        ImpostaLingua(m_db);
        QCOMPARE(TestoLingua(QStringLiteral("Valute.USD.C"), QStringLiteral("x")),
                 QStringLiteral("Dollaro statunitense"));
    }

    // Every widget hears of the change before ImpostaLingua returns, and
    // reads the new language's texts at that moment.
    void ogniFinestraSente()
    {
        // Starting from Italian makes the later switch a real change, and doing it before the
        // widgets exist keeps it out of their counts.
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        ImpostaLingua(m_db);
        Ascoltatore finestra;
        // Owned and deleted by finestra; being a child, it shows that the event reaches nested
        // widgets and not just top-level ones.
        auto* figlio = new Ascoltatore(&finestra);
        finestra.show();
        G().Impostazioni.Lingua = QStringLiteral("English");
        ImpostaLingua(m_db);
        // No event loop runs after the switch, so an event merely queued would leave the count at
        // 0. The test asks for at least one because Qt sends a LanguageChange for each translator
        // installed or removed.
        QVERIFY(finestra.cambi >= 1);
        QVERIFY(figlio->cambi >= 1);
        QCOMPARE(figlio->letto, QStringLiteral("Page %1 of %2"));
    }

    // Qt's own dialogs and buttons speak the language when Qt's translation
    // for it is installed; English needs none.
    void traduzioniDiQt()
    {
        G().Impostazioni.Lingua = QStringLiteral("English");
        ImpostaLingua(m_db);
        QCOMPARE(TraduzioneQtCaricata(), QString());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        ImpostaLingua(m_db);
        // The skip comes after the English checks, so those run on every machine.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm")))
            QSKIP("Qt's Italian translation is not installed on this machine");
        QCOMPARE(TraduzioneQtCaricata(), QStringLiteral("qtbase_it"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    }

    void giorniEMesi_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("Italiano") << "Italiano" << QString::fromUtf8("lunedì 3 marzo 2025");
        QTest::newRow("English") << "English" << "Monday 3 March 2025";
        QTest::newRow("Inglese") << "Inglese" << "Monday 3 March 2025";
        QTest::newRow("Deutsch") << "Deutsch" << QString::fromUtf8("Montag 3 März 2025");
        // A name that is not recognised falls back to Italian day and month names.
        QTest::newRow("unknown") << "Klingon" << QString::fromUtf8("lunedì 3 marzo 2025");
    }
    void giorniEMesi()
    {
        QFETCH(QString, lingua);
        QFETCH(QString, atteso);
        // The language is passed as an argument, so this test needs neither the global setting nor
        // the database.
        QCOMPARE(LocaleLingua(lingua).toString(QDate(2025, 3, 3), QStringLiteral("dddd d MMMM yyyy")), atteso);
    }

    // A window's designed texts go through the translator when it is built;
    // a property of its own (a box's Tag: the column it writes, a key) must
    // not, or in another language a box writes a column that does not exist.
    void proprietaDiChiaveNonTradotte()
    {
        // Offenders are gathered over all files, so one failure lists them all.
        QStringList tradotte;
        QDirIterator it(QStringLiteral(MESTOLIX_SOURCE_DIR "/src"), {QStringLiteral("*.ui")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // Guards against a wrong folder: with no files found, the list of offenders would be empty
        // and the test would pass having checked nothing.
        int finestre = 0;
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            ++finestre;
            QXmlStreamReader xml(&f);
            // Holds a name only while the reader is inside a property marked stdset="0"; empty
            // means that strings found there may be translated.
            QString proprieta;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("property"))
                    proprieta.clear();
                if (!xml.isStartElement())
                    continue;
                // For example, a property named Tag with stdset="0" holding a string Prezzo
                // without notr="true" is recorded as "file.ui:Tag=Prezzo"; with notr="true" it is
                // passed over.
                if (xml.name() == QLatin1String("property"))
                    proprieta = xml.attributes().value(QLatin1String("stdset")) == QLatin1String("0")
                                    ? xml.attributes().value(QLatin1String("name")).toString()
                                    : QString();
                else if (xml.name() == QLatin1String("string") && !proprieta.isEmpty()
                         && xml.attributes().value(QLatin1String("notr")) != QLatin1String("true"))
                    tradotte << QFileInfo(f.fileName()).fileName() + QLatin1Char(':') + proprieta + QLatin1Char('=')
                                    + xml.readElementText();
            }
            // atEnd is also true after a parse error, so without this check a malformed file would
            // count as read although its remainder was skipped.
            QVERIFY2(!xml.hasError(), qPrintable(f.fileName()));
        }
        QVERIFY(finestre > 30);
        QVERIFY2(tradotte.isEmpty(), qPrintable(tradotte.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestLingua)
#include "tst_lingua.moc"
