#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace zxf {

// What the user chose for one sash in the fitting dialog: the seven complects, the handle
// height, the dorn-mass code, the option values and the additional complects.
struct SashFittingChoice
{
    QString Complect;
    QString Hinges;
    QString Handle;
    QString Lock;
    QString Cylinder;
    QString Closer;
    QString Latches;
    bool UseUserHandleHeight = false;
    std::int32_t UserHandleHeight = 0;
    std::int32_t DornCode = 0;
    QStringList Properties;     // lines "k=ID"
    QStringList ExtraComplects; // one complect ID a line

    bool HasNoComplects() const
    {
        return Complect.isEmpty() && Hinges.isEmpty() && Handle.isEmpty() && Lock.isEmpty()
            && Cylinder.isEmpty() && Closer.isEmpty() && Latches.isEmpty();
    }
    // No complect and an empty list of additional complects.
    bool IsEmpty() const;
};

} // namespace zxf
