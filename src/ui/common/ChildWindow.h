#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace zxf {

// The main window's commands and switches that an active child window sets for itself (which
// of them are enabled, which tool bar shows).
struct FrameActions
{
    QAction *SaveItem = nullptr;
    QAction *SaveAsItem = nullptr;
    QAction *SaveAllItem = nullptr;
    QAction *SaveBut = nullptr;
    QAction *PrintBut = nullptr;
    QAction *NewPosBut = nullptr;
    QAction *EditPosBut = nullptr;
    QAction *DeletePosBut = nullptr;
    QAction *OrderPropBut = nullptr;
    QAction *RegistrateOrderBut = nullptr;
    QAction *OpenRegOrderBut = nullptr;
    QAction *DeleteRegOrderBut = nullptr;
    QAction *MoveToArchiveBut = nullptr;
};

// The commands of the tool bars that the main window hands to the active child.
enum class ChildCommand {
    AddItem,        // "Добавить": a position, or orders of a selection
    EditItem,       // "Изменить"
    DeleteItem,     // "Удалить": a position, or rows of a selection
    Properties,     // "Реквизиты"
    Print,          // "Печать"
    RegisterOrders, // "Регистрация"
    OpenOrders,     // "Открыть" of the registry
    DeleteOrders,   // "Удалить" of the registry
    ArchiveOrders,  // "В архив"
};

// A registered order the registry window hands over: its number and its stored file name
// (the registry's path form, "%" for the orders folder).
struct RegisteredOrderRef
{
    QString number;
    QString orderFile;
};

// What every child window of the main window (order, selection, registry) implements: the main
// window routes its commands, its menu states and its save flow to the active child through
// this interface alone, and never needs to know the child's class.
class ChildWindow
{
public:
    enum class Kind { Order, Selection, Registry };
    enum class ToolBar { None, Order, Registry };

    virtual ~ChildWindow() = default;

    virtual QWidget *widget() = 0;
    virtual Kind childKind() const = 0;
    ToolBar toolBar() const { return childKind() == Kind::Registry ? ToolBar::Registry : ToolBar::Order; }

    // Sets the states of the frame's commands while this child is active.
    virtual void updateFrameActions(const FrameActions &actions) = 0;
    // True when the child handled the command; a command it has nothing for does nothing.
    virtual bool performCommand(ChildCommand command) = 0;
    // The child's own menus, shown between "&Файл" and "&Установки" while it is active.
    virtual QList<QMenu *> childMenus() const { return {}; }
    // The child's own start-up, run once right after a new document's window is made (queued).
    virtual void startUp() {}
    // The registry window: whether its grid has selected rows (a new selection may take them),
    // and those rows in selection order, the grid's selection cleared as they are taken.
    virtual bool hasSelectedRows() const { return false; }
    virtual QList<RegisteredOrderRef> takeSelectedOrders() { return {}; }

    // Documents (orders and selections) are saved by the frame's save commands.
    virtual bool isDocument() const { return false; }
    virtual bool hasFile() const { return false; }
    virtual QString fileName() const { return {}; }
    // The name the save dialog proposes for a new document.
    virtual QString suggestedFileName() const { return {}; }
    // Saves under the given name; false when the save failed or was refused (already shown).
    virtual bool saveToFile(const QString &) { return false; }
    // Loads the given file; false when the read failed (already shown).
    virtual bool loadFromFile(const QString &) { return false; }

    // Set while the child refuses to close (the user cancelled the save question).
    bool refusedClose() const { return m_refusedClose; }

protected:
    void setRefusedClose(bool refused) { m_refusedClose = refused; }

private:
    bool m_refusedClose = false;
};

} // namespace zxf
