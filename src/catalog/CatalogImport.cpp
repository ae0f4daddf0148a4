/*
 * Imports a vendor's catalog from a folder of Paradox (.db) or CSV files into a new SQLite
 * catalog. run validates the folders, maps each file to a catalog table, takes a lock file in the
 * destination and removes what stopped imports left behind. It then fills a temporary database
 * inside one transaction, table by table in CatalogTables order. importTable maps the source
 * columns to schema fields, converts each text through convert, numbers missing autoincrement
 * fields and refuses duplicate keys. Only after the commit is the temporary file renamed over the
 * catalog, and on any earlier error TempCatalog deletes it.
 */
#include "catalog/CatalogImport.h"

#include "catalog/CsvReader.h"
#include "catalog/NamedDatabase.h"
#include "catalog/ParadoxReader.h"
#include "catalog/SourceFile.h"
#include "core/Error.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

namespace zxf {

namespace {

// Dates are stored as a count of days from this day, so 01.01.1900 becomes 2.
const QDate DayZero(1899, 12, 30);

QString rowError(const TableSource &source, int row, const QString &column, const QString &problem)
{
    return QStringLiteral("%1, строка %2, поле %3: %4").arg(source.fileName()).arg(row).arg(column, problem);
}

// The bounds are inclusive.
std::optional<qint64> parseInteger(const QString &text, qint64 min, qint64 max)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

// Every comma becomes a point, so "12,5" reads as 12.5.
std::optional<double> parseReal(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Adds one unit in the last place to a string of decimal digits.
QString incremented(QString digits)
{
    // The carry runs leftward: "199" becomes "200", and a string of nines grows by one digit, so
    // "99" becomes "100".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

// The exact decimal with `decimals` places ("-12.50"), rounded half away from zero like the
// rounding of the program's amounts; nullopt when the text is no number or has more than 32
// digits.
std::optional<QString> canonicalDecimal(const QString &text, int decimals)
{
    // The pattern is an optional sign, whole digits, and an optional fraction after a point or a
    // comma. A text with neither whole nor fraction digits, such as "+" or ".", falls through to
    // the floating-point path.
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
    const auto m = plain.match(text);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0)) {
        // Exponent forms come from floating-point sources only.
        const auto real = parseReal(text);
        if (!real || !std::isfinite(*real))
            return std::nullopt;
        // A form such as "1e3" is read as a double and printed with three extra places, then
        // passed through the plain path: with 2 decimals, "1000.00000" becomes "1000.00".
        return canonicalDecimal(QString::number(*real, 'f', decimals + 3), decimals);
    }
    const bool negative = m.captured(1) == QLatin1String("-");
    QString whole = m.captured(2);
    QString fraction = m.captured(3);
    // Only the first dropped digit decides the rounding. For "2.345" with 2 decimals, fraction
    // "34" is kept, the dropped '5' rounds up, and digits "234" become "235", giving "2.35". The
    // sign is applied afterwards, so "-2.345" gives "-2.35".
    bool roundUp = fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5');
    fraction = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    QString digits = whole + fraction;
    if (roundUp)
        digits = incremented(digits);
    // Leading zeros are stripped, but at least decimals + 1 digits remain so there is a digit
    // before the point: ".5" with 2 decimals gives "50", padded to "050", which reads as "0.50".
    while (digits.size() > decimals + 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
    // The 32-digit limit is counted after the leading zeros are stripped and includes the fraction
    // digits.
    if (digits.size() > 32)
        return std::nullopt;
    const bool zero = digits.count(QLatin1Char('0')) == digits.size();
    QString result = digits.left(digits.size() - decimals);
    if (decimals > 0)
        result += QLatin1Char('.') + digits.right(decimals);
    // A value that rounds to zero loses its sign: "-0.001" with 2 decimals gives "0.00".
    return (negative && !zero) ? QLatin1Char('-') + result : result;
}

std::optional<double> parseDate(const QString &text)
{
    // The date formats are day-first with dots, or ISO. Any other text is read as a number that is
    // already a day count.
    for (const auto &format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return static_cast<double>(DayZero.daysTo(date));
    }
    return parseReal(text);
}

// This is the value of a field that is blank or absent from the file. For Bcd, field.size is the
// number of decimal places, as in convert.
QVariant blankValue(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Alpha: return QString(QLatin1String(""));
    case FieldType::Bcd: return *canonicalDecimal(QStringLiteral("0"), field.size);
    case FieldType::Money:
    case FieldType::Date: return 0.0;
    default: return qint64(0);
    }
}

// Cut like the database cuts a text that is longer than its column, never inside a surrogate pair.
QString cutToWidth(const QString &text, int width)
{
    // Width is counted in UTF-16 units. When the cut would split a surrogate pair, the high half
    // is dropped too, so the result can be one unit shorter than width.
    if (text.size() <= width)
        return text;
    qsizetype end = width;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

struct ColumnMap
{
    QList<int> fieldOfSource;     // schema field of each source column
    QList<int> numberedFields;    // autoincrement fields the file lacks
};

// Columns match fields without regard to case. A column not in the schema, or two columns naming
// the same field, raises Error. Autoincrement fields the file lacks are collected so that
// importTable can number them.
ColumnMap mapColumns(const TableDef &table, const TableSource &source)
{
    ColumnMap map;
    QList<bool> seen(table.fields.size(), false);
    for (const auto &column : source.columns()) {
        int index = -1;
        for (int i = 0; i < table.fields.size(); ++i)
            if (table.fields.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0)
            throw Error(QStringLiteral("%1: поля %2 нет в таблице %3").arg(source.fileName(), column, table.fileName));
        if (seen[index])
            throw Error(QStringLiteral("%1: поле %2 указано дважды").arg(source.fileName(), column));
        seen[index] = true;
        map.fieldOfSource << index;
    }
    for (int i = 0; i < table.fields.size(); ++i)
        if (!seen[i] && table.fields.at(i).type == FieldType::AutoInc)
            map.numberedFields << i;
    return map;
}

// There is one placeholder per schema field in schema order, so importTable binds a full row by
// field index.
QString insertSql(const TableDef &table)
{
    QStringList names, marks;
    for (const auto &f : table.fields) {
        names << QuoteName(f.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QuoteName(table.name), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
}

// A row's primary key, its parts joined by NUL (which no key holds): as written, and as
// compared. Keys that differ only by blanks at the end of a part are refused, since the
// program finds its codes without them.
struct RowKey
{
    QString exact;
    QString compared; // without blanks at the end of each part
};

// NUL is refused inside a part because it separates the parts. Example: parts "K1 " and "A" give
// exact "K1 ", "A" and compared "K1", "A".
RowKey rowKey(const TableDef &table, const QVariantList &values, const TableSource &source, int row)
{
    QStringList parts;
    bool blanksAtEnd = false;
    for (const auto &column : table.primaryKey) {
        QString part = values.at(table.fieldIndex(column)).toString();
        if (part.contains(QChar(0)))
            throw Error(rowError(source, row, column,
                                 QStringLiteral("ключ таблицы %1 содержит нулевой символ").arg(table.fileName)));
        blanksAtEnd = blanksAtEnd || part.endsWith(QLatin1Char(' '));
        parts << std::move(part);
    }
    RowKey key{parts.join(QChar(0)), {}};
    if (!blanksAtEnd) {
        key.compared = key.exact;
        return key;
    }
    for (auto &part : parts) {
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
    }
    key.compared = parts.join(QChar(0));
    return key;
}

QString shownKey(QString key)
{
    return key.replace(QChar(0), QLatin1String(", "));
}

struct TableFile
{
    const TableDef *table = nullptr;
    QString path;
};

// Only .db and .csv files are considered, with the suffix matched without regard to case. A file
// named after an unknown table, or after a table of another database, raises Error. Two files for
// one table, such as FrnSet.DB and FrnSet.csv, also raise Error.
QHash<QString, TableFile> findSourceFiles(const QString &sourceDir)
{
    QHash<QString, TableFile> files;
    // Folders, pipes and links that lead nowhere are listed too: named like a table, they are
    // an error rather than a missing table.
    const auto entries = QDir(sourceDir).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const auto &info : entries) {
        const QString suffix = info.suffix().toLower();
        if (suffix != QLatin1String("db") && suffix != QLatin1String("csv"))
            continue;
        const TableDef *table = FindTable(info.completeBaseName());
        if (!table || table->database != NamedDatabaseId::Catalog) {
            if (!info.isFile())
                continue;
            throw Error(QStringLiteral("%1: неизвестная таблица каталога").arg(info.fileName()));
        }
        if (!info.isFile())
            throw SourceFile::notRegular(info.filePath());
        if (files.contains(table->name))
            throw Error(QStringLiteral("Таблица %1 задана двумя файлами: %2 и %3")
                            .arg(table->fileName, QFileInfo(files[table->name].path).fileName(), info.fileName()));
        files.insert(table->name, {table, info.filePath()});
    }
    return files;
}

// The csv suffix selects CsvReader, and every other file, meaning the .db files that
// findSourceFiles admitted, goes to ParadoxReader.
std::unique_ptr<TableSource> openSource(const QString &path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return std::make_unique<CsvReader>(path);
    return std::make_unique<ParadoxReader>(path);
}

// The import writes ".ZOVA_Catalog.import-<12 hex digits>.sqlite" (and SQLite its journal)
// beside the catalog while it runs, under a lock file that keeps a second import out.
const QString ImportLockName = QStringLiteral(".ZOVA_Catalog.import.lock");
const QString JournalSuffix = QStringLiteral("-journal");

// Twelve hex digits of a new UUID give the name that isTempCatalogName recognises.
QString tempCatalogName()
{
    return QStringLiteral(".ZOVA_Catalog.import-%1.sqlite").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
}

bool isTempCatalogName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.ZOVA_Catalog\\.import-[0-9a-f]{12}\\.sqlite(-journal)?$"));
    return pattern.match(name).hasMatch();
}

// Removes what a stopped import left in the folder: only regular files named as the import
// names its own. Runs under the import lock, so no other import is writing them.
void removeStoppedImports(const QString &destDir)
{
    // Symbolic links are left in place even when they carry a matching name.
    const auto entries = QDir(destDir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const auto &info : entries)
        if (isTempCatalogName(info.fileName()) && info.isFile() && !info.isSymLink())
            QFile::remove(info.filePath());
}

class ImportLock
{
public:
    explicit ImportLock(const QString &destDir) : m_lock(QDir(destDir).filePath(ImportLockName))
    {
        // tryLock(0) returns at once instead of waiting. LockFailedError means another process
        // holds the lock, and any other error means the lock file could not be written.
        m_lock.setStaleLockTime(0); // an import may run long; only a lock of an ended process is stale
        if (m_lock.tryLock(0))
            return;
        if (m_lock.error() == QLockFile::LockFailedError)
            throw Error(QStringLiteral("В папке %1 уже идёт импорт каталога").arg(QDir::toNativeSeparators(destDir)));
        throw Error(QStringLiteral("Не удалось создать файл %1").arg(QDir::toNativeSeparators(m_lock.fileName())));
    }

private:
    // The lock is held for as long as the object lives. In run, that span covers the rename.
    QLockFile m_lock;
};

// Removes the half-made catalog file when the import does not get to the end.
class TempCatalog
{
public:
    // The path is part of the connection name, so each temporary file has its own connection.
    explicit TempCatalog(const QString &destDir)
        : m_path(QDir(destDir).filePath(tempCatalogName()))
        , m_connection(QStringLiteral("catalog-import-") + m_path)
    {
    }
    // The connection is closed before the files are removed. After keep(), the file has already
    // been renamed into place and must stay.
    ~TempCatalog()
    {
        NamedDatabase::close(m_connection);
        if (!m_kept) {
            QFile::remove(m_path);
            QFile::remove(m_path + JournalSuffix);
        }
    }
    const QString &path() const { return m_path; }
    const QString &connection() const { return m_connection; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    QString m_connection;
    bool m_kept = false;
};

void replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    // Paths go through UTF-16 so that non-Latin folder names survive. rename replaces an existing
    // target.
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            error);
    if (error)
        throw Error(QStringLiteral("Не удалось заменить каталог %1: %2")
                        .arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(error.message())));
}

} // namespace

