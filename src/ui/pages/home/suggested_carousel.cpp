/*
 * Shows one title of a list at a time, with the selected index kept outside the widget in a shared
 * provider. Thumbnails and arrows only write that index; the provider's change signal then leads
 * to _show, which redraws the frame, backdrop and details. The arrows also scroll the strip, by a
 * step that CarouselSelection works out. Backdrop and shade are in no layout, so resizeEvent sizes
 * and stacks them.
 */
#include "ui/pages/home/suggested_carousel.h"

#include "core/home/carousel_selection.h"
#include "core/home/home_state.h"
#include "core/home/home_text.h"
#include "ui/controls/brand_mark.h"
#include "ui/controls/network_image.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/home/home_parts.h"
#include "ui/style/style_constants.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Darkens the backdrop with two gradients painted one over the other, so that the details stay
// readable on a bright cover.
class Shade : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // Runs upwards from the bottom edge: at a height of 500 it is opaque at y 500 and fully
        // clear at y 200. Above that it stays clear, since a gradient keeps its end colour beyond
        // its last stop.
        QLinearGradient bottom(0, height(), 0, height() * 0.4);
        bottom.setColorAt(0, QColor(1, 1, 2, 255));
        bottom.setColorAt(1, QColor(1, 1, 2, 0));
        p.fillRect(rect(), bottom);
        // Darker towards the details (the left side in right-to-left).
        QLinearGradient side(0, 0, width(), 0);
        // The alpha falls from 220 at the left edge to 40 at 60% of the width, then rises to 120
        // at the right edge.
        side.setColorAt(0, QColor(1, 1, 2, 220));
        side.setColorAt(0.6, QColor(1, 1, 2, 40));
        side.setColorAt(1, QColor(1, 1, 2, 120));
        p.fillRect(rect(), side);
    }
};

// A dark gradient under a thumbnail's title, so the cover's own lettering
// never collides with it.
class ThumbnailScrim : public QWidget {
public:
    explicit ThumbnailScrim(QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("thumbnailScrim"));
        // Mouse events pass through to the widgets below, so the scrim takes no clicks meant for
        // the thumbnail.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shade(0, 0, 0, height());
        // The top stays clear and the shade deepens downwards, where the title is aligned.
        shade.setColorAt(0.0, QColor(0, 0, 0, 0));
        shade.setColorAt(0.45, QColor(0, 0, 0, 110));
        shade.setColorAt(1.0, QColor(0, 0, 0, 215));
        QPainterPath clip;
        // The radius of 10 matches the cover's corners; a plain rectangle would darken the area
        // outside them.
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(clip, shade);
    }
};

// One entry of the strip. It knows only its index: a click writes that to the shared selection,
// and the carousel answers by calling setSelected on every thumbnail.
class Thumbnail : public QWidget {
public:
    Thumbnail(const TitleSummary &item, int index, QWidget *parent) : QWidget(parent), _index(index) {
        setObjectName(QStringLiteral("suggestedThumbnail"));
        setFixedSize(200, 100); // 16:7 cover in a 200 by 100 box
        setCursor(Qt::PointingHandCursor);
        auto *cover = new NetworkImage(this);
        cover->setCornerRadius(10);
        // 200 * 7 / 16 is 87.5, cut to 87. Starting at y 7, the cover ends at 94 and leaves 6
        // pixels below it; together with the top gap this gives room for the selection frame.
        cover->setGeometry(0, 7, 200, 87);
        cover->setSource(item.cover);
        (new ThumbnailScrim(this))->setGeometry(cover->geometry());
        auto *title = HomeParts::label(HomeText::suggestedThumbnailTitle(item.titleEn), StyleConstants::textSubTitleBold(), this);
        title->setObjectName(QStringLiteral("thumbnailTitle"));
        title->setLayoutDirection(Qt::LeftToRight);
        title->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // The box ends at y 87, which keeps the title 7 pixels above the cover's lower edge.
        title->setGeometry(10, 7, 180, 80);
    }
    void setSelected(bool selected) {
        _selected = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (!_selected)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(StyleConstants::pink(), 3));
        // A 3 pixel pen reaches 1.5 to each side of its line. The top stroke therefore covers y 4
        // to 7 and the bottom one y 94 to 97, just outside the cover.
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 5.5, -1.5, -4.5), 10, 10);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton)
            selectedSuggestedMoviesItemProvider().set(_index);
    }

private:
    int _index;
    bool _selected = false;
};
} // namespace

