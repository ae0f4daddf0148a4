#pragma once

#include "core/Money.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace zxf {

struct FittingContext;
class TzxfConstruction;

// Which fitting line a row of the article list shows: the sash (1 or 2) and the line's index
// in its composition; Sash 0 for the separator row.
struct FittingLineRef
{
    int Sash = 0;
    int Index = -1;

    bool isLine() const { return Sash > 0; }
};

FittingLineRef LineOfRow(const QTreeWidgetItem *row);

// A price or cost as the article list shows it: four decimals, decimal comma, no grouping.
QString CostText(const Money &amount);

// Fills the article list of the fitting dialog with the lines of Sash1's composition and,
// after an empty row, those of Sash2's: number within the sash, the manufacturer's numbers
// and the name, length, side, quantity, price in the context's currency, cost (running metres
// for an article cut to length, as the position's material lists count it), set and note.
// total sums the costs of the rows shown. A lookup that fails raises its message; the rows
// before it stay, and so does their sum.
void FillFittingLines(QTreeWidget &list, const TzxfConstruction &position, const FittingContext &context,
                      Money &total);

} // namespace zxf
