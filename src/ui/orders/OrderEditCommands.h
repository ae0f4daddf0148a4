/*
 * Declares the three undo commands of an order window: inserting records at a row, deleting a run
 * of rows, and swapping the records of rows between a before and an after state. Each holds a
 * reference to the document, so the document must outlive every command on its stack.
 */
#pragma once

#include "ui/orders/OrderEditDocument.h"

#include "ui/common/DocumentCommands.h"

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
    // Undo removes as many rows as this list holds.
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

} // namespace zxf
