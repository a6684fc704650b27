/*
 * Answers image requests from memory, from local files or over the network, and decodes each body
 * to the size its requesters asked for. A request becomes a waiter with a ticket; waiters for one
 * address gather on a single transfer, and arrived bodies pass through a queue that is decoded in
 * short slices of the event loop. The set of live tickets is shared by all paths: a waiter whose
 * ticket has left it gets no callback. Decoded images enter the memory cache just before they are
 * handed out, so a later request for the same target skips the queue.
 */
#include "image_loader.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QTimer>
#include <QtMath>

namespace {

constexpr qint64 kDefaultMemoryLimit = 64LL * 1024 * 1024;
constexpr qint64 kDiskCacheLimit = 256LL * 1024 * 1024;
constexpr qint64 kDecodeBudgetMs = 6;

// A poster is far smaller; a bigger local file is not read.
constexpr qint64 kMaxLocalImageBytes = 16 * 1024 * 1024;

// An address without a host is refused even when its scheme fits.
bool fetchable(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Decodes straight to the target size: the reader scales while decoding (JPEG
// decodes at a reduced size directly), so a large poster is never held whole.
// The image with transparent rounded corners (antialiased), or as it is
// without a radius.
QImage roundCorners(const QImage &image, int radius) {
    if (radius <= 0 || image.isNull())
        return image;
    // The corners need an alpha channel whatever format the source has, and the transparent fill
    // is what stays visible outside the clip.
    QImage rounded(image.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rounded.rect()), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(0, 0, image);
    return rounded;
}

// An empty target size means the natural size, and bytes that cannot be decoded give a null image.
QImage decodeAt(const QByteArray &bytes, QSize pixels, ImageLoader::Fit fit) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    const QSize natural = reader.size();
    if (!natural.isValid() || natural.isEmpty() || pixels.isEmpty()) {
        // Formats that cannot tell their size first: decode, then scale.
        QImage full = reader.read();
        if (full.isNull() || pixels.isEmpty())
            return full;
        if (fit == ImageLoader::Fit::Contain)
            return full.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Scales until both sides cover the target, then cuts the overhang equally from both ends.
        QImage covered = full.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        return covered.copy(
            QRect(QPoint((covered.width() - pixels.width()) / 2, (covered.height() - pixels.height()) / 2),
                  pixels));
    }
    // For a 1000x1500 image in a 200x200 target the factors are 0.2 and 0.133. Contain takes the
    // smaller and gives 133x200; Cover takes the larger, gives 200x300 and clips 200x200 starting
    // at y = 50.
    const qreal sx = qreal(pixels.width()) / natural.width();
    const qreal sy = qreal(pixels.height()) / natural.height();
    if (fit == ImageLoader::Fit::Contain) {
        const qreal s = qMin(sx, sy);
        reader.setScaledSize(
            QSize(qMax(1, qRound(natural.width() * s)), qMax(1, qRound(natural.height() * s))));
    } else {
        const qreal s = qMax(sx, sy);
        // The small subtraction keeps a product such as 200.0000001 from being rounded up to 201.
        // The maximum guarantees that the clip rectangle below lies within the scaled image.
        const QSize scaled(qMax(pixels.width(), qCeil(natural.width() * s - 1e-6)),
                           qMax(pixels.height(), qCeil(natural.height() * s - 1e-6)));
        reader.setScaledSize(scaled);
        reader.setScaledClipRect(QRect(
            QPoint((scaled.width() - pixels.width()) / 2, (scaled.height() - pixels.height()) / 2), pixels));
    }
    return reader.read();
}

} // namespace

ImageLoader &ImageLoader::instance() {
    static ImageLoader *loader = new ImageLoader(); // lives as long as the process
    return *loader;
}

ImageLoader::ImageLoader() {
    _network = new QNetworkAccessManager(this);
    _disk = new QNetworkDiskCache(this);
    _disk->setCacheDirectory(diskCacheFolder());
    _disk->setMaximumCacheSize(kDiskCacheLimit);
    _network->setCache(_disk);
    // Costs in this cache are bytes, as _remember() passes them, so the maximum is a byte limit
    // too.
    _memory.setMaxCost(kDefaultMemoryLimit);
}

QString ImageLoader::diskCacheFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

qint64 ImageLoader::diskCacheSize() const {
    return _disk->cacheSize();
}

void ImageLoader::setMemoryLimit(qint64 bytes) {
    // Lowering the limit evicts images at once. With 0 nothing is kept, because _remember() skips
    // whatever costs more than the limit.
    _memory.setMaxCost(qMax<qint64>(0, bytes));
}

qint64 ImageLoader::memoryLimit() const {
    return _memory.maxCost();
}

qint64 ImageLoader::memoryUsed() const {
    return _memory.totalCost();
}

// Transfers and queued decodes already under way go on, and may fill both caches again afterwards.
void ImageLoader::clearCache() {
    _disk->clear();
    _memory.clear();
}

// A 200x300 Cover target with radius 12 gives "200x300cr12 " followed by the address. The address
// is appended rather than passed to arg(), so percent sequences in it are not taken for place
// markers.
QString ImageLoader::_key(const QString &url, QSize pixels, Fit fit, int cornerRadius) {
    return QStringLiteral("%1x%2%3r%4 ")
               .arg(pixels.width())
               .arg(pixels.height())
               .arg(fit == Fit::Cover ? 'c' : 'f')
               .arg(cornerRadius) +
           url;
}

quint64 ImageLoader::load(const QString &url, QSize pixels, Fit fit, QObject *receiver, Callback callback,
                          int cornerRadius) {
    // Rounding is done once here, on the shared decoded image: a view that
    // clipped each paint to rounded corners paid ten times a plain copy on
    // every scroll frame, and a copy of its own per view would double memory.
    if (fit != Fit::Cover)
        cornerRadius = 0;
    Waiter waiter{_nextTicket++, receiver, pixels, fit, std::move(callback), qMax(0, cornerRadius)};
    const quint64 ticket = waiter.ticket;
    // The ticket must be live before any of the paths below, since both _decode() and
    // _deliverLater() drop a waiter whose ticket is not in the set.
    _live.insert(ticket);

    const QUrl address(url.trimmed());
    const bool local = _isAllowedLocalFile(address);
    if (url.trimmed().isEmpty() || (!fetchable(address) && !local)) {
        // A refused address still gets its answer, a null image, through the event loop.
        _deliverLater(std::move(waiter), QImage());
        return ticket;
    }
    if (const QImage *cached = _memory.object(_key(url, pixels, fit, waiter.cornerRadius))) {
        // Copying a QImage shares its pixels, so the queued answer survives the eviction of this
        // cache entry in the meantime.
        _deliverLater(std::move(waiter), *cached);
        return ticket;
    }
    if (local) {
        QFile file(address.toLocalFile());
        QByteArray body;
        // A file that cannot be opened or is too big leaves the body empty, which _decode() turns
        // into a null image for the waiter.
        if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxLocalImageBytes)
            body = file.readAll();
        _queueDecode(Arrived{url, std::move(body), {std::move(waiter)}});
        return ticket;
    }
    // Waiters of different sizes can join the same transfer: the body is common to them, and the
    // target matters only when decoding.
    auto it = _transfersByUrl.find(url);
    if (it != _transfersByUrl.end()) {
        it->waiters.append(std::move(waiter));
        return ticket;
    }
    QNetworkRequest request(address);
    // A body in the disk cache is used even when it is stale; the network is asked only when there
    // is none.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A stalled transfer is aborted after 30 seconds and still emits finished, so its waiters are
    // answered with a null image instead of waiting on.
    request.setTransferTimeout(30000);
    QNetworkReply *reply = _network->get(request);
    ++_transfers;
    Transfer transfer;
    transfer.reply = reply;
    transfer.waiters.append(std::move(waiter));
    _transfersByUrl.insert(url, std::move(transfer));
    connect(reply, &QNetworkReply::finished, this, [this, url] { _finished(url); });
    return ticket;
}

