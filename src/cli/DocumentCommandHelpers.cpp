#include "DocumentCommandHelpers.h"

#include "core/Error.h"
#include "orders/OrderDocument.h"
#include "orders/VersionPolicy.h"

#include <QFile>

namespace zxf::cli {

bool TakeYesNo(CliArgs &args, const QString &option, bool fallback, const QString &usage)
{
    const QString answer = args.takeOption(option, fallback ? QStringLiteral("yes") : QStringLiteral("no"));
    if (answer != QLatin1String("yes") && answer != QLatin1String("no"))
        throw Error(QStringLiteral("%1 takes yes or no\n\n").arg(option) + usage);
    return answer == QLatin1String("yes");
}

QStringList TakeFiles(CliArgs &args, int count, const QString &usage)
{
    args.rejectUnknownOptions();
    if (args.rest().size() != count)
        throw Error(usage);
    return args.rest();
}

QByteArray ReadInput(const QString &fileName)
{
    QFile file;
    const bool opened = fileName == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                       : (file.setFileName(fileName), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw Error(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

void ReadDocument(const QString &fileName, bool convert, OrderDocument &document)
{
    FixedVersionPolicy policy(convert);
    const FileLoadResult result = document.ReadFile(fileName, policy);
    if (result.status == FileLoadResult::Status::ConversionDeclined)
        throw Error(result.message + QStringLiteral("\n(--convert no: the file was not converted)"));
    if (!result.ok())
        throw Error(result.message);
}

} // namespace zxf::cli
