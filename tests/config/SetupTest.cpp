/*
 * Checks TzxfSetup, which reads the firm and program settings from a code page 1251 ini file and
 * from the user store when it is constructed, and writes them back when it is destroyed while
 * Loaded is true. Tests that only read set Loaded to false so the file they wrote stays unchanged.
 * The fixture points the install configuration at temporary folders. An FTP password goes to a
 * secret store when one is installed and reachable, and otherwise stays hex-encoded in the ini
 * file. The global Setup object has its own create and free calls.
 */
#include "ConfigTestFixture.h"

#include "config/HiddenFolder.h"
#include "config/SecretStore.h"
#include "config/Setup.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

using namespace zxf;
using namespace zxf::test;

namespace {

class SetupTest : public ConfigFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the store file is gone and the sink is installed before
        // the configuration is set.
        ConfigFixture::SetUp();
        InstallConfigValues values;
        values.ConfigName = QStringLiteral("Test");
        values.CatalogDir = folder(QStringLiteral("catalog"));
        values.ServerDir = folder(QStringLiteral("data"));
        values.ReportDir = folder(QStringLiteral("reports"));
        // This fills the derived paths, such as the ini file name and the Orders folder, from the
        // three base folders before they are installed.
        DeriveConfigFolders(values);
        SetInstallConfig(values);
        // Only the catalog folder is made here; writeIni depends on it. The other folders are left
        // for TzxfSetup to create when it loads.
        QDir().mkpath(CatalogDir());
    }

    void writeIni(const QString &text)
    {
        QFile f(IniFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToCp1251(text));
    }
    QByteArray iniBytes() const
    {
        QFile f(IniFileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(SetupTest, FreshIniWithOnlyFirmGivesEveryDefault)
{
    writeIni(QStringLiteral("[Firm]\r\nName=ООО «Оконный двор»\r\n"));
    TzxfSetup setup;
    ASSERT_TRUE(setup.Loaded);
    EXPECT_EQ(setup.FirmName, QStringLiteral("ООО «Оконный двор»"));
    EXPECT_FLOAT_EQ(setup.NDSTax, 18);
    EXPECT_TRUE(setup.TotalNDS);
    EXPECT_TRUE(setup.ShowIncludingNDS);
    EXPECT_EQ(setup.PriceGrpNo, 0);
    EXPECT_EQ(setup.CurCurrency, 0);
    EXPECT_EQ(setup.ftpPort, 21);
    EXPECT_FALSE(setup.ftpUpload);
    EXPECT_EQ(setup.DefMaterial, 1);
    EXPECT_TRUE(setup.UserDefineHeight);
    EXPECT_FLOAT_EQ(setup.DefProfWidth, 0);
    ASSERT_EQ(setup.PriceGroupNames.size(), 10);
    // The default group names are numbered from 1 to 10.
    EXPECT_EQ(setup.PriceGroupNames.first(), QStringLiteral("?????? #1"));
    EXPECT_EQ(setup.PriceGroupNames.last(), QStringLiteral("?????? #10"));
    EXPECT_EQ(setup.TechnologDesignFormW, 640);
    EXPECT_EQ(setup.TechnologDesignFormH, 480);
    EXPECT_EQ(setup.TechnologMainWinState, 0);
    // These five flags are on by default.
    for (bool flag : {setup.AlertIfNotFull, setup.AutoReg, setup.AutoOpenReg, setup.MoveToRecycled, setup.AutoLoadCurrency})
        EXPECT_TRUE(flag);
    for (const QString &dir : {ServerDir(), OrdersDir(), RecycledDir(), ArchiveDir(), SelectionDir(), ReportDir(), ExportDir()})
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
    // A fresh load creates every data folder and hides the Recycled folder.
    EXPECT_TRUE(IsFolderHidden(RecycledDir()));
    EXPECT_TRUE(sink.boxes.isEmpty());
}

TEST_F(SetupTest, StoredValuesAreRead)
{
    // DefProfWidth uses a decimal comma and DefProfThickness a dot, and both are read. The price
    // group key "2" fills entry index 1, so keys count from 1, and entry index 2 keeps its
    // default.
    writeIni(QStringLiteral("[Firm]\nName=A\n[Money]\nCurCurrency=3\n[Tax]\nNDSTax=20\nTotalNDS=0\nPriceGrpNo=4\n"
                            "[PriceGroupNames]\n2=Опт\n[Defaults]\nDefProfWidth=70,5\nDefProfThickness=58.5\n"
                            "DefFurnSysGroup=2\nUserDefineHeight=0\n[Report]\nLogo=logo.bmp\n"
                            "[FTP]\nftpHost=ftp.example.org\nftpPort=2121\nftpUpload=1\n"));
    // Store values override the defaults one at a time: the width becomes 800 while the height
    // stays at 480.
    store.writeInteger(kZorvexUserKey, QStringLiteral("TechnologDesignFormW"), 800);
    store.writeBool(kZorvexUserKey, QStringLiteral("AutoReg"), false);
    TzxfSetup setup;
    EXPECT_EQ(setup.CurCurrency, 3);
    EXPECT_FLOAT_EQ(setup.NDSTax, 20);
    EXPECT_FALSE(setup.TotalNDS);
    EXPECT_EQ(setup.PriceGrpNo, 4);
    EXPECT_EQ(setup.PriceGroupNames.at(1), QStringLiteral("Опт"));
    EXPECT_EQ(setup.PriceGroupNames.at(2), QStringLiteral("?????? #3"));
    EXPECT_FLOAT_EQ(setup.DefProfWidth, 70.5f);
    EXPECT_FLOAT_EQ(setup.DefProfThickness, 58.5f);
    EXPECT_EQ(setup.DefFurnSysGroup, 2);
    EXPECT_FALSE(setup.UserDefineHeight);
    EXPECT_EQ(setup.ReportLogo, QStringLiteral("logo.bmp"));
    EXPECT_EQ(setup.ftpHost, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(setup.ftpPort, 2121);
    EXPECT_TRUE(setup.ftpUpload);
    EXPECT_EQ(setup.TechnologDesignFormW, 800);
    EXPECT_EQ(setup.TechnologDesignFormH, 480);
    EXPECT_FALSE(setup.AutoReg);
}

TEST_F(SetupTest, TaxTextLosesItsBlanks)
{
    struct Case { const char *text; float expected; };
    // Blanks are removed anywhere in the text, so "2 0" reads as 20. Empty text gives 0, and
    // either a comma or a dot works as the decimal mark.
    const Case cases[] = {{"2 0", 20}, {" 18 ", 18}, {"", 0}, {"18,5", 18.5f}, {"10.25", 10.25f}};
    for (const auto &c : cases) {
        writeIni(QStringLiteral("[Tax]\nNDSTax=%1\n").arg(QString::fromUtf8(c.text)));
        TzxfSetup setup;
        EXPECT_FLOAT_EQ(setup.NDSTax, c.expected) << c.text;
        // Without this, the destructor would rewrite NDSTax in its normalised form, as the save
        // test below shows with "2 0" becoming "20".
        setup.Loaded = false; // keep the file as written for the next case
    }
}

TEST_F(SetupTest, TaxThatIsNoNumberStopsTheLoad)
{
    writeIni(QStringLiteral("[Tax]\nNDSTax=двадцать\n"));
    const QByteArray before = iniBytes();
    // The constructor throws, so no object exists to write back, and the file keeps its bytes.
    EXPECT_THROW(TzxfSetup(), Error);
    EXPECT_EQ(iniBytes(), before);
}

TEST_F(SetupTest, MissingIniLoadsNothingAndWritesNothing)
{
    {
        // With no ini file Loaded is false, so the later change is never saved: no ini file, store
        // file or folder appears.
        TzxfSetup setup;
        EXPECT_FALSE(setup.Loaded);
        setup.FirmName = QStringLiteral("changed");
    }
    EXPECT_FALSE(QFileInfo::exists(IniFileName()));
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));
    EXPECT_FALSE(QFileInfo::exists(OrdersDir()));
}

TEST_F(SetupTest, DamagedIniIsReportedAndLeftByteIdentical)
{
    // The explicit length keeps the NUL byte, which a zero-terminated literal would cut off.
    const QByteArray damaged("[Firm]\r\nName=x\r\n\x00\x01garbage", 25);
    {
        QFile f(IniFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    try {
        TzxfSetup setup;
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(IniFileName())) << e.message().toStdString();
    }
    EXPECT_EQ(iniBytes(), damaged);
}

TEST_F(SetupTest, HexEncodingOfTheFtpAccount)
{
    struct Case { QString text; QString hex; };
    const Case cases[] = {
        {QStringLiteral("ab"), QStringLiteral("6162")},
        {QString(), QString()},
        {QStringLiteral("Пароль"), QStringLiteral("cfe0f0eeebfc")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TzxfSetup::HexEncode(c.text), c.hex);
        EXPECT_EQ(TzxfSetup::HexDecode(c.hex), c.text);
        // HexDecode accepts upper-case digits; HexEncode's output here is lower case.
        EXPECT_EQ(TzxfSetup::HexDecode(c.hex.toUpper()), c.text);
    }
    // "61" gives 'a', and the single digit left at the end becomes one byte of value 6.
    EXPECT_EQ(TzxfSetup::HexDecode(QStringLiteral("616")), QStringLiteral("a\x06"));   // odd length
    // "6" followed by z, which counts as 0, makes byte 0x60, the backquote; "41" gives 'A'.
    EXPECT_EQ(TzxfSetup::HexDecode(QStringLiteral("6z41")), QStringLiteral("`A"));      // z counts as 0
}

TEST_F(SetupTest, SaveWritesBackOnlyItsValuesAndKeepsTheRest)
{
    // Saving keeps the comment line, unknown keys and unknown sections. It replaces the values it
    // owns, writes defaults such as ftpPort 21, uses a comma for decimals and leaves out the price
    // group names and UserDefineHeight.
    writeIni(QStringLiteral("; installation\r\n[Firm]\r\nName=Old\r\nCustom=keep\r\n"
                            "[Tax]\r\nNDSTax=2 0\r\nTotalNDS=0\r\n[Other]\r\nX=1\r\n"));
    {
        TzxfSetup setup;
        setup.FirmName = QStringLiteral("Новое");
        setup.ftpUserName = QStringLiteral("ab");
        setup.ftpPassword = QStringLiteral("пароль");
        setup.DefProfWidth = 0.1f;
        setup.TechnologMainWinState = 2;
        setup.AutoReg = false;
    }
    const IniFile ini(IniFileName());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Firm"), QStringLiteral("Name")), QStringLiteral("Новое"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Firm"), QStringLiteral("Custom")), QStringLiteral("keep"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("X")), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Tax"), QStringLiteral("NDSTax")), QStringLiteral("20"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Tax"), QStringLiteral("TotalNDS")), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("FTP"), QStringLiteral("ftpUserName")), QStringLiteral("6162"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("FTP"), QStringLiteral("ftpPort")), QStringLiteral("21"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Defaults"), QStringLiteral("DefProfWidth")), QStringLiteral("0,1"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("PriceGroupNames"))); // never written back
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Defaults"), QStringLiteral("UserDefineHeight")));
    EXPECT_TRUE(iniBytes().startsWith("; installation\r\n[Firm]\r\n"));

    // The window state and flags go to the user key in the store, ten values in all, not to the
    // ini file.
    EXPECT_EQ(store.readInteger(kZorvexUserKey, QStringLiteral("TechnologMainWinState")), 2);
    EXPECT_FALSE(store.readBool(kZorvexUserKey, QStringLiteral("AutoReg")));
    EXPECT_EQ(store.valueNames(kZorvexUserKey).size(), 10);

    // With no secret store installed, the name and password come back from their hex form in the
    // ini file.
    TzxfSetup again;
    EXPECT_EQ(again.ftpUserName, QStringLiteral("ab"));
    EXPECT_EQ(again.ftpPassword, QStringLiteral("пароль"));
    EXPECT_EQ(again.TechnologMainWinState, 2);
    again.Loaded = false;
}

