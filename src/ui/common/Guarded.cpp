#include "ui/common/Guarded.h"

#include "core/Error.h"
#include "core/Messages.h"

#include <QString>
#include <new>

namespace zxf {

QString ExceptionText(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Error *>(&error))
        return own->message();
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("Недостаточно памяти для выполнения операции");
    return QString::fromLocal8Bit(error.what());
}

void ShowCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception &error) {
            ShowError(ExceptionText(error));
        } catch (...) {
            ShowError(QStringLiteral("Непредвиденная ошибка"));
        }
    } catch (...) {
        // The box itself failed (no memory left): nothing more can be told to the user.
    }
}

} // namespace zxf
