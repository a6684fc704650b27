/*
 * Turns the state of the shared plans list into one visible page of a stack and starts the
 * purchase of a plan. The constructor builds the widgets, then _attach subscribes to the list's
 * notifier; from there a change runs _sync, which derives _content, fills the columns and picks
 * the page. A press on a card goes to buy(), a coroutine that checks gateways and session before
 * it adds the checkout screen. _list is a plain pointer, so it counts only while _followed is
 * alive.
 */
#include "ui/pages/plans/plans_section.h"

#include "core/shell/shell_rules.h"
#include "core/state/state_container.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/plans/checkout_page.h"
#include "ui/pages/plans/plan_card.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

PlansSection::PlansSection(bool signInFirst, QWidget *parent) : QWidget(parent), _signInFirst(signInFirst) {
    setObjectName(QStringLiteral("PlansSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    _banner = new QLabel(this);
    _banner->setObjectName(QStringLiteral("plansBanner"));
    _banner->setTextFormat(Qt::PlainText);
    _banner->setWordWrap(true);
    _banner->setAttribute(Qt::WA_StyledBackground);
    _banner->setStyleSheet(
        QStringLiteral("QLabel#plansBanner { background: #1A2330; border-radius: 12px; padding: 12px 16px; }"));
    StyleConstants::textSubTitle().applyTo(_banner);
    _banner->hide();
    column->addWidget(_banner);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack);
    _loading = new QWidget(_stack);
    _stack->addWidget(_loading);
    _failed = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_failed);
    _emptyLabel = new QLabel(QStringLiteral("سابقه ای از خرید اشتراک ندارید"), _stack);
    _emptyLabel->setTextFormat(Qt::PlainText);
    _emptyLabel->setAlignment(Qt::AlignCenter);
    _emptyLabel->setMinimumHeight(80);
    StyleConstants::textSubTitle().applyTo(_emptyLabel);
    _stack->addWidget(_emptyLabel);
    _grid = new QWidget(_stack);
    _grid->setObjectName(QStringLiteral("plansGrid"));
    auto *row = new QHBoxLayout(_grid);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (int c = 0; c < columns; ++c) {
        auto *stackColumn = new QVBoxLayout();
        stackColumn->setSpacing(spacing);
        // The stretch stays the last item of its column and takes the spare height, which keeps
        // the cards at the top; _sync inserts before it.
        stackColumn->addStretch(1);
        row->addLayout(stackColumn, 1);
        _columns.append(stackColumn);
    }
    _stack->addWidget(_grid);
    // The section is as high as what it shows.
    connect(_stack, &QStackedWidget::currentChanged, this, [this] {
        // A stacked layout sizes itself for its largest page. Ignoring the height of the hidden
        // pages takes them out of that reckoning, so a tall grid leaves no gap under a short
        // message.
        for (int i = 0; i < _stack->count(); ++i)
            _stack->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == _stack->currentIndex()
                                                                          ? QSizePolicy::Preferred
                                                                          : QSizePolicy::Ignored);
        _stack->adjustSize();
    });

    // Last, because _attach runs _sync at once and that touches the banner, the stack and the
    // columns.
    _attach();
}

void PlansSection::_attach() {
    _list = &plansNotifierProvider().obtain();
    _followed = _list->notifier();
    connect(_followed, &StateNotifier::changed, this, &PlansSection::_sync);
    // A dropped list is followed by the next one (it asks again).
    connect(_followed, &QObject::destroyed, this, [this] {
        // The notifier is being destroyed here, so the pointer is dropped at once, while obtaining
        // the next list waits for the event loop, outside the old one's destruction.
        _list = nullptr;
        QTimer::singleShot(0, this, &PlansSection::_attach);
    });
    _sync();
}

// Connections with this object as receiver would otherwise last until ~QObject, after the members
// here are gone, and a late signal would reach a half-destroyed section.
PlansSection::~PlansSection() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
}

void PlansSection::_sync() {
    if (!_followed || !_list)
        return;
    const PlansDataModel &extras = _list->record().totals;
    const QString banner = extras.vipPageMessage.value_or(QString());
    _banner->setText(banner);
    _banner->setVisible(!banner.isEmpty() && _list->state() == LoadState::Ready);

    const auto &items = _list->items();
    // Plans already there stay visible during a reload and after a failed one: 8 items with Failed
    // skip the second branch and end in Plans, while 0 items give Loading, Failed or Empty.
    if (_list->busy() || _list->state() == LoadState::Loading)
        _content = items.empty() ? Content::Loading : Content::Plans;
    else if (_list->state() == LoadState::Failed && items.empty())
        _content = Content::Failed;
    else
        _content = items.empty() ? Content::Empty : Content::Plans;
    if (_content == Content::Plans && std::size_t(_cards.size()) != items.size()) {
        qDeleteAll(_cards);
        _cards.clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto *card = new PlanCard(items[i], _grid);
            connect(card, &PlanCard::buyRequested, this, [this](const PlansDataModel::Plan &plan) { buy(plan); });
            // Cards go round the columns: with four of them, cards 0 and 4 land in column 0 and
            // card 5 in column 1. count() - 1 is the place just before the stretch.
            QVBoxLayout *stackColumn = _columns.at(int(i) % columns);
            stackColumn->insertWidget(stackColumn->count() - 1, card);
            _cards.append(card);
        }
    }
    _stack->setCurrentWidget(_content == Content::Plans   ? _grid
                             : _content == Content::Empty  ? static_cast<QWidget *>(_emptyLabel)
                             : _content == Content::Failed ? _failed
                                                           : _loading);
}

// The plan comes by value and the totals are copied, as the card and the list they come from may
// be gone when the coroutine resumes. The gateway check comes first, so without a gateway the
// session is not even read.
QCoro::Task<void> PlansSection::buy(PlansDataModel::Plan plan) {
    QPointer<PlansSection> self = this;
    const PlansDataModel extras = plansNotifierProvider().obtain().record().totals;
    if (extras.gateways.isEmpty()) {
        SnackMixin::showError(this, QStringLiteral("درگاه موقت بسته است ."));
        emit buyHandled();
        co_return;
    }
    bool signedIn = false;
    try {
        signedIn = co_await StateContainer::instance().jwtTokenProvider().read();
    } catch (const std::exception &) {
        signedIn = false;
    }
    // The section can be deleted during the wait; from then on no member may be touched and no
    // signal emitted.
    if (!self)
        co_return;
    if (!signedIn) {
        if (_signInFirst)
            ScreenRegistry::open(ShellRules::Screens::signin, window());
        SnackMixin::showError(this, QStringLiteral("برای خرید اشتراک ابتدا وارد حساب کاربری خود شوید"));
        emit buyHandled();
        co_return;
    }
    const QList<PlansDataModel::Gateway> gateways = extras.gateways;
    const QString domain = extras.domainAppGateway.value_or(QString());
    const QString message = extras.vipPageMessageAfterSelectPlan.value_or(QString());
    // The factory captures copies, so it can build the page after this coroutine and its locals
    // have ended.
    screensProvider().addScreen(ShellRules::Screens::checkout,
                                [plan, gateways, domain, message] {
                                    return new CheckoutPage(plan, gateways, domain, message);
                                });
    emit buyHandled();
}

#include "moc_plans_section.cpp"
