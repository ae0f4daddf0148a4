#pragma once

#include "MaterialList.h"
#include "OrderDocument.h"
#include "OrderSelectionItem.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zxf {

class CatalogSnapshot;
class PriceContext;
class SpecStream;
class TzxfConstruction;
class VersionPolicy;

// A selection: references to positions of several order files, totalled and priced together.
// The order files are found through the orders folder of the installation configuration
// unless another one is set.
class TzxfOrderSelection final : public OrderDocument
{
public:
    static const QString DefaultSignature; // "Zorvex Furniture Selection File"
    static const QString CurrentVersion;   // "06.10.2015"

    TzxfOrderSelection();
    ~TzxfOrderSelection() override;

    QString SelectionNo;
    QString Name;
    std::uint8_t RoundMode = 0;

    int Count() const { return int(m_items.size()); }
    TzxfOrderSelectionItem *Items(int index) const;
    TzxfOrderSelectionItem *AddItem();
    // A new item owned by this selection at index (0..Count()).
    TzxfOrderSelectionItem *InsertItem(int index);
    // Reorders the items: the item at from[i] goes to index i. from must name every index
    // exactly once.
    void PermuteItems(const std::vector<int> &from);
    void DeleteItem(int index);
    void Clear();

    // The first item with both numbers equal, letter case ignored; -1 if none.
    int IndexOfItem(const QString &orderNo, const QString &posNo) const;
    int CheckedCount() const;
    bool HasChecked() const { return CheckedCount() > 0; }

    // The folder "%" in OrderFile stands for; the configuration's OrdersDir when empty.
    void SetOrdersDir(const QString &folder) { m_ordersDir = folder; }
    QString OrdersFolder() const;
    // Who answers the version questions of the order files read; message boxes when unset.
    void SetVersionPolicy(VersionPolicy *policy) { m_policy = policy; }
    // The order file of an item as a path on this system; raises zxf::Error for a stored
    // name that leads out of the orders folder. The operations below show that refusal and
    // pass over the item, as over a file that cannot be read.
    QString ResolveItemFile(const TzxfOrderSelectionItem &item) const;

    // Renews every item from its order file: numbers, count and name (and the check mark when
    // copyChecked is set), and the width and height from the position's size. Items whose
    // file cannot be read or whose position is gone stay as they were.
    void Refresh(bool copyChecked);
    // The order numbers of the files referred to, in item order, "," between them; a file
    // is listed again whenever it follows another one.
    QString OrderNumbers() const;
    // The merged material list of the checked items, sorted by code and priced: Price is
    // the article's price in the context's currency, Sum = Price x Quantity rounded. An
    // article missing from the catalog raises the lookup's message.
    void CollectMaterials(TzxfMatList *target, const CatalogSnapshot &catalog, const PriceContext &prices) const;

    // The item's position read from its order file; the order stays alive as long as the
    // returned position. nullptr when the file is missing, unreadable or lacks the position.
    std::shared_ptr<TzxfConstruction> LoadItemPosition(const TzxfOrderSelectionItem &item) const;

    void SortByOrder();
    void SortByPosition();
    void SortByProduct();
    void SortByFile();

    void SaveToStream(SpecStream &stream) const override;

private:
    std::unique_ptr<OrderDocument> createEmpty() const override;
    FileLoadResult readContent(SpecStream &stream, VersionPolicy &policy) override;
    void takeContent(OrderDocument &source) override;
    TzxfOrderSelection &operator=(TzxfOrderSelection &&) = default;
    // Ascending by the given texts, each compared by its code page 1251 bytes, the next one
    // only where the ones before are equal.
    void sortItems(std::initializer_list<QString TzxfOrderSelectionItem::*> keys);

    std::vector<std::unique_ptr<TzxfOrderSelectionItem>> m_items;
    QString m_ordersDir;
    VersionPolicy *m_policy = nullptr;
};

} // namespace zxf
