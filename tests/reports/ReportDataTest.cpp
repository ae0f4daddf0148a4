#include "DemoInstallation.h"
#include "DemoOrder.h"

#include "catalog/CatalogLookups.h"
#include "catalog/CatalogSnapshot.h"
#include "config/InstallConfig.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "engine/Construction.h"
#include "orders/MaterialMerger.h"
#include "orders/Order.h"
#include "orders/OrderSelection.h"
#include "reports/DM_Report.h"
#include "reports/ReportRenderer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zxf;

// Variables show their type and text in a failure.
void PrintTo(const QVariant &value, std::ostream *os)
{
    *os << value.typeName() << " \"" << value.toString().toStdString() << "\"";
}

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// The message boxes a run shows, recorded.
class RecordingSink : public MessageSink
{
public:
    RecordingSink() { SetMessageSink(this); }
    ~RecordingSink() override { SetMessageSink(nullptr); }
    void show(Kind, const QString &text) override { texts << text; }
    bool confirm(const QString &, bool) override { return true; }
    int askTwoButtons(const QString &, const QString &, const QString &, const QString &) override { return 1; }

    QStringList texts;
};

// A template's run as far as the data module sees it: the pictures it was given.
class RecordingRun : public ReportRunAccess
{
public:
    bool setPicture(const QString &objectName, const QImage &image) override
    {
        pictures.insert(objectName, image);
        return true;
    }
    QHash<QString, QImage> pictures;
};

class ReportDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        demo.open();
        catalog = CatalogSnapshot::load(QSqlDatabase::database(QStringLiteral("ZOVA_Catalog")));
        order = BuildDemoOrder(*catalog);
        data = std::make_unique<TDM_Report>(catalog);
    }

    // A variable every group of the module knows.
    QVariant value(const QString &name)
    {
        QVariant v;
        EXPECT_TRUE(data->GetValue(name, v)) << name.toStdString();
        return v;
    }
    QVariant value(const char *name) { return value(QString::fromLatin1(name)); }
    QString text(const char *name) { return value(name).toString(); }

    QVariant call(const char *function, const QVariantList &arguments)
    {
        QVariant result = QStringLiteral("untouched");
        const auto evaluate = [&](int i) { return arguments.at(i); };
        EXPECT_TRUE(data->UserFunction(QString::fromLatin1(function), int(arguments.size()), evaluate, result, run))
            << function;
        return result;
    }

    // One text per record of a dataset, made while the dataset stands on it.
    QStringList walk(const char *dataset, const std::function<QString()> &record)
    {
        const QString name = QString::fromLatin1(dataset);
        QStringList records;
        for (data->First(name); !data->Eof(name) && records.size() < 100; data->Next(name))
            records << record();
        return records;
    }
    QStringList walk(const char *dataset, const char *variable)
    {
        return walk(dataset, [&] { return text(variable); });
    }

    // The selection of the saved demo order: 001 and 004 checked, 002 not, then a position of
    // an order file that is gone.
    std::unique_ptr<TzxfOrderSelection> demoSelection()
    {
        SaveDemoOrder(*catalog, OrdersDir());
        auto selection = std::make_unique<TzxfOrderSelection>();
        selection->SelectionNo = u("В-7");
        selection->Name = u("Неделя 12");
        selection->RegDate = DateTime::fromQDate(QDate(2026, 3, 20));
        selection->Note = QStringList{u("Срочно"), u("Склад 2")};
        selection->NDSTax = 20;
        selection->PriceGroupNo = 3;
        selection->CurrencyID = 1;
        selection->Currencies = order->Currencies;
        const QList<std::tuple<const char *, const char *, const char *, bool>> items = {
            {"Демо-1", "001", "%Демо-1.zfo370", true},
            {"Демо-1", "002", "%Демо-1.zfo370", false},
            {"Демо-1", "004", "%Демо-1.zfo370", true},
            {"Нет-1", "001", "%Нет-1.zfo370", true},
        };
        for (const auto &[orderNo, posNo, file, checked] : items) {
            TzxfOrderSelectionItem *item = selection->AddItem();
            item->OrderNo = u(orderNo);
            item->PosNo = u(posNo);
            item->OrderFile = u(file);
            item->Checked = checked;
        }
        return selection;
    }

    DemoInstallation demo;
    std::shared_ptr<const CatalogSnapshot> catalog;
    std::unique_ptr<TzxfOrder> order;
    std::unique_ptr<TDM_Report> data;
    RecordingRun run;
};

