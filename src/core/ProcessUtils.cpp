#include "ProcessUtils.h"

#include "DateTime.h"
#include "Error.h"
#include "Messages.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <optional>
#include <system_error>

namespace zxf {

namespace {

std::optional<QStringList> g_parameters;

QStringList CommandLineParameters()
{
    if (g_parameters)
        return *g_parameters;
    return QCoreApplication::arguments().mid(1);
}

// QDir::removeRecursively deletes what it can but does not say why the rest stayed; a
// second pass through the standard library fails on the same entry and yields the
// system's own text for it.
QString DeletionErrorText(const QString &folder)
{
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(folder.toStdU16String()), error);
    return error ? QString::fromLocal8Bit(error.message()) : QString();
}

// Day, month and year of a "d.m.yyyy" text as day + 31 * month + 365 * year.
qint64 DateTextKey(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    bool ok = parts.size() == 3;
    qint64 key = 0;
    const qint64 weights[] = {1, 31, 365};
    for (qsizetype i = 0; ok && i < 3; ++i)
        key += weights[i] * parts.at(i).trimmed().toInt(&ok, 10);
    if (!ok)
        throw Error(QStringLiteral("\"%1\" - неправильная дата версии").arg(text));
    return key;
}

} // namespace

void SetCommandLineParameters(const QStringList &parameters) { g_parameters = parameters; }

bool FindSwitch(const QString &switchText, int *index)
{
    if (index)
        *index = -1;
    const QString wanted = switchText.toUpper();
    if (wanted.isEmpty())
        return false;
    const QStringList parameters = CommandLineParameters();
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        if (parameters.at(i).toUpper().contains(wanted)) {
            if (index)
                *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool DeleteFolder(const QString &folder)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return true;
    if (dir.isRoot()) { // a damaged setting must never wipe a whole drive
        ShowPlainMessage(QStringLiteral("Удаление корневой папки недопустимо\r\n") + folder);
        return false;
    }
    if (dir.removeRecursively())
        return true;
    const QString reason = DeletionErrorText(folder);
    if (reason.isEmpty() && !dir.exists())
        return true; // the second pass removed what was left
    ShowPlainMessage(reason + QStringLiteral("\r\n") + folder);
    return false;
}

QString ProgramFileVersion() { return QStringLiteral(ZXF_FILE_VERSION); }

double FileDate(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return 0.0;
    return DateTime::fromQDateTime(info.lastModified()).days();
}

bool DateTextNotBefore(const QString &a, const QString &b) { return DateTextKey(a) >= DateTextKey(b); }

QString SessionId(int n)
{
    QString id = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    // Digit by digit: a uniform number below 10^n with its leading zeros, for any n.
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < n; ++i)
        id += QChar(u'0' + random->bounded(10));
    return id;
}

} // namespace zxf
