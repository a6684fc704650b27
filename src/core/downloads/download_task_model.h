#pragma once

#include "core/downloads/download_task_format_error.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <utility>

// One row of the downloads table as an ordered list of (column name, value).
// A plain list rather than a hash keeps the column order, and QVariant keeps
// integer and text apart: integers are qint64, texts are QString, exactly as
// SQLite hands them back (a NULL comes back as an invalid QVariant).
using DownloadTaskMap = QList<std::pair<QString, QVariant>>;

// What a record keeps beside its eight columns, in a table of its own: the
// validators the server gave for the file, so that a resume, even after a
// restart, can tell whether the stored part still belongs to the file the
// server has now; and the key that recognises the same file behind a link
// signed afresh.
struct DownloadSideData {
    QString etag;           // strong ETag of the file; empty when none
    QString lastModified;   // Last-Modified of the file; empty when none
    qint64 serverTotal = 0; // the whole file's size as the server declared it; 0 unknown
    QString fileKey;        // see DownloadFileKey; empty for records of older runs

    bool operator==(const DownloadSideData &) const = default;
};

// The stored form of one download: what the queue needs to rebuild the
// transfer at the next start and what the downloads list shows.
struct DownloadTaskModel {
    QString url;          // resolved address; identity of the download
    QString filePath;     // download folder + "/" + fileName
    QString fileName;     // name on disk, shown in the list
    bool isMovie = false; // a movie (true) or an episode of a series (false)
    QString posterURL;    // poster shown beside the file
    qint64 bytesDownloaded = 0;
    qint64 totalBytes = 0; // 0 when the server gave no size
    bool isPaused = false; // the user paused it
    DownloadSideData side; // not part of the row's eight columns

    // The row for this record: keys "url", "filePath", "fileName", "isMovie",
    // "posterURL", "bytesDownloaded", "totalBytes", "isPaused" in this order;
    // the flags become the integers 1 or 0.
    DownloadTaskMap toMap() const;

    // Reads a row. The four texts must be strings and the two byte counts
    // integers that fit 64 bits, otherwise DownloadTaskFormatError names the
    // column. A flag is true only when its value is the integer 1 (a stored 2,
    // a text or a missing flag reads false).
    static DownloadTaskModel fromMap(const DownloadTaskMap &map);

    bool operator==(const DownloadTaskModel &) const = default;
};

// Whether a transfer rebuilt from this record starts out paused: when the user
// paused it, and when its file is finished (its counts are equal and not 0),
// so it is not queued again.
bool loadsAsPaused(const DownloadTaskModel &model);
