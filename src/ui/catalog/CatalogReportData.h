#pragma once

#include "reports/ReportDataProvider.h"

#include <QHash>
#include <QSqlQuery>
#include <memory>

namespace zxf {

class CatalogTable;

// The catalog for the report template of the catalog print: the dataset "Catalog" with one
// record per article as the table shows them (its filter and order), read forward from the
// database on every walk, so the rows are never all held here. Variables of a record: Article,
// ProdArticle, ProdArticle2, ProdArticle3, Price, CurrencyLookup, PriceGroupLookup, Name, Unit,
// Virtual; of the report: _ZXF_FIRMNAME.
class CatalogReportData : public ReportDataProvider
{
public:
    static const QString DatasetName;

    explicit CatalogReportData(const CatalogTable &table);
    ~CatalogReportData() override;

    bool hasDataset(const QString &name) const override;
    // Raises zxf::Error when the table cannot be read.
    void First(const QString &dataset) override;
    void Next(const QString &dataset) override;
    void Prior(const QString &dataset) override; // raises zxf::Error: the walk goes forward only
    bool Eof(const QString &dataset) const override;
    bool GetValue(const QString &name, QVariant &value) override;
    bool UserFunction(const QString &name, int argumentCount, const ArgumentEvaluator &evaluate, QVariant &result,
                      ReportRunAccess &run) override;
    SketchRoutine SketchForCurrentRecord() override { return {}; }

private:
    QVariant recordValue(const QString &upperName) const;

    const CatalogTable &m_table;
    std::unique_ptr<QSqlQuery> m_rows;
    bool m_onRecord = false;
    QHash<QString, int> m_columns; // upper-case variable name -> column of the query
    int m_currencyColumn = -1;
    int m_priceGroupColumn = -1;
    QHash<QString, QString> m_currencies; // ID -> Name
    QHash<QString, QString> m_priceGroups; // GroupID -> Name
};

} // namespace zxf
