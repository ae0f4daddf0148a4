/*
 * Keeps at most one entry of this module on QGuiApplication's override-cursor stack, tracked by
 * g_overridden. One earlier shape is remembered, so RestoreCursor goes back one level only.
 */
#include "ui/common/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace zxf {

namespace {

Qt::CursorShape g_remembered = Qt::ArrowCursor;
bool g_overridden = false; // this module's override cursor is installed

Qt::CursorShape currentShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    // Without this module's own override, the arrow counts as current, whatever any other override
    // shows.
    return g_overridden && cursor ? cursor->shape() : Qt::ArrowCursor;
}

void showShape(Qt::CursorShape shape)
{
    // Showing the arrow means removing this module's override rather than pushing an arrow.
    if (shape == Qt::ArrowCursor) {
        if (g_overridden)
            QGuiApplication::restoreOverrideCursor();
        g_overridden = false;
        return;
    }
    // Changing an installed override instead of setting a new one keeps this module's share of the
    // stack to one entry.
    if (g_overridden)
        QGuiApplication::changeOverrideCursor(shape);
    else
        QGuiApplication::setOverrideCursor(shape);
    g_overridden = true;
}

void rememberAndShow(Qt::CursorShape shape)
{
    g_remembered = currentShape();
    showShape(shape);
}

} // namespace

void SetHourglass() { rememberAndShow(Qt::WaitCursor); }

void SetSQLWaitCursor() { rememberAndShow(Qt::BusyCursor); }

void RestoreCursor()
{
    showShape(g_remembered);
    // Resetting to the arrow makes a second RestoreCursor remove the override instead of showing
    // an older shape.
    g_remembered = Qt::ArrowCursor;
}

} // namespace zxf
