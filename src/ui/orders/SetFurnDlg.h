#pragma once

#include "engine/SashFittingChoice.h"
#include "ui/orders/FittingChoiceLists.h"
#include "ui/orders/FittingOptions.h"

#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace Ui {
class TSetFurnDlg;
}

namespace zxf {

class DesktopFitting;
class FittingExplanation;
struct FittingContext;
class SpecStream;
class TChoiceCombo;
class TzxfConstruction;
class TzxfFittingEngine;
class TzxfFlugel;
class TzxfFurnComp;

// "Фурнитура": for each sash of one position the fitting system, striker system, cover colour,
// profile parameters, the seven components with their options and the additional sets; OK
// hands them to the fitting engine (on the position itself: the order window passes a copy
// when editing) and the page "Спецификация" shows the computed articles for hand edits. The
// page "Почему так" tells, for the shown sash, why each catalog row was taken or left out.
//
// The component lists offer only what fits the system, the order's material, the kind of
// position, the shown sash and (for the main set) the sash's sides; they are computed from the
// catalog snapshot in memory, so typing never waits on the database. Every engine failure
// restores the position and shows the engine's message; Cancel leaves the position as it came.
class TSetFurnDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSetFurnDlg(QWidget *parent = nullptr);
    ~TSetFurnDlg() override;

    // True on OK. A null position shows "Указатель на текущий объект = nil!" and gives false.
    bool Execute(TzxfConstruction *position);

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What SetFurniture takes besides the two sashes' choices.
    struct SystemChoice
    {
        QString furnSys;
        QString profSys;
        QString coverColor;
        int falzCode = 0;
        int stulpCode = 0;
        int openTypeCode = 0;
        float profWidth = 0;
        float profThickness = 0;
    };

    void setUpFields();
    void setUpLists();
    void connectControls();

    void openPosition();
    void showSashLayout();
    void showSetSystem();
    void showDefaultSystem();

    TzxfFlugel &sash(int number) const;
    TzxfFlugel &activeSash() const { return sash(m_active); }
    SashFittingChoice &activeChoice() { return m_choices[std::size_t(m_active - 1)]; }
    void storeChoices(int number);
    void loadChoices(int number);
    void switchSash(int number);
    void showRebateSize();

    TChoiceCombo *comboOf(FittingComponent component) const;
    ComponentListContext listContext() const;
    QList<ChoiceEntry> componentEntries(FittingComponent component) const;
    void onSystemChosen();
    void onComponentChanged(FittingComponent component);

    SectionKeys sectionKeys(std::optional<FittingComponent> only = std::nullopt) const;
    void rebuildOptions(const QStringList &properties);

    void showHeight(bool use, int height);
    void onHeightToggled(bool checked);

    SystemChoice systemChoice() const;
    void setFurnitureOn(TzxfConstruction &position, const FittingContext &context);
    void refreshPreview();
    bool mainSetsChosen() const;
    bool apply();
    void storeProfileDefaults() const;

    void onPageChanged(int index);
    void showExtraComplects();
    void addExtraComplect();
    void deleteExtraComplect();
    void fillArticleList();
    std::pair<TzxfFurnComp *, int> selectedLine() const;
    void linesEditedByHand();
    void addArticle();
    void editArticle();
    void deleteArticle();
    void explain();
    void showExplanation();

    std::unique_ptr<Ui::TSetFurnDlg> m_ui;
    TzxfConstruction *m_position = nullptr;
    std::unique_ptr<TzxfConstruction> m_preview;
    std::unique_ptr<DesktopFitting> m_fitting;
    std::unique_ptr<TzxfFittingEngine> m_engine;
    std::unique_ptr<SpecStream> m_original; // the position as it came, for Cancel
    std::unique_ptr<FittingExplanation> m_explanation;
    std::array<SashFittingChoice, 2> m_choices;
    int m_active = 1; // the sash whose choices the controls show: 1 (Sash1) or 2 (Sash2)
    int m_commonGrp = 0;
    int m_material = 0;
    bool m_door = false;
    bool m_heightAllowed = false;
    bool m_positionChanged = false;
    bool m_switchingPage = false;
};

} // namespace zxf
