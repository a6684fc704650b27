/*
 * Shows the chart named by its action string, switching a stack between a blank loading page, an
 * empty message and the scrolled entries. The notifier's change signal drives _sync(), which
 * appends widgets for the items not yet shown and then queues checkEnd(). That check also runs
 * when the scroll position or range changes, and near the bottom it asks for the next page, whose
 * arrival comes back through _sync(). The list belongs to the provider; the page only points to
 * it.
 */
#include "ui/pages/tops/tops_page.h"

#include "ui/controls/list_tail_cell.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/tops/top_entry_widget.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

QString TopsPage::titleFor(const QString &action) {
    if (action == QLatin1String("250series"))
        return QStringLiteral("250 سریال برتر IMDB");
    if (action == QLatin1String("250movie"))
        return QStringLiteral("250 فیلم برتر IMDB");
    // U+200C, the zero-width non-joiner, parts the two halves of the word without a visible space.
    if (action == QLatin1String("boxoffice"))
        return QStringLiteral("باکس") + QChar(0x200C) + QStringLiteral("آفیس");
    return QStringLiteral("بستن");
}

TopsPage::TopsPage(QString action, QWidget *parent) : QWidget(parent), _action(std::move(action)) {
    setObjectName(QStringLiteral("TopsPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 48, 32, 16);
    column->setSpacing(12);
    _title = new QLabel(titleFor(_action), this);
    _title->setObjectName(QStringLiteral("screenTitle"));
    _title->setTextFormat(Qt::PlainText);
    StyleConstants::textHeader().applyTo(_title);
    column->addWidget(_title, 0, Qt::AlignLeading);
    auto *rule = new QWidget(this);
    rule->setFixedSize(36, 3);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 1px;").arg(StyleConstants::pink().name()));
    column->addWidget(rule, 0, Qt::AlignLeading);
    _divider = new QWidget(this);
    _divider->setObjectName(QStringLiteral("divider"));
    _divider->setFixedHeight(1);
    _divider->setAttribute(Qt::WA_StyledBackground);
    _divider->setStyleSheet(QStringLiteral("background: #303032;"));
    _divider->setVisible(isBoxOffice());
    column->addWidget(_divider);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    _loading = new QWidget(_stack); // nothing is shown while the chart loads
    _stack->addWidget(_loading);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_empty);
    _scroll = makeSlimScrollArea(_stack);
    _scroll->setObjectName(QStringLiteral("chartScroll"));
    auto *panel = new QWidget(_scroll);
    panel->setObjectName(QStringLiteral("chartPanel"));
    if (!isBoxOffice()) {
        panel->setAttribute(Qt::WA_StyledBackground);
        panel->setStyleSheet(QStringLiteral("#chartPanel { background: black; border-radius: 20px; }"));
    }
    _rows = new QVBoxLayout(panel);
    _rows->setContentsMargins(24, 24, 24, 24);
    _rows->setSpacing(0);
    _progress = new ListTailCell(panel);
    _progress->setObjectName(QStringLiteral("progressRow"));
    // The guarded pointer tells whether the list's notifier still lives before the plain _list
    // pointer is used.
    connect(_progress, &ListTailCell::retryRequested, this, [this] {
        if (_followed)
            _list->retry();
    });
    // The progress row marks the insertion point: _sync() puts entries just above it, and the
    // stretch below keeps a short chart at the top.
    _rows->addWidget(_progress);
    _rows->addStretch(1);
    _scroll->setWidget(panel);
    _stack->addWidget(_scroll);
    QScrollBar *bar = _scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &TopsPage::checkEnd);
    // A chart shorter than the viewport can't be scrolled, so its value never changes; the range
    // signal gives the end check another chance to run.
    connect(bar, &QScrollBar::rangeChanged, this, &TopsPage::checkEnd);

    _list = &topsNotifierProvider().obtain(_action);
    _followed = _list->notifier();
    connect(_followed, &StateNotifier::changed, this, &TopsPage::_sync);
    // A list that is already loaded may send no further signal, so its state is taken over here.
    _sync();
}

TopsPage::~TopsPage() {
    // Cuts the connection before the members are destroyed; QObject's own disconnect would come
    // only after that.
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
}

void TopsPage::_sync() {
    const auto &items = _list->items();
    _progress->setTail(_list->tail());
    _progress->setVisible(_list->tail() != ListTail::None);
    if (items.empty()) {
        // With no items, whatever isn't loading counts as empty, a failed load included.
        const bool loading = _list->busy() || _list->state() == LoadState::Loading;
        _content = loading ? Content::Loading : Content::Empty;
        _stack->setCurrentWidget(loading ? _loading : _empty);
        return;
    }
    const auto kind = isBoxOffice() ? TopEntryWidget::Kind::BoxOffice : TopEntryWidget::Kind::Ranked;
    // The gap above a separator; 32 px follow below it. Ranked entries thus stand 56 + 1 + 32 = 89
    // px apart, box office ones 65.
    const int before = isBoxOffice() ? 32 : 56;
    // Relies on the list growing only at its end: with 25 widgets and 50 items, indices 25 to 49
    // are built. Widgets already shown are not refreshed.
    for (std::size_t i = std::size_t(_entries.size()); i < items.size(); ++i) {
        const int at = _rows->indexOf(_progress);
        if (!_entries.isEmpty()) {
            // A separator between entries, with its gaps.
            auto *gap = new QWidget(_rows->parentWidget());
            auto *gapColumn = new QVBoxLayout(gap);
            gapColumn->setContentsMargins(0, before, 0, 32);
            auto *line = new QWidget(gap);
            line->setFixedHeight(1);
            line->setAttribute(Qt::WA_StyledBackground);
            line->setStyleSheet(QStringLiteral("background: #303032;"));
            gapColumn->addWidget(line);
            _rows->insertWidget(at, gap);
        }
        auto *entry = new TopEntryWidget(items[i], kind, _rows->parentWidget());
        // The index is looked up again because the gap has moved the progress row. With one entry
        // at 0 and the row at 1, the gap takes 1, the row moves to 2 and the new entry goes in at
        // 2.
        _rows->insertWidget(_rows->indexOf(_progress), entry);
        _entries.append(entry);
    }
    _content = Content::Entries;
    _stack->setCurrentWidget(_scroll);
    // The scroll range covers the new rows only once they are laid out. Checked right now, the old
    // range could make the end look near and load a page too many.
    QTimer::singleShot(0, this, &TopsPage::checkEnd);
}

void TopsPage::checkEnd() {
    // The box office is one page.
    if (isBoxOffice() || !_list || _content != Content::Entries || _list->busy() || !_scroll->isVisible())
        return;
    const QScrollBar *bar = _scroll->verticalScrollBar();
    // With a maximum of 1000, a value of 900 asks for a page and 899 doesn't. A chart that fits
    // entirely has 0 - 0, so it asks as well and keeps filling the view.
    if (bar->maximum() - bar->value() <= endDistance)
        TopsNotifier::nextPage(*_list);
}

void TopsPage::paintEvent(QPaintEvent *) {
    // The backdrop over the top of the screen fades into the page.
    QPainter p(this);
    // The fade spans a fixed height in widget pixels, so a page shorter than that shows only its
    // upper part.
    QLinearGradient shade(0, 0, 0, backdropHeight);
    shade.setColorAt(0, QColor::fromRgba(0xFF14202A));
    shade.setColorAt(1, StyleConstants::background());
    p.fillRect(QRect(0, 0, width(), backdropHeight), shade);
}

#include "moc_tops_page.cpp"
