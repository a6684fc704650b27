/*
 * Builds a title tile from a poster child widget and a self-painted face that holds the panel, the
 * texts and the scores. The poster carries the badges and the optional actions view, while a hover
 * panel lies over the whole tile and follows an animated opacity. Painting copies the face from
 * the pixmap cache and redraws it only when the entry is gone or no longer fits. The same measures
 * drive the tile's height, the poster's geometry and the text positions, so they have to change
 * together. A left press and release without a drag passes the intent guard, then emits the signal
 * and calls the process-wide opener.
 */
#include "movie_item_widget.h"
#include "ui/navigation/intent_guard.h"

#include "brand_mark.h"
#include "elided_text.h"
#include "network_image.h"
#include "svg_icon.h"
#include "ui/style/style_constants.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

// One opener serves every tile. Returning a reference lets setTitleOpener() replace it in place,
// and tiles that already exist use the new one on their next click.
MovieItemWidget::TitleOpener &titleOpener() {
    static MovieItemWidget::TitleOpener opener;
    return opener;
}

const QColor kPanel = QColor::fromRgba(0xFF1C222B); // dark blue-grey
constexpr int kPad = 8;
constexpr int kBadge = 25;
constexpr int kBadgeGap = 2;
constexpr int kScoreHeight = 22;

// The dots come on top of the limit: with 60, a text of 60 characters stays whole and one of 61
// becomes 60 plus three dots.
QString shortened(const QString &text, int limit) {
    return text.size() > limit ? text.left(limit) + QStringLiteral("...") : text;
}

// Both _metrics() and _paintFace() take their fonts from these helpers; measuring with one font
// and drawing with another would make lines overlap or drift apart.
QFont captionFont(MovieItemWidget::Variant v) {
    return StyleConstants::yekan(StyleConstants::Yekan::Light, v == MovieItemWidget::Variant::Grid ? 12 : 11);
}
QFont titleFont(MovieItemWidget::Variant v) {
    return StyleConstants::yekan(StyleConstants::Yekan::Bold, v == MovieItemWidget::Variant::Grid ? 14 : 12);
}
QFont scoreFont() {
    return StyleConstants::yekan(StyleConstants::Yekan::Bold, 12);
}
QFont scoreSmallFont() {
    return StyleConstants::yekan(StyleConstants::Yekan::Light, 10);
}

void drawImdbLogo(QPainter &p, const QRectF &box) {
    SvgIcon::paint(p, BrandMark::imdb(), box);
}

} // namespace

// Vertical measures of a tile, in logical pixels. They come from _metrics() alone, so the poster
// placed by resizeEvent() and the texts drawn by _paintFace() agree on where the poster ends.
struct MovieItemWidget::Metrics {
    int posterHeight;
    int captionLines;
    int titleLines;
    int captionLineHeight;
    int titleLineHeight;
    int contentHeight; // the whole tile
};

// The badge column over the poster's top-left corner.
class MovieItemWidget::Badges : public QWidget {
public:
    Badges(QStringList names, QWidget *parent) : QWidget(parent), _names(std::move(names)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int n = int(_names.size());
        // Gaps lie only between badges: three need 3 * 25 + 2 * 2 = 79 pixels. The qMax keeps an
        // empty list from giving a negative height.
        setFixedSize(kBadge, n * kBadge + qMax(0, n - 1) * kBadgeGap);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        int y = 0;
        for (const QString &name : _names) {
            const QRectF box(0, y, kBadge, kBadge);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(0xCC000000));
            p.drawRoundedRect(box, 6, 6);
            SvgIcon::paint(p, SvgIcon::assetPath(name), box.adjusted(4, 4, -4, -4));
            y += kBadge + kBadgeGap;
        }
    }

private:
    QStringList _names;
};

