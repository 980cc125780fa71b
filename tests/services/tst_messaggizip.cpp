// Zip results as the user reads them: every failure has real texts in both
// languages, and every failure is shown; success shows nothing. The
// removable-media folder: asked once, kept, asked again while the media is
// missing.

#include "platform/zip/Zip.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/MessaggiZip.h"
#include "services/SupportoRimovibile.h"
#include "support/Cartelle.h"
#include "support/MessaggiSorgente.h"
#include "support/RegistroBox.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

namespace az = archiviozip;

namespace {

using supporto::TestiSorgente;

// Both failure loops walk this list alone, so a new failure code is tested only once it is added
// here. 99 goes in as a bare number beside the named codes and is held to the same checks: it must
// have texts and open a box.
const QList<int> kCodiciFallimento{
    az::NienteDaScrivere, az::FileNonLeggibile, az::NomeNonValido, az::ArchivioNonScrivibile,
    az::ArchivioNonTrovato, az::ArchivioNonValido, az::PasswordMancante, az::PasswordErrata,
    az::VoceNonAmmessa, az::TroppeVoci, az::VoceTroppoGrande, az::TotaleTroppoGrande,
    az::DestinazioneNonScrivibile, az::VoceDanneggiata, 99};

} // namespace

// The slots share the box recorder, the folders and the global G(). Each slot that reads message
// texts loads them itself first, so it can also be run on its own.
class TestMessaggiZip : public QObject {
    Q_OBJECT
    supporto::RegistroBox m_box{supporto::RegistroBox::SempreOk};
    // Empty until initTestCase fills it. The later uses dereference it without a check, so nothing
    // may touch it earlier.
    std::optional<supporto::CartelleProgramma> m_cartelle;

private slots:
    void initTestCase()
    {
        m_cartelle.emplace(false);
        // The archive path is known only after emplace has built the folders, so the ini is
        // written after it.
        m_cartelle->scriviIni({QStringLiteral("[PERCORSI]"), QStringLiteral("PercorsoArchivi=") + m_cartelle->archivi});
        G().PercorsoProgramma = m_cartelle->programma;
    }
    // Qt Test calls this before each test function and each data row, so the box counts below
    // start from zero.
    void init() { m_box.azzera(); }

    void ogniFallimentoHaTestiVeri_data()
    {
        QTest::addColumn<int>("colonna");
        QTest::newRow("Italiano") << 1;
        QTest::newRow("English") << 2;
    }
    void ogniFallimentoHaTestiVeri()
    {
        QFETCH(int, colonna);
        G().TestiMessaggi = TestiSorgente(colonna);
        // Entry 821 is used further down as the title of the folder dialog, so the list has to
        // reach at least that far.
        QVERIFY(G().TestiMessaggi.size() > 821);
        QVERIFY(VociEsitoZip(az::Ok).isEmpty());
        // A default-constructed result counts as success and so gives no text.
        QVERIFY(TestoEsitoZip({}).isEmpty());
        for (int codice : kCodiciFallimento) {
            const QList<int> voci = VociEsitoZip(codice);
            // The code goes into the failure message because the loop would otherwise report the
            // same source line for each of them.
            QVERIFY2(!voci.isEmpty(), qPrintable(QString::number(codice)));
            for (int v : voci) {
                // value() returns an empty string for a number past the end of the list, so a
                // wrong entry number fails the next check instead of indexing out of range.
                const QString testo = G().TestiMessaggi.value(v);
                QVERIFY2(!testo.trimmed().isEmpty() && !testo.contains(QLatin1String("(messaggio"))
                             && !testo.contains(QLatin1String("(message")),
                         qPrintable(QStringLiteral("code %1 entry %2").arg(codice).arg(v)));
            }
        }
        // The archive that cannot be written is told apart from a bad package.
        QVERIFY(VociEsitoZip(az::ArchivioNonScrivibile) != VociEsitoZip(az::ArchivioNonValido));
        // A wrong password and a refused entry must not read the same to the user either.
        QVERIFY(VociEsitoZip(az::PasswordErrata) != VociEsitoZip(az::VoceNonAmmessa));
    }

