#include "ui/pages/dashboard/dashboard_page.h"

#include "core/repositories/dashboard/dashboard_data_provider.h"
#include "core/state/state_container.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "test_support.h"
#include "screen_test_helpers.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/controls/code_boxes_field.h"
#include "ui/pages/dashboard/verification_dialogs.h"
#include "ui/resources/assets.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::click;
using testsupport::snackMessages;
using testsupport::waitUntil;

namespace {

template <typename Dialog> Dialog *waitForDialog(QWidget *window) {
    Dialog *found = nullptr;
    waitUntil([&] {
        found = nullptr;
        for (Dialog *dialog : window->findChildren<Dialog *>())
            if (dialog->isVisible())
                found = dialog;
        return found != nullptr;
    });
    return found;
}

class DashboardTest : public StandInTest {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        StandInTest::SetUpTestSuite();
    }

    void SetUp() override {
        StandInTest::SetUp();
    }
    void TearDown() override { page.reset(); }

    void open() {
        page = std::make_unique<DashboardPage>();
        testsupport::paintDark(page.get());
        page->resize(1096, 900);
        page->show();
        ASSERT_TRUE(waitUntil([&] { return page->hasData() && page->ticketsPanel(); }));
    }

    std::unique_ptr<DashboardPage> page;
};

TEST_F(DashboardTest, ShowsTheAccountWithItsTicketsAndCountdown) {
    await(signInForTest());
    open();
    QStringList numbers;
    for (QWidget *tile : page->counters()) {
        auto *number = tile->findChild<QLabel *>(QStringLiteral("counterNumber"));
        numbers << number->text();
        // Under its title at the start of the line, not beside the icon.
        EXPECT_GT(testsupport::inkSpan(number).second, number->width() * 9 / 10) << number->text().toStdString();
    }
    ASSERT_EQ(numbers.size(), 4);
    const DashboardDataModel record = *dashboardDataProvider().value();
    EXPECT_EQ(numbers[0], QString::number(record.totalTicket.value_or(0)));
    EXPECT_EQ(numbers[3], QString::number(record.totalView.value_or(0)));
    EXPECT_NE(page->emailButton(), nullptr);  // demo's address is not verified
    EXPECT_NE(page->mobileButton(), nullptr); // and the service asks for the mobile
    ASSERT_TRUE(page->subscriptionPanel()->showsActive());
    // 20 days minus 3 h 25 min at the stand-in: 19 days, 20 hours, 35 minutes (give or take a minute).
    const DashboardRules::Remaining left = page->subscriptionPanel()->countdown()->shown();
    EXPECT_EQ(left.days, 19);
    EXPECT_EQ(left.hours, 20);
    EXPECT_GE(left.minutes, 34);
    ASSERT_TRUE(waitUntil([&] { return !page->ticketsPanel()->rows().isEmpty(); }));
    EXPECT_EQ(page->ticketsPanel()->rows().size(), record.totalTicket.value_or(-1));
    testsupport::saveShot(page.get(), QStringLiteral("dashboard_active"));
}

TEST_F(DashboardTest, WithoutASubscriptionItOffersPlans) {
    await(signInForTest(QStringLiteral("nosub"), QStringLiteral("nosub1234")));
    open();
    EXPECT_FALSE(page->subscriptionPanel()->showsActive());
    EXPECT_EQ(page->emailButton(), nullptr);
    EXPECT_EQ(page->mobileButton(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->ticketsPanel()->findChild<QLabel *>(QStringLiteral("noTickets")); }));
    testsupport::saveShot(page.get(), QStringLiteral("dashboard_inactive"));
}

