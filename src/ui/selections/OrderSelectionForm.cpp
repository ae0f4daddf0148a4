/*
 * Implements the selection window, which edits a TzxfOrderSelection through a
 * SelectionEditDocument that holds the selection, the item model and the undo stack. The form
 * calls the document and reacts to its changed, headerChanged and selectRow signals. m_selIndex
 * follows the list's current row and drives UpdateCommands, which enables the delete command and
 * the exports and feeds updateFrameActions. startUp posts Properties, and ShowProperties posts
 * AddRegistryOrders afterwards; takeSource makes sure the registry window's orders are taken at
 * most once. SaveSelection writes either to a given name or, through saveOwnFile, to the window's
 * own file.
 */
#include "ui/selections/OrderSelectionForm.h"

#include "ui/exports/ExportCommands.h"
#include "ui_OrderSelectionForm.h"

#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/TextUtils.h"
#include "orders/Order.h"
#include "orders/OrderFilePath.h"
#include "orders/OrderSelection.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/Guarded.h"
#include "ui/common/WaitCursor.h"
#include "ui/selections/SelectionEditDocument.h"
#include "ui/selections/SelectionItemsModel.h"
#include "ui/selections/SelectionWindowDialogs.h"
#include "ui/shell/MainForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace zxf {

namespace {

// Caption and m_fileName of a window not yet bound to a file.
const QString kNewSelectionFileName = QStringLiteral("NewSel.zfs370");
// Order files carry ".zfo370"; the older ".zfo" is offered as it always was.
const QString kSaveFilters = QStringLiteral("Выборка (*.zfs370)|*.zfs370|Все файлы (*.*)|*.*");
// Width of each of the two status panels, which show the number and the name.
constexpr int kStatusPanelWidth = 150;

// Relative names are resolved against the current directory and letter case is ignored.
bool sameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

// mkpath creates every missing folder on the way and succeeds when the folder already exists.
void makeFolderOf(const QString &fileName) { QDir().mkpath(QFileInfo(fileName).absolutePath()); }

} // namespace

TOrderSelectionForm::TOrderSelectionForm(TMainForm *mainForm, ChildWindow *source, QWidget *parent)
    : DocumentWindow(mainForm, kNewSelectionFileName, parent)
    , m_ui(std::make_unique<Ui::TOrderSelectionForm>())
    , m_document(new SelectionEditDocument(this))
    , m_source(source)
    , m_sourceWidget(source ? source->widget() : nullptr)
{
    m_ui->setupUi(this);
    setWindowTitle(m_fileName);
    setupList();
    setupMenus();
    m_statusPanels = addStatusPanels(m_ui->StatusBar, {kStatusPanelWidth, kStatusPanelWidth});

    // The defaults are applied before markSaved, so a fresh window does not count as changed.
    applyFirmDefaults();
    m_document->markSaved();

    connect(m_document, &SelectionEditDocument::changed, this, [this] {
        Guarded([this] {
            // After rows are removed the index is clamped: with index 4 and one of five items
            // deleted it becomes 3, and with none left it becomes -1.
            m_selIndex = std::min(m_selIndex, selection().Count() - 1);
            UpdateCommands();
        });
    });
    connect(m_document, &SelectionEditDocument::headerChanged, this, [this] {
        Guarded([this] {
            // Header edits can change currency or tax, so the price context is published again.
            PublishPriceContext(selection());
            updateStatusBar();
        });
    });
    connect(m_document, &SelectionEditDocument::selectRow, this, [this](int row) { selectRow(row); });
    updateStatusBar();
    UpdateCommands();
}

// m_document is a child of this form and outlives this body, so its signals are cut here before
// the handlers could reach members already destroyed.
TOrderSelectionForm::~TOrderSelectionForm() { m_document->disconnect(this); }

TzxfOrderSelection &TOrderSelectionForm::selection() const { return m_document->selection(); }

bool TOrderSelectionForm::Saved() const { return m_document->isSaved(); }

void TOrderSelectionForm::setupList()
{
    QTableView *list = m_ui->ListView;
    setUpDocumentList(list, m_document->model());
    // The narrow columns fit their contents, and the wide text columns below get fixed widths.
    fitColumnsToContent(list, {SelectionItemsModel::CheckColumn, SelectionItemsModel::PosNoColumn,
                               SelectionItemsModel::WidthColumn, SelectionItemsModel::HeightColumn,
                               SelectionItemsModel::CountColumn});
    QHeaderView *header = list->horizontalHeader();
    header->resizeSection(SelectionItemsModel::OrderNoColumn, 100);
    header->resizeSection(SelectionItemsModel::PosNameColumn, 200);
    header->resizeSection(SelectionItemsModel::OrderFileColumn, 500);
    // A header click sorts by that column, or toggles every check box when it is the check column.
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int section) { Guarded([this, section] { headerClicked(section); }); });
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded([this] { selectionChanged(); }); });
    // A new order of the rows moves the current row with its item without telling.
    connect(m_document->model(), &QAbstractItemModel::layoutChanged, this,
            [this] { Guarded([this] { selectionChanged(); }); });
    // The filter catches the space key to toggle the current row's check box.
    list->installEventFilter(this);
}

