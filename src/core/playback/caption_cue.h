#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One caption cue: the text shown while start <= position < end. Times are
// microseconds from the start of the media; the text has its tags removed,
// is trimmed and is never empty.
struct CaptionList {
    qint64 startUs = 0;
    qint64 endUs = 0;
    QString text;

    bool operator==(const CaptionList &) const = default;
};

using CaptionCues = QList<CaptionList>;
