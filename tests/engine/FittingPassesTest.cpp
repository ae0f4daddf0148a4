#include "EngineFixture.h"

#include "core/Error.h"

using namespace zxf;

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

using FittingPasses = EngineFixture;

TEST_F(FittingPasses, StrikersFollowStulpSideComplectOptionsAndSystem)
{
    // Element P1's article P1 asks for strikers under several conditions.
    insert("FrnItem", {{"ID", "SX"}, {"Name", u("Планка")}});
    insert("FrnItem", {{"ID", "SG"}, {"Name", u("Планка системы 100")}, {"CommonGrp", 100}});
    insert("FrnItem", {{"ID", "SE"}, {"Name", u("Планка системы 101")}, {"CommonGrp", 101}});
    insert("Catalog", {{"ID", "SPX"}, {"Name", "SPX"}, {"Currency", 1}});
    insert("Catalog", {{"ID", "SPG"}, {"Name", "SPG"}, {"Currency", 1}});
    insert("Catalog", {{"ID", "SPE"}, {"Name", "SPE"}, {"Currency", 1}});
    insert("FrnArt", {{"ID", "SX"}, {"CatalogID", "SPX"}});
    insert("FrnArt", {{"ID", "SG"}, {"CatalogID", "SPG"}});
    insert("FrnArt", {{"ID", "SE"}, {"CatalogID", "SPE"}});
    insert("FrnProp", {{"PropKey", 7}, {"ID", 1012}});
    const struct { QVariantMap row; } strikers[] = {
        {{{"Item", "SX"}, {"Number", 1}}},                                  // always
        {{{"Item", "SX"}, {"Number", 10}, {"StulpType", 6}}},               // single sash: stulp type 6
        {{{"Item", "SX"}, {"Number", 100}, {"StulpType", 2}}},              // not on a single sash
        {{{"Item", "SX"}, {"Number", 1000}, {"ItemSideNo", 3}}},            // the line's side
        {{{"Item", "SX"}, {"Number", 10000}, {"ItemSideNo", 2}}},           // another side
        {{{"Item", "SX"}, {"Number", 100000}, {"ItemComplectID", "OTHER"}}}, // another complect
        {{{"Item", "SX"}, {"Number", 1000000}, {"PropKey", 7}}},            // option 1012 not chosen
        {{{"Item", "SG"}, {"Number", 1}}},                                  // family 1xx of system 100
        {{{"Item", "SE"}, {"Number", 1}}},                                  // system 101 only
    };
    int key = 0;
    for (const auto &s : strikers) {
        QVariantMap row = s.row;
        row.insert("CatalogID", "P1");
        row.insert("Key", ++key);
        insert("FrnSchl", row);
    }
    testComplect({{{"Item", "P1"}, {"ItemSideNo", 3}}});
    SashFittingChoice c = choice("T");
    c.Properties = QStringList{"0=1011"};
    auto position = singleSash();
    setFurniture(*position, c);
    EXPECT_EQ(lines(*position->Sash1), (std::vector<QString>{"P1 x 1", "SPG x 1", "SPX x 1011"}));

    // System 101 keeps the exact group, and a system code that is no number compares the
    // group with itself.
    for (const char *system : {"101", "X"}) {
        furnSys = QString::fromLatin1(system);
        auto other = singleSash();
        setFurniture(*other, c);
        EXPECT_EQ(lines(*other->Sash1), (std::vector<QString>{"P1 x 1", "SPE x 1", "SPG x 1", "SPX x 1011"}))
            << system;
    }
}