void TOrderSelectionForm::setupMenus()
{
    // Undo and redo in the edit menu act on the document's undo stack.
    addEditMenu(m_document->undoStack());
    QMenu *selectionMenu = addMenu("SelectionMenu", QStringLiteral("&Выборка"));
    addCommand(selectionMenu, "PropertyItem", QStringLiteral("&Реквизиты..."), {},
               &TOrderSelectionForm::ShowProperties);
    addCommand(selectionMenu, "AddOrderItem", QStringLiteral("Добавить заказ..."), QKeySequence(Qt::Key_Insert),
               &TOrderSelectionForm::AddOrders);
    addCommand(selectionMenu, "DeletePosItem", QStringLiteral("&Удалить позицию"),
               QKeySequence(Qt::CTRL | Qt::Key_Delete), &TOrderSelectionForm::DeleteRow);
    addCommand(selectionMenu, "RefreshSelectionItem", QStringLiteral("Обновить данные"), {},
               &TOrderSelectionForm::RefreshSelection);
    QMenu *sortMenu = selectionMenu->addMenu(QStringLiteral("Сортировать позиции"));
    sortMenu->setObjectName(QStringLiteral("SortPosMenu"));
    // Each entry gives the action's object name, its text and the document member that sorts.
    const struct
    {
        const char *name;
        const char *text;
        void (SelectionEditDocument::*sort)();
    } sorts[] = {
        {"SortOrderItem", "По заказам", &SelectionEditDocument::sortByOrder},
        {"SortPosItem", "По позициям", &SelectionEditDocument::sortByPosition},
        {"SortNameItem", "По изделиям", &SelectionEditDocument::sortByProduct},
        {"SortFileNameItem", "По файлам", &SelectionEditDocument::sortByFile},
    };
    // The lambda captures the member pointer and calls it on the document when the action fires.
    for (const auto &sort : sorts)
        connect(addCommand(sortMenu, sort.name, QString::fromUtf8(sort.text)), &QAction::triggered, this,
                [this, sort = sort.sort] { Guarded([this, sort] { (m_document->*sort)(); }); });

    // The exports start out as added here; UpdateCommands later enables them only when an item is
    // checked.
    addExports({},
               {{"ExportTBMItem", "Формат \"ТБМ Навигатор\"", [this] { RunSelectionExport(ExportKind::Tbm, selection(), this); }},
                {"ExportVorneItem", "Формат \"ВорнеБела\"", [this] { RunSelectionExport(ExportKind::Vorne, selection(), this); }},
                {"ExportXMLItem", "Формат XML", [this] { RunSelectionExport(ExportKind::Xml, selection(), this); }}},
               ExportCommandsVisible());
}

void TOrderSelectionForm::applyFirmDefaults()
{
    TzxfOrderSelection &s = selection();
    // Currency and tax come from the setup only when one exists; the price group and currency list
    // are always set.
    if (SetupExists()) {
        s.CurrencyID = Setup().CurCurrency;
        s.NDSTax = Setup().NDSTax;
    }
    s.PriceGroupNo = 0;
    s.Currencies = CurrentCurrencyItems();
}

void TOrderSelectionForm::activated()
{
    setWindowTitle(m_fileName);
    PublishPriceContext(selection());
    if (m_mainForm)
        m_mainForm->UpdateMenuItems();
}

// Posting defers the properties dialog until after the window has been set up and shown.
void TOrderSelectionForm::startUp() { PostMessage(Message::Properties); }

void TOrderSelectionForm::PostMessage(Message message)
{
    // Any message other than Properties runs AddRegistryOrders.
    post([this, message] { message == Message::Properties ? ShowProperties() : AddRegistryOrders(); });
}

// ---- reading ----------------------------------------------------------------------------

