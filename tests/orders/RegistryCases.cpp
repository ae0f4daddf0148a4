// The order registry operations, run on every kind of registry database.

#include "RegistryCases.h"

#include "engine/Construction.h"
#include "orders/Order.h"
#include "orders/VersionPolicy.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <thread>

namespace zxf::test {

namespace {

// The connection name under which SetUp opens the registry, and under which database() and
// TearDown find it again; the writer threads use other names so they never share it.
const QString Connection = QStringLiteral("orders-registry-test");

bool fileExists(const QString &path) { return QFile::exists(path); }

} // namespace

// Google Test prints a test parameter through PrintTo, so a failing case names its backend instead
// of dumping the struct's bytes.
void PrintTo(const RegistryBackend &backend, std::ostream *out)
{
    *out << backend.name;
}

void RegistryTest::SetUp()
{
    // A backend whose variable is unset (PostgreSQL outside its script) skips the case before
    // anything is opened; TearDown still runs, with no registry to reset.
    if (const char *variable = GetParam().requiredVariable; variable && qEnvironmentVariableIsEmpty(variable))
        GTEST_SKIP() << variable << " is not set";
    // The sink goes in before the registry exists, so every message a registry call raises lands
    // in it and the cases can compare its texts.
    SetMessageSink(&sink);
    // Only Orders and Registry are made here; Recycled and Archive are handed to the registry
    // without being created.
    for (const char *name : {"Orders", "Registry"})
        QDir().mkpath(folder(QString::fromLatin1(name)));
    // SQLite puts its file in the Registry folder; the PostgreSQL location ignores the folder and
    // creates a fresh database instead.
    location = GetParam().location(folder(QStringLiteral("Registry")));
    QSqlDatabase db = RegistryDatabase::Open(location, Connection);
    m_registry = std::make_unique<OrderRegistry>(
        db, OrderRegistry::Folders{folder(QStringLiteral("Orders")), folder(QStringLiteral("Recycled")),
                                   folder(QStringLiteral("Archive"))});
    // Every case starts from an empty table, whatever the location already held.
    ASSERT_TRUE(m_registry->Clear());
}

void RegistryTest::TearDown()
{
    // The registry holds a handle on the connection, so it is destroyed first; Close then removes
    // a connection nothing still uses.
    m_registry.reset();
    RegistryDatabase::Close(Connection);
    SetMessageSink(nullptr);
}

QString RegistryTest::writeOrder(const QString &relativeName, const QString &orderNo, const QString &customer)
{
    const QString path = QDir(folder(QStringLiteral("Orders"))).filePath(relativeName);
    // Makes the sub-folders of names such as "a/Заказ 5.zfo370", which the deletion case needs.
    QDir().mkpath(QFileInfo(path).absolutePath());
    TzxfOrder order;
    order.OrderNo = orderNo;
    order.Customer = customer;
    // The object, currency and date here are the values the first case expects to find in the
    // registry row.
    order.ObjectName = QStringLiteral("Объект ") + orderNo;
    order.CurrencyID = 2;
    order.RegDate = DateTime(45000);
    // One position of 2 pieces at raw cost 1000001: the registered row's cost is expected as raw
    // 2000002, the count times the cost.
    TzxfConstruction *p = order.AddPosition();
    p->Count = 2;
    p->Cost = Money::fromRaw(1000001);
    order.WriteFile(path);
    return path;
}

QStringList RegistryTest::numbers(OrderRegistry::SortOrder order)
{
    QStringList result;
    // Collects only the numbers, in the sort order given, so a case can compare orderings as plain
    // lists.
    for (const OrderRegistryRow &row : registry().Rows(order))
        result << row.No;
    return result;
}

void RegistryTest::insertRow(const QString &orderNo, const QString &orderFile)
{
    QSqlQuery q(database());
    // Writes straight into the table, past the registry: only the number and file are set and the
    // other columns take their defaults, as a row from another tool would.
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO \"OrderLst\" (\"No\", \"OrderFile\") VALUES (:no, :file)")));
    q.bindValue(QStringLiteral(":no"), orderNo);
    q.bindValue(QStringLiteral(":file"), orderFile);
    // A failed ASSERT in a helper only returns from the helper; the calling case goes on running.
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

