/*
 * Keeps the "OrderLst" table in step with order files. Rows are read through m_reader; each public
 * method that writes opens a RegistryTransaction and commits only after every statement has run,
 * so an Error thrown midway leaves it uncommitted. Registration reads the file's order, builds a
 * row from it, checks that the number and file name fit their columns and that the stored file
 * name resolves inside the orders folder, then inserts or renames the row and sets its other
 * columns. Removal deletes rows in one transaction and only afterwards moves their files. Most
 * failures are shown to the user and returned as false, zero or a refused outcome.
 */
#include "OrderRegistry.h"

#include "Order.h"
#include "OrderFileMover.h"
#include "OrderFilePath.h"
#include "RegistryKey.h"
#include "RegistryStatement.h"
#include "RegistryTransaction.h"
#include "VersionPolicy.h"
#include "catalog/CatalogSchema.h"
#include "config/InstallConfig.h"
#include "core/Error.h"
#include "core/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace zxf {

namespace {

// Returns -1 for a column missing from the schema or not text, so fit() and requireFits() leave
// such values as they are.
int columnSize(const char *column)
{
    const FieldDef *field = OrderListTable().field(QString::fromLatin1(column));
    return field && field->isText() ? field->size : -1;
}

// Text longer than its column is cut to the column's size, as the table always did.
// Never a null string: the database would take it for NULL, which the text columns refuse.
QString fit(const QString &text, const char *column)
{
    const int size = columnSize(column);
    const QString fitted = size < 0 ? text : text.left(size);
    // QStringLiteral("") is empty but not null, unlike a default-constructed QString.
    return fitted.isNull() ? QStringLiteral("") : fitted;
}

// The number and the file name identify a row: cut, two numbers would become one and a file
// name another file's, so what does not fit is refused.
void requireFits(const QString &text, const char *column, const QString &problem)
{
    // Example: with a column size of 20, a 21-character number raises the problem text with %1 as
    // the number and %2 as 20.
    const int size = columnSize(column);
    if (size >= 0 && text.size() > size)
        throw Error(problem.arg(text).arg(size));
}

// The columns an order fills, with the keys of the texts that have them.
const QString OrderFieldsSet = QStringLiteral(
    "\"RegDate\" = :regdate, \"Customer\" = :customer, \"Phone\" = :phone, \"Object\" = :object, "
    "\"Address\" = :address, \"Cost\" = :cost, \"Currency\" = :currency, \"CustomerKey\" = :customerkey, "
    "\"ObjectKey\" = :objectkey");

// Binds every placeholder of OrderFieldsSet; the keys are built from the already cut texts, so
// they match what the columns hold.
void bindOrderFields(RegistryStatement &statement, const OrderRegistryRow &row)
{
    const QString customer = fit(row.Customer, "Customer");
    const QString object = fit(row.Object, "Object");
    // The date is stored as its day count and the cost as a double.
    statement.bind(QStringLiteral("regdate"), row.RegDate.days())
        .bind(QStringLiteral("customer"), customer)
        .bind(QStringLiteral("phone"), fit(row.Phone, "Phone"))
        .bind(QStringLiteral("object"), object)
        .bind(QStringLiteral("address"), fit(row.Address, "Address"))
        .bind(QStringLiteral("cost"), row.Cost.toDouble())
        .bind(QStringLiteral("currency"), row.Currency)
        .bind(QStringLiteral("customerkey"), RegistryKey(customer))
        .bind(QStringLiteral("objectkey"), RegistryKey(object));
}

} // namespace

OrderRegistry::Folders OrderRegistry::Folders::FromConfig()
{
    return {zxf::OrdersDir(), zxf::RecycledDir(), zxf::ArchiveDir()};
}

// m_reader is built from m_db after the move, which needs m_db declared before m_reader in the
// class.
OrderRegistry::OrderRegistry(QSqlDatabase db, Folders folders)
    : m_db(std::move(db)), m_folders(std::move(folders)), m_reader(m_db)
{
}

// The number as its row holds it, empty when there is no row; the WHERE clauses below match on
// this value.
QString OrderRegistry::storedNumber(const QString &orderNo) const
{
    const auto row = m_reader.Row(orderNo);
    return row ? row->No : QString();
}

bool OrderRegistry::FindRegistered(const QString &orderNo, DateTime *regDate) const
{
    const auto row = m_reader.Row(orderNo);
    if (row && regDate)
        *regDate = row->RegDate;
    return row.has_value();
}

