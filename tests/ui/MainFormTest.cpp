/*
 * Drives the main frame window with recording fake children. The child-window factories are
 * swapped for ones that make FakeChild widgets, and the file dialog runner for one that logs each
 * request and returns the files a test chose. The tests then check which dialogs are requested,
 * which children are made and in what order, and how commands and frame actions pass between the
 * active child and the frame. They also check how closing stops at a refusing child and which
 * items follow developer mode. SetUp installs every hook before the form is built, and TearDown
 * destroys the form before clearing them.
 */
#include "GuiTestSupport.h"

#include "config/CurrencyRateDate.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/DateTime.h"
#include "core/ProcessUtils.h"
#include "ui/common/FileDialogs.h"
#include "ui/reports/ReportDesignDlg.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QScreen>
#include <QToolBar>
#include <QScreen>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace zxf::test {

namespace {

// A child window that records what the frame asks of it.
class FakeChild : public QWidget, public ChildWindow
{
public:
    // The menu's object name comes from the title, which is numbered per child, so each child's
    // menu can be found apart. Its text is the one the frame shows while the child is active.
    FakeChild(Kind kind, QString title) : m_kind(kind)
    {
        setWindowTitle(title);
        m_menu = new QMenu(QStringLiteral("&Позиция"), this);
        m_menu->setObjectName(title + QStringLiteral("Menu"));
    }

    QWidget *widget() override { return this; }
    Kind childKind() const override { return m_kind; }
    // Saving is turned off only for a registry child, and deleting is always turned off. This lets
    // a test see the frame applying what the active child decided.
    void updateFrameActions(const FrameActions &actions) override
    {
        actions.SaveItem->setEnabled(m_kind != Kind::Registry);
        actions.DeletePosBut->setEnabled(false);
    }
    // Every command is logged and reported as handled.
    bool performCommand(ChildCommand command) override
    {
        commands << command;
        return true;
    }
    QList<QMenu *> childMenus() const override { return {m_menu}; }
    void startUp() override { ++startUps; }
    bool isDocument() const override { return m_kind != Kind::Registry; }
    // A child has a file once a load or save has set file. This decides whether Save asks for a
    // name.
    bool hasFile() const override { return !file.isEmpty(); }
    QString fileName() const override { return file; }
    QString suggestedFileName() const override { return QStringLiteral("Новый заказ"); }
    bool saveToFile(const QString &name) override
    {
        saves << name;
        file = name;
        return true;
    }
    // The name is kept even when the load fails, so loadSucceeds alone decides whether the frame
    // keeps the window.
    bool loadFromFile(const QString &name) override
    {
        file = name;
        return loadSucceeds;
    }

    QList<ChildCommand> commands;
    QStringList saves;
    QString file;
    int startUps = 0;
    bool loadSucceeds = true;
    // When set, closeEvent reports the refusal through setRefusedClose and ignores the close.
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        setRefusedClose(refuse);
        if (refuse)
            event->ignore();
        else
            event->accept();
    }

private:
    Kind m_kind;
    QMenu *m_menu;
};

class MainFormTest : public ::testing::Test
{
protected:
    DemoInstallation demo;
    std::unique_ptr<TMainForm> form;
    // Holds every child made, in creation order. QPointer turns null once a child is deleted.
    QList<QPointer<FakeChild>> made;
    QList<FileDialogRequest> dialogs;
    QStringList chosenFiles;
    // The filter index returned with the chosen files.
    int chosenFilter = 1;

    void SetUp() override
    {
        demo.open();
        // The factories ignore the frame argument and return a new FakeChild of the matching kind.
        ChildWindows().order = [this](TMainForm &) { return make(ChildWindow::Kind::Order); };
        ChildWindows().selection = [this](TMainForm &, ChildWindow *) { return make(ChildWindow::Kind::Selection); };
        ChildWindows().registry = [this](TMainForm &) { return make(ChildWindow::Kind::Registry); };
        // Each request is logged. With no chosen files the runner returns nullopt, so no file is
        // opened.
        SetFileDialogRunner([this](const FileDialogRequest &request) -> std::optional<FileDialogResult> {
            dialogs << request;
            if (chosenFiles.isEmpty())
                return std::nullopt;
            return FileDialogResult{chosenFiles, chosenFilter};
        });
        form = std::make_unique<TMainForm>();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        ChildWindows() = {};
        SetFileDialogRunner({});
        demo.close();
    }

