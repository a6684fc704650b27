/*
 * Keeps a scrolling grid of widgets in line with a list of keys. sync reuses the cells of known
 * keys, builds the new ones and retires the rest, and _place then lays out the result with the
 * tail cell last. Changes of the tail or the column count also go through _place. Scrolling, range
 * changes and each sync lead to checkEnd, which tells the owner that more content is wanted.
 */
#include "ui/pages/collection/card_grid.h"

#include "ui/controls/list_tail_cell.h"
#include "ui/controls/slim_scroll_area.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Equal keys are told apart by how often they came before.
QStringList uniqueKeys(const QStringList &keys) {
    QStringList out;
    QMap<QString, int> seen;
    // The keys a, b, a become a#0, b#0, a#1, so the second a gets a cell of its own.
    for (const QString &key : keys)
        out.append(key + QLatin1Char('#') + QString::number(seen[key]++));
    return out;
}

} // namespace

CardGrid::CardGrid(int gap, Columns columns, QWidget *parent) : QWidget(parent), _columnsFor(std::move(columns)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const SlimGridArea area = makeSlimGridArea(this, gap);
    _scroll = area.scroll;
    _content = area.content;
    _grid = area.grid;
    column->addWidget(_scroll);
    _tailCell = new ListTailCell(_content);
    connect(_tailCell, &ListTailCell::retryRequested, this, &CardGrid::retryRequested);
    QScrollBar *bar = _scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &CardGrid::checkEnd);
    connect(bar, &QScrollBar::rangeChanged, this, &CardGrid::checkEnd);
}

QList<QWidget *> CardGrid::cells() const {
    QList<QWidget *> out;
    for (const QString &key : _keys) {
        // A cell destroyed elsewhere leaves a null pointer in the map and is skipped.
        if (QWidget *cell = _cells.value(key))
            out.append(cell);
    }
    return out;
}

void CardGrid::sync(const QStringList &keys, const Builder &build) {
    const QStringList wanted = uniqueKeys(keys);
    bool changed = wanted != _keys;
    QMap<QString, QPointer<QWidget>> kept;
    for (int i = 0; i < wanted.size(); ++i) {
        // take empties _cells of all wanted keys, so what is left after the loop are the cells to
        // remove.
        QPointer<QWidget> cell = _cells.take(wanted.at(i));
        if (!cell) {
            cell = build(i, _content);
            changed = true;
        }
        kept.insert(wanted.at(i), cell);
    }
    for (const QPointer<QWidget> &gone : std::as_const(_cells)) {
        if (!gone)
            continue;
        _grid->removeWidget(gone);
        gone->hide();
        gone->deleteLater(); // it may be handling the click that removed it
    }
    _cells = kept;
    _keys = wanted;
    if (changed)
        _place(true);
    // Waits for the event loop, after the new layout. Content too short to scroll still reports
    // its end this way.
    QTimer::singleShot(0, this, &CardGrid::checkEnd);
}

void CardGrid::clear() {
    // With no keys the builder is never called; it only fills the parameter.
    sync({}, [](int, QWidget *) { return nullptr; });
}

void CardGrid::setTail(ListTail tail) {
    if (tail == _tailCell->tail())
        return;
    _tailCell->setTail(tail);
    _place(true);
}

ListTail CardGrid::tail() const {
    return _tailCell->tail();
}

void CardGrid::_place(bool force) {
    const QWidget *top = window();
    // At least one column, since the count is a divisor below.
    const int columns = std::max(1, _columnsFor(top ? top->width() : width()));
    if (!force && columns == _columns)
        return;
    // Deletes only the layout items; the widgets live on and are added again.
    while (QLayoutItem *item = _grid->takeAt(0))
        delete item;
    // Columns no longer used lose their stretch: going from 5 to 3 sets columns 3 and 4 to 0, so
    // they take no share of the width.
    for (int c = 0; c < std::max(_columns, columns); ++c)
        _grid->setColumnStretch(c, c < columns ? 1 : 0);
    const QList<QWidget *> shown = cells();
    for (int i = 0; i < int(shown.size()); ++i) {
        // With 3 columns, index 7 lands in row 2, column 1.
        _grid->addWidget(shown.at(i), i / columns, i % columns, Qt::AlignTop);
        shown.at(i)->show();
    }
    _tailCell->placeIn(_grid, int(shown.size()), columns);
    _columns = columns;
}

void CardGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _place(false);
}

void CardGrid::checkEnd() {
    if (_keys.isEmpty() || !_scroll->isVisible())
        return;
    // Measured on the content's own height: right after cells come or go the
    // scroll bar still has the old range.
    const int contentHeight = _content->sizeHint().height();
    // Content of 2000 in a viewport of 600 scrolled to 1300 leaves 100, which just counts as the
    // end.
    const int rest = contentHeight - _scroll->viewport()->height() - _scroll->verticalScrollBar()->value();
    if (rest <= endDistance)
        emit endReached();
}

#include "moc_card_grid.cpp"
