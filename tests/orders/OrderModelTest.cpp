// The order and selection model: totals and their rounding, the checked walk, the sorts,
// searches, merged and priced material lists, and the selection operations that read the
// order files.

#include "OrderSamples.h"

#include "catalog/CatalogSnapshot.h"
#include "catalog/NamedDatabase.h"
#include "catalog/PriceContext.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "engine/Construction.h"
#include "orders/MaterialList.h"
#include "orders/Order.h"
#include "orders/OrderFilePath.h"
#include "orders/OrderSelection.h"
#include "orders/VersionPolicy.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;
using namespace zxf::test;

namespace {

// Stands in for the user interface during the tests: every text that would be shown or asked is
// kept in texts, and no call waits for an answer.
class SilentSink final : public MessageSink
{
public:
    // Every message text in the order it arrived; tests check how many came and what they begin
    // with, so a message the code should not raise shows up as an extra entry.
    QStringList texts;
    void show(Kind, const QString &text) override { texts << text; }
    // Always agrees, so code under test that asks before going on carries on as if the user said
    // yes.
    bool confirm(const QString &text, bool) override { texts << text; return true; }
    int askTwoButtons(const QString &text, const QString &, const QString &, const QString &) override
    {
        // Returns 1 for every two-button question, whatever the text.
        texts << text;
        return 1;
    }
};

// A position priced at cost per unit, count units, with material lines (code, quantity) on
// its two sashes.
TzxfConstruction *addPosition(TzxfOrder &order, const QString &posNo, std::int64_t costRaw, int count,
                              std::initializer_list<std::pair<const char *, float>> sash1 = {},
                              std::initializer_list<std::pair<const char *, float>> sash2 = {})
{
    TzxfConstruction *p = order.AddPosition();
    p->PosNo = posNo;
    p->Name = QStringLiteral("Изделие ") + posNo;
    p->Cost = Money::fromRaw(costRaw);
    p->Count = count;
    // Lines on sash 1 carry 0.25 and raw 7 in their extra fields, while those on sash 2 carry 0
    // and an empty Money, so a merge test can tell which line's fields survived.
    for (const auto &[code, quantity] : sash1)
        p->Sash1->Materials.push_back({QString::fromLatin1(code), quantity, Money::fromRaw(10000), 0.25f,
                                       Money::fromRaw(7), Money::fromRaw(10000), Money::fromRaw(10000)});
    for (const auto &[code, quantity] : sash2)
        p->Sash2->Materials.push_back({QString::fromLatin1(code), quantity, Money::fromRaw(20000), 0, Money(),
                                       Money::fromRaw(20000), Money::fromRaw(20000)});
    return p;
}

// Lists the position numbers in their current order, the form the sort, insert and permute tests
// compare against.
QStringList posNos(const TzxfOrder &order)
{
    QStringList result;
    for (int i = 0; i < order.Count(); ++i)
        result << order.Positions(i)->PosNo;
    return result;
}

TEST(OrderTotals, FollowTheCheckedPositionsAndRoundTheVatOnce)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<std::int64_t, int>> positions; // cost raw, count
        std::vector<bool> included;
        bool totalNds;
        float tax;
        std::int64_t positionsSum, ndsSum, totalSum;
    };
    // Worked numbers: 20% of raw 1000001 is 200000.2, kept as 200000 and added once to give
    // 1200001; 10% of raw 125 is 12.5, which goes to the even 12, giving 137; with only the second
    // position checked, 18% of 30000 is 5400.
    const Case cases[] = {
        {"all unchecked", {{10000, 2}, {30000, 1}}, {false, false}, true, 20, 0, 0, 0},
        {"vat not charged", {{10000, 2}, {30000, 1}}, {true, true}, false, 20, 50000, 0, 50000},
        {"vat to four places", {{1000001, 1}}, {true}, true, 20, 1000001, 200000, 1200001},
        {"only checked count", {{10000, 2}, {30000, 1}}, {false, true}, true, 18, 30000, 5400, 35400},
        {"tie to even", {{125, 1}}, {true}, true, 10, 125, 12, 137},
        {"empty order", {}, {}, true, 20, 0, 0, 0},
    };
    for (const Case &c : cases) {
        TzxfOrder order;
        order.GetTotalNDS = c.totalNds;
        order.NDSTax = c.tax;
        for (std::size_t i = 0; i < c.positions.size(); ++i)
            addPosition(order, QString::number(i), c.positions[i].first, c.positions[i].second)->Included = c.included[i];
        EXPECT_EQ(order.PositionsSum().raw(), c.positionsSum) << c.name;
        EXPECT_EQ(order.NDSSum().raw(), c.ndsSum) << c.name;
        EXPECT_EQ(order.TotalSum().raw(), c.totalSum) << c.name;
        // Every checked position here costs more than nothing, so a nonzero positions sum
        // coincides with at least one checked position.
        EXPECT_EQ(order.HasChecked(), c.positionsSum != 0) << c.name;
    }
}