// Alpha keeps the text untrimmed, cut to the field width. Every other type works on the trimmed
// text, and a blank text gives the blank value. On failure, problem is set and an invalid QVariant
// is returned, so callers test problem, not the value.
QVariant CatalogImport::convert(const FieldDef &field, const QString &text, QString &problem)
{
    const QString trimmed = text.trimmed();
    if (field.type == FieldType::Alpha)
        return text.isEmpty() ? blankValue(field) : QVariant(cutToWidth(text, field.size));
    if (trimmed.isEmpty())
        return blankValue(field);
    const auto notANumber = [&] {
        problem = QStringLiteral("\"%1\" не является числом").arg(text);
        return QVariant();
    };
    switch (field.type) {
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: {
        const bool isShort = field.type == FieldType::Short;
        // Short allows -32768 to 32767. Long and AutoInc allow the 32-bit range.
        const qint64 min = isShort ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
        const qint64 max = isShort ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
        if (const auto value = parseInteger(trimmed, min, max))
            return *value;
        // A number that is valid but out of range, such as 40000 in a Short field, gets its own
        // message instead of "not a number".
        if (parseInteger(trimmed, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())) {
            problem = QStringLiteral("число %1 не помещается в поле").arg(trimmed);
            return {};
        }
        return notANumber();
    }
    case FieldType::Bcd:
        if (const auto value = canonicalDecimal(trimmed, field.size))
            return *value;
        return notANumber();
    case FieldType::Money:
        // Infinite or NaN results are refused like text that is not a number.
        if (const auto value = parseReal(trimmed); value && std::isfinite(*value))
            return *value;
        return notANumber();
    case FieldType::Date:
        if (const auto value = parseDate(trimmed))
            return *value;
        problem = QStringLiteral("\"%1\" не является датой").arg(text);
        return {};
    case FieldType::Alpha:
        break;
    }
    return {};
}

