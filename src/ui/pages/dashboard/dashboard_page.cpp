/*
 * Turns the account record held by dashboardDataProvider() into the dashboard's widgets and runs
 * the verification dialogs. Each change of that query calls _rebuild(), which swaps the whole
 * content for a loading animation or a fresh tree from _buildContent(), unless the record on show
 * is unchanged. The first show invalidates the providers, and the new record arrives through the
 * same changed signal. A reminder's button starts startVerification(), a coroutine that goes from
 * target dialog to request to code dialog.
 */
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/navigation/intent_guard.h"

#include "core/account/dashboard_rules.h"
#include "core/repositories/dashboard/dashboard_data_provider.h"
#include "core/repositories/tickets/tickets_notifier.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/line_start.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/dashboard/subscription_panel.h"
#include "ui/pages/dashboard/tickets_panel.h"
#include "ui/pages/dashboard/verification_dialogs.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A counter tile; pressing it opens its screen after the current frame.
class CounterTile : public QWidget {
public:
    CounterTile(const QString &title, const QString &number, const QString &icon, const QString &screen,
                QWidget *parent)
        : QWidget(parent), _screen(screen) {
        setObjectName(QStringLiteral("counterTile"));
        // A QWidget subclass does not paint a style sheet background by itself; without this
        // attribute the tile's dark rounded box would be missing.
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("QWidget#counterTile { background: #0D1117; border-radius: 16px; }"));
        setMinimumHeight(120);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(18, 12, 18, 12);
        auto *texts = new QVBoxLayout();
        auto *name = new QLabel(title, this);
        StyleConstants::textSubTitleSemiWhite().applyTo(name);
        auto *value = new QLabel(number, this);
        value->setObjectName(QStringLiteral("counterNumber"));
        StyleConstants::textDashboardNum().applyTo(value);
        alignToLineStart(value);
        texts->addWidget(name);
        texts->addWidget(value);
        row->addLayout(texts, 1);
        auto *symbol = new QLabel(this);
        symbol->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/") + icon, QSize(34, 34), 2.0));
        row->addWidget(symbol, 0, Qt::AlignVCenter);
    }

protected:
    // A release outside the tile, after dragging away, does nothing, and because of the || the
    // guard is asked only for a release inside.
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (!rect().contains(event->position().toPoint()) || !IntentGuard::accept())
            return;
        // The name is copied so that the timer's lambda needs nothing from the tile. The tile is
        // the timer's context, so the call is dropped if a rebuild deletes the tile first.
        const QString screen = _screen;
        QTimer::singleShot(0, this, [screen] { ScreenRegistry::open(screen); });
    }

private:
    QString _screen;
};

QPushButton *pinkButton(const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setFont(StyleConstants::textSubTitleBold().font);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #FF437E; border: none; "
                                         "border-radius: 10px; padding: 8px 18px; }"));
    return button;
}

} // namespace

DashboardPage::DashboardPage(QWidget *parent) : QWidget(parent), _layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("DashboardPage"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _watch = dashboardDataProvider().watch();
    connect(dashboardDataProvider().notifier(), &StateNotifier::changed, this, &DashboardPage::_rebuild);
    // The signal reports later changes only, so the state the query already has is drawn here.
    _rebuild();
}

void DashboardPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Show events also come when a minimised window is restored; the flag limits the refresh to
    // the first one of this page object.
    if (_opened)
        return;
    _opened = true;
    // After the first frame: the record and the tickets are read afresh.
    QTimer::singleShot(0, this, [] {
        ticketsNotifierProvider().invalidate(QString());
        dashboardDataProvider().invalidate();
    });
}

// A record is taken only in the Ready state. In every other state it is empty and _record is
// cleared with it, so the next ready record is built anew even if it equals the one shown before
// the reload.
void DashboardPage::_rebuild() {
    const Query<DashboardDataModel> &query = dashboardDataProvider();
    if (query.state() == LoadState::Failed)
        qDebug().noquote() << "The account record could not be read: " + query.errorMessage();
    const std::optional<DashboardDataModel> record =
        query.state() == LoadState::Ready ? query.value() : std::optional<DashboardDataModel>();
    // The same record with its content still in place is left alone, which keeps the scroll
    // position and does not replay the gauge's animation.
    if (record && _record == record && _scroll)
        return;
    _record = record;
    if (_shown) {
        // Hidden at once so that it takes no space in the layout, but deleted later, since an
        // event handler inside the old content may still be running.
        _shown->hide();
        _shown->deleteLater();
    }
    // The list holds plain pointers, unlike the QPointer members, so it must be emptied before the
    // old tiles are deleted.
    _counters.clear();
    QWidget *shown = record ? _buildContent(*record) : LoadingMixin::entryLoading(this);
    _shown = shown;
    _layout->addWidget(shown);
    shown->show();
}

