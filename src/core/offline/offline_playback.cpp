/*
 * Builds the player's arguments for a downloaded video out of files on disk. argumentsForDownload
 * takes the entry from the catalogue, pairs it with its finished file, gathers the other
 * downloaded episodes of the title and passes them to playerArguments, which fills the same record
 * types that online playback uses. Companions pass through presentCompanion on the way, so a file
 * that is not there leaves its field unset. Positions come in through a callback with zero-based
 * indexes, or -1 for a film.
 */
#include "core/offline/offline_playback.h"

#include "core/downloads/download_manager.h"
#include "core/offline/offline_catalog.h"
#include "core/playback/caption_loader.h"
#include "core/playback/position_outbox.h"

#include <QFileInfo>
#include <QUrl>

namespace OfflinePlayback {

// The stored flag alone is not enough, since the file may have been removed or emptied after it
// was set; the disk is asked each time.
QString presentCompanion(const LocalVideo &video, CompanionKind kind) {
    const Companion *companion = video.entry.companion(kind);
    if (!companion || !companion->complete)
        return {};
    const QString path = companionPath(video.videoPath, kind, companion->url);
    return QFileInfo(path).isFile() && QFileInfo(path).size() > 0 ? path : QString();
}

namespace {

// Captions are read by the caption loader, which opens only the local files
// it has been told about.
QString captionAddress(const LocalVideo &video, CompanionKind kind) {
    const QString path = presentCompanion(video, kind);
    if (path.isEmpty())
        return {};
    CaptionLoader::allowLocalFile(path);
    // Captions are handed on as file URLs, whereas the dub audio and the video itself are given as
    // plain paths.
    return QUrl::fromLocalFile(path).toString();
}

// Turns empty text into an unset value, so that tests such as the one on version.aac tell whether
// the file is there.
std::optional<QString> optionalText(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

PlayOnlineSeries episodeVersion(const LocalVideo &video, std::optional<qint64> position) {
    PlayOnlineSeries version;
    version.url = video.videoPath;
    version.quality = video.entry.quality;
    version.faVtt = optionalText(captionAddress(video, CompanionKind::PersianCaptions));
    version.enVtt = optionalText(captionAddress(video, CompanionKind::EnglishCaptions));
    version.vtt = optionalText(captionAddress(video, CompanionKind::DubCaptions));
    version.aac = optionalText(presentCompanion(video, CompanionKind::DubAudio));
    // These flags follow from the fields set above and must stay after them. They describe what is
    // on disk, not what the service offers: without a finished audio file, dub is "0".
    version.dub = QString::fromLatin1(version.aac ? "1" : "0");
    version.sub = QString::fromLatin1(version.faVtt ? "1" : "0");
    // The player's numbers are one-based text: season 0 and episode 4 become "1" and "5".
    // argumentsForDownload adds the same one when it asks for a position, and the two have to
    // agree.
    version.season = QString::number(video.entry.season + 1);
    version.part = QString::number(video.entry.episode + 1);
    version.title = QStringLiteral("قسمت ") + QString::number(video.entry.episode + 1);
    version.playCurrent = position.value_or(0);
    return version;
}

} // namespace

QVariantMap playerArguments(const LocalVideo &chosen, const QList<LocalVideo> &downloaded,
                            const std::function<std::optional<qint64>(const QString &, int, int)> &position) {
    const OfflineEntry &entry = chosen.entry;
    if (!entry.isSeries) {
        // A film becomes a record with a single version, the file on disk. Its position travels as
        // startTime, and -1 for season and episode tells the callback that there is no episode.
        SingleDataModel record;
        record.titleEn = entry.titleEn;
        record.title = entry.titleFa;
        record.cover = entry.cover;
        PlayOnlineMovie version;
        version.link = chosen.videoPath;
        version.quality = entry.quality;
        version.sub = optionalText(captionAddress(chosen, CompanionKind::PersianCaptions));
        version.subEn = optionalText(captionAddress(chosen, CompanionKind::EnglishCaptions));
        version.vcc = optionalText(captionAddress(chosen, CompanionKind::DubCaptions));
        version.acc = optionalText(presentCompanion(chosen, CompanionKind::DubAudio));
        version.dub = QString::fromLatin1(version.acc ? "1" : "0");
        record.playOnlineMovies = {version};
        return {
            {QStringLiteral("isSeries"), false},
            {QStringLiteral("movieData"), QVariant::fromValue(record)},
            {QStringLiteral("startTime"), position(entry.titleId, -1, -1).value_or(0)},
            {QStringLiteral("postID"), entry.titleId},
            {QStringLiteral("movieCover"), entry.cover},
            {QStringLiteral("offline"), true},
        };
    }

    SeasonList seasons;
    const auto place = [&seasons, &position](const LocalVideo &video) {
        const OfflineEntry &e = video.entry;
        // Fills the gaps with empty places so that an episode keeps its index. Season 2, episode 4
        // in an empty list makes three seasons, the last with five episodes, four of them empty.
        // The reference below is taken only after the list has grown, since appending can move its
        // elements.
        while (seasons.size() <= e.season)
            seasons.append(Season());
        Season &season = seasons[e.season];
        while (season.size() <= e.episode)
            season.append(EpisodeVersions());
        // One version per episode: the player plays the quality of the file on disk.
        season[e.episode] = {episodeVersion(video, position(e.titleId, e.season, e.episode))};
    };
    // Other qualities are left out, so going on to the next episode stays at the chosen quality.
    // The text is compared exactly.
    for (const LocalVideo &video : downloaded)
        if (video.entry.isSeries && video.entry.titleId == entry.titleId && video.videoPath != chosen.videoPath &&
            video.entry.quality == entry.quality)
            place(video);
    // Placed last because place overwrites: should another file hold the same episode, the chosen
    // one takes the spot that selectedEpisodeIndex points to.
    place(chosen);
    // Here startTime is 0 because each episode carries its own position in playCurrent.
    return {
        {QStringLiteral("isSeries"), true},
        {QStringLiteral("seriesData"), QVariant::fromValue(seasons)},
        {QStringLiteral("selectedSeasonIndex"), entry.season},
        {QStringLiteral("selectedEpisodeIndex"), entry.episode},
        {QStringLiteral("startTime"), 0},
        {QStringLiteral("seriesName"), entry.titleEn},
        {QStringLiteral("postID"), entry.titleId},
        {QStringLiteral("movieCover"), entry.cover},
        {QStringLiteral("dataCount"), entry.regularSeasons},
        {QStringLiteral("offline"), true},
    };
}

namespace {
// The entry's address is the key of the download task. A finished task is not enough: its file
// must still exist, or the video is left out.
std::optional<LocalVideo> localVideo(const OfflineEntry &entry) {
    const DownloadTask *task = DownloadManager::instance().task(entry.videoUrl);
    if (!task || !task->isComplete() || !QFileInfo(task->filePath).isFile())
        return std::nullopt;
    return LocalVideo{entry, task->filePath};
}
} // namespace

std::optional<QVariantMap> argumentsForDownload(const QString &taskUrl) {
    const std::optional<OfflineEntry> entry = OfflineCatalog::instance().entry(taskUrl);
    if (!entry)
        return std::nullopt;
    const std::optional<LocalVideo> chosen = localVideo(*entry);
    if (!chosen)
        return std::nullopt;
    QList<LocalVideo> downloaded;
    // The chosen entry turns up here too when it is a series; playerArguments skips it by its path
    // and places it itself. For a film the list stays empty.
    for (const OfflineEntry &other : OfflineCatalog::instance().entries())
        if (other.isSeries && other.titleId == entry->titleId)
            if (const std::optional<LocalVideo> video = localVideo(other))
                downloaded.append(*video);
    return playerArguments(*chosen, downloaded, [](const QString &id, int season, int episode) {
        // A negative season is playerArguments' sign for a film, which the outbox is asked for
        // with empty season and episode. Episodes are asked for with one-based numbers.
        if (season < 0)
            return PositionOutbox::instance().position(id, QString(), QString());
        return PositionOutbox::instance().position(id, QString::number(season + 1), QString::number(episode + 1));
    });
}

} // namespace OfflinePlayback
