/*
 * Follows the player settings from the service's JSON into the cells, on to the rows and options
 * that show them, and back to the service as an update body. Parsing is strict about types but
 * lets fields be absent, and the defaults are filled in only when a record is copied into the
 * cells. Two copies exist, one for all cells and one for a starting player, which leaves some
 * alone. The last tests drive the kept record against a loopback server; that record is shared by
 * the whole process, so their fixture points it at the server and drops it before each test.
 */
#include "core/models/json_parse_error.h"
#include "core/repositories/player_settings/player_settings_apply.h"
#include "core/repositories/player_settings/player_settings_data_model.h"
#include "core/repositories/player_settings/player_settings_data_provider.h"
#include "core/repositories/player_settings/settings_rows.h"
#include "core/repositories/player_settings/settings_updater.h"
#include "core/state/state_container.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "loopback_http_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

using nlohmann::ordered_json;
using Row = SettingsRows::Row;
using testsupport::await;

namespace {

// A snapshot of the eight cells that can be compared in one go. The tables below fill it by
// position, so the order of the fields must not change without them.
struct Cells {
    int quality, type, size, color, background, position, dual, speed;
    bool operator==(const Cells &) const = default;
};

// The values must follow the field order of Cells. They are all int, so a swapped pair would
// compile and compare the wrong cells.
Cells cellsOf(const PlayerPreferences &p) {
    return {p.selectedPlayQualityProvider.value(),
            p.selectedSubtitleTypeProvider.value(),
            p.selectedSubtitleSizeProvider.value(),
            p.selectedSubtitleColorProvider.value(),
            p.selectedSubtitleBackgroundColorProvider.value(),
            p.selectedSubtitlePosition.value(),
            p.selectedSubtitleEnglishPersian.value(),
            p.selectedVideoSpeedProvider.value()};
}

// GoogleTest finds this operator through the namespace of Cells and uses it in failure messages,
// which would otherwise show only raw bytes.
std::ostream &operator<<(std::ostream &out, const Cells &c) {
    return out << "quality " << c.quality << " type " << c.type << " size " << c.size << " color " << c.color
               << " background " << c.background << " position " << c.position << " dual " << c.dual
               << " speed " << c.speed;
}

// Every cell away from its default, so that a cell the helper forgets shows.
void scramble(PlayerPreferences &p) {
    // 7 is a value that no record in these tests carries, so a 7 in an expected row means "not
    // touched".
    for (StateCell<int> *cell :
         {&p.selectedPlayQualityProvider, &p.selectedSubtitleTypeProvider, &p.selectedSubtitleSizeProvider,
          &p.selectedSubtitleColorProvider, &p.selectedSubtitleBackgroundColorProvider,
          &p.selectedSubtitlePosition, &p.selectedSubtitleEnglishPersian, &p.selectedVideoSpeedProvider})
        cell->set(7);
}

TEST(PlayerSettingsDataModel, ReadsEveryKeyAndWritesItBack) {
    const ordered_json json =
        ordered_json::parse(R"({"quality":2,"enable":1,"size":3,"color":1,"background":2,
        "sub_position":2,"sub_en_fa":1,"speed":5})");
    const PlayerSettingsDataModel record = PlayerSettingsDataModel::fromJson(json);
    EXPECT_EQ(record.quality, 2);
    EXPECT_EQ(record.enable, 1);
    EXPECT_EQ(record.size, 3);
    EXPECT_EQ(record.color, 1);
    EXPECT_EQ(record.background, 2);
    EXPECT_EQ(record.subPosition, 2);
    EXPECT_EQ(record.subEnFa, 1);
    EXPECT_EQ(record.speed, 5);
    // ordered_json also compares the order of its members, so toJson has to write the keys in the
    // order given above.
    EXPECT_EQ(record.toJson(), json);
}

TEST(PlayerSettingsDataModel, AbsentAndNullAreEmpty) {
    // An explicit null counts the same as an absent key, and an unknown key is ignored. Neither is
    // written back, so only speed remains.
    const PlayerSettingsDataModel record =
        PlayerSettingsDataModel::fromJson(ordered_json::parse(R"({"quality":null,"speed":3,"extra":"x"})"));
    EXPECT_EQ(record.quality, std::nullopt);
    EXPECT_EQ(record.enable, std::nullopt);
    EXPECT_EQ(record.subEnFa, std::nullopt);
    EXPECT_EQ(record.speed, 3);
    EXPECT_EQ(record.toJson(), ordered_json::parse(R"({"speed":3})"));
}

