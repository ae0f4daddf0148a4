#pragma once

#include "catalog/CatalogSchema.h"
#include "catalog/TableSource.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zxf {

// Converts a vendor catalog into the catalog database of a catalog folder.
//
// The source folder holds one file per table, named after the table ("FrnSet.DB" or
// "FrnSet.csv", letter case ignored): Paradox tables or CSV exports of them. Other files
// (.PX indexes, notes) are ignored; a .DB or .csv file that names no catalog table is an error,
// and so is a table given twice, and a folder, pipe, device or dangling link named like a
// table. A table without a file is created empty and listed in `missingTables`.
//
// Columns are matched by name ignoring case; a column the table does not have is an error
// (a misspelt header would otherwise silently blank a whole column). A column missing from
// the file and a blank field are blank: 0 for numbers ("0.00" for BCD), the empty text for
// texts, also in key columns. An autoincrement column missing from the file is numbered 1, 2,
// ... in file order. Texts longer than the column are cut to its width. A number that does not
// parse or does not fit its column, a repeated full primary key, a key that differs from an
// earlier one only by blanks at the end of a part, a key holding a NUL character, a file
// without a header or a damaged file stops the import with a message that names the file, the
// row and the column. CSV files are limited as CsvReader states.
//
// Everything is written into a new file beside the catalog; only when every table has been
// read does that file replace the catalog (one rename), so a failed import leaves the folder
// as it was. A lock file in DEST keeps a second import out while one runs; the files an
// earlier, stopped import left behind are removed when the next one starts.
class CatalogImport
{
public:
    struct TableCount
    {
        QString fileName; // "FrnSet.DB"
        int rows = 0;
    };
    struct Result
    {
        QList<TableCount> tables; // in the data module's order
        QStringList missingTables; // file names of the tables with no source file
    };

    // Raises zxf::Error when anything fails; `replace` allows overwriting an existing catalog.
    static Result run(const QString &sourceDir, const QString &destDir, bool replace);

    // Reads one source table into an open catalog database (the table must exist and be
    // empty); returns the number of rows. Raises zxf::Error as described above.
    static int importTable(QSqlDatabase &db, const TableDef &table, TableSource &source);

    // The value a field's text stands for in a column (a null text is blank), or an error
    // text (Russian, without file and row) in `problem`.
    static QVariant convert(const FieldDef &field, const QString &text, QString &problem);
};

} // namespace zxf
