#pragma once

#include "ui/common/ChildWindow.h"

#include <QKeySequence>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractItemModel;
class QLabel;
class QStatusBar;
class QTableView;
class QUndoStack;

namespace zxf {

class TMainForm;

// What the order and selection windows share as child windows of the main window: their file
// (a new document keeps its default name until first saved), the save question on closing,
// their place and the state the next window opens with, the activation, and the building
// blocks of their layout and menus (status panels, the document list, the merged menus with
// undo and redo, the export menu hidden in this edition).
class DocumentWindow : public QWidget, public ChildWindow
{
    Q_OBJECT
public:
    bool IsNew() const { return m_isNew; }
    QString FileName() const { return m_fileName; }
    virtual bool Saved() const = 0;
    // The window became the active one.
    virtual void activated() = 0;

    // ChildWindow
    QWidget *widget() override { return this; }
    QList<QMenu *> childMenus() const override;
    bool isDocument() const override { return true; }
    bool hasFile() const override { return !m_isNew; }
    QString fileName() const override { return m_fileName; }

protected:
    // newFileName: the name shown until the document is bound to a file.
    DocumentWindow(TMainForm *mainForm, const QString &newFileName, QWidget *parent);

    // The question closing an unsaved window asks ("Сохранить заказ?").
    virtual QString closeQuestionText() const = 0;

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The panels of the window's own status bar, of these widths; the last one stretches.
    QList<QLabel *> addStatusPanels(QStatusBar *bar, std::initializer_list<int> widths);
    // The document list: bold 12-pixel rows, clickable titles, rows dragged within the list.
    static void setUpDocumentList(QTableView *list, QAbstractItemModel *model);
    // These columns of the list fit their content, also after rows are added (the header
    // measures them itself when rows are reset, reordered or rewritten, not when inserted).
    void fitColumnsToContent(QTableView *list, const QList<int> &columns);
    // A menu merged into the main menu while the window is active, in the order added.
    QMenu *addMenu(const char *name, const QString &title);
    // "&Редактировать" with "Отменить" (Ctrl+Z) and "Повторить" (Ctrl+Y) of the stack.
    QMenu *addEditMenu(QUndoStack *stack);
    // A command of the window's menus; its shortcut works in this window alone, as several
    // windows of a kind may be open.
    QAction *addCommand(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut = {});
    template <typename Window>
    QAction *addCommand(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut,
                        void (Window::*handler)())
    {
        QAction *action = addCommand(menu, name, text, shortcut);
        auto *window = static_cast<Window *>(this);
        connectGuarded(action, [window, handler] { (window->*handler)(); });
        return action;
    }
    // One export command of the "Сервис" menu: object name, text, what it runs.
    struct ExportItem
    {
        const char *name;
        const char *text;
        std::function<void()> run;
    };
    // "Сервис" with these export items, in a sub-menu of that title or in the menu itself. The
    // exports are not offered in this edition: the items show only when `visible` says so
    // (developer mode), and the menu only while one of them shows.
    void addExports(const QString &subMenuTitle, std::initializer_list<ExportItem> items, bool visible);
    // The export items are enabled only while the document has something to export.
    void enableExports(bool enabled);
    // Whether the window fills the MDI area when first shown (else it is only moved to the top
    // left).
    virtual bool fillsAreaWhenShown() const { return false; }
    // The main window's commands follow this window while it is the active one.
    void updateMainWindowCommands();
    // Runs the action after the current event, as a window message posted to itself; an error
    // it raises is shown.
    void post(std::function<void()> action);
    // The parent of the window's file dialogs: the main window when there is one.
    QWidget *dialogParent();

    QPointer<TMainForm> m_mainForm;
    QString m_fileName;
    bool m_isNew = true;

private:
    void connectGuarded(QAction *action, std::function<void()> handler);
    bool closeQuestion();

    QList<QMenu *> m_menus;
    QMenu *m_serviceMenu = nullptr;
    QList<QAction *> m_exportItems;
    bool m_placed = false;
    bool m_fitPending = false;
};

} // namespace zxf
