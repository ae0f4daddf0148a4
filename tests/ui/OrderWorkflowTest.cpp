// A clerk's day with one order, from the keyboard alone, through the real main window, order
// window and dialogs on the demo installation: a new order with three positions priced as the
// demo catalog describes them, saved, closed and opened again, a position edited with undo and
// redo, the euro rate of the order changed and the order recalculated, registered, and closed
// with the save question. Keys go where the platform sends them: to the open menu, else to the
// control with the focus; only the file dialogs and the message boxes are answered by the test.

#include "GuiTestSupport.h"

#include "catalog/DM.h"
#include "config/InstallConfig.h"
#include "engine/Construction.h"
#include "orders/Order.h"
#include "orders/OrderRegistry.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/FileDialogs.h"
#include "ui/orders/ChoiceCombo.h"
#include "ui/orders/OrderForm.h"
#include "ui/orders/OrderPositionsModel.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace zxf::test {

namespace {

// ---- the keyboard ----------------------------------------------------------------------------

// Where a key lands: in an open menu, else in the control with the focus, else in the active
// window itself.
QWidget *KeyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget *focused = QApplication::focusWidget())
        return focused;
    return QApplication::activeWindow();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = KeyTarget();
    ASSERT_TRUE(target) << "no window takes the keys";
    if (key > 0xff && key < Qt::Key_Escape) // a Cyrillic letter, which QTest gives no text
        QTest::sendKeyEvent(QTest::Click, target, key, QString(QChar(key)).toLower(), modifiers);
    else
        QTest::keyClick(target, key, modifiers);
}

// Types text key by key, Cyrillic too (QTest::keyClicks knows Latin-1 only).
void Type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = KeyTarget();
        ASSERT_TRUE(target) << "no window takes the keys";
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// Tab until the named control has the focus, as a clerk moves through a dialog.
void TabTo(const char *name)
{
    const QString wanted = QLatin1String(name);
    for (int presses = 0; presses < 60 && FocusedName() != wanted; ++presses)
        Press(Qt::Key_Tab);
    ASSERT_EQ(FocusedName(), wanted) << "Tab never reaches " << name;
}

// The controls the next Tab presses go to.
QStringList TabThrough(int presses)
{
    QStringList names;
    for (int i = 0; i < presses; ++i) {
        Press(Qt::Key_Tab);
        names << FocusedName();
    }
    return names;
}

// Tab to a field and type its value over the one it shows.
void FillIn(const char *name, const QString &text)
{
    TabTo(name);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(text);
}

// Tab to a drop-down list and step through it with the arrow keys until it shows the entry.
void ChooseInList(const char *name, const std::function<bool(const QComboBox &)> &shows)
{
    TabTo(name);
    const auto *list = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_TRUE(list) << name << " is no list";
    Press(Qt::Key_Home);
    for (int i = 0; i < list->count() && !shows(*list); ++i)
        Press(Qt::Key_Down);
    ASSERT_TRUE(shows(*list)) << name << " does not offer the entry";
}

void ChooseSet(const char *list, const QString &key)
{
    ChooseInList(list, [&key](const QComboBox &combo) { return static_cast<const TChoiceCombo &>(combo).key() == key; });
}

void ChooseValue(const char *list, const QString &text)
{
    ChooseInList(list, [&text](const QComboBox &combo) { return combo.currentText() == text; });
}

QString ShownPage(const QDialog *dialog) { return FindControl<QTabWidget>(const_cast<QDialog *>(dialog), "PC")->currentWidget()->objectName(); }

// ---- dialogs -----------------------------------------------------------------------------------

// What the clerk does in one dialog: the dialog's class and the keys.
struct DialogTurn
{
    const char *dialog;
    std::function<void(QDialog *)> keys;
};

// Answers the dialogs that open one after the other from now on, each once it is active.
void AnswerInTurn(std::deque<DialogTurn> turns, const std::shared_ptr<int> &answered)
{
    if (turns.empty())
        return;
    WhenModalIsActive([turns = std::move(turns), answered](QDialog *dialog) mutable {
        const DialogTurn turn = turns.front();
        turns.pop_front();
        ASSERT_EQ(dialog->objectName(), QLatin1String(turn.dialog)) << "another dialog opened";
        AnswerInTurn(std::move(turns), answered); // the keys that close this one may open the next
        turn.keys(dialog);
        ++*answered;
    });
}

// A key that opens dialogs and the clerk's answers to them. Returns once they have closed and a
// window takes the keys again.
void PressAndAnswer(Qt::Key key, Qt::KeyboardModifiers modifiers, std::deque<DialogTurn> turns)
{
    const int count = int(turns.size());
    auto answered = std::make_shared<int>(0);
    AnswerInTurn(std::move(turns), answered);
    Press(key, modifiers);
    EXPECT_TRUE(WaitFor([&] { return *answered == count && !QApplication::activeModalWidget(); }))
        << *answered << " of " << count << " dialogs answered";
    EXPECT_TRUE(WaitFor([] { return QApplication::focusWidget() != nullptr; }))
        << "no window takes the keys after the dialogs";
}

