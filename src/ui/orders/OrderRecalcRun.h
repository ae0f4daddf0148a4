#pragma once

#include "ui/orders/OrderEditDocument.h"

#include <QList>
#include <QString>

class QWidget;

namespace zxf {

class TzxfOrder;

// What a recalculation of an order's included positions came to: the new records of the
// positions recalculated (in list order), and the position that failed or the stop.
struct RecalcOutcome
{
    QList<PositionChange> changes;
    int failedIndex = -1; // order index of the position that failed, -1 for none
    QString error;
    bool cancelled = false;
};

// Recalculates copies of the included positions of an order off the UI thread, in batches,
// while a progress window keeps the program responsive and can stop the work between batches.
// The order itself is not touched: the caller applies the changes. The first failure stops
// the run; the positions before it keep their new values, the failed one and those after it
// are left as they were.
RecalcOutcome RecalculatePositions(QWidget *parent, const TzxfOrder &order);

} // namespace zxf
