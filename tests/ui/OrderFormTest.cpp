// The order window in the main window: saving with its refusals, renumbering and registration,
// the check boxes, sorting, the recalculation with its failure, closing with the save question,
// and files the window must never overwrite.

#include "OrderFormFixture.h"

#include "catalog/DM.h"
#include "catalog/PriceContext.h"
#include "core/SpecStream.h"
#include "orders/LastOrderNumber.h"
#include "orders/OrderRegistry.h"
#include "ui/orders/OrderPositionsModel.h"

#include <QHeaderView>

namespace zxf::test {

namespace {

class OrderFormTest : public OrderFormFixture
{
protected:
    OrderRegistry registry() const
    {
        return OrderRegistry(DM()->T_OrderList->database(), OrderRegistry::Folders::FromConfig());
    }
    QStringList registeredNumbers() const
    {
        QStringList numbers;
        for (const auto &row : registry().Rows())
            numbers << row.No;
        return numbers;
    }
    // A new order window whose properties set the number.
    TOrderForm *newNumberedOrder(const QString &number)
    {
        onProperties = [number](TzxfOrder &order, bool &) {
            order.OrderNo = number;
            return true;
        };
        TOrderForm *form = newOrder();
        onProperties = [](TzxfOrder &, bool &) { return false; };
        return form;
    }
};

TEST_F(OrderFormTest, NewWindowTakesTheFirmDefaultsAndTheProfileSystemsBaseColour)
{
    // A new window takes the profile and fitting systems from these firm defaults, so the checks
    // below expect both profile colours from DR68 and the fitting colour from 1201, and the VAT
    // from NDSTax.
    zxf::Setup().DefProfSys = QStringLiteral("DR68"); // base colour PN
    zxf::Setup().DefFurnSys = QStringLiteral("1201"); // base colour SI
    zxf::Setup().NDSTax = 12;
    TOrderForm *form = newOrder();
    ASSERT_TRUE(form);
    EXPECT_EQ(propertiesShown, 1) << "a new order opens its properties at once";
    const TzxfOrder &order = form->order();
    EXPECT_EQ(order.InnerProfColor, QStringLiteral("PN"));
    EXPECT_EQ(order.OuterProfColor, QStringLiteral("PN"));
    EXPECT_EQ(order.FurnColor, QStringLiteral("SI"));
    EXPECT_FLOAT_EQ(order.NDSTax, 12);
    EXPECT_FALSE(order.Currencies.empty());
    EXPECT_TRUE(form->IsNew());
    EXPECT_TRUE(form->Saved());
    // A new window is bound to a fixed placeholder name rather than a file in the orders folder,
    // and it counts as saved until something changes it.
    EXPECT_EQ(form->FileName(), QStringLiteral("NewOrder.zfo370"));
}

TEST_F(OrderFormTest, SavingIsRefusedWithoutANumberOrWithARegisteredOneAndOpensTheProperties)
{
    // Order 77 is registered with a real file first, so that the second case below meets an
    // existing registry row.
    const auto registered = BuildDemoOrder(catalog());
    registered->OrderNo = QStringLiteral("77");
    ASSERT_TRUE(registry().RegisterOrder(*registered, writeDemoOrder(QStringLiteral("77")), QString(), true));
    // Drains any boxes left by the registration, so that each case compares only the boxes its own
    // save shows.
    TakeBoxTexts();
    const struct
    {
        QString number;
        QString box;
    } cases[] = {
        {QString(), QStringLiteral("Не указан номер заказа!")},
        {QStringLiteral("77"),
         QStringLiteral("Заказ с номером 77 был зарегистрирован %1!\r\nУкажите другой номер заказа.")
             .arg(registry().Rows().first().RegDate.toDateString())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        TOrderForm *form = newNumberedOrder(c.number);
        // A file answer is queued in case the save dialog opens; the exists check below shows that
        // a refused save writes nothing to it.
        const QString target = QDir(OrdersDir()).filePath(QStringLiteral("refused.zfo370"));
        fileAnswers.push_back(target);
        // newNumberedOrder has already opened the properties once, so the count is reset to see
        // only the reopening after the refusal.
        propertiesShown = 0;
        EXPECT_FALSE(mainForm->Save(form));
        EXPECT_EQ(TakeBoxTexts(), QStringList{c.box});
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(form->IsNew());
        // The properties are counted only after events are processed, because the test expects
        // them to open from the event loop after the refusal.
        QCoreApplication::processEvents();
        EXPECT_EQ(propertiesShown, 1) << "the properties open after the refusal";
    }

    // The refused order saves once its number is free.
    TOrderForm *form = activeOrderForm();
    // The number is set directly on the order, bypassing the properties. 78 is neither empty nor
    // registered, so this window now saves and stops being new.
    form->order().OrderNo = QStringLiteral("78");
    fileAnswers.push_back(QDir(OrdersDir()).filePath(QStringLiteral("78.zfo370")));
    EXPECT_TRUE(mainForm->Save(form));
    EXPECT_FALSE(form->IsNew());
}

TEST_F(OrderFormTest, RenumberedOrderIsWrittenThenMovedToItsNewNameAndTheLastNumberFollows)
{
    // The dialog's answer points outside the orders folder, yet the check below expects the first
    // file in the orders folder under the order's number.
    const QString elsewhere = QDir(demo.root()).filePath(QStringLiteral("elsewhere/15.zfo370"));
    TOrderForm *form = newNumberedOrder(QStringLiteral("15"));
    fileAnswers.push_back(elsewhere);
    ASSERT_TRUE(mainForm->Save(form));
    const QString first = QDir(OrdersDir()).filePath(QStringLiteral("15.zfo370"));
    EXPECT_EQ(form->FileName(), first) << "a new file goes into the orders folder";
    // LastOrderNumber follows the number of the latest saved order in the orders folder.
    EXPECT_EQ(LastOrderNumber::Read(OrdersDir()), QStringLiteral("15"));
    EXPECT_EQ(registeredNumbers(), QStringList{QStringLiteral("15")}) << "AutoReg registers each save";

    // Renumbering goes through the properties action, as a user would do it, so the window itself
    // sees the change of number.
    onProperties = [](TzxfOrder &order, bool &) {
        order.OrderNo = QStringLiteral("16");
        return true;
    };
    item(form, "PropertiesItem")->trigger();
    // The changed number alone marks the window as unsaved.
    EXPECT_FALSE(form->Saved());
    const QString renamed = QDir(demo.root()).filePath(QStringLiteral("16.zfo370"));
    fileAnswers.push_back(renamed);
    TakeBoxTexts();
    ASSERT_TRUE(mainForm->Save(form)); // OK to the rename question is the default answer
    EXPECT_EQ(TakeBoxTexts(),
              QStringList{QStringLiteral("Изменился номер заказа. Переименовать файл согласно нового номера?")});
    // Two dialogs are expected: the first save, and the one the rename opens. The rename dialog
    // proposes the bare new number in the orders folder, although its answer points elsewhere.
    ASSERT_EQ(fileDialogs.size(), 2);
    EXPECT_EQ(fileDialogs.last().fileName, QStringLiteral("16"));
    EXPECT_EQ(fileDialogs.last().folder, OrdersDir());
    const QString moved = QDir(OrdersDir()).filePath(QStringLiteral("16.zfo370"));
    EXPECT_EQ(form->FileName(), moved);
    // The old file is gone, so the rename moves the written file rather than copying it.
    EXPECT_FALSE(QFile::exists(first));
    TzxfOrder written;
    bool converted = false;
    // Reading the moved file back shows that the new number was written into it, not only into the
    // file name.
    ASSERT_TRUE(written.LoadFromFile(moved, converted));
    EXPECT_EQ(written.OrderNo, QStringLiteral("16"));
    EXPECT_EQ(LastOrderNumber::Read(OrdersDir()), QStringLiteral("16"));
    EXPECT_EQ(registeredNumbers(), QStringList{QStringLiteral("16")}) << "the row of 15 became 16";
    EXPECT_TRUE(form->Saved());
}

TEST_F(OrderFormTest, AutoRegRegistersEverySaveWithoutAQuestion)
{
    // Each pass uses its own number, so the unregistered pass cannot meet the row the registering
    // pass created.
    for (bool autoReg : {true, false}) {
        SCOPED_TRACE(autoReg);
        zxf::Setup().AutoReg = autoReg;
        const QString number = autoReg ? QStringLiteral("A-1") : QStringLiteral("A-2");
        TOrderForm *form = newNumberedOrder(number);
        fileAnswers.push_back(QDir(OrdersDir()).filePath(number + QStringLiteral(".zfo370")));
        TakeBoxTexts();
        ASSERT_TRUE(mainForm->Save(form));
        // The texts are joined into one string so that a failure prints every box. An empty string
        // means no box at all, in either pass.
        EXPECT_EQ(TakeBoxTexts().join(QLatin1Char('|')).toStdString(), "");
        // A registry row exists only in the pass where AutoReg is on.
        EXPECT_EQ(registry().FindRegistered(number), autoReg);
    }
}

TEST_F(OrderFormTest, SpaceTogglesTheCheckBoxAndMarksTheOrderUnsavedUntilUndone)
{
    // A freshly opened file starts out saved, so any later unsaved state comes from the key
    // presses below.
    TOrderForm *form = openOrder(writePlainOrder(QStringLiteral("S"), {QStringLiteral("1"), QStringLiteral("2")}));
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->Saved());
    // Row 1 is selected, so the space acts on the second position only.
    clickRow(form, 1);
    press(form, Qt::Key_Space);
    EXPECT_FALSE(form->order().Positions(1)->Included);
    EXPECT_TRUE(form->order().Positions(0)->Included);
    EXPECT_FALSE(form->Saved());
    // The Save action follows the unsaved state of the active window.
    EXPECT_TRUE(mainForm->frameActions().SaveItem->isEnabled());
    // Ctrl+Z reverts the toggle, and because the undo reaches the state the file was read in, the
    // window counts as saved again.
    press(form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(form->order().Positions(1)->Included);
    EXPECT_TRUE(form->Saved()) << "undone back to the state of the read";
    EXPECT_FALSE(mainForm->frameActions().SaveItem->isEnabled());

    // A click on the "[..]" header sets every box to the opposite of the first row's.
    QHeaderView *header = list(form)->horizontalHeader();
    // The click lands 3 pixels inside the left edge of section 0, at height 5, which the test
    // treats as the "[..]" check-box header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 3, 5));
    EXPECT_FALSE(form->order().Positions(0)->Included);
    EXPECT_FALSE(form->order().Positions(1)->Included);
    // With every position excluded, recalculation is disabled.
    EXPECT_FALSE(item(form, "RecalcItem")->isEnabled()) << "nothing checked, nothing to recalculate";
}

TEST_F(OrderFormTest, HeaderClickSortsByPositionComparingBytes)
{
    TOrderForm *form = openOrder(
        writePlainOrder(QStringLiteral("Sort"), {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("1")}));
    ASSERT_TRUE(form);
    clickRow(form, 0);
    QHeaderView *header = list(form)->horizontalHeader();
    // The click lands in the middle of the header of column 1, the position-number column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, 5));
    // Comparing bytes puts "10" before "2"; a numeric sort would give 1, 2, 10.
    EXPECT_EQ(posNos(form->order()), (QStringList{"1", "10", "2"}));
    EXPECT_EQ(list(form)->model()->index(0, 1).data().toString(), QStringLiteral("1"));
    // The selected row 0 held position 10, which sits at index 1 after the sort, so the selection
    // moved with the position.
    EXPECT_EQ(form->SelIndex(), 1) << "the selected position stays selected";
    EXPECT_FALSE(form->Saved());
    press(form, Qt::Key_Z, Qt::ControlModifier);
    // A single undo restores the order the file was read in.
    EXPECT_EQ(posNos(form->order()), (QStringList{"10", "2", "1"}));
}

TEST_F(OrderFormTest, FailingRecalculationRestoresThatPositionNamesItAndStops)
{
    // Costs are zeroed in the file, so a recalculated position shows a price again; the third
    // position carries an article the catalog does not have.
    const QString file = writeDemoOrder(QStringLiteral("R"), [](TzxfOrder &order) {
        // Every cost is zeroed, so any position that the recalculation reaches shows a price above
        // zero again.
        for (int i = 0; i < order.Count(); ++i)
            order.Positions(i)->Cost = Money();
        order.Positions(2)->Sash1->Composition->Items.front().Article = QStringLiteral("НЕТ-ТАКОГО");
    });
    TOrderForm *form = openOrder(file);
    ASSERT_TRUE(form);
    // The third position's state is serialised through Backup before the recalculation, to compare
    // it byte for byte afterwards.
    const QByteArray third = [&] {
        SpecStream stream;
        form->order().Positions(2)->Backup(stream);
        return stream.data();
    }();
    TakeBoxTexts();
    // Ctrl+R first asks for confirmation and then runs the recalculation; the second box is the
    // failure.
    press(form, Qt::Key_R, Qt::ControlModifier);
    const QStringList boxes = TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0), QStringLiteral("Пересчитать выделенные изделия с текущими установками?"));
    // The failure text ends with the position's number, index 2 written as 003.
    EXPECT_TRUE(boxes.at(1).endsWith(QStringLiteral("\r\n[Позиция: 003]"))) << boxes.at(1).toStdString();
    const TzxfOrder &order = form->order();
    // Positions 0 and 1, before the failing one, are repriced.
    EXPECT_GT(order.Positions(0)->Cost, Money());
    EXPECT_GT(order.Positions(1)->Cost, Money());
    SpecStream restored;
    order.Positions(2)->Backup(restored);
    EXPECT_EQ(restored.data(), third) << "the failed position is as it was";
    // Positions 3 and 4, after the failing one, keep their zero cost, so the recalculation stops
    // at the first failure.
    EXPECT_EQ(order.Positions(3)->Cost, Money());
    EXPECT_EQ(order.Positions(4)->Cost, Money());
    EXPECT_FALSE(form->Saved());

