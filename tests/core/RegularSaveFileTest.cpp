#include "core/RegularSaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zxf {

namespace {

// A save over something that is no regular file must leave it as it is: the rename at the end
// of an atomic write would put a regular file in its place (a device node, a pipe).
TEST(RegularSaveFileTest, RefusesTargetsThatAreNoRegularFilesAndLeavesThemAlone)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString linkToPipe = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(pipe, linkToPipe));

    for (const QString &target : {pipe, folder, linkToPipe}) {
        RegularSaveFile file(target);
        EXPECT_FALSE(file.open(QIODevice::WriteOnly)) << target.toStdString();
        EXPECT_EQ(file.errorString(), QStringLiteral("это не обычный файл"));
    }
    EXPECT_FALSE(QFileInfo(pipe).isFile()) << "the pipe is still a pipe";
    EXPECT_TRUE(QFileInfo(folder).isDir());

    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    for (const QByteArray &content : {QByteArray("first"), QByteArray("second")}) {
        RegularSaveFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        ASSERT_TRUE(file.commit());
    }
    QFile written(plain);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("second"));
}

} // namespace

} // namespace zxf
