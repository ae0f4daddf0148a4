/*
 * A toolbar of buttons that each run one command on a bound grid. Commands go to the
 * NavigatorEditing bound with the view when there is one, otherwise straight to the view's
 * QSqlTableModel; with neither, the table commands do nothing. updateButtons works out every
 * enabled state afresh from the row count, the current row, rows still to fetch and pending edits.
 * It runs on focus changes, on the bound model's signals and after each command. A grid's open
 * cell editor is found through the focus widget and is committed or dropped before a post or
 * cancel.
 */
#include "ui/common/DataNavigator.h"

#include "core/Messages.h"
#include "ui/common/Icons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlTableModel>
#include <QToolButton>

namespace zxf {

namespace {

// One button's object name, its theme icon name, the standard pixmap used when the theme has no
// such icon, and its default hint.
struct ButtonLook
{
    const char *name;
    const char *icon;
    QStyle::StandardPixmap fallback;
    const char *hint;
};

// Indexed by TDataNavigator::Button.
const ButtonLook kLooks[] = {
    {"FirstBut", "go-first", QStyle::SP_MediaSkipBackward, "Первая"},
    {"PriorPageBut", "media-seek-backward", QStyle::SP_MediaSeekBackward, "Назад на 10 записей"},
    {"PriorBut", "go-previous", QStyle::SP_ArrowBack, "Предыдущая"},
    {"NextBut", "go-next", QStyle::SP_ArrowForward, "Следующая"},
    {"NextPageBut", "media-seek-forward", QStyle::SP_MediaSeekForward, "Вперед на 10 записей"},
    {"LastBut", "go-last", QStyle::SP_MediaSkipForward, "Последняя"},
    {"InsertBut", "list-add", QStyle::SP_FileDialogNewFolder, "Новая"},
    {"DeleteBut", "list-remove", QStyle::SP_TrashIcon, "Удалить"},
    {"EditBut", "accessories-text-editor", QStyle::SP_FileDialogContentsView, "Редактировать"},
    {"PostBut", "document-save", QStyle::SP_DialogApplyButton, "Записать изменения"},
    {"CancelBut", "edit-undo", QStyle::SP_DialogCancelButton, "Отменить изменения"},
    {"RefreshBut", "view-refresh", QStyle::SP_BrowserReload, "Обновить данные"},
};

// The order of the hint list: the navigator's fixed order without the page buttons.
const TDataNavigator::Button kHintOrder[] = {
    TDataNavigator::First, TDataNavigator::Prior, TDataNavigator::Next, TDataNavigator::Last,
    TDataNavigator::Insert, TDataNavigator::Delete, TDataNavigator::Edit, TDataNavigator::Post,
    TDataNavigator::Cancel, TDataNavigator::Refresh,
};

} // namespace

namespace {

// The open cell editor: the focused widget inside the viewport of the view or of a view within
// it (the fixed columns of a grid), with the view that owns it.
QWidget *openEditor(QAbstractItemView *view, QAbstractItemView *&owner)
{
    // Cleared first so that the caller sees a null owner whenever no editor is found.
    owner = nullptr;
    QWidget *editor = view ? QApplication::focusWidget() : nullptr;
    // Climbs from the focus widget to the nearest item view whose viewport holds it, so an editor
    // inside a grid's fixed-column view is owned by that inner view rather than the outer grid.
    for (QWidget *w = editor ? editor->parentWidget() : nullptr; w && !owner; w = w->parentWidget())
        if (auto *candidate = qobject_cast<QAbstractItemView *>(w); candidate && candidate->viewport()->isAncestorOf(editor))
            owner = candidate;
    // An editor owned by a view that is neither the given view nor inside it does not count, so
    // focus in another grid's editor yields null.
    if (!owner || (owner != view && !view->isAncestorOf(owner)))
        return nullptr;
    return editor;
}

void closeOpenEditor(QAbstractItemView *view, bool commit)
{
    QAbstractItemView *owner = nullptr;
    QWidget *editor = openEditor(view, owner);
    if (!editor)
        return;
    // commitData and closeEditor are protected slots of QAbstractItemView, so they are reached
    // through the meta-object; a commit closes with NoHint, a cancel with RevertModelCache so the
    // typed value is dropped.
    if (commit)
        QMetaObject::invokeMethod(owner, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
    // Closed at once: a post reads the table again, and an editor left open would then hand
    // its text to a row that is no longer there when it loses the focus.
    QMetaObject::invokeMethod(owner, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint,
                                    commit ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache));
}

} // namespace

// Commits, unlike cancel, which closes the editor through closeOpenEditor with commit false.
void CommitOpenEditor(QAbstractItemView *view)
{
    closeOpenEditor(view, true);
}

TDataNavigator::TDataNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // Buttons are made in Button order, so an index into m_buttons, kLooks and the enum value
    // always agree; Refresh is the last value.
    for (int i = 0; i <= Refresh; ++i) {
        const ButtonLook &look = kLooks[i];
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(look.name));
        button->setIcon(ThemeIcon(QLatin1String(look.icon), look.fallback));
        button->setToolTip(QString::fromUtf8(look.hint));
        button->setStatusTip(button->toolTip());
        button->setAutoRaise(true);
        // Without focus a click leaves the cell editor focused, so post still finds and commits
        // it.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        m_buttons << button;
        const auto which = static_cast<Button>(i);
        connect(button, &QToolButton::clicked, this, [this, which] {
            switch (which) {
            case First: moveTo(0); break;
            case PriorPage: moveBy(-PageRows); break;
            case Prior: moveBy(-1); break;
            case Next: moveBy(1); break;
            case NextPage: moveBy(PageRows); break;
            // INT_MAX tells moveTo to fetch every remaining row before clamping to the last one.
            case Last: moveTo(std::numeric_limits<int>::max()); break;
            case Insert: insertRow(); break;
            case Delete: deleteRow(); break;
            case Edit: edit(); break;
            case Post: post(); break;
            case Cancel: cancel(); break;
            case Refresh: refresh(); break;
            }
        });
    }
    // An editor opening or closing changes what Post and Cancel can do.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateButtons(); });
    // With no view yet, rows, table and model are all absent, so every button starts disabled.
    updateButtons();
}

