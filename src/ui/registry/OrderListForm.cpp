/*
 * Runs the order registry window: an OrderRegistry and an OrderListModel are built on the same
 * registry database, the grid shows the model, and a details page shows the current row with its
 * note. Moving the current row marks it in the model's header, saves a changed note through the
 * registry, then fills the details page. Commands that change the registry end in reloadKeeping,
 * which saves a pending note, re-reads the model and puts the cursor back on an order number or
 * the old row position. Opening an order is queued through the event loop, and the main form's
 * navigator and status panel are touched only while this window is its active child.
 */
#include "ui/registry/OrderListForm.h"
#include "ui_OrderListForm.h"

#include "catalog/CatalogSchema.h"
#include "catalog/DM.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "ui/common/ChildFrame.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/Guarded.h"
#include "ui/common/WaitCursor.h"
#include "ui/registry/OrderListModel.h"
#include "ui/shell/MainForm.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <utility>

namespace zxf {

namespace {

// Order files of both versions: the old ".zfo" and the current ".zfo370".
constexpr int kGridFontPixels = 12;

// The registry table of the run, opened by the start-up with the other databases.
QSqlDatabase registryDatabase()
{
    TDM *dm = DM();
    // Throws instead of returning an unopened connection, so a constructor that calls this fails
    // before its registry or model is built.
    if (!dm || !dm->T_OrderList)
        throw Error(TableOpenErrorText(OrderListTable(), QStringLiteral("База данных реестра заказов не открыта")));
    return dm->T_OrderList->database();
}

// One entry of the Sort menu: the action's object name, its UTF-8 text and the order it selects.
struct SortItem
{
    const char *name;
    const char *text;
    RegistrySortOrder order;
};

// updateCommands looks an action up here by its position in m_sortGroup, and setupMenus adds the
// actions in this same order, so entries must not be reordered on one side only.
const SortItem kSortItems[] = {
    {"SortByNumberItem", "По номеру заказа", RegistrySortOrder::ByNumber},
    {"SortByDateItem", "По дате", RegistrySortOrder::ByDate},
    {"SortByCustomerItem", "По Ф.И.О. заказчика", RegistrySortOrder::ByCustomer},
    {"SortByObjectItem", "По наименованию объекта", RegistrySortOrder::ByObject},
};

} // namespace

// A failed first read of the model is rethrown with the table's open-error text, so the window is
// never created with an unreadable registry.
TOrderListForm::TOrderListForm(TMainForm *mainForm, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TOrderListForm>())
    , m_mainForm(mainForm)
    , m_registry(registryDatabase(), OrderRegistry::Folders::FromConfig())
    , m_model(new OrderListModel(registryDatabase(), this))
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setupGrid();
    setupMenus();
    m_ui->PageControl->setCurrentWidget(m_ui->TS_OrderList);
    // The order's own fields come from its file: they look read-only, the note does not.
    for (QLineEdit *field : m_ui->TS_Order->findChildren<QLineEdit *>()) {
        // Only the colour changes, Base taking the Window colour; showRow still overwrites these
        // fields on every row change.
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        field->setPalette(palette);
    }
    try {
        m_model->reload();
    } catch (const Error &e) {
        throw Error(TableOpenErrorText(OrderListTable(), e.message()));
    }
    // On an empty registry moveToRow ignores row 0, so currentOrder is empty and showRow clears
    // the details page.
    moveToRow(0);
    showRow(currentOrder());

    // The model queues readFailed from inside page reads, so the error box opens outside the
    // view's painting.
    connect(m_model, &OrderListModel::readFailed, this,
            [](const QString &message) { ShowError(TableOpenErrorText(OrderListTable(), message)); });
    // Every change to the note, including showRow's setPlainText, lets the navigator refresh its
    // buttons, but only while it is editing this window.
    connect(m_ui->NoteMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_mainForm && m_mainForm->orderListNavigator()->editing() == this)
            m_mainForm->orderListNavigator()->updateButtons();
    });
    // The signal fires for every subwindow; only the frame that holds this form leads to
    // activated().
    if (m_mainForm)
        connect(m_mainForm->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
            if (window && window->widget() == this)
                Guarded([this] { activated(); });
        });
    updateCommands();
}

