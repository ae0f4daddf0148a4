// zorvex-cli export: the distributor files of an order or a selection, as the export dialogs
// write them.
#include "CatalogConnection.h"
#include "CliCommand.h"
#include "DocumentCommandHelpers.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/PriceContext.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "exports/ExportJob.h"
#include "exports/ExportSettings.h"
#include "exports/FtpUpload.h"
#include "exports/KeyringSecretStore.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"

#include <QDir>

#include <optional>

namespace zxf::cli {

namespace {

// The same text serves as help and as the error for a missing or unknown format word.
const QString Usage = QStringLiteral(
    "Usage: zorvex-cli export tbm|xml|vorne FILE [-o OUT] [--config NAME] [--firm-id X] [--firm-name X]\n"
    "                         [--number N] [--name X] [--order-list X] [--comment X] [--date DD.MM.YYYY]\n"
    "                         [--upload]\n\n"
    "Writes the distributor file of an order (.zfo370) or a selection (.zfs370) as the export\n"
    "dialog does: the options are the dialog's fields, the others come from the values the last\n"
    "export stored (the request number is the stored one + 1) and from the firm settings.\n"
    "tbm and vorne take --name (the request name), xml takes --order-list, --comment and --upload\n"
    "(sends the file to the FTP server of the firm settings). Without -o the file goes where the\n"
    "dialog proposes: the export folder, \"Z\", the firm code and the number. An existing file is\n"
    "never replaced. The configuration (default: the preselected one) gives the folders, the\n"
    "catalog and the firm settings; a selection's order files are read from its orders folder.");

// One export format: its word on the command line, its export kind, and the options its dialog
// accepts.
struct KindInfo
{
    const char *name;
    ExportKind kind;
    QStringList fields; // the options of the dialog's own fields
};

const QStringList CommonFields{QStringLiteral("--firm-id"), QStringLiteral("--firm-name"), QStringLiteral("--number"),
                               QStringLiteral("--date")};

// tbm and vorne accept the same fields; only xml accepts --order-list, --comment and --upload.
const KindInfo Kinds[] = {
    {"tbm", ExportKind::Tbm, CommonFields + QStringList{QStringLiteral("--name")}},
    {"vorne", ExportKind::Vorne, CommonFields + QStringList{QStringLiteral("--name")}},
    {"xml", ExportKind::Xml,
     CommonFields + QStringList{QStringLiteral("--order-list"), QStringLiteral("--comment"), QStringLiteral("--upload")}},
};
// These are the options that belong to one format or another; the common fields are valid for
// every format and need no check.
const QStringList AllFields{QStringLiteral("--name"), QStringLiteral("--order-list"), QStringLiteral("--comment"),
                            QStringLiteral("--upload")};

// A linear search over the three formats; an unknown word raises the whole usage text.
const KindInfo &kindInfo(const QString &name)
{
    for (const KindInfo &info : Kinds)
        if (name == QLatin1String(info.name))
            return info;
    throw Error(Usage);
}

// A field of another format's dialog is refused rather than ignored.
void refuseForeignFields(const KindInfo &info, const QStringList &arguments)
{
    // This scans the raw arguments before CliArgs takes any option, so "export tbm FILE --comment
    // x" fails here and the message lists tbm's fields.
    for (const QString &option : AllFields)
        if (arguments.contains(option) && !info.fields.contains(option))
            throw Error(QStringLiteral("%1: the %2 export has no such field (it takes %3)")
                            .arg(option, QString::fromLatin1(info.name), info.fields.join(QStringLiteral(", "))));
}

// The export's questions have no option here: the command stops with the question instead.
class RefusingSink final : public MessageSink
{
public:
    // Boxes are passed on to the previous sink; only questions are overridden.
    explicit RefusingSink(MessageSink &next) : m_next(next) {}
    void show(Kind kind, const QString &text) override { m_next.show(kind, text); }
    // Raising here ends the export before the existing file is replaced, and the hint points to
    // -o.
    bool confirm(const QString &text, bool) override
    {
        throw Error(text + QStringLiteral("\n(zorvex-cli export never replaces a file: give another -o)"));
    }
    // A two-button question also ends the command, with the question's text as the error.
    int askTwoButtons(const QString &text, const QString &, const QString &, const QString &) override
    {
        throw Error(text);
    }

private:
    MessageSink &m_next;
};

// Installs the sink for its lifetime and sets it to nullptr on leaving scope, including when an
// Error unwinds the stack.
class SinkScope
{
public:
    explicit SinkScope(MessageSink &sink) { SetMessageSink(&sink); }
    ~SinkScope() { SetMessageSink(nullptr); }
};

// The order or selection of the file: read as an order, or else as a selection.
struct Document
{
    TzxfOrder order;
    TzxfOrderSelection selection;
    bool isSelection = false;

