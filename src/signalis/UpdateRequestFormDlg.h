#pragma once

#include "signalis/FeedbackFormDlg.h"

#include <memory>

namespace Ui {
class TUpdateRequestFormDlg;
}

namespace zxf {

// "Запрос на обновление": the user asks the maker for the offered version. Organisation,
// contact person and phone are required; an e-mail, when given, must be an address. The
// request record goes out with its feedback part filled (kind tfUpdate).
class TUpdateRequestFormDlg : public TFeedbackFormDlg
{
    Q_OBJECT
public:
    explicit TUpdateRequestFormDlg(QWidget *parent = nullptr);
    ~TUpdateRequestFormDlg() override;

    // ARequestDTO: the record to send (none: an empty one). True when closed with OK.
    bool Execute(std::shared_ptr<ISignalis> signalis, const QString &ACurrentVersion,
                 std::shared_ptr<const TRequestDTO> ARequestDTO);

protected:
    std::optional<FeedbackProblem> check(const FeedbackFields &fields) const override;
    TRequestDTO request(const FeedbackFields &fields) const override;
    QString failureText() const override { return UpdateRequestFailedText; }

private:
    std::unique_ptr<Ui::TUpdateRequestFormDlg> m_ui;
    QString FCurrentVersion;
    std::shared_ptr<const TRequestDTO> FRequestDTO;
};

} // namespace zxf
