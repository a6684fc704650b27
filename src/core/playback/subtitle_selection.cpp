/*
 * Picks one of two subtitle addresses from the current preferences; a call may also write the
 * subtitle type back.
 */
#include "core/playback/subtitle_selection.h"

#include "core/playback/player_preferences.h"

QString selectSubtitle(const QString &englishAddress, const QString &persianAddress,
                       PlayerPreferences &preferences) {
    if (preferences.selectedSubtitleEnglishPersian.value() == 1)
        return !persianAddress.isEmpty() ? persianAddress : englishAddress;

    const int type = preferences.selectedSubtitleTypeProvider.value();
    // Type 2 falls on the Persian side, so an address is still returned for it while the stored
    // type stays 2.
    const bool englishPreferred = type == 1;
    const QString &preferred = englishPreferred ? englishAddress : persianAddress;
    const QString &other = englishPreferred ? persianAddress : englishAddress;
    if (!preferred.isEmpty())
        return preferred;
    if (other.isEmpty())
        return {};
    if (type != 2)
        preferences.selectedSubtitleTypeProvider.set(englishPreferred ? 0 : 1);
    return other;
}
