#pragma once

#include <QString>

struct PlayerPreferences;

// Which subtitle file goes with a version that plays its own audio, given its
// English and Persian subtitle addresses (empty when it has none).
//
// Dual captions on: the Persian file, else the English one. Off: the file of
// the subtitle type (English for 1, Persian otherwise); when the version lacks
// it but has the other language, the other file is taken and the app-wide
// subtitle type follows it (English → Persian, Persian → English), so later
// titles and the caption reload agree with what is shown. A subtitle type of 2
// (no subtitles) is the user's choice and stays as it is. No file gives the
// empty text.
QString selectSubtitle(const QString &englishAddress, const QString &persianAddress,
                       PlayerPreferences &preferences);
