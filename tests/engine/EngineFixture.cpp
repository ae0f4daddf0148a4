/*
 * Builds a throwaway SQLite fitting catalog for each test and gives the engine a context over it.
 * SetUp creates the database file inside a temporary directory and fills it in one transaction.
 * Tests may add rows with insert() until catalog() or context() first reads the database into a
 * snapshot; after that, insert() fails the test. The FittingContext points at the fixture's own
 * snapshot, price context and chooser, so it is valid only while the fixture lives. The other
 * helpers build one- or two-sash positions, call SetFurniture with the fixture's public codes as
 * they stand at call time, and flatten a composition into comparable text lines.
 */
#include "EngineFixture.h"

#include "catalog/CatalogTableWriter.h"
#include "catalog/CurrencyRates.h"
#include "catalog/NamedDatabase.h"
#include "core/Error.h"

using namespace zxf;

namespace {

// SetUp creates and TearDown closes the connection under this one name, so each test opens and
// releases the same named connection.
const QString kConnection = QStringLiteral("engine-test");

// Turns the UTF-8 literals of the Cyrillic catalog names into QString.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

void EngineFixture::SetUp()
{
    // If the temporary directory could not be made, SetUp stops here and no database is created or
    // filled.
    ASSERT_TRUE(m_dir.isValid());
    // The file lives inside m_dir, so it goes away with the directory when the fixture is
    // destroyed.
    m_db = NamedDatabase::create(NamedDatabaseId::Catalog, NamedDatabase::filePath(NamedDatabaseId::Catalog, m_dir.path()),
                                 kConnection);
    fill();
}

void EngineFixture::TearDown()
{
    // The snapshot and the fixture's database handle are released before the named connection is
    // closed, so no fixture member still refers to it.
    m_catalog.reset();
    m_db = QSqlDatabase();
    NamedDatabase::close(kConnection);
}

void EngineFixture::insert(const QString &table, const QVariantMap &values)
{
    // A snapshot, once read, never sees later rows, so a late insert fails the current test
    // instead of being silently ignored.
    ASSERT_FALSE(m_catalog) << "rows inserted after the catalog was read";
    CatalogTableWriter(m_db, table).insert(values);
}

const CatalogSnapshot &EngineFixture::catalog()
{
    if (!m_catalog) {
        // The catalog is read on first use, so it includes every insert made in SetUp and in the
        // test body before this call.
        m_catalog = CatalogSnapshot::load(m_db);
        CurrencyRates rates;
        // The rates are loaded from the snapshot just read, and the price context is built over
        // them.
        LoadCurrencyRates(*m_catalog, rates);
        m_prices = PriceContext(1, rates);
        // The context stores raw pointers to fixture members, so it must not outlive the fixture;
        // tests may repoint Chooser at their own object.
        m_context.Catalog = m_catalog.get();
        m_context.Prices = &m_prices;
        m_context.Chooser = &m_chooser;
        // Neither IN nor OUT matches a Color value in the rows of fill(), so a test must set
        // InnerColor itself to get a coloured variant.
        m_context.InnerColor = QStringLiteral("IN");
        m_context.OuterColor = QStringLiteral("OUT");
    }
    return *m_catalog;
}

QString EngineFixture::catalogFolder() const
{
    return m_dir.path();
}

FittingContext &EngineFixture::context()
{
    // Calling catalog() first makes sure the pointers are set; it also ends the phase in which
    // insert() is allowed.
    catalog();
    return m_context;
}

std::unique_ptr<TzxfConstruction> EngineFixture::singleSash(int width, int height, int figure)
{
    auto position = std::make_unique<TzxfConstruction>();
    ShapeRecord shape;
    shape.Width = width;
    shape.Height = height;
    shape.Figure = figure;
    position->SetShape(shape, dornCode);
    return position;
}

std::unique_ptr<TzxfConstruction> EngineFixture::twoSashes(int left, int right, int height, bool rightMain)
{
    auto position = std::make_unique<TzxfConstruction>();
    // Layout and figure both follow rightMain. For example, twoSashes(700, 800, 1400, false) gives
    // Width 1500, SizeX 700, SizeY 800, Figure 2 and SashLayout 0.
    position->SashLayout = rightMain ? 1 : 0;
    ShapeRecord shape;
    shape.Width = left + right;
    shape.Height = height;
    shape.Figure = rightMain ? 1 : 2;
    shape.SizeX = left;
    shape.SizeY = right;
    position->SetShape(shape, dornCode);
    return position;
}

SashFittingChoice EngineFixture::choice(const QString &complect, const QString &handle) const
{
    SashFittingChoice c;
    c.Complect = complect;
    c.Handle = handle;
    // Because dornCode is read at call time, a test can change it before building its choices.
    c.DornCode = dornCode;
    return c;
}

void EngineFixture::setFurniture(TzxfConstruction &position, const SashFittingChoice &first,
                                 const SashFittingChoice &second)
{
    // context() reads the catalog here if it has not been read yet, so any rows a test needs must
    // be inserted before its first setFurniture.
    position.SetFurniture(context(), furnSys, profSys, coverColor, falzCode, stulpCode, openTypeCode, 68, 78,
                          first, second);
}

QString EngineFixture::furnitureError(TzxfConstruction &position, const SashFittingChoice &first,
                                      const SashFittingChoice &second)
{
    // Only Error is caught; any other exception still leaves the test. Success gives an empty
    // string.
    try {
        setFurniture(position, first, second);
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

std::vector<QString> EngineFixture::lines(const TzxfFlugel &sash)
{
    std::vector<QString> result;
    // A sash without a composition gives an empty list instead of failing.
    if (sash.Composition)
        for (const TzxfFurnItem &item : sash.Composition->Items)
            result.push_back(QStringLiteral("%1 x %2").arg(item.Article).arg(item.Quantity));
    return result;
}

void EngineFixture::testComplect(const std::vector<QVariantMap> &rows, const QVariantMap &complect)
{
    // The defaults come first and the caller's complect map is merged over them, so a key such as
    // Direct or Image in complect replaces the default.
    QVariantMap complectRow{{"ID", "T"}, {"Name", u("Проверочный")}, {"Direct", 1}, {"TFlugelAvailable", 1}};
    complectRow.insert(complect);
    insert("FrnComp", complectRow);
    // Key numbers the rows 1, 2, 3 in order, so two rows naming the same element still differ.
    int key = 0;
    for (const QVariantMap &row : rows) {
        QVariantMap setRow{{"ID", "T"}, {"Item", "P1"}, {"Number", 1}, {"Key", ++key}};
        // Row values override the defaults. For example, {"Item", "P2"} replaces P1, while Number
        // 1 stays unless the row gives its own.
        setRow.insert(row);
        insert("FrnSet", setRow);
    }
}

void EngineFixture::fill()
{
    ASSERT_TRUE(m_db.transaction());

    // Currency 2 has value 100, so HGR's price of 2 becomes 200 in roubles before its group
    // discount.
    insert("Currency", {{"ID", 1}, {"Name", u("руб")}, {"Value", 1.0}, {"Dec", 2}});
    insert("Currency", {{"ID", 2}, {"Name", "EUR"}, {"Value", 100.0}, {"Dec", 2}});
    // Reduce_1 of -10 is the group's reduction; the price test expects HGR's 200 to become 180.
    insert("PriceGrp", {{"GroupID", 1}, {"Name", u("Скидка")}, {"Reduce_1", -10}});

    // Rebate, dorn-mass, stulp and opening-type codes; 102 and 202 are faulty on purpose.
    insert("ParamList", {{"ID", 101}, {"Name", "12/20-9"}, {"FalzLuft", 12}, {"FalzSize", 20}, {"FalzPos", 9}});
    insert("ParamList", {{"ID", 102}, {"Name", "0/20-9"}, {"FalzLuft", 0}, {"FalzSize", 20}, {"FalzPos", 9}});
    insert("ParamList", {{"ID", 201}, {"Name", "15"}, {"DornMass", 15}});
    insert("ParamList", {{"ID", 202}, {"Name", "0"}, {"DornMass", 0}});
    // The fixture's default codes in EngineFixture.h are 101, 201, 301 and 401; 402 and 403 are
    // used only by tests that pick them.
    insert("ParamList", {{"ID", 301}, {"Name", u("Штульп")}, {"StulpType", 2}});
    insert("ParamList", {{"ID", 401}, {"Name", u("Обычная")}, {"OpenType", 0}});
    insert("ParamList", {{"ID", 402}, {"Name", u("Наружная")}, {"OpenType", 1}});
    insert("ParamList", {{"ID", 403}, {"Name", u("Т-образная")}, {"OpenType", 2}});

    // Only VIRT is virtual, and only HGR is priced in currency 2 and sits in price group 1; all
    // the others are plain rouble articles.
    const struct { const char *id; const char *name; double price; int currency; int group; int virtualFlag; } articles[] = {
        {"G-S", "Привод малый", 100, 1, 0, 0},     {"G-L", "Привод большой", 150, 1, 0, 0},
        {"ECK", "Угловой переключатель", 50, 1, 0, 0}, {"MV", "Средний запор", 30, 1, 0, 0},
        {"TS", "Тяга", 200, 1, 0, 0},              {"BAND-WH", "Петля белая", 80, 1, 0, 0},
        {"BAND", "Петля", 75, 1, 0, 0},            {"COV-WH", "Накладка белая", 5, 1, 0, 0},
        {"COV", "Накладка", 4, 1, 0, 0},           {"SP-S1", "Ответная планка", 7, 1, 0, 0},
        {"SCREW", "Шуруп", 0.5, 1, 0, 0},          {"P1", "Деталь 1", 3, 1, 0, 0},
        {"P2", "Деталь 2", 4, 1, 0, 0},            {"VIRT", "Виртуальный артикул", 0, 1, 0, 1},
        {"HGR", "Ручка", 2, 2, 1, 0},
    };
    for (const auto &a : articles)
        insert("Catalog", {{"ID", a.id}, {"Name", u(a.name)}, {"Unit", u("шт")}, {"Price", a.price},
                           {"Currency", a.currency}, {"PriceGrp", a.group}, {"Virtual", a.virtualFlag}});

    // K-DK is the main complect most tests use. K-H carries only a handle image, which
    // SideRolesWithoutAMainComplect reads back as 7.
    insert("FrnComp", {{"ID", "K-DK"}, {"Name", u("Поворотно-откидной")}, {"Direct", 1}, {"Image", 2},
                       {"ScrColor", 255}, {"TFlugelAvailable", 1}});
    insert("FrnComp", {{"ID", "K-H"}, {"Name", u("Ручка")}, {"Image", 7}, {"ScrColor", 123}, {"TFlugelAvailable", 1}});
    // Sides of a rectangle run from the bottom-left corner upwards: 1 left, 2 top, 3 right, 4 bottom.
    insert("FrnSide", {{"ID", "K-DK"}, {"Side", 1}, {"MaxSize", 3000}, {"MaxAngle", 360}, {"MaxRadius", 10000},
                       {"OpenMode", 1}, {"RotSide", 3}, {"Banded", 1}});
    // K-DK has four side rows, one per side of a rectangle: side 1 banded, side 3 handled and side
    // 4 drived. The complect-fit test expects a three-sided triangle not to fit it.
    insert("FrnSide", {{"ID", "K-DK"}, {"Side", 2}, {"MaxSize", 3000}, {"MaxAngle", 360}, {"MaxRadius", 10000}});
    insert("FrnSide", {{"ID", "K-DK"}, {"Side", 3}, {"MaxSize", 3000}, {"MaxAngle", 360}, {"MaxRadius", 10000},
                       {"Handled", 1}});
    insert("FrnSide", {{"ID", "K-DK"}, {"Side", 4}, {"MaxSize", 3000}, {"MaxAngle", 360}, {"MaxRadius", 10000},
                       {"OpenMode", 1}, {"RotSide", 2}, {"Drived", 1}});

    const struct { const char *id; const char *name; } elements[] = {
        {"GETR", "Привод"}, {"ECKE", "Угловой переключатель"}, {"MV", "Средний запор"}, {"TS", "Тяга"},
        {"BAND", "Петля"},  {"SCHL", "Ответная планка"},       {"KIT", "Набор"},         {"P1", "Деталь 1"},
        {"P2", "Деталь 2"}, {"VEL", "Виртуальный элемент"},
    };
    // Only BAND takes a colour, only SCHL depends on the profile system, and only VEL is virtual.
    for (const auto &e : elements)
        insert("FrnItem", {{"ID", e.id}, {"Name", u(e.name)},
                           {"HasColor", QString::fromLatin1(e.id) == "BAND" ? 1 : 0},
                           {"HasProfSys", QString::fromLatin1(e.id) == "SCHL" ? 1 : 0},
                           {"Virtual", QString::fromLatin1(e.id) == "VEL" ? 1 : 0}});

    // Drive by sash height in centimetres; the large one gives its own handle height.
    insert("FrnArt", {{"ID", "GETR"}, {"CatalogID", "G-S"}, {"FFHMin", 0}, {"FFHMax", 150}});
    // A 2100 mm sash is 210 cm and gets G-L; a 1400 mm sash is 140 cm and gets G-S.
    insert("FrnArt", {{"ID", "GETR"}, {"CatalogID", "G-L"}, {"FFHMin", 151}, {"FFHMax", 300}, {"HandleHeight", 1050}});
    insert("FrnArt", {{"ID", "ECKE"}, {"CatalogID", "ECK"}});
    insert("FrnArt", {{"ID", "MV"}, {"CatalogID", "MV"}});
    insert("FrnArt", {{"ID", "TS"}, {"CatalogID", "TS"}});
    // BAND-WH applies only for colour WH; the row with an empty colour is the colourless BAND.
    insert("FrnArt", {{"ID", "BAND"}, {"CatalogID", "BAND-WH"}, {"Color", "WH"}});
    insert("FrnArt", {{"ID", "BAND"}, {"CatalogID", "BAND"}, {"Color", ""}});
    // Only profile system S1 has a striker, so SetFurniture with S2 fails.
    insert("FrnArt", {{"ID", "SCHL"}, {"CatalogID", "SP-S1"}, {"ProfSys", "S1"}});
    insert("FrnArt", {{"ID", "P1"}, {"CatalogID", "P1"}});
    insert("FrnArt", {{"ID", "P2"}, {"CatalogID", "P2"}});

    // The drive is required, sits on side 3 and sets the handle height; G-L brings its
    // HandleHeight of 1050.
    insert("FrnSet", {{"ID", "K-DK"}, {"Item", "GETR"}, {"Number", 1}, {"Condition", 2}, {"DefineHandleHeight", 1},
                      {"Required", 1}, {"ItemSideNo", 3}});
    insert("FrnSet", {{"ID", "K-DK"}, {"Item", "ECKE"}, {"Number", 2}, {"Required", 1}});
    // Middle locks start at 120 cm with a step of 50 and Number 0, so sashes below 120 cm get
    // none. Under the rule ScaleByHeightCountsStepsFromTheStart checks, a 210 cm sash gets 0 + (90
    // div 50 + 1) x 1 = 2.
    insert("FrnSet", {{"ID", "K-DK"}, {"Item", "MV"}, {"ScaleCondition", 2}, {"ScaleStart", 120}, {"ScaleStep", 50},
                      {"Number", 0}, {"ScaleNum", 1}});
    insert("FrnSet", {{"ID", "K-DK"}, {"Item", "TS"}, {"Number", 1}, {"UseLen", 1}, {"LenFormula", "FB - 100"},
                      {"MinLen", 300}});
    insert("FrnSet", {{"ID", "K-DK"}, {"Item", "BAND"}, {"Number", 3}, {"Required", 1}, {"ItemSideNo", 1}});
    // KIT has no articles of its own; its parts come from the FrnItoI rows below, 2 P1 and 1 P2
    // per kit.
    insert("FrnSet", {{"ID", "K-DK"}, {"Item", "KIT"}, {"Number", 1}});

    insert("FrnItoI", {{"ID", "KIT"}, {"Item", "P1"}, {"Number", 2}});
    insert("FrnItoI", {{"ID", "KIT"}, {"Item", "P2"}, {"Number", 1}});
    // VEL, the virtual element, yields 5 P2 for each one.
    insert("FrnItoI", {{"ID", "VEL"}, {"Item", "P2"}, {"Number", 5}});

    // Strikers hang on the drive article chosen: 2 with G-S and 3 with G-L.
    insert("FrnSchl", {{"CatalogID", "G-S"}, {"Item", "SCHL"}, {"Number", 2}});
    insert("FrnSchl", {{"CatalogID", "G-L"}, {"Item", "SCHL"}, {"Number", 3}});
    // Covers hang on BAND-WH: COV-WH for cover colour WH, and COV for the empty colour. The colour
    // test, with cover colour BR, gets COV.
    insert("FrnAbd", {{"CatalogID", "BAND-WH"}, {"Color", "WH"}, {"AccessoryID", "COV-WH"}, {"Number", 1}});
    insert("FrnAbd", {{"CatalogID", "BAND-WH"}, {"Color", ""}, {"AccessoryID", "COV"}, {"Number", 1}});
    // Each ECK brings 4 SCREW, which is why ECK x 1 appears together with SCREW x 4 in the tests.
    insert("FrnDop", {{"CatalogID", "ECK"}, {"AccessoryID", "SCREW"}, {"Number", 4}});

    ASSERT_TRUE(m_db.commit());
}
