/*
 * Edits a selection's header in a modal dialog. Execute fills the controls from the selection,
 * runs the dialog, and on OK writes the values back. done checks the number and the VAT rate
 * before letting OK close, so applyTo only runs on values that read. The rate list widget owns the
 * currency list, the currency combo and the rate editor; m_openingCurrency remembers the currency
 * the dialog opened with for reloading current rates.
 */
#include "ui/selections/SelectionPropDlg.h"
#include "ui_SelectionPropDlg.h"

#include "config/Setup.h"
#include "core/Messages.h"
#include "orders/OrderSelection.h"
#include "ui/common/CurrencyRateList.h"
#include "ui/common/Guarded.h"
#include "ui/common/NumEdit.h"

namespace zxf {

namespace {

// The rate list: an unused first column (its check box), the currency's name and the rate.
const CurrencyRateList::Columns kRateColumns{1, 2, true};

} // namespace

TSelectionPropDlg::TSelectionPropDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TSelectionPropDlg>())
{
    m_ui->setupUi(this);
    m_rates = new CurrencyRateList(m_ui->ListView, m_ui->CurrencyCombo, kRateColumns, this);
    m_ui->ListView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The discount group is not chosen here in this edition.
    m_ui->PriceGrpNoLabel->hide();
    m_ui->PriceGrpNoCombo->hide();
    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->ClearBut, &QPushButton::clicked, m_ui->Memo, &QPlainTextEdit::clear);
    connect(m_ui->CurrencyBut, &QPushButton::clicked, this,
            [this] { Guarded([this] { m_rates->loadCurrentRates(m_openingCurrency); }); });

    m_ui->NDSTaxEdit->setNumStyle(TNumEdit::nsFloat);
    m_ui->NDSTaxEdit->setDigits(5);
    m_ui->NDSTaxEdit->setDecimals(2);
}

TSelectionPropDlg::~TSelectionPropDlg() = default;

bool TSelectionPropDlg::Execute(TzxfOrderSelection &selection)
{
    fillFrom(selection);
    if (exec() != QDialog::Accepted)
        return false;
    applyTo(selection);
    return true;
}

void TSelectionPropDlg::fillFrom(const TzxfOrderSelection &selection)
{
    // Without setup the price group combo stays empty, so the index set below cannot take, and
    // applyTo keeps the stored group.
    if (SetupExists())
        m_ui->PriceGrpNoCombo->addItems(Setup().PriceGroupNames);
    m_ui->SelectionNoEdit->setText(selection.SelectionNo);
    m_ui->RegDateEdit->setDate(selection.RegDate.toQDate());
    m_ui->NameEdit->setText(selection.Name);
    m_ui->NDSTaxEdit->setAsFloat(selection.NDSTax);
    m_ui->Memo->setPlainText(selection.Note.join(QLatin1Char('\n')));
    m_ui->PriceGrpNoCombo->setCurrentIndex(selection.PriceGroupNo);
    // A stored rounding mode beyond the combo's entries leaves it unselected (-1), which applyTo
    // reads as keep the old value.
    m_ui->RoundModeCombo->setCurrentIndex(selection.RoundMode < m_ui->RoundModeCombo->count() ? selection.RoundMode
                                                                                              : -1);
    m_rates->showRates(selection.Currencies);
    m_rates->chooseCurrency(selection.CurrencyID);
    m_openingCurrency = selection.CurrencyID;

    m_ui->PC->setCurrentWidget(m_ui->TS_1);
    m_ui->SelectionNoEdit->setFocus();
}

void TSelectionPropDlg::applyTo(TzxfOrderSelection &selection) const
{
    selection.SelectionNo = m_ui->SelectionNoEdit->text().trimmed();
    const QDate date = m_ui->RegDateEdit->date();
    // The stored date is replaced only when the day shown differs, so an unchanged date keeps its
    // stored value exactly.
    if (date != selection.RegDate.toQDate())
        selection.RegDate = DateTime::fromQDate(date);
    selection.Name = m_ui->NameEdit->text().trimmed();
    selection.Note = m_ui->Memo->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty memo yields one empty line; that is stored as no notes at all.
    if (selection.Note == QStringList{QString()})
        selection.Note.clear();
    // A choice the lists do not offer keeps the value the selection had.
    if (m_ui->PriceGrpNoCombo->currentIndex() >= 0)
        selection.PriceGroupNo = m_ui->PriceGrpNoCombo->currentIndex();
    if (m_ui->RoundModeCombo->currentIndex() >= 0)
        selection.RoundMode = std::uint8_t(m_ui->RoundModeCombo->currentIndex());
    selection.NDSTax = float(m_ui->NDSTaxEdit->AsFloat());
    // The old currency list is cleared before the rate list's copy is assigned; when no currency
    // is chosen, the stored CurrencyID stays.
    selection.ClearCurrencies();
    selection.Currencies = m_rates->rates();
    if (int chosen = 0; m_rates->chosenCurrency(chosen))
        selection.CurrencyID = chosen;
}

void TSelectionPropDlg::done(int result)
{
    if (result == QDialog::Accepted) {
        // A rate still being typed is committed before the values are checked and read.
        m_rates->finishRateEdit();
        if (!valuesAccepted())
            return;
    }
    QDialog::done(result);
}

// The VAT rate is read before the dialog closes, so a text that is no number is shown while it
// can still be corrected and the selection is never changed halfway.
bool TSelectionPropDlg::valuesAccepted() const
{
    if (m_ui->SelectionNoEdit->text().trimmed().isEmpty()) {
        // A missing number brings back the first tab and focuses the number field before OK is
        // refused.
        ShowWarning(QStringLiteral("Не указан номер выборки!"));
        m_ui->PC->setCurrentWidget(m_ui->TS_1);
        m_ui->SelectionNoEdit->setFocus();
        return false;
    }
    // Guarded is false when reading the VAT rate fails, and the field is focused for correction.
    if (!Guarded([this] { m_ui->NDSTaxEdit->AsFloat(); })) {
        m_ui->PC->setCurrentWidget(m_ui->TS_1);
        m_ui->NDSTaxEdit->setFocus();
        return false;
    }
    return true;
}

} // namespace zxf
