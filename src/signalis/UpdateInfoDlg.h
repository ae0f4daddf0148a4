#pragma once

#include "signalis/ISignalis.h"

#include <QDialog>
#include <memory>

class QPrinter;

namespace Ui {
class TUpdateInfoDlg;
}

namespace zxf {

// "Доступна новая версия": the newer program version of the instance's current service reply,
// what is new in it, the support contacts, and the ways on: "Хочу обновить..." (the update
// request), "Подробности..." (the offer's address in the default browser), the print of the
// offer, and "Больше не показывать для версии ..." (written under "IGNOR_VER" when the window
// closes).
class TUpdateInfoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TUpdateInfoDlg(QWidget *parent = nullptr);
    ~TUpdateInfoDlg() override;

    // Fills and shows the window modally; true when closed with OK.
    bool Execute(std::shared_ptr<ISignalis> signalis);
    // The offer as one printed document: versions, what is new, the support contacts.
    void Print(QPrinter &printer) const;

    void done(int result) override;

private:
    void btnPrintClick();

    std::unique_ptr<Ui::TUpdateInfoDlg> m_ui;
    std::shared_ptr<ISignalis> FSignalis;
    TUpdateInfoDTO FUpdateInfoDTO;
    std::shared_ptr<const TRequestDTO> FRequstDTO;
    QString FRegistryConfigPath;
};

} // namespace zxf
