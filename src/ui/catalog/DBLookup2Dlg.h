#pragma once

#include <QDialog>
#include <QHash>
#include <QPersistentModelIndex>
#include <memory>

class QAbstractItemModel;

namespace Ui {
class TDBLookup2Dlg;
}

namespace zxf {

// "Список": the rows of a caller's model to pick one from. It has no data of its own; while it
// runs it may filter the caller's table (its previous filter comes back afterwards, whatever
// happens), and it leaves the caller positioned on the row the user last selected, confirmed
// or not. Since a Qt model has no cursor, that position is currentRow() (a row of the model as
// the window showed it) and chosenValue() (the fields of that row, kept after the filter is
// restored).
class TDBLookup2Dlg : public QDialog
{
    Q_OBJECT
public:
    explicit TDBLookup2Dlg(QWidget *parent = nullptr);
    ~TDBLookup2Dlg() override;

    // Shows the rows of `model` (a catalog table, a proxy over one or any table model; a filter
    // needs a catalog table) in the given columns and returns true when the user closed the
    // window with OK. `target`, when valid, is the field the chosen key goes into: the window
    // opens on the row whose `keyField` equals it (ignoring case) and OK writes the key there.
    bool Execute(QAbstractItemModel *model, const QString &keyField, const QStringList &columns,
                 const QModelIndex &target, const QString &filterText, const QString &caption,
                 const QString &message);

    int currentRow() const { return m_currentRow; }
    QVariant chosenValue(const QString &field) const { return m_chosen.value(field); }

signals:
    void currentRowChanged(int row);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bind(QAbstractItemModel *model, const QStringList &columns);
    void onActivated();
    int rowOfKey(const QVariant &key) const;
    void rememberCurrentRow();

    std::unique_ptr<Ui::TDBLookup2Dlg> m_ui;
    QAbstractItemModel *m_model = nullptr;
    QString m_keyField;
    QString m_filterText;
    QPersistentModelIndex m_target;
    int m_keyColumn = -1;
    int m_currentRow = -1;
    bool m_located = false;
    QHash<QString, QVariant> m_chosen;
};

} // namespace zxf
