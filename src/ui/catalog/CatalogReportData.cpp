/*
 * Feeds the catalog table to the report engine as the single dataset Catalog. First runs the
 * table's row statement as a forward-only query, maps each variable to its column and reads the
 * currency and price-group names; Next steps on, and GetValue answers by case-insensitive variable
 * name from the current row. First must come before Next and GetValue, and Prior always raises.
 */
#include "ui/catalog/CatalogReportData.h"

#include "catalog/CatalogTable.h"
#include "config/Setup.h"
#include "core/Error.h"
#include "ui/catalog/CatalogReport.h"

#include <QSqlError>
#include <QSqlRecord>

namespace zxf {

namespace {

// Variables of a record read straight from a column of the table, by upper-case name.
const QHash<QString, QString> &tableColumns()
{
    // Maps each upper-case variable name to its column name; the map is built once.
    static const QHash<QString, QString> columns = [] {
        QHash<QString, QString> names;
        for (const char *name : {"Article", "ProdArticle", "ProdArticle2", "ProdArticle3", "Price", "Name", "Unit", "Virtual"})
            names.insert(QString::fromLatin1(name).toUpper(), QString::fromLatin1(name));
        return names;
    }();
    return columns;
}

} // namespace

const QString CatalogReportData::DatasetName = QStringLiteral("Catalog");

CatalogReportData::CatalogReportData(const CatalogTable &table) : m_table(table) {}

CatalogReportData::~CatalogReportData() = default;

bool CatalogReportData::hasDataset(const QString &name) const
{
    return name.compare(DatasetName, Qt::CaseInsensitive) == 0;
}

// The dataset name is not checked; every walk restarts from a fresh query and freshly read
// lookups.
void CatalogReportData::First(const QString &)
{
    const QSqlDatabase db = m_table.database();
    m_currencies = ReadCatalogLookup(db, QStringLiteral("Currency"), QStringLiteral("ID"), QStringLiteral("Name"));
    m_priceGroups = ReadCatalogLookup(db, QStringLiteral("PriceGrp"), QStringLiteral("GroupID"), QStringLiteral("Name"));
    m_rows = std::make_unique<QSqlQuery>(db);
    m_rows->setForwardOnly(true);
    if (!m_rows->exec(m_table.rowsStatement()))
        throw Error(QStringLiteral("Ошибка чтения файла [%1]\r\n(%2)").arg(m_table.fileName(), m_rows->lastError().text()));
    const QSqlRecord columns = m_rows->record();
    m_columns.clear();
    // A column absent from the query maps to -1, as do the two key columns below.
    for (auto column = tableColumns().cbegin(); column != tableColumns().cend(); ++column)
        m_columns.insert(column.key(), columns.indexOf(column.value()));
    m_currencyColumn = columns.indexOf(QStringLiteral("Currency"));
    m_priceGroupColumn = columns.indexOf(QStringLiteral("PriceGrp"));
    // An empty result makes Eof true straight away.
    m_onRecord = m_rows->next();
}

void CatalogReportData::Next(const QString &)
{
    // Before First or past the last row this does nothing, so an unset m_rows is never touched.
    if (m_onRecord)
        m_onRecord = m_rows->next();
}

void CatalogReportData::Prior(const QString &)
{
    throw Error(QStringLiteral("Справочник комплектующих читается только вперед"));
}

bool CatalogReportData::Eof(const QString &) const { return !m_onRecord; }

QVariant CatalogReportData::recordValue(const QString &upperName) const
{
    // Off a record every variable is an invalid QVariant; this also keeps m_rows unused before
    // First.
    if (!m_onRecord)
        return {};
    if (const auto column = m_columns.constFind(upperName); column != m_columns.cend())
        return m_rows->value(*column);
    if (upperName == QLatin1String("CURRENCYLOOKUP"))
        return m_currencies.value(m_rows->value(m_currencyColumn).toString());
    // Any other name is taken as PRICEGROUPLOOKUP, which holds because GetValue passes on only
    // known names; a key missing from the hash gives an empty string.
    return m_priceGroups.value(m_rows->value(m_priceGroupColumn).toString());
}

bool CatalogReportData::GetValue(const QString &name, QVariant &value)
{
    const QString upper = name.toUpper();
    // The firm name is empty when no setup exists.
    if (upper == QLatin1String("_ZXF_FIRMNAME")) {
        value = SetupExists() ? Setup().FirmName : QString();
        return true;
    }
    // Names this provider does not know return false and are left to the engine.
    if (!tableColumns().contains(upper) && upper != QLatin1String("CURRENCYLOOKUP")
        && upper != QLatin1String("PRICEGROUPLOOKUP"))
        return false;
    value = recordValue(upper);
    return true;
}

bool CatalogReportData::UserFunction(const QString &, int, const ArgumentEvaluator &, QVariant &, ReportRunAccess &)
{
    // No report functions are provided.
    return false;
}

} // namespace zxf
