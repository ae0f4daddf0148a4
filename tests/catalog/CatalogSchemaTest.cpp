/*
 * Checks the catalog schema layer against real SQLite files created in a temporary directory.
 * NamedDatabase::open builds catalog, report and registry files, and StructureProblem and
 * CheckTableStructure compare a live table with its TableDef. Every test opens its database under
 * the one connection name "schema-test", and TearDown closes it so the next test can reuse that
 * name. The cases cover: a fresh schema matching every declared table; the report list seeded from
 * a Report.csv beside the file; no file left after a failed seed; the exact error text for wrong
 * structures; selectSql record order; decimal text storage; and refusals for missing or foreign
 * files.
 */
#include "catalog/CatalogSchema.h"
#include "catalog/NamedDatabase.h"
#include "core/Error.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

class SchemaTest : public ::testing::Test
{
protected:
    // TearDown runs before the fixture's members are destroyed, so the connection is closed before
    // dir deletes the files under it.
    void TearDown() override { NamedDatabase::close(QStringLiteral("schema-test")); }
    QSqlDatabase createCatalog()
    {
        // Missing::Create builds a new catalog file with the full schema, which each test needs
        // because dir starts empty.
        return NamedDatabase::open(NamedDatabaseId::Catalog, dir.path(), NamedDatabase::Missing::Create,
                                   QStringLiteral("schema-test"));
    }
    QTemporaryDir dir;
};

TEST_F(SchemaTest, NewCatalogHasEveryTableInItsDeclaredStructure)
{
    QSqlDatabase db = createCatalog();
    ASSERT_EQ(CatalogTables().size(), 20); // 23 table objects, four of them on ParamList
    // An empty string means the live table matches its definition; streaming the name shows which
    // table failed.
    for (const auto &t : CatalogTables())
        EXPECT_EQ(StructureProblem(db, t), QString()) << t.name.toStdString();
    // A declared table that the catalog file never creates must give a problem, proving the check
    // does not return empty unconditionally.
    EXPECT_FALSE(StructureProblem(db, OrderListTable()).isEmpty()); // not in the catalog file
}

TEST_F(SchemaTest, NewReportDatabaseHoldsTheReportList)
{
    QSqlDatabase db = NamedDatabase::open(NamedDatabaseId::Report, dir.path(), NamedDatabase::Missing::Create,
                                          QStringLiteral("schema-test"));
    EXPECT_EQ(StructureProblem(db, ReportListTable()), QString());
    QSqlQuery q(db);
    // Only Name and Group are given, so the select below shows the schema defaults: an empty
    // FileName and a Use of 0.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Report\" (\"Name\", \"Group\") VALUES ('Заказ', 11)")));
    ASSERT_TRUE(q.exec(ReportListTable().selectSql()));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("FileName")).toString(), QString());
    EXPECT_EQ(q.value(QStringLiteral("Use")).toInt(), 0);
    // A lower-case file name with a .db suffix resolves to the very same TableDef object, so the
    // pointers are compared.
    EXPECT_EQ(FindTable(QStringLiteral("report.db")), &ReportListTable());
}

TEST_F(SchemaTest, NewReportDatabaseTakesTheShippedReportList)
{
    // Report.csv in the database directory seeds the new report file; the second row quotes a name
    // containing a comma, which must come back as one field.
    QFile csv(dir.filePath(QStringLiteral("Report.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("Name,FileName,Default,Copies,Group,Use\n"
              "Заказ,%order.xml,1,2,11,1\n"
              "\"Материалы, выборки\",%sel.xml,0,1,12,0\n");
    csv.close();
    QSqlDatabase db = NamedDatabase::open(NamedDatabaseId::Report, dir.path(), NamedDatabase::Missing::Create,
                                          QStringLiteral("schema-test"));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(ReportListTable().selectSql()));
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        // The first six columns are read by position, so the expected rows also pin selectSql's
        // column order to the CSV header order.
        for (int i = 0; i < 6; ++i)
            fields << q.value(i).toString();
        rows << fields.join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Заказ|%order.xml|1|2|11|1"),
                                 QStringLiteral("Материалы, выборки|%sel.xml|0|1|12|0")}));
}

