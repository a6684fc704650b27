/*
 * The label's own direction, not its text, picks the absolute edge.
 */
#include "ui/controls/line_start.h"

#include <QLabel>
#include <QStyle>

void alignToLineStart(QLabel *label, Qt::Alignment vertical) {
    label->setAlignment(QStyle::visualAlignment(label->layoutDirection(), Qt::AlignLeading | vertical));
}
