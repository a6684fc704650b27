/*
 * Keeps the recent searches in local storage as one array of strings. add reads that array, lets
 * added work out the new order and writes the whole list back, while read reduces whatever is
 * stored to a usable list.
 */
#include "core/repositories/search/search_history.h"

#include "core/repositories/search/search_text_normalizer.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

namespace SearchHistory {

QStringList added(QStringList history, const QString &text) {
    const QString entry = SearchTextNormalizer::text(text);
    if (entry.isEmpty())
        return history;
    // Removing before prepending keeps each text single: [matrix, dune] with dune searched again
    // becomes [dune, matrix].
    history.removeAll(entry);
    history.prepend(entry);
    // A full list grows to eleven by the prepend, and the last, oldest entry is dropped.
    while (history.size() > maxEntries)
        history.removeLast();
    return history;
}

QCoro::Task<QStringList> read() {
    QStringList history;
    try {
        const nlohmann::ordered_json stored =
            co_await LocalStorageCore().read(QString::fromLatin1(StoreKeys::searchHistory));
        if (stored.is_array()) {
            for (const auto &entry : stored) {
                // Elements that are not strings are skipped without using up a place.
                if (entry.is_string() && history.size() < maxEntries)
                    history.append(QString::fromStdString(entry.get<std::string>()));
            }
        }
    } catch (const std::exception &) {
        history.clear(); // an unreadable history is no history
    }
    co_return history;
}

QCoro::Task<QStringList> add(QString text) {
    // Text that normalises to nothing still leads to a save, of the list just as it was read.
    const QStringList history = added(co_await read(), text);
    nlohmann::ordered_json stored = nlohmann::ordered_json::array();
    for (const QString &entry : history)
        stored.push_back(entry.toStdString());
    // Unlike in read, an exception is not caught here and reaches the caller.
    co_await LocalStorageCore().save(QString::fromLatin1(StoreKeys::searchHistory), std::move(stored));
    co_return history;
}

QCoro::Task<void> clear() {
    co_await LocalStorageCore().remove(QString::fromLatin1(StoreKeys::searchHistory));
}

} // namespace SearchHistory
