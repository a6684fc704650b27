/*
 * Draws the progress box and runs its two animations: an endless spin that turns the arc and a
 * short fade that lowers m_opacity. showBusy makes the box opaque at once, while dismiss only
 * starts the fade, and the widget hides when that fade ends. m_busy tells the two phases apart.
 */
#include "busy_overlay.h"

#include <QFontMetrics>
#include <QPainter>

BusyOverlay::BusyOverlay(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_spin.setStartValue(0);
    m_spin.setEndValue(360);
    m_spin.setDuration(1000);
    m_spin.setLoopCount(-1);
    // A spin step changes only the arc, so just the box is repainted; a fade step repaints the
    // whole widget.
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(boxRect()); });
    m_fade.setDuration(200);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        update();
    });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        // Hides only if no showBusy has set m_busy again in the meantime.
        if (!m_busy) {
            m_spin.stop();
            hide();
        }
    });
    hide();
}

void BusyOverlay::showBusy(const QString &text) {
    m_busy = true;
    m_text = text;
    m_fade.stop();
    m_opacity = 1;
    show();
    raise();
    if (m_spin.state() != QAbstractAnimation::Running)
        m_spin.start();
    update();
}

void BusyOverlay::dismiss() {
    // A second call during the fade returns here, so the fade isn't restarted.
    if (!m_busy)
        return;
    m_busy = false;
    m_fade.stop();
    m_fade.setStartValue(m_opacity);
    m_fade.setEndValue(0.0);
    m_fade.start();
}

QRect BusyOverlay::boxRect() const {
    const int pad = 20;
    // 45 + 2 * 20 gives a box of 85 x 85 without text; text can widen it and always makes it
    // taller.
    int width = indicatorSize + 2 * pad;
    int height = indicatorSize + 2 * pad;
    if (!m_text.isEmpty()) {
        const QFontMetrics metrics(font());
        width = std::max(width, metrics.horizontalAdvance(m_text) + 2 * pad);
        height += metrics.height() + 10;
    }
    QRect box(0, 0, width, height);
    box.moveCenter(rect().center());
    return box;
}

void BusyOverlay::paintEvent(QPaintEvent *) {
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRect box = boxRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, cornerRadius, cornerRadius);

    const QRect indicator(box.center().x() - indicatorSize / 2, box.top() + 20, indicatorSize, indicatorSize);
    QPen pen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const int angle = m_spin.currentValue().toInt();
    // Angles are in sixteenths of a degree and positive is counter-clockwise, so the negated start
    // turns the 270 degree arc clockwise. The inset of 2 is half the pen width and keeps the
    // stroke inside the indicator square.
    painter.drawArc(indicator.adjusted(2, 2, -2, -2), -angle * 16, 270 * 16);

    if (!m_text.isEmpty()) {
        painter.setPen(Qt::black);
        const QRect textRect(box.left(), indicator.bottom() + 10, box.width(), QFontMetrics(font()).height());
        painter.drawText(textRect, Qt::AlignCenter, m_text);
    }
}

#include "moc_busy_overlay.cpp"