// ---- what the clerk enters ---------------------------------------------------------------------

struct SizeEntry
{
    const char *field;
    QString value;
};

struct PositionEntry
{
    QString figure;               // the figure's digit
    std::vector<SizeEntry> sizes; // typed in this order
    QString mainSet;              // of the left or only sash
    QString rightSet;             // of the right sash of a pair
    QStringList row;              // as the order window lists it: number, width, height, count, name, price, cost
};

QString Roubles(const char *amount) { return QString::fromUtf8(amount) + QStringLiteral(" руб."); }

constexpr Qt::Key kLetterZe = Qt::Key(0x0417); // "З" of the menu "&Заказ"

// The demo catalog's walks 1 to 3 (data/demo/catalog/README.md), at its rates.
const PositionEntry kTiltAndTurn{
    QStringLiteral("0"),
    {{"WidthEdit", QStringLiteral("900")}, {"HeightEdit", QStringLiteral("1400")}},
    QStringLiteral("VA-DK-L"),
    {},
    {QStringLiteral("001"), QStringLiteral("900"), QStringLiteral("1400"), QStringLiteral("1"),
     QStringLiteral("Окно: Комплект стандартный"), Roubles("7 721,6600"), Roubles("7 721,6600")}};
// A change of B moves X only: the clerk types Y as well.
const PositionEntry kStulpPair{
    QStringLiteral("2"),
    {{"WidthEdit", QStringLiteral("1400")}, {"HeightEdit", QStringLiteral("1500")}, {"HYEdit", QStringLiteral("700")}},
    QStringLiteral("VA-SHT-AKT-L"),
    QStringLiteral("VA-SHT-PAS-R"),
    {QStringLiteral("002"), QStringLiteral("1400"), QStringLiteral("1500"), QStringLiteral("1"),
     QStringLiteral("Окно: Комплект штульповый"), Roubles("9 658,9600"), Roubles("9 658,9600")}};
const PositionEntry kArch{
    QStringLiteral("7"),
    {{"WidthEdit", QStringLiteral("900")}, {"HeightEdit", QStringLiteral("1400")}, {"RadiusEdit", QStringLiteral("450")}},
    QStringLiteral("VA-ARK-L"),
    {},
    {QStringLiteral("003"), QStringLiteral("900"), QStringLiteral("1400"), QStringLiteral("1"),
     QStringLiteral("Окно: Комплект арка"), Roubles("7 219,3895"), Roubles("7 219,3895")}};

class OrderWorkflowTest : public ::testing::Test
{
protected:
    DemoInstallation demo;
    std::unique_ptr<TMainForm> mainForm;
    std::deque<QString> fileAnswers;
    QList<FileDialogRequest> fileDialogs;

