#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QPrinter;
class QSqlDatabase;
class QWidget;

namespace zxf {

class CatalogTable;

// The printed catalog: a page header with the column titles on every page and one line per
// article (Arial), read straight from the table in its record order and under its filter, so
// a catalog of any size is never held in memory.
class CatalogReport
{
public:
    // Called every few hundred rows with the rows done; false stops the printing.
    using Progress = std::function<bool(int rowsDone)>;

    explicit CatalogReport(const CatalogTable &table);

    int rowCount() const;
    // Paints the report on the printer as it is set up; returns the number of pages. Raises
    // zxf::Error when the table cannot be read or the printer cannot be painted on.
    int print(QPrinter &printer, const Progress &progress = {}) const;

    static const QStringList &titles();

private:
    QString whereClause() const;

    const CatalogTable &m_table;
};

// Key -> shown text of a lookup table of the catalog ("Currency": ID -> Name), the first row
// in its record order winning.
QHash<QString, QString> ReadCatalogLookup(const QSqlDatabase &db, const QString &table, const QString &key,
                                          const QString &shown);

// Sets the printer to the report's page: A4 landscape.
void SetCatalogPage(QPrinter &printer);
// Writes the report as a PDF file; raises zxf::Error when the file cannot be written.
int SaveCatalogReportPdf(const CatalogTable &table, const QString &fileName, const CatalogReport::Progress &progress = {});
// The print preview (zoom, page set-up, print, saving as PDF) on the program's printer.
void PreviewCatalogReport(const CatalogTable &table, QWidget *parent);

} // namespace zxf