bool TOrderSelectionForm::LoadSelection(const QString &fileName)
{
    // An empty name skips the read, so a new selection only gets its list, status bar and commands
    // set up.
    if (!fileName.isEmpty()) {
        bool converted = false;
        // The loader runs inside replaceContent and sets converted when the file needed
        // conversion.
        const bool read =
            m_document->replaceContent([&](TzxfOrderSelection &s) { return s.LoadFromFile(fileName, converted); });
        if (!read)
            return false; // shown by the read; the window stays a new selection bound to no file
        m_fileName = fileName;
        m_isNew = false;
        // The loaded number becomes the baseline that saveOwnFile compares against before asking
        // to rename.
        m_lastSelectionNo = selection().SelectionNo;
        // A converted file is marked unsaved so that closing still asks to save it in the current
        // form.
        if (converted)
            m_document->markUnsavedRead();
        PublishPriceContext(selection());
    }
    QTableView *list = m_ui->ListView;
    list->resizeColumnToContents(SelectionItemsModel::CheckColumn);
    selectRow(m_selIndex);
    list->setFocus();
    updateStatusBar();
    setWindowTitle(m_fileName);
    UpdateCommands();
    return true;
}

// ---- the list -------------------------------------------------------------------------------

void TOrderSelectionForm::selectRow(int row)
{
    QTableView *list = m_ui->ListView;
    // The row is clamped to the last item; on an empty selection it becomes -1 and the selection
    // is cleared.
    row = std::min(row, selection().Count() - 1);
    if (row < 0) {
        list->selectionModel()->clear();
        m_selIndex = -1;
        UpdateCommands();
        return;
    }
    const QModelIndex index = list->model()->index(row, SelectionItemsModel::OrderNoColumn);
    // The whole row becomes selected and current, anchored on the order number column.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
    // This is called directly because currentRowChanged does not fire when the row stays the same.
    selectionChanged();
}

void TOrderSelectionForm::selectionChanged()
{
    const QModelIndex current = m_ui->ListView->selectionModel()->currentIndex();
    m_selIndex = current.isValid() ? current.row() : -1;
    UpdateCommands();
}

