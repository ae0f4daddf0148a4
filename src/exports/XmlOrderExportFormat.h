#pragma once

#include "exports/ExportFormat.h"

namespace zxf {

// The XML order document (the VBH distributor's order and the program's general XML export):
// the declaration with its version only, the root Order with one Property and one ItemList of
// one Item per material line, attributes in a fixed order, no white space between elements,
// UTF-8.
class XmlOrderExportFormat final : public ExportFormat
{
public:
    ExportKind kind() const override { return ExportKind::Xml; }
    QString nameFilter() const override { return QStringLiteral("XML (*.xml)"); }
    QString fileExtension() const override { return QStringLiteral("xml"); }

    QByteArray compose(const ExportRequest &request, const TzxfMatList &materials, const CatalogSnapshot &catalog,
                       const QString &fileName) const override;

protected:
    QString writeErrorFrame() const override;
};

} // namespace zxf
