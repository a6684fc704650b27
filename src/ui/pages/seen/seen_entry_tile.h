#pragma once

#include "core/repositories/seen/seen_data_model.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class WatchedProgressBar;

// One watch-history entry, laid out left to right: the poster with a play
// symbol, the name (at most two lines), the episode or the release year, the
// watched time with its progress bar, and a trash button. Pressing the tile
// asks to resume it, the trash button to delete it.
class SeenEntryTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileHeight = 127;

    explicit SeenEntryTile(const ListElement &entry, QWidget *parent = nullptr);

    const ListElement &entry() const { return _entry; }
    QString nameText() const;
    QString episodeText() const;
    QString timeText() const;
    WatchedProgressBar *progressBar() const { return _progress; }
    QAbstractButton *deleteButton() const { return _trash; }

signals:
    void resumeRequested(const ListElement &entry);
    void deleteRequested(const ListElement &entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _wrapName();

    ListElement _entry;
    QString _name;
    QLabel *_nameLabel;
    QLabel *_episode;
    QLabel *_time;
    WatchedProgressBar *_progress;
    QAbstractButton *_trash;
};