QWidget *DashboardPage::_buildContent(const DashboardDataModel &record) {
    auto *scroll = makeSlimScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    _scroll = scroll;
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(16);

    // The old content lives until the event loop deletes it, so these could still point to its
    // buttons. Clearing them makes a record without a reminder report no button.
    _emailButton = nullptr;
    _mobileButton = nullptr;
    if (DashboardRules::showsEmailReminder(record))
        column->addWidget(_reminder(record.emailVerifyMessage.value_or(QString()), QStringLiteral("تایید ایمیل"),
                                    VerificationKind::Email, content));
    if (DashboardRules::showsMobileReminder(record))
        column->addWidget(_reminder(record.mobileVerifyMessage.value_or(QString()),
                                    QStringLiteral("تایید شماره همراه"), VerificationKind::Mobile, content));

    auto *counters = new QHBoxLayout();
    counters->setSpacing(16);
    const QList<std::tuple<QString, std::optional<qint64>, QString, QString>> tiles{
        {QStringLiteral("تیکت ها"), record.totalTicket, QStringLiteral("ticket.svg"), QStringLiteral("TicketsPage")},
        {QStringLiteral("لیست تماشا"), record.totalList, QStringLiteral("save-2.svg"),
         QStringLiteral("PrivateWatchlistPage")},
        {QStringLiteral("دیدگاه ها"), record.totalComment, QStringLiteral("messages.svg"),
         QStringLiteral("MyCommentsPage")},
        {QStringLiteral("مشاهده ها"), record.totalView, QStringLiteral("eye.svg"), QStringLiteral("SeenPage")},
    };
    for (const auto &[title, value, icon, screen] : tiles) {
        QWidget *tile = _counter(title, value, icon, screen, content);
        counters->addWidget(tile, 1);
        _counters.append(tile);
    }
    column->addLayout(counters);

    auto *panels = new QHBoxLayout();
    panels->setSpacing(16);
    _subscription = new SubscriptionPanel(record, content);
    _tickets = new TicketsPanel(content);
    panels->addWidget(_subscription, 3);
    panels->addWidget(_tickets, 2);
    column->addLayout(panels);

    auto *dates = new QHBoxLayout();
    dates->setSpacing(16);
    dates->addWidget(_dateBox(QStringLiteral("آخرین فعالیت شما"), record.lastDate, content), 1);
    dates->addWidget(_dateBox(QStringLiteral("تاریخ عضویت"), record.registerDate, content), 1);
    column->addLayout(dates);
    column->addStretch(1);
    // Set last, when the layout is in place. The scroll area owns the content from here on, so
    // deleting it in _rebuild() removes the whole tree.
    scroll->setWidget(content);
    return scroll;
}

QWidget *DashboardPage::_reminder(const QString &text, const QString &button, VerificationKind kind, QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setObjectName(kind == VerificationKind::Email ? QStringLiteral("emailReminder")
                                                       : QStringLiteral("mobileReminder"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The style is tied to the object name, which must therefore be set first. In #26EFB84E the
    // leading pair is the alpha: 0x26 is 38 of 255, about 15 percent.
    box->setStyleSheet(QStringLiteral("QWidget#%1 { background: #26EFB84E; border: 1px solid #EFB84E; "
                                      "border-radius: 12px; }")
                           .arg(box->objectName()));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 10, 16, 10);
    auto *label = new QLabel(text, box);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    StyleConstants::textSubTitle().applyTo(label);
    row->addWidget(label, 1);
    QPushButton *action = pinkButton(button, box);
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    // The kind is captured by value because the click comes after this method has returned.
    connect(action, &QPushButton::clicked, this, [this, kind] { startVerification(kind); });
    row->addWidget(action);
    (kind == VerificationKind::Email ? _emailButton : _mobileButton) = action;
    return box;
}

QWidget *DashboardPage::_counter(const QString &title, const std::optional<qint64> &value, const QString &icon,
                                 const QString &screen, QWidget *parent) {
    return new CounterTile(title, DashboardRules::counterText(value), icon, screen, parent);
}

QWidget *DashboardPage::_dateBox(const QString &title, const std::optional<QString> &date, QWidget *parent) {
    auto *label = new QLabel(title + QStringLiteral("  :  ") + date.value_or(QString()), parent);
    label->setObjectName(QStringLiteral("dateBox"));
    label->setAttribute(Qt::WA_StyledBackground);
    label->setStyleSheet(QStringLiteral("QLabel#dateBox { background: #0D1117; border-radius: 12px; padding: 14px; }"));
    StyleConstants::textSubTitle().applyTo(label);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Both waits can outlast the page, so self is tested after each of them before any member is
// touched. A first dialog closed without an answer ends the flow silently.
QCoro::Task<void> DashboardPage::startVerification(VerificationKind kind) {
    QPointer<DashboardPage> self = this;
    const std::optional<DashboardDataModel> record = _record;
    // An Email request starts from the record's email, any other kind from its mobile number;
    // without a record or a value the field starts empty.
    const QString prefill = record ? (kind == VerificationKind::Email ? record->email : record->mobile).value_or(QString())
                                   : QString();
    const std::optional<QString> target = co_await VerificationTargetDialog::ask(this, kind, prefill);
    if (!self || !target)
        co_return;
    const VerificationOutcome sent = co_await VerificationService::submitVerificationRequest(kind, *target);
    if (!self)
        co_return;
    if (sent.kind == VerificationOutcome::Kind::Invalid || sent.kind == VerificationOutcome::Kind::Refused) {
        SnackMixin::showError(this, sent.message);
        co_return;
    }
    if (sent.kind != VerificationOutcome::Kind::Done)
        co_return;
    // Parented to the window rather than the page, so a page that goes away does not take the
    // dialog with it. open() returns at once, hence WA_DeleteOnClose to free it. The key from the
    // answer goes along because the code is checked together with it.
    auto *dialog = new VerificationCodeDialog(kind, sent.message, sent.secKey, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

#include "moc_dashboard_page.cpp"
