/*
 * Arranges child widgets in columns and fixes its own height to fit them. Changes to the cells,
 * the tail, the layout rule, the width or the direction all lead to _relayout(), which applies the
 * rectangles that _place() computes. heightForWidth() asks the same _place(), so the height
 * promised to a parent and the real geometry agree. Independently of that, the watched scroll bar
 * drives _checkEnd(), which asks for more content and stays quiet while a tail is shown.
 */
#include "items_list_widget.h"

#include "custom_scroll_behavior.h"
#include "list_tail_cell.h"
#include "ui/style/style_constants.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

namespace {

constexpr int kSide = 16;
constexpr int kTop = 40;
constexpr int kBottom = 32;
constexpr int kEndDistance = 100;

} // namespace

ItemsListWidget::ItemsListWidget(int count, CellBuilder builder, QWidget *parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Created before setItems(), because the layout that call triggers already asks the tail cell
    // for its state.
    _tailCell = new ListTailCell(this);
    connect(_tailCell, &ListTailCell::retryRequested, this, &ItemsListWidget::retryRequested);
    setItems(count, std::move(builder));
}

void ItemsListWidget::setItems(int count, CellBuilder builder) {
    for (QWidget *cell : std::as_const(_cells))
        delete cell;
    _cells.clear();
    _builder = std::move(builder);
    // Forgets the last report, so a new list that happens to have the same length can report its
    // end again.
    _endReportedAtMaximum = -1;
    setCount(count);
}

void ItemsListWidget::setCount(int count) {
    if (count < int(_cells.size())) {
        while (int(_cells.size()) > count)
            delete _cells.takeLast();
    }
    while (int(_cells.size()) < count) {
        QWidget *cell = _builder ? _builder(int(_cells.size())) : nullptr;
        // A blank widget stands in when the builder gives nothing, which keeps cell positions
        // equal to item indexes.
        if (!cell)
            cell = new QWidget();
        cell->setParent(this);
        _cells.append(cell);
        // Setting a parent hides a widget, so each cell has to be shown explicitly.
        cell->show();
    }
    _relayout();
}

QWidget *ItemsListWidget::cell(int index) const {
    return index >= 0 && index < int(_cells.size()) ? _cells.at(index) : nullptr;
}

void ItemsListWidget::setTail(ListTail tail) {
    if (tail == _tailCell->tail())
        return;
    // The state is set before _relayout(), since _place() reads it to decide whether to reserve
    // room for the tail.
    _tailCell->setTail(tail);
    _tailCell->setVisible(tail != ListTail::None);
    _relayout();
}

ListTail ItemsListWidget::tail() const {
    return _tailCell->tail();
}

void ItemsListWidget::setBusy(bool busy) {
    setTail(busy ? ListTail::Loading : ListTail::None);
}

bool ItemsListWidget::isBusy() const {
    return tail() == ListTail::Loading;
}

int ItemsListWidget::_columnsFor() const {
    const QWidget *top = window();
    const int windowWidth = top ? top->width() : width();
    // Follows the window's width, not the grid's own. At least one column is kept because _place()
    // divides by this number.
    return qMax(1, _columnRule ? _columnRule(windowWidth) : StyleConstants::calculateMoreItemsCount(windowWidth, true));
}

void ItemsListWidget::setLayoutRule(ColumnRule columns, int gap) {
    _columnRule = std::move(columns);
    _gap = qMax(0, gap);
    _relayout();
}

int ItemsListWidget::columnCount() const {
    return _columnsFor();
}

