// The backup package on removable media: what it holds with and without the
// images, that it never touches the images folder, the restore through the
// staging folder, and a table of refused packages that leave the archive
// byte-identical and the images untouched.

#include "AmbienteConfigurazione.h"

#include "settings/CopieSicurezza.h"

#include "platform/zip/Zip.h"
#include "services/Manutenzione.h"
#include "services/SupportoRimovibile.h"
#include "shell/MessaggiManutenzione.h"
#include "support/ByteIo.h"
#include "support/Archivi.h"
#include "support/Tempi.h"

#include <zip.h>

#include <QStorageInfo>
#include <QTest>

using namespace settings;

namespace {

using supporto::Albero;
using supporto::Contenuto;
using supporto::Scrivi;

// A zip written with libzip as it stands: any member name, any bytes.
void ZipLibero(const QString& percorso, const QList<QPair<QByteArray, QByteArray>>& voci)
{
    QFile::remove(percorso);
    int errore = 0;
    zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    QVERIFY(z);
    for (const auto& v : voci) {
        zip_source_t* s = zip_source_buffer(z, v.second.constData(), zip_uint64_t(v.second.size()), 0);
        QVERIFY(zip_file_add(z, v.first.constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0);
    }
    QCOMPARE(zip_close(z), 0);
}

struct Banco {
    AmbienteConfigurazione a;
    QString supporto;

    Banco()
        : supporto(a.percorso(QStringLiteral("chiavetta/")))
    {
        QDir().mkpath(supporto);
        a.avvia({QStringLiteral("PercorsoImmagini=") + a.immagini,
                 QStringLiteral("SupportoRimovibile=") + supporto});
        ChiudiArchivio();
        G().PercorsoBackup = a.archivi + QStringLiteral("BackUp/");
        Scrivi(a.immagini + "pane.jpg", QByteArray(300, 'p'));
        Scrivi(a.immagini + "torta.jpg", QByteArray(500, 't'));
        // A file of the user's own that no backup may remove.
        Scrivi(a.immagini + "mio.mdb", "del cuoco");
        ImpostaSceltaCartella([](const QString&, const QString&) { return QString(); });
    }
    ~Banco() { ImpostaSceltaCartella(nullptr); }

    QString pacchetto() const { return supporto + NomePacchettoBackup(); }
    QByteArray estratto(const QString& nome)
    {
        QTemporaryDir d;
        archiviozip::OpzioniEstrazione o;
        o.limiti.voce = o.limiti.totale = qint64(1) << 34;
        if (!archiviozip::EstraiPacchetto(pacchetto(), d.path(), o))
            return {};
        return Contenuto(d.filePath(nome));
    }
    void notaNellArchivio(const QString& testo)
    {
        supporto::EseguiSuArchivio(a.archivio(), PasswordArchivio(),
                                   QStringLiteral("INSERT INTO Appunti (Testo) VALUES ('%1')").arg(testo));
    }
};

} // namespace

class TestCopiaSupporto : public QObject {
    Q_OBJECT
private slots:
    void soloArchivio()
    {
        Banco b;
        const QMap<QString, QByteArray> immagini = Albero(b.a.immagini);
        QVERIFY(SalvaSuDischetto(vbNo));
        QVERIFY(b.a.boxCon(TestoMessaggio(39)));
        QCOMPARE(archiviozip::NomiVoci(b.pacchetto()), QStringList{"VorkanaFC.mdb"});
        QCOMPARE(b.estratto("VorkanaFC.mdb"), Contenuto(b.a.archivio()));
        QCOMPARE(Albero(b.a.immagini), immagini);
    }

    void conImmagini()
    {
        Banco b;
        const QMap<QString, QByteArray> immagini = Albero(b.a.immagini);
        QVERIFY(SalvaSuDischetto(vbYes));
        QStringList nomi = archiviozip::NomiVoci(b.pacchetto());
        nomi.sort();
        QCOMPARE(nomi, (QStringList{"VorkanaFC.mdb", "mio.mdb", "pane.jpg", "torta.jpg"}));
        QCOMPARE(b.estratto("VorkanaFC.mdb"), Contenuto(b.a.archivio()));
        QCOMPARE(b.estratto("torta.jpg"), QByteArray(500, 't'));
        // Nothing copied into the images folder, nothing deleted there.
        QCOMPARE(Albero(b.a.immagini), immagini);
    }

    void unaImmagineConIlNomeDellArchivio()
    {
        // The archive in the package is the archive, whatever the images hold.
        Banco b;
        Scrivi(b.a.immagini + "VorkanaFC.mdb", "intruso");
        QVERIFY(SalvaSuDischetto(vbYes));
        QCOMPARE(b.estratto("VorkanaFC.mdb"), Contenuto(b.a.archivio()));
    }

