#pragma once

#include <QIdentityProxyModel>
#include <functional>

namespace zxf {

// A table model with one read-only column added after the source's columns, computed from the
// source row (a name looked up elsewhere). The added column names its field and display width
// in the header (FieldNameRole, DisplayWidthRole), so grids and the choice window find it like
// any other field.
class LookupColumnProxy : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using Compute = std::function<QVariant(const QAbstractItemModel &source, int sourceRow)>;

    LookupColumnProxy(const QString &field, const QString &label, int widthChars, Compute compute,
                      QObject *parent = nullptr);

    int lookupColumn() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    bool isLookup(const QModelIndex &index) const { return index.isValid() && index.column() == lookupColumn(); }

    QString m_field;
    QString m_label;
    int m_width;
    Compute m_compute;
};

} // namespace zxf
