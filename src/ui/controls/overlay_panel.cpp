#include "ui/controls/overlay_panel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

OverlayPanel::OverlayPanel(QWidget *window, double boxWidth) : QWidget(window), _boxWidth(boxWidth) {
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    _box = new QWidget(this);
    _box->setObjectName(QStringLiteral("OverlayBox"));
    _box->setAttribute(Qt::WA_StyledBackground);
    _box->setStyleSheet(QStringLiteral("QWidget#OverlayBox { background: #161D27; border-radius: 16px; }"));
    window->installEventFilter(this);
}

void OverlayPanel::present() {
    _place();
    show();
    raise();
}

void OverlayPanel::mousePressEvent(QMouseEvent *event) {
    if (!_box->geometry().contains(event->position().toPoint()))
        close();
    event->accept();
}

void OverlayPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
}

bool OverlayPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        _place();
    return QWidget::eventFilter(watched, event);
}

void OverlayPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _place();
}

void OverlayPanel::_place() {
    if (QWidget *window = parentWidget(); window && geometry() != window->rect())
        setGeometry(window->rect());
    const int width = _boxWidth <= 1.0 ? qRound(this->width() * _boxWidth) : qRound(_boxWidth);
    _box->setFixedWidth(qMax(320, width));
    _box->adjustSize();
    _box->move((this->width() - _box->width()) / 2, qMax(0, (height() - _box->height()) / 2));
}
