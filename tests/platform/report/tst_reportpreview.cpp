// The preview window: inside the MDI area or on its own, page navigation,
// zoom, print and save as PDF.

#include "PdfText.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "support/Attese.h"

#include <QTest>
#include <QtWidgets>
#include <QPrinter>

using namespace report;

namespace {

std::shared_ptr<ReportDocument> threePages()
{
    const char* tpl = R"json({"mestolixReport": 1,
      "reportFooter": {"height": 10, "repeat": 70, "items": [{"type": "text", "text": "riga"}]},
      "pageFooter": {"height": 6, "items": [{"type": "field", "value": "'Pagina ' & PageNumber"}]}})json";
    ReportRequest r;
    r.title = QStringLiteral("Anteprima di prova");
    return generateReport(parseTemplate(tpl), r, {});
}

template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT
private slots:
    void insideTheMdiArea_data();
    void insideTheMdiArea();
    void aWindowOfItsOwn();
    void inFrontAfterAnOptionsDialog();
    void pageNavigation();
    void zoom();
    void savesAndPrints();
    void unwritablePdfIsReported();
    void closedWhileItsDialogIsOpen_data();
    void closedWhileItsDialogIsOpen();
    void closedUnderTheReplaceQuestion_data();
    void closedUnderTheReplaceQuestion();
};

void TestReportPreview::insideTheMdiArea_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal, fixed size") << false;
    QTest::newRow("maximised") << true;
}

void TestReportPreview::insideTheMdiArea()
{
    QFETCH(bool, maximised);
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1200, 900);
    main.show();
    auto* preview = ReportPreview::showPreview(threePages(), "Elenco Fornitori", area, maximised,
                                               QSize(793, 460), 90, nullptr);
    QVERIFY(preview->subWindow());
    QCOMPARE(area->subWindowList().size(), 1);
    QCOMPARE(area->activeSubWindow(), preview->subWindow());
    QCOMPARE(preview->windowTitle(), QStringLiteral("Elenco Fornitori"));
    QCOMPARE(preview->zoom(), 90);
    QCOMPARE(preview->subWindow()->isMaximized(), maximised);
    if (!maximised)
        QCOMPARE(preview->subWindow()->size(), QSize(793, 460));

    // Chiudi closes the sub-window, and the preview goes with it
    QPointer<ReportPreview> alive(preview);
    child<QPushButton>(preview, "cmdChiudi")->click();
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), supporto::Attesa());
    QTRY_COMPARE_WITH_TIMEOUT(area->subWindowList().size(), 0, supporto::Attesa());
}

void TestReportPreview::aWindowOfItsOwn()
{
    auto* preview = ReportPreview::showPreview(threePages(), "Rubrica", nullptr, false, QSize(700, 400), 120, nullptr);
    QPointer<ReportPreview> alive(preview);
    QVERIFY(preview->isWindow());
    QVERIFY(!preview->subWindow());
    QCOMPARE(preview->size(), QSize(700, 400));
    QCOMPARE(preview->zoom(), 120);
    preview->close();
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), supporto::Attesa());
}

// An options dialog asks, the report is made while it is still open, and the
// dialog closes: the preview, not the maximised working window it was opened
// from, is the one in front and holds the focus.
void TestReportPreview::inFrontAfterAnOptionsDialog()
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1024, 720);
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));

    auto* working = new QWidget;
    auto* box = new QLineEdit(working);
    auto* wsw = area->addSubWindow(working);
    wsw->showMaximized();
    box->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(area->activeSubWindow(), wsw, supporto::Attesa());

    ReportPreview* preview = nullptr;
    QDialog options(&main);
    auto* ok = new QPushButton(QStringLiteral("OK"), &options);
    QObject::connect(ok, &QPushButton::clicked, &options, [&] {
        preview = ReportPreview::showPreview(threePages(), "Scheda Ricetta", area, false, QSize(600, 400), 100,
                                             nullptr);
        options.accept();
    });
    QTimer::singleShot(50, ok, &QPushButton::click);
    options.exec();
    QVERIFY(preview);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &main, supporto::Attesa());
    // what the return of the activation set off done
    QVERIFY(supporto::Assestato());
    QCOMPARE(area->activeSubWindow(), preview->subWindow());
    QVERIFY(preview->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == preview);
}

void TestReportPreview::pageNavigation()
{
    ReportPreview preview(threePages());
    auto* label = child<QLabel>(&preview, "lblPagina");
    auto* first = child<QToolButton>(&preview, "cmdPrima");
    auto* prev = child<QToolButton>(&preview, "cmdPrecedente");
    auto* next = child<QToolButton>(&preview, "cmdSuccessiva");
    auto* last = child<QToolButton>(&preview, "cmdUltima");

    QCOMPARE(label->text(), QStringLiteral("Pagina 1 di 3"));
    QVERIFY(!first->isEnabled() && !prev->isEnabled() && next->isEnabled() && last->isEnabled());
    next->click();
    QCOMPARE(preview.currentPage(), 1);
    QCOMPARE(label->text(), QStringLiteral("Pagina 2 di 3"));
    QVERIFY(first->isEnabled() && prev->isEnabled() && next->isEnabled());
    last->click();
    QCOMPARE(preview.currentPage(), 2);
    QVERIFY(!next->isEnabled() && !last->isEnabled());
    next->click();                              // nothing past the last page
    QCOMPARE(preview.currentPage(), 2);
    prev->click();
    QCOMPARE(preview.currentPage(), 1);
    first->click();
    QCOMPARE(preview.currentPage(), 0);
    preview.goToPage(99);
    QCOMPARE(preview.currentPage(), 2);
}

