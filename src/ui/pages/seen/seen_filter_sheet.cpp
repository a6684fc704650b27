/*
 * Fills a bottom sheet with one button for each choice that SeenPageRules lists and marks the one
 * equal to the current filter. A click reports the filter through the callback and then closes the
 * sheet. The marked option reports as well, so the receiver must cope with getting the filter it
 * already has.
 */
#include "ui/pages/seen/seen_filter_sheet.h"

#include "ui/pages/seen/seen_page_rules.h"
#include "ui/style/style_constants.h"

#include <QPushButton>
#include <QVBoxLayout>

SeenFilterSheet::SeenFilterSheet(QWidget *window, const QString &current, Choose choose)
    : OverlayPanel(window, 1.0) {
    setObjectName(QStringLiteral("SeenFilterSheet"));
    setBoxHeightShare(heightShare); // first: the box has no content yet to measure
    setBottomSheet(true);
    auto *column = new QVBoxLayout(box());
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(4);
    for (const SeenPageRules::FilterChoice &choice : SeenPageRules::filterChoices()) {
        auto *option = new QPushButton(choice.label, box());
        option->setObjectName(QStringLiteral("filterOption"));
        // The filter value travels with the button as a property, so an option can be identified
        // without relying on its label.
        option->setProperty("filter", choice.filter);
        option->setCursor(Qt::PointingHandCursor);
        option->setFont(StyleConstants::textTitle().font);
        option->setMinimumHeight(44);
        option->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        const bool selected = choice.filter == current;
        // Style sheet alignment follows the button's direction: "left" is its start, the right edge here.
        option->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                           "text-align: left; padding: 0 8px; }")
                .arg(selected ? StyleConstants::pink().name() : QStringLiteral("white")));
        // The lambda needs its own copy, because `choice` is a reference that ends with this pass
        // of the loop.
        const QString filter = choice.filter;
        connect(option, &QPushButton::clicked, this, [this, choose, filter] {
            if (choose)
                choose(filter);
            close();
        });
        column->addWidget(option);
        _options.append(option);
    }
    // The stretch takes up the spare height, so the options stay together at the top.
    column->addStretch(1);
}

#include "moc_seen_filter_sheet.cpp"
