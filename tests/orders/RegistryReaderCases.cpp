// What the registry window reads, run on every kind of registry database: pages of every sort
// order, a row's place, the lookups and searches that ignore letter case, and that each of them
// goes through an index.

#include "RegistryCases.h"

#include "catalog/CatalogSchema.h"
#include "orders/RegistryKey.h"
#include "orders/RegistryStatement.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace zxf::test {

namespace {

using S = OrderRegistry::SortOrder;
using C = OrderRegistry::Column;
using Side = RegistryReader::Side;

const S AllOrders[] = {S::ByNumber, S::ByDate, S::ByCustomer, S::ByObject};

struct Sample
{
    const char *no, *customer, *object;
    double date;
};

// Five orders whose sort orders differ; letter case and Ё make the difference.
const Sample Samples[] = {
    {"7", "петров", "Дом", 3},      {"10", "Алексеев", "дача", 1}, {"2", "ПЕТРОВ", "Офис", 1},
    {"к-1", "Ёлкин", "дом", 2},     {"К-2", "алексеев", "Склад", 3},
};

QStringList numbersOf(const QList<OrderRegistryRow> &rows)
{
    QStringList numbers;
    for (const OrderRegistryRow &row : rows)
        numbers << row.No;
    return numbers;
}

} // namespace

void RegistryReaderTest::SetUp()
{
    RegistryTest::SetUp();
    if (IsSkipped())
        return;
    for (const Sample &s : Samples)
        addOrder(QString::fromUtf8(s.no), QString::fromUtf8(s.customer), QString::fromUtf8(s.object), s.date);
}

void RegistryReaderTest::addMany()
{
    const QStringList customers{QStringLiteral("Сидоров"), QStringLiteral("сидоров"), QStringLiteral("Abc")};
    for (int i = 0; i < 40; ++i)
        addOrder(QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')), customers.at(i % 3),
                 QStringLiteral("Объект %1").arg(i % 4), 10 + i % 5);
}

TEST_P(RegistryReaderTest, EverySortOrderIgnoresLetterCaseAndFollowsTheNumberOnEqualValues)
{
    EXPECT_EQ(numbers(S::ByNumber), (QStringList{"10", "2", "7", "К-2", "к-1"}));
    EXPECT_EQ(numbers(S::ByDate), (QStringList{"10", "2", "к-1", "7", "К-2"}));
    EXPECT_EQ(numbers(S::ByCustomer), (QStringList{"к-1", "10", "К-2", "2", "7"})); // Ё before А, as code points go
    EXPECT_EQ(numbers(S::ByObject), (QStringList{"10", "7", "к-1", "2", "К-2"}));
    EXPECT_EQ(reader().Count(), 5);
}

// The window reads a page by its offset (from either end) or next to a row it holds: in every
// sort order these must give the rows of the full listing, none twice and none left out, and
// every row's place must be its index there.
TEST_P(RegistryReaderTest, PagesAndPlacesAgreeWithTheFullListingInEverySortOrder)
{
    addMany();
    constexpr int Limit = 7;
    for (const S order : AllOrders) {
        const QList<OrderRegistryRow> all = registry().Rows(order);
        const int n = int(all.size());
        ASSERT_EQ(n, 45);
        SCOPED_TRACE(int(order));
        for (const int offset : {0, 7, 40, 44}) {
            EXPECT_EQ(numbersOf(reader().Page(order, offset, Limit)), numbersOf(all.mid(offset, Limit))) << offset;
            EXPECT_EQ(numbersOf(reader().Page(order, offset, Limit, true)),
                      numbersOf(all.mid(std::max(0, n - offset - Limit), std::min(Limit, n - offset))))
                << offset;
        }
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(reader().Position(order, all.at(i)), i);
            EXPECT_EQ(numbersOf(reader().PageNextTo(order, all.at(i), Side::After, Limit)),
                      numbersOf(all.mid(i + 1, Limit)));
            EXPECT_EQ(numbersOf(reader().PageNextTo(order, all.at(i), Side::Before, Limit)),
                      numbersOf(all.mid(std::max(0, i - Limit), std::min(Limit, i))));
        }
    }
}

