// The selection window in the main window: a new selection from the registry window's selected
// rows, order files outside the orders folder, saving with its refusal and the renaming after a
// new number, closing with the save question, the currency it publishes and the print hook.

#include "SelectionFormFixture.h"

#include "catalog/PriceContext.h"
#include "orders/OrderFilePath.h"

namespace zxf::test {

namespace {

// Adds one helper to the shared fixture for tests that need a selection already saved to disk and
// still open in the main window.
class SelectionFormTest : public SelectionFormFixture
{
protected:
    // A saved selection numbered as given, holding the positions of one order.
    TOrderSelectionForm *savedSelection(const QString &number, const QString &file)
    {
        // The number goes in through the properties dialog that a new selection opens at once, so
        // the save below gets past the refusal of an empty number.
        TOrderSelectionForm *form = newSelection(number);
        // The order number is the selection number with "S-" in front, so for "10" the file is
        // S-10.zfo370 in the orders folder and its one item's key is "S-10/1".
        addOrders(form, {writeOrder(QStringLiteral("S-") + number, {{"1", "Окно"}})});
        // A new selection has no file yet, so Save opens its save dialog; this queued answer
        // becomes the form's file name.
        fileAnswers.push_back(file);
        // EXPECT rather than ASSERT because the helper returns a value; a failed save is still
        // reported, and the caller's checks on the file then fail too.
        EXPECT_TRUE(mainForm->Save(form));
        return form;
    }
};

// Both endings of the properties dialog are run: the registry rows are added either way, and only
// the number depends on OK.
TEST_F(SelectionFormTest, ANewSelectionFromThreeRegistryRowsAddsTheTwoFoundAfterThePropertiesAndNamesTheMissing)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "properties OK" : "properties cancelled");
        // Both order files are written again in each round; R3 never exists, which gives the
        // missing-file message.
        writeOrder(QStringLiteral("R1"), {{"1", "Окно"}, {"2", "Дверь"}});
        writeOrder(QStringLiteral("R2"), {{"1", "Фрамуга"}});
        // A new registry each round, because takeSelectedOrders empties selectedRows on its first
        // call.
        auto *registry = new FakeRegistryWindow;
        // The registry keeps its file names upper-cased.
        registry->selectedRows = {{"R1", "%R1.ZFO370"}, {"R3", "%R3.ZFO370"}, {"R2", "%R2.ZFO370"}};
        // NewSelection looks for this child's selected rows, and only then asks whether to build
        // the selection from them.
        mainForm->addChild(registry);
        // Clears earlier messages so that the later check sees only this round's boxes.
        TakeBoxTexts();

        onSelectionProperties = [ok](TzxfOrderSelection &selection) {
            selection.SelectionNo = QStringLiteral("В-1");
            return ok;
        };
        // Reset because the previous round's dialog was counted as well.
        selectionPropertiesShown = 0;
        mainForm->NewSelection();
        TOrderSelectionForm *form = activeSelectionForm();
        ASSERT_TRUE(form);
        // The rows arrive after the properties close, so the test waits. Three items: R1 gives two
        // positions, R2 gives one and R3 gives none.
        ASSERT_TRUE(WaitFor([&] { return form->selection().Count() == 3; }));
        EXPECT_EQ(selectionPropertiesShown, 1);
        // The fixture records the item count when the dialog opens, so zero shows the dialog came
        // before any rows.
        EXPECT_EQ(selectionItemsWhenPropertiesOpened, 0) << "the properties open first";
        // Items follow the registry's row order R1, R3, R2 with R3 skipped, and each order keeps
        // its positions in file order.
        EXPECT_EQ(keys(form->selection()), (QStringList{"R1/1", "R1/2", "R2/1"}));
        // The stored name keeps the registry's "%" but gets a lower-case extension: "%R1.ZFO370"
        // becomes "%R1.zfo370".
        EXPECT_EQ(form->selection().Items(0)->OrderFile, QStringLiteral("%R1.zfo370"));
        // On Cancel the number stays empty even though the callback wrote "В-1", so the dialog's
        // changes are dropped.
        EXPECT_EQ(form->selection().SelectionNo, ok ? QStringLiteral("В-1") : QString());
        // The message names the file in the orders folder without the "%", keeps the registry's
        // upper case, and uses native separators.
        const QString missing = QDir::toNativeSeparators(QDir(OrdersDir()).filePath(QStringLiteral("R3.ZFO370")));
        // The question comes first, then one message for each order that was not found.
        EXPECT_EQ(TakeBoxTexts(),
                  (QStringList{QStringLiteral("Создать выборку на основании выделенных заказов?"),
                               QStringLiteral("Невозможно найти файл заказа № R3!\r\nФайл: %1.").arg(missing)}));
        EXPECT_FALSE(form->Saved());
        // Index 2 is R2/1, the last row added.
        EXPECT_EQ(form->SelIndex(), 2) << "the row added last is selected";