// A keyring kept in memory: available or not, and failing on demand.
class MemoryKeyring final : public SecretStore
{
public:
    // `reachable` is what available() returns. `failing` makes both read and write throw. Writing
    // an empty secret removes the entry.
    bool reachable = true;
    bool failing = false;
    QMap<QString, QString> entries;

    bool available() override { return reachable; }
    std::optional<QString> read(const QString &key) override
    {
        if (failing)
            throw Error(QStringLiteral("keyring locked"));
        return entries.contains(key) ? std::optional<QString>(entries.value(key)) : std::nullopt;
    }
    void write(const QString &key, const QString &secret) override
    {
        if (failing)
            throw Error(QStringLiteral("keyring locked"));
        if (secret.isEmpty())
            entries.remove(key);
        else
            entries.insert(key, secret);
    }
};

// The store is installed for one scope and reset to none at the end, so later tests run without a
// keyring.
class KeyringScope
{
public:
    explicit KeyringScope(SecretStore &store) { SetSecretStore(&store); }
    ~KeyringScope() { SetSecretStore(nullptr); }
};

// With a keyring, the password an ini file still holds is taken over at the next save and
// leaves the ini file; later runs read it from the keyring.
TEST_F(SetupTest, FtpPasswordMovesFromTheIniFileIntoTheKeyring)
{
    // The password starts out hex-encoded in the ini file. When the first object is destroyed, the
    // password is saved into the keyring under FtpPasswordKey and blanked in the ini file. The
    // second object reads it from the keyring, and clearing it removes the keyring entry.
    writeIni(QStringLiteral("[Firm]\r\nName=F\r\n[FTP]\r\nftpPassword=%1\r\n").arg(TzxfSetup::HexEncode(QStringLiteral("пароль"))));
    MemoryKeyring keyring;
    KeyringScope scope(keyring);
    {
        TzxfSetup setup;
        EXPECT_EQ(setup.ftpPassword, QStringLiteral("пароль"));
    }
    EXPECT_EQ(keyring.entries.value(TzxfSetup::FtpPasswordKey()), QStringLiteral("пароль"));
    EXPECT_EQ(IniFile(IniFileName()).ReadString(QStringLiteral("FTP"), QStringLiteral("ftpPassword")), QString());
    {
        TzxfSetup setup;
        EXPECT_EQ(setup.ftpPassword, QStringLiteral("пароль"));
        setup.ftpPassword.clear(); // cleared in the FTP settings
    }
    EXPECT_TRUE(keyring.entries.isEmpty());
}

