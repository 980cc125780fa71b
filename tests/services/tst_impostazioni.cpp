// The settings file: reading every key into the settings record, writing
// one key, window placements, the archive password and the missing-file check.
#include "services/Globali.h"
#include "services/Funzioni.h"
#include "services/Impostazioni.h"
#include "services/DoruVazePredefinito.h"
#include "platform/ini/ProfileFile.h"
#include "services/Messaggi.h"
#include "support/Archivi.h"
#include "support/GuardiaPipe.h"
#include "support/MessaggiSorgente.h"
#include "support/RegistroBox.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <stdexcept>
#include <thread>

#include <sys/stat.h>

namespace {

// The settings record's fields by key name, for the table of cases.
QVariant campo(const RecordImpostazioni& r, const QString& nome)
{
    // Each entry reads its field when called, through a reference to r, so the table must not
    // outlive this function. The int() casts give those fields the same QVariant type as the int
    // figures expected in the cases.
    const QHash<QString, std::function<QVariant()>> campi = {
        {"RagioneSociale", [&] { return QVariant(r.RagioneSociale); }},
        {"Provincia", [&] { return QVariant(r.Provincia); }},
        {"PercorsoArchivi", [&] { return QVariant(r.PercorsoArchivi); }},
        {"PercorsoImmagini", [&] { return QVariant(r.PercorsoImmagini); }},
        {"AltroBackup", [&] { return QVariant(r.AltroBackup); }},
        {"ImportaEsporta", [&] { return QVariant(r.ImportaEsporta); }},
        {"BarraStrumenti", [&] { return QVariant(int(r.BarraStrumenti)); }},
        {"UM", [&] { return QVariant(int(r.UM)); }},
        {"Nascondi", [&] { return QVariant(int(r.Nascondi)); }},
        {"DoruVaze", [&] { return QVariant(r.DoruVaze); }},
        {"Lingua", [&] { return QVariant(r.Lingua); }},
        {"DecBase", [&] { return QVariant(r.DecBase); }},
        {"Visualizza", [&] { return QVariant(int(r.Visualizza)); }},
        {"AutoBackup", [&] { return QVariant(r.AutoBackup); }},
        {"TipoOper", [&] { return QVariant(r.TipoOper); }},
        {"Prodotti.Top", [&] { return QVariant(r.Prodotti.Top); }},
        {"Ricette.BarraDivisore", [&] { return QVariant(r.Ricette.BarraDivisore); }},
        {"SpesaMenu.Selection", [&] { return QVariant(r.SpesaMenu.Selection); }},
        {"ScaricoMenu.Selection", [&] { return QVariant(r.ScaricoMenu.Selection); }},
        {"Note.Width", [&] { return QVariant(r.Note.Width); }},
    };
    // An unknown name yields an empty std::function, and calling that throws
    // std::bad_function_call. A new case on another field therefore needs its entry in the table
    // above first.
    return campi.value(nome)();
}

} // namespace