    void ogniFallimentoVieneMostrato()
    {
        G().TestiMessaggi = TestiSorgente(1);
        for (int codice : kCodiciFallimento) {
            m_box.azzera();
            // The code comes back unchanged, so a caller can show the result and still act on it.
            QCOMPARE(MostraEsitoZip({codice, QStringLiteral("foto.jpg")}, OperazioneZip::Estrazione), codice);
            QCOMPARE(m_box.boxes.size(), 1);
            QVERIFY(m_box.boxes.first().testo.endsWith(QLatin1String("foto.jpg")));
            // The number follows the application title: code 99 gives the title, two spaces and
            // "(99)".
            QCOMPARE(m_box.boxes.first().titolo,
                     G().TitoloApplicazione + QStringLiteral("  (%1)").arg(codice));
        }
        // The loop showed this same code with a file name, during extraction, and had the number
        // in the title. When writing, with no file name, the title is bare and the text is three
        // entries joined by CR LF.
        m_box.azzera();
        MostraEsitoZip({az::ArchivioNonScrivibile, {}}, OperazioneZip::Scrittura);
        QCOMPARE(m_box.boxes.size(), 1);
        QCOMPARE(m_box.boxes.first().titolo, G().TitoloApplicazione);
        QCOMPARE(m_box.boxes.first().testo,
                 G().TestiMessaggi[152] + "\r\n" + G().TestiMessaggi[162] + "\r\n" + G().TestiMessaggi[163]);
        m_box.azzera();
        QCOMPARE(MostraEsitoZip({}, OperazioneZip::Scrittura), 0);
        QVERIFY(m_box.boxes.isEmpty());
    }

    void cartelleRimovibili_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<bool>("rimovibile");
        // Only the root of A: or B: counts, in either case and with either slash. A folder below
        // it, another drive or an empty path does not.
        QTest::newRow("A:\\") << "A:\\" << true;
        QTest::newRow("B:\\") << "B:\\" << true;
        QTest::newRow("a:/ come le impostazioni la leggono") << "a:/" << true;
        QTest::newRow("C:\\") << "C:\\" << false;
        QTest::newRow("cartella") << "/home/cuoco/scambio/" << false;
        QTest::newRow("A:\\sotto") << "A:\\sotto\\" << false;
        QTest::newRow("vuota") << "" << false;
    }
    void cartelleRimovibili()
    {
        QFETCH(QString, cartella);
        QFETCH(bool, rimovibile);
        QCOMPARE(CartellaSupportoRimovibile(cartella), rimovibile);
    }

    // The steps build on each other: the folder stored by the first question is the one found,
    // then missed, then replaced further down.
    void supportoChiestoUnaVoltaETenuto()
    {
        G().TestiMessaggi = TestiSorgente(1);
        const QString chiavetta = m_cartelle->percorso(QStringLiteral("chiavetta"));
        QDir().mkpath(chiavetta);
        QStringList richieste;
        QString risposta = chiavetta;
        // The handler captures by reference, so assigning risposta later changes the next answer
        // without installing it again. An empty answer stands for a cancelled dialog.
        ImpostaSceltaCartella([&](const QString& titolo, const QString&) {
            richieste << titolo;
            return risposta;
        });
        // A folder that is no drive is used as it stands, with no question.
        QCOMPARE(CartellaEffettiva(QStringLiteral("/tmp/x")), QStringLiteral("/tmp/x/"));
        QVERIFY(richieste.isEmpty());

        QCOMPARE(CartellaEffettiva(QStringLiteral("A:/")), chiavetta + QLatin1Char('/'));
        QCOMPARE(richieste, QStringList{G().TestiMessaggi[821]});
        QCOMPARE(LeggiIni("PERCORSI", "SupportoRimovibile", QString(), FileIni()), chiavetta + QLatin1Char('/'));
        // Kept: the next time nothing is asked.
        QCOMPARE(CartellaEffettiva(QStringLiteral("B:\\")), chiavetta + QLatin1Char('/'));
        QCOMPARE(richieste.size(), 1);
        QVERIFY(m_box.boxes.isEmpty());

        // The media is missing: 164 and 51 with OK and Cancel; Cancel gives up.
        QVERIFY(QDir(chiavetta).removeRecursively());
        m_box.risposte = {2};
        QCOMPARE(CartellaEffettiva(QStringLiteral("A:\\")), QString());
        QCOMPARE(m_box.boxes.size(), 1);
        QVERIFY(m_box.boxes.first().testo.startsWith(G().TestiMessaggi[164] + "\r\n" + G().TestiMessaggi[51]));
        QCOMPARE(m_box.boxes.first().stile, 49);

        // OK: the folder is asked again; a new mount point is kept.
        m_box.azzera();
        const QString altra = m_cartelle->percorso(QStringLiteral("altra"));
        QDir().mkpath(altra);
        risposta = altra;
        m_box.risposte = {1};
        QCOMPARE(CartellaEffettiva(QStringLiteral("A:\\")), altra + QLatin1Char('/'));
        QCOMPARE(CartellaSupportoRimovibileSalvata(), altra + QLatin1Char('/'));

        // Cancelling the first folder dialog gives up and stores nothing.
        ScriviIni("PERCORSI", "SupportoRimovibile", QString(), FileIni());
        risposta.clear();
        QCOMPARE(CartellaEffettiva(QStringLiteral("A:\\")), QString());
        QCOMPARE(CartellaSupportoRimovibileSalvata(), QString());
        // The handler refers to locals of this slot, so it has to be removed before they go out of
        // scope.
        ImpostaSceltaCartella({});
    }
};

QTEST_MAIN(TestMessaggiZip)
#include "tst_messaggizip.moc"
