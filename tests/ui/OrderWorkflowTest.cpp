// A clerk's day with one order, from the keyboard alone: the real main window, order window and
// dialogs on the demo installation. A new order with three positions priced as the demo catalog
// describes them, saved, closed, opened again, a position edited with undo and redo, the rates
// changed and the order recalculated, registered and closed.

#include "GuiTestSupport.h"

#include "catalog/DM.h"
#include "engine/Construction.h"
#include "config/InstallConfig.h"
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
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTableView>
#include <QTreeWidget>
#include <QTabWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace zxf::test {

namespace {

// ---- the keyboard, as the platform routes it -----------------------------------------------

// Where a key lands: in an open menu or list, else in the control with the focus.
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
    ASSERT_TRUE(target) << "no window takes keys";
    if (key > 0xff && key < Qt::Key_Escape) // a Cyrillic letter: QTest gives no text to it
        QTest::sendKeyEvent(QTest::Click, target, key, QString(QChar(key)).toLower(), modifiers);
    else
        QTest::keyClick(target, key, modifiers);
}

// Types text key by key; Cyrillic too (QTest::keyClicks knows Latin-1 only).
void Type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = KeyTarget();
        ASSERT_TRUE(target) << "no window takes keys";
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

// Tab to a field and type its value over the one it shows.
void FillIn(const char *name, const QString &text)
{
    TabTo(name);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(text);
}

// A closed drop-down list stepped through with the arrow keys until it shows the entry.
void ChooseInList(const char *name, const std::function<bool(QComboBox *)> &shows)
{
    TabTo(name);
    auto *list = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_TRUE(list) << name << " is no list";
    Press(Qt::Key_Home);
    for (int i = 0; i < list->count() && !shows(list); ++i)
        Press(Qt::Key_Down);
    ASSERT_TRUE(shows(list)) << name << " does not offer the entry";
}

void ChooseSet(const char *list, const QString &key)
{
    ChooseInList(list, [&key](QComboBox *combo) { return static_cast<TChoiceCombo *>(combo)->key() == key; });
}

void ChooseValue(const char *list, const QString &text)
{
    ChooseInList(list, [&text](QComboBox *combo) { return combo->currentText() == text; });
}

// ---- dialogs -------------------------------------------------------------------------------

// What the clerk does in one dialog: the dialog's class and the keys.
struct DialogTurn
{
    const char *dialog;
    std::function<void(QDialog *)> keys;
};

// Answers the dialogs that open one after the other from now on, each once it is active.
void AnswerInTurn(std::deque<DialogTurn> turns, std::shared_ptr<int> answered)
{
    if (turns.empty())
        return;
    WhenModalIsActive([turns = std::move(turns), answered](QDialog *dialog) mutable {
        const DialogTurn turn = turns.front();
        turns.pop_front();
        ASSERT_EQ(dialog->objectName(), QLatin1String(turn.dialog)) << "another dialog opened";
        // The next dialog may open from the keys that close this one.
        AnswerInTurn(std::move(turns), answered);
        turn.keys(dialog);
        ++*answered;
    });
}

// A key that opens dialogs, and the clerk's answers to them; returns once they are all closed.
void PressAndAnswer(Qt::Key key, Qt::KeyboardModifiers modifiers, std::deque<DialogTurn> turns)
{
    const int count = int(turns.size());
    auto answered = std::make_shared<int>(0);
    AnswerInTurn(std::move(turns), answered);
    Press(key, modifiers);
    EXPECT_TRUE(WaitFor([&] { return *answered == count && !QApplication::activeModalWidget(); }))
        << *answered << " of " << count << " dialogs answered";
    EXPECT_TRUE(WaitFor([] { return QApplication::activeWindow() != nullptr; }))
        << "no window takes the keys after the dialogs";
}

// ---- what the clerk enters -----------------------------------------------------------------

struct SizeEntry
{
    const char *field;
    QString value;
};

struct PositionEntry
{
    QString figure;                 // the figure's digit
    std::vector<SizeEntry> sizes;   // typed in this order
    QString mainSet;                // of the left (or only) sash
    QString rightSet;               // of the right sash of a pair
    // The row the order window shows for it.
    QStringList row; // position, width, height, count, name, price, cost
};

const QString kRoubles = QStringLiteral(" руб.");
constexpr Qt::Key kLetterZe = Qt::Key(0x0417); // "З" of "&Заказ"

