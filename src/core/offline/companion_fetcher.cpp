#include "core/offline/companion_fetcher.h"

#include "core/downloads/download_manager.h"
#include "core/downloads/download_url_resolver.h"
#include "core/offline/offline_catalog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <memory>

namespace {
QPointer<CompanionFetcher> &current() {
    static QPointer<CompanionFetcher> fetcher;
    return fetcher;
}
} // namespace

CompanionFetcher &CompanionFetcher::instance() {
    if (!current())
        current() = new CompanionFetcher;
    return *current();
}

void CompanionFetcher::resetForTesting() { delete current().data(); }

CompanionFetcher::CompanionFetcher() : QObject(QCoreApplication::instance()) {
    connect(&OfflineCatalog::instance(), &OfflineCatalog::remembered, this, &CompanionFetcher::fetch);
    // A deleted download takes its companions along, the one being fetched too.
    connect(&DownloadManager::instance(), &DownloadManager::downloadRemoved, this, [this](const QString &url) {
        _pending.removeIf([&url](const auto &item) { return item.first == url; });
        if (_current && _currentUrl == url)
            _current->cancel();
    });
}

void CompanionFetcher::fetchMissing() {
    for (const OfflineEntry &entry : OfflineCatalog::instance().entries())
        fetch(entry.videoUrl);
}

void CompanionFetcher::fetch(const QString &taskUrl) {
    const std::optional<OfflineEntry> entry = OfflineCatalog::instance().entry(taskUrl);
    if (!entry)
        return;
    // Complete ones too: whether their file is still there is known only
    // once the queue (and so the video's folder) has been read.
    for (const Companion &c : entry->companions) {
        const std::pair<QString, CompanionKind> item{taskUrl, c.kind};
        if (!_pending.contains(item))
            _pending.append(item);
    }
    _next();
}

void CompanionFetcher::_next() {
    if (_running)
        return;
    if (_pending.isEmpty()) {
        emit idleNow();
        return;
    }
    const auto [taskUrl, kind] = _pending.takeFirst();
    _running = true;
    QCoro::connect(_fetchOne(taskUrl, kind), this, [this] {
        _running = false;
        _next();
    });
}

QCoro::Task<void> CompanionFetcher::_fetchOne(QString taskUrl, CompanionKind kind) {
    // At start the queue is still being read from its database: its videos
    // are not known yet, and their companions must wait for them, not go.
    QPointer<CompanionFetcher> alive(this);
    co_await DownloadManager::instance().loaded();
    if (!alive)
        co_return;
    const std::optional<OfflineEntry> entry = OfflineCatalog::instance().entry(taskUrl);
    const Companion *companion = entry ? entry->companion(kind) : nullptr;
    DownloadTask *video = DownloadManager::instance().task(taskUrl);
    if (!companion || !video)
        co_return;
    const QString url = companion->url;
    const QString target = companionPath(video->filePath, kind, url);
    if (companion->complete) {
        if (QFileInfo::exists(target))
            co_return;
        // Once complete, gone since (deleted by hand, or the video moved to
        // another folder): fetched again beside the video.
        OfflineCatalog::instance().setCompanionComplete(taskUrl, kind, false);
    }
    const bool isMovie = video->isMovie;
    QPointer<CompanionFetcher> self(this);
    try {
        const QString resolved = co_await DownloadUrlResolver::resolve(url);
        DownloadHeaders headers = co_await DownloadUrlResolver::downloadHeaders(resolved);
        if (!self || !DownloadManager::instance().task(taskUrl))
            co_return; // gone meanwhile
        auto task = std::make_unique<DownloadTask>(resolved, QFileInfo(target).fileName(), target, std::move(headers),
                                                   isMovie, QString(), nullptr, nullptr, nullptr);
        _current = task.get();
        _currentUrl = taskUrl;
        const bool done = co_await task->startDownload();
        if (done && !task->isCancelled)
            OfflineCatalog::instance().setCompanionComplete(taskUrl, kind, true);
        else
            qDebug().noquote() << "A companion file of" << taskUrl << "was not completed:" << url;
    } catch (const std::exception &error) {
        qDebug().noquote() << "A companion file of" << taskUrl << "could not be fetched:" << error.what();
    }
}

#include "moc_companion_fetcher.cpp"
