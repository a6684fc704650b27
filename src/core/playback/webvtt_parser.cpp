#include "core/playback/webvtt_parser.h"
#include "core/models/checked_int.h"

#include <QStringTokenizer>
#include <QtDebug>

namespace {

// A file in a foreign format can carry thousands of bad times; a handful of
// lines tells the story without flooding the log.
constexpr int kReportedTimestampLimit = 10;

// Parts longer than this would overflow the microsecond count.
constexpr qsizetype kMaxDigitsPerPart = 9;

bool isAsciiDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

std::optional<qint64> decimalPart(QStringView text) {
    if (!isAsciiDigits(text) || text.size() > kMaxDigitsPerPart)
        return std::nullopt;
    return text.toLongLong();
}

// Block headers whose lines are never caption text (they run to the next
// blank line): comments, style sheets and region definitions.
bool opensSkippedBlock(QStringView line) {
    return line == u"NOTE" || line.startsWith(u"NOTE ") || line.startsWith(u"NOTE\t") || line == u"STYLE" ||
           line == u"REGION";
}

// Removes every "<...>" (voice, class, language and timestamp tags alike); an
// opening "<" without a closing ">" after it stays, as does everything after it.
QString withoutTags(QStringView text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'<', i);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        out += text.mid(i, open - i);
        i = close + 1;
    }
    out += text.mid(i);
    return out;
}

// Whether a person would see anything: bidi marks, joiners and spaces alone
// make an empty caption.
bool hasVisibleText(QStringView text) {
    for (const QChar c : text) {
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            return true;
    }
    return false;
}

std::optional<char32_t> entityValue(QStringView name) {
    if (name == u"amp")
        return U'&';
    if (name == u"lt")
        return U'<';
    if (name == u"gt")
        return U'>';
    if (name == u"quot")
        return U'"';
    if (name == u"apos")
        return U'\'';
    if (name == u"nbsp")
        return U'\u00A0';
    if (name == u"lrm")
        return U'\u200E';
    if (name == u"rlm")
        return U'\u200F';
    if (!name.startsWith(u'#'))
        return std::nullopt;
    QStringView digits = name.mid(1);
    int base = 10;
    if (digits.startsWith(u'x') || digits.startsWith(u'X')) {
        digits = digits.mid(1);
        base = 16;
    }
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    for (const QChar c : digits) {
        const bool decimal = c >= u'0' && c <= u'9';
        const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!decimal && !(base == 16 && hex))
            return std::nullopt;
    }
    const qulonglong value = digits.toULongLong(nullptr, base);
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return char32_t(value);
}

class Reader {
public:
    CaptionCues read(QStringView text) {
        if (text.startsWith(QChar(0xFEFF)))
            text = text.mid(1);
        for (const QStringView raw : qTokenize(text, u'\n'))
            take(raw.trimmed());
        closePending();
        if (_badTimestamps > kReportedTimestampLimit)
            qWarning("WebVTT: %d malformed times in all, each read as zero", _badTimestamps);
        return std::move(_cues);
    }

private:
    void take(QStringView line) {
        if (line.isEmpty()) {
            _header = false;
            _afterBlank = true;
            _skipping = false;
            _lastLineIsBlockStart = false;
            return;
        }
        if (_header && line.contains(u"WEBVTT")) {
            _header = false;
            _afterBlank = false;
            _lastLineIsBlockStart = false;
            return;
        }
        if (line.contains(u"-->")) {
            // A text line that opens a block and runs straight into a timing
            // line is that cue's identifier, not the previous cue's text.
            if (_lastLineIsBlockStart)
                _buffer.removeLast();
            closePending();
            readTiming(line);
            _skipping = false;
            _afterBlank = false;
            _lastLineIsBlockStart = false;
            return;
        }
        if (_skipping)
            return;
        if (_afterBlank && opensSkippedBlock(line)) {
            _skipping = true;
            _afterBlank = false;
            _lastLineIsBlockStart = false;
            return;
        }
        _lastLineIsBlockStart = false;
        if (_start && _end && !isAsciiDigits(line)) {
            _buffer.append(line);
            _lastLineIsBlockStart = _afterBlank;
        }
        _afterBlank = false;
    }

