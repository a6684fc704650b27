// Message bars, the root message area, the placeholder views and the logout
// confirmation, drawn offscreen (pictures under <build>/test-shots/).
#include "core/api/api_exceptions.h"
#include "core/state/app_restart.h"
#include "core/state/root_message_registry.h"
#include "core/state/state_container.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "support/test_support.h"
#include "ui/controls/lottie_view.h"
#include "ui/controls/code_boxes_field.h"
#include "ui/controls/overlay_panel.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/form_keys.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/logout_dialog.h"
#include "ui/feedback/root_message_area.h"
#include "ui/feedback/snack_bar.h"
#include "ui/feedback/snack_mixin.h"
#include "unit/state/await_result.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using awaiting::result;
using testsupport::waitUntil;

namespace {

// A window like the program's: dark, right to left, with a screen inside.
struct Window {
    // The screen fills the window. The size of 800 by 500 is the base of the positions expected in
    // the tests, so changing it means changing those too.
    Window() {
        root.resize(800, 500);
        root.setAutoFillBackground(true);
        QPalette palette = root.palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(0xFF010102));
        root.setPalette(palette);
        screen = new QWidget(&root);
        screen->setGeometry(root.rect());
        root.show();
    }
    QWidget root;
    // A child of root, which deletes it in the end. A test may delete it earlier; the QPointer
    // then turns null instead of dangling.
    QPointer<QWidget> screen;
};

// Lets the layouts place newly added views before the picture is taken.
QString shot(QWidget *widget, const QString &name) {
    QApplication::processEvents();
    return testsupport::saveShot(widget, name);
}

// Gives the texts of all labels first and those of the action buttons after them, wherever they
// stand in the view. The expected lists follow that order: the login view yields its sentence,
// then the two button texts.
QStringList labelTexts(QWidget *view) {
    QStringList texts;
    for (QLabel *label : view->findChildren<QLabel *>())
        texts << label->text();
    for (TarnActionButton *button : view->findChildren<TarnActionButton *>())
        texts << button->label();
    return texts;
}

} // namespace

// A plain string comes back as it is. For an HttpClientFailure the "message" of its body wins over
// the exception's own text, which is used when there is no body or the body has no such key. The
// other errors tried here end in the general sentence.
TEST(SnackMixin, ExtractsTheMessageInItsOrderOfTests) {
    using nlohmann::ordered_json;
    // The error is taken by its concrete type, so the exception_ptr holds the real class; a base
    // class parameter would slice it and the extractor could not tell the kinds apart.
    auto failure = [](auto error) { return std::make_exception_ptr(error); };
    EXPECT_EQ(SnackMixin::_extractErrorMessage(QStringLiteral("کد اشتباه است")), "کد اشتباه است");
    EXPECT_EQ(SnackMixin::_extractErrorMessage(failure(HttpClientFailure(
                  "Http status error [400]", ordered_json{{"message", "ایمیل معتبر نیست"}}))),
              "ایمیل معتبر نیست");
    EXPECT_EQ(SnackMixin::_extractErrorMessage(failure(HttpClientFailure("Connection refused"))),
              "Connection refused");
    EXPECT_EQ(
        SnackMixin::_extractErrorMessage(failure(HttpClientFailure("Bad", ordered_json{{"stat", "no"}}))),
        "Bad");
    EXPECT_EQ(SnackMixin::_extractErrorMessage(failure(BadRequestException())),
              "An unexpected error occurred");
    // The text "x" must not appear: an exception's own wording is shown for an HttpClientFailure,
    // not for a std::runtime_error.
    EXPECT_EQ(SnackMixin::_extractErrorMessage(failure(std::runtime_error("x"))),
              "An unexpected error occurred");
    // An empty pointer needs a test of its own in the extractor, because std::rethrow_exception
    // must not be called with one.
    EXPECT_EQ(SnackMixin::_extractErrorMessage(std::exception_ptr()), "An unexpected error occurred");
}

