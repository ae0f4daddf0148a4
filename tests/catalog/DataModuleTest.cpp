/*
 * Tests the data module TDM over a catalog that CatalogImport::run builds in SetUp from small CSV
 * files. TDM exposes its tables as CatalogTable models. OpenCatalogTables opens them, applies
 * standing filters and sort orders, and reports each failure through the installed MessageSink
 * instead of stopping. SetUp installs a RecordingSink so tests can compare exact messages.
 * TearDown removes the sink, destroys the module, drops the QSqlDatabase handle and only then
 * closes the named connection. module() creates the TDM on demand.
 */
#include "catalog/CatalogImport.h"
#include "catalog/DM.h"
#include "catalog/DataSet.h"
#include "catalog/NamedDatabase.h"
#include "core/Messages.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;

namespace {

class RecordingSink : public MessageSink
{
public:
    // Keeps every shown text, so tests compare the full list of messages.
    void show(Kind, const QString &text) override { shown << text; }
    // Questions get fixed answers, so nothing waits for a user.
    bool confirm(const QString &, bool) override { return true; }
    int askTwoButtons(const QString &, const QString &, const QString &, const QString &) override { return 1; }
    QStringList shown;
};

class DataModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each pair is a file name and its content. Currency holds ID 2 twice. Catalog refers to
        // currency 9 and price group 0, neither of which exists. The ParamList IDs are spread so
        // that some fall into each filtered parameter list and some (99, 500) into none.
        const char *files[][2] = {
            {"COLORSET.csv", "Color,Name\nW,Белый\nB,Коричневый\n"},
            {"Currency.csv", "ID,Name\n1,RUB\n2,EUR\n2,USD\n"},
            {"PriceGrp.csv", "GroupID,Name\n1,Опт\n"},
            {"SysColor.csv", "ID,System,Article\nW,100,A-W\nX,100,A-X\n"},
            {"Catalog.csv", "ID,Currency,PriceGrp\nA1,2,1\nA2,9,0\n"},
            {"Material.csv", "ID,Name\n0,Нет\n1,ПВХ\n2,Дерево\n"},
            {"ParamList.csv", "ID,Name\n401,О1\n100,Ф1\n199,Ф2\n250,Д1\n300,Ш1\n500,Прочее\n99,Ниже\n"},
            {"FrnItem.csv", "ID,Name\nHINGE,Петля\n"},
            {"FrnSet.csv", "ID,Item\nDK,HINGE\nDK,LOCK\n"},
        };
        for (const auto &f : files) {
            QFile file(src.filePath(QString::fromLatin1(f[0])));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Each QFile closes when it goes out of scope at the end of the pass, so every CSV is
            // complete before the import reads it.
            file.write(f[1]);
        }
        CatalogImport::run(src.path(), dest.path(), false);
        // Missing::Fail makes a failed import show up here as a thrown error.
        db = NamedDatabase::open(NamedDatabaseId::Catalog, dest.path(), NamedDatabase::Missing::Fail,
                                 QStringLiteral("dm-test"));
        SetMessageSink(&sink);
    }
    void TearDown() override
    {
        SetMessageSink(nullptr);
        // The module goes first, since it was built on db, and the connection is closed last.
        dm.reset();
        db = QSqlDatabase();
        NamedDatabase::close(QStringLiteral("dm-test"));
    }
    TDM &module()
    {
        // The second database is left empty; these tests use only the catalog.
        dm = std::make_unique<TDM>(db, QSqlDatabase());
        return *dm;
    }
    // Reads a column by name through the model interface, so computed lookup columns come out as a
    // view would show them.
    static QStringList column(CatalogTable *t, const char *name)
    {
        QStringList values;
        const int c = t->columnOf(QString::fromLatin1(name));
        for (int r = 0; r < t->rowCount(); ++r)
            values << t->data(t->index(r, c)).toString();
        return values;
    }

    QTemporaryDir src, dest;
    QSqlDatabase db;
    RecordingSink sink;
    std::unique_ptr<TDM> dm;
};

