#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

namespace zxf::cli {

// The output streams of a command; tests and the main program hand in their own.
struct CliIo
{
    QTextStream &out;
    QTextStream &err;
};

// A command group: "config", "catalog", "calc", ... . `run` gets the arguments after the
// group name and returns the process exit code. Errors it cannot handle itself it raises as
// zxf::Error; main prints them to stderr and exits with 1.
struct CliCommand
{
    QString name;
    QString summary; // one line for --help
    QString usage;   // full usage text, shown by "zorvex-cli help NAME" and on bad arguments
    std::function<int(const QStringList &args, CliIo &io)> run;
    // The command paints text (fonts need a QGuiApplication, on the offscreen platform unless
    // QT_QPA_PLATFORM names another).
    bool paints = false;
};

std::vector<CliCommand> &CliCommands();

// Registers a command group at static-initialisation time:
//   static const bool registered = RegisterCliCommand({...});
bool RegisterCliCommand(CliCommand command);

// Small argument helpers shared by the command groups.
class CliArgs
{
public:
    explicit CliArgs(QStringList args)
        : m_args(std::move(args))
    {}
    // Removes "--name VALUE" and returns VALUE, or the fallback when absent.
    // Raises zxf::Error when the option is given without a value.
    QString takeOption(const QString &name, const QString &fallback = QString());
    bool takeFlag(const QString &name);
    // The arguments that are left, in order.
    const QStringList &rest() const { return m_args; }
    // Raises zxf::Error naming the first argument left that starts with "--".
    void rejectUnknownOptions() const;

private:
    QStringList m_args;
};

} // namespace zxf::cli
