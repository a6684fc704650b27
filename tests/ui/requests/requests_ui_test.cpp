#include "core/repositories/requests/request_actions.h"
#include "core/repositories/requests/requests_notifier.h"
#include "core/state/state_container.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "screen_test_helpers.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/profile/edit_profile_text_field.h"
#include "ui/pages/profile/side_choice.h"
#include "ui/pages/requests/requests_page.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::snackMessages;
using testsupport::waitUntil;

namespace {

class RequestsUiTest : public StandInTest {
protected:
    static void SetUpTestSuite() {
        StandInTest::SetUpTestSuite();
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    void SetUp() override {
        StandInTest::SetUp();
        await(signInForTest());
        // The chosen category lives outside the page, and one test sets it to 1. It is reset
        // before the page is built, so that the page starts from the default.
        selectedRequestDepartmentProvider().reset();
        HomeLinks::setTitleOpener([this](const QString &id) { titles.append(id); });
        window = std::make_unique<QWidget>();
        testsupport::paintDark(window.get());
        window->resize(1366, 768);
        page = new RequestsPage(window.get());
        page->setGeometry(window->rect());
        window->show();
        // Form and table finish loading independently, so both are awaited. If this assertion
        // fails in SetUp(), gtest skips the test body.
        ASSERT_TRUE(waitUntil([&] {
            return page->form() != RequestsPage::Form::Waiting && page->table() == RequestsPage::Table::Rows;
        }));
    }
    void TearDown() override {
        // This deletes the page too, so the page pointer must not be used afterwards.
        window.reset();
        HomeLinks::reset();
    }
    // "user_request" alone (the submit endpoint shares its prefix).
    static int listHits() { return hits("/win/3/user_request") - hits("/win/3/user_request_submit"); }
    static int hits(const char *path) {
        return server->control(QStringLiteral("hits"), {{"path_prefix", QString::fromLatin1(path)}})
            .value(QStringLiteral("count"))
            .toInt(-1);
    }
    void shoot(const QString &name) {
        QDir().mkpath(QStringLiteral("/tmp/requests-shots"));
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            window->resize(size);
            // The window has no layout, so the page has to be resized by hand after the window.
            page->setGeometry(window->rect());
            QApplication::processEvents();
            window->grab().save(QStringLiteral("/tmp/requests-shots/%1-%2.png").arg(name).arg(size.width()));
        }
        window->resize(1366, 768);
        page->setGeometry(window->rect());
    }

    std::unique_ptr<QWidget> window;
    // Owned by the window. The last test points it at a second page so that shoot() resizes that
    // one.
    RequestsPage *page = nullptr;
    QStringList titles;
};

TEST_F(RequestsUiTest, EarlierRequestsInEachStateAndAskedOncePerOpenOrCategory) {
    EXPECT_EQ(page->form(), RequestsPage::Form::Open);
    const QList<QStringList> rows = page->rows();
    ASSERT_EQ(rows.size(), 3);
    // A row holds the title with its year, the state and a reply. A request still under review has
    // an empty reply.
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("The Twilight Zone (1959)"), QStringLiteral("در حال بررسی"), QString()}));
    EXPECT_EQ(rows[1][2], QStringLiteral("نسخه‌ی باکیفیتی از این فیلم در دسترس نیست"));
    EXPECT_EQ(rows[2][2], QStringLiteral("مشاهده"));
    EXPECT_EQ(page->rowWidget(0)->property("textFormat").value<Qt::TextFormat>(), Qt::PlainText);
    shoot(QStringLiteral("requests"));

    // The accepted request opens the added title.
    auto *open = page->findChild<QPushButton *>(QStringLiteral("requestOpenTitle"));
    // Stops the test here, since a click on a null widget would crash it.
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(titles, QStringList{QStringLiteral("1001")});

    EXPECT_EQ(hits("/win/3/user_can_request"), 1);
    EXPECT_EQ(listHits(), 1);
    // Repaints and resizes ask nothing.
    for (int i = 0; i < 3; ++i) {
        // The widths are 1300, 1400 and 1500, and the grab forces a full paint at each of them.
        window->resize(1300 + i * 100, 760);
        page->setGeometry(window->rect());
        window->grab();
    }
    QApplication::processEvents();
    EXPECT_EQ(hits("/win/3/user_can_request"), 1);

    // Typed text survives the new permission answer of a category change.
    page->titleField()->setText(QStringLiteral("Sunrise"));
    QTest::mouseClick(page->categoryChoice()->side(1), Qt::LeftButton);
    EXPECT_EQ(selectedRequestDepartmentProvider().value(), 1);
    // The order of the two waits matters: right after the click the form may still read Open from
    // the previous answer, so the new permission call is awaited first.
    ASSERT_TRUE(waitUntil([&] { return hits("/win/3/user_can_request") == 2; }));
    ASSERT_TRUE(waitUntil([&] { return page->form() == RequestsPage::Form::Open; }));
    EXPECT_EQ(page->titleField()->text(), QStringLiteral("Sunrise"));
    EXPECT_TRUE(page->categoryChoice()->side(1)->isChecked());
    // The category affects the permission alone; the table is not loaded again.
    EXPECT_EQ(listHits(), 1);
}

