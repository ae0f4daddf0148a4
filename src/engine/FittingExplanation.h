#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace zxf {

// Which walk of the computation a row was met in.
enum class ExplainPass
{
    SetRow,        // FrnSet: an element of a complect's set
    CompositePart, // FrnItoI: a part of a composite element
    Striker,       // FrnSchl: a striker plate an article requires
    Cover,         // FrnAbd: a cover belonging to an article
    Accessory,     // FrnDop: an accessory belonging to an article
};

// The first condition a row failed. The unit of Value, Min and Max follows the condition.
enum class ExplainCondition
{
    None,              // the row was kept
    Properties,        // Value: the chosen property value; Min..Max its decade; Number: the row's PropKey
    PartnerArticle,    // Expected: the article the other sash must hold
    Width,             // centimetres of the rebate; Max 0 means no upper limit
    Height,            // centimetres of the rebate; Max 0 means no upper limit
    SideLength,        // millimetres; Number: the side
    Radius,            // millimetres; Number: the side
    RadiusKind,        // RowValue: the row's arc kinds (2 semicircle, 4 segment, 8 elliptic); Value: the side's
    Angle,             // degrees; Number: the vertex
    StulpType,         // Value: the stulp type; RowValue: the row's types (bit 2 to the power of a type)
    PartnerSideLength, // millimetres of the other sash's side; Number: the side
    // Rows that belong to an article line (strikers, covers, accessories):
    LineStulpType,     // Value: the stulp type; RowValue: the row's one stulp type (0 any)
    LineSide,          // Value: the line's side; RowValue: the row's side (0 any)
    LineComplect,      // Actual: the line's complect; Expected: the row's (empty any)
    SystemGroup,       // Value: the composition's system; RowValue: the striker element's system group
    CoverColor,        // Actual: the colour taken for the line's covers; Expected: the row's colour
};

// What became of the article of a kept row.
enum class ArticleOutcome
{
    NotAsked,           // covers and accessories name their article themselves
    Chosen,             // Article, one of Candidates variants
    ChosenWithoutColor, // no variant in the colour (Expected): a colourless one was taken
    Virtual,            // a virtual element has no article of its own; its parts count
    NoVariants,         // the element has no article variants at all
    NoneMatched,        // no variant meets the conditions (Filter); the row is optional
};

// One row of the catalog as the engine judged it for one sash.
struct ExplainRecord
{
    int Sash = 1; // 1 or 2, as in the position
    ExplainPass Pass = ExplainPass::SetRow;
    // The complect whose set was walked; for parts the complect of the parent element, for
    // strikers, covers and accessories the complect of the line they belong to.
    QString Complect;
    // Composite parts: the parent element; strikers, covers, accessories: the line's article.
    QString Source;
    // Set, striker and accessory rows: their Key; composite parts and covers (tables without
    // a key): the place of the row among those of its parent, from 1.
    int RowKey = 0;
    // The element; for covers and accessories the article the row adds.
    QString Element;
    bool Kept = false;

    ExplainCondition Failed = ExplainCondition::None;
    int Number = 0;
    double Value = 0;
    double Min = 0;
    double Max = 0;
    std::int32_t RowValue = 0;
    QString Expected;
    QString Actual;

    ArticleOutcome Outcome = ArticleOutcome::NotAsked;
    QString Article;
    int Candidates = 0; // variants that met the conditions (or, for NoneMatched, that were tried)
    QString Filter;     // the conditions, as the not-found message shows them
    std::int32_t Quantity = 0;

    QString Reason; // for people, in Russian
};

// Why every row of a computation was or was not taken. Put one into the fitting context to
// have the engine fill it; without one the engine records nothing.
class FittingExplanation
{
public:
    std::vector<ExplainRecord> Records;

    // Composes the reason texts of the records from index first on.
    void Describe(std::size_t first);

    static QString ReasonFor(const ExplainRecord &record);
    // Stable names for files and programs ("setRow", "width", "chosen", ...).
    static QString PassKey(ExplainPass pass);
    static QString ConditionKey(ExplainCondition condition);
    static QString OutcomeKey(ArticleOutcome outcome);
};

} // namespace zxf
