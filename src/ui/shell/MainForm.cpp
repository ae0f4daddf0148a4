/*
 * Builds and runs the program's main MDI window: the menus from the designer form, three tool
 * bars, a news panel and a four-panel status bar, with each command routed either to the frame
 * itself or to the active child window. Child windows come from the ChildWindows() factory, whose
 * registry, order and selection makers may each be empty, and the commands they back stay disabled
 * then. Startup work and some commands are queued through PostMessage, so they run after the
 * current call returns, each inside Guarded. UpdateMenuItems keeps enabled states, tool bar
 * visibility and merged child menus in step with the active child, and runs on every activation,
 * creation and queued destruction of a child. On close, report editors and then children are asked
 * first, and only then are the window's state and geometry stored.
 */
#include "ui/shell/MainForm.h"
#include "ui_MainForm.h"

#include "config/CurrencyRateDate.h"
#include "config/InstallConfig.h"
#include "config/Setup.h"
#include "catalog/DM.h"
#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/UserStore.h"
#include "ui/catalog/CatalogDlg.h"
#include "ui/catalog/CurrencyDlg.h"
#include "ui/catalog/PriceGroupDlg.h"
#include "ui/common/DataNavigator.h"
#include "ui/common/DesktopFitting.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/Guarded.h"
#include "ui/common/Icons.h"
#include "ui/common/ProgramPrinter.h"
#include "ui/common/WaitCursor.h"
#include "ui/config/FirmInfoDlg.h"
#include "ui/reports/ReportDesignDlg.h"
#include "ui/shell/AboutDlg.h"
#include "ui/shell/FTPSetupDlg.h"
#include "ui/shell/NewsPanels.h"
#include "ui/shell/OptionsDlg.h"
#include "ui/shell/PresentationQRTDlg.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zxf {

namespace {

// OpenDocuments passes a filter index into this list and reads the chosen index back to pick the
// kind of window, so reordering these pairs changes which kind a chosen filter opens.
const QString kOpenFilters = QStringLiteral("Заказ 370 (*.zfo370)|*.zfo370|Заказ 317 (*.zfo)|*.zfo|Выборка (*.zfs370)|*.zfs370");
// Each save list puts the document's own kind first, and SaveAs always passes filterIndex 1 with
// it.
const QString kSaveOrderFilters = QStringLiteral("Заказ (*.zfo370)|*.zfo370|Все файлы (*.*)|*.*");
const QString kSaveSelectionFilters = QStringLiteral("Выборка (*.zfs370)|*.zfs370|Все файлы (*.*)|*.*");
// The main window's placement, kept beside its state so the window opens where it was left.
const QString kMainGeometryValue = QStringLiteral("TechnologMainWinGeometry");

// These values go into the "Tag" property of the drop-down tool buttons. eventFilter copies the
// tag of the button last reached into m_menuPopupTag, and rebuildMenuPopup picks the popup's items
// from it. kNoMenuTag matches no button, so a popup shown without a tagged button stays empty.
constexpr int kNewButTag = -1;
constexpr int kOpenButTag = -2;
constexpr int kPrintButTag = 0;
constexpr int kNoMenuTag = -100;

// Gives the ChildWindow behind an MDI sub-window, or null for a null window or for a widget that
// is not a ChildWindow.
ChildWindow *childOf(QMdiSubWindow *window)
{
    return window ? dynamic_cast<ChildWindow *>(window->widget()) : nullptr;
}

} // namespace

// A function-local static gives one factory for the whole program, made on the first call. Its
// makers are tested for emptiness before every use in this file.
ChildWindowFactory &ChildWindows()
{
    static ChildWindowFactory factory;
    return factory;
}

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
    , m_ui(std::make_unique<Ui::TMainForm>())
{
    // The designer form must exist before FormCreate, which reaches into m_ui's actions and
    // widgets.
    m_ui->setupUi(this);
    FormCreate();
}

TMainForm::~TMainForm()
{
    // FormDestroy guards itself with m_destroyed, so calling it here after an earlier call does
    // nothing more.
    FormDestroy();
}

void TMainForm::FormCreate()
{
    // Appends the configuration name to the title the designer form set, giving "<title>:
    // [<config>]".
    setWindowTitle(QStringLiteral("%1: [%2]").arg(windowTitle(), ConfigName()));
    setMinimumSize(640, 480);
    // This is only a starting size: InitMainWindow later restores the stored geometry or calls
    // placeFirstTime.
    setGeometry(0, 0, 640, 480);
    m_ui->NewItemMenu->menuAction()->setObjectName(QStringLiteral("NewItem"));

    // The order matters. The tool bars and the status bar must exist before connectCommands and
    // UpdateMenuItems touch them, and the news widgets made in the first two calls are handed to
    // TNewsPanels below.
    buildCentralArea();
    buildToolBars();
    buildStatusBar();
    connectCommands();

    // The date becomes part of the item's text, and ShowCurrencyRates reuses that whole text as
    // its dialog title.
    m_ui->CurrencyItem->setText(m_ui->CurrencyItem->text() + QLatin1Char(' ') + DateTime::today().toDateString());
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // connectCommands has already connected the toggled signals, so these calls also show or hide
    // the panels whenever the checked state changes.
    m_ui->ShowGeneralNewsPanelItem->setChecked(true);
    m_ui->ShowPersonalInfoPanelItem->setChecked(false);
    m_newsPanels = new TNewsPanels(*this, {m_timer1, m_generalNewsPanel, m_newsMemo, m_personalInfoBar,
                                           m_personalInfoPanel, m_ui->ShowGeneralNewsPanelItem,
                                           m_ui->ShowPersonalInfoPanelItem, m_ui->CheckNewsItem});

    // Every change of the active sub-window refreshes menus and tool bars. The direct call sets
    // the state for the empty MDI area.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });
    UpdateMenuItems();
}

