#pragma once

#include "engine/ShapeRecord.h"

// A figure record as the position dialog hands it over (mm); a circular arc's two radii equal.
inline zxf::ShapeRecord shape(int figure, int width, int height, int x = 0, int y = 0, double r = 0)
{
    zxf::ShapeRecord s;
    s.Figure = figure;
    s.Width = width;
    s.Height = height;
    s.SizeX = x;
    s.SizeY = y;
    s.Radius1 = r;
    s.Radius2 = r;
    return s;
}