TEST(OrderModel, CheckedWalkVisitsCheckedPositionsInOrderAndParksAtTheEnd)
{
    TzxfOrder order;
    for (const char *no : {"1", "2", "3", "4"})
        addPosition(order, QString::fromLatin1(no), 0, 1);
    // Unchecking the first and third positions leaves 2 and 4 as the only stops of the walk.
    order.Positions(0)->Included = false;
    order.Positions(2)->Included = false;
    QStringList visited;
    for (TzxfConstruction *p = order.FirstChecked(); p; p = order.NextChecked())
        visited << p->PosNo;
    EXPECT_EQ(visited, (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    // Once the walk has run off the end, further NextChecked calls keep giving null rather than
    // starting over.
    EXPECT_EQ(order.NextChecked(), nullptr);
    EXPECT_EQ(order.CheckedCount(), 2);
    // FirstChecked starts the walk afresh from the top.
    EXPECT_EQ(order.FirstChecked()->PosNo, QStringLiteral("2"));
}

TEST(OrderModel, SortsCompareBytesAndFindIgnoresCase)
{
    TzxfOrder order;
    for (const char *no : {"2", "10", "1", "a1"})
        addPosition(order, QString::fromLatin1(no), 0, 1);
    order.SortByPosition();
    // Byte order puts "10" before "2", and the letter in "a1" after every digit.
    EXPECT_EQ(posNos(order), (QStringList{"1", "10", "2", "a1"}));

    order.Positions(0)->Name = QStringLiteral("Ёлка");   // 0xA8 in code page 1251
    order.Positions(1)->Name = QStringLiteral("Яблоко"); // 0xDF
    order.Positions(2)->Name = QStringLiteral("Абажур"); // 0xC0
    order.Positions(3)->Name = QStringLiteral("Z");
    // After the first sort the names sit on positions 1, 10, 2 and a1 in turn; by their
    // single-byte codes Z sorts first, then Ё, А and Я, giving a1, 1, 2, 10.
    order.SortByProduct();
    EXPECT_EQ(posNos(order), (QStringList{"a1", "1", "2", "10"}));

    // "A1" finds "a1", which the product sort moved to index 0.
    EXPECT_EQ(order.FindPosition(QStringLiteral("A1")), order.Positions(0));
    EXPECT_EQ(order.FindPosition(QStringLiteral("99")), nullptr);
    order.DeletePosition(0);
    EXPECT_EQ(order.FindPosition(QStringLiteral("a1")), nullptr);
    // Three positions remain, so index 5 is out of range and raises Error.
    EXPECT_THROW(order.DeletePosition(5), Error);
}

TEST(OrderModel, InsertAndPermuteKeepTheOwnedPositionsAndRefuseBadIndexes)
{
    TzxfOrder order;
    for (const char *no : {"1", "2", "3"})
        addPosition(order, QString::fromLatin1(no), 0, 1);
    // The new position is placed before the one at the given index and points back at its order.
    TzxfConstruction *inserted = order.InsertPosition(1);
    inserted->PosNo = QStringLiteral("new");
    EXPECT_EQ(inserted->Order, &order);
    EXPECT_EQ(posNos(order), (QStringList{"1", "new", "2", "3"}));
    // An index equal to the count appends; one past it or a negative one raises Error.
    order.InsertPosition(4)->PosNo = QStringLiteral("end");
    EXPECT_THROW(order.InsertPosition(6), Error);
    EXPECT_THROW(order.InsertPosition(-1), Error);

    // The i-th new position is the old one at index perm[i]: from 1, new, 2, 3, end, the indexes
    // 4, 0, 3, 1, 2 give end, 1, 3, new, 2.
    order.PermutePositions({4, 0, 3, 1, 2});
    EXPECT_EQ(posNos(order), (QStringList{"end", "1", "3", "new", "2"}));
    // Refused in turn: too few indexes, a repeated index, and an index past the end.
    for (const std::vector<int> &bad : {std::vector<int>{0, 1, 2, 3}, {0, 0, 1, 2, 3}, {0, 1, 2, 3, 5}}) {
        EXPECT_THROW(order.PermutePositions(bad), Error);
        EXPECT_EQ(posNos(order), (QStringList{"end", "1", "3", "new", "2"})) << "a refused order changes nothing";
    }
}

TEST(MaterialLists, MergeBothSashesTimesTheCountInFirstSeenOrder)
{
    TzxfOrder order;
    addPosition(order, QStringLiteral("1"), 0, 3, {{"B", 1.5f}, {"A", 1}}, {{"B", 0.5f}});
    // Position 2 is unchecked, so its C and A must not reach the list.
    addPosition(order, QStringLiteral("2"), 0, 2, {{"C", 1}}, {{"A", 2}})->Included = false;
    addPosition(order, QStringLiteral("3"), 0, 1, {{"a", 1}}, {{"A", 1}});

    TzxfMatList list;
    order.CollectMaterials(&list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Code, QStringLiteral("B"));
    // B and A come from position 1 first, so they lead; the lowercase a first appears on position
    // 3.
    EXPECT_FLOAT_EQ(list[0].Quantity, 6.0f);      // (1.5 + 0.5) x 3
    EXPECT_EQ(list[0].Reserved5, Money::fromRaw(7)); // the first line's fields stay
    EXPECT_EQ(list[1].Code, QStringLiteral("A"));
    EXPECT_FLOAT_EQ(list[1].Quantity, 4.0f);      // 1 x 3 + 1 x 1
    EXPECT_EQ(list[2].Code, QStringLiteral("a")); // codes are compared with their case
    EXPECT_EQ(FindMatItem(list, QStringLiteral("a")), 2);
    EXPECT_EQ(FindMatItem(list, QStringLiteral("b")), -1);

    // A null list is accepted; the test only requires the call to return.
    order.CollectMaterials(nullptr);
    TzxfMatListItem copy;
    EXPECT_TRUE(CopyMatItem(copy, list[0]));
    EXPECT_EQ(copy, list[0]);
}

// A catalog with three articles in two currencies, for the priced lists.
class CatalogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink goes in before anything else, so messages raised while loading the catalog are
        // captured too.
        SetMessageSink(&sink);
        db = NamedDatabase::create(NamedDatabaseId::Catalog, dir.filePath(QStringLiteral("cat.sqlite")),
                                   QStringLiteral("orders-test-catalog"));
        QSqlQuery q(db);
        // Article B is priced in currency 2, which the context converts at 90 per unit of currency
        // 1.
        for (const char *sql : {"INSERT INTO \"Catalog\" (\"ID\", \"Name\", \"Price\", \"Currency\") VALUES "
                                "('A', 'Шпингалет', 10.5, 1), ('B', 'Анкер', 2, 2), ('C', 'Ёрш', 1, 1)",
                                "INSERT INTO \"Currency\" (\"Name\", \"ID\", \"Value\") VALUES "
                                "('RUB', 1, '1.0000'), ('EUR', 2, '90.0000')"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
        catalog = CatalogSnapshot::load(db);
        // Prices are reported in currency 1, with currency 2 worth 90 of it.
        prices = PriceContext(1, CurrencyRates{{1, 1.0}, {2, 90.0}});
    }
    void TearDown() override
    {
        // The snapshot and the local connection handle are let go before the named connection is
        // closed, so no copy of it is still held.
        catalog.reset();
        db = QSqlDatabase();
        NamedDatabase::close(QStringLiteral("orders-test-catalog"));
        // The sink is removed last, so later tests do not write into this fixture after it is
        // gone.
        SetMessageSink(nullptr);
    }

    // Writes an order file below the orders folder and returns its stored name.
    QString writeOrder(const QString &name, const TzxfOrder &order)
    {
        QDir().mkpath(ordersDir());
        const QString file = QDir(ordersDir()).filePath(name);
        const_cast<TzxfOrder &>(order).WriteFile(file);
        // The returned name is the stored form items keep in OrderFile; ResolveItemFile turns it
        // back into a path below the orders folder.
        return EncodeOrderFile(ordersDir(), file);
    }
    QString ordersDir() const { return dir.filePath(QStringLiteral("Orders")); }

    TzxfOrderSelectionItem *addItem(TzxfOrderSelection &selection, const QString &file, const QString &orderNo,
                                    const QString &posNo)
    {
        TzxfOrderSelectionItem *item = selection.AddItem();
        item->OrderFile = file;
        item->OrderNo = orderNo;
        item->PosNo = posNo;
        return item;
    }

    QTemporaryDir dir;
    SilentSink sink;
    QSqlDatabase db;
    std::shared_ptr<const CatalogSnapshot> catalog;
    PriceContext prices;
};

TEST_F(CatalogFixture, SelectionMaterialsAreSortedByCodeAndPricedInTheContextCurrency)
{
    TzxfOrder first;
    first.OrderNo = QStringLiteral("1");
    // Worked numbers: position 001 counts 2, so A is (1.5 + 0.5) x 2 = 4 and C is 2; position 002
    // is left out by its unchecked item, so B comes only from order 2 as 1 x 10 = 10.
    addPosition(first, QStringLiteral("001"), 0, 2, {{"C", 1}, {"A", 1.5f}}, {{"A", 0.5f}});
    addPosition(first, QStringLiteral("002"), 0, 1, {{"B", 3}});
    TzxfOrder second;
    second.OrderNo = QStringLiteral("2");
    addPosition(second, QStringLiteral("001"), 0, 10, {{"B", 1}});

    TzxfOrderSelection selection;
    selection.SetOrdersDir(ordersDir());
    const QString f1 = writeOrder(QStringLiteral("Заказ 1.zfo370"), first);
    const QString f2 = writeOrder(QStringLiteral("z2.zfo370"), second);
    addItem(selection, f1, QStringLiteral("1"), QStringLiteral("001"));
    addItem(selection, f1, QStringLiteral("1"), QStringLiteral("002"))->Checked = false;
    addItem(selection, f2, QStringLiteral("2"), QStringLiteral("001"));
    // A position number missing from its file is passed over without a message, as the empty sink
    // below shows.
    addItem(selection, f2, QStringLiteral("2"), QStringLiteral("404")); // no such position

    TzxfMatList list;
    selection.CollectMaterials(&list, *catalog, prices);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Code, QStringLiteral("A"));
    EXPECT_FLOAT_EQ(list[0].Quantity, 4.0f);
    // A costs 10.5 in currency 1, so 4 units sum to 42; B costs 2 at a rate of 90, giving 180 and
    // 1800 for 10 units.
    EXPECT_EQ(list[0].Price, Money::fromString(QStringLiteral("10.5")));
    EXPECT_EQ(list[0].Sum, Money::fromString(QStringLiteral("42")));
    EXPECT_EQ(list[1].Code, QStringLiteral("B"));
    EXPECT_FLOAT_EQ(list[1].Quantity, 10.0f);
    EXPECT_EQ(list[1].Price, Money::fromString(QStringLiteral("180")));
    EXPECT_EQ(list[1].Sum, Money::fromString(QStringLiteral("1800")));
    EXPECT_EQ(list[2].Code, QStringLiteral("C"));
    EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join(QLatin1Char('\n')).toStdString();

    // By name: Шпингалет for A, Анкер for B and Ёрш for C.
    SortMatListByName(list, *catalog);
    EXPECT_EQ(list[0].Code, QStringLiteral("C")); // Ёрш (0xA8) before Анкер and Шпингалет
    EXPECT_EQ(list[1].Code, QStringLiteral("B"));
    list.push_back({QStringLiteral("missing"), 1, {}, 0, {}, {}, {}});
    const TzxfMatList before = list;
    EXPECT_THROW(SortMatListByName(list, *catalog), Error);
    EXPECT_EQ(list, before); // the missing article raises before the list changes
    // Collecting into the list that holds the unknown article raises Error as well.
    EXPECT_THROW(selection.CollectMaterials(&list, *catalog, prices), Error);
}

TEST_F(CatalogFixture, OrderNumbersReadAFileAgainOnlyAfterAnotherFile)
{
    TzxfOrder a;
    a.OrderNo = QStringLiteral("A-1");
    addPosition(a, QStringLiteral("1"), 0, 1);
    TzxfOrder b;
    b.OrderNo = QStringLiteral("B-2");
    addPosition(b, QStringLiteral("1"), 0, 1);
    const QString fa = writeOrder(QStringLiteral("a.zfo370"), a);
    const QString fb = writeOrder(QStringLiteral("b.zfo370"), b);

    TzxfOrderSelection selection;
    selection.SetOrdersDir(ordersDir());
    // An empty selection gives an empty string.
    EXPECT_EQ(selection.OrderNumbers(), QString());
    // The items leave OrderNo empty, so each number is read from its file.
    for (const QString &f : {fa, fa, fb, fa})
        addItem(selection, f, {}, QStringLiteral("1"));
    // Two items in a row naming the same file give its number once; coming back to a.zfo370 after
    // b.zfo370 reads it again and repeats A-1.
    EXPECT_EQ(selection.OrderNumbers(), QStringLiteral("A-1,B-2,A-1"));

    // A stored name written upper-cased on another system still finds the file.
    selection.Items(0)->OrderFile = fa.toUpper();
    EXPECT_EQ(selection.ResolveItemFile(*selection.Items(0)), QDir(ordersDir()).filePath(QStringLiteral("a.zfo370")));
}

TEST_F(CatalogFixture, RefreshRenewsItemsFromTheirFilesAndKeepsTheRest)
{
    TzxfOrder order;
    order.OrderNo = QStringLiteral("77");
    TzxfConstruction *p = addPosition(order, QStringLiteral("A1"), 0, 4);
    p->Included = false;
    p->Name = QStringLiteral("Дверь");
    // The 9000 and 21000 passed to BuildContour come back on the item as a width of 900 and a
    // height of 2100.
    p->Sash1->BuildContour(0, 9000, 21000, 0, 0, 0, 0);
    const QString file = writeOrder(QStringLiteral("o.zfo370"), order);

    TzxfOrderSelection selection;
    selection.SetOrdersDir(ordersDir());
    // The item's lowercase a1 still matches position A1, and Refresh writes the file's spelling
    // back.
    TzxfOrderSelectionItem *found = addItem(selection, file, QStringLiteral("old"), QStringLiteral("a1"));
    TzxfOrderSelectionItem *gone = addItem(selection, file, QStringLiteral("old"), QStringLiteral("B2"));
    TzxfOrderSelectionItem *missing = addItem(selection, QStringLiteral("%nothing.zfo370"), QStringLiteral("x"),
                                              QStringLiteral("A1"));
    // With false, the item keeps its own check mark even though the position in the file is
    // unchecked.
    selection.Refresh(false);
    EXPECT_TRUE(found->Checked);
    EXPECT_EQ(found->OrderNo, QStringLiteral("77"));
    EXPECT_EQ(found->PosNo, QStringLiteral("A1"));
    EXPECT_EQ(found->Count, 4);
    EXPECT_EQ(found->PosName, QStringLiteral("Дверь"));
    EXPECT_EQ(found->Width, 900.0f);
    EXPECT_EQ(found->Height, 2100.0f);
    // An item whose position is gone, or whose file is missing, keeps the values it had.
    EXPECT_EQ(gone->OrderNo, QStringLiteral("old"));
    EXPECT_EQ(missing->OrderNo, QStringLiteral("x"));
    // Only the missing file raises a message; the absent position raises none.
    EXPECT_EQ(sink.texts.size(), 1); // the missing file, reported once
    selection.Refresh(true);
    // With true, the check mark follows the file's unchecked position.
    EXPECT_FALSE(found->Checked);

    const std::shared_ptr<TzxfConstruction> position = selection.LoadItemPosition(*found);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->Name, QStringLiteral("Дверь"));
    EXPECT_EQ(position->Order->OrderNo, QStringLiteral("77"));
    EXPECT_EQ(selection.LoadItemPosition(*gone), nullptr);
    EXPECT_EQ(selection.LoadItemPosition(*missing), nullptr);
}