TEST(SnackMixin, BarsFloatAtTheBottomLeftStackAndWrap) {
    Window window;
    SnackBar *error = SnackMixin::showError(window.screen, QStringLiteral("خطای سرور! مجدد امتحان نمایید"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->parentWidget(), &window.root) << "the bar belongs to the window, not the screen";
    EXPECT_EQ(error->color(), SnackMixin::errorColor());
    EXPECT_EQ(error->durationMs(), 4500);
    EXPECT_EQ(error->width(), 250);
    // QRect counts its bottom as the last row inside, hence the extra 1: in a window 500 high with
    // a margin of 16 the bar ends at row 483.
    EXPECT_EQ(error->geometry().bottomLeft(), QPoint(16, 500 - 16 - 1));
    shot(&window.root, "snack_error");

    SnackBar *success = SnackMixin::showSuccess(window.screen);
    EXPECT_EQ(success->message(), "");
    EXPECT_EQ(success->durationMs(), 2500);
    EXPECT_EQ(success->color(), QColor::fromRgba(0xFF4CAF50));
    // Removes the empty bar now instead of after its 2500 ms, so it does not appear in the next
    // picture.
    delete success;
    success = SnackMixin::showSuccess(window.screen, QStringLiteral("با موفقیت انجام شد"));
    shot(&window.root, "snack_success");

    SnackBar *stacked = SnackMixin::showSuccess(window.screen, QStringLiteral("کپی شد"));
    EXPECT_EQ(stacked->geometry().bottomLeft(), success->geometry().bottomLeft())
        << "bars stack at one place";
    shot(&window.root, "snack_stacked");

    // Taken from a bar with a short text, as the measure for the wrapped one. If it were 48 high,
    // the long bar would have to be higher than 2 * 48 - 16 = 80.
    const int oneLine = success->height();
    SnackBar *longBar = SnackMixin::showError(
        window.screen, QStringLiteral("برای استفاده از این بخش نیاز به اشتراک دارید؛ لطفاً یکی از طرح‌های "
                                      "اشتراک را "
                                      "انتخاب کنید و دوباره امتحان نمایید"));
    EXPECT_EQ(longBar->width(), 250);
    EXPECT_GT(longBar->height(), 2 * oneLine - 16) << "a long text wraps instead of widening the bar";
    // The bottom edge is the same as for a short bar, so the added lines make the bar grow
    // upwards.
    EXPECT_EQ(longBar->geometry().bottom(), 500 - 16 - 1);
    shot(&window.root, "snack_long");

    // No events are processed before the check, so the bar has to move during the resize itself:
    // its last row goes from 483 to 583.
    window.root.resize(900, 600); // bars keep their corner
    EXPECT_EQ(longBar->geometry().bottomLeft(), QPoint(16, 600 - 16 - 1));
}

TEST(SnackMixin, ABarIsRemovedByItsTimerEvenWhenItsScreenIsGone) {
    Window window;
    QPointer<SnackBar> bar = SnackMixin::_showCustomSnack(nullptr, SnackMixin::errorColor(), window.screen,
                                                          QStringLiteral("خطا"), false, 50);
    // The bar is a child of the window and so survives its screen. Its timer must therefore not
    // depend on the screen that asked for it.
    delete window.screen;
    ASSERT_TRUE(bar);
    EXPECT_TRUE(waitUntil([&] { return bar.isNull(); }));
}

TEST(RootMessageArea, ShowsTheClientsMessagesAsAPinkBarOneAfterAnother) {
    Window window;
    EXPECT_FALSE(RootMessageRegistry::show("skipped")) << "no area yet: the message is skipped";
    {
        // The area registers itself when built and unregisters when destroyed. The inner block
        // ends its life early, so that the check after it finds nothing installed.
        RootMessageArea area(&window.root);
        EXPECT_TRUE(RootMessageRegistry::show(QStringLiteral("اینترنت خود را بررسی کنید")));
        EXPECT_TRUE(RootMessageRegistry::show(QStringLiteral("ابتدا به حساب کاربری خود وارید شوید")));
        EXPECT_EQ(area.currentText(), QStringLiteral("اینترنت خود را بررسی کنید"));
        // The message on display is not counted, just the one waiting behind it.
        EXPECT_EQ(area.pendingCount(), 1);
        EXPECT_EQ(area.geometry().left(), 16);
        // QRect's right and bottom are the last column and row inside: 783 and 467 in this window,
        // which makes the area 768 wide.
        EXPECT_EQ(area.geometry().right(), 800 - 16 - 1);
        EXPECT_EQ(area.geometry().bottom(), 500 - 32 - 1);
        shot(&window.root, "root_message");
        // Nothing is clicked: the first message gives way to the second by itself, and after that
        // the text becomes empty.
        ASSERT_TRUE(waitUntil(
            [&] { return area.currentText() == QStringLiteral("ابتدا به حساب کاربری خود وارید شوید"); }));
        ASSERT_TRUE(waitUntil([&] { return area.currentText().isEmpty(); }));
    }
    EXPECT_FALSE(RootMessageRegistry::installed());
}

TEST(LoadingMixin, PlaceholderViewsCarryTheirTextsAndAnimations) {
    Window window;
    // All views share this layout. Each is deleted before the next is added, which also takes it
    // out of the layout, so that every picture and position belongs to one view alone.
    auto *layout = new QVBoxLayout(window.screen);
    layout->setContentsMargins(0, 0, 0, 0);

    QWidget *loading = LoadingMixin::entryLoading(window.screen);
    layout->addWidget(loading);
    auto *animation = loading->findChild<LottieView *>();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->assetName(), "assets/anims/loading.json");
    EXPECT_EQ(animation->displayHeight(), 150);
    shot(&window.root, "entry_loading");
    delete loading;

    // Created without a parent; addWidget makes it a child of the screen, which then owns it.
    QWidget *empty = LoadingMixin::entryEmpty();
    layout->addWidget(empty);
    EXPECT_EQ(labelTexts(empty), QStringList{QStringLiteral("چیزی پیدا نشد!")});
    // The label's position is not valid until the layout has run, and that happens while events
    // are processed.
    QApplication::processEvents();
    EXPECT_EQ(empty->findChild<QLabel *>()->geometry().top(), 160);
    shot(&window.root, "entry_empty");
    delete empty;

    QWidget *custom = LoadingMixin::entryEmptyCustomText(QStringLiteral("در انتظار جستجو ..."));
    layout->addWidget(custom);
    EXPECT_EQ(labelTexts(custom), QStringList{QStringLiteral("در انتظار جستجو ...")});
    shot(&window.root, "entry_empty_custom");
    delete custom;

    QWidget *logout = LoadingMixin::entryEmptyWithLogout();
    layout->addWidget(logout);
    EXPECT_EQ(logout->findChild<LottieView *>()->assetName(), "assets/anims/empty.json");
    EXPECT_TRUE(labelTexts(logout).contains(QStringLiteral("خطای سرور! مجدد امتحان نمایید")));
    shot(&window.root, "entry_empty_with_logout");
    auto *link = logout->findChild<QLabel *>("logoutLink");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->text().contains(QStringLiteral("خروج از حساب کاربری")));
    // Emitting the signal stands for a click on the link, so the test need not know where the link
    // lies within the label's text.
    emit link->linkActivated("logout");
    // Searched from the root of the window, because the dialog is not expected to be inside the
    // view that opened it.
    auto *dialog = window.root.findChild<LogoutDialog *>();
    ASSERT_TRUE(dialog) << "the link opens the logout confirmation";
    dialog->cancelButton()->click();
    delete logout;

    int openings = 0;
    QWidget *login = LoadingMixin::entryEmptyWithLogin([&] { ++openings; });
    layout->addWidget(login);
    EXPECT_EQ(labelTexts(login),
              (QStringList{QStringLiteral("برای ثبت نظر نیاز به ورود به حساب کاربری می باشد"),
                           QStringLiteral("ورود"), QStringLiteral("عضویت")}));
    shot(&window.root, "entry_empty_with_login");
    login->findChild<TarnActionButton *>("signInButton")->click();
    login->findChild<TarnActionButton *>("signUpButton")->click();
    // Both buttons call the same callback, so one press on each makes two.
    EXPECT_EQ(openings, 2);
}