        // The registry's orders are taken once: the properties opened again add nothing.
        item(form, "PropertyItem")->trigger();
        // Lets any queued work run; taken staying at 1 shows the registry is asked only once per
        // selection.
        QCoreApplication::processEvents();
        EXPECT_EQ(registry->taken, 1);
        EXPECT_EQ(form->selection().Count(), 3);
        // The selection is unsaved, so closing asks to save; No closes it without a file dialog,
        // and the next round starts with no child windows.
        DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::No);
        mainForm->CloseAll();
    }
}

TEST_F(SelectionFormTest, OrderFilesOutsideTheOrdersFolderAreRefused)
{
    // writeOrder's explicit file name puts this order under the demo root but outside the orders
    // folder.
    const QString outside = writeOrder(QStringLiteral("X"), {{"1", "Окно"}},
                                       QDir(demo.root()).filePath(QStringLiteral("elsewhere/X.zfo370")));
    const QString refusal = QStringLiteral("находится вне папки заказов");
    TOrderSelectionForm *form = newSelection(QStringLiteral("В-2"));
    // Kept so the test can show later that the refused add left no undo step.
    const int changes = form->document().undoStack()->count();

    // A registry row whose stored name leads out of the folder.
    auto *registry = new FakeRegistryWindow;
    // Through its "..", this stored name resolves to a file outside the orders folder.
    registry->selectedRows = {{"X", "%../elsewhere/X.zfo370"}};
    // A form built straight on the registry, outside the main window, so AddRegistryOrders runs
    // without NewSelection's question and properties.
    TOrderSelectionForm fromRegistry(mainForm.get(), registry);
    TakeBoxTexts();
    fromRegistry.AddRegistryOrders();
    QStringList boxes = TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(refusal)) << boxes.first().toStdString();
    EXPECT_EQ(fromRegistry.selection().Count(), 0);
    // The test deletes the registry itself because it was never handed to the main window.
    delete registry;

    // An order file chosen elsewhere could never be found again from the selection.
    addOrders(form, {outside});
    boxes = TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(refusal)) << boxes.first().toStdString();
    EXPECT_EQ(form->selection().Count(), 0);
    // The refusal adds no undo step, so the selection is not marked changed.
    EXPECT_EQ(form->document().undoStack()->count(), changes);
    // The open dialog starts in the orders folder and accepts several files, which is why
    // addOrders joins its files with newlines.
    const FileDialogRequest &request = fileDialogs.last();
    EXPECT_EQ(request.title, QStringLiteral("Открыть заказ..."));
    EXPECT_EQ(request.folder, OrdersDir());
    EXPECT_EQ(request.mode, FileDialogRequest::Mode::OpenFiles);
}