    FakeChild *make(ChildWindow::Kind kind)
    {
        // Titles count from 1: the first child is Окно 1, its menu Окно 1Menu.
        auto *child = new FakeChild(kind, QStringLiteral("Окно %1").arg(made.size() + 1));
        made << child;
        return child;
    }
    QAction *action(const char *name) const { return form->findChild<QAction *>(QLatin1String(name)); }
    QToolButton *button(const char *name) const
    {
        return form->findChild<QToolButton *>(QLatin1String(name) + QLatin1String("Button"));
    }
    QStringList popupItems()
    {
        QStringList items;
        for (QAction *a : form->menuPopup()->actions())
            items << a->text();
        return items;
    }
    // Opens the drop-down of a tool button as the mouse does, then closes it again.
    void dropDown(const char *name)
    {
        QToolButton *b = button(name);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(b, &enter);
        // The popup is filled by invoking its aboutToShow signal, not by running a menu loop. The
        // items it then holds differ by the button entered, as the first test shows.
        QMetaObject::invokeMethod(form->menuPopup(), "aboutToShow");
    }
};

TEST_F(MainFormTest, OpenDropDownOffersOrderAndSelectionAndOpensTheSelectionFolder)
{
    dropDown("OpenBut");
    EXPECT_EQ(popupItems(), (QStringList{QStringLiteral("Заказ"), QStringLiteral("Выборка")}));
    // The second item, Выборка, asks for the open dialog with the selection filter and folder.
    form->menuPopup()->actions().at(1)->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.at(0).filterIndex, TMainForm::SelectionFilter);
    EXPECT_EQ(dialogs.at(0).folder, SelectionDir());
    EXPECT_EQ(dialogs.at(0).title, QStringLiteral("Открыть..."));
    EXPECT_EQ(dialogs.at(0).filters,
              (QStringList{QStringLiteral("Заказ 370 (*.zfo370)"), QStringLiteral("Заказ 317 (*.zfo)"),
                           QStringLiteral("Выборка (*.zfs370)")}));

    dropDown("NewBut");
    EXPECT_EQ(popupItems(), (QStringList{QStringLiteral("Заказ"), QStringLiteral("Выборка")}));
    dropDown("PrintBut");
    // With no child open, the print drop-down has no items.
    EXPECT_TRUE(popupItems().isEmpty());
}

TEST_F(MainFormTest, OpenButtonFollowsTheActiveChild)
{
    // Both dialogs return nullopt because no files were chosen. With no child, ByContext uses the
    // order filter and folder; once a selection is active, it uses the selection filter.
    form->OpenDocuments(TMainForm::ByContext);
    form->NewSelection();
    form->OpenDocuments(TMainForm::ByContext);
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs.at(0).filterIndex, TMainForm::OrderFilter);
    EXPECT_EQ(dialogs.at(0).folder, OrdersDir());
    EXPECT_EQ(dialogs.at(1).filterIndex, TMainForm::SelectionFilter);
}

TEST_F(MainFormTest, NewButtonMakesASelectionWhenASelectionIsActive)
{
    // NewBut makes an order, the item makes a selection, and NewBut again follows the active
    // selection.
    action("NewBut")->trigger();
    action("NewOrderSelectionItem")->trigger();
    action("NewBut")->trigger();
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made.at(0)->childKind(), ChildWindow::Kind::Order);
    EXPECT_EQ(made.at(2)->childKind(), ChildWindow::Kind::Selection);
    // startUp is queued, so it has run only after events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(made.at(0)->startUps, 1) << "a new document's start-up runs once, queued";
}

