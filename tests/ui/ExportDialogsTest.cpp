// The export dialogs driven as a clerk does: the stored values and the proposed file name, the
// overwrite question whose Cancel stores nothing, and the XML upload and viewing question that
// follow only a written file; the order window's export items, hidden outside developer mode.

#include "OrderFormFixture.h"

#include "core/Cp1251.h"
#include "core/UserStore.h"
#include "exports/ExportSettings.h"
#include "ui/common/NumEdit.h"
#include "ui/exports/WMExpTBMDlg.h"
#include "ui/exports/WMExpVBHDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace zxf::test {

namespace {

using Answer = DialogMessageSink::Answer;

// Clicks the child button named OKBut with the mouse instead of calling accept. This runs the
// dialog's own click handling, just as a clerk's click would.
void clickOk(QDialog *dialog)
{
    QTest::mouseClick(Child<QPushButton>(dialog, "OKBut"), Qt::LeftButton);
}

// Adds two things to the order-window fixture: a demo order built from the catalog, and a list of
// every file the XML dialog hands over for viewing.
class ExportDialogsTest : public OrderFormFixture
{
protected:
    std::unique_ptr<TzxfOrder> order;
    QList<QUrl> viewed;

    void SetUp() override
    {
        OrderFormFixture::SetUp();
        order = BuildDemoOrder(catalog());
        // The viewer is replaced by a recorder, so a test can check which file URLs were passed
        // for viewing.
        TWMExpVBHDlg::setFileViewer([this](const QUrl &file) { viewed << file; });
    }
    void TearDown() override
    {
        // The recorder captures this, so it is cleared before the fixture goes away.
        TWMExpVBHDlg::setFileViewer({});
        OrderFormFixture::TearDown();
    }
    // Reads the order number an export kind keeps under its store key. A missing value reads as 0,
    // which the tests take to mean nothing was stored.
    static int storedNumber(ExportKind kind)
    {
        const UserStore store;
        const QString key = ExportSettings::storeKey(kind);
        return store.valueExists(key, QStringLiteral("OrderNo")) ? store.readInteger(key, QStringLiteral("OrderNo")) : 0;
    }
};

TEST_F(ExportDialogsTest, TbmDialogProposesTheFileFromTheTypedCodeAndNumber)
{
    QString proposed;
    // The checks and the typing happen while the dialog is up. The firm code 0000 is replaced by
    // 12 and the number 1 by 345. The proposed name is read before OK, so it is the one derived
    // from those values, Z120345.txt.
    WhenModalIsActive([&](QDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Экспорт \"ТБМ Навигатор\""));
        EXPECT_EQ(Child<QLineEdit>(dialog, "FirmIDEdit")->text(), QStringLiteral("0000"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "FirmNameEdit")->text(), zxf::Setup().FirmName);
        EXPECT_EQ(Child<QLineEdit>(dialog, "OrderNameEdit")->text(), QStringLiteral("Демо-1"));
        EXPECT_EQ(Child<TNumEdit>(dialog, "OrderNoEdit")->text(), QStringLiteral("1"));
        Child<QLineEdit>(dialog, "FirmIDEdit")->setFocus();
        Child<QLineEdit>(dialog, "FirmIDEdit")->selectAll();
        TypeKeys(QStringLiteral("12"));
        Child<TNumEdit>(dialog, "OrderNoEdit")->setFocus();
        Child<TNumEdit>(dialog, "OrderNoEdit")->selectAll();
        TypeKeys(QStringLiteral("345"));
        proposed = Child<QLineEdit>(dialog, "FileNameEdit")->text();
        clickOk(dialog);
    });
    // After OK, Execute returns true. The file must then exist in ExportDir and hold the CP1251
    // heading with number 345. The number is stored, and no message box appears.
    EXPECT_TRUE(TWMExpTBMDlg().Execute(order.get()));
    // The edit may show native separators, so they are normalised before comparing.
    EXPECT_EQ(QDir::fromNativeSeparators(proposed), QDir(ExportDir()).filePath(QStringLiteral("Z120345.txt")));
    EXPECT_TRUE(fileBytes(QDir(ExportDir()).filePath(QStringLiteral("Z120345.txt"))).contains(ToCp1251(u"Заявка № 345")));
    EXPECT_EQ(storedNumber(ExportKind::Tbm), 345);
    EXPECT_TRUE(TakeBoxTexts().isEmpty());
}

TEST_F(ExportDialogsTest, CancelledDialogStoresNothing)
{
    // Cancel is pressed as soon as the dialog opens, so Execute returns false and no Vorne number
    // is stored.
    WhenModalOpens([](QDialog *dialog) { QTest::mouseClick(Child<QPushButton>(dialog, "CancelBut"), Qt::LeftButton); });
    EXPECT_FALSE(TWMExpVorneDlg().Execute(order.get()));
    EXPECT_EQ(storedNumber(ExportKind::Vorne), 0);
    // The cast gives the null argument the order pointer type; with no order, Execute returns
    // false.
    EXPECT_FALSE(TWMExpTBMDlg().Execute(static_cast<const TzxfOrder *>(nullptr)));
}

