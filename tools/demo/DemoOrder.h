#pragma once

// The demo order lives with the orders: the template editor of the desktop program previews on it.
#include "orders/DemoOrder.h"
