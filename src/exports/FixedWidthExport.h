#pragma once

#include "exports/ExportFormat.h"
#include "exports/FixedWidthText.h"

namespace zxf {

// What the TBM and Vorne text files share: the five head lines, the ruled column header, one
// record per material line and the signature block, all in one line width.
class FixedWidthExport : public ExportFormat
{
public:
    QString fileExtension() const override { return QStringLiteral("txt"); }

    QByteArray compose(const ExportRequest &request, const TzxfMatList &materials, const CatalogSnapshot &catalog,
                       const QString &fileName) const override;

    // The quantity as a whole number, rounded half away from zero ("%.0f").
    static QString wholeQuantity(float quantity);

protected:
    virtual int lineWidth() const = 0;
    virtual QString columnHeader() const = 0;
    // The blanks before "Заявку составил" on the last line.
    virtual int signatureIndent() const = 0;
    // The material lines in the order the file lists them.
    virtual TzxfMatList orderedLines(const TzxfMatList &materials) const { return materials; }
    virtual void addRecord(FixedWidthText &text, const TzxfMatListItem &line, const CatalogSnapshot &catalog) const = 0;
    // The four fields both files start a record with: the maker number (which 1 or 2), the
    // catalog name, the whole quantity and the unit.
    static std::vector<FixedField> articleFields(const TzxfMatListItem &line, const CatalogSnapshot &catalog,
                                                 int makerNumber);
};

} // namespace zxf