// Without a reachable keyring the password stays in the ini file, said once in the log.
TEST_F(SetupTest, FtpPasswordStaysInTheIniFileWithoutAKeyring)
{
    writeIni(QStringLiteral("[Firm]\r\nName=F\r\n"));
    // The first pass has a keyring that cannot be reached. The second has one that is reachable
    // but throws on every call. In both, the password is kept in the ini file as hex, and the next
    // load reads it from there.
    for (const bool reachable : {false, true}) {
        MemoryKeyring keyring;
        keyring.reachable = reachable;
        keyring.failing = reachable;
        KeyringScope scope(keyring);
        {
            TzxfSetup setup;
            setup.ftpPassword = QStringLiteral("ab");
        }
        EXPECT_EQ(IniFile(IniFileName()).ReadString(QStringLiteral("FTP"), QStringLiteral("ftpPassword")),
                  QStringLiteral("6162"));
        TzxfSetup again;
        EXPECT_EQ(again.ftpPassword, QStringLiteral("ab"));
        again.Loaded = false;
    }
}

TEST_F(SetupTest, PhoneListJoinsTheFilledPhones)
{
    // Filled numbers, with the fax as the fourth, are joined by commas after the postcode and a
    // blank. When all four are empty the result is empty, without the postcode.
    struct Case { QString phones[4]; QString expected; };
    const Case cases[] = {
        {{QStringLiteral("111"), QString(), QStringLiteral("333"), QStringLiteral("444")}, QStringLiteral("017 111,333,444")},
        {{QString(), QStringLiteral("222"), QString(), QString()}, QStringLiteral("017 222")},
        {{QString(), QString(), QString(), QStringLiteral("444")}, QStringLiteral("017 444")},
        {{QString(), QString(), QString(), QString()}, QString()},
    };
    TzxfSetup setup;
    setup.ZipCode = QStringLiteral("017");
    for (const auto &c : cases) {
        setup.Phone1 = c.phones[0];
        setup.Phone2 = c.phones[1];
        setup.Phone3 = c.phones[2];
        setup.Fax = c.phones[3];
        EXPECT_EQ(setup.PhoneList(), c.expected);
    }
}

