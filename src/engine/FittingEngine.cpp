/*
 * Computes the fittings list of one sash. CalculateComposition reads the rebate, size and stulp
 * data of the sash's construction from the catalog, then walks the main complect, the six
 * component complects and any extra complects, turning each set row whose conditions the sash
 * meets into an article line through the variant selector; composite elements add their parts as
 * further lines. Three later passes then hang strikers, covers and accessories onto the lines
 * already made, each pass also seeing the lines added by the passes before it, and finally zero
 * quantities are dropped and the list is sorted by article. A shared Run carries the sash,
 * partner, measurements and per-line catalog links between these steps, and when an explanation is
 * given every row decision is recorded in it. ApplySideRoles and ComplectFitsSash are separate
 * entry points that set side roles from a complect and test whether a complect's side table suits
 * a sash.
 */
#include "FittingEngine.h"

#include "ArticleRequest.h"
#include "Construction.h"
#include "EngineFormat.h"
#include "FittingContext.h"
#include "FittingRules.h"
#include "Flugel.h"
#include "FurnComp.h"
#include "catalog/CatalogLookups.h"
#include "catalog/CatalogSnapshot.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/NumericRules.h"

#include <algorithm>
#include <limits>

namespace zxf {

namespace {

// Complect name put into the article requests of the striker pass, which has no complect row of
// its own.
const QString StrikerComplectName = QStringLiteral("Подбор ответных планок");

// The opening of every message about one element of a set.
QString elementPrefix(const QString &complectName, const QString &elementName)
{
    // Both names go into one arg call, so a % sequence inside the complect name is not taken as a
    // placeholder for the element name.
    return QStringLiteral("В БД наборов фурнитуры в комплекте [%1]\r\nсодержится элемент фурнитуры [%2],\r\n")
        .arg(complectName, elementName);
}

// The raise helpers report catalog data that names a side, angle or partner side the sash does not
// have; they throw instead of refusing the row, so one bad set row stops the whole computation.
// measure picks the wording, which the first or second condition.
[[noreturn]] void raiseConditionSide(const QString &complectName, const QString &elementName,
                                     const QString &measure, int which)
{
    throw Error(elementPrefix(complectName, elementName)
                + QStringLiteral("для которого определены условия установки, зависящие от\r\n%1 стороны, на "
                                 "которую он устанавливается.\r\nНомер %2-ой расчетной стороны в условиях "
                                 "определен неверно!")
                      .arg(measure, QString::number(which)));
}

[[noreturn]] void raiseConditionAngle(const QString &complectName, const QString &elementName)
{
    throw Error(elementPrefix(complectName, elementName)
                + QStringLiteral("для которого определены условия установки, зависящие от\r\nпараметров угла, на "
                                 "который он устанавливается.\r\nНомер расчетного угла в условиях определен неверно!"));
}

[[noreturn]] void raiseCalculationSide(const QString &complectName, const QString &elementName, int which)
{
    throw Error(elementPrefix(complectName, elementName)
                + QStringLiteral("который использует принцип расчета, зависящий от\r\nпараметров стороны, на "
                                 "которую он устанавливается.\r\nНомер %1-ой расчетной стороны определен неверно!")
                      .arg(which));
}

[[noreturn]] void raiseCalculationAngle(const QString &complectName, const QString &elementName)
{
    throw Error(elementPrefix(complectName, elementName)
                + QStringLiteral("который использует принцип расчета, зависящий от\r\nпараметров угла, на "
                                 "котором он устанавливается.\r\nНомер расчетного угла определен неверно!"));
}

[[noreturn]] void raisePartnerMissing(const QString &complectName, const QString &elementName)
{
    throw Error(elementPrefix(complectName, elementName)
                + QStringLiteral("для которого определены условия установки, зависящие от\r\nдлины стороны смежной "
                                 "створки.\r\nСмежная створка не установлена. Установите сначала створку."));
}

[[noreturn]] void raisePartnerSide(const QString &complectName, const QString &elementName)
{
    throw Error(elementPrefix(complectName, elementName)
                + QStringLiteral("для которого определены условия установки, зависящие от\r\nдлины стороны смежной "
                                 "створки.\r\nНомер стороны смежной створки в условиях определен неверно!"));
}

// Side and angle numbers in the catalog are 1-based: on a 4-sided sash 1 to 4 are valid and 0 or 5
// are not; callers subtract 1 before indexing.
bool validIndex(int number, int count)
{
    return number >= 1 && number <= count;
}

// A range condition of a set row: a positive maximum caps the value, the minimum always holds.
bool outsideRange(double value, double min, double max)
{
    // With min 50 and max 0, a value of 300 passes and 40 fails; with max 120, 130 fails. Both
    // bounds are inclusive, and a maximum of 0 or below sets no cap.
    return (max > 0 && value > max) || value < min;
}

std::int32_t checkedProduct(std::int64_t a, std::int64_t b)
{
    // For inputs that fit in 32 bits the 64-bit product cannot overflow, so the check sees the
    // true value: 50000 × 50000 = 2.5e9 is above the int32 maximum and throws instead of wrapping.
    const std::int64_t product = a * b;
    if (product < std::numeric_limits<std::int32_t>::min() || product > std::numeric_limits<std::int32_t>::max())
        throw Error(QStringLiteral("Переполнение количества артикула в спецификации!"));
    return std::int32_t(product);
}

bool isOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A row refused: the condition and the sash's value, kept when explaining.
bool refuse(ExplainRecord *why, ExplainCondition condition, double value, int number)
{
    // Only the fields of the failed condition are written; the record itself was opened by the
    // caller. Returning false lets callers write return refuse(...) as the row's verdict whether
    // or not anything is being explained.
    if (why) {
        why->Failed = condition;
        why->Value = value;
        why->Number = number;
    }
    return false;
}

// A row refused by a range condition.
bool refuseRange(ExplainRecord *why, ExplainCondition condition, double value, double min, double max,
                 int number = 0)
{
    if (why) {
        why->Min = min;
        why->Max = max;
    }
    return refuse(why, condition, value, number);
}

// A row refused because its code or mask does not admit the value.
bool refuseCode(ExplainRecord *why, ExplainCondition condition, double value, std::int32_t rowValue,
                int number = 0)
{
    if (why)
        why->RowValue = rowValue;
    return refuse(why, condition, value, number);
}

// A row refused because its text is not the one of the sash or line.
bool refuseText(ExplainRecord *why, ExplainCondition condition, const QString &expected, const QString &actual)
{
    // Unlike refuse, this leaves Value and Number untouched, as a text condition has no numeric
    // sash value.
    if (why) {
        why->Failed = condition;
        why->Expected = expected;
        why->Actual = actual;
    }
    return false;
}

// The arc kind of a side as the radius type bits name it: 2 semicircle, 4 segment, 8 elliptic.
int arcKindBit(const TzxfLine &side)
{
    // Used only to show the sash's arc kind in an explanation; a side that is none of the three
    // kinds gives 0.
    return side.IsSemicircle() ? 2 : side.IsSegmentArc() ? 4 : side.IsElliptic() ? 8 : 0;
}

} // namespace

// m_selector is built from m_catalog, so the class must declare m_catalog before m_selector for
// this initialisation to be valid; context.catalog() throws when no catalog is loaded, so no
// engine is built without one.
TzxfFittingEngine::TzxfFittingEngine(const FittingContext &context)
    : m_context(context), m_catalog(context.catalog()), m_selector(m_catalog, context.Chooser),
      m_explain(context.Explain)
{
}

// Called only when m_explain is set. Callers finish with one row's record before opening the next,
// so it does not matter if adding a record moves the earlier ones.
ExplainRecord &TzxfFittingEngine::OpenRecord(const Run &run, ExplainPass pass, const QString &complect,
                                             const QString &source, int rowKey, const QString &element) const
{
    ExplainRecord &record = m_explain->Records.emplace_back();
    record.Sash = run.sashNumber;
    record.Pass = pass;
    record.Complect = complect;
    record.Source = source;
    record.RowKey = rowKey;
    record.Element = element;
    return record;
}

// The fields every request of one run shares; each pass then sets the element, colour and flags
// per row, overwriting what the previous row left.
ArticleRequest TzxfFittingEngine::RequestFor(const Run &run, const QString &complectName, double profWidth) const
{
    ArticleRequest request;
    request.ComplectName = complectName;
    request.ProfSys = run.comp.ProfSys;
    request.Rebate = run.rebate;
    request.ProfWidth = profWidth;
    request.StulpType = run.stulpType;
    request.Direct = run.direct;
    return request;
}

// A row refused by the property gate, with the values of the decade the row does list.
bool TzxfFittingEngine::RefuseProperty(ExplainRecord *why, int propKey, int value) const
{
    // Without an explanation nothing is collected and the row is just refused.
    if (!why)
        return false;
    // The forbidden value's decade bounds the listing: a value of 37 gives 30, so the IDs 30 to 39
    // of the key are listed, and the range 30 to 39 is recorded with the property key as the
    // number.
    const int decade = value / 10 * 10;
    QStringList listed;
    for (const PropertyRow &row : m_catalog.propertiesOfKey(propKey))
        if (row.ID >= decade && row.ID < decade + 10)
            listed << QString::number(row.ID);
    why->Expected = listed.join(QStringLiteral(", "));
    return refuseRange(why, ExplainCondition::Properties, value, decade, decade + 9, propKey);
}

// Returns false only for a null composition; every other failure throws Error. Rebate and complect
// data are read and checked before any line is added; the set walk comes next, then the striker,
// cover and accessory passes, each reading the lines the earlier steps produced.
bool TzxfFittingEngine::CalculateComposition(TzxfFurnComp *comp) const
{
    if (!comp)
        return false;
    // The construction supplies the profile, rebate, opening and stulp data, so a sash without one
    // cannot be computed.
    if (!comp->Sash || !comp->Sash->Construction)
        throw Error(QStringLiteral("Створка не принадлежит позиции заказа!"));
    TzxfFlugel &sash = *comp->Sash;
    const TzxfConstruction &construction = *sash.Construction;

    Run run(*comp, sash);
    // The partner is the adjacent sash whose composition and side lengths the partner conditions
    // of set rows read; it may be null.
    run.partner = sash.ActivePartner();

    run.rebate.ProfWidth = construction.ProfWidth;
    run.rebate.ProfThickness = construction.ProfThickness;
    // The rebate codes of the construction and sash are resolved to numbers once here, and every
    // article request of this run carries them.
    const FalzParams falz = ReadFalzParams(m_catalog, construction.FalzCode);
    run.rebate.FalzLuft = falz.FalzLuft;
    run.rebate.FalzSize = falz.FalzSize;
    run.rebate.FalzPos = falz.FalzPos;
    run.rebate.DornMass = ReadDornMass(m_catalog, sash.DornCode);
    run.rebate.OpenType = ReadOpenType(m_catalog, construction.OpenTypeCode);

    // Missing rebate data stops the computation before any line exists: Dornmass must be positive
    // and each of the three falz values at least 1, and the message shows them as luft/size-pos.
    if (!(run.rebate.DornMass > 0))
        throw Error(QStringLiteral("Не определена величина 'Дормасс'!"));
    if (falz.FalzLuft < 1 || falz.FalzSize < 1 || falz.FalzPos < 1)
        throw Error(QStringLiteral("В документации не установлены\r\nпараметры фальца %1/%2-%3!")
                        .arg(falz.FalzLuft)
                        .arg(falz.FalzSize)
                        .arg(falz.FalzPos));

    const ComplectRow *main = FindComplect(m_catalog, comp->Complect);
    if (!main)
        throw Error(QStringLiteral("Комплект фурнитуры [%1] не найден в документации!").arg(comp->Complect));
    // The main complect's direction goes into every request of the run, including those of the
    // component and extra complects.
    run.direct = main->Direct;

    run.profWidth = 100; // the article conditions always test this width; the position's goes to the rebate
    run.coverColor = comp->CoverColor;
    run.innerColor = m_context.InnerColor;
    run.outerColor = m_context.OuterColor;
    // A construction with one sash gets stulp type 6 without a catalog lookup; the stulp
    // conditions of all rows are tested against this value.
    run.stulpType = construction.HasTwoSashes() ? ReadStulpType(m_catalog, construction.StulpCode) : 6;

    sash.RebateSize(run.rebateWidthMm, run.rebateHeightMm);
    // Width and height are kept in centimetres, rounded from the rebate size in millimetres: a
    // rebate 1254 mm wide gives 125. The width and height ranges of set rows and scaling by width
    // or height use these values.
    run.width = Round(run.rebateWidthMm / 10.0);
    run.height = Round(run.rebateHeightMm / 10.0);
    // Only the construction's second sash is number 2; any other sash counts as 1.
    run.sashNumber = &sash == construction.Sash2.get() ? 2 : 1;

    // The reasons are composed once the walk is over, also when it stops on an error.
    struct Reasons
    {
        FittingExplanation *explain;
        // Size of the record list before this computation, so only the records added from here on
        // are described.
        std::size_t first;
        ~Reasons()
        {
            if (!explain)
                return;
            // The destructor also runs while an exception unwinds the stack, where a second
            // escaping exception would end the program, so every exception from Describe is
            // swallowed.
            try {
                explain->Describe(first);
            } catch (...) { // texts only; never in the way of the computation's own error
            }
        }
    } reasons{m_explain, m_explain ? m_explain->Records.size() : 0};

    // Lines are merged through an index while they are added; sorting ends it.
    struct LineIndex
    {
        TzxfFurnComp &comp;
        // The index is opened on construction and closed on destruction, so an exception in the
        // middle of the walk still closes it; on success EndLineIndex is also called explicitly
        // before FinishItems, so it runs twice then.
        explicit LineIndex(TzxfFurnComp &c) : comp(c) { comp.BeginLineIndex(); }
        ~LineIndex() { comp.EndLineIndex(); }
    } lineIndex(*comp);

    // The main complect is walked with component index 0 and is the only walk that honours the
    // user's fixed handle height: while UseUserHandleHeight is true, heights chosen by variants
    // are not put on the sides.
    AddComplectElements(run, comp->Complect, 0, 1, comp->UseUserHandleHeight);
    // Component indexes 1 to 6 follow this order (handle, hinges, lock, cylinder, closer,
    // latches), and each index is passed to the property gate of that complect's rows.
    const QString *components[] = {&comp->Handle, &comp->Hinges, &comp->Lock, &comp->Cylinder,
                                   &comp->Closer, &comp->Latches};
    for (int index = 1; index <= 6; ++index) {
        const QString complect = *components[index - 1]; // the walk never changes the choice
        if (!complect.isEmpty())
            AddComplectElements(run, complect, index, 1, false);
    }
    // Extra complects are walked like the main one with index 0, but without the user handle
    // height.
    const QStringList extras = comp->ExtraComplects;
    for (const QString &extra : extras)
        if (!extra.isEmpty())
            AddComplectElements(run, extra, 0, 1, false);

    // Each pass iterates over the lines present when it starts, so striker lines get covers and
    // accessories, cover lines get accessories, and no pass revisits the lines it adds itself.
    AddStrikers(run);
    AddCovers(run);
    AddAccessories(run);
    comp->EndLineIndex();
    // After erasing and sorting, the lines no longer match run.lineLinks by index; nothing reads
    // those links again.
    FinishItems(*comp);
    return true;
}

// Walks the element rows of one complect in catalog order, adding an article line, and the lines
// of its composite parts, for each row the sash admits. multiplier scales every row quantity;
// every call in this file passes 1.
void TzxfFittingEngine::AddComplectElements(Run &run, const QString &complectID, int componentIndex,
                                            int multiplier, bool userHeightFixed) const
{
    const ComplectRow *complect = FindComplect(m_catalog, complectID);
    if (!complect)
        throw Error(QStringLiteral("Комплект фурнитуры [%1] не найден в документации!").arg(complectID));
    const QString &name = complect->Name;
    // A complect not marked as available for T-shaped sashes throws when the open type is 2,
    // instead of being skipped.
    if (run.rebate.OpenType == 2 && complect->TFlugelAvailable == 0)
        throw Error(QStringLiteral("Не допускается установка комплекта [%1] на T-образную створку!").arg(complectID));

    TzxfFlugel &sash = run.sash;
    const bool separate = m_context.SeparateLines;
    // What every element of the set asks its article for; the rows fill in the rest.
    ArticleRequest request = RequestFor(run, name, run.profWidth);
    // Size fields are set once per complect; for each non-virtual row the loop refills every
    // per-row field, so nothing from an earlier row carries over into the next request.
    request.Width = run.width;
    request.Height = run.height;
    request.RebateWidthMm = run.rebateWidthMm;
    request.RebateHeightMm = run.rebateHeightMm;
    for (const SetElementRow &row : m_catalog.elementsOfSet(complectID)) {
        const CatalogSnapshot::ElementLinks &links = m_catalog.linksOf(row);
        const ElementRow *element = links.Element;
        static const QString noName;
        // Names used in messages: an element missing from the catalog shows with an empty name
        // rather than stopping the walk here.
        const RowNames names{name, element ? element->Name : noName};

        // An empty item throws before a record is opened or any condition is tested.
        if (row.Item.isEmpty())
            throw Error(QStringLiteral("В БД наборов фурнитуры в комплекте\r\n[%1] содержится пустой элемент!").arg(name));
        ExplainRecord *why = m_explain ? &OpenRecord(run, ExplainPass::SetRow, complectID, QString(), row.Key, row.Item)
                                       : nullptr;
        // A refused row adds nothing, not even its composite parts.
        if (!RowConditionsMet(run, row, componentIndex, names, why))
            continue;
        if (why)
            why->Kept = true;

        // The geometric values the article conditions of this kind refer to.
        float l1 = 0, l2 = 0, angle = 0;
        std::int32_t r1 = 0, r2 = 0;
        // row.Condition picks the measures the article conditions use: 4, 6, 8 and 10 read side 1;
        // 5, 6, 9 and 10 read side 2, so 6 and 10 read both; 7 reads a vertex angle; any other
        // kind leaves all of them at 0. Radii are divided by 10 and rounded, as in the radius
        // conditions.
        if (isOneOf(row.Condition, {4, 6, 8, 10})) {
            if (!validIndex(row.Side1No, sash.SideCount()))
                raiseCalculationSide(names.complect, names.element, 1);
            l1 = sash.SideLength(row.Side1No - 1);
            r1 = Round(sash.Sides[row.Side1No - 1]->Radius1 / 10.0);
        }
        if (isOneOf(row.Condition, {5, 6, 9, 10})) {
            if (!validIndex(row.Side2No, sash.SideCount()))
                raiseCalculationSide(names.complect, names.element, 2);
            l2 = sash.SideLength(row.Side2No - 1);
            r2 = Round(sash.Sides[row.Side2No - 1]->Radius1 / 10.0);
        }
        if (row.Condition == 7) {
            if (!validIndex(row.AngleNo, sash.PointCount()))
                raiseCalculationAngle(names.complect, names.element);
            angle = sash.VertexAngle(row.AngleNo - 1);
        }

        // The quantity is computed before an article is chosen, so a scale error throws even for a
        // virtual element; the product is checked against int32 overflow.
        const std::int32_t quantity = checkedProduct(RowQuantity(run, row, names), multiplier);
        if (why)
            why->Quantity = quantity;

        float length = 0;
        // Only rows with UseLen 1 and a formula get a length. The sash evaluates the formula, and
        // a result below MinLen throws, for example 180 with MinLen 200; other rows add lines with
        // length 0.
        if (row.UseLen == 1 && !row.LenFormula.isEmpty()) {
            length = float(sash.EvalFormula(row.LenFormula));
            if (row.MinLen > length)
                throw Error(elementPrefix(names.complect, names.element)
                            + QStringLiteral("имеющий недопустимое расчетное значение длины %1 (Мин. допустимая "
                                             "длина = %2)!\r\n(Одна из возможных причин - установлена недопустимая "
                                             "высота ручки при расчете тяги)")
                                  .arg(FormatMessageNumber(length, 1), QString::number(row.MinLen)));
        }

        // A virtual element gets no article line of its own, but its composite parts below are
        // still added with the row's quantity.
        if (element && element->Virtual == 1) {
            if (why)
                why->Outcome = ArticleOutcome::Virtual;
        } else {
            request.Element = row.Item;
            request.KnownElement = element;
            request.Kind = row.Condition;
            request.L1 = l1;
            request.L2 = l2;
            request.R1 = r1;
            request.R2 = r2;
            request.Angle = angle;
            // Each row picks its colour through its colour condition; see ColorFor.
            request.Color = ColorFor(run, row.ColorCondition);
            request.WantHandleHeight = row.DefineHandleHeight == 1;
            request.Required = row.Required == 1;
            request.AlertIfNoArt = row.AlertIfNoArt;

            std::int32_t handleHeight = 0;
            // SelectVariant returns null when no variant fits, and then no line is added;
            // handleHeight is an out value that stays 0 unless it is set for the chosen variant.
            if (const ElementArticleRow *variant = m_selector.SelectVariant(request, links.Variants, handleHeight, why)) {
                const QString &article = variant->CatalogID;
                // A handle height from the variant moves the handle on a side unless the user
                // fixed the height. The row's HandleSideNo is used when valid, otherwise the
                // sash's handle side, and an index outside the sash leaves the height unused.
                if (!userHeightFixed && handleHeight != 0) {
                    const int side = validIndex(row.HandleSideNo, sash.SideCount()) ? row.HandleSideNo - 1
                                                                                    : sash.HandleSideIndex();
                    if (side >= 0 && side < sash.SideCount())
                        sash.Sides[side]->SetHandle(handleHeight,
                                                    GetSideHandleDirect(m_catalog, complectID, side + 1) != 0);
                }
                // The trace text is built only when lines are kept apart, and names the complect,
                // element and article.
                const QString trace = separate ? QStringLiteral("Комплект:%1 -> Элемент:%2 -> Артикул:%3")
                                                     .arg(complectID, row.Item, article)
                                               : QString();
                // The line takes the links of the chosen variant, and AddLine stores them per line
                // for the later passes.
                AddLine(run, m_catalog.linksOf(*variant), article, complectID, trace, length, row.Note, quantity,
                        row.ItemSideNo);
            }
        }
        // Runs for every admitted row, including virtual ones and rows for which no variant was
        // found; it returns at once when the element has no parts.
        AddCompositeElements(run, row.Item, element, links.Parts, complectID, quantity, componentIndex,
                             row.ItemSideNo);
    }
}

// Tests the conditions of one set row in a fixed order and stops at the first that fails, so only
// that condition is recorded. A condition that names a side, angle or partner the sash lacks
// throws instead of refusing the row.
bool TzxfFittingEngine::RowConditionsMet(Run &run, const SetElementRow &row, int componentIndex,
                                         const RowNames &names, ExplainRecord *why) const
{
    const TzxfFlugel &sash = run.sash;
    // The property gate comes first: a forbidden value refuses the row before any geometry is
    // read.
    if (const auto forbidden = ForbiddenProperty(m_catalog, row.PropKey, run.comp.Properties, componentIndex))
        return RefuseProperty(why, row.PropKey, *forbidden);

    // A partner article condition needs the partner's composition to exist already, or the
    // computation throws; with it, the row is kept only when the partner's lines contain that
    // article.
    if (!row.UseIfArt.isEmpty()) {
        if (!run.partner || !run.partner->Composition)
            throw Error(QStringLiteral("В БД наборов фурнитуры в комплекте [%1]\r\nсодержится элемент фурнитуры "
                                       "[%2],\r\nдля которого определена ссылка на артикул смежной штульповой "
                                       "створки.\r\nКомплект для смежной створки еще не определен. Установите "
                                       "сначала комплект на соседнюю створку!")
                            .arg(names.complect, names.element));
        if (run.partner->Composition->IndexOfArticle(row.UseIfArt) < 0)
            return refuseText(why, ExplainCondition::PartnerArticle, row.UseIfArt, QString());
    }

    // Width and height are in centimetres; a row with FFBMin 0 and FFBMax 0 admits any width.
    if (outsideRange(run.width, row.FFBMin, row.FFBMax))
        return refuseRange(why, ExplainCondition::Width, run.width, row.FFBMin, row.FFBMax);
    if (outsideRange(run.height, row.FFHMin, row.FFHMax))
        return refuseRange(why, ExplainCondition::Height, run.height, row.FFHMin, row.FFHMax);

    // The two side length conditions share one loop. A condition is off only when both bounds are
    // 0, so min 0 with max 150 still caps the side length at 150.
    const struct { int no, min, max, which; } lengths[] = {
        {row.FFL1No, row.FFL1Min, row.FFL1Max, 1}, {row.FFL2No, row.FFL2Min, row.FFL2Max, 2}};
    for (const auto &c : lengths) {
        if (c.min == 0 && c.max == 0)
            continue;
        if (!validIndex(c.no, sash.SideCount()))
            raiseConditionSide(names.complect, names.element, QStringLiteral("длины"), c.which);
        const float length = sash.SideLength(c.no - 1);
        if (outsideRange(length, c.min, c.max))
            return refuseRange(why, ExplainCondition::SideLength, length, c.min, c.max, c.no);
    }

    const struct { int no, min, max, type, which; } radii[] = {
        {row.FFR1No, row.FFR1Min, row.FFR1Max, row.FFR1Type, 1},
        {row.FFR2No, row.FFR2Min, row.FFR2Max, row.FFR2Type, 2}};
    for (const auto &c : radii) {
        // A radius condition is off when both bounds are 0 and its type is 0 or 1; a type of 2 or
        // more still needs a valid side number, even without bounds.
        if (c.min == 0 && c.max == 0 && c.type < 2)
            continue;
        if (!validIndex(c.no, sash.SideCount()))
            raiseConditionSide(names.complect, names.element, QStringLiteral("радиуса"), c.which);
        const TzxfLine &side = *sash.Sides[c.no - 1];
        // Radius1 is divided by 10 and rounded before the range test, as in AddComplectElements.
        const int radius = Round(side.Radius1 / 10.0);
        if (outsideRange(radius, c.min, c.max))
            return refuseRange(why, ExplainCondition::Radius, radius, c.min, c.max, c.no);
        // Type 0 or any odd type admits every arc kind. Otherwise bits 2, 4 and 8 list the
        // admitted kinds: type 6 admits a semicircle or a segment arc and refuses an elliptic or
        // straight side.
        if (c.type != 0 && (c.type & 1) == 0) {
            const bool kindFits = ((c.type & 2) && side.IsSemicircle()) || ((c.type & 4) && side.IsSegmentArc())
                               || ((c.type & 8) && side.IsElliptic());
            if (!kindFits)
                return refuseCode(why, ExplainCondition::RadiusKind, arcKindBit(side), c.type, c.no);
        }
    }

    // The angle condition is off only when both bounds are 0; its number is checked against the
    // sash's vertex count.
    if (row.FFAMin != 0 || row.FFAMax != 0) {
        if (!validIndex(row.FFANo, sash.PointCount()))
            raiseConditionAngle(names.complect, names.element);
        const float angle = sash.VertexAngle(row.FFANo - 1);
        if (outsideRange(angle, row.FFAMin, row.FFAMax))
            return refuseRange(why, ExplainCondition::Angle, angle, row.FFAMin, row.FFAMax, row.FFANo);
    }

    if (!StulpTypeAllows(row.StulpType, run.stulpType))
        return refuseCode(why, ExplainCondition::StulpType, run.stulpType, row.StulpType);

    // Partner side conditions come last. A row with such a condition throws when there is no
    // partner sash, so the partner must exist before this sash is computed.
    const struct { int no, min, max; } partnerLengths[] = {
        {row.FFL21No, row.FFL21Min, row.FFL21Max}, {row.FFL22No, row.FFL22Min, row.FFL22Max}};
    for (const auto &c : partnerLengths) {
        if (c.min == 0 && c.max == 0)
            continue;
        if (!run.partner)
            raisePartnerMissing(names.complect, names.element);
        if (!validIndex(c.no, run.partner->SideCount()))
            raisePartnerSide(names.complect, names.element);
        const float length = run.partner->SideLength(c.no - 1);
        if (outsideRange(length, c.min, c.max))
            return refuseRange(why, ExplainCondition::PartnerSideLength, length, c.min, c.max, c.no);
    }
    return true;
}

// Counts a row's pieces from its scale condition: 1 and 2 scale by sash width or height in
// centimetres, 3 and 4 by the length of side 1 or side 2, and any other value gives the fixed
// Number. A non-empty scale scheme replaces the start and step arithmetic.
std::int32_t TzxfFittingEngine::RowQuantity(const Run &run, const SetElementRow &row, const RowNames &names) const
{
    const auto raiseZeroStep = [&] {
        throw Error(elementPrefix(names.complect, names.element)
                    + QStringLiteral("имеющий масштабирование и шаг равный нулю!"));
    };
    switch (row.ScaleCondition) {
    case 1:
    case 2: {
        const std::int32_t v = row.ScaleCondition == 1 ? run.width : run.height; // centimetres
        if (!row.ScaleScheme.isEmpty())
            return checkedProduct(CountScaleSteps(row.ScaleScheme, v), row.ScaleNum) + row.Number;
        // A step below 1 throws, which also keeps the division below from dividing by zero.
        if (row.ScaleStep < 1)
            raiseZeroStep();
        // Below the start the row gives its base Number, not multiplied by ScaleNum.
        if (v < row.ScaleStart)
            return row.Number;
        // Example: width 125, start 50, step 30, Number 1, ScaleNum 2 gives ((125 - 50) / 30 + 1 +
        // 1) × 2 = (2 + 2) × 2 = 8. The integer division drops the remainder, and a width exactly
        // at the start gives (Number + 1) × ScaleNum.
        return checkedProduct((v - row.ScaleStart) / row.ScaleStep + row.Number + 1, row.ScaleNum);
    }
    case 3:
    case 4: {
        const int which = row.ScaleCondition == 3 ? 1 : 2;
        const int sideNo = which == 1 ? row.Side1No : row.Side2No;
        if (!validIndex(sideNo, run.sash.SideCount()))
            raiseCalculationSide(names.complect, names.element, which);
        const float v = run.sash.SideLength(sideNo - 1); // millimetres
        if (!row.ScaleScheme.isEmpty())
            return checkedProduct(CountScaleSteps(row.ScaleScheme, v), row.ScaleNum) + row.Number;
        if (row.ScaleStep < 1)
            raiseZeroStep();
        if (row.ScaleStart > v)
            return row.Number;
        // The side length is rounded before the integer division: 1234.6 mm with start 200 and
        // step 500 gives Round(1034.6) = 1035, and 1035 / 500 = 2.
        return checkedProduct(Round(v - row.ScaleStart) / row.ScaleStep + row.Number + 1, row.ScaleNum);
    }
    default:
        return row.Number;
    }
}

// Picks the colour of a row's article: 1 outer, 2 inner, 3 outer only when the open type is 1 and
// inner otherwise, and any other value the cover colour. The reference points into run, which
// lives in CalculateComposition and so outlives every request built in the functions it calls.
const QString &TzxfFittingEngine::ColorFor(const Run &run, int colorCondition) const
{
    switch (colorCondition) {
    case 1: return run.outerColor;
    case 2: return run.innerColor;
    case 3: return run.rebate.OpenType == 1 ? run.outerColor : run.innerColor;
    default: return run.coverColor;
    }
}

// Adds the parts of a composite element as lines of their own, each with the parent row's quantity
// times the part's Number. Parts are tested only for property and stulp type; no size or geometry
// conditions are checked for them.
void TzxfFittingEngine::AddCompositeElements(Run &run, const QString &element, const ElementRow *parent,
                                             std::span<const CompositePartRow> parts, const QString &complectID,
                                             std::int32_t quantity, int componentIndex, std::int32_t sideNo) const
{
    if (parts.empty())
        return;
    // A parent element missing from the catalog is an error only when it has parts.
    if (!parent)
        throw Error(QStringLiteral("Элемент фурнитуры [%1] не найден в документации!").arg(element));
    const QString &parentName = parent->Name;
    const bool separate = m_context.SeparateLines;
    // Part requests carry the parent element's name as the complect name and leave the size and
    // geometry fields at their defaults, unlike set row requests.
    ArticleRequest request = RequestFor(run, parentName, run.profWidth);

    for (std::size_t index = 0; index < parts.size(); ++index) {
        const CompositePartRow &part = parts[index];
        if (part.Item.isEmpty())
            throw Error(QStringLiteral("В составе составного элемента [%1] содержится пустой элемент!").arg(parentName));
        // A part without its own side takes the side of its parent row.
        const std::int32_t side = part.ItemSideNo != 0 ? part.ItemSideNo : sideNo;
        // Part records are keyed by their 1-based position in the part list, with the parent
        // element as the source.
        ExplainRecord *why = m_explain ? &OpenRecord(run, ExplainPass::CompositePart, complectID, element,
                                                     int(index) + 1, part.Item)
                                       : nullptr;
        if (const auto forbidden = ForbiddenProperty(m_catalog, part.PropKey, run.comp.Properties, componentIndex)) {
            RefuseProperty(why, part.PropKey, *forbidden);
            continue;
        }
        if (!StulpTypeAllows(part.StulpType, run.stulpType)) {
            refuseCode(why, ExplainCondition::StulpType, run.stulpType, part.StulpType);
            continue;
        }
        if (why)
            why->Kept = true;

        const CatalogSnapshot::ElementLinks &links = m_catalog.linksOf(part);
        request.Element = part.Item;
        request.KnownElement = links.Element;
        request.Color = ColorFor(run, part.ColorCondition);
        request.Required = part.Required == 1;
        request.AlertIfNoArt = part.AlertIfNoArt;

        std::int32_t handleHeight = 0;
        const ElementArticleRow *variant = m_selector.SelectVariant(request, links.Variants, handleHeight, why);
        if (!variant)
            continue;
        const QString &article = variant->CatalogID;
        const QString trace = separate ? QStringLiteral("Комплект:%1 -> Элемент:%2 -> Элемент:%3 -> Артикул:%4")
                                             .arg(complectID, element, part.Item, article)
                                       : QString();
        // For example, a parent quantity of 3 and a part Number of 2 give 6; part lines are always
        // added with length 0.
        const std::int32_t partQuantity = checkedProduct(quantity, part.Number);
        if (why)
            why->Quantity = partQuantity;
        AddLine(run, m_catalog.linksOf(*variant), article, complectID, trace, 0, part.Note, partQuantity, side);
    }
}

// A striker element with no common group, or one unknown to the catalog, fits any system. A group
// that is a multiple of 100 matches every system in the same hundred, so 300 fits system 315; any
// other group must equal the system, so 315 fits only 315.
bool TzxfFittingEngine::StrikerFitsSystem(const TzxfFurnComp &comp, const ElementRow *row, ExplainRecord *why) const
{
    if (!row || row->CommonGrp == 0)
        return true;
    bool numeric = false;
    int system = comp.FurnSys.toInt(&numeric);
    // A furniture system that is not a number is taken as the element's own group, so the test
    // passes.
    if (!numeric)
        system = row->CommonGrp;
    const bool fits = row->CommonGrp % 100 != 0 ? row->CommonGrp == system : row->CommonGrp / 100 == system / 100;
    return fits || refuseCode(why, ExplainCondition::SystemGroup, system, row->CommonGrp);
}

// A striker or accessory row counts for a line when its stulp type, side and complect are the
// line's or left open (0, empty), and the chosen properties of the main complect allow it.
template <typename Row>
bool TzxfFittingEngine::PassRowApplies(const Row &row, const TzxfFurnItem &item, const Run &run,
                                       ExplainRecord *why) const
{
    // The checks run in this order, and the first mismatch is the one recorded.
    if (row.StulpType != run.stulpType && row.StulpType != 0)
        return refuseCode(why, ExplainCondition::LineStulpType, run.stulpType, row.StulpType);
    if (row.ItemSideNo != item.SideNo && row.ItemSideNo != 0)
        return refuseCode(why, ExplainCondition::LineSide, item.SideNo, row.ItemSideNo);
    if (row.ItemComplectID != item.ComplectID && !row.ItemComplectID.isEmpty())
        return refuseText(why, ExplainCondition::LineComplect, row.ItemComplectID, item.ComplectID);
    if (const auto forbidden = ForbiddenProperty(m_catalog, row.PropKey, run.comp.Properties, 0))
        return RefuseProperty(why, row.PropKey, *forbidden);
    return true;
}

// Adds strikers for each line made by the set walk. The line's article lists its striker rows, and
// each admitted row becomes a line with that line's complect, side and note, and a quantity of the
// row Number times the line's quantity.
void TzxfFittingEngine::AddStrikers(Run &run) const
{
    TzxfFurnComp &comp = run.comp;
    const bool separate = m_context.SeparateLines;
    // All striker requests share the striker complect name, a profile width of 0 and the required
    // flag; only the element changes from row to row.
    ArticleRequest request = RequestFor(run, StrikerComplectName, 0);
    request.Required = true;
    // The count is taken before the loop, so the striker lines added here are not searched for
    // strikers themselves.
    const int count = comp.Count();
    for (int i = 0; i < count; ++i) {
        // A copy, as lines added below may move the list; only the quantity can change meanwhile
        // (a row may add the line's own article to it), so that is read from the list each time.
        const TzxfFurnItem item = comp.Items[i];
        for (const StrikerRow &row : LinksOfLine(run, i).Strikers) {
            ExplainRecord *why = m_explain ? &OpenRecord(run, ExplainPass::Striker, item.ComplectID, item.Article,
                                                         row.Key, row.Item)
                                           : nullptr;
            if (!PassRowApplies(row, item, run, why))
                continue;
            const CatalogSnapshot::ElementLinks &links = m_catalog.linksOf(row);
            // After the line conditions, the element's common group must also fit the
            // composition's furniture system.
            if (!StrikerFitsSystem(comp, links.Element, why))
                continue;
            if (why)
                why->Kept = true;

            request.Element = row.Item;
            request.KnownElement = links.Element;

            std::int32_t handleHeight = 0;
            const ElementArticleRow *variant = m_selector.SelectVariant(request, links.Variants, handleHeight, why);
            if (!variant)
                continue;
            const QString &article = variant->CatalogID;
            const QString trace = separate ? QStringLiteral("%1 -> Элемент:%2 -> Артикул:%3")
                                                 .arg(item.Trace, row.Item, article)
                                           : QString();
            const std::int32_t quantity = checkedProduct(row.Number, comp.Items[i].Quantity);
            if (why)
                why->Quantity = quantity;
            AddLine(run, m_catalog.linksOf(*variant), article, item.ComplectID, trace, 0, item.Note, quantity,
                    item.SideNo);
        }
    }
}

// Adds the cover rows listed for each line's article, using one colour per line. When a row in the
// cover colour applies to the line's side, only rows of that colour are added; otherwise only rows
// with an empty colour are added. Rows white, brown and empty with cover colour brown give the
// brown row, and with cover colour grey the empty one.
void TzxfFittingEngine::AddCovers(Run &run) const
{
    TzxfFurnComp &comp = run.comp;
    // The count includes striker lines and excludes the cover lines added in this pass.
    const int count = comp.Count();
    for (int i = 0; i < count; ++i) {
        const TzxfFurnItem item = comp.Items[i];
        const std::span<const CoverRow> rows = LinksOfLine(run, i).Covers;
        if (rows.empty())
            continue;
        // A row with side 0 fits every side.
        const auto onSide = [&](const CoverRow &row) { return row.ItemSideNo == item.SideNo || row.ItemSideNo == 0; };
        const bool anyInColour = std::any_of(rows.begin(), rows.end(), [&](const CoverRow &row) {
            return row.Color == run.coverColor && onSide(row);
        });
        const QString colour = anyInColour ? run.coverColor : QString();
        for (std::size_t index = 0; index < rows.size(); ++index) {
            const CoverRow &row = rows[index];
            // Cover records are keyed by their 1-based position in the line's cover list.
            ExplainRecord *why = m_explain ? &OpenRecord(run, ExplainPass::Cover, item.ComplectID, item.Article,
                                                         int(index) + 1, row.AccessoryID)
                                           : nullptr;
            if (row.Color != colour) {
                refuseText(why, ExplainCondition::CoverColor, row.Color, colour);
                continue;
            }
            if (!onSide(row)) {
                refuseCode(why, ExplainCondition::LineSide, item.SideNo, row.ItemSideNo);
                continue;
            }
            // The quantity is read from the list, not from the copy, as an earlier row may have
            // merged into this line.
            AddPassLine(run, item, comp.Items[i].Quantity, m_catalog.linksOf(row), row.AccessoryID, row.Number, why);
        }
    }
}

// Adds the accessory rows listed for each line's article, under the same line conditions as
// strikers but with no system group test and no variant selection, since each row names its
// article directly.
void TzxfFittingEngine::AddAccessories(Run &run) const
{
    TzxfFurnComp &comp = run.comp;
    // The count includes striker and cover lines.
    const int count = comp.Count();
    for (int i = 0; i < count; ++i) {
        const TzxfFurnItem item = comp.Items[i];
        for (const AccessoryRow &row : LinksOfLine(run, i).Accessories) {
            ExplainRecord *why = m_explain ? &OpenRecord(run, ExplainPass::Accessory, item.ComplectID, item.Article,
                                                         row.Key, row.AccessoryID)
                                           : nullptr;
            if (!PassRowApplies(row, item, run, why))
                continue;
            AddPassLine(run, item, comp.Items[i].Quantity, m_catalog.linksOf(row), row.AccessoryID, row.Number, why);
        }
    }
}

// Common ending of the cover and accessory passes: the line inherits the item's complect, side and
// note, gets length 0, and its quantity is the row Number times the item's quantity. Only rows
// that passed their conditions reach this point, so they are marked kept here.
void TzxfFittingEngine::AddPassLine(Run &run, const TzxfFurnItem &item, std::int32_t itemQuantity,
                                    const CatalogSnapshot::ArticleLinks &links, const QString &article,
                                    std::int32_t number, ExplainRecord *why) const
{
    const QString trace = m_context.SeparateLines ? QStringLiteral("%1 -> Артикул:%2").arg(item.Trace, article)
                                                  : QString();
    const std::int32_t quantity = checkedProduct(number, itemQuantity);
    if (why) {
        why->Kept = true;
        why->Quantity = quantity;
    }
    AddLine(run, links, article, item.ComplectID, trace, 0, item.Note, quantity, item.SideNo);
}

void TzxfFittingEngine::AddLine(Run &run, const CatalogSnapshot::ArticleLinks &links, const QString &article,
                                const QString &complectID, const QString &trace, float length, const QString &note,
                                std::int32_t quantity, std::int32_t sideNo) const
{
    // AddItem decides whether the line merges into an existing one. LinksOfLine reads
    // run.lineLinks by line index, which relies on AddItem returning true only when it appends a
    // new line.
    if (run.comp.AddItem(links.Article, article, complectID, trace, m_context.SeparateLines, length, note, quantity,
                         sideNo))
        run.lineLinks.push_back(&links);
}

// Returns a copy of the catalog links of line i, taken from run.lineLinks when recorded there and
// otherwise looked up by the line's article.
CatalogSnapshot::ArticleLinks TzxfFittingEngine::LinksOfLine(const Run &run, int i) const
{
    if (std::size_t(i) < run.lineLinks.size())
        return *run.lineLinks[std::size_t(i)];
    return m_catalog.articleLinks(run.comp.Items[std::size_t(i)].Article);
}

void TzxfFittingEngine::FinishItems(TzxfFurnComp &comp) const
{
    // Lines left with quantity 0, such as a row with Number 0 below its scale start, are dropped
    // before sorting.
    std::erase_if(comp.Items, [](const TzxfFurnItem &item) { return item.Quantity == 0; });
    // The stable sort orders lines by Cp1251Compare of their articles; lines with equal articles
    // keep the order in which they were added.
    std::stable_sort(comp.Items.begin(), comp.Items.end(), [](const TzxfFurnItem &a, const TzxfFurnItem &b) {
        return Cp1251Compare(a.Article, b.Article) < 0;
    });
}

// Sets a composition's screen images and colours and the roles of its sash's sides from the main
// complect's side table; a composition with no complect at all is reset instead.
void TzxfFittingEngine::ApplySideRoles(TzxfFurnComp &comp) const
{
    if (comp.HasNoComplects()) {
        comp.Reset();
        return;
    }
    // Images 0 to 3 come from the main, handle, hinge and closer complects. Without a hinges
    // complect, image 2 is the fixed value 20 and screen colour 1 falls back to the main complect.
    comp.Images[0] = GetComplectImage(m_catalog, comp.Complect);
    comp.Images[1] = GetComplectImage(m_catalog, comp.Handle);
    comp.Images[2] = comp.Hinges.isEmpty() ? 20 : GetComplectImage(m_catalog, comp.Hinges);
    comp.Images[3] = GetComplectImage(m_catalog, comp.Closer);
    comp.ScreenColors[0] = GetComplectScreenColor(m_catalog, comp.Handle);
    comp.ScreenColors[1] = GetComplectScreenColor(m_catalog, comp.Hinges.isEmpty() ? comp.Complect : comp.Hinges);
    comp.ScreenColors[2] = GetComplectScreenColor(m_catalog, comp.Closer);

    // Without a sash only the images and colours are set.
    if (!comp.Sash)
        return;
    TzxfFlugel &sash = *comp.Sash;
    // With components but no main complect, every side loses its roles and its handle position.
    if (comp.Complect.isEmpty()) {
        for (auto &side : sash.Sides) {
            side->ClearRoles();
            side->HandlePos = 0;
        }
        return;
    }
    // A handle counts as chosen when a handle complect is set or the main complect's image is
    // between 1 and 5.
    const bool handleChosen = !comp.Handle.isEmpty() || (comp.Images[0] >= 1 && comp.Images[0] <= 5);
    // Only sides listed in the table are changed: a row whose side number is outside the sash is
    // skipped, and sides without a row keep their earlier roles.
    for (const ComplectSideRow &row : m_catalog.sidesOfComplect(comp.Complect)) {
        const int i = row.Side - 1;
        if (i < 0 || i >= sash.SideCount())
            continue;
        TzxfLine &side = *sash.Sides[i];
        side.IsAxis = row.OpenMode == 1;
        // RotSide is 1-based in the catalog and ApexSide is 0-based; on sides that are not axes
        // ApexSide keeps its earlier value.
        if (side.IsAxis)
            side.ApexSide = row.RotSide - 1;
        side.Handled = row.Handled == 1 && handleChosen;
        if (!side.Handled) {
            side.HandlePos = 0;
        } else {
            // A handled side gets the handle at the user's height when one is fixed, else at the
            // middle of the side: a side 1200 long gets 600.
            const std::int32_t position = comp.UseUserHandleHeight ? comp.UserHandleHeight
                                                                   : Round(sash.SideLength(i) / 2.0);
            side.SetHandle(position, GetSideHandleDirect(m_catalog, comp.Complect, row.Side) != 0);
        }
        side.Banded = row.Banded == 1;
        side.Drived = row.Drived == 1;
    }
}

// Tests whether a complect's side table fits a sash. It needs one row per side, and each side's
// chord and radius divided by 10 and rounded, its vertex angle and its arc kind must fit that row.
// Bounds here are inclusive at both ends and a 0 is a real bound, unlike the set row ranges.
bool TzxfFittingEngine::ComplectFitsSash(const TzxfFlugel &sash, const QString &complectID) const
{
    const auto rows = m_catalog.sidesOfComplect(complectID);
    // A count mismatch fails at once, for example a four-row table on a three-sided sash.
    if (qsizetype(rows.size()) != sash.SideCount())
        return false;
    for (const ComplectSideRow &row : rows) {
        const int i = row.Side - 1;
        if (i < 0 || i >= sash.SideCount())
            return false;
        const TzxfLine &side = *sash.Sides[i];
        // The chord is divided by 10 and rounded, so 1254 gives 125.
        const int size = Round(side.ChordLength() / 10.0);
        if (size < row.MinSize || size > row.MaxSize)
            return false;
        // The angle at vertex i is paired with side i.
        const float angle = sash.VertexAngle(i);
        if (angle < row.MinAngle || angle > row.MaxAngle)
            return false;
        const int radius = Round(side.Radius1 / 10.0);
        if (radius < row.MinRadius || radius > row.MaxRadius)
            return false;
        // Each arc kind needs its own flag in the row; a straight side passes all three tests.
        if (side.IsSemicircle() && row.FullRadius == 0)
            return false;
        if (side.IsSegmentArc() && row.HalfRadius == 0)
            return false;
        if (side.IsElliptic() && row.EllipseRadius == 0)
            return false;
    }
    return true;
}

} // namespace zxf
