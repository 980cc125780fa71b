// Zip packages: what is stored and under which names, what a failed write
// leaves, and the checks that keep a hostile package out of the folder.

#include "support/ByteIo.h"
#include "platform/zip/Zip.h"
#include "platform/zip/ZipGrezzo.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using supporto::VoceGrezza;

namespace {

// A missing file and an empty one both give an empty array, so a test that must tell them apart
// has to check that the file exists.
QByteArray Leggi(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when every byte was taken. Truncating lets a test overwrite what an earlier row left
// under the same path.
bool Scrivi(const QString& p, const QByteArray& dati)
{
    QFile f(p);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

// The same seed gives the same bytes on each run, so results can be repeated. Such data hardly
// compresses, which keeps sizes predictable.
QByteArray Casuali(int n, quint32 seme)
{
    QRandomGenerator g(seme);
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(g.bounded(256));
    return b;
}

// Every entry of a folder, hidden ones included.
QStringList Contenuto(const QString& cartella)
{
    // Hidden and system entries are listed so that dot-named work files and broken links count as
    // leftovers too. Sorting by name lets callers compare with a fixed list.
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name);
}

} // namespace

// One temporary folder serves the whole run and is shared by the tests and their data rows. Tests
// therefore give their packages different names and take emptied folders from cartella().
class TestZip : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Deletes the folder with its contents and makes it again, so a name used by several tests,
    // such as "dest", starts empty each time. Calling it twice in one test with the same name
    // discards the first contents.
    QString cartella(const QString& nome)
    {
        const QString p = m_dir.filePath(nome);
        QDir(p).removeRecursively();
        QDir().mkpath(p);
        return p;
    }

private slots:
    void nomiStoratiSempliciELetturaUguale();
    void unNomeRipetutoTieneIlFileDopo();
    void unPacchettoNuovoSostituisceIlVecchioIntero();
    void scritturaFallita_data();
    void scritturaFallita();
    void password_data();
    void password();
    void vociOstili_data();
    void vociOstili();
    void limiti_data();
    void limiti();
    void dimensioneFalsaFermataSuiByteScritti();
    void membriBugiardiFermatiAllaDimensioneDichiarata();
    void unLinkNellaDestinazioneVieneSostituito();
    void estrazioneFallitaLasciaLaCartella();
    void spostamentoFallitoRimetteTutto();
    void pacchettoConIPermessiDiUnFileQualunque_data();
    void pacchettoConIPermessiDiUnFileQualunque();
    void archivioMancanteONonZip();
    void percorsiRelativiSoloSeAmmessi();
};

void TestZip::nomiStoratiSempliciELetturaUguale()
{
    const QString src = cartella("src");
    // Random bytes stay near 204,800 after compression, so the size check further down can only
    // pass if the 50,000 equal bytes of the other file shrink.
    const QByteArray foto = Casuali(200 * 1024, 7);
    QVERIFY(Scrivi(src + "/Crème brûlée.jpg", foto));
    QVERIFY(Scrivi(src + "/vuoto.txt", QByteArray()));
    QVERIFY(Scrivi(src + "/VorkanaIE.mdb", QByteArray(50000, 'x')));
    // A subfolder with a file in it: neither may be listed, which is why three files are expected
    // from a folder of four entries.
    QDir().mkpath(src + "/sotto");
    QVERIFY(Scrivi(src + "/sotto/non_incluso.txt", "x"));

    const QStringList file = archiviozip::FileDellaCartella(src);
    QCOMPARE(file.size(), 3);
    const QString pacchetto = m_dir.filePath("p.zip");
    const archiviozip::Esito e = archiviozip::ScriviPacchetto(pacchetto, file);
    QVERIFY2(e.ok(), qPrintable(QString::number(e.codice)));
    QStringList nomi = archiviozip::NomiVoci(pacchetto);
    // The order of the members is not under test. The sort is case sensitive, so "VorkanaIE.mdb"
    // comes before "vuoto.txt".
    nomi.sort();
    QCOMPARE(nomi, (QStringList{"Crème brûlée.jpg", "VorkanaIE.mdb", "vuoto.txt"}));
    // Compressed: the repetitive file shrinks the package well below its size.
    QVERIFY(QFileInfo(pacchetto).size() < foto.size() + 50000);

    const QString dest = cartella("dest");
    QStringList estratti;
    QVERIFY(archiviozip::EstraiPacchetto(pacchetto, dest, {}, &estratti).ok());
    QCOMPARE(estratti.size(), 3);
    QCOMPARE(Leggi(dest + "/Crème brûlée.jpg"), foto);
    QCOMPARE(Leggi(dest + "/VorkanaIE.mdb"), QByteArray(50000, 'x'));
    // Leggi() would return the same empty array if this file had not been extracted, so its
    // existence is checked instead.
    QVERIFY(QFileInfo(dest + "/vuoto.txt").isFile());
    QCOMPARE(Contenuto(dest).size(), 3);   // no work file left behind
}

