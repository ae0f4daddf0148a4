/*
 * Drives the options, FTP, firm and about dialogs through their real controls and checks what
 * reaches the shared settings object. Each dialog is answered by a callback queued with
 * WhenModalOpens before the blocking Execute call. Each test opens the demo installation first, so
 * the settings object exists. The about box is built without being shown, and only its grid is
 * read.
 */
#include "GuiTestSupport.h"

#include "config/Setup.h"
#include "ui/common/NumEdit.h"
#include "ui/config/FirmInfoDlg.h"
#include "ui/shell/AboutDlg.h"
#include "ui/shell/FTPSetupDlg.h"
#include "ui/shell/OptionsDlg.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

class SettingsDialogsTest : public ::testing::Test
{
protected:
    DemoInstallation demo;
    void SetUp() override { demo.open(); }

    // Looks a control up by object name. A missing control fails the test without stopping it, so
    // the caller still gets null.
    template <typename T>
    static T *child(QDialog *dialog, const char *name)
    {
        T *found = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QDialog *dialog, const char *button) { QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton); }
};

TEST_F(SettingsDialogsTest, OptionsCancelledAfterTogglingChangeNothingAndOkCopiesEveryBox)
{
    TzxfSetup &setup = zxf::Setup();
    // The starting values are mixed so that a flipped box shows whichever way it started. After
    // OK, each of the five must read the opposite of what is set here.
    setup.AlertIfNotFull = true;
    setup.AutoReg = true;
    setup.AutoOpenReg = false;
    setup.MoveToRecycled = true;
    setup.AutoLoadCurrency = false;
    const char *boxes[] = {"AlertIfNotFullCheck", "AutoRegCheck", "AutoOpenRegCheck", "MoveToRecycledCheck",
                           "AutoLoadCurrencyCheck"};
    auto toggleAll = [&](QDialog *dialog) {
        for (const char *box : boxes)
            QTest::mouseClick(child<QCheckBox>(dialog, box), Qt::LeftButton, {}, QPoint(5, 5));
    };

    // The callback must be queued before Execute, because Execute blocks in the dialog's event
    // loop and the callback runs from there.
    WhenModalOpens([&](QDialog *dialog) {
        toggleAll(dialog);
        click(dialog, "CancelBut");
    });
    // Cancel after toggling every box must leave every setting at its starting value; three of
    // them are checked here.
    EXPECT_FALSE(TOptionsDlg().Execute());
    EXPECT_TRUE(setup.AlertIfNotFull);
    EXPECT_FALSE(setup.AutoOpenReg);
    EXPECT_FALSE(setup.AutoLoadCurrency);

    WhenModalOpens([&](QDialog *dialog) {
        toggleAll(dialog);
        click(dialog, "OKBut");
    });
    EXPECT_TRUE(TOptionsDlg().Execute());
    EXPECT_FALSE(setup.AlertIfNotFull);
    EXPECT_FALSE(setup.AutoReg);
    EXPECT_TRUE(setup.AutoOpenReg);
    EXPECT_FALSE(setup.MoveToRecycled);
    EXPECT_TRUE(setup.AutoLoadCurrency);
}

TEST_F(SettingsDialogsTest, FtpPortIsStoredAsANumberAndAnEmptyHostStaysEmpty)
{
    TzxfSetup &setup = zxf::Setup();
    setup.ftpHost = QStringLiteral("ftp.example.org");
    // The host is cleared through the keyboard rather than with setText, so the dialog sees a user
    // edit. The empty host must come back empty.
    WhenModalOpens([&](QDialog *dialog) {
        auto *host = child<QLineEdit>(dialog, "HostEdit");
        EXPECT_EQ(host->text(), QStringLiteral("ftp.example.org"));
        host->selectAll();
        QTest::keyClick(host, Qt::Key_Delete);
        auto *port = child<TNumEdit>(dialog, "PortEdit");
        port->selectAll();
        QTest::keyClicks(port, QStringLiteral("2121"));
        click(dialog, "OKBut");
    });
    EXPECT_TRUE(TFTPSetupDlg().Execute());
    // The typed digits 2121 must come back as the integer 2121 in the port setting.
    EXPECT_EQ(setup.ftpPort, 2121);
    EXPECT_TRUE(setup.ftpHost.isEmpty());
}

TEST_F(SettingsDialogsTest, FirmDialogCopiesBackOnOkOnly)
{
    TzxfSetup &setup = zxf::Setup();
    // The name is only edited in the cancelled run, so it must equal this value after both runs.
    const QString before = setup.FirmName;
    WhenModalOpens([&](QDialog *dialog) {
        auto *name = child<QLineEdit>(dialog, "NameEdit");
        EXPECT_EQ(name->text(), before);
        name->setText(QStringLiteral("ООО «Новое имя»"));
        click(dialog, "CancelBut");
    });
    EXPECT_FALSE(ShowFirmDialog());
    EXPECT_EQ(setup.FirmName, before);

    WhenModalOpens([&](QDialog *dialog) {
        auto *mail = child<QLineEdit>(dialog, "EMailEdit");
        mail->selectAll();
        QTest::keyClicks(mail, QStringLiteral("office@example.org"));
        click(dialog, "OKBut");
    });
    EXPECT_TRUE(ShowFirmDialog());
    EXPECT_EQ(setup.EMail, QStringLiteral("office@example.org"));
    EXPECT_EQ(setup.FirmName, before);
}

// Builds the about box without showing it and reads fixed cells of its version grid, addressed as
// row, then column.
TEST_F(SettingsDialogsTest, AboutBoxListsTheVersions)
{
    TAboutDlg about;
    auto *grid = about.findChild<QTableWidget *>(QStringLiteral("VersionGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("3.81"));
    EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("Версия *.zxf"));
    EXPECT_EQ(grid->item(3, 1)->text(), QStringLiteral("26.12.2019"));
    EXPECT_EQ(grid->item(4, 1)->text(), QStringLiteral("06.10.2015"));
    EXPECT_EQ(grid->item(5, 1)->text(), QStringLiteral("3.81.5.400"));
}

} // namespace

} // namespace zxf::test
