/*
 * Builds the whole tile once in the constructor from a copy of its entry; afterwards only the line
 * breaks of the name change, whenever the tile is resized. The tile carries out nothing itself: a
 * press on it or on its trash button becomes a signal with the entry, and the owner decides what
 * follows. A changed entry therefore needs a new tile, as there is no setter for it.
 */
#include "ui/pages/seen/seen_entry_tile.h"
#include "ui/navigation/intent_guard.h"

#include "ui/controls/elided_text.h"
#include "ui/controls/network_image.h"
#include "ui/controls/svg_icon.h"
#include "ui/pages/home/home_parts.h"
#include "ui/pages/seen/seen_page_rules.h"
#include "ui/pages/seen/watched_progress_bar.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kNameLines = 2;

} // namespace

SeenEntryTile::SeenEntryTile(const ListElement &entry, QWidget *parent)
    : QWidget(parent), _entry(entry), _name(entry.titleEn.value_or(QString())) {
    setObjectName(QStringLiteral("seenEntry"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(tileHeight);
    setMinimumWidth(260);
    // The entry reads left to right whatever the program's direction.
    setLayoutDirection(Qt::LeftToRight);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(10);

    auto *poster = new NetworkImage(this);
    poster->setObjectName(QStringLiteral("seenPoster"));
    poster->setCornerRadius(10);
    poster->setFixedSize(91, 111);
    poster->setSource(entry.poster.value_or(QString()));
    // A layout inside the poster keeps the play symbol centred over the picture.
    auto *playOver = new QVBoxLayout(poster);
    playOver->addWidget(HomeParts::icon(QStringLiteral("assets/images/play.svg"), 30, poster), 0,
                        Qt::AlignCenter);
    line->addWidget(poster);

    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    const TextStyle nameStyle = StyleConstants::textSubTitleBold();
    _nameLabel = plainLabel(_name, nameStyle, this);
    _nameLabel->setObjectName(QStringLiteral("seenName"));
    _nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ignoring the label's own width hint keeps a long name from widening the tile; the label
    // takes whatever width the row leaves it.
    _nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Room for two lines is reserved even for a short name, so the episode and time rows sit at
    // the same height in every tile.
    _nameLabel->setFixedHeight(_nameLabel->fontMetrics().lineSpacing() * kNameLines + 2);
    _nameLabel->setToolTip(_name);
    text->addWidget(_nameLabel);
    _episode = plainLabel(SeenPageRules::episodeText(entry), StyleConstants::textCaptionSemiWhite(), this);
    _episode->setObjectName(QStringLiteral("seenEpisode"));
    text->addWidget(_episode);
    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(4);
    timeRow->addWidget(HomeParts::icon(QStringLiteral("assets/images/clock.svg"), 14, this));
    _time = plainLabel(entry.time.value_or(QString()), StyleConstants::textCaption(), this);
    _time->setObjectName(QStringLiteral("seenTime"));
    _time->setLayoutDirection(Qt::RightToLeft); // the service writes it in Persian
    timeRow->addWidget(_time);
    timeRow->addStretch();
    text->addLayout(timeRow);
    _progress = new WatchedProgressBar(this);
    _progress->setShare(SeenPageRules::watchedShare(entry));
    text->addWidget(_progress);
    text->addStretch();
    line->addLayout(text, 1);

    auto *trash = new QPushButton(this);
    trash->setObjectName(QStringLiteral("delete"));
    trash->setCursor(Qt::PointingHandCursor);
    trash->setFixedSize(30, 30);
    trash->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/trash.svg"), QSize(18, 18), 2.0)));
    trash->setIconSize(QSize(18, 18));
    trash->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // The signal passes a reference into this tile. A receiver that needs the entry after the call
    // returns has to copy it, since the tile may be gone by then.
    connect(trash, &QPushButton::clicked, this, [this] { emit deleteRequested(_entry); });
    _trash = trash;
    line->addWidget(trash, 0, Qt::AlignTop);
}

QString SeenEntryTile::nameText() const {
    return _nameLabel->text();
}
QString SeenEntryTile::episodeText() const {
    return _episode->text();
}
QString SeenEntryTile::timeText() const {
    return _time->text();
}

void SeenEntryTile::_wrapName() {
    const int width = _nameLabel->width();
    if (width <= 0)
        return;
    // The wrapping starts from _name, not from the label's text, which may already be cut short;
    // this way a wider tile gets the hidden words back. nameText() returns the wrapped form, line
    // break included.
    _nameLabel->setText(elidedLines(_name, _nameLabel->font(), width, kNameLines).join(QLatin1Char('\n')));
}

void SeenEntryTile::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Qt lets the layout handle the resize before this handler runs, so the label already has its
    // new width here.
    _wrapName();
}

void SeenEntryTile::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1B, 0x21, 0x29));
    p.drawRoundedRect(rect(), 14, 14);
}

// A release outside the tile cancels the press. The guard is asked last, so only a valid
// left-button release reaches it. Clicks on the trash button do not come here, because the button
// handles its own mouse events.
void SeenEntryTile::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && IntentGuard::accept())
        emit resumeRequested(_entry);
}

#include "moc_seen_entry_tile.cpp"
