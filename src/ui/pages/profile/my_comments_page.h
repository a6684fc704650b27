#pragma once

#include <QWidget>

class MyCommentsList;
class QScrollArea;
class QVBoxLayout;

// The comments the signed-in user has written, a page at a time as the list
// is scrolled to its end.
class MyCommentsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int endDistance = 100;

    explicit MyCommentsPage(QWidget *parent = nullptr);

    MyCommentsList *list() const { return _list; }
    QScrollArea *scrollArea() const { return _scroll; }
    QList<QWidget *> cards() const { return _cards; }

    void checkEnd();

private:
    void _append(int from);

    MyCommentsList *_list = nullptr;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_rows = nullptr;
    QWidget *_retry = nullptr;
    QList<QWidget *> _cards;
};
