/*
 * Turns typed text and filter choices into one parameter map and runs the search for it. setText
 * starts a pause, and its end or submit leads to _take, which resets the map to the text, and on
 * to _run, which sends the search and stores the answer. The filter setters edit the same map but
 * start no search; their values leave through allResultsParams and suggestionParams. Listeners
 * learn of new state through changed and then read it back.
 */
#include "ui/pages/search/search_panel_state.h"

#include "core/repositories/search/complex_search_notifier.h"
#include "core/repositories/search/search_cells.h"
#include "core/repositories/search/search_history.h"
#include "core/repositories/search/search_text_normalizer.h"

#include <QPointer>

namespace {

// No data means the search failed, which is different from an answer whose result list is empty.
struct Answer {
    std::optional<SearchDataModel> data;
};

// The parameters are taken by value because a coroutine can outlive its caller's variables while
// it is suspended.
QCoro::Task<Answer> runSearch(QueryParams params) {
    Answer out;
    try {
        out.data = co_await SearchQueries::search(std::move(params));
    } catch (...) {
        out.data.reset(); // shown as waiting; nothing goes to the message bar
    }
    co_return Answer(out);
}

const QString textKey = QStringLiteral("text");

} // namespace

const QList<QPair<QString, QString>> &SearchPanelState::switches() {
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("پخش آنلاین"), QStringLiteral("onlineplay")},
        {QStringLiteral("دوبله فارسی"), QStringLiteral("dub")},
        {QStringLiteral("زیرنویس فارسی"), QStringLiteral("sub")},
        {QStringLiteral("زیرنویس انگلیسی"), QStringLiteral("ensub")},
        {QStringLiteral("فورکی 4K"), QStringLiteral("4k")}};
    return list;
}

const QList<QPair<QString, QString>> &SearchPanelState::typeChoices() {
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("  همه  "), QString()},
        {QStringLiteral("  فیلمها  "), QStringLiteral("movie")},
        {QStringLiteral("سریالها"), QStringLiteral("series")}};
    return list;
}

const QList<QPair<QString, QString>> &SearchPanelState::categoryButtons() {
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("زبان"), QStringLiteral("language")},
        {QStringLiteral("انتخاب ژانر"), QStringLiteral("genre")},
        {QStringLiteral("کشور"), QStringLiteral("country")},
        {QStringLiteral("امتیاز IMDB"), QStringLiteral("imdb")},
        {QStringLiteral("ترتیب نمایش"), QStringLiteral("sort")}};
    return list;
}

SearchPanelState::SearchPanelState(QObject *parent) : QObject(parent) {
    _timer.setSingleShot(true);
    _timer.setInterval(debounce);
    connect(&_timer, &QTimer::timeout, this, &SearchPanelState::_take);
}

SearchPanelState::~SearchPanelState() = default;

void SearchPanelState::setDebounceInterval(std::chrono::milliseconds interval) {
    _timer.setInterval(interval);
}

void SearchPanelState::setMode(Mode mode) {
    if (_mode == mode)
        return;
    _mode = mode;
    emit changed();
}

QString SearchPanelState::resultsHeading() const {
    return QStringLiteral("نتایج برای عبارت") + QLatin1Char(' ') + _text;
}

void SearchPanelState::setText(const QString &text) {
    _text = text;
    // Starting a running timer begins the pause again, so it counts from the last differing text.
    // A text equal to the one last taken starts nothing.
    if (text != _taken)
        _timer.start();
}

void SearchPanelState::submit() {
    _timer.stop();
    _take();
}

void SearchPanelState::_take() {
    _taken = _text;
    // The map is replaced, not extended, so filters set earlier do not carry over into a new text
    // search.
    _params = _text.isEmpty() ? QueryParams() : QueryParams{{textKey, _text}};
    if (!SearchTextNormalizer::text(_text).isEmpty()) {
        SearchHistory::add(_text); // kept in the store on its own; the panel does not wait
        emit searched(_text);
    }
    _run();
}

// Every run raises _serial, even one without parameters, and that is what makes an answer still
// under way stale. _answerSerial rises here and again when the answer arrives, so the page can see
// both steps.
void SearchPanelState::_run() {
    const quint64 serial = ++_serial;
    _answer.reset();
    ++_answerSerial;
    if (_params.isEmpty()) {
        _results = Results::Waiting;
        emit changed();
        return;
    }
    _results = Results::Loading;
    emit changed();
    QPointer<SearchPanelState> self = this;
    QCoro::connect(runSearch(_params), this, [self, serial](Answer answer) {
        // If a second search starts before the first answers, _serial is 2 and the answer carrying
        // 1 is dropped.
        if (!self || serial != self->_serial)
            return; // the user already moved on
        self->_answer = answer.data;
        ++self->_answerSerial;
        if (!answer.data)
            self->_results = Results::Waiting;
        else
            self->_results = answer.data->results.isEmpty() ? Results::Empty : Results::Found;
        emit self->changed();
    });
}

// The type goes to the shared provider, which the buttons read, and to the map, which the search
// uses.
void SearchPanelState::chooseType(const QString &type) {
    selectedSearchFilterTypeProvider().set(type);
    _params.insert(QStringLiteral("type"), type);
    emit changed();
}

QString SearchPanelState::selectedType() const {
    return selectedSearchFilterTypeProvider().value();
}

void SearchPanelState::setOption(const QString &key, const QString &value) {
    _params.insert(key, value);
    emit changed();
}

QString SearchPanelState::setYear(const QString &key, const QString &typed) {
    const QString digits = SearchTextNormalizer::digits(typed);
    // 139 has three digits and sets the error without touching the map; 1399 is stored and removes
    // the error. An empty field is no error and is stored as an empty value.
    if (!digits.isEmpty() && digits.size() < 4) {
        _yearErrors.insert(key, yearError());
    } else {
        _yearErrors.remove(key);
        _params.insert(key, digits);
    }
    emit changed();
    return _yearErrors.value(key);
}

void SearchPanelState::setSwitch(const QString &key, bool on) {
    // Switching off stores "0" and keeps the key; a missing key also reads as off.
    _params.insert(key, on ? QStringLiteral("1") : QStringLiteral("0"));
    emit changed();
}

void SearchPanelState::clearFilters() {
    _params.clear();
    _yearErrors.clear();
    // Set directly and not through setMode, so that listeners hear one change, from _run, after
    // everything is reset.
    _mode = Mode::Text;
    _run(); // no parameters: the waiting view, and an answer still on its way is dropped
}

QueryParams SearchPanelState::allResultsParams() const {
    QueryParams params = _params;
    if (!params.contains(textKey))
        params.insert(textKey, _text);
    return params;
}

// The map is copied before the shared type is reset, so a chosen type is still in the returned
// parameters.
QueryParams SearchPanelState::suggestionParams() {
    QueryParams params = _params;
    params.remove(textKey);
    selectedSearchFilterTypeProvider().set(QString());
    return params;
}

#include "moc_search_panel_state.cpp"
