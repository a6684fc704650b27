// Reads the first entry (in central-directory order, as every zip tool lists
// it) of a small password-protected zip archive: traditional or WinZip AES
// encryption, stored, Deflate, Deflate64, BZip2 or LZMA. Every entry's
// integrity is checked: the CRC where the entry carries one, the AES
// authentication code for AES entries (AE-2 entries carry no CRC).
#pragma once

#include <QByteArray>
#include <QString>

namespace ZipFirstEntry {

struct Entry {
    QString name;
    QByteArray content;
};

// Throws ConfigException with a diagnostic message: the archive cannot be
// opened, is empty, its first entry cannot be read or opened (wrong password,
// unsupported form), is too large, is damaged, or has the wrong size.
Entry read(const QString &zipPath, const QByteArray &password, qsizetype maxArchiveBytes, qsizetype maxEntryBytes);

} // namespace ZipFirstEntry
