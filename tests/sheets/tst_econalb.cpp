// The hotel-economics picture: the drawn EconAlb.bmp (its size and
// colours), the window that shows it in its fixed scroll ranges, the resize
// rule, a missing picture, and the print of EconAlberg.rpt.

#include "reference/AmbienteRiferimento.h"

#include "sheets/EconAlb.h"

#include "platform/report/PdfText.h"
#include "printing/ComandiStampa.h"
#include "printing/ControlloReport.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

using sheets::EconAlb;

namespace {

const QString kImmagine = QStringLiteral(MESTOLIX_PROGRAM_DIR "/EconAlb.bmp");

struct Banco {
    AmbienteRiferimento a;
    explicit Banco(bool conImmagine = true)
    {
        if (conImmagine)
            QFile::copy(kImmagine, a.programma + QStringLiteral("EconAlb.bmp"));
        QFile::copy(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/EconAlberg.rpt"),
                    a.programma + QStringLiteral("EconAlberg.rpt"));
        ControlloReport::Istanza().Azzera();
    }
    ~Banco() { ControlloReport::Istanza().Azzera(); }
};

} // namespace

class TestEconAlb : public QObject {
    Q_OBJECT
private slots:
    void immagine()
    {
        QImage img(kImmagine);
        QVERIFY2(!img.isNull(), qPrintable(kImmagine));
        QCOMPARE(img.size(), QSize(1385, 684));
        // The viewport plus the fixed ranges, in twips: the whole picture
        // can be scrolled into view and no further.
        QCOMPARE(img.width(), (7725 + 13050) / 15);
        QCOMPARE(img.height(), qRound((3135 + 7131) / 15.0));
    }

    void colori_data()
    {
        QTest::addColumn<QPoint>("punto");
        QTest::addColumn<QColor>("colore");
        QTest::newRow("fascia del titolo") << QPoint(4, 4) << QColor(31, 73, 125);
        QTest::newRow("testata del reparto camere") << QPoint(20, 64) << QColor(79, 129, 189);
        QTest::newRow("testata di ristorante e bar") << QPoint(336, 64) << QColor(155, 187, 89);
        QTest::newRow("testata degli altri servizi") << QPoint(652, 64) << QColor(247, 150, 70);
        QTest::newRow("testata degli indici") << QPoint(985, 70) << QColor(128, 100, 162);
        QTest::newRow("fondo") << QPoint(1380, 680) << QColor(255, 255, 255);
    }
    void colori()
    {
        QFETCH(QPoint, punto);
        QFETCH(QColor, colore);
        const QImage img(kImmagine);
        QCOMPARE(img.pixelColor(punto), colore);
    }

    // Not a blank picture: many colours and most of it drawn on.
    void disegnata()
    {
        const QImage img(kImmagine);
        QSet<QRgb> colori;
        int disegnati = 0;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3) {
                const QRgb c = img.pixel(x, y);
                colori.insert(c);
                if (c != qRgb(255, 255, 255))
                    ++disegnati;
            }
        QVERIFY(colori.size() > 50);
        QVERIFY(disegnati > (img.width() / 3) * (img.height() / 3) / 3);
    }

    void finestra()
    {
        Banco b;
        EconAlb w;
        QVERIFY(w.ImmagineCaricata());
        QVERIFY(b.a.boxes.isEmpty());
        QCOMPARE(w.pct1()->size(), QSize(1385, 684));
        QCOMPARE(w.pct0()->size(), QSize(515, 209));
        QCOMPARE(w.HScroll1()->maximum(), 870);
        QCOMPARE(w.VScroll1()->maximum(), 475);
        QCOMPARE(w.HScroll1()->singleStep(), 33);
        QCOMPARE(w.VScroll1()->pageStep(), 67);
        w.HScroll1()->setValue(w.HScroll1()->maximum());
        w.VScroll1()->setValue(100);
        QCOMPARE(w.pct1()->pos(), QPoint(-870, -100));
        // The picture's right edge reaches the viewport's.
        QCOMPARE(w.pct1()->x() + w.pct1()->width(), w.pct0()->width());
        QCOMPARE(Finestre().perChiave(QStringLiteral("ECONALB")), &w);
    }

    // Resized: the viewport follows the client area, the bars its edges;
    // smaller than the margins, the last positive size stays. The ranges
    // never change.
    void ridimensiona()
    {
        Banco b;
        EconAlb w;
        w.resize(800, 400);
        w.show();
        QCOMPARE(w.pct0()->size(), QSize(800 - 4 - 4 - w.VScroll1()->width(), 400 - 4 - 4 - w.HScroll1()->height()));
        QCOMPARE(w.VScroll1()->x(), w.pct0()->x() + w.pct0()->width());
        QCOMPARE(w.HScroll1()->y(), w.pct0()->y() + w.pct0()->height());
        QCOMPARE(w.HScroll1()->width(), w.pct0()->width());
        const QSize prima = w.pct0()->size();
        w.resize(20, 20);
        QCOMPARE(w.pct0()->size(), prima);
        QCOMPARE(w.HScroll1()->maximum(), 870);
        QCOMPARE(w.VScroll1()->maximum(), 475);
    }

    void immagineMancante()
    {
        Banco b(false);
        EconAlb w;
        QVERIFY(!w.ImmagineCaricata());
        QVERIFY(b.a.boxCon(TestoMessaggio(793)));
        QVERIFY(w.pct1()->pixmap().isNull());
    }

    void stampa()
    {
        Banco b;
        ControlloReport& c = ControlloReport::Istanza();
        c.setDestination(ControlloReport::File);
        c.FileDestinazione = b.a.percorso(QStringLiteral("econalb.pdf"));
        StampaEconomiaAlberghiera();
        const QStringList pagine = pdfPages(c.FileDestinazione);
        QCOMPARE(pagine.size(), 1);
        QVERIFY(pagine[0].contains(QStringLiteral("Economia alberghiera")));
        QVERIFY(QFileInfo(c.FileDestinazione).size() > 20000);   // the picture is in it
    }
};

QTEST_MAIN(TestEconAlb)
#include "tst_econalb.moc"
