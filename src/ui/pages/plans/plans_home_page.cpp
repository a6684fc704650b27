/*
 * Puts one PlansSection into the shared frame; the column's parentWidget() is the scrolled
 * content, not the page, and the closing stretch keeps the section at the top.
 */
#include "ui/pages/plans/plans_home_page.h"

#include "ui/pages/plans/plans_screen_frame.h"
#include "ui/pages/plans/plans_section.h"

#include <QVBoxLayout>

PlansHomePage::PlansHomePage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PlansHomePage"));
    QVBoxLayout *column = buildPlansScreenFrame(this);
    QWidget *content = column->parentWidget();
    _section = new PlansSection(true, content);
    column->addWidget(_section);
    column->addStretch(1);
}

#include "moc_plans_home_page.cpp"
