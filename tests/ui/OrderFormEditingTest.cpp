// Editing an order in its window: every change undone and redone, positions taken over from
// another order file, copied and pasted between two windows, dragged within the list; the list
// model under the model tester.

#include "OrderFormFixture.h"

#include "core/Error.h"
#include "ui/orders/OrderPositionsModel.h"
#include "ui/orders/PositionTransfer.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QMimeData>
#include <QUndoStack>

namespace zxf::test {

namespace {

// openDemoOrder also clicks row 1, so the keys that act on the current position (Return, Space,
// Delete) have a position to act on.
class OrderFormEditingTest : public OrderFormFixture
{
protected:
    TOrderForm *openDemoOrder()
    {
        TOrderForm *form = openOrder(writeDemoOrder(QStringLiteral("E-1")));
        // EXPECT, not ASSERT, because gtest's ASSERT macros only compile in functions that return
        // void.
        EXPECT_TRUE(form);
        clickRow(form, 1);
        return form;
    }
};

// One change made as the user makes it, and what the test dialogs answer for it.
struct EditCase
{
    const char *name;
    // Installs the dialog answers on the fixture before the change runs. An empty function keeps
    // the defaults, which cancel.
    std::function<void(OrderFormEditingTest &)> prepare;
    std::function<void(TOrderForm *)> change;
};

TEST_F(OrderFormEditingTest, EveryChangeIsUndoneAndRedoneWithTheSavedStateFollowing)
{
    // Each case opens a fresh window, makes one change, undoes it with Ctrl+Z and redoes it with
    // Ctrl+Y.
    const EditCase cases[] = {
        {"new position",
         [](OrderFormEditingTest &t) {
             // Insert here goes through both the position properties hook and the fitting hook.
             // Both answer true so the new position is kept, and CancelledDialogsChangeNothing
             // shows that a false answer adds nothing.
             t.onPosition = [](TzxfOrder &, TzxfConstruction *position) {
                 position->PosNo = QStringLiteral("006");
                 position->Name = QStringLiteral("Окно новое");
                 position->Count = 3;
                 position->SetShape({700, 1200, 0, 0, 0, 0, 0}, 201);
                 return true;
             };
             t.onFitting = [](TzxfConstruction *) { return true; };
         },
         [](TOrderForm *form) { press(form, Qt::Key_Insert); }},
        {"delete position", {}, [](TOrderForm *form) { press(form, Qt::Key_Delete, Qt::ControlModifier); }},
        {"edit position",
         [](OrderFormEditingTest &t) {
             // Return opens the fitting hook on the selected position. Because the hook returns
             // true, its edits to the copy are applied.
             t.onFitting = [](TzxfConstruction *copy) {
                 copy->Count = 7;
                 copy->Name = QStringLiteral("Изменено");
                 copy->FreeComposition(1);
                 return true;
             };
         },
         [](TOrderForm *form) { press(form, Qt::Key_Return); }},
        {"sort by product", {}, [](TOrderForm *form) { item(form, "SortByProductItem")->trigger(); }},
        {"check box", {}, [](TOrderForm *form) { press(form, Qt::Key_Space); }},
        {"properties",
         [](OrderFormEditingTest &t) {
             // Several order fields are changed so the saved bytes surely differ from before.
             t.onProperties = [](TzxfOrder &order, bool &) {
                 order.Customer = QStringLiteral("Сидоров");
                 order.NDSTax = 10;
                 order.Currencies.clear();
                 order.Note = QStringList{QStringLiteral("срочно")};
                 return true;
             };
         },
         [](TOrderForm *form) { item(form, "PropertiesItem")->trigger(); }},
        {"delete all", {}, [](TOrderForm *form) { item(form, "ClearItem")->trigger(); }},
        {"paste",
         {},
         [](TOrderForm *form) {
             // Copying and pasting the selected row adds a duplicate position to the same order.
             press(form, Qt::Key_C, Qt::ControlModifier);
             press(form, Qt::Key_V, Qt::ControlModifier);
         }},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        TOrderForm *form = openDemoOrder();
        ASSERT_TRUE(form);
        if (c.prepare)
            c.prepare(*this);
        // The whole serialised order is compared, so equal bytes after undo prove that every field
        // is restored, not just the count.
        const QByteArray before = form->order().SaveToBytes();
        c.change(form);
        const QByteArray after = form->order().SaveToBytes();
        EXPECT_NE(after, before);
        // The saved flag follows the undo history: false after the change, true again after
        // undoing back to the opened state, and false after redo.
        EXPECT_FALSE(form->Saved());

        press(form, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(form->order().SaveToBytes(), before);
        EXPECT_TRUE(form->Saved());
        press(form, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(form->order().SaveToBytes(), after);
        EXPECT_FALSE(form->Saved());
        // The list model must still match the order after redo.
        EXPECT_EQ(list(form)->model()->rowCount(), form->order().Count());
        // Answers No to what closing the modified window asks, so the loop can go on with the next
        // case in a new window.
        DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::No);
        mainForm->CloseActive();
    }
}

TEST_F(OrderFormEditingTest, CancelledDialogsChangeNothing)
{
    TOrderForm *form = openDemoOrder();
    const QByteArray before = form->order().SaveToBytes();
    onProperties = [](TzxfOrder &order, bool &) {
        order.Customer = QStringLiteral("введено и отменено");
        return false;
    };
    item(form, "PropertiesItem")->trigger();
    // Insert with the default onPosition, which returns false.
    press(form, Qt::Key_Insert);
    onFitting = [](TzxfConstruction *copy) {
        copy->Count = 99;
        return false;
    };
    press(form, Qt::Key_Return);
    // Cancel refuses the confirmation that Ctrl+Delete asks for.
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Cancel);
    press(form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(form->order().SaveToBytes(), before);
    EXPECT_TRUE(form->Saved());
    // A disabled Undo shows that no command, not even an empty one, was pushed by the cancelled
    // dialogs.
    EXPECT_FALSE(item(form, "UndoItem")->isEnabled());
}

TEST_F(OrderFormEditingTest, PositionsAddedFromAFileAreNumberedAfterTheOrdersOwn)
{
    // Own is numbered 1, 7 and x, so the two added positions become 008 and 009, following the
    // highest numeric number and skipping the non-numeric x.
    const QString other = writePlainOrder(QStringLiteral("Other"), {QStringLiteral("1"), QStringLiteral("2")});
    TOrderForm *form = openOrder(
        writePlainOrder(QStringLiteral("Own"), {QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("x")}));
    ASSERT_TRUE(form);
    // Answers the file dialog that AddFromFileItem opens.
    fileAnswers.push_back(other);
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Cancel); // the recalculation posted after the warning
    // Discards earlier message texts so that the later call sees only those raised by this action.
    TakeBoxTexts();
    item(form, "AddFromFileItem")->trigger();
    // Runs the posted recalculation question, which is answered Cancel as set above.
    QCoreApplication::processEvents();
    EXPECT_EQ(posNos(form->order()), (QStringList{"1", "7", "x", "008", "009"}));
    EXPECT_EQ(form->order().Positions(3)->Name, QStringLiteral("Окно 1"));
    EXPECT_EQ(TakeBoxTexts(), (QStringList{QStringLiteral("Для корректной работы необходимо пересчитать заказ!"),
                                           QStringLiteral("Пересчитать выделенные изделия с текущими установками?")}));
    // One undo removes both added positions, so the addition is a single command.
    item(form, "UndoItem")->trigger();
    EXPECT_EQ(posNos(form->order()), (QStringList{"1", "7", "x"}));

    // A file that cannot be read adds nothing; the read says why.
    const QString broken = QDir(OrdersDir()).filePath(QStringLiteral("broken.zfo370"));
    // Opening for writing creates an empty file, and the temporary QFile closes it again at the
    // end of the statement.
    QFile(broken).open(QIODevice::WriteOnly);
    fileAnswers.push_back(broken);
    item(form, "AddFromFileItem")->trigger();
    EXPECT_EQ(form->order().Count(), 3);
    const QStringList boxes = TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("Ошибка загрузки заказа!")));
}