    // One undo reverts the whole recalculation, including the positions that succeeded, back to
    // the state of the read.
    item(form, "UndoItem")->trigger();
    EXPECT_EQ(order.Positions(0)->Cost, Money());
    EXPECT_TRUE(form->Saved());
}

TEST_F(OrderFormTest, ClosingAnUnsavedNewOrderAsksAndYesOpensSaveAsWhoseCancelKeepsTheWindow)
{
    // The properties set the number, so the new window starts out unsaved.
    TOrderForm *form = newNumberedOrder(QStringLiteral("C-1"));
    ASSERT_FALSE(form->Saved());
    // The QPointer becomes null once the window is deleted, so the test can tell whether the
    // window survived without touching a dangling pointer.
    QPointer<TOrderForm> alive(form);
    fileAnswers.push_back(QString()); // the save dialog is cancelled
    // Yes to the save question leads to the Save As dialog, because a new order has no file yet.
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Yes);
    TakeBoxTexts();
    mainForm->CloseActive();
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Сохранить заказ?")});
    ASSERT_FALSE(fileDialogs.isEmpty());
    EXPECT_EQ(fileDialogs.last().title, QStringLiteral("Сохранить заказ..."));
    // The dialog proposes the order's number as the file name.
    EXPECT_EQ(fileDialogs.last().fileName, QStringLiteral("C-1"));
    ASSERT_TRUE(alive);
    EXPECT_TRUE(form->refusedClose());

