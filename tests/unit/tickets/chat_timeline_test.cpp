/*
 * Checks how chat messages become timeline rows, how date headers and message ids are formed, and
 * which ticket replies the parser accepts. The tests share no state, so they can run in any order.
 */
#include "core/models/ticket_chat_data_model.h"
#include "core/models/ticket_data_model.h"
#include "core/repositories/tickets/chat_timeline.h"
#include "core/repositories/tickets/ticket_actions.h"

#include <gtest/gtest.h>

namespace {

// The time goes in as a decimal string of seconds; the timeline test confirms its conversion to
// milliseconds before relying on the gaps.
ChatMessage at(qint64 seconds, const QString &author, const QString &text = QStringLiteral("x")) {
    Message message;
    message.timestamp = QString::number(seconds);
    message.userId = author;
    message.body = text;
    return ChatMessage::from(message);
}

TEST(ChatTimeline, DateHeadersAfterQuarterHourGapsAndGroupsWithinAMinute) {
    const qint64 t = 1765800000;
    const QList<ChatMessage> messages{
        at(t, "7"),
        at(t + 30, "7"),      // same author within a minute: same group
        at(t + 10 * 60, "1"), // 10 minutes later: no new header, another author
        at(t + 30 * 60, "1"), // 20 minutes after the one before: a new header
        at(t + 30 * 60 + 90, "1"),
    };
    EXPECT_EQ(messages[0].createdAtMs, t * 1000);
    const QList<ChatTimelineEntry> entries = ChatTimeline::build(messages, QStringLiteral("7"));
    ASSERT_EQ(entries.size(), 5);
    QList<bool> headers, groups, own;
    for (const ChatTimelineEntry &entry : entries) {
        headers << !entry.dateHeader.isEmpty();
        groups << entry.startsGroup;
        own << entry.own;
    }
    // The gaps are 30, 570, 1200 and 90 seconds. Only 1200 passes a quarter of an hour, so rows 0
    // and 3 get headers. Row 1 alone continues a group: row 2 changes author, and rows 3 and 4
    // come over a minute after the same author.
    EXPECT_EQ(headers, (QList<bool>{true, false, false, true, false}));
    EXPECT_EQ(groups, (QList<bool>{true, false, true, true, true}));
    EXPECT_EQ(own, (QList<bool>{true, true, false, false, false}));
}

TEST(ChatTimeline, HeaderTextIsInThePersianCalendar) {
    // Tuesday 15 December 2026 is 24 Azar 1405.
    const QDateTime time(QDate(2026, 12, 15), QTime(9, 5));
    // The year is left out of the text, and the second date shows that a one-digit day is padded
    // to 01.
    EXPECT_EQ(ChatTimeline::dateHeader(time), QStringLiteral("سه‌شنبه 24 آذر - 09:05"));
    EXPECT_EQ(ChatTimeline::dateHeader(QDateTime(QDate(2027, 3, 21), QTime(23, 59))),
              QStringLiteral("یکشنبه 01 فروردین - 23:59"));
}

TEST(ChatMessage, IdsAreFreshUrlSafeAndSixteenBytes) {
    const QString a = ChatMessage::randomId();
    const QString b = ChatMessage::randomId();
    EXPECT_NE(a, b);
    const QByteArray raw = QByteArray::fromBase64(a.toLatin1(), QByteArray::Base64UrlEncoding);
    EXPECT_EQ(raw.size(), 16);
    EXPECT_FALSE(a.contains(QLatin1Char('+')) || a.contains(QLatin1Char('/')));
    // Sixteen uniform random bytes would include 255 in about 6 percent of ids, so a generator
    // that stopped excluding it would fail here only now and then.
    for (char byte : raw)
        EXPECT_NE(static_cast<unsigned char>(byte), 255);
}

TEST(TicketActions, DepartmentsGoOutByTheirServiceNames) {
    EXPECT_EQ(TicketActions::departmentType(0), QStringLiteral("mali"));
    EXPECT_EQ(TicketActions::departmentType(1), QStringLiteral("support"));
}

TEST(TicketsDataModel, EveryTicketFieldIsRequired) {
    using Json = nlohmann::ordered_json;
    const Json good = Json::parse(R"({"stat":"ok","totalpage":1,"list":[{"id":"1","title":"t","status_color":"red","status_text":"s"}]})");
    EXPECT_EQ(TicketsDataModel::fromJson(good).list.size(), 1);
    // In turn: status_text missing, id a number instead of a string, totalpage missing, list
    // missing.
    for (const char *broken : {R"({"stat":"ok","totalpage":1,"list":[{"id":"1","title":"t","status_color":"red"}]})",
                               R"({"stat":"ok","totalpage":1,"list":[{"id":1,"title":"t","status_color":"red","status_text":"s"}]})",
                               R"({"stat":"ok","list":[]})", R"({"stat":"ok","totalpage":1})"}) {
        EXPECT_THROW(TicketsDataModel::fromJson(Json::parse(broken)), std::exception) << broken;
    }
}

} // namespace
