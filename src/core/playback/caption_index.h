#pragma once

#include "core/playback/caption_cue.h"

#include <vector>

// Answers the caption timer's question for a fixed cue list: which cue is
// shown at a position, by the rule "the first cue in list order with
// start <= position < end" (overlapping cues included). The answer is the same
// everywhere between two consecutive cue boundaries, so the index keeps one
// answer per such stretch: a lookup is a binary search, and a position that
// moved on by a tick lands in the same or the next stretch, found in constant
// time from the previous lookup. Seeks, backwards too, are just another search.
class CaptionIndex {
public:
    CaptionIndex() = default;
    explicit CaptionIndex(const CaptionCues &cues);

    // The list position of the cue shown at `positionUs`, or -1 for none.
    qsizetype find(qint64 positionUs) const;

    bool isEmpty() const { return _boundaries.empty(); }

private:
    bool stretchHolds(std::size_t stretch, qint64 positionUs) const;

    std::vector<qint64> _boundaries; // every start and end, sorted, distinct
    std::vector<qsizetype> _answers; // _answers[i] holds from _boundaries[i] up to _boundaries[i + 1]
    mutable std::size_t _cursor = 0; // the stretch of the last lookup
};
