/*
 * Edits the fitting choice of a position with one or two sashes. Execute runs openPosition, which
 * builds the catalog access and engine for the position's order, backs the position up into
 * m_original and copies it into m_preview. m_choices keeps one SashFittingChoice per sash; the
 * combos show the active sash's choice, and switching sashes stores the old one before loading the
 * new one. Combo lists come from providers that return nothing until m_fitting exists, and
 * component changes rebuild the option lines and redraw the preview copy. OK either sets the
 * furniture on the position or, with "Не пересчитывать комплект", only recalculates it; Cancel
 * restores m_original once the position has been written.
 */
#include "ui/orders/SetFurnDlg.h"
#include "ui_SetFurnDlg.h"

#include "catalog/CatalogLookups.h"
#include "catalog/DM.h"
#include "config/Setup.h"
#include "core/Messages.h"
#include "core/SpecStream.h"
#include "engine/ArticleChooser.h"
#include "engine/Construction.h"
#include "engine/FittingEngine.h"
#include "engine/FittingExplanation.h"
#include "orders/Order.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/Guarded.h"
#include "ui/common/PageKeys.h"
#include "ui/orders/ChangeFurnDlg.h"
#include "ui/orders/ExplainList.h"
#include "ui/orders/FittingLinesList.h"
#include "ui/orders/SelectComplectDlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace zxf {

namespace {

// Tab indexes of PC in tab order: Execute opens on MainPage, and onPageChanged reacts only to
// ArticlePage and ExplainPage.
enum Page { MainPage, ExtraPage, ArticlePage, ExplainPage };

constexpr int kNameColumn = 6; // of the article list: long names are cut there, not the prices

// Loops over these components rely on this order: in loadChoices, Handle comes before Lock, so the
// lock list is built with the handle already set.
constexpr std::array<FittingComponent, FittingComponentCount> kComponents = {
    FittingComponent::Complect, FittingComponent::Handle,   FittingComponent::Hinges, FittingComponent::Lock,
    FittingComponent::Cylinder, FittingComponent::Closer, FittingComponent::Latches,
};

// Returns a reference, so storeChoices writes through the same component-to-field mapping that
// loadChoices reads. A value outside the enum falls back to Complect.
QString &componentOf(SashFittingChoice &choice, FittingComponent component)
{
    switch (component) {
    case FittingComponent::Complect: return choice.Complect;
    case FittingComponent::Handle: return choice.Handle;
    case FittingComponent::Hinges: return choice.Hinges;
    case FittingComponent::Lock: return choice.Lock;
    case FittingComponent::Cylinder: return choice.Cylinder;
    case FittingComponent::Closer: return choice.Closer;
    case FittingComponent::Latches: return choice.Latches;
    }
    return choice.Complect;
}

// A sash without a Composition gives an empty choice apart from DornCode.
SashFittingChoice choiceOf(const TzxfFlugel &sash)
{
    SashFittingChoice choice;
    if (const TzxfFurnComp *set = sash.Composition.get()) {
        choice.Complect = set->Complect;
        choice.Hinges = set->Hinges;
        choice.Handle = set->Handle;
        choice.Lock = set->Lock;
        choice.Cylinder = set->Cylinder;
        choice.Closer = set->Closer;
        choice.Latches = set->Latches;
        choice.UseUserHandleHeight = set->UseUserHandleHeight;
        choice.UserHandleHeight = set->UserHandleHeight;
        choice.Properties = set->Properties;
        choice.ExtraComplects = set->ExtraComplects;
    }
    // Every sash keeps its backset, with a set or without: the engine refuses a backset of 0.
    choice.DornCode = sash.DornCode;
    return choice;
}

// The zero code maps to an empty key, so its combo shows nothing. Example: 0 gives "" and 12 gives
// "12"; key().toInt() turns "" back into 0, closing the round trip.
QString codeKey(int code) { return code == 0 ? QString() : QString::number(code); }

// Keeps the rows' order, taking the catalog ID as key and Name as the shown text.
QList<ChoiceEntry> entriesOf(const std::vector<const ComplectRow *> &rows)
{
    QList<ChoiceEntry> entries;
    for (const ComplectRow *row : rows)
        entries << ChoiceEntry{row->ID, row->Name};
    return entries;
}

// A namer that falls back to the key itself.
template <typename Lookup>
TChoiceCombo::Namer namedBy(Lookup lookup)
{
    // Before m_fitting exists the lookups return empty, so a key then shows as itself, just like a
    // key the catalog does not name.
    return [lookup](const QString &key) {
        const QString name = lookup(key);
        return name.isEmpty() ? key : name;
    };
}

} // namespace

