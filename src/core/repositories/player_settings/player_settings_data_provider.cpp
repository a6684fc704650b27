#include "core/repositories/player_settings/player_settings_data_provider.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

QCoro::Task<PlayerSettingsDataModel> fetchPlayerSettings() {
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data =
        co_await api.postHTTP(QString::fromLatin1(EndPoints::userPlayer), nlohmann::ordered_json::object());
    if (!data.is_object())
        co_return PlayerSettingsDataModel();
    co_return PlayerSettingsDataModel::fromJson(data);
}

PlayerSettingsDataProvider::PlayerSettingsDataProvider(StateContainer &container)
    : query([this] { return _fetch(); }) {
    container.registerAccountState(AccountStateOrder::playerSettings, [this] {
        _drop();
        query.invalidate();
    });
}

void PlayerSettingsDataProvider::_drop() {
    _updated.reset();
    _acceptedDuringFetch.clear();
}

QCoro::Task<PlayerSettingsDataModel> PlayerSettingsDataProvider::_fetch() {
    if (_updated) {
        PlayerSettingsDataModel record = *std::exchange(_updated, std::nullopt);
        co_return record;
    }
    // Changes accepted before this request was sent are in its answer.
    const quint64 serial = ++_fetchSerial;
    _acceptedDuringFetch.clear();
    PlayerSettingsDataModel record = co_await fetchPlayerSettings();
    // The provider lives as long as the container, which outlives every fetch.
    for (const auto &[key, value] : std::as_const(_acceptedDuringFetch)) {
        if (std::optional<qint64> *field = record.field(key))
            *field = value;
    }
    if (serial == _fetchSerial) // a newer fetch still needs them otherwise
        _acceptedDuringFetch.clear();
    co_return record;
}

void PlayerSettingsDataProvider::acceptSaved(const QString &key, qint64 value) {
    if (query.state() == LoadState::Loading && query.started()) {
        _acceptedDuringFetch.append({key, value});
        return;
    }
    if (query.state() != LoadState::Ready || !query.value())
        return;
    PlayerSettingsDataModel record = *query.value();
    std::optional<qint64> *field = record.field(key);
    if (!field || *field == value)
        return;
    *field = value;
    _updated = std::move(record);
    query.invalidate();
    // Without watchers the invalidation fetches nothing yet: take the record
    // now, so that a later invalidation (the settings page) asks the service.
    // The fetch completes inside this call, as it never waits.
    if (_updated) {
        [[maybe_unused]] QCoro::Task<PlayerSettingsDataModel> taken = query.read();
    }
}

Query<PlayerSettingsDataModel> &playerSettingsDataProvider() {
    return StateContainer::instance().obtain<PlayerSettingsDataProvider>().query;
}

PlayerSettingsDataProvider &playerSettingsData() {
    return StateContainer::instance().obtain<PlayerSettingsDataProvider>();
}
