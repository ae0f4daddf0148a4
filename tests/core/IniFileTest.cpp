/*
 * Checks how IniFile reads and writes a CP1251 settings file, by looking at the bytes on disk and
 * reading them back. Each test gets a fresh temporary folder. Tests put raw or CP1251 text in
 * place with writeFile or writeText before an IniFile is built, then compare what save left with
 * fileBytes. The cases cover a missing file, case-blind names, number parsing, the written format,
 * rewriting values without disturbing other lines, merging with changes made by another program,
 * and refusing damaged files or texts the format cannot hold.
 */
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zxf;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Members start in the order they are declared, so dir has to come before path, whose
    // initializer asks dir for a file name. The folder and everything in it go away when the test
    // ends.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ZXFurniture.ini"));

    // A failed ASSERT here ends only this helper, and the test goes on. The QFile closes when it
    // leaves scope, so the bytes are on disk before any IniFile opens the path.
    void writeFile(const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Encodes the text as CP1251, so the Cyrillic test texts reach the file in the encoding
    // IniFile reads.
    void writeText(const QString &text) { writeFile(ToCp1251(text)); }
    QByteArray fileBytes() const
    {
        QFile f(path);
        // A missing or unreadable file gives an empty array, so tests can still compare bytes
        // after a save was refused or wrote nothing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsNotCreated)
{
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Firm"), QStringLiteral("Name"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FTP"), QStringLiteral("ftpPort"), 21), 21);
    EXPECT_TRUE(ini.sections().isEmpty());
    // Building the object and reading defaults must not create the file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCaseAndValuesAreTrimmed)
{
    // "[firm]" differs from "[Firm]" only in case. The expectations below show that the first
    // section's Name wins and that only the first spelling is listed. Outer spaces are trimmed
    // from the value, and a quoted value keeps the spaces inside its quotes.
    writeText(QStringLiteral("[Firm]\nName = ООО «Оконный двор» \nQuoted=\" a b \"\n[firm]\nName=second\n"));
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("FIRM"), QStringLiteral("name")), QStringLiteral("ООО «Оконный двор»"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("firm"), QStringLiteral("quoted")), QStringLiteral(" a b "));
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("Firm")});
    // Keys come back in file order, spelled as the file has them, whatever case the lookup used.
    EXPECT_EQ(ini.keys(QStringLiteral("FIRM")), (QStringList{QStringLiteral("Name"), QStringLiteral("Quoted")}));
}

TEST_F(IniFileTest, NumbersFollowTheProfileRules)
{
    // Each text is read three ways, with defaults 7 for integers, true for bools and 7 for floats.
    // For example, "12abc" gives 12 as an integer but falls back to 7 as a float, "2,5" and "2.5"
    // both give 2 and 2.5, and "99999999999" is capped at 2147483647. Only "0" gives false; every
    // other text here gives true.
    struct Case { const char *value; int integer; bool boolean; double number; };
    const Case cases[] = {
        {"42", 42, true, 42},       {"-7", -7, true, -7},        {"12abc", 12, true, 7},
        {"abc", 7, true, 7},        {"", 7, true, 7},            {"0", 0, false, 0},
        {"2,5", 2, true, 2.5},      {"2.5", 2, true, 2.5},       {"99999999999", 2147483647, true, 99999999999.0},
        {"+3", 3, true, 3},         {"-", 7, true, 7},
    };
    QString text = QStringLiteral("[N]\n");
    // Keys k0, k1 and so on, all in one section [N], one for each case.
    for (size_t i = 0; i < std::size(cases); ++i)
        text += QStringLiteral("k%1=%2\n").arg(i).arg(QLatin1String(cases[i].value));
    writeText(text);
    const IniFile ini(path);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString key = QStringLiteral("k%1").arg(i);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("N"), key, 7), cases[i].integer) << cases[i].value;
        EXPECT_EQ(ini.ReadBool(QStringLiteral("N"), key, true), cases[i].boolean) << cases[i].value;
        EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("N"), key, 7), cases[i].number) << cases[i].value;
    }
}

TEST_F(IniFileTest, WrittenValuesUseCommaDecimalsAndCrLf)
{
    IniFile ini(path);
    ini.WriteFloat(QStringLiteral("Defaults"), QStringLiteral("DefProfWidth"), 70.5);
    // The last argument 7 keeps the single-precision noise of 0.1f out of the text, so the file
    // holds "0,1".
    ini.WriteFloat(QStringLiteral("Tax"), QStringLiteral("NDSTax"), double(0.1f), 7);
    ini.WriteInteger(QStringLiteral("Money"), QStringLiteral("CurCurrency"), -3);
    ini.WriteBool(QStringLiteral("FTP"), QStringLiteral("ftpUpload"), true);
    ini.WriteString(QStringLiteral("Firm"), QStringLiteral("Name"), QStringLiteral("Ёлка"));
    ini.save();
    // Sections appear in the order of first write, separated by an empty line. The decimal mark is
    // a comma, true is written as 1, and every line ends in CRLF.
    EXPECT_EQ(fileBytes(), ToCp1251(QStringLiteral("[Defaults]\r\nDefProfWidth=70,5\r\n\r\n[Tax]\r\nNDSTax=0,1\r\n\r\n"
                                                   "[Money]\r\nCurCurrency=-3\r\n\r\n[FTP]\r\nftpUpload=1\r\n\r\n"
                                                   "[Firm]\r\nName=Ёлка\r\n")));
    const IniFile back(path);
    EXPECT_DOUBLE_EQ(back.ReadFloat(QStringLiteral("defaults"), QStringLiteral("defprofwidth"), 0), 70.5);
    EXPECT_EQ(back.ReadString(QStringLiteral("Firm"), QStringLiteral("Name")), QStringLiteral("Ёлка"));
}

