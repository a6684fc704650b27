/*
 * Uses the plan, checkout, wallet and history screens as a user would: a page is shown, its data
 * awaited, a button clicked or a field filled, and then texts, opened addresses and request counts
 * are compared. The fixture clears the application-wide lists before each of its tests, because
 * pages share them and a list left loaded would hide a request. Actions end with a signal, which a
 * spy created before the click counts. Request counts are compared as differences, so earlier
 * requests do not matter. The last two tests need no server and check the balance text and the QR
 * code view alone.
 */
#include "core/repositories/plans/offer_deadlines.h"
#include "core/repositories/plans/payment_methods_provider.h"
#include "core/repositories/plans/plans_notifier.h"
#include "core/repositories/plans/subscription_history_notifier.h"
#include "core/repositories/plans/wallet_history_notifier.h"
#include "core/shell/shell_rules.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "screen_test_helpers.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/pages/plans/checkout_page.h"
#include "ui/pages/plans/history_section.h"
#include "ui/pages/plans/history_table.h"
#include "ui/pages/plans/offer_countdown.h"
#include "ui/pages/plans/plan_card.h"
#include "ui/pages/plans/plans_home_page.h"
#include "ui/pages/plans/plans_page.h"
#include "ui/pages/plans/plans_screens.h"
#include "ui/pages/plans/plans_section.h"
#include "ui/pages/plans/purchase_history.h"
#include "ui/pages/plans/qr_code_view.h"
#include "ui/shell/service_html_view.h"
#include "ui/controls/toman_amount.h"
#include "ui/pages/plans/wallet_page.h"
#include "ui/resources/assets.h"
#include "ui/shell/external_links.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <qrcodegen.hpp>

#include <memory>

using testsupport::await;
using testsupport::waitUntil;

