/*
 * Tests the fitting engine through EngineFixture, mostly on a test complect "T" built with
 * testComplect. Each test inserts its own rows first, because the snapshot is read on the first
 * context() or setFurniture call. It then builds sashes, computes fittings and compares
 * composition lines, side roles, prices or error messages. The expected values pin down scale
 * counting, centimetre conditions, merging of equal lines, virtual articles, colour fallbacks and
 * direction filtering. They also cover the choice among variants, handle height, passive sashes
 * that follow the main one, and the cost totals of a position.
 */
#include "EngineFixture.h"

#include "core/Error.h"
#include "engine/FittingEngine.h"

using namespace zxf;

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Stands in for the fitting dialog: it records the caption, the text and each offered variant as
// CatalogID/name, and always answers with the index given at construction.
class RecordingChooser : public ArticleChooser
{
public:
    explicit RecordingChooser(int pick) : m_pick(pick) {}
    int Choose(const QString &caption, const QString &text, std::span<const ArticleVariant> variants) override
    {
        this->caption = caption;
        this->text = text;
        // offered accumulates across calls and is never cleared; the direction test expects
        // exactly the two entries of its one call.
        for (const ArticleVariant &v : variants)
            offered.push_back(v.Row->CatalogID + QLatin1Char('/') + v.CatalogName());
        return m_pick;
    }
    QString caption, text;
    std::vector<QString> offered;

private:
    int m_pick;
};

} // namespace

using FittingBehaviour = EngineFixture;

TEST_F(FittingBehaviour, ScaleByHeightCountsStepsFromTheStart)
{
    // ScaleStart 40, ScaleStep 30, Number 1, ScaleNum 1 on the height in centimetres.
    testComplect({{{"ScaleCondition", 2}, {"ScaleStart", 40}, {"ScaleStep", 30}, {"Number", 1}, {"ScaleNum", 1}}});
    // Traced: 39 cm is below the start, so only Number 1; 40 cm reaches the first step, giving 2;
    // 69 cm is still in that step. 70 cm begins the next step, giving 3, and 130 cm gives 1 + (90
    // div 30 + 1) = 5.
    const struct { int heightMm; int quantity; } cases[] = {{390, 1}, {400, 2}, {690, 2}, {700, 3}, {1300, 5}};
    for (const auto &c : cases) {
        // Each case gets a fresh position, so no result carries over into the next one.
        auto position = singleSash(900, c.heightMm);
        setFurniture(*position, choice("T"));
        EXPECT_EQ(lines(*position->Sash1), std::vector<QString>{QStringLiteral("P1 x %1").arg(c.quantity)})
            << c.heightMm;
    }
}

TEST_F(FittingBehaviour, ScaleSchemesAndSideScales)
{
    testComplect({{{"ScaleCondition", 2}, {"ScaleScheme", "60;120;x;180"}, {"Number", 1}, {"ScaleNum", 3}},
                  {{"Item", "P2"}, {"ScaleCondition", 3}, {"Side1No", 2}, {"ScaleStart", 300}, {"ScaleStep", 250},
                   {"Number", 1}, {"ScaleNum", 2}}});
    // 1500 mm is 150 cm, between the scheme's 120 and 180. P2's scale is measured along side 2
    // (Side1No 2), the top side, and not on the height.
    auto position = singleSash(900, 1500);
    setFurniture(*position, choice("T"));
    // Height 150 cm passes 60 and 120: 2 x 3 + 1. Side 2 is 900 mm: (600 div 250 + 1 + 1) x 2.
    EXPECT_EQ(lines(*position->Sash1), (std::vector<QString>{"P1 x 7", "P2 x 8"}));
}

