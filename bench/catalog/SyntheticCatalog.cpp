/*
 * Fills a new catalog database with made-up but repeatable data. write() creates the file,
 * switches off the journal and disk syncing, and runs the five table writers inside one
 * transaction before committing. On any failure it rolls back, releases the handle, closes the
 * connection and rethrows. Each writer that draws random values seeds its own engine with a fixed
 * seed, so its rows depend only on the sizes and not on the other writers. Cross-references draw
 * indices below the configured sizes, so they name codes that articleId, setId and elementId also
 * produce for the rows themselves, and that the benchmarks use as lookup keys.
 */
#include "SyntheticCatalog.h"

#include "catalog/CatalogTableWriter.h"
#include "catalog/NamedDatabase.h"
#include "core/Error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <random>

using namespace zxf;

namespace {

const QString kConnection = QStringLiteral("synthetic-catalog");

// Built once on first use; mixes ASCII codes with Cyrillic ones, so colour comparisons meet both.
const QStringList &colors()
{
    static const QStringList list = {"WH", "BR", "SI", "GO", "BL", "RAL9016", "RAL8017",
                                     QString::fromUtf8("ДУБ"), QString::fromUtf8("ОРЕХ"), QString::fromUtf8("ЁЛЬ")};
    return list;
}

const QStringList &strikerSystems()
{
    static const QStringList list = {"S1", "S2", "S3"};
    return list;
}

// Thin wrapper over a Mersenne Twister engine: below(n) yields 0..n-1 inclusive and so needs n ≥
// 1, between yields values in [low, high), and pick therefore needs a non-empty list.
class Random
{
public:
    explicit Random(unsigned seed) : m_engine(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    double between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_engine); }
    const QString &pick(const QStringList &list) { return list.at(below(static_cast<int>(list.size()))); }

private:
    std::mt19937 m_engine;
};

// Any failed statement becomes an Error carrying the driver's message, which write() turns into a
// rollback.
void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw Error(query.lastError().text());
}

} // namespace

// Zero-padded to six digits: articleId(7) gives "ART-000007" and articleId(20) takes the other
// prefix, giving "АРТ-000020"; an n above 999999 gives a longer code.
QString SyntheticCatalog::articleId(int n)
{
    // Every tenth code Cyrillic, so that ordering by code page 1251 bytes matters.
    return (n % 10 == 0 ? QString::fromUtf8("АРТ-%1") : QStringLiteral("ART-%1")).arg(n, 6, 10, QLatin1Char('0'));
}

QString SyntheticCatalog::setId(int n)
{
    // Zero-padded to five digits, with every fifth code using the fromUtf8 prefix: setId(3) is
    // "K00003", setId(5) is "К00005".
    return (n % 5 == 0 ? QString::fromUtf8("К%1") : QStringLiteral("K%1")).arg(n, 5, 10, QLatin1Char('0'));
}

QString SyntheticCatalog::elementId(int n)
{
    // Every fourth code uses the Cyrillic prefix: elementId(8) is "ЭЛ00008", elementId(9) is
    // "EL00009".
    return (n % 4 == 0 ? QString::fromUtf8("ЭЛ%1") : QStringLiteral("EL%1")).arg(n, 5, 10, QLatin1Char('0'));
}

void SyntheticCatalog::write(const QString &path) const
{
    {
        QSqlDatabase db = NamedDatabase::create(NamedDatabaseId::Catalog, path, kConnection);
        try {
            // A throw-away file: no journal, no waiting for the disk.
            exec(db, QStringLiteral("PRAGMA journal_mode=OFF"));
            exec(db, QStringLiteral("PRAGMA synchronous=OFF"));
            // A single transaction around all inserts; a failed commit is thrown like any other
            // error.
            db.transaction();
            writeReferenceTables(db);
            writeArticles(db);
            writeSets(db);
            writeElements(db);
            writeArticleExtras(db);
            if (!db.commit())
                throw Error(db.lastError().text());
        } catch (...) {
            // Releases the handle before closing so the close sees no open handle, then rethrows
            // the original error to the caller.
            db.rollback();
            db = QSqlDatabase();
            NamedDatabase::close(kConnection);
            throw;
        }
    }
    NamedDatabase::close(kConnection);
}

