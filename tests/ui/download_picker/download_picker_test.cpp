// The download section of a title page: its rules on their own, and the
// panel driven as a user would, with a recording queue in place of the
// download manager.
#include "ui/pages/download_picker/download_page.h"

#include "core/models/single_data_model.h"
#include "core/shell/shell_rules.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "loopback_http_server.h"
#include "recording_queue.h"
#include "screen_test_helpers.h"
#include "test_support.h"
#include "ui/feedback/snack_bar.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/download_picker/collapsible_body.h"
#include "ui/pages/download_picker/download_link_sheet.h"
#include "ui/pages/download_picker/download_picker_rules.h"
#include "ui/pages/download_picker/download_tag.h"
#include "ui/pages/download_picker/episode_grid.h"
#include "ui/pages/download_picker/plans_button.h"
#include "ui/pages/download_picker/sheet_drag_handle.h"
#include "ui/pages/download_picker/sound_button.h"
#include "ui/pages/download_picker/toggle_arrow.h"
#include "ui/pages/download_picker/toggle_header.h"
#include "ui/pages/single/single_page.h"
#include "ui/resources/assets.h"
#include "ui/shell/external_links.h"
#include "ui/shell/screen_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace DownloadPickerRules;
using testsupport::await;
using testsupport::snackMessages;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;
using Outcome = DownloadManager::EnqueueOutcome;
using Kind = DownloadPickerState::Kind;

namespace {

Dl dlFrom(const char *json) {
    return Dl::fromJson(Json::parse(json));
}

Item itemFrom(const char *json) {
    return Item::fromJson(Json::parse(json));
}

// A film: no-subtitle, subtitled and dubbed sections (given out of order on
// purpose), one version without a link.
const char *kFilm = R"({"movie": {
  "dub":   {"title": "دوبله فارسی", "items": [
             {"quality": "720", "size": "560 MB", "url": "https://dl.example/film/720-dub.mp4",
              "sound": "https://dl.example/film/dub.m4a", "encoder": "Tarnix"}]},
  "empty": {"title": "بدون زیرنویس", "items": [
             {"quality": "1080 10bit", "size": "1.6 GB", "url": "https://dl.example/film/1080.mp4",
              "sample": "https://dl.example/film/sample.mp4", "encoder": "Tarnix", "subtype": "x265"}]},
  "sub":   {"title": "زیرنویس چسبیده", "items": [
             {"quality": "480", "size": "210 MB", "url": "", "sample": "https://dl.example/film/sample.mp4"},
             {"quality": "720", "size": "540 MB", "url": "https://dl.example/film/720.mp4", "subtype": "softsub"}]}
}})";

// A series: the special season last, as the service sends it; the first
// quality's second episode has no link and its third no label.
const char *kSeries = R"({"series": {
  "1":  {"status": "کامل", "items": [
          {"quality": "720", "count": "3", "size": "540 MB", "sub": "1", "subtype": "softsub", "encoder": "Tarnix",
           "episodes": [
             {"e": "1", "url": "https://dl.example/show/s1e1.mkv", "sound": "https://dl.example/show/dub1.m4a"},
             {"e": "2", "url": ""},
             {"url": "https://dl.example/show/"}]},
          {"quality": "1080", "count": "3", "size": "1.2 GB", "dub": "1", "description": "نسخه کامل"}]},
  "00": {"status": "ویژه", "items": [
          {"quality": "720", "count": "1", "size": "180 MB",
           "episodes": [{"e": "", "url": "https://dl.example/show/s0e1.mkv"}]}]}
}})";

// --- Rules ---------------------------------------------------------------------

TEST(DownloadPickerRulesTest, MovieSectionsKeepTheirOrderAndSkipWhatIsMissing) {
    struct Case {
        const char *json;
        QList<Leading> leadings;
        QStringList keys;
    };
    const QList<Case> cases{
        {kFilm,
         {Leading::NoSubtitle, Leading::SubTag, Leading::DubTag},
         {QStringLiteral("بدون زیرنویس"), QStringLiteral("زیرنویس چسبیده"), QStringLiteral("دوبله فارسی")}},
        {R"({"movie": {"dub": {"title": "D", "items": []}}})", {Leading::DubTag}, {QStringLiteral("D")}},
        {R"({"movie": {"sub": {"items": []}}})", {Leading::SubTag}, {QString()}},
        {R"({"movie": {}})", {}, {}},
        {R"({})", {}, {}},
    };
    for (const Case &c : cases) {
        QList<Leading> leadings;
        QStringList keys;
        for (const MovieSection &section : movieSections(dlFrom(c.json))) {
            leadings << section.leading;
            keys << section.key;
        }
        EXPECT_EQ(leadings, c.leadings) << c.json;
        EXPECT_EQ(keys, c.keys) << c.json;
    }
}

