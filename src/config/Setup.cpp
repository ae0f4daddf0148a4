/*
 * Loads the firm settings from the installation's ini file and the user's window states and
 * switches from the user store, and writes both back when the object is destroyed. Construction
 * runs LoadSettings, whose result in Loaded decides whether the destructor saves at all. The FTP
 * password moves between the ini file, stored as hex of its code page 1251 bytes, and the desktop
 * keyring through readKeyringPassword on load and keepPasswordInKeyring on save. A single object
 * lives in g_setup and is reached through Setup(), CreateSetup() and FreeSetup().
 */
#include "Setup.h"

#include "HiddenFolder.h"
#include "InstallConfig.h"
#include "SecretStore.h"

#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/TextUtils.h"
#include "core/UserStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <memory>

namespace zxf {

namespace {

const QString kFirm = QStringLiteral("Firm");
const QString kMoney = QStringLiteral("Money");
const QString kTax = QStringLiteral("Tax");
const QString kPriceGroupNames = QStringLiteral("PriceGroupNames");
const QString kDefaults = QStringLiteral("Defaults");
const QString kReport = QStringLiteral("Report");
const QString kFtp = QStringLiteral("FTP");
constexpr int kPriceGroupCount = 10;
constexpr int kFloatDigits = 7; // the values are 32-bit floats

// Owns the run's one settings object; resetting it runs the destructor, which saves the settings.
std::unique_ptr<TzxfSetup> g_setup;

// The firm keys in the order they are written back.
struct FirmKey
{
    const char *key;
    QString TzxfSetup::*field;
};
// Shared by readFirm and writeIniFile, so both always cover the same [Firm] keys.
const FirmKey kFirmKeys[] = {
    {"Name", &TzxfSetup::FirmName},       {"Logo", &TzxfSetup::Logo},
    {"Address", &TzxfSetup::Address},     {"JustAddress", &TzxfSetup::JustAddress},
    {"ZipCode", &TzxfSetup::ZipCode},     {"Phone1", &TzxfSetup::Phone1},
    {"Phone2", &TzxfSetup::Phone2},       {"Phone3", &TzxfSetup::Phone3},
    {"Fax", &TzxfSetup::Fax},             {"EMail", &TzxfSetup::EMail},
    {"Internet", &TzxfSetup::Internet},   {"INN", &TzxfSetup::INN},
    {"Account", &TzxfSetup::Account},     {"Director", &TzxfSetup::Director},
    {"BookKeeper", &TzxfSetup::BookKeeper},
};

// The user store values: integers, and switches stored as integers.
struct StoredInteger
{
    const char *name;
    int TzxfSetup::*field;
    int defaultValue;
};
// The third value is used when the user store has no such value, so a fresh profile gets a 640 by
// 480 design form.
const StoredInteger kStoredIntegers[] = {
    {"TechnologMainWinState", &TzxfSetup::TechnologMainWinState, 0},
    {"TechnologOrderWinState", &TzxfSetup::TechnologOrderWinState, 0},
    {"TechnologDesignWinState", &TzxfSetup::TechnologDesignWinState, 0},
    {"TechnologDesignFormW", &TzxfSetup::TechnologDesignFormW, 640},
    {"TechnologDesignFormH", &TzxfSetup::TechnologDesignFormH, 480},
};
struct StoredSwitch
{
    const char *name;
    bool TzxfSetup::*field;
};
// A switch missing from the user store reads as true; see readUserStore.
const StoredSwitch kStoredSwitches[] = {
    {"AlertIfNotFull", &TzxfSetup::AlertIfNotFull}, {"AutoReg", &TzxfSetup::AutoReg},
    {"AutoOpenReg", &TzxfSetup::AutoOpenReg},       {"MoveToRecycled", &TzxfSetup::MoveToRecycled},
    {"AutoLoadCurrency", &TzxfSetup::AutoLoadCurrency},
};

QString key(const char *name) { return QString::fromLatin1(name); }

// "NDSTax" is read as text with every blank removed, so "2 0" is 20.
float parseTax(const QString &text, const QString &fileName)
{
    // Example: " 1 8,5" becomes "18,5", then "18.5", which parses as 18.5; the comma is swapped
    // because the C locale accepts only a dot.
    QString cleaned = RemoveBlanks(text);
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(cleaned, &ok);
    // The message quotes the text as read, before the blanks were removed.
    if (!ok)
        throw Error(QStringLiteral("\"%1\" не является числом (ключ NDSTax секции Tax файла %2)")
                        .arg(text, QDir::toNativeSeparators(fileName)));
    return float(value);
}

void makeFolder(const QString &folder)
{
    // mkpath also succeeds when the folder already exists, so this only fails when the folder
    // cannot be made.
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(folder)));
}