TEST_P(RegistryReaderTest, LookupsAndSearchesIgnoreLetterCaseCyrillicIncluded)
{
    struct Search
    {
        C column;
        const char *text;
        S order;
        const char *found; // nullptr: none
    };
    const Search searches[] = {
        {C::Customer, "пЕт", S::ByNumber, "2"},  {C::Customer, "петров", S::ByDate, "2"},
        {C::Customer, "ё", S::ByCustomer, "к-1"}, {C::Object, "до", S::ByObject, "7"},
        {C::Object, "Д", S::ByNumber, "10"},      {C::No, "К-", S::ByNumber, "К-2"},
        {C::No, "к-1", S::ByDate, "к-1"},         {C::Customer, "Петрова", S::ByNumber, nullptr},
        {C::Customer, "", S::ByDate, "10"},
    };
    for (const Search &s : searches) {
        const auto row = reader().FindFirst(s.column, QString::fromUtf8(s.text), s.order);
        EXPECT_EQ(row ? row->No : QString(), QString::fromUtf8(s.found)) << s.text;
    }
    EXPECT_EQ(registry().Find(C::Customer, QStringLiteral("пет"), S::ByCustomer), 3);
    EXPECT_EQ(registry().Find(C::Object, QStringLiteral("ск"), S::ByDate), 4);
    EXPECT_EQ(registry().Find(C::No, QStringLiteral("x"), S::ByDate), -1);

    EXPECT_EQ(reader().Row(QStringLiteral("К-1"))->No, QStringLiteral("к-1"));
    EXPECT_FALSE(reader().Row(QStringLiteral("К-3")));
    // A row another tool wrote in another letter case: the exact number finds that row.
    insertRow(QStringLiteral("k-2"), QStringLiteral("%k.zfo370"));
    insertRow(QStringLiteral("K-2"), QStringLiteral("%K.zfo370"));
    EXPECT_EQ(reader().Row(QStringLiteral("k-2"))->OrderFile, QStringLiteral("%k.zfo370"));
    EXPECT_EQ(reader().Row(QStringLiteral("K-2"))->OrderFile, QStringLiteral("%K.zfo370"));
}

// Each statement the reader runs is handed to the database's planner: none may read the whole
// table or sort more than the rows a condition on an index picked out.
TEST_P(RegistryReaderTest, EveryReadGoesThroughAnIndex)
{
    addMany();
    QSqlDatabase db = database();
    const bool postgres = RegistryDatabase::IsPostgres(db);
    QSqlQuery setup(db);
    // A table this small would be read whole by a server that may choose; the question is
    // whether the indexes allow otherwise.
    if (postgres) {
        ASSERT_TRUE(setup.exec(QStringLiteral("SET enable_seqscan = off")));
    }

    struct Statement
    {
        QString sql;
        QVariantMap values;
    };
    QList<Statement> statements;
    RegistryStatement::SetObserver(
        [&statements](const QString &sql, const QVariantMap &values) { statements.append({sql, values}); });
    const OrderRegistryRow middle = reader().Page(S::ByNumber, 20, 1).value(0);
    for (const S order : AllOrders) {
        reader().Page(order, 5, 10);
        reader().Page(order, 5, 10, true);
        const OrderRegistryRow anchor = reader().Page(order, 20, 1).value(0);
        reader().PageNextTo(order, anchor, Side::After, 10);
        reader().PageNextTo(order, anchor, Side::Before, 10);
        reader().Position(order, anchor);
        for (const C column : {C::No, C::Customer, C::Object})
            reader().FindFirst(column, QStringLiteral("сид"), order);
    }
    reader().Row(middle.No);
    reader().Count();
    RegistryStatement::SetObserver({});

    for (const Statement &statement : std::as_const(statements)) {
        QStringList plan;
        if (postgres) {
            // EXPLAIN takes no parameters: the values go in as the driver writes them.
            QString sql;
            qsizetype from = 0;
            for (const QRegularExpressionMatch &m :
                 QRegularExpression(QStringLiteral(":([a-z]+)")).globalMatch(statement.sql)) {
                const QVariant value = statement.values.value(m.captured(1));
                QSqlField field(m.captured(1), value.metaType());
                field.setValue(value);
                sql += statement.sql.mid(from, m.capturedStart() - from) + db.driver()->formatValue(field);
                from = m.capturedEnd();
            }
            sql += statement.sql.mid(from);
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN ") + sql)) << q.lastError().text().toStdString() << sql.toStdString();
            while (q.next())
                plan << q.value(0).toString();
        } else {
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql));
            for (auto it = statement.values.cbegin(); it != statement.values.cend(); ++it)
                q.bindValue(QLatin1Char(':') + it.key(), it.value());
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            while (q.next())
                plan << q.value(3).toString();
        }
        // A statement with a condition must find its rows through an index; one without (a page by
        // offset, the count) may walk an index in its order, but never read or sort the table.
        const QString text = plan.join(QLatin1Char('\n'));
        const bool narrowed = text.contains(QStringLiteral("Index Cond")) || text.contains(QStringLiteral("SEARCH"));
        const bool wholeTable = text.contains(QStringLiteral("Seq Scan"))
            || text.contains(QRegularExpression(QStringLiteral("SCAN OrderLst(?! USING)")));
        const bool sorted = text.contains(QStringLiteral("Sort")) || text.contains(QStringLiteral("TEMP B-TREE"));
        const bool conditional = statement.sql.contains(QStringLiteral(" WHERE "));
        const std::string what = statement.sql.toStdString() + "\n" + text.toStdString();
        EXPECT_FALSE(wholeTable) << what;
        EXPECT_TRUE(conditional ? narrowed : !sorted) << what;
    }
}

