/*
 * Provides two undo commands that replay selection edits through the document's item model using
 * row indexes and serialized item records. UpdateItemsCommand applies in-place changes forward or
 * backward through replaceRecords' flag, and appends records at a row count fixed when it is
 * built. DeleteItemCommand keeps the removed item's record so that it can insert it again. Both
 * then ask the document to select a row.
 */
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
    // Undo works in reverse order from redo: the appended rows are removed first, then the
    // in-place changes are reverted.
    m_document.model()->removeItems(m_appendAt, int(m_appended.size()));
    m_document.model()->replaceRecords(m_changes, false);
    // The row is clamped because removing the appended rows may leave fewer rows than the stored
    // index.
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
    // The row that moved up into the deleted place gets selected, or the new last row when the
    // last one was deleted.
    m_document.requestSelection(std::min(m_index, m_document.selection().Count() - 1));
}

void DeleteItemCommand::undo()
{
    m_document.model()->insertRecords(m_index, {m_record});
    m_document.requestSelection(m_index);
}

} // namespace zxf
