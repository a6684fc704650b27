// The player remembers, per series, the audio, captions and quality chosen in
// it: chosen through the controls and the settings panel of one episode, they
// start the next episode of that series, while films and other series start
// with the account's preferences (stand-in service, scripted engine).

#include "core/playback/caption_controller.h"
#include "core/playback/series_playback_memory.h"
#include "core/repositories/player_settings/settings_updater.h"
#include "player_fixture.h"
#include "scripted_media_engine.h"
#include "ui/pages/player/controls_overlay.h"
#include "ui/pages/player_settings/global_settings_page.h"
#include "ui/pages/player_settings/option_button.h"

#include <QPushButton>

using testsupport::waitUntil;

namespace {

// Plays episodes and films on scripted engines, so the test decides when a file has loaded and can
// read which video and audio the player asked for. Choices pass from one player to the next
// through the record stored under the seriesPlayback key, which is removed before and after each
// test. The usual order is open(), then playing() to bring the newest engine to its first frame,
// then clicks and checks, then closePlayer() before the next open(). The preference cells are
// global and outlive the page, so they can still be checked after closing.
class SeriesMemoryPlayerTest : public PlayerPageFixture {
protected:
    void SetUp() override {
        PlayerPageFixture::SetUp();
        testsupport::await(LocalStorageCore().remove(QString::fromLatin1(StoreKeys::seriesPlayback)));
        PlayerPage::Testing testing;
        testing.engineFactory = engines.factory();
        // Reports are answered here at once, so they neither need the service nor change its
        // records.
        testing.reporter = [](nlohmann::ordered_json) -> QCoro::Task<nlohmann::ordered_json> {
            co_return nlohmann::ordered_json{{"stat", "ok"}};
        };
        // The first frame comes only when playing() asks for it, so the limit is long enough not
        // to run out in between.
        testing.firstFrameTimeout = std::chrono::milliseconds(60000);
        PlayerPage::setTestingOptions(testing);
    }
    void TearDown() override {
        // The base goes first, so that anything the player stores while it is being taken down is
        // removed as well.
        PlayerPageFixture::TearDown();
        testsupport::await(LocalStorageCore().remove(QString::fromLatin1(StoreKeys::seriesPlayback)));
    }

    // Works on the newest engine only. It has to be called again after each step that makes the
    // player create another engine, such as open() or a change of quality.
    ScriptedMediaEngine *playing() {
        ScriptedMediaEngine *engine = engines.last();
        engine->finishLoading(600000);
        engine->renderFirstFrame();
        return engine;
    }
    void click(const QString &control) {
        page->controls()->showControls();
        QPushButton *button = page->controls()->button(control);
        // A missing button records a failure and leaves this helper, not the whole test;
        // ASSERT_TRUE also requires the function to return void.
        ASSERT_TRUE(button) << control.toStdString();
        button->click();
    }
    void closePlayer() {
        page->closePlayer();
        page.reset();
    }
    // The account's preferences at the stand-in: 720, Persian captions, no dual captions.
    void expectAccountValues() {
        const PlayerPreferences &prefs = playerPreferences();
        EXPECT_EQ(prefs.selectedPlayQualityProvider.value(), 1);
        EXPECT_EQ(prefs.selectedSubtitleTypeProvider.value(), 0);
        EXPECT_EQ(prefs.selectedSubtitleEnglishPersian.value(), 0);
    }

    ScriptedEngines engines;
};

} // namespace

