// zorvex-cli catalog import | info | check: converting a vendor catalog and looking at it.
#include "CatalogConnection.h"
#include "CliCommand.h"

#include "catalog/CatalogCheck.h"
#include "catalog/CatalogImport.h"
#include "catalog/CatalogSchema.h"
#include "catalog/NamedDatabase.h"
#include "core/Error.h"
#include "core/Messages.h"

#include <QSqlQuery>

namespace zxf::cli {

namespace {

// Whenever the argument count or the subcommand is wrong, this text is thrown as the Error
// message, so the user sees the full usage instead of a narrower complaint.
const QString Usage = QStringLiteral(
    "Usage: zorvex-cli catalog import SRC DEST [--replace]\n"
    "       zorvex-cli catalog info DEST\n"
    "       zorvex-cli catalog check DEST\n\n"
    "import  converts the vendor catalog in folder SRC (one Paradox .DB or CSV file per table,\n"
    "        named after the table) into the catalog database of the catalog folder DEST.\n"
    "        An existing catalog is kept unless --replace is given; a failed import changes nothing.\n"
    "        A CSV file may hold up to 1 GiB, one record (with its quoted line breaks) up to 1 MiB.\n"
    "info    prints every catalog table with its row count.\n"
    "check   lists references that lead nowhere; exits with 1 when it finds any.");

// The info and check commands share this connection name; CatalogConnection closes it in its
// destructor, so each command opens and releases it within one call.
const QString Connection = QStringLiteral("zorvex-cli-catalog");

int runImport(CliArgs &args, CliIo &io)
{
    // The flag must be taken before rejectUnknownOptions runs, or "--replace" would still be in
    // the list and be rejected as an unknown option.
    const bool replace = args.takeFlag(QStringLiteral("--replace"));
    args.rejectUnknownOptions();
    if (args.rest().size() != 2)
        throw Error(Usage);
    // Tables without a source file are created empty and only reported as warnings on err; the
    // exit code stays 0 in that case.
    const auto result = CatalogImport::run(args.rest().at(0), args.rest().at(1), replace);
    for (const auto &t : result.tables)
        io.out << t.fileName.leftJustified(14) << ' ' << t.rows << '\n';
    // Flushing out first puts the whole table list ahead of the warnings written to err.
    io.out.flush();
    for (const auto &missing : result.missingTables)
        io.err << "нет файла таблицы " << PrintableMessage(missing) << ": таблица создана пустой\n";
    return 0;
}

int runInfo(CliArgs &args, CliIo &io)
{
    args.rejectUnknownOptions();
    if (args.rest().size() != 1)
        throw Error(Usage);
    CatalogConnection catalog(args.rest().at(0), Connection);
    int failures = 0;
    for (const auto &table : CatalogTables()) {
        const QString problem = StructureProblem(catalog.db(), table);
        QSqlQuery q(catalog.db());
        // The count query runs only when StructureProblem reports nothing. Either kind of failure
        // prints one error line and the loop goes on, so two broken tables give two error lines,
        // the other tables are still listed, and the exit code is 1.
        if (!problem.isEmpty() || !q.exec(QStringLiteral("SELECT count(*) FROM ") + QuoteName(table.name)) || !q.next()) {
            io.err << PrintableMessage(TableOpenErrorText(table, problem)) << '\n';
            ++failures;
            continue;
        }
        io.out << table.fileName.leftJustified(14) << ' ' << q.value(0).toLongLong() << '\n';
    }
    return failures ? 1 : 0;
}

int runCheck(CliArgs &args, CliIo &io)
{
    args.rejectUnknownOptions();
    if (args.rest().size() != 1)
        throw Error(Usage);
    CatalogConnection catalog(args.rest().at(0), Connection);
    const auto findings = CatalogCheck::run(catalog.db());
    for (const auto &f : findings)
        io.out << f.fileName << ", строка " << f.row << ", " << f.text << '\n';
    if (findings.isEmpty())
        io.out << "Висячих ссылок нет\n";
    else
        io.err << "Висячих ссылок: " << findings.size() << '\n';
    return findings.isEmpty() ? 0 : 1;
}

int runCatalog(const QStringList &arguments, CliIo &io)
{
    if (arguments.isEmpty())
        throw Error(Usage);
    // Everything after the subcommand goes to CliArgs; arguments is known to be non-empty here, so
    // first() is valid.
    CliArgs args(arguments.mid(1));
    const QString sub = arguments.first();
    if (sub == QLatin1String("import"))
        return runImport(args, io);
    if (sub == QLatin1String("info"))
        return runInfo(args, io);
    if (sub == QLatin1String("check"))
        return runCheck(args, io);
    throw Error(Usage);
}

const bool registered = RegisterCliCommand({QStringLiteral("catalog"),
                                            QStringLiteral("import a vendor catalog, show its tables, check its references"),
                                            Usage, runCatalog});

} // namespace

} // namespace zxf::cli