void RegistryTest::addOrder(const QString &orderNo, const QString &customer, const QString &object, double regDate)
{
    TzxfOrder order;
    order.OrderNo = orderNo;
    order.Customer = customer;
    order.ObjectName = object;
    order.RegDate = DateTime(regDate);
    // The file is only named, never written, so rows made this way point at no file on disk.
    const QString file = QDir(folder(QStringLiteral("Orders"))).filePath(orderNo + QStringLiteral(".zfo370"));
    // On failure the collected messages are joined into the failure text to show why registration
    // was refused.
    ASSERT_TRUE(registry().RegisterOrder(order, file, QString(), true)) << sink.texts().join(QLatin1Char('|')).toStdString();
}

QSqlDatabase RegistryTest::database()
{
    return QSqlDatabase::database(Connection);
}

TEST_P(RegistryTest, RegisteringFilesRefusesKnownNumbersInAnyCaseAndFilesWithoutOne)
{
    // a and b carry the same number in different letter case; c has none; the damaged file is no
    // order at all.
    const QString a = writeOrder(QStringLiteral("a.zfo370"), QStringLiteral("з-15"), QStringLiteral("Иванов"));
    const QString b = writeOrder(QStringLiteral("b.zfo370"), QStringLiteral("З-15"));
    const QString c = writeOrder(QStringLiteral("c.zfo370"), QString());
    const QString damaged = folder(QStringLiteral("Orders/d.zfo370"));
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("not an order");
    d.close();

    // Only a lands; each of the other three leaves one message, in the order the files were given.
    EXPECT_EQ(registry().RegisterFiles({a, b, c, damaged}), 1);
    const QStringList texts = sink.texts();
    ASSERT_EQ(texts.size(), 3) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts.at(0), QStringLiteral("Загружаемый заказ № З-15 уже существует\r\nв реестре заказов, "
                                          "Вы можете только\r\nобновить данные!"));
    EXPECT_EQ(texts.at(1), QStringLiteral("Загружаемый заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера."));
    EXPECT_TRUE(texts.at(2).startsWith(QStringLiteral("Ошибка загрузки заказа!")));

    const QList<OrderRegistryRow> rows = registry().Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].No, QStringLiteral("з-15"));
    EXPECT_EQ(rows[0].Customer, QStringLiteral("Иванов"));
    EXPECT_EQ(rows[0].Object, QStringLiteral("Объект з-15"));
    EXPECT_EQ(rows[0].Cost, Money::fromRaw(2000002));
    EXPECT_EQ(rows[0].Currency, 2);
    EXPECT_EQ(rows[0].RegDate, DateTime(45000));
    // The stored file name is "%" followed by the name relative to the orders folder; letter case
    // is not asserted, hence the toUpper.
    EXPECT_EQ(rows[0].OrderFile.toUpper(), QStringLiteral("%A.ZFO370"));
    EXPECT_EQ(registry().ResolveFile(rows[0]), a);
    DateTime date;
    // The lookup ignores letter case and hands back the registration date through the pointer.
    EXPECT_TRUE(registry().FindRegistered(QStringLiteral("З-15"), &date));
    EXPECT_EQ(date, DateTime(45000));
    EXPECT_FALSE(registry().FindRegistered(QStringLiteral("З-16")));
    EXPECT_EQ(registry().StatusText(), QStringLiteral("Заказов: 1"));
}