// The demo catalog's walks 1 to 3 (data/demo/catalog/README.md) entered as a clerk does.
const PositionEntry kTiltAndTurn{
    QStringLiteral("0"),
    {{"WidthEdit", QStringLiteral("900")}, {"HeightEdit", QStringLiteral("1400")}},
    QStringLiteral("VA-DK-L"),
    {},
    {QStringLiteral("001"), QStringLiteral("900"), QStringLiteral("1400"), QStringLiteral("1"),
     QStringLiteral("Окно: Комплект стандартный"), QStringLiteral("7 721,6600") + kRoubles,
     QStringLiteral("7 721,6600") + kRoubles}};
const PositionEntry kStulpPair{
    QStringLiteral("2"),
    {{"WidthEdit", QStringLiteral("1400")}, {"HeightEdit", QStringLiteral("1500")}, {"HYEdit", QStringLiteral("700")}},
    QStringLiteral("VA-SHT-AKT-L"),
    QStringLiteral("VA-SHT-PAS-R"),
    {QStringLiteral("002"), QStringLiteral("1400"), QStringLiteral("1500"), QStringLiteral("1"),
     QStringLiteral("Окно: Комплект штульповый"), QStringLiteral("9 658,9600") + kRoubles,
     QStringLiteral("9 658,9600") + kRoubles}};
