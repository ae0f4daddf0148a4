#pragma once

#include "signalis/ISignalis.h"
#include "signalis/NotifyEnums.h"

#include <QDialog>
#include <array>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace Ui {
class TNewsListDlg;
}

namespace zxf {

class THtmlView;

// "Новостная лента": the general news or the personal messages of the instance's current
// service reply, one card per item (heading, the item's HTML, "Подробнее", "В избранное",
// "Задать вопрос"). Built once with its eleven cards and refilled on every Execute; closing
// it tells the service that the news of that kind was viewed and only hides it.
class TNewsListDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int CardCount = 11;

    explicit TNewsListDlg(QWidget *parent = nullptr);
    ~TNewsListDlg() override;

    // Fills the cards from the current service reply and shows the window: modal when
    // ADialogFrm (true when closed with OK), otherwise as an ordinary window, returning false
    // at once. Without a current reply nothing is shown.
    bool Execute(std::shared_ptr<ISignalis> signalis, TTypeOfNews ATypeOfNews, bool ADialogFrm, bool AStayOnTop);
    void UpdateControls(int card, const TInfoDTO &item);
    void SetVisibleControls(bool visible);
    // Lets go of the instance and the reply without touching any widget (the library is being
    // unloaded after the application object has gone).
    void releaseInstance();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Card
    {
        QFrame *panel = nullptr;
        QLabel *header = nullptr;
        THtmlView *view = nullptr;
        QFrame *buttonPanel = nullptr;
        QPushButton *moreInfo = nullptr;
        QPushButton *addFavorite = nullptr;
        QPushButton *sendQuestion = nullptr;
        const TInfoDTO *item = nullptr; // an item of m_response
    };

    void createCard(int number);
    void paintCard(const Card &card, bool highlighted);
    void askQuestion(const Card &card);

    std::unique_ptr<Ui::TNewsListDlg> m_ui;
    std::array<Card, CardCount> m_cards;
    std::shared_ptr<ISignalis> FSignalis;
    TTypeOfNews FTypeOfNews = TTypeOfNews::tnGeneral;
    // The reply whose items the cards show, kept alive while they show them.
    std::shared_ptr<const TResponseDTO> m_response;
};

} // namespace zxf