TSetFurnDlg::TSetFurnDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TSetFurnDlg>())
    , m_preview(std::make_unique<TzxfConstruction>())
    , m_explanation(std::make_unique<FittingExplanation>())
{
    // setUpLists and connectControls come after setupUi because they reach the generated widgets.
    m_ui->setupUi(this);
    setUpFields();
    setUpLists();
    connectControls();
    AddPageKeys(m_ui->PC);
    // The preview widget only points at m_preview; openPosition and refreshPreview change that
    // copy, never the edited position.
    m_ui->PaintBox->setPosition(m_preview.get());
    resize(sizeHint() + QSize(0, 80)); // room for the options of every component
}

TSetFurnDlg::~TSetFurnDlg() = default;

void TSetFurnDlg::setUpFields()
{
    // Count and handle height take integers of up to 5 digits. Profile width and thickness take up
    // to 5 digits with one decimal.
    for (TNumEdit *count : {m_ui->NumEdit, m_ui->UserDefineHeightEdit}) {
        count->setNumStyle(TNumEdit::nsInteger);
        count->setDigits(5);
    }
    for (TNumEdit *size : {m_ui->WidthEdit, m_ui->ThicknessEdit}) {
        size->setNumStyle(TNumEdit::nsFloat);
        size->setDigits(5);
        size->setDecimals(1);
    }
    // Both labels stay hidden until showExtraComplects finds extra sets or explain fails.
    m_ui->DopCompExistsLab->hide();
    m_ui->ExplainErrorLab->hide();
    for (QTreeWidget *list : {m_ui->ComplectListView, m_ui->ItemListView, m_ui->ExplainListView}) {
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        list->header()->setStretchLastSection(true);
    }
    // Only the name column is sized by hand (300 pixels); the others fit their contents.
    QHeaderView *articleColumns = m_ui->ItemListView->header();
    articleColumns->setSectionResizeMode(kNameColumn, QHeaderView::Interactive);
    articleColumns->resizeSection(kNameColumn, 300);
    // The filter gives the extra-set list its Insert and Delete keys in eventFilter.
    m_ui->ComplectListView->installEventFilter(this);
}

void TSetFurnDlg::setUpLists()
{
    // Providers may be asked for entries before Execute has opened a position, while m_fitting is
    // still null; ready() makes them return empty lists then.
    auto catalog = [this]() -> const CatalogSnapshot & { return m_fitting->catalog(); };
    auto ready = [this] { return m_fitting != nullptr; };
    m_ui->FurnSysCombo->setProvider(
        [=] { return ready() ? FittingSystemChoices(catalog()) : QList<ChoiceEntry>(); },
        namedBy([=](const QString &key) { return ready() ? GetSystemName(catalog(), key) : QString(); }));
    // The profile-system and colour lists depend on the fitting system key, which they read each
    // time they are filled.
    m_ui->ProfSysCombo->setProvider(
        [=, this] {
            return ready() ? StrikerSystemChoices(catalog(), m_ui->FurnSysCombo->key()) : QList<ChoiceEntry>();
        },
        namedBy([=](const QString &key) { return ready() ? GetStrikerSystemName(catalog(), key) : QString(); }));
    m_ui->ColorCombo->setProvider(
        [=, this] {
            return ready() ? CoverColorChoices(catalog(), m_ui->FurnSysCombo->key()) : QList<ChoiceEntry>();
        },
        namedBy([=](const QString &key) { return ready() ? GetColorName(catalog(), key) : QString(); }));
    // Each parameter combo asks ParamChoices with its own number; the number is captured by value
    // into its provider.
    const std::pair<TChoiceCombo *, int> params[] = {
        {m_ui->FalzCombo, 100}, {m_ui->DornCombo, 200}, {m_ui->StulpTypeCombo, 300}, {m_ui->OpenTypeCombo, 400}};
    for (const auto &[combo, hundred] : params)
        combo->setProvider([=, hundred = hundred] { return ready() ? ParamChoices(catalog(), hundred) : QList<ChoiceEntry>(); });

    // One namer serves all seven component combos; TryGetComplectName reports whether it found the
    // key.
    const auto complectName = namedBy([=](const QString &key) {
        QString name;
        return ready() && TryGetComplectName(catalog(), key, name) ? name : QString();
    });
    // component is captured by value, so each combo's provider asks componentEntries for its own
    // component, filtered by the current context.
    for (FittingComponent component : kComponents)
        comboOf(component)->setProvider([this, component] { return componentEntries(component); }, complectName);
}

