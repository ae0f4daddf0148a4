/*
 * Edits an order's header in a modal dialog. Execute copies the order into the widgets through
 * three tables of member-pointer pairs (text, key and numeric-code fields), runs the dialog, and
 * on OK writes the same tables back into the order and then into the firm setup as defaults.
 * done() keeps the dialog open until the order number is free and every code and the VAT rate can
 * be read as numbers, so applyTo never meets unreadable input. setUpLookups binds each lookup
 * field to a catalog table, with filters that read the chosen fitting system each time they are
 * evaluated. An event filter on the number field answers F4 and Alt+Down by showing the last order
 * number.
 */
#include "ui/orders/OrderPropDlg.h"
#include "ui_OrderPropDlg.h"

#include "catalog/CatalogLookups.h"
#include "catalog/CatalogSchema.h"
#include "catalog/DM.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "orders/LastOrderNumber.h"
#include "orders/Order.h"
#include "orders/OrderRegistry.h"
#include "ui/common/CurrencyRateList.h"
#include "ui/common/Guarded.h"
#include "ui/common/NumEdit.h"
#include "ui/common/PageKeys.h"

#include <QKeyEvent>

namespace zxf {

namespace {

// The text fields, stored trimmed.
struct TextField
{
    // Member pointer that selects the line edit in the generated UI struct; value selects the
    // order's string that the edit shows.
    QLineEdit *Ui::TOrderPropDlg::*edit;
    QString TzxfOrder::*value;
};

// This table drives both fillFrom and applyTo, so adding a text field only takes a new row here.
const TextField kTextFields[] = {
    {&Ui::TOrderPropDlg::OrderNoEdit, &TzxfOrder::OrderNo},
    {&Ui::TOrderPropDlg::AltOrderNoEdit, &TzxfOrder::AltOrderNo},
    {&Ui::TOrderPropDlg::CustomerEdit, &TzxfOrder::Customer},
    {&Ui::TOrderPropDlg::ObjectNameEdit, &TzxfOrder::ObjectName},
    {&Ui::TOrderPropDlg::AddressEdit, &TzxfOrder::Address},
    {&Ui::TOrderPropDlg::PhonesEdit, &TzxfOrder::Phone},
    {&Ui::TOrderPropDlg::RemEdit, &TzxfOrder::Remark},
};

// The lookup fields holding a key, the order field and the firm default they set.
struct KeyField
{
    // Lookup field in the UI struct whose key is the stored text.
    LookupField *Ui::TOrderPropDlg::*edit;
    QString TzxfOrder::*value;
    // Setup member that receives the order's value when OK copies the defaults.
    QString TzxfSetup::*firmDefault;
};

// Each row is read by fillFrom, applyTo and copyDefaultsToSetup.
const KeyField kKeyFields[] = {
    {&Ui::TOrderPropDlg::ProfSysEdit, &TzxfOrder::ProfSys, &TzxfSetup::DefProfSys},
    {&Ui::TOrderPropDlg::InnerProfColorEdit, &TzxfOrder::InnerProfColor, &TzxfSetup::DefInnerProfColor},
    {&Ui::TOrderPropDlg::OuterProfColorEdit, &TzxfOrder::OuterProfColor, &TzxfSetup::DefOuterProfColor},
    {&Ui::TOrderPropDlg::FurnSysEdit, &TzxfOrder::FurnSys, &TzxfSetup::DefFurnSys},
    {&Ui::TOrderPropDlg::FurnColorEdit, &TzxfOrder::FurnColor, &TzxfSetup::DefFurnColor},
    {&Ui::TOrderPropDlg::HandleEdit, &TzxfOrder::Handle, &TzxfSetup::DefHandle},
};

// The lookup fields holding a numeric code.
struct CodeField
{
    LookupField *Ui::TOrderPropDlg::*edit;
    std::int32_t TzxfOrder::*value;
    // The setup keeps these defaults as int, while the order keeps them as std::int32_t.
    int TzxfSetup::*firmDefault;
};

// These keys are numeric: fillFrom writes them as decimal text, and applyTo reads them back
// through CodeOf.
const CodeField kCodeFields[] = {
    {&Ui::TOrderPropDlg::FalzCombo, &TzxfOrder::Falz, &TzxfSetup::DefFalzType},
    {&Ui::TOrderPropDlg::DornCombo, &TzxfOrder::Dorn, &TzxfSetup::DefDornType},
    {&Ui::TOrderPropDlg::StulpTypeCombo, &TzxfOrder::StulpType, &TzxfSetup::DefStulpFalzType},
    {&Ui::TOrderPropDlg::OpenTypeCombo, &TzxfOrder::OpenType, &TzxfSetup::DefFlugelType},
    {&Ui::TOrderPropDlg::MaterialEdit, &TzxfOrder::Material, &TzxfSetup::DefMaterial},
};

// A code typed into a field; raises the conversion error for an empty text or one that is
// not a whole number.
int CodeOf(const QString &text)
{
    // toInt runs on the trimmed text: " 12 " gives 12, while "" or "1a" leaves ok false and
    // throws.
    bool ok = false;
    const int code = text.trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' не является целым числом").arg(text));
    return code;
}

// "Group", "Use": column names the SQL dialects reserve.
QString Column(const char *name)
{
    // QuoteName wraps the name in the database's quoting so reserved words can be used as columns.
    return QuoteName(QString::fromLatin1(name));
}

} // namespace

TOrderPropDlg::TOrderPropDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TOrderPropDlg>())
{
    m_ui->setupUi(this);
    // The rate list shares the list view and the currency combo; it is used both to show the
    // order's rates and to read them back.
    m_rates = new CurrencyRateList(m_ui->ListView, m_ui->CurrencyCombo, {0, 1}, this);
    // PriceGroupNo is never written back by applyTo.
    m_ui->PriceGrpPanel->hide(); // the dialog does not change the price group
    AddPageKeys(m_ui->PC);
    connect(m_ui->OKBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->ClearBut, &QPushButton::clicked, m_ui->Memo, &QPlainTextEdit::clear);
    // Errors while loading rates are caught by Guarded; the currency passed in is the one the
    // order had when the dialog opened.
    connect(m_ui->CurrencyBut, &QPushButton::clicked, this,
            [this] { Guarded([this] { m_rates->loadCurrentRates(m_openingCurrency); }); });
    // Enabling of the date edit follows the check box from here on.
    connect(m_ui->RegDateCheck, &QCheckBox::toggled, m_ui->RegDateEdit, &QWidget::setEnabled);

    // The VAT rate edit takes a float with up to 5 digits, 2 of them decimals.
    m_ui->NDSTaxEdit->setNumStyle(TNumEdit::nsFloat);
    m_ui->NDSTaxEdit->setDigits(5);
    m_ui->NDSTaxEdit->setDecimals(2);

    // Lets eventFilter see key presses on the number field.
    m_ui->OrderNoEdit->installEventFilter(this);
    // Called after setupUi, because the bindings need the generated widgets to exist.
    setUpLookups();
}

