// The order registry on a real PostgreSQL server. scripts/with-postgres starts a private
// server and hands its URI over in ZXF_TEST_PG_URI (the password in PGPASSFILE); without it
// these tests are skipped.

#include "RegistryCases.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

using namespace zxf;
using namespace zxf::test;

namespace {

// A database of its own for every test, so that tests running in parallel do not meet.
RegistryDatabase::Location postgresLocation(const QString &)
{
    static int serial = 0;
    RegistryDatabase::Location server = RegistryDatabase::FromUri(qEnvironmentVariable("ZXF_TEST_PG_URI"));
    const QString name = QStringLiteral("zorvex_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("orders-test-admin"));
        admin.setHostName(server.uri.host());
        admin.setPort(server.uri.port());
        admin.setUserName(server.uri.userName());
        admin.setDatabaseName(QStringLiteral("postgres"));
        EXPECT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        QSqlQuery q(admin);
        if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(name)))
            ADD_FAILURE() << q.lastError().text().toStdString();
    }
    RegistryDatabase::Close(QStringLiteral("orders-test-admin"));
    server.uri.setPath(QLatin1Char('/') + name);
    return server;
}

class PostgresRegistryTest : public RegistryTest
{
};

// Without the server (outside scripts/with-postgres) every case is skipped.
const RegistryBackend Postgres{"Postgres", postgresLocation, "ZXF_TEST_PG_URI"};

TEST_P(PostgresRegistryTest, TheTableIsCreatedWithItsIndexes)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("orders-registry-test"));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'OrderLst' ORDER BY 1")));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, (QStringList{"OrderLst_CustName", "OrderLst_Date", "OrderLst_NoKey", "OrderLst_ObjName", "OrderLst_pkey"}));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(, RegistryTest, ::testing::Values(Postgres), CaseName());
INSTANTIATE_TEST_SUITE_P(, PostgresRegistryTest, ::testing::Values(Postgres), CaseName());
INSTANTIATE_TEST_SUITE_P(, RegistryReaderTest, ::testing::Values(Postgres), CaseName());
