/*
 * Keeps undelivered viewing positions in a JSON file and replays them to the service when it can
 * be reached. A report enters through add, waits in a list ordered by last update, and leaves when
 * flush finishes with it or when a player's own delivery replaces it. Next to that list, two maps
 * keyed by title, season and episode hold what the service was last known to have and what was
 * last delivered there; flush compares the service's present position with both before it sends.
 * Each change to this state is written to the file, which the constructor reads back.
 */
#include "core/playback/position_outbox.h"

#include "core/api/api_base_core.h"
#include "core/api/api_exceptions.h"
#include "core/api/end_points.h"
#include "core/repositories/single/single_data_provider.h"
#include "core/store/json_file.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

PositionOutbox *PositionOutbox::_instance = nullptr;

namespace {

// A report that could not be delivered for this long is of no use any more.
constexpr qint64 kMaxAgeMs = 30LL * 24 * 60 * 60 * 1000;
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
// add enforces this by discarding from the front, so the reports updated longest ago go first.
constexpr int kMaxReports = 1000;

// Reads a field as text whether it was stored as a string or as an integer, so that 42 and "42"
// build the same key. A missing field or any other type gives an empty string.
QString textOf(const nlohmann::ordered_json &body, const char *key) {
    const auto it = body.find(key);
    if (it == body.end())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    return {};
}

// Season and episode arrive counted from 1 while the lists count from 0: "2" and "5" read
// seasons[1][4]. Text that is not a number becomes 0, then -1, and the range check turns it into
// "no position". An empty season means a film, whose position sits on the record itself.
QCoro::Task<std::optional<qint64>> serviceFetch(QString id, QString s, QString e) {
    const SingleDataModel record = co_await fetchSingleData(id);
    if (s.isEmpty())
        co_return record.playCurrent;
    const int season = s.toInt() - 1, episode = e.toInt() - 1;
    const SeasonList seasons = record.combinedSeasons();
    if (season < 0 || season >= seasons.size() || episode < 0 || episode >= seasons[season].size() ||
        seasons[season][episode].isEmpty())
        co_return std::nullopt;
    co_return seasons[season][episode].first().playCurrent;
}

QCoro::Task<bool> serviceSend(nlohmann::ordered_json body) {
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data = co_await api.postHTTP(QString::fromLatin1(EndPoints::playTime), std::move(body));
    co_return PositionOutbox::taken(data);
}

// Failures after which no other report can get through either: the service
// is out of reach, or the session is over (the reports wait for its account).
bool stopsTheFlush(const std::exception &error) {
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, and it also
    // matches classes derived from these three.
    return dynamic_cast<const NoInternetConnectionException *>(&error) ||
           dynamic_cast<const BadRequestException *>(&error) || dynamic_cast<const UnauthorizedException *>(&error);
}

} // namespace

PositionOutbox &PositionOutbox::instance() {
    if (!_instance) {
        // The empty callbacks make the constructor fall back to the real service and the stored
        // user id.
        _instance = new PositionOutbox(defaultPath(), {}, {}, {});
        if (QCoreApplication::instance())
            _instance->setParent(QCoreApplication::instance());
    }
    return *_instance;
}

// Deletes the current outbox, so references obtained earlier from instance() must not be used
// afterwards. Unlike instance(), it gives the new object no parent.
void PositionOutbox::resetForTesting(const QString &path, Fetch fetch, Send send, Account account) {
    delete _instance;
    _instance = new PositionOutbox(path.isEmpty() ? defaultPath() : path, std::move(fetch), std::move(send),
                                   std::move(account));
}

// The stored id may be an integer or a string; both come back as text so they compare equal to a
// report's account. A storage failure counts as signed out, which makes flush keep everything.
QCoro::Task<QString> PositionOutbox::signedInAccount() {
    try {
        const nlohmann::ordered_json stored = co_await LocalStorageCore().read(QString::fromLatin1(StoreKeys::userID));
        if (stored.is_number_integer())
            co_return QString::number(stored.get<qint64>());
        if (stored.is_string())
            co_return QString::fromStdString(stored.get<std::string>());
    } catch (const std::exception &) {
    }
    co_return QString();
}

bool PositionOutbox::taken(const nlohmann::ordered_json &answer) {
    // The type is tested first because value() throws on anything but an object.
    return answer.is_object() && answer.value("stat", std::string()) == "ok";
}

QString PositionOutbox::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("positions.json"));
}

PositionOutbox::PositionOutbox(QString path, Fetch fetch, Send send, Account account)
    : _path(std::move(path)), _fetch(fetch ? std::move(fetch) : Fetch(&serviceFetch)),
      _send(send ? std::move(send) : Send(&serviceSend)),
      _account(account ? std::move(account) : Account(&PositionOutbox::signedInAccount)) {
    _load();
}

