// The second backup folder: the copy of the archive and the images, its
// failures (the previous copy stays whole), and the restore that checks the
// backup before it touches the archive: refused backups leave the archive
// byte-identical and the images untouched, and a failure forced at each
// step of the swap puts the previous archive back.

#include "AmbienteConfigurazione.h"

#include "settings/CopiaGiornaliera.h"
#include "settings/CopieSicurezza.h"

#include "settings/Registra.h"

#include "services/Manutenzione.h"
#include "shell/Comandi.h"
#include "support/ByteIo.h"
#include "support/AvvioProgramma.h"
#include "support/GuardiaPipe.h"
#include "support/Tempi.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs f in a child process that must end killed inside it (a hook raises
// SIGKILL at the moment under test).
template <typename F>
void UccisoDurante(F f)
{
    const pid_t figlio = ::fork();
    QVERIFY(figlio >= 0);
    if (figlio == 0) {
        f();
        ::_exit(0);
    }
    int stato = 0;
    QCOMPARE(::waitpid(figlio, &stato, 0), figlio);
    QVERIFY2(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL, "not stopped at its step");
}

void UccidiAl(PassoSostituzione passo)
{
    InterruzioneSostituzione() = [passo](PassoSostituzione p) {
        if (p == passo)
            ::raise(SIGKILL);
    };
}

