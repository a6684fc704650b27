#include "core/format/date_format.h"

#include <QDateTime>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A second, independent Jalali conversion to check the calendar against: the
// arithmetic "break years" algorithm (Borkowski) as popularised by jalaali-js,
// written out with Julian day numbers. It follows the official Iranian
// calendar over the range tested here.
namespace reference {

long div(long a, long b) { return a / b; }
long mod(long a, long b) { return a - (a / b) * b; }

const long breaks[] = {-61, 9, 38, 199, 426, 686, 756, 818, 1111, 1181,
                       1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};

struct YearInfo {
    long leap;  // 0 in a leap year
    long gy;    // Gregorian year in which the Jalali year starts
    long march; // day of March of 1 Farvardin
};

YearInfo jalCal(long jy) {
    long gy = jy + 621, leapJ = -14, jp = breaks[0], jm = 0, jump = 0;
    for (size_t i = 1; i < std::size(breaks); ++i) {
        jm = breaks[i];
        jump = jm - jp;
        if (jy < jm)
            break;
        leapJ += div(jump, 33) * 8 + div(mod(jump, 33), 4);
        jp = jm;
    }
    long n = jy - jp;
    leapJ += div(n, 33) * 8 + div(mod(n, 33) + 3, 4);
    if (mod(jump, 33) == 4 && jump - n == 4)
        leapJ += 1;
    const long leapG = div(gy, 4) - div((div(gy, 100) + 1) * 3, 4) - 150;
    const long march = 20 + leapJ - leapG;
    if (jump - n < 6)
        n = n - jump + div(jump + 4, 33) * 33;
    long leap = mod(mod(n + 1, 33) - 1, 4);
    if (leap == -1)
        leap = 4;
    return {leap, gy, march};
}

long g2d(long gy, long gm, long gd) {
    long d = div((gy + div(gm - 8, 6) + 100100) * 1461, 4) + div(153 * mod(gm + 9, 12) + 2, 5) + gd - 34840408;
    return d - div(div(gy + 100100 + div(gm - 8, 6), 100) * 3, 4) + 752;
}

long gregorianYearOf(long jdn) {
    long j = 4 * jdn + 139361631;
    j = j + div(div(4 * jdn + 183187720, 146097) * 3, 4) * 4 - 3908;
    const long i = div(mod(j, 1461), 4) * 5 + 308;
    const long gm = mod(div(i, 153), 12) + 1;
    return div(j, 1461) - 100100 + div(8 - gm, 6);
}

QString jalaliText(long gy, long gm, long gd) {
    const long jdn = g2d(gy, gm, gd);
    long jy = gregorianYearOf(jdn) - 621;
    const YearInfo r = jalCal(jy);
    long k = jdn - g2d(r.gy, 3, r.march);
    long jm = 0, jd = 0;
    if (k >= 0 && k <= 185) {
        jm = 1 + div(k, 31);
        jd = mod(k, 31) + 1;
    } else {
        if (k >= 0) {
            k -= 186;
        } else {
            jy -= 1;
            k += 179;
            if (r.leap == 1)
                k += 1;
        }
        jm = 7 + div(k, 30);
        jd = mod(k, 30) + 1;
    }
    return QStringLiteral("%1/%2/%3").arg(jy, 4, 10, QLatin1Char('0')).arg(jm, 2, 10, QLatin1Char('0')).arg(jd, 2, 10, QLatin1Char('0'));
}

} // namespace reference

// Sets the process time zone for one test and restores the previous one.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *tz) : _had(qEnvironmentVariableIsSet("TZ")), _old(qgetenv("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~ScopedTimeZone() {
        if (_had)
            qputenv("TZ", _old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool _had;
    QByteArray _old;
};