TEST_P(RegistryTest, ARenumberedOrderEditsItsOwnRow)
{
    const QString file = writeOrder(QStringLiteral("o.zfo370"), QStringLiteral("15"));
    TzxfOrder order;
    FixedVersionPolicy policy(true);
    ASSERT_TRUE(order.ReadFile(file, policy).ok());
    ASSERT_TRUE(registry().RegisterOrder(order, file, QString(), true));
    order.OrderNo = QStringLiteral("16");
    order.Customer = QStringLiteral("Петров");
    // Giving the old number "15" makes the registry edit that row rather than add a second one;
    // the sink records the question and answers so that the update goes through.
    ASSERT_TRUE(registry().RegisterOrder(order, file, QStringLiteral("15"), false));
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("Зарегистрировать заказ / обновить данные в реестре?")});
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("16")});
    EXPECT_EQ(registry().Rows().at(0).Customer, QStringLiteral("Петров"));

    // Renumbering onto another registered order is refused.
    writeOrder(QStringLiteral("p.zfo370"), QStringLiteral("17"));
    ASSERT_EQ(registry().RegisterFiles({folder(QStringLiteral("Orders/p.zfo370"))}), 1);
    order.OrderNo = QStringLiteral("17");
    sink.clear();
    // Renumbering 16 onto the registered 17 is refused, and both rows are left as they were.
    EXPECT_FALSE(registry().RegisterOrder(order, file, QStringLiteral("16"), true));
    EXPECT_TRUE(sink.texts().value(0).startsWith(QStringLiteral("Заказ с номером 17 был зарегистрирован")));
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("16"), QStringLiteral("17")}));

    order.OrderNo.clear();
    sink.clear();
    EXPECT_FALSE(registry().RegisterOrder(order, file, QString(), true));
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("Заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера.")});
}

TEST_P(RegistryTest, AnOrderWithNothingButItsNumberRegistersWithEmptyTexts)
{
    TzxfOrder order;
    order.OrderNo = QStringLiteral("N-1");
    const QString file = QDir(folder(QStringLiteral("Orders"))).filePath(QStringLiteral("n.zfo370"));
    ASSERT_TRUE(registry().RegisterOrder(order, file, QString(), true)) << sink.texts().join(QLatin1Char('|')).toStdString();
    const OrderRegistryRow row = registry().Rows().value(0);
    EXPECT_EQ(row.No, QStringLiteral("N-1"));
    for (const QString *text : {&row.Customer, &row.Phone, &row.Object, &row.Address})
        EXPECT_TRUE(text->isEmpty());
}

TEST_P(RegistryTest, RefreshTakesTheFileDataUnlessItsNumberChanged)
{
    const QString file = writeOrder(QStringLiteral("r.zfo370"), QStringLiteral("R1"), QStringLiteral("old"));
    ASSERT_EQ(registry().RegisterFiles({file}), 1);
    // The same file is rewritten with a new customer but the same number, so the refresh takes the
    // new data.
    writeOrder(QStringLiteral("r.zfo370"), QStringLiteral("R1"), QStringLiteral("new"));
    EXPECT_TRUE(registry().RefreshRow(QStringLiteral("R1")));
    EXPECT_EQ(registry().Rows().at(0).Customer, QStringLiteral("new"));

    writeOrder(QStringLiteral("r.zfo370"), QStringLiteral("R2"), QStringLiteral("other"));
    // The file now carries R2: the refresh is refused and the row keeps the customer from the
    // previous refresh.
    EXPECT_FALSE(registry().RefreshRow(QStringLiteral("R1")));
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("Изменился номер заказ, обновить данные невозможно!\r\n"
                                                       "Перерегистрируйте заказ.")});
    EXPECT_EQ(registry().Rows().at(0).Customer, QStringLiteral("new"));

    QFile::remove(file);
    sink.clear();
    // Looked up as "r1", yet the message names the stored "R1" and the path in native separators.
    EXPECT_FALSE(registry().RefreshRow(QStringLiteral("r1")));
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("Невозможно найти файл заказа № R1!\r\nФайл: %1.")
                                            .arg(QDir::toNativeSeparators(file))});
}

