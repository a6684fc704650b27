/*
 * Draws the subscription side of the dashboard. SubscriptionPanel decides once, from the record,
 * between an active layout, with texts and a countdown laid over the gauge, and an offer that
 * leads to PlansPage. After construction the gauge and the countdown run on their own, one by an
 * animation that asks for repaints, the other by a one second timer that stops at the end. Neither
 * takes new values, so another record needs another panel.
 */
#include "ui/pages/dashboard/subscription_panel.h"

#include "ui/controls/custom_style_arrow.h"
#include "ui/controls/svg_icon.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

namespace {

QLabel *label(const QString &text, const TextStyle &style, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    style.applyTo(l);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// A value outside 0 to 100 is brought to the nearer bound, so 130 fills the ring and -5 leaves it
// empty. The animation starts here, and each step calls update() so that paintEvent() draws the
// value reached by then.
SubscriptionGauge::SubscriptionGauge(int value, QWidget *parent)
    : QWidget(parent), _value(qBound(0, value, 100)), _fill(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("SubscriptionGauge"));
    setMinimumSize(260, 260);
    _fill->setStartValue(0.0);
    _fill->setEndValue(double(_value));
    _fill->setDuration(1000);
    _fill->setEasingCurve(QEasingCurve::OutCubic);
    connect(_fill, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    _fill->start();
}

void SubscriptionGauge::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring lies 12 pixels inside the shorter side. Half the pen is 7 and the dot's radius is
    // 9, so neither is cut off. In a 260 by 260 widget the ring is 236 wide.
    const int side = qMin(width(), height()) - 24;
    const QRectF ring((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // The gauge opens at the bottom: 270 degrees from lower left, clockwise.
    constexpr double start = 225.0;
    constexpr double sweep = 270.0;
    painter.setPen(QPen(QColor::fromRgba(0xFF1B2129), 14, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so the
    // clockwise track starts at 3600 and spans -4320.
    painter.drawArc(ring, int(start * 16), int(-sweep * 16));
    const double shown = _fill->currentValue().toDouble();
    // At zero the track stays bare; going on would put a dot at its lower left end.
    if (shown <= 0)
        return;
    const double span = sweep * shown / 100.0;
    painter.setPen(QPen(StyleConstants::pink(), 14, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, int(start * 16), int(-span * 16));
    // The dot sits where the arc ends. For a shown value of 50 the span is 135 and the angle 225 -
    // 135 = 90 degrees, the top of the ring. The sine is subtracted because y grows downwards.
    const double angle = qDegreesToRadians(start - span);
    const QPointF end(ring.center().x() + ring.width() / 2 * qCos(angle),
                      ring.center().y() - ring.height() / 2 * qSin(angle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(end, 9, 9);
    painter.setBrush(StyleConstants::pink());
    painter.drawEllipse(end, 5, 5);
}

SubscriptionCountdown::SubscriptionCountdown(const QDateTime &end, QWidget *parent)
    : QWidget(parent), _end(end), _timer(new QTimer(this)) {
    setObjectName(QStringLiteral("SubscriptionCountdown"));
    setLayoutDirection(Qt::LeftToRight); // days, hours, minutes from left to right
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    auto unit = [&](const QString &name) {
        auto *column = new QVBoxLayout();
        column->setSpacing(0);
        QLabel *number = label(QString(), StyleConstants::textSemiHeader(), this);
        column->addWidget(number);
        column->addWidget(label(name, StyleConstants::textCaptionSemiWhite(), this));
        row->addLayout(column);
        return number;
    };
    row->addStretch(1);
    _days = unit(QStringLiteral("روز"));
    _hours = unit(QStringLiteral("ساعت"));
    _minutes = unit(QStringLiteral("دقیقه"));
    row->addStretch(1);
    _timer->setInterval(1000);
    connect(_timer, &QTimer::timeout, this, &SubscriptionCountdown::_refresh);
    // The labels and the timer must exist by now: this call fills in the texts and starts the
    // timer if time is left.
    _refresh();
}

void SubscriptionCountdown::_refresh() {
    // The time left is worked out from the clock at each tick rather than counted down, so late or
    // missed ticks add no error.
    _shown = DashboardRules::remaining(QDateTime::currentDateTime(), _end);
    _days->setText(QString::number(_shown.days));
    _hours->setText(QString::number(_shown.hours));
    _minutes->setText(QString::number(_shown.minutes));
    // A default Remaining means nothing is left. The timer then stops for good, as only the
    // constructor and the timer call this method.
    const bool over = _shown == DashboardRules::Remaining{};
    if (over)
        _timer->stop();
    else if (!_timer->isActive())
        _timer->start();
}

SubscriptionPanel::SubscriptionPanel(const DashboardDataModel &record, QWidget *parent)
    : QWidget(parent), _active(record.subscriptionActive()) {
    setObjectName(QStringLiteral("SubscriptionPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#SubscriptionPanel { background: #0D1117; border-radius: 16px; }"));
    // Each builder installs the panel's own layout, and a widget can have just one, so exactly one
    // of them may run.
    if (_active)
        _buildActive(record);
    else
        _buildInactive();
}

void SubscriptionPanel::_buildActive(const DashboardDataModel &record) {
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    const int percent = int(record.subscriptionDarsad.value_or(0));
    auto *gauge = new SubscriptionGauge(percent, this);
    stack->addWidget(gauge, 1);

    // The texts sit in the middle of the gauge.
    auto *middle = new QVBoxLayout(gauge);
    middle->setSpacing(4);
    middle->addStretch(1);
    auto *share = label(QStringLiteral("%") + QString::number(percent), StyleConstants::textSemiHeader(), gauge);
    share->setObjectName(QStringLiteral("subscriptionPercent"));
    middle->addWidget(share);
    middle->addWidget(new CustomStyleArrow(QStringLiteral("فعال"), true, gauge), 0, Qt::AlignHCenter);
    middle->addWidget(label(QStringLiteral("اشتراک شما"), StyleConstants::textTitle(), gauge));
    middle->addWidget(label(QStringLiteral("تاریخ انقضا") + QStringLiteral(": ") +
                                record.subscriptionExpireDate.value_or(QString()),
                            StyleConstants::textCaption(), gauge));
    middle->addWidget(label(QStringLiteral("زمان باقی مانده اکانت شما"), StyleConstants::textCaptionSemiWhite(), gauge));
    // The record's time left is turned into a fixed end time at the moment of building, so the
    // countdown needs no further data.
    _countdown = new SubscriptionCountdown(
        DashboardRules::countdownEnd(QDateTime::currentDateTime(), record.subscriptionExpireTimeLeft), gauge);
    middle->addWidget(_countdown);
    middle->addStretch(1);
}

void SubscriptionPanel::_buildInactive() {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto *art = new QLabel(this);
    art->setObjectName(QStringLiteral("inactiveIllustration"));
    art->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/crown-off.svg"), QSize(120, 120), 2.0));
    art->setAlignment(Qt::AlignCenter);
    column->addWidget(art);
    column->addWidget(new CustomStyleArrow(QStringLiteral("غیرفعال"), false, this), 0, Qt::AlignHCenter);
    column->addWidget(label(QStringLiteral("اشتراک شما"), StyleConstants::textTitle(), this));
    column->addWidget(label(QStringLiteral("از طریق دکمه زیر اقدام به خرید کنید"), StyleConstants::textSubTitle(), this));
    // The zero timer lets the click finish before the screen changes, and it is dropped if the
    // panel is deleted first.
    auto *buy = new TarnActionButton(QStringLiteral("خرید اشتراک"), QString(), StyleConstants::pink(), 200, [this] {
        QTimer::singleShot(0, this, [] { ScreenRegistry::open(QStringLiteral("PlansPage")); });
    }, this);
    buy->setObjectName(QStringLiteral("buySubscription"));
    column->addWidget(buy, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

#include "moc_subscription_panel.cpp"