TEST_F(FittingBehaviour, SetConditionsTestTheRebateInCentimetres)
{
    testComplect({
        {{"Item", "P1"}, {"FFBMin", 90}, {"FFBMax", 90}},      // 900 mm is 90 cm
        {{"Item", "P2"}, {"FFBMax", 89}},                      // too narrow
        {{"Item", "ECKE"}, {"FFHMin", 211}},                   // too low
        {{"Item", "MV"}, {"FFHMin", 210}, {"FFHMax", 0}},      // no maximum
        {{"Item", "TS"}, {"FFL1Min", 2100}, {"FFL1No", 1}},     // side 1 is 2100 mm
        {{"Item", "BAND"}, {"FFL2Max", 899}, {"FFL2No", 2}},    // side 2 is 900 mm
    });
    auto position = singleSash(900, 2100);
    setFurniture(*position, choice("T"));
    // Kept: P1 (90 cm within 90..90), MV (FFHMax 0 sets no upper bound) and TS (2100 meets the
    // 2100 minimum). P2, ECKE and BAND fail their limits, so no SCREW follows either.
    EXPECT_EQ(lines(*position->Sash1), (std::vector<QString>{"MV x 1", "P1 x 1", "TS x 1"}));
}

TEST_F(FittingBehaviour, StulpConditionsOfSetRowsOnASingleSash)
{
    testComplect({{{"Item", "P1"}, {"StulpType", 64}}, {{"Item", "P2"}, {"StulpType", 2}},
                  {{"Item", "ECKE"}, {"StulpType", 1}}, {{"Item", "MV"}, {"StulpType", 0}}});
    auto position = singleSash();
    setFurniture(*position, choice("T"));
    // On a single sash only the StulpType 2 row drops out; rows with 0, 1 and 64 stay, and ECK
    // brings its 4 SCREW.
    EXPECT_EQ(lines(*position->Sash1), (std::vector<QString>{"ECK x 1", "MV x 1", "P1 x 1", "SCREW x 4"}));
}

TEST_F(FittingBehaviour, EqualLinesMergeUnlessKeptApart)
{
    testComplect({{{"Item", "P1"}, {"Number", 2}, {"ItemSideNo", 1}},
                  {{"Item", "KIT"}, {"ItemSideNo", 1}},            // its parts: 2 x P1 and P2
                  {{"Item", "P1"}, {"Number", 1}, {"ItemSideNo", 2}},
                  {{"Item", "P1"}, {"Number", 1}, {"ItemSideNo", 1}, {"Note", u("другая")}}});
    auto merged = singleSash();
    setFurniture(*merged, choice("T"));
    // P1 x 4 is the 2 of the first row plus the kit's 2 P1 on the same side. The side-2 row and
    // the row with a note each stay a line of their own.
    EXPECT_EQ(lines(*merged->Sash1), (std::vector<QString>{"P1 x 4", "P1 x 1", "P1 x 1", "P2 x 1"}));

    // The fixture's context is changed in place, so the setting holds for every later call in this
    // test.
    context().SeparateLines = true;
    auto apart = singleSash();
    setFurniture(*apart, choice("T"));
    const auto &items = apart->Sash1->Composition->Items;
    // Kept apart, the kit's 2 P1 no longer merge with the first row, which gives five lines; Trace
    // records the path from complect through elements to article.
    ASSERT_EQ(items.size(), 5u);
    QStringList traces;
    for (const TzxfFurnItem &item : items)
        traces << item.Trace;
    EXPECT_TRUE(traces.contains(u("Комплект:T -> Элемент:P1 -> Артикул:P1")));
    EXPECT_TRUE(traces.contains(u("Комплект:T -> Элемент:KIT -> Элемент:P1 -> Артикул:P1")));
}

TEST_F(FittingBehaviour, VirtualArticlesNeverBecomeLinesButTheirPartsDo)
{
    insert("FrnItem", {{"ID", "VA"}, {"Name", u("С виртуальным артикулом")}});
    insert("FrnArt", {{"ID", "VA"}, {"CatalogID", "VIRT"}});
    insert("FrnItoI", {{"ID", "VA"}, {"Item", "P1"}, {"Number", 3}});
    testComplect({{{"Item", "VA"}, {"Number", 2}}, {{"Item", "VEL"}}});
    auto position = singleSash();
    setFurniture(*position, choice("T"));
    // VA: virtual article, parts 2 x 3 P1; VEL: virtual element, parts 5 x P2.
    EXPECT_EQ(lines(*position->Sash1), (std::vector<QString>{"P1 x 6", "P2 x 5"}));
}