TEST(DownloadPickerRulesTest, SeasonAndEpisodeLabels) {
    EXPECT_EQ(seasonLabel(QStringLiteral("00")), QStringLiteral("فصل ویژه"));
    EXPECT_EQ(seasonLabel(QStringLiteral("1")), QStringLiteral("فصل 1"));
    EXPECT_EQ(seasonLabel(QStringLiteral("0")), QStringLiteral("فصل 0"));

    struct Case {
        const char *json;
        int position;
        QString label;
    };
    const QList<Case> cases{
        {R"({"e": "S01E03"})", 2, QStringLiteral("S01E03")},
        {R"({"url": "x"})", 2, QStringLiteral("دانلود قسمت 3")},
        {R"({"e": ""})", 0, QStringLiteral("دانلود قسمت 1")},
        {R"({"e": null})", 9, QStringLiteral("دانلود قسمت 10")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(episodeLabel(Episode::fromJson(Json::parse(c.json)), c.position), c.label) << c.json;
}

TEST(DownloadPickerRulesTest, QualityRowHeader) {
    struct Case {
        const char *json;
        Leading leading;
        QStringList facts;
    };
    const QList<Case> cases{
        {R"({"quality": "720", "count": "8", "size": "2 GB", "dub": "1", "sub": "1"})",
         Leading::DubTag,
         {QStringLiteral("کیفیت: 720"), QStringLiteral("تعداد قسمت : 8"), QStringLiteral("حجم : 2 GB")}},
        {R"({"quality": "480", "sub": "1", "description": "نسخه کامل", "encoder": "Tarnix"})",
         Leading::SubTag,
         {QStringLiteral("کیفیت: 480"), QStringLiteral("تعداد قسمت : "), QStringLiteral("حجم : "),
          QStringLiteral("توضیحات : نسخه کامل"), QStringLiteral("انکدر : Tarnix")}},
        // Only exactly "1" is a yes.
        {R"({"quality": "1080", "dub": "true", "sub": "0", "description": ""})",
         Leading::NoSubtitle,
         {QStringLiteral("کیفیت: 1080"), QStringLiteral("تعداد قسمت : "), QStringLiteral("حجم : ")}},
    };
    for (const Case &c : cases) {
        const Item item = itemFrom(c.json);
        EXPECT_EQ(qualityLeading(item), c.leading) << c.json;
        EXPECT_EQ(qualityFacts(item), c.facts) << c.json;
    }
    EXPECT_EQ(qualityKey(QStringLiteral("00"), 2), QStringLiteral("00-2"));
}

TEST(DownloadPickerRulesTest, MovieTileOffersWhatTheVersionHas) {
    // A version without a link (no subscription) offers neither the sample nor the music.
    const MovieTile locked = movieTile(itemFrom(
        R"({"quality": "480", "size": "210 MB", "url": "", "sample": "https://s/x.mp4", "sound": "https://s/a.m4a"})"));
    EXPECT_TRUE(locked.directLink.isEmpty());
    EXPECT_TRUE(locked.sampleLink.isEmpty());
    EXPECT_TRUE(locked.soundLink.isEmpty());
    EXPECT_EQ(locked.encoderLine, QString());
    EXPECT_EQ(locked.sizeLine, QStringLiteral("حجم: 210 MB"));

    const MovieTile open =
        movieTile(itemFrom(R"({"quality": "1080 10bit", "size": "1.6 GB", "url": "https://s/1080.mp4",
        "sample": "https://s/x.mp4", "sound": "https://s/a.m4a", "encoder": "Tarnix", "subtype": "x265"})"));
    EXPECT_EQ(open.directLink, QStringLiteral("https://s/1080.mp4"));
    EXPECT_EQ(open.sampleLink, QStringLiteral("https://s/x.mp4"));
    EXPECT_EQ(open.soundLink, QStringLiteral("https://s/a.m4a"));
    EXPECT_EQ(open.encoderLine, QStringLiteral("Encoder: Tarnix"));
    EXPECT_EQ(open.subtype, QStringLiteral("x265"));
    EXPECT_TRUE(open.tenBitNote);
    EXPECT_FALSE(movieTile(itemFrom(R"({"quality": "1080", "url": "https://s/1080.mp4"})")).tenBitNote);
}

TEST(DownloadPickerRulesTest, CopyAllAndGroupLinks) {
    const Item item = dlFrom(kSeries).series.first().second.items.first();
    EXPECT_EQ(copyAllText(item),
              QStringLiteral("https://dl.example/show/s1e1.mkv\n\nhttps://dl.example/show/\n"));
    // The empty link is skipped; a path without a last segment is named "download".
    const QList<QueuedLink> expected{
        {QStringLiteral("https://dl.example/show/s1e1.mkv"), QStringLiteral("s1e1.mkv")},
        {QStringLiteral("https://dl.example/show/"), QStringLiteral("download")}};
    EXPECT_EQ(groupLinks(item), expected);
    EXPECT_EQ(lastPathSegment(QStringLiteral("https://h/a/%D9%82%D8%B3%D9%85%D8%AA.mp4?x=1")),
              QStringLiteral("قسمت.mp4"));
    EXPECT_EQ(lastPathSegment(QStringLiteral("https://h")), QString());
}

TEST(DownloadPickerRulesTest, LayoutKindAndQueueArguments) {
    EXPECT_TRUE(isSeriesLayout(QStringLiteral("series")));
    EXPECT_TRUE(isSeriesLayout(QString()));
    EXPECT_FALSE(isSeriesLayout(QStringLiteral("movie")));
    EXPECT_TRUE(isMovieDownload(dlFrom(kFilm)));
    EXPECT_FALSE(isMovieDownload(dlFrom(kSeries)));
}

TEST(DownloadPickerRulesTest, NoticesAfterAQueueRequest) {
    struct Case {
        std::optional<Outcome> outcome;
        Notice notice;
    };
    const QList<Case> cases{
        {Outcome::Queued, {QStringLiteral("به لیست دانلود اضافه شد"), true}},
        {Outcome::Resumed, {QStringLiteral("به لیست دانلود اضافه شد"), true}},
        {Outcome::AlreadyQueued, {QStringLiteral("این فایل در صف دانلود است"), false}},
        {Outcome::AlreadyComplete, {QStringLiteral("این فایل قبلاً دانلود شده است"), false}},
        {std::nullopt, {QStringLiteral("خطا در افزودن به دانلودها"), false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(enqueueNotice(c.outcome), c.notice) << c.notice.text.toStdString();
}

// --- The panel -------------------------------------------------------------------

class DownloadPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Assets::loadFonts(); }

    void SetUp() override {
        DownloadPage::setEnqueuer(queue.enqueuer());
        ExternalLinks::setLauncher([this](const QUrl &url) {
            launched.append(url.toString());
            return true;
        });
        ScreenRegistry::setDialogOpener(
            ShellRules::Screens::plansHome,
            [this](const NavigationTarget &target, QWidget *) { opened << target.identifier; });
        setAccess(false, std::nullopt);
    }

    void TearDown() override {
        host.reset();
        DownloadPage::setEnqueuer({});
        ExternalLinks::setLauncher({});
        ScreenRegistry::setDialogOpener(ShellRules::Screens::plansHome, {});
        await(JwtTokenHelper().clearJwtTokens());
        await(LocalStorageCore().remove(QString::fromLatin1(StoreKeys::inAppDownload)));
    }

    static void setAccess(bool signedIn, std::optional<bool> inAppDownload) {
        if (signedIn)
            await(JwtTokenHelper().saveNewJwtTokens(QStringLiteral("access"), QStringLiteral("refresh")));
        else
            await(JwtTokenHelper().clearJwtTokens());
        const QString key = QString::fromLatin1(StoreKeys::inAppDownload);
        if (inAppDownload)
            await(LocalStorageCore().save(key, *inAppDownload));
        else
            await(LocalStorageCore().remove(key));
    }

    // The panel below a tall stand-in for the title page's header, in a
    // scrolling window of the usual size.
    DownloadPage *show(const Dl &dl, const QString &type, int headerHeight = 120) {
        host = std::make_unique<QWidget>();
        testsupport::paintDark(host.get());
        host->resize(1366, 768);
        auto *outer = new QVBoxLayout(host.get());
        outer->setContentsMargins(0, 0, 0, 0);
        scroll = new QScrollArea(host.get());
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(
            QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto *content = new QWidget(scroll);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(24, 16, 24, 32);
        auto *header = new QWidget(content);
        header->setFixedHeight(headerHeight);
        column->addWidget(header);
        page = new DownloadPage(dl, type, QStringLiteral("https://img.example/poster.jpg"), content);
        column->addWidget(page);
        column->addStretch(1);
        scroll->setWidget(content);
        outer->addWidget(scroll);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        return page;
    }

    void settle() {
        ASSERT_TRUE(waitUntil([this] {
            for (CollapsibleBody *body : page->findChildren<CollapsibleBody *>())
                if (!body->isSettled())
                    return false;
            return true;
        }));
    }

    QList<QWidget *> named(const QString &name, QWidget *root = nullptr) const {
        QList<QWidget *> out;
        for (QWidget *widget : (root ? root : page)->findChildren<QWidget *>(name))
            if (widget->isVisibleTo(host.get()))
                out << widget;
        return out;
    }

    QStringList labels(const QString &name, QWidget *root = nullptr) const {
        QStringList out;
        for (QWidget *widget : named(name, root)) {
            if (auto *label = qobject_cast<QLabel *>(widget))
                out << label->text();
            else
                out << widget->property("label").toString();
        }
        return out;
    }

    ToggleHeader *headerOf(QWidget *card) const { return card->findChild<ToggleHeader *>(); }

    void press(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    DownloadLinkSheet *waitForSheet() const {
        DownloadLinkSheet *sheet = nullptr;
        waitUntil([&] {
            sheet = host->findChild<DownloadLinkSheet *>();
            return sheet && sheet->isVisible();
        });
        return sheet;
    }

    bool sheetGone() const {
        return waitUntil([this] {
            auto *sheet = host->findChild<DownloadLinkSheet *>();
            return !sheet || !sheet->isVisible();
        });
    }

    QList<int> sheetEntryKinds(DownloadLinkSheet *sheet) const {
        QList<int> kinds;
        for (QPushButton *entry : sheet->entries())
            kinds << entry->property("entry").toInt();
        return kinds;
    }

    // Message bars of an earlier case would answer for the next one.
    void clearSnacks() const { qDeleteAll(host->findChildren<SnackBar *>()); }

    SnackBar *waitForSnack(const QString &text) const {
        SnackBar *found = nullptr;
        waitUntil([&] {
            for (SnackBar *bar : host->findChildren<SnackBar *>())
                if (bar->message() == text)
                    found = bar;
            return found != nullptr;
        });
        return found;
    }

    RecordingQueue queue;
    QStringList launched;
    QStringList opened;
    std::unique_ptr<QWidget> host;
    QScrollArea *scroll = nullptr;
    DownloadPage *page = nullptr;
};

TEST_F(DownloadPageTest, AFilmShowsItsSectionsClosedWithTheirHeaders) {
    show(dlFrom(kFilm), QStringLiteral("movie"));
    const QList<QWidget *> sections = named(QStringLiteral("movieSection"));
    ASSERT_EQ(sections.size(), 3);
    // The no-subtitle section starts with its label, the others with their tags; then the title.
    EXPECT_EQ(labels(QStringLiteral("noSubtitleLabel"), sections[0]),
              QStringList{QStringLiteral("بدون زیرنویس")});
    EXPECT_EQ(sections[1]->findChild<DownloadTag *>()->text(), QStringLiteral("زیرنویس"));
    EXPECT_EQ(sections[2]->findChild<DownloadTag *>()->text(), QStringLiteral("دوبله"));
    EXPECT_EQ(labels(QStringLiteral("sectionTitle")),
              (QStringList{QStringLiteral("بدون زیرنویس"), QStringLiteral("زیرنویس چسبیده"),
                           QStringLiteral("دوبله فارسی")}));
    // Everything starts closed: no tile is shown, every arrow points down.
    EXPECT_TRUE(named(QStringLiteral("movieTile")).isEmpty());
    for (ToggleArrow *arrow : page->findChildren<ToggleArrow *>())
        EXPECT_FALSE(arrow->isOpen());
}

TEST_F(DownloadPageTest, AFilmWithOnlyADubbedSectionShowsOneSectionWithTheDubTag) {
    show(
        dlFrom(
            R"({"movie": {"dub": {"title": "دوبله فارسی", "items": [{"quality": "720", "url": "https://x/a.mp4"}]}}})"),
        QStringLiteral("movie"));
    const QList<QWidget *> sections = named(QStringLiteral("movieSection"));
    ASSERT_EQ(sections.size(), 1);
    ASSERT_NE(sections[0]->findChild<DownloadTag *>(), nullptr);
    EXPECT_EQ(sections[0]->findChild<DownloadTag *>()->leading(), Leading::DubTag);
    EXPECT_TRUE(named(QStringLiteral("noSubtitleLabel")).isEmpty());
}

TEST_F(DownloadPageTest, ATapOnASectionHeaderOpensAndClosesItOverTime) {
    show(dlFrom(kFilm), QStringLiteral("movie"));
    QWidget *section = named(QStringLiteral("movieSection"))[2];
    press(headerOf(section));
    CollapsibleBody *body = page->body(Kind::Section, QStringLiteral("دوبله فارسی"));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isOpen());
    EXPECT_FALSE(body->isSettled()); // it grows, it does not jump
    settle();
    EXPECT_TRUE(section->findChild<ToggleArrow *>()->isOpen());
    const QList<QWidget *> tiles = named(QStringLiteral("movieTile"), section);
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_GE(body->height(), tiles[0]->height());
    EXPECT_EQ(labels(QStringLiteral("tileTitle"), section), QStringList{QStringLiteral("720")});
    EXPECT_EQ(labels(QStringLiteral("encoderLine"), section), QStringList{QStringLiteral("Encoder: Tarnix")});
    EXPECT_EQ(labels(QStringLiteral("sizeLine"), section), QStringList{QStringLiteral("حجم: 560 MB")});

    press(headerOf(section));
    settle();
    EXPECT_FALSE(body->isVisible());
    EXPECT_FALSE(section->findChild<ToggleArrow *>()->isOpen());
}

TEST_F(DownloadPageTest, OpeningOnePartKeepsTheOthersAndTheScrollPosition) {
    show(dlFrom(kFilm), QStringLiteral("movie"), 900);
    page->toggleSection(QStringLiteral("بدون زیرنویس"));
    settle();
    const QPointer<QWidget> firstTile = named(QStringLiteral("movieTile"))[0];
    scroll->verticalScrollBar()->setValue(700);
    const int offset = scroll->verticalScrollBar()->value();
    ASSERT_GT(offset, 0);

    page->toggleSection(QStringLiteral("دوبله فارسی"));
    settle();
    ASSERT_FALSE(firstTile.isNull()); // the open section was not rebuilt
    EXPECT_TRUE(firstTile->isVisible());
    EXPECT_TRUE(page->state().isOpen(Kind::Section, QStringLiteral("بدون زیرنویس")));
    EXPECT_EQ(named(QStringLiteral("movieTile")).size(), 2);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), offset);
}

TEST_F(DownloadPageTest, AVersionWithoutALinkOffersThePlansInsteadOfTheSample) {
    show(dlFrom(kFilm), QStringLiteral("movie"));
    page->toggleSection(QStringLiteral("زیرنویس چسبیده"));
    settle();
    QWidget *section = named(QStringLiteral("movieSection"))[1];
    const QList<QWidget *> tiles = named(QStringLiteral("movieTile"), section);
    ASSERT_EQ(tiles.size(), 2);
    // First version: no link, a sample link: plans only.
    EXPECT_EQ(named(QStringLiteral("plansButton"), tiles[0]).size(), 1);
    EXPECT_TRUE(named(QStringLiteral("sampleButton"), tiles[0]).isEmpty());
    EXPECT_TRUE(named(QStringLiteral("directDownload"), tiles[0]).isEmpty());
    // Second: a link and no sample: the direct button only.
    EXPECT_EQ(labels(QStringLiteral("directDownload"), tiles[1]),
              QStringList{QStringLiteral("دانلود با لینک مستقیم")});
    EXPECT_TRUE(named(QStringLiteral("plansButton"), tiles[1]).isEmpty());
    EXPECT_EQ(labels(QStringLiteral("subtypeBox"), tiles[1]), QStringList{QStringLiteral("softsub")});

    press(named(QStringLiteral("plansButton"), tiles[0])[0]);
    EXPECT_EQ(opened, QStringList{ShellRules::Screens::plansHome});
}

TEST_F(DownloadPageTest, EachFilmButtonOffersItsOwnLink) {
    setAccess(true, true);
    show(dlFrom(kFilm), QStringLiteral("movie"));
    page->toggleSection(QStringLiteral("بدون زیرنویس"));
    page->toggleSection(QStringLiteral("دوبله فارسی"));
    settle();
    EXPECT_EQ(labels(QStringLiteral("tenBitNote")),
              QStringList{QStringLiteral("نسخه های 10bit دارای عمق رنگ بیشتر و وضوح بهتری میباشند")});
    struct Case {
        QWidget *button;
        QString link;
    };
    const QList<QWidget *> direct = named(QStringLiteral("directDownload"));
    ASSERT_EQ(direct.size(), 2);
    const QList<Case> cases{
        {direct[0], QStringLiteral("https://dl.example/film/1080.mp4")},
        {named(QStringLiteral("sampleButton"))[0], QStringLiteral("https://dl.example/film/sample.mp4")},
        {direct[1], QStringLiteral("https://dl.example/film/720-dub.mp4")},
        {named(QStringLiteral("soundButton"))[0], QStringLiteral("https://dl.example/film/dub.m4a")},
    };
    for (const Case &c : cases) {
        press(c.button);
        DownloadLinkSheet *sheet = waitForSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->link(), c.link);
        press(sheet->entry(SheetEntry::Copy));
        ASSERT_TRUE(sheetGone());
        EXPECT_EQ(QApplication::clipboard()->text(), c.link);
    }
}

TEST_F(DownloadPageTest, TheSheetOffersTheInAppQueueOnlyToASignedInUserWhoChoseIt) {
    struct Case {
        bool signedIn;
        std::optional<bool> inApp;
        QList<int> entries;
    };
    const QList<int> all{int(SheetEntry::InApp), int(SheetEntry::Browser), int(SheetEntry::Copy)};
    const QList<int> outside{int(SheetEntry::Browser), int(SheetEntry::Copy)};
    const QList<Case> cases{
        {true, true, all},
        {true, std::nullopt, outside}, // never stored: off
        {true, false, outside},
        {false, true, outside},
    };
    for (const Case &c : cases) {
        setAccess(c.signedIn, c.inApp);
        show(dlFrom(kFilm), QStringLiteral("movie"));
        page->launchUrl(QStringLiteral("https://dl.example/film/720.mp4"));
        DownloadLinkSheet *sheet = waitForSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheetEntryKinds(sheet), c.entries) << c.signedIn << " " << c.inApp.value_or(false);
        EXPECT_NE(sheet->findChild<SheetDragHandle *>(), nullptr);
        QStringList texts;
        for (QLabel *label : sheet->findChildren<QLabel *>(QStringLiteral("sheetEntryLabel")))
            texts << label->text();
        EXPECT_EQ(texts.last(), QStringLiteral("کپی لینک دانلود"));
        EXPECT_EQ(texts[texts.size() - 2], QStringLiteral("دانلود توسط مرورگر"));
        if (c.entries == all) {
            EXPECT_EQ(texts.first(), QStringLiteral("دانلود توسط دانلودر داخلی"));
        }
    }
}

TEST_F(DownloadPageTest, TheInAppEntryQueuesTheLinkAndSaysWhatBecameOfIt) {
    setAccess(true, true);
    struct Case {
        QString link;
        QString message;
        bool success;
    };
    queue.outcomes.insert(QStringLiteral("https://dl.example/b.mp4"), Outcome::AlreadyQueued);
    queue.outcomes.insert(QStringLiteral("https://dl.example/c.mp4"), Outcome::AlreadyComplete);
    queue.outcomes.insert(QStringLiteral("https://dl.example/d.mp4"), Outcome::Resumed);
    queue.refused.insert(QStringLiteral("https://dl.example/e.mp4"));
    const QList<Case> cases{
        {QStringLiteral("https://dl.example/a.mp4"), QStringLiteral("به لیست دانلود اضافه شد"), true},
        {QStringLiteral("https://dl.example/b.mp4"), QStringLiteral("این فایل در صف دانلود است"), false},
        {QStringLiteral("https://dl.example/c.mp4"), QStringLiteral("این فایل قبلاً دانلود شده است"), false},
        {QStringLiteral("https://dl.example/d.mp4"), QStringLiteral("به لیست دانلود اضافه شد"), true},
        {QStringLiteral("https://dl.example/e.mp4"), QStringLiteral("خطا در افزودن به دانلودها"), false},
    };
    show(dlFrom(kFilm), QStringLiteral("movie"));
    for (const Case &c : cases) {
        clearSnacks();
        page->launchUrl(c.link);
        DownloadLinkSheet *sheet = waitForSheet();
        ASSERT_NE(sheet, nullptr);
        press(sheet->entry(SheetEntry::InApp));
        SnackBar *bar = waitForSnack(c.message);
        ASSERT_NE(bar, nullptr) << c.link.toStdString();
        EXPECT_EQ(bar->color(), c.success ? SnackMixin::successColor() : SnackMixin::errorColor());
        EXPECT_TRUE(sheetGone());
        const QString name = c.link.section(QLatin1Char('/'), -1);
        EXPECT_EQ(
            queue.calls.last(),
            (RecordingQueue::Call{c.link, name, true, QStringLiteral("https://img.example/poster.jpg")}));
    }
    EXPECT_EQ(queue.calls.size(), cases.size());
}

TEST_F(DownloadPageTest, TheSheetWaitsForTheQueueAndAFailureOutlivesThePage) {
    setAccess(true, true);
    queue.hold = true;
    show(dlFrom(kFilm), QStringLiteral("movie"));
    page->launchUrl(QStringLiteral("https://dl.example/a.mp4"));
    QPointer<DownloadLinkSheet> sheet = waitForSheet();
    ASSERT_FALSE(sheet.isNull());
    press(sheet->entry(SheetEntry::InApp));
    ASSERT_EQ(queue.calls.size(), 1);
    // While the queue works (it may be asking for a folder) the sheet stays and takes no second tap.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->entry(SheetEntry::InApp)->isEnabled());
    queue.release();
    ASSERT_TRUE(sheetGone());
    EXPECT_NE(waitForSnack(QStringLiteral("به لیست دانلود اضافه شد")), nullptr);
    clearSnacks();

    // The page goes away while a refused request is pending: the message still reaches the window.
    queue.refused.insert(QStringLiteral("https://dl.example/b.mp4"));
    page->launchUrl(QStringLiteral("https://dl.example/b.mp4"));
    sheet = waitForSheet();
    ASSERT_FALSE(sheet.isNull());
    press(sheet->entry(SheetEntry::InApp));
    delete page;
    page = nullptr;
    EXPECT_TRUE(sheet && sheet->isVisible());
    queue.release();
    EXPECT_NE(waitForSnack(QStringLiteral("خطا در افزودن به دانلودها")), nullptr);
    EXPECT_TRUE(sheetGone());
}

TEST_F(DownloadPageTest, TheBrowserGetsOnlyWebLinksAndTheSheetClosesEitherWay) {
    struct Case {
        QString link;
        QStringList launched;
    };
    const QList<Case> cases{
        {QStringLiteral("https://dl.example/a.mp4"), {QStringLiteral("https://dl.example/a.mp4")}},
        {QStringLiteral("http://dl.example/b.mp4"), {QStringLiteral("http://dl.example/b.mp4")}},
        {QStringLiteral("file:///etc/passwd"), {}},
        {QStringLiteral("javascript:alert(1)"), {}},
        {QString(), {}},
    };
    show(dlFrom(kFilm), QStringLiteral("movie"));
    for (const Case &c : cases) {
        launched.clear();
        page->launchUrl(c.link);
        DownloadLinkSheet *sheet = waitForSheet();
        ASSERT_NE(sheet, nullptr);
        press(sheet->entry(SheetEntry::Browser));
        EXPECT_TRUE(sheetGone());
        EXPECT_EQ(launched, c.launched) << c.link.toStdString();
    }
}

TEST_F(DownloadPageTest, DraggingTheHandleFarEnoughDismissesTheSheet) {
    show(dlFrom(kFilm), QStringLiteral("movie"));
    page->launchUrl(QStringLiteral("https://dl.example/a.mp4"));
    DownloadLinkSheet *sheet = waitForSheet();
    ASSERT_NE(sheet, nullptr);
    auto *handle = sheet->findChild<SheetDragHandle *>();
    const int rest = sheet->box()->y();
    const QPoint start = handle->rect().center();
    // A short drag follows the pointer, then springs back.
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(0, 10));
    EXPECT_EQ(sheet->box()->y(), rest + 10);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(0, 10));
    EXPECT_EQ(sheet->box()->y(), rest);
    EXPECT_TRUE(sheet->isVisible());
    // A long one throws it away.
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(0, sheet->box()->height()));
    EXPECT_TRUE(sheetGone());
}

TEST_F(DownloadPageTest, ASeriesShowsItsSeasonsInTheServicesOrder) {
    show(dlFrom(kSeries), QString()); // no type: laid out by seasons
    ASSERT_TRUE(page->isSeriesLayout());
    EXPECT_EQ(labels(QStringLiteral("seasonLabel")),
              (QStringList{QStringLiteral("فصل 1"), QStringLiteral("فصل ویژه")}));
    EXPECT_EQ(labels(QStringLiteral("seasonStatus")),
              (QStringList{QStringLiteral("کامل"), QStringLiteral("ویژه")}));
    EXPECT_TRUE(named(QStringLiteral("qualityRow")).isEmpty());

    QWidget *season = named(QStringLiteral("seasonBlock"))[0];
    press(headerOf(season));
    settle();
    const QList<QWidget *> rows = named(QStringLiteral("qualityRow"), season);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChild<DownloadTag *>()->leading(), Leading::SubTag);
    EXPECT_EQ(rows[1]->findChild<DownloadTag *>()->leading(), Leading::DubTag);
    EXPECT_EQ(labels(QStringLiteral("qualityFact"), rows[0]),
              (QStringList{QStringLiteral("کیفیت: 720"), QStringLiteral("تعداد قسمت : 3"),
                           QStringLiteral("حجم : 540 MB"), QStringLiteral("انکدر : Tarnix")}));
    EXPECT_EQ(labels(QStringLiteral("subtypeBox"), rows[0]), QStringList{QStringLiteral("softsub")});
    EXPECT_TRUE(named(QStringLiteral("episodeButton")).isEmpty()); // rows start closed
}

TEST_F(DownloadPageTest, AnOpenQualityRowShowsTheEpisodeGridAndItsTwoButtons) {
    show(dlFrom(kSeries), QStringLiteral("series"));
    page->toggleSeason(QStringLiteral("1"));
    settle();
    QWidget *row = named(QStringLiteral("qualityRow"))[0];
    press(headerOf(row));
    settle();
    EXPECT_EQ(labels(QStringLiteral("episodeButton"), row),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("دانلود قسمت 3")}));
    // Only the first episode has a separate audio file.
    const QList<QWidget *> cells = named(QStringLiteral("episodeCell"), row);
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(named(QStringLiteral("soundButton"), cells[0]).size(), 1);
    EXPECT_TRUE(named(QStringLiteral("soundButton"), cells[1]).isEmpty());
    // 1366 wide: five columns, so the three episodes share one row of equal cells.
    auto *grid = row->findChild<EpisodeGrid *>();
    EXPECT_EQ(grid->columns(), 5);
    EXPECT_EQ(cells[0]->y(), cells[2]->y());
    EXPECT_NEAR(cells[1]->width(), cells[2]->width(), 1);
    EXPECT_EQ(labels(QStringLiteral("copyAllLinks"), row), QStringList{QStringLiteral("کپی تمام لینک ها")});
    EXPECT_EQ(labels(QStringLiteral("groupDownload"), row), QStringList{QStringLiteral("دانلود گروهی")});

    // A narrower window takes fewer columns.
    host->resize(1000, 768);
    EXPECT_TRUE(waitUntil([grid] { return grid->columns() == 4; }));

    // The other season and the other row stayed closed.
    EXPECT_FALSE(page->state().isOpen(Kind::Season, QStringLiteral("00")));
    EXPECT_FALSE(page->state().isOpen(Kind::Quality, QStringLiteral("1-1")));
    EXPECT_TRUE(page->state().isOpen(Kind::Quality, QStringLiteral("1-0")));
}

