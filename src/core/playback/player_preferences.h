#pragma once

#include "core/state/state_cell.h"

#include <QString>

// How the picture fills the player: inside the window, or covering it.
enum class VideoFit { Contain, Cover };

// The app-wide playback preference cells. They hold their values for the
// whole process: the settings page and each player start overwrite them from
// the service's record; the player and the caption view read them.
struct PlayerPreferences {
    StateCell<int> selectedPlayQualityProvider{0};          // 0 "480", 1 "720", 2 "1080"
    StateCell<int> selectedAudioTypeProvider{1};            // 0 dubbed, 1 the version's own audio
    StateCell<int> selectedSubtitleTypeProvider{0};         // 0 Persian, 1 English, 2 none
    StateCell<int> selectedSubtitleEnglishPersian{0};       // dual captions: 0 off, 1 on
    StateCell<int> selectedSubtitlePosition{1};             // 1 bottom, 2 top
    StateCell<int> selectedSubtitleSizeProvider{0};         // 0..4
    StateCell<int> selectedSubtitleColorProvider{0};        // 0 white, 1 yellow, 2 cyan, 3 green
    StateCell<int> selectedSubtitleBackgroundColorProvider{0}; // 0 none, 1 translucent black, 2 black
    StateCell<int> selectedVideoSpeedProvider{1};           // index, see playbackRate
    StateCell<bool> showSettingsOverlay{false};
    StateCell<bool> showControlsProvider{false};
    StateCell<VideoFit> videoFitProvider{VideoFit::Contain};

    // Quality text of an index: 0 "480", 1 "720", 2 "1080", other "720".
    static QString qualityText(int index);
    // Index of a quality text: "480" 0, "720" 1, "1080" 2, other 1.
    static int qualityIndex(const QString &text);
    // Speed index to rate: 0 0.5, 1 1.0, 2 1.5, 3 2.0, 4 1.1, 5 1.2, other 1.0.
    static double playbackRate(int speedIndex);
};

// The cells of this process.
PlayerPreferences &playerPreferences();
