#pragma once

#include "ui/pages/search/search_panel_state.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class SwitchRow;

// The search panel the landing shell drops down while search is open. Text
// mode: a field whose text is searched after a pause in typing (or at once
// on Enter), with the recent searches under it and one page of results.
// Filter mode: the type row, the category sheets, the year fields and the
// switches, and "پیشنهاد بده". Its state starts empty each time it is built.
class SearchPage : public QWidget {
    Q_OBJECT
public:
    enum class View { Waiting, Loading, Empty, Results, Filters };

    explicit SearchPage(QWidget *parent = nullptr);
    ~SearchPage() override;

    SearchPanelState *state() const { return _state; }
    View view() const { return _view; }
    QLineEdit *field() const { return _field; }
    QToolButton *clearButton() const { return _lead; }
    QToolButton *filterButton() const { return _filter; }
    QWidget *resultRow(int index) const;
    int resultRowCount() const { return int(_rows.size()); }
    QPushButton *allResultsButton() const { return _allResults; }
    QList<QPushButton *> historyButtons() const { return _historyButtons; }
    QPushButton *typeButton(const QString &type) const { return _typeButtons.value(type); }
    QPushButton *categoryButton(const QString &key) const { return _categoryButtons.value(key); }
    QLineEdit *yearField(const QString &key) const { return _yearFields.value(key); }
    QLabel *yearErrorLabel(const QString &key) const { return _yearErrors.value(key); }
    SwitchRow *switchRow(const QString &key) const { return _switches.value(key); }
    QPushButton *suggestButton() const { return _suggest; }
    QPushButton *closeButton() const; // the "بستن" of the view shown

    // The height the panel wants for its view in the window it is shown in.
    QSize sizeHint() const override;

    void openTitle(const QString &id);
    void showAllResults();
    void suggest();
    void closeFilters();
    void closePanel();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *_buildText();
    QWidget *_buildFilters();
    QWidget *_message(const QString &text, QPushButton **close);
    QWidget *_buildRow(const Result &result);
    void _sync();
    void _syncHistory();
    void _fitHeight();

    SearchPanelState *_state;
    View _view = View::Waiting;
    QStackedWidget *_modes = nullptr;
    QStackedWidget *_views = nullptr;
    QLineEdit *_field = nullptr;
    QToolButton *_lead = nullptr;
    QToolButton *_filter = nullptr;
    QWidget *_waiting = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_empty = nullptr;
    QWidget *_results = nullptr;
    QLabel *_heading = nullptr;
    QVBoxLayout *_rowsColumn = nullptr;
    QList<QWidget *> _rows;
    QPushButton *_allResults = nullptr;
    QPushButton *_waitingClose = nullptr;
    QPushButton *_emptyClose = nullptr;
    QPushButton *_resultsClose = nullptr;
    QPushButton *_filtersClose = nullptr;
    QWidget *_historyBox = nullptr;
    QList<QPushButton *> _historyButtons;
    QStringList _history;
    QMap<QString, QPushButton *> _typeButtons;
    QMap<QString, QPushButton *> _categoryButtons;
    QMap<QString, QLineEdit *> _yearFields;
    QMap<QString, QLabel *> _yearErrors;
    QMap<QString, SwitchRow *> _switches;
    QPushButton *_suggest = nullptr;
    quint64 _shownSerial = 0;
};
