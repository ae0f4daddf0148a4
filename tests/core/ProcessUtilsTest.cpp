/*
 * Checks the process helpers. These are command-line switch lookup, deleting a folder tree with
 * its error boxes, the program version, a file's write time as a day count, an approximate
 * comparison of date texts, and session ids. RecordingSink installs itself when constructed and
 * removes itself when destroyed, so the boxes a call shows can be counted and read. FindSwitchTest
 * sets a fixed list of three parameters before each test and clears it afterwards.
 */
#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/ProcessUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zxf;

namespace {

// Collects the plain boxes a call shows, and restores the default sink afterwards.
class RecordingSink final : public MessageSink
{
public:
    // Replaces the sink for the lifetime of this object. The destructor puts the default back even
    // when an assertion ends the test early.
    RecordingSink() { SetMessageSink(this); }
    ~RecordingSink() override { SetMessageSink(nullptr); }
    void show(Kind, const QString &text) override { shown << text; }
    bool confirm(const QString &, bool) override { return true; }
    int askTwoButtons(const QString &, const QString &, const QString &, const QString &) override { return 1; }

    QStringList shown;
};

class FindSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Index 0 is a file name, 1 holds "/Developer" inside a longer text, and 2 is a plain
        // switch.
        SetCommandLineParameters({QStringLiteral("orders.zfo370"), QStringLiteral("-x/Developer=1"),
                                  QStringLiteral("/NOPRESENTATION")});
    }
    void TearDown() override { SetCommandLineParameters({}); }
};

TEST_F(FindSwitchTest, MatchesSubstringsRegardlessOfCase)
{
    struct Case
    {
        const char *switchText;
        bool found;
        int index;
    };
    // A switch matches when it appears anywhere in a parameter, ignoring case. "/developer" is
    // found inside "-x/Developer=1" at index 1, and ".ZFO" is found in the file name at 0. When
    // nothing matches, index is set to -1; it starts at 42 to prove it is written.
    const Case cases[] = {
        {"/developer", true, 1},
        {"/nopresentation", true, 2},
        {"/NoPres", true, 2},
        {".ZFO", true, 0},
        {"/debug", false, -1},
        {"", false, -1},
    };
    for (const auto &c : cases) {
        int index = 42;
        EXPECT_EQ(FindSwitch(QString::fromUtf8(c.switchText), &index), c.found) << c.switchText;
        EXPECT_EQ(index, c.index) << c.switchText;
    }
}

TEST_F(FindSwitchTest, FirstMatchingParameterWins)
{
    // Both parameters match, and the lower index is reported.
    SetCommandLineParameters({QStringLiteral("/developer"), QStringLiteral("/DEVELOPER")});
    int index = -1;
    EXPECT_TRUE(FindSwitch(QStringLiteral("/developer"), &index));
    EXPECT_EQ(index, 0);
    // With no parameters nothing matches, and index still becomes -1.
    SetCommandLineParameters({});
    EXPECT_FALSE(FindSwitch(QStringLiteral("/developer"), &index));
    EXPECT_EQ(index, -1);
}

