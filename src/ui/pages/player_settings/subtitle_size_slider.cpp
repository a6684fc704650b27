/*
 * Replaces the mouse handling and the drawing of QSlider with a groove, labelled dots and a round
 * thumb, and leaves the keys to the base class. xOf() and valueAt() are the two directions of one
 * mapping and share _margin(), so the thumb is drawn where the pointer put it, up to rounding. A
 * left press marks the slider as down, moves follow only while it is down, and the release ends
 * the drag.
 */
#include "ui/pages/player_settings/subtitle_size_slider.h"

#include "core/repositories/player_settings/settings_rows.h"
#include "ui/style/style_constants.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

SubtitleSizeSlider::SubtitleSizeSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("subtitleSizeSlider"));
    // The scale reads from small on the left to large on the right.
    setLayoutDirection(Qt::LeftToRight);
    setRange(SettingsRows::sliderMinimum, SettingsRows::sliderMaximum);
    setTickInterval(SettingsRows::sliderTickInterval);
    // Keys add a whole tick to the present value and do not snap to the dots: with ticks of 25, a
    // thumb dragged to 30 goes to 55.
    setSingleStep(SettingsRows::sliderTickInterval);
    setPageStep(SettingsRows::sliderTickInterval);
    setFont(StyleConstants::textCaption().font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

int SubtitleSizeSlider::_margin() const {
    // Room for the end labels to sit centred under their ticks.
    const QFontMetrics fm(font());
    const QStringList labels = SettingsRows::sizeLabels();
    // The larger need wins: the thumb asks for 9 + 2 = 11 pixels, while end labels 60 and 50 wide
    // ask for 60 / 2 + 2 = 32.
    return std::max(kThumbRadius + 2,
                    std::max(fm.horizontalAdvance(labels.first()), fm.horizontalAdvance(labels.last())) / 2 +
                        2);
}

int SubtitleSizeSlider::xOf(int v) const {
    const int span = std::max(1, width() - 2 * _margin());
    // With a width of 420, a margin of 32 and a range of 0 to 100, the span is 356 and value 25
    // lies at 32 + 89 = 121. The lower bounds of 1 keep a very narrow widget or an empty range
    // from breaking the division.
    return _margin() + int(std::lround(double(v - minimum()) * span / std::max(1, maximum() - minimum())));
}

int SubtitleSizeSlider::valueAt(int x) const {
    const int span = std::max(1, width() - 2 * _margin());
    // Positions in the margins or outside the widget count as the nearest end, so a drag past the
    // edge holds the minimum or maximum.
    const double fraction = std::clamp(double(x - _margin()) / span, 0.0, 1.0);
    return minimum() + int(std::lround(fraction * (maximum() - minimum())));
}

QSize SubtitleSizeSlider::sizeHint() const {
    return {420, 52};
}

QSize SubtitleSizeSlider::minimumSizeHint() const {
    return {260, 52};
}

void SubtitleSizeSlider::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Set before the value changes, so that a listener to the value can already see that a drag is
    // under way.
    setSliderDown(true);
    setValue(valueAt(event->position().toPoint().x()));
    event->accept();
}

void SubtitleSizeSlider::mouseMoveEvent(QMouseEvent *event) {
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setValue(valueAt(event->position().toPoint().x()));
    event->accept();
}

void SubtitleSizeSlider::mouseReleaseEvent(QMouseEvent *event) {
    if (isSliderDown())
        setSliderDown(false);
    event->accept();
}

void SubtitleSizeSlider::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int left = xOf(minimum()), right = xOf(maximum()), thumb = xOf(value());

    QPainterPath groove;
    groove.addRoundedRect(QRectF(left, kGrooveY - 2, right - left, 4), 2, 2);
    painter.fillPath(groove, StyleConstants::fieldOutline());
    QPainterPath filled;
    filled.addRoundedRect(QRectF(left, kGrooveY - 2, thumb - left, 4), 2, 2);
    painter.fillPath(filled, StyleConstants::pink());

    const QStringList labels = SettingsRows::sizeLabels();
    const QFontMetrics fm(font());
    painter.setFont(font());
    for (int i = 0; i < labels.size(); ++i) {
        // Label i belongs to the value i ticks above the minimum, so the list of labels must match
        // the range: five labels for 0 to 100 in steps of 25.
        const int at = xOf(minimum() + i * tickInterval());
        painter.setPen(Qt::NoPen);
        // Dots the thumb has reached, the one under it included, are white.
        painter.setBrush(at <= thumb ? StyleConstants::white() : StyleConstants::dottedGrey());
        painter.drawEllipse(QPointF(at, kGrooveY), 2.5, 2.5);
        const int w = fm.horizontalAdvance(labels[i]);
        painter.setPen(StyleConstants::whiteSemi());
        painter.drawText(QRect(at - w / 2 - 1, kGrooveY + 14, w + 2, fm.height()), int(Qt::AlignCenter),
                         labels[i]);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(StyleConstants::pink());
    painter.drawEllipse(QPointF(thumb, kGrooveY), kThumbRadius, kThumbRadius);
    painter.setBrush(StyleConstants::white());
    painter.drawEllipse(QPointF(thumb, kGrooveY), 3, 3);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
        painter.setBrush(Qt::NoBrush);
        // The ring has a radius of 12 round a centre at height 14, so it still fits below the
        // upper edge.
        painter.drawEllipse(QPointF(thumb, kGrooveY), kThumbRadius + 3, kThumbRadius + 3);
    }
}

#include "moc_subtitle_size_slider.cpp"
