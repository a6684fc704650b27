/*
 * Adds up the sizes of a download's companion files, asking for one after another, and words a
 * byte count for display. One file without a usable length makes the whole total unknown, as a
 * partial sum would understate it.
 */
#include "core/offline/companion_size.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <memory>

namespace CompanionSize {

namespace {

QNetworkAccessManager &network() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

constexpr int kTimeoutMs = 10000;

} // namespace

// The entry is taken by value because the coroutine outlives the call; no companions gives 0, not
// an empty result.
QCoro::Task<std::optional<qint64>> total(OfflineEntry entry) {
    qint64 sum = 0;
    for (const Companion &c : entry.companions) {
        QNetworkRequest request{QUrl(c.url)};
        request.setTransferTimeout(kTimeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = network().head(request);
        // Frees the reply on every way out, but through the event loop, since the coroutine may
        // resume inside the reply's own signal.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> release(reply,
                                                                          [](QNetworkReply *r) { r->deleteLater(); });
        co_await reply;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 || !length.isValid() ||
            length.toLongLong() < 0)
            co_return std::nullopt;
        sum += length.toLongLong();
    }
    co_return sum;
}

QString text(qint64 bytes) {
    const QLocale persian(QLocale::Persian, QLocale::Iran);
    // Kilobytes round up and never show 0: 1500 bytes give 2, and 0 bytes give 1.
    if (bytes < 1024 * 1024)
        return persian.toString(std::max<qint64>(1, (bytes + 1023) / 1024)) + QStringLiteral(" کیلوبایت");
    return persian.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" مگابایت");
}

} // namespace CompanionSize
