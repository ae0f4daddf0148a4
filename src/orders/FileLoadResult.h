#pragma once

#include <QString>

namespace zxf {

// The outcome of reading an order or selection file. Only Loaded and Converted hand over a
// complete object; every other outcome leaves the object as it was, so that no window or
// command can later save a partial object over a file it could not read.
struct FileLoadResult
{
    enum class Status {
        Loaded,             // the current version, read whole
        Converted,          // an older version, read whole after the conversion was confirmed
        ConversionDeclined, // an older version whose conversion was declined
        NewerVersion,       // a newer version (or the current date written differently)
        Failed,             // missing, unreadable or damaged
    };

    Status status = Status::Failed;
    // The failure text, or the version question or warning that stopped the read.
    QString message;

    bool ok() const { return status == Status::Loaded || status == Status::Converted; }
    bool converted() const { return status == Status::Converted; }
};

} // namespace zxf
