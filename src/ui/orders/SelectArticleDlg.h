#pragma once

#include <QDialog>
#include <QPersistentModelIndex>
#include <memory>

namespace Ui {
class TSelectArticleDlg;
}

namespace zxf {

class CatalogTable;
class GroupTreeList;

// "Список": picks a catalog article, the rows of a table narrowed by the tree of article
// groups, with incremental search: every change of "Найти" moves to the first row whose search
// field begins with the text (letter case ignored); a click on a column title sorts by it and
// makes it the search field. The table's filter and order come back when the window closes.
class TSelectArticleDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectArticleDlg(QWidget *parent = nullptr);
    ~TSelectArticleDlg() override;

    // As TSelectComplectDlg::Execute, and the window opens sorted by indexField with
    // searchText in "Найти" (a valid target's text replaces it once the window is up).
    bool Execute(CatalogTable &table, const QString &keyField, const QString &caption, int expandGroup,
                 int selectGroup, const QModelIndex &target, const QStringList &fields, const QString &searchText,
                 const QString &indexField);
    QString SelectedKey() const { return m_selectedKey; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillSearchFields(const QStringList &fields);
    // Sorts the table by the field and searches in it; a field the table cannot be sorted by
    // shows why.
    void sortByField(const QString &field);
    void locate(const QString &text);
    int searchColumn() const;

    std::unique_ptr<Ui::TSelectArticleDlg> m_ui;
    GroupTreeList *m_list;
    QPersistentModelIndex m_target;
    QString m_keyField;
    QString m_selectedKey;
    bool m_activated = false;
};

} // namespace zxf
