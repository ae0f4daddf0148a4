#pragma once

#include "exports/FixedWidthExport.h"

namespace zxf {

// The request file of the distributor "Ворне Бела": the TBM layout widened to 148 columns by
// four money columns, the lines always in article-code order.
class VorneExportFormat final : public FixedWidthExport
{
public:
    ExportKind kind() const override { return ExportKind::Vorne; }
    QString nameFilter() const override { return QStringLiteral("Ворне Бела (*.txt)"); }

    // "%.4f" with the comma the files carry as decimal separator.
    static QString moneyText(Money value);

protected:
    QString writeErrorFrame() const override;
    int lineWidth() const override { return 148; }
    QString columnHeader() const override;
    int signatureIndent() const override { return 64; }
    TzxfMatList orderedLines(const TzxfMatList &materials) const override;
    void addRecord(FixedWidthText &text, const TzxfMatListItem &line, const CatalogSnapshot &catalog) const override;
};

} // namespace zxf
