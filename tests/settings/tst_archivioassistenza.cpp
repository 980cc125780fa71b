// The assistance archive and its mail: what the package holds (the archive
// and the settings without their DATABASE section), a second run replacing
// the first, and the hand-over to a fake xdg-email on PATH that records its
// arguments and ends with the status a test gives it.

#include "support/Attese.h"
#include "support/Tempi.h"
#include "AmbienteConfigurazione.h"

#include "settings/ArchivioAssistenza.h"

#include "platform/ini/ProfileFile.h"
#include "platform/zip/Zip.h"
#include "support/GuardiaPipe.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace settings;

namespace {

using supporto::Contenuto;

struct Banco {
    AmbienteConfigurazione a;
    QString bin;
    QByteArray pathPrima;

    explicit Banco(const QStringList& righe = {})
        : bin(a.percorso(QStringLiteral("bin/")))
        , pathPrima(qgetenv("PATH"))
    {
        QDir().mkpath(bin);
        a.avvia(righe);
        ChiudiArchivio();
        AttesaPosta() = 5000;
        qputenv("PATH", QFile::encodeName(bin));
    }
    ~Banco()
    {
        qputenv("PATH", pathPrima);
        AttesaPosta() = 5000;
    }

    // A fake xdg-email: writes each argument on a line of its own into
    // argomenti.txt, then runs `fine` (an exit or a long sleep).
    void finto(const QString& fine)
    {
        const QString script = bin + QStringLiteral("xdg-email");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n%2\n")
                    .arg(argomenti(), fine)
                    .toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString argomenti() const { return a.percorso(QStringLiteral("argomenti.txt")); }
    QStringList letti() const
    {
        return QString::fromUtf8(Contenuto(argomenti())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString zipIni()
    {
        QTemporaryDir d;
        if (!archiviozip::EstraiPacchetto(PercorsoArchivioAssistenza(), d.path()))
            return {};
        return QString::fromUtf8(Contenuto(d.filePath("Pradimor.ini")));
    }
};

} // namespace

class TestArchivioAssistenza : public QObject {
    Q_OBJECT
private slots:
    void senzaPassword_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("atteso");
        QTest::newRow("in mezzo") << QByteArray("[A]\r\nx=1\r\n[DATABASE]\r\nPassword=s\r\n[B]\r\ny=2\r\n")
                                  << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
        QTest::newRow("in fondo senza a capo") << QByteArray("[A]\nx=1\n[Database]\nPassword=s")
                                              << QByteArray("[A]\nx=1\n");
        QTest::newRow("due volte, con spazi") << QByteArray("  [ database ]\nPassword=s\n[A]\nx=1\n[DATABASE]\nPasswordPacchetto=p\n")
                                              << QByteArray("[A]\nx=1\n");
        QTest::newRow("una chiave con quel nome") << QByteArray("[A]\nDATABASE=x\n") << QByteArray("[A]\nDATABASE=x\n");
        QTest::newRow("nessuna") << QByteArray("[A]\nx=1\n") << QByteArray("[A]\nx=1\n");
        // A header the reader takes after blanks other than ASCII ones: the
        // section it reads the password from goes, whatever stands before
        // its bracket.
        QTest::newRow("spazio unificatore") << QByteArray("[A]\nx=1\n\xC2\xA0[DATABASE]\nPassword=s\n[B]\ny=2\n")
                                           << QByteArray("[A]\nx=1\n[B]\ny=2\n");
        QTest::newRow("spazio ideografico") << QByteArray("[A]\nx=1\n\xE3\x80\x80[DATABASE]\nPassword=s\n")
                                           << QByteArray("[A]\nx=1\n");
        // (a file that is no UTF-8 is read in the Western code page, and
        // its copy written in UTF-8)
        QTest::newRow("spazio unificatore Latin-1") << QByteArray("[A]\nx=\xE8\n\xA0[DATABASE]\nPassword=s\n")
                                                   << QByteArray("[A]\nx=\xC3\xA8\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[DATABASE]\nPassword=s\n[A]\nx=1\n")
                                        << QByteArray("[A]\nx=1\n");
    }
    void senzaPassword()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, atteso);
        QCOMPARE(IniSenzaPassword(ini), atteso);
    }

