#pragma once

#include "orders/Order.h"
#include "orders/OrderSelection.h"

#include <QString>

// Orders and selections whose every field differs from its default, so that a field the
// writer or the reader drops or swaps shows up in a comparison.
namespace zxf::test {

// A position with two sashes: contours, sides with every role set, a composition with two
// fitting lines on Sash1 and material lines on both sashes.
void FillPosition(TzxfConstruction &position, int seed);
// An order with a full header, two rates, two note lines and the given number of positions.
void FillOrder(TzxfOrder &order, int positions = 2);
void FillSelection(TzxfOrderSelection &selection, int items = 3);

// Field-by-field equality, with the name of the first field that differs (empty if none).
QString OrderDifference(const TzxfOrder &a, const TzxfOrder &b);
QString PositionDifference(const TzxfConstruction &a, const TzxfConstruction &b);
QString SelectionDifference(const TzxfOrderSelection &a, const TzxfOrderSelection &b);

} // namespace zxf::test