TEST_F(FittingBehaviour, ColouredElementsFallBackToColourlessVariantsAndCovers)
{
    testComplect({{{"Item", "BAND"}, {"ColorCondition", 2}}}); // inner profile colour
    // Inner colour WH picks the white hinge; cover colour BR has no cover row: the colourless one.
    coverColor = "BR";
    // InnerColor WH replaces the fixture's IN; ColorCondition 2 makes BAND match its FrnArt Color
    // against it.
    context().InnerColor = "WH";
    auto position = singleSash();
    setFurniture(*position, choice("T"));
    EXPECT_EQ(lines(*position->Sash1), (std::vector<QString>{"BAND-WH x 1", "COV x 1"}));

    // Outer colour OUT has no variant: the colourless hinge, which has no covers.
    auto outer = singleSash();
    // An inner colour with no Color row selects the colourless BAND; the FrnAbd covers hang only
    // on BAND-WH, so no cover line follows.
    context().InnerColor = "OUT";
    setFurniture(*outer, choice("T"));
    EXPECT_EQ(lines(*outer->Sash1), (std::vector<QString>{"BAND x 1"}));
}

TEST_F(FittingBehaviour, DirectionAndTheChoiceAmongVariants)
{
    insert("Catalog", {{"ID", "D1"}, {"Name", u("Левый")}, {"Currency", 1}});
    insert("Catalog", {{"ID", "D2"}, {"Name", u("Правый")}, {"Currency", 1}});
    insert("Catalog", {{"ID", "D3"}, {"Name", u("Любой")}, {"Currency", 1}});
    insert("FrnItem", {{"ID", "DIR"}, {"Name", u("Направленный")}, {"CheckDirect", 1}});
    insert("FrnArt", {{"ID", "DIR"}, {"CatalogID", "D2"}, {"Direct", 2}});
    insert("FrnArt", {{"ID", "DIR"}, {"CatalogID", "D3"}, {"Direct", 3}});
    insert("FrnArt", {{"ID", "DIR"}, {"CatalogID", "D1"}, {"Direct", 1}});
    // The complect's Direct is 1, and DIR, with CheckDirect, filters its variants against it.
    testComplect({{{"Item", "DIR"}}}, {{"Direct", 1}});

    auto first = singleSash();
    setFurniture(*first, choice("T"));
    // As the second half shows, only D1 (Direct 1) and D3 (Direct 3) are offered and D2 (Direct 2)
    // is left out; the fixture's chooser takes the first offered one.
    EXPECT_EQ(lines(*first->Sash1), std::vector<QString>{"D1 x 1"}) << "the first variant in record order";

    // Index 1 picks the second offered variant, D3.
    RecordingChooser chooser(1);
    // The context keeps a pointer to this local chooser, which stays valid because the chooser
    // lives until the test ends.
    context().Chooser = &chooser;
    auto chosen = singleSash();
    setFurniture(*chosen, choice("T"));
    EXPECT_EQ(lines(*chosen->Sash1), std::vector<QString>{"D3 x 1"});
    EXPECT_EQ(chooser.offered, (std::vector<QString>{u("D1/Левый"), u("D3/Любой")}));
    EXPECT_EQ(chooser.caption, u("Список артикулов"));
    EXPECT_EQ(chooser.text, u("В документации присутствует несколько альтернативных вариантов. Выберите нужный элемент."));
}

TEST_F(FittingBehaviour, ElementsWithoutVariantsOrOptionalOnesAreSilent)
{
    insert("FrnItem", {{"ID", "NOART"}, {"Name", u("Без артикулов")}});
    testComplect({{{"Item", "NOART"}, {"Required", 1}},
                  {{"Item", "GETR"}, {"Condition", 1}, {"Required", 0}}, // no variant by width
                  {{"Item", "P1"}}});
    auto position = singleSash();
    setFurniture(*position, choice("T"));
    // Neither the required element without articles nor GETR without a variant raises an error or
    // adds a line; P1 alone remains.
    EXPECT_EQ(lines(*position->Sash1), std::vector<QString>{"P1 x 1"});
}

