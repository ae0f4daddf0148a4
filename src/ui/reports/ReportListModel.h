#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace zxf {

// One template of the report list.
struct ReportListRow
{
    QString name;
    QString fileName;       // "%" stands for the report folder
    bool isDefault = false; // printed with the group
    int copies = 0;
};

// The report list of one document kind (Group 11: orders, 12: selections) from "Report" of
// ZOVA_Report, in the table's own order: "Печать" (check box) and "Копий" may be changed here
// and steer this list's printing only; they are never written back.
class ReportListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { DefaultColumn, CopiesColumn, NameColumn, ColumnCount };
    static constexpr int OrderGroup = 11;
    static constexpr int SelectionGroup = 12;

    explicit ReportListModel(QObject *parent = nullptr);

    // The query of the list: the group's rows, only those with "Use" = 1 unless all are shown.
    static QString listSql(int group, bool showAll);
    // Reads the list again (edits are dropped); a failing query is shown and leaves it empty.
    bool refresh(int group, bool showAll);
    const ReportListRow &row(int index) const { return m_rows.at(index); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ReportListRow> m_rows;
};

} // namespace zxf
