// Reading a file that may come from outside: only a plain file is read,
// never a pipe (never waited on), a device, a folder or a link pointing
// nowhere; links followed or refused as asked; never more bytes than allowed,
// whatever size the file gives.

#include "support/Tempi.h"
#include "platform/file/LetturaFile.h"
#include "support/GuardiaPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using lettura::Collegamenti;
using lettura::Esito;

// Checks the outcome and the bytes that LeggiFile, LeggiInizio and ApriFileSemplice give for
// different things standing at a path. leggi_data lists the cases by name with link policy, byte
// limit and expected result; leggi has prepara build the named case, reads it under a pipe guard,
// times it against a small file and then opens it a second time. The rows share one temporary
// folder, so init has to clear the two fixed names before each row.
Q_DECLARE_METATYPE(lettura::Esito)
Q_DECLARE_METATYPE(lettura::Collegamenti)

class TestLetturaFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }

    // Returns false when the file cannot be opened or takes fewer bytes than given. The QFile
    // closes on return, so the bytes have left its buffer before a caller truncates, links or
    // chmods the same path.
    static bool scrivi(const QString& file, const QByteArray& dati)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
    }

    // Makes what the case names at the path read; "" when it cannot.
    QString prepara(const QString& caso)
    {
        // Whatever the case is, the reader is handed "letto"; "altro" exists for the link cases,
        // where "letto" is the link and "altro" its target. The two system files are the exception
        // and are returned by their own paths.
        const QString p = percorso(QStringLiteral("letto"));
        const QString altro = percorso(QStringLiteral("altro"));
        // Kept in a named variable because mkfifo takes a raw pointer into these bytes.
        const QByteArray nomeAltro = QFile::encodeName(altro);
        bool fatto = true;
        // A case name that matches no branch ends with fatto false, so a mistyped row fails in
        // leggi instead of testing nothing. "missing" has an empty branch: fatto stays true and
        // the path comes back with nothing at it.
        if (caso == "plain")
            fatto = scrivi(p, "[A]\nx=1\n");
        else if (caso == "empty")
            fatto = scrivi(p, QByteArray());
        else if (caso == "nine bytes")
            fatto = scrivi(p, "123456789");
        else if (caso == "sparse")
            fatto = scrivi(p, "[A]\n") && ::truncate(QFile::encodeName(p).constData(), qint64(1) << 32) == 0;
        else if (caso == "missing")
            ;
        else if (caso == "pipe")
            fatto = ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
        else if (caso == "folder")
            fatto = QDir().mkdir(p);
        else if (caso == "device")
            return QStringLiteral("/dev/null");
        else if (caso == "size 0, more inside")
            return QStringLiteral("/proc/self/status");
        else if (caso == "link to plain")
            fatto = scrivi(altro, "[A]\nx=1\n") && QFile::link(altro, p);
        else if (caso == "link to pipe")
            fatto = ::mkfifo(nomeAltro.constData(), 0600) == 0 && QFile::link(altro, p);
        else if (caso == "link to folder")
            fatto = QDir().mkdir(altro) && QFile::link(altro, p);
        else if (caso == "link pointing nowhere")
            fatto = QFile::link(altro, p);
        else if (caso == "unreadable")
            fatto = scrivi(p, "[A]\n") && ::chmod(QFile::encodeName(p).constData(), 0) == 0;
        else
            fatto = false;
        return fatto ? p : QString();
    }

