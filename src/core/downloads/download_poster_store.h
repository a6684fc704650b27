#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Copies of the posters of downloaded titles, kept in the data folder so the
// downloads list shows them without the network (the image cache may be
// cleared or expire; a download outlives both). One file per poster address,
// shared by every download of the title.
namespace DownloadPosterStore {

// The largest poster kept; anything bigger is no poster.
constexpr qint64 maxPosterBytes = 5 * 1024 * 1024;

// The folder of the copies: "posters" in the data folder.
QString folder();

// Where the copy of `posterURL` lives, whether or not it is there yet: the
// "posters" folder of the data folder, under a hash of the address.
QString localPath(const QString &posterURL);

// The copy's path when it is on disk; empty otherwise.
QString localCopy(const QString &posterURL);

// Fetches the poster once (at once true when the copy is there). Only a
// successful answer that is an image (JPEG, PNG, WebP or GIF, by its bytes)
// of at most maxPosterBytes is kept, written whole or not at all. Never
// throws; false when nothing was kept.
QCoro::Task<bool> keep(QString posterURL);

// Deletes the copy.
void drop(const QString &posterURL);

} // namespace DownloadPosterStore
