#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace zxf {

struct TableDef;

// Walks the rows of one catalog table in file order (rowid), reading the given columns by
// position. For a catalog in a SQLite file it reads through a read-only connection of its
// own to that file, which is several times faster on a large catalog than a QVariant per
// value; for any other database it uses QSqlQuery on the given connection.
class CatalogTableCursor
{
public:
    // The fast way in: one read-only connection to the SQLite file of db, holding one read
    // transaction so that every table is read from the same state of the file. Not valid
    // for other drivers or when the file cannot be opened; the cursors then use db.
    class Source
    {
    public:
        explicit Source(const QSqlDatabase &db);
        ~Source();
        Source(const Source &) = delete;
        Source &operator=(const Source &) = delete;

        const QSqlDatabase &database() const { return m_db; }
        sqlite3 *native() const { return m_native; }

    private:
        QSqlDatabase m_db;
        sqlite3 *m_native = nullptr;
    };

    // A failure to start is reported by errorText().
    CatalogTableCursor(const Source &source, const TableDef &table, const QStringList &columns);
    ~CatalogTableCursor();
    CatalogTableCursor(const CatalogTableCursor &) = delete;
    CatalogTableCursor &operator=(const CatalogTableCursor &) = delete;

    // The number of rows of the table (0 when unknown), to reserve room before reading.
    qsizetype rowCountHint() const { return m_rowCount; }

    // Moves to the next row; false at the end or on an error.
    bool next();
    // The error that stopped the cursor; empty when none.
    const QString &errorText() const { return m_error; }

    QString text(int column) const;
    int integer(int column) const;
    // Numbers and BCD columns (stored as exact decimal texts) as doubles.
    double number(int column) const;

private:
    sqlite3_stmt *m_statement = nullptr;
    std::optional<QSqlQuery> m_query;
    QString m_error;
    qsizetype m_rowCount = 0;
};

} // namespace zxf
