#pragma once

#include <QWidget>

class QToolButton;

// The bar above the content area: expand/collapse of the side menu, the
// search toggle and, while more than one screen is stacked, the back arrow.
class LandingTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 68;

    explicit LandingTopBar(QWidget *parent = nullptr);

    QToolButton *menuToggle() const { return _menu; }
    QToolButton *searchToggle() const { return _search; }
    QToolButton *backArrow() const { return _back; }

    void setExpanded(bool expanded);
    void setBackVisible(bool visible);

private:
    QToolButton *_menu;
    QToolButton *_search;
    QToolButton *_back;
};
