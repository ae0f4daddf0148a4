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

const QString StrikerComplectName = QStringLiteral("Подбор ответных планок");

// The opening of every message about one element of a set.
QString elementPrefix(const QString &complectName, const QString &elementName)
{
    return QStringLiteral("В БД наборов фурнитуры в комплекте [%1]\r\nсодержится элемент фурнитуры [%2],\r\n")
        .arg(complectName, elementName);
}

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

bool validIndex(int number, int count)
{
    return number >= 1 && number <= count;
}

// A range condition of a set row: a positive maximum caps the value, the minimum always holds.
bool outsideRange(double value, double min, double max)
{
    return (max > 0 && value > max) || value < min;
}

std::int32_t checkedProduct(std::int64_t a, std::int64_t b)
{
    const std::int64_t product = a * b;
    if (product < std::numeric_limits<std::int32_t>::min() || product > std::numeric_limits<std::int32_t>::max())
        throw Error(QStringLiteral("Переполнение количества артикула в спецификации!"));
    return std::int32_t(product);
}

bool isOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

TzxfFittingEngine::TzxfFittingEngine(const FittingContext &context)
    : m_context(context), m_catalog(context.catalog()), m_selector(m_catalog, context.Chooser)
{
}

bool TzxfFittingEngine::CalculateComposition(TzxfFurnComp *comp) const
{
    if (!comp)
        return false;
    if (!comp->Sash || !comp->Sash->Construction)
        throw Error(QStringLiteral("Створка не принадлежит позиции заказа!"));
    TzxfFlugel &sash = *comp->Sash;
    const TzxfConstruction &construction = *sash.Construction;

    Run run(*comp, sash);
    run.partner = sash.ActivePartner();

    run.rebate.ProfWidth = construction.ProfWidth;
    run.rebate.ProfThickness = construction.ProfThickness;
    const FalzParams falz = ReadFalzParams(m_catalog, construction.FalzCode);
    run.rebate.FalzLuft = falz.FalzLuft;
    run.rebate.FalzSize = falz.FalzSize;
    run.rebate.FalzPos = falz.FalzPos;
    run.rebate.DornMass = ReadDornMass(m_catalog, sash.DornCode);
    run.rebate.OpenType = ReadOpenType(m_catalog, construction.OpenTypeCode);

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
    run.direct = main->Direct;

    run.profWidth = 100; // the article conditions always test this width; the position's goes to the rebate
    run.coverColor = comp->CoverColor;
    run.innerColor = m_context.InnerColor;
    run.outerColor = m_context.OuterColor;
    run.stulpType = construction.HasTwoSashes() ? ReadStulpType(m_catalog, construction.StulpCode) : 6;

    sash.RebateSize(run.rebateWidthMm, run.rebateHeightMm);
    run.width = Round(run.rebateWidthMm / 10.0);
    run.height = Round(run.rebateHeightMm / 10.0);

    // Lines are merged through an index while they are added; sorting ends it.
    struct LineIndex
    {
        TzxfFurnComp &comp;
        explicit LineIndex(TzxfFurnComp &c) : comp(c) { comp.BeginLineIndex(); }
        ~LineIndex() { comp.EndLineIndex(); }
    } lineIndex(*comp);

    AddComplectElements(run, comp->Complect, 0, 1, comp->UseUserHandleHeight);
    const QString *components[] = {&comp->Handle, &comp->Hinges, &comp->Lock, &comp->Cylinder,
                                   &comp->Closer, &comp->Latches};
    for (int index = 1; index <= 6; ++index) {
        const QString complect = *components[index - 1]; // the walk never changes the choice
        if (!complect.isEmpty())
            AddComplectElements(run, complect, index, 1, false);
    }
    const QStringList extras = comp->ExtraComplects;
    for (const QString &extra : extras)
        if (!extra.isEmpty())
            AddComplectElements(run, extra, 0, 1, false);

    AddStrikers(run);
    AddCovers(run);
    AddAccessories(run);
    comp->EndLineIndex();
    FinishItems(*comp);
    return true;
}

