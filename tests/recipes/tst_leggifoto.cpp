// A recipe's photo is decoded at the size it is shown: a camera's picture
// comes back no larger than the panel, its proportions and its orientation
// kept, its content in place; with no size it comes back whole; a small
// picture is never enlarged; a file that is no picture gives a null image.
#include "recipes/Ricette.h"
#include "support/GuardiaPipe.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A picture whose left half is red and right half blue, saved as JPEG;
// `giro` true records in it, as a camera held upright does, that it is to be
// turned a quarter clockwise to be seen (the pixels stay as taken).
QString Foto(const QTemporaryDir& dir, const QString& nome, const QSize& misura, bool giro = false)
{
    QImage img(misura, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < misura.height(); ++y) {
        auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < misura.width() / 2; ++x)
            riga[x] = qRgb(255, 0, 0);
    }
    const QString percorso = dir.filePath(nome);
    QImageWriter w(percorso, "jpg");
    w.setQuality(90);
    if (!w.write(img))
        qWarning("%s", qPrintable(w.errorString()));
    if (giro) {
        // An Exif segment right after the start marker: one IFD entry,
        // Orientation (0x0112) = 6, big-endian.
        static const char exif[] = "\xFF\xE1\x00\x22" "Exif\x00\x00"
                                   "MM\x00\x2A\x00\x00\x00\x08"
                                   "\x00\x01"
                                   "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                                   "\x00\x00\x00\x00";
        QFile f(percorso);
        if (!f.open(QIODevice::ReadWrite))
            return percorso;
        QByteArray dati = f.readAll();
        dati.insert(2, QByteArray(exif, sizeof exif - 1));
        f.seek(0);
        f.write(dati);
    }
    return percorso;
}

bool Rosso(QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; }
bool Blu(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; }

} // namespace

class TestLeggiFoto : public QObject {
    Q_OBJECT
private slots:
    void misura_data();
    void misura();
    void nonImmagine_data();
    void nonImmagine();
    void nonFileSemplice_data();
    void nonFileSemplice();

private:
    QTemporaryDir m_dir;
};

void TestLeggiFoto::misura_data()
{
    QTest::addColumn<QSize>("foto");
    QTest::addColumn<bool>("giro");         // turned a quarter by its camera
    QTest::addColumn<QSize>("massimo");
    QTest::addColumn<QSize>("attesa");      // as shown, after the camera's turn
    QTest::newRow("camera picture, panel of its proportions") << QSize(4000, 3000) << false << QSize(800, 600) << QSize(800, 600);
    QTest::newRow("camera picture, square panel") << QSize(4000, 3000) << false << QSize(640, 640) << QSize(640, 480);
    QTest::newRow("camera picture, tall panel") << QSize(4000, 3000) << false << QSize(400, 900) << QSize(400, 300);
    QTest::newRow("portrait picture") << QSize(3000, 4000) << false << QSize(800, 600) << QSize(450, 600);
    QTest::newRow("picture turned by its camera")
        << QSize(4000, 3000) << true << QSize(800, 600) << QSize(450, 600);
    QTest::newRow("picture smaller than the panel") << QSize(300, 200) << false << QSize(800, 600) << QSize(300, 200);
    QTest::newRow("picture wider than the panel only") << QSize(1200, 300) << false << QSize(800, 600) << QSize(800, 200);
    QTest::newRow("no size: whole") << QSize(4000, 3000) << false << QSize() << QSize(4000, 3000);
    QTest::newRow("no size, turned: whole and turned")
        << QSize(4000, 3000) << true << QSize() << QSize(3000, 4000);
}

void TestLeggiFoto::misura()
{
    QFETCH(QSize, foto);
    QFETCH(bool, giro);
    QFETCH(QSize, massimo);
    QFETCH(QSize, attesa);
    QVERIFY(m_dir.isValid());
    const QString percorso = Foto(m_dir, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + ".jpg",
                                  foto, giro);
    const QImage img = LeggiFoto(percorso, massimo);
    QVERIFY(!img.isNull());
    // within a pixel of the exact proportional size (the decoder rounds)
    QVERIFY2(qAbs(img.width() - attesa.width()) <= 1 && qAbs(img.height() - attesa.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2 read, %3x%4 expected")
                            .arg(img.width()).arg(img.height()).arg(attesa.width()).arg(attesa.height())));
    if (massimo.isValid())
        QVERIFY(img.width() <= massimo.width() && img.height() <= massimo.height());

    // The content in place: red then blue across, or, turned a quarter
    // clockwise, red on top and blue below.
    const QPoint primo = giro ? QPoint(img.width() / 2, img.height() / 5) : QPoint(img.width() / 5, img.height() / 2);
    const QPoint secondo = giro ? QPoint(img.width() / 2, img.height() * 4 / 5)
                                : QPoint(img.width() * 4 / 5, img.height() / 2);
    QVERIFY(Rosso(img.pixel(primo)));
    QVERIFY(Blu(img.pixel(secondo)));
}

void TestLeggiFoto::nonImmagine_data()
{
    QTest::addColumn<QByteArray>("contenuto");   // null: no file at all
    QTest::addColumn<QSize>("massimo");
    QTest::newRow("missing file") << QByteArray() << QSize(800, 600);
    QTest::newRow("empty file") << QByteArray("") << QSize(800, 600);
    QTest::newRow("text named as a photo") << QByteArray("Ricetta della nonna\n") << QSize(800, 600);
    QTest::newRow("cut JPEG header") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) << QSize(800, 600);
    QTest::newRow("text, no size") << QByteArray("non una foto") << QSize();
}

void TestLeggiFoto::nonImmagine()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QSize, massimo);
    QVERIFY(m_dir.isValid());
    const QString percorso = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + ".jpg");
    if (!contenuto.isNull()) {
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    QVERIFY(LeggiFoto(percorso, massimo).isNull());
}

// What stands in a photo's place in the images folder (anyone's folder) and
// is no plain file gives no picture and is never waited on; a link to a
// photo is the photo.
void TestLeggiFoto::nonFileSemplice_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("foto");
    QTest::newRow("pipe") << "pipe" << false;
    QTest::newRow("link to a pipe") << "link to pipe" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("link to a photo") << "link to photo" << true;
}

void TestLeggiFoto::nonFileSemplice()
{
    QFETCH(QString, caso);
    QFETCH(bool, foto);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString percorso = dir.filePath(QStringLiteral("Torta.jpg"));
    const QString altrove = dir.filePath(QStringLiteral("altrove.jpg"));
    const QString pipe = caso == "pipe" ? percorso : caso == "link to pipe" ? altrove : QString();
    if (!pipe.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    if (caso == "folder")
        QVERIFY(QDir().mkdir(percorso));
    if (caso == "link to photo")
        Foto(dir, QStringLiteral("altrove.jpg"), QSize(400, 300));
    if (caso.startsWith("link"))
        QVERIFY(QFile::link(altrove, percorso));

    supporto::GuardiaPipe guardia(pipe);
    const QImage img = LeggiFoto(percorso, QSize(800, 600));
    guardia.ferma();
    QVERIFY2(!guardia.scattata(), "the photo's pipe was waited on");
    QCOMPARE(img.isNull(), !foto);
    if (foto)
        QCOMPARE(img.size(), QSize(400, 300));
}

QTEST_MAIN(TestLeggiFoto)
#include "tst_leggifoto.moc"
