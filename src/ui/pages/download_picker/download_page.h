#pragma once

#include "core/downloads/download_manager.h"
#include "core/models/single_data_model.h"
#include "ui/pages/download_picker/download_picker_state.h"

#include <QCoro/QCoroTask>
#include <QMultiHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class CollapsibleBody;
class DownloadLinkSheet;
class QVBoxLayout;
class ToggleArrow;
class ToggleHeader;

// The download section of a title page: every downloadable file of the title
// as its download offer lists it, by movie section (no subtitle, subtitled,
// dubbed) or by season and quality. Each link goes through one bottom sheet
// that hands it to the in-app queue, to the browser or to the clipboard; a
// season's quality can also be copied or queued whole. Opening a part grows
// only that part; nothing else is rebuilt.
class DownloadPage : public QWidget {
    Q_OBJECT
public:
    // Queues one download (the download manager's enqueueDownload).
    using Enqueuer = std::function<QCoro::Task<DownloadManager::EnqueueOutcome>(
        QString url, QString fileName, bool isMovie, QString posterURL)>;
    // The queue every page uses; an empty one puts the download manager back.
    static void setEnqueuer(Enqueuer enqueuer);
    static Enqueuer enqueuer();

    // What the title page registers to build this section from its record.
    static std::function<QWidget *(const SingleDataModel &record, const QString &titleId)> sectionFactory();

    // `type` is the title's type ("series" or empty lays the offer out by
    // seasons); `poster` goes to the queue with each download.
    DownloadPage(Dl dl, QString type, QString poster, QWidget *parent = nullptr);
    ~DownloadPage() override;

    // The title the offer belongs to, so a download queued here can be
    // watched offline with its captions and dub.
    void setTitle(SingleDataModel record, QString titleId);

    bool isSeriesLayout() const { return _series; }
    const DownloadPickerState &state() const { return _state; }

    // Opens or closes a movie section (by title), a season (by key) or a
    // season's quality row (by season key and position).
    void toggleSection(const QString &title);
    void toggleSeason(const QString &season);
    void toggleQuality(const QString &season, int position);
    // The opened part of a section, season or quality row (null when it is not shown).
    CollapsibleBody *body(DownloadPickerState::Kind kind, const QString &key) const;

    // Offers one link in the link sheet.
    void launchUrl(const QString &link);
    // Puts the text on the clipboard and says so.
    void copyUrlToClipboard(const QString &text);
    // Queues every episode of a quality row that has a link, one after another.
    void downloadGroup(const Item &item);
    // The link sheet while it is shown.
    DownloadLinkSheet *sheet() const;

private:
    struct PartView {
        QPointer<CollapsibleBody> body;
        QPointer<ToggleArrow> arrow;
    };

    void _buildMovie();
    void _buildSeries();
    QWidget *_movieTile(const Item &item, QWidget *parent);
    QWidget *_seasonContent(const QString &season, const Series &offer, QWidget *parent);
    QWidget *_qualityRow(const QString &season, int position, const Item &item, QWidget *parent);
    QWidget *_qualityContent(const Item &item, QWidget *parent);
    QWidget *_episodeCell(const Episode &episode, int position, QWidget *parent);
    // A header with its arrow and the part it opens, registered under its key.
    CollapsibleBody *_part(DownloadPickerState::Kind kind, const QString &key, ToggleHeader *header,
                           QVBoxLayout *column, QWidget *parent, std::function<QWidget *(QWidget *)> build);
    void _toggle(DownloadPickerState::Kind kind, const QString &key);
    void _showSheet(const QString &link, bool inAppAllowed);
    void _enqueueFromSheet(const QString &link);
    void _announceOffline(const QStringList &links) const;
    // The name handed to the queue with a link (see OfflineEntry::suggestedFileName),
    // `fallback` when the title record does not know the link.
    QString _fileNameFor(const QString &link, const QString &fallback) const;
    void _noteCompanions(const QString &link);

    Dl _dl;
    std::optional<SingleDataModel> _record;
    QString _titleId;
    bool _series;
    QString _poster;
    DownloadPickerState _state;
    QVBoxLayout *_column;
    QMultiHash<QString, PartView> _parts[3];
    QPointer<DownloadLinkSheet> _sheet;
    bool _sheetPending = false;
};
