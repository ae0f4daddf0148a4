#pragma once

class QTreeWidget;

namespace zxf {

class FittingExplanation;

// Fills the list of the fitting dialog's page "Почему так" with the catalog rows the engine
// walked for one sash (1 or 2): the set or the line a row belongs to, its key, the element or
// article, whether it was taken and the engine's reason (the sash's value against the row's
// bounds for a refused row). Refused rows are drawn in dark red; onlyRefused leaves the kept
// ones out. Returns the number of rows shown.
int FillExplanation(QTreeWidget &list, const FittingExplanation &explanation, int sash, bool onlyRefused);

} // namespace zxf
