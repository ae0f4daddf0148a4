#pragma once

#include "reports/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class ReportDesignDlg;
}

namespace zxf {

class ReportPageView;
class TDM_Report;
class TTemplateEdit;
class TzxfOrder;

// The report template editor of developer mode, a window of its own beside the main window
// (not modal): the template's XML on the left, the pages it lays out on the right. A moment
// after the last keystroke the text is read and laid out on the demo order of the catalog (on
// an order without positions when the catalog cannot build it); a template that does not read
// or run shows its error under the text and marks the line. Templates are opened from and
// saved into the report folder; saving is atomic, asks before writing a template that does
// not read, and keeps the file's byte order mark and line ends.
class TReportDesignDlg : public QWidget
{
    Q_OBJECT

public:
    // The pause after the last keystroke before the preview is laid out anew.
    static constexpr int PreviewDelayMs = 400;

    explicit TReportDesignDlg(QWidget *parent = nullptr);
    ~TReportDesignDlg() override;

    // The editor as a window that deletes itself when closed: a new template, or the file when
    // one is given (its error is shown in a box and the editor opens on a new template).
    static TReportDesignDlg *DesignReport(QWidget *parent, const QString &fileName = {});

    // Raises zxf::Error when the file cannot be read or is not UTF-8 text.
    void loadFromFile(const QString &path);
    // Writes the text atomically; raises zxf::Error when the file cannot be written.
    void saveToFile(const QString &path);
    // False when the user cancelled or declined to save a template that does not read.
    bool save();
    bool saveAs();
    void open();

    QString fileName() const { return m_fileName; }
    bool isModified() const;

    // Reads and lays the text out now (the keystroke timer does it PreviewDelayMs later).
    void refreshPreview();
    bool previewPending() const { return m_previewTimer.isActive(); }
    int pageCount() const { return int(m_document.pages.size()); }
    int currentPage() const { return m_page; } // from 0
    void setCurrentPage(int page);
    // The line of the error shown, from 1; 0 when there is none or it has no line.
    int errorLine() const { return m_errorLine; }
    QString errorText() const { return m_errorText; }
    // Puts the editor's cursor on the error's line.
    void goToError();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void newTemplate();
    void setText(const QString &text);
    QString displayName() const;
    QString templateFolder() const;
    void updateTitle();
    void showFilePath();
    bool askSaveChanges();
    // True when the text reads as a template or the user wants it written all the same.
    bool mayWriteText() const;
    // The template file chosen in the report folder; nothing when cancelled.
    std::optional<QString> chooseFile(bool forSaving);
    void ensurePreviewData();
    void showError(const QString &message, int line);
    void clearPages();
    void updatePageControls();
    void updateView();
    double fitWidthZoom() const;

    std::unique_ptr<Ui::ReportDesignDlg> m_ui;
    ReportPageView *m_view;
    QString m_fileName;
    bool m_byteOrderMark = false;
    bool m_crlf = false;
    QTimer m_previewTimer;
    std::unique_ptr<TzxfOrder> m_order;
    std::unique_ptr<TDM_Report> m_data;
    std::unique_ptr<ReportTemplate> m_template; // the pages' sketches and pictures come from it
    ReportDocument m_document;
    int m_page = 0;
    int m_errorLine = 0;
    QString m_errorText;
};

} // namespace zxf
