/*
 * Checks the fitting-rule helpers and the article filter against worked cases. Covered are
 * scale-step counting over semicolon-separated schemes, the stulp-type condition bits, number
 * formatting for messages and filter texts, property gating against FrnProp rows, and the text and
 * row matching of ArticleFilter. PropertyGateTest inserts catalog rows through EngineFixture
 * before it queries. The other tests call the functions directly. The helpers element and request
 * build an element with chosen condition flags and a request with fixed sizes, and the filter
 * tests pair them by request kind.
 */
#include "EngineFixture.h"

#include "catalog/CatalogRows.h"
#include "core/Error.h"
#include "engine/ArticleFilter.h"
#include "engine/ArticleRequest.h"
#include "engine/EngineFormat.h"
#include "engine/FittingRules.h"

using namespace zxf;

TEST(FittingRules, CountScaleStepsCountsWholeEntriesUpToTheValue)
{
    // In "60;120;x;180" at 150, the entries 60 and 120 are reached, "x" is skipped as no number,
    // and 180 lies above, giving 2. Empty entries and spaces around entries are skipped or
    // tolerated. "1.5" is not counted as a step, so "1.5;2" at 5 gives 1.
    const struct { const char *scheme; double value; int steps; } cases[] = {
        {"60;120;x;180", 150, 2},
        {"60;120;x;180", 180, 3},
        {"60;120;x;180", 59, 0},
        {"", 100, 0},
        {"10;;20;", 15, 1},
        {" 10 ; 20", 20, 2},
        {"1.5;2", 5, 1},
        {"100", 99.9, 0},
    };
    for (const auto &c : cases) {
        // Labels a failing row with its scheme, since every row runs in the same loop.
        SCOPED_TRACE(c.scheme);
        EXPECT_EQ(CountScaleSteps(QString::fromUtf8(c.scheme), c.value), c.steps);
    }
}

TEST(FittingRules, StulpConditionOfASingleSash)
{
    // A single sash computes with stulp type 6.
    const struct { int condition; bool allowed; } cases[] = {
        {0, true}, {1, true}, {64, true}, {2, false}, {64 | 2, true}, {3, true}, {128, false},
    };
    // For type 6 these expectations pass condition 0, any condition with bit 1 or bit 64 set, and
    // reject 2 or 128 alone.
    for (const auto &c : cases)
        EXPECT_EQ(StulpTypeAllows(c.condition, 6), c.allowed) << c.condition;
    EXPECT_FALSE(StulpTypeAllows(4, 40)) << "a stulp type beyond the bits fits no bit";
}

TEST(FittingRules, NumbersOfFiltersAndMessages)
{
    // Message numbers use a comma and drop the minus of a value that rounds to zero. Filter
    // numbers use a point and round halves away from zero: 1234.5 gives 1235 and -2.5 gives -3.
    EXPECT_EQ(FormatMessageNumber(170, 1), "170,0");
    EXPECT_EQ(FormatMessageNumber(-0.04, 1), "0,0");
    EXPECT_EQ(FormatFilterNumber(1234.5, 0), "1235");
    EXPECT_EQ(FormatFilterNumber(-2.5, 0), "-3");
    EXPECT_EQ(FormatFilterNumber(89.999, 2), "90.00");
    EXPECT_EQ(FormatFilterNumber(15, 2), "15.00");
}

using PropertyGateTest = EngineFixture;

TEST_F(PropertyGateTest, ElementsAreValidForTheValuesTheyList)
{
    // Key 5 lists values 1231 and 1232 of property 1230 and nothing of property 1240.
    insert("FrnProp", {{"PropKey", 5}, {"ID", 1231}});
    // Key 6 lists only a value of property 1240, so its case with 1231 passes because property
    // 1230 is not listed for that key.
    insert("FrnProp", {{"PropKey", 5}, {"ID", 1232}});
    insert("FrnProp", {{"PropKey", 6}, {"ID", 1241}});
    // A chosen value is refused only when its property is listed for the key and the value itself
    // is not. Entries for another component, values that are not numbers, and components not
    // written exactly as the number are ignored.
    const struct { int key; QStringList properties; int component; bool allowed; } cases[] = {
        {0, {"0=1233"}, 0, true},             // a key without rows allows everything
        {5, {}, 0, true},                     // nothing chosen
        {5, {"0=1231"}, 0, true},             // a listed value
        {5, {"0=1233"}, 0, false},            // another value of the same property
        {5, {"1=1233"}, 0, true},             // a value chosen for another component
        {5, {"1=1233"}, 1, false},
        {5, {"0=1241"}, 0, true},             // a property the key does not list
        {5, {"0=1241", "0=1235"}, 0, false},  // one unlisted value is enough
        {6, {"0=1231", "0=1241"}, 0, true},
        {5, {"0=abc"}, 0, true},              // not a value at all
        {5, {"0 =1233"}, 0, true},            // the component must be written exactly
    };
    for (const auto &c : cases) {
        // The trace joins the chosen properties and the key so a failing row can be found.
        SCOPED_TRACE(c.properties.join(QLatin1Char(',')).toStdString() + " key " + std::to_string(c.key));
        EXPECT_EQ(PropertiesAllow(catalog(), c.key, c.properties, c.component), c.allowed);
    }
}

