/*
 * Tests UserStore, a file-backed store of backslash-separated keys holding named, typed values.
 * Each fixture store points at a file in a subfolder of a fresh temporary directory; neither the
 * file nor the subfolder exists yet. The tests cover reading an absent file, writes seen by a
 * second store object on the same file, and case-insensitive lookup that keeps the first spelling
 * and creation order. They also cover deletion, error texts, damaged files that must raise errors
 * and stay byte-for-byte unchanged, two threads writing at once, and how the default file path is
 * chosen.
 */
#include "core/Error.h"
#include "core/UserStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <thread>

using namespace zxf;

namespace {

// Key path shared by all tests; several tests spell it in another case to reach the same key.
const QString kKey = QStringLiteral("\\SoftWare\\Brenmar\\Zorvex\\Zavuvudiz380");

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare equal.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only returns from the helper, so the calling test goes on after
// a failed open. The parent folder must already exist.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Members are built in declaration order: the directory first, then the path inside it, then the
// store on that path.
class UserStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The "sub" folder does not exist, so the first write must create it.
    QString path = dir.filePath(QStringLiteral("sub/userstore.json"));
    UserStore store{path};
};

} // namespace

TEST_F(UserStoreTest, MissingFileReadsAsEmptyStore)
{
    EXPECT_FALSE(store.keyExists(kKey));
    EXPECT_TRUE(store.subKeys(kKey).isEmpty());
    EXPECT_EQ(store.valueType(kKey, QStringLiteral("X")), UserStore::ValueType::None);
    EXPECT_FALSE(QFile::exists(path)); // reading never creates the file
}

// A second object reading the same file shows the values reached the file rather than living only
// in the first object. Lookups by "name" and an all-caps spelling show that value names match
// regardless of case.
TEST_F(UserStoreTest, TypedValuesSurviveAFreshReader)
{
    store.writeString(kKey, QStringLiteral("Name"), QStringLiteral("Оконный двор"));
    store.writeInteger(kKey, QStringLiteral("TechnologDesignFormW"), -640);
    store.writeBool(kKey, QStringLiteral("AutoReg"), true);
    store.writeBinary(kKey, QStringLiteral("Blob"), QByteArray("\x00\xFF\x10", 3));

    UserStore other(path);
    EXPECT_EQ(other.readString(kKey, QStringLiteral("name")), QStringLiteral("Оконный двор"));
    EXPECT_EQ(other.readInteger(kKey, QStringLiteral("TECHNOLOGDESIGNFORMW")), -640);
    EXPECT_TRUE(other.readBool(kKey, QStringLiteral("AutoReg")));
    EXPECT_EQ(other.readBinary(kKey, QStringLiteral("Blob")), QByteArray("\x00\xFF\x10", 3));
    // A bool value is reported as an Integer value.
    EXPECT_EQ(other.valueType(kKey, QStringLiteral("AutoReg")), UserStore::ValueType::Integer);
}

