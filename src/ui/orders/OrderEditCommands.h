#pragma once

#include "ui/orders/OrderEditDocument.h"

#include <QUndoCommand>

namespace zxf {

// The undo commands of an order window. Each keeps row indexes and position records only.

class InsertPositionsCommand : public QUndoCommand
{
public:
    InsertPositionsCommand(OrderEditDocument &document, int index, QList<QByteArray> records, const QString &text);
    void redo() override;
    void undo() override;

private:
    OrderEditDocument &m_document;
    int m_index;
    QList<QByteArray> m_records;
};

class DeletePositionsCommand : public QUndoCommand
{
public:
    DeletePositionsCommand(OrderEditDocument &document, int index, int count, const QString &text);
    void redo() override;
    void undo() override;

private:
    OrderEditDocument &m_document;
    int m_index;
    QList<QByteArray> m_records;
};

class ChangePositionsCommand : public QUndoCommand
{
public:
    ChangePositionsCommand(OrderEditDocument &document, QList<PositionChange> changes, const QString &text);
    void redo() override;
    void undo() override;

private:
    void apply(bool after);

    OrderEditDocument &m_document;
    QList<PositionChange> m_changes;
};

class SetIncludedCommand : public QUndoCommand
{
public:
    SetIncludedCommand(OrderEditDocument &document, QList<int> rows, bool included);
    void redo() override;
    void undo() override;

private:
    OrderEditDocument &m_document;
    QList<int> m_rows;
    QList<bool> m_before;
    bool m_included;
};

// A new order of the rows: the position at from[i] goes to row i. The selected row follows
// its position.
class PermutePositionsCommand : public QUndoCommand
{
public:
    PermutePositionsCommand(OrderEditDocument &document, std::vector<int> from, const QString &text);
    void redo() override;
    void undo() override;

private:
    OrderEditDocument &m_document;
    std::vector<int> m_from;
    std::vector<int> m_back;
};

class ChangeHeaderCommand : public QUndoCommand
{
public:
    ChangeHeaderCommand(OrderEditDocument &document, OrderHeader before, OrderHeader after);
    void redo() override;
    void undo() override;

private:
    OrderEditDocument &m_document;
    OrderHeader m_before;
    OrderHeader m_after;
};

} // namespace zxf
