#pragma once

#include "signalis/FeedbackFormDlg.h"
#include "signalis/InfoDTO.h"

#include <memory>

namespace Ui {
class TQuestionRequestFormDlg;
}

namespace zxf {

// "Задать вопрос": the user's question about one news item. All four contact fields and the
// question (at most 255 characters, counted in its caption) are required. The instance's
// current request record goes out with its feedback part filled (kind tfQuestion, the item's
// text without tags as the news it refers to).
class TQuestionRequestFormDlg : public TFeedbackFormDlg
{
    Q_OBJECT
public:
    static constexpr int QuestionLength = 255;

    explicit TQuestionRequestFormDlg(QWidget *parent = nullptr);
    ~TQuestionRequestFormDlg() override;

    // True when closed with OK.
    bool Execute(std::shared_ptr<ISignalis> signalis, const TInfoDTO &item);

protected:
    std::optional<FeedbackProblem> check(const FeedbackFields &fields) const override;
    TRequestDTO request(const FeedbackFields &fields) const override;
    QString failureText() const override { return QuestionFailedText; }

private:
    void MemoChange();

    std::unique_ptr<Ui::TQuestionRequestFormDlg> m_ui;
    TInfoDTO FInfoDTO;
};

} // namespace zxf
