#pragma once

#include "core/repositories/seen/seen_notifier.h"
#include "core/home/home_row_layout.h"

#include <QWidget>

class QVBoxLayout;

// The continue-watching row. It draws the signed-in user's watch history
// (the list of the empty filter), not the row's own items; it is absent
// while the list loads, when it fails and when it is empty. Pressing a card
// resumes playback; its trash button deletes the entry after confirmation.
class ContinueWatchingRow : public QWidget {
    Q_OBJECT
public:
    ContinueWatchingRow(const HomeRowPlan &plan, QWidget *parent = nullptr);

    static QString episodeText(const ListElement &entry);
    // Resumes from an entry: the title record decides (see ResumeDecision).
    void resume(const ListElement &entry);
    void confirmDelete(const ListElement &entry);

private:
    void _follow();
    void _rebuild();

    HomeRowPlan _plan;
    SeenNotifier *_list;
    SeenList::Watch _watch;
    QVBoxLayout *_column;
    QWidget *_body = nullptr;
};
