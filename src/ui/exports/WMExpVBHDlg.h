#pragma once

#include "ui/exports/ExportDlg.h"

#include <QUrl>
#include <functional>
#include <memory>

namespace Ui {
class TWMExpVBHDlg;
}

namespace zxf {

// "Экспорт XML": the XML order document, uploaded to the firm's FTP server when ticked and
// offered for viewing, both only after the file was written.
class TWMExpVBHDlg : public TExportDlg
{
    Q_OBJECT
public:
    explicit TWMExpVBHDlg(QWidget *parent = nullptr);
    ~TWMExpVBHDlg() override;

    // Opens the written file for viewing; the desktop's handler unless a test replaces it.
    using FileViewer = std::function<void(const QUrl &file)>;
    static void setFileViewer(FileViewer viewer);

protected:
    void prepare() override;
    void afterWrite(const QString &fileName) override;

private:
    std::unique_ptr<Ui::TWMExpVBHDlg> m_ui;
};

} // namespace zxf