    // Cancel to the save question keeps the window open.
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Cancel);
    mainForm->CloseActive();
    QCoreApplication::processEvents();
    ASSERT_TRUE(alive);

    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::No);
    mainForm->CloseActive();
    QCoreApplication::processEvents();
    // The window is deleted later, so the deferred deletions are delivered before the QPointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive) << "No closes without saving";
}

TEST_F(OrderFormTest, TheActiveWindowPublishesItsCurrencyRatesAndVat)
{
    TOrderForm *euros = openOrder(writeDemoOrder(QStringLiteral("EUR"), [](TzxfOrder &order) {
        order.CurrencyID = 2;
        order.NDSTax = 7;
        // This order carries its own rates, currency 2 and VAT 7, unlike the one opened next.
        order.Currencies = {{1, 1}, {2, 90}};
    }));
    TOrderForm *roubles = openOrder(writeDemoOrder(QStringLiteral("RUB")));
    ASSERT_TRUE(euros && roubles);
    // The window opened last is active, so its currency and VAT are the ones published.
    EXPECT_EQ(PriceContext::current().currency(), 1);
    EXPECT_FLOAT_EQ(zxf::Setup().ActiveNDSTax, 20);

    // Activating the euro window's sub-window is enough to publish that order's currency, rates
    // and VAT.
    mainForm->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(euros->parentWidget()));
    const PriceContext published = PriceContext::current();
    EXPECT_EQ(published.currency(), 2);
    ASSERT_TRUE(published.rates());
    EXPECT_EQ(published.rates()->entries(), (QList<CurrencyRates::Entry>{{1, 1}, {2, 90}}));
    EXPECT_FLOAT_EQ(zxf::Setup().ActiveNDSTax, 7);
    EXPECT_NE(zxf::Setup().NDSTax, 7) << "the firm's own default stays";
    // The first row's cell in column 6 is shown in the active order's currency.
    EXPECT_TRUE(list(euros)->model()->index(0, 6).data().toString().endsWith(QStringLiteral("EUR")));
    EXPECT_EQ(euros->windowTitle(), euros->FileName());
}

