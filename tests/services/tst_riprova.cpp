// The retry helper: only a busy or locked database is waited out, one
// second at a time, within the count given for the whole work; anything
// else rolls back at once; a refusal rolls back without an error box; a
// nested level gives up alone and hands its failure to the caller.

#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"
#include "support/Archivi.h"
#include "support/RegistroBox.h"

#include <QElapsedTimer>

#include <stdexcept>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QTest>

class TestRiprova : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    dao::Workspace m_ws{QStringLiteral("Prova")};
    dao::Database m_db;
    supporto::RegistroBox m_box{supporto::RegistroBox::SempreOk};
    QList<double> m_attese;

    int righe()
    {
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM T"), dao::dbOpenSnapshot);
        const int n = rs.Fields(0).Value().toInt();
        rs.Close();
        return n;
    }

private slots:
    void initTestCase()
    {
        G().TestiMessaggi = QStringList{QString()};
        for (int i = 1; i <= 600; ++i)
            G().TestiMessaggi << QStringLiteral("E%1").arg(i);
        m_db = supporto::CreaArchivio(m_ws, m_dir.filePath(QStringLiteral("a.mdb")),
                                      QStringLiteral("CREATE TABLE T (x INTEGER)"));
        ImpostaAttesaRiprova([this](double s) { m_attese << s; });
    }
    void cleanupTestCase()
    {
        ImpostaAttesaRiprova({});
        m_db.Close();
        m_ws.Close();
    }
    void init()
    {
        m_box.azzera();
        m_attese.clear();
        supporto::EseguiGrezzo(m_db, QStringLiteral("DELETE FROM T"));
    }

    void tentativi_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("fallimenti");
        QTest::addColumn<int>("massimo");
        QTest::addColumn<int>("pause");
        QTest::addColumn<bool>("riuscito");

        QTest::newRow("a lock that clears") << dao::err::Locked << 3 << 10 << 3 << true;
        QTest::newRow("a lock that clears at the last retry") << dao::err::Locked << 10 << 10 << 10 << true;
        QTest::newRow("a lock that stays") << dao::err::Locked << 99 << 10 << 10 << false;
        QTest::newRow("eleven retries for the lots") << dao::err::Locked << 11 << 11 << 11 << true;
        QTest::newRow("another error: no retry") << dao::err::DuplicateKey << 1 << 10 << 0 << false;
        QTest::newRow("no retries allowed") << dao::err::Locked << 1 << 0 << 0 << false;
    }
    void tentativi()
    {
        QFETCH(int, numero);
        QFETCH(int, fallimenti);
        QFETCH(int, massimo);
        QFETCH(int, pause);
        QFETCH(bool, riuscito);

        Tentativi t(massimo);
        int prove = 0;
        bool fatto = false;
        try {
            fatto = t([&] {
                if (++prove <= fallimenti)
                    throw dao::DaoError(numero, QStringLiteral("guasto"));
                return true;
            });
        } catch (const dao::DaoError& e) {
            QCOMPARE(e.number(), numero);
        }
        QCOMPARE(fatto, riuscito);
        QCOMPARE(m_attese.size(), pause);
        QCOMPARE(t.fatti(), pause);
        for (double s : m_attese)
            QCOMPARE(s, 1.0);
    }

    // The count is shared by the operations of one piece of work.
    void contoCondiviso()
    {
        int prove = 0;
        const bool ok = InTransazione(m_ws, 10, [&](TransazioneRiprovata& t) {
            for (int i = 0; i < 3; ++i) {
                int volte = 0;
                t.esegui([&] {
                    ++prove;
                    if (++volte <= 4)
                        throw dao::DaoError(dao::err::Locked, QStringLiteral("occupato"));
                    m_db.Execute(QStringLiteral("INSERT INTO T (x) VALUES (?)"), {i}, dao::dbFailOnError);
                });
            }
        });
        QVERIFY(!ok);
        // 4 + 4 retries for the first two rows, 2 left for the third: it fails.
        QCOMPARE(m_attese.size(), 10);
        QCOMPARE(prove, 5 + 5 + 3);
        QCOMPARE(righe(), 0);
        QCOMPARE(m_box.boxes.size(), 1);
        QCOMPARE(m_box.boxes[0].stile, 16);
        QCOMPARE(m_box.boxes[0].testo, TestoErroreCritico(QString(), dao::err::Locked, QStringLiteral("occupato")));
        QCOMPARE(m_ws.TransactionLevel(), 0);
    }

    void esiti_data()
    {
        QTest::addColumn<int>("caso");      // 0 commit, 1 refusal, 2 other error
        QTest::addColumn<bool>("riuscito");
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("box");

        QTest::newRow("committed") << 0 << true << 2 << 0;
        QTest::newRow("a refusal rolls back without a box") << 1 << false << 0 << 0;
        QTest::newRow("any other error rolls back with the box") << 2 << false << 0 << 1;
    }
    void esiti()
    {
        QFETCH(int, caso);
        QFETCH(bool, riuscito);
        QFETCH(int, righe);
        QFETCH(int, box);

        const bool ok = InTransazione(m_ws, 10, [&](TransazioneRiprovata& t) {
            t.esegui([&] { m_db.Execute(QStringLiteral("INSERT INTO T (x) VALUES (1)")); });
            t.esegui([&] { m_db.Execute(QStringLiteral("INSERT INTO T (x) VALUES (2)")); });
            if (caso == 1)
                throw Rifiuto();
            if (caso == 2)
                m_db.Execute(QStringLiteral("INSERT INTO NonCe (x) VALUES (3)"));
        });
        QCOMPARE(ok, riuscito);
        QCOMPARE(this->righe(), righe);
        QCOMPARE(m_box.boxes.size(), box);
        QCOMPARE(m_attese.size(), 0);
        QCOMPARE(m_ws.TransactionLevel(), 0);
    }

    // A nested level that gives up rolls back its own work and hands the
    // failure on: the caller's work goes too.
    void livelloAnnidato()
    {
        const bool ok = InTransazione(m_ws, 10, [&](TransazioneRiprovata& t) {
            t.esegui([&] { m_db.Execute(QStringLiteral("INSERT INTO T (x) VALUES (1)")); });
            InTransazioneSenzaBox(m_ws, 11, [&](TransazioneRiprovata& interna) {
                interna.esegui([&] { m_db.Execute(QStringLiteral("INSERT INTO T (x) VALUES (2)")); });
                QCOMPARE(m_ws.TransactionLevel(), 2);
                interna.esegui([&] { throw dao::DaoError(dao::err::Locked, QStringLiteral("occupato")); });
            });
        });
        QVERIFY(!ok);
        QCOMPARE(m_attese.size(), 11);
        QCOMPARE(righe(), 0);
        QCOMPARE(m_box.boxes.size(), 1);
        QCOMPARE(m_ws.TransactionLevel(), 0);
    }

    // Work that leaves a level of its own open, or ends the guard's level
    // itself, inside a caller's transaction, or fails at its end with any
    // kind of failure: the guard ends exactly the levels it began, commits
    // nothing of the caller's, and the caller's work before it stays.
    void livelliDelLavoro_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("a level begun inside and left open") << 0;
        QTest::newRow("two levels begun inside and left open") << 1;
        QTest::newRow("the guard's level ended inside") << 2;
        QTest::newRow("a refusal at the end") << 3;
        QTest::newRow("an archive error at the end") << 4;
        QTest::newRow("a plain failure at the end") << 5;
    }
    void livelliDelLavoro()
    {
        QFETCH(int, caso);
        m_ws.BeginTrans();
        m_db.Execute(QStringLiteral("INSERT INTO T (x) VALUES (1)"));
        ImpostaPrimaDellaConferma([caso](int livello) {
            if (livello != 2)
                return;
            if (caso == 3)
                throw Rifiuto();
            if (caso == 4)
                throw dao::DaoError(dao::err::DuplicateKey, QStringLiteral("doppio"));
            if (caso == 5)
                throw std::runtime_error("guasto");
        });
        bool fallito = false;
        try {
            InTransazioneSenzaBox(m_ws, 0, [&](TransazioneRiprovata&) {
                m_db.Execute(QStringLiteral("INSERT INTO T (x) VALUES (2)"));
                if (caso <= 1) {
                    for (int i = 0; i <= caso; ++i)
                        m_ws.BeginTrans();
                    m_db.Execute(QStringLiteral("INSERT INTO T (x) VALUES (3)"));
                }
                if (caso == 2)
                    m_ws.Rollback();
            });
        } catch (const std::exception&) {
            fallito = true;
        }
        ImpostaPrimaDellaConferma({});
        QVERIFY(fallito);
        QCOMPARE(m_ws.TransactionLevel(), 1);
        QCOMPARE(righe(), 1);
        m_ws.CommitTrans();
        QCOMPARE(m_ws.TransactionLevel(), 0);
        QCOMPARE(righe(), 1);
    }

    // A level begun inside and committed is the work's own: the guard
    // commits with it.
    void livelloInternoConfermato()
    {
        InTransazioneSenzaBox(m_ws, 0, [&](TransazioneRiprovata&) {
            m_db.Execute(QStringLiteral("INSERT INTO T (x) VALUES (1)"));
            InTransazioneSenzaBox(m_ws, 0, [&](TransazioneRiprovata&) {
                m_db.Execute(QStringLiteral("INSERT INTO T (x) VALUES (2)"));
            });
        });
        QCOMPARE(m_ws.TransactionLevel(), 0);
        QCOMPARE(righe(), 2);
    }

    // The real pause lets timers run but keeps keyboard input waiting.
    void pausaReale()
    {
        ImpostaAttesaRiprova({});
        QWidget w;
        w.show();
        int scatti = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++scatti; });
        timer.start(20);
        QElapsedTimer orologio;
        orologio.start();
        AttendiRiprova(0.3);
        QVERIFY(orologio.elapsed() >= 290);
        QVERIFY(scatti >= 3);
        ImpostaAttesaRiprova([this](double s) { m_attese << s; });
    }
};

QTEST_MAIN(TestRiprova)
#include "tst_riprova.moc"
