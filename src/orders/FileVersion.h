#pragma once

#include <QString>

namespace zxf {

// The format version of an order or selection file: a date written day.month.year. Versions
// are ordered as dates (year, then month, then day). The old key year x 365 + month x 31 +
// day puts 01.01.2020 before 26.12.2019, which would take a newer file for an older one.
class FileVersion
{
public:
    constexpr FileVersion(int year, int month, int day) : m_year(year), m_month(month), m_day(day) {}
    // Raises zxf::Error when the text is not three whole numbers separated by full stops.
    static FileVersion parse(const QString &text);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }

    // The version key the position record readers compare with (PositionVersions): the key of
    // the newest record change this version has reached, so that their comparisons follow the
    // date order too.
    int positionKey() const;

    friend auto operator<=>(const FileVersion &, const FileVersion &) = default;
    friend bool operator==(const FileVersion &, const FileVersion &) = default;

private:
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
};

// What the version check found for a file.
enum class VersionCheck {
    Current,  // the very version string this program writes
    Older,    // an older date: the file may be converted
    Newer,    // a later date, or the current date written differently
};

VersionCheck CheckFileVersion(const QString &fileVersion, const QString &currentVersion);

} // namespace zxf