TEST_P(RegistryTest, DeletingMovesTheFilesToTheRecycledFolderUnderFreeNames)
{
    // Two files with the same name in different sub-folders, to force a second free name in
    // Recycled.
    const QString first = writeOrder(QStringLiteral("a/Заказ 5.zfo370"), QStringLiteral("5a"));
    const QString second = writeOrder(QStringLiteral("b/Заказ 5.zfo370"), QStringLiteral("5b"));
    const QString third = writeOrder(QStringLiteral("c.zfo370"), QStringLiteral("5c"));
    const QString kept = writeOrder(QStringLiteral("k.zfo370"), QStringLiteral("5k"));
    ASSERT_EQ(registry().RegisterFiles({first, second, third, kept}), 4);
    // The third row's file is gone: the row is still deleted and counted, but a message reports
    // the missing file.
    QFile::remove(third);

    EXPECT_EQ(registry().DeleteRows({QStringLiteral("5a"), QStringLiteral("5b"), QStringLiteral("5c")}, true), 3);
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("5k")});
    // Moved files lose the "370" of their extension, and the second one of the same name gets "~1"
    // before it.
    EXPECT_TRUE(fileExists(folder(QStringLiteral("Recycled/Заказ 5.zfo"))));
    EXPECT_TRUE(fileExists(folder(QStringLiteral("Recycled/Заказ 5~1.zfo"))));
    EXPECT_FALSE(fileExists(first));
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("Заказ не был помещен в мусорку,\r\nт.к. не найден соответствующий "
                                                       "ему файл:\r\n%1.")
                                            .arg(QDir::toNativeSeparators(third))});

    // With false the row goes but its file stays where it was.
    EXPECT_EQ(registry().DeleteRows({QStringLiteral("5k")}, false), 1);
    EXPECT_TRUE(fileExists(kept));
}

TEST_P(RegistryTest, ArchivingMovesTheFileWhateverTheSettingAndClearingKeepsFiles)
{
    const QString file = writeOrder(QStringLiteral("v1.2 final.zfo370"), QStringLiteral("A1"));
    const QString other = writeOrder(QStringLiteral("x.zfo370"), QStringLiteral("A2"));
    ASSERT_EQ(registry().RegisterFiles({file, other}), 2);
    EXPECT_EQ(registry().ArchiveRows({QStringLiteral("A1")}), 1);
    // The dot in "v1.2" becomes an underscore in the archived name, so only the final ".zfo"
    // remains as an extension.
    EXPECT_TRUE(fileExists(folder(QStringLiteral("Archive/v1_2 final.zfo"))));
    EXPECT_TRUE(registry().Clear());
    EXPECT_EQ(registry().RowCount(), 0);
    EXPECT_TRUE(fileExists(other));
}

// Rows of a shared registry are outside input: a row naming a file outside the orders folder,
// or a file that is no order, never moves that file.
TEST_P(RegistryTest, DeleteAndArchiveMoveOnlyOrderFilesInsideTheOrdersFolder)
{
    const QString inside = writeOrder(QStringLiteral("in.zfo370"), QStringLiteral("IN"));
    ASSERT_EQ(registry().RegisterFiles({inside}), 1);
    const QString outside = folder(QStringLiteral("outside.zfo370"));
    ASSERT_TRUE(QFile::rename(writeOrder(QStringLiteral("out.zfo370"), QStringLiteral("OUT")), outside));
    const QString notAnOrder = folder(QStringLiteral("Orders/notes.zfo370"));
    QFile notes(notAnOrder);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not an order");
    notes.close();

    // The same three foreign rows are run first through deletion and then through archiving; each
    // pass removes them, so they are inserted again.
    for (const bool archive : {false, true}) {
        // A relative name that climbs out of the orders folder with "..", an absolute path outside
        // it, and a file inside that is not an order.
        insertRow(QStringLiteral("ESC"), QStringLiteral("%..\\outside.zfo370"));
        insertRow(QStringLiteral("ABS"), outside);
        insertRow(QStringLiteral("TXT"), QStringLiteral("%notes.zfo370"));
        const QStringList rows{QStringLiteral("ESC"), QStringLiteral("ABS"), QStringLiteral("TXT")};
        sink.clear();
        // All three rows count as removed even though none of their files moves.
        EXPECT_EQ(archive ? registry().ArchiveRows(rows) : registry().DeleteRows(rows, true), 3);
        EXPECT_TRUE(fileExists(outside));
        EXPECT_TRUE(fileExists(notAnOrder));
        const QStringList texts = sink.texts();
        ASSERT_EQ(texts.size(), 3) << texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("Файл заказа \"%..\\outside.zfo370\" находится вне папки заказов")));
        EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("Файл заказа \"%1\" находится вне папки заказов").arg(outside)));
        EXPECT_EQ(texts.at(2), QStringLiteral("Файл %1 не является файлом заказа и не был перенесен!").arg(notAnOrder));
    }
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("IN")});

    insertRow(QStringLiteral("ESC"), QStringLiteral("%..\\outside.zfo370"));
    sink.clear();
    // Refreshing the escaping row fails with a single message instead of reading the outside file.
    EXPECT_FALSE(registry().RefreshRow(QStringLiteral("ESC")));
    EXPECT_EQ(sink.texts().size(), 1);

    // A file outside the orders folder is not registered either: its row could not be used.
    sink.clear();
    EXPECT_EQ(registry().RegisterFiles({outside}), 0);
    ASSERT_EQ(sink.texts().size(), 1);
    EXPECT_TRUE(sink.texts().at(0).startsWith(QStringLiteral("Ошибка добавления заказа в реестр!\r\n(Файл заказа")));
}

