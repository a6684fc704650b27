#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

// The one loader of network images of the process. Bodies come through one
// long-lived network manager with a disk cache under the user's cache folder
// ("images"); decoded images are kept in memory, bounded in bytes and evicted
// least recently used first. An image is decoded at the pixel size it is
// shown, never at full size first. Requests for the same address while one
// is under way share that one transfer. Only http and https addresses are
// fetched, and local files ("file:" addresses) inside a folder the program
// allowed for them (posters kept beside downloads), never elsewhere.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    enum class Fit { Cover, Contain };
    // `image` is null when loading failed.
    using Callback = std::function<void(const QImage &image)>;

    static ImageLoader &instance();

    // Loads `url` decoded for a target of `pixels` device pixels. With Cover
    // the result has exactly that size (scaled to cover, centre cropped) and,
    // with a `cornerRadius` (device pixels), transparent rounded corners; with
    // Contain it fits inside. The callback runs later on the view thread, and
    // never once `receiver` is gone or the ticket is cancelled. Returns the
    // ticket.
    quint64 load(const QString &url, QSize pixels, Fit fit, QObject *receiver, Callback callback,
                 int cornerRadius = 0);
    void cancel(quint64 ticket);

    // Files inside `folder` may be loaded by their "file:" address.
    void allowLocalFolder(const QString &folder);

    // Empties the disk cache and the decoded images in memory.
    void clearCache();

    // The folder of the disk cache.
    QString diskCacheFolder() const;
    qint64 diskCacheSize() const;

    // Bounds and bytes of the decoded images held in memory.
    void setMemoryLimit(qint64 bytes);
    qint64 memoryLimit() const;
    qint64 memoryUsed() const;

    // Number of network transfers started since the process began (for tests
    // and benchmarks).
    quint64 transfersStarted() const { return _transfers; }

private:
    ImageLoader();
    struct Waiter {
        quint64 ticket;
        QPointer<QObject> receiver;
        QSize pixels;
        Fit fit;
        Callback callback;
        int cornerRadius = 0;
    };
    struct Transfer {
        QNetworkReply *reply = nullptr;
        QList<Waiter> waiters;
    };
    struct Arrived {
        QString url;
        QByteArray body; // empty when the transfer failed
        QList<Waiter> waiters;
    };
    static QString _key(const QString &url, QSize pixels, Fit fit, int cornerRadius);
    bool _isAllowedLocalFile(const QUrl &address) const;
    void _queueDecode(Arrived arrived);
    void _finished(const QString &url);
    void _drainDecodes();
    void _decode(Arrived &arrived);
    void _deliverLater(Waiter waiter, QImage image);
    void _remember(const QString &key, const QImage &image);

    QNetworkAccessManager *_network = nullptr;
    QNetworkDiskCache *_disk = nullptr;
    QCache<QString, QImage> _memory;
    QHash<QString, Transfer> _transfersByUrl;
    QList<Arrived> _decodeQueue;
    bool _drainScheduled = false;
    QSet<quint64> _live; // tickets still waiting for their image
    QStringList _localFolders;
    quint64 _nextTicket = 1;
    quint64 _transfers = 0;
};
