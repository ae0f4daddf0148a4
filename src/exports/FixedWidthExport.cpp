/*
 * Composes the fixed-width layout shared by the two text formats: five indented head lines, a
 * ruled column header, one record per material line, then a blank line and the signature, each
 * padded to lineWidth(). Subclasses supply the width, the header text, the signature indent, the
 * line order and the record itself. articleFields builds the four fields both subclasses put at
 * the start of a record.
 */
#include "exports/FixedWidthExport.h"

#include "catalog/CatalogLookups.h"

#include <cmath>

namespace zxf {

namespace {

// Twenty blanks before each head-line label.
const QString kHeadIndent(20, QLatin1Char(' '));

} // namespace

QString FixedWidthExport::wholeQuantity(float quantity)
{
    // + 0.0 turns the -0 of a small negative amount into 0
    return QString::number(std::round(double(quantity)) + 0.0, 'f', 0);
}

std::vector<FixedField> FixedWidthExport::articleFields(const TzxfMatListItem &line, const CatalogSnapshot &catalog,
                                                       int makerNumber)
{
    using Align = FixedField::Align;
    // Only the quantity and the unit are right-aligned, so only they can be refused as too wide;
    // the article (16 characters) and the name (45) are cut to fit.
    return {{GetProdArticle(catalog, line.Code, makerNumber, true), 16, Align::Left, {}},
            {GetArticleName(catalog, line.Code), 45, Align::Left, {}},
            {wholeQuantity(line.Quantity), 7, Align::Right, QStringLiteral("количество")},
            {GetArticleUnit(catalog, line.Code), 9, Align::Right, QStringLiteral("единица измерения")}};
}

QByteArray FixedWidthExport::compose(const ExportRequest &request, const TzxfMatList &materials,
                                     const CatalogSnapshot &catalog, const QString &) const
{
    const int width = lineWidth();
    const QString rule(width, QLatin1Char('-'));
    FixedWidthText text;
    text.addLine(kHeadIndent + QStringLiteral("Шифр фирмы ") + request.FirmID);
    text.addLine(kHeadIndent + QStringLiteral("Фирма ") + request.FirmName);
    text.addLine(kHeadIndent + QStringLiteral("Заявка № ") + QString::number(request.OrderNo));
    text.addLine(kHeadIndent + QStringLiteral("Название ") + request.OrderName);
    text.addLine(kHeadIndent + QStringLiteral("Дата заявки ") + request.OrderDate.toDateString());
    text.addLine(rule);
    text.addLine(columnHeader());
    text.addLine(rule);
    for (const TzxfMatListItem &line : orderedLines(materials))
        addRecord(text, line, catalog);
    text.addLine(rule);
    // A full-width blank line between the closing rule and the signature, so this line keeps the
    // same length as the others.
    text.addLine(QString(width, QLatin1Char(' ')));
    const QString signature = QString(signatureIndent(), QLatin1Char(' ')) + QStringLiteral("Заявку составил")
                              + QString(24, QLatin1Char('_'));
    text.addLine(signature.leftJustified(width, QLatin1Char(' ')));
    return text.bytes();
}

} // namespace zxf
