/*
 * Drives the comments section from the outside: the tests click its buttons, read back its widgets
 * and count the requests that reach the server. The three plain tests at the top need no session
 * and check text collapsing, score rounding and JSON parsing. The others share one fixture, where
 * a test first signs in or out, then calls open(), which shows a new section and waits until its
 * list has items. Comments are found by their commentID property and inner widgets by object name,
 * so renaming either in the section breaks the lookups here.
 */
#include "ui/pages/comments/comments_section.h"

#include "core/repositories/comments/comments_notifier.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "test_support.h"
#include "screen_test_helpers.h"
#include "ui/controls/expandable_text.h"
#include "ui/controls/tarn_text_controller.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::click;
using testsupport::snackMessages;
using testsupport::waitUntil;

namespace {

TEST(ExpandableText, OnlyTextsLongerThanTheLimitCollapse) {
    const QString exact(300, QLatin1Char('a'));
    ExpandableText whole(exact, 300);
    EXPECT_EQ(whole.shownText(), exact);
    EXPECT_EQ(whole.toggleButton(), nullptr);

    // One character over the limit is enough to collapse. The first 300 characters stay and three
    // dots follow, so the short form is 303 characters, longer than the 301 it stands for.
    const QString longer(301, QLatin1Char('b'));
    ExpandableText cut(longer, 300);
    EXPECT_EQ(cut.shownText(), QString(300, QLatin1Char('b')) + QStringLiteral("..."));
    ASSERT_NE(cut.toggleButton(), nullptr);
    EXPECT_EQ(cut.toggleButton()->text(), QStringLiteral("نمایش بیشتر"));
    QTest::mouseClick(cut.toggleButton(), Qt::LeftButton);
    EXPECT_EQ(cut.shownText(), longer);
    EXPECT_EQ(cut.toggleButton()->text(), QStringLiteral("نمایش کمتر"));
}

TEST(CommentsSection, ScoresRoundHalvesUpwards) {
    // A half goes up: 4.5 gives 5, where rounding to the even neighbour would give 4.
    EXPECT_EQ(CommentsSection::roundedScore(4.5), 5);
    EXPECT_EQ(CommentsSection::roundedScore(4.49), 4);
    EXPECT_EQ(CommentsSection::roundedScore(10.0), 10);
}

TEST(CommentRecord, UserIdsOfAnyTypeAndNestedReplies) {
    // user_id is a number in the outer comment and a string in the reply, and both must arrive as
    // a QString. The reply has no spoil field, which reads as no spoiler; it does not take over
    // its parent's flag.
    const Comment comment = Comment::fromJson(nlohmann::ordered_json::parse(
        R"({"commentID":"9","user_id":12,"spoil":"1","replies":[{"commentID":"10","user_id":"abc"}]})"));
    EXPECT_EQ(comment.userId, QStringLiteral("12"));
    EXPECT_TRUE(comment.hasSpoiler());
    ASSERT_EQ(comment.replies.size(), 1);
    EXPECT_EQ(comment.replies[0].userId, QStringLiteral("abc"));
    EXPECT_FALSE(comment.replies[0].hasSpoiler());
}

class CommentsTest : public StandInTest {
protected:
    // Runs once, before the first test of the suite. Layout direction and fonts belong to the
    // whole application, so they are set before a section is built. This function hides the base
    // class's static one, which therefore has to be called by name.
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        StandInTest::SetUpTestSuite();
    }
    void SetUp() override {
        StandInTest::SetUp();
    }
    // Runs after a failed ASSERT too, so the widget is destroyed at the end of each test and not
    // left to the fixture's destructor.
    void TearDown() override { section.reset(); }

    // Set the sign-in state before calling this. It waits for list items alone; a test that needs
    // the prompt or the send button waits for that itself.
    void open(const QString &titleId) {
        section = std::make_unique<CommentsSection>(titleId);
        testsupport::paintDark(section.get());
        section->resize(1000, 900);
        section->show();
        ASSERT_TRUE(waitUntil([&] { return !section->items().isEmpty(); }));
    }
    // Finds replies as well as top-level comments, since items() holds both. Look an item up again
    // after an action that may rebuild it, as the like check does.
    QWidget *item(const QString &commentId) const {
        for (QWidget *w : section->items())
            if (w->property("commentID").toString() == commentId)
                return w;
        return nullptr;
    }

    std::unique_ptr<CommentsSection> section;
};