void TzxfFittingEngine::AddComplectElements(Run &run, const QString &complectID, int componentIndex,
                                            int multiplier, bool userHeightFixed) const
{
    const ComplectRow *complect = FindComplect(m_catalog, complectID);
    if (!complect)
        throw Error(QStringLiteral("Комплект фурнитуры [%1] не найден в документации!").arg(complectID));
    const QString &name = complect->Name;
    if (run.rebate.OpenType == 2 && complect->TFlugelAvailable == 0)
        throw Error(QStringLiteral("Не допускается установка комплекта [%1] на T-образную створку!").arg(complectID));

    TzxfFlugel &sash = run.sash;
    const bool separate = m_context.SeparateLines;
    for (const SetElementRow &row : m_catalog.elementsOfSet(complectID)) {
        const ElementRow *element = m_catalog.element(row.Item);
        static const QString noName;
        const RowNames names{name, element ? element->Name : noName};

        if (row.Item.isEmpty())
            throw Error(QStringLiteral("В БД наборов фурнитуры в комплекте\r\n[%1] содержится пустой элемент!").arg(name));
        if (!RowConditionsMet(run, row, componentIndex, names))
            continue;

        // The geometric values the article conditions of this kind refer to.
        float l1 = 0, l2 = 0, angle = 0;
        std::int32_t r1 = 0, r2 = 0;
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

        const QString color = ColorFor(run, row.ColorCondition);
        const std::int32_t quantity = checkedProduct(RowQuantity(run, row, names), multiplier);

        float length = 0;
        if (row.UseLen == 1 && !row.LenFormula.isEmpty()) {
            length = float(sash.EvalFormula(row.LenFormula));
            if (row.MinLen > length)
                throw Error(elementPrefix(names.complect, names.element)
                            + QStringLiteral("имеющий недопустимое расчетное значение длины %1 (Мин. допустимая "
                                             "длина = %2)!\r\n(Одна из возможных причин - установлена недопустимая "
                                             "высота ручки при расчете тяги)")
                                  .arg(FormatMessageNumber(length, 1), QString::number(row.MinLen)));
        }

        if (!(element && element->Virtual == 1)) {
            ArticleRequest request;
            request.Element = row.Item;
            request.KnownElement = element;
            request.ComplectName = name;
            request.ProfSys = run.comp.ProfSys;
            request.Kind = row.Condition;
            request.Width = run.width;
            request.Height = run.height;
            request.RebateWidthMm = run.rebateWidthMm;
            request.RebateHeightMm = run.rebateHeightMm;
            request.L1 = l1;
            request.L2 = l2;
            request.R1 = r1;
            request.R2 = r2;
            request.Angle = angle;
            request.Rebate = run.rebate;
            request.Color = color;
            request.ProfWidth = run.profWidth;
            request.WantHandleHeight = row.DefineHandleHeight == 1;
            request.StulpType = run.stulpType;
            request.Direct = run.direct;
            request.Required = row.Required == 1;
            request.AlertIfNoArt = row.AlertIfNoArt;

            QString article;
            std::int32_t handleHeight = 0;
            if (m_selector.SelectElementArticle(request, article, handleHeight)) {
                if (!userHeightFixed && handleHeight != 0) {
                    const int side = validIndex(row.HandleSideNo, sash.SideCount()) ? row.HandleSideNo - 1
                                                                                    : sash.HandleSideIndex();
                    if (side >= 0 && side < sash.SideCount())
                        sash.Sides[side]->SetHandle(handleHeight,
                                                    GetSideHandleDirect(m_catalog, complectID, side + 1) != 0);
                }
                const QString trace = separate ? QStringLiteral("Комплект:%1 -> Элемент:%2 -> Артикул:%3")
                                                     .arg(complectID, row.Item, article)
                                               : QString();
                run.comp.AddItem(m_catalog, article, complectID, trace, separate, length, row.Note, quantity,
                                 row.ItemSideNo);
            }
        }
        AddCompositeElements(run, row.Item, complectID, quantity, componentIndex, row.ItemSideNo);
    }
}

