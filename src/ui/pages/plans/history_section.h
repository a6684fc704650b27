#pragma once

#include "core/state/state_notifier.h"

#include <QPointer>
#include <QWidget>

class HistoryTable;
class QLabel;
class QScrollArea;
class QStackedWidget;

// One history under its heading: the subscription purchases ("سوابق خرید")
// or the wallet charges ("سوابق شارژ کیف پول"), following the app-wide list.
// Nothing while it loads, "چیزی پیدا نشد!" when it failed, a text of its own
// when it is empty, and otherwise a table of the entries (the first `limit`
// of them when a limit is given).
class HistorySection : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Subscriptions, WalletCharges };
    enum class Content { Loading, Failed, Empty, Rows };

    // `scrolls`: the table scrolls inside the section (else it takes its full height).
    HistorySection(Kind kind, int limit, bool scrolls, QWidget *parent = nullptr);
    ~HistorySection() override;

    Kind kind() const { return _kind; }
    Content content() const { return _content; }
    HistoryTable *table() const { return _table; }
    QLabel *heading() const { return _heading; }
    QLabel *emptyLabel() const { return _emptyLabel; }

private:
    void _attach();
    void _sync();
    void _fillSubscriptions();
    void _fillWalletCharges();
    template <typename List, typename RowOf> void _fill(List *list, RowOf rowOf);

    Kind _kind;
    int _limit;
    Content _content = Content::Loading;
    QPointer<StateNotifier> _followed;
    QLabel *_heading;
    QStackedWidget *_stack;
    QWidget *_loading;
    QWidget *_failed;
    QLabel *_emptyLabel;
    QWidget *_tableHolder;
    HistoryTable *_table;
    int _shownItems = -1;
};