// Episode 5 of season 2 of title 42 gives "42|2|5"; a film with empty season and episode gives
// "42||". These strings are also the keys in the saved file, so changing the format would orphan
// the entries already stored.
QString PositionOutbox::keyOf(const QString &id, const QString &s, const QString &e) {
    return id + u'|' + s + u'|' + e;
}

QString PositionOutbox::keyOf(const nlohmann::ordered_json &body) {
    return keyOf(textOf(body, "id"), textOf(body, "s"), textOf(body, "e"));
}

void PositionOutbox::add(const nlohmann::ordered_json &body, const QString &account) {
    if (!body.is_object() || textOf(body, "id").isEmpty())
        return;
    const QString key = keyOf(body);
    // Only the same account's report is replaced; two accounts can each have one waiting for the
    // same episode.
    _pending.removeIf([&key, &account](const Report &r) { return keyOf(r.body) == key && r.account == account; });
    _pending.append(Report{body, QDateTime::currentMSecsSinceEpoch(), account});
    while (_pending.size() > kMaxReports)
        _pending.removeFirst();
    _save();
    emit changed();
    // The flush starts from the event loop, after add has returned to its caller. Using this as
    // context cancels the call if the outbox is destroyed first.
    if (_reachable)
        QTimer::singleShot(0, this, [this] { QCoro::connect(flush(), this, [](int) {}); });
}

void PositionOutbox::delivered(const nlohmann::ordered_json &body) {
    const QString key = keyOf(body);
    const qsizetype before = _pending.size();
    _pending.removeIf([&key](const Report &r) { return keyOf(r.body) == key; });
    // Both maps are updated so that a later flush finding this position on the service recognises
    // it as our own and not as someone else's.
    _known.insert(key, body.value("current", qint64(0)));
    _delivered.insert(key, body.value("current", qint64(0)));
    _save();
    if (_pending.size() != before)
        emit changed();
}

void PositionOutbox::observe(const QString &id, const QString &s, const QString &e, std::optional<qint64> seconds) {
    if (id.isEmpty())
        return;
    const QString key = keyOf(id, s, e);
    const auto it = _known.constFind(key);
    // An unchanged value is not written to disk again. A stored empty value means the service is
    // known to hold no position, which differs from having no entry at all.
    if (it != _known.constEnd() && *it == seconds)
        return;
    _known.insert(key, seconds);
    _save();
}

std::optional<qint64> PositionOutbox::position(const QString &id, const QString &s, const QString &e) const {
    const QString key = keyOf(id, s, e);
    // Searched from the back, because the most recently updated report is last.
    for (auto it = _pending.crbegin(); it != _pending.crend(); ++it)
        if (keyOf(it->body) == key)
            return it->body.value("current", qint64(0));
    return _known.value(key, std::nullopt);
}

