#pragma once

#include "FurnComp.h"
#include "Line.h"
#include "MatListItem.h"
#include "Point.h"

#include <QRectF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zxf {

struct FittingContext;
class SpecStream;
class TzxfConstruction;

// One sash: its closed contour, its dorn-mass code, its fitting composition and the material
// lines priced from that composition.
class TzxfFlugel
{
public:
    explicit TzxfFlugel(TzxfConstruction *construction);
    ~TzxfFlugel();
    TzxfFlugel(const TzxfFlugel &) = delete;
    TzxfFlugel &operator=(const TzxfFlugel &) = delete;

    std::vector<std::unique_ptr<TzxfPoint>> Points;
    std::vector<std::unique_ptr<TzxfLine>> Sides;
    TzxfConstruction *Construction = nullptr; // not owned
    std::int32_t DornCode = 0;
    std::unique_ptr<TzxfFurnComp> Composition;
    std::vector<TzxfMatListItem> Materials;

    int PointCount() const { return int(Points.size()); }
    int SideCount() const { return int(Sides.size()); }

    // Replaces the contour by the outline of a figure; all sizes in tenths of a millimetre,
    // xOffset moves the outline to the right. Raises on coordinate overflow and then keeps
    // the old contour.
    void BuildContour(int figure, std::int32_t width, std::int32_t height, std::int32_t sizeX,
                      float radius1, float radius2, std::int32_t xOffset);

    // The outline's extremes in tenths of a millimetre, the outermost points of its arcs
    // included (what RebateSize measures); nothing without points.
    std::optional<QRectF> RebateExtremes() const;
    // Rebate width and height in millimetres (0 x 0 without points).
    void RebateSize(std::int32_t &width, std::int32_t &height) const;
    // Length of side i (from 0) in mm; -1 when the side or one of its points is missing.
    float SideLength(int i) const;
    // Angle at the start vertex of side i (from 0), in degrees, arcs taken into account.
    float VertexAngle(int i) const;

    int HandleSideIndex() const;
    std::int32_t HandlePosition() const;
    int BandedSideIndex() const;
    // The other sash of the construction (nullptr without a construction).
    TzxfFlugel *Partner() const;
    // The other sash when the construction has two, else nullptr.
    TzxfFlugel *ActivePartner() const;

    // Value of a length formula; the sash answers the rebate variables and side functions.
    double EvalFormula(const QString &text) const;

    void SetFurniture(const FittingContext &context, const QString &furnSys, const QString &profSys,
                      const QString &coverColor, const SashFittingChoice &choice);
    void SetComplects(const FittingContext &context, const QString &furnSys, const QString &profSys,
                      const SashFittingChoice &choice);
    void ClearFurniture();
    void SyncPartner();
    void FreeComposition();

    void BuildMaterialList(const FittingContext &context);
    // The material line of one fitting line: pieces, or running metres for an article cut to
    // length, at the article's price. Raises the price lookup's message.
    static TzxfMatListItem MaterialLineOf(const FittingContext &context, const TzxfFurnItem &item);
    Money MaterialCost() const;

    void SaveToStream(SpecStream &stream) const;
    // Reads a sash record; a record without a composition leaves the sash without one.
    void LoadFromStream(SpecStream &stream, int versionKey);

private:
    void LinkSides();
};

} // namespace zxf
