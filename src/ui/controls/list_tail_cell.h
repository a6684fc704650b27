#pragma once

#include "core/state/list_tail.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

// The cell that closes a paged grid: a spinner while the next page loads, or,
// once a later page could not be had, a short message with a retry button.
// Hidden when there is nothing to say.
class ListTailCell : public QWidget {
    Q_OBJECT
public:
    static QString failureText() { return QStringLiteral("ادامهٔ فهرست دریافت نشد."); }
    static QString retryText() { return QStringLiteral("تلاش مجدد"); }

    explicit ListTailCell(QWidget *parent = nullptr);

    void setTail(ListTail tail);
    ListTail tail() const { return _tail; }
    QPushButton *retryButton() const { return _retry; }
    // Puts the cell in the place after `count` cells of a grid of `columns`,
    // or takes it out of sight when there is nothing to say.
    void placeIn(QGridLayout *grid, int count, int columns);

signals:
    void retryRequested();

private:
    ListTail _tail = ListTail::None;
    QWidget *_spinner = nullptr;
    QWidget *_failure = nullptr;
    QPushButton *_retry = nullptr;
};
