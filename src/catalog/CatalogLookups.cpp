/*
 * Answers small lookups against a CatalogSnapshot held in memory: each function fetches one row by
 * key through the snapshot's accessors and returns a field of it, a default, or raises zxf::Error
 * with a Russian message for the user. Where a function takes `silent`, that flag chooses between
 * the empty or default answer and raising. Parameter codes pass through paramInRange, so each kind
 * of parameter is found only in its own hundred. GetCatalogFieldValue serves a column from the
 * in-memory row when heldArticleColumns has a getter for it, and otherwise runs a query on the
 * database connection the snapshot names. GetArticlePrice converts the stored price into the
 * context's currency and then scales it by the first Reduce value of the article's price group.
 */
#include "catalog/CatalogLookups.h"

#include "catalog/CatalogSchema.h"
#include "core/Error.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace zxf {

namespace {

// Screen colour that GetComplectScreenColor gives for a complect the catalog lacks.
constexpr int kWhite = 16777215;
// Decimals that GetCurrencyDecimals reports for a currency id the catalog lacks.
constexpr int kDefaultCurrencyDecimals = 2;

// Being [[noreturn]] lets callers fall through after this call without returning, so a null row is
// never dereferenced. The message names both the id and the column that was searched.
[[noreturn]] void raiseMissingArticle(const QString &id, const QString &column)
{
    throw Error(QStringLiteral("В каталоге отсутствуют данные для [%1]!\r\n(Поиск [%2] через [Код])").arg(id, column));
}

// Function-local static, built once on first use and returned by reference, so callers do not
// rebuild the text each time.
const QString &prodArticleColumn()
{
    static const QString column = QStringLiteral("Артикул производителя");
    return column;
}

const QString &nameColumn()
{
    static const QString column = QStringLiteral("Наименование");
    return column;
}

// The row of a parameter code within its hundred (rebate 100.., backset 200.., ...).
const ParamRow *paramInRange(const CatalogSnapshot &catalog, int code, int first)
{
    // The range is first to first + 99: with first 100, code 150 is looked up, while code 250
    // gives null without touching the catalog.
    if (code < first || code > first + 99)
        return nullptr;
    return catalog.param(code);
}

QString paramName(const CatalogSnapshot &catalog, int code, int first)
{
    // An out-of-range code and a missing row both give an empty name; this never raises.
    const ParamRow *row = paramInRange(catalog, code, first);
    return row ? row->Name : QString();
}

// The Catalog columns the in-memory catalog holds; other columns are read from the database.
// "Price" is not among them: the catalog holds it as money for the price rule, while a report
// asking for the column gets the amount as stored, with all its decimals.
const QHash<QString, std::function<QVariant(const ArticleRow &)>> &heldArticleColumns()
{
    using Getter = std::function<QVariant(const ArticleRow &)>;
    // Built once on first use. Keys must match the schema's spelling of the field name exactly,
    // because the lookup in GetCatalogFieldValue uses the FieldDef name with a case-sensitive
    // hash.
    static const QHash<QString, Getter> columns = {
        {QStringLiteral("ID"), [](const ArticleRow &r) { return QVariant(r.ID); }},
        {QStringLiteral("Group"), [](const ArticleRow &r) { return QVariant(r.Group); }},
        {QStringLiteral("System"), [](const ArticleRow &r) { return QVariant(r.System); }},
        {QStringLiteral("Article"), [](const ArticleRow &r) { return QVariant(r.Article); }},
        {QStringLiteral("ProdArticle"), [](const ArticleRow &r) { return QVariant(r.ProdArticle); }},
        {QStringLiteral("ProdArticle2"), [](const ArticleRow &r) { return QVariant(r.ProdArticle2); }},
        {QStringLiteral("ProdArticle3"), [](const ArticleRow &r) { return QVariant(r.ProdArticle3); }},
        {QStringLiteral("UseArticle"), [](const ArticleRow &r) { return QVariant(r.UseArticle); }},
        {QStringLiteral("Name"), [](const ArticleRow &r) { return QVariant(r.Name); }},
        {QStringLiteral("Unit"), [](const ArticleRow &r) { return QVariant(r.Unit); }},
        {QStringLiteral("Integer"), [](const ArticleRow &r) { return QVariant(r.Integer); }},
        {QStringLiteral("MinTrade"), [](const ArticleRow &r) { return QVariant(r.MinTrade); }},
        {QStringLiteral("PriceGrp"), [](const ArticleRow &r) { return QVariant(r.PriceGrp); }},
        {QStringLiteral("Currency"), [](const ArticleRow &r) { return QVariant(r.Currency); }},
        {QStringLiteral("Use"), [](const ArticleRow &r) { return QVariant(r.Use); }},
        {QStringLiteral("CommonUse"), [](const ArticleRow &r) { return QVariant(r.CommonUse); }},
        {QStringLiteral("Virtual"), [](const ArticleRow &r) { return QVariant(r.Virtual); }},
    };
    return columns;
}

const FieldDef *catalogField(const QString &fieldName)
{
    // Gives null when the schema has no Catalog table, and likewise when no field matches.
    const TableDef *table = FindTable(QStringLiteral("Catalog"));
    if (!table)
        return nullptr;
    // A linear scan that ignores letter case, so "name" finds the field "Name"; the schema's own
    // spelling is then taken from the returned FieldDef.
    for (const FieldDef &field : table->fields)
        if (field.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

QVariant typedValue(const FieldDef &field, const QVariant &stored)
{
    // Alpha becomes text, the three integer types become int, and every other type becomes double.
    switch (field.type) {
    case FieldType::Alpha: return stored.toString();
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return stored.toInt();
    default: return stored.toDouble();
    }
}

// A column the in-memory catalog does not hold, read from the database it was loaded from.
QVariant readArticleColumn(const CatalogSnapshot &catalog, const QString &id, const FieldDef &field)
{
    const TableDef *table = FindTable(QStringLiteral("Catalog"));
    // Passing false looks up the existing connection the snapshot was loaded from without opening
    // it.
    const QSqlDatabase db = QSqlDatabase::database(catalog.connectionName(), false);
    QSqlQuery query(db);
    // Table and column names go through QuoteName; the id is bound as a parameter rather than
    // pasted into the statement.
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(QuoteName(field.name), QuoteName(table->name), QuoteName(QStringLiteral("ID"))));
    query.addBindValue(id);
    // A failed statement is raised with the same text used when a table cannot be opened.
    if (!query.exec())
        throw Error(TableOpenErrorText(*table, query.lastError().text()));
    // An id with no row in the database gives a null QVariant instead of an error.
    return query.next() ? typedValue(field, query.value(0)) : QVariant();
}

} // namespace

const ArticleRow *LocateArticle(const CatalogSnapshot &catalog, const QString &id)
{
    return catalog.article(id);
}

QString GetProdArticle(const CatalogSnapshot &catalog, const QString &id, int which, bool silent)
{
    const ArticleRow *row = catalog.article(id);
    if (!row) {
        // Only the missing article is excused by `silent`; an unknown `which` also gives empty
        // text, even when `silent` is false.
        if (silent)
            return {};
        raiseMissingArticle(id, prodArticleColumn());
    }
    switch (which) {
    // For example, UseArticle 2 returns ProdArticle2, while UseArticle 0 or 1 returns ProdArticle.
    case 0: return row->UseArticle == 2 ? row->ProdArticle2 : row->ProdArticle;
    case 1: return row->ProdArticle;
    case 2: return row->ProdArticle2;
    default: return {};
    }
}

ArticleInfo GetArticleInfo(const CatalogSnapshot &catalog, const QString &id, bool silent)
{
    const ArticleRow *row = catalog.article(id);
    if (!row) {
        if (silent)
            return {};
        // The error names the manufacturer-article column, as GetProdArticle does.
        raiseMissingArticle(id, prodArticleColumn());
    }
    return {row->ProdArticle, row->ProdArticle2, row->Name, row->Unit};
}

QString GetArticleUnit(const CatalogSnapshot &catalog, const QString &id)
{
    const ArticleRow *row = catalog.article(id);
    // No silent form: a missing article always raises here.
    if (!row)
        raiseMissingArticle(id, QStringLiteral("Ед.изм"));
    return row->Unit;
}

QString GetArticleName(const CatalogSnapshot &catalog, const QString &id, bool silent)
{
    const ArticleRow *row = catalog.article(id);
    if (!row) {
        if (silent)
            return {};
        raiseMissingArticle(id, nameColumn());
    }
    return row->Name;
}

Money GetArticlePrice(const CatalogSnapshot &catalog, const PriceContext &prices, const QString &id, bool silent)
{
    const Money currentRate = prices.currentRate();
    const ArticleRow *row = catalog.article(id);
    if (!row) {
        if (silent)
            return {};
        raiseMissingArticle(id, nameColumn());
    }
    // A rate list without the current currency would give the rate -1 and a negative price.
    if (prices.rates() && !prices.hasCurrentRate())
        throw Error(QStringLiteral("Курс валюты [%1] не найден в списке курсов!").arg(prices.currency()));
    // Converts the stored price from the article's currency at the current rate.
    Money price = ConvertPrice(prices.rates(), row->Currency, currentRate, row->Price);
    // Price group 0 means the price stays as converted.
    if (row->PriceGrp != 0) {
        // Uses Reduce_1 (index 0) as a percentage, passed through Money first. For example, price
        // 200 with reduce -10 gives 200 * 90 / 100 = 180; a missing group raises from
        // GetPriceGroupReduce.
        const double reduce = Money::fromDouble(GetPriceGroupReduce(catalog, row->PriceGrp, 0)).toDouble();
        price = Money::fromDouble(price.toDouble() * (100 + reduce) / 100);
    }
    return price;
}

QVariant GetCatalogFieldValue(const CatalogSnapshot &catalog, const QString &id, const QString &fieldName, bool silent)
{
    // Empty input gives null even when not silent.
    if (id.isEmpty() || fieldName.isEmpty())
        return {};
    const ArticleRow *row = catalog.article(id);
    if (!row) {
        if (silent)
            return {};
        // A missing article here gets its own message, not raiseMissingArticle's.
        throw Error(QStringLiteral("В каталоге не найден материал с кодом [%1]!").arg(id));
    }
    const FieldDef *field = catalogField(fieldName);
    // An unknown column gives null, whatever `silent` says.
    if (!field)
        return {};
    const auto &held = heldArticleColumns();
    // Looked up by the schema's spelling of the name, so any letter case the caller used still
    // finds the getter.
    const auto getter = held.constFind(field->name);
    if (getter != held.constEnd())
        return (*getter)(*row);
    // Columns not held in memory, Price among them, cost one database query per call.
    return readArticleColumn(catalog, id, *field);
}

bool IsVirtualArticle(const CatalogSnapshot &catalog, const QString &id)
{
    const ArticleRow *row = catalog.article(id);
    // Only Virtual equal to 1 counts; a missing article is not virtual.
    return row && row->Virtual == 1;
}

double GetPriceGroupReduce(const CatalogSnapshot &catalog, int group, int index)
{
    const PriceGroupRow *row = catalog.priceGroup(group);
    if (!row)
        throw Error(QStringLiteral("В каталоге ценовых групп отсутствуют данные для группы [%1]!").arg(group));
    // `index` is zero-based, while the message shows index + 1 to match the column names: index 0
    // is "Reduce_1".
    if (index < 0 || index >= static_cast<int>(row->Reduce.size()))
        throw Error(QStringLiteral("В каталоге ценовых групп нет поля [Reduce_%1]!").arg(index + 1));
    return row->Reduce[static_cast<std::size_t>(index)];
}

const ComplectRow *FindComplect(const CatalogSnapshot &catalog, const QString &id)
{
    return catalog.complect(id);
}

QString GetComplectName(const CatalogSnapshot &catalog, const QString &id)
{
    const ComplectRow *row = catalog.complect(id);
    if (!row)
        throw Error(QStringLiteral("В БД комплектов фурнитур отсутствуют\r\nданные для комплекта [%1]").arg(id));
    return row->Name;
}

bool TryGetComplectName(const CatalogSnapshot &catalog, const QString &id, QString &name)
{
    const ComplectRow *row = catalog.complect(id);
    // The name is cleared for a missing complect, so the caller never keeps a stale value.
    name = row ? row->Name : QString();
    return row != nullptr;
}

int GetComplectGroup(const CatalogSnapshot &catalog, const QString &id)
{
    const ComplectRow *row = catalog.complect(id);
    // A missing complect gives group 0; GetComplectImage likewise gives 0.
    return row ? row->Group : 0;
}

int GetComplectImage(const CatalogSnapshot &catalog, const QString &id)
{
    const ComplectRow *row = catalog.complect(id);
    return row ? row->Image : 0;
}

int GetComplectScreenColor(const CatalogSnapshot &catalog, const QString &id)
{
    const ComplectRow *row = catalog.complect(id);
    // A missing complect gets kWhite.
    return row ? row->ScrColor : kWhite;
}

ComplectPrintInfo GetComplectPrintInfo(const CatalogSnapshot &catalog, const QString &id)
{
    const ComplectRow *row = catalog.complect(id);
    if (!row)
        return {};
    // Printable is true only when the stored value is exactly 1.
    return {row->PrintName, row->Printable == 1};
}

int GetSideHandleDirect(const CatalogSnapshot &catalog, const QString &complect, int side)
{
    const ComplectSideRow *row = catalog.complectSide(complect, side);
    // Keyed by complect and side together; a missing pair gives 0.
    return row ? row->HandleDirect : 0;
}

FalzParams ReadFalzParams(const CatalogSnapshot &catalog, int code, bool silent)
{
    // Rebate codes are 100 to 199; dorn codes 200 to 299, stulp codes 300 to 399 and open types
    // 400 to 499 follow below.
    const ParamRow *row = paramInRange(catalog, code, 100);
    if (!row) {
        if (silent)
            return {};
        throw Error(QStringLiteral("В БД параметров фальца отсутствуют данные для кода [%1]!").arg(code));
    }
    return {row->FalzLuft, row->FalzSize, row->FalzPos};
}

double ReadDornMass(const CatalogSnapshot &catalog, int code, bool silent)
{
    const ParamRow *row = paramInRange(catalog, code, 200);
    if (!row) {
        if (silent)
            return 0;
        throw Error(QStringLiteral("В БД параметров дорнмасса отсутствуют данные для кода [%1]!").arg(code));
    }
    return row->DornMass;
}

std::uint8_t ReadStulpType(const CatalogSnapshot &catalog, int code, bool silent)
{
    const ParamRow *row = paramInRange(catalog, code, 300);
    if (!row) {
        if (silent)
            return 0;
        throw Error(QStringLiteral("В БД типов штульпа отсутствуют данные для кода [%1]!").arg(code));
    }
    // The stored value is narrowed to one byte.
    return static_cast<std::uint8_t>(row->StulpType);
}

std::uint8_t ReadOpenType(const CatalogSnapshot &catalog, int code, bool silent)
{
    const ParamRow *row = paramInRange(catalog, code, 400);
    if (!row) {
        if (silent)
            return 0;
        throw Error(QStringLiteral("В БД типов открываний створок отсутствуют данные для кода [%1]!").arg(code));
    }
    return static_cast<std::uint8_t>(row->OpenType);
}

// These name lookups never raise: a wrong or missing code gives empty text.
QString GetFalzName(const CatalogSnapshot &catalog, int code) { return paramName(catalog, code, 100); }
QString GetDornName(const CatalogSnapshot &catalog, int code) { return paramName(catalog, code, 200); }
QString GetStulpName(const CatalogSnapshot &catalog, int code) { return paramName(catalog, code, 300); }
QString GetOpenTypeName(const CatalogSnapshot &catalog, int code) { return paramName(catalog, code, 400); }

int GetSystemCommonGroup(const CatalogSnapshot &catalog, const QString &id, bool silent)
{
    // Keys are compared exactly, so a system id in a different letter case is missing.
    const SystemRow *row = catalog.system(id);
    if (!row) {
        if (silent)
            return 0;
        throw Error(QStringLiteral("В БД отсутствуют данные для системы [%1]!").arg(id));
    }
    return row->CommonGrp;
}

QString GetSystemName(const CatalogSnapshot &catalog, const QString &id)
{
    const SystemRow *row = catalog.system(id);
    return row ? row->Name : QString();
}

QString GetSystemBaseColor(const CatalogSnapshot &catalog, const QString &id)
{
    const SystemRow *row = catalog.system(id);
    return row ? row->BaseColor : QString();
}

QString GetStrikerSystemName(const CatalogSnapshot &catalog, const QString &id)
{
    const StrikerSystemRow *row = catalog.strikerSystem(id);
    return row ? row->Name : QString();
}

QString GetColorName(const CatalogSnapshot &catalog, const QString &color)
{
    // An empty colour gives an empty name without a lookup.
    if (color.isEmpty())
        return {};
    const ColorRow *row = catalog.color(color);
    return row ? row->Name : QString();
}

QString GetCurrencyName(const CatalogSnapshot &catalog, int id)
{
    const CurrencyRow *row = catalog.currency(id);
    return row ? row->Name : QString();
}

int GetCurrencyDecimals(const CatalogSnapshot &catalog, int id)
{
    const CurrencyRow *row = catalog.currency(id);
    // An unknown currency gets kDefaultCurrencyDecimals (2).
    return row ? row->Dec : kDefaultCurrencyDecimals;
}

bool GetCurrencyWords(const CatalogSnapshot &catalog, int id, CurrencyWords &words)
{
    const CurrencyRow *row = catalog.currency(id);
    if (!row)
        return false;
    // The nine values are assigned in CurrencyWords' member order: the unit's words and gender,
    // then the fractional unit's words and gender, then Dec.
    words = {row->Nominative,    row->Genitive,    row->GenitivePlural,    row->Gender, row->DecNominative,
             row->DecGenitive,   row->DecGenitivePlural, row->DecGender, row->Dec};
    return true;
}

} // namespace zxf
