/*
 * Shortens text at grapheme boundaries, walking only until one character beyond the limit turns
 * up.
 */
#include "core/home/home_text.h"

#include <QTextBoundaryFinder>

QString HomeText::shorten(const QString &text, int keep, const QString &suffix) {
    // With a limit of 0 cutAt stays 0, so non-empty text becomes the suffix alone.
    if (keep < 0)
        keep = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype cutAt = 0;
    while (finder.toNextBoundary() != -1) {
        ++count;
        if (count == keep)
            cutAt = finder.position();
        if (count > keep)
            return text.left(cutAt) + suffix;
    }
    return text;
}

QString HomeText::processText(const QString &text, int n) { return shorten(text, n, QStringLiteral("...")); }
