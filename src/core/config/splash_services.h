#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// The last link of the configuration chain: the password-protected archive
// whose first entry names the service's main address.
class SplashServices {
public:
    // The archive download is bounded: a larger answer is not an archive of ours.
    static constexpr qint64 maxArchiveBytes = 4 * 1024 * 1024;
    // The entry is a tiny JSON file; anything larger is treated as damaged.
    static constexpr qint64 maxEntryBytes = 64 * 1024;

    // Downloads and opens the archive, stores "appURL" (main address + "win" +
    // "/3/") and returns the main address; any failure is one diagnostic line
    // and an empty result, and nothing is stored then.
    static QCoro::Task<std::optional<QString>> manageZip(QString archiveAddress);

    // The folder that receives "info2.zip" and "out/": private to the user.
    static QString workFolder();

    // Keeps only the last name component of an entry name that comes from
    // outside, so it can never point out of the "out" folder. Empty when
    // nothing usable is left.
    static QString safeEntryName(const QString &entryName);

    // Reads the first entry of the archive at `zipPath` with the password,
    // verifying its checksum by reading it to its end. Throws ConfigException.
    struct Entry {
        QString name;
        QByteArray content;
    };
    static Entry readFirstEntry(const QString &zipPath, const QByteArray &password);

    // Parses the entry's JSON and returns "mainAddress"; throws ConfigException.
    static QString mainAddressFrom(const QByteArray &json);
};
