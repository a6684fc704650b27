#pragma once

#include "core/playback/player_preferences.h"
#include "core/repositories/player_settings/item_selection.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the two preference views show and do, without pixels: the rows in
// order with their visibility, the option buttons of each row, which presses
// are sent to the service, and the size slider's rounding.
class SettingsRows {
public:
    SettingsRows() = delete;

    enum class Row { DualCaptions, SubtitleType, Position, Size, Color, Background, Quality, Speed };

    // Top to bottom. The settings page ends with the quality, the player's
    // panel with the speed (the player changes the quality itself).
    static QList<Row> rows(bool playerPanel);
    static QString heading(Row row);
    // The service key of the row's preference.
    static QString key(Row row);
    static StateCell<int> *cell(Row row, PlayerPreferences &cells = playerPreferences());

    // The row's option buttons in the order shown (none for the size slider).
    // In the player's panel the English-only choices ("فعال", "انگلیسی",
    // "بالا") are enabled only when the title offers English subtitles.
    static QList<ItemSelection> options(Row row, bool playerPanel, bool offersEnglish,
                                        PlayerPreferences &cells = playerPreferences());

    // Dual captions only while the subtitle type is not 2 (none); the
    // subtitle type only while dual captions are off; the rest always.
    static bool visible(Row row, const PlayerPreferences &cells = playerPreferences());

    // A button's text: the label with two blanks on each side.
    static QString buttonText(const QString &label);

    // Whether a press is sent to the service: always, except a speed change
    // in the player's panel (the player applies it at once, locally).
    static bool sends(const ItemSelection &option, bool playerPanel);

    // The size slider: 0 to 100, a labelled tick every 25, left to right.
    static constexpr int sliderMinimum = 0;
    static constexpr int sliderMaximum = 100;
    static constexpr int sliderTickInterval = 25;
    static QStringList sizeLabels();
    // The nearest of 0, 25, 50, 75, 100 as an index 0..4; a value exactly
    // between two goes to the larger.
    static int sizeIndex(double sliderValue);
    // Where the thumb stands for an index: 3, 25, 50, 75, 97; 3 for any other.
    static int sliderPosition(int sizeIndex);
    // The option a slider change sends: "اندازه زیرنویس", the index, "size".
    static ItemSelection sizeOption(int sizeIndex, PlayerPreferences &cells = playerPreferences());
};