namespace {

class PlansUiTest : public StandInTest {
protected:
    // The base set-up comes first, then the settings that hold for the whole process. The sign-in
    // screen gets a bare widget as its builder, since the tests only look at which screen was
    // opened, not at its content.
    static void SetUpTestSuite() {
        StandInTest::SetUpTestSuite();
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        PlansScreens::registerScreens();
        ScreenRegistry::setBuilder(ShellRules::Screens::signin, [](const NavigationTarget &) {
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("SigninPage"));
            return w;
        });
    }
    void SetUp() override {
        StandInTest::SetUp();
        // The app-wide lists are read once per run; every test reads them afresh.
        plansNotifierProvider().invalidate();
        subscriptionHistoryNotifierProvider().invalidate();
        walletHistoryNotifierProvider().invalidate();
        paymentMethodsProvider().invalidate();
        offerDeadlinesProvider().clear();
        // Addresses are recorded instead of reaching a browser, and true reports the launch as
        // successful. The lambda holds this fixture object, so TearDown has to replace it before
        // the object is gone.
        ExternalLinks::setLauncher([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QApplication::clipboard()->clear();
    }
    void TearDown() override {
        ExternalLinks::setLauncher({});
        // The screens opened by a test live in a shared stack; left there, they would decide the
        // latest identifier seen by the next test.
        screensProvider().clearAllAndGoToHome();
    }

    // Asks the test server how many requests had a path starting with this endpoint. An answer
    // without a count gives -1, so a check for "one more than before" fails instead of passing on
    // two missing counts.
    static int hits(const char *endpoint) {
        return server->control(QStringLiteral("hits"), {{"path_prefix", QStringLiteral("/win/3/") + endpoint}})
            .value(QStringLiteral("count"))
            .toInt(-1);
    }
    // The fixed size keeps layouts and screenshots comparable; the page is painted dark and sized
    // before it becomes visible.
    template <typename Page> static void show(Page *page, QSize size = {1366, 768}) {
        testsupport::paintDark(page);
        page->resize(size);
        page->show();
    }
    // Handling one event can post another, such as a layout request followed by a paint, hence
    // three rounds. This does not wait for the network; waitUntil is for that.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // Both conditions are needed: a section can already show content while its list is still being
    // read again.
    static bool loaded(PlansSection *section) {
        return section->content() != PlansSection::Content::Loading && !section->list()->busy();
    }
    // Searches the shared list, so that list must have been loaded first. The plan is returned by
    // value and can be changed without touching the list. An unknown id records a failure and
    // returns a default plan, so the caller still runs on.
    static PlansDataModel::Plan planById(const QString &id) {
        for (const auto &p : plansNotifierProvider().obtain().items())
            if (p.id == id)
                return p;
        ADD_FAILURE() << "no plan " << id.toStdString();
        return {};
    }
    // A checkout of a plan of the stand-in, as a plan card opens it.
    std::unique_ptr<CheckoutPage> checkout(const QString &planId) {
        PlansList &list = plansNotifierProvider().obtain();
        // The wait must come before the totals and the plan are read, as both come from this list.
        // It is an EXPECT because the ASSERT macros return without a value and cannot be used in a
        // function that returns a page.
        EXPECT_TRUE(waitUntil([&] { return list.state() == LoadState::Ready && !list.busy(); }));
        // A copy, so the gateways and messages handed to the page do not depend on the list
        // staying as it is.
        const PlansDataModel extras = list.record().totals;
        auto page = std::make_unique<CheckoutPage>(planById(planId), extras.gateways,
                                                   extras.domainAppGateway.value_or(QString()),
                                                   extras.vipPageMessageAfterSelectPlan.value_or(QString()));
        show(page.get());
        return page;
    }
    // Types as a user would (an input method for Persian text).
    static void typeInto(TarnTextField *field, const QString &text) {
        // Selecting everything and pressing Delete empties the field first, so a second call
        // replaces the earlier text instead of adding to it.
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        field->lineEdit()->insert(text);
    }
    // The search starts at the top-level window of the page, so notices placed beside the page are
    // found too.
    static QStringList messages(QWidget *page) { return testsupport::snackMessages(page->window()); }

    // Filled by the launcher in the order of opening. Each test runs on a new fixture object, so
    // it starts empty.
    QList<QUrl> opened;
};

TEST_F(PlansUiTest, PlanCardsShowPricesAndOnlyOffersCountDownToADeadlineThatSurvivesReopening) {
    auto page = std::make_unique<PlansHomePage>();
    show(page.get());
    ASSERT_TRUE(waitUntil([&] { return loaded(page->section()); }));
    ASSERT_EQ(page->section()->content(), PlansSection::Content::Plans);
    const QList<PlanCard *> cards = page->section()->cards();
    ASSERT_EQ(cards.size(), 4);
    EXPECT_TRUE(page->section()->banner()->isVisible());
    EXPECT_TRUE(page->section()->banner()->text().startsWith(QStringLiteral("با خرید اشتراک")));
    // As plain text, any markup in the banner would appear as typed instead of being rendered.
    EXPECT_EQ(page->section()->banner()->textFormat(), Qt::PlainText);

    PlanCard *monthly = cards.at(0); // amount_old "0": one price, no offer
    EXPECT_EQ(monthly->oldPrice(), nullptr);
    EXPECT_EQ(monthly->price()->text(), QStringLiteral("۹۹٬۰۰۰"));
    EXPECT_EQ(monthly->countdown(), nullptr);
    EXPECT_EQ(monthly->badge(), nullptr);
    PlanCard *offer = cards.at(1); // recommended, struck-through old price, 200000 s of offer
    ASSERT_NE(offer->oldPrice(), nullptr);
    EXPECT_EQ(offer->oldPrice()->text(), QStringLiteral("۲۹۷٬۰۰۰"));
    EXPECT_TRUE(offer->oldPrice()->amountLabel()->font().strikeOut());
    EXPECT_EQ(offer->price()->text(), QStringLiteral("۲۴۹٬۰۰۰"));
    ASSERT_NE(offer->badge(), nullptr);
    ASSERT_NE(offer->countdown(), nullptr);
    // 200000 s are 2 days (172800), 7 hours (25200) and 33 minutes (1980), with 20 s left over.
    // The minutes therefore stay at 33 for up to 20 s after the card was built.
    const OfferLeft left = offer->countdown()->shown();
    EXPECT_EQ(left.days, 2);
    EXPECT_EQ(left.hours, 7);
    EXPECT_EQ(left.minutes, 33);
    EXPECT_EQ(offer->countdown()->findChild<QLabel *>(QStringLiteral("days"))->text(), QStringLiteral("۲"));
    EXPECT_EQ(cards.at(2)->countdown(), nullptr);
    testsupport::saveShot(page.get(), QStringLiteral("plans_home_1366"));
    page->resize(1920, 1080);
    settle();
    testsupport::saveShot(page.get(), QStringLiteral("plans_home_1920"));

    // Leaving and reopening: no new request, and the offer ends when it did.
    const qint64 first = offer->countdown()->deadline();
    // A moment on the wall clock: the announced 200000 s from when the card was built.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The deadline was set a little before now, so it cannot be later than now plus 200000 s. The
    // lower limit allows ten seconds between building the card and this check.
    EXPECT_GT(first, now + 199990 * qint64(1000));
    EXPECT_LE(first, now + 200000 * qint64(1000));
    // Taken before the first page is destroyed. The new page must show its cards without raising
    // this number, and since the old countdown is gone, the equal deadline has to come from state
    // outside the widgets. Counting 200000 s afresh would give a later one.
    const int asked = hits("subscription_plans");
    page.reset();
    auto again = std::make_unique<PlansHomePage>();
    show(again.get());
    ASSERT_TRUE(waitUntil([&] { return loaded(again->section()); }));
    ASSERT_EQ(again->section()->cards().size(), 4);
    EXPECT_EQ(again->section()->cards().at(1)->countdown()->deadline(), first);
    EXPECT_EQ(hits("subscription_plans"), asked);
}

TEST_F(PlansUiTest, BuyingNeedsAGatewayAndASession) {
    // No gateways: the closed-gateway message and nothing else.
    server->control(QStringLiteral("patch"), {{"fixture", "plans"}, {"set", QJsonObject{{"gateways", QJsonArray{}}}}});
    await(signInForTest());
    {
        auto page = std::make_unique<PlansHomePage>();
        show(page.get());
        ASSERT_TRUE(waitUntil([&] { return loaded(page->section()); }));
        // The signal also marks the end of a refused purchase, so the checks below do not run
        // before the click has been dealt with. The spy has to exist before the click to count it.
        QSignalSpy handled(page->section(), &PlansSection::buyHandled);
        testsupport::click(page->section()->cards().at(0)->buyButton());
        ASSERT_TRUE(waitUntil([&] { return handled.count() == 1; }));
        // Comparing the whole list proves that this is the only message.
        EXPECT_EQ(messages(page.get()), QStringList{QStringLiteral("درگاه موقت بسته است .")});
        EXPECT_NE(screensProvider().latestScreenIdentifier(), ShellRules::Screens::checkout);
    }
    server->control(QStringLiteral("reset"));
    // Resetting the server does not change what is already loaded: without the invalidation the
    // list would still have no gateways, and the next pages would show the closed-gateway message.
    plansNotifierProvider().invalidate();
    await(signOutForTest());
    const QString signInMessage = QStringLiteral("برای خرید اشتراک ابتدا وارد حساب کاربری خود شوید");
    {
        // The plans of the account menu only say so.
        auto page = std::make_unique<PlansPage>();
        show(page.get());
        ASSERT_TRUE(waitUntil([&] { return loaded(page->section()); }));
        QSignalSpy handled(page->section(), &PlansSection::buyHandled);
        testsupport::click(page->section()->cards().at(0)->buyButton());
        ASSERT_TRUE(waitUntil([&] { return handled.count() == 1; }));
        EXPECT_TRUE(messages(page.get()).contains(signInMessage));
        // The message alone is expected here. The main menu's page below shows the same text but
        // also changes the screen.
        EXPECT_NE(screensProvider().latestScreenIdentifier(), ShellRules::Screens::signin);
        EXPECT_NE(screensProvider().latestScreenIdentifier(), ShellRules::Screens::checkout);
    }
    {
        // The plans of the main menu open the sign-in screen as well.
        auto page = std::make_unique<PlansHomePage>();
        show(page.get());
        ASSERT_TRUE(waitUntil([&] { return loaded(page->section()); }));
        QSignalSpy handled(page->section(), &PlansSection::buyHandled);
        testsupport::click(page->section()->cards().at(0)->buyButton());
        ASSERT_TRUE(waitUntil([&] { return handled.count() == 1; }));
        EXPECT_TRUE(messages(page.get()).contains(signInMessage));
        EXPECT_EQ(screensProvider().latestScreenIdentifier(), ShellRules::Screens::signin);
    }
    // Signed in, the card opens the checkout of its plan.
    await(signInForTest());
    auto page = std::make_unique<PlansHomePage>();
    show(page.get());
    ASSERT_TRUE(waitUntil([&] { return loaded(page->section()); }));
    testsupport::click(page->section()->cards().at(1)->buyButton());
    ASSERT_TRUE(waitUntil([] { return screensProvider().latestScreenIdentifier() == ShellRules::Screens::checkout; }));
    // The cast yields null for a widget of another class, so a wrong screen under the right
    // identifier fails at the next line. Within this test the name hides the fixture's list of
    // opened addresses.
    auto *opened = qobject_cast<CheckoutPage *>(screensProvider().screens().last().widget.data());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->state().plan().id, QStringLiteral("3"));
    // Two gateways again, so the checkout works with the list read after the reset.
    EXPECT_EQ(opened->state().gateways().size(), 2);
    EXPECT_TRUE(opened->banner()->text().startsWith(QStringLiteral("پس از پرداخت")));
}

TEST_F(PlansUiTest, DiscountRefusedThenAcceptedThenEditedAwayAndADoubleClickAsksOnce) {
    await(signInForTest());
    auto page = checkout(QStringLiteral("3")); // pays 249000, reduction -48000, was 297000
    // The price row shows the amount before the reduction: 249000 + 48000 = 297000.
    EXPECT_EQ(page->price()->text(), QStringLiteral("۲۹۷٬۰۰۰"));
    EXPECT_TRUE(page->reductionRow()->isVisible());
    EXPECT_EQ(page->reduction()->text(), QStringLiteral("۴۸٬۰۰۰"));
    EXPECT_EQ(page->payable()->text(), QStringLiteral("۲۴۹٬۰۰۰"));

    // One spy serves the whole test, so its count adds up: 1 after the refused code, 2 after the
    // accepted one, 3 after applying again.
    QSignalSpy finished(page.get(), &CheckoutPage::actionFinished);
    typeInto(page->codeField(), QStringLiteral("NOPE"));
    testsupport::click(page->applyButton());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(messages(page.get()).contains(QStringLiteral("کد تخفیف نامعتبر است")));
    EXPECT_EQ(page->payable()->text(), QStringLiteral("۲۴۹٬۰۰۰"));

    // Two presses in a row send one request; the button waits for the answer.
    typeInto(page->codeField(), QStringLiteral("HALF"));
    // Read after the refused code, so that request is not part of the difference checked below.
    const int asked = hits("check_discount");
    testsupport::click(page->applyButton());
    // Checked without a wait: the button has to be disabled within the click itself, or the next
    // press could still send a request.
    EXPECT_FALSE(page->applyButton()->isEnabled());
    testsupport::click(page->applyButton());
    // Aimed at the middle of the drawn button, as the widget may be larger than the part that
    // reacts.
    QTest::mouseDClick(page->applyButton(), Qt::LeftButton, {}, page->applyButton()->buttonRect().center());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 2; }));
    // Runs what is still queued, so that a second finish waiting there would be counted.
    settle();
    EXPECT_EQ(hits("check_discount"), asked + 1);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_TRUE(page->applyButton()->isEnabled());
    EXPECT_TRUE(messages(page.get()).contains(QStringLiteral("عملیات موفقیت امیز بود")));
    // 50 % of 249000 off: 124500 to pay, 48000 + 124500 reduced.
    EXPECT_EQ(page->payable()->text(), QStringLiteral("۱۲۴٬۵۰۰"));
    EXPECT_EQ(page->reduction()->text(), QStringLiteral("۱۷۲٬۵۰۰"));
    testsupport::saveShot(page.get(), QStringLiteral("plans_checkout_discount_1366"));

    // Applying again does not add up.
    testsupport::click(page->applyButton());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 3; }));
    // Half is taken from 249000 every time. Taken from the discounted 124500 it would leave 62250.
    EXPECT_EQ(page->payable()->text(), QStringLiteral("۱۲۴٬۵۰۰"));

    // Editing the code drops the discount it earned.
    QTest::keyClick(page->codeField()->lineEdit(), Qt::Key_Backspace);
    // One Backspace turns HALF into HAL. There is no wait before these checks, so the discount
    // must go with the keystroke and without asking the server.
    EXPECT_EQ(page->state().code(), QStringLiteral("HAL"));
    EXPECT_FALSE(page->state().discountApplied());
    EXPECT_EQ(page->payable()->text(), QStringLiteral("۲۴۹٬۰۰۰"));
    EXPECT_EQ(page->reduction()->text(), QStringLiteral("۴۸٬۰۰۰"));
}

