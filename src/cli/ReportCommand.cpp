// zorvex-cli report: a report template run on an order or a selection file, written as PDF,
// HTML, CSV or text, with the firm settings and the catalog of a configuration.
#include "CliCommand.h"
#include "DocumentCommandHelpers.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/NamedDatabase.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "reports/DM_Report.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplateReader.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace zxf::cli {

namespace {

// Exit code 2 is used only for argument errors; the other failures raise Error to the caller.
const QString Usage = QStringLiteral(
    "Usage: zorvex-cli report TEMPLATE ORDER.zfo370|SELECTION.zfs370 -o OUT.pdf|OUT.html|OUT.csv|OUT.txt\n"
    "                         [--config NAME]\n\n"
    "Runs the report template (an XML file, as the program's report list names them) on the order\n"
    "or selection file and writes the pages as PDF, or exports them as HTML, CSV or text (the\n"
    "extension of OUT chooses). Firm details, the logo, catalog names and the order folder of a\n"
    "selection's positions come from the configuration NAME (default: the preselected one).\n"
    "A template error names the file, the line and the object.\n\n"
    "Exit codes: 0 written, 1 the configuration, the document, the template or the output failed,\n"
    "2 bad arguments.");

// Pdf saves the pages; Export writes the format stored in exportFormat.
enum class Output { Pdf, Export };

struct ReportRequest
{
    QString templateFile;
    QString documentFile;
    QString output;
    QString configName;
    Output kind = Output::Pdf;
    ReportExportFormat exportFormat = ReportExportFormat::Text;
};

// Thrown only inside parseArguments and caught in runReport, which turns it into exit code 2.
struct UsageError
{
    QString message;
};

// Checks, in order: options, the two positional arguments, the output extension and the document
// extension; each failure carries the usage.
ReportRequest parseArguments(const QStringList &arguments)
{
    try {
        CliArgs args(arguments);
        ReportRequest request;
        request.output = args.takeOption(QStringLiteral("-o"));
        request.configName = args.takeOption(QStringLiteral("--config"));
        args.rejectUnknownOptions();
        if (args.rest().size() != 2 || request.output.isEmpty())
            throw UsageError{Usage};
        request.templateFile = args.rest().at(0);
        request.documentFile = args.rest().at(1);
        // .pdf is matched case-insensitively. ReportExportFormatFor decides the other extensions
        // and fills exportFormat when it accepts one.
        if (QFileInfo(request.output).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
            request.kind = Output::Pdf;
        else if (ReportExportFormatFor(request.output, request.exportFormat))
            request.kind = Output::Export;
        else
            throw UsageError{QStringLiteral("-o names a .pdf, .html, .csv or .txt file (not \"%1\")\n\n%2")
                                 .arg(request.output, Usage)};
        // The extension is lowercased, so "ORDER.ZFO370" is accepted too.
        const QString kind = QFileInfo(request.documentFile).suffix().toLower();
        if (kind != QLatin1String("zfo370") && kind != QLatin1String("zfs370"))
            throw UsageError{QStringLiteral("the document is an order (.zfo370) or a selection (.zfs370) file "
                                            "(not \"%1\")\n\n%2")
                                 .arg(request.documentFile, Usage)};
        return request;
    } catch (const Error &e) { // an option without its value, an unknown option
        throw UsageError{e.message() + QStringLiteral("\n\n") + Usage};
    }
}

// The configuration's folders, firm settings and catalog for one run.
class ReportSession
{
public:
    // Unlike UseConfiguration, this also creates the firm setup and loads the catalog, which stay
    // for the whole run.
    explicit ReportSession(const QString &configName)
    {
        const bool chosen = CheckConfiguration(configName.isEmpty() ? PreselectedConfigChooser()
                                                                    : NamedConfigChooser(configName));
        // The check creates this run's temporary folder; a report needs none.
        DeleteTempFolder(CurrentInstallConfig().TempDir);
        if (!chosen)
            throw Error(QStringLiteral("the configuration could not be used (see the message above)"));
        // The setup created here is freed again in the destructor.
        if (!CreateSetup().Loaded)
            throw Error(QStringLiteral("the configuration's ini file %1 is missing").arg(IniFileName()));
        m_db = NamedDatabase::open(NamedDatabaseId::Catalog, CatalogDir(), NamedDatabase::Missing::Fail, Connection);
        m_catalog = CatalogSnapshot::load(m_db);
        // The snapshot is made current for the report code that looks the catalog up globally.
        CatalogSnapshot::setCurrent(m_catalog);
    }
    // The handle is cleared before the named connection is closed; the setup is freed last.
    ~ReportSession()
    {
        m_db = QSqlDatabase();
        NamedDatabase::close(Connection);
        FreeSetup();
    }
    // Copying is deleted because each copy's destructor would close the same connection and free
    // the setup again.
    ReportSession(const ReportSession &) = delete;
    ReportSession &operator=(const ReportSession &) = delete;

    std::shared_ptr<const CatalogSnapshot> catalog() const { return m_catalog; }

private:
    static inline const QString Connection = QStringLiteral("report-catalog");
    QSqlDatabase m_db;
    std::shared_ptr<const CatalogSnapshot> m_catalog;
};

void writeReport(const ReportRequest &request, const ReportDocument &document)
{
    if (request.kind == Output::Pdf)
        SaveReportPdf(document, request.output);
    else
        SaveReportExport(document, request.output, request.exportFormat);
}

int runReport(const QStringList &arguments, CliIo &io)
{
    ReportRequest request;
    try {
        request = parseArguments(arguments);
    } catch (const UsageError &e) {
        io.err << e.message << '\n';
        // Usage errors are printed here and never reach the caller as Error.
        return 2;
    }
    // The template is read first: its errors need no configuration.
    const ReportTemplate reportTemplate = ReportTemplateReader::readFile(request.templateFile);
    // The session must outlive data, which was built on the session's catalog.
    ReportSession session(request.configName);
    TDM_Report data(session.catalog());
    TzxfOrder order;
    TzxfOrderSelection selection;
    // Any extension other than zfs370 is read as an order; parseArguments has already limited it
    // to zfo370.
    if (QFileInfo(request.documentFile).suffix().compare(QLatin1String("zfs370"), Qt::CaseInsensitive) == 0) {
        ReadDocument(request.documentFile, true, selection);
        data.PrepareReportData(selection);
    } else {
        ReadDocument(request.documentFile, true, order);
        data.PrepareReportData(order);
    }
    // The guard is installed only after the data was prepared; it releases it on every exit from
    // here, including an Error from the engine or from writing.
    const auto release = qScopeGuard([&data] { data.ReleaseReportData(); });
    const std::optional<ReportDocument> document = ReportEngine(reportTemplate, &data).run();
    // An empty result means the engine was cancelled; it is reported as an error, with exit code
    // 1.
    if (!document)
        throw Error(QStringLiteral("the report was cancelled"));
    writeReport(request, *document);
    // The page count comes from the rendered document, whatever the output format.
    io.out << request.output << ": " << document->pages.size() << " page(s)\n";
    return 0;
}

const bool registered = RegisterCliCommand({QStringLiteral("report"),
                                            QStringLiteral("run a report template on an order or a selection "
                                                           "into PDF, HTML, CSV or text"),
                                            Usage, runReport, true});

} // namespace

} // namespace zxf::cli
