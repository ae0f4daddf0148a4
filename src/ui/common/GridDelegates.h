#pragma once

#include "ui/common/NumEdit.h"

#include <QStyledItemDelegate>

namespace zxf {

// A numeric grid column: shown with the program's decimal comma and edited in place with a
// TNumEdit. A BCD column (bcdScale >= 0) gets back the exact decimal text with its scale
// ("92.5000"), any other column a real or an integer.
class NumberColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    NumberColumnDelegate(TNumEdit::NumStyleKind style, int digits, int decimals, int shownDecimals,
                         int bcdScale = -1, QObject *parent = nullptr);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    TNumEdit::NumStyleKind m_style;
    int m_digits;
    int m_decimals;
    int m_shownDecimals;
    int m_bcdScale;
};

// A grid column that is shown but never edited in place.
class ReadOnlyColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
};

} // namespace zxf
