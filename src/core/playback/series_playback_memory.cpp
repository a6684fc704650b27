/*
 * Keeps a per-series record of playback choices in one JSON object of the local store, using
 * member order as the record of use. recall() and remember() both load that object, pass it
 * through readable() and updated(), which touch no storage, and write the result back. Since
 * ordered_json keeps insertion order, the first member is the least recently used series and the
 * last the most recent. Storage errors are logged and swallowed in load() and store(), so callers
 * see empty choices instead of an exception.
 */
#include "core/playback/series_playback_memory.h"

#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <QDebug>

namespace {

using json = nlohmann::ordered_json;

// These names are the stored format: changing one makes fromJson() read that choice as unset in
// entries already saved.
constexpr const char *kAudio = "audio";
constexpr const char *kSubtitle = "subtitle";
constexpr const char *kDual = "dual";
constexpr const char *kQuality = "quality";

std::optional<int> field(const json &entry, const char *key, int highest) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer())
        return std::nullopt;
    // Checked at 64 bits before narrowing: 4294967297 is rejected here, whereas cast to int first
    // it could pass as 1.
    const auto value = it->get<long long>();
    if (value < 0 || value > highest)
        return std::nullopt;
    return int(value);
}

// An unset choice writes no member at all, so reading the entry back gives an empty field and not
// a 0.
void put(json &entry, const char *key, const std::optional<int> &value) {
    if (value)
        entry[key] = *value;
}

QString storeKey() { return QString::fromLatin1(StoreKeys::seriesPlayback); }

// The stored value, or null when the store cannot give it.
QCoro::Task<json> load() {
    try {
        co_return co_await LocalStorageCore().read(storeKey());
    } catch (const std::exception &e) {
        qDebug().noquote() << "Series playback memory unreadable:" << e.what();
        co_return json();
    }
}

QCoro::Task<void> store(json value) {
    try {
        co_await LocalStorageCore().save(storeKey(), std::move(value));
    } catch (const std::exception &e) {
        qDebug().noquote() << "Series playback memory not saved:" << e.what();
    }
}

} // namespace

// The tests ask whether a field is set, not whether it is nonzero, so a newer 0 replaces an older
// 1.
void SeriesChoices::merge(const SeriesChoices &newer) {
    if (newer.audioType)
        audioType = newer.audioType;
    if (newer.subtitleType)
        subtitleType = newer.subtitleType;
    if (newer.dualCaptions)
        dualCaptions = newer.dualCaptions;
    if (newer.quality)
        quality = newer.quality;
}

// The value is taken as given; ranges are applied only when fromJson() reads the entry back.
std::optional<SeriesChoices> SeriesChoices::forPreference(const QString &serviceKey, int value) {
    SeriesChoices choice;
    if (serviceKey == QLatin1String("enable"))
        choice.subtitleType = value;
    else if (serviceKey == QLatin1String("sub_en_fa"))
        choice.dualCaptions = value;
    else if (serviceKey == QLatin1String("quality"))
        choice.quality = value;
    else
        return std::nullopt;
    return choice;
}

json SeriesChoices::toJson() const {
    json entry = json::object();
    put(entry, kAudio, audioType);
    put(entry, kSubtitle, subtitleType);
    put(entry, kDual, dualCaptions);
    put(entry, kQuality, quality);
    return entry;
}

SeriesChoices SeriesChoices::fromJson(const json &entry) {
    SeriesChoices choices;
    if (!entry.is_object())
        return choices;
    choices.audioType = field(entry, kAudio, 1);
    choices.subtitleType = field(entry, kSubtitle, 2);
    choices.dualCaptions = field(entry, kDual, 1);
    choices.quality = field(entry, kQuality, 2);
    return choices;
}

json SeriesPlaybackMemory::readable(const json &stored) {
    json kept = json::object();
    if (!stored.is_object())
        return kept;
    // Each entry goes through SeriesChoices and back, which drops unknown members and out-of-range
    // values. An entry left with no choice disappears, and the order of the rest is unchanged.
    for (const auto &[postId, entry] : stored.items()) {
        const SeriesChoices choices = SeriesChoices::fromJson(entry);
        if (!postId.empty() && !choices.empty())
            kept[postId] = choices.toJson();
    }
    return kept;
}

json SeriesPlaybackMemory::updated(const json &stored, const QString &postId, const SeriesChoices &choices) {
    json kept = readable(stored);
    const std::string key = postId.toStdString();
    SeriesChoices merged;
    // Assigning to an existing key would leave it at its old position, so the entry is copied out
    // and erased, then inserted again at the end.
    if (const auto it = kept.find(key); it != kept.end()) {
        merged = SeriesChoices::fromJson(*it);
        kept.erase(key);
    }
    merged.merge(choices);
    if (!merged.empty())
        kept[key] = merged.toJson(); // last: the most recently used
    // The front holds the oldest series, so 201 entries lose the first one. It is a loop because a
    // stored object may be over the limit by more than one.
    while (kept.size() > std::size_t(capacity))
        kept.erase(kept.begin());
    return kept;
}

QCoro::Task<SeriesChoices> SeriesPlaybackMemory::recall(QString postId) {
    if (postId.isEmpty())
        co_return SeriesChoices{};
    const json stored = co_await load();
    const json kept = readable(stored);
    const std::string key = postId.toStdString();
    const auto it = kept.find(key);
    // A series without an entry returns here, so looking it up writes nothing to the store.
    if (it == kept.end())
        co_return SeriesChoices{};
    const SeriesChoices choices = SeriesChoices::fromJson(*it);
    // Watching a series again keeps its memory among the most recent.
    const json next = updated(stored, postId, {});
    // The comparison is sensitive to member order. If the series was already last and nothing had
    // to be dropped, both values are equal and the write is skipped.
    if (next != stored)
        co_await store(next);
    co_return choices;
}

QCoro::Task<void> SeriesPlaybackMemory::remember(QString postId, SeriesChoices choices) {
    if (postId.isEmpty() || choices.empty())
        co_return;
    const json stored = co_await load();
    co_await store(updated(stored, postId, choices));
}
