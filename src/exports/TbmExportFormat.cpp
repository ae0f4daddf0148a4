#include "exports/TbmExportFormat.h"

namespace zxf {

QString TbmExportFormat::writeErrorFrame() const
{
    return QStringLiteral("Ошибка записи данных в файл экспорта ТБМ Навигатор %1!\r\n%2");
}

QString TbmExportFormat::columnHeader() const
{
    return QStringLiteral("    Артикул                       Название                      Кол.  Ед.изм.   ");
}

// The second maker number, the one the TBM program orders by.
void TbmExportFormat::addRecord(FixedWidthText &text, const TzxfMatListItem &line,
                                const CatalogSnapshot &catalog) const
{
    text.addRecord(articleFields(line, catalog, 2), line.Code);
}

} // namespace zxf