    void pacchettoNonScrivibile()
    {
        // The zip failure's own message, no success; an older package stays.
        Banco b;
        QVERIFY(SalvaSuDischetto(vbNo));
        const QByteArray vecchio = Contenuto(b.pacchetto());
        b.a.azzera();
        QFile::remove(b.a.archivio());
        QVERIFY(SalvaSuDischetto(vbNo));
        QVERIFY(!b.a.boxCon(TestoMessaggio(39)));
        QCOMPARE(b.a.boxes.size(), 1);
        QVERIFY(b.a.boxCon(TestoMessaggio(153)));
        QCOMPARE(Contenuto(b.pacchetto()), vecchio);
    }

    // No media chosen: nothing is written or restored, and each command
    // says so, as a No to its question does.
    void senzaSupportoNonFaNulla()
    {
        Banco b;
        b.a.scriviIni({QStringLiteral("PercorsoImmagini=") + b.a.immagini});
        const QByteArray archivio = Contenuto(b.a.archivio());
        QVERIFY(SalvaSuDischetto(vbYes));
        QVERIFY(RipristinaDaDischetto());
        QCOMPARE(b.a.testi(), (QStringList{TestoMessaggio(MsgNessunaCopiaFatta), TestoMessaggio(MsgNullaRipristinato)}));
        QVERIFY(!QFileInfo::exists(b.pacchetto()));
        QCOMPARE(Contenuto(b.a.archivio()), archivio);
    }

    void ripristino()
    {
        Banco b;
        QVERIFY(SalvaSuDischetto(vbYes));
        const QByteArray salvato = Contenuto(b.a.archivio());
        b.notaNellArchivio("dopo il backup");
        const QByteArray dopo = Contenuto(b.a.archivio());
        Scrivi(b.a.immagini + "pane.jpg", QByteArray(10, 'x'));
        Scrivi(b.a.immagini + "nuova.jpg", QByteArray(10, 'n'));
        b.a.azzera();
        QVERIFY(RipristinaDaDischetto());
        QVERIFY(b.a.boxCon(TestoMessaggio(52)));
        QCOMPARE(Contenuto(b.a.archivio()), salvato);
        QVERIFY(VerificaArchivio(b.a.archivio(), PasswordArchivio()));
        QCOMPARE(Contenuto(PercorsoCopiaPrimaDelRipristino()), dopo);
        QCOMPARE(Contenuto(b.a.immagini + "pane.jpg"), QByteArray(300, 'p'));
        QCOMPARE(Contenuto(b.a.immagini + "nuova.jpg"), QByteArray(10, 'n'));
        QCOMPARE(Contenuto(b.a.immagini + "mio.mdb"), QByteArray("del cuoco"));
        QVERIFY(!QFileInfo::exists(b.a.immagini + "VorkanaFC.mdb"));
        QVERIFY(!QDir(CartellaPreparazione()).exists());
    }

    // A package whose archive a user opened with the sqlcipher shell and
    // left with what runs nothing (the engine's statistics, an index or a
    // table of their own) is restored as it is, every row with it.
    void ripristinoDiCioCheNonEsegue_data()
    {
        supporto::RigheCodiciInnocui();
    }
    void ripristinoDiCioCheNonEsegue()
    {
        QFETCH(QString, caso);
        Banco b;
        b.notaNellArchivio("nel pacchetto");
        QVERIFY(supporto::PiantaCodiceEstraneo(b.a.archivio(), PasswordArchivio(), caso));
        QVERIFY(SalvaSuDischetto(vbNo));
        const QByteArray salvato = Contenuto(b.a.archivio());
        b.notaNellArchivio("dopo il backup");
        b.a.azzera();
        // (what the user added runs nothing: a trigger without end would
        // keep the restore from ever returning)
        QVERIFY(RipristinaDaDischetto());
        QVERIFY2(b.a.boxCon(TestoMessaggio(52)), qPrintable(b.a.testi().join(" | ")));
        QVERIFY(!b.a.boxCon(TestoMessaggio(98)));
        QCOMPARE(Contenuto(b.a.archivio()), salvato);
        QVERIFY(VerificaArchivio(b.a.archivio(), PasswordArchivio()));
    }

