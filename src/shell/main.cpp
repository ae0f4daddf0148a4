#include "core/ProcessUtils.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvex"));
    QApplication::setApplicationVersion(zxf::ProgramFileVersion());
    zxf::SetCommandLineParameters(app.arguments().mid(1));

    // The real multi-document main window comes with the windows; for now an empty frame.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zorvex ФУРНИТУРА"));
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