TEST_F(OrderFormTest, AWindowOpensAtTheTopLeftAsLargeAsTheAreaSoItsMoneyShows)
{
    // With this window-state setting at 0, the window is expected to open unmaximized.
    zxf::Setup().TechnologOrderWinState = 0;
    mainForm->resize(1200, 760);
    TOrderForm *form = openOrder(writeDemoOrder(QStringLiteral("D-1")));
    ASSERT_TRUE(form);
    const auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    ASSERT_TRUE(frame && !frame->isMaximized());
    // The frame fills the whole visible area of the MDI view, starting at its top-left corner.
    EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), mainForm->mdiArea()->viewport()->size()));
    const QTableView *view = list(form);
    const int cost = OrderPositionsModel::CostColumn;
    // The right edge of the cost column lies inside the table's viewport.
    EXPECT_LE(view->columnViewportPosition(cost) + view->columnWidth(cost), view->viewport()->width())
        << "the cost column shows without scrolling";
}

TEST_F(OrderFormTest, TheProposedFileNameReplacesEveryCharacterAFileNameCannotHold)
{
    // Each punctuation character that the test lists is replaced by an underscore in the proposal,
    // while the space and the dot are kept.
    TOrderForm *form = newNumberedOrder(QStringLiteral("a\\b/c:d*e?f,g;h\"i`j!k(l)m{n}o[p]q<r>s|t%u'v 12.3"));
    EXPECT_EQ(form->DefaultFileName(), QStringLiteral("a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q_r_s_t_u_v 12.3"));
}

