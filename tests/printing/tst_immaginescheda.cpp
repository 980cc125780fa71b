// The picture of a recipe card is written into the archive's work folder
// (the program folder may be read-only), and the card templates read it there.

#include "AmbienteStampe.h"
#include "platform/report/ReportDocument.h"
#include "printing/ControlloReport.h"
#include "printing/ImmagineScheda.h"
#include "printing/StampaReport.h"
#include "support/GuardiaPipe.h"

#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

namespace {

// The format written follows the extension of nome, so one helper serves PNG and JPEG alike. A
// failed save ends the run through qFatal, since QVERIFY contains a plain return and cannot stand
// in a function that returns a value.
QString foto(AmbienteStampe& a, const QString& nome, QSize dimensione, QColor colore)
{
    QImage img(dimensione, QImage::Format_RGB32);
    img.fill(colore);
    const QString percorso = a.percorso(nome);
    if (!img.save(percorso))
        qFatal("cannot write %s", qPrintable(percorso));
    return percorso;
}

// Sorted by name, so lists taken before and after a call can be compared directly. Only names are
// listed: a file rewritten in place would not show.
QStringList fileDelProgramma(const AmbienteStampe& a)
{
    return QDir(a.programma).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Each test builds its own AmbienteStampe. A slot ending in _data feeds its rows to the slot of
// the same name, which runs once for each row.
class TestImmagineScheda : public QObject {
    Q_OBJECT
private slots:
    // Test mode moves the writable locations of QStandardPaths away from the user's real ones;
    // workFolderWithoutArchiveFolder relies on this when it falls back to AppDataLocation.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void photoGoesToTheArchiveWorkFolder();
    void photoOfTheCardSizeKeepsItsPixels();
    void largeJpegPhoto();
    void noPhotoGivesTheBlankPicture_data();
    void noPhotoGivesTheBlankPicture();
    void missingBlankPicture();
    void unreadablePhoto();
    void photoThatIsNoPlainFile_data();
    void photoThatIsNoPlainFile();
    void cardTemplateReadsTheWorkFolder();
    void workFolderWithoutArchiveFolder();
};

void TestImmagineScheda::photoGoesToTheArchiveWorkFolder()
{
    AmbienteStampe a;
    const QStringList prima = fileDelProgramma(a);
    PreparaImmagineScheda(foto(a, "piatto.png", QSize(800, 600), Qt::red));

    QVERIFY(a.boxes.isEmpty());
    QCOMPARE(PercorsoImmagineScheda(), a.archivi + "TEMP/Ricetta.bmp");
    QImage scheda(PercorsoImmagineScheda(), "BMP");
    QCOMPARE(scheda.size(), QSize(236, 188));
    // The centre of the 236 x 188 card. The photo is 4:3 and the card slightly narrower in
    // proportion, so the corners are left unchecked.
    QCOMPARE(scheda.pixelColor(118, 94), QColor(Qt::red));
    QCOMPARE(fileDelProgramma(a), prima);            // nothing written beside the program
}

void TestImmagineScheda::photoOfTheCardSizeKeepsItsPixels()
{
    AmbienteStampe a;
    QImage img(236, 188, QImage::Format_RGB32);
    // Neighbouring pixels differ everywhere, with sharp jumps: red is 252 at x = 36 and 3 at x =
    // 37 (259 % 256). Any resampling or shift would alter some of them.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    const QString percorso = a.percorso("giusta.png");
    QVERIFY(img.save(percorso));
    PreparaImmagineScheda(percorso);
    // QImage equality also compares the pixel format, so the loaded picture is first brought to
    // the format of img.
    QCOMPARE(QImage(PercorsoImmagineScheda()).convertToFormat(QImage::Format_RGB32), img);
}

void TestImmagineScheda::largeJpegPhoto()
{
    // a camera's photo, decoded at the card's size: left half green, right blue
    AmbienteStampe a;
    QImage img(3200, 2400, QImage::Format_RGB32);
    img.fill(QColor(0, 160, 0));
    for (int y = 0; y < img.height(); ++y)
        for (int x = img.width() / 2; x < img.width(); ++x)
            img.setPixelColor(x, y, QColor(0, 0, 200));
    const QString percorso = a.percorso("fotocamera.jpg");
    QVERIFY(img.save(percorso, "JPG", 90));
    PreparaImmagineScheda(percorso);
    QVERIFY(a.boxes.isEmpty());
    const QImage scheda(PercorsoImmagineScheda(), "BMP");
    QCOMPARE(scheda.size(), QSize(236, 188));
    // JPEG is lossy and scaling blends pixels, so each channel may be off by up to 19.
    auto vicino = [](QColor c, QColor d) {
        return qAbs(c.red() - d.red()) < 20 && qAbs(c.green() - d.green()) < 20 && qAbs(c.blue() - d.blue()) < 20;
    };
    // The seam at x = 1600 of 3200 falls at 118 of 236; the samples at 40 and 196 both lie 78
    // pixels from it, clear of the blended edge.
    QVERIFY(vicino(scheda.pixelColor(40, 94), QColor(0, 160, 0)));
    QVERIFY(vicino(scheda.pixelColor(196, 94), QColor(0, 0, 200)));
}

void TestImmagineScheda::noPhotoGivesTheBlankPicture_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::newRow("no photo row") << QString();
    QTest::newRow("photo file gone") << "/nonexistent/foto/piatto.jpg";
}

void TestImmagineScheda::noPhotoGivesTheBlankPicture()
{
    QFETCH(QString, percorso);
    AmbienteStampe a;
    // Leaves a blue card in the work folder, so a second call that wrote nothing would fail the
    // white check below.
    PreparaImmagineScheda(foto(a, "vecchia.png", QSize(50, 50), Qt::blue));   // the previous card's
    PreparaImmagineScheda(percorso);
    QVERIFY(a.boxes.isEmpty());
    const QImage scheda(PercorsoImmagineScheda());
    QCOMPARE(scheda.size(), QSize(236, 188));
    QCOMPARE(scheda.pixelColor(10, 10), QColor(Qt::white));
    // The next card goes to this same path, so the blank must not be left read-only, as a copy
    // keeping its source's permissions could be.
    QVERIFY(QFileInfo(PercorsoImmagineScheda()).isWritable());
}

void TestImmagineScheda::missingBlankPicture()
{
    AmbienteStampe a;
    PreparaImmagineScheda(foto(a, "vecchia.png", QSize(50, 50), Qt::blue));
    QVERIFY(QFile::remove(a.programma + "RicBianca.bmp"));
    PreparaImmagineScheda(QString());
    // The program's own file missing is no cook's business: no box, and
    // never the previous card's picture: a white one of the card's size
    const QImage scheda(PercorsoImmagineScheda());
    QCOMPARE(scheda.size(), DimensioneImmagineScheda());
    QCOMPARE(scheda.pixelColor(5, 5), QColor(Qt::white));
}

void TestImmagineScheda::unreadablePhoto()
{
    AmbienteStampe a;
    PreparaImmagineScheda(foto(a, "vecchia.png", QSize(50, 50), Qt::blue));
    QFile rotta(a.percorso("rotta.jpg"));
    QVERIFY(rotta.open(QIODevice::WriteOnly));
    rotta.write("not a picture");
    // Closing flushes the text to disk before the file is read as a photo. Unlike a missing photo,
    // which raises no box, this one exists but cannot be decoded.
    rotta.close();
    PreparaImmagineScheda(rotta.fileName());
    // said as the recipe window says it, naming the file
    QCOMPARE(a.boxes.size(), 1);
    QCOMPARE(a.boxes[0].stile, 48);
    QCOMPARE(a.boxes[0].testo, TestoMessaggio(983) + "\n" + QDir::toNativeSeparators(rotta.fileName()));
    // the blank picture, not the previous card's
    const QImage scheda(PercorsoImmagineScheda());
    QCOMPARE(scheda.size(), QSize(236, 188));
    QCOMPARE(scheda.pixelColor(5, 5), QColor(Qt::white));
}

// The photo is read from the images folder, which may be anyone's: what
// stands in the photo's place and is no plain file (a pipe, a device) is
// never waited on nor read; it is no picture.
void TestImmagineScheda::photoThatIsNoPlainFile_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("device") << "device";
}

