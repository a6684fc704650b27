#include "core/repositories/cast/cast_cells.h"
#include "core/repositories/search/search_cells.h"
#include "devserver/stand_in_test.h"
#include "screen_test_helpers.h"
#include "ui/controls/items_list_widget.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/controls/network_image.h"
#include "ui/pages/casts/cast_archive_page.h"
#include "ui/pages/casts/cast_card.h"
#include "ui/pages/casts/cast_details_page.h"
#include "ui/pages/casts/cast_links.h"
#include "ui/pages/search/option_sheet.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using testsupport::waitUntil;

namespace {

class CastsUiTest : public StandInTest {
protected:
    // Layout direction and fonts belong to the whole application, so they are set once, before a
    // test builds its first page.
    static void SetUpTestSuite() {
        StandInTest::SetUpTestSuite();
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    // Pages read their selection from providers that outlive them, so a gender or text left by one
    // test would change what the next one opens with. The restart covers the three genders without
    // text. Lists kept for a text, such as {"1", "Schr"}, are not restarted here.
    void SetUp() override {
        StandInTest::SetUp();
        selectedCastArchiveGenderProvider().set(0);
        castArchiveSearchProvider().set(QString());
        selectedCastDetailsSortProvider().set(0);
        // Lists kept from an earlier test would hold another run's answers.
        for (const char *g : {"0", "1", "2"})
            castArchiveNotifierProvider().restart({QString::fromLatin1(g), QString()});
        // The opener captures the fixture, so TearDown has to replace it before the fixture is
        // destroyed. Presses are recorded as ids instead of opening a page.
        CastLinks::setPersonOpener([this](const QString &id) { opened.append(id); });
    }
    void TearDown() override { CastLinks::setPersonOpener({}); }
    // Number of requests the server counted for the path prefix. A missing or non-numeric count
    // gives -1, which keeps it apart from a true zero.
    static int hits(const char *path) {
        return server->control(QStringLiteral("hits"), {{"path_prefix", QString::fromLatin1(path)}})
            .value(QStringLiteral("count"))
            .toInt(-1);
    }
    // Waits for cards, since the tests read the first card or the names right after this. A failed
    // ASSERT leaves only this helper, and the test body goes on.
    void openArchive() {
        archive = std::make_unique<CastArchivePage>();
        testsupport::paintDark(archive.get());
        archive->resize(1366, 768);
        archive->show();
        ASSERT_TRUE(waitUntil([&] { return archive->content() == CastArchivePage::Content::Cards; }));
    }
    // Keeps the order of the cards and gives an empty string for a person without a name, so there
    // is one entry per card.
    QStringList names() const {
        QStringList out;
        for (CastCard *card : archive->cards())
            out << card->person().name.value_or(QString());
        return out;
    }

    QStringList opened;
    // Declared after the recorded ids, so the page is destroyed before them.
    std::unique_ptr<CastArchivePage> archive;
};

TEST_F(CastsUiTest, GenderButtonsSwitchToThatGendersListAndTurnPink) {
    openArchive();
    const QStringList everyone = names();
    ASSERT_FALSE(everyone.isEmpty());
    QTest::mouseClick(archive->genderButtons().at(1), Qt::LeftButton);
    // The cards of the full list are already on screen, so the content state alone would pass at
    // once. Comparing the list with the provider's entry for gender 1 and no text makes the wait
    // last until the switch has happened.
    ASSERT_TRUE(waitUntil([&] {
        return archive->list() && archive->list() == castArchiveNotifierProvider().find({"1", QString()}) &&
               archive->content() == CastArchivePage::Content::Cards;
    }));
    EXPECT_EQ(selectedCastArchiveGenderProvider().value(), 1);
    EXPECT_TRUE(CastArchivePage::isPink(archive->genderButtons().at(1)));
    EXPECT_FALSE(CastArchivePage::isPink(archive->genderButtons().at(0)));
    // Only the men of the sample catalogue: a woman of the full list is gone.
    EXPECT_FALSE(names().contains(QStringLiteral("Greta Schröder")));
    // Shows that the name was there before the click, so its absence above comes from the gender
    // and not from the sample data.
    EXPECT_TRUE(everyone.contains(QStringLiteral("Greta Schröder")));
    EXPECT_EQ(archive->genderButtons().at(0)->text(), QStringLiteral("  همه  "));
    EXPECT_EQ(archive->searchField()->placeholderText(), QStringLiteral(" نام هنرمند را وارد نمایید"));
    NetworkImage *firstImage = archive->cards().first()->image();
    // Accepts a failure too, so a broken image ends the wait early and is reported by the next
    // check instead of a timeout.
    ASSERT_TRUE(waitUntil([&] { return firstImage->isLoaded() || firstImage->hasFailed(); }));
    EXPECT_TRUE(firstImage->isLoaded());
    testsupport::saveShot(archive.get(), QStringLiteral("cast_archive_men"));
}

TEST_F(CastsUiTest, ShortSearchesWaitAndClearingReloadsWithoutText) {
    openArchive();
    const int before = hits("/win/3/people_archive");
    // Three letters start the timer and two do not. " ab " has four characters but still does not
    // wait, so surrounding spaces do not count. Empty text does wait, because clearing has to
    // bring back the list without text.
    const struct {
        const char *typed;
        bool waits;
    } cases[] = {{"ab", false}, {" ab ", false}, {"max", true}, {"", true}};
    for (const auto &c : cases) {
        archive->searchField()->clear();
        QTest::keyClicks(archive->searchField(), QString::fromUtf8(c.typed));
        // Typing an empty string sends no key at all. A letter is set and then deleted with a key
        // press, so the page sees an edit that ends in an empty field.
        if (!*c.typed) {
            archive->searchField()->setText(QStringLiteral("x"));
            QTest::keyClick(archive->searchField(), Qt::Key_Backspace);
        }
        EXPECT_EQ(archive->searchTimer()->isActive(), c.waits) << c.typed;
        EXPECT_EQ(archive->searchTimer()->interval(), 2000);
    }
    // The last case leaves the timer running, and its search would otherwise go out later and
    // disturb the steps below.
    archive->searchTimer()->stop();
    EXPECT_EQ(hits("/win/3/people_archive"), before); // nothing sent while typing

    archive->searchField()->setText(QStringLiteral("Schr"));
    // Runs the search directly, without the two seconds of the timer.
    archive->applySearch();
    ASSERT_TRUE(waitUntil(
        [&] { return archive->content() == CastArchivePage::Content::Cards && !archive->list()->busy(); }));
    EXPECT_EQ(castArchiveSearchProvider().value(), QStringLiteral("Schr"));
    for (const QString &name : names())
        EXPECT_TRUE(name.contains(QStringLiteral("Schr"))) << name.toStdString();
    const int narrowed = int(archive->cards().size());

    // Shown by hand so that the click has a visible button to land on, as the text above was set
    // by code and not typed.
    archive->clearButton()->show();
    QTest::mouseClick(archive->clearButton(), Qt::LeftButton);
    // Cards are on screen before and after clearing, so the wait looks for more of them than the
    // narrowed list had.
    ASSERT_TRUE(waitUntil([&] { return int(archive->cards().size()) > narrowed; }));
    EXPECT_EQ(castArchiveSearchProvider().value(), QString());
    EXPECT_TRUE(archive->searchField()->text().isEmpty());
}

TEST_F(CastsUiTest, AnotherGenderAfterASearchShowsThatGendersArtistsForTheText) {
    openArchive();
    archive->searchField()->setText(QStringLiteral("Schr"));
    archive->applySearch();
    ASSERT_TRUE(waitUntil(
        [&] { return archive->content() == CastArchivePage::Content::Cards && !archive->list()->busy(); }));
    const QStringList everyone = names();

    QTest::mouseClick(archive->genderButtons().at(1), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return archive->content() == CastArchivePage::Content::Cards && !archive->list()->busy(); }));
    // The text has to survive the change of gender: the list shown is the one for gender 1 and
    // "Schr", not the one for gender 1 alone.
    EXPECT_EQ(archive->list(), castArchiveNotifierProvider().find({"1", "Schr"}));
    ASSERT_FALSE(names().isEmpty());
    for (const QString &name : names())
        EXPECT_TRUE(name.contains(QStringLiteral("Schr"))) << "an unfiltered list shown: " << name.toStdString();
    // Both names contain "Schr", so the text lets both through and only the gender can tell them
    // apart.
    EXPECT_TRUE(names().contains(QStringLiteral("Max Schreck")));
    EXPECT_FALSE(names().contains(QStringLiteral("Greta Schröder"))) << "only men";