// Cut to its column, a number would become another order's and a file name another file's.
TEST_P(RegistryTest, NumbersAndFileNamesLongerThanTheirColumnsAreRefused)
{
    // Thirty characters fit the number column; the next file's 31 do not.
    const QString number(30, QLatin1Char('N'));
    const QString fits = writeOrder(QStringLiteral("a.zfo370"), number);
    const QString longNumber = writeOrder(QStringLiteral("b.zfo370"), number + QLatin1Char('1'));
    // 100 + 1 + 100 + 1 + 60 + 7 = 269 characters, 270 with the "%" prefix, over the 255 the
    // message names.
    const QString deepName = QString(100, QLatin1Char('d')) + QLatin1Char('/') + QString(100, QLatin1Char('e'))
                             + QLatin1Char('/') + QString(60, QLatin1Char('f')) + QStringLiteral(".zfo370");
    const QString longName = writeOrder(deepName, QStringLiteral("F"));

    EXPECT_EQ(registry().RegisterFiles({fits, longNumber, longName}), 1);
    const QStringList texts = sink.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts.at(0).contains(QStringLiteral("Номер заказа %1 длиннее 30 символов").arg(number + QLatin1Char('1'))))
        << texts.at(0).toStdString();
    EXPECT_TRUE(texts.at(1).contains(QStringLiteral("Имя файла заказа %") + deepName + QStringLiteral(" длиннее 255 символов")))
        << texts.at(1).toStdString();
    EXPECT_EQ(numbers(), QStringList{number});

    TzxfOrder order;
    FixedVersionPolicy policy(true);
    ASSERT_TRUE(order.ReadFile(longNumber, policy).ok());
    sink.clear();
    // Renumbering the fitting row to the 31-character number is refused, and the row keeps its old
    // number.
    EXPECT_FALSE(registry().RegisterOrder(order, longNumber, number, true)); // renumbered from the one that fits
    EXPECT_EQ(sink.texts().size(), 1);
    EXPECT_EQ(numbers(), QStringList{number});
}