void TestImmagineScheda::photoThatIsNoPlainFile()
{
    QFETCH(QString, caso);
    AmbienteStampe a;
    // Reading this device never reaches an end, so a plain read to the end of file would not
    // return.
    QString origine = "/dev/zero";
    if (caso == "pipe") {
        origine = a.percorso("piatto.jpg");
        // Nothing writes to this pipe, so an ordinary blocking open for reading would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(origine).constData(), 0600), 0);
    }
    const QString destinazione = a.percorso("scheda.bmp");
    supporto::GuardiaPipe guardia(caso == "pipe" ? origine : QString());
    bool rifiutata = false;
    try {
        // Called directly rather than through PreparaImmagineScheda, so the refusal is seen as a
        // DaoError and the destination can be chosen by the test.
        RidimensionaImmagine(origine, destinazione);
    } catch (const dao::DaoError&) {
        rifiutata = true;
    }
    // The guard is stopped before it is asked whether it had to step in.
    guardia.ferma();
    QVERIFY2(!guardia.scattata(), "the picture waited on the pipe");
    QVERIFY(rifiutata);
    // The refusal must come before any output: not even an empty destination file may remain.
    QVERIFY(!QFileInfo::exists(destinazione));
}

void TestImmagineScheda::cardTemplateReadsTheWorkFolder()
{
    AmbienteStampe a;
    QFile modello(a.programma + "Scheda.rpt");
    QVERIFY(modello.open(QIODevice::WriteOnly));
    modello.write(R"json({"mestolixReport": 1, "page": {"margins": [10, 10, 10, 10]},
      "reportHeader": {"height": 80, "items": [
        {"type": "image", "x": 0, "y": 0, "w": 59, "h": 47, "file": "${WORK}/Ricetta.bmp"}]}})json");
    modello.close();
    // The picture must be in the work folder before StampaReport runs, because the template loads
    // it from there.
    PreparaImmagineScheda(foto(a, "piatto.png", QSize(640, 480), QColor(200, 100, 0)));

    ControlloReport& c = ControlloReport::Istanza();
    c.setDestination(ControlloReport::File);
    c.FileDestinazione = a.percorso("scheda.pdf");
    StampaReport(a.programma + "Scheda.rpt", "Scheda Ricetta", QString());
    QVERIFY(a.boxes.isEmpty());
    QVERIFY(c.UltimoDocumento);
    const QImage pagina = c.UltimoDocumento->renderPage(0, 1.0);
    // At one pixel a millimetre the image starts at the 10 mm margins and covers x 10 to 69 and y
    // 10 to 57, so (40, 33) is about its middle.
    QCOMPARE(pagina.pixelColor(40, 33), QColor(200, 100, 0));
}

void TestImmagineScheda::workFolderWithoutArchiveFolder()
{
    AmbienteStampe a;
    // With no archive path set, the work folder has to come from the user's application data,
    // never from the program folder.
    G().Impostazioni.PercorsoArchivi.clear();
    const QString cartella = CartellaLavoroStampe();
    QVERIFY(cartella.endsWith("/TEMP/"));
    QVERIFY(cartella.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    // Nothing here creates the folder, so asking for its path must be enough to make it exist.
    QVERIFY(QFileInfo(cartella).isDir());
    QVERIFY(!cartella.startsWith(a.programma));
}

QTEST_MAIN(TestImmagineScheda)
#include "tst_immaginescheda.moc"
