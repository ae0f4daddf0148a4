/*
 * Tests CatalogSnapshot, the in-memory copy of the catalog that SnapshotFixture loads as catalog
 * from its database db. Per-key accessors such as elementsOfSet, articlesOfElement and
 * propertiesOfKey return spans of typed rows whose order the tests pin. Single-row lookups return
 * a pointer, or nullptr when nothing matches. load records a message in openErrors for each broken
 * table and still reads the others. The static setCurrent, current and reload manage one shared
 * current snapshot, while holders of an older snapshot keep seeing it unchanged; the tests here
 * that set a current snapshot reset it to nullptr before they end.
 */
#include "SnapshotFixture.h"

#include "catalog/CatalogSchema.h"
#include "core/Error.h"

#include <QSqlQuery>
#include <functional>

using namespace zxf;

namespace {

// Builds a QString from a UTF-8 literal, used for the Cyrillic texts in expected values.
QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// Maps each row of a span through the callable into a QStringList, so every case below reduces to
// one list of texts.
template <class Row, class Text>
QStringList texts(std::span<const Row> rows, Text text)
{
    QStringList result;
    for (const Row &row : rows)
        result << text(row);
    return result;
}

using CatalogSnapshotTest = SnapshotFixture;

// Each group the engine walks, in the order it must walk it.
TEST_F(CatalogSnapshotTest, GroupsComeInRecordOrderWithCodePage1251Keys)
{
    const CatalogSnapshot &c = *catalog;
    // Each case pairs a description with a deferred call, so every case reads the same snapshot
    // and a failure reports which rule broke.
    struct Case
    {
        const char *what;
        std::function<QStringList()> actual;
        QStringList expected;
    };
    // The expected lists show the ordering rules. Strikers and composite parts keep file order
    // (S-2 before S-1, P2 before P1). The values of property key 5 are gathered from rows spread
    // over the file. A complect without sides and a lower-case element key both give empty lists.
    const Case cases[] = {
        {"set elements by Item (code page 1251 bytes), then Key",
         [&] {
             // Item sorts by its code page 1251 bytes: Latin ABC first, then Ё (0xA8), ё (0xB8), №
             // (0xB9) and Я (0xDF). The two ABC rows then fall back to Key, giving 4 before 7.
             return texts(c.elementsOfSet("K1"),
                          [](const SetElementRow &r) { return r.Item + QLatin1Char('/') + QString::number(r.Key); });
         },
         {"ABC/4", "ABC/7", u("Ёж/6"), u("ёлка/5"), u("№5/2"), u("ЯКОРЬ/1")}},
        {"elements of another set stay apart",
         [&] { return texts(c.elementsOfSet("K2"), [](const SetElementRow &r) { return r.Item; }); },
         {"ABC"}},
        {"element variants by CatalogID, then Key",
         [&] {
             // Variants sort by CatalogID first, so both A1 rows, ordered by Key, come before A2.
             return texts(c.articlesOfElement("ABC"), [](const ElementArticleRow &r) {
                 return r.CatalogID + QLatin1Char('/') + QString::number(r.Key);
             });
         },
         {"A1/1", "A1/2", "A2/1"}},
        {"strikers of an article keep their file order",
         [&] { return texts(c.strikersOfArticle("A1"), [](const StrikerRow &r) { return r.Item; }); },
         {"S-2", "S-1"}},
        {"covers of an article",
         [&] { return texts(c.coversOfArticle("A1"), [](const CoverRow &r) { return r.Color + QLatin1Char(':') + r.AccessoryID; }); },
         {"WH:A2", ":A5"}},
        {"accessories of an article",
         [&] { return texts(c.accessoriesOfArticle("A1"), [](const AccessoryRow &r) { return r.AccessoryID; }); },
         {"V1"}},
        {"property values of a key, spread over the file",
         [&] { return texts(c.propertiesOfKey(5), [](const PropertyRow &r) { return QString::number(r.ID); }); },
         {"11", "12", "15"}},
        {"composite parts keep their file order",
         [&] { return texts(c.partsOfElement("COMP"), [](const CompositePartRow &r) { return r.Item; }); },
         {"P2", "P1"}},
        {"sides of a complect by Side",
         [&] { return texts(c.sidesOfComplect("K1"), [](const ComplectSideRow &r) { return QString::number(r.Side); }); },
         {"1", "2"}},
        {"a complect without sides", [&] { return texts(c.sidesOfComplect("K2"), [](const ComplectSideRow &r) { return r.ID; }); }, {}},
        {"colours of a system",
         [&] { return texts(c.colorsOfSystem("100"), [](const SystemColorRow &r) { return r.ID; }); },
         {"BR", "WH"}},
        {"keys are case-sensitive",
         [&] { return texts(c.articlesOfElement("abc"), [](const ElementArticleRow &r) { return r.ID; }); },
         {}},
    };
    // Comparing std::string rather than QStringList lets a failure print both orders as readable
    // text.
    for (const Case &tc : cases)
        EXPECT_EQ(tc.actual().join(QLatin1Char('|')).toStdString(), tc.expected.join(QLatin1Char('|')).toStdString())
            << tc.what;
}

TEST_F(CatalogSnapshotTest, TablesWithoutKeyKeepTheFileOrder)
{
    QList<int> currencies;
    for (const CurrencyRow &row : catalog->currencies())
        currencies << row.ID;
    // Currency has no key to sort by, so IDs come back in the order the fixture wrote them.
    EXPECT_EQ(currencies, QList<int>({2, 1, 3, 4}));
    ASSERT_EQ(catalog->materials().size(), 2u); // the hidden row ID 0 is still in the catalog
    // The hidden row is the first row in the file and stays first.
    EXPECT_EQ(catalog->materials().front().ID, 0);
}

TEST_F(CatalogSnapshotTest, RowsKeepTheirTypedValues)
{
    const ArticleRow *a1 = catalog->article("A1");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->Name, u("Петля"));
    // Price is a Money compared through its raw integer, so the check is exact rather than a
    // floating-point comparison.
    EXPECT_EQ(a1->Price, Money::fromRaw(1000000));
    // IDs that differ only in case are separate rows: A1 and a1 give two distinct records.
    EXPECT_NE(catalog->article("a1"), a1);
    EXPECT_EQ(catalog->article("a1")->Name, u("Строчная"));

