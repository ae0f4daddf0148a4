#pragma once

#include "exports/ExportRequest.h"
#include "orders/MaterialList.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace zxf {

class CatalogSnapshot;

// One distributor's file format: its name filter, the writer of a material list as a file, and
// the error text of the last write. The program's dialogs and the command-line tool use the
// same classes.
class ExportFormat
{
public:
    virtual ~ExportFormat() = default;

    static std::unique_ptr<ExportFormat> create(ExportKind kind);

    virtual ExportKind kind() const = 0;
    // "ТБМ Навигатор (*.txt)"
    virtual QString nameFilter() const = 0;
    // Without the dot: "txt", "xml".
    virtual QString fileExtension() const = 0;

    // Writes the request and the material list into fileName, replacing the file only when the
    // whole content is on disk: a failed write leaves the folder as it was. The folder is
    // created when missing. False with errorString() on failure.
    bool write(const ExportRequest &request, const TzxfMatList &materials, const CatalogSnapshot &catalog,
               const QString &fileName);
    // The message of the last failed write: "Ошибка записи данных в файл экспорта ...".
    const QString &errorString() const { return m_errorString; }
    // The same message for a failure with the given reason.
    QString writeError(const QString &fileName, const QString &reason) const;

    // The file's content; raises zxf::Error (an article missing from the catalog, a number too
    // wide for its column).
    virtual QByteArray compose(const ExportRequest &request, const TzxfMatList &materials,
                               const CatalogSnapshot &catalog, const QString &fileName) const = 0;

protected:
    // The frame of a write failure: %1 the file, %2 the reason.
    virtual QString writeErrorFrame() const = 0;

private:
    QString m_errorString;
};

} // namespace zxf
