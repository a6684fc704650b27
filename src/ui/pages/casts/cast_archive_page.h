#pragma once

#include "core/repositories/cast/cast_archive_notifier.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CastCard;
class ListTailCell;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;

// The artists archive: a searchable grid of people filtered by gender. The
// gender and the search text are app-wide, so the screen reopens with the
// last choice; the list of each gender and text lives for the process.
class CastArchivePage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Empty, Cards };
    static constexpr int searchDelayMs = 2000;
    static constexpr int endDistance = 100;
    static constexpr int backdropHeight = 400;

    explicit CastArchivePage(QWidget *parent = nullptr);
    ~CastArchivePage() override;

    Content content() const { return _content; }
    QList<CastCard *> cards() const { return _cards; }
    QList<QPushButton *> genderButtons() const { return _genders; }
    QLineEdit *searchField() const { return _search; }
    QToolButton *clearButton() const { return _clear; }
    QTimer *searchTimer() const { return _timer; }
    QScrollArea *scrollArea() const { return _scroll; }
    ListTailCell *tailCell() const { return _tail; }
    CastArchiveList *list() const { return _list; }
    int columnCount() const { return _columns; }
    static bool isPink(const QPushButton *button);

    // What the search timer does when it fires: stores the text and starts
    // the current gender's list again from page 1.
    void applySearch();
    void clearSearch();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _typed(const QString &text);
    void _follow(bool restart);
    void _sync();
    void _syncGenders();
    void _placeCards(bool force);
    void _checkEnd();

    CastArchiveList *_list = nullptr;
    QPointer<StateNotifier> _followed;
    Content _content = Content::Loading;
    QList<QPushButton *> _genders;
    QLineEdit *_search = nullptr;
    QToolButton *_clear = nullptr;
    QTimer *_timer = nullptr;
    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_empty = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_gridHost = nullptr;
    QGridLayout *_grid = nullptr;
    QList<CastCard *> _cards;
    ListTailCell *_tail = nullptr;
    int _columns = 0;
};
