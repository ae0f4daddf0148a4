// zorvex-cli selection dump | build | convert: selection files from the command line.
#include "CliCommand.h"

#include "core/Error.h"
#include "orders/OrderSelection.h"
#include "orders/SelectionJson.h"
#include "orders/VersionPolicy.h"

#include <QFile>

namespace zxf::cli {

namespace {

const QString Usage = QStringLiteral(
    "Usage: zorvex-cli selection dump FILE [--convert yes|no]\n"
    "       zorvex-cli selection build JSON OUT\n"
    "       zorvex-cli selection convert IN OUT [--convert yes|no]\n\n"
    "dump     prints the whole selection file as JSON, in file order\n"
    "build    writes a selection file of the current version from such a JSON document (\"-\": stdin)\n"
    "convert  reads a selection file and writes it in the current version\n\n"
    "--convert answers the question whether an older file may be converted (default yes);\n"
    "a file of a newer version is always refused.");

bool takeConvert(CliArgs &args)
{
    const QString answer = args.takeOption(QStringLiteral("--convert"), QStringLiteral("yes"));
    if (answer != QLatin1String("yes") && answer != QLatin1String("no"))
        throw Error(QStringLiteral("--convert takes yes or no\n\n") + Usage);
    return answer == QLatin1String("yes");
}

QStringList takeFiles(CliArgs &args, int count)
{
    args.rejectUnknownOptions();
    if (args.rest().size() != count)
        throw Error(Usage);
    return args.rest();
}

void readSelection(const QString &fileName, bool convert, TzxfOrderSelection &selection)
{
    FixedVersionPolicy policy(convert);
    const FileLoadResult result = selection.ReadFile(fileName, policy);
    if (result.status == FileLoadResult::Status::ConversionDeclined)
        throw Error(result.message + QStringLiteral("\n(--convert no: the file was not converted)"));
    if (!result.ok())
        throw Error(result.message);
}

QByteArray readInput(const QString &fileName)
{
    QFile file;
    const bool opened = fileName == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                       : (file.setFileName(fileName), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw Error(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

int run(const QStringList &arguments, CliIo &io)
{
    if (arguments.isEmpty())
        throw Error(Usage);
    CliArgs args(arguments.mid(1));
    const QString sub = arguments.first();
    TzxfOrderSelection selection;
    if (sub == QLatin1String("dump")) {
        const bool convert = takeConvert(args);
        readSelection(takeFiles(args, 1).at(0), convert, selection);
        io.out << QString::fromUtf8(SelectionJson::Dump(selection));
        return 0;
    }
    if (sub == QLatin1String("build")) {
        const QStringList files = takeFiles(args, 2);
        SelectionJson::Build(readInput(files.at(0)), selection);
        selection.WriteFile(files.at(1));
        return 0;
    }
    if (sub == QLatin1String("convert")) {
        const bool convert = takeConvert(args);
        const QStringList files = takeFiles(args, 2);
        readSelection(files.at(0), convert, selection);
        selection.WriteFile(files.at(1));
        return 0;
    }
    throw Error(QStringLiteral("unknown selection command \"%1\"\n\n").arg(sub) + Usage);
}

const bool registered = RegisterCliCommand(
    {QStringLiteral("selection"), QStringLiteral("selection files: dump, build, convert"), Usage, run});

} // namespace

} // namespace zxf::cli
