#include "ui/orders/SetFurnDlg.h"

#include "core/Messages.h"
#include "engine/Construction.h"

namespace zxf {

TSetFurnDlg::TSetFurnDlg(QWidget *parent) : QDialog(parent) {}

TSetFurnDlg::~TSetFurnDlg() = default;

bool TSetFurnDlg::Execute(TzxfConstruction *position)
{
    if (!position) {
        ShowError(QStringLiteral("Указатель на текущий объект = nil!"));
        return false;
    }
    return exec() == QDialog::Accepted;
}

} // namespace zxf