    // Index 1 is the A1 variant with Key 2, in the articlesOfElement order checked above.
    const ElementArticleRow &variant = catalog->articlesOfElement("ABC")[1];
    EXPECT_DOUBLE_EQ(variant.DornMassMin, 7.5);
    EXPECT_DOUBLE_EQ(variant.DornMassMax, 15.5);
    EXPECT_DOUBLE_EQ(catalog->priceGroup(2)->Reduce[9], 1.25);
    EXPECT_DOUBLE_EQ(catalog->currency(2)->Value, 90.5);
    EXPECT_EQ(catalog->element("COMP")->Virtual, 1);
    EXPECT_EQ(catalog->complectSide("K1", 1)->HandleDirect, 1);
    // A side number the complect lacks gives nullptr, not a default row.
    EXPECT_EQ(catalog->complectSide("K1", 3), nullptr);
}

TEST_F(CatalogSnapshotTest, PropertyGateHelpers)
{
    // hasPropertyKey asks whether a key has any value, hasProperty asks for one exact ID, and
    // hasPropertyInRange asks for any ID between two bounds. Key 5 holds IDs 11, 12 and 15, so the
    // range 10 to 20 matches and 20 to 30 does not.
    EXPECT_TRUE(catalog->hasPropertyKey(5));
    EXPECT_FALSE(catalog->hasPropertyKey(7));
    EXPECT_TRUE(catalog->hasProperty(5, 15));
    EXPECT_FALSE(catalog->hasProperty(5, 21));
    EXPECT_TRUE(catalog->hasPropertyInRange(5, 10, 20));
    EXPECT_FALSE(catalog->hasPropertyInRange(5, 20, 30));
}

