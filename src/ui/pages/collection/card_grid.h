#pragma once

#include "core/state/list_tail.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class ListTailCell;
class QGridLayout;
class QScrollArea;

// The scrolling grid of the list screens: cells kept by key, so a list that
// grows, loses an entry or gains one at its front changes only those cells
// (the others, with their images and pointer state, stay). Removed cells are
// hidden and deleted later: the cell may be the one handling the click that
// removed it. The column count follows the window's width.
class CardGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int endDistance = 100;
    // The gap between the cards of the list and collection screens.
    static constexpr int cardGap = 16;
    using Columns = std::function<int(int windowWidth)>;
    using Builder = std::function<QWidget *(int index, QWidget *parent)>;

    CardGrid(int gap, Columns columns, QWidget *parent = nullptr);

    // Makes the cells those of `keys`, in order; `build` makes the cell of a
    // new key from its index in `keys`. Equal keys are told apart by count.
    void sync(const QStringList &keys, const Builder &build);
    void clear();
    // One more cell closes the grid: a spinner while the next page loads,
    // a retry offer once it could not be had (`retryRequested`).
    void setTail(ListTail tail);
    ListTail tail() const;
    ListTailCell *tailCell() const { return _tailCell; }

    QList<QWidget *> cells() const;
    int columnCount() const { return _columns; }
    QScrollArea *scrollArea() const { return _scroll; }
    QWidget *content() const { return _content; }
    // Reports `endReached` when the area is within `endDistance` of its end.
    void checkEnd();

signals:
    void endReached();
    void retryRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _place(bool force);

    QScrollArea *_scroll = nullptr;
    QWidget *_content = nullptr;
    QGridLayout *_grid = nullptr;
    ListTailCell *_tailCell = nullptr;
    Columns _columnsFor;
    QStringList _keys;
    QMap<QString, QPointer<QWidget>> _cells;
    int _columns = 0;
};
