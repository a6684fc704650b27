#include "text_format.h"

#include <QTextBoundaryFinder>

QString processText(const QString &text) {
    constexpr int keep = 15;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype cutAt = -1;
    // Walk the boundaries after each character; stop once a 16th character shows up.
    while (finder.toNextBoundary() != -1) {
        ++count;
        if (count == keep)
            cutAt = finder.position();
        if (count > keep)
            return text.left(cutAt) + QStringLiteral("...");
    }
    return text;
}
