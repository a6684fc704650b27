/*
 * Clicks through the ticket screens as a user would, against a test service, and checks the list,
 * the new ticket dialog and the conversation. The fixture plays the shell: screens live in the
 * shared stack of screensProvider(), and each change signalled by that stack runs showTop(), which
 * places the widgets in one window and shows the last one. page() and chat() cast whatever is on
 * top and give null for another kind of screen, so the tests wait on them to see that navigation
 * has happened.
 */
#include "ui/pages/tickets/tickets_page.h"

#include "core/repositories/tickets/messages_notifier.h"
#include "core/repositories/tickets/ticket_state.h"
#include "core/repositories/tickets/tickets_notifier.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "test_support.h"
#include "screen_test_helpers.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/pages/tickets/chat_page.h"
#include "ui/pages/tickets/new_ticket_dialog.h"
#include "ui/pages/tickets/ticket_list_view.h"
#include "ui/resources/assets.h"
#include "ui/shell/screens_notifier.h"

#include "core/state/busy_indicator.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::click;
using testsupport::snackMessages;
using testsupport::waitUntil;

namespace {

// Reads the titles from the labels and not from the notifier, so a comparison covers what the rows
// display. Each row must contain a QLabel named ticketTitle, because the result of the search is
// dereferenced at once.
QStringList rowTitles(TicketListView *list) {
    QStringList titles;
    for (QWidget *row : list->rows())
        titles << row->findChild<QLabel *>(QStringLiteral("ticketTitle"))->text();
    return titles;
}

class TicketsTest : public StandInTest {
protected:
    // This static method hides the one in StandInTest, so the base setup has to be called by name.
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        StandInTest::SetUpTestSuite();
    }

    void SetUp() override {
        StandInTest::SetUp();
        // Signing in comes before the first ticket screen is built, so that its requests already
        // belong to a session.
        await(signInForTest());
        // The shell: a window whose content is the top screen of the stack.
        window = std::make_unique<QWidget>();
        testsupport::paintDark(window.get());
        window->resize(1096, 680);
        ScreensNotifier::setHomeFactory([] { return new QLabel(QStringLiteral("home")); });
        screensProvider().clearAllAndGoToHome();
        screensProvider().addScreen(QStringLiteral("TicketsPage"), [] { return new TicketsPage; });
        // The window is the context object of the connection, so destroying the window also ends
        // the calls to showTop().
        QObject::connect(&screensProvider(), &ScreensNotifier::screensChanged, window.get(), [this] { showTop(); });
        // The stack changes above happened before the connection was made, so the first layout is
        // done by hand.
        showTop();
        window->show();
        // A fatal failure in SetUp() skips the test body, so the tests can use page() and its
        // first row without checking again.
        ASSERT_TRUE(waitUntil([&] { return page() && !page()->list()->rows().isEmpty(); }));
    }
    void TearDown() override {
        // The ticket screens leave the stack while the window that parents them still exists.
        // After that the window goes, and the factory is emptied last so that later tests do not
        // inherit this home screen.
        screensProvider().clearAllAndGoToHome();
        window.reset();
        ScreensNotifier::setHomeFactory({});
    }

    // Qt hides a widget when it gets a new parent, so visibility is set after setParent(). With
    // home, tickets and a conversation on the stack, all three fill the window and just the
    // conversation is visible.
    void showTop() {
        for (const auto &entry : screensProvider().screens())
            if (entry.widget) {
                entry.widget->setParent(window.get());
                entry.widget->setGeometry(window->rect());
                entry.widget->setVisible(entry.widget == screensProvider().screens().last().widget);
            }
    }
    TicketsPage *page() const { return qobject_cast<TicketsPage *>(top()); }
    ChatPage *chat() const { return qobject_cast<ChatPage *>(top()); }
    // Gives null for an empty stack and for an entry without a widget. qobject_cast passes null
    // through, so page() and chat() need no check of their own.
    QWidget *top() const {
        const auto &screens = screensProvider().screens();
        return screens.isEmpty() ? nullptr : screens.last().widget.data();
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(TicketsTest, ANewTicketGoesToTheChosenDepartmentAndJoinsTheList) {
    EXPECT_EQ(rowTitles(page()->list()), QStringList{QStringLiteral("مشکل در پخش زیرنویس")});
    testsupport::saveShot(window.get(), QStringLiteral("tickets_list"));
    // The chosen department lives in a shared provider, outside the dialog. Starting from 0 makes
    // the later change to 1 visible.
    selectedTicketDepartmentProvider().set(0);
    QTest::mouseClick(page()->newTicketButton(), Qt::LeftButton);
    auto *dialog = window->findChild<NewTicketDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->departmentButton(0)->isChecked());
    QTest::mouseClick(dialog->departmentButton(1), Qt::LeftButton);
    EXPECT_EQ(selectedTicketDepartmentProvider().value(), 1);
    EXPECT_TRUE(dialog->departmentButton(1)->isChecked());

    // A refusal keeps the dialog and what was typed.
    dialog->subjectField()->setText(QStringLiteral("پرداخت ناموفق"));
    // Only the subject is filled in at this point, so the submission is refused for its missing
    // text.
    click(dialog->submitButton());
    ASSERT_TRUE(waitUntil([&] { return snackMessages(window.get()).contains(QStringLiteral("عنوان و متن تیکت را وارد کنید")); }));
    ASSERT_NE(window->findChild<NewTicketDialog *>(), nullptr);
    EXPECT_EQ(dialog->subjectField()->text(), QStringLiteral("پرداخت ناموفق"));

    dialog->descriptionField()->setText(QStringLiteral("مبلغ کسر شد ولی اشتراک فعال نشد."));
    testsupport::saveShot(window.get(), QStringLiteral("tickets_new"));
    // The dialog is destroyed after a successful submission. A QPointer turns null at that moment,
    // whereas the raw pointer would dangle.
    QPointer<NewTicketDialog> watched = dialog;
    click(dialog->submitButton());
    ASSERT_TRUE(waitUntil([&] { return !watched; }));
    EXPECT_TRUE(snackMessages(window.get()).contains(QStringLiteral("با موفقیت ثبت شد")));
    // Nothing in the test refreshes the list, so the new row has to come from the submission
    // itself.
    ASSERT_TRUE(waitUntil([&] { return rowTitles(page()->list()).contains(QStringLiteral("پرداخت ناموفق")); }));

    // Opened from the list, its conversation names the chosen department.
    for (QWidget *row : page()->list()->rows())
        if (row->findChild<QLabel *>(QStringLiteral("ticketTitle"))->text() == QStringLiteral("پرداخت ناموفق"))
            QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return chat() != nullptr; }));
    EXPECT_EQ(chat()->departmentLabel()->text(), QStringLiteral("دپارتمان : پشتیبانی و فنی"));
}

