#pragma once

#include <QString>
#include <functional>

class QWidget;

// The notification library's windows (news list with cards of every kind, update offer,
// update request, question) and the main window with the news line and the personal bar,
// filled from a fixed service reply without a service.
using SaveShot = std::function<void(QWidget *, const QString &)>;
using GrabModalShot = std::function<void(const QString &, const std::function<void()> &)>;
void GrabNewsWindows(const SaveShot &save, const GrabModalShot &grabModal);