void TestReportPreview::zoom()
{
    ReportPreview preview(threePages());
    preview.setZoom(100);
    const int w100 = preview.pageLabel()->pixmap().width();
    auto* combo = child<QComboBox>(&preview, "cboZoom");
    const int idx = combo->findData(200);
    QVERIFY(idx >= 0);
    combo->setCurrentIndex(idx);
    emit combo->activated(idx);
    QCOMPARE(preview.zoom(), 200);
    QVERIFY(qAbs(preview.pageLabel()->pixmap().width() - 2 * w100) <= 2);
    // an A4 page at 100% is 210 mm wide on the screen
    QVERIFY(qAbs(w100 - 210.0 / 25.4 * preview.logicalDpiX()) <= 2);
}

void TestReportPreview::savesAndPrints()
{
    QTemporaryDir dir;
    ReportPreview preview(threePages());
    const QString pdf = dir.filePath("anteprima.pdf");
    QVERIFY(preview.savePdf(pdf));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages[2].contains("Pagina 3"));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("stampante.pdf"));
    QVERIFY(preview.printOn(&printer));
    QCOMPARE(pdfPages(dir.filePath("stampante.pdf")).size(), 3);
}

void TestReportPreview::unwritablePdfIsReported()
{
    ReportPreview preview(threePages());
    preview.show();
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    QVERIFY(!preview.savePdf("/nonexistent-folder/x/anteprima.pdf"));
    QVERIFY2(shown.contains("nonexistent-folder"), qPrintable(shown));
}

// The preview deletes itself when it is closed: closed from under one of
// its dialogs (a window command, the program ending while the dialog is
// open), it takes the dialog along, and the button that opened the dialog
// touches neither again.
void TestReportPreview::closedWhileItsDialogIsOpen_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("save as PDF") << "cmdPdf";
    QTest::newRow("print") << "cmdStampa";
    QTest::newRow("the box of a PDF that cannot be written") << "box";
}

void TestReportPreview::closedWhileItsDialogIsOpen()
{
    QFETCH(QString, route);
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(900, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QPointer<ReportPreview> preview =
        ReportPreview::showPreview(threePages(), QStringLiteral("Prova"), area, false, QSize(600, 400), 100, nullptr);
    QPointer<QMdiSubWindow> sub = preview->subWindow();
    QVERIFY(sub);

    QPointer<QWidget> dialog;
    bool closed = false;
    std::function<void()> closeUnderIt = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(10, closeUnderIt);        // not up yet
            return;
        }
        dialog = modal;
        closed = sub->close();
        // A dialog standing over the main window outlives the preview:
        // the cook answers it, and the preview is not touched again.
        if (auto* d = qobject_cast<QDialog*>(dialog.data()); d && d->isVisible())
            d->reject();
    };
    QTimer::singleShot(0, closeUnderIt);
    if (route == QLatin1String("box")) {
        QVERIFY(!preview->savePdf(QStringLiteral("/nonexistent-folder/x/anteprima.pdf")));
    } else {
        // Pressed from the event loop, as the user presses it.
        QPushButton* button = preview->findChild<QPushButton*>(route);
        QVERIFY(button);
        QTimer::singleShot(0, button, &QAbstractButton::click);
    }

    QTRY_VERIFY_WITH_TIMEOUT(closed, supporto::Attesa());
    QTRY_VERIFY_WITH_TIMEOUT(!preview, supporto::Attesa());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, supporto::Attesa());
    QTRY_VERIFY_WITH_TIMEOUT(!sub, supporto::Attesa());
    QVERIFY(area->subWindowList().isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

// A PDF saved on a name that exists: the file dialog asks whether to replace
// it, in a box of its own. The preview closed while that box is open, then
// either answer: the program goes on, and the file the preview no longer
// stands for is not written.
void TestReportPreview::closedUnderTheReplaceQuestion_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replaced") << true;
    QTest::newRow("kept") << false;
}

void TestReportPreview::closedUnderTheReplaceQuestion()
{
    QFETCH(bool, replace);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Prova.pdf"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("stored before");
    }
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(900, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QPointer<ReportPreview> preview =
        ReportPreview::showPreview(threePages(), QStringLiteral("Prova"), area, false, QSize(600, 400), 100, nullptr);
    QPointer<QMdiSubWindow> sub = preview->subWindow();
    QVERIFY(sub);

    QPointer<QFileDialog> files;
    QPointer<QMessageBox> question;
    bool answered = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<QFileDialog*>(modal); d && d->isVisible() && !files) {
            files = d;
            d->selectFile(path);
            // accepted from a turn of its own: the question runs inside
            QTimer::singleShot(0, d, &QDialog::accept);
        } else if (auto* b = qobject_cast<QMessageBox*>(modal); b && b->isVisible() && !question) {
            question = b;
            watch.stop();
            sub->close();
            b->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            answered = true;
            // kept: the file dialog asks for another name; the cook cancels it
            if (!replace)
                QTimer::singleShot(0, files, &QDialog::reject);
        }
    });
    watch.start();
    QTimer::singleShot(0, preview->findChild<QPushButton*>(QStringLiteral("cmdPdf")), &QAbstractButton::click);

    QTRY_VERIFY_WITH_TIMEOUT(answered, supporto::Attesa());
    QTRY_VERIFY_WITH_TIMEOUT(!files, supporto::Attesa());
    QTRY_VERIFY_WITH_TIMEOUT(!preview && !sub, supporto::Attesa());
    QVERIFY(!QApplication::activeModalWidget());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("stored before"));
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
