#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

// Test helper: writes a small Paradox table with pxlib, since no Paradox tool exists on the
// build machines. Texts are written in code page 1251; BCD values are given as decimal text.
class ParadoxWriter
{
public:
    struct Field
    {
        QString name;
        char type;     // pxfAlpha, pxfShort, pxfLong, pxfCurrency, pxfAutoInc, pxfBCD, ...
        int size = 0;  // alpha width; BCD decimals
    };

    // Raises std::runtime_error when pxlib refuses.
    static void write(const QString &path, const std::vector<Field> &fields, const QList<QVariantList> &rows);
};