TEST_F(DownloadPageTest, EpisodeButtonsOfferTheirLinksAndTheSpecialSeasonNumbersItsEpisode) {
    show(dlFrom(kSeries), QStringLiteral("series"));
    page->toggleSeason(QStringLiteral("1"));
    page->toggleSeason(QStringLiteral("00"));
    page->toggleQuality(QStringLiteral("1"), 0);
    page->toggleQuality(QStringLiteral("00"), 0);
    settle();
    QWidget *special = named(QStringLiteral("seasonBlock"))[1];
    EXPECT_EQ(labels(QStringLiteral("episodeButton"), special), QStringList{QStringLiteral("دانلود قسمت 1")});
    struct Case {
        QWidget *button;
        QString link;
    };
    const QList<QWidget *> episodes = named(QStringLiteral("episodeButton"));
    const QList<Case> cases{
        {episodes[0], QStringLiteral("https://dl.example/show/s1e1.mkv")},
        {named(QStringLiteral("soundButton"))[0], QStringLiteral("https://dl.example/show/dub1.m4a")},
        {episodes[1], QString()},
        {episodes[3], QStringLiteral("https://dl.example/show/s0e1.mkv")},
    };
    for (const Case &c : cases) {
        press(c.button);
        DownloadLinkSheet *sheet = waitForSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->link(), c.link);
        sheet->close();
        ASSERT_TRUE(sheetGone());
    }
}