void TMainForm::buildCentralArea()
{
    // The central widget stacks the MDI area over the news panel with no margins. The area takes
    // stretch 1, so it gets all extra height.
    auto *central = m_ui->centralWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_mdiArea, 1);

    // The news line at the bottom: one tab "Новости" with the read-only memo and a close button.
    m_generalNewsPanel = new QWidget(central);
    m_generalNewsPanel->setObjectName(QStringLiteral("GeneralNewsPanel"));
    // A fixed height keeps the news panel out of resizing, so the MDI area above absorbs every
    // change of window height.
    m_generalNewsPanel->setFixedHeight(66 + 30);
    auto *newsLayout = new QHBoxLayout(m_generalNewsPanel);
    newsLayout->setContentsMargins(2, 2, 2, 2);
    auto *tabs = new QTabWidget(m_generalNewsPanel);
    tabs->setObjectName(QStringLiteral("NewsPageControl"));
    m_newsMemo = new QPlainTextEdit(tabs);
    m_newsMemo->setObjectName(QStringLiteral("NewsMemo"));
    m_newsMemo->setReadOnly(true);
    m_newsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_newsMemo->viewport()->setCursor(Qt::PointingHandCursor);
    QFont memoFont = m_newsMemo->font();
    memoFont.setItalic(true);
    memoFont.setPixelSize(13);
    m_newsMemo->setFont(memoFont);
    QPalette memoPalette = m_newsMemo->palette();
    // The memo borrows the tooltip colours of its own palette, so the news reads like a tooltip
    // under any style.
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::ToolTipBase));
    memoPalette.setColor(QPalette::Text, memoPalette.color(QPalette::ToolTipText));
    m_newsMemo->setPalette(memoPalette);
    tabs->addTab(m_newsMemo, QStringLiteral("Новости"));
    newsLayout->addWidget(tabs, 1);
    auto *closeNews = new QToolButton(m_generalNewsPanel);
    closeNews->setObjectName(QStringLiteral("CloseGeneralInfoPanelButton"));
    closeNews->setAutoRaise(true);
    closeNews->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeNews->setToolTip(QStringLiteral("Скрыть панель новостей"));
    newsLayout->addWidget(closeNews, 0, Qt::AlignTop);
    connect(closeNews, &QToolButton::clicked, this, [this] {
        // Unchecking emits toggled, which hides the panel through the handler in connectCommands.
        // The explicit hide also covers an item that was already unchecked, and keeps menu and
        // panel in step.
        m_ui->ShowGeneralNewsPanelItem->setChecked(false);
        m_generalNewsPanel->setVisible(false);
    });
    layout->addWidget(m_generalNewsPanel);
}

QToolButton *TMainForm::addToolButton(QToolBar *bar, QAction *action, const QIcon &icon, bool dropDown)
{
    // The icon is set on the action, not the button, so the menu entry for the same action shows
    // it too.
    action->setIcon(icon);
    auto *button = new QToolButton(bar);
    button->setObjectName(action->objectName() + QLatin1String("Button"));
    // The button mirrors its default action, so enabling or disabling the action in
    // UpdateMenuItems greys the button as well.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(63, 36);
    // All drop-down buttons share the one m_menuPopup. The event filter tells it which button it
    // is being opened for.
    if (dropDown) {
        button->setMenu(m_menuPopup);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->installEventFilter(this);
    }
    bar->addWidget(button);
    return button;
}