TOrderListForm::~TOrderListForm()
{
    // Detaches the navigator only when it still edits this form, so it keeps no pointer to a
    // destroyed window.
    if (m_mainForm && m_mainForm->orderListNavigator()->editing() == this)
        m_mainForm->orderListNavigator()->setView(nullptr);
}

QTableView *TOrderListForm::grid() const
{
    return m_ui->OrderGrid;
}

QSize TOrderListForm::sizeHint() const
{
    // Room for every column and a screen of rows, unless the frame is smaller.
    int width = m_ui->OrderGrid->verticalHeader()->width() + 48;
    for (const int column : m_preferredWidths)
        width += column;
    // With rows 20 pixels high the hint is 480 pixels tall; boundedTo then takes the smaller of
    // each side against the MDI viewport less 16 by 40.
    QSize size(width, 24 * m_ui->OrderGrid->verticalHeader()->defaultSectionSize());
    if (m_mainForm)
        size = size.boundedTo(m_mainForm->mdiArea()->viewport()->size() - QSize(16, 40));
    return size;
}

// Gives the object column whatever width the viewport has left after all other sections, but never
// less than its preferred width. For example, with a 900-pixel viewport and 600 pixels of other
// columns it gets 300; with an 800-pixel viewport it would get 200, so it keeps a preferred 250
// and the grid scrolls sideways.
void TOrderListForm::fitObjectColumn()
{
    QHeaderView *header = m_ui->OrderGrid->horizontalHeader();
    int others = 0;
    for (int column = 0; column < header->count(); ++column)
        others += column == OrderListModel::ObjectColumn ? 0 : header->sectionSize(column);
    const int left = m_ui->OrderGrid->viewport()->width() - others;
    header->resizeSection(OrderListModel::ObjectColumn,
                          std::max(m_preferredWidths.value(OrderListModel::ObjectColumn), left));
}

void TOrderListForm::setupGrid()
{
    QTableView *grid = m_ui->OrderGrid;
    grid->setModel(m_model);
    // setModel gives the grid a new selection model, so the model is handed that one only
    // afterwards; it reads it to paint the check-box column.
    m_model->setSelectionModel(grid->selectionModel());
    QFont font = grid->font();
    font.setBold(true);
    font.setPixelSize(kGridFontPixels);
    grid->setFont(font);
    grid->setAlternatingRowColors(true);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::AlternateBase, palette.color(QPalette::ToolTipBase));
    grid->setPalette(palette);
    // Nothing is edited in the grid itself; the note is edited on the details page.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->setCornerButtonEnabled(false);

    // The fixed column on the left marks the current row; rows are one line of text high, so
    // the grid never measures rows it has not read.
    QHeaderView *rows = grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed height from the font, so every row is the same size whatever its content.
    rows->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    rows->setMinimumWidth(14);
    rows->setHighlightSections(true);

    QHeaderView *header = grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // Each column as wide as a typical value in the grid's bold font (or its title); the object
    // also takes what a wider window has left.
    const QFontMetrics values(font);
    // One sample per column in model column order; the loop reads ColumnCount of them.
    const char *const samples[] = {"[...]", "2026-00000-00", "00.00.00000", "Алексеева Ольга Николаевна",
                                   "Квартира, ул. Ленина 12-45", "00 000 000,00 "};
    m_preferredWidths.clear();
    for (int column = 0; column < OrderListModel::ColumnCount; ++column) {
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        // Width is the larger of the sample in the bold grid font and the title in the header's
        // font, plus 16 pixels of margin.
        m_preferredWidths << std::max(values.horizontalAdvance(QString::fromUtf8(samples[column])),
                                      header->fontMetrics().horizontalAdvance(title))
                + 16;
        header->resizeSection(column, m_preferredWidths.last());
    }
    // Viewport resizes reach eventFilter, which refits the object column.
    grid->viewport()->installEventFilter(this);

    connect(header, &QHeaderView::sectionClicked, this,
            [this](int section) { Guarded([this, section] { headerClicked(section); }); });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { PostMessage(Message::OpenOrder); });
    // Runs under Guarded because saving the previous row's note and reading the new row can throw.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { Guarded([this, current] { currentRowChanged(current.row()); }); });
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateCommands(); });
    // The grid's own key presses go through eventFilter for Enter and Ctrl+Delete.
    grid->installEventFilter(this);
}

