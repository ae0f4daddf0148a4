#pragma once

#include <QString>
#include <QStringList>

namespace zxf {

// One row of a vendor table as read from its file: the text of each column of the file in the
// file's column order; a null QString is a blank field.
struct SourceRow
{
    int row = 0; // where the row is in the file, for messages (CSV: line, Paradox: record number)
    QStringList values;
};

// A vendor table file read row by row (CSV or Paradox). Readers raise zxf::Error naming the
// file and the row when the file is damaged.
class TableSource
{
public:
    virtual ~TableSource() = default;
    virtual QString fileName() const = 0; // the file's name without folder, for messages
    virtual QStringList columns() const = 0;
    // Fills `row` with the next row; false at the end of the file.
    virtual bool next(SourceRow &row) = 0;
};

} // namespace zxf
