/*
 * Drives a tree of currencies and rates, a combo box of the same currencies, and an in-place rate
 * editor. Row i of the tree, item i of the combo and m_rates[i] are always the same currency,
 * which chosenCurrency and finishRateEdit rely on. Names come from the currency table, read in
 * full. Double-click or Enter opens a TNumEdit over the rate cell. Enter or any loss of focus
 * commits the value into m_rates and the tree text, while Escape cancels the edit.
 */
#include "ui/common/CurrencyRateList.h"

#include "catalog/CurrencyRates.h"
#include "catalog/DM.h"
#include "core/DisplayFormat.h"
#include "core/Money.h"
#include "ui/common/Guarded.h"
#include "ui/common/NumEdit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace zxf {

namespace {

QString RateText(float rate)
{
    // Four decimals with the program's decimal separator. For example, 1.5 becomes "1,5000" when
    // the separator is a comma.
    return QString::asprintf("%.4f", double(rate)).replace(QLatin1Char('.'), DecimalSeparator());
}

// The rows of "Currency.DB" as the data module holds them now (the rates of the day included).
struct CurrencyTableRow
{
    int id = 0;
    QString name;
    double rate = 0;
};

QList<CurrencyTableRow> CurrencyTableRows()
{
    QList<CurrencyTableRow> rows;
    TDM *dm = DM();
    if (!dm || !dm->T_Currency->isActive())
        return rows;
    CatalogTable &table = *dm->T_Currency;
    // Fetches every batch so that no currency beyond the first batch is missing.
    while (table.canFetchMore())
        table.fetchMore();
    const int id = table.columnOf(QStringLiteral("ID"));
    const int name = table.columnOf(QStringLiteral("Name"));
    const int value = table.columnOf(QStringLiteral("Value"));
    for (int row = 0; row < table.rowCount(); ++row)
        rows.append({table.index(row, id).data(Qt::EditRole).toInt(), table.index(row, name).data().toString(),
                     table.index(row, value).data(Qt::EditRole).toDouble()});
    return rows;
}

// An unknown ID gives an empty name, and its row is still shown.
QString CurrencyName(const QList<CurrencyTableRow> &table, int id)
{
    for (const CurrencyTableRow &row : table)
        if (row.id == id)
            return row.name;
    return {};
}

} // namespace

CurrencyRateList::CurrencyRateList(QTreeWidget *list, QComboBox *currencyCombo, Columns columns, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_currencyCombo(currencyCombo)
    , m_columns(columns)
    , m_rateEdit(new TNumEdit(list->viewport()))
{
    m_rateEdit->setObjectName(QStringLiteral("RateEdit"));
    m_rateEdit->setNumStyle(TNumEdit::nsFloat);
    m_rateEdit->setDigits(8);
    m_rateEdit->setDecimals(4);
    m_rateEdit->hide();
    m_rateEdit->installEventFilter(this);
    m_list->installEventFilter(this);
    QHeaderView *header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(m_columns.name, QHeaderView::Stretch);
    header->setSectionResizeMode(m_columns.rate, QHeaderView::ResizeToContents);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { startRateEdit(); });
}

void CurrencyRateList::showRates(std::vector<TzxfCurrencyItem> rates)
{
    m_rateEdit->hide();
    // The old row number is forgotten because it would index into the new list.
    m_editedRow = -1;
    m_rates = std::move(rates);
    const QList<CurrencyTableRow> table = CurrencyTableRows();
    m_currencyCombo->clear();
    m_list->clear();
    // Rows with room around the text and the check box, so that neither touches the next row.
    const int indicator = m_list->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, m_list);
    // Row height is the larger of the font height and the check-box height, plus 6. For example,
    // 16 and 13 give 22. A width of 0 leaves widths to the columns.
    const QSize rowSize(0, std::max(m_list->fontMetrics().height(), indicator) + 6);
    for (const TzxfCurrencyItem &item : m_rates) {
        const QString name = CurrencyName(table, item.ID);
        m_currencyCombo->addItem(name);
        auto *row = new QTreeWidgetItem(m_list);
        row->setText(m_columns.name, name);
        row->setText(m_columns.rate, RateText(item.Rate));
        row->setTextAlignment(m_columns.rate, Qt::AlignRight | Qt::AlignVCenter);
        row->setSizeHint(m_columns.name, rowSize);
        // The check box always goes in column 0, whatever the name column is.
        if (m_columns.checkBoxes)
            row->setCheckState(0, Qt::Unchecked);
    }
    if (QTreeWidgetItem *first = m_list->topLevelItem(0))
        m_list->setCurrentItem(first);
}