TEST_F(SeriesMemoryPlayerTest, ChoicesOfOneEpisodeStartTheNextOneAndNothingElse) {
    // Season 1 episode 1: dub, English captions and 1080 through the controls and the panel.
    open(seriesArguments(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("1")));
    ScriptedMediaEngine *engine = playing();
    EXPECT_TRUE(engine->video.endsWith(QStringLiteral("/s1e1_720.mp4"))) << engine->video.toStdString();
    EXPECT_TRUE(engine->externalAudio.isEmpty());

    click(QStringLiteral("audioMenu"));
    click(QStringLiteral("audioOption0"));
    // The switch first lets its busy text be drawn.
    ASSERT_TRUE(waitUntil([&] { return engine->addedAudio.size() == 1; }));
    // The dub is added to the engine already playing. After the quality change below, the new
    // engine gets it as externalAudio instead.
    EXPECT_TRUE(engine->addedAudio.first().endsWith(QStringLiteral("/dub.m4a")));

    click(QStringLiteral("settings"));
    ASSERT_TRUE(page->settingsPanel());
    OptionButton *english = page->settingsPanel()->optionButton(GlobalSettingsPage::Row::SubtitleType,
                                                                QStringLiteral("انگلیسی"));
    ASSERT_TRUE(english);
    english->click();
    EXPECT_EQ(playerPreferences().selectedSubtitleTypeProvider.value(), 1);
    EXPECT_FALSE(page->settingsPanel()->updater().isSending()) << "a series' caption choice is not the account's";
    click(QStringLiteral("settings"));

    click(QStringLiteral("qualityMenu"));
    click(QStringLiteral("quality1080"));
    // Another quality is another file, for which the player makes a new engine, so the pointer is
    // taken afresh.
    engine = playing();
    EXPECT_TRUE(engine->video.endsWith(QStringLiteral("/s1e1_1080.mp4"))) << engine->video.toStdString();
    EXPECT_TRUE(engine->externalAudio.endsWith(QStringLiteral("/dub.m4a")));
    closePlayer();
    // Quality 2 and caption type 1 were chosen a moment ago; once the player is closed the cells
    // must be back at 1 and 0.
    expectAccountValues();

    // Episode 2 of the same series, in a new player.
    open(seriesArguments(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("2")));
    engine = playing();
    EXPECT_TRUE(engine->video.endsWith(QStringLiteral("/s1e2_1080.mp4"))) << engine->video.toStdString();
    EXPECT_TRUE(engine->externalAudio.endsWith(QStringLiteral("/dub.m4a"))) << engine->externalAudio.toStdString();
    EXPECT_TRUE(engine->selectExternal);
    // The three choices as numbers: audio 0 is the dub, captions 1 is English, quality 2 is 1080.
    EXPECT_EQ(playerPreferences().selectedAudioTypeProvider.value(), 0);
    EXPECT_EQ(playerPreferences().selectedSubtitleTypeProvider.value(), 1);
    EXPECT_EQ(playerPreferences().selectedPlayQualityProvider.value(), 2);
    // The address belongs to episode 2, so what carried over is the choice of English and not the
    // caption file of episode 1.
    EXPECT_TRUE(page->captions()->sources().english.endsWith(QStringLiteral("/s1e2_en.vtt")));
    closePlayer();

    // A film and another series start with the account's values.
    struct Case {
        const char *name;
        QVariantMap arguments;
        const char *video;
    };
    const Case others[] = {
        {"film", movieArguments(QStringLiteral("1001")), "/nosferatu/720.mp4"},
        {"other series", seriesArguments(QStringLiteral("2002"), QStringLiteral("1"), QStringLiteral("2")),
         "/sample-paper-city/s1e2_720.mp4"},
    };
    for (const Case &c : others) {
        // Names the case in each failure message, as both run through the same checks.
        SCOPED_TRACE(c.name);
        open(c.arguments);
        engine = playing();
        EXPECT_TRUE(engine->video.endsWith(QString::fromLatin1(c.video))) << engine->video.toStdString();
        EXPECT_TRUE(engine->externalAudio.isEmpty()) << engine->externalAudio.toStdString();
        expectAccountValues();
        closePlayer();
    }

    // The account's record at the service never heard of the series' captions.
    Query<PlayerSettingsDataModel> &record = playerSettingsDataProvider();
    // Makes the read below ask the service again, so it does not merely return a record kept from
    // before.
    record.invalidate();
    const std::optional<PlayerSettingsDataModel> saved = testsupport::await(record.read());
    ASSERT_TRUE(saved);
    // The value −1 stands in for a missing field, so an incomplete record fails here and cannot
    // pass as 0.
    EXPECT_EQ(saved->enable.value_or(-1), 0);
    EXPECT_EQ(saved->quality.value_or(-1), 1);
}

TEST_F(SeriesMemoryPlayerTest, ADamagedMemoryStartsWithTheAccountValues) {
    // The braces make an object with the series' id as its key, but with plain text as the entry,
    // from which no choices can be read.
    testsupport::await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::seriesPlayback),
                                               nlohmann::ordered_json{{"2001", "1080 dubbed"}}));
    open(seriesArguments(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("2")));
    ScriptedMediaEngine *engine = playing();
    EXPECT_TRUE(engine->video.endsWith(QStringLiteral("/s1e2_720.mp4"))) << engine->video.toStdString();
    EXPECT_TRUE(engine->externalAudio.isEmpty());
    expectAccountValues();
    // An entry that cannot be read counts as no choices at all: the session holds the same as for
    // a series never played.
    EXPECT_EQ(page->session()->seriesChoices(), SeriesChoices{});
}
