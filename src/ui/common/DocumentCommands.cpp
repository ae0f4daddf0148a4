/*
 * Carries out the shared undo commands through the list model's primitives. A check command
 * records the marks before the change; a permute command keeps its inverse for undo.
 */
#include "ui/common/DocumentCommands.h"

#include "ui/common/DocumentListModel.h"

namespace zxf {

SetChecksCommand::SetChecksCommand(DocumentListModel &model, QList<int> rows, bool checked)
    : QUndoCommand(checked ? QStringLiteral("включение позиций") : QStringLiteral("исключение позиций"))
    , m_model(model)
    , m_rows(std::move(rows))
    , m_checked(checked)
{
    // The old marks are read at construction, so the command must be built before the change is
    // made.
    for (int row : std::as_const(m_rows))
        m_before << model.isChecked(row);
}

void SetChecksCommand::redo() { m_model.setChecks(m_rows, QList<bool>(m_rows.size(), m_checked)); }

void SetChecksCommand::undo() { m_model.setChecks(m_rows, m_before); }

PermuteRowsCommand::PermuteRowsCommand(DocumentListModel &model, std::vector<int> from, const QString &text)
    : QUndoCommand(text)
    , m_model(model)
    , m_from(std::move(from))
    , m_back(m_from.size())
{
    // Inverts the permutation: for from {2,0,1}, back becomes {1,2,0}, and permuting by back
    // returns every element to its old row. from must name each row exactly once.
    for (std::size_t i = 0; i < m_from.size(); ++i)
        m_back[std::size_t(m_from[i])] = int(i);
}

void PermuteRowsCommand::redo() { m_model.permute(m_from); }

void PermuteRowsCommand::undo() { m_model.permute(m_back); }

} // namespace zxf
