#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

// Viewing positions that could not reach the service (played offline, or
// while it was unreachable), kept in a file as they change so they survive a
// crash, and sent when the service answers again: oldest first, each once.
//
// The service keeps no time with a position, so "newer" is judged by what
// this program last knew the service held for that title or episode: when
// the service's position has changed since, someone else watched there after
// us and our older report is dropped instead of overwriting theirs.
class PositionOutbox : public QObject {
    Q_OBJECT
public:
    struct Report {
        nlohmann::ordered_json body; // the "play_time" body: "id", "s", "e", "current", "duration"
        qint64 madeAtMs = 0;         // when it was last updated (ms since the epoch)
    };
    // The service's position of a title ("s"/"e" empty for a film); none when
    // it has none. Throws when the service cannot be reached.
    using Fetch = std::function<QCoro::Task<std::optional<qint64>>(QString id, QString s, QString e)>;
    // Sends one report; false when the service refused it. Throws when the
    // service cannot be reached.
    using Send = std::function<QCoro::Task<bool>(nlohmann::ordered_json body)>;

    static PositionOutbox &instance();
    // Tests: the next instance() uses `path` and the given transport (the
    // service's own when empty).
    static void resetForTesting(const QString &path, Fetch fetch = {}, Send send = {});
    static QString defaultPath();

    // Keeps a report for later; a later report of the same title and episode
    // replaces it (and moves it to the back: it is the newest now).
    void add(const nlohmann::ordered_json &body);
    // The service took this report from a player: it holds that position now,
    // and older reports of the same title and episode waiting here are void.
    void delivered(const nlohmann::ordered_json &body);
    // Once the service has answered in this process, a report added later is
    // sent at once (and waits again if that fails).
    void setServiceReachable(bool reachable) { _reachable = reachable; }
    // What the service holds, as far as this program knows (a report it
    // accepted, or a position it showed).
    void observe(const QString &id, const QString &s, const QString &e, std::optional<qint64> seconds);
    // The latest position this program knows of: a waiting report, else the service's.
    std::optional<qint64> position(const QString &id, const QString &s, const QString &e) const;

    QList<Report> pending() const { return _pending; }

    // Sends what waits, oldest first; stops (keeping the rest) at the first
    // transport failure. Only one flush runs at a time; a second call while
    // one runs returns 0 at once. Returns how many reports the service took.
    QCoro::Task<int> flush();
    bool flushing() const { return _flushing; }

signals:
    void changed();
    void flushed(int sent);

private:
    PositionOutbox(QString path, Fetch fetch, Send send);
    static QString keyOf(const QString &id, const QString &s, const QString &e);
    static QString keyOf(const nlohmann::ordered_json &body);
    void _load();
    void _save() const;

    QString _path;
    Fetch _fetch;
    Send _send;
    QList<Report> _pending;
    QHash<QString, std::optional<qint64>> _known;
    bool _flushing = false;
    bool _reachable = false;
    static PositionOutbox *_instance;
};
