/*
 * Shows artists in a grid that can be searched and filtered by gender, and loads more as the user
 * nears its end. Gender and search text live in shared providers, not in the page. A finished
 * search or a changed gender leads to _follow(), which picks the list for that pair and listens to
 * it. _sync() turns the list's state into the blank, empty or card view, and _checkEnd() asks for
 * the next page, whose changes bring _sync() round again.
 */
#include "ui/pages/casts/cast_archive_page.h"

#include "core/repositories/cast/cast_cells.h"
#include "ui/controls/list_tail_cell.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/casts/cast_card.h"
#include "ui/pages/casts/cast_page_parts.h"
#include "ui/style/style_constants.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kGap = 16;
} // namespace

CastArchivePage::CastArchivePage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CastArchivePage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 48, 32, 16);
    column->setSpacing(16);
    column->addLayout(CastPageParts::titleWithRule(QStringLiteral("هنرمند"), this));

    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    CastPageParts::addShowLabel(row, this);
    const QStringList names = {QStringLiteral("  همه  "), QStringLiteral("  مرد  "), QStringLiteral("زن")};
    for (int g = 0; g < names.size(); ++g) {
        QPushButton *b = CastPageParts::choiceButton(names.at(g), this);
        b->setObjectName(QStringLiteral("gender%1").arg(g));
        // A click only stores the index, 0 to 2 in the order of the names. The provider's change
        // signal then recolours the buttons and switches the list, so a change made elsewhere has
        // the same effect.
        connect(b, &QPushButton::clicked, this, [g] { selectedCastArchiveGenderProvider().set(g); });
        row->addWidget(b);
        _genders.append(b);
    }
    row->addStretch(1);
    auto *field = new QWidget(this);
    field->setFixedWidth(350);
    auto *fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(0);
    _search = new QLineEdit(field);
    _search->setObjectName(QStringLiteral("castSearch"));
    _search->setPlaceholderText(QStringLiteral(" نام هنرمند را وارد نمایید"));
    _search->setFont(StyleConstants::textSubTitle().font);
    _search->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: #161D27; border: 1px solid #303032; "
                       "border-radius: 12px; padding: 8px 12px; }"));
    // The provider outlives the page, so a reopened page shows the text its list is filtered by.
    _search->setText(castArchiveSearchProvider().value());
    fieldRow->addWidget(_search);
    _clear = new QToolButton(field);
    _clear->setObjectName(QStringLiteral("clearSearch"));
    _clear->setText(QStringLiteral("✕"));
    _clear->setCursor(Qt::PointingHandCursor);
    _clear->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; background: transparent; border: none; padding: 0 8px; }"));
    _clear->setVisible(!_search->text().isEmpty());
    fieldRow->addWidget(_clear);
    row->addWidget(field);
    column->addLayout(row);

    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    _timer->setInterval(searchDelayMs);
    connect(_timer, &QTimer::timeout, this, &CastArchivePage::applySearch);
    // textEdited reports the user's typing only, not setText() or clear(), so changes made by code
    // never start the delay.
    connect(_search, &QLineEdit::textEdited, this, &CastArchivePage::_typed);
    connect(_clear, &QToolButton::clicked, this, &CastArchivePage::clearSearch);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    _loading = new QWidget(_stack); // nothing is shown while a page loads
    _stack->addWidget(_loading);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_empty);
    const SlimGridArea area = makeSlimGridArea(_stack, kGap);
    _scroll = area.scroll;
    _scroll->setObjectName(QStringLiteral("castScroll"));
    _gridHost = area.content;
    _grid = area.grid;
    _stack->addWidget(_scroll);
    _tail = new ListTailCell(_gridHost);
    // The list is read at click time rather than captured, because _follow() replaces it.
    connect(_tail, &ListTailCell::retryRequested, this, [this] {
        if (_list)
            _list->retry();
    });
    QScrollBar *bar = _scroll->verticalScrollBar();
    // Scrolling moves the value, while new rows or a resize may change only the range; either can
    // bring the end near.
    connect(bar, &QScrollBar::valueChanged, this, &CastArchivePage::_checkEnd);
    connect(bar, &QScrollBar::rangeChanged, this, &CastArchivePage::_checkEnd);

    connect(selectedCastArchiveGenderProvider().notifier(), &StateNotifier::changed, this, [this] {
        _syncGenders();
        _follow(false);
    });
    // The signals report later changes only, so the present gender and list are taken over by
    // hand. This comes last because _follow() needs the grid, tail and stack.
    _syncGenders();
    _follow(false);
}

// Cuts the link before the page's own members go; QObject itself would do so only later in the
// destruction.
CastArchivePage::~CastArchivePage() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
}

bool CastArchivePage::isPink(const QPushButton *button) {
    return CastPageParts::isChosen(button);
}

void CastArchivePage::_typed(const QString &text) {
    _clear->setVisible(!text.isEmpty());
    // Each edit cancels the waiting search, so one runs only after a pause in typing. "abc" starts
    // the delay, "ab " does not since it trims to two letters, and an empty field does, to bring
    // back the unfiltered list.
    _timer->stop();
    // Two letters find too much to be worth a request.
    if (text.trimmed().size() > 2 || text.isEmpty())
        _timer->start();
}

void CastArchivePage::applySearch() {
    // A direct call must not be followed by a second search from the timer. The provider is set
    // next, because _follow() builds its key from it.
    _timer->stop();
    castArchiveSearchProvider().set(_search->text());
    _follow(true);
}

