#pragma once

#include <functional>

class QWidget;

namespace zxf {

class TzxfConstruction;
class TzxfOrder;

// The dialogs an order window runs: the order properties, the position properties and the
// fitting set. The program uses the real dialogs; tests put their own answers here.
struct OrderWindowDialogs
{
    // True on OK; priceChanged tells whether a setting that prices depend on changed.
    std::function<bool(QWidget *parent, TzxfOrder &order, bool &priceChanged)> orderProperties;
    // True when the position was shaped.
    std::function<bool(QWidget *parent, TzxfOrder &order, TzxfConstruction *position)> positionProperties;
    // True when the position's fitting was set.
    std::function<bool(QWidget *parent, TzxfConstruction *position)> fitting;

    static OrderWindowDialogs standard();
};

// The dialogs every order window uses (the standard ones unless replaced).
OrderWindowDialogs &OrderDialogs();

} // namespace zxf
