#include "exports/VorneExportFormat.h"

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

// The first maker number, then the money columns in the order and under the headings the
// distributor's reader expects, even where a heading reads oddly: "Цена без скидки" holds Sum,
// "Сумма" holds Cost.
void VorneExportFormat::addRecord(FixedWidthText &text, const TzxfMatListItem &line,
                                  const CatalogSnapshot &catalog) const
{
    using Align = FixedField::Align;
    std::vector<FixedField> fields = articleFields(line, catalog, 1);
    fields.push_back({moneyText(line.Sum), 17, Align::Right, QStringLiteral("цена без скидки")});
    fields.push_back({moneyText(line.Reserved5), 17, Align::Right, QStringLiteral("скидка")});
    fields.push_back({moneyText(line.Price), 17, Align::Right, QStringLiteral("цена со скидкой")});
    fields.push_back({moneyText(line.Cost), 17, Align::Right, QStringLiteral("сумма")});
    text.addRecord(fields, line.Code);
}

} // namespace zxf
