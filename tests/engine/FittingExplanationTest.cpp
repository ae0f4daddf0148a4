/*
 * Tests the explanation the engine records when `FittingContext::Explain` points to a
 * `FittingExplanation`. Each row the engine walks (set rows, composite parts, strikers, covers,
 * accessories) leaves a record with its pass, source, element, whether it was kept, the first
 * failed condition with the sash value and the row bounds, and a reason text. `DemoExplanation`
 * runs the demo catalog's positions with recording on and looks up records with `recordsOf`.
 * `expectRefusals` checks refused rows field by field. `SetRowExplanation` uses the fixture's test
 * complect, built with one failing condition per row. One test shows that recording leaves the
 * lines and cost unchanged.
 */
#include "DemoCatalog.h"
#include "EngineFixture.h"

#include "catalog/CatalogLookups.h"
#include "core/Error.h"
#include "engine/FittingExplanation.h"

using namespace zxf;

namespace {

// Turns a UTF-8 literal into a QString, so that Cyrillic reasons compare exactly.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The records of one row: its pass, the article or parent it belongs to (empty for set rows)
// and its element.
std::vector<const ExplainRecord *> recordsOf(const FittingExplanation &explanation, ExplainPass pass,
                                             const QString &source, const QString &element)
{
    // A linear scan that keeps every match in record order. The pointers point into
    // `explanation.Records`, so they are valid only while that explanation lives and is not
    // changed.
    std::vector<const ExplainRecord *> found;
    for (const ExplainRecord &r : explanation.Records)
        if (r.Pass == pass && r.Source == source && r.Element == element)
            found.push_back(&r);
    return found;
}

// A refused row as a fitter would check it.
struct Refusal
{
    // Which sash the record belongs to, 1 or 2.
    int sash;
    ExplainPass pass;
    const char *source;
    const char *element;
    // The first condition the row failed; records are matched on this together with the sash.
    ExplainCondition condition;
    // The sash's own value for the condition, e.g. a height of 140 cm.
    double value;
    // The row's bounds; 0 stands for a bound the row does not set, as in the height case with only
    // a maximum.
    double min;
    double max;
    // The side or angle number the row's condition refers to.
    int number;
    // A code taken from the row itself, such as the stulp type or the arc-kind bits it asks for.
    int rowValue;
    // The value the row expected, as text (a property or a colour); empty when there is none.
    const char *expected;
};

void expectRefusals(const FittingExplanation &explanation, std::initializer_list<Refusal> refusals)
{
    // A failed ASSERT_NE returns from this helper, so the refusals listed after a missing record
    // are not checked.
    for (const Refusal &c : refusals) {
        SCOPED_TRACE(std::string(c.element) + " " + c.source);
        // The ids in the cases are ASCII, so Latin-1 conversion gives the same string as UTF-8.
        const auto records = recordsOf(explanation, c.pass, QString::fromLatin1(c.source), QString::fromLatin1(c.element));
        const auto refused = std::find_if(records.begin(), records.end(), [&](const ExplainRecord *r) {
            return r->Sash == c.sash && r->Failed == c.condition;
        });
        ASSERT_NE(refused, records.end());
        const ExplainRecord &r = **refused;
        EXPECT_FALSE(r.Kept);
        EXPECT_EQ(r.Value, c.value);
        EXPECT_EQ(r.Min, c.min);
        EXPECT_EQ(r.Max, c.max);
        EXPECT_EQ(r.Number, c.number);
        EXPECT_EQ(r.RowValue, c.rowValue);
        EXPECT_EQ(r.Expected, QString::fromLatin1(c.expected));
        // Every refused row's reason starts with the same "not taken" prefix, whatever condition
        // failed.
        EXPECT_TRUE(r.Reason.startsWith(u("Не взят: "))) << r.Reason.toStdString();
    }
}

// The demo positions computed with every row recorded.
class DemoExplanation : public ::testing::Test
{
public:
    // Works on a copy of the demo context, so the inner colour and the Explain pointer do not
    // reach other tests. Results go into the member `position`, which tests read after the call;
    // the explanation is returned by value once `applyTo` has finished.
    FittingExplanation explain(const DemoPosition &demo, const QString &innerColor = QStringLiteral("WH"))
    {
        FittingContext context = DemoCatalog::context();
        context.InnerColor = innerColor;
        FittingExplanation explanation;
        context.Explain = &explanation;
        demo.applyTo(position, context);
        return explanation;
    }