// The file name is made absolute before encoding, so a relative name is taken against the current
// directory.
OrderRegistryRow OrderRegistry::rowFromOrder(const TzxfOrder &order, const QString &fileName) const
{
    OrderRegistryRow row;
    row.No = order.OrderNo;
    row.RegDate = order.RegDate;
    row.Customer = order.Customer;
    row.Phone = order.Phone;
    row.Object = order.ObjectName;
    row.Address = order.Address;
    row.Cost = order.TotalSum();
    row.Currency = order.CurrencyID;
    row.OrderFile = EncodeOrderFile(m_folders.OrdersDir, QFileInfo(fileName).absoluteFilePath());
    return row;
}

// Every check runs before any statement, so a number or file name that does not fit, or a file
// outside the orders folder, is refused with nothing written.
void OrderRegistry::writeRow(const OrderRegistryRow &row, const QString &replacedNo)
{
    requireFits(row.No, "No", QStringLiteral("Номер заказа %1 длиннее %2 символов"));
    requireFits(row.OrderFile, "OrderFile", QStringLiteral("Имя файла заказа %1 длиннее %2 символов"));
    // Called only for its exception; the resolved path is not used.
    ResolveOrderFile(m_folders.OrdersDir, row.OrderFile);
    // No number to replace inserts a new row; otherwise the row with the old number is renamed in
    // place.
    RegistryStatement statement(
        m_db, replacedNo.isEmpty()
                  ? QStringLiteral("INSERT INTO \"OrderLst\" (\"No\", \"NoKey\", \"OrderFile\") VALUES (:no, :nokey, :file)")
                  : QStringLiteral("UPDATE \"OrderLst\" SET \"No\" = :no, \"NoKey\" = :nokey, \"OrderFile\" = :file "
                                   "WHERE \"No\" = :old"));
    statement.bind(QStringLiteral("no"), row.No)
        .bind(QStringLiteral("nokey"), RegistryKey(row.No))
        .bind(QStringLiteral("file"), row.OrderFile);
    if (!replacedNo.isEmpty())
        statement.bind(QStringLiteral("old"), replacedNo);
    statement.run();
    // The row now carries the new number, so the other columns are set by row.No, not replacedNo.
    updateOrderFields(row, row.No);
}

void OrderRegistry::updateOrderFields(const OrderRegistryRow &row, const QString &storedNo)
{
    RegistryStatement statement(m_db, QStringLiteral("UPDATE \"OrderLst\" SET ") + OrderFieldsSet
                                          + QStringLiteral(" WHERE \"No\" = :stored"));
    bindOrderFields(statement, row);
    statement.bind(QStringLiteral("stored"), storedNo).run();
}

bool OrderRegistry::RegisterOrder(const TzxfOrder &order, const QString &fileName, const QString &lastOrderNo,
                                  bool silent)
{
    const OrderRegistryRow row = rowFromOrder(order, fileName);
    // Without silent the user confirms before anything is checked or written.
    if (!silent && !AskConfirm(QStringLiteral("Зарегистрировать заказ / обновить данные в реестре?")))
        return false;
    if (order.OrderNo.isEmpty()) {
        ShowError(QStringLiteral("Заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера."));
        return false;
    }
    QString replaced;
    try {
        RegistryTransaction transaction(m_db);
        const QString current = storedNumber(order.OrderNo);
        // A renumbering counts only when the numbers differ beyond letter case: last "a-1" and
        // current "A-1" are the same order.
        if (!lastOrderNo.isEmpty() && lastOrderNo.toUpper() != order.OrderNo.toUpper())
            replaced = storedNumber(lastOrderNo);
        // No renamed row: the current number's row is updated, or a new row added when there is
        // none; a renamed row whose new number is already taken is refused.
        if (replaced.isEmpty()) {
            replaced = current;
        } else if (!current.isEmpty()) {
            // The renumbered order would take the number of another registered order.
            DateTime date;
            FindRegistered(current, &date);
            ShowError(QStringLiteral("Заказ с номером %1 был зарегистрирован %2!\r\nУкажите другой номер заказа.")
                          .arg(current, date.toDateString()));
            return false;
        }
        writeRow(row, replaced);
        transaction.commit();
    } catch (const Error &e) {
        // Whether a row was being replaced picks the add or the update message.
        ShowError((replaced.isEmpty() ? QStringLiteral("Ошибка добавления заказа в реестр!\r\n(%1)")
                                      : QStringLiteral("Ошибка обновления заказа в реестр!\r\n(%1)"))
                      .arg(e.message()));
        return false;
    }
    return true;
}

