/*
 * Maps the stored quality and speed indexes to the texts and rates playback needs, and gives
 * access to the one shared set of cells.
 */
#include "core/playback/player_preferences.h"

#include "core/state/state_container.h"

QString PlayerPreferences::qualityText(int index) {
    switch (index) {
    case 0:
        return QStringLiteral("480");
    case 2:
        return QStringLiteral("1080");
    default:
        return QStringLiteral("720");
    }
}

int PlayerPreferences::qualityIndex(const QString &text) {
    // The match is exact: "1080p" or an empty text yields 1.
    if (text == QLatin1String("480"))
        return 0;
    if (text == QLatin1String("1080"))
        return 2;
    return 1;
}

// Indexes don't ascend by speed: 4 is 1.1, slower than 2.
double PlayerPreferences::playbackRate(int speedIndex) {
    switch (speedIndex) {
    case 0:
        return 0.5;
    case 2:
        return 1.5;
    case 3:
        return 2.0;
    case 4:
        return 1.1;
    case 5:
        return 1.2;
    default:
        return 1.0;
    }
}

PlayerPreferences &playerPreferences() { return StateContainer::instance().obtain<PlayerPreferences>(); }
