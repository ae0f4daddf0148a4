/*
 * Builds, for one element and article request, a filter expression text over article rows and an
 * in-memory test of the same conditions. The constructor copies the request values and the
 * element's flags. The kind (1 to 10) picks which dimension ranges apply, and each flag adds one
 * equality or range clause. Text and Matches also test the colour when the element asks for it;
 * FallbackText and MatchesFallback instead require an empty colour. The text and the test read the
 * same rounded members.
 */
#include "ArticleFilter.h"

#include "ArticleRequest.h"
#include "EngineFormat.h"
#include "catalog/CatalogRows.h"
#include "core/Error.h"

#include <algorithm>

namespace zxf {

namespace {

// Both ends are inclusive: with min 100 and max 200, the value 200 matches.
bool between(double min, double max, double value)
{
    return min <= value && max >= value;
}

// Appends a clause: its first form when the text is still empty, else its later form.
void append(QString &text, const QString &first, const QString &later)
{
    text += text.isEmpty() ? first : later;
}

QString f0(double value)
{
    return FormatFilterNumber(value, 0);
}

QString f2(double value)
{
    return FormatFilterNumber(value, 2);
}

// Used only for the kind checks in the constructor.
bool isOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

ArticleFilter::ArticleFilter(const ElementRow &element, const ArticleRequest &request)
    : m_kind(request.Kind), m_profSys(request.ProfSys), m_element(request.Element), m_color(request.Color)
{
    // Only the values the kind and the flags test are rounded as the filter text shows them.
    m_width = request.Width;
    m_height = request.Height;
    // Kind 6 uses both L1 and L2, and kind 10 uses both R1 and R2. Width and height are copied
    // without rounding.
    if (isOneOf(m_kind, {4, 6}))
        m_l1 = FilterValue(request.L1, 0);
    if (isOneOf(m_kind, {5, 6}))
        m_l2 = FilterValue(request.L2, 0);
    if (isOneOf(m_kind, {8, 10}))
        m_r1 = FilterValue(request.R1, 0);
    if (isOneOf(m_kind, {9, 10}))
        m_r2 = FilterValue(request.R2, 0);
    if (m_kind == 7)
        m_angle = FilterValue(request.Angle, 2);

    const RebateParams &rebate = request.Rebate;
    // A flag is on only when it equals 1; any other value leaves its clause out.
    m_hasFalzLuft = element.HasFalzLuft == 1;
    m_hasFalzSize = element.HasFalzSize == 1;
    m_hasFalzPos = element.HasFalzPos == 1;
    m_checkWeight = element.CheckWeight == 1;
    m_hasDornMass = element.HasDornMass == 1;
    m_checkThickness = element.CheckThickness == 1;
    m_checkProfWidth = element.CheckProfWidth == 1;
    m_hasProfSys = element.HasProfSys == 1;
    m_checkStulpType = element.CheckStulpType == 1;
    m_checkDirect = element.CheckDirect == 1;
    m_hasColor = element.HasColor == 1;

    // The rebate values are copied always but compared only when their flags are set.
    m_falzLuft = rebate.FalzLuft;
    m_falzSize = rebate.FalzSize;
    m_falzPos = rebate.FalzPos;
    if (m_checkWeight)
        m_weight = FilterValue(request.Weight, 2);
    if (m_hasDornMass)
        m_dornMass = FilterValue(rebate.DornMass, 2);
    if (m_checkThickness)
        m_thickness = FilterValue(rebate.ProfThickness, 0);
    if (m_checkProfWidth)
        m_profWidth = FilterValue(request.ProfWidth, 0);
    m_stulpType = request.StulpType;
    m_direct = request.Direct;

    // Thrown after every member is set; the message names request.ComplectName.
    if (m_hasProfSys && m_profSys.isEmpty())
        throw Error(QStringLiteral("Для комплекта фурнитуры [%1]\r\nне указана система ответных планок!")
                        .arg(request.ComplectName));
}

// The kind clause comes first, then the flag clauses in a fixed order, and the ID clause always
// comes last. Each clause ends in a space, and append adds "and" from the second one on. Example:
// kind 1, width 800, only HasProfSys set with 'A', element E gives "FFBMin <= 800 and FFBMax >=
// 800 and ProfSys = 'A' and ID='E' ".
QString ArticleFilter::textWithoutColor() const
{
    QString text;
    const QString w = QString::number(m_width), h = QString::number(m_height);
    switch (m_kind) {
    case 1: text = QStringLiteral("FFBMin <= %1 and FFBMax >= %1 ").arg(w); break;
    case 2: text = QStringLiteral("FFHMin <= %1 and FFHMax >= %1 ").arg(h); break;
    case 3: text = QStringLiteral("FFBMin <= %1 and FFBMax >= %1 and FFHMin <= %2 and FFHMax >= %2 ").arg(w, h); break;
    case 4: text = QStringLiteral("FFL1Min <= %1 and FFL1Max >= %1 ").arg(f0(m_l1)); break;
    case 5: text = QStringLiteral("FFL2Min <= %1 and FFL2Max >= %1 ").arg(f0(m_l2)); break;
    case 6:
        text = QStringLiteral("FFL1Min <= %1 and FFL1Max >= %1 and FFL2Min <= %2 and FFL2Max >= %2 ")
                   .arg(f0(m_l1), f0(m_l2));
        break;
    case 7: text = QStringLiteral("FFAMin <= %1 and FFAMax >= %1 ").arg(f2(m_angle)); break;
    case 8: text = QStringLiteral("FFR1Min <= %1 and FFR1Max >= %1 ").arg(f0(m_r1)); break;
    case 9: text = QStringLiteral("FFR2Min <= %1 and FFR2Max >= %1 ").arg(f0(m_r2)); break;
    case 10:
        text = QStringLiteral("FFR1Min <= %1 and FFR1Max >= %1 and FFR2Min <= %2 and FFR2Max >= %2 ")
                   .arg(f0(m_r1), f0(m_r2));
        break;
    // Other kinds add no dimension clause, so the first flag clause takes its first form.
    default: break;
    }
    if (m_hasFalzLuft)
        append(text, QStringLiteral("FalzLuft = %1 ").arg(m_falzLuft), QStringLiteral("and FalzLuft = %1 ").arg(m_falzLuft));
    if (m_hasFalzSize)
        append(text, QStringLiteral("FalzSize = %1 ").arg(m_falzSize), QStringLiteral("and FalzSize = %1 ").arg(m_falzSize));
    if (m_hasFalzPos)
        append(text, QStringLiteral("FalzPos = %1 ").arg(m_falzPos), QStringLiteral("and FalzPos = %1 ").arg(m_falzPos));
    if (m_checkWeight)
        append(text, QStringLiteral("WeightMin <= %1 and  WeightMax >= %1 ").arg(f2(m_weight)),
               QStringLiteral("and WeightMin <= %1 and  WeightMax >= %1 ").arg(f2(m_weight)));
    if (m_hasDornMass)
        append(text, QStringLiteral("DornMassMin <= %1 and DornMassMax >= %1 ").arg(f2(m_dornMass)),
               QStringLiteral("and DornMassMin <= %1 and DornMassMax >= %1 ").arg(f2(m_dornMass)));
    if (m_checkThickness)
        append(text, QStringLiteral("ThicknessMin <= %1 and ThicknessMax >= %1 ").arg(f0(m_thickness)),
               QStringLiteral(" and ThicknessMin <= %1 and ThicknessMax >= %1 ").arg(f0(m_thickness)));
    if (m_checkProfWidth)
        append(text, QStringLiteral("ProfWidthMin <= %1 and ProfWidthMax >= %1 ").arg(f0(m_profWidth)),
               QStringLiteral(" and ProfWidthMin <= %1 and ProfWidthMax >= %1 ").arg(f0(m_profWidth)));
    if (m_hasProfSys)
        append(text, QStringLiteral("ProfSys = '%1' ").arg(m_profSys), QStringLiteral("and ProfSys = '%1' ").arg(m_profSys));
    if (m_checkStulpType)
        append(text, QStringLiteral("StulpType = %1 ").arg(m_stulpType), QStringLiteral("and StulpType = %1 ").arg(m_stulpType));
    // Rows with Direct 3 match whatever direction is asked for.
    if (m_checkDirect)
        append(text, QStringLiteral("(Direct = %1 or Direct = %2) ").arg(3).arg(m_direct),
               QStringLiteral("and (Direct = %1 or Direct = %2) ").arg(3).arg(m_direct));
    append(text, QStringLiteral("ID='%1' ").arg(m_element), QStringLiteral("and ID='%1' ").arg(m_element));
    return text;
}

// The colour clause is added only when the element has the colour flag.
QString ArticleFilter::Text() const
{
    QString text = textWithoutColor();
    if (m_hasColor)
        append(text, QStringLiteral("Color = '%1' ").arg(m_color), QStringLiteral("and Color = '%1' ").arg(m_color));
    return text;
}

// The empty-colour clause is added whatever the element's colour flag is.
QString ArticleFilter::FallbackText() const
{
    const QString text = textWithoutColor();
    return text.isEmpty() ? QStringLiteral("Color = '' ") : text + QStringLiteral("and Color = '' ");
}

// Tests the same conditions in the same order as textWithoutColor, with the same rounded members,
// so a row matches exactly when the text would select it (the ID clause aside).
bool ArticleFilter::matchesAllButColor(const ElementArticleRow &row) const
{
    switch (m_kind) {
    case 1: if (!between(row.FFBMin, row.FFBMax, m_width)) return false; break;
    case 2: if (!between(row.FFHMin, row.FFHMax, m_height)) return false; break;
    case 3:
        if (!between(row.FFBMin, row.FFBMax, m_width) || !between(row.FFHMin, row.FFHMax, m_height))
            return false;
        break;
    case 4: if (!between(row.FFL1Min, row.FFL1Max, m_l1)) return false; break;
    case 5: if (!between(row.FFL2Min, row.FFL2Max, m_l2)) return false; break;
    case 6:
        if (!between(row.FFL1Min, row.FFL1Max, m_l1) || !between(row.FFL2Min, row.FFL2Max, m_l2))
            return false;
        break;
    case 7: if (!between(row.FFAMin, row.FFAMax, m_angle)) return false; break;
    case 8: if (!between(row.FFR1Min, row.FFR1Max, m_r1)) return false; break;
    case 9: if (!between(row.FFR2Min, row.FFR2Max, m_r2)) return false; break;
    case 10:
        if (!between(row.FFR1Min, row.FFR1Max, m_r1) || !between(row.FFR2Min, row.FFR2Max, m_r2))
            return false;
        break;
    default: break;
    }
    if (m_hasFalzLuft && row.FalzLuft != m_falzLuft)
        return false;
    if (m_hasFalzSize && row.FalzSize != m_falzSize)
        return false;
    if (m_hasFalzPos && row.FalzPos != m_falzPos)
        return false;
    if (m_checkWeight && !between(row.WeightMin, row.WeightMax, m_weight))
        return false;
    if (m_hasDornMass && !between(row.DornMassMin, row.DornMassMax, m_dornMass))
        return false;
    if (m_checkThickness && !between(row.ThicknessMin, row.ThicknessMax, m_thickness))
        return false;
    if (m_checkProfWidth && !between(row.ProfWidthMin, row.ProfWidthMax, m_profWidth))
        return false;
    if (m_hasProfSys && row.ProfSys != m_profSys)
        return false;
    if (m_checkStulpType && row.StulpType != m_stulpType)
        return false;
    // As in the text, Direct 3 matches any requested direction.
    if (m_checkDirect && row.Direct != 3 && row.Direct != m_direct)
        return false;
    return true; // the rows offered are the element's own (ID = element)
}

// Without the colour flag, rows of any colour match.
bool ArticleFilter::Matches(const ElementArticleRow &row) const
{
    return matchesAllButColor(row) && (!m_hasColor || row.Color == m_color);
}

// Requires an empty colour even when the element has no colour flag.
bool ArticleFilter::MatchesFallback(const ElementArticleRow &row) const
{
    return matchesAllButColor(row) && row.Color.isEmpty();
}

} // namespace zxf
