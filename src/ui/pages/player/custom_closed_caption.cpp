/*
 * Lays out the current caption line, sizes a rounded box around it and paints both over the video.
 * A new line, a changed video area or a changed subtitle preference leads to relayout, which wraps
 * the text and ends in reposition, which sets the widget's geometry. Text and box are measured in
 * unscaled units; reposition and paintEvent both apply boxScale, so the two must stay in
 * agreement. An empty _layouts list means there is nothing to place or paint.
 */
#include "custom_closed_caption.h"

#include "core/playback/caption_style.h"
#include "core/playback/player_preferences.h"
#include "ui/style/style_constants.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

CustomClosedCaption::CustomClosedCaption(QWidget *parent)
    : CustomClosedCaption(playerPreferences(), parent) {}

CustomClosedCaption::CustomClosedCaption(PlayerPreferences &preferences, QWidget *parent)
    : QWidget(parent), _preferences(preferences) {
    // Mouse events pass through the caption to whatever lies below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    hide();

    _offsetAnimation = new QVariantAnimation(this);
    _offsetAnimation->setObjectName(QStringLiteral("captionOffsetAnimation"));
    _offsetAnimation->setDuration(offsetAnimationMs);
    // A changed offset moves the box without altering the wrapping, so a reposition is enough and
    // the text is not laid out again on each animation step.
    connect(_offsetAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _bottomOffset = value.toInt();
        reposition();
    });

    // The look follows the cells while the box is up.
    for (const StateNotifier *cell : {_preferences.selectedSubtitleSizeProvider.notifier(),
                                      _preferences.selectedSubtitleColorProvider.notifier(),
                                      _preferences.selectedSubtitleBackgroundColorProvider.notifier(),
                                      _preferences.selectedSubtitlePosition.notifier()})
        connect(cell, &StateNotifier::changed, this, &CustomClosedCaption::relayout);
}

CustomClosedCaption::~CustomClosedCaption() = default;

int CustomClosedCaption::fontPixelSize(int sizeIndex) { return CaptionStyle::fontPixelSize(sizeIndex); }

QColor CustomClosedCaption::textColor(int colorIndex) { return CaptionStyle::textColor(colorIndex); }

QColor CustomClosedCaption::boxColor(int backgroundIndex) { return CaptionStyle::boxColor(backgroundIndex); }

