#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TOrderPropDlg;
}

namespace zxf {

class CurrencyRateList;
class TzxfOrder;

// "Заказ": the order header (numbers, date, customer and site, the defaults new positions
// inherit, the currency with the order's own rates, VAT, the note). OK stores everything in
// the order and makes the values the firm's defaults for new orders for the rest of the run.
class TOrderPropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TOrderPropDlg(QWidget *parent = nullptr);
    ~TOrderPropDlg() override;

    // True on OK; PriceChanged then tells whether the VAT rate or the currency changed.
    bool Execute(TzxfOrder &order, bool &PriceChanged);

    // OK stays in the dialog while the number is missing or registered for another order, or
    // a code or the VAT rate is not a number.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpLookups();
    void fillFrom(const TzxfOrder &order);
    void applyTo(TzxfOrder &order, bool &priceChanged) const;
    void copyDefaultsToSetup(const TzxfOrder &order) const;
    bool numberAccepted() const;
    bool valuesReadable() const;
    void showLastOrderNumber() const;

    std::unique_ptr<Ui::TOrderPropDlg> m_ui;
    CurrencyRateList *m_rates; // ListView, CurrencyCombo and RateEdit
    QString m_openingNo;
    int m_openingCurrency = 0;
};

} // namespace zxf
