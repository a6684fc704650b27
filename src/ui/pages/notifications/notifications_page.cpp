/*
 * Shows the user's notices as a scrolling column of cards and keeps it in step with the shared
 * notices list. _rebuild reads the list's load state, replaces the previous view with cards, a
 * short text or nothing, and listens to the list's notifier so that the next change runs it again.
 * One animation on the dialog drives the pulse: a tick goes to the cards, and an unread card hands
 * it on to its badge, so they stay in phase. A click on an unread card calls markRead, which on
 * success just invalidates the list and leaves the redraw to _rebuild.
 */
#include "ui/pages/notifications/notifications_page.h"

#include "core/repositories/notifications/notifications_notifier.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/style/style_constants.h"

#include <QDebug>
#include <QHBoxLayout>
#include "ui/controls/line_start.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

namespace {

// Looked up again at each rebuild instead of being stored. The key must stay the same as the one
// markRead invalidates, or marking a notice would refresh a different list.
ListFamily<QString, NotificationItem, NotificationTotals>::Controller &notices() {
    return notificationsNotifierProvider().obtain(QString());
}

QLabel *text(const QString &value, const TextStyle &style, QWidget *parent) {
    auto *label = new QLabel(value, parent);
    style.applyTo(label);
    label->setWordWrap(true);
    return label;
}

// The "جدید" badge: a red pill whose size follows the pulse's scale and whose
// fill follows its fade, in a red glow. Drawn in a fixed box so the pulse
// never moves the title beside it.
class NewBadge : public QLabel {
public:
    // Width in pixels of the glow around the pill; it is also the number of rings drawn, one per
    // pixel.
    static constexpr int kHalo = 7;
    explicit NewBadge(QWidget *parent) : QLabel(QStringLiteral("جدید"), parent) {
        setObjectName(QStringLiteral("newBadge"));
        StyleConstants::textMinBold().applyTo(this);
        // Room for the pill at its largest scale, 1.05, plus the halo on both sides: 42 + 14 by 21
        // + 14, so 56 by 35. If scale() in NotificationsPage ever goes above 1.05, the glow is cut
        // off at the widget's edge unless this grows too.
        setFixedSize(qCeil(40 * 1.05) + 2 * kHalo, qCeil(20 * 1.05) + 2 * kHalo);
    }
    // Stores the values and asks for a repaint; the widget's size is left alone, so no layout pass
    // runs on a tick.
    void pulse(double fade, double scale) {
        _fade = fade;
        _scale = scale;
        update();
    }

protected:
    // Replaces QLabel's own painting completely, which is why the text is drawn by hand at the end
    // with the label's font.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSizeF pill(40 * _scale, 20 * _scale);
        const QRectF body(QPointF((width() - pill.width()) / 2, (height() - pill.height()) / 2), pill);
        painter.setPen(Qt::NoPen);
        // The glow: rings fading outwards, brighter as the pulse brightens.
        for (int ring = kHalo; ring >= 1; --ring) {
            QColor glow = QColor::fromRgba(0xFFED6167);
            // The outermost ring is the faintest: at fade 1.0, ring 7 gets 0.18 * 1/7, about
            // 0.026, and ring 1 the full 0.18. At fade 0.4 the middle factor is 0.7, so ring 1
            // drops to 0.126. The rings are filled shapes drawn from large to small, so their
            // colour also builds up towards the pill.
            glow.setAlphaF(float(0.18 * (0.5 + 0.5 * _fade) * (1.0 - double(ring - 1) / kHalo)));
            painter.setBrush(glow);
            const QRectF area = body.adjusted(-ring, -ring, ring, ring);
            painter.drawRoundedRect(area, area.height() / 2, area.height() / 2);
        }
        QColor fill = QColor::fromRgba(0xFFED6167);
        fill.setAlphaF(float(_fade));
        painter.setBrush(fill);
        painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);
        // The text stays opaque white at a constant font size; just the pill behind it fades and
        // scales.
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(body, Qt::AlignCenter, text());
    }

private:
    double _fade = 1.0;
    double _scale = 1.0;
};

