#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TSelectionPropDlg;
}

namespace zxf {

class CurrencyRateList;
class TzxfOrderSelection;

// "Выборка": a selection's number, date, name, VAT rate, rounding mode, currency with the
// selection's own rates, and its notes. OK writes them into the selection.
class TSelectionPropDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectionPropDlg(QWidget *parent = nullptr);
    ~TSelectionPropDlg() override;

    // True on OK.
    bool Execute(TzxfOrderSelection &selection);

    // OK stays in the dialog while the number is missing or the VAT rate is not a number.
    void done(int result) override;

private:
    void fillFrom(const TzxfOrderSelection &selection);
    void applyTo(TzxfOrderSelection &selection) const;
    bool valuesAccepted() const;

    std::unique_ptr<Ui::TSelectionPropDlg> m_ui;
    CurrencyRateList *m_rates; // ListView, CurrencyCombo and RateEdit
    int m_openingCurrency = 0;
};

} // namespace zxf