// The plot and genres panel laid over the whole tile while hovered.
class MovieItemWidget::HoverPanel : public QWidget {
public:
    // The panel covers the whole tile, so it must let the mouse through; otherwise it would take
    // the presses meant for the tile and for the actions view beneath it. The tile is its parent
    // and outlives it, which keeps the plain pointer valid.
    explicit HoverPanel(MovieItemWidget *tile) : QWidget(tile), _tile(tile) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setLayoutDirection(Qt::LeftToRight);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const qreal opacity = _tile->hoverOpacity();
        if (opacity <= 0.0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 16, 16);
        p.fillPath(clip, QColor::fromRgba(0x99000000)); // black at 60 %
        const MovieTileData &item = _tile->item();
        const QFont plotFont = StyleConstants::yekan(StyleConstants::Yekan::Regular, 12);
        const int width = this->width() - 2 * 12;
        const QStringList lines = elidedLines(item.plot, plotFont, width, 6);
        const QFontMetrics fm(plotFont);
        const int genreStrip = item.genres.isEmpty() ? 0 : 30;
        const int textHeight = int(lines.size()) * fm.height();
        // Centres the plot and the genre strip as one block. In a tile 350 high, six lines of 18
        // and a strip of 30 start at (350 - 108 - 30) / 2 = 106.
        int y = (height() - textHeight - genreStrip) / 2;
        p.setFont(plotFont);
        p.setPen(StyleConstants::white());
        for (const QString &line : lines) {
            p.drawText(QRect(12, y, width, fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += fm.height();
        }
        if (genreStrip) {
            // One line of genre labels, 5 apart, clipped at the tile's edge.
            const QFont gf = StyleConstants::yekan(StyleConstants::Yekan::Bold, 11);
            const QFontMetrics gm(gf);
            p.setFont(gf);
            int total = 0;
            for (const QString &g : item.genres)
                total += gm.horizontalAdvance(g) + 12 + 5;
            // The sum counts a gap after the last label too, hence the + 5. Labels 40 and 60 wide
            // sum to 57 + 77 = 134, so in a tile 180 wide they start at 25. A row too long to
            // centre starts at 12, keeping its first labels in view.
            int x = qMax(12, (this->width() - total + 5) / 2);
            p.setClipRect(QRect(12, y, width, genreStrip));
            for (const QString &g : item.genres) {
                const int w = gm.horizontalAdvance(g) + 12;
                const QRectF chip(x, y + 4, w, genreStrip - 8);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(0x33FFFFFF));
                p.drawRoundedRect(chip, 8, 8);
                p.setPen(StyleConstants::white());
                p.drawText(chip, Qt::AlignCenter, g);
                x += w + 5;
            }
        }
    }

private:
    MovieItemWidget *_tile;
};

// A search result tile reacts to hovering whatever the caller passes. The panel and the fade exist
// only when hovering is enabled, so code that uses them must check for that first.
MovieItemWidget::MovieItemWidget(MovieTileData item, QWidget *actions, bool enableHover, Variant variant,
                                 QWidget *parent)
    : QWidget(parent), _item(std::move(item)), _variant(variant),
      _enableHover(variant == Variant::SearchResult ? true : enableHover), _actions(actions) {
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, _enableHover);
    setMouseTracking(false);

    _poster = new NetworkImage(this);
    _poster->setCornerRadius(12);
    // Presses on the poster reach the tile; the actions view over it keeps its own.
    _poster->setSource(_item.poster);

    const QStringList names = badges();
    if (!names.isEmpty()) {
        _badges = new Badges(names, _poster);
        _badges->move(kPad, kPad);
    }
    if (_actions) {
        // The tile takes over the actions view through the poster. Reparenting hides a widget, so
        // it has to be shown again, and raising it puts it above the badges. The QPointer turns
        // null should the view be deleted elsewhere.
        _actions->setParent(_poster);
        _actions->show();
        _actions->raise();
    }
    if (_enableHover) {
        _hoverPanel = new HoverPanel(this);
        _hoverPanel->hide();
        _fade = new QVariantAnimation(this);
        _fade->setDuration(150);
        connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            _hoverOpacity = v.toReal();
            // The panel is hidden as soon as the fade reaches zero, so a tile at rest has no
            // overlay to paint.
            _hoverPanel->setVisible(_hoverOpacity > 0.0);
            _hoverPanel->update();
        });
    }
    if (_variant == Variant::SearchResult)
        setFixedSize(170, 350);
    else
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The cache belongs to the whole process and knows nothing of tiles; without this the face would
// take up room there until evicted.
MovieItemWidget::~MovieItemWidget() {
    QPixmapCache::remove(_face);
}

void MovieItemWidget::setTitleOpener(TitleOpener opener) {
    titleOpener() = std::move(opener);
}

QString MovieItemWidget::captionText() const {
    if (_item.type == QLatin1String("series"))
        return _item.update;
    return QStringLiteral("(") + _item.release + QStringLiteral(")");
}

// A grid title goes on whole and is cut only by the line eliding, while a search result title is
// first limited to 60 characters.
QString MovieItemWidget::titleText() const {
    return _variant == Variant::Grid ? StyleConstants::processText(_item.titleEn)
                                     : shortened(_item.titleEn, 60);
}

// An absent score reads "0.0" in the grid, so its pair is still drawn; in a search result it is
// empty and showsScore() hides the pair. A score that is present but blank is hidden in both.
QString MovieItemWidget::starRateText() const {
    if (_item.hasStarRate)
        return _item.starRate;
    return _variant == Variant::Grid ? QStringLiteral("0.0") : QString();
}

QString MovieItemWidget::imdbRateText() const {
    return _item.imdbRate;
}

bool MovieItemWidget::showsScore(Score score) const {
    // A score that is not there hides its whole pair (logo and "/10").
    return !(score == Score::Star ? starRateText() : imdbRateText()).trimmed().isEmpty();
}

