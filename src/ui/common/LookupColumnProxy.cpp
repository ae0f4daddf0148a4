/*
 * Appends one computed, read-only column after the source model's columns of a flat table. Indexes
 * of that column are made by the proxy itself and have no source index. mapToSource gives an
 * invalid index for them, and data asks m_compute for the value, passing the source model and the
 * row. The header answers the label, field name and width roles for that column, and flags and
 * setData keep it from being edited.
 */
#include "ui/common/LookupColumnProxy.h"

#include "ui/common/GridColumns.h"

namespace zxf {

LookupColumnProxy::LookupColumnProxy(const QString &field, const QString &label, int widthChars, Compute compute,
                                     QObject *parent)
    : QIdentityProxyModel(parent)
    , m_field(field)
    , m_label(label)
    , m_width(widthChars)
    , m_compute(std::move(compute))
{
}

int LookupColumnProxy::lookupColumn() const
{
    // The added column comes right after the source's: with 5 source columns it is column 5, and
    // columnCount gives 6.
    return sourceModel() ? sourceModel()->columnCount() : 0;
}

int LookupColumnProxy::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return sourceModel()->rowCount();
}

bool LookupColumnProxy::hasChildren(const QModelIndex &parent) const
{
    // Only the root has children, so views never try to expand a row.
    return !parent.isValid() && rowCount() > 0;
}

int LookupColumnProxy::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return sourceModel()->columnCount() + 1;
}

QModelIndex LookupColumnProxy::index(int row, int column, const QModelIndex &parent) const
{
    // This bounds check comes first because the base class would map the lookup column to a source
    // column that does not exist.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    if (column == lookupColumn())
        return createIndex(row, column);
    return QIdentityProxyModel::index(row, column, parent);
}

QModelIndex LookupColumnProxy::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex LookupColumnProxy::sibling(int row, int column, const QModelIndex &) const
{
    // Sibling goes through index so that moving to or from the lookup column works. The base class
    // would look for the sibling in the source.
    return index(row, column);
}

QModelIndex LookupColumnProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    // An invalid source index keeps the base class's role and flag lookups away from the source
    // for this column.
    if (isLookup(proxyIndex))
        return {};
    return QIdentityProxyModel::mapToSource(proxyIndex);
}

QVariant LookupColumnProxy::data(const QModelIndex &index, int role) const
{
    if (!isLookup(index))
        return QIdentityProxyModel::data(index, role);
    // Only display and edit roles are computed. Other roles, such as alignment or font, get an
    // empty value.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The proxy row is the source row, since rows map one to one.
    return m_compute(*sourceModel(), index.row());
}

QVariant LookupColumnProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section != lookupColumn())
        return QIdentityProxyModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole: return m_label;
    case FieldNameRole: return m_field;
    case DisplayWidthRole: return m_width;
    default: return {};
    }
}

Qt::ItemFlags LookupColumnProxy::flags(const QModelIndex &index) const
{
    if (isLookup(index))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return QIdentityProxyModel::flags(index);
}

bool LookupColumnProxy::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return !isLookup(index) && QIdentityProxyModel::setData(index, value, role);
}

} // namespace zxf
