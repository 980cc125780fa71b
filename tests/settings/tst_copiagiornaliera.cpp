// The daily copy of the archive, the purge of week-old copies in a folder of
// dated and undated files, and the photo folders rewritten on the first run.

#include "AmbienteConfigurazione.h"

#include "settings/CopiaGiornaliera.h"

#include <QCryptographicHash>
#include <QTest>

namespace {

// Gives an empty array, not a digest, when the file can't be opened. Two missing files would
// therefore compare equal, which is why the tests assert that the copy exists before they first
// compare fingerprints.
QByteArray Impronta(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Truncates a file that is already there, but doesn't create its folder, so callers make that
// first. A failing QVERIFY returns from this helper only: the failure is recorded and the calling
// test goes on.
void Crea(const QString& file, const QByteArray& contenuto = "x")
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

} // namespace

// Qt Test runs the private slots in this order and feeds each `_data` table to the slot of the
// same name. G() is shared by the whole process, so each test that touches the disk builds its own
// environment and loads its settings before calling the code under test.
class TestCopiaGiornaliera : public QObject {
    Q_OBJECT
private slots:
    void nomeEDataDellaCopia_data();
    void nomeEDataDellaCopia();
    void purga_data();
    void purga();
    void purgaSenzaCartella();
    void copiaDelGiorno();
    void copiaSaltata_data();
    void copiaSaltata();
    void secondoArchivioStessoGiorno();
    void copiaImpossibile();
    void percorsiFoto();
};

// An invalid QDate as the expected value means that the name is not a daily copy.
void TestCopiaGiornaliera::nomeEDataDellaCopia_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QDate>("data");

    QTest::newRow("a copy") << "VorkanaFC_20260105.mdb" << QDate(2026, 1, 5);
    QTest::newRow("capitals differ") << "vorkanafc_20260105.MDB" << QDate(2026, 1, 5);
    QTest::newRow("the archive itself") << "VorkanaFC.mdb" << QDate();
    QTest::newRow("letters for the date") << "VorkanaFC_2026ab05.mdb" << QDate();
    // Eight digits are not enough: month 13, day 45 must come out as an invalid date.
    QTest::newRow("no such day") << "VorkanaFC_20261345.mdb" << QDate();
    QTest::newRow("another file's copy") << "Ricette_20260105.mdb" << QDate();
    QTest::newRow("something after the date") << "VorkanaFC_20260105_vecchio.mdb" << QDate();
}

void TestCopiaGiornaliera::nomeEDataDellaCopia()
{
    QFETCH(QString, nome);
    QFETCH(QDate, data);
    QCOMPARE(DataCopiaGiornaliera(nome), data);
    // The way back from date to name exists only for real dates. Both sides are lowered because
    // the row with different capitals reads as 5 January 2026 too, while the built name has a
    // single spelling.
    if (data.isValid())
        QCOMPARE(NomeCopiaGiornaliera(data).toLower(), nome.toLower());
}

void TestCopiaGiornaliera::purga_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QStringList>("restano");

    // Seen from 7 January 2026, the first two are 13 and 7 days old and go; the third is 6 days
    // old and stays. The copy of the day itself and the one dated in the future stay as well.
    const QStringList mista = {"VorkanaFC_20251225.mdb", "VorkanaFC_20251231.mdb", "VorkanaFC_20260101.mdb",
                               "VorkanaFC_20260107.mdb", "VorkanaFC_20270101.mdb",
                               // not daily copies: left alone whatever their name holds
                               "VorkanaFC.mdb", "Copia di sicurezza.mdb", "VorkanaFC_2026ab01.mdb",
                               "VorkanaFC_20261345.mdb", "Ricette_20200101.mdb", "VorkanaFC_20200101.txt"};

    QTest::newRow("six days old stays") << QStringList{"VorkanaFC_20260101.mdb"} << QDate(2026, 1, 7)
                                        << QStringList{"VorkanaFC_20260101.mdb"};
    // The same file as in the row above, with today one day later: 1 to 8 January makes seven
    // days, the first age that is purged.
    QTest::newRow("seven days old goes") << QStringList{"VorkanaFC_20260101.mdb"} << QDate(2026, 1, 8)
                                         << QStringList{};
    QTest::newRow("dated and undated files")
        << mista << QDate(2026, 1, 7)
        << QStringList{"Copia di sicurezza.mdb", "Ricette_20200101.mdb", "VorkanaFC.mdb",
                       "VorkanaFC_20260101.mdb", "VorkanaFC_20260107.mdb", "VorkanaFC_20261345.mdb",
                       "VorkanaFC_20270101.mdb", "VorkanaFC_2026ab01.mdb", "VorkanaFC_20200101.txt"};
    QTest::newRow("empty folder") << QStringList{} << QDate(2026, 1, 7) << QStringList{};
}

