#include "platform/report/ReportPreview.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/widgets/GuardedDialog.h"
#include "ui_ReportPreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace report {

namespace {
const int zoomSteps[] = {50, 75, 90, 100, 120, 150, 200};

// The sub-window of a preview hands the activity back, when it closes, to
// the window the print was asked from (a working window, a print dialog),
// at the size that window had: the area would otherwise activate the next
// window in creation order and maximise it, as the preview was.
class RitornoOrigine : public QObject {
public:
    RitornoOrigine(QMdiSubWindow* anteprima, QMdiSubWindow* origine)
        : QObject(anteprima), m_origine(origine)
    {
        anteprima->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Close || m_fatto)
            return false;
        auto* anteprima = static_cast<QMdiSubWindow*>(o);
        QMdiArea* area = anteprima->mdiArea();
        if (!area || area->currentSubWindow() != anteprima)
            return false;
        m_fatto = true;
        // Whichever window comes forward keeps its own size, until the
        // preview is gone.
        const bool prima = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
        QPointer<QMdiArea> dopo(area);
        connect(anteprima, &QObject::destroyed, area, [dopo, prima] {
            if (dopo)
                dopo->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, prima);
        });
        if (m_origine && m_origine != anteprima && m_origine->mdiArea() == area && m_origine->isVisible())
            area->setActiveSubWindow(m_origine);
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_origine;
    bool m_fatto = false;
};
} // namespace

ReportPreview::ReportPreview(std::shared_ptr<ReportDocument> document, QWidget* parent, int zoomPercent)
    : QWidget(parent), ui(std::make_unique<Ui::ReportPreview>()), m_document(std::move(document))
{
    ui->setupUi(this);
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("lblVista"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setBackgroundRole(QPalette::Base);
    ui->scrPagina->setWidget(m_view);
    ui->scrPagina->setBackgroundRole(QPalette::Dark);
    for (int z : zoomSteps)
        ui->cboZoom->addItem(QStringLiteral("%1%").arg(z), z);

    connect(ui->cmdPrima, &QToolButton::clicked, this, &ReportPreview::cmdPrima_clicked);
    connect(ui->cmdPrecedente, &QToolButton::clicked, this, &ReportPreview::cmdPrecedente_clicked);
    connect(ui->cmdSuccessiva, &QToolButton::clicked, this, &ReportPreview::cmdSuccessiva_clicked);
    connect(ui->cmdUltima, &QToolButton::clicked, this, &ReportPreview::cmdUltima_clicked);
    connect(ui->cboZoom, &QComboBox::activated, this, &ReportPreview::cboZoom_activated);
    connect(ui->cmdStampa, &QPushButton::clicked, this, &ReportPreview::cmdStampa_clicked);
    connect(ui->cmdPdf, &QPushButton::clicked, this, &ReportPreview::cmdPdf_clicked);
    connect(ui->cmdChiudi, &QPushButton::clicked, this, [this] {
        if (QMdiSubWindow* sw = subWindow())
            sw->close();
        else
            close();
    });
    if (m_document)
        setWindowTitle(m_document->title());
    setZoom(zoomPercent);
}

ReportPreview::~ReportPreview() = default;

namespace {
QString& folderForFiles()
{
    static QString folder;
    return folder;
}
} // namespace

void ReportPreview::setDefaultFolder(const QString& folder)
{
    folderForFiles() = folder;
}

QString ReportPreview::defaultFolder()
{
    return folderForFiles();
}

void ReportPreview::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    // The designed texts and the page count in the program's new language
    // (QCoreApplication::translate, answered by the program's translators);
    // the title is the document's and stays, unless it was given as a text
    // to translate.
    const QString title = windowTitle();
    ui->retranslateUi(this);
    if (m_titleContext.isEmpty())
        setWindowTitle(title);
    else
        setWindowTitle(QCoreApplication::translate(m_titleContext.constData(), m_titleSource.constData()));
    refresh();
}