    void SetUp() override
    {
        demo.open();
        LoadDesktopCatalog();
        RegisterOrderWindow();
        SetFileDialogRunner([this](const FileDialogRequest &request) -> std::optional<FileDialogResult> {
            fileDialogs << request;
            if (fileAnswers.empty())
                return std::nullopt;
            const QString answer = fileAnswers.front();
            fileAnswers.pop_front();
            return FileDialogResult{{answer}, TMainForm::OrderFilter};
        });
        mainForm = std::make_unique<TMainForm>();
        mainForm->show();
        mainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm.get()));
        TakeBoxTexts();
    }

    void TearDown() override
    {
        mainForm.reset();
        SetFileDialogRunner({});
        demo.close();
    }

    OrderRegistry registry() const
    {
        return OrderRegistry(DM()->T_OrderList->database(), OrderRegistry::Folders::FromConfig());
    }
    TOrderForm *orderWindow() const { return dynamic_cast<TOrderForm *>(mainForm->activeChild()); }

    // The rows of the order window as it shows them.
    QList<QStringList> shownRows() const
    {
        const QAbstractItemModel *model = orderWindow()->findChild<QTableView *>(QStringLiteral("ListView"))->model();
        QList<QStringList> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = OrderPositionsModel::PosNoColumn; column < OrderPositionsModel::ColumnCount; ++column)
                cells << model->index(row, column).data().toString().replace(QChar::Nbsp, QLatin1Char(' '));
            rows << cells;
        }
        return rows;
    }
    // The price and the cost of each row.
    QList<QStringList> shownMoney() const
    {
        QList<QStringList> money;
        for (const QStringList &row : shownRows())
            money << row.mid(5);
        return money;
    }

    // The price and cost columns are as wide as their widest amount.
    void expectMoneyShownInFull() const
    {
        const auto *view = orderWindow()->findChild<QTableView *>(QStringLiteral("ListView"));
        QCoreApplication::processEvents(); // the columns are fitted once the changes are through
        for (int column : {int(OrderPositionsModel::PriceColumn), int(OrderPositionsModel::CostColumn)})
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QString amount = view->model()->index(row, column).data().toString();
                EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(amount))
                    << amount.toStdString() << " is cut off";
            }
    }

    // ---- what the clerk does ----

    // Ctrl+N: a new order window, whose properties open at once for the header.
    void startNewOrder(const QString &number, const QString &customer, const QString &object)
    {
        PressAndAnswer(Qt::Key_N, Qt::ControlModifier, {{"TOrderPropDlg", [&](QDialog *) {
                                                              EXPECT_EQ(FocusedName(), QStringLiteral("OrderNoEdit"));
                                                              Type(number);
                                                              FillIn("CustomerEdit", customer);
                                                              FillIn("ObjectNameEdit", object);
                                                              Press(Qt::Key_Return);
                                                          }}});
    }

    // Insert: the shape in the position dialog, the sets in the fitting dialog.
    void addPosition(const PositionEntry &entry)
    {
        PressAndAnswer(Qt::Key_Insert, Qt::NoModifier,
                       {{"TSimplePosPropDlg",
                         [&](QDialog *) {
                             EXPECT_EQ(FocusedName(), QStringLiteral("FigScroll"));
                             Type(entry.figure);
                             for (const SizeEntry &size : entry.sizes)
                                 FillIn(size.field, size.value);
                             Press(Qt::Key_Return);
                         }},
                        {"TSetFurnDlg", [&](QDialog *) {
                             EXPECT_EQ(FocusedName(), QStringLiteral("ComplectCombo")) << "opens on the main set";
                             ChooseSet("ComplectCombo", entry.mainSet);
                             if (!entry.rightSet.isEmpty()) {
                                 TabTo("RightFlugelRadio");
                                 Press(Qt::Key_Space);
                                 ChooseSet("ComplectCombo", entry.rightSet);
                             }
                             Press(Qt::Key_Return);
                         }}});
    }

    // Alt and the menu's letter, the arrow keys down to the item, Enter; then the dialogs it opens.
    void chooseMenuItem(Qt::Key menuLetter, const QString &item, std::deque<DialogTurn> turns = {})
    {
        Press(menuLetter, Qt::AltModifier);
        const auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "the menu did not open";
        const auto onItem = [menu, &item] { return menu->activeAction() && menu->activeAction()->text() == item; };
        for (int i = 0; i < menu->actions().size() && !onItem(); ++i)
            Press(Qt::Key_Down);
        ASSERT_TRUE(onItem()) << "the menu has no item " << item.toStdString();
        PressAndAnswer(Qt::Key_Return, Qt::NoModifier, std::move(turns));
    }

    // The order's properties from the menu, page "Валюта": the rate edited in its row.
    void setOrderRate(int row, const QString &rate)
    {
        chooseMenuItem(kLetterZe, QStringLiteral("&Реквизиты..."), {{"TOrderPropDlg", [&](QDialog *dialog) {
                                                                       Press(Qt::Key_Tab, Qt::ControlModifier);
                                                                       Press(Qt::Key_Tab, Qt::ControlModifier);
                                                                       EXPECT_EQ(ShownPage(dialog), QStringLiteral("TS_5"));
                                                                       TabTo("ListView");
                                                                       for (int i = 0; i < row; ++i)
                                                                           Press(Qt::Key_Down);
                                                                       Press(Qt::Key_Return);
                                                                       EXPECT_EQ(FocusedName(), QStringLiteral("RateEdit"));
                                                                       Press(Qt::Key_A, Qt::ControlModifier);
                                                                       Type(rate);
                                                                       Press(Qt::Key_Return); // back in the list
                                                                       TabTo("NDSTaxEdit");
                                                                       Press(Qt::Key_Return);
                                                                   }}});
    }
};

