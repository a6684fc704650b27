/*
 * Turns a press, move and release on a small painted grip into distances that the owner of the
 * sheet acts on. The press stores its height on the screen, moves emit dragged(), and the release
 * ends the drag with released().
 */
#include "ui/pages/download_picker/sheet_drag_handle.h"

#include <QMouseEvent>
#include <QPainter>

SheetDragHandle::SheetDragHandle(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dragHandle"));
    setFixedHeight(28);
    setCursor(Qt::OpenHandCursor);
}

void SheetDragHandle::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0x66FFFFFF));
    const QRectF grip((width() - 36) / 2.0, (height() - 4) / 2.0, 36, 4);
    painter.drawRoundedRect(grip, 2, 2);
}

int SheetDragHandle::_distance(QMouseEvent *event) const {
    // Screen coordinates, since the handle itself may travel with the sheet. From a press at 500,
    // a pointer at 620 gives 120 and one at 450 gives 0.
    return qMax(0, qRound(event->globalPosition().y() - _startY));
}

void SheetDragHandle::mousePressEvent(QMouseEvent *event) {
    _startY = event->globalPosition().y();
    _dragging = true;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void SheetDragHandle::mouseMoveEvent(QMouseEvent *event) {
    if (_dragging)
        emit dragged(_distance(event));
    event->accept();
}

void SheetDragHandle::mouseReleaseEvent(QMouseEvent *event) {
    // A release without a press before it emits nothing.
    if (!_dragging)
        return;
    _dragging = false;
    setCursor(Qt::OpenHandCursor);
    event->accept();
    emit released(_distance(event));
}

#include "moc_sheet_drag_handle.cpp"
