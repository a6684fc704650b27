/*
 * Paints a small rounded tag whose text and colour both follow from the leading it was built with.
 * The size comes from the text in the caption font plus fixed padding, and the fixed size policy
 * holds the layout to it.
 */
#include "ui/pages/download_picker/download_tag.h"

#include "ui/style/style_constants.h"

#include <QPainter>

namespace {
constexpr int kPaddingH = 10;
constexpr int kTagHeight = 24;
} // namespace

DownloadTag::DownloadTag(DownloadPickerRules::Leading leading, QWidget *parent)
    : QWidget(parent), _leading(leading) {
    setObjectName(QStringLiteral("downloadTag"));
    setFont(StyleConstants::textCaptionBold().font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Mouse events pass through to the widget below, so a click on the tag reaches the header.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize DownloadTag::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPaddingH, kTagHeight};
}

void DownloadTag::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_leading == DownloadPickerRules::Leading::DubTag ? StyleConstants::pink()
                                                                      : StyleConstants::activeGreen());
    // Half a pixel of inset keeps the smoothed edge inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, 8, 8);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

#include "moc_download_tag.cpp"