TEST_F(OrderFormTest, AFileThatCouldNotBeReadIsNeverOpenedNorOverwritten)
{
    const QString current = writePlainOrder(QStringLiteral("N"), {QStringLiteral("1")});
    // The "newer" file differs only by a later date put in place of the one in the file.
    QByteArray newer = fileBytes(current);
    newer.replace(QByteArray("26.12.2019"), QByteArray("01.01.2030"));
    QByteArray damaged = fileBytes(current);
    // The "damaged" file loses its last 40 bytes.
    damaged.chop(40);
    for (const auto &[name, bytes] : {std::pair{"newer.zfo370", newer}, std::pair{"damaged.zfo370", damaged}}) {
        SCOPED_TRACE(name);
        const QString file = QDir(OrdersDir()).filePath(QLatin1String(name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        TakeBoxTexts();
        // Neither file opens a window, and each shows exactly one box.
        EXPECT_EQ(openOrder(file), nullptr);
        EXPECT_EQ(TakeBoxTexts().size(), 1) << "the reason is shown";
        EXPECT_TRUE(mainForm->childWindows().isEmpty());

        // A window kept after such a read stays a new order bound to no file.
        TOrderForm kept(mainForm.get());
        // The failed load leaves the window new, with a file name different from the file it tried
        // to read.
        EXPECT_FALSE(kept.LoadOrder(file));
        TakeBoxTexts();
        EXPECT_TRUE(kept.IsNew());
        EXPECT_NE(kept.FileName(), file);
        kept.order().OrderNo = QStringLiteral("N2");
        // An empty name asks to save to the window's own file, which a new order lacks.
        EXPECT_FALSE(kept.SaveOrder(QString())) << "a new order has no file of its own to save";
        // The bytes on disk are exactly those the test wrote.
        EXPECT_EQ(fileBytes(file), bytes);
    }
}

} // namespace

} // namespace zxf::test
