// The order registry window on the demo installation's registry: registering files, opening,
// refreshing, deleting and archiving orders, find, the sort orders, the navigator, the rows it
// hands to a selection, and a second program registering while the window is open. Driven with
// real key and mouse events.

#include "GuiTestSupport.h"

#include "catalog/DM.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "orders/Order.h"
#include "ui/common/DataNavigator.h"
#include "ui/common/FileDialogs.h"
#include "ui/orders/OrderForm.h"
#include "ui/registry/OrderListForm.h"
#include "ui/registry/OrderListModel.h"
#include "ui/shell/MainForm.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <deque>

using namespace zxf;
using namespace zxf::test;

namespace {

using Col = OrderListModel::Column;

// Fixture: each test gets a freshly opened demo installation, a shown and active main form, and a
// file-dialog runner that records every request and answers it from the fileAnswers queue, so no
// real dialog ever appears.
class RegistryWindowTest : public ::testing::Test
{
protected:
    // Opened first in SetUp and closed last in TearDown, so the main form and its windows only
    // ever exist while the installation is open.
    DemoInstallation demo;
    std::unique_ptr<TMainForm> mainForm;
    TOrderListForm *form = nullptr;
    // Every request the runner received, in arrival order; tests check how many dialogs were asked
    // for and their title, mode and folder.
    QList<FileDialogRequest> fileDialogs;
    // One entry per expected dialog: each dialog takes the front list and removes it, and when the
    // queue is empty the runner returns std::nullopt instead of a result.
    std::deque<QStringList> fileAnswers;

    // Window kinds and the dialog runner are registered before TMainForm is created, so the form
    // is built with them already in place.
    void SetUp() override
    {
        demo.open();
        RegisterOrderWindow();
        RegisterOrderListWindow();
        SetFileDialogRunner([this](const FileDialogRequest &request) -> std::optional<FileDialogResult> {
            fileDialogs << request;
            if (fileAnswers.empty())
                return std::nullopt;
            const QStringList files = fileAnswers.front();
            fileAnswers.pop_front();
            return FileDialogResult{files, 1};
        });
        // The orders folder is created up front because the first test expects the open dialog's
        // folder to equal OrdersDir().
        QDir().mkpath(OrdersDir());
        mainForm = std::make_unique<TMainForm>();
        mainForm->show();
        mainForm->activateWindow();
        // ASSERT inside SetUp stops the test before its body if the main form never becomes
        // active; shortcuts and key clicks later rely on an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm.get()));
    }

    // Teardown runs in reverse: the main form and its child windows are destroyed before the
    // runner is cleared and before the installation closes.
    void TearDown() override
    {
        mainForm.reset();
        SetFileDialogRunner({});
        demo.close();
    }

    // Triggers the main form's registry action and waits until the active MDI child is a
    // TOrderListForm; because gtest's ASSERT returns only from this helper, a timeout leaves form
    // null while the test carries on.
    void openWindow()
    {
        mainForm->findChild<QAction *>(QStringLiteral("OrderListItem"))->trigger();
        ASSERT_TRUE(WaitFor([this] { return dynamic_cast<TOrderListForm *>(mainForm->activeChild()) != nullptr; }));
        form = dynamic_cast<TOrderListForm *>(mainForm->activeChild());
    }

