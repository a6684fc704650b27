/*
 * Paints one menu entry by hand from a handful of stored values. The setters store a value and ask
 * for a repaint, and those that affect the size also tell the layout, which then reads sizeHint
 * again. Painting goes from the background to the circle, icon and badge, and ends there when the
 * entry is collapsed.
 */
#include "ui/pages/landing/shell_menu_item.h"

#include "ui/controls/svg_icon.h"
#include "ui/style/style_constants.h"

#include <QPainter>
#include <QStyle>

ShellMenuItem::ShellMenuItem(const QString &iconAsset, const QString &label, QWidget *parent)
    : QAbstractButton(parent), _icon(iconAsset) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShellMenuItem::setExpanded(bool expanded) {
    _expanded = expanded;
    // The size hint depends on this flag, so the surrounding layout has to ask for it again.
    updateGeometry();
    update();
}

void ShellMenuItem::setCurrent(bool current) {
    _current = current;
    update();
}

void ShellMenuItem::setBadge(const QString &text) {
    _badge = text;
    update();
}

void ShellMenuItem::setSubtitle(const QString &text) {
    _subtitle = text;
    updateGeometry();
    update();
}

// A subtitle makes an expanded row 45 + 8 = 53 high; collapsed, it adds nothing. The widths are
// the menu's 250 and 91 less the 10 wide margins on both sides of its column.
QSize ShellMenuItem::sizeHint() const {
    const int height = _expanded && !_subtitle.isEmpty() ? rowHeight + 8 : rowHeight;
    return {_expanded ? 230 : 71, height};
}

void ShellMenuItem::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect area = rect();

    if (_expanded && _current) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(0xFF10141A));
        painter.drawRoundedRect(area.adjusted(0, 1, 0, -1), 12, 12);
    }

    // The circle sits at the start of the reading direction when expanded,
    // centred when collapsed.
    QRect circleRect(0, (area.height() - circle) / 2, circle, circle);
    // visualRect mirrors the rectangle in a right-to-left layout: in a row 230 wide the circle at
    // x 10 moves to x 185. Collapsed, it is centred and needs no mirroring.
    if (_expanded)
        circleRect = QStyle::visualRect(layoutDirection(), area, circleRect.translated(10, 0));
    else
        circleRect.moveLeft((area.width() - circle) / 2);
    if (_current) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(StyleConstants::pink());
        painter.drawEllipse(circleRect);
    }
    SvgIcon::paint(painter, _icon, QRectF(circleRect).adjusted(8, 8, -8, -8));

    if (!_badge.isEmpty()) {
        const QFont font = StyleConstants::yekan(StyleConstants::Yekan::Bold, 10);
        // At least as wide as high, so a short count gives a circle and a longer one a pill.
        const int w = std::max(18, QFontMetrics(font).horizontalAdvance(_badge) + 8);
        QRect badge(0, circleRect.top() - 4, w, 18);
        // On the circle's far corner from the label.
        if (layoutDirection() == Qt::RightToLeft || !_expanded)
            badge.moveRight(circleRect.right() + 6);
        else
            badge.moveLeft(circleRect.left() - 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(StyleConstants::pink());
        painter.drawRoundedRect(badge, 9, 9);
        painter.setPen(Qt::white);
        painter.setFont(font);
        painter.drawText(badge, Qt::AlignCenter, _badge);
    }

    if (!_expanded)
        return;
    // 10 before the circle, its 35 and a gap of 10 put the text at 55; visualRect then mirrors it
    // as it did the circle.
    QRect textRect = area.adjusted(circle + 20, 0, -8, 0);
    textRect = QStyle::visualRect(layoutDirection(), area, textRect);
    // The painter follows the widget's direction: "left" is the leading edge,
    // next to the icon, in a right-to-left layout too.
    const Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeft;
    painter.setPen(Qt::white);
    painter.setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, 12));
    if (_subtitle.isEmpty()) {
        painter.drawText(textRect, align | Qt::TextSingleLine, text());
        return;
    }
    // In a row of 53 the half is 26: the label sits at the bottom of the upper part and the
    // subtitle starts at 28. The vertical centring flag is removed first, since it would conflict
    // with the bottom and top flags.
    const int half = textRect.height() / 2;
    painter.drawText(textRect.adjusted(0, 2, 0, -half), (align & ~Qt::AlignVCenter) | Qt::AlignBottom, text());
    painter.setPen(StyleConstants::whiteSemi());
    painter.setFont(StyleConstants::yekan(StyleConstants::Yekan::Regular, 11));
    painter.drawText(textRect.adjusted(0, half + 2, 0, 0), (align & ~Qt::AlignVCenter) | Qt::AlignTop, _subtitle);
}

#include "moc_shell_menu_item.cpp"
