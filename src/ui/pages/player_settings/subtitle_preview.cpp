/*
 * Paints a small made-up film scene and lays a sample caption over it in the style the preference
 * cells hold at that moment. The widget keeps no copy of the preferences: it holds a reference to
 * the cells, so they must outlive it, and each change signal only asks for a repaint. The paint
 * takes its text from lines(), measures it, builds a box round it and places the box near the top
 * or the bottom edge.
 */
#include "ui/pages/player_settings/subtitle_preview.h"

#include "core/playback/caption_style.h"

#include "core/playback/player_preferences.h"
#include "ui/controls/svg_icon.h"
#include "ui/style/style_constants.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

namespace {

const QString kPersian = QStringLiteral("این یک نمونه زیرنویس است");
const QString kEnglish = QStringLiteral("This is a sample subtitle");

} // namespace

SubtitlePreview::SubtitlePreview(PlayerPreferences &cells, QWidget *parent) : QWidget(parent), _cells(cells) {
    setObjectName(QStringLiteral("subtitlePreview"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumSize(320, 180);
    // Every cell that lines() or paintEvent reads has to be in this list; one left out would show
    // its new value only at the next unrelated repaint.
    for (StateNotifier *notifier :
         {cells.selectedSubtitleTypeProvider.notifier(), cells.selectedSubtitleEnglishPersian.notifier(),
          cells.selectedSubtitlePosition.notifier(), cells.selectedSubtitleSizeProvider.notifier(),
          cells.selectedSubtitleColorProvider.notifier(),
          cells.selectedSubtitleBackgroundColorProvider.notifier()})
        connect(notifier, &StateNotifier::changed, this, qOverload<>(&QWidget::update));
}

QStringList SubtitlePreview::lines() const {
    // Dual captions are tested first and win over the chosen language, so both lines show whatever
    // the type cell holds.
    if (_cells.selectedSubtitleEnglishPersian.value() == 1)
        return {kEnglish, kPersian};
    switch (_cells.selectedSubtitleTypeProvider.value()) {
    case 0:
        return {kPersian};
    case 1:
        return {kEnglish};
    // Any type other than 0 or 1 gives no lines, which makes paintEvent draw the subtitle badge
    // instead of a caption.
    default:
        return {};
    }
}

void SubtitlePreview::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF screen = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath frame;
    frame.addRoundedRect(screen, 16, 16);
    QLinearGradient sky(screen.topLeft(), screen.bottomRight());
    sky.setColorAt(0, QColor(0x2B, 0x3A, 0x55));
    sky.setColorAt(0.55, QColor(0x6A, 0x4C, 0x7E));
    sky.setColorAt(1, QColor(0xC9, 0x6B, 0x6B));
    painter.fillPath(frame, sky);

    // A quiet scene: a sun and two hills, so the caption stands on a picture.
    painter.save();
    // The clip keeps the square lower corners of the hills inside the rounded frame. It is undone
    // by restore() before the outline is drawn, as it would otherwise cut off the outer half of
    // that line.
    painter.setClipPath(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 214, 150, 200));
    painter.drawEllipse(QPointF(screen.left() + screen.width() * 0.72, screen.top() + screen.height() * 0.42),
                        screen.height() * 0.12, screen.height() * 0.12);
    QPainterPath hills;
    // Two curves form the ridge from the left edge to the right; the lines to the bottom corners
    // then close it into an area that can be filled.
    hills.moveTo(screen.left(), screen.top() + screen.height() * 0.7);
    hills.quadTo(screen.left() + screen.width() * 0.3, screen.top() + screen.height() * 0.48,
                 screen.left() + screen.width() * 0.6, screen.top() + screen.height() * 0.68);
    hills.quadTo(screen.left() + screen.width() * 0.82, screen.top() + screen.height() * 0.8, screen.right(),
                 screen.top() + screen.height() * 0.62);
    hills.lineTo(screen.bottomRight());
    hills.lineTo(screen.bottomLeft());
    hills.closeSubpath();
    painter.setBrush(QColor(0x14, 0x1B, 0x2A));
    painter.drawPath(hills);
    painter.restore();
    painter.setPen(QPen(StyleConstants::fieldOutline(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);

    const QStringList shown = lines();
    if (shown.isEmpty()) {
        const QRectF mark(screen.center().x() - 14, screen.center().y() - 14, 28, 28);
        painter.setOpacity(0.6);
        SvgIcon::paint(painter, SvgIcon::assetPath(QStringLiteral("badge-sub")), mark);
        return;
    }
    // The player draws captions at a larger scale on a full window; the
    // preview keeps their proportions within its small screen.
    const qreal scale = screen.width() / 900.0 * 2.2;
    QFont font = StyleConstants::yekan(StyleConstants::Yekan::Regular, 10);
    // The scale follows the width: a widget 320 wide has a screen of 318, so the scale is about
    // 0.78 and a player size of 14 becomes 10. The floor of 7 keeps the text from shrinking away.
    font.setPixelSize(std::max(7, int(CaptionStyle::fontPixelSize(_cells.selectedSubtitleSizeProvider.value()) * scale)));
    const QFontMetricsF fm(font);
    const QString text = shown.join(QLatin1Char('\n'));
    const qreal margin = 8 * scale;
    // Measures the text wrapped at 86 % of the screen width. The height of 1000 is just ample
    // room; the box takes its size from the result, not from this rectangle.
    const QRectF bounds = fm.boundingRect(QRectF(0, 0, screen.width() * 0.86, 1000),
                                          int(Qt::AlignCenter | Qt::TextWordWrap), text);
    QRectF box(0, 0, bounds.width() + 2 * margin, bounds.height() + 2 * margin);
    const bool top = _cells.selectedSubtitlePosition.value() == 2;
    // Sets only the horizontal place for good; the vertical one is settled by the next step, where
    // position 2 means top and every other value means bottom.
    box.moveCenter(QPointF(screen.center().x(), 0));
    if (top)
        box.moveTop(screen.top() + screen.height() * 0.08);
    else
        box.moveBottom(screen.bottom() - screen.height() * 0.1);
    QPainterPath boxShape;
    boxShape.addRoundedRect(box, 8 * scale, 8 * scale);
    painter.fillPath(boxShape, CaptionStyle::boxColor(_cells.selectedSubtitleBackgroundColorProvider.value()));
    painter.setFont(font);
    painter.setPen(CaptionStyle::textColor(_cells.selectedSubtitleColorProvider.value()));
    QTextOption option(Qt::AlignCenter);
    // Wraps by words like the measurement above, so that the drawn lines fit the box that was
    // sized for them.
    option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(box.adjusted(margin, margin, -margin, -margin), text, option);
}

#include "moc_subtitle_preview.cpp"