TEST_F(DownloadPageTest, CopyAllPutsEveryLinkOnItsOwnLine) {
    show(dlFrom(kSeries), QStringLiteral("series"));
    page->toggleSeason(QStringLiteral("1"));
    page->toggleQuality(QStringLiteral("1"), 0);
    settle();
    QApplication::clipboard()->clear();
    press(named(QStringLiteral("copyAllLinks"))[0]);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("https://dl.example/show/s1e1.mkv\n\nhttps://dl.example/show/\n"));
    SnackBar *bar = waitForSnack(QStringLiteral("کپی شد"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->color(), SnackMixin::successColor());
}

TEST_F(DownloadPageTest, GroupDownloadQueuesTheEpisodesWithALinkInOrder) {
    setAccess(true, true);
    show(dlFrom(kSeries), QStringLiteral("series"));
    page->toggleSeason(QStringLiteral("1"));
    page->toggleQuality(QStringLiteral("1"), 0);
    settle();
    press(named(QStringLiteral("groupDownload"))[0]);
    EXPECT_NE(waitForSnack(QStringLiteral("به لیست دانلود اضافه شد")), nullptr);
    const QString poster = QStringLiteral("https://img.example/poster.jpg");
    const QList<RecordingQueue::Call> expected{
        {QStringLiteral("https://dl.example/show/s1e1.mkv"), QStringLiteral("s1e1.mkv"), false, poster},
        {QStringLiteral("https://dl.example/show/"), QStringLiteral("download"), false, poster},
    };
    EXPECT_EQ(queue.calls, expected);
}