namespace {

// Builds element "EL" with each named flag set to 1. A name the chain does not recognise falls
// through and sets CheckDirect.
ElementRow element(std::initializer_list<const char *> flags)
{
    ElementRow e;
    e.ID = "EL";
    for (const char *flag : flags) {
        const QString f = QString::fromLatin1(flag);
        int *target = f == "HasDornMass" ? &e.HasDornMass : f == "HasProfSys" ? &e.HasProfSys
                    : f == "HasColor" ? &e.HasColor : f == "HasFalzLuft" ? &e.HasFalzLuft
                    : f == "HasFalzSize" ? &e.HasFalzSize : f == "HasFalzPos" ? &e.HasFalzPos
                    : f == "CheckWeight" ? &e.CheckWeight : f == "CheckThickness" ? &e.CheckThickness
                    : f == "CheckProfWidth" ? &e.CheckProfWidth : f == "CheckStulpType" ? &e.CheckStulpType
                    : &e.CheckDirect;
        *target = 1;
    }
    return e;
}

ArticleRequest request(int kind)
{
    ArticleRequest r;
    r.Element = "EL";
    r.ComplectName = "K";
    r.ProfSys = "S1";
    r.Kind = kind;
    r.Width = 90;
    r.Height = 210;
    r.L1 = 2099.5f;
    r.L2 = 900;
    r.R1 = 450;
    r.R2 = 0;
    r.Angle = 89.996f;
    r.Rebate.ProfThickness = 78;
    r.Rebate.FalzLuft = 12;
    r.Rebate.FalzSize = 20;
    r.Rebate.FalzPos = 9;
    r.Rebate.DornMass = 15;
    r.Weight = 0;
    r.Color = "WH";
    r.ProfWidth = 100;
    r.StulpType = 6;
    r.Direct = 1;
    return r;
}

} // namespace

