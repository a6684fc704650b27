/*
 * Checks the rules between picking a plan and paying for it: amounts with a discount code, the
 * choice of gateway, the payment address, the time left of an offer, and the messages after a
 * refused wallet purchase. CheckoutState starts from a plan and its gateways, and its texts change
 * as a code is set, a discount applied or a gateway selected. GatewayAddress::build returns an
 * address or nothing, depending on the domain. OfferDeadlines remembers the first deadline given
 * for a plan id, and OfferLeft turns a deadline into days, hours, minutes and seconds. The tests
 * share no state, and most times are passed in, so results do not depend on the clock.
 */
#include "core/repositories/plans/checkout_state.h"
#include "core/repositories/plans/gateway_address.h"
#include "core/repositories/plans/offer_deadlines.h"
#include "core/repositories/plans/plan_actions.h"

#include <QDateTime>
#include <QUrlQuery>

#include <limits>
#include <gtest/gtest.h>

namespace {

// Amounts stay text, and are read as UTF-8 because some tests pass Persian words in place of
// numbers.
PlansDataModel::Plan plan(const char *pay, const char *old, const char *kasr) {
    PlansDataModel::Plan p;
    p.id = QStringLiteral("3");
    p.title = QStringLiteral("اشتراک سه ماهه");
    p.amountPay = QString::fromUtf8(pay);
    p.amountOld = QString::fromUtf8(old);
    p.amountKasr = QString::fromUtf8(kasr);
    return p;
}

// Passing std::nullopt makes a gateway without a name, for which the checkout shows its default
// label.
PlansDataModel::Gateway gateway(const char *key, std::optional<QString> name) {
    PlansDataModel::Gateway g;
    g.key = QString::fromLatin1(key);
    g.name = std::move(name);
    return g;
}

// The price shown is the old amount, 250, and the minus of "-50" is dropped. With the code, 15
// percent of 200 is 30, so 200 - 30 = 170 is payable and the reduction grows to 50 + 30 = 80.
TEST(CheckoutState, DiscountOf15PercentOn200TakesThirtyOffAndAddsItToTheReduction) {
    CheckoutState state(plan("200", "250", "-50"), {});
    EXPECT_EQ(state.priceText(), QStringLiteral("۲۵۰"));
    EXPECT_TRUE(state.showsReduction());
    EXPECT_EQ(state.reductionText(), QStringLiteral("۵۰"));
    EXPECT_EQ(state.payableText(), QStringLiteral("۲۰۰"));
    state.setCode(QStringLiteral("OFF15"));
    state.applyDiscount(200, 15);
    EXPECT_EQ(state.payableText(), QStringLiteral("۱۷۰"));
    EXPECT_EQ(state.reductionText(), QStringLiteral("۸۰"));
    // Applying the same code again computes from scratch.
    state.applyDiscount(200, 15);
    // Discounts that stacked would give 140 here and 110 for the reduction.
    EXPECT_EQ(state.payableText(), QStringLiteral("۱۷۰"));
    EXPECT_EQ(state.reductionText(), QStringLiteral("۸۰"));
}

TEST(CheckoutState, EditingTheCodeClearsTheAppliedDiscount) {
    CheckoutState state(plan("200", "0", "0"), {});
    EXPECT_FALSE(state.showsReduction());
    // An old amount of "0" means there is no earlier price, so the price shown is the payable one.
    EXPECT_EQ(state.priceText(), QStringLiteral("۲۰۰"));
    state.setCode(QStringLiteral("OFF15"));
    state.applyDiscount(200, 15);
    EXPECT_TRUE(state.showsReduction());
    state.setCode(QStringLiteral("OFF15")); // the same text is no edit
    EXPECT_TRUE(state.discountApplied());
    // A single removed character is an edit. The discount belonged to the former text, so the
    // amount returns to 200 at once.
    state.setCode(QStringLiteral("OFF1"));
    EXPECT_FALSE(state.discountApplied());
    EXPECT_FALSE(state.showsReduction());
    EXPECT_EQ(state.payableText(), QStringLiteral("۲۰۰"));
}

// A leading minus is removed even when no number follows it.
TEST(CheckoutState, UnreadableAmountsAreShownAsTheServiceWroteThem) {
    CheckoutState state(plan("رایگان", "0", "-بدون"), {});
    EXPECT_EQ(state.payableText(), QStringLiteral("رایگان"));
    EXPECT_EQ(state.reductionText(), QStringLiteral("بدون"));
    // There is no number to take 10 percent from, so the text must stay as it is.
    state.applyDiscount(100, 10);
    EXPECT_EQ(state.payableText(), QStringLiteral("رایگان"));
    CheckoutState grouped(plan("1,250,000", "0", "0"), {});
    // The commas are read as grouping: 20 percent of 1,250,000 is 250,000, which leaves 1,000,000,
    // written with Persian digits and separators.
    grouped.applyDiscount(1250000, 20);
    EXPECT_EQ(grouped.payableText(), QStringLiteral("۱٬۰۰۰٬۰۰۰"));
}

// The chooser is hidden for exactly one gateway, where there is nothing to choose. With none it is
// still shown, under the default label.
TEST(CheckoutState, GatewayChooserShowsTheFirstUntilAnotherIsChosen) {
    CheckoutState two(plan("1", "0", "0"), {gateway("zarinpal", QStringLiteral("زرین پال")),
                                            gateway("idpay", std::nullopt)});
    EXPECT_TRUE(two.showsGatewayChooser());
    EXPECT_EQ(two.selectedGatewayName(), QStringLiteral("زرین پال"));
    two.selectGateway(1);
    EXPECT_EQ(two.selectedGatewayName(), QStringLiteral("درگاه پیشفرض"));
    EXPECT_EQ(two.selectedGatewayKey(), QStringLiteral("idpay"));
    two.selectGateway(5); // out of range: ignored
    EXPECT_EQ(two.selectedGatewayKey(), QStringLiteral("idpay"));
    CheckoutState one(plan("1", "0", "0"), {gateway("zarinpal", QStringLiteral("زرین پال"))});
    EXPECT_FALSE(one.showsGatewayChooser());
    EXPECT_EQ(one.selectedGatewayKey(), QStringLiteral("zarinpal"));
    CheckoutState none(plan("1", "0", "0"), {});
    EXPECT_TRUE(none.showsGatewayChooser());
    EXPECT_EQ(none.selectedGatewayName(), QStringLiteral("درگاه پیشفرض"));
}

// The joining character depends on the end of the domain: "?" when it has no query yet, "&" after
// an existing parameter, and nothing more when it already ends in "&".
TEST(GatewayAddress, JoinsTheQueryAndEncodesEveryValue) {
    // The "&x=1" would become a parameter of its own if the code were joined without encoding.
    const QString code = QStringLiteral("تخفیف ۲۰&x=1");
    const struct {
        QString domain;
        QString prefix;
    } cases[] = {
        {QStringLiteral("https://pay.example/gw/"), QStringLiteral("https://pay.example/gw/?user_id=")},
        {QStringLiteral("https://pay.example/gw/?plan="), QStringLiteral("https://pay.example/gw/?plan=&user_id=")},
        {QStringLiteral("https://pay.example/gw/?a=1&"), QStringLiteral("https://pay.example/gw/?a=1&user_id=")},
        {QStringLiteral("http://127.0.0.1:8080/pay/"), QStringLiteral("http://127.0.0.1:8080/pay/?user_id=")},
    };
    for (const auto &c : cases) {
        const std::optional<QUrl> url = GatewayAddress::build(c.domain, QStringLiteral("7"), QStringLiteral("3"),
                                                              QStringLiteral("zarin pal"), code);
        ASSERT_TRUE(url) << c.domain.toStdString();
        const QString text = url->toString(QUrl::FullyEncoded);
        EXPECT_TRUE(text.startsWith(c.prefix)) << text.toStdString();
        // A space becomes %20 and not a plus sign, and "&" and "=" inside the code become %26 and
        // %3D.
        EXPECT_TRUE(text.endsWith(QStringLiteral("user_id=7&plan_id=3&gateway_key=zarin%20pal&code=%D8%AA%D8%AE%D9%81%DB%8C%D9%81%20%DB%B2%DB%B0%26x%3D1")))
            << text.toStdString();
        // Reads the address back as a receiver would: the code returns unchanged and no "x" has
        // split off.
        const QUrlQuery query(*url);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), code);
        EXPECT_FALSE(query.hasQueryItem(QStringLiteral("x")));
    }
}