TEST(DeleteFolderTest, RemovesTheWholeTree)
{
    QTemporaryDir temp;
    // The name holds a space, and the nested file has a Cyrillic name.
    const QString root = temp.filePath(QStringLiteral("Temp run"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/a/b")));
    QFile file(root + QStringLiteral("/a/b/заказ.zfo370"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    RecordingSink sink;
    EXPECT_TRUE(DeleteFolder(root));
    EXPECT_FALSE(QFileInfo::exists(root));
    // A second call on the now missing folder succeeds and shows no box.
    EXPECT_TRUE(DeleteFolder(root)); // missing is fine
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST(DeleteFolderTest, FailureShowsTheReasonAndTheFolder)
{
    QTemporaryDir temp;
    const QString root = temp.filePath(QStringLiteral("locked"));
    const QString inner = root + QStringLiteral("/inner");
    ASSERT_TRUE(QDir().mkpath(inner));
    QFile(inner + QStringLiteral("/f.txt")).open(QIODevice::WriteOnly);
    // Without write permission on the folder its entries cannot be removed.
    QFile::setPermissions(inner, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // If the folder still counts as writable, removal would succeed. Write permission is then
    // given back and the test is skipped.
    if (QFileInfo(inner).isWritable()) {
        QFile::setPermissions(inner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }

    RecordingSink sink;
    EXPECT_FALSE(DeleteFolder(root));
    // Write permission is given back before the assertions, so the temporary folder can be removed
    // even if one of them fails.
    QFile::setPermissions(inner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(sink.shown.size(), 1);
    // The single box holds a reason line, CRLF, then the folder path.
    const QStringList lines = sink.shown.first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines.at(0).isEmpty());
    EXPECT_EQ(lines.at(1), root);
}

TEST(DeleteFolderTest, NeverDeletesARoot)
{
    RecordingSink sink;
    // The file-system root is refused with exactly one box.
    EXPECT_FALSE(DeleteFolder(QDir::rootPath()));
    EXPECT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(QDir::root().exists());
}

TEST(ProcessUtilsTest, ProgramFileVersionIsTheBuildVersion)
{
    EXPECT_EQ(ProgramFileVersion(), QStringLiteral("3.81.5.400"));
}

TEST(ProcessUtilsTest, FileDateIsTheLastWriteTimeAsDayCount)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("a.txt"));
    // A missing file gives 0.
    EXPECT_EQ(FileDate(path), 0.0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A local time with whole seconds. The day count must match DateTime's and format back to the
    // same text.
    const QDateTime written(QDate(2019, 12, 26), QTime(14, 30, 15));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_NEAR(FileDate(path), DateTime::fromQDateTime(written).days(), 1e-9);
    EXPECT_EQ(DateTime(FileDate(path)).toDateTimeString(), QStringLiteral("26.12.2019 14:30:15"));
}

TEST(ProcessUtilsTest, DateTextNotBeforeUsesTheApproximateKey)
{
    struct Case
    {
        const char *a, *b;
        bool notBefore;
    };
    // The key adds the day to 31 times the month, as the note below works out, so it can misorder
    // some real dates. Equal dates count as not before, and a leading zero in the day makes no
    // difference.
    const Case cases[] = {
        {"26.12.2019", "10.12.2009", true},
        {"10.12.2009", "26.12.2019", false},
        {"26.12.2019", "26.12.2019", true},
        {"06.10.2015", "6.10.2015", true},
        {"01.02.2019", "31.01.2019", true}, // 1 + 62 = 63 against 31 + 31 = 62
        {"31.01.2019", "01.02.2019", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateTextNotBefore(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.notBefore) << c.a << ' ' << c.b;
}

TEST(ProcessUtilsTest, DateTextNotBeforeRejectsMalformedDates)
{
    // Anything but three dot-separated numbers, day, month and year, throws.
    const char *bad[] = {"26.12", "26.12.20x9", "", "1.2.3.4"};
    for (const char *text : bad)
        EXPECT_THROW(DateTextNotBefore(QString::fromUtf8(text), QStringLiteral("26.12.2019")), Error) << text;
}

TEST(ProcessUtilsTest, SessionIdIsTimeStampPlusFixedDigits)
{
    // A 17-digit time stamp followed by the requested count of digits. For example, 3 gives 20
    // digits, 0 gives 17 and 12 gives 29.
    for (int i = 0; i < 200; ++i) {
        const QString id = SessionId(3);
        ASSERT_EQ(id.size(), 20) << id.toStdString();
        ASSERT_TRUE(std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c.isDigit(); })) << id.toStdString();
    }
    EXPECT_EQ(SessionId(0).size(), 17);
    EXPECT_EQ(SessionId(12).size(), 29);
    // The first eight digits are the date as yyyyMMdd. One day of slack allows for a run that
    // crosses midnight.
    const QDate stamped = QDate::fromString(SessionId(3).left(8), QStringLiteral("yyyyMMdd"));
    EXPECT_LE(std::abs(stamped.daysTo(QDate::currentDate())), 1);
}

} // namespace
