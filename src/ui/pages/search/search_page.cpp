/*
 * Builds the widgets of the search panel and keeps them in step with a SearchPanelState, which
 * holds the decisions. User input goes into the state through its setters; the state answers with
 * its changed signal, and _sync then picks the view, restyles the filter controls and rebuilds the
 * result rows when the answer is a new one. Recent searches take a side path: they are read once
 * from the store, extended on the searched signal and drawn by _syncHistory. Opening a title, the
 * full results or the suggestions hands over to HomeLinks and then closes the panel. The widgets
 * must be built before the first _sync, which uses them without null checks.
 */
#include "ui/pages/search/search_page.h"

#include "core/home/search_opening.h"
#include "core/repositories/search/search_cells.h"
#include "core/repositories/search/search_history.h"
#include "ui/controls/arc_spinner.h"
#include "ui/controls/brand_mark.h"
#include "ui/controls/network_image.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/search/option_sheet.h"
#include "ui/pages/search/switch_row.h"
#include "ui/shell/shell_state.h"
#include "ui/style/style_constants.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Height of the waiting, loading and empty views; sizeHint adds 44 to it when recent searches are
// listed.
constexpr int kMessageHeight = 230;
constexpr int kFilterHeight = 620;
// Share of the window height given to the results view: a window 1000 high gives a panel 700 high.
constexpr double kResultsShare = 0.7;

QIcon icon(const QString &name, int size = 20) {
    return QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/%1.svg").arg(name), QSize(size, size), 2.0));
}

QToolButton *iconButton(QWidget *parent, const QString &objectName, const QString &asset) {
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setIcon(icon(asset));
    b->setIconSize(QSize(20, 20));
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setFixedSize(36, 36);
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return b;
}

QPushButton *textButton(const QString &text, QWidget *parent, bool pink = true) {
    auto *b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(StyleConstants::textSubTitleBold().font);
    b->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 4px 8px; }")
            .arg(pink ? StyleConstants::pink().name() : QStringLiteral("white")));
    return b;
}

// The pink variant marks a selected filter and the main action buttons, the other one an
// unselected filter. HexArgb keeps the alpha of the half-transparent white, which the default
// name() format would drop.
QString filterPillStyle(bool pink) {
    return QStringLiteral(
               "QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 12px; "
               "padding: 6px 14px; }")
        .arg(pink ? QStringLiteral("white") : StyleConstants::whiteSemi().name(QColor::HexArgb),
             pink ? StyleConstants::pink().name() : QStringLiteral("#161D27"),
             pink ? StyleConstants::pink().name() : QStringLiteral("#303032"));
}


} // namespace

