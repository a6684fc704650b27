/*
 * Builds one chart entry as a poster on the left and a details column beside it, picked by kind at
 * construction. The texts are filled in once from the widget's own copy of the entry; absent
 * fields become empty text, or "0" for the star rate. Labels that belong to the other kind stay
 * null, and so do their accessors: a box office entry has no plot or star rate, a ranked one no
 * gross. A left click inside the widget opens the title page on the next turn of the event loop.
 */
#include "ui/pages/tops/top_entry_widget.h"
#include "ui/navigation/intent_guard.h"

#include "ui/controls/brand_mark.h"
#include "ui/controls/network_image.h"
#include "ui/pages/home/home_links.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPosterWidth = 141;
constexpr int kPosterHeight = 212; // 211.94 rounded to whole pixels

// QLabel guesses the text format by default. Fixing it to plain text shows any markup in the chart
// data literally instead of rendering it.
QLabel *plain(const QString &text, const TextStyle &style, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    style.applyTo(label);
    return label;
}


} // namespace

// Counts UTF-16 units: "250" has 3 and gets size 16, while a seven-unit "101-150" gets 12.
int TopEntryWidget::placeFontSize(const QString &place) {
    return place.size() >= 6 ? 12 : 16;
}

// Absent fields leave their part blank: without a release, "Heat" becomes "Heat﹙﹚", brackets
// included.
QString TopEntryWidget::headline(const TopsDataModel::ListElement &e) {
    return e.titleEn.value_or(QString()) + QStringLiteral("﹙") + e.release.value_or(QString()) +
           QStringLiteral("﹚");
}

// The parameter is moved into _entry, so the builders called below must read the member and not
// the parameter.
TopEntryWidget::TopEntryWidget(TopsDataModel::ListElement entry, Kind kind, QWidget *parent)
    : QWidget(parent), _entry(std::move(entry)), _kind(kind) {
    setObjectName(QStringLiteral("TopEntry"));
    setCursor(Qt::PointingHandCursor);
    // The poster stands at the left whatever the page direction.
    setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    row->addWidget(_posterWithPlace(), 1, Qt::AlignTop);
    row->addWidget(kind == Kind::Ranked ? _rankedDetails() : _boxOfficeDetails(), 5);
}

QWidget *TopEntryWidget::_posterWithPlace() {
    auto *poster = new NetworkImage(this);
    poster->setFixedSize(kPosterWidth, kPosterHeight);
    poster->setCornerRadius(20);
    poster->setSource(_entry.poster.value_or(QString()));
    const QString place = _entry.num.value_or(QString());
    // The place is a child of the poster and in no layout, so it floats over the picture at the
    // position given by move().
    _place = new QLabel(place, poster);
    _place->setObjectName(QStringLiteral("place"));
    _place->setTextFormat(Qt::PlainText);
    _place->setAlignment(Qt::AlignCenter);
    _place->setFixedSize(28, 28);
    _place->setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, placeFontSize(place)));
    _place->setStyleSheet(
        QStringLiteral("color: white; background: rgba(0,0,0,170); border: 1px solid white; "
                       "border-radius: 6px;"));
    _place->move(10, 10);
    return poster;
}

