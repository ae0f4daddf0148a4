#pragma once

#include "catalog/CatalogSnapshot.h"
#include "catalog/PriceContext.h"
#include "engine/ArticleChooser.h"
#include "engine/Construction.h"
#include "engine/FittingContext.h"

#include <memory>

// The bundled demo catalog (data/demo/catalog), imported once per test program and read into
// memory; its README walks through the positions below and the lists they give.
class DemoCatalog
{
public:
    static const zxf::CatalogSnapshot &catalog();
    // Roubles, the first variant when several remain, white profiles inside and out.
    static zxf::FittingContext context();
};

// One position as the position and fitting dialogs would set it up.
struct DemoPosition
{
    zxf::ShapeRecord shape;
    QString furnSys = QStringLiteral("1101");
    QString profSys = QStringLiteral("PV58");
    QString coverColor = QStringLiteral("WH");
    int falz = 101;
    int stulp = 0;
    int openType = 401;
    float profWidth = 58;
    float profThickness = 58;
    zxf::SashFittingChoice sash1;
    zxf::SashFittingChoice sash2;

    // Walks 1 to 5 of the README: tilt-and-turn 900 x 1400, stulp pair 1400 x 1500, arch,
    // trapezoid, door 900 x 2100.
    static DemoPosition tiltAndTurn(int width = 900, int height = 1400);
    static DemoPosition stulpPair();
    static DemoPosition arch();
    static DemoPosition trapezoid();
    static DemoPosition door(int width = 900, int height = 2100);

    // Shapes position (figure 1: right sash main, 2: left sash main) and sets its fittings.
    void applyTo(zxf::TzxfConstruction &position, const zxf::FittingContext &context) const;
};
