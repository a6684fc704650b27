#pragma once

#include <QWidget>

class QToolButton;

// The window's own title bar (the system one is hidden): the program's name
// and version, then minimise, full screen and close. Laid out left to right
// whatever the text direction. Dragging it moves the window.
class WindowTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit WindowTitleBar(QWidget *parent = nullptr);

    QToolButton *minimizeButton() const { return m_minimize; }
    QToolButton *fullScreenButton() const { return m_fullScreen; }
    QToolButton *closeButton() const { return m_close; }
    bool fullScreenFlag() const { return m_fullScreenFlag; }

    // Reads whether the window is in full-screen mode, sets the opposite and
    // keeps the new state in the flag.
    void toggleFullScreen();
    // Leaves full-screen mode first, then minimises.
    void minimize();

    // Whether the window is being moved by a drag that began on the bar.
    bool dragStarted() const { return m_dragStarted; }

protected:
    // The window moves once the pointer has travelled with the button held,
    // not at the press: a press that hands the pointer to the window manager
    // at once can leave the window stuck to it after a quick click, and takes
    // the second click of a double click away.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Maximises or restores the window, as title bars do; only when both
    // clicks landed on the bar (not the second click of a double click whose
    // first one pressed a button that then went away).
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateFullScreenIcon();

    QToolButton *m_minimize;
    QToolButton *m_fullScreen;
    QToolButton *m_close;
    bool m_fullScreenFlag = false;
    bool m_pressed = false;
    bool m_dragStarted = false;
    QPoint m_pressAt;
    quint64 m_lastPress = 0;     // time stamps of this bar's two latest presses
    quint64 m_previousPress = 0;
};
