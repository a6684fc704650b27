#pragma once

#include "core/models/single_data_model.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// A file that goes with a downloaded video so it can be watched offline as it
// is online: its captions and its separate Persian audio.
enum class CompanionKind { PersianCaptions, EnglishCaptions, DubCaptions, DubAudio };

struct Companion {
    CompanionKind kind = CompanionKind::PersianCaptions;
    QString url;           // where it is fetched from
    bool complete = false; // the whole file is on disk
    bool operator==(const Companion &) const = default;
};

// What a downloaded video is: the title and episode it belongs to and the
// files that go with it. Made when the download is queued from a title page,
// while the title record is at hand; the downloads screen and the offline
// player read it without the network.
struct OfflineEntry {
    QString videoUrl;        // the download's address: its identity in the queue
    QString titleId;
    bool isSeries = false;
    QString titleEn;         // the series' or film's name as the player shows it
    QString titleFa;
    QString cover;
    int season = 0;          // index into the title's seasons (regular, then special), series only
    int episode = 0;         // zero-based, series only
    int regularSeasons = 0;  // how many of the seasons are regular ones
    QString quality;         // "480", "720", "1080" or the offer's own text
    QList<Companion> companions;
    // The service's position of this title or episode in the record the
    // entry was made from (not stored: it is handed to the position outbox).
    bool positionKnown = false;
    std::optional<qint64> servicePosition;

    bool operator==(const OfflineEntry &) const = default;

    // The entry of `link` when it is one of the record's download links (a
    // movie version or an episode); none for any other address. Captions come
    // from the online version of the same episode at the same quality (or any
    // quality, captions do not depend on it); the dub audio from the download
    // offer itself, else from that online version.
    static std::optional<OfflineEntry> fromRecord(const SingleDataModel &record, const QString &titleId,
                                                  const QString &link);

    nlohmann::ordered_json toJson() const;
    // None when a required field is missing or has the wrong type.
    static std::optional<OfflineEntry> fromJson(const nlohmann::ordered_json &json);

    const Companion *companion(CompanionKind kind) const;

    // A file name that says what the video is, for a link whose own name
    // does not: "Title.Name.S01E02.720p.mp4" (a special episode is season
    // 0), "Title.Name.720p.mkv" for a film; the extension is the link's.
    QString suggestedFileName(const QString &link) const;
};

// Where a companion of `videoPath` lives: beside it, named after it
// ("Show.S01E02.mkv" → "Show.S01E02.fa.vtt", ".en.vtt", ".dub.vtt", ".dub.m4a").
QString companionPath(const QString &videoPath, CompanionKind kind, const QString &url = QString());