void TDataNavigator::setButtons(const QList<Button> &buttons)
{
    // A button whose value is not in the list is hidden; for example {First, Last} hides the other
    // ten.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setVisible(buttons.contains(static_cast<Button>(i)));
}

void TDataNavigator::setHints(const QStringList &hints)
{
    // Hint i goes to kHintOrder[i], so the second hint lands on Prior, skipping PriorPage; hints
    // past the tenth are ignored and missing ones leave the old text.
    for (int i = 0; i < hints.size() && i < int(std::size(kHintOrder)); ++i) {
        QToolButton *b = m_buttons.at(kHintOrder[i]);
        b->setToolTip(hints.at(i));
        b->setStatusTip(hints.at(i));
    }
}

void TDataNavigator::setRepeatMoves(bool on)
{
    for (Button which : {First, PriorPage, Prior, Next, NextPage, Last}) {
        QToolButton *b = m_buttons.at(which);
        // First and Last never repeat, since one click already reaches the end.
        b->setAutoRepeat(on && which != First && which != Last);
        b->setAutoRepeatDelay(500);
        b->setAutoRepeatInterval(100);
    }
}

QToolButton *TDataNavigator::button(Button which) const { return m_buttons.value(which); }

void TDataNavigator::setView(QAbstractItemView *view, NavigatorEditing *editing)
{
    // Connections to the previous view's models are dropped so that they no longer touch the
    // buttons.
    for (const auto &connection : std::as_const(m_viewConnections))
        disconnect(connection);
    m_viewConnections.clear();
    m_view = view;
    m_editing = view ? editing : nullptr;
    // The model's signals are connected only when the view has a selection model.
    if (view && view->selectionModel()) {
        m_viewConnections << connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                     [this](const QModelIndex &, const QModelIndex &previous) {
                                         // The row being left, so a pending edit is posted for the
                                         // row it was made on.
                                         onCurrentRowChanged(previous.row());
                                     });
        m_viewConnections << connect(view->model(), &QAbstractItemModel::dataChanged, this, [this] { updateButtons(); });
        m_viewConnections << connect(view->model(), &QAbstractItemModel::modelReset, this, [this] { updateButtons(); });
        m_viewConnections << connect(view->model(), &QAbstractItemModel::rowsInserted, this, [this] { updateButtons(); });
        m_viewConnections << connect(view->model(), &QAbstractItemModel::rowsRemoved, this, [this] { updateButtons(); });
    }
    updateButtons();
}

QSqlTableModel *TDataNavigator::table() const
{
    // Null when the model is not a QSqlTableModel, for example a list read in pages.
    return m_view ? qobject_cast<QSqlTableModel *>(m_view->model()) : nullptr;
}

int TDataNavigator::currentRow() const
{
    return m_view ? m_view->currentIndex().row() : -1;
}

void TDataNavigator::moveTo(int row)
{
    if (!m_view || !m_view->model())
        return;
    QAbstractItemModel *model = m_view->model();
    if (row == std::numeric_limits<int>::max()) {
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
    }
    const int rows = model->rowCount();
    if (rows == 0)
        return;
    // Out-of-range targets are clamped: with 5 rows, 7 gives row 4 and -3 gives row 0; the current
    // column is kept, or column 0 when there is none.
    row = std::clamp(row, 0, rows - 1);
    const int column = std::max(0, m_view->currentIndex().column());
    const QModelIndex target = model->index(row, column);
    m_view->setCurrentIndex(target);
    m_view->scrollTo(target);
}