TEST_F(PlansUiTest, OnlinePaymentOpensTheGatewayWithEveryValueEncoded) {
    await(signInForTest());
    auto page = checkout(QStringLiteral("3"));
    ASSERT_TRUE(page->gatewayChooser()->isVisible());
    // The first gateway is preselected, which lets the user pay without opening the sheet.
    EXPECT_EQ(page->gatewayBox()->text(), QStringLiteral("زرین پال"));
    page->openGatewaySheet();
    ASSERT_NE(page->gatewaySheet(), nullptr);
    // The options are found by object name and expected in the order of the gateways, so index 1
    // is the second one.
    const QList<QPushButton *> options =
        page->gatewaySheet()->findChildren<QPushButton *>(QStringLiteral("gatewayOption"));
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options.at(1)->text(), QStringLiteral("آیدی پی"));
    testsupport::saveShot(page.get(), QStringLiteral("plans_checkout_gateways_1366"));
    QTest::mouseClick(options.at(1), Qt::LeftButton);
    // The choice takes effect with the click, while the sheet may need a moment to go. After the
    // wait the pointers in options must not be used any more.
    EXPECT_EQ(page->gatewayBox()->text(), QStringLiteral("آیدی پی"));
    ASSERT_TRUE(waitUntil([&] { return page->gatewaySheet() == nullptr; }));

    // The code is typed but not applied, and it still has to be part of the payment address.
    typeInto(page->codeField(), QStringLiteral("تخفیف۲۰"));
    QSignalSpy finished(page.get(), &CheckoutPage::actionFinished);
    testsupport::click(page->onlineButton());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    ASSERT_EQ(opened.size(), 1);
    // Compared in fully encoded form, because the default form of toString would show the Persian
    // letters decoded. The code has five letters and two Persian digits, each two bytes in UTF-8,
    // which makes the fourteen escaped bytes at the end.
    EXPECT_EQ(opened.first().toString(QUrl::FullyEncoded),
              server->mainAddress() + QStringLiteral("pay/?user_id=7&plan_id=3&gateway_key=idpay"
                                                     "&code=%D8%AA%D8%AE%D9%81%DB%8C%D9%81%DB%B2%DB%B0"));
    // The page is served by the stand-in.
    EXPECT_TRUE(messages(page.get()).isEmpty());

    // A gateway address that is no secure web address is never opened.
    auto unsafe = std::make_unique<CheckoutPage>(planById(QStringLiteral("3")), QList<PlansDataModel::Gateway>{},
                                                 QStringLiteral("javascript:alert(1)//"), QString());
    show(unsafe.get());
    // A spy of its own, because the earlier one listens to the other checkout page.
    QSignalSpy unsafeFinished(unsafe.get(), &CheckoutPage::actionFinished);
    testsupport::click(unsafe->onlineButton());
    ASSERT_TRUE(waitUntil([&] { return unsafeFinished.count() == 1; }));
    // The one entry is the address of the first checkout, so an unchanged size means that this
    // click opened nothing.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(messages(unsafe.get()).contains(QStringLiteral("آدرس درگاه پرداخت معتبر نیست")));
}

