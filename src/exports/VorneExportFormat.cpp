#include "exports/VorneExportFormat.h"

#include "catalog/CatalogLookups.h"

namespace zxf {

QString VorneExportFormat::moneyText(Money value)
{
    return value.toString(4).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString VorneExportFormat::writeErrorFrame() const
{
    return QStringLiteral("Ошибка записи данных в файл экспорта Ворне Бела %1!\r\n%2");
}

QString VorneExportFormat::columnHeader() const
{
    return QStringLiteral("    Артикул                       Название                      Кол.  Ед.изм. Цена без "
                          "скидки      Скидка       Цена со скидкой        Сумма        ");
}

TzxfMatList VorneExportFormat::orderedLines(const TzxfMatList &materials) const
{
    TzxfMatList sorted = materials;
    SortMatListByCode(sorted);
    return sorted;
}

// The money columns keep the order and headings the distributor's reader expects, even where
// a heading reads oddly: "Цена без скидки" holds Sum, "Сумма" holds Cost.
void VorneExportFormat::addRecord(FixedWidthText &text, const TzxfMatListItem &line,
                                  const CatalogSnapshot &catalog) const
{
    using Align = FixedField::Align;
    text.addRecord({{GetProdArticle(catalog, line.Code, 1, true), 16, Align::Left, {}},
                    {GetArticleName(catalog, line.Code), 45, Align::Left, {}},
                    {wholeQuantity(line.Quantity), 7, Align::Right, QStringLiteral("количество")},
                    {GetArticleUnit(catalog, line.Code), 9, Align::Right, QStringLiteral("единица измерения")},
                    {moneyText(line.Sum), 17, Align::Right, QStringLiteral("цена без скидки")},
                    {moneyText(line.Reserved5), 17, Align::Right, QStringLiteral("скидка")},
                    {moneyText(line.Price), 17, Align::Right, QStringLiteral("цена со скидкой")},
                    {moneyText(line.Cost), 17, Align::Right, QStringLiteral("сумма")}},
                   line.Code);
}

} // namespace zxf