void TMainForm::buildToolBars()
{
    m_menuPopup = new QMenu(this);
    m_menuPopup->setObjectName(QStringLiteral("MenuPopup"));
    // The popup is rebuilt from m_menuPopupTag just before each show, and the tag is reset when it
    // hides.
    connect(m_menuPopup, &QMenu::aboutToShow, this, [this] { rebuildMenuPopup(); });
    connect(m_menuPopup, &QMenu::aboutToHide, this, [this] { m_menuPopupTag = kNoMenuTag; });

    // Every bar sits fixed in the top area and cannot be dragged, so the layout is always the
    // same.
    auto makeBar = [this](const char *name, const QString &title) {
        auto *bar = new QToolBar(title, this);
        bar->setObjectName(QLatin1String(name));
        bar->setMovable(false);
        bar->setIconSize(QSize(22, 22));
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    m_mainToolBar = makeBar("MainToolBar", QStringLiteral("Главная"));
    addToolButton(m_mainToolBar, m_ui->OrderListBut, ThemeIcon(QStringLiteral("x-office-address-book"), QStyle::SP_FileDialogDetailedView));
    // The tag is set on the button, not on the action, because eventFilter reads the property of
    // the watched object, and only buttons are watched.
    addToolButton(m_mainToolBar, m_ui->NewBut, ThemeIcon(QStringLiteral("document-new"), QStyle::SP_FileIcon), true)
        ->setProperty("Tag", kNewButTag);
    addToolButton(m_mainToolBar, m_ui->OpenBut, ThemeIcon(QStringLiteral("document-open"), QStyle::SP_DialogOpenButton), true)
        ->setProperty("Tag", kOpenButTag);
    addToolButton(m_mainToolBar, m_ui->SaveBut, ThemeIcon(QStringLiteral("document-save"), QStyle::SP_DialogSaveButton));
    // The print button's tag is 0, for which rebuildMenuPopup adds no items of its own.
    addToolButton(m_mainToolBar, m_ui->PrintBut, ThemeIcon(QStringLiteral("document-print")), true)
        ->setProperty("Tag", kPrintButTag);

    m_orderToolBar = makeBar("OrderToolBar", QStringLiteral("Документ"));
    addToolButton(m_orderToolBar, m_ui->OrderPropBut, ThemeIcon(QStringLiteral("document-properties")));
    addToolButton(m_orderToolBar, m_ui->NewPosBut, ThemeIcon(QStringLiteral("list-add")));
    addToolButton(m_orderToolBar, m_ui->EditPosBut, ThemeIcon(QStringLiteral("accessories-text-editor")));
    addToolButton(m_orderToolBar, m_ui->DeletePosBut, ThemeIcon(QStringLiteral("list-remove")));

    m_orderLstToolBar = makeBar("OrderLstToolBar", QStringLiteral("Реестр"));
    addToolButton(m_orderLstToolBar, m_ui->RegistrateOrderBut, ThemeIcon(QStringLiteral("bookmark-new")));
    addToolButton(m_orderLstToolBar, m_ui->OpenRegOrderBut, ThemeIcon(QStringLiteral("document-open"), QStyle::SP_DialogOpenButton));
    addToolButton(m_orderLstToolBar, m_ui->DeleteRegOrderBut, ThemeIcon(QStringLiteral("edit-delete")));
    addToolButton(m_orderLstToolBar, m_ui->MoveToArchiveBut, ThemeIcon(QStringLiteral("package-x-generic")));
    m_orderListNavy = new TDataNavigator(m_orderLstToolBar);
    m_orderListNavy->setObjectName(QStringLiteral("OrderListNavy"));
    m_orderListNavy->setButtons({TDataNavigator::First, TDataNavigator::Prior, TDataNavigator::Next, TDataNavigator::Last,
                                 TDataNavigator::Edit, TDataNavigator::Post, TDataNavigator::Cancel,
                                 TDataNavigator::Refresh});
    m_orderListNavy->setHints({QStringLiteral("Первая"), QStringLiteral("Предыдущая"), QStringLiteral("Следующая"),
                               QStringLiteral("Последняя"), QStringLiteral("Новая запись"),
                               QStringLiteral("Удалить запись"), QStringLiteral("Редактировать"),
                               QStringLiteral("Записать изменения"), QStringLiteral("Отменить изменения"),
                               QStringLiteral("Обновить данные")});
    m_orderLstToolBar->addSeparator();
    m_orderLstToolBar->addWidget(m_orderListNavy);

    // The personal-message bar: a band of its own under the tool bars, hidden until a message.
    addToolBarBreak(Qt::TopToolBarArea);
    m_personalInfoBar = makeBar("UserPersonalInfoBand", QStringLiteral("Персональные сообщения"));
    m_personalInfoPanel = new QLabel(QStringLiteral("Для Вас пока нет новых сообщений. Посмотреть общий список >>>..."),
                                     m_personalInfoBar);
    m_personalInfoPanel->setObjectName(QStringLiteral("UserPersonalInfoPanel"));
    m_personalInfoPanel->setCursor(Qt::PointingHandCursor);
    m_personalInfoPanel->setAutoFillBackground(true);
    m_personalInfoPanel->setContentsMargins(6, 2, 6, 2);
    m_personalInfoBar->addWidget(m_personalInfoPanel);
    auto *closePersonal = new QToolButton(m_personalInfoBar);
    closePersonal->setObjectName(QStringLiteral("ClosePersonalInfoPanelButton"));
    closePersonal->setAutoRaise(true);
    closePersonal->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closePersonal->setToolTip(QStringLiteral("Скрыть панель персональных сообщений"));
    m_personalInfoBar->addWidget(closePersonal);
    connect(closePersonal, &QToolButton::clicked, this, [this] {
        m_ui->ShowPersonalInfoPanelItem->setChecked(false);
        m_personalInfoBar->setVisible(false);
    });
    // The bar stays hidden at start, and the unchecked ShowPersonalInfoPanelItem set in FormCreate
    // agrees with it.
    m_personalInfoBar->setVisible(false);

    // The document and registry bars appear only when UpdateMenuItems finds an active child asking
    // for one of them.
    m_orderToolBar->setVisible(false);
    m_orderLstToolBar->setVisible(false);

    // m_frameActions collects the frame's actions a child may adjust. UpdateMenuItems enables them
    // first and then hands this set to the active child's updateFrameActions.
    m_frameActions.SaveItem = m_ui->SaveItem;
    m_frameActions.SaveAsItem = m_ui->SaveAsItem;
    m_frameActions.SaveAllItem = m_ui->SaveAllItem;
    m_frameActions.SaveBut = m_ui->SaveBut;
    m_frameActions.PrintBut = m_ui->PrintBut;
    m_frameActions.NewPosBut = m_ui->NewPosBut;
    m_frameActions.EditPosBut = m_ui->EditPosBut;
    m_frameActions.DeletePosBut = m_ui->DeletePosBut;
    m_frameActions.OrderPropBut = m_ui->OrderPropBut;
    m_frameActions.RegistrateOrderBut = m_ui->RegistrateOrderBut;
    m_frameActions.OpenRegOrderBut = m_ui->OpenRegOrderBut;
    m_frameActions.DeleteRegOrderBut = m_ui->DeleteRegOrderBut;
    m_frameActions.MoveToArchiveBut = m_ui->MoveToArchiveBut;
}

void TMainForm::buildStatusBar()
{
    auto *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    // The first panel gets stretch factor 1 and takes the remaining width. It also receives status
    // tips through event().
    const int widths[] = {290, 135, 135, 50};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        bar->addPermanentWidget(panel, i == 0 ? 1 : 0);
        // The list index is the panel number used by setStatusPanel and statusPanel.
        m_statusPanels << panel;
    }
}

