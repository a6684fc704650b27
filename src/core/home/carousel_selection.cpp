/*
 * Works out the next arrow move from a stored index and the title count. Both directions start
 * from shownIndex, so stored 9 among 4 titles counts as 3, and next wraps to 0.
 */
#include "core/home/carousel_selection.h"

#include <algorithm>

int CarouselSelection::shownIndex(int stored, int count) {
    // Has to come before std::clamp, whose upper bound must not lie below its lower one.
    if (count <= 0)
        return -1;
    return std::clamp(stored, 0, count - 1);
}

std::optional<CarouselSelection::Step> CarouselSelection::next(int stored, int count) {
    const int i = shownIndex(stored, count);
    if (i < 0)
        return std::nullopt;
    if (i < count - 1)
        return Step{i + 1, Step::Scroll::By, stepPixels, stepMs};
    return Step{0, Step::Scroll::To, 0, wrapMs};
}

std::optional<CarouselSelection::Step> CarouselSelection::previous(int stored, int count) {
    const int i = shownIndex(stored, count);
    if (i < 0)
        return std::nullopt;
    if (i > 0)
        return Step{i - 1, Step::Scroll::By, -stepPixels, stepMs};
    return Step{count - 1, Step::Scroll::To, wrapBackOffset, wrapMs};
}
