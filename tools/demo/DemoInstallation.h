#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zxf {

class TDM;

// A run of the desktop program's windows without a display and without the user's settings:
// the offscreen platform unless another is asked for, and a private user store for as long as
// this object lives. Made before the application object.
class OffscreenPrivateRun
{
public:
    OffscreenPrivateRun();

private:
    QTemporaryDir m_store;
};

// The demo installation in a temporary folder: the demo catalog imported (once per process,
// then copied), the demo report templates with their list, the configuration "Demo" registered and preselected in the current user store
// (which the caller points at a private file). open() then does what the program's start does
// before its windows: the configuration check, the firm settings, the three databases and the
// data module. Raises zxf::Error when any of it fails.
class DemoInstallation
{
public:
    DemoInstallation();
    ~DemoInstallation();
    DemoInstallation(const DemoInstallation &) = delete;
    DemoInstallation &operator=(const DemoInstallation &) = delete;

    QString root() const { return m_dir.path(); }
    QString catalogDir() const;
    QString iniFile() const;
    QString dataDir() const;
    // Changes one value of the installation's ini file.
    void setIniValue(const QString &section, const QString &key, const QString &value);

    void open();
    void close();
    bool isOpen() const { return m_open; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
    bool m_open = false;
};

} // namespace zxf
