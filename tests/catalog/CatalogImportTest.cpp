/*
 * Drives the catalog import end to end: a temporary source folder of CSV and Paradox files is
 * imported into a temporary destination folder, and the result is read back column by column in
 * record order. ImportTest gives each test a fresh pair of folders and reads through one named
 * connection, which TearDown closes. ImportErrorTest runs a table of bad sources through one
 * check. First a good import is made. Then a replacing import must throw the listed message and
 * leave the catalog file byte for byte unchanged. The remaining tests cover truncated Paradox
 * files, the record-size limit, key comparison, removal of leftovers, the import lock and
 * replacing an existing catalog.
 */
#include "ParadoxWriter.h"

#include "catalog/CatalogImport.h"
#include "catalog/CatalogSchema.h"
#include "catalog/CsvReader.h"
#include "catalog/NamedDatabase.h"
#include "core/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

#include <sys/stat.h>

using namespace zxf;

namespace {

// ASSERT_TRUE in a void helper returns only from this helper on failure, not from the calling
// test. The file is closed when f leaves scope.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Yields an empty array when the file cannot be opened, so a missing catalog matches only another
// missing one. Otherwise yields the SHA-256 of the whole content.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class ImportTest : public ::testing::Test
{
protected:
    // Runs before the fixture's folders are destroyed, so the connection that column() opens under
    // this name is released while its database file still exists.
    void TearDown() override { NamedDatabase::close(QStringLiteral("import-test")); }

    // With no name this yields the folder itself, which is what CatalogImport::run takes as its
    // source.
    QString src(const QString &name = {}) const { return name.isEmpty() ? srcDir.path() : srcDir.filePath(name); }
    QString dest() const { return destDir.path(); }
    QString catalogFile() const { return NamedDatabase::filePath(NamedDatabaseId::Catalog, dest()); }
    void put(const char *name, const char *content) { writeFile(src(QString::fromUtf8(name)), QByteArray(content)); }

    // Values of one column of a table in its record order.
    QStringList column(const char *table, const char *column)
    {
        // The connection is opened by the shared name on each call, so any test that reads a
        // column depends on TearDown to close it.
        QSqlDatabase db = NamedDatabase::open(NamedDatabaseId::Catalog, dest(), NamedDatabase::Missing::Fail,
                                              QStringLiteral("import-test"));
        QSqlQuery q(db);
        // The row order checked by the tests is whatever the schema's selectSql gives. They expect
        // keyed tables sorted by key and keyless tables in file order.
        EXPECT_TRUE(q.exec(FindTable(QString::fromLatin1(table))->selectSql()));
        QStringList values;
        while (q.next())
            values << q.value(QString::fromLatin1(column)).toString();
        return values;
    }

    QTemporaryDir srcDir;
    QTemporaryDir destDir;
};

TEST_F(ImportTest, CsvValuesBecomeColumnValues)
{
    // The extension's case differs from the table's. Three bytes come before the header. The
    // quoted name holds a comma and doubled quotes. The empty line between records yields no row,
    // so COLORSET ends with two rows.
    writeFile(src(QStringLiteral("colorset.CSV")), QByteArray("\xEF\xBB\xBF" "color,NAME\r\nW,\"Белый, \"\"чистый\"\"\"\r\n\r\nB,Коричневый\r\n"));
    // Traces for the checks below: an empty WeightMax becomes 0.00, "1e2" becomes 100.00 and "  12
    // " becomes 12.00. DornMassMin 0.125 rounds to 0.13 and -0.004 to 0.00. The 13-letter colour
    // is cut to 10 letters.
    put("FrnArt.csv", "ID,CatalogID,DornMassMin,WeightMax,Color\n"
                      "E1,A1,7.5,,\n"
                      "E1,A1,0.125,1e2,ABCDEFGHIJKLM\n"
                      "E1,A1,-0.004,  12 ,\"x\ny\"\n");
    // The quoted "98,12345" is read with a comma as the decimal point and rounded to four places,
    // giving 98.1235. The empty value becomes 0.0000.
    put("Currency.csv", "Name,ID,Value\nEUR,2,\"98,12345\"\nRUB,1,\n");
    put("Material.csv", "ID,Name\n5,Пятый\n0,Нет\n3,Третий\n");

    const auto result = CatalogImport::run(src(), dest(), false);
    // Every catalog table appears in result.tables even without a source file. Those without one
    // are also listed in missingTables, as FrnSet.DB is here.
    EXPECT_EQ(result.tables.size(), CatalogTables().size());
    EXPECT_TRUE(result.missingTables.contains(QStringLiteral("FrnSet.DB")));

    EXPECT_EQ(column("COLORSET", "Color"), QStringList({"B", "W"}));
    EXPECT_EQ(column("COLORSET", "Name"), QStringList({"Коричневый", "Белый, \"чистый\""}));
    // An autoincrement column missing from the file is numbered in file order.
    EXPECT_EQ(column("FrnArt", "Key"), QStringList({"1", "2", "3"}));
    // BCD keeps exact decimal text with the column's places, rounded half away from zero.
    EXPECT_EQ(column("FrnArt", "DornMassMin"), QStringList({"7.50", "0.13", "0.00"}));
    EXPECT_EQ(column("FrnArt", "WeightMax"), QStringList({"0.00", "100.00", "12.00"}));
    // Texts are cut to the column width; quoted line breaks stay.
    EXPECT_EQ(column("FrnArt", "Color"), QStringList({"", "ABCDEFGHIJ", "x\ny"}));
    EXPECT_EQ(column("Currency", "Value"), QStringList({"98.1235", "0.0000"}));
    // A table without a key keeps the file's row order.
    EXPECT_EQ(column("Material", "ID"), QStringList({"5", "0", "3"}));
    // A table with no source file is created empty.
    EXPECT_EQ(column("Catalog", "ID"), QStringList());
}

TEST_F(ImportTest, ParadoxTablesAreReadAsCodePage1251)
{
    using F = ParadoxWriter::Field;
    // The second row's null values come back as zero or empty text. The Note text is stored in the
    // Paradox file and must come back unchanged.
    ParadoxWriter::write(src(QStringLiteral("FRNSET.DB")),
                         {F{"ID", pxfAlpha, 30}, F{"Item", pxfAlpha, 30}, F{"Key", pxfAutoInc}, F{"Number", pxfShort},
                          F{"MinLen", pxfLong}, F{"FFAMin", pxfBCD, 2}, F{"Note", pxfAlpha, 100}},
                         {{"DK-1", "HINGE", 7, 2, 100000, "12.34", "Петля ёлочная №1"},
                          {"DK-1", "HANDLE", 8, QVariant(), QVariant(), QVariant(), QVariant()}});
    // The lower-case ".db" extension is still taken as the Catalog table.
    ParadoxWriter::write(src(QStringLiteral("Catalog.db")),
                         {F{"ID", pxfAlpha, 30}, F{"Price", pxfCurrency}, F{"Name", pxfAlpha, 100}},
                         {{"A1", 12.5, "Ручка"}});

    CatalogImport::run(src(), dest(), false);
    // HANDLE comes first although its Key is larger, so the order follows ID and Item before Key,
    // the key parts named in BlankKeysCollide.
    EXPECT_EQ(column("FrnSet", "Item"), QStringList({"HANDLE", "HINGE"}));
    EXPECT_EQ(column("FrnSet", "Key"), QStringList({"8", "7"}));
    EXPECT_EQ(column("FrnSet", "Number"), QStringList({"0", "2"}));
    EXPECT_EQ(column("FrnSet", "MinLen"), QStringList({"0", "100000"}));
    EXPECT_EQ(column("FrnSet", "FFAMin"), QStringList({"0.00", "12.34"}));
    EXPECT_EQ(column("FrnSet", "Note"), QStringList({"", "Петля ёлочная №1"}));
    // The currency value is not padded to fixed places, unlike the BCD column FFAMin.
    EXPECT_EQ(column("Catalog", "Price"), QStringList({"12.5"}));
    EXPECT_EQ(column("Catalog", "Name"), QStringList({"Ручка"}));
}

// One bad source: the file name to create, its bytes, and the expected Error message.
struct BadSource
{
    const char *name;
    const char *file;
    QByteArray content;
    const char *message; // the whole message, or its start when it ends with "..."
    // Used for files that bytes cannot describe: folders, pipes, links and sparse files.
    void (*make)(const QString &path) = nullptr; // makes the file instead of `content`
};

class ImportErrorTest : public ImportTest, public ::testing::WithParamInterface<BadSource>
{
};

TEST_P(ImportErrorTest, NamesTheFaultAndLeavesTheCatalogAlone)
{
    // A first import without replacing builds the catalog whose hash the failing run must leave
    // intact.
    put("FrnItem.csv", "ID,Name\nHINGE,Петля\n");
    CatalogImport::run(src(), dest(), false);
    const QByteArray before = fileHash(catalogFile());

    const BadSource &bad = GetParam();
    if (bad.make)
        bad.make(src(QString::fromLatin1(bad.file)));
    else
        writeFile(src(QString::fromLatin1(bad.file)), bad.content);
    QString message;
    try {
        // Replacing is asked for (see AnExistingCatalogIsReplacedOnlyWhenAsked), so an existing
        // catalog is no reason to throw and only the bad source can be.
        CatalogImport::run(src(), dest(), true);
    } catch (const Error &e) {
        message = e.message();
    }
    const QString expected = QString::fromUtf8(bad.message);
    // A message ending in "..." is checked only up to those dots, for messages whose tail varies.
    if (expected.endsWith(QLatin1String("...")))
        EXPECT_TRUE(message.startsWith(expected.chopped(3))) << message.toStdString();
    else
        EXPECT_EQ(message, expected);
    EXPECT_EQ(fileHash(catalogFile()), before);
    // Besides the unchanged catalog, the destination folder must hold no temporary, journal or
    // lock file afterwards.
    EXPECT_EQ(QDir(dest()).entryList(QDir::Files | QDir::Hidden), QStringList({"ZOVA_Catalog.sqlite"}));
}

// Builds the same 3000 bytes on each run, so GarbageParadox fails the same way every time.
QByteArray garbage()
{
    QByteArray bytes(3000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

// A record of `size` bytes after the header, or of `lines` lines of one quoted field.
QByteArray longRecord(qsizetype size)
{
    // "X," plus size - 2 letters is exactly size bytes without the line end. For example, size 10
    // gives "X,nnnnnnnn".
    return "ID,Name\nX," + QByteArray(size - 2, 'n') + "\n";
}

QByteArray longQuotedField(int lines)
{
    // 1024 lines of 1023 letters and a newline put 1048576 bytes inside the quotes alone. The
    // record thus passes 1 MiB although no single line is long.
    return "ID,Name\nX,\"" + QByteArray(1023, 'n').append('\n').repeated(lines) + "\"\n";
}

void makeFolder(const QString &path) { QDir().mkdir(path); }
// The result of mkfifo is ignored. A failure shows up as a different message.
void makePipe(const QString &path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); }
// The ".gone" target is never created, so the link dangles.
void makeDanglingLink(const QString &path) { QFile::link(path + QStringLiteral(".gone"), path); }
void makeLinkToZeros(const QString &path) { QFile::link(QStringLiteral("/dev/zero"), path); }
void makeHugeFile(const QString &path)
{
    QFile file(path);
    // If the open fails nothing is created, and the case then fails on its message.
    if (file.open(QIODevice::WriteOnly))
        file.resize(CsvReader::MaxFileBytes + 1); // sparse: no disk is spent
}

// Each entry adds one file beside the good FrnItem.csv made by the test body. TableTwice adds
// FRNITEM.DB, which collides with that CSV, so the message names both files. OrderLst.DB and the
// empty cases are refused without any content. Duplicate keys compare part by part, and trailing
// blanks or a NUL in a key part are refused.
const BadSource BadSources[] = {
    {"BadNumber", "FrnSet.csv", "ID,Item,Number\nDK,HINGE,2\nDK,HANDLE,zwei\n",
     "FrnSet.csv, строка 3, поле Number: \"zwei\" не является числом"},
    {"NumberTooBig", "FrnSet.csv", "ID,Item,Number\nDK,HINGE,40000\n",
     "FrnSet.csv, строка 2, поле Number: число 40000 не помещается в поле"},
    {"BadDecimal", "FrnArt.csv", "ID,CatalogID,WeightMin\nE,A,1.2.3\n",
     "FrnArt.csv, строка 2, поле WeightMin: \"1.2.3\" не является числом"},
    {"DuplicateKey", "COLORSET.csv", "Color,Name\nW,Белый\nB,Коричневый\nW,Ещё белый\n",
     "COLORSET.csv, строка 4, поле Color: ключ (W) повторяет строку 2"},
    {"BlankKeysCollide", "FrnSet.csv", "ID,Item,Key\nDK,HINGE,\nDK,HINGE,\n",
     "FrnSet.csv, строка 3, поле ID, Item, Key: ключ (DK, HINGE, 0) повторяет строку 2"},
    {"UnknownTable", "FrnSets.csv", "ID\nX\n", "FrnSets.csv: неизвестная таблица каталога"},
    {"RegistryIsNoCatalogTable", "OrderLst.DB", "", "OrderLst.DB: неизвестная таблица каталога"},
    {"TableTwice", "FRNITEM.DB", "", "Таблица FrnItem.DB задана двумя файлами: FRNITEM.DB и FrnItem.csv"},
    {"UnknownColumn", "SysList.csv", "ID,Nmae\nX,Y\n", "SysList.csv: поля Nmae нет в таблице SysList.DB"},
    {"ColumnTwice", "SysList.csv", "ID,id\nX,Y\n", "SysList.csv: поле id указано дважды"},
    {"NoHeader", "SysList.csv", "", "SysList.csv: нет строки заголовка"},
    {"FieldCount", "SysList.csv", "ID,Name\nX,Y,Z\n", "SysList.csv, строка 2: полей 3, а в заголовке 2"},
    {"OpenQuote", "SysList.csv", "ID,Name\nX,\"Y\n", "SysList.csv, строка 2: не закрыта кавычка"},
    {"TextAfterQuote", "SysList.csv", "ID,Name\nX,\"Y\"Z\n",
     "SysList.csv, строка 2: после закрывающей кавычки ожидалась запятая"},
    {"NotUtf8", "SysList.csv", "ID,Name\nX,\xCF\xE5\xF2\xEB\xFF\n", "SysList.csv: текст не в кодировке UTF-8"},
    {"GarbageParadox", "FrnSet.DB", garbage(), "FrnSet.DB: не удалось прочитать файл Paradox (..."},
    {"KeyPartDiffersByTrailingBlanks", "FrnSet.csv", "ID,Item,Key\nDK,HINGE ,7\nDK,HINGE,7\n",
     "FrnSet.csv, строка 3, поле ID, Item, Key: ключ (DK, HINGE, 7) таблицы FrnSet.DB отличается от ключа строки 2 "
     "только пробелами в конце"},
    {"KeyHoldsNul", "COLORSET.csv", QByteArrayLiteral("Color,Name\nW\0X,Белый\n"),
     "COLORSET.csv, строка 2, поле Color: ключ таблицы COLORSET.DB содержит нулевой символ"},
    {"RecordOverLimit", "SysList.csv", longRecord(CsvReader::MaxRecordBytes + 1), "SysList.csv, строка 2: строка длиннее 1 МиБ"},
    {"QuotedLinesOverLimit", "SysList.csv", longQuotedField(1024), "SysList.csv, строка 2: строка длиннее 1 МиБ"},
    {"FileOverLimit", "SysList.csv", {}, "SysList.csv: файл больше 1 ГиБ", makeHugeFile},
    {"FolderNamedLikeATable", "SysList.csv", {}, "SysList.csv: не обычный файл", makeFolder},
    {"PipeNamedLikeATable", "SysList.csv", {}, "SysList.csv: не обычный файл", makePipe},
    {"DanglingLinkNamedLikeATable", "SysList.DB", {}, "SysList.DB: не обычный файл", makeDanglingLink},
    {"LinkToADevice", "SysList.csv", {}, "SysList.csv: не обычный файл", makeLinkToZeros},
};

// Each instance is named by its entry's name field.
INSTANTIATE_TEST_SUITE_P(Import, ImportErrorTest, ::testing::ValuesIn(BadSources),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImportTest, TruncatedParadoxFileIsRefused)
{
    using F = ParadoxWriter::Field;
    QList<QVariantList> rows;
    for (int i = 0; i < 400; ++i)
        rows << QVariantList{QStringLiteral("E%1").arg(i), QStringLiteral("Элемент %1").arg(i)};
    const QString path = src(QStringLiteral("FrnItem.DB"));
    ParadoxWriter::write(path, {F{"ID", pxfAlpha, 30}, F{"Name", pxfAlpha, 70}}, rows);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Cuts the file to half its size.
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    try {
        CatalogImport::run(src(), dest(), false);
        ADD_FAILURE() << "a truncated table was imported";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("FrnItem.DB: не удалось прочитать файл Paradox ("))) << e.message().toStdString();
    }
    // A failing first import creates no catalog file at all.
    EXPECT_FALSE(QFile::exists(catalogFile()));
}

