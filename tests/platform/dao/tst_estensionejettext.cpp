// The archive opened with the stock sqlcipher shell: without the program's
// text collation it cannot check or order the archive; with the jettext
// extension installed beside the program it reads a table in the program's
// order and passes the integrity check.

#include "support/Archivi.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kEstensione = QStringLiteral(MESTOLIX_PROGRAM_DIR "/jettext");

// Runs the shell on `archivio` with the key and the lines given; stdout and
// stderr together.
QString Shell(const QString& archivio, const QStringList& righe)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sqlcipher"), {archivio});
    if (!p.waitForStarted())
        return QStringLiteral("<no shell>");
    p.write((QStringLiteral("PRAGMA key = '%1';\n").arg(supporto::kPasswordProva) + righe.join(QLatin1Char('\n'))
             + QLatin1Char('\n'))
                .toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAll()).trimmed();
}

} // namespace

class TestEstensioneJettext : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void shellConEstensione_data();
    void shellConEstensione();

private:
    QTemporaryDir m_dir;
    QString m_archivio;
};

void TestEstensioneJettext::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlcipher")).isEmpty())
        QSKIP("the sqlcipher shell is not installed");
    QVERIFY2(QFile::exists(kEstensione + QStringLiteral(".so")), "the jettext extension is not built");
    m_archivio = m_dir.filePath(QStringLiteral("VorkanaFC.mdb"));
    supporto::CreaFileArchivio(m_archivio,
                               QStringLiteral("CREATE TABLE \"Prodotti\" (\"Id_Prodotto\" INTEGER PRIMARY KEY, "
                                              "\"Descrizione\" TEXT(50) COLLATE JETTEXT);\n"
                                              "CREATE INDEX \"Prodotti.Descrizione\" ON \"Prodotti\"(\"Descrizione\");\n"
                                              "INSERT INTO \"Prodotti\" VALUES (1, 'zucchero');\n"
                                              "INSERT INTO \"Prodotti\" VALUES (2, 'Èrba cipollina');\n"
                                              "INSERT INTO \"Prodotti\" VALUES (3, 'BURRO');\n"
                                              "INSERT INTO \"Prodotti\" VALUES (4, 'farina')"));
}

void TestEstensioneJettext::shellConEstensione_data()
{
    QTest::addColumn<bool>("carica");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("integrity check, stock shell") << false << "PRAGMA integrity_check;"
                                                  << "no such collation sequence: JETTEXT";
    QTest::newRow("integrity check, with the extension") << true << "PRAGMA integrity_check;" << "ok";
    // Case and accents aside, as the program orders: BURRO, Èrba, farina, zucchero.
    QTest::newRow("a table in the program's order")
        << true << "SELECT Descrizione FROM Prodotti ORDER BY Descrizione;"
        << QString::fromUtf8("BURRO\nÈrba cipollina\nfarina\nzucchero");
    QTest::newRow("a row found through its index")
        << true << "SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'erba CIPOLLINA';" << "2";
}

void TestEstensioneJettext::shellConEstensione()
{
    QFETCH(bool, carica);
    QFETCH(QString, comando);
    QFETCH(QString, atteso);
    QStringList righe;
    if (carica)
        righe << QStringLiteral(".load ") + kEstensione;
    righe << comando;
    const QString uscita = Shell(m_archivio, righe);
    if (carica)
        QCOMPARE(uscita, atteso);
    else
        QVERIFY2(uscita.contains(atteso), qPrintable(uscita));
}

QTEST_MAIN(TestEstensioneJettext)
#include "tst_estensionejettext.moc"
