// Coded message boxes, the status line, the timers and the critical error box.
#include "platform/widgets/ControlError.h"
#include "support/Attese.h"
#include "support/Archivi.h"
#include "support/Lingue.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

namespace {

// One call to the presenter, filled by position in init(), so the order of the fields must stay
// that of the callback's arguments: text, style, title.
struct Box {
    QString testo;
    int stile;
    QString titolo;
};

// Records what the main window's status bar is told.
class PannelliFinti : public InterfacciaStato {
public:
    // The last text received, not a history: a second call overwrites the first.
    QString messaggi, stato;
    int timerStato = -1, timerOrologio = -1;      // -1 never touched, else 0/1
    void ImpostaMessaggi(const QString& t) override { messaggi = t; }
    void ImpostaStato(const QString& t) override { stato = t; }
    // The bool lands in an int as 0 or 1, which keeps "switched off" apart from the -1 of a timer
    // nobody touched.
    void AttivaTimerStato(bool on) override { timerStato = on; }
    void AttivaTimerOrologio(bool on) override { timerOrologio = on; }
};

// Entry n of the fixture table is "E<n>".
QStringList Testi(int righe)
{
    // An empty string takes index 0, so that index n holds entry n. The list is one longer than
    // asked for: Testi(600) has 601 elements, the size loadFailures() counts on.
    QStringList t{QString()};
    for (int n = 1; n <= righe; ++n)
        t << QStringLiteral("E%1").arg(n);
    return t;
}

// A message table in both languages, in a new archive of `dir` left open in
// the global workspace, with the rows `righe` adds.
dao::Database ArchivioMessaggi(const QTemporaryDir& dir, const QString& righe)
{
    // The caller's rows run after the unique index exists, so two rows with the same Numero would
    // be refused. They can come in any key order, which loadTable() relies on.
    return supporto::CreaArchivio(G().WS, dir.filePath(QStringLiteral("m.mdb")), QStringLiteral(
        "CREATE TABLE \"Messaggi\" (\"Numero\" INTEGER NOT NULL,"
        " \"Italiano\" LONGTEXT COLLATE JETTEXT, \"English\" LONGTEXT COLLATE JETTEXT);"
        "CREATE UNIQUE INDEX \"Messaggi.PrimaryKey\" ON \"Messaggi\"(\"Numero\");") + righe);
}

} // namespace

// Drives the message services through the shared G() object. A test loads a table and a language
// there, makes the call, then reads what reached m_boxes or m_pannelli. Tests of the real dialog
// clear the presenter first and press the buttons from a timer. Since all this state is global,
// each test depends on init() and cleanup() to start from known values.
class TestMessaggi : public QObject {
    Q_OBJECT