TEST_F(MainFormTest, OpenedFilesMakeWindowsInOrderAndOnlyTheSoleChildTakesTheStoredState)
{
    // With stored state 2, the sole opened order comes up maximised. showNormal undoes this, so
    // the next check sees only what the second opening does.
    zxf::Setup().TechnologOrderWinState = 2;
    chosenFiles = {QStringLiteral("/a.zfo370")};
    form->OpenDocuments(TMainForm::OrderFilter);
    const auto first = form->mdiArea()->subWindowList();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first.at(0)->isMaximized()) << "the only child takes the stored state";
    first.at(0)->showNormal();

    // Three files at once make three more windows in the dialog's order, and none of them is
    // maximised.
    chosenFiles = {QStringLiteral("/b.zfo370"), QStringLiteral("/c.zfo370"), QStringLiteral("/d.zfo370")};
    form->OpenDocuments(TMainForm::OrderFilter);
    const auto children = form->childWindows();
    ASSERT_EQ(children.size(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(children.at(i)->fileName(), chosenFiles.at(i - 1)) << "in the dialog's order";
    for (auto *window : form->mdiArea()->subWindowList())
        EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(made.at(0)->startUps, 0) << "an opened file is no new document";
}

TEST_F(MainFormTest, FileThatFailsToLoadGetsNoWindow)
{
    // This factory makes children whose load fails, so the frame must drop them.
    ChildWindows().order = [this](TMainForm &) {
        FakeChild *child = make(ChildWindow::Kind::Order);
        child->loadSucceeds = false;
        return child;
    };
    chosenFiles = {QStringLiteral("/broken.zfo370")};
    form->OpenDocuments(TMainForm::OrderFilter);
    EXPECT_TRUE(form->childWindows().isEmpty());
}

TEST_F(MainFormTest, CommandsReachTheActiveChildAndItSetsTheFrame)
{
    form->NewOrder();
    FakeChild *order = made.last();
    EXPECT_TRUE(form->findChild<QToolBar *>(QStringLiteral("OrderToolBar"))->isVisibleTo(form.get()));
    EXPECT_FALSE(form->findChild<QToolBar *>(QStringLiteral("OrderLstToolBar"))->isVisibleTo(form.get()));
    // The active child turned DeletePosBut off through updateFrameActions, and NewPosBut and
    // OrderPropBut reach it as AddItem and Properties.
    EXPECT_FALSE(action("DeletePosBut")->isEnabled()) << "the child disabled it";
    QTest::mouseClick(button("NewPosBut"), Qt::LeftButton);
    QTest::mouseClick(button("OrderPropBut"), Qt::LeftButton);
    EXPECT_EQ(order->commands, (QList<ChildCommand>{ChildCommand::AddItem, ChildCommand::Properties}));

    // The child's own menu sits between "Файл" and "Установки" while it is active.
    const auto menus = form->menuBar()->actions();
    ASSERT_GE(menus.size(), 3);
    EXPECT_EQ(menus.at(1)->text(), QStringLiteral("&Позиция"));

    // Opening the registry makes it active. The registry toolbar then shows, and registry commands
    // go to it alone.
    form->handleMessage(TMainForm::Message::OpenRegistry);
    FakeChild *registry = made.last();
    EXPECT_TRUE(form->findChild<QToolBar *>(QStringLiteral("OrderLstToolBar"))->isVisibleTo(form.get()));
    action("RegistrateOrderBut")->trigger();
    action("MoveToArchiveBut")->trigger();
    EXPECT_EQ(registry->commands, (QList<ChildCommand>{ChildCommand::RegisterOrders, ChildCommand::ArchiveOrders}));
    EXPECT_EQ(order->commands.size(), 2) << "the inactive child got nothing";

    // processEvents lets queued work finish before counting; no new child may appear.
    action("OrderListItem")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(made.size(), 2) << "an existing registry window is brought to the front";
}

TEST_F(MainFormTest, SaveAsksForANameOnlyForANewDocument)
{
    // The first save has no file, so it asks with the child's suggested name in the orders folder.
    // The chosen name becomes the child's file, SaveBut saves there without a dialog, and both
    // saves are recorded with that name.
    form->NewOrder();
    FakeChild *order = made.last();
    chosenFiles = {QDir(OrdersDir()).filePath(QStringLiteral("1.zfo370"))};
    action("SaveItem")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.at(0).title, QStringLiteral("Сохранить заказ..."));
    EXPECT_EQ(dialogs.at(0).fileName, QStringLiteral("Новый заказ"));
    EXPECT_EQ(dialogs.at(0).folder, OrdersDir());
    action("SaveBut")->trigger();
    EXPECT_EQ(dialogs.size(), 1) << "a document with a file is saved to it";
    EXPECT_EQ(order->saves, (QStringList{chosenFiles.at(0), chosenFiles.at(0)}));
}

TEST_F(MainFormTest, ClosingStopsAtAChildThatRefuses)
{
    form->NewOrder();
    form->NewOrder();
    form->NewOrder();
    made.at(1)->refuse = true;
    // Closing goes from the last child. The middle child refuses, so close returns false, the
    // frame stays, and the first and middle children remain.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    // Lets the closed child's deletion happen before counting.
    QCoreApplication::processEvents();
    ASSERT_EQ(form->childWindows().size(), 2) << "the last one closed, the refusing one stays";
    EXPECT_EQ(form->childWindows().last(), made.at(1));

    made.at(1)->refuse = false;
    EXPECT_TRUE(form->close());
}

