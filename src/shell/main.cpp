#include "ui/shell/DesktopApplication.h"
#include "ui/shell/StartupSequence.h"

int main(int argc, char **argv)
{
    zxf::TDesktopApplication app(argc, argv);
    zxf::InitDesktopEnvironment();
    return zxf::RunDesktopProgram();
}
