/*
 * Finds which film version or episode a download link stands for and keeps the answer in a form
 * that needs no title record afterwards. fromRecord searches the series offers first, then the
 * film sections, and collects companion links from the download offer and from the online version
 * that fits best. toJson and fromJson carry the result, apart from the service position, and drop
 * or refuse what they cannot read. suggestedFileName builds a name from the stored season, episode
 * and quality, while companionPath needs only the video's path, the kind and, for audio, the link.
 */
#include "core/offline/offline_entry.h"

#include "core/downloads/download_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

QString text(const std::optional<QString> &value) { return value.value_or(QString()); }

// "720", "720p", "720p x265" all name the 720 version.
QString qualityDigits(const QString &quality) {
    // Only the leading digits count, so "720p x265" and " 720" both give "720". Text that does not
    // begin with three or four digits is compared as it stands, trimmed: "HD " gives "HD".
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{3,4})"));
    const auto match = digits.match(quality);
    return match.hasMatch() ? match.captured(1) : quality.trimmed();
}

// Season key of the download offer → index into the combined season list:
// "1".."N" are the regular seasons, anything else (the special "00") comes
// after them in the order the record lists its further seasons.
std::optional<int> seasonIndex(const SingleDataModel &record, const Dl &dl, const QString &key) {
    bool numeric = false;
    const int number = key.toInt(&numeric);
    const int regular = int(record.regularSeasonCount());
    // A regular key maps straight to its zero-based place: "2" gives 1. "00" converts to 0 and so
    // fails the lower bound, and a key that is not a number fails the first test; both go on to
    // the count below.
    if (numeric && number >= 1 && number <= regular)
        return number - 1;
    // Counts the further seasons that stand before the wanted key. With three regular seasons and
    // the keys "00", "1", "2", "3", the key "00" is met with a count of 0 and gets index 3, the
    // first place after the regular ones.
    int special = 0;
    for (const auto &[otherKey, offer] : dl.series) {
        bool otherNumeric = false;
        const int other = otherKey.toInt(&otherNumeric);
        if (otherNumeric && other >= 1 && other <= regular)
            continue;
        // A further season that the combined list does not reach yields none, because fromRecord
        // uses the result as an index into that list without testing it again.
        if (otherKey == key)
            return regular + special < record.combinedSeasons().size() ? std::optional<int>(regular + special)
                                                                       : std::nullopt;
        ++special;
    }
    return std::nullopt;
}

void addCompanion(QList<Companion> &list, CompanionKind kind, const QString &url) {
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    // Callers pass whatever the record holds, including empty text for a missing link, and rely on
    // this test to drop it. Only http and https addresses become companions, and each starts as
    // not yet complete.
    if (url.isEmpty() || !parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    list.append(Companion{kind, url, false});
}

// Picks in three passes: the same quality, else the first version with captions, else the first
// version; null comes back only for an empty list. A quality match wins even when it has no
// captions. Asked for "480" among "720" without captions and "1080" with them, it returns "1080".
// The pointer refers into the caller's list, which must outlive its use.
template <typename Version, typename Pick>
const Version *versionAt(const QList<Version> &versions, const QString &quality, Pick hasCaptions) {
    for (const Version &v : versions)
        if (qualityDigits(text(v.quality)) == qualityDigits(quality))
            return &v;
    for (const Version &v : versions)
        if (hasCaptions(v))
            return &v;
    return versions.isEmpty() ? nullptr : &versions.first();
}

// These strings are what toJson writes and kindOf reads. Changing one makes companions already
// stored under the old string unknown, and fromJson then skips them.
const char *kindName(CompanionKind kind) {
    switch (kind) {
    case CompanionKind::PersianCaptions:
        return "fa";
    case CompanionKind::EnglishCaptions:
        return "en";
    case CompanionKind::DubCaptions:
        return "dubCaptions";
    case CompanionKind::DubAudio:
        return "dubAudio";
    }
    return "fa";
}

// Searches by way of kindName, so the spelling lives in one place. A new kind has to be added to
// this list as well, or its stored companions are dropped on reading.
std::optional<CompanionKind> kindOf(const std::string &name) {
    for (CompanionKind kind : {CompanionKind::PersianCaptions, CompanionKind::EnglishCaptions,
                               CompanionKind::DubCaptions, CompanionKind::DubAudio})
        if (name == kindName(kind))
            return kind;
    return std::nullopt;
}

} // namespace

