// Order files and material lists at the sizes a plant reaches: an order of 10,000 positions
// with two sashes, read and written, with 30 fitting lines per position (15 a sash) and with
// 30 a sash (each fitting line with its material line); and the priced material list of a
// selection over 1,000 order files. Arguments: positions, fitting lines a sash.
//
// The order file against the disk: BM_LoadAgainstPlainRead and BM_SaveAgainstPlainWrite take
// turns, in every iteration, between the order's read or save and a plain read or durable
// write (write, fdatasync, rename) of the same bytes, and report both times and their ratio,
// so that a busy machine slows both sides alike.

#include "catalog/CatalogSnapshot.h"
#include "catalog/NamedDatabase.h"
#include "catalog/PriceContext.h"
#include "core/MappedFile.h"
#include "engine/Construction.h"
#include "orders/AtomicFile.h"
#include "orders/Order.h"
#include "orders/OrderFilePath.h"
#include "orders/OrderSelection.h"
#include "orders/VersionPolicy.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace zxf;

namespace {

constexpr int Articles = 200;

QString article(int i) { return QStringLiteral("ART-%1").arg(i % Articles, 4, 10, QLatin1Char('0')); }

void fillSash(TzxfFlugel &sash, int seed, int lines)
{
    const std::int32_t corners[4][2] = {{0, 21000}, {0, 0}, {9000, 0}, {9000, 21000}};
    for (const auto &c : corners)
        sash.Points.push_back(std::make_unique<TzxfPoint>(c[0], c[1], &sash));
    for (int i = 0; i < 4; ++i) {
        auto side = std::make_unique<TzxfLine>(&sash);
        side->StartPoint = sash.Points[i].get();
        side->EndPoint = sash.Points[(i + 1) % 4].get();
        side->Handled = i == 2;
        side->HandlePos = i == 2 ? 1050 : 0;
        sash.Sides.push_back(std::move(side));
    }
    sash.DornCode = 201;
    auto comp = std::make_unique<TzxfFurnComp>(&sash);
    comp->FurnSys = QStringLiteral("100");
    comp->Complect = QStringLiteral("K1");
    comp->Properties = {QStringLiteral("0=12")};
    for (int k = 0; k < lines; ++k) {
        TzxfFurnItem item;
        item.Article = article(seed + k);
        item.Length = k % 3 == 0 ? 1234.5f : 0;
        item.Quantity = 1 + k % 2;
        item.Note = QStringLiteral("Примечание");
        item.ComplectID = QStringLiteral("K1");
        comp->Items.push_back(item);
        TzxfMatListItem line;
        line.Code = item.Article;
        line.Quantity = float(item.Quantity);
        line.Price = Money::fromRaw(150000 + k);
        line.Sum = line.Price;
        line.Cost = line.Price * double(line.Quantity);
        sash.Materials.push_back(line);
    }
    sash.Composition = std::move(comp);
}

void fillOrder(TzxfOrder &order, int positions, int lines, int seed = 0)
{
    order.OrderNo = QStringLiteral("З-%1").arg(seed);
    order.Customer = QStringLiteral("Заказчик");
    for (int i = 0; i < positions; ++i) {
        TzxfConstruction *p = order.AddPosition();
        p->PosNo = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        p->Name = QStringLiteral("Комплект стандартный");
        p->Count = 1 + i % 3;
        p->SashLayout = 0;
        fillSash(*p->Sash1, seed + i, lines);
        fillSash(*p->Sash2, seed + i + 7, lines);
    }
}

void BM_OrderSave(benchmark::State &state)
{
    QTemporaryDir dir;
    TzxfOrder order;
    fillOrder(order, int(state.range(0)), int(state.range(1)));
    const QString file = dir.filePath(QStringLiteral("big.zfo370"));
    for (auto _ : state)
        order.WriteFile(file);
    state.counters["bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_OrderSave)->Args({10000, 15})->Args({10000, 30})->Unit(benchmark::kMillisecond);

// Times read(order) on a new order each time; freeing the order is no part of reading it.
template <class Read>
void timeReads(benchmark::State &state, Read read)
{
    FixedVersionPolicy policy(true);
    for (auto _ : state) {
        auto order = std::make_unique<TzxfOrder>();
        if (!read(*order, policy).ok())
            state.SkipWithError("read failed");
        state.PauseTiming();
        order.reset();
        state.ResumeTiming();
    }
}

void BM_OrderLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.zfo370"));
    {
        TzxfOrder order;
        fillOrder(order, int(state.range(0)), int(state.range(1)));
        order.WriteFile(file);
    }
    timeReads(state, [&](TzxfOrder &order, VersionPolicy &policy) { return order.ReadFile(file, policy); });
}
BENCHMARK(BM_OrderLoad)->Args({10000, 15})->Args({10000, 30})->Unit(benchmark::kMillisecond);

// The same without the file: composing and parsing the content in memory.
void BM_OrderCompose(benchmark::State &state)
{
    TzxfOrder order;
    fillOrder(order, int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(order.SaveToBytes().size());
}
BENCHMARK(BM_OrderCompose)->Args({10000, 15})->Args({10000, 30})->Unit(benchmark::kMillisecond);

void BM_OrderParse(benchmark::State &state)
{
    QByteArray bytes;
    {
        TzxfOrder order;
        fillOrder(order, int(state.range(0)), int(state.range(1)));
        bytes = order.SaveToBytes();
    }
    timeReads(state, [&](TzxfOrder &order, VersionPolicy &policy) { return order.LoadFromBytes(bytes, policy); });
}
BENCHMARK(BM_OrderParse)->Args({10000, 15})->Args({10000, 30})->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads the whole file into the buffer, in as few calls as the system allows.
qint64 readInto(const QString &fileName, char *buffer, qint64 size)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY);
    qint64 total = 0;
    for (ssize_t got; total < size && (got = ::read(fd, buffer + total, size_t(size - total))) > 0;)
        total += got;
    ::close(fd);
    return total;
}

// A plain read of the file into new memory of its size, taken from the system as a program
// that reads a file gets it (the heap of this process, full of freed orders, would hand out
// memory that is already there).
qint64 plainRead(const QString &fileName, qint64 size)
{
    void *buffer = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const qint64 total = readInto(fileName, static_cast<char *>(buffer), size);
    ::munmap(buffer, size_t(size));
    return total;
}

// Maps the file as the order reader does and touches every page of it: the part of a load
// that is not parsing.
qint64 mappedRead(const QString &fileName)
{
    const MappedFile file(fileName, AtomicFile::MaxFileSize);
    const QByteArrayView bytes = file.bytes();
    qint64 sum = 0;
    for (qsizetype at = 0; at < bytes.size(); at += 4096)
        sum += bytes[at];
    return sum;
}

// Writes the bytes into a new file beside the target, puts them on disk and renames it over the
// target: the least a durable replacement costs.
bool plainDurableWrite(const QString &fileName, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(fileName);
    const QByteArray temporary = target + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        ok = written > 0;
        done += written;
    }
    ok = ok && ::fdatasync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(temporary.constData(), target.constData()) == 0;
}

