#pragma once

#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <functional>

class QStandardItemModel;

namespace zxf {

class CatalogTable;

// An editable drop-down over a catalog table that holds one key as text: typed in, or chosen
// from the list, which shows every key beside its name. The list is read each time it opens,
// through the filter its owner gives at that moment; the filter is on the shared table only
// while the rows are read, so no other window ever sees the table narrowed.
class LookupField : public QComboBox
{
    Q_OBJECT
public:
    // The filter text for the list about to open; empty for the whole table. May raise
    // zxf::Error, which is shown and keeps the list closed.
    using FilterText = std::function<QString()>;

    explicit LookupField(QWidget *parent = nullptr);

    void setLookup(CatalogTable *table, const QString &keyField, const QString &nameField,
                   FilterText filter = {});

    QString key() const { return currentText(); }
    void setKey(const QString &key);
    // The name of a key in the whole table (without the owner's filter); empty when missing.
    QString nameOf(const QString &key) const;

    void showPopup() override;

private:
    struct Row
    {
        QString key;
        QString name;
    };
    QList<Row> readRows(const QString &filterText) const;
    void showRows(const QList<Row> &rows);

    QPointer<CatalogTable> m_table;
    QString m_keyField;
    QString m_nameField;
    FilterText m_filter;
    QStandardItemModel *m_rows;
    QHash<QString, QString> m_names;
};

} // namespace zxf
