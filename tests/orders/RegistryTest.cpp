// The order registry on its default database, an SQLite file in the registry folder, and the
// parts of its configuration.

#include "RegistryCases.h"

#include "config/InstallConfig.h"
#include "core/Error.h"
#include "core/UserStore.h"
#include "orders/OrderFileMover.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zxf;
using namespace zxf::test;

INSTANTIATE_TEST_SUITE_P(, RegistryTest,
                         ::testing::Values(RegistryBackend{"Sqlite",
                                                           [](const QString &folder) {
                                                               return RegistryDatabase::ForSqliteFolder(folder);
                                                           }}),
                         CaseName());

namespace {

TEST(RegistryLocation, TakesAPostgresUriWithoutPassword)
{
    const auto location = RegistryDatabase::FromUri(QStringLiteral("postgresql://zorvex@db.local:5433/orders?sslmode=require"));
    EXPECT_TRUE(location.isPostgres());
    EXPECT_EQ(location.uri.port(), 5433);
    EXPECT_EQ(location.describe(), QStringLiteral("postgresql://zorvex@db.local:5433/orders"));
    for (const char *bad : {"postgresql://zorvex:secret@db.local/orders", "mysql://zorvex@db.local/orders",
                            "postgresql://zorvex@db.local/", "postgresql://zorvex@db.local/orders?password=secret"}) {
        try {
            RegistryDatabase::FromUri(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const Error &e) {
            EXPECT_FALSE(e.message().contains(QStringLiteral("secret"))) << e.message().toStdString();
        }
    }
}

TEST(RegistryLocation, FollowsTheConfigurationValue)
{
    InstallConfigValues values;
    values.ConfigName = QStringLiteral("Цех");
    values.RegistryDir = QStringLiteral("/data/Registry");
    SetInstallConfig(values);
    UserStore store;
    const QString key = kConfigListKey + QStringLiteral("\\Цех");
    store.deleteValue(key, QStringLiteral("ZXFRegistryDatabase"));
    EXPECT_FALSE(RegistryDatabase::ForCurrentConfig().isPostgres());
    EXPECT_EQ(RegistryDatabase::ForCurrentConfig().sqliteFolder, QStringLiteral("/data/Registry"));
    store.writeString(key, QStringLiteral("ZXFRegistryDatabase"), QStringLiteral("postgresql://clerk@srv:5432/zorvex"));
    EXPECT_EQ(RegistryDatabase::ForCurrentConfig().describe(), QStringLiteral("postgresql://clerk@srv:5432/zorvex"));
    store.deleteKey(key);
    SetInstallConfig({});
}

TEST(OrderFileMover, NamesTheFileAfterTheOrderWithSafeCharacters)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Recycled"));
    struct Case
    {
        const char *file, *target;
    };
    for (const Case &c : {Case{"/x/Заказ 5.zfo370", "Заказ 5.zfo"}, Case{"/x/a.b,c;d!e%f'g.zfo370", "a_b_c_d_e_f_g.zfo"},
                          Case{"C:\\orders\\N[1].zfo370", "N_1_.zfo"}, Case{"/x/noext", "noext.zfo"}})
        EXPECT_EQ(OrderFileMover::TargetName(QString::fromUtf8(c.file), folder),
                  QDir(folder).filePath(QString::fromUtf8(c.target)));
    EXPECT_EQ(OrderFileMover::Move(dir.filePath(QStringLiteral("missing.zfo370")), QString()), QString());
    try {
        OrderFileMover::Move(dir.filePath(QStringLiteral("missing.zfo370")), folder);
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ошибка 2 переноса файла\r\n"))) << e.message().toStdString();
    }
    EXPECT_TRUE(QDir(folder).exists());
}

} // namespace