// A selection file is outside input: an item naming a file outside the orders folder is
// refused with a message and passed over, as a file that cannot be read.
TEST_F(CatalogFixture, ItemsNamingAFileOutsideTheOrdersFolderAreRefused)
{
    TzxfOrder order;
    order.OrderNo = QStringLiteral("77");
    addPosition(order, QStringLiteral("1"), 0, 4, {{"A", 1}});
    writeOrder(QStringLiteral("o.zfo370"), order);
    // The file is moved one level up, so it still exists and the refusal comes from where it lies,
    // not from its absence.
    ASSERT_TRUE(QFile::rename(QDir(ordersDir()).filePath(QStringLiteral("o.zfo370")), dir.filePath(QStringLiteral("o.zfo370"))));

    TzxfOrderSelection selection;
    selection.SetOrdersDir(ordersDir());
    TzxfOrderSelectionItem *item = addItem(selection, QStringLiteral("%..\\o.zfo370"), QStringLiteral("old"),
                                           QStringLiteral("1"));
    selection.Refresh(false);
    EXPECT_EQ(item->OrderNo, QStringLiteral("old"));
    EXPECT_EQ(selection.OrderNumbers(), QString());
    EXPECT_EQ(selection.LoadItemPosition(*item), nullptr);
    TzxfMatList list;
    selection.CollectMaterials(&list, *catalog, prices);
    EXPECT_TRUE(list.empty());
    // One message from each of Refresh, OrderNumbers, LoadItemPosition and CollectMaterials, each
    // naming the stored file.
    ASSERT_EQ(sink.texts.size(), 4);
    for (const QString &text : sink.texts)
        EXPECT_TRUE(text.startsWith(QStringLiteral("Файл заказа \"%..\\o.zfo370\" находится вне папки заказов")))
            << text.toStdString();
}