// Returns the number of source rows read. Any bad value, duplicate key or failed insert raises
// Error and leaves the caller's transaction uncommitted.
int CatalogImport::importTable(QSqlDatabase &db, const TableDef &table, TableSource &source)
{
    const ColumnMap map = mapColumns(table, source);
    QVariantList blanks;
    for (const auto &f : table.fields)
        blanks << blankValue(f);

    QSqlQuery insert(db);
    if (!insert.prepare(insertSql(table)))
        throw Error(QStringLiteral("%1: %2").arg(source.fileName(), insert.lastError().text()));

    struct KeyRow
    {
        QString exact;
        int row = 0;
    };
    QHash<QString, KeyRow> rowOfKey; // by RowKey::compared
    SourceRow row;
    int count = 0;
    while (source.next(row)) {
        ++count;
        // Each row starts from the blanks, so fields the file lacks are stored blank.
        QVariantList values = blanks;
        for (int s = 0; s < map.fieldOfSource.size(); ++s) {
            const FieldDef &field = table.fields.at(map.fieldOfSource.at(s));
            QString problem;
            QVariant value = convert(field, row.values.at(s), problem);
            if (!problem.isEmpty())
                throw Error(rowError(source, row.row, field.name, problem));
            values[map.fieldOfSource.at(s)] = std::move(value);
        }
        // Missing autoincrement fields get the 1-based row count, so the third row gets 3.
        for (int f : map.numberedFields)
            values[f] = qint64(count);
        if (!table.primaryKey.isEmpty()) {
            RowKey key = rowKey(table, values, source, row.row);
            // Keys are compared in memory by their compared form. The message tells an exact
            // repeat apart from a key that differs only by trailing blanks, and names the earlier
            // row's number in the file.
            const auto previous = rowOfKey.constFind(key.compared);
            if (previous != rowOfKey.constEnd()) {
                const QString problem = previous->exact == key.exact
                    ? QStringLiteral("ключ (%1) повторяет строку %2").arg(shownKey(key.exact)).arg(previous->row)
                    : QStringLiteral("ключ (%1) таблицы %2 отличается от ключа строки %3 только пробелами в конце")
                          .arg(shownKey(key.exact), table.fileName).arg(previous->row);
                throw Error(rowError(source, row.row, table.primaryKey.join(QLatin1String(", ")), problem));
            }
            rowOfKey.insert(key.compared, {std::move(key.exact), row.row});
        }
        for (int f = 0; f < values.size(); ++f)
            insert.bindValue(f, values.at(f));
        if (!insert.exec())
            throw Error(QStringLiteral("%1, строка %2: %3").arg(source.fileName()).arg(row.row).arg(insert.lastError().text()));
    }
    return count;
}

