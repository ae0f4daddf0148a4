// The order registry on a real PostgreSQL server. scripts/with-postgres starts a private
// server and hands its URI over in ZXF_TEST_PG_URI (the password in PGPASSFILE); without it
// these tests are skipped.

#include "RegistryCases.h"

#include <QSqlQuery>

using namespace zxf;
using namespace zxf::test;

namespace {

RegistryDatabase::Location postgresLocation(const QString &)
{
    const QString uri = qEnvironmentVariable("ZXF_TEST_PG_URI");
    if (uri.isEmpty())
        return {};
    return RegistryDatabase::FromUri(uri);
}

class PostgresRegistryTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("ZXF_TEST_PG_URI"))
            GTEST_SKIP() << "no PostgreSQL server (run through scripts/with-postgres)";
        RegistryTest::SetUp();
    }
};

TEST_P(PostgresRegistryTest, TheTableIsCreatedWithItsIndexes)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("orders-registry-test"));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'OrderLst' ORDER BY 1")));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, (QStringList{"OrderLst_CustName", "OrderLst_Date", "OrderLst_ObjName", "OrderLst_pkey"}));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Postgres, RegistryTest, ::testing::Values(RegistryLocationFactory(postgresLocation)));
INSTANTIATE_TEST_SUITE_P(Postgres, PostgresRegistryTest, ::testing::Values(RegistryLocationFactory(postgresLocation)));