// Qt decides by the first strongly directional character, so a Persian line and a Latin line in
// one caption each get their own direction.
Qt::LayoutDirection CustomClosedCaption::paragraphDirection(const QString &paragraph) {
    return paragraph.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

QFont CustomClosedCaption::captionFont() const {
    return StyleConstants::yekan(StyleConstants::yekanWeight(QStringLiteral("YekanRegular")),
                                 fontPixelSize(_preferences.selectedSubtitleSizeProvider.value()));
}

// Removes the marker wherever it occurs, not just at the start. "WEBVTT", a blank line and "Hello"
// become "Hello"; line breaks between remaining words are kept.
QString CustomClosedCaption::shownText() const {
    QString text = _line;
    text.remove(QStringLiteral("WEBVTT"));
    // A removed header must not leave an empty line above the caption.
    return text.trimmed();
}

// Repeating the same line costs nothing, so callers may pass it on every position update.
void CustomClosedCaption::setLine(const QString &line) {
    if (line == _line)
        return;
    _line = line;
    relayout();
}

QList<Qt::LayoutDirection> CustomClosedCaption::paragraphDirections() const {
    QList<Qt::LayoutDirection> directions;
    for (const auto &layout : _layouts)
        directions << layout->textOption().textDirection();
    return directions;
}

// Counts lines after wrapping: a paragraph broken into two plus a short one gives 3.
int CustomClosedCaption::lineCount() const {
    int count = 0;
    for (const auto &layout : _layouts)
        count += layout->lineCount();
    return count;
}

// Until placeIn has been called the parent's rectangle stands in for the video. With no parent the
// result is empty, and relayout then hides the caption.
QRect CustomClosedCaption::area() const {
    if (_placed)
        return _area;
    return parentWidget() ? parentWidget()->rect() : QRect();
}

// The first placement takes its offset at once; later changes of controlsShown animate from the
// current offset, so a reversal midway continues from where the box is. Both comparisons must be
// made before the members are overwritten. A new area needs a relayout because the wrap width
// depends on it.
void CustomClosedCaption::placeIn(const QRect &videoArea, bool controlsShown) {
    const int target = controlsShown ? bottomOffsetControlsShown : bottomOffsetControlsHidden;
    const bool firstPlacement = !_placed;
    const bool areaChanged = videoArea != _area;
    _area = videoArea;
    _placed = true;
    if (firstPlacement) {
        _bottomOffset = target;
    } else if (controlsShown != _controlsShown) {
        _offsetAnimation->stop();
        _offsetAnimation->setStartValue(_bottomOffset);
        _offsetAnimation->setEndValue(target);
        _offsetAnimation->start();
    }
    _controlsShown = controlsShown;
    if (areaChanged || firstPlacement)
        relayout();
}

void CustomClosedCaption::relayout() {
    _layouts.clear();
    _contentWidth = _contentHeight = 0;
    const QString text = shownText();
    const QRect video = area();
    if (text.isEmpty() || video.width() <= 0) {
        hide();
        return;
    }

    // Wrap so that the scaled box, margins included, fits the video's width.
    _wrapWidth = std::max(1.0, video.width() / boxScale - 2 * innerMargin);
    const QFont font = captionFont();
    const double lineHeight = lineHeightFactor * font.pixelSize();
    double y = 0;
    // Each paragraph gets a layout of its own because the text direction is set per layout; y runs
    // on across them, stacking the paragraphs.
    for (const QString &paragraph : text.split(u'\n')) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font);
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(paragraphDirection(paragraph));
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        // createLine returns an invalid line when the text is used up. The width must be set
        // before the next call, as it determines where the following line begins.
        for (QTextLine textLine = layout->createLine(); textLine.isValid(); textLine = layout->createLine()) {
            textLine.setLineWidth(_wrapWidth);
            // The extra line height is shared above and below the glyphs.
            textLine.setPosition(QPointF(0, y + (lineHeight - textLine.height()) / 2));
            _contentWidth = std::max(_contentWidth, textLine.naturalTextWidth());
            y += lineHeight;
        }
        layout->endLayout();
        _layouts.push_back(std::move(layout));
    }
    // Rounding up may pass the wrap width, for instance 190.2 to 191 when the limit is 190.5, so
    // the result is capped again.
    _contentWidth = std::min(std::ceil(_contentWidth), _wrapWidth);
    _contentHeight = y;
    reposition();
    show();
    update();
}

// Turns the unscaled content size into widget pixels, rounding up so the edge is not cut off, and
// centres the box horizontally.
void CustomClosedCaption::reposition() {
    if (_layouts.empty())
        return;
    const QRect video = area();
    const int width = int(std::ceil((_contentWidth + 2 * innerMargin) * boxScale));
    const int height = int(std::ceil((_contentHeight + 2 * innerMargin) * boxScale));
    const int x = video.x() + (video.width() - width) / 2;
    // Position 2 pins the box to the top and ignores the animated offset. Any other value measures
    // from the bottom: with a 720 px video at y = 0, an offset of 40 and a box height of 60, the
    // top is at 620.
    const int y = _preferences.selectedSubtitlePosition.value() == 2
                      ? video.y() + topOffset
                      : video.y() + video.height() - _bottomOffset - height;
    setGeometry(x, y, width, height);
}

void CustomClosedCaption::paintEvent(QPaintEvent *) {
    if (_layouts.empty())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // From here on, coordinates are the unscaled ones used by relayout.
    painter.scale(boxScale, boxScale);

    const QRectF box(0, 0, _contentWidth + 2 * innerMargin, _contentHeight + 2 * innerMargin);
    QPainterPath path;
    path.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.fillPath(path, boxColor(_preferences.selectedSubtitleBackgroundColorProvider.value()));

    // Lines are centred in the wrap width; the box is only as wide as the
    // widest line, so shift the text back by half the difference.
    painter.setPen(textColor(_preferences.selectedSubtitleColorProvider.value()));
    // With a wrap width of 400, content of 300 and a margin of 10, the origin is 10 - 50 = -40.
    // The widest line starts at 50 inside the wrap width, so it lands at 10, exactly on the
    // margin.
    const QPointF origin(innerMargin - (_wrapWidth - _contentWidth) / 2, innerMargin);
    for (const auto &layout : _layouts)
        layout->draw(&painter, origin);
}

#include "moc_custom_closed_caption.cpp"