TOrderPropDlg::~TOrderPropDlg() = default;

void TOrderPropDlg::setUpLookups()
{
    // Without the data module the lookup fields stay unbound.
    TDM *dm = DM();
    if (!dm)
        return;
    // Sets the table, key and shown columns and optional filter, and keeps the label beside the
    // field showing the name of whatever key is typed.
    auto bind = [](LookupField *field, QLabel *name, CatalogTable *table, const char *key, const char *shown,
                   LookupField::FilterText filter = {}) {
        field->setLookup(table, QString::fromLatin1(key), QString::fromLatin1(shown), std::move(filter));
        connect(field, &QComboBox::editTextChanged, name, [field, name](const QString &text) {
            name->setText(field->nameOf(text));
        });
    };
    Ui::TOrderPropDlg &ui = *m_ui;
    // The filter reads the fitting system at the moment it is evaluated; an empty system gives an
    // empty filter, and a non-numeric one makes CodeOf throw.
    bind(ui.ProfSysEdit, ui.ProfSysName, dm->T_SysProf, "SchlSysID", "Name", [this, dm] {
        const QString system = m_ui->FurnSysEdit->key();
        if (system.isEmpty())
            return QString();
        // The striker systems are listed per hundred of fitting systems (1101 -> "1100").
        const int hundred = CodeOf(system) / 100 * 100;
        return QStringLiteral("%1 = %2").arg(Column("FurnSysID"), dm->T_SysProf->SqlLiteral(QString::number(hundred)));
    });
    bind(ui.InnerProfColorEdit, ui.InnerProfColorName, dm->T_Color, "Color", "Name");
    bind(ui.OuterProfColorEdit, ui.OuterProfColorName, dm->T_Color, "Color", "Name");
    // Lists only fitting systems whose Group and Use columns are 1.
    bind(ui.FurnSysEdit, ui.FurnSysName, dm->T_SysList, "ID", "Name", [] {
        return QStringLiteral("%1 = 1 and %2 = 1").arg(Column("Group"), Column("Use"));
    });
    // Lists only the colours of the fitting system currently chosen.
    bind(ui.FurnColorEdit, ui.FurnColorName, dm->T_SysColor, "ID", "ColorName", [this, dm] {
        return QStringLiteral("%1 = %2").arg(Column("System"), dm->T_SysColor->SqlLiteral(m_ui->FurnSysEdit->key()));
    });
    bind(ui.HandleEdit, ui.HandleName, dm->T_FrnComp, "ID", "Name", [this] {
        // Handles of the system's own group, of its hundred and of every system.
        const int group = GetSystemCommonGroup(*CatalogSnapshot::current(), m_ui->FurnSysEdit->key());
        // For example, a common group of 1234 admits rows with CommonGrp 1234, 1200 or 0.
        return QStringLiteral("(%1 = 30 or %1 = 31 or %1 = 32) and %2 = 1 and (%3 = %4 or %3 = %5 or %3 = 0)")
            .arg(Column("Group"), Column("Use"), Column("CommonGrp"))
            .arg(group)
            .arg(group / 100 * 100);
    });
    // The numeric-code fields are bound by their ID column and show Name.
    bind(ui.FalzCombo, ui.FalzName, dm->T_FalzList, "ID", "Name");
    bind(ui.DornCombo, ui.DornName, dm->T_DornList, "ID", "Name");
    bind(ui.StulpTypeCombo, ui.StulpTypeName, dm->T_StulpList, "ID", "Name");
    bind(ui.OpenTypeCombo, ui.OpenTypeName, dm->T_OpenList, "ID", "Name");
    bind(ui.MaterialEdit, ui.MaterialName, dm->T_Material, "ID", "Name");
}

