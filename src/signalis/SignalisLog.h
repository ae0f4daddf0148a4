#pragma once

#include <QString>
#include <exception>

namespace zxf {

// The library's log file: beside the library file, bearing its name with the extension
// ".log". One line per message: local time, " - ", the message, CR LF, in code page 1251.
// Writes from all threads are serialised; a write that fails is lost silently.
class SignalisLog
{
public:
    // Builds the writer's lock now, so that it outlives everything built later (workers that
    // log while the library unloads).
    static void Prepare();
    static QString DefaultFileName();
    static void Append(const QString &fileName, const QString &message);
    // "EXCEPTION: <class> - <message>", or "EXCEPTION: NIL" without an exception.
    static QString ExceptionText(const std::exception *error);
};

} // namespace zxf
