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
#include "support/ByteIo.h"
#include "support/AvvioProgramma.h"
#include "support/GiornalePiantato.h"
#include "support/Lingue.h"

#include <QStorageInfo>
#include <QTest>

#include <memory>

#include <sqlcipher/sqlite3.h>
#include <zlib.h>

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

// A member of `mib` MiB inflating from a few MiB: `inizio` then zeros. The
// deflate stream is one flushed chunk of zeros repeated, made once.
supporto::VoceGrezza Bomba(const QByteArray& nome, const QByteArray& inizio, qint64 mib)
{
    const qint64 blocco = 1 << 20;
    auto comprimi = [](const QByteArray& dati) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        QByteArray out(int(deflateBound(&z, uLong(dati.size())) + 64), Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati.constData()));
        z.avail_in = uInt(dati.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FULL_FLUSH);
        out.resize(int(z.total_out));
        deflateEnd(&z);
        return out;
    };
    QByteArray primo(int(blocco), '\0');
    primo.replace(0, int(inizio.size()), inizio);
    const QByteArray zeri(int(blocco), '\0');
    const QByteArray zeriCompressi = comprimi(zeri);
    QByteArray dati = comprimi(primo);
    quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(primo.constData()), uInt(primo.size())));
    const quint32 crcZeri = quint32(crc32(0, reinterpret_cast<const Bytef*>(zeri.constData()), uInt(zeri.size())));
    for (qint64 i = 1; i < mib; ++i) {
        dati += zeriCompressi;
        crc = quint32(crc32_combine(crc, crcZeri, z_off_t(blocco)));
    }
    dati += QByteArray::fromHex("0300");   // the last, empty block
    supporto::VoceGrezza v{nome, {}};
    v.comprimi = true;
    v.dimensioneDichiarata = mib * blocco;
    v.giaCompressi = dati;
    v.crc = crc;
    return v;
}

// A file of `dimensione` bytes that takes no room: `inizio`, then a hole.
bool FileRado(const QString& percorso, const QByteArray& inizio, qint64 dimensione)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inizio) == inizio.size()
           && f.resize(dimensione);
}

// What a huge file is, without reading it: size, blocks on the disk, time
// of its last change and its first bytes.
QByteArray Sagoma(const QString& percorso)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0)
        return "assente";
    QFile f(percorso);
    const QByteArray inizio = f.open(QIODevice::ReadOnly) ? f.read(64) : QByteArray();
    return QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_blocks)) + ' '
           + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' '
           + inizio.toHex();
}