TEST_F(UserStoreTest, NamesKeepTheCaseOfCreationAndSubKeysTheirOrder)
{
    const QString qrt = kKey + QStringLiteral("\\DBConfig\\QRT");
    for (const char *name : {"Zeta", "alpha", "Mid"})
        store.createKey(qrt + QLatin1Char('\\') + QLatin1String(name));
    // A differing-case name finds the existing "alpha" key rather than adding a fourth key.
    store.createKey(qrt + QStringLiteral("\\ALPHA")); // exists already, other case
    store.writeString(qrt, QStringLiteral("DefaultConfig"), QStringLiteral("a"));
    // Writing under another case replaces the value; the name keeps its first spelling (checked
    // below).
    store.writeString(qrt, QStringLiteral("DEFAULTCONFIG"), QStringLiteral("b"));

    // Sub-keys come back in creation order, not sorted: "Zeta" stays ahead of "alpha".
    EXPECT_EQ(store.subKeys(QStringLiteral("\\software\\brenmar\\zorvex\\zavuvudiz380\\dbconfig\\qrt")),
              (QStringList{QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Mid")}));
    EXPECT_EQ(store.valueNames(qrt), QStringList{QStringLiteral("DefaultConfig")});
    EXPECT_EQ(store.readString(qrt, QStringLiteral("defaultconfig")), QStringLiteral("b"));
}

TEST_F(UserStoreTest, DeleteValueAndKey)
{
    const QString sub = kKey + QStringLiteral("\\TBM");
    store.writeString(sub, QStringLiteral("A"), QStringLiteral("1"));
    // The first delete reports true; repeating it reports false because the value is gone.
    EXPECT_TRUE(store.deleteValue(sub, QStringLiteral("a")));
    EXPECT_FALSE(store.deleteValue(sub, QStringLiteral("a")));
    // A key outlives the deletion of its last value.
    EXPECT_TRUE(store.keyExists(sub));
    // Deleting the key by a lower-case path removes only that key; its parent stays.
    EXPECT_TRUE(store.deleteKey(QStringLiteral("\\software\\Brenmar\\Zorvex\\Zavuvudiz380\\tbm")));
    EXPECT_FALSE(store.keyExists(sub));
    EXPECT_TRUE(store.keyExists(kKey));
    EXPECT_FALSE(store.deleteKey(sub));
}

TEST_F(UserStoreTest, ReadsRaiseLikeTheRegistry)
{
    store.writeInteger(kKey, QStringLiteral("ZXFTempDir"), 5);
    struct Case { QString key; QString name; QString fragment; };
    const Case cases[] = {
        {kKey, QStringLiteral("ZXFTempDir"), QStringLiteral("Неверный тип данных для 'ZXFTempDir'")},
        {kKey, QStringLiteral("Missing"), QStringLiteral("'Missing' не найдено")},
        {kKey + QStringLiteral("\\Nope"), QStringLiteral("X"), QStringLiteral("не найден")},
    };
    for (const auto &c : cases) {
        // ADD_FAILURE records the failure but lets the loop try the remaining cases.
        try {
            store.readString(c.key, c.name);
            ADD_FAILURE() << "no error for " << c.name.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(c.fragment)) << e.message().toStdString();
        }
    }
    // Reading the integer as binary also fails, and the value stays readable as an integer.
    EXPECT_THROW(store.readBinary(kKey, QStringLiteral("ZXFTempDir")), Error);
    EXPECT_EQ(store.readInteger(kKey, QStringLiteral("ZXFTempDir")), 5);
}

TEST_F(UserStoreTest, DamagedFileIsReportedAndLeftUntouched)
{
    // Damages: truncated JSON, text that is not JSON, an array at the top, a different format tag,
    // an unknown value type, a binary value the store rejects, and two sub-keys differing only in
    // case.
    const QByteArray damaged[] = {
        QByteArray("{\"format\": \"zorvex-userstore\", \"version\": 1, \"root\": {"), // cut short
        QByteArray("not json at all"),
        QByteArray("[1, 2, 3]"),
        QByteArray("{\"format\": \"other\", \"version\": 1, \"root\": {}}"),
        QByteArray("{\"format\": \"zorvex-userstore\", \"version\": 1, \"root\": {\"values\": "
                   "[{\"name\": \"A\", \"type\": \"float\", \"value\": 1}]}}"),
        QByteArray("{\"format\": \"zorvex-userstore\", \"version\": 1, \"root\": {\"values\": "
                   "[{\"name\": \"A\", \"type\": \"binary\", \"value\": \"@@@\"}]}}"),
        QByteArray("{\"format\": \"zorvex-userstore\", \"version\": 1, \"root\": {\"keys\": "
                   "[{\"name\": \"A\"}, {\"name\": \"a\"}]}}"),
    };
    // writeBytes does not create folders, so the fixture's subfolder is made here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    for (const auto &bytes : damaged) {
        writeBytes(path, bytes);
        try {
            // The write must fail rather than replace the damaged file, and its message must name
            // the file.
            store.writeString(kKey, QStringLiteral("X"), QStringLiteral("y"));
            ADD_FAILURE() << "no error for " << bytes.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        // Reads fail too, so a damaged file is never treated as an empty store.
        EXPECT_THROW(store.keyExists(kKey), Error);
        EXPECT_EQ(fileBytes(path), bytes);
    }
}

// Two writers with their own store objects: each change is read-modify-write under the lock
// file, so none of the other writer's values may be lost.
TEST_F(UserStoreTest, ConcurrentWritersLoseNothing)
{
    constexpr int kWrites = 40;
    // Each thread writes 40 values under its own sub-key, so a lost update shows up as fewer than
    // 40 names under A or B.
    auto writer = [this](const QString &prefix) {
        UserStore own(path);
        for (int i = 0; i < kWrites; ++i)
            own.writeInteger(kKey + QLatin1Char('\\') + prefix, QStringLiteral("V%1").arg(i), i);
    };
    std::thread a(writer, QStringLiteral("A"));
    std::thread b(writer, QStringLiteral("B"));
    a.join();
    b.join();
    for (const char *prefix : {"A", "B"}) {
        const QString key = kKey + QLatin1Char('\\') + QLatin1String(prefix);
        // ASSERT stops at a short count, so the read of V39 only runs when all names are present.
        ASSERT_EQ(store.valueNames(key).size(), kWrites) << prefix;
        EXPECT_EQ(store.readInteger(key, QStringLiteral("V%1").arg(kWrites - 1)), kWrites - 1);
    }
}

TEST(UserStoreDefaultPath, DefaultStoreIsTheOneWrittenTo)
{
    // A default-constructed store writes to defaultFilePath(), which a store opened on that path
    // then reads back.
    UserStore().writeString(kKey, QStringLiteral("Probe"), QStringLiteral("x"));
    EXPECT_TRUE(QFile::exists(UserStore::defaultFilePath()));
    EXPECT_EQ(UserStore(UserStore::defaultFilePath()).readString(kKey, QStringLiteral("Probe")), QStringLiteral("x"));
}

// A test binary started with ZXF_USER_STORE naming a store writes into a store of its own.
TEST(UserStoreDefaultPath, TestsLeaveTheStoreTheEnvironmentNamesAlone)
{
    QTemporaryDir dir;
    const QString outerStore = dir.filePath(QStringLiteral("store.json"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZXF_USER_STORE"), outerStore);
    child.setProcessEnvironment(environment);
    // Reruns only the default-path test of this same binary in a child process whose environment
    // names a store file.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=UserStoreDefaultPath.DefaultStoreIsTheOneWrittenTo")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // On failure, the child's output is printed with the exit code.
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    // The file the variable names must not exist after the child's write.
    EXPECT_FALSE(QFile::exists(outerStore));
}

TEST(UserStoreDefaultPath, EnvironmentVariableWins)
{
    // The variable is saved before the test and put back at the end.
    const QByteArray saved = qgetenv("ZXF_USER_STORE");
    qputenv("ZXF_USER_STORE", "/tmp/somewhere/store.json");
    EXPECT_EQ(UserStore::defaultFilePath(), QStringLiteral("/tmp/somewhere/store.json"));
    qunsetenv("ZXF_USER_STORE");
    // With the variable unset, the path falls back to a fixed per-application subpath ending in
    // userstore.json.
    EXPECT_TRUE(UserStore::defaultFilePath().endsWith(QStringLiteral("/Brenmar/Zorvex/userstore.json")));
    qputenv("ZXF_USER_STORE", saved);
}