QCoro::Task<int> PositionOutbox::flush() {
    if (_flushing)
        co_return 0;
    // Set before the first co_await, so a call arriving while this one is suspended sees it.
    _flushing = true;
    // The outbox may be deleted while the coroutine is suspended. The guard is therefore checked
    // after a co_await before any member is touched again.
    QPointer<PositionOutbox> self(this);
    int sent = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Oldest first: the list is kept in the order of the last update. Each
    // report is looked at once per flush; one that fails on its own stays.
    const QList<Report> queue = _pending;
    try {
        const QString account = co_await _account();
        if (!self)
            co_return sent;
        for (const Report &report : queue) {
            if (account.isEmpty())
                break; // signed out: every report waits for its account
            // A report without an account passes this test and is sent for whoever is signed in.
            if (!report.account.isEmpty() && report.account != account)
                continue; // another account's: never sent for this one
            const QString id = textOf(report.body, "id"), s = textOf(report.body, "s"), e = textOf(report.body, "e");
            const QString key = keyOf(id, s, e);
            // Stays true for a report that is too old, overtaken, sent or refused: all four leave
            // the list. Only a failure of its own exchange keeps it.
            bool done = true;
            if (now - report.madeAtMs > kMaxAgeMs) {
                qDebug().noquote() << "An offline position of" << key << "is too old to send";
            } else {
                try {
                    const std::optional<qint64> serviceNow = co_await _fetch(id, s, e);
                    if (!self)
                        co_return sent;
                    const auto known = _known.constFind(key);
                    const auto ours = _delivered.constFind(key);
                    const bool ourOwn = ours != _delivered.constEnd() && serviceNow == *ours;
                    // With 300 known, a service answer of 300 lets our report go out, while 900
                    // means someone watched since and ours is dropped, unless 900 is what we last
                    // delivered. With nothing known, any position above 0 counts as someone
                    // else's, and none or 0 lets the report through.
                    const bool changedMeanwhile =
                        !ourOwn && (known != _known.constEnd() ? serviceNow != *known : serviceNow.value_or(0) > 0);
                    if (changedMeanwhile) {
                        qDebug().noquote() << "The service holds a newer position of" << key << "; ours is dropped";
                        _known.insert(key, serviceNow);
                    } else if (co_await _send(report.body)) {
                        if (!self)
                            co_return sent;
                        ++sent;
                        _known.insert(key, report.body.value("current", qint64(0)));
                        _delivered.insert(key, report.body.value("current", qint64(0)));
                    } else {
                        qDebug().noquote() << "The service refused the offline position of" << key;
                    }
                } catch (const std::exception &error) {
                    // Rethrown to the outer handler, which ends the loop with this report and the
                    // ones after it still waiting.
                    if (stopsTheFlush(error))
                        throw;
                    qDebug().noquote() << "The offline position of" << key << "waits:" << error.what();
                    done = false;
                }
            }
            if (!self)
                co_return sent;
            if (!done)
                continue;
            // Only this report goes: a newer one of the same episode added
            // meanwhile has another time and stays.
            _pending.removeIf([&report](const Report &r) {
                return r.madeAtMs == report.madeAtMs && r.body == report.body && r.account == report.account;
            });
            // Saved after each report, so a crash midway does not bring back those already dealt
            // with.
            _save();
            emit changed();
        }
    } catch (const std::exception &error) {
        qDebug().noquote() << "Offline positions wait for the service:" << error.what();
    }
    // Reached after a full pass, a signed-out stop and a caught failure alike, so the flag is
    // cleared and flushed is emitted in each case.
    if (self) {
        _flushing = false;
        emit flushed(sent);
    }
    co_return sent;
}

// Entries are checked one by one, and a malformed one is skipped without losing the rest. A
// missing or unreadable document leaves the outbox empty.
void PositionOutbox::_load() {
    const auto document = JsonFile::read(_path, kMaxFileBytes, "offline positions");
    if (!document)
        return;
    if (!document->is_object()) {
        JsonFile::moveAside(_path, "offline positions"); // kept for the user, never written over
        return;
    }
    const nlohmann::ordered_json &json = *document;
    if (const auto list = json.find("pending"); list != json.end() && list->is_array())
        for (const auto &item : *list)
            if (item.is_object() && item.contains("body") && item["body"].is_object() && item.contains("at") &&
                item["at"].is_number_integer() && !textOf(item["body"], "id").isEmpty())
                _pending.append(Report{item["body"], item["at"].get<qint64>(),
                                       item.contains("account") && item["account"].is_string()
                                           ? QString::fromStdString(item["account"].get<std::string>())
                                           : QString()});
    // A null is kept as "the service holds none", matching what _save writes for an empty value.
    if (const auto known = json.find("known"); known != json.end() && known->is_object())
        for (const auto &[key, value] : known->items())
            if (value.is_null() || value.is_number_integer())
                _known.insert(QString::fromStdString(key),
                              value.is_null() ? std::nullopt : std::optional<qint64>(value.get<qint64>()));
    if (const auto delivered = json.find("delivered"); delivered != json.end() && delivered->is_object())
        for (const auto &[key, value] : delivered->items())
            if (value.is_number_integer())
                _delivered.insert(QString::fromStdString(key), value.get<qint64>());
}

// Rewrites the whole document from memory. The waiting reports go into an array, which preserves
// their order for the next start.
void PositionOutbox::_save() const {
    nlohmann::ordered_json pending = nlohmann::ordered_json::array();
    for (const Report &r : _pending)
        pending.push_back({{"body", r.body}, {"at", r.madeAtMs}, {"account", r.account.toStdString()}});
    nlohmann::ordered_json known = nlohmann::ordered_json::object();
    for (auto it = _known.constBegin(); it != _known.constEnd(); ++it)
        known[it.key().toStdString()] = it.value() ? nlohmann::ordered_json(*it.value()) : nlohmann::ordered_json();
    nlohmann::ordered_json delivered = nlohmann::ordered_json::object();
    for (auto it = _delivered.constBegin(); it != _delivered.constEnd(); ++it)
        delivered[it.key().toStdString()] = it.value();
    JsonFile::write(_path, {{"version", 1}, {"pending", pending}, {"known", known}, {"delivered", delivered}},
                    "offline positions");
}

#include "moc_position_outbox.cpp"
