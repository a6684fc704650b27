/*
 * Builds a page's outer layout: a title that stays in place above a scroll area taking the
 * remaining height.
 */
#include "ui/pages/plans/plans_screen_frame.h"

#include "ui/controls/slim_scroll_area.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout *buildPlansScreenFrame(QWidget *page) {
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(32, 24, 32, 16);
    outer->setSpacing(16);
    auto *title = new QLabel(QStringLiteral("خرید اشتراک"), page);
    title->setObjectName(QStringLiteral("screenTitle"));
    title->setTextFormat(Qt::PlainText);
    StyleConstants::textHeader().applyTo(title);
    outer->addWidget(title, 0, Qt::AlignLeading);
    QScrollArea *scroll = makeSlimScrollArea(page);
    outer->addWidget(scroll, 1);
    // The returned column is installed on this widget, so sections parented to
    // column->parentWidget() scroll with it while the title stays.
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    scroll->setWidget(content);
    return column;
}