private slots:
    // Qt Test calls this before each data row, not once per function, so leftovers of one row
    // cannot reach the next.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // QFile::remove takes away plain files, pipes and links; removeRecursively then deals with
        // a folder. The order matters for "link to folder": the link at "letto" is removed as a
        // link first, so the recursive removal is not run through it.
        for (const QString& n : {QStringLiteral("letto"), QStringLiteral("altro")}) {
            QFile::remove(percorso(n));
            QDir(percorso(n)).removeRecursively();
        }
    }

    void leggi_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<Collegamenti>("collegamenti");
        QTest::addColumn<qint64>("massimo");
        QTest::addColumn<bool>("soloInizio");   // LeggiInizio rather than LeggiFile
        QTest::addColumn<Esito>("esito");
        QTest::addColumn<QByteArray>("dati");

        const auto S = Collegamenti::Segui;
        const auto R = Collegamenti::Rifiuta;
        // 4 * 1024 * 1024 = 4194304 bytes, far above what the small cases hold, so in those rows
        // the limit plays no part.
        const qint64 mb = 4 * 1024 * 1024;
        QTest::newRow("plain") << "plain" << S << mb << false << Esito::Letto << QByteArray("[A]\nx=1\n");
        QTest::newRow("plain, links refused") << "plain" << R << mb << false << Esito::Letto
                                              << QByteArray("[A]\nx=1\n");
        QTest::newRow("empty") << "empty" << S << mb << false << Esito::Letto << QByteArray();
        // The limit is inclusive: nine bytes with a limit of 9 are read whole, and the next row's
        // limit of 8 refuses the same file and gives no bytes.
        QTest::newRow("at the limit") << "nine bytes" << S << qint64(9) << false << Esito::Letto
                                      << QByteArray("123456789");
        QTest::newRow("one byte over") << "nine bytes" << S << qint64(8) << false << Esito::TroppoGrande
                                       << QByteArray();
        // With soloInizio the verdict is still TroppoGrande, but the first 8 of the 9 bytes come
        // back with it.
        QTest::newRow("one byte over, its start") << "nine bytes" << R << qint64(8) << true
                                                  << Esito::TroppoGrande << QByteArray("12345678");
        QTest::newRow("start of a short file") << "nine bytes" << R << qint64(16) << true << Esito::Letto
                                               << QByteArray("123456789");
        // truncate stretches the file to 2^32 = 4294967296 bytes, a size that does not fit in 32
        // bits.
        QTest::newRow("sparse 4 GB") << "sparse" << S << mb << false << Esito::TroppoGrande << QByteArray();
        // Four written bytes plus two from the hole, which reads as zeros, make the 6 allowed. The
        // length is passed explicitly because a QByteArray built from the bare literal would stop
        // at the first NUL.
        QTest::newRow("sparse 4 GB, its start") << "sparse" << R << qint64(6) << true << Esito::TroppoGrande
                                                << QByteArray("[A]\n\0\0", 6);
        // The size a file gives is not trusted: this one says 0.
        QTest::newRow("size 0, more inside") << "size 0, more inside" << S << qint64(16) << false
                                             << Esito::TroppoGrande << QByteArray();
        // Nothing at the path is Assente, while a link whose target is missing is NonSemplice in
        // the rows below, whether links are followed or refused.
        QTest::newRow("missing") << "missing" << S << mb << false << Esito::Assente << QByteArray();
        QTest::newRow("pipe") << "pipe" << S << mb << false << Esito::NonSemplice << QByteArray();
        QTest::newRow("pipe, its start") << "pipe" << R << mb << true << Esito::NonSemplice << QByteArray();
        QTest::newRow("folder") << "folder" << S << mb << false << Esito::NonSemplice << QByteArray();
        QTest::newRow("device") << "device" << S << mb << false << Esito::NonSemplice << QByteArray();
        QTest::newRow("link to plain, followed") << "link to plain" << S << mb << false << Esito::Letto
                                                 << QByteArray("[A]\nx=1\n");
        // Refusing links gives the verdict of a pipe or folder, even though the target is a plain
        // file that the row above reads.
        QTest::newRow("link to plain, refused") << "link to plain" << R << mb << false << Esito::NonSemplice
                                                << QByteArray();
        QTest::newRow("link to pipe") << "link to pipe" << S << mb << false << Esito::NonSemplice
                                      << QByteArray();
        QTest::newRow("link to folder") << "link to folder" << S << mb << false << Esito::NonSemplice
                                        << QByteArray();
        QTest::newRow("link pointing nowhere") << "link pointing nowhere" << S << mb << false
                                               << Esito::NonSemplice << QByteArray();
        QTest::newRow("link pointing nowhere, refused") << "link pointing nowhere" << R << mb << false
                                                        << Esito::NonSemplice << QByteArray();
        QTest::newRow("unreadable") << "unreadable" << S << mb << false << Esito::Illeggibile << QByteArray();
    }
    void leggi()
    {
        QFETCH(QString, caso);
        QFETCH(Collegamenti, collegamenti);
        QFETCH(qint64, massimo);
        QFETCH(bool, soloInizio);
        QFETCH(Esito, esito);
        QFETCH(QByteArray, dati);
        // Permission bits do not stop root, so mode 0 would not make the file unreadable.
        if (caso == "unreadable" && ::geteuid() == 0)
            QSKIP("the superuser reads every file");
        if (caso.startsWith("size 0") && !QFile::exists(QStringLiteral("/proc/self/status")))
            QSKIP("no /proc");
        const QString p = prepara(caso);
        QVERIFY2(!p.isEmpty(), "the case cannot be made here");

        // The guard needs the pipe itself, not a link to it: for "pipe" that is the path read, for
        // "link to pipe" it is "altro". Other cases pass an empty path.
        const QString pipe = caso.endsWith("pipe") ? (caso == "pipe" ? p : percorso(QStringLiteral("altro")))
                                                   : QString();
        // Set up before the first read and stopped after the last, since opening a pipe that has
        // no writer can block for good and the test would then hang instead of failing.
        supporto::GuardiaPipe guardia(pipe);
        const auto leggi = [&](const QString& file) {
            return soloInizio ? lettura::LeggiInizio(file, massimo, collegamenti)
                              : lettura::LeggiFile(file, massimo, collegamenti);
        };
        // Filled by the timed lambda below, so the verdict and bytes checked afterwards come from
        // the reads that were measured.
        lettura::Lettura l;
        // A file too large is refused from its size, not read to its end:
        // at about the cost of reading a small file whole.
        const QString piccolo = percorso(QStringLiteral("piccolo"));
        {
            QFile f(piccolo);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(1024, 'p'));
        }
        // Both lambdas use the row's own limit and link policy. In rows with limits from 6 to 16
        // the 1024-byte file is itself over the limit, so it is refused or cut there too.
        const double volte = supporto::VolteIlRiferimento([&] { leggi(piccolo); }, [&] { l = leggi(p); });
        // Opened for a reader of its own: the same verdict, the size aside.
        Esito aperto = Esito::Assente;
        // No limit is passed here, so size cannot be a reason to refuse. That is why a row
        // expecting TroppoGrande expects Letto from this call.
        const std::unique_ptr<QFile> file = lettura::ApriFileSemplice(p, collegamenti, &aperto);
        guardia.ferma();
        QVERIFY2(!guardia.scattata(), "the read waited on the pipe");
        QCOMPARE(l.esito, esito);
        QCOMPARE(l.dati, dati);
        QCOMPARE(l.letto(), esito == Esito::Letto);
        QCOMPARE(aperto, esito == Esito::TroppoGrande ? Esito::Letto : esito);
        // A file object is handed over exactly when the verdict is Letto; otherwise the pointer is
        // null.
        QCOMPARE(bool(file), aperto == Esito::Letto);
        // Shows that the returned file is open and stands at its start. With a limit of 8, nine
        // bytes are read and must begin with "12345678". Rows that expect no data pass on any
        // content.
        if (file && !caso.startsWith("size 0"))
            QVERIFY(file->read(massimo + 1).startsWith(dati));
        QVERIFY2(volte < 100, qPrintable(QString::number(volte)));
        // What stood there still does, untouched.
        if (caso == "pipe" || caso == "link to pipe") {
            // stat follows links, so in both cases it is the pipe that is examined; a reader that
            // had replaced it with a file would fail here.
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(p).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        }
    }
};

QTEST_GUILESS_MAIN(TestLetturaFile)
#include "tst_letturafile.moc"