bool TzxfFittingEngine::RowConditionsMet(Run &run, const SetElementRow &row, int componentIndex,
                                         const RowNames &names) const
{
    const TzxfFlugel &sash = run.sash;
    if (!PropertiesAllow(m_catalog, row.PropKey, run.comp.Properties, componentIndex))
        return false;

    if (!row.UseIfArt.isEmpty()) {
        if (!run.partner || !run.partner->Composition)
            throw Error(QStringLiteral("В БД наборов фурнитуры в комплекте [%1]\r\nсодержится элемент фурнитуры "
                                       "[%2],\r\nдля которого определена ссылка на артикул смежной штульповой "
                                       "створки.\r\nКомплект для смежной створки еще не определен. Установите "
                                       "сначала комплект на соседнюю створку!")
                            .arg(names.complect, names.element));
        if (run.partner->Composition->IndexOfArticle(row.UseIfArt) < 0)
            return false;
    }

    if ((row.FFBMax > 0 && row.FFBMax < run.width) || run.width < row.FFBMin)
        return false;
    if ((row.FFHMax > 0 && row.FFHMax < run.height) || run.height < row.FFHMin)
        return false;

    const struct { int no, min, max, which; } lengths[] = {
        {row.FFL1No, row.FFL1Min, row.FFL1Max, 1}, {row.FFL2No, row.FFL2Min, row.FFL2Max, 2}};
    for (const auto &c : lengths) {
        if (c.min == 0 && c.max == 0)
            continue;
        if (!validIndex(c.no, sash.SideCount()))
            raiseConditionSide(names.complect, names.element, QStringLiteral("длины"), c.which);
        if (outsideRange(sash.SideLength(c.no - 1), c.min, c.max))
            return false;
    }

    const struct { int no, min, max, type, which; } radii[] = {
        {row.FFR1No, row.FFR1Min, row.FFR1Max, row.FFR1Type, 1},
        {row.FFR2No, row.FFR2Min, row.FFR2Max, row.FFR2Type, 2}};
    for (const auto &c : radii) {
        if (c.min == 0 && c.max == 0 && c.type < 2)
            continue;
        if (!validIndex(c.no, sash.SideCount()))
            raiseConditionSide(names.complect, names.element, QStringLiteral("радиуса"), c.which);
        const TzxfLine &side = *sash.Sides[c.no - 1];
        if (outsideRange(Round(side.Radius1 / 10.0), c.min, c.max))
            return false;
        if (c.type != 0 && (c.type & 1) == 0) {
            const bool kindFits = ((c.type & 2) && side.IsSemicircle()) || ((c.type & 4) && side.IsSegmentArc())
                               || ((c.type & 8) && side.IsElliptic());
            if (!kindFits)
                return false;
        }
    }

    if (row.FFAMin != 0 || row.FFAMax != 0) {
        if (!validIndex(row.FFANo, sash.PointCount()))
            raiseConditionAngle(names.complect, names.element);
        if (outsideRange(sash.VertexAngle(row.FFANo - 1), row.FFAMin, row.FFAMax))
            return false;
    }

    if (!StulpTypeAllows(row.StulpType, run.stulpType))
        return false;

    const struct { int no, min, max; } partnerLengths[] = {
        {row.FFL21No, row.FFL21Min, row.FFL21Max}, {row.FFL22No, row.FFL22Min, row.FFL22Max}};
    for (const auto &c : partnerLengths) {
        if (c.min == 0 && c.max == 0)
            continue;
        if (!run.partner)
            raisePartnerMissing(names.complect, names.element);
        if (!validIndex(c.no, run.partner->SideCount()))
            raisePartnerSide(names.complect, names.element);
        if (outsideRange(run.partner->SideLength(c.no - 1), c.min, c.max))
            return false;
    }
    return true;
}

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
        if (row.ScaleStep < 1)
            raiseZeroStep();
        if (v < row.ScaleStart)
            return row.Number;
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
        return checkedProduct(Round(v - row.ScaleStart) / row.ScaleStep + row.Number + 1, row.ScaleNum);
    }
    default:
        return row.Number;
    }
}

QString TzxfFittingEngine::ColorFor(const Run &run, int colorCondition) const
{
    switch (colorCondition) {
    case 1: return run.outerColor;
    case 2: return run.innerColor;
    case 3: return run.rebate.OpenType == 1 ? run.outerColor : run.innerColor;
    default: return run.coverColor;
    }
}

void TzxfFittingEngine::AddCompositeElements(Run &run, const QString &element, const QString &complectID,
                                             std::int32_t quantity, int componentIndex, std::int32_t sideNo) const
{
    const auto parts = m_catalog.partsOfElement(element);
    if (parts.empty())
        return;
    const ElementRow *parent = m_catalog.element(element);
    if (!parent)
        throw Error(QStringLiteral("Элемент фурнитуры [%1] не найден в документации!").arg(element));
    const QString &parentName = parent->Name;
    const bool separate = m_context.SeparateLines;

    for (const CompositePartRow &part : parts) {
        if (part.Item.isEmpty())
            throw Error(QStringLiteral("В составе составного элемента [%1] содержится пустой элемент!").arg(parentName));
        const std::int32_t side = part.ItemSideNo != 0 ? part.ItemSideNo : sideNo;
        if (!PropertiesAllow(m_catalog, part.PropKey, run.comp.Properties, componentIndex))
            continue;
        if (!StulpTypeAllows(part.StulpType, run.stulpType))
            continue;

        ArticleRequest request;
        request.Element = part.Item;
        request.ComplectName = parentName;
        request.ProfSys = run.comp.ProfSys;
        request.Rebate = run.rebate;
        request.Color = ColorFor(run, part.ColorCondition);
        request.ProfWidth = run.profWidth;
        request.StulpType = run.stulpType;
        request.Direct = run.direct;
        request.Required = part.Required == 1;
        request.AlertIfNoArt = part.AlertIfNoArt;

        QString article;
        std::int32_t handleHeight = 0;
        if (!m_selector.SelectElementArticle(request, article, handleHeight))
            continue;
        const QString trace = separate ? QStringLiteral("Комплект:%1 -> Элемент:%2 -> Элемент:%3 -> Артикул:%4")
                                             .arg(complectID, element, part.Item, article)
                                       : QString();
        run.comp.AddItem(m_catalog, article, complectID, trace, separate, 0, part.Note,
                         checkedProduct(quantity, part.Number), side);
    }
}