TEST_F(SelectionFormTest, SavingWithoutANumberIsRefusedAndOpensTheProperties)
{
    // With no number given, the properties are cancelled and SelectionNo stays empty.
    TOrderSelectionForm *form = newSelection();
    ASSERT_TRUE(form);
    EXPECT_EQ(selectionPropertiesShown, 1) << "a new selection opens its properties at once";
    addOrders(form, {writeOrder(QStringLiteral("N"), {{"1", "Окно"}})});
    const QString target = QDir(SelectionDir()).filePath(QStringLiteral("refused.zfs370"));
    // The save dialog is still shown and answered, as its title check below confirms; the refusal
    // comes after it.
    fileAnswers.push_back(target);
    TakeBoxTexts();
    EXPECT_FALSE(mainForm->Save(form));
    EXPECT_EQ(fileDialogs.last().title, QStringLiteral("Сохранить выборку..."));
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Не указан номер заказа!")});
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(form->IsNew());
    EXPECT_FALSE(form->Saved());
    // The properties open again only once posted events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(selectionPropertiesShown, 2) << "the properties open after the refusal";
}

TEST_F(SelectionFormTest, ANewNumberOffersToRenameTheFile)
{
    // Each case answers the rename question and then the save dialog, and states which file the
    // form ends up with.
    const struct
    {
        const char *name;
        bool renameAnswer;
        QString dialogAnswer; // empty: the save dialog is cancelled
        bool saved;
        QString fileAfter; // below the selection folder
        QStringList boxesAfterQuestion;
    } cases[] = {
        {"Cancel keeps the old name", false, {}, true, "old.zfs370", {}},
        {"OK moves the file", true, "new.zfs370", true, "new.zfs370", {}},
        {"the save dialog cancelled saves nothing", true, {}, false, "old.zfs370", {}},
        {"a move that fails keeps the old name",
         true,
         "file/new.zfs370",
         true,
         "old.zfs370",
         {QStringLiteral("Ошибка переноса файла!")}},
    };
    // A file where the failing move wants its folder.
    QFile blocker(QDir(SelectionDir()).filePath(QStringLiteral("file")));
    // A plain file named "file" stands where file/new.zfs370 needs a folder, so the move to that
    // name fails.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The old file is removed so that each case starts with a fresh first save under the same
        // name.
        const QString old = QDir(SelectionDir()).filePath(QStringLiteral("old.zfs370"));
        QFile::remove(old);
        TOrderSelectionForm *form = savedSelection(QStringLiteral("10"), old);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->FileName(), old);
        // Used later to count the save dialogs that opened during this case's save.
        const int dialogs = int(fileDialogs.size());
        onSelectionProperties = [](TzxfOrderSelection &selection) {
            selection.SelectionNo = QStringLiteral("11/а");
            return true;
        };
        item(form, "PropertyItem")->trigger();
        // The changed number marks the form unsaved, so the next Save goes through the rename
        // question.
        ASSERT_FALSE(form->Saved());

        DialogMessageSink::setNextAnswer(c.renameAnswer ? DialogMessageSink::Answer::Ok
                                                        : DialogMessageSink::Answer::Cancel);
        const QString answer = c.dialogAnswer.isEmpty() ? QString() : QDir(SelectionDir()).filePath(c.dialogAnswer);
        // Only an accepted rename opens a save dialog, so only then is an answer queued.
        if (c.renameAnswer)
            fileAnswers.push_back(answer);
        TakeBoxTexts();
        EXPECT_EQ(mainForm->Save(form), c.saved);
        // The question always comes first; a failed move adds its error after it.
        EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Изменился номер выборки. Переименовать файл согласно "
                                                             "нового номера?")}
                                      + c.boxesAfterQuestion);
        EXPECT_EQ(int(fileDialogs.size()), dialogs + (c.renameAnswer ? 1 : 0));
        if (c.renameAnswer) {
            // The suggested name is the new number with "/" turned into "_": "11/а" gives "11_а".
            EXPECT_EQ(fileDialogs.last().fileName, QStringLiteral("11_а"));
            EXPECT_EQ(fileDialogs.last().folder, SelectionDir());
        }
        const QString after = QDir(SelectionDir()).filePath(c.fileAfter);
        EXPECT_EQ(form->FileName(), after);
        EXPECT_EQ(form->Saved(), c.saved);
        TzxfOrderSelection written;
        bool converted = false;
        // The file the form ends up with holds what was written. When nothing was saved, this is
        // the old file with the old number "10".
        ASSERT_TRUE(written.LoadFromFile(after, converted));
        // Clears messages so the repeated save's check starts from none.
        TakeBoxTexts();
        EXPECT_EQ(written.SelectionNo, c.saved ? QStringLiteral("11/а") : QStringLiteral("10"));
        if (c.saved) {
            // The number is the file's own now: the next save asks nothing.
            EXPECT_TRUE(mainForm->Save(form));
            EXPECT_EQ(TakeBoxTexts(), QStringList());
        }
        // Removed so that the next case's save dialog answer does not land on an existing file.
        QFile::remove(QDir(SelectionDir()).filePath(QStringLiteral("new.zfs370")));
        // An unsaved form asks on close; No closes it without saving.
        if (!form->Saved())
            DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::No);
        mainForm->CloseAll();
    }
}