bool TOrderSelectionForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->ListView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain space is handled, and returning true keeps the view from handling it too.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            Guarded([this] { toggleCurrentCheck(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TOrderSelectionForm::toggleCurrentCheck()
{
    // Only a valid current row is toggled, and only as one document edit, so it can be undone.
    if (m_selIndex >= 0 && m_selIndex < selection().Count())
        m_document->setChecked({m_selIndex}, !selection().Items(m_selIndex)->Checked);
}

void TOrderSelectionForm::toggleAllChecks()
{
    const int count = selection().Count();
    if (count == 0)
        return;
    // Every row gets the opposite of the first row's state: for [checked, unchecked, checked] all
    // three become unchecked.
    const bool checked = !selection().Items(0)->Checked;
    QList<int> rows;
    for (int i = 0; i < count; ++i)
        rows << i;
    m_document->setChecked(rows, checked);
}

void TOrderSelectionForm::headerClicked(int section)
{
    // Columns without a sort, such as width, height and count, ignore the click.
    switch (section) {
    case SelectionItemsModel::CheckColumn:
        toggleAllChecks();
        break;
    case SelectionItemsModel::OrderNoColumn:
        m_document->sortByOrder();
        break;
    case SelectionItemsModel::PosNoColumn:
        m_document->sortByPosition();
        break;
    case SelectionItemsModel::PosNameColumn:
        m_document->sortByProduct();
        break;
    case SelectionItemsModel::OrderFileColumn:
        m_document->sortByFile();
        break;
    default:
        break;
    }
}

// ---- commands -----------------------------------------------------------------------------

void TOrderSelectionForm::AddOrders()
{
    // The dialog may return several files; a cancel returns nothing and adds nothing.
    const auto chosen = RunFileDialog(dialogParent(), OrderFilesRequest());
    if (!chosen)
        return;
    HourglassCursor wait;
    // The guard runs UpdateCommands when the function leaves, even if adding a file throws.
    const auto commandsAfter = qScopeGuard([this] { UpdateCommands(); });
    // Each file is added on its own, so a refused or unreadable file is skipped and the rest still
    // go in.
    for (const QString &file : chosen->files)
        AddOrderFile(file);
}

bool TOrderSelectionForm::AddOrderFile(const QString &fileName)
{
    // The items name their files below the orders folder; a file elsewhere could never be
    // found again from the selection.
    const QString stored = EncodeOrderFile(OrdersDir(), fileName);
    try {
        // The resolve works only as a check: it throws when the stored name cannot lead back to a
        // file, and its result is not used.
        ResolveOrderFile(OrdersDir(), stored);
    } catch (const Error &e) {
        ShowError(e.message());
        return false;
    }
    TzxfOrder order;
    bool converted = false;
    if (!order.LoadFromFile(fileName, converted))
        return false; // the read has shown why
    // The items are stored under the encoded name, not the path the dialog returned.
    m_document->addOrder(order, stored);
    return true;
}

ChildWindow *TOrderSelectionForm::takeSource()
{
    // The exchange nulls m_source, so any later call returns null.
    ChildWindow *source = std::exchange(m_source, nullptr);
    const bool alive = !m_sourceWidget.isNull();
    m_sourceWidget.clear();
    // A source whose widget was destroyed is dropped even on the first call.
    return alive ? source : nullptr;
}

void TOrderSelectionForm::AddRegistryOrders()
{
    // Once only, whatever happens below.
    ChildWindow *source = takeSource();
    // Only a registry window supplies selected orders; any other kind of source is ignored.
    if (!source || source->childKind() != ChildWindow::Kind::Registry)
        return;
    HourglassCursor wait;
    const auto commandsAfter = qScopeGuard([this] { UpdateCommands(); });
    for (const RegisteredOrderRef &order : source->takeSelectedOrders()) {
        QString file;
        try {
            // An order whose stored name cannot be resolved is reported and skipped, and the loop
            // goes on.
            file = ResolveOrderFile(OrdersDir(), order.orderFile);
        } catch (const Error &e) {
            ShowError(e.message());
            continue;
        }
        // A resolved file that no longer exists is reported with its order number and native path.
        if (QFileInfo::exists(file))
            AddOrderFile(file);
        else
            ShowError(QStringLiteral("Невозможно найти файл заказа № %1!\r\nФайл: %2.")
                          .arg(order.number, QDir::toNativeSeparators(file)));
    }
}

void TOrderSelectionForm::DeleteRow()
{
    // The confirmation is asked only when there is a valid row to delete.
    if (m_selIndex >= 0 && m_selIndex < selection().Count() && AskConfirm(QStringLiteral("Удалить позицию?")))
        m_document->deleteItem(m_selIndex);
    UpdateCommands();
}

void TOrderSelectionForm::RefreshSelection()
{
    if (!AskConfirm(QStringLiteral("Обновить данные выборки?")))
        return;
    HourglassCursor wait;
    m_document->refresh();
    UpdateCommands();
}

void TOrderSelectionForm::ShowProperties()
{
    // The registry's orders follow the properties, also when they were cancelled.
    const auto registryOrdersAfter = qScopeGuard([this] {
        if (m_source)
            PostMessage(Message::AddRegistryOrders);
    });
    TzxfOrderSelection &s = selection();
    // The dialog edits the selection directly, so its header is captured first to restore it.
    const SelectionHeader before = SelectionHeader::Of(s);
    bool accepted = false;
    try {
        accepted = SelectionDialogs().properties(this, s);
    } catch (...) {
        // After an exception the header is restored before the exception is rethrown.
        before.applyTo(s);
        throw;
    }
    const SelectionHeader after = SelectionHeader::Of(s);
    // The old header is put back, and the accepted change goes in as one undoable document edit
    // from before to after; a cancel simply leaves it restored.
    before.applyTo(s);
    if (accepted)
        m_document->changeHeader(before, after);
    updateStatusBar();
    UpdateCommands();
}

void TOrderSelectionForm::Print() { SelectionDialogs().reports(this, selection()); }

// ---- state -----------------------------------------------------------------------------

void TOrderSelectionForm::updateStatusBar()
{
    // Panel 0 shows the selection number and panel 1 its name.
    m_statusPanels.at(0)->setText(selection().SelectionNo);
    m_statusPanels.at(1)->setText(selection().Name);
}

void TOrderSelectionForm::UpdateCommands()
{
    // Delete is enabled only when m_selIndex points at an existing row.
    const bool selected = m_selIndex >= 0 && m_selIndex < selection().Count();
    if (QAction *item = findChild<QAction *>(QStringLiteral("DeletePosItem")))
        item->setEnabled(selected);
    if (QAction *item = findChild<QAction *>(QStringLiteral("AddOrderItem")))
        item->setEnabled(true);
    // Exports need at least one checked item.
    enableExports(selection().HasChecked());
    updateMainWindowCommands();
}

void TOrderSelectionForm::updateFrameActions(const FrameActions &actions)
{
    const bool saved = Saved();
    const QAction *deleteItem = findChild<QAction *>(QStringLiteral("DeletePosItem"));
    const QAction *addItem = findChild<QAction *>(QStringLiteral("AddOrderItem"));
    // Save and Save All are enabled only with unsaved changes; Save As is always enabled.
    actions.SaveItem->setEnabled(!saved);
    actions.SaveAllItem->setEnabled(!saved);
    actions.SaveAsItem->setEnabled(true);
    actions.SaveBut->setEnabled(actions.SaveItem->isEnabled());
    actions.EditPosBut->setEnabled(false);
    actions.PrintBut->setEnabled(selection().HasChecked());
    // The toolbar buttons follow the menu actions found by object name, and a missing action
    // leaves its button disabled.
    actions.NewPosBut->setEnabled(addItem && addItem->isEnabled());
    actions.DeletePosBut->setEnabled(deleteItem && deleteItem->isEnabled());
    actions.OrderPropBut->setEnabled(true);
}

bool TOrderSelectionForm::performCommand(ChildCommand command)
{
    switch (command) {
    case ChildCommand::AddItem:
        AddOrders();
        return true;
    case ChildCommand::DeleteItem:
        DeleteRow();
        return true;
    case ChildCommand::Properties:
        ShowProperties();
        return true;
    case ChildCommand::Print:
        Print();
        return true;
    default:
        // False tells the caller the command is not one this window handles.
        return false;
    }
}

QString TOrderSelectionForm::DefaultFileName() const
{
    // The suggested name is the selection number with characters unfit for a file name replaced by
    // '_'.
    return MakeSafeFileName(selection().SelectionNo, QLatin1Char('_'));
}

// ---- saving ------------------------------------------------------------------------------

bool TOrderSelectionForm::saveToFile(const QString &name)
{
    // The frame's "Сохранить" hands over the window's own file: that is a save without a name.
    return SaveSelection(!m_isNew && name == m_fileName ? QString() : name);
}

bool TOrderSelectionForm::saveOwnFile()
{
    TzxfOrderSelection &s = selection();
    QString target = m_fileName;
    // The rename question comes only when the number differs, ignoring case, from the one last
    // loaded or saved.
    if (m_lastSelectionNo.compare(s.SelectionNo, Qt::CaseInsensitive) != 0
        && AskConfirm(QStringLiteral("Изменился номер выборки. Переименовать файл согласно нового номера?"))) {
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode::Save;
        request.objectName = QStringLiteral("SaveOrderDlg");
        request.title = QStringLiteral("Сохранить выборку...");
        request.filters = FileDialogFilters(kSaveFilters);
        request.folder = SelectionDir();
        request.fileName = DefaultFileName();
        request.defaultSuffix = QStringLiteral("zfs370");
        const auto chosen = RunFileDialog(dialogParent(), request);
        // A cancelled dialog abandons the whole save, and nothing is written.
        if (!chosen || chosen->files.isEmpty())
            return false;
        target = chosen->files.first();
    }
    // The data is always written to the current file first; the rename comes afterwards.
    if (!s.SaveToFile(m_fileName))
        return false;
    // The file is moved only when the chosen target is a different file, and its folder is created
    // first.
    if (!sameFile(target, m_fileName)) {
        makeFolderOf(target);
        // If the move fails the error is shown but the save still counts, and the window stays
        // bound to the old name.
        if (QFile::rename(m_fileName, target))
            m_fileName = target;
        else
            ShowError(QStringLiteral("Ошибка переноса файла!"));
    }
    return true;
}

// A write that failed (its reason shown by the writer) leaves the selection unsaved, so that
// closing still asks.
bool TOrderSelectionForm::SaveSelection(const QString &fileName)
{
    // A selection without a number is refused, and the properties dialog is posted so it can be
    // filled in.
    if (selection().SelectionNo.isEmpty()) {
        ShowError(QStringLiteral("Не указан номер заказа!"));
        PostMessage(Message::Properties);
        return false;
    }
    // A named save creates the folder, writes, and binds the window to that file as no longer new.
    if (!fileName.isEmpty()) {
        makeFolderOf(fileName);
        if (!selection().SaveToFile(fileName))
            return false;
        m_fileName = fileName;
        m_isNew = false;
    } else if (m_isNew || !saveOwnFile()) {
        return false; // a new selection has no file of its own yet: the frame saves it as
    }
    setWindowTitle(m_fileName);
    // The unsaved state is cleared only after a successful write.
    m_document->markSaved();
    updateStatusBar();
    // The saved number becomes the new baseline for the rename question.
    m_lastSelectionNo = selection().SelectionNo;
    UpdateCommands();
    return true;
}

void RegisterSelectionWindow()
{
    // The factory builds a selection window for the main form, taking the registry window whose
    // orders it should add, or null.
    ChildWindows().selection = [](TMainForm &mainForm, ChildWindow *source) -> ChildWindow * {
        return new TOrderSelectionForm(&mainForm, source);
    };
}

} // namespace zxf
