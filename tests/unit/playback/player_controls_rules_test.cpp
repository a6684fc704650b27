#include "core/playback/player_controls_rules.h"

#include <gtest/gtest.h>

using namespace PlayerControlsRules;
using Kind = KeyAction::Kind;

TEST(PlayerControlsRules, TimeTexts) {
    const std::pair<qint64, const char *> cases[] = {{3725, "01:02:05"}, {59, "00:59"}, {425, "07:05"},
                                                     {0, "00:00"},       {-4, "00:00"}, {36000, "10:00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(formatTime(c.first), QString::fromLatin1(c.second)) << c.first;
}

TEST(PlayerControlsRules, KeyTable) {
    EngineState atEightOfSixty{8000, 60000, 100, true, false};
    EngineState nearEnd{55000, 60000, 30, false, false};
    EngineState finished{60000, 60000, 0, false, true};
    struct Case {
        int key;
        EngineState state;
        Kind kind;
        qint64 position;
        int volume;
        bool handled;
    } cases[] = {
        {Qt::Key_Right, nearEnd, Kind::None, 0, 0, true},            // 5 s before the end: nothing
        {Qt::Key_Right, atEightOfSixty, Kind::Seek, 18000, 0, true},
        {Qt::Key_Left, atEightOfSixty, Kind::None, 0, 0, true},      // 00:08: nothing
        {Qt::Key_Left, nearEnd, Kind::Seek, 45000, 0, true},
        {Qt::Key_Space, atEightOfSixty, Kind::Pause, 0, 0, true},
        {Qt::Key_Space, nearEnd, Kind::Play, 0, 0, true},
        {Qt::Key_Space, finished, Kind::None, 0, 0, true},
        {Qt::Key_Return, nearEnd, Kind::ToggleFullScreen, 0, 0, true},
        {Qt::Key_Up, atEightOfSixty, Kind::None, 0, 0, true},        // already 100
        {Qt::Key_Up, nearEnd, Kind::Volume, 0, 40, true},
        {Qt::Key_Down, finished, Kind::None, 0, 0, true},            // already 0
        {Qt::Key_Down, nearEnd, Kind::Volume, 0, 20, true},
        {Qt::Key_A, nearEnd, Kind::None, 0, 0, false},
    };
    for (const Case &c : cases) {
        const KeyAction action = keyAction(c.key, c.state);
        EXPECT_EQ(action.kind, c.kind) << c.key;
        EXPECT_EQ(action.handled, c.handled) << c.key;
        if (c.kind == Kind::Seek) {
            EXPECT_EQ(action.positionMs, c.position) << c.key;
        }
        if (c.kind == Kind::Volume) {
            EXPECT_EQ(action.volume, c.volume) << c.key;
        }
    }
}

TEST(PlayerControlsRules, SkipButtonsStayInsideTheMedia) {
    // Backward at 00:08.7 would ask for −2 s, which the engine counts from the end.
    EXPECT_EQ(skipTarget({8700, 60000}, -10), 0);
    EXPECT_EQ(skipTarget({55000, 60000}, 10), 60000);
    EXPECT_EQ(skipTarget({30400, 60000}, 10), 40000);
    EXPECT_EQ(skipTarget({30400, 60000}, -10), 20000);
}

TEST(PlayerControlsRules, LetterKeysMatchTheirPlaceOnEveryLayout) {
    using Extra = ExtraKey::Kind;
    const struct {
        int key;
        quint32 scanCode;
        Extra kind;
    } cases[] = {
        {Qt::Key_F, 41, Extra::ToggleFullScreen},
        {0x0628 /* ب, Persian layout on F */, 41, Extra::ToggleFullScreen},
        {0x0628, 0, Extra::ToggleFullScreen},            // no scan code: the letter alone
        {0x067E /* پ on M */, 58, Extra::ToggleMute},
        {Qt::Key_M, 0, Extra::ToggleMute},
        {0x0627 /* ا on H */, 43, Extra::ShowKeys},
        {0x061F /* ؟ */, 61, Extra::ShowKeys},
        {Qt::Key_F1, 67, Extra::ShowKeys},
        {0x05D3 /* another layout's letter on F */, 41, Extra::ToggleFullScreen},
        {Qt::Key_Escape, 9, Extra::Escape},
        {0x0634 /* ش on A */, 38, Extra::None},
        {Qt::Key_Space, 65, Extra::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(extraKeyAction(c.key, c.scanCode).kind, c.kind) << std::hex << c.key;
}