CatalogImport::Result CatalogImport::run(const QString &sourceDir, const QString &destDir, bool replace)
{
    // Every check that needs no lock runs first: the source folder, an existing catalog without
    // replace, and a source folder with no catalog tables.
    if (!QFileInfo(sourceDir).isDir())
        throw Error(QStringLiteral("Нет папки %1").arg(QDir::toNativeSeparators(sourceDir)));
    const QString target = NamedDatabase::filePath(NamedDatabaseId::Catalog, destDir);
    if (QFileInfo::exists(target) && !replace)
        throw Error(QStringLiteral("В папке %1 уже есть каталог (%2); чтобы заменить его, укажите --replace")
                        .arg(QDir::toNativeSeparators(destDir), NamedDatabase::fileName(NamedDatabaseId::Catalog)));
    const auto files = findSourceFiles(sourceDir);
    if (files.isEmpty())
        throw Error(QStringLiteral("В папке %1 нет таблиц каталога").arg(QDir::toNativeSeparators(sourceDir)));
    if (!QDir().mkpath(destDir))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(destDir)));

    // The lock is taken before leftovers are removed, so the removal never deletes the files of a
    // running import. temp is declared after lock, so its destructor removes the file while the
    // lock is still held.
    const ImportLock lock(destDir);
    removeStoppedImports(destDir);
    Result result;
    TempCatalog temp(destDir);
    {
        QSqlDatabase db = NamedDatabase::create(NamedDatabaseId::Catalog, temp.path(), temp.connection());
        if (!db.transaction())
            throw Error(db.lastError().text());
        // Every schema table is created. A table with no file stays empty, is listed in
        // missingTables and counts 0 rows.
        for (const auto &table : CatalogTables()) {
            int rows = 0;
            const auto file = files.constFind(table.name);
            if (file == files.constEnd()) {
                result.missingTables << table.fileName;
            } else {
                const auto source = openSource(file->path);
                rows = importTable(db, table, *source);
            }
            result.tables << TableCount{table.fileName, rows};
        }
        if (!db.commit())
            throw Error(db.lastError().text());
    }
    // The connection is closed before the rename. keep() is called only after the rename succeeds,
    // so a failed rename still leaves the temporary file to be removed.
    NamedDatabase::close(temp.connection());
    replaceFile(temp.path(), target);
    temp.keep();
    return result;
}

} // namespace zxf