bool TzxfFittingEngine::StrikerFitsSystem(const TzxfFurnComp &comp, const ElementRow *row) const
{
    if (!row || row->CommonGrp == 0)
        return true;
    bool numeric = false;
    int system = comp.FurnSys.toInt(&numeric);
    if (!numeric)
        system = row->CommonGrp;
    if (row->CommonGrp % 100 != 0)
        return row->CommonGrp == system;
    return row->CommonGrp / 100 == system / 100;
}

// A striker or accessory row counts for a line when its stulp type, side and complect are the
// line's or left open (0, empty), and the chosen properties of the main complect allow it.
namespace {

template<typename Row>
bool PassRowApplies(const CatalogSnapshot &catalog, const Row &row, const TzxfFurnItem &item, int stulpType,
                    const QStringList &properties)
{
    return (row.StulpType == stulpType || row.StulpType == 0)
           && (row.ItemSideNo == item.SideNo || row.ItemSideNo == 0)
           && (row.ItemComplectID == item.ComplectID || row.ItemComplectID.isEmpty())
           && PropertiesAllow(catalog, row.PropKey, properties, 0);
}

} // namespace

void TzxfFittingEngine::AddStrikers(Run &run) const
{
    TzxfFurnComp &comp = run.comp;
    const bool separate = m_context.SeparateLines;
    const int count = comp.Count();
    for (int i = 0; i < count; ++i) {
        // A copy, as lines added below may move the list; only the quantity can change meanwhile
        // (a row may add the line's own article to it), so that is read from the list each time.
        const TzxfFurnItem item = comp.Items[i];
        for (const StrikerRow &row : m_catalog.strikersOfArticle(item.Article)) {
            if (!PassRowApplies(m_catalog, row, item, run.stulpType, comp.Properties))
                continue;
            const ElementRow *element = m_catalog.element(row.Item);
            if (!StrikerFitsSystem(comp, element))
                continue;

            ArticleRequest request;
            request.Element = row.Item;
            request.KnownElement = element;
            request.ComplectName = StrikerComplectName;
            request.ProfSys = comp.ProfSys;
            request.Required = true;
            request.Direct = run.direct;
            request.StulpType = run.stulpType;
            request.ProfWidth = 0;
            request.Rebate = run.rebate;

            QString article;
            std::int32_t handleHeight = 0;
            if (!m_selector.SelectElementArticle(request, article, handleHeight))
                continue;
            const QString trace = separate ? QStringLiteral("%1 -> Элемент:%2 -> Артикул:%3")
                                                 .arg(item.Trace, row.Item, article)
                                           : QString();
            comp.AddItem(m_catalog, article, item.ComplectID, trace, separate, 0, item.Note,
                         checkedProduct(row.Number, comp.Items[i].Quantity), item.SideNo);
        }
    }
}

void TzxfFittingEngine::AddCovers(Run &run) const
{
    TzxfFurnComp &comp = run.comp;
    const bool separate = m_context.SeparateLines;
    const int count = comp.Count();
    for (int i = 0; i < count; ++i) {
        const TzxfFurnItem item = comp.Items[i];
        const auto rows = m_catalog.coversOfArticle(item.Article);
        if (rows.empty())
            continue;
        const auto onSide = [&](const CoverRow &row) { return row.ItemSideNo == item.SideNo || row.ItemSideNo == 0; };
        const bool anyInColour = std::any_of(rows.begin(), rows.end(), [&](const CoverRow &row) {
            return row.Color == run.coverColor && onSide(row);
        });
        const QString colour = anyInColour ? run.coverColor : QString();
        for (const CoverRow &row : rows) {
            if (row.Color != colour || !onSide(row))
                continue;
            const QString trace = separate ? QStringLiteral("%1 -> Артикул:%2").arg(item.Trace, row.AccessoryID)
                                           : QString();
            comp.AddItem(m_catalog, row.AccessoryID, item.ComplectID, trace, separate, 0, item.Note,
                         checkedProduct(row.Number, comp.Items[i].Quantity), item.SideNo);
        }
    }
}