TEST_F(FittingBehaviour, HandleHeightFromAWidthElementOnTheHandleSide)
{
    insert("FrnItem", {{"ID", "HW"}, {"Name", u("Привод по ширине")}});
    insert("FrnArt", {{"ID", "HW"}, {"CatalogID", "P1"}, {"FFBMin", 0}, {"FFBMax", 300}});
    // The test complect gets Image 1, and the side row below makes side 3 the handle side.
    testComplect({{{"Item", "HW"}, {"Condition", 1}, {"DefineHandleHeight", 1}}}, {{"Image", 1}});
    insert("FrnSide", {{"ID", "T"}, {"Side", 3}, {"Handled", 1}, {"HandleDirect", 1}});
    auto position = singleSash(900, 2100);
    setFurniture(*position, choice("T"));
    // Sides[2] is side 3, the right side in the numbering of fill().
    const TzxfLine &right = *position->Sash1->Sides[2];
    ASSERT_TRUE(right.Handled);
    EXPECT_EQ(right.HandlePos, 450) << "half of 900 mm, not of 90 cm";
    EXPECT_EQ(right.HandlePoint, (IntPoint{8990, 16500})) << "measured from the end of the side";

    // A handle height fixed by the user stays.
    auto fixed = singleSash(900, 2100);
    SashFittingChoice c = choice("T");
    // UseUserHandleHeight makes UserHandleHeight replace the height the element would set.
    c.UseUserHandleHeight = true;
    c.UserHandleHeight = 1200;
    setFurniture(*fixed, c);
    EXPECT_EQ(fixed->Sash1->Sides[2]->HandlePos, 1200);
}

TEST_F(FittingBehaviour, PassiveSashElementsReferToTheMainSashArticles)
{
    insert("FrnComp", {{"ID", "PAS"}, {"Name", u("Пассивная")}, {"TFlugelAvailable", 1}});
    // UseIfArt ties a row to the main sash's article. The 2100 mm main sash gets G-L, so P1 is
    // added and P2 is not.
    insert("FrnSet", {{"ID", "PAS"}, {"Item", "P1"}, {"Number", 1}, {"UseIfArt", "G-L"}});
    insert("FrnSet", {{"ID", "PAS"}, {"Item", "P2"}, {"Number", 1}, {"UseIfArt", "G-S"}});
    insert("FrnSet", {{"ID", "PAS"}, {"Item", "ECKE"}, {"Number", 1}, {"FFL21Min", 2000}, {"FFL21No", 1}});
    // Left sash main: it is computed first and holds the large drive.
    auto position = twoSashes(700, 700, 2100, false);
    // With the left sash main, the first choice goes to Sash1 (main, K-DK) and the second to Sash2
    // (passive).
    setFurniture(*position, choice("K-DK"), choice("PAS"));
    EXPECT_EQ(lines(*position->Sash2), (std::vector<QString>{"ECK x 1", "P1 x 1", "SCREW x 4"}));

    // Right sash main: the left (passive) sash is computed after it.
    auto mirrored = twoSashes(700, 700, 2100, true);
    // With the right sash main, the choices swap places: PAS now goes to Sash1, and the expected
    // lines are the same.
    setFurniture(*mirrored, choice("PAS"), choice("K-DK"));
    EXPECT_EQ(lines(*mirrored->Sash1), (std::vector<QString>{"ECK x 1", "P1 x 1", "SCREW x 4"}));
}

TEST_F(FittingBehaviour, ClearingTheMainSashClearsThePassiveOne)
{
    auto position = twoSashes(700, 700, 2100, false);
    setFurniture(*position, choice("K-DK"), choice("K-DK"));
    ASSERT_TRUE(position->Sash2->Composition);

    position->Sash2->ClearFurniture();
    EXPECT_FALSE(position->Sash2->Composition);
    EXPECT_TRUE(position->Sash1->Composition) << "clearing the passive sash leaves the main one";

    setFurniture(*position, choice("K-DK"), choice("K-DK"));
    // Clearing the main sash also drops the passive composition and resets side roles such as
    // IsAxis.
    position->Sash1->ClearFurniture();
    EXPECT_FALSE(position->Sash1->Composition);
    EXPECT_FALSE(position->Sash2->Composition);
    EXPECT_FALSE(position->Sash1->Sides[0]->IsAxis);
}

