/*
 * Turns a flat list of messages into rows for the chat view. One pass compares each message with
 * its direct predecessor; the author and time gap decide whether the row starts a group, and a
 * long gap also adds a Persian date header made by dateHeader. Nothing is sorted, so the messages
 * must arrive in conversation order.
 */
#include "core/repositories/tickets/chat_timeline.h"

#include "core/format/persian_calendar.h"

#include <QStringList>

namespace {
// A gap of exactly 60000 ms already starts a new group, because build compares with >=.
constexpr qint64 kGroupMs = 60 * 1000;
// Here the limit itself is still inside: 900000 ms gives no header, 900001 ms does.
constexpr qint64 kHeaderGapMs = 15 * 60 * 1000;
} // namespace

namespace ChatTimeline {

QString dateHeader(const QDateTime &time) {
    static const QStringList months{
        QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"), QStringLiteral("تیر"),
        QStringLiteral("مرداد"),   QStringLiteral("شهریور"),   QStringLiteral("مهر"),   QStringLiteral("آبان"),
        QStringLiteral("آذر"),     QStringLiteral("دی"),       QStringLiteral("بهمن"),  QStringLiteral("اسفند")};
    // Monday first, as Qt numbers the days.
    static const QStringList weekdays{QStringLiteral("دوشنبه"), QStringLiteral("سه‌شنبه"), QStringLiteral("چهارشنبه"),
                                      QStringLiteral("پنجشنبه"), QStringLiteral("جمعه"),   QStringLiteral("شنبه"),
                                      QStringLiteral("یکشنبه")};
    const QDate date = time.date();
    const PersianCalendar::Date parts = PersianCalendar::fromGregorian(date);
    const QString two = QStringLiteral("%1");
    // The day of the week runs from 1 for Monday, hence the minus 1. value() gives an empty text
    // for an index outside the list, where operator[] would be undefined. Numbers are padded to
    // two digits, so 9:05 becomes "09:05".
    return weekdays.value(date.dayOfWeek() - 1) + QLatin1Char(' ') + two.arg(parts.day, 2, 10, QLatin1Char('0')) +
           QLatin1Char(' ') + months.value(parts.month - 1) + QStringLiteral(" - ") +
           two.arg(time.time().hour(), 2, 10, QLatin1Char('0')) + QLatin1Char(':') +
           two.arg(time.time().minute(), 2, 10, QLatin1Char('0'));
}

QList<ChatTimelineEntry> build(const QList<ChatMessage> &messages, const QString &userId) {
    QList<ChatTimelineEntry> entries;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        ChatTimelineEntry entry;
        entry.message = messages[i];
        entry.own = messages[i].authorId == userId;
        const ChatMessage *before = i > 0 ? &messages[i - 1] : nullptr;
        const qint64 gap = before ? messages[i].createdAtMs - before->createdAtMs : 0;
        if (!before || gap > kHeaderGapMs)
            entry.dateHeader = dateHeader(QDateTime::fromMSecsSinceEpoch(messages[i].createdAtMs));
        // A message under a header starts a group even when its author is unchanged. For one
        // author writing at 0 s, 30 s and 95 s, the gaps are 30 s and 65 s, so the third message
        // starts a new group.
        entry.startsGroup = !before || !entry.dateHeader.isEmpty() || before->authorId != messages[i].authorId ||
                            gap >= kGroupMs;
        entries.append(entry);
    }
    return entries;
}

} // namespace ChatTimeline
