#pragma once

#include "core/api/service_action.h"
#include "core/repositories/player_settings/item_selection.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

// Saves the preferences a view changes, one "user_player_submit" at a time.
//
// A change made while a send is running is not lost: when the send ends, the
// keys changed meanwhile are sent, each once with its cell's value at that
// moment, in the order they were first changed. A saved value is written into
// the kept preferences record. The view shows what `showError` asks for; the
// updater keeps running (and sends what is left) when the view closes first,
// as long as a send holds it (create it with `create`).
class SettingsUpdater : public QObject, public std::enable_shared_from_this<SettingsUpdater> {
    Q_OBJECT
    struct Key {};

public:
    // Shown when a send got no answer the program can read (connection lost,
    // time-out, an answer that is not a JSON object).
    static QString failureText();

    static std::shared_ptr<SettingsUpdater> create();
    explicit SettingsUpdater(Key) {}

    // Sends the option's key with the current value of its cell. The cell
    // holds the new value already; the busy overlay shows while a send runs.
    void updateSettings(const ItemSelection &option);

    bool isSending() const { return _sending; }
    // Keys waiting for the running send to end, in the order they will go.
    QStringList waitingKeys() const;

    // {"key": key, "value": the cell's value as decimal text} (the API client
    // adds the session).
    static nlohmann::ordered_json requestBody(const ItemSelection &option);

signals:
    void sendingChanged(bool sending);
    // An error message bar for the view: the service's "error_message" of a
    // refusal, or failureText().
    void showError(const QString &text);

private:
    QCoro::Task<void> _run(std::shared_ptr<SettingsUpdater> self);
    void _report(const ItemSelection &sent, qint64 value, const ActionOutcome &outcome);
    void _setSending(bool sending);

    bool _sending = false;
    QList<ItemSelection> _waiting;
};