void CurrencyRateList::loadCurrentRates(int currency)
{
    std::vector<TzxfCurrencyItem> rates;
    // Rates are loaded in table order and narrowed to float, as TzxfCurrencyItem stores them.
    for (const CurrencyTableRow &row : CurrencyTableRows())
        rates.push_back({row.id, float(row.rate)});
    showRates(std::move(rates));
    chooseCurrency(currency);
}

void CurrencyRateList::chooseCurrency(int currency)
{
    CurrencyRates shown;
    for (const TzxfCurrencyItem &item : m_rates)
        shown.append(item.ID, item.Rate);
    // The index found in the shown list is a combo index because both use the same order.
    m_currencyCombo->setCurrentIndex(IndexOfCurrency(&shown, currency));
}

bool CurrencyRateList::chosenCurrency(int &currency) const
{
    const int chosen = m_currencyCombo->currentIndex();
    // With no combo item, or an index past the rates, the function returns false and leaves
    // currency unchanged.
    if (chosen < 0 || chosen >= int(m_rates.size()))
        return false;
    currency = m_rates[std::size_t(chosen)].ID;
    return true;
}

void CurrencyRateList::startRateEdit()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    // The row number is kept so that the commit goes to this row even if the current item changes
    // meanwhile.
    m_editedRow = m_list->indexOfTopLevelItem(row);
    m_rateEdit->setGeometry(m_list->visualRect(m_list->currentIndex().siblingAtColumn(m_columns.rate)));
    m_rateEdit->setAsCurrency(Money::fromDouble(m_rates[std::size_t(m_editedRow)].Rate));
    m_rateEdit->show();
    m_rateEdit->selectAll();
    m_rateEdit->setFocus();
}

// Leaving the editor, however it happens, ends the edit; Escape has marked it cancelled.
void CurrencyRateList::finishRateEdit()
{
    if (m_editedRow < 0)
        return;
    // std::exchange clears the row first, so a second FocusOut, for example from hide, returns at
    // once.
    const int row = std::exchange(m_editedRow, -1);
    m_rateEdit->hide();
    // Nothing is written when the edit was cancelled or the list was rebuilt shorter meanwhile.
    if (m_rateCancelled || row >= int(m_rates.size()))
        return;
    Guarded([&] {
        TzxfCurrencyItem &entry = m_rates[std::size_t(row)];
        entry.Rate = float(m_rateEdit->AsCurrency().toDouble());
        m_list->topLevelItem(row)->setText(m_columns.rate, RateText(entry.Rate));
    });
}

bool CurrencyRateList::eventFilter(QObject *watched, QEvent *event)
{
    const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    const bool enter = key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    if (watched == m_rateEdit) {
        if (event->type() == QEvent::FocusOut)
            finishRateEdit();
        // The flag is set before the focus moves: moving the focus to the tree sends FocusOut to
        // the editor, and finishRateEdit reads the flag then.
        if (enter || (key && key->key() == Qt::Key_Escape)) {
            m_rateCancelled = !enter;
            m_list->setFocus();
            return true;
        }
    } else if (watched == m_list) {
        // The tree gets the focus after the editor's FocusOut, so resetting here keeps an earlier
        // Escape from cancelling the next edit.
        if (event->type() == QEvent::FocusIn)
            m_rateCancelled = false;
        if (enter) {
            startRateEdit();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zxf
