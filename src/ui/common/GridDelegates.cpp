/*
 * Formats and edits the numeric cells of a grid. For display the value is turned into a double and
 * formatted with the shown decimals, none for the integer style, and aligned right. Editing goes
 * through a TNumEdit set up with the column's digits and decimals: setEditorData loads it from the
 * edit role, and setModelData writes it back, only when the value changed. The write-back runs
 * inside Guarded, so an error raised by the editor is shown instead of reaching the event loop. A
 * BCD column (bcdScale >= 0) passes text both ways and is padded or cut to its scale by
 * decimalText.
 */
#include "ui/common/GridDelegates.h"

#include "core/DisplayFormat.h"
#include "ui/common/Guarded.h"

namespace zxf {

namespace {

// "92.5" at scale 4 -> "92.5000": the exact decimal text a BCD column keeps.
QString decimalText(QString text, qsizetype scale)
{
    // Only '.' is looked for after this, so "92,5" and "92.5" are handled alike.
    text.replace(DecimalSeparator(), QLatin1Char('.'));
    qsizetype point = text.indexOf(QLatin1Char('.'));
    // A scale of zero or less drops the fraction: "92.5" at scale 0 gives "92".
    if (scale <= 0)
        return point < 0 ? text : text.left(point);
    // A whole number gets a point first: "92" at scale 2 becomes "92." and is then padded to
    // "92.00".
    if (point < 0) {
        text += QLatin1Char('.');
        point = text.size() - 1;
    }
    const qsizetype fraction = text.size() - point - 1;
    // Extra digits are cut off, not rounded: "1.23456" at scale 2 gives "1.23".
    if (fraction < scale)
        text += QString(scale - fraction, QLatin1Char('0'));
    else
        text.truncate(point + 1 + scale);
    return text;
}

} // namespace

NumberColumnDelegate::NumberColumnDelegate(TNumEdit::NumStyleKind style, int digits, int decimals, int shownDecimals,
                                           int bcdScale, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_style(style)
    , m_digits(digits)
    , m_decimals(decimals)
    , m_shownDecimals(shownDecimals)
    , m_bcdScale(bcdScale)
{
}

QString NumberColumnDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A value that does not convert to a number, such as plain text, keeps the base class's text.
    if (!ok)
        return QStyledItemDelegate::displayText(value, locale);
    return FormatNumber(number, m_style == TNumEdit::nsInteger ? 0 : m_shownDecimals);
}

void NumberColumnDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

QWidget *NumberColumnDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new TNumEdit(parent);
    editor->setNumStyle(m_style);
    editor->setDigits(m_digits);
    editor->setDecimals(m_decimals);
    editor->setFrame(false);
    return editor;
}

void NumberColumnDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = static_cast<TNumEdit *>(editor);
    const QVariant value = index.data(Qt::EditRole);
    // The BCD text uses '.', so it is switched to the editor's separator before being shown. An
    // empty value is shown as 0.
    if (m_bcdScale >= 0) {
        QString text = value.isNull() ? QStringLiteral("0") : value.toString();
        text.replace(QLatin1Char('.'), TNumEdit::separator());
        edit->setText(text);
        edit->Normalize();
    } else if (m_style == TNumEdit::nsInteger) {
        edit->setAsInteger(value.toInt());
    } else {
        edit->setAsFloat(value.toDouble());
    }
}

void NumberColumnDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = static_cast<TNumEdit *>(editor);
    Guarded([&] {
        edit->Normalize();
        const QVariant old = index.data(Qt::EditRole);
        QVariant value;
        if (m_bcdScale >= 0) {
            edit->AsFloat(); // refuses a text that is not a number
            value = decimalText(edit->text(), m_bcdScale);
        } else if (m_style == TNumEdit::nsInteger) {
            value = edit->AsInteger();
        } else {
            value = edit->AsFloat();
        }
        // Comparing with the stored value skips setData when nothing changed, so a model that
        // counts any write as a change is left untouched. For a BCD column both sides are text in
        // the same "92.5000" form.
        if (value != old)
            model->setData(index, value, Qt::EditRole);
    });
}

} // namespace zxf
