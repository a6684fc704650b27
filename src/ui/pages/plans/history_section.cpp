/*
 * Shows one app-wide history list as one of four stacked pages: loading, failed, empty or the
 * table. The constructor builds the pages and then calls _attach(), which subscribes to the
 * notifier of its kind and runs the first _sync(). Each change signal then goes through _sync()
 * and the fill method of the kind to the shared _fill(), which picks the page and builds the rows.
 * When the notifier is destroyed, _attach() runs again to follow its successor.
 */
#include "ui/pages/plans/history_section.h"

#include "core/repositories/plans/money.h"
#include "core/repositories/plans/subscription_history_notifier.h"
#include "core/repositories/plans/wallet_history_notifier.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/plans/history_table.h"
#include "ui/controls/toman_amount.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

HistorySection::HistorySection(Kind kind, int limit, bool scrolls, QWidget *parent)
    : QWidget(parent), _kind(kind), _limit(limit) {
    setObjectName(kind == Kind::Subscriptions ? QStringLiteral("SubscriptionHistory")
                                              : QStringLiteral("WalletHistory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    _heading = new QLabel(kind == Kind::Subscriptions ? QStringLiteral("سوابق خرید")
                                                      : QStringLiteral("سوابق شارژ کیف پول"),
                          this);
    _heading->setTextFormat(Qt::PlainText);
    StyleConstants::textSemiHeader().applyTo(_heading);
    column->addWidget(_heading, 0, Qt::AlignLeading);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, scrolls ? 1 : 0);
    _loading = new QWidget(_stack); // nothing while it loads
    _stack->addWidget(_loading);
    _failed = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_failed);
    _emptyLabel = new QLabel(kind == Kind::Subscriptions ? QStringLiteral("سابقه ای از خرید اشتراک ندارید")
                                                         : QStringLiteral("سابقه ای از شارژ کیف پول ندارید"),
                             _stack);
    _emptyLabel->setObjectName(QStringLiteral("historyEmpty"));
    _emptyLabel->setTextFormat(Qt::PlainText);
    _emptyLabel->setAlignment(Qt::AlignCenter);
    _emptyLabel->setMinimumHeight(80);
    StyleConstants::textSubTitle().applyTo(_emptyLabel);
    _stack->addWidget(_emptyLabel);

    // The order of the headers must match the cell lists in _fillSubscriptions() and
    // _fillWalletCharges(): purchases have the status before the tracking code, charges the
    // tracking code before the method.
    QStringList headers{QStringLiteral("#"), QStringLiteral("مبلغ")};
    if (kind == Kind::Subscriptions)
        headers << QStringLiteral("وضعیت") << QStringLiteral("کد رهگیری");
    else
        headers << QStringLiteral("کد رهگیری") << QStringLiteral("روش");
    headers << QStringLiteral("تاریخ ثبت");
    if (scrolls) {
        QScrollArea *scroll = makeSlimScrollArea(_stack);
        auto *inner = new QWidget(scroll);
        auto *innerColumn = new QVBoxLayout(inner);
        innerColumn->setContentsMargins(0, 0, 0, 0);
        _table = new HistoryTable(headers, inner);
        innerColumn->addWidget(_table);
        innerColumn->addStretch(1);
        scroll->setWidget(inner);
        // _tableHolder is the page to switch to and _table is where the rows go; they differ only
        // when the table scrolls.
        _tableHolder = scroll;
    } else {
        _table = new HistoryTable(headers, _stack);
        _tableHolder = _table;
    }
    _stack->addWidget(_tableHolder);
    if (!scrolls) {
        // As high as what it shows.
        connect(_stack, &QStackedWidget::currentChanged, this, [this] {
            // QStackedWidget sizes itself for its largest page but counts an Ignored policy as no
            // height, so the other pages are set to it and the current one decides.
            for (int i = 0; i < _stack->count(); ++i)
                _stack->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == _stack->currentIndex()
                                                                              ? QSizePolicy::Preferred
                                                                              : QSizePolicy::Ignored);
            _stack->adjustSize();
        });
    }
    // Comes last because its first _sync() may already fill the table and switch pages.
    _attach();
}

