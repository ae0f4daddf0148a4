#pragma once

#include "FakeReportData.h"

#include "reports/ReportEngine.h"
#include "reports/ReportTemplateReader.h"

#include <QStringList>

// A template of small square pages (100 x 100 mm, 10 mm margins unless page names others: an
// 80 x 80 mm body) around the given bands.
inline zxf::ReportTemplate smallPageTemplate(const QString &bands, const QString &page = QString())
{
    const QString xml = QStringLiteral("<report title=\"Тест\">\n<page width=\"100\" height=\"100\" %1/>\n%2\n</report>\n")
                            .arg(page.isEmpty() ? QStringLiteral("left=\"10\" top=\"10\" right=\"10\" bottom=\"10\"") : page,
                                 bands);
    return zxf::ReportTemplateReader::readText(xml, QStringLiteral("test.xml"),
                                               QStringLiteral(ZXF_TEST_FIXTURES_DIR "/reports"));
}

inline zxf::ReportDocument runReport(const zxf::ReportTemplate &reportTemplate, FakeReportData &data)
{
    return *zxf::ReportEngine(reportTemplate, &data).run();
}

// The names of the bands on each page, as "Header Rows Rows | Header Rows".
inline QString bandsPerPage(const zxf::ReportDocument &document)
{
    QStringList pages;
    for (const zxf::ReportPage &page : document.pages) {
        QStringList names;
        for (const zxf::ReportBandRow &band : page.bands)
            names << band.bandName;
        pages << names.join(u' ');
    }
    return pages.join(QStringLiteral(" | "));
}

// The texts of the objects of that name, in document order.
inline QStringList textsOf(const zxf::ReportDocument &document, const QString &objectName)
{
    QStringList texts;
    for (const zxf::ReportPage &page : document.pages)
        for (const zxf::ReportBandRow &band : page.bands)
            for (const zxf::ReportItem &item : band.items)
                if (item.objectName == objectName)
                    texts << item.text;
    return texts;
}