    // The images folder is the archive folder: the package carries the
    // archive and the pictures, not the lock or the journal beside them, and
    // a package restores only its archive and pictures there.
    void immaginiNellaCartellaDellArchivio()
    {
        Banco b;
        G().Impostazioni.PercorsoImmagini = b.a.archivi;
        Scrivi(b.a.archivi + "pane.jpg", QByteArray(300, 'p'));
        Scrivi(b.a.archivi + "Mestolix.lock", "12345\n");
        Scrivi(b.a.archivi + "VorkanaFC.mdb-journal", "giornale");
        QVERIFY(SalvaSuDischetto(vbYes));
        QStringList nomi = archiviozip::NomiVoci(b.pacchetto());
        nomi.sort();
        QCOMPARE(nomi, (QStringList{"VorkanaFC.mdb", "pane.jpg"}));

        QFile::remove(b.a.archivi + "VorkanaFC.mdb-journal");
        b.notaNellArchivio("nel pacchetto");
        ZipLibero(b.pacchetto(), {{"VorkanaFC.mdb", Contenuto(b.a.archivio())},
                                  {"pane.jpg", "dal pacchetto"},
                                  {"Mestolix.lock", "99999\n"},
                                  {"VorkanaFC.ripristino-in-corso", "sostituito\n0\n/etc/x\n"},
                                  {"note.txt", "testo"}});
        const QByteArray restaurato = Contenuto(b.a.archivio());
        b.notaNellArchivio("dopo il pacchetto");
        b.a.azzera();
        QVERIFY(RipristinaDaDischetto());
        QVERIFY(b.a.boxCon(TestoMessaggio(52)));
        QCOMPARE(Contenuto(b.a.archivio()), restaurato);
        QCOMPARE(Contenuto(b.a.archivi + "pane.jpg"), QByteArray("dal pacchetto"));
        QCOMPARE(Contenuto(b.a.archivi + "Mestolix.lock"), QByteArray("12345\n"));
        QVERIFY(!QFileInfo::exists(b.a.archivi + "note.txt"));
        QVERIFY(!QFileInfo::exists(PercorsoMarcaRipristino()));
    }

    // A sound package larger than the free space of the archive's disk: the
    // box says in words that the disk has no room for it, naming the
    // package (not an internal folder), not that the package is at fault,
    // and nothing changes. Sixty members each declaring almost 4 GiB, within
    // the limits of a backup.
    void discoPieno()
    {
        Banco b;
        const qint64 dichiarato = 0xFFFFFF00LL;
        const int voci = 60;
        if (QStorageInfo(b.a.archivi).bytesAvailable() >= dichiarato * voci)
            QSKIP("the disk holds more than the package declares");
        QList<QPair<QByteArray, QByteArray>> contenuto;
        for (int i = 0; i < voci; ++i)
            contenuto.append({QByteArray("foto") + QByteArray::number(i) + ".jpg", QByteArray("x")});
        ZipLibero(b.pacchetto(), contenuto);
        // Every header declares the large size.
        QByteArray zip = Contenuto(b.pacchetto());
        auto scrivi32 = [&zip](qsizetype dove, quint32 v) {
            for (int k = 0; k < 4; ++k)
                zip[dove + k] = char((v >> (8 * k)) & 0xFF);
        };
        for (qsizetype i = zip.indexOf("PK\x03\x04"); i >= 0; i = zip.indexOf("PK\x03\x04", i + 4))
            scrivi32(i + 22, quint32(dichiarato));
        for (qsizetype i = zip.indexOf("PK\x01\x02"); i >= 0; i = zip.indexOf("PK\x01\x02", i + 4))
            scrivi32(i + 24, quint32(dichiarato));
        Scrivi(b.pacchetto(), zip);
        QList<archiviozip::VocePacchetto> elenco;
        archiviozip::OpzioniEstrazione o;
        o.limiti.voce = o.limiti.totale = qint64(1) << 40;
        QVERIFY(archiviozip::ControllaPacchetto(b.pacchetto(), o, &elenco));
        QCOMPARE(elenco.value(0).dimensione, dichiarato);

        const QByteArray archivio = Contenuto(b.a.archivio());
        const QMap<QString, QByteArray> immagini = Albero(b.a.immagini);
        QVERIFY(RipristinaDaDischetto());
        QCOMPARE(b.a.boxes.size(), 1);
        QVERIFY2(b.a.boxCon(TestoMessaggio(984) + QLatin1Char('\n') + QDir::toNativeSeparators(b.pacchetto())),
                 qPrintable(b.a.testi().join(" | ")));
        QVERIFY(!b.a.boxCon(QDir::toNativeSeparators(CartellaPreparazione())));
        QCOMPARE(Contenuto(b.a.archivio()), archivio);
        QCOMPARE(Albero(b.a.immagini), immagini);
        QVERIFY(!QDir(CartellaPreparazione()).exists());
    }

    void pacchettoSenzaArchivio()
    {
        // Images only: they come back, the archive stays, nothing is said.
        Banco b;
        ZipLibero(b.pacchetto(), {{"pane.jpg", "dal pacchetto"}});
        const QByteArray archivio = Contenuto(b.a.archivio());
        QVERIFY(RipristinaDaDischetto());
        QVERIFY(b.a.boxes.isEmpty());
        QCOMPARE(Contenuto(b.a.archivio()), archivio);
        QCOMPARE(Contenuto(b.a.immagini + "pane.jpg"), QByteArray("dal pacchetto"));
    }