// An archive with its company name, so that a start opens no first-run
// configuration.
void NominaAzienda(const QString& archivio)
{
    supporto::EseguiSuArchivio(archivio, PasswordArchivio(),
                               QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
}

// The program started on the archive folder as a user starts it, and
// closed; false when it did not start.
bool Avvia(Banco& b)
{
    shell::Registro::istanza().svuota();
    settings::Registra();
    b.a.azzera();
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    const bool avviato = m && G().DB.isOpen();
    m.reset();
    shell::Registro::istanza().svuota();
    return avviato;
}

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
        // Neither the archive nor any image of the previous backup changed,
        // whichever file failed.
        QCOMPARE(Albero(b.altro), prima);
        QCOMPARE(Albero(b.altro + "Immagini"), immaginiPrima);
        QVERIFY(QDir(b.altro).entryList({"*.copia-in-corso"}, QDir::Files).isEmpty());
        QVERIFY(QDir(b.altro + "Immagini").entryList({"*.copia-in-corso"}, QDir::Files).isEmpty());
    }

    // Putting the written files in place fails on one of them: the box says
    // which files of the backup are already the new ones; the archive, put in
    // place last, is still the previous one.
    void copiaSostituitaAMeta()
    {
        Banco b;
        QVERIFY(CopiaAltroBackup());
        const QByteArray archivioPrima = Contenuto(b.altro + "VorkanaFC.mdb");
        QVERIFY(QFile::remove(b.altro + "Immagini/torta.jpg"));
        QVERIFY(QDir().mkpath(b.altro + "Immagini/torta.jpg"));   // a folder no file can replace
        Scrivi(b.a.immagini + "pane.jpg", QByteArray(30, 'n'));
        supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                   QStringLiteral("INSERT INTO Appunti (Testo) VALUES ('nuova')"));
        b.a.azzera();
        QVERIFY(!CopiaAltroBackup());
        QCOMPARE(b.a.boxes.size(), 1);
        QVERIFY(b.a.boxCon(TestoMessaggio(906)));
        QVERIFY(!b.a.boxCon(TestoMessaggio(93)));
        QVERIFY(b.a.boxCon(QDir::toNativeSeparators(b.altro + "Immagini/pane.jpg")));
        QVERIFY(!b.a.boxCon(QDir::toNativeSeparators(b.altro + "VorkanaFC.mdb")));
        // The failure names the backup's file, not the temporary one it removed.
        QVERIFY(b.a.boxCon(QDir::toNativeSeparators(b.altro + "Immagini/torta.jpg") + ": "));
        QVERIFY(!b.a.boxCon(".copia-in-corso"));
        QCOMPARE(Contenuto(b.altro + "Immagini/pane.jpg"), QByteArray(30, 'n'));
        QCOMPARE(Contenuto(b.altro + "VorkanaFC.mdb"), archivioPrima);
        QVERIFY(QDir(b.altro).entryList({"*.copia-in-corso"}, QDir::Files).isEmpty());
        QVERIFY(QDir(b.altro + "Immagini").entryList({"*.copia-in-corso"}, QDir::Files).isEmpty());
    }

    // Files a copy cut short left under their temporary name are removed by
    // the next copy and never come back as images.
    void avanziDiUnaCopiaInterrotta()
    {
        Banco b;
        QVERIFY(CopiaAltroBackup());
        Scrivi(b.altro + "VorkanaFC.mdb.copia-in-corso", "mezzo archivio");
        Scrivi(b.altro + "Immagini/pane.jpg.copia-in-corso", "mezza immagine");
        Scrivi(b.altro + "Immagini/nuova.png.copia-in-corso", "mezza immagine");
        b.a.azzera();
        // The restore takes none of them for an image.
        QVERIFY(RipristinaAltroBackup());
        QVERIFY(QDir(b.a.immagini).entryList({"*.copia-in-corso"}, QDir::Files).isEmpty());
        QVERIFY(!QFileInfo::exists(b.a.immagini + "nuova.png"));
        // The next copy removes them.
        QVERIFY(CopiaAltroBackup());
        QCOMPARE(QDir(b.altro).entryList(QDir::Files), QStringList{"VorkanaFC.mdb"});
        QCOMPARE(QDir(b.altro + "Immagini").entryList(QDir::Files), (QStringList{"pane.jpg", "torta.jpg"}));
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

    // A backup a user opened with the sqlcipher shell and left with what
    // runs nothing (the engine's statistics, an index or a table of their
    // own) is restored as it is, every row with it, and the program starts
    // on it.
    void ripristinoDiCioCheNonEsegue_data()
    {
        supporto::RigheCodiciInnocui();
    }
    void ripristinoDiCioCheNonEsegue()
    {
        QFETCH(QString, caso);
        Banco b;
        b.preparaBackup();
        const QString backup = b.altro + "VorkanaFC.mdb";
        NominaAzienda(backup);
        QVERIFY(supporto::PiantaCodiceEstraneo(backup, PasswordArchivio(), caso));
        const QByteArray portato = Contenuto(backup);
        // (what the user added runs nothing: a trigger without end would
        // keep the restore from ever returning)
        QVERIFY(RipristinaAltroBackup());
        QVERIFY2(b.a.boxCon(TestoMessaggio(97)), qPrintable(b.a.testi().join(" | ")));
        QCOMPARE(Contenuto(b.a.archivio()), portato);
        QVERIFY(b.note(b.a.archivio()).contains("dal backup"));
        QVERIFY(Avvia(b));
        QVERIFY2(!b.a.boxCon(TestoMessaggio(1080)), qPrintable(b.a.testi().join(" | ")));
        QVERIFY(b.note(b.a.archivio()).contains("dal backup"));
    }

    // A copy takes a plain file only: what stands in its origin's place and
    // is none (a pipe, a link to one, a folder) fails as a file that cannot
    // be found or opened, at once, and leaves nothing at the destination.
    void copiaDaCioCheNonEFile_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("link to a pipe") << "link to pipe";
        QTest::newRow("folder") << "folder";
    }
    void copiaDaCioCheNonEFile()
    {
        QFETCH(QString, caso);
        QTemporaryDir dir;
        const QString origine = dir.filePath(QStringLiteral("VorkanaFC.mdb"));
        const QString destinazione = dir.filePath(QStringLiteral("copia.mdb"));
        const QString pipe = caso == "pipe" ? origine : caso == "link to pipe" ? dir.filePath("tubo") : QString();
        if (!pipe.isEmpty())
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (caso == "link to pipe")
            QVERIFY(QFile::link(pipe, origine));
        if (caso == "folder")
            QVERIFY(QDir().mkdir(origine));
        supporto::GuardiaPipe guardia(pipe);
        int numero = 0;
        try {
            CopiaFile(origine, destinazione);
        } catch (const ErroreFile& e) {
            numero = e.numero();
        }
        guardia.ferma();
        QVERIFY2(!guardia.scattata(), "the copy waited on the pipe");
        QCOMPARE(numero, 53);
        QVERIFY(!QFileInfo::exists(destinazione));
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("copia.mdb*")}, QDir::AllEntries | QDir::System).isEmpty());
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
        QTest::newRow("senza la tabella Appunti") << "appunti" << 607;
        QTest::newRow("senza una colonna") << "colonna" << 607;
        QTest::newRow("indice discorde dalla tabella") << "indice" << 607;
        // What another tool declared beside the rows: refused unread.
        for (const supporto::CodiceEstraneo& c : supporto::CodiciEstranei())
            QTest::newRow(c.caso) << QStringLiteral("codice:") + QLatin1String(c.caso) << 607;
        // The second folder may be anyone's: a pipe is never waited on.
        QTest::newRow("una pipe") << "pipe" << 606;
        QTest::newRow("un collegamento a una pipe") << "collegamento a pipe" << 606;
        QTest::newRow("una cartella") << "cartella" << 606;
    }
    void backupRifiutato()
    {
        QFETCH(QString, caso);
        QFETCH(int, motivo);
        Banco b;
        b.preparaBackup();
        const QString backup = b.altro + "VorkanaFC.mdb";
        const QByteArray sano = Contenuto(backup);
        QString pipe;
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
        } else if (caso == "pipe" || caso == "collegamento a pipe") {
            QFile::remove(backup);
            pipe = caso == "pipe" ? backup : b.a.percorso(QStringLiteral("tubo"));
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            if (pipe != backup)
                QVERIFY(QFile::link(pipe, backup));
        } else if (caso == "cartella") {
            QFile::remove(backup);
            QVERIFY(QDir().mkdir(backup));
        } else if (caso.startsWith("codice:")) {
            QVERIFY(supporto::PiantaCodiceEstraneo(backup, PasswordArchivio(), caso.mid(7)));
        } else if (caso == "appunti" || caso == "colonna" || caso == "indice") {
            dao::Workspace ws(QStringLiteral("Guasto"));
            dao::Database db = ws.OpenDatabase(backup, PasswordArchivio());
            if (caso == "appunti")
                supporto::EseguiGrezzo(db, "DROP TABLE Appunti");
            else if (caso == "colonna")
                supporto::EseguiGrezzo(db, "DROP TABLE Appunti; CREATE TABLE Appunti (CodAppunto INTEGER)");
            else
                supporto::EseguiGrezzo(db, supporto::IndiceDiscorde("Appunti.Id_Appunti", "Appunti", "Testo"));
            db.Close();
            ws.Close();
        }
        const QByteArray archivio = Contenuto(b.a.archivio());
        Scrivi(b.a.immagini + "pane.jpg", QByteArray(20, 'z'));
        const QMap<QString, QByteArray> immagini = Albero(b.a.immagini);

        supporto::GuardiaPipe guardia(pipe);
        // refused on what the file declares, never after evaluating it or
        // reading it whole: a few megabytes read (the program's own files)
        const qint64 lettiPrima = supporto::ByteLetti();
        QVERIFY(!RipristinaAltroBackup());
        const qint64 letti = supporto::ByteLetti() - lettiPrima;
        QVERIFY2(letti >= 0 && letti < (qint64(64) << 20), qPrintable(QString::number(letti)));
        guardia.ferma();
        QVERIFY2(!guardia.scattata(), "the restore waited on the pipe");
        QVERIFY(b.a.boxCon(TestoMessaggio(98)));
        if (!b.a.boxCon(TestoMessaggio(motivo)))
            QFAIL(qPrintable(b.a.testi().join(" | ")));
        if (caso.startsWith("codice:"))
            QVERIFY2(b.a.boxCon(TestoMessaggio(1080)) && b.a.boxCon(TestoMessaggio(supporto::VoceDelCodiceEstraneo(caso.mid(7))).section("%1", 0, 0)),
                     qPrintable(b.a.testi().join(" | ")));
        QVERIFY(!b.a.boxCon(TestoMessaggio(97)));
        // The box names the backup it refused.
        if (caso != "assente")
            QVERIFY2(b.a.boxCon(QDir::toNativeSeparators(backup)), qPrintable(b.a.testi().join(" | ")));
        QCOMPARE(Contenuto(b.a.archivio()), archivio);
        QCOMPARE(Albero(b.a.immagini), immagini);
        QVERIFY(QFileInfo(b.a.immagini + "pane.jpg").permissions() & QFileDevice::WriteOwner);
        QVERIFY(!QFileInfo::exists(PercorsoMarcaRipristino()));
        QVERIFY(!QFileInfo::exists(PercorsoCopiaPrimaDelRipristino()));
        QVERIFY(!QDir(CartellaPreparazione()).exists());
    }

    // A failure at each step of the swap. Up to the check of the file in
    // place, the previous archive is back, it opens, the earlier safety copy
    // is the same, the images untouched; after it, the restored archive
    // stays, with the safety copy of the archive it replaced.
    void guastoDuranteLoScambio_data()
    {
        QTest::addColumn<int>("passo");
        QTest::addColumn<bool>("ripristinato");
        QTest::newRow("controllato") << int(PassoSostituzione::Controllato) << false;
        QTest::newRow("sicurezza scritta") << int(PassoSostituzione::SicurezzaScritta) << false;
        QTest::newRow("compagni rimossi") << int(PassoSostituzione::CompagniRimossi) << false;
        QTest::newRow("nuovo al posto") << int(PassoSostituzione::NuovoAlPosto) << false;
        QTest::newRow("nuovo aperto") << int(PassoSostituzione::NuovoAperto) << false;
        QTest::newRow("sicurezza al posto") << int(PassoSostituzione::SicurezzaAlPosto) << true;
        QTest::newRow("immagine copiata") << int(PassoSostituzione::ImmagineCopiata) << true;
    }
    void guastoDuranteLoScambio()
    {
        QFETCH(int, passo);
        QFETCH(bool, ripristinato);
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
        const bool esito = RipristinaAltroBackup();
        // Once the safety copy has its name the restore is whole: nothing
        // failed that the user must hear of.
        if (passo == int(PassoSostituzione::SicurezzaAlPosto))
            QVERIFY(b.a.boxCon(TestoMessaggio(97)));
        else
            QVERIFY(b.a.boxCon("forced"));
        QVERIFY(VerificaArchivio(b.a.archivio(), PasswordArchivio()));
        if (ripristinato) {
            QVERIFY(esito);
            QCOMPARE(Contenuto(b.a.archivio()), Contenuto(b.altro + "VorkanaFC.mdb"));
            QCOMPARE(Contenuto(PercorsoCopiaPrimaDelRipristino()), archivio);
            if (passo == int(PassoSostituzione::ImmagineCopiata))
                QVERIFY(b.a.boxCon(TestoMessaggio(842)));
        } else {
            QVERIFY(!esito);
            QVERIFY(b.a.boxCon(TestoMessaggio(98)));
            QCOMPARE(Contenuto(b.a.archivio()), archivio);
            QCOMPARE(Contenuto(PercorsoCopiaPrimaDelRipristino()), QByteArray("copia precedente"));
            QCOMPARE(Albero(b.a.immagini), immagini);
        }
        QCOMPARE(QDir(G().PercorsoBackup).entryList(QDir::Files), QStringList{NomeCopiaPrimaDelRipristino()});
        QVERIFY(!QFileInfo::exists(PercorsoMarcaRipristino()));
        QVERIFY(QDir(b.a.archivi).entryList({"*.copia-in-corso"}, QDir::Files).isEmpty());
    }

    // A restore killed at each step, then the program started on that
    // folder as a user starts it: it opens a whole archive, says in one box
    // which archive is in place and where the other file is, leaves nothing
    // of the restore behind, and says it only once.
    void ripristinoUccisoPoiAvvio_data()
    {
        QTest::addColumn<int>("passo");   // -1: while the backup is copied to the staging folder
        QTest::addColumn<bool>("sostituito");
        QTest::newRow("copia del backup") << -1 << false;
        QTest::newRow("controllato") << int(PassoSostituzione::Controllato) << false;
        QTest::newRow("sicurezza scritta") << int(PassoSostituzione::SicurezzaScritta) << false;
        QTest::newRow("compagni rimossi") << int(PassoSostituzione::CompagniRimossi) << false;
        QTest::newRow("nuovo al posto") << int(PassoSostituzione::NuovoAlPosto) << true;
        QTest::newRow("nuovo aperto") << int(PassoSostituzione::NuovoAperto) << true;
        QTest::newRow("sicurezza al posto") << int(PassoSostituzione::SicurezzaAlPosto) << true;
        QTest::newRow("immagine copiata") << int(PassoSostituzione::ImmagineCopiata) << true;
    }
    void ripristinoUccisoPoiAvvio()
    {
        QFETCH(int, passo);
        QFETCH(bool, sostituito);
        Banco b;
        supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                   QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
        b.preparaBackup();
        const QByteArray vecchio = Contenuto(b.a.archivio());
        const QByteArray backup = Contenuto(b.altro + "VorkanaFC.mdb");

        const pid_t figlio = ::fork();
        QVERIFY(figlio >= 0);
        if (figlio == 0) {
            if (passo < 0)
                InterruzioneCopia() = [](const QString& destinazione, qint64) {
                    if (destinazione.contains(QLatin1String("/Ripristino/")))
                        ::raise(SIGKILL);
                };
            else
                InterruzioneSostituzione() = [passo](PassoSostituzione p) {
                    if (int(p) == passo)
                        ::raise(SIGKILL);
                };
            RipristinaAltroBackup();
            ::_exit(0);
        }
        int stato = 0;
        QCOMPARE(::waitpid(figlio, &stato, 0), figlio);
        QVERIFY2(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL, "the restore was not stopped at its step");
        QVERIFY(QFileInfo::exists(b.a.archivio()));

        shell::Registro::istanza().svuota();
        settings::Registra();
        b.a.azzera();
        {
            std::unique_ptr<Main> m(supporto::AvviaProgramma());
            QVERIFY2(m, qPrintable(b.a.testi().join(" | ")));
            QVERIFY(G().DB.isOpen());
        }
        const int voce = sostituito ? 905 : 904;
        QCOMPARE(b.a.contaBox(TestoMessaggio(voce)), 1);
        QCOMPARE(b.a.contaBox(TestoMessaggio(sostituito ? 904 : 905)), 0);
        // The images of the backup come after its archive: once that is in
        // place the box says whether none or only some were copied (one of
        // the two when the restore was killed after the first).
        const bool unaCopiata = passo == int(PassoSostituzione::ImmagineCopiata);
        QCOMPARE(b.a.contaBox(TestoMessaggio(897)), unaCopiata ? 1 : 0);
        QCOMPARE(b.a.contaBox(TestoMessaggio(937)), sostituito && !unaCopiata ? 1 : 0);
        if (sostituito) {
            QVERIFY(b.note(b.a.archivio()).contains("dal backup"));
            QCOMPARE(Contenuto(PercorsoCopiaPrimaDelRipristino()), vecchio);
            QVERIFY(b.a.boxCon(QDir::toNativeSeparators(PercorsoCopiaPrimaDelRipristino())));
        } else {
            QVERIFY(!b.note(b.a.archivio()).contains("dal backup"));
            QVERIFY(b.a.boxCon(QDir::toNativeSeparators(b.altro + "VorkanaFC.mdb")));
            QVERIFY(!QFileInfo::exists(PercorsoCopiaPrimaDelRipristino()));
        }
        QCOMPARE(Contenuto(b.altro + "VorkanaFC.mdb"), backup);
        QVERIFY(!QFileInfo::exists(PercorsoMarcaRipristino()));
        QVERIFY(!QDir(CartellaPreparazione()).exists());
        for (const QString& c : {b.a.archivi, G().PercorsoBackup, b.a.immagini})
            QVERIFY2(QDir(c).entryList({"*.copia-in-corso", "*.nuova"}, QDir::Files).isEmpty(), qPrintable(c));

        // Told once: the next start says nothing of it.
        b.a.azzera();
        {
            std::unique_ptr<Main> m(supporto::AvviaProgramma());
            QVERIFY(m);
        }
        QCOMPARE(b.a.contaBox(TestoMessaggio(voce)), 0);
        shell::Registro::istanza().svuota();
    }

    // The restore killed right after the swap, then the recovery of the next
    // start cut short too (killed right after it gave the safety copy its
    // name), or the mark unable to record the swap (its folder turned
    // read-only) and the restore killed after: the start that follows still
    // says the restored archive is in use and where the old one is.
    void avvioDopoUnRecuperoInterrotto_data()
    {
        QTest::addColumn<bool>("recuperoUcciso");
        QTest::newRow("recovery killed after naming the safety copy") << true;
        QTest::newRow("mark not rewritten after the swap") << false;
    }
    void avvioDopoUnRecuperoInterrotto()
    {
        QFETCH(bool, recuperoUcciso);
        Banco b;
        NominaAzienda(b.a.archivio());
        b.preparaBackup();
        const QByteArray vecchio = Contenuto(b.a.archivio());
        const QString marca = PercorsoMarcaRipristino();
        if (recuperoUcciso) {
            UccisoDurante([] {
                UccidiAl(PassoSostituzione::NuovoAlPosto);
                RipristinaAltroBackup();
            });
            UccisoDurante([] {
                UccidiAl(PassoSostituzione::AvvioSicurezzaAlPosto);
                RipristinoInterrotto();
            });
        } else {
            UccisoDurante([marca] {
                InterruzioneSostituzione() = [marca](PassoSostituzione p) {
                    // No file can be written beside the archive any more.
                    if (p == PassoSostituzione::NuovoAlPosto)
                        QDir().mkpath(marca + ".copia-in-corso");
                    if (p == PassoSostituzione::SicurezzaAlPosto)
                        ::raise(SIGKILL);
                };
                RipristinaAltroBackup();
            });
            QVERIFY(QDir().rmdir(marca + ".copia-in-corso"));
        }
        QVERIFY(QFileInfo::exists(marca));
        QVERIFY(!QFileInfo::exists(PercorsoCopiaPrimaDelRipristino() + ".nuova"));

        QVERIFY2(Avvia(b), qPrintable(b.a.testi().join(" | ")));
        QCOMPARE(b.a.contaBox(TestoMessaggio(905)), 1);
        QCOMPARE(b.a.contaBox(TestoMessaggio(904)), 0);
        QVERIFY(b.a.boxCon(QDir::toNativeSeparators(PercorsoCopiaPrimaDelRipristino())));
        QVERIFY(b.note(b.a.archivio()).contains("dal backup"));
        QCOMPARE(Contenuto(PercorsoCopiaPrimaDelRipristino()), vecchio);
        QVERIFY(!QFileInfo::exists(marca));
    }

    // What lies where the start looks for a restore is read or removed only
    // as the program's own: a link in place of the staging folder is removed,
    // never followed, and only after a restore; a pipe or a link in place of
    // the mark is no mark (the start neither hangs nor shows a line of
    // another file); a mark's backup path is shown only when it is one of
    // the program's backups.
    void avvioConLinkEPipe_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("voce");   // the box the start shows, 0 none
        QTest::newRow("staging folder a link, no mark") << "preparazione" << 0;
        QTest::newRow("staging folder a link, a mark") << "preparazione e marca" << 904;
        QTest::newRow("mark a pipe") << "pipe" << 0;
        QTest::newRow("mark a link") << "link" << 0;
        // A backup the program does not know: the box names the archive in
        // use instead.
        QTest::newRow("mark naming another file") << "altro file" << 985;
        QTest::newRow("mark with binary bytes") << "binario" << 985;
    }
    void avvioConLinkEPipe()
    {
        QFETCH(QString, caso);
        QFETCH(int, voce);
        Banco b;
        NominaAzienda(b.a.archivio());
        b.preparaBackup();
        const QString fuori = b.a.percorso(QStringLiteral("fuori/"));
        QDir().mkpath(fuori);
        Scrivi(fuori + "cuoco.txt", "sostituito\n1\n/etc/segreto della riga\n");
        const QString marca = PercorsoMarcaRipristino();
        const QString segreto = QStringLiteral("segreto");
        QString preparazione = CartellaPreparazione();
        preparazione.chop(1);
        if (caso.startsWith("preparazione"))
            QVERIFY(QFile::link(fuori, preparazione));
        if (caso == "preparazione e marca")
            Scrivi(marca, ("archivio\n0\n" + b.altro + "VorkanaFC.mdb\n").toUtf8());
        if (caso == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(marca).constData(), 0600), 0);
        if (caso == "link")
            QVERIFY(QFile::link(fuori + "cuoco.txt", marca));
        if (caso == "altro file")
            Scrivi(marca, "archivio\n0\n/etc/" + segreto.toUtf8() + "\n");
        if (caso == "binario")
            Scrivi(marca, "archivio\n0\n" + QByteArray(64 * 1024, 'x') + QByteArray("\x01\xff\xfe" + segreto.toUtf8()) + "\n");

        ::alarm(60);   // a start that hangs fails here
        QVERIFY2(Avvia(b), qPrintable(b.a.testi().join(" | ")));
        ::alarm(0);
        QCOMPARE(b.a.contaBox(TestoMessaggio(904)), voce == 904 ? 1 : 0);
        QCOMPARE(b.a.contaBox(TestoMessaggio(985) + QLatin1Char('\n') + QDir::toNativeSeparators(b.a.archivio())),
                 voce == 985 ? 1 : 0);
        QCOMPARE(b.a.contaBox(TestoMessaggio(905)), 0);
        QCOMPARE(b.a.contaBox(TestoMessaggio(897)), 0);
        QVERIFY(!b.a.boxCon(segreto));
        QVERIFY(!b.a.boxCon("xxxxxxxx"));
        if (caso == "preparazione e marca")
            QVERIFY(b.a.boxCon(QDir::toNativeSeparators(b.altro + "VorkanaFC.mdb")));
        // The other folder's file is where it was; the archive is no backup.
        QCOMPARE(Contenuto(fuori + "cuoco.txt"), QByteArray("sostituito\n1\n/etc/segreto della riga\n"));
        QVERIFY(!b.note(b.a.archivio()).contains("dal backup"));
        QCOMPARE(QFileInfo(preparazione).isSymLink(), caso == "preparazione");
        QVERIFY(!QFileInfo(marca).exists() && !QFileInfo(marca).isSymLink());
    }

    // The images folder is the archive folder: only its pictures travel, to
    // the backup and back; the archive, its lock and its journal stay what
    // they are, whatever an older backup holds beside its pictures.
    void immaginiNellaCartellaDellArchivio()
    {
        Banco b;
        G().Impostazioni.PercorsoImmagini = b.a.archivi;
        Scrivi(b.a.archivi + "pane.jpg", QByteArray(300, 'p'));
        Scrivi(b.a.archivi + "Torta.PNG", QByteArray(200, 't'));
        Scrivi(b.a.archivi + "Mestolix.lock", "12345\n");
        Scrivi(b.a.archivi + "VorkanaFC.mdb-journal", "giornale");
        QVERIFY(CopiaAltroBackup());
        QCOMPARE(QDir(b.altro + "Immagini").entryList(QDir::Files), (QStringList{"pane.jpg", "Torta.PNG"}));

        // An older backup carried the archive and its lock among the images.
        supporto::EseguiSuArchivio(b.altro + "VorkanaFC.mdb", PasswordArchivio(),
                                   QStringLiteral("INSERT INTO Appunti (Testo) VALUES ('dal backup')"));
        const QByteArray controllato = Contenuto(b.altro + "VorkanaFC.mdb");
        Scrivi(b.altro + "Immagini/VorkanaFC.mdb", controllato.left(controllato.size() / 2));
        Scrivi(b.altro + "Immagini/Mestolix.lock", "99999\n");
        Scrivi(b.altro + "Immagini/pane.jpg", QByteArray(30, 'n'));
        QFile::remove(b.a.archivi + "VorkanaFC.mdb-journal");
        b.a.azzera();
        QVERIFY(RipristinaAltroBackup());
        QVERIFY(b.a.boxCon(TestoMessaggio(97)));
        QCOMPARE(Contenuto(b.a.archivio()), controllato);
        QVERIFY(QFileInfo(b.a.archivio()).isWritable());
        QVERIFY(VerificaArchivio(b.a.archivio(), PasswordArchivio()));
        QCOMPARE(Contenuto(b.a.archivi + "Mestolix.lock"), QByteArray("12345\n"));
        QCOMPARE(Contenuto(b.a.archivi + "pane.jpg"), QByteArray(30, 'n'));
        QVERIFY(!QFileInfo(b.a.archivi + "pane.jpg").isWritable() || ::geteuid() == 0);
    }

    // A copy to the second folder killed while it writes its files leaves
    // the previous backup whole; killed while it puts them in place, a
    // folder partly new. Either way the next restore and the next copy say
    // the last copy did not end; the mixed folder is not restored; the next
    // copy makes the backup whole again.
    void copiaUccisa_data()
    {
        QTest::addColumn<bool>("aMeta");
        QTest::newRow("killed while writing") << false;
        QTest::newRow("killed while putting in place") << true;
    }
    void copiaUccisa()
    {
        QFETCH(bool, aMeta);
        Banco b;
        b.preparaBackup();
        Scrivi(b.a.immagini + "pane.jpg", QByteArray(40, 'n'));
        supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                   QStringLiteral("INSERT INTO Appunti (Testo) VALUES ('dopo il backup')"));
        const QByteArray archivio = Contenuto(b.a.archivio());
        UccisoDurante([aMeta] {
            if (aMeta)
                UccidiAl(PassoSostituzione::CopiaSostituita);
            else
                InterruzioneCopia() = [](const QString&, qint64) { ::raise(SIGKILL); };
            CopiaAltroBackup();
        });
        b.a.azzera();
        QCOMPARE(RipristinaAltroBackup(), !aMeta);
        QCOMPARE(b.a.contaBox(TestoMessaggio(940)), aMeta ? 1 : 0);
        QCOMPARE(b.a.contaBox(TestoMessaggio(942)), aMeta ? 0 : 1);
        if (aMeta) {
            QVERIFY(b.a.boxCon(TestoMessaggio(941)));
            QCOMPARE(Contenuto(b.a.archivio()), archivio);
            QCOMPARE(Contenuto(b.a.immagini + "pane.jpg"), QByteArray(40, 'n'));
        } else {
            QVERIFY(b.a.boxCon(TestoMessaggio(97)));
            QVERIFY(b.note(b.a.archivio()).contains("dal backup"));
            QVERIFY(!b.note(b.a.archivio()).contains("dopo il backup"));
        }
        // The next copy says so, then makes the backup whole.
        b.a.azzera();
        QVERIFY(CopiaAltroBackup());
        QCOMPARE(b.a.contaBox(TestoMessaggio(940)), 1);
        QVERIFY(b.a.boxCon(TestoMessaggio(39)));
        QCOMPARE(QDir(b.altro).entryList(QDir::Files), QStringList{"VorkanaFC.mdb"});
        b.a.azzera();
        QVERIFY(CopiaAltroBackup());
        QCOMPARE(b.a.contaBox(TestoMessaggio(940)), 0);
        b.a.azzera();
        QVERIFY(RipristinaAltroBackup());
        QCOMPARE(b.a.contaBox(TestoMessaggio(942)), 0);
        QCOMPARE(b.a.contaBox(TestoMessaggio(940)), 0);
    }

    // Every reason a user reads is a text of ours in the user's language,
    // never the engine's or the system's English: the refused backups of a
    // restore (naming the file), the calculations' run-time errors, a rule of
    // a table, a compaction with another password, a daily copy that fails.
    void motiviNellaLingua_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("atteso");
        struct Caso {
            const char* caso;
            const char* italiano;
            const char* inglese;
        };
        const Caso casi[] = {
            {"tabella", "Nel file mancano tabelle o colonne che il programma usa: Appunti",
             "The file lacks tables or columns the program uses: Appunti"},
            {"vuoto", "Archivio mancante o vuoto.", "Archive missing or empty."},
            {"senzatabelle", "Archivio mancante o vuoto.", "Archive missing or empty."},
            {"password", "Impossibile aprire l'archivio: password errata o archivio danneggiato.",
             "The archive cannot be opened: wrong password or damaged archive."},
            {"danneggiato", "Il file è danneggiato o incompleto", "The file is damaged or incomplete"},
            {"troncato", "Il file è danneggiato o incompleto", "The file is damaged or incomplete"},
            {"divisione", "Calcolo impossibile: divisione per zero.", "Calculation impossible: division by zero."},
            {"overflow", "il risultato è un numero troppo grande", "the result is too large a number"},
            {"tipo", "Un valore non è del tipo richiesto", "A value is not of the kind the calculation needs"},
            {"regola", "Un valore non rispetta le regole dell'archivio", "A value breaks the archive's rules"},
            {"compatta", "Impossibile aprire l'archivio: password errata", "The archive cannot be opened: wrong password"},
            {"giornaliera", "Impossibile copiare l'archivio", "The archive cannot be copied"},
        };
        for (const Caso& c : casi) {
            QTest::addRow("%s, italiano", c.caso) << "Italiano" << c.caso << QString::fromUtf8(c.italiano);
            QTest::addRow("%s, english", c.caso) << "English" << c.caso << QString::fromUtf8(c.inglese);
        }
    }
    void motiviNellaLingua()
    {
        QFETCH(QString, lingua);
        QFETCH(QString, caso);
        QFETCH(QString, atteso);
        Banco b;
        G().Impostazioni.Lingua = lingua;
        ApriArchivio();
        CaricaMessaggi();
        ChiudiArchivio();
        b.preparaBackup();
        const QString backup = b.altro + "VorkanaFC.mdb";
        QString testo;
        auto rifiutato = [&] {
            QVERIFY(!RipristinaAltroBackup());
            testo = b.a.testi().join(QLatin1Char('\n'));
            // What is wrong, and with which file.
            QVERIFY2(testo.contains(QDir::toNativeSeparators(backup)), qPrintable(testo));
        };
        if (caso == "tabella") {
            supporto::EseguiSuArchivio(backup, PasswordArchivio(), QStringLiteral("DROP TABLE Appunti"));
            rifiutato();
        } else if (caso == "vuoto") {
            Scrivi(backup, QByteArray());
            rifiutato();
        } else if (caso == "senzatabelle") {
            QFile::remove(backup);
            dao::Workspace ws(QStringLiteral("Vuoto"));
            ws.CreateDatabase(backup, PasswordArchivio()).Close();
            ws.Close();
            rifiutato();
        } else if (caso == "password") {
            QFile::remove(backup);
            supporto::CreaFileArchivio(backup, supporto::SchemaCatalogo());
            rifiutato();
        } else if (caso == "danneggiato" || caso == "troncato") {
            QByteArray d = Contenuto(backup);
            if (caso == "troncato")
                d = d.left(d.size() / 2 + 100);
            else
                for (int i = 0; i < 4096; ++i)
                    d[d.size() / 2 + i] = char(i * 7);
            Scrivi(backup, d);
            rifiutato();
        } else if (caso == "divisione" || caso == "overflow" || caso == "tipo" || caso == "regola") {
            const int numero = caso == "divisione" ? 11 : caso == "overflow" ? 6 : caso == "tipo" ? 13 : 3317;
            const char* motore = caso == "divisione" ? "Division by zero"
                                 : caso == "overflow" ? "Overflow"
                                 : caso == "tipo"     ? "Type mismatch"
                                                      : "One or more values are prohibited by the validation rule";
            ErroreCritico(QStringLiteral("#049"), dao::DaoError(numero, QLatin1String(motore)));
            testo = b.a.testi().join(QLatin1Char('\n'));
            QVERIFY2(!testo.contains(QLatin1String(motore)), qPrintable(testo));
        } else if (caso == "compatta") {
            QVERIFY(!CompattaArchivio(backup, QStringLiteral("altra-chiave")));
            testo = b.a.testi().join(QLatin1Char('\n'));
        } else if (caso == "giornaliera") {
            // The archive to copy is gone.
            QVERIFY(QFile::remove(b.a.archivio()));
            try {
                BackupAutomatico(QDate(2026, 1, 5));
            } catch (const std::exception& e) {
                testo = QString::fromLocal8Bit(e.what());
            }
            QVERIFY2(testo.contains(QDir::toNativeSeparators(b.a.archivio())), qPrintable(testo));
            QVERIFY2(testo.contains(lingua == "Italiano" ? QStringLiteral("Impossibile trovare o aprire il file.")
                                                         : QStringLiteral("The file cannot be found or opened.")),
                     qPrintable(testo));
        }
        QVERIFY2(testo.contains(atteso), qPrintable(testo));
        // No engine's or system's English under Italian settings.
        if (lingua == "Italiano")
            for (const char* inglese : {"missing", "empty file", "no tables", "Not a valid", "btree", "error code",
                                        "cannot find", "No such file", "Permission denied", "No space", "Division",
                                        "Overflow", "mismatch", "validation", "file is not a database", "malformed"})
                QVERIFY2(!testo.contains(QLatin1String(inglese)), qPrintable(testo));
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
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
            void ImpostaMessaggi(const QString& testo) override
            {
                messaggi = testo.trimmed();
                storia << messaggi;
            }
            void ImpostaStato(const QString&) override {}
            void AttivaTimerStato(bool) override {}
            void AttivaTimerOrologio(bool) override {}
            QString messaggi;
            QStringList storia;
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
        // A backup that is no archive is refused by its look, before a byte
        // is copied: the status line said the work was under way before.
        if (caso == QLatin1String("ripristino-rifiutato")) {
            QVERIFY(duranteIlLavoro.isEmpty());
            duranteIlLavoro = pannelli.storia.mid(0, 1);
        }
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