// The tests work on shared state: the global record behind G(), Pradimor.ini in m_dir, and
// environment variables. init() resets the record, the file, the message texts, the boxes and the
// archive variable before each test and each data row. The per-user mode, the write check,
// XDG_CONFIG_HOME and G().DB are not reset there, so a test that changes one of them has to put it
// back itself.
class TestImpostazioni : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    supporto::RegistroBox m_box{supporto::RegistroBox::SempreOk};

    // Replaces the whole settings file with the text in UTF-8. The file is closed when f goes out
    // of scope, so the bytes are there for the reader on return. A failing QVERIFY in here leaves
    // this helper, not the test that called it.
    void scrivi(const QString& testo)
    {
        QFile f(m_dir.filePath(QStringLiteral("Pradimor.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo.toUtf8());
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Runs before each data row too, so a row with an empty file text really starts without a
        // settings file and does not read the one of the row before.
        QFile::remove(m_dir.filePath(QStringLiteral("Pradimor.ini")));
        // The program folder is kept with its closing slash, as the file name is put straight
        // after it.
        G().PercorsoProgramma = m_dir.path() + QLatin1Char('/');
        G().Impostazioni = RecordImpostazioni();
        G().TestiMessaggi.clear();
        m_box.azzera();
        // If it were left set, this variable would supply the archive folder wherever
        // PercorsoArchivi is absent, as archiveFolderFromEnvironment shows.
        qunsetenv("MESTOLIX_ARCHIVE");
    }

    void read_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("text") << "[UTENTE]\nRagioneSociale=Trattoria da Gino\n"
                              << "RagioneSociale" << QVariant("Trattoria da Gino");
        // A single space is how ScriviIni stores an empty value, so it has to read back as empty
        // text here and as 0 for a number in the next row.
        QTest::newRow("text written empty") << "[UTENTE]\nProvincia= \n" << "Provincia" << QVariant("");
        QTest::newRow("number written empty") << "[PREFERENZE]\nUM= \n" << "UM" << QVariant(0);
        QTest::newRow("boolean yes") << "[PREFERENZE]\nBarraStrumenti=-1\n" << "BarraStrumenti" << QVariant(-1);
        QTest::newRow("number followed by letters") << "[PRODOTTI]\nTop=12abc\n" << "Prodotti.Top"
                                                    << QVariant(12);
        QTest::newRow("word is 0") << "[PREFERENZE]\nNascondi=abc\n" << "Nascondi" << QVariant(0);
        // A tie goes to the even neighbour: 2.5 becomes 2, where rounding half up would give 3.
        QTest::newRow("half to even") << "[PRODOTTI]\nTop=2.5\n" << "Prodotti.Top" << QVariant(2);
        // In a whole-number key the comma ends the figure, so 1200,7 reads as 1200. DoruVaze
        // further down takes the comma as its decimal sign: 30,5 reads as 30.5.
        QTest::newRow("comma stops the number") << "[PRODOTTI]\nTop=1200,7\n" << "Prodotti.Top"
                                                << QVariant(1200);
        QTest::newRow("section and key in other case") << "[ricette]\nbarradivisore=3000\n"
                                                       << "Ricette.BarraDivisore" << QVariant(3000);
        // This setting is on unless the file says otherwise: absent and empty both give 1, and a
        // written 0 stays 0. Reading an empty value as 0, as UM does, would turn it off.
        QTest::newRow("Visualizza absent") << "" << "Visualizza" << QVariant(1);
        QTest::newRow("Visualizza empty") << "[SUGGERIMENTI]\nVisualizza= \n" << "Visualizza" << QVariant(1);
        QTest::newRow("Visualizza 0") << "[SUGGERIMENTI]\nVisualizza=0\n" << "Visualizza" << QVariant(0);
        QTest::newRow("Lingua absent") << "" << "Lingua" << QVariant("Italiano");
        QTest::newRow("Lingua blank") << "[PREFERENZE]\nLingua= \n" << "Lingua" << QVariant("Italiano");
        QTest::newRow("Lingua") << "[PREFERENZE]\nLingua=English\n" << "Lingua" << QVariant("English");
        QTest::newRow("DoruVaze decimal comma") << "[PREFERENZE]\nDoruVaze=30,5\n" << "DoruVaze"
                                                << QVariant(30.5);
        // The 33 is the figure read() puts in the record before loading. Finding it afterwards
        // tells a value left alone from one reset to 0.
        QTest::newRow("DoruVaze empty keeps the value") << "[PREFERENZE]\nDoruVaze=\n" << "DoruVaze"
                                                        << QVariant(33.0);
        // a default the configuration's box would refuse (one an earlier
        // analysis command wrote) is not priced against
        QTest::newRow("DoruVaze of millions keeps the value") << "[PREFERENZE]\nDoruVaze=8000000\n" << "DoruVaze"
                                                              << QVariant(33.0);
        QTest::newRow("DoruVaze just above the whole keeps the value") << "[PREFERENZE]\nDoruVaze=100,01\n"
                                                                      << "DoruVaze" << QVariant(33.0);
        // The upper limit belongs to the range: 100 is taken, while 100,01 in the row above is
        // not.
        QTest::newRow("DoruVaze the whole price") << "[PREFERENZE]\nDoruVaze=100\n" << "DoruVaze" << QVariant(100.0);
        QTest::newRow("currency decimals are text") << "[PREFERENZE]\nDecBase=2\n" << "DecBase"
                                                    << QVariant("2");
        QTest::newRow("date text") << "[AUTOBACKUP]\nAutoBackup=05/03/2024\n" << "AutoBackup"
                                   << QVariant("05/03/2024");
        QTest::newRow("picker option") << "[SELCARICO]\nTipoOper=-1\n" << "TipoOper" << QVariant("-1");
        QTest::newRow("16-bit selection") << "[SPESAMENU]\nSelection=1\n" << "SpesaMenu.Selection"
                                          << QVariant(1);
        QTest::newRow("32-bit selection") << "[SCARICOMENU]\nSelection=1\n"
                                          << "ScaricoMenu.Selection" << QVariant(1);
        // The figure 70000 fits a 32-bit field, so it is the set of options, not the size of the
        // field, that turns it into 0.
        QTest::newRow("selection outside its options") << "[SCARICOMENU]\nSelection=70000\n"
                                                       << "ScaricoMenu.Selection" << QVariant(0);
        QTest::newRow("last section") << "[NOTE]\nWidth=4800\n" << "Note.Width" << QVariant(4800);
        // Without the C++ escapes the file holds two backslashes at each place. The leading pair
        // marks a network folder and stays double; each later pair becomes one slash.
        QTest::newRow("doubled backslashes") << "[PERCORSI]\nPercorsoImmagini=\\\\srv\\\\Foto\\\\Ricette\\\\\n"
                                             << "PercorsoImmagini" << QVariant("//srv/Foto/Ricette/");
        // A folder not whole (another system's drive, a relative one) is
        // no folder: used, it would land where the program was started.
        QTest::newRow("a drive letter is not whole here") << "[PERCORSI]\nPercorsoImmagini=C:\\Foto\\\n"
                                                          << "PercorsoImmagini" << QVariant("");
        QTest::newRow("a relative folder is none") << "[PERCORSI]\nImportaEsporta=-0,5\n" << "ImportaEsporta"
                                                   << QVariant("");
        QTest::newRow("the removable media stays") << "[PERCORSI]\nImportaEsporta=A:\\\n" << "ImportaEsporta"
                                                   << QVariant("A:/");
        // The leading pair is kept, the pair inside the path shrinks to one separator, and the
        // missing closing slash is added.
        QTest::newRow("network folder keeps two separators")
            << "[PERCORSI]\nPercorsoImmagini=\\\\server\\foto\\\\piatti\n" << "PercorsoImmagini"
            << QVariant("//server/foto/piatti/");
        QTest::newRow("doubled slashes") << "[PERCORSI]\nPercorsoArchivi=/home/gino//archivio\n"
                                         << "PercorsoArchivi" << QVariant("/home/gino/archivio/");
        // No closing slash is added to an empty folder: that would turn "no folder" into the root
        // "/".
        QTest::newRow("empty folder stays empty") << "[PERCORSI]\nAltroBackup= \n" << "AltroBackup"
                                                  << QVariant("");
    }
    void read()
    {
        QFETCH(QString, file);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        // An empty text leaves the file absent instead of creating an empty one, so the "absent"
        // rows also cover a missing file.
        if (!file.isEmpty())
            scrivi(file);
        // Set after init() has cleared the record, because a DoruVaze that is empty or out of
        // range leaves the running figure as it was. The "keeps the value" rows look for this 33.
        G().Impostazioni.DoruVaze = 33;
        LeggiConfigurazione();
        QCOMPARE(campo(G().Impostazioni, field), expected);
        QVERIFY(m_box.boxes.isEmpty());
    }

    void missingFileGivesDefaults()
    {
        // Stale values are put in first, to show that loading without a file overwrites them with
        // the defaults and does not leave them standing.
        G().Impostazioni.RagioneSociale = QStringLiteral("old");
        G().Impostazioni.Prodotti.Top = 99;
        LeggiConfigurazione();
        QCOMPARE(G().Impostazioni.RagioneSociale, QString());
        QCOMPARE(G().Impostazioni.Prodotti.Top, 0);
        QCOMPARE(G().Impostazioni.Lingua, QStringLiteral("Italiano"));
        QCOMPARE(int(G().Impostazioni.Visualizza), 1);
        QVERIFY(m_box.boxes.isEmpty());
    }

    // A value no setting of its kind can take (not a number, too large for
    // its field, outside its options) reads as its default, as an absent
    // key does, without a box; the keys after it are read.
    void badValueReadsAsDefault_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("DoruVaze no number")
            << "[PREFERENZE]\nBarraStato=-1\nDoruVaze=molto\nLingua=English\n[PRODOTTI]\nTop=5\n";
        // 40000 is above 32767, the most a signed 16-bit field holds, so UM has to read as 0 and
        // not as a wrapped negative number.
        QTest::newRow("16-bit overflow")
            << "[PREFERENZE]\nBarraStato=-1\nUM=40000\nLingua=English\n[PRODOTTI]\nTop=5\n";
        // These figures fit their fields but are not among their options. -1 is a proper yes for
        // BarraStato in the same file, yet not for UM or ValoriNutri.
        QTest::newRow("an option the program never writes")
            << "[PREFERENZE]\nBarraStato=-1\nUM=-1\nValoriNutri=-1\nFisso=2\nLingua=English\n[PRODOTTI]\nTop=5\n";
        QTest::newRow("32-bit overflow before")
            << "[PREFERENZE]\nBarraStato=-1\nLingua=English\n[RICETTE]\nTop=99999999999999\nMax=7\n"
               "[PRODOTTI]\nTop=5\n";
    }
    void badValueReadsAsDefault()
    {
        QFETCH(QString, file);
        scrivi(file);
        // These starting values differ from what the file and the defaults give, so a load that
        // stopped at the bad key would leave them visible. In the file BarraStato comes before the
        // bad value, and Lingua and the products' Top come after it.
        G().Impostazioni.Lingua = QStringLiteral("Tedesco");
        G().Impostazioni.Prodotti.Top = 77;
        G().Impostazioni.DoruVaze = 33;
        G().Impostazioni.UM = 1;
        G().Impostazioni.Ricette.Top = 5;
        LeggiConfigurazione();
        QCOMPARE(int(G().Impostazioni.BarraStato), -1);
        QCOMPARE(G().Impostazioni.Lingua, QStringLiteral("English"));
        QCOMPARE(G().Impostazioni.Prodotti.Top, 5);
        // DoruVaze differs from the other settings here: a bad figure leaves the 33 set above,
        // while UM and the recipes' Top, set to 1 and 5, fall to 0.
        QCOMPARE(G().Impostazioni.DoruVaze, 33.0);
        QCOMPARE(int(G().Impostazioni.UM), 0);
        QCOMPARE(int(G().Impostazioni.ValoriNutri), 0);
        QCOMPARE(int(G().Impostazioni.Fisso), 0);
        QCOMPARE(G().Impostazioni.Ricette.Top, 0);
        // Max=7, written in the last row, is a number that fits but still reads as 0, being
        // outside its options. The other rows do not write the key.
        QCOMPARE(G().Impostazioni.Ricette.Max, 0);
        QVERIFY(m_box.boxes.isEmpty());
    }

    // A currency's decimals in the settings past what an amount keeps (an
    // earlier build wrote the nine of a currency table): read as the
    // nearest the program uses, so that no money mask takes more.
    void currencyDecimalsHeld_data()
    {
        QTest::addColumn<QString>("scritti");
        QTest::addColumn<QString>("letti");
        QTest::newRow("2") << "2" << "2";
        QTest::newRow("0") << "0" << "0";
        QTest::newRow("4") << "4" << "4";
        // Decimals are held to the range 0 to 4, not replaced by a default: 9 and 200 become 4 and
        // -1 becomes 0. The figure beyond 32 bits must also end at 4, so it may not be discarded
        // as unreadable.
        QTest::newRow("9") << "9" << "4";
        QTest::newRow("200") << "200" << "4";
        QTest::newRow("beyond 32 bits") << "99999999999" << "4";
        QTest::newRow("-1") << "-1" << "0";
    }
    void currencyDecimalsHeld()
    {
        QFETCH(QString, scritti);
        QFETCH(QString, letti);
        // arg() fills both places marked %1, so the base currency and the countervalue get the
        // same decimals and must be held alike.
        scrivi(QStringLiteral("[PREFERENZE]\nDivisaBase=EUR\nDecBase=%1\nDivisaControvalore=USD\nDecControvalore=%1\n")
                   .arg(scritti));
        LeggiConfigurazione();
        QCOMPARE(G().Impostazioni.DecBase, letti);
        QCOMPARE(G().Impostazioni.DecControvalore, letti);
        // The mask is one character longer than its decimals, so 4 decimals give 5 characters.
        // With 0 decimals it is empty, not a lone separator.
        QCOMPARE(MascheraDecimali(G().Impostazioni.DecBase).size(), letti == QLatin1String("0") ? 0 : letti.toInt() + 1);
    }

    void archiveFolderFromEnvironment()
    {
        // Given without a closing slash, to show that the load adds it; the database and backup
        // paths are then built on the completed folder.
        qputenv("MESTOLIX_ARCHIVE", "/tmp/Archivio");
        LeggiConfigurazione();
        QCOMPARE(G().Impostazioni.PercorsoArchivi, QStringLiteral("/tmp/Archivio/"));
        QCOMPARE(PercorsoDatabase(), QStringLiteral("/tmp/Archivio/VorkanaFC.mdb"));
        QCOMPARE(G().PercorsoBackup, QStringLiteral("/tmp/Archivio/BackUp/"));

        // The variable is still set here, so this shows that a folder written in the settings file
        // wins over the environment.
        scrivi(QStringLiteral("[PERCORSI]\nPercorsoArchivi=/srv/cucina/\n"));
        LeggiConfigurazione();
        QCOMPARE(G().Impostazioni.PercorsoArchivi, QStringLiteral("/srv/cucina/"));
    }

    void scriviIniKeepsTheRest()
    {
        scrivi(QStringLiteral("; impostazioni\n[UTENTE]\nRagioneSociale=Gino\nCap=40100\n"));
        // A null or empty value is stored as one space after the equals sign and the key stays.
        // The comment line and Cap must come through unchanged.
        ScriviIni(QStringLiteral("UTENTE"), QStringLiteral("RagioneSociale"), QString(), FileIni());
        // The file has no such section yet, so it is added at the end after a blank line.
        ScriviIni(QStringLiteral("PREFERENZE"), QStringLiteral("Nascondi"), QStringLiteral("-1"), FileIni());
        QFile f(FileIni());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("; impostazioni\n[UTENTE]\nRagioneSociale= \nCap=40100\n\n"
                                "[PREFERENZE]\nNascondi=-1\n"));
        // The fallback "x" is for absent keys. RagioneSociale is present but empty, so it gives
        // empty text; Indirizzo, below, is not in the file and gives "x".
        QCOMPARE(LeggiIni(QStringLiteral("UTENTE"), QStringLiteral("RagioneSociale"),
                          QStringLiteral("x"), FileIni()), QString());
        QCOMPARE(LeggiIni(QStringLiteral("UTENTE"), QStringLiteral("Indirizzo"),
                          QStringLiteral("x"), FileIni()), QStringLiteral("x"));
    }

    void windowPlacementRoundTrip()
    {
        // The file starts with just these sections: writing to NOTE must create its section, while
        // the other placements go into sections already there.
        scrivi(QStringLiteral("[PRODOTTI]\nTop=1\n[SPESAMENU]\nMax=2\n"));
        PosizioneFinestra p;
        p.Top = 150; p.Left = 300; p.Height = 6000; p.Width = 9000; p.Max = 2;
        p.BarraDivisore = 2500; p.Selection = 1;
        // The name is given in mixed case and the values are looked up under PRODOTTI afterwards,
        // so the case of a section name does not matter.
        ScriviPosizioneFinestra(QStringLiteral("Prodotti"), p);
        ScriviPosizioneFinestra(QStringLiteral("SPESAMENU"), p);
        // A section without the splitter key does not get one.
        ScriviPosizioneFinestra(QStringLiteral("NOTE"), p);
        QCOMPARE(LeggiIni("NOTE", "BarraDivisore", "none", FileIni()), QStringLiteral("none"));
        // Selection depends on the window too: p carries 1, but it is written for SPESAMENU and
        // not for PRODOTTI, whose record therefore reads 0 further down.
        QCOMPARE(LeggiIni("PRODOTTI", "Selection", "none", FileIni()), QStringLiteral("none"));

        // Clears the record, so the values checked below can come from nowhere but the file.
        G().Impostazioni = RecordImpostazioni();
        LeggiConfigurazione();
        const RecordImpostazioni& r = G().Impostazioni;
        QCOMPARE(r.Prodotti.Top, 150);
        QCOMPARE(r.Prodotti.BarraDivisore, 2500);
        QCOMPARE(r.Prodotti.Selection, 0);
        QCOMPARE(r.SpesaMenu.Selection, 1);
        QCOMPARE(r.SpesaMenu.Max, 2);
        QCOMPARE(r.Note.Width, 9000);
        QCOMPARE(r.Note.BarraDivisore, 0);
        // An unknown window name gives a null pointer, so a caller has to test the result before
        // using it.
        QVERIFY(G().Impostazioni.posizione(QStringLiteral("ignota")) == nullptr);
    }

    void password()
    {
        QCOMPARE(PasswordArchivio(), QStringLiteral("kitchenvault42"));
        scrivi(QStringLiteral("[DATABASE]\nPassword=altra\n"));
        // The key takes effect without a call to LeggiConfigurazione, because the password is
        // looked up when it is asked for and not kept in the settings record.
        QCOMPARE(PasswordArchivio(), QStringLiteral("altra"));
    }

    // The archive opens with the password of the settings, the historical one
    // when the key is absent.
    void openArchive()
    {
        QTemporaryDir archivio;
        {
            // The workspace lives just in this block, so it is gone before ApriArchivio opens the
            // same file.
            dao::Workspace ws(QStringLiteral("Crea"));
            ws.CreateDatabase(archivio.filePath(QStringLiteral("VorkanaFC.mdb")),
                              QStringLiteral("kitchenvault42")).Close();
        }
        scrivi(QStringLiteral("[PERCORSI]\nPercorsoArchivi=") + archivio.path() + QStringLiteral("\n"));
        LeggiConfigurazione();
        ApriArchivio();
        QVERIFY(G().DB.isOpen());
        // Canonical paths are compared, because the temporary folder may itself be reached through
        // a link and the two spellings could then differ.
        QCOMPARE(QFileInfo(G().DB.Name()).canonicalFilePath(),
                 QFileInfo(archivio.filePath(QStringLiteral("VorkanaFC.mdb"))).canonicalFilePath());
        ChiudiArchivio();
        QVERIFY(!G().DB.isOpen());

        // The archive was closed just above, so the next opening has to present a password again.
        // It picks up the new one from the file without another load of the settings.
        ScriviIni(QStringLiteral("DATABASE"), QStringLiteral("Password"), QStringLiteral("sbagliata"), FileIni());
        try {
            ApriArchivio();
            QFAIL("opened with a wrong password");
        } catch (const dao::DaoError& e) {
            QCOMPARE(e.number(), int(dao::err::NotValidPassword));
            // The text of the error may end up in a box or a log, so it must not repeat the
            // password that was tried.
            QVERIFY(!e.description().contains(QStringLiteral("sbagliata")));
        }
    }

    // A value the file cannot hold on one line is never written, whichever
    // writer is given it: the file stays byte for byte as it was, and none of
    // the other values given with it is written either.
    void valueOnSeveralLinesIsRefused()
    {
        scrivi(QStringLiteral("[UTENTE]\nRagioneSociale=Gino\n[PERCORSI]\nPercorsoArchivi=/srv/cucina/\n"));
        QFile f(FileIni());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray prima = f.readAll();
        f.close();
        try {
            // The sound key comes first on purpose: if values were checked while writing, Cap
            // would already be in the file when the second is refused. Written as it stands, that
            // second value would open another [PERCORSI] section with a different archive folder.
            ScriviIniChiavi({{QStringLiteral("UTENTE"), QStringLiteral("Cap"), QStringLiteral("40100")},
                             {QStringLiteral("UTENTE"), QStringLiteral("RagioneSociale"),
                              QStringLiteral("Osteria\n[PERCORSI]\nPercorsoArchivi=/tmp/")}},
                            FileIni());
            QFAIL("a value with line breaks was written");
        } catch (const dao::DaoError& e) {
            QCOMPARE(e.number(), 5);
            QVERIFY(e.description().startsWith(TestoMessaggio(980)));
            // The message ends with section and key, so the user learns which of the values was
            // refused.
            QVERIFY(e.description().endsWith(QStringLiteral("UTENTE/RagioneSociale")));
        }
        // A vertical tab counts as a line break too. This writer reports the refusal by returning
        // false and showing a box, where ScriviIniChiavi throws.
        QVERIFY(!ScriviIni(QStringLiteral("UTENTE"), QStringLiteral("RagioneSociale"), QStringLiteral("Osteria\vdel Ponte"),
                           FileIni()));
        QCOMPARE(m_box.boxes.size(), 1);
        QVERIFY(m_box.boxes[0].testo.startsWith(QStringLiteral("#027\n")));
        m_box.boxes.clear();
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared as raw bytes, since a changed line end or a rewritten section would not show in
        // the values read back.
        QVERIFY(f.readAll() == prima);
        f.close();
        LeggiConfigurazione();
        QCOMPARE(G().Impostazioni.RagioneSociale, QStringLiteral("Gino"));
        QCOMPARE(G().Impostazioni.PercorsoArchivi, QStringLiteral("/srv/cucina/"));
    }

    // A settings file that cannot be written is never reported as written.
    void unwritableSettingsFile()
    {
        scrivi(QStringLiteral("[UTENTE]\nRagioneSociale=Gino\n"));
        // The same kind of value goes through here, so the failures below come from the target and
        // not from what is written.
        QVERIFY(ScriviIni(QStringLiteral("UTENTE"), QStringLiteral("Cap"), QStringLiteral("1"), FileIni()));
        // A folder where the file should be: nothing can replace it.
        const QString bloccato = m_dir.filePath(QStringLiteral("bloccato.ini"));
        QVERIFY(QDir().mkpath(bloccato));
        QVERIFY(!ScriviIni(QStringLiteral("UTENTE"), QStringLiteral("Cap"), QStringLiteral("2"), bloccato));
        // Said in a box naming the file, once: the next failing write adds none.
        QCOMPARE(m_box.boxes.size(), 1);
        QCOMPARE(m_box.boxes[0].testo, TestoMessaggio(610) + QLatin1Char('\n') + QDir::toNativeSeparators(bloccato));
        // Another key, but the same file that cannot be written: the box was already shown for it,
        // so the count stays at 1.
        QVERIFY(!ScriviIni(QStringLiteral("UTENTE"), QStringLiteral("Localita"), QStringLiteral("2"), bloccato));
        QCOMPARE(m_box.boxes.size(), 1);
        // A write that goes through again: the next failure is said again.
        QVERIFY(ScriviIni(QStringLiteral("UTENTE"), QStringLiteral("Cap"), QStringLiteral("3"), FileIni()));
        // The successful write just before ends the silence, so this failure shows the second box.
        QVERIFY(!ScriviIni(QStringLiteral("UTENTE"), QStringLiteral("Cap"), QStringLiteral("4"), bloccato));
        QCOMPARE(m_box.boxes.size(), 2);
        m_box.boxes.clear();
        try {
            // The writer of several keys does not follow the once-only box: it throws error 75
            // each time, with the path in its text, and leaves the reporting to its caller.
            ScriviIniChiavi({{QStringLiteral("UTENTE"), QStringLiteral("Cap"), QStringLiteral("2")}}, bloccato);
            QFAIL("an unwritable settings file was reported as written");
        } catch (const dao::DaoError& e) {
            QCOMPARE(e.number(), 75);
            QVERIFY(e.description().startsWith(QStringLiteral("Impossibile scrivere il file delle impostazioni")));
            QVERIFY(e.description().contains(bloccato));
        }
        // The folder must still be there: a failed write may not have removed what stood in its
        // place.
        QVERIFY(QFileInfo(bloccato).isDir());
    }

    // Several keys at once: all of them land, the other lines stay.
    void severalKeysAtOnce()
    {
        scrivi(QStringLiteral("; nota\n[PREFERENZE]\nDivisaBase=EUR\nUM=1\n"));
        // The three entries take different ways: DivisaBase is replaced on its own line, DecBase
        // is new and goes to the end of its section, and UTENTE is a new section after a blank
        // line. The null string for Cap is stored as one space.
        ScriviIniChiavi({{QStringLiteral("PREFERENZE"), QStringLiteral("DivisaBase"), QStringLiteral("USD")},
                         {QStringLiteral("PREFERENZE"), QStringLiteral("DecBase"), QStringLiteral("2")},
                         {QStringLiteral("UTENTE"), QStringLiteral("Cap"), QString()}},
                        FileIni());
        QFile f(FileIni());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("; nota\n[PREFERENZE]\nDivisaBase=USD\nUM=1\nDecBase=2\n\n[UTENTE]\nCap= \n"));
    }

    // An installed program's folder cannot be written: the settings file is
    // the user's, made from the program folder's default at the first start.
    void settingsFileOfAnInstalledProgram_data()
    {
        QTest::addColumn<bool>("scrivibile");
        QTest::addColumn<bool>("predefinito");   // the program folder has its default file
        QTest::addColumn<bool>("avvia");
        QTest::addColumn<bool>("programma");   // started as the program is (main), not as a tool
        QTest::newRow("tool, program folder writable") << true << true << true << false;
        QTest::newRow("tool, installed, first start") << false << true << true << false;
        QTest::newRow("tool, installed, no default") << false << false << false << false;
        QTest::newRow("program from its build folder") << true << true << true << true;
        QTest::newRow("installed program, first start") << false << true << true << true;
        QTest::newRow("installed program, no default") << false << false << false << true;
    }
    void settingsFileOfAnInstalledProgram()
    {
        QFETCH(bool, scrivibile);
        QFETCH(bool, predefinito);
        QFETCH(bool, avvia);
        QFETCH(bool, programma);
        // Decides the mode for FileIni() from here on, so it has to be set before the first path
        // is asked for.
        ImpostazioniPerUtente(programma);
        // The user's own file is used when started as the program, even from a writable folder; a
        // tool uses it just when the program folder cannot be written.
        const bool delloUtente = programma || !scrivibile;
        QTemporaryDir config;
        // Sends the user's settings folder into a temporary one, so the test does not touch the
        // settings of whoever runs it.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // The temporary folder is in fact writable, so the result of the write check is supplied
        // here in its place.
        ImpostaProvaScrittura([scrivibile](const QString&) { return scrivibile; });
        if (predefinito)
            scrivi(QStringLiteral("[PREFERENZE]\nLingua=English\n"));
        const QString fileProgramma = m_dir.filePath(QStringLiteral("Pradimor.ini"));
        const QString utente = config.path() + QStringLiteral("/Mestolix/Pradimor.ini");

        QCOMPARE(FileIni(), delloUtente ? utente : fileProgramma);
        QCOMPARE(ControllaFileIni(), avvia);
        // A start that is refused must say why in one box; a start that goes on says nothing.
        QCOMPARE(m_box.boxes.size(), avvia ? 0 : 1);
        if (avvia) {
            LeggiConfigurazione();
            QCOMPARE(G().Impostazioni.Lingua, QStringLiteral("English"));
            QVERIFY(ScriviIni(QStringLiteral("PREFERENZE"), QStringLiteral("Lingua"), QStringLiteral("Italiano"),
                              FileIni()));
            // The user's settings change; the installed default does not.
            QCOMPARE(LeggiIni("PREFERENZE", "Lingua", "", FileIni()), QStringLiteral("Italiano"));
            QCOMPARE(LeggiIni("PREFERENZE", "Lingua", "", fileProgramma),
                     delloUtente ? QStringLiteral("English") : QStringLiteral("Italiano"));
            // A second start takes the user's file as it is.
            QVERIFY(ControllaFileIni());
            QCOMPARE(LeggiIni("PREFERENZE", "Lingua", "", FileIni()), QStringLiteral("Italiano"));
        }
        // The user's file comes from the default. Where the program folder has none, the refused
        // start must not leave an empty file behind, as the next start would take that for sound
        // settings.
        QCOMPARE(QFileInfo::exists(utente), delloUtente && predefinito);
        // These settings outlast the test and init() does not reset them, so they are undone here
        // for the tests that follow.
        ImpostaProvaScrittura({});
        ImpostazioniPerUtente(false);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Something that is no settings file where the user's settings file is
    // looked for: the start neither waits on it (a pipe, on the main thread
    // or on the thread deriving the archive's key early) nor reads it (a
    // file larger than any settings file); it is moved aside as a damaged
    // file, itself and not what a link points to, and the start goes on from
    // the program folder's default. A link to a sound settings file is the
    // user's settings, kept and read through.
    void notASettingsFile_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("folder") << "folder";
        QTest::newRow("larger than a settings file") << "over";
        QTest::newRow("link to a pipe") << "link to pipe";
        QTest::newRow("link to a folder") << "link to folder";
        QTest::newRow("link pointing nowhere") << "link nowhere";
        QTest::newRow("link to a settings file") << "link to file";
    }
    void notASettingsFile()
    {
        QFETCH(QString, caso);
        ImpostazioniPerUtente(true);
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        scrivi(QStringLiteral("[PREFERENZE]\nLingua=English\n"));     // the program folder's default
        const QString ini = config.path() + QStringLiteral("/Mestolix/Pradimor.ini");
        const QString target = config.filePath(QStringLiteral("altrove/Pradimor.ini"));
        QVERIFY(QDir().mkpath(QFileInfo(ini).absolutePath()));
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        QCOMPARE(FileIni(), ini);

        const bool link = caso.startsWith(QLatin1String("link"));
        // The odd object is made at the far end when the case is a link, and directly at the
        // settings path otherwise.
        const QString cosa = link ? target : ini;
        QString pipe;
        if (caso.endsWith(QLatin1String("pipe"))) {
            pipe = cosa;
            // Opening a pipe to read blocks until someone opens it to write. No writer comes here,
            // so a start that opened it without a check would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        }
        if (caso.endsWith(QLatin1String("folder")))
            QVERIFY(QDir().mkdir(cosa));
        if (caso == "over" || caso == "link to file") {
            QByteArray testo = "[UTENTE]\nRagioneSociale=Trattoria\n";
            // Comments up to one byte over the limit: text through and through.
            while (caso == "over" && testo.size() <= ini::MaxFileSize)
                testo += "; " + QByteArray(78, 'x') + '\n';
            // The loop adds lines of 81 bytes and may overshoot by most of one, so the cut brings
            // the text to exactly one byte over the limit, the smallest size that is refused.
            if (caso == "over")
                testo.truncate(ini::MaxFileSize + 1);
            QFile f(cosa);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(testo) == testo.size());
        }
        if (link)
            QVERIFY(QFile::link(target, ini));
        struct stat prima {};
        // lstat describes the link itself where stat would follow it. In the case of a link
        // pointing nowhere stat would simply fail.
        QCOMPARE(::lstat(QFile::encodeName(ini).constData(), &prima), 0);

        // The start: the early key on its thread, the settings read before
        // the lock, the check of the settings file.
        supporto::GuardiaPipe guardia(pipe);
        // Joined straight away, so the order is fixed and the settings file is not read by two
        // threads at once.
        std::thread preparazione(PreparaChiaveArchivioPerUtente);
        preparazione.join();
        LeggiConfigurazione();
        const bool avviato = ControllaFileIni();
        const QString riparte = TestoMessaggio(671);    // in the language the box was shown in
        // Loads again, because the check may have moved the object aside and made a new file; the
        // values tested below come from this second read.
        LeggiConfigurazione();
        // Stopped before the first check that can fail, as a failing check returns from the test
        // at once.
        guardia.ferma();
        QVERIFY2(!guardia.scattata(), "the start waited on the pipe");
        QVERIFY(avviato);

        if (caso == "link to file") {
            QVERIFY(m_box.boxes.isEmpty());
            QVERIFY(QFileInfo(ini).isSymLink());
            QCOMPARE(G().Impostazioni.RagioneSociale, QStringLiteral("Trattoria"));
            // Writing must go through the link as well: replacing the link with a plain file would
            // cut it off from the settings it points to.
            QVERIFY(ScriviIni(QStringLiteral("UTENTE"), QStringLiteral("Cap"), QStringLiteral("47121"), ini));
            QVERIFY(QFileInfo(ini).isSymLink());
            QCOMPARE(LeggiIni("UTENTE", "Cap", "", target), QStringLiteral("47121"));
        } else {
            QCOMPARE(m_box.boxes.size(), 1);
            QCOMPARE(m_box.boxes[0].testo.section(QLatin1Char('\n'), 0, 0), riparte);
            // QDir::System is needed for pipes and broken links, which a listing by AllEntries
            // alone leaves out.
            const QStringList copie = QDir(QFileInfo(ini).absolutePath())
                                          .entryList({QStringLiteral("Pradimor.ini.danneggiato-*")}, QDir::AllEntries | QDir::System);
            QCOMPARE(copie.size(), 1);
            const QString copia = QFileInfo(ini).absolutePath() + QLatin1Char('/') + copie[0];
            QVERIFY(m_box.boxes[0].testo.endsWith(QDir::toNativeSeparators(copia)));
            // What stood there is what was moved aside, as it was.
            struct stat spostato {};
            QCOMPARE(::lstat(QFile::encodeName(copia).constData(), &spostato), 0);
            // S_IFMT masks off the permission bits, so the kinds are compared. The same inode and
            // size show that the object was renamed, not copied, and that a link was not followed.
            QCOMPARE(spostato.st_mode & S_IFMT, prima.st_mode & S_IFMT);
            QCOMPARE(spostato.st_ino, prima.st_ino);
            QCOMPARE(spostato.st_size, prima.st_size);
            // What a link pointed to is untouched; nothing made where it pointed.
            if (link && !pipe.isEmpty()) {
                struct stat st {};
                QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &st), 0);
                QVERIFY(S_ISFIFO(st.st_mode));
            }
            QCOMPARE(QFileInfo(target).isDir(), caso == "link to folder");
            // Covers the link pointing nowhere too: its target must still be missing, so the new
            // settings file was not created through the link.
            QCOMPARE(QFileInfo::exists(target), caso == "link to pipe" || caso == "link to folder");
            // The settings now come from the program folder's default.
            QVERIFY(QFileInfo(ini).isFile() && !QFileInfo(ini).isSymLink());
            QVERIFY(!FileIniDanneggiato(ini));
            QCOMPARE(G().Impostazioni.Lingua, QStringLiteral("English"));
        }
        ImpostazioniPerUtente(false);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // At start-up the archive's base currency wins over the settings.
    void archiveCurrencyWins_data()
    {
        QTest::addColumn<QString>("ini");            // DivisaAttuale|DivisaBase|DecBase
        QTest::addColumn<QString>("archivio");       // val_base|dec_base, or "" for no row
        QTest::addColumn<bool>("corretto");
        QTest::addColumn<QString>("atteso");         // DivisaAttuale|DivisaBase|DecBase afterwards
        QTest::newRow("agreeing") << "EUR|EUR|2" << "EUR|2" << false << "EUR|EUR|2";
        // Codes are compared without regard to case, so nothing is corrected and the spelling in
        // the file stays as it was.
        QTest::newRow("agreeing but for case") << "eur|EUR|2" << "EUR|2" << false << "eur|EUR|2";
        QTest::newRow("settings ahead of the archive") << "USD|USD|2" << "EUR|2" << true << "EUR|EUR|2";
        // DivisaBase already matches the archive, but DivisaAttuale does not. One differing key is
        // enough for a correction.
        QTest::newRow("one key left behind") << "EUR|USD|2" << "USD|2" << true << "USD|USD|2";
        QTest::newRow("other decimals") << "JPY|JPY|2" << "JPY|0" << true << "JPY|JPY|0";
        QTest::newRow("no currency in the settings") << "||" << "EUR|2" << true << "EUR|EUR|2";
        QTest::newRow("the archive records none") << "USD|USD|2" << "" << false << "USD|USD|2";
    }
    void archiveCurrencyWins()
    {
        QFETCH(QString, ini);
        QFETCH(QString, archivio);
        QFETCH(bool, corretto);
        QFETCH(QString, atteso);
        // split() keeps empty parts, so "||" still gives three entries and v[2] exists.
        const QStringList v = ini.split(QLatin1Char('|'));
        scrivi(QStringLiteral("[PREFERENZE]\nDivisaAttuale=%1\nDivisaBase=%2\nDecBase=%3\n").arg(v[0], v[1], v[2]));
        LeggiConfigurazione();

        QTemporaryDir cartella;
        dao::Workspace ws(QStringLiteral("Valuta"));
        QString ddl = QStringLiteral("CREATE TABLE \"_AppoggioCambi\" (\"val_base\" TEXT(3) COLLATE JETTEXT, "
                                     "\"val_controvalore\" TEXT(3) COLLATE JETTEXT, \"cambio\" DOUBLE, "
                                     "\"dec_base\" SMALLINT, \"dec_controvalore\" SMALLINT, \"DoruVaze\" DOUBLE)");
        // With an empty column the table is made but has no row, which is how an archive that
        // records no currency looks.
        if (!archivio.isEmpty()) {
            const QStringList a = archivio.split(QLatin1Char('|'));
            ddl += QStringLiteral(";\nINSERT INTO \"_AppoggioCambi\" (val_base, dec_base) VALUES ('%1', %2)").arg(a[0], a[1]);
        }
        dao::Database db = supporto::CreaArchivio(ws, cartella.filePath(QStringLiteral("a.mdb")), ddl);

        QCOMPARE(AllineaValutaImpostazioni(db), corretto);
        const RecordImpostazioni& r = G().Impostazioni;
        QCOMPARE(QStringList({r.DivisaAttuale, r.DivisaBase, r.DecBase}).join(QLatin1Char('|')), atteso);
        // The file says the same, read afresh.
        G().Impostazioni = RecordImpostazioni();
        LeggiConfigurazione();
        // r refers to the global record itself, so after the reset and the new load it shows what
        // the file holds.
        QCOMPARE(QStringList({r.DivisaAttuale, r.DivisaBase, r.DecBase}).join(QLatin1Char('|')), atteso);

        // Recording a currency makes the support row when there is none.
        RegistraValutaArchivio(db, QStringLiteral("GBP"), 2);
        const ValutaArchivio registrata = LeggiValutaArchivio(db);
        QCOMPARE(registrata.codice, QStringLiteral("GBP"));
        QCOMPARE(registrata.decimali, QStringLiteral("2"));
        dao::Recordset righe = db.OpenRecordset(QStringLiteral("SELECT count(*) FROM [_AppoggioCambi]"),
                                                dao::dbOpenSnapshot);
        // Exactly one row whatever the case: an existing row is updated, and one is inserted just
        // where the table was empty.
        QCOMPARE(righe.Fields(0).Value().toInt(), 1);
        righe.Close();
        db.Close();
        ws.Close();
    }

    // The one writer of the default food cost holds the configuration's
    // rule: a figure its box would refuse is refused in words, in the
    // language of the program, and nothing is written (settings file,
    // running program, report support table); one it takes is written to
    // all three.
    void defaultFoodCostWriter_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<int>("lingua");        // message column: 1 Italian, 2 English
        QTest::addColumn<QString>("parole");    // in the refusal; empty when written
        QTest::addColumn<QString>("scritto");   // the settings file's value once written
        QTest::newRow("millions, Italian") << 8000000.0 << 1 << "8.000.000" << "";
        QTest::newRow("millions, English") << 8000000.0 << 2 << "from 0 to 100" << "";
        QTest::newRow("a cent above the whole") << 100.01 << 1 << "100,01" << "";
        QTest::newRow("below nothing") << -5.0 << 1 << "-5" << "";
        // NaN compares false with both 0 and 100, so a test for "below 0 or above 100" would let
        // it through. It needs a refusal of its own.
        QTest::newRow("not a figure") << std::nan("") << 2 << "The default food-cost percentage" << "";
        QTest::newRow("the whole price") << 100.0 << 1 << "" << "100";
        // The record and the table hold the number 32.5, while the settings file takes it with a
        // decimal comma.
        QTest::newRow("with decimals") << 32.5 << 1 << "" << "32,5";
        QTest::newRow("nothing") << 0.0 << 2 << "" << "0";
    }
    void defaultFoodCostWriter()
    {
        QFETCH(double, valore);
        QFETCH(int, lingua);
        QFETCH(QString, parole);
        QFETCH(QString, scritto);
        // All three places start at 30 (file, running record and support table), so a partial
        // write would show in one of them.
        scrivi(QStringLiteral("[PREFERENZE]\nDoruVaze=30\nLingua=Italiano\n"));
        LeggiConfigurazione();
        QCOMPARE(G().Impostazioni.DoruVaze, 30.0);
        QTemporaryDir cartella;
        dao::Workspace ws(QStringLiteral("Predefinito"));
        // Two rows on purpose: appoggio() joins the smallest and the largest figure, so "30|30"
        // becomes equal new values just when both rows were updated.
        G().DB = supporto::CreaArchivio(ws, cartella.filePath(QStringLiteral("a.mdb")),
                                        QStringLiteral("CREATE TABLE \"_AppoggioCambi\" (\"val_base\" TEXT(3), "
                                                       "\"DoruVaze\" DOUBLE);\n"
                                                       "INSERT INTO \"_AppoggioCambi\" VALUES ('EUR', 30);\n"
                                                       "INSERT INTO \"_AppoggioCambi\" VALUES ('USD', 30)"));
        G().TestiMessaggi = supporto::TestiSorgente(lingua);
        auto appoggio = [] {
            dao::Recordset rs = G().DB.OpenRecordset(
                QStringLiteral("SELECT MIN(DoruVaze), MAX(DoruVaze) FROM [_AppoggioCambi]"), dao::dbOpenSnapshot);
            const QString v = rs.Fields(0).Value().toString() + QLatin1Char('|') + rs.Fields(1).Value().toString();
            rs.Close();
            return v;
        };
        QFile f(FileIni());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray prima = f.readAll();
        f.close();

        // The result holds the words of the refusal and is empty when the figure was written, so a
        // value in it means failure.
        const std::optional<QString> rifiuto = ImpostaDoruVazePredefinito(valore);
        QCOMPARE(bool(rifiuto), !parole.isEmpty());
        // The check on its own must agree with the writer, as a caller may ask it beforehand
        // without writing.
        QCOMPARE(bool(RifiutoDoruVazePredefinito(valore)), !parole.isEmpty());
        if (rifiuto) {
            QVERIFY2(rifiuto->contains(parole), qPrintable(*rifiuto));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), prima);
            QCOMPARE(G().Impostazioni.DoruVaze, 30.0);
            QCOMPARE(appoggio(), QStringLiteral("30|30"));
            // the support table's own writer refuses it alike
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ScriviDoruVazeAppoggio(valore));
            QCOMPARE(appoggio(), QStringLiteral("30|30"));
        } else {
            // Read as raw text and not through LeggiConfigurazione, because the point is how the
            // figure is written in the file.
            QCOMPARE(ini::readProfileString(QStringLiteral("PREFERENZE"), QStringLiteral("DoruVaze"), QString(),
                                            FileIni()),
                     scritto);
            QCOMPARE(G().Impostazioni.DoruVaze, valore);
            QCOMPARE(appoggio(), QStringLiteral("%1|%1").arg(valore));
        }
        // The database is closed and the global handle emptied before its workspace closes, so the
        // next test does not find an archive whose folder is gone.
        G().DB.Close();
        G().DB = dao::Database();
        G().TestiMessaggi.clear();
        ws.Close();
    }

    // Without a settings file there is no archive folder, so no message table:
    // message 901 comes from the built-in texts.
    void missingFileIsReportedWithoutTheTable()
    {
        QVERIFY(!ControllaFileIni());
        QCOMPARE(m_box.boxes.size(), 1);
        QCOMPARE(m_box.boxes[0].stile, 16);
        QCOMPARE(m_box.boxes[0].testo,
                 QStringLiteral("Impossibile trovare il file delle impostazioni ") + m_dir.path()
                     + QStringLiteral("/Pradimor.ini. Il programma verrà chiuso."));

        m_box.boxes.clear();
        // An empty file is enough to start: the refusal is for a file that is missing, not for one
        // without keys.
        scrivi(QString());
        QVERIFY(ControllaFileIni());
        QVERIFY(m_box.boxes.isEmpty());
    }

    // A settings file overwritten with something that is no text: the start
    // goes on from the defaults (bars shown, Italian), the damaged file is
    // kept beside under a name of its own, and the box says where; a later
    // write (the daily copy's) goes into the new file, not after the junk.
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<bool>("danneggiato");
        // The length is given because the text contains NUL bytes; without it the array would end
        // at the first one.
        QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16) << true;
        QTest::newRow("zeros") << QByteArray(64, '\0') << true;
        // The Western code page of older files is text too ("Forlì").
        QTest::newRow("Western code page") << QByteArray("[UTENTE]\nLocalita=Forl\xec\n") << false;
        // Bytes that are not valid UTF-8 do not make a file damaged, since an older code page may
        // hold them. The NUL in the next row does.
        QTest::newRow("Western code page, high bytes") << QByteArray("[UTENTE]\nRagioneSociale=\xff\xfe\xfd\x80\n")
                                                       << false;
        QTest::newRow("NUL in a text") << QByteArray("[UTENTE]\nLocalita=Forl\x00\n", 24) << true;
        QTest::newRow("sound file, Windows line ends") << QByteArray("[UTENTE]\r\nRagioneSociale=Trattoria\r\n")
                                                       << false;
        QTest::newRow("sound file, accented") << QByteArray("[UTENTE]\nLocalita=Forl\xc3\xac\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void damagedFile()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(bool, danneggiato);
        const QString ini = m_dir.filePath(QStringLiteral("Pradimor.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(contenuto);
        }
        QCOMPARE(FileIniDanneggiato(ini), danneggiato);
        // Listed beforehand to find the new copy by difference. The pattern asks for a further dot
        // after "ini", so the settings file itself does not match.
        const QStringList primaDi = QDir(m_dir.path()).entryList({QStringLiteral("Pradimor.ini.*")});

        QVERIFY(ControllaFileIni());
        const QStringList copie = QDir(m_dir.path()).entryList({QStringLiteral("Pradimor.ini.*")});
        if (!danneggiato) {
            QVERIFY(m_box.boxes.isEmpty());
            QCOMPARE(copie, primaDi);
            QFile f(ini);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // A sound file must come through the check byte for byte, in its old code page and
            // with its own line ends.
            QCOMPARE(f.readAll(), contenuto);
            return;
        }
        // One copy more, holding the damaged bytes as they were.
        QCOMPARE(copie.size(), primaDi.size() + 1);
        QString copia;
        for (const QString& c : copie)
            if (!primaDi.contains(c))
                copia = m_dir.filePath(c);
        QVERIFY(copia.contains(QStringLiteral(".danneggiato-")));
        {
            QFile f(copia);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), contenuto);
        }
        QCOMPARE(m_box.boxes.size(), 1);
        QCOMPARE(m_box.boxes[0].testo.section(QLatin1Char('\n'), 0, 0), TestoMessaggio(671));
        QVERIFY(m_box.boxes[0].testo.endsWith(QDir::toNativeSeparators(copia)));
        // What now stands in its place must be accepted, or each later start would move another
        // copy aside.
        QVERIFY(!FileIniDanneggiato(ini));

        LeggiConfigurazione();
        QCOMPARE(int(G().Impostazioni.BarraStrumenti), -1);
        QCOMPARE(int(G().Impostazioni.BarraStato), -1);
        QCOMPARE(G().Impostazioni.Lingua, QStringLiteral("Italiano"));
        QCOMPARE(G().Impostazioni.DivisaBase, QStringLiteral("EUR"));
        QVERIFY(ScriviIni(QStringLiteral("AUTOBACKUP"), QStringLiteral("AutoBackup"), QStringLiteral("13/12/2026"),
                          ini));
        QVERIFY(!FileIniDanneggiato(ini));
        // The local variable ini does not hide the namespace here: a name before :: is looked up
        // among namespaces and types.
        QCOMPARE(ini::readProfileString(QStringLiteral("AUTOBACKUP"), QStringLiteral("AutoBackup"), QString(), ini),
                 QStringLiteral("13/12/2026"));
        // m_dir serves all the rows and init() removes just Pradimor.ini, so the copies are
        // cleared here.
        for (const QString& c : copie)
            QFile::remove(m_dir.filePath(c));
    }
};

QTEST_MAIN(TestImpostazioni)
#include "tst_impostazioni.moc"
