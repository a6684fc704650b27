#pragma once

#include <QWidget>

class TarnActionButton;

// Shown instead of the seasons when the user may not watch any of them: the
// limit, the reason, and a way to buy a subscription (the plans screen).
class AccessLimitPanel : public QWidget {
    Q_OBJECT
public:
    explicit AccessLimitPanel(QWidget *parent = nullptr);
    TarnActionButton *buyButton() const { return _buy; }

private:
    TarnActionButton *_buy;
};
