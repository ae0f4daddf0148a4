/*
 * Describes and runs the program's open and save dialogs. OrderFilesRequest fills a request for
 * opening order files, and FileDialogFilters turns pipe-separated pairs into the description list
 * the dialog takes. RunFileDialog either hands the request to the runner installed by
 * SetFileDialogRunner or maps it onto a QFileDialog, then reads back the chosen files and the
 * 1-based filter index.
 */
#include "ui/common/FileDialogs.h"

#include "config/InstallConfig.h"

#include <QFileDialog>

namespace zxf {

namespace {

// Empty until SetFileDialogRunner installs one; while it is empty, RunFileDialog shows a real
// dialog.
FileDialogRunner g_runner;

} // namespace

FileDialogRequest OrderFilesRequest()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::OpenFiles;
    request.objectName = QStringLiteral("OpenOrderDlg");
    request.title = QStringLiteral("Открыть заказ...");
    request.filters = FileDialogFilters(QStringLiteral("Заказ (*.zfo *.zfo370)|*.zfo;*.zfo370|Все файлы (*.*)|*.*"));
    request.folder = OrdersDir();
    request.defaultSuffix = QStringLiteral("zfo");
    return request;
}

QStringList FileDialogFilters(const QString &pairs)
{
    // Even parts are descriptions and odd parts are patterns: "A (*.a)|*.a|B (*.b)|*.b" gives ["A
    // (*.a)", "B (*.b)"]. A trailing description with no pattern is dropped, and an empty string
    // gives an empty list.
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList descriptions;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        descriptions << parts.at(i);
    return descriptions;
}

void SetFileDialogRunner(FileDialogRunner runner) { g_runner = std::move(runner); }

std::optional<FileDialogResult> RunFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    if (g_runner)
        return g_runner(request);

    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setObjectName(request.objectName);
    dialog.setNameFilters(request.filters);
    // filterIndex counts from 1; an index out of range is ignored, and the dialog keeps its
    // default filter.
    if (request.filterIndex >= 1 && request.filterIndex <= request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.filterIndex - 1));
    dialog.setDefaultSuffix(request.defaultSuffix);
    switch (request.mode) {
    case FileDialogRequest::Mode::OpenFiles:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileDialogRequest::Mode::OpenFile:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogRequest::Mode::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    FileDialogResult result;
    result.files = dialog.selectedFiles();
    // indexOf gives -1 when the chosen filter is not in the list, which makes 0 and falls back to
    // the requested index; choosing the second filter gives 1 + 1 = 2.
    result.filterIndex = int(request.filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (result.filterIndex < 1)
        result.filterIndex = request.filterIndex;
    return result;
}

} // namespace zxf
