/*
 * Implements the order window's undo commands. Each calls the positions model and then asks the
 * document to select a row. Insert and delete mirror each other over the same record list, while a
 * change swaps whole records in place.
 */
#include "ui/orders/OrderEditCommands.h"

#include "engine/Construction.h"
#include "orders/Order.h"
#include "ui/orders/OrderPositionsModel.h"

#include <algorithm>

namespace zxf {

InsertPositionsCommand::InsertPositionsCommand(OrderEditDocument &document, int index, QList<QByteArray> records,
                                               const QString &text)
    : QUndoCommand(text)
    , m_document(document)
    , m_index(index)
    , m_records(std::move(records))
{}

void InsertPositionsCommand::redo()
{
    m_document.model()->insertRecords(m_index, m_records);
    m_document.requestSelection(m_index);
}

void InsertPositionsCommand::undo()
{
    m_document.model()->removePositions(m_index, int(m_records.size()));
    // Selects the row that took the place of the first removed one, or the last row when the
    // removal was at the end; an empty order gives -1.
    m_document.requestSelection(std::min(m_index, m_document.order().Count() - 1));
}

DeletePositionsCommand::DeletePositionsCommand(OrderEditDocument &document, int index, int count, const QString &text)
    : QUndoCommand(text)
    , m_document(document)
    , m_index(index)
{
    // The records are taken at construction, before the first redo removes the positions.
    for (int i = index; i < index + count; ++i)
        m_records << OrderPositionsModel::positionRecord(*document.order().Positions(i));
}

void DeletePositionsCommand::redo()
{
    m_document.model()->removePositions(m_index, int(m_records.size()));
    m_document.requestSelection(std::min(m_index, m_document.order().Count() - 1));
}

void DeletePositionsCommand::undo()
{
    m_document.model()->insertRecords(m_index, m_records);
    m_document.requestSelection(m_index);
}

ChangePositionsCommand::ChangePositionsCommand(OrderEditDocument &document, QList<PositionChange> changes,
                                               const QString &text)
    : QUndoCommand(text)
    , m_document(document)
    , m_changes(std::move(changes))
{}

void ChangePositionsCommand::apply(bool after)
{
    for (const PositionChange &change : std::as_const(m_changes))
        m_document.model()->replaceRecord(change.index, after ? change.after : change.before);
    // Only a single change moves the selection; a batch leaves it where it is.
    if (m_changes.size() == 1)
        m_document.requestSelection(m_changes.first().index);
}

void ChangePositionsCommand::redo() { apply(true); }

void ChangePositionsCommand::undo() { apply(false); }

} // namespace zxf
