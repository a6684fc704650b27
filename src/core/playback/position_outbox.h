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
// this program last knew the service held for that title or episode, or last
// delivered there itself: when the service's position is neither, someone
// else watched there after us and our older report is dropped instead of
// overwriting theirs.
//
// A report belongs to the account that made it: it waits while another
// account (or nobody) is signed in, and goes when that account is back.
class PositionOutbox : public QObject {
    Q_OBJECT
public:
    struct Report {
        nlohmann::ordered_json body; // the "play_time" body: "id", "s", "e", "current", "duration"
        qint64 madeAtMs = 0;         // when it was last updated (ms since the epoch)
        QString account;             // the user id that made it; empty: made signed out (or by an older version)
    };
    // The service's position of a title ("s"/"e" empty for a film); none when
    // it has none. Throws when the service cannot be reached.
    using Fetch = std::function<QCoro::Task<std::optional<qint64>>(QString id, QString s, QString e)>;
    // Sends one report; false when the service refused it. Throws when the
    // service cannot be reached.
    using Send = std::function<QCoro::Task<bool>(nlohmann::ordered_json body)>;
    // The user id of the account signed in now; empty when none.
    using Account = std::function<QCoro::Task<QString>()>;

    static PositionOutbox &instance();
    // Tests: the next instance() uses `path` and the given transport (the
    // service's own when empty).
    static void resetForTesting(const QString &path, Fetch fetch = {}, Send send = {}, Account account = {});
    static QString defaultPath();
    // The stored user id of the session, as text; empty when signed out.
    static QCoro::Task<QString> signedInAccount();
    // Whether a "play_time" answer means the service took the position.
    static bool taken(const nlohmann::ordered_json &answer);

    // Keeps a report for later; a later report of the same title and episode
    // replaces it (and moves it to the back: it is the newest now).
    void add(const nlohmann::ordered_json &body, const QString &account = {});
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

    // Sends what waits for the signed-in account, oldest first. A report
    // whose own exchange fails stays for the next flush and the others still
    // go; an unreachable service or an ended session stops the flush with
    // everything kept. Only one flush runs at a time; a second call while one
    // runs returns 0 at once. Returns how many reports the service took.
    QCoro::Task<int> flush();
    bool flushing() const { return _flushing; }

signals:
    void changed();
    void flushed(int sent);

private:
    PositionOutbox(QString path, Fetch fetch, Send send, Account account);
    static QString keyOf(const QString &id, const QString &s, const QString &e);
    static QString keyOf(const nlohmann::ordered_json &body);
    void _load();
    void _save() const;

    QString _path;
    Fetch _fetch;
    Send _send;
    Account _account;
    QList<Report> _pending;
    QHash<QString, std::optional<qint64>> _known;
    QHash<QString, qint64> _delivered; // the last position this program gave the service, by key
    bool _flushing = false;
    bool _reachable = false;
    static PositionOutbox *_instance;
};