    // The Key of a complect's set row, as the catalog holds it.
    static int setRowKey(const char *complect, const char *element)
    {
        for (const SetElementRow &row : DemoCatalog::catalog().elementsOfSet(QString::fromLatin1(complect)))
            if (row.Item == QLatin1String(element))
                return row.Key;
        // Returns -1 when the complect has no set row for the element.
        return -1;
    }

    // Shared by every `explain` call within a test, so each call overwrites what the previous demo
    // left.
    TzxfConstruction position;
};

} // namespace

TEST_F(DemoExplanation, TiltAndTurnSashRowsKeptAndRefused)
{
    const FittingExplanation explanation = explain(DemoPosition::tiltAndTurn());

    // Set rows belong to no article or parent, so their source is empty.
    const auto drive = recordsOf(explanation, ExplainPass::SetRow, QString(), "AX-PRIVOD-DK");
    ASSERT_EQ(drive.size(), 1u);
    EXPECT_TRUE(drive[0]->Kept);
    EXPECT_EQ(drive[0]->Complect, "VA-DK-L");
    EXPECT_EQ(drive[0]->RowKey, setRowKey("VA-DK-L", "AX-PRIVOD-DK"));
    EXPECT_EQ(drive[0]->Outcome, ArticleOutcome::Chosen);
    EXPECT_EQ(drive[0]->Article, "AX-GT-1400-15");
    EXPECT_EQ(drive[0]->Reason, u("Взят: артикул AX-GT-1400-15 (подошло вариантов: 1), количество 1"));

    // A composite part's source is its parent element; the row key is the part's place within that
    // parent.
    const auto cover = recordsOf(explanation, ExplainPass::CompositePart, "AX-PGR", "AX-NKL-OPORA");
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_EQ(cover[0]->Article, "AX-NKO-WH") << "a part in the inner profile colour";
    EXPECT_EQ(cover[0]->RowKey, 3) << "the third part of the hinge group";

    // An accessory's source is the article that brought it in, and its complect is the accessory's
    // own.
    const auto screws = recordsOf(explanation, ExplainPass::Accessory, "AX-RU-WH", "AX-VINT-M5");
    ASSERT_EQ(screws.size(), 1u);
    EXPECT_EQ(screws[0]->Complect, "AX-RUCH");
    EXPECT_EQ(screws[0]->Reason, u("Взят: артикул AX-VINT-M5, количество 2"));

    // The AX-ZASCH entry, for example, needs a sash height of at least 171 cm while the sash has
    // 140, so the value is 140 and the bounds are 171 to 0 (no maximum).
    expectRefusals(explanation,
                   {{1, ExplainPass::SetRow, "", "AX-ZASCH", ExplainCondition::Height, 140, 171, 0, 0, 0, ""},
                    {1, ExplainPass::SetRow, "", "AX-RUCHKA-Z", ExplainCondition::Properties, 1051, 1050, 1059, 105, 0,
                     "1052"},
                    {1, ExplainPass::Striker, "AX-GT-1400-15", "AX-SP-RC", ExplainCondition::Properties, 1021, 1020,
                     1029, 103, 0, "1022"},
                    {1, ExplainPass::Striker, "AX-SZ-9", "AX-SP", ExplainCondition::LineSide, 2, 0, 0, 0, 4, ""},
                    {1, ExplainPass::Cover, "AX-PN-12-L", "AX-NKN-BR", ExplainCondition::CoverColor, 0, 0, 0, 0, 0,
                     "BR"}});
    const auto zasch = recordsOf(explanation, ExplainPass::SetRow, QString(), "AX-ZASCH");
    EXPECT_EQ(zasch.at(0)->Reason, u("Не взят: высота створки — 140 см, а строка требует не менее 171 см"));

    // Every article a kept row chose is on the list, unless the catalog marks it virtual.
    for (const ExplainRecord &r : explanation.Records) {
        EXPECT_FALSE(r.Reason.isEmpty());
        // Virtual articles are recorded as chosen but do not appear as composition lines, so they
        // are excluded from the check.
        if (r.Kept && !r.Article.isEmpty() && !IsVirtualArticle(DemoCatalog::catalog(), r.Article)) {
            EXPECT_GE(position.Sash1->Composition->IndexOfArticle(r.Article), 0) << r.Article.toStdString();
        }
    }
}

