#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test binary runs with a QCoreApplication and its own user store, whatever store
// ZXF_USER_STORE names: test binaries run in parallel must not share one, and no test may
// ever touch the developer's real settings.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir storeDir;
    qputenv("ZXF_USER_STORE", storeDir.filePath(QStringLiteral("userstore.json")).toUtf8());
    return RUN_ALL_TESTS();
}
