#include "ui/style/style_constants.h"
#include "core/repositories/dashboard/dashboard_data_provider.h"
#include "core/repositories/profile/my_comments_list.h"
#include "core/repositories/profile/profile_actions.h"
#include "core/state/state_container.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "screen_test_helpers.h"
#include "ui/controls/items_list_widget.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/profile/comment_card.h"
#include "ui/pages/profile/edit_profile_page.h"
#include "ui/pages/profile/edit_profile_text_field.h"
#include "ui/pages/profile/my_comments_page.h"
#include "ui/pages/profile/profile_page.h"
#include "ui/pages/profile/side_choice.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::snackMessages;
using testsupport::waitUntil;

namespace {

// Pictures of the screens at the two window sizes we check by eye.
void shoot(QWidget *window, const QString &name) {
    // QPixmap::save() creates no folders and its result is ignored below, so without this step the
    // pictures would be missing while the tests still pass.
    QDir().mkpath(QStringLiteral("/tmp/profile-shots"));
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        window->resize(size);
        // A resize leaves layout work in the event queue; running it first makes the picture show
        // the settled screen.
        QApplication::processEvents();
        // For "profile-marks" at the first size this gives profile-marks-1366.png. The arg() calls
        // are chained, so a name holding a marker such as %2 would itself be filled in.
        window->grab().save(QStringLiteral("/tmp/profile-shots/%1-%2.png").arg(name).arg(size.width()));
    }
    // Goes back to the size set by show(), because tests go on to compare column counts and cell
    // gaps after a picture.
    window->resize(1366, 768);
    QApplication::processEvents();
}

