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
    m_document.requestSelection(std::min(m_index, m_document.order().Count() - 1));
}

DeletePositionsCommand::DeletePositionsCommand(OrderEditDocument &document, int index, int count, const QString &text)
    : QUndoCommand(text)
    , m_document(document)
    , m_index(index)
{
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
    if (m_changes.size() == 1)
        m_document.requestSelection(m_changes.first().index);
}

void ChangePositionsCommand::redo() { apply(true); }

void ChangePositionsCommand::undo() { apply(false); }

SetIncludedCommand::SetIncludedCommand(OrderEditDocument &document, QList<int> rows, bool included)
    : QUndoCommand(included ? QStringLiteral("включение позиций") : QStringLiteral("исключение позиций"))
    , m_document(document)
    , m_rows(std::move(rows))
    , m_included(included)
{
    for (int row : std::as_const(m_rows))
        m_before << document.order().Positions(row)->Included;
}

void SetIncludedCommand::redo() { m_document.model()->setIncluded(m_rows, QList<bool>(m_rows.size(), m_included)); }

void SetIncludedCommand::undo() { m_document.model()->setIncluded(m_rows, m_before); }

PermutePositionsCommand::PermutePositionsCommand(OrderEditDocument &document, std::vector<int> from,
                                                 const QString &text)
    : QUndoCommand(text)
    , m_document(document)
    , m_from(std::move(from))
    , m_back(m_from.size())
{
    for (std::size_t i = 0; i < m_from.size(); ++i)
        m_back[std::size_t(m_from[i])] = int(i);
}

void PermutePositionsCommand::redo() { m_document.model()->permute(m_from); }

void PermutePositionsCommand::undo() { m_document.model()->permute(m_back); }

ChangeHeaderCommand::ChangeHeaderCommand(OrderEditDocument &document, OrderHeader before, OrderHeader after)
    : QUndoCommand(QStringLiteral("реквизиты заказа"))
    , m_document(document)
    , m_before(std::move(before))
    , m_after(std::move(after))
{}

void ChangeHeaderCommand::redo()
{
    m_after.applyTo(m_document.order());
    m_document.notifyHeaderChanged();
}

void ChangeHeaderCommand::undo()
{
    m_before.applyTo(m_document.order());
    m_document.notifyHeaderChanged();
}

} // namespace zxf
