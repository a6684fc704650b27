/*
 * Shows a short text on a dark pill over the parent widget and hides it when a single-shot timer
 * runs out. Each call resizes and centres the pill for its text.
 */
#include "ui/pages/player/player_key_indicator.h"

#include "ui/style/style_constants.h"

#include <QFontMetrics>
#include <QPainter>

PlayerKeyIndicator::PlayerKeyIndicator(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("playerKeyIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFont(StyleConstants::textSemiHeader().font);
    _timer.setSingleShot(true);
    _timer.setInterval(900);
    connect(&_timer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void PlayerKeyIndicator::indicate(const QString &text) {
    // An empty text leaves whatever is showing, and its timer, untouched, so callers may pass one
    // when there is nothing to say.
    if (text.isEmpty())
        return;
    _text = text;
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(_text) + 48, metrics.height() + 24);
    if (QWidget *host = parentWidget())
        setGeometry((host->width() - size.width()) / 2, host->height() / 3 - size.height() / 2, size.width(),
                    size.height());
    show();
    raise();
    update();
    // Starting a running timer restarts it, so quick repeated keys keep the pill up until 900 ms
    // after the last one.
    _timer.start();
}

void PlayerKeyIndicator::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(10, 12, 16, 200));
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, _text);
}

#include "moc_player_key_indicator.cpp"