void TSetFurnDlg::connectControls()
{
    // Choosing and clearing the system both re-narrow every dependent list.
    connect(m_ui->FurnSysCombo, &TChoiceCombo::keyChosen, this, [this] { Guarded([this] { onSystemChosen(); }); });
    connect(m_ui->FurnSysCombo, &TChoiceCombo::cleared, this, [this] { Guarded([this] { onSystemChosen(); }); });
    for (FittingComponent component : kComponents) {
        TChoiceCombo *combo = comboOf(component);
        // Choosing or clearing a component both rebuild its option section and the preview.
        auto changed = [this, component] { Guarded([&] { onComponentChanged(component); }); };
        connect(combo, &TChoiceCombo::keyChosen, this, changed);
        connect(combo, &TChoiceCombo::cleared, this, changed);
        // after the choice the closing list may have made
        connect(combo, &TChoiceCombo::closedUp, this, &TSetFurnDlg::refreshPreview, Qt::QueuedConnection);
    }
    // The radios pass sash numbers 1 and 2, the numbering used by m_active and m_choices.
    connect(m_ui->LeftFlugelRadio, &QRadioButton::clicked, this, [this] { Guarded([this] { switchSash(1); }); });
    connect(m_ui->RightFlugelRadio, &QRadioButton::clicked, this, [this] { Guarded([this] { switchSash(2); }); });
    connect(m_ui->UserDefineHeightCheck, &QCheckBox::clicked, this,
            [this](bool checked) { Guarded([&] { onHeightToggled(checked); }); });
    connect(m_ui->UserDefineHeightEdit, &QLineEdit::editingFinished, this, &TSetFurnDlg::refreshPreview);

    connect(m_ui->PC, &QTabWidget::currentChanged, this,
            [this](int index) { Guarded([&] { onPageChanged(index); }); });
    connect(m_ui->AddComplectBut, &QPushButton::clicked, this, [this] { Guarded([this] { addExtraComplect(); }); });
    connect(m_ui->DeleteComplectBut, &QPushButton::clicked, this, [this] { deleteExtraComplect(); });
    connect(m_ui->AddArticleBut, &QPushButton::clicked, this, [this] { Guarded([this] { addArticle(); }); });
    connect(m_ui->EditArticleBut, &QPushButton::clicked, this, [this] { Guarded([this] { editArticle(); }); });
    connect(m_ui->ItemListView, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { editArticle(); }); });
    connect(m_ui->DeleteArticleBut, &QPushButton::clicked, this, [this] { Guarded([this] { deleteArticle(); }); });
    // Only refills the list from the stored explanation; nothing is recomputed.
    connect(m_ui->ExplainRefusedCheck, &QCheckBox::toggled, this, [this] { showExplanation(); });

    // Both buttons go to the overridden accept and reject, which write or restore the position.
    connect(m_ui->OkBut, &QPushButton::clicked, this, &TSetFurnDlg::accept);
    connect(m_ui->CancelBut, &QPushButton::clicked, this, &TSetFurnDlg::reject);
}

bool TSetFurnDlg::Execute(TzxfConstruction *position)
{
    // A null position is reported and the dialog is not shown.
    if (!position) {
        ShowError(QStringLiteral("Указатель на текущий объект = nil!"));
        return false;
    }
    m_position = position;
    // If opening fails, the dialog is not shown and false is returned.
    if (!Guarded([this] { openPosition(); }))
        return false;
    m_ui->PC->setCurrentIndex(MainPage);
    // The main set is what a clerk chooses first, for a new position and an edit alike.
    m_ui->ComplectCombo->setFocus();
    const bool confirmed = exec() == QDialog::Accepted;
    // Runs after OK and Cancel alike.
    storeProfileDefaults();
    return confirmed;
}

// Opening: the position's numbers, a copy for the preview, the sash switch by layout, the
// choices of both sashes, and the system and profile of the shown sash's set, or the order's
// defaults for a position without one.
void TSetFurnDlg::openPosition()
{
    TzxfConstruction &position = *m_position;
    // Catalog access and engine are rebuilt on every Execute, for the position's own order.
    m_fitting = std::make_unique<DesktopFitting>(position.Order);
    m_engine = std::make_unique<TzxfFittingEngine>(m_fitting->context());
    m_original = std::make_unique<SpecStream>();
    // m_original is the state reject goes back to after apply or accept has written into the
    // position.
    position.Backup(*m_original);
    m_preview->AssignFrom(position);

    // A position without an order gets material 0.
    m_material = position.Order ? position.Order->Material : 0;
    m_door = position.ObjectType != 0;
    m_heightAllowed = SetupExists() && Setup().UserDefineHeight;
    m_ui->UserDefineHeightCheck->setEnabled(m_heightAllowed);
    m_ui->PosNoEdit->setText(position.PosNo);
    m_ui->NumEdit->setAsInteger(position.Count);
    showSashLayout();
    // Both sashes' choices are read whatever the layout, so Sash2 must exist even for a single
    // sash.
    m_choices = {choiceOf(*position.Sash1), choiceOf(*position.Sash2)};

    // activeSash depends on m_active, which showSashLayout set just above.
    const TzxfFurnComp *set = activeSash().Composition.get();
    if (set && !set->FurnSys.isEmpty())
        showSetSystem();
    else
        showDefaultSystem();
    // The choices are loaded after the system, so the component lists are narrowed by the system's
    // common group. showDefaultSystem may also have put the order's handle into the active choice.
    loadChoices(m_active);
    showRebateSize();
    showExtraComplects();
}

