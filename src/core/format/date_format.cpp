/*
 * Turns epoch seconds into a local Gregorian date, then into its Persian parts, and pads them into
 * text; a failed check along the way ends in an empty string.
 */
#include "date_format.h"
#include "core/models/checked_int.h"

#include "core/format/persian_calendar.h"

#include <QDateTime>

QString formatPersianDate(qint64 seconds) {
    // QDateTime counts in milliseconds, so the factor of 1000 is tested before converting.
    if (!CheckedInt::times(seconds, 1000)) // beyond any calendar
        return {};
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    if (!local.isValid())
        return {};
    const QDate date = local.date();
    if (!date.isValid())
        return {};
    const PersianCalendar::Date parts = PersianCalendar::fromGregorian(date);
    if (parts.year < 1 || parts.year > 9999)
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(parts.year, 4, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'))
        .arg(parts.day, 2, 10, QLatin1Char('0'));
}
