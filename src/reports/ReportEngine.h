#pragma once

#include "reports/ReportDataProvider.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <functional>
#include <optional>

namespace zxf {

// Runs a template on a data source and lays its bands out on pages.
//
// Order of printing: the report title, then the page header (on the first page below the
// title); each master group in template order: its header (only when its dataset has a
// record), every record with its detail groups, its footer; the report summary; the page
// footer at the bottom of every page. A band that does not fit the rest of the page moves to
// the next one, and the headers marked repeatHeader of the groups still open print again below
// the page header. A record marked keepTogether moves with its details and footers to the next
// page when they do not fit the rest of this one but fit a page. A band taller than a whole page
// starts a page and is cut at its bottom. When a field names TOTALPAGES the report is laid out
// twice, the second time with the page count of the first.
//
// Errors of the template (unknown names, a dataset the source does not have, failing
// formulas) raise ReportTemplateError naming the file, line and object.
class ReportEngine
{
public:
    // Called after each band placed, on the thread that runs the report; false cancels.
    using Progress = std::function<bool(int pass, int pagesSoFar)>;

    ReportEngine(const ReportTemplate &reportTemplate, ReportDataProvider *provider);
    ~ReportEngine();
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // The laid-out report; nothing when the progress callback cancelled it.
    std::optional<ReportDocument> run();

private:
    class Run;

    const ReportTemplate &m_template;
    ReportDataProvider *m_provider;
    Progress m_progress;
};

} // namespace zxf
