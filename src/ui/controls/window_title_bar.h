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

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // Maximises or restores the window, as title bars do.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateFullScreenIcon();

    QToolButton *m_minimize;
    QToolButton *m_fullScreen;
    QToolButton *m_close;
    bool m_fullScreenFlag = false;
};
