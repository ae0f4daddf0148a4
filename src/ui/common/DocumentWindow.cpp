/*
 * Implements the base that the document child windows share. The constructor ties the MDI area's
 * activation signal to activated(). The protected helpers build the window's status panels,
 * document list, menus and export items, and addMenu and addExports fill m_menus, m_serviceMenu
 * and m_exportItems, which childMenus hands to the main window to merge. closeEvent lets
 * closeQuestion decide between closing, saving and staying open. resizeEvent stores the window's
 * state, and showEvent places the window once, guarded by m_placed.
 */
#include "ui/common/DocumentWindow.h"

#include "config/Setup.h"
#include "ui/common/ChildFrame.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxes.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace zxf {

namespace {

// Used by setUpDocumentList together with bold; the row height there is measured from the font
// after this size is set.
constexpr int kListFontPixels = 12;

} // namespace

DocumentWindow::DocumentWindow(TMainForm *mainForm, const QString &newFileName, QWidget *parent)
    : QWidget(parent)
    , m_mainForm(mainForm)
    , m_fileName(newFileName)
{
    setWindowTitle(m_fileName);
    // Without a main form there is no MDI area to listen to, and activated() is never called. The
    // signal fires for every sub-window of the area, so the lambda keeps only the one holding this
    // widget; window can be null when no sub-window is active.
    if (m_mainForm)
        connect(m_mainForm->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
            if (window && window->widget() == this)
                Guarded([this] { activated(); });
        });
}

QList<QLabel *> DocumentWindow::addStatusPanels(QStatusBar *bar, std::initializer_list<int> widths)
{
    QList<QLabel *> panels;
    for (int width : widths) {
        auto *panel = new QLabel(bar);
        // panels.size() is read before the append below, so the names run StatusPanel0,
        // StatusPanel1 and so on in the order of the widths.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(panels.size()));
        panel->setMinimumWidth(width);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        // Only the last panel gets stretch 1. For widths {100, 80, 200}, the third pass has size
        // 2, and 2 + 1 == 3, so panel 2 takes the spare room while the others keep their minimum.
        bar->addWidget(panel, panels.size() + 1 == qsizetype(widths.size()) ? 1 : 0);
        panels << panel;
    }
    return panels;
}

void DocumentWindow::setUpDocumentList(QTableView *list, QAbstractItemModel *model)
{
    list->setModel(model);
    QFont font = list->font();
    font.setBold(true);
    font.setPixelSize(kListFontPixels);
    list->setFont(font);
    list->verticalHeader()->hide();
    // Measured after setFont above, so a row is the bold 12-pixel line height plus 6 pixels;
    // swapping the order would size rows for the old font.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    QHeaderView *header = list->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    // ResizeToContents columns measure at most 200 rows rather than every row, which bounds the
    // cost on long documents.
    header->setResizeContentsPrecision(200);
}

void DocumentWindow::fitColumnsToContent(QTableView *list, const QList<int> &columns)
{
    // Must run after the list has its model, because the signal connections below are made on the
    // model it holds now.
    for (int column : columns)
        list->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Once for a run of changes: an order file adds its positions one insertion each, a
    // recalculation rewrites every row.
    const auto fitLater = [this, list, columns] {
        // std::exchange returns the old flag, so only the first change of a burst queues a refit;
        // the rest return while it is pending.
        if (std::exchange(m_fitPending, true))
            return;
        // Queued, the resize runs from the event loop after the current run of insertions or
        // rewrites has finished, once for all of them.
        QMetaObject::invokeMethod(
            list,
            [this, list, columns] {
                // Cleared before resizing, so a change that arrives after this point queues a new
                // refit.
                m_fitPending = false;
                for (int column : columns)
                    list->resizeColumnToContents(column);
            },
            Qt::QueuedConnection);
    };
    // The list is the context object, so these connections end with the list; insertions, removals
    // and data rewrites all lead to the same deferred fit.
    for (auto rowsChanged : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(list->model(), rowsChanged, list, fitLater);
    connect(list->model(), &QAbstractItemModel::dataChanged, list, fitLater);
}

QMenu *DocumentWindow::addMenu(const char *name, const QString &title)
{
    // Parented to the window, which owns it; m_menus keeps the order in which childMenus hands the
    // menus over.
    auto *menu = new QMenu(title, this);
    menu->setObjectName(QLatin1String(name));
    m_menus << menu;
    return menu;
}

QMenu *DocumentWindow::addEditMenu(QUndoStack *stack)
{
    QMenu *menu = addMenu("EditMenu", QStringLiteral("&Редактировать"));
    // The stack's undo and redo actions follow the stack themselves: they are enabled only while
    // there is something to undo or redo, and they carry the command's text after the given
    // prefix.
    QAction *undo = stack->createUndoAction(this, QStringLiteral("Отменить"));
    undo->setObjectName(QStringLiteral("UndoItem"));
    QAction *redo = stack->createRedoAction(this, QStringLiteral("Повторить"));
    redo->setObjectName(QStringLiteral("RedoItem"));
    for (auto [action, key] :
         {std::pair{undo, QKeySequence(Qt::CTRL | Qt::Key_Z)}, std::pair{redo, QKeySequence(Qt::CTRL | Qt::Key_Y)}}) {
        action->setShortcut(key);
        // WidgetWithChildrenShortcut, together with addAction on this window, makes Ctrl+Z and
        // Ctrl+Y act only while focus is inside this window, so one open document does not undo
        // another's changes. addAction is needed because a shortcut works only for an action added
        // to a widget.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        menu->addAction(action);
    }
    return menu;
}

QAction *DocumentWindow::addCommand(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut)
{
    return AddChildCommand(this, menu, name, text, shortcut);
}

void DocumentWindow::connectGuarded(QAction *action, std::function<void()> handler)
{
    // The handler is moved into the lambda and runs through Guarded; with this as context, the
    // connection ends when the window is destroyed.
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { Guarded(handler); });
}

