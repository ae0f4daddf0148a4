#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QImage;
class QPainter;
class QRectF;

namespace zxf {

// What a running report lets its data source touch: the pictures of the template (by object
// name) and the sketch objects it is about to print.
class ReportRunAccess
{
public:
    virtual ~ReportRunAccess() = default;
    // Puts a picture into the template's picture object of that name; false when there is none.
    virtual bool setPicture(const QString &objectName, const QImage &image) = 0;
};

// How a construction sketch object of a template is drawn: the routine paints the current
// object into the object's rectangle (the position's Draw with zoom 1); none draws the
// placeholder "ЭСКИЗ ИЗДЕЛИЯ".
using SketchRoutine = std::function<void(QPainter &painter, const QRectF &rect)>;

// Where a template's data comes from: named datasets walked record by record, named variables
// and user functions. The report engine calls these on the thread that runs the report, band
// by band; the report data module implements them for orders and selections.
class ReportDataProvider
{
public:
    virtual ~ReportDataProvider() = default;

    // Datasets by the names templates bind their bands to ("frdOrderPosSpec"...).
    virtual bool hasDataset(const QString &name) const = 0;
    virtual void First(const QString &dataset) = 0;
    virtual void Next(const QString &dataset) = 0;
    virtual void Prior(const QString &dataset) = 0;
    virtual bool Eof(const QString &dataset) const = 0;

    // A variable's value; false when no group knows the name (the engine then reports it).
    virtual bool GetValue(const QString &name, QVariant &value) = 0;

    // A user function: the arguments arrive as expression texts and are evaluated on demand
    // (`evaluate(i)`; a failing evaluation gives an empty value). False when the name is not
    // one of the provider's functions.
    using ArgumentEvaluator = std::function<QVariant(int index)>;
    virtual bool UserFunction(const QString &name, int argumentCount, const ArgumentEvaluator &evaluate,
                              QVariant &result, ReportRunAccess &run) = 0;

    // Before a construction sketch object prints: the routine that draws the current
    // position, or none.
    virtual SketchRoutine SketchForCurrentRecord() = 0;
};

} // namespace zxf
