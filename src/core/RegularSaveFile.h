#pragma once

#include <QSaveFile>

namespace zxf {

// The program's atomic file write (temporary file, flush, rename over the target). It refuses
// a target that exists but is no regular file — a device such as /dev/null, a pipe or a
// folder — which a rename would replace (a device node replaced by a regular file).
class RegularSaveFile : public QSaveFile
{
public:
    explicit RegularSaveFile(const QString &name) : QSaveFile(name) {}

    bool open(OpenMode mode) override;
};

} // namespace zxf
