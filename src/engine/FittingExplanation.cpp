/*
 * Turns the records the engine collects into Russian reason texts and gives each pass, condition
 * and outcome a fixed key. Describe fills Reason from a given index on through ReasonFor, which
 * sends kept rows to keptReason and refused rows to refusalReason. Both build their sentences from
 * the same helpers: number for measures, range and outside for range conditions, and arcKinds for
 * arc masks. Describe only writes Reason and never adds or removes records, so passing the record
 * count from before a computation describes just the rows that computation appended.
 */
#include "FittingExplanation.h"

#include "core/NumericRules.h"

#include <QStringList>

namespace zxf {

namespace {

// A measure as messages show it: up to two decimals, decimal comma.
QString number(double value)
{
    // RoundTo cuts the value to two decimals first. The 'g' format with precision 15 then drops
    // trailing zeros, so 12.5 prints as "12,5" and 40 as "40", not "40,00".
    return QString::number(RoundTo(value, 2), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The bounds of a row's range condition; a maximum of 0 sets no upper limit.
QString range(const ExplainRecord &r, const QString &unit)
{
    // Any Max that is not positive, negative ones included, falls to the lower-bound form. For
    // example, Min 40, Max 0 and unit "см" give "не менее 40 см".
    if (r.Max > 0)
        return QStringLiteral("от %1 до %2 %3").arg(number(r.Min), number(r.Max), unit);
    return QStringLiteral("не менее %1 %2").arg(number(r.Min), unit);
}

// For example, a width record with Value 35, Min 40 and Max 120 reads "Не взят: ширина створки —
// 35 см, а строка требует от 40 до 120 см".
QString outside(const ExplainRecord &r, const QString &what, const QString &unit)
{
    return QStringLiteral("Не взят: %1 — %2 %3, а строка требует %4").arg(what, number(r.Value), unit, range(r, unit));
}

// Only bits 2, 4 and 8 are named, and any other bits are ignored. Mask 6 gives "полуокружность,
// сегментная арка", while a mask with none of the three gives the "not an arc" text. The same
// function renders both the side's kind and the row's allowed kinds.
QString arcKinds(int mask)
{
    QStringList kinds;
    if (mask & 2)
        kinds << QStringLiteral("полуокружность");
    if (mask & 4)
        kinds << QStringLiteral("сегментная арка");
    if (mask & 8)
        kinds << QStringLiteral("эллиптическая дуга");
    return kinds.isEmpty() ? QStringLiteral("не дуга этих видов") : kinds.join(QStringLiteral(", "));
}

QString keptReason(const ExplainRecord &r)
{
    // Outcomes set by article selection have their own texts. NotAsked falls through to the pass
    // check below.
    switch (r.Outcome) {
    case ArticleOutcome::Chosen:
        return QStringLiteral("Взят: артикул %1 (подошло вариантов: %2), количество %3")
            .arg(r.Article)
            .arg(r.Candidates)
            .arg(r.Quantity);
    case ArticleOutcome::ChosenWithoutColor:
        return QStringLiteral("Взят: артикул %1 без цвета (вариантов в цвете \"%2\" нет), количество %3")
            .arg(r.Article, r.Expected)
            .arg(r.Quantity);
    case ArticleOutcome::Virtual:
        return QStringLiteral("Взят: виртуальный элемент без собственного артикула, количество %1; "
                              "учитываются его составные части")
            .arg(r.Quantity);
    case ArticleOutcome::NoVariants:
        return QStringLiteral("Условия выполнены, но у элемента нет вариантов артикулов: строки нет в списке");
    case ArticleOutcome::NoneMatched:
        return QStringLiteral("Условия выполнены, но ни один из %1 вариантов артикулов не подошел: строки нет в "
                              "списке.\r\nИскомый запрос: %2")
            .arg(r.Candidates)
            .arg(r.Filter);
    case ArticleOutcome::NotAsked:
        break;
    }
    // Cover and accessory rows name their article themselves, so Element already holds it. Any
    // other kept row still NotAsked had no article chosen, and the text says the computation
    // stopped with an error.
    if (r.Pass == ExplainPass::Cover || r.Pass == ExplainPass::Accessory)
        return QStringLiteral("Взят: артикул %1, количество %2").arg(r.Element).arg(r.Quantity);
    return QStringLiteral("Условия выполнены; расчет прерван ошибкой до выбора артикула");
}

QString refusalReason(const ExplainRecord &r)
{
    // Number holds the side or vertex for the geometric conditions, so it is formatted once here
    // for every case that needs it.
    const QString side = QString::number(r.Number);
    switch (r.Failed) {
    case ExplainCondition::Properties:
        // Number is printed here as the property key, and Expected holds the values the row
        // allows.
        return QStringLiteral("Не взят: выбранное значение свойства %1 не входит в значения строки (ключ свойств "
                              "%2: %3)")
            .arg(number(r.Value), QString::number(r.Number), r.Expected);
    case ExplainCondition::PartnerArticle:
        return QStringLiteral("Не взят: в составе смежной створки нет артикула %1").arg(r.Expected);
    case ExplainCondition::Width: return outside(r, QStringLiteral("ширина створки"), QStringLiteral("см"));
    case ExplainCondition::Height: return outside(r, QStringLiteral("высота створки"), QStringLiteral("см"));
    case ExplainCondition::SideLength:
        return outside(r, QStringLiteral("длина стороны %1").arg(side), QStringLiteral("мм"));
    case ExplainCondition::Radius:
        return outside(r, QStringLiteral("радиус стороны %1").arg(side), QStringLiteral("мм"));
    case ExplainCondition::RadiusKind:
        // Value is stored as a double, so it is cast back to int before it is read as an arc-kind
        // mask.
        return QStringLiteral("Не взят: сторона %1 — %2, а строка допускает: %3")
            .arg(side, arcKinds(int(r.Value)), arcKinds(r.RowValue));
    case ExplainCondition::Angle:
        return outside(r, QStringLiteral("угол при вершине %1").arg(side), QStringLiteral("град."));
    case ExplainCondition::StulpType:
        return QStringLiteral("Не взят: тип штульпа %1 не входит в типы строки (маска %2)")
            .arg(number(r.Value))
            .arg(r.RowValue);
    case ExplainCondition::PartnerSideLength:
        return outside(r, QStringLiteral("длина стороны %1 смежной створки").arg(side), QStringLiteral("мм"));
    case ExplainCondition::LineStulpType:
        return QStringLiteral("Не взят: строка для типа штульпа %1, у створки тип %2").arg(r.RowValue).arg(number(r.Value));
    case ExplainCondition::LineSide:
        return QStringLiteral("Не взят: строка для стороны %1, а %2 на стороне %3")
            .arg(QString::number(r.RowValue), r.Source, number(r.Value));
    case ExplainCondition::LineComplect:
        return QStringLiteral("Не взят: строка для комплекта %1, а %2 из комплекта %3")
            .arg(r.Expected, r.Source, r.Actual);
    case ExplainCondition::SystemGroup:
        return QStringLiteral("Не взят: группа систем элемента %1 не подходит к системе %2")
            .arg(r.RowValue)
            .arg(number(r.Value));
    // There are three cases. If Actual is empty, there is no cover in the chosen colour, so
    // colourless covers are taken and this coloured row is dropped. If Expected is empty, the row
    // is colourless but coloured covers exist. Otherwise the two colours simply differ.
    case ExplainCondition::CoverColor:
        if (r.Actual.isEmpty())
            return QStringLiteral("Не взят: цвет строки \"%1\", а накладок в выбранном цвете нет: берутся накладки "
                                  "без цвета")
                .arg(r.Expected);
        if (r.Expected.isEmpty())
            return QStringLiteral("Не взят: строка без цвета, а накладки есть в цвете \"%1\"").arg(r.Actual);
        return QStringLiteral("Не взят: цвет строки \"%1\", накладки берутся в цвете \"%2\"").arg(r.Expected, r.Actual);
    // None marks a kept row. ReasonFor never sends kept rows here, so this and any unknown value
    // give an empty string.
    case ExplainCondition::None:
        break;
    }
    return QString();
}

} // namespace

void FittingExplanation::Describe(std::size_t first)
{
    // An index at or past the end describes nothing. Reasons already present in the range are
    // overwritten.
    for (std::size_t i = first; i < Records.size(); ++i)
        Records[i].Reason = ReasonFor(Records[i]);
}

QString FittingExplanation::ReasonFor(const ExplainRecord &record)
{
    return record.Kept ? keptReason(record) : refusalReason(record);
}

QString FittingExplanation::PassKey(ExplainPass pass)
{
    switch (pass) {
    case ExplainPass::SetRow: return QStringLiteral("setRow");
    case ExplainPass::CompositePart: return QStringLiteral("compositePart");
    case ExplainPass::Striker: return QStringLiteral("striker");
    case ExplainPass::Cover: return QStringLiteral("cover");
    case ExplainPass::Accessory: return QStringLiteral("accessory");
    }
    // A value outside the enumerators gives an empty key, here and in the two key functions below.
    return QString();
}

QString FittingExplanation::ConditionKey(ExplainCondition condition)
{
    switch (condition) {
    case ExplainCondition::None: return QStringLiteral("none");
    case ExplainCondition::Properties: return QStringLiteral("properties");
    case ExplainCondition::PartnerArticle: return QStringLiteral("partnerArticle");
    case ExplainCondition::Width: return QStringLiteral("width");
    case ExplainCondition::Height: return QStringLiteral("height");
    case ExplainCondition::SideLength: return QStringLiteral("sideLength");
    case ExplainCondition::Radius: return QStringLiteral("radius");
    case ExplainCondition::RadiusKind: return QStringLiteral("radiusKind");
    case ExplainCondition::Angle: return QStringLiteral("angle");
    case ExplainCondition::StulpType: return QStringLiteral("stulpType");
    case ExplainCondition::PartnerSideLength: return QStringLiteral("partnerSideLength");
    case ExplainCondition::LineStulpType: return QStringLiteral("lineStulpType");
    case ExplainCondition::LineSide: return QStringLiteral("lineSide");
    case ExplainCondition::LineComplect: return QStringLiteral("lineComplect");
    case ExplainCondition::SystemGroup: return QStringLiteral("systemGroup");
    case ExplainCondition::CoverColor: return QStringLiteral("coverColor");
    }
    return QString();
}

QString FittingExplanation::OutcomeKey(ArticleOutcome outcome)
{
    switch (outcome) {
    case ArticleOutcome::NotAsked: return QStringLiteral("notAsked");
    case ArticleOutcome::Chosen: return QStringLiteral("chosen");
    case ArticleOutcome::ChosenWithoutColor: return QStringLiteral("chosenWithoutColor");
    case ArticleOutcome::Virtual: return QStringLiteral("virtual");
    case ArticleOutcome::NoVariants: return QStringLiteral("noVariants");
    case ArticleOutcome::NoneMatched: return QStringLiteral("noneMatched");
    }
    return QString();
}

} // namespace zxf