// The state is a child of the page, so Qt deletes it with the page. Both mode pages are built
// before the signals are connected, because _sync may run from the first signal on.
SearchPage::SearchPage(QWidget *parent) : QWidget(parent), _state(new SearchPanelState(this)) {
    setObjectName(QStringLiteral("SearchPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#SearchPage { background: #0E1218; border: 1px solid #1F2630; border-radius: 16px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    _modes = new QStackedWidget(this);
    // The order of these two calls matters: _sync selects the text page as index 0 and the filter
    // page as index 1.
    _modes->addWidget(_buildText());
    _modes->addWidget(_buildFilters());
    column->addWidget(_modes);

    connect(_state, &SearchPanelState::changed, this, &SearchPage::_sync);
    // The state emits searched before it starts the search, so the list already holds the new text
    // when the following changed signal reaches _sync. The page extends its own copy instead of
    // reading the store again.
    connect(_state, &SearchPanelState::searched, this, [this](const QString &text) {
        _history = SearchHistory::added(_history, text);
        _syncHistory();
    });
    // The selected type lives in a shared provider and not in the state, so its changes are
    // followed separately to keep the type buttons right.
    connect(selectedSearchFilterTypeProvider().notifier(), &StateNotifier::changed, this, &SearchPage::_sync);
    // The read is asynchronous and may end after the panel is gone; the guarded pointer turns the
    // late result into a no-op.
    QPointer<SearchPage> self = this;
    QCoro::connect(SearchHistory::read(), this, [self](QStringList history) {
        if (!self)
            return;
        self->_history = history;
        self->_syncHistory();
    });
    // Nothing has been emitted yet, so the first view, its height and the history row are set by
    // hand.
    _sync();
    _field->setFocus();
}

// The state is still alive here, since child objects are deleted later, in the base class
// destructor. Stopping the timer keeps a pending pause from starting a search while the page is
// going away.
SearchPage::~SearchPage() {
    _state->cancelPending();
}

// Builds a centred text with a close button under it, used for the waiting and the empty view. The
// button is handed back through close, which must not be null, so that closeButton() can tell
// apart buttons that share one object name.
QWidget *SearchPage::_message(const QString &text, QPushButton **close) {
    auto *page = new QWidget(this);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(8, 24, 8, 8);
    col->setSpacing(12);
    auto *label = plainLabel(text, StyleConstants::textTitleNormal(), page);
    label->setAlignment(Qt::AlignCenter);
    col->addWidget(label);
    *close = textButton(QStringLiteral("بستن"), page);
    (*close)->setObjectName(QStringLiteral("closeButton"));
    connect(*close, &QPushButton::clicked, this, &SearchPage::closePanel);
    col->addWidget(*close, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return page;
}

// Builds the search box, the row for recent searches and a stack of four result views. The history
// row and the rows column stay empty here; _syncHistory and _sync fill them later.
QWidget *SearchPage::_buildText() {
    auto *page = new QWidget(this);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *box = new QWidget(page);
    box->setObjectName(QStringLiteral("searchBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral(
        "#searchBox { background: #161D27; border: 1px solid #303032; border-radius: 12px; }"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    _lead = iconButton(box, QStringLiteral("leadButton"), QStringLiteral("search-normal"));
    _field = new QLineEdit(box);
    _field->setObjectName(QStringLiteral("searchField"));
    _field->setPlaceholderText(QStringLiteral("نام فیلم، سریال مورد نظر را وارد کنید ..."));
    _field->setFont(StyleConstants::textSubTitle().font);
    _field->setMinimumHeight(44);
    _field->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: transparent; border: none; }"));
    _filter = iconButton(box, QStringLiteral("filterButton"), QStringLiteral("setting-2"));
    row->addWidget(_lead);
    row->addWidget(_field, 1);
    row->addWidget(_filter);
    col->addWidget(box);

    // Runs for typing and also for setText and clear, so the state and the lead button follow the
    // field however it changes. The lead button serves as a search icon while the field is empty
    // and as a clear button otherwise, and its object name changes along with it.
    connect(_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        _state->setText(text);
        _lead->setIcon(icon(text.isEmpty() ? QStringLiteral("search-normal") : QStringLiteral("close")));
        _lead->setObjectName(text.isEmpty() ? QStringLiteral("leadButton") : QStringLiteral("clearButton"));
    });
    connect(_field, &QLineEdit::returnPressed, this, [this] { _state->submit(); });
    // Clearing goes through textChanged like typing does: after a search for "abc" the empty text
    // differs from the taken one, the pause starts, and when it ends the panel returns to the
    // waiting view.
    connect(_lead, &QToolButton::clicked, this, [this] {
        if (!_field->text().isEmpty())
            _field->clear();
    });
    connect(_filter, &QToolButton::clicked, this,
            [this] { _state->setMode(SearchPanelState::Mode::Filters); });

    _historyBox = new QWidget(page);
    _historyBox->setObjectName(QStringLiteral("recentSearches"));
    auto *historyRow = new QHBoxLayout(_historyBox);
    historyRow->setContentsMargins(0, 0, 0, 0);
    historyRow->setSpacing(8);
    col->addWidget(_historyBox);

    _views = new QStackedWidget(page);
    _waiting = _message(QStringLiteral("در انتظار جستجو ..."), &_waitingClose);
    _views->addWidget(_waiting);
    _loading = new QWidget(_views);
    auto *spinColumn = new QVBoxLayout(_loading);
    spinColumn->addWidget(new ArcSpinner(32, _loading), 0, Qt::AlignCenter);
    _views->addWidget(_loading);
    _empty = _message(QStringLiteral("چیزی پیدا نشد!"), &_emptyClose);
    _views->addWidget(_empty);

    _results = new QWidget(_views);
    auto *resultsColumn = new QVBoxLayout(_results);
    resultsColumn->setContentsMargins(0, 4, 0, 0);
    resultsColumn->setSpacing(8);
    auto *header = new QHBoxLayout();
    _heading = plainLabel(QString(), StyleConstants::textTitle(), _results);
    _heading->setObjectName(QStringLiteral("resultsHeading"));
    header->addWidget(_heading, 1);
    _resultsClose = textButton(QStringLiteral("بستن"), _results);
    _resultsClose->setObjectName(QStringLiteral("closeButton"));
    connect(_resultsClose, &QPushButton::clicked, this, &SearchPage::closePanel);
    header->addWidget(_resultsClose);
    resultsColumn->addLayout(header);
    QScrollArea *scroll = makeSlimScrollArea(_results);
    auto *host = new QWidget(scroll);
    _rowsColumn = new QVBoxLayout(host);
    _rowsColumn->setContentsMargins(0, 0, 6, 0);
    _rowsColumn->setSpacing(8);
    // This stretch stays last in the column: _sync inserts rows from index 0, ahead of it, so a
    // short list is held at the top.
    _rowsColumn->addStretch(1);
    scroll->setWidget(host);
    resultsColumn->addWidget(scroll, 1);
    _allResults = new QPushButton(QStringLiteral("نمایش کل نتایج"), _results);
    _allResults->setObjectName(QStringLiteral("allResults"));
    _allResults->setCursor(Qt::PointingHandCursor);
    _allResults->setFont(StyleConstants::textSubTitleBold().font);
    _allResults->setMinimumHeight(42);
    _allResults->setStyleSheet(filterPillStyle(true));
    connect(_allResults, &QPushButton::clicked, this, &SearchPage::showAllResults);
    resultsColumn->addWidget(_allResults);
    _views->addWidget(_results);
    col->addWidget(_views, 1);
    return page;
}

// Builds the filter controls from the lists in SearchPanelState and files them in maps by
// parameter key or type value. _sync walks those maps, so a control left out of them would never
// show a change of state.
QWidget *SearchPage::_buildFilters() {
    auto *page = new QWidget(this);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(4, 0, 4, 0);
    col->setSpacing(12);

    auto *header = new QHBoxLayout();
    header->addWidget(plainLabel(QStringLiteral("فیلتر های جستجو"), StyleConstants::textTitle(), page), 1);
    _filtersClose = textButton(QStringLiteral("بستن"), page);
    _filtersClose->setObjectName(QStringLiteral("closeButton"));
    connect(_filtersClose, &QPushButton::clicked, this, &SearchPage::closeFilters);
    header->addWidget(_filtersClose);
    col->addLayout(header);

    auto *types = new QHBoxLayout();
    types->setSpacing(8);
    for (const auto &[label, value] : SearchPanelState::typeChoices()) {
        auto *b = new QPushButton(label, page);
        b->setObjectName(QStringLiteral("typeButton"));
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(StyleConstants::textSubTitleBold().font);
        // A lambda cannot capture a structured binding before C++20, so the value is copied to a
        // plain variable first. The same is done for the categories, years and switches below.
        const QString type = value;
        connect(b, &QPushButton::clicked, this, [this, type] { _state->chooseType(type); });
        types->addWidget(b);
        _typeButtons.insert(type, b);
    }
    types->addStretch(1);
    col->addLayout(types);

    auto *categories = new QGridLayout();
    categories->setSpacing(8);
    int at = 0;
    for (const auto &[label, key] : SearchPanelState::categoryButtons()) {
        auto *b = new QPushButton(label, page);
        b->setObjectName(QStringLiteral("categoryButton"));
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(StyleConstants::textSubTitle().font);
        b->setMinimumHeight(40);
        const QString category = key;
        // The sheet reports a choice through a callback that may come after the panel is gone,
        // hence the guarded pointer. A choice goes to setOption, whose changed signal makes _sync
        // turn this button pink.
        connect(b, &QPushButton::clicked, this, [this, category] {
            QPointer<SearchPage> self = this;
            OptionSheet::open(window(), category, _state->params(),
                              [self](const QString &k, const QString &v) {
                                  if (self)
                                      self->_state->setOption(k, v);
                              });
        });
        // Three buttons to a row: the fifth one has at = 4 and lands in row 1, column 1.
        categories->addWidget(b, at / 3, at % 3);
        _categoryButtons.insert(key, b);
        ++at;
    }
    col->addLayout(categories);

    auto *years = new QHBoxLayout();
    years->setSpacing(12);
    // Accepts up to four Latin, Persian or Arabic digits. Zero to three digits must pass too, or
    // the user could neither type a year digit by digit nor clear the field; setYear judges the
    // length.
    const QRegularExpression digits(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669]{0,4}"));
    for (const auto &[label, key] : {std::pair{QStringLiteral("از سال"), QStringLiteral("year_from")},
                                     std::pair{QStringLiteral("تا سال"), QStringLiteral("year_to")}}) {
        auto *cell = new QVBoxLayout();
        cell->setSpacing(4);
        cell->addWidget(plainLabel(label, StyleConstants::textCaption(), page));
        auto *field = new QLineEdit(page);
        field->setObjectName(key);
        field->setValidator(new QRegularExpressionValidator(digits, field));
        field->setMaxLength(4);
        field->setFont(StyleConstants::textSubTitle().font);
        field->setMinimumHeight(40);
        field->setStyleSheet(
            QStringLiteral("QLineEdit { color: white; background: #161D27; border: 1px solid #303032; "
                           "border-radius: 10px; padding: 0 10px; }"));
        auto *error = plainLabel(
            QString(), StyleConstants::style(StyleConstants::Yekan::Regular, 12, StyleConstants::pink()),
            page);
        error->setObjectName(key + QStringLiteral("Error"));
        error->setMinimumHeight(18);
        const QString yearKey = key;
        // setYear emits changed before it returns, so _sync runs inside this call and may already
        // have set the label; the returned error is the same text. Typing 139 shows the error, and
        // the fourth digit in 1399 removes it.
        connect(field, &QLineEdit::textChanged, this, [this, yearKey](const QString &text) {
            _yearErrors.value(yearKey)->setText(_state->setYear(yearKey, text));
        });
        cell->addWidget(field);
        cell->addWidget(error);
        years->addLayout(cell, 1);
        _yearFields.insert(key, field);
        _yearErrors.insert(key, error);
    }
    col->addLayout(years);

    for (const auto &[label, key] : SearchPanelState::switches()) {
        auto *row = new SwitchRow(label, page);
        row->setObjectName(key);
        const QString switchKey = key;
        // The toggle comes back through changed and _sync, which finds the row already in the
        // wanted position and leaves it alone.
        connect(row, &SwitchRow::toggled, this,
                [this, switchKey](bool on) { _state->setSwitch(switchKey, on); });
        col->addWidget(row);
        _switches.insert(key, row);
    }
    col->addStretch(1);
    _suggest = new QPushButton(QStringLiteral("پیشنهاد بده"), page);
    _suggest->setObjectName(QStringLiteral("suggestButton"));
    _suggest->setCursor(Qt::PointingHandCursor);
    _suggest->setFont(StyleConstants::textSubTitleBold().font);
    _suggest->setMinimumHeight(42);
    _suggest->setStyleSheet(filterPillStyle(true));
    connect(_suggest, &QPushButton::clicked, this, &SearchPage::suggest);
    col->addWidget(_suggest);
    return page;
}

// Builds one result as a button with its own layout, so the whole row can be clicked. Missing
// optional fields become empty texts, and the row keeps no reference to the result, which the next
// search discards.
QWidget *SearchPage::_buildRow(const Result &result) {
    auto *row = new QPushButton(_rowsColumn->parentWidget());
    row->setObjectName(QStringLiteral("resultRow"));
    row->setCursor(Qt::PointingHandCursor);
    // The 95 of the poster plus the layout margins of 6 above and 6 below.
    row->setFixedHeight(95 + 12);
    row->setStyleSheet(
        QStringLiteral("QPushButton { background: #161D27; border: none; border-radius: 12px; }"
                       "QPushButton:hover { background: #1F2733; }"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(6, 6, 6, 6);
    line->setSpacing(12);
    auto *poster = new NetworkImage(row);
    poster->setFixedSize(80, 95);
    poster->setCornerRadius(8);
    poster->setSource(result.poster.value_or(QString()));
    line->addWidget(poster);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *score = new QHBoxLayout();
    score->setSpacing(6);
    score->addStretch(1); // the score stands at the start edge with the other lines
    score->addWidget(BrandMark::label(BrandMark::imdb(), 16, row));
    score->addWidget(plainLabel(result.imdbRate.value_or(QString()), StyleConstants::textCaptionBold(), row));
    // The score and the English title read left to right.
    auto *scoreHost = new QWidget(row);
    scoreHost->setLayoutDirection(Qt::LeftToRight);
    scoreHost->setLayout(score);
    score->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(scoreHost);
    auto *title = plainLabel(QString(), StyleConstants::textTitle(), row);
    title->setObjectName(QStringLiteral("titleEn"));
    title->setLayoutDirection(Qt::LeftToRight);
    // Latin and digit-only texts would lean left on their own; every line keeps to the start edge.
    const Qt::Alignment start = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
    // Without AlignAbsolute Qt would mirror AlignRight to the left in a right-to-left widget. With
    // it the title, which is set left to right, and the lines below it end at the same edge.
    title->setAlignment(start);
    const QString titleText = result.titleEn.value_or(QString());
    // The label is created empty because its own font is needed to measure the cut at 260 pixels.
    // The tooltip carries the full title.
    title->setText(title->fontMetrics().elidedText(titleText, Qt::ElideRight, 260));
    title->setToolTip(titleText);
    texts->addWidget(title);
    auto *release =
        plainLabel(result.release.value_or(QString()), StyleConstants::textCaptionSemiWhite(), row);
    release->setAlignment(start);
    texts->addWidget(release);
    // Genre texts are joined in the order of the answer, for example "Drama | Comedy".
    QStringList genres;
    for (const Age &g : result.genre)
        genres << g.text.value_or(QString());
    auto *genreLabel =
        plainLabel(genres.join(QStringLiteral(" | ")), StyleConstants::textCaptionSemiWhite(), row);
    genreLabel->setObjectName(QStringLiteral("genres"));
    genreLabel->setAlignment(start);
    texts->addWidget(genreLabel);
    texts->addStretch(1);
    line->addLayout(texts, 1);
    // Child widgets would otherwise take the mouse events and keep clicks and hover from the
    // button. findChildren also reaches nested children, but only those that exist now, so this
    // must stay after the last child is created.
    for (QWidget *child : row->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A result without an id gets an empty string, and its click still calls openTitle with it.
    // The click handler holds its own copy of the string.
    const QString id = result.id ? QString::number(*result.id) : QString();
    row->setProperty("titleId", id);
    connect(row, &QPushButton::clicked, this, [this, id] { openTitle(id); });
    return row;
}

// With three rows, indexes 0 to 2 give a row; a negative or larger index gives null, as does any
// index while no answer is shown.
QWidget *SearchPage::resultRow(int index) const {
    return index >= 0 && index < _rows.size() ? _rows.at(index) : nullptr;
}

// Follows _view, so the answer is current as of the last _sync. The loading view has no close
// button and gives null.
QPushButton *SearchPage::closeButton() const {
    switch (_view) {
    case View::Waiting:
        return _waitingClose;
    case View::Empty:
        return _emptyClose;
    case View::Results:
        return _resultsClose;
    case View::Filters:
        return _filtersClose;
    case View::Loading:
        break;
    }
    return nullptr;
}

// Brings the widgets in line with the state and can be run at any time, as it changes nothing in
// the state. The filter branch returns early: an answer that arrives while the filters are open
// gets its rows on the first sync back in text mode, because _shownSerial is still behind.
void SearchPage::_sync() {
    if (_state->mode() == SearchPanelState::Mode::Filters) {
        _view = View::Filters;
        _modes->setCurrentIndex(1);
        const QString type = _state->selectedType();
        for (auto it = _typeButtons.cbegin(); it != _typeButtons.cend(); ++it)
            it.value()->setStyleSheet(filterPillStyle(it.key() == type));
        // A category counts as chosen as soon as its key is in the parameters, whatever the value
        // is.
        for (auto it = _categoryButtons.cbegin(); it != _categoryButtons.cend(); ++it)
            it.value()->setStyleSheet(filterPillStyle(_state->params().contains(it.key())));
        for (auto it = _switches.cbegin(); it != _switches.cend(); ++it) {
            const bool on = _state->switchOn(it.key());
            if (it.value()->isOn() != on) {
                // A toggled signal sent from here would reach setSwitch, which stores "0" for a
                // switch whose key had just been cleared and emits changed again in the middle of
                // this sync.
                const QSignalBlocker quiet(it.value());
                it.value()->setOn(on);
            }
        }
        for (auto it = _yearFields.cbegin(); it != _yearFields.cend(); ++it) {
            // A field is emptied only when the state knows neither a value nor an error for it. A
            // half-typed 139 is not in the parameters but has an error, so it survives the sync
            // that its own typing causes.
            if (!_state->params().contains(it.key()) && _state->yearErrorOf(it.key()).isEmpty() &&
                !it.value()->text().isEmpty()) {
                // Unblocked, clear() would emit textChanged, and setYear would put the key back
                // into the parameters with an empty value.
                const QSignalBlocker quiet(it.value());
                it.value()->clear(); // the filters were emptied
            }
            _yearErrors.value(it.key())->setText(_state->yearErrorOf(it.key()));
        }
        _fitHeight();
        return;
    }
    _modes->setCurrentIndex(0);
    // Maps the state's results to a view. _view has to be set before the calls at the end, since
    // both _syncHistory and sizeHint read it.
    switch (_state->results()) {
    case SearchPanelState::Results::Waiting:
        _view = View::Waiting;
        _views->setCurrentWidget(_waiting);
        break;
    case SearchPanelState::Results::Loading:
        _view = View::Loading;
        _views->setCurrentWidget(_loading);
        break;
    case SearchPanelState::Results::Empty:
        _view = View::Empty;
        _views->setCurrentWidget(_empty);
        break;
    case SearchPanelState::Results::Found:
        _view = View::Results;
        _views->setCurrentWidget(_results);
        break;
    }
    // setText in the state emits no change, so the heading does not follow the typing; it takes
    // the field's text at the next sync.
    _heading->setText(_state->resultsHeading());
    // Rows are rebuilt only for a new answer, not for every change of the panel.
    if (_state->answerSerial() != _shownSerial) {
        // The serial moves twice in a search. From 0, Enter makes it 1 with no answer, which
        // removes the old rows, and the arriving answer makes it 2, which builds the new ones.
        _shownSerial = _state->answerSerial();
        for (QWidget *row : _rows)
            row->deleteLater();
        _rows.clear();
        if (_state->answer()) {
            int at = 0;
            for (const Result &result : _state->answer()->results) {
                QWidget *row = _buildRow(result);
                // Counting from 0 puts the new rows in the order of the answer, ahead of the
                // stretch and of old rows still waiting for deletion.
                _rowsColumn->insertWidget(at++, row);
                _rows.append(row);
            }
        }
    }
    // The history comes before the height, because sizeHint asks whether there are history
    // buttons.
    _syncHistory();
    _fitHeight();
}

void SearchPage::_syncHistory() {
    if (!_historyBox)
        return;
    auto *row = static_cast<QHBoxLayout *>(_historyBox->layout());
    // deleteLater is required here: a click on a recent search submits it, which leads back into
    // this method while that button is still delivering its clicked signal. Deleting it at once
    // would destroy the sender and its running handler.
    for (QPushButton *b : _historyButtons)
        b->deleteLater();
    _historyButtons.clear();
    // Deleting a layout item frees the item, not the widget in it, so the buttons are handled
    // separately above. This loop also removes the old stretch, which would otherwise pile up with
    // every call.
    while (QLayoutItem *item = row->takeAt(0))
        delete item;
    // At most the first five entries are shown: a history of eight gives five buttons, a history
    // of two gives two.
    const int shown = std::min<int>(int(_history.size()), 5);
    for (int i = 0; i < shown; ++i) {
        const QString text = _history.at(i);
        auto *b = new QPushButton(icon(QStringLiteral("history"), 16), text, _historyBox);
        b->setObjectName(QStringLiteral("recentSearch"));
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(StyleConstants::textCaption().font);
        b->setIconSize(QSize(16, 16));
        b->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background: #161D27; border: 1px solid #303032; "
                           "border-radius: 12px; padding: 4px 10px; }"));
        // setText may start the typing pause; submit stops it and takes the text at once. The text
        // is a copy, as _history changes while the handler runs.
        connect(b, &QPushButton::clicked, this, [this, text] {
            _field->setText(text);
            _state->submit();
        });
        row->addWidget(b);
        _historyButtons.append(b);
    }
    row->addStretch(1);
    // The buttons are built in other views too, but the row shows only while the panel waits and
    // there is something to list.
    _historyBox->setVisible(shown > 0 && _view == View::Waiting);
}

// The height depends on the view: 620 for filters, 70 percent of the window for results, 230
// otherwise, or 274 when waiting with recent searches. A panel that is its own window uses 768 as
// the window height, so its own size does not feed back into the hint. The width is 768 / 2.3, cut
// to 333.
QSize SearchPage::sizeHint() const {
    const QWidget *top = window();
    const int windowHeight = top && top != this ? top->height() : 768;
    int h = kMessageHeight;
    if (_view == View::Results)
        h = int(windowHeight * kResultsShare);
    else if (_view == View::Filters)
        h = kFilterHeight;
    else if (_view == View::Waiting && !_historyButtons.isEmpty())
        h = kMessageHeight + 44;
    return {int(768 / 2.3), h};
}

// updateGeometry tells a parent layout about the new hint, and the resize serves a parent that
// places the panel by hand. The width is left alone, and a panel without a parent keeps its size.
void SearchPage::_fitHeight() {
    updateGeometry();
    if (parentWidget() && height() != sizeHint().height())
        resize(width(), sizeHint().height());
}

// The pause is stopped before the hand-over, so it cannot start a search for a panel that is being
// left.
void SearchPage::openTitle(const QString &id) {
    _state->cancelPending();
    HomeLinks::openTitle(id);
    closePanel();
}

// Opens the full search with the current parameters and heading, both copied out of the state
// before the panel closes.
void SearchPage::showAllResults() {
    _state->cancelPending();
    SearchOpening opening;
    opening.params = _state->allResultsParams();
    opening.title = _state->resultsHeading();
    HomeLinks::openSearch(opening);
    closePanel();
}

// Unlike showAllResults, this sends the filters without the text, and collecting them also resets
// the shared type selection.
void SearchPage::suggest() {
    _state->cancelPending();
    SearchOpening opening;
    opening.params = _state->suggestionParams();
    opening.title = QStringLiteral("پیشنهادات بر اساس جستجو شما");
    HomeLinks::openSearch(opening);
    closePanel();
}

// Leaves the filters but not the panel. The field keeps its text while the view goes back to
// waiting; Enter searches that text again.
void SearchPage::closeFilters() {
    _state->clearFilters();
}

// The panel does not hide itself: it sets the shared open flag to false and leaves the rest to
// whoever watches that flag.
void SearchPage::closePanel() {
    _state->cancelPending();
    searchOpenedProvider().set(false);
}

// A spontaneous hide comes from the window system, for example when the window is minimized, and
// the pause goes on. When the application hides the panel the pause is dropped; a search already
// sent is not stopped.
void SearchPage::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        _state->cancelPending();
}

#include "moc_search_page.cpp"