// Uses the injected version policy when set, else one that asks through message boxes.
bool OrderRegistry::readOrder(const QString &fileName, TzxfOrder &order) const
{
    MessageBoxVersionPolicy boxes;
    const FileLoadResult result = order.ReadFile(fileName, m_policy ? *m_policy : boxes);
    // Only a Failed status is shown here; ok() alone decides the return.
    if (result.status == FileLoadResult::Status::Failed)
        ShowError(result.message);
    return result.ok();
}

OrderRegistry::FileRegistration OrderRegistry::RegisterFile(const QString &fileName)
{
    TzxfOrder order;
    // An unreadable file is reported by the reader and skipped: it has no number to show.
    if (!readOrder(fileName, order))
        return FileRegistration::Refused;
    if (order.OrderNo.isEmpty()) {
        ShowError(QStringLiteral("Загружаемый заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера."));
        return FileRegistration::Refused;
    }
    try {
        RegistryTransaction transaction(m_db);
        // The duplicate check runs inside the transaction, just before the insert.
        if (!storedNumber(order.OrderNo).isEmpty()) {
            ShowError(QStringLiteral("Загружаемый заказ № %1 уже существует\r\nв реестре заказов, Вы можете только\r\n"
                                     "обновить данные!")
                          .arg(order.OrderNo));
            return FileRegistration::Refused;
        }
        writeRow(rowFromOrder(order, fileName), QString());
        transaction.commit();
    } catch (const Error &e) {
        // Declining to continue returns Stop, which ends RegisterFiles; agreeing only refuses this
        // file.
        if (!AskConfirm(QStringLiteral("Ошибка добавления заказа в реестр!\r\n(%1)\r\n\r\nПродолжать регистрацию?")
                            .arg(e.message())))
            return FileRegistration::Stop;
        return FileRegistration::Refused;
    }
    return FileRegistration::Registered;
}

// Returns how many files were registered; refused files do not stop the loop.
int OrderRegistry::RegisterFiles(const QStringList &fileNames)
{
    int registered = 0;
    for (const QString &fileName : fileNames) {
        const FileRegistration outcome = RegisterFile(fileName);
        if (outcome == FileRegistration::Stop)
            break;
        registered += outcome == FileRegistration::Registered ? 1 : 0;
    }
    return registered;
}

bool OrderRegistry::RefreshRow(const QString &orderNo)
{
    const std::optional<OrderRegistryRow> row = m_reader.Row(orderNo);
    if (!row)
        return false;
    QString fileName;
    try {
        fileName = ResolveFile(*row);
    } catch (const Error &e) {
        ShowError(e.message());
        return false;
    }
    // A resolved name may still point to a file that no longer exists, so existence is checked
    // before reading.
    if (!QFileInfo::exists(fileName)) {
        ShowError(QStringLiteral("Невозможно найти файл заказа № %1!\r\nФайл: %2.")
                      .arg(row->No, QDir::toNativeSeparators(fileName)));
        return false;
    }
    TzxfOrder order;
    if (!readOrder(fileName, order))
        return false;
    // Compared with letter case, unlike the renumbering test in RegisterOrder.
    if (order.OrderNo != row->No) {
        ShowError(QStringLiteral("Изменился номер заказ, обновить данные невозможно!\r\nПеререгистрируйте заказ."));
        return false;
    }
    try {
        RegistryTransaction transaction(m_db);
        // The update matches the number as stored, which equals the order's own number after the
        // check above.
        updateOrderFields(rowFromOrder(order, fileName), row->No);
        transaction.commit();
    } catch (const Error &e) {
        ShowError(QStringLiteral("Ошибка обновления заказа в реестр!\r\n(%1)").arg(e.message()));
        return false;
    }
    return true;
}

bool OrderRegistry::SetNote(const QString &orderNo, const QString &note)
{
    try {
        RegistryTransaction transaction(m_db);
        // The note is cut to its column; the number is matched as given.
        RegistryStatement(m_db, QStringLiteral("UPDATE \"OrderLst\" SET \"Note\" = :note WHERE \"No\" = :no"))
            .bind(QStringLiteral("note"), fit(note, "Note"))
            .bind(QStringLiteral("no"), orderNo)
            .run();
        transaction.commit();
    } catch (const Error &e) {
        ShowError(QStringLiteral("Ошибка обновления заказа в реестр!\r\n(%1)").arg(e.message()));
        return false;
    }
    return true;
}