TEST_F(ReportDataTest, OrderPositionsWalkTheCheckedOnesWithTheirValues)
{
    order->Positions(1)->Included = false;
    order->Positions(0)->Extra = QStringList{u("Монтаж"), u("Подоконник")};
    data->PrepareReportData(*order);
    EXPECT_EQ(text("_POS_NO"), QString()); // known, but no position yet
    const QStringList rows = walk("frdOrderPosSpec", [&] {
        return QStringList{text("_POS_NO"),      text("_POS_NAME"),
                           text("_POS_NUMBER"),  text("_POS_OBJECTTYPE"),
                           text("_POS_FURNSYS"), text("_POS_PROFSYS"),
                           text("_POS_COLOR"),   text("_POS_WIDTH") + u("x") + text("_POS_HEIGHT")}
            .join(QLatin1Char('|'));
    });
    const QString axis = u("Velmoro Axis — поворотно-откидная фурнитура|ПВХ 58 мм|Белый (RAL 9016)");
    EXPECT_EQ(
        rows,
        (QStringList{
            u("001|Окно поворотно-откидное|2|0|") + axis + u("|900x1400"),
            u("003|Окно арочное|1|0|") + axis + u("|900x1400"),
            u("004|Окно штульповое|1|0|") + axis + u("|1400x1500"),
            u("005|Дверь входная|1|1|Velmoro Porta — фурнитура для дверей ПВХ|Дверь ПВХ 70 мм|Серебро (F1)|900x2100"),
        }));
    EXPECT_TRUE(data->Eof(QStringLiteral("frdOrderPosSpec")));
    EXPECT_FALSE(value("_POS_NAME").isValid());

    data->First(QStringLiteral("frdorderposspec")); // dataset and variable names ignore letter case
    EXPECT_EQ(value("_pos_note").toString(), u("Монтаж\r\nПодоконник\r\n"));
    const double price = value("_POS_PRICE").toDouble();
    EXPECT_GT(price, 0);
    EXPECT_DOUBLE_EQ(value("_POS_COST").toDouble(), 2 * price);
    EXPECT_FALSE(value("_POS_ORDERNO").isValid()); // selection reports only
}