// A character that is no hexadecimal digit counts as 0, as the stored files expect.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

} // namespace

TzxfSetup::TzxfSetup()
{
    // Any Error from LoadSettings leaves the constructor, so no object exists and the destructor
    // never runs.
    Loaded = LoadSettings();
}

TzxfSetup::~TzxfSetup()
{
    // Without a loaded ini file nothing is saved, so no ini file is ever created by the program.
    if (!Loaded)
        return;
    // A destructor must not let the exception out; the error is shown instead.
    try {
        SaveSettings();
    } catch (const Error &e) {
        ShowError(e.message());
    }
}

bool TzxfSetup::LoadSettings()
{
    const QString fileName = IniFileName();
    // Returns before reading anything, so every field keeps its in-class default.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    // The ini reads come before the user store, and the folders are created last, so a folder
    // failure throws only after every value is read.
    const IniFile ini(fileName);
    readFirm(ini);
    readMoneyAndTax(ini);
    readPriceGroupNames(ini);
    readDefaults(ini);
    readReportAndFtp(ini);
    readUserStore();
    createDataFolders();
    return true;
}

void TzxfSetup::readFirm(const IniFile &ini)
{
    for (const auto &k : kFirmKeys)
        this->*k.field = ini.ReadString(kFirm, key(k.key));
}

void TzxfSetup::readMoneyAndTax(const IniFile &ini)
{
    CurCurrency = ini.ReadInteger(kMoney, QStringLiteral("CurCurrency"), 0);
    // An absent key reads as "18"; parseTax throws on text that is not a number.
    NDSTax = parseTax(ini.ReadString(kTax, QStringLiteral("NDSTax"), QStringLiteral("18")), ini.fileName());
    // The active rate starts from the firm default and may then change on its own.
    ActiveNDSTax = NDSTax;
    TotalNDS = ini.ReadBool(kTax, QStringLiteral("TotalNDS"), true);
    ShowIncludingNDS = ini.ReadBool(kTax, QStringLiteral("ShowIncludingNDS"), true);
    PriceGrpNo = ini.ReadInteger(kTax, QStringLiteral("PriceGrpNo"), 0);
}

void TzxfSetup::readPriceGroupNames(const IniFile &ini)
{
    // Cleared so that a second LoadSettings does not append another ten names.
    PriceGroupNames.clear();
    for (int i = 1; i <= kPriceGroupCount; ++i)
        PriceGroupNames << ini.ReadString(kPriceGroupNames, QString::number(i), QStringLiteral("?????? #%1").arg(i));
}

