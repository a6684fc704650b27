/*
 * Describes the rows of the preference views: their order, headings, service keys, choices and
 * visibility. A row is the common handle, and its options bring together a label, a value, the
 * preference cell to set and the key to save under. Subtitle size stands apart, since it is picked
 * on a slider and has its own conversions between slider value and index.
 */
#include "core/repositories/player_settings/settings_rows.h"

#include <QPair>
#include <algorithm>
#include <cmath>

namespace {

using Choices = QList<QPair<int, QString>>;

// The number in each pair is the value that is stored and sent, not the position on screen, so
// entries may be reordered but not renumbered.
Choices choices(SettingsRows::Row row) {
    using Row = SettingsRows::Row;
    switch (row) {
    case Row::DualCaptions:
        return {{0, QStringLiteral("غیر فعال")}, {1, QStringLiteral("فعال")}};
    case Row::SubtitleType:
        return {{0, QStringLiteral("فارسی")},
                {1, QStringLiteral("انگلیسی")},
                {2, QStringLiteral("بدون زیرنویس")}};
    case Row::Position:
        // Position counts from 1, which is also the default used when the service's record has
        // none.
        return {{1, QStringLiteral("پایین")}, {2, QStringLiteral("بالا")}};
    case Row::Size:
        // Size has no buttons; `sizeOption` makes its option from the slider's index.
        return {};
    case Row::Color:
        return {{0, QStringLiteral("سفید")},
                {1, QStringLiteral("زرد")},
                {2, QStringLiteral("نیلی")},
                {3, QStringLiteral("سبز")}};
    case Row::Background:
        return {
            {0, QStringLiteral("بدون رنگ")}, {1, QStringLiteral("تیره کمرنگ")}, {2, QStringLiteral("مشکی")}};
    case Row::Quality:
        return {{0, QStringLiteral("480")}, {1, QStringLiteral("720")}, {2, QStringLiteral("1080")}};
    case Row::Speed:
        // The values 4 and 5 stand between 1 and 2 so that the speeds are shown in rising order.
        return {{0, QStringLiteral("0.5x")}, {1, QStringLiteral("1x")},   {4, QStringLiteral("1.1x")},
                {5, QStringLiteral("1.2x")}, {2, QStringLiteral("1.5x")}, {3, QStringLiteral("2x")}};
    }
    return {};
}

// The choices that need the title's English subtitles.
bool needsEnglish(SettingsRows::Row row, int value) {
    using Row = SettingsRows::Row;
    // That is dual captions switched on, English as the subtitle type, and the position with value
    // 2.
    return (row == Row::DualCaptions && value == 1) || (row == Row::SubtitleType && value == 1) ||
           (row == Row::Position && value == 2);
}

} // namespace

// Both views share the first six rows; only the last differs, with speed in the player and quality
// on the settings page.
QList<SettingsRows::Row> SettingsRows::rows(bool playerPanel) {
    return {Row::DualCaptions,
            Row::SubtitleType,
            Row::Position,
            Row::Size,
            Row::Color,
            Row::Background,
            playerPanel ? Row::Speed : Row::Quality};
}

QString SettingsRows::heading(Row row) {
    switch (row) {
    case Row::DualCaptions:
        return QStringLiteral("زیر نویس همزمان فارسی - انگلیسی");
    case Row::SubtitleType:
        return QStringLiteral("زیرنویس");
    case Row::Position:
        return QStringLiteral("موقعیت زیرنویس");
    case Row::Size:
        return QStringLiteral("اندازه زیرنویس");
    case Row::Color:
        return QStringLiteral("رنگ");
    case Row::Background:
        return QStringLiteral("رنگ پس زمینه");
    case Row::Quality:
        return QStringLiteral("کیفیت پخش");
    case Row::Speed:
        return QStringLiteral("سرعت پخش");
    }
    return {};
}

