/*
 * Opens the terms page against a loopback HTTP server that gives one canned answer, then checks
 * whether rich text or a message ends up on screen. serve() has to run before the page is built,
 * because it stores the address the page's request goes to. open() then waits until the page holds
 * text or a message. The last test needs no server: it hands the HTML view markup that links to a
 * local file and looks for traces of that file in the result.
 */
#include "ui/pages/terms/terms_page.h"

#include "core/state/busy_indicator.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "loopback_http_server.h"
#include "test_support.h"
#include "screen_test_helpers.h"
#include "ui/resources/assets.h"

#include "ui/shell/service_html_view.h"

#include <QApplication>
#include <QFile>
#include <QTextDocument>
#include <QUrl>
#include <QLabel>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextList>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::click;
using testsupport::snackMessages;
using testsupport::waitUntil;

namespace {

class TermsPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    // The answer is captured by value, so the handler can outlive the argument. A second call
    // replaces both the server and the stored address, which lets the table test below give each
    // case its own answer.
    void serve(QByteArray answer) {
        _server = std::make_unique<LoopbackHttpServer>([answer](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Response{200, answer};
        });
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      _server->url(QStringLiteral("/win/3/")).toStdString()));
    }
    std::unique_ptr<TermsPage> open() {
        auto page = std::make_unique<TermsPage>();
        testsupport::paintDark(page.get());
        page->resize(1096, 639);
        page->show();
        TermsPage *raw = page.get();
        // Either result ends the wait, so the callers need not know which one their answer leads
        // to.
        EXPECT_TRUE(waitUntil([raw] { return !raw->html().isEmpty() || !raw->message().isEmpty(); }));
        EXPECT_FALSE(BusyIndicator::instance().isShowing());
        return page;
    }
    std::unique_ptr<LoopbackHttpServer> _server;
};

TEST_F(TermsPageTest, TheFragmentIsShownAsRichText) {
    serve(R"({"stat":"ok","html":"<h3>قوانین استفاده</h3><p>هر حساب <span>شخصی</span> است.</p><ul><li>یک</li></ul>"})");
    auto page = open();
    ASSERT_EQ(_server->requests().size(), 1);
    EXPECT_EQ(_server->requests()[0].method, "GET");
    EXPECT_TRUE(_server->requests()[0].target.startsWith("/win/3/terms"));
    EXPECT_TRUE(page->message().isEmpty());
    EXPECT_TRUE(page->view()->isVisible());
    EXPECT_TRUE(page->view()->toPlainText().contains(QStringLiteral("هر حساب شخصی است.")));
    EXPECT_FALSE(page->messageLabel()->isVisible());
    testsupport::saveShot(page.get(), QStringLiteral("terms_page"));
    // The title, the headings and the paragraphs share one right edge: no
    // block is indented from the side, and the view starts where the title does.
    for (QTextBlock block = page->view()->document()->begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            continue; // list items are indented on purpose
        EXPECT_EQ(block.blockFormat().rightMargin(), 0) << block.text().toStdString();
        EXPECT_EQ(block.blockFormat().leftMargin(), 0) << block.text().toStdString();
    }
    // The search takes the first QLabel directly under the page, so the title has to stay ahead of
    // any other direct label.
    const QLabel *title = page->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(title, nullptr);
    // geometry() is relative to the parent, so the two edges compare only while the view and the
    // title are siblings.
    EXPECT_EQ(page->view()->geometry().right(), title->geometry().right());
}

TEST_F(TermsPageTest, MessagesForNothingToShowAndForFailures) {
    struct Case {
        QByteArray answer;
        QString message;
    };
    // An ok answer with empty or absent html means there is nothing to show. An error status
    // counts as a failure even when it carries html, as do valid JSON of the wrong shape and text
    // that is not JSON.
    const std::vector<Case> cases{
        {R"({"stat":"ok","html":""})", QStringLiteral("محتوایی برای نمایش وجود ندارد.")},
        {R"({"stat":"ok"})", QStringLiteral("محتوایی برای نمایش وجود ندارد.")},
        {R"({"stat":"error","html":"<p>x</p>"})", QStringLiteral("خطا در دریافت قوانین")},
        {R"(["not", "an", "object"])", QStringLiteral("خطا در دریافت قوانین")},
        {"not json", QStringLiteral("خطا در دریافت قوانین")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        serve(c.answer);
        auto page = open();
        EXPECT_EQ(page->message(), c.message);
        EXPECT_TRUE(page->messageLabel()->isVisible());
        EXPECT_EQ(page->messageLabel()->text(), c.message);
        EXPECT_FALSE(page->view()->isVisible());
    }
}

TEST_F(TermsPageTest, ClosingBeforeTheAnswerLeavesNoBusyOverlay) {
    serve(R"({"stat":"ok","html":"<p>x</p>"})");
    auto page = std::make_unique<TermsPage>();
    // The overlay is up before the page is ever shown, so the request begins in the constructor.
    EXPECT_TRUE(BusyIndicator::instance().isShowing());
    page.reset();
    // The request still reaches the server after the page is gone, and the overlay must then be
    // released with no page left to do it.
    ASSERT_TRUE(waitUntil([&] { return _server->requests().size() == 1; }));
    EXPECT_TRUE(waitUntil([] { return !BusyIndicator::instance().isShowing(); }));
}

} // namespace

// The service's markup never reads the user's files: a style sheet, a frame
// or a picture it links to on this machine stays unread.
TEST(ServiceHtmlView, NothingItLinksToOnThisMachineIsRead) {
    const QString css = testsupport::scratchDir() + QStringLiteral("/linked.css");
    QFile file(css);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("p { color: #00FF00; font-size: 80px; }");
    file.close();
    const QString link = QUrl::fromLocalFile(css).toString();
    ServiceHtmlView view;
    view.resize(400, 200);
    // arg() replaces each occurrence of %1, so the style sheet and the picture point at the same
    // file.
    view.setServiceHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head>"
                                       "<body><p>متن</p><img src=\"%1\"></body></html>")
                            .arg(link));
    EXPECT_GE(view.refusedResources(), 1);
    const QTextCharFormat format = view.document()->firstBlock().begin().fragment().charFormat();
    EXPECT_NE(format.foreground().color(), QColor(0x00, 0xFF, 0x00)) << "the linked style sheet was applied";
    // A single line of 80px text would already be taller than 70, so the font size is caught here
    // apart from the colour.
    EXPECT_LT(view.document()->size().height(), 70.0);
}
