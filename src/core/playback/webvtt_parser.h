#pragma once

#include "core/playback/caption_cue.h"

#include <QString>
#include <QStringView>
#include <optional>

// Reads a WebVTT subtitle file into its cues, in file order (neither sorted
// nor merged). The reader is lenient the way the files we receive need it to
// be: hour-less times, cue settings, Windows line ends, a byte order mark,
// tags of every kind (removed) and character references (decoded) are taken
// in their stride; cue numbers and identifiers, NOTE, STYLE and REGION blocks
// never become caption text; a blank line inside a cue does not end it (only
// the next timing line does), so "A", blank, "B" stays one cue. A malformed
// time reads as zero with one diagnostic line. Cues whose text is empty are
// dropped.
CaptionCues parseWebVTT(const QString &text);

// One time of a timing line, "hh:mm:ss.fff" or "mm:ss.fff" (a fraction of 5
// is 500 ms, one of 1234 is 123 ms), in microseconds. Every part must be
// decimal digits and minutes and seconds below 60; anything else (such as the
// comma of SRT files) gives nothing.
std::optional<qint64> parseWebVTTTimestamp(QStringView piece);

// Decodes the character references found in caption text: &amp; &lt; &gt;
// &quot; &apos; &nbsp; &lrm; &rlm; and numeric ones (&#1605; &#x645;).
// Anything else, including references to invalid code points, stays as written.
QString decodeCaptionEntities(QStringView text);
