/*
 * Finds the file of the library holding this code by asking the system which loaded image contains
 * the address of a local function: GetModuleHandleExW and GetModuleFileNameW on Windows, dladdr
 * elsewhere.
 */
#include "signalis/ModulePath.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace zxf {

namespace {
// Any address inside this image identifies it.
void AnchorInThisModule() {}
} // namespace

QString ModuleFilePath()
{
#if defined(_WIN32)
    HMODULE module = nullptr;
    // With the reference count unchanged, no matching FreeLibrary call is needed.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                                | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&AnchorInThisModule), &module))
        return {};
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(module, path, 32768);
    return QString::fromWCharArray(path, static_cast<int>(length));
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&AnchorInThisModule), &info) == 0
        || info.dli_fname == nullptr)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
#endif
}

} // namespace zxf