TEST_F(FittingBehaviour, ChangingTheMainSystemDropsThePassiveComposition)
{
    auto position = twoSashes(700, 700, 2100, false);
    setFurniture(*position, choice("K-DK"), choice("K-DK"));
    SashFittingChoice other = choice("K-DK");
    other.DornCode = 201;
    // Recomputing the main sash with system 200 instead of the fixture's 100 makes it differ from
    // the passive sash, which then loses its composition.
    position->Sash1->SetFurniture(context(), "200", "S1", "WH", other);
    EXPECT_FALSE(position->Sash2->Composition);
}

TEST_F(FittingBehaviour, AFailingRecomputationKeepsAnEarlierCompositionWithoutLines)
{
    auto position = singleSash();
    setFurniture(*position, choice("K-DK"));
    ASSERT_GT(position->Sash1->Composition->Count(), 0);
    profSys = "S2"; // no striker for it
    EXPECT_FALSE(furnitureError(*position, choice("K-DK")).isEmpty());
    ASSERT_TRUE(position->Sash1->Composition);
    EXPECT_EQ(position->Sash1->Composition->Count(), 0);
    EXPECT_EQ(position->Sash1->Composition->ProfSys, "S2") << "the assigned fields stay";
}

TEST_F(FittingBehaviour, EmptyChoicesRemoveTheComposition)
{
    auto position = twoSashes(700, 700, 2100, true);
    setFurniture(*position, choice("K-DK"), choice("K-DK"));
    // A default SashFittingChoice, with no complect, removes Sash1's composition; the position's
    // Cost then equals Sash2's materials alone.
    setFurniture(*position, SashFittingChoice{}, choice("K-DK"));
    EXPECT_FALSE(position->Sash1->Composition);
    EXPECT_TRUE(position->Sash2->Composition);
    EXPECT_EQ(position->Cost, position->Sash2->MaterialCost());

    // A single sash frees what the second sash held.
    position->SashLayout = 2;
    setFurniture(*position, choice("K-DK"));
    EXPECT_FALSE(position->Sash2->Composition);
}

TEST_F(FittingBehaviour, SideRolesWithoutAMainComplect)
{
    auto position = singleSash();
    setFurniture(*position, choice("K-DK"));
    SashFittingChoice handleOnly;
    handleOnly.Handle = "K-H";
    // With no main complect, the roles K-DK set earlier must not survive; only K-H's image 7
    // reaches Images[1].
    position->Sash1->SetComplects(context(), furnSys, profSys, handleOnly);
    ASSERT_TRUE(position->Sash1->Composition);
    for (const auto &side : position->Sash1->Sides) {
        EXPECT_FALSE(side->IsAxis || side->Handled || side->Banded || side->Drived);
        EXPECT_EQ(side->ApexSide, -1);
        EXPECT_EQ(side->HandlePos, 0);
    }
    EXPECT_EQ(position->Sash1->Composition->Images[1], 7);
}

