/*
 * Table-driven tests for the free text and path helpers of TextUtils: folder normalising,
 * splitting a path into folder, name and extension, blank removal, replacement, separated item
 * lists, padding, file-name cleaning, integer parsing, and storing paths relative to a data folder
 * behind a leading '%'. Each table pairs an input with its exact expected output and prints the
 * input on failure. Expected paths are passed through Native or QDir::toNativeSeparators, since
 * the path helpers give platform separators; the last test makes real files in a temporary folder
 * to check lookup in another case.
 */
#include "core/TextUtils.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zxf;

namespace {

// Turns each '/' into the platform separator, so expected paths written with '/' also hold on
// Windows.
QString Native(QString path) { return path.replace(QLatin1Char('/'), QDir::separator()); }

struct DirCase
{
    const char *input;
    const char *expected;
};

TEST(TextUtilsTest, NormalizeDirTrimsBlanksAndOneTrailingSeparator)
{
    const DirCase cases[] = {
        {"  C:\\Data\\Orders\\  ", "C:\\Data\\Orders"},
        {"C:\\", "C:"},
        {"\\", ""},
        {"/", ""},
        {"/srv/zorvex/", "/srv/zorvex"},
        {"/srv/zorvex//", "/srv/zorvex/"}, // only one separator goes
        {"   ", ""},
        {"/srv/zorvex", "/srv/zorvex"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeDir(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(TextUtilsTest, FilePartSelectsFolderNameAndExtension)
{
    struct Case
    {
        const char *path;
        bool folder, name, extension;
        const char *expected;
    };
    // The folder keeps its trailing separator and the extension keeps its dot; only the last dot
    // of the name starts an extension, "C:" counts as a folder, and folder with extension but no
    // name gives an empty text.
    const Case cases[] = {
        {"/data/orders/A-17.zfo370", true, true, true, "/data/orders/A-17.zfo370"},
        {"/data/orders/A-17.zfo370", true, false, false, "/data/orders/"},
        {"/data/orders/A-17.zfo370", false, true, true, "A-17.zfo370"},
        {"/data/orders/A-17.zfo370", false, false, true, ".zfo370"},
        {"/data/orders/A-17.zfo370", true, true, false, "/data/orders/A-17"},
        {"/data/orders/A-17.zfo370", false, true, false, "A-17"},
        {"/data/orders/A-17.zfo370", true, false, true, ""},
        {"/data/orders/A-17.zfo370", false, false, false, ""},
        {"C:\\Data\\report.v2\\List.frf", true, false, false, "C:\\Data\\report.v2\\"},
        {"C:\\Data\\report.v2\\List", false, false, true, ""}, // a dot in the folder is no extension
        {"C:List.frf", true, false, false, "C:"},
        {"archive.tar.gz", false, true, false, "archive.tar"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FilePart(QString::fromUtf8(c.path), c.folder, c.name, c.extension), QString::fromUtf8(c.expected))
            << c.path << ' ' << c.folder << c.name << c.extension;
}

TEST(TextUtilsTest, RemoveBlanksLeavesZeroForEmptyText)
{
    // Every blank goes, inner ones included.
    EXPECT_EQ(RemoveBlanks(QStringLiteral(" 1 234,5 ")), QStringLiteral("1234,5"));
    // Text that is empty after removing blanks becomes "0", whether it held blanks or nothing.
    EXPECT_EQ(RemoveBlanks(QStringLiteral("   ")), QStringLiteral("0"));
    EXPECT_EQ(RemoveBlanks(QString()), QStringLiteral("0"));
}

TEST(TextUtilsTest, ReplaceTextCases)
{
    struct Case
    {
        const char *source, *search, *replacement;
        bool ignoreCase, firstOnly;
        const char *expected;
    };
    // The arguments after the replacement are ignoreCase and firstOnly; matching goes left to
    // right without overlap and never rescans inserted text, so "aaa" with "aa" to "aab" gives
    // "aaba"; an empty search leaves the text, but an empty source with an empty search gives the
    // replacement.
    const Case cases[] = {
        {"Рама рама РАМА", "рама", "створка", true, false, "створка створка створка"},
        {"Рама рама РАМА", "рама", "створка", false, false, "Рама створка РАМА"},
        {"Рама рама РАМА", "рама", "створка", true, true, "створка рама РАМА"},
        {"aXbxc", "x", "--", true, false, "a--b--c"}, // unchanged parts keep their case
        {"aaaa", "aa", "b", false, false, "bb"},      // no overlap
        {"aaa", "aa", "aab", false, false, "aaba"},   // replaced text is not scanned again
        {"abc", "abc", "", false, false, ""},
        {"abc", "b", "b", true, false, "abc"},
        {"abc", "", "x", false, false, "abc"},
        {"", "", "x", false, false, "x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceText(QString::fromUtf8(c.source), QString::fromUtf8(c.search),
                              QString::fromUtf8(c.replacement), c.ignoreCase, c.firstOnly),
                  QString::fromUtf8(c.expected))
            << c.source << " / " << c.search;
}

TEST(TextUtilsTest, SeparatedListsCountAndPickItems)
{
    // An empty list has no items; a trailing separator adds an empty third item; each character of
    // the separator text separates, so "1;2,3" has three.
    EXPECT_EQ(ItemCount(QString(), QStringLiteral(",")), 0);
    EXPECT_EQ(ItemCount(QStringLiteral("12,15"), QStringLiteral(",")), 2);
    EXPECT_EQ(ItemCount(QStringLiteral("12,15,"), QStringLiteral(",")), 3);
    EXPECT_EQ(GetItem(QStringLiteral("12,15,"), 3, QStringLiteral(","), true), QString());
    EXPECT_EQ(ItemCount(QStringLiteral("1;2,3"), QStringLiteral(",;")), 3);

    // GetItem counts from 1 and trims blanks only when its last argument is true; 0 and 4 are out
    // of range and give an empty text.
    const QString list = QStringLiteral(" 12 ; 15;ABC");
    EXPECT_EQ(GetItem(list, 1, QStringLiteral(";"), true), QStringLiteral("12"));
    EXPECT_EQ(GetItem(list, 1, QStringLiteral(";"), false), QStringLiteral(" 12 "));
    EXPECT_EQ(GetItem(list, 3, QStringLiteral(";"), true), QStringLiteral("ABC"));
    EXPECT_EQ(GetItem(list, 0, QStringLiteral(";"), true), QString());
    EXPECT_EQ(GetItem(list, 4, QStringLiteral(";"), true), QString());

    // HasItem compares trimmed items whole and with case: " 15" matches "15", while "1" and "abc"
    // match nothing.
    EXPECT_TRUE(HasItem(list, QStringLiteral("15"), QStringLiteral(";")));
    EXPECT_FALSE(HasItem(list, QStringLiteral("abc"), QStringLiteral(";"))); // exact match
    EXPECT_FALSE(HasItem(list, QStringLiteral("1"), QStringLiteral(";")));
    // An empty list holds no items, so not even an empty item is found.
    EXPECT_FALSE(HasItem(QString(), QString(), QStringLiteral(";")));
}

TEST(TextUtilsTest, AddUniqueItemAppendsUnlessPresent)
{
    // An empty list takes the item without a separator; with the last argument true, "8" is found
    // in "7, 8" after trimming and nothing changes, while false appends it again.
    EXPECT_EQ(AddUniqueItem(QString(), QStringLiteral("7"), QStringLiteral(","), true), QStringLiteral("7"));
    EXPECT_EQ(AddUniqueItem(QStringLiteral("7, 8"), QStringLiteral("8"), QStringLiteral(","), true),
              QStringLiteral("7, 8"));
    EXPECT_EQ(AddUniqueItem(QStringLiteral("7,8"), QStringLiteral("8"), QStringLiteral(","), false),
              QStringLiteral("7,8,8"));
    EXPECT_EQ(AddUniqueItem(QStringLiteral("7,8"), QStringLiteral("9"), QStringLiteral(","), true),
              QStringLiteral("7,8,9"));
}

TEST(TextUtilsTest, PaddingKeepsTheFieldWidth)
{
    struct Case
    {
        bool left;
        const char *text;
        int width;
        bool trim;
        char pad;
        const char *expected;
    };
    // When the text is too long, PadLeft keeps its rightmost characters and PadRight its leftmost;
    // trimming happens before padding, so " 42 " trimmed gives "   42" and untrimmed takes only
    // one pad character.
    const Case cases[] = {
        {true, "123456789", 7, false, ' ', "3456789"},
        {true, "42", 5, false, '0', "00042"},
        {true, " 42 ", 5, true, ' ', "   42"},
        {true, " 42 ", 5, false, ' ', "  42 "},
        {false, "AB", 4, false, ' ', "AB  "},
        {false, "123456789", 7, false, ' ', "1234567"},
        {false, " AB", 4, true, '.', "AB.."},
        {false, "AB", 0, false, ' ', ""},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QChar pad = QLatin1Char(c.pad);
        const QString result = c.left ? PadLeft(text, c.width, c.trim, pad) : PadRight(text, c.width, c.trim, pad);
        EXPECT_EQ(result, QString::fromUtf8(c.expected)) << (c.left ? "PadLeft " : "PadRight ") << c.text;
    }
}

TEST(TextUtilsTest, MakeSafeFileNameReplacesEveryUnsafeCharacter)
{
    // 21 characters, each counted as unsafe.
    const QString unsafe = QStringLiteral("\\/:*?,;\"`!(){}[]<>|%'");
    EXPECT_EQ(unsafe.size(), 21);
    // Each unsafe character is replaced one for one, so the length stays 21.
    EXPECT_EQ(MakeSafeFileName(unsafe, QLatin1Char('_')), QString(21, QLatin1Char('_')));
    // Spaces, the dot, Cyrillic letters and "№" are kept.
    EXPECT_EQ(MakeSafeFileName(QStringLiteral("Заказ №12 (ООО \"Окна\").txt"), QLatin1Char('_')),
              QStringLiteral("Заказ №12 _ООО _Окна__.txt"));
}

TEST(TextUtilsTest, StrToIntSafeGivesZeroForNonNumbers)
{
    EXPECT_EQ(StrToIntSafe(QStringLiteral("-17")), -17);
    // Blanks around the number are allowed.
    EXPECT_EQ(StrToIntSafe(QStringLiteral(" 250 ")), 250);
    // Trailing letters, a decimal point, empty text and a value beyond int all give 0 instead of a
    // partial number.
    EXPECT_EQ(StrToIntSafe(QStringLiteral("12a")), 0);
    EXPECT_EQ(StrToIntSafe(QStringLiteral("1.5")), 0);
    EXPECT_EQ(StrToIntSafe(QString()), 0);
    EXPECT_EQ(StrToIntSafe(QStringLiteral("99999999999")), 0);
}

TEST(TextUtilsTest, DirPathEncodingSurvivesAMoveOfTheDataFolder)
{
    struct Case
    {
        const char *folder, *path, *encoded;
    };
    // The folder matches without regard to case; what follows it keeps its own case.
    const Case cases[] = {
        {"C:\\Zorvex\\Orders", "c:\\zorvex\\orders\\2024\\a-17.zfo370", "%2024/a-17.zfo370"},
        {"/srv/Zorvex/Orders/", "/srv/zorvex/orders/Заказ 17.zfo370", "%Заказ 17.zfo370"},
        {"/srv/Zorvex/Orders", "/srv/zorvex/ordersold/a.zfo370", "/srv/zorvex/ordersold/a.zfo370"},
        {"/srv/Zorvex/Orders", "%sub\\a.zfo370", "%sub/a.zfo370"},
        {"/srv/Zorvex/Orders", "/srv/Zorvex/Orders/", "/srv/Zorvex/Orders/"}, // nothing after the folder
        {"", "/srv/a.zfo370", "/srv/a.zfo370"}, // no folder, nothing relative
    };
    for (const auto &c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        // A path inside the folder becomes '%' plus the rest; "ordersold" is not inside "orders"
        // because the match must end at a separator, an already encoded path only has its
        // separators changed, and the folder itself or an empty folder leaves the path as given.
        const QString encoded = EncodeDirPath(folder, QString::fromUtf8(c.path));
        EXPECT_EQ(encoded, Native(QString::fromUtf8(c.encoded))) << c.path;
    }

    const QString encoded = EncodeDirPath(QStringLiteral("C:\\Zorvex\\Orders"),
                                          QStringLiteral("c:\\zorvex\\orders\\2024\\a-17.zfo370"));
    // The '%' is replaced by the new folder, its trailing separator not doubled, so a path stored
    // under C:\Zorvex\Orders resolves under /mnt/Moved/Orders.
    EXPECT_EQ(DecodeDirPath(QStringLiteral("/mnt/Moved/Orders/"), encoded),
              Native(QStringLiteral("/mnt/Moved/Orders/2024/a-17.zfo370")));
    // A path without '%' passes through with only native separators.
    EXPECT_EQ(DecodeDirPath(QStringLiteral("/mnt/orders"), QStringLiteral("/abs/x.zfo370")),
              Native(QStringLiteral("/abs/x.zfo370")));
}

TEST(TextUtilsTest, ResolvePathCaseFindsAFileWrittenInAnotherCase)
{
    // The file name mixes case and Cyrillic, so the upper-cased lookup below must fold both.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Orders/2024")));
    QFile file(dir.filePath(QStringLiteral("Orders/2024/Заказ 5.zfo370")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const QString exact = dir.filePath(QStringLiteral("Orders/2024/Заказ 5.zfo370"));
    // A path spelled exactly returns itself with native separators.
    EXPECT_EQ(ResolvePathCase(exact), QDir::toNativeSeparators(exact));
    // As an older version stored it: everything after the data folder upper-cased.
    EXPECT_EQ(ResolvePathCase(dir.filePath(QStringLiteral("ORDERS/2024/ЗАКАЗ 5.ZFO370"))),
              QDir::toNativeSeparators(exact));
    // No file in any case: the path comes back as given, with native separators.
    const QString missing = dir.filePath(QStringLiteral("ORDERS/2025/X.ZFO370"));
    // The missing folder 2025 means no other spelling can be found, so no part of this path is
    // changed.
    EXPECT_EQ(ResolvePathCase(missing), QDir::toNativeSeparators(missing));
}

} // namespace
