#include "DemoInstallation.h"
#include "ui/common/MessageBoxes.h"
#include "ui/shell/DesktopApplication.h"

#include <gtest/gtest.h>

namespace {

// Boxes an earlier test left unread are not the next test's.
class ForgetBoxes : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override { zxf::DialogMessageSink::takeBoxes(); }
};

} // namespace

// Every GUI test binary runs offscreen with a QApplication, the program's environment and
// its own user store (whatever ZXF_USER_STORE says, so a user's real settings are never
// touched); message boxes are recorded instead of shown.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    zxf::OffscreenPrivateRun run;
    zxf::TDesktopApplication app(argc, argv);
    zxf::InitDesktopEnvironment();
    zxf::DialogMessageSink::setTesting(true);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetBoxes);
    return RUN_ALL_TESTS();
}
