/*
 * Copies the built library into a given directory, loads the copy with QLibrary and resolves its
 * six exports into the public function pointers, so each object drives its own instance. The
 * helpers pass Qt byte arrays as pointer-and-length pairs. unload() clears the pointers before
 * unloading, and the destructor calls it.
 */
#include "SignalisLibrary.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

template <typename F>
void Resolve(QLibrary &library, const char *name, F &target)
{
    // The pointer type comes from target, so one template serves every export.
    target = reinterpret_cast<F>(library.resolve(name));
    if (target == nullptr)
        throw std::runtime_error(std::string("missing export ") + name);
}

} // namespace

QString SignalisLibrary::BuiltFile() { return QStringLiteral(SIGNALIS_LIBRARY_FILE); }

SignalisLibrary::SignalisLibrary(const QString &dir, const QString &fileName)
{
    const QString copy = QDir(dir).filePath(fileName);
    // QFile::copy does not overwrite, so a copy left by an earlier run is removed first.
    QFile::remove(copy);
    if (!QFile::copy(BuiltFile(), copy))
        throw std::runtime_error("cannot copy the library to " + copy.toStdString());
    m_library.setFileName(copy);
    if (!m_library.load())
        throw std::runtime_error(m_library.errorString().toStdString());
    Resolve(m_library, "_InitSignalis", InitSignalis);
    Resolve(m_library, "_FreeSignalis", FreeSignalis);
    Resolve(m_library, "_NotifyExecutePost", NotifyExecutePost);
    Resolve(m_library, "_NotifyExecutePost_Async", NotifyExecutePostAsync);
    Resolve(m_library, "_ShowDllNewsListFormModal", ShowNewsList);
    Resolve(m_library, "_ShowDllUpdateFormModal", ShowUpdate);
}

SignalisLibrary::~SignalisLibrary() { unload(); }

bool SignalisLibrary::unload()
{
    // Already unloaded: the destructor after an explicit unload() does nothing.
    if (!m_library.isLoaded())
        return false;
    InitSignalis = nullptr;
    FreeSignalis = nullptr;
    NotifyExecutePost = nullptr;
    NotifyExecutePostAsync = nullptr;
    ShowNewsList = nullptr;
    ShowUpdate = nullptr;
    return m_library.unload();
}

bool SignalisLibrary::init(const QString &listUrl, int timeoutMs, bool loggingOn)
{
    const QByteArray url = listUrl.toLatin1();
    const QByteArray path("\\SoftWare\\Brenmar\\Zorvex\\Zavuvudiz380\\DBConfig\\QRT");
    // Lengths exclude the terminating zero that QByteArray keeps after the data.
    return InitSignalis(url.constData(), static_cast<uint32_t>(url.size()), path.constData(),
                        static_cast<uint32_t>(path.size()), timeoutMs, loggingOn);
}

QByteArray SignalisLibrary::post(const QByteArray &endpoint, const QByteArray &request,
                                 TNotifyOffsets offsets)
{
    // A null reply becomes an empty array, which the tests treat as failure.
    return QByteArray(NotifyExecutePost(endpoint.constData(),
                                        static_cast<uint32_t>(endpoint.size()),
                                        request.constData(), static_cast<uint32_t>(request.size()),
                                        offsets));
}

bool SignalisLibrary::postAsync(const QByteArray &endpoint, const QByteArray &request,
                                TAsyncRequestCallBack handler, TNotifyOffsets offsets)
{
    // Returns whether the library accepted the post; the result arrives later through handler.
    return NotifyExecutePostAsync(endpoint.constData(), static_cast<uint32_t>(endpoint.size()),
                                  request.constData(), static_cast<uint32_t>(request.size()),
                                  offsets, handler);
}