    void readTiming(QStringView line) {
        const QList<QStringView> pieces = line.split(u"-->");
        if (pieces.size() != 2)
            return;
        const QStringView endPiece = pieces[1].trimmed();
        qsizetype wordEnd = 0;
        while (wordEnd < endPiece.size() && !endPiece[wordEnd].isSpace())
            ++wordEnd;
        _start = timestampOrZero(pieces[0].trimmed());
        _end = timestampOrZero(endPiece.left(wordEnd));
    }

    qint64 timestampOrZero(QStringView piece) {
        if (const std::optional<qint64> value = parseWebVTTTimestamp(piece))
            return *value;
        if (++_badTimestamps <= kReportedTimestampLimit)
            qWarning().noquote() << "WebVTT: malformed time" << piece.toString() << "read as zero";
        return 0;
    }

    void closePending() {
        if (_start && _end && !_buffer.isEmpty()) {
            QString joined;
            for (qsizetype i = 0; i < _buffer.size(); ++i) {
                if (i > 0)
                    joined += u'\n';
                joined += _buffer[i];
            }
            const QString text = decodeCaptionEntities(withoutTags(joined)).trimmed();
            if (hasVisibleText(text))
                _cues.append(CaptionList{*_start, *_end, text});
        }
        _buffer.clear();
    }

    CaptionCues _cues;
    QList<QStringView> _buffer;
    std::optional<qint64> _start;
    std::optional<qint64> _end;
    bool _header = true;
    bool _afterBlank = true;            // the previous line was blank (or there was none)
    bool _skipping = false;             // inside a NOTE, STYLE or REGION block
    bool _lastLineIsBlockStart = false; // the previous line was buffered right after a blank
    int _badTimestamps = 0;
};

} // namespace

std::optional<qint64> parseWebVTTTimestamp(QStringView piece) {
    const QList<QStringView> parts = piece.trimmed().split(u':');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const QList<QStringView> secondsAndFraction = parts.last().split(u'.');
    if (secondsAndFraction.size() > 2)
        return std::nullopt;

    qint64 hours = 0;
    if (parts.size() == 3) {
        const std::optional<qint64> h = decimalPart(parts[0]);
        if (!h)
            return std::nullopt;
        hours = *h;
    }
    const std::optional<qint64> minutes = decimalPart(parts[parts.size() - 2]);
    const std::optional<qint64> seconds = decimalPart(secondsAndFraction[0]);
    if (!minutes || !seconds || *minutes >= 60 || *seconds >= 60)
        return std::nullopt;

    qint64 milliseconds = 0;
    if (secondsAndFraction.size() == 2) {
        // Padded on the right and cut to three digits: ".5" is 500 ms, ".1234" 123 ms.
        const QStringView fraction = secondsAndFraction[1];
        if (!fraction.isEmpty() && !isAsciiDigits(fraction))
            return std::nullopt;
        const QString padded = (fraction.left(3).toString() + QStringLiteral("000")).left(3);
        milliseconds = padded.toLongLong();
    }
    const std::optional<qint64> ms =
        CheckedInt::sumOfProducts({{hours, 3600'000}, {*minutes, 60'000}, {*seconds, 1000}, {milliseconds, 1}});
    return ms ? CheckedInt::times(*ms, 1000) : std::nullopt; // too far to count: no time
}

QString decodeCaptionEntities(QStringView text) {
    // The longest reference we decode, "&#x10FFFF;" with room to spare.
    constexpr qsizetype kLongestName = 10;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        qsizetype semicolon = -1;
        for (qsizetype j = i + 1; j < text.size() && j <= i + 1 + kLongestName; ++j) {
            if (text[j] == u';') {
                semicolon = j;
                break;
            }
        }
        const std::optional<char32_t> value =
            semicolon < 0 ? std::nullopt : entityValue(text.mid(i + 1, semicolon - i - 1));
        if (!value) {
            out += c;
            ++i;
            continue;
        }
        out += QString::fromUcs4(&*value, 1);
        i = semicolon + 1;
    }
    return out;
}

CaptionCues parseWebVTT(const QString &text) {
    return Reader().read(text);
}