TEST_F(DataModuleTest, StandingFiltersAndRecordOrder)
{
    TDM &m = module();
    EXPECT_EQ(DM(), &m);
    ASSERT_TRUE(m.OpenCatalogTables());
    EXPECT_EQ(sink.shown, QStringList());
    struct Case { CatalogTable *table; const char *key; QStringList ids; };
    // One ParamList is shared out by ID between the four parameter lists. Material hides ID 0.
    // Color sorts by its key, B before W. Currency keeps file order, including the duplicate ID 2.
    const Case cases[] = {
        {m.T_FalzList, "ID", {"100", "199"}},
        {m.T_DornList, "ID", {"250"}},
        {m.T_StulpList, "ID", {"300"}},
        {m.T_OpenList, "ID", {"401"}},
        {m.T_Material, "ID", {"1", "2"}},
        {m.T_Color, "Color", {"B", "W"}},
        {m.T_Currency, "Name", {"RUB", "EUR", "USD"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(column(c.table, c.key), c.ids) << c.table->fileName().toStdString();
}

TEST_F(DataModuleTest, LookupColumnsShowTheFirstMatchOrNothing)
{
    TDM &m = module();
    ASSERT_TRUE(m.OpenCatalogTables());
    // A lookup shows the first matching row: currency 2 has EUR and then USD, so EUR is shown.
    // Missing keys such as currency 9 or price group 0 show an empty text.
    EXPECT_EQ(column(m.T_Catalog, "CurrencyLookup"), QStringList({"EUR", ""}));
    EXPECT_EQ(column(m.T_Catalog, "PriceGroupLookup"), QStringList({"Опт", ""}));
    EXPECT_EQ(column(m.T_SysColor, "ColorName"), QStringList({"Белый", ""}));
    EXPECT_EQ(column(m.T_FrnSet, "ItemLookup"), QStringList({"Петля", ""}));
    const int lookup = m.T_Catalog->columnOf(QStringLiteral("CurrencyLookup"));
    EXPECT_EQ(m.T_Catalog->headerData(lookup, Qt::Horizontal).toString(), QStringLiteral("CurrencyLookup"));
    // Lookup columns are computed, so their cells are not editable.
    EXPECT_FALSE(m.T_Catalog->flags(m.T_Catalog->index(0, lookup)) & Qt::ItemIsEditable);
    // After an edit of the key the lookup follows.
    ASSERT_TRUE(m.T_Catalog->setData(m.T_Catalog->index(1, m.T_Catalog->columnOf(QStringLiteral("Currency"))), 1));
    // After the second row's Currency is set to 1, its lookup shows RUB without the table being
    // reopened.
    EXPECT_EQ(column(m.T_Catalog, "CurrencyLookup"), QStringList({"EUR", "RUB"}));
}

TEST_F(DataModuleTest, ABrokenTableIsReportedAndTheOthersOpen)
{
    // Only SysProf is dropped, so exactly one message is expected.
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE SysProf"));
    TDM &m = module();
    // The result is false when any table fails, yet the other tables are still opened.
    EXPECT_FALSE(m.OpenCatalogTables());
    EXPECT_EQ(sink.shown, QStringList({QStringLiteral("Ошибка открытия файла [SysProf.DB]\r\n(Таблица SysProf не найдена)")}));
    EXPECT_FALSE(m.T_SysProf->isActive());
    EXPECT_TRUE(m.T_FrnItoI->isActive());
    EXPECT_EQ(m.T_FrnSet->rowCount(), 2);
}

TEST_F(DataModuleTest, ADialogFilterReplacesTheStandingOneUntilSwitchedOff)
{
    TDM &m = module();
    ASSERT_TRUE(m.OpenCatalogTables());
    CatalogTable *t = m.T_SysColor;
    // SqlLiteral quotes a value for filter text. The text takes effect only while setFiltered is
    // on, and replaces the standing filter during that time.
    t->setFilterText(QStringLiteral("\"ID\" = ") + t->SqlLiteral(QStringLiteral("X")));
    EXPECT_EQ(t->rowCount(), 2); // text alone does nothing
    t->setFiltered(true);
    EXPECT_EQ(column(t, "Article"), QStringList({"A-X"}));
    t->setFiltered(false);
    t->setFilterText(QString());
    EXPECT_EQ(t->rowCount(), 2);
    // A single quote inside the value is doubled.
    EXPECT_EQ(t->SqlLiteral(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
}

TEST_F(DataModuleTest, EmptyTableReopensTheTable)
{
    TDM &m = module();
    ASSERT_TRUE(m.OpenCatalogTables());
    // EmptyTable removes all rows but leaves the table open.
    EmptyTable(*m.T_FrnSet);
    EXPECT_TRUE(m.T_FrnSet->isActive());
    EXPECT_EQ(m.T_FrnSet->rowCount(), 0);
    EXPECT_TRUE(CloseDataSet(*m.T_FrnSet));
    EXPECT_FALSE(m.T_FrnSet->isActive());
    // A null model is refused, and the refusal goes out through the sink as a message naming the
    // dataset type.
    EXPECT_FALSE(OpenDataSet(static_cast<QAbstractItemModel *>(nullptr)));
    EXPECT_EQ(sink.shown.value(0), QStringLiteral("Неопределенный тип объекта TDBDataSet"));
}

} // namespace