// The journal mode a file declares (a file in write-ahead-log mode gets
// its log and index beside it).
QString ModoGiornale(const QString& file)
{
    dao::Workspace ws(QStringLiteral("Modo"));
    dao::Database db = ws.OpenDatabase(file, PasswordArchivio(), true);
    sqlite3_stmt* st = nullptr;
    QString modo;
    if (sqlite3_prepare_v2(db.handle(), "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        modo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    db.Close();
    ws.Close();
    return modo;
}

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
        for (const char* lingua : supporto::kLingue) {
            b.lingua(lingua);
            b.a.azzera();
            const QMap<QString, QByteArray> fuori = b.fuori();
            QVERIFY(fuori.contains(b.vittima));
            const QByteArray prima = Contenuto(b.a.archivio());
            const qint64 lettiPrima = supporto::ByteLetti();
            QVERIFY(zip ? RipristinaDaDischetto() : RipristinaAltroBackup() || !ripristina);
            const qint64 letti = supporto::ByteLetti() - lettiPrima;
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
                // (what is read: the backup's first bytes and the
                // program's own files, a few megabytes, never the quarter
                // gigabyte of a backup made of nothing, nor a bomb's)
                QVERIFY2(letti >= 0 && letti < (qint64(64) << 20), qPrintable(QString::number(letti)));
            }
            QVERIFY(testi.contains(QLatin1String(qstrcmp(lingua, "English") == 0 ? "restore" : "ipristino"),
                                   Qt::CaseInsensitive));
            // (Its check opens it, and the engine's writes change its bytes.)
            QVERIFY(b.archivioSano());
        }
    }


    // Through the toolbar, as a cook restores: a backup is measured by what
    // it holds before a byte of it is written. A package whose archive
    // inflates to gigabytes, a huge file of zeros in the second folder
    // with a journal beside it, a backup larger than the archive's disk: each
    // refused in one box naming it, at once, with nothing written and no
    // file outside the program's folders changed. An archive that declares
    // a write-ahead log comes back as one the program's copies can copy.
    // A backup whose archive member lies about its size (the directory
    // declares half of what it holds, or twice): refused naming the backup,
    // never its member, whose name is the archive in use's; nothing of it
    // replaces the archive.
    void membroCheMente_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<int>("fattore");    // the declared size, in halves of the true one
        for (const char* lingua : supporto::kLingue) {
            QTest::newRow(qPrintable(QStringLiteral("half, ") + lingua)) << lingua << 1;
            QTest::newRow(qPrintable(QStringLiteral("twice, ") + lingua)) << lingua << 4;
        }
    }
    void membroCheMente()
    {
        QFETCH(QString, lingua);
        QFETCH(int, fattore);
        Banco b;
        const QString backup = b.supporto + NomePacchettoBackup();
        QVERIFY(b.backup.size() % 1024 == 0);
        supporto::VoceGrezza voce{"VorkanaFC.mdb", b.backup};
        voce.dimensioneDichiarata = b.backup.size() / 2 * fattore;
        QVERIFY(supporto::ScriviZipGrezzo(backup, {voce}));
        b.lingua(qPrintable(lingua));
        supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                   QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
        b.a.azzera();
        std::unique_ptr<Main> m(supporto::AvviaProgramma());
        QVERIFY2(m, qPrintable(b.a.testi().join(" | ")));
        b.a.azzera();
        const QByteArray archivio = Contenuto(b.a.archivio());
        m->Toolbar1_ButtonMenuClick(QStringLiteral("Utilita"), QStringLiteral("RipristinaCopiaDaFloppy"));
        const QStringList testi = b.a.testi();
        G().UscitaInCorso = true;
        m->close();
        m.reset();
        G().UscitaInCorso = false;
        ChiudiArchivio();

        QVERIFY(!testi.isEmpty());
        const QString rifiuto = testi.last();
        QVERIFY2(rifiuto.contains(TestoMessaggio(98)), qPrintable(rifiuto));
        QVERIFY2(rifiuto.endsWith(QDir::toNativeSeparators(backup)), qPrintable(rifiuto));
        QVERIFY2(!rifiuto.contains(QStringLiteral("VorkanaFC.mdb")), qPrintable(rifiuto));
        for (const QString& t : testi)
            QVERIFY2(!t.contains(QStringLiteral("#0")) && !t.contains(TestoMessaggio(222)), qPrintable(t));
        QVERIFY(!b.a.boxCon(TestoMessaggio(52)));
        QCOMPARE(Contenuto(b.a.archivio()), archivio);
        shell::Registro::istanza().svuota();
        settings::Registra();
    }

    void backupMisuratoDallaBarra_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("voce");   // the refusal's entry; 0 restored
        QTest::newRow("supporto: bomba di zeri") << "supporto" << "bomba" << 605;
        QTest::newRow("supporto: bomba dall'inizio plausibile") << "supporto" << "bomba plausibile" << 605;
        QTest::newRow("supporto: archivio di zeri non compresso") << "supporto" << "zeri" << 605;
        QTest::newRow("supporto: più grande del disco") << "supporto" << "disco" << 984;
        QTest::newRow("supporto: archivio in wal") << "supporto" << "wal" << 0;
        QTest::newRow("cartella: zeri enormi con giornale accanto") << "cartella" << "zeri e giornale" << 605;
        QTest::newRow("cartella: più grande del disco") << "cartella" << "disco" << 984;
        QTest::newRow("cartella: archivio in wal") << "cartella" << "wal" << 0;
        QTest::newRow("cartella: disco che si riempie durante la copia") << "cartella" << "disco pieno" << 984;
    }
    void backupMisuratoDallaBarra()
    {
        QFETCH(QString, via);
        QFETCH(QString, caso);
        QFETCH(int, voce);
        Banco b;
        const bool zip = via == QLatin1String("supporto");
        const QString backup = zip ? b.supporto + NomePacchettoBackup() : b.altro + QStringLiteral("VorkanaFC.mdb");
        // Files too large to read whole are compared by their outline.
        QString grande;
        if (caso == QLatin1String("wal")) {
            const QString copia = b.a.percorso(QStringLiteral("wal.mdb"));
            supporto::Scrivi(copia, b.backup);
            {
                dao::Workspace ws(QStringLiteral("Wal"));
                dao::Database db = ws.OpenDatabase(copia, PasswordArchivio());
                QVERIFY(supporto::EseguiGrezzo(db, QStringLiteral("PRAGMA journal_mode = WAL")));
                db.Close();
                ws.Close();
            }
            QCOMPARE(ModoGiornale(copia), QStringLiteral("wal"));
            if (zip) {
                QVERIFY(supporto::ScriviZipGrezzo(backup, {{"VorkanaFC.mdb", supporto::Contenuto(copia)}}));
            } else {
                supporto::Scrivi(backup, supporto::Contenuto(copia));
            }
            QFile::remove(copia);
        } else if (caso.startsWith(QLatin1String("bomba"))) {
            // Three and a half gigabytes in a package of a few megabytes.
            const QByteArray inizio = caso.contains(QLatin1String("plausibile")) ? b.backup.left(100) : QByteArray();
            QVERIFY(supporto::ScriviZipGrezzo(backup, {Bomba("VorkanaFC.mdb", inizio, 3584)}));
        } else if (caso == QLatin1String("zeri") && zip) {
            // Stored as it is: its first bytes show it is no archive.
            QVERIFY(supporto::ScriviZipGrezzo(backup, {{"VorkanaFC.mdb", QByteArray(1 << 20, '\0')}}));
        } else if (caso == QLatin1String("disco") && zip) {
            // Members that declare more than the disk has free.
            QList<supporto::VoceGrezza> voci{{"VorkanaFC.mdb", b.backup}};
            const qint64 libero = QStorageInfo(b.a.archivi).bytesAvailable();
            const qint64 dichiarato = qint64(4000) << 20;
            if (libero / dichiarato + 1 > 60)
                QSKIP("the disk has more room than a package can declare");
            for (qint64 i = 0; i <= libero / dichiarato; ++i)
                voci.append(supporto::VoceGrezza{"foto" + QByteArray::number(i) + ".jpg", "x", 0100644, true, dichiarato});
            QVERIFY(supporto::ScriviZipGrezzo(backup, voci));
        } else if (caso == QLatin1String("disco pieno")) {
            Scrivi(backup, b.backup);
            InterruzioneCopia() = [](const QString& destinazione, qint64) {
                if (destinazione.contains(QLatin1String("/Ripristino/")))
                    throw ErroreFile(61, destinazione + QStringLiteral(": disco pieno"));
            };
        } else if (caso == QLatin1String("disco")) {
            // More than the disk holds, a sound archive's first bytes, a hole.
            grande = backup;
            QVERIFY(FileRado(backup, b.backup.left(4096), QStorageInfo(b.a.archivi).bytesTotal() + (qint64(1) << 30)));
        } else {
            // Three gigabytes of nothing, and a journal whose first bytes
            // are anything but zeros.
            grande = backup;
            QVERIFY(FileRado(backup, QByteArray(), qint64(3) << 30));
            supporto::Scrivi(backup + QStringLiteral("-journal"), QByteArray(16, 'J') + QByteArray(4080, '\0'));
        }
        if (!zip) {
            QDir().mkpath(b.altro + QStringLiteral("Immagini"));
            supporto::Scrivi(b.altro + QStringLiteral("Immagini/pane.jpg"), "dal backup");
        }
        auto fuori = [&] {
            QMap<QString, QByteArray> m = ImpronteAlbero(b.altrove);
            m.insert(ImpronteAlbero(b.supporto));
            for (const QString& n : QDir(b.altro).entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (b.altro + n != grande)
                    m.insert(b.altro + n, Contenuto(b.altro + n));
            m.insert(ImpronteAlbero(b.altro + QStringLiteral("Immagini")));
            if (!grande.isEmpty())
                m.insert(grande, Sagoma(grande));
            return m;
        };

        for (const char* lingua : supporto::kLingue) {
            // (The settings name the removable media and the second folder.)
            b.lingua(lingua);
            supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                       QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
            const QMap<QString, QByteArray> prima = fuori();
            b.a.azzera();
            std::unique_ptr<Main> m(supporto::AvviaProgramma());
            QVERIFY2(m, qPrintable(b.a.testi().join(" | ")));
            b.a.azzera();
            const QByteArray archivio = Contenuto(b.a.archivio());
            const qint64 scrittiPrima = supporto::ByteScritti();
            const qint64 lettiPrima = supporto::ByteLetti();
            m->Toolbar1_ButtonMenuClick(QStringLiteral("Utilita"),
                                        zip ? QStringLiteral("RipristinaCopiaDaFloppy") : QStringLiteral("RipristinaCopiaDaU"));
            const qint64 scritti = supporto::ByteScritti() - scrittiPrima;
            const qint64 letti = supporto::ByteLetti() - lettiPrima;
            const QString testi = b.a.testi().join(QStringLiteral(" | "));
            QVERIFY(G().DB.isOpen());
            const int note = b.a.valore(QStringLiteral("SELECT COUNT(*) FROM Appunti WHERE Testo = 'dal backup'")).toInt();
            G().UscitaInCorso = true;
            m->close();
            m.reset();
            G().UscitaInCorso = false;
            ChiudiArchivio();
            QCOMPARE(fuori(), prima);
            QVERIFY2(b.residui().isEmpty(), qPrintable(b.residui().join(' ')));
            if (voce == 0) {
                QVERIFY2(b.a.boxCon(TestoMessaggio(zip ? 52 : 97)), qPrintable(testi));
                QCOMPARE(note, 1);
                // Written the way the program writes its archive: no log
                // beside it, in the backup folder or the archive folder.
                QCOMPARE(ModoGiornale(b.a.archivio()), QStringLiteral("delete"));
                QVERIFY(!QFileInfo::exists(backup + QStringLiteral("-wal")));
                QVERIFY(!QFileInfo::exists(backup + QStringLiteral("-shm")));
            } else {
                // One box after the questions: the restore refused, why,
                // and which backup.
                QCOMPARE(b.a.boxes.size(), zip ? 4 : 3);
                const QString box = b.a.boxes.last().testo;
                QVERIFY2(box.contains(TestoMessaggio(98)), qPrintable(box));
                QVERIFY2(box.contains(TestoMessaggio(voce) + QLatin1Char('\n') + QDir::toNativeSeparators(backup)),
                         qPrintable(box));
                QVERIFY2(!box.contains(QDir::toNativeSeparators(CartellaPreparazione())), qPrintable(box));
                QVERIFY(!b.a.boxCon(TestoMessaggio(zip ? 52 : 97)));
                QCOMPARE(note, 0);
                QCOMPARE(Contenuto(b.a.archivio()), archivio);
                // Nothing of it written: a few megabytes at most (the
                // program's own files), not gigabytes; nor read whole.
                QVERIFY2(scritti >= 0 && scritti < (qint64(64) << 20), qPrintable(QString::number(scritti)));
                QVERIFY2(letti >= 0 && letti < (qint64(64) << 20), qPrintable(QString::number(letti)));
            }
            shell::Registro::istanza().svuota();
            settings::Registra();
        }
    }

    // A journal beside the second folder's archive is never opened with it;
    // the file it names, the user's or the archive itself, stays. The look
    // at the backup where it lies decides on the archive itself, whatever
    // lies beside it (a file of junk is refused as such); a file about to
    // become the archive is refused with a journal beside it.
    void giornaleAccantoAlBackupNonAperto()
    {
        Banco b;
        const QString file = b.altro + QStringLiteral("VorkanaFC.mdb");
        Scrivi(file, b.backup);
        QString motivo;
        QCOMPARE(ControllaFileEstraneo(file, PasswordArchivio(), &motivo, ModoControllo::Anteprima), EsitoArchivio::Sano);
        const QString giornale = file + QStringLiteral("-journal");
        Scrivi(giornale, supporto::GiornaleCheNomina(b.vittima));
        const QByteArray scritto = Contenuto(giornale);
        QCOMPARE(ControllaFileEstraneo(file, PasswordArchivio(), &motivo, ModoControllo::Anteprima), EsitoArchivio::Sano);
        QCOMPARE(ControllaFileEstraneo(file, PasswordArchivio(), &motivo, ModoControllo::Completo), EsitoArchivio::NonValido);
        QVERIFY(motivo.startsWith(TestoMessaggio(938)));
        QVERIFY(motivo.endsWith(QDir::toNativeSeparators(giornale)));
        Scrivi(b.altrove + QStringLiteral("zeri.mdb"), QByteArray(8192, '\0'));
        Scrivi(b.altrove + QStringLiteral("zeri.mdb-journal"), scritto);
        QCOMPARE(ControllaFileEstraneo(b.altrove + QStringLiteral("zeri.mdb"), PasswordArchivio(), &motivo,
                                       ModoControllo::Anteprima),
                 EsitoArchivio::NonApribile);
        QVERIFY(QFileInfo::exists(b.vittima));
        QCOMPARE(Contenuto(file), b.backup);
        QCOMPARE(Contenuto(giornale), scritto);
        QCOMPARE(QDir(b.altro).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({QStringLiteral("VorkanaFC.mdb"), QStringLiteral("VorkanaFC.mdb-journal")}));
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

        for (const char* lingua : supporto::kLingue) {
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
        // The archive from before the restore is back in its place, and the
        // box says where (the mark names no backup of the program's).
        QCOMPARE(b.a.contaBox(TestoMessaggio(985) + QLatin1Char('\n') + QDir::toNativeSeparators(b.a.archivio())), 1);
        QVERIFY(!QFileInfo::exists(nuova));
        QVERIFY(!QFileInfo::exists(PercorsoMarcaRipristino()));
        QVERIFY(!b.a.boxCon(TestoMessaggio(934)));
        shell::Registro::istanza().svuota();
    }


    // The start after a restore cut short before the swap: the box says
    // where the files really are, whatever backup the mark names, and says
    // no archive is in use when there is none.
    void marcaPrimaDelloScambio_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("il backup della marca è quello impostato") << "impostato";
        QTest::newRow("il backup della marca non è più quello impostato") << "altro";
        QTest::newRow("né archivio né copia") << "mancante";
    }
    void marcaPrimaDelloScambio()
    {
        QFETCH(QString, caso);
        Banco b;
        const QString origine = caso == QLatin1String("impostato") ? b.altro + QStringLiteral("VorkanaFC.mdb")
                                                                   : b.altrove + QStringLiteral("VorkanaFC.mdb");
        const QString archivio = QDir::toNativeSeparators(b.a.archivio());
        supporto::EseguiSuArchivio(b.a.archivio(), PasswordArchivio(),
                                   QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
        for (const char* lingua : supporto::kLingue) {
            b.a.scriviIni(b.righe(QLatin1String(lingua)));
            G().TestiMessaggi.clear();
            if (caso == QLatin1String("mancante"))
                QFile::remove(b.a.archivio());
            Scrivi(PercorsoMarcaRipristino(), ("archivio\n0\n" + origine + "\n\n-1\n0\n").toUtf8());
            b.a.azzera();
            {
                std::unique_ptr<Main> m(supporto::AvviaProgramma());
                QCOMPARE(bool(m), caso != QLatin1String("mancante"));
            }
            const QString testi = b.a.testi().join(QStringLiteral(" | "));
            const QString atteso = caso == QLatin1String("impostato")
                                       ? TestoMessaggio(904) + QLatin1Char('\n') + QDir::toNativeSeparators(origine)
                                   : caso == QLatin1String("altro") ? TestoMessaggio(985) + QLatin1Char('\n') + archivio
                                                                    : TestoMessaggio(986) + QLatin1Char('\n') + archivio;
            QVERIFY2(b.a.testi().contains(atteso), qPrintable(testi));
            for (const QString& box : b.a.testi())
                QVERIFY2(!box.trimmed().endsWith(QLatin1Char(':')), qPrintable(box));
            QVERIFY2(caso == QLatin1String("impostato") || !b.a.boxCon(TestoMessaggio(904)), qPrintable(testi));
            QVERIFY2(b.a.boxCon(QString::fromUtf8(qstrcmp(lingua, "English") == 0 ? "restore" : "ripristino")),
                     qPrintable(testi));
            QVERIFY(!QFileInfo::exists(PercorsoMarcaRipristino()));
            shell::Registro::istanza().svuota();
            settings::Registra();
        }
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