    void creaZipPosta()
    {
        Banco b({QStringLiteral("[UTENTE]"), QStringLiteral("RagioneSociale=Trattoria")});
        const QString segreta = PasswordArchivio();
        QVERIFY(ScriviIni("DATABASE", "Password", segreta, FileIni()));
        QVERIFY(ScriviIni("DATABASE", "PasswordPacchetto", "altrettanto", FileIni()));
        QVERIFY(CreaZipPosta());
        QVERIFY(b.a.boxCon(TestoMessaggio(465)));
        QStringList nomi = archiviozip::NomiVoci(PercorsoArchivioAssistenza());
        nomi.sort();
        QCOMPARE(nomi, (QStringList{"Pradimor.ini", "VorkanaFC.mdb"}));
        const QString ini = b.zipIni();
        QVERIFY(ini.contains("RagioneSociale=Trattoria"));
        QVERIFY(!ini.contains("DATABASE", Qt::CaseInsensitive));
        QVERIFY(!ini.contains(segreta));
        QVERIFY(!ini.contains("altrettanto"));
        // The settings file itself keeps its passwords.
        QVERIFY(b.a.contenutoIni().contains(segreta.toUtf8()));

        // A second run replaces the first archive.
        QFile(PercorsoArchivioAssistenza()).resize(10);
        QVERIFY(CreaZipPosta());
        QCOMPARE(archiviozip::NomiVoci(PercorsoArchivioAssistenza()).size(), 2);
    }

    // The archive password behind a header the settings reader takes
    // after a blank of another script or a byte-order mark: the reader
    // opens the archive with it, and not one of its bytes goes into the
    // assistance archive.
    void creaZipPostaIntestazioni_data()
    {
        QTest::addColumn<QByteArray>("prima");   // what stands before "[DATABASE]"
        QTest::addColumn<bool>("inTesta");       // the section opens the file
        QTest::newRow("spazio unificatore") << QByteArray("\xC2\xA0") << false;
        QTest::newRow("spazio ideografico") << QByteArray("\xE3\x80\x80") << false;
        QTest::newRow("spazio unificatore Latin-1") << QByteArray("\xA0") << false;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") << true;
    }
    void creaZipPostaIntestazioni()
    {
        QFETCH(QByteArray, prima);
        QFETCH(bool, inTesta);
        Banco b({QStringLiteral("[UTENTE]"), QStringLiteral("RagioneSociale=Trattoria")});
        const QByteArray segreta = "Segreto-Cucina-77";
        const QByteArray sezione = prima + "[DATABASE]\r\nPassword=" + segreta + "\r\nPasswordPacchetto=" + segreta
                                   + "-p\r\n";
        const QByteArray resto = b.a.contenutoIni();
        {
            QFile f(FileIni());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(inTesta ? sezione + resto : resto + sezione);
        }
        QCOMPARE(PasswordArchivio(), QString::fromLatin1(segreta));
        QVERIFY(CreaZipPosta());
        QTemporaryDir d;
        QVERIFY(archiviozip::EstraiPacchetto(PercorsoArchivioAssistenza(), d.path()));
        const QByteArray ini = Contenuto(d.filePath("Pradimor.ini"));
        QVERIFY(ini.contains("RagioneSociale=Trattoria"));
        QVERIFY2(!ini.contains("Segreto") && !ini.contains("DATABASE"), ini.constData());
    }