// Computes positions without touching a widget. With width 1000, three columns and gap 8, the
// inner width is 968 and a cell is (968 - 16) / 3 = 317 wide; the columns start at 16, 341 and
// 666, or from right to left at 667, 342 and 17.
ItemsListWidget::Placement ItemsListWidget::_place(int width) const {
    Placement placement;
    const int columns = _columnsFor();
    const int inner = qMax(0, width - 2 * kSide);
    const int cellWidth = qMax(1, (inner - (columns - 1) * _gap) / columns);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QList<int> bottoms(columns, kTop);
    for (QWidget *cell : _cells) {
        int column = 0;
        // The strict comparison gives a tie to the earlier column, so the first row fills in
        // reading order.
        for (int c = 1; c < columns; ++c)
            if (bottoms[c] < bottoms[column])
                column = c;
        const int h = cell->hasHeightForWidth() ? cell->heightForWidth(cellWidth) : cell->sizeHint().height();
        // Right to left, the first column sits at the right edge.
        const int x = rtl ? width - kSide - cellWidth - column * (cellWidth + _gap)
                          : kSide + column * (cellWidth + _gap);
        placement.cells.append(QRect(x, bottoms[column], cellWidth, qMax(0, h)));
        bottoms[column] += qMax(0, h) + _gap;
    }
    int content = kTop;
    for (int b : bottoms)
        content = qMax(content, b);
    // Each column's bottom includes the gap after its last cell, which is taken off again here. An
    // empty grid has no such gap and ends up 40 + 32 = 72 high.
    if (!_cells.isEmpty())
        content -= _gap;
    if (tail() != ListTail::None) {
        const int h = std::max(_tailCell->minimumHeight(), _tailCell->sizeHint().height());
        placement.tail = QRect(kSide, content + _gap, inner, h);
        content += _gap + h;
    }
    placement.height = content + kBottom;
    return placement;
}

QRect ItemsListWidget::cellGeometry(int index) const {
    const QWidget *c = cell(index);
    return c ? c->geometry() : QRect();
}

int ItemsListWidget::heightForWidth(int width) const {
    return _place(width).height;
}

QSize ItemsListWidget::sizeHint() const {
    // Assumes a width of 1000 until the widget has one of its own.
    const int w = width() > 0 ? width() : 1000;
    return QSize(w, heightForWidth(w));
}

QSize ItemsListWidget::minimumSizeHint() const {
    return QSize(2 * kSide, 0);
}

void ItemsListWidget::_relayout() {
    const Placement placement = _place(width());
    for (int i = 0; i < int(_cells.size()); ++i)
        _cells[i]->setGeometry(placement.cells[i]);
    if (tail() != ListTail::None)
        _tailCell->setGeometry(placement.tail);
    _lastColumns = _columnsFor();
    // The grid is as tall as its content; a scroll area resizes it to match.
    if (height() != placement.height) {
        setMinimumHeight(placement.height);
        setMaximumHeight(placement.height);
    }
    updateGeometry();
}

void ItemsListWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _relayout();
}

bool ItemsListWidget::event(QEvent *event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        _relayout();
    return QWidget::event(event);
}

void ItemsListWidget::watchScrollArea(QAbstractScrollArea *area) {
    // Drops the previous bar's connections, so only one scroll area at a time can report the end.
    if (_watched)
        disconnect(_watched, nullptr, this, nullptr);
    _watched = area ? area->verticalScrollBar() : nullptr;
    if (!_watched)
        return;
    connect(_watched, &QScrollBar::valueChanged, this, &ItemsListWidget::_checkEnd);
    // The range counts too: when the content changes length, the view may be near the end without
    // any scrolling.
    connect(_watched, &QScrollBar::rangeChanged, this, &ItemsListWidget::_checkEnd);
}

void ItemsListWidget::_checkEnd() {
    if (!_watched || tail() != ListTail::None)
        return;
    const int maximum = _watched->maximum();
    // A maximum of 0 means everything fits, and nothing is reported. With a maximum of 1500,
    // reports start at 1400.
    if (maximum <= 0 || _watched->value() < maximum - kEndDistance)
        return;
    // Once per content length: the next report waits for the list to grow.
    if (maximum == _endReportedAtMaximum)
        return;
    _endReportedAtMaximum = maximum;
    emit endReached();
}

QScrollArea *ItemsListWidget::wrapInScrollArea(QWidget *parent) {
    auto *area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area becomes the grid's parent and owner, so deleting the area deletes the grid with it.
    area->setWidget(this);
    MyCustomScrollBehavior::apply(area);
    watchScrollArea(area);
    return area;
}

#include "moc_items_list_widget.cpp"