TEST(LogoutDialog, CancelChangesNothingAndExitLogsOutAndRestarts) {
    // The address and the tokens are stored beforehand, so that the final loop can show that the
    // exit really removed them.
    result(LocalStorageCore().save(StoreKeys::appURL, "http://127.0.0.1:1/win/3/"));
    result(JwtTokenHelper().saveNewJwtTokens("tok", "tok"));
    Window window;
    QObject host;
    int restarts = 0;
    // The restart is merely counted here, so the test process goes on and can look at what the
    // exit left behind.
    AppRestart::install(&host, [&] { ++restarts; });
    // Shared with the callback by value, because the StateContainer singleton outlives this test
    // and may keep the callback; a reference to a local would dangle by then.
    auto invalidations = std::make_shared<int>(0);
    StateContainer::instance().registerAccountState(AccountStateOrder::dashboard,
                                                    [invalidations] { ++*invalidations; });

    // The dialog destroys itself once it is answered, so it is watched through a QPointer and null
    // means closed.
    QPointer<LogoutDialog> dialog = LogoutDialog::confirm(window.screen);
    ASSERT_TRUE(dialog);
    dialog->resize(dialog->sizeHint());
    shot(dialog, "logout_dialog");
    dialog->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    // Cancel closes the dialog but keeps the token, and no account state is invalidated.
    EXPECT_TRUE(result(LocalStorageCore().exist(StoreKeys::accessTokenKey)));
    EXPECT_EQ(*invalidations, 0);

    dialog = LogoutDialog::confirm(window.screen);
    dialog->exitButton()->click();
    // The logout goes on after the click returns. Both conditions are waited for together, so it
    // does not matter whether the restart or the closing comes first.
    ASSERT_TRUE(waitUntil([&] { return restarts == 1 && dialog.isNull(); }));
    EXPECT_EQ(*invalidations, 1);
    // The exit removes the stored service address as well as the two tokens.
    for (const char *key : {StoreKeys::appURL, StoreKeys::accessTokenKey, StoreKeys::refreshTokenKey})
        EXPECT_FALSE(result(LocalStorageCore().exist(key))) << key;
}

