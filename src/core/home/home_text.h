#pragma once

#include <QString>

// Text shorteners of the home rows. Characters are counted as the user sees
// them (grapheme clusters), so a letter with its marks is never cut in half.
class HomeText {
public:
    HomeText() = delete;

    // The text unchanged when it has at most `keep` characters, else its
    // first `keep` characters followed by `suffix`.
    static QString shorten(const QString &text, int keep, const QString &suffix);
    // `shorten` with "..." (the row tiles' processText of length n).
    static QString processText(const QString &text, int n);

    // Series-row card titles of the home page.
    static QString processText35(const QString &text) { return processText(text, 35); }
    // HomeItemsWidget1 titles (also the cast page's variant).
    static QString processText60(const QString &text) { return processText(text, 60); }
    // HomeItemsWidget2 titles.
    static QString processText40(const QString &text) { return processText(text, 40); }
    // Titles over the carousel's thumbnails: 12 characters, then "...".
    static QString suggestedThumbnailTitle(const QString &text) { return shorten(text, 12, QStringLiteral("...")); }
    // Genre card names: 10 characters, then "..".
    static QString genreCardName(const QString &text) { return shorten(text, 10, QStringLiteral("..")); }
};
