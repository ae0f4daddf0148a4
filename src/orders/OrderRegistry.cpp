#include "OrderRegistry.h"

#include "Order.h"
#include "OrderFileMover.h"
#include "OrderFilePath.h"
#include "RegistryTransaction.h"
#include "VersionPolicy.h"
#include "catalog/CatalogSchema.h"
#include "config/InstallConfig.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace zxf {

namespace {

const QString SelectColumns = QStringLiteral(
    "SELECT \"No\", \"RegDate\", \"Customer\", \"Object\", \"Address\", \"Phone\", \"Cost\", \"Currency\", "
    "\"OrderFile\", \"Note\" FROM \"OrderLst\"");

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
    return fitted.isNull() ? QStringLiteral("") : fitted;
}

// The number and the file name identify a row: cut, two numbers would become one and a file
// name another file's, so what does not fit is refused.
void requireFits(const QString &text, const char *column, const QString &problem)
{
    const int size = columnSize(column);
    if (size >= 0 && text.size() > size)
        throw Error(problem.arg(text).arg(size));
}

QSqlQuery prepare(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw Error(q.lastError().text());
    return q;
}

void execute(QSqlQuery &q)
{
    if (!q.exec())
        throw Error(q.lastError().text());
}

OrderRegistryRow readRow(const QSqlQuery &q)
{
    OrderRegistryRow row;
    row.No = q.value(0).toString();
    row.RegDate = DateTime(q.value(1).toDouble());
    row.Customer = q.value(2).toString();
    row.Object = q.value(3).toString();
    row.Address = q.value(4).toString();
    row.Phone = q.value(5).toString();
    row.Cost = Money::fromDouble(q.value(6).toDouble());
    row.Currency = q.value(7).toInt();
    row.OrderFile = q.value(8).toString();
    row.Note = q.value(9).toString();
    return row;
}

void bindOrderFields(QSqlQuery &q, const OrderRegistryRow &row)
{
    q.bindValue(QStringLiteral(":regdate"), row.RegDate.days());
    q.bindValue(QStringLiteral(":customer"), fit(row.Customer, "Customer"));
    q.bindValue(QStringLiteral(":phone"), fit(row.Phone, "Phone"));
    q.bindValue(QStringLiteral(":object"), fit(row.Object, "Object"));
    q.bindValue(QStringLiteral(":address"), fit(row.Address, "Address"));
    q.bindValue(QStringLiteral(":cost"), row.Cost.toDouble());
    q.bindValue(QStringLiteral(":currency"), row.Currency);
}

int compareUpper(const QString &a, const QString &b)
{
    return Cp1251Compare(a.toUpper(), b.toUpper());
}

} // namespace

OrderRegistry::Folders OrderRegistry::Folders::FromConfig()
{
    return {zxf::OrdersDir(), zxf::RecycledDir(), zxf::ArchiveDir()};
}

OrderRegistry::OrderRegistry(QSqlDatabase db, Folders folders) : m_db(std::move(db)), m_folders(std::move(folders))
{
}

QString OrderRegistry::storedNumber(const QString &orderNo) const
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT \"No\" FROM \"OrderLst\"")))
        throw Error(q.lastError().text());
    const QString wanted = orderNo.toUpper();
    while (q.next()) {
        const QString no = q.value(0).toString();
        if (no.toUpper() == wanted)
            return no;
    }
    return {};
}

bool OrderRegistry::FindRegistered(const QString &orderNo, DateTime *regDate) const
{
    const QString stored = storedNumber(orderNo);
    if (stored.isEmpty())
        return false;
    if (regDate) {
        QSqlQuery q = prepare(m_db, QStringLiteral("SELECT \"RegDate\" FROM \"OrderLst\" WHERE \"No\" = :no"));
        q.bindValue(QStringLiteral(":no"), stored);
        execute(q);
        *regDate = q.next() ? DateTime(q.value(0).toDouble()) : DateTime();
    }
    return true;
}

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