void CastArchivePage::clearSearch() {
    // clear() does not emit textEdited, so the button is hidden and the search applied here,
    // without the delay.
    _search->clear();
    _clear->hide();
    applySearch();
}

void CastArchivePage::_syncGenders() {
    const int gender = selectedCastArchiveGenderProvider().value();
    for (int g = 0; g < _genders.size(); ++g)
        CastPageParts::setChosen(_genders.at(g), g == gender);
}

void CastArchivePage::_follow(bool restart) {
    // The old list may still change after the switch, and its signal must no longer reach this
    // page. The pointer is null on the first call.
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
    for (CastCard *card : _cards) {
        _grid->removeWidget(card);
        card->hide();
        card->deleteLater(); // the card may be the one handling a click
    }
    // Must be empty before _sync(), which takes the number of cards as the index of the first item
    // without one.
    _cards.clear();
    _tail->setTail(ListTail::None);
    _tail->placeIn(_grid, 0, _columns);
    // Each gender and text has its own list: another gender after a search
    // shows that gender's artists for the same text, never an older list.
    const CastArchiveKey key{QString::number(selectedCastArchiveGenderProvider().value()),
                             castArchiveSearchProvider().value()};
    CastArchiveNotifier &notifier = castArchiveNotifierProvider();
    // A search restarts its list, while opening the page or changing gender obtains one. The page
    // only points to the list and never deletes it.
    _list = restart ? &notifier.restart(key) : &notifier.obtain(key);
    _followed = _list->notifier();
    connect(_followed, &StateNotifier::changed, this, &CastArchivePage::_sync);
    // Called directly, because anything the list reported before the connection was made would be
    // missed.
    _sync();
}

void CastArchivePage::_sync() {
    if (!_list)
        return;
    const auto &items = _list->items();
    if (items.empty()) {
        const bool failed = _list->state() == LoadState::Failed;
        const bool loading = _list->state() == LoadState::Loading || _list->busy();
        // Failure wins over loading, so a failed list without items shows the empty text even
        // while busy. The blank view is for a first load still under way.
        _content = failed || !loading ? Content::Empty : Content::Loading;
        _stack->setCurrentWidget(_content == Content::Empty ? _empty : _loading);
        return;
    }
    // A list only grows at its end: build cards for the new people only.
    bool added = false;
    // With 20 cards and 40 items, only items 20 to 39 get a card; the first 20 cards stay as they
    // are.
    for (std::size_t i = std::size_t(_cards.size()); i < items.size(); ++i) {
        _cards.append(new CastCard(items[i], _gridHost));
        added = true;
    }
    // Forced, since new cards need cells even when the column count is the same.
    if (added)
        _placeCards(true);
    _tail->setTail(_list->tail());
    _tail->placeIn(_grid, int(_cards.size()), _columns);
    _content = Content::Cards;
    _stack->setCurrentWidget(_scroll);
    // Delayed until the event loop runs again, so the layout can update the scroll range first. A
    // first page too short to scroll still leads to the next one this way.
    QTimer::singleShot(0, this, &CastArchivePage::_checkEnd);
}

void CastArchivePage::_placeCards(bool force) {
    const QWidget *top = window();
    // The window's width decides the count, not the page's. At least 1 is needed, as the count is
    // a divisor below.
    const int columns = std::max(1, StyleConstants::calculateItemsCount(top ? top->width() : width(), true));
    if (!force && columns == _columns)
        return;
    // takeAt() hands over the layout item, not the widget, so deleting it leaves the card alive.
    // The tail loses its cell too and is placed again at the end.
    while (QLayoutItem *item = _grid->takeAt(0))
        delete item;
    // A grid layout remembers the stretch of unused columns. Going from 6 to 4 sets columns 4 and
    // 5 to 0, or they would go on taking width.
    for (int c = 0; c < std::max(_columns, columns); ++c)
        _grid->setColumnStretch(c, c < columns ? 1 : 0);
    for (int i = 0; i < int(_cards.size()); ++i) {
        // With 3 columns, card 7 lands in row 2, column 1, both counted from 0.
        _grid->addWidget(_cards.at(i), i / columns, i % columns, Qt::AlignTop);
        _cards.at(i)->show();
    }
    _columns = columns;
    _tail->placeIn(_grid, int(_cards.size()), columns);
}

void CastArchivePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Unforced, so a resize that keeps the column count leaves the grid untouched.
    _placeCards(false);
}

void CastArchivePage::paintEvent(QPaintEvent *) {
    // The backdrop over the top of the screen fades into the page.
    QPainter p(this);
    // The gradient spans the same height as the filled strip, so its last colour falls on the
    // strip's lower edge.
    QLinearGradient shade(0, 0, 0, backdropHeight);
    shade.setColorAt(0, QColor::fromRgba(0xFF2A1420));
    shade.setColorAt(1, StyleConstants::background());
    p.fillRect(QRect(0, 0, width(), backdropHeight), shade);
}

void CastArchivePage::_checkEnd() {
    // Scroll signals come in bursts, and the busy test stops them from asking for more during a
    // load. The content is checked again because the delayed call may arrive after the view has
    // changed.
    if (!_list || _content != Content::Cards || _list->busy() || !_scroll->isVisible())
        return;
    const QScrollBar *bar = _scroll->verticalScrollBar();
    // With a maximum of 2000 and a value of 1700, 300 pixels remain to compare with endDistance.
    // When all the cards fit, both are 0 and the end counts as reached.
    if (bar->maximum() - bar->value() <= endDistance)
        CastArchiveNotifier::nextPage(*_list);
}

#include "moc_cast_archive_page.cpp"
