/*
 * Shared helpers for the document commands. They parse a yes/no option and the positional file
 * arguments, and they read a file or standard input whole. They also load an order or selection
 * with a fixed answer to the conversion question, build a document's price context, and choose an
 * installation configuration. ReadDocument caps standard input at AtomicFile::MaxFileSize through
 * readStandardInput, while named files go to the document's own reader. Every failure is raised as
 * Error, with a message meant for the user.
 */
#include "DocumentCommandHelpers.h"

#include "catalog/CurrencyRates.h"
#include "catalog/PriceContext.h"
#include "config/InstallConfig.h"
#include "core/Error.h"
#include "orders/AtomicFile.h"
#include "orders/OrderDocument.h"
#include "orders/VersionPolicy.h"

#include <QFile>

#include <algorithm>

namespace zxf::cli {

namespace {

// Standard input is read in pieces of at most 2^20 bytes (1 MiB).
constexpr qint64 ReadChunk = qint64(1) << 20;

// Standard input until it ends, refused once it passes maxSize, so that a pipe that never
// ends cannot grow the buffer without end.
QByteArray readStandardInput(qint64 maxSize)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        throw Error(QStringLiteral("-: %1").arg(input.errorString()));
    QByteArray data;
    for (;;) {
        // Each read asks for at most maxSize + 1 - size bytes, so the read that first passes the
        // limit adds only one byte past it. For example, with maxSize 10 and 10 bytes held it asks
        // for 1 byte, and getting it makes the size 11, which raises.
        const QByteArray chunk = input.read(std::min(ReadChunk, maxSize + 1 - data.size()));
        // An empty read means either end of input or a read error; the two are told apart after
        // the loop.
        if (chunk.isEmpty())
            break;
        data += chunk;
        if (data.size() > maxSize)
            throw Error(QStringLiteral("-: файл слишком велик (больше %1 байт)").arg(maxSize));
    }
    if (input.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("-: %1").arg(input.errorString()));
    return data;
}

} // namespace

// An absent option yields the fallback's own spelling, so it passes the check below. The
// comparison is case-sensitive, so "Yes" is refused.
bool TakeYesNo(CliArgs &args, const QString &option, bool fallback, const QString &usage)
{
    const QString answer = args.takeOption(option, fallback ? QStringLiteral("yes") : QStringLiteral("no"));
    if (answer != QLatin1String("yes") && answer != QLatin1String("no"))
        throw Error(QStringLiteral("%1 takes yes or no\n\n").arg(option) + usage);
    return answer == QLatin1String("yes");
}

QStringList TakeFiles(CliArgs &args, int count, const QString &usage)
{
    // Options are checked before the positional arguments are counted, so a leftover option is not
    // counted as a file name.
    args.rejectUnknownOptions();
    if (args.rest().size() != count)
        throw Error(usage);
    return args.rest();
}

QByteArray ReadInput(const QString &fileName)
{
    QFile file;
    // The comma expression sets the name before opening. Standard input read here has no size
    // limit, unlike in ReadDocument.
    const bool opened = fileName == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                       : (file.setFileName(fileName), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw Error(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

void ReadDocument(const QString &fileName, bool convert, OrderDocument &document)
{
    // The policy gives the fixed convert answer to the reader's question about converting an older
    // file.
    FixedVersionPolicy policy(convert);
    const FileLoadResult result = fileName == QLatin1String("-")
                                      ? document.LoadFromBytes(readStandardInput(AtomicFile::MaxFileSize), policy)
                                      : document.ReadFile(fileName, policy);
    // A declined conversion gets an extra line so the user can see that --convert no caused the
    // refusal.
    if (result.status == FileLoadResult::Status::ConversionDeclined)
        throw Error(result.message + QStringLiteral("\n(--convert no: the file was not converted)"));
    if (!result.ok())
        throw Error(result.message);
}

PriceContext DocumentPrices(const OrderDocument &document, const CatalogSnapshot &catalog)
{
    CurrencyRates rates;
    // The catalog's rates are used only when the document lists none; otherwise the context holds
    // only the document's own rates.
    if (document.Currencies.empty())
        LoadCurrencyRates(catalog, rates);
    for (const TzxfCurrencyItem &rate : document.Currencies)
        rates.append(rate.ID, double(rate.Rate));
    return PriceContext(document.CurrencyID, rates);
}

void UseConfiguration(const QString &name)
{
    const bool chosen = CheckConfiguration(name.isEmpty() ? PreselectedConfigChooser() : NamedConfigChooser(name));
    // The temporary folder is removed even when the check failed, before the error below is
    // raised.
    DeleteTempFolder(CurrentInstallConfig().TempDir);
    if (!chosen)
        throw Error(QStringLiteral("the configuration could not be used (see the message above)"));
}

} // namespace zxf::cli
