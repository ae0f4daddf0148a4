#pragma once

#include "ui/common/ChildWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class QToolButton;

namespace Ui {
class TMainForm;
}

namespace zxf {

class TDataNavigator;
class TMainForm;
class TNewsPanels;

// How the main window makes its child windows. The order, selection and registry windows
// register themselves here; a kind that is not registered leaves its commands disabled.
struct ChildWindowFactory
{
    std::function<ChildWindow *(TMainForm &)> order;
    // source: the registry window whose selected orders fill the new selection, or null.
    std::function<ChildWindow *(TMainForm &, ChildWindow *source)> selection;
    std::function<ChildWindow *(TMainForm &)> registry;
};
ChildWindowFactory &ChildWindows();

// The program's frame: a multi-document window with the main menu, the three tool bars, the
// news panels, the status bar, the open and save dialogs of orders and selections, and the
// routing of every command to the active child window.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // The actions the window posts to itself, so they run after the current event.
    enum class Message {
        OpenRegistry = 402,
        CurrencyRates = 406,
        Presentation = 499,
        StartupNews = 500,
        GeneralNewsList = 603,
        PersonalNewsList = 604,
    };
    // The open dialog's filters, counted from 1 as the dialog counts them.
    enum OpenFilter { ByContext = 0, OrderFilter = 1, OldOrderFilter = 2, SelectionFilter = 3 };

    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Once every window exists: catalog tables, stored window state, the queued start-up actions.
    void InitMainWindow();
    // Enabled states of the commands and the tool bar that shows, after the active child.
    void UpdateMenuItems();
    void PostMessage(Message message);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    ChildWindow *activeChild() const;
    QList<ChildWindow *> childWindows() const; // in creation order
    // Shows a new child window; it takes the stored child window state when it is the only
    // child, and its own start-up runs queued.
    void addChild(ChildWindow *child);
    void setStatusPanel(int panel, const QString &text);
    QString statusPanel(int panel) const;
    const FrameActions &frameActions() const { return m_frameActions; }
    // The navigator of the registry tool bar; the registry window binds it to its grid.
    TDataNavigator *orderListNavigator() const { return m_orderListNavy; }
    // The news line, the personal-message bar and their timer.
    TNewsPanels *newsPanels() const { return m_newsPanels; }

    // The commands of the menu and the tool bars.
    void NewOrder();
    void NewSelection();
    void OpenDocuments(OpenFilter filter);
    bool Save(ChildWindow *child);
    bool SaveAs(ChildWindow *child);
    void SaveAll();
    void CloseActive();
    // True when every child closed; stops at the first that refuses.
    bool CloseAll();
    void ShowCurrencyRates();

    // The drop-down menu of "Новый", "Открыть" and "Печать", rebuilt before every appearance
    // for the button that opens it.
    QMenu *menuPopup() const { return m_menuPopup; }

    // Called through the Message values (tests call them directly).
    void handleMessage(Message message);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeFirstTime();
    void FormCreate();
    void buildToolBars();
    void buildCentralArea();
    void buildStatusBar();
    void connectCommands();
    QToolButton *addToolButton(QToolBar *bar, QAction *action, const QIcon &icon, bool dropDown = false);
    void rebuildMenuPopup();
    void rebuildWindowMenu();
    void applyChildMenus(ChildWindow *child);
    void routeCommand(ChildCommand command);
    void openRegistryWindow();
    bool bringRegistryToFront();
    void storeWindowState();
    void applyStoredChildState(QMdiSubWindow *window);
    void FormDestroy();

    std::unique_ptr<Ui::TMainForm> m_ui;
    QMdiArea *m_mdiArea = nullptr;
    QToolBar *m_mainToolBar = nullptr;
    QToolBar *m_orderToolBar = nullptr;
    QToolBar *m_orderLstToolBar = nullptr;
    QToolBar *m_personalInfoBar = nullptr;
    QLabel *m_personalInfoPanel = nullptr;
    QWidget *m_generalNewsPanel = nullptr;
    QPlainTextEdit *m_newsMemo = nullptr;
    TDataNavigator *m_orderListNavy = nullptr;
    QList<QLabel *> m_statusPanels;
    QTimer *m_timer1 = nullptr;
    TNewsPanels *m_newsPanels = nullptr;
    QMenu *m_menuPopup = nullptr;
    int m_menuPopupTag = -100;
    QList<QPointer<QMenu>> m_mergedMenus; // a child's menus go with the child
    FrameActions m_frameActions;
    QList<QPointer<QMdiSubWindow>> m_creationOrder;
    bool m_destroyed = false;
};

} // namespace zxf