const PositionEntry kArch{
    QStringLiteral("7"),
    {{"WidthEdit", QStringLiteral("900")}, {"HeightEdit", QStringLiteral("1400")}, {"RadiusEdit", QStringLiteral("450")}},
    QStringLiteral("VA-ARK-L"),
    {},
    {QStringLiteral("003"), QStringLiteral("900"), QStringLiteral("1400"), QStringLiteral("1"),
     QStringLiteral("Окно: Комплект арка"), QStringLiteral("7 219,3895") + kRoubles,
     QStringLiteral("7 219,3895") + kRoubles}};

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
            return FileDialogResult{{answer}, 1};
        });
        mainForm = std::make_unique<TMainForm>();
        mainForm->resize(1200, 760);
        mainForm->show();
        mainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm.get()));
        TakeBoxTexts();
    }

    void TearDown() override
    {
        mainForm.reset();
        ChildWindows() = {};
        SetFileDialogRunner({});
        demo.close();
    }

    OrderRegistry registry() const
    {
        return OrderRegistry(DM()->T_OrderList->database(), OrderRegistry::Folders::FromConfig());
    }
    TOrderForm *orderWindow() const { return dynamic_cast<TOrderForm *>(mainForm->activeChild()); }
    QTableView *positionList() const { return orderWindow()->findChild<QTableView *>(QStringLiteral("ListView")); }

    QStringList shownRow(int row) const
    {
        QStringList cells;
        const QAbstractItemModel *model = positionList()->model();
        for (int column = OrderPositionsModel::PosNoColumn; column < OrderPositionsModel::ColumnCount; ++column)
            cells << model->index(row, column).data().toString().replace(QChar::Nbsp, QLatin1Char(' '));
        return cells;
    }
    QList<QStringList> shownRows() const
    {
        QList<QStringList> rows;
        for (int row = 0; row < positionList()->model()->rowCount(); ++row)
            rows << shownRow(row);
        return rows;
    }

    // ---- the clerk's steps ----

    // Ctrl+N: the order window opens with its properties, where the clerk types the header.
    void startNewOrder(const QString &number, const QString &customer, const QString &object)
    {
        PressAndAnswer(Qt::Key_N, Qt::ControlModifier,
                       {{"TOrderPropDlg", [&](QDialog *) {
                             EXPECT_EQ(FocusedName(), QStringLiteral("OrderNoEdit"));
                             Type(number);
                             FillIn("CustomerEdit", customer);
                             FillIn("ObjectNameEdit", object);
                             Press(Qt::Key_Return);
                         }}});
    }

    // An item of the main menu chosen from the keyboard: Alt and the menu's letter, the arrow
    // keys to the item, Enter; then the dialogs it opens.
    void openMenuItem(Qt::Key menuLetter, const QString &item, std::deque<DialogTurn> turns)
    {
        Press(menuLetter, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "the menu did not open";
        const auto onItem = [menu, &item] { return menu->activeAction() && menu->activeAction()->text() == item; };
        for (int i = 0; i < menu->actions().size() && !onItem(); ++i)
            Press(Qt::Key_Down);
        ASSERT_TRUE(onItem()) << "the menu has no item " << item.toStdString();
        PressAndAnswer(Qt::Key_Return, Qt::NoModifier, std::move(turns));
    }

    // Insert: the position dialog, then the fitting dialog.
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
                             ChooseSet("ComplectCombo", entry.mainSet);
                             if (!entry.rightSet.isEmpty()) {
                                 TabTo("RightFlugelRadio");
                                 Press(Qt::Key_Space);
                                 ChooseSet("ComplectCombo", entry.rightSet);
                             }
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

    for (const PositionEntry *entry : {&kTiltAndTurn, &kStulpPair, &kArch})
        addPosition(*entry);
    EXPECT_EQ(shownRows(), (QList<QStringList>{kTiltAndTurn.row, kStulpPair.row, kArch.row}));

    const QString file = QDir(OrdersDir()).filePath(QStringLiteral("ОД-17_24.zfo370"));
    fileAnswers.push_back(file);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(fileDialogs.size(), 1);
    EXPECT_EQ(fileDialogs.last().title, QStringLiteral("Сохранить заказ..."));
    EXPECT_EQ(fileDialogs.last().fileName, QStringLiteral("ОД-17_24"));
    EXPECT_TRUE(form->Saved());
    EXPECT_TRUE(QFile::exists(file));

    Press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([this] { return mainForm->childWindows().isEmpty(); })) << "Ctrl+F4 closes the window";

    fileAnswers.push_back(file);
    Press(Qt::Key_O, Qt::ControlModifier);
    form = orderWindow();
    ASSERT_TRUE(form);
    EXPECT_EQ(shownRows(), (QList<QStringList>{kTiltAndTurn.row, kStulpPair.row, kArch.row}));
    EXPECT_EQ(FocusedName(), QStringLiteral("ListView"));

    // No micro-ventilation for the first window: its striker (1,40 EUR) goes.
    Press(Qt::Key_Home);
    PressAndAnswer(Qt::Key_Return, Qt::NoModifier, {{"TSetFurnDlg", [](QDialog *) {
                                                         ChooseValue("DI_0_1010", QStringLiteral("Нет"));
                                                         Press(Qt::Key_Return);
                                                     }}});
    const QString edited = QStringLiteral("7 581,6600") + kRoubles;
    EXPECT_EQ(shownRow(0).mid(5), (QStringList{edited, edited}));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownRow(0), kTiltAndTurn.row);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(shownRow(0).mid(5), (QStringList{edited, edited}));

    // The euro at 200 roubles in the order's own rates, then the recalculation.
    openMenuItem(kLetterZe, QStringLiteral("&Реквизиты..."), {{"TOrderPropDlg", [](QDialog *) {
        Press(Qt::Key_Tab, Qt::ControlModifier);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        TabTo("ListView");
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        EXPECT_EQ(FocusedName(), QStringLiteral("RateEdit"));
        Press(Qt::Key_A, Qt::ControlModifier);
        Type(QStringLiteral("200"));
        Press(Qt::Key_Return);
        TabTo("NDSTaxEdit");
        Press(Qt::Key_Return);
    }}});
    EXPECT_EQ(form->order().Currencies.at(1).Rate, 200.0f);
    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Ok);
    Press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Пересчитать выделенные изделия с текущими установками?")});
    const auto money = [](const char *amount) { return QString::fromUtf8(amount) + kRoubles; };
    EXPECT_EQ(shownRow(0).mid(5), (QStringList{money("15 163,3200"), money("15 163,3200")}));
    EXPECT_EQ(shownRow(1).mid(5), (QStringList{money("19 317,9200"), money("19 317,9200")}));
    EXPECT_EQ(shownRow(2).mid(5), (QStringList{money("14 438,7790"), money("14 438,7790")}));

    DialogMessageSink::setNextAnswer(DialogMessageSink::Answer::Ok);
    openMenuItem(kLetterZe, QStringLiteral("Зарегистрировать"), {});
    EXPECT_EQ(TakeBoxTexts(), QStringList{QStringLiteral("Зарегистрировать заказ / обновить данные в реестре?")});
    const QList<OrderRegistryRow> rows = registry().Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].No, QStringLiteral("ОД-17/24"));
    EXPECT_EQ(rows[0].Customer, QStringLiteral("Иванов И. И."));
    EXPECT_EQ(rows[0].Object, QStringLiteral("Дача, Тверь"));
    // 48 920,0190 of positions and 20 % VAT.
    EXPECT_EQ(rows[0].Cost.toString(4), QStringLiteral("58704.0228"));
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