void TSetFurnDlg::showSashLayout()
{
    QRadioButton *left = m_ui->LeftFlugelRadio;
    QRadioButton *right = m_ui->RightFlugelRadio;
    // The sash switch, the stulp type and the latches are only editable for a position with two
    // sashes.
    const bool pair = m_position->HasTwoSashes();
    for (QWidget *control : std::initializer_list<QWidget *>{left, right, m_ui->StulpTypeLabel, m_ui->StulpTypeCombo,
                                                              m_ui->LatchLabel, m_ui->LatchCombo})
        control->setEnabled(pair);
    // Example: SashLayout 1 makes the right sash (2) active and marks it as main; any other layout
    // starts on the left sash.
    m_active = m_position->SashLayout == 1 ? 2 : 1;
    left->setChecked(pair && m_active == 1);
    right->setChecked(pair && m_active == 2);
    if (pair) {
        QRadioButton *main = m_active == 1 ? left : right;
        main->setText(main->text() + QStringLiteral(" (Главная)"));
    }
}

void TSetFurnDlg::showSetSystem()
{
    const TzxfConstruction &position = *m_position;
    const TzxfFurnComp &set = *activeSash().Composition;
    // The common group narrows the component lists through listContext.
    m_commonGrp = GetSystemCommonGroup(m_fitting->catalog(), set.FurnSys);
    m_ui->FurnSysCombo->setKey(set.FurnSys);
    m_ui->ProfSysCombo->setKey(set.ProfSys);
    m_ui->ColorCombo->setKey(set.CoverColor);
    m_ui->FalzCombo->setKey(codeKey(position.FalzCode));
    m_ui->StulpTypeCombo->setKey(codeKey(position.StulpCode));
    m_ui->OpenTypeCombo->setKey(codeKey(position.OpenTypeCode));
    m_ui->WidthEdit->setAsFloat(position.ProfWidth);
    m_ui->ThicknessEdit->setAsFloat(position.ProfThickness);
}

void TSetFurnDlg::showDefaultSystem()
{
    const TzxfConstruction &position = *m_position;
    // The lists of a new position are narrowed by its system too.
    m_commonGrp = GetSystemCommonGroup(m_fitting->catalog(), position.FurnSys, true);
    m_ui->FurnSysCombo->setKey(position.FurnSys);
    m_ui->ProfSysCombo->setKey(position.ProfSys);
    m_ui->ColorCombo->setKey(position.FurnColor);
    // Handle, rebate, stulp and opening type fall back to the order's defaults only when the
    // position has an order.
    if (const TzxfOrder *order = position.Order) {
        activeChoice().Handle = order->Handle;
        m_ui->FalzCombo->setKey(codeKey(order->Falz));
        m_ui->StulpTypeCombo->setKey(codeKey(order->StulpType));
        m_ui->OpenTypeCombo->setKey(codeKey(order->OpenType));
    }
    if (SetupExists()) {
        m_ui->WidthEdit->setAsFloat(Setup().DefProfWidth);
        m_ui->ThicknessEdit->setAsFloat(Setup().DefProfThickness);
    }
}

TzxfFlugel &TSetFurnDlg::sash(int number) const
{
    // Number 2 gives Sash2; every other number gives Sash1.
    return number == 2 ? *m_position->Sash2 : *m_position->Sash1;
}

void TSetFurnDlg::storeChoices(int number)
{
    // Sash 1 is stored in m_choices[0] and sash 2 in m_choices[1].
    SashFittingChoice &choice = m_choices[std::size_t(number - 1)];
    for (FittingComponent component : kComponents)
        componentOf(choice, component) = comboOf(component)->key();
    choice.UseUserHandleHeight = m_ui->UserDefineHeightCheck->isChecked();
    choice.UserHandleHeight = m_ui->UserDefineHeightEdit->AsInteger();
    choice.DornCode = m_ui->DornCombo->key().toInt(); // 0 when it is no number
    // The option values are read back from the current option lines, so they belong to the
    // components shown now.
    choice.Properties = CollectOptionValues(m_ui->DI->lines(), m_fitting->catalog());
}

void TSetFurnDlg::loadChoices(int number)
{
    SashFittingChoice &choice = m_choices[std::size_t(number - 1)];
    for (FittingComponent component : kComponents) // the handle before the lock: it narrows the locks
        comboOf(component)->setKey(componentOf(choice, component));
    // The stored height is shown only if the firm settings allow it (see showHeight).
    showHeight(choice.UseUserHandleHeight, choice.UserHandleHeight);
    m_ui->DornCombo->setKey(codeKey(choice.DornCode));
    rebuildOptions(choice.Properties);
}

