#pragma once
// The preview window of a report: one page at a time, page navigation, zoom,
// print and save as PDF. It works as an MDI child when given a QMdiArea and
// as a top-level window otherwise.

#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;

namespace Ui { class ReportPreview; }

namespace report {

class ReportDocument;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    // The first page is drawn once, at `zoomPercent`.
    explicit ReportPreview(std::shared_ptr<ReportDocument> document, QWidget* parent = nullptr,
                           int zoomPercent = 100);
    ~ReportPreview() override;

    // Shows the preview: inside `area` (a sub-window) when given, otherwise as a
    // window of its own. maximised, or sized to `size` (pixels) when valid.
    // The preview deletes itself when closed.
    static ReportPreview* showPreview(std::shared_ptr<ReportDocument> document, const QString& title,
                                      QMdiArea* area, bool maximised, const QSize& size, int zoomPercent,
                                      QPrinter* printer);

    // Brings a preview shown in an area to the front once the events queued
    // now have run (those of previews opened after it included), active,
    // with the keyboard, maximised when asked: a batch of previews ends with
    // the one the user asked for in front, not the last one made.
    static void bringToFront(ReportPreview* preview, bool maximised);

    // The window's name as the translators give `source` in `context`, now
    // and again at each switch of language (the Finestra menu lists it so).
    void setTranslatedTitle(const char* context, const QString& source);

    std::shared_ptr<ReportDocument> document() const { return m_document; }
    QMdiSubWindow* subWindow() const;

    // The printer the Print button prints on (a printer of its own when none).
    void setPrinter(QPrinter* printer);

    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    int currentPage() const { return m_page; }       // from 0
    void goToPage(int index);
    const QLabel* pageLabel() const;                  // the page being shown

    // The commands of the buttons without their dialogs; false (with a
    // message box) when the output cannot be written.
    bool savePdf(const QString& path);
    bool printOn(QPrinter* printer);

    // The folder the "save as PDF" dialog starts in ("" for the working
    // folder); the program sets its archive folder.
    static void setDefaultFolder(const QString& folder);
    static QString defaultFolder();

protected:
    // On QEvent::LanguageChange the designed texts and the page count are
    // set again through QCoreApplication::translate.
    void changeEvent(QEvent* e) override;
    // Closed, the preview is done with: a dialog of its own still open
    // writes and prints nothing for it once answered.
    void closeEvent(QCloseEvent* e) override;

private slots:
    void cmdPrima_clicked();
    void cmdPrecedente_clicked();
    void cmdSuccessiva_clicked();
    void cmdUltima_clicked();
    void cboZoom_activated(int index);
    void cmdStampa_clicked();
    void cmdPdf_clicked();

private:
    void refresh();
    void warn(const QString& text);
    QWidget* dialogParent();
    std::unique_ptr<Ui::ReportPreview> ui;
    std::shared_ptr<ReportDocument> m_document;
    QLabel* m_view = nullptr;
    std::unique_ptr<QPrinter> m_ownPrinter;
    QPrinter* m_printer = nullptr;
    int m_zoom = 100;
    int m_page = 0;
    QByteArray m_titleContext;
    QByteArray m_titleSource;
};

} // namespace report
