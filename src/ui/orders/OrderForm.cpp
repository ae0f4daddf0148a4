/*
 * Implements the order window: a table of the order's positions, a side panel with the selected
 * position's description and sketch, and the menus and frame commands that act on the order. Every
 * edit goes through OrderEditDocument, which owns the order, its undo stack and the table model.
 * Its changed, headerChanged and selectRow signals come back here to clamp and refresh the
 * selection, the description, the status bar and the enabled commands. m_selIndex is the state
 * shared by the selection, drawing and command code. Saving runs SaveOrder, then checkNumber, then
 * either a named write or saveOwnFile; after that the window is marked saved, may be registered,
 * and remembers the header values it was saved with.
 */
#include "ui/orders/OrderForm.h"
#include "ui_OrderForm.h"

#include "catalog/CatalogLookups.h"
#include "catalog/CatalogSnapshot.h"
#include "catalog/DM.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/TextUtils.h"
#include "engine/Construction.h"
#include "orders/LastOrderNumber.h"
#include "orders/Order.h"
#include "orders/OrderRegistry.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/Guarded.h"
#include "ui/common/WaitCursor.h"
#include "ui/exports/ExportCommands.h"
#include "ui/orders/OrderEditDocument.h"
#include "ui/orders/OrderPositionsModel.h"
#include "ui/orders/OrderRecalcRun.h"
#include "ui/orders/OrderWindowDialogs.h"
#include "ui/orders/PositionDescription.h"
#include "ui/orders/PositionTransfer.h"
#include "ui/reports/ReportListDlg.h"
#include "ui/shell/MainForm.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QUndoStack>

#include <algorithm>
#include <utility>

#include <optional>