    // The file is tried as an order first. If that read fails and the selection read fails too,
    // the order's error is raised, so the message comes from the order attempt. Both reads agree
    // to convert an older file.
    explicit Document(const QString &fileName)
    {
        try {
            ReadDocument(fileName, true, order);
        } catch (const Error &orderError) {
            try {
                ReadDocument(fileName, true, selection);
                isSelection = true;
            } catch (const Error &) {
                throw orderError;
            }
        }
    }
    const OrderDocument &document() const
    {
        // The cast gives both branches of the conditional the common base type.
        return isSelection ? static_cast<const OrderDocument &>(selection) : order;
    }
    ExportSubject subject() const { return isSelection ? ExportSubject(selection) : ExportSubject(order); }
};

// The dialog's fields given as options; absent ones keep what the dialog would show.
struct FieldOptions
{
    // out holds -o; name holds --name, or --order-list for xml.
    std::optional<QString> firmId, firmName, number, name, comment, date, out;
};

std::optional<QString> takeOptional(CliArgs &args, const QString &option)
{
    // Checking rest first keeps an absent option as nullopt instead of an empty string, so an
    // explicitly empty value still overrides the stored one.
    return args.rest().contains(option) ? std::optional<QString>(args.takeOption(option)) : std::nullopt;
}

FieldOptions takeFieldOptions(ExportKind kind, CliArgs &args)
{
    FieldOptions o;
    o.firmId = takeOptional(args, QStringLiteral("--firm-id"));
    o.firmName = takeOptional(args, QStringLiteral("--firm-name"));
    o.number = takeOptional(args, QStringLiteral("--number"));
    // xml's order list and the other formats' request name fill the same field.
    o.name = takeOptional(args, kind == ExportKind::Xml ? QStringLiteral("--order-list") : QStringLiteral("--name"));
    o.comment = takeOptional(args, QStringLiteral("--comment"));
    o.date = takeOptional(args, QStringLiteral("--date"));
    o.out = takeOptional(args, QStringLiteral("-o"));
    return o;
}

int number(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Text that is not an integer, or is negative, is refused; 0 is accepted.
    if (!ok || value < 0)
        throw Error(QStringLiteral("--number takes a whole number, not \"%1\"").arg(text));
    return value;
}

DateTime date(const QString &text)
{
    // The format needs a two-digit day and month and a four-digit year; anything else gives an
    // invalid date and raises.
    const QDate value = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!value.isValid())
        throw Error(QStringLiteral("--date takes DD.MM.YYYY, not \"%1\"").arg(text));
    return DateTime::fromQDate(value);
}

// The stored values, the document's number and the options, as the dialog shows them once the
// user has typed the fields; the proposed file name follows the firm code and number.
ExportRequest makeRequest(ExportKind kind, const TzxfSetup &setup, const ExportSubject &subject, const FieldOptions &o)
{
    ExportRequest request;
    try {
        // If the stored values cannot be loaded, the error is shown rather than raised; the
        // request keeps its defaults and the export goes on.
        ExportSettings::load(kind, {setup.FirmName, setup.INN}, request);
    } catch (const Error &e) {
        ShowError(e.message());
    }
    // Each given option overrides the stored value. The order name falls back to the document's
    // number, and the comment never comes from the stored values.
    request.FirmID = o.firmId.value_or(request.FirmID);
    request.FirmName = o.firmName.value_or(request.FirmName);
    request.OrderNo = o.number ? number(*o.number) : request.OrderNo;
    request.OrderName = o.name.value_or(subject.number());
    request.Comment = o.comment.value_or(QString());
    request.OrderDate = o.date ? date(*o.date) : request.OrderDate;
    // -o is resolved against the working directory. Without it, the name is proposed from the firm
    // ID and number after the overrides above, so --number also changes the proposed file.
    request.FileName = o.out ? QDir::current().absoluteFilePath(*o.out)
                             : ExportSettings::proposedFileName(kind, request.FirmID, request.OrderNo);
    return request;
}

int run(const QStringList &arguments, CliIo &io)
{
    if (arguments.isEmpty())
        throw Error(Usage);
    const KindInfo &info = kindInfo(arguments.first());
    // Runs on the raw argument list before any option is taken out of it.
    refuseForeignFields(info, arguments);
    CliArgs args(arguments.mid(1));
    const QString configName = args.takeOption(QStringLiteral("--config"));
    // --upload is taken for every format; foreign use was already refused above.
    const bool upload = args.takeFlag(QStringLiteral("--upload"));
    const FieldOptions fields = takeFieldOptions(info.kind, args);
    const QString fileName = TakeFiles(args, 1, Usage).at(0);

    // The configuration is chosen before the document is read, because it supplies the setup, the
    // catalog folder and a selection's orders folder.
    UseConfiguration(configName);
    UseDesktopKeyring();
    TzxfSetup setup;
    // A missing ini file is an error rather than a run with default firm settings.
    if (!setup.Loaded)
        throw Error(QStringLiteral("%1: файл настроек не найден").arg(QDir::toNativeSeparators(IniFileName())));
    setup.Loaded = false; // read only: nothing is written back

    // The refusing sink wraps the current one and is installed before the document is read, so any
    // question asked while reading or exporting ends the command.
    RefusingSink sink(CurrentMessageSink());
    SinkScope scope(sink);
    const Document document(fileName);
    std::shared_ptr<const CatalogSnapshot> catalog;
    {
        // The connection lives only in this block; the loaded snapshot outlives it.
        CatalogConnection connection(CatalogDir(), QStringLiteral("zorvex-cli-export-catalog"));
        catalog = CatalogSnapshot::load(connection.db());
    }
    const PriceContext prices = DocumentPrices(document.document(), *catalog);
    const ExportRequest request = makeRequest(info.kind, setup, document.subject(), fields);
    // Any result other than Written gives exit code 1 without printing a path.
    if (ExportJob(info.kind, document.subject(), *catalog, prices).run(request) != ExportJob::Result::Written)
        return 1;
    io.out << QDir::toNativeSeparators(request.FileName) << '\n';
    // The path is flushed before a possible upload, so it appears even when the upload fails.
    io.out.flush();
    // The upload happens only for a written file; a failed upload gives exit code 1, but the file
    // stays.
    if (upload && !UploadExportFile(FtpUploader(FtpSettings::fromSetup(setup)), request.FileName))
        return 1;
    return 0;
}

// Registration runs during static initialisation; the flag itself is not read.
const bool Registered = RegisterCliCommand(
    {QStringLiteral("export"), QStringLiteral("TBM, XML and Vorne files of an order or selection"), Usage, run});

} // namespace

} // namespace zxf::cli
