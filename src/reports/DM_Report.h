#pragma once

#include "orders/MaterialList.h"
#include "reports/ReportDataProvider.h"

#include <QString>
#include <memory>

namespace zxf {

class CatalogSnapshot;
class TzxfConstruction;
class TzxfFurnComp;
class TzxfOrder;
class TzxfOrderSelection;

// The report data module: what a running report template reads of an order or a selection.
//
// Datasets (the bands of a template bind to them by name):
//   frdOrderPosSpec       the order's checked positions
//   frdSelPosSpec         the selection's checked items, each with its position read from
//                         its order file (an item whose file or position is gone still walks,
//                         with only "_POS_ORDERNO" answering)
//   frdFrameFurnCompSpec  the fitting compositions of the current position: the first sash's,
//                         then the second sash's when the position has two; none at all when
//                         the first sash has none
//   frdFurnCompItemSpec   the article lines of the current composition
//   frdOrderMatList       the material list that "_INIT_ORDERMATLIST" or "_INIT_SELMATLIST"
//                         built
// Variables answer by name in groups (firm, order, position, selection, material line,
// composition, composition line); a name whose group has no current record gives an empty
// value. Values are QString, int, bool, double (amounts of money in currency units, with their
// four decimals) and QDate. "_OMS_NAME", "_OMS_UNIT" and "_FCIS_PARENTCOMPLECT_NAME" raise
// zxf::Error for an article or a set missing from the catalog; the engine reports it.
//
// A run starts with PrepareReportData and ends with ReleaseReportData; the order or the
// selection must stay unchanged in between.
class TDM_Report final : public ReportDataProvider
{
public:
    // Names, units and columns come from the given catalog, by default the program's current one.
    explicit TDM_Report(std::shared_ptr<const CatalogSnapshot> catalog = {});
    ~TDM_Report() override;
    TDM_Report(const TDM_Report &) = delete;
    TDM_Report &operator=(const TDM_Report &) = delete;

    // Forgets the previous source and every current record, then takes this one.
    void PrepareReportData(TzxfOrder &order);
    void PrepareReportData(TzxfOrderSelection &selection);
    // Forgets the source and frees the material list.
    void ReleaseReportData();

    bool hasDataset(const QString &name) const override;
    void First(const QString &dataset) override;
    void Next(const QString &dataset) override;
    void Prior(const QString &dataset) override;
    bool Eof(const QString &dataset) const override;
    bool GetValue(const QString &name, QVariant &value) override;
    // Arguments are asked for by index from 0.
    bool UserFunction(const QString &name, int argumentCount, const ArgumentEvaluator &evaluate, QVariant &result,
                      ReportRunAccess &run) override;
    SketchRoutine SketchForCurrentRecord() override;

    // What the datasets stand on.
    const TzxfConstruction *currentPosition() const;
    const TzxfFurnComp *currentComposition() const;
    const TzxfMatList *materialList() const;

    struct State;

private:
    // Forgets the source and every current record; takes the catalog anew.
    void reset();
    void setPosition(std::shared_ptr<const TzxfConstruction> position);
    void stepOrderPosition(bool fromStart);
    void stepSelectionItem(bool fromStart);
    void stepComposition(bool fromStart);

    std::shared_ptr<const CatalogSnapshot> m_catalog; // the given one, or none for the current one
    std::unique_ptr<State> m_state;
};

// The property IDs among the option lines of a composition ("k=ID", one a line, or ";"
// between them) that "SysProp.DB" has, all of them or only its printable ones, each once, in
// the order first met, ";" between them.
QString PropertyIdList(const CatalogSnapshot &catalog, const QString &properties, bool all);

} // namespace zxf