// Fixed tables with no random draws: 10 colours, 3 currencies, 5 price groups, 5 systems, 30
// system colours, 9 striker-system rows, 15 parameters and 3 materials.
void SyntheticCatalog::writeReferenceTables(QSqlDatabase &db) const
{
    CatalogTableWriter colorTable(db, "COLORSET");
    for (const QString &color : colors())
        colorTable.insert({{"Color", color}, {"Name", QString::fromUtf8("Цвет ") + color}});

    CatalogTableWriter currencies(db, "Currency");
    // Currency IDs 1 to 3 are exactly the values writeArticles draws with 1 + below(3).
    currencies.insert({{"ID", 1}, {"Name", QString::fromUtf8("руб")}, {"Value", 1.0}, {"Dec", 2}});
    currencies.insert({{"ID", 2}, {"Name", "EUR"}, {"Value", 90.5}, {"Dec", 2}});
    currencies.insert({{"ID", 3}, {"Name", "USD"}, {"Value", 80.25}, {"Dec", 2}});

    CatalogTableWriter priceGroups(db, "PriceGrp");
    for (int g = 1; g <= 5; ++g)
        priceGroups.insert({{"GroupID", g}, {"Name", QStringLiteral("PG%1").arg(g)}, {"Reduce_1", g * 2.5 - 7.5}});

    CatalogTableWriter systems(db, "SysList");
    for (const char *id : {"100", "200", "300"})
        systems.insert({{"ID", id}, {"Group", 1}, {"Name", QStringLiteral("System %1").arg(id)}, {"Use", 1},
                        {"CommonGrp", QString::fromLatin1(id).toInt() / 100}, {"BaseColor", "WH"}});
    for (const char *id : {"P1", "P2"})
        systems.insert({{"ID", id}, {"Group", 2}, {"Name", QStringLiteral("Profile %1").arg(id)}, {"BaseColor", "WH"}});

    CatalogTableWriter systemColors(db, "SysColor");
    CatalogTableWriter strikerSystemTable(db, "SysProf");
    for (const char *system : {"100", "200", "300"}) {
        for (const QString &color : colors())
            systemColors.insert({{"ID", color}, {"System", system}, {"Article", color + QLatin1Char('-') + system}});
        for (const QString &striker : strikerSystems())
            strikerSystemTable.insert({{"SchlSysID", striker}, {"FurnSysID", system}, {"Name", striker}});
    }

    CatalogTableWriter params(db, "ParamList");
    for (int i = 1; i <= 6; ++i)
        params.insert({{"ID", 100 + i}, {"Name", QStringLiteral("F%1").arg(i)}, {"FalzLuft", 10 + i}, {"FalzSize", 18},
                       {"FalzPos", 9}});
    for (int i = 1; i <= 4; ++i)
        params.insert({{"ID", 200 + i}, {"Name", QStringLiteral("D%1").arg(i)}, {"DornMass", 5.0 + 10 * i}});
    for (int i = 1; i <= 3; ++i)
        params.insert({{"ID", 300 + i}, {"Name", QStringLiteral("S%1").arg(i)}, {"StulpType", i}});
    for (int i = 1; i <= 2; ++i)
        params.insert({{"ID", 400 + i}, {"Name", QStringLiteral("O%1").arg(i)}, {"OpenType", i}});

    CatalogTableWriter materials(db, "Material");
    for (int i = 0; i < 3; ++i)
        materials.insert({{"ID", i}, {"Name", QStringLiteral("M%1").arg(i)}});
}

void SyntheticCatalog::writeArticles(QSqlDatabase &db) const
{
    Random random(1);
    CatalogTableWriter articles(db, "Catalog");
    for (int n = 0; n < m_sizes.articles; ++n) {
        // n % 7 runs 0..6; PriceGrp keeps it up to 5, so n = 13 (group 6) gets 0.
        const int group = n % 7;
        articles.insert({{"ID", articleId(n)},
                         {"Group", n % 50},
                         {"System", "100"},
                         {"Article", QStringLiteral("%1").arg(n)},
                         {"ProdArticle", QStringLiteral("PA%1").arg(n)},
                         {"ProdArticle2", QStringLiteral("PB%1").arg(n)},
                         {"UseArticle", n % 3 == 0 ? 2 : 0},
                         {"Name", QString::fromUtf8("Артикул фурнитуры %1").arg(n)},
                         {"Unit", n % 9 == 0 ? QStringLiteral("м") : QString::fromUtf8("шт")},
                         {"Price", random.between(0.5, 500.0)},
                         {"PriceGrp", group <= 5 ? group : 0},
                         {"Currency", 1 + random.below(3)},
                         {"Use", 1},
                         {"Virtual", n % 997 == 0 ? 1 : 0}});
    }
}