TEST_F(OrderFormEditingTest, PositionsAreCopiedAndPastedBetweenTwoWindows)
{
    TOrderForm *source = openDemoOrder();
    TOrderForm *target = openOrder(writePlainOrder(QStringLiteral("T"), {QStringLiteral("1"), QStringLiteral("2")}));
    ASSERT_TRUE(source && target && source != target);
    // With the clipboard cleared, Paste is disabled in the target window, so its state follows the
    // clipboard contents.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(item(target, "PasteItem")->isEnabled());

    // The form's parent widget is its MDI subwindow. Activating it makes the source the window
    // that the copy keys act on.
    mainForm->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(source->parentWidget()));
    // Row 4 is the last of the demo order's five positions.
    clickRow(source, 4);
    press(source, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(PositionTransfer::HasPositions(QGuiApplication::clipboard()->mimeData()));
    mainForm->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(target->parentWidget()));
    EXPECT_TRUE(item(target, "PasteItem")->isEnabled());
    press(target, Qt::Key_V, Qt::ControlModifier);

    ASSERT_EQ(target->order().Count(), 3);
    // The paste lands at index 2, after the target's two positions, and is numbered 003 after the
    // highest existing number, 2.
    const TzxfConstruction *pasted = target->order().Positions(2);
    const TzxfConstruction *original = source->order().Positions(4);
    EXPECT_EQ(pasted->PosNo, QStringLiteral("003"));
    EXPECT_EQ(pasted->Name, original->Name);
    EXPECT_EQ(pasted->Cost, original->Cost);
    EXPECT_EQ(pasted->Sash1->Composition->Items.size(), original->Sash1->Composition->Items.size());
    // The pasted position belongs to the target order, not to the one it was copied from.
    EXPECT_EQ(pasted->Order, &target->order());
    EXPECT_EQ(source->order().Count(), 5) << "copying leaves the source alone";
    EXPECT_EQ(target->SelIndex(), 2);

    press(target, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(target->order().Count(), 2);

    // Damaged clipboard data is refused whole.
    for (const QByteArray &bad : {QByteArray("\x03", 1), PositionTransfer::Encode({QByteArray(16, '\x07')})})
        EXPECT_THROW(PositionTransfer::Decode(bad), Error);
}

