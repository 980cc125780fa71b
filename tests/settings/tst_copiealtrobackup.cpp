// The second backup folder: the copy of the archive and the images, its
// failures (the previous copy stays whole), and the restore that checks the
// backup before it touches the archive: refused backups leave the archive
// byte-identical and the images untouched, and a failure forced at each
// step of the swap puts the previous archive back.

#include "AmbienteConfigurazione.h"

#include "settings/CopiaGiornaliera.h"
#include "settings/CopieSicurezza.h"

#include "services/Manutenzione.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QtTest>

using namespace settings;

namespace {

using supporto::Albero;
using supporto::Contenuto;
using supporto::Scrivi;

struct Banco {
    AmbienteConfigurazione a;
    QString altro;

    Banco()
        : altro(a.percorso(QStringLiteral("chiavetta/")))
    {
        QDir().mkpath(altro);
        a.avvia({QStringLiteral("PercorsoImmagini=") + a.immagini,
                 QStringLiteral("AltroBackup=") + altro});
        ChiudiArchivio();
        G().PercorsoBackup = a.archivi + QStringLiteral("BackUp/");
        Scrivi(a.immagini + QStringLiteral("pane.jpg"), QByteArray(300, 'p'));
        Scrivi(a.immagini + QStringLiteral("torta.jpg"), QByteArray(500, 't'));
        InterruzioneCopia() = nullptr;
        InterruzioneSostituzione() = nullptr;
    }
    ~Banco()
    {
        InterruzioneCopia() = nullptr;
        InterruzioneSostituzione() = nullptr;
        // Restored images are read-only; the temporary folder must go.
        for (const QString& c : {a.immagini, a.archivi})
            for (const QString& n : QDir(c).entryList(QDir::Files))
                QFile(QDir(c).filePath(n)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A backup in the second folder: the archive with one note of its own.
    void preparaBackup(const QString& nota = QStringLiteral("dal backup"))
    {
        QVERIFY(CopiaAltroBackup());
        supporto::EseguiSuArchivio(altro + QStringLiteral("VorkanaFC.mdb"), PasswordArchivio(),
                                   QStringLiteral("INSERT INTO Appunti (Testo) VALUES ('%1')").arg(nota));
        a.azzera();
    }
    QStringList note(const QString& file)
    {
        dao::Workspace ws(QStringLiteral("Lettura"));
        dao::Database db = ws.OpenDatabase(file, PasswordArchivio());
        QStringList t;
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Testo FROM Appunti"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            t << rs.Fields(0).Value().toString();
            rs.MoveNext();
        }
        rs.Close();
        db.Close();
        ws.Close();
        return t;
    }
};

} // namespace

class TestCopieAltroBackup : public QObject {
    Q_OBJECT
private slots:
    void copiaCreaLaCartellaEPoiSostituisce()
    {
        Banco b;
        QVERIFY(CopiaAltroBackup());
        QVERIFY(b.a.boxCon(TestoMessaggio(39)));
        QCOMPARE(Contenuto(b.altro + "VorkanaFC.mdb"), Contenuto(b.a.archivio()));
        QCOMPARE(Albero(b.altro + "Immagini"), Albero(b.a.immagini));
        // The next copy replaces the copies of the same name.
        Scrivi(b.a.immagini + "pane.jpg", QByteArray(10, 'n'));
        supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                   QStringLiteral("INSERT INTO Appunti (Testo) VALUES ('nuova')"));
        QVERIFY(CopiaAltroBackup());
        QCOMPARE(Contenuto(b.altro + "VorkanaFC.mdb"), Contenuto(b.a.archivio()));
        QCOMPARE(Contenuto(b.altro + "Immagini/pane.jpg"), QByteArray(10, 'n'));
        // Nothing left under a temporary name.
        QCOMPARE(QDir(b.altro).entryList(QDir::Files), QStringList{"VorkanaFC.mdb"});
    }

