/*
 * Runs a real player page against a local server process shared by the tests of a suite. Each test
 * starts by resetting the server, storing its address as the service's and signing in, so the
 * argument builders and open() belong after SetUp. A builder reads a title record from the server
 * and turns it into route arguments; open() builds a page from them and waits until the
 * preferences are applied. The preference cells belong to the whole process rather than to a page,
 * so they are reset on both sides of a test.
 */
#pragma once

// The player page against the stand-in service, signed in as its sample
// account: title records, preferences and captions come from the stand-in.

#include "core/home/resume_decision.h"
#include "core/playback/player_preferences.h"
#include "core/repositories/player_settings/player_settings_data_provider.h"
#include "core/repositories/single/single_data_provider.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "devserver/test_session.h"
#include "test_support.h"
#include "ui/pages/player/player_page.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

class PlayerPageFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        server->control(QStringLiteral("reset"));
        testsupport::await(
            LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL), server->apiBaseUrl().toStdString()));
        testsupport::await(signInForTest());
        resetPreferences();
    }
    // The page goes first, so the resets that follow have no live page left to react to them.
    void TearDown() override {
        page.reset();
        PlayerPage::resetTestingOptions();
        resetPreferences();
    }
    static void resetPreferences() {
        PlayerPreferences &prefs = playerPreferences();
        prefs.selectedPlayQualityProvider.reset();
        prefs.selectedAudioTypeProvider.reset();
        prefs.selectedSubtitleTypeProvider.reset();
        prefs.selectedSubtitleEnglishPersian.reset();
        prefs.showSettingsOverlay.reset();
        prefs.showControlsProvider.reset();
        // Loaded account settings outlast the page that asked for them, so clearing the cells
        // alone would let the next test start with settings already Ready.
        playerSettingsDataProvider().invalidate();
    }

    // The "/player" arguments a title page or a continue-watching card gives.
    static QVariantMap movieArguments(const QString &id) {
        const SingleDataModel record = testsupport::await(readSingleData(id));
        return ResumeDecision::moviePlayerArguments(record, id);
    }
    static QVariantMap seriesArguments(const QString &id, const QString &season, const QString &episode) {
        const SingleDataModel record = testsupport::await(readSingleData(id));
        return ResumeDecision::decide(id, season, episode, record).playerArguments;
    }

    // A page still held here is destroyed only after the new one is built; reset it first where
    // two must not overlap. A failed wait ends this helper, not the test that called it.
    void open(const QVariantMap &arguments) {
        page = std::make_unique<PlayerPage>(PlayerRouteArguments::fromMap(arguments));
        page->resize(1366, 768);
        page->show();
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->preferencesApplied(); }));
    }

    static inline std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<PlayerPage> page;
};
