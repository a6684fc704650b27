#include "core/repositories/player_settings/settings_updater.h"

#include "core/api/end_points.h"
#include "core/api/service_action.h"
#include "core/repositories/player_settings/player_settings_data_provider.h"

#include <QDebug>

QString SettingsUpdater::failureText() {
    return QStringLiteral("ذخیره تنظیمات انجام نشد");
}

std::shared_ptr<SettingsUpdater> SettingsUpdater::create() {
    return std::make_shared<SettingsUpdater>(Key{});
}

nlohmann::ordered_json SettingsUpdater::requestBody(const ItemSelection &option) {
    const int value = option.cell ? option.cell->value() : option.value;
    return {{"key", option.key.toStdString()}, {"value", std::to_string(value)}};
}

QStringList SettingsUpdater::waitingKeys() const {
    QStringList keys;
    for (const ItemSelection &option : _waiting)
        keys << option.key;
    return keys;
}

void SettingsUpdater::updateSettings(const ItemSelection &option) {
    if (!option.cell || option.key.isEmpty())
        return;
    if (_sending) {
        // Keeps the key's place; its value is read when it is sent.
        for (ItemSelection &waiting : _waiting) {
            if (waiting.key == option.key) {
                waiting = option;
                return;
            }
        }
        _waiting.append(option);
        return;
    }
    _waiting.prepend(option);
    _setSending(true);
    _run(shared_from_this());
}

QCoro::Task<void> SettingsUpdater::_run(std::shared_ptr<SettingsUpdater> self) {
    // `self` keeps the updater alive until the last waiting key is sent. The
    // locals live outside the loop: declared in its body (and within a try),
    // GCC 12's build of this coroutine crashed on the second round.
    ItemSelection option;
    nlohmann::ordered_json body;
    ActionOutcome outcome;
    qint64 value = 0;
    while (!self->_waiting.isEmpty()) {
        option = self->_waiting.takeFirst();
        value = option.cell->value();
        body = requestBody(option);
        // Never throws: a failure comes back as an outcome without an answer.
        outcome = co_await ServiceAction::post(QString::fromLatin1(EndPoints::userPlayerSubmit), body);
        self->_report(option, value, outcome);
    }
    self->_setSending(false);
}

void SettingsUpdater::_report(const ItemSelection &sent, qint64 value, const ActionOutcome &outcome) {
    switch (outcome.kind) {
    case ActionOutcome::Kind::Done:
        qDebug("Settings Synced With Server");
        playerSettingsData().acceptSaved(sent.key, value);
        break;
    case ActionOutcome::Kind::Refused:
        emit showError(outcome.message.isEmpty() ? failureText() : outcome.message);
        break;
    case ActionOutcome::Kind::NoAnswer:
        emit showError(failureText());
        break;
    }
}

void SettingsUpdater::_setSending(bool sending) {
    if (_sending == sending)
        return;
    _sending = sending;
    emit sendingChanged(sending);
}

#include "moc_settings_updater.cpp"
