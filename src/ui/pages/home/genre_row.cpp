/*
 * Shows genres as a strip of cards under a header with a two-way department switch. The choice is
 * kept outside the row, in selectedHomeGenreDepartmentProvider(): the switch writes 0 or 1 there,
 * the provider's change signal leads to _paintSwitch(), and a pressed card reads the value for its
 * search. The cards are built once in the constructor, so switching changes what a press searches
 * for, not which genres are shown.
 */
#include "ui/pages/home/genre_row.h"
#include "ui/navigation/intent_guard.h"

#include "core/home/home_row_layout.h"
#include "core/home/home_state.h"
#include "core/home/home_text.h"
#include "ui/controls/network_image.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/home/home_parts.h"
#include "ui/pages/home/home_row_header.h"
#include "ui/style/style_constants.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A cover with a name that opens a search when pressed. It keeps its own copy of the genre, so it
// does not depend on the list it was built from.
class GenreCard : public QWidget {
public:
    GenreCard(const Genre &genre, QWidget *parent) : QWidget(parent), _genre(genre) {
        setObjectName(QStringLiteral("genreCard"));
        setCursor(Qt::PointingHandCursor);
        setFixedWidth(100);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto *cover = new NetworkImage(this);
        cover->setCornerRadius(18);
        cover->setFixedSize(93, 93);
        cover->setSource(genre.cover.value_or(QString()));
        column->addWidget(cover, 0, Qt::AlignHCenter);
        auto *name = HomeParts::label(HomeText::genreCardName(genre.name.value_or(QString())),
                                      StyleConstants::textSubTitle(), this);
        name->setObjectName(QStringLiteral("genreName"));
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        // A release outside the card cancels the press; accept() is asked last, when nothing else
        // speaks against it.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !IntentGuard::accept())
            return;
        const Genre genre = _genre;
        // Lets the mouse event finish before the search opens. The lambda holds a copy of the
        // genre and not the card, so it still works if the card is gone by then.
        QTimer::singleShot(0, [genre] {
            HomeLinks::openSearch(HomeRowLayout::genreCardSearch(genre, selectedHomeGenreDepartmentProvider().value()));
        });
    }

private:
    Genre _genre;
};

// Leaves the colours out, because _paintSwitch() sets the whole style sheet of both buttons.
QPushButton *side(const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(StyleConstants::textSubTitleBold().font);
    return button;
}
} // namespace

GenreRow::GenreRow(const QString &title, const QList<Genre> &genres, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("genreRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new HomeRowHeader(title, QString(), this);
    auto *toggle = new QWidget(header);
    // Without a selector this style also reaches the child buttons; their own sheets override the
    // background, and the unselected one is transparent so that this colour shows through.
    toggle->setStyleSheet(QStringLiteral("background: #1B2129; border-radius: 10px;"));
    auto *toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(3, 3, 3, 3);
    toggleRow->setSpacing(0);
    _movie = side(QStringLiteral("  فیلم  "), toggle);
    _series = side(QStringLiteral("  سریال  "), toggle);
    _movie->setObjectName(QStringLiteral("departmentMovie"));
    _series->setObjectName(QStringLiteral("departmentSeries"));
    toggleRow->addWidget(_movie);
    toggleRow->addWidget(_series);
    header->addTrailing(toggle);
    column->addWidget(header);
    // The handlers write to the provider and leave the buttons alone, so the switch also follows a
    // change made elsewhere.
    connect(_movie, &QAbstractButton::clicked, this, [] { selectedHomeGenreDepartmentProvider().set(0); });
    connect(_series, &QAbstractButton::clicked, this, [] { selectedHomeGenreDepartmentProvider().set(1); });
    connect(selectedHomeGenreDepartmentProvider().notifier(), &StateNotifier::changed, this, &GenreRow::_paintSwitch);
    // Painted once by hand, as the signal reports later changes but not the value already set.
    _paintSwitch();

    HomeParts::Strip strip = HomeParts::horizontalStrip(this, 140, 16);
    for (const Genre &genre : genres)
        strip.layout->addWidget(new GenreCard(genre, strip.area->widget()));
    // Keeps the cards together at the start when they do not fill the width.
    strip.layout->addStretch();
    column->addWidget(strip.area);
}

// Exactly one side is lit: 0 lights the movie button, and any other value, 1 as well as 2, the
// series button.
void GenreRow::_paintSwitch() {
    const int department = selectedHomeGenreDepartmentProvider().value();
    const QString on = QStringLiteral("QPushButton { color: white; background: #FF437E; border-radius: 8px; padding: 4px 6px; }");
    const QString off = QStringLiteral("QPushButton { color: #B3FFFFFF; background: transparent; padding: 4px 6px; }");
    _movie->setStyleSheet(department == 0 ? on : off);
    _series->setStyleSheet(department == 0 ? off : on);
}

#include "moc_genre_row.cpp"