// Siblings made later lie on top, so the order backdrop, shade, strip matters, and the labels and
// buttons made in the body come above all three.
SuggestedCarousel::SuggestedCarousel(const QList<TitleSummary> &suggested, QWidget *parent)
    : QWidget(parent), _items(suggested), _backdrop(new NetworkImage(this)), _shade(new Shade(this)),
      _strip(new QScrollArea(this)) {
    setObjectName(QStringLiteral("suggestedCarousel"));
    _backdrop->setFit(NetworkImage::Fit::Cover);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);

    // Thumbnails, at the start of the row.
    _strip->setFixedWidth(214);
    _strip->setFrameShape(QFrame::NoFrame);
    _strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _strip->setWidgetResizable(true);
    _strip->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *thumbs = new QWidget;
    auto *thumbColumn = new QVBoxLayout(thumbs);
    // The 7 pixel side margins and the 200 pixel thumbnails add up to the strip's fixed width of
    // 214. Change them together.
    thumbColumn->setContentsMargins(7, 0, 7, 0);
    thumbColumn->setSpacing(6);
    for (int i = 0; i < _items.size(); ++i) {
        // Thumbnail i belongs to item i; _show relies on the two lists having the same order.
        auto *thumb = new Thumbnail(_items.at(i), i, thumbs);
        _thumbnails.append(thumb);
        thumbColumn->addWidget(thumb);
    }
    thumbColumn->addStretch();
    _strip->setWidget(thumbs);
    row->addWidget(_strip);

    // Details of the selected title.
    auto *details = new QVBoxLayout;
    details->setSpacing(10);
    // The stretch takes the spare height, so the details sit at the bottom of the carousel.
    details->addStretch();
    _title = HomeParts::label(QString(), StyleConstants::style(StyleConstants::Yekan::Bold, 34), this);
    _title->setObjectName(QStringLiteral("suggestedTitle"));
    _title->setLayoutDirection(Qt::LeftToRight);
    _title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A dark backing behind the title, so a cover's own lettering never runs
    // into it; the label is only as wide as its text.
    _title->setStyleSheet(QStringLiteral("QLabel#suggestedTitle { background: rgba(1, 1, 2, 0.82); "
                                         "border-radius: 12px; padding: 2px 14px; }"));
    // Qt mirrors a layout alignment by the direction of the widget itself. The title is fixed left
    // to right, so AlignRight means the right edge; the rule, plot and button below inherit their
    // direction, so in a right-to-left window their AlignLeft leads to the same edge.
    details->addWidget(_title, 0, Qt::AlignRight);
    auto *rule = new QWidget(this);
    rule->setFixedSize(60, 4);
    rule->setStyleSheet(QStringLiteral("background: #FF437E; border-radius: 2px;"));
    details->addWidget(rule, 0, Qt::AlignLeft);
    // The IMDb mark and the score, read left to right.
    auto *imdbPair = new QWidget(this);
    imdbPair->setLayoutDirection(Qt::LeftToRight);
    auto *pairRow = new QHBoxLayout(imdbPair);
    pairRow->setContentsMargins(0, 0, 0, 0);
    pairRow->setSpacing(8);
    pairRow->addWidget(BrandMark::label(BrandMark::imdb(), 22, imdbPair));
    _imdb = HomeParts::label(QString(), StyleConstants::textTitle(), imdbPair);
    _imdb->setObjectName(QStringLiteral("suggestedImdb"));
    pairRow->addWidget(_imdb);
    auto *imdbRow = new QHBoxLayout;
    imdbRow->addWidget(imdbPair);
    imdbRow->addStretch();
    details->addLayout(imdbRow);
    _plot = HomeParts::label(QString(), StyleConstants::textSubTitle(), this);
    _plot->setObjectName(QStringLiteral("suggestedPlot"));
    _plot->setWordWrap(true);
    _plot->setMaximumWidth(620);
    // Room for two lines and 4 pixels more, for example 44 at a line spacing of 20. The fixed
    // height keeps the title and the button in place when plots differ in length.
    _plot->setFixedHeight(_plot->fontMetrics().lineSpacing() * 2 + 4);
    details->addWidget(_plot, 0, Qt::AlignLeft);
    auto *watch = new QPushButton(QStringLiteral("مشاهده"), this);
    watch->setObjectName(QStringLiteral("watch"));
    watch->setCursor(Qt::PointingHandCursor);
    watch->setFont(StyleConstants::textTitle().font);
    watch->setFixedSize(140, 44);
    watch->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #FF437E; border-radius: 12px; }"));
    connect(watch, &QPushButton::clicked, this, [this] {
        // The index is worked out at the time of the click, so the button opens the title selected
        // then. A negative index means there is none to open.
        const int i = CarouselSelection::shownIndex(selectedSuggestedMoviesItemProvider().value(), int(_items.size()));
        if (i < 0)
            return;
        const QString id = _items.at(i).id;
        // Opens the page from the event loop, once the click handler has returned; the copied id
        // does not depend on the carousel.
        QTimer::singleShot(0, [id] { HomeLinks::openTitle(id); });
    });
    details->addWidget(watch, 0, Qt::AlignLeft);

    auto *arrows = new QHBoxLayout;
    // arrowButton has to give a QAbstractButton: for another type the cast yields null, and the
    // calls below use the result directly.
    auto *nextButton = qobject_cast<QAbstractButton *>(HomeParts::arrowButton(false, this));
    auto *previousButton = qobject_cast<QAbstractButton *>(HomeParts::arrowButton(true, this));
    nextButton->setObjectName(QStringLiteral("carouselNext"));
    previousButton->setObjectName(QStringLiteral("carouselPrevious"));
    connect(nextButton, &QAbstractButton::clicked, this, &SuggestedCarousel::next);
    connect(previousButton, &QAbstractButton::clicked, this, &SuggestedCarousel::previous);
    arrows->addWidget(nextButton);
    arrows->addWidget(previousButton);
    arrows->addStretch();
    details->addSpacing(20);
    details->addLayout(arrows);
    row->addLayout(details, 1);

    connect(selectedSuggestedMoviesItemProvider().notifier(), &StateNotifier::changed, this, &SuggestedCarousel::_show);
    // The signal reports only later changes, so the current selection is drawn here. This has to
    // come after the labels and thumbnails are made, since _show uses them.
    _show();
}

