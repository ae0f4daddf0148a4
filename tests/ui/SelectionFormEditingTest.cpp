// Editing a selection: order files added once and again, check marks by click, key and header,
// the four sorts with the rows they rewrite, rows dragged within the list, the rows renewed from
// their files, every change undone and redone, and the columns that fit the rows added.

#include "SelectionFormFixture.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>
#include <QStyle>

namespace zxf::test {

namespace {

// Adds helpers to SelectionFormFixture that make a saved one-order selection, click a row's check
// box and drop mime data on a row.
class SelectionFormEditingTest : public SelectionFormFixture
{
protected:
    // A selection holding the positions of one order of these positions, saved.
    TOrderSelectionForm *savedSelectionOf(const QList<PositionSpec> &positions, const QString &number = "U")
    {
        // The window title is the word for a selection followed by the number; the order file gets
        // the same number, so the keys read number/position, as in U/1.
        TOrderSelectionForm *form = newSelection(QStringLiteral("Выборка ") + number);
        addOrders(form, {writeOrder(number, positions)});
        // The save dialog's answer is queued before Save asks for it.
        fileAnswers.push_back(QDir(SelectionDir()).filePath(number + QStringLiteral(".zfs370")));
        EXPECT_TRUE(mainForm->Save(form));
        return form;
    }
    static void clickCheckBox(TOrderSelectionForm *form, int row)
    {
        QTableView *view = list(form);
        // The click lands 3 px plus half an indicator width from the cell's left edge, at its
        // vertical centre, where the check indicator is expected to be drawn.
        const QRect cell = view->visualRect(view->model()->index(row, SelectionItemsModel::CheckColumn));
        const int indicator = view->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 3 + indicator / 2, cell.center().y()));
    }
    // Drops the data on the row as the mouse does at the end of a drag.
    static void dropOnRow(TOrderSelectionForm *form, const QMimeData *data, int row)
    {
        // Enter, move and drop are sent in that order, as a real drag sends them, to the centre of
        // the row's name cell.
        QTableView *view = list(form);
        const QPoint target = view->visualRect(view->model()->index(row, SelectionItemsModel::PosNameColumn)).center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(target, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(target, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QDropEvent drop(QPointF(target), actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
    }
};

TEST_F(SelectionFormEditingTest, AnOrderAddedAgainRenewsItsRowsKeepsTheirCheckMarksAndAppendsNewPositions)
{
    TOrderSelectionForm *form = newSelection(QStringLiteral("Д-1"));
    const QString file = writeOrder(QStringLiteral("A"), {{"1", "Окно", 1200, 900}, {"2", "Дверь", 800, 2000}});
    const QString other = writeOrder(QStringLiteral("B"), {{"1", "Окно B"}});
    // Both files in one call: the rows follow the files and their positions, A/1, A/2, B/1.
    addOrders(form, {file, other});
    EXPECT_EQ(keys(form->selection()), (QStringList{"A/1", "A/2", "B/1"}));
    EXPECT_EQ(cell(form, 0, SelectionItemsModel::WidthColumn), QStringLiteral("1200"));
    EXPECT_EQ(cell(form, 1, SelectionItemsModel::HeightColumn), QStringLiteral("2000"));
    // The cell shows the stored order file name with its leading %.
    EXPECT_EQ(cell(form, 0, SelectionItemsModel::OrderFileColumn), QStringLiteral("%A.zfo370"));
    // Every row starts checked; Space on the current row 1 unchecks only that row.
    clickRow(form, 1);
    press(form, Qt::Key_Space);
    ASSERT_EQ(checks(form->selection()), (QList<bool>{true, false, true}));
    fileAnswers.push_back(QDir(SelectionDir()).filePath(QStringLiteral("Д-1.zfs370")));
    ASSERT_TRUE(mainForm->Save(form));

    // Position 2 of A changes and a position 3 is new; Insert opens the order dialog, which the
    // queued answer fills with A's file.
    writeOrder(QStringLiteral("A"), {{"1", "Окно", 1200, 900}, {"2", "Дверь двойная", 1600, 2100, 3}, {"3", "Новое"}});
    fileAnswers.push_back(file);
    press(form, Qt::Key_Insert);
    EXPECT_EQ(fileDialogs.last().title, QStringLiteral("Открыть заказ..."));
    // A/2 is rewritten where it stands and keeps its unchecked mark, B/1 stays, and only A/3 is
    // appended and checked; SelIndex moves to the row added.
    EXPECT_EQ(keys(form->selection()), (QStringList{"A/1", "A/2", "B/1", "A/3"})) << "no duplicates";
    EXPECT_EQ(checks(form->selection()), (QList<bool>{true, false, true, true}));
    const TzxfOrderSelectionItem &door = *form->selection().Items(1);
    EXPECT_EQ(door.PosName, QStringLiteral("Дверь двойная"));
    EXPECT_EQ(door.Count, 3);
    EXPECT_FLOAT_EQ(door.Width, 1600);
    // A rewritten row shows its width with one decimal and a comma ("1600,0"), while the added row
    // shows "1200" as first written.
    EXPECT_EQ(cell(form, 1, SelectionItemsModel::WidthColumn), QStringLiteral("1600,0")) << "a row rewritten in place";
    EXPECT_EQ(cell(form, 3, SelectionItemsModel::WidthColumn), QStringLiteral("1200")) << "a row added";
    EXPECT_EQ(form->SelIndex(), 3);
    EXPECT_FALSE(form->Saved());

    // Another file with the same numbers (letter case aside) takes over the same rows.
    const QString copy =
        writeOrder(QStringLiteral("a"), {{"1", "Окно копия"}}, QDir(OrdersDir()).filePath("copy.zfo370"));
    // Order number "a" matches "A" regardless of letter case, so row 0 takes the new number and
    // file; the count stays 4 and the current row becomes 0.
    addOrders(form, {copy});
    EXPECT_EQ(form->selection().Count(), 4);
    EXPECT_EQ(form->selection().Items(0)->OrderNo, QStringLiteral("a"));
    EXPECT_EQ(form->selection().Items(0)->OrderFile, QStringLiteral("%copy.zfo370"));
    EXPECT_EQ(form->SelIndex(), 0);
}

TEST_F(SelectionFormEditingTest, AClickOrSpaceTogglesOneCheckMarkAndTheHeaderSetsAllToTheOppositeOfTheFirst)
{
    TOrderSelectionForm *form = savedSelectionOf({{"1", "a"}, {"2", "b"}, {"3", "c"}});
    // A click on a check box toggles only that row, makes it current and marks the selection
    // unsaved.
    clickCheckBox(form, 2);
    EXPECT_EQ(checks(form->selection()), (QList<bool>{true, true, false}));
    EXPECT_FALSE(form->Saved());
    EXPECT_EQ(form->SelIndex(), 2);
    press(form, Qt::Key_Space);
    EXPECT_EQ(checks(form->selection()), (QList<bool>{true, true, true}));

    const struct
    {
        QList<bool> before;
        QList<bool> after;
    } cases[] = {
        {{false, true, false}, {true, true, true}},
        {{true, false, false}, {false, false, false}},
    };
    // Rows whose mark differs from before are clicked to set it up; the header then sets every row
    // to the opposite of row 0. Traced: first false gives all true, first true gives all false.
    for (const auto &c : cases) {
        for (int row = 0; row < 3; ++row)
            if (form->selection().Items(row)->Checked != c.before[row])
                clickCheckBox(form, row);
        ASSERT_EQ(checks(form->selection()), c.before);
        clickHeader(form, SelectionItemsModel::CheckColumn);
        EXPECT_EQ(checks(form->selection()), c.after);
        // With all rows equal, after.first() stands for every row: printing is enabled only when
        // something is checked.
        EXPECT_EQ(mainForm->frameActions().PrintBut->isEnabled(), c.after.first()) << "prints what is checked";
    }
}

TEST_F(SelectionFormEditingTest, SortsOrderTheRowsByTheirKeysAndRewriteThemWithOneDecimal)
{
    TOrderSelectionForm *form = newSelection(QStringLiteral("S"));
    // The second order is saved as a.zfo370, so the file-name sort differs from the order-number
    // sort; the rows start in file order.
    addOrders(form, {writeOrder(QStringLiteral("2"), {{"10", "Бета", 1200}, {"1", "Альфа", 700}}),
                     writeOrder(QStringLiteral("10"), {{"2", "Альфа", 650}}, QDir(OrdersDir()).filePath("a.zfo370"))});
    ASSERT_EQ(keys(form->selection()), (QStringList{"2/10", "2/1", "10/2"}));
    ASSERT_EQ(cell(form, 0, SelectionItemsModel::WidthColumn), QStringLiteral("1200"));
    const struct
    {
        const char *menuItem;
        int header;
        QStringList sorted;
    } cases[] = {
        {"SortOrderItem", SelectionItemsModel::OrderNoColumn, {"10/2", "2/1", "2/10"}},
        {"SortPosItem", SelectionItemsModel::PosNoColumn, {"2/1", "2/10", "10/2"}},
        {"SortNameItem", SelectionItemsModel::PosNameColumn, {"10/2", "2/1", "2/10"}},
        {"SortFileNameItem", SelectionItemsModel::OrderFileColumn, {"2/1", "2/10", "10/2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menuItem);
        item(form, c.menuItem)->trigger();
        EXPECT_EQ(keys(form->selection()), c.sorted);
        // Wherever 2/10 lands, its width 1200 is rewritten as "1200,0", so each sort rewrites the
        // rows.
        const int row = int(c.sorted.indexOf(QStringLiteral("2/10")));
        EXPECT_EQ(cell(form, row, SelectionItemsModel::WidthColumn), QStringLiteral("1200,0"));
        // Undoing after the menu sort puts the file order back, so the header sort starts from the
        // same rows; the second undo readies the next case.
        form->document().undoStack()->undo();
        clickHeader(form, c.header);
        EXPECT_EQ(keys(form->selection()), c.sorted) << "the header sorts as the menu does";
        form->document().undoStack()->undo();
    }
    EXPECT_FALSE(form->Saved());

    // The other headers sort nothing.
    const int changes = form->document().undoStack()->index();
    for (int header :
         {SelectionItemsModel::WidthColumn, SelectionItemsModel::HeightColumn, SelectionItemsModel::CountColumn})
        clickHeader(form, header);
    EXPECT_EQ(form->document().undoStack()->index(), changes);
}

TEST_F(SelectionFormEditingTest, ARowDroppedOnAnotherMovesItsItemThereAndRowsOfOtherWindowsAreRefused)
{
    TOrderSelectionForm *form = savedSelectionOf({{"1", "a"}, {"2", "b"}, {"3", "c"}});
    QAbstractItemModel *model = list(form)->model();
    // The model's mimeData returns a new object the caller owns, so it is held in a unique_ptr.
    std::unique_ptr<QMimeData> first(model->mimeData({model->index(0, 1)}));
    ASSERT_TRUE(first);
    dropOnRow(form, first.get(), 2);
    // Row 0 dropped on row 2 moves U/1 to the end, and every row is rewritten with one decimal.
    EXPECT_EQ(keys(form->selection()), (QStringList{"U/2", "U/3", "U/1"}));
    EXPECT_EQ(cell(form, 0, SelectionItemsModel::WidthColumn), QStringLiteral("1200,0")) << "every row rewritten";
    EXPECT_FALSE(form->Saved());

    TOrderSelectionForm *other = savedSelectionOf({{"9", "x"}}, QStringLiteral("V"));
    QAbstractItemModel *otherModel = list(other)->model();
    std::unique_ptr<QMimeData> foreign(otherModel->mimeData({otherModel->index(0, 1)}));
    // Mime data from another window's list is refused both by canDropMimeData and by a real drop,
    // and neither selection changes.
    EXPECT_FALSE(model->canDropMimeData(foreign.get(), Qt::CopyAction, -1, -1, model->index(0, 0)));
    dropOnRow(form, foreign.get(), 0);
    EXPECT_EQ(keys(form->selection()), (QStringList{"U/2", "U/3", "U/1"}));
    EXPECT_EQ(keys(other->selection()), QStringList{"V/9"});
}

TEST_F(SelectionFormEditingTest, RefreshRenewsTheItemsFromTheirFilesRedrawsEveryRowAndMarksTheSelectionChanged)
{
    TOrderSelectionForm *form = savedSelectionOf({{"1", "Окно", 1200, 900}, {"2", "Дверь", 800, 2000}}, "F");
    const QByteArray saved = form->selection().SaveToBytes();
    writeOrder(QStringLiteral("F"), {{"1", "Окно большое", 1500, 900, 2, false}, {"2", "Дверь", 800, 2000}});

    // The confirmation is answered Cancel: nothing changes and the selection stays saved.
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Cancel);
    TakeBoxTexts();
    item(form, "RefreshSelectionItem")->trigger();
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Обновить данные выборки?")});
    EXPECT_EQ(form->selection().SaveToBytes(), saved);
    EXPECT_TRUE(form->Saved());

    // Without a Cancel set up, the second refresh goes ahead.
    item(form, "RefreshSelectionItem")->trigger();
    EXPECT_EQ(cell(form, 0, SelectionItemsModel::PosNameColumn), QStringLiteral("Окно большое"));
    EXPECT_EQ(cell(form, 0, SelectionItemsModel::CountColumn), QStringLiteral("2"));
    EXPECT_EQ(cell(form, 0, SelectionItemsModel::WidthColumn), QStringLiteral("1500,0"));
    EXPECT_EQ(cell(form, 1, SelectionItemsModel::WidthColumn), QStringLiteral("800,0")) << "unchanged rows redrawn too";
    // Row 0 takes the false mark written into its position; row 1 keeps the position's true mark.
    EXPECT_EQ(checks(form->selection()), (QList<bool>{false, true})) << "the positions' own check marks";
    EXPECT_FALSE(form->Saved());
    EXPECT_TRUE(mainForm->frameActions().SaveItem->isEnabled());

    // Ctrl+Z undoes the whole refresh in one step, back to the saved bytes and the saved state.
    press(form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->selection().SaveToBytes(), saved);
    EXPECT_EQ(cell(form, 0, SelectionItemsModel::PosNameColumn), QStringLiteral("Окно"));
    EXPECT_TRUE(form->Saved());
}

TEST_F(SelectionFormEditingTest, EveryChangeIsUndoneBackToTheSavedSelectionAndRedoneAgain)
{
    // Four changes follow: unchecking row 0, deleting row 2 after the question box, sorting by
    // position and changing the header through onSelectionProperties. Traced: 3,1,2 lose 2,
    // leaving 3,1 with row 1 current; the sort gives 1,3.
    TOrderSelectionForm *form = savedSelectionOf({{"3", "c"}, {"1", "a"}, {"2", "b"}});
    const QByteArray saved = form->selection().SaveToBytes();
    clickRow(form, 0);
    press(form, Qt::Key_Space);
    clickRow(form, 2);
    TakeBoxTexts();
    press(form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Удалить позицию?")});
    EXPECT_EQ(form->SelIndex(), 1);
    clickHeader(form, SelectionItemsModel::PosNoColumn);
    onSelectionProperties = [](TzxfOrderSelection &selection) {
        selection.SelectionNo = QStringLiteral("Новый");
        selection.NDSTax = 10;
        return true;
    };
    mainForm->frameActions().OrderPropBut->trigger();
    ASSERT_EQ(keys(form->selection()), (QStringList{"U/1", "U/3"}));
    const QByteArray changed = form->selection().SaveToBytes();
    // The status panel shows the selection number set in the properties.
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral("Новый"));

    // Four Ctrl+Z bring back the saved bytes, the saved state and the old number; four Ctrl+Y give
    // the changed bytes again.
    for (int step = 0; step < 4; ++step)
        press(form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->selection().SaveToBytes(), saved);
    EXPECT_TRUE(form->Saved());
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral("Выборка U"));
    for (int step = 0; step < 4; ++step)
        press(form, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->selection().SaveToBytes(), changed);
    EXPECT_FALSE(form->Saved());
}

TEST_F(SelectionFormEditingTest, TheListModelPassesTheModelTesterThroughEveryKindOfChange)
{
    const QString order = writeOrder(QStringLiteral("M"), {{"1", "a"}, {"2", "b"}, {"3", "c"}});
    // A file holding M/3 and M/1 in that order, so adding order M renews existing rows and appends
    // only M/2.
    TzxfOrderSelection stored;
    for (const char *posNo : {"3", "1"}) {
        TzxfOrderSelectionItem *item = stored.AddItem();
        item->OrderNo = QStringLiteral("M");
        item->PosNo = QString::fromLatin1(posNo);
        item->OrderFile = QStringLiteral("%M.zfo370");
    }
    const QString file = QDir(SelectionDir()).filePath(QStringLiteral("M.zfs370"));
    stored.WriteFile(file);

    SelectionEditDocument document;
    // The Fatal tester checks every signal the model emits from here on, through the load and
    // every change below.
    QAbstractItemModelTester tester(document.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(document.replaceContent([&](TzxfOrderSelection &selection) {
        bool converted = false;
        return selection.LoadFromFile(file, converted);
    }));
    const QByteArray read = document.selection().SaveToBytes();
    TzxfOrder added;
    bool converted = false;
    ASSERT_TRUE(added.LoadFromFile(order, converted));
    // addOrder returns the row of the order's last position, M/3, which stands in row 0.
    EXPECT_EQ(document.addOrder(added, QStringLiteral("%M.zfo370")), 0) << "the last position, found in row 0";
    EXPECT_EQ(keys(document.selection()), (QStringList{"M/3", "M/1", "M/2"}));
    // Traced: deleting row 0 leaves M/1, M/2; the sort keeps them; the move gives M/2, M/1; both
    // are unchecked, then the refresh takes the positions' marks again.
    document.deleteItem(0);
    document.sortByPosition();
    document.moveItem(0, 1);
    document.setChecked({0, 1}, false);
    document.refresh();
    SelectionHeader header = SelectionHeader::Of(document.selection());
    header.SelectionNo = QStringLiteral("M-2");
    document.changeHeader(SelectionHeader::Of(document.selection()), header);
    EXPECT_EQ(keys(document.selection()), (QStringList{"M/2", "M/1"}));
    EXPECT_EQ(checks(document.selection()), (QList<bool>{true, true})) << "the refresh took the positions' marks";
    // Undoing everything gives back the bytes first read and the saved state.
    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    EXPECT_EQ(document.selection().SaveToBytes(), read);
    EXPECT_TRUE(document.isSaved());
}

TEST_F(SelectionFormEditingTest, TheNumberSizeAndCountColumnsFitRowsAddedToTheList)
{
    TOrderSelectionForm *form = newSelection(QStringLiteral("Fit"));
    // The form is shown and events are processed so the list lays out and fits its columns to the
    // row added.
    form->show();
    addOrders(form,
              {writeOrder(QStringLiteral("W"), {{"001-длинный номер позиции", "Окно", 1234567, 7654321, 123456}})});
    QCoreApplication::processEvents();
    QTableView *view = list(form);
    for (int column : {SelectionItemsModel::PosNoColumn, SelectionItemsModel::WidthColumn,
                       SelectionItemsModel::HeightColumn, SelectionItemsModel::CountColumn})
        EXPECT_GE(view->columnWidth(column), static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column))
            << "column " << column << " cuts its text off";
}

} // namespace

} // namespace zxf::test