void TestZip::unNomeRipetutoTieneIlFileDopo()
{
    const QString a = cartella("a"), b = cartella("b");
    QVERIFY(Scrivi(a + "/foto.jpg", "prima"));
    QVERIFY(Scrivi(b + "/foto.jpg", "dopo"));
    const QString pacchetto = m_dir.filePath("doppio.zip");
    // The two paths differ only in their folder, and members are stored under the bare file name,
    // so both want "foto.jpg". The later one in the list must win, and the package must hold one
    // member, not two.
    QVERIFY(archiviozip::ScriviPacchetto(pacchetto, {a + "/foto.jpg", b + "/foto.jpg"}).ok());
    QCOMPARE(archiviozip::NomiVoci(pacchetto), QStringList{"foto.jpg"});
    const QString dest = cartella("dest");
    QVERIFY(archiviozip::EstraiPacchetto(pacchetto, dest).ok());
    QCOMPARE(Leggi(dest + "/foto.jpg"), QByteArray("dopo"));
}

void TestZip::unPacchettoNuovoSostituisceIlVecchioIntero()
{
    const QString src = cartella("src");
    QVERIFY(Scrivi(src + "/x", "1"));
    QVERIFY(Scrivi(src + "/y", "2"));
    const QString pacchetto = m_dir.filePath("sostituito.zip");
    QVERIFY(archiviozip::ScriviPacchetto(pacchetto, {src + "/x", src + "/y"}).ok());
    QVERIFY(Scrivi(src + "/z", "3"));
    // The second call lists only z. If it added to the existing package, x and y would still be
    // among the names.
    QVERIFY(archiviozip::ScriviPacchetto(pacchetto, {src + "/z"}).ok());
    QCOMPARE(archiviozip::NomiVoci(pacchetto), QStringList{"z"});
    // Nothing of the work is left beside the package.
    QCOMPARE(QDir(m_dir.path()).entryList({".sostituito*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestZip::scritturaFallita_data()
{
    // The case number picks the branch of the switch in scritturaFallita(), so rows and branches
    // must be changed together.
    QTest::addColumn<int>("caso");
    QTest::addColumn<int>("atteso");
    QTest::newRow("nessun file") << 0 << int(archiviozip::NienteDaScrivere);
    QTest::newRow("file mancante") << 1 << int(archiviozip::FileNonLeggibile);
    QTest::newRow("una cartella come file") << 2 << int(archiviozip::FileNonLeggibile);
    QTest::newRow("cartella del pacchetto inesistente") << 3 << int(archiviozip::ArchivioNonScrivibile);
    QTest::newRow("il pacchetto è una cartella") << 4 << int(archiviozip::ArchivioNonScrivibile);
}

void TestZip::scritturaFallita()
{
    QFETCH(int, caso);
    QFETCH(int, atteso);
    const QString src = cartella("src");
    QVERIFY(Scrivi(src + "/buono", "dati"));
    // Cases 0 to 2 write to this same path, so they show that a failed write keeps the package
    // already there. Cases 3 and 4 aim at another path.
    QString pacchetto = m_dir.filePath("vecchio.zip");
    QVERIFY(archiviozip::ScriviPacchetto(pacchetto, {src + "/buono"}).ok());
    const QByteArray vecchio = Leggi(pacchetto);

    // The readable file stays first in cases 1 and 2, so the write has something good to pack
    // before it meets the bad entry and must still fail as a whole.
    QStringList file{src + "/buono"};
    switch (caso) {
    case 0: file.clear(); break;
    case 1: file << src + "/manca"; break;
    case 2: file << src; break;
    case 3: pacchetto = m_dir.filePath("non/esiste/p.zip"); break;
    // cartella() creates a real folder called "cartella.zip", so the package path is taken by
    // something that is not a file.
    case 4: pacchetto = cartella("cartella.zip"); break;
    }
    const archiviozip::Esito e = archiviozip::ScriviPacchetto(pacchetto, file);
    QCOMPARE(e.codice, atteso);
    // The older package is untouched.
    QCOMPARE(Leggi(m_dir.filePath("vecchio.zip")), vecchio);
}

void TestZip::password_data()
{
    QTest::addColumn<QString>("scrittura");
    QTest::addColumn<QString>("lettura");
    QTest::addColumn<int>("atteso");
    QTest::newRow("giusta") << "segreta" << "segreta" << int(archiviozip::Ok);
    QTest::newRow("assente") << "segreta" << "" << int(archiviozip::PasswordMancante);
    QTest::newRow("sbagliata") << "segreta" << "altra" << int(archiviozip::PasswordErrata);
    // An empty writing password leaves the package in clear, and a password given when reading it
    // does no harm.
    QTest::newRow("pacchetto in chiaro, password data") << "" << "segreta" << int(archiviozip::Ok);
}

void TestZip::password()
{
    QFETCH(QString, scrittura);
    QFETCH(QString, lettura);
    QFETCH(int, atteso);
    const QString src = cartella("src");
    // Random content makes the encryption check meaningful: 64 such bytes would not turn up in the
    // package by chance, and compression would hardly change them.
    const QByteArray dati = Casuali(5000, 3);
    QVERIFY(Scrivi(src + "/ricette.mdb", dati));
    const QString pacchetto = m_dir.filePath("pw.zip");
    archiviozip::OpzioniScrittura os;
    os.password = scrittura;
    QVERIFY(archiviozip::ScriviPacchetto(pacchetto, {src + "/ricette.mdb"}, os).ok());
    if (!scrittura.isEmpty())   // the member really is encrypted
        QVERIFY(!Leggi(pacchetto).contains(dati.left(64)));

    const QString dest = cartella("dest");
    archiviozip::OpzioniEstrazione oe;
    oe.password = lettura;
    // The wrong and the missing password have codes of their own, and in both cases the folder
    // must stay empty, with no partly decrypted file in it.
    QCOMPARE(archiviozip::EstraiPacchetto(pacchetto, dest, oe).codice, atteso);
    if (atteso == archiviozip::Ok)
        QCOMPARE(Leggi(dest + "/ricette.mdb"), dati);
    else
        QCOMPARE(Contenuto(dest), QStringList());
}

void TestZip::vociOstili_data()
{
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<quint32>("modo");
    QTest::addColumn<bool>("doppio");
    QTest::newRow("risale") << QByteArray("../fuori.txt") << quint32(0100644) << false;
    QTest::newRow("assoluto") << QByteArray("/tmp/fuori.txt") << quint32(0100644) << false;
    QTest::newRow("sottocartella") << QByteArray("sotto/file.txt") << quint32(0100644) << false;
    // On unix a backslash is an ordinary character in a file name, but on Windows it separates
    // folders, so it is refused here as well.
    QTest::newRow("barra rovescia") << QByteArray("..\\fuori.txt") << quint32(0100644) << false;
    QTest::newRow("unità") << QByteArray("C:fuori.txt") << quint32(0100644) << false;
    QTest::newRow("due punti") << QByteArray("..") << quint32(0100644) << false;
    // The mode says folder and the name ends in a slash. With the default options even a plain
    // folder entry is refused; percorsiRelativiSoloSeAmmessi() has one accepted.
    QTest::newRow("cartella") << QByteArray("cartella/") << quint32(0040755) << false;
    // The name is harmless and only the mode makes it a symbolic link, so the check has to look at
    // the external attributes too.
    QTest::newRow("link") << QByteArray("foto.jpg") << quint32(0120777) << false;
    QTest::newRow("nome ripetuto") << QByteArray("foto.jpg") << quint32(0100644) << true;
    QTest::newRow("carattere di controllo") << QByteArray("a\x01.jpg") << quint32(0100644) << false;
    // No disk takes a name of more than 255 bytes: refused before anything
    // is written, counted in bytes, not characters.
    QTest::newRow("nome di 300 byte") << QByteArray(296, 'a') + ".jpg" << quint32(0100644) << false;
    // Each è takes two bytes in UTF-8: 130 of them and ".jpg" make 264 bytes, over the limit,
    // though only 134 characters.
    QTest::newRow("nome di 130 lettere accentate") << QString(130, QChar(0xE8)).toUtf8() + ".jpg" << quint32(0100644) << false;
}

void TestZip::vociOstili()
{
    QFETCH(QByteArray, nome);
    QFETCH(quint32, modo);
    QFETCH(bool, doppio);
    // The sound member comes first, so an extraction that wrote as it went along would leave
    // "buono.txt" behind. In the link row the content of the second member is the target of the
    // link.
    QList<VoceGrezza> voci{{"buono.txt", "buono"}, {nome, "/etc/passwd", modo}};
    if (doppio)
        voci.append({nome, "seconda"});
    const QString pacchetto = m_dir.filePath("ostile.zip");
    QVERIFY(supporto::ScriviZipGrezzo(pacchetto, voci));
    // The destination sits one level down in a folder of its own, so a member called
    // "../fuori.txt" that got out would land in `base`, where the last check would see it.
    const QString base = cartella("ostile");
    const QString dest = base + "/dest";
    QDir().mkpath(dest);

    // The zip library itself refuses some of these directories as
    // inconsistent; either way the package is refused before anything.
    const QList<int> rifiuti{archiviozip::VoceNonAmmessa, archiviozip::ArchivioNonValido};
    QVERIFY(rifiuti.contains(archiviozip::ControllaPacchetto(pacchetto).codice));
    const archiviozip::Esito e = archiviozip::EstraiPacchetto(pacchetto, dest);
    QVERIFY2(rifiuti.contains(e.codice), qPrintable(QString::number(e.codice)));
    // The detail is compared only for this code, because a refusal of the whole archive need not
    // name a member.
    if (e.codice == archiviozip::VoceNonAmmessa)
        QCOMPARE(e.dettaglio, QString::fromUtf8(nome));
    // Nothing written, not even the sound member, nor beside the folder.
    QCOMPARE(Contenuto(dest), QStringList());
    QCOMPARE(Contenuto(base), QStringList{"dest"});
}

// Each failing row breaks one limit alone: 4 members of 10 bytes only the count, one of 1001 bytes
// only the member size, two of 800 only the total, with 1600. The passing row stands exactly on
// two limits, 3 members and 3 x 500 = 1500 bytes, so reaching a limit is allowed.
void TestZip::limiti_data()
{
    QTest::addColumn<int>("voci");
    QTest::addColumn<int>("byteVoce");
    QTest::addColumn<int>("atteso");
    // limits below: 3 members, 1000 bytes each, 1500 in all
    QTest::newRow("entro i limiti") << 3 << 500 << int(archiviozip::Ok);
    QTest::newRow("troppe voci") << 4 << 10 << int(archiviozip::TroppeVoci);
    QTest::newRow("una voce troppo grande") << 1 << 1001 << int(archiviozip::VoceTroppoGrande);
    QTest::newRow("totale troppo grande") << 2 << 800 << int(archiviozip::TotaleTroppoGrande);
}

void TestZip::limiti()
{
    QFETCH(int, voci);
    QFETCH(int, byteVoce);
    QFETCH(int, atteso);
    const QString src = cartella("src");
    QStringList file;
    for (int i = 0; i < voci; ++i) {
        file << src + QStringLiteral("/f%1").arg(i);
        QVERIFY(Scrivi(file.last(), Casuali(byteVoce, quint32(i))));
    }
    const QString pacchetto = m_dir.filePath("limiti.zip");
    QVERIFY(archiviozip::ScriviPacchetto(pacchetto, file).ok());
    archiviozip::OpzioniEstrazione o;
    // In order: the number of members, the bytes of one member, the bytes of all together.
    o.limiti = {3, 1000, 1500};
    const QString dest = cartella("dest");
    QCOMPARE(archiviozip::EstraiPacchetto(pacchetto, dest, o).codice, atteso);
    // Either all the members arrive or none does: for two files of 800 bytes the first alone would
    // fit in the total, yet it must not be left there.
    QCOMPARE(Contenuto(dest).size(), atteso == archiviozip::Ok ? voci : 0);
    // The defaults of a package take all of it.
    QVERIFY(archiviozip::ControllaPacchetto(pacchetto).ok());
}

void TestZip::dimensioneFalsaFermataSuiByteScritti()
{
    // 2 MB of zeros compress to a few KB; the directory says 100 bytes.
    VoceGrezza bomba{"bomba.bin", QByteArray(2 * 1024 * 1024, '\0')};
    bomba.comprimi = true;
    // The declared 100 bytes pass the 64 KB limits set below while the real 2 MB do not, so a
    // check of the directory alone would let the member through.
    bomba.dimensioneDichiarata = 100;
    const QString pacchetto = m_dir.filePath("bomba.zip");
    QVERIFY(supporto::ScriviZipGrezzo(pacchetto, {bomba}));
    archiviozip::OpzioniEstrazione o;
    o.limiti = {10, 64 * 1024, 64 * 1024};
    const QString dest = cartella("dest");
    const archiviozip::Esito e = archiviozip::EstraiPacchetto(pacchetto, dest, o);
    // Only failure is required, not a given code; what counts is that no part of the file remains.
    QVERIFY(!e.ok());
    QCOMPARE(Contenuto(dest), QStringList());
}

void TestZip::membriBugiardiFermatiAllaDimensioneDichiarata()
{
    // Nine members each declaring 1,000 bytes and inflating to 250 MB:
    // within the package limits by their word, refused at their 1,001st
    // byte, before gigabytes are written.
    const QByteArray zeri(250 * 1024 * 1024, '\0');
    // The 250 MB are compressed and summed once and the result is copied into the nine members.
    // The checksum is the true one for the inflated data, so it is the length that gives the
    // members away.
    VoceGrezza modello;
    modello.giaCompressi = supporto::Deflate(zeri);
    modello.crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(zeri.constData()), uInt(zeri.size())));
    modello.dimensioneDichiarata = 1000;
    QList<VoceGrezza> voci;
    for (int i = 1; i <= 9; ++i) {
        VoceGrezza v = modello;
        // Distinct names keep the package from being refused for a repeated one. They also let the
        // detail show that the extraction stopped at the first member.
        v.nome = QStringLiteral("f%1.jpg").arg(i).toUtf8();
        voci << v;
    }
    const QString pacchetto = m_dir.filePath("bugiardi.zip");
    QVERIFY(supporto::ScriviZipGrezzo(pacchetto, voci));
    const QString dest = cartella("dest");
    // Refused at the first member's 1,001st byte: next to nothing written,
    // where the nine inflated would write 2 GB.
    const qint64 scrittiPrima = supporto::ByteScritti();
    // No options are passed, so the default limits apply; the nine members declare 9,000 bytes in
    // all.
    const archiviozip::Esito e = archiviozip::EstraiPacchetto(pacchetto, dest);
    // The difference of two readings leaves out what was written before the extraction, the
    // package itself included. The bound of 1 MB leaves room for small writes that have nothing to
    // do with the members.
    const qint64 scritti = supporto::ByteScritti() - scrittiPrima;
    QCOMPARE(e.codice, int(archiviozip::VoceDanneggiata));
    QCOMPARE(e.dettaglio, QStringLiteral("f1.jpg"));
    QVERIFY2(scritti >= 0 && scritti < (qint64(1) << 20), qPrintable(QString::number(scritti)));
    QCOMPARE(Contenuto(dest), QStringList());
}

void TestZip::unLinkNellaDestinazioneVieneSostituito()
{
    const QString fuori = m_dir.filePath("bersaglio.txt");
    QVERIFY(Scrivi(fuori, "intatto"));
    const QString dest = cartella("dest");
    // Opening "foto.jpg" for writing would follow the link and change the file outside the folder.
    // The extraction must put a new file in place of the link itself, so the target keeps its
    // text.
    QVERIFY(QFile::link(fuori, dest + "/foto.jpg"));
    // An ordinary file already there is replaced in the same way, so both kinds of old entry are
    // covered in one extraction.
    QVERIFY(Scrivi(dest + "/vecchia.jpg", "vecchia"));
    const QString pacchetto = m_dir.filePath("link.zip");
    QVERIFY(supporto::ScriviZipGrezzo(pacchetto, {{"foto.jpg", "nuova"}, {"vecchia.jpg", "sostituita"}}));
    QVERIFY(archiviozip::EstraiPacchetto(pacchetto, dest).ok());
    QCOMPARE(Leggi(fuori), QByteArray("intatto"));
    QVERIFY(!QFileInfo(dest + "/foto.jpg").isSymLink());
    QCOMPARE(Leggi(dest + "/foto.jpg"), QByteArray("nuova"));
    QCOMPARE(Leggi(dest + "/vecchia.jpg"), QByteArray("sostituita"));
}

void TestZip::estrazioneFallitaLasciaLaCartella()
{
    // The second member's data does not match its checksum.
    QByteArray zipBytes = supporto::ZipGrezzo({{"a.txt", "nuovo a"}, {"b.txt", "contenuto di b"}});
    const int pos = zipBytes.indexOf("contenuto di b");
    QVERIFY(pos > 0);
    // The members are stored uncompressed, so the text is found as it is, here at 42 + 30 + 5 =
    // 77. Changing one byte keeps every size and offset right, and only the checksum no longer
    // matches.
    zipBytes[pos] = 'X';
    const QString pacchetto = m_dir.filePath("rotto.zip");
    QVERIFY(Scrivi(pacchetto, zipBytes));
    const QString dest = cartella("dest");
    QVERIFY(Scrivi(dest + "/a.txt", "vecchio a"));
    const archiviozip::Esito e = archiviozip::EstraiPacchetto(pacchetto, dest);
    QCOMPARE(e.codice, int(archiviozip::VoceDanneggiata));
    QCOMPARE(e.dettaglio, QStringLiteral("b.txt"));
    // "a.txt" is sound and comes before the bad member, yet the old file must still be there:
    // nothing in the folder may be replaced until all the members have been verified.
    QCOMPARE(Leggi(dest + "/a.txt"), QByteArray("vecchio a"));
    QCOMPARE(Contenuto(dest), QStringList{"a.txt"});
}

void TestZip::spostamentoFallitoRimetteTutto()
{
    // The last member's name is a folder of the destination: the move onto
    // it fails after the earlier members were moved in.
    const QString pacchetto = m_dir.filePath("spostamento.zip");
    // Three different things have to be undone: "a.txt" replaces a file, "b.txt" is new, and
    // "sotto/c.txt" needs a folder made for it. "z.txt" comes last so that these moves are done
    // before the failure.
    QVERIFY(supporto::ScriviZipGrezzo(pacchetto, {{"a.txt", "nuovo a"}, {"b.txt", "nuovo b"},
                                                  {"sotto/c.txt", "nuovo c"}, {"z.txt", "nuovo z"}}));
    archiviozip::OpzioniEstrazione o;
    // Needed for "sotto/c.txt", which the default options refuse before any move is tried.
    o.soloNomiSemplici = false;
    const QString dest = cartella("dest");
    QVERIFY(Scrivi(dest + "/a.txt", "vecchio a"));
    QVERIFY(QDir().mkpath(dest + "/z.txt"));
    // A file inside keeps the folder "z.txt" from being empty, and its survival shows that the
    // folder was not cleared to make room.
    QVERIFY(Scrivi(dest + "/z.txt/dentro", "dentro"));
    const archiviozip::Esito e = archiviozip::EstraiPacchetto(pacchetto, dest, o);
    QCOMPARE(e.codice, int(archiviozip::DestinazioneNonScrivibile));
    QCOMPARE(e.dettaglio, QStringLiteral("z.txt"));
    // The folder as it was: the replaced file back, the new ones and the
    // folder made for them gone, nothing left under a name of the work.
    QCOMPARE(Contenuto(dest), (QStringList{"a.txt", "z.txt"}));
    QCOMPARE(Leggi(dest + "/a.txt"), QByteArray("vecchio a"));
    QCOMPARE(Contenuto(dest + "/z.txt"), QStringList{"dentro"});
}

// The expected mode is 0666 without the bits of the mask, as for any newly created file: 0666
// without 022 gives 0644, and without 077 gives 0600. A package built through a private temporary
// file must not keep narrower permissions.
void TestZip::pacchettoConIPermessiDiUnFileQualunque_data()
{
    QTest::addColumn<int>("maschera");
    QTest::addColumn<int>("modo");
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("002") << 002 << 0664;
    QTest::newRow("077") << 077 << 0600;
}

void TestZip::pacchettoConIPermessiDiUnFileQualunque()
{
    QFETCH(int, maschera);
    QFETCH(int, modo);
    const QString src = cartella("src");
    QVERIFY(Scrivi(src + "/x", "1"));
    const QString pacchetto = m_dir.filePath("permessi.zip");
    // The previous row left a package here with its own mode; removing it makes the mode come from
    // a new file.
    QFile::remove(pacchetto);
    // The mask belongs to the whole process. It is put back right after the call and before the
    // next check, since a failing QVERIFY returns at once and would leave it changed for the later
    // tests.
    const mode_t prima = ::umask(mode_t(maschera));
    const archiviozip::Esito e = archiviozip::ScriviPacchetto(pacchetto, {src + "/x"});
    ::umask(prima);
    QVERIFY(e.ok());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(pacchetto).constData(), &st), 0);
    // The mask 0777 drops the file type bits, leaving only the permissions to compare.
    QCOMPARE(int(st.st_mode & 0777), modo);
}

