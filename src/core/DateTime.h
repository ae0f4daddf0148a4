#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <utility>

namespace zxf {

// A date and time as stored in order files and tables: days since 30 December 1899, the
// fraction being the time of day, in local wall-clock time without any time zone.
// Before the base day the integer part is the day and the fraction is still the time of day
// counted forward (-1.25 is 29 December 1899, 06:00), so -0.25 and 0.25 name the same moment.
class DateTime
{
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : m_days(days) {}

    // The wall-clock time of value in local time; an invalid value gives 0.
    static DateTime fromQDateTime(const QDateTime &value);
    // Midnight of date; a null date gives 0.
    static DateTime fromQDate(const QDate &date);
    static DateTime now();
    static DateTime today();
    // "dd.MM.yyyy" or "dd.MM.yyyy hh:mm:ss"; raises zxf::Error for any other text.
    static DateTime fromString(const QString &text);

    constexpr double days() const { return m_days; }
    // Local time, rounded to the millisecond.
    QDateTime toQDateTime() const;
    QDate toQDate() const;
    QString toDateString() const;     // "dd.MM.yyyy"
    QString toDateTimeString() const; // "dd.MM.yyyy hh:mm:ss"

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.m_days == b.m_days; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.m_days <=> b.m_days; }

private:
    std::pair<QDate, QTime> split() const;

    double m_days = 0.0;
};

} // namespace zxf
