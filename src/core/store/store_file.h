#pragma once

#include <QByteArray>
#include <QString>

// The file-system steps of the store, exact about permissions and atomicity.
// QFile and QSaveFile create files with whatever the umask allows, which is
// too open for a file that holds a session or the key that protects it.
class StoreFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        QByteArray bytes;
        QString error;
    };

    enum class CreateStatus { Created, AlreadyExists, Failed };

    static ReadResult readAll(const QString &path);

    // Creates every missing folder on the way to `path` with owner-only
    // access (0700). Folders that already exist are left as they are.
    static bool ensurePrivateFolder(const QString &path, QString *error);

    // Replaces `path` with `bytes` so that a crash leaves either the old or the
    // new content: a 0600 temporary file in the same folder, fsync, rename,
    // fsync of the folder.
    static bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error);

    // Creates `path` holding `bytes` only when it does not exist yet. The file
    // is owner-only from the moment it exists and appears complete or not at
    // all; an existing file is never replaced.
    static CreateStatus createExclusive(const QString &path, const QByteArray &bytes, QString *error);

    // Renames a damaged file to "<path>.corrupt-<UTC time>" so that nothing is
    // lost. Returns the new path, or an empty text when the rename failed.
    static QString moveAside(const QString &path, QString *error);

    // Removes "<path>.tmp-*" files that an interrupted write left behind; by
    // construction they never hold a complete state.
    static void removeLeftoverTemps(const QString &path);

    // The prefix of the temporary files of `path` (tests look for leftovers).
    static QString tempPrefix(const QString &path);
};