    // Back to everyone: that gender's list for the same text, kept.
    QTest::mouseClick(archive->genderButtons().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return archive->content() == CastArchivePage::Content::Cards && !archive->list()->busy(); }));
    EXPECT_EQ(names(), everyone);
    castArchiveSearchProvider().set(QString());
}

TEST_F(CastsUiTest, PressingACardOpensThePersonAfterTheFrame) {
    openArchive();
    CastCard *card = archive->cards().first();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 40));
    // Nothing may be opened by the time the click returns. The opening comes from the event loop,
    // which the wait below turns.
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{QString::number(*card->person().id)});
    EXPECT_EQ(card->image()->height(), CastCard::imageHeight);
}

TEST_F(CastsUiTest, PersonPageShowsThePersonAndTheirTitles) {
    CastDetailsPage page(QStringLiteral("2"));
    testsupport::paintDark(&page);
    page.resize(1366, 768);
    page.show();
    // The person and the titles have separate states, so the wait needs both before the labels and
    // the grid are read.
    ASSERT_TRUE(waitUntil([&] {
        return page.content() == CastDetailsPage::Content::Person &&
               page.titles() == CastDetailsPage::Titles::Tiles;
    }));
    EXPECT_EQ(page.nameLabel()->text(), QStringLiteral("Max Schreck"));
    // Plain text keeps markup in a name from being rendered.
    EXPECT_EQ(page.nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(page.countLabel()->text().endsWith(QStringLiteral(" اثر")));
    EXPECT_GT(page.grid()->count(), 0);
    EXPECT_EQ(page.searchParams().value("people_id"), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return page.image()->isLoaded(); }));
    testsupport::saveShot(&page, QStringLiteral("cast_details"));
}

