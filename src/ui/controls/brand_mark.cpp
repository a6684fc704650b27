/*
 * Ties score sources to drawings, drawings to readable names, and builds labels from both. The
 * asset path is the key throughout: forScoreSource returns one, and label takes one to fetch the
 * picture and look up its name. Pictures go through the application-wide pixmap cache, so repeated
 * labels do not render the SVG again.
 */
#include "ui/controls/brand_mark.h"

#include "ui/controls/svg_icon.h"

#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPixmapCache>

#include <cmath>

namespace BrandMark {

QString imdb() { return QStringLiteral("assets/images/imdb.svg"); }
QString toman() { return QStringLiteral("assets/images/toman.svg"); }
QString tarnix() { return QStringLiteral("assets/images/tarnix-mark.svg"); }

QString forScoreSource(const QString &source) {
    static const QMap<QString, QString> marks{{QStringLiteral("rotten"), QStringLiteral("assets/images/rotten.svg")},
                                              {QStringLiteral("meta"), QStringLiteral("assets/images/metacritic.svg")},
                                              {QStringLiteral("mal"), QStringLiteral("assets/images/myanimelist.svg")},
                                              {QStringLiteral("mdl"), QStringLiteral("assets/images/mydramalist.svg")},
                                              {QStringLiteral("star"), tarnix()},
                                              {QStringLiteral("imdb"), imdb()}};
    return marks.value(source);
}

// The keys must match the paths returned above character for character; a path not listed gives an
// empty name, and label then has no tool tip or accessible name to show.
QString nameOf(const QString &asset) {
    static const QMap<QString, QString> names{{QStringLiteral("assets/images/rotten.svg"), QStringLiteral("Rotten Tomatoes")},
                                              {QStringLiteral("assets/images/metacritic.svg"), QStringLiteral("Metacritic")},
                                              {QStringLiteral("assets/images/myanimelist.svg"), QStringLiteral("MyAnimeList")},
                                              {QStringLiteral("assets/images/mydramalist.svg"), QStringLiteral("MyDramaList")},
                                              {tarnix(), QStringLiteral("Tarnix")},
                                              {imdb(), QStringLiteral("IMDb")},
                                              {toman(), QStringLiteral("تومان")}};
    return names.value(asset);
}

namespace {

// Every tile of a row shows the same marks: each is parsed and drawn once
// per height and colour, then shared.
QPixmap picture(const QString &asset, int height, const QColor &tint) {
    // Everything that changes the pixels is part of the key. An untinted picture uses 0 for the
    // colour.
    const QString key = QStringLiteral("brand-mark:%1:%2:%3").arg(asset).arg(height).arg(tint.isValid() ? tint.rgba() : 0);
    QPixmap drawn;
    if (QPixmapCache::find(key, &drawn))
        return drawn;
    const QSize natural = SvgIcon::naturalSize(asset);
    // Keeps the drawing's proportions: a natural size of 48x24 at height 20 gives a width of 40.
    // When the natural height is 0 the result is a square, which also avoids dividing by zero.
    const int width = natural.height() > 0 ? int(std::lround(double(height) * natural.width() / natural.height())) : height;
    drawn = SvgIcon::pixmap(asset, QSize(width, height), 2.0);
    if (tint.isValid() && !drawn.isNull()) {
        QPainter painter(&drawn);
        // SourceIn keeps the alpha of what is already drawn and replaces its colour, so only the
        // mark's shape is tinted and the background stays transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRect(QPoint(0, 0), drawn.size()), tint);
    }
    QPixmapCache::insert(key, drawn);
    return drawn;
}

} // namespace

QLabel *label(const QString &asset, int height, QWidget *parent, const QColor &tint) {
    auto *mark = new QLabel(parent);
    mark->setObjectName(QStringLiteral("brandMark"));
    const QPixmap drawn = picture(asset, height, tint);
    mark->setPixmap(drawn);
    // The pixmap may hold more pixels than it covers on screen, so the label is sized in
    // device-independent units. A drawing that failed to load still reserves a square of the asked
    // height.
    mark->setFixedSize(drawn.isNull() ? QSize(height, height) : (drawn.deviceIndependentSize().toSize()));
    mark->setAccessibleName(nameOf(asset));
    mark->setToolTip(nameOf(asset));
    return mark;
}

} // namespace BrandMark