namespace zxf {

namespace {

// The window's file name until LoadOrder or a save under a given name replaces m_fileName.
const QString kNewOrderFileName = QStringLiteral("NewOrder.zfo370");
// Label and pattern pairs separated by '|', turned into dialog filters by FileDialogFilters;
// AddFromFile opens with filterIndex 1.
const QString kOpenFilters =
    QStringLiteral("Заказ 370 (*.zfo370)|*.zfo370|Заказ 317 (*.zfo)|*.zfo|Выборка (*.zfs370)|*.zfs370");
// Filters for the rename dialog in saveOwnFile.
const QString kSaveFilters = QStringLiteral("Заказ (*.zfo370)|*.zfo370|Все файлы (*.*)|*.*");
// Background of Panel1, set in setupPanel.
const QColor kPanelColor(255, 255, 174);
// Starting width of the side pane; the splitter gives the list the rest, e.g. a 1000 wide window
// starts as 761 and 239.
constexpr int kPanelWidth = 239;
// The columns that fit their content: the first five, and the money with four decimals and the
// currency's name.
constexpr int kFittedColumns[] = {OrderPositionsModel::CheckColumn, OrderPositionsModel::PosNoColumn,
                                  OrderPositionsModel::WidthColumn, OrderPositionsModel::HeightColumn,
                                  OrderPositionsModel::CountColumn, OrderPositionsModel::PriceColumn,
                                  OrderPositionsModel::CostColumn};

// Gives a registry only when the data module and its order list table exist; otherwise nullopt,
// and every caller here then skips registration or the duplicate number lookup without a message.
std::optional<OrderRegistry> openRegistry()
{
    TDM *dm = DM();
    if (!dm || !dm->T_OrderList)
        return std::nullopt;
    return OrderRegistry(dm->T_OrderList->database(), OrderRegistry::Folders::FromConfig());
}

// May be null; each caller in this file checks it before use.
std::shared_ptr<const CatalogSnapshot> currentCatalog() { return CatalogSnapshot::current(); }

// Compares absolute paths ignoring case, so "C:/Orders/A.zfo370" and "c:/orders/a.zfo370" count as
// one file; saveOwnFile uses this to decide whether a move is needed.
bool sameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

// A target name moved into the orders folder when the installation has one.
QString inOrdersDir(const QString &fileName)
{
    // With no orders folder configured the name is kept as given, including its folder.
    if (OrdersDir().isEmpty())
        return fileName;
    // Keeps only the file part, e.g. "D:/tmp/123.zfo370" with orders folder "E:/Orders" becomes
    // "E:/Orders/123.zfo370".
    return QDir(OrdersDir()).filePath(QFileInfo(fileName).fileName());
}

// Creates any missing folders of the path before a write or move; its result is not checked, so a
// failure shows up as a failed write.
void makeFolderOf(const QString &fileName) { QDir().mkpath(QFileInfo(fileName).absolutePath()); }

} // namespace

TOrderForm::TOrderForm(TMainForm *mainForm, QWidget *parent)
    : DocumentWindow(mainForm, kNewOrderFileName, parent)
    , m_ui(std::make_unique<Ui::TOrderForm>())
    , m_document(new OrderEditDocument(this))
{
    m_ui->setupUi(this);
    setWindowTitle(m_fileName);
    setupList();
    setupPanel();
    setupMenus();
    // Four status labels; updateStatusBar fills the first three with number, customer and object
    // and clears the fourth.
    m_statusPanels = addStatusPanels(m_ui->StatusBar, {70, 150, 150, 50});

    // Defaults are applied before markSaved, so a fresh window that holds only defaults reports
    // Saved() as true.
    applyFirmDefaults();
    m_document->markSaved();

    // These handlers run inside Guarded, like the other signal and event handlers in this file.
    connect(m_document, &OrderEditDocument::changed, this, [this] { Guarded([this] { afterChange(); }); });
    connect(m_document, &OrderEditDocument::headerChanged, this, [this] {
        Guarded([this] {
            publishCurrencyContext();
            updateStatusBar();
        });
    });
    // Lets the document move the cursor to a row it has just inserted or changed.
    connect(m_document, &OrderEditDocument::selectRow, this, [this](int row) { selectRow(row); });
    // Keeps the Paste command's enabled state in step with whatever the clipboard holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { updateCommands(); });
    updateStatusBar();
    updateCommands();
}

// Member destructors run first, so m_ui is gone before the QObject base deletes the document;
// cutting its signals first keeps them from reaching handlers that use m_ui.
TOrderForm::~TOrderForm() { m_document->disconnect(this); }

// The order lives in the document; the window keeps no copy.
TzxfOrder &TOrderForm::order() const { return m_document->order(); }

bool TOrderForm::Saved() const { return m_document->isSaved(); }

void TOrderForm::setupList()
{
    QTableView *list = m_ui->ListView;
    setUpDocumentList(list, m_document->model());
    QHeaderView *header = list->horizontalHeader();
    // Fits the seven columns listed in kFittedColumns to their contents.
    fitColumnsToContent(list, QList<int>(std::begin(kFittedColumns), std::end(kFittedColumns)));
    // The name column gets a fixed starting width instead of fitting its content.
    header->resizeSection(OrderPositionsModel::NameColumn, 300);
    // Clicking the check header toggles all rows, the number and name headers sort, and any other
    // header does nothing.
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        Guarded([this, section] {
            if (section == OrderPositionsModel::CheckColumn)
                toggleAllChecks();
            else if (section == OrderPositionsModel::PosNoColumn)
                m_document->sortByPosition();
            else if (section == OrderPositionsModel::NameColumn)
                m_document->sortByProduct();
        });
    });
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded([this] { selectionChanged(); }); });
    // A new order of the rows moves the current row with its position without telling.
    connect(m_document->model(), &QAbstractItemModel::layoutChanged, this,
            [this] { Guarded([this] { selectionChanged(); }); });
    // Double click edits the current position, just as Enter does in eventFilter.
    connect(list, &QTableView::doubleClicked, this, [this] { Guarded([this] { EditPosition(); }); });
    // Routes the list's key presses to eventFilter for Space and Enter.
    list->installEventFilter(this);
}

void TOrderForm::setupPanel()
{
    QPalette palette = m_ui->Panel1->palette();
    palette.setColor(QPalette::Window, kPanelColor);
    m_ui->Panel1->setPalette(palette);
    QPalette white = m_ui->PaintBox->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_ui->PaintBox->setPalette(white);
    // Panel clicks open the properties and PaintBox painting is done in eventFilter.
    m_ui->Panel1->installEventFilter(this);
    m_ui->PaintBox->installEventFilter(this);
    // On resize only the list grows or shrinks; the side pane keeps its width.
    m_ui->Splitter1->setStretchFactor(0, 1);
    m_ui->Splitter1->setStretchFactor(1, 0);
    m_ui->Splitter1->setSizes({width() - kPanelWidth, kPanelWidth});
}

