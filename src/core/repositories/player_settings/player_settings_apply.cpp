/*
 * Copies the service's preference record into the live preference cells, in one variant for the
 * settings page and a narrower one for a starting player. Both replace empty fields with the same
 * defaults.
 */
#include "core/repositories/player_settings/player_settings_apply.h"

namespace {
// Presence decides, not the value: a stored speed of 0 stays 0, while an absent speed becomes the
// fallback 1.
int orDefault(const std::optional<qint64> &value, int fallback) {
    return value ? int(*value) : fallback;
}
} // namespace

void applyToCells(const PlayerSettingsDataModel &record, PlayerPreferences &cells) {
    cells.selectedSubtitleTypeProvider.set(orDefault(record.enable, 0));
    cells.selectedPlayQualityProvider.set(orDefault(record.quality, 0));
    cells.selectedSubtitleSizeProvider.set(orDefault(record.size, 0));
    cells.selectedSubtitleColorProvider.set(orDefault(record.color, 0));
    cells.selectedSubtitleBackgroundColorProvider.set(orDefault(record.background, 0));
    cells.selectedSubtitlePosition.set(orDefault(record.subPosition, 1));
    cells.selectedSubtitleEnglishPersian.set(orDefault(record.subEnFa, 0));
    cells.selectedVideoSpeedProvider.set(orDefault(record.speed, 1));
}

void applyForPlayer(const PlayerSettingsDataModel &record, const QStringList &offeredQualities,
                    PlayerPreferences &cells) {
    cells.selectedSubtitleTypeProvider.set(orDefault(record.enable, 0));
    // The default 0 has to pass the check below as well. The offered qualities are texts, so the
    // index is converted before the lookup, and an empty list leaves the cell untouched.
    const int quality = orDefault(record.quality, 0);
    if (offeredQualities.contains(PlayerPreferences::qualityText(quality)))
        cells.selectedPlayQualityProvider.set(quality);
    cells.selectedSubtitleSizeProvider.set(orDefault(record.size, 0));
    cells.selectedSubtitleColorProvider.set(orDefault(record.color, 0));
    cells.selectedSubtitleBackgroundColorProvider.set(orDefault(record.background, 0));
    cells.selectedVideoSpeedProvider.set(orDefault(record.speed, 1));
}
