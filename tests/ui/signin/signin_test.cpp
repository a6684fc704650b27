/*
 * Drives the sign-in page through real mouse and key events against a dev server process, then
 * checks what the page shows and what is left in local storage. One server lives for the whole
 * suite, while SetUp puts the server, the storage and the shared providers back to a known state
 * before each test. A test then shows the page with build(), fills fields and submits. Results
 * arrive asynchronously, so the checks poll with waitUntil for a captcha dialog, a snack message
 * or a change of page content. Codes and accounts used here have to match what the server accepts.
 */
#include "ui/pages/signin/signin_page.h"

#include "core/account/sign_in_state.h"
#include "core/repositories/splash/splash_data_provider.h"
#include "core/repositories/splash/splash_flow.h"
#include "core/state/clear_everything.h"
#include "core/state/state_container.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_backend.h"
#include "core/store/store_keys.h"
#include "core/state/busy_indicator.h"
#include "devserver/dev_server_process.h"
#include "devserver/test_session.h"
#include "test_support.h"
#include "screen_test_helpers.h"
#include "ui/pages/signin/captcha_dialog.h"
#include "ui/pages/signin/captcha_image.h"
#include "ui/pages/signin/easy_login_page.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/resources/assets.h"
#include "ui/shell/screen_registry.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include <memory>

using testsupport::await;
using testsupport::click;
using testsupport::snackMessages;
using testsupport::waitUntil;

namespace {

class SigninPageTest : public ::testing::Test {
protected:
    // Runs once for the suite. The dashboard is replaced by a plain label, so a successful sign-in
    // can be checked without building the real screen; the object name is what the tests search
    // for.
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
        ScreenRegistry::setBuilder(QStringLiteral("DashboardPage"), [](const NavigationTarget &) {
            auto *label = new QLabel(QStringLiteral("DashboardPage"));
            label->setObjectName(QStringLiteral("DashboardPlaceholder"));
            return label;
        });
    }
    // The builder registry outlives this suite, so the label builder is replaced by an empty one
    // before the server goes.
    static void TearDownTestSuite() {
        ScreenRegistry::setBuilder(QStringLiteral("DashboardPage"), {});
        server.reset();
    }

