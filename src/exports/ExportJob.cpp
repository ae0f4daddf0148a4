/*
 * Runs one export from start to end: it confirms an overwrite, stores the dialog's values,
 * collects the subject's materials and writes them through the format. Each failure is shown
 * through the message boxes and reported as a Result.
 */
#include "exports/ExportJob.h"

#include "core/Error.h"
#include "core/Messages.h"
#include "exports/ExportFormat.h"
#include "exports/ExportSettings.h"

#include <QDir>
#include <QFileInfo>

namespace zxf {

ExportJob::ExportJob(ExportKind kind, const ExportSubject &subject, const CatalogSnapshot &catalog,
                     const PriceContext &prices)
    : m_kind(kind), m_subject(subject), m_catalog(catalog), m_prices(prices)
{
}

ExportJob::Result ExportJob::run(const ExportRequest &request)
{
    // A missing file skips the question; a declined question returns before anything is stored.
    if (QFileInfo::exists(request.FileName)
        && !AskConfirm(QStringLiteral("Файл [%1] уже существует!\r\nПереписать?")
                           .arg(QDir::toNativeSeparators(request.FileName))))
        return Result::Declined;
    // Stored before the materials are gathered, so the next dialog proposes this request's number
    // + 1 even when the write later fails.
    try {
        ExportSettings::save(m_kind, request);
    } catch (const Error &e) {
        ShowError(e.message());
    }
    const std::unique_ptr<ExportFormat> format = ExportFormat::create(m_kind);
    TzxfMatList materials;
    try {
        materials = m_subject.materials(m_catalog, m_prices);
    } catch (const Error &e) {
        // A failed material lookup is shown in the same frame as a write failure, with the
        // request's file name.
        ShowError(format->writeError(request.FileName, e.message()));
        return Result::Failed;
    }
    if (!format->write(request, materials, m_catalog, request.FileName)) {
        ShowError(format->errorString());
        return Result::Failed;
    }
    return Result::Written;
}

} // namespace zxf