// Nothing is converted or rounded: text, a fraction, a boolean and an array are all refused, and
// one bad field fails the whole record.
TEST(PlayerSettingsDataModel, AValueOfAnotherTypeFailsNamingTheKey) {
    for (const char *text :
         {R"({"quality":"1"})", R"({"sub_en_fa":1.5})", R"({"speed":true})", R"({"sub_position":[1]})"}) {
        SCOPED_TRACE(text);
        const ordered_json json = ordered_json::parse(text);
        try {
            PlayerSettingsDataModel::fromJson(json);
            ADD_FAILURE() << "no failure";
        } catch (const JsonParseError &e) {
            // Each text holds a single key, so the first member is the one that the message has to
            // name.
            EXPECT_NE(std::string(e.what()).find(json.begin().key()), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(PlayerSettingsDataModel::fromJson(ordered_json::array()), JsonParseError);
}

TEST(ApplyToCells, TakesEveryFieldAndItsDefaultWhenEmpty) {
    struct Case {
        const char *json;
        Cells expected;
    };
    // The default is 0 except for position and speed, which fall back to 1. A null position takes
    // its default just as an absent one does.
    const Case cases[] = {
        {R"({})", {0, 0, 0, 0, 0, 1, 0, 1}},
        {R"({"quality":1,"enable":2,"size":2,"color":3,"background":1})", {1, 2, 2, 3, 1, 1, 0, 1}},
        // No "speed": the speed is 1, whatever it was.
        {R"({"quality":2,"sub_position":2,"sub_en_fa":1})", {2, 0, 0, 0, 0, 2, 1, 1}},
        {R"({"speed":3,"sub_position":null})", {0, 0, 0, 0, 0, 1, 0, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        PlayerPreferences cells;
        // Without this a forgotten cell would still hold its own default and pass unnoticed.
        scramble(cells);
        applyToCells(PlayerSettingsDataModel::fromJson(ordered_json::parse(c.json)), cells);
        EXPECT_EQ(cellsOf(cells), c.expected);
    }
}

TEST(ApplyForPlayer, LeavesPositionAndDualAndAnUnofferedQuality) {
    struct Case {
        const char *json;
        QStringList offered;
        Cells expected; // starting from 7 everywhere
    };
    // Position and dual keep their 7 in every row. Quality is a number in the record but is
    // matched by name against the offered list: 2 stands for "1080", so it is taken in the first
    // row and dropped in the second, where only 480 and 720 are offered. The other fields are
    // applied either way. With nothing offered, even the default 0 is held back.
    const Case cases[] = {
        {R"({"quality":2,"enable":1,"size":3,"color":2,"background":1,"sub_position":2,"sub_en_fa":1,"speed":4})",
         {QStringLiteral("720"), QStringLiteral("1080")},
         {2, 1, 3, 2, 1, 7, 7, 4}},
        {R"({"quality":2})", {QStringLiteral("480"), QStringLiteral("720")}, {7, 0, 0, 0, 0, 7, 7, 1}},
        // An empty quality is 0 ("480").
        {R"({})", {QStringLiteral("480")}, {0, 0, 0, 0, 0, 7, 7, 1}},
        {R"({})", {}, {7, 0, 0, 0, 0, 7, 7, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        PlayerPreferences cells;
        scramble(cells);
        applyForPlayer(PlayerSettingsDataModel::fromJson(ordered_json::parse(c.json)), c.offered, cells);
        EXPECT_EQ(cellsOf(cells), c.expected);
    }
}

TEST(SettingsRows, RowsInOrderPerView) {
    // False gives the settings page and true the player's panel. They differ only in the last row:
    // quality on the page, speed in the panel.
    EXPECT_EQ(SettingsRows::rows(false), (QList<Row>{Row::DualCaptions, Row::SubtitleType, Row::Position,
                                                     Row::Size, Row::Color, Row::Background, Row::Quality}));
    EXPECT_EQ(SettingsRows::rows(true), (QList<Row>{Row::DualCaptions, Row::SubtitleType, Row::Position,
                                                    Row::Size, Row::Color, Row::Background, Row::Speed}));
}

// Turns each option into "label=value", with "(off)" added when it is disabled, so that label,
// value, state and order are checked in a single comparison.
QStringList labels(const QList<ItemSelection> &options) {
    QStringList out;
    for (const ItemSelection &o : options)
        out << QStringLiteral("%1=%2%3").arg(o.label).arg(o.value).arg(o.enabled ? "" : "(off)");
    return out;
}

TEST(SettingsRows, OptionsWithValuesKeysAndCells) {
    PlayerPreferences cells;
    const QList<ItemSelection> speed = SettingsRows::options(Row::Speed, true, true, cells);
    // Sorted by speed, not by value: 1.1x and 1.2x have the values 4 and 5 but stand between 1 and
    // 2. An option's place in the list must therefore not be used as its value.
    EXPECT_EQ(labels(speed), (QStringList{"0.5x=0", "1x=1", "1.1x=4", "1.2x=5", "1.5x=2", "2x=3"}));
    for (const ItemSelection &o : speed) {
        EXPECT_EQ(o.key, QStringLiteral("speed"));
        // An option points straight at the cell of the preferences passed in, so those preferences
        // must outlive it.
        EXPECT_EQ(o.cell, &cells.selectedVideoSpeedProvider);
    }
    EXPECT_EQ(labels(SettingsRows::options(Row::Background, false, false, cells)),
              (QStringList{"بدون رنگ=0", "تیره کمرنگ=1", "مشکی=2"}));
    EXPECT_EQ(labels(SettingsRows::options(Row::Color, false, false, cells)),
              (QStringList{"سفید=0", "زرد=1", "نیلی=2", "سبز=3"}));
    EXPECT_EQ(labels(SettingsRows::options(Row::Quality, false, false, cells)),
              (QStringList{"480=0", "720=1", "1080=2"}));
    // Size has no list of options because it is set with a slider; sizeOption() builds its option
    // from an index.
    EXPECT_TRUE(SettingsRows::options(Row::Size, false, false, cells).isEmpty());

    struct Keyed {
        Row row;
        const char *key;
        StateCell<int> *cell;
    };
    for (const Keyed &k :
         {Keyed{Row::DualCaptions, "sub_en_fa", &cells.selectedSubtitleEnglishPersian},
          Keyed{Row::SubtitleType, "enable", &cells.selectedSubtitleTypeProvider},
          Keyed{Row::Position, "sub_position", &cells.selectedSubtitlePosition},
          Keyed{Row::Color, "color", &cells.selectedSubtitleColorProvider},
          Keyed{Row::Background, "background", &cells.selectedSubtitleBackgroundColorProvider},
          Keyed{Row::Quality, "quality", &cells.selectedPlayQualityProvider}}) {
        for (const ItemSelection &o : SettingsRows::options(k.row, false, false, cells)) {
            EXPECT_EQ(o.key, QString::fromLatin1(k.key));
            EXPECT_EQ(o.cell, k.cell);
        }
    }
}

TEST(SettingsRows, EnglishOnlyChoicesNeedEnglishInThePanelOnly) {
    PlayerPreferences cells;
    struct Case {
        bool panel, english;
        QStringList dual, type, position;
    };
    // In the panel without English captions, dual captions, English and the top position are
    // switched off but stay in the list. The settings page has no particular video in view, so it
    // passes over the english flag and enables everything.
    const Case cases[] = {
        {true,
         false,
         {"غیر فعال=0", "فعال=1(off)"},
         {"فارسی=0", "انگلیسی=1(off)", "بدون زیرنویس=2"},
         {"پایین=1", "بالا=2(off)"}},
        {true,
         true,
         {"غیر فعال=0", "فعال=1"},
         {"فارسی=0", "انگلیسی=1", "بدون زیرنویس=2"},
         {"پایین=1", "بالا=2"}},
        {false,
         false,
         {"غیر فعال=0", "فعال=1"},
         {"فارسی=0", "انگلیسی=1", "بدون زیرنویس=2"},
         {"پایین=1", "بالا=2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.panel << " english " << c.english);
        EXPECT_EQ(labels(SettingsRows::options(Row::DualCaptions, c.panel, c.english, cells)), c.dual);
        EXPECT_EQ(labels(SettingsRows::options(Row::SubtitleType, c.panel, c.english, cells)), c.type);
        EXPECT_EQ(labels(SettingsRows::options(Row::Position, c.panel, c.english, cells)), c.position);
        for (Row row : {Row::Color, Row::Background, Row::Speed})
            for (const ItemSelection &o : SettingsRows::options(row, c.panel, c.english, cells))
                EXPECT_TRUE(o.enabled);
    }
}

TEST(SettingsRows, VisibilityFollowsTypeAndDual) {
    struct Case {
        int type, dual;
        bool dualShown, typeShown;
    };
    // With captions off (type 2) the dual row has no purpose and is hidden, and with dual on the
    // type row is hidden. Each row looks only at the other's cell, so type 2 together with dual 1
    // hides both.
    for (const Case &c : {Case{0, 0, true, true}, Case{2, 0, false, true}, Case{1, 1, true, false},
                          Case{2, 1, false, false}}) {
        PlayerPreferences cells;
        cells.selectedSubtitleTypeProvider.set(c.type);
        cells.selectedSubtitleEnglishPersian.set(c.dual);
        EXPECT_EQ(SettingsRows::visible(Row::DualCaptions, cells), c.dualShown) << c.type << c.dual;
        EXPECT_EQ(SettingsRows::visible(Row::SubtitleType, cells), c.typeShown) << c.type << c.dual;
        for (Row row : {Row::Position, Row::Size, Row::Color, Row::Background, Row::Quality, Row::Speed})
            EXPECT_TRUE(SettingsRows::visible(row, cells));
    }
}

TEST(SettingsRows, SliderRoundsToTheNearestTickTiesUp) {
    // Five ticks lie 25 apart and the borders fall halfway between them: 37.4 / 25 is just under
    // 1.5 and gives 1, while 37.5 / 25 is exactly 1.5 and goes up to 2.
    const QList<QPair<double, int>> table = {{0, 0},  {12, 0},   {12.5, 1}, {25, 1},   {37.4, 1}, {37.5, 2},
                                             {60, 2}, {62.4, 2}, {62.5, 3}, {87.5, 4}, {99, 4},   {100, 4}};
    for (const auto &[value, index] : table)
        EXPECT_EQ(SettingsRows::sizeIndex(value), index) << value;
    // The outer thumbs sit at 3 and 97, not at 0 and 100. An index outside 0 to 4 is placed like
    // index 0.
    const QList<QPair<int, int>> thumbs = {{0, 3}, {1, 25}, {2, 50}, {3, 75}, {4, 97}, {5, 3}, {-1, 3}};
    for (const auto &[index, position] : thumbs)
        EXPECT_EQ(SettingsRows::sliderPosition(index), position) << index;
    // The thumb's own positions keep their index.
    for (int index = 0; index <= 4; ++index)
        EXPECT_EQ(SettingsRows::sizeIndex(SettingsRows::sliderPosition(index)), index);
    EXPECT_EQ(SettingsRows::sizeLabels(), (QStringList{"خیلی کوچک", "کوچک", "متوسط", "بزرگ", "خیلی بزرگ"}));
}

TEST(SettingsRows, OnlyThePanelKeepsSpeedToItself) {
    PlayerPreferences cells;
    const ItemSelection speed = SettingsRows::options(Row::Speed, true, true, cells).last();
    const ItemSelection color = SettingsRows::options(Row::Color, true, true, cells).first();
    // In the panel a new speed is not sent to the service; the same option on the settings page
    // is.
    EXPECT_FALSE(SettingsRows::sends(speed, true));
    EXPECT_TRUE(SettingsRows::sends(speed, false));
    EXPECT_TRUE(SettingsRows::sends(color, true));
    EXPECT_EQ(SettingsRows::buttonText(QStringLiteral("زرد")), QStringLiteral("  زرد  "));
}

TEST(SettingsUpdater, BodyCarriesTheCellsValueAsDecimalText) {
    PlayerPreferences cells;
    ItemSelection option = SettingsRows::options(Row::Quality, false, false, cells).first(); // "480", 0
    // The option stands for 0 while its cell holds 2, and the body carries 2. The cell must
    // therefore be set before the body is built. The value travels as text, not as a number.
    cells.selectedPlayQualityProvider.set(2);
    EXPECT_EQ(SettingsUpdater::requestBody(option), ordered_json::parse(R"({"key":"quality","value":"2"})"));
    // Index 4 was asked for, but the size cell still holds its initial 0, and that is what goes
    // out.
    EXPECT_EQ(SettingsUpdater::requestBody(SettingsRows::sizeOption(4, cells)),
              ordered_json::parse(R"({"key":"size","value":"0"})"));
}

// The kept record against a service on loopback that counts its requests.
class KeptRecord : public ::testing::Test {
protected:
    void SetUp() override {
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      server.url(QStringLiteral("/win/3/")).toStdString()));
        // The record outlives a single test, so one fetched earlier would answer the first read
        // and upset the counts.
        StateContainer::instance().invalidateAccountState();
    }
    // Counts only requests for the settings, so any other call to the server leaves the number
    // alone.
    int fetches() const {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.target.startsWith("/win/3/user_player") ? 1 : 0;
        return n;
    }
    // Read anew for every request, so a test can change it between two fetches. It is declared
    // before the server because members are destroyed in reverse order: the text is still there as
    // long as the server can answer.
    QByteArray answer = R"({"quality":0,"enable":0,"size":1,"color":0,"background":0,"speed":1})";
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request &) {
        return LoopbackHttpServer::Response{200, answer};
    }};
};

TEST_F(KeptRecord, FetchesOnceAndAnswersOtherThanAnObjectGiveAnEmptyRecord) {
    Query<PlayerSettingsDataModel> &query = playerSettingsDataProvider();
    EXPECT_EQ(await(query.read()).size, 1);
    EXPECT_EQ(await(query.read()).size, 1);
    EXPECT_EQ(fetches(), 1);
    // An answer that is no object counts as an empty record, while an object with a field of the
    // wrong type makes the read throw.
    answer = R"([1,2])";
    query.invalidate();
    EXPECT_EQ(await(query.read()), PlayerSettingsDataModel());
    answer = R"({"size":"big"})";
    query.invalidate();
    EXPECT_THROW(await(query.read()), JsonParseError);
    // One fetch for the first two reads and one after each invalidation; the read that threw
    // counts as well.
    EXPECT_EQ(fetches(), 3);
    EXPECT_EQ(server.requests().last().body, QByteArray("{}"));
}

TEST_F(KeptRecord, ASavedValueReplacesTheKeptOneWithoutARequest) {
    Query<PlayerSettingsDataModel> &query = playerSettingsDataProvider();
    await(query.read());
    const int before = fetches();
    // Changes only the named field of the kept record: speed becomes 3 and size stays at the
    // fetched 1.
    playerSettingsData().acceptSaved(QStringLiteral("speed"), 3);
    ASSERT_EQ(query.state(), LoadState::Ready);
    EXPECT_EQ(query.value()->speed, 3);
    EXPECT_EQ(query.value()->size, 1);
    EXPECT_EQ(await(query.read()).speed, 3);
    EXPECT_EQ(fetches(), before);
    // The settings page's invalidation still asks the service.
    query.invalidate();
    // The server's text still says speed 1, so seeing 1 instead of 3 proves that a new answer came
    // in.
    EXPECT_EQ(await(query.read()).speed, 1);
    EXPECT_EQ(fetches(), before + 1);
}

TEST_F(KeptRecord, ASaveDuringAFetchIsKeptInItsAnswer) {
    Query<PlayerSettingsDataModel> &query = playerSettingsDataProvider();
    query.invalidate();
    QCoro::Task<PlayerSettingsDataModel> reading =
        query.read(); // on its way: nothing answers before the loop runs
    ASSERT_TRUE(query.started());
    ASSERT_EQ(query.state(), LoadState::Loading);
    // No record exists yet to take the value, so it has to be held and laid over the answer when
    // that arrives. The server says color 0 and the result is 2, while size 1 shows that the rest
    // did come from the server.
    playerSettingsData().acceptSaved(QStringLiteral("color"), 2);
    const PlayerSettingsDataModel record = await(std::move(reading));
    EXPECT_EQ(record.color, 2);
    EXPECT_EQ(record.size, 1);
}

TEST_F(KeptRecord, SignInAndLogoutDropIt) {
    Query<PlayerSettingsDataModel> &query = playerSettingsDataProvider();
    await(query.read());
    playerSettingsData().acceptSaved(QStringLiteral("speed"), 3);
    StateContainer::instance().invalidateAccountState();
    EXPECT_FALSE(query.value().has_value());
    // The accepted 3 goes with the record and is not laid over the next account's answer.
    EXPECT_EQ(await(query.read()).speed, 1);
}

} // namespace