void SyntheticCatalog::writeSets(QSqlDatabase &db) const
{
    Random random(2);
    CatalogTableWriter complects(db, "FrnComp");
    CatalogTableWriter sides(db, "FrnSide");
    CatalogTableWriter setElements(db, "FrnSet");
    for (int n = 0; n < m_sizes.sets; ++n) {
        const QString id = setId(n);
        complects.insert({{"ID", id}, {"Name", QString::fromUtf8("Комплект %1").arg(n)}, {"Group", n % 8},
                          {"Image", n % 6}, {"Use", 1}, {"CommonGrp", 1 + n % 3}, {"Direct", 1 + n % 2},
                          {"TFlugelAvailable", n % 4 == 0 ? 0 : 1}, {"Printable", 1}});
        // Four sides per set; with 5000 sets that is 20000 side rows.
        for (int side = 1; side <= 4; ++side)
            sides.insert({{"ID", id}, {"Side", side}, {"MinSize", 30}, {"MaxSize", 2400}, {"MinAngle", 90.0},
                          {"MaxAngle", 90.0}, {"OpenMode", side == 2 ? 1 : 0}, {"RotSide", 2},
                          {"Handled", side == 4 ? 1 : 0}, {"Banded", side == 2 ? 1 : 0}});
        // Elements are drawn at random, so one set may list the same element more than once.
        for (int e = 0; e < m_sizes.elementsPerSet; ++e) {
            // low runs from 20 to 79 and FFBMax from low + 40 to low + 139, e.g. low 30 with a
            // draw of 10 gives FFBMax 80.
            const int low = 20 + random.below(60);
            setElements.insert({{"ID", id},
                                {"Item", elementId(random.below(m_sizes.elements))},
                                {"Number", 1 + random.below(2)},
                                {"FFBMin", low},
                                {"FFBMax", low + 40 + random.below(100)},
                                {"FFHMin", low},
                                {"FFHMax", 240},
                                {"Condition", random.below(4)},
                                {"ScaleCondition", e % 5 == 0 ? 2 : 0},
                                {"ScaleStep", 30},
                                {"ScaleStart", 40},
                                {"ScaleNum", 1},
                                {"ColorCondition", random.below(4)},
                                {"StulpType", e % 3 == 0 ? 64 : 0},
                                {"Required", e % 2},
                                {"ItemSideNo", 1 + e % 4}});
        }
    }
}

void SyntheticCatalog::writeElements(QSqlDatabase &db) const
{
    Random random(3);
    CatalogTableWriter elements(db, "FrnItem");
    for (int n = 0; n < m_sizes.elements; ++n)
        elements.insert({{"ID", elementId(n)}, {"Name", QString::fromUtf8("Элемент %1").arg(n)},
                         {"HasColor", n % 2}, {"HasDornMass", n % 3 == 0 ? 1 : 0}, {"HasProfSys", n % 5 == 0 ? 1 : 0},
                         {"HasFalzLuft", n % 7 == 0 ? 1 : 0}, {"CheckDirect", n % 4 == 0 ? 1 : 0},
                         {"CheckStulpType", n % 11 == 0 ? 1 : 0}, {"CommonGrp", n % 13 == 0 ? 100 : 0}});

    CatalogTableWriter variants(db, "FrnArt");
    for (int v = 0; v < m_sizes.variants; ++v) {
        // Min and max are the same backset, so each variant fits exactly one of the four backset
        // parameters.
        const double dorn = 15 + 10 * random.below(4);
        // v % elements spreads the 200000 default variants as 10 per element over 20000 elements.
        variants.insert({{"ID", elementId(v % m_sizes.elements)},
                         {"CatalogID", articleId(random.below(m_sizes.articles))},
                         {"FalzLuft", 11 + random.below(6)},
                         {"FalzSize", 18},
                         {"FalzPos", 9},
                         {"DornMassMin", dorn},
                         {"DornMassMax", dorn},
                         {"HandleHeight", v % 6 == 0 ? 1050 : 0},
                         {"ProfSys", random.pick(strikerSystems())},
                         {"FFBMin", 0},
                         {"FFBMax", 300},
                         {"FFHMin", 0},
                         {"FFHMax", 300},
                         {"Color", v % 3 == 0 ? QString() : random.pick(colors())},
                         {"StulpType", random.below(4)},
                         {"Direct", 1 + random.below(3)}});
    }
}

void SyntheticCatalog::writeArticleExtras(QSqlDatabase &db) const
{
    Random random(4);
    // With 100000 articles this is 10000 strikers, accessories and covers each, then 2000
    // properties and composite parts.
    const int rows = m_sizes.articles / 10;
    CatalogTableWriter strikers(db, "FrnSchl");
    CatalogTableWriter accessories(db, "FrnDop");
    CatalogTableWriter covers(db, "FrnAbd");
    for (int n = 0; n < rows; ++n) {
        strikers.insert({{"CatalogID", articleId(random.below(m_sizes.articles))},
                         {"Item", elementId(random.below(m_sizes.elements))}, {"Number", 1}});
        accessories.insert({{"CatalogID", articleId(random.below(m_sizes.articles))},
                            {"AccessoryID", articleId(random.below(m_sizes.articles))}, {"Number", 1}});
        covers.insert({{"CatalogID", articleId(random.below(m_sizes.articles))},
                       {"Color", n % 2 == 0 ? QString() : random.pick(colors())},
                       {"AccessoryID", articleId(random.below(m_sizes.articles))}, {"Number", 1}});
    }
    CatalogTableWriter properties(db, "FrnProp");
    CatalogTableWriter parts(db, "FrnItoI");
    for (int n = 0; n < rows / 5; ++n) {
        properties.insert({{"ID", 10 + random.below(40)}, {"PropKey", 1 + random.below(500)}, {"Default", n % 4 == 0}});
        parts.insert({{"ID", elementId(random.below(m_sizes.elements))},
                      {"Item", elementId(random.below(m_sizes.elements))}, {"Number", 1 + random.below(3)}});
    }
}