    void SetUp() override {
        // The order matters: the server is reset before anything is read from it, and storage is
        // cleared before the address is saved, or the address would be wiped again.
        server->control(QStringLiteral("reset"));
        await(LocalStorageCore().clear());
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL), server->apiBaseUrl().toStdString()));
        ClearEverything(StateContainer::instance()).invalidateAll();
        // Drops the start-up record kept from an earlier test, so the read below fetches the one
        // the server has just reset.
        splashDataProvider().invalidate();
        await(SplashFlow::setSettings(await(splashDataProvider().read()))); // the captcha address, as at start
        // Both selections live outside the page and survive it. A test that ended on the
        // registration tab would otherwise make the next one open there.
        selectedSignInPageProvider().set(0);
        selectedGenderProvider().set(0);
    }
    void TearDown() override { page.reset(); }

    // Shows a fresh page and returns once the forms are up, as fields and links can't be looked up
    // before that. Anything that decides the first view, such as the selected tab, has to be set
    // before this call.
    void build() {
        page = std::make_unique<SigninPage>();
        testsupport::paintDark(page.get());
        page->resize(1096, 680);
        page->show();
        ASSERT_TRUE(waitUntil([&] { return page->content() == SigninPage::Content::Forms; }));
    }

    // Polls for a visible dialog, since it opens some time after the submit. It is searched from
    // the window because the dialog is the window's child, not the page's own part. The result is
    // what the last poll found, null if there is no dialog at all, so callers check it.
    CaptchaDialog *waitForCaptcha() {
        CaptchaDialog *dialog = nullptr;
        waitUntil([&] {
            dialog = page->window()->findChild<CaptchaDialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }

    // Call it after a submit. It sets the text directly and presses the continue button; the test
    // that signs in with Enter covers the typed way.
    void answerCaptcha(const QString &code) {
        CaptchaDialog *dialog = waitForCaptcha();
        ASSERT_NE(dialog, nullptr);
        dialog->codeField()->setText(code);
        click(dialog->continueButton());
    }

    // Static because starting a process for each test would be slow; SetUp's reset is what keeps
    // the tests apart.
    static inline std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<SigninPage> page;
};

TEST_F(SigninPageTest, FormsFollowTheTabsAndTheStartUpRecord) {
    build();
    QStringList labels;
    for (TarnTextField *field : page->fields())
        labels << field->label();
    EXPECT_EQ(labels, (QStringList{"نام کاربری یا پست الکترونیک", "رمز عبور"}));
    EXPECT_TRUE(page->field(QStringLiteral("رمز عبور"))->hasHiddenTextMode());
    EXPECT_NE(page->link(QStringLiteral("فراموشی رمز عبور با ایمیل")), nullptr);
    EXPECT_NE(page->link(QStringLiteral("ورود آسان")), nullptr);
    ASSERT_NE(page->link(QStringLiteral("فراموشی رمز از طریق پیامک")), nullptr);
    EXPECT_EQ(page->signInTab()->text(), QStringLiteral("  ورود  "));
    TarnTextField *signInEmail = page->field(QStringLiteral("نام کاربری یا پست الکترونیک"));
    signInEmail->setText(QStringLiteral("sara@example.com"));
    // Each field is 30 % of the window wide and centred in its form, on both tabs.
    const int ruleWidth = int(std::lround(page->window()->width() * 0.3));
    // The window is 1096 wide, so 0.3 of it is 328.8, which rounds to 329. The centre is mapped
    // into the form's coordinates and may be one pixel off, because halving odd widths drops a
    // half: 329 / 2 gives 164.
    auto centredAtRuleWidth = [&](TarnTextField *field) {
        const QWidget *form = field->parentWidget();
        const int centre = field->mapTo(form, QPoint(field->width() / 2, 0)).x();
        return field->width() == ruleWidth && std::abs(centre - form->width() / 2) <= 1;
    };
    // Polled, because the layout may settle only after the page is first shown.
    EXPECT_TRUE(waitUntil([&] { return centredAtRuleWidth(signInEmail); }))
        << signInEmail->width() << " vs " << ruleWidth;
    testsupport::saveShot(page.get(), QStringLiteral("signin_form"));

    // Registration shares the e-mail text and offers the referral code the record enables.
    QTest::mouseClick(page->registerTab(), Qt::LeftButton);
    EXPECT_EQ(selectedSignInPageProvider().value(), 1);
    labels.clear();
    for (TarnTextField *field : page->fields())
        labels << field->label();
    // The whole list is compared, so a missing, extra or reordered field fails. The referral field
    // is in it only while the record allows referrals.
    EXPECT_EQ(labels, (QStringList{"نام نمایشی", "نام کاربری", "آدرس ایمیل", "شماره موبایل", "کد معرف (اختیاری)", "سن",
                                   "رمز عبور", "تکرار رمز عبور"}));
    EXPECT_EQ(page->field(QStringLiteral("آدرس ایمیل"))->text(), QStringLiteral("sara@example.com"));
    ASSERT_TRUE(waitUntil([&] { return centredAtRuleWidth(page->field(QStringLiteral("آدرس ایمیل"))); }))
        << page->field(QStringLiteral("آدرس ایمیل"))->width() << " vs " << ruleWidth;
    ASSERT_NE(page->genderButton(1), nullptr);
    EXPECT_TRUE(page->genderButton(0)->isChecked());
    QTest::mouseClick(page->genderButton(1), Qt::LeftButton);
    EXPECT_EQ(selectedGenderProvider().value(), 1);
    EXPECT_TRUE(page->genderButton(1)->isChecked());
    EXPECT_FALSE(page->genderButton(0)->isChecked());
    testsupport::saveShot(page.get(), QStringLiteral("signin_registration"));

    // Without SMS recovery and referrals the link and the field are gone.
    server->control(QStringLiteral("patch"),
                    QJsonObject{{"fixture", "splash"},
                                {"set", QJsonObject{{"forget_by_sms", QJsonObject{{"enable", false}}},
                                                    {"affiliate_enable", false}}}});
    // The patch changes the server's record alone; the page follows once the cached copy is
    // dropped and read again.
    splashDataProvider().invalidate();
    // The registration tab is still showing, so the vanished field tells that the new record has
    // arrived. After that the sign-in tab can be checked without another wait.
    ASSERT_TRUE(waitUntil([&] { return page->field(QStringLiteral("کد معرف (اختیاری)")) == nullptr; }));
    QTest::mouseClick(page->signInTab(), Qt::LeftButton);
    EXPECT_EQ(page->link(QStringLiteral("فراموشی رمز از طریق پیامک")), nullptr);
    EXPECT_NE(page->link(QStringLiteral("ورود آسان")), nullptr);
}

TEST_F(SigninPageTest, TheFirstFieldTakesTheKeysAndEnterInItSubmits) {
    build();
    TarnTextField *first = page->field(QStringLiteral("نام کاربری یا پست الکترونیک"));
    ASSERT_NE(first, nullptr);
    // Asks the window for its focus widget, not the application, so the check holds even if the
    // platform never makes the window active.
    EXPECT_EQ(page->window()->focusWidget(), first->editor());

    // The other tab's form also starts at its first field.
    selectedSignInPageProvider().set(1);
    ASSERT_TRUE(waitUntil([&] { return page->field(QStringLiteral("نام نمایشی")) != nullptr; }));
    EXPECT_EQ(page->window()->focusWidget(), page->field(QStringLiteral("نام نمایشی"))->editor());
    selectedSignInPageProvider().set(0);
    // Looked up again after the switch back; the pointer from before the switch isn't relied on.
    ASSERT_TRUE(waitUntil([&] { return page->field(QStringLiteral("نام کاربری یا پست الکترونیک")) != nullptr; }));
    first = page->field(QStringLiteral("نام کاربری یا پست الکترونیک"));
    EXPECT_EQ(page->window()->focusWidget(), first->editor());

    // The password stays empty: the captcha is asked for all the same.
    QTest::keyClicks(first->editor(), QStringLiteral("demo"));
    QTest::keyClick(first->editor(), Qt::Key_Enter); // the keypad's Enter as well as Return
    CaptchaDialog *dialog = waitForCaptcha();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(page->window()->focusWidget(), dialog->codeField()->editor());
}

TEST_F(SigninPageTest, TheCaptchaOpensInsideTheWindowAndOnlyItsButtonsOrEscCloseIt) {
    build();
    click(page->submitButton());
    CaptchaDialog *dialog = waitForCaptcha();
    ASSERT_NE(dialog, nullptr);
    // Turns null when the dialog is destroyed, which tells a closed dialog from one that is merely
    // hidden.
    QPointer<CaptchaDialog> watched = dialog;
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(dialog->parentWidget(), page->window());
    EXPECT_EQ(dialog->geometry(), page->window()->rect());
    // Any other visible top-level widget would mean that the dialog opened as a window of its own;
    // the class name in the message says which one it was.
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top != page.get()) << top->metaObject()->className();
    testsupport::saveShot(page->window(), QStringLiteral("signin_captcha_in_window"));

    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5)); // a tap outside its box
    // Lets queued events run, so a close that was only posted would show in the next check.
    QCoreApplication::processEvents();
    ASSERT_TRUE(watched && watched->isVisible());

    QTest::keyClick(dialog->codeField()->editor(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !watched; }));
    // Esc counts as giving no code, with the same message as the back button.
    ASSERT_TRUE(waitUntil([&] { return snackMessages(page->window()).contains(QStringLiteral("کد کپچا وارد نشد")); }));
    EXPECT_EQ(page->content(), SigninPage::Content::Forms);
}