TEST_F(PlansUiTest, WalletPurchaseSucceedsOnceAndFailsWhenTheBalanceIsShort) {
    await(signInForTest()); // the demo account holds 150000
    auto page = checkout(QStringLiteral("1")); // 99000
    QSignalSpy finished(page.get(), &CheckoutPage::actionFinished);
    const int asked = hits("wallet_subscription");
    testsupport::click(page->walletButton());
    // The button is disabled before the event loop runs again, so the second press below falls on
    // a disabled button and only one purchase is sent.
    EXPECT_FALSE(page->walletButton()->isEnabled());
    testsupport::click(page->walletButton());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    settle();
    EXPECT_EQ(hits("wallet_subscription"), asked + 1);
    EXPECT_TRUE(page->walletButton()->isEnabled());
    EXPECT_TRUE(messages(page.get()).contains(QStringLiteral("اشتراک شما با موفقیت فعال شد")));

    // The service recorded exactly one purchase of 99000.
    SubscriptionHistoryList &history = subscriptionHistoryNotifierProvider().obtain();
    // The history is loaded only after the purchase has finished; read earlier, it could lack the
    // new entry.
    ASSERT_TRUE(waitUntil([&] { return history.state() == LoadState::Ready && !history.busy(); }));
    ASSERT_FALSE(history.items().empty());
    // The newest entry comes first, and the amount is the service's raw text, without the grouping
    // and Persian digits the screens show. The check above makes sure there is an entry to read.
    EXPECT_EQ(history.items().front().amount, QStringLiteral("99000"));
    // Already includes the purchase just made, so the refused one below must leave the number as
    // it is.
    const std::size_t entries = history.items().size();

    // 849000 is more than the 51000 left: both of the service's messages, no purchase.
    auto yearly = checkout(QStringLiteral("12"));
    QSignalSpy yearlyFinished(yearly.get(), &CheckoutPage::actionFinished);
    testsupport::click(yearly->walletButton());
    ASSERT_TRUE(waitUntil([&] { return yearlyFinished.count() == 1; }));
    const QStringList shown = messages(yearly.get());
    EXPECT_TRUE(shown.contains(QStringLiteral("موجودی کیف پول کافی نیست")));
    EXPECT_TRUE(shown.contains(QStringLiteral("ابتدا کیف پول خود را شارژ کنید")));
    // Without this the count would be compared with the same loaded list and would match even if
    // the service had recorded a second purchase.
    subscriptionHistoryNotifierProvider().invalidate();
    SubscriptionHistoryList &after = subscriptionHistoryNotifierProvider().obtain();
    ASSERT_TRUE(waitUntil([&] { return after.state() == LoadState::Ready && !after.busy(); }));
    EXPECT_EQ(after.items().size(), entries);
}

