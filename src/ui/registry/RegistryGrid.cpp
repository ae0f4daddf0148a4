/*
 * Gives the registry grid whole-row, extended selection and overrides the selection command, so
 * that a plain press or key clears the selection, a plain drag or release leaves it alone, and
 * only Ctrl or Shift reaches the QTableView rules.
 */
#include "ui/registry/RegistryGrid.h"

#include <QInputEvent>

namespace zxf {

TRegistryGrid::TRegistryGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QItemSelectionModel::SelectionFlags TRegistryGrid::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // An event that is not an input event counts as having no modifiers; with no event at all,
    // both guards fail and the QTableView default decides.
    const auto *input = dynamic_cast<const QInputEvent *>(event);
    const Qt::KeyboardModifiers modifiers = input ? input->modifiers() : Qt::KeyboardModifiers();
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier));
    if (event && plain && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        return QItemSelectionModel::Clear;
    if (event && plain && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease))
        return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event);
}

} // namespace zxf