void TMainForm::connectCommands()
{
    // Every menu command runs its handler inside Guarded, the same wrapper used for queued
    // messages. The handler is copied into the connected lambda.
    auto on = [this](QAction *action, auto &&handler) {
        connect(action, &QAction::triggered, this, [handler] { Guarded(handler); });
    };
    auto *ui = m_ui.get();
    on(ui->OrderListItem, [this] { openRegistryWindow(); });
    on(ui->OrderListBut, [this] { openRegistryWindow(); });
    on(ui->NewOrderItem, [this] { NewOrder(); });
    on(ui->NewOrderSelectionItem, [this] { NewSelection(); });
    // The kind comes from the window in front: a selection makes a new selection, and anything
    // else, including no child at all, makes a new order.
    on(ui->NewBut, [this] {
        auto *child = activeChild();
        if (child && child->childKind() == ChildWindow::Kind::Selection)
            NewSelection();
        else
            NewOrder();
    });
    // ByContext is resolved inside OpenDocuments from the active child at the moment of the call.
    on(ui->OpenItem, [this] { OpenDocuments(ByContext); });
    on(ui->OpenBut, [this] { OpenDocuments(ByContext); });
    on(ui->SaveItem, [this] { Save(activeChild()); });
    on(ui->SaveBut, [this] { Save(activeChild()); });
    on(ui->SaveAsItem, [this] { SaveAs(activeChild()); });
    on(ui->SaveAllItem, [this] { SaveAll(); });
    on(ui->CloseItem, [this] { CloseActive(); });
    on(ui->CloseAllItem, [this] { CloseAll(); });
    on(ui->PrinterSetup, [this] {
        // The page setup edits the one program-wide printer that ProgramPrinter() returns.
        QPageSetupDialog dialog(&ProgramPrinter(), this);
        dialog.exec();
    });
    on(ui->ExitItem, [this] { close(); });

    // These two go through PostMessage, the same queued path InitMainWindow uses at startup.
    on(ui->CurrencyItem, [this] { PostMessage(Message::CurrencyRates); });
    on(ui->FirmNameItem, [this] { ShowFirmDialog(this); });
    on(ui->OptionsItem, [this] { TOptionsDlg(this).Execute(); });
    on(ui->FTPItem, [this] { TFTPSetupDlg(this).Execute(); });
    on(ui->ReportDesignItem, [this] { TReportDesignDlg::DesignReport(this); });
    // The catalog windows change the tables the fitting engine reads through its snapshot.
    on(ui->CatalogItem, [this] {
        // Both dialogs run modally through exec, so the reload happens only after the user has
        // closed them.
        TCatalogDlg(nullptr).exec();
        LoadDesktopCatalog();
    });
    on(ui->PriceGrpItem, [this] {
        TPriceGroupDlg(this).exec();
        LoadDesktopCatalog();
    });

    on(ui->WindowCascadeItem, [this] { m_mdiArea->cascadeSubWindows(); });
    on(ui->WindowTileItem, [this] { m_mdiArea->tileSubWindows(); });
    // Example: two minimised windows 160 pixels wide go to x = 0 and x = 160, each with its bottom
    // on the viewport's bottom edge. Windows that are not minimised keep their place.
    on(ui->WindowArangeItem, [this] {
        // Minimised children line up along the bottom edge.
        int x = 0;
        for (auto *window : m_mdiArea->subWindowList()) {
            if (!window->isMinimized())
                continue;
            window->move(x, m_mdiArea->viewport()->height() - window->height());
            x += window->width();
        }
    });
    on(ui->WindowMinimizeItem, [this] {
        // Windows are minimised newest first, walking the creation order backwards.
        const auto windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            (*it)->showMinimized();
    });
    // The window list at the end of the menu is rebuilt each time the menu opens.
    connect(ui->WindowMenu, &QMenu::aboutToShow, this, [this] { rebuildWindowMenu(); });

    on(ui->AboutUsItem, [this] { PostMessage(Message::Presentation); });
    on(ui->AboutItem, [this] { TAboutDlg(this).exec(); });
    // The choice is written into Setup only when Setup exists, and otherwise has no lasting
    // effect.
    connect(ui->DebugModeItem, &QAction::toggled, this, [](bool on) {
        if (SetupExists())
            Setup().DebugMode = on;
    });
    connect(ui->ShowGeneralNewsPanelItem, &QAction::toggled, this,
            [this](bool on) { m_generalNewsPanel->setVisible(on); });
    connect(ui->ShowPersonalInfoPanelItem, &QAction::toggled, this,
            [this](bool on) { m_personalInfoBar->setVisible(on); });

    // Document and registry commands go to the active child through routeCommand, which ignores
    // them when no child is active.
    on(ui->NewPosBut, [this] { routeCommand(ChildCommand::AddItem); });
    on(ui->EditPosBut, [this] { routeCommand(ChildCommand::EditItem); });
    on(ui->DeletePosBut, [this] { routeCommand(ChildCommand::DeleteItem); });
    on(ui->OrderPropBut, [this] { routeCommand(ChildCommand::Properties); });
    on(ui->PrintBut, [this] { routeCommand(ChildCommand::Print); });
    on(ui->RegistrateOrderBut, [this] { routeCommand(ChildCommand::RegisterOrders); });
    on(ui->OpenRegOrderBut, [this] { routeCommand(ChildCommand::OpenOrders); });
    on(ui->DeleteRegOrderBut, [this] { routeCommand(ChildCommand::DeleteOrders); });
    on(ui->MoveToArchiveBut, [this] { routeCommand(ChildCommand::ArchiveOrders); });

    // Ctrl+N makes a new document of the kind in front, as the "Новый" button does.
    auto *newShortcut = new QAction(this);
    newShortcut->setObjectName(QStringLiteral("NewShortcut"));
    newShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newShortcut->setShortcutContext(Qt::ApplicationShortcut);
    addAction(newShortcut);
    connect(newShortcut, &QAction::triggered, ui->NewBut, &QAction::trigger);
}