class ProfileUiTest : public StandInTest {
protected:
    static void SetUpTestSuite() {
        StandInTest::SetUpTestSuite();
        // The direction holds for the whole application. The gap checks below depend on it: cell 0
        // lies to the right of cell 1.
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    void SetUp() override {
        StandInTest::SetUp();
        // The handler captures this fixture, and gtest builds a new fixture for every test, so it
        // has to be removed again in TearDown().
        HomeLinks::setTitleOpener([this](const QString &id) { titles.append(id); });
    }
    void TearDown() override {
        // Deleting the window also deletes the page parented to it. The title handler goes
        // afterwards, before this fixture is destroyed.
        window.reset();
        HomeLinks::reset();
    }
    // Account state is invalidated after the login has finished, so that what is loaded next
    // belongs to the new session. The gender choice sits in a provider outside the page and is
    // reset as well; otherwise a choice from an earlier test could show up in the next editor.
    void signIn(const QString &user, const QString &password) {
        await(signInForTest(user, password));
        StateContainer::instance().invalidateAccountState();
        selectedEditProfileGenderProvider().reset();
    }
    static int hits(const char *path) {
        // A reply without a numeric count gives -1, which cannot be mistaken for "no requests".
        // The match is by prefix, so longer paths that start the same way are counted too.
        return server->control(QStringLiteral("hits"), {{"path_prefix", QString::fromLatin1(path)}})
            .value(QStringLiteral("count"))
            .toInt(-1);
    }
    // Puts the page into a fresh window that owns it; the returned pointer is valid until
    // TearDown() or the next show(), which replaces the window. Parenting comes before
    // window->show(), so the page becomes visible together with the window. The window has no
    // layout, hence the geometry set by hand.
    template <typename Page> Page *show(Page *page) {
        window = std::make_unique<QWidget>();
        testsupport::paintDark(window.get());
        window->resize(1366, 768);
        page->setParent(window.get());
        page->setGeometry(window->rect());
        QObject::connect(window.get(), &QObject::destroyed, [] {});
        window->show();
        return page;
    }
    void fit(QWidget *page) { page->setGeometry(window->rect()); }

    std::unique_ptr<QWidget> window;
    // Ids passed to the title opener, in the order they were opened.
    QStringList titles;
};

TEST_F(ProfileUiTest, HeaderFirstTabAndAPageThatFailsIsAskedForAgain) {
    signIn(QStringLiteral("demo"), QStringLiteral("demo1234"));
    auto *page = show(new ProfilePage(QStringLiteral("7")));
    ASSERT_TRUE(waitUntil([&] { return page->view() == ProfilePage::View::Profile; }));
    ProfileTabs *tabs = page->tabs();
    // toUpper() matches how the page shows names. Persian letters have no case, so it changes
    // nothing for this one.
    EXPECT_EQ(page->nameLabel()->text(), QStringLiteral("کاربر نمونه").toUpper());
    // With Qt's default automatic format, a name containing tags could be rendered as markup;
    // plain text shows it as typed.
    EXPECT_EQ(page->nameLabel()->textFormat(), Qt::PlainText);
    // Two label-values and one tag: two rows, the tag beside the first.
    const auto rows = page->detailRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].second, QStringLiteral("عضو ویژه"));
    EXPECT_EQ(rows[1].second, QString());
    EXPECT_TRUE(page->tabButton(0)->isChecked());
    // The expected text includes two spaces on both sides and a zero-width non-joiner (U+200C),
    // all of which must match exactly.
    EXPECT_EQ(page->tabButton(1)->findChild<QLabel *>(QStringLiteral("buttonText"))->text(),
              QStringLiteral("  لیست\u200Cها  "));
    // The 26 marks come as 20 on the first page and 6 on the second.
    EXPECT_EQ(tabs->marks().size(), 20);
    EXPECT_EQ(tabs->totalPages(QStringLiteral("mark")), 2);
    ASSERT_TRUE(waitUntil([&] { return page->marksGrid()->count() == 20; }));
    shoot(window.get(), QStringLiteral("profile-marks"));
    // Marked titles: the compact column count, cells 8 apart.
    EXPECT_EQ(page->marksGrid()->columnCount(), StyleConstants::calculateItemsCount(window->width(), true));
    // QRect::right() is left + width - 1, hence the extra -1. If cell 1 covers x 0 to 99 and cell
    // 0 starts at 108, the gap is 108 - 99 - 1 = 8.
    EXPECT_EQ(page->marksGrid()->cellGeometry(0).left() - page->marksGrid()->cellGeometry(1).right() - 1, 8);

    // The second page fails: the items stay, and the next scroll asks for page 2 again.
    server->control(QStringLiteral("fault"), {{"path_prefix", "/win/3/profile"}, {"status", 500}, {"count", 1}});
    QSignalSpy failed(tabs, &ProfileTabs::loadFailed);
    // Opening the page has already used this path, so the checks below compare against this
    // reading instead of zero.
    const int before = hits("/win/3/profile");
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // This asks for the end check directly, in addition to the scroll. However many of the two
    // triggers fire, the count below must rise by one.
    page->checkEnd();
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1 && !tabs->loading(); }));
    EXPECT_EQ(tabs->marks().size(), 20);
    // The page number moves on after a successful answer, which is why the retry asks for page 2
    // and not page 3.
    EXPECT_EQ(tabs->currentPage(QStringLiteral("mark")), 1);
    EXPECT_TRUE(snackMessages(window.get()).contains(QStringLiteral("خطای سرور! مجدد امتحان نمایید")));
    // Nothing asks again on its own (relayouts included) ...
    QApplication::processEvents();
    // The view still stands at the end of the list. If this check started a load after a failure,
    // every relayout would repeat the request against a failing server.
    page->checkEnd();
    EXPECT_EQ(hits("/win/3/profile") - before, 1);
    // ... until the user scrolls.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_TRUE(waitUntil([&] { return tabs->marks().size() == 26 && !tabs->loading(); }));
    EXPECT_EQ(tabs->currentPage(QStringLiteral("mark")), 2);
    EXPECT_EQ(page->marksGrid()->count(), 26);
    // One failed request and one successful one.
    EXPECT_EQ(hits("/win/3/profile") - before, 2);

    // At the last page the end of the list asks for nothing more.
    page->checkEnd();
    // loadMore() is called directly too, so the stop at page 2 of 2 is tested without the scroll
    // check in front of it.
    tabs->loadMore();
    QApplication::processEvents();
    EXPECT_FALSE(tabs->loading());
    EXPECT_EQ(hits("/win/3/profile") - before, 2);
}