TEST_F(PlansUiTest, AWalletPurchaseRefusedWithoutHelpShowsOnlyTheReason) {
    await(signInForTest());
    PlansList &list = plansNotifierProvider().obtain();
    ASSERT_TRUE(waitUntil([&] { return list.state() == LoadState::Ready && !list.busy(); }));
    // A copy is altered, so the page holds a plan the service does not know while the shared list
    // keeps the real one.
    PlansDataModel::Plan gone = planById(QStringLiteral("1"));
    gone.id = QStringLiteral("999"); // withdrawn by the service meanwhile
    auto page = std::make_unique<CheckoutPage>(gone, QList<PlansDataModel::Gateway>{}, QString(), QString());
    show(page.get());
    QSignalSpy finished(page.get(), &CheckoutPage::actionFinished);
    testsupport::click(page->walletButton());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    // Equality rather than contains: a short balance brings a second message with advice, and here
    // none may follow the reason.
    EXPECT_EQ(messages(page.get()), QStringList{QStringLiteral("طرح مورد نظر یافت نشد")});
}

TEST_F(PlansUiTest, WalletMethodsOfEveryKindWithCopyAndQrCode) {
    await(signInForTest());
    auto page = std::make_unique<WalletPage>(QStringLiteral("1250000"));
    show(page.get());
    // The balance is handed over as plain digits and grouped by the page.
    EXPECT_EQ(page->balanceChip()->text(), QStringLiteral("1,250,000  تومان"));
    ASSERT_TRUE(waitUntil([&] { return page->content() == WalletPage::Content::Methods; }));
    ASSERT_EQ(page->methodBox()->count(), 4);
    // No method is preselected, which is why no help is there either.
    EXPECT_EQ(page->methodBox()->currentIndex(), -1);
    EXPECT_EQ(page->helpView(), nullptr); // nothing until a method is chosen
    // Counts every finished action on this page, including the refused empty code, so the expected
    // numbers go on from 1 to 2.
    QSignalSpy finished(page.get(), &WalletPage::actionFinished);

    // Payeer: the account number copies; an empty code is refused here; a double press submits once.
    page->selectMethod(QStringLiteral("payeer"));
    ASSERT_NE(page->payeerNumber(), nullptr);
    EXPECT_EQ(page->payeerNumber()->text(), QStringLiteral("P1000000"));
    QTest::mouseClick(page->payeerCopy(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("P1000000"));
    EXPECT_TRUE(messages(page.get()).contains(QStringLiteral("کپی شد")));
    // The empty code has to end the action without a request, so this number must be the same
    // after the first click and one higher after the double press.
    const int payeerAsked = hits("wallet_payeer_submit");
    testsupport::click(page->payeerSubmit());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(messages(page.get()).contains(QStringLiteral("کد رهگیری تراکنش پایر وارد نشده")));
    EXPECT_EQ(hits("wallet_payeer_submit"), payeerAsked);
    typeInto(page->payeerField(), QStringLiteral("1234567890"));
    testsupport::click(page->payeerSubmit());
    testsupport::click(page->payeerSubmit());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 2; }));
    settle();
    EXPECT_EQ(hits("wallet_payeer_submit"), payeerAsked + 1);
    EXPECT_TRUE(messages(page.get()).contains(QStringLiteral("کیف پول شما شارژ شد")));
    testsupport::saveShot(page.get(), QStringLiteral("plans_wallet_payeer_1366"));

    // An address to be created: only the button, then the address and its QR code.
    page->selectMethod(QStringLiteral("usdt"));
    ASSERT_NE(page->createAddressButton(), nullptr);
    EXPECT_EQ(page->addressLabel(), nullptr);
    EXPECT_EQ(page->qrCode(), nullptr);
    // Creating the address makes the page read the methods once more. That must happen exactly
    // once, and the chosen method has to survive the new list.
    const int methodsAsked = hits("wallet_charge_methods");
    testsupport::click(page->createAddressButton());
    ASSERT_TRUE(waitUntil([&] { return page->addressLabel() != nullptr && page->qrCode() != nullptr; }));
    EXPECT_EQ(hits("wallet_charge_methods"), methodsAsked + 1);
    EXPECT_EQ(page->selectedMethod(), QStringLiteral("usdt"));
    // Only the start of the address is fixed here; the QR code is then compared with whatever
    // address the label shows.
    EXPECT_TRUE(page->addressLabel()->text().startsWith(QStringLiteral("TSAMPLE7ADDR")));
    EXPECT_EQ(page->qrCode()->content(), QStringLiteral("sample:") + page->addressLabel()->text());

    // An address with a comment: both copy; the QR code is the service's text, module for module.
    page->selectMethod(QStringLiteral("trx"));
    ASSERT_NE(page->commentLabel(), nullptr);
    QTest::mouseClick(page->commentCopy(), Qt::LeftButton);
    // Each copy replaces the clipboard, so it is read right after each click.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("TARNIX-7"));
    QTest::mouseClick(page->addressCopy(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("TFIXEDSAMPLEADDRESS0000000000001"));
    QrCodeView *qr = page->qrCode();
    ASSERT_NE(qr, nullptr);
    // The expected code is built here from the same text and the same correction level. Both
    // matter: another level can change the size or the pattern even if a camera would read the
    // same text.
    const auto expected =
        qrcodegen::QrCode::encodeText("tron:TFIXEDSAMPLEADDRESS0000000000001?memo=TARNIX-7", qrcodegen::QrCode::Ecc::MEDIUM);
    // An ASSERT, because the loops below use the expected size as coordinates for the view's own
    // modules.
    ASSERT_EQ(qr->moduleCount(), expected.getSize());
    int differing = 0;
    // Each comparison adds 0 or 1, so a faulty pattern gives one number instead of hundreds of
    // failures.
    for (int y = 0; y < expected.getSize(); ++y)
        for (int x = 0; x < expected.getSize(); ++x)
            differing += qr->isDark(x, y) != expected.getModule(x, y);
    EXPECT_EQ(differing, 0);
    settle();
    // What is painted is that matrix: sample the middle of each module of the first row.
    const QImage picture = qr->grab().toImage();
    const QRect symbol = qr->symbolRect();
    ASSERT_FALSE(symbol.isEmpty());
    // The width of a module in whole pixels: 29 modules in a symbol 290 wide give 10, and module 3
    // is sampled 35 pixels from the symbol's left edge.
    const int module = symbol.width() / expected.getSize();
    // The picture is in device pixels while the rectangle is in logical ones. At a ratio of 2 the
    // logical point 35 is pixel 70.
    const qreal ratio = picture.devicePixelRatio();
    for (int x = 0; x < expected.getSize(); ++x) {
        const QPoint at((symbol.x() + x * module + module / 2) * ratio, (symbol.y() + module / 2) * ratio);
        // Grey values below 128 count as dark; in the middle of a module, smoothing at its edges
        // has no influence.
        EXPECT_EQ(qGray(picture.pixel(at)) < 128, expected.getModule(x, 0)) << "module " << x;
    }
    // The help is the service's HTML: its image is never loaded; its link opens in the browser only.
    EXPECT_GT(page->helpView()->refusedResources(), 0);
    EXPECT_TRUE(page->helpView()->toPlainText().contains(QStringLiteral("کامنت را در توضیح")));
    testsupport::saveShot(page.get(), QStringLiteral("plans_wallet_address_1366"));
    page->resize(1920, 1080);
    settle();
    testsupport::saveShot(page.get(), QStringLiteral("plans_wallet_address_1920"));
}

