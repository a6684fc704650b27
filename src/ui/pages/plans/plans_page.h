#pragma once

#include <QWidget>

class HistorySection;
class PlansSection;

// "خرید اشتراک" from the dashboard and the account menu: the plans and,
// below them, the first five subscription purchases.
class PlansPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int summaryRows = 5;
    explicit PlansPage(QWidget *parent = nullptr);
    PlansSection *section() const { return _section; }
    HistorySection *history() const { return _history; }

private:
    PlansSection *_section;
    HistorySection *_history;
};
