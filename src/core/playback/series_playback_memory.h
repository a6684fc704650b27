#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// What a user chose while watching one series. A field is empty when that
// choice was never made for the series; the app-wide value applies then.
struct SeriesChoices {
    std::optional<int> audioType;    // 0 dubbed, 1 the version's own audio
    std::optional<int> subtitleType; // 0 Persian, 1 English, 2 none
    std::optional<int> dualCaptions; // 0 off, 1 on
    std::optional<int> quality;      // 0 "480", 1 "720", 2 "1080"

    bool empty() const { return !audioType && !subtitleType && !dualCaptions && !quality; }
    // The fields `newer` holds replace these.
    void merge(const SeriesChoices &newer);

    // The choice a preference of the settings panel stands for, by its service
    // key ("enable", "sub_en_fa", "quality"); nothing for the preferences that
    // stay app-wide (size, colour, background, position, speed).
    static std::optional<SeriesChoices> forPreference(const QString &serviceKey, int value);

    // {"audio", "subtitle", "dual", "quality"}, only the fields that are set.
    nlohmann::ordered_json toJson() const;
    // Lenient: a field that is not an integer within its range is left empty,
    // and anything but an object gives no choices at all.
    static SeriesChoices fromJson(const nlohmann::ordered_json &entry);

    bool operator==(const SeriesChoices &) const = default;
};

// The choices remembered for each series, keyed by the series' post id, in
// one entry of the local store. The entry is a JSON object whose members are
// ordered from the least to the most recently used series; only the
// `capacity` most recent are kept. A stored value that cannot be read is
// treated as no memory at all (and replaced by the next choice) — it never
// stops a player.
class SeriesPlaybackMemory {
public:
    SeriesPlaybackMemory() = delete;

    static constexpr int capacity = 200;

    // The series' choices; the series becomes the most recently used one.
    static QCoro::Task<SeriesChoices> recall(QString postId);
    // Adds `choices` to what the series remembers and saves at once.
    static QCoro::Task<void> remember(QString postId, SeriesChoices choices);

    // The pure steps of the two above, on the stored value.
    // The stored value's members in use order, with damaged parts dropped.
    static nlohmann::ordered_json readable(const nlohmann::ordered_json &stored);
    // `stored` with `postId` moved last (merged with `choices`) and the oldest
    // series dropped beyond `capacity`.
    static nlohmann::ordered_json updated(const nlohmann::ordered_json &stored, const QString &postId,
                                          const SeriesChoices &choices);
};
