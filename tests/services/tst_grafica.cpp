// Gradient pictures, the painter on a widget (level 0 paints nothing, the
// picture follows the widget's size) and the stretched background picture.
#include "services/Globali.h"
#include "services/Grafica.h"
#include "support/RegistroBox.h"
#include "support/Attese.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {
QColor pixel(const QImage& img, int x, int y) { return img.pixelColor(x, y); }
// Compares red, green and blue one by one and leaves alpha out. The tolerance is inclusive: with
// the default of 2, channels of 127 and 129 match, while 127 and 130 do not.
bool vicino(const QColor& a, const QColor& b, int tolleranza = 2)
{
    return qAbs(a.red() - b.red()) <= tolleranza && qAbs(a.green() - b.green()) <= tolleranza
        && qAbs(a.blue() - b.blue()) <= tolleranza;
}
}

// The box recorder is shared by the tests, so init() empties it before each one. sfondoStirato
// relies on that twice: it first expects no box, then exactly one message.
class TestGrafica : public QObject {
    Q_OBJECT
    supporto::RegistroBox m_box{supporto::RegistroBox::SempreOk};

private slots:
    void init()
    {
        m_box.azzera();
    }

    void coloreDaRgb()
    {
        // Grey reads the same from either end, so it is the two values below that would catch red
        // and blue being swapped.
        QCOMPARE(ColoreDaRgb(0x00C0C0C0), QColor(192, 192, 192));
        QCOMPARE(ColoreDaRgb(0x0000FFFF), QColor(255, 255, 0));   // yellow: red in the low byte
        QCOMPARE(ColoreDaRgb(0x00FFFF00), QColor(0, 255, 255));   // cyan
    }

    void quattroAngoli_data()
    {
        QTest::addColumn<QColor>("c0");
        QTest::addColumn<QColor>("c1");
        QTest::addColumn<QColor>("c2");
        QTest::addColumn<QColor>("c3");
        QTest::newRow("grey to white, top to bottom") << QColor(128, 128, 128) << QColor(128, 128, 128)
                                                      << QColor(255, 255, 255) << QColor(255, 255, 255);
        QTest::newRow("four colours") << QColor(255, 0, 0) << QColor(0, 255, 0) << QColor(0, 0, 255) << QColor(255, 255, 0);
        QTest::newRow("one colour is plain") << QColor(10, 20, 30) << QColor(10, 20, 30) << QColor(10, 20, 30) << QColor(10, 20, 30);
    }
    void quattroAngoli()
    {
        QFETCH(QColor, c0);
        QFETCH(QColor, c1);
        QFETCH(QColor, c2);
        QFETCH(QColor, c3);
        // Odd sides give the picture an exact middle pixel at (50, 25), and put the last column at
        // 100 and the last row at 50. The colours go clockwise from the top left: c0, c1, c2 at
        // the bottom right, c3.
        const QImage img = ImmagineGradienteTri(QSize(101, 51), c0, c1, c2, c3);
        QCOMPARE(pixel(img, 0, 0), c0);
        QCOMPARE(pixel(img, 100, 0), c1);
        QCOMPARE(pixel(img, 100, 50), c2);
        QCOMPARE(pixel(img, 0, 50), c3);
        // the middle of the diagonal is the mean of its two ends
        const QColor centro((c0.red() + c2.red()) / 2, (c0.green() + c2.green()) / 2, (c0.blue() + c2.blue()) / 2);
        // The tolerance absorbs the integer division: red to blue gives 255 / 2 = 127 for both
        // channels, where the mean is 127.5. The other diagonal, green to yellow, would give (127,
        // 255, 0), so this also fixes which diagonal the blend follows.
        QVERIFY(vicino(pixel(img, 50, 25), centro));
        if (c0 == c1 && c2 == c3) {
            // a vertical fade: every row is one colour
            for (int y = 0; y < 51; y += 10)
                QCOMPARE(pixel(img, 0, y), pixel(img, 100, y));
        }
        if (c0 == c1 && c1 == c2 && c2 == c3) {
            for (int y = 0; y < 51; y += 7)
                for (int x = 0; x < 101; x += 9)
                    QCOMPARE(pixel(img, x, y), c0);
        }
    }