TEST_F(CatalogSnapshotTest, BrokenTablesAreReportedAndTheOthersStillRead)
{
    QSqlQuery q(db);
    // FrnArt is dropped, and FrnSchl is rebuilt with only two columns: one missing table and one
    // wrong structure.
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE FrnArt")));
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE FrnSchl")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE FrnSchl (CatalogID VARCHAR(30), Item VARCHAR(30))")));

    // load reads the altered database afresh; catalog was loaded before the damage.
    const auto broken = load();
    ASSERT_EQ(broken->openErrors().size(), 2);
    EXPECT_TRUE(broken->openErrors()[0].startsWith(u("Ошибка открытия файла [FrnArt.DB]\r\n(")));
    EXPECT_TRUE(broken->openErrors()[1].startsWith(u("Ошибка открытия файла [FrnSchl.DB]\r\n(")));
    // The broken tables read as empty, while set elements and accessories keep their rows.
    EXPECT_TRUE(broken->elementArticles().empty());
    EXPECT_TRUE(broken->strikers().empty());
    EXPECT_EQ(broken->elementsOfSet("K1").size(), 6u);
    EXPECT_EQ(broken->accessoriesOfArticle("A1").size(), 1u);
    EXPECT_TRUE(catalog->openErrors().isEmpty());
}

TEST_F(CatalogSnapshotTest, ReloadSwapsTheWholeCatalogAndKeepsTheOldOneAlive)
{
    CatalogSnapshot::setCurrent(catalog);
    const auto before = CatalogSnapshot::current();
    // The new article is written to the database after before was taken.
    insert("Catalog", {{"ID", "NEW"}, {"Name", u("Новый")}});

    // reload builds a new snapshot from db and makes it the current one.
    const auto after = CatalogSnapshot::reload(db);
    EXPECT_EQ(CatalogSnapshot::current(), after);
    EXPECT_NE(after->article("NEW"), nullptr);
    EXPECT_EQ(before->article("NEW"), nullptr); // a computation on the old snapshot sees no change
    EXPECT_NE(before->article("A1"), nullptr);
    // With no snapshot set, current() still returns an object, an empty catalog, so callers need
    // no null check.
    CatalogSnapshot::setCurrent(nullptr);
    EXPECT_TRUE(CatalogSnapshot::current()->articles().empty());
}

TEST_F(CatalogSnapshotTest, ReloadFromAClosedDatabaseKeepsTheCurrentCatalog)
{
    CatalogSnapshot::setCurrent(catalog);
    // The connection is registered but never opened, so reload must throw.
    QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("never-opened"));
    EXPECT_THROW(CatalogSnapshot::reload(closed), Error);
    // A failed reload leaves the previous current snapshot in place.
    EXPECT_EQ(CatalogSnapshot::current(), catalog);
    // The handle is cleared before removeDatabase, because Qt warns when a connection is removed
    // while a QSqlDatabase still refers to it.
    closed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("never-opened"));
    CatalogSnapshot::setCurrent(nullptr);
}

// A catalog that is not a SQLite file (here one in memory) is read through Qt's SQL layer,
// and must give the same catalog as the direct read of the file.
TEST_F(CatalogSnapshotTest, ReadingThroughQtSqlGivesTheSameCatalog)
{
    const QString connection = QStringLiteral("snapshot-memory");
    {
        QSqlDatabase memory = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        memory.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(memory.open());
        // The in-memory database gets the full schema first; ATTACH then makes the fixture's file
        // readable under the name source.
        CreateSchema(memory, CatalogTables());
        QSqlQuery q(memory);
        ASSERT_TRUE(q.exec(QStringLiteral("ATTACH DATABASE '%1' AS source").arg(db.databaseName())));
        for (const TableDef &table : CatalogTables())
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM source.%1 ORDER BY rowid")
                                   .arg(QuoteName(table.name))));

        const auto viaQt = CatalogSnapshot::load(memory);
        EXPECT_TRUE(viaQt->openErrors().isEmpty());
        const auto items = [](const CatalogSnapshot &c) {
            return texts(c.elementsOfSet("K1"), [](const SetElementRow &r) { return r.Item; }).join(QLatin1Char('|'));
        };
        // Equal K1 item orders show that the Qt path uses the same code page 1251 sort as the
        // direct read.
        EXPECT_EQ(items(*viaQt).toStdString(), items(*catalog).toStdString());
        EXPECT_EQ(viaQt->articles().size(), catalog->articles().size());
        EXPECT_EQ(viaQt->article("A1")->Price, catalog->article("A1")->Price);
        EXPECT_DOUBLE_EQ(viaQt->articlesOfElement("ABC")[1].DornMassMax, 15.5);
        EXPECT_EQ(viaQt->currency(1)->DecGenitivePlural, u("копеек"));
        EXPECT_EQ(viaQt->propertiesOfKey(5).size(), 3u);
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace
