#pragma once

#include "CurrencyItem.h"
#include "FileLoadResult.h"
#include "MaterialList.h"
#include "core/DateTime.h"
#include "core/Money.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace zxf {

class SpecStream;
class TzxfConstruction;
class VersionPolicy;

// One order: the header (numbers, customer, defaults new positions inherit, currency and VAT
// settings) and its positions, which it owns.
class TzxfOrder
{
public:
    static const QString DefaultSignature; // "Zorvex Furniture Order File"
    static const QString CurrentVersion;   // "26.12.2019"

    TzxfOrder();
    ~TzxfOrder();
    TzxfOrder(const TzxfOrder &) = delete;
    TzxfOrder &operator=(const TzxfOrder &) = delete;

    QString FileSignature = DefaultSignature;
    QString FileVersion = CurrentVersion;
    std::int32_t Reserved1 = 0;
    std::int32_t Reserved2 = 0;
    DateTime TimeStamp1;
    DateTime TimeStamp2;
    std::int32_t Reserved3 = 0;
    QString OrderNo;
    QString AltOrderNo;
    QString Customer;
    QString ObjectName;
    QString Address;
    QString Phone;
    QString Remark;
    DateTime RegDate;
    bool RegDateSet = true;
    QString ProfSys;
    QString InnerProfColor;
    QString OuterProfColor;
    QString FurnSys;
    QString FurnColor;
    QString Handle;
    QString LegacyText1; // read from files older than 10.12.2009 only, never written
    QString LegacyText2;
    std::int32_t Material = 0; // in memory only
    std::int32_t Falz = 0;
    std::int32_t Dorn = 0;
    std::int32_t StulpType = 0;
    std::int32_t OpenType = 0;
    std::int32_t PriceGroupNo = 0;
    float NDSTax = 0;
    bool GetTotalNDS = false;
    bool ShowIncludeNDS = false;
    std::vector<TzxfCurrencyItem> Currencies;
    std::int32_t CurrencyID = 0;
    QStringList Note;

    // Positions in list order.
    int Count() const { return int(m_positions.size()); }
    TzxfConstruction *Positions(int index) const;
    // Appends a new position owned by this order.
    TzxfConstruction *AddPosition();
    void Clear();
    void DeletePosition(int index);

    int CurrencyCount() const { return int(Currencies.size()); }
    TzxfCurrencyItem &CurrencyItems(int index) { return Currencies.at(index); }
    void ClearCurrencies() { Currencies.clear(); }

    // The first position whose PosNo equals posNo, letter case ignored; nullptr if none.
    TzxfConstruction *FindPosition(const QString &posNo) const;
    int CheckedCount() const;
    bool HasChecked() const { return CheckedCount() > 0; }
    // Walk over the positions whose Included flag is set, in list order.
    TzxfConstruction *FirstChecked();
    TzxfConstruction *NextChecked();

    // Over the checked positions: the sum of their UnitsCost, the VAT on top of it (when
    // GetTotalNDS is set) to the ten-thousandth, and both together.
    Money PositionsSum() const;
    Money NDSSum() const;
    Money TotalSum() const;

    // Ascending by PosNo or by Name, comparing code page 1251 bytes ("10" before "2").
    void SortByPosition();
    void SortByProduct();

    // Merges the material lines of the checked positions into target (neither sorted nor
    // priced); a nullptr target does nothing.
    void CollectMaterials(TzxfMatList *target) const;

    // The whole order as the current file version (the stored FileVersion is not changed).
    void SaveToStream(SpecStream &stream) const;
    QByteArray SaveToBytes() const;
    // The same content in consecutive parts (large orders are composed on several threads).
    QList<QByteArray> SaveToChunks() const;
    // Reads an order file's content. Only a complete read replaces this order's content.
    FileLoadResult LoadFromBytes(const QByteArray &data, VersionPolicy &policy);

    // The file operations report failures in the program's message boxes. SaveToFile sets
    // FileVersion to the current version; an empty name does nothing and returns false.
    bool SaveToFile(const QString &fileName);
    // True only for a complete read (converted tells an older file was converted). The
    // version questions go to the message boxes, or to the given policy.
    bool LoadFromFile(const QString &fileName, bool &converted);
    bool LoadFromFile(const QString &fileName, bool &converted, VersionPolicy &policy);

    // The same without message boxes: the outcome, or a raised zxf::Error with the full text.
    FileLoadResult ReadFile(const QString &fileName, VersionPolicy &policy);
    void WriteFile(const QString &fileName);

private:
    TzxfOrder &operator=(TzxfOrder &&) = default;
    FileLoadResult readBody(SpecStream &stream, VersionPolicy &policy);
    void readPositions(SpecStream &stream, int positionKey);
    void takeContent(TzxfOrder &source);
    void writeHeader(SpecStream &stream) const;
    qsizetype estimatedSize(std::size_t first, std::size_t last) const;

    // From this many positions on, a file is composed on several threads.
    static constexpr std::size_t ParallelPositions = 1000;

    std::vector<std::unique_ptr<TzxfConstruction>> m_positions;
    std::size_t m_cursor = 0;
};

} // namespace zxf