QAction *TOrderListForm::addCommand(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut,
                                    const std::function<void()> &handler)
{
    // Every command's handler runs under Guarded, so an Error thrown by a command is handled there
    // instead of leaving the triggered signal.
    QAction *action = AddChildCommand(this, menu, name, text, shortcut);
    connect(action, &QAction::triggered, this, [handler] { Guarded(handler); });
    return action;
}

void TOrderListForm::setupMenus()
{
    m_registryMenu = new QMenu(QStringLiteral("&Реестр заказов"), this);
    m_registryMenu->setObjectName(QStringLiteral("RegistryMenu"));
    // Register and Find stay outside m_rowCommands: they work on an empty registry, while the
    // others are disabled there.
    addCommand(m_registryMenu, "RegisterItem", QStringLiteral("Зарегистрировать заказ"), {}, [this] { RegisterOrders(); });
    m_rowCommands << addCommand(m_registryMenu, "OpenItem", QStringLiteral("Открыть заказ"), {},
                                [this] { PostMessage(Message::OpenOrder); });
    m_rowCommands << addCommand(m_registryMenu, "DeleteItem", QStringLiteral("&Удалить заказ"), {},
                                [this] { DeleteOrders(true); });
    m_rowCommands << addCommand(m_registryMenu, "ArchiveItem", QStringLiteral("Перенести в архив"), {},
                                [this] { ArchiveOrders(); });
    m_rowCommands << addCommand(m_registryMenu, "RefreshItem", QStringLiteral("Обновить данные"), {},
                                [this] { RefreshOrder(); });
    m_registryMenu->addSeparator();
    m_rowCommands << addCommand(m_registryMenu, "ClearItem", QStringLiteral("Очистить реестр"), {},
                                [this] { ClearRegistry(); });
    m_registryMenu->addSeparator();
    addCommand(m_registryMenu, "FindItem", QStringLiteral("Найти..."), QKeySequence(Qt::CTRL | Qt::Key_F),
               [this] { FindOrder(); });

    m_sortMenu = new QMenu(QStringLiteral("Сортировать"), this);
    m_sortMenu->setObjectName(QStringLiteral("SortMenu"));
    m_sortGroup = new QActionGroup(this);
    m_sortGroup->setExclusive(true);
    for (const SortItem &item : kSortItems) {
        // Copied so each lambda captures its own order by value.
        const RegistrySortOrder order = item.order;
        QAction *action = addCommand(m_sortMenu, item.name, QString::fromUtf8(item.text), {},
                                     [this, order] { SetSortOrder(order); });
        action->setCheckable(true);
        // Initial check mark from the model's order; updateCommands keeps it in step later.
        action->setChecked(order == m_model->sortOrder());
        m_sortGroup->addAction(action);
    }
}

void TOrderListForm::activated()
{
    if (m_mainForm)
        m_mainForm->orderListNavigator()->setView(m_ui->OrderGrid, this);
    updateCommands();
}

void TOrderListForm::updateCommands()
{
    const int count = m_model->rowCount();
    const bool rows = count > 0;
    for (QAction *action : std::as_const(m_rowCommands))
        action->setEnabled(rows);
    // With no rows there is no order whose note could be saved, so the note is read-only.
    m_ui->NoteMemo->setReadOnly(!rows);
    for (QAction *action : m_sortGroup->actions())
        action->setChecked(kSortItems[m_sortGroup->actions().indexOf(action)].order == m_model->sortOrder());
    // The rest touches shared parts of the main window and is skipped for an inactive window.
    if (!m_mainForm || m_mainForm->activeChild() != this)
        return;
    m_mainForm->setStatusPanel(0, QStringLiteral("Заказов: %1").arg(count));
    m_mainForm->orderListNavigator()->setEnabled(rows);
    m_mainForm->orderListNavigator()->updateButtons();
    m_mainForm->UpdateMenuItems();
}

