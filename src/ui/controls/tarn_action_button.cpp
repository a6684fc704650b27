/*
 * Paints a filled button by hand and runs a replaceable callback when it is clicked. Whether a
 * callback is set decides the enabled state, focus policy and cursor, so these are changed
 * together through setAction(). The icon is rendered ahead into a pixmap and renewed while
 * painting if the screen's pixel ratio has changed. The widget is wider than the visible button by
 * the left margin, and its fixed size has to be renewed whenever the button width changes.
 */
#include "tarn_action_button.h"
#include "ui/navigation/intent_guard.h"

#include "svg_icon.h"
#include "ui/style/style_constants.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

TarnActionButton::TarnActionButton(const QString &label, const QString &iconName, const QColor &background,
                                   int width, Action action, QWidget *parent)
    : QAbstractButton(parent), _iconName(iconName), _background(background), _width(width) {
    setText(label);
    setFont(StyleConstants::textSubTitle().font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _refreshIcon();
    // Connected once and reads _action at click time, so setAction() can swap the callback without
    // reconnecting. The guard is asked only when there is something to run.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_action && IntentGuard::accept())
            _action();
    });
    setAction(std::move(action));
    setFixedSize(sizeHint());
}

void TarnActionButton::setBackground(const QColor &color) {
    _background = color;
    update();
}

void TarnActionButton::setButtonWidth(int width) {
    _width = width;
    setFixedSize(sizeHint());
    update();
}

void TarnActionButton::setAction(Action action) {
    _action = std::move(action);
    _applyActionState();
}

void TarnActionButton::_applyActionState() {
    // An inert button ignores the pointer and the keyboard but looks the same.
    const bool active = bool(_action);
    setEnabled(active);
    setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TarnActionButton::_refreshIcon() {
    _icon = QPixmap();
    _iconSize = QSize();
    if (_iconName.isEmpty())
        return;
    const QString asset = SvgIcon::assetPath(_iconName);
    QSize natural = SvgIcon::naturalSize(asset);
    if (natural.isEmpty()) {
        qWarning("Missing button icon %s", qPrintable(asset));
        return;
    }
    // Keep the picture's own size but never taller than the button's inner height.
    const int maxSide = kHeight - 2 * kPadding + 8;
    // The limit is 50 - 32 + 8 = 26, so a 40 by 52 icon becomes 20 by 26. The width bound of 104
    // matters only for icons more than four times as wide as they are high.
    if (natural.height() > maxSide)
        natural = natural.scaled(QSize(maxSide * 4, maxSide), Qt::KeepAspectRatio);
    _iconSize = natural;
    _icon = SvgIcon::pixmap(asset, natural, devicePixelRatioF());
}

QRect TarnActionButton::buttonRect() const { return QRect(kLeftMargin, 0, _width, kHeight); }

QSize TarnActionButton::sizeHint() const { return {_width + kLeftMargin, kHeight}; }

void TarnActionButton::focusInEvent(QFocusEvent *event) {
    const Qt::FocusReason reason = event->reason();
    // A mouse click also gives focus, but with another reason, so it leaves the ring off.
    _keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void TarnActionButton::focusOutEvent(QFocusEvent *event) {
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void TarnActionButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = buttonRect();
    if (!_icon.isNull() && !qFuzzyCompare(_icon.devicePixelRatio(), devicePixelRatioF()))
        _refreshIcon();

    // The program's theme has no hover or press highlight: the colour stays as given.
    QPainterPath shape;
    shape.addRoundedRect(area, kRadius, kRadius);
    painter.fillPath(shape, _background);
    if (hasFocus() && _keyboardFocus) {
        painter.setPen(QPen(QColor(255, 255, 255, 140), 1.0));
        painter.drawPath(shape);
    }

    // Label then icon, in reading order, centred within the inner padding.
    const QRect inner = buttonRect().adjusted(kPadding, 0, -kPadding, 0);
    const QFontMetrics fm(font());
    // The icon's share is reserved before the label is elided, so a long label is shortened rather
    // than pushing the icon out.
    const int iconPart = _icon.isNull() ? 0 : kIconGap + _iconSize.width();
    const QString shown = fm.elidedText(text(), Qt::ElideRight, std::max(0, inner.width() - iconPart));
    const int textWidth = fm.horizontalAdvance(shown);
    const int contentWidth = textWidth + iconPart;
    // For a 200 wide button, inner runs from 24 to 191. An 80 wide label and a 24 wide icon make
    // 112 with the gap, so the label starts at 24 + 28 = 52 and the icon at 140.
    const int logicalStart = inner.left() + (inner.width() - contentWidth) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;

    // In right-to-left the label starts at the right and the icon follows on its left.
    QRect textRect(logicalStart, 0, textWidth, kHeight);
    QRect iconRect;
    if (!_icon.isNull()) {
        iconRect = QRect(logicalStart + textWidth + kIconGap, (kHeight - _iconSize.height()) / 2, _iconSize.width(),
                         _iconSize.height());
    }
    if (rtl) {
        // Mirror inside the inner area.
        const int mirror = inner.left() + inner.right();
        // In that example mirror is 24 + 191 = 215: the label, ending at 131, moves to 84, and the
        // icon, ending at 163, moves to 52, which keeps the gap of 8.
        textRect.moveLeft(mirror - textRect.right());
        if (!iconRect.isNull())
            iconRect.moveLeft(mirror - iconRect.right());
    }
    painter.setFont(font());
    painter.setPen(StyleConstants::white());
    painter.drawText(textRect, int(Qt::AlignCenter), shown);
    if (!_icon.isNull())
        painter.drawPixmap(iconRect, _icon);
}

#include "moc_tarn_action_button.cpp"
