#include "ui/selections/SelectionEditCommands.h"

#include "orders/OrderSelection.h"

#include <algorithm>

namespace zxf {

UpdateItemsCommand::UpdateItemsCommand(SelectionEditDocument &document, QList<ItemChange> changes,
                                       QList<QByteArray> appended, int selectedRow, const QString &text)
    : QUndoCommand(text)
    , m_document(document)
    , m_changes(std::move(changes))
    , m_appended(std::move(appended))
    , m_appendAt(document.selection().Count())
    , m_selectedRow(selectedRow)
{}

void UpdateItemsCommand::redo()
{
    m_document.model()->replaceRecords(m_changes, true);
    m_document.model()->insertRecords(m_appendAt, m_appended);
    if (m_selectedRow >= 0)
        m_document.requestSelection(m_selectedRow);
}

void UpdateItemsCommand::undo()
{
    m_document.model()->removeItems(m_appendAt, int(m_appended.size()));
    m_document.model()->replaceRecords(m_changes, false);
    if (m_selectedRow >= 0)
        m_document.requestSelection(std::min(m_selectedRow, m_document.selection().Count() - 1));
}

DeleteItemCommand::DeleteItemCommand(SelectionEditDocument &document, int index)
    : QUndoCommand(QStringLiteral("удаление позиции"))
    , m_document(document)
    , m_index(index)
    , m_record(SelectionItemsModel::itemRecord(*document.selection().Items(index)))
{}

void DeleteItemCommand::redo()
{
    m_document.model()->removeItems(m_index, 1);
    m_document.requestSelection(std::min(m_index, m_document.selection().Count() - 1));
}

void DeleteItemCommand::undo()
{
    m_document.model()->insertRecords(m_index, {m_record});
    m_document.requestSelection(m_index);
}

SetCheckedCommand::SetCheckedCommand(SelectionEditDocument &document, QList<int> rows, bool checked)
    : QUndoCommand(checked ? QStringLiteral("включение позиций") : QStringLiteral("исключение позиций"))
    , m_document(document)
    , m_rows(std::move(rows))
    , m_checked(checked)
{
    for (int row : std::as_const(m_rows))
        m_before << document.selection().Items(row)->Checked;
}

void SetCheckedCommand::redo() { m_document.model()->setChecked(m_rows, QList<bool>(m_rows.size(), m_checked)); }

void SetCheckedCommand::undo() { m_document.model()->setChecked(m_rows, m_before); }

PermuteItemsCommand::PermuteItemsCommand(SelectionEditDocument &document, std::vector<int> from, const QString &text)
    : QUndoCommand(text)
    , m_document(document)
    , m_from(std::move(from))
    , m_back(m_from.size())
{
    for (std::size_t i = 0; i < m_from.size(); ++i)
        m_back[std::size_t(m_from[i])] = int(i);
}

void PermuteItemsCommand::redo() { m_document.model()->permute(m_from); }

void PermuteItemsCommand::undo() { m_document.model()->permute(m_back); }

ChangeSelectionHeaderCommand::ChangeSelectionHeaderCommand(SelectionEditDocument &document, SelectionHeader before,
                                                           SelectionHeader after)
    : QUndoCommand(QStringLiteral("реквизиты выборки"))
    , m_document(document)
    , m_before(std::move(before))
    , m_after(std::move(after))
{}

void ChangeSelectionHeaderCommand::redo()
{
    m_after.applyTo(m_document.selection());
    m_document.notifyHeaderChanged();
}

void ChangeSelectionHeaderCommand::undo()
{
    m_before.applyTo(m_document.selection());
    m_document.notifyHeaderChanged();
}

} // namespace zxf
