#pragma once

#include <exception>

class QString;

namespace zxf {

// The message of any exception: the system's own text for zxf::Error, the library's text
// otherwise.
QString ExceptionText(const std::exception &error);
// Shows the current exception (inside a catch block) in the error box.
void ShowCurrentException() noexcept;

// Runs one operation the user started (a slot, a posted call, a dialog's button): an error it
// raises is shown in the error box and stops there, so no exception ever passes through the
// event loop. True when the operation ran through.
template <typename Operation>
bool Guarded(Operation &&operation) noexcept
{
    try {
        operation();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

} // namespace zxf