QString MovieItemWidget::scoreSuffix() const {
    return _variant == Variant::Grid ? QStringLiteral("10") : QStringLiteral("10/");
}

// Moves a closing slash to the front, "10/" to "/10"; a text without one comes back unchanged.
QString MovieItemWidget::shownSuffix(const QString &suffix) {
    return suffix.endsWith(QLatin1Char('/')) ? QLatin1Char('/') + suffix.chopped(1) : suffix;
}

// The order here is the order from top to bottom, and each name is also what Badges turns into an
// asset path.
QStringList MovieItemWidget::badges() const {
    QStringList names;
    if (_item.onlinePlay)
        names << QStringLiteral("badge-online");
    if (_item.dub)
        names << QStringLiteral("badge-dub");
    if (_item.sub)
        names << QStringLiteral("badge-sub");
    return names;
}

MovieItemWidget::Metrics MovieItemWidget::_metrics() const {
    Metrics m{};
    m.posterHeight = _variant == Variant::Grid ? 250 : 236;
    m.captionLines = _variant == Variant::Grid ? 1 : 2;
    m.titleLines = _variant == Variant::Grid ? 1 : 2;
    m.captionLineHeight = QFontMetrics(captionFont(_variant)).height();
    m.titleLineHeight = QFontMetrics(titleFont(_variant)).height();
    // The grid's fixed parts add up to 8 + 250 + 6 + 2 + 4 + 22 + 8 = 300; a caption line of 17
    // and a title line of 20 make it 337. _paintFace() repeats these offsets, so a gap changed
    // here must change there too.
    m.contentHeight = kPad + m.posterHeight + 6 + m.captionLines * m.captionLineHeight + 2 +
                      m.titleLines * m.titleLineHeight + 4 + kScoreHeight + kPad;
    return m;
}

QSize MovieItemWidget::sizeHint() const {
    if (_variant == Variant::SearchResult)
        return QSize(170, 350);
    return QSize(180, _metrics().contentHeight);
}

// The width does not matter: the number of lines is fixed and longer texts are elided, so a narrow
// tile is as high as a wide one.
int MovieItemWidget::heightForWidth(int) const {
    return _metrics().contentHeight;
}

void MovieItemWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const Metrics m = _metrics();
    _poster->setGeometry(kPad, kPad, width() - 2 * kPad, m.posterHeight);
    if (_actions) {
        const QSize hint = _actions->sizeHint();
        // Coordinates are the poster's, not the tile's. In a poster 164 wide, a view 30 wide
        // starts at 164 - 8 - 30 = 126.
        _actions->setGeometry(_poster->width() - kPad - hint.width(), kPad, hint.width(), hint.height());
    }
    if (_hoverPanel) {
        _hoverPanel->setGeometry(rect());
        _hoverPanel->raise();
    }
}

void MovieItemWidget::paintEvent(QPaintEvent *) {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    QPixmap face;
    // The cache may evict the face at any time, so a miss is normal and simply leads to a new
    // drawing. The size and ratio checks catch a resize or a move to a screen with another scale.
    if (!QPixmapCache::find(_face, &face) || face.size() != pixels || face.devicePixelRatio() != dpr) {
        face = QPixmap(pixels);
        face.setDevicePixelRatio(dpr);
        face.fill(Qt::transparent);
        QPainter p(&face);
        _paintFace(p);
        p.end();
        // The old entry has to go before its key is overwritten, or it would linger in the cache
        // with no way to reach it. Painting uses the local pixmap and so works even if the cache
        // refuses the new one.
        QPixmapCache::remove(_face);
        _face = QPixmapCache::insert(face);
    }
    QPainter(this).drawPixmap(0, 0, face);
}

void MovieItemWidget::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // The application's font follows the desktop's text size: lay out anew.
    if (event->type() == QEvent::FontChange) {
        // The width may well be the same after a font change, so the stored lines have to be
        // invalidated explicitly.
        _linesWidth = -1;
        QPixmapCache::remove(_face);
        _face = {};
        update();
    }
}

