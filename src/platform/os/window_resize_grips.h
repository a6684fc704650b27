#pragma once

#include <QList>
#include <QObject>

class QWidget;

// The frameless window's border: thin invisible strips along its edges and
// corners with the matching resize pointers; pressing one lets the system
// resize the window from there. Kept above every other child, and out of
// the way while the window is maximised or full screen.
class WindowResizeGrips : public QObject {
    Q_OBJECT
public:
    static constexpr int thickness = 5;
    static constexpr int corner = 14;

    explicit WindowResizeGrips(QWidget *window);

    // The strip for these edges (Qt::TopEdge | Qt::LeftEdge is a corner), or null.
    QWidget *grip(Qt::Edges edges) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *_window;
    QList<QWidget *> _grips;
};
