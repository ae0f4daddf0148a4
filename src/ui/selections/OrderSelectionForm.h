#pragma once

#include "ui/common/DocumentWindow.h"

#include <QPointer>
#include <memory>

class QLabel;

namespace Ui {
class TOrderSelectionForm;
}

namespace zxf {

class SelectionEditDocument;
class TMainForm;
class TzxfOrderSelection;

// The selection window: the positions of several order files in one list with check boxes,
// the commands to add order files or the registry's selected orders, delete rows, sort, move
// rows by drag and drop and renew the rows from their files, with undo and redo; the
// properties, the save flow with the renaming after a new number, and the save question on
// closing.
//
// A file whose read failed or was stopped by the version check is not opened: LoadSelection
// then returns false and the main window drops the window, so nothing can later save over it.
class TOrderSelectionForm : public DocumentWindow
{
    Q_OBJECT
public:
    // The actions the window posts to itself.
    enum class Message { Properties = 1424, AddRegistryOrders = 1431 };

    // source: the registry window whose selected orders this new selection takes, or null.
    explicit TOrderSelectionForm(TMainForm *mainForm = nullptr, ChildWindow *source = nullptr,
                                 QWidget *parent = nullptr);
    ~TOrderSelectionForm() override;

    TzxfOrderSelection &selection() const;
    SelectionEditDocument &document() const { return *m_document; }

    bool LoadSelection(const QString &fileName);
    // An empty name saves the selection's own file (with the renaming question).
    bool SaveSelection(const QString &fileName);
    QString DefaultFileName() const;
    bool Saved() const override;
    int SelIndex() const { return m_selIndex; }

    void AddOrders();
    // Takes the positions of one order file; false when it was refused or could not be read
    // (the reason is shown).
    bool AddOrderFile(const QString &fileName);
    void AddRegistryOrders();
    void DeleteRow();
    void RefreshSelection();
    void ShowProperties();
    void Print();
    void UpdateCommands();
    void PostMessage(Message message);

    // ChildWindow
    Kind childKind() const override { return Kind::Selection; }
    void updateFrameActions(const FrameActions &actions) override;
    bool performCommand(ChildCommand command) override;
    void startUp() override;
    QString suggestedFileName() const override { return DefaultFileName(); }
    bool saveToFile(const QString &name) override;
    bool loadFromFile(const QString &name) override { return LoadSelection(name); }

    // The window became the active one: caption, the currency context, the commands.
    void activated() override;

protected:
    QString closeQuestionText() const override { return QStringLiteral("Сохранить выборку?"); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupList();
    void setupMenus();
    void applyFirmDefaults();
    void selectRow(int row);
    void selectionChanged();
    void toggleCurrentCheck();
    void toggleAllChecks();
    void headerClicked(int section);
    void updateStatusBar();
    bool saveOwnFile();
    ChildWindow *takeSource();

    std::unique_ptr<Ui::TOrderSelectionForm> m_ui;
    SelectionEditDocument *m_document;
    // The registry window whose selected orders are still to be added, once.
    ChildWindow *m_source = nullptr;
    QPointer<QWidget> m_sourceWidget;
    QList<QLabel *> m_statusPanels;
    QString m_lastSelectionNo;
    int m_selIndex = 0;
};

// Registers the selection window in the main window's child window factory.
void RegisterSelectionWindow();

} // namespace zxf