TEST_F(MainFormTest, WithoutAChildTheDocumentCommandsAreOff)
{
    // With no child, the document commands are off. CloseItem turns on once an order exists.
    for (const char *name : {"SaveItem", "SaveAsItem", "SaveAllItem", "SaveBut", "PrintBut", "CloseItem"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    EXPECT_FALSE(form->findChild<QToolBar *>(QStringLiteral("OrderToolBar"))->isVisibleTo(form.get()));
    form->NewOrder();
    EXPECT_TRUE(action("CloseItem")->isEnabled());
}

TEST_F(MainFormTest, DeveloperItemsFollowTheSwitch)
{
    for (const char *name : {"ReportDesignItem", "CatalogItem", "FTPItem"})
        EXPECT_FALSE(action(name)->isVisible()) << name;
    auto values = CurrentInstallConfig();
    values.DeveloperMode = true;
    SetInstallConfig(values);
    // The items are rechecked here only after UpdateMenuItems is called.
    form->UpdateMenuItems();
    for (const char *name : {"ReportDesignItem", "CatalogItem", "FTPItem"})
        EXPECT_TRUE(action(name)->isVisible()) << name;
}

TEST_F(MainFormTest, TheDesignerItemOpensTheTemplateEditorInDeveloperModeOnly)
{
    EXPECT_FALSE(action("ReportDesignItem")->isEnabled());
    auto values = CurrentInstallConfig();
    values.DeveloperMode = true;
    SetInstallConfig(values);
    form->UpdateMenuItems();
    ASSERT_TRUE(action("ReportDesignItem")->isEnabled());
    action("ReportDesignItem")->trigger();
    const auto editors = form->findChildren<TReportDesignDlg *>();
    ASSERT_EQ(editors.size(), 1);
    EXPECT_TRUE(editors.first()->isVisible());
    EXPECT_TRUE(editors.first()->isWindow()) << "a window of its own beside the main window";
    EXPECT_EQ(editors.first()->fileName(), QString()) << "a new template";
    EXPECT_FALSE(editors.first()->isModified());

    // A typed space marks the template modified. On close, the editor asks to save: Cancel keeps
    // it and the program open, and No lets both close. That makes two questions in all.
    TypeKeys(editors.first()->findChild<QWidget *>(QStringLiteral("TemplateEdit")), QStringLiteral(" "));
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Cancel);
    EXPECT_FALSE(form->close()) << "the editor's unsaved text keeps the program open";
    EXPECT_TRUE(editors.first()->isVisible());
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::No);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(TakeBoxTexts(), QStringList(2, QStringLiteral("Сохранить изменения?")));
}

TEST_F(MainFormTest, HintsShowInTheFirstStatusPanel)
{
    // A status tip sent to the form lands in panel 0.
    QStatusTipEvent tip(QStringLiteral("Открыть заказ или выборку"));
    QApplication::sendEvent(form.get(), &tip);
    EXPECT_EQ(form->statusPanel(0), QStringLiteral("Открыть заказ или выборку"));
}

TEST_F(MainFormTest, CurrencyDateFileIsWrittenOnlyAfterOk)
{
    // With the date file removed, rates are due. Rejecting the dialog writes nothing. Accepting
    // writes an 8-byte file holding today's day count, after which the rates are no longer due.
    QFile::remove(CurrencyRateDateFilePath());
    EXPECT_TRUE(CurrencyRatesDueToday()) << "a missing file reads as yesterday";
    WhenModalOpens([](QDialog *dialog) { dialog->reject(); });
    form->ShowCurrencyRates();
    EXPECT_FALSE(QFile::exists(CurrencyRateDateFilePath()));
    WhenModalOpens([](QDialog *dialog) { dialog->accept(); });
    form->ShowCurrencyRates();
    ASSERT_TRUE(QFile::exists(CurrencyRateDateFilePath()));
    EXPECT_EQ(QFileInfo(CurrencyRateDateFilePath()).size(), 8);
    EXPECT_EQ(ReadCurrencyRateDate(), DateTime::today().days());
    EXPECT_FALSE(CurrencyRatesDueToday());
}

TEST_F(MainFormTest, CaptionOfTheCurrencyItemCarriesToday)
{
    // The caption ends with today's date string, and the minimum size is 640 by 480.
    EXPECT_EQ(action("CurrencyItem")->text(), QStringLiteral("Курсы валют на ") + DateTime::today().toDateString());
    EXPECT_EQ(form->minimumSize(), QSize(640, 480));
}

} // namespace

// The first start has no stored placement: the window takes most of the screen instead of its
// own minimal size.
TEST_F(MainFormTest, FirstStartTakesMostOfTheScreen)
{
    // The fixture's form is dropped, so this test builds one of its own. After InitMainWindow it
    // spans at least 85 percent of the available width and height, for example 1632 of 1920, with
    // its centre inside the available area.
    form.reset();
    TMainForm first;
    first.InitMainWindow();
    const QRect available = first.screen()->availableGeometry();
    EXPECT_GE(first.width(), available.width() * 85 / 100);
    EXPECT_GE(first.height(), available.height() * 85 / 100);
    EXPECT_TRUE(available.contains(first.geometry().center()));
}

} // namespace zxf::test