TEST_F(CastsUiTest, PersonWithoutDataShowsEmptyNameAndCount) {
    // Without a count the number is left out but the space and the word stay. With 4 the number
    // goes in front of that same ending.
    EXPECT_EQ(CastDetailsPage::countText(std::nullopt), QStringLiteral(" اثر"));
    EXPECT_EQ(CastDetailsPage::countText(4), QStringLiteral("4 اثر"));
}

TEST_F(CastsUiTest, TypeButtonsRestartTheTitlesWithTheirType) {
    CastDetailsPage page(QStringLiteral("1"));
    page.resize(1366, 768);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.titles() != CastDetailsPage::Titles::Loading; }));
    // Button 0 comes twice on purpose. Pressed after button 2 it drops the "type" key, and pressed
    // again while already chosen it puts the key back with an empty value.
    const struct {
        int button;
        std::optional<QString> type; // absent: no "type" key
    } cases[] = {
        {1, QStringLiteral("movie")}, {2, QStringLiteral("series")}, {0, std::nullopt}, {0, QString()}};
    for (const auto &c : cases) {
        QTest::mouseClick(page.typeButtons().at(c.button), Qt::LeftButton);
        EXPECT_EQ(selectedCastDetailsSortProvider().value(), c.button);
        EXPECT_EQ(page.searchParams().contains("type"), c.type.has_value()) << c.button;
        if (c.type) {
            EXPECT_EQ(page.searchParams().value("type"), *c.type);
        }
        EXPECT_TRUE(CastArchivePage::isPink(page.typeButtons().at(c.button)));
        ASSERT_TRUE(waitUntil([&] { return page.titles() != CastDetailsPage::Titles::Loading; }));
        // Each press has to start the titles over from the first page.
        EXPECT_EQ(page.list()->page(), 1);
    }
    // A new sort order also puts the page parameter back to 1.
    page.chooseSort(QStringLiteral("1"));
    EXPECT_EQ(page.searchParams().value("sort"), QStringLiteral("1"));
    EXPECT_EQ(page.searchParams().value("page"), QStringLiteral("1"));
    // The sheet marks only the option stored under "sort".
    QWidget window;
    window.resize(1366, 768);
    OptionSheet sheet(&window, QStringLiteral("sort"),
                      {{QStringLiteral("جدیدترین"), QStringLiteral("0")}, {QStringLiteral("امتیاز"), QStringLiteral("1")}},
                      page.searchParams().value("sort"), {});
    ASSERT_EQ(sheet.rows().size(), 2);
    EXPECT_FALSE(sheet.isPink(sheet.rows().at(0)));
    EXPECT_TRUE(sheet.isPink(sheet.rows().at(1)));
}

} // namespace
