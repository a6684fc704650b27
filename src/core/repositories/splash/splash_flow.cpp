/*
 * Runs the start-up sequence and ends in one outcome: landing, an update offer or no internet.
 * redirectPage() goes straight to the start-up content when a suitable address is stored, and
 * otherwise through getConfig() first. A failed content load goes back through getConfig() with a
 * higher round number, until maxBootstrapRounds is reached. The captcha address and the image
 * cache hook are shared by the whole process.
 */
#include "splash_flow.h"

#include "build_settings.h"
#include "core/config/api_route_helper.h"
#include "core/config/config_exception.h"
#include "core/config/splash_services.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "splash_data_provider.h"

#include <stdexcept>

namespace {
// Empty until setSettings() has run with a record.
QString g_captchaUrl;
std::function<void()> g_imageCacheClearer;

QString text(const std::optional<QString> &value) { return value.value_or(QString()); }
} // namespace

int SplashFlow::buildNumber() { return BuildSettings::buildNumber; }

QString SplashFlow::captchaUrl() { return g_captchaUrl; }

void SplashFlow::setImageCacheClearer(std::function<void()> clearer) { g_imageCacheClearer = std::move(clearer); }

// An absent version counts as 1000, but one that is present and unreadable throws, which
// getHomeContent() treats as a failed round. " 57 " reads as 57.
int SplashFlow::serviceVersion(const SplashDataModel &record) {
    if (!record.version)
        return 1000;
    bool ok = false;
    const int version = record.version->trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("the service's version \"" + record.version->toStdString() +
                                    "\" is not a whole number");
    return version;
}

// The record is taken by value because getHomeContent() does not wait for this task. The captcha
// address is set before the first suspension, so it is in place when the caller continues.
QCoro::Task<void> SplashFlow::setSettings(SplashDataModel record) {
    g_captchaUrl = text(record.captchaUrl);
    JwtTokenHelper tokens;
    // The token is replaced only where one is already stored, so a signed-out user is not given
    // one here.
    if (co_await tokens.existJwtToken()) {
        const QString token = text(record.token);
        co_await tokens.saveNewJwtTokens(token, token);
    }
}

QCoro::Task<SplashFlow::Result> SplashFlow::redirectPage() {
    Result result;
    const nlohmann::ordered_json appUrl = co_await LocalStorageCore().read(QString::fromLatin1(StoreKeys::appURL));
    // The type is tested first, since get() throws on a value that is not text.
    if (appUrl.is_string() && QString::fromStdString(appUrl.get<std::string>()).contains(QLatin1String("/app/2/")))
        result = co_await getHomeContent(1);
    else
        result = co_await getConfig(1);
    // Runs after every returned outcome, including NoInternet; with no hook set it is skipped.
    if (g_imageCacheClearer)
        g_imageCacheClearer();
    co_return result;
}

// The steps run strictly in turn, each address coming from the previous answer. A standard
// exception in any of them ends the start-up as NoInternet at once, without using further rounds.
QCoro::Task<SplashFlow::Result> SplashFlow::getConfig(int round) {
    try {
        const ConfigDataModel first = co_await ApiRouteHelper::getConfig();
        const QString second = ApiRouteHelper::decodeSecondAddress(text(first.description));
        const ConfigDataModel third = co_await ApiRouteHelper::getThirdConfig(second);
        const QString archive = ApiRouteHelper::decodeArchiveAddress(text(third.code));
        const std::optional<QString> mainAddress = co_await SplashServices::manageZip(archive);
        if (!mainAddress)
            throw ConfigException(QStringLiteral("The configuration archive gave no address"));
    } catch (const std::exception &error) {
        qWarning("Configuration failed: %s", error.what());
        co_return Result{Outcome::NoInternet, std::nullopt};
    }
    co_return co_await getHomeContent(round);
}

QCoro::Task<SplashFlow::Result> SplashFlow::getHomeContent(int round) {
    try {
        const SplashDataModel record = co_await splashDataProvider().read();
        // Not waited for: the next screen does not depend on it.
        [[maybe_unused]] QCoro::Task<void> settings = setSettings(record);
        const int version = serviceVersion(record);
        // With build 50, a service version of 51 offers the update and 50 goes to landing.
        co_return Result{version > buildNumber() ? Outcome::UpdateOffer : Outcome::Landing, record};
    } catch (const std::exception &error) {
        qWarning("error %s", error.what());
    }
    // The query keeps its failure (or the record that failed us); the next
    // attempt, in this start-up or after the user's retry, must ask again.
    splashDataProvider().invalidate();
    // Rounds count from 1, so this compares the number of content loads already tried.
    if (round >= maxBootstrapRounds) {
        qWarning("The start-up content failed %d times; giving up", round);
        co_return Result{Outcome::NoInternet, std::nullopt};
    }
    // Placed after the try block because C++ does not allow co_await inside a catch handler.
    co_return co_await getConfig(round + 1);
}
