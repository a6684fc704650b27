/*
 * Builds the fonts, text styles and column counts that screens ask for by name. A font request
 * loads its bundled face first and then sets the weight, family and a pixel size scaled by the
 * user's text size; the named styles pair such a font with a colour through style(). Column counts
 * depend only on the width and the switches passed in. Fonts are built anew on each call, so one
 * handed out earlier keeps its size if the scale factor changes later.
 */
#include "style_constants.h"

#include "core/format/text_format.h"
#include "ui/resources/assets.h"
#include "ui/resources/text_scale.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
// Sizes follow the user's text size setting, within the program's bounds.
int scaled(int pixelSize) { return std::max(1, int(std::lround(pixelSize * TextScale::systemFactor()))); }
} // namespace

// The palette alone is not enough: a plain child widget paints its Window colour only when
// autoFillBackground is on, and would otherwise let its parent show through.
void StyleConstants::fillWithBackground(QWidget *screen) {
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, background());
    screen->setPalette(palette);
}

QFont StyleConstants::yekan(Yekan weight, int pixelSize) {
    QFont font;
    switch (weight) {
    case Yekan::Light:
        Assets::loadFace(Assets::Face::PersianLight);
        font.setWeight(QFont::Light);
        break;
    case Yekan::Regular:
        Assets::loadFace(Assets::Face::PersianRegular);
        font.setWeight(QFont::Normal);
        break;
    case Yekan::Bold:
        Assets::loadFace(Assets::Face::PersianBold);
        font.setWeight(QFont::Bold);
        break;
    }
    // Read after the switch has loaded a face. The three weights share this family name, so the
    // setWeight() calls above are what tell them apart.
    font.setFamily(Assets::persianFamily());
    // The size passed in is the unscaled one: at a factor of 1.25, 14 becomes 17.5 and is rounded
    // to 18. scaled() stays at 1 or above because Qt does not accept a pixel size of zero or less.
    font.setPixelSize(scaled(pixelSize));
    return font;
}

// The comparison is exact and case-sensitive, so "yekanbold" gives Regular just as an unknown name
// does.
StyleConstants::Yekan StyleConstants::yekanWeight(const QString &roleName) {
    if (roleName == QLatin1String("YekanLight"))
        return Yekan::Light;
    if (roleName == QLatin1String("YekanBold"))
        return Yekan::Bold;
    return Yekan::Regular;
}

QFont StyleConstants::titleBarFont(int pixelSize) {
    Assets::loadFace(Assets::Face::TitleBar);
    QFont font(Assets::titleBarFamily());
    font.setPixelSize(scaled(pixelSize));
    font.setWeight(QFont::Medium);
    return font;
}

TextStyle StyleConstants::style(Yekan weight, int pixelSize, const QColor &color) {
    return TextStyle{yekan(weight, pixelSize), color};
}

TextStyle StyleConstants::textHeader() { return style(Yekan::Bold, 24); }
TextStyle StyleConstants::textHeaderNormal() { return style(Yekan::Regular, 24); }
TextStyle StyleConstants::textSemiHeader() { return style(Yekan::Bold, 20); }
TextStyle StyleConstants::textSemiHeaderNormal() { return style(Yekan::Regular, 20); }
TextStyle StyleConstants::textTitle() { return style(Yekan::Bold, 16); }
TextStyle StyleConstants::textTitleNormal() { return style(Yekan::Regular, 16); }
TextStyle StyleConstants::textTitleDark() { return style(Yekan::Bold, 16, background()); }
TextStyle StyleConstants::textSubTitle() { return style(Yekan::Regular, 14); }
TextStyle StyleConstants::textSubTitleBold() { return style(Yekan::Bold, 14); }
TextStyle StyleConstants::textSubTitleSemiWhite() { return style(Yekan::Bold, 14, whiteSemi()); }
TextStyle StyleConstants::textSubTitleDark() { return style(Yekan::Regular, 14, background()); }
TextStyle StyleConstants::textButton() { return style(Yekan::Bold, 14, pink()); }
TextStyle StyleConstants::textCaption() { return style(Yekan::Light, 12); }
TextStyle StyleConstants::textCaptionBold() { return style(Yekan::Bold, 12); }
TextStyle StyleConstants::textCaptionSemiWhite() { return style(Yekan::Light, 12, whiteSemi()); }
TextStyle StyleConstants::textMinBold() { return style(Yekan::Bold, 10); }
TextStyle StyleConstants::textMinSemiWhite() { return style(Yekan::Bold, 10, whiteSemi()); }
TextStyle StyleConstants::textDashboardNum() { return style(Yekan::Bold, 50); }

int StyleConstants::calculateItemsCount(int width, bool lessSpace, bool lessSpace1, bool lessSpace2) {
    // Columns per width band: > 1500, (1300, 1500], (1200, 1300], (700, 1200], (600, 700], <= 600.
    struct Bands {
        int over1500, over1300, over1200, over700, over600, rest;
    };
    // With lessSpace1 and lessSpace2 both on, a width of 1250 uses the lessSpace1 row and gives 3
    // columns, not the 4 of the lessSpace2 row.
    const Bands bands = lessSpace    ? Bands{8, 7, 5, 5, 4, 3}
                        : lessSpace1 ? Bands{5, 4, 3, 3, 3, 3}
                        : lessSpace2 ? Bands{6, 5, 4, 4, 3, 3}
                                     : Bands{4, 3, 3, 2, 2, 2};
    // The tests run from the widest band down, so each one relies on those before it having
    // failed; reordering them would hide the wider bands. The bounds are exclusive: without
    // switches 1501 gives 4 columns and 1500 gives 3.
    if (width > 1500)
        return bands.over1500;
    if (width > 1300)
        return bands.over1300;
    if (width > 1200)
        return bands.over1200;
    if (width > 700)
        return bands.over700;
    if (width > 600)
        return bands.over600;
    return bands.rest;
}

// With flag on, the count does not simply fall with the width: 1250 gives 5, 1000 gives 6, 850 and
// 700 give 5, and 500 gives 4. With it off, 5 columns hold down to 801 and 3 apply from 800.
int StyleConstants::calculateMoreItemsCount(int width, bool flag) {
    if (width > 1200)
        return 5;
    if (width > 900)
        return flag ? 6 : 5;
    if (width > 800)
        return 5;
    if (width > 600)
        return flag ? 5 : 3;
    return flag ? 4 : 3;
}

// The leading :: picks the free function; without it this method would call itself without end.
QString StyleConstants::processText(const QString &text) { return ::processText(text); }