// Sums the time of each side over the iterations and reports them with their ratio; the
// benchmark's own time is the order's.
class AgainstPlain
{
public:
    explicit AgainstPlain(benchmark::State &state) : m_state(state) {}
    ~AgainstPlain()
    {
        const double iterations = double(m_state.iterations());
        m_state.counters["order_ms"] = m_order / iterations;
        m_state.counters["plain_ms"] = m_plain / iterations;
        m_state.counters["ratio"] = m_order / m_plain;
    }
    void plain(double milliseconds) { m_plain += milliseconds; }
    void order(double milliseconds)
    {
        m_order += milliseconds;
        m_state.SetIterationTime(milliseconds / 1000);
    }

private:
    benchmark::State &m_state;
    double m_order = 0;
    double m_plain = 0;
};

// Besides the ratio: copy_ms, the same read into memory already in use (what the bytes cost
// without memory of their own), and the two parts of the order's load: map_ms, mapping the
// file and touching every page, and parse_ms, the reader on the same bytes in memory; free_ms,
// deleting the order parse_ms made.
void BM_LoadAgainstPlainRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.zfo370"));
    QByteArray bytes;
    {
        TzxfOrder order;
        fillOrder(order, int(state.range(0)), int(state.range(1)));
        order.WriteFile(file);
        bytes = order.SaveToBytes();
    }
    QByteArray buffer(bytes.size(), '\0');
    double copied = 0;
    double mapped = 0;
    double parsed = 0;
    double freed = 0;
    FixedVersionPolicy policy(true);
    AgainstPlain times(state);
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(plainRead(file, bytes.size()));
        times.plain(millisecondsSince(start));

        start = Clock::now();
        benchmark::DoNotOptimize(readInto(file, buffer.data(), buffer.size()));
        copied += millisecondsSince(start);

        start = Clock::now();
        benchmark::DoNotOptimize(mappedRead(file));
        mapped += millisecondsSince(start);

        auto order = std::make_unique<TzxfOrder>();
        start = Clock::now();
        benchmark::DoNotOptimize(order->LoadFromBytes(bytes, policy).ok());
        parsed += millisecondsSince(start);

        start = Clock::now();
        order.reset();
        freed += millisecondsSince(start);

        order = std::make_unique<TzxfOrder>();
        start = Clock::now();
        const bool ok = order->ReadFile(file, policy).ok();
        times.order(millisecondsSince(start));
        if (!ok)
            state.SkipWithError("read failed");
    }
    const double iterations = double(state.iterations());
    state.counters["copy_ms"] = copied / iterations;
    state.counters["map_ms"] = mapped / iterations;
    state.counters["parse_ms"] = parsed / iterations;
    state.counters["free_ms"] = freed / iterations;
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_LoadAgainstPlainRead)->Args({10000, 15})->Args({10000, 30})->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveAgainstPlainWrite(benchmark::State &state)
{
    QTemporaryDir dir;
    TzxfOrder order;
    fillOrder(order, int(state.range(0)), int(state.range(1)));
    const QByteArray bytes = order.SaveToBytes();
    const QString plainFile = dir.filePath(QStringLiteral("plain.zfo370"));
    const QString orderFile = dir.filePath(QStringLiteral("big.zfo370"));
    AgainstPlain times(state);
    for (auto _ : state) {
        auto start = Clock::now();
        if (!plainDurableWrite(plainFile, bytes))
            state.SkipWithError("plain write failed");
        times.plain(millisecondsSince(start));

        start = Clock::now();
        order.WriteFile(orderFile);
        times.order(millisecondsSince(start));
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_SaveAgainstPlainWrite)->Args({10000, 15})->Args({10000, 30})->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 order files of 5 positions each, one selection item per position.
void BM_SelectionMaterials(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString ordersDir = dir.filePath(QStringLiteral("Orders"));
    QDir().mkpath(ordersDir);
    TzxfOrderSelection selection;
    selection.SetOrdersDir(ordersDir);
    for (int f = 0; f < state.range(0); ++f) {
        TzxfOrder order;
        fillOrder(order, 5, 30, f);
        const QString file = QDir(ordersDir).filePath(QStringLiteral("order-%1.zfo370").arg(f));
        order.WriteFile(file);
        for (int i = 0; i < order.Count(); ++i) {
            TzxfOrderSelectionItem *item = selection.AddItem();
            item->OrderNo = order.OrderNo;
            item->PosNo = order.Positions(i)->PosNo;
            item->OrderFile = EncodeOrderFile(ordersDir, file);
        }
    }
    QSqlDatabase db = NamedDatabase::create(NamedDatabaseId::Catalog, dir.filePath(QStringLiteral("cat.sqlite")),
                                            QStringLiteral("bench-catalog"));
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("INSERT INTO \"Currency\" (\"Name\", \"ID\", \"Value\") VALUES ('RUB', 1, '1.0000')"));
        db.transaction();
        for (int i = 0; i < Articles; ++i) {
            q.prepare(QStringLiteral("INSERT INTO \"Catalog\" (\"ID\", \"Name\", \"Price\", \"Currency\") VALUES (?, ?, ?, 1)"));
            q.addBindValue(article(i));
            q.addBindValue(QStringLiteral("Артикул %1").arg(i));
            q.addBindValue(10.0 + i);
            q.exec();
        }
        db.commit();
    }
    const auto catalog = CatalogSnapshot::load(db);
    const PriceContext prices(1, CurrencyRates{{1, 1.0}});
    for (auto _ : state) {
        TzxfMatList list;
        selection.CollectMaterials(&list, *catalog, prices);
        benchmark::DoNotOptimize(list.size());
    }
    db = QSqlDatabase();
    NamedDatabase::close(QStringLiteral("bench-catalog"));
}
BENCHMARK(BM_SelectionMaterials)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
