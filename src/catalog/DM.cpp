/*
 * Builds the data module. The constructor creates one CatalogTable per catalog table, each from
 * its schema definition, an optional row filter and optional lookup columns, all with the module
 * as their Qt parent so they are deleted with it. It then records the module in a file-level
 * pointer that DM() returns and the destructor clears. The four ParamList objects share one table
 * and differ only in their ID range. catalogTables fixes the order in which OpenCatalogTables
 * opens the tables.
 */
#include "catalog/DM.h"

#include "catalog/DataSet.h"

namespace zxf {

namespace {

TDM *instance = nullptr;

// Every name passed here must be a table of the catalog schema, because FindTable's result is
// dereferenced without a check.
const TableDef &def(const char *name)
{
    return *FindTable(QString::fromLatin1(name));
}

} // namespace

TDM::TDM(const QSqlDatabase &catalog, const QSqlDatabase &registry, QObject *parent) : QObject(parent)
{
    auto make = [&](const char *table, const QString &filter = QString(), QList<CatalogTable::Lookup> lookups = {}) {
        return new CatalogTable(def(table), catalog, filter, std::move(lookups), this);
    };
    T_Color = make("COLORSET");
    T_Currency = make("Currency");
    T_PriceGrp = make("PriceGrp");
    T_SysList = make("SysList");
    T_SysColor = make("SysColor", {}, {{"ColorName", "ID", "COLORSET", "Color", "Name"}});
    T_SysProp = make("SysProp");
    T_SysProf = make("SysProf");
    T_Catalog = make("Catalog", {},
                     {{"CurrencyLookup", "Currency", "Currency", "ID", "Name"},
                      {"PriceGroupLookup", "PriceGrp", "PriceGrp", "GroupID", "Name"}});
    // The filters are SQL conditions with quoted column names.
    T_Material = make("Material", QStringLiteral("\"ID\" <> 0"));
    T_FalzList = make("ParamList", QStringLiteral("\"ID\" >= 100 and \"ID\" <= 199"));
    T_DornList = make("ParamList", QStringLiteral("\"ID\" >= 200 and \"ID\" <= 299"));
    T_StulpList = make("ParamList", QStringLiteral("\"ID\" >= 300 and \"ID\" <= 399"));
    T_OpenList = make("ParamList", QStringLiteral("\"ID\" >= 400 and \"ID\" <= 499"));
    T_FrnComp = make("FrnComp");
    T_FrnSide = make("FrnSide");
    T_FrnItem = make("FrnItem");
    T_FrnSet = make("FrnSet", {}, {{"ItemLookup", "Item", "FrnItem", "ID", "Name"}});
    T_FrnArt = make("FrnArt");
    T_FrnSchl = make("FrnSchl");
    T_FrnDop = make("FrnDop");
    T_FrnAbd = make("FrnAbd");
    T_FrnProp = make("FrnProp");
    T_FrnItoI = make("FrnItoI");
    // The registry table is created only for a valid registry connection and is not part of
    // catalogTables.
    T_OrderList = registry.isValid() ? new CatalogTable(OrderListTable(), registry, {}, {}, this) : nullptr;
    // The pointer is set last, once every table exists; constructing another module makes DM()
    // return the newer one.
    instance = this;
}

TDM::~TDM()
{
    // The pointer is cleared only if it still refers to this module, so destroying an older module
    // leaves a newer one reachable.
    if (instance == this)
        instance = nullptr;
}

QList<CatalogTable *> TDM::catalogTables() const
{
    return {T_Color, T_Currency, T_PriceGrp, T_SysList, T_SysColor, T_SysProp, T_SysProf, T_Catalog,
            T_Material, T_FalzList, T_DornList, T_StulpList, T_OpenList, T_FrnComp, T_FrnSide, T_FrnItem,
            T_FrnSet, T_FrnArt, T_FrnSchl, T_FrnDop, T_FrnAbd, T_FrnProp, T_FrnItoI};
}

bool TDM::OpenCatalogTables()
{
    bool all = true;
    for (CatalogTable *table : catalogTables())
        all = OpenDataSet(*table) && all;
    return all;
}

TDM *DM()
{
    return instance;
}

} // namespace zxf