// Only the ticket is withdrawn. The transfer runs on for other waiters and for the disk cache, and
// _decode() later skips this waiter.
void ImageLoader::cancel(quint64 ticket) {
    _live.remove(ticket);
}

void ImageLoader::_finished(const QString &url) {
    auto it = _transfersByUrl.find(url);
    if (it == _transfersByUrl.end())
        return;
    // The entry leaves the table before decoding, so a later load() cannot join a waiter list that
    // has already been handed on.
    Transfer transfer = std::move(*it);
    _transfersByUrl.erase(it);
    QNetworkReply *reply = transfer.reply;
    // The reply is emitting its signal right now and is still read below, so it may only be
    // deleted later.
    reply->deleteLater();

    QByteArray body;
    if (reply->error() == QNetworkReply::NoError)
        body = reply->readAll();
    else
        qWarning().noquote() << "Image failed:" << url << reply->errorString();

    _queueDecode(Arrived{url, std::move(body), std::move(transfer.waiters)});
}

void ImageLoader::_queueDecode(Arrived arrived) {
    _decodeQueue.append(std::move(arrived));
    if (!_drainScheduled) {
        _drainScheduled = true;
        QTimer::singleShot(0, this, &ImageLoader::_drainDecodes);
    }
}

void ImageLoader::allowLocalFolder(const QString &folder) {
    // Stored in the same absolute, cleaned form that _isAllowedLocalFile() gives to the path it
    // compares.
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (!_localFolders.contains(clean))
        _localFolders.append(clean);
}