TEST_F(DownloadPageTest, GroupDownloadStopsSilentlyAtAFailure) {
    setAccess(true, true);
    queue.refused.insert(QStringLiteral("https://dl.example/show/s1e1.mkv"));
    show(dlFrom(kSeries), QStringLiteral("series"));
    page->downloadGroup(dlFrom(kSeries).series.first().second.items.first());
    ASSERT_TRUE(waitUntil([this] { return !queue.calls.isEmpty(); }));
    // The refusal ends the loop where it happened (the queue answers at once here).
    EXPECT_EQ(queue.calls.size(), 1);
    EXPECT_TRUE(snackMessages(host.get()).isEmpty());
}

TEST_F(DownloadPageTest, GroupDownloadNeedsASessionAndTheInAppChoice) {
    struct Case {
        bool signedIn;
        std::optional<bool> inApp;
    };
    const QList<Case> cases{{false, true}, {true, std::nullopt}, {true, false}};
    for (const Case &c : cases) {
        setAccess(c.signedIn, c.inApp);
        show(dlFrom(kSeries), QStringLiteral("series"));
        page->downloadGroup(dlFrom(kSeries).series.first().second.items.first());
        SnackBar *bar = waitForSnack(QStringLiteral("دانلود داخلی فعال نیست یا وارد نشدهاید"));
        ASSERT_NE(bar, nullptr) << c.signedIn;
        EXPECT_EQ(bar->color(), SnackMixin::errorColor());
        EXPECT_TRUE(queue.calls.isEmpty());
    }
}