TEST_F(ProfileUiTest, AnAnswerForATabAlreadyLeftIsDropped) {
    signIn(QStringLiteral("demo"), QStringLiteral("demo1234"));
    auto *page = show(new ProfilePage(QStringLiteral("7")));
    ASSERT_TRUE(waitUntil([&] { return page->view() == ProfilePage::View::Profile; }));
    ProfileTabs *tabs = page->tabs();
    // The spy has to exist before the tab changes, since it records just the signals sent after it
    // was made.
    QSignalSpy dropped(tabs, &ProfileTabs::staleAnswerDropped);

    // The lists answer is slow; the user moves on to the comments meanwhile.
    server->control(QStringLiteral("fault"), {{"path_prefix", "/win/3/profile"}, {"delay_ms", 1500}, {"count", 1}});
    QTest::mouseClick(page->tabButton(1), Qt::LeftButton);
    EXPECT_TRUE(tabs->loading());
    EXPECT_EQ(page->tabBody(), ProfilePage::TabBody::Spinner);
    QTest::mouseClick(page->tabButton(2), Qt::LeftButton);
    EXPECT_EQ(tabs->selectedTab(), 2);
    ASSERT_TRUE(waitUntil([&] { return !tabs->comments().isEmpty(); }));
    // The comments arrive first. Waiting for the drop as well makes sure the late answer has
    // really come in before the checks on what it left untouched.
    ASSERT_TRUE(waitUntil([&] { return dropped.count() == 1; }));
    EXPECT_EQ(dropped.at(0).at(0).toString(), QStringLiteral("list"));
    EXPECT_EQ(tabs->selectedTab(), 2);
    EXPECT_TRUE(tabs->lists().isEmpty());
    // Leaving a tab clears its items, so the marks loaded at the start are gone as well.
    EXPECT_TRUE(tabs->marks().isEmpty());
    EXPECT_EQ(page->tabBody(), ProfilePage::TabBody::Items);
    EXPECT_TRUE(page->tabButton(2)->isChecked());
    EXPECT_FALSE(page->tabButton(1)->isChecked());
    const auto cards = page->commentsColumn()->findChildren<CommentCard *>();
    ASSERT_EQ(cards.size(), tabs->comments().size());
    EXPECT_EQ(cards[0]->findChild<QLabel *>(QStringLiteral("commentAuthor"))->textFormat(), Qt::PlainText);
    shoot(window.get(), QStringLiteral("profile-comments"));
    // The bottom row opens the title.
    QTest::mouseClick(cards[0]->titleRow(), Qt::LeftButton);
    EXPECT_EQ(titles, QStringList{tabs->comments()[0].postId});

    // The late answer was not kept, so the lists have to be fetched again, this time without the
    // delay.
    QTest::mouseClick(page->tabButton(1), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->listsGrid()->count() == 5; }));
    shoot(window.get(), QStringLiteral("profile-lists"));
    // The lists' cards: the default column count, 16 apart.
    EXPECT_EQ(page->listsGrid()->columnCount(), StyleConstants::calculateItemsCount(window->width()));
    EXPECT_EQ(page->listsGrid()->cellGeometry(0).left() - page->listsGrid()->cellGeometry(1).right() - 1, 16);
}

