/*
 * Adds to the shared export dialog the XML form and an FTP upload tick that starts from the
 * setup's value. After a written file it uploads the file when the tick is set, then offers to
 * open it through a replaceable viewer or, failing that, the desktop's handler.
 */
#include "ui/exports/WMExpVBHDlg.h"
#include "ui_WMExpVBHDlg.h"

#include "config/Setup.h"
#include "core/Messages.h"
#include "exports/FtpUpload.h"
#include "ui/common/WaitCursor.h"

#include <QDesktopServices>

namespace zxf {

namespace {

TWMExpVBHDlg::FileViewer &fileViewer()
{
    // A function-local static holds one viewer shared by every instance. It stays empty until
    // setFileViewer is called.
    static TWMExpVBHDlg::FileViewer viewer;
    return viewer;
}

} // namespace

TWMExpVBHDlg::TWMExpVBHDlg(QWidget *parent) : TExportDlg(ExportKind::Xml, parent), m_ui(std::make_unique<Ui::TWMExpVBHDlg>())
{
    m_ui->setupUi(this);
    bindFields({m_ui->FirmIDEdit, m_ui->FirmNameEdit, m_ui->OrderNoEdit, m_ui->OrderListEdit, m_ui->OrderDateEdit,
                m_ui->FileNameEdit, m_ui->OrderCommentEdit},
               m_ui->OKBut, m_ui->CancelBut);
}

TWMExpVBHDlg::~TWMExpVBHDlg() = default;

void TWMExpVBHDlg::setFileViewer(FileViewer viewer)
{
    fileViewer() = std::move(viewer);
}

void TWMExpVBHDlg::prepare()
{
    m_ui->UploadFTPCheck->setChecked(Setup().ftpUpload);
}

void TWMExpVBHDlg::afterWrite(const QString &fileName)
{
    if (m_ui->UploadFTPCheck->isChecked()) {
        HourglassCursor wait;
        // The upload runs under a wait cursor that ends before the question below is shown.
        UploadExportFile(FtpUploader(FtpSettings::fromSetup(Setup())), fileName);
    }
    // Any answer other than 1 leaves the file unopened.
    if (AskTwoButtons(QStringLiteral("Откыть файл экспорта для просмотра?"), QStringLiteral("Открыть"),
                      QStringLiteral("Не открывать"), QStringLiteral("Вопрос"))
        != 1)
        return;
    const QUrl file = QUrl::fromLocalFile(fileName);
    // An empty std::function tests false here, so the desktop handler is used until a viewer has
    // been set.
    if (fileViewer())
        fileViewer()(file);
    else
        QDesktopServices::openUrl(file);
}

} // namespace zxf