// Disconnects before the child widgets go, so that no signal reaches a section that is half
// destroyed. The QPointer is null when the notifier went first.
HistorySection::~HistorySection() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
}

// Runs at construction and again after the followed notifier is destroyed. The zero timer puts the
// new obtain() off until the event loop runs, outside the old notifier's destructor, and drops the
// call if the section is gone by then.
void HistorySection::_attach() {
    StateNotifier *notifier = _kind == Kind::Subscriptions
                                  ? subscriptionHistoryNotifierProvider().obtain().notifier()
                                  : walletHistoryNotifierProvider().obtain().notifier();
    _followed = notifier;
    // -1 matches no row count, so the new list's rows are built even when it has as many as the
    // old one.
    _shownItems = -1;
    connect(notifier, &StateNotifier::changed, this, &HistorySection::_sync);
    // Sign-in and logout drop the account's lists; follow the next one.
    connect(notifier, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &HistorySection::_attach); });
    _sync();
}

void HistorySection::_sync() {
    if (_kind == Kind::Subscriptions)
        _fillSubscriptions();
    else
        _fillWalletCharges();
}

namespace {

// Entries already loaded stay on screen during a reload or after a failed one. With 3 items both
// cases give Rows, the failed one by falling through to the last line; with none they give Loading
// and Failed.
template <typename List> HistorySection::Content contentOf(const List &list) {
    if (list.busy() || list.state() == LoadState::Loading)
        return list.items().empty() ? HistorySection::Content::Loading : HistorySection::Content::Rows;
    if (list.state() == LoadState::Failed && list.items().empty())
        return HistorySection::Content::Failed;
    return list.items().empty() ? HistorySection::Content::Empty : HistorySection::Content::Rows;
}

} // namespace

// The text and chip cells are created as children of the table, while the amount has no parent
// until addRow() takes it. A missing optional becomes an empty cell, so a row keeps its five
// columns.
void HistorySection::_fillSubscriptions() {
    _fill(subscriptionHistoryNotifierProvider().find(), [this](const auto &e) {
        return QList<QWidget *>{_table->textCell(e.id.value_or(QString())),
                                new TomanAmount(Money::display(e.amount), StyleConstants::textSubTitle()),
                                _table->chipCell(e.statusText.value_or(QString()), e.statusRgba()),
                                _table->textCell(e.code.value_or(QString())), _table->textCell(historyDate(e.dateAdd))};
    });
}

void HistorySection::_fillWalletCharges() {
    _fill(walletHistoryNotifierProvider().find(), [this](const auto &e) {
        return QList<QWidget *>{_table->textCell(e.id.value_or(QString())),
                                new TomanAmount(Money::display(e.amount), StyleConstants::textSubTitle()),
                                _table->textCell(e.token.value_or(QString())),
                                _table->textCell(e.method.value_or(QString())), _table->textCell(historyDate(e.date))};
    });
}

// Shows the list's state; the rows (at most `_limit`) are built again only
// when their number changed.
template <typename List, typename RowOf> void HistorySection::_fill(List *list, RowOf rowOf) {
    // Without a notifier the section keeps what it shows.
    if (!list)
        return;
    _content = contentOf(*list);
    const auto &items = list->items();
    // A limit of 5 shows 5 of 8 items and all of 3; a negative limit shows the whole list.
    const int shown = _limit >= 0 ? qMin(_limit, int(items.size())) : int(items.size());
    if (_content == Content::Rows && shown != _shownItems) {
        _table->clearRows();
        for (int i = 0; i < shown; ++i)
            _table->addRow(rowOf(items[std::size_t(i)]));
        _shownItems = shown;
    }
    // Switches after the rows are in place, so the size handler of a section that doesn't scroll
    // measures the filled table.
    _stack->setCurrentWidget(_content == Content::Rows    ? _tableHolder
                             : _content == Content::Empty ? static_cast<QWidget *>(_emptyLabel)
                             : _content == Content::Failed ? _failed
                                                           : _loading);
}

#include "moc_history_section.cpp"