int OrderRegistry::DeleteRows(const QStringList &orderNos, bool moveToRecycled)
{
    return removeRows(orderNos, Target::Recycled, moveToRecycled);
}

int OrderRegistry::ArchiveRows(const QStringList &orderNos)
{
    return removeRows(orderNos, Target::Archive, true);
}

// Rows are deleted first and their files moved afterwards, so a failed move leaves the row already
// deleted.
int OrderRegistry::removeRows(const QStringList &orderNos, Target target, bool moveFiles)
{
    QStringList storedFiles;
    int deleted = 0;
    try {
        RegistryTransaction transaction(m_db);
        for (const QString &orderNo : orderNos) {
            RegistryStatement select(m_db, QStringLiteral("SELECT \"OrderFile\" FROM \"OrderLst\" WHERE \"No\" = :no"));
            QSqlQuery &q = select.bind(QStringLiteral("no"), orderNo).run();
            // Numbers without a row are skipped and not counted.
            if (!q.next())
                continue;
            storedFiles << q.value(0).toString();
            RegistryStatement(m_db, QStringLiteral("DELETE FROM \"OrderLst\" WHERE \"No\" = :no"))
                .bind(QStringLiteral("no"), orderNo)
                .run();
            ++deleted;
        }
        transaction.commit();
    } catch (const Error &e) {
        ShowError(QStringLiteral("Ошибка удаления из реестра!\r\n(%1)").arg(e.message()));
        return 0;
    }
    // Without moving, the files stay where they are and only the rows go.
    if (!moveFiles)
        return deleted;
    const QString folder = target == Target::Recycled ? m_folders.RecycledDir : m_folders.ArchiveDir;
    for (const QString &stored : storedFiles) {
        QString file;
        try {
            // A stored name that leads out of the orders folder is reported and its file left
            // untouched.
            file = ResolveOrderFile(m_folders.OrdersDir, stored);
        } catch (const Error &e) {
            ShowError(e.message());
            continue;
        }
        if (!QFileInfo::exists(file)) {
            ShowWarning((target == Target::Recycled
                             ? QStringLiteral("Заказ не был помещен в мусорку,\r\nт.к. не найден соответствующий ему файл:\r\n%1.")
                             : QStringLiteral("Заказ не был помещен в архив,\r\nт.к. не найден соответствующий ему файл:\r\n%1."))
                            .arg(QDir::toNativeSeparators(file)));
            continue;
        }
        try {
            // The new name is not used; a failed move is shown and the loop goes on with the next
            // file.
            OrderFileMover::Move(file, folder);
        } catch (const Error &e) {
            ShowError(e.message());
        }
    }
    // Counts deleted rows, whatever happened to their files.
    return deleted;
}

bool OrderRegistry::Clear()
{
    try {
        RegistryTransaction transaction(m_db);
        // Deletes every row in one statement; the files are not touched.
        RegistryStatement(m_db, QStringLiteral("DELETE FROM \"OrderLst\"")).run();
        transaction.commit();
    } catch (const Error &e) {
        ShowErrorDetail(QStringLiteral("Ошибка очистки реестра"), e.message());
        return false;
    }
    return true;
}

QList<OrderRegistryRow> OrderRegistry::Rows(SortOrder order) const
{
    QList<OrderRegistryRow> rows;
    m_reader.ForEach(order, [&rows](const OrderRegistryRow &row) { rows << row; });
    return rows;
}

int OrderRegistry::RowCount() const
{
    return m_reader.Count();
}

// Returns the row's position in the given sort order, or -1 when no row matches.
int OrderRegistry::Find(Column column, const QString &text, SortOrder order) const
{
    const std::optional<OrderRegistryRow> row = m_reader.FindFirst(column, text, order);
    return row ? m_reader.Position(order, *row) : -1;
}

QString OrderRegistry::ResolveFile(const OrderRegistryRow &row) const
{
    return ResolveOrderFile(m_folders.OrdersDir, row.OrderFile);
}

QString OrderRegistry::StatusText() const
{
    return QStringLiteral("Заказов: %1").arg(RowCount());
}

} // namespace zxf