std::optional<OfflineEntry> OfflineEntry::fromRecord(const SingleDataModel &record, const QString &titleId,
                                                     const QString &link) {
    // An empty link has to be refused here: a missing address in the record is read as empty text
    // and would otherwise compare equal to it.
    if (link.isEmpty() || !record.dl)
        return std::nullopt;
    const Dl &dl = *record.dl;
    OfflineEntry entry;
    entry.videoUrl = link;
    entry.titleId = titleId;
    entry.titleEn = text(record.titleEn);
    entry.titleFa = text(record.title);
    entry.cover = text(record.cover);
    entry.regularSeasons = int(record.regularSeasonCount());

    for (const auto &[key, offer] : dl.series) {
        for (const Item &item : offer.items) {
            for (qsizetype e = 0; e < item.episodes.size(); ++e) {
                const Episode &episode = item.episodes[e];
                // Addresses are compared as exact text, and the first match decides the entry.
                if (text(episode.url) != link)
                    continue;
                const std::optional<int> season = seasonIndex(record, dl, key);
                // The link was found but its season has no place in the combined list, so the
                // search ends without an entry instead of recording a wrong season.
                if (!season)
                    return std::nullopt;
                entry.isSeries = true;
                entry.season = *season;
                // The position in the offer's episode list also serves as the index into the
                // online season below, so the two lists have to run in the same order.
                entry.episode = int(e);
                entry.quality = qualityDigits(text(item.quality));
                // Kept in a local variable because the pointer from versionAt refers into it and
                // is read until the companions are added.
                const SeasonList seasons = record.combinedSeasons();
                const PlayOnlineSeries *online = nullptr;
                // The offer may list more episodes than the online season. Then there is no online
                // version, so the entry gets no captions and its audio can come only from the
                // offer.
                if (entry.episode < seasons[entry.season].size())
                    online = versionAt(seasons[entry.season][entry.episode], entry.quality,
                                       [](const PlayOnlineSeries &v) { return v.faVtt || v.enVtt; });
                // Set even when the episode has no online version: the flag says that the record
                // was consulted, and servicePosition then stays unset. Otherwise the position
                // comes from the episode's first version, whatever its quality.
                entry.positionKnown = true;
                if (entry.episode < seasons[entry.season].size() && !seasons[entry.season][entry.episode].isEmpty())
                    entry.servicePosition = seasons[entry.season][entry.episode].first().playCurrent;
                if (online) {
                    addCompanion(entry.companions, CompanionKind::PersianCaptions, text(online->faVtt));
                    addCompanion(entry.companions, CompanionKind::EnglishCaptions, text(online->enVtt));
                    addCompanion(entry.companions, CompanionKind::DubCaptions, text(online->vtt));
                }
                // The nearest source wins: the episode's own audio, then the audio of the whole
                // offer item, then the online version's track. Empty text counts as missing at
                // each step.
                const QString sound = !text(episode.sound).isEmpty() ? text(episode.sound)
                                      : !text(item.sound).isEmpty() ? text(item.sound)
                                      : online                      ? text(online->aac)
                                                                    : QString();
                addCompanion(entry.companions, CompanionKind::DubAudio, sound);
                return entry;
            }
        }
    }
    if (!dl.movie)
        return std::nullopt;
    // The flag marks the dubbed section and decides below whether the online dub track may be
    // used. A link listed in several sections takes the first one in this order.
    const std::pair<const std::optional<Sub> *, bool> sections[] = {
        {&dl.movie->empty, false}, {&dl.movie->sub, false}, {&dl.movie->dub, true}};
    for (const auto &[section, dubbed] : sections) {
        if (!*section)
            continue;
        for (const Item &item : (*section)->items) {
            if (text(item.url) != link)
                continue;
            entry.isSeries = false;
            entry.quality = qualityDigits(text(item.quality));
            entry.positionKnown = true;
            // A film has one position for the whole record, unlike an episode, whose position is
            // read from its online version.
            entry.servicePosition = record.playCurrent;
            const PlayOnlineMovie *online = versionAt(record.playOnlineMovies, entry.quality,
                                                      [](const PlayOnlineMovie &v) { return v.sub || v.subEn; });
            if (online) {
                addCompanion(entry.companions, CompanionKind::PersianCaptions, text(online->sub));
                addCompanion(entry.companions, CompanionKind::EnglishCaptions, text(online->subEn));
                addCompanion(entry.companions, CompanionKind::DubCaptions, text(online->vcc));
            }
            // A dubbed version carries the Persian audio in its own file; the
            // online dub track is timed to the online video, which the others share.
            const QString sound = !text(item.sound).isEmpty() ? text(item.sound)
                                  : (online && !dubbed)        ? text(online->acc)
                                                               : QString();
            addCompanion(entry.companions, CompanionKind::DubAudio, sound);
            return entry;
        }
    }
    return std::nullopt;
}

