#pragma once

#include "reports/DM_Report.h"

#include <QDialog>
#include <memory>
#include <variant>

namespace Ui {
class TReportListDlg;
}

namespace zxf {

class ReportListModel;
class TzxfOrder;
class TzxfOrderSelection;

// "Печать": the report templates of an order's or a selection's documents with the printer to
// use. "Просмотр" (also a double click) shows the current one in the preview, "Печать" prints
// it with its copies, "Печать группы" prints every one ticked in "Печать", asking whether to go
// on when a template is missing or fails. The ticks and copies changed here steer this
// dialog's group printing only. "Показать все" lists the templates set aside as well.
class TReportListDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TReportListDlg(QWidget *parent = nullptr);
    ~TReportListDlg() override;

    // The templates of the document kind, shown modally.
    void Execute(TzxfOrder &order);
    void Execute(TzxfOrderSelection &selection);

    void Preview();
    void Print();
    void PrintGroup();

    // A template file as stored in the list ("%" for the report folder) as a path.
    static QString TemplateFile(const QString &stored);

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Output { Preview, Print };
    enum class Outcome { Done, Stop };

    void fillPrinters();
    void execute(int group);
    void refresh();
    int currentRow() const;
    void selectRow(int row);
    void prepareData();
    Outcome run(int row, Output output, bool inGroup);
    Outcome missingTemplate(const QString &file, bool inGroup);

    std::unique_ptr<Ui::TReportListDlg> m_ui;
    ReportListModel *m_model;
    TDM_Report m_data;
    std::variant<std::monostate, TzxfOrder *, TzxfOrderSelection *> m_source;
    int m_group = 0;
};

} // namespace zxf