TEST_F(FittingPasses, CoversByColourAndSideAccessoriesByOptions)
{
    insert("FrnAbd", {{"CatalogID", "P1"}, {"Color", "WH"}, {"AccessoryID", "COV-WH"}, {"Number", 2}, {"ItemSideNo", 4}});
    insert("FrnAbd", {{"CatalogID", "P1"}, {"Color", "WH"}, {"AccessoryID", "COV"}, {"Number", 3}});
    insert("FrnAbd", {{"CatalogID", "P1"}, {"Color", ""}, {"AccessoryID", "P2"}, {"Number", 1}});
    insert("FrnProp", {{"PropKey", 8}, {"ID", 1021}});
    insert("FrnDop", {{"CatalogID", "P1"}, {"AccessoryID", "SCREW"}, {"Number", 2}, {"PropKey", 8}});
    insert("FrnDop", {{"CatalogID", "P1"}, {"AccessoryID", "VIRT"}, {"Number", 2}});
    testComplect({{{"Item", "P1"}, {"Number", 2}, {"ItemSideNo", 1}}});

    SashFittingChoice c = choice("T");
    c.Properties = QStringList{"0=1022"}; // the accessory is only for 1021
    auto position = singleSash();
    setFurniture(*position, c);
    // White covers on side 1 only where the row allows side 1; the colourless row is not used.
    EXPECT_EQ(lines(*position->Sash1), (std::vector<QString>{"COV x 6", "P1 x 2"}));

    coverColor = "BR";
    c.Properties = QStringList{"0=1021"};
    auto brown = singleSash();
    setFurniture(*brown, c);
    EXPECT_EQ(lines(*brown->Sash1), (std::vector<QString>{"P1 x 2", "P2 x 2", "SCREW x 4"}));
}

// A pass row may add to the very line it belongs to (its article is the line's own); the rows
// after it then multiply by the line's grown quantity.
struct PassRowsCase
{
    const char *name;
    const char *table;
    QVariantMap first;  // adds the line's own article again
    QVariantMap second; // adds P2, Number 1 per piece of the line
};

class PassQuantityTest : public EngineFixture, public ::testing::WithParamInterface<PassRowsCase>
{
};

TEST_P(PassQuantityTest, LaterRowsSeeTheLinesCurrentQuantity)
{
    const PassRowsCase &c = GetParam();
    for (const QVariantMap &row : {c.first, c.second}) {
        QVariantMap values = row;
        values.insert("CatalogID", "P1");
        insert(QString::fromLatin1(c.table), values);
    }
    testComplect({{{"Item", "P1"}, {"Number", 1}}});
    auto position = singleSash();
    setFurniture(*position, choice("T"));
    EXPECT_EQ(lines(*position->Sash1), (std::vector<QString>{"P1 x 2", "P2 x 2"}));
}

const PassRowsCase kPassRowsCases[] = {
    {"Strikers", "FrnSchl", {{"Item", "P1"}, {"Number", 1}, {"Key", 1}}, {{"Item", "P2"}, {"Number", 1}, {"Key", 2}}},
    {"Covers", "FrnAbd", {{"Color", "WH"}, {"AccessoryID", "P1"}, {"Number", 1}},
     {{"Color", "WH"}, {"AccessoryID", "P2"}, {"Number", 1}}},
    {"Accessories", "FrnDop", {{"AccessoryID", "P1"}, {"Number", 1}, {"Key", 1}},
     {{"AccessoryID", "P2"}, {"Number", 1}, {"Key", 2}}},
};