TEST_F(OrderFormEditingTest, ARowDraggedWithinTheListMovesItsPositionAndOtherListsAreRefused)
{
    TOrderForm *form = openOrder(writePlainOrder(QStringLiteral("D"), {"a", "b", "c", "d"}));
    TOrderForm *other = openOrder(writePlainOrder(QStringLiteral("D2"), {"z"}));
    QAbstractItemModel *model = list(form)->model();
    // Column 1 of row 0, as in clickRow. The drag data is tied to the model it came from, so the
    // other window's model refuses it.
    std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(0, 1)}));
    ASSERT_TRUE(dragged);
    EXPECT_FALSE(list(other)->model()->canDropMimeData(dragged.get(), Qt::CopyAction, -1, -1, {}));
    // Dropping onto row 2 with row -1 moves "a" there even under CopyAction: removing it leaves b,
    // c, d, and inserting it at 2 gives b, c, a, d.
    EXPECT_TRUE(model->dropMimeData(dragged.get(), Qt::CopyAction, -1, -1, model->index(2, 0)));
    EXPECT_EQ(posNos(form->order()), (QStringList{"b", "c", "a", "d"}));
    EXPECT_FALSE(form->Saved());
    item(form, "UndoItem")->trigger();
    EXPECT_EQ(posNos(form->order()), (QStringList{"a", "b", "c", "d"}));
    EXPECT_TRUE(form->Saved());
}

TEST_F(OrderFormEditingTest, TheListModelPassesTheModelTesterThroughEveryKindOfChange)
{
    OrderEditDocument document;
    // Fatal makes the tester abort on the first broken model rule after any signal the document's
    // model emits.
    QAbstractItemModelTester tester(document.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The loaded content is the starting point for the undo history and the saved state; the
    // converted flag is not checked.
    document.replaceContent([&](TzxfOrder &order) {
        bool converted = false;
        return order.LoadFromFile(writeDemoOrder(QStringLiteral("M")), converted);
    });
    ASSERT_EQ(document.model()->rowCount(), 5);
    const QList<QByteArray> records = PositionTransfer::Records(document.order());
    document.insertPositions(2, records.mid(0, 2), QStringLiteral("вставка"));
    document.deletePositions(0, 3, QStringLiteral("удаление"));
    document.sortByProduct();
    document.movePosition(0, 3);
    document.setIncluded({0, 1}, false);
    document.changePositions({{1, records.at(1), records.at(4)}}, QStringLiteral("замена"));
    // Undoing every command must restore the records byte for byte and bring back the saved state.
    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    EXPECT_EQ(PositionTransfer::Records(document.order()), records);
    EXPECT_TRUE(document.isSaved());
}

} // namespace

} // namespace zxf::test
