#pragma once

#include "reports/ReportDocument.h"

#include <QString>

namespace zxf {

// The laid-out report as text files, UTF-8:
// - plain text: every band's texts placed in character columns (2 mm a character, 4.5 mm a
//   line), pages separated by a form feed;
// - CSV: one line per printed band that holds texts (page headers and footers left out), its
//   texts left to right as fields separated by ";", quoted where needed;
// - HTML: every page as a sheet of its size with each object at its place (pictures and
//   sketches embedded as PNG).
enum class ReportExportFormat { Text, Csv, Html };

QString ReportToText(const ReportDocument &document);
QString ReportToCsv(const ReportDocument &document);
QString ReportToHtml(const ReportDocument &document);

// The format a file name's extension asks for (".txt", ".csv", ".htm", ".html"); false for any other.
bool ReportExportFormatFor(const QString &fileName, ReportExportFormat &format);

// Writes the export; the file is replaced only when it was written whole. Raises zxf::Error.
void SaveReportExport(const ReportDocument &document, const QString &path, ReportExportFormat format);

} // namespace zxf
