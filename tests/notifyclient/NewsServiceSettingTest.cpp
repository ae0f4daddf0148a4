// The news service's address as the installer's command stores it and the program reads it.
#include "notifyclient/NotifyUtilsAPI.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

// The installer sets the address with "zorvex-cli config news-service"; the program reads it at
// start. Only a web address of the endpoint list is stored; anything else changes nothing.
TEST(NewsServiceSetting, InstallerCommandSetsWhatTheProgramReads)
{
    const auto cli = [](const QStringList &args) {
        QProcess process;
        process.start(QStringLiteral(ZXF_CLI_PATH), QStringList{QStringLiteral("config"), QStringLiteral("news-service")} + args);
        process.waitForFinished(60000);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    const QString local = QStringLiteral("http://127.0.0.1:8400/urllist.host.json");
    const QString maker = QStringLiteral("https://news.example.com/zxf/urllist.host.json");
    ASSERT_EQ(cli({QStringLiteral("--off")}), 0);
    EXPECT_EQ(NotifyEndpointListAddress(), QString());

    ASSERT_EQ(cli({local}), 0);
    EXPECT_EQ(NotifyEndpointListAddress(), local);
    ASSERT_EQ(cli({maker}), 0);
    EXPECT_EQ(NotifyEndpointListAddress(), maker);

    for (const char *refused : {"file:///etc/urllist.host.json", "ftp://127.0.0.1/urllist.host.json",
                                "http:///urllist.host.json", "https://news.example.com/zxf/other.json",
                                "news.example.com/urllist.host.json"}) {
        SCOPED_TRACE(refused);
        EXPECT_NE(cli({QString::fromLatin1(refused)}), 0);
        EXPECT_EQ(NotifyEndpointListAddress(), maker);
    }

    ASSERT_EQ(cli({QStringLiteral("--off")}), 0);
    EXPECT_EQ(NotifyEndpointListAddress(), QString());
}

} // namespace