void TSetFurnDlg::switchSash(int number)
{
    // Storing happens before m_active changes, so the combos' keys land in the old sash's choice.
    // Loading happens after, so the providers already see the new sash in listContext.
    if (number != m_active) {
        storeChoices(m_active);
        m_active = number;
        loadChoices(number);
        showRebateSize();
        showExtraComplects();
    }
    // The radios are reset even when the number is unchanged, so clicking the current sash leaves
    // exactly one checked.
    m_ui->LeftFlugelRadio->setChecked(m_active == 1);
    m_ui->RightFlugelRadio->setChecked(m_active == 2);
}

void TSetFurnDlg::showRebateSize()
{
    std::int32_t width = 0, height = 0;
    activeSash().RebateSize(width, height);
    // Example: a rebate of 800 by 1400 shows "800 x 1400".
    m_ui->FalzSizeLab->setText(QStringLiteral("%1 x %2").arg(width).arg(height));
}

TChoiceCombo *TSetFurnDlg::comboOf(FittingComponent component) const
{
    switch (component) {
    case FittingComponent::Complect: return m_ui->ComplectCombo;
    case FittingComponent::Handle: return m_ui->HandleCombo;
    case FittingComponent::Hinges: return m_ui->HingeCombo;
    case FittingComponent::Lock: return m_ui->LockCombo;
    case FittingComponent::Cylinder: return m_ui->CylinderCombo;
    case FittingComponent::Closer: return m_ui->DriveCombo;
    case FittingComponent::Latches: return m_ui->LatchCombo;
    }
    // A value outside the enum falls back to the main-set combo.
    return m_ui->ComplectCombo;
}

ComponentListContext TSetFurnDlg::listContext() const
{
    ComponentListContext context;
    context.CommonGrp = m_commonGrp;
    context.Material = m_material;
    context.Door = m_door;
    context.SashLayout = m_position->SashLayout;
    context.RightSash = m_active == 2;
    const QString handle = m_ui->HandleCombo->key();
    // The lock and other lists depend on the group of the handle currently chosen; with no handle
    // the group is 0.
    context.HandleGroup = handle.isEmpty() ? 0 : GetComplectGroup(m_fitting->catalog(), handle);
    return context;
}

QList<ChoiceEntry> TSetFurnDlg::componentEntries(FittingComponent component) const
{
    // Covers a provider called before a position is open.
    if (!m_fitting || !m_position)
        return {};
    const ComponentFilter filter = ComponentFilterFor(component, listContext());
    return entriesOf(ComponentChoices(m_fitting->catalog(), filter, *m_engine, activeSash()));
}

void TSetFurnDlg::onSystemChosen()
{
    const QString furnSys = m_ui->FurnSysCombo->key();
    // An empty system gives common group 0. The profile system is cleared because its list depends
    // on the system, and every other dependent list is refilled.
    m_commonGrp = furnSys.isEmpty() ? 0 : GetSystemCommonGroup(m_fitting->catalog(), furnSys);
    m_ui->ProfSysCombo->setKey(QString());
    m_ui->ColorCombo->refill();
    for (FittingComponent component : kComponents)
        comboOf(component)->refill();
}

void TSetFurnDlg::onComponentChanged(FittingComponent component)
{
    // A new handle also clears the lock and rebuilds the lock's option section, since the chosen
    // lock may not suit the handle.
    std::vector<FittingComponent> rebuilt{component};
    if (component == FittingComponent::Handle) {
        m_ui->LockCombo->setKey(QString()); // the handle decides which locks go with it
        rebuilt.push_back(FittingComponent::Lock);
    }
    for (FittingComponent changed : rebuilt)
        m_ui->DI->setSectionLines(int(changed), BuildOptionLines(m_fitting->catalog(), sectionKeys(changed)));
    refreshPreview();
}

// The property keys of the chosen components; with `only`, that component's alone.
SectionKeys TSetFurnDlg::sectionKeys(std::optional<FittingComponent> only) const
{
    // Every entry starts at 0, and an empty or unknown key also gives 0.
    SectionKeys keys{};
    for (FittingComponent component : kComponents) {
        if (only && component != *only)
            continue;
        const ComplectRow *row = FindComplect(m_fitting->catalog(), comboOf(component)->key());
        keys[std::size_t(component)] = row ? row->PropKey : 0;
    }
    return keys;
}

void TSetFurnDlg::rebuildOptions(const QStringList &properties)
{
    // Lines are built for all chosen components, then the stored property values are put back into
    // them.
    std::vector<OptionLine> lines = BuildOptionLines(m_fitting->catalog(), sectionKeys());
    ApplyOptionValues(lines, properties, m_fitting->catalog());
    m_ui->DI->setLines(lines);
}

// A stored height is shown as it was stored; a box the firm settings do not allow stays off.
void TSetFurnDlg::showHeight(bool use, int height)
{
    // The check box is cleared when the settings do not allow it, whatever was stored.
    use = use && m_heightAllowed;
    m_ui->UserDefineHeightCheck->setChecked(use);
    TNumEdit *edit = m_ui->UserDefineHeightEdit;
    edit->setEnabled(use);
    QPalette palette = edit->palette();
    const QPalette standard = edit->style()->standardPalette();
    // A disabled edit takes the button colour as its background, and its value is shown as 0.
    palette.setColor(QPalette::Base, use ? standard.color(QPalette::Base) : standard.color(QPalette::Button));
    edit->setPalette(palette);
    edit->setAsInteger(use ? height : 0);
}

