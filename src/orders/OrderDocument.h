#pragma once

#include "CurrencyItem.h"
#include "FileLoadResult.h"
#include "core/DateTime.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zxf {

class SpecStream;
class VersionPolicy;

// What an order and a selection have in common: the head of their files (signature, format
// version, reserved values, time stamps), the date, the price settings with their own
// snapshot of exchange rates, the notes; and how their files are read and written whole.
class OrderDocument
{
public:
    // The values and texts that tell one kind of file from the other.
    struct Kind
    {
        QString signature;          // written as the file's first string
        QString currentVersion;     // the format version written
        QString loadError;          // %1: the reason
        QString saveError;          // %1: the reason
        QString conversionQuestion; // %1: the file's version, %2: the current one
        QString newerWarning;       // %1: the current version, %2: the file's
    };

    virtual ~OrderDocument();
    OrderDocument(const OrderDocument &) = delete;
    OrderDocument &operator=(const OrderDocument &) = delete;

    QString FileSignature;
    QString FileVersion;
    std::int32_t Reserved1 = 0;
    std::int32_t Reserved2 = 0;
    DateTime TimeStamp1;
    DateTime TimeStamp2;
    std::int32_t Reserved3 = 0;
    DateTime RegDate;
    std::int32_t PriceGroupNo = 0;
    float NDSTax = 0;
    std::vector<TzxfCurrencyItem> Currencies;
    std::int32_t CurrencyID = 0;
    QStringList Note;

    int CurrencyCount() const { return int(Currencies.size()); }
    TzxfCurrencyItem &CurrencyItems(int index) { return Currencies.at(index); }
    void ClearCurrencies() { Currencies.clear(); }

    // The whole content as the current file version (the stored FileVersion is not changed).
    virtual void SaveToStream(SpecStream &stream) const = 0;
    QByteArray SaveToBytes() const;
    // Reads a file's content. Only a complete read replaces this content.
    FileLoadResult LoadFromBytes(QByteArrayView data, VersionPolicy &policy);

    // The file operations report failures in the program's message boxes. SaveToFile sets
    // FileVersion to the current version; an empty name does nothing and returns false.
    bool SaveToFile(const QString &fileName);
    // True only for a complete read (converted tells an older file was converted). The
    // version questions go to the message boxes, or to the given policy.
    bool LoadFromFile(const QString &fileName, bool &converted);
    bool LoadFromFile(const QString &fileName, bool &converted, VersionPolicy &policy);

    // The same without message boxes: the outcome, or a raised zxf::Error with the full text.
    // The file is read from a mapping of it and written as it is composed, through a fixed
    // buffer: neither is ever copied whole into memory.
    FileLoadResult ReadFile(const QString &fileName, VersionPolicy &policy);
    void WriteFile(const QString &fileName);

protected:
    explicit OrderDocument(const Kind &kind);
    OrderDocument &operator=(OrderDocument &&) = default;

    // A new, empty object of the same class, which a read fills before it is taken over.
    virtual std::unique_ptr<OrderDocument> createEmpty() const = 0;
    // Reads the whole content; a failure raises zxf::Error, a stop at the version check
    // returns its outcome.
    virtual FileLoadResult readContent(SpecStream &stream, VersionPolicy &policy) = 0;
    // Takes over the content of a complete read.
    virtual void takeContent(OrderDocument &source) = 0;
    // The expected file size, so that a large file is composed in a buffer sized once.
    virtual qsizetype estimatedFileSize() const { return 0; }

    // Signature, current version, the reserved values and the time stamps.
    void writeHead(SpecStream &stream) const;
    // The reserved values and time stamps that follow the version.
    void readStamps(SpecStream &stream);
    // Compares FileVersion with the current one: Loaded or Converted to read on (the
    // conversion asked of the policy), or the outcome that stops the read.
    FileLoadResult checkVersion(VersionPolicy &policy) const;
    void writeRates(SpecStream &stream) const;
    void readRates(SpecStream &stream);
    // Refuses data left after the content.
    static void requireEnd(const SpecStream &stream);

private:
    // Reads data into a new object and takes it over when the read is complete and
    // requireIntact, the last check, raises nothing.
    FileLoadResult load(QByteArrayView data, VersionPolicy &policy, const std::function<void()> &requireIntact);

    const Kind *m_kind;
};

} // namespace zxf
