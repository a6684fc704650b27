#pragma once

#include <QDate>

// The Persian (solar hijri) calendar as ICU computes it: the arithmetic
// 33-year cycle, exact for every day a user may meet (Qt's own Jalali
// calendar follows another rule that drifts by a day from 2058 on).
namespace PersianCalendar {

struct Date {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    bool operator==(const Date &) const = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

// The Persian date of a Gregorian (proleptic) date; {} for an invalid one.
Date fromGregorian(const QDate &date);
// The Gregorian date of a Persian date; an invalid QDate when the Persian
// date does not exist (month 13, 30 Esfand of a common year, ...).
QDate toGregorian(int year, int month, int day);

} // namespace PersianCalendar
