#pragma once

#include <functional>

class QWidget;

namespace zxf {

class TzxfOrderSelection;

// The dialogs a selection window runs: its properties and the report list it prints through.
// The program uses the real ones; tests put their own answers here.
struct SelectionWindowDialogs
{
    // True on OK (the dialog has written the selection's header).
    std::function<bool(QWidget *parent, TzxfOrderSelection &selection)> properties;
    // The report list on the selection.
    std::function<void(QWidget *parent, TzxfOrderSelection &selection)> reports;

    static SelectionWindowDialogs standard();
};

// The dialogs every selection window uses (the standard ones unless replaced).
SelectionWindowDialogs &SelectionDialogs();

} // namespace zxf