bool ImageLoader::_isAllowedLocalFile(const QUrl &address) const {
    if (!address.isLocalFile())
        return false;
    const QString path = QDir::cleanPath(QFileInfo(address.toLocalFile()).absoluteFilePath());
    // The added slash makes the match end at a folder boundary: "/data/posters" admits
    // "/data/posters/a.jpg" but not "/data/posters2/a.jpg". The length test refuses an address
    // that names no file after the slash.
    for (const QString &folder : _localFolders)
        if (path.startsWith(folder + QLatin1Char('/')) && path.size() > folder.size() + 1)
            return true;
    return false;
}

// Decoding runs on the view thread; a burst of arrivals (a fast scroll) is
// decoded a few milliseconds per event-loop turn so frames keep coming.
void ImageLoader::_drainDecodes() {
    _drainScheduled = false;
    QElapsedTimer budget;
    budget.start();
    while (!_decodeQueue.isEmpty()) {
        // Taken out of the queue before decoding, because a callback may call load() and append to
        // the queue.
        Arrived arrived = _decodeQueue.takeFirst();
        _decode(arrived);
        // Checked after each body, so every turn makes progress even if a single large image
        // exceeds the budget.
        if (budget.elapsed() >= kDecodeBudgetMs)
            break;
    }
    if (!_decodeQueue.isEmpty()) {
        _drainScheduled = true;
        QTimer::singleShot(0, this, &ImageLoader::_drainDecodes);
    }
}

void ImageLoader::_decode(Arrived &arrived) {
    // One decode per distinct target among the waiters still interested.
    QHash<QString, QImage> decoded;
    for (Waiter &waiter : arrived.waiters) {
        // Tested at each waiter's turn rather than once up front, because the callback of an
        // earlier waiter may cancel a later one or destroy its receiver.
        if (!_live.contains(waiter.ticket) || waiter.receiver.isNull()) {
            _live.remove(waiter.ticket);
            continue;
        }
        QImage image;
        if (!arrived.body.isEmpty()) {
            const QString key = _key(arrived.url, waiter.pixels, waiter.fit, waiter.cornerRadius);
            auto found = decoded.find(key);
            if (found == decoded.end()) {
                image = roundCorners(decodeAt(arrived.body, waiter.pixels, waiter.fit), waiter.cornerRadius);
                // A null result is noted here as well, so a broken body is not decoded again for
                // the next waiter with the same target. Only real images reach the memory cache.
                decoded.insert(key, image);
                if (!image.isNull())
                    _remember(key, image);
            } else {
                image = *found;
            }
        }
        _live.remove(waiter.ticket);
        if (!waiter.receiver.isNull())
            waiter.callback(image);
    }
}

void ImageLoader::_deliverLater(Waiter waiter, QImage image) {
    // Delivered from the event loop, like a network answer, so callers never
    // see their callback run inside load().
    QMetaObject::invokeMethod(
        this,
        [this, waiter = std::move(waiter), image = std::move(image)]() {
            // Removing the ticket both tests and retires it: the removal fails when cancel() came
            // first.
            if (!_live.remove(waiter.ticket) || waiter.receiver.isNull())
                return;
            waiter.callback(image);
        },
        Qt::QueuedConnection);
}

void ImageLoader::_remember(const QString &key, const QImage &image) {
    const qint64 cost = image.sizeInBytes();
    if (cost > _memory.maxCost())
        return;
    // The cache owns this copy and deletes it on eviction; the insertion may push out older images
    // to stay within the limit.
    _memory.insert(key, new QImage(image), cost);
}

#include "moc_image_loader.cpp"
