#pragma once

#include "core/repositories/tops/tops_notifier.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ListTailCell;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TopEntryWidget;

// One ranked chart ("250series", "250movie" or "boxoffice"), entries one
// under another. The 250 charts grow a page at a time near the end; the box
// office is one page.
class TopsPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Empty, Entries };
    static constexpr int endDistance = 100;
    static constexpr int backdropHeight = 400;

    explicit TopsPage(QString action, QWidget *parent = nullptr);
    ~TopsPage() override;

    static QString titleFor(const QString &action);
    bool isBoxOffice() const { return _action == QLatin1String("boxoffice"); }

    const QString &action() const { return _action; }
    Content content() const { return _content; }
    QList<TopEntryWidget *> entries() const { return _entries; }
    // The row under the entries: progress while a page loads, else retry.
    ListTailCell *progressRow() const { return _progress; }
    QWidget *divider() const { return _divider; }
    QLabel *titleLabel() const { return _title; }
    QScrollArea *scrollArea() const { return _scroll; }
    TopsList *list() const { return _list; }

    // Asks for the next page when the chart pages and the end is near.
    void checkEnd();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _sync();

    QString _action;
    TopsList *_list = nullptr;
    QPointer<StateNotifier> _followed;
    Content _content = Content::Loading;
    QLabel *_title = nullptr;
    QWidget *_divider = nullptr;
    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_empty = nullptr;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_rows = nullptr;
    ListTailCell *_progress = nullptr;
    QList<TopEntryWidget *> _entries;
};
