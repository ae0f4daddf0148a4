#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test binary runs with a QCoreApplication and its own user store, so no test ever
// touches the developer's real settings.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir storeDir;
    if (qEnvironmentVariableIsEmpty("ZXF_USER_STORE"))
        qputenv("ZXF_USER_STORE", storeDir.filePath(QStringLiteral("userstore.json")).toUtf8());
    return RUN_ALL_TESTS();
}
