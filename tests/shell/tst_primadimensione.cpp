// The frame's first size on a small screen: the whole frame, its title bar
// and borders included, lies inside the screen's available area, so that
// the status bar at its foot is seen. The screen is the one a small laptop
// gives (1024 x 720 unless MESTOLIX_SCHERMO says "WxH"), drawn by the
// offscreen platform with window frames, as a window manager draws them.

#include "Ambiente.h"

#include "services/Finestre.h"
#include "shell/Main.h"
#include "support/AvvioProgramma.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

QSize SchermoDiProva()
{
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(qEnvironmentVariable("MESTOLIX_SCHERMO"));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize(1024, 720);
}

// The frame's rectangle on the screen and what it holds, in words, when
// some of it lies outside the available area.
QString FuoriSchermo(const Main& m)
{
    const QRect area = m.screen()->availableGeometry();
    const QRect cornice = m.frameGeometry();
    const QRect barra(m.BarraStato()->mapToGlobal(QPoint(0, 0)), m.BarraStato()->size());
    if (area.contains(cornice) && area.contains(barra))
        return QString();
    return QStringLiteral("frame %1,%2 %3x%4, status bar bottom %5, on %6x%7")
        .arg(cornice.x()).arg(cornice.y()).arg(cornice.width()).arg(cornice.height())
        .arg(barra.bottom()).arg(area.width()).arg(area.height());
}

} // namespace

class TestPrimaDimensione : public QObject {
    Q_OBJECT
private slots:
    void corniceDentro_data();
    void corniceDentro();
    void primaDimensione_data();
    void primaDimensione();
    void dimensioneScelta();
};

void TestPrimaDimensione::corniceDentro_data()
{
    QTest::addColumn<QRect>("cornice");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("attesa");
    const QRect schermo(0, 0, 1024, 720);
    // a title bar of 24 and borders of 4 around a 1024 x 720 window
    QTest::newRow("the screen's size and its frame") << QRect(-4, -24, 1032, 748) << schermo << schermo;
    QTest::newRow("fits already") << QRect(100, 50, 800, 600) << schermo << QRect(100, 50, 800, 600);
    QTest::newRow("past the right and bottom edges") << QRect(400, 300, 800, 600) << schermo
                                                     << QRect(224, 120, 800, 600);
    QTest::newRow("above and left of the screen") << QRect(-30, -10, 500, 400) << schermo << QRect(0, 0, 500, 400);
    QTest::newRow("wider only") << QRect(0, 10, 1300, 500) << schermo << QRect(0, 10, 1024, 500);
    // a panel at the top and one at the left take part of the screen
    QTest::newRow("area below a panel") << QRect(0, 0, 1032, 748) << QRect(40, 28, 984, 692)
                                        << QRect(40, 28, 984, 692);
    QTest::newRow("second screen at the right") << QRect(1000, 0, 900, 700) << QRect(1024, 0, 1280, 800)
                                                << QRect(1024, 0, 900, 700);
    QTest::newRow("no area known") << QRect(-4, -24, 1032, 748) << QRect() << QRect(-4, -24, 1032, 748);
}

void TestPrimaDimensione::corniceDentro()
{
    QFETCH(QRect, cornice);
    QFETCH(QRect, area);
    QFETCH(QRect, attesa);
    QCOMPARE(CorniceDentro(cornice, area), attesa);
}

void TestPrimaDimensione::primaDimensione_data()
{
    QTest::addColumn<bool>("avvio");
    QTest::newRow("the program's start") << true;
    QTest::newRow("the frame alone") << false;
}

// The first size is the largest the screen holds with the frame around it
// (1024 x 720 where there is room), all of the frame and the status bar on
// the screen.
void TestPrimaDimensione::primaDimensione()
{
    QFETCH(bool, avvio);
    QCOMPARE(QGuiApplication::primaryScreen()->size(), SchermoDiProva());
    Ambiente amb;
    amb.scriviIni();
    amb.esegui(QStringLiteral("UPDATE Utente SET RagioneSociale = 'Trattoria del Porto'"));
    std::unique_ptr<Main> m;
    if (avvio) {
        m.reset(supporto::AvviaProgramma());
        QVERIFY(m);
    } else {
        m = std::make_unique<Main>();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
    }
    QVERIFY(supporto::Assestato(m.get()));
    const QMargins bordi = m->windowHandle()->frameMargins();
    QVERIFY2(!bordi.isNull(), "the screen draws no frame: nothing is tested");
    QVERIFY(m->BarraStato()->isVisible());
    const QString fuori = FuoriSchermo(*m);
    QVERIFY2(fuori.isEmpty(), qPrintable(fuori));
    const QSize area = m->screen()->availableGeometry().size();
    QCOMPARE(m->frameGeometry().size(), (QSize(1024, 720) + QSize(bordi.left() + bordi.right(), bordi.top() + bordi.bottom()))
                                            .boundedTo(area));
    m.reset();
    ChiudiArchivio();
}

// A size someone sets before the frame is shown (a picture of the manual's,
// a test's) is the one the frame keeps, even past the screen.
void TestPrimaDimensione::dimensioneScelta()
{
    Ambiente amb;
    amb.scriviIni();
    Main m;
    const QSize scelta = SchermoDiProva() + QSize(200, 100);
    m.resize(scelta);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QVERIFY(supporto::Assestato(&m));
    QCOMPARE(m.size(), scelta);
}

// The offscreen platform with the screen of the test and window frames.
int main(int argc, char* argv[])
{
    QTemporaryDir cartella;
    if (!cartella.isValid())
        return 1;
    const QSize schermo = SchermoDiProva();
    const QString configurazione = cartella.filePath(QStringLiteral("schermo.json"));
    QFile f(configurazione);
    if (!f.open(QIODevice::WriteOnly)
        || f.write(QStringLiteral("{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"portatile\", "
                                  "\"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2}]}")
                       .arg(schermo.width()).arg(schermo.height()).toUtf8())
               <= 0)
        return 1;
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + configurazione.toLocal8Bit());
    QApplication app(argc, argv);
    TestPrimaDimensione t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_primadimensione.moc"
