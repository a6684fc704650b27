#include "date_format.h"

#include <QCalendar>
#include <QDateTime>

QString formatPersianDate(qint64 seconds) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    if (!local.isValid())
        return {};
    const QDate date = local.date();
    if (!date.isValid())
        return {};
    const QCalendar jalali(QCalendar::System::Jalali);
    const QCalendar::YearMonthDay parts = jalali.partsFromDate(date);
    if (!parts.isValid() || parts.year < 1 || parts.year > 9999)
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(parts.year, 4, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'))
        .arg(parts.day, 2, 10, QLatin1Char('0'));
}