TEST_F(ReportDataTest, OrderAndFirmVariablesAndTotals)
{
    order->AltOrderNo = u("С-15");
    order->Remark = u("срочно");
    order->RegDate = DateTime::fromQDate(QDate(2026, 3, 2));
    order->ShowIncludeNDS = true;
    order->PriceGroupNo = 2;
    QVariant unknown;
    EXPECT_FALSE(data->GetValue(QStringLiteral("_ORDER_NOPE"), unknown));
    EXPECT_FALSE(value("_ORDER_NO").isValid()); // no source yet
    data->PrepareReportData(*order);
    const QList<std::pair<const char *, QVariant>> expected = {
        {"_ZXF_CONFIGNAME", u("Demo")},
        {"_ZXF_FIRMNAME", u("ООО «Оконный двор»")},
        {"_ZXF_ADDRESS", u("г. Тверь, ул. Заводская, д. 12")},
        {"_ZXF_JUSTADDRESS", u("170100, г. Тверь, ул. Заводская, д. 12, офис 3")},
        {"_ZXF_ZIPCODE", u("4822")},
        {"_ZXF_PHONE_1", u("55-12-30")},
        {"_ZXF_PHONE_2", u("55-12-31")},
        {"_ZXF_PHONE_3", QString()},
        {"_ZXF_FAX", u("55-12-39")},
        {"_ZXF_PHONES", u("4822 55-12-30,55-12-31,55-12-39")},
        {"_ZXF_EMAIL", u("zakaz@okonny-dvor.example")},
        {"_ZXF_INTERNET", u("www.okonny-dvor.example")},
        {"_ZXF_INN", u("6900000000")},
        {"_ZXF_ACCOUNT", u("р/с 40702810000000000001 в АО «Банк Пример», БИК 042800000")},
        {"_ZXF_DIRECTOR", u("Ковалёв Пётр Сергеевич")},
        {"_ZXF_BOOKKEEPER", u("Белова Ирина Андреевна")},
        {"_ORDER_NO", u("Демо-1")},
        {"_ORDER_ALTNO", u("С-15")},
        {"_ORDER_CUSTOMER", u("Иванов Пётр Сергеевич")},
        {"_ORDER_OBJ", u("Жилой дом")},
        {"_ORDER_ADDRESS", u("ул. Садовая, 5")},
        {"_ORDER_PHONE", u("(495) 123-45-67")},
        {"_ORDER_REMARK", u("срочно")},
        {"_ORDER_DATE", QDate(2026, 3, 2)},
        {"_ORDER_FURNSYS", u("Velmoro Axis — поворотно-откидная фурнитура")},
        {"_ORDER_FURNCOLOR", u("Белый (RAL 9016)")},
        {"_ORDER_PROFSYS", u("ПВХ 58 мм")},
        {"_ORDER_PRICEGROUPNO", 2},
        {"_ORDER_GETTOTALNDS", true},
        {"_ORDER_SHOWINCLUDENDS", true},
        {"_ORDER_NDSTAX", 20.0},
        {"_ORDER_CURRENCY", u("руб.")},
        {"_ORDER_POSITIONSSUM", order->PositionsSum().toDouble()},
        {"_ORDER_NDSSUM", order->NDSSum().toDouble()},
        {"_ORDER_TOTALSUM", order->TotalSum().toDouble()},
    };
    for (const auto &[name, v] : expected)
        EXPECT_EQ(value(name), v) << name;
    EXPECT_GT(value("_ORDER_NDSSUM").toDouble(), 0);
    for (const char *selectionOnly : {"_SEL_NO", "_SEL_ORDERLIST", "_OMS_ID", "_CFCS_FURNSYS", "_FCIS_ID"})
        EXPECT_FALSE(value(selectionOnly).isValid()) << selectionOnly;

    data->ReleaseReportData();
    EXPECT_FALSE(value("_ORDER_NO").isValid());
    EXPECT_EQ(text("_ZXF_FIRMNAME"), u("ООО «Оконный двор»"));
}

TEST_F(ReportDataTest, CompositionsComeLeftSashFirstAndOnlyFromAFirstSashWithOne)
{
    data->PrepareReportData(*order);
    QStringList perPosition;
    walk("frdOrderPosSpec", [&] {
        perPosition << text("_POS_NO") + u(": ") + walk("frdFrameFurnCompSpec", "_CFCS_COMPLECTNAME").join(u(" + "));
        return QString();
    });
    EXPECT_EQ(perPosition, (QStringList{
                               u("001: Фурнитура поворотно-откидная Velmoro Axis (левая)"),
                               u("002: Фурнитура поворотная для трапециевидной створки Velmoro Axis"),
                               u("003: Фурнитура арочная поворотно-откидная Velmoro Axis"),
                               u("004: Фурнитура штульпового окна Velmoro Axis, активная створка + "
                                 "Фурнитура штульпового окна Velmoro Axis, пассивная створка"),
                               u("005: Фурнитура двери ПВХ Velmoro Porta (левая)"),
                           }));

    // Without a composition on its first sash a pair gives none, though its second has one.
    TzxfConstruction *pair = order->Positions(3);
    pair->FreeComposition(1);
    ASSERT_TRUE(pair->Sash2->Composition);
    for (int i = 0; i < 3; ++i)
        order->Positions(i)->Included = false;
    data->PrepareReportData(*order);
    data->First(QStringLiteral("frdOrderPosSpec"));
    EXPECT_EQ(walk("frdFrameFurnCompSpec", "_CFCS_COMPLECTNAME"), QStringList());
}

