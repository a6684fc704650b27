#pragma once

#include <optional>

// The suggested carousel's arrow rules. "Next" moves to the following title
// and scrolls the thumbnail strip 70 on; past the last title it wraps to the
// first and animates the strip back to offset 0. "Previous" moves back 70;
// before the first title it wraps to the last and animates the strip to
// offset 300 (not to its end).
class CarouselSelection {
public:
    CarouselSelection() = delete;

    static constexpr int stepPixels = 70;
    static constexpr int stepMs = 200;
    static constexpr int wrapMs = 300;
    static constexpr int wrapBackOffset = 300;

    struct Step {
        enum class Scroll { By, To };
        int index = 0;
        Scroll scroll = Scroll::By;
        int pixels = 0; // delta for By, target offset for To
        int durationMs = 0;
        bool operator==(const Step &) const = default;
    };

    // The index actually shown: a stored index beyond the end of a shorter
    // list shows the last title; an empty list shows none (-1).
    static int shownIndex(int stored, int count);
    // Nothing when there is no title to move between.
    static std::optional<Step> next(int stored, int count);
    static std::optional<Step> previous(int stored, int count);
};
