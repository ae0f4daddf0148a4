/*
 * Loads the library with QLibrary and resolves its five exported calls into the function-pointer
 * members. isLoaded tests only the first pointer, so load and unload keep all five set together or
 * all null.
 */
#include "notifyclient/SignalisBinding.h"

namespace zxf {

namespace {

template <typename F>
bool Bind(QLibrary &library, const char *name, F &target)
{
    target = reinterpret_cast<F>(library.resolve(name));
    return target != nullptr;
}

} // namespace

bool SignalisBinding::load(const QString &filePath)
{
    unload();
    m_library.setFileName(filePath);
    if (!m_library.load()) {
        m_errorString = m_library.errorString();
        return false;
    }
    // The chain stops at the first missing call. The error string is taken before unload clears
    // the pointers and releases the library.
    if (Bind(m_library, "_InitSignalis", InitSignalis) && Bind(m_library, "_FreeSignalis", FreeSignalis)
        && Bind(m_library, "_NotifyExecutePost", NotifyExecutePost)
        && Bind(m_library, "_NotifyExecutePost_Async", NotifyExecutePostAsync)
        && Bind(m_library, "_ShowDllNewsListFormModal", ShowDllNewsListFormModal)) {
        m_errorString.clear();
        return true;
    }
    m_errorString = m_library.errorString();
    unload();
    return false;
}

void SignalisBinding::unload()
{
    clear();
    if (m_library.isLoaded())
        m_library.unload();
}

void SignalisBinding::clear()
{
    InitSignalis = nullptr;
    FreeSignalis = nullptr;
    NotifyExecutePost = nullptr;
    NotifyExecutePostAsync = nullptr;
    ShowDllNewsListFormModal = nullptr;
}

} // namespace zxf
