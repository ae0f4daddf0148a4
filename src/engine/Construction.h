#pragma once

#include "Flugel.h"
#include "SashFittingChoice.h"
#include "ShapeRecord.h"
#include "SizeGridOptions.h"
#include "core/Money.h"

#include <QString>
#include <QStringList>

class QPainter;
class QRectF;
#include <cstdint>
#include <memory>
#include <vector>

namespace zxf {

struct FittingContext;
class SpecStream;
class TzxfOrder;

// One order position: a single sash, or two sashes meeting at a stulp, with the
// construction-wide fitting parameters.
class TzxfConstruction
{
public:
    // The version written into order files and used for in-memory copies.
    static const QString CurrentFileVersion; // "26.12.2019"

    explicit TzxfConstruction(TzxfOrder *order = nullptr);
    ~TzxfConstruction();
    TzxfConstruction(const TzxfConstruction &) = delete;
    TzxfConstruction &operator=(const TzxfConstruction &) = delete;

    bool Included = true;
    QString PosNo;
    QString Name;
    std::int32_t Count = 0;
    std::uint8_t ObjectType = 0; // 0 window, 1 door
    QString FurnSys;
    QString ProfSys;
    QString FurnColor;
    std::int32_t FalzCode = 0;
    std::int32_t StulpCode = 0;
    std::int32_t OpenTypeCode = 0;
    float ProfWidth = 0;
    float ProfThickness = 0;
    QStringList Extra;
    Money Cost;
    // 2 single sash; 0 two sashes with Sash1 (left) main; 1 two sashes with Sash2 (right) main.
    std::uint8_t SashLayout = 2;
    std::unique_ptr<TzxfFlugel> Sash1;
    std::unique_ptr<TzxfFlugel> Sash2;
    bool Iterating = false;      // cursor state of the report module's walk over the sashes
    TzxfOrder *Order = nullptr;  // not owned

    bool HasTwoSashes() const { return SashLayout < 2; }
    TzxfFlugel *MainSash() const { return SashLayout == 1 ? Sash2.get() : Sash1.get(); }
    TzxfFlugel *PassiveSash() const;

    void SetShape(const ShapeRecord &figure, std::int32_t dornCode);
    // Draws the position into rect on any painter (screen, print, PDF, image): the sashes'
    // contours, opening symbols, movement arrows and handle marks, with the dimension rows the
    // options ask for. zoom 0 fits the picture into rect.
    void Draw(QPainter &painter, const QRectF &rect, double zoom = 0,
              SizeGridOptions sizes = AllSizeGridOptions) const;
    void SetFurniture(const FittingContext &context, const QString &furnSys, const QString &profSys,
                      const QString &coverColor, std::int32_t falzCode, std::int32_t stulpCode,
                      std::int32_t openTypeCode, float profWidth, float profThickness,
                      const SashFittingChoice &first, const SashFittingChoice &second);
    void SetComplects(const FittingContext &context, const QString &furnSys, const QString &profSys,
                      const SashFittingChoice &first, const SashFittingChoice &second);
    void FreeComposition(int which);
    void GetSize(std::int32_t &width, std::int32_t &height) const;

    void Recalc(const FittingContext &context);
    // Computes the fitting lines of both sashes anew from the complects chosen for them (the
    // main sash first: the passive one may refer to its articles), then Recalc.
    void RecalcFittings(const FittingContext &context);
    Money UnitsCost() const;
    // Merges both sashes' material lines into list, quantities times Count.
    void AddMaterials(std::vector<TzxfMatListItem> &list) const;

    // Copies, backups and restores go through the position record of the order files; a
    // failure changes nothing and raises the operation's message with the reason.
    void AssignFrom(const TzxfConstruction &other);
    void Backup(SpecStream &stream) const;
    void Restore(SpecStream &stream);

    void SaveToStream(SpecStream &stream) const;
    // Reads a position record of the given file version (VersionKey) over this position.
    void LoadFromStream(SpecStream &stream, int versionKey);

private:
    void readCopy(SpecStream &stream);
    void adoptContent(TzxfConstruction &source);
};

} // namespace zxf