TEST(SelectionModel, InsertAndPermuteKeepTheOwnedItemsAndRefuseBadIndexes)
{
    TzxfOrderSelection selection;
    for (const char *no : {"1", "2", "3"})
        selection.AddItem()->OrderNo = QString::fromLatin1(no);
    const auto numbers = [&selection] {
        QStringList result;
        for (int i = 0; i < selection.Count(); ++i)
            result << selection.Items(i)->OrderNo;
        return result;
    };
    TzxfOrderSelectionItem *inserted = selection.InsertItem(1);
    inserted->OrderNo = QStringLiteral("new");
    // The inserted item points back at its selection.
    EXPECT_EQ(inserted->Owner, &selection);
    EXPECT_EQ(numbers(), (QStringList{"1", "new", "2", "3"}));
    // Four items exist, so index 5 lies past the end and raises Error.
    EXPECT_THROW(selection.InsertItem(5), Error);
    EXPECT_THROW(selection.InsertItem(-1), Error);

    // The i-th new item is the old one at index perm[i]: from 1, new, 2, 3, the indexes 3, 0, 2, 1
    // give 3, 1, 2, new.
    selection.PermuteItems({3, 0, 2, 1});
    EXPECT_EQ(numbers(), (QStringList{"3", "1", "2", "new"}));
    // Refused in turn: too few indexes, a repeated index, and an index past the end.
    for (const std::vector<int> &bad : {std::vector<int>{0, 1, 2}, {0, 0, 1, 2}, {0, 1, 2, 4}}) {
        EXPECT_THROW(selection.PermuteItems(bad), Error);
        EXPECT_EQ(numbers(), (QStringList{"3", "1", "2", "new"})) << "a refused order changes nothing";
    }
}

