#pragma once

#include "core/playback/player_preferences.h"
#include "core/repositories/player_settings/player_settings_data_model.h"

#include <QStringList>

// Every preference cell from the service's record, as the settings page sets
// them when it opens: subtitle type, quality, size, colour and background
// (each 0 when empty), position (1 when empty), dual captions (0 when empty)
// and speed (1 when empty).
void applyToCells(const PlayerSettingsDataModel &record, PlayerPreferences &cells = playerPreferences());

// What a player applies once when it starts: subtitle type (0 when empty),
// size, colour and background (each 0 when empty) and speed (1 when empty);
// the quality ("quality", 0 when empty) only when its text is one of the
// qualities the title offers, otherwise the cell keeps its value. Position and
// dual captions stay as they are.
void applyForPlayer(const PlayerSettingsDataModel &record, const QStringList &offeredQualities,
                    PlayerPreferences &cells = playerPreferences());