    // Writes a TzxfOrder with the given fields under OrdersDir(), creating any subfolder in the
    // name (such as "a/Заказ 5.zfo370"), and returns the full path; regDate goes through DateTime,
    // defaulting to 46000. Tests write the same name again to change a registered file.
    QString writeOrder(const QString &name, const QString &number, const QString &customer = QString(),
                       const QString &object = QString(), double regDate = 46000)
    {
        TzxfOrder order;
        order.OrderNo = number;
        order.Customer = customer;
        order.ObjectName = object;
        order.RegDate = DateTime(regDate);
        const QString file = QDir(OrdersDir()).filePath(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        order.WriteFile(file);
        return file;
    }

    // Registers the files through the main tool bar's button and the open dialog.
    void registerFiles(const QStringList &files)
    {
        fileAnswers.push_back(files);
        QTest::mouseClick(toolButton("RegistrateOrderButButton"), Qt::LeftButton);
    }

    // Uses EXPECT rather than ASSERT so a missing button is reported with its name and nullptr is
    // handed back to the caller.
    QToolButton *toolButton(const char *name) const
    {
        auto *button = mainForm->findChild<QToolButton *>(QLatin1String(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    // Searched under the list form, not the main form: DeleteItem, ClearItem, RefreshItem and the
    // sort items are the list form's own actions.
    QAction *item(const char *name) const { return form->findChild<QAction *>(QLatin1String(name)); }
    QTableView *grid() const { return form->grid(); }
    // The navigator belongs to the main form, not the list form, and follows whichever registry
    // rows are shown.
    TDataNavigator *navigator() const { return mainForm->orderListNavigator(); }

    // Reads the display text of one column for every row in the grid's current order, so it
    // reflects sorting as well as deletions.
    QStringList column(int column) const
    {
        QStringList values;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            values << grid()->model()->index(row, column).data().toString();
        return values;
    }
    QStringList numbers() const { return column(Col::NoColumn); }
    // Reads the number of the current row whatever column holds the focus, which is how find and
    // sort results are checked.
    QString currentNumber() const { return grid()->currentIndex().siblingAtColumn(Col::NoColumn).data().toString(); }

    // scrollTo comes first so that visualRect gives a point inside the viewport; for a row
    // scrolled out of view the click would land elsewhere. Ctrl as modifier adds the row to the
    // selection instead of only moving the current row.
    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QModelIndex index = grid()->model()->index(row, column);
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, grid()->visualRect(index).center());
    }
    // Clicks the middle of a header section in viewport coordinates: a section at 100 with width
    // 80 is clicked at x = 140, half the header's height down.
    void clickHeader(int section)
    {
        QHeaderView *header = grid()->horizontalHeader();
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    void pressInGrid(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A modal dialog closed last may have left no window active: shortcuts need one.
        mainForm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(mainForm.get()));
        // Focus is put on the grid so the key reaches it and not the note memo or another widget
        // that last had focus.
        grid()->setFocus();
        QTest::keyClick(grid(), key, modifiers);
    }
};

// Four files go in one dialog: "З-15", the same number in lower case, one with no number and
// "З-16"; only the first and last are registered, and one message box is shown for each refused
// file, in file order.
TEST_F(RegistryWindowTest, RegisteringFilesRefusesANumberKnownInAnyLetterCaseAndOneWithout)
{
    openWindow();
    // An empty registry: status shows zero orders, the open button and navigator are disabled, and
    // the note is read-only.
    EXPECT_EQ(mainForm->statusPanel(0), QStringLiteral("Заказов: 0"));
    EXPECT_FALSE(toolButton("OpenRegOrderButButton")->isEnabled());
    EXPECT_FALSE(navigator()->isEnabled());
    EXPECT_TRUE(form->findChild<QPlainTextEdit *>(QStringLiteral("NoteMemo"))->isReadOnly());

    const QString first = writeOrder(QStringLiteral("a.zfo370"), QStringLiteral("З-15"), QStringLiteral("Иванов"));
    const QString sameNumber = writeOrder(QStringLiteral("b.zfo370"), QStringLiteral("з-15"));
    const QString noNumber = writeOrder(QStringLiteral("c.zfo370"), QString());
    const QString other = writeOrder(QStringLiteral("d.zfo370"), QStringLiteral("З-16"));
    registerFiles({first, sameNumber, noNumber, other});

    ASSERT_EQ(fileDialogs.size(), 1);
    EXPECT_EQ(fileDialogs.at(0).title, QStringLiteral("Открыть заказ..."));
    EXPECT_EQ(fileDialogs.at(0).mode, FileDialogRequest::Mode::OpenFiles);
    EXPECT_EQ(fileDialogs.at(0).folder, OrdersDir());
    // The duplicate message quotes the number as written in the refused file ("з-15"), not the
    // stored one.
    EXPECT_EQ(TakeBoxTexts(), (QStringList{QStringLiteral("Загружаемый заказ № з-15 уже существует\r\nв реестре заказов, Вы "
                                                         "можете только\r\nобновить данные!"),
                                          QStringLiteral("Загружаемый заказ не имеет номера!\r\nДля учета заказа "
                                                         "необходимо наличие номера.")}));
    EXPECT_EQ(numbers(), (QStringList{"З-15", "З-16"}));
    EXPECT_EQ(column(Col::CustomerColumn).first(), QStringLiteral("Иванов"));
    EXPECT_EQ(mainForm->statusPanel(0), QStringLiteral("Заказов: 2"));
    EXPECT_TRUE(toolButton("OpenRegOrderButButton")->isEnabled());
    EXPECT_TRUE(navigator()->isEnabled());
    // SaveItem stays disabled while the registry window is the active child.
    EXPECT_FALSE(mainForm->findChild<QAction *>(QStringLiteral("SaveItem"))->isEnabled());
}

// Six files are registered; a zero-interval timer runs on every pass of the event loop during
// registration and cancels the progress dialog once the reader holds two rows.
TEST_F(RegistryWindowTest, ALongRegistrationShowsItsProgressAndStopsWhenCancelled)
{
    openWindow();
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << writeOrder(QStringLiteral("p%1.zfo370").arg(i), QStringLiteral("P-%1").arg(i));
    // The window comes back to the event loop after every file: the user cancels after two.
    QTimer watch;
    // Using form as the context object ties the connection to the window, so the slot never runs
    // after the form is gone.
    QObject::connect(&watch, &QTimer::timeout, form, [this, &watch] {
        auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("RegistrationProgress"));
        if (progress && form->model()->reader().Count() == 2) {
            progress->cancel();
            watch.stop();
        }
    });
    // The timer must be started before registerFiles, because the whole registration runs inside
    // the button click.
    watch.start(0);
    registerFiles(files);
    EXPECT_EQ(numbers(), (QStringList{"P-0", "P-1"})) << "the run stopped after the file in hand";
    // After the run the PageControl tab widget is enabled again.
    EXPECT_TRUE(form->findChild<QTabWidget *>(QStringLiteral("PageControl"))->isEnabled());
}

// Deleting two rows selected with Ctrl moves both files into the recycled folder under free
// names; with "MoveToRecycled" off the files stay where they are.
TEST_F(RegistryWindowTest, DeletingMovesTheFilesToTheRecycledFolderOnlyWhenTheSettingSaysSo)
{
    // Two files share the name "Заказ 5.zfo370" in different subfolders, so the second one moved
    // into the recycled folder must take a free name: "Заказ 5.zfo" and then "Заказ 5~1.zfo".
    const QString first = writeOrder(QStringLiteral("a/Заказ 5.zfo370"), QStringLiteral("5a"));
    const QString second = writeOrder(QStringLiteral("b/Заказ 5.zfo370"), QStringLiteral("5b"));
    const QString kept = writeOrder(QStringLiteral("Заказ 6.zfo370"), QStringLiteral("6"));
    openWindow();
    registerFiles({first, second, kept});
    ASSERT_EQ(numbers(), (QStringList{"5a", "5b", "6"}));

    // Ctrl-clicks on rows 0 and 1 tick their SelectedColumn check boxes; row 2 stays unticked.
    clickCell(0, Col::NoColumn, Qt::ControlModifier);
    clickCell(1, Col::NoColumn, Qt::ControlModifier);
    EXPECT_EQ(grid()->model()->index(1, Col::SelectedColumn).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(grid()->model()->index(2, Col::SelectedColumn).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    QTest::mouseClick(toolButton("DeleteRegOrderButButton"), Qt::LeftButton);
    // One question covers both selected rows, and afterwards the selection is empty.
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Удалить заказ?")});
    EXPECT_EQ(numbers(), QStringList{"6"});
    EXPECT_TRUE(QFile::exists(QDir(RecycledDir()).filePath(QStringLiteral("Заказ 5.zfo"))));
    EXPECT_TRUE(QFile::exists(QDir(RecycledDir()).filePath(QStringLiteral("Заказ 5~1.zfo"))));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(form->hasSelectedRows());

    // The setting is changed on the running window; the plain click on the customer cell makes row
    // 0 current without selecting it.
    zxf::Setup().MoveToRecycled = false;
    clickCell(0, Col::CustomerColumn);
    // The Cancel answer applies to the next box only, so the second trigger gets the default
    // answer and deletes the row.
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Cancel);
    item("DeleteItem")->trigger();
    EXPECT_EQ(numbers(), QStringList{"6"}) << "cancelled";
    item("DeleteItem")->trigger();
    EXPECT_TRUE(numbers().isEmpty());
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(mainForm->statusPanel(0), QStringLiteral("Заказов: 0"));
}

// Ctrl+Delete deletes the current row with no message box and still moves its file to the recycled
// folder; archiving asks first and stores the file in the archive folder.
TEST_F(RegistryWindowTest, CtrlDeleteDeletesTheCurrentRowWithoutAQuestionAndArchivingMovesTheFile)
{
    const QString archived = writeOrder(QStringLiteral("v1.2 final.zfo370"), QStringLiteral("A1"));
    const QString deleted = writeOrder(QStringLiteral("x.zfo370"), QStringLiteral("A2"));
    const QString stays = writeOrder(QStringLiteral("y.zfo370"), QStringLiteral("A3"));
    openWindow();
    registerFiles({archived, deleted, stays});
    // Drains any boxes from registration so the empty check after Ctrl+Delete sees only boxes from
    // that key.
    TakeBoxTexts();

    clickCell(1, Col::NoColumn);
    pressInGrid(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(TakeBoxTexts().isEmpty());
    EXPECT_EQ(numbers(), (QStringList{"A1", "A3"}));
    EXPECT_TRUE(QFile::exists(QDir(RecycledDir()).filePath(QStringLiteral("x.zfo"))));

    clickCell(0, Col::NoColumn);
    QTest::mouseClick(toolButton("MoveToArchiveButButton"), Qt::LeftButton);
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Поместить заказ в архив и удалить его из реестра?")});
    EXPECT_EQ(numbers(), QStringList{"A3"});
    // The dot in "v1.2 final" is replaced, giving "v1_2 final.zfo" in the archive folder, while
    // the unaffected file stays in place.
    EXPECT_TRUE(QFile::exists(QDir(ArchiveDir()).filePath(QStringLiteral("v1_2 final.zfo"))));
    EXPECT_TRUE(QFile::exists(stays));
}

// Clearing empties the table only: the files stay, and the window falls back to the state of
// an empty registry.
TEST_F(RegistryWindowTest, ClearingEmptiesTheRegistryAfterTheQuestionAndKeepsTheFiles)
{
    const QString first = writeOrder(QStringLiteral("c1.zfo370"), QStringLiteral("C1"));
    const QString second = writeOrder(QStringLiteral("c2.zfo370"), QStringLiteral("C2"));
    openWindow();
    registerFiles({first, second});
    clickCell(1, Col::NoColumn);

    // Cancel answers the question and leaves both rows; the second trigger then clears with the
    // default answer.
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Cancel);
    item("ClearItem")->trigger();
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Очистить реестр заказов не удаляя файлы заказов?")});
    EXPECT_EQ(numbers(), (QStringList{"C1", "C2"})) << "cancelled";

    item("ClearItem")->trigger();
    EXPECT_TRUE(numbers().isEmpty());
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(mainForm->statusPanel(0), QStringLiteral("Заказов: 0"));
    // With no rows left the open and delete buttons and navigator are disabled again.
    EXPECT_FALSE(toolButton("OpenRegOrderButButton")->isEnabled());
    EXPECT_FALSE(toolButton("DeleteRegOrderButButton")->isEnabled());
    EXPECT_FALSE(navigator()->isEnabled());
    EXPECT_TRUE(form->findChild<QPlainTextEdit *>(QStringLiteral("NoteMemo"))->isReadOnly());
    EXPECT_TRUE(form->findChild<QLineEdit *>(QStringLiteral("NoEdit"))->text().isEmpty()) << "no row to show";
}

// The file is rewritten twice behind the registry: a new customer with the same number is taken by
// refresh, but a changed number (R1 to R2) is refused and the stored customer "Новый" stays.
TEST_F(RegistryWindowTest, RefreshTakesTheFileUnlessItWasRenumberedAndOpenShowsTheOrder)
{
    const QString file = writeOrder(QStringLiteral("r.zfo370"), QStringLiteral("R1"), QStringLiteral("Старый"));
    openWindow();
    registerFiles({file});
    clickCell(0, Col::CustomerColumn);

    writeOrder(QStringLiteral("r.zfo370"), QStringLiteral("R1"), QStringLiteral("Новый"));
    item("RefreshItem")->trigger();
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Обновить данные по заказу?")});
    EXPECT_EQ(column(Col::CustomerColumn), QStringList{QStringLiteral("Новый")});

    writeOrder(QStringLiteral("r.zfo370"), QStringLiteral("R2"), QStringLiteral("Другой"));
    item("RefreshItem")->trigger();
    EXPECT_EQ(TakeBoxTexts(), (QStringList{QStringLiteral("Обновить данные по заказу?"),
                                          QStringLiteral("Изменился номер заказ, обновить данные невозможно!\r\n"
                                                         "Перерегистрируйте заказ.")}));
    EXPECT_EQ(column(Col::CustomerColumn), QStringList{QStringLiteral("Новый")});

    // Enter opens the order in an order window; a file gone is reported.
    pressInGrid(Qt::Key_Return);
    // Enter opens an order window for the current row's file; the test then makes the list window
    // active again through its MDI subwindow.
    ASSERT_TRUE(WaitFor([this] { return dynamic_cast<TOrderForm *>(mainForm->activeChild()) != nullptr; }));
    EXPECT_EQ(dynamic_cast<TOrderForm *>(mainForm->activeChild())->FileName(), file);
    mainForm->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(form->parentWidget()));
    QFile::remove(file);
    // With the file removed, opening shows a message box and adds no window: the child count stays
    // at the list and the first order window.
    QTest::mouseClick(toolButton("OpenRegOrderButButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !DialogMessageSink::takeBoxes().isEmpty(); }));
    EXPECT_EQ(mainForm->childWindows().size(), 2);
}

// Three orders with number, customer, object and date chosen so each sort gives a different
// checkable order: dates 46003, 46001, 46002 belong to numbers 10, 2 and 3.
TEST_F(RegistryWindowTest, FindAsksByTheFocusedColumnAndSortsFollowTheMenuAndTheTitles)
{
    openWindow();
    registerFiles({writeOrder(QStringLiteral("1.zfo370"), QStringLiteral("10"), QStringLiteral("Петров"),
                              QStringLiteral("Склад"), 46003),
                   writeOrder(QStringLiteral("2.zfo370"), QStringLiteral("2"), QStringLiteral("алексеев"),
                              QStringLiteral("дача"), 46001),
                   writeOrder(QStringLiteral("3.zfo370"), QStringLiteral("3"), QStringLiteral("Борисов"),
                              QStringLiteral("Офис"), 46002)});
    EXPECT_EQ(numbers(), (QStringList{"10", "2", "3"}));

    struct Search
    {
        int column, startRow;
        const char *label, *text, *found;
    };
    // The focused column picks the field searched and the prompt label. Matches ignore letter case
    // ("бор" finds "Борисов", "ДА" finds "дача"), and a match may lie above the start row:
    // searching from the row of "3" lands on "2". The cost column's case expects the number label.
    for (const Search &s : {Search{Col::CustomerColumn, 0, "Заказчик", "бор", "3"},
                            Search{Col::ObjectColumn, 2, "Объект", "ДА", "2"},
                            Search{Col::CostColumn, 1, "Номер заказа", "1", "10"}}) {
        clickCell(s.startRow, s.column);
        QString label;
        // The handler is registered before the key press because the modal find dialog blocks
        // inside pressInGrid until the handler closes it with Return.
        WhenModalOpens([&label, s](QDialog *dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Поиск"));
            label = static_cast<QInputDialog *>(dialog)->labelText();
            auto *edit = dialog->findChild<QLineEdit *>();
            TypeKeys(edit, QString::fromUtf8(s.text));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        pressInGrid(Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(label, QString::fromUtf8(s.label));
        EXPECT_EQ(currentNumber(), QString::fromUtf8(s.found)) << s.text;
    }

    // Sorting by date gives 2 (46001), 3 (46002), 10 (46003); by customer, "алексеев", "Борисов",
    // "Петров" ignoring case; by object, "дача", "Офис", "Склад".
    clickHeader(Col::RegDateColumn);
    EXPECT_EQ(numbers(), (QStringList{"2", "3", "10"}));
    EXPECT_TRUE(item("SortByDateItem")->isChecked());
    // The current row is still the one find landed on last, order "10", now at the bottom.
    EXPECT_EQ(currentNumber(), QStringLiteral("10")) << "the current row stays";
    clickHeader(Col::CustomerColumn);
    EXPECT_EQ(numbers(), (QStringList{"2", "3", "10"}));
    item("SortByObjectItem")->trigger();
    EXPECT_EQ(numbers(), (QStringList{"2", "3", "10"}));
    EXPECT_TRUE(item("SortByObjectItem")->isChecked());
    // The cost column's title checks the number sort, which compares text: "10" comes before "2".
    clickHeader(Col::CostColumn);
    EXPECT_EQ(numbers(), (QStringList{"10", "2", "3"}));
    EXPECT_TRUE(item("SortByNumberItem")->isChecked());

    // The title of the check-box column selects every row, and clears them again.
    clickHeader(Col::SelectedColumn);
    EXPECT_EQ(grid()->selectionModel()->selectedRows().size(), 3);
    clickHeader(Col::SelectedColumn);
    EXPECT_FALSE(form->hasSelectedRows());
}

// The rows a new selection takes: in the order they were selected, with their stored files.
TEST_F(RegistryWindowTest, SelectedOrdersAreHandedOverInSelectionOrderAndTheSelectionCleared)
{
    openWindow();
    registerFiles({writeOrder(QStringLiteral("a.zfo370"), QStringLiteral("A")),
                   writeOrder(QStringLiteral("b.zfo370"), QStringLiteral("B")),
                   writeOrder(QStringLiteral("c.zfo370"), QStringLiteral("C"))});
    clickCell(0, Col::NoColumn);
    // A plain click makes row 0 current but selects nothing.
    EXPECT_FALSE(form->hasSelectedRows()) << "a plain click only moves the current row";
    clickCell(2, Col::NoColumn, Qt::ControlModifier);
    clickCell(0, Col::NoColumn, Qt::ControlModifier);
    ASSERT_TRUE(form->hasSelectedRows());
    // Rows come back in click order, row 2 before row 0, and taking them clears the selection.
    const QList<RegisteredOrderRef> taken = form->takeSelectedOrders();
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken.at(0).number, QStringLiteral("C"));
    // The stored file name is compared after toUpper, and it is not the absolute path writeOrder
    // returned.
    EXPECT_EQ(taken.at(0).orderFile.toUpper(), QStringLiteral("%C.ZFO370"));
    EXPECT_EQ(taken.at(1).number, QStringLiteral("A"));
    EXPECT_FALSE(form->hasSelectedRows());

    // Shift extends a run of rows from the current one.
    clickCell(0, Col::NoColumn);
    // Two Shift+Down presses from row 0 extend the selection to all three rows.
    pressInGrid(Qt::Key_Down, Qt::ShiftModifier);
    pressInGrid(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid()->selectionModel()->selectedRows().size(), 3);
}

// The note is the one field the window writes: posted through the navigator, or when the
// current row changes; "Отменить изменения" puts the stored note back.
TEST_F(RegistryWindowTest, TheNoteIsWrittenByTheNavigatorOrWhenTheRowChanges)
{
    openWindow();
    registerFiles({writeOrder(QStringLiteral("a.zfo370"), QStringLiteral("A")),
                   writeOrder(QStringLiteral("b.zfo370"), QStringLiteral("B"))});
    auto *memo = form->findChild<QPlainTextEdit *>(QStringLiteral("NoteMemo"));
    QToolButton *post = navigator()->button(TDataNavigator::Post);
    QToolButton *cancel = navigator()->button(TDataNavigator::Cancel);
    clickCell(0, Col::NoColumn);
    // Edit moves the focus to the note memo; Cancel then restores the stored (empty) note and
    // disables Post.
    QTest::mouseClick(navigator()->button(TDataNavigator::Edit), Qt::LeftButton);
    EXPECT_EQ(FocusedName(), QStringLiteral("NoteMemo"));
    TypeKeys(QStringLiteral("звонить после 18"));
    EXPECT_TRUE(post->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_FALSE(post->isEnabled());

    TypeKeys(QStringLiteral("звонить после 18"));
    QTest::mouseClick(post, Qt::LeftButton);
    EXPECT_EQ(form->model()->reader().Row(QStringLiteral("A"))->Note, QStringLiteral("звонить после 18"));

    // An unposted edit is written when the current row changes: "!" is added to A's note by
    // clicking row B, whose memo is then empty.
    TypeKeys(QStringLiteral("!"));
    // The first page of the tab widget is shown again before the grid is clicked.
    form->findChild<QTabWidget *>(QStringLiteral("PageControl"))->setCurrentIndex(0);
    clickCell(1, Col::NoColumn);
    EXPECT_EQ(form->model()->reader().Row(QStringLiteral("A"))->Note, QStringLiteral("звонить после 18!"));
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    clickCell(0, Col::NoColumn);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("звонить после 18!"));
}

// A second program registers while the window is open: "Обновить данные" shows its order, and
// what this window registers next does not take it away.
TEST_F(RegistryWindowTest, AnotherProgramsRegistrationAppearsAfterRefreshingTheData)
{
    openWindow();
    registerFiles({writeOrder(QStringLiteral("own.zfo370"), QStringLiteral("OWN-1"))});
    const QString theirs = writeOrder(QStringLiteral("theirs.zfo370"), QStringLiteral("THEIRS-1"));

    // Another process runs the command-line tool on the same configuration and registers a file;
    // it is allowed 30 seconds, and its standard error is printed if it fails.
    QProcess other;
    other.start(QStringLiteral(ZXF_CLI_PATH),
                {QStringLiteral("registry"), QStringLiteral("register"), theirs, QStringLiteral("--config"),
                 ConfigName()});
    ASSERT_TRUE(other.waitForFinished(30000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    // The window keeps the rows it read before, until the navigator's Refresh reads them again.
    EXPECT_EQ(numbers(), QStringList{"OWN-1"}) << "read when the window last read its rows";

    QTest::mouseClick(navigator()->button(TDataNavigator::Refresh), Qt::LeftButton);
    EXPECT_EQ(numbers(), (QStringList{"OWN-1", "THEIRS-1"}));
    EXPECT_EQ(mainForm->statusPanel(0), QStringLiteral("Заказов: 2"));

    // Registering OWN-2 afterwards keeps THEIRS-1: numbers sort as text, giving OWN-1, OWN-2,
    // THEIRS-1.
    registerFiles({writeOrder(QStringLiteral("own2.zfo370"), QStringLiteral("OWN-2"))});
    EXPECT_EQ(numbers(), (QStringList{"OWN-1", "OWN-2", "THEIRS-1"}));
}

TEST_F(RegistryWindowTest, TheOnlyChildTakesTheStoredChildWindowStateAndTheWindowExistsOnce)
{
    // With TechnologOrderWinState set to 2 the registry opens maximized as the only child window.
    zxf::Setup().TechnologOrderWinState = 2;
    zxf::Setup().TechnologMainWinState = 0;
    openWindow();
    EXPECT_TRUE(mainForm->mdiArea()->activeSubWindow()->isMaximized());
    // Two posted open messages after the window already exists still leave exactly one child once
    // the events are processed.
    mainForm->PostMessage(TMainForm::Message::OpenRegistry);
    mainForm->PostMessage(TMainForm::Message::OpenRegistry);
    QCoreApplication::processEvents();
    EXPECT_EQ(mainForm->childWindows().size(), 1);
}

// Many rows: the model holds only the pages shown, and passes the item model checks while the
// grid scrolls, sorts and reads again.
TEST_F(RegistryWindowTest, TheModelReadsPagesAsTheGridShowsThemAndPassesTheModelChecks)
{
    // More rows than the model keeps, written at once as another program's bulk import would.
    constexpr int Rows = OrderListModel::PageRows * (OrderListModel::KeptPages + 1) + 37;
    // Rows go straight into OrderLst in one transaction. Numbers are zero-padded to five digits
    // (N00000, N00001, …) so text order equals row order, NoKey repeats No, CustomerKey is the
    // upper-cased customer, and dates cycle over seven values.
    QSqlDatabase db = DM()->T_OrderList->database();
    ASSERT_TRUE(db.transaction());
    QSqlQuery insert(db);
    ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO \"OrderLst\" (\"No\", \"NoKey\", \"Customer\", "
                                              "\"CustomerKey\", \"RegDate\") VALUES (?, ?, ?, ?, ?)")));
    for (int i = 0; i < Rows; ++i) {
        const QString number = QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0'));
        // Customer numbers count down, so the last row gets "Заказчик 1", which sorts before every
        // other customer.
        const QString customer = QStringLiteral("Заказчик %1").arg(Rows - i);
        for (const QVariant &value : {QVariant(number), QVariant(number), QVariant(customer),
                                      QVariant(customer.toUpper()), QVariant(46000.0 + i % 7)})
            insert.addBindValue(value);
        ASSERT_TRUE(insert.exec());
    }
    ASSERT_TRUE(db.commit());
    openWindow();
    OrderListModel *model = form->model();
    // In Fatal mode the tester aborts the test on the first model rule broken while the grid
    // scrolls, sorts or refreshes.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model->rowCount(), Rows);
    // Opening reads no more than two pages even though rowCount already reports every row.
    EXPECT_LE(model->heldPages(), 2) << "only the first screen is read";

    QTest::mouseClick(navigator()->button(TDataNavigator::Last), Qt::LeftButton);
    EXPECT_EQ(currentNumber(), QStringLiteral("N%1").arg(Rows - 1, 5, 10, QLatin1Char('0')));
    EXPECT_LE(model->heldPages(), 4);
    // Walking every row from the bottom up reads each page in turn; afterwards no more than
    // KeptPages pages are held, so earlier pages were dropped.
    for (int row = Rows - 1; row >= 0; --row)
        ASSERT_EQ(model->index(row, Col::NoColumn).data().toString(), QStringLiteral("N%1").arg(row, 5, 10, QLatin1Char('0')));
    EXPECT_LE(model->heldPages(), OrderListModel::KeptPages);

    // "Заказчик 1" sorts first: the last row by number comes to the top and stays current.
    item("SortByCustomerItem")->trigger();
    EXPECT_EQ(currentNumber(), QStringLiteral("N%1").arg(Rows - 1, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    // Refreshing reads the table again and keeps the full row count.
    QTest::mouseClick(navigator()->button(TDataNavigator::Refresh), Qt::LeftButton);
    EXPECT_EQ(model->rowCount(), Rows);
}

} // namespace