TEST_F(SigninPageTest, SignInThroughTheCaptchaStoresOnlyTheSession) {
    build();
    page->field(QStringLiteral("نام کاربری یا پست الکترونیک"))->setText(QStringLiteral("demo"));
    page->field(QStringLiteral("رمز عبور"))->setText(QStringLiteral("demo1234"));
    // As a user does it: Enter in the form, the code typed, Enter again.
    QTest::keyClick(page->field(QStringLiteral("رمز عبور"))->editor(), Qt::Key_Return);
    CaptchaDialog *dialog = waitForCaptcha();
    ASSERT_NE(dialog, nullptr);
    // Waits for the end of loading, not for success, so a failed image is reported by the next
    // check at once and not as a timeout.
    ASSERT_TRUE(waitUntil([&] { return dialog->image()->status() != CaptchaImage::Status::Loading; }));
    EXPECT_EQ(dialog->image()->status(), CaptchaImage::Status::Loaded);
    testsupport::saveShot(page->window(), QStringLiteral("signin_captcha"));
    QTest::keyClicks(dialog->codeField()->editor(), QStringLiteral("4729"));
    QTest::keyClick(dialog->codeField()->editor(), Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return page->content() == SigninPage::Content::Dashboard; }));
    EXPECT_NE(page->findChild<QLabel *>(QStringLiteral("DashboardPlaceholder")), nullptr);
    // Writes pending changes out, as the file itself is read next and not the store's view of it.
    ASSERT_TRUE(StoreBackend::instance().flush());
    QFile file(StoreBackend::instance().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList keys = QJsonDocument::fromJson(file.readAll()).object().keys();
    keys.sort();
    // An exact match, so a user name or password stored beside the session would fail here.
    EXPECT_EQ(keys, (QStringList{"accessTokenKey", "refreshTokenKey", "userID"}));
    LocalStorageCore store;
    EXPECT_EQ(await(store.read(QString::fromLatin1(StoreKeys::userID))), 7);
    // The server's single token is expected under both keys.
    EXPECT_EQ(await(store.read(QString::fromLatin1(StoreKeys::accessTokenKey))),
              await(store.read(QString::fromLatin1(StoreKeys::refreshTokenKey))));
}

