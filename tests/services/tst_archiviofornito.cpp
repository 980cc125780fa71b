// The start-up path of the services over the supplied database file: the
// settings name the archive, the archive opens with the settings' password,
// and the message table loads every entry at its number in both languages.
#include "platform/dao/dao.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "support/Cartelle.h"
#include "support/RegistroBox.h"

#include <QFile>
#include <QTest>

#include <optional>

class TestArchivioFornito : public QObject {
    Q_OBJECT

    std::optional<supporto::CartelleProgramma> m_cartelle;
    supporto::RegistroBox m_box{supporto::RegistroBox::SempreOk};

    // The texts of data/messaggi.tsv in one language column (1 Italian, 2 English).
    static QStringList TestiSorgente(int colonna)
    {
        QFile f(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/messaggi.tsv"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList testi{QString()};
        const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (QString riga : righe) {
            riga.remove(QLatin1Char('\r'));
            if (riga.isEmpty() || riga.startsWith(QLatin1Char('#')))
                continue;
            testi << riga.split(QLatin1Char('\t')).value(colonna);
        }
        return testi;
    }

private slots:
    void initTestCase()
    {
        m_cartelle.emplace();
        m_cartelle->scriviIni({QStringLiteral("[PERCORSI]"), QStringLiteral("PercorsoArchivi=") + m_cartelle->archivi});
        G().PercorsoProgramma = m_cartelle->programma;
    }

    // The supplied file carries the indexes of the program's own reads, so a
    // new archive made from it never builds them at its first start.
    void indiciLettura()
    {
        dao::Workspace ws(QStringLiteral("Fornito"));
        dao::Database db = ws.OpenDatabase(supporto::PercorsoFornito(), PasswordArchivio(), true);
        QVERIFY(!IndiciLettura().isEmpty());
        QCOMPARE(IndiciLetturaMancanti(db.handle()), QStringList());
        db.Close();
    }

    void startUp_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<int>("colonna");
        QTest::newRow("Italiano") << "Italiano" << 1;
        QTest::newRow("English") << "English" << 2;
    }
    void startUp()
    {
        QFETCH(QString, lingua);
        QFETCH(int, colonna);
        ScriviIni(QStringLiteral("PREFERENZE"), QStringLiteral("Lingua"), lingua, FileIni());
        QVERIFY(ControllaFileIni());
        LeggiConfigurazione();
        QCOMPARE(G().Impostazioni.Lingua, lingua);
        ApriArchivio();
        CaricaMessaggi();
        ChiudiArchivio();
        QVERIFY2(m_box.boxes.isEmpty(), qPrintable(m_box.testi().join(QLatin1String(" | "))));

        const QStringList attesi = TestiSorgente(colonna);
        QVERIFY(attesi.size() > 600);
        QCOMPARE(G().TestiMessaggi.size(), attesi.size());
        for (int n = 1; n < attesi.size(); ++n)
            QCOMPARE(G().TestiMessaggi[n], attesi[n]);
        // The failure box takes its label from the loaded table.
        QVERIFY(TestoErroreCritico(QStringLiteral("#001"), 3021, QStringLiteral("x"))
                    .startsWith(QStringLiteral("#001\n") + attesi[222] + QStringLiteral("3021\n")));
    }
};

QTEST_MAIN(TestArchivioFornito)
#include "tst_archiviofornito.moc"