TEST_F(DownloadPageTest, TheTitlePageFactoryPicksTheLayoutFromTheType) {
    struct Case {
        const char *type;
        bool series;
    };
    const QList<Case> cases{{nullptr, true}, {"series", true}, {"movie", false}};
    for (const Case &c : cases) {
        Json record = {{"id", 7}, {"poster", "https://img.example/p.jpg"}, {"dl", Json::parse(kFilm)}};
        if (c.type)
            record["type"] = c.type;
        std::unique_ptr<QWidget> built(
            DownloadPage::sectionFactory()(SingleDataModel::fromJson(record), QStringLiteral("7")));
        auto *picker = qobject_cast<DownloadPage *>(built.get());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->isSeriesLayout(), c.series) << (c.type ? c.type : "(none)");
        EXPECT_EQ(picker->findChildren<QWidget *>(QStringLiteral("movieSection")).size(), c.series ? 0 : 3);
    }
}

TEST_F(DownloadPageTest, ALinkWhoseNameSaysNothingIsNamedAfterTheTitleSeasonAndEpisode) {
    setAccess(true, true);
    const Json record = Json::parse(R"({
      "id": 9, "type": "series", "title_en": "Paper City", "poster": "https://img.example/p.jpg",
      "play_online_series": [[[{"url": "https://x/1.mp4", "quality": "720"}], [{"url": "https://x/2.mp4", "quality": "720"}]]],
      "dl": {"series": {"1": {"items": [{"season": "1", "quality": "720", "episodes": [
        {"e": "1", "url": "https://gw.example/links/720.mp4?hash=1&expire=2&url=/a"},
        {"e": "2", "url": "https://gw.example/links/Paper.City.S01E02.720p.mp4?hash=1&expire=2&url=/b"}]}]}}}
    })");
    std::unique_ptr<QWidget> built(
        DownloadPage::sectionFactory()(SingleDataModel::fromJson(record), QStringLiteral("9")));
    auto *picker = qobject_cast<DownloadPage *>(built.get());
    ASSERT_NE(picker, nullptr);
    picker->downloadGroup(SingleDataModel::fromJson(record).dl->series.first().second.items.first());
    ASSERT_TRUE(waitUntil([this] { return queue.calls.size() == 2; }));
    EXPECT_EQ(queue.calls[0].fileName, QStringLiteral("Paper.City.S01E01.720p.mp4"));
    EXPECT_EQ(queue.calls[1].fileName, QStringLiteral("Paper.City.S01E02.720p.mp4"));
}