void TOrderListForm::updateFrameActions(const FrameActions &actions)
{
    const bool rows = m_model->rowCount() > 0;
    // The save actions are always off while this window is active; registering is always on, and
    // the order actions need at least one row.
    for (QAction *action : {actions.SaveItem, actions.SaveAsItem, actions.SaveAllItem, actions.SaveBut})
        action->setEnabled(false);
    actions.RegistrateOrderBut->setEnabled(true);
    for (QAction *action : {actions.OpenRegOrderBut, actions.DeleteRegOrderBut, actions.MoveToArchiveBut})
        action->setEnabled(rows);
}

bool TOrderListForm::performCommand(ChildCommand command)
{
    switch (command) {
    case ChildCommand::RegisterOrders: RegisterOrders(); return true;
    case ChildCommand::OpenOrders: PostMessage(Message::OpenOrder); return true;
    case ChildCommand::DeleteOrders: DeleteOrders(true); return true;
    case ChildCommand::ArchiveOrders: ArchiveOrders(); return true;
    // false tells the caller this window did not handle the command.
    default: return false;
    }
}

void TOrderListForm::PostMessage(Message message)
{
    // The call returns at once; OpenOrder runs later from the event loop under Guarded, after the
    // key press or double-click that asked for it has finished. Messages other than OpenOrder do
    // nothing when delivered.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            Guarded([this, message] {
                if (message == Message::OpenOrder)
                    OpenOrder();
            });
        },
        Qt::QueuedConnection);
}

std::optional<OrderRegistryRow> TOrderListForm::currentOrder() const
{
    const QModelIndex current = m_ui->OrderGrid->currentIndex();
    std::optional<OrderRegistryRow> row = current.isValid() ? m_model->rowAt(current.row()) : std::nullopt;
    // Empty when there is no current index, the row's page could not be read, or the row is a
    // blank placeholder padded in by the model.
    return row && !row->No.isEmpty() ? row : std::nullopt;
}

void TOrderListForm::moveToRow(int row)
{
    // Out-of-range rows, including -1 on an empty model, leave the cursor where it is.
    if (row < 0 || row >= m_model->rowCount())
        return;
    QTableView *grid = m_ui->OrderGrid;
    // Keeps the current column but never one left of NoColumn, so an invalid index (column -1) or
    // the check-box column lands on the number column.
    const QModelIndex target = m_model->index(row, std::max(int(OrderListModel::NoColumn), grid->currentIndex().column()));
    // NoUpdate moves the cursor without touching the selection, so a multi-row selection survives
    // a reload or search.
    grid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    grid->scrollTo(target);
}

void TOrderListForm::currentRowChanged(int row)
{
    m_model->setMarkedRow(row);
    // The pending note belongs to the previously shown order, so it is saved before showRow
    // replaces m_shownNo and m_shownNote.
    if (hasPendingEdit())
        postEdit();
    showRow(m_model->rowAt(row));
}

void TOrderListForm::showRow(const std::optional<OrderRegistryRow> &row)
{
    // An empty row clears every field and leaves m_shownNo empty, which turns off note editing and
    // saving.
    const OrderRegistryRow shown = row ? *row : OrderRegistryRow();
    m_ui->NoEdit->setText(shown.No);
    m_ui->CustomerEdit->setText(shown.Customer);
    m_ui->PhoneEdit->setText(shown.Phone);
    m_ui->ObjectEdit->setText(shown.Object);
    m_ui->AddressEdit->setText(shown.Address);
    m_ui->OrderFileEdit->setText(shown.OrderFile);
    m_shownNo = shown.No;
    m_shownNote = shown.Note;
    m_ui->NoteMemo->setPlainText(shown.Note);
}

bool TOrderListForm::hasPendingEdit() const
{
    // Pending only while a real order is shown and the note text differs from the one last saved
    // or loaded.
    return !m_shownNo.isEmpty() && m_ui->NoteMemo->toPlainText() != m_shownNote;
}