TEST_F(PlansUiTest, HistoriesShowTheirTablesAndThePlansPageOnlyFiveRows) {
    await(signInForTest());
    auto history = std::make_unique<PurchaseHistory>();
    show(history.get());
    HistorySection *subscriptions = history->subscriptions();
    HistorySection *charges = history->walletCharges();
    // Both tables are awaited together, since each section gets its rows from its own list and
    // either may come first.
    ASSERT_TRUE(waitUntil([&] {
        return subscriptions->content() == HistorySection::Content::Rows &&
               charges->content() == HistorySection::Content::Rows;
    }));
    HistoryTable *table = subscriptions->table();
    ASSERT_EQ(table->rowCount(), 8);

    EXPECT_EQ(table->headers(), (QStringList{"#", "مبلغ", "وضعیت", "کد رهگیری", "تاریخ ثبت"}));
    // Colours are written as alpha, red, green, blue. They are read from a property of the status
    // cell, so the check does not depend on how the chip is painted.
    const struct {
        int row;
        QString amount;
        quint32 chip;
    } rows[] = {{0, QStringLiteral("۹۹٬۰۰۰"), 0xFF34C36D},
                {1, QStringLiteral("۲۴۹٬۰۰۰"), 0xFFEFB84E},
                {2, QStringLiteral("۴۵۹٬۰۰۰"), 0xFFED6167},
                {3, QStringLiteral("۱٬۲۵۰٬۰۰۰"), 0xFF34C36D}, // "Red" is not "red"
                {4, QStringLiteral("۸۴۹٬۰۰۰"), 0xFFED6167}};
    for (const auto &r : rows) {
        // Column 0 is the row number, so the amount is column 1 and the status column 2, in the
        // order of the headers above.
        EXPECT_EQ(table->cellText(r.row, 1), r.amount) << r.row;
        EXPECT_EQ(table->cell(r.row, 2)->property("chipColor").value<QColor>().rgba(), r.chip) << r.row;
    }
    EXPECT_EQ(table->cellText(0, 3), QStringLiteral("TRK04100"));
    // Only the length of the date is checked, ten characters, not the day it names.
    EXPECT_EQ(table->cellText(0, 4).size(), 10);
    HistoryTable *wallet = charges->table();
    ASSERT_EQ(wallet->rowCount(), 3);
    EXPECT_EQ(wallet->headers(), (QStringList{"#", "مبلغ", "کد رهگیری", "روش", "تاریخ ثبت"}));
    EXPECT_EQ(wallet->cellText(0, 1), QStringLiteral("۲۰۰٬۰۰۰"));
    // An amount that is not known gets words of its own, because a 0 would read as a real charge
    // of nothing.
    EXPECT_EQ(wallet->cellText(2, 1), QStringLiteral("مبلغ نامشخص")); // never 0
    EXPECT_EQ(wallet->cellText(1, 3), QStringLiteral("ترون"));
    settle(); // the layout takes the rows in
    testsupport::saveShot(history.get(), QStringLiteral("plans_history_1366"));
    history->resize(1920, 1080);
    settle();
    testsupport::saveShot(history.get(), QStringLiteral("plans_history_1920"));

    // The plans page shows the same history in short form. It must take its rows from the list
    // already loaded, so this number may not grow.
    const int asked = hits("subscription_history");
    auto plans = std::make_unique<PlansPage>();
    show(plans.get());
    ASSERT_TRUE(waitUntil([&] { return plans->history()->content() == HistorySection::Content::Rows; }));
    // The full list has 8 rows, so the shorter table shows that the page cuts it.
    EXPECT_EQ(plans->history()->table()->rowCount(), PlansPage::summaryRows);
    EXPECT_EQ(hits("subscription_history"), asked); // read once per run
    ASSERT_TRUE(waitUntil([&] { return loaded(plans->section()); }));
    settle();
    testsupport::saveShot(plans.get(), QStringLiteral("plans_page_1366"));

    // Another account has no history: its own texts, not the last account's rows.
    await(signInForTest(QStringLiteral("nosub"), QStringLiteral("nosub1234")));
    auto empty = std::make_unique<PurchaseHistory>();
    show(empty.get());
    ASSERT_TRUE(waitUntil([&] {
        return empty->subscriptions()->content() == HistorySection::Content::Empty &&
               empty->walletCharges()->content() == HistorySection::Content::Empty;
    }));
    EXPECT_EQ(empty->subscriptions()->emptyLabel()->text(), QStringLiteral("سابقه ای از خرید اشتراک ندارید"));
    EXPECT_EQ(empty->walletCharges()->emptyLabel()->text(), QStringLiteral("سابقه ای از شارژ کیف پول ندارید"));
    // The page opened for the first account was not rebuilt. It has to follow the new account by
    // itself, or it would go on showing the other one's rows.
    ASSERT_TRUE(waitUntil([&] { return history->subscriptions()->content() == HistorySection::Content::Empty; }));
}

