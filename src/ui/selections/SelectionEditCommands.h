#pragma once

#include "ui/selections/SelectionEditDocument.h"

#include "ui/common/DocumentCommands.h"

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

} // namespace zxf