    // A settings file that is no longer one when the archive is made (a
    // pipe, a file larger than any settings file): never waited on nor read,
    // and not packed; the archive goes alone.
    void creaZipPostaSenzaImpostazioni_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("pipe") << true;
        QTest::newRow("larger than a settings file") << false;
    }
    void creaZipPostaSenzaImpostazioni()
    {
        QFETCH(bool, pipe);
        Banco b({QStringLiteral("[UTENTE]"), QStringLiteral("RagioneSociale=Trattoria")});
        const QString ini = FileIni();
        QVERIFY(QFile::remove(ini));
        if (pipe) {
            QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
        } else {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray riga = "; " + QByteArray(78, 'x') + '\n';
            for (qint64 n = 0; n <= ini::MaxFileSize; n += riga.size())
                QCOMPARE(f.write(riga), riga.size());
        }
        supporto::GuardiaPipe guardia(pipe ? ini : QString());
        QVERIFY(CreaZipPosta());
        guardia.ferma();
        QVERIFY2(!guardia.scattata(), "the settings file was waited on");
        QCOMPARE(archiviozip::NomiVoci(PercorsoArchivioAssistenza()), QStringList{"VorkanaFC.mdb"});
    }

    void posta_data()
    {
        QTest::addColumn<QString>("fine");
        QTest::addColumn<int>("messaggio");   // 0: no box
        QTest::newRow("inviata") << "exit 0" << 0;
        QTest::newRow("nessun client") << "exit 3" << 474;
        QTest::newRow("altro errore") << "exit 4" << 475;
        // the mail program stays open until the test lets it go
        QTest::newRow("ancora aperto") << "aperto" << 0;
        QTest::newRow("nessun xdg-email") << "" << 474;
    }
    void posta()
    {
        QFETCH(QString, fine);
        QFETCH(int, messaggio);
        Banco b({QStringLiteral("[ASSISTENZA]"), QStringLiteral("Indirizzo=aiuto@esempio.it")});
        QVERIFY(CreaZipPosta());
        b.a.azzera();
        const QString rilascio = b.a.percorso(QStringLiteral("rilascio"));
        if (fine == QLatin1String("aperto"))
            b.finto(QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done").arg(rilascio));
        else if (!fine.isEmpty())
            b.finto(fine);
        AttesaPosta() = 1500;
        // A mail program still open keeps nobody waiting: the send returns
        // with it open, never only once the watch has let it go.
        bool lasciato = false;
        QTimer guardia;
        guardia.setSingleShot(true);
        connect(&guardia, &QTimer::timeout, this, [&] {
            QFile f(rilascio);
            lasciato = f.open(QIODevice::WriteOnly);
        });
        guardia.start(supporto::Attesa());
        InviaArchivioPosta();
        guardia.stop();
        {
            QFile f(rilascio);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY2(!lasciato, "the send waited for the mail program to end");
        if (messaggio == 0) {
            QVERIFY2(b.a.boxes.isEmpty(), qPrintable(b.a.testi().join(" | ")));
        } else {
            QCOMPARE(b.a.boxes.size(), 1);
            QVERIFY(b.a.boxCon(TestoMessaggio(messaggio)));
            // The path as it lies on disk, so the user can find the file.
            QVERIFY(b.a.boxCon(QDir::toNativeSeparators(PercorsoArchivioAssistenza())));
        }
        if (!fine.isEmpty()) {
            const QStringList attesi = {"--subject", TestoMessaggio(843), "--body", TestoMessaggio(844),
                                        "--attach", QFileInfo(PercorsoArchivioAssistenza()).absoluteFilePath(),
                                        "aiuto@esempio.it"};
            QCOMPARE(b.letti(), attesi);
        }
        // The client reads the archive later: it stays.
        QVERIFY(QFileInfo::exists(PercorsoArchivioAssistenza()));
    }

    void postaSenzaArchivio()
    {
        Banco b;
        b.finto("exit 0");
        QFile::remove(PercorsoArchivioAssistenza());
        InviaArchivioPosta();
        QCOMPARE(b.a.boxes.size(), 1);
        QVERIFY(b.a.boxCon(TestoMessaggio(473)));
        QVERIFY(!QFileInfo::exists(b.argomenti()));
    }
};

QTEST_MAIN(TestArchivioAssistenza)
#include "tst_archivioassistenza.moc"