TEST_F(ImportTest, ARecordUpToTheLimitIsRead)
{
    QByteArray content = longRecord(CsvReader::MaxRecordBytes);
    // The '\r' goes before the '\n', so the line ends in CRLF while the record itself stays at
    // exactly the limit.
    content.insert(content.size() - 1, '\r'); // the line end is not part of the record
    // The last record has no line end and must still be read.
    writeFile(src(QStringLiteral("SysList.csv")), content + "Y,Z");
    CatalogImport::run(src(), dest(), false);
    EXPECT_EQ(column("SysList", "ID"), QStringList({"X", "Y"}));
}

TEST_F(ImportTest, KeysAreComparedPartByPart)
{
    // Joined with ", " both keys would read "A, B, C, 1". Compared part by part they differ, so
    // both rows import. "A" sorts before "A, B", so "B, C" comes first.
    put("FrnSet.csv", "ID,Item,Key\n\"A, B\",C,1\nA,\"B, C\",1\n");
    CatalogImport::run(src(), dest(), false);
    EXPECT_EQ(column("FrnSet", "Item"), QStringList({"B, C", "C"}));
}

TEST_F(ImportTest, FilesOfAStoppedImportAreRemovedAndNothingElse)
{
    put("Material.csv", "ID,Name\n1,ПВХ\n");
    const QDir folder(dest());
    // Only names with a leading dot, ".import-", twelve lower-case hex digits and ".sqlite",
    // optionally followed by "-journal", count as leftovers.
    const QStringList leftovers{".ZOVA_Catalog.import-0123456789ab.sqlite", ".ZOVA_Catalog.import-0123456789ab.sqlite-journal"};
    // Each of these differs from the leftover pattern: upper-case digits, too few digits, an extra
    // suffix, no leading dot, or another name altogether.
    const QStringList others{".ZOVA_Catalog.import-0123456789AB.sqlite", ".ZOVA_Catalog.import-0123.sqlite",
                             ".ZOVA_Catalog.import-0123456789ab.sqlite.bak", "ZOVA_Catalog.import-0123456789ab.sqlite",
                             "notes.txt"};
    for (const auto &name : leftovers + others)
        writeFile(folder.filePath(name), "SQLite format 3");
    const QString linked = src(QStringLiteral("kept.sqlite"));
    writeFile(linked, "SQLite format 3");
    const QString link = QStringLiteral(".ZOVA_Catalog.import-fedcba987654.sqlite");
    // A link and a folder that match the pattern must survive. The link's target must stay too.
    ASSERT_TRUE(QFile::link(linked, folder.filePath(link)));
    const QString subfolder = QStringLiteral(".ZOVA_Catalog.import-00000000000a.sqlite");
    ASSERT_TRUE(folder.mkdir(subfolder));

    CatalogImport::run(src(), dest(), false);
    QStringList expected = others + QStringList{link, subfolder, "ZOVA_Catalog.sqlite"};
    expected.sort();
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name), expected);
    EXPECT_TRUE(QFile::exists(linked));
}