bool TOrderListForm::postEdit()
{
    if (!hasPendingEdit())
        return true;
    const QString note = m_ui->NoteMemo->toPlainText();
    // On failure nothing is updated, so the edit stays pending and the caller sees false.
    if (!m_registry.SetNote(m_shownNo, note))
        return false;
    m_shownNote = note;
    // Updates the model's cached pages so the saved note shows without reading the table again.
    m_model->setHeldNote(m_shownNo, note);
    if (m_mainForm)
        m_mainForm->orderListNavigator()->updateButtons();
    return true;
}

void TOrderListForm::cancelEdit()
{
    // Restores the last saved note, after which hasPendingEdit is false.
    m_ui->NoteMemo->setPlainText(m_shownNote);
}

void TOrderListForm::startEdit()
{
    // Nothing to edit when no order is shown.
    if (m_shownNo.isEmpty())
        return;
    m_ui->PageControl->setCurrentWidget(m_ui->TS_Order);
    m_ui->NoteMemo->setFocus();
}

void TOrderListForm::ReloadTable()
{
    const std::optional<OrderRegistryRow> current = currentOrder();
    reloadKeeping(current ? current->No : QString());
}

void TOrderListForm::reloadKeeping(const QString &storedNo)
{
    // Saved before the reload, while m_shownNo still names the order the note belongs to.
    if (hasPendingEdit())
        postEdit();
    const int previousRow = m_ui->OrderGrid->currentIndex().row();
    // Runs even when reload throws, so the details page and commands always match what the model
    // holds.
    auto showAndUpdate = qScopeGuard([this] {
        showRow(currentOrder());
        updateCommands();
    });
    m_model->reload();
    const int row = storedNo.isEmpty() ? -1 : m_model->indexOfNumber(storedNo);
    // The stored number's new position wins; otherwise the old row is clamped. For example, row 57
    // with 40 rows left moves to 39; an empty registry gives -1, which moveToRow ignores.
    moveToRow(row >= 0 ? row : std::min(std::max(previousRow, 0), m_model->rowCount() - 1));
}

void TOrderListForm::RegisterOrders()
{
    m_ui->PageControl->setCurrentWidget(m_ui->TS_OrderList);
    const auto chosen = RunFileDialog(this, OrderFilesRequest());
    if (!chosen || chosen->files.isEmpty())
        return;
    const std::optional<OrderRegistryRow> current = currentOrder();
    HourglassCursor wait;
    // Disabled for the whole run; the guard re-enables it and reloads on the order that was
    // current, even when registration throws.
    m_ui->PageControl->setEnabled(false);
    auto restore = qScopeGuard([this, no = current ? current->No : QString()] {
        m_ui->PageControl->setEnabled(true);
        reloadKeeping(no);
    });
    registerFiles(chosen->files);
}