TEST_F(PlansUiTest, EveryEntryPointReachesItsScreen) {
    await(signInForTest());
    // The names the menus, the dashboard, the access limit and the download section open.
    const struct {
        // Two of the names are written out and looked up through the menu rules in the cases
        // below, so a menu entry that leads to an unregistered screen fails here.
        QString identifier;
        const char *className;
    } cases[] = {{ShellRules::Screens::plansHome, "PlansHomePage"},
                 {ShellRules::entryScreen(ShellRules::MenuEntry::Plans), "PlansPage"},
                 {ShellRules::entryScreen(ShellRules::MenuEntry::PurchaseHistory), "PurchaseHistory"},
                 {ShellRules::entryScreen(ShellRules::MenuEntry::Wallet), "WalletPage"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(ScreenRegistry::open(c.identifier)) << c.className;
        ASSERT_EQ(screensProvider().latestScreenIdentifier(), c.identifier);
        QWidget *top = screensProvider().screens().last().widget;
        ASSERT_NE(top, nullptr);
        // The class name comes from the meta-object, so the most derived class is checked, not
        // merely a base it could be cast to.
        EXPECT_STREQ(top->metaObject()->className(), c.className);
    }
    NavigationTarget wallet;
    wallet.identifier = ShellRules::Screens::wallet;
    // The balance arrives as text in Persian digits and has to come out as 50,000 in Latin ones.
    wallet.searchParams.insert(QStringLiteral("wallet"), QStringLiteral("۵۰۰۰۰"));
    ASSERT_TRUE(ScreenRegistry::open(wallet));
    auto *walletPage = qobject_cast<WalletPage *>(screensProvider().screens().last().widget.data());
    ASSERT_NE(walletPage, nullptr);
    EXPECT_EQ(walletPage->balanceChip()->text(), QStringLiteral("50,000  تومان"));
    PlansList &list = plansNotifierProvider().obtain();
    // The checkout target carries only an id, so the plan has to be found among the loaded ones.
    // Opening it before the list is ready would leave nothing to look in.
    ASSERT_TRUE(waitUntil([&] { return list.state() == LoadState::Ready && !list.busy(); }));
    NavigationTarget checkoutTarget;
    checkoutTarget.identifier = ShellRules::Screens::checkout;
    checkoutTarget.searchParams.insert(QStringLiteral("id"), QStringLiteral("6"));
    ASSERT_TRUE(ScreenRegistry::open(checkoutTarget));
    auto *checkoutPage = qobject_cast<CheckoutPage *>(screensProvider().screens().last().widget.data());
    ASSERT_NE(checkoutPage, nullptr);
    EXPECT_EQ(checkoutPage->state().plan().id, QStringLiteral("6"));
}

TEST(WalletBalance, ReadsGroupedAndPersianDigitsAndKeepsOtherText) {
    // The same amount in plain, grouped and Persian digits must give one text, 1,250,000. A wallet
    // value that is not a number is kept as it is, with the unit added.
    const struct {
        QString wallet;
        QString shown;
    } cases[] = {{QStringLiteral("150000"), QStringLiteral("150,000  تومان")},
                 {QStringLiteral("1,250,000"), QStringLiteral("1,250,000  تومان")},
                 {QStringLiteral("۱۲۵۰۰۰۰"), QStringLiteral("1,250,000  تومان")},
                 {QStringLiteral(""), QStringLiteral("0  تومان")},
                 {QStringLiteral("نامشخص"), QStringLiteral("نامشخص  تومان")}};
    for (const auto &c : cases)
        EXPECT_EQ(WalletPage::balanceText(c.wallet), c.shown) << c.wallet.toStdString();
}

} // namespace

