/*
 * Tests password recovery by email and by text message. The first two tests use no server: they
 * call the time formatter and step the countdown with tick(), so no real seconds have to pass. The
 * RecoveryTest flows begin signed out, send a request from the page, work through the sheets it
 * opens, and end with a fresh login, which shows that the password changed in the account and not
 * merely on screen.
 */
#include "ui/pages/recovery/forgot_page.h"
#include "ui/pages/recovery/forgot_sms_page.h"

#include "core/account/password_recovery.h"
#include "core/api/api_base_core.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "test_support.h"
#include "screen_test_helpers.h"
#include "ui/controls/code_boxes_field.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::click;
using testsupport::snackMessages;
using testsupport::waitUntil;

namespace {

TEST(PasswordRecovery, TimeLeftIsMinutesAndSeconds) {
    // 180 seconds are 3 minutes and 0 seconds. A negative rest is shown as zero.
    EXPECT_EQ(PasswordRecovery::timeLeftText(180), QStringLiteral("03:00"));
    EXPECT_EQ(PasswordRecovery::timeLeftText(29), QStringLiteral("00:29"));
    EXPECT_EQ(PasswordRecovery::timeLeftText(-3), QStringLiteral("00:00"));
}

TEST(VerifySmsCode, TurnsRedAtTwentyNineSecondsAndExpires) {
    QWidget window;
    window.resize(1000, 700);
    // Starting at 31 puts the red limit two ticks away: 30 is still normal, 29 is red.
    auto *sheet = new VerifySmsCode(&window, {}, {}, 31, QStringLiteral("منقضی شد"), QString());
    sheet->present();
    window.show();
    EXPECT_EQ(sheet->timeLabel()->text(), QStringLiteral("00:31"));
    EXPECT_FALSE(sheet->resendButton()->isEnabled());
    sheet->tick();
    EXPECT_FALSE(sheet->timeLabel()->styleSheet().contains(QStringLiteral("#ED6167")));
    sheet->tick();
    EXPECT_EQ(sheet->timeLabel()->text(), QStringLiteral("00:29"));
    EXPECT_TRUE(sheet->timeLabel()->styleSheet().contains(QStringLiteral("#ED6167")));
    // The confirm button appears once all five digits are in; four are not enough.
    sheet->codeField()->setText(QStringLiteral("1234"));
    EXPECT_FALSE(sheet->confirmButton()->isVisible());
    sheet->codeField()->setText(QStringLiteral("12345"));
    EXPECT_TRUE(sheet->confirmButton()->isVisible());
    // The label stands at 29, so 29 more ticks bring it to 0.
    for (int i = 0; i < 29; ++i)
        sheet->tick();
    EXPECT_TRUE(sheet->expired());
    // The field still holds a complete code, so expiry must outrank the five-digit rule.
    EXPECT_FALSE(sheet->confirmButton()->isVisible());
    EXPECT_FALSE(sheet->codeField()->isEnabled());
    EXPECT_TRUE(sheet->resendButton()->isEnabled());
    EXPECT_TRUE(snackMessages(&window).contains(QStringLiteral("منقضی شد")));
}

class RecoveryTest : public StandInTest {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        StandInTest::SetUpTestSuite();
    }
    void SetUp() override {
        StandInTest::SetUp();
        // Recovery is for a user without a session, so one left by an earlier test's loginWorks()
        // is ended first.
        await(signOutForTest());
        window = std::make_unique<QWidget>();
        testsupport::paintDark(window.get());
        window->resize(1096, 720);
    }
    void TearDown() override { window.reset(); }