// Brings the whole widget in line with the shared selection. A negative index unselects every
// thumbnail and empties the backdrop and texts, so nothing of an earlier title remains.
void SuggestedCarousel::_show() {
    const int i = CarouselSelection::shownIndex(selectedSuggestedMoviesItemProvider().value(), int(_items.size()));
    for (int k = 0; k < _thumbnails.size(); ++k)
        static_cast<Thumbnail *>(_thumbnails.at(k))->setSelected(k == i);
    if (i < 0) {
        _backdrop->setSource(QString());
        _title->clear();
        _imdb->clear();
        _plot->clear();
        return;
    }
    const TitleSummary &item = _items.at(i);
    _backdrop->setSource(item.cover);
    // The title does not wrap; cutting it at 700 pixels bounds the width of the label and its dark
    // backing.
    _title->setText(_title->fontMetrics().elidedText(item.titleEn, Qt::ElideRight, 700));
    _imdb->setText(item.imdbRate + QStringLiteral("/") + QStringLiteral("10"));
    // elidedText measures a single line, so two lines of 620 pixels are given as one budget of
    // 1240. The 40 taken off make up for space lost where words wrap, which leaves 1200.
    _plot->setText(_plot->fontMetrics().elidedText(item.plot, Qt::ElideRight, 620 * 2 - 40));
}

// Asks CarouselSelection for the step from the current index and does nothing if there is none.
// Setting the index updates the details through the change signal; the strip is then scrolled
// separately.
void SuggestedCarousel::next() {
    const auto step = CarouselSelection::next(selectedSuggestedMoviesItemProvider().value(), int(_items.size()));
    if (!step)
        return;
    selectedSuggestedMoviesItemProvider().set(step->index);
    QScrollBar *bar = _strip->verticalScrollBar();
    // By adds the pixels to the present scroll position, otherwise they are the position itself.
    // With the bar at 120 and 106 pixels, By leads to 226 and the other case to 106.
    HomeParts::animateScroll(bar, step->scroll == CarouselSelection::Step::Scroll::By ? bar->value() + step->pixels : step->pixels,
                             step->durationMs);
}

// The counterpart of next(): it differs only in the step it asks for and reads the scroll target
// in the same way.
void SuggestedCarousel::previous() {
    const auto step = CarouselSelection::previous(selectedSuggestedMoviesItemProvider().value(), int(_items.size()));
    if (!step)
        return;
    selectedSuggestedMoviesItemProvider().set(step->index);
    QScrollBar *bar = _strip->verticalScrollBar();
    HomeParts::animateScroll(bar, step->scroll == CarouselSelection::Step::Scroll::By ? bar->value() + step->pixels : step->pixels,
                             step->durationMs);
}

void SuggestedCarousel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // A plain ground below the child widgets, seen wherever the backdrop paints nothing.
    p.fillRect(rect(), StyleConstants::background());
}

void SuggestedCarousel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _backdrop->setGeometry(rect());
    _shade->setGeometry(rect());
    // The order from the bottom up becomes backdrop, shade, strip. Putting the shade right under
    // the strip also keeps it below the labels and buttons, which were made after the strip.
    _backdrop->lower();
    _shade->stackUnder(_strip);
    _backdrop->stackUnder(_shade);
}

#include "moc_suggested_carousel.cpp"
