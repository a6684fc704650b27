#pragma once

#include <QString>
#include <QtGlobal>

// The Jalali (solar hijri) date of a moment given in seconds since the epoch,
// taken in the machine's local time zone, written "yyyy/MM/dd" with Latin
// digits (e.g. "1402/07/09"). Returns an empty text when the moment cannot be
// represented (out of range for the date-time type, or a Jalali year outside
// 1..9999, which four digits cannot hold); callers show nothing then.
QString formatPersianDate(qint64 seconds);
