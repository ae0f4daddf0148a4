/*
 * Provides an editable combo that holds a catalog key as text, with a popup listing each key
 * beside its name from an internal two-column model. setLookup reads the whole table once, both to
 * fill m_names for nameOf and to fill the first list. showPopup reads the rows again each time,
 * through the filter text the owner gives at that moment. The filter is applied with
 * ScopedTableFilter only while reading. showRows rebuilds the list but keeps whatever the user has
 * typed.
 */
#include "ui/common/LookupField.h"

#include "catalog/CatalogTable.h"
#include "ui/common/GridColumns.h"
#include "ui/common/Guarded.h"
#include "ui/common/ScopedTableFilter.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>

#include <optional>

namespace zxf {

namespace {

// Width of the key column in the popup. The popup is at least 12 + 36 = 48 characters wide.
constexpr int kKeyWidthChars = 12;
constexpr int kNameWidthChars = 36;

} // namespace

LookupField::LookupField(QWidget *parent)
    : QComboBox(parent)
    , m_rows(new QStandardItemModel(0, 2, this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // the key stays exactly as typed
    auto *popup = new QTableView(this);
    popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    popup->setSelectionMode(QAbstractItemView::SingleSelection);
    popup->verticalHeader()->hide();
    popup->horizontalHeader()->hide();
    popup->setShowGrid(false);
    popup->setWordWrap(false);
    setModel(m_rows);
    setView(popup);
    setModelColumn(0);
    popup->setColumnWidth(0, CharsToPixels(popup, kKeyWidthChars));
    popup->horizontalHeader()->setStretchLastSection(true);
    popup->setMinimumWidth(CharsToPixels(popup, kKeyWidthChars + kNameWidthChars));
}

void LookupField::setLookup(CatalogTable *table, const QString &keyField, const QString &nameField, FilterText filter)
{
    m_table = table;
    m_keyField = keyField;
    m_nameField = nameField;
    m_filter = std::move(filter);
    // Read with no filter, so m_names covers every key whatever filter later narrows the list.
    const QList<Row> rows = readRows(QString());
    m_names.clear();
    // If the same key appears twice, the later row's name wins.
    for (const Row &row : rows)
        m_names.insert(row.key, row.name);
    showRows(rows);
}

void LookupField::setKey(const QString &key)
{
    // A key with no matching row leaves no row selected, but setEditText still shows it.
    setCurrentIndex(findText(key, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    setEditText(key);
}

QString LookupField::nameOf(const QString &key) const
{
    return m_names.value(key);
}

QList<LookupField::Row> LookupField::readRows(const QString &filterText) const
{
    QList<Row> rows;
    if (!m_table || !m_table->isActive())
        return rows;
    // The filter exists only for a non-empty text and lasts until readRows returns, after the rows
    // have been copied out.
    std::optional<ScopedTableFilter> filter;
    if (!filterText.isEmpty())
        filter.emplace(*m_table, filterText);
    // Every row is fetched before counting, so the list is never cut at the first fetched batch.
    while (m_table->canFetchMore())
        m_table->fetchMore();
    const int keyColumn = m_table->columnOf(m_keyField);
    const int nameColumn = m_table->columnOf(m_nameField);
    // Without a key column the list is empty. Without a name column each name is empty.
    if (keyColumn < 0)
        return rows;
    for (int row = 0; row < m_table->rowCount(); ++row)
        rows.append({m_table->index(row, keyColumn).data(Qt::EditRole).toString(),
                     nameColumn < 0 ? QString() : m_table->index(row, nameColumn).data().toString()});
    return rows;
}

void LookupField::showRows(const QList<Row> &rows)
{
    // Clearing and refilling the model would change the edit text, so the typed text is saved
    // first. The blocker keeps these steps from emitting index signals.
    const QString typed = currentText();
    const QSignalBlocker block(this);
    m_rows->setRowCount(0);
    for (const Row &row : rows) {
        auto *key = new QStandardItem(row.key);
        key->setEditable(false);
        auto *name = new QStandardItem(row.name);
        name->setEditable(false);
        m_rows->appendRow({key, name});
    }
    // The exact, case-sensitive match is selected again, or no row when none matches, and then the
    // typed text is put back.
    setCurrentIndex(findText(typed, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    setEditText(typed);
}

void LookupField::showPopup()
{
    // An error from the owner's filter is shown by Guarded, and QComboBox::showPopup is skipped,
    // so the list stays closed.
    Guarded([this] {
        showRows(readRows(m_filter ? m_filter() : QString()));
        QComboBox::showPopup();
    });
}

} // namespace zxf