TEST_F(SetupTest, FirmDataCompleteness)
{
    struct Case { QString name; QString phone; QString email; QString message; };
    const QString nameMsg = QStringLiteral("Пропишите корректно наименование Вашей организации!");
    const QString phoneMsg = QStringLiteral("Пропишите корректно как минимум один контактный номер для связи!");
    const QString mailMsg = QStringLiteral("Пропишите корректно адрес электронной почты!");
    const QString ok = QStringLiteral("ООО Окна");
    // The placeholder name is rejected whatever its case, but the same words with "!" pass, so the
    // whole text is compared, not searched. A single blank counts as a phone number. Checks run
    // name first, then phone, then email.
    const Case cases[] = {
        {QString(), QStringLiteral("1"), QStringLiteral("a@b"), nameMsg},
        {QStringLiteral("наименование вашей организации"), QStringLiteral("1"), QStringLiteral("a@b"), nameMsg},
        {QStringLiteral("Наименование Вашей организации!"), QStringLiteral("1"), QStringLiteral("a@b"), QString()},
        {ok, QString(), QStringLiteral("a@b"), phoneMsg},
        {ok, QStringLiteral("ТЕЛЕФОН"), QStringLiteral("a@b"), phoneMsg},
        {ok, QStringLiteral(" "), QStringLiteral("a@b"), QString()},
        {ok, QStringLiteral("1"), QString(), mailMsg},
        {QString(), QString(), QString(), nameMsg},
    };
    TzxfSetup setup;
    for (const auto &c : cases) {
        setup.FirmName = c.name;
        setup.Phone1 = c.phone;
        setup.EMail = c.email;
        EXPECT_EQ(setup.IncompleteFirmDataMessage(), c.message) << c.name.toStdString() << '/' << c.phone.toStdString();
    }
}

