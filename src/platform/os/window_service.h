#pragma once

#include <QObject>
#include <QRect>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QWidget;
class QScreen;

// The operations the screens need on the program's one window: the title bar is
// our own, so minimise, full screen, close and dragging go through here.
class WindowService : public QObject {
    Q_OBJECT
public:
    static WindowService &instance();

    // Minimum size: width 1266 and a 16:9 height rounded to the nearest integer.
    static QSize minimumSize();
    static QSize initialSize() { return {1366, 768}; }

    // Applies the start-up window settings and shows the window centred on the
    // screen under the pointer (the primary screen when none holds it).
    void setUp(QWidget *window);
    QWidget *window() const { return m_window; }

    // The first frame on a screen's available area: the initial size (never
    // larger than the area, never below the minimum), centred, and moved so
    // its top-left corner is inside the area (a panel or a small screen must
    // not push the title bar out of reach).
    static QRect initialFrame(const QRect &available);

    bool isFullScreen() const;
    // Maximised <-> normal, as a double-click on a title bar does.
    void toggleMaximized();
    void setFullScreen(bool on);
    void minimize();
    void close();
    // Starts moving the window with the pointer (title bar drag).
    void startDrag();
    // Starts resizing from the given edges (a grip along the window's border).
    void startResize(Qt::Edges edges);

    // The screen that holds the pointer, or the primary screen.
    static QScreen *screenUnderPointer();

signals:
    void fullScreenChanged(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};
