// zorvex-cli registry: the order registry of an installation configuration.
#include "CliCommand.h"
#include "DocumentCommandHelpers.h"

#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "orders/OrderRegistry.h"
#include "orders/RegistryDatabase.h"
#include "orders/VersionPolicy.h"

#include <QDir>

namespace zxf::cli {

namespace {

// Help text, also added to every argument error of the registry commands.
const QString Usage = QStringLiteral(
    "Usage: zorvex-cli registry list [--sort number|date|customer|object]\n"
    "       zorvex-cli registry register FILE...\n"
    "       zorvex-cli registry refresh NO\n"
    "       zorvex-cli registry delete NO... [--recycle yes|no]\n"
    "       zorvex-cli registry archive NO...\n"
    "       zorvex-cli registry clear\n"
    "Every command takes [--config NAME] (default: the preselected configuration) and\n"
    "[--convert yes|no] for order files of an older version (default yes).\n\n"
    "list      the registered orders: number, date, customer, object, cost and file\n"
    "register  registers order files whose numbers are not registered yet\n"
    "refresh   renews a row from its order file\n"
    "delete    removes rows; their files go to the recycled folder when the firm setting\n"
    "          \"MoveToRecycled\" is on (or --recycle says so)\n"
    "archive   removes rows and moves their files to the archive folder\n"
    "clear     empties the registry; the order files stay\n"
    "The registry is the SQLite file of the registry folder, or the PostgreSQL database the\n"
    "configuration names in \"ZXFRegistryDatabase\" (password from ~/.pgpass).\n"
    "Exit code 1 when any file or row was not processed (an error or a warning was shown).");

// The same connection name is used to open the registry and to close it in RegistrySession.
const QString Connection = QStringLiteral("zorvex-cli-registry");

// Passes every box to the usual stderr output and counts the errors and warnings: each of
// them tells of a file or row the command did not process.
class CountingSink final : public MessageSink
{
public:
    explicit CountingSink(MessageSink &next) : m_next(next) {}
    // Errors and warnings are counted before being passed on; information boxes are passed on
    // without counting.
    void show(Kind kind, const QString &text) override
    {
        if (kind == Kind::Error || kind == Kind::Warning)
            ++problems;
        m_next.show(kind, text);
    }
    // Questions are forwarded unchanged and are never counted as problems.
    bool confirm(const QString &text, bool abortButton) override { return m_next.confirm(text, abortButton); }
    int askTwoButtons(const QString &text, const QString &c1, const QString &c2, const QString &title) override
    {
        return m_next.askTwoButtons(text, c1, c2, title);
    }
    int problems = 0;

private:
    MessageSink &m_next;
};

// The configuration's folders and registry for one command.
class RegistrySession
{
public:
    // The configuration is chosen first, because the registry location and the folders come from
    // it. The SQLite folder is created only for a file-based registry.
    explicit RegistrySession(const QString &configName)
    {
        UseConfiguration(configName);
        const RegistryDatabase::Location location = RegistryDatabase::ForCurrentConfig();
        // A fresh installation's registry folder is made here, as the installer would.
        if (!location.isPostgres())
            QDir().mkpath(location.sqliteFolder);
        m_db = RegistryDatabase::Open(location, Connection);
        m_registry = std::make_unique<OrderRegistry>(m_db, OrderRegistry::Folders::FromConfig());
    }
    // Teardown runs in reverse order: the registry is dropped first, then the handle is cleared,
    // so no QSqlDatabase copy is left when the named connection closes.
    ~RegistrySession()
    {
        m_registry.reset();
        m_db = QSqlDatabase();
        RegistryDatabase::Close(Connection);
    }
    OrderRegistry &registry() { return *m_registry; }

private:
    QSqlDatabase m_db;
    std::unique_ptr<OrderRegistry> m_registry;
};

// The default "number" comes from run; any other word raises with the usage.
OrderRegistry::SortOrder sortOrder(const QString &name)
{
    using S = OrderRegistry::SortOrder;
    if (name == QLatin1String("number"))
        return S::ByNumber;
    if (name == QLatin1String("date"))
        return S::ByDate;
    if (name == QLatin1String("customer"))
        return S::ByCustomer;
    if (name == QLatin1String("object"))
        return S::ByObject;
    throw Error(QStringLiteral("--sort takes number, date, customer or object\n\n") + Usage);
}

// The stored numbers for the given ones (letter case ignored); raises for a number not there.
QStringList storedNumbers(const OrderRegistry &registry, const QStringList &numbers)
{
    // There is one lookup per number, in the given order, and the row's own No replaces the typed
    // one. The first unknown number raises before any row is changed.
    QStringList stored;
    for (const QString &number : numbers) {
        const std::optional<OrderRegistryRow> row = registry.reader().Row(number);
        if (!row)
            throw Error(QStringLiteral("заказ № %1 не найден в реестре").arg(number));
        stored << row->No;
    }
    return stored;
}

// The firm setting "MoveToRecycled", read without writing the settings back.
bool moveToRecycledSetting()
{
    TzxfSetup setup;
    // The value is taken first; clearing Loaded afterwards keeps the settings from being written
    // back.
    const bool move = setup.MoveToRecycled;
    setup.Loaded = false;
    return move;
}

// Rows are written as they are read: a registry of any size lists in little memory.
void list(const OrderRegistry &registry, OrderRegistry::SortOrder order, CliIo &io)
{
    // ForEach calls the lambda once per row in the chosen sort order. Customer and object are cut
    // to 24 characters.
    registry.reader().ForEach(order, [&io](const OrderRegistryRow &row) {
        io.out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                      .arg(row.No, -16)
                      .arg(row.RegDate.toDateString(), -10)
                      .arg(row.Customer.left(24), -24)
                      .arg(row.Object.left(24), -24)
                      .arg(row.Cost.toString(), 14)
                      .arg(row.OrderFile);
    });
}

int run(const QStringList &arguments, CliIo &io)
{
    if (arguments.isEmpty())
        throw Error(Usage);
    const QString sub = arguments.first();
    CliArgs args(arguments.mid(1));
    // Every option is taken before the subcommand is checked, so for example --sort is accepted
    // with delete and then ignored.
    const QString configName = args.takeOption(QStringLiteral("--config"));
    // The policy is declared before the session, so it outlives the registry that holds a pointer
    // to it from SetVersionPolicy.
    FixedVersionPolicy policy(TakeYesNo(args, QStringLiteral("--convert"), true, Usage));
    const QString sort = args.takeOption(QStringLiteral("--sort"), QStringLiteral("number"));
    const QString recycle = args.takeOption(QStringLiteral("--recycle"));
    args.rejectUnknownOptions();
    const QStringList rest = args.rest();
    // A wrong count of positional arguments for the subcommand raises the plain usage.
    const auto expect = [&](bool ok) {
        if (!ok)
            throw Error(Usage);
    };

    // Declared before the session, the sink and its restorer outlive it, so boxes shown while the
    // registry closes are still counted.
    CountingSink sink(CurrentMessageSink());
    SetMessageSink(&sink);
    // The restorer is destroyed before the sink it installed, so the global pointer never points
    // at a destroyed sink.
    struct Restore
    {
        ~Restore() { SetMessageSink(nullptr); }
    } restore;

    RegistrySession session(configName);
    OrderRegistry &registry = session.registry();
    registry.SetVersionPolicy(&policy);
    // Only register sets this; the other subcommands rely on the sink's count alone.
    int filesLeftOut = 0;
    if (sub == QLatin1String("list")) {
        expect(rest.isEmpty());
        list(registry, sortOrder(sort), io);
    } else if (sub == QLatin1String("register")) {
        expect(!rest.isEmpty());
        QStringList files;
        for (const QString &file : rest)
            files << QDir(file).absolutePath();
        const int registered = registry.RegisterFiles(files);
        io.out << QStringLiteral("Зарегистрировано заказов: %1\n").arg(registered);
        // A failed append only asks whether to go on, so the count tells what was left out.
        filesLeftOut = int(files.size()) - registered;
    } else if (sub == QLatin1String("refresh")) {
        expect(rest.size() == 1);
        // The confirmation shows the number as typed, and only when RefreshRow reports success.
        if (registry.RefreshRow(storedNumbers(registry, rest).first()))
            io.out << QStringLiteral("Данные заказа № %1 обновлены\n").arg(rest.first());
    } else if (sub == QLatin1String("delete")) {
        expect(!rest.isEmpty());
        // An explicit --recycle wins over the firm setting, which is read only when the option is
        // absent; the value is checked right after.
        const bool move = recycle.isEmpty() ? moveToRecycledSetting() : recycle == QLatin1String("yes");
        if (!recycle.isEmpty() && recycle != QLatin1String("yes") && recycle != QLatin1String("no"))
            throw Error(QStringLiteral("--recycle takes yes or no\n\n") + Usage);
        // The printed count is what DeleteRows returns, which may be fewer than the numbers given.
        io.out << QStringLiteral("Удалено заказов: %1\n").arg(registry.DeleteRows(storedNumbers(registry, rest), move));
    } else if (sub == QLatin1String("archive")) {
        expect(!rest.isEmpty());
        io.out << QStringLiteral("Перенесено в архив: %1\n").arg(registry.ArchiveRows(storedNumbers(registry, rest)));
    } else if (sub == QLatin1String("clear")) {
        expect(rest.isEmpty());
        // Only the registry rows are removed; the order files stay.
        registry.Clear();
    } else {
        throw Error(QStringLiteral("unknown registry command \"%1\"\n\n").arg(sub) + Usage);
    }
    // The status line follows every subcommand that completed.
    io.out << registry.StatusText() << '\n';
    // Exit code 1 when any box reported a problem or any given file was not registered.
    return sink.problems > 0 || filesLeftOut > 0 ? 1 : 0;
}

const bool registered = RegisterCliCommand(
    {QStringLiteral("registry"),
     QStringLiteral("order registry: list, register, refresh, delete, archive, clear"), Usage, run});

} // namespace

} // namespace zxf::cli