// Checking the box proposes the middle of the sash's rebate height.
void TSetFurnDlg::onHeightToggled(bool checked)
{
    // Example: a rebate height of 1400 proposes 700; with integer division, 1401 also gives 700.
    std::int32_t width = 0, height = 0;
    activeSash().RebateSize(width, height);
    showHeight(checked, height / 2);
    refreshPreview();
}

TSetFurnDlg::SystemChoice TSetFurnDlg::systemChoice() const
{
    SystemChoice choice;
    choice.furnSys = m_ui->FurnSysCombo->key();
    choice.profSys = m_ui->ProfSysCombo->key();
    choice.coverColor = m_ui->ColorCombo->key();
    // Empty or non-numeric keys give code 0, the same value that codeKey turns into an empty key.
    choice.falzCode = m_ui->FalzCombo->key().toInt();
    choice.stulpCode = m_ui->StulpTypeCombo->key().toInt();
    choice.openTypeCode = m_ui->OpenTypeCombo->key().toInt();
    choice.profWidth = float(m_ui->WidthEdit->AsFloat());
    choice.profThickness = float(m_ui->ThicknessEdit->AsFloat());
    return choice;
}

void TSetFurnDlg::setFurnitureOn(TzxfConstruction &position, const FittingContext &context)
{
    const SystemChoice s = systemChoice();
    // Both sashes' choices are always passed, along with the system fields read from the controls
    // at this moment.
    position.SetFurniture(context, s.furnSys, s.profSys, s.coverColor, s.falzCode, s.stulpCode, s.openTypeCode,
                          s.profWidth, s.profThickness, m_choices[0], m_choices[1]);
}

// The preview takes the chosen complects without computing their articles: the side roles
// give its opening symbols and handle marks.
void TSetFurnDlg::refreshPreview()
{
    // Nothing can be drawn before a position is open.
    if (!m_fitting)
        return;
    Guarded([this] {
        SpecStream backup;
        m_preview->Backup(backup);
        // Storing first makes m_choices match the combos, so the preview shows what is on screen.
        storeChoices(m_active);
        const QString furnSys = m_ui->FurnSysCombo->key();
        const QString profSys = m_ui->ProfSysCombo->key();
        try {
            m_preview->SetComplects(m_fitting->context(), furnSys, profSys, m_choices[0], m_choices[1]);
        } catch (...) {
            // A failed SetComplects puts the preview copy back as it was before rethrowing; the
            // widget is repainted either way.
            m_preview->Restore(backup);
            throw;
        }
    });
    m_ui->PaintBox->update();
}

bool TSetFurnDlg::mainSetsChosen() const
{
    QString missing;
    // Checks m_choices rather than the combos, so apply stores the choices first.
    if (!m_position->HasTwoSashes()) {
        if (m_choices[0].Complect.isEmpty())
            missing = QStringLiteral("Не указан комплект фурнитуры!");
    } else if (m_choices[0].Complect.isEmpty()) {
        missing = QStringLiteral("Не указан левый комплект фурнитуры!");
    } else if (m_choices[1].Complect.isEmpty()) {
        missing = QStringLiteral("Не указан правый комплект фурнитуры!");
    }
    if (missing.isEmpty())
        return true;
    ShowError(missing);
    return false;
}

// The choices go to the engine on the position; a failure puts the position back as it was
// and shows the engine's message.
bool TSetFurnDlg::apply()
{
    // The order of steps: store the choices, check the main sets, back up the position, then write
    // to it.
    if (!Guarded([this] { storeChoices(m_active); }) || !mainSetsChosen())
        return false;
    SpecStream backup;
    if (!Guarded([&] { m_position->Backup(backup); }))
        return false;
    try {
        m_position->PosNo = m_ui->PosNoEdit->text();
        m_position->Count = m_ui->NumEdit->AsInteger();
        setFurnitureOn(*m_position, m_fitting->context());
        // Tells reject that the position now differs from m_original.
        m_positionChanged = true;
        return true;
    } catch (...) {
        // The restore runs inside its own Guarded, so a failing restore does not replace the
        // engine's error, which ShowCurrentException then shows from within the catch.
        Guarded([&] { m_position->Restore(backup); });
        ShowCurrentException();
        return false;
    }
}

void TSetFurnDlg::accept()
{
    // With the box checked, SetFurniture is not run; a failure keeps the dialog open.
    if (m_ui->NoRecalcCheck->isChecked()) {
        // The hand-edited lines stay; only their cost is computed anew.
        const bool recalculated = Guarded([this] {
            m_position->PosNo = m_ui->PosNoEdit->text();
            m_position->Count = m_ui->NumEdit->AsInteger();
            m_positionChanged = true;
            m_position->Recalc(m_fitting->context());
        });
        if (!recalculated)
            return;
    } else if (!apply()) {
        return;
    }
    QDialog::accept();
}

