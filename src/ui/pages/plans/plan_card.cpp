/*
 * Builds the card of one plan from top to bottom in its constructor and keeps a copy of the plan;
 * nothing here updates the card later. Parts the plan doesn't call for aren't created, so badge(),
 * oldPrice() and countdown() can return null. A click leaves as buyRequested() with the plan, and
 * what follows is up to the receiver.
 */
#include "ui/pages/plans/plan_card.h"

#include "core/repositories/plans/money.h"
#include "core/repositories/plans/offer_deadlines.h"
#include "ui/controls/svg_icon.h"
#include "ui/resources/assets.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/pages/plans/offer_countdown.h"
#include "ui/controls/toman_amount.h"
#include "ui/style/style_constants.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QPixmap PlanCard::icon(const PlansDataModel::Plan &plan, int side, qreal ratio) {
    // The plan's own picture; the crown when the program has none of that name.
    const QString own = SvgIcon::assetPath(plan.icon.value_or(QString()));
    // An empty name is ruled out first, so the file check runs only for a real one; a name without
    // a picture also leads to the crown.
    const bool known = !plan.icon.value_or(QString()).isEmpty() && QFile::exists(Assets::path(own));
    return SvgIcon::pixmap(known ? own : SvgIcon::assetPath(QStringLiteral("crown")), QSize(side, side), ratio);
}

// A plan with the id "12" gets the key "12"; one with no id and the title "Gold" gets
// "title:Gold", where the prefix keeps it apart from an id spelled like the title. Plans without
// an id that share a title share a key too.
QString PlanCard::offerKey(const PlansDataModel::Plan &plan) {
    return plan.id.value_or(QStringLiteral("title:") + plan.title.value_or(QString()));
}

PlanCard::PlanCard(const PlansDataModel::Plan &plan, QWidget *parent) : QWidget(parent), _plan(plan) {
    setObjectName(QStringLiteral("PlanCard"));
    setAttribute(Qt::WA_StyledBackground);
    // One flag decides the fill, the badge and the colour of the button, so the three agree.
    const bool suggested = plan.isSuggested();
    setStyleSheet(suggested ? QStringLiteral("QWidget#PlanCard { background: #161B22; border-radius: 20px; }")
                            : QStringLiteral("QWidget#PlanCard { background: transparent; border: 1px solid #303032;"
                                             " border-radius: 20px; }"));
    setMinimumWidth(220);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto *head = new QHBoxLayout();
    head->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("planIcon"));
    icon->setFixedSize(40, 40);
    icon->setPixmap(PlanCard::icon(plan, 40, devicePixelRatioF()));
    head->addWidget(icon);
    _title = new QLabel(plan.title.value_or(QString()), this);
    _title->setObjectName(QStringLiteral("planTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    StyleConstants::textTitle().applyTo(_title);
    // The title takes the spare width, which pushes the badge to the end of the row, and it wraps
    // when long.
    head->addWidget(_title, 1);
    if (suggested) {
        _badge = new QLabel(QStringLiteral("پیشنهاد ما"), this);
        _badge->setObjectName(QStringLiteral("recommendedBadge"));
        _badge->setTextFormat(Qt::PlainText);
        _badge->setAttribute(Qt::WA_StyledBackground);
        _badge->setStyleSheet(QStringLiteral("QLabel#recommendedBadge { background: %1; border-radius: 10px;"
                                             " padding: 2px 10px; }")
                                  .arg(StyleConstants::pink().name()));
        StyleConstants::textCaptionBold().applyTo(_badge);
        head->addWidget(_badge, 0, Qt::AlignTop);
    }
    column->addLayout(head);

    if (plan.hasOldPrice()) {
        _oldPrice = new TomanAmount(Money::display(plan.amountOld),
                                    StyleConstants::style(StyleConstants::Yekan::Regular, 14,
                                                          StyleConstants::dottedGrey()),
                                    this);
        _oldPrice->setObjectName(QStringLiteral("oldPrice"));
        _oldPrice->setStruckOut(true);
        column->addWidget(_oldPrice, 0, Qt::AlignLeading);
    }
    _price = new TomanAmount(Money::display(plan.amountPay), StyleConstants::textHeader(), this);
    _price->setObjectName(QStringLiteral("price"));
    column->addWidget(_price, 0, Qt::AlignLeading);

    auto *rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: #303032;"));
    column->addWidget(rule);

    if (plan.time) {
        // plan.time is a length in seconds while OfferCountdown counts towards a fixed moment, so
        // the provider turns one into the other, under the plan's key.
        const qint64 deadline =
            offerDeadlinesProvider().deadlineFor(offerKey(plan), plan.time->totalSeconds());
        _countdown = new OfferCountdown(deadline, this);
        column->addWidget(_countdown);
    }

    const QColor buttonColor = suggested ? StyleConstants::pink() : StyleConstants::inactiveGrey();
    // The handler sends the member _plan, as the plan passed to the constructor may be gone by the
    // time of a click.
    _buy = new TarnActionButton(QStringLiteral("خرید اشتراک"), QString(), buttonColor, 180,
                                [this] { emit buyRequested(_plan); }, this);
    _buy->setObjectName(QStringLiteral("buyButton"));
    column->addWidget(_buy, 0, Qt::AlignHCenter);
}

#include "moc_plan_card.cpp"
