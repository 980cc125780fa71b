// Text from outside shown as the text it is: a label, a message box or a
// tooltip given a name that looks like markup draws those characters,
// loads no file the name points to and survives a name that points to a
// file without end.

#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/TestoSemplice.h"
#include "support/Attese.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// The colour of the picture a hostile name points to: a window showing any
// pixel of it has loaded the file.
const QRgb kColoreTrappola = qRgb(255, 0, 255);

int PixelTrappola(QWidget* w)
{
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == kColoreTrappola)
                ++n;
    return n;
}

// The texts a hostile archive holds, the picture one of them names.
struct Ostili {
    QTemporaryDir cartella;
    QString immagine;
    Ostili()
    {
        immagine = cartella.filePath(QStringLiteral("trappola.png"));
        QImage img(120, 120, QImage::Format_RGB32);
        img.fill(kColoreTrappola);
        img.save(immagine);
    }
};

Ostili& Trappole()
{
    static Ostili o;
    return o;
}

void RigheOstili()
{
    QTest::addColumn<QString>("testo");
    QTest::newRow("bold") << QStringLiteral("<b>Torta</b> della nonna");
    QTest::newRow("picture") << QStringLiteral("<img src=\"%1\">").arg(Trappole().immagine);
    QTest::newRow("endless file") << QStringLiteral("<img src=\"/dev/zero\">");
    QTest::newRow("entity") << QStringLiteral("Pane &amp; burro");
    QTest::newRow("link") << QStringLiteral("<a href=\"file:///etc/passwd\">Ragù</a>");
    QTest::newRow("html page") << QStringLiteral("<html><body><h1>Menu</h1><img src=\"%1\"></body></html>")
                                      .arg(Trappole().immagine);
}

// The label Qt raises for a tooltip, while one is shown.
QLabel* EtichettaTooltip()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisible() && l->windowType() == Qt::ToolTip)
            return l;
    return nullptr;
}

} // namespace

class TestTestoSemplice : public QObject {
    Q_OBJECT
private slots:
    void etichette_data() { RigheOstili(); }
    void etichette();
    void didascaliaDelProgramma();
    void box_data() { RigheOstili(); }
    void box();
    void tooltip_data() { RigheOstili(); }
    void tooltip();
};

// A label filled before its window is shown, one filled after, and one
// made after the window was on screen: each draws the characters.
void TestTestoSemplice::etichette()
{
    QFETCH(QString, testo);
    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* prima = new QLabel(testo);
    auto* dopo = new QLabel(QStringLiteral("..."));
    layout->addWidget(prima);
    layout->addWidget(dopo);
    finestra.resize(600, 300);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    dopo->setText(testo);
    auto* nuova = new QLabel(&finestra);
    nuova->setText(testo);
    layout->addWidget(nuova);
    nuova->show();
    QVERIFY(supporto::Assestato(&finestra));
    const QFontMetrics fm(finestra.font());
    for (QLabel* l : {prima, dopo, nuova}) {
        QCOMPARE(l->textFormat(), Qt::PlainText);
        QCOMPARE(l->text(), testo);
        // laid out as one line of those characters, not as a page or a picture
        QVERIFY2(l->sizeHint().width() >= fm.horizontalAdvance(testo),
                 qPrintable(QStringLiteral("%1 < %2").arg(l->sizeHint().width()).arg(fm.horizontalAdvance(testo))));
        QVERIFY(l->sizeHint().height() < 3 * fm.lineSpacing());
    }
    QCOMPARE(PixelTrappola(&finestra), 0);
}

// A caption the program marks as its own markup keeps it.
void TestTestoSemplice::didascaliaDelProgramma()
{
    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* propria = new QLabel;
    propria->setProperty(kDidascaliaRicca, true);
    propria->setText(QStringLiteral("<b>Totale</b>"));
    layout->addWidget(propria);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    QCOMPARE(propria->textFormat(), Qt::AutoText);
    // drawn bold: no angle bracket among what a plain label would measure
    QVERIFY(propria->sizeHint().width() < QFontMetrics(propria->font()).horizontalAdvance(propria->text()));
}

// Every box the program raises: a name at the end of a coded message ("The
// menu has no lines: " and the name), a whole text, and a box of Qt's own.
void TestTestoSemplice::box()
{
    QFETCH(QString, testo);
    G().Presentatore = nullptr;
    for (const QString& lingua : {QStringLiteral("Italiano"), QStringLiteral("English")}) {
        G().Impostazioni.Lingua = lingua;
        G().TestiMessaggi = QStringList(100);
        G().TestiMessaggi[67] = lingua == QLatin1String("English") ? QStringLiteral("The menu has no lines: ")
                                                                   : QStringLiteral("Il menu non contiene righe: ");
        // the program's coded box with the name at its end, its box of a
        // whole text, and a box Qt's own warning raises (the print preview's)
        const std::function<void()> raisers[] = {
            [&] { Messaggio(QStringLiteral("052") + testo, vbTrue); },
            [&] { Messaggio(testo, vbTrue); },
            [&] { QMessageBox::warning(nullptr, QStringLiteral("Anteprima"), testo); },
        };
        for (const std::function<void()>& mostra : raisers) {
            QString mostrato;
            Qt::TextFormat formato = Qt::AutoText;
            int trappola = -1;
            bool visto = false;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                visto = true;
                supporto::Assestato(box);
                formato = box->textFormat();
                for (QLabel* l : box->findChildren<QLabel*>())
                    if (l->text().contains(testo)) {
                        mostrato = l->text();
                        if (l->textFormat() != Qt::PlainText)
                            formato = l->textFormat();
                    }
                trappola = PixelTrappola(box);
                box->done(0);
            });
            mostra();
            QVERIFY(visto);
            QCOMPARE(formato, Qt::PlainText);
            QVERIFY2(mostrato.contains(testo), qPrintable(mostrato));
            QCOMPARE(trappola, 0);
        }
    }
}

// The tooltip of a box and of a tree's entry (a menu's line names its
// recipe) shows the characters.
void TestTestoSemplice::tooltip()
{
    QFETCH(QString, testo);
    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* casella = new QLabel(QStringLiteral("Descrizione"));
    casella->setToolTip(testo);
    auto* albero = new QTreeWidget;
    auto* voce = new QTreeWidgetItem(albero, {QStringLiteral("Antipasti")});
    voce->setToolTip(0, testo);
    layout->addWidget(casella);
    layout->addWidget(albero);
    finestra.resize(400, 300);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));

    const QRect rigaVoce = albero->visualItemRect(voce);
    const std::pair<QWidget*, QPoint> punti[] = {{casella, casella->rect().center()},
                                                 {albero->viewport(), rigaVoce.center()}};
    for (const auto& [w, p] : punti) {
        QToolTip::hideText();
        QVERIFY(supporto::Quando([] { return !QToolTip::isVisible(); }));
        QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &e);
        QLabel* tip = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (tip = EtichettaTooltip()) != nullptr; }, supporto::Attesa()));
        QCOMPARE(tip->textFormat(), Qt::PlainText);
        QCOMPARE(tip->text(), testo);
        QCOMPARE(PixelTrappola(tip), 0);
    }
    QToolTip::hideText();
}

QTEST_MAIN(TestTestoSemplice)
#include "tst_testosemplice.moc"
