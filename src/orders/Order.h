#pragma once

#include "MaterialList.h"
#include "OrderDocument.h"
#include "core/Money.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace zxf {

class SpecStream;
class TzxfConstruction;

// One order: the header (numbers, customer, defaults new positions inherit, currency and VAT
// settings; the part a selection has too is OrderDocument's) and its positions, which it owns.
class TzxfOrder final : public OrderDocument
{
public:
    static const QString DefaultSignature; // "Zorvex Furniture Order File"
    static const QString CurrentVersion;   // "26.12.2019"

    TzxfOrder();
    ~TzxfOrder() override;

    QString OrderNo;
    QString AltOrderNo;
    QString Customer;
    QString ObjectName;
    QString Address;
    QString Phone;
    QString Remark;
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
    bool GetTotalNDS = false;
    bool ShowIncludeNDS = false;

    // Positions in list order.
    int Count() const { return int(m_positions.size()); }
    TzxfConstruction *Positions(int index) const;
    // Appends a new position owned by this order.
    TzxfConstruction *AddPosition();
    // A new position owned by this order at index (0..Count()).
    TzxfConstruction *InsertPosition(int index);
    // Reorders the positions: the position at from[i] goes to index i. from must name every
    // index exactly once.
    void PermutePositions(const std::vector<int> &from);
    void Clear();
    void DeletePosition(int index);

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

    void SaveToStream(SpecStream &stream) const override;

private:
    std::unique_ptr<OrderDocument> createEmpty() const override;
    FileLoadResult readContent(SpecStream &stream, VersionPolicy &policy) override;
    void takeContent(OrderDocument &source) override;
    qsizetype estimatedFileSize() const override;
    void readPositions(SpecStream &stream, int positionKey);
    void sortPositions(QString TzxfConstruction::*key);
    TzxfOrder &operator=(TzxfOrder &&) = default;

    std::vector<std::unique_ptr<TzxfConstruction>> m_positions;
    std::size_t m_cursor = 0;
};

} // namespace zxf
