/*
 * Stacks the plans and a short purchase history in one scrolled column.
 */
#include "ui/pages/plans/plans_page.h"

#include "ui/pages/plans/history_section.h"
#include "ui/pages/plans/plans_screen_frame.h"
#include "ui/pages/plans/plans_section.h"

#include <QVBoxLayout>

PlansPage::PlansPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PlansPage"));
    QVBoxLayout *column = buildPlansScreenFrame(this);
    QWidget *content = column->parentWidget();
    column->setSpacing(32);
    _section = new PlansSection(false, content);
    column->addWidget(_section);
    // The table doesn't scroll on its own here, since the whole column already does; summaryRows
    // caps it at 5 entries.
    _history = new HistorySection(HistorySection::Kind::Subscriptions, summaryRows, false, content);
    column->addWidget(_history);
    column->addStretch(1);
}

#include "moc_plans_page.cpp"