TEST(GatewayAddress, OnlyHttpsOrTheLoopbackIsAccepted) {
    for (const char *domain : {"http://pay.example/gw/", "file:///etc/passwd", "javascript:alert(1)", "", "gw/",
                               "https://user:pw@pay.example/", "ftp://pay.example/", "http://10.0.0.1/pay/"})
        EXPECT_FALSE(GatewayAddress::build(QString::fromLatin1(domain), "7", "3", "k", "c")) << domain;
    for (const char *domain : {"https://pay.example/", "http://localhost:9/pay/", "http://[::1]:9/pay/"})
        EXPECT_TRUE(GatewayAddress::build(QString::fromLatin1(domain), "7", "3", "k", "c")) << domain;
}

TEST(OfferDeadlines, ReopeningKeepsTheFirstDeadlineAndAnExpiredOfferStaysOver) {
    OfferDeadlines deadlines;
    const qint64 start = 1'700'000'000'000; // ms since the epoch
    const qint64 first = deadlines.deadlineFor(QStringLiteral("3"), 90, start);
    // The announced time is in seconds and the deadline in milliseconds: 90 seconds add 90,000.
    EXPECT_EQ(first, start + 90'000);
    EXPECT_EQ(OfferLeft::until(first, start), (OfferLeft{0, 0, 1, 30}));
    // Reopened later with the service's full time again: still the first end.
    EXPECT_EQ(deadlines.deadlineFor(QStringLiteral("3"), 100000, start + 5000), first);
    // With 0 seconds the deadline is the start itself. Asking again with 5000 must return that
    // stored deadline and not open the offer anew.
    const qint64 over = deadlines.deadlineFor(QStringLiteral("6"), 0, start);
    EXPECT_TRUE(OfferLeft::until(over, start).isOver());
    EXPECT_TRUE(OfferLeft::until(deadlines.deadlineFor(QStringLiteral("6"), 5000, start), start).isOver());
    // 200000 seconds are 2 days (172800) with 27200 left, then 7 hours (25200) with 2000 left,
    // then 33 minutes (1980) and 20 seconds.
    EXPECT_EQ(OfferLeft::ofSeconds(200000), (OfferLeft{2, 7, 33, 20}));
    EXPECT_EQ(OfferLeft::ofSeconds(-5), OfferLeft{});
    // A huge or negative announced time neither overflows nor ends in the past.
    const qint64 far = deadlines.deadlineFor(QStringLiteral("9"), std::numeric_limits<qint64>::max(), start);
    // The largest qint64 in seconds does not fit once multiplied by 1000, so the time has to be
    // limited before the conversion.
    EXPECT_GT(far, start);
    EXPECT_EQ(deadlines.deadlineFor(QStringLiteral("10"), -50, start), start);
}

// The time left is worked out from the deadline and the current time at each call. A countdown
// that subtracted ticks would miss the hour spent asleep.
TEST(OfferDeadlines, TheTimeLeftFollowsTheWallClockAcrossASleep) {
    OfferDeadlines deadlines;
    const qint64 start = 1'700'000'000'000;
    const qint64 end = deadlines.deadlineFor(QStringLiteral("3"), 2 * 3600, start);
    struct Case {
        qint64 now;
        OfferLeft left;
    };
    // Rounding goes up: at start + 1 there are 7,199,999 ms left, which count as 7200 seconds, and
    // at end - 1 a single millisecond still shows as one second.
    const QList<Case> cases{
        {start, {0, 2, 0, 0}},
        {start + 1, {0, 2, 0, 0}},           // a part of a second counts as a whole one
        {start + 1000, {0, 1, 59, 59}},       // one second gone
        {start + 3600'000, {0, 1, 0, 0}},    // an hour asleep: an hour less on waking
        {end - 1, {0, 0, 0, 1}},
        {end, {}},
        {end + 86'400'000, {}},              // woke long after the end: over, not negative
    };
    for (const Case &c : cases)
        EXPECT_EQ(OfferLeft::until(end, c.now), c.left) << c.now - start;
    // The countdown of a card reads the wall clock now.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The extra 900 ms round up to one second, and the result holds as long as less than 900 ms
    // pass between the two clock readings.
    EXPECT_EQ(OfferLeft::until(now + 3 * 86'400'000 + 900), (OfferLeft{3, 0, 0, 1}));
}

} // namespace

// A reason found both in the envelope and in the answer is listed once, with the help text after
// it. Blank or null help is left out, "message" is used when there is no "error_message", and an
// answer without any text gives an empty list rather than a made-up message.
TEST(PlanActions, ARefusedWalletPurchaseShowsOnlyTheMessagesTheServiceGave) {
    struct Case {
        const char *answer;
        QString message; // the envelope's reason, as the API client read it
        QStringList shown;
    };
    const QList<Case> cases{
        {R"({"stat":"error","error_message":"کم است","help":"شارژ کنید"})", QStringLiteral("کم است"),
         {QStringLiteral("کم است"), QStringLiteral("شارژ کنید")}},
        {R"({"stat":"error","error_message":"کد نامعتبر"})", QStringLiteral("کد نامعتبر"), {QStringLiteral("کد نامعتبر")}},
        {R"({"stat":"error","error_message":"کد نامعتبر","help":"  "})", QStringLiteral("کد نامعتبر"),
         {QStringLiteral("کد نامعتبر")}},
        {R"({"stat":"error","message":"بسته است"})", QString(), {QStringLiteral("بسته است")}},
        {R"({"stat":"error","help":"بعدا"})", QString(), {QStringLiteral("بعدا")}},
        {R"({"stat":"error","help":null})", QString(), {}},
    };
    for (const Case &c : cases) {
        // Built by hand with the two sources refusalMessages reads: the reason already taken out,
        // and the whole answer.
        ActionOutcome outcome;
        outcome.kind = ActionOutcome::Kind::Refused;
        outcome.message = c.message;
        outcome.data = nlohmann::ordered_json::parse(c.answer);
        EXPECT_EQ(PlanActions::refusalMessages(outcome), c.shown) << c.answer;
    }
}