TEST_F(SchemaTest, FaultyShippedReportListLeavesNoDatabase)
{
    QFile csv(dir.filePath(QStringLiteral("Report.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // The Default column holds a word where a number belongs, so the seed must fail.
    csv.write("Name,FileName,Default,Copies,Group,Use\nЗаказ,%order.xml,да,1,11,1\n");
    csv.close();
    EXPECT_THROW(NamedDatabase::open(NamedDatabaseId::Report, dir.path(), NamedDatabase::Missing::Create,
                                     QStringLiteral("schema-test")),
                 Error);
    // A half-built report file must not remain, or a later open with Missing::Fail would accept
    // it.
    EXPECT_FALSE(QFile::exists(NamedDatabase::filePath(NamedDatabaseId::Report, dir.path())));
}

TEST_F(SchemaTest, WrongStructureIsReportedWithTheVendorFileName)
{
    QSqlDatabase db = createCatalog();
    QSqlQuery q(db);
    // FrnSet loses its Key column, COLORSET disappears and Currency gets Value as DOUBLE: one case
    // for each kind of problem, each worded differently.
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE FrnSet")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE FrnSet (ID VARCHAR(30), Item VARCHAR(30))")));
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE COLORSET")));
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE Currency")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Currency (Name VARCHAR(5), Nominative VARCHAR(35), "
                                      "Genitive VARCHAR(35), GenitivePlural VARCHAR(35), Gender SMALLINT, "
                                      "Dec SMALLINT, ID SMALLINT, Value DOUBLE)")));

    struct Case { const char *table; const char *message; };
    // Each message names the vendor file in its .DB form, then a CRLF, then the problem in
    // brackets.
    const Case cases[] = {
        {"FrnSet", "Ошибка открытия файла [FrnSet.DB]\r\n(Нет поля Key)"},
        {"COLORSET", "Ошибка открытия файла [COLORSET.DB]\r\n(Таблица COLORSET не найдена)"},
        {"Currency", "Ошибка открытия файла [Currency.DB]\r\n(Поле Value имеет тип DOUBLE вместо DECIMALTEXT(32,4))"},
    };
    for (const auto &c : cases) {
        const TableDef *t = FindTable(QString::fromLatin1(c.table));
        ASSERT_NE(t, nullptr);
        try {
            CheckTableStructure(db, *t);
            // Reaching this line means the damaged table passed the check.
            ADD_FAILURE() << c.table;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    // FrnArt was not touched, so damage to its neighbours must not leak into its check.
    EXPECT_EQ(StructureProblem(db, *FindTable(QStringLiteral("frnart.db"))), QString());
}

TEST_F(SchemaTest, RecordOrderKeepsFileOrderWithinEqualLeadingColumns)
{
    QSqlDatabase db = createCatalog();
    QSqlQuery q(db);
    // Each tuple's closing bracket is replaced by the five remaining values, so only CatalogID,
    // Item and Key differ between rows.
    for (const char *row : {"('B', 'x1', 1)", "('A', 'x2', 2)", "('B', 'x3', 3)", "('A', 'x4', 4)"})
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO FrnSchl (CatalogID, Item, \"Key\", Number, StulpType, "
                                          "PropKey, ItemSideNo, ItemComplectID) VALUES %1")
                               .arg(QString::fromLatin1(row).replace(QLatin1String(")"), QLatin1String(", 1, 0, 0, 0, '')")))));
    ASSERT_TRUE(q.exec(FindTable(QStringLiteral("FrnSchl"))->selectSql()));
    QStringList items;
    while (q.next())
        items << q.value(QStringLiteral("Item")).toString();
    // The A rows come first by CatalogID, and within each CatalogID the insertion order holds: x2
    // before x4, x1 before x3.
    EXPECT_EQ(items, QStringList({"x2", "x4", "x1", "x3"}));
}

TEST_F(SchemaTest, BcdKeepsItsExactDecimalText)
{
    QSqlDatabase db = createCatalog();
    QSqlQuery q(db);
    // The seventh value reaches DornMass as the quoted text '12.5'; typeof must still report text,
    // so the BCD column keeps the decimal as written.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO ParamList VALUES (201, 0, 'x', 0, 0, 0, '12.5', 0, 0)")));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT DornMass, typeof(DornMass) FROM ParamList")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("text"));
}

TEST_F(SchemaTest, OpeningFailsForMissingOrForeignFiles)
{
    // With Missing::Fail an absent file must throw, and must not be created as a side effect.
    EXPECT_THROW(NamedDatabase::open(NamedDatabaseId::Catalog, dir.path(), NamedDatabase::Missing::Fail,
                                     QStringLiteral("schema-test")),
                 Error);
    EXPECT_FALSE(QFile::exists(NamedDatabase::filePath(NamedDatabaseId::Catalog, dir.path())));
    // 4096 bytes of one letter sit where the registry file belongs; SQLite cannot read them as a
    // database, so the open must throw.
    QFile junk(NamedDatabase::filePath(NamedDatabaseId::Registry, dir.path()));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(NamedDatabase::open(NamedDatabaseId::Registry, dir.path(), NamedDatabase::Missing::Fail,
                                     QStringLiteral("schema-test")),
                 Error);
    // Missing::Create cannot help when the directory itself is absent: dir holds no subdirectory
    // named nope.
    EXPECT_THROW(NamedDatabase::open(NamedDatabaseId::Catalog, dir.filePath(QStringLiteral("nope")),
                                     NamedDatabase::Missing::Create, QStringLiteral("schema-test")),
                 Error);
}

} // namespace