void OrderRegistry::writeRow(const OrderRegistryRow &row, const QString &replacedNo)
{
    requireFits(row.No, "No", QStringLiteral("Номер заказа %1 длиннее %2 символов"));
    requireFits(row.OrderFile, "OrderFile", QStringLiteral("Имя файла заказа %1 длиннее %2 символов"));
    ResolveOrderFile(m_folders.OrdersDir, row.OrderFile);
    QSqlQuery q = prepare(
        m_db, replacedNo.isEmpty()
                  ? QStringLiteral("INSERT INTO \"OrderLst\" (\"No\", \"RegDate\", \"Customer\", \"Phone\", \"Object\", "
                                   "\"Address\", \"Cost\", \"Currency\", \"OrderFile\") VALUES (:no, :regdate, :customer, "
                                   ":phone, :object, :address, :cost, :currency, :file)")
                  : QStringLiteral("UPDATE \"OrderLst\" SET \"No\" = :no, \"RegDate\" = :regdate, \"Customer\" = :customer, "
                                   "\"Phone\" = :phone, \"Object\" = :object, \"Address\" = :address, \"Cost\" = :cost, "
                                   "\"Currency\" = :currency, \"OrderFile\" = :file WHERE \"No\" = :old"));
    q.bindValue(QStringLiteral(":no"), fit(row.No, "No"));
    bindOrderFields(q, row);
    q.bindValue(QStringLiteral(":file"), fit(row.OrderFile, "OrderFile"));
    if (!replacedNo.isEmpty())
        q.bindValue(QStringLiteral(":old"), replacedNo);
    execute(q);
}

bool OrderRegistry::RegisterOrder(const TzxfOrder &order, const QString &fileName, const QString &lastOrderNo,
                                  bool silent)
{
    const OrderRegistryRow row = rowFromOrder(order, fileName);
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
        if (!lastOrderNo.isEmpty() && lastOrderNo.toUpper() != order.OrderNo.toUpper())
            replaced = storedNumber(lastOrderNo);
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
        ShowError((replaced.isEmpty() ? QStringLiteral("Ошибка добавления заказа в реестр!\r\n(%1)")
                                      : QStringLiteral("Ошибка обновления заказа в реестр!\r\n(%1)"))
                      .arg(e.message()));
        return false;
    }
    return true;
}

bool OrderRegistry::readOrder(const QString &fileName, TzxfOrder &order) const
{
    MessageBoxVersionPolicy boxes;
    const FileLoadResult result = order.ReadFile(fileName, m_policy ? *m_policy : boxes);
    if (result.status == FileLoadResult::Status::Failed)
        ShowError(result.message);
    return result.ok();
}

int OrderRegistry::RegisterFiles(const QStringList &fileNames)
{
    int registered = 0;
    for (const QString &fileName : fileNames) {
        TzxfOrder order;
        // An unreadable file is reported by the reader and skipped: it has no number to show.
        if (!readOrder(fileName, order))
            continue;
        if (order.OrderNo.isEmpty()) {
            ShowError(QStringLiteral("Загружаемый заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера."));
            continue;
        }
        try {
            RegistryTransaction transaction(m_db);
            if (!storedNumber(order.OrderNo).isEmpty()) {
                ShowError(QStringLiteral("Загружаемый заказ № %1 уже существует\r\nв реестре заказов, Вы можете только\r\n"
                                         "обновить данные!")
                              .arg(order.OrderNo));
                continue;
            }
            writeRow(rowFromOrder(order, fileName), QString());
            transaction.commit();
            ++registered;
        } catch (const Error &e) {
            if (!AskConfirm(QStringLiteral("Ошибка добавления заказа в реестр!\r\n(%1)\r\n\r\nПродолжать регистрацию?")
                                .arg(e.message())))
                break;
        }
    }
    return registered;
}

