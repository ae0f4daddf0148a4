#pragma once

#include "ui/common/MessageBoxes.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace zxf {
class TDM;
}

namespace zxf::test {

// The demo installation in a temporary folder: the demo catalog imported, the configuration
// "Demo" registered (and preselected) in the test's user store. open() then runs what the
// start-up does before the windows: the configuration check, the firm settings, the three
// databases and the data module.
class DemoInstallation
{
public:
    DemoInstallation();
    ~DemoInstallation();

    QString root() const { return m_dir.path(); }
    QString catalogDir() const;
    QString iniFile() const;
    QString dataDir() const;
    // The demo ini with one key changed ("Firm", "Name", "").
    void setIniValue(const QString &section, const QString &key, const QString &value);

    // Configuration check, settings, databases, data module; the start-up's state.
    void open();
    void close();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
    bool m_open = false;
};

// Answers the next modal dialog that opens: `answer` runs on it from the event loop (find
// controls, click, accept or reject). Fails the test when none opened in time.
void WhenModalOpens(std::function<void(QDialog *)> answer, int timeoutMs = 5000);

// The texts of the boxes shown since the last call.
QStringList TakeBoxTexts();

// Processes events until `done` holds or the time is over; true when it held.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 5000);

} // namespace zxf::test