TEST_F(ProfileUiTest, APrivateProfileShowsItsNoticeInsteadOfTabs) {
    signIn(QStringLiteral("demo"), QStringLiteral("demo1234"));
    auto *page = show(new ProfilePage(QStringLiteral("8")));
    ASSERT_TRUE(waitUntil([&] { return page->view() == ProfilePage::View::Profile; }));
    EXPECT_TRUE(page->tabs()->isPrivate());
    // isVisible() also depends on the parents being shown. The notice being visible proves that
    // they are, so a false here means the tab bar itself is hidden.
    EXPECT_FALSE(page->tabBar()->isVisible());
    EXPECT_TRUE(page->privateNotice()->isVisible());
    EXPECT_EQ(page->privateNoticeText()->text(), QStringLiteral("پروفایل این کاربر عمومی نیست!"));
    shoot(window.get(), QStringLiteral("profile-private"));
}

TEST_F(ProfileUiTest, PasswordChangeRefusedThenAcceptedAndSentOnce) {
    signIn(QStringLiteral("demo"), QStringLiteral("demo1234"));
    auto *page = show(new EditProfilePage);
    ASSERT_TRUE(waitUntil([&] { return page->view() == EditProfilePage::View::Form; }));
    shoot(window.get(), QStringLiteral("edit-profile"));

    page->currentPasswordField()->setText(QStringLiteral("wrong-one"));
    page->newPasswordField()->setText(QStringLiteral("fresh12345"));
    page->repeatPasswordField()->setText(QStringLiteral("fresh12345"));
    testsupport::click(page->passwordButton());
    ASSERT_TRUE(waitUntil([&] {
        return snackMessages(window.get()).contains(QStringLiteral("رمز عبور فعلی اشتباه است"));
    }));
    // A refusal keeps the new password in place, so the second attempt below has to retype the
    // current password alone.
    EXPECT_EQ(page->newPasswordField()->text(), QStringLiteral("fresh12345"));

    // A slow answer: the button is off while it runs, so a double click sends once.
    server->control(QStringLiteral("fault"),
                    {{"path_prefix", "/win/3/user_info_save"}, {"delay_ms", 600}, {"count", 1}});
    // The refused attempt is already in this count.
    const int before = hits("/win/3/user_info_save");
    page->currentPasswordField()->setText(QStringLiteral("demo1234"));
    testsupport::click(page->passwordButton());
    // No events are processed between the click and this check, so the button must be disabled
    // within the click itself. Disabling it when the answer arrives would let the second click
    // send again.
    EXPECT_FALSE(page->passwordButton()->isEnabled());
    testsupport::click(page->passwordButton());
    ASSERT_TRUE(waitUntil([&] { return page->passwordButton()->isEnabled(); }));
    EXPECT_EQ(hits("/win/3/user_info_save") - before, 1);
    EXPECT_TRUE(snackMessages(window.get()).contains(QStringLiteral("با موفقیت انجام شد")));
    EXPECT_EQ(page->currentPasswordField()->text(), QString());
    EXPECT_EQ(page->newPasswordField()->text(), QString());
    EXPECT_EQ(page->repeatPasswordField()->text(), QString());

    // The old password no longer opens the account; the new one does.
    const ActionOutcome old = await(ProfileActions::save(
        ProfileActions::passwordBody(QStringLiteral("demo1234"), QStringLiteral("other123"), QStringLiteral("other123"))));
    EXPECT_EQ(old.kind, ActionOutcome::Kind::Refused);
    // Proves the new password by using it as the current one, and at the same time puts back
    // demo1234, which the other tests sign in with.
    const ActionOutcome fresh = await(ProfileActions::save(ProfileActions::passwordBody(
        QStringLiteral("fresh12345"), QStringLiteral("demo1234"), QStringLiteral("demo1234"))));
    EXPECT_TRUE(fresh.done());
}