TEST_F(SelectionFormTest, AFailedWriteLeavesTheSelectionUnsaved)
{
    TOrderSelectionForm *form = newSelection(QStringLiteral("W"));
    addOrders(form, {writeOrder(QStringLiteral("W"), {{"1", "Окно"}})});
    // The chosen name is a folder: the write fails and says why.
    const QString folder = QDir(SelectionDir()).filePath(QStringLiteral("folder.zfs370"));
    // A folder is made under the name the save dialog will return, so writing to that name cannot
    // succeed.
    ASSERT_TRUE(QDir().mkpath(folder));
    fileAnswers.push_back(folder);
    TakeBoxTexts();
    EXPECT_FALSE(mainForm->Save(form));
    const QStringList boxes = TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("Ошибка сохранения выборки!"))) << boxes.first().toStdString();
    EXPECT_FALSE(form->Saved());
    EXPECT_TRUE(form->IsNew());
    // Save stays enabled because the selection is still unsaved.
    EXPECT_TRUE(mainForm->frameActions().SaveItem->isEnabled());
}

TEST_F(SelectionFormTest, ASavedSelectionOpensAgainWithItsRowsAndTheOpenFilterOfSelections)
{
    const QString file = QDir(SelectionDir()).filePath(QStringLiteral("week.zfs370"));
    TOrderSelectionForm *form = savedSelection(QStringLiteral("Неделя 7"), file);
    ASSERT_TRUE(form->Saved());
    // The selection is saved, so closing asks nothing.
    mainForm->CloseAll();
    TakeBoxTexts();
    TOrderSelectionForm *opened = openSelection(file);
    // If opening fails, the messages shown are printed with the failure.
    ASSERT_TRUE(opened) << TakeBoxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fileDialogs.last().filterIndex, TMainForm::SelectionFilter);
    EXPECT_EQ(fileDialogs.last().folder, SelectionDir());
    EXPECT_EQ(opened->FileName(), file);
    EXPECT_EQ(opened->windowTitle(), file);
    EXPECT_FALSE(opened->IsNew());
    EXPECT_TRUE(opened->Saved());
    EXPECT_EQ(keys(opened->selection()), QStringList{QStringLiteral("S-Неделя 7/1")});
    EXPECT_EQ(opened->SelIndex(), 0);
    // The column shows the default PositionSpec width of 1200.
    EXPECT_EQ(cell(opened, 0, SelectionItemsModel::WidthColumn), QStringLiteral("1200"));
    // The main window's first status panel stays empty; the number is in the form's own label.
    EXPECT_EQ(mainForm->statusPanel(0), QString()) << "the window's own status bar shows the number";
    EXPECT_EQ(opened->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral("Неделя 7"));
    // Save is disabled for a saved selection, while Save As stays enabled.
    EXPECT_FALSE(mainForm->frameActions().SaveItem->isEnabled());
    EXPECT_TRUE(mainForm->frameActions().SaveAsItem->isEnabled());
    EXPECT_FALSE(mainForm->frameActions().EditPosBut->isEnabled());
    EXPECT_TRUE(mainForm->frameActions().DeletePosBut->isEnabled());
}