bool TOrderPropDlg::Execute(TzxfOrder &order, bool &PriceChanged)
{
    // Reset first so that a cancelled dialog reports no price change.
    PriceChanged = false;
    fillFrom(order);
    if (exec() != QDialog::Accepted)
        return false;
    // applyTo runs only after done() has accepted, so its CodeOf calls meet numbers only.
    applyTo(order, PriceChanged);
    // The order's values become the firm defaults only after they have been written into the
    // order.
    copyDefaultsToSetup(order);
    return true;
}

void TOrderPropDlg::fillFrom(const TzxfOrder &order)
{
    for (const TextField &field : kTextFields)
        (m_ui.get()->*field.edit)->setText(order.*field.value);
    m_ui->RegDateEdit->setDate(order.RegDate.toQDate());
    m_ui->RegDateCheck->setChecked(order.RegDateSet);
    // Enabling is set explicitly because toggled fires only on a change, and the check box may
    // already have the same state.
    m_ui->RegDateEdit->setEnabled(order.RegDateSet);
    for (const KeyField &field : kKeyFields)
        (m_ui.get()->*field.edit)->setKey(order.*field.value);
    for (const CodeField &field : kCodeFields)
        (m_ui.get()->*field.edit)->setKey(QString::number(order.*field.value));
    m_ui->NDSTaxEdit->setAsFloat(order.NDSTax);
    m_ui->Memo->setPlainText(order.Note.join(QLatin1Char('\n')));
    // The price group combo is filled only when a setup exists; the order's PriceGroupNo becomes
    // the selected index.
    if (SetupExists()) {
        m_ui->PriceGrpNoCombo->addItems(Setup().PriceGroupNames);
        m_ui->PriceGrpNoCombo->setCurrentIndex(order.PriceGroupNo);
    }

    m_rates->showRates(order.Currencies);
    m_rates->chooseCurrency(order.CurrencyID);
    // Opening values: the currency is used by the currency button, and the number lets
    // numberAccepted accept the order's own number.
    m_openingCurrency = order.CurrencyID;
    m_openingNo = order.OrderNo;

    // Every opening starts on the first page with the number field focused.
    m_ui->PC->setCurrentWidget(m_ui->TS_1);
    m_ui->OrderNoEdit->setFocus();
    adjustSize(); // room for the longest name beside a code
}

void TOrderPropDlg::applyTo(TzxfOrder &order, bool &priceChanged) const
{
    // Text fields are stored trimmed.
    for (const TextField &field : kTextFields)
        order.*field.value = (m_ui.get()->*field.edit)->text().trimmed();
    const QDate date = m_ui->RegDateEdit->date();
    // RegDate is replaced only when the day changed, so an unchanged day keeps the stored value as
    // it was.
    if (date != order.RegDate.toQDate())
        order.RegDate = DateTime::fromQDate(date);
    order.RegDateSet = m_ui->RegDateCheck->isChecked();
    order.Note = m_ui->Memo->toPlainText().split(QLatin1Char('\n'));
    // An empty memo splits into one empty string, {""}, which is stored as an empty list.
    if (order.Note == QStringList{QString()})
        order.Note.clear();
    for (const KeyField &field : kKeyFields)
        order.*field.value = (m_ui.get()->*field.edit)->key();
    for (const CodeField &field : kCodeFields)
        order.*field.value = CodeOf((m_ui.get()->*field.edit)->key());

    const float tax = float(m_ui->NDSTaxEdit->AsFloat());
    // A VAT change flags prices; a currency change can set the flag as well, and neither test can
    // clear it.
    priceChanged = tax != order.NDSTax;
    order.NDSTax = tax;
    order.Currencies = m_rates->rates();
    // The currency is written only when the rate list reports a choice; otherwise CurrencyID keeps
    // its value.
    if (int chosen = 0; m_rates->chosenCurrency(chosen)) {
        priceChanged = priceChanged || chosen != order.CurrencyID;
        order.CurrencyID = chosen;
    }
}