void DocumentWindow::addExports(const QString &subMenuTitle, std::initializer_list<ExportItem> items, bool visible)
{
    // A fresh menu on each call, parented to the window. With an empty subMenuTitle the items go
    // straight into it, otherwise into a sub-menu of that title.
    m_serviceMenu = new QMenu(QStringLiteral("Сервис"), this);
    m_serviceMenu->setObjectName(QStringLiteral("ServiceMenu"));
    QMenu *holder = subMenuTitle.isEmpty() ? m_serviceMenu : m_serviceMenu->addMenu(subMenuTitle);
    for (const ExportItem &export_ : items) {
        QAction *item = holder->addAction(QString::fromUtf8(export_.text));
        item->setObjectName(QLatin1String(export_.name));
        item->setVisible(visible);
        connectGuarded(item, export_.run);
        m_exportItems << item;
    }
    // Each item and the menu's own action both take visible, so with visible false neither the
    // items nor the menu appear.
    m_serviceMenu->menuAction()->setVisible(visible);
}

void DocumentWindow::enableExports(bool enabled)
{
    // Only the enabled state changes; visibility stays as addExports set it.
    for (QAction *item : std::as_const(m_exportItems))
        item->setEnabled(enabled);
}

QList<QMenu *> DocumentWindow::childMenus() const
{
    QList<QMenu *> menus = m_menus;
    // The service menu comes last and only while at least one export item is visible. A window
    // that never called addExports has no items, so its null m_serviceMenu is never added.
    if (std::any_of(m_exportItems.begin(), m_exportItems.end(), [](QAction *item) { return item->isVisible(); }))
        menus << m_serviceMenu;
    return menus;
}

void DocumentWindow::updateMainWindowCommands()
{
    // Only the active child drives the main window's commands, so a background window that changes
    // state leaves the active one's menus alone.
    if (m_mainForm && m_mainForm->activeChild() == this)
        m_mainForm->UpdateMenuItems();
}

void DocumentWindow::post(std::function<void()> action)
{
    // Queued on this window's event loop, the action runs after the current event, through
    // Guarded, and the caller returns first.
    QMetaObject::invokeMethod(
        this, [action = std::move(action)] { Guarded(action); }, Qt::QueuedConnection);
}

// The cast gives both branches of the conditional one type. The QPointer yields null once the main
// form is gone, and then the window itself is the parent.
QWidget *DocumentWindow::dialogParent() { return m_mainForm ? static_cast<QWidget *>(m_mainForm) : this; }

bool DocumentWindow::closeQuestion()
{
    // A saved document closes without a question.
    if (Saved())
        return true;
    // No closes without saving, and Yes closes only if the save succeeds; Cancel or any other
    // answer keeps the window open.
    switch (DialogMessageSink::askYesNoCancel(closeQuestionText())) {
    case DialogMessageSink::Answer::No:
        return true;
    case DialogMessageSink::Answer::Yes:
        if (!m_mainForm)
            return !m_isNew && saveToFile(m_fileName); // a new document needs the frame's save dialog
        // With a main form, a new document goes through SaveAs and a bound one through Save, and
        // their result decides whether the window closes.
        return m_isNew ? m_mainForm->SaveAs(this) : m_mainForm->Save(this);
    default:
        return false;
    }
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    // closes starts false, so the close is refused unless closeQuestion returns true inside
    // Guarded.
    bool closes = false;
    Guarded([&] { closes = closeQuestion(); });
    setRefusedClose(!closes);
    if (!closes) {
        event->ignore();
        return;
    }
    if (m_mainForm) {
        // Status panels 2 and 3 of the main form are cleared only on a close that goes ahead.
        m_mainForm->setStatusPanel(2, QString());
        m_mainForm->setStatusPanel(3, QString());
    }
    event->accept();
}

// A window resized while visible makes its state the firm setting "TechnologOrderWinState"
// that the next window opens with.
void DocumentWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizes while hidden, such as during construction, are not stored; none are stored when no
    // setup exists.
    if (!isVisible() || !SetupExists())
        return;
    Setup().TechnologOrderWinState = ChildFrameState(this);
}

// Shown the first time, the window moves to the top left corner of the main window's area, and
// takes the whole area when it asks for it.
void DocumentWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // std::exchange sets m_placed and returns its old value, so placing happens on the first show
    // only; later shows keep the window where the user left it.
    if (std::exchange(m_placed, true))
        return;
    MoveChildFrameTopLeft(this);
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Without an MDI sub-window frame there is nothing to fill, and a maximized frame already
    // fills the area. Only windows whose fillsAreaWhenShown returns true are enlarged.
    if (!frame || frame->isMaximized() || !fillsAreaWhenShown())
        return;
    if (const QMdiArea *area = frame->mdiArea())
        frame->resize(area->viewport()->size());
}

} // namespace zxf
