#pragma once

#include "exports/FixedWidthExport.h"

namespace zxf {

// The request file of the "ТБМ Навигатор" ordering program: 80 columns, one line per article
// with its second maker number, name, quantity and unit, in material-list order.
class TbmExportFormat final : public FixedWidthExport
{
public:
    ExportKind kind() const override { return ExportKind::Tbm; }
    QString nameFilter() const override { return QStringLiteral("ТБМ Навигатор (*.txt)"); }

protected:
    QString writeErrorFrame() const override;
    int lineWidth() const override { return 80; }
    QString columnHeader() const override;
    int signatureIndent() const override { return 20; }
    void addRecord(FixedWidthText &text, const TzxfMatListItem &line, const CatalogSnapshot &catalog) const override;
};

} // namespace zxf
