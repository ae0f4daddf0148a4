/*
 * Makes the format object for an export kind and runs the write path all formats share. The folder
 * is created first, then the subclass composes the whole content, then the content is written in
 * one atomic step. Any zxf::Error along the way becomes the error string, framed by the subclass's
 * writeErrorFrame.
 */
#include "exports/ExportFormat.h"

#include "core/Error.h"
#include "exports/TbmExportFormat.h"
#include "exports/VorneExportFormat.h"
#include "exports/XmlOrderExportFormat.h"
#include "orders/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

namespace zxf {

std::unique_ptr<ExportFormat> ExportFormat::create(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Tbm:
        return std::make_unique<TbmExportFormat>();
    case ExportKind::Xml:
        return std::make_unique<XmlOrderExportFormat>();
    case ExportKind::Vorne:
        return std::make_unique<VorneExportFormat>();
    }
    // Reached only for a kind outside the three listed.
    return nullptr;
}

bool ExportFormat::write(const ExportRequest &request, const TzxfMatList &materials, const CatalogSnapshot &catalog,
                         const QString &fileName)
{
    // Cleared first, so errorString() never shows the message of an earlier failed write.
    m_errorString.clear();
    try {
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QDir().mkpath(folder))
            throw Error(QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(folder)));
        // Composed whole before the file is touched: a refused line never leaves a file behind.
        const QByteArray content = compose(request, materials, catalog, fileName);
        AtomicFile::write(fileName, content);
        return true;
    } catch (const Error &e) {
        // The folder message or compose's reason becomes %2 of the subclass's frame, and the file
        // name in native separators becomes %1.
        m_errorString = writeError(fileName, e.message());
        return false;
    }
}

QString ExportFormat::writeError(const QString &fileName, const QString &reason) const
{
    return writeErrorFrame().arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace zxf