TEST_F(RequestsUiTest, BadInputSendsNothingAndSaysWhy) {
    struct Case {
        QString title;
        QString year;
        QString message;
    };
    // The cases are a missing title, a year with three Persian digits, and a year that is a word.
    // Persian digits as such are accepted, as the next test shows, so the second case fails on its
    // length.
    const Case cases[] = {
        {QString(), QStringLiteral("1927"), QStringLiteral("نام فیلم یا سریال را وارد کنید")},
        {QStringLiteral("Metropolis"), QStringLiteral("۹۲۷"), QStringLiteral("سال انتشار را با چهار رقم وارد کنید")},
        {QStringLiteral("Metropolis"), QStringLiteral("سال"), QStringLiteral("سال انتشار را با چهار رقم وارد کنید")},
    };
    for (const Case &c : cases) {
        page->titleField()->setText(c.title);
        page->yearField()->setText(c.year);
        testsupport::click(page->submitButton());
        ASSERT_TRUE(waitUntil([&] { return snackMessages(window.get()).contains(c.message); }))
            << c.year.toStdString();
        // Rejected input stays in the form, so the user can correct it.
        EXPECT_EQ(page->titleField()->text(), c.title);
    }
    // Runs whatever the clicks left in the queue, so a request sent late would still be counted.
    QApplication::processEvents();
    EXPECT_EQ(hits("/win/3/user_request_submit"), 0);
}

TEST_F(RequestsUiTest, AGoodRequestIsSentOnceAndTheTableReloadsOnce) {
    page->titleField()->setText(QStringLiteral(" Metropolis "));
    page->yearField()->setText(QStringLiteral("۱۹۲۷"));
    // Set before the click, so that the first request is still running when the second click
    // comes.
    server->control(QStringLiteral("fault"),
                    {{"path_prefix", "/win/3/user_request_submit"}, {"delay_ms", 500}, {"count", 1}});
    testsupport::click(page->submitButton());
    EXPECT_FALSE(page->submitButton()->isEnabled());
    testsupport::click(page->submitButton());
    ASSERT_TRUE(waitUntil([&] { return snackMessages(window.get()).contains(QStringLiteral("با موفقیت انجام شد")); }));
    EXPECT_EQ(hits("/win/3/user_request_submit"), 1);
    EXPECT_EQ(page->titleField()->text(), QString());
    EXPECT_EQ(page->yearField()->text(), QString());
    // The stand-in read the year in Latin digits and the trimmed title.
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 4 && page->table() == RequestsPage::Table::Rows; }));
    EXPECT_EQ(page->rows()[0], (QStringList{QStringLiteral("Metropolis (1927)"), QStringLiteral("اضافه شد"),
                                            QStringLiteral("مشاهده")}));
    // The prefix count is 3 here, two list calls and one submit; taking off the submit leaves 2.
    EXPECT_EQ(listHits(), 2);
    ASSERT_TRUE(waitUntil([&] { return hits("/win/3/user_can_request") == 2; }));
    // Looks again after the permission answer and the remaining events, which would reveal a
    // second table load that arrives late.
    QApplication::processEvents();
    EXPECT_EQ(listHits(), 2);
    EXPECT_TRUE(page->submitButton()->isEnabled());
}

TEST_F(RequestsUiTest, ARefusalKeepsTheFieldsAndShowsTheServicesMessage) {
    page->titleField()->setText(QStringLiteral("Sunrise"));
    page->yearField()->setText(QStringLiteral("1927"));
    // Two more waiting requests reach the stand-in's limit of open requests.
    for (const char *title : {"Faust", "Greed"}) {
        // Sent past the page, which therefore still believes that asking is allowed. That way the
        // refusal comes as the answer to the submit below and not from the form's own permission
        // check.
        const ActionOutcome sent = await(RequestActions::submitRequest(QString::fromLatin1(title), QStringLiteral("1926"), 0));
        ASSERT_TRUE(sent.done()) << title;
    }
    testsupport::click(page->submitButton());
    ASSERT_TRUE(waitUntil([&] {
        return snackMessages(window.get()).contains(QStringLiteral("تا بررسی درخواست‌های قبلی نمی‌توانید درخواست تازه ثبت کنید"));
    }));
    EXPECT_EQ(page->titleField()->text(), QStringLiteral("Sunrise"));
    // Opened again, the screen shows the refusal in place of the form.
    auto *again = new RequestsPage(window.get());
    ASSERT_TRUE(waitUntil([&] { return again->form() == RequestsPage::Form::Refused; }));
    EXPECT_EQ(again->formMessage()->text(), QStringLiteral("تا بررسی درخواست‌های قبلی نمی‌توانید درخواست تازه ثبت کنید"));
    // Both pages are children of the same window, so the old one is hidden to keep it out of the
    // picture.
    page->hide();
    again->setGeometry(window->rect());
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    again->show();
    ASSERT_TRUE(waitUntil([&] { return again->table() == RequestsPage::Table::Rows; }));
    page = again;
    shoot(QStringLiteral("requests-refused"));
}

} // namespace
