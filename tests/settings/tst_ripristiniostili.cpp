// Backups from a stranger, on every route that takes one: the restore from
// the removable media, the restore from the second folder, the start that
// puts a restore cut short in order, and the assistance archive. Whatever a
// backup holds (a journal that names a file, a write-ahead log, members with
// odd names, a link or a folder where a file belongs, a huge file of zeros)
// no file outside the program's folders changes, the archive stays whole,
// and the box says what happened, in either language.

#include "AmbienteConfigurazione.h"

#include "settings/ArchivioAssistenza.h"
#include "settings/CopieSicurezza.h"
#include "settings/Registra.h"

#include "platform/zip/Zip.h"
#include "platform/zip/ZipGrezzo.h"
#include "services/Manutenzione.h"
#include "services/SupportoRimovibile.h"
#include "shell/Comandi.h"
#include "support/AvvioProgramma.h"
#include "support/GiornalePiantato.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace settings;

namespace {

using supporto::Contenuto;
using supporto::ImpronteAlbero;
using supporto::Scrivi;

struct Banco {
    AmbienteConfigurazione a;
    QString supporto;   // the removable media
    QString altro;      // the second backup folder
    QString altrove;    // the user's own files, outside the program's folders
    QString vittima;
    QByteArray backup;  // a sound archive with a note of its own

    Banco()
        : supporto(a.percorso(QStringLiteral("chiavetta/")))
        , altro(a.percorso(QStringLiteral("secondo/")))
        , altrove(a.percorso(QStringLiteral("casa/")))
        , vittima(altrove + QStringLiteral("ricettario.txt"))
    {
        for (const QString& c : {supporto, altro, altrove})
            QDir().mkpath(c);
        a.avvia(righe(QStringLiteral("Italiano")));
        ChiudiArchivio();
        G().PercorsoBackup = a.archivi + QStringLiteral("BackUp/");
        Scrivi(vittima, "le ricette della nonna");
        Scrivi(a.immagini + QStringLiteral("pane.jpg"), QByteArray(300, 'p'));
        ImpostaSceltaCartella([](const QString&, const QString&) { return QString(); });
        InterruzioneCopia() = nullptr;
        const QString copia = a.percorso(QStringLiteral("backup.mdb"));
        QVERIFY(QFile::copy(a.archivio(), copia));
        supporto::EseguiSuArchivio(copia, PasswordArchivio(),
                                   QStringLiteral("INSERT INTO Appunti (Testo) VALUES ('dal backup')"));
        backup = Contenuto(copia);
        QFile::remove(copia);
    }
    ~Banco()
    {
        ImpostaSceltaCartella(nullptr);
        InterruzioneCopia() = nullptr;
        for (const QString& c : {a.immagini, a.archivi})
            for (const QString& n : QDir(c).entryList(QDir::Files))
                QFile(QDir(c).filePath(n)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Every file outside the program's folders: the user's own, and the
    // backups themselves.
    QMap<QString, QByteArray> fuori() const
    {
        QMap<QString, QByteArray> m = ImpronteAlbero(altrove);
        m.insert(ImpronteAlbero(supporto));
        m.insert(ImpronteAlbero(altro));
        return m;
    }
    QStringList righe(const QString& lingua) const
    {
        return {QStringLiteral("PercorsoImmagini=") + a.immagini, QStringLiteral("SupportoRimovibile=") + supporto,
                QStringLiteral("AltroBackup=") + altro, QStringLiteral("[PREFERENZE]"),
                QStringLiteral("Lingua=") + lingua};
    }
    // The language of the settings file (a start reads it) and of the
    // texts in memory.
    void lingua(const char* nome)
    {
        a.scriviIni(righe(QLatin1String(nome)));
        G().Impostazioni.Lingua = QLatin1String(nome);
        ApriArchivio();
        CaricaMessaggi();
        ChiudiArchivio();
    }
    bool archivioSano() { return VerificaArchivio(a.archivio(), PasswordArchivio()); }
    // The journals, logs and leftovers a restore must never leave in the
    // program's folders.
    QStringList residui() const
    {
        QStringList r;
        for (const QString& c : {a.archivi, a.immagini})
            for (const QString& n : QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                if (n.contains(QLatin1String("-journal"), Qt::CaseInsensitive) || n.endsWith(QLatin1String("-wal"))
                    || n.endsWith(QLatin1String("-shm")) || n.endsWith(QLatin1String(".copia-in-corso"))
                    || n == QLatin1String("Ripristino") || n.endsWith(QLatin1String(".ripristino-in-corso")))
                    r << c + n;
        return r;
    }
};

constexpr quint32 kLink = 0120777;

} // namespace

class TestRipristiniOstili : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        shell::Registro::istanza().svuota();
        settings::Registra();
    }

