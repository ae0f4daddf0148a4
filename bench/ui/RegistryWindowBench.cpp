// The order registry window on a registry of 100,000 orders (ZXF_BENCH_REGISTRY_ROWS sets
// another count), on SQLite and, when the benchmark runs inside scripts/with-postgres, on
// PostgreSQL too:
//   build/bench/ui/bench_ui_registry
//   scripts/with-postgres build/bench/ui/bench_ui_registry
//   ZXF_BENCH_REGISTRY_ROWS=10000 build/bench/ui/bench_ui_registry   (memory at another size)
// Times opening the window to its first painted screen, the first screen of each sort order, the
// jump to the last row, "Обновить данные" with the last row current, a search, and the
// case-insensitive number check of the order window. The memory counters (Linux) tell what
// opening the window and paging through every row added to the process and its peak: they must
// not grow with the row count.
#include "catalog/DM.h"
#include "orders/OrderRegistry.h"
#include "orders/RegistryDatabase.h"
#include "orders/RegistryKey.h"
#include "ui/common/MessageBoxes.h"
#include "ui/registry/OrderListForm.h"
#include "ui/registry/OrderListModel.h"
#include "ui/shell/DesktopApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zxf;

namespace {

const char *const kSurnames[] = {"Иванов", "Петров", "Сидоров", "Кузнецов", "Смирнов", "Попов", "Васильев",
                                 "Соколов", "Михайлов", "Новиков", "Фёдоров", "Морозов", "Волков", "Алексеев",
                                 "Лебедев", "Семёнов", "Егоров", "Павлов", "Козлов", "Степанов"};
const char *const kObjects[] = {"Коттедж", "Квартира", "Дача", "Офис", "Школа", "Склад", "Магазин", "Баня"};

int rowCount()
{
    const int rows = qEnvironmentVariableIntValue("ZXF_BENCH_REGISTRY_ROWS");
    return rows > 0 ? rows : 100000;
}

// Kibibytes of the process's resident memory now (VmRSS) or at its peak (VmHWM); 0 elsewhere.
double residentMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

QString number(int i)
{
    return QStringLiteral("З-%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Rows as many years of a plant's registrations leave them, written in batches of 500.
void fill(QSqlDatabase &db, int rows)
{
    constexpr int Batch = 500;
    const QString columns = QStringLiteral("INSERT INTO \"OrderLst\" (\"No\", \"NoKey\", \"RegDate\", \"Customer\", "
                                           "\"CustomerKey\", \"Object\", \"ObjectKey\", \"Cost\", \"OrderFile\") VALUES ");
    if (!db.transaction())
        std::abort();
    for (int first = 0; first < rows; first += Batch) {
        const int count = std::min(Batch, rows - first);
        QStringList tuples;
        for (int i = 0; i < count; ++i)
            tuples << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)");
        QSqlQuery insert(db);
        if (!insert.prepare(columns + tuples.join(QLatin1Char(','))))
            std::abort();
        for (int i = first; i < first + count; ++i) {
            const QString no = number(i);
            const QString customer = QStringLiteral("%1 %2. %3.")
                                         .arg(QString::fromUtf8(kSurnames[i % std::size(kSurnames)]))
                                         .arg(QChar(0x410 + (i / 20) % 32))
                                         .arg(QChar(0x410 + (i / 640) % 32));
            const QString object = QStringLiteral("%1 %2").arg(QString::fromUtf8(kObjects[i % std::size(kObjects)])).arg(i % 997);
            for (const QVariant &value :
                 {QVariant(no), QVariant(RegistryKey(no)), QVariant(40000.0 + (i * 7919) % 3650), QVariant(customer),
                  QVariant(RegistryKey(customer)), QVariant(object), QVariant(RegistryKey(object)),
                  QVariant(1000.0 + i % 50000), QVariant(QStringLiteral("%") + no + QStringLiteral(".ZFO370"))})
                insert.addBindValue(value);
        }
        if (!insert.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
            std::abort();
        }
    }
    if (!db.commit())
        std::abort();
}

// One registry of the benchmark: its database filled once, the data module the window reads it
// through.
struct Backend
{
    QString name;
    RegistryDatabase::Location location;
    QString connection;
    QSqlDatabase db;
    std::unique_ptr<TDM> dm;

    void open(int rows)
    {
        db = RegistryDatabase::Open(location, connection);
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM \"OrderLst\""));
        QElapsedTimer timer;
        timer.start();
        fill(db, rows);
        std::fprintf(stderr, "%s: %d rows written in %.1f s\n", qPrintable(name), rows, timer.elapsed() / 1000.0);
        if (location.isPostgres())
            QSqlQuery(db).exec(QStringLiteral("ANALYZE \"OrderLst\""));
    }
    void useForWindows()
    {
        dm.reset();
        dm = std::make_unique<TDM>(catalog(), db);
    }
    static QSqlDatabase catalog()
    {
        if (!QSqlDatabase::contains(QStringLiteral("bench-catalog"))) {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-catalog"));
            c.setDatabaseName(QStringLiteral(":memory:"));
            c.open();
        }
        return QSqlDatabase::database(QStringLiteral("bench-catalog"));
    }
};

std::vector<std::unique_ptr<Backend>> g_backends;

// The window as the main window shows it: its grid painted once.
std::unique_ptr<TOrderListForm> showWindow()
{
    auto form = std::make_unique<TOrderListForm>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(1000, 700);
    form->show();
    form->grid()->viewport()->repaint();
    return form;
}

