#pragma once

#include "core/repositories/plans/plans_notifier.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class PlanCard;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The plans as both plans screens show them, following the app-wide plans
// list: the banner, then nothing while loading, "چیزی پیدا نشد!" on failure,
// "سابقه ای از خرید اشتراک ندارید" with no plans, or the plan cards four to
// a row (each column stacked on its own, spacing 16). "خرید اشتراک" of a card
// opens the checkout when the service offers a gateway and a user is
// signed in.
class PlansSection : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Failed, Empty, Plans };
    static constexpr int columns = 4;
    static constexpr int spacing = 16;

    // `signInFirst`: without a session the sign-in screen is opened as well.
    explicit PlansSection(bool signInFirst, QWidget *parent = nullptr);
    ~PlansSection() override;

    Content content() const { return _content; }
    QList<PlanCard *> cards() const { return _cards; }
    QLabel *banner() const { return _banner; }
    QLabel *emptyLabel() const { return _emptyLabel; }
    PlansList *list() const { return _list; }

    // What "خرید اشتراک" of a card does.
    QCoro::Task<void> buy(PlansDataModel::Plan plan);

signals:
    // A buy press was handled (whatever came of it).
    void buyHandled();

private:
    void _attach();
    void _sync();

    bool _signInFirst;
    PlansList *_list = nullptr;
    QPointer<StateNotifier> _followed;
    Content _content = Content::Loading;
    QLabel *_banner;
    QStackedWidget *_stack;
    QWidget *_loading;
    QWidget *_failed;
    QLabel *_emptyLabel;
    QWidget *_grid;
    QList<QVBoxLayout *> _columns;
    QList<PlanCard *> _cards;
};
