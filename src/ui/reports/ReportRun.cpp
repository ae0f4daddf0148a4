#include "ui/reports/ReportRun.h"

#include "core/Error.h"

namespace zxf {

namespace {

ReportTemplateLoader &installedLoader()
{
    static ReportTemplateLoader loader;
    return loader;
}

// The band report engine's side: load the template, hand it the data source.
std::unique_ptr<ReportTemplateRun> loadWithEngine(const QString &, ReportDataProvider &)
{
    throw Error(QStringLiteral("Построитель отчетов не подключен к программе"));
}

} // namespace

std::unique_ptr<ReportTemplateRun> LoadReportTemplate(const QString &fileName, ReportDataProvider &data)
{
    const ReportTemplateLoader &loader = installedLoader();
    return loader ? loader(fileName, data) : loadWithEngine(fileName, data);
}

void SetReportTemplateLoader(ReportTemplateLoader loader) { installedLoader() = std::move(loader); }

} // namespace zxf
