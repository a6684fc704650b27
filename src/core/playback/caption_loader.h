#pragma once

#include "core/playback/caption_cue.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <stdexcept>

class QNetworkAccessManager;

// Why a subtitle file could not be had: unreachable, not a success answer,
// too large, not UTF-8.
class CaptionLoadError : public std::runtime_error {
public:
    explicit CaptionLoadError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Fetches one subtitle file and reads its cues. The request is a plain GET
// (no token, no extra headers) to an http or https address; only a 2xx answer
// is read, since an error page is not a subtitle file; the body is capped so a
// wrong address cannot fill the memory; the body must be valid UTF-8.
class CaptionLoader {
public:
    CaptionLoader() = delete;

    // The largest subtitle body read; real files are well below 1 MiB.
    static constexpr qint64 maxBodyBytes = 4 * 1024 * 1024;

    // The cues of the file at `address` (possibly none); throws CaptionLoadError.
    // A "file:" address is read only when its file was allowed before: the
    // service's addresses can never make the player read a local file.
    static QCoro::Task<CaptionCues> load(QString address);

    // Lets `load` read this local file (a downloaded caption file).
    static void allowLocalFile(const QString &path);

    // The text of a body, or CaptionLoadError when it is not valid UTF-8.
    static QString decodeBody(const QByteArray &body);

    // The manager of every subtitle request. It lives as long as the
    // application: a coroutine resumes inside its replies' signals.
    static QNetworkAccessManager &network();
};