TEST_F(DemoExplanation, StulpPairRowsRefusedByWidthPartnerAndStulpType)
{
    const FittingExplanation explanation = explain(DemoPosition::stulpPair());
    expectRefusals(explanation,
                   {{1, ExplainPass::SetRow, "", "AX-MLIFT", ExplainCondition::Width, 70, 80, 0, 0, 0, ""},
                    {1, ExplainPass::Striker, "AX-BLOK-9", "AX-SP-BLK", ExplainCondition::LineStulpType, 2, 0, 0, 0, 6,
                     ""},
                    {2, ExplainPass::SetRow, "", "AX-SP-ML", ExplainCondition::PartnerArticle, 0, 0, 0, 0, 0, "AX-MLIFT"},
                    {2, ExplainPass::SetRow, "", "AX-SP-SHT", ExplainCondition::PartnerSideLength, 1500, 1700, 0, 1, 0,
                     ""}});
    // The passive sash's stulp striker counts for the espagnolette the main sash holds.
    const auto stulpStrikers = recordsOf(explanation, ExplainPass::SetRow, QString(), "AX-SP-SHT");
    // Counts exactly the kept records on sash 2 from the passive complect; the message names the
    // two set rows that produce them.
    EXPECT_EQ(std::count_if(stulpStrikers.begin(), stulpStrikers.end(), [](const ExplainRecord *r) {
                  return r->Kept && r->Sash == 2 && r->Complect == "VA-SHT-PAS-R";
              }),
              2) << "the espagnolette's row and the row of the partner's side of 1200 mm and more";
}

TEST_F(DemoExplanation, ArchOfPineNamesTheArcKindAndTheVariantsThatDidNotMatch)
{
    // PN as the inner colour leaves the optional bearing cover with no matching variant.
    const FittingExplanation explanation = explain(DemoPosition::arch(), QStringLiteral("PN"));
    expectRefusals(explanation,
                   {{1, ExplainPass::SetRow, "", "AX-TYAGA-A2", ExplainCondition::RadiusKind, 2, 0, 0, 2, 4, ""}});
    const auto cover = recordsOf(explanation, ExplainPass::CompositePart, "AX-PGR", "AX-NKL-OPORA");
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_TRUE(cover[0]->Kept);
    EXPECT_EQ(cover[0]->Outcome, ArticleOutcome::NoneMatched) << "optional: a pine sash gets no bearing cover";
    // Three variants were considered and none has colour PN; the filter used for the search is
    // copied into the reason text.
    EXPECT_EQ(cover[0]->Candidates, 3);
    EXPECT_EQ(cover[0]->Filter, "ID='AX-NKL-OPORA' and Color = 'PN' ");
    EXPECT_TRUE(cover[0]->Reason.contains(cover[0]->Filter)) << cover[0]->Reason.toStdString();
}

TEST_F(DemoExplanation, ARefusedComputationKeepsTheRowsWalkedUpToTheFailure)
{
    FittingContext context = DemoCatalog::context();
    FittingExplanation explanation;
    // This test builds its own context instead of calling `explain`, because `applyTo` is expected
    // to throw before returning.
    context.Explain = &explanation;
    // A leaf of 250 cm is beyond every lock of the set: the required lock has no article.
    EXPECT_THROW(DemoPosition::door(900, 2500).applyTo(position, context), Error);
    ASSERT_FALSE(explanation.Records.empty());
    // The records written up to the throw remain. The last one is the required lock row: kept, but
    // with no article, and with its filter filled in.
    const ExplainRecord &last = explanation.Records.back();
    EXPECT_EQ(last.Complect, "PO-ZAMOK-SET");
    EXPECT_TRUE(last.Kept);
    EXPECT_EQ(last.Outcome, ArticleOutcome::NoneMatched);
    EXPECT_FALSE(last.Filter.isEmpty());
    EXPECT_FALSE(last.Reason.isEmpty());
}