TEST_F(SigninPageTest, NoCaptchaCodeOrARefusalKeepsTheForm) {
    build();
    page->field(QStringLiteral("نام کاربری یا پست الکترونیک"))->setText(QStringLiteral("demo"));
    page->field(QStringLiteral("رمز عبور"))->setText(QStringLiteral("wrong"));

    // First round: the captcha is left with its back button, so no code is given. Second round:
    // the code is right and the password is refused. The fields aren't refilled between the two,
    // since the form has to keep its text.
    click(page->submitButton());
    CaptchaDialog *dialog = waitForCaptcha();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackMessages(page->window()).contains(QStringLiteral("کد کپچا وارد نشد")); }));

    click(page->submitButton());
    answerCaptcha(QStringLiteral("4729"));
    ASSERT_TRUE(waitUntil([&] {
        return snackMessages(page->window()).contains(QStringLiteral("نام کاربری یا رمز عبور اشتباه است"));
    }));
    EXPECT_EQ(page->content(), SigninPage::Content::Forms);
    // The refused password stays in the field for the user to correct, and no token has been
    // stored.
    EXPECT_EQ(page->field(QStringLiteral("رمز عبور"))->text(), QStringLiteral("wrong"));
    EXPECT_FALSE(await(StateContainer::instance().jwtTokenProvider().read()));
}

