#pragma once

#include <QString>

// Shortens a text for tiles and rows: the text itself when it has fewer than
// 16 characters, otherwise its first 15 characters followed by "...".
// Characters are counted as the user sees them (grapheme clusters), so a
// letter with its diacritics or an emoji made of several code points counts
// once and is never cut in half.
QString processText(const QString &text);
