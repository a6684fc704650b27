#pragma once

#include "core/models/splash_data_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

// The start-up decision of the splash: make sure an API address is stored
// (running the configuration chain when needed), read the start-up content
// record, apply its settings and tell where to go next. It navigates nothing
// itself; the splash screen does, if it is still shown.
class SplashFlow {
public:
    enum class Outcome { Landing, NoInternet, UpdateOffer };
    struct Result {
        Outcome outcome = Outcome::NoInternet;
        std::optional<SplashDataModel> record;
    };

    // The program's own build number (shown as its version name).
    static int buildNumber();
    // When the start-up content keeps failing while the chain succeeds, the
    // chain and a fresh request are tried this many times in all.
    static constexpr int maxBootstrapRounds = 3;

    // The whole start-up: `redirectPage` of the splash, then the image cache
    // is emptied (by the clearer that the image loader installs).
    static QCoro::Task<Result> redirectPage();

    // Applies the record's settings: the captcha address, and the renewed
    // token when (and only when) a user is signed in.
    static QCoro::Task<void> setSettings(SplashDataModel record);

    // The service's version as a whole number: "version", 1000 when absent.
    // Throws std::invalid_argument when it is not a whole number.
    static int serviceVersion(const SplashDataModel &record);

    // The captcha image address of the last start-up record ("" when none).
    static QString captchaUrl();

    static void setImageCacheClearer(std::function<void()> clearer);

private:
    static QCoro::Task<Result> getConfig(int round);
    static QCoro::Task<Result> getHomeContent(int round);
};
