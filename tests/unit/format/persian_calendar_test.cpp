// The Persian calendar against ICU's own, every day a user may see.
#include "core/format/persian_calendar.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>
#include <unicode/ucal.h>

namespace {

// Owns one ICU calendar handle, opened in the constructor and closed in the destructor, so an
// instance must not be copied. The constructor reports failure only through ok, which has to be
// checked before at() is called.
struct IcuCalendar {
    IcuCalendar() {
        UErrorCode status = U_ZERO_ERROR;
        const UChar utc[] = {'U', 'T', 'C', 0};
        calendar = ucal_open(utc, -1, "fa_IR@calendar=persian", UCAL_DEFAULT, &status);
        ok = U_SUCCESS(status);
    }
    ~IcuCalendar() {
        if (calendar)
            ucal_close(calendar);
    }
    PersianCalendar::Date at(const QDate &date) {
        UErrorCode status = U_ZERO_ERROR;
        // 2440588 is the Julian day of 1970-01-01, where ICU's milliseconds start. 1970-01-02 is
        // day 2440589 and gives 86400000 + 43200000 = 129600000, its noon in UTC, well away from
        // the day's edges.
        const double noon = (double(date.toJulianDay()) - 2440588.0) * 86400000.0 + 43200000.0;
        ucal_setMillis(calendar, noon, &status);
        const int year = ucal_get(calendar, UCAL_EXTENDED_YEAR, &status);
        // ICU counts months from 0, PersianCalendar::Date from 1.
        const int month = ucal_get(calendar, UCAL_MONTH, &status) + 1;
        const int day = ucal_get(calendar, UCAL_DATE, &status);
        // ICU calls do nothing once status holds an error, so one check at the end covers the four
        // calls above.
        return U_SUCCESS(status) ? PersianCalendar::Date{year, month, day} : PersianCalendar::Date{};
    }
    UCalendar *calendar = nullptr;
    bool ok = false;
};

} // namespace

TEST(PersianCalendar, AgreesWithIcuEveryDayFrom1900To2100BothWays) {
    IcuCalendar icu;
    ASSERT_TRUE(icu.ok);
    int leapDaysSeen = 0;
    for (QDate day(1900, 1, 1); day <= QDate(2100, 12, 31); day = day.addDays(1)) {
        const PersianCalendar::Date expected = icu.at(day);
        const PersianCalendar::Date ours = PersianCalendar::fromGregorian(day);
        ASSERT_EQ(ours, expected) << day.toString(Qt::ISODate).toStdString() << ": ours " << ours.year << '/'
                                  << ours.month << '/' << ours.day << ", ICU " << expected.year << '/'
                                  << expected.month << '/' << expected.day;
        // The way back must give the same day. ASSERT stops at the first wrong day instead of
        // reporting thousands.
        ASSERT_EQ(PersianCalendar::toGregorian(ours.year, ours.month, ours.day), day);
        if (ours.month == 12 && ours.day == 30)
            ++leapDaysSeen;
    }
    // Guards the loop itself: without leap days in the range, the hardest dates would have gone
    // untested.
    EXPECT_GT(leapDaysSeen, 40); // about one year in four over two centuries
}

TEST(PersianCalendar, DaysThatDoNotExistHaveNoGregorianDate) {
    EXPECT_FALSE(PersianCalendar::toGregorian(1402, 12, 30).isValid()); // 1402 is a common year
    EXPECT_TRUE(PersianCalendar::toGregorian(1403, 12, 30).isValid());
    EXPECT_FALSE(PersianCalendar::toGregorian(1403, 13, 1).isValid());
    // Month 7 has 30 days; only the first six months have 31.
    EXPECT_FALSE(PersianCalendar::toGregorian(1403, 7, 31).isValid());
    EXPECT_FALSE(PersianCalendar::toGregorian(1403, 0, 1).isValid());
    EXPECT_EQ(PersianCalendar::fromGregorian(QDate()), PersianCalendar::Date{});
}