void ReportPreview::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (e->isAccepted())
        setProperty(widgets::kClosedUnderModal, true);
}

void ReportPreview::setTranslatedTitle(const char* context, const QString& source)
{
    m_titleContext = QByteArray(context);
    m_titleSource = source.toUtf8();
    setWindowTitle(QCoreApplication::translate(m_titleContext.constData(), m_titleSource.constData()));
}

void ReportPreview::bringToFront(ReportPreview* preview, bool maximised)
{
    QMdiSubWindow* sw = preview ? preview->subWindow() : nullptr;
    if (!sw || !sw->mdiArea())
        return;
    QPointer<QMdiSubWindow> dopo(sw);
    QPointer<QMdiArea> areaDopo(sw->mdiArea());
    QTimer::singleShot(0, sw, [dopo, areaDopo, maximised] {
        if (!dopo || !areaDopo)
            return;
        areaDopo->setActiveSubWindow(dopo);
        if (maximised && !dopo->isMaximized())
            dopo->showMaximized();
        dopo->raise();
        auto* p = qobject_cast<ReportPreview*>(dopo->widget());
        if (p && !p->isAncestorOf(QApplication::focusWidget()))
            p->ui->scrPagina->setFocus(Qt::OtherFocusReason);
    });
}

ReportPreview* ReportPreview::showPreview(std::shared_ptr<ReportDocument> document, const QString& title,
                                          QMdiArea* area, bool maximised, const QSize& size, int zoomPercent,
                                          QPrinter* printer)
{
    // Drawn at the asked zoom from the start: a page of a long list drawn
    // twice is time the user waits for the first page.
    auto* preview = new ReportPreview(std::move(document), nullptr, zoomPercent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(title);
    preview->setPrinter(printer);
    if (area) {
        QMdiSubWindow* origine = area->currentSubWindow();
        QMdiSubWindow* sw = area->addSubWindow(preview);
        new RitornoOrigine(sw, origine);
        sw->setAttribute(Qt::WA_DeleteOnClose);
        if (size.isValid())
            sw->resize(size);
        if (maximised)
            sw->showMaximized();
        else
            sw->show();
        area->setActiveSubWindow(sw);
        // The preview also takes the focus: when it is made behind an options
        // dialog, closing that dialog gives the main window its focus back,
        // and the area brings forward the sub-window holding it, which must
        // be the preview, not the working window the print was asked from.
        preview->ui->scrPagina->setFocus(Qt::OtherFocusReason);
        bringToFront(preview, false);
    } else {
        preview->setWindowFlag(Qt::Window, true);
        if (size.isValid())
            preview->resize(size);
        if (maximised)
            preview->showMaximized();
        else
            preview->show();
        preview->raise();
        preview->activateWindow();
    }
    return preview;
}

// The window the preview's dialogs stand over. Not the preview itself: a
// dialog opens boxes of its own, made on its stack (the question whether to
// replace a file that exists), and a preview closed while one is open would
// delete the dialog and that box with it, under the frame that owns the box.
// Over the program's main window the dialog outlives the preview, and the
// preview's code after it checks that the preview is still there.
QWidget* ReportPreview::dialogParent()
{
    QWidget* top = window();
    return top != this ? top : nullptr;
}

QMdiSubWindow* ReportPreview::subWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void ReportPreview::setPrinter(QPrinter* printer)
{
    m_printer = printer;
}

void ReportPreview::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 400);
    int idx = ui->cboZoom->findData(m_zoom);
    if (idx < 0) {
        ui->cboZoom->addItem(QStringLiteral("%1%").arg(m_zoom), m_zoom);
        idx = ui->cboZoom->count() - 1;
    }
    ui->cboZoom->setCurrentIndex(idx);
    refresh();
}

void ReportPreview::goToPage(int index)
{
    if (!m_document || m_document->pageCount() == 0)
        return;
    m_page = std::clamp(index, 0, m_document->pageCount() - 1);
    refresh();
}

const QLabel* ReportPreview::pageLabel() const
{
    return m_view;
}