void TOrderPropDlg::copyDefaultsToSetup(const TzxfOrder &order) const
{
    // Without a setup no defaults are copied.
    if (!SetupExists())
        return;
    TzxfSetup &setup = Setup();
    setup.NDSTax = order.NDSTax;
    setup.PriceGrpNo = order.PriceGroupNo;
    setup.CurCurrency = order.CurrencyID;
    for (const KeyField &field : kKeyFields)
        setup.*field.firmDefault = order.*field.value;
    for (const CodeField &field : kCodeFields)
        setup.*field.firmDefault = order.*field.value;
}

void TOrderPropDlg::done(int result)
{
    if (result == QDialog::Accepted) {
        // Finishes any rate edit in progress before the checks and before applyTo reads rates().
        m_rates->finishRateEdit();
        // Returning without calling QDialog::done keeps the dialog open on the field that failed.
        if (!numberAccepted() || !valuesReadable())
            return;
    }
    QDialog::done(result);
}

bool TOrderPropDlg::numberAccepted() const
{
    const QString number = m_ui->OrderNoEdit->text().trimmed();
    // Shows the warning, returns to the first page, focuses the number and yields false.
    auto refuse = [this](const QString &warning) {
        ShowWarning(warning);
        m_ui->PC->setCurrentWidget(m_ui->TS_1);
        m_ui->OrderNoEdit->setFocus();
        return false;
    };
    if (number.isEmpty())
        return refuse(QStringLiteral("Не указан номер заказа!"));
    // Letter case aside, the number the order had when the dialog opened is its own row.
    TDM *dm = DM();
    // The order's own opening number is accepted, and so is any number when there is no data
    // module or no order list to search.
    if (number.compare(m_openingNo.trimmed(), Qt::CaseInsensitive) == 0 || !dm || !dm->T_OrderList)
        return true;
    DateTime registered;
    bool found = false;
    // A registry that cannot be read is reported; saving checks the number again.
    Guarded([&] {
        // FindRegistered also fills in the registration date, which the warning shows.
        found = OrderRegistry(dm->T_OrderList->database(), OrderRegistry::Folders::FromConfig())
                    .FindRegistered(number, &registered);
    });
    // A number not found is accepted, and so is one whose lookup failed inside Guarded.
    if (!found)
        return true;
    return refuse(QStringLiteral("Заказ с номером %1 был зарегистрирован %2!\r\nУкажите другой номер заказа.")
                      .arg(number, registered.toDateString()));
}

// The codes and the VAT rate are read before the dialog closes, so a text that is no number
// is shown while it can still be corrected and the order is never changed halfway.
bool TOrderPropDlg::valuesReadable() const
{
    for (const CodeField &field : kCodeFields) {
        LookupField *edit = m_ui.get()->*field.edit;
        // Guarded returns false when CodeOf throws; the page is switched and the offending field
        // focused.
        if (!Guarded([edit] { CodeOf(edit->key()); })) {
            m_ui->PC->setCurrentWidget(m_ui->TS_2);
            edit->setFocus();
            return false;
        }
    }
    // The VAT rate is read under Guarded in the same way, and a failure moves to its page.
    if (!Guarded([this] { m_ui->NDSTaxEdit->AsFloat(); })) {
        m_ui->PC->setCurrentWidget(m_ui->TS_5);
        m_ui->NDSTaxEdit->setFocus();
        return false;
    }
    return true;
}

void TOrderPropDlg::showLastOrderNumber() const
{
    QString number = QStringLiteral("???");
    try {
        number = LastOrderNumber::Read(OrdersDir());
    } catch (const std::exception &) {
        // no file, or one that cannot be read: the number is unknown
    }
    ShowInfo(QStringLiteral("Номер последнего заказа: ") + number);
}

bool TOrderPropDlg::eventFilter(QObject *watched, QEvent *event)
{
    // key is non-null only for key presses, so the cast is valid whenever it is used.
    const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    if (watched == m_ui->OrderNoEdit && key
        && (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier))) {
        showLastOrderNumber();
        // Returning true consumes the key, so the field never receives it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zxf
