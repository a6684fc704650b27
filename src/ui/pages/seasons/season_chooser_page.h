#pragma once

#include "core/models/single_data_model.h"
#include "core/state/query.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class AccessLimitPanel;
class EpisodeTile;
class QGridLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QVariantAnimation;
class SeasonRow;

// The screen through which a series is started from its title page: the
// seasons at one side, the chosen season's episodes at the other; pressing an
// episode opens the player on it. In play-last mode the player is opened at
// once on the last episode of the last regular season, with the chooser
// staying underneath. It follows the title query of its id, so a refetch
// (after the player reported a position) updates the episodes' watched marks
// in place, keeping the chosen season.
class SeasonChooserPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Error, AccessLimit, Seasons };

    SeasonChooserPage(QString titleId, bool playLast, QWidget *parent = nullptr);
    ~SeasonChooserPage() override;

    Content content() const { return _content; }
    QString appBarTitle() const;
    QString errorText() const;
    AccessLimitPanel *accessLimitPanel() const { return _access; }

    // The season shown (an index of the combined season list), -1 when none.
    int selectedSeason() const { return _shownSeason; }
    void selectSeason(int seasonIndex);
    QList<SeasonRow *> seasonRows() const { return _rows; }
    QString episodesHeading() const;
    QList<EpisodeTile *> tiles() const { return _tiles; }
    int columnCount() const { return _columns; }
    bool isFadingIn() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _refresh();
    void _show(Content content);
    void _showRecord();
    void _syncSeasonRows(const QList<int> &offered);
    void _showEpisodes();
    void _placeTiles(bool force);
    void _applyFade(double t);
    void _openEpisode(int episode);
    void _playLastOnce();

    QString _titleId;
    bool _playLast;
    bool _playLastChecked = false;
    Query<SingleDataModel> *_query = nullptr; // alive while we watch it
    QPointer<StateNotifier> _queryNotifier;
    Query<SingleDataModel>::Watch _watch;
    std::optional<SingleDataModel> _record; // the record on screen
    Content _content = Content::Loading;
    int _selected = 0;     // the chosen season, kept while the screen lives
    int _shownSeason = -1; // the season whose tiles are built

    QLabel *_appBar;
    QStackedWidget *_stack;
    QWidget *_loading;
    QLabel *_error;
    AccessLimitPanel *_access;
    QWidget *_seasons;
    QVBoxLayout *_rowsColumn;
    QList<SeasonRow *> _rows;
    QLabel *_episodesHeading;
    QWidget *_grid;
    QGridLayout *_gridLayout;
    QList<EpisodeTile *> _tiles;
    int _columns = 0;
    QVariantAnimation *_fade;
};