void TSetFurnDlg::reject()
{
    // m_original is only written back after apply or the recalculation has changed the position.
    if (m_positionChanged && m_original)
        Guarded([this] { m_position->Restore(*m_original); });
    QDialog::reject();
}

// The next position starts from the profile sizes of this one.
void TSetFurnDlg::storeProfileDefaults() const
{
    try {
        // Without firm settings there is nowhere to keep the defaults.
        if (!SetupExists())
            return;
        const float width = float(m_ui->WidthEdit->AsFloat());
        const float thickness = float(m_ui->ThicknessEdit->AsFloat());
        Setup().DefProfWidth = width;
        Setup().DefProfThickness = thickness;
    } catch (...) { // a field holding no number keeps the previous defaults
    }
}

void TSetFurnDlg::onPageChanged(int index)
{
    // m_switchingPage stops the setCurrentIndex(MainPage) below from running this handler again.
    if (m_switchingPage || !m_position)
        return;
    if (index == ArticlePage) {
        // The list stays hidden while the position is recomputed and refilled, and is shown again
        // on both paths.
        m_ui->ItemListView->hide();
        // Hand-edited lines are kept while "Не пересчитывать комплект" is checked.
        if (!m_ui->NoRecalcCheck->isChecked() && !apply()) {
            m_switchingPage = true;
            // A failed apply sends the user back to the main page, where the choices can be
            // corrected.
            m_ui->PC->setCurrentIndex(MainPage);
            m_switchingPage = false;
            m_ui->ItemListView->show();
            return;
        }
        fillArticleList();
        m_ui->ItemListView->show();
    } else if (index == ExplainPage) {
        // The explanation is recomputed each time its page is opened.
        explain();
    }
}

void TSetFurnDlg::showExtraComplects()
{
    QTreeWidget *list = m_ui->ComplectListView;
    list->clear();
    // The list shows the active sash's extra sets, numbered "1.", "2." and so on. A key missing
    // from the catalog gets a warning line instead of a name.
    const QStringList &extras = activeChoice().ExtraComplects;
    for (int i = 0; i < extras.size(); ++i) {
        QString name;
        if (!TryGetComplectName(m_fitting->catalog(), extras.at(i), name))
            name = QStringLiteral("------ НЕИЗВЕСТНЫЙ КОМПЛЕКТ: ПРОВЕРЬТЕ ДАННЫЕ ------");
        new QTreeWidgetItem(list, {QStringLiteral("%1.").arg(i + 1), name});
    }
    m_ui->DopCompExistsLab->setVisible(!extras.isEmpty());
}

void TSetFurnDlg::addExtraComplect()
{
    TDM *dm = DM();
    // With no data module, nothing happens.
    if (!dm)
        return;
    TSelectComplectDlg dialog(this);
    // The set table is keyed by ID and shows only Name, with no group placed and no target.
    if (!dialog.Execute(*dm->T_FrnComp, QStringLiteral("ID"), QString(), 0, 0, QModelIndex(),
                        {QStringLiteral("Name")}))
        return;
    const QString key = dialog.SelectedKey();
    if (key.isEmpty())
        return;
    activeChoice().ExtraComplects << key;
    showExtraComplects();
    QTreeWidget *list = m_ui->ComplectListView;
    // The new set is last, so the last row is selected.
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
}

void TSetFurnDlg::deleteExtraComplect()
{
    QTreeWidget *list = m_ui->ComplectListView;
    // Row indexes match the extras because showExtraComplects adds one row per extra, in order.
    const int index = list->indexOfTopLevelItem(list->currentItem());
    QStringList &extras = activeChoice().ExtraComplects;
    if (index < 0 || index >= extras.size())
        return;
    extras.removeAt(index);
    showExtraComplects();
    if (const int count = list->topLevelItemCount(); count > 0)
        list->setCurrentItem(list->topLevelItem(std::min(index, count - 1)));
}

void TSetFurnDlg::fillArticleList()
{
    QTreeWidget *list = m_ui->ItemListView;
    // The current row is kept across the refill. Example: row 7 in a list that shrinks to 4 rows
    // becomes row 3, and no selection (-1) becomes row 0.
    const int row = list->indexOfTopLevelItem(list->currentItem());
    Money total;
    Guarded([&] { FillFittingLines(*list, *m_position, m_fitting->context(), total); });
    m_ui->CostPanel->setText(CostText(total));
    if (const int count = list->topLevelItemCount(); count > 0)
        list->setCurrentItem(list->topLevelItem(std::clamp(row, 0, count - 1)));
    // Adding is only possible when Sash1 has a set, because addArticle adds to it.
    m_ui->AddArticleBut->setEnabled(m_position->Sash1->Composition != nullptr);
}