    // Whether the account now takes the password (a fresh login).
    static bool loginWorks(const QString &password) {
        // Any std::exception counts as a failed login, whatever its cause. A successful call
        // leaves the account signed in.
        try {
            await(signInForTest(QStringLiteral("demo"), password));
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(RecoveryTest, ByEmailMismatchedPasswordsStayAndEqualOnesReset) {
    auto *page = new ForgotPage(window.get());
    page->resize(window->size());
    window->show();
    page->emailField()->setText(QStringLiteral("demo@example.com"));
    click(page->sendButton());
    ASSERT_TRUE(waitUntil([&] { return page->sheet() != nullptr; }));
    VerifyCode *sheet = page->sheet();
    // The address stays locked while the sheet for its code is open, and is released again once
    // the sheet has gone.
    EXPECT_TRUE(page->emailField()->lineEdit()->isReadOnly());
    EXPECT_TRUE(sheet->resendButton()->isEnabled()); // enabled only while the countdown stands at 60
    sheet->tick();
    EXPECT_EQ(sheet->countdown(), 59);
    EXPECT_FALSE(sheet->resendButton()->isEnabled());
    sheet->codeField()->setText(QStringLiteral("1234"));
    EXPECT_FALSE(sheet->confirmButton()->isVisible());
    sheet->codeField()->setText(QStringLiteral("12345"));
    ASSERT_TRUE(sheet->confirmButton()->isVisible());
    sheet->passwordField()->setText(QStringLiteral("fresh-secret"));
    sheet->repeatField()->setText(QStringLiteral("other-secret"));
    click(sheet->confirmButton());
    EXPECT_TRUE(sheet->mismatchLabel()->isVisible());
    // Unlike processEvents(), this delivers posted events without running timers, so the sheet can
    // take its new size while no timer fires.
    QCoreApplication::sendPostedEvents(); // the sheet grows with what it now shows
    QCoreApplication::sendPostedEvents();
    testsupport::saveShot(window.get(), QStringLiteral("recovery_email_sheet"));

    sheet->repeatField()->setText(QStringLiteral("fresh-secret"));
    // The sheet is deleted after a successful reset. QPointer turns null at that moment, whereas
    // the plain sheet pointer would dangle and must not be used after the wait.
    QPointer<VerifyCode> watched = sheet;
    click(sheet->confirmButton());
    ASSERT_TRUE(waitUntil([&] { return !watched; }));
    EXPECT_TRUE(snackMessages(window.get()).contains(QStringLiteral("رمز عبور با موفقیت تغییر یافت")));
    EXPECT_FALSE(page->emailField()->lineEdit()->isReadOnly());
    EXPECT_TRUE(loginWorks(QStringLiteral("fresh-secret")));
}

TEST_F(RecoveryTest, BySmsTheLastStepSendsTheServicesResetCode) {
    auto *page = new ForgotSmsPage(QStringLiteral("کد به شماره‌ی ثبت‌شده فرستاده می‌شود."), window.get());
    page->resize(window->size());
    window->show();
    // The first click is made with the number still empty and must lead to a message instead of a
    // code sheet.
    click(page->sendButton());
    ASSERT_TRUE(waitUntil([&] {
        return snackMessages(window.get()).contains(QStringLiteral("لطفاً شماره موبایل خود را وارد کنید"));
    }));
    page->mobileField()->setText(QStringLiteral("09120000000"));
    click(page->sendButton());
    ASSERT_TRUE(waitUntil([&] { return page->codeSheet() != nullptr; }));
    // The countdown starts at 180 seconds.
    EXPECT_EQ(page->codeSheet()->timeLabel()->text(), QStringLiteral("03:00"));
    testsupport::saveShot(window.get(), QStringLiteral("recovery_sms_sheet"));
    page->codeSheet()->codeField()->setText(QStringLiteral("12345"));
    click(page->codeSheet()->confirmButton());
    ASSERT_TRUE(waitUntil([&] { return page->passwordSheet() != nullptr; }));
    OverlayPanel *sheet = page->passwordSheet();
    // The sheet is handed out as a plain OverlayPanel, so its fields are found by object name.
    // Renaming one of them makes findChild() return null, and the code below uses the pointers
    // unchecked.
    auto *password = sheet->findChild<TarnTextField *>(QStringLiteral("newPassword"));
    auto *repeat = sheet->findChild<TarnTextField *>(QStringLiteral("repeatPassword"));
    auto *confirm = sheet->findChild<TarnActionButton *>(QStringLiteral("confirmNewPassword"));
    // Both passwords are still empty here; the sheet must stay open and ask for them.
    click(confirm);
    ASSERT_TRUE(waitUntil([&] { return snackMessages(window.get()).contains(QStringLiteral("لطفاً تمام فیلدها را پر کنید")); }));
    password->setText(QStringLiteral("texted-secret"));
    repeat->setText(QStringLiteral("texted-secret"));
    click(confirm);
    // Set inside the wait condition below, so the dialog found there can be closed at the end.
    QDialog *success = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (success = window->findChild<QDialog *>(QStringLiteral("recoverySuccess"))) != nullptr;
    }));
    EXPECT_TRUE(loginWorks(QStringLiteral("texted-secret")));
    success->close();
}

} // namespace