void TestCopiaGiornaliera::purga()
{
    QFETCH(QStringList, file);
    QFETCH(QDate, oggi);
    QFETCH(QStringList, restano);

    AmbienteConfigurazione amb;
    amb.scriviIni({});
    LeggiConfigurazione();
    const QString cartella = amb.archivi + QStringLiteral("BackUp/");
    // The purge is given only a date, so its folder comes from the settings. This makes sure it is
    // the folder the test is about to fill.
    QCOMPARE(G().PercorsoBackup, cartella);
    QDir().mkpath(cartella);
    for (const QString& f : file)
        Crea(cartella + f);

    EliminaVecchiDb(oggi);

    QStringList trovati = QDir(cartella).entryList(QDir::Files, QDir::Name);
    // Both lists are sorted by the same rule, since the order QDir returns need not match
    // QStringList's and only the set of names matters.
    restano.sort();
    trovati.sort();
    QCOMPARE(trovati, restano);
}

// With no backup folder the purge must return quietly and must not create one.
void TestCopiaGiornaliera::purgaSenzaCartella()
{
    AmbienteConfigurazione amb;
    amb.scriviIni({});
    LeggiConfigurazione();
    EliminaVecchiDb(QDate(2026, 1, 7));
    QVERIFY(!QDir(amb.archivi + QStringLiteral("BackUp")).exists());
}

void TestCopiaGiornaliera::copiaDelGiorno()
{
    AmbienteConfigurazione amb;
    // The day before the one passed below, so a copy is due.
    amb.scriviIni({QStringLiteral("[AUTOBACKUP]"), QStringLiteral("AutoBackup=04/01/2026")});
    LeggiConfigurazione();
    const QString cartella = amb.archivi + QStringLiteral("BackUp/");
    const QString copia = cartella + QStringLiteral("VorkanaFC_20260105.mdb");
    QVERIFY(!QDir(cartella).exists());

    BackupAutomatico(QDate(2026, 1, 5));

    // The folder is made, the copy is the archive byte for byte, the day is
    // stored and the settings in memory keep the previous one.
    QVERIFY(QFile::exists(copia));
    QCOMPARE(Impronta(copia), Impronta(amb.archivi + QStringLiteral("VorkanaFC.mdb")));
    QCOMPARE(amb.chiave("AUTOBACKUP", "AutoBackup"), QStringLiteral("05/01/2026"));
    QCOMPARE(G().Impostazioni.AutoBackup, QStringLiteral("04/01/2026"));

    // A stale file of today's name is replaced.
    Crea(copia, "vecchio");
    // The ini already says 05/01/2026 and the copy exists, which together would mean nothing to
    // do. The earlier day in memory is what makes the second call copy again and overwrite the
    // stale file.
    G().Impostazioni.AutoBackup = QStringLiteral("04/01/2026");
    BackupAutomatico(QDate(2026, 1, 5));
    QCOMPARE(Impronta(copia), Impronta(amb.archivi + QStringLiteral("VorkanaFC.mdb")));
}

void TestCopiaGiornaliera::copiaSaltata_data()
{
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<QDate>("oggi");

    QTest::newRow("today's copy exists") << "05/01/2026" << QDate(2026, 1, 5);
    // The stored day differs from today, so the date comparison alone would ask for a copy; the
    // implausible year has to prevent it.
    QTest::newRow("clock never set") << "01/01/2026" << QDate(1995, 8, 24);
}

void TestCopiaGiornaliera::copiaSaltata()
{
    QFETCH(QString, ultima);
    QFETCH(QDate, oggi);

    AmbienteConfigurazione amb;
    amb.scriviIni({QStringLiteral("[AUTOBACKUP]"), QStringLiteral("AutoBackup=") + ultima});
    LeggiConfigurazione();
    // The whole file is kept, so that a skipped copy which rewrote any part of the settings would
    // show.
    const QByteArray prima = amb.contenutoIni();
    // the archive's own copy of the day, made at an earlier start
    const QString cartella = amb.archivi + QStringLiteral("BackUp/");
    const QString copia = cartella + NomeCopiaGiornaliera(oggi);
    // Only the row with a plausible year gets a copy beforehand. The other starts with no folder,
    // so its mere presence afterwards would reveal a copy.
    if (oggi.year() > 2000) {
        QDir().mkpath(cartella);
        Crea(copia, "di stamattina");
    }

    BackupAutomatico(oggi);

    if (oggi.year() > 2000)
        QCOMPARE(QDir(cartella).entryList(QDir::Files), QStringList{NomeCopiaGiornaliera(oggi)});
    else
        QVERIFY(!QDir(cartella).exists());
    QCOMPARE(amb.contenutoIni(), prima);
}