TEST_F(DashboardTest, EmailVerificationTakesTwoStepsAndRetriesAWrongCode) {
    await(signInForTest());
    open();
    QTest::mouseClick(page->emailButton(), Qt::LeftButton);
    auto *target = waitForDialog<VerificationTargetDialog>(page->window());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->field()->text(), QStringLiteral("demo@example.com"));
    testsupport::saveShot(target, QStringLiteral("dashboard_verify_target"));
    target->field()->setText(QStringLiteral("  fresh@example.com  "));
    click(target->sendButton());

    auto *code = waitForDialog<VerificationCodeDialog>(page->window());
    ASSERT_NE(code, nullptr);
    // Three digits go out as they are; the service refuses and the dialog stays.
    QTest::keyClicks(code->codeField(), QStringLiteral("1a2"));
    QKeyEvent persianThree(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("۳"));
    QApplication::sendEvent(code->codeField(), &persianThree);
    EXPECT_EQ(code->codeField()->text(), QStringLiteral("123"));
    EXPECT_TRUE(code->codeField()->isRevealed(2));
    EXPECT_FALSE(code->codeField()->isRevealed(0));
    testsupport::saveShot(code, QStringLiteral("dashboard_verify_code"));
    click(code->confirmButton());
    ASSERT_TRUE(waitUntil([&] { return snackMessages(page->window()).contains(QStringLiteral("کد وارد شده اشتباه است")); }));
    EXPECT_TRUE(code->isVisible());
    EXPECT_TRUE(waitUntil([&] { return !code->codeField()->isRevealed(2); }));

    QPointer<VerificationCodeDialog> watched = code;
    code->codeField()->setText(QStringLiteral("12345"));
    click(code->confirmButton());
    ASSERT_TRUE(waitUntil([&] { return !watched || !watched->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return snackMessages(page->window()).contains(QStringLiteral("ایمیل شما تایید شد")); }));
    // The record is read again: the reminder goes.
    ASSERT_TRUE(waitUntil([&] { return page->hasData() && page->emailButton() == nullptr; }));
    EXPECT_EQ(dashboardDataProvider().value()->email, QStringLiteral("fresh@example.com"));
    EXPECT_NE(page->mobileButton(), nullptr);
}

TEST_F(DashboardTest, AMalformedAddressIsRefusedBeforeAnyRequest) {
    await(signInForTest());
    open();
    QTest::mouseClick(page->emailButton(), Qt::LeftButton);
    auto *target = waitForDialog<VerificationTargetDialog>(page->window());
    ASSERT_NE(target, nullptr);
    target->field()->setText(QStringLiteral("demo@example"));
    click(target->sendButton());
    ASSERT_TRUE(waitUntil([&] {
        return snackMessages(page->window()).contains(QStringLiteral("فرمت ایمیل وارد شده صحیح نیست"));
    }));
    EXPECT_TRUE(page->window()->findChildren<VerificationCodeDialog *>().isEmpty());
}

TEST_F(DashboardTest, CountersOpenTheirScreens) {
    await(signInForTest());
    QStringList opened;
    for (const char *name : {"TicketsPage", "PrivateWatchlistPage", "MyCommentsPage", "SeenPage"}) {
        const QString identifier = QString::fromLatin1(name);
        ScreenRegistry::setBuilder(identifier, [&opened, identifier](const NavigationTarget &) {
            opened << identifier;
            return new QWidget;
        });
    }
    open();
    for (QWidget *tile : page->counters())
        QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return opened.size() == 4; }));
    EXPECT_EQ(opened, (QStringList{"TicketsPage", "PrivateWatchlistPage", "MyCommentsPage", "SeenPage"}));
    for (const QString &identifier : opened)
        ScreenRegistry::setBuilder(identifier, {});
    screensProvider().clearAllAndGoToHome();
}

TEST_F(DashboardTest, SignedOutStaysOnTheLoadingView) {
    await(signOutForTest());
    auto dashboard = std::make_unique<DashboardPage>();
    dashboard->show();
    EXPECT_TRUE(waitUntil([] { return dashboardDataProvider().state() == LoadState::Failed; }));
    EXPECT_FALSE(dashboard->hasData());
}

} // namespace
