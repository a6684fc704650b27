#include "ui/pages/plans/plans_home_page.h"

#include "ui/controls/slim_scroll_area.h"
#include "ui/pages/plans/plans_section.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

PlansHomePage::PlansHomePage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PlansHomePage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 24, 32, 16);
    outer->setSpacing(16);
    auto *title = new QLabel(QStringLiteral("خرید اشتراک"), this);
    title->setObjectName(QStringLiteral("screenTitle"));
    title->setTextFormat(Qt::PlainText);
    StyleConstants::textHeader().applyTo(title);
    outer->addWidget(title, 0, Qt::AlignLeading);
    QScrollArea *scroll = makeSlimScrollArea(this);
    outer->addWidget(scroll, 1);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    _section = new PlansSection(true, content);
    column->addWidget(_section);
    column->addStretch(1);
    scroll->setWidget(content);
}