void openWindow(benchmark::State &state, Backend *backend)
{
    backend->useForWindows();
    for (auto _ : state) {
        auto form = showWindow();
        benchmark::DoNotOptimize(form->model()->rowCount());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}

void firstScreen(benchmark::State &state, Backend *backend, RegistrySortOrder order)
{
    backend->useForWindows();
    auto form = showWindow();
    for (auto _ : state) {
        form->SetSortOrder(order);
        form->grid()->viewport()->repaint();
    }
    state.counters["held_pages"] = form->model()->heldPages();
}

void moveTo(QTableView *grid, int row)
{
    const QModelIndex index = grid->model()->index(row, OrderListModel::NoColumn);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    grid->scrollTo(index);
    grid->viewport()->repaint();
}

// The navigator's "last row" from a window just opened on the first row.
void lastRow(benchmark::State &state, Backend *backend)
{
    backend->useForWindows();
    auto form = showWindow();
    QTableView *grid = form->grid();
    for (auto _ : state) {
        state.PauseTiming();
        moveTo(grid, 0);
        form->ReloadTable();
        state.ResumeTiming();
        moveTo(grid, grid->model()->rowCount() - 1);
    }
}

// "Обновить данные" on the last row: the rows are read again and the row kept current, whose
// place is counted through the sort order's index.
void refreshOnLastRow(benchmark::State &state, Backend *backend)
{
    backend->useForWindows();
    auto form = showWindow();
    QTableView *grid = form->grid();
    moveTo(grid, grid->model()->rowCount() - 1);
    for (auto _ : state) {
        form->ReloadTable();
        grid->viewport()->repaint();
    }
    if (grid->currentIndex().row() != grid->model()->rowCount() - 1)
        state.SkipWithError("the current row was not kept");
}

void findCustomer(benchmark::State &state, Backend *backend)
{
    backend->useForWindows();
    auto form = showWindow();
    for (auto _ : state)
        benchmark::DoNotOptimize(form->model()->find(RegistryColumn::Customer, QStringLiteral("фёдоров к")));
}

// The order window's check before a save: is this number registered (letter case ignored)?
void numberCheck(benchmark::State &state, Backend *backend, int rows)
{
    OrderRegistry registry(backend->db, {});
    QRandomGenerator random(7);
    for (auto _ : state) {
        const QString asked = number(int(random.bounded(rows))).toLower();
        if (!registry.FindRegistered(asked))
            state.SkipWithError("a registered number was not found");
    }
}

// Opening the window and paging through every row, in two sort orders: what that adds to the
// process's memory.
void memory(benchmark::State &state, Backend *backend)
{
    backend->useForWindows();
    const double before = residentMiB("VmRSS:");
    int heldPages = 0;
    for (auto _ : state) {
        auto form = showWindow();
        QTableView *grid = form->grid();
        for (const RegistrySortOrder order : {RegistrySortOrder::ByNumber, RegistrySortOrder::ByCustomer}) {
            form->SetSortOrder(order);
            const int rows = grid->model()->rowCount();
            for (int row = 0; row < rows; row += OrderListModel::PageRows)
                benchmark::DoNotOptimize(grid->model()->index(row, OrderListModel::NoColumn).data());
            heldPages = std::max(heldPages, form->model()->heldPages());
        }
    }
    state.counters["rss_added_MiB"] = residentMiB("VmRSS:") - before;
    state.counters["peak_rss_MiB"] = residentMiB("VmHWM:");
    state.counters["held_pages"] = heldPages;
}

void registerBenchmarks(Backend *backend, int rows)
{
    const std::string name = backend->name.toStdString();
    benchmark::RegisterBenchmark(("BM_OpenWindow/" + name).c_str(), openWindow, backend)->Unit(benchmark::kMillisecond);
    for (const auto &[order, label] : {std::pair{RegistrySortOrder::ByNumber, "ByNumber"},
                                       std::pair{RegistrySortOrder::ByDate, "ByDate"},
                                       std::pair{RegistrySortOrder::ByCustomer, "ByCustomer"},
                                       std::pair{RegistrySortOrder::ByObject, "ByObject"}})
        benchmark::RegisterBenchmark(("BM_FirstScreen/" + name + "/" + label).c_str(), firstScreen, backend, order)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_LastRow/" + name).c_str(), lastRow, backend)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_RefreshOnLastRow/" + name).c_str(), refreshOnLastRow, backend)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_FindCustomer/" + name).c_str(), findCustomer, backend)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_NumberCheck/" + name).c_str(), numberCheck, backend, rows)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_MemoryPagingEveryRow/" + name).c_str(), memory, backend)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TDesktopApplication app(argc, argv);
    InitDesktopEnvironment();
    DialogMessageSink::setTesting(true); // a box would wait for a click
    benchmark::Initialize(&argc, argv);

    const int rows = rowCount();
    QTemporaryDir dir;
    g_backends.push_back(std::make_unique<Backend>(
        Backend{QStringLiteral("Sqlite"), RegistryDatabase::ForSqliteFolder(dir.path()), QStringLiteral("bench-sqlite"), {}, {}}));
    if (!qEnvironmentVariableIsEmpty("ZXF_TEST_PG_URI"))
        g_backends.push_back(std::make_unique<Backend>(Backend{QStringLiteral("Postgres"),
                                                               RegistryDatabase::FromUri(qEnvironmentVariable("ZXF_TEST_PG_URI")),
                                                               QStringLiteral("bench-postgres"), {}, {}}));
    for (const auto &backend : g_backends) {
        backend->open(rows);
        registerBenchmarks(backend.get(), rows);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto &backend : g_backends) {
        backend->dm.reset();
        if (backend->location.isPostgres())
            QSqlQuery(backend->db).exec(QStringLiteral("DROP TABLE \"OrderLst\""));
        backend->db = QSqlDatabase();
        RegistryDatabase::Close(backend->connection);
    }
    return 0;
}