bool OrderRegistry::RefreshRow(const QString &orderNo)
{
    const QList<OrderRegistryRow> rows = Rows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const OrderRegistryRow &r) {
        return r.No.toUpper() == orderNo.toUpper();
    });
    if (row == rows.end())
        return false;
    QString fileName;
    try {
        fileName = ResolveFile(*row);
    } catch (const Error &e) {
        ShowError(e.message());
        return false;
    }
    if (!QFileInfo::exists(fileName)) {
        ShowError(QStringLiteral("Невозможно найти файл заказа № %1!\r\nФайл: %2.")
                      .arg(row->No, QDir::toNativeSeparators(fileName)));
        return false;
    }
    TzxfOrder order;
    if (!readOrder(fileName, order))
        return false;
    if (order.OrderNo != row->No) {
        ShowError(QStringLiteral("Изменился номер заказ, обновить данные невозможно!\r\nПеререгистрируйте заказ."));
        return false;
    }
    try {
        RegistryTransaction transaction(m_db);
        QSqlQuery q = prepare(m_db, QStringLiteral("UPDATE \"OrderLst\" SET \"RegDate\" = :regdate, \"Customer\" = :customer, "
                                                   "\"Phone\" = :phone, \"Object\" = :object, \"Address\" = :address, "
                                                   "\"Cost\" = :cost, \"Currency\" = :currency WHERE \"No\" = :no"));
        bindOrderFields(q, rowFromOrder(order, fileName));
        q.bindValue(QStringLiteral(":no"), row->No);
        execute(q);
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

int OrderRegistry::removeRows(const QStringList &orderNos, Target target, bool moveFiles)
{
    QStringList storedFiles;
    int deleted = 0;
    try {
        RegistryTransaction transaction(m_db);
        for (const QString &orderNo : orderNos) {
            QSqlQuery q = prepare(m_db, SelectColumns + QStringLiteral(" WHERE \"No\" = :no"));
            q.bindValue(QStringLiteral(":no"), orderNo);
            execute(q);
            if (!q.next())
                continue;
            storedFiles << readRow(q).OrderFile;
            QSqlQuery del = prepare(m_db, QStringLiteral("DELETE FROM \"OrderLst\" WHERE \"No\" = :no"));
            del.bindValue(QStringLiteral(":no"), orderNo);
            execute(del);
            ++deleted;
        }
        transaction.commit();
    } catch (const Error &e) {
        ShowError(QStringLiteral("Ошибка удаления из реестра!\r\n(%1)").arg(e.message()));
        return 0;
    }
    if (!moveFiles)
        return deleted;
    const QString folder = target == Target::Recycled ? m_folders.RecycledDir : m_folders.ArchiveDir;
    for (const QString &stored : storedFiles) {
        QString file;
        try {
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
            OrderFileMover::Move(file, folder);
        } catch (const Error &e) {
            ShowError(e.message());
        }
    }
    return deleted;
}

bool OrderRegistry::Clear()
{
    try {
        RegistryTransaction transaction(m_db);
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("DELETE FROM \"OrderLst\"")))
            throw Error(q.lastError().text());
        transaction.commit();
    } catch (const Error &e) {
        ShowErrorDetail(QStringLiteral("Ошибка очистки реестра"), e.message());
        return false;
    }
    return true;
}

QList<OrderRegistryRow> OrderRegistry::Rows(SortOrder order) const
{
    QSqlQuery q(m_db);
    if (!q.exec(SelectColumns))
        throw Error(TableOpenErrorText(OrderListTable(), q.lastError().text()));
    QList<OrderRegistryRow> rows;
    while (q.next())
        rows << readRow(q);
    const auto byNumber = [](const OrderRegistryRow &a, const OrderRegistryRow &b) {
        return Cp1251Compare(a.No, b.No) < 0;
    };
    std::sort(rows.begin(), rows.end(), byNumber);
    switch (order) {
    case SortOrder::ByNumber:
        break;
    case SortOrder::ByDate:
        std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.RegDate < b.RegDate; });
        break;
    case SortOrder::ByCustomer:
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto &a, const auto &b) { return compareUpper(a.Customer, b.Customer) < 0; });
        break;
    case SortOrder::ByObject:
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto &a, const auto &b) { return compareUpper(a.Object, b.Object) < 0; });
        break;
    }
    return rows;
}

int OrderRegistry::RowCount() const
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM \"OrderLst\"")) || !q.next())
        throw Error(TableOpenErrorText(OrderListTable(), q.lastError().text()));
    return q.value(0).toInt();
}

int OrderRegistry::Find(Column column, const QString &text, SortOrder order) const
{
    const QList<OrderRegistryRow> rows = Rows(order);
    for (int i = 0; i < rows.size(); ++i) {
        const OrderRegistryRow &row = rows.at(i);
        const QString &value = column == Column::Customer ? row.Customer : column == Column::Object ? row.Object : row.No;
        if (value.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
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
