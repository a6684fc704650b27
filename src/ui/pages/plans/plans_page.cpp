#include "ui/pages/plans/plans_page.h"

#include "ui/controls/slim_scroll_area.h"
#include "ui/pages/plans/history_section.h"
#include "ui/pages/plans/plans_section.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

PlansPage::PlansPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PlansPage"));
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
    column->setSpacing(32);
    _section = new PlansSection(false, content);
    column->addWidget(_section);
    _history = new HistorySection(HistorySection::Kind::Subscriptions, summaryRows, false, content);
    column->addWidget(_history);
    column->addStretch(1);
    scroll->setWidget(content);
}