TEST_F(FittingBehaviour, ComplectFitsOnlySashesItsSideRowsDescribe)
{
    insert("FrnComp", {{"ID", "SMALL"}, {"Name", "S"}});
    for (int side = 1; side <= 4; ++side)
        insert("FrnSide", {{"ID", "SMALL"}, {"Side", side}, {"MaxSize", 1000}, {"MaxAngle", 360}, {"MaxRadius", 100}});
    insert("FrnComp", {{"ID", "ARC"}, {"Name", "A"}});
    for (int side = 1; side <= 4; ++side)
        insert("FrnSide", {{"ID", "ARC"}, {"Side", side}, {"MaxSize", 3000}, {"MinAngle", 0}, {"MaxAngle", 360},
                           {"MaxRadius", 1000}, {"FullRadius", side == 2 ? 1 : 0}});
    // Constructing the engine reads the catalog through context(), so the SMALL and ARC rows must
    // be inserted before this line.
    const TzxfFittingEngine engine(context());
    auto rectangle = singleSash(900, 2100);
    auto small = singleSash(900, 900);
    auto triangle = singleSash(900, 900, 6);
    auto arched = singleSash(900, 2100, 7);
    // SMALL allows sides up to 1000, so the 900 x 900 sash fits and the 900 x 2100 one does not.
    // NONE has no side rows and fits nothing, and ARC accepts the rectangle.
    const struct { const TzxfConstruction *position; const char *complect; bool fits; } cases[] = {
        {rectangle.get(), "K-DK", true},   {triangle.get(), "K-DK", false}, // three sides, four rows
        {rectangle.get(), "SMALL", false}, {small.get(), "SMALL", true},
        {rectangle.get(), "NONE", false},  {rectangle.get(), "ARC", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(engine.ComplectFitsSash(*c.position->Sash1, c.complect), c.fits) << c.complect;

    ShapeRecord arch;
    arch.Figure = 7;
    arch.Width = 900;
    arch.Height = 2100;
    arch.SizeX = 450;
    arch.Radius1 = arch.Radius2 = 450;
    // Radius 450 on a width of 900 makes the top a half circle; the position is reshaped with the
    // valid dorn code 201.
    arched->SetShape(arch, 201);
    EXPECT_TRUE(engine.ComplectFitsSash(*arched->Sash1, "ARC"));
    EXPECT_FALSE(engine.ComplectFitsSash(*arched->Sash1, "K-DK")) << "a semicircle needs FullRadius";
}

TEST_F(FittingBehaviour, PricesCostsAndMaterialsOfAPosition)
{
    // HGR costs 2 EUR (rate 100) in price group 1 (-10 %): 180 roubles a piece.
    insert("FrnItem", {{"ID", "HG"}, {"Name", u("Ручка")}});
    insert("FrnArt", {{"ID", "HG"}, {"CatalogID", "HGR"}});
    testComplect({{{"Item", "HG"}, {"Number", 3}}, {{"Item", "TS"}, {"UseLen", 1}, {"LenFormula", "FB / 3"}}});
    auto position = twoSashes(700, 800, 1400, false);
    // Count 2 makes two units of the position; Cost stays per unit, while UnitsCost and
    // AddMaterials multiply by it.
    position->Count = 2;
    setFurniture(*position, choice("T"), choice("T"));
    // front is the HG line and back the TS rod line of Sash1, the 700 mm sash.
    const TzxfMatListItem &handle = position->Sash1->Materials.front();
    EXPECT_EQ(handle.Code, "HGR");
    EXPECT_EQ(handle.Price.toString(), "180.0000");
    EXPECT_EQ(handle.Sum, handle.Price);
    // 3 pieces at 180 each.
    EXPECT_EQ(handle.Cost.toString(), "540.0000");
    // 700 / 3 mm of rod at 200 a metre: 0.23333 m, 46.6667 (to the ten-thousandth).
    EXPECT_EQ(position->Sash1->Materials.back().Cost.toString(), "46.6667");
    EXPECT_EQ(position->Sash1->MaterialCost().toString(), "586.6667");
    EXPECT_EQ(position->Cost.toString(), "1180.0000"); // 586.6667 + 540 + 53.3333 (800 / 3 mm of rod)
    // 1180 x 2 units.
    EXPECT_EQ(position->UnitsCost().toString(), "2360.0000");

    std::vector<TzxfMatListItem> list;
    // AddMaterials gathers both sashes of the position into one HGR line and one rod line, with
    // quantities multiplied by Count.
    position->AddMaterials(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0].Quantity, 12); // 3 per sash, two sashes, two units
    // The rod quantity is in metres: 2 units x (0.7 / 3 + 0.8 / 3) = 1.0.
    EXPECT_NEAR(list[1].Quantity, 2 * (0.7 / 3 + 0.8 / 3), 1e-5);
}
