#pragma once

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace zxf {

class ReportDataProvider;

// One report template loaded and bound to its data source, ready to be shown or printed.
class ReportTemplateRun
{
public:
    virtual ~ReportTemplateRun() = default;
    // The report in the preview window (pages, zoom, print, save as PDF), modal; printing from
    // it goes to the program's printer.
    virtual void preview(QWidget *parent) = 0;
    // Every page on the printer, `copies` times, the copies not collated.
    virtual void print(QPrinter &printer, int copies) = 0;
};

// Loads a template file and binds it to the data; raises zxf::Error with the reason (file,
// line and object) when the template cannot be used.
std::unique_ptr<ReportTemplateRun> LoadReportTemplate(const QString &fileName, ReportDataProvider &data);

// Tests put a loader of their own here (an empty one brings the report engine back).
using ReportTemplateLoader =
    std::function<std::unique_ptr<ReportTemplateRun>(const QString &fileName, ReportDataProvider &data)>;
void SetReportTemplateLoader(ReportTemplateLoader loader);

} // namespace zxf
