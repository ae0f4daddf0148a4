#pragma once

#include "exports/ExportRequest.h"

class QWidget;

namespace zxf {

class TzxfOrder;
class TzxfOrderSelection;

// This edition does not offer the export commands of the order and selection windows: their
// items are shown only in developer mode ("/developer").
bool ExportCommandsVisible();

// The export commands of the order and selection windows: at least one checked position, the
// question "Экспортировать данные в формат ...?", the question about a partly included order
// when the firm setting "AlertIfNotFull" is on, then the format's dialog. True when the dialog
// was confirmed.
bool RunOrderExport(ExportKind kind, const TzxfOrder &order, QWidget *parent);
bool RunSelectionExport(ExportKind kind, const TzxfOrderSelection &selection, QWidget *parent);

} // namespace zxf
