/*
 * Reading and writing of order-type files. Every read goes through load, which fills a scratch
 * object from createEmpty through the subclass's readContent. It then runs a final intactness
 * check and hands the scratch over by takeContent only on a fully successful read, so a failed
 * read leaves this object untouched. Writes go through AtomicFile, and the head, version check,
 * rates and end check are shared pieces the subclasses call from their own stream code.
 */
#include "OrderDocument.h"

#include "AtomicFile.h"
#include "FileVersion.h"
#include "VersionPolicy.h"
#include "core/Error.h"
#include "core/MappedFile.h"
#include "core/Messages.h"
#include "core/SpecStream.h"

#include <optional>

namespace zxf {

namespace {

constexpr std::int32_t MaxRates = 100'000;
constexpr qsizetype RateRecordBytes = 2 * SpecStream::RecordSize;

} // namespace

OrderDocument::OrderDocument(const Kind &kind)
    : FileSignature(kind.signature),
      FileVersion(kind.currentVersion),
      TimeStamp1(DateTime::now()),
      TimeStamp2(TimeStamp1),
      RegDate(DateTime::today()),
      m_kind(&kind)
{
}

OrderDocument::~OrderDocument() = default;

QByteArray OrderDocument::SaveToBytes() const
{
    SpecStream stream;
    // Reserving the estimated size lets a large document be composed without repeated regrowth.
    stream.reserve(estimatedFileSize());
    SaveToStream(stream);
    return stream.data();
}

FileLoadResult OrderDocument::LoadFromBytes(QByteArrayView data, VersionPolicy &policy)
{
    // Bytes in memory cannot change underneath the reader, so the intactness check does nothing
    // here.
    return load(data, policy, [] {});
}

FileLoadResult OrderDocument::load(QByteArrayView data, VersionPolicy &policy, const std::function<void()> &requireIntact)
{
    const std::unique_ptr<OrderDocument> scratch = createEmpty();
    FileLoadResult result;
    std::optional<QString> failure;
    try {
        SpecStream stream = SpecStream::overBytes(data);
        result = scratch->readContent(stream, policy);
    } catch (const Error &e) {
        failure = e.message();
    } catch (const std::bad_alloc &) {
        failure = QStringLiteral("недостаточно памяти");
    }
    // Bytes that changed under the reader explain whatever the read made of them.
    try {
        requireIntact();
    } catch (const Error &e) {
        failure = e.message();
    }
    if (failure)
        return {FileLoadResult::Status::Failed, m_kind->loadError.arg(*failure)};
    // A version stop such as ConversionDeclined is returned without taking anything over.
    if (result.ok())
        takeContent(*scratch);
    return result;
}

FileLoadResult OrderDocument::ReadFile(const QString &fileName, VersionPolicy &policy)
{
    try {
        const MappedFile file(fileName, AtomicFile::MaxFileSize);
        // The mapping stays open through the whole read, and the lambda asks it afterwards whether
        // the file changed during the read.
        return load(file.bytes(), policy, [&file] { file.requireUnchanged(); });
    } catch (const Error &e) {
        return {FileLoadResult::Status::Failed, m_kind->loadError.arg(e.message())};
    }
}

void OrderDocument::WriteFile(const QString &fileName)
{
    try {
        AtomicFile::write(fileName, [this](QIODevice &device) {
            SpecStream stream(device);
            SaveToStream(stream);
            stream.flush();
        });
        // FileVersion is updated only after AtomicFile::write returns. A failed write leaves it as
        // it was.
        FileVersion = m_kind->currentVersion;
    } catch (const Error &e) {
        throw Error(m_kind->saveError.arg(e.message()));
    }
}

bool OrderDocument::SaveToFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    try {
        WriteFile(fileName);
        return true;
    } catch (const Error &e) {
        ShowError(e.message());
    }
    return false;
}

bool OrderDocument::LoadFromFile(const QString &fileName, bool &converted)
{
    MessageBoxVersionPolicy policy;
    return LoadFromFile(fileName, converted, policy);
}

bool OrderDocument::LoadFromFile(const QString &fileName, bool &converted, VersionPolicy &policy)
{
    converted = false;
    if (fileName.isEmpty())
        return false;
    const FileLoadResult result = ReadFile(fileName, policy);
    if (result.status == FileLoadResult::Status::Failed)
        ShowError(result.message);
    converted = result.converted();
    return result.ok();
}

void OrderDocument::writeHead(SpecStream &stream) const
{
    stream.writeString(FileSignature);
    // The current version is written rather than FileVersion, because SaveToStream always produces
    // the current layout.
    stream.writeString(m_kind->currentVersion);
    stream.writeInt32(Reserved1);
    stream.writeInt32(Reserved2);
    stream.writeDate(TimeStamp1.days());
    stream.writeDate(TimeStamp2.days());
    stream.writeInt32(Reserved3);
}

void OrderDocument::readStamps(SpecStream &stream)
{
    Reserved1 = stream.readInt32();
    Reserved2 = stream.readInt32();
    TimeStamp1 = DateTime(stream.readDate());
    TimeStamp2 = DateTime(stream.readDate());
    Reserved3 = stream.readInt32();
}

FileLoadResult OrderDocument::checkVersion(VersionPolicy &policy) const
{
    const QString &current = m_kind->currentVersion;
    // A Current file leaves the switch and falls through to the Loaded result at the end.
    switch (CheckFileVersion(FileVersion, current)) {
    case VersionCheck::Current:
        break;
    case VersionCheck::Older: {
        const QString question = m_kind->conversionQuestion.arg(FileVersion, current);
        if (!policy.confirmConversion(question))
            return {FileLoadResult::Status::ConversionDeclined, question};
        // Converted counts as a successful read, so readContent goes on reading the older layout.
        return {FileLoadResult::Status::Converted, question};
    }
    case VersionCheck::Newer: {
        const QString warning = m_kind->newerWarning.arg(current, FileVersion);
        policy.refuseNewerVersion(warning);
        return {FileLoadResult::Status::NewerVersion, warning};
    }
    }
    return {FileLoadResult::Status::Loaded, {}};
}

void OrderDocument::writeRates(SpecStream &stream) const
{
    stream.writeInt32(CurrencyCount());
    for (const TzxfCurrencyItem &rate : Currencies)
        rate.SaveToStream(stream);
}

void OrderDocument::readRates(SpecStream &stream)
{
    const std::int32_t count = stream.readCount(MaxRates, RateRecordBytes);
    // The rates are appended to any already held. A read fills a fresh object, so there they start
    // out empty.
    Currencies.reserve(Currencies.size() + std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i)
        Currencies.emplace_back().LoadFromStream(stream);
}

void OrderDocument::requireEnd(const SpecStream &stream)
{
    // The message gives the number of bytes left over and the offset where they begin.
    if (!stream.atEnd())
        throw Error(QStringLiteral("Лишние данные в конце файла: %1 байт с смещения %2")
                        .arg(stream.remaining())
                        .arg(stream.position()));
}

} // namespace zxf
