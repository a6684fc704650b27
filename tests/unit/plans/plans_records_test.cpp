#include "core/models/json_parse_error.h"
#include "core/repositories/plans/payment_methods_data_model.h"
#include "core/repositories/plans/plans_data_model.h"
#include "core/repositories/plans/subscription_history_data_model.h"
#include "core/repositories/plans/wallet_history_data_model.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::ordered_json;

TEST(PlansRecords, ReadThePlansAnswer) {
    const ordered_json data = ordered_json::parse(R"({
      "list": [{"id": "3", "suggested": "1", "icon": "plan-3", "title": "سه ماهه", "amount_old": "297000",
                "amount_pay": "249000", "amount_kasr": "-48000", "off_expire_date": 17,
                "time": {"d": 0, "h": 0, "m": 1, "s": 30, "time": 90}},
               {"id": "1", "amount_pay": "99000"}],
      "gateways": [{"key": "zarinpal", "name": "زرین پال"}],
      "domain_app_gateway": "https://pay.example/", "vip_page_message": "پیام"})");
    const PlansDataModel model = PlansDataModel::fromJson(data);
    ASSERT_EQ(model.list.size(), 2);
    EXPECT_TRUE(model.list[0].isSuggested());
    EXPECT_TRUE(model.list[0].hasOldPrice());
    ASSERT_TRUE(model.list[0].time);
    EXPECT_EQ(model.list[0].time->totalSeconds(), 90);
    EXPECT_FALSE(model.list[1].time);
    EXPECT_FALSE(model.list[1].hasOldPrice()); // absent counts as "0"
    EXPECT_EQ(model.gateways.size(), 1);
    EXPECT_FALSE(model.vipPageMessageAfterSelectPlan);
}

TEST(PlansRecords, AFieldOfTheWrongTypeFailsTheRecord) {
    const char *bad[] = {
        R"({"list": [{"id": 3}]})",
        R"({"list": [{"time": {"d": "1"}}]})",
        R"({"gateways": [{"key": 1}]})",
        R"({"list": {"id": "3"}})",
    };
    for (const char *text : bad)
        EXPECT_THROW(PlansDataModel::fromJson(ordered_json::parse(text)), JsonParseError) << text;
    EXPECT_THROW(SubscriptionHistoryDataModel::fromJson(ordered_json::parse(R"({"list": [{"amount": 5}]})")),
                 JsonParseError);
    EXPECT_THROW(WalletHistoryDataModel::fromJson(ordered_json::parse(R"({"totalpage": "1"})")), JsonParseError);
}

TEST(PlansRecords, PaymentMethodsNeedTheirKeyNameAndHelp) {
    const ordered_json good = ordered_json::parse(R"({"list": [
        {"method": "payeer", "name": "پایر", "help": "<p>h</p>", "payeer_num": "P1"},
        {"method": "usdt", "name": "تتر", "help": "", "need_create_address": true},
        {"method": "trx", "name": "ترون", "help": "", "address": "T1", "comment": "c", "qr": "q"}]})");
    const PaymentMethodsList list = PaymentMethodsList::fromJson(good);
    ASSERT_EQ(list.list.size(), 3);
    EXPECT_TRUE(list.list[0].isPayeer());
    EXPECT_TRUE(list.list[1].mustCreateAddress());
    EXPECT_FALSE(list.list[2].mustCreateAddress());
    const char *bad[] = {
        R"({})",
        R"({"list": [{"name": "n", "help": "h"}]})",
        R"({"list": [{"method": "m", "help": "h"}]})",
        R"({"list": [{"method": "m", "name": "n"}]})",
        R"({"list": [{"method": "m", "name": "n", "help": "h", "need_create_address": 1}]})",
    };
    for (const char *text : bad)
        EXPECT_THROW(PaymentMethodsList::fromJson(ordered_json::parse(text)), JsonParseError) << text;
}

TEST(PlansRecords, StatusChipColoursCompareExactly) {
    const struct {
        std::optional<QString> color;
        quint32 rgba;
    } cases[] = {{QStringLiteral("red"), 0xFFED6167},  {std::nullopt, 0xFFED6167},
                 {QStringLiteral("yellow"), 0xFFEFB84E}, {QStringLiteral("Red"), 0xFF34C36D},
                 {QStringLiteral("green"), 0xFF34C36D},  {QStringLiteral("blue"), 0xFF34C36D}};
    for (const auto &c : cases) {
        SubscriptionHistoryDataModel::Entry e;
        e.statusColor = c.color;
        EXPECT_EQ(e.statusRgba(), c.rgba) << c.color.value_or(QStringLiteral("<absent>")).toStdString();
    }
}

} // namespace