TEST_F(OrderWorkflowTest, AClerksOrderFromTheKeyboard)
{
    startNewOrder(QStringLiteral("ОД-17/24"), QStringLiteral("Иванов И. И."), QStringLiteral("Дача, Тверь"));
    TOrderForm *form = orderWindow();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->order().OrderNo, QStringLiteral("ОД-17/24"));
    EXPECT_EQ(form->order().Customer, QStringLiteral("Иванов И. И."));
    EXPECT_EQ(form->order().ObjectName, QStringLiteral("Дача, Тверь"));
    EXPECT_EQ(FocusedName(), QStringLiteral("ListView")) << "the keys go to the positions";

    for (const PositionEntry *entry : {&kTiltAndTurn, &kStulpPair, &kArch}) {
        addPosition(*entry);
        EXPECT_EQ(FocusedName(), QStringLiteral("ListView"));
    }
    const QList<QStringList> entered{kTiltAndTurn.row, kStulpPair.row, kArch.row};
    EXPECT_EQ(shownRows(), entered);
    expectMoneyShownInFull();

    // Ctrl+S saves a new order as: the dialog proposes the number made a file name.
    const QString file = QDir(OrdersDir()).filePath(QStringLiteral("ОД-17_24.zfo370"));
    fileAnswers.push_back(file);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(fileDialogs.size(), 1);
    EXPECT_EQ(fileDialogs.last().title, QStringLiteral("Сохранить заказ..."));
    EXPECT_EQ(fileDialogs.last().fileName, QStringLiteral("ОД-17_24"));
    EXPECT_TRUE(form->Saved());
    EXPECT_TRUE(QFile::exists(file));

    Press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([this] { return mainForm->childWindows().isEmpty(); })) << "a saved order closes at once";
    EXPECT_EQ(TakeBoxTexts(), QStringList());

    fileAnswers.push_back(file);
    Press(Qt::Key_O, Qt::ControlModifier);
    form = orderWindow();
    ASSERT_TRUE(form);
    EXPECT_EQ(shownRows(), entered);
    EXPECT_EQ(FocusedName(), QStringLiteral("ListView"));

    // Enter on the first window: no micro-ventilation, so its striker (1,40 EUR) goes; the
    // article list shows the new total.
    Press(Qt::Key_Home);
    QString articleTotal;
    PressAndAnswer(Qt::Key_Return, Qt::NoModifier, {{"TSetFurnDlg", [&](QDialog *dialog) {
                                                         TabTo("DI");
                                                         EXPECT_EQ(TabThrough(4), (QStringList{"DI_0_1010", "DI_0_1020",
                                                                                               "DI_1_1050", "OkBut"}))
                                                             << "the options follow their inspector line by line";
                                                         ChooseValue("DI_0_1010", QStringLiteral("Нет"));
                                                         Press(Qt::Key_Tab, Qt::ControlModifier);
                                                         Press(Qt::Key_Tab, Qt::ControlModifier);
                                                         EXPECT_EQ(ShownPage(dialog), QStringLiteral("TS_3"));
                                                         articleTotal = FindControl<QLabel>(dialog, "CostPanel")->text();
                                                         Press(Qt::Key_Return);
                                                     }}});
    EXPECT_EQ(articleTotal, QStringLiteral("7581,6600"));
    const QStringList edited{Roubles("7 581,6600"), Roubles("7 581,6600")};
    EXPECT_EQ(shownMoney().value(0), edited);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownRows(), entered);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(shownMoney().value(0), edited);

    // The euro at 200 roubles in the order's own rates; the recalculation doubles every price
    // (all three windows are priced in euros).
    setOrderRate(1, QStringLiteral("200"));
    EXPECT_EQ(form->order().Currencies.at(1).Rate, 200.0f);
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Ok);
    Press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Пересчитать выделенные изделия с текущими установками?")});
    EXPECT_EQ(shownMoney(), (QList<QStringList>{{Roubles("15 163,3200"), Roubles("15 163,3200")},
                                                {Roubles("19 317,9200"), Roubles("19 317,9200")},
                                                {Roubles("14 438,7790"), Roubles("14 438,7790")}}));
    expectMoneyShownInFull();

    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Ok);
    chooseMenuItem(kLetterZe, QStringLiteral("Зарегистрировать"));
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Зарегистрировать заказ / обновить данные в реестре?")});
    const QList<OrderRegistryRow> rows = registry().Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].No, QStringLiteral("ОД-17/24"));
    EXPECT_EQ(rows[0].Customer, QStringLiteral("Иванов И. И."));
    EXPECT_EQ(rows[0].Object, QStringLiteral("Дача, Тверь"));
    EXPECT_EQ(rows[0].Cost.toString(4), QStringLiteral("58704.0228")) << "48 920,0190 and 20 % VAT";
    EXPECT_EQ(registry().ResolveFile(rows[0]), file);

    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Yes);
    Press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([this] { return mainForm->childWindows().isEmpty(); }));
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Сохранить заказ?")});
    TzxfOrder saved;
    bool converted = false;
    ASSERT_TRUE(saved.LoadFromFile(file, converted));
    EXPECT_EQ(saved.Positions(0)->Cost.toString(4), QStringLiteral("15163.3200"));
    EXPECT_EQ(saved.Currencies.at(1).Rate, 200.0f);
}

} // namespace

} // namespace zxf::test