void TzxfSetup::readDefaults(const IniFile &ini)
{
    DefProfSys = ini.ReadString(kDefaults, QStringLiteral("DefProfSys"));
    DefFurnSys = ini.ReadString(kDefaults, QStringLiteral("DefFurnSys"));
    DefFurnSysGroup = ini.ReadInteger(kDefaults, QStringLiteral("DefFurnSysGroup"), 0);
    DefInnerProfColor = ini.ReadString(kDefaults, QStringLiteral("DefInnerProfColor"));
    DefOuterProfColor = ini.ReadString(kDefaults, QStringLiteral("DefOuterProfColor"));
    DefFurnColor = ini.ReadString(kDefaults, QStringLiteral("DefFurnColor"));
    DefHandle = ini.ReadString(kDefaults, QStringLiteral("DefHandle"));
    DefMaterial = ini.ReadInteger(kDefaults, QStringLiteral("DefMaterial"), 1);
    DefFalzType = ini.ReadInteger(kDefaults, QStringLiteral("DefFalzType"), 0);
    DefDornType = ini.ReadInteger(kDefaults, QStringLiteral("DefDornType"), 0);
    DefStulpFalzType = ini.ReadInteger(kDefaults, QStringLiteral("DefStulpFalzType"), 0);
    DefFlugelType = ini.ReadInteger(kDefaults, QStringLiteral("DefFlugelType"), 0);
    DefProfWidth = float(ini.ReadFloat(kDefaults, QStringLiteral("DefProfWidth"), 0));
    DefProfThickness = float(ini.ReadFloat(kDefaults, QStringLiteral("DefProfThickness"), 0));
    UserDefineHeight = ini.ReadBool(kDefaults, QStringLiteral("UserDefineHeight"), true);
}

void TzxfSetup::readReportAndFtp(const IniFile &ini)
{
    ReportLogo = ini.ReadString(kReport, QStringLiteral("Logo"));
    ftpHost = ini.ReadString(kFtp, QStringLiteral("ftpHost"));
    ftpPort = ini.ReadInteger(kFtp, QStringLiteral("ftpPort"), 21);
    // Both FTP credentials are stored as hex; see HexDecode.
    ftpUserName = HexDecode(ini.ReadString(kFtp, QStringLiteral("ftpUserName")));
    ftpPassword = HexDecode(ini.ReadString(kFtp, QStringLiteral("ftpPassword")));
    // Must follow the ftpPassword read: the keyring is consulted only when the ini file gave no
    // password.
    readKeyringPassword();
    ftpDir = ini.ReadString(kFtp, QStringLiteral("ftpDir"));
    ftpUpload = ini.ReadBool(kFtp, QStringLiteral("ftpUpload"), false);
}

// A failure is shown and ends the reading; the values not read yet keep their defaults.
void TzxfSetup::readUserStore()
{
    try {
        // Constructing the store is inside the try as well, so its failure is shown like a read
        // failure.
        const UserStore store;
        for (const auto &v : kStoredIntegers)
            this->*v.field = store.valueExists(kZorvexUserKey, key(v.name))
                                 ? store.readInteger(kZorvexUserKey, key(v.name)) : v.defaultValue;
        for (const auto &v : kStoredSwitches)
            this->*v.field = store.valueExists(kZorvexUserKey, key(v.name))
                                 ? store.readBool(kZorvexUserKey, key(v.name)) : true;
    } catch (const Error &e) {
        ShowError(QStringLiteral("Ошибка чтения из системного реестра!\r\n(%1)").arg(e.message()));
    }
}

void TzxfSetup::createDataFolders() const
{
    // An empty data root would put the order folders at the top of the file system.
    if (ServerDir().isEmpty())
        throw Error(QStringLiteral("Не задана папка данных (ZXFServerName) конфигурации %1").arg(ConfigName()));
    // The data root comes first; the other folders are presumably beneath it.
    makeFolder(ServerDir());
    makeFolder(OrdersDir());
    makeFolder(RecycledDir());
    try {
        // Checked first so a folder that is already hidden is not touched again.
        if (!IsFolderHidden(RecycledDir()))
            HideFolder(RecycledDir());
    } catch (const Error &) {
        // Only a display hint for file managers: a read-only share must not stop the program.
    }
    makeFolder(ArchiveDir());
    makeFolder(SelectionDir());
    // The report folder is optional; an empty name skips it.
    if (!ReportDir().isEmpty())
        makeFolder(ReportDir());
    makeFolder(ExportDir());
}

void TzxfSetup::SaveSettings()
{
    try {
        // A user store failure is only shown; the ini file is still written, and its errors go to
        // the caller.
        writeUserStore();
    } catch (const Error &e) {
        ShowError(QStringLiteral("Ошибка записи в системный реестр!\r\n(%1)").arg(e.message()));
    }
    writeIniFile();
}

