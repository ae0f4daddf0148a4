// zorvex-cli config: the installer's side of the installation configurations (add, list,
// show, remove) and of the news service's address in the user store.

#include "CliCommand.h"

#include "config/InstallConfig.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/UserStore.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace zxf;
using namespace zxf::cli;

namespace {

// A failed argument check appends this text to its error message, and runConfig prints it for a
// missing or unknown subcommand.
const QString kUsage = QStringLiteral(
    "Usage: zorvex-cli config add NAME --catalog DIR --data DIR --reports DIR [--temp DIR]\n"
    "                              [--default] [--replace]\n"
    "       zorvex-cli config list\n"
    "       zorvex-cli config show NAME\n"
    "       zorvex-cli config remove NAME\n"
    "       zorvex-cli config news-service [URL | --off]\n\n"
    "add      registers an installation: catalog folder (with ZXFurniture.ini), data root,\n"
    "         report folder and the parent of the temporary folders (empty: the program's\n"
    "         folder); --default makes it the preselected one, --replace overwrites one\n"
    "         that exists\n"
    "list     the configurations in stored order, the default one marked with *\n"
    "show     runs the start-up check for one configuration and prints every folder it derives\n"
    "remove   deletes a configuration\n"
    "news-service  the address of the news service's endpoint list (http or https, ending in\n"
    "         /urllist.host.json) for this user; --off removes it (no news), no argument\n"
    "         prints it");

// This value sits under kConfigListKey beside the configuration subkeys and holds the name of the
// preselected configuration.
const QString kDefaultConfig = QStringLiteral("DefaultConfig");
// Read by the desktop program at start (NotifyEndpointListAddress).
const QString kNotifyUrlListValue = QStringLiteral("NotifyURLList");

// A configuration is a subkey of kConfigListKey joined by a backslash, which is why takeName
// refuses names containing one: "a\b" would address a nested key.
QString configKey(const QString &name) { return kConfigListKey + QLatin1Char('\\') + name; }

// The stored spelling of a configuration name, or empty when there is none.
QString storedName(const UserStore &store, const QString &name)
{
    // Names match case-insensitively, so "shop" finds a stored "Shop"; callers then write to and
    // delete the stored spelling rather than creating a second key.
    for (const auto &existing : store.subKeys(kConfigListKey))
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return existing;
    return QString();
}

QString takeName(CliArgs &args)
{
    args.rejectUnknownOptions();
    if (args.rest().size() != 1)
        throw Error(QStringLiteral("expected exactly one configuration name\n\n") + kUsage);
    const QString name = args.rest().first();
    // Blank names and names with leading or trailing spaces are refused: " Shop" differs from its
    // trimmed form.
    if (name.trimmed().isEmpty() || name != name.trimmed() || name.contains(QLatin1Char('\\')))
        throw Error(QStringLiteral("invalid configuration name \"%1\"").arg(name));
    return name;
}

QString requiredFolder(CliArgs &args, const QString &option)
{
    // The fallback is empty, so an absent option and an option given an empty value both end in
    // the missing-option error.
    const QString value = args.takeOption(option);
    if (value.isEmpty())
        throw Error(QStringLiteral("missing option %1\n\n%2").arg(option, kUsage));
    // A relative folder is resolved against the current working directory and stored with native
    // separators.
    return QDir::toNativeSeparators(QDir(value).absolutePath());
}

int addConfig(CliArgs args, CliIo &io)
{
    const QString catalog = requiredFolder(args, QStringLiteral("--catalog"));
    const QString data = requiredFolder(args, QStringLiteral("--data"));
    const QString reports = requiredFolder(args, QStringLiteral("--reports"));
    const QString tempOption = args.takeOption(QStringLiteral("--temp"));
    const QString temp = tempOption.isEmpty() ? QString() : QDir::toNativeSeparators(QDir(tempOption).absolutePath());
    const bool makeDefault = args.takeFlag(QStringLiteral("--default"));
    const bool replace = args.takeFlag(QStringLiteral("--replace"));
    // The name is taken last, after every option and flag has been removed, so the only token left
    // should be the name; any other "--" argument raises here.
    const QString name = takeName(args);

    UserStore store;
    const QString existing = storedName(store, name);
    if (!existing.isEmpty() && !replace)
        throw Error(QStringLiteral("configuration \"%1\" exists already (use --replace to overwrite it)").arg(existing));
    const QString key = configKey(existing.isEmpty() ? name : existing);
    store.writeString(key, QStringLiteral("ZXFCatalogDir"), catalog);
    store.writeString(key, QStringLiteral("ZXFServerName"), data);
    store.writeString(key, QStringLiteral("ZXFReportDir"), reports);
    // All four values are always written, so replacing a configuration without --temp stores an
    // empty temp folder in place of an earlier one.
    store.writeString(key, QStringLiteral("ZXFTempDir"), temp);
    // The default refers to the stored spelling, so it stays consistent with the subkey actually
    // written.
    if (makeDefault)
        store.writeString(kConfigListKey, kDefaultConfig, existing.isEmpty() ? name : existing);
    io.out << (existing.isEmpty() ? "added" : "replaced") << " configuration \"" << name << "\"\n";
    return 0;
}

QString defaultName(const UserStore &store)
{
    // A DefaultConfig value of any type other than a string counts as no default.
    return store.valueType(kConfigListKey, kDefaultConfig) == UserStore::ValueType::String
               ? store.readString(kConfigListKey, kDefaultConfig) : QString();
}

int listConfigs(CliArgs args, CliIo &io)
{
    args.rejectUnknownOptions();
    if (!args.rest().isEmpty())
        throw Error(QStringLiteral("config list takes no arguments"));
    const UserStore store;
    const QString preselected = defaultName(store);
    for (const auto &name : store.subKeys(kConfigListKey))
        io.out << (name.compare(preselected, Qt::CaseInsensitive) == 0 ? "* " : "  ") << name << '\n';
    return 0;
}

int showConfig(CliArgs args, CliIo &io)
{
    const QString name = takeName(args);
    const UserStore store;
    if (storedName(store, name).isEmpty())
        throw Error(QStringLiteral("no configuration \"%1\" (see zorvex-cli config list)").arg(name));
    // If the start-up check fails, the command exits with 1 and prints no folders.
    if (!CheckConfiguration(NamedConfigChooser(name)))
        return 1;
    const InstallConfigValues values = CurrentInstallConfig();
    // The check creates this run's temporary folder; a look at the configuration needs none.
    DeleteTempFolder(values.TempDir);

    // Labels are padded to 14 columns so the values line up.
    const auto line = [&io](const char *label, const QString &value) {
        io.out << QString::fromLatin1(label).leftJustified(14) << value << '\n';
    };
    line("ConfigName", values.ConfigName);
    line("CatalogDir", values.CatalogDir);
    line("ServerDir", values.ServerDir);
    line("ReportDir", values.ReportDir);
    line("TempDir", values.TempDir + QStringLiteral("  (created by the check, removed again)"));
    // Only the INI file's existence is tested here; the folders are printed without any check of
    // their own.
    line("IniFileName", values.IniFileName
                            + (QFileInfo(values.IniFileName).isFile() ? QStringLiteral("  (exists)")
                                                                      : QStringLiteral("  (MISSING)")));
    line("OrdersDir", values.OrdersDir);
    line("SelectionDir", values.SelectionDir);
    line("RecycledDir", values.RecycledDir);
    line("ArchiveDir", values.ArchiveDir);
    line("RegistryDir", values.RegistryDir);
    line("ExportDir", values.ExportDir);
    line("Default", name.compare(defaultName(store), Qt::CaseInsensitive) == 0 ? QStringLiteral("yes")
                                                                             : QStringLiteral("no"));
    return 0;
}

int removeConfig(CliArgs args, CliIo &io)
{
    const QString name = takeName(args);
    UserStore store;
    const QString existing = storedName(store, name);
    if (existing.isEmpty())
        throw Error(QStringLiteral("no configuration \"%1\" (see zorvex-cli config list)").arg(name));
    store.deleteKey(configKey(existing));
    // A default that named the removed configuration is deleted too, so it does not point at a key
    // that is gone.
    if (defaultName(store).compare(existing, Qt::CaseInsensitive) == 0)
        store.deleteValue(kConfigListKey, kDefaultConfig);
    io.out << "removed configuration \"" << existing << "\"\n";
    return 0;
}

int newsService(CliArgs args, CliIo &io)
{
    // The flag is taken before unknown options are rejected, so "--off" itself is accepted.
    const bool off = args.takeFlag(QStringLiteral("--off"));
    args.rejectUnknownOptions();
    UserStore store;
    if (off) {
        if (!args.rest().isEmpty())
            throw Error(QStringLiteral("config news-service takes an address or --off, not both"));
        store.deleteValue(kZorvexUserKey, kNotifyUrlListValue);
        io.out << "news service off\n";
        return 0;
    }
    // With no argument the stored address is printed; if none is stored as a string, nothing is
    // printed and the exit code is still 0.
    if (args.rest().isEmpty()) {
        if (store.valueType(kZorvexUserKey, kNotifyUrlListValue) == UserStore::ValueType::String)
            io.out << store.readString(kZorvexUserKey, kNotifyUrlListValue) << '\n';
        return 0;
    }
    if (args.rest().size() != 1)
        throw Error(QStringLiteral("expected one address\n\n") + kUsage);
    // The library fetches this address; only a plain web address of the endpoint list is kept.
    const QUrl address(args.rest().first(), QUrl::StrictMode);
    // The address must parse in strict mode, have a host, and use http or https. For example, an
    // ftp address, or an https address whose path ends in "/list.json", is refused.
    const bool webAddress = address.isValid() && !address.host().isEmpty()
        && (address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http"));
    if (!webAddress || !address.path().endsWith(QLatin1String("/urllist.host.json")))
        throw Error(QStringLiteral("invalid news service address \"%1\": expected http(s)://host/.../urllist.host.json")
                        .arg(args.rest().first()));
    // The address is stored in QUrl's string form, which may differ from what the user typed.
    store.writeString(kZorvexUserKey, kNotifyUrlListValue, address.toString());
    io.out << "news service " << address.toString() << '\n';
    return 0;
}

int runConfig(const QStringList &args, CliIo &io)
{
    // With no subcommand, the usage goes to err and the exit code is 2, whereas the catalog group
    // throws instead.
    if (args.isEmpty()) {
        io.err << kUsage << '\n';
        return 2;
    }
    const QString sub = args.first();
    CliArgs rest(args.mid(1));
    if (sub == QLatin1String("add"))
        return addConfig(rest, io);
    if (sub == QLatin1String("list"))
        return listConfigs(rest, io);
    if (sub == QLatin1String("show"))
        return showConfig(rest, io);
    if (sub == QLatin1String("remove"))
        return removeConfig(rest, io);
    if (sub == QLatin1String("news-service"))
        return newsService(rest, io);
    // An unknown subcommand is echoed through PrintableMessage, followed by the usage, and gives
    // exit code 2.
    io.err << "unknown config command \"" << PrintableMessage(sub) << "\"\n\n" << kUsage << '\n';
    return 2;
}

// The group registers while this file is statically initialised; the bool exists only to run the
// call.
const bool registered = RegisterCliCommand({QStringLiteral("config"),
                                            QStringLiteral("installation configurations: add, list, show, remove; the news service"),
                                            kUsage, runConfig});

} // namespace