void TestZip::archivioMancanteONonZip()
{
    const QString dest = cartella("dest");
    QCOMPARE(archiviozip::EstraiPacchetto(m_dir.filePath("manca.zip"), dest).codice, int(archiviozip::ArchivioNonTrovato));
    const QString testo = m_dir.filePath("testo.zip");
    QVERIFY(Scrivi(testo, "questo non è uno zip"));
    QCOMPARE(archiviozip::EstraiPacchetto(testo, dest).codice, int(archiviozip::ArchivioNonValido));
    // Both arguments are bad here, a text file and a missing folder. The expected code is that of
    // the folder, so the destination has to be checked before the content of the archive.
    QCOMPARE(archiviozip::EstraiPacchetto(testo, m_dir.filePath("non-esiste")).codice,
             int(archiviozip::DestinazioneNonScrivibile));
}

void TestZip::percorsiRelativiSoloSeAmmessi()
{
    const QString pacchetto = m_dir.filePath("rel.zip");
    // The folder entry has the mode of a folder and no data. With simple names no longer required,
    // it and the member inside it are both accepted.
    QVERIFY(supporto::ScriviZipGrezzo(pacchetto, {{"Immagini/", "", 0040755}, {"Immagini/a.jpg", "A"}, {"db.mdb", "D"}}));
    archiviozip::OpzioniEstrazione o;
    o.soloNomiSemplici = false;
    const QString dest = cartella("dest");
    QVERIFY(archiviozip::EstraiPacchetto(pacchetto, dest, o).ok());
    QCOMPARE(Leggi(dest + "/Immagini/a.jpg"), QByteArray("A"));
    QCOMPARE(Leggi(dest + "/db.mdb"), QByteArray("D"));

    // A folder part that is a link is never followed.
    const QString dest2 = cartella("dest2");
    const QString altrove = cartella("altrove");
    // "Immagini" already exists in the destination as a link to another folder. Following it would
    // put "a.jpg" outside the destination, so the extraction must fail and the other folder stay
    // empty.
    QVERIFY(QFile::link(altrove, dest2 + "/Immagini"));
    QVERIFY(!archiviozip::EstraiPacchetto(pacchetto, dest2, o).ok());
    QCOMPARE(Contenuto(altrove), QStringList());

    // Allowing folders does not allow every path. "a/../../x" goes down one level and up two, so
    // it ends outside even though it does not begin with dots. In the last name one part has 256
    // bytes, one more than a disk takes.
    for (const QByteArray& cattivo : {QByteArray("../x"), QByteArray("a/../../x"), QByteArray("/x"),
                                      "Immagini/" + QByteArray(256, 'a')}) {
        // Each round overwrites "rel.zip" with a package of a single member, so the refusal can
        // only be due to that name.
        QVERIFY(supporto::ScriviZipGrezzo(pacchetto, {{cattivo, "x"}}));
        QCOMPARE(archiviozip::EstraiPacchetto(pacchetto, cartella("dest3"), o).codice, int(archiviozip::VoceNonAmmessa));
    }
}

// The guiless main creates no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestZip)
#include "tst_zip.moc"
