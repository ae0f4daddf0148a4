#pragma once

#include "reports/ReportTemplate.h"

#include <QString>

namespace zxf {

// Reads report templates (XML, docs/report-templates.md). A file that is not well-formed XML,
// an unknown element, attribute or value, bands in an impossible order, a missing picture file
// or a field expression that does not compile raise ReportTemplateError with the file, the line
// and the object. Names that only the data source knows are checked when the report runs.
class ReportTemplateReader
{
public:
    static ReportTemplate readFile(const QString &path);
    // The text of a template (the template editor's buffer); fileName is only for messages,
    // picture files are looked up in folder.
    static ReportTemplate readText(const QString &xml, const QString &fileName, const QString &folder);
};

} // namespace zxf
