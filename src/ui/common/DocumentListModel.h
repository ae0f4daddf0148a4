#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace zxf {

// What the lists of the order and selection windows share: one row per element of the
// document, a check box in the first column, rows dragged within the same list, resets and
// reorders that keep the view's current row with its element.
//
// A check box clicked and a row dropped on another are not carried out here: they are handed on
// as requests, so that the window's document makes them undoable changes.
class DocumentListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int CheckColumn = 0;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    // Runs a change of the whole document (a read) with the list reset around it.
    void resetWith(const std::function<void()> &change);
    // The check mark the row shows.
    virtual bool isChecked(int row) const = 0;
    // The primitives of the undo commands every document list has: check marks set, and the
    // element at from[i] moved to row i.
    virtual void setChecks(const QList<int> &rows, const QList<bool> &values) = 0;
    virtual void permute(const std::vector<int> &from) = 0;

signals:
    // A check box of the view was clicked.
    void checkEdited(int row, bool checked);
    // A row was dragged onto another row of the same list.
    void moveRequested(int from, int to);

protected:
    // dragMimeType names the rows of this kind of list while they are dragged.
    DocumentListModel(const QString &dragMimeType, QObject *parent);

    // Reorders the rows: reorder moves the element at from[i] to row i; the view's rows follow.
    // A from that does not name every row once is refused with the error text.
    void permuteRows(const std::vector<int> &from, const std::function<void()> &reorder, const QString &error);
    // Called after every reset.
    virtual void afterReset() {}

private:
    // The row the data carries when it was dragged from this list, else -1.
    int draggedRow(const QMimeData *data) const;

    QString m_dragMimeType;
};

} // namespace zxf