// Returns null when there is no companion of this kind. The pointer refers into the entry's own
// list, so changing that list can invalidate it.
const Companion *OfflineEntry::companion(CompanionKind kind) const {
    for (const Companion &c : companions)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

// The position fields are left out, so an entry read back has positionKnown false and does not
// compare equal to the one fromRecord made.
nlohmann::ordered_json OfflineEntry::toJson() const {
    // Created as an array so that an entry without companions writes an empty list and not null.
    nlohmann::ordered_json companionList = nlohmann::ordered_json::array();
    for (const Companion &c : companions)
        companionList.push_back({{"kind", kindName(c.kind)}, {"url", c.url.toStdString()}, {"complete", c.complete}});
    return {{"videoUrl", videoUrl.toStdString()},
            {"titleId", titleId.toStdString()},
            {"isSeries", isSeries},
            {"titleEn", titleEn.toStdString()},
            {"titleFa", titleFa.toStdString()},
            {"cover", cover.toStdString()},
            {"season", season},
            {"episode", episode},
            {"regularSeasons", regularSeasons},
            {"quality", quality.toStdString()},
            {"companions", companionList}};
}

std::optional<OfflineEntry> OfflineEntry::fromJson(const nlohmann::ordered_json &json) {
    if (!json.is_object())
        return std::nullopt;
    const auto str = [&json](const char *key) -> std::optional<QString> {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    const auto integer = [&json](const char *key) -> std::optional<int> {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_number_integer())
            return std::nullopt;
        // The bounds keep the narrowing to int exact and the value usable as a list index, which
        // playerArguments relies on when it grows its lists up to it. 0 and 100000 pass; -1 and
        // 100001 count as missing and so refuse the entry.
        const auto value = it->get<int64_t>();
        if (value < 0 || value > 100000)
            return std::nullopt;
        return int(value);
    };
    const auto videoUrl = str("videoUrl"), titleId = str("titleId");
    const auto season = integer("season"), episode = integer("episode"), regular = integer("regularSeasons");
    const auto series = json.find("isSeries");
    if (!videoUrl || videoUrl->isEmpty() || !titleId || !season || !episode || !regular || series == json.end() ||
        !series->is_boolean())
        return std::nullopt;
    OfflineEntry entry;
    entry.videoUrl = *videoUrl;
    entry.titleId = *titleId;
    entry.isSeries = series->get<bool>();
    // Names, cover and quality only affect what is shown or chosen, so a missing one becomes empty
    // text and does not cost the whole entry.
    entry.titleEn = str("titleEn").value_or(QString());
    entry.titleFa = str("titleFa").value_or(QString());
    entry.cover = str("cover").value_or(QString());
    entry.season = *season;
    entry.episode = *episode;
    entry.regularSeasons = *regular;
    entry.quality = str("quality").value_or(QString());
    const auto list = json.find("companions");
    if (list != json.end() && list->is_array()) {
        for (const auto &c : *list) {
            // A malformed companion is passed over alone; the entry and its other companions
            // survive.
            if (!c.is_object() || !c.contains("kind") || !c["kind"].is_string() || !c.contains("url") ||
                !c["url"].is_string())
                continue;
            const auto kind = kindOf(c["kind"].get<std::string>());
            // The first companion of a kind wins. companionPath gives one place for each kind of
            // caption, so a second one would claim the same file.
            if (!kind || entry.companion(*kind))
                continue;
            // Without a proper flag the file counts as incomplete, and presentCompanion will not
            // offer it.
            const bool complete = c.contains("complete") && c["complete"].is_boolean() && c["complete"].get<bool>();
            entry.companions.append(Companion{*kind, QString::fromStdString(c["url"].get<std::string>()), complete});
        }
    }
    return entry;
}

QString companionPath(const QString &videoPath, CompanionKind kind, const QString &url) {
    const QFileInfo video(videoPath);
    QString stem = video.fileName();
    const int dot = stem.lastIndexOf(u'.');
    // Only the last extension goes: "Show.S01E02.mkv" becomes "Show.S01E02". A name whose only dot
    // comes first, such as ".mkv", is kept whole so that the stem is never empty.
    if (dot > 0)
        stem.truncate(dot);
    QString suffix;
    switch (kind) {
    case CompanionKind::PersianCaptions:
        suffix = QStringLiteral(".fa.vtt");
        break;
    case CompanionKind::EnglishCaptions:
        suffix = QStringLiteral(".en.vtt");
        break;
    case CompanionKind::DubCaptions:
        suffix = QStringLiteral(".dub.vtt");
        break;
    case CompanionKind::DubAudio: {
        // The audio keeps its own container's extension when it names a plain one.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{2,4}$"));
        // Taking the path first leaves a query out of the extension: "a.AAC?t=1" gives ".dub.aac".
        // With no link, or an odd extension, the result is ".dub.m4a", so the same link must be
        // passed when the file is written and when it is looked for.
        const QString extension = QFileInfo(QUrl(url).path()).suffix();
        suffix = QStringLiteral(".dub.") + (plain.match(extension).hasMatch() ? extension.toLower() : QStringLiteral("m4a"));
        break;
    }
    }
    return video.dir().filePath(stem + suffix);
}

QString OfflineEntry::suggestedFileName(const QString &link) const {
    // Keeps runs of letters and digits and drops everything between them, so "Show: Part 2"
    // becomes "Show.Part.2". A title without any such run falls back to a fixed word.
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    QStringList parts;
    for (auto it = word.globalMatch(titleEn.isEmpty() ? titleFa : titleEn); it.hasNext();)
        parts << it.next().captured();
    if (parts.isEmpty())
        parts << QStringLiteral("Tarnix");
    if (isSeries) {
        // With three regular seasons, season 1 and episode 4 give "S02E05", while season 3 is past
        // the regular ones and gives "S00E05". Two digits are a minimum: episode index 119 gives
        // "E120".
        const int number = season < regularSeasons ? season + 1 : 0;
        parts << QStringLiteral("S%1E%2")
                     .arg(number, 2, 10, QLatin1Char('0'))
                     .arg(episode + 1, 2, 10, QLatin1Char('0'));
    }
    // "720" is a height: "720p"; an offer's own text ("1080 10bit") keeps its words.
    const QStringList quality = this->quality.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Only the first word can gain the "p", and only when it is a whole number: "HD 720" stays
    // "HD" and "720".
    for (int i = 0; i < quality.size(); ++i) {
        bool number = false;
        quality[i].toInt(&number);
        parts << (i == 0 && number ? quality[i] + QLatin1Char('p') : quality[i]);
    }
    const QString segment = DownloadFileName::lastPathSegment(link);
    // An extension counts only up to six characters with its dot, and not when that dot opens the
    // name. "a.mkv" gives ".mkv"; a longer ending such as ".download" is taken as part of the
    // name, and ".mp4" is used.
    const int dot = segment.lastIndexOf(QLatin1Char('.'));
    const QString extension =
        dot > 0 && segment.size() - dot <= 6 ? segment.mid(dot) : QStringLiteral(".mp4");
    return DownloadFileName::safeComponent(parts.join(QLatin1Char('.')) + extension);
}