    void copiaFallitaTieneLaPrecedente_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("archivio") << "VorkanaFC.mdb";
        QTest::newRow("immagine") << "torta.jpg";
    }
    void copiaFallitaTieneLaPrecedente()
    {
        QFETCH(QString, file);
        Banco b;
        QVERIFY(CopiaAltroBackup());
        const QMap<QString, QByteArray> prima = Albero(b.altro);
        const QMap<QString, QByteArray> immaginiPrima = Albero(b.altro + "Immagini");
        supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                   QStringLiteral("INSERT INTO Appunti (Testo) VALUES ('nuova')"));
        Scrivi(b.a.immagini + "torta.jpg", QByteArray(700, 'x'));
        b.a.azzera();
        InterruzioneCopia() = [file](const QString& destinazione, qint64 scritti) {
            if (destinazione.endsWith(file) && scritti > 0)
                throw ErroreFile(61, QStringLiteral("disk full"));
        };
        QVERIFY(!CopiaAltroBackup());
        QVERIFY(b.a.boxCon(TestoMessaggio(93)));
        QVERIFY(b.a.boxCon(TestoMessaggio(222) + "61"));
        QVERIFY(!b.a.boxCon(TestoMessaggio(39)));
        if (file == QLatin1String("VorkanaFC.mdb"))
            QCOMPARE(Albero(b.altro), prima);
        QCOMPARE(Contenuto(b.altro + "Immagini/torta.jpg"), immaginiPrima.value("torta.jpg"));
        QVERIFY(QDir(b.altro).entryList({"*.copia-in-corso"}, QDir::Files).isEmpty());
        QVERIFY(QDir(b.altro + "Immagini").entryList({"*.copia-in-corso"}, QDir::Files).isEmpty());
    }

    // An empty or unreachable folder: message 101, nothing copied or restored.
    void cartellaMancante_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<bool>("ripristino");
        QTest::newRow("vuota, copia") << "" << false;
        QTest::newRow("vuota, ripristino") << "" << true;
        QTest::newRow("assente, copia") << "/non/esiste/" << false;
        QTest::newRow("assente, ripristino") << "/non/esiste/" << true;
    }
    void cartellaMancante()
    {
        QFETCH(QString, cartella);
        QFETCH(bool, ripristino);
        Banco b;
        G().Impostazioni.AltroBackup = cartella;
        const QByteArray archivio = Contenuto(b.a.archivio());
        const QMap<QString, QByteArray> immagini = Albero(b.a.immagini);
        const QMap<QString, QByteArray> cartellaLavoro = Albero(b.a.programma);
        QVERIFY(!(ripristino ? RipristinaAltroBackup() : CopiaAltroBackup()));
        QCOMPARE(b.a.boxes.size(), 1);
        QVERIFY(b.a.boxCon(TestoMessaggio(105)));
        QCOMPARE(Contenuto(b.a.archivio()), archivio);
        QCOMPARE(Albero(b.a.immagini), immagini);
        QCOMPARE(Albero(b.a.programma), cartellaLavoro);
        QVERIFY(!QFileInfo::exists(b.a.programma + "VorkanaFC.mdb"));
    }

    void ripristino()
    {
        Banco b;
        b.preparaBackup();
        const QByteArray prima = Contenuto(b.a.archivio());
        Scrivi(b.a.immagini + "pane.jpg", QByteArray(20, 'z'));
        Scrivi(b.a.immagini + "solo_qui.jpg", QByteArray(20, 'q'));
        QVERIFY(RipristinaAltroBackup());
        QVERIFY(b.a.boxCon(TestoMessaggio(97)));
        QCOMPARE(Contenuto(b.a.archivio()), Contenuto(b.altro + "VorkanaFC.mdb"));
        QVERIFY(b.note(b.a.archivio()).contains("dal backup"));
        QCOMPARE(Contenuto(PercorsoCopiaPrimaDelRipristino()), prima);
        QVERIFY(VerificaArchivio(b.a.archivio(), PasswordArchivio()));
        // The backup's images come back read-only; others stay.
        QCOMPARE(Contenuto(b.a.immagini + "pane.jpg"), QByteArray(300, 'p'));
        QVERIFY(!(QFileInfo(b.a.immagini + "pane.jpg").permissions() & QFileDevice::WriteOwner));
        QCOMPARE(Contenuto(b.a.immagini + "solo_qui.jpg"), QByteArray(20, 'q'));
        QVERIFY(!QDir(CartellaPreparazione()).exists());

        // The next restore makes them writable first, and its safety copy
        // replaces the first one.
        const QByteArray ripristinato = Contenuto(b.a.archivio());
        b.preparaBackup(QStringLiteral("secondo"));
        QVERIFY(RipristinaAltroBackup());
        QVERIFY(b.note(b.a.archivio()).contains("secondo"));
        QCOMPARE(Contenuto(PercorsoCopiaPrimaDelRipristino()), ripristinato);
        QCOMPARE(QDir(G().PercorsoBackup).entryList(QDir::Files),
                 QStringList{NomeCopiaPrimaDelRipristino()});
        // The purge of old daily copies leaves the safety copy alone.
        EliminaVecchiDb(QDate(2100, 1, 1));
        QVERIFY(QFileInfo::exists(PercorsoCopiaPrimaDelRipristino()));
    }

    // Backups the restore refuses: the archive stays byte-identical, the
    // images untouched, message 96 says why.
    void backupRifiutato_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("motivo");
        QTest::newRow("un'altra chiave") << "chiave" << 605;
        QTest::newRow("nessun archivio") << "assente" << 606;
        QTest::newRow("file vuoto") << "vuoto" << 606;
        QTest::newRow("tabelle mancanti") << "tabelle" << 607;
        QTest::newRow("pagina danneggiata") << "danneggiato" << 607;
        QTest::newRow("file troncato") << "troncato" << 607;
        QTest::newRow("non un archivio") << "testo" << 605;
    }
    void backupRifiutato()
    {
        QFETCH(QString, caso);
        QFETCH(int, motivo);
        Banco b;
        b.preparaBackup();
        const QString backup = b.altro + "VorkanaFC.mdb";
        const QByteArray sano = Contenuto(backup);
        if (caso == "chiave") {
            QFile::remove(backup);
            supporto::CreaFileArchivio(backup, supporto::SchemaCatalogo());
        } else if (caso == "assente") {
            QFile::remove(backup);
        } else if (caso == "vuoto") {
            Scrivi(backup, QByteArray());
        } else if (caso == "tabelle") {
            QFile::remove(backup);
            supporto::CreaFileArchivio(backup, "CREATE TABLE Appunti (CodAppunto INTEGER)", PasswordArchivio());
        } else if (caso == "danneggiato") {
            QByteArray d = sano;
            for (int i = 0; i < 512; ++i)
                d[d.size() / 2 + i] = char(i * 7);
            Scrivi(backup, d);
        } else if (caso == "troncato") {
            Scrivi(backup, sano.left(sano.size() / 2 + 100));
        } else if (caso == "testo") {
            Scrivi(backup, QByteArray("questo non e' un archivio\n").repeated(100));
        }
        const QByteArray archivio = Contenuto(b.a.archivio());
        Scrivi(b.a.immagini + "pane.jpg", QByteArray(20, 'z'));
        const QMap<QString, QByteArray> immagini = Albero(b.a.immagini);

        QVERIFY(!RipristinaAltroBackup());
        QVERIFY(b.a.boxCon(TestoMessaggio(98)));
        if (!b.a.boxCon(TestoMessaggio(motivo)))
            QFAIL(qPrintable(b.a.testi().join(" | ")));
        QVERIFY(!b.a.boxCon(TestoMessaggio(97)));
        QCOMPARE(Contenuto(b.a.archivio()), archivio);
        QCOMPARE(Albero(b.a.immagini), immagini);
        QVERIFY(QFileInfo(b.a.immagini + "pane.jpg").permissions() & QFileDevice::WriteOwner);
        QVERIFY(!QFileInfo::exists(PercorsoCopiaPrimaDelRipristino()));
        QVERIFY(!QDir(CartellaPreparazione()).exists());
    }

    // A failure at each step of the swap: the previous archive is back, it
    // opens, the earlier safety copy is the same, the images untouched.
    void guastoDuranteLoScambio_data()
    {
        QTest::addColumn<int>("passo");
        QTest::newRow("controllato") << int(PassoSostituzione::Controllato);
        QTest::newRow("sicurezza spostata") << int(PassoSostituzione::SicurezzaSpostata);
        QTest::newRow("archivio spostato") << int(PassoSostituzione::ArchivioSpostato);
        QTest::newRow("nuovo al posto") << int(PassoSostituzione::NuovoAlPosto);
        QTest::newRow("nuovo aperto") << int(PassoSostituzione::NuovoAperto);
    }
    void guastoDuranteLoScambio()
    {
        QFETCH(int, passo);
        Banco b;
        // A safety copy of an earlier restore, to be kept.
        QDir().mkpath(G().PercorsoBackup);
        Scrivi(PercorsoCopiaPrimaDelRipristino(), "copia precedente");
        b.preparaBackup();
        const QByteArray archivio = Contenuto(b.a.archivio());
        const QMap<QString, QByteArray> immagini = Albero(b.a.immagini);
        InterruzioneSostituzione() = [passo](PassoSostituzione p) {
            if (int(p) == passo)
                throw ErroreFile(75, QStringLiteral("forced"));
        };
        QVERIFY(!RipristinaAltroBackup());
        QVERIFY(b.a.boxCon(TestoMessaggio(98)));
        QVERIFY(b.a.boxCon("forced"));
        QCOMPARE(Contenuto(b.a.archivio()), archivio);
        QVERIFY(VerificaArchivio(b.a.archivio(), PasswordArchivio()));
        QCOMPARE(Contenuto(PercorsoCopiaPrimaDelRipristino()), QByteArray("copia precedente"));
        QCOMPARE(QDir(G().PercorsoBackup).entryList(QDir::Files), QStringList{NomeCopiaPrimaDelRipristino()});
        QCOMPARE(Albero(b.a.immagini), immagini);
    }

    void giornaleVecchioNonPassaAlNuovo()
    {
        // A journal beside the archive belongs to it: it goes with it to the
        // safety copy instead of being applied to the restored file.
        Banco b;
        b.preparaBackup();
        Scrivi(b.a.archivio() + "-journal", "vecchio giornale");
        QVERIFY(RipristinaAltroBackup());
        QVERIFY(!QFileInfo::exists(b.a.archivio() + "-journal"));
        QCOMPARE(Contenuto(PercorsoCopiaPrimaDelRipristino() + "-journal"), QByteArray("vecchio giornale"));
    }

    void statoFinitoAlBox_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("copy made") << "copia";
        QTest::newRow("copy failed") << "copia-fallita";
        QTest::newRow("restore made") << "ripristino";
        QTest::newRow("restore refused") << "ripristino-rifiutato";
    }
    // The box that tells how a copy or a restore ended comes once the status
    // line no longer says the work is under way (nor the pointer); the
    // status line says it while the work runs.
    void statoFinitoAlBox()
    {
        QFETCH(QString, caso);
        Banco b;
        if (caso.startsWith(QLatin1String("ripristino")))
            b.preparaBackup();
        if (caso == QLatin1String("ripristino-rifiutato"))
            Scrivi(b.altro + "VorkanaFC.mdb", "non un archivio");
        struct Pannelli : InterfacciaStato {
            void ImpostaMessaggi(const QString& testo) override { messaggi = testo.trimmed(); }
            void ImpostaStato(const QString&) override {}
            void AttivaTimerStato(bool) override {}
            void AttivaTimerOrologio(bool) override {}
            QString messaggi;
        } pannelli;
        InterfacciaStato* prima = G().PannelliStato;
        G().PannelliStato = &pannelli;
        QStringList duranteIlLavoro;
        if (caso == QLatin1String("copia-fallita"))
            InterruzioneCopia() = [&](const QString&, qint64 scritti) {
                duranteIlLavoro << pannelli.messaggi;
                if (scritti > 0)
                    throw ErroreFile(61, QStringLiteral("disk full"));
            };
        else
            InterruzioneCopia() = [&](const QString&, qint64) { duranteIlLavoro << pannelli.messaggi; };
        const auto presentatore = G().Presentatore;
        QStringList alBox;
        QList<bool> clessidra;
        G().Presentatore = [&](const QString& testo, int stile, const QString& titolo) {
            alBox << pannelli.messaggi;
            clessidra << (QApplication::overrideCursor() != nullptr);
            return presentatore(testo, stile, titolo);
        };
        if (caso.startsWith(QLatin1String("copia")))
            CopiaAltroBackup();
        else
            RipristinaAltroBackup();
        G().Presentatore = presentatore;
        G().PannelliStato = prima;
        QVERIFY(!duranteIlLavoro.isEmpty());
        const QString inCorso = TestoMessaggio(caso.startsWith(QLatin1String("copia")) ? 198 : 199);
        QVERIFY(!inCorso.isEmpty());
        QCOMPARE(duranteIlLavoro.first(), inCorso);
        QCOMPARE(alBox.size(), 1);
        QCOMPARE(alBox, QStringList{QString()});
        QCOMPARE(clessidra, QList<bool>{false});
        QCOMPARE(pannelli.messaggi, QString());
    }
};

QTEST_MAIN(TestCopieAltroBackup)
#include "tst_copiealtrobackup.moc"