TEST_F(ReportDataTest, CompositionVariablesDescribeTheCompositionAndItsSash)
{
    data->PrepareReportData(*order);
    data->First(QStringLiteral("frdOrderPosSpec"));
    data->First(QStringLiteral("frdFrameFurnCompSpec"));
    const TzxfFlugel &sash = *order->Positions(0)->Sash1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    sash.RebateSize(width, height);
    ASSERT_GT(width, 0);
    ASSERT_GT(sash.HandlePosition(), 0);
    const QList<std::pair<const char *, QVariant>> expected = {
        {"_CFCS_FALZSIZE_WIDTH", width},
        {"_CFCS_FALZSIZE_HEIGHT", height},
        {"_CFCS_HANDLEHEIGHT", sash.HandlePosition()},
        {"_CFCS_FURNSYS", u("Velmoro Axis — поворотно-откидная фурнитура")},
        {"_CFCS_PROFSYS", u("ПВХ 58 мм")},
        {"_CFCS_FURNCOLOR", u("Белый (RAL 9016)")},
        {"_CFCS_COMPLECTNAME", u("Фурнитура поворотно-откидная Velmoro Axis (левая)")},
        {"_CFCS_PRINTABLE", true},
        {"_CFCS_PROPERTY", u("1011")}, // options 0=1011, 0=1021, 1=1051: only 1011 is printed
        {"_CFCS_ALLPROPERTY", u("1011;1021;1051")},
    };
    for (const auto &[name, v] : expected)
        EXPECT_EQ(value(name), v) << name;

    // A composition of no sash answers everything but the sash's sizes.
    TzxfFurnComp *composition = order->Positions(0)->Sash1->Composition.get();
    composition->Sash = nullptr;
    EXPECT_FALSE(value("_CFCS_FALZSIZE_WIDTH").isValid());
    EXPECT_FALSE(value("_CFCS_HANDLEHEIGHT").isValid());
    EXPECT_EQ(text("_CFCS_PROFSYS"), u("ПВХ 58 мм"));
    composition->Sash = order->Positions(0)->Sash1.get();
}

TEST_F(ReportDataTest, PropertyIdListKeepsKnownIdsOnceInTheirOrder)
{
    struct Case
    {
        const char *properties;
        bool all;
        const char *expected;
    };
    const Case cases[] = {
        {"0=1022\r\n1=1011;0=1021\n1=1022", false, "1022;1011"},
        {"0=1022\r\n1=1011;0=1021\n1=1022", true, "1022;1011;1021"},
        {"0=9999;1=x;;1011;0=1012", true, "1012"}, // unknown IDs, no number, a line without its prefix
        {"", true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PropertyIdList(*catalog, u(c.properties), c.all), u(c.expected)) << c.properties << c.all;
}

TEST_F(ReportDataTest, CompositionLinesWalkForwardAndBack)
{
    data->PrepareReportData(*order);
    data->First(QStringLiteral("frdOrderPosSpec"));
    data->First(QStringLiteral("frdFrameFurnCompSpec"));
    const TzxfFurnComp &composition = *order->Positions(0)->Sash1->Composition;
    ASSERT_GT(composition.Count(), 2);
    QStringList expected;
    for (int i = 0; i < composition.Count(); ++i) {
        const TzxfFurnItem &line = composition.Items[std::size_t(i)];
        const ArticleRow *article = catalog->article(line.Article);
        ASSERT_NE(article, nullptr) << line.Article.toStdString();
        expected << QStringList{QString::number(i),
                                line.Article,
                                article->Article,
                                article->ProdArticle,
                                article->ProdArticle2,
                                article->Name,
                                article->Unit,
                                QString::number(line.SideNo),
                                line.ComplectID,
                                GetComplectName(*catalog, line.ComplectID),
                                QString::number(line.Length),
                                QString::number(line.Quantity),
                                line.Note}
                        .join(QLatin1Char('|'));
    }
    const QStringList rows = walk("frdFurnCompItemSpec", [&] {
        return QStringList{text("_FCIS_INDEX"),          text("_FCIS_ID"),
                           text("_FCIS_ARTICLE"),        text("_FCIS_PRODARTICLE"),
                           text("_FCIS_PRODARTICLE2"),   text("_FCIS_NAME"),
                           text("_FCIS_UNIT"),           text("_FCIS_SIDENO"),
                           text("_FCIS_PARENTCOMPLECT"), text("_FCIS_PARENTCOMPLECT_NAME"),
                           text("_FCIS_LENGTH"),         text("_FCIS_COUNT"),
                           text("_FCIS_COMMENT")}
            .join(QLatin1Char('|'));
    });
    EXPECT_EQ(rows, expected);

    const QString lines = QStringLiteral("frdFurnCompItemSpec");
    data->Prior(lines);
    EXPECT_FALSE(data->Eof(lines));
    EXPECT_EQ(value("_FCIS_INDEX").toInt(), composition.Count() - 1);
    data->First(lines);
    for (const char *absent : {"_FCIS_PRODARTICLE1", "_FCIS_PRINTABLE", "_FCIS_SHORTNAME", "_FCIS_GOST"})
        EXPECT_EQ(text(absent), QString()) << absent; // no such column, or blank in the demo catalog
    data->Prior(lines);                               // before the first line: not the end, but no line either
    EXPECT_FALSE(data->Eof(lines));
    EXPECT_FALSE(value("_FCIS_ID").isValid());

    // A set missing from the catalog is the engine's to report.
    data->First(lines);
    const_cast<TzxfFurnItem &>(composition.Items.front()).ComplectID = QStringLiteral("NO-SET");
    try {
        value("_FCIS_PARENTCOMPLECT_NAME");
        ADD_FAILURE() << "no error for a missing set";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u("В БД комплектов фурнитур отсутствуют\r\nданные для комплекта [NO-SET]"));
    }
}

