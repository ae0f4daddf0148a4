#include "signalis/SignalisLog.h"

#include "signalis/AnsiText.h"
#include "signalis/ModulePath.h"
#include "signalis/SignalisError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <typeinfo>

namespace zxf {

namespace {
std::mutex &LogMutex()
{
    // The lock is a function-local static, so it is built on the first call, which Prepare makes
    // early; anything built after that call is destroyed before the lock.
    static std::mutex mutex;
    return mutex;
}
} // namespace

void SignalisLog::Prepare() { LogMutex(); }

QString SignalisLog::DefaultFileName()
{
    const QFileInfo library(ModuleFilePath());
    // When no library file name is known, the empty log name makes Append write nothing.
    if (library.fileName().isEmpty())
        return {};
    return QDir(library.absolutePath()).filePath(library.completeBaseName() + QLatin1String(".log"));
}

void SignalisLog::Append(const QString &fileName, const QString &message)
{
    if (fileName.isEmpty())
        return;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                       + QLatin1String(" - ") + message + QLatin1String("\r\n");
    const QByteArray bytes = ToAnsi(line);
    std::lock_guard lock(LogMutex());
    QFile file(fileName);
    // A file that cannot be opened drops the line without any error.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes);
}

QString SignalisLog::ExceptionText(const std::exception *error)
{
    if (error == nullptr)
        return QStringLiteral("EXCEPTION: NIL");
    const auto *own = dynamic_cast<const SignalisError *>(error);
    const QString className = own != nullptr ? own->className()
                                             : QString::fromLatin1(typeid(*error).name());
    return QLatin1String("EXCEPTION: ") + className + QLatin1String(" - ")
         + QString::fromUtf8(error->what());
}

} // namespace zxf
