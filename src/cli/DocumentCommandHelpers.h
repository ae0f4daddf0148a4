#pragma once

// What the order, selection and registry commands share: their options, reading an order or
// selection file whole, and the dump, build and convert commands of both kinds of file.

#include "CliCommand.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace zxf {
class CatalogSnapshot;
class OrderDocument;
class PriceContext;
}

namespace zxf::cli {

// The answer to "OPTION yes|no", or the fallback when the option is absent; raises with the
// usage for any other answer.
bool TakeYesNo(CliArgs &args, const QString &option, bool fallback, const QString &usage);
// The arguments left once no unknown option is among them, exactly count of them.
QStringList TakeFiles(CliArgs &args, int count, const QString &usage);
// The whole file ("-": standard input).
QByteArray ReadInput(const QString &fileName);
// Reads the whole order or selection file ("-": from standard input) or raises with the
// reader's message (the version warning included); convert answers the conversion question of
// an older file.
void ReadDocument(const QString &fileName, bool convert, OrderDocument &document);

// The document's own currency and rate snapshot, as its window publishes them; a document
// without rates takes the catalog's.
PriceContext DocumentPrices(const OrderDocument &document, const CatalogSnapshot &catalog);

// Chooses the named configuration (the preselected one when name is empty) and derives its
// folders, as the program's start does; raises when it cannot be used. The run's temporary
// folder that the check makes is removed again: the commands need none.
void UseConfiguration(const QString &name);

// "dump FILE", "build JSON OUT" and "convert IN OUT" of a file of Document's kind, whose JSON
// form Json gives; nothing for any other command.
template <class Document, class Json>
std::optional<int> RunDocumentCommand(const QString &command, CliArgs &args, CliIo &io, const QString &usage)
{
    Document document;
    if (command == QLatin1String("dump")) {
        const bool convert = TakeYesNo(args, QStringLiteral("--convert"), true, usage);
        ReadDocument(TakeFiles(args, 1, usage).at(0), convert, document);
        io.out << QString::fromUtf8(Json::Dump(document));
        return 0;
    }
    if (command == QLatin1String("build")) {
        const QStringList files = TakeFiles(args, 2, usage);
        Json::Build(ReadInput(files.at(0)), document);
        document.WriteFile(files.at(1));
        return 0;
    }
    if (command == QLatin1String("convert")) {
        const bool convert = TakeYesNo(args, QStringLiteral("--convert"), true, usage);
        const QStringList files = TakeFiles(args, 2, usage);
        ReadDocument(files.at(0), convert, document);
        document.WriteFile(files.at(1));
        return 0;
    }
    return std::nullopt;
}

} // namespace zxf::cli