TEST_F(SigninPageTest, RegistrationSignsTheNewUserIn) {
    // Set before build(), so the page opens straight on the registration form.
    selectedSignInPageProvider().set(1);
    build();
    // Pairs of field label and text. The referral code and the age carry spaces on both sides on
    // purpose: " 30 " must still register.
    const QList<std::pair<QString, QString>> typed{
        {"نام نمایشی", "کاربر تازه"}, {"نام کاربری", "newcomer"}, {"آدرس ایمیل", "newcomer@example.com"},
        {"شماره موبایل", "09123334444"}, {"کد معرف (اختیاری)", " DEMO7 "}, {"سن", " 30 "},
        {"رمز عبور", "secret123"}, {"تکرار رمز عبور", "secret123"}};
    for (const auto &[label, text] : typed) {
        ASSERT_NE(page->field(label), nullptr) << label.toStdString();
        page->field(label)->setText(text);
    }
    click(page->submitButton());
    answerCaptcha(QStringLiteral("4729"));
    // On a timeout the snack messages are printed, as they carry the reason for a refusal.
    ASSERT_TRUE(waitUntil([&] { return page->content() == SigninPage::Content::Dashboard; }))
        << snackMessages(page->window()).join(QLatin1Char('|')).toStdString();
}

TEST_F(SigninPageTest, EasySignInWithAOneTimeCode) {
    build();
    QTest::mouseClick(page->link(QStringLiteral("ورود آسان")), Qt::LeftButton);
    EasyLoginPage *easy = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (easy = page->window()->findChild<EasyLoginPage *>()) != nullptr; }));
    testsupport::saveShot(page->window(), QStringLiteral("signin_easy_login"));
    // This way in asks for no captcha.
    EXPECT_TRUE(page->window()->findChildren<CaptchaDialog *>().isEmpty());

    // A wrong code first: some message appears, the forms stay underneath, and the same easy
    // sign-in page is used again for the right code.
    easy->codeField()->setText(QStringLiteral("000000"));
    click(easy->activateButton());
    ASSERT_TRUE(waitUntil([&] { return !snackMessages(page->window()).isEmpty(); }));
    EXPECT_EQ(page->content(), SigninPage::Content::Forms);

    QPointer<EasyLoginPage> watched = easy;
    easy->codeField()->setText(QStringLiteral("864200"));
    click(easy->activateButton());
    // Both have to happen: the dashboard is shown and the easy sign-in page is destroyed.
    ASSERT_TRUE(waitUntil([&] { return page->content() == SigninPage::Content::Dashboard && !watched; }));
    // The code belongs to user 8, while the demo account of the password test is user 7.
    EXPECT_EQ(await(LocalStorageCore().read(QString::fromLatin1(StoreKeys::userID))), 8);
}

TEST_F(SigninPageTest, EasySignInClosedDuringItsRequestSignsNobodyIn) {
    build();
    EasyLoginPage *easy = EasyLoginPage::open(page.get());
    QPointer<EasyLoginPage> watched = easy;
    // Holds back the next matching request by 400 ms, so the tap below lands while it is running.
    // It has to be set before the button is pressed. The code is the one that signs in elsewhere,
    // so closing the page is the only thing that can stop it here.
    server->control(QStringLiteral("fault"), {{"delay_ms", 400}, {"count", 1}, {"path_prefix", "/win/3/qr_login"}});
    easy->codeField()->setText(QStringLiteral("864200"));
    click(easy->activateButton());
    QTest::mouseClick(easy, Qt::LeftButton, {}, QPoint(5, 5)); // closed while the request runs
    ASSERT_TRUE(waitUntil([&] { return !watched; }));
    // The answer has come once the request's busy overlay is gone.
    ASSERT_TRUE(waitUntil([&] { return !BusyIndicator::instance().isShowing(); }));
    QCoreApplication::processEvents();
    // The late answer must leave no user in storage and must not switch the page.
    EXPECT_FALSE(await(LocalStorageCore().exist(QString::fromLatin1(StoreKeys::userID))));
    EXPECT_NE(page->content(), SigninPage::Content::Dashboard);
}

TEST_F(SigninPageTest, EasySignInClosesOnATapOutsideItsBox) {
    build();
    EasyLoginPage *easy = EasyLoginPage::open(page.get());
    QPointer<EasyLoginPage> watched = easy;
    // No request is running here: the tap alone closes the page, unlike the captcha dialog, which
    // stays open on such a tap.
    QTest::mouseClick(easy, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return !watched; }));
}

} // namespace
