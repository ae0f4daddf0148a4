#pragma once

#include "signalis/signalis.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>

// A private copy of the built libsignalis loaded with the platform loader, as the program
// loads it: every copy starts with fresh library state and logs beside its own file.
class SignalisLibrary
{
public:
    // Copies the library into dir as fileName and loads it; raises std::runtime_error when
    // that fails or an export is missing.
    explicit SignalisLibrary(const QString &dir,
                             const QString &fileName = QStringLiteral("libsignalis.so"));
    ~SignalisLibrary();
    SignalisLibrary(const SignalisLibrary &) = delete;
    SignalisLibrary &operator=(const SignalisLibrary &) = delete;

    // Where the built library is (the file the copies are made from).
    static QString BuiltFile();

    QString filePath() const { return m_library.fileName(); }
    // Unloads the copy (stops its workers). The exports must not be used afterwards.
    bool unload();

    decltype(&_InitSignalis) InitSignalis = nullptr;
    decltype(&_FreeSignalis) FreeSignalis = nullptr;
    decltype(&_NotifyExecutePost) NotifyExecutePost = nullptr;
    decltype(&_NotifyExecutePost_Async) NotifyExecutePostAsync = nullptr;
    decltype(&_ShowDllNewsListFormModal) ShowNewsList = nullptr;
    decltype(&_ShowDllUpdateFormModal) ShowUpdate = nullptr;

    // Convenience forms over code page 1251 texts.
    bool init(const QString &listUrl, int timeoutMs = 10000, bool loggingOn = false);
    QByteArray post(const QByteArray &endpoint, const QByteArray &request,
                    TNotifyOffsets offsets = {-1, -1});
    bool postAsync(const QByteArray &endpoint, const QByteArray &request,
                   TAsyncRequestCallBack handler, TNotifyOffsets offsets = {-1, -1});

private:
    QLibrary m_library;
};
