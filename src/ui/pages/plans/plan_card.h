#pragma once

#include "core/repositories/plans/plans_data_model.h"

#include <QPixmap>
#include <QWidget>

class OfferCountdown;
class QLabel;
class TarnActionButton;
class TomanAmount;

// One plan: icon and title, price (an older one struck through above it),
// a thin rule, the offer's countdown when the plan has one, and
// "خرید اشتراک". A recommended plan is a filled dark card with a badge and
// a pink button; the others are outlined with a grey button.
class PlanCard : public QWidget {
    Q_OBJECT
public:
    explicit PlanCard(const PlansDataModel::Plan &plan, QWidget *parent = nullptr);

    const PlansDataModel::Plan &plan() const { return _plan; }
    QLabel *titleLabel() const { return _title; }
    TomanAmount *oldPrice() const { return _oldPrice; }
    TomanAmount *price() const { return _price; }
    OfferCountdown *countdown() const { return _countdown; }
    TarnActionButton *buyButton() const { return _buy; }
    QLabel *badge() const { return _badge; }

    // The key under which the plan's offer deadline is kept.
    static QString offerKey(const PlansDataModel::Plan &plan);
    // The plan's icon ("assets/images/" + icon + ".svg"), the crown when the program has no such picture.
    static QPixmap icon(const PlansDataModel::Plan &plan, int side, qreal ratio);

signals:
    void buyRequested(const PlansDataModel::Plan &plan);

private:
    PlansDataModel::Plan _plan;
    QLabel *_title = nullptr;
    TomanAmount *_oldPrice = nullptr;
    TomanAmount *_price = nullptr;
    OfferCountdown *_countdown = nullptr;
    TarnActionButton *_buy = nullptr;
    QLabel *_badge = nullptr;
};
