#pragma once

#include <QWidget>
#include <functional>

class QPropertyAnimation;

// The opened part of a section. Its content is made the first time it opens;
// opening and closing change only its own height, over 300 ms, so the parts
// around it keep their state and the page keeps its scroll position. The
// content keeps its full height and is clipped while the part grows or shrinks.
class CollapsibleBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 300;
    using Build = std::function<QWidget *(QWidget *parent)>;

    CollapsibleBody(Build build, QWidget *parent);

    // Without animation the part takes its final height at once.
    void setOpen(bool open, bool animate = true);
    bool isOpen() const { return _open; }
    // No animation is running.
    bool isSettled() const;
    // Null until the part has been opened once.
    QWidget *content() const { return _content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int _contentHeight(int width) const;
    int _openWidth() const;
    void _placeContent();

    Build _build;
    QWidget *_content = nullptr;
    QPropertyAnimation *_animation;
    bool _open = false;
};