// A declined overwrite neither uploads nor asks to view the file, and keeps the number; after a
// written file a failed upload is told and the viewing question still follows.
TEST_F(ExportDialogsTest, XmlUploadAndViewingFollowOnlyAWrittenFile)
{
    // Upload is switched on and aimed at a local port, so every upload attempt ends in the
    // connection-failure box.
    zxf::Setup().ftpUpload = true;
    zxf::Setup().ftpHost = QStringLiteral("127.0.0.1");
    zxf::Setup().ftpPort = 1; // nothing listens there
    // This is the name the dialog proposes for firm code 6900000000 and order number 1.
    const QString file = QDir(ExportDir()).filePath(QStringLiteral("Z69000000000001.xml"));
    QDir().mkpath(ExportDir());
    {
        // A file already at that name makes the dialog ask before overwriting. Its content shows
        // whether it was rewritten.
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("sent yesterday");
    }
    // Each run opens a fresh dialog, expects the upload box ticked, types the firm code and
    // presses OK.
    const auto exportOnce = [&] {
        WhenModalOpens([](QDialog *dialog) {
            EXPECT_TRUE(Child<QCheckBox>(dialog, "UploadFTPCheck")->isChecked());
            Child<QLineEdit>(dialog, "FirmIDEdit")->setText(QStringLiteral("6900000000"));
            clickOk(dialog);
        });
        return TWMExpVBHDlg().Execute(order.get());
    };

    // The queued Cancel answers the overwrite question. Execute still returns true, but only that
    // one box appears, the old bytes stay, no number is stored and nothing is viewed.
    DialogMessageSink::setNextAnswer(Answer::Cancel);
    EXPECT_TRUE(exportOnce());
    const QStringList declined = TakeBoxTexts();
    ASSERT_EQ(declined.size(), 1) << declined.join('|').toStdString();
    EXPECT_TRUE(declined.at(0).contains(QStringLiteral("уже существует!")));
    EXPECT_EQ(fileBytes(file), QByteArray("sent yesterday"));
    EXPECT_EQ(storedNumber(ExportKind::Xml), 0);
    EXPECT_TRUE(viewed.isEmpty());

    // Ok is queued for the overwrite question and Button1 for the viewing question. The upload
    // failure box comes between them, and the viewer then receives the rewritten file.
    DialogMessageSink::setNextAnswer(Answer::Ok);
    DialogMessageSink::setNextAnswer(Answer::Button1);
    EXPECT_TRUE(exportOnce());
    const QStringList written = TakeBoxTexts();
    ASSERT_EQ(written.size(), 3) << written.join('|').toStdString();
    EXPECT_TRUE(written.at(1).startsWith(QStringLiteral("Неудачная попытка отправки файла на сервер. Нет соединения")));
    EXPECT_EQ(written.at(2), QStringLiteral("Откыть файл экспорта для просмотра?"));
    EXPECT_TRUE(fileBytes(file).startsWith("<?xml version=\"1.0\"?><Order Type=\"XML Order File\""));
    EXPECT_EQ(viewed, QList<QUrl>{QUrl::fromLocalFile(file)});
    EXPECT_EQ(storedNumber(ExportKind::Xml), 1);
}

TEST_F(ExportDialogsTest, OrderWindowOffersTheExportsOnlyInDeveloperMode)
{
    // The same order file is opened twice: first under the current install config, then with
    // developer mode on.
    const QString orderFile = writeDemoOrder(QStringLiteral("Демо-1"));
    TOrderForm *plain = openOrder(orderFile);
    ASSERT_NE(plain, nullptr);
    // The Service menu is not among the menus the form offers, and the XML item is hidden.
    EXPECT_FALSE(plain->childMenus().contains(plain->findChild<QMenu *>(QStringLiteral("ServiceMenu"))));
    EXPECT_FALSE(item(plain, "XMLExportItem")->isVisible());
    // Closing the plain form makes the second open build a new form under the changed config.
    mainForm->CloseActive();

    InstallConfigValues developer = CurrentInstallConfig();
    developer.DeveloperMode = true;
    SetInstallConfig(developer);
    TOrderForm *form = openOrder(orderFile);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->childMenus().contains(form->findChild<QMenu *>(QStringLiteral("ServiceMenu"))));
    QAction *xml = item(form, "XMLExportItem");
    ASSERT_TRUE(xml->isVisible());
    ASSERT_TRUE(xml->isEnabled());
    // OK is pressed on open. The first queued answer, Ok, confirms the export question that heads
    // the boxes; Button2 answers a later one, and nothing reaches the viewer.
    WhenModalOpens([](QDialog *dialog) { clickOk(dialog); });
    DialogMessageSink::setNextAnswer(Answer::Ok);
    DialogMessageSink::setNextAnswer(Answer::Button2);
    xml->trigger();
    const QStringList boxes = TakeBoxTexts();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.first(), QStringLiteral("Экспортировать данные в формат \"XML\"?"));
    // Exactly one file in ExportDir shows that the export wrote once.
    EXPECT_EQ(QDir(ExportDir()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(viewed.isEmpty());
}

} // namespace

} // namespace zxf::test
