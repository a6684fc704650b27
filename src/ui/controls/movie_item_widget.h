#pragma once

#include "movie_tile_data.h"

#include <QPixmapCache>
#include <QPointer>
#include <QWidget>
#include <functional>

class NetworkImage;
class QVariantAnimation;

// The poster tile of the grid screens: the poster with its badges, a caption,
// the English title, the score line and, while the pointer rests on it, a
// panel with the plot and the genres. Laid out left to right whatever the
// page direction. Pressing it opens the title's page.
class MovieItemWidget : public QWidget {
    Q_OBJECT
public:
    // Grid: the tile of ItemsListWidget (cell width, height from content).
    // SearchResult: the search results screen's 170 × 350 tile.
    enum class Variant { Grid, SearchResult };
    // Opens the title page for an id on the landing shell's screen stack.
    using TitleOpener = std::function<void(const QString &id)>;

    MovieItemWidget(MovieTileData item, QWidget *actions = nullptr, bool enableHover = true,
                    Variant variant = Variant::Grid, QWidget *parent = nullptr);
    ~MovieItemWidget() override;

    // The process-wide way tiles open a title page; none by default.
    static void setTitleOpener(TitleOpener opener);

    const MovieTileData &item() const { return _item; }
    bool enableHover() const { return _enableHover; }
    bool isHovered() const { return _hovered; }
    qreal hoverOpacity() const { return _hoverOpacity; }
    NetworkImage *poster() const { return _poster; }

    // The texts as shown (before eliding to the width).
    QString captionText() const;
    QString titleText() const;
    QString starRateText() const;
    QString imdbRateText() const;
    QString scoreSuffix() const;
    // A suffix written for a right-to-left line ("10/") as it reads there,
    // for drawing on a left-to-right line: "/10". Bidirectional layout is not
    // trusted with it: a label lays out a text without letters left to right
    // whatever its widget's direction.
    static QString shownSuffix(const QString &suffix);
    enum class Score { Star, Imdb };
    // Whether the tile draws that score's pair (logo, score and "/10").
    bool showsScore(Score score) const;
    // Badge asset names in their order from the top.
    QStringList badges() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return _variant == Variant::Grid; }
    int heightForWidth(int width) const override;

signals:
    void openTitleRequested(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class Badges;
    class HoverPanel;
    // The caption's and the title's lines as drawn at `_linesWidth`.
    int _linesWidth = -1;
    QStringList _captionLines;
    QStringList _titleLines;
    struct Metrics;
    Metrics _metrics() const;
    // The tile's own drawing (panel, texts, score line) never changes while
    // its size and fonts stay; scrolling repaints it every frame, so it is
    // drawn once into the shared pixmap cache and copied from there.
    QPixmapCache::Key _face;
    void _paintFace(QPainter &p);
    void _setHovered(bool hovered);

    MovieTileData _item;
    Variant _variant;
    bool _enableHover;
    bool _hovered = false;
    bool _pressed = false;
    QPoint _pressPos;
    qreal _hoverOpacity = 0.0;
    NetworkImage *_poster = nullptr;
    QPointer<QWidget> _actions;
    QWidget *_badges = nullptr;
    QWidget *_hoverPanel = nullptr;
    QVariantAnimation *_fade = nullptr;
};

// Builds a grid tile. `actions` (optional) lies over the poster; with
// `enableHover` false the tile ignores the pointer and never shows the plot.
MovieItemWidget *buildMovieItem(const MovieTileData &item, QWidget *actions = nullptr,
                                bool enableHover = true);
