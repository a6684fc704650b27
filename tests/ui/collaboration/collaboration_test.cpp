#include "ui/pages/collaboration/collaboration_page.h"

#include "core/account/affiliate_data.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "screen_test_helpers.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QLabel>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::await;
using testsupport::snackMessages;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

// Joins title and amount into one string per commission, so one comparison covers the order, the
// number of rows and both fields.
QStringList rows(const AffiliateData &data) {
    QStringList out;
    for (const auto &c : data.commissions)
        out << c.title + QLatin1Char('|') + c.amount;
    return out;
}

TEST(AffiliateData, CommissionsFromAListOrAnObject) {
    AffiliateData none;
    // An answer without commissions leaves the four initial rows with amount 0.
    none.apply(Json::parse(R"({"code":"C"})"));
    EXPECT_EQ(rows(none), (QStringList{"اشتراک یک ماهه|0", "اشتراک سه ماهه|0", "اشتراک شش ماهه|0", "اشتراک یک ساله|0"}));

    // Amounts lose the currency word and outer spaces, with or without a space before the word,
    // and the number 25000 becomes text. An unknown key such as "other" still gives a row, with
    // the general title.
    AffiliateData object;
    object.apply(Json::parse(R"({"commissions":{"1_month":"10,000 تومان","3_month":25000,"6_month":" 40,000 ",
                                 "12month":"90,000تومان","other":"5"}})"));
    EXPECT_EQ(rows(object), (QStringList{"اشتراک یک ماهه|10,000", "اشتراک سه ماهه|25000", "اشتراک شش ماهه|40,000",
                                         "اشتراک یک ساله|90,000", "اشتراک|5"}));

    // A list replaces the initial rows. The bare string is passed over, and the entry without a
    // title keeps an empty one, so three entries give two rows.
    AffiliateData list;
    list.apply(Json::parse(R"({"list":[{"title":"یک ماهه","amount":"7,000 تومان"},"skipped",{"amount":3}]})"));
    EXPECT_EQ(rows(list), (QStringList{"یک ماهه|7,000", "|3"}));
    EXPECT_EQ(AffiliateData::_titleFromKey(QStringLiteral("YEARLY")), QStringLiteral("اشتراک یک ساله"));
}

TEST(AffiliateData, TheLinkShown) {
    const QString fallback = QStringLiteral("https://example.org/sign-up/");
    // A given link wins and is used without the code being added. Only the spaces and backquotes
    // around it are removed.
    AffiliateData given;
    given.apply(Json::parse(R"({"link":" `https://example.org/r/C7` ","code":"C7"})"));
    EXPECT_EQ(given.shownLink(fallback), QStringLiteral("https://example.org/r/C7"));

    // Without a link, the sign-up address is taken before the base address, and the code is added
    // as a query: join becomes join?code=C7.
    AffiliateData built;
    built.apply(Json::parse(R"({"signup_url":"https://s.example/join","base_url":"https://ignored","code":"C7"})"));
    EXPECT_EQ(built.shownLink(fallback), QStringLiteral("https://s.example/join?code=C7"));

    AffiliateData bare;
    bare.apply(Json::parse(R"({})"));
    EXPECT_EQ(bare.shownLink(fallback), fallback);

    // A field of the wrong type changes nothing.
    AffiliateData wrong;
    EXPECT_THROW(wrong.apply(Json::parse(R"({"code":12,"message":"x"})")), std::exception);
    EXPECT_EQ(wrong.code, QString());
    // The message is valid by itself, yet it must not be kept when the code beside it is refused.
    // Otherwise half an answer would remain.
    EXPECT_NE(wrong.message, QStringLiteral("x"));
}

class CollaborationTest : public StandInTest {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        StandInTest::SetUpTestSuite();
    }
};

TEST_F(CollaborationTest, ShowsTheUsersCodeAndCopiesIt) {
    await(signInForTest());
    CollaborationInSalesPage page;
    testsupport::paintDark(&page);
    page.resize(1096, 680);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.loaded(); }));
    EXPECT_EQ(page.codeField()->text(), QStringLiteral("DEMO7"));
    EXPECT_FALSE(page.linkField()->text().isEmpty());
    testsupport::saveShot(&page, QStringLiteral("collaboration"));
    // Each commission: its amount without the word, then the drawn toman symbol.
    const QList<QWidget *> amounts = page.findChildren<QWidget *>(QStringLiteral("commissionAmount"));
    ASSERT_EQ(amounts.size(), page.commissionRows().size());
    for (QWidget *amount : amounts) {
        auto *symbol = amount->findChild<QLabel *>(QStringLiteral("tomanSymbol"));
        ASSERT_NE(symbol, nullptr);
        EXPECT_FALSE(symbol->pixmap().isNull());
        for (QLabel *label : amount->findChildren<QLabel *>())
            EXPECT_FALSE(label->text().contains(QStringLiteral("تومان"))) << label->text().toStdString();
    }
    // The clipboard and the message are checked without a wait, so copying has to finish within
    // the click.
    QTest::mouseClick(page.copyCodeButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("DEMO7"));
    EXPECT_TRUE(snackMessages(&page).contains(QStringLiteral("کپی شد")));
}

TEST_F(CollaborationTest, AFailedRequestKeepsTheInitialValues) {
    await(signOutForTest()); // the service answers "sign-in needed", which the client raises
    CollaborationInSalesPage page;
    page.show();
    // The page has to report loaded after a failure as well, or this wait would run out.
    ASSERT_TRUE(waitUntil([&] { return page.loaded(); }));
    EXPECT_TRUE(snackMessages(&page).contains(QStringLiteral("خطا در دریافت اطلاعات همکاری در فروش")));
    // These are the four initial rows, untouched because no answer was applied.
    EXPECT_EQ(page.commissionRows().size(), 4);
    EXPECT_TRUE(page.codeField()->text().isEmpty());
}

} // namespace
