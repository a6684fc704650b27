#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

struct PlayerPreferences;
class QTextLayout;
class QVariantAnimation;

// The caption box over the video. It draws the caption line it is given with
// the subtitle size, colour, background and position cells, as plain text:
// centred, wrapped at the width of the video, each line read in its own
// direction (a Persian line right to left even with Latin words or numbers in
// it, an English line left to right). The box is hidden while there is no
// text. It never takes the pointer: clicks reach the player under it.
class CustomClosedCaption : public QWidget {
    Q_OBJECT
public:
    // The box (text, margins, corners) is drawn this many times its layout size.
    static constexpr double boxScale = 2.2;
    static constexpr int innerMargin = 8;
    static constexpr int cornerRadius = 8;
    static constexpr double lineHeightFactor = 1.5;
    // Where the drawn box sits in the video area: its top edge this far below
    // the top (position 2), or its bottom edge this far above the bottom.
    static constexpr int topOffset = 48;
    static constexpr int bottomOffsetControlsShown = 170;
    static constexpr int bottomOffsetControlsHidden = 110;
    static constexpr int offsetAnimationMs = 150;

    // Reads the process's preference cells.
    explicit CustomClosedCaption(QWidget *parent = nullptr);
    explicit CustomClosedCaption(PlayerPreferences &preferences, QWidget *parent = nullptr);
    ~CustomClosedCaption() override;

    void setLine(const QString &line);
    const QString &line() const { return _line; }
    // The line as drawn: every "WEBVTT" removed, trimmed.
    QString shownText() const;

    // Places the box in `videoArea` (parent coordinates). A change of
    // `controlsShown` moves a bottom box between its two offsets over 150 ms.
    void placeIn(const QRect &videoArea, bool controlsShown);
    // The bottom offset in effect now (it moves while animating).
    int bottomOffset() const { return _bottomOffset; }

    // Font pixel size of a size index: 0 → 10, 1 → 14, 2 → 18, 3 → 24, 4 → 32, other → 18.
    static int fontPixelSize(int sizeIndex);
    // Text colour of a colour index: white, yellow, cyan, green; other → white.
    static QColor textColor(int colorIndex);
    // Box colour of a background index: none, half-transparent black, black; other → white.
    static QColor boxColor(int backgroundIndex);
    // The direction a paragraph is read in, from its first strong character
    // (left to right when it has none).
    static Qt::LayoutDirection paragraphDirection(const QString &paragraph);

    // The font of the text at the current size cell, before the box scale.
    QFont captionFont() const;
    // Directions of the laid-out paragraphs, top to bottom.
    QList<Qt::LayoutDirection> paragraphDirections() const;
    // Number of laid-out lines after wrapping.
    int lineCount() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();
    void reposition();
    QRect area() const;

    PlayerPreferences &_preferences;
    QString _line;
    QRect _area;
    bool _placed = false;
    bool _controlsShown = false;
    int _bottomOffset = bottomOffsetControlsHidden;
    QVariantAnimation *_offsetAnimation = nullptr;

    // Layout in unscaled units: the paragraphs laid out at `_wrapWidth`, and
    // the width the widest line needs.
    std::vector<std::unique_ptr<QTextLayout>> _layouts;
    double _wrapWidth = 0;
    double _contentWidth = 0;
    double _contentHeight = 0;
};
