#pragma once

#include "signalis/signalis.h"

#include <QLibrary>
#include <QString>

namespace zxf {

// The five calls of libsignalis the program uses, bound from the library file at run time.
class SignalisBinding
{
public:
    // Loads the file (a name without prefix and suffix is completed for the platform) and
    // binds every call; on failure nothing stays bound and errorString() says why. A library
    // bound before is unloaded first.
    bool load(const QString &filePath);
    // Unloads the library; its running posts are stopped. The program itself never does this.
    void unload();
    bool isLoaded() const { return InitSignalis != nullptr; }
    QString errorString() const { return m_errorString; }

    decltype(&_InitSignalis) InitSignalis = nullptr;
    decltype(&_FreeSignalis) FreeSignalis = nullptr;
    decltype(&_NotifyExecutePost) NotifyExecutePost = nullptr;
    decltype(&_NotifyExecutePost_Async) NotifyExecutePostAsync = nullptr;
    decltype(&_ShowDllNewsListFormModal) ShowDllNewsListFormModal = nullptr;

private:
    void clear();

    QLibrary m_library;
    QString m_errorString;
};

} // namespace zxf
