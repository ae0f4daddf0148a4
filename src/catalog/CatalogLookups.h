#pragma once

#include "catalog/CatalogSnapshot.h"
#include "catalog/PriceContext.h"
#include "core/Money.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// Small read-only questions answered from one catalog table by key. Keys are compared
// exactly (case-sensitive). A "silent" lookup gives an empty or default value for a missing
// key; the others raise zxf::Error with the message the user is shown.
namespace zxf {

// The manufacturer numbers, name and unit of an article.
struct ArticleInfo
{
    QString ProdArticle;
    QString ProdArticle2;
    QString Name;
    QString Unit;
};

// A complect's printed name and whether it is printed at all.
struct ComplectPrintInfo
{
    QString PrintName;
    bool Printable = false;
};

// The rebate values behind a rebate code.
struct FalzParams
{
    int FalzLuft = 0;
    int FalzSize = 0;
    int FalzPos = 0;
};

// The words that write an amount of a currency in words.
struct CurrencyWords
{
    QString Nominative;
    QString Genitive;
    QString GenitivePlural;
    int Gender = 0;
    QString DecNominative;
    QString DecGenitive;
    QString DecGenitivePlural;
    int DecGender = 0;
    int Dec = 0;
};

// Articles ("Catalog.DB")
const ArticleRow *LocateArticle(const CatalogSnapshot &catalog, const QString &id);
// which 0: `ProdArticle2` when `UseArticle` is 2, else `ProdArticle`; 1: `ProdArticle`;
// 2: `ProdArticle2`; any other: empty.
QString GetProdArticle(const CatalogSnapshot &catalog, const QString &id, int which, bool silent = false);
ArticleInfo GetArticleInfo(const CatalogSnapshot &catalog, const QString &id, bool silent = false);
QString GetArticleUnit(const CatalogSnapshot &catalog, const QString &id);
QString GetArticleName(const CatalogSnapshot &catalog, const QString &id, bool silent = false);
// The article's unit price in the context's currency, changed by its price group (0 for a
// missing article when silent). A found article whose price cannot be computed raises also
// when silent: a zero current rate, a currency without a rate, a missing price group.
Money GetArticlePrice(const CatalogSnapshot &catalog, const PriceContext &prices, const QString &id,
                      bool silent = false);
// Any column of "Catalog.DB" by name (letter case ignored); null when id or fieldName is
// empty or there is no such column.
QVariant GetCatalogFieldValue(const CatalogSnapshot &catalog, const QString &id, const QString &fieldName,
                              bool silent = false);
bool IsVirtualArticle(const CatalogSnapshot &catalog, const QString &id);

// Price groups ("PriceGrp.DB"): the value of "Reduce_" followed by index + 1.
double GetPriceGroupReduce(const CatalogSnapshot &catalog, int group, int index);

// Complects ("FrnComp.DB", "FrnSide.DB")
const ComplectRow *FindComplect(const CatalogSnapshot &catalog, const QString &id);
QString GetComplectName(const CatalogSnapshot &catalog, const QString &id);
bool TryGetComplectName(const CatalogSnapshot &catalog, const QString &id, QString &name);
int GetComplectGroup(const CatalogSnapshot &catalog, const QString &id);
int GetComplectImage(const CatalogSnapshot &catalog, const QString &id);
int GetComplectScreenColor(const CatalogSnapshot &catalog, const QString &id);
ComplectPrintInfo GetComplectPrintInfo(const CatalogSnapshot &catalog, const QString &id);
int GetSideHandleDirect(const CatalogSnapshot &catalog, const QString &complect, int side);

// Parameter lists ("ParamList.DB"): a code is looked up only in its own hundred.
FalzParams ReadFalzParams(const CatalogSnapshot &catalog, int code, bool silent = false);
double ReadDornMass(const CatalogSnapshot &catalog, int code, bool silent = false);
std::uint8_t ReadStulpType(const CatalogSnapshot &catalog, int code, bool silent = false);
std::uint8_t ReadOpenType(const CatalogSnapshot &catalog, int code, bool silent = false);
QString GetFalzName(const CatalogSnapshot &catalog, int code);
QString GetDornName(const CatalogSnapshot &catalog, int code);
QString GetStulpName(const CatalogSnapshot &catalog, int code);
QString GetOpenTypeName(const CatalogSnapshot &catalog, int code);

// Systems, striker systems, colours ("SysList.DB", "SysProf.DB", "COLORSET.DB")
int GetSystemCommonGroup(const CatalogSnapshot &catalog, const QString &id, bool silent = false);
QString GetSystemName(const CatalogSnapshot &catalog, const QString &id);
QString GetSystemBaseColor(const CatalogSnapshot &catalog, const QString &id);
QString GetStrikerSystemName(const CatalogSnapshot &catalog, const QString &id);
QString GetColorName(const CatalogSnapshot &catalog, const QString &color);

// Currencies ("Currency.DB")
QString GetCurrencyName(const CatalogSnapshot &catalog, int id);
int GetCurrencyDecimals(const CatalogSnapshot &catalog, int id);
// Fills words and returns true; leaves words unchanged and returns false for a missing currency.
bool GetCurrencyWords(const CatalogSnapshot &catalog, int id, CurrencyWords &words);

} // namespace zxf
