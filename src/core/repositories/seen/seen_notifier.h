#pragma once

#include "core/repositories/seen/seen_data_model.h"
#include "core/state/list_controller.h"

#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

// Totals of the watch-history pages.
struct SeenTotals {
    std::optional<qint64> totalpage;
    bool operator==(const SeenTotals &) const = default;
};

using SeenList = ListController<ListElement, SeenTotals>;

// What came of deleting a watch-history entry.
struct SeenDeletion {
    bool removed = false;
    QString refusal;          // the service's "error_message" when it refused
    std::exception_ptr error; // a failure before or during the request (signed out included)
};

// The watch-history list of one filter key: the paged list ("user_view", 20
// a page, appended, stopping at a short page, no busy overlay, signed-in
// users only) plus the deletion of entries.
class SeenNotifier {
public:
    static constexpr int pageSize = 20;
    using Remover = std::function<QCoro::Task<nlohmann::ordered_json>(QString playId)>;
    using SignedIn = std::function<QCoro::Task<bool>()>;

    // The list key of a filter: "" (none), "anime", "korean" or "foreign".
    static QString filterKey(const QString &filter);
    // The request keys of a list key: anime/korean/foreign "0" unless the key
    // sets them ("a=b" pieces joined by "&"; other pieces are ignored).
    static QueryParams paramsFromKey(const QString &key);
    // The variant of the watch-history list.
    static ListConfig listConfig(SignedIn signedIn);

    // With no fetcher, remover or sign-in check, the service and the token query are used.
    explicit SeenNotifier(QString key, SeenList::PageFetcher fetcher = {}, Remover remover = {},
                          SignedIn signedIn = {});
    SeenNotifier(const SeenNotifier &) = delete;
    SeenNotifier &operator=(const SeenNotifier &) = delete;
    ~SeenNotifier();

    const QString &key() const { return _key; }
    LoadState state() const;
    QString errorMessage() const;
    const std::vector<ListElement> &items() const { return _items; }
    std::optional<qint64> totalpage() const { return _list.record().totals.totalpage; }
    int page() const { return _list.page(); }
    bool busy() const { return _list.busy() || _deleting; }
    // A page is being fetched (a deletion does not count).
    bool fetching() const { return _list.busy(); }
    bool hasMore() const { return _list.hasMore(); }
    // Publishes every change of the list or of a deletion.
    StateNotifier *notifier() const { return _notifier.get(); }
    SeenList::Watch watch() { return _list.watch(); }

    QCoro::Task<void> fetchSeen() { return _list.fetchData(); }
    QCoro::Task<void> nextPage() { return _list.nextPage(); }
    // What closes the grid, and the user's retry of a later page that failed.
    ListTail tail() const { return _list.tail(); }
    QCoro::Task<void> retry() { return _list.retry(); }

    // Deletes the entry `playId` at the service; on "ok" every entry of the
    // title `id` leaves the list. Otherwise the list stays as it was (a
    // refusal must not hide the history the user is looking at) and the
    // outcome tells the caller why.
    QCoro::Task<SeenDeletion> deleteItem(QString playId, QString id);

private:
    void _sync();

    QString _key;
    Remover _remover;
    SignedIn _signedIn;
    SeenList _list;
    std::unique_ptr<StateNotifier> _notifier;
    QMetaObject::Connection _relay;
    QSet<QString> _removedTitles;
    std::vector<ListElement> _items;
    bool _deleting = false;
};

// The watch-history lists, one per list key, created on first use (fetching
// page 1 at once) and kept until invalidated. Sign-in and logout drop them.
class SeenNotifierFamily {
public:
    using Factory = std::function<std::unique_ptr<SeenNotifier>(const QString &key)>;

    // Registers the lists as account data of the container.
    explicit SeenNotifierFamily(class StateContainer &container);
    // Tests: builds the lists with `factory`.
    explicit SeenNotifierFamily(Factory factory);

    SeenNotifier &obtain(const QString &key);
    SeenNotifier *find(const QString &key) const;
    void invalidate(const QString &key) { _lists.erase(key); }
    void invalidateAll() { _lists.clear(); }
    std::size_t size() const { return _lists.size(); }

private:
    Factory _factory;
    std::map<QString, std::unique_ptr<SeenNotifier>> _lists;
};

// The app-wide watch-history lists.
SeenNotifierFamily &seenNotifierProvider();
