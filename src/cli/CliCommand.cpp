/*
 * Keeps the process-wide list of command groups and the argument helpers they share. Registration
 * appends to a function-local static vector, which exists on first use, so RegisterCliCommand may
 * be called while other files are still statically initialised.
 */
#include "CliCommand.h"

#include "core/Error.h"

namespace zxf::cli {

std::vector<CliCommand> &CliCommands()
{
    static std::vector<CliCommand> commands;
    return commands;
}

bool RegisterCliCommand(CliCommand command)
{
    CliCommands().push_back(std::move(command));
    return true;
}

QString CliArgs::takeOption(const QString &name, const QString &fallback)
{
    const int i = m_args.indexOf(name);
    if (i < 0)
        return fallback;
    if (i + 1 >= m_args.size())
        throw Error(QStringLiteral("option %1 needs a value").arg(name));
    QString value = m_args.at(i + 1);
    m_args.remove(i, 2);
    return value;
}

bool CliArgs::takeFlag(const QString &name)
{
    // Every occurrence is removed, so a repeated flag counts as one.
    return m_args.removeAll(name) > 0;
}

void CliArgs::rejectUnknownOptions() const
{
    for (const auto &a : m_args)
        if (a.startsWith(QLatin1String("--")))
            throw Error(QStringLiteral("unknown option %1").arg(a));
}

} // namespace zxf::cli