// Without a stored placement (the first start) the window takes most of the screen, centred:
// its own minimal size would hide the order lists behind scroll bars.
void TMainForm::placeFirstTime()
{
    // The window's own screen is preferred and the primary screen is the fallback. With neither,
    // the window keeps its current geometry.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Example: an available area of 1920×1040 gives 1728×936. It is never below minimumSizeHint,
    // and the move then puts the window's centre on the area's centre.
    const QSize size(available.width() * 9 / 10, available.height() * 9 / 10);
    resize(size.expandedTo(minimumSizeHint()));
    move(available.center() - rect().center());
}

void TMainForm::InitMainWindow()
{
    // The catalog tables are opened before anything can read them. DM() may return null, and then
    // nothing is opened.
    if (DM())
        DM()->OpenCatalogTables();

    // Only a value stored as binary is read. Any other type, a missing value or an Error all give
    // an empty array.
    const QByteArray geometry = [] {
        try {
            UserStore store;
            if (store.valueType(kZorvexUserKey, kMainGeometryValue) == UserStore::ValueType::Binary)
                return store.readBinary(kZorvexUserKey, kMainGeometryValue);
        } catch (const Error &) {
            // A damaged store keeps the default placement; Setup has already reported it.
        }
        return QByteArray();
    }();
    // Empty or unrestorable geometry falls back to placeFirstTime.
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        placeFirstTime();
    // The stored state uses 2 for maximised, 1 for minimised and anything else for normal, the
    // same codes storeWindowState writes. Without Setup the window stays normal.
    const int state = SetupExists() ? Setup().TechnologMainWinState : 0;
    if (state == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (state == 1)
        setWindowState(windowState() | Qt::WindowMinimized);
    update();

    // The four startup messages are queued in this order, so they run after InitMainWindow
    // returns: registry, presentation, currency rates, then news.
    if (SetupExists() && Setup().AutoOpenReg && ChildWindows().registry)
        PostMessage(Message::OpenRegistry);
    if (ShowPresentation())
        PostMessage(Message::Presentation);
    if (SetupExists() && Setup().AutoLoadCurrency && CurrencyRatesDueToday())
        PostMessage(Message::CurrencyRates);
    PostMessage(Message::StartupNews);
}

void TMainForm::PostMessage(Message message)
{
    // The message is captured by value and handled later from the event loop, on this window,
    // inside Guarded.
    QMetaObject::invokeMethod(
        this, [this, message] { Guarded([&] { handleMessage(message); }); }, Qt::QueuedConnection);
}

void TMainForm::handleMessage(Message message)
{
    switch (message) {
    case Message::OpenRegistry: {
        // The window exists once, however many requests were queued.
        if (!ChildWindows().registry || bringRegistryToFront())
            return;
        HourglassCursor wait;
        auto *child = ChildWindows().registry(*this);
        addChild(child);
        return;
    }
    case Message::CurrencyRates:
        ShowCurrencyRates();
        return;
    case Message::Presentation: {
        // The presentation dialog is modal, so the queued messages after it wait until it closes.
        TPresentationQRTDlg dialog(this);
        dialog.exec();
        return;
    }
    case Message::StartupNews:
        m_newsPanels->StartupNews();
        return;
    case Message::GeneralNewsList:
        m_newsPanels->ShowGeneralNewsList();
        return;
    case Message::PersonalNewsList:
        m_newsPanels->ShowPersonalNewsList();
        return;
    }
}

void TMainForm::ShowCurrencyRates()
{
    TCurrencyDlg dialog(this);
    dialog.setWindowTitle(m_ui->CurrencyItem->text());
    // The dialog's title is the currency menu text, which carries today's date from FormCreate.
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    LoadDesktopCatalog(); // the rates are kept, confirmed or not
    if (confirmed && SetupExists() && Setup().AutoLoadCurrency)
        WriteCurrencyRateDate(DateTime::today().days()); // a failure only brings the dialog again tomorrow
}

ChildWindow *TMainForm::activeChild() const
{
    // Gives null when no sub-window is active or its widget is not a ChildWindow.
    return childOf(m_mdiArea->activeSubWindow());
}

QList<ChildWindow *> TMainForm::childWindows() const
{
    // Children come in creation order, and sub-windows whose widget is not a ChildWindow are
    // skipped.
    QList<ChildWindow *> children;
    for (auto *window : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto *child = childOf(window))
            children << child;
    return children;
}

void TMainForm::addChild(ChildWindow *child)
{
    // A null child is ignored, so callers may pass a maker's result straight through.
    if (!child)
        return;
    QMdiSubWindow *window = m_mdiArea->addSubWindow(child->widget());
    // Closing the sub-window deletes it, and with it the child's widget.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(child->widget()->windowIcon());
    // The refresh is queued so it runs after the destruction has finished, not from inside the
    // dying window.
    connect(window, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(this, [this] { UpdateMenuItems(); }, Qt::QueuedConnection);
    });
    // The stored state is applied before showing, so a maximised child appears maximised at once.
    // show() is then needed only for a window left normal or minimised.
    applyStoredChildState(window);
    if (!window->isMaximized())
        window->show();
    m_mdiArea->setActiveSubWindow(window);
    UpdateMenuItems();
}

