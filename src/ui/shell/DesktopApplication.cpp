/*
 * Sets up the program's application object: its names, its version and its command line without
 * the program path. Any exception raised by an event handler is stopped and shown in notify.
 * InitDesktopEnvironment sets the state every desktop run needs once, then registers the order,
 * order list and selection windows.
 */
#include "ui/shell/DesktopApplication.h"

#include "core/DisplayFormat.h"
#include "core/Messages.h"
#include "core/ProcessUtils.h"
#include "ui/common/DialogFocusReturn.h"
#include "ui/common/Guarded.h"
#include "ui/common/Icons.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/ProductArt.h"
#include "ui/orders/OrderForm.h"
#include "ui/registry/OrderListForm.h"
#include "ui/selections/OrderSelectionForm.h"

namespace zxf {

TDesktopApplication::TDesktopApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Brenmar"));
    setApplicationName(QStringLiteral("Zorvex ФУРНИТУРА"));
    setApplicationVersion(ProgramFileVersion());
    SetCommandLineParameters(arguments().mid(1));
}

bool TDesktopApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        // Any exception from delivering the event is shown with ShowCurrentException, and the
        // event is reported as not handled instead of unwinding through the event loop.
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void InitDesktopEnvironment()
{
    // The sink is static, so the pointer handed to SetMessageSink stays valid until the program
    // ends.
    static DialogMessageSink sink;
    SetMessageSink(&sink);
    QLocale::setDefault(ProgramLocale());
    InstallIconTheme();
    QApplication::setWindowIcon(QIcon(ProductPicture(64)));
    RegisterOrderWindow();
    DialogFocusReturn::Install();
    RegisterOrderListWindow();
    RegisterSelectionWindow();
}

} // namespace zxf
