#pragma once

#include <QString>

// Why a transfer ended without its file: the kind decides what the user is
// told and whether the rest of the queue can go on; the detail is the
// technical text for the diagnostic log.
struct DownloadFailure {
    enum class Kind {
        Network,        // connection refused or cut, time-out, TLS
        Incomplete,     // the body ended before the expected size, or was empty
        LinkExpired,    // 401/403/404/410 or a web page instead of the file
        Server,         // any other status, a bad redirect, a body we cannot store as is
        DiskFull,       // no space left, or the file-size limit reached
        FolderUnwritable,
        FolderMissing,
    };
    Kind kind = Kind::Network;
    QString detail;

    // The text shown to the user, in Persian.
    QString message() const;

    // Failures of the download folder itself: every other download would
    // meet them too, so the queue stops until the user acts.
    bool haltsQueue() const {
        return kind == Kind::DiskFull || kind == Kind::FolderUnwritable || kind == Kind::FolderMissing;
    }

    bool operator==(const DownloadFailure &) const = default;
};
