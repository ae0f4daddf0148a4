#pragma once

#include <QObject>
#include <functional>
#include <unordered_map>
#include <vector>

class QUndoCommand;
class QUndoStack;

namespace zxf {

class DocumentListModel;

// What the documents of the order and selection windows share: the undo stack every change
// goes through, the saved state (the stack standing where it stood at the last save or read,
// and no converted read since), and the notices the window follows.
class UndoableDocument : public QObject
{
    Q_OBJECT
public:
    ~UndoableDocument() override;

    QUndoStack *undoStack() const { return m_undoStack; }

    bool isSaved() const;
    void markSaved();
    // A read that converted an older file: unsaved until the next save, with nothing to undo.
    void markUnsavedRead();

    // For the commands: the row the window selects after a change.
    void requestSelection(int row) { emit selectRow(row); }

signals:
    // Content or saved state changed.
    void changed();
    void headerChanged();
    void selectRow(int row);

protected:
    explicit UndoableDocument(QObject *parent);

    // The list's requests become changes: a check box clicked, a row dropped on another.
    void connectList(DocumentListModel *model, const std::function<void(int row, bool checked)> &setChecked,
                     const std::function<void(int from, int to)> &move);
    // Runs a read with the list reset around it and empties the undo stack.
    bool replaceWith(DocumentListModel *model, const std::function<bool()> &read);
    void push(QUndoCommand *command);

    // The new order of rows (the row at from[i] goes to row i) that moving one row makes;
    // empty when either is no row or both are the same.
    static std::vector<int> MovedOrder(int count, int from, int to);
    // The new order of rows that sort makes, told by the elements' identity (at gives the
    // element of a row); permute then puts the rows back as they were, so that a command can
    // make the change and the list follow it.
    template <typename At, typename Sort, typename Permute>
    static std::vector<int> SortedOrder(int count, At at, Sort sort, Permute permute)
    {
        std::unordered_map<const void *, int> oldIndex;
        for (int i = 0; i < count; ++i)
            oldIndex.emplace(at(i), i);
        sort();
        std::vector<int> from(static_cast<std::size_t>(count));
        std::vector<int> back(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            from[std::size_t(i)] = oldIndex.at(at(i));
            back[std::size_t(from[std::size_t(i)])] = i;
        }
        permute(back);
        return from;
    }

private:
    QUndoStack *m_undoStack;
    bool m_unsavedRead = false;
};

} // namespace zxf
