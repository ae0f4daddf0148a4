// The order registry on its default database, an SQLite file in the registry folder, and the
// parts of its configuration.

#include "RegistryCases.h"

#include "config/InstallConfig.h"
#include "core/Error.h"
#include "core/UserStore.h"
#include "orders/OrderFileMover.h"
#include "orders/OrderFilePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zxf;
using namespace zxf::test;

namespace {

const RegistryBackend Sqlite{"Sqlite", [](const QString &folder) { return RegistryDatabase::ForSqliteFolder(folder); }};

} // namespace

INSTANTIATE_TEST_SUITE_P(, RegistryTest, ::testing::Values(Sqlite), CaseName());
INSTANTIATE_TEST_SUITE_P(, RegistryReaderTest, ::testing::Values(Sqlite), CaseName());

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

// Stored order file names are outside input: whatever they say, they lead to a file inside the
// orders folder or are refused.
TEST(OrderFilePath, StoredNamesResolveInsideTheOrdersFolderOrAreRefused)
{
    QTemporaryDir dir;
    const QString orders = dir.filePath(QStringLiteral("Orders"));
    const QString outside = dir.filePath(QStringLiteral("outside.zfo370"));
    QDir().mkpath(orders + QStringLiteral("/sub"));
    for (const QString &file : {orders + QStringLiteral("/a.zfo370"), outside}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(outside, orders + QStringLiteral("/link.zfo370")));
    ASSERT_TRUE(QFile::link(dir.path(), orders + QStringLiteral("/up")));

    struct Case
    {
        QString stored;
        QString resolved; // empty: refused
    };
    const QString a = orders + QStringLiteral("/a.zfo370");
    const Case cases[] = {
        {QStringLiteral("%a.zfo370"), a},
        {QStringLiteral("%\\A.ZFO370"), a},
        {QStringLiteral("%sub\\..\\a.zfo370"), a},
        {orders + QStringLiteral("/a.zfo370"), a},
        {orders.toUpper() + QStringLiteral("\\A.ZFO370"), a},
        {QStringLiteral("%/etc/passwd"), orders + QStringLiteral("/etc/passwd")},
        {QStringLiteral("%..\\outside.zfo370"), {}},
        {QStringLiteral("%../../../somewhere/file"), {}},
        {QStringLiteral("%sub/../../outside.zfo370"), {}},
        {outside, {}},
        {orders + QStringLiteral("/../outside.zfo370"), {}},
        {orders + QStringLiteral("x/a.zfo370"), {}},
        {QStringLiteral("%link.zfo370"), {}},
        {QStringLiteral("%up/outside.zfo370"), {}},
        {QStringLiteral("%"), {}},
        {QString(), {}},
    };
    for (const Case &c : cases) {
        try {
            EXPECT_EQ(ResolveOrderFile(orders, c.stored), c.resolved) << c.stored.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(c.resolved.isEmpty()) << c.stored.toStdString();
            EXPECT_EQ(e.message(), QStringLiteral("Файл заказа \"%1\" находится вне папки заказов %2!").arg(c.stored, orders));
        }
    }
    EXPECT_THROW(ResolveOrderFile(QString(), QStringLiteral("%a.zfo370")), Error);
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
