/*
 * Lays eight child widgets without a background of their own along the edges and corners of a
 * window, where a left press starts a resize. Each grip hands its edges to WindowService. An event
 * filter on the window runs place() when its size, state or children change or it is shown, so the
 * grips follow the border and stay on top. While the window is maximized or full screen they are
 * hidden.
 */
#include "platform/os/window_resize_grips.h"

#include "platform/os/window_service.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

class Grip : public QWidget {
public:
    Grip(Qt::Edges edges, QWidget *window) : QWidget(window), _edges(edges) {
        setObjectName(QStringLiteral("resizeGrip"));
        setAttribute(Qt::WA_NoSystemBackground);
        setProperty("edges", int(edges));
        const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
        const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
        if (horizontal && vertical) {
            // Top left and bottom right share the falling diagonal; the other two corners share
            // the rising one.
            const bool falling = (edges & Qt::TopEdge && edges & Qt::LeftEdge) ||
                                 (edges & Qt::BottomEdge && edges & Qt::RightEdge);
            setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
        } else {
            setCursor(horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        }
    }
    Qt::Edges edges() const { return _edges; }

protected:
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton) {
            // The grip tracks no movement itself: it passes on the edges and accepts the press, so
            // the window below does not get it.
            WindowService::instance().startResize(_edges);
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    Qt::Edges _edges;
};

} // namespace

WindowResizeGrips::WindowResizeGrips(QWidget *window) : QObject(window), _window(window) {
    for (Qt::Edges edges : {Qt::Edges(Qt::TopEdge), Qt::Edges(Qt::BottomEdge), Qt::Edges(Qt::LeftEdge),
                            Qt::Edges(Qt::RightEdge), Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
                            Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge})
        _grips << new Grip(edges, window);
    // Installed after the grips are made, so that adding them does not run place() each time.
    window->installEventFilter(this);
    place();
}

// Matches the exact combination: TopEdge alone finds the top grip, not a corner. Other
// combinations, such as left with right, give null.
QWidget *WindowResizeGrips::grip(Qt::Edges edges) const {
    for (QWidget *g : _grips)
        if (static_cast<Grip *>(g)->edges() == edges)
            return g;
    return nullptr;
}

void WindowResizeGrips::place() {
    // With a width of 800, a corner of 10 and a thickness of 4, the top grip covers x from 10 to
    // 789 and y from 0 to 3, and the top right corner starts at x = 790. The strips thus end where
    // the corner squares begin.
    const int w = _window->width(), h = _window->height(), t = thickness, c = corner;
    const bool active = !_window->isMaximized() && !_window->isFullScreen();
    for (QWidget *widget : std::as_const(_grips)) {
        const Qt::Edges edges = static_cast<Grip *>(widget)->edges();
        QRect area;
        if (edges == Qt::TopEdge)
            area = QRect(c, 0, w - 2 * c, t);
        else if (edges == Qt::BottomEdge)
            area = QRect(c, h - t, w - 2 * c, t);
        else if (edges == Qt::LeftEdge)
            area = QRect(0, c, t, h - 2 * c);
        else if (edges == Qt::RightEdge)
            area = QRect(w - t, c, t, h - 2 * c);
        else
            area = QRect(edges & Qt::LeftEdge ? 0 : w - c, edges & Qt::TopEdge ? 0 : h - c, c, c);
        widget->setGeometry(area);
        widget->setVisible(active);
        widget->raise();
    }
}

bool WindowResizeGrips::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _window) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        // A new child is stacked above the grips and could cover them, so they are raised again.
        case QEvent::ChildAdded:
        case QEvent::Show:
            place();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_window_resize_grips.cpp"