// Rows written by another tool, and a registry from before the program kept its keys, are
// given the keys when the registry opens, so that the sort orders and searches see them.
TEST_P(RegistryReaderTest, KeysAreMadeForOldTablesAndForeignRowsWhenTheRegistryOpens)
{
    QSqlDatabase db = database();
    const bool postgres = RegistryDatabase::IsPostgres(db);
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE \"OrderLst\"")));
    QStringList columns;
    for (const FieldDef &field : OrderListTable().fields) {
        if (field.name.endsWith(QStringLiteral("Key")))
            continue;
        const QString type = !postgres || field.isText() || field.type == FieldType::Short ? field.sqlType()
                                                                                            : QStringLiteral("DOUBLE PRECISION");
        columns << QStringLiteral("\"%1\" %2 NOT NULL DEFAULT %3")
                       .arg(field.name, type, field.isText() ? QStringLiteral("''") : QStringLiteral("0"));
    }
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE \"OrderLst\" (%1, PRIMARY KEY (\"No\"))").arg(columns.join(QStringLiteral(", ")))))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE INDEX \"OrderLst_CustName\" ON \"OrderLst\" (\"Customer\")")));
    for (const Sample &s : Samples) {
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO \"OrderLst\" (\"No\", \"Customer\", \"Object\", \"RegDate\") "
                                             "VALUES (:no, :customer, :object, :date)")));
        q.bindValue(QStringLiteral(":no"), QString::fromUtf8(s.no));
        q.bindValue(QStringLiteral(":customer"), QString::fromUtf8(s.customer));
        q.bindValue(QStringLiteral(":object"), QString::fromUtf8(s.object));
        q.bindValue(QStringLiteral(":date"), s.date);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    const QString reopened = QStringLiteral("orders-registry-reopened");
    {
        OrderRegistry again(RegistryDatabase::Open(location, reopened), {});
        EXPECT_EQ(numbersOf(again.Rows(S::ByCustomer)), (QStringList{"к-1", "10", "К-2", "2", "7"}));
        EXPECT_TRUE(again.FindRegistered(QStringLiteral("К-1")));
        EXPECT_EQ(again.Find(C::Object, QStringLiteral("СКЛ"), S::ByNumber), 3);
    }
    RegistryDatabase::Close(reopened);

    insertRow(QStringLiteral("ж-9"), QStringLiteral("%ж.zfo370"));
    EXPECT_FALSE(registry().FindRegistered(QStringLiteral("Ж-9"))); // until the registry is opened again
    {
        OrderRegistry again(RegistryDatabase::Open(location, reopened), {});
        EXPECT_TRUE(again.FindRegistered(QStringLiteral("Ж-9")));
        EXPECT_EQ(again.reader().Row(QStringLiteral("ж-9"))->NoKey, QStringLiteral("Ж-9"));
    }
    RegistryDatabase::Close(reopened);
}

} // namespace zxf::test