    QList<Box> m_boxes;
    // The button the recorder claims was pressed. A test sets it before the call to see whether
    // the answer comes through.
    int m_risposta = vbOK;
    PannelliFinti m_pannelli;

private slots:
    // Qt Test runs this before every test function and again before each data row, so a test may
    // shrink the table, change the language or drop the presenter without affecting the next one.
    void init()
    {
        // Entries 1 to 600 are present. Codes that lead to a higher entry, such as 477 with entry
        // 966, need a larger table set by their own test.
        G().TestiMessaggi = Testi(600);
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        // The folder ends with its separator because the file name is put straight after it: code
        // 901 gives "/opt/cucina/Pradimor.ini".
        G().PercorsoProgramma = QStringLiteral("/opt/cucina/");
        m_boxes.clear();
        m_risposta = vbOK;
        // While a presenter is set no dialog opens, so nothing blocks: the call is noted and
        // m_risposta comes back as the button.
        G().Presentatore = [this](const QString& t, int s, const QString& titolo) {
            m_boxes.append({t, s, titolo});
            return m_risposta;
        };
        // A fresh object puts both timers back to -1 and empties the texts, so an untouched panel
        // can be told from one written by an earlier row.
        m_pannelli = PannelliFinti();
        G().PannelliStato = &m_pannelli;
    }
    // Runs after a failed check too, so a test that stops halfway leaves neither the panels nor
    // the pointer shape behind.
    void cleanup()
    {
        G().PannelliStato = nullptr;
        // Qt keeps override cursors on a stack, and one restore takes off one level. The loop
        // empties it however many were pushed.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // Up to three leading characters hold the code, and the text to insert starts at the fourth.
    // The style is the sum of the MsgBox values: 292 is 4 (Yes/No) + 32 (question) + 256 (second
    // button default), and 547 is 3 + 32 + 512 (third button default).
    void codes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("style");

        QTest::newRow("code with field name") << "002Nome" << "E2\nNome" << 48;
        // The line break after the entry stays even when no text follows it.
        QTest::newRow("code alone") << "2" << "E2\n" << 48;
        QTest::newRow("one entry, question") << "001" << "E1" << 36;
        // Codes and entries are numbered separately: 16 shows entry 18, 50 starts at entry 61 and
        // 125 shows entry 368. A code can't be used as an index into the table.
        QTest::newRow("two digits") << "16" << "E18" << 48;
        QTest::newRow("code 7 shares entry 8 with 97") << "7" << "E7\nE8" << 48;
        QTest::newRow("97") << "097" << "E99\nE8" << 48;
        QTest::newRow("Yes/No default No") << "004" << "E4" << 292;
        QTest::newRow("Yes/No/Cancel") << "014" << "E15\nE16" << 35;
        QTest::newRow("critical with text") << "027file.txt" << "E32\nfile.txt" << 16;
        QTest::newRow("three entries") << "030" << "E35\nE36\nE37" << 36;
        QTest::newRow("OK/Cancel") << "042" << "E50\nE51" << 65;
        QTest::newRow("five lines") << "050" << "E61\nE62\nE63\nE64\nE65" << 64;
        // The blank after the code belongs to the text and is what separates it from the entry.
        // With "055x" there is none, and the result is "E70x." with nothing put between.
        QTest::newRow("51: count one") << "051 prodotto" << "E66 prodotto." << 48;
        QTest::newRow("55") << "055x" << "E70x." << 48;
        QTest::newRow("60: count ten") << "060 menu" << "E75 menu." << 48;
        QTest::newRow("61") << "061Riga" << "E76\nRiga" << 48;
        // A code without a row is no error: the whole text is shown as it came, digits included,
        // with the warning style 48.
        QTest::newRow("62 has no row") << "062 testo" << "062 testo" << 48;
        QTest::newRow("69 has no row") << "069" << "069" << 48;
        // Both blanks around the 3 are kept; they are the spacing between entries 83 and 171.
        QTest::newRow("85 text between entries") << "085 3 " << "E83 3 E171" << 64;
        QTest::newRow("92 full stop") << "092Euro" << "E92Euro." << 36;
        QTest::newRow("94 empty line") << "094X" << "E94X\n\nE36\nE37" << 36;
        QTest::newRow("101") << "101/tmp/a" << "E104/tmp/aE105" << 16;
        // Codes 105 and 107 open with the same entry 109 and differ in the closing one, 110 or
        // 113, and in the full stop and blank they both put before it.
        QTest::newRow("105") << "105Lira" << "E109Lira. E110" << 48;
        QTest::newRow("107") << "107Lira" << "E109Lira. E113" << 48;
        // The text is put in capitals before it is placed between the two entries, here with an
        // empty line after it.
        QTest::newRow("111 capitals") << "111burro" << "E168\nBURRO\n\nE169" << 48;
        QTest::newRow("118 maps to 95") << "118" << "E95" << 64;
        QTest::newRow("Cancel default") << "125" << "E368" << 547;
        QTest::newRow("138") << "138" << "E465" << 64;
        QTest::newRow("474 capitals after an empty line") << "474a.zip" << "E474\n\nA.ZIP" << 64;
        QTest::newRow("475") << "475b" << "E475\n\nB" << 64;
        // (the table of the test stops before 981: its built-in text stands in)
        QTest::newRow("900 lock named") << "900/srv/Mestolix.lock"
                                        << "E120\nSe non è in esecuzione su nessun computer, eliminare il suo file di "
                                           "blocco:\n/srv/Mestolix.lock"
                                        << 48;
        // No text follows the code here: the path between entries 121 and 122 is made from
        // PercorsoProgramma and the file name.
        QTest::newRow("901 folder and file joined") << "901" << "E121/opt/cucina/Pradimor.iniE122" << 16;
        QTest::newRow("sentence without code") << "Salvare le modifiche?" << "Salvare le modifiche?" << 48;
        QTest::newRow("empty text") << "" << "" << 48;
        // A code of zero counts as no code, so the zeros are not stripped and the sentence is
        // shown whole.
        QTest::newRow("three zeros") << "000abc" << "000abc" << 48;
        // Shown as plain text because 999 has no row. A code that has a row but whose entry is not
        // loaded ends in the "#029" box instead, as entryBeyondTheTable() checks.
        QTest::newRow("code past the table") << "999" << "999" << 48;
        // The code field is the three characters " 2x": the blank is skipped, the 2 is read and
        // the x ends the number. The x is used up with the field, so nothing follows the line
        // break.
        QTest::newRow("blank before the code") << " 2x" << "E2\n" << 48;
    }
    void codes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, style);
        // Called without a second argument: the box must appear even when the caller asks for no
        // answer.
        Messaggio(text);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].testo, expected);
        QCOMPARE(m_boxes[0].stile, style);
        QCOMPARE(m_boxes[0].titolo, QStringLiteral("Pradimor Doru Vaze"));
    }

    // The question before a product's stock and movements are reset is the
    // table's entry, in the language the program runs in, like every other.
    void resetGiacenza()
    {
        // The 600 entries of init() stop short of entry 966, and the call would then end in the
        // error box.
        G().TestiMessaggi = Testi(1000);
        // vbTrue asks for the answer, so the recorder's button must come back unchanged.
        QCOMPARE(Messaggio(QStringLiteral("477"), vbTrue), m_risposta);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].testo, QStringLiteral("E966"));
        QCOMPARE(m_boxes[0].stile, 36);
    }

    // The number is read from the first three characters and stops at the first one that is not a
    // digit. No leading digit gives 0, which Messaggio() takes as "no code".
    void codeOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("002Nome") << "002Nome" << 2;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("16") << "16" << 16;
        QTest::newRow("letter") << "Testo" << 0;
        // The fourth character already belongs to the text: "1234" is code 123 followed by "4".
        QTest::newRow("only three characters count") << "1234" << 123;
        QTest::newRow("digits then letters") << "9ab" << 9;
    }
    void codeOfText()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(CodiceMessaggio(text), code);
    }

    // vbTrue is the one value that asks for the button. Anything else is handed back as it came,
    // so a caller's variable keeps its 0 or 5 whatever the user presses.
    void answers_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("result");
        QTest::newRow("Yes asked") << vbTrue << vbYes << vbYes;
        QTest::newRow("No asked") << vbTrue << vbNo << vbNo;
        QTest::newRow("Cancel asked") << vbTrue << vbCancel << vbCancel;
        QTest::newRow("not asked: 0 whatever is pressed") << 0 << vbYes << 0;
        QTest::newRow("not asked: value passed back") << 5 << vbNo << 5;
    }
    void answers()
    {
        QFETCH(int, asked);
        QFETCH(int, pressed);
        QFETCH(int, result);
        m_risposta = pressed;
        // The same case goes through the three ways to call: by value, through a pointer and with
        // a bool. Each shows its own box, three in all for a row.
        QCOMPARE(Messaggio(QStringLiteral("014"), asked), result);
        int risposta = asked;
        // The pointer form returns the answer and also writes it to the variable, so both are
        // compared.
        QCOMPARE(Messaggio(QStringLiteral("014"), &risposta), result);
        QCOMPARE(risposta, result);
        // The comparison makes the argument a bool, a plain yes or no to "is the answer wanted".
        // For the row that asks with 5 it is false and gives 0, where the other two forms give
        // back 5.
        QCOMPARE(Messaggio(QStringLiteral("014"), asked == vbTrue), asked == vbTrue ? pressed : 0);
    }

    // An entry beyond the loaded table cannot be shown: the "#029" box stands
    // in, with the built-in text of entry 222, and the answer is left alone.
    void entryBeyondTheTable()
    {
        G().TestiMessaggi = Testi(50);
        // Set to vbYes so that a button of the error box leaking into the result would show: the
        // call must return the vbTrue it was given.
        m_risposta = vbYes;
        // Code 125 needs entry 368 and the table ends at 50. Entry 222 is out of reach as well,
        // which is why the error box itself falls back on a built-in text.
        QCOMPARE(Messaggio(QStringLiteral("125"), vbTrue), vbTrue);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].stile, 16);
        QCOMPARE(m_boxes[0].testo, QStringLiteral("#029\nErrore n. 9\nSubscript out of range"));
    }

    // Expected texts when nothing is loaded, as at a start where the archive can't be opened. The
    // text after the code is still placed by the same rules as with a table.
    void builtInTexts_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("900 Italian") << "Italiano" << "900/srv/Mestolix.lock"
                                     << "Il programma è già in esecuzione.\nSe non è in esecuzione su nessun computer, "
                                        "eliminare il suo file di blocco:\n/srv/Mestolix.lock";
        QTest::newRow("900 English") << "English" << "900/srv/Mestolix.lock"
                                     << "The program is already running.\nIf it is not running on any computer, "
                                        "delete its lock file:\n/srv/Mestolix.lock";
        QTest::newRow("983 English") << "English" << "983/srv/foto/rotto.jpg"
                                     << "The picture cannot be read: the file is not a picture or is damaged.\n"
                                        "/srv/foto/rotto.jpg";
        QTest::newRow("901 English") << "English" << "901"
                                     << "The settings file /opt/cucina/Pradimor.ini cannot be found. "
                                        "The program will close.";
        QTest::newRow("605 Italian") << "Italiano" << "605/srv/VorkanaFC.mdb"
                                     << "Impossibile aprire l'archivio: password errata o archivio danneggiato.\n"
                                        "/srv/VorkanaFC.mdb";
        QTest::newRow("606 English") << "English" << "606/srv/VorkanaFC.mdb"
                                     << "Archive missing or empty.\n/srv/VorkanaFC.mdb";
        // The text after the code may hold line breaks of its own, and they are kept.
        QTest::newRow("607 English") << "English" << "607/srv/VorkanaFC.mdb\nmissing table Ricette"
                                     << "The archive failed its check.\n/srv/VorkanaFC.mdb\nmissing table Ricette";
    }
    void builtInTexts()
    {
        QFETCH(QString, lingua);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Removes even entry 0, so no index is valid and any read of the table has to be guarded.
        G().TestiMessaggi.clear();
        G().Impostazioni.Lingua = lingua;
        Messaggio(text);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].testo, expected);
    }

    void criticalBox_data()
    {
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("expected");
        QStringList full = Testi(300);
        // The number is put directly after the entry, so the blank at its end is what separates
        // them: "Errore numero: " + 3021.
        full[222] = QStringLiteral("Errore numero: ");
        QTest::newRow("with location") << full << "#031" << "#031\nErrore numero: 3021\nNo current record";
        // An empty place drops its line altogether; the box does not begin with a line break.
        QTest::newRow("without location") << full << "" << "Errore numero: 3021\nNo current record";
        QTest::newRow("empty table") << QStringList() << "#038" << "#038\nErrore n. 3021\nNo current record";
        // A table that stops before entry 222 is treated like an empty one: the built-in "Errore
        // n. " stands in.
        QTest::newRow("short table") << Testi(10) << "#001" << "#001\nErrore n. 3021\nNo current record";
    }
    void criticalBox()
    {
        QFETCH(QStringList, table);
        QFETCH(QString, place);
        QFETCH(QString, expected);
        G().TestiMessaggi = table;
        // Error 3021 has no translated text, so the engine's description closes the box as it was
        // raised.
        ErroreCritico(place, dao::DaoError(3021, QStringLiteral("No current record")));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].stile, 16);
        QCOMPARE(m_boxes[0].testo, expected);
    }

    // The engine's failures a user can meet reach the box in the user's
    // language (from the table, or built in when it holds none or only a
    // placeholder); any other failure keeps its description.
    void engineFailuresInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<int>("righe");          // entries of the loaded table
        QTest::addColumn<QString>("entry611");   // its text for entry 611, when it has one
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        const QString busyIt = QStringLiteral("Impossibile aggiornare: l'archivio è in uso da un'altra sessione. "
                                              "Riprovare fra poco.");
        QTest::newRow("busy, Italian, built in") << "Italiano" << 600 << "" << 3260 << busyIt;
        QTest::newRow("busy, English, built in")
            << "English" << 600 << "" << 3260
            << "Cannot update: the archive is in use by another session. Try again in a moment.";
        // With 700 rows entry 611 exists and its text goes before the built-in one. The rows with
        // 600 entries end before it.
        QTest::newRow("busy, the table's text") << "Italiano" << 700 << "Archivio occupato." << 3260
                                                << "Archivio occupato.";
        // A text of the form "(messaggio 611)" counts as no text, so the user reads the built-in
        // sentence and not the placeholder.
        QTest::newRow("busy, the table's placeholder") << "Italiano" << 700 << "(messaggio 611)" << 3260 << busyIt;
        QTest::newRow("disk full") << "Italiano" << 600 << "" << 3026 << "Spazio su disco insufficiente.";
        QTest::newRow("read-only") << "English" << 600 << "" << 3027
                                   << "Cannot update: the archive or its folder is read-only.";
        // 3022 has no translation: the description passes through untouched, in whatever language
        // it was raised.
        QTest::newRow("another number") << "Italiano" << 600 << "" << 3022 << "engine text";
    }
    void engineFailuresInTheUsersLanguage()
    {
        QFETCH(QString, lingua);
        QFETCH(int, righe);
        QFETCH(QString, entry611);
        QFETCH(int, number);
        QFETCH(QString, expected);
        G().Impostazioni.Lingua = lingua;
        G().TestiMessaggi = Testi(righe);
        // The list ends at index 600 for the shorter tables, and writing to entry 611 there would
        // be out of range.
        if (righe > 611)
            G().TestiMessaggi[611] = entry611;
        ErroreCritico(QStringLiteral("#024"), dao::DaoError(number, QStringLiteral("engine text")));
        QCOMPARE(m_boxes.size(), 1);
        // The first two lines are the place and entry 222 with the number joined on, such as
        // "E2223260". They are compared apart so that the data rows need to give the description
        // alone.
        QCOMPARE(m_boxes[0].testo.section(QLatin1Char('\n'), 0, 1),
                 QStringLiteral("#024\nE222") + QString::number(number));
        // Takes the third line and whatever follows it, so an extra line at the end would fail the
        // row.
        QCOMPARE(m_boxes[0].testo.section(QLatin1Char('\n'), 2), expected);
    }

    // The failures the data layer raises read in the user's language, the
    // table, column, field or file they met named after the words.
    void engineFailuresNameWhatTheyMet_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("expected");
        // The name between quotes is the one part of this sentence that reaches the user; the rest
        // is replaced by the translated words.
        const QString tabella = QStringLiteral("The database engine cannot find the input table or query "
                                               "'Classificazioni'. Make sure it exists and that its name is "
                                               "spelled correctly.");
        // The language goes into the row's name as well, which keeps the names distinct between
        // the two passes.
        for (const char* lingua : supporto::kLingue) {
            const bool en = QLatin1String(lingua) == QLatin1String("English");
            const QString manca = en ? QStringLiteral("The file lacks tables or columns the program uses: ")
                                     : QStringLiteral("Nel file mancano tabelle o colonne che il programma usa: ");
            QTest::newRow(qPrintable(QStringLiteral("a table gone, ") + lingua))
                << lingua << 3078 << tabella << manca + QStringLiteral("Classificazioni");
            QTest::newRow(qPrintable(QStringLiteral("a column gone, ") + lingua))
                << lingua << 3265 << "Item not found in this collection ('CostoLordo')."
                << manca + QStringLiteral("CostoLordo");
            // The name comes from the quotes in the closing parenthesis; the number of expected
            // parameters is dropped.
            QTest::newRow(qPrintable(QStringLiteral("a name unknown to a statement, ") + lingua))
                << lingua << 3061 << "Too few parameters. Expected 1. (unknown name 'Prezzo')"
                << manca + QStringLiteral("Prezzo");
        }
        QTest::newRow("a required field, named") << "Italiano" << 3314 << "You must enter a value in the 'Descrizione' field."
                                                 << "E890\nDescrizione";
        // A description without a quoted name gives the entry alone, with no empty second line.
        QTest::newRow("a key of another kind") << "Italiano" << 3464 << "Data type mismatch in criteria expression."
                                               << "E1035";
        QTest::newRow("a key of another kind, its column") << "Italiano" << 3464
                                                           << "Data type mismatch in criteria expression ('Id_Menu')."
                                                           << "E1035\nId_Menu";
        QTest::newRow("a key of another kind, its column, English")
            << "English" << 3464 << "Data type mismatch in criteria expression ('Id_Prodotto')." << "E1035\nId_Prodotto";
        QTest::newRow("an operation refused") << "English" << 3000 << "Reserved error (1); no such savepoint: x."
                                              << "E1036";
        // The table's name is put in place of %1 in entry 1059, which the test sets to "Table:
        // %1".
        QTest::newRow("a write refused, its table")
            << "Italiano" << 3000 << "Reserved error (1); datatype mismatch. (table 'Prodotti')"
            << "E1036\nTable: Prodotti";
        // The first quoted word is not always the name: 'no' must be passed over and the name
        // taken from the "(table '...')" part.
        QTest::newRow("a write refused, quoted words before its table")
            << "English" << 3000 << "Reserved error (19); 'no' from a trigger. (table 'Ricette')"
            << "E1036\nTable: Ricette";
        // A line break inside the path becomes a blank, so the path stays on a single line of the
        // box.
        QTest::newRow("a file not found, its path") << "Italiano" << 3024 << "Could not find file '/tmp/a\nb.mdb'."
                                                    << "Impossibile trovare o aprire il file.\n/tmp/a b.mdb";
        // a file step's run-time failures, the file named when they name it
        QTest::newRow("a file step: not found") << "Italiano" << 53 << "File not found"
                                                << "Impossibile trovare o aprire il file.";
        QTest::newRow("a file step: access refused") << "English" << 70 << "Permission denied" << "E1066";
        // Here the path is not quoted: it is what follows the colon, and it goes on a line of its
        // own under the entry.
        QTest::newRow("a file step: a path, named") << "Italiano" << 75 << "Path/File access error: /tmp/a\nb.zip"
                                                    << "E1066\n/tmp/a b.zip";
        // A number with no translation keeps its description whole; the quoted 'x' must not be
        // picked out as a name.
        QTest::newRow("no engine number") << "Italiano" << 57 << "Errore 'x' di un file" << "Errore 'x' di un file";
    }
    void engineFailuresNameWhatTheyMet()
    {
        QFETCH(QString, lingua);
        QFETCH(int, number);
        QFETCH(QString, description);
        QFETCH(QString, expected);
        G().Impostazioni.Lingua = lingua;
        // The entries used here reach 1066, beyond the 600 that init() loads.
        G().TestiMessaggi = Testi(1100);
        // the entries the built-in texts stand in for when the table has none
        G().TestiMessaggi[898].clear();
        G().TestiMessaggi[886].clear();
        G().TestiMessaggi[1059] = QStringLiteral("Table: %1");
        // The description is checked by itself and then inside the box, so a failing row tells
        // whether the translation or the box around it went wrong.
        QCOMPARE(DescrizioneErrore(number, description), expected);
        ErroreCritico(QStringLiteral("#034"), dao::DaoError(number, description));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].testo,
                 QStringLiteral("#034\nE222") + QString::number(number) + QLatin1Char('\n') + expected);
    }

    // A box asked for while a combo's list is open stands over the list's
    // window; that window freed while the box is open takes the box with
    // it, and the call ends as if the box had been closed.
    void boxOverAPopupWhoseWindowGoes()
    {
        // Without a presenter MostraBox() opens a real dialog, the one case in which there is a
        // window to lose.
        G().Presentatore = nullptr;
        // Allocated on the heap because the timer deletes it while the box is open. The guard
        // beside it turns null at that moment.
        auto* finestra = new QWidget;
        QPointer<QWidget> guardia(finestra);
        auto* combo = new QComboBox(finestra);
        combo->addItems({QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")});
        finestra->show();
        QApplication::setActiveWindow(finestra);
        QVERIFY(QTest::qWaitForWindowActive(finestra));
        combo->showPopup();
        // The list opens through the event loop, so its popup is waited for. Asking for the box
        // sooner would put it over the main window and miss the case.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), supporto::Attesa());
        QWidget* sopra = nullptr;
        bool aperto = false;
        // Has to be set before MostraBox(), which does not return until the box ends. The timer
        // then fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            aperto = true;
            // Read before the window goes. Afterwards the pointer dangles: it is compared with
            // null below and must not be followed.
            sopra = box->parentWidget();
            // Takes the combo, its open list and the box standing over it, since Qt deletes
            // children with their parent. The call to MostraBox() is still running and has to
            // survive it.
            delete finestra;
        });
        // Style 36 is a Yes/No question, so a wrong fallback to the default button would show up
        // as Yes.
        const int risposta = MostraBox(QStringLiteral("Testo"), 36);
        QVERIFY(aperto);
        QVERIFY(!guardia);
        QVERIFY(sopra);
        // no one answered: not the question's Yes
        QCOMPARE(risposta, vbNo);
    }

    // A failure that is not the archive's (a keyed control's, the library's,
    // one that carries nothing) reaches the box in the user's words, never
    // in the English it was raised with.
    void otherFailuresInTheUsersWords()
    {
        // Entries 1071 and 1072 hold the words for these failures. With a shorter table the raised
        // text is shown, as protectedRun() checks.
        G().TestiMessaggi = Testi(1100);
        // Protetto() catches what the body throws, shows the critical box and returns false; the
        // exception does not reach the caller.
        QVERIFY(!Protetto(QStringLiteral("#005"), [] {
            throw widgets::ControlError(widgets::err::ElementNotFound, QStringLiteral("Element not found"));
        }));
        QVERIFY(!Protetto(QStringLiteral("#012"), [] { throw std::runtime_error("bad_function_call"); }));
        // An int has no number or text to read, so it gets the same number 5 and the same entry
        // 1072 as a standard exception.
        QVERIFY(!Protetto(QStringLiteral("#013"), [] { throw 42; }));
        QCOMPARE(m_boxes.size(), 3);
        // The second line is entry 222 and the control's own number: "E222" + "35601".
        QCOMPARE(m_boxes[0].testo, QStringLiteral("#005\nE22235601\nE1071"));
        QCOMPARE(m_boxes[1].testo, QStringLiteral("#012\nE2225\nE1072"));
        QCOMPARE(m_boxes[2].testo, QStringLiteral("#013\nE2225\nE1072"));
    }

    void protectedRun()
    {
        G().TestiMessaggi = Testi(300);
        // A body that ends normally gives true and shows nothing.
        QVERIFY(Protetto(QStringLiteral("#012"), [] {}));
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(!Protetto(QStringLiteral("#012"), [] { throw std::runtime_error("disk full"); }));
        QCOMPARE(m_boxes.size(), 1);
        // The same kind of exception as in otherFailuresInTheUsersWords(), but 300 entries do not
        // reach 1072, so its own text is kept.
        QCOMPARE(m_boxes[0].testo, QStringLiteral("#012\nE2225\ndisk full"));
    }

    // A value from the archive as a box shows it: on one line, short, and
    // isolated when its direction could turn the sentence around it.
    void shownValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // The Unicode marks that open an isolate (first strong, U+2068) and close it (U+2069).
        // Text between them can't change the direction of what stands around it.
        const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
        QTest::newRow("plain name") << "Burro" << "Burro";
        // A carriage return and line feed together become one blank, not two.
        QTest::newRow("line breaks") << "Burro\r\nfresco" << "Burro fresco";
        // 45 characters are cut to 40, and the three dots are added on top of those.
        QTest::newRow("long") << QString(45, QLatin1Char('a')) << QString(40, QLatin1Char('a')) + "...";
        QTest::newRow("right-to-left override") << QStringLiteral("Burro\u202E olleh")
                                                << fsi + QStringLiteral("Burro\u202E olleh") + pdi;
        QTest::newRow("embedding") << QStringLiteral("\u202BBurro") << fsi + QStringLiteral("\u202BBurro") + pdi;
        // Letters written from right to left are enough for the marks; no control character is
        // needed.
        QTest::newRow("Hebrew letters") << QStringLiteral("\u05D7\u05DE\u05D0\u05D4")
                                        << fsi + QStringLiteral("\u05D7\u05DE\u05D0\u05D4") + pdi;
        // its own isolate marks would close or open one early
        QTest::newRow("isolate marks of its own")
            << QStringLiteral("a\u2069\u202Eb\u2067") << fsi + QStringLiteral("a\u202Eb") + pdi;
        // The override counts as one of the 40 characters, which leaves 39 letters. The dots go
        // before the closing mark, so they are isolated together with the value.
        QTest::newRow("long with an override")
            << QStringLiteral("\u202E") + QString(45, QLatin1Char('b'))
            << fsi + QStringLiteral("\u202E") + QString(39, QLatin1Char('b')) + "..." + pdi;
    }
    void shownValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(ValoreMostrato(value), shown);
    }

    // Codes from 172 to 600 are entry numbers themselves, with none of the renumbering of
    // Messaggio(). The panel's text begins with a blank.
    void statusText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("panel");
        QTest::newRow("entry") << "185" << " E185";
        QTest::newRow("lowest") << "172" << " E172";
        QTest::newRow("highest") << "600" << " E600";
        // Outside the range entry 147 is shown with the code joined on: "E147" + "601". The same
        // rule turns 7 into "E1477".
        QTest::newRow("past the range") << "601" << " E147601";
        QTest::newRow("below the range") << "7" << " E1477";
        QTest::newRow("empty clears") << "" << " ";
        QTest::newRow("zero clears") << "0" << " ";
        // A word has no number and reads as 0, so it clears the line and is not shown.
        QTest::newRow("word clears") << "Attendere" << " ";
    }
    void statusText()
    {
        QFETCH(QString, text);
        QFETCH(QString, panel);
        MostraStato(text, false);
        QCOMPARE(m_pannelli.messaggi, panel);
    }

    void statusBeyondLoadedEntries()
    {
        // Code 185 is inside the allowed range but the table ends at 180: the number itself is
        // shown and no error box appears.
        G().TestiMessaggi = Testi(180);
        MostraStato(QStringLiteral("185"), false);
        QCOMPARE(m_pannelli.messaggi, QStringLiteral(" 185"));
    }

    void hourglass()
    {
        // The second argument asks for the wait pointer along with the text.
        MostraStato(QStringLiteral("185"), true);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // A second busy call does not stack a second pointer.
        MostraStato(QStringLiteral("186"), true);
        // One call with false must bring the normal pointer back after two busy calls. Had the
        // second pushed another cursor, one would still be left here.
        MostraStato(QString(), false);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(m_pannelli.messaggi, QStringLiteral(" "));
    }

    void statusWithoutMainWindow()
    {
        // The services can be called before a main window exists or after it has gone; the three
        // calls below must then do nothing and not follow the null pointer.
        G().PannelliStato = nullptr;
        MostraStato(QStringLiteral("185"), false);
        ScriviStato(QStringLiteral("x"));
        AttivaTimer(QStringLiteral("ON"));
        QVERIFY(m_pannelli.messaggi.isEmpty());
    }

    void freeStatus()
    {
        ScriviStato(QStringLiteral("Salvato"));
        QCOMPARE(m_pannelli.stato, QStringLiteral(" Salvato"));
        // An ordinary text also starts the status timer.
        QCOMPARE(m_pannelli.timerStato, 1);
        // Put back to -1, otherwise the 1 of the first call would hide whether the second one
        // touched the timer.
        m_pannelli.timerStato = -1;
        // With true the text is written and the timer is left alone, neither started nor stopped.
        ScriviStato(QStringLiteral("Fisso"), true);
        QCOMPARE(m_pannelli.stato, QStringLiteral(" Fisso"));
        QCOMPARE(m_pannelli.timerStato, -1);
    }

    // The comparison is exact: "ON" starts both timers, and the other values tried, "on" included,
    // stop them.
    void timers_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("on");
        QTest::newRow("ON") << "ON" << 1;
        QTest::newRow("OFF") << "OFF" << 0;
        QTest::newRow("lower case is off") << "on" << 0;
    }
    void timers()
    {
        QFETCH(QString, state);
        QFETCH(int, on);
        AttivaTimer(state);
        QCOMPARE(m_pannelli.timerOrologio, on);
        QCOMPARE(m_pannelli.timerStato, on);
    }

    // Entry n is the n-th row in key order, whatever the keys; the column is
    // the current language's; Null gives "".
    void loadTable_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QStringList>("expected");
        // The keys 5, 7, 30 and 40 become entries 1 to 4, although the rows are inserted in
        // another order. The Null under key 30 still takes its place as entry 3; skipping it would
        // move "quattro" and give later codes the wrong text.
        QTest::newRow("Italian") << "Italiano" << QStringList{"", "uno", "due", "", "quattro"};
        QTest::newRow("English") << "English" << QStringList{"", "one", "", "three", "four"};
    }
    void loadTable()
    {
        QFETCH(QString, lingua);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        Globali& g = G();
        g.DB = ArchivioMessaggi(dir, QStringLiteral(
            "INSERT INTO \"Messaggi\" VALUES (40, 'quattro', 'four');"
            "INSERT INTO \"Messaggi\" VALUES (5, 'uno', 'one');"
            "INSERT INTO \"Messaggi\" VALUES (30, NULL, 'three');"
            "INSERT INTO \"Messaggi\" VALUES (7, 'due', NULL);"));
        g.Impostazioni.Lingua = lingua;
        CaricaMessaggi();
        QCOMPARE(g.TestiMessaggi, expected);
        // A Null in the column is ordinary data and must not raise the error box.
        QVERIFY(m_boxes.isEmpty());
        // After a change of language the same code shows the same position.
        Messaggio(QStringLiteral("003"));
        // Code 3 shows entry 3, so the box holds "" in Italian and "three" in English.
        QCOMPARE(m_boxes.last().testo, expected[3]);
        // The database object is global and outlives this function, while the temporary folder is
        // removed on return. The file has to be closed first.
        g.DB.Close();
    }

    // A text of the table longer than any message is held to the limit as
    // it is read: its start kept, a character outside the basic plane never
    // cut in two; the texts around it are read whole.
    void loadHeldToLimit_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("expected");
        const QString limite(kMassimoMessaggio, QLatin1Char('a'));
        // One short of the limit, so that the two halves of the next character fall on either side
        // of it.
        const QString quasi(kMassimoMessaggio - 1, QLatin1Char('a'));
        const QString piatto = QString::fromUtf8("\xF0\x9F\x8D\xB2");   // one character, two halves
        QTest::newRow("at the limit") << limite << limite;
        QTest::newRow("one beyond") << limite + QStringLiteral("b") << limite;
        // "Avvio " is six characters long, hence the limit less 6 for the rest of the text.
        QTest::newRow("megabytes") << QStringLiteral("Avvio ") + QString(12 * 1024 * 1024, QLatin1Char('x'))
                                   << QStringLiteral("Avvio ") + QString(kMassimoMessaggio - 6, QLatin1Char('x'));
        // Keeping the pair would pass the limit by one and keeping half of it would leave a broken
        // character, so the result is one shorter than the limit.
        QTest::newRow("a pair across the limit") << quasi + piatto + QStringLiteral("c") << quasi;
        // Two short of the limit plus the pair's two halves is exactly the limit: the pair stays
        // and the "c" goes.
        QTest::newRow("a pair just inside") << quasi.chopped(1) + piatto + QStringLiteral("c")
                                            << quasi.chopped(1) + piatto;
    }
    void loadHeldToLimit()
    {
        QFETCH(QString, testo);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        Globali& g = G();
        g.DB = ArchivioMessaggi(dir, QStringLiteral(
            "INSERT INTO \"Messaggi\" VALUES (1, 'uno', 'one');"
            "INSERT INTO \"Messaggi\" VALUES (2, NULL, 'two');"
            "INSERT INTO \"Messaggi\" VALUES (3, 'tre', 'three');"));
        // The long text goes in as a parameter, so megabytes need not be quoted inside the
        // statement. Row 2 was inserted as Null to be filled here.
        g.DB.Execute(QStringLiteral("UPDATE Messaggi SET Italiano = ? WHERE Numero = 2"), QVariantList{testo});
        g.Impostazioni.Lingua = QStringLiteral("Italiano");
        CaricaMessaggi();
        QCOMPARE(g.TestiMessaggi.size(), 4);
        QCOMPARE(g.TestiMessaggi[1], QStringLiteral("uno"));
        // The lengths are compared first, so a wrong cut is reported as two numbers before the
        // long texts are compared.
        QCOMPARE(g.TestiMessaggi[2].size(), expected.size());
        QCOMPARE(g.TestiMessaggi[2], expected);
        QCOMPARE(g.TestiMessaggi[3], QStringLiteral("tre"));
        QVERIFY(m_boxes.isEmpty());
        g.DB.Close();
    }

    void loadFailures()
    {
        QTemporaryDir dir;
        Globali& g = G();
        g.DB = supporto::CreaArchivio(g.WS, dir.filePath(QStringLiteral("m.mdb")), QStringLiteral(
            "CREATE TABLE \"Altro\" (\"x\" INTEGER);"));
        // No table: the texts in memory stay, nothing is shown.
        CaricaMessaggi();
        // The 600 entries of init() and entry 0 are still there: a failed load must not empty the
        // list.
        QCOMPARE(g.TestiMessaggi.size(), 601);
        QVERIFY(m_boxes.isEmpty());
        // Closed before the variable is given another archive of the same folder.
        g.DB.Close();

        g.DB = supporto::CreaArchivio(g.WS, dir.filePath(QStringLiteral("n.mdb")), QStringLiteral(
            "CREATE TABLE \"Messaggi\" (\"Numero\" INTEGER NOT NULL, \"Italiano\" LONGTEXT);"
            "CREATE UNIQUE INDEX \"Messaggi.PrimaryKey\" ON \"Messaggi\"(\"Numero\");"
            "INSERT INTO \"Messaggi\" VALUES (1, 'uno');"
            "INSERT INTO \"Messaggi\" VALUES (2, 'due');"));
        // A language without a column: the box without location code, from
        // the built-in text of entry 222 since the table has no such entry.
        g.Impostazioni.Lingua = QStringLiteral("Tedesco");
        CaricaMessaggi();
        // The rows are still counted, so the list has entry 0 and two empty texts: the old table
        // is gone though no text could be read.
        QCOMPARE(g.TestiMessaggi, (QStringList{"", "", ""}));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].stile, 16);
        // The box begins with the error's own words, not with a "#" line, because this failure is
        // reported with an empty place.
        QVERIFY2(m_boxes[0].testo.startsWith(QStringLiteral("Errore n. 3265\n")), qPrintable(m_boxes[0].testo));

        // An empty table leaves entry 0 alone.
        g.DB.Execute(QStringLiteral("DELETE FROM Messaggi"));
        g.Impostazioni.Lingua = QStringLiteral("Italiano");
        CaricaMessaggi();
        QCOMPARE(g.TestiMessaggi, QStringList{QString()});
        g.DB.Close();
    }

    // The real box: buttons, icon and default button of each style, and the
    // Windows answer of the button pressed.
    void realBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        // Labels are compared as the button holds them, with the "&" of the shortcut key, and they
        // follow the program's language and not the system's.
        QTest::newRow("16") << "082" << "Italiano" << QStringList{"OK"} << "OK"
                            << int(QMessageBox::Critical) << "OK" << vbOK;
        QTest::newRow("48") << "003" << "Italiano" << QStringList{"OK"} << "OK"
                            << int(QMessageBox::Warning) << "OK" << vbOK;
        QTest::newRow("64") << "032" << "Italiano" << QStringList{"OK"} << "OK"
                            << int(QMessageBox::Information) << "OK" << vbOK;
        QTest::newRow("65") << "042" << "Italiano" << QStringList{"OK", "Annulla"} << "OK"
                            << int(QMessageBox::Information) << "Annulla" << vbCancel;
        QTest::newRow("36") << "001" << "Italiano" << QStringList{"&Sì", "&No"} << "&Sì"
                            << int(QMessageBox::Question) << "&Sì" << vbYes;
        QTest::newRow("292") << "004" << "Italiano" << QStringList{"&Sì", "&No"} << "&No"
                             << int(QMessageBox::Question) << "&No" << vbNo;
        QTest::newRow("35") << "014" << "English" << QStringList{"&Yes", "&No", "Cancel"} << "&Yes"
                            << int(QMessageBox::Question) << "Cancel" << vbCancel;
        // The button pressed is not the default one, so an answer taken from the default would be
        // noticed.
        QTest::newRow("547") << "125" << "Italiano" << QStringList{"&Sì", "&No", "Annulla"}
                             << "Annulla" << int(QMessageBox::Question) << "&No" << vbNo;
    }
    void realBox()
    {
        QFETCH(QString, text);
        QFETCH(QString, lingua);
        QFETCH(QStringList, buttons);
        QFETCH(QString, defaultButton);
        QFETCH(int, icon);
        QFETCH(QString, press);
        QFETCH(int, answer);
        G().Presentatore = nullptr;
        G().Impostazioni.Lingua = lingua;

        QStringList seen;
        QString seenDefault;
        int seenIcon = -1;
        QString seenTitle;
        // Set before Messaggio(), which blocks until the box is closed. The timer runs in the
        // box's event loop, reads the box, then closes it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            QAbstractButton* toPress = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                seen << b->text();
                if (b->text() == press)
                    toPress = b;
            }
            if (box->defaultButton())
                seenDefault = box->defaultButton()->text();
            // If the expected label is not there the box is still closed, so the test fails on the
            // comparisons below and does not hang.
            if (toPress)
                toPress->click();
            else
                box->done(0);
        });
        // vbTrue is needed here: without it the button pressed would not be returned.
        const int result = Messaggio(text, vbTrue);
        // The order of dialog buttons depends on the platform's style, so both lists are sorted
        // before they are compared.
        std::sort(seen.begin(), seen.end());
        std::sort(buttons.begin(), buttons.end());
        QCOMPARE(seen, buttons);
        QCOMPARE(seenDefault, defaultButton);
        QCOMPARE(seenIcon, icon);
        QCOMPARE(seenTitle, QStringLiteral("Pradimor Doru Vaze"));
        QCOMPARE(result, answer);
    }

    // The plain box of composed texts: a caller's own title or, left empty,
    // the application's, both to the recorder and on the real box, which
    // stands over the active window and gives back the button pressed.
    void plainBox_data()
    {
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("seenTitle");
        QTest::addColumn<int>("answer");
        const QString app = QStringLiteral("Pradimor Doru Vaze");
        const QString own = QStringLiteral("RunFile: Errore di esecuzione");
        // Style 0 has no No button, yet vbNo is expected: the recorder's answer is passed on
        // without being checked against the style.
        QTest::newRow("recorded, application title") << true << QString() << 0 << "" << app << vbNo;
        QTest::newRow("recorded, own title") << true << own << 16 << "" << own << vbNo;
        QTest::newRow("real, application title") << false << QString() << 0 << "OK" << app << vbOK;
        QTest::newRow("real, own title") << false << own << 16 << "OK" << own << vbOK;
        QTest::newRow("real, question answered No") << false << own << 36 << "&No" << own << vbNo;
    }
    void plainBox()
    {
        QFETCH(bool, recorded);
        QFETCH(QString, title);
        QFETCH(int, style);
        QFETCH(QString, press);
        QFETCH(QString, seenTitle);
        QFETCH(int, answer);
        // These rows never open a window and return early, so their column for the button to press
        // stays empty.
        if (recorded) {
            m_risposta = vbNo;
            QCOMPARE(MostraBox(QStringLiteral("Testo"), style, title), answer);
            QCOMPARE(m_boxes.size(), 1);
            QCOMPARE(m_boxes[0].testo, QStringLiteral("Testo"));
            QCOMPARE(m_boxes[0].stile, style);
            QCOMPARE(m_boxes[0].titolo, seenTitle);
            return;
        }
        G().Presentatore = nullptr;
        QWidget finestra;
        finestra.show();
        QApplication::setActiveWindow(&finestra);
        // The box takes the active window as its parent, so the window must really be active
        // before the box is asked for.
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        QString titoloVisto, testoVisto;
        QWidget* sopra = nullptr;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            titoloVisto = box->windowTitle();
            testoVisto = box->text();
            sopra = box->parentWidget();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == press) {
                    // Leaves at once after the click; the done(0) below is for a box in which no
                    // label matched.
                    b->click();
                    return;
                }
            box->done(0);
        });
        const int result = MostraBox(QStringLiteral("Testo"), style, title);
        QCOMPARE(testoVisto, QStringLiteral("Testo"));
        QCOMPARE(titoloVisto, seenTitle);
        // The parent must be the test's window: that keeps the box above it.
        QCOMPARE(sopra, &finestra);
        QCOMPARE(result, answer);
        // The recorder must not have been called as well, or the text would have been shown twice.
        QVERIFY(m_boxes.isEmpty());
    }
};

// Makes a QApplication, which the widgets and cursors used here need, and runs the private slots.
// The moc file is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestMessaggi)
#include "tst_messaggi.moc"
