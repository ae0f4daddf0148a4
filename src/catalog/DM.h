#pragma once

#include "catalog/CatalogTable.h"

#include <QObject>
#include <QSqlDatabase>

namespace zxf {

// The data module: one table object per catalog table for the whole run, plus the order
// registry table. Windows bind views and combo boxes to these models directly (each model is
// also its data source). Created by the start-up sequence once the named databases are open;
// DM() reaches the one instance while it lives.
class TDM : public QObject
{
    Q_OBJECT
public:
    // `registry` may be an invalid QSqlDatabase when the registry is not needed (tools, tests).
    TDM(const QSqlDatabase &catalog, const QSqlDatabase &registry, QObject *parent = nullptr);
    ~TDM() override;

    // Opens the catalog tables one by one in the order below; a table that fails is reported
    // with ShowError and skipped, the others still open. Returns true when all opened.
    bool OpenCatalogTables();
    // Every catalog table object in opening order (T_OrderList not included).
    QList<CatalogTable *> catalogTables() const;

    CatalogTable *T_Color;
    CatalogTable *T_Currency;
    CatalogTable *T_PriceGrp;
    CatalogTable *T_SysList;
    CatalogTable *T_SysColor;   // lookup ColorName
    CatalogTable *T_SysProp;
    CatalogTable *T_SysProf;
    CatalogTable *T_Catalog;    // lookups CurrencyLookup, PriceGroupLookup
    CatalogTable *T_Material;   // without the row ID 0
    CatalogTable *T_FalzList;   // ParamList codes 100..199: rebate types
    CatalogTable *T_DornList;   // 200..299: backsets
    CatalogTable *T_StulpList;  // 300..399: astragal types
    CatalogTable *T_OpenList;   // 400..499: opening types
    CatalogTable *T_FrnComp;
    CatalogTable *T_FrnSide;
    CatalogTable *T_FrnItem;
    CatalogTable *T_FrnSet;     // lookup ItemLookup
    CatalogTable *T_FrnArt;
    CatalogTable *T_FrnSchl;
    CatalogTable *T_FrnDop;
    CatalogTable *T_FrnAbd;
    CatalogTable *T_FrnProp;
    CatalogTable *T_FrnItoI;
    CatalogTable *T_OrderList;  // null without a registry database; opened by the registry window
};

// The data module of the run, or nullptr before it is created and after it is destroyed.
TDM *DM();

} // namespace zxf