// --- Pictures of the sample catalogue's film and series ----------------------------

SingleDataModel sampleTitle(qint64 id) {
    QFile file(testsupport::sourceDir() + QStringLiteral("/devserver/fixtures/titles.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    for (const Json &title : Json::parse(file.readAll().toStdString()))
        if (title.value("id", 0) == id)
            return SingleDataModel::fromJson(title);
    ADD_FAILURE() << "no sample title " << id;
    return {};
}

TEST_F(DownloadPageTest, PicturesOfTheSampleFilmAndSeries) {
    const SingleDataModel film = sampleTitle(1001);
    show(film.dl.value_or(Dl()), film.type.value_or(QString()), 0);
    for (const MovieSection &section : movieSections(*film.dl))
        page->toggleSection(section.key);
    settle();
    EXPECT_EQ(named(QStringLiteral("movieTile")).size(), 6);
    testsupport::saveShot(host.get(), QStringLiteral("download_picker_film"));

    setAccess(true, true);
    const SingleDataModel series = sampleTitle(2001);
    show(series.dl.value_or(Dl()), series.type.value_or(QString()), 0);
    page->toggleSeason(QStringLiteral("1"));
    page->toggleQuality(QStringLiteral("1"), 0);
    settle();
    EXPECT_EQ(named(QStringLiteral("episodeButton")).size(), 3);
    testsupport::saveShot(host.get(), QStringLiteral("download_picker_series"));
    press(named(QStringLiteral("episodeButton"))[0]);
    ASSERT_NE(waitForSheet(), nullptr);
    testsupport::saveShot(host.get(), QStringLiteral("download_picker_series_sheet"));
}

TEST_F(DownloadPageTest, TheTitlePageShowsThePickerBelowItsHeader) {
    Json record = {{"id", 41},
                   {"type", "movie"},
                   {"title", "فیلم"},
                   {"poster", "https://img.example/41.jpg"},
                   {"dl", Json::parse(kFilm)}};
    LoopbackHttpServer server([&record](const LoopbackHttpServer::Request &) {
        return LoopbackHttpServer::Response{200, QByteArray::fromStdString(record.dump())};
    });
    await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                  server.url(QStringLiteral("/win/3/")).toStdString()));
    SinglePage::setDownloadSectionFactory(DownloadPage::sectionFactory());
    host = std::make_unique<QWidget>();
    testsupport::paintDark(host.get());
    host->resize(1366, 768);
    auto *layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new SinglePage(QStringLiteral("41"), host.get());
    layout->addWidget(title);
    host->show();
    ASSERT_TRUE(waitUntil([title] { return title->content() == SinglePage::Content::Title; }));
    page = title->findChild<DownloadPage *>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), title->sectionAnchor(QStringLiteral("دانلود")));
    EXPECT_EQ(named(QStringLiteral("movieSection")).size(), 3);
    page->toggleSection(QStringLiteral("زیرنویس چسبیده"));
    settle();
    title->scrollArea()->verticalScrollBar()->setValue(title->sectionAnchor(QStringLiteral("دانلود"))->y() -
                                                       24);
    testsupport::saveShot(host.get(), QStringLiteral("download_picker_in_title_page"));
    SinglePage::setDownloadSectionFactory({});
    host.reset();
}

} // namespace