TEST_F(ReportDataTest, OrderMaterialListIsMergedSortedAndCostsItsWholeQuantity)
{
    data->PrepareReportData(*order);
    EXPECT_TRUE(data->Eof(QStringLiteral("frdOrderMatList"))); // no list before it is made
    EXPECT_FALSE(call("_INIT_ORDERMATLIST", {QString()}).isValid());
    TzxfMatList merged;
    order->CollectMaterials(&merged);
    QStringList codes;
    for (const TzxfMatListItem &line : merged)
        codes << line.Code;
    std::sort(codes.begin(), codes.end(), [](const QString &a, const QString &b) { return Cp1251Compare(a, b) < 0; });
    double costs = 0;
    const QStringList walked = walk("frdOrderMatList", [&] {
        const TzxfMatListItem &line = merged[std::size_t(FindMatItem(merged, text("_OMS_ID")))];
        const ArticleRow &article = *catalog->article(line.Code);
        EXPECT_EQ(text("_OMS_ARTICLE"), article.Article);
        EXPECT_EQ(text("_OMS_PRODARTICLE"), article.ProdArticle);
        EXPECT_EQ(text("_OMS_PRODARTICLE2"), article.ProdArticle2);
        EXPECT_EQ(text("_OMS_PRODARTICLE3"), article.ProdArticle3);
        EXPECT_FALSE(value("_OMS_PRODARTICLE1").isValid());
        EXPECT_EQ(text("_OMS_NAME"), article.Name);
        EXPECT_EQ(text("_OMS_UNIT"), article.Unit);
        EXPECT_NEAR(value("_OMS_NUMBER").toDouble(), line.Quantity, 1e-4);
        EXPECT_DOUBLE_EQ(value("_OMS_PRICE").toDouble(), line.Price.toDouble());
        EXPECT_DOUBLE_EQ(value("_OMS_COST").toDouble(), (line.Price * double(line.Quantity)).toDouble());
        costs += value("_OMS_COST").toDouble();
        return text("_OMS_ID");
    });
    EXPECT_EQ(walked, codes);
    // The lines of the window counted twice cost twice: the list adds up to the positions.
    EXPECT_NEAR(costs, order->PositionsSum().toDouble(), 0.01);

    call("_INIT_ORDERMATLIST", {QStringLiteral("SORT_BY_NAME")});
    QStringList names = walk("frdOrderMatList", "_OMS_NAME");
    EXPECT_EQ(names.size(), codes.size());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                               [](const QString &a, const QString &b) { return Cp1251Compare(a, b) < 0; }));
    const QString list = QStringLiteral("frdOrderMatList");
    data->First(list);
    data->Next(list);
    data->Prior(list);
    EXPECT_EQ(text("_OMS_NAME"), names.front());

    data->ReleaseReportData();
    EXPECT_EQ(data->materialList(), nullptr);
    EXPECT_TRUE(data->Eof(list));
}

