#pragma once

#include "core/downloads/download_manager.h"
#include "core/models/single_data_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the download section of a title page shows and does, decided without
// widgets: which sections and rows exist, their texts, which links a group
// download takes and under which file names, which entries the link sheet
// offers and which message follows a queue request.
namespace DownloadPickerRules {

// What stands at the start of a section or quality row header.
enum class Leading { NoSubtitle, SubTag, DubTag };

// The label used where a version has neither subtitles nor dubbing.
QString noSubtitleLabel();
// The texts of the two tags ("زیرنویس", "دوبله").
QString tagText(Leading leading);

// "series" (or no type at all) lays the offer out by seasons; anything else as a movie.
bool isSeriesLayout(const QString &type);
// The queue keeps movies and episodes apart: a movie is an offer without seasons.
bool isMovieDownload(const Dl &dl);

// One section of a movie's offer.
struct MovieSection {
    Leading leading = Leading::NoSubtitle;
    QString key; // the section's title: also its open/closed key
    Sub sub;
};
// The sections present, always in the order: no subtitle, subtitled, dubbed.
QList<MovieSection> movieSections(const Dl &dl);

// One movie version as its tile shows it.
struct MovieTile {
    QString title;       // the quality
    QString subtype;     // small box; empty: none
    QString encoderLine; // empty when the version names no encoder
    QString sizeLine;
    QString directLink; // empty: the user has no subscription, the plans button shows instead
    QString soundLink;  // empty: no music button
    QString sampleLink; // empty: no sample button (also when there is no direct link)
    bool tenBitNote = false;
};
MovieTile movieTile(const Item &item);
QString tenBitNoteText();

// "فصل ویژه" for the special season "00", else "فصل" and the key.
QString seasonLabel(const QString &key);
// Open/closed key of a season's quality row.
QString qualityKey(const QString &season, int position);
Leading qualityLeading(const Item &item);
// The texts of a quality row header after its leading tag, in order.
QStringList qualityFacts(const Item &item);

// The episode's own label, or "دانلود قسمت" and its number (from 1).
QString episodeLabel(const Episode &episode, int position);
// Every episode's link followed by a line break, in order.
QString copyAllText(const Item &item);

// The last segment of a link's path (decoded); empty when the path has none.
QString lastPathSegment(const QString &link);

// One link of a group download.
struct QueuedLink {
    QString url;
    QString fileName;
    bool operator==(const QueuedLink &) const = default;
};
// The episodes with a link, in order, each named after its path ("download" when it has none).
QList<QueuedLink> groupLinks(const Item &item);

// The entries of the link sheet.
enum class SheetEntry { InApp, Browser, Copy };
QList<SheetEntry> sheetEntries(bool inAppAllowed);
QString sheetEntryLabel(SheetEntry entry);
// Asset name of the entry's icon.
QString sheetEntryIcon(SheetEntry entry);

// Whether the in-app queue may be offered: a stored session and the user's choice.
struct LinkAccess {
    bool tokenStored = false;
    bool inAppDownload = false;
    bool allowsInApp() const { return tokenStored && inAppDownload; }
};
// Reads both from the store ("inAppDownload" counts as off when it was never stored).
QCoro::Task<LinkAccess> readLinkAccess();

// A message bar after a queue request.
struct Notice {
    QString text;
    bool success = false;
    bool operator==(const Notice &) const = default;
};
// For one link; no outcome means the request failed (or the user picked no folder).
Notice enqueueNotice(std::optional<DownloadManager::EnqueueOutcome> outcome);

// The sheet's line about the files that come with an in-app download, with
// their total size once it is known.
QString companionNote(std::optional<qint64> bytes);

QString copiedText();
QString addedText();
QString groupRefusedText();
QString copyAllLabel();
QString groupDownloadLabel();
QString directDownloadLabel();
QString sampleLabel();
QString plansLabel();

} // namespace DownloadPickerRules
