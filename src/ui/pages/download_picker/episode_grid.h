#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;

// The episode buttons of an open quality row, in rows of as many columns as
// the window's width allows (the narrow grid rule); the columns follow the
// window when it is resized.
class EpisodeGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;

    EpisodeGrid(QList<QWidget *> cells, QWidget *parent);

    int columns() const { return _columns; }
    // The column count for a window of this width.
    static int columnsFor(int windowWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _arrange(int columns);

    QList<QWidget *> _cells;
    QGridLayout *_grid;
    int _columns = 0;
};
