/*
 * Implements the numeric field. A key filter checks each typed character against the sign, the
 * Digits limit before the separator and the Decimals limit after it. Normalize rewrites the text
 * into its fixed form after every property change, every value write and every loss of focus. The
 * As/setAs pairs convert between the text and integer, real and money values. Before parsing, the
 * separator from DecimalSeparator() is swapped for '.', and a failed read throws zxf::Error
 * carrying the field's text.
 */
#include "ui/common/NumEdit.h"

#include "core/DisplayFormat.h"
#include "core/Error.h"

#include <QKeyEvent>

#include <cmath>
#include <limits>

namespace zxf {

namespace {

Error notAnInteger(const QString &text)
{
    return Error(QStringLiteral("'%1' не является целым числом").arg(text));
}

Error notANumber(const QString &text)
{
    return Error(QStringLiteral("'%1' не является числом").arg(text));
}

double parseReal(const QString &text)
{
    QString plain = text.trimmed();
    plain.replace(TNumEdit::separator(), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw notANumber(text);
    return value;
}

// Comma and point both count as separator keys whichever one the program uses; keyPressEvent
// writes the other one as the program's separator.
bool isSeparatorKey(QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('.'); }

} // namespace

// Normalize on the empty text gives "0", so a new field never shows blank.
TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Normalize();
}

QChar TNumEdit::separator() { return DecimalSeparator(); }

void TNumEdit::setNumStyle(NumStyleKind style)
{
    m_numStyle = style;
    clear();
    Normalize();
}

void TNumEdit::setDigits(int digits)
{
    // A Digits value below 1 becomes 1. Existing integer digits are not shortened; the limit only
    // applies to typing.
    m_digits = std::max(1, digits);
    Normalize();
}

void TNumEdit::setDecimals(int decimals)
{
    m_decimals = std::max(0, decimals);
    Normalize();
}

// With nsFloat, Decimals 2 and separator ',': "5" becomes "5,00", "3,14159" becomes "3,14", ",5"
// becomes "0,50". With Decimals 0, "7,9" becomes "7". In integer style only the empty text is
// changed, to "0".
void TNumEdit::Normalize()
{
    QString t = text();
    if (t.isEmpty())
        t = QStringLiteral("0");
    if (m_numStyle == nsFloat) {
        qsizetype sep = t.indexOf(separator());
        if (m_decimals > 0) {
            if (sep < 0) {
                t += separator();
                sep = t.size() - 1;
            }
            const qsizetype fraction = t.size() - sep - 1;
            if (fraction < m_decimals)
                t += QString(m_decimals - fraction, QLatin1Char('0'));
            else
                t.truncate(sep + 1 + m_decimals); // cut, never rounded
            if (t.startsWith(separator()))
                t.prepend(QLatin1Char('0'));
        } else if (sep >= 0) {
            t.truncate(sep);
            if (t.isEmpty())
                t = QStringLiteral("0");
        }
    }
    // The text is written only when it differs, so an unchanged field emits no textChanged and
    // keeps its caret.
    if (t != text())
        setText(t);
}

// The empty text reads as 0. A text with the separator is read as real and rounded ties to even:
// "2,5" gives 2, "3,5" gives 4. A rounded value outside int is refused. Any other text must parse
// whole after trimming, so "12a" throws.
int TNumEdit::AsInteger() const
{
    const QString t = text();
    if (t.isEmpty())
        return 0;
    if (t.contains(separator())) {
        const double rounded = std::nearbyint(parseReal(t)); // ties to even in the default mode
        if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
            throw notAnInteger(t);
        return static_cast<int>(rounded);
    }
    bool ok = false;
    const int value = t.trimmed().toInt(&ok);
    if (!ok)
        throw notAnInteger(t);
    return value;
}

void TNumEdit::setAsInteger(int value)
{
    setText(QString::number(value));
    Normalize();
}

double TNumEdit::AsFloat() const
{
    const QString t = text();
    return t.isEmpty() ? 0.0 : parseReal(t);
}

// Example with Decimals 4: 12345.678 has whole = floor(log10 12345.678) + 1 = 5, so decimals =
// clamp(10, 0, 4) = 4, giving "12345,6780". Values below 1 count as one whole digit. A value with
// 15 or more whole digits gets no decimals.
void TNumEdit::setAsFloat(double value)
{
    // Fixed point with the field's decimals, at most 15 significant digits.
    const int whole = std::abs(value) >= 1 ? static_cast<int>(std::floor(std::log10(std::abs(value)))) + 1 : 1;
    const int decimals = std::clamp(15 - whole, 0, m_decimals);
    QString t = QString::number(value, 'f', decimals);
    t.replace(QLatin1Char('.'), separator());
    setText(t);
    Normalize();
}

Money TNumEdit::AsCurrency() const
{
    const QString t = text();
    if (t.isEmpty())
        return Money();
    try {
        return Money::fromString(t.trimmed());
    } catch (const Error &) {
        throw notANumber(t);
    }
}

// Four decimals, then the fraction's trailing zeros and a bare point are dropped: "12.5000"
// becomes "12,5" and "3.0000" becomes "3". Normalize then pads the fraction back to Decimals in
// float style.
void TNumEdit::setAsCurrency(Money value)
{
    // The shortest decimal text of the amount.
    QString t = value.toString(4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    t.replace(QLatin1Char('.'), separator());
    setText(t);
    Normalize();
}

// Returns whether a typed character may go in, and moves the caret itself in one case. A minus is
// allowed only at the caret's start. A second separator key is swallowed and jumps the caret past
// the existing separator. Only ASCII digits pass. A selection is always accepted because typing
// replaces it. Example with Digits 3: in "-12" the integer part ends at 3, the limit is 3 + 1 for
// the sign, so a digit is accepted.
bool TNumEdit::acceptsCharacter(QChar c)
{
    const QString t = text();
    const qsizetype caret = cursorPosition();
    const qsizetype sep = t.indexOf(separator());
    if (c == QLatin1Char('-'))
        return caret == 0;
    if (isSeparatorKey(c)) {
        if (!allowsDecimals())
            return false;
        if (sep >= 0) {
            setCursorPosition(int(sep + 1));
            return false;
        }
        return true;
    }
    if (!c.isDigit() || c.unicode() > 0x7f)
        return false;
    if (hasSelectedText())
        return true;
    if (sep >= 0 && caret > sep)
        return t.size() - sep - 1 < m_decimals;
    const qsizetype integerEnd = sep >= 0 ? sep : t.size();
    const qsizetype limit = m_digits + (t.startsWith(QLatin1Char('-')) ? 1 : 0);
    return integerEnd < limit;
}

// After the separator is gone, the former fraction digits sit at the end of the text, so they are
// chopped from there. Example: "12,34" with Backspace at caret 3 becomes "1234", and chopping 2
// leaves "12". The caret is then clamped into the shorter text.
void TNumEdit::cutFractionAfterDeletedSeparator(qsizetype fractionDigits)
{
    if (fractionDigits <= 0)
        return;
    QString t = text();
    t.chop(std::min(fractionDigits, t.size()));
    const int caret = cursorPosition();
    setText(t);
    setCursorPosition(std::min(caret, int(t.size())));
}

// Text, caret and separator position are captured before the base class handles the key, because a
// deletion changes them.
void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const QString t = text();
    const qsizetype caret = cursorPosition();
    const qsizetype sep = t.indexOf(separator());
    const qsizetype fraction = sep >= 0 ? t.size() - sep - 1 : 0;

    // Deleting the separator takes the fraction with it: Backspace right after it, Delete
    // right before it.
    const bool deletesSeparator = !hasSelectedText() && sep >= 0
        && ((event->key() == Qt::Key_Backspace && caret == sep + 1)
            || (event->key() == Qt::Key_Delete && caret == sep));
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        // The cut runs only when the separator really disappeared from the text.
        if (deletesSeparator && !text().contains(separator()))
            cutFractionAfterDeletedSeparator(fraction);
        return;
    }

    const QString typed = event->text();
    // Only one printable character without Ctrl, Alt or Meta goes through the filter. Everything
    // else reaches QLineEdit unchanged.
    const bool isCharacter = typed.size() == 1 && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!isCharacter) {
        QLineEdit::keyPressEvent(event); // navigation, shortcuts, Enter
        return;
    }
    const QChar c = typed.at(0);
    if (!acceptsCharacter(c)) {
        // Accepting the event swallows the refused character without inserting it.
        event->accept();
        return;
    }
    if (isSeparatorKey(c) && c != separator()) {
        // The keypad's point types the program's decimal comma.
        insert(QString(separator()));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    // Normalizing before the base handler means the fixed form is in place as focus leaves the
    // field.
    Normalize();
    QLineEdit::focusOutEvent(event);
}

} // namespace zxf