TEST_F(ReportDataTest, MaterialListOfAnArticleMissingFromTheCatalog)
{
    TzxfMatListItem missing;
    missing.Code = QStringLiteral("NOPE");
    missing.Quantity = 1;
    order->Positions(0)->Sash1->Materials.insert(order->Positions(0)->Sash1->Materials.begin(), missing);
    data->PrepareReportData(*order);
    RecordingSink boxes;
    call("_INIT_ORDERMATLIST", {QStringLiteral("SORT_BY_NAME")});
    const QString message = u("В каталоге отсутствуют данные для [NOPE]!\r\n(Поиск [Наименование] через [Код])");
    EXPECT_EQ(boxes.texts, QStringList{message});
    ASSERT_NE(data->materialList(), nullptr);
    EXPECT_EQ(data->materialList()->front().Code, u("NOPE")); // filled, left unsorted
    data->First(QStringLiteral("frdOrderMatList"));
    for (const auto &[name, error] :
         {std::pair{"_OMS_NAME", message}, std::pair{"_OMS_UNIT", u("В каталоге отсутствуют данные для [NOPE]!\r\n"
                                                                    "(Поиск [Ед.изм] через [Код])")}}) {
        try {
            value(name);
            ADD_FAILURE() << name << ": no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), error) << name;
        }
    }
    EXPECT_FALSE(value("_OMS_ARTICLE").isValid());
}

TEST_F(ReportDataTest, SelectionWalksItsCheckedItemsWithPositionsReadFromTheirFiles)
{
    const auto selection = demoSelection();
    RecordingSink boxes;
    data->PrepareReportData(*selection);
    const QStringList rows = walk("frdSelPosSpec", [&] {
        return QStringList{text("_POS_ORDERNO"), text("_POS_NO"), text("_POS_NAME"), text("_POS_NUMBER")}.join(
            QLatin1Char('|'));
    });
    EXPECT_EQ(rows, (QStringList{u("Демо-1|001|Окно поворотно-откидное|2"), u("Демо-1|004|Окно штульповое|1"),
                                 u("Нет-1|||")}));
    EXPECT_FALSE(value("_POS_ORDERNO").isValid());

    data->First(QStringLiteral("frdSelPosSpec"));
    data->Next(QStringLiteral("frdSelPosSpec"));
    EXPECT_EQ(walk("frdFrameFurnCompSpec", "_CFCS_COMPLECTNAME").size(), 2); // the pair read from the file

    const QList<std::pair<const char *, QVariant>> expected = {
        {"_SEL_NO", u("В-7")},           {"_SEL_DATE", QDate(2026, 3, 20)},
        {"_SEL_NAME", u("Неделя 12")},   {"_SEL_NOTE", u("Срочно\r\nСклад 2\r\n")},
        {"_SEL_ORDERLIST", u("Демо-1")}, {"_SEL_PRICEGROUPNO", 3},
        {"_SEL_NDSTAX", 20.0},           {"_SEL_CURRENCY", u("руб.")},
    };
    for (const auto &[name, v] : expected)
        EXPECT_EQ(value(name), v) << name;
    EXPECT_FALSE(value("_ORDER_NO").isValid());
    EXPECT_EQ(call("_MONEYBYWORD_RUS", {1000}), QString()); // amounts in words are for orders only
}

TEST_F(ReportDataTest, SelectionMaterialListIsPricedInTheSelectionsCurrency)
{
    auto selection = demoSelection();
    selection->DeleteItem(3); // the missing file
    data->PrepareReportData(*selection);
    call("_INIT_SELMATLIST", {QString()});
    TzxfMatList expected;
    MaterialMerger merger(expected);
    merger.addPosition(*order->Positions(0));
    merger.addPosition(*order->Positions(3));
    QStringList codes;
    const QStringList walked = walk("frdOrderMatList", [&] {
        const int found = FindMatItem(expected, text("_OMS_ID"));
        EXPECT_GE(found, 0);
        if (found < 0)
            return QString();
        const TzxfMatListItem &line = expected[std::size_t(found)];
        EXPECT_NEAR(value("_OMS_NUMBER").toDouble(), line.Quantity, 1e-4);
        EXPECT_DOUBLE_EQ(value("_OMS_PRICE").toDouble(), line.Price.toDouble()); // both in roubles
        EXPECT_DOUBLE_EQ(value("_OMS_COST").toDouble(), (line.Price * double(line.Quantity)).toDouble());
        return text("_OMS_ID");
    });
    for (const TzxfMatListItem &line : expected)
        codes << line.Code;
    std::sort(codes.begin(), codes.end(), [](const QString &a, const QString &b) { return Cp1251Compare(a, b) < 0; });
    EXPECT_EQ(walked, codes);
    call("_INIT_ORDERMATLIST", {QString()}); // the order's list in a selection's report: empty
    EXPECT_TRUE(data->Eof(QStringLiteral("frdOrderMatList")));
}

