#pragma once

#include <QDialog>

namespace zxf {

class TzxfOrder;

// "Реквизиты заказа": the order header (customer, object, numbers, currency and rates, VAT,
// price group, the defaults of new positions).
class TOrderPropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TOrderPropDlg(QWidget *parent = nullptr);
    ~TOrderPropDlg() override;

    // True on OK; PriceChanged then tells whether the VAT rate or the currency changed.
    bool Execute(TzxfOrder &order, bool &PriceChanged);
};

} // namespace zxf