// A line typed by hand goes to Sash1's set: an equal line without a set grows by the quantity.
void TSetFurnDlg::addArticle()
{
    TzxfFurnComp *set = m_position->Sash1->Composition.get();
    if (!set)
        return;
    TChangeFurnDlg dialog(this);
    // A new line opens with side 0, no note, length 0 and quantity 1, following the order of
    // arguments that editArticle uses.
    if (dialog.Execute(QString(), 0, QString(), 0, 1) && !dialog.Article().isEmpty())
        set->AddItem(m_fitting->catalog(), dialog.Article(), QString(), QString(), false, 0, dialog.Note(),
                     dialog.Quantity(), dialog.SideNo());
    linesEditedByHand();
}

// The set holding the line on the selected row of the article list, with the line's index;
// none for the separator row or no selection.
std::pair<TzxfFurnComp *, int> TSetFurnDlg::selectedLine() const
{
    const FittingLineRef line = LineOfRow(m_ui->ItemListView->currentItem());
    // The row's line names its sash, so a line of either sash can be edited; an index outside that
    // set's lines gives none.
    TzxfFurnComp *set = line.isLine() ? sash(line.Sash).Composition.get() : nullptr;
    if (!set || line.Index < 0 || line.Index >= set->Count())
        return {nullptr, -1};
    return {set, line.Index};
}

// Edits and deletions check "Не пересчитывать комплект", also when nothing changed.
void TSetFurnDlg::linesEditedByHand()
{
    m_ui->NoRecalcCheck->setChecked(true);
    fillArticleList();
}

void TSetFurnDlg::editArticle()
{
    const auto [set, index] = selectedLine();
    if (!set)
        return;
    // The line is changed in place in its set; Cancel or an empty article leaves it as it was.
    TzxfFurnItem &item = set->Items[std::size_t(index)];
    TChangeFurnDlg dialog(this);
    if (dialog.Execute(item.Article, item.SideNo, item.Note, item.Length, item.Quantity)
        && !dialog.Article().isEmpty()) {
        item.Article = dialog.Article();
        item.Quantity = dialog.Quantity();
        item.Length = float(dialog.Length());
        item.Note = dialog.Note();
        item.SideNo = dialog.SideNo();
    }
    linesEditedByHand();
}

void TSetFurnDlg::deleteArticle()
{
    const auto [set, index] = selectedLine();
    if (!set)
        return;
    // selectedLine has already checked the index against the set's count.
    set->Items.erase(set->Items.begin() + index);
    linesEditedByHand();
}

// The choices computed on a copy of the position with the engine explaining itself; the
// copy keeps the position untouched, and the first article variant is taken where several
// fit (the records tell how many did), so no choice window interrupts.
void TSetFurnDlg::explain()
{
    // A fresh explanation each run drops the previous records. If storing the choices fails,
    // nothing is computed and an empty list is shown.
    m_explanation = std::make_unique<FittingExplanation>();
    QString failure;
    const bool stored = Guarded([this] { storeChoices(m_active); });
    if (stored) {
        try {
            TzxfConstruction copy(m_position->Order);
            copy.AssignFrom(*m_position);
            FittingContext context = m_fitting->context();
            FirstVariantChooser firstVariant;
            // Chooser and Explain are set only on this copy of the context; firstVariant lives
            // until setFurnitureOn returns.
            context.Chooser = &firstVariant;
            context.Explain = m_explanation.get();
            setFurnitureOn(copy, context);
        } catch (const std::exception &error) {
            // Line breaks in the message become spaces, so it fits on the one-line label.
            failure = QStringLiteral("Расчет прерван: %1").arg(ExceptionText(error)).replace(QLatin1String("\r\n"), QLatin1String(" "));
        }
    }
    m_ui->ExplainErrorLab->setText(failure);
    m_ui->ExplainErrorLab->setVisible(!failure.isEmpty());
    showExplanation();
}

void TSetFurnDlg::showExplanation()
{
    // A single-sash position is called just "Створка"; otherwise the active sash's side is named.
    const QString sashName = !m_position->HasTwoSashes() ? QStringLiteral("Створка")
                             : m_active == 1             ? QStringLiteral("Левая створка")
                                                         : QStringLiteral("Правая створка");
    // The count shown is the number that FillExplanation reports for the active sash.
    const int shown = FillExplanation(*m_ui->ExplainListView, *m_explanation, m_active,
                                      m_ui->ExplainRefusedCheck->isChecked());
    m_ui->ExplainCaption->setText(QStringLiteral("%1: строк каталога — %2").arg(sashName).arg(shown));
}

// Insert and Delete in the list of additional sets.
bool TSetFurnDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Insert and Delete are consumed here, so the tree widget never sees them.
    if (watched == m_ui->ComplectListView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert) {
            Guarded([this] { addExtraComplect(); });
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            deleteExtraComplect();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zxf