// One file at a time, the window repainted in between: a long run shows its progress (when it
// takes longer than a moment) and stops after the file in hand when the user cancels.
void TOrderListForm::registerFiles(const QStringList &files)
{
    QProgressDialog progress(QStringLiteral("Регистрация заказов..."), QStringLiteral("Прервать"), 0,
                             int(files.size()), this);
    progress.setObjectName(QStringLiteral("RegistrationProgress"));
    progress.setWindowTitle(QStringLiteral("Реестр заказов"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the run is expected to take longer than 500 ms.
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    for (int i = 0; i < files.size(); ++i) {
        progress.setLabelText(QStringLiteral("Регистрация заказов: %1 из %2\n%3")
                                  .arg(i + 1)
                                  .arg(files.size())
                                  .arg(QFileInfo(files.at(i)).fileName()));
        progress.setValue(i);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Cancel is checked before each file, so no new file starts once the user cancels; a Stop
        // result from the registry also ends the run.
        if (progress.wasCanceled() || m_registry.RegisterFile(files.at(i)) == OrderRegistry::FileRegistration::Stop)
            break;
    }
    // Brings the bar to its maximum whether the run finished, was cancelled or was stopped.
    progress.setValue(int(files.size()));
}

void TOrderListForm::OpenOrder()
{
    const std::optional<OrderRegistryRow> row = currentOrder();
    if (!row)
        return;
    const QString file = m_registry.ResolveFile(*row);
    // The check uses the path as resolved by the registry, and the error shows it with native
    // separators.
    if (!QFileInfo::exists(file)) {
        ShowError(QStringLiteral("Невозможно найти файл заказа № %1!\r\nФайл: %2.")
                      .arg(row->No, QDir::toNativeSeparators(file)));
        return;
    }
    // Without a main form or a registered order window factory nothing opens and no message is
    // shown.
    if (!m_mainForm || !ChildWindows().order)
        return;
    HourglassCursor wait;
    ChildWindow *child = ChildWindows().order(*m_mainForm);
    if (!child->loadFromFile(file)) {
        delete child->widget(); // the read failed and was shown
        return;
    }
    // Only an order that loaded is added to the main window.
    m_mainForm->addChild(child);
}

void TOrderListForm::RefreshOrder()
{
    const std::optional<OrderRegistryRow> row = currentOrder();
    if (!row || !AskConfirm(QStringLiteral("Обновить данные по заказу?")))
        return;
    HourglassCursor wait;
    m_registry.RefreshRow(row->No);
    // Reloads on the refreshed number, so the cursor follows that order even if its sort position
    // changed.
    reloadKeeping(row->No);
}

// Collects the rows of every selection range, each row once even where ranges overlap, skipping
// blank placeholders. For example, ranges 2–4 and 3–6 give rows 2, 3, 4, 5, 6. The current order
// is used only when nothing is selected and selectedOnly is false.
QList<OrderRegistryRow> TOrderListForm::targetRows(bool selectedOnly) const
{
    QList<OrderRegistryRow> rows;
    QSet<int> taken;
    for (const QItemSelectionRange &range : m_ui->OrderGrid->selectionModel()->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            if (taken.contains(r))
                continue;
            taken.insert(r);
            if (const std::optional<OrderRegistryRow> row = m_model->rowAt(r); row && !row->No.isEmpty())
                rows << *row;
        }
    }
    if (rows.isEmpty() && !selectedOnly)
        if (const std::optional<OrderRegistryRow> row = currentOrder())
            rows << *row;
    return rows;
}

void TOrderListForm::DeleteOrders(bool ask)
{
    // ask is false only from Ctrl+Delete in the grid, which deletes without confirming.
    if (m_model->rowCount() == 0 || (ask && !AskConfirm(QStringLiteral("Удалить заказ?"))))
        return;
    removeOrders(false);
}

void TOrderListForm::ArchiveOrders()
{
    if (m_model->rowCount() == 0
        || !AskConfirm(QStringLiteral("Поместить заказ в архив и удалить его из реестра?")))
        return;
    removeOrders(true);
}

void TOrderListForm::removeOrders(bool archive)
{
    HourglassCursor wait;
    QStringList numbers;
    // Numbers are collected before the registry changes, since row positions shift afterwards.
    for (const OrderRegistryRow &row : targetRows(false))
        numbers << row.No;
    // Runs even when the registry call throws: the selection is cleared and the table re-read, the
    // cursor staying at its old position clamped to the new row count.
    auto restore = qScopeGuard([this] {
        m_ui->OrderGrid->clearSelection();
        reloadKeeping(QString());
    });
    if (archive)
        m_registry.ArchiveRows(numbers);
    else
        m_registry.DeleteRows(numbers, SetupExists() && Setup().MoveToRecycled);
}

void TOrderListForm::ClearRegistry()
{
    if (m_model->rowCount() == 0 || !AskConfirm(QStringLiteral("Очистить реестр заказов не удаляя файлы заказов?")))
        return;
    HourglassCursor wait;
    m_registry.Clear();
    reloadKeeping(QString());
}

void TOrderListForm::FindOrder()
{
    // The current column picks the field searched: customer and object columns search their own
    // field, every other column searches the order number.
    const int column = m_ui->OrderGrid->currentIndex().column();
    const RegistryColumn searched = column == OrderListModel::CustomerColumn ? RegistryColumn::Customer
        : column == OrderListModel::ObjectColumn                          ? RegistryColumn::Object
                                                                           : RegistryColumn::No;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("FindDlg"));
    dialog.setWindowTitle(QStringLiteral("Поиск"));
    dialog.setLabelText(searched == RegistryColumn::Customer ? QStringLiteral("Заказчик")
                        : searched == RegistryColumn::Object ? QStringLiteral("Объект")
                                                             : QStringLiteral("Номер заказа"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A text that matches nothing leaves the page and cursor as they are.
    const int row = m_model->find(searched, dialog.textValue());
    if (row >= 0) {
        m_ui->PageControl->setCurrentWidget(m_ui->TS_OrderList);
        moveToRow(row);
    }
}

void TOrderListForm::SetSortOrder(RegistrySortOrder order)
{
    const std::optional<OrderRegistryRow> current = currentOrder();
    if (hasPendingEdit())
        postEdit();
    // Row positions change under the new order, so an old selection would mark the wrong orders.
    m_ui->OrderGrid->clearSelection();
    // The guard reloads on the order that was current, so the cursor follows it to its new
    // position, even if setSortOrder throws.
    auto keep = qScopeGuard([this, no = current ? current->No : QString()] { reloadKeeping(no); });
    m_model->setSortOrder(order);
}

void TOrderListForm::headerClicked(int section)
{
    switch (section) {
    // The check-box column header toggles between selecting all rows and clearing the selection.
    case OrderListModel::SelectedColumn:
        if (m_ui->OrderGrid->selectionModel()->hasSelection())
            m_ui->OrderGrid->clearSelection();
        else
            m_ui->OrderGrid->selectAll();
        return;
    case OrderListModel::RegDateColumn: SetSortOrder(RegistrySortOrder::ByDate); return;
    case OrderListModel::CustomerColumn: SetSortOrder(RegistrySortOrder::ByCustomer); return;
    case OrderListModel::ObjectColumn: SetSortOrder(RegistrySortOrder::ByObject); return;
    // The number column, the cost column and any other section sort by number.
    default: SetSortOrder(RegistrySortOrder::ByNumber); return;
    }
}

bool TOrderListForm::hasSelectedRows() const
{
    return m_ui->OrderGrid->selectionModel()->hasSelection();
}

QList<RegisteredOrderRef> TOrderListForm::takeSelectedOrders()
{
    QList<RegisteredOrderRef> orders;
    for (const OrderRegistryRow &row : targetRows(true))
        orders.append({row.No, row.OrderFile});
    // The selection is cleared once the orders are taken, so the same rows are not handed out
    // twice.
    m_ui->OrderGrid->clearSelection();
    return orders;
}

bool TOrderListForm::eventFilter(QObject *watched, QEvent *event)
{
    // Not consumed: the resize still reaches the viewport after the object column is refitted.
    if (watched == m_ui->OrderGrid->viewport() && event->type() == QEvent::Resize)
        fitObjectColumn();
    if (watched == m_ui->OrderGrid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Plain Return or Enter opens the current order and is consumed, so the grid does not move
        // the cursor.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            PostMessage(Message::OpenOrder);
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            Guarded([this] { DeleteOrders(false); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Tries to save a pending note; the close is accepted whether or not the save succeeded.
void TOrderListForm::closeEvent(QCloseEvent *event)
{
    Guarded([this] { postEdit(); });
    if (m_mainForm && m_mainForm->activeChild() == this)
        m_mainForm->setStatusPanel(0, QString());
    event->accept();
}

void TOrderListForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Records the frame's geometry only while visible, so resizes before the window is shown do
    // not overwrite the saved state.
    if (isVisible() && SetupExists())
        Setup().TechnologOrderWinState = ChildFrameState(this);
}

void TOrderListForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // std::exchange returns false only on the first show, so the frame is moved to the top left
    // once.
    if (!std::exchange(m_placed, true))
        MoveChildFrameTopLeft(this);
}

void RegisterOrderListWindow()
{
    // The factory creates a new form on each call.
    ChildWindows().registry = [](TMainForm &mainForm) -> ChildWindow * { return new TOrderListForm(&mainForm); };
}

} // namespace zxf