void TzxfSetup::writeUserStore() const
{
    UserStore store;
    // The key is created before any value is written under it.
    store.createKey(kZorvexUserKey);
    for (const auto &v : kStoredIntegers)
        store.writeInteger(kZorvexUserKey, key(v.name), this->*v.field);
    for (const auto &v : kStoredSwitches)
        store.writeBool(kZorvexUserKey, key(v.name), this->*v.field);
}

void TzxfSetup::writeIniFile() const
{
    // Only these keys are written here; TotalNDS, ShowIncludingNDS, PriceGrpNo, DefFurnSysGroup,
    // UserDefineHeight, the price group names and the report logo are read but not written back.
    IniFile ini(IniFileName());
    ini.WriteString(kDefaults, QStringLiteral("DefProfSys"), DefProfSys);
    ini.WriteString(kDefaults, QStringLiteral("DefInnerProfColor"), DefInnerProfColor);
    ini.WriteString(kDefaults, QStringLiteral("DefOuterProfColor"), DefOuterProfColor);
    ini.WriteString(kDefaults, QStringLiteral("DefFurnSys"), DefFurnSys);
    ini.WriteString(kDefaults, QStringLiteral("DefFurnColor"), DefFurnColor);
    ini.WriteString(kDefaults, QStringLiteral("DefHandle"), DefHandle);
    ini.WriteInteger(kDefaults, QStringLiteral("DefMaterial"), DefMaterial);
    ini.WriteInteger(kDefaults, QStringLiteral("DefFalzType"), DefFalzType);
    ini.WriteInteger(kDefaults, QStringLiteral("DefStulpFalzType"), DefStulpFalzType);
    ini.WriteInteger(kDefaults, QStringLiteral("DefFlugelType"), DefFlugelType);
    ini.WriteInteger(kDefaults, QStringLiteral("DefDornType"), DefDornType);
    ini.WriteFloat(kDefaults, QStringLiteral("DefProfWidth"), DefProfWidth, kFloatDigits);
    ini.WriteFloat(kDefaults, QStringLiteral("DefProfThickness"), DefProfThickness, kFloatDigits);
    ini.WriteInteger(kMoney, QStringLiteral("CurCurrency"), CurCurrency);
    // The firm default is saved, never ActiveNDSTax.
    ini.WriteFloat(kTax, QStringLiteral("NDSTax"), NDSTax, kFloatDigits);
    for (const auto &k : kFirmKeys)
        ini.WriteString(kFirm, key(k.key), this->*k.field);
    ini.WriteString(kFtp, QStringLiteral("ftpHost"), ftpHost);
    ini.WriteInteger(kFtp, QStringLiteral("ftpPort"), ftpPort);
    ini.WriteString(kFtp, QStringLiteral("ftpUserName"), HexEncode(ftpUserName));
    // The call writes the password to the keyring as a side effect; when that works the ini entry
    // is written empty, which clears a password left there.
    ini.WriteString(kFtp, QStringLiteral("ftpPassword"), keepPasswordInKeyring() ? QString() : HexEncode(ftpPassword));
    ini.WriteString(kFtp, QStringLiteral("ftpDir"), ftpDir);
    ini.WriteBool(kFtp, QStringLiteral("ftpUpload"), ftpUpload);
    // The file is written by save() once every key has been set.
    ini.save();
}

QString TzxfSetup::FtpPasswordKey()
{
    // Built from the absolute path of the ini file, so two installations on one machine keep
    // separate entries.
    return QStringLiteral("ftpPassword %1").arg(QDir::toNativeSeparators(QFileInfo(IniFileName()).absoluteFilePath()));
}

// The FTP password lives in the desktop's keyring where there is one. A password the ini file
// still holds (written by an earlier version or on a machine without a keyring) wins and is
// taken over into the keyring at the next save, which then clears it from the ini file.
void TzxfSetup::readKeyringPassword()
{
    SecretStore *store = CurrentSecretStore();
    // A password from the ini file wins, and with no store installed there is nothing to read.
    if (!ftpPassword.isEmpty() || store == nullptr)
        return;
    try {
        if (store->available())
            ftpPassword = store->read(FtpPasswordKey()).value_or(QString());
    } catch (const Error &e) {
        // A keyring failure is only logged; loading goes on without the password.
        qWarning("%s", qUtf8Printable(QStringLiteral("Пароль FTP не прочитан из связки ключей: %1").arg(e.message())));
    }
}

