/*
 * Maps caption setting indexes to a pixel size and two colours through stateless switches, where
 * an index without a case of its own gets the default.
 */
#include "core/playback/caption_style.h"

namespace CaptionStyle {

int fontPixelSize(int sizeIndex) {
    switch (sizeIndex) {
    case 0:
        return 10;
    case 1:
        return 14;
    case 3:
        return 24;
    case 4:
        return 32;
    default:
        return 18;
    }
}

QColor textColor(int colorIndex) {
    switch (colorIndex) {
    case 1:
        return QColor::fromRgba(0xFFFFFF00);
    case 2:
        return QColor::fromRgba(0xFF00FFFF);
    case 3:
        return QColor::fromRgba(0xFF00FF00);
    default:
        return QColor::fromRgba(0xFFFFFFFF);
    }
}

QColor boxColor(int backgroundIndex) {
    switch (backgroundIndex) {
    case 0:
        return Qt::transparent;
    case 1:
        // The top byte is alpha: 0x80 is 128 of 255, about half. fromRgba() keeps it, whereas the
        // QColor(QRgb) constructor would ignore it.
        return QColor::fromRgba(0x80000000);
    case 2:
        return QColor::fromRgba(0xFF000000);
    default:
        return QColor::fromRgba(0xFFFFFFFF);
    }
}

} // namespace CaptionStyle
