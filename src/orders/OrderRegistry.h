#pragma once

#include "OrderRegistryRow.h"
#include "RegistryReader.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zxf {

class TzxfOrder;
class VersionPolicy;

// The table operations of the order registry: registering orders from a window or from
// files, refreshing a row from its file, deleting and archiving rows with their files,
// clearing, finding and the sort orders. Every check of a number and the write that follows
// run in one transaction that holds off other writers, so two programs registering at the
// same time neither lose a row nor register a number twice. Messages go to the program's
// message boxes. Every read goes through an index (RegistryReader).
class OrderRegistry
{
public:
    using SortOrder = RegistrySortOrder;
    using Column = RegistryColumn;
    // What became of one file given to RegisterFile.
    enum class FileRegistration { Registered, Refused, Stop };

    // The folders "%" in OrderFile and the moves refer to.
    struct Folders
    {
        QString OrdersDir;
        QString RecycledDir;
        QString ArchiveDir;
        static Folders FromConfig();
    };

    OrderRegistry(QSqlDatabase db, Folders folders);

    // The version questions of the order files read; message boxes when unset.
    void SetVersionPolicy(VersionPolicy *policy) { m_policy = policy; }

    // A row with that number exists, letter case ignored; regDate gets its date.
    bool FindRegistered(const QString &orderNo, DateTime *regDate = nullptr) const;
    // Writes or updates the row of an order saved as fileName. lastOrderNo is the number the
    // order had when it was read or last saved: a renumbered order edits its old row. Asks
    // first unless silent; false when cancelled or refused (no number, database error).
    bool RegisterOrder(const TzxfOrder &order, const QString &fileName, const QString &lastOrderNo, bool silent);
    // Appends a row for the order file unless its number is registered already. A number or
    // file name longer than its column, and a file outside the orders folder, are refused
    // (RegisterOrder likewise). Stop when a database error was shown and the user chose not to
    // go on with the files that remain.
    FileRegistration RegisterFile(const QString &fileName);
    // RegisterFile for each file until one says Stop; returns the number registered.
    int RegisterFiles(const QStringList &fileNames);
    // Renews a row from its order file (not its number or file); false when refused.
    bool RefreshRow(const QString &orderNo);
    // Writes the note the user typed for the row with that stored number; false when the
    // database refused (shown).
    bool SetNote(const QString &orderNo, const QString &note);
    // Deletes the rows (numbers as stored) and moves their files to the recycled folder when
    // moveToRecycled is set. Returns the number of rows deleted.
    int DeleteRows(const QStringList &orderNos, bool moveToRecycled);
    // Deletes the rows and moves their files to the archive folder.
    int ArchiveRows(const QStringList &orderNos);
    // Empties the table; the order files stay.
    bool Clear();

    // Every row, in the given order (a listing; the window reads pages through reader()).
    QList<OrderRegistryRow> Rows(SortOrder order = SortOrder::ByNumber) const;
    int RowCount() const;
    // The index, in the given order, of the first row whose column begins with text (case
    // ignored); -1.
    int Find(Column column, const QString &text, SortOrder order = SortOrder::ByNumber) const;
    const RegistryReader &reader() const { return m_reader; }
    // The file of a row as a path on this system; raises zxf::Error for a stored name that
    // leads out of the orders folder.
    QString ResolveFile(const OrderRegistryRow &row) const;
    // "Заказов: %d"
    QString StatusText() const;

private:
    enum class Target { Recycled, Archive };
    int removeRows(const QStringList &orderNos, Target target, bool moveFiles);
    // The stored number that equals orderNo ignoring case; empty if none.
    QString storedNumber(const QString &orderNo) const;
    void writeRow(const OrderRegistryRow &row, const QString &replacedNo);
    void updateOrderFields(const OrderRegistryRow &row, const QString &storedNo);
    OrderRegistryRow rowFromOrder(const TzxfOrder &order, const QString &fileName) const;
    bool readOrder(const QString &fileName, TzxfOrder &order) const;

    mutable QSqlDatabase m_db;
    Folders m_folders;
    VersionPolicy *m_policy = nullptr;
    RegistryReader m_reader;
};

} // namespace zxf
