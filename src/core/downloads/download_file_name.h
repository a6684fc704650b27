#pragma once

#include <QString>
#include <functional>

// File names of downloads. A name comes from an address or a title, so it is
// reduced to one harmless component before it meets the file system.
namespace DownloadFileName {

// One safe file-name component: no "/", "\", control characters or
// characters Windows forbids, no "." or ".." alone, no trailing dots or
// spaces, not a reserved Windows device name, at most 200 bytes of UTF-8;
// `fallback` when nothing is left.
QString safeComponent(const QString &name, const QString &fallback = QStringLiteral("download"));

// The last segment of an address's path, percent-decoded; empty when none.
QString lastPathSegment(const QString &address);

// Whether a file name tells nothing of what the file is: empty, or, before
// its extension, only a number or a quality ("720.mp4", "1080p.mkv", "3"),
// or a word like "download" or "video".
bool saysNothing(const QString &name);

// `folder` + "/" + `name`, or, when `taken` says that path belongs to another
// download (or to a file no download owns), the first free of
// "name (2).ext", "name (3).ext", ...
QString uniquePath(const QString &folder, const QString &name, const std::function<bool(const QString &)> &taken);

// Whether `path` lies inside `folder` (after resolving "." and "..").
bool isInside(const QString &folder, const QString &path);

} // namespace DownloadFileName
