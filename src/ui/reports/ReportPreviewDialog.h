#pragma once

#include "reports/ReportDocument.h"

#include <QDialog>

#include <memory>

class QPrinter;

namespace Ui {
class ReportPreviewDialog;
}

namespace zxf {

class ReportDataProvider;
class ReportPageView;

// The preview of a report: one page at a time with zoom (fit width, whole page, percentages),
// page navigation (buttons, page number, PgUp/PgDn/Home/End), printing on the program's
// printer, saving as PDF and exporting text, CSV or HTML.
//
//   ReportPreviewDialog preview(parent);
//   if (preview.prepare(reportTemplate, &provider)) // shows the window, lays out with progress
//       preview.exec();
//
// prepare() keeps the window alive while it lays the report out (the progress line counts the
// pages; closing the window cancels), and raises the engine's errors to the caller. The data
// source must outlive the dialog: the pages' sketches are drawn from it.
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    enum class ZoomMode { FitWidth, WholePage, Percent };

    explicit ReportPreviewDialog(QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    // False when the user closed the window before the report was ready.
    bool prepare(const ReportTemplate &reportTemplate, ReportDataProvider *provider);
    void setDocument(ReportDocument document);
    const ReportDocument &document() const { return m_document; }

    int currentPage() const { return m_page; } // from 0
    void setCurrentPage(int page);
    void setZoom(ZoomMode mode, int percent = 100);
    double zoomFactor() const; // 1 is the page's real size on the screen

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void fillZoomChoices();
    void zoomChosen(int index);
    void updatePageControls();
    void updateView();
    void setBusy(bool busy);
    bool navigationKey(int key);
    void printDocument();
    void savePdf();
    void exportDocument();

    std::unique_ptr<Ui::ReportPreviewDialog> m_ui;
    ReportPageView *m_view;
    ReportDocument m_document;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::FitWidth;
    int m_percent = 100;
    bool m_preparing = false;
    bool m_cancelled = false;
};

// Prints the report on the printer: copies of each page one after another (not collated),
// each page on a sheet of its size, measured from the sheet's corner. False when the printer
// refused.
bool PrintReportDocument(QPrinter &printer, const ReportDocument &document, int copies = 1, int firstPage = 0,
                         int lastPage = -1);

} // namespace zxf
