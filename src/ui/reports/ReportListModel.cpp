/*
 * Reads the report list of one group from the report database into a list of rows and serves it to
 * a view as three columns: a check box, an editable copy count, and the name. refresh() rebuilds
 * the rows from the query built by listSql(). Checked state and copies changed in the view go only
 * into these rows through setData(). headerData() gives each column a title and a field name.
 */
#include "ui/reports/ReportListModel.h"

#include "catalog/CatalogSchema.h"
#include "catalog/DataSet.h"
#include "catalog/NamedDatabase.h"
#include "ui/common/GridColumns.h"
#include "ui/common/WaitCursor.h"

#include <QScopeGuard>
#include <QSqlQuery>

namespace zxf {

namespace {

// Upper bound for an edited copy count; setData() clamps to 0..999, so typing 1500 stores 999 and
// -3 stores 0.
constexpr int kMaxCopies = 999;

// Both arrays are indexed by Column, so their order must stay Default, Copies, Name, as in the
// enum.
const char *const kFields[] = {"Default", "Copies", "Name"};
const char *const kTitles[] = {"Печать", "Копий", "Документ"};

} // namespace

ReportListModel::ReportListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("Q_ReportList"));
}

// The group is an int and goes into the text directly. For group 11 with showAll false the lines
// are SELECT *, FROM <quoted table> T, WHERE, T."Group" = 11, AND, T."Use" = 1, and the table's
// ORDER BY clause, joined by newlines.
QString ReportListModel::listSql(int group, bool showAll)
{
    const TableDef &table = ReportListTable();
    QStringList lines{QStringLiteral("SELECT *"), QStringLiteral("FROM %1 T").arg(QuoteName(table.name)),
                      QStringLiteral("WHERE"), QStringLiteral("T.\"Group\" = %1").arg(group)};
    if (!showAll)
        lines << QStringLiteral("AND") << QStringLiteral("T.\"Use\" = 1");
    lines << table.orderByClause().trimmed();
    return lines.join(QLatin1Char('\n'));
}

bool ReportListModel::refresh(int group, bool showAll)
{
    SetSQLWaitCursor();
    // Guards run in reverse order of declaration, so endResetModel() runs before the cursor is
    // restored, on success and on a failed open alike.
    const auto restore = qScopeGuard([] { RestoreCursor(); });
    beginResetModel();
    const auto reset = qScopeGuard([this] { endResetModel(); });
    // Rows are cleared inside the reset, so a failed query leaves an empty list and any edits are
    // gone.
    m_rows.clear();
    QSqlQuery query(QSqlDatabase::database(NamedDatabase::name(NamedDatabaseId::Report), false));
    if (!OpenDataSet(query, listSql(group, showAll)))
        return false;
    while (query.next()) {
        ReportListRow row;
        row.name = query.value(QStringLiteral("Name")).toString();
        row.fileName = query.value(QStringLiteral("FileName")).toString();
        // Only the value 1 counts as ticked; any other stored value is unticked.
        row.isDefault = query.value(QStringLiteral("Default")).toInt() == 1;
        row.copies = query.value(QStringLiteral("Copies")).toInt();
        m_rows << row;
    }
    return true;
}

int ReportListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ReportListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ReportListModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes from another model or with a parent, so the m_rows access below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ReportListRow &r = m_rows.at(index.row());
    switch (index.column()) {
    case DefaultColumn:
        if (role == Qt::CheckStateRole)
            return r.isDefault ? Qt::Checked : Qt::Unchecked;
        break;
    case CopiesColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return r.copies;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case NameColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return r.name;
        break;
    default:
        break;
    }
    return {};
}

bool ReportListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    ReportListRow &r = m_rows[index.row()];
    if (index.column() == DefaultColumn && role == Qt::CheckStateRole) {
        // Any value other than Qt::Checked, including Qt::PartiallyChecked, unticks the row.
        r.isDefault = value.toInt() == Qt::Checked;
    } else if (index.column() == CopiesColumn && role == Qt::EditRole) {
        bool isNumber = false;
        const int copies = value.toInt(&isNumber);
        // Text that is not an integer is refused and the old count is kept.
        if (!isNumber)
            return false;
        r.copies = std::clamp(copies, 0, kMaxCopies);
    } else {
        return false;
    }
    // DisplayRole is included so views repaint the shown text after an EditRole change.
    emit dataChanged(index, index, {role, Qt::DisplayRole});
    return true;
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only the check box and the copy count can be changed; the name is read-only.
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    case DefaultColumn:
        return base | Qt::ItemIsUserCheckable;
    case CopiesColumn:
        return base | Qt::ItemIsEditable;
    default:
        return base;
    }
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromUtf8(kTitles[section]);
    // The field name is the column's database field, returned untranslated beside the Russian
    // title.
    case FieldNameRole:
        return QString::fromLatin1(kFields[section]);
    default:
        return {};
    }
}

} // namespace zxf
