#include "core/playback/caption_index.h"

#include <algorithm>
#include <functional>
#include <queue>

CaptionIndex::CaptionIndex(const CaptionCues &cues) {
    std::vector<qsizetype> byStart;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        // A cue that ends at or before its start is never shown.
        if (cues[i].startUs >= cues[i].endUs)
            continue;
        byStart.push_back(i);
        _boundaries.push_back(cues[i].startUs);
        _boundaries.push_back(cues[i].endUs);
    }
    std::sort(_boundaries.begin(), _boundaries.end());
    _boundaries.erase(std::unique(_boundaries.begin(), _boundaries.end()), _boundaries.end());
    std::sort(byStart.begin(), byStart.end(),
              [&cues](qsizetype a, qsizetype b) { return cues[a].startUs < cues[b].startUs; });

    // Sweep the boundaries keeping the started cues by list position; cues
    // that have ended are dropped when they reach the top, since an ended cue
    // never starts again.
    std::priority_queue<qsizetype, std::vector<qsizetype>, std::greater<>> started;
    _answers.resize(_boundaries.size(), -1);
    std::size_t next = 0;
    for (std::size_t i = 0; i < _boundaries.size(); ++i) {
        const qint64 at = _boundaries[i];
        while (next < byStart.size() && cues[byStart[next]].startUs <= at)
            started.push(byStart[next++]);
        while (!started.empty() && cues[started.top()].endUs <= at)
            started.pop();
        _answers[i] = started.empty() ? -1 : started.top();
    }
}

bool CaptionIndex::stretchHolds(std::size_t stretch, qint64 positionUs) const {
    return stretch < _boundaries.size() && _boundaries[stretch] <= positionUs &&
           (stretch + 1 == _boundaries.size() || positionUs < _boundaries[stretch + 1]);
}

qsizetype CaptionIndex::find(qint64 positionUs) const {
    if (_boundaries.empty() || positionUs < _boundaries.front())
        return -1;
    if (stretchHolds(_cursor, positionUs))
        return _answers[_cursor];
    if (stretchHolds(_cursor + 1, positionUs))
        return _answers[++_cursor];
    const auto after = std::upper_bound(_boundaries.begin(), _boundaries.end(), positionUs);
    _cursor = std::size_t(after - _boundaries.begin()) - 1;
    return _answers[_cursor];
}
