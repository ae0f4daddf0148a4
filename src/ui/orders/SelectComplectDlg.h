#pragma once

#include <QDialog>
#include <QModelIndex>
#include <memory>

namespace Ui {
class TSelectComplectDlg;
}

namespace zxf {

class CatalogTable;
class GroupTreeList;

// "Список комплектов": picks a fitting set, the rows of a table narrowed by the tree of set
// groups (windows, doors, hinges, handles, locks, ...). The table's filter and order come
// back when the window closes.
class TSelectComplectDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectComplectDlg(QWidget *parent = nullptr);
    ~TSelectComplectDlg() override;

    // True on OK. An empty caption keeps the window's own. expandGroup and selectGroup place
    // the tree (see GroupTreeList::placeTree); target, when valid, takes the chosen key; fields
    // are the grid's columns.
    bool Execute(CatalogTable &table, const QString &keyField, const QString &caption, int expandGroup,
                 int selectGroup, const QModelIndex &target, const QStringList &fields);
    // The chosen row's key after OK (empty when it is null).
    QString SelectedKey() const { return m_selectedKey; }

private:
    std::unique_ptr<Ui::TSelectComplectDlg> m_ui;
    GroupTreeList *m_list;
    QString m_selectedKey;
};

} // namespace zxf