TEST_F(SetupTest, ExistingRecycledFolderGetsHiddenAtTheNextStart)
{
    writeIni(QStringLiteral("[Firm]\nName=A\n"));
    // Recycled exists before the first load but is not yet hidden. The list file in its parent
    // ends without a newline.
    ASSERT_TRUE(QDir().mkpath(RecycledDir()));
    {
        QFile hidden(ServerDir() + QStringLiteral("/.hidden"));
        ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
        hidden.write("Other"); // no line end after the last name
    }
    EXPECT_FALSE(IsFolderHidden(RecycledDir()));
    for (int run = 0; run < 2; ++run) {
        TzxfSetup setup;
        setup.Loaded = false;
    }
    EXPECT_TRUE(IsFolderHidden(RecycledDir()));
    QFile hidden(ServerDir() + QStringLiteral("/.hidden"));
    ASSERT_TRUE(hidden.open(QIODevice::ReadOnly));
    // The loader adds the missing newline and lists Recycled only once over two loads.
    EXPECT_EQ(hidden.readAll(), QByteArray("Other\nRecycled\n")); // added once
}

TEST_F(SetupTest, StoreValueOfAnotherTypeIsReportedAndTheRestKeepDefaults)
{
    writeIni(QStringLiteral("[Firm]\nName=A\n"));
    // One value of the wrong type gives one box naming it. The integer window state is still read,
    // and unrelated values keep their defaults.
    store.writeInteger(kZorvexUserKey, QStringLiteral("TechnologMainWinState"), 2);
    store.writeString(kZorvexUserKey, QStringLiteral("TechnologOrderWinState"), QStringLiteral("max"));
    TzxfSetup setup;
    setup.Loaded = false;
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("Ошибка чтения из системного реестра!\r\n"
                                                       "(Неверный тип данных для 'TechnologOrderWinState')")});
    EXPECT_EQ(setup.TechnologMainWinState, 2);
    EXPECT_EQ(setup.TechnologDesignFormW, 640);
}

