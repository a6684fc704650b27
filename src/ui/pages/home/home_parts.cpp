/*
 * Creates the small widgets that the home rows are put together from: styled labels, icons,
 * badges, score lines, arrow buttons and scrolling strips. Icons and badges share one painted
 * widget and differ in background and size. The functions keep no state; each returns a new widget
 * under the given parent, and the caller places it in a layout.
 */
#include "ui/pages/home/home_parts.h"

#include "ui/controls/brand_mark.h"
#include "ui/controls/custom_scroll_behavior.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>

#include "ui/controls/svg_icon.h"

namespace HomeParts {

QLabel *label(const QString &text, const TextStyle &style, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    style.applyTo(l);
    return l;
}

// The text is cut by height, not by character count: the label is fixed at the given number of
// lines, and wrapping is on only for more than one. With a line spacing of 20, two lines give 42
// pixels.
QLabel *latinLabel(const QString &text, const TextStyle &style, int lines, QWidget *parent) {
    auto *l = label(text, style, parent);
    l->setLayoutDirection(Qt::LeftToRight);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(lines > 1);
    // Measured after label() has applied the style, since the line spacing depends on that font.
    l->setFixedHeight(l->fontMetrics().lineSpacing() * lines + 2);
    if (lines == 1) {
        l->setText(text);
        l->setToolTip(text);
    }
    return l;
}

namespace {
// Paints an SVG in a square, on a rounded background when the given colour is not fully
// transparent.
class IconView : public QWidget {
public:
    IconView(QString asset, QColor background, int size, QWidget *parent)
        : QWidget(parent), _asset(std::move(asset)), _background(background) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (_background.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(_background);
            p.drawRoundedRect(rect(), 4, 4);
        }
        // On a background the symbol keeps an 18% margin: a 25-pixel badge is inset by 4.5 on each
        // side, which leaves 16 for the symbol. Without a background it fills the square.
        const qreal inset = _background.alpha() > 0 ? width() * 0.18 : 0;
        SvgIcon::paint(p, _asset, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    QString _asset;
    QColor _background;
};

// Builds one logo, value and suffix group. Adding the logo to the row's layout moves it under the
// box, so it is hidden and deleted along with it.
QWidget *score(const QString &value, QWidget *logo, QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("scorePair"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(logo);
    row->addWidget(label(value, StyleConstants::textCaptionBold(), box));
    // "10/" of a right-to-left line, on this left-to-right one: "/10".
    auto *suffix = new QLabel(box);
    suffix->setObjectName(QStringLiteral("scoreSuffix"));
    suffix->setTextFormat(Qt::PlainText);
    StyleConstants::textCaptionSemiWhite().applyTo(suffix);
    suffix->setText(MovieItemWidget::shownSuffix(QStringLiteral("10/")));
    row->addWidget(suffix);
    // No score, no pair: a lone logo and "/10" say nothing.
    box->setVisible(!value.trimmed().isEmpty());
    // A value of only spaces counts as missing too. The layout gives a hidden pair no room, so the
    // other pair closes up to the left.
    return box;
}
} // namespace

QWidget *icon(const QString &asset, int size, QWidget *parent) {
    return new IconView(asset, Qt::transparent, size, parent);
}

// Both pairs are always created, even when a rate is empty; score() decides whether each is shown.
QWidget *scoreLine(const QString &starRate, const QString &imdbRate, QWidget *parent) {
    auto *line = new QWidget(parent);
    line->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(score(starRate, BrandMark::label(BrandMark::tarnix(), 15, line), line));
    row->addWidget(score(imdbRate, BrandMark::label(BrandMark::imdb(), 15, line), line));
    row->addStretch();
    return line;
}

QWidget *badge(Badge kind, QWidget *parent) {
    switch (kind) {
    case Badge::Online:
        return new IconView(QStringLiteral("assets/images/badge-online.svg"), QColor(0x1E, 0x88, 0xE5), 25, parent);
    case Badge::Dub:
        return new IconView(QStringLiteral("assets/images/badge-dub.svg"), StyleConstants::pink(), 25, parent);
    case Badge::Sub:
        return new IconView(QStringLiteral("assets/images/badge-sub.svg"), QColor(0x43, 0xA0, 0x47), 25, parent);
    }
    // Reached only for a value outside the enum, as each named kind returns above.
    return nullptr;
}

// Returns the area together with its content layout, so the caller adds the cards itself and ends
// with a stretch if they should not spread out. The content is already set on the area, so
// strip.area->widget() can serve as the cards' parent.
Strip horizontalStrip(QWidget *parent, int height, int spacing) {
    Strip strip;
    strip.area = new QScrollArea(parent);
    strip.area->setFrameShape(QFrame::NoFrame);
    strip.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip.area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip.area->setWidgetResizable(true);
    strip.area->setFixedHeight(height);
    strip.area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *content = new QWidget;
    strip.layout = new QHBoxLayout(content);
    strip.layout->setContentsMargins(16, 0, 16, 0);
    strip.layout->setSpacing(spacing);
    strip.area->setWidget(content);
    MyCustomScrollBehavior::apply(strip.area);
    return strip;
}

void animateScroll(QScrollBar *bar, int target, int durationMs) {
    // The bar is both target and parent, so an animation still running is deleted with the bar.
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(bar->value());
    // The target may lie outside the range, because the scroll bar limits each value it is given:
    // with a maximum of 500, a target of 700 ends at 500.
    animation->setEndValue(target);
    // The animation deletes itself when it stops, so no pointer to it may be kept.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Returned as a plain QWidget; a caller that needs the clicked signal has to cast it to a button.
QWidget *arrowButton(bool left, QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(SvgIcon::pixmap(left ? QStringLiteral("assets/images/chevron-left.svg")
                                               : QStringLiteral("assets/images/chevron-right.svg"),
                                          QSize(18, 18), 2.0)));
    button->setIconSize(QSize(18, 18));
    button->setStyleSheet(QStringLiteral("QPushButton { background: #1B2129; border-radius: 8px; }"
                                         "QPushButton:hover { background: #2A323D; }"));
    return button;
}

} // namespace HomeParts
