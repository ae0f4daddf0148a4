#pragma once

#include "core/Money.h"

#include <QLineEdit>

namespace zxf {

// The edit field behind every numeric field of the dialogs. It lets only a well-formed number
// be typed (sign, at most Digits digits before the decimal comma, at most Decimals after it),
// brings the text into its fixed form when the focus leaves it or a value is written, and reads
// and writes integer, real and money values. Pasted text bypasses the filter; reading such a
// text raises the conversion error.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(NumStyleKind NumStyle READ NumStyle WRITE setNumStyle)
    Q_PROPERTY(int Digits READ Digits WRITE setDigits)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
public:
    enum NumStyleKind { nsInteger, nsFloat };
    Q_ENUM(NumStyleKind)

    explicit TNumEdit(QWidget *parent = nullptr);

    NumStyleKind NumStyle() const { return m_numStyle; }
    // Empties the text, then normalises it (it shows "0").
    void setNumStyle(NumStyleKind style);
    int Digits() const { return m_digits; }
    void setDigits(int digits);
    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    // Reads raise zxf::Error with the conversion message when the text is not a number.
    int AsInteger() const;     // a real text is rounded, ties to even
    void setAsInteger(int value);
    double AsFloat() const;
    void setAsFloat(double value);
    Money AsCurrency() const;
    void setAsCurrency(Money value);

    // Brings the text into its fixed form (leaving the field does this too).
    void Normalize();

    static QChar separator();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool allowsDecimals() const { return m_numStyle == nsFloat && m_decimals > 0; }
    bool acceptsCharacter(QChar c);
    void cutFractionAfterDeletedSeparator(qsizetype fractionDigits);

    NumStyleKind m_numStyle = nsInteger;
    int m_digits = 10;
    int m_decimals = 0;
};

} // namespace zxf
