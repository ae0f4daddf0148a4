#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QSqlTableModel;
class QToolButton;

namespace zxf {

// Hands the text of a grid's open cell editor to the model and closes the editor (before a
// post or a close).
void CommitOpenEditor(QAbstractItemView *view);

// What a navigator bound to a grid whose model is no table (a list read in pages) asks about a
// pending edit, and hands its post, cancel, edit and refresh buttons to.
class NavigatorEditing
{
public:
    virtual ~NavigatorEditing() = default;
    virtual bool hasPendingEdit() const = 0;
    virtual bool postEdit() = 0; // false when refused (shown)
    virtual void cancelEdit() = 0;
    virtual void startEdit() = 0;
    virtual void refreshData() = 0;
};

// The data navigator of the grids: moves through the rows of the view it is bound to, starts
// and ends in-place editing, posts or cancels the pending edits of the table and reads it
// again. Which buttons it has is set per window; a table error is shown in the table's words.
class TDataNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button { First, PriorPage, Prior, Next, NextPage, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    Q_ENUM(Button)

    explicit TDataNavigator(QWidget *parent = nullptr);

    void setButtons(const QList<Button> &buttons);
    // One hint per button kind in the order First, Prior, Next, Last, Insert, Delete, Edit, Post,
    // Cancel, Refresh (the navigator's fixed order); the page buttons have their own hints.
    void setHints(const QStringList &hints);
    // Binds the navigator to a grid whose model is a table, or to one whose editing goes through
    // `editing` (not owned; unbind before it goes); null unbinds it.
    void setView(QAbstractItemView *view, NavigatorEditing *editing = nullptr);
    NavigatorEditing *editing() const { return m_editing; }
    // The buttons follow a pending edit that began or ended outside the navigator.
    void updateButtons();
    QAbstractItemView *view() const { return m_view; }
    // Moving held buttons repeat (after 500 ms, then every 100 ms).
    void setRepeatMoves(bool on);
    // Pending edits are posted when the current row changes, as the grids have always done.
    void setPostOnRowChange(bool on) { m_postOnRowChange = on; }

    QToolButton *button(Button which) const;

    // The commands of the buttons.
    void moveTo(int row);
    void moveBy(int rows);
    bool post();   // false when the table refused (the error has been shown)
    void cancel();
    void refresh();
    void insertRow();
    void deleteRow();
    void edit();

    static constexpr int PageRows = 10;

signals:
    void posted();

private:
    QSqlTableModel *table() const;
    NavigatorEditing *boundEditing() const { return m_view ? m_editing : nullptr; }
    int currentRow() const;
    void onCurrentRowChanged(int previousRow);

    QList<QToolButton *> m_buttons; // by Button
    QPointer<QAbstractItemView> m_view;
    NavigatorEditing *m_editing = nullptr;
    QList<QMetaObject::Connection> m_viewConnections;
    bool m_postOnRowChange = true;
    bool m_posting = false;
};

} // namespace zxf