TEST_F(TicketsTest, AConversationThatArrivesAfterTheUserMovedOnOpensNothing) {
    // Holds back one ticket_view answer for 400 ms, which leaves time to push another screen while
    // the conversation is still loading.
    server->control(QStringLiteral("fault"), {{"delay_ms", 400}, {"count", 1}, {"path_prefix", "/win/3/ticket_view"}});
    QTest::mouseClick(page()->list()->rows().first(), Qt::LeftButton);
    // The user goes elsewhere before the messages come.
    screensProvider().addScreen(QStringLiteral("Elsewhere"), [] { return new QLabel(QStringLiteral("elsewhere")); });
    ASSERT_EQ(screensProvider().latestScreenIdentifier(), QStringLiteral("Elsewhere"));
    // The overlay disappearing marks the end of the delayed request, so the checks below do not
    // run while the answer is still on its way.
    ASSERT_TRUE(waitUntil([&] { return !BusyIndicator::instance().isShowing(); })) << "the answer has come";
    // One more round of events gives a queued push the chance to happen; without it the next
    // checks could pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(screensProvider().latestScreenIdentifier(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(chat(), nullptr) << "no conversation pushed over the screen the user went to";
}

TEST_F(TicketsTest, RepliesReloadTheConversationAndClosingReturnsToTheList) {
    QTest::mouseClick(page()->list()->rows().first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return chat() != nullptr; }));
    ChatPage *conversation = chat();
    EXPECT_EQ(conversation->ticketId(), QStringLiteral("41"));
    EXPECT_FALSE(conversation->shownMessages().isEmpty());
    EXPECT_FALSE(conversation->shownDateHeaders().isEmpty());
    EXPECT_TRUE(conversation->closeTicketButton()->isVisible());
    testsupport::saveShot(window.get(), QStringLiteral("tickets_chat"));

    // An empty reply still goes out; the service refuses it.
    QTest::mouseClick(conversation->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackMessages(window.get()).contains(QStringLiteral("متن پیام را وارد کنید")); }));

    // Counted after the refusal, so the wait below asks for exactly one more message than the
    // conversation held before the real reply.
    const qsizetype before = conversation->shownMessages().size();
    conversation->messageField()->setText(QStringLiteral("ممنون، مشکل حل شد."));
    QTest::mouseClick(conversation->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return conversation->shownMessages().size() == before + 1; }));
    EXPECT_EQ(conversation->shownMessages().last(), QStringLiteral("ممنون، مشکل حل شد."));
    EXPECT_TRUE(conversation->messageField()->text().isEmpty());

    QTest::mouseClick(conversation->closeTicketButton(), Qt::LeftButton);
    QDialog *confirm = nullptr;
    // The confirmation is looked up by name on each poll, and the lambda keeps the pointer it
    // finds for the click that follows.
    ASSERT_TRUE(waitUntil([&] {
        return (confirm = window->findChild<QDialog *>(QStringLiteral("closeTicketConfirmation"))) != nullptr;
    }));
    QTest::mouseClick(confirm->findChild<QPushButton *>(QStringLiteral("confirm")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page() != nullptr; }));
    // Requiring the Ready state keeps the check from reading items while the list is still being
    // reloaded after the ticket was closed.
    ASSERT_TRUE(waitUntil([&] {
        auto &list = ticketsNotifierProvider().obtain(QString());
        return list.state() == LoadState::Ready && !list.items().empty() &&
               list.items().front().statusText == QStringLiteral("بسته شده");
    }));

    // A closed ticket offers neither the reply field nor the close button.
    ASSERT_TRUE(waitUntil([&] { return !page()->list()->rows().isEmpty(); }));
    QTest::mouseClick(page()->list()->rows().first(), Qt::LeftButton);
    // chat() is asked again because conversation points at the page that was left. The wait covers
    // both the new page and its closed state.
    ASSERT_TRUE(waitUntil([&] { return chat() != nullptr && chat()->closedLabel()->isVisible(); }));
    EXPECT_FALSE(chat()->closeTicketButton()->isVisible());
    EXPECT_FALSE(chat()->messageField()->isVisible());
    EXPECT_EQ(chat()->closedLabel()->text(), QStringLiteral("تیکت بسته شده است"));
}

} // namespace