void MovieItemWidget::_paintFace(QPainter &p) {
    p.setLayoutDirection(Qt::LeftToRight); // the tile reads left to right on every page
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    p.setBrush(kPanel);
    p.drawRoundedRect(QRectF(rect()), 16, 16);

    const Metrics m = _metrics();
    // Texts sit 2 pixels further in than the poster: a tile 180 wide leaves them 160.
    const int x = kPad + 2;
    const int w = width() - 2 * x;
    int y = kPad + m.posterHeight + 6;

    // Caption, dimmed.
    const QFont cf = captionFont(_variant);
    p.setFont(cf);
    p.setPen(StyleConstants::whiteSemi());
    if (_linesWidth != w) {
        // Breaking and eliding the texts is the dearest part of a frame; a
        // tile's texts never change, so it is done once per width.
        _linesWidth = w;
        _captionLines = elidedLines(captionText(), cf, w, m.captionLines);
        _titleLines = elidedLines(titleText(), titleFont(_variant), w, m.titleLines);
    }
    for (const QString &line : std::as_const(_captionLines)) {
        p.drawText(QRect(x, y, w, m.captionLineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += m.captionLineHeight;
    }
    // Counted from the reserved lines, not from where the caption stopped, so titles start at the
    // same height even when a caption fills fewer lines.
    y = kPad + m.posterHeight + 6 + m.captionLines * m.captionLineHeight + 2;

    // Title.
    const QFont tf = titleFont(_variant);
    p.setFont(tf);
    p.setPen(StyleConstants::white());
    for (const QString &line : std::as_const(_titleLines)) {
        p.drawText(QRect(x, y, w, m.titleLineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += m.titleLineHeight;
    }
    y = kPad + m.posterHeight + 6 + m.captionLines * m.captionLineHeight + 2 +
        m.titleLines * m.titleLineHeight + 4;

    // Score line, read left to right: the service's logo, its score and
    // "/10"; then the IMDb mark, its score and "/10".
    const QFont small = scoreSmallFont();
    const QFont bold = scoreFont();
    const QFontMetrics sm(small), bm(bold);
    int cx = x;
    // Draws at cx and moves it past the text plus 2 pixels, so the calls must come in reading
    // order. A text 20 wide puts the next one 22 further on.
    auto text = [&](const QString &t, const QFont &f, const QFontMetrics &fm, const QColor &c) {
        p.setFont(f);
        p.setPen(c);
        const int tw = fm.horizontalAdvance(t);
        p.drawText(QRect(cx, y, tw + 1, kScoreHeight), Qt::AlignCenter, t);
        cx += tw + 2;
    };
    const QString suffix = shownSuffix(scoreSuffix());
    const bool star = showsScore(Score::Star), imdb = showsScore(Score::Imdb);
    if (star) {
        static const QPixmap *logo =
            new QPixmap(QStringLiteral(":/assets/images/mini-logo.png")); // kept for the process
        if (!logo->isNull())
            p.drawPixmap(QRect(cx, y + 3, 16, 16), *logo);
        // The space is taken even when the logo is missing, so the score keeps its place.
        cx += 16 + 3;
        text(starRateText(), bold, bm, StyleConstants::white());
        text(suffix, small, sm, StyleConstants::whiteSemi());
        cx += 8;
    }
    // Without a star score cx is still at the left edge, and the IMDb pair starts there.
    if (imdb) {
        drawImdbLogo(p, QRectF(cx, y + 4, 28, 14));
        cx += 28 + 3;
        text(imdbRateText(), bold, bm, StyleConstants::white());
        text(suffix, small, sm, StyleConstants::whiteSemi());
    }
    p.setLayoutDirection(Qt::LeftToRight);
}

void MovieItemWidget::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    if (_enableHover)
        _setHovered(true);
}

void MovieItemWidget::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    if (_enableHover)
        _setHovered(false);
}

void MovieItemWidget::_setHovered(bool hovered) {
    if (hovered == _hovered)
        return;
    _hovered = hovered;
    _fade->stop();
    // Starting from the present opacity avoids a jump when the pointer turns back mid-fade:
    // leaving at 0.4 fades from 0.4 to 0.
    _fade->setStartValue(_hoverOpacity);
    _fade->setEndValue(hovered ? 1.0 : 0.0);
    _fade->start();
}

void MovieItemWidget::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        _pressed = true;
        _pressPos = event->position().toPoint();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MovieItemWidget::mouseReleaseEvent(QMouseEvent *event) {
    // A press that turned into a drag (the lists scroll by dragging) is no click.
    const QPoint at = event->position().toPoint();
    // Movement is the sum of both axes: with a drag distance of 10, 4 across and 5 down is still a
    // click, 5 and 5 is not.
    const bool click = _pressed && event->button() == Qt::LeftButton && rect().contains(at) &&
                       (at - _pressPos).manhattanLength() < QApplication::startDragDistance();
    // Cleared before either way out, so a later release without its own press cannot count as a
    // click.
    _pressed = false;
    if (!click) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (!IntentGuard::accept())
        return; // the second half of a double click
    emit openTitleRequested(_item.id);
    // The opener may be unset, and calling an empty std::function throws.
    if (titleOpener())
        titleOpener()(_item.id);
}

// The tile comes back without a parent; the caller has to put it into a layout or otherwise take
// ownership.
MovieItemWidget *buildMovieItem(const MovieTileData &item, QWidget *actions, bool enableHover) {
    return new MovieItemWidget(item, actions, enableHover);
}

#include "moc_movie_item_widget.cpp"
