/*
 * Implements the flow shared by the export dialogs. A subclass sets up its form and passes its
 * widgets to bindFields; Execute then wraps the order or selection in an ExportSubject and run
 * shows the dialog. Before it is shown, prepare lets the subclass set its own widgets, then the
 * stored settings for the kind and firm fill the fields and a file name is proposed. After OK the
 * fields are read into a request, and an ExportJob writes the file against the catalog and prices
 * of that moment, under a wait cursor. afterWrite runs only when the job reports Written.
 */
#include "ui/exports/ExportDlg.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/PriceContext.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "exports/ExportJob.h"
#include "exports/ExportSettings.h"
#include "ui/common/Guarded.h"
#include "ui/common/NumEdit.h"
#include "ui/common/WaitCursor.h"

#include <QAbstractButton>
#include <QDir>
#include <QDateEdit>
#include <QLayout>
#include <QLineEdit>

namespace zxf {

TExportDlg::TExportDlg(ExportKind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
}

void TExportDlg::bindFields(const Fields &fields, QAbstractButton *okButton, QAbstractButton *cancelButton)
{
    m_fields = fields;
    // With a fixed size constraint, the dialog follows its layout's size hint and cannot be
    // resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Every edit of the firm code or the request number rebuilds the proposed file name, replacing
    // any name the user typed into the file field.
    connect(m_fields.FirmIDEdit, &QLineEdit::textChanged, this, [this] { MakeExportFileName(); });
    connect(m_fields.OrderNoEdit, &QLineEdit::textChanged, this, [this] { MakeExportFileName(); });
    // The number is read before the dialog closes, so a text that is no number keeps it open.
    connect(okButton, &QAbstractButton::clicked, this, [this] {
        if (Guarded([this] { m_fields.OrderNoEdit->AsInteger(); }))
            accept();
    });
    connect(cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
}

bool TExportDlg::Execute(const TzxfOrder *order)
{
    return order != nullptr && run(ExportSubject(*order));
}

bool TExportDlg::Execute(const TzxfOrderSelection *selection)
{
    return selection != nullptr && run(ExportSubject(*selection));
}

bool TExportDlg::run(const ExportSubject &subject)
{
    prepare();
    LoadExportSettings(subject);
    if (exec() != QDialog::Accepted)
        return false;
    // The fields are read after exec returns; the widgets still exist then. OK only accepts once
    // the number has parsed, so the AsInteger call in request() reads a valid number.
    const ExportRequest confirmed = request();
    // The catalog and prices are taken after the user confirmed, so the job works with the current
    // ones rather than those of the moment the dialog opened.
    const std::shared_ptr<const CatalogSnapshot> catalog = CatalogSnapshot::current();
    const PriceContext prices = PriceContext::current();
    ExportJob::Result result;
    {
        HourglassCursor wait;
        result = ExportJob(m_kind, subject, *catalog, prices).run(confirmed);
    }
    if (result == ExportJob::Result::Written)
        afterWrite(confirmed.FileName);
    // Any accepted dialog returns true, even when the job did not write the file.
    return true;
}

// Shows what the store holds (or the defaults); a store that cannot be read is reported and
// the dialog opens with what was read.
void TExportDlg::LoadExportSettings(const ExportSubject &subject)
{
    ExportRequest stored;
    try {
        const TzxfSetup &setup = Setup();
        ExportSettings::load(m_kind, {setup.FirmName, setup.INN}, stored);
    } catch (const Error &e) {
        ShowError(e.message());
    }
    m_fields.FirmIDEdit->setText(stored.FirmID);
    m_fields.FirmNameEdit->setText(stored.FirmName);
    m_fields.OrderNoEdit->setAsInteger(stored.OrderNo);
    // The name field always shows the subject's number and never a stored value.
    m_fields.OrderNameEdit->setText(subject.number());
    m_fields.OrderDateEdit->setDate(stored.OrderDate.toQDate());
    // The file name is proposed once more after every field is filled, so it uses both the firm
    // code and the number as loaded.
    MakeExportFileName();
}

void TExportDlg::MakeExportFileName()
{
    int number = 0;
    try {
        number = m_fields.OrderNoEdit->AsInteger();
    } catch (const Error &) {
        return; // a number being typed that is no number yet
    }
    // Native separators are used for display. request() converts them back with
    // fromNativeSeparators, so the job receives forward slashes.
    m_fields.FileNameEdit->setText(
        QDir::toNativeSeparators(ExportSettings::proposedFileName(m_kind, m_fields.FirmIDEdit->text(), number)));
}

ExportRequest TExportDlg::request() const
{
    ExportRequest r;
    r.FirmID = m_fields.FirmIDEdit->text();
    r.FirmName = m_fields.FirmNameEdit->text();
    r.OrderNo = m_fields.OrderNoEdit->AsInteger();
    r.OrderName = m_fields.OrderNameEdit->text();
    // Only the XML dialog binds a comment field. The other dialogs leave Comment at its default.
    if (m_fields.OrderCommentEdit)
        r.Comment = m_fields.OrderCommentEdit->text();
    r.OrderDate = DateTime::fromQDate(m_fields.OrderDateEdit->date());
    r.FileName = QDir::fromNativeSeparators(m_fields.FileNameEdit->text());
    return r;
}

} // namespace zxf
