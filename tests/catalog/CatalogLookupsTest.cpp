/*
 * Checks the catalog lookups against the fixture's snapshot `catalog`. Each lookup is a case that
 * must either return a value or throw an Error with an exact message. The cases cover articles,
 * catalog fields by name, price groups, complects, parameter lists, systems, colours and
 * currencies. The currency tests load rates from the snapshot into a CurrencyRates list. They then
 * check rate lookup, price conversion on Money raw values, and article pricing through a
 * PriceContext that pairs a current currency with an optional rate list. The last test replaces
 * the process-wide current context and resets it to a default one.
 */
#include "SnapshotFixture.h"

#include "catalog/CatalogLookups.h"
#include "catalog/CurrencyRates.h"
#include "catalog/PriceContext.h"
#include "core/Error.h"

#include <functional>
#include <optional>

using namespace zxf;

namespace {

// Source literals hold Cyrillic text, so they are read as UTF-8.
QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// Runs a case that either returns a value or raises a message; exactly one is expected.
void expectResult(const char *what, const std::function<QVariant()> &call, const QVariant &expected,
                  const char *error)
{
    try {
        const QVariant actual = call();
        if (error)
            ADD_FAILURE() << what << ": expected the message " << error;
        else
            EXPECT_EQ(actual, expected) << what << ": got " << actual.toString().toStdString();
    } catch (const Error &e) {
        if (!error)
            ADD_FAILURE() << what << ": raised " << e.what();
        else
            EXPECT_EQ(e.message(), u(error)) << what;
    }
}

using CatalogLookupsTest = SnapshotFixture;

TEST_F(CatalogLookupsTest, LookupsAnswerByKeyWithTheirMessagesAndDefaults)
{
    const CatalogSnapshot &c = *catalog;
    // The four fields are joined with '|', so a silent miss shows as "|||".
    const auto info = [&](const char *id, bool silent) {
        const ArticleInfo i = GetArticleInfo(c, id, silent);
        return QVariant(QStringList{i.ProdArticle, i.ProdArticle2, i.Name, i.Unit}.join(QLatin1Char('|')));
    };
    const auto printInfo = [&](const char *id) {
        const ComplectPrintInfo p = GetComplectPrintInfo(c, id);
        return QVariant(p.PrintName + (p.Printable ? QStringLiteral("|1") : QStringLiteral("|0")));
    };
    // A silent miss gives "0/0/0", showing that all three parameters default to zero.
    const auto falz = [&](int code, bool silent) {
        const FalzParams p = ReadFalzParams(c, code, silent);
        return QVariant(QStringLiteral("%1/%2/%3").arg(p.FalzLuft).arg(p.FalzSize).arg(p.FalzPos));
    };
    const auto complectName = [&](const char *id) {
        // Starts as "stale", so the missing case ("|0") shows that a miss clears the name as well
        // as returning false.
        QString name = QStringLiteral("stale");
        const bool found = TryGetComplectName(c, id, name);
        return QVariant(name + (found ? QStringLiteral("|1") : QStringLiteral("|0")));
    };
    // GetProdArticle and GetArticleInfo share this miss message. Its parts are separated by
    // "\r\n".
    const char *missingProdArticle = "В каталоге отсутствуют данные для [NOPE]!\r\n(Поиск [Артикул производителя] через [Код])";

    struct Case
    {
        const char *what;
        std::function<QVariant()> call;
        QVariant expected;
        // Null by default, so a case that gives only a value must return it.
        const char *error = nullptr;
    };
    // Kind 0 gives the second production article when the article's UseArticle is 2. Article ids
    // are case-sensitive, while catalog field names are not. Unknown, empty field names or empty
    // ids give a null QVariant. Parameter codes resolve only within their own hundred (101 rebate,
    // 201 backset, 301 stulp, 401 opening type), so 201 as a rebate fails. A missing complect's
    // screen colour and a missing currency's decimals have fixed defaults.
    const Case cases[] = {
        // Articles
        {"prod article 0 without UseArticle 2", [&] { return GetProdArticle(c, "A1", 0); }, "P-1"},
        {"prod article 0 with UseArticle 2", [&] { return GetProdArticle(c, "A2", 0); }, "P-2b"},
        {"prod article 1", [&] { return GetProdArticle(c, "A2", 1); }, "P-2"},
        {"prod article 2", [&] { return GetProdArticle(c, "A1", 2); }, "P-1b"},
        {"prod article of another kind", [&] { return GetProdArticle(c, "A1", 3); }, ""},
        {"prod article missing", [&] { return GetProdArticle(c, "NOPE", 0); }, {}, missingProdArticle},
        {"prod article missing, silent", [&] { return GetProdArticle(c, "NOPE", 0, true); }, ""},
        {"keys are case-sensitive", [&] { return GetArticleName(c, "a1"); }, u("Строчная")},
        {"article info", [&] { return info("A1", false); }, u("P-1|P-1b|Петля|шт")},
        {"article info missing", [&] { return info("NOPE", false); }, {}, missingProdArticle},
        {"article info missing, silent", [&] { return info("NOPE", true); }, "|||"},
        {"unit", [&] { return GetArticleUnit(c, "A2"); }, u("шт")},
        {"unit missing", [&] { return GetArticleUnit(c, "NOPE"); }, {},
         "В каталоге отсутствуют данные для [NOPE]!\r\n(Поиск [Ед.изм] через [Код])"},
        {"name missing", [&] { return GetArticleName(c, "NOPE"); }, {},
         "В каталоге отсутствуют данные для [NOPE]!\r\n(Поиск [Наименование] через [Код])"},
        {"name missing, silent", [&] { return GetArticleName(c, "NOPE", true); }, ""},
        {"virtual article", [&] { return IsVirtualArticle(c, "V1"); }, true},
        {"ordinary article", [&] { return IsVirtualArticle(c, "A1"); }, false},
        {"virtual test of a missing article", [&] { return IsVirtualArticle(c, "NOPE"); }, false},
        // Catalog columns by name, also those the in-memory catalog does not hold
        {"field held in memory", [&] { return GetCatalogFieldValue(c, "A1", "Name"); }, u("Петля")},
        {"field from the database, case ignored", [&] { return GetCatalogFieldValue(c, "A1", "gost"); }, u("ГОСТ 538")},
        {"BCD field from the database", [&] { return GetCatalogFieldValue(c, "A1", "Weight"); }, 1.25},
        {"long field from the database", [&] { return GetCatalogFieldValue(c, "A1", "MinLength"); }, 40},
        {"money field", [&] { return GetCatalogFieldValue(c, "A1", "Price"); }, 100.0},
        {"money field as stored, beyond four decimals", [&] { return GetCatalogFieldValue(c, "A7", "Price"); }, 12.34567},
        {"unknown field", [&] { return GetCatalogFieldValue(c, "A1", "NoSuchField"); }, QVariant()},
        {"empty field name", [&] { return GetCatalogFieldValue(c, "A1", ""); }, QVariant()},
        {"empty id", [&] { return GetCatalogFieldValue(c, "", "Name"); }, QVariant()},
        {"field of a missing article", [&] { return GetCatalogFieldValue(c, "NOPE", "Name"); }, {},
         "В каталоге не найден материал с кодом [NOPE]!"},
        {"field of a missing article, silent", [&] { return GetCatalogFieldValue(c, "NOPE", "Name", true); }, QVariant()},
        // Price groups
        {"Reduce_1", [&] { return GetPriceGroupReduce(c, 1, 0); }, -10.0},
        {"Reduce_2", [&] { return GetPriceGroupReduce(c, 1, 1); }, 7.0},
        {"Reduce_10", [&] { return GetPriceGroupReduce(c, 2, 9); }, 1.25},
        {"missing price group", [&] { return GetPriceGroupReduce(c, 3, 0); }, {},
         "В каталоге ценовых групп отсутствуют данные для группы [3]!"},
        {"no such reduce field", [&] { return GetPriceGroupReduce(c, 1, 10); }, {},
         "В каталоге ценовых групп нет поля [Reduce_11]!"},
        // Complects
        {"complect found", [&] { return FindComplect(c, "K1") != nullptr; }, true},
        {"complect not found", [&] { return FindComplect(c, "k1") != nullptr; }, false},
        {"complect name", [&] { return GetComplectName(c, "K1"); }, u("Поворотно-откидной")},
        {"complect name missing", [&] { return GetComplectName(c, "NOPE"); }, {},
         "В БД комплектов фурнитур отсутствуют\r\nданные для комплекта [NOPE]"},
        {"try complect name", [&] { return complectName("K2"); }, u("Без сторон|1")},
        {"try complect name missing", [&] { return complectName("NOPE"); }, "|0"},
        {"complect group", [&] { return GetComplectGroup(c, "K1"); }, 3},
        {"complect group missing", [&] { return GetComplectGroup(c, "NOPE"); }, 0},
        {"complect image", [&] { return GetComplectImage(c, "K1"); }, 4},
        {"complect image missing", [&] { return GetComplectImage(c, "NOPE"); }, 0},
        {"screen colour", [&] { return GetComplectScreenColor(c, "K1"); }, 255},
        {"screen colour missing is white", [&] { return GetComplectScreenColor(c, "NOPE"); }, 16777215},
        {"print info", [&] { return printInfo("K1"); }, u("ПО комплект|1")},
        {"print info not printable", [&] { return printInfo("K2"); }, u("Не печатать|0")},
        {"print info missing", [&] { return printInfo("NOPE"); }, "|0"},
        {"handle direction of a side", [&] { return GetSideHandleDirect(c, "K1", 1); }, 1},
        {"handle direction of a missing side", [&] { return GetSideHandleDirect(c, "K1", 3); }, 0},
        {"handle direction of a complect without sides", [&] { return GetSideHandleDirect(c, "K2", 1); }, 0},
        // Parameter lists: each code only within its own hundred
        {"rebate", [&] { return falz(101, false); }, "12/18/9"},
        {"rebate code of the backset range", [&] { return falz(201, false); }, {},
         "В БД параметров фальца отсутствуют данные для кода [201]!"},
        {"rebate code beyond the lists", [&] { return falz(501, false); }, {},
         "В БД параметров фальца отсутствуют данные для кода [501]!"},
        {"rebate missing, silent", [&] { return falz(102, true); }, "0/0/0"},
        {"backset", [&] { return ReadDornMass(c, 201); }, 15.5},
        {"backset code of the rebate range", [&] { return ReadDornMass(c, 101); }, {},
         "В БД параметров дорнмасса отсутствуют данные для кода [101]!"},
        {"backset missing, silent", [&] { return ReadDornMass(c, 202, true); }, 0.0},
        {"stulp type", [&] { return int(ReadStulpType(c, 301)); }, 2},
        {"stulp type missing", [&] { return int(ReadStulpType(c, 302)); }, {},
         "В БД типов штульпа отсутствуют данные для кода [302]!"},
        {"stulp type missing, silent", [&] { return int(ReadStulpType(c, 302, true)); }, 0},
        {"opening type", [&] { return int(ReadOpenType(c, 401)); }, 1},
        {"opening type code of the rebate range", [&] { return int(ReadOpenType(c, 101)); }, {},
         "В БД типов открываний створок отсутствуют данные для кода [101]!"},
        {"opening type missing, silent", [&] { return int(ReadOpenType(c, 101, true)); }, 0},
        {"rebate name", [&] { return GetFalzName(c, 101); }, "12/18-9"},
        {"rebate name of a backset code", [&] { return GetFalzName(c, 201); }, ""},
        {"backset name", [&] { return GetDornName(c, 201); }, u("Дорн 15")},
        {"stulp name", [&] { return GetStulpName(c, 301); }, u("Штульп")},
        {"opening type name", [&] { return GetOpenTypeName(c, 401); }, u("Поворотное")},
        {"opening type name beyond the lists", [&] { return GetOpenTypeName(c, 501); }, ""},
        // Systems and colours
        {"common group", [&] { return GetSystemCommonGroup(c, "100"); }, 10},
        {"common group missing", [&] { return GetSystemCommonGroup(c, "999"); }, {},
         "В БД отсутствуют данные для системы [999]!"},
        {"common group missing, silent", [&] { return GetSystemCommonGroup(c, "999", true); }, 0},
        {"system name", [&] { return GetSystemName(c, "P1"); }, u("Профиль")},
        {"system name missing", [&] { return GetSystemName(c, "999"); }, ""},
        {"base colour", [&] { return GetSystemBaseColor(c, "100"); }, "WH"},
        {"base colour missing", [&] { return GetSystemBaseColor(c, "999"); }, ""},
        {"striker system name: first row", [&] { return GetStrikerSystemName(c, "S1"); }, u("Планки S1")},
        {"striker system name missing", [&] { return GetStrikerSystemName(c, "S9"); }, ""},
        {"colour name", [&] { return GetColorName(c, "BR"); }, u("Коричневый")},
        {"colour name of no colour", [&] { return GetColorName(c, ""); }, ""},
        {"colour name missing", [&] { return GetColorName(c, "wh"); }, ""},
        // Currencies
        {"currency name", [&] { return GetCurrencyName(c, 2); }, "EUR"},
        {"currency name missing", [&] { return GetCurrencyName(c, 9); }, ""},
        {"currency decimals", [&] { return GetCurrencyDecimals(c, 3); }, 0},
        {"currency decimals missing", [&] { return GetCurrencyDecimals(c, 9); }, 2},
    };
    // Every case runs even after one fails, and each failure names its case by the what text.
    for (const Case &tc : cases)
        expectResult(tc.what, tc.call, tc.expected, tc.error);
}

TEST_F(CatalogLookupsTest, CurrencyWordsFillTheRecordOrLeaveItAlone)
{
    CurrencyWords words;
    // Currency 1 fills all the word forms and the decimal settings checked below.
    ASSERT_TRUE(GetCurrencyWords(*catalog, 1, words));
    EXPECT_EQ(words.Nominative, u("рубль"));
    EXPECT_EQ(words.GenitivePlural, u("рублей"));
    EXPECT_EQ(words.DecGenitive, u("копейки"));
    EXPECT_EQ(words.DecGender, 1);
    EXPECT_EQ(words.Dec, 2);

    words.Nominative = QStringLiteral("kept");
    // A miss returns false and leaves the record as it was: Nominative keeps "kept" and Dec keeps
    // the 2 from the first call.
    EXPECT_FALSE(GetCurrencyWords(*catalog, 9, words));
    EXPECT_EQ(words.Nominative, QStringLiteral("kept"));
    EXPECT_EQ(words.Dec, 2);
}

TEST_F(CatalogLookupsTest, RateListFollowsTheCurrencyTable)
{
    CurrencyRates rates{{7, 7.0}};
    // The preset entry {7, 7.0} is dropped. The list holds only the table's rows in table order,
    // including currency 4 with a zero rate.
    LoadCurrencyRates(*catalog, rates);
    EXPECT_EQ(rates, (CurrencyRates{{2, 90.5}, {1, 1.0}, {3, 80.25}, {4, 0.0}}));

    struct Case
    {
        const CurrencyRates *list;
        int id;
        double rate;
        int index;
    };
    // With a repeated id the first entry wins, for both the rate and the index.
    const CurrencyRates duplicate{{5, 1.5}, {5, 2.5}};
    // A missing id gives rate -1 and index -1. A null list gives rate 0 and index -1.
    const Case cases[] = {
        {&rates, 3, 80.25, 2}, {&rates, 9, -1, -1}, {nullptr, 3, 0, -1}, {&duplicate, 5, 1.5, 0},
    };
    for (const Case &tc : cases) {
        EXPECT_EQ(GetCurrencyRate(tc.list, tc.id), tc.rate) << tc.id;
        EXPECT_EQ(IndexOfCurrency(tc.list, tc.id), tc.index) << tc.id;
    }
}

TEST_F(CatalogLookupsTest, ConvertPriceRefusesAZeroRateAndAMissingRate)
{
    CurrencyRates rates;
    LoadCurrencyRates(*catalog, rates);
    // Raw 10000 is 1.0000 here, so hundred is 100.0000.
    const Money hundred = Money::fromRaw(1000000);
    // The price times its currency's rate, divided by the current value: 100 x 90.5 / 1 = 9050,
    // raw 90500000.
    EXPECT_EQ(ConvertPrice(&rates, 2, Money::fromRaw(10000), hundred), Money::fromRaw(90500000));
    // 100 x 1 / 90.5 = 1.10497, rounded to four places as 1.1050.
    EXPECT_EQ(ConvertPrice(&rates, 1, Money::fromRaw(905000), hundred), Money::fromRaw(11050)); // 1.10497 -> 1.1050
    // A zero current value is refused before any division.
    expectResult("zero current rate", [&] { return qlonglong(ConvertPrice(&rates, 1, Money(), hundred).raw()); }, {},
                 "Значение текущей валюты = 0!");
    expectResult("currency without a rate", [&] { return qlonglong(ConvertPrice(&rates, 9, Money::fromRaw(10000), hundred).raw()); },
                 {}, "Курс валюты [9] не найден в списке курсов!");
    // A null rate list is reported like a currency missing from the list.
    expectResult("no rate list", [&] { return qlonglong(ConvertPrice(nullptr, 1, Money::fromRaw(10000), hundred).raw()); }, {},
                 "Курс валюты [1] не найден в списке курсов!");
}

TEST_F(CatalogLookupsTest, ArticlePriceInTheCurrentCurrencyWithThePriceGroup)
{
    CurrencyRates rates;
    LoadCurrencyRates(*catalog, rates);
    struct Case
    {
        const char *what;
        int currency;
        bool withRates;
        const char *id;
        bool silent;
        qint64 expectedRaw;
        const char *error = nullptr;
    };
    // Silence covers only a missing article. A missing or zero current rate and an unknown article
    // currency still throw when silent. "missing article, silent, no rate list" gives 0 without
    // error, so the article is looked up before the rates are checked.
    const Case cases[] = {
        {"same currency", 1, true, "A1", false, 1000000},
        {"converted, then lowered by its group", 1, true, "A2", false, 8145000}, // 10 x 90.5 = 905, -10 %
        {"group -10 lowers 100 to 90", 1, true, "A5", false, 900000},
        {"group +5.5, rounded to four decimals", 1, true, "A6", false, 351666}, // 33.3333 x 1.055 = 35.16663
        {"stored price taken as money", 1, true, "A7", false, 123457},           // 12.34567
        {"into a stronger currency", 2, true, "A1", false, 11050},              // 100 / 90.5
        {"between two foreign currencies", 3, true, "A2", false, 101496},       // 11.2773 x 0.9
        {"keys are case-sensitive", 1, true, "a1", false, 10000},
        {"missing article", 1, true, "NOPE", false, 0,
         "В каталоге отсутствуют данные для [NOPE]!\r\n(Поиск [Наименование] через [Код])"},
        {"missing article, silent", 1, true, "NOPE", true, 0},
        {"missing article, silent, no rate list", 1, false, "NOPE", true, 0},
        {"no rate list", 1, false, "A1", false, 0, "Значение текущей валюты = 0!"},
        {"no rate list, silent", 1, false, "A1", true, 0, "Значение текущей валюты = 0!"},
        {"current rate zero", 4, true, "A1", false, 0, "Значение текущей валюты = 0!"},
        {"article currency without a rate", 1, true, "A9", false, 0, "Курс валюты [9] не найден в списке курсов!"},
        {"article currency without a rate, silent", 1, true, "A9", true, 0,
         "Курс валюты [9] не найден в списке курсов!"},
        {"current currency without a rate", 7, true, "A1", false, 0, "Курс валюты [7] не найден в списке курсов!"},
        {"missing price group", 1, true, "AG", false, 0, "В каталоге ценовых групп отсутствуют данные для группы [8]!"},
    };
    for (const Case &tc : cases) {
        // Each case builds its own context, with or without the loaded rates, so the cases do not
        // affect one another.
        const PriceContext prices(tc.currency, tc.withRates ? std::optional(rates) : std::nullopt);
        expectResult(
            tc.what, [&] { return qlonglong(GetArticlePrice(*catalog, prices, tc.id, tc.silent).raw()); },
            QVariant(qlonglong(tc.expectedRaw)), tc.error);
    }
}

TEST_F(CatalogLookupsTest, TheCurrentPriceContextIsReplacedAsAWhole)
{
    // Sets the current currency and its rates together in one call.
    PriceContext::setCurrent(PriceContext(2, CurrencyRates{{2, 90.5}, {1, 1.0}}));
    // A1 costs 100 in currency 1, so in currency 2 it is 100 x 1 / 90.5 = 1.1050.
    EXPECT_EQ(GetArticlePrice(*catalog, PriceContext::current(), "A1"), Money::fromRaw(11050));
    PriceContext::setCurrent(PriceContext());
    // A default context has no rate list, so the earlier rates do not survive the reset.
    EXPECT_EQ(PriceContext::current().rates(), nullptr);
}

} // namespace