void TMainForm::applyStoredChildState(QMdiSubWindow *window)
{
    // Only the first child, when the MDI area holds just this one window, takes the stored state.
    // Later children open normally.
    if (m_mdiArea->subWindowList().size() != 1 || !SetupExists())
        return;
    // Every child window keeps its state in the one setting, the registry window as well.
    const int state = Setup().TechnologOrderWinState;
    if (state == 2)
        window->showMaximized();
    else if (state == 1)
        window->showMinimized();
}

void TMainForm::NewOrder()
{
    if (!ChildWindows().order)
        return;
    HourglassCursor wait;
    ChildWindow *child = ChildWindows().order(*this);
    addChild(child);
    // startUp is queued on the child's widget, so it runs after the window is shown and active,
    // and is dropped if that widget is destroyed first.
    QMetaObject::invokeMethod(
        child->widget(), [child] { Guarded([&] { child->startUp(); }); }, Qt::QueuedConnection);
}

void TMainForm::NewSelection()
{
    if (!ChildWindows().selection)
        return;
    // A source is passed only when a registry child is active, has selected rows and the user
    // agrees. Otherwise the selection maker gets nullptr.
    ChildWindow *source = nullptr;
    ChildWindow *active = activeChild();
    if (active && active->childKind() == ChildWindow::Kind::Registry && active->hasSelectedRows()
        && AskConfirm(QStringLiteral("Создать выборку на основании выделенных заказов?")))
        source = active;
    HourglassCursor wait;
    ChildWindow *child = ChildWindows().selection(*this, source);
    addChild(child);
    QMetaObject::invokeMethod(
        child->widget(), [child] { Guarded([&] { child->startUp(); }); }, Qt::QueuedConnection);
}

void TMainForm::OpenDocuments(OpenFilter filter)
{
    if (filter == ByContext) {
        const ChildWindow *active = activeChild();
        filter = active && active->childKind() == ChildWindow::Kind::Selection ? SelectionFilter : OrderFilter;
    }
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::OpenFiles;
    request.objectName = QStringLiteral("OpenOrderDlg");
    request.title = QStringLiteral("Открыть...");
    request.filters = FileDialogFilters(kOpenFilters);
    request.filterIndex = filter;
    // The starting folder follows the resolved filter: SelectionDir for selections, OrdersDir for
    // all else.
    request.folder = filter == SelectionFilter ? SelectionDir() : OrdersDir();
    request.defaultSuffix = QStringLiteral("zfo370");
    const auto chosen = RunFileDialog(this, request);
    if (!chosen)
        return;

    HourglassCursor wait;
    // Each chosen file gets its own window. The kind comes from the filter the user left selected,
    // not from the file's extension.
    for (const QString &file : chosen->files) {
        std::function<ChildWindow *()> make;
        if (chosen->filterIndex == OrderFilter && ChildWindows().order)
            make = [this] { return ChildWindows().order(*this); };
        else if (chosen->filterIndex == SelectionFilter && ChildWindows().selection)
            make = [this] { return ChildWindows().selection(*this, nullptr); };
        if (!make)
            continue; // orders of the old format are not opened
        ChildWindow *child = make();
        // On a failed load the widget is deleted before it is ever added to the MDI area, so no
        // window for that file remains.
        if (!child->loadFromFile(file)) {
            delete child->widget(); // the read failed and was shown; nothing may save over the file
            continue;
        }
        addChild(child);
    }
}

bool TMainForm::Save(ChildWindow *child)
{
    // Non-document children such as the registry are not saved and give false.
    if (!child || !child->isDocument())
        return false;
    // A document with no file yet goes through the Save As dialog.
    if (!child->hasFile())
        return SaveAs(child);
    HourglassCursor wait;
    return child->saveToFile(child->fileName());
}

