#pragma once

#include "ui/selections/SelectionEditDocument.h"

#include <QUndoCommand>

namespace zxf {

// The undo commands of a selection window. Each keeps row indexes and item records only.

// Items rewritten in place and items appended at the end (an order added, a refresh); the
// row selected afterwards, or -1 to leave the selection where it is.
class UpdateItemsCommand : public QUndoCommand
{
public:
    UpdateItemsCommand(SelectionEditDocument &document, QList<ItemChange> changes, QList<QByteArray> appended,
                       int selectedRow, const QString &text);
    void redo() override;
    void undo() override;

private:
    SelectionEditDocument &m_document;
    QList<ItemChange> m_changes;
    QList<QByteArray> m_appended;
    int m_appendAt;
    int m_selectedRow;
};

class DeleteItemCommand : public QUndoCommand
{
public:
    DeleteItemCommand(SelectionEditDocument &document, int index);
    void redo() override;
    void undo() override;

private:
    SelectionEditDocument &m_document;
    int m_index;
    QByteArray m_record;
};

class SetCheckedCommand : public QUndoCommand
{
public:
    SetCheckedCommand(SelectionEditDocument &document, QList<int> rows, bool checked);
    void redo() override;
    void undo() override;

private:
    SelectionEditDocument &m_document;
    QList<int> m_rows;
    QList<bool> m_before;
    bool m_checked;
};

// A new order of the rows: the item at from[i] goes to row i. The selected row follows its item.
class PermuteItemsCommand : public QUndoCommand
{
public:
    PermuteItemsCommand(SelectionEditDocument &document, std::vector<int> from, const QString &text);
    void redo() override;
    void undo() override;

private:
    SelectionEditDocument &m_document;
    std::vector<int> m_from;
    std::vector<int> m_back;
};

class ChangeSelectionHeaderCommand : public QUndoCommand
{
public:
    ChangeSelectionHeaderCommand(SelectionEditDocument &document, SelectionHeader before, SelectionHeader after);
    void redo() override;
    void undo() override;

private:
    SelectionEditDocument &m_document;
    SelectionHeader m_before;
    SelectionHeader m_after;
};

} // namespace zxf