TEST_F(SetupTest, DamagedStoreDoesNotStopTheIniWrite)
{
    writeIni(QStringLiteral("[Firm]\nName=A\n"));
    QDir().mkpath(QFileInfo(store.filePath()).absolutePath());
    // A store file that does not parse gives a read box when loading and a write box when saving.
    // The ini file is still written, and the store file keeps its bytes.
    const QByteArray damaged("]");
    {
        QFile f(store.filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    {
        TzxfSetup setup;
        setup.FirmName = QStringLiteral("B");
    }
    ASSERT_EQ(sink.boxes.size(), 2);
    EXPECT_TRUE(sink.boxes.at(0).text.startsWith(QStringLiteral("Ошибка чтения из системного реестра!\r\n")));
    EXPECT_TRUE(sink.boxes.at(1).text.startsWith(QStringLiteral("Ошибка записи в системный реестр!\r\n")));
    EXPECT_EQ(IniFile(IniFileName()).ReadString(QStringLiteral("Firm"), QStringLiteral("Name")), QStringLiteral("B"));
    QFile f(store.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged);
}

TEST_F(SetupTest, GlobalSettingsObjectLifecycle)
{
    writeIni(QStringLiteral("[Firm]\nName=A\n"));
    EXPECT_FALSE(SetupExists());
    // Setup() throws while no global object exists. CreateSetup returns the new object, and
    // FreeSetup destroys it, which writes it back.
    EXPECT_THROW(zxf::Setup(), Error);
    CreateSetup().FirmName = QStringLiteral("C");
    EXPECT_EQ(zxf::Setup().FirmName, QStringLiteral("C"));
    FreeSetup(); // writes back
    EXPECT_FALSE(SetupExists());
    EXPECT_EQ(IniFile(IniFileName()).ReadString(QStringLiteral("Firm"), QStringLiteral("Name")), QStringLiteral("C"));
}

// The bundled demo installation must load as a complete firm.
TEST_F(SetupTest, DemoInstallationIniIsComplete)
{
    // The demo ini file is taken from the source tree through a build-time definition and copied
    // over the test ini file.
    const QString demoIni = QStringLiteral(ZXF_TEST_SOURCE_DIR)
                            + QStringLiteral("/data/demo/catalog/ZXFurniture.ini");
    ASSERT_TRUE(QFile::copy(demoIni, IniFileName())) << demoIni.toStdString();
    TzxfSetup setup;
    setup.Loaded = false;
    ASSERT_TRUE(sink.boxes.isEmpty());
    EXPECT_EQ(setup.FirmName, QStringLiteral("ООО «Оконный двор»"));
    EXPECT_TRUE(setup.IncompleteFirmDataMessage().isEmpty());
    EXPECT_EQ(setup.ftpUserName, QStringLiteral("zakaz"));
    EXPECT_FLOAT_EQ(setup.NDSTax, 20);
    EXPECT_FLOAT_EQ(setup.DefProfThickness, 58.5f);
    EXPECT_EQ(setup.PriceGroupNames.at(9), QStringLiteral("Специальная"));
    const IniFile ini(IniFileName());
    // Loaded is false, so nothing was rewritten; this is the section order of the demo file
    // itself.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Firm"), QStringLiteral("Money"), QStringLiteral("Tax"),
                                           QStringLiteral("PriceGroupNames"), QStringLiteral("Defaults"),
                                           QStringLiteral("Report"), QStringLiteral("FTP")}));
}