// A notice; an unread one glows red with the pulse and is marked when clicked.
class NoticeCard : public QWidget {
public:
    NoticeCard(const NotificationItem &item, NotificationsPage *page, QWidget *parent)
        : QWidget(parent), _item(item), _page(page) {
        setObjectName(QStringLiteral("noticeCard"));
        setCursor(item.unread() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(6);
        auto *header = new QHBoxLayout();
        auto *icon = new QLabel(this);
        icon->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/headset.svg"), QSize(18, 18), 2.0));
        header->addWidget(icon);
        header->addWidget(text(item.title.value_or(QString()), StyleConstants::textSubTitleBold(), this));
        // A read card gets no badge, so _badge stays null and pulse has to test it.
        if (item.unread()) {
            _badge = new NewBadge(this);
            header->addWidget(_badge);
        }
        header->addStretch(1);
        column->addLayout(header);
        QLabel *date = text(item.dateAdd.value_or(QString()), StyleConstants::textCaptionSemiWhite(), this);
        date->setObjectName(QStringLiteral("noticeDate"));
        alignToLineStart(date);
        column->addWidget(date);
        column->addWidget(text(item.content.value_or(QString()), StyleConstants::textSubTitle(), this));
    }

    // Called for read cards too. They repaint, but paintEvent returns before drawing anything for
    // them.
    void pulse(double fade, double scale) {
        _fade = fade;
        if (_badge)
            _badge->pulse(fade, scale);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A read card is transparent; an unread one is tinted red with a faint
        // red edge, both breathing with the pulse.
        if (!_item.unread())
            return;
        // Moved in by half a pixel so that the one pixel pen, which is centred on the path, is not
        // half clipped at the widget's border.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = QColor::fromRgba(0xFFED6167);
        // Over the pulse's range of 0.4 to 1.0 the fill runs from 0.07 to 0.10 and the edge below
        // from 0.08 to 0.20, so the edge carries most of the visible breathing.
        fill.setAlphaF(float(_fade * 0.05 + 0.05));
        QColor edge = QColor::fromRgba(0xFFED6167);
        edge.setAlphaF(float(_fade * 0.2));
        painter.setPen(QPen(edge, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(area, 12, 12);
    }
    // A release outside the card does not count, so a press can be called off by dragging away.
    // The page pointer is tested because it turns null once the page is destroyed.
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (_item.unread() && rect().contains(event->position().toPoint()) && _page)
            _page->markRead(_item.id.value_or(QString()));
    }

private:
    // A copy, so the card stays valid when the list replaces its items. It also means that
    // unread() answers for the moment the card was built; a changed notice needs a new card.
    NotificationItem _item;
    QPointer<NotificationsPage> _page;
    NewBadge *_badge = nullptr;
    double _fade = 1.0;
};

} // namespace

NotificationsPage::NotificationsPage(QWidget *window) : OverlayPanel(window, 0.5), _pulse(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("NotificationsPage"));
    setBoxHeightShare(0.7);
    auto *column = new QVBoxLayout(box());
    column->setContentsMargins(22, 16, 22, 18);
    column->setSpacing(12);
    auto *header = new QHBoxLayout();
    header->addWidget(text(QStringLiteral("اعلان ها"), StyleConstants::textTitle(), box()));
    header->addStretch(1);
    auto *close = new QToolButton(box());
    close->setObjectName(QStringLiteral("notificationsClose"));
    close->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/close.svg"), QSize(22, 22), 2.0)));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    header->addWidget(close);
    column->addLayout(header);
    _body = new QVBoxLayout();
    column->addLayout(_body, 1);

    // 0..1 and back every two seconds, for as long as the dialog is open.
    _pulse->setStartValue(0.0);
    _pulse->setEndValue(1.0);
    _pulse->setDuration(2000);
    _pulse->setEasingCurve(QEasingCurve::InOutCubic);
    // A run goes one way and lasts 2000 ms, so up and back takes four seconds. Restarting a
    // stopped animation backwards begins at its end value, which makes the turn seamless.
    connect(_pulse, &QVariantAnimation::finished, this, [this] {
        _pulse->setDirection(_pulse->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                 : QAbstractAnimation::Forward);
        _pulse->start();
    });
    // The cards are looked up on each tick because _rebuild may have replaced them since the last
    // one. Before the first rebuild _content is null and cards() gives an empty list.
    connect(_pulse, &QVariantAnimation::valueChanged, this, [this] {
        for (QWidget *card : cards())
            static_cast<NoticeCard *>(card)->pulse(fade(), scale());
    });
    _pulse->start();
    // Comes last because it needs _body for the view and the animation's current value for the new
    // cards.
    _rebuild();
}

NotificationsPage *NotificationsPage::open(QWidget *context) {
    auto *page = new NotificationsPage(context->window());
    page->present();
    return page;
}