void TOrderForm::setupMenus()
{
    QMenu *editMenu = addEditMenu(m_document->undoStack());
    editMenu->addSeparator();
    // updateCommands finds actions by these object names through findChild, so a renamed action
    // would never be enabled or disabled.
    addCommand(editMenu, "CopyItem", QStringLiteral("&Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C),
               &TOrderForm::CopyPositions);
    addCommand(editMenu, "PasteItem", QStringLiteral("&Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V),
               &TOrderForm::PastePositions);
    // Select All goes straight to the view and is not an undoable edit.
    connect(addCommand(editMenu, "SelectAllItem", QStringLiteral("&Выделить все"), QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, m_ui->ListView, &QTableView::selectAll);
    addCommand(editMenu, "ClearItem", QStringLiteral("Очистить "), {}, &TOrderForm::DeleteAllPositions);
    addCommand(editMenu, "AddFromFileItem", QStringLiteral("&Добавить из файла..."), {}, &TOrderForm::AddFromFile);

    QMenu *orderMenu = addMenu("OrderMenu", QStringLiteral("&Заказ"));
    addCommand(orderMenu, "PropertiesItem", QStringLiteral("&Реквизиты..."), {}, &TOrderForm::ShowProperties);
    addCommand(orderMenu, "NewPositionItem", QStringLiteral("Новая позиция..."), QKeySequence(Qt::Key_Insert),
               &TOrderForm::NewPosition);
    addCommand(orderMenu, "EditPositionItem", QStringLiteral("Изменить позицию ..."), {}, &TOrderForm::EditPosition);
    addCommand(orderMenu, "DeletePositionItem", QStringLiteral("&Удалить позицию"),
               QKeySequence(Qt::CTRL | Qt::Key_Delete), &TOrderForm::DeletePosition);
    addCommand(orderMenu, "RecalcItem", QStringLiteral("Пересчитать"), QKeySequence(Qt::CTRL | Qt::Key_R),
               &TOrderForm::Recalculate);
    addCommand(orderMenu, "RegisterItem", QStringLiteral("Зарегистрировать"), {}, &TOrderForm::RegisterOrder);
    QMenu *sortMenu = orderMenu->addMenu(QStringLiteral("Сортировать"));
    sortMenu->setObjectName(QStringLiteral("SortMenu"));
    connect(addCommand(sortMenu, "SortByPositionItem", QStringLiteral("По позициям")), &QAction::triggered, this,
            [this] { Guarded([this] { m_document->sortByPosition(); }); });
    connect(addCommand(sortMenu, "SortByProductItem", QStringLiteral("По изделиям")), &QAction::triggered, this,
            [this] { Guarded([this] { m_document->sortByProduct(); }); });

    // The exports act on the whole order; whether they are shown comes from ExportCommandsVisible,
    // and updateCommands enables them only when some position is checked.
    addExports(QStringLiteral("Экспорт в специальном формате"),
               {{"TBMExportItem", "Формат \"ТБМ Навигатор\"", [this] { RunOrderExport(ExportKind::Tbm, order(), this); }},
                {"VorneExportItem", "Формат \"ВорнеБела\"", [this] { RunOrderExport(ExportKind::Vorne, order(), this); }},
                {"XMLExportItem", "Формат XML", [this] { RunOrderExport(ExportKind::Xml, order(), this); }}},
               ExportCommandsVisible());
}

// Copies the firm's default systems, colors, currency and tax settings into a new order when a
// setup exists; colors and currencies are filled only when a catalog snapshot exists.
void TOrderForm::applyFirmDefaults()
{
    TzxfOrder &o = order();
    if (SetupExists()) {
        const TzxfSetup &setup = Setup();
        o.ProfSys = setup.DefProfSys;
        o.FurnSys = setup.DefFurnSys;
        o.Handle = setup.DefHandle;
        o.Falz = setup.DefFalzType;
        o.Dorn = setup.DefDornType;
        o.StulpType = setup.DefStulpFalzType;
        o.OpenType = setup.DefFlugelType;
        o.Material = setup.DefMaterial;
        o.CurrencyID = setup.CurCurrency;
        o.PriceGroupNo = setup.PriceGrpNo;
        o.NDSTax = setup.NDSTax;
        o.GetTotalNDS = setup.TotalNDS;
        o.ShowIncludeNDS = setup.ShowIncludingNDS;
    }
    const auto catalog = currentCatalog();
    if (!catalog)
        return;
    o.InnerProfColor = GetSystemBaseColor(*catalog, o.ProfSys);
    // The outer profile color starts equal to the inner one.
    o.OuterProfColor = o.InnerProfColor;
    o.FurnColor = GetSystemBaseColor(*catalog, o.FurnSys);
    o.Currencies = CurrentCurrencyItems();
}

// Publishes the order's price context, then passes the currency name to the model for the money
// columns; with no catalog the name is empty.
void TOrderForm::publishCurrencyContext()
{
    const TzxfOrder &o = order();
    PublishPriceContext(o);
    const auto catalog = currentCatalog();
    m_document->model()->setCurrencyName(catalog ? GetCurrencyName(*catalog, o.CurrencyID) : QString());
}

void TOrderForm::activated()
{
    setWindowTitle(m_fileName);
    publishCurrencyContext();
    // With no main form only the caption, the currency context and a repaint are refreshed.
    if (m_mainForm)
        m_mainForm->UpdateMenuItems();
    update();
}

// The properties dialog is queued through post rather than run inside startUp.
void TOrderForm::startUp() { PostMessage(Message::Properties); }

void TOrderForm::PostMessage(Message message)
{
    // Any message other than Properties runs Recalculate.
    post([this, message] { message == Message::Properties ? ShowProperties() : Recalculate(); });
}

// ---- reading ----------------------------------------------------------------------------

bool TOrderForm::LoadOrder(const QString &fileName)
{
    // An empty name fails without touching the current order.
    if (fileName.isEmpty())
        return false;
    bool converted = false;
    // The read runs inside replaceContent; converted is set by LoadFromFile and checked below.
    const bool read = m_document->replaceContent([&](TzxfOrder &o) { return o.LoadFromFile(fileName, converted); });
    if (!read)
        return false; // shown by the read; the window stays a new order bound to no file
    m_fileName = fileName;
    m_isNew = false;
    // Remembers the header as read; saveOwnFile compares m_lastOrderNo with the current number to
    // detect a renumbering.
    m_lastOrderNo = order().OrderNo;
    m_lastCustomer = order().Customer;
    m_lastObject = order().ObjectName;
    // A converted read is marked unsaved, so the window counts as changed although nothing was
    // edited.
    if (converted)
        m_document->markUnsavedRead();
    publishCurrencyContext();
    m_ui->ListView->resizeColumnToContents(OrderPositionsModel::CheckColumn);
    // selectRow clamps m_selIndex to the new row count, so an old index from before the read
    // cannot go past the end.
    selectRow(m_selIndex);
    m_ui->ListView->setFocus();
    setWindowTitle(m_fileName);
    updateStatusBar();
    updateCommands();
    return true;
}

// ---- selection, drawing ------------------------------------------------------------------

TzxfConstruction *TOrderForm::selectedPosition() const
{
    // Returns null for -1 and for an index left past the end by a deletion, so callers need only a
    // null check.
    return m_selIndex >= 0 && m_selIndex < order().Count() ? order().Positions(m_selIndex) : nullptr;
}

// Clamps first: row 5 in an order of 3 becomes 2, and an empty order gives -1, which clears the
// selection.
void TOrderForm::selectRow(int row)
{
    QTableView *list = m_ui->ListView;
    if (row >= order().Count())
        row = order().Count() - 1;
    if (row < 0) {
        list->selectionModel()->clear();
        m_selIndex = -1;
        showSelectedPosition();
        updateCommands();
        return;
    }
    // setCurrentIndex raises currentRowChanged only when the row changes; the explicit
    // selectionChanged call covers a row that was already current.
    const QModelIndex index = list->model()->index(row, OrderPositionsModel::PosNoColumn);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
    selectionChanged();
}

// m_selIndex always follows the view's current index, or -1 when the view has none.
void TOrderForm::selectionChanged()
{
    const QModelIndex current = m_ui->ListView->selectionModel()->currentIndex();
    m_selIndex = current.isValid() ? current.row() : -1;
    showSelectedPosition();
    updateCommands();
}

void TOrderForm::showSelectedPosition()
{
    QPlainTextEdit *info = m_ui->ConstructionInfo;
    // Cleared first, so with no position or no catalog the memo stays empty.
    info->clear();
    const TzxfConstruction *position = selectedPosition();
    const auto catalog = currentCatalog();
    if (position && catalog) {
        try {
            info->setPlainText(PositionDescription(*catalog, *position).join(QLatin1Char('\n')));
        } catch (const std::exception &) {
            // A description the catalog cannot give leaves the memo as far as it came.
        }
    }
    info->moveCursor(QTextCursor::Start);
    // The sketch depends on the selection too, so the box is repainted here.
    m_ui->PaintBox->update();
}

bool TOrderForm::eventFilter(QObject *watched, QEvent *event)
{
    // Paint is handled fully here: the box is filled white and true stops the default painting.
    if (watched == m_ui->PaintBox && event->type() == QEvent::Paint) {
        QPainter painter(m_ui->PaintBox);
        painter.fillRect(m_ui->PaintBox->rect(), Qt::white);
        if (const TzxfConstruction *position = selectedPosition()) {
            painter.setRenderHint(QPainter::Antialiasing);
            try {
                position->Draw(painter, QRectF(m_ui->PaintBox->rect()), 0, AllSizeGridOptions);
            } catch (const std::exception &) {
                // A sketch that cannot be drawn leaves the box white.
            }
        }
        return true;
    }
    // A mouse release anywhere on the panel opens the order's properties.
    if (watched == m_ui->Panel1 && event->type() == QEvent::MouseButtonRelease) {
        Guarded([this] { ShowProperties(); });
        return true;
    }
    // Only bare Space and Enter or Return are taken; with a modifier, or for any other key, the
    // event goes on to default handling.
    if (watched == m_ui->ListView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            Guarded([this] { toggleCurrentCheck(); });
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            Guarded([this] { EditPosition(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- commands -----------------------------------------------------------------------------

void TOrderForm::toggleCurrentCheck()
{
    // Goes through the document, so toggling one check is an undoable step.
    if (const TzxfConstruction *position = selectedPosition())
        m_document->setIncluded({m_selIndex}, !position->Included);
}

void TOrderForm::toggleAllChecks()
{
    const int count = order().Count();
    if (count == 0)
        return;
    // The new state is the inverse of the first row only: if row 0 is included, every row becomes
    // excluded, whatever the others were.
    const bool included = !order().Positions(0)->Included;
    QList<int> rows;
    for (int i = 0; i < count; ++i)
        rows << i;
    m_document->setIncluded(rows, included);
}

void TOrderForm::NewPosition()
{
    TzxfOrder &o = order();
    // Owned here until it is in the order: a cancelled dialog frees it.
    auto position = std::make_unique<TzxfConstruction>(&o);
    // Either dialog's cancel returns, and the unique_ptr frees the new position.
    if (!OrderDialogs().positionProperties(this, o, position.get()))
        return;
    if (!OrderDialogs().fitting(this, position.get()))
        return;
    // The order receives the position's serialized record at the end, not this object, which is
    // freed on return.
    m_document->insertPositions(o.Count(), {OrderPositionsModel::positionRecord(*position)},
                                QStringLiteral("новая позиция"));
}

void TOrderForm::EditPosition()
{
    const TzxfConstruction *selected = selectedPosition();
    if (!selected)
        return;
    // The index is captured before the modal dialog, and the undo record's old state is read from
    // the order at that index.
    const int index = m_selIndex;
    // The dialog edits a copy, so cancelling leaves the position untouched; the old and new
    // records go in as one undoable change.
    auto copy = std::make_unique<TzxfConstruction>(&order());
    copy->AssignFrom(*selected);
    if (!OrderDialogs().fitting(this, copy.get()))
        return;
    m_document->changePositions({{index, OrderPositionsModel::positionRecord(*order().Positions(index)),
                                  OrderPositionsModel::positionRecord(*copy)}},
                                QStringLiteral("изменение позиции"));
}

void TOrderForm::DeletePosition()
{
    // Nothing is deleted without a selection and a confirmation, but commands and sketch are
    // refreshed either way.
    if (selectedPosition() && AskConfirm(QStringLiteral("Удалить позицию?")))
        m_document->deletePositions(m_selIndex, 1, QStringLiteral("удаление позиции"));
    updateCommands();
    m_ui->PaintBox->update();
}

void TOrderForm::DeleteAllPositions()
{
    // Deletes from row 0 for the full count; an empty order gives a count of 0.
    if (AskConfirm(QStringLiteral("Удалить все позиции?")))
        m_document->deletePositions(0, order().Count(), QStringLiteral("удаление всех позиций"));
}

void TOrderForm::Print()
{
    TReportListDlg(this).Execute(order());
}

void TOrderForm::ShowProperties()
{
    TzxfOrder &o = order();
    // The dialog edits the order directly; its result is captured as after and the before state
    // restored, so an accepted change enters only through changeHeader as one undo step.
    const OrderHeader before = OrderHeader::Of(o);
    bool priceChanged = false;
    bool accepted = false;
    try {
        accepted = OrderDialogs().orderProperties(this, o, priceChanged);
    } catch (...) {
        // On an exception the header goes back to before and the exception goes on.
        before.applyTo(o);
        throw;
    }
    const OrderHeader after = OrderHeader::Of(o);
    before.applyTo(o);
    if (accepted) {
        m_document->changeHeader(before, after);
        // Only an order with positions and a price-related change gets the warning and a queued
        // recalculation.
        if (o.Count() > 0 && priceChanged) {
            ShowWarning(QStringLiteral("Были изменены настройки, влияющие на цену изделий.\r\n"
                                       "Для корректной работы необходимо пересчитать заказ!"));
            PostMessage(Message::Recalculate);
        }
    }
    updateStatusBar();
    updateCommands();
}

void TOrderForm::Recalculate()
{
    // m_busy stops a second run, such as a queued one, while this one is running; the scope guard
    // clears it even if the run throws.
    if (m_busy || !AskConfirm(QStringLiteral("Пересчитать выделенные изделия с текущими установками?")))
        return;
    m_busy = true;
    const auto busyEnd = qScopeGuard([this] { m_busy = false; });
    const RecalcOutcome outcome = RecalculatePositions(this, order());
    // The changes the run produced go in as one undo step, then a failure, if any, is shown with
    // that position's number.
    m_document->changePositions(outcome.changes, QStringLiteral("пересчет"));
    if (outcome.failedIndex >= 0)
        ShowError(
            QStringLiteral("%1\r\n[Позиция: %2]").arg(outcome.error, order().Positions(outcome.failedIndex)->PosNo));
    updateCommands();
}

void TOrderForm::RegisterOrder()
{
    // Passes false as the last argument, where the automatic registration in SaveOrder passes
    // true.
    if (auto registry = openRegistry())
        registry->RegisterOrder(order(), m_fileName, m_lastOrderNo, false);
}

void TOrderForm::AddFromFile()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::OpenFile;
    request.objectName = QStringLiteral("OpenOrderDlg");
    request.title = QStringLiteral("Открыть...");
    request.filters = FileDialogFilters(kOpenFilters);
    request.filterIndex = 1;
    request.folder = OrdersDir();
    request.defaultSuffix = QStringLiteral("zfo370");
    const auto chosen = RunFileDialog(this, request);
    if (!chosen || chosen->files.isEmpty())
        return;
    const QString file = chosen->files.first();
    QList<QByteArray> records;
    try {
        // The file is read into a separate order, and its records are renumbered against the
        // current order before insertion.
        TzxfOrder source;
        bool converted = false;
        if (!source.LoadFromFile(file, converted))
            return; // the read has shown why
        records = PositionTransfer::Renumbered(PositionTransfer::Records(source), order());
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("Ошибка добаления изделий из файла [%1]!\r\n(%2)").arg(file, ExceptionText(e)));
        return;
    }
    // A file with no positions changes nothing.
    if (records.isEmpty())
        return;
    // The warning and queued recalculation come only when positions already existed before the
    // addition.
    const bool hadPositions = order().Count() > 0;
    m_document->insertPositions(order().Count(), records, QStringLiteral("добавление из файла"));
    if (hadPositions) {
        ShowWarning(QStringLiteral("Для корректной работы необходимо пересчитать заказ!"));
        PostMessage(Message::Recalculate);
    }
}

void TOrderForm::CopyPositions()
{
    const TzxfConstruction *position = selectedPosition();
    if (!position)
        return;
    // The clipboard takes ownership of the QMimeData once setMimeData is called.
    auto *data = new QMimeData;
    data->setData(PositionTransfer::MimeType,
                  PositionTransfer::Encode({OrderPositionsModel::positionRecord(*position)}));
    // Plain text of number and name, separated by a tab, for pasting outside the program.
    data->setText(position->PosNo + QLatin1Char('\t') + position->Name);
    QGuiApplication::clipboard()->setMimeData(data);
}

void TOrderForm::PastePositions()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!PositionTransfer::HasPositions(data))
        return;
    // Pasted records are renumbered against the current order and appended at the end.
    const QList<QByteArray> records =
        PositionTransfer::Renumbered(PositionTransfer::Decode(data->data(PositionTransfer::MimeType)), order());
    m_document->insertPositions(order().Count(), records, QStringLiteral("вставка позиций"));
}

// ---- state -----------------------------------------------------------------------------

void TOrderForm::updateStatusBar()
{
    const TzxfOrder &o = order();
    m_statusPanels.at(0)->setText(o.OrderNo);
    m_statusPanels.at(1)->setText(o.Customer);
    m_statusPanels.at(2)->setText(o.ObjectName);
    m_statusPanels.at(3)->clear();
}

// Clamps after every document change, e.g. deleting the last of 4 positions with 3 selected moves
// the selection to 2, then refreshes the panel and commands.
void TOrderForm::afterChange()
{
    if (m_selIndex >= order().Count())
        m_selIndex = order().Count() - 1;
    showSelectedPosition();
    updateCommands();
}

void TOrderForm::updateCommands()
{
    const bool selected = selectedPosition() != nullptr;
    const auto enable = [this](const char *name, bool on) {
        if (QAction *action = findChild<QAction *>(QLatin1String(name)))
            action->setEnabled(on);
    };
    enable("CopyItem", selected);
    enable("EditPositionItem", selected);
    enable("DeletePositionItem", selected);
    enable("PasteItem", PositionTransfer::HasPositions(QGuiApplication::clipboard()->mimeData()));
    enable("SelectAllItem", order().Count() > 0);
    // Recalculation and the exports need at least one checked position.
    enable("RecalcItem", order().HasChecked());
    enableExports(order().HasChecked());
    updateMainWindowCommands();
}

// Save commands follow the saved state, Save As is always on, Print needs a checked position, and
// editing and deleting need a selection.
void TOrderForm::updateFrameActions(const FrameActions &actions)
{
    const bool saved = Saved();
    const bool selected = selectedPosition() != nullptr;
    actions.SaveItem->setEnabled(!saved);
    actions.SaveBut->setEnabled(!saved);
    actions.SaveAsItem->setEnabled(true);
    actions.SaveAllItem->setEnabled(!saved);
    actions.PrintBut->setEnabled(order().HasChecked());
    actions.NewPosBut->setEnabled(true);
    actions.EditPosBut->setEnabled(selected);
    actions.DeletePosBut->setEnabled(selected);
    actions.OrderPropBut->setEnabled(true);
}

bool TOrderForm::performCommand(ChildCommand command)
{
    // Returns false for commands this window does not handle.
    switch (command) {
    case ChildCommand::AddItem:
        NewPosition();
        return true;
    case ChildCommand::EditItem:
        EditPosition();
        return true;
    case ChildCommand::DeleteItem:
        DeletePosition();
        return true;
    case ChildCommand::Properties:
        ShowProperties();
        return true;
    case ChildCommand::Print:
        Print();
        return true;
    default:
        return false;
    }
}

// Built from the order number with unsafe characters replaced by '_'.
QString TOrderForm::DefaultFileName() const { return MakeSafeFileName(order().OrderNo, QLatin1Char('_')); }

// ---- saving ------------------------------------------------------------------------------

bool TOrderForm::saveToFile(const QString &name)
{
    // The frame's "Сохранить" hands over the window's own file: that is a save without a name.
    return SaveOrder(!m_isNew && name == m_fileName ? QString() : name);
}

// Fails when the number is empty, or when a new order's number is already registered, and then
// reopens the properties so it can be changed.
bool TOrderForm::checkNumber()
{
    const TzxfOrder &o = order();
    if (o.OrderNo.isEmpty()) {
        ShowError(QStringLiteral("Не указан номер заказа!"));
        PostMessage(Message::Properties);
        return false;
    }
    DateTime regDate;
    // Only a window not yet bound to a file checks the registry; with no registry the check
    // passes.
    if (m_isNew) {
        if (auto registry = openRegistry(); registry && registry->FindRegistered(o.OrderNo, &regDate)) {
            ShowError(QStringLiteral("Заказ с номером %1 был зарегистрирован %2!\r\nУкажите другой номер заказа.")
                          .arg(o.OrderNo, regDate.toDateString()));
            PostMessage(Message::Properties);
            return false;
        }
    }
    return true;
}

bool TOrderForm::writeOrder(const QString &fileName)
{
    makeFolderOf(fileName);
    return order().SaveToFile(fileName);
}

// A failed write of the last number is only shown; the save still counts as done.
void TOrderForm::writeLastNumber()
{
    try {
        LastOrderNumber::Write(OrdersDir(), order().OrderNo);
    } catch (const Error &e) {
        ShowError(e.message()); // the order itself is saved
    }
}

bool TOrderForm::saveOwnFile()
{
    // Compared ignoring case, so "a12" after "A12" is not a renumbering.
    const bool renumbered = m_lastOrderNo.compare(order().OrderNo, Qt::CaseInsensitive) != 0;
    QString target = m_fileName;
    if (renumbered
        && AskConfirm(QStringLiteral("Изменился номер заказа. Переименовать файл согласно нового номера?"))) {
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode::Save;
        request.objectName = QStringLiteral("SaveOrderDlg");
        request.title = QStringLiteral("Сохранить заказ...");
        request.filters = FileDialogFilters(kSaveFilters);
        request.folder = OrdersDir();
        request.fileName = DefaultFileName();
        request.defaultSuffix = QStringLiteral("zfo370");
        // A cancelled dialog returns before anything is written.
        const auto chosen = RunFileDialog(dialogParent(), request);
        if (!chosen || chosen->files.isEmpty())
            return false;
        target = chosen->files.first();
    }
    // The target always ends up in the orders folder when one is configured.
    target = inOrdersDir(target);
    // The order is always written to its current file first, then moved if the target differs.
    if (!writeOrder(m_fileName))
        return false;
    if (!sameFile(target, m_fileName)) {
        makeFolderOf(target);
        // An existing target is removed only after confirmation; declining returns false, with the
        // order already written to its old file.
        if (QFileInfo::exists(target)) {
            if (!AskConfirm(QStringLiteral("Файл %1 уже существует! Переписать поверх?").arg(target)))
                return false;
            QFile::remove(target);
        }
        // If the move fails, m_fileName keeps the old file, the error is shown, and the save still
        // returns true.
        if (QFile::rename(m_fileName, target))
            m_fileName = target;
        else
            ShowError(QStringLiteral("Ошибка переноса файла заказа согласно статуса!"));
    }
    if (renumbered)
        writeLastNumber();
    return true;
}

bool TOrderForm::SaveOrder(const QString &fileName)
{
    // A new order has no file of its own, so an unnamed save fails here.
    if (fileName.isEmpty() && m_isNew)
        return false; // a new order has no file of its own yet: the frame saves it as
    if (!checkNumber())
        return false;
    // A named save writes into the orders folder, binds the window to that file and writes the
    // last number.
    if (!fileName.isEmpty()) {
        const QString target = inOrdersDir(fileName);
        if (!writeOrder(target))
            return false;
        m_fileName = target;
        m_isNew = false;
        writeLastNumber();
    } else if (!saveOwnFile()) {
        return false;
    }
    setWindowTitle(m_fileName);
    m_document->markSaved();
    updateStatusBar();
    // Registration runs before m_lastOrderNo is updated, so the registry gets the number as it was
    // before this save.
    if (SetupExists() && Setup().AutoReg)
        if (auto registry = openRegistry())
            registry->RegisterOrder(order(), m_fileName, m_lastOrderNo, true);
    // Saved header values become the base for the next renumbering check.
    m_lastOrderNo = order().OrderNo;
    m_lastCustomer = order().Customer;
    m_lastObject = order().ObjectName;
    updateCommands();
    return true;
}

// ---- closing and placement -------------------------------------------------------------------

void RegisterOrderWindow()
{
    // The factory creates the window with the main form and no parent widget.
    ChildWindows().order = [](TMainForm &mainForm) -> ChildWindow * { return new TOrderForm(&mainForm); };
}

} // namespace zxf
