#pragma once

#include <QString>
#include <Qt>
#include <optional>

// What the player's keys and buttons ask of the engine, decided without
// widgets so the rules are tested on their own.
namespace PlayerControlsRules {

// "07:05" under an hour, "01:02:03" from an hour; negative counts as 0.
QString formatTime(qint64 seconds);

// The engine's state when a key or a button is pressed.
struct EngineState {
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    int volume = 100;
    bool playing = false;
    bool completed = false;
};

struct KeyAction {
    enum class Kind { None, Seek, Play, Pause, ToggleFullScreen, Volume };
    Kind kind = Kind::None;
    qint64 positionMs = 0; // Seek
    int volume = 0;        // Volume
    bool handled = false;  // false: the key is passed on
};

// The keyboard table: arrows seek ±10 s only inside the media, space plays
// or pauses (not after the end), enter toggles full screen, up and down
// change the volume by 10 within 0..100.
KeyAction keyAction(int key, const EngineState &state);

// The Latin letter of a letter key, whatever the keyboard layout: Latin
// letters as they are, the letters of the Persian standard layout (ISIRI
// 9147) by the key they sit on, else the key's position (X11 key code).
// 0 when the key is no letter.
char latinLetter(int key, quint32 nativeScanCode);

// Keys beyond the table: F full screen, M mute, H or F1 the sheet of keys,
// Esc leaves full screen (and the player when not in full screen).
struct ExtraKey {
    enum class Kind { None, ToggleFullScreen, ToggleMute, ShowKeys, Escape };
    Kind kind = Kind::None;
};
ExtraKey extraKeyAction(int key, quint32 nativeScanCode);

// The ±10 s buttons: from the position cut to whole seconds, kept inside
// 0..duration so a seek never counts from the end or runs past it.
qint64 skipTarget(const EngineState &state, int deltaSeconds);

// The short text shown over the picture when a key paused, played, sought or
// changed the volume while the controls are hidden ("مکث", "۱۰ ثانیه جلو",
// "صدا ۹۰٪"); empty for keys with nothing to say.
QString keyIndication(const KeyAction &action, const EngineState &before);
// The same for the mute key, with the volume it left.
QString volumeIndication(int volume);

} // namespace PlayerControlsRules
