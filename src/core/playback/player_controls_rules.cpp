/*
 * Decides what a key or button press means from a snapshot of the engine's state and returns the
 * decision as a value; nothing here touches the engine. keyAction() covers the playback keys, and
 * extraKeyAction() covers the rest by reducing letters to Latin ones with latinLetter(). A
 * KeyAction can then go to keyIndication() for its on-screen text, together with the state from
 * before the action was applied.
 */
#include "core/playback/player_controls_rules.h"

#include "core/format/number_format.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace PlayerControlsRules {

QString formatTime(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    // 3725 seconds give 1 hour, 3725 % 3600 = 125 and so 2 minutes, and 5 seconds: "01:02:05".
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    auto two = [](qint64 value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    if (hours > 0)
        return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(rest);
    return two(minutes) + QLatin1Char(':') + two(rest);
}

// A known key is marked handled even when its kind stays None, so a press at a limit is swallowed
// instead of being passed on.
KeyAction keyAction(int key, const EngineState &state) {
    KeyAction action;
    switch (key) {
    case Qt::Key_Right: {
        action.handled = true;
        const qint64 target = state.positionMs + 10000;
        // A jump that would reach the end is dropped, not shortened: at 55000 of 60000 ms the
        // target 65000 does nothing. A duration of 0 therefore blocks forward seeks too.
        if (target < state.durationMs) {
            action.kind = KeyAction::Kind::Seek;
            action.positionMs = target;
        }
        break;
    }
    case Qt::Key_Left: {
        action.handled = true;
        const qint64 target = state.positionMs - 10000;
        // Likewise at the start: from 8000 ms the target is -2000 and the position stays; from
        // exactly 10000 ms it is 0, which is also refused.
        if (target > 0) {
            action.kind = KeyAction::Kind::Seek;
            action.positionMs = target;
        }
        break;
    }
    case Qt::Key_Space:
        action.handled = true;
        if (!state.completed)
            action.kind = state.playing ? KeyAction::Kind::Pause : KeyAction::Kind::Play;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        action.handled = true;
        action.kind = KeyAction::Kind::ToggleFullScreen;
        break;
    case Qt::Key_Up:
        action.handled = true;
        if (state.volume < 100) {
            action.kind = KeyAction::Kind::Volume;
            action.volume = std::min(100, state.volume + 10);
        }
        break;
    case Qt::Key_Down:
        action.handled = true;
        if (state.volume > 0) {
            action.kind = KeyAction::Kind::Volume;
            action.volume = std::max(0, state.volume - 10);
        }
        break;
    default:
        break;
    }
    return action;
}

char latinLetter(int key, quint32 nativeScanCode) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return char('A' + (key - Qt::Key_A));
    // ISIRI 9147: the Persian letter on each Latin key.
    static const std::pair<char16_t, char> persian[] = {
        {u'ض', 'Q'}, {u'ص', 'W'}, {u'ث', 'E'}, {u'ق', 'R'}, {u'ف', 'T'}, {u'غ', 'Y'}, {u'ع', 'U'},
        {u'ه', 'I'}, {u'خ', 'O'}, {u'ح', 'P'}, {u'ش', 'A'}, {u'س', 'S'}, {u'ی', 'D'}, {u'ب', 'F'},
        {u'ل', 'G'}, {u'ا', 'H'}, {u'ت', 'J'}, {u'ن', 'K'}, {u'م', 'L'}, {u'ظ', 'Z'}, {u'ط', 'X'},
        {u'ز', 'C'}, {u'ر', 'V'}, {u'ذ', 'B'}, {u'د', 'N'}, {u'پ', 'M'}};
    // Qt reports a non-Latin letter key as its Unicode code point, so the key compares directly
    // with the character.
    for (const auto &[letter, latin] : persian)
        if (key == int(letter))
            return latin;
    // X11 key codes of the letter rows (evdev + 8), for layouts not listed above.
    static const char *const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const quint32 firstCode[] = {24, 38, 52};
    // Code 41 falls in the second row, 41 - 38 = 3, which is 'F'. Codes between the rows, such as
    // 34 to 37, match none and end in 0.
    for (int row = 0; row < 3; ++row) {
        const quint32 length = quint32(std::strlen(rows[row]));
        if (nativeScanCode >= firstCode[row] && nativeScanCode < firstCode[row] + length)
            return rows[row][nativeScanCode - firstCode[row]];
    }
    return 0;
}

ExtraKey extraKeyAction(int key, quint32 nativeScanCode) {
    ExtraKey action;
    if (key == Qt::Key_Escape) {
        action.kind = ExtraKey::Kind::Escape;
        return action;
    }
    // Tested before the letters, because latinLetter() falls back to the key's place and could
    // read a question mark typed on a letter key as that letter.
    if (key == Qt::Key_F1 || key == Qt::Key_Question || key == 0x061F /* Persian question mark */) {
        action.kind = ExtraKey::Kind::ShowKeys;
        return action;
    }
    switch (latinLetter(key, nativeScanCode)) {
    case 'F':
        action.kind = ExtraKey::Kind::ToggleFullScreen;
        break;
    case 'M':
        action.kind = ExtraKey::Kind::ToggleMute;
        break;
    case 'H':
        action.kind = ExtraKey::Kind::ShowKeys;
        break;
    default:
        break;
    }
    return action;
}

qint64 skipTarget(const EngineState &state, int deltaSeconds) {
    // The division drops the milliseconds first: 12700 ms and +10 give 12 + 10 = 22, so 22000.
    const qint64 target = (state.positionMs / 1000 + deltaSeconds) * 1000;
    // With no known duration the target is its own upper limit, so only the lower bound acts. A
    // negative target would put that limit below 0, and std::clamp needs ordered bounds, hence the
    // max: 4000 ms and -10 give -6000, and the result is 0.
    const qint64 upper = state.durationMs > 0 ? state.durationMs : target;
    return std::clamp<qint64>(target, 0, std::max<qint64>(0, upper));
}

QString volumeIndication(int volume) {
    if (volume <= 0)
        return QStringLiteral("بی‌صدا");
    return QStringLiteral("صدا ") + formatPersianNumber(QString::number(volume)) + QStringLiteral("٪");
}

QString keyIndication(const KeyAction &action, const EngineState &before) {
    switch (action.kind) {
    case KeyAction::Kind::Play:
        return QStringLiteral("پخش");
    case KeyAction::Kind::Pause:
        return QStringLiteral("مکث");
    case KeyAction::Kind::Seek:
        // The direction comes from comparing the target with the old position, and the wording is
        // fixed at ten seconds, so it must change along with the step in keyAction().
        return action.positionMs >= before.positionMs ? QStringLiteral("۱۰ ثانیه جلو") : QStringLiteral("۱۰ ثانیه عقب");
    case KeyAction::Kind::Volume:
        return volumeIndication(action.volume);
    // Named instead of left to a default, so the compiler can warn when a new kind has no text.
    case KeyAction::Kind::ToggleFullScreen:
    case KeyAction::Kind::None:
        break;
    }
    return {};
}

} // namespace PlayerControlsRules