qint64 utcSeconds(int y, int m, int d, int hour = 12, int minute = 0) {
    return QDateTime(QDate(y, m, d), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch();
}

TEST(FormatPersianDate, KnownDatesAroundNowruzAndLeapYears) {
    ScopedTimeZone utc("UTC0");
    const struct {
        int y, m, d;
        const char *expected;
    } cases[] = {
        {2023, 10, 1, "1402/07/09"},
        {2023, 3, 20, "1401/12/29"}, // last day of a common year
        {2023, 3, 21, "1402/01/01"}, // Nowruz 1402
        {2024, 3, 19, "1402/12/29"},
        {2024, 3, 20, "1403/01/01"}, // Nowruz 1403 falls on 20 March
        {2025, 3, 20, "1403/12/30"}, // 1403 is a leap year: Esfand has 30 days
        {2025, 3, 21, "1404/01/01"},
        {2021, 3, 20, "1399/12/30"}, // 1399 is a leap year too
        {2021, 3, 21, "1400/01/01"},
        {2024, 9, 21, "1403/06/31"}, // the first six months have 31 days
        {2024, 9, 22, "1403/07/01"},
        {1979, 2, 11, "1357/11/22"},
        {2000, 1, 1, "1378/10/11"},
        {1970, 1, 1, "1348/10/11"},
    };
    for (const auto &c : cases) {
        const QString expected = QString::fromLatin1(c.expected);
        EXPECT_EQ(reference::jalaliText(c.y, c.m, c.d), expected) << c.y << '-' << c.m << '-' << c.d;
        EXPECT_EQ(formatPersianDate(utcSeconds(c.y, c.m, c.d)), expected) << c.y << '-' << c.m << '-' << c.d;
    }
}

TEST(FormatPersianDate, AgreesWithTheReferenceAlgorithmEveryDayFrom1990To2050) {
    ScopedTimeZone utc("UTC0");
    int checked = 0;
    for (QDate d(1990, 1, 1); d <= QDate(2050, 12, 31); d = d.addDays(1)) {
        const QString expected = reference::jalaliText(d.year(), d.month(), d.day());
        const QString actual = formatPersianDate(utcSeconds(d.year(), d.month(), d.day()));
        ASSERT_EQ(actual, expected) << d.toString(Qt::ISODate).toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 22000);
}

TEST(FormatPersianDate, UsesTheLocalDateOfTheMoment) {
    // 20 March 2023, 22:00 UTC is already 21 March (Nowruz) in Tehran (UTC+3:30)
    // but still the last day of 1401 in UTC.
    const qint64 moment = utcSeconds(2023, 3, 20, 22, 0);
    {
        ScopedTimeZone tehran("<+0330>-3:30");
        EXPECT_EQ(formatPersianDate(moment), QStringLiteral("1402/01/01"));
    }
    {
        ScopedTimeZone utc("UTC0");
        EXPECT_EQ(formatPersianDate(moment), QStringLiteral("1401/12/29"));
    }
    {
        // 21 March 2023, 01:00 UTC is still 20 March in New York (UTC-4 in March).
        ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(formatPersianDate(utcSeconds(2023, 3, 21, 1, 0)), QStringLiteral("1401/12/29"));
    }
}

TEST(FormatPersianDate, UnrepresentableMomentsGiveAnEmptyText) {
    ScopedTimeZone utc("UTC0");
    EXPECT_EQ(formatPersianDate(std::numeric_limits<qint64>::max()), QString());
    EXPECT_EQ(formatPersianDate(std::numeric_limits<qint64>::min()), QString());
    // Year 1 of the Jalali calendar starts in 622; earlier moments have no
    // four-digit positive year.
    EXPECT_EQ(formatPersianDate(utcSeconds(500, 1, 1)), QString());
    // Early years are padded to four digits.
    const QString early = formatPersianDate(utcSeconds(700, 6, 1));
    EXPECT_TRUE(early.startsWith(QStringLiteral("0079/03/"))) << early.toStdString();
    EXPECT_EQ(early.size(), 10);
}

} // namespace
