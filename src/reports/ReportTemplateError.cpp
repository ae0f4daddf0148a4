/*
 * Builds a template error's message from the file, the optional line and object, and the detail,
 * and keeps each part for callers that need them one by one.
 */
#include "reports/ReportTemplateError.h"

namespace zxf {

namespace {

QString composedMessage(const QString &fileName, int line, const QString &objectName, const QString &detail)
{
    QString where = QStringLiteral("Ошибка в шаблоне отчета [%1]").arg(fileName);
    // A line of zero or below, as readFile passes for a file it cannot open, leaves the line out
    // of the message.
    if (line > 0)
        where += QStringLiteral(", строка %1").arg(line);
    if (!objectName.isEmpty())
        where += QStringLiteral(", объект [%1]").arg(objectName);
    return where + QStringLiteral(":\r\n") + detail;
}

} // namespace

ReportTemplateError::ReportTemplateError(const QString &fileName, int line, const QString &objectName,
                                         const QString &detail)
    : Error(composedMessage(fileName, line, objectName, detail)), m_fileName(fileName), m_line(line),
      m_objectName(objectName), m_detail(detail)
{
}

} // namespace zxf