QWidget *TopEntryWidget::_rankedDetails() {
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    _title = plain(headline(_entry), StyleConstants::textSemiHeader(), box);
    _title->setObjectName(QStringLiteral("headline"));
    column->addWidget(_title);

    auto *scores = new QHBoxLayout();
    scores->setSpacing(6);
    scores->addWidget(BrandMark::label(BrandMark::imdb(), 20, box));
    scores->addWidget(plain(_entry.imdbRate.value_or(QString()), StyleConstants::textSemiHeader(), box));
    scores->addWidget(plain(QStringLiteral("10"), StyleConstants::textCaptionSemiWhite(), box), 0,
                      Qt::AlignBottom);
    scores->addSpacing(18);
    auto *logo = new QLabel(box);
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/mini-logo.png"))
                        .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    scores->addWidget(logo);
    // An absent star rate reads "0", whereas an absent IMDb rate above is left blank.
    _starRate = plain(_entry.starRate.value_or(QStringLiteral("0")), StyleConstants::textSemiHeader(), box);
    _starRate->setObjectName(QStringLiteral("starRate"));
    scores->addWidget(_starRate);
    scores->addWidget(plain(QStringLiteral("10"), StyleConstants::textCaptionSemiWhite(), box), 0,
                      Qt::AlignBottom);
    scores->addStretch(1);
    column->addLayout(scores);

    _plot = plain(_entry.plot.value_or(QString()), StyleConstants::textSubTitle(), box);
    _plot->setObjectName(QStringLiteral("plot"));
    // The entry as a whole runs left to right, so the plot needs its own direction.
    _plot->setLayoutDirection(Qt::RightToLeft);
    _plot->setWordWrap(true);
    _plot->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    // At most five lines.
    _plot->setMaximumHeight(_plot->fontMetrics().lineSpacing() * 5);
    column->addWidget(_plot);
    column->addStretch(1);
    return box;
}

QWidget *TopEntryWidget::_boxOfficeDetails() {
    auto *box = new QWidget(this);
    // Overrides the left-to-right order inherited from the entry, so each caption stands to the
    // right of its value.
    box->setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    _title = plain(_entry.title.value_or(QString()), StyleConstants::textSemiHeader(), box);
    _title->setObjectName(QStringLiteral("headline"));
    column->addWidget(_title);
    // Adds a caption and value line to a layout. The host must be the widget that owns the layout:
    // the box for plain lines, the band for the weekend one. The value label is returned so that
    // the caller can restyle it, as the gross does.
    auto pair = [&](const QString &caption, const QString &value, QWidget *host, QBoxLayout *into) {
        auto *line = new QHBoxLayout();
        line->setSpacing(8);
        line->addWidget(plain(caption, StyleConstants::textSubTitleSemiWhite(), host));
        QLabel *v = plain(value, StyleConstants::textTitle(), host);
        line->addWidget(v);
        line->addStretch(1);
        into->addLayout(line);
        return v;
    };
    pair(QStringLiteral("هفته های اکران:"), _entry.weeks.value_or(QString()), box, column);
    auto *band = new QWidget(box);
    band->setObjectName(QStringLiteral("weekendBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background and radius off the labels inside the band, which a bare
    // rule would reach too.
    band->setStyleSheet(QStringLiteral("#weekendBand { background: #161D27; border-radius: 32px; }"));
    auto *bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(24, 10, 24, 10);
    band->setMinimumHeight(64); // tall enough for its rounded ends
    pair(QStringLiteral("فروش آخر هفته:"), _entry.weekend.value_or(QString()), band, bandColumn);
    column->addWidget(band);
    _gross = pair(QStringLiteral("فروش کل:"), _entry.gross.value_or(QString()), box, column);
    _gross->setObjectName(QStringLiteral("gross"));
    StyleConstants::textSemiHeader().applyTo(_gross);
    // Set after applyTo(), so the pink wins over any colour that style brings.
    _gross->setStyleSheet(QStringLiteral("color: %1;").arg(StyleConstants::pink().name()));
    column->addStretch(1);
    return box;
}

void TopEntryWidget::mouseReleaseEvent(QMouseEvent *event) {
    // The guard comes last, so other buttons and releases outside the entry don't reach it.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !IntentGuard::accept())
        return;
    const QString id = _entry.id ? QString::number(*_entry.id) : QString();
    // Navigation may destroy this widget, so it waits until the mouse handler has returned. The
    // lambda holds only a copy of the id and needs nothing from the entry; an entry without an id
    // passes an empty string.
    QTimer::singleShot(0, [id] { HomeLinks::openTitle(id); });
}

#include "moc_top_entry_widget.cpp"
