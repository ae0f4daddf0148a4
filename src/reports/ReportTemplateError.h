#pragma once

#include "core/Error.h"

namespace zxf {

// A mistake in a report template, found when it is read or while it runs: the message names
// the template's file, the line of the band or object and the object, so that a plant can find
// it in the file ("Ошибка в шаблоне отчета [order.xml], строка 12, объект [Total]: ...").
class ReportTemplateError : public Error
{
public:
    ReportTemplateError(const QString &fileName, int line, const QString &objectName, const QString &detail);

    const QString &fileName() const { return m_fileName; }
    int line() const { return m_line; }
    const QString &objectName() const { return m_objectName; }
    const QString &detail() const { return m_detail; }

private:
    QString m_fileName;
    int m_line;
    QString m_objectName;
    QString m_detail;
};

} // namespace zxf
