#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(ZXF_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(ZXF_TEST_PAINTS)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Every test binary runs with a QCoreApplication and its own user store, whatever store
// ZXF_USER_STORE names: test binaries run in parallel must not share one, and no test may
// ever touch the developer's real settings. Binaries that paint text get a QGuiApplication on
// the offscreen platform instead (fonts need one; no display is needed), binaries that show
// windows a QApplication there.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#if defined(ZXF_TEST_PAINTS) || defined(ZXF_TEST_WIDGETS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    QTemporaryDir storeDir;
    qputenv("ZXF_USER_STORE", storeDir.filePath(QStringLiteral("userstore.json")).toUtf8());
    return RUN_ALL_TESTS();
}
