#pragma once

#include "FurnItem.h"
#include "SashFittingChoice.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zxf {

struct ArticleRow;
class CatalogSnapshot;
struct FittingContext;
class SpecStream;
class TzxfFlugel;

// The fitting composition of one sash: the chosen system, complects and options, and the
// article lines the engine computed from them.
class TzxfFurnComp
{
public:
    explicit TzxfFurnComp(TzxfFlugel *sash);

    QString FurnSys;
    QString ProfSys;
    QString CoverColor;
    QString Complect;
    QString Hinges;
    QString Handle;
    QString Lock;
    QString Cylinder;
    QString Closer;
    QString Latches;
    // FrnComp images of the main complect, the handle, the hinge set and the closer.
    std::array<std::int32_t, 4> Images{-1, -1, -1, -1};
    std::int32_t ImagesReserved = 0;
    // FrnComp screen colours of the handle, the hinge set (or main complect), the closer.
    std::array<std::int32_t, 3> ScreenColors{};
    std::int32_t ScreenColorsReserved = 0;
    std::int32_t UserHandleHeight = 0;
    bool UseUserHandleHeight = false;
    QStringList Properties;     // lines "k=ID"
    QStringList ExtraComplects; // one complect ID a line
    TzxfFlugel *Sash = nullptr; // not owned
    std::vector<TzxfFurnItem> Items;

    int Count() const { return int(Items.size()); }
    // True when none of the seven complects is chosen and there are no additional ones.
    bool HasNoComplects() const;

    // Takes every field from the engine's arguments, then recalculates.
    void Assign(const FittingContext &context, const QString &furnSys, const QString &profSys,
                const QString &coverColor, const SashFittingChoice &choice);
    // Takes the complects and the handle height only and refreshes the side roles.
    void AssignComplects(const FittingContext &context, const QString &furnSys,
                         const QString &profSys, const SashFittingChoice &choice);
    // Side roles, then the article lines.
    void Recalc(const FittingContext &context);
    // Clears the lines and computes them anew; after a failure the composition has none.
    void Calculate(const FittingContext &context);

    // Adds a computed line or merges it into an equal one (unless lines are kept apart); true
    // when a new line was appended.
    bool AddItem(const CatalogSnapshot &catalog, const QString &article, const QString &complectID,
                 const QString &trace, bool separate, float length, const QString &note,
                 std::int32_t quantity, std::int32_t sideNo);
    // The same for an article whose catalog row the caller holds (nullptr: the catalog lacks it).
    bool AddItem(const ArticleRow *articleRow, const QString &article, const QString &complectID,
                 const QString &trace, bool separate, float length, const QString &note,
                 std::int32_t quantity, std::int32_t sideNo);
    int FindItem(const QString &article, const QString &complectID, float length,
                 std::int32_t sideNo, const QString &note) const;
    int IndexOfArticle(const QString &article) const;
    void ClearItems() { Items.clear(); }
    void Reset();

    void SaveToStream(SpecStream &stream) const;
    void LoadFromStream(SpecStream &stream, int versionKey);

    // Every stored field and line equal (for round-trip checks).
    bool SameContent(const TzxfFurnComp &other) const;

    // While the engine appends lines, equal lines are found through an index instead of a
    // walk over the list, so a computation stays linear in its number of lines. The list
    // must only grow through AddItem in between.
    void BeginLineIndex();
    void EndLineIndex();

private:
    template <typename IsVirtual>
    bool addLine(IsVirtual isVirtual, const QString &article, const QString &complectID, const QString &trace,
                 bool separate, float length, const QString &note, std::int32_t quantity, std::int32_t sideNo);
    // The systems, the seven complects and the handle height, shared by Assign and AssignComplects.
    void TakeComplects(const QString &furnSys, const QString &profSys, const SashFittingChoice &choice);
    static std::size_t lineKey(const QString &article, float length, std::int32_t sideNo);
    int findIndexed(const QString &article, const QString &complectID, float length, std::int32_t sideNo,
                    const QString &note) const;

    bool m_indexing = false;
    std::unordered_multimap<std::size_t, int> m_lineIndex;
};

} // namespace zxf
