/*
 * Builds the demo order in memory and writes it to disk, either alone or together with a selection
 * of its positions. BuildDemoOrder fills the order's head and copies the catalog's rates into the
 * order's snapshot. It then sets up a fitting context that prices in one currency and always takes
 * the first article variant. addPosition numbers each position, sets its shape and computes its
 * fittings through that context. SaveDemoSelection writes the order file first, then builds the
 * order again and lists its positions in a selection that points at that file.
 */
#include "orders/DemoOrder.h"

#include "catalog/CurrencyRates.h"
#include "catalog/PriceContext.h"
#include "engine/ArticleChooser.h"
#include "engine/Construction.h"
#include "engine/FittingContext.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"

#include <QDir>
#include <QFileInfo>

namespace zxf {

namespace {

// The one currency ID is given to both the order and the price context, so the positions are
// priced in the order's own currency.
constexpr int kRoubles = 1;

// The fitting parameters of one demo position besides its sashes' choices.
struct DemoFitting
{
    // These fields follow the order of SetFurniture's parameters, which is how addPosition passes
    // them, and the order of the brace lists below.
    QString furnSys;
    QString profSys;
    QString coverColor;
    int falz = 0;
    int stulp = 0;
    int openType = 0;
    float profWidth = 0;
    float profThickness = 0;
};

const DemoFitting kWindow{QStringLiteral("1101"), QStringLiteral("PV58"), QStringLiteral("WH"), 101, 0, 401, 58, 58};
// Differs from kWindow only in stulp and is used for the stulp pair alone.
const DemoFitting kStulpWindow{
    QStringLiteral("1101"), QStringLiteral("PV58"), QStringLiteral("WH"), 101, 301, 401, 58, 58};
const DemoFitting kDoor{QStringLiteral("1201"), QStringLiteral("PD70"), QStringLiteral("SI"), 102, 0, 402, 70, 70};

// Every window sash gets the same handle and DornCode 201; only the complect and the property list
// vary.
SashFittingChoice windowSash(const QString &complect, const QStringList &properties)
{
    SashFittingChoice choice;
    choice.Complect = complect;
    choice.Handle = QStringLiteral("AX-RUCH");
    choice.DornCode = 201;
    choice.Properties = properties;
    return choice;
}

void addPosition(TzxfOrder &order, const FittingContext &context, const QString &name, int count,
                 const ShapeRecord &shape, std::uint8_t sashLayout, std::uint8_t objectType, const DemoFitting &fitting,
                 const SashFittingChoice &first, const SashFittingChoice &second = {})
{
    TzxfConstruction *position = order.AddPosition();
    // Numbered from order.Count() as it stands after AddPosition, zero-padded to three digits by
    // %.3d: a count of 3 gives "003".
    position->PosNo = QString::asprintf("%.3d", order.Count());
    position->Name = name;
    position->Count = count;
    position->ObjectType = objectType;
    position->SashLayout = sashLayout;
    // The shape takes the first sash's DornCode. second defaults to an empty choice, which
    // single-sash positions leave as is.
    position->SetShape(shape, first.DornCode);
    position->SetFurniture(context, fitting.furnSys, fitting.profSys, fitting.coverColor, fitting.falz, fitting.stulp,
                           fitting.openType, fitting.profWidth, fitting.profThickness, first, second);
}

} // namespace

std::unique_ptr<TzxfOrder> BuildDemoOrder(const CatalogSnapshot &catalog)
{
    auto order = std::make_unique<TzxfOrder>();
    order->OrderNo = QStringLiteral("Демо-1");
    order->Customer = QStringLiteral("Иванов Пётр Сергеевич");
    order->ObjectName = QStringLiteral("Жилой дом");
    order->Address = QStringLiteral("ул. Садовая, 5");
    order->Phone = QStringLiteral("(495) 123-45-67");
    order->ProfSys = kWindow.profSys;
    order->FurnSys = kWindow.furnSys;
    order->InnerProfColor = QStringLiteral("WH");
    order->OuterProfColor = QStringLiteral("WH");
    order->FurnColor = kWindow.coverColor;
    order->Falz = kWindow.falz;
    order->OpenType = kWindow.openType;
    order->NDSTax = 20;
    order->GetTotalNDS = true;
    order->CurrencyID = kRoubles;
    // Each catalog rate becomes one snapshot entry, with its rate narrowed to a float.
    CurrencyRates rates;
    LoadCurrencyRates(catalog, rates);
    for (const auto &rate : rates.entries())
        order->Currencies.push_back({rate.ID, float(rate.Rate)});

    // The context only holds the addresses of prices, chooser and the catalog, so these locals
    // must outlive every addPosition call below.
    const PriceContext prices(kRoubles, rates);
    FirstVariantChooser chooser;
    FittingContext context;
    context.Catalog = &catalog;
    context.Prices = &prices;
    context.Chooser = &chooser;
    context.InnerColor = order->InnerProfColor;
    context.OuterColor = order->OuterProfColor;

    // The tilt-and-turn and stulp-active sashes take the first list; the trapezoid and arched
    // sashes take the second.
    const QStringList tiltAndTurnOptions{QStringLiteral("0=1011"), QStringLiteral("0=1021"), QStringLiteral("1=1051")};
    const QStringList securityOptions{QStringLiteral("0=1021"), QStringLiteral("1=1051")};
    // Windows pass sash layout 2 (the stulp pair 0) and object type 0, the door object type 1;
    // SaveDemoSelection checks only the positions of object type 0.
    addPosition(*order, context, QStringLiteral("Окно поворотно-откидное"), 2, {900, 1400, 0, 0, 0, 0, 0}, 2, 0,
                kWindow, windowSash(QStringLiteral("VA-DK-L"), tiltAndTurnOptions));
    addPosition(*order, context, QStringLiteral("Окно трапециевидное"), 1, {900, 1400, 4, 1000, 0, 0, 0}, 2, 0, kWindow,
                windowSash(QStringLiteral("VA-TRP-L"), securityOptions));
    addPosition(*order, context, QStringLiteral("Окно арочное"), 1, {900, 1400, 7, 450, 0, 450, 450}, 2, 0, kWindow,
                windowSash(QStringLiteral("VA-ARK-L"), securityOptions));
    // The passive stulp sash gets no handle and no properties, only its complect and the windows'
    // DornCode.
    SashFittingChoice passive;
    passive.Complect = QStringLiteral("VA-SHT-PAS-R");
    passive.DornCode = 201;
    addPosition(*order, context, QStringLiteral("Окно штульповое"), 1, {1400, 1500, 2, 700, 700, 0, 0}, 0, 0,
                kStulpWindow, windowSash(QStringLiteral("VA-SHT-AKT-L"), tiltAndTurnOptions), passive);
    SashFittingChoice door;
    door.Complect = QStringLiteral("PO-DV-L");
    door.Hinges = QStringLiteral("PO-PETLI");
    door.Handle = QStringLiteral("PO-GARN-SET");
    door.Lock = QStringLiteral("PO-ZAMOK-SET");
    door.Cylinder = QStringLiteral("PO-CIL-SET");
    door.Closer = QStringLiteral("PO-DOV-SET");
    door.DornCode = 203;
    door.Properties = {QStringLiteral("4=1061"), QStringLiteral("5=1041")};
    addPosition(*order, context, QStringLiteral("Дверь входная"), 1, {900, 2100, 0, 0, 0, 0, 0}, 2, 1, kDoor, door);
    return order;
}

QString SaveDemoOrder(const CatalogSnapshot &catalog, const QString &ordersDir)
{
    const auto order = BuildDemoOrder(catalog);
    QDir().mkpath(ordersDir);
    // The file is named after OrderNo, and the caller gets back the full path inside ordersDir.
    const QString fileName = QDir(ordersDir).filePath(order->OrderNo + QStringLiteral(".zfo370"));
    order->WriteFile(fileName);
    return fileName;
}

QString SaveDemoSelection(const CatalogSnapshot &catalog, const QString &ordersDir, const QString &selectionDir)
{
    // The order file is written before the selection refers to it; the positions are then read
    // from a second build, not from that file.
    const QString orderFile = SaveDemoOrder(catalog, ordersDir);
    const auto order = BuildDemoOrder(catalog);
    TzxfOrderSelection selection;
    selection.SelectionNo = QStringLiteral("В-1");
    selection.Name = QStringLiteral("Демо-выборка");
    selection.RegDate = order->RegDate;
    selection.Note = QStringList{QStringLiteral("Окна заказа на одну неделю производства, без двери")};
    selection.NDSTax = order->NDSTax;
    selection.PriceGroupNo = order->PriceGroupNo;
    selection.CurrencyID = order->CurrencyID;
    selection.Currencies = order->Currencies;
    for (int i = 0; i < order->Count(); ++i) {
        const TzxfConstruction &position = *order->Positions(i);
        TzxfOrderSelectionItem *item = selection.AddItem();
        item->OrderNo = order->OrderNo;
        item->PosNo = position.PosNo;
        // Only the file's bare name is kept after the "%", so the item is looked up against the
        // orders folder set below.
        item->OrderFile = QStringLiteral("%") + QFileInfo(orderFile).fileName();
        item->Checked = position.ObjectType == 0; // the windows
    }
    // Refresh comes after SetOrdersDir, since the items name their order file relative to that
    // folder.
    selection.SetOrdersDir(ordersDir);
    selection.Refresh(false);
    QDir().mkpath(selectionDir);
    const QString fileName = QDir(selectionDir).filePath(selection.Name + QStringLiteral(".zfs370"));
    selection.WriteFile(fileName);
    return fileName;
}

} // namespace zxf
