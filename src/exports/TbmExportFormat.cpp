#include "exports/TbmExportFormat.h"

#include "catalog/CatalogLookups.h"

namespace zxf {

QString TbmExportFormat::writeErrorFrame() const
{
    return QStringLiteral("Ошибка записи данных в файл экспорта ТБМ Навигатор %1!\r\n%2");
}

QString TbmExportFormat::columnHeader() const
{
    return QStringLiteral("    Артикул                       Название                      Кол.  Ед.изм.   ");
}

void TbmExportFormat::addRecord(FixedWidthText &text, const TzxfMatListItem &line,
                                const CatalogSnapshot &catalog) const
{
    using Align = FixedField::Align;
    text.addRecord({{GetProdArticle(catalog, line.Code, 2, true), 16, Align::Left, {}},
                    {GetArticleName(catalog, line.Code), 45, Align::Left, {}},
                    {wholeQuantity(line.Quantity), 7, Align::Right, QStringLiteral("количество")},
                    {GetArticleUnit(catalog, line.Code), 9, Align::Right, QStringLiteral("единица измерения")}},
                   line.Code);
}

} // namespace zxf
