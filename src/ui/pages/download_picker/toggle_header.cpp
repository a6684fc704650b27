/*
 * Serves as a clickable container: the base button handles clicks and keys, the layout set on it
 * gives the size, and painting adds only a faint highlight.
 */
#include "ui/pages/download_picker/toggle_header.h"

#include <QLayout>
#include <QPainter>

ToggleHeader::ToggleHeader(QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("toggleHeader"));
    setCursor(Qt::PointingHandCursor);
    // Focus comes by Tab and not by a click, so a mouse click leaves no highlight behind once the
    // pointer has gone.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ToggleHeader::sizeHint() const {
    // The fixed size stands in until a layout is set.
    return layout() ? layout()->sizeHint() : QSize(100, 48);
}

QSize ToggleHeader::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QSize(0, 48);
}

void ToggleHeader::enterEvent(QEnterEvent *event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ToggleHeader::leaveEvent(QEvent *event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ToggleHeader::paintEvent(QPaintEvent *) {
    if (!_hovered && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0x0DFFFFFF));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

#include "moc_toggle_header.cpp"
