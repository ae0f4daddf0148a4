/*
 * Tests CatalogCheck on the "small" fixture catalog, imported into a fresh temporary folder for
 * each test. Each test adds or deletes rows and then compares the findings, formatted as file, row
 * and text.
 */
#include "catalog/CatalogCheck.h"
#include "catalog/CatalogImport.h"
#include "catalog/NamedDatabase.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(ZXF_CATALOG_FIXTURES "/") + QString::fromLatin1(name);
}

class CatalogCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CatalogImport::run(fixture("small"), dest.path(), false);
        // Missing::Fail makes the open fail rather than create a database when the import produced
        // none.
        db = NamedDatabase::open(NamedDatabaseId::Catalog, dest.path(), NamedDatabase::Missing::Fail,
                                 QStringLiteral("check-test"));
    }
    void TearDown() override
    {
        // The handle is dropped before the named connection is closed, so no copy of it is still
        // in use.
        db = QSqlDatabase();
        NamedDatabase::close(QStringLiteral("check-test"));
    }
    QStringList findings()
    {
        QStringList lines;
        for (const auto &f : CatalogCheck::run(db))
            lines << QStringLiteral("%1 %2: %3").arg(f.fileName).arg(f.row).arg(f.text);
        return lines;
    }
    QTemporaryDir dest;
    QSqlDatabase db;
};

TEST_F(CatalogCheckTest, ListsEveryDanglingReferenceInTableOrder)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO FrnSchl (CatalogID, Item) VALUES ('H-100', 'STRIKER')")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO FrnAbd (CatalogID, Color, AccessoryID) VALUES ('NOPE', '', 'X-1')")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO FrnItoI (ID, Item) VALUES ('HINGE', '')")));
    // The first three findings come with the fixture; the inserted rows add the other three. The
    // list follows table order, and the row is counted within each table.
    EXPECT_EQ(findings(),
              QStringList({
                  "FrnSet.DB 3: ID \"DK-1\", Item \"LOCK\", Key \"3\": нет элемента \"LOCK\" в FrnItem.DB",
                  "FrnArt.DB 3: ID \"HANDLE\", CatalogID \"H-999\", Key \"3\": нет артикула \"H-999\" в Catalog.DB",
                  "FrnSchl.DB 1: CatalogID \"H-100\", Item \"STRIKER\": нет элемента \"STRIKER\" в FrnItem.DB",
                  "FrnDop.DB 2: CatalogID \"H-100\", AccessoryID \"X-2\": нет артикула \"X-2\" в Catalog.DB",
                  "FrnAbd.DB 1: CatalogID \"NOPE\": нет артикула \"NOPE\" в Catalog.DB",
                  "FrnItoI.DB 1: ID \"HINGE\", Item \"\": нет элемента \"\" в FrnItem.DB",
              }));
}

TEST_F(CatalogCheckTest, ACleanCatalogHasNoFindings)
{
    QSqlQuery q(db);
    // These deletions remove the three dangling rows that the fixture brings, as the first test
    // lists them.
    for (const char *sql : {"DELETE FROM FrnSet WHERE Item = 'LOCK'", "DELETE FROM FrnArt WHERE CatalogID = 'H-999'",
                            "DELETE FROM FrnDop WHERE AccessoryID = 'X-2'"})
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql)));
    EXPECT_EQ(findings(), QStringList());
}

} // namespace
