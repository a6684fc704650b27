#include "ui/controls/brand_mark.h"

#include "ui/controls/svg_icon.h"

#include <QLabel>
#include <QMap>
#include <QPainter>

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

QLabel *label(const QString &asset, int height, QWidget *parent, const QColor &tint) {
    auto *mark = new QLabel(parent);
    mark->setObjectName(QStringLiteral("brandMark"));
    const QSize natural = SvgIcon::naturalSize(asset);
    const int width = natural.height() > 0 ? int(std::lround(double(height) * natural.width() / natural.height())) : height;
    const QSize size(width, height);
    QPixmap picture = SvgIcon::pixmap(asset, size, 2.0);
    if (tint.isValid() && !picture.isNull()) {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRect(QPoint(0, 0), picture.size()), tint);
    }
    mark->setPixmap(picture);
    mark->setFixedSize(size);
    mark->setAccessibleName(nameOf(asset));
    mark->setToolTip(nameOf(asset));
    return mark;
}

} // namespace BrandMark