// These texts must equal the keys that `PlayerSettingsDataModel::field` knows, or a saved choice
// would not reach the kept record.
QString SettingsRows::key(Row row) {
    switch (row) {
    case Row::DualCaptions:
        return QStringLiteral("sub_en_fa");
    case Row::SubtitleType:
        return QStringLiteral("enable");
    case Row::Position:
        return QStringLiteral("sub_position");
    case Row::Size:
        return QStringLiteral("size");
    case Row::Color:
        return QStringLiteral("color");
    case Row::Background:
        return QStringLiteral("background");
    case Row::Quality:
        return QStringLiteral("quality");
    case Row::Speed:
        return QStringLiteral("speed");
    }
    return {};
}

// The result points into `cells`, which must therefore outlive every option built from it.
StateCell<int> *SettingsRows::cell(Row row, PlayerPreferences &cells) {
    switch (row) {
    case Row::DualCaptions:
        return &cells.selectedSubtitleEnglishPersian;
    case Row::SubtitleType:
        return &cells.selectedSubtitleTypeProvider;
    case Row::Position:
        return &cells.selectedSubtitlePosition;
    case Row::Size:
        return &cells.selectedSubtitleSizeProvider;
    case Row::Color:
        return &cells.selectedSubtitleColorProvider;
    case Row::Background:
        return &cells.selectedSubtitleBackgroundColorProvider;
    case Row::Quality:
        return &cells.selectedPlayQualityProvider;
    case Row::Speed:
        return &cells.selectedVideoSpeedProvider;
    }
    return nullptr;
}

// Gives an empty list for the size row, which has no choices.
QList<ItemSelection> SettingsRows::options(Row row, bool playerPanel, bool offersEnglish,
                                           PlayerPreferences &cells) {
    QList<ItemSelection> out;
    for (const auto &[value, label] : choices(row)) {
        // Only the player panel knows a title, so the settings page leaves every choice enabled.
        // In a panel without English subtitles, dual captions keeps 0 enabled and disables 1.
        const bool enabled = !playerPanel || offersEnglish || !needsEnglish(row, value);
        out.append(ItemSelection{label, value, cell(row, cells), key(row), enabled});
    }
    return out;
}

// Two rows depend on each other's cells: subtitle type 2, no subtitles, hides dual captions, and
// dual captions set to 1 hides the subtitle type. The rest are shown regardless.
bool SettingsRows::visible(Row row, const PlayerPreferences &cells) {
    if (row == Row::DualCaptions)
        return cells.selectedSubtitleTypeProvider.value() != 2;
    if (row == Row::SubtitleType)
        return cells.selectedSubtitleEnglishPersian.value() != 1;
    return true;
}

QString SettingsRows::buttonText(const QString &label) {
    return QStringLiteral("  ") + label + QStringLiteral("  ");
}

// A speed picked in the player stays local to its cell; on the settings page the same key would be
// sent.
bool SettingsRows::sends(const ItemSelection &option, bool playerPanel) {
    return !(playerPanel && option.key == QLatin1String("speed"));
}

// The labels run from smallest to largest, and their positions 0 to 4 are the size indexes.
QStringList SettingsRows::sizeLabels() {
    return {QStringLiteral("خیلی کوچک"), QStringLiteral("کوچک"), QStringLiteral("متوسط"),
            QStringLiteral("بزرگ"), QStringLiteral("خیلی بزرگ")};
}

int SettingsRows::sizeIndex(double sliderValue) {
    const double clamped = std::clamp(sliderValue, double(sliderMinimum), double(sliderMaximum));
    return int(std::floor(clamped / sliderTickInterval + 0.5));
}

// The outer sizes sit slightly inside the round figures, at 3 and 97 rather than 0 and 100. Index
// 0 takes the default branch, as does any index outside 1 to 4.
int SettingsRows::sliderPosition(int sizeIndex) {
    switch (sizeIndex) {
    case 1:
        return 25;
    case 2:
        return 50;
    case 3:
        return 75;
    case 4:
        return 97;
    default:
        return 3;
    }
}

// The label is the row's heading, not the name of the size. The index is stored as given, so
// callers should pass one from `sizeIndex`.
ItemSelection SettingsRows::sizeOption(int sizeIndex, PlayerPreferences &cells) {
    return ItemSelection{heading(Row::Size), sizeIndex, &cells.selectedSubtitleSizeProvider, key(Row::Size),
                         true};
}