TEST(ArticleFilterText, ClausesFollowTheConditionFlagsInTheirFixedOrder)
{
    // Kinds 1–10 add width, height, L1, L2, angle and R1/R2 clauses singly or in pairs, and kinds
    // 0 and 11 add none. Flag clauses follow in a fixed order before ID, and only Color comes
    // after ID. The double spaces are part of the generated text and are compared exactly.
    const struct { int kind; std::initializer_list<const char *> flags; const char *text; } cases[] = {
        {0, {}, "ID='EL' "},
        {1, {}, "FFBMin <= 90 and FFBMax >= 90 and ID='EL' "},
        {2, {}, "FFHMin <= 210 and FFHMax >= 210 and ID='EL' "},
        {3, {}, "FFBMin <= 90 and FFBMax >= 90 and FFHMin <= 210 and FFHMax >= 210 and ID='EL' "},
        {4, {}, "FFL1Min <= 2100 and FFL1Max >= 2100 and ID='EL' "},
        {5, {}, "FFL2Min <= 900 and FFL2Max >= 900 and ID='EL' "},
        {6, {}, "FFL1Min <= 2100 and FFL1Max >= 2100 and FFL2Min <= 900 and FFL2Max >= 900 and ID='EL' "},
        {7, {}, "FFAMin <= 90.00 and FFAMax >= 90.00 and ID='EL' "},
        {8, {}, "FFR1Min <= 450 and FFR1Max >= 450 and ID='EL' "},
        {9, {}, "FFR2Min <= 0 and FFR2Max >= 0 and ID='EL' "},
        {10, {}, "FFR1Min <= 450 and FFR1Max >= 450 and FFR2Min <= 0 and FFR2Max >= 0 and ID='EL' "},
        {11, {}, "ID='EL' "},
        {0, {"HasFalzLuft", "HasFalzSize", "HasFalzPos"}, "FalzLuft = 12 and FalzSize = 20 and FalzPos = 9 and ID='EL' "},
        {0, {"CheckWeight"}, "WeightMin <= 0.00 and  WeightMax >= 0.00 and ID='EL' "},
        {1, {"CheckWeight"}, "FFBMin <= 90 and FFBMax >= 90 and WeightMin <= 0.00 and  WeightMax >= 0.00 and ID='EL' "},
        {0, {"HasDornMass"}, "DornMassMin <= 15.00 and DornMassMax >= 15.00 and ID='EL' "},
        {0, {"CheckThickness"}, "ThicknessMin <= 78 and ThicknessMax >= 78 and ID='EL' "},
        {0, {"HasDornMass", "CheckThickness", "CheckProfWidth"},
         "DornMassMin <= 15.00 and DornMassMax >= 15.00  and ThicknessMin <= 78 and ThicknessMax >= 78  and "
         "ProfWidthMin <= 100 and ProfWidthMax >= 100 and ID='EL' "},
        {0, {"HasProfSys", "CheckStulpType", "CheckDirect"},
         "ProfSys = 'S1' and StulpType = 6 and (Direct = 3 or Direct = 1) and ID='EL' "},
        {2, {"HasColor"}, "FFHMin <= 210 and FFHMax >= 210 and ID='EL' and Color = 'WH' "},
    };
    for (const auto &c : cases) {
        // Each case gets a fresh filter. Text must match character for character, including the
        // trailing space.
        const ArticleFilter filter(element(c.flags), request(c.kind));
        EXPECT_EQ(filter.Text(), QString::fromUtf8(c.text)) << c.kind;
    }
    const ArticleFilter coloured(element({"HasColor"}), request(2));
    // The fallback text keeps every clause but asks for an empty colour instead of the request's
    // one.
    EXPECT_EQ(coloured.FallbackText(), "FFHMin <= 210 and FFHMax >= 210 and ID='EL' and Color = '' ");
}

TEST(ArticleFilterText, AStrikerSystemIsNeededWhenTheElementAsksForIt)
{
    // With an empty ProfSys, construction must throw an Error that names the complect. FAIL is
    // reached only if no exception comes.
    ArticleRequest r = request(0);
    r.ProfSys.clear();
    r.ComplectName = QString::fromUtf8("Комплект");
    try {
        ArticleFilter(element({"HasProfSys"}), r);
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Для комплекта фурнитуры [Комплект]\r\nне указана система ответных планок!"));
    }
    // The same empty ProfSys is accepted when the element does not ask for a striker system.
    EXPECT_NO_THROW(ArticleFilter(element({}), r));
}

TEST(ArticleFilterRows, RowsMeetTheTextsConditions)
{
    ElementArticleRow row;
    row.ID = "EL";
    row.FFL1Min = 2100;
    row.FFL1Max = 2200;
    row.FFAMin = 90;
    row.FFAMax = 90;
    row.Direct = 3;
    row.StulpType = 6;
    row.ProfSys = "S1";
    row.DornMassMin = 15;
    row.DornMassMax = 15;
    row.Color = "";
    // The filter compares with the values as its text shows them: 2099.5 reads 2100, 89.996 reads 90.00.
    EXPECT_TRUE(ArticleFilter(element({}), request(4)).Matches(row));
    EXPECT_TRUE(ArticleFilter(element({}), request(7)).Matches(row));
    // The row's Direct 3 satisfies "(Direct = 3 or Direct = 1)", so the direction check passes
    // here.
    EXPECT_TRUE(ArticleFilter(element({"HasDornMass", "CheckStulpType", "HasProfSys", "CheckDirect"}), request(0)).Matches(row));
    row.Direct = 2;
    // Direct 2 is neither 3 nor the request's 1, so only a filter with CheckDirect rejects it.
    EXPECT_FALSE(ArticleFilter(element({"CheckDirect"}), request(0)).Matches(row));
    EXPECT_TRUE(ArticleFilter(element({}), request(0)).Matches(row)) << "direction unchecked";
    const ArticleFilter coloured(element({"HasColor"}), request(0));
    // With HasColor, Matches needs Color "WH" and MatchesFallback needs an empty Color, so each
    // rejects what the other accepts.
    EXPECT_FALSE(coloured.Matches(row));
    EXPECT_TRUE(coloured.MatchesFallback(row));
    row.Color = "WH";
    EXPECT_TRUE(coloured.Matches(row));
    EXPECT_FALSE(coloured.MatchesFallback(row));
}
