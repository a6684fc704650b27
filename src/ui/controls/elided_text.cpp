/*
 * Lets QTextLayout break the text one line at a time, and puts all that remains into the last
 * allowed line.
 */
#include "elided_text.h"

#include <QFontMetrics>
#include <QTextLayout>

QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines) {
    QStringList lines;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // Takes the rest of the text, not just this line's span, so an ellipsis appears only
            // when that rest is too wide.
            const QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}
