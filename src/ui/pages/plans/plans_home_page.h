#pragma once

#include <QWidget>

class PlansSection;

// "خرید اشتراک" from the main menu, the player's access limit and a title's
// download section: the plans only. Buying without a session opens the
// sign-in screen as well.
class PlansHomePage : public QWidget {
    Q_OBJECT
public:
    explicit PlansHomePage(QWidget *parent = nullptr);
    PlansSection *section() const { return _section; }

private:
    PlansSection *_section;
};
