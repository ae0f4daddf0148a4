// zorvex-cli selection dump | build | convert: selection files from the command line.
#include "CliCommand.h"
#include "DocumentCommandHelpers.h"

#include "core/Error.h"
#include "orders/OrderSelection.h"
#include "orders/SelectionJson.h"

namespace zxf::cli {

namespace {

const QString Usage = QStringLiteral(
    "Usage: zorvex-cli selection dump FILE [--convert yes|no]\n"
    "       zorvex-cli selection build JSON OUT\n"
    "       zorvex-cli selection convert IN OUT [--convert yes|no]\n\n"
    "dump     prints the whole selection file as JSON, in file order\n"
    "build    writes a selection file of the current version from such a JSON document (\"-\": stdin)\n"
    "convert  reads a selection file and writes it in the current version\n\n"
    "FILE and IN may be \"-\": the file from standard input.\n"
    "--convert answers the question whether an older file may be converted (default yes);\n"
    "a file of a newer version is always refused.");

// Takes the first argument as the subcommand name and passes the rest on. RunDocumentCommand
// handles the names it knows for selection documents and returns their exit code. An empty
// optional means the name matched none of them, so the error repeats the usage text after the
// name. An empty argument list raises the usage text alone.
int run(const QStringList &arguments, CliIo &io)
{
    if (arguments.isEmpty())
        throw Error(Usage);
    CliArgs args(arguments.mid(1));
    const QString sub = arguments.first();
    if (const std::optional<int> done = RunDocumentCommand<TzxfOrderSelection, SelectionJson>(sub, args, io, Usage))
        return *done;
    throw Error(QStringLiteral("unknown selection command \"%1\"\n\n").arg(sub) + Usage);
}

// The call runs during static initialisation, before main looks up commands; the flag is kept only
// so that the call is made.
const bool registered = RegisterCliCommand(
    {QStringLiteral("selection"), QStringLiteral("selection files: dump, build, convert"), Usage, run});

} // namespace

} // namespace zxf::cli