// The day in the settings is the user's: a second archive opened on a day the
// first one was copied still gets its own copy.
void TestCopiaGiornaliera::secondoArchivioStessoGiorno()
{
    AmbienteConfigurazione amb;
    // The same stored day as in the first row of copiaSaltata, but here the file is missing, and
    // that alone must lead to a copy.
    amb.scriviIni({QStringLiteral("[AUTOBACKUP]"), QStringLiteral("AutoBackup=05/01/2026")});
    LeggiConfigurazione();
    const QString copia = amb.archivi + QStringLiteral("BackUp/VorkanaFC_20260105.mdb");
    QVERIFY(!QFile::exists(copia));

    BackupAutomatico(QDate(2026, 1, 5));

    QVERIFY(QFile::exists(copia));
    QCOMPARE(Impronta(copia), Impronta(amb.archivi + QStringLiteral("VorkanaFC.mdb")));
    QCOMPARE(amb.chiave("AUTOBACKUP", "AutoBackup"), QStringLiteral("05/01/2026"));
}

void TestCopiaGiornaliera::copiaImpossibile()
{
    AmbienteConfigurazione amb;
    amb.scriviIni({});
    LeggiConfigurazione();
    // Removed after the settings are read, so that the copy itself is the step that fails.
    QVERIFY(QFile::remove(amb.archivi + QStringLiteral("VorkanaFC.mdb")));

    // Without this flag a BackupAutomatico that returned silently would skip the catch block and
    // its check unnoticed.
    bool fallita = false;
    try {
        BackupAutomatico(QDate(2026, 1, 5));
    } catch (const std::exception& e) {
        fallita = true;
        QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("VorkanaFC.mdb")));
    }
    QVERIFY(fallita);
    // No half copy, and the day is not stored: the next start tries again.
    QVERIFY(!QFile::exists(amb.archivi + QStringLiteral("BackUp/VorkanaFC_20260105.mdb")));
    QCOMPARE(amb.chiave("AUTOBACKUP", "AutoBackup"), QStringLiteral("<assente>"));
}

void TestCopiaGiornaliera::percorsiFoto()
{
    AmbienteConfigurazione amb;
    // The apostrophe is deliberate: it would end a quoted SQL literal early if the folder were
    // pasted into the update's text.
    const QString cartella = amb.immagini + QStringLiteral("l'arte del gusto/");
    amb.avvia({QStringLiteral("PercorsoImmagini=") + cartella});
    // Bound parameters let backslashes, empty text and NULL reach the table as given, and
    // dbFailOnError turns a failed insert into an error instead of a missing row.
    auto foto = [](int ricetta, const QVariant& percorso, const QString& nome) {
        G().DB.Execute(QStringLiteral("INSERT INTO Fotografie (Id_Ricetta, PathFile, NomeFile) VALUES (?, ?, ?)"),
                       QVariantList{ricetta, percorso, nome}, dao::dbFailOnError);
    };
    // Recipe 1 mixes a photo with a folder and one without, recipes 2 and 3 have only an empty and
    // a NULL folder, and recipe 4 has a single old one.
    foto(1, QStringLiteral("C:\\Vorkana\\Foto\\"), QStringLiteral("a.jpg"));
    foto(1, QString(), QStringLiteral("b.jpg"));
    foto(2, QString(), QStringLiteral("c.jpg"));
    foto(3, QVariant(), QStringLiteral("d.jpg"));
    foto(4, QStringLiteral("/vecchia/"), QStringLiteral("e.jpg"));

    AggiornaPercorsiFoto();

    auto percorso = [&](const char* nome) {
        return amb.valore(QStringLiteral("SELECT PathFile FROM Fotografie WHERE NomeFile = '%1'")
                              .arg(QLatin1String(nome)));
    };
    // Every photo row of a recipe with a folder gets the configured one.
    QCOMPARE(percorso("a.jpg").toString(), cartella);
    // This row had no folder of its own; it gets one because a.jpg, of the same recipe, has one.
    QCOMPARE(percorso("b.jpg").toString(), cartella);
    QCOMPARE(percorso("e.jpg").toString(), cartella);
    // A recipe whose photos have no folder keeps them so.
    QCOMPARE(percorso("c.jpg").toString(), QString());
    // NULL must stay NULL; toString() would not tell it from empty text.
    QVERIFY(percorso("d.jpg").isNull());
    // The names are untouched.
    QCOMPARE(amb.valore("SELECT COUNT(*) FROM Fotografie WHERE NomeFile IN ('a.jpg','b.jpg','e.jpg')").toInt(), 3);
}

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included below for its
// meta-object code to be compiled.
QTEST_MAIN(TestCopiaGiornaliera)
#include "tst_copiagiornaliera.moc"
