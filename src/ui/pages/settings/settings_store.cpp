/*
 * Carries out the settings dialog's work as coroutines over local storage, the folder picker and
 * the start-up record. Each operation catches standard exceptions, logs them and returns a plain
 * fallback, so callers need no error handling of their own. The one piece of state kept between
 * calls is the current folder picker.
 */
#include "ui/pages/settings/settings_store.h"

#include "build_settings.h"
#include "core/downloads/download_list_rules.h"
#include "core/repositories/splash/splash_data_provider.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "ui/feedback/folder_picker.h"

#include <QDebug>

namespace SettingsStore {

namespace {

FolderPicker &picker() {
    static FolderPicker current = &::FolderPicker::ask;
    return current;
}

} // namespace

void setFolderPicker(FolderPicker next) {
    // An empty function brings back the system dialog; storing it as it is would make the next
    // call throw.
    picker() = next ? std::move(next) : FolderPicker(&::FolderPicker::ask);
}

QCoro::Task<Values> read() {
    Values values;
    LocalStorageCore store;
    try {
        const nlohmann::ordered_json inApp =
            co_await store.read(QString::fromLatin1(StoreKeys::inAppDownload));
        // The type is tested first because get<bool>() throws on other JSON types; anything but a
        // stored true counts as off.
        values.inAppDownload = inApp.is_boolean() && inApp.get<bool>();
        const nlohmann::ordered_json path = co_await store.read(QString::fromLatin1(StoreKeys::downloadPath));
        // An empty stored string counts as no folder.
        if (path.is_string() && !path.get<std::string>().empty())
            values.downloadPath = QString::fromStdString(path.get<std::string>());
    } catch (const std::exception &error) {
        // Values read before the failure are kept: if only the path fails, the switch value still
        // reaches the dialog.
        qWarning().noquote() << "Reading the settings failed: " + QString::fromUtf8(error.what());
    }
    co_return Values(values);
}

QCoro::Task<void> saveInAppDownload(bool on) {
    // The dialog drops this task, so an exception leaving it would reach nobody; it is logged
    // here.
    try {
        co_await LocalStorageCore().save(QString::fromLatin1(StoreKeys::inAppDownload), on);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Storing the in-app download switch failed: " +
                                    QString::fromUtf8(error.what());
    }
}

QCoro::Task<std::optional<QString>> chooseDownloadFolder() {
    std::optional<QString> chosen;
    try {
        const FolderPicker ask = picker(); // a copy: the picker may be replaced meanwhile
        chosen = co_await ask(QStringLiteral("Select a directory to save your downloads"));
        if (!chosen) {
            qDebug().noquote() << "Error selecting download path: no folder was chosen";
            co_return std::nullopt;
        }
        // Stored before it is returned, so a failed save gives none and the dialog never shows a
        // folder that wasn't saved.
        co_await LocalStorageCore().save(QString::fromLatin1(StoreKeys::downloadPath), chosen->toStdString());
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error selecting download path: " + QString::fromUtf8(error.what());
        co_return std::nullopt;
    }
    co_return std::optional<QString>(chosen);
}

QCoro::Task<QString> checkForUpdate() {
    try {
        Query<SplashDataModel> &query = splashDataProvider();
        // Must come before the read, so that the answer isn't a record kept from start-up.
        query.invalidate();
        const SplashDataModel record = co_await query.read();
        JwtTokenHelper tokens;
        // Only a session that is already stored is renewed; without one, no token is written.
        if (co_await tokens.existJwtToken()) {
            const QString token = record.token.value_or(QString());
            co_await tokens.saveNewJwtTokens(token, token);
        }
        co_return DownloadListRules::updateStatus(record.version, BuildSettings::buildNumber);
    } catch (const std::exception &error) {
        qDebug().noquote() << "The update check failed: " + QString::fromUtf8(error.what());
    }
    // Reached after a failure in any step above, token storage included.
    co_return DownloadListRules::updateFailedText();
}

} // namespace SettingsStore