TEST_P(RegistryTest, SortOrdersAndFind)
{
    struct Row
    {
        const char *no, *customer;
        double date;
    };
    QStringList files;
    for (const Row &r : {Row{"10", "борисов", 3}, Row{"2", "Алексеев", 1}, Row{"1", "Ёлкин", 2}}) {
        const QString file = writeOrder(QStringLiteral("%1.zfo370").arg(QString::fromLatin1(r.no)),
                                        QString::fromLatin1(r.no), QString::fromUtf8(r.customer));
        TzxfOrder order;
        FixedVersionPolicy policy(true);
        ASSERT_TRUE(order.ReadFile(file, policy).ok());
        // The dates are rewritten into each file so that date order (2, 1, 10) differs from number
        // and customer order.
        order.RegDate = DateTime(r.date);
        order.WriteFile(file);
        files << file;
    }
    ASSERT_EQ(registry().RegisterFiles(files), 3);
    using S = OrderRegistry::SortOrder;
    // Numbers sort as text, so "10" comes before "2".
    EXPECT_EQ(numbers(S::ByNumber), (QStringList{"1", "10", "2"}));
    EXPECT_EQ(numbers(S::ByDate), (QStringList{"2", "1", "10"}));
    EXPECT_EQ(numbers(S::ByCustomer), (QStringList{"1", "2", "10"})); // Ё (0xA8) sorts first
    // Find returns the index in the given sort order: борисов is order 10, second in number order,
    // found by "БОР" whatever the case.
    EXPECT_EQ(registry().Find(OrderRegistry::Column::Customer, QStringLiteral("БОР"), S::ByNumber), 1);
    EXPECT_EQ(registry().Find(OrderRegistry::Column::No, QStringLiteral("2"), S::ByNumber), 2);
    EXPECT_EQ(registry().Find(OrderRegistry::Column::Object, QStringLiteral("нет"), S::ByNumber), -1);
}

// Two programs registering at once: every order lands exactly once, whichever comes first.
TEST_P(RegistryTest, TwoWritersInParallelLoseNothingAndDuplicateNothing)
{
    // Each writer gets 80 files: 40 with numbers of its own and 40 whose numbers equal the other
    // writer's but for letter case, so 120 of the 160 can land.
    constexpr int PerWriter = 40;
    QStringList filesA;
    QStringList filesB;
    for (int i = 0; i < PerWriter; ++i) {
        filesA << writeOrder(QStringLiteral("a%1.zfo370").arg(i), QStringLiteral("A-%1").arg(i));
        filesB << writeOrder(QStringLiteral("b%1.zfo370").arg(i), QStringLiteral("B-%1").arg(i));
        // the same numbers in both, differing in letter case: only one of each may land
        filesA << writeOrder(QStringLiteral("s%1.zfo370").arg(i), QStringLiteral("s-%1").arg(i));
        filesB << writeOrder(QStringLiteral("S%1-upper.zfo370").arg(i), QStringLiteral("S-%1").arg(i));
    }
    std::atomic<int> registered{0};
    // A connection may only be used in the thread that made it, so each writer opens its own under
    // its own name.
    const auto writer = [&](const QStringList &files, const QString &connection) {
        {
            QSqlDatabase db = RegistryDatabase::Open(location, connection);
            // Only the orders folder matters for registering; the recycled and archive folders
            // stay empty.
            OrderRegistry own(db, OrderRegistry::Folders{folder(QStringLiteral("Orders")), {}, {}});
            registered += own.RegisterFiles(files);
        }
        // The registry and the handle leave the inner block first, so the connection is closed
        // with nothing still using it.
        RegistryDatabase::Close(connection);
    };
    std::thread a(writer, filesA, QStringLiteral("writer-a"));
    std::thread b(writer, filesB, QStringLiteral("writer-b"));
    a.join();
    b.join();

    const QStringList rows = numbers();
    // 40 + 40 numbers of their own plus one of each of the 40 colliding pairs.
    EXPECT_EQ(registered.load(), 3 * PerWriter);
    EXPECT_EQ(rows.size(), 3 * PerWriter);
    QStringList upper;
    for (const QString &no : rows)
        upper << no.toUpper();
    // Folding case and dropping repeats leaves the list as long as before only if no two rows
    // differ just in letter case.
    upper.removeDuplicates();
    EXPECT_EQ(upper.size(), rows.size());
    for (const QString &text : sink.texts())
        EXPECT_TRUE(text.contains(QStringLiteral("уже существует"))) << text.toStdString();
    // Exactly one refusal per colliding pair, whichever writer reached it first.
    EXPECT_EQ(sink.texts().size(), PerWriter);
}

} // namespace zxf::test
