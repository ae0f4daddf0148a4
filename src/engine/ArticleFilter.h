#pragma once

#include <QString>
#include <cstdint>

namespace zxf {

struct ArticleRequest;
struct ElementArticleRow;
struct ElementRow;

// The conditions an element's article variants must meet: built once per selection from the
// element's condition flags and the sash's values. The same conditions exist as text, the
// form in which the not-found message shows them.
class ArticleFilter
{
public:
    // Raises "Для комплекта фурнитуры [%s]\r\nне указана система ответных планок!" when the
    // element asks for a striker-plate system and the request has none.
    ArticleFilter(const ElementRow &element, const ArticleRequest &request);

    // The whole filter, including the colour clause when the element has one. Built on
    // demand: only messages show it.
    QString Text() const;
    // The same filter for variants without colour, used when the coloured one finds nothing.
    QString FallbackText() const;
    bool UsesColor() const { return m_hasColor; }

    // For the element's own variant rows (the ID clause is not compared again).
    bool Matches(const ElementArticleRow &row) const;
    bool MatchesFallback(const ElementArticleRow &row) const;

private:
    QString textWithoutColor() const;
    bool matchesAllButColor(const ElementArticleRow &row) const;

    int m_kind = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    double m_l1 = 0;
    double m_l2 = 0;
    double m_angle = 0;
    double m_r1 = 0;
    double m_r2 = 0;

    bool m_hasFalzLuft = false;
    bool m_hasFalzSize = false;
    bool m_hasFalzPos = false;
    bool m_checkWeight = false;
    bool m_hasDornMass = false;
    bool m_checkThickness = false;
    bool m_checkProfWidth = false;
    bool m_hasProfSys = false;
    bool m_checkStulpType = false;
    bool m_checkDirect = false;
    bool m_hasColor = false;

    std::int32_t m_falzLuft = 0;
    std::int32_t m_falzSize = 0;
    std::int32_t m_falzPos = 0;
    double m_weight = 0;
    double m_dornMass = 0;
    double m_thickness = 0;
    double m_profWidth = 0;
    std::int32_t m_stulpType = 0;
    std::int32_t m_direct = 0;
    QString m_profSys;
    QString m_element;
    QString m_color;
};

} // namespace zxf