TEST_F(ReportDataTest, UserFunctionsAnswerWithTheirResults)
{
    data->PrepareReportData(*order);
    const QString twoLines =
        u("AX-RU-WH - Ручка оконная Velmoro, белый\r\nAX-RU-BR - Ручка оконная Velmoro, коричневый");
    struct Case
    {
        const char *function;
        QVariantList arguments;
        QVariant expected;
    };
    const QList<Case> cases = {
        {"_MONEYBYWORD_RUS", {1234.5}, u("Одна тысяча двести тридцать четыре рубля 50 копеек")},
        {"_moneybyword_rus", {u("1 234,50")}, u("Одна тысяча двести тридцать четыре рубля 50 копеек")},
        {"_MONEYBYWORD_RUS", {0}, u("Ноль рублей 00 копеек")},
        {"_MONEYBYWORD_RUS", {1e16}, QString()},   // above the limit
        {"_MONEYBYWORD_RUS", {9.3e14}, QString()}, // more than an amount of money holds
        {"_MONEYBYWORD_RUS", {QVariant()}, QString()},
        {"_GETCATALOG_FIELDBYID", {u("AX-RU-WH"), u("Name")}, u("Ручка оконная Velmoro, белый")},
        {"_GETCATALOG_FIELDBYID", {u("AX-RU-WH"), u("price")}, 5.9},
        {"_GETCATALOG_FIELDBYID", {u("AX-RU-WH"), u("GOST")}, QString()}, // a column only reports read
        {"_GETCATALOG_FIELDBYID", {u("AX-RU-WH"), u("Nope")}, u("???")},
        {"_GETCATALOG_FIELDBYID", {u("NOPE"), u("Name")}, u("???")},
        {"_GETCATALOG_FIELDBYID", {QString(), u("Name")}, u("???")},
        {"_GETCATALOG_FIELDLISTBYID", {u("AX-RU-WH; AX-RU-BR"), u("Article; - ;Name"), QString()}, twoLines},
        {"_GETCATALOG_FIELDLISTBYID",
         {u("AX-RU-WH;NOPE;AX-RU-BR"), u("Article"), u(" | ")},
         u("AX-RU-WH |  | AX-RU-BR")},
        {"_GETCATALOG_FIELDLISTBYID", {QString(), u("Article"), QString()}, u("???")},
        {"_GETSYSPROP_FIELDLISTBYID",
         {u("1011; 1012;9999;1022"), u("GroupName"), u(", ")},
         u("Щелевое проветривание, Противовзломность")},
        {"_GETSYSPROP_FIELDLISTBYID",
         {u("1022"), u("PrintName;:;ValueName"), QString()},
         u("Противовзломная фурнитура RC1\r\n:\r\nПовышенная (RC1)")},
        {"_GETSYSPROP_FIELDLISTBYID", {u("9999"), u("GroupName"), QString()}, QString()},
        {"_GETSYSPROP_FIELDLISTBYID", {u("1011"), QString(), QString()}, u("???")},
        {"_REPLACESTR", {u("a-b-c"), u("-"), u("+")}, u("a+b+c")},
        {"_REPLACESTR", {u("aaa"), u("aa"), u("b")}, u("ba")},
        {"_REPLACESTR", {u("Abc"), u("a"), u("x")}, u("Abc")},
        {"_REPLACESTR", {u("abc"), QString(), u("x")}, QString()},
        {"_REPLACESTR", {QString(), u("a"), u("x")}, QString()},
        {"_GETFURNITEM_FIELDBYID", {u("AX-PRIVOD-DK"), u("Name")}, u("Привод поворотно-откидной (по высоте створки)")},
        {"_GETFURNITEM_FIELDBYID", {u("AX-PRIVOD-DK"), u("commongrp")}, 1100},
        {"_GETFURNITEM_FIELDBYID", {u("AX-PRIVOD-DK"), u("Nope")}, u("???")},
        {"_GETFURNITEM_FIELDBYID", {u("NOPE"), u("Name")}, u("???")},
        {"_INIT_SOMETHING", {}, QVariant()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call(c.function, c.arguments), c.expected)
            << c.function << " " << c.arguments.value(0).toString().toStdString();

    QVariant result;
    const auto nothing = [](int) { return QVariant(); };
    EXPECT_FALSE(data->UserFunction(QStringLiteral("FORMATFLOAT"), 0, nothing, result, run));
    const auto failing = [](int i) -> QVariant {
        if (i == 0)
            throw Error(QStringLiteral("bad expression"));
        return QStringLiteral("x");
    };
    ASSERT_TRUE(data->UserFunction(QStringLiteral("_REPLACESTR"), 3, failing, result, run));
    EXPECT_EQ(result, QVariant(QString())); // the failing text argument is empty
    ASSERT_TRUE(data->UserFunction(
        QStringLiteral("_REPLACESTR"), 1, [](int) { return QStringLiteral("ab"); }, result, run));
    EXPECT_EQ(result, QVariant(QString())); // missing arguments are empty
}

TEST_F(ReportDataTest, LogoComesFromTheFirmsFileWhenThereIsOne)
{
    const QString logoFile = QDir(demo.catalogDir()).filePath(QStringLiteral("logo.bmp")); // the demo firm's
    ASSERT_TRUE(QFile::remove(logoFile));
    data->PrepareReportData(*order);
    call("_LOADLOGO", {});
    EXPECT_TRUE(run.pictures.isEmpty()); // the file is gone

    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(logoFile, "BMP"));
    EXPECT_FALSE(call("_LOADLOGO", {}).isValid());
    ASSERT_TRUE(run.pictures.contains(QStringLiteral("LogoPicture")));
    EXPECT_EQ(run.pictures.value(QStringLiteral("LogoPicture")).size(), QSize(40, 20));
}

