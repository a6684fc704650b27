#include "custom_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

void MyCustomScrollBehavior::apply(QAbstractScrollArea *area) {
    QWidget *viewport = area->viewport();
    // The left mouse button gesture also covers pen input; touch gets its own.
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScroller::grabGesture(viewport, QScroller::TouchGesture);
    QScrollerProperties properties = QScroller::scroller(viewport)->scrollerProperties();
    // No bounce past the ends: desktop lists stop where their content stops.
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.0);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.0);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    QScroller::scroller(viewport)->setScrollerProperties(properties);
}
