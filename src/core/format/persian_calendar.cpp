/*
 * Converts dates both ways through Julian day numbers, using pure arithmetic on a 33-year cycle
 * with 8 leap years.
 */
#include "core/format/persian_calendar.h"

namespace {

// Julian day number of 1 Farvardin of year 1.
constexpr qint64 kEpoch = 1948320;
constexpr int kCumulativeDays[12] = {0, 31, 62, 93, 124, 155, 186, 216, 246, 276, 306, 336};

// Plain division rounds toward zero; rounding down keeps the cycle regular for years before 1.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// Julian day number of 1 Farvardin of `year`.
qint64 yearStart(qint64 year) { return kEpoch - 1 + 365 * (year - 1) + floorDiv(8 * year + 21, 33); }

} // namespace

namespace PersianCalendar {

bool isLeapYear(int year) { return floorMod(25 * qint64(year) + 11, 33) < 8; }

int daysInMonth(int year, int month) {
    if (month < 1 || month > 12)
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isLeapYear(year) ? 30 : 29;
}

Date fromGregorian(const QDate &date) {
    if (!date.isValid())
        return {};
    const qint64 sinceEpoch = date.toJulianDay() - kEpoch;
    // A cycle has 33 * 365 + 8 = 12053 days. Day 2460390 is 512070 days after kEpoch, which gives
    // 1 + 1402 = 1403.
    const qint64 year = 1 + floorDiv(33 * sinceEpoch + 3, 12053);
    // yearStart yields the day before 1 Farvardin (1948319 for year 1), hence the 1 added here and
    // in toGregorian.
    const qint64 dayOfYear = date.toJulianDay() - (yearStart(year) + 1); // 0-based
    // Dividing by 31 also holds for the seventh month, days 186 to 215; from 216 on, taking off
    // the six extra days leaves 30-day months.
    const int month = dayOfYear < 216 ? int(dayOfYear / 31) : int((dayOfYear - 6) / 30);
    return {int(year), month + 1, int(dayOfYear - kCumulativeDays[month]) + 1};
}

QDate toGregorian(int year, int month, int day) {
    // daysInMonth gives 0 for a bad month, so this test also protects the table index below.
    if (day < 1 || day > daysInMonth(year, month))
        return {};
    return QDate::fromJulianDay(yearStart(year) + 1 + kCumulativeDays[month - 1] + day - 1);
}

} // namespace PersianCalendar
