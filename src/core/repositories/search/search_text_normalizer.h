#pragma once

#include "core/state/query_params.h"

#include <QString>

// Persian users type with several keyboards, so the same word reaches us
// spelled in more than one way. Everything sent to "search" goes through
// these first, so "كتاب", "کتاب" and "کتـاب" find the same titles.
namespace SearchTextNormalizer {

// Arabic yeh (and alef maksura) become Persian yeh, Arabic kaf Persian kaf;
// tatweel and diacritics are dropped; runs of white space become one space,
// runs of zero-width non-joiners one, a non-joiner next to a space or at
// either end goes, and the text is trimmed.
QString text(const QString &typed);

// Arabic-Indic and Persian digits become Latin digits; nothing else changes.
QString digits(const QString &typed);

// The parameters as sent: "text" through text(), the year fields through digits().
QueryParams params(QueryParams params);

} // namespace SearchTextNormalizer