    void pacchettoRifiutato_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("un'altra chiave") << "chiave";
        QTest::newRow("tabelle mancanti") << "tabelle";
        QTest::newRow("pagina danneggiata") << "danneggiato";
        QTest::newRow("archivio troncato") << "troncato";
        QTest::newRow("voce ../x") << "risalita";
        QTest::newRow("voce assoluta") << "assoluta";
        QTest::newRow("nessun pacchetto") << "assente";
        QTest::newRow("non uno zip") << "testo";
        QTest::newRow("zip troncato") << "zipTroncato";
        // What another tool declared beside the rows: refused unread.
        for (const supporto::CodiceEstraneo& c : supporto::CodiciEstranei())
            QTest::newRow(c.caso) << QStringLiteral("codice:") + QLatin1String(c.caso);
    }
    void pacchettoRifiutato()
    {
        QFETCH(QString, caso);
        Banco b;
        const QByteArray sano = Contenuto(b.a.archivio());
        const QString altro = b.a.percorso("altro.mdb");
        QByteArray mdb = sano;
        if (caso == "chiave") {
            supporto::CreaFileArchivio(altro, supporto::SchemaCatalogo());
            mdb = Contenuto(altro);
        } else if (caso == "tabelle") {
            supporto::CreaFileArchivio(altro, "CREATE TABLE Appunti (CodAppunto INTEGER)", PasswordArchivio());
            mdb = Contenuto(altro);
        } else if (caso == "danneggiato") {
            for (int i = 0; i < 512; ++i)
                mdb[mdb.size() / 2 + i] = char(i * 7);
        } else if (caso == "troncato") {
            mdb = sano.left(sano.size() / 2 + 100);
        } else if (caso.startsWith("codice:")) {
            QVERIFY(QFile::copy(b.a.archivio(), altro));
            QVERIFY(supporto::PiantaCodiceEstraneo(altro, PasswordArchivio(), caso.mid(7)));
            mdb = Contenuto(altro);
        }
        if (caso == "risalita")
            ZipLibero(b.pacchetto(), {{"VorkanaFC.mdb", sano}, {"../x", "fuori"}});
        else if (caso == "assoluta")
            ZipLibero(b.pacchetto(), {{"VorkanaFC.mdb", sano}, {"/tmp/x", "fuori"}});
        else if (caso == "testo")
            Scrivi(b.pacchetto(), "non uno zip");
        else if (caso == "zipTroncato") {
            ZipLibero(b.pacchetto(), {{"VorkanaFC.mdb", sano}, {"pane.jpg", "nuovo"}});
            const QByteArray z = Contenuto(b.pacchetto());
            Scrivi(b.pacchetto(), z.left(z.size() - 30));
        } else if (caso != "assente")
            ZipLibero(b.pacchetto(), {{"VorkanaFC.mdb", mdb}, {"pane.jpg", "nuovo"}});
        b.notaNellArchivio("attuale");
        const QByteArray archivio = Contenuto(b.a.archivio());
        const QMap<QString, QByteArray> immagini = Albero(b.a.immagini);
        const QMap<QString, QByteArray> archivi = Albero(b.a.archivi);

        // refused on what the file declares, never after evaluating it or
        // reading it whole: a few megabytes read (the program's own files)
        const qint64 lettiPrima = supporto::ByteLetti();
        QVERIFY(RipristinaDaDischetto());
        const qint64 letti = supporto::ByteLetti() - lettiPrima;
        QVERIFY2(letti >= 0 && letti < (qint64(64) << 20), qPrintable(QString::number(letti)));
        QVERIFY(b.a.boxCon(TestoMessaggio(98)));
        if (caso.startsWith("codice:"))
            QVERIFY2(b.a.boxCon(TestoMessaggio(1080))
                         && b.a.boxCon(TestoMessaggio(supporto::VoceDelCodiceEstraneo(caso.mid(7))).section("%1", 0, 0)),
                     qPrintable(b.a.testi().join(" | ")));
        QVERIFY(!b.a.boxCon(TestoMessaggio(52)));
        QCOMPARE(Contenuto(b.a.archivio()), archivio);
        QCOMPARE(Albero(b.a.immagini), immagini);
        QCOMPARE(Albero(b.a.archivi), archivi);
        QVERIFY(!QFileInfo::exists(b.a.percorso("x")));
        QVERIFY(!QFileInfo::exists(PercorsoCopiaPrimaDelRipristino()));
        QVERIFY(!QDir(CartellaPreparazione()).exists());
    }
};

QTEST_MAIN(TestCopiaSupporto)
#include "tst_copiasupporto.moc"