void ReportPreview::refresh()
{
    const int count = m_document ? m_document->pageCount() : 0;
    ui->lblPagina->setText(QCoreApplication::translate("ReportPreview", "Pagina %1 di %2")
                               .arg(count ? m_page + 1 : 0)
                               .arg(count));
    ui->cmdPrima->setEnabled(m_page > 0);
    ui->cmdPrecedente->setEnabled(m_page > 0);
    ui->cmdSuccessiva->setEnabled(m_page + 1 < count);
    ui->cmdUltima->setEnabled(m_page + 1 < count);
    ui->cmdStampa->setEnabled(count > 0);
    ui->cmdPdf->setEnabled(count > 0);
    if (!count) {
        m_view->clear();
        return;
    }
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double dotsPerMm = dpi / 25.4 * m_zoom / 100.0;
    QImage img = m_document->renderPage(m_page, dotsPerMm);
    const QSize size = img.size();
    // Handed over, the page becomes the pixmap without a copy of its pixels.
    m_view->setPixmap(QPixmap::fromImage(std::move(img)));
    m_view->resize(size);
}

void ReportPreview::cmdPrima_clicked() { goToPage(0); }
void ReportPreview::cmdPrecedente_clicked() { goToPage(m_page - 1); }
void ReportPreview::cmdSuccessiva_clicked() { goToPage(m_page + 1); }
void ReportPreview::cmdUltima_clicked() { goToPage(m_document ? m_document->pageCount() - 1 : 0); }

void ReportPreview::cboZoom_activated(int index)
{
    setZoom(ui->cboZoom->itemData(index).toInt());
}

void ReportPreview::warn(const QString& text)
{
    // The text names files and folders: shown as it is, never as markup.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    widgets::runGuarded(box, [](int, QMessageBox&) {});
}

bool ReportPreview::savePdf(const QString& path)
{
    try {
        m_document->writePdf(path);
        return true;
    } catch (const ReportError& e) {
        warn(e.description());
    }
    return false;
}

bool ReportPreview::printOn(QPrinter* printer)
{
    try {
        m_document->print(printer);
        return true;
    } catch (const ReportError& e) {
        warn(e.description());
    }
    return false;
}

void ReportPreview::cmdStampa_clicked()
{
    QPrinter* printer = m_printer;
    if (!printer) {
        if (!m_ownPrinter)
            m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = m_ownPrinter.get();
    }
    printer->setPageLayout(m_document->pageLayout());
    bool accepted = false;
    auto* dialog = new QPrintDialog(printer, dialogParent());
    dialog->setMinMax(1, m_document->pageCount());
    const bool open = widgets::outlives(this, [&] {
        widgets::runGuarded(dialog, [&](int result, QPrintDialog&) { accepted = result == QDialog::Accepted; });
    });
    if (!open || !accepted)
        return;
    printOn(printer);
}

void ReportPreview::cmdPdf_clicked()
{
    QString name = windowTitle().trimmed();
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    // The dialog starts in the folder the program keeps its files in, not
    // in whatever folder the program was started from.
    const QString folder = defaultFolder().isEmpty() ? QString() : QDir(defaultFolder()).filePath(name);
    QString path;
    auto* dialog = new QFileDialog(dialogParent(), QCoreApplication::translate("ReportPreview", "Salva come PDF"),
                                   (folder.isEmpty() ? name : folder) + QStringLiteral(".pdf"),
                                   QCoreApplication::translate("ReportPreview", "Documenti PDF (*.pdf)"));
    dialog->setObjectName(QStringLiteral("dlgPdf"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const bool open = widgets::outlives(this, [&] {
        widgets::runGuarded(dialog, [&](int result, QFileDialog& d) {
            if (result == QDialog::Accepted && !d.selectedFiles().isEmpty())
                path = d.selectedFiles().constFirst();
        });
    });
    if (!open || path.isEmpty())
        return;
    savePdf(path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf"));
}

} // namespace report
