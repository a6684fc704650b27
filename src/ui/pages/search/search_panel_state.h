#pragma once

#include "core/repositories/search/search_data_model.h"
#include "core/state/query_params.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

// Everything the search panel decides, without pixels: the typed text and
// the text taken for searching (after the pause in typing or at once on
// Enter), the parameter map, the mode, the year errors and the switches, and
// the one-page search for the taken text. An answer for an older text is
// dropped by its serial number.
class SearchPanelState : public QObject {
    Q_OBJECT
public:
    enum class Mode { Text, Filters };
    enum class Results { Waiting, Loading, Empty, Found };
    static constexpr std::chrono::milliseconds debounce{2000};

    // The keys of the switches, in the order the panel shows them.
    static const QList<QPair<QString, QString>> &switches(); // {label, key}
    // The type row: {label, value stored under "type"}.
    static const QList<QPair<QString, QString>> &typeChoices();
    // The category buttons: {label, parameter key}.
    static const QList<QPair<QString, QString>> &categoryButtons();
    static QString yearError() { return QStringLiteral("سال باید ۴ رقم باشد"); }

    explicit SearchPanelState(QObject *parent = nullptr);
    ~SearchPanelState() override;

    // Tests: a shorter pause than the user gets.
    void setDebounceInterval(std::chrono::milliseconds interval);

    Mode mode() const { return _mode; }
    void setMode(Mode mode);
    const QueryParams &params() const { return _params; }
    QString text() const { return _text; }
    QString takenText() const { return _taken; }
    Results results() const { return _results; }
    const std::optional<SearchDataModel> &answer() const { return _answer; }
    bool debouncePending() const { return _timer.isActive(); }
    // Changes whenever the answer shown changes (a new search, its answer).
    quint64 answerSerial() const { return _answerSerial; }
    // "نتایج برای عبارت" + " " + the field's text.
    QString resultsHeading() const;

    // The field changed: a text that differs from the last taken one restarts the pause.
    void setText(const QString &text);
    // Enter: the text is taken at once (and kept in the recent searches).
    void submit();

    // Filter mode.
    void chooseType(const QString &type);
    QString selectedType() const;
    void setOption(const QString &key, const QString &value);
    // A year field's digits (Persian and Arabic digits count); returns the
    // error shown under the field, empty when there is none.
    QString setYear(const QString &key, const QString &typed);
    QString yearErrorOf(const QString &key) const { return _yearErrors.value(key); }
    void setSwitch(const QString &key, bool on);
    bool switchOn(const QString &key) const { return _params.value(key) == QLatin1String("1"); }
    // "بستن" in filter mode: no parameters, back to text mode.
    void clearFilters();
    // The parameters for "نمایش کل نتایج" ("text" added when missing).
    QueryParams allResultsParams() const;
    // The parameters for "پیشنهاد بده" ("text" removed); resets the type cell.
    QueryParams suggestionParams();
    // Leaving the panel: a pending pause is forgotten.
    void cancelPending() { _timer.stop(); }

signals:
    void changed();
    // A text was taken (Enter or the pause ended) and was not empty.
    void searched(const QString &text);

private:
    void _take();
    void _run();

    Mode _mode = Mode::Text;
    QueryParams _params;
    QString _text;
    QString _taken;
    QTimer _timer;
    Results _results = Results::Waiting;
    std::optional<SearchDataModel> _answer;
    quint64 _serial = 0;
    quint64 _answerSerial = 0;
    QMap<QString, QString> _yearErrors;
};
