// Archive maintenance on real files: verification of a good, a foreign, a
// damaged and a wrongly keyed file; compaction that really shrinks the file;
// repair that checks the file and reports what it finds.
#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "support/RegistroBox.h"
#include "support/Archivi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Password = QStringLiteral("prova-chiave");

// A keyed file with the archive's tables (one column each is enough) and,
// when righe > 0, a table of that many long rows.
void creaArchivio(const QString& path, const QStringList& tabelle, int righe = 0)
{
    QStringList ddl;
    for (const QString& t : tabelle)
        ddl << QStringLiteral("CREATE TABLE \"%1\" (\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Descrizione\" TEXT(100) COLLATE JETTEXT)").arg(t);
    if (righe > 0) {
        ddl << QStringLiteral("CREATE TABLE \"Zavorra\" (\"Testo\" LONGTEXT)");
        for (int i = 0; i < righe; ++i)
            ddl << QStringLiteral("INSERT INTO \"Zavorra\" VALUES ('%1')").arg(QString(2000, QLatin1Char('a' + i % 26)));
    }
    supporto::CreaFileArchivio(path, ddl.join(QStringLiteral(";\n")), Password);
}

} // namespace

class TestManutenzione : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    supporto::RegistroBox m_box{supporto::RegistroBox::SempreOk};

    QString buono() { return m_dir.filePath(QStringLiteral("buono.mdb")); }

private slots:
    void initTestCase()
    {
        G().TestiMessaggi = QStringList();
        for (int i = 0; i <= 600; ++i)
            G().TestiMessaggi << QStringLiteral("E%1").arg(i);
        creaArchivio(buono(), TabelleArchivio());
    }
    void init()
    {
        m_box.azzera();
    }

    void verifica_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("esito");
        QTest::newRow("the archive") << "buono" << true;
        QTest::newRow("a keyed file of other tables") << "estraneo" << false;
        QTest::newRow("an archive missing one table") << "incompleto" << false;
        QTest::newRow("wrong password") << "password" << false;
        QTest::newRow("a text file") << "testo" << false;
        QTest::newRow("a damaged archive") << "danneggiato" << false;
        QTest::newRow("no file") << "mancante" << false;
        QTest::newRow("the supplied file") << "fornito" << true;
    }
    void verifica()
    {
        QFETCH(QString, caso);
        QFETCH(bool, esito);
        QString file = m_dir.filePath(caso + QStringLiteral(".mdb"));
        QString password = Password;
        if (caso == QLatin1String("buono") || caso == QLatin1String("password")) {
            file = buono();
            if (caso == QLatin1String("password"))
                password = QStringLiteral("altra");
        } else if (caso == QLatin1String("estraneo")) {
            creaArchivio(file, {QStringLiteral("Clienti"), QStringLiteral("Ordini")});
        } else if (caso == QLatin1String("incompleto")) {
            QStringList t = TabelleArchivio();
            t.removeAll(QStringLiteral("Ricette"));
            creaArchivio(file, t);
        } else if (caso == QLatin1String("testo")) {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write("Non sono un archivio.\n");
        } else if (caso == QLatin1String("danneggiato")) {
            creaArchivio(file, TabelleArchivio(), 200);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            f.write(QByteArray(8192, '\x5a'));
        } else if (caso == QLatin1String("fornito")) {
            file = QStringLiteral(MESTOLIX_PROGRAM_DIR "/VorkanaFC.mdb");
            if (!QFile::exists(file))
                QSKIP("the supplied database file has not been built");
            password = QStringLiteral("kitchenvault42");
        }
        QString motivo;
        QCOMPARE(VerificaArchivio(file, password, &motivo), esito);
        QCOMPARE(motivo.isEmpty(), esito);
        QVERIFY(m_box.boxes.isEmpty());   // the callers decide what to do
    }

    void compattaRiduceIlFile()
    {
        const QString file = m_dir.filePath(QStringLiteral("grande.mdb"));
        creaArchivio(file, TabelleArchivio(), 400);
        {
            dao::Workspace ws;
            dao::Database db = ws.OpenDatabase(file, Password);
            supporto::EseguiGrezzo(db, QStringLiteral("DELETE FROM \"Zavorra\""));
            db.Close();
            ws.Close();
        }
        const qint64 prima = QFileInfo(file).size();
        QVERIFY(CompattaArchivio(file, Password));
        const qint64 dopo = QFileInfo(file).size();
        QVERIFY2(dopo < prima / 4, qPrintable(QStringLiteral("%1 -> %2").arg(prima).arg(dopo)));
        QVERIFY(m_box.boxes.isEmpty());
        QVERIFY(VerificaArchivio(file, Password));
    }

    void compattaFallita()
    {
        QVERIFY(!CompattaArchivio(m_dir.filePath(QStringLiteral("manca.mdb")), Password));
        QCOMPARE(m_box.boxes.size(), 1);
        // code 27: its entry, and on the next line the error number and reason
        QCOMPARE(m_box.boxes[0].testo.section(QLatin1Char('\n'), 0, 0).trimmed(), QStringLiteral("E32"));
        QVERIFY(m_box.boxes[0].testo.section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("3024 ")));
    }

    void ripara_data()
    {
        QTest::addColumn<bool>("danneggiato");
        QTest::newRow("a sound archive") << false;
        QTest::newRow("a damaged archive") << true;
    }
    void ripara()
    {
        QFETCH(bool, danneggiato);
        const QString file = m_dir.filePath(QStringLiteral("ripara.mdb"));
        QFile::remove(file);
        creaArchivio(file, TabelleArchivio(), 200);
        if (danneggiato) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            f.write(QByteArray(8192, '\x5a'));
        }
        QCOMPARE(RiparaArchivio(file, Password), !danneggiato);
        if (danneggiato) {
            QCOMPARE(m_box.boxes.size(), 1);
            // code 28: its entry, and below it what the check found
            QCOMPARE(m_box.boxes[0].testo.section(QLatin1Char('\n'), 0, 0).trimmed(), QStringLiteral("E33"));
            QVERIFY(!m_box.boxes[0].testo.section(QLatin1Char('\n'), 1).trimmed().isEmpty());
        } else {
            QVERIFY(m_box.boxes.isEmpty());
        }
    }
};

QTEST_MAIN(TestManutenzione)
#include "tst_manutenzione.moc"
