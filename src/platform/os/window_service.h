#pragma once

#include <QObject>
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

    bool isFullScreen() const;
    void setFullScreen(bool on);
    void minimize();
    void close();
    // Starts moving the window with the pointer (title bar drag).
    void startDrag();

    // The screen that holds the pointer, or the primary screen.
    static QScreen *screenUnderPointer();

signals:
    void fullScreenChanged(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};
