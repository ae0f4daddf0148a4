/*
 * Entry point of the command-line tool. It creates the application object first, and the kind
 * chosen depends on whether the named command paints. It answers --help, -h, --version and "help
 * COMMAND" itself; otherwise it runs the registered command named by the first argument with the
 * remaining arguments. A raised error is printed to stderr and gives exit 1, while an unknown
 * command gives 2.
 */
#include "CliCommand.h"

#include "core/Error.h"
#include "core/Messages.h"
#include "core/ProcessUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace zxf;
using namespace zxf::cli;

namespace {

void printHelp(QTextStream &out)
{
    out << "Usage: zorvex-cli COMMAND [ARGS...]\n"
           "       zorvex-cli --help | --version | help COMMAND\n\n"
           "Commands:\n";
    // auto makes a copy, so sorting by name for the help list leaves the registry's own order
    // unchanged.
    auto commands = CliCommands();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand &a, const CliCommand &b) { return a.name < b.name; });
    for (const auto &c : commands)
        out << "  " << c.name.leftJustified(12) << ' ' << c.summary << '\n';
}

// The match is exact and case-sensitive; nullptr means no command has that name.
const CliCommand *findCommand(const QString &name)
{
    for (const auto &c : CliCommands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// A command that paints gets a QGuiApplication; the others stay free of any display.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    // argv[1] is read before any application exists, so it is decoded as local 8-bit text here.
    const CliCommand *command = argc > 1 ? findCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
    if (!command || !command->paints)
        return std::make_unique<QCoreApplication>(argc, argv);
    // The offscreen platform lets painting commands run without a display; a platform the user set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvex-cli"));
    QStringList args = QCoreApplication::arguments().mid(1);
    SetCommandLineParameters(args);

    QTextStream out(stdout);
    QTextStream err(stderr);
    CliIo io{out, err};

    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp(out);
        // A bare invocation prints the help but exits with 2, while an explicit --help or -h exits
        // with 0.
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "zorvex-cli " << ProgramFileVersion() << '\n';
        return 0;
    }
    if (args.first() == QLatin1String("help")) {
        const CliCommand *c = args.size() > 1 ? findCommand(args.at(1)) : nullptr;
        if (!c) {
            printHelp(out);
            // "help" alone exits with 0; "help" with an unknown name exits with 2, after the full
            // list.
            return args.size() > 1 ? 2 : 0;
        }
        out << c->usage << '\n';
        return 0;
    }

    const CliCommand *command = findCommand(args.first());
    if (!command) {
        err << "zorvex-cli: unknown command \"" << PrintableMessage(args.first()) << "\" (see zorvex-cli --help)\n";
        return 2;
    }
    try {
        return command->run(args.mid(1), io);
    } catch (const Error &e) {
        // Flushing stdout first puts any partial output ahead of the error message.
        out.flush();
        err << PrintableMessage(e.message()) << '\n';
        return 1;
    } catch (const std::exception &e) {
        out.flush();
        err << PrintableMessage(QString::fromLocal8Bit(e.what())) << '\n';
        return 1;
    }
}
