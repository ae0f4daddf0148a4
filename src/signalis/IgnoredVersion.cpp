#include "signalis/IgnoredVersion.h"

#include "core/Error.h"
#include "core/UserStore.h"

namespace zxf {

QString ReadIgnoredVersion(const QString &configPath)
{
    try {
        const UserStore store;
        if (store.valueType(configPath, IgnoredVersionValue) == UserStore::ValueType::String)
            return store.readString(configPath, IgnoredVersionValue);
    } catch (const Error &) {
        // A damaged store offers the update again; the program reports the store itself.
    }
    return QString();
}

void WriteIgnoredVersion(const QString &configPath, const QString &version)
{
    UserStore().writeString(configPath, IgnoredVersionValue, version);
}

} // namespace zxf
