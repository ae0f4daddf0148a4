#pragma once

#include "catalog/CatalogSnapshot.h"
#include "catalog/PriceContext.h"
#include "engine/ArticleChooser.h"
#include "engine/Construction.h"
#include "engine/FittingContext.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A small fitting catalog in a temporary SQLite file, written through the catalog schema: a
// tilt-and-turn complect with a drive chosen by height, corner drives, middle locks by scale,
// a rod cut to a formula length, coloured hinges with covers, strikers, accessories, a
// composite element and a virtual one, plus parameter codes that are valid and codes that
// are not. Tests add their own rows before the catalog is read (catalog()).
class EngineFixture : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    void insert(const QString &table, const QVariantMap &values);
    // Reads the catalog (once; rows inserted afterwards are not seen).
    const zxf::CatalogSnapshot &catalog();
    zxf::FittingContext &context();
    // The catalog folder (for the command-line tool).
    QString catalogFolder() const;

    // A single sash of the given figure and size with the valid fitting codes.
    std::unique_ptr<zxf::TzxfConstruction> singleSash(int width = 900, int height = 2100, int figure = 0);
    // Two sashes of the given widths; rightMain picks the main sash.
    std::unique_ptr<zxf::TzxfConstruction> twoSashes(int left, int right, int height, bool rightMain);
    // A sash's choice as the fitting dialog would pass it, with the fixture's dorn code.
    zxf::SashFittingChoice choice(const QString &complect, const QString &handle = QString()) const;
    // SetFurniture with the fixture's system, striker system, cover colour and codes.
    void setFurniture(zxf::TzxfConstruction &position, const zxf::SashFittingChoice &first,
                      const zxf::SashFittingChoice &second = {});
    // The message SetFurniture raises, or empty when it does not.
    QString furnitureError(zxf::TzxfConstruction &position, const zxf::SashFittingChoice &first,
                           const zxf::SashFittingChoice &second = {});

    // Lines "article x quantity" of a composition, in list order.
    static std::vector<QString> lines(const zxf::TzxfFlugel &sash);
    // A complect "T" named "Проверочный" (Direct 1) whose set holds the given rows; each row
    // names element "P1" with Number 1 unless it says otherwise.
    void testComplect(const std::vector<QVariantMap> &rows, const QVariantMap &complect = {});

    // The construction-wide codes SetFurniture passes; tests may change them first.
    QString furnSys = QStringLiteral("100");
    QString profSys = QStringLiteral("S1");
    QString coverColor = QStringLiteral("WH");
    int falzCode = 101;
    int stulpCode = 301;
    int openTypeCode = 401;
    int dornCode = 201;

private:
    void fill();

    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    std::shared_ptr<const zxf::CatalogSnapshot> m_catalog;
    zxf::PriceContext m_prices;
    zxf::FirstVariantChooser m_chooser;
    zxf::FittingContext m_context;
};
