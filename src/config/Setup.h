#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zxf {

class IniFile;

// The firm settings of the installation ("ZXFurniture.ini" of the catalog folder) and the
// user's window states and switches (user store key "\SoftWare\Brenmar\Zorvex\Zavuvudiz380").
// Loaded at creation when the ini file exists; written back at destruction only then, so the
// program never creates the ini file itself.
class TzxfSetup
{
public:
    TzxfSetup();
    ~TzxfSetup();
    TzxfSetup(const TzxfSetup &) = delete;
    TzxfSetup &operator=(const TzxfSetup &) = delete;

    // False (and nothing read) when IniFileName names no file. Raises zxf::Error for a damaged
    // ini file, a "NDSTax" that is not a number or a data folder that cannot be created.
    bool LoadSettings();
    // The user store first (a failure is shown, the ini file is still written), then the ini file.
    void SaveSettings();
    // City code, a blank and the first phone, then each further phone or fax after a comma.
    QString PhoneList() const;
    // The start-up completeness check of the firm data: the warning to show, or empty.
    QString IncompleteFirmDataMessage() const;

    // Two lowercase hexadecimal digits per code page 1251 byte, and back (odd length: the last
    // digit alone is one byte; a character that is no hexadecimal digit counts as 0).
    static QString HexEncode(const QString &text);
    static QString HexDecode(const QString &hex);
    // The entry of the FTP password in the desktop's keyring: one per installation (ini file).
    static QString FtpPasswordKey();

    bool Loaded = false;

    // [Firm]
    QString FirmName;
    QString Logo;
    QString Address;
    QString JustAddress;
    QString ZipCode; // city dialling code
    QString Phone1;
    QString Phone2;
    QString Phone3;
    QString Fax;
    QString EMail;
    QString Internet;
    QString INN;
    QString Account;
    QString Director;
    QString BookKeeper;

    // [Money]
    int CurCurrency = 0;

    // [Tax]
    float NDSTax = 18;
    bool TotalNDS = true;
    bool ShowIncludingNDS = true;
    int PriceGrpNo = 0;

    // [PriceGroupNames] "1".."10"
    QStringList PriceGroupNames;

    // [Defaults]
    QString DefProfSys;
    QString DefFurnSys;
    int DefFurnSysGroup = 0;
    QString DefInnerProfColor;
    QString DefOuterProfColor;
    QString DefFurnColor;
    QString DefHandle;
    int DefMaterial = 1;
    int DefFalzType = 0;
    int DefDornType = 0;
    int DefStulpFalzType = 0;
    int DefFlugelType = 0;
    float DefProfWidth = 0;
    float DefProfThickness = 0;
    bool UserDefineHeight = true;

    // [Report]
    QString ReportLogo; // relative to CatalogDir

    // [FTP]
    QString ftpHost;
    int ftpPort = 21;
    QString ftpUserName;
    QString ftpPassword;
    QString ftpDir;
    bool ftpUpload = false;

    // User store
    int TechnologMainWinState = 0;
    int TechnologOrderWinState = 0;
    int TechnologDesignWinState = 0;
    int TechnologDesignFormW = 640;
    int TechnologDesignFormH = 480;
    bool AlertIfNotFull = true;
    bool AutoReg = true;
    bool AutoOpenReg = true;
    bool MoveToRecycled = true;
    bool AutoLoadCurrency = true;

    // Run time only: the "Режим отладки" switch of the main window, which lets the fitting
    // engine attach its notes to the computed articles.
    bool DebugMode = false;
    // Run time only: the VAT rate of the active order or selection window. It is kept apart
    // from NDSTax, the firm's default that is written back to the ini file.
    float ActiveNDSTax = 18;

private:
    void readFirm(const IniFile &ini);
    void readMoneyAndTax(const IniFile &ini);
    void readPriceGroupNames(const IniFile &ini);
    void readDefaults(const IniFile &ini);
    void readReportAndFtp(const IniFile &ini);
    void readUserStore();
    void createDataFolders() const;
    void writeUserStore() const;
    void writeIniFile() const;
    void readKeyringPassword();
    bool keepPasswordInKeyring() const;
};

// The run's one settings object, created by the start-up sequence after the configuration
// check and freed (which writes the settings back) at the very end.
TzxfSetup &Setup(); // raises zxf::Error when there is none
bool SetupExists();
TzxfSetup &CreateSetup();
void FreeSetup();

} // namespace zxf
