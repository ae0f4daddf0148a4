/*
 * Parses day.month.year version text, orders versions as dates, and maps a version to the key of
 * the newest position-record change it has reached.
 */
#include "FileVersion.h"

#include "core/Error.h"
#include "engine/PositionVersion.h"

#include <QStringList>
#include <array>

namespace zxf {

namespace {

struct Threshold
{
    int year, month, day, key;
};

// The versions at which the position record changed, oldest first.
constexpr std::array<Threshold, 5> PositionThresholds{{
    {2009, 12, 10, PositionVersions::V10_12_2009},
    {2015, 10, 6, PositionVersions::V06_10_2015},
    {2019, 3, 3, PositionVersions::V03_03_2019},
    {2019, 7, 23, PositionVersions::V23_07_2019},
    {2019, 12, 26, PositionVersions::V26_12_2019},
}};

[[noreturn]] void failFormat(const QString &text)
{
    throw Error(QStringLiteral("Неверный формат версии файла [%1]!").arg(text));
}

} // namespace

FileVersion FileVersion::parse(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        failFormat(text);
    std::array<int, 3> values{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            failFormat(text);
    }
    // "26.12.2019" splits into 26, 12 and 2019 and becomes FileVersion(2019, 12, 26); spaces
    // around each part are trimmed.
    return FileVersion(values[2], values[1], values[0]);
}

int FileVersion::positionKey() const
{
    // Below every change: a key older than the first one.
    int key = PositionThresholds.front().key - 1;
    // The thresholds ascend, so the last one reached wins: 01.01.2016 passes the first two and
    // gets V06_10_2015.
    for (const Threshold &t : PositionThresholds)
        if (*this >= FileVersion(t.year, t.month, t.day))
            key = t.key;
    return key;
}

VersionCheck CheckFileVersion(const QString &fileVersion, const QString &currentVersion)
{
    // Identical text is Current without any parsing. The same date written another way, such as
    // "6.10.2015" for "06.10.2015", is not older, so it comes out Newer.
    if (fileVersion == currentVersion)
        return VersionCheck::Current;
    return FileVersion::parse(fileVersion) < FileVersion::parse(currentVersion) ? VersionCheck::Older
                                                                                : VersionCheck::Newer;
}

} // namespace zxf