TEST_F(SelectionFormTest, ClosingAnUnsavedSelectionAsks)
{
    TOrderSelectionForm *form = newSelection(QStringLiteral("C-1"));
    ASSERT_FALSE(form->Saved());
    QPointer<TOrderSelectionForm> alive(form);
    // Yes leads to the save dialog; cancelling that dialog leaves the window open, with
    // refusedClose set.
    fileAnswers.push_back(QString()); // the save dialog is cancelled
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Yes);
    TakeBoxTexts();
    mainForm->CloseActive();
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Сохранить выборку?")});
    EXPECT_EQ(fileDialogs.last().title, QStringLiteral("Сохранить выборку..."));
    // The save dialog suggests the selection number as the file name.
    EXPECT_EQ(fileDialogs.last().fileName, QStringLiteral("C-1"));
    ASSERT_TRUE(alive);
    EXPECT_TRUE(form->refusedClose());

    // Set here to check that closing the window clears it.
    mainForm->setStatusPanel(2, QStringLiteral("x"));
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::No);
    mainForm->CloseActive();
    // The closed window is deleted later, so the deferred deletes are sent for the QPointer to
    // become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive) << "No closes without saving";
    EXPECT_EQ(mainForm->statusPanel(2), QString());
}

TEST_F(SelectionFormTest, TheActiveSelectionPublishesItsCurrencyAndVatAndPrintsWhenSomethingIsChecked)
{
    TOrderSelectionForm *euros = newSelection(QStringLiteral("EUR"));
    // These values are set on the selection directly; they are published only when its window
    // becomes active.
    euros->selection().CurrencyID = 2;
    euros->selection().NDSTax = 7;
    euros->selection().Currencies = {{1, 1}, {2, 90}};
    // The second new selection is the active window, so the currency published is the one from
    // setup.
    TOrderSelectionForm *firm = newSelection(QStringLiteral("RUB"));
    ASSERT_TRUE(euros && firm);
    EXPECT_EQ(PriceContext::current().currency(), zxf::Setup().CurCurrency);
    EXPECT_FLOAT_EQ(firm->selection().NDSTax, zxf::Setup().NDSTax) << "a new selection takes the firm's VAT";
    EXPECT_FALSE(firm->selection().Currencies.empty());

    // Activating the EUR window's subwindow publishes its currency, its rates and its VAT.
    mainForm->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(euros->parentWidget()));
    const PriceContext published = PriceContext::current();
    EXPECT_EQ(published.currency(), 2);
    ASSERT_TRUE(published.rates());
    EXPECT_EQ(published.rates()->entries(), (QList<CurrencyRates::Entry>{{1, 1}, {2, 90}}));
    EXPECT_FLOAT_EQ(zxf::Setup().ActiveNDSTax, 7);
    // A new selection has no file, so its title is the default name "NewSel.zfs370".
    EXPECT_EQ(euros->windowTitle(), QStringLiteral("NewSel.zfs370"));

    EXPECT_FALSE(mainForm->frameActions().PrintBut->isEnabled()) << "nothing to print";
    // Adding one included position gives the selection something to print and enables Print.
    addOrders(euros, {writeOrder(QStringLiteral("P"), {{"1", "Окно"}})});
    ASSERT_TRUE(mainForm->frameActions().PrintBut->isEnabled());
    // Print goes to the fixture's reports hook, which only counts calls.
    mainForm->frameActions().PrintBut->trigger();
    EXPECT_EQ(reportsShown, 1);
}

} // namespace

} // namespace zxf::test