TEST_F(CommentsTest, SignedOutReadersSeeThePromptAndTheList) {
    await(signOutForTest());
    open(QStringLiteral("1001"));
    ASSERT_TRUE(waitUntil([&] { return section->signInPrompt() != nullptr; }));
    EXPECT_EQ(section->sendButton(), nullptr);
    // Two comments with a reply each; a spoiler veils its replies too, until asked.
    EXPECT_EQ(section->items().size(), 4);
    QWidget *spoiler = item(QStringLiteral("503"));
    ASSERT_NE(spoiler, nullptr);
    QPushButton *reveal = spoiler->findChild<QPushButton *>(QStringLiteral("revealSpoiler"));
    ASSERT_NE(reveal, nullptr);
    // Comment 501 is the counterpart: it shows that the veil belongs to spoilers and not to every
    // item.
    EXPECT_EQ(item(QStringLiteral("501"))->findChild<QWidget *>(QStringLiteral("spoilerVeil")), nullptr);
    QWidget *veil = spoiler->findChild<QWidget *>(QStringLiteral("spoilerVeil"));
    QWidget *reply = item(QStringLiteral("509"));
    ASSERT_NE(reply, nullptr);
    // The reply has to be nested inside the spoiler's widget, and mapTo() below requires exactly
    // that.
    ASSERT_TRUE(spoiler->isAncestorOf(reply));
    ASSERT_TRUE(waitUntil([&] {
        // Gives the reply's rectangle in the spoiler's coordinates. Items can exist before the
        // layout has sized them, so an empty rectangle keeps the wait going.
        const QRect replyArea(reply->mapTo(spoiler, QPoint()), reply->size());
        return !replyArea.isEmpty() && veil->geometry().contains(replyArea);
    })) << "the veil leaves the reply uncovered";
    testsupport::saveShot(section.get(), QStringLiteral("comments_signed_out"));
    QTest::mouseClick(reveal, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return section->revealed(QStringLiteral("503")); }));
    // Revealed in place: the same item, its veil and blur gone.
    ASSERT_TRUE(waitUntil([&] { return !spoiler->findChild<QWidget *>(QStringLiteral("spoilerVeil")); }));
    EXPECT_EQ(item(QStringLiteral("503")), spoiler);
    EXPECT_EQ(spoiler->findChild<QWidget *>(QStringLiteral("commentCovered"))->graphicsEffect(), nullptr);
}

TEST_F(CommentsTest, AShortFirstPageEndsTheListAndEachSortStartsAFreshOne) {
    await(signOutForTest());
    open(QStringLiteral("1001"));
    // Asks the server for its count of requests under this path. The checks below compare with the
    // count taken after open(), so they don't depend on how many requests opening took.
    const auto sent = [] {
        return server->control(QStringLiteral("hits"), {{"path_prefix", "/win/3/comments"}})
            .value(QStringLiteral("count"))
            .toInt();
    };
    const int first = sent();
    EXPECT_GE(first, 1);
    // The first page was short: asking for more sends nothing.
    ASSERT_NE(section->moreButton(), nullptr);
    QTest::mouseClick(section->moreButton(), Qt::LeftButton);
    // Lets work queued by the click run before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(sent(), first);
    // Each sort asks once for its own first page.
    int expected = first;
    // With first at 1, "popular" must bring the count to 2 and "new" to 3.
    for (const char *sort : {"popular", "new"}) {
        QTest::mouseClick(section->findChild<QPushButton *>(QStringLiteral("sort_") + QLatin1String(sort)),
                          Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return section->sort() == QLatin1String(sort); }));
        ASSERT_TRUE(waitUntil([&] { return !section->items().isEmpty(); }));
        ++expected;
        // Waiting for "at least" and then comparing exactly makes a surplus request fail with the
        // sort's name, not as a wait that ran out.
        ASSERT_TRUE(waitUntil([&] { return sent() >= expected; }));
        EXPECT_EQ(sent(), expected) << sort;
    }
}

TEST_F(CommentsTest, RepliesVotesAndSendingForModeration) {
    await(signInForTest());
    open(QStringLiteral("1001"));
    ASSERT_TRUE(waitUntil([&] { return section->sendButton() != nullptr; }));

    // Replying to a reply targets the reply itself.
    QWidget *reply = item(QStringLiteral("502"));
    ASSERT_NE(reply, nullptr);
    // findChildren() also searches nested widgets, so an item that contains replies can yield
    // several buttons.
    QList<QPushButton *> replyButtons = reply->findChildren<QPushButton *>(QStringLiteral("replyButton"));
    ASSERT_FALSE(replyButtons.isEmpty());
    QTest::mouseClick(replyButtons.first(), Qt::LeftButton);
    EXPECT_EQ(section->replyTargetId(), QStringLiteral("502"));
    ASSERT_TRUE(waitUntil([&] { return section->findChild<QLabel *>(QStringLiteral("replyTarget")) != nullptr; }));
    EXPECT_EQ(section->findChild<QLabel *>(QStringLiteral("replyTarget"))->text(), section->replyTargetName());

    // A like shows the counters the service returns.
    QPushButton *like = item(QStringLiteral("501"))->findChildren<QPushButton *>(QStringLiteral("likeButton")).first();
    const QString before = like->text();
    QTest::mouseClick(like, Qt::LeftButton);
    // The item is fetched afresh on each pass because the like may replace its widget; the old
    // button pointer is not used after the click.
    ASSERT_TRUE(waitUntil([&] {
        QWidget *shown = item(QStringLiteral("501"));
        return shown && shown->findChildren<QPushButton *>(QStringLiteral("likeButton")).first()->text() != before;
    }));

    // Sending: moderated, so the list stays as it is and the text is kept.
    section->spoilerSwitch()->setChecked(true);
    section->scoreSlider()->setValue(8);
    EXPECT_EQ(section->score(), 8);
    bodyController()->setText(QStringLiteral("فیلم بسیار خوبی بود."));
    const qsizetype shown = section->items().size();
    QTest::mouseClick(section->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return snackMessages(section.get()).contains(QStringLiteral("پس از بررسی مدیر دیدگاه شما منتشر خواهد شد"));
    }));
    EXPECT_EQ(section->items().size(), shown);
    EXPECT_EQ(bodyController()->text(), QStringLiteral("فیلم بسیار خوبی بود."));
    EXPECT_EQ(section->replyTargetId(), QStringLiteral("502"));
    testsupport::saveShot(section.get(), QStringLiteral("comments_signed_in"));

    // An empty text is refused by the service.
    bodyController()->setText(QStringLiteral("  "));
    QTest::mouseClick(section->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackMessages(section.get()).contains(QStringLiteral("متن دیدگاه نمی تواند خالی باشد")); }));
}

} // namespace
