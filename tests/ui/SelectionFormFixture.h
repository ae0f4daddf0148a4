#pragma once

// What the selection window tests share, beside the order window's fixture: the selection's
// dialogs answered by the test, a registry window that only hands over its selected rows, and
// order files with positions of given sizes.

#include "OrderFormFixture.h"

#include "orders/OrderSelection.h"
#include "ui/selections/OrderSelectionForm.h"
#include "ui/selections/SelectionEditDocument.h"
#include "ui/selections/SelectionWindowDialogs.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QUndoStack>

#include <utility>

namespace zxf::test {

// The registry window as the selection sees it: rows selected in its grid, handed over once.
class FakeRegistryWindow : public QWidget, public ChildWindow
{
public:
    QList<RegisteredOrderRef> selectedRows;
    int taken = 0;

    QWidget *widget() override { return this; }
    Kind childKind() const override { return Kind::Registry; }
    void updateFrameActions(const FrameActions &) override {}
    bool performCommand(ChildCommand) override { return false; }
    bool hasSelectedRows() const override { return !selectedRows.isEmpty(); }
    QList<RegisteredOrderRef> takeSelectedOrders() override
    {
        ++taken;
        return std::exchange(selectedRows, {});
    }
};

// One position of an order file written for a test.
struct PositionSpec
{
    QString posNo;
    QString name;
    int width = 1200;
    int height = 900;
    int count = 1;
    bool included = true;
};

class SelectionFormFixture : public OrderFormFixture
{
public:
    int selectionPropertiesShown = 0;
    int selectionItemsWhenPropertiesOpened = -1;
    int reportsShown = 0;
    // What the properties dialog does to the selection; returns OK or Cancel.
    std::function<bool(TzxfOrderSelection &)> onSelectionProperties = [](TzxfOrderSelection &) { return false; };

    void SetUp() override
    {
        OrderFormFixture::SetUp();
        RegisterSelectionWindow();
        SelectionDialogs().properties = [this](QWidget *, TzxfOrderSelection &selection) {
            ++selectionPropertiesShown;
            selectionItemsWhenPropertiesOpened = selection.Count();
            return onSelectionProperties(selection);
        };
        SelectionDialogs().reports = [this](QWidget *, TzxfOrderSelection &) { ++reportsShown; };
        QDir().mkpath(SelectionDir());
    }

    void TearDown() override
    {
        SelectionDialogs() = SelectionWindowDialogs::standard();
        OrderFormFixture::TearDown();
    }

    // An order file in the orders folder (or under the given name) with these positions.
    QString writeOrder(const QString &number, const QList<PositionSpec> &positions, QString file = {})
    {
        TzxfOrder order;
        order.OrderNo = number;
        for (const PositionSpec &spec : positions) {
            TzxfConstruction *position = order.AddPosition();
            position->PosNo = spec.posNo;
            position->Name = spec.name;
            position->Count = spec.count;
            position->Included = spec.included;
            position->SetShape({spec.width, spec.height, 0, 0, 0, 0, 0}, 0);
        }
        if (file.isEmpty())
            file = QDir(OrdersDir()).filePath(number + QStringLiteral(".zfo370"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        order.WriteFile(file);
        return file;
    }

    TOrderSelectionForm *activeSelectionForm() const
    {
        return dynamic_cast<TOrderSelectionForm *>(mainForm->activeChild());
    }

    // A new selection window whose properties (opening at once) set the number, or are
    // cancelled for an empty one.
    TOrderSelectionForm *newSelection(const QString &number = {})
    {
        onSelectionProperties = [number](TzxfOrderSelection &selection) {
            selection.SelectionNo = number;
            return !number.isEmpty();
        };
        mainForm->NewSelection();
        // The start-up runs queued and posts the properties in turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        onSelectionProperties = [](TzxfOrderSelection &) { return false; };
        return activeSelectionForm();
    }

    TOrderSelectionForm *openSelection(const QString &file)
    {
        fileAnswers.push_back(file);
        mainForm->OpenDocuments(TMainForm::SelectionFilter);
        return activeSelectionForm();
    }

    // Adds order files through "Добавить заказ..." and its open dialog.
    void addOrders(TOrderSelectionForm *form, const QStringList &files)
    {
        fileAnswers.push_back(files.join(QLatin1Char('\n')));
        item(form, "AddOrderItem")->trigger();
    }

    static QString cell(TOrderSelectionForm *form, int row, int column)
    {
        return list(form)->model()->index(row, column).data().toString();
    }
    // "order/position" of every item in list order.
    static QStringList keys(const TzxfOrderSelection &selection)
    {
        QStringList result;
        for (int i = 0; i < selection.Count(); ++i)
            result << selection.Items(i)->OrderNo + QLatin1Char('/') + selection.Items(i)->PosNo;
        return result;
    }
    static QList<bool> checks(const TzxfOrderSelection &selection)
    {
        QList<bool> result;
        for (int i = 0; i < selection.Count(); ++i)
            result << selection.Items(i)->Checked;
        return result;
    }
    static void clickHeader(TOrderSelectionForm *form, int section)
    {
        QHeaderView *header = list(form)->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, 5));
    }
};

} // namespace zxf::test
