#pragma once

#include "orders/OrderRegistry.h"
#include "ui/common/ChildWindow.h"
#include "ui/common/DataNavigator.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QTableView;

namespace Ui {
class TOrderListForm;
}

namespace zxf {

class OrderListModel;
class TMainForm;

// The order registry window: the registered orders in a grid read page by page from the
// registry table, with multi-selection and the check-box column, the page of the current
// order's details (its note editable), and the commands to register order files, open, refresh,
// delete and archive orders, clear the registry, find and sort. While it is active, the main
// window's registry tool bar and its navigator act on it. There is at most one.
class TOrderListForm : public QWidget, public ChildWindow, public NavigatorEditing
{
    Q_OBJECT
public:
    // The action the window posts to itself.
    enum class Message { OpenOrder = 1433 };

    explicit TOrderListForm(TMainForm *mainForm = nullptr, QWidget *parent = nullptr);
    ~TOrderListForm() override;

    OrderListModel *model() const { return m_model; }
    QTableView *grid() const;
    QSize sizeHint() const override;

    void RegisterOrders();
    void OpenOrder();
    // The current order's row renewed from its file, then the table read again.
    void RefreshOrder();
    // The selected rows (the current one when none is selected) out of the registry, their files
    // into the recycled folder when the firm setting says so; asks first unless told not to.
    void DeleteOrders(bool ask);
    void ArchiveOrders();
    void ClearRegistry();
    void FindOrder();
    void SetSortOrder(RegistrySortOrder order);
    // The table read again (what other programs registered appears), the current row kept.
    void ReloadTable();
    void PostMessage(Message message);

    // ChildWindow
    QWidget *widget() override { return this; }
    Kind childKind() const override { return Kind::Registry; }
    void updateFrameActions(const FrameActions &actions) override;
    bool performCommand(ChildCommand command) override;
    QList<QMenu *> childMenus() const override { return {m_registryMenu, m_sortMenu}; }
    bool hasSelectedRows() const override;
    QList<RegisteredOrderRef> takeSelectedOrders() override;

    // NavigatorEditing: the note of the current order.
    bool hasPendingEdit() const override;
    bool postEdit() override;
    void cancelEdit() override;
    void startEdit() override;
    void refreshData() override { ReloadTable(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupGrid();
    void setupMenus();
    void fitObjectColumn();
    QAction *addCommand(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut,
                        const std::function<void()> &handler);
    void activated();
    void headerClicked(int section);
    void currentRowChanged(int row);
    void showRow(const std::optional<OrderRegistryRow> &row);
    // The rows a command acts on: the selected ones in selection order, else the current one.
    QList<OrderRegistryRow> targetRows(bool selectedOnly) const;
    void removeOrders(bool archive);
    void reloadKeeping(const QString &storedNo);
    void moveToRow(int row);
    std::optional<OrderRegistryRow> currentOrder() const;
    void registerFiles(const QStringList &files);
    void updateCommands();

    std::unique_ptr<Ui::TOrderListForm> m_ui;
    QPointer<TMainForm> m_mainForm;
    OrderRegistry m_registry;
    OrderListModel *m_model;
    QMenu *m_registryMenu = nullptr;
    QMenu *m_sortMenu = nullptr;
    QActionGroup *m_sortGroup = nullptr;
    QList<QAction *> m_rowCommands; // enabled while the registry has rows
    QList<int> m_preferredWidths;   // of the grid's columns
    QString m_shownNo; // the number of the row the details page shows
    QString m_shownNote;
    bool m_placed = false;
};

// Registers the registry window in the main window's child window factory.
void RegisterOrderListWindow();

} // namespace zxf
