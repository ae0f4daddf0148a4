#include "DateTime.h"

#include "Error.h"

#include <QTime>

#include <cmath>

namespace zxf {

namespace {

constexpr qint64 MsPerDay = 86400000;

QDate BaseDate() { return QDate(1899, 12, 30); }

// Day number and time of day combined the way stored values are: before the base day the
// time of day is subtracted, so the integer part stays the day.
double Combine(qint64 day, int msOfDay)
{
    const double fraction = static_cast<double>(msOfDay) / MsPerDay;
    return day < 0 ? static_cast<double>(day) - fraction : static_cast<double>(day) + fraction;
}

double Combine(const QDate &date, const QTime &time)
{
    return Combine(BaseDate().daysTo(date), time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString TimeFormat = QStringLiteral("hh:mm:ss");

} // namespace

DateTime DateTime::fromQDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return DateTime();
    const QDateTime local = value.toLocalTime();
    return DateTime(Combine(local.date(), local.time()));
}

DateTime DateTime::fromQDate(const QDate &date)
{
    return date.isValid() ? DateTime(Combine(date, QTime())) : DateTime();
}

DateTime DateTime::now() { return fromQDateTime(QDateTime::currentDateTime()); }

DateTime DateTime::today() { return fromQDate(QDate::currentDate()); }

DateTime DateTime::fromString(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    const QDate date = QDate::fromString(trimmed.left(blank), DateFormat);
    const QTime time = blank < 0 ? QTime(0, 0) : QTime::fromString(trimmed.mid(blank + 1).trimmed(), TimeFormat);
    if (!date.isValid() || !time.isValid())
        throw Error(QStringLiteral("\"%1\" - неправильная дата").arg(text));
    return DateTime(Combine(date, time));
}

// The calendar day and the wall-clock time; an invalid date when the value is not a date.
std::pair<QDate, QTime> DateTime::split() const
{
    // Far beyond any calendar date the day count no longer fits; such values have no date.
    if (!std::isfinite(m_days) || std::fabs(m_days) > 1e9)
        return {QDate(), QTime()};
    const double wholeDays = std::trunc(m_days);
    qint64 day = static_cast<qint64>(wholeDays);
    qint64 ms = std::llround(std::fabs(m_days - wholeDays) * MsPerDay);
    if (ms >= MsPerDay) { // rounded up to the next midnight
        ms -= MsPerDay;
        ++day;
    }
    return {BaseDate().addDays(day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))};
}

QDateTime DateTime::toQDateTime() const
{
    const auto [date, time] = split();
    return date.isValid() ? QDateTime(date, time) : QDateTime();
}

QDate DateTime::toQDate() const { return split().first; }

QString DateTime::toDateString() const { return split().first.toString(DateFormat); }

QString DateTime::toDateTimeString() const
{
    const auto [date, time] = split();
    return date.isValid() ? date.toString(DateFormat) + QLatin1Char(' ') + time.toString(TimeFormat) : QString();
}

} // namespace zxf