bool TMainForm::SaveAs(ChildWindow *child)
{
    if (!child || !child->isDocument())
        return false;
    const bool selection = child->childKind() == ChildWindow::Kind::Selection;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.objectName = QStringLiteral("SaveOrderDlg");
    request.title = selection ? QStringLiteral("Сохранить выборку...") : QStringLiteral("Сохранить заказ...");
    request.filters = FileDialogFilters(selection ? kSaveSelectionFilters : kSaveOrderFilters);
    request.filterIndex = 1;
    request.folder = selection ? SelectionDir() : OrdersDir();
    // The dialog starts from the current file name, or from the child's suggestion for a document
    // never saved.
    request.fileName = child->hasFile() ? child->fileName() : child->suggestedFileName();
    request.defaultSuffix = selection ? QStringLiteral("zfs370") : QStringLiteral("zfo370");
    const auto chosen = RunFileDialog(this, request);
    // A cancelled dialog, or one that returns no file, gives false and saves nothing.
    if (!chosen || chosen->files.isEmpty())
        return false;
    HourglassCursor wait;
    return child->saveToFile(chosen->files.first());
}

void TMainForm::SaveAll()
{
    // Documents are saved newest first. Each one without a file opens its own Save As dialog, and
    // failures do not stop the loop.
    const auto children = childWindows();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->isDocument())
            Save(*it);
}

void TMainForm::CloseActive()
{
    if (auto *window = m_mdiArea->activeSubWindow())
        window->close();
}

bool TMainForm::CloseAll()
{
    // Windows close newest first. The first refusal stops the loop and leaves the older windows
    // open, which lets closeEvent cancel the program's close.
    const auto windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QMdiSubWindow *window = *it;
        if (!window->close())
            return false;
        // A true result from close() is not enough on its own: a child that reports refusedClose
        // also stops the loop.
        if (ChildWindow *child = childOf(window); child && child->refusedClose())
            return false;
    }
    return true;
}

bool TMainForm::bringRegistryToFront()
{
    // The first registry child found is restored from minimised or maximised and made active.
    for (auto *window : m_mdiArea->subWindowList()) {
        if (ChildWindow *child = childOf(window); child && child->childKind() == ChildWindow::Kind::Registry) {
            window->showNormal();
            m_mdiArea->setActiveSubWindow(window);
            return true;
        }
    }
    return false;
}

void TMainForm::openRegistryWindow()
{
    // An existing registry comes forward at once. Otherwise the request is queued, and
    // handleMessage checks again, so repeated clicks still make one window.
    if (!bringRegistryToFront())
        PostMessage(Message::OpenRegistry);
}

void TMainForm::routeCommand(ChildCommand command)
{
    if (ChildWindow *child = activeChild())
        child->performCommand(command);
}

void TMainForm::UpdateMenuItems()
{
    // Once FormDestroy has begun, the queued refreshes from deleted children do nothing.
    if (m_destroyed)
        return;
    auto *ui = m_ui.get();
    const bool anyChild = !m_mdiArea->subWindowList().isEmpty();
    ui->CloseItem->setEnabled(anyChild);
    ui->CloseAllItem->setEnabled(anyChild);

    // Commands whose windows are not part of the program yet stay disabled.
    const auto &factory = ChildWindows();
    ui->OrderListItem->setEnabled(bool(factory.registry));
    ui->OrderListBut->setEnabled(bool(factory.registry));
    ui->NewOrderItem->setEnabled(bool(factory.order));
    ui->NewOrderSelectionItem->setEnabled(bool(factory.selection));
    ui->NewItemMenu->menuAction()->setEnabled(factory.order || factory.selection);
    ui->OpenItem->setEnabled(factory.order || factory.selection);
    // The tool buttons follow the state of their menu counterparts set just above.
    ui->NewBut->setEnabled(ui->NewItemMenu->menuAction()->isEnabled());
    ui->OpenBut->setEnabled(ui->OpenItem->isEnabled());

    ChildWindow *child = activeChild();
    // These commands are enabled for any active child. What they do is left to the child's
    // performCommand.
    for (QAction *action : {ui->NewPosBut, ui->EditPosBut, ui->DeletePosBut, ui->OrderPropBut, ui->RegistrateOrderBut,
                            ui->OpenRegOrderBut, ui->DeleteRegOrderBut, ui->MoveToArchiveBut})
        action->setEnabled(child != nullptr);
    if (!child) {
        for (QAction *action : {ui->SaveItem, ui->SaveAsItem, ui->SaveAllItem, ui->SaveBut, ui->PrintBut})
            action->setEnabled(false);
        m_orderToolBar->setVisible(false);
        m_orderLstToolBar->setVisible(false);
    } else {
        for (QAction *action : {ui->SaveItem, ui->SaveAsItem, ui->SaveAllItem, ui->SaveBut, ui->PrintBut})
            action->setEnabled(true);
        // The actions are enabled first, and the child may then adjust them through
        // m_frameActions.
        child->updateFrameActions(m_frameActions);
        m_orderToolBar->setVisible(child->toolBar() == ChildWindow::ToolBar::Order);
        m_orderLstToolBar->setVisible(child->toolBar() == ChildWindow::ToolBar::Registry);
    }
    applyChildMenus(child);

    // In developer mode the report designer, catalog and FTP items are shown. Otherwise they are
    // hidden, and the report designer is also disabled.
    const bool developer = DeveloperMode();
    ui->ReportDesignItem->setVisible(developer);
    ui->ReportDesignItem->setEnabled(developer);
    ui->CatalogItem->setVisible(developer);
    ui->FTPItem->setVisible(developer);
}

