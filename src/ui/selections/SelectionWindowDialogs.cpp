/*
 * Supplies the standard selection dialogs and the one shared set that every selection window
 * calls. Each call builds the dialog on the stack as a modal child of the given parent.
 */
#include "ui/selections/SelectionWindowDialogs.h"

#include "ui/reports/ReportListDlg.h"
#include "ui/selections/SelectionPropDlg.h"

namespace zxf {

SelectionWindowDialogs SelectionWindowDialogs::standard()
{
    SelectionWindowDialogs dialogs;
    dialogs.properties = [](QWidget *parent, TzxfOrderSelection &selection) {
        return TSelectionPropDlg(parent).Execute(selection);
    };
    dialogs.reports = [](QWidget *parent, TzxfOrderSelection &selection) { TReportListDlg(parent).Execute(selection); };
    return dialogs;
}

SelectionWindowDialogs &SelectionDialogs()
{
    // Built once on first use; assigning its fields replaces the dialogs for every window from
    // then on.
    static SelectionWindowDialogs dialogs = SelectionWindowDialogs::standard();
    return dialogs;
}

} // namespace zxf