// Saving changes only the values written: comments, unknown sections and keys, blank lines,
// the spelling of names and unchanged lines stay exactly where and as they were.
TEST_F(IniFileTest, RoundTripKeepsEverythingElseInPlace)
{
    const QString original = QStringLiteral(
        "; настройки фирмы\r\n"
        "[Firm]\r\n"
        "NAME = Старое имя\r\n"
        "Unknown=keep me\r\n"
        "  ; indented comment\r\n"
        "\r\n"
        "[Custom]\r\n"
        "# another comment\r\n"
        "Other = 1\r\n"
        "[Tax]\r\n"
        "NDSTax = 18\r\n");
    writeText(original);
    IniFile ini(path);
    // Matches "[Firm]" and "NAME" despite the case. The line keeps the spelling NAME, but loses
    // the spaces around '='.
    ini.WriteString(QStringLiteral("firm"), QStringLiteral("Name"), QStringLiteral("Новое имя"));
    // A new key goes after the section's last setting, ahead of the comment and the blank line
    // that follow it.
    ini.WriteString(QStringLiteral("Firm"), QStringLiteral("Phone1"), QStringLiteral("123"));
    ini.WriteFloat(QStringLiteral("Tax"), QStringLiteral("NDSTax"), 18); // same value: line untouched
    ini.save();
    EXPECT_EQ(FromCp1251(fileBytes()), QStringLiteral(
        "; настройки фирмы\r\n"
        "[Firm]\r\n"
        "NAME=Новое имя\r\n"
        "Unknown=keep me\r\n"
        "Phone1=123\r\n"
        "  ; indented comment\r\n"
        "\r\n"
        "[Custom]\r\n"
        "# another comment\r\n"
        "Other = 1\r\n"
        "[Tax]\r\n"
        "NDSTax = 18\r\n"));
}

// Another program changes the file between our load and save: its values survive ours.
TEST_F(IniFileTest, SaveReappliesOnlyOurChangesToTheCurrentFile)
{
    writeText(QStringLiteral("[A]\nx=1\ny=1\n"));
    IniFile ours(path);
    ours.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"));
    // Between load and save another writer changes y and adds section B.
    writeText(QStringLiteral("[A]\nx=1\ny=5\n[B]\nz=9\n"));
    // save rereads the file as it is now and applies only x, the one value this object wrote.
    ours.save();
    const IniFile back(path);
    EXPECT_EQ(back.ReadString(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("2"));
    EXPECT_EQ(back.ReadString(QStringLiteral("A"), QStringLiteral("y")), QStringLiteral("5"));
    EXPECT_EQ(back.ReadString(QStringLiteral("B"), QStringLiteral("z")), QStringLiteral("9"));
}

TEST_F(IniFileTest, DamagedFilesAreReportedAndLeftByteIdentical)
{
    // Some inputs are lines that are no setting, a header without ']' or a key left empty, and
    // others hold bytes that are not text. The first is built with an explicit length so that its
    // zero byte and what follows it are kept.
    const QByteArray damaged[] = {
        QByteArray("[Firm]\nName=a\0b\n", 15),
        QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16),
        QByteArray("[Firm]\nthis line is no setting\n"),
        QByteArray("[Firm\nName=x\n"),
        QByteArray("\xEF\xBB\xBF[Firm]\nName=x\n"),
        QByteArray("[Firm]\n=value without key\n"),
        QByteArray("[Firm]\nName=\x01\x02\n"),
    };
    for (const auto &bytes : damaged) {
        writeFile(bytes);
        try {
            IniFile ini(path);
            // Reaching this line means the constructor accepted the damaged bytes. The hex dump
            // tells which case it was.
            ADD_FAILURE() << "no error for " << bytes.toHex().toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        // A refused read must leave the file exactly as it was.
        EXPECT_EQ(fileBytes(), bytes);
    }
}

TEST_F(IniFileTest, DamageAppearingBeforeSaveStopsTheSave)
{
    writeText(QStringLiteral("[A]\nx=1\n"));
    IniFile ini(path);
    ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"));
    const QByteArray damaged("[A]\nbroken\n");
    // The damage appears after load. save rereads the file, finds the damage, throws and writes
    // nothing.
    writeFile(damaged);
    EXPECT_THROW(ini.save(), Error);
    EXPECT_EQ(fileBytes(), damaged);
}

TEST_F(IniFileTest, TextsTheFileCannotHoldAreRefused)
{
    IniFile ini(path);
    // Each row is a section, a key and a value. They hold a line break in the value, characters
    // CP1251 lacks, ']' in a section name, '=' in a key, an empty key, and a key starting with
    // ';'.
    const QString bad[][3] = {
        {QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("line\r\nbreak")},
        {QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("日本")},
        {QStringLiteral("A]"), QStringLiteral("k"), QStringLiteral("v")},
        {QStringLiteral("A"), QStringLiteral("k=1"), QStringLiteral("v")},
        {QStringLiteral("A"), QStringLiteral(""), QStringLiteral("v")},
        {QStringLiteral("A"), QStringLiteral(";k"), QStringLiteral("v")},
    };
    for (const auto &b : bad)
        EXPECT_THROW(ini.WriteString(b[0], b[1], b[2]), Error) << b[0].toStdString() << b[1].toStdString();
    // Every write was refused, so there is nothing to save and no file is made.
    ini.save();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, LfAndLastLineWithoutLineEndAreRead)
{
    // The first line ends in LF alone, the second in CRLF, and the last has no line end at all.
    writeFile(QByteArray("[A]\nx=1\r\ny=2"));
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("y"), 0), 2);
    // x comes back without the '\r' that followed its value.
    EXPECT_EQ(ini.keys(QStringLiteral("A")), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
}
