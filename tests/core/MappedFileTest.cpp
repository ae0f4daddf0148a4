// Whole files for reading: mapped when they can be, read otherwise, and refused cleanly when
// another program changes them while they are read.

#include "core/Error.h"
#include "core/MappedFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using zxf::MappedFile;

// Three pages and a bit, with no zero byte, so that zeros show where bytes were lost.
QByteArray pattern()
{
    QByteArray bytes(3 * 4096 + 10, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char('A' + i % 26);
    return bytes;
}

class MappedFileTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &data) const
    {
        const QString file = dir.filePath(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return file;
    }

    QTemporaryDir dir;
};

TEST_F(MappedFileTest, MapsRegularFilesReadsTheRestAndRefusesWhatIsTooLarge)
{
    struct Case
    {
        const char *name;
        QString file;
        qint64 maxSize;
        bool mapped;
        QByteArray bytes;
        QString error; // a part of the message, which names the file
    };
    const QByteArray content = pattern();
    std::vector<Case> cases = {
        {"regular", write(QStringLiteral("a.bin"), content), 1 << 20, true, content, {}},
        {"at the limit", write(QStringLiteral("b.bin"), "12345"), 5, true, "12345", {}},
        {"empty", write(QStringLiteral("empty.bin"), {}), 100, false, {}, {}},
        {"over the limit", write(QStringLiteral("c.bin"), "123456"), 5, false, {}, QStringLiteral("файл слишком велик (6 байт)")},
        {"missing", dir.filePath(QStringLiteral("none.bin")), 100, false, {}, QStringLiteral("none.bin: ")},
        {"folder", dir.path(), 100, false, {}, QDir::toNativeSeparators(dir.path()) + QStringLiteral(": ")},
    };
#ifdef Q_OS_UNIX
    // Devices cannot be mapped: one that ends is read, one that never ends is cut off.
    cases.push_back({"device that ends", QStringLiteral("/dev/null"), 100, false, {}, {}});
    cases.push_back({"device that never ends", QStringLiteral("/dev/zero"), 1 << 16, false, {},
                     QStringLiteral("/dev/zero: файл слишком велик (больше 65536 байт)")});
#endif
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const MappedFile file(c.file, c.maxSize);
            EXPECT_TRUE(c.error.isEmpty());
            EXPECT_EQ(file.isMapped(), c.mapped);
            EXPECT_EQ(file.bytes(), c.bytes);
            EXPECT_NO_THROW(file.requireUnchanged());
        } catch (const zxf::Error &e) {
            EXPECT_FALSE(c.error.isEmpty()) << e.what();
            EXPECT_TRUE(e.message().contains(c.error)) << e.what();
        }
    }
}

// Files mapped at once beyond the guarded places are read instead, with the same content.
TEST_F(MappedFileTest, ManyFilesAtOnceAllHaveTheirContent)
{
    std::vector<std::unique_ptr<MappedFile>> files;
    for (int i = 0; i < 80; ++i)
        files.push_back(std::make_unique<MappedFile>(write(QStringLiteral("%1.bin").arg(i), QByteArray::number(i)), 100));
    int mapped = 0;
    for (int i = 0; i < 80; ++i) {
        EXPECT_EQ(files[i]->bytes(), QByteArray::number(i));
        mapped += files[i]->isMapped() ? 1 : 0;
    }
    EXPECT_GT(mapped, 0);
    EXPECT_LT(mapped, 80);
}

// Another program changes the file after it was mapped: the bytes stay readable (a file cut
// short reads as zeros past its new end, where the program would otherwise die of SIGBUS),
// and the read is refused. A file replaced by a save is another file: the mapped one is read
// whole and unchanged.
TEST_F(MappedFileTest, AChangeWhileMappedIsRefusedWithoutEndingTheProgram)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &file)> change;
        QByteArray expected; // the mapped bytes after the change
        bool refused;
    };
    const QByteArray content = pattern();
    const QByteArray cut = content.left(100) + QByteArray(content.size() - 100, '\0');
    QByteArray rewritten = content;
    rewritten.fill('x');
    const Case cases[] = {
        {"untouched", [](const QString &) {}, content, false},
        {"replaced by a save",
         [](const QString &file) {
             QSaveFile save(file);
             save.open(QIODevice::WriteOnly);
             save.write("new");
             save.commit();
         },
         content, false},
        {"grown", [](const QString &file) {
             QFile f(file);
             f.open(QIODevice::Append);
             f.write("more");
         },
         content, true},
        {"cut short", [](const QString &file) { QFile::resize(file, 100); }, cut, true},
        {"rewritten in place",
         [&rewritten](const QString &file) {
             QFile f(file);
             f.open(QIODevice::ReadWrite);
             f.write(rewritten);
             f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(5), QFileDevice::FileModificationTime);
         },
         rewritten, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = write(QStringLiteral("order.bin"), content);
        const MappedFile file(name, 1 << 20);
        ASSERT_EQ(file.bytes(), content);
        c.change(name);
        EXPECT_EQ(file.bytes().toByteArray(), c.expected);
        if (c.refused)
            EXPECT_THROW(file.requireUnchanged(), zxf::Error);
        else
            EXPECT_NO_THROW(file.requireUnchanged());
    }
}

#ifdef Q_OS_UNIX
// A named pipe, as a shell's process substitution hands one over, is read to its end; its
// writer touching it meanwhile is no change of what was read.
TEST_F(MappedFileTest, APipeIsReadToItsEnd)
{
    const QString name = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    std::thread writer([&name] {
        QFile pipe(name);
        pipe.open(QIODevice::WriteOnly); // waits for the reader
        pipe.write("abc");
        pipe.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a later time of last write
        pipe.write("def");
    });
    const MappedFile file(name, 100);
    writer.join();
    EXPECT_FALSE(file.isMapped());
    EXPECT_EQ(file.bytes(), "abcdef");
    EXPECT_NO_THROW(file.requireUnchanged());
}
#endif

} // namespace
