// File and folder checks, reading a text file, the RunFile error box, the
// calculator started from the settings and the pause that keeps events
// running.
#include "support/Tempi.h"
#include "platform/shell/Shell.h"
#include "services/FileShell.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "support/Cartelle.h"
#include "support/RegistroBox.h"
#include "support/Attese.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <sys/stat.h>

class TestFileShell : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    supporto::RegistroBox m_box{supporto::RegistroBox::SempreOk};

    QString scrivi(const QString& nome, const QByteArray& dati)
    {
        const QString p = m_dir.filePath(nome);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(dati);
        return p;
    }

private slots:
    void initTestCase()
    {
        G().TestiMessaggi = QStringList();
        for (int i = 0; i <= 1100; ++i)
            G().TestiMessaggi << QStringLiteral("E%1").arg(i);
        G().PercorsoProgramma = m_dir.path() + QLatin1Char('/');
        scrivi(QStringLiteral("ricetta.txt"), "x");
        scrivi(QStringLiteral(".nascosto"), "x");
        scrivi(QStringLiteral("foto/LEGGIMI"), "x");
        QDir(m_dir.path()).mkpath(QStringLiteral("vuota"));
    }
    void init()
    {
        m_box.azzera();
    }

    void esisteFile_data()
    {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<bool>("esiste");
        QTest::newRow("file") << "ricetta.txt" << true;
        QTest::newRow("hidden file") << ".nascosto" << true;
        QTest::newRow("folder") << "foto" << false;
        QTest::newRow("missing") << "manca.txt" << false;
        QTest::newRow("missing folder") << "manca/ricetta.txt" << false;
        QTest::newRow("any file, one without a dot") << "foto/*.*" << true;
        QTest::newRow("any file in an empty folder") << "vuota/*.*" << false;
        QTest::newRow("pattern") << "ric*.t?t" << true;
        QTest::newRow("pattern without match") << "*.pdf" << false;
        QTest::newRow("empty path") << "" << false;
    }
    void esisteFile()
    {
        QFETCH(QString, percorso);
        QFETCH(bool, esiste);
        const QString p = percorso.isEmpty() ? percorso : m_dir.filePath(percorso);
        QCOMPARE(EsisteFile(p), esiste);
        QVERIFY(m_box.boxes.isEmpty());
    }

    void esisteFileNonCambiaIlFile()
    {
        const QString p = scrivi(QStringLiteral("sola-lettura.txt"), "x");
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const QFileDevice::Permissions permessi = QFile::permissions(p);
        const QDateTime prima = QFileInfo(p).lastModified();
        QVERIFY(EsisteFile(p));
        QCOMPARE(QFile::permissions(p), permessi);
        QCOMPARE(QFileInfo(p).lastModified(), prima);
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A path stored with other letter case, or with backslashes, finds the
    // file as it lies on disk.
    void cercaPercorso_data()
    {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("trovato");
        QTest::newRow("as written") << "foto/LEGGIMI" << "foto/LEGGIMI";
        QTest::newRow("other case") << "FOTO/leggimi" << "foto/LEGGIMI";
        QTest::newRow("backslashes and doubled ones") << "Foto\\\\Leggimi" << "foto/LEGGIMI";
        QTest::newRow("folder keeps its slash") << "FOTO/" << "foto/";
        QTest::newRow("missing file") << "foto/manca" << "";
        QTest::newRow("missing folder") << "manca/LEGGIMI" << "";
        QTest::newRow("empty path") << "" << "";
    }
    void cercaPercorso()
    {
        QFETCH(QString, percorso);
        QFETCH(QString, trovato);
        const QString base = m_dir.path() + QLatin1Char('/');
        QCOMPARE(CercaPercorso(percorso.isEmpty() ? percorso : base + percorso),
                 trovato.isEmpty() ? trovato : base + trovato);
        QVERIFY(m_box.boxes.isEmpty());
    }

    void esisteCartella_data()
    {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<bool>("esiste");
        QTest::newRow("folder") << "foto" << true;
        QTest::newRow("a file is no folder") << "ricetta.txt" << false;
        QTest::newRow("missing") << "manca" << false;
    }
    void esisteCartella()
    {
        QFETCH(QString, percorso);
        QFETCH(bool, esiste);
        const QString p = m_dir.filePath(percorso);
        QCOMPARE(EsisteCartella(p), esiste);
        if (esiste) {
            QVERIFY(m_box.boxes.isEmpty());
        } else {
            QCOMPARE(m_box.boxes.size(), 1);
            // the caller's part is the text after the code, its blank included
            QCOMPARE(m_box.boxes[0].testo, QStringLiteral("E104 ") + p + QStringLiteral("E105"));
            QCOMPARE(m_box.boxes[0].stile, 16);
        }
    }

    void leggiFileTesto_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("testo");
        QTest::newRow("CR LF, no final break") << QByteArray("a\r\nb") << "a\r\nb\r\n";
        QTest::newRow("CR LF, final break") << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n";
        QTest::newRow("LF") << QByteArray("a\nb\n") << "a\r\nb\r\n";
        QTest::newRow("lone CR") << QByteArray("a\rb") << "a\r\nb\r\n";
        QTest::newRow("empty line kept") << QByteArray("a\n\nb") << "a\r\n\r\nb\r\n";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("UTF-8") << QByteArray("caff\xc3\xa8") << QString::fromUtf8("caffè\r\n");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbfok") << "ok\r\n";
        QTest::newRow("Windows code page") << QByteArray("caff\xe8 \x80 5") << QString::fromUtf8("caffè € 5\r\n");
        // What Windows Notepad writes as "Unicode" and "Unicode big endian",
        // with and without the mark.
        const QString metodo = QString::fromUtf8("Caffè € 5\nCuocere 10'");
        const QString letto = QString::fromUtf8("Caffè € 5\r\nCuocere 10'\r\n");
        auto utf16 = [&](bool le) {
            QByteArray b;
            for (const QChar c : metodo) {
                const char alto = char(c.unicode() >> 8), basso = char(c.unicode() & 0xFF);
                b.append(le ? basso : alto).append(le ? alto : basso);
            }
            return b;
        };
        QTest::newRow("UTF-16 LE with BOM") << QByteArray("\xff\xfe") + utf16(true) << letto;
        QTest::newRow("UTF-16 BE with BOM") << QByteArray("\xfe\xff") + utf16(false) << letto;
        QTest::newRow("UTF-16 LE without BOM") << utf16(true) << letto;
        QTest::newRow("UTF-16 BE without BOM") << utf16(false) << letto;
        QTest::newRow("UTF-8 with BOM, accented") << QByteArray("\xef\xbb\xbf") + metodo.toUtf8() << letto;
        QTest::newRow("UTF-8 without BOM, accented") << metodo.toUtf8() << letto;
        QTest::newRow("tab kept") << QByteArray("a\tb") << "a\tb\r\n";
    }
    void leggiFileTesto()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QString, testo);
        const QString p = scrivi(QStringLiteral("metodo.txt"), dati);
        QCOMPARE(LeggiFileTesto(p), testo);
        QVERIFY(m_box.boxes.isEmpty());
    }

    // Bytes that are no text once read, or not the text their mark
    // declares: nothing is taken, and the box names the file.
    void leggiFileTestoRifiutato_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::newRow("NUL in UTF-8") << QByteArray("a\0b\0c", 5);
        QTest::newRow("NULs on both sides") << QByteArray("\0a\0\0b\0", 6);
        QTest::newRow("other control character") << QByteArray("a\x01b");
        QTest::newRow("escape in a code page text") << QByteArray("caff\xe8\x1b[0m");
        QTest::newRow("UTF-16 LE odd length") << QByteArray("\xff\xfe" "a\0b", 5);
        QTest::newRow("UTF-16 LE lone surrogate") << QByteArray("\xff\xfe" "\x00\xd8" "a\0", 6);
        QTest::newRow("UTF-16 LE holding a NUL") << QByteArray("\xff\xfe" "a\0\0\0b\0", 8);
        QTest::newRow("UTF-32 LE") << QByteArray("\xff\xfe\0\0" "a\0\0\0", 8);
    }
    void leggiFileTestoRifiutato()
    {
        QFETCH(QByteArray, dati);
        const QString p = scrivi(QStringLiteral("metodo.txt"), dati);
        QCOMPARE(LeggiFileTesto(p), QString());
        QCOMPARE(m_box.boxes.size(), 1);
        QCOMPARE(m_box.boxes[0].testo, TestoMessaggio(1089) + QLatin1Char('\n') + QDir::toNativeSeparators(p));
        QCOMPARE(m_box.boxes[0].stile, 48);
    }

    void leggiFileTestoMancante()
    {
        QCOMPARE(LeggiFileTesto(m_dir.filePath(QStringLiteral("manca.txt"))), QString());
        QVERIFY(m_box.boxes.isEmpty());
    }

    // A name that holds no text to take in (a folder, a pipe, a device, a
    // wildcard) gives nothing, and the box says so, naming it; a pipe is
    // never waited on.
    void leggiFileTestoNonFileNormale_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("folder") << "foto";
        QTest::newRow("pipe") << "canale";
        QTest::newRow("device") << "/dev/zero";
        QTest::newRow("star in the name") << "ricetta*.txt";
        QTest::newRow("star matching nothing") << "nessuno*.txt";
        QTest::newRow("question mark") << "ricett?.txt";
    }
    void leggiFileTestoNonFileNormale()
    {
        QFETCH(QString, nome);
        const QString canale = m_dir.filePath(QStringLiteral("canale"));
        if (!QFileInfo::exists(canale))
            QCOMPARE(::mkfifo(QFile::encodeName(canale).constData(), 0600), 0);
        const QString p = nome.startsWith(QLatin1Char('/')) ? nome : m_dir.filePath(nome);
        QCOMPARE(LeggiFileTesto(p), QString());
        QCOMPARE(m_box.boxes.size(), 1);
        QCOMPARE(m_box.boxes[0].testo, TestoMessaggio(1069) + QLatin1Char('\n') + QDir::toNativeSeparators(p));
        QCOMPARE(m_box.boxes[0].stile, 48);
    }

    // A file larger than any method text is never read (a sparse file: its
    // size costs no disk); the box names it. One at the limit is read whole.
    void leggiFileTestoGrande_data()
    {
        QTest::addColumn<qint64>("dimensione");
        QTest::addColumn<bool>("letto");
        QTest::newRow("at the limit") << kMassimoFileTesto << true;
        QTest::newRow("one byte over") << kMassimoFileTesto + 1 << false;
        QTest::newRow("gigabytes") << qint64(6) * 1024 * 1024 * 1024 << false;
    }
    void leggiFileTestoGrande()
    {
        QFETCH(qint64, dimensione);
        QFETCH(bool, letto);
        // Refused before it is read: a sparse file, its size costs no disk.
        // Read: text all of it, as a file of zeros is no text.
        const QString p =
            scrivi(QStringLiteral("grande.txt"), letto ? "a\n" + QByteArray(dimensione - 2, 'x') : QByteArray("a\n"));
        QVERIFY(QFile::resize(p, dimensione));
        const QString testo = LeggiFileTesto(p);
        if (letto) {
            // "a", then the rest as one line, each line closed by CR LF
            QCOMPARE(testo.size(), qsizetype(dimensione) + 3);
            QVERIFY(testo.startsWith(QStringLiteral("a\r\n")));
            QVERIFY(m_box.boxes.isEmpty());
        } else {
            QCOMPARE(testo, QString());
            QCOMPARE(m_box.boxes.size(), 1);
            QCOMPARE(m_box.boxes[0].testo, QStringLiteral("E962\n") + QDir::toNativeSeparators(p));
            QCOMPARE(m_box.boxes[0].stile, 48);
        }
        QFile::remove(p);
    }

    void leggiFileTestoIlleggibile()
    {
        // a file that opens but cannot be read (the process's own memory at
        // offset 0), whatever the user's rights
        const QString p = QStringLiteral("/proc/self/mem");
        QVERIFY(EsisteFile(p));
        QCOMPARE(LeggiFileTesto(p), QString());
        QCOMPARE(m_box.boxes.size(), 1);
        QVERIFY2(m_box.boxes[0].testo.startsWith(QStringLiteral("#033")), qPrintable(m_box.boxes[0].testo));
    }

    void testoErroreRunFile_data()
    {
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("parametri");
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("testo");
        QTest::newRow("file not found, trimmed path, parameters")
            << 2 << "  /doc/Pradimor.pdf " << "-x" << ""
            << "Impossibile trovare il file. \r\rPercorso: '/doc/Pradimor.pdf'\rParametri: '-x'";
        QTest::newRow("folder not found, with folder")
            << 3 << "a.pdf" << "" << " /doc "
            << "Impossibile trovare la cartella. \r\rPercorso: 'a.pdf'\rCartella: '/doc'\r";
        QTest::newRow("out of memory") << 0 << "a" << "" << "" << "Memoria o risorse del sistema esaurite. \r\rPercorso: 'a'\r";
        QTest::newRow("bad format") << 11 << "a" << "" << "" << QString::fromUtf8("Il formato del file non è valido. \r\rPercorso: 'a'\r");
        // What happened, in a Linux desktop's terms.
        QTest::newRow("no program for the type")
            << 31 << "a.xyz" << "" << ""
            << QString::fromUtf8("Nessun programma del desktop apre questo tipo di file. \r"
                                 "Installare un programma adatto (per i PDF un visualizzatore di documenti) oppure "
                                 "sceglierne uno con \"Apri con\" nel gestore dei file. "
                                 "\r\rPercorso: 'a.xyz'\r");
        QTest::newRow("no xdg-open")
            << 27 << "a.pdf" << "" << ""
            << "Manca il programma xdg-open (pacchetto xdg-utils), che affida i file al desktop. \r\rPercorso: 'a.pdf'\r";
        QTest::newRow("the opening failed")
            << 29 << "a.pdf" << "" << ""
            << QString::fromUtf8("Il desktop non è riuscito ad aprire il file. \r\rPercorso: 'a.pdf'\r");
        QTest::newRow("access denied shows nothing") << 5 << "a" << "" << "" << "";
        QTest::newRow("32 shows nothing") << 32 << "a" << "" << "" << "";
        QTest::newRow("success shows nothing") << 33 << "a" << "" << "" << "";
    }
    void testoErroreRunFile()
    {
        QFETCH(int, esito);
        QFETCH(QString, file);
        QFETCH(QString, parametri);
        QFETCH(QString, cartella);
        QFETCH(QString, testo);
        QCOMPARE(TestoErroreRunFile(esito, file, parametri, cartella), testo);
    }

    // The box's texts come from the caption rows of the supplied archive:
    // English after a switch, the same Italian as ever after the switch back.
    void testoErroreRunFileNellaLingua_data()
    {
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("inglese");
        QTest::addColumn<QString>("italiano");
        QTest::newRow("file not found")
            << 2 << "" << "The file cannot be found. \r\rPath: 'a.pdf'\rParameters: '-x'"
            << "Impossibile trovare il file. \r\rPercorso: 'a.pdf'\rParametri: '-x'";
        QTest::newRow("folder not found")
            << 3 << "/doc" << "The folder cannot be found. \r\rPath: 'a.pdf'\rFolder: '/doc'\rParameters: '-x'"
            << "Impossibile trovare la cartella. \r\rPercorso: 'a.pdf'\rCartella: '/doc'\rParametri: '-x'";
        QTest::newRow("no program for the type")
            << 31 << ""
            << "No program on this desktop opens this kind of file. \r"
               "Install a suitable program (for PDF files a document viewer) or choose one with \"Open with\" "
               "in the file manager. \r\rPath: 'a.pdf'\rParameters: '-x'"
            << "Nessun programma del desktop apre questo tipo di file. \r"
               "Installare un programma adatto (per i PDF un visualizzatore di documenti) oppure sceglierne uno "
               "con \"Apri con\" nel gestore dei file. \r\rPercorso: 'a.pdf'\rParametri: '-x'";
        QTest::newRow("the opening failed")
            << 29 << ""
            << "The desktop could not open the file. \r\rPath: 'a.pdf'\rParameters: '-x'"
            << QString::fromUtf8("Il desktop non è riuscito ad aprire il file. \r\rPercorso: 'a.pdf'\rParametri: '-x'");
    }
    void testoErroreRunFileNellaLingua()
    {
        QFETCH(int, esito);
        QFETCH(QString, cartella);
        QFETCH(QString, inglese);
        QFETCH(QString, italiano);
        QTemporaryDir dir;
        const QString copia = supporto::CopiaFornito(dir.path());
        QVERIFY2(!copia.isEmpty(), "the supplied database file is not built");
        dao::Workspace ws(QStringLiteral("WSFileShell"));
        dao::Database db = ws.OpenDatabase(copia, PasswordArchivio());
        const auto testo = [&](const char* lingua) {
            G().Impostazioni.Lingua = QLatin1String(lingua);
            ImpostaLingua(db);
            return TestoErroreRunFile(esito, QStringLiteral("a.pdf"), QStringLiteral("-x"), cartella);
        };
        QCOMPARE(testo("English"), inglese);
        QCOMPARE(testo("Italiano"), italiano);
        db.Close();
    }

    void runFile()
    {
        auto* proprietario = new QWidget;
        QPointer<QWidget> guardia(proprietario);
        RunFile(proprietario, m_dir.filePath(QStringLiteral("manca.pdf")), QString(), QString(), 1);
        QCOMPARE(m_box.boxes.size(), 1);
        QCOMPARE(m_box.boxes[0].titolo, QStringLiteral("RunFile: Errore di esecuzione"));
        QCOMPARE(m_box.boxes[0].stile, 16);
        QVERIFY(m_box.boxes[0].testo.startsWith(QStringLiteral("Impossibile trovare il file. ")));
        QTRY_VERIFY_WITH_TIMEOUT(guardia.isNull(), supporto::Attesa());   // the owner is unloaded

        // a program that runs shows nothing and keeps its owner
        QWidget resta;
        const QString script = scrivi(QStringLiteral("ok.sh"), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        RunFile(&resta, script, QString(), QString(), 1);
        QCOMPARE(m_box.boxes.size(), 1);
    }

    void calcolatrice()
    {
        scrivi(QStringLiteral("Pradimor.ini"), "[PREFERENZE]\r\nCalcolatrice=sleep 30\r\n");
        QVERIFY(!CalcolatriceAperta(QStringLiteral("Calcolatrice")));
        QVERIFY(AvviaCalcolatrice());
        QVERIFY(CalcolatriceAperta(QStringLiteral("Calcolatrice")));
        QVERIFY(AvviaCalcolatrice());   // the running one is left alone
        ChiudiCalcolatrice();
        QVERIFY(!CalcolatriceAperta(QStringLiteral("Calcolatrice")));
        scrivi(QStringLiteral("Pradimor.ini"), "[PREFERENZE]\r\nCalcolatrice=nessuna-calcolatrice-cosi\r\n");
        QVERIFY(!AvviaCalcolatrice());
        QVERIFY(!CalcolatriceAperta());
        QFile::remove(m_dir.filePath(QStringLiteral("Pradimor.ini")));
    }

    void attendi_data()
    {
        QTest::addColumn<double>("secondi");
        QTest::newRow("zero still runs the events") << 0.0;
        QTest::newRow("a third of a second") << 0.3;
    }
    void attendi()
    {
        QFETCH(double, secondi);
        bool subito = false;
        int scatti = 0;
        QTimer::singleShot(0, [&] { subito = true; });
        QTimer periodico;
        QObject::connect(&periodico, &QTimer::timeout, [&] { ++scatti; });
        periodico.start(50);
        QElapsedTimer t;
        t.start();
        Attendi(secondi);
        const qint64 ms = t.elapsed();
        QVERIFY(subito);
        QVERIFY2(ms >= qint64(secondi * 1000) - 5, qPrintable(QString::number(ms)));
        if (secondi > 0)
            QVERIFY(scatti >= 3);   // the windows keep working during the pause
        // and the pause ends when its time is up: a timer of the same run
        // strikes no more often than the pause's time allows (a busy machine
        // makes it strike less often, never more)
        QVERIFY2(scatti <= int(secondi * 1000) / 50 + 2, qPrintable(QString::number(scatti)));
    }

    // Work already waiting when the pause begins (a window's first drawing)
    // runs inside the pause: the pause does not start after it.
    void attendiContaIlLavoroInAttesa()
    {
        QElapsedTimer lavoro;
        QTimer::singleShot(0, [&] {
            lavoro.start();
            while (lavoro.elapsed() < 400) {
            }
        });
        // A timer of the same run, striking every 50 ms while the pause
        // lets it (not during the 400 ms of work): what is left of the
        // pause after the work, about 100 ms, is two strikes; a pause that
        // began after the work would be ten.
        int scatti = 0;
        QTimer periodico;
        QObject::connect(&periodico, &QTimer::timeout, [&] { ++scatti; });
        periodico.start(50);
        QElapsedTimer t;
        t.start();
        Attendi(0.5);
        const qint64 ms = t.elapsed();
        QVERIFY(lavoro.isValid());
        QVERIFY2(ms >= 495, qPrintable(QString::number(ms)));
        QVERIFY2(scatti <= 5, qPrintable(QString::number(scatti)));
    }
};

QTEST_MAIN(TestFileShell)
#include "tst_fileshell.moc"
