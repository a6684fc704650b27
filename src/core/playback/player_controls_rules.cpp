#include "core/playback/player_controls_rules.h"

#include <algorithm>

namespace PlayerControlsRules {

QString formatTime(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    auto two = [](qint64 value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    if (hours > 0)
        return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(rest);
    return two(minutes) + QLatin1Char(':') + two(rest);
}

KeyAction keyAction(int key, const EngineState &state) {
    KeyAction action;
    switch (key) {
    case Qt::Key_Right: {
        action.handled = true;
        const qint64 target = state.positionMs + 10000;
        if (target < state.durationMs) {
            action.kind = KeyAction::Kind::Seek;
            action.positionMs = target;
        }
        break;
    }
    case Qt::Key_Left: {
        action.handled = true;
        const qint64 target = state.positionMs - 10000;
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

qint64 skipTarget(const EngineState &state, int deltaSeconds) {
    const qint64 target = (state.positionMs / 1000 + deltaSeconds) * 1000;
    const qint64 upper = state.durationMs > 0 ? state.durationMs : target;
    return std::clamp<qint64>(target, 0, std::max<qint64>(0, upper));
}

} // namespace PlayerControlsRules