// Writes the password into the keyring; false when it has to stay in the ini file, which is
// said once per run.
bool TzxfSetup::keepPasswordInKeyring() const
{
    SecretStore *store = CurrentSecretStore();
    // The reason used when there is no store or it is unavailable; a write error replaces it with
    // its own message.
    QString reason = QStringLiteral("связка ключей рабочего стола недоступна");
    try {
        if (store != nullptr && store->available()) {
            // An empty password is written too, which per SecretStore removes the keyring entry.
            store->write(FtpPasswordKey(), ftpPassword);
            return true;
        }
    } catch (const Error &e) {
        reason = e.message();
    }
    // Static, so one warning per process covers every TzxfSetup object and every save.
    static bool said = false;
    // Silent where no store is installed, as in the tests or on a server, and when there is no
    // password to keep.
    if (store != nullptr && !ftpPassword.isEmpty() && !said) {
        said = true;
        qWarning("%s", qUtf8Printable(QStringLiteral("Пароль FTP сохранен в %1 (%2)")
                                          .arg(QDir::toNativeSeparators(IniFileName()), reason)));
    }
    return false;
}

QString TzxfSetup::PhoneList() const
{
    QString result;
    // Example: ZipCode "495", Phone1 empty, Phone2 "123", Phone3 empty, Fax "456" gives "495
    // 123,456"; with every phone empty the result is empty.
    for (const QString *phone : {&Phone1, &Phone2, &Phone3, &Fax}) {
        if (phone->isEmpty())
            continue;
        result = result.isEmpty() ? ZipCode + QLatin1Char(' ') + *phone : result + QLatin1Char(',') + *phone;
    }
    return result;
}

QString TzxfSetup::IncompleteFirmDataMessage() const
{
    // The placeholders a fresh ini file carries, compared upper-cased.
    if (FirmName.isEmpty() || FirmName.toUpper() == QStringLiteral("Наименование Вашей организации").toUpper())
        return QStringLiteral("Пропишите корректно наименование Вашей организации!");
    if (Phone1.isEmpty() || Phone1.toUpper() == QStringLiteral("Телефон").toUpper())
        return QStringLiteral("Пропишите корректно как минимум один контактный номер для связи!");
    if (EMail.isEmpty())
        return QStringLiteral("Пропишите корректно адрес электронной почты!");
    return QString();
}

QString TzxfSetup::HexEncode(const QString &text)
{
    // Each character becomes one byte, "?" where code page 1251 has none, and toHex gives
    // lowercase digits: "AB" becomes "4142".
    return QString::fromLatin1(ToCp1251(text).toHex());
}

QString TzxfSetup::HexDecode(const QString &hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2 + 1);
    // Takes two characters per step. Example: "414" gives the bytes 0x41 and 0x04, the last digit
    // alone making one byte.
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex.at(i));
        // high is at most 15, so high * 16 plus a digit stays within one byte.
        bytes += i + 1 < hex.size() ? char(high * 16 + hexDigit(hex.at(i + 1))) : char(high);
    }
    return FromCp1251(bytes);
}

TzxfSetup &Setup()
{
    // Throws before CreateSetup has run or after FreeSetup.
    if (!g_setup)
        throw Error(QStringLiteral("Настройки фирмы не загружены"));
    return *g_setup;
}

bool SetupExists() { return g_setup != nullptr; }

TzxfSetup &CreateSetup()
{
    // The new object loads before the old one is destroyed and saved; if loading throws, g_setup
    // keeps the old object.
    g_setup = std::make_unique<TzxfSetup>();
    return *g_setup;
}

// Destroys the object, which writes the settings back when they were loaded.
void FreeSetup() { g_setup.reset(); }

} // namespace zxf
