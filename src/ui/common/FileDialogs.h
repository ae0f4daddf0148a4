#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace zxf {

// One open or save dialog of the program: its title, filters (each "Заказ (*.zfo370)"), the
// filter chosen at start (counted from 1), folder, proposed name and default extension.
struct FileDialogRequest
{
    enum class Mode { OpenFiles, OpenFile, Save };
    Mode mode = Mode::OpenFile;
    QString objectName; // "OpenOrderDlg", "SaveOrderDlg"
    QString title;
    QStringList filters;
    int filterIndex = 1;
    QString folder;
    QString fileName;
    QString defaultSuffix; // without the dot
};

struct FileDialogResult
{
    QStringList files; // in the order the user chose them
    int filterIndex = 1;
};

// Filters written "Заказ (*.zfo370)|*.zfo370|Все файлы (*.*)|*.*": the descriptions, which
// carry their patterns.
QStringList FileDialogFilters(const QString &pairs);

// "Открыть заказ...": several order files of either version, from the orders folder; the
// registry registers them, a selection takes their positions.
FileDialogRequest OrderFilesRequest();

// Shows the dialog; nothing when the user cancelled. Tests install a runner of their own that
// answers instead of a dialog (an empty runner brings the real dialog back).
std::optional<FileDialogResult> RunFileDialog(QWidget *parent, const FileDialogRequest &request);
using FileDialogRunner = std::function<std::optional<FileDialogResult>(const FileDialogRequest &)>;
void SetFileDialogRunner(FileDialogRunner runner);

} // namespace zxf
