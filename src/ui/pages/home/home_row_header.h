#pragma once

#include <QWidget>

class QScrollBar;

// A row's header: an optional symbol, the title, optionally the two arrow
// buttons (right-pointing: 300 back towards the start; left-pointing: 300 on)
// and optionally the view-all button.
class HomeRowHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int scrollStep = 300;
    static constexpr int scrollMs = 200;

    HomeRowHeader(const QString &title, const QString &iconAsset, QWidget *parent = nullptr);

    // Adds the arrows; they animate `bar`.
    void addArrows(QScrollBar *bar);
    // Adds the view-all button with its label.
    void addViewAll(const QString &label);
    // Adds any widget at the far end of the header.
    void addTrailing(QWidget *widget);

    // `_scroll`: moves the strip by `delta` from its current offset.
    static void scroll(QScrollBar *bar, int delta);

signals:
    void viewAllClicked();

private:
    class QHBoxLayout *_row;
};