// Both map the animation's 0..1 linearly: halfway, at 0.5, fade is 0.7 and scale is exactly the
// natural size, 1.0.
double NotificationsPage::fade() const { return 0.4 + 0.6 * _pulse->currentValue().toDouble(); }
double NotificationsPage::scale() const { return 0.95 + 0.1 * _pulse->currentValue().toDouble(); }

// Finds the cards by object name, at any depth below the view. The callers cast the results to
// NoticeCard without a check, so no other widget in the view may carry this name.
QList<QWidget *> NotificationsPage::cards() const {
    return _content ? _content->findChildren<QWidget *>(QStringLiteral("noticeCard")) : QList<QWidget *>();
}

void NotificationsPage::_rebuild() {
    auto &list = notices();
    // Connects once per notifier; without the test, each rebuild would add another connection and
    // one change would then run _rebuild several times.
    if (list.notifier() != _watched) {
        _watched = list.notifier();
        connect(_watched, &StateNotifier::changed, this, &NotificationsPage::_rebuild);
        // When the notifier goes away, the rebuild waits for the next turn of the event loop, so
        // that the list is not asked for a new notifier in the middle of the old one's
        // destruction. The timer is bound to this page and does not fire if the page is gone.
        connect(_watched, &QObject::destroyed, this,
                [this] { QTimer::singleShot(0, this, &NotificationsPage::_rebuild); });
    }
    if (_content) {
        // Hidden at once because deleteLater takes effect only back in the event loop; until then
        // the old view would share the dialog with the new one. The late deletion also keeps a
        // card alive while one of its own handlers is still running.
        _content->hide();
        _content->deleteLater();
    }
    // The old label still exists until the deferred deletion, so banner() would otherwise return
    // it.
    _banner = nullptr;
    QWidget *shown = nullptr;
    if (list.state() == LoadState::Failed) {
        // The detailed reason goes to the log; the user sees a general text.
        qDebug().noquote() << "Notifications could not be loaded: " + list.errorMessage();
        shown = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), box());
    } else if (list.state() == LoadState::Ready && list.items().empty()) {
        shown = LoadingMixin::entryEmpty(QStringLiteral("پیامی ندارید!"), box());
    } else if (list.state() == LoadState::Ready) {
        QScrollArea *scroll = makeSlimScrollArea(box());
        auto *content = new QWidget(scroll);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 6, 0);
        column->setSpacing(10);
        // The banner's text comes from the list's totals, not from counting the cards below. An
        // empty text means no strip at all.
        const QString banner = unreadBanner(list.record().totals);
        if (!banner.isEmpty()) {
            auto *strip = new QWidget(content);
            strip->setObjectName(QStringLiteral("unreadStrip"));
            strip->setAttribute(Qt::WA_StyledBackground);
            strip->setStyleSheet(QStringLiteral("QWidget#unreadStrip { background: #ED6167; border-radius: 10px; }"));
            auto *row = new QHBoxLayout(strip);
            row->setContentsMargins(12, 8, 12, 8);
            auto *bell = new QLabel(strip);
            bell->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/notification-ringing.svg"), QSize(20, 20), 2.0));
            row->addWidget(bell);
            _banner = text(banner, StyleConstants::textSubTitleBold(), strip);
            _banner->setObjectName(QStringLiteral("unreadBanner"));
            row->addWidget(_banner, 1);
            column->addWidget(strip);
        }
        for (const NotificationItem &item : list.items())
            column->addWidget(new NoticeCard(item, this, content));
        column->addStretch(1);
        scroll->setWidget(content);
        shown = scroll;
    }
    if (!shown)
        return; // loading: nothing
    _body->addWidget(shown);
    shown->show();
    _content = shown;
    // Fresh cards start at fade 1.0; giving them the current pulse now avoids a jump at the next
    // tick.
    for (QWidget *card : cards())
        static_cast<NoticeCard *>(card)->pulse(fade(), scale());
}

// The id is taken by value so that it lives in the coroutine: the card it came from may be deleted
// while the request is under way.
QCoro::Task<void> NotificationsPage::markRead(QString id) {
    QPointer<NotificationsPage> self = this;
    const ActionOutcome outcome = co_await markNotificationRead(id);
    // This branch does not touch the page, so the list is refreshed even if the dialog was closed
    // during the request. The error below does need the page and therefore tests self first.
    if (outcome.done()) {
        notificationsNotifierProvider().invalidate(QString());
        co_return; // the view follows the fresh list
    }
    if (self)
        SnackMixin::showError(this, SnackMixin::serverErrorText());
}

#include "moc_notifications_page.cpp"
