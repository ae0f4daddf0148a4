#pragma once

#include <QComboBox>
#include <QMetaObject>
#include <QPointer>

class QAbstractItemView;

namespace zxf {

// A drop-down list over a lookup table bound to one field of the current row of a grid: it
// shows the list row whose key equals the field, and a choice writes that row's key into the
// field. The list cannot be emptied from the keyboard.
class TDBLookupCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TDBLookupCombo(QWidget *parent = nullptr);

    // The list: `list` shows `shownField` in a column `widthChars` wide titled `title`; a choice
    // stores its `keyField`.
    void setLookup(QAbstractItemModel *list, const QString &keyField, const QString &shownField, int widthChars,
                   const QString &title);
    // The field the choice is stored in: column `field` of the current row of `view`.
    void setDataField(QAbstractItemView *view, const QString &field);

    // Shows the list row of the current field value (none when no row has it).
    void showCurrentValue();

signals:
    void stored();

private:
    QModelIndex dataIndex() const;
    int listRowOf(const QVariant &key) const;
    void store(int listRow);

    QPointer<QAbstractItemView> m_dataView;
    QList<QMetaObject::Connection> m_dataConnections;
    int m_dataColumn = -1;
    int m_keyColumn = -1;
};

} // namespace zxf
