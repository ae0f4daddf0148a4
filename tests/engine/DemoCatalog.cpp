/*
 * Builds the demo catalog once per test process and hands out contexts and sample window and door
 * positions for tests. The first call imports the demo catalog data from the source tree into a
 * temporary directory and loads it into a snapshot. It then reads currency rates from the snapshot
 * into a price context for currency 1. Contexts point at this shared state, which lives until the
 * process exits. A position helper fills shape and sash settings; applyTo then sets the layout
 * from the figure, builds the shape and finally sets the furniture.
 */
#include "DemoCatalog.h"

#include "catalog/CatalogImport.h"
#include "catalog/CurrencyRates.h"
#include "catalog/NamedDatabase.h"

#include <QTemporaryDir>

using namespace zxf;

namespace {

// The contexts hold raw pointers to the snapshot, prices and chooser here, so this object must
// outlive every context.
struct Loaded
{
    QTemporaryDir dir;
    std::shared_ptr<const CatalogSnapshot> snapshot;
    PriceContext prices;
    FirstVariantChooser chooser;
};

Loaded &loaded()
{
    // A function-local static is initialised once, on first use, even with several threads
    // calling.
    static const std::unique_ptr<Loaded> demo = [] {
        auto l = std::make_unique<Loaded>();
        const QString connection = QStringLiteral("demo-catalog-test");
        CatalogImport::run(QStringLiteral(ZXF_TEST_SOURCE_DIR "/data/demo/catalog"), l->dir.path(), false);
        l->snapshot = CatalogSnapshot::load(
            NamedDatabase::open(NamedDatabaseId::Catalog, l->dir.path(), NamedDatabase::Missing::Fail, connection));
        // The named connection is closed once the snapshot is loaded.
        NamedDatabase::close(connection);
        CurrencyRates rates;
        LoadCurrencyRates(*l->snapshot, rates);
        // Prices are quoted in currency 1, using the rates just loaded.
        l->prices = PriceContext(1, rates);
        return l;
    }();
    return *demo;
}

// A window position of the Axis system with its handle and backset 15.
DemoPosition window(int figure, int width, int height, int sizeX, const char *complect, QStringList properties)
{
    DemoPosition p;
    p.shape.Figure = figure;
    p.shape.Width = width;
    p.shape.Height = height;
    p.shape.SizeX = sizeX;
    p.sash1.Complect = QString::fromLatin1(complect);
    p.sash1.Handle = QStringLiteral("AX-RUCH");
    p.sash1.DornCode = 201;
    p.sash1.Properties = std::move(properties);
    return p;
}

} // namespace

const CatalogSnapshot &DemoCatalog::catalog()
{
    return *loaded().snapshot;
}

FittingContext DemoCatalog::context()
{
    Loaded &demo = loaded();
    FittingContext context;
    context.Catalog = demo.snapshot.get();
    context.Prices = &demo.prices;
    context.Chooser = &demo.chooser;
    // Both colours are WH.
    context.InnerColor = context.OuterColor = QStringLiteral("WH");
    return context;
}

DemoPosition DemoPosition::tiltAndTurn(int width, int height)
{
    return window(0, width, height, 0, "VA-DK-L", {"0=1011", "0=1021", "1=1051"});
}

DemoPosition DemoPosition::stulpPair()
{
    // Figure 2 of 1400 mm split at X 700 and Y 700, with stulp code 301 and a matching passive
    // second sash.
    DemoPosition p = window(2, 1400, 1500, 700, "VA-SHT-AKT-L", {"0=1011", "0=1021", "1=1051"});
    p.shape.SizeY = 700;
    p.stulp = 301;
    p.sash2.Complect = QStringLiteral("VA-SHT-PAS-R");
    p.sash2.DornCode = 201;
    return p;
}

DemoPosition DemoPosition::arch()
{
    DemoPosition p = window(7, 900, 1400, 450, "VA-ARK-L", {"0=1021", "1=1051"});
    // Both radii equal half the 900 mm width, the case the arc tests treat as a semicircle.
    p.shape.Radius1 = p.shape.Radius2 = 450;
    return p;
}

DemoPosition DemoPosition::trapezoid()
{
    return window(4, 900, 1400, 1000, "VA-TRP-L", {"0=1021", "1=1051"});
}

DemoPosition DemoPosition::door(int width, int height)
{
    // A door leaves the figure as DemoPosition sets it and changes the system, colour, falz,
    // opening type and profile sizes.
    DemoPosition p;
    p.shape.Width = width;
    p.shape.Height = height;
    p.furnSys = QStringLiteral("1201");
    p.profSys = QStringLiteral("PD70");
    p.coverColor = QStringLiteral("SI");
    p.falz = 102;
    p.openType = 402;
    p.profWidth = p.profThickness = 70;
    p.sash1.Complect = QStringLiteral("PO-DV-L");
    p.sash1.Hinges = QStringLiteral("PO-PETLI");
    p.sash1.Handle = QStringLiteral("PO-GARN-SET");
    p.sash1.Lock = QStringLiteral("PO-ZAMOK-SET");
    p.sash1.Cylinder = QStringLiteral("PO-CIL-SET");
    p.sash1.Closer = QStringLiteral("PO-DOV-SET");
    p.sash1.DornCode = 203;
    p.sash1.Properties = QStringList{"4=1061", "5=1041"};
    return p;
}

void DemoPosition::applyTo(TzxfConstruction &position, const FittingContext &context) const
{
    position.Count = 1;
    // Figure 1 maps to layout 1, figure 2 to the side-by-side layout 0, and every other figure to
    // the single-sash layout 2.
    position.SashLayout = shape.Figure == 1 ? 1 : shape.Figure == 2 ? 0 : 2;
    position.SetShape(shape, sash1.DornCode);
    position.SetFurniture(context, furnSys, profSys, coverColor, falz, stulp, openType, profWidth, profThickness,
                          sash1, sash2);
}
