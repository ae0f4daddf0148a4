// zorvex-cli order dump | build | convert | show | recalc: order files from the command line.
#include "CatalogConnection.h"
#include "CliCommand.h"
#include "DocumentCommandHelpers.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/CurrencyRates.h"
#include "catalog/NamedDatabase.h"
#include "catalog/PriceContext.h"
#include "core/Error.h"
#include "engine/ArticleChooser.h"
#include "engine/Construction.h"
#include "engine/FittingContext.h"
#include "orders/Order.h"
#include "orders/OrderJson.h"
#include "orders/OrderRecalculation.h"

namespace zxf::cli {

namespace {

const QString Usage = QStringLiteral(
    "Usage: zorvex-cli order dump FILE [--convert yes|no]\n"
    "       zorvex-cli order build JSON OUT\n"
    "       zorvex-cli order convert IN OUT [--convert yes|no]\n"
    "       zorvex-cli order show FILE [--convert yes|no]\n"
    "       zorvex-cli order recalc FILE --catalog DIR [--convert yes|no]\n\n"
    "dump     prints the whole order file as JSON, in file order\n"
    "build    writes an order file of the current version from such a JSON document (\"-\": stdin)\n"
    "convert  reads an order file and writes it in the current version\n"
    "show     a table of the positions with sizes, counts, names, prices and the three totals\n"
    "recalc   recalculates every included position at the prices of the catalog in folder DIR\n"
    "         and writes the order back in place\n\n"
    "FILE and IN may be \"-\": the file from standard input (not for recalc, which writes it back).\n"
    "--convert answers the question whether an older file may be converted (default yes);\n"
    "a file of a newer version is always refused.");

// Every order subcommand that reads a file converts older versions unless told "--convert no".
bool takeConvert(CliArgs &args)
{
    return TakeYesNo(args, QStringLiteral("--convert"), true, Usage);
}

// Prints the positions sum, the VAT rate with its sum, and the total, all as computed by the
// order.
void printTotals(const TzxfOrder &order, CliIo &io)
{
    io.out << QStringLiteral("Сумма позиций: %1\n").arg(order.PositionsSum().toString())
           << QStringLiteral("НДС (%1%): %2\n").arg(double(order.NDSTax)).arg(order.NDSSum().toString())
           << QStringLiteral("Итого: %1\n").arg(order.TotalSum().toString());
}

int runShow(CliArgs &args, CliIo &io)
{
    const bool convert = takeConvert(args);
    const QStringList files = TakeFiles(args, 1, Usage);
    TzxfOrder order;
    ReadDocument(files.at(0), convert, order);
    io.out << QStringLiteral("Заказ № %1 от %2, заказчик: %3\n")
                  .arg(order.OrderNo, order.RegDate.toDateString(), order.Customer);
    // A negative field width left-aligns and a positive one right-aligns. The row format below has
    // an extra leading mark column, so the header starts indented to match it.
    io.out << QStringLiteral("   %1 %2 %3 %4 %5 %6\n")
                  .arg(QStringLiteral("Поз."), -8)
                  .arg(QStringLiteral("Размер, мм"), -12)
                  .arg(QStringLiteral("Кол."), 5)
                  .arg(QStringLiteral("Наименование"), -32)
                  .arg(QStringLiteral("Цена"), 14)
                  .arg(QStringLiteral("Стоимость"), 14);
    for (int i = 0; i < order.Count(); ++i) {
        const TzxfConstruction &p = *order.Positions(i);
        std::int32_t width = 0;
        std::int32_t height = 0;
        // GetSize fills width and height through its reference arguments.
        p.GetSize(width, height);
        // "+" marks included positions. Names are cut to 32 characters so longer names do not
        // shift the columns after them.
        io.out << QStringLiteral("%1  %2 %3 %4 %5 %6 %7\n")
                      .arg(p.Included ? QStringLiteral("+") : QStringLiteral(" "))
                      .arg(p.PosNo, -8)
                      .arg(QStringLiteral("%1x%2").arg(width).arg(height), -12)
                      .arg(p.Count, 5)
                      .arg(p.Name.left(32), -32)
                      .arg(p.Cost.toString(), 14)
                      .arg(p.UnitsCost().toString(), 14);
    }
    io.out << QStringLiteral("(+ отмечены позиции, входящие в итоги)\n");
    printTotals(order, io);
    return 0;
}

int runRecalc(CliArgs &args, CliIo &io)
{
    const bool convert = takeConvert(args);
    const QString catalogDir = args.takeOption(QStringLiteral("--catalog"));
    // An option given with an empty value counts as missing.
    if (catalogDir.isEmpty())
        throw Error(QStringLiteral("missing option --catalog\n\n") + Usage);
    const QStringList files = TakeFiles(args, 1, Usage);
    // recalc writes its result back to FILE, so it has no file to write to when reading standard
    // input.
    if (files.at(0) == QLatin1String("-"))
        throw Error(QStringLiteral("recalc writes the order back into FILE: standard input (\"-\") cannot take it\n\n")
                    + Usage);
    TzxfOrder order;
    ReadDocument(files.at(0), convert, order);

    std::shared_ptr<const CatalogSnapshot> catalog;
    {
        CatalogConnection connection(catalogDir, QStringLiteral("zorvex-cli-order-catalog"));
        // The connection is closed when the block ends; the snapshot stays valid after that.
        catalog = CatalogSnapshot::load(connection.db());
    }
    const PriceContext prices = DocumentPrices(order, *catalog);
    FirstVariantChooser chooser;
    // The context holds pointers to catalog, prices and chooser, so these locals must outlive the
    // recalculation.
    FittingContext context;
    context.Catalog = catalog.get();
    context.Prices = &prices;
    context.Chooser = &chooser;
    context.InnerColor = order.InnerProfColor;
    context.OuterColor = order.OuterProfColor;
    // the positions on several threads, ending as the run in list order does
    const OrderRecalculation::Result result = OrderRecalculation::Run(order, context, {});
    // A failed position stops the command before anything is written, so the file on disk stays as
    // it was read.
    if (result.FailedIndex >= 0)
        throw Error(QStringLiteral("Позиция %1: %2\n(файл не изменен)")
                        .arg(order.Positions(result.FailedIndex)->PosNo, result.Error));
    // The file is written only after every position succeeded, and the printed totals are those of
    // the recalculated order.
    order.WriteFile(files.at(0));
    io.out << QStringLiteral("Пересчитано позиций: %1\n").arg(result.Recalculated);
    printTotals(order, io);
    return 0;
}

int run(const QStringList &arguments, CliIo &io)
{
    if (arguments.isEmpty())
        throw Error(Usage);
    CliArgs args(arguments.mid(1));
    const QString sub = arguments.first();
    // dump, build and convert go through the shared template; show and recalc are tried only when
    // it returns nothing.
    if (const std::optional<int> done = RunDocumentCommand<TzxfOrder, OrderJson>(sub, args, io, Usage))
        return *done;
    if (sub == QLatin1String("show"))
        return runShow(args, io);
    if (sub == QLatin1String("recalc"))
        return runRecalc(args, io);
    // The subcommand name is echoed in the error so a typing mistake is easy to spot.
    throw Error(QStringLiteral("unknown order command \"%1\"\n\n").arg(sub) + Usage);
}

const bool registered = RegisterCliCommand(
    {QStringLiteral("order"), QStringLiteral("order files: dump, build, convert, show, recalc"), Usage, run});

} // namespace

} // namespace zxf::cli
