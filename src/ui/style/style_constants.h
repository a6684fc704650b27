#pragma once

#include "text_style.h"

#include <QColor>
#include <QString>

// The program's shared look: named text styles, colours and the grid column
// rules that adapt lists to the window width. Screens refer to these by name.
class QWidget;

class StyleConstants {
public:
    StyleConstants() = delete;

    // Weights of the bundled Persian typeface, by their role names.
    enum class Yekan { Light, Regular, Bold };
    // The Persian typeface ("YekanLight", "YekanRegular", "YekanBold") at a pixel size.
    static QFont yekan(Yekan weight, int pixelSize);
    // Maps a role name ("YekanLight", "YekanRegular", "YekanBold") to its weight;
    // unknown names give the regular weight.
    static Yekan yekanWeight(const QString &roleName);
    // The Latin typeface of the window title.
    static QFont titleBarFont(int pixelSize);

    // Colours.
    static QColor pink() { return QColor::fromRgba(0xFFFF437E); }
    static QColor background() { return QColor::fromRgba(0xFF010102); }
    // A screen of the window's route stack fills itself with the background.
    static void fillWithBackground(QWidget *screen);
    static QColor primary() { return QColor::fromRgba(0xFF0C62EB); }
    static QColor white() { return QColor::fromRgba(0xFFFFFFFF); }
    static QColor whiteSemi() { return QColor::fromRgba(0xB3FFFFFF); } // white at 70 %
    static QColor fieldOutline() { return QColor::fromRgba(0xFF303032); }
    static QColor hintGrey() { return QColor::fromRgba(0xFF2F363F); }
    static QColor activeGreen() { return QColor::fromRgba(0xFF4CAF50); }
    static QColor inactiveGrey() { return QColor::fromRgba(0xFF3F3F3F); }
    static QColor dottedGrey() { return QColor::fromRgba(0xFF9E9E9E); }

    // Named text styles (white unless the name says otherwise).
    static TextStyle textHeader();            // YekanBold 24
    static TextStyle textHeaderNormal();      // YekanRegular 24
    static TextStyle textSemiHeader();        // YekanBold 20
    static TextStyle textSemiHeaderNormal();  // YekanRegular 20
    static TextStyle textTitle();             // YekanBold 16
    static TextStyle textTitleNormal();       // YekanRegular 16
    static TextStyle textTitleDark();         // YekanBold 16, background colour
    static TextStyle textSubTitle();          // YekanRegular 14
    static TextStyle textSubTitleBold();      // YekanBold 14
    static TextStyle textSubTitleSemiWhite(); // YekanBold 14, white at 70 %
    static TextStyle textSubTitleDark();      // YekanRegular 14, background colour
    static TextStyle textButton();            // YekanBold 14, pink
    static TextStyle textCaption();           // YekanLight 12
    static TextStyle textCaptionBold();       // YekanBold 12
    static TextStyle textCaptionSemiWhite();  // YekanLight 12, white at 70 %
    static TextStyle textMinBold();           // YekanBold 10
    static TextStyle textMinSemiWhite();      // YekanBold 10, white at 70 %
    static TextStyle textDashboardNum();      // YekanBold 50

    // A text style from a role name, a pixel size and a colour.
    static TextStyle style(Yekan weight, int pixelSize, const QColor &color = white());

    // Number of grid columns for a window width. When several switches are
    // on, the first of lessSpace, lessSpace1, lessSpace2 wins.
    static int calculateItemsCount(int width, bool lessSpace = false, bool lessSpace1 = false, bool lessSpace2 = false);
    // Number of columns of "more" grids for a window width.
    static int calculateMoreItemsCount(int width, bool flag);

    // The text when shorter than 16 characters, else its first 15 and "...".
    static QString processText(const QString &text);
};