    void rettangoloETubo()
    {
        const QColor a(0, 0, 0), b(200, 100, 50);
        // With the last flag true the fade runs down, from b in the first row to a in the last;
        // with false it runs from left to right. The side along the fade is 11 pixels, so its far
        // end is index 10.
        QImage rec = ImmagineGradienteRec(QSize(20, 11), a, b, true);
        QCOMPARE(pixel(rec, 5, 0), b);
        QCOMPARE(pixel(rec, 5, 10), a);
        rec = ImmagineGradienteRec(QSize(11, 20), a, b, false);
        QCOMPARE(pixel(rec, 0, 5), b);
        QCOMPARE(pixel(rec, 10, 5), a);

        const QColor bordo(0, 0, 0), centro(200, 200, 200);
        QImage tubo = ImmagineGradienteTubo(QSize(10, 101), bordo, centro, false, true);
        QCOMPARE(pixel(tubo, 3, 0), bordo);
        QCOMPARE(pixel(tubo, 3, 50), centro);
        QCOMPARE(pixel(tubo, 3, 100), bordo);
        // extended: the edge colour lies beyond the picture, so the edges are lighter
        tubo = ImmagineGradienteTubo(QSize(10, 101), bordo, centro, true, true);
        // The edge colour is 0 and the centre 200, so a red above 100 means that the first row is
        // already more than halfway to the centre.
        QVERIFY(pixel(tubo, 3, 0).red() > 100);
        QCOMPARE(pixel(tubo, 3, 50), centro);
    }

    void pittoreSuUnaFinestra()
    {
        QWidget w;
        w.resize(120, 80);
        // Taken before the painter runs: level 0 has to leave both this brush and the false
        // autoFillBackground of a new widget untouched.
        const QBrush prima = w.palette().brush(QPalette::Window);
        clsGradientFill(0).GradientFillTri(&w, Qt::white, Qt::gray, Qt::gray, Qt::gray);
        QCOMPARE(w.palette().brush(QPalette::Window), prima);
        QVERIFY(!w.autoFillBackground());

        clsGradientFill sfumatura;
        sfumatura.GradientFillTri(&w, QColor(128, 128, 128), QColor(128, 128, 128), Qt::white, Qt::white);
        QVERIFY(w.autoFillBackground());
        // The picture is read back from the palette's brush. The widget has not been shown yet, so
        // the picture must come from the call itself and not from a later resize.
        QImage img = w.palette().brush(QPalette::Window).textureImage();
        QCOMPARE(img.size(), QSize(120, 80));
        QCOMPARE(img.pixelColor(0, 0), QColor(128, 128, 128));
        QCOMPARE(img.pixelColor(0, 79), QColor(Qt::white));

        // the picture follows the window's size
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(300, 200);
        // Delivers what is already posted; the window system may still answer later, so the size
        // is then polled up to the time limit.
        QCoreApplication::sendPostedEvents();
        QTRY_COMPARE_WITH_TIMEOUT(w.palette().brush(QPalette::Window).textureImage().size(), QSize(300, 200), supporto::Attesa());
        // and back to a size it had before
        w.resize(120, 80);
        QCoreApplication::sendPostedEvents();
        QTRY_COMPARE_WITH_TIMEOUT(w.palette().brush(QPalette::Window).textureImage().size(), QSize(120, 80), supporto::Attesa());
    }

    void sfondoStirato()
    {
        QWidget client;
        client.resize(798, 434);
        QPixmap p = StretchToBackground(&client, 201);
        QCOMPARE(p.size(), QSize(798, 434));
        QVERIFY(m_box.boxes.isEmpty());
        // the picture is the program's 399 x 217 one, scaled by two
        const QImage originale(QStringLiteral(":/sfondi/201.png"));
        QCOMPARE(originale.size(), QSize(399, 217));
        // Pixel (400, 300) of the doubled picture falls on (200, 150) of the source. The wider
        // tolerance leaves room for scaling that blends neighbouring pixels.
        QVERIFY(vicino(p.toImage().pixelColor(400, 300), originale.pixelColor(200, 150), 12));

        // a scroll area counts its scroll bars
        QScrollArea area;
        area.resize(400, 300);
        // Forced on, so that its width is there to be counted in the sum below.
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        p = StretchToBackground(&area, 201);
        QCOMPARE(p.width(), area.viewport()->width() + area.verticalScrollBar()->width());
        QCOMPARE(p.height(), area.viewport()->height());
        // and each window gets its own size again, also after another size
        QCOMPARE(StretchToBackground(&client, 201).size(), QSize(798, 434));

        // a picture the program does not have
        p = StretchToBackground(&client, 999);
        // A missing picture gives one message, and the caller still receives a pixmap of the
        // widget's size.
        QCOMPARE(m_box.testi(), QStringList{"Unable to retrieve bitmap info in \"StretchToBackground\"."});
        QCOMPARE(p.size(), QSize(798, 434));
    }
};

QTEST_MAIN(TestGrafica)
#include "tst_grafica.moc"
