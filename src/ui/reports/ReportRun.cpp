#include "ui/reports/ReportRun.h"

#include "core/Error.h"
#include "reports/ReportEngine.h"
#include "reports/ReportTemplateReader.h"
#include "ui/reports/ReportPreviewDialog.h"

#include <QPrinter>

namespace zxf {

namespace {

ReportTemplateLoader &installedLoader()
{
    static ReportTemplateLoader loader;
    return loader;
}

// A template of the band report engine on the report data, laid out anew for every output.
class EngineTemplateRun : public ReportTemplateRun
{
public:
    EngineTemplateRun(ReportTemplate reportTemplate, ReportDataProvider &data)
        : m_template(std::move(reportTemplate))
        , m_data(data)
    {
    }

    void preview(QWidget *parent) override
    {
        ReportPreviewDialog dialog(parent);
        // Modal from the moment it shows, while the report is still being laid out: the list
        // behind must not start another run on the same data.
        dialog.setWindowModality(Qt::ApplicationModal);
        if (dialog.prepare(m_template, &m_data))
            dialog.exec();
    }

    void print(QPrinter &printer, int copies) override
    {
        const ReportDocument document = layOut();
        printer.setDocName(document.title);
        if (!PrintReportDocument(printer, document, copies))
            throw Error(QStringLiteral("Принтер %1 не принял отчет").arg(printer.printerName()));
    }

private:
    ReportDocument layOut()
    {
        std::optional<ReportDocument> document = ReportEngine(m_template, &m_data).run();
        if (!document)
            throw Error(QStringLiteral("Построение отчета прервано"));
        return std::move(*document);
    }

    ReportTemplate m_template;
    ReportDataProvider &m_data;
};

std::unique_ptr<ReportTemplateRun> loadWithEngine(const QString &fileName, ReportDataProvider &data)
{
    return std::make_unique<EngineTemplateRun>(ReportTemplateReader::readFile(fileName), data);
}

} // namespace

std::unique_ptr<ReportTemplateRun> LoadReportTemplate(const QString &fileName, ReportDataProvider &data)
{
    const ReportTemplateLoader &loader = installedLoader();
    return loader ? loader(fileName, data) : loadWithEngine(fileName, data);
}

void SetReportTemplateLoader(ReportTemplateLoader loader) { installedLoader() = std::move(loader); }

} // namespace zxf