void TDataNavigator::moveBy(int rows)
{
    const int row = currentRow();
    if (rows > 0 && m_view && m_view->model()) {
        QAbstractItemModel *model = m_view->model();
        // Fetches further pages while the target lies past the loaded rows, so a page step at the
        // end of a lazily read model reaches rows not yet fetched.
        while (row + rows >= model->rowCount() && model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
    }
    moveTo(std::max(0, row) + rows);
}

bool TDataNavigator::post()
{
    // A bound NavigatorEditing handles the post, and its result is returned as it stands.
    if (NavigatorEditing *editing = boundEditing())
        return editing->postEdit();
    QSqlTableModel *model = table();
    // Without a table there is nothing to post, which counts as success.
    if (!model)
        return true;
    // Done before the dirty check so that text still being typed becomes part of the submit.
    if (m_view)
        CommitOpenEditor(m_view);
    if (!model->isDirty())
        return true;
    // Keeps a current-row change during submitAll from starting a nested post through
    // onCurrentRowChanged.
    m_posting = true;
    const bool ok = model->submitAll();
    m_posting = false;
    // On failure the table's error text is shown and posted is not emitted.
    if (!ok) {
        ShowError(model->lastError().text());
        return false;
    }
    updateButtons();
    emit posted();
    return true;
}

void TDataNavigator::cancel()
{
    if (NavigatorEditing *editing = boundEditing()) {
        editing->cancelEdit();
        updateButtons();
        return;
    }
    if (m_view)
        closeOpenEditor(m_view, false);
    if (QSqlTableModel *model = table())
        model->revertAll();
    updateButtons();
}

void TDataNavigator::refresh()
{
    if (NavigatorEditing *editing = boundEditing()) {
        editing->refreshData();
        return;
    }
    QSqlTableModel *model = table();
    // A refused post stops the refresh, so pending edits are not thrown away by the reread.
    if (!model || !post())
        return;
    const int row = currentRow();
    model->select();
    // The row is restored by position, not by record, and clamped to the new row count.
    moveTo(std::max(0, row));
}

void TDataNavigator::insertRow()
{
    QSqlTableModel *model = table();
    if (!model || !m_view)
        return;
    // Inserted below the current row, or at row 0 when there is none (max(0, -1 + 1)).
    const int row = std::max(0, currentRow() + 1);
    if (!model->insertRow(row))
        return;
    const QModelIndex index = model->index(row, std::max(0, m_view->currentIndex().column()));
    m_view->setCurrentIndex(index);
    m_view->edit(index);
    updateButtons();
}

void TDataNavigator::deleteRow()
{
    QSqlTableModel *model = table();
    const int row = currentRow();
    if (!model || row < 0)
        return;
    model->removeRow(row);
    // Posted at once, so a refusal by the table shows its error through post.
    post();
}

void TDataNavigator::edit()
{
    if (NavigatorEditing *editing = boundEditing()) {
        editing->startEdit();
        return;
    }
    if (m_view && m_view->currentIndex().isValid())
        m_view->edit(m_view->currentIndex());
}

void TDataNavigator::onCurrentRowChanged(int previousRow)
{
    // A previous row below 0 means no row was current, so there is nothing to post; m_posting
    // skips the changes that post itself causes.
    if (m_postOnRowChange && !m_posting && previousRow >= 0) {
        QSqlTableModel *model = table();
        if (model && model->isDirty())
            post();
    }
    updateButtons();
}

void TDataNavigator::updateButtons()
{
    QAbstractItemModel *model = m_view ? m_view->model() : nullptr;
    const int rows = model ? model->rowCount() : 0;
    const int row = currentRow();
    const bool more = model && model->canFetchMore(QModelIndex());
    QAbstractItemView *owner = nullptr;
    // For a table, an open cell editor counts as dirty, so Post and Cancel light up while typing
    // before the model has changed.
    const bool dirty = boundEditing() ? boundEditing()->hasPendingEdit()
                                 : table() && (table()->isDirty() || openEditor(m_view, owner)); // typing counts as a change
    m_buttons.at(First)->setEnabled(rows > 0 && row > 0);
    m_buttons.at(PriorPage)->setEnabled(rows > 0 && row > 0);
    m_buttons.at(Prior)->setEnabled(rows > 0 && row > 0);
    // At the last loaded row the forward buttons stay enabled while more rows can be fetched: with
    // 10 rows loaded, row 9 and more to fetch, Next is enabled.
    m_buttons.at(Next)->setEnabled(rows > 0 && (row < rows - 1 || more));
    m_buttons.at(NextPage)->setEnabled(rows > 0 && (row < rows - 1 || more));
    m_buttons.at(Last)->setEnabled(rows > 0 && (row < rows - 1 || more));
    m_buttons.at(Insert)->setEnabled(table() != nullptr);
    m_buttons.at(Delete)->setEnabled(rows > 0 && row >= 0);
    m_buttons.at(Edit)->setEnabled(rows > 0 && row >= 0);
    m_buttons.at(Post)->setEnabled(dirty);
    m_buttons.at(Cancel)->setEnabled(dirty);
    m_buttons.at(Refresh)->setEnabled(model != nullptr);
}

} // namespace zxf
