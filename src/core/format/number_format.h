#pragma once

#include <QString>
#include <QtGlobal>

// The text read as a whole number (ASCII digits with an optional leading '+' or
// '-', no spaces, no fraction, within 64 bits) and written with the decimal
// pattern of the Persian (Iran) locale: Persian digits and the Persian
// thousands separator U+066C, e.g. "1500" -> "۱٬۵۰۰".
// Throws NumberFormatError for any other text; the caller decides what to show.
QString formatPersianNumber(const QString &text);

// A whole amount in toman with the pattern "#,###": Latin digits, a comma every
// three digits, a leading '-' for negative amounts (e.g. 1250000 -> "1,250,000").
QString formatToman(qint64 amount);