TEST(QrCodeView, ModulesStayReadableAndATextTooLongForACodeIsSaid) {
    QrCodeView small(QStringLiteral("TRX-7a1b"));
    // A short text gets the standard size; the long one below has to exceed it.
    EXPECT_EQ(small.size(), QSize(300, 300));
    // A long address: a larger code rather than modules a camera cannot tell apart.
    QrCodeView large(QString(900, QLatin1Char('a')));
    ASSERT_GT(large.moduleCount(), 0);
    // At three pixels a module, a code of more than 100 modules no longer fits into 300 pixels, so
    // the view has to grow rather than shrink the modules.
    EXPECT_GE(large.symbolRect().width() / large.moduleCount(), 3);
    EXPECT_GT(large.width(), 300);
    // Beyond what a QR code holds: the view says so instead of staying blank.
    QrCodeView tooLong(QString(5000, QLatin1Char('z')));
    // A QR code holds fewer than 3000 letters of this kind, so 5000 cannot be encoded, and the
    // view must report that as a state.
    EXPECT_TRUE(tooLong.tooLong());
    const QImage shot = tooLong.grab().toImage();
    // Counts clearly dark pixels. An empty light view would give 0, while more than 50 means that
    // something was painted; what the notice says is not checked.
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 50) << "the notice is drawn";
}
