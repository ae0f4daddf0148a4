#pragma once

#include "ui/common/DocumentWindow.h"

#include <memory>

class QLabel;

namespace Ui {
class TOrderForm;
}

namespace zxf {

class OrderEditDocument;
class TMainForm;
class TzxfConstruction;
class TzxfOrder;

// The order window: one order's positions in a list with check boxes, the sketch and the
// description of the selected position, the commands to add, edit, delete, reorder,
// recalculate, copy and paste positions, with undo and redo; the save flow with the number
// checks, renumbering and registration; the save question on closing.
//
// A file whose read failed or was stopped by the version check is not opened: LoadOrder then
// returns false, the window stays bound to no file (a new order) and the main window drops it,
// so nothing can later save the order it holds over that file.
class TOrderForm : public DocumentWindow
{
    Q_OBJECT
public:
    // The actions the window posts to itself.
    enum class Message { Properties = 1424, Recalculate = 1429 };

    explicit TOrderForm(TMainForm *mainForm = nullptr, QWidget *parent = nullptr);
    ~TOrderForm() override;

    TzxfOrder &order() const;
    OrderEditDocument &document() const { return *m_document; }

    bool LoadOrder(const QString &fileName);
    // An empty name saves the order's own file (with the renumbering questions).
    bool SaveOrder(const QString &fileName);
    bool Saved() const override;
    QString DefaultFileName() const;
    int SelIndex() const { return m_selIndex; }

    void NewPosition();
    void EditPosition();
    void DeletePosition();
    void DeleteAllPositions();
    void ShowProperties();
    // The report list of the order's documents.
    void Print();
    void Recalculate();
    void RegisterOrder();
    void AddFromFile();
    void CopyPositions();
    void PastePositions();
    void PostMessage(Message message);

    // ChildWindow
    Kind childKind() const override { return Kind::Order; }
    void updateFrameActions(const FrameActions &actions) override;
    bool performCommand(ChildCommand command) override;
    void startUp() override;
    QString suggestedFileName() const override { return DefaultFileName(); }
    bool saveToFile(const QString &name) override;
    bool loadFromFile(const QString &name) override { return LoadOrder(name); }

    // The window became the active one: caption, the currency context, the commands.
    void activated() override;

protected:
    QString closeQuestionText() const override { return QStringLiteral("Сохранить заказ?"); }
    // At the top left, and as large as the area: a window of its own small size would hide the
    // names and the money behind the list's scroll bar.
    bool fillsAreaWhenShown() const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupList();
    void setupPanel();
    void setupMenus();
    void applyFirmDefaults();
    void publishCurrencyContext();
    void selectRow(int row);
    void selectionChanged();
    void toggleCurrentCheck();
    void toggleAllChecks();
    void showSelectedPosition();
    void updateStatusBar();
    void updateCommands();
    void afterChange();
    bool checkNumber();
    bool writeOrder(const QString &fileName);
    bool saveOwnFile();
    void writeLastNumber();
    TzxfConstruction *selectedPosition() const;

    std::unique_ptr<Ui::TOrderForm> m_ui;
    OrderEditDocument *m_document;
    QList<QLabel *> m_statusPanels;
    QString m_lastOrderNo;
    QString m_lastCustomer;
    QString m_lastObject;
    int m_selIndex = 0;
    bool m_busy = false;
};

// Registers the order window in the main window's child window factory.
void RegisterOrderWindow();

} // namespace zxf