void TzxfFittingEngine::AddAccessories(Run &run) const
{
    TzxfFurnComp &comp = run.comp;
    const bool separate = m_context.SeparateLines;
    const int count = comp.Count();
    for (int i = 0; i < count; ++i) {
        const TzxfFurnItem item = comp.Items[i];
        for (const AccessoryRow &row : m_catalog.accessoriesOfArticle(item.Article)) {
            if (!PassRowApplies(m_catalog, row, item, run.stulpType, comp.Properties))
                continue;
            const QString trace = separate ? QStringLiteral("%1 -> Артикул:%2").arg(item.Trace, row.AccessoryID)
                                           : QString();
            comp.AddItem(m_catalog, row.AccessoryID, item.ComplectID, trace, separate, 0, item.Note,
                         checkedProduct(row.Number, comp.Items[i].Quantity), item.SideNo);
        }
    }
}

void TzxfFittingEngine::FinishItems(TzxfFurnComp &comp) const
{
    std::erase_if(comp.Items, [](const TzxfFurnItem &item) { return item.Quantity == 0; });
    std::stable_sort(comp.Items.begin(), comp.Items.end(), [](const TzxfFurnItem &a, const TzxfFurnItem &b) {
        return Cp1251Compare(a.Article, b.Article) < 0;
    });
}

void TzxfFittingEngine::ApplySideRoles(TzxfFurnComp &comp) const
{
    if (comp.HasNoComplects()) {
        comp.Reset();
        return;
    }
    comp.Images[0] = GetComplectImage(m_catalog, comp.Complect);
    comp.Images[1] = GetComplectImage(m_catalog, comp.Handle);
    comp.Images[2] = comp.Hinges.isEmpty() ? 20 : GetComplectImage(m_catalog, comp.Hinges);
    comp.Images[3] = GetComplectImage(m_catalog, comp.Closer);
    comp.ScreenColors[0] = GetComplectScreenColor(m_catalog, comp.Handle);
    comp.ScreenColors[1] = GetComplectScreenColor(m_catalog, comp.Hinges.isEmpty() ? comp.Complect : comp.Hinges);
    comp.ScreenColors[2] = GetComplectScreenColor(m_catalog, comp.Closer);

    if (!comp.Sash)
        return;
    TzxfFlugel &sash = *comp.Sash;
    if (comp.Complect.isEmpty()) {
        for (auto &side : sash.Sides) {
            side->ClearRoles();
            side->HandlePos = 0;
        }
        return;
    }
    const bool handleChosen = !comp.Handle.isEmpty() || (comp.Images[0] >= 1 && comp.Images[0] <= 5);
    for (const ComplectSideRow &row : m_catalog.sidesOfComplect(comp.Complect)) {
        const int i = row.Side - 1;
        if (i < 0 || i >= sash.SideCount())
            continue;
        TzxfLine &side = *sash.Sides[i];
        side.IsAxis = row.OpenMode == 1;
        if (side.IsAxis)
            side.ApexSide = row.RotSide - 1;
        side.Handled = row.Handled == 1 && handleChosen;
        if (!side.Handled) {
            side.HandlePos = 0;
        } else {
            const std::int32_t position = comp.UseUserHandleHeight ? comp.UserHandleHeight
                                                                   : Round(sash.SideLength(i) / 2.0);
            side.SetHandle(position, GetSideHandleDirect(m_catalog, comp.Complect, row.Side) != 0);
        }
        side.Banded = row.Banded == 1;
        side.Drived = row.Drived == 1;
    }
}

bool TzxfFittingEngine::ComplectFitsSash(const TzxfFlugel &sash, const QString &complectID) const
{
    const auto rows = m_catalog.sidesOfComplect(complectID);
    if (qsizetype(rows.size()) != sash.SideCount())
        return false;
    for (const ComplectSideRow &row : rows) {
        const int i = row.Side - 1;
        if (i < 0 || i >= sash.SideCount())
            return false;
        const TzxfLine &side = *sash.Sides[i];
        const int size = Round(side.ChordLength() / 10.0);
        if (size < row.MinSize || size > row.MaxSize)
            return false;
        const float angle = sash.VertexAngle(i);
        if (angle < row.MinAngle || angle > row.MaxAngle)
            return false;
        const int radius = Round(side.Radius1 / 10.0);
        if (radius < row.MinRadius || radius > row.MaxRadius)
            return false;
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