    // The two restore routes, each with the same attacks where they apply.
    // "ripristina": the backup's sound archive comes in (what does not
    // belong to a backup is left out); otherwise the restore is refused and
    // the archive stays byte for byte.
    void attacchiAlleDueVie_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("attacco");
        QTest::addColumn<bool>("ripristina");
        // The attack, and whether the backup's archive comes in on the
        // removable media and from the second folder (a package holding a
        // link is refused whole; a link in the second folder is passed by).
        struct Caso {
            const char* attacco;
            bool supporto;
            bool cartella;
        };
        const QList<Caso> comuni{
            {"giornale che nomina un file", true, true},
            {"giornale che nomina l'archivio", true, true},
            {"registro wal", true, true},
            {"indice shm", true, true},
            {"archivio non valido e giornale", false, false},
            {"archivio come collegamento", false, false},
            {"archivio come cartella", false, false},
            {"immagine come collegamento", false, true},
        };
        for (const char* via : {"supporto", "cartella"})
            for (const Caso& c : comuni)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(via), QString::fromUtf8(c.attacco))))
                    << QString::fromLatin1(via) << QString::fromUtf8(c.attacco)
                    << (qstrcmp(via, "supporto") == 0 ? c.supporto : c.cartella);
        QTest::newRow("supporto: voce ../") << "supporto" << "risalita" << false;
        QTest::newRow("supporto: voce assoluta") << "supporto" << "assoluta" << false;
        QTest::newRow("supporto: giornale con altre maiuscole") << "supporto" << "maiuscole" << true;
        QTest::newRow("supporto: voce enorme dichiarata") << "supporto" << "enorme" << false;
        QTest::newRow("cartella: archivio di zeri enorme") << "cartella" << "zeri" << false;
        QTest::newRow("cartella: archivio vuoto") << "cartella" << "vuoto" << false;
    }
    void attacchiAlleDueVie()
    {
        QFETCH(QString, via);
        QFETCH(QString, attacco);
        QFETCH(bool, ripristina);
        Banco b;
        const bool zip = via == QLatin1String("supporto");
        const QString bersaglio = attacco.contains(QLatin1String("l'archivio")) ? b.a.archivio() : b.vittima;
        const QByteArray giornale = supporto::GiornaleCheNomina(bersaglio);
        QByteArray mdb = b.backup;
        if (attacco == QLatin1String("archivio non valido e giornale"))
            mdb = QByteArray(8192, 'j');

        // The backup, as each route finds it.
        QList<supporto::VoceGrezza> voci;
        auto archivioDelBackup = [&] {
            if (attacco == QLatin1String("archivio come collegamento"))
                voci.append(supporto::VoceGrezza{"VorkanaFC.mdb", QFile::encodeName(b.vittima), kLink});
            else if (attacco == QLatin1String("archivio come cartella"))
                voci.append(supporto::VoceGrezza{"VorkanaFC.mdb/", {}, 040755});
            else
                voci.append(supporto::VoceGrezza{"VorkanaFC.mdb", mdb});
        };
        if (zip) {
            archivioDelBackup();
            voci.append(supporto::VoceGrezza{"pane.jpg", "dal backup"});
            if (attacco.contains(QLatin1String("giornale")))
                voci.append(supporto::VoceGrezza{"VorkanaFC.mdb-journal", giornale});
            else if (attacco == QLatin1String("registro wal"))
                voci.append(supporto::VoceGrezza{"VorkanaFC.mdb-wal", QByteArray(4096, 'w')});
            else if (attacco == QLatin1String("indice shm"))
                voci.append(supporto::VoceGrezza{"VorkanaFC.mdb-shm", QByteArray(32768, 's')});
            else if (attacco == QLatin1String("immagine come collegamento"))
                voci.append(supporto::VoceGrezza{"torta.jpg", QFile::encodeName(b.vittima), kLink});
            else if (attacco == QLatin1String("risalita"))
                voci.append(supporto::VoceGrezza{"../casa/ricettario.txt", "sovrascritto"});
            else if (attacco == QLatin1String("assoluta"))
                voci.append(supporto::VoceGrezza{QFile::encodeName(b.vittima), "sovrascritto"});
            else if (attacco == QLatin1String("maiuscole"))
                voci.append(supporto::VoceGrezza{"VORKANAFC.MDB-JOURNAL", giornale});
            else if (attacco == QLatin1String("enorme"))
                voci.append(supporto::VoceGrezza{"torta.jpg", "x", 0100644, false, qint64(1) << 40});
            QVERIFY(supporto::ScriviZipGrezzo(b.supporto + NomePacchettoBackup(), voci));
        } else {
            const QString file = b.altro + QStringLiteral("VorkanaFC.mdb");
            QDir().mkpath(b.altro + QStringLiteral("Immagini"));
            Scrivi(b.altro + QStringLiteral("Immagini/pane.jpg"), "dal backup");
            if (attacco == QLatin1String("archivio come collegamento"))
                QVERIFY(QFile::link(b.vittima, file));
            else if (attacco == QLatin1String("archivio come cartella"))
                QVERIFY(QDir().mkpath(file));
            else if (attacco == QLatin1String("zeri")) {
                // A quarter of a gigabyte of nothing, written sparse.
                QFile f(file);
                QVERIFY(f.open(QIODevice::WriteOnly));
                QVERIFY(f.resize(qint64(256) << 20));
            } else if (attacco == QLatin1String("vuoto"))
                Scrivi(file, QByteArray());
            else
                Scrivi(file, mdb);
            if (attacco.contains(QLatin1String("giornale")))
                Scrivi(file + QStringLiteral("-journal"), giornale);
            else if (attacco == QLatin1String("registro wal"))
                Scrivi(file + QStringLiteral("-wal"), QByteArray(4096, 'w'));
            else if (attacco == QLatin1String("indice shm"))
                Scrivi(file + QStringLiteral("-shm"), QByteArray(32768, 's'));
            else if (attacco == QLatin1String("immagine come collegamento"))
                QVERIFY(QFile::link(b.vittima, b.altro + QStringLiteral("Immagini/torta.jpg")));
        }

        // Nothing of a refused backup is ever copied into the staging folder.
        qint64 preparati = 0;
        InterruzioneCopia() = [&preparati](const QString& destinazione, qint64 scritti) {
            if (destinazione.contains(QLatin1String("/Ripristino/")))
                preparati = std::max(preparati, scritti);
        };
        for (const char* lingua : {"Italiano", "English"}) {
            b.lingua(lingua);
            b.a.azzera();
            const QMap<QString, QByteArray> fuori = b.fuori();
            QVERIFY(fuori.contains(b.vittima));
            const QByteArray prima = Contenuto(b.a.archivio());
            QElapsedTimer t;
            t.start();
            QVERIFY(zip ? RipristinaDaDischetto() : RipristinaAltroBackup() || !ripristina);
            const qint64 durata = t.elapsed();
            QCOMPARE(b.fuori(), fuori);
            QVERIFY(QFileInfo::exists(b.a.archivio()));
            QVERIFY2(b.residui().isEmpty(), qPrintable(b.residui().join(' ')));
            QVERIFY(!QFileInfo::exists(b.a.immagini + QStringLiteral("torta.jpg")));
            const QString testi = b.a.testi().join(QStringLiteral(" | "));
            if (ripristina) {
                QCOMPARE(Contenuto(b.a.archivio()), b.backup);
                QVERIFY2(b.a.boxCon(TestoMessaggio(zip ? 52 : 97)), qPrintable(testi));
                QCOMPARE(Contenuto(b.a.immagini + QStringLiteral("pane.jpg")), QByteArray("dal backup"));
            } else {
                QCOMPARE(Contenuto(b.a.archivio()), prima);
                QVERIFY2(b.a.boxCon(TestoMessaggio(98)), qPrintable(testi));
                QVERIFY(!b.a.boxCon(TestoMessaggio(zip ? 52 : 97)));
                QCOMPARE(Contenuto(b.a.immagini + QStringLiteral("pane.jpg")), QByteArray(300, 'p'));
                // Looked at before a byte is copied, not read whole; beside
                // a journal, which is never opened, by its first bytes only.
                if (!attacco.contains(QLatin1String("giornale")))
                    QCOMPARE(preparati, qint64(0));
                QVERIFY2(durata < 5000, qPrintable(QString::number(durata)));
            }
            QVERIFY(testi.contains(QLatin1String(qstrcmp(lingua, "English") == 0 ? "restore" : "ipristino"),
                                   Qt::CaseInsensitive));
            // (Its check opens it, and the engine's writes change its bytes.)
            QVERIFY(b.archivioSano());
        }
    }

    // A journal beside the second folder's archive is never opened with it;
    // the file it names, the user's or the archive itself, stays. The
    // archive of the backup is looked at only by its first bytes then, and
    // its copy is checked in full: a file of junk is refused as such.
    void giornaleAccantoAlBackupNonAperto()
    {
        Banco b;
        const QString file = b.altro + QStringLiteral("VorkanaFC.mdb");
        Scrivi(file, b.backup);
        QString motivo;
        QCOMPARE(ControllaFileEstraneo(file, PasswordArchivio(), &motivo, ModoControllo::Anteprima), EsitoArchivio::Sano);
        Scrivi(file + QStringLiteral("-journal"), supporto::GiornaleCheNomina(b.vittima));
        for (ModoControllo modo : {ModoControllo::Anteprima, ModoControllo::Completo}) {
            QCOMPARE(ControllaFileEstraneo(file, PasswordArchivio(), &motivo, modo), EsitoArchivio::NonValido);
            QVERIFY(motivo.startsWith(TestoMessaggio(938)));
            QVERIFY(motivo.endsWith(QDir::toNativeSeparators(file + QStringLiteral("-journal"))));
        }
        QVERIFY(QFileInfo::exists(b.vittima));
        QCOMPARE(Contenuto(file), b.backup);
    }

    // The start after a restore cut short: only the files the restore's
    // mark names are removed, plain files only, never through a link, and
    // nothing at all without a mark.
    void avvioNonTocca_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("marca");
        QTest::newRow("BackUp è un collegamento") << "backup" << true;
        QTest::newRow("Ripristino è un collegamento") << "preparazione" << true;
        QTest::newRow("file in corso che è un collegamento") << "temporaneo" << true;
        QTest::newRow("immagine in corso che è un collegamento") << "immagine" << true;
        QTest::newRow("nessuna marca, file in corso di altri") << "altri" << false;
        QTest::newRow("marca che è una cartella") << "cartella" << false;
        QTest::newRow("marca che è un collegamento") << "collegamento" << false;
    }
    void avvioNonTocca()
    {
        QFETCH(QString, caso);
        QFETCH(bool, marca);
        Banco b;
        supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                   QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
        Scrivi(b.altrove + QStringLiteral("VorkanaFC_prima_del_ripristino.mdb.nuova.copia-in-corso"), "mio");
        Scrivi(b.altrove + QStringLiteral("lavoro.copia-in-corso"), "mio");
        Scrivi(b.altrove + QStringLiteral("altro.mdb"), "mio");
        if (marca)
            Scrivi(PercorsoMarcaRipristino(), "archivio\n0\n\n\n-1\n0\n");
        if (caso == QLatin1String("backup")) {
            QDir(G().PercorsoBackup).removeRecursively();
            QVERIFY(QFile::link(QDir::cleanPath(b.altrove), QDir::cleanPath(G().PercorsoBackup)));
        } else if (caso == QLatin1String("preparazione")) {
            QVERIFY(QFile::link(QDir::cleanPath(b.altrove), QDir::cleanPath(CartellaPreparazione())));
        } else if (caso == QLatin1String("temporaneo")) {
            QVERIFY(QFile::link(b.vittima, b.a.archivio() + QStringLiteral(".copia-in-corso")));
        } else if (caso == QLatin1String("immagine")) {
            QVERIFY(QFile::link(b.vittima, b.a.immagini + QStringLiteral("pane.jpg.copia-in-corso")));
        } else if (caso == QLatin1String("altri")) {
            QDir().mkpath(G().PercorsoBackup);
            Scrivi(G().PercorsoBackup + QStringLiteral("lavoro.copia-in-corso"), "di un altro programma");
        } else if (caso == QLatin1String("cartella")) {
            QVERIFY(QDir().mkpath(PercorsoMarcaRipristino()));
        } else if (caso == QLatin1String("collegamento")) {
            Scrivi(b.altrove + QStringLiteral("marca"), "sostituito\n0\n\n\n-1\n0\n");
            QVERIFY(QFile::link(b.altrove + QStringLiteral("marca"), PercorsoMarcaRipristino()));
        }
        QMap<QString, QByteArray> fuori = b.fuori();
        if (caso == QLatin1String("altri"))
            fuori.insert(ImpronteAlbero(G().PercorsoBackup));
        b.a.azzera();
        {
            std::unique_ptr<Main> m(supporto::AvviaProgramma());
            QVERIFY2(m, qPrintable(b.a.testi().join(" | ")));
            QVERIFY(G().DB.isOpen());
            QCOMPARE(b.a.valore(QStringLiteral("SELECT RagioneSociale FROM Utente")).toString(), QStringLiteral("Osteria"));
        }
        QMap<QString, QByteArray> dopo = b.fuori();
        if (caso == QLatin1String("altri"))
            dopo.insert(ImpronteAlbero(G().PercorsoBackup));
        // The daily copy of this start goes into BackUp, wherever it lies.
        for (auto it = dopo.begin(); it != dopo.end();)
            it = QFileInfo(it.key()).fileName().startsWith(QLatin1String("VorkanaFC_2")) ? dopo.erase(it) : std::next(it);
        QCOMPARE(dopo, fuori);
        QVERIFY(QFileInfo::exists(b.vittima));
        // A mark of ours is gone once read; a folder in its place is no
        // mark and is left as it is
        // (a link in its place goes itself, its target stays).
        const bool altraCosa = caso == QLatin1String("cartella");
        QCOMPARE(QFileInfo::exists(PercorsoMarcaRipristino()) || QFileInfo(PercorsoMarcaRipristino()).isSymLink(),
                 altraCosa);
        if (!marca)
            QVERIFY(!b.a.boxCon(TestoMessaggio(904)) && !b.a.boxCon(TestoMessaggio(905)));
        shell::Registro::istanza().svuota();
    }

    // The restore's recovery when the BackUp folder lies on another disk:
    // the safety copy comes back by a copy where a rename cannot cross. A
    // copy that fails says why and where the archive's files are, keeps the
    // mark, and the next start finishes the work.
    void recuperoSuUnAltroDisco()
    {
        QTemporaryDir altroDisco(QStringLiteral("/dev/shm/mestolix-XXXXXX"));
        Banco b;
        struct stat qui {}, la {};
        if (!altroDisco.isValid() || ::stat(QFile::encodeName(b.a.archivi).constData(), &qui) != 0
            || ::stat(QFile::encodeName(altroDisco.path()).constData(), &la) != 0 || qui.st_dev == la.st_dev)
            QSKIP("no second file system to put the BackUp folder on");
        supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                   QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
        QDir(G().PercorsoBackup).removeRecursively();
        QVERIFY(QFile::link(altroDisco.path(), QDir::cleanPath(G().PercorsoBackup)));
        // A restore cut short with the archive gone from its place and the
        // safety copy it wrote in BackUp.
        const QString nuova = PercorsoCopiaPrimaDelRipristino() + QStringLiteral(".nuova");
        QVERIFY(QFile::copy(b.a.archivio(), nuova));
        const QByteArray archivio = Contenuto(b.a.archivio());
        QVERIFY(QFile::remove(b.a.archivio()));
        Scrivi(PercorsoMarcaRipristino(), "archivio\n0\n\n\n-1\n0\n");

        for (const char* lingua : {"Italiano", "English"}) {
            // A new run of the program: the settings' language, no texts
            // read from the archive yet.
            b.a.scriviIni(b.righe(QLatin1String(lingua)));
            G().TestiMessaggi.clear();
            b.a.azzera();
            InterruzioneCopia() = [](const QString&, qint64) { throw ErroreFile(61, QStringLiteral("disco pieno")); };
            {
                std::unique_ptr<Main> m(supporto::AvviaProgramma());
                QVERIFY(!m);
            }
            InterruzioneCopia() = nullptr;
            const QString testi = b.a.testi().join(QStringLiteral(" | "));
            QVERIFY2(b.a.boxCon(TestoMessaggio(934) + QStringLiteral("\ndisco pieno\n") + TestoMessaggio(935)
                                + QStringLiteral("\n") + QDir::toNativeSeparators(nuova)),
                     qPrintable(testi));
            QVERIFY(b.a.boxCon(QString::fromUtf8(qstrcmp(lingua, "English") == 0 ? "could not be put in order"
                                                                             : "non è stato rimesso in ordine")));
            QVERIFY(QFileInfo::exists(PercorsoMarcaRipristino()));
            QCOMPARE(Contenuto(nuova), archivio);
        }

        b.a.azzera();
        {
            std::unique_ptr<Main> m(supporto::AvviaProgramma());
            QVERIFY2(m, qPrintable(b.a.testi().join(" | ")));
            QVERIFY(G().DB.isOpen());
            QCOMPARE(b.a.valore(QStringLiteral("SELECT RagioneSociale FROM Utente")).toString(), QStringLiteral("Osteria"));
        }
        QCOMPARE(b.a.contaBox(TestoMessaggio(904)), 1);
        QVERIFY(!QFileInfo::exists(nuova));
        QVERIFY(!QFileInfo::exists(PercorsoMarcaRipristino()));
        QVERIFY(!b.a.boxCon(TestoMessaggio(934)));
        shell::Registro::istanza().svuota();
    }

    // A restore cut short after the swap with no safety copy left: the box
    // says there is none, not "it is in:" followed by nothing.
    void nessunaCopiaDiPrima()
    {
        Banco b;
        supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                   QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
        Scrivi(PercorsoMarcaRipristino(), "sostituito\n0\n\n\n-1\n0\n");
        b.a.azzera();
        {
            std::unique_ptr<Main> m(supporto::AvviaProgramma());
            QVERIFY(m);
        }
        QCOMPARE(b.a.contaBox(TestoMessaggio(936)), 1);
        QVERIFY(!b.a.boxCon(TestoMessaggio(905)));
        shell::Registro::istanza().svuota();
    }

    // A safety copy that cannot be written refuses the restore naming the
    // safety copy as the user finds it in BackUp, never the name it is
    // written under.
    void copiaDiSicurezzaNonScritta()
    {
        Banco b;
        Scrivi(b.altro + QStringLiteral("VorkanaFC.mdb"), b.backup);
        QVERIFY(QDir().mkpath(PercorsoCopiaPrimaDelRipristino() + QStringLiteral(".nuova.copia-in-corso")));
        const QByteArray archivio = Contenuto(b.a.archivio());
        QVERIFY(!RipristinaAltroBackup());
        QVERIFY(b.a.boxCon(TestoMessaggio(98)));
        QVERIFY(b.a.boxCon(QDir::toNativeSeparators(PercorsoCopiaPrimaDelRipristino())));
        QVERIFY(!b.a.boxCon(QStringLiteral(".nuova")));
        QCOMPARE(Contenuto(b.a.archivio()), archivio);
    }

    // The assistance archive: a link or a folder left in its place is
    // neither written through nor mailed.
    void archivioAssistenzaAlPostoDiAltro_data()
    {
        QTest::addColumn<bool>("cartella");
        QTest::newRow("collegamento") << false;
        QTest::newRow("cartella") << true;
    }
    void archivioAssistenzaAlPostoDiAltro()
    {
        QFETCH(bool, cartella);
        Banco b;
        const QString zip = PercorsoArchivioAssistenza();
        if (cartella)
            QVERIFY(QDir().mkpath(zip));
        else
            QVERIFY(QFile::link(b.vittima, zip));
        const QMap<QString, QByteArray> fuori = b.fuori();
        QVERIFY(CreaZipPosta());
        QCOMPARE(b.fuori(), fuori);
        if (!cartella) {
            // The link went; a package of its own took its name.
            QVERIFY(!QFileInfo(zip).isSymLink());
            QCOMPARE(archiviozip::NomiVoci(zip).value(0), QStringLiteral("VorkanaFC.mdb"));
        } else {
            b.a.azzera();
            InviaArchivioPosta();
            QCOMPARE(b.a.boxes.size(), 1);
            QVERIFY(b.a.boxCon(TestoMessaggio(473)));
        }
    }
};

QTEST_MAIN(TestRipristiniOstili)
#include "tst_ripristiniostili.moc"