void TMainForm::applyChildMenus(ChildWindow *child)
{
    // The child's menus go onto the menu bar just before the Settings menu. Entries of
    // m_mergedMenus that have become null are dropped before the comparison.
    const QList<QMenu *> wanted = child ? child->childMenus() : QList<QMenu *>();
    QList<QMenu *> merged;
    for (const auto &menu : std::as_const(m_mergedMenus))
        if (menu)
            merged << menu;
    // When the wanted menus already match the merged ones in the same order, the bar is left
    // untouched, which avoids flicker on every refresh.
    if (wanted == merged)
        return;
    for (QMenu *menu : std::as_const(merged))
        menuBar()->removeAction(menu->menuAction());
    m_mergedMenus.clear();
    for (QMenu *menu : wanted) {
        menuBar()->insertMenu(m_ui->SettingsMenu->menuAction(), menu);
        m_mergedMenus << menu;
    }
}

void TMainForm::rebuildMenuPopup()
{
    m_menuPopup->clear();
    // The tag was set by eventFilter when a button was reached, and is reset to kNoMenuTag when
    // the popup hides.
    const int tag = m_menuPopupTag;
    if (tag == kNewButTag) {
        QAction *order = m_menuPopup->addAction(QStringLiteral("Заказ"), this, [this] { Guarded([this] { NewOrder(); }); });
        // Each entry is greyed when its maker is empty, matching the menu items UpdateMenuItems
        // disables.
        order->setEnabled(bool(ChildWindows().order));
        QAction *selection =
            m_menuPopup->addAction(QStringLiteral("Выборка"), this, [this] { Guarded([this] { NewSelection(); }); });
        selection->setEnabled(bool(ChildWindows().selection));
    } else if (tag == kOpenButTag) {
        m_menuPopup->addAction(QStringLiteral("Заказ"), this,
                               [this] { Guarded([this] { OpenDocuments(OrderFilter); }); });
        m_menuPopup->addAction(QStringLiteral("Выборка"), this,
                               [this] { Guarded([this] { OpenDocuments(SelectionFilter); }); });
    }
    // Any other button leaves the menu empty (the report list fills the print menu).
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The drop-down menu belongs to the button the mouse (or the keyboard) last came to.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::FocusIn: {
        // Only the tagged drop-down buttons carry the property, so other watched objects leave the
        // tag alone. The event is never consumed here.
        const QVariant tag = watched->property("Tag");
        if (tag.isValid())
            m_menuPopupTag = tag.toInt();
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::rebuildWindowMenu()
{
    QMenu *menu = m_ui->WindowMenu;
    // Entries added on earlier openings carry the "childWindow" property. Deleting them removes
    // them from the menu, while the menu's own items stay.
    for (QAction *action : menu->actions())
        if (action->property("childWindow").isValid())
            delete action;
    const auto windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    QAction *separator = menu->addSeparator();
    separator->setProperty("childWindow", true);
    int number = 1;
    for (QMdiSubWindow *window : windows) {
        // The number becomes the keyboard mnemonic, so the third window reads "&3 <title>" and is
        // chosen with 3.
        QAction *action = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
        action->setProperty("childWindow", true);
        action->setCheckable(true);
        action->setChecked(window == m_mdiArea->activeSubWindow());
        // The QPointer keeps an entry from activating a window that was closed while the menu
        // stayed open.
        QPointer<QMdiSubWindow> target(window);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                m_mdiArea->setActiveSubWindow(target);
        });
    }
}

void TMainForm::setStatusPanel(int panel, const QString &text)
{
    // Panel numbers outside 0..3 are ignored, and reading one of them gives an empty string.
    if (panel >= 0 && panel < m_statusPanels.size())
        m_statusPanels.at(panel)->setText(text);
}

QString TMainForm::statusPanel(int panel) const
{
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels.at(panel)->text() : QString();
}

bool TMainForm::event(QEvent *event)
{
    // Status tips go to the first permanent panel rather than to the status bar's temporary
    // message, and the event counts as handled.
    if (event->type() == QEvent::StatusTip) {
        setStatusPanel(0, static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // the template editors are windows of their own; each asks about its unsaved text
    for (TReportDesignDlg *editor : findChildren<TReportDesignDlg *>(Qt::FindDirectChildrenOnly))
        if (!editor->close()) {
            event->ignore();
            return;
        }
    // Any refusal cancels the program's close, and the window state is then not stored.
    if (!CloseAll()) {
        event->ignore();
        return;
    }
    storeWindowState();
    event->accept();
}

void TMainForm::storeWindowState()
{
    // The state uses the codes InitMainWindow reads: 2 maximised, 1 minimised, 0 normal.
    if (SetupExists())
        Setup().TechnologMainWinState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    try {
        // The geometry is written under the same key and value name that InitMainWindow reads
        // back. An Error here does not stop the close.
        UserStore().writeBinary(kZorvexUserKey, kMainGeometryValue, saveGeometry());
    } catch (const Error &) {
        // The placement is a convenience; the settings themselves are written with Setup.
    }
}

void TMainForm::FormDestroy()
{
    if (m_destroyed)
        return;
    // The flag is set before deleting, so UpdateMenuItems calls queued by the dying children
    // return at once.
    m_destroyed = true;
    // Children go first: their models must not outlive the databases.
    for (auto *window : m_mdiArea->subWindowList())
        delete window;
}

} // namespace zxf
