#pragma once

#include "core/repositories/player_settings/player_settings_data_model.h"
#include "core/state/query.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class StateContainer;

// The user's playback preferences, app-wide. Fetched on first use (the first
// player start or the settings page) and kept until invalidated: the settings
// page invalidates it each time it opens, and sign-in and logout drop it with
// the rest of the account data.
//
// A value the service has accepted ("user_player_submit") is written into the
// kept record without asking the service again, so a player opened later
// applies what the user chose last, not what was fetched before the change.
class PlayerSettingsDataProvider {
public:
    explicit PlayerSettingsDataProvider(StateContainer &container);
    PlayerSettingsDataProvider(const PlayerSettingsDataProvider &) = delete;
    PlayerSettingsDataProvider &operator=(const PlayerSettingsDataProvider &) = delete;

    Query<PlayerSettingsDataModel> query;

    // Records that the service saved `value` under `key`. A kept record takes
    // it at once (watchers see the new value, no request is made); a fetch
    // still on its way takes it when it arrives, since its answer may predate
    // the change. Nothing is kept when there is no record yet: the next fetch
    // reads the saved value from the service.
    void acceptSaved(const QString &key, qint64 value);

private:
    QCoro::Task<PlayerSettingsDataModel> _fetch();
    void _drop();

    // The kept record with an accepted change, handed out by the next fetch
    // instead of a request (the query keeps its value only through a fetch).
    std::optional<PlayerSettingsDataModel> _updated;
    // Changes accepted while a fetch is on its way, applied to its answer.
    QList<QPair<QString, qint64>> _acceptedDuringFetch;
    quint64 _fetchSerial = 0;
};

// The app-wide preferences query.
Query<PlayerSettingsDataModel> &playerSettingsDataProvider();
PlayerSettingsDataProvider &playerSettingsData();

// POSTs "user_player" with an empty body (the API client adds the session).
// Data that is a JSON object gives the record read from it, anything else a
// record with every field empty. The API client's failures and a record of
// the wrong shape are thrown.
QCoro::Task<PlayerSettingsDataModel> fetchPlayerSettings();
