/*
 * Watches the whole application's events through one filter and applies the scroll behaviour to
 * each scroll area on its polish event.
 */
#include "ui/app/drag_scroll_everywhere.h"

#include "ui/controls/custom_scroll_behavior.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>

void DragScrollEverywhere::install() {
    static DragScrollEverywhere *filter = nullptr;
    // Later calls return here, so the filter is installed only once.
    if (filter || !qApp)
        return;
    filter = new DragScrollEverywhere(qApp);
    qApp->installEventFilter(filter);
}

bool DragScrollEverywhere::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Polish)
        if (auto *area = qobject_cast<QScrollArea *>(watched);
            area && !area->property("noDragScroll").toBool() && !area->property("dragScrollApplied").toBool()) {
            // Marks the area so that another polish event doesn't apply the behaviour twice.
            area->setProperty("dragScrollApplied", true);
            MyCustomScrollBehavior::apply(area);
        }
    return QObject::eventFilter(watched, event);
}

#include "moc_drag_scroll_everywhere.cpp"