TEST_F(DemoExplanation, ExplainingChangesNoLine)
{
    for (const DemoPosition &demo : {DemoPosition::tiltAndTurn(), DemoPosition::stulpPair(), DemoPosition::arch(),
                                     DemoPosition::trapezoid(), DemoPosition::door()}) {
        // Computed without Explain, to serve as the reference for the recorded run on the member
        // `position`.
        TzxfConstruction plain;
        demo.applyTo(plain, DemoCatalog::context());
        const FittingExplanation explanation = explain(demo);
        EXPECT_FALSE(explanation.Records.empty());
        for (int s = 1; s <= 2; ++s) {
            const TzxfFlugel &explained = s == 1 ? *position.Sash1 : *position.Sash2;
            const TzxfFlugel &computed = s == 1 ? *plain.Sash1 : *plain.Sash2;
            // A composition has to exist in both runs or in neither; when present, its items must
            // be equal.
            ASSERT_EQ(bool(explained.Composition), bool(computed.Composition));
            if (computed.Composition) {
                EXPECT_EQ(explained.Composition->Items, computed.Composition->Items) << demo.sash1.Complect.toStdString();
            }
        }
        // Recording must not change the price either.
        EXPECT_EQ(position.Cost, plain.Cost);
    }
}

// Each set row of the fixture's test complect fails one condition of a 900 x 2100 sash
// (90 x 210 cm, sides 2100, 900, 2100, 900 mm, right angles, stulp type 6).
using SetRowExplanation = EngineFixture;

TEST_F(SetRowExplanation, TheFirstFailedConditionWithTheSashValueAndTheRowBounds)
{
    const struct
    {
        QVariantMap row;
        ExplainCondition condition;
        double value, min, max;
        int number;
        int rowValue;
    } cases[] = {
        {{{"FFBMin", 100}}, ExplainCondition::Width, 90, 100, 0, 0, 0},
        {{{"FFHMax", 200}}, ExplainCondition::Height, 210, 0, 200, 0, 0},
        {{{"FFBMin", 100}, {"FFHMax", 200}}, ExplainCondition::Width, 90, 100, 0, 0, 0},
        {{{"FFL1No", 2}, {"FFL1Min", 1000}}, ExplainCondition::SideLength, 900, 1000, 0, 2, 0},
        {{{"FFL2No", 1}, {"FFL2Max", 2000}}, ExplainCondition::SideLength, 2100, 0, 2000, 1, 0},
        {{{"FFR1No", 1}, {"FFR1Min", 10}}, ExplainCondition::Radius, 0, 10, 0, 1, 0},
        {{{"FFR2No", 3}, {"FFR2Type", 8}}, ExplainCondition::RadiusKind, 0, 0, 0, 3, 8},
        {{{"FFANo", 2}, {"FFAMin", 95}}, ExplainCondition::Angle, 90, 95, 0, 2, 0},
        {{{"StulpType", 4}}, ExplainCondition::StulpType, 6, 0, 0, 0, 4},
        {{{"FFHMin", 200}}, ExplainCondition::None, 0, 0, 0, 0, 0},
    };
    // The rows are added in table order, so record i comes from row key i + 1.
    std::vector<QVariantMap> rows;
    for (const auto &c : cases)
        rows.push_back(c.row);
    testComplect(rows);
    FittingExplanation explanation;
    // Explain is set on the fixture's context before `setFurniture`, so the test complect's rows
    // are recorded.
    context().Explain = &explanation;
    auto position = singleSash(900, 2100);
    setFurniture(*position, choice("T"));

    // One record per row: no row is skipped, and none is recorded twice.
    ASSERT_EQ(explanation.Records.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        const ExplainRecord &r = explanation.Records[i];
        SCOPED_TRACE(FittingExplanation::ConditionKey(c.condition).toStdString());
        EXPECT_EQ(r.RowKey, int(i) + 1);
        EXPECT_EQ(r.Element, "P1");
        EXPECT_EQ(r.Kept, c.condition == ExplainCondition::None);
        EXPECT_EQ(r.Failed, c.condition);
        // The value is compared as float because the sash measures go through float; the bounds
        // are compared exactly.
        EXPECT_FLOAT_EQ(r.Value, c.value);
        EXPECT_EQ(r.Min, c.min);
        EXPECT_EQ(r.Max, c.max);
        EXPECT_EQ(r.Number, c.number);
        EXPECT_EQ(r.RowValue, c.rowValue);
    }
    // The third case sets both FFBMin and FFHMax, yet only Width is reported, which shows that
    // width is checked before height. The last case passes (210 >= 200), so it is the one kept
    // row, with article P1, as the final assertion checks.
    EXPECT_EQ(explanation.Records[3].Reason, u("Не взят: длина стороны 2 — 900 мм, а строка требует не менее 1000 мм"));
    EXPECT_EQ(explanation.Records[4].Reason, u("Не взят: длина стороны 1 — 2100 мм, а строка требует от 0 до 2000 мм"));
    EXPECT_EQ(explanation.Records[9].Article, "P1");
}
