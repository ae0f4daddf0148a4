/*
 * Binds a drop-down over a lookup list to one field of the current row of another view. setLookup
 * installs the list and a table popup that shows one column. setDataField connects to the view's
 * current-row change and to its model's data changes and resets, so that showCurrentValue resyncs
 * the combo. A choice made by the user reaches store, which writes the chosen row's key into the
 * field with setData and emits stored.
 */
#include "ui/common/LookupCombo.h"

#include "ui/common/GridColumns.h"
#include "ui/common/Guarded.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>

namespace zxf {

TDBLookupCombo::TDBLookupCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // activated fires only for a user's choice, not for setCurrentIndex, so resyncing never writes
    // back.
    connect(this, &QComboBox::activated, this, [this](int row) { Guarded([&] { store(row); }); });
}

void TDBLookupCombo::setLookup(QAbstractItemModel *list, const QString &keyField, const QString &shownField,
                               int widthChars, const QString &title)
{
    auto *popup = new QTableView(this);
    popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    popup->setSelectionMode(QAbstractItemView::SingleSelection);
    popup->verticalHeader()->hide();
    popup->setShowGrid(false);
    setModel(list);
    setView(popup); // after the model: the popup takes the combo's model
    // -1 when the list has no such field. listRowOf then finds no row, and the combo shows
    // nothing.
    m_keyColumn = FieldColumn(list, keyField);
    const int shown = FieldColumn(list, shownField);
    // A missing shown field falls back to the first column.
    setModelColumn(std::max(0, shown));
    ApplyGridColumns(popup, {{shownField, widthChars, title}});
    popup->horizontalHeader()->setStretchLastSection(true);
    popup->setMinimumWidth(CharsToPixels(popup, widthChars) + 4);
    showCurrentValue();
}

void TDBLookupCombo::setDataField(QAbstractItemView *view, const QString &field)
{
    // Connections to an earlier view are dropped, so only the view bound now refreshes the combo.
    for (const auto &connection : std::as_const(m_dataConnections))
        disconnect(connection);
    m_dataConnections.clear();
    m_dataView = view;
    // The field column is resolved once here. If it is -1, dataIndex stays invalid and the combo
    // stays empty and disabled.
    m_dataColumn = view ? FieldColumn(view->model(), field) : -1;
    if (view && view->model() && view->selectionModel()) {
        auto refresh = [this] { showCurrentValue(); };
        m_dataConnections << connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, refresh);
        m_dataConnections << connect(view->model(), &QAbstractItemModel::dataChanged, this, refresh);
        m_dataConnections << connect(view->model(), &QAbstractItemModel::modelReset, this, refresh);
    }
    showCurrentValue();
}

QModelIndex TDBLookupCombo::dataIndex() const
{
    if (!m_dataView || !m_dataView->model() || m_dataColumn < 0)
        return {};
    // With no current row in the view there is no field to show or store.
    const int row = m_dataView->currentIndex().row();
    return row < 0 ? QModelIndex() : m_dataView->model()->index(row, m_dataColumn);
}

int TDBLookupCombo::listRowOf(const QVariant &key) const
{
    QAbstractItemModel *list = model();
    if (!list || m_keyColumn < 0 || !key.isValid())
        return -1;
    // The whole list is fetched first, so a key in a row not yet loaded is still found.
    while (list->canFetchMore(QModelIndex()))
        list->fetchMore(QModelIndex());
    // Keys are compared as text, so an integer 7 matches the string "7". The first matching row
    // wins.
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->index(row, m_keyColumn).data(Qt::EditRole).toString() == key.toString())
            return row;
    return -1;
}

void TDBLookupCombo::showCurrentValue()
{
    const QModelIndex index = dataIndex();
    // Blocking keeps the combo's own index signals quiet while it follows the field.
    const QSignalBlocker block(this);
    // -1 clears the shown text when there is no current row or no list row has the key.
    setCurrentIndex(index.isValid() ? listRowOf(index.data(Qt::EditRole)) : -1);
    // The combo is usable only when the field's cell is editable.
    setEnabled(index.isValid() && (index.flags() & Qt::ItemIsEditable));
}

void TDBLookupCombo::store(int listRow)
{
    const QModelIndex index = dataIndex();
    if (!index.isValid() || listRow < 0 || !model())
        return;
    const QVariant key = model()->index(listRow, m_keyColumn).data(Qt::EditRole);
    // Choosing the key the field already holds writes nothing and emits no stored.
    if (index.data(Qt::EditRole) == key)
        return;
    m_dataView->model()->setData(index, key, Qt::EditRole);
    if (m_dataView)
        m_dataView->viewport()->update(); // lookup columns of the row follow the stored key
    emit stored();
}

} // namespace zxf