INSTANTIATE_TEST_SUITE_P(Passes, PassQuantityTest, ::testing::ValuesIn(kPassRowsCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FittingPasses, TracesOfSeparateLinesNameTheirOrigin)
{
    context().SeparateLines = true;
    auto position = singleSash(900, 2100);
    setFurniture(*position, choice("K-DK"));
    QStringList traces;
    for (const TzxfFurnItem &item : position->Sash1->Composition->Items)
        traces << item.Trace;
    EXPECT_TRUE(traces.contains(u("Комплект:K-DK -> Элемент:GETR -> Артикул:G-L -> Элемент:SCHL -> Артикул:SP-S1")));
    EXPECT_TRUE(traces.contains(u("Комплект:K-DK -> Элемент:BAND -> Артикул:BAND-WH -> Артикул:COV-WH")));
    EXPECT_TRUE(traces.contains(u("Комплект:K-DK -> Элемент:ECKE -> Артикул:ECK -> Артикул:SCREW")));
}

TEST_F(FittingPasses, ColourRulesOfSetRows)
{
    insert("FrnItem", {{"ID", "COL"}, {"Name", u("Цветной")}, {"HasColor", 1}});
    for (const char *colour : {"IN", "OUT", "WH"}) {
        insert("Catalog", {{"ID", QStringLiteral("C-%1").arg(colour)}, {"Name", colour}, {"Currency", 1}});
        insert("FrnArt", {{"ID", "COL"}, {"CatalogID", QStringLiteral("C-%1").arg(colour)}, {"Color", colour}});
    }
    testComplect({{{"Item", "COL"}, {"ColorCondition", 0}, {"Key", 1}},
                  {{"Item", "COL"}, {"ColorCondition", 1}, {"Key", 2}, {"Number", 10}},
                  {{"Item", "COL"}, {"ColorCondition", 2}, {"Key", 3}, {"Number", 100}},
                  {{"Item", "COL"}, {"ColorCondition", 3}, {"Key", 4}, {"Number", 1000}}});
    auto inward = singleSash();
    setFurniture(*inward, choice("T"));
    EXPECT_EQ(lines(*inward->Sash1), (std::vector<QString>{"C-IN x 1100", "C-OUT x 10", "C-WH x 1"}));
    openTypeCode = 402; // opening outwards: rule 3 takes the outer colour
    auto outward = singleSash();
    setFurniture(*outward, choice("T"));
    EXPECT_EQ(lines(*outward->Sash1), (std::vector<QString>{"C-IN x 100", "C-OUT x 1010", "C-WH x 1"}));
}

TEST_F(FittingPasses, LinesSortByTheirCodePageBytes)
{
    // In code page 1251 "ё" (B8) comes before "А" (C0); in Unicode it comes after "я".
    for (const char *id : {"ябл", "ёж", "Арт", "Zeta"}) {
        insert("Catalog", {{"ID", u(id)}, {"Name", u(id)}, {"Currency", 1}});
        insert("FrnItem", {{"ID", u(id)}, {"Name", u(id)}});
        insert("FrnArt", {{"ID", u(id)}, {"CatalogID", u(id)}});
    }
    testComplect({{{"Item", u("ябл")}}, {{"Item", u("ёж")}}, {{"Item", u("Арт")}}, {{"Item", "Zeta"}}});
    auto position = singleSash();
    setFurniture(*position, choice("T"));
    EXPECT_EQ(lines(*position->Sash1), (std::vector<QString>{"Zeta x 1", u("ёж x 1"), u("Арт x 1"), u("ябл x 1")}));
}

TEST_F(FittingPasses, ArcAndAngleConditionsOfSetRows)
{
    // Radius of side 2 in mm, arc kinds by bit: 2 semicircle, 4 segment, 8 elliptic, 1 any.
    testComplect({{{"Item", "P1"}, {"FFR1No", 2}, {"FFR1Type", 2}, {"Key", 1}},
                  {{"Item", "P1"}, {"FFR1No", 2}, {"FFR1Type", 4}, {"Key", 2}, {"Number", 10}},
                  {{"Item", "P1"}, {"FFR1No", 2}, {"FFR1Type", 8 | 2}, {"Key", 3}, {"Number", 100}},
                  {{"Item", "P1"}, {"FFR1No", 2}, {"FFR1Min", 500}, {"Key", 4}, {"Number", 1000}},
                  {{"Item", "P1"}, {"FFR1No", 2}, {"FFR1Max", 460}, {"FFR1Type", 1}, {"Key", 5}, {"Number", 10000}},
                  {{"Item", "P2"}, {"FFANo", 3}, {"FFAMin", 170}, {"FFAMax", 190}, {"Key", 6}},
                  {{"Item", "P2"}, {"FFANo", 1}, {"FFAMin", 91}, {"Key", 7}, {"Number", 10}}});
    ShapeRecord arch{900, 1400, 7, 450, 0, 450, 450};
    auto semicircle = singleSash();
    semicircle->SetShape(arch, dornCode);
    setFurniture(*semicircle, choice("T"));
    // Semicircle R 450: rows 1, 3 and 5 (radius 450 <= 460); angle at point 3 is 180.
    EXPECT_EQ(lines(*semicircle->Sash1), (std::vector<QString>{"P1 x 10101", "P2 x 1"}));

    arch.Radius1 = arch.Radius2 = 600;
    auto segment = singleSash();
    segment->SetShape(arch, dornCode);
    setFurniture(*segment, choice("T"));
    // Segment R 600: rows 2 and 4; the arc meets the straight side at less than 170 degrees.
    EXPECT_EQ(lines(*segment->Sash1), (std::vector<QString>{"P1 x 1010"}));
    EXPECT_LT(segment->Sash1->VertexAngle(2), 170);
}
