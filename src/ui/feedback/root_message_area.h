#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QTimer;

// The root message area of the window: the API client's messages (no
// connection, sign-in needed) appear here as a pink bar along the bottom of
// the window, one after another, 2 seconds each. The app shell creates one
// per window; while it exists it is the presenter of the root message registry.
class RootMessageArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMarginH = 16;
    static constexpr int kMarginBottom = 32;
    static constexpr int kRadius = 16;
    static constexpr int kDisplayMs = 2000;

    explicit RootMessageArea(QWidget *window);
    ~RootMessageArea() override;

    void showMessage(const QString &text);
    // The text on screen (empty when no bar is shown).
    QString currentText() const;
    int pendingCount() const { return static_cast<int>(_queue.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _showNext();
    void _place();

    QLabel *_label;
    QTimer *_timer;
    QStringList _queue;
};