// Enter in a form's field runs its main action (not while that action is
// disabled), and Esc closes a panel drawn in the window.
TEST(FormKeys, EnterRunsTheMainActionAndEscClosesThePanel) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    auto *panel = new OverlayPanel(&window, 400);
    auto *column = new QVBoxLayout(panel->box());
    auto *code = new TarnTextField(QStringLiteral("کد"), QStringLiteral("کد"), panel->box());
    auto *digits = new CodeBoxesField(panel->box());
    int runs = 0;
    auto *main = new TarnActionButton(QStringLiteral("ادامه"), QString(), Qt::red, 120, [&runs] { ++runs; },
                                      panel->box());
    column->addWidget(code);
    column->addWidget(digits);
    column->addWidget(main);
    // One call on the panel covers both fields, although they are different kinds of widget;
    // neither is connected to the button by itself.
    FormKeys::submitOnEnter(panel, main);
    panel->present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::keyClicks(code->editor(), QStringLiteral("1234"));
    QTest::keyClick(code->editor(), Qt::Key_Return);
    EXPECT_EQ(runs, 1);
    digits->setFocus();
    // Key_Return is the main key and Key_Enter the one on the keypad. Qt reports them separately,
    // so both are tried, each from a different field.
    QTest::keyClick(digits, Qt::Key_Enter);
    EXPECT_EQ(runs, 2);
    // The count has to stay at 2: Enter respects the disabled state just as a click would.
    main->setEnabled(false);
    QTest::keyClick(code->editor(), Qt::Key_Return);
    EXPECT_EQ(runs, 2);

    QPointer<OverlayPanel> alive(panel);
    QTest::keyClick(code->editor(), Qt::Key_Escape);
    // Either outcome counts as closed, a destroyed panel or a hidden one. The null test comes
    // first so that a destroyed panel is not dereferenced.
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}
