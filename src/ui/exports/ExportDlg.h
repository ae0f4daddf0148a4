#pragma once

#include "exports/ExportRequest.h"
#include "exports/ExportSubject.h"

#include <QDialog>

class QAbstractButton;
class QDateEdit;
class QLineEdit;

namespace zxf {

class TNumEdit;
class TzxfOrder;
class TzxfOrderSelection;

// What the three export dialogs share: the stored settings shown when the dialog opens, the
// file name proposed whenever the firm code or the request number changes, and the export run
// after OK (overwrite question, stored settings, the file).
class TExportDlg : public QDialog
{
    Q_OBJECT
public:
    // True when the user confirmed with OK; a missing order or selection returns false at once.
    bool Execute(const TzxfOrder *order);
    bool Execute(const TzxfOrderSelection *selection);

protected:
    struct Fields
    {
        QLineEdit *FirmIDEdit = nullptr;
        QLineEdit *FirmNameEdit = nullptr;
        TNumEdit *OrderNoEdit = nullptr;
        QLineEdit *OrderNameEdit = nullptr; // the request name, or the list of orders
        QDateEdit *OrderDateEdit = nullptr;
        QLineEdit *FileNameEdit = nullptr;
        QLineEdit *OrderCommentEdit = nullptr; // XML only
    };

    TExportDlg(ExportKind kind, QWidget *parent);
    // Called once by the subclass after its form is set up.
    void bindFields(const Fields &fields, QAbstractButton *okButton, QAbstractButton *cancelButton);

    // Before the stored settings are shown.
    virtual void prepare() {}
    // After a successful write only.
    virtual void afterWrite(const QString &) {}

private:
    bool run(const ExportSubject &subject);
    void LoadExportSettings(const ExportSubject &subject);
    void MakeExportFileName();
    ExportRequest request() const;

    ExportKind m_kind;
    Fields m_fields;
};

} // namespace zxf