TEST_F(ProfileUiTest, SavingSendsOnlyWhatTheUserChanged) {
    // A woman with a private profile: neither may change when she renames herself.
    signIn(QStringLiteral("nosub"), QStringLiteral("nosub1234"));
    auto *page = show(new EditProfilePage);
    ASSERT_TRUE(waitUntil([&] { return page->view() == EditProfilePage::View::Form; }));
    // The choices are side indexes: for gender, side 1 corresponds to the stored "2", while
    // visibility side 0 is stored as 0.
    EXPECT_EQ(page->genderChoice()->chosen(), 1);
    EXPECT_EQ(page->visibilityChoice()->chosen(), 0);
    EXPECT_EQ(page->badgeLabel()->text(), QStringLiteral("no"));
    EXPECT_EQ(page->emailField()->badge()->text(), QStringLiteral("تایید شده"));
    EXPECT_FALSE(page->emailField()->field()->isEnabled());
    EXPECT_EQ(page->ageField()->text(), QStringLiteral("24"));

    page->displayNameField()->setText(QStringLiteral("نگار تازه"));
    // Toggling the gender back and forth keeps the typed name.
    QTest::mouseClick(page->genderChoice()->side(0), Qt::LeftButton);
    EXPECT_EQ(page->genderChoice()->chosen(), 0);
    QTest::mouseClick(page->genderChoice()->side(1), Qt::LeftButton);
    EXPECT_EQ(page->displayNameField()->text(), QStringLiteral("نگار تازه"));

    testsupport::click(page->saveButton());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return snackMessages(window.get()).contains(QStringLiteral("با موفقیت انجام شد")); }));
    ASSERT_TRUE(waitUntil([&] { return page->saveButton()->isEnabled(); }));
    // Fetches the record anew, so the checks compare what the service stored and not what the
    // editor has on screen.
    const DashboardDataModel saved = await(fetchDashboardData());
    EXPECT_EQ(saved.displayName, QStringLiteral("نگار تازه"));
    // Gender, visibility, age and mobile were not edited, or ended where they began, so they must
    // come back unchanged.
    EXPECT_EQ(saved.userGender, QStringLiteral("2"));
    EXPECT_EQ(saved.profile, 0);
    EXPECT_EQ(saved.age, 24);
    EXPECT_EQ(saved.mobile, QStringLiteral("09120000001"));
    // The record came back: the typed name is kept, the editor still shows her choices.
    ASSERT_TRUE(waitUntil([&] { return dashboardDataProvider().state() == LoadState::Ready; }));
    EXPECT_EQ(page->displayNameField()->text(), QStringLiteral("نگار تازه"));
    EXPECT_EQ(page->visibilityChoice()->chosen(), 0);

    // A touched age and visibility go out.
    page->ageField()->setText(QStringLiteral("25 "));
    QTest::mouseClick(page->visibilityChoice()->side(1), Qt::LeftButton);
    testsupport::click(page->saveButton());
    // The state is tested before value() is dereferenced. The wait for 25 matters because the
    // provider may still be Ready with the old record, where the age is 24.
    ASSERT_TRUE(waitUntil([&] { return page->saveButton()->isEnabled() && dashboardDataProvider().state() == LoadState::Ready && dashboardDataProvider().value()->age == 25; }));
    EXPECT_EQ(dashboardDataProvider().value()->profile, 1);
    EXPECT_EQ(dashboardDataProvider().value()->userGender, QStringLiteral("2"));
}

TEST_F(ProfileUiTest, MyCommentsListsTheUsersComments) {
    signIn(QStringLiteral("demo"), QStringLiteral("demo1234"));
    auto *page = show(new MyCommentsPage);
    // A list that has not started loading is not busy either, so the cards are part of the
    // condition.
    ASSERT_TRUE(waitUntil([&] { return !page->list()->busy() && !page->cards().isEmpty(); }));
    EXPECT_EQ(page->cards().size(), 3);
    EXPECT_FALSE(page->list()->hasMore());
    EXPECT_EQ(hits("/win/3/user_comments"), 1);
    shoot(window.get(), QStringLiteral("my-comments"));
}

} // namespace
