/*
 * Turns clicks on three round icon buttons into changes of shared state and keeps none of its own.
 * The menu and search buttons flip provider values, and the back button takes a screen off the
 * stack. The landing page listens to those changes and calls setExpanded and setBackVisible in
 * return, so the bar also follows changes made elsewhere.
 */
#include "ui/pages/landing/landing_top_bar.h"
#include "ui/navigation/intent_guard.h"

#include "ui/controls/svg_icon.h"
#include "ui/shell/screens_notifier.h"
#include "ui/shell/shell_state.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
// The button shows no text, so the tip serves as its accessible name. A radius of 22 on a 44
// square gives the circle.
QToolButton *iconButton(QWidget *parent, const QString &objectName, const QString &asset, const QString &tip) {
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/%1").arg(asset), QSize(24, 24), 2.0)));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(44, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(tip);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 22px; background: #10141A; }"
                                         " QToolButton:hover { background: #1B222C; }"));
    return button;
}
} // namespace

LandingTopBar::LandingTopBar(QWidget *parent)
    : QWidget(parent), _menu(iconButton(this, QStringLiteral("MenuToggle"), QStringLiteral("sidebar-collapse.svg"),
                                        QStringLiteral("Menu"))),
      _search(iconButton(this, QStringLiteral("SearchToggle"), QStringLiteral("search-normal.svg"),
                         QStringLiteral("Search"))),
      // Back points against the reading direction: to the right in a right-to-left layout.
      _back(iconButton(this, QStringLiteral("BackArrow"), QStringLiteral("arrow-right.svg"), QStringLiteral("Back"))) {
    setObjectName(QStringLiteral("LandingTopBar"));
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 12, 8, 12);
    row->setSpacing(10);
    row->addWidget(_menu);
    row->addWidget(_search);
    row->addWidget(_back);
    row->addStretch(1);

    // Opening a panel is an intent of its own: the second click of a double
    // click must not land on what the panel shows under the pointer.
    connect(_menu, &QToolButton::clicked, this, [] {
        if (IntentGuard::accept())
            openingMenuProvider().set(!openingMenuProvider().value());
    });
    connect(_search, &QToolButton::clicked, this, [] {
        if (!IntentGuard::accept())
            return;
        // The current value is read at the click, because the side menu and the search backdrop
        // change it too. Closing the categories keeps the two panels from lying over each other.
        searchOpenedProvider().set(!searchOpenedProvider().value());
        showCategoriesWidgetProvider().set(false);
    });
    connect(_back, &QToolButton::clicked, this, [] { screensProvider().removeScreen(); });
    // Hidden until the page reports more than one screen.
    _back->hide();
}

// Changes the icon only; the state itself lives in openingMenuProvider.
void LandingTopBar::setExpanded(bool expanded) {
    const QString asset = expanded ? QStringLiteral("sidebar-collapse.svg") : QStringLiteral("sidebar-expand.svg");
    _menu->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/%1").arg(asset), QSize(24, 24), 2.0)));
}

void LandingTopBar::setBackVisible(bool visible) { _back->setVisible(visible); }

#include "moc_landing_top_bar.cpp"
