#pragma once

#include "core/state/list_tail.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class ListTailCell;
class QAbstractScrollArea;
class QScrollArea;
class QScrollBar;

// A staggered (masonry) grid of cells: each cell goes into the shortest
// column. The column count follows the window width; the grid does not
// scroll by itself but takes the height of its content, so the enclosing
// screen scrolls it. A tail cell closes the grid: a spinner while the next
// page loads, a retry offer once it could not be had.
class ItemsListWidget : public QWidget {
    Q_OBJECT
public:
    // Builds the cell of one index (the caller captures its item list).
    using CellBuilder = std::function<QWidget *(int index)>;

    ItemsListWidget(int count, CellBuilder builder, QWidget *parent = nullptr);

    // A new list: drops every cell and builds `count` anew.
    void setItems(int count, CellBuilder builder);
    // The list grew (next page): builds only the new cells.
    void setCount(int count);
    int count() const { return int(_cells.size()); }
    QWidget *cell(int index) const;

    void setTail(ListTail tail);
    ListTail tail() const;
    ListTailCell *tailCell() const { return _tailCell; }
    // For lists without a retry: the spinner or nothing.
    void setBusy(bool busy);
    bool isBusy() const;

    int columnCount() const;
    // How many columns a window of a given width gets, and the space between
    // cells; by default the tile grid's own rule (the "more items" count)
    // and 8. Screens that follow another rule set theirs.
    using ColumnRule = std::function<int(int windowWidth)>;
    void setLayoutRule(ColumnRule columns, int gap);
    QRect cellGeometry(int index) const;

    // Reports `endReached` when the user scrolls `area` to within 100 of its
    // end; once per content length, so a lazy list asks for one page at a time.
    void watchScrollArea(QAbstractScrollArea *area);
    // A vertical scroll area around the grid with the program's scroll
    // behaviour, watched for the end.
    QScrollArea *wrapInScrollArea(QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void endReached();
    void retryRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Placement {
        QList<QRect> cells;
        QRect tail;
        int height = 0;
    };
    Placement _place(int width) const;
    ColumnRule _columnRule;
    int _gap = 8;
    void _relayout();
    void _checkEnd();
    int _columnsFor() const;

    CellBuilder _builder;
    QList<QWidget *> _cells;
    ListTailCell *_tailCell = nullptr;
    int _lastColumns = 0;
    QPointer<QScrollBar> _watched;
    int _endReportedAtMaximum = -1;
};