TEST(SelectionModel, SortsUseTheirKeysInTurnAndFindIgnoresCase)
{
    struct Row
    {
        const char *order, *pos, *name, *file;
    };
    const Row rows[] = {{"2", "1", "b", "%B"}, {"10", "2", "a", "%A"}, {"2", "01", "a", "%A"}, {"1", "2", "b", "%C"}};
    TzxfOrderSelection selection;
    for (const Row &r : rows) {
        TzxfOrderSelectionItem *item = selection.AddItem();
        item->OrderNo = QString::fromLatin1(r.order);
        item->PosNo = QString::fromLatin1(r.pos);
        item->PosName = QString::fromLatin1(r.name);
        item->OrderFile = QString::fromLatin1(r.file);
    }
    const auto keys = [&selection] {
        QStringList result;
        for (int i = 0; i < selection.Count(); ++i)
            result << selection.Items(i)->OrderNo + QLatin1Char('/') + selection.Items(i)->PosNo;
        return result;
    };
    selection.SortByOrder();
    // Order numbers compare by bytes, so "1" < "10" < "2"; the two items of order 2 then go by
    // position, "01" before "1".
    EXPECT_EQ(keys(), (QStringList{"1/2", "10/2", "2/01", "2/1"}));
    selection.SortByPosition();
    EXPECT_EQ(keys(), (QStringList{"2/01", "2/1", "1/2", "10/2"}));
    selection.SortByProduct();
    // Ties on name fall back on the order number, so 10/2 comes before 2/01, and 1/2 before 2/1,
    // though each came later in the previous order.
    EXPECT_EQ(keys(), (QStringList{"10/2", "2/01", "1/2", "2/1"}));
    selection.SortByFile();
    // Items of %A again go by order number, so 10/2 precedes 2/01.
    EXPECT_EQ(keys(), (QStringList{"10/2", "2/01", "2/1", "1/2"}));

    selection.Items(0)->OrderNo = QStringLiteral("З-a");
    // The match ignores case for Cyrillic and Latin letters alike, but the position number must
    // still agree.
    EXPECT_EQ(selection.IndexOfItem(QStringLiteral("з-A"), QStringLiteral("2")), 0);
    EXPECT_EQ(selection.IndexOfItem(QStringLiteral("З-a"), QStringLiteral("3")), -1);
    selection.Items(1)->Checked = false;
    // Only the second item was unchecked, so the other three count as checked, meaning new items
    // start out checked.
    EXPECT_EQ(selection.CheckedCount(), 3);
    selection.DeleteItem(0);
    EXPECT_EQ(selection.Count(), 3);
    selection.Clear();
    EXPECT_FALSE(selection.HasChecked());
}

} // namespace
