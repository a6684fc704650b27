#include "ui/pages/dashboard/tickets_panel.h"

#include "core/account/dashboard_rules.h"
#include "core/repositories/tickets/tickets_notifier.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "ui/controls/dotted_line.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/dashboard/status_chip.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

namespace {

ListFamily<QString, Ticket>::Controller &tickets() { return ticketsNotifierProvider().obtain(QString()); }

// Opens a ticket's conversation screen with the ticket id and the stored user id.
QCoro::Task<void> openConversation(QString ticketId) {
    qint64 userId = 0;
    try {
        const nlohmann::ordered_json stored = co_await LocalStorageCore().read(QString::fromLatin1(StoreKeys::userID));
        if (stored.is_number_integer())
            userId = stored.get<qint64>();
    } catch (const std::exception &) {
    }
    NavigationTarget target;
    target.identifier = QStringLiteral("ChatPage");
    target.searchParams.insert(QStringLiteral("id"), ticketId);
    target.searchParams.insert(QStringLiteral("userId"), QString::number(userId));
    ScreenRegistry::open(target);
}

class TicketRow : public QWidget {
public:
    TicketRow(const Ticket &ticket, QWidget *parent) : QWidget(parent), _id(ticket.id) {
        setObjectName(QStringLiteral("ticketRow"));
        setCursor(Qt::PointingHandCursor);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 6, 0, 0);
        column->setSpacing(8);
        auto *row = new QHBoxLayout();
        auto *title = new QLabel(ticket.title, this);
        title->setObjectName(QStringLiteral("ticketTitle"));
        StyleConstants::textSubTitle().applyTo(title);
        row->addWidget(title, 1);
        row->addWidget(new StatusChip(ticket.statusText,
                                      QColor::fromRgba(DashboardRules::getColorHexCode(ticket.statusColor)), this));
        column->addLayout(row);
        column->addWidget(new DottedLine(this));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (rect().contains(event->position().toPoint()))
            openConversation(_id);
    }

private:
    QString _id;
};

} // namespace

TicketsPanel::TicketsPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TicketsPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#TicketsPanel { background: #0D1117; border-radius: 16px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto *header = new QHBoxLayout();
    auto *icon = new QLabel(this);
    icon->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/headset.svg"), QSize(22, 22), 2.0));
    auto *title = new QLabel(QStringLiteral("وضعیت تیکت ها"), this);
    StyleConstants::textTitle().applyTo(title);
    auto *more = new QToolButton(this);
    more->setObjectName(QStringLiteral("ticketsMore"));
    more->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/chevron-left.svg"), QSize(20, 20), 2.0)));
    more->setAutoRaise(true);
    more->setCursor(Qt::PointingHandCursor);
    more->setStyleSheet(QStringLiteral("QToolButton { border: none; background: #1B2129; border-radius: 8px; "
                                       "padding: 4px; }"));
    connect(more, &QToolButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [] { ScreenRegistry::open(QStringLiteral("TicketsPage")); }); });
    header->addWidget(icon);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(more);
    column->addLayout(header);

    auto *body = new QWidget(this);
    body->setFixedHeight(kBodyHeight);
    _body = new QVBoxLayout(body);
    _body->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body);

    _rebuild();
}

QList<QWidget *> TicketsPanel::rows() const {
    return _content ? _content->findChildren<QWidget *>(QStringLiteral("ticketRow")) : QList<QWidget *>();
}

void TicketsPanel::_rebuild() {
    if (_content) {
        _content->hide();
        _content->deleteLater();
        _content = nullptr;
    }
    // An invalidated list is replaced by a fresh one, which loads at once.
    auto &list = tickets();
    if (list.notifier() != _watched) {
        _watched = list.notifier();
        connect(_watched, &StateNotifier::changed, this, &TicketsPanel::_rebuild);
        connect(_watched, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &TicketsPanel::_rebuild); });
    }
    QWidget *shown = nullptr;
    if (list.state() == LoadState::Failed) {
        shown = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), nullptr);
    } else if (list.state() == LoadState::Ready && list.items().empty()) {
        auto *label = new QLabel(noTicketsText());
        label->setObjectName(QStringLiteral("noTickets"));
        label->setAlignment(Qt::AlignCenter);
        StyleConstants::textSubTitle().applyTo(label);
        shown = label;
    } else if (list.state() == LoadState::Ready) {
        auto *scroll = new QScrollArea();
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto *rows = new QWidget(scroll);
        auto *column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 4, 0);
        column->setSpacing(6);
        for (const Ticket &ticket : list.items())
            column->addWidget(new TicketRow(ticket, rows));
        column->addStretch(1);
        scroll->setWidget(rows);
        shown = scroll;
    }
    if (!shown)
        return; // loading: nothing
    shown->setParent(_body->parentWidget());
    _body->addWidget(shown);
    shown->show();
    _content = shown;
}