TEST_F(ImportTest, AnImportIntoAFolderWhereOneRunsIsRefused)
{
    put("Material.csv", "ID,Name\n1,ПВХ\n");
    QLockFile running(QDir(dest()).filePath(QStringLiteral(".ZOVA_Catalog.import.lock")));
    // tryLock(0) takes the lock without waiting, standing in for an import already running.
    ASSERT_TRUE(running.tryLock(0));
    try {
        CatalogImport::run(src(), dest(), false);
        ADD_FAILURE() << "an import ran beside another";
    } catch (const Error &e) {
        // The message shows the folder with the platform's native separators.
        EXPECT_EQ(e.message(), QStringLiteral("В папке %1 уже идёт импорт каталога").arg(QDir::toNativeSeparators(dest())));
    }
    // The refused import leaves no catalog behind.
    EXPECT_FALSE(QFile::exists(catalogFile()));
    running.unlock();
    // Once the lock is released, the same import succeeds.
    CatalogImport::run(src(), dest(), false);
    EXPECT_EQ(column("Material", "Name"), QStringList({"ПВХ"}));
}

TEST_F(ImportTest, AnExistingCatalogIsReplacedOnlyWhenAsked)
{
    put("Material.csv", "ID,Name\n1,ПВХ\n");
    CatalogImport::run(src(), dest(), false);
    put("Material.csv", "ID,Name\n2,Дерево\n");
    // Without the replace flag an existing catalog makes the run throw, and the old rows stay.
    EXPECT_THROW(CatalogImport::run(src(), dest(), false), Error);
    EXPECT_EQ(column("Material", "Name"), QStringList({"ПВХ"}));
    // The reading connection is closed before the replacing run, and column() reopens it
    // afterwards.
    NamedDatabase::close(QStringLiteral("import-test"));
    CatalogImport::run(src(), dest(), true);
    EXPECT_EQ(column("Material", "Name"), QStringList({"Дерево"}));
}

} // namespace
