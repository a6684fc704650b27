/*
 * Paints a fixed-size button with a gradient fill, a crown icon and the plans label, and leaves
 * click handling to QAbstractButton. sizeHint and paintEvent use the same icon, gap and text
 * widths, so a change to one must be made in the other.
 */
#include "ui/pages/download_picker/plans_button.h"

#include "ui/controls/svg_icon.h"
#include "ui/pages/download_picker/download_picker_rules.h"
#include "ui/style/style_constants.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kButtonHeight = 44;
constexpr int kIcon = 22;
constexpr int kPadding = 18;
constexpr int kGap = 8;
} // namespace

PlansButton::PlansButton(QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("plansButton"));
    setText(DownloadPickerRules::plansLabel());
    setFont(StyleConstants::textSubTitleBold().font);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PlansButton::sizeHint() const {
    return {2 * kPadding + kIcon + kGap + fontMetrics().horizontalAdvance(text()), kButtonHeight};
}

void PlansButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(rect().topLeft(), rect().topRight());
    fill.setColorAt(0, QColor::fromRgba(0xFF7B2FF7));
    fill.setColorAt(1, StyleConstants::pink());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Only the fill fades while pressed; full opacity returns before the icon and label are drawn.
    painter.setOpacity(isDown() ? 0.85 : 1.0);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    painter.setOpacity(1.0);

    // Crown first, at the start (the right edge), then the label.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int contentWidth = kIcon + kGap + textWidth;
    // Icon and label are centred as one block. At width 200 with a 100 wide text the block is 130
    // and starts at 35: left to right puts the icon at 35 and the label at 65, right to left the
    // label at 35 and the icon at 143.
    const int left = (width() - contentWidth) / 2;
    const QRect icon(rtl ? left + textWidth + kGap : left, (height() - kIcon) / 2, kIcon, kIcon);
    const QRect label(rtl ? left : left + kIcon + kGap, 0, textWidth, height());
    SvgIcon::paint(painter, QStringLiteral("assets/images/crown.svg"), icon);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, text());
}

#include "moc_plans_button.cpp"