TEST_F(ReportDataTest, SketchDrawsTheCurrentPosition)
{
    data->PrepareReportData(*order);
    EXPECT_FALSE(data->SketchForCurrentRecord()); // no position: the placeholder
    data->First(QStringLiteral("frdOrderPosSpec"));
    data->Next(QStringLiteral("frdOrderPosSpec"));
    const SketchRoutine sketch = data->SketchForCurrentRecord();
    ASSERT_TRUE(sketch);
    data->Next(QStringLiteral("frdOrderPosSpec")); // the routine keeps its position

    const QRectF rect(10, 10, 300, 240);
    auto image = [&](const std::function<void(QPainter &)> &draw) {
        QImage picture(320, 260, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        draw(painter);
        return picture;
    };
    const QImage drawn = image([&](QPainter &p) { sketch(p, rect); });
    EXPECT_EQ(drawn, image([&](QPainter &p) { order->Positions(1)->Draw(p, rect, 1.0, AllSizeGridOptions); }));
    EXPECT_NE(drawn, image([](QPainter &) {}));
}

// A PDF replays the clips of the objects painted before; the sketch of a position after a text
// in its band must still show on paper.
TEST_F(ReportDataTest, SketchAfterATextInItsBandShowsInPdf)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    data->PrepareReportData(*order);
    data->First(QStringLiteral("frdOrderPosSpec"));
    ReportItem text;
    text.rect = QRectF(0, 0, 8, 30);
    text.text = QStringLiteral("001");
    text.frame.left = text.frame.top = text.frame.right = text.frame.bottom = true;
    ReportItem sketch;
    sketch.kind = ReportItem::Kind::Sketch;
    sketch.rect = QRectF(10, 0, 40, 30);
    sketch.sketch = data->SketchForCurrentRecord();
    ReportDocument document;
    document.pages.resize(1);
    document.pages[0].size = QSizeF(60, 40);
    document.pages[0].bands.push_back({QStringLiteral("Positions"), ReportBandType::MasterData, QRectF(0, 0, 60, 30), false,
                                       {text, sketch}});
    QTemporaryDir dir;
    SaveReportPdf(document, dir.filePath(QStringLiteral("sketch.pdf")));
    QProcess process;
    process.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                             dir.filePath(QStringLiteral("sketch.pdf")), dir.filePath(QStringLiteral("sketch"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QImage page(dir.filePath(QStringLiteral("sketch.png")));
    ASSERT_FALSE(page.isNull());
    const int sketchLeft = qRound(11 * 96 / 25.4); // right of the text
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = sketchLeft; x < page.width(); ++x)
            inked += qGray(page.pixel(x, y)) < 160 ? 1 : 0;
    EXPECT_GT(inked, 100);
}

} // namespace
