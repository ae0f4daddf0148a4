/*
 * Builds, once per test program, a catalog for the export tests. It copies the demo catalog's
 * files into a temporary folder, appends edge-case articles to Catalog.csv, imports the result
 * into a second temporary folder and loads a snapshot and rouble price context from it.
 * ExportCatalog's two accessors share that single lazily built object. The other helpers assemble
 * material lines, a one-position order around them, a sample request with awkward text, and read
 * files back as bytes.
 */
#include "ExportFixture.h"

#include "catalog/CatalogImport.h"
#include "catalog/CurrencyRates.h"
#include "catalog/NamedDatabase.h"
#include "engine/Construction.h"
#include "engine/Flugel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zxf::test {

namespace {

// Columns of Catalog.csv: ID, Group, System, FrontColor, Article, ProdArticle, ProdArticle2,
// ProdArticle3, UseArticle, Name, Unit, Integer, MinTrade, Price, PriceGrp, Currency, Use,
// CommonUse, Virtual.
const char kEdgeArticles[] =
    "ZX-P3,1,1101,,ZX-P3,P-1,P-2,P-3,0,\"Накладка декоративная на петлю, цвет \"\"белый\"\"\",компл.,1,1.00,"
    "1234.50,0,1,1,0,0\n"
    "ZX-BLANK,1,1101,,ZX-BLANK,,,,0,Уплотнитель притвора «Север» чёрный,м,0,1.00,12.00,0,1,1,0,0\n"
    "ZX-UNIT,1,1101,,ZX-UNIT,U-1,U-2,,0,Саморез в упаковке,упаковка10,1,1.00,5.00,0,1,1,0,0\n"
    "аб-1,1,1101,,аб-1,АБ-001,АБ-002,,0,Ответная планка поворотная & запорная,шт,1,1.00,3.50,0,1,1,0,0\n"
    "ёж-1,1,1101,,ёж-1,ЁЖ-001,ЁЖ-002,,0,Ёмкость для смазки фурнитуры,шт,1,1.00,7.25,0,1,1,0,0\n";

// Both temporary folders live as long as the snapshot. They are removed only when the static
// object is destroyed at program exit.
struct Loaded
{
    QTemporaryDir source;
    QTemporaryDir dest;
    std::shared_ptr<const CatalogSnapshot> snapshot;
    PriceContext prices;
};

// Copies plain files only, not subfolders, and ignores failed copies; the target is always a fresh
// temporary folder.
void copyFolder(const QString &from, const QString &to)
{
    const QDir dir(from);
    for (const QString &name : dir.entryList(QDir::Files))
        QFile::copy(dir.filePath(name), QDir(to).filePath(name));
}

// The function-local static is initialised once, on first use. If the lambda throws, the next call
// tries again.
Loaded &loaded()
{
    static const std::unique_ptr<Loaded> catalog = [] {
        auto l = std::make_unique<Loaded>();
        copyFolder(QStringLiteral(ZXF_TEST_SOURCE_DIR "/data/demo/catalog"), l->source.path());
        QFile articles(QDir(l->source.path()).filePath(QStringLiteral("Catalog.csv")));
        // Without the appended rows the edge-case tests would lack their articles, so failure to
        // open the file stops the build instead.
        if (!articles.open(QIODevice::Append))
            throw std::runtime_error("Catalog.csv cannot be extended");
        articles.write(kEdgeArticles);
        articles.close();
        CatalogImport::run(l->source.path(), l->dest.path(), false);
        // The named connection is closed right after loading, so later calls use only the
        // snapshot.
        const QString connection = QStringLiteral("exports-test-catalog");
        l->snapshot = CatalogSnapshot::load(
            NamedDatabase::open(NamedDatabaseId::Catalog, l->dest.path(), NamedDatabase::Missing::Fail, connection));
        NamedDatabase::close(connection);
        CurrencyRates rates;
        LoadCurrencyRates(*l->snapshot, rates);
        // Currency 1 at the loaded rates, which the header calls roubles.
        l->prices = PriceContext(1, rates);
        return l;
    }();
    return *catalog;
}

} // namespace

const CatalogSnapshot &ExportCatalog::catalog()
{
    return *loaded().snapshot;
}

const PriceContext &ExportCatalog::prices()
{
    return loaded().prices;
}

// Sum holds the unit price, and Cost is price times quantity. For example, 1234.5 × 2.5 = 3086.25.
// The quantity is a float widened to double, so 2.4f enters as its nearest float value, not
// exactly 2.4.
TzxfMatListItem MaterialLine(const QString &code, float quantity, double price)
{
    TzxfMatListItem line;
    line.Code = code;
    line.Quantity = quantity;
    line.Price = Money::fromDouble(price);
    line.Sum = line.Price;
    line.Cost = line.Price * double(quantity);
    return line;
}

// Only the first sash is created, with the position as its owner, and receives a copy of the
// lines.
std::unique_ptr<TzxfOrder> OrderOfLines(const QString &orderNo, const QList<TzxfMatListItem> &lines)
{
    auto order = std::make_unique<TzxfOrder>();
    order->OrderNo = orderNo;
    TzxfConstruction *position = order->AddPosition();
    position->PosNo = QStringLiteral("001");
    position->Name = QStringLiteral("Набор фурнитуры");
    position->Count = 1;
    position->Sash1 = std::make_unique<TzxfFlugel>(position);
    position->Sash1->Materials.assign(lines.begin(), lines.end());
    return order;
}

// The quantities cover a fraction, a large value (1200000.5), and one below one. "AX-GT-0600-15"
// is not among the appended articles, and "ZX-UNIT" is not used.
QList<TzxfMatListItem> EdgeLines()
{
    return {MaterialLine(QStringLiteral("ZX-P3"), 2.5f, 1234.5),
            MaterialLine(QStringLiteral("ZX-BLANK"), 1200000.5f, 12),
            MaterialLine(QStringLiteral("ёж-1"), 2.4f, 7.25),
            MaterialLine(QStringLiteral("аб-1"), 0.5f, 3.5),
            MaterialLine(QStringLiteral("AX-GT-0600-15"), 1.25f, 11.2)};
}

// The texts mix quotes, an ampersand, angle brackets, guillemets and commas, which are characters
// XML output must escape.
ExportRequest SampleRequest(const QString &fileName)
{
    ExportRequest request;
    request.FirmID = QStringLiteral("Ф12");
    request.FirmName = QStringLiteral("ООО \"Окна & Двери\" «Север»");
    request.OrderNo = 345;
    request.OrderName = QStringLiteral("Заказы Демо-1,Кромка-2");
    request.Comment = QStringLiteral("Срочно: до пятницы <обязательно>");
    request.OrderDate = DateTime::fromString(QStringLiteral("05.03.2024 14:30:00"));
    request.FileName = fileName;
    return request;
}

// A missing or unreadable file yields an empty array, so byte comparisons fail rather than throw.
QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zxf::test
