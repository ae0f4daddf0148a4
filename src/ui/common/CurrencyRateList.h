#pragma once

#include "orders/CurrencyItem.h"

#include <QObject>
#include <vector>

class QComboBox;
class QTreeWidget;

namespace zxf {

class TNumEdit;

// The exchange rates of an order or selection dialog: one row of the rate list and one name of
// the currency choice per rate entry, the dialog's own copies of the entries until its OK hands
// them over. A double click or Enter in the list edits the selected row's rate in place
// (`RateEdit`, four decimals): Enter or leaving the editor keeps the new rate, Escape keeps the
// old one.
class CurrencyRateList : public QObject
{
    Q_OBJECT
public:
    struct Columns
    {
        int name = 0;
        int rate = 1;
        bool checkBoxes = false; // an (unused) check box in the first column of every row
    };

    CurrencyRateList(QTreeWidget *list, QComboBox *currencyCombo, Columns columns, QObject *parent = nullptr);

    // Shows these entries, replacing the rows and names shown.
    void showRates(std::vector<TzxfCurrencyItem> rates);
    // Shows the rates of "Currency.DB" as they are now and chooses the given currency.
    void loadCurrentRates(int currency);
    // Chooses the given currency; none when it has no entry.
    void chooseCurrency(int currency);
    // The entries as shown (edits included).
    const std::vector<TzxfCurrencyItem> &rates() const { return m_rates; }
    // The currency of the chosen entry; false when none is chosen.
    bool chosenCurrency(int &currency) const;
    // Ends an edit under way as leaving the editor does (OK of the dialog).
    void finishRateEdit();
    TNumEdit *rateEdit() const { return m_rateEdit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startRateEdit();

    QTreeWidget *m_list;
    QComboBox *m_currencyCombo;
    Columns m_columns;
    TNumEdit *m_rateEdit;
    std::vector<TzxfCurrencyItem> m_rates;
    int m_editedRow = -1;
    bool m_rateCancelled = false;
};

} // namespace zxf
